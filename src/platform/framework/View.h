// Views: rectangles of a window arranged in a tree, each with its frame in its superview's
// coordinates, an identifier by which code finds it and a class signature by which templates make
// it. A view draws its area when asked, keeps its invalid parts until the next update, converts
// points between its own, its window's and global coordinates, sets the cursor, and takes presses
// (with their click count and modifiers) and wheel turns. Controls add a value and a text; scroll
// bars a range. The registry makes views by class name or signature for the 'View' templates.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FourCharCode.h"
#include "platform/Resources.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Drag.h"
#include "platform/framework/EventHandler.h"
#include "platform/framework/Events.h"

namespace platform {

namespace gfx {
class Surface;  // the drawing interface
}

class Document;
class Window;

// Signatures of the framework's own view classes.
inline constexpr uint32_t kViewSignature = fourCharCode("view");
inline constexpr uint32_t kWindowSignature = fourCharCode("wind");
inline constexpr uint32_t kFloatingWindowSignature = fourCharCode("flwn");
inline constexpr uint32_t kDialogWindowSignature = fourCharCode("dlog");
inline constexpr uint32_t kControlSignature = fourCharCode("cntl");
inline constexpr uint32_t kScrollBarSignature = fourCharCode("sbar");

// Cursor number of the plain arrow.
inline constexpr int16_t kArrowCursor = 0;

class View : public EventHandler {
 public:
  View() = default;
  ~View() override;

  // ---- Identity and tree ----------------------------------------------------------------------
  uint32_t identifier() const { return identifier_; }
  void setIdentifier(uint32_t id) { identifier_ = id; }
  // The class signature (the one the view was made by, else the class's own).
  virtual uint32_t standardSignature() const { return kViewSignature; }
  uint32_t signature() const { return signature_ != 0 ? signature_ : standardSignature(); }
  void setSignature(uint32_t signature) { signature_ = signature; }

  View* superView() const { return superView_; }
  const std::vector<std::unique_ptr<View>>& subViews() const { return subViews_; }
  View* addSubView(std::unique_ptr<View> view);
  std::unique_ptr<View> removeSubView(View* view);
  // This view or the first one below it (depth first) with the identifier; null when none.
  View* findSubView(uint32_t id);
  // The deepest shown view at `where` (in this view's coordinates); this view when no subview
  // contains it, null when the point is outside.
  View* findViewAt(Point where);
  virtual Window* window();
  virtual Document* document() const;

  // The next handler: the superview, and for a window its document or the application.
  EventHandler* nextHandler() const override;

  // ---- Settings from the template -------------------------------------------------------------
  // Called once with the template's node, before the subviews are made; keeps the frame, the
  // identifier and the settings.
  virtual void readTemplate(const ViewNode& node);
  // Called once the whole tree of a template exists.
  virtual void doPostCreate(Document* document) { (void)document; }
  const std::map<std::string, ViewSetting>& settings() const { return settings_; }
  int32_t intSetting(const std::string& key, int32_t fallback = 0) const;
  std::string textSetting(const std::string& key) const;

  // ---- Geometry -------------------------------------------------------------------------------
  Rect frame() const { return frame_; }
  virtual void setFrame(const Rect& frame, bool invalidate = true);
  void resize(int32_t width, int32_t height, bool invalidate = true);
  void moveTo(Point location, bool invalidate = true);
  Rect extent() const { return Rect{0, 0, frame_.width(), frame_.height()}; }
  Point localToWindow(Point p) const;
  Point windowToLocal(Point p) const;
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;
  Rect localToWindow(const Rect& r) const;

  bool isShown() const { return shown_; }
  // Shown and every superview shown.
  bool isVisible() const;
  void show(bool on, bool redraw = true);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }

  // ---- Drawing --------------------------------------------------------------------------------
  // Draws `area` (in this view's coordinates) of the view. The surface has its origin at the view's
  // top-left corner and is clipped to `area`; it is null where the back end has no drawing
  // interface. Subviews are drawn after their superview.
  virtual void draw(gfx::Surface* surface, const Rect& area);
  void invalidate(const Rect& area);
  void invalidateAll() { invalidate(extent()); }
  void validate(const Rect& area);
  void validateAll() { validate(extent()); }
  // Draws at once whatever part of the window is invalid.
  void update();
  // Makes this view the one drawing goes to; false when it has no shown window.
  virtual bool focus();
  bool isFocused() const;

  // ---- Mouse, cursor ------------------------------------------------------------------------
  // A press in the view at `where`; `hysteresis` is how far the pointer may move before the press
  // counts as a move. True when the view took it (it may start a tracker). The default gives
  // the press to the superview.
  virtual bool doMouseCommand(Point where, const MouseEvent& event, Point hysteresis);
  // A wheel turn over the view; true when taken. The default passes it to the superview.
  virtual bool doMouseWheel(Point where, int32_t deltaX, int32_t deltaY, Modifiers modifiers);
  // The pointer moved over the view (no button down).
  virtual void doMouseMoved(Point where, Modifiers modifiers) { (void)where, (void)modifiers; }
  // The pointer left the view's window (no button down): what followed it there goes.
  virtual void doMouseLeft() {}
  // The cursor number shown over the view at `where`.
  virtual int16_t cursorAt(Point where) const {
    (void)where;
    return cursorId_;
  }
  void setCursorId(int16_t id) { cursorId_ = id; }
  // Whether Tab stops at this view (an edit field does).
  virtual bool isTabTarget() const { return false; }
  // Starts a tracker for a press in this view (the application follows it until the release).
  void trackMouse(std::unique_ptr<class Tracker> tracker, const MouseEvent& event);

  // ---- Drag and drop (Drag.h) ----------------------------------------------------------------
  // Whether the press this view follows becomes a drag when the pointer goes over another window;
  // no by default.
  virtual bool willDrag() const { return false; }
  // The items of a drag that starts from this view.
  virtual void doAddDragContent(DragContent& content) { (void)content; }
  // Whether a drag of `content` may be dropped here; no by default.
  virtual bool acceptsDrag(const DragContent& content) const {
    (void)content;
    return false;
  }
  // The tracker of a drag entering this view (which accepts it).
  virtual std::unique_ptr<DragTracker> doMakeDragTracker(const DragContent& content);

 protected:
  // Called by setFrame after the frame changed.
  virtual void frameChanged(const Rect& oldFrame) { (void)oldFrame; }

 private:
  friend class Window;
  uint32_t identifier_ = 0;
  uint32_t signature_ = 0;
  View* superView_ = nullptr;
  std::vector<std::unique_ptr<View>> subViews_;
  std::map<std::string, ViewSetting> settings_;
  Rect frame_;
  bool shown_ = true;
  bool enabled_ = true;
  int16_t cursorId_ = kArrowCursor;
};

// A view with a value and a text: buttons, check boxes, fields, static texts of templates. A press
// on a button, check box or radio button that is released over it hits the control: a check box
// turns over, a radio button comes on and turns off the radio buttons beside it (same superview),
// and the control reports its hit event (doEvent) to the handlers above it.
class Control : public View {
 public:
  uint32_t standardSignature() const override { return kControlSignature; }
  void readTemplate(const ViewNode& node) override;
  bool isTabTarget() const override;
  bool doMouseCommand(Point where, const MouseEvent& event, Point hysteresis) override;
  // The control was hit: its change of value, then its event.
  virtual void hit();
  // The framework control this one behaves as (button, check box, radio button, edit text, static
  // text): the signature by default; a class registered under a signature of its own that derives
  // from one of those answers the framework's.
  virtual uint32_t controlKind() const { return signature(); }

  int32_t value() const { return value_; }
  virtual void setValue(int32_t value, bool redraw = true);
  int32_t minimum() const { return minimum_; }
  int32_t maximum() const { return maximum_; }
  void setRange(int32_t minimum, int32_t maximum);
  const std::string& text() const { return text_; }  // Mac Roman bytes
  virtual void setText(std::string text, bool redraw = true);

  // How the text shows: a font by name (empty: the system's), face bits (1 bold, 2 italic,
  // 4 underline), a size in points (0: the system's) and a packed 0x00RRGGBB colour.
  struct TextStyle {
    std::string font;
    int16_t face = 0;
    int16_t size = 0;
    uint32_t colour = 0;
    bool operator==(const TextStyle&) const = default;
  };
  const TextStyle& textStyle() const { return textStyle_; }
  void setTextStyle(TextStyle style, bool redraw = true);
  // The colour behind the text, packed 0x00RRGGBB; none (the window's) by default.
  bool hasBackground() const { return hasBackground_; }
  uint32_t background() const { return background_; }
  void setBackground(uint32_t colour, bool redraw = true);

 private:
  int32_t value_ = 0;
  int32_t minimum_ = 0;
  int32_t maximum_ = 1;
  std::string text_;
  TextStyle textStyle_;
  bool hasBackground_ = false;
  uint32_t background_ = 0;
};

// An edit field of one line: while it is the target, typed characters go into its text at the
// insertion point (at most "maxChars" of them when the template says); Backspace takes the
// character before it away, Delete the one after it. Left and Right move the insertion point by a
// character, Home and Up to the start, End and Down to the end; a click puts it at the nearest
// character boundary. Return, Enter, Tab and Escape go on to the handlers above it. Select All
// (its menu command, or its key in a posed dialog) chooses the whole text: the next character
// typed replaces it, Backspace or Delete empties it, an arrow ends the choice at its start or end.
// A field of several lines ("multiLine" in the template) shows its text line under line from its
// top: Return breaks the line (a carriage return goes into the text; Enter still goes on), Up and
// Down move the insertion point to the line above or below, Home and End to the start or end of
// its line, and a click goes to the line under it.
class EditText : public Control {
 public:
  uint32_t standardSignature() const override { return kEditTextSignature; }
  uint32_t controlKind() const override { return kEditTextSignature; }
  void readTemplate(const ViewNode& node) override;
  // A text set from outside leaves the insertion point at its end.
  void setText(std::string text, bool redraw = true) override;
  bool doKeyEvent(const KeyEvent& event) override;
  bool doMouseCommand(Point where, const MouseEvent& event, Point hysteresis) override;
  bool doMenuCommand(CommandNumber command) override;
  void doSetupMenus(MenuSetup& menus) override;
  void resignedTarget() override;
  int32_t maxChars() const { return maxChars_; }
  // The whole text is chosen (shown highlighted while the field is the target).
  bool allChosen() const { return allChosen_; }
  void chooseAll();
  // The insertion point: the number of characters before it. Setting it ends a choice of the
  // whole text.
  int32_t caret() const;
  void setCaret(int32_t position);
  // The character boundary nearest to `x` (the field's coordinates) as the text is drawn; in a
  // field of several lines, on the line under `y`.
  int32_t caretAt(int32_t x, int32_t y = 0) const;
  bool multiLine() const { return multiLine_; }
  // Where the line that holds character `position` starts: the character after the last line
  // break before it (0 in a field of one line).
  int32_t lineStart(int32_t position) const;
  // Where the line that holds character `position` ends: its line break, or the end of the text.
  int32_t lineEnd(int32_t position) const;
  // The number of the line that holds character `position`, from 0.
  int32_t lineOf(int32_t position) const;
  // A carriage return or a line feed ends a line of a field of several lines.
  static bool isLineBreak(char c) { return c == '\r' || c == '\n'; }

 private:
  // Puts `text` in the field with the insertion point at `caret`.
  void edit(std::string text, int32_t caret);

  int32_t maxChars_ = 255;
  bool multiLine_ = false;
  bool allChosen_ = false;
  int32_t caret_ = 0;
};

// A scroll bar: a value within its range; its arrows (squares at both ends) step by one, the areas
// beside the thumb by a page, the thumb follows the pointer, the wheel moves three lines. Vertical
// when taller than wide.
class ScrollBar : public Control {
 public:
  // The parts of the bar that step its value while pressed, numbered as the system numbers them.
  static constexpr int16_t kLineUpPart = 20;
  static constexpr int16_t kLineDownPart = 21;
  static constexpr int16_t kPageUpPart = 22;
  static constexpr int16_t kPageDownPart = 23;

  uint32_t standardSignature() const override { return kScrollBarSignature; }
  // The thumb's square in the bar's coordinates.
  Rect thumb() const;
  // The value the thumb shows when its centre is at `along` (pixels along the bar).
  int32_t valueAt(int32_t along) const;
  bool doMouseCommand(Point where, const MouseEvent& event, Point hysteresis) override;
  void readTemplate(const ViewNode& node) override;
  bool vertical() const { return frame().height() >= frame().width(); }
  int32_t pageSize() const { return pageSize_; }
  void setPageSize(int32_t size) { pageSize_ = size < 1 ? 1 : size; }
  // Moves the value by `delta`, kept in range; true when it changed. doScroll hears the change.
  bool scrollBy(int32_t delta);
  void setValue(int32_t value, bool redraw = true) override;
  virtual void doScroll(int32_t oldValue, int32_t newValue) { (void)oldValue, (void)newValue; }
  // A press on an arrow or a page area (one of the parts above): the default steps the value by
  // one, or by a page.
  virtual void trackScrollBar(int16_t part);
  bool doMouseWheel(Point where, int32_t deltaX, int32_t deltaY, Modifiers modifiers) override;

 private:
  int32_t pageSize_ = 10;
};

// ---- Class registry ---------------------------------------------------------------------------

// Classes made by name or by 4-character signature (default constructor): views for the 'View'
// templates, and other handlers (behaviours, print handlers) that the program registers at start.
template <class Base>
class ClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Base>()>;
  // Registers a class by its name and signature; a later registration of either replaces the
  // earlier one.
  void add(const std::string& className, uint32_t signature, Factory factory) {
    byName_[className] = factory;
    bySignature_[signature] = std::move(factory);
  }
  template <class T>
  void add(const std::string& className, uint32_t signature) {
    add(className, signature, [] { return std::unique_ptr<Base>(new T()); });
  }
  std::unique_ptr<Base> make(uint32_t signature) const {
    auto found = bySignature_.find(signature);
    return found != bySignature_.end() ? found->second() : nullptr;
  }
  std::unique_ptr<Base> make(const std::string& className) const {
    auto found = byName_.find(className);
    return found != byName_.end() ? found->second() : nullptr;
  }
  bool has(uint32_t signature) const { return bySignature_.count(signature) != 0; }
  bool has(const std::string& className) const { return byName_.count(className) != 0; }

 private:
  std::map<std::string, Factory> byName_;
  std::map<uint32_t, Factory> bySignature_;
};

class ViewRegistry : public ClassRegistry<View> {
 public:
  // The registry the templates use, with the framework's classes registered.
  static ViewRegistry& shared();
};

using HandlerRegistry = ClassRegistry<EventHandler>;
// The registry of the program's other registrable classes.
HandlerRegistry& sharedHandlerRegistry();

// The views of `root` (itself included) that Tab stops at, shown and enabled, depth first; in
// reverse order when not `forward`.
std::vector<View*> findSubViewTargets(View& root, bool forward);

// Makes the views of template node `node` (and below it) from the registry. Null, with `error`
// naming the template and the class, when a signature has no class.
std::unique_ptr<View> makeViewTree(const ViewNode& node, int16_t templateNumber,
                                   const ViewRegistry& registry, std::string* error);

}  // namespace platform
