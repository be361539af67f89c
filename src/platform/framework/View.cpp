// Views, controls, scroll bars and the class registry.
#include "platform/framework/View.h"

#include <algorithm>
#include <cstdlib>

#include "platform/framework/Application.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Window.h"

namespace platform {

// Keeps a tree of views and turns presses, wheel turns and keys into changed values, texts and
// invalid areas. Each view stores its frame in its superview's coordinates, so points are shifted
// by one frame corner per level on the way up or down. Changes only mark areas of the window
// invalid; update asks the window system to draw them. Input a view does not take climbs to its
// superview. makeViewTree builds the tree from a template: each view reads its settings first and
// then receives its subviews, and controls later rely on the signature stored then.
Rect Rect::united(const Rect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return Rect{std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
              std::max(bottom, o.bottom)};
}

// Rectangles that do not meet would give crossed edges, such as left 10 and right 5. These become
// the plain empty Rect, so callers only have to test empty().
Rect Rect::intersected(const Rect& o) const {
  Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
         std::min(bottom, o.bottom)};
  return r.empty() ? Rect{} : r;
}

View::~View() = default;

// The tree takes ownership, and the raw pointer returned stays good while the view remains in it.
// The view must not be null. The last one added lies on top, since findViewAt searches from the
// back.
View* View::addSubView(std::unique_ptr<View> view) {
  view->superView_ = this;
  subViews_.push_back(std::move(view));
  return subViews_.back().get();
}

// Looks only among the direct subviews. The caller receives ownership, and dropping the result
// destroys the view with everything below it.
std::unique_ptr<View> View::removeSubView(View* view) {
  for (auto it = subViews_.begin(); it != subViews_.end(); ++it) {
    if (it->get() == view) {
      std::unique_ptr<View> out = std::move(*it);
      subViews_.erase(it);
      out->superView_ = nullptr;
      return out;
    }
  }
  return nullptr;
}

View* View::findSubView(uint32_t id) {
  if (identifier_ == id) return this;
  for (auto& sub : subViews_)
    if (View* found = sub->findSubView(id)) return found;
  return nullptr;
}

View* View::findViewAt(Point where) {
  // The test against the extent comes before the subviews, so a part of a subview that sticks out
  // of its superview takes no press.
  if (!shown_ || !extent().contains(where)) return nullptr;
  // Later subviews lie over earlier ones.
  for (auto it = subViews_.rbegin(); it != subViews_.rend(); ++it) {
    View* sub = it->get();
    // A subview that is hidden or does not contain the point answers null, and the search goes on
    // to the one beneath it.
    if (View* found = sub->findViewAt(where - sub->frame_.topLeft())) return found;
  }
  return this;
}

// Climbs until a class that overrides this answers. A tree whose root does not override it has no
// window, and null stops the invalidations below.
Window* View::window() { return superView_ != nullptr ? superView_->window() : nullptr; }

Document* View::document() const {
  return superView_ != nullptr ? superView_->document() : nullptr;
}

EventHandler* View::nextHandler() const {
  // A next handler set explicitly wins over the place in the tree.
  if (EventHandler* explicitNext = EventHandler::nextHandler()) return explicitNext;
  return superView_;
}

void View::readTemplate(const ViewNode& node) {
  identifier_ = node.identifier;
  signature_ = node.signature;
  frame_ = Rect{node.frame.left, node.frame.top, node.frame.right, node.frame.bottom};
  settings_ = node.settings;
  // A template that says nothing about "shown" or "enabled" gives a view that is both.
  shown_ = node.intSetting("shown", 1) != 0;
  enabled_ = node.intSetting("enabled", 1) != 0;
  cursorId_ = static_cast<int16_t>(node.intSetting("cursor", kArrowCursor));
}

int32_t View::intSetting(const std::string& key, int32_t fallback) const {
  auto found = settings_.find(key);
  // A setting of the wrong type counts as absent, because std::get would throw on it.
  if (found == settings_.end() || !std::holds_alternative<int32_t>(found->second)) return fallback;
  return std::get<int32_t>(found->second);
}

std::string View::textSetting(const std::string& key) const {
  auto found = settings_.find(key);
  if (found == settings_.end() || !std::holds_alternative<std::string>(found->second)) return {};
  return std::get<std::string>(found->second);
}

// Both the old and the new area are invalidated, so that what lay under the old place is drawn
// again. They go through the superview because a frame is in its coordinates. A view without a
// superview changes its frame without invalidating here, and an equal frame does not reach
// frameChanged.
void View::setFrame(const Rect& frame, bool invalidate) {
  if (frame == frame_) return;
  const Rect old = frame_;
  Window* w = window();
  if (invalidate && w != nullptr && superView_ != nullptr)
    w->invalidateWindow(superView_->localToWindow(old));
  frame_ = frame;
  if (invalidate && w != nullptr && superView_ != nullptr)
    w->invalidateWindow(superView_->localToWindow(frame_));
  frameChanged(old);
}

void View::resize(int32_t width, int32_t height, bool invalidate) {
  setFrame(Rect{frame_.left, frame_.top, frame_.left + width, frame_.top + height}, invalidate);
}

void View::moveTo(Point location, bool invalidate) {
  setFrame(frame_.offset(location - frame_.topLeft()), invalidate);
}

// The loop stops before the root, whose own corner is not added. A point at x 1, y 1 in a view at
// 10, 20 inside a view at 5, 5 of the window becomes 16, 26.
Point View::localToWindow(Point p) const {
  // A window's own coordinates are its content's; each view below adds its frame's corner.
  for (const View* v = this; v->superView_ != nullptr; v = v->superView_)
    p = p + v->frame_.topLeft();
  return p;
}

Point View::windowToLocal(Point p) const {
  for (const View* v = this; v->superView_ != nullptr; v = v->superView_)
    p = p - v->frame_.topLeft();
  return p;
}

Rect View::localToWindow(const Rect& r) const {
  const Point d = localToWindow(Point{0, 0});
  return r.offset(d);
}

Point View::localToGlobal(Point p) const {
  const View* top = this;
  while (top->superView_ != nullptr) top = top->superView_;
  // The root's frame is taken as lying in global coordinates, so its corner is the last step from
  // window to global. globalToLocal takes it off first.
  return localToWindow(p) + top->frame_.topLeft();
}

Point View::globalToLocal(Point p) const {
  const View* top = this;
  while (top->superView_ != nullptr) top = top->superView_;
  return windowToLocal(p - top->frame_.topLeft());
}

bool View::isVisible() const {
  for (const View* v = this; v != nullptr; v = v->superView_)
    if (!v->shown_) return false;
  return true;
}

// Invalidates through the superview rather than with invalidate(), which does nothing for a hidden
// view and so could not clear the area of one just switched off.
void View::show(bool on, bool redraw) {
  if (shown_ == on) return;
  shown_ = on;
  Window* w = window();
  if (redraw && w != nullptr && superView_ != nullptr)
    w->invalidateWindow(superView_->localToWindow(frame_));
}

void View::draw(gfx::Surface*, const Rect&) {}

void View::invalidate(const Rect& area) {
  Window* w = window();
  if (w == nullptr || !isVisible()) return;
  // Clipping to the extent keeps a view from marking parts of its neighbours. An area wholly
  // outside marks nothing.
  const Rect clipped = area.intersected(extent());
  if (!clipped.empty()) w->invalidateWindow(localToWindow(clipped));
}

void View::validate(const Rect& area) {
  if (Window* w = window()) w->validateWindow(localToWindow(area.intersected(extent())));
}

void View::update() {
  Window* w = window();
  Application* app = Application::current();
  // Without an open window and a window system nothing is drawn, and the invalid area is left as
  // it was.
  if (w == nullptr || app == nullptr || app->windowSystem() == nullptr || !w->isOpen()) return;
  if (!w->invalidArea().empty()) app->windowSystem()->updateNow(*w);
}

namespace {
// One view at most has the drawing focus in the whole process, not one per window.
View* gFocused = nullptr;
}

bool View::focus() {
  Window* w = window();
  // A refusal leaves the earlier focus in place.
  if (w == nullptr || !w->isOpen() || !w->isShown()) return false;
  gFocused = this;
  return true;
}

bool View::isFocused() const { return gFocused == this; }

bool View::doMouseCommand(Point where, const MouseEvent& event, Point hysteresis) {
  if (superView_ == nullptr) return false;
  // The event is copied so that its own `where` moves into the superview's coordinates together
  // with the parameter. A view further up may read either.
  MouseEvent up = event;
  up.where = where + frame_.topLeft();
  return superView_->doMouseCommand(up.where, up, hysteresis);
}

bool View::doMouseWheel(Point where, int32_t deltaX, int32_t deltaY, Modifiers modifiers) {
  if (superView_ == nullptr) return false;
  return superView_->doMouseWheel(where + frame_.topLeft(), deltaX, deltaY, modifiers);
}

void View::trackMouse(std::unique_ptr<Tracker> tracker, const MouseEvent& event) {
  // With no application running, the tracker is simply destroyed and the press has no further
  // effect.
  if (Application* app = Application::current())
    app->beginTracking(*this, std::move(tracker), event);
}

std::unique_ptr<DragTracker> View::doMakeDragTracker(const DragContent&) {
  return std::make_unique<DragTracker>(this);
}

// ---- Controls -----------------------------------------------------------------------------------

void Control::readTemplate(const ViewNode& node) {
  View::readTemplate(node);
  // The fields are written directly, not through setValue or setText, so loading a template sets
  // off no redraw and no override such as the scroll bar's doScroll.
  text_ = node.textSetting("text");
  minimum_ = node.intSetting("minimum", 0);
  maximum_ = node.intSetting("maximum", 1);
  value_ = node.intSetting("value", 0);
}

bool Control::isTabTarget() const { return controlKind() == kEditTextSignature; }

namespace {
// Follows a press on a control: released over it, the control is hit.
class ControlTracker : public Tracker {
 public:
  ControlTracker(Control* control, Point start)
      : Tracker(0, control, false, false, control, start), control_(control) {}
  Tracker* trackMouse(TrackPhase phase, Point, Point, Point next, bool) override {
    // A release outside the control does nothing, which lets the user back out of a press by
    // moving away.
    if (phase == TrackPhase::End && control_->extent().contains(next)) control_->hit();
    return this;
  }

 private:
  Control* control_;
};
}  // namespace

bool Control::doMouseCommand(Point where, const MouseEvent& event, Point hysteresis) {
  const uint32_t kind = controlKind();
  // Other kinds, static texts among them, let the press go on to the superview. Edit fields and
  // scroll bars have overrides of their own.
  if (kind != kButtonSignature && kind != kCheckBoxSignature && kind != kRadioSignature)
    return View::doMouseCommand(where, event, hysteresis);
  trackMouse(std::make_unique<ControlTracker>(this, where), event);
  return true;
}

// The value changes before the event is sent, so a handler that reads the control sees its new
// state. A plain button keeps its value and only sends the event.
void Control::hit() {
  const uint32_t kind = controlKind();
  int32_t event = kButtonHit;
  if (kind == kCheckBoxSignature) {
    setValue(value() != 0 ? 0 : 1);
    event = kCheckBoxHit;
  } else if (kind == kRadioSignature) {
    // Only direct subviews of the same superview form the group, so two sets of radio buttons need
    // two superviews. Without a superview the button just comes on.
    if (View* group = superView())
      for (const auto& sibling : group->subViews())
        if (auto* radio = dynamic_cast<Control*>(sibling.get());
            radio != nullptr && radio != this && radio->controlKind() == kRadioSignature)
          radio->setValue(0);
    setValue(1);
    event = kRadioHit;
  }
  doEvent(event, this);
}

void Control::setValue(int32_t value, bool redraw) {
  // An unchanged value costs no redraw. The value is not held to the range here; ScrollBar's
  // override does that.
  if (value == value_) return;
  value_ = value;
  if (redraw) invalidateAll();
}

void Control::setRange(int32_t minimum, int32_t maximum) {
  minimum_ = minimum;
  // A maximum below the minimum is raised to it: 5 and 3 give the range 5 to 5. The value then
  // goes through the virtual setValue, so a scroll bar pushed to a new value by its range also
  // calls doScroll.
  maximum_ = std::max(minimum, maximum);
  setValue(std::clamp(value_, minimum_, maximum_));
}

void Control::setText(std::string text, bool redraw) {
  text_ = std::move(text);
  if (redraw) invalidateAll();
}

void Control::setBackground(uint32_t colour, bool redraw) {
  // A flag of its own tells a black background, whose colour is 0, from none. The mask drops the
  // top byte: 0x12ABCDEF is kept as 0xABCDEF.
  hasBackground_ = true;
  background_ = colour & 0xFFFFFFu;
  if (redraw) invalidateAll();
}

void Control::setTextStyle(TextStyle style, bool redraw) {
  textStyle_ = std::move(style);
  if (redraw) invalidateAll();
}

void EditText::readTemplate(const ViewNode& node) {
  Control::readTemplate(node);
  // The limit holds for typed characters only. A text from the template or from setText may be
  // longer, and typing is then refused until it is short enough.
  maxChars_ = node.intSetting("maxChars", 255);
  multiLine_ = node.intSetting("multiLine", 0) != 0;
  caret_ = static_cast<int32_t>(text().size());
}

// A position on a line break belongs to the line that the break ends. In "ab\rcd" position 2
// starts at 0 and position 3 starts at 3; their lineEnd gives 2 and 5.
int32_t EditText::lineStart(int32_t position) const {
  if (!multiLine_) return 0;
  const std::string& t = text();
  int32_t i = std::clamp(position, 0, static_cast<int32_t>(t.size()));
  while (i > 0 && !isLineBreak(t[static_cast<size_t>(i - 1)])) --i;
  return i;
}

int32_t EditText::lineEnd(int32_t position) const {
  const std::string& t = text();
  const auto n = static_cast<int32_t>(t.size());
  if (!multiLine_) return n;
  int32_t i = std::clamp(position, 0, n);
  while (i < n && !isLineBreak(t[static_cast<size_t>(i)])) ++i;
  return i;
}

int32_t EditText::lineOf(int32_t position) const {
  if (!multiLine_) return 0;
  const std::string& t = text();
  const auto fin = static_cast<size_t>(std::clamp(position, 0, static_cast<int32_t>(t.size())));
  return static_cast<int32_t>(std::count_if(t.begin(), t.begin() + static_cast<std::ptrdiff_t>(fin),
                                            [](char c) { return isLineBreak(c); }));
}

int32_t WindowSystem::caretOffset(const EditText& field, int32_t position) const {
  // Measures from the start of the line, so the result depends on the column alone and not on
  // which characters stand there.
  return caretOffsetOf(position - field.lineStart(position));
}

void EditText::setText(std::string text, bool redraw) {
  caret_ = static_cast<int32_t>(text.size());
  Control::setText(std::move(text), redraw);
}

void EditText::edit(std::string text, int32_t caret) {
  // Calls the base version on purpose: the override would put the insertion point at the end of
  // the text after each key.
  Control::setText(std::move(text));
  caret_ = caret;
}

int32_t EditText::caret() const {
  // The stored position is clamped on reading as well, so callers may index the text with it
  // whatever edit was given.
  return std::clamp(caret_, 0, static_cast<int32_t>(text().size()));
}

void EditText::setCaret(int32_t position) {
  allChosen_ = false;
  // Clamping here lets the arrow keys pass one below 0 or one past the end without a test of their
  // own.
  caret_ = std::clamp(position, 0, static_cast<int32_t>(text().size()));
  invalidateAll();
}

// Finds the line first, then compares the drawn offset of each boundary on it with x. Clicks past
// the end of a line give its end.
int32_t EditText::caretAt(int32_t x, int32_t y) const {
  const Application* app = Application::current();
  const WindowSystem* system = app != nullptr ? app->windowSystem() : nullptr;
  const auto offset = [&](int32_t i) {
    return system != nullptr ? system->caretOffset(*this, i)
                             : WindowSystem::caretOffsetOf(i - lineStart(i));
  };
  // The line under y, the last one below the text.
  int32_t debut = 0;
  if (multiLine_) {
    const int32_t hauteur =
        std::max(1, system != nullptr ? system->fieldLineHeight(*this) : 16);
    int32_t ligne = std::max(0, (y - WindowSystem::kFieldTopInset) / hauteur);
    const std::string& t = text();
    for (size_t i = 0; i < t.size() && ligne > 0; ++i)
      if (isLineBreak(t[i])) {
        // Each break passed moves the start to the character after it. When the text runs out of
        // breaks first, the start of the last line remains.
        debut = static_cast<int32_t>(i) + 1;
        --ligne;
      }
  }
  const int32_t fin = lineEnd(debut);
  int32_t best = debut;
  for (int32_t i = debut + 1; i <= fin; ++i)
    if (std::abs(offset(i) - x) < std::abs(offset(best) - x)) best = i;
  return best;
}

void EditText::chooseAll() {
  allChosen_ = true;
  invalidateAll();
}

void EditText::resignedTarget() {
  // The choice of the whole text does not outlast being the target, so coming back to the field
  // and typing does not replace everything.
  if (allChosen_) {
    allChosen_ = false;
    invalidateAll();
  }
  Control::resignedTarget();
}

namespace {
// The Edit menu's Select All.
constexpr CommandNumber kCommandSelectAll = 110;
}  // namespace

bool EditText::doMenuCommand(CommandNumber command) {
  if (command == kCommandSelectAll) {
    chooseAll();
    return true;
  }
  return Control::doMenuCommand(command);
}

void EditText::doSetupMenus(MenuSetup& menus) {
  Control::doSetupMenus(menus);
  menus.enable(kCommandSelectAll);
}

// Works in stages: a choice of the whole text is settled first, then the keys that act by line in
// a field of several lines, then those common to both. A key that none of them takes goes to the
// handlers above. Keys the field knows count as taken even when they change nothing, such as
// Backspace at the start.
bool EditText::doKeyEvent(const KeyEvent& event) {
  const uint8_t c = event.charCode;
  const int32_t length = static_cast<int32_t>(text().size());
  const bool toStart = c == kLeftArrowChar || c == kUpArrowChar || c == kHomeChar;
  const bool toEnd = c == kRightArrowChar || c == kDownArrowChar || c == kEndChar;
  if (allChosen_ && (toStart || toEnd)) {
    setCaret(toStart ? 0 : length);
    return true;
  }
  if (allChosen_ &&
      (c == kBackspaceChar || c == kDeleteChar || c >= 0x20 || (multiLine_ && c == kReturnChar))) {
    // The choice ends and the text is emptied here. Backspace and Delete are then done, while a
    // character or a Return goes on below and is inserted into the empty text.
    allChosen_ = false;
    setText(std::string());
    if (c == kBackspaceChar || c == kDeleteChar) return true;
  }
  // The text chosen whole is gone by now: its length no longer counts.
  const int32_t at = caret(), reste = static_cast<int32_t>(text().size());
  std::string t = text();
  if (multiLine_) {
    switch (c) {
      case kReturnChar:
        // The break counts towards the limit like any other character. In a full field it is
        // dropped, yet the key is still taken.
        if (reste < maxChars_) edit(t.insert(static_cast<size_t>(at), 1, '\r'), at + 1);
        return true;
      case kUpArrowChar:
      case kDownArrowChar: {
        // The same column on the line above or below, at most its end; none: the text's end.
        const int32_t colonne = at - lineStart(at);
        // Upwards this is the break that ends the line above, or -1 on the first line. Downwards
        // it is the first position of the next line, or one past the text's end on the last. A
        // value equal to the length is valid: it is an empty last line.
        const int32_t voisine = c == kUpArrowChar ? lineStart(at) - 1 : lineEnd(at) + 1;
        if (voisine < 0 || voisine > reste) {
          setCaret(c == kUpArrowChar ? 0 : reste);
        } else {
          const int32_t debut = lineStart(voisine);
          // In "abcd\ref", Down from 4 aims at 5 + 4 = 9 and stops at the line's end, 7. The wider
          // column is not remembered, so Up from there goes to 2.
          setCaret(std::min(debut + colonne, lineEnd(debut)));
        }
        return true;
      }
      case kHomeChar: setCaret(lineStart(at)); return true;
      case kEndChar: setCaret(lineEnd(at)); return true;
      default: break;
    }
  }
  switch (c) {
    case kBackspaceChar:
      if (at > 0) edit(t.erase(at - 1, 1), at - 1);
      return true;
    case kDeleteChar:
      if (at < reste) edit(t.erase(at, 1), at);
      return true;
    case kLeftArrowChar: setCaret(at - 1); return true;
    case kRightArrowChar: setCaret(at + 1); return true;
    case kUpArrowChar:
    case kHomeChar: setCaret(0); return true;
    case kDownArrowChar:
    case kEndChar: setCaret(reste); return true;
    default: break;
  }
  // The character code is unsigned, so Mac Roman letters from 0x80 up pass this test too. As a
  // signed char they would be negative and fail it.
  if (c >= 0x20) {
    if (reste < maxChars_) edit(t.insert(at, 1, static_cast<char>(c)), at + 1);
    return true;
  }
  return Control::doKeyEvent(event);
}

bool EditText::doMouseCommand(Point where, const MouseEvent& event, Point) {
  becomeTarget();
  // When the field could not become the target, the press still counts as taken, but the insertion
  // point stays where it was.
  if (!isTarget()) return true;
  // A triple click chooses the whole text, as the desktop's fields do.
  if (event.clickCount >= 3)
    chooseAll();
  else
    setCaret(caretAt(where.x, where.y));
  return true;
}

void ScrollBar::readTemplate(const ViewNode& node) {
  Control::readTemplate(node);
  // Goes through setPageSize so that a page of 0 or less becomes 1 and a press beside the thumb
  // still moves it.
  setPageSize(node.intSetting("page", 10));
}

// Stores the clamped value before doScroll runs, so an override can read it back. doScroll is
// called only on a real change; setting the same value again from inside it ends there.
void ScrollBar::setValue(int32_t value, bool redraw) {
  const int32_t old = this->value();
  Control::setValue(std::clamp(value, minimum(), maximum()), redraw);
  if (this->value() != old) doScroll(old, this->value());
}

bool ScrollBar::scrollBy(int32_t delta) {
  const int32_t old = value();
  // Added in 64 bits, as a value near the end of the 32-bit range plus a page could overflow. The
  // result fits again once clamped.
  setValue(static_cast<int32_t>(std::clamp<int64_t>(int64_t(old) + delta, minimum(), maximum())));
  return value() != old;
}

// The two arrows and the thumb are squares as long as the bar is thick, which leaves length - 3t
// for travel. A bar 16 by 148 has 100 pixels: in the range 0 to 10, value 5 puts the thumb at 16 +
// 50 = 66. An empty range puts it against the first arrow.
Rect ScrollBar::thumb() const {
  const bool v = vertical();
  const int32_t length = v ? frame().height() : frame().width();
  const int32_t t = v ? frame().width() : frame().height();
  const int32_t track = std::max(0, length - 3 * t);
  const int64_t span = int64_t(maximum()) - minimum();
  const int32_t at =
      t + (span > 0 ? static_cast<int32_t>(track * (int64_t(value()) - minimum()) / span) : 0);
  return v ? Rect{0, at, t, at + t} : Rect{at, 0, at + t, t};
}

int32_t ScrollBar::valueAt(int32_t along) const {
  const bool v = vertical();
  const int32_t length = v ? frame().height() : frame().width();
  const int32_t t = v ? frame().width() : frame().height();
  const int32_t track = length - 3 * t;
  // A bar too short for the thumb to travel has one answer, and the division below needs a track
  // above 0.
  if (track <= 0) return minimum();
  const int64_t span = int64_t(maximum()) - minimum();
  const int64_t offset = std::clamp<int64_t>(along - t - t / 2, 0, track);
  // Half the track is added to round to the nearest value. On a bar 16 by 148 with range 0 to 10,
  // a centre at 74 gives offset 50, and (500 + 50) / 100 is 5, the value whose thumb is centred
  // there.
  return static_cast<int32_t>(minimum() + (offset * span + track / 2) / track);
}

namespace {
// Follows the thumb of a scroll bar while the button is down.
class ThumbTracker : public Tracker {
 public:
  ThumbTracker(ScrollBar* bar, Point start, int32_t grip)
      : Tracker(0, bar, false, false, bar, start), bar_(bar), grip_(grip) {}
  Tracker* trackMouse(TrackPhase, Point, Point, Point next, bool) override {
    const int32_t along = bar_->vertical() ? next.y : next.x;
    // Taking the grip off turns the pointer's place into the thumb's centre, so the thumb does not
    // jump when it is caught near an edge. setValue then reports each change while the drag goes
    // on.
    bar_->setValue(bar_->valueAt(along - grip_));
    return this;
  }

 private:
  ScrollBar* bar_;
  int32_t grip_;  // the press's distance from the thumb's centre
};
}  // namespace

// Tests the arrows before the areas beside the thumb, since those areas are defined only by the
// thumb's edges and would otherwise include the arrows. With the thumb at 66 to 82, a press at 40
// pages up and one at 70 starts a drag with grip 70 - 74 = -4.
bool ScrollBar::doMouseCommand(Point where, const MouseEvent& event, Point) {
  const bool v = vertical();
  const int32_t along = v ? where.y : where.x;
  const int32_t length = v ? frame().height() : frame().width();
  const int32_t t = v ? frame().width() : frame().height();
  const Rect knob = thumb();
  const int32_t knobStart = v ? knob.top : knob.left;
  if (along < t) {
    trackScrollBar(kLineUpPart);
  } else if (along >= length - t) {
    trackScrollBar(kLineDownPart);
  } else if (along < knobStart) {
    trackScrollBar(kPageUpPart);
  } else if (along >= knobStart + t) {
    trackScrollBar(kPageDownPart);
  } else {
    trackMouse(std::make_unique<ThumbTracker>(this, where, along - (knobStart + t / 2)), event);
  }
  return true;
}

void ScrollBar::trackScrollBar(int16_t part) {
  switch (part) {
    case kLineUpPart: scrollBy(-1); break;
    case kLineDownPart: scrollBy(1); break;
    case kPageUpPart: scrollBy(-pageSize_); break;
    case kPageDownPart: scrollBy(pageSize_); break;
    default: break;
  }
}

bool ScrollBar::doMouseWheel(Point, int32_t deltaX, int32_t deltaY, Modifiers) {
  // One notch (120 units) scrolls three lines, against the wheel's direction.
  const int32_t delta = vertical() ? deltaY : deltaX;
  // A turn along the other axis is not taken, and it is not handed to the superview either.
  if (delta == 0) return false;
  // A turn of 120 gives -3 and one of 240 gives -6. One of 30 would round to 0, so it still moves
  // by a single step, here -1. The turn counts as taken even at the end of the range.
  scrollBy(-3 * delta / 120 != 0 ? -3 * delta / 120 : (delta > 0 ? -1 : 1));
  return true;
}

// ---- Registry -----------------------------------------------------------------------------------

HandlerRegistry& sharedHandlerRegistry() {
  static HandlerRegistry registry;
  return registry;
}

ViewRegistry& ViewRegistry::shared() {
  static ViewRegistry registry = [] {
    ViewRegistry r;
    r.add<View>("TView", kViewSignature);
    r.add<Window>("TWindow", kWindowSignature);
    // Floating windows use the same class as the others and need a factory of their own only to
    // set the flag.
    r.add("TFloatWindow", kFloatingWindowSignature, [] {
      auto w = std::make_unique<Window>();
      w->setFloating(true);
      return std::unique_ptr<View>(std::move(w));
    });
    r.add<Window>("TDialogWindow", kDialogWindowSignature);
    r.add<Control>("TControl", kControlSignature);
    r.add<ScrollBar>("TScrollBar", kScrollBarSignature);
    // The dialog items of the templates.
    r.add<Control>("TStaticText", kStaticTextSignature);
    r.add<EditText>("TEditText", kEditTextSignature);
    // Check boxes, radio buttons, buttons and static texts are all plain Controls. They differ
    // only by the signature that readTemplate stores, which controlKind then answers.
    r.add<Control>("TCheckBox", kCheckBoxSignature);
    r.add<Control>("TRadio", kRadioSignature);
    r.add<Control>("TButton", kButtonSignature);
    return r;
  }();
  return registry;
}

namespace {
void collectTabTargets(View& view, std::vector<View*>& out) {
  // A hidden or disabled view shuts out everything below it, even subviews that are themselves
  // shown and enabled.
  if (!view.isShown() || !view.isEnabled()) return;
  if (view.isTabTarget()) out.push_back(&view);
  for (const auto& sub : view.subViews()) collectTabTargets(*sub, out);
}
}  // namespace

std::vector<View*> findSubViewTargets(View& root, bool forward) {
  std::vector<View*> targets;
  collectTabTargets(root, targets);
  if (!forward) std::reverse(targets.begin(), targets.end());
  return targets;
}

// Calls itself for each subview, so the tree is complete only when the outermost call returns;
// doPostCreate is not called here. The template number serves the error message alone.
std::unique_ptr<View> makeViewTree(const ViewNode& node, int16_t templateNumber,
                                   const ViewRegistry& registry, std::string* error) {
  std::unique_ptr<View> view = registry.make(node.signature);
  if (view == nullptr) {
    if (error != nullptr)
      *error = "template " + std::to_string(templateNumber) +
               ": no view class is registered for '" + fourCharText(node.signature) + "'" +
               (node.identifier != 0 ? " (view '" + fourCharText(node.identifier) + "')" : "");
    return nullptr;
  }
  view->readTemplate(node);
  for (const ViewNode& sub : node.subviews) {
    std::unique_ptr<View> child = makeViewTree(sub, templateNumber, registry, error);
    // One missing class fails the whole template. The views made so far are destroyed on the way
    // out, and the message of the innermost failure is kept.
    if (child == nullptr) return nullptr;
    view->addSubView(std::move(child));
  }
  return view;
}

}  // namespace platform
