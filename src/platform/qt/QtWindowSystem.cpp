// Framework windows, views, menus, keys and the event loop on Qt Widgets.
#include "platform/qt/QtWindowSystem.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QtMath>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QToolTip>
#include <QWindow>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include <unordered_map>

#include "platform/framework/Busy.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/HelpTags.h"
#include "platform/framework/Services.h"
#include "platform/qt/QtDrag.h"
#include "platform/qt/QtKeyboard.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtToolkit.h"

namespace platform {

// A widget with work put off to the end of the run (its new size, its held views to draw).
void putOffSize(QtContentWidget* widget);

namespace {

constexpr int kMaxMenuDepth = 8;
const char* const kCommandProperty = "kivCommand";
// Views being painted: a run started from a paint serves nothing (the toolkit does not paint
// within a paint); its Escape is seen by the key poll.
int gPainting = 0;

QString menuText(const std::string& macRoman) {
  QString text = toQString(macRoman);
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return text;
}

Point toPoint(const QPointF& p) {
  return Point{static_cast<int32_t>(p.x()), static_cast<int32_t>(p.y())};
}

size_t structureOf(const MenuBarModel& bar) {
  size_t n = bar.menus().size();
  for (const MenuModel& m : bar.menus()) n = n * 31 + m.items.size();
  return n;
}

}  // namespace

Modifiers toModifiers(Qt::KeyboardModifiers modifiers) {
  Modifiers m = kNoModifier;
  if (modifiers & Qt::ShiftModifier) m |= kShiftKey;
  if (modifiers & Qt::ControlModifier) m |= kCommandKey;
  if (modifiers & Qt::AltModifier) m |= kOptionKey;
  if (modifiers & Qt::MetaModifier) m |= kControlKey;
  return m;
}

KeyEvent toKeyEvent(const QKeyEvent& event) {
  const Modifiers modifiers = toModifiers(event.modifiers());
  struct Entry {
    int key;
    uint8_t charCode;
    uint8_t keyCode;
  };
  static const Entry kTable[] = {
      {Qt::Key_Escape, kEscapeChar, kEscapeKeyCode},
      {Qt::Key_Left, kLeftArrowChar, kLeftArrowKeyCode},
      {Qt::Key_Right, kRightArrowChar, kRightArrowKeyCode},
      {Qt::Key_Up, kUpArrowChar, kUpArrowKeyCode},
      {Qt::Key_Down, kDownArrowChar, kDownArrowKeyCode},
      {Qt::Key_Return, kReturnChar, kReturnKeyCode},
      {Qt::Key_Enter, kEnterChar, kEnterKeyCode},
      {Qt::Key_Tab, kTabChar, kTabKeyCode},
      {Qt::Key_Backtab, kTabChar, kTabKeyCode},  // Shift-Tab
      {Qt::Key_Backspace, kBackspaceChar, kBackspaceKeyCode},
      {Qt::Key_Delete, kDeleteChar, kDeleteKeyCode},
      {Qt::Key_Home, kHomeChar, kHomeKeyCode},
      {Qt::Key_End, kEndChar, kEndKeyCode},
      {Qt::Key_PageUp, kPageUpChar, kPageUpKeyCode},
      {Qt::Key_PageDown, kPageDownChar, kPageDownKeyCode},
  };
  const int key = event.key();
  const auto translate = [&]() -> KeyEvent {
    for (const Entry& e : kTable)
      if (e.key == key) return KeyEvent::ofChar(e.charCode, modifiers, e.keyCode);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F15)
      return KeyEvent::ofChar(kFunctionKeyChar, modifiers, kFunctionKeyCodes[key - Qt::Key_F1]);
    // With Ctrl held the text is a control character: the key itself names the letter.
    if (key >= 0x20 && key <= 0x7E && (modifiers & (kCommandKey | kControlKey))) {
      char c = static_cast<char>(key);
      if (c >= 'A' && c <= 'Z' && !(modifiers & kShiftKey)) c = static_cast<char>(c - 'A' + 'a');
      return KeyEvent::ofChar(static_cast<uint8_t>(c), modifiers);
    }
    const std::string text = toMacRoman(event.text());
    KeyEvent typed = KeyEvent::ofChar(text.empty() ? 0 : static_cast<uint8_t>(text[0]), modifiers);
    if (text.size() > 1) typed.text[1] = text[1];
    return typed;
  };
  KeyEvent out = translate();
  out.autoRepeat = event.isAutoRepeat();
  // The key's own time on the display's clock, where the key state reads that clock.
  if (keyboardState().eventClock) out.when = static_cast<uint32_t>(event.timestamp());
  return out;
}

namespace {
// An edit field's text starts this far from its left edge.
constexpr int kFieldTextInset = 3;

// The font of an edit field's text: `font` in the field's style.
QFont fieldFont(const Control& control, QFont font) {
  const Control::TextStyle& style = control.textStyle();
  if (!style.font.empty()) font.setFamily(toQString(style.font));
  font.setBold((style.face & 1) != 0);
  font.setItalic((style.face & 2) != 0);
  font.setUnderline((style.face & 4) != 0);
  if (style.size > 0) font.setPointSize(style.size);
  return font;
}

// Where the insertion point before character `position` of `text` stands from the field's edge.
int fieldCaretOffset(const QFontMetricsF& metrics, const QString& text, int position) {
  return kFieldTextInset + qRound(metrics.horizontalAdvance(text.left(position)));
}

// The height of a line of a field of several lines.
int lineHeightOf(const QFontMetricsF& metrics) { return std::max(1, qCeil(metrics.height())); }

void paintControl(QPainter& painter, const Control& control, const QRect& box) {
  if (control.hasBackground()) {
    const uint32_t c = control.background();
    painter.fillRect(box, QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
  }
  const QString text = toQString(control.text());
  painter.setPen(control.isEnabled() ? Qt::black : Qt::gray);
  const uint32_t kind = control.controlKind();
  if (kind == kButtonSignature) {
    painter.drawRoundedRect(box.adjusted(0, 0, -1, -1), 4, 4);
    painter.drawText(box, Qt::AlignCenter, text);
  } else if (kind == kCheckBoxSignature || kind == kRadioSignature) {
    const int side = std::min(12, box.height() - 2);
    const QRect mark(1, (box.height() - side) / 2, side, side);
    if (kind == kCheckBoxSignature) {
      painter.drawRect(mark);
      if (control.value() != 0) {
        painter.drawLine(mark.topLeft(), mark.bottomRight());
        painter.drawLine(mark.topRight(), mark.bottomLeft());
      }
    } else {
      painter.drawEllipse(mark);
      if (control.value() != 0) {
        painter.setBrush(Qt::black);
        painter.drawEllipse(mark.adjusted(3, 3, -3, -3));
        painter.setBrush(Qt::NoBrush);
      }
    }
    painter.drawText(box.adjusted(side + 5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
  } else if (kind == kEditTextSignature) {
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const Control::TextStyle& style = control.textStyle();
    painter.save();
    painter.setFont(fieldFont(control, painter.font()));
    if (control.isEnabled())
      painter.setPen(QColor((style.colour >> 16) & 0xFF, (style.colour >> 8) & 0xFF,
                            style.colour & 0xFF));
    const auto* edit = dynamic_cast<const EditText*>(&control);
    // The whole text chosen: under a light highlight.
    if (edit != nullptr && edit->allChosen() && edit->isTarget() && !text.isEmpty())
      painter.fillRect(box.adjusted(2, 2, -2, -2), QColor(51, 115, 230, 90));
    if (edit != nullptr && edit->multiLine()) {
      // Line under line from the top; the insertion point on its own line.
      const QFontMetricsF metrics(painter.font(), painter.device());
      const int hauteur = lineHeightOf(metrics);
      const std::string& octets = control.text();
      int ligne = 0;
      size_t debut = 0;
      for (size_t i = 0; i <= octets.size(); ++i) {
        if (i < octets.size() && !EditText::isLineBreak(octets[i])) continue;
        const QRect r(box.left() + kFieldTextInset,
                      box.top() + WindowSystem::kFieldTopInset + ligne * hauteur,
                      box.width() - 2 * kFieldTextInset, hauteur);
        if (r.top() < box.bottom())
          painter.drawText(r, Qt::AlignLeft | Qt::AlignTop,
                           toQString(octets.substr(debut, i - debut)));
        ++ligne;
        debut = i + 1;
      }
      if (edit->isTarget() && control.isEnabled() && (!edit->allChosen() || text.isEmpty())) {
        const int position = edit->caret();
        const int depuis = edit->lineStart(position);
        const QString avant = toQString(octets.substr(static_cast<size_t>(depuis),
                                                      static_cast<size_t>(position - depuis)));
        const int x = kFieldTextInset + qRound(metrics.horizontalAdvance(avant));
        const int top = box.top() + WindowSystem::kFieldTopInset + edit->lineOf(position) * hauteur;
        if (top + hauteur <= box.bottom() + 1) painter.drawLine(x, top + 1, x, top + hauteur - 2);
      }
      painter.restore();
      return;
    }
    painter.drawText(box.adjusted(kFieldTextInset, 0, -kFieldTextInset, 0),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
    // The insertion point of the field being typed in: a thin line the height of the text.
    if (edit != nullptr && edit->isTarget() && control.isEnabled() &&
        (!edit->allChosen() || text.isEmpty())) {
      const QFontMetricsF metrics(painter.font(), painter.device());
      const int x = fieldCaretOffset(metrics, text, edit->caret());
      const int half = qCeil(metrics.height() / 2);
      const int top = std::max(box.top() + 2, box.center().y() - half + 1);
      const int bottom = std::min(box.bottom() - 2, box.center().y() + half - 1);
      painter.drawLine(x, top, x, bottom);
    }
    painter.restore();
  } else if (!text.isEmpty()) {
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
  }
}
}  // namespace

// ---- Content widget -----------------------------------------------------------------------------

QtContentWidget::QtContentWidget(QtWindowSystem& system, Window& window, QWidget* parent)
    : QWidget(parent), system_(system), window_(&window) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAcceptDrops(true);
}

// The views draw through the drawing interface into the widget's picture, then the picture's
// invalid part goes to the widget: a view can read back what it drew (the drawing view keeps its
// model's pixels). Each view's surface has its origin at the view's corner and is clipped to its
// area.
void QtContentWidget::paintEvent(QPaintEvent* event) {
  ++gPainting;
  struct Painted {
    ~Painted() { --gPainting; }
  } painted;
  const qreal ratio = devicePixelRatioF();
  const QSize taille = size() * ratio;
  if (picture_.size() != taille) {
    const QImage avant = picture_;
    picture_ = QImage(taille, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(Qt::white);
    // Views held by a run keep their pixels.
    if (BusyScope::active() && !avant.isNull()) QPainter(&picture_).drawImage(0, 0, avant);
  }
  drawInto(event);
  QPainter widget(this);
  const QRect r = event->rect();
  widget.drawImage(r, picture_, QRect(r.topLeft() * ratio, r.size() * ratio));
}

void QtContentWidget::drawInto(QPaintEvent* event) {
  QtSurface surface(&picture_);
  QPainter& painter = surface.painter();
  // While a run goes, the views it holds are not drawn: their pixels stay.
  QRegion blanc(event->rect());
  if (BusyScope::active() && window_ != nullptr) {
    const std::function<void(View&)> retenues = [&](View& v) {
      if (BusyScope::holds(&v)) {
        const Point corner = v.localToWindow(Point{0, 0});
        const QRect cadre(corner.x, corner.y, v.frame().width(), v.frame().height());
        blanc -= cadre;
        if (cadre.intersects(event->rect())) {
          heldSkipped_ += cadre.intersected(event->rect());
          putOffSize(this);
        }
      }
      for (const auto& sous : v.subViews())
        if (sous != nullptr) retenues(*sous);
    };
    retenues(*window_);
  }
  painter.save();
  painter.setClipRegion(blanc);
  painter.fillRect(event->rect(), Qt::white);
  painter.restore();
  if (window_ == nullptr) return;
  const QRect r = event->rect();
  const Rect area{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  const auto drawViews = [&](gfx::Surface* target) {
    window_->drawContents(area, [&](View& view, const Rect& viewArea) {
      if (BusyScope::active() && BusyScope::holds(&view)) return;
      const Point corner = view.localToWindow(Point{0, 0});
      painter.save();
      painter.translate(corner.x, corner.y);
      painter.setClipRect(viewArea.left, viewArea.top, viewArea.width(), viewArea.height());
      // Scroll bars and controls, as the toolkit shows them, before the view's own drawing.
      const QRect box(0, 0, view.frame().width(), view.frame().height());
      if (auto* bar = dynamic_cast<ScrollBar*>(&view)) {
        painter.fillRect(box, QColor(230, 230, 230));
        const Rect knob = bar->thumb();
        painter.fillRect(QRect(knob.left + 2, knob.top + 2, knob.width() - 4, knob.height() - 4),
                         QColor(150, 150, 150));
      } else if (auto* control = dynamic_cast<Control*>(&view)) {
        paintControl(painter, *control, box);
      }
      // A view that leaves a state saved keeps it to itself: the next view is drawn at its own
      // corner and in its own clip, not in what the last one left.
      const size_t depth = surface.stateDepth();
      view.draw(target, viewArea);
      surface.restoreTo(depth);
      painter.restore();
    });
  };
  drawViews(&surface);
}

namespace {
// The secondary (right) button is the Control-click of the one-button mouse the program was
// designed for: while it is down, Control counts as held, for the event and for whoever asks the
// keyboard's state.
bool gSecondaryDown = false;

Modifiers clickModifiers(const QMouseEvent& event) {
  Modifiers m = toModifiers(event.modifiers());
  if (event.button() == Qt::RightButton) m |= kControlKey;
  return m;
}

bool clickButton(const QMouseEvent& event) {
  return event.button() == Qt::LeftButton || event.button() == Qt::RightButton;
}
}  // namespace

void QtContentWidget::mousePressEvent(QMouseEvent* event) {
  if (!clickButton(*event)) return;
  // The buttons held now, not the last press alone: the release of a right press that posed a
  // modal window reaches that window, or no one, and Control must not stay held after it.
  gSecondaryDown = (event->buttons() & Qt::RightButton) != 0;
  if (window_ == nullptr) return;
  // The press comes before or after the focus the window manager gives: the target follows it
  // before the press is handled, so that the press acts at once.
  if (!window_->isFloating()) system_.keyboardCameTo(*window_);
  // The press's own time where the display's clock is read (as for the keys).
  const int64_t displayMs =
      keyboardState().eventClock ? static_cast<int64_t>(event->timestamp()) : int64_t{-1};
  system_.app().mouseDown(*window_, toPoint(event->position()), clickModifiers(*event), true,
                          displayMs);
}

// While a press is followed, the pointer goes on reaching the pressed widget wherever it is: over
// another window of the program it is that window's, so that the press can become a drag there.
QtContentWidget* QtContentWidget::underPointer(const QPointF& global, QPointF* local) {
  QtContentWidget* under = this;
  if (system_.app().tracking()) {
    QWidget* top = QApplication::topLevelAt(global.toPoint());
    if (auto* main = dynamic_cast<QtDocumentWindow*>(top)) {
      under = main->content();
    } else if (auto* palette = dynamic_cast<QtContentWidget*>(top)) {
      under = palette;
    }
  }
  *local = under->mapFromGlobal(global);
  return under;
}

bool QtContentWidget::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip || window_ == nullptr) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  View* view = window_->findViewAt(toPoint(QPointF(help->pos())));
  const std::string text = view != nullptr ? helpTextFor(*view) : std::string();
  if (text.empty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), QString::fromStdString(text), this);
  }
  return true;
}

void QtContentWidget::mouseMoveEvent(QMouseEvent* event) {
  gSecondaryDown = (event->buttons() & Qt::RightButton) != 0;
  system_.setHoverWidget(this);
  QPointF local;
  QtContentWidget* under = underPointer(event->globalPosition(), &local);
  if (under->window_ == nullptr) return;
  const bool dragging = system_.app().dragging();
  system_.app().mouseMoved(*under->window_, toPoint(local), toModifiers(event->modifiers()));
  // The press has just become a drag: Qt's drag and drop carries it to the release.
  if (!dragging && system_.app().dragging()) runDrag(system_.app(), this);
}

void QtContentWidget::leaveEvent(QEvent* event) {
  if (window_ != nullptr) system_.app().mouseLeft(*window_);
  QWidget::leaveEvent(event);
}

void QtContentWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!clickButton(*event)) return;
  QPointF local;
  QtContentWidget* under = underPointer(event->globalPosition(), &local);
  if (under->window_ != nullptr)
    system_.app().mouseUp(*under->window_, toPoint(local), clickModifiers(*event));
  if (event->button() == Qt::RightButton) gSecondaryDown = false;
}

// Only the program's own drags are taken, and a drop only over a view that accepts their content
// (the application knows which after each move).
void QtContentWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (window_ == nullptr || !ownDrag(event->mimeData()) || !system_.app().dragging()) {
    event->ignore();
    return;
  }
  system_.app().dragMoved(window_, toPoint(event->position()), toModifiers(event->modifiers()));
  event->acceptProposedAction();
}

void QtContentWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (window_ == nullptr || !ownDrag(event->mimeData())) {
    event->ignore();
    return;
  }
  system_.app().dragMoved(window_, toPoint(event->position()), toModifiers(event->modifiers()));
  if (system_.app().dragView() != nullptr) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void QtContentWidget::dragLeaveEvent(QDragLeaveEvent*) {
  if (window_ != nullptr) system_.app().dragMoved(nullptr, Point{0, 0}, kNoModifier);
}

void QtContentWidget::dropEvent(QDropEvent* event) {
  if (window_ == nullptr || !ownDrag(event->mimeData())) {
    event->ignore();
    return;
  }
  system_.app().dragDropped(*window_, toPoint(event->position()), toModifiers(event->modifiers()));
  event->acceptProposedAction();
}

void QtContentWidget::wheelEvent(QWheelEvent* event) {
  if (window_ == nullptr) return;
  const QPoint delta = event->angleDelta();
  system_.app().mouseWheel(*window_, toPoint(event->position()), delta.x(), delta.y(),
                           toModifiers(event->modifiers()));
}

namespace {
bool isModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
         key == Qt::Key_Meta || key == Qt::Key_CapsLock || key == Qt::Key_AltGr;
}
}  // namespace

void QtContentWidget::keyPressEvent(QKeyEvent* event) {
  if (window_ == nullptr) return;
  if (isModifierKey(event->key())) {
    system_.app().modifiersChanged(toModifiers(QGuiApplication::queryKeyboardModifiers()));
    return;
  }
  system_.app().keyDown(toKeyEvent(*event));
}

void QtContentWidget::keyReleaseEvent(QKeyEvent* event) {
  if (window_ == nullptr) return;
  if (event->isAutoRepeat()) return;
  if (isModifierKey(event->key())) {
    system_.app().modifiersChanged(toModifiers(QGuiApplication::queryKeyboardModifiers()));
    return;
  }
  system_.app().keyUp(toKeyEvent(*event));
}

void QtContentWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (window_ != nullptr) system_.keyboardCameTo(*window_);
}

void QtContentWidget::closeEvent(QCloseEvent* event) {
  if (isWindow()) {
    system_.closeRequested(window_, event);
  } else {
    QWidget::closeEvent(event);
  }
}

void QtContentWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (window_ == nullptr || !isWindow() || event->type() != QEvent::WindowStateChange) return;
  // Maximised by the window manager (its title bar's button or a double click on the bar), a
  // palette is not filled out to the screen: it is given back its own state and frame, and the
  // framework's zoom chooses the frame (a tool palette swaps its two sizes).
  constexpr Qt::WindowStates kAgrandie = Qt::WindowMaximized | Qt::WindowFullScreen;
  const Qt::WindowStates avant = static_cast<QWindowStateChangeEvent*>(event)->oldState();
  if ((windowState() & kAgrandie) == 0 || (avant & kAgrandie) != 0) return;
  setWindowState(windowState() & ~kAgrandie);
  window_->zoom();
  // The zoom may leave the frame as it was: the widget takes it back from the window manager's.
  system_.windowChanged(*window_);
}

void QtContentWidget::resizeEvent(QResizeEvent*) { syncSize(); }

void QtContentWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // A palette dragged by its title bar: the framework's frame follows it, so that what it places
  // from the palette's frame (its pop-ups, the pages it opens) goes where the palette is.
  if (!isWindow() || system_.syncing() || window_ == nullptr) return;
  system_.windowMoved(*window_, mapToGlobal(QPoint(0, 0)));
}

void QtContentWidget::runEnded() {
  syncSize();
  if (window_ == nullptr || heldSkipped_.isEmpty()) return;
  const QRect r = heldSkipped_.boundingRect();
  heldSkipped_ = QRegion();
  window_->invalidate(Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
}

void QtContentWidget::syncSize() {
  if (system_.syncing() || window_ == nullptr) return;
  // The views must not change size under a run: the run's end brings the new size.
  if (BusyScope::active()) {
    putOffSize(this);
    return;
  }
  // The frame takes the content's size and place as the window manager gave them (a restore
  // moves and sizes the window at once), and gives nothing back to the widget.
  const Rect f = window_->frame();
  const QPoint corner = isVisible() ? mapToGlobal(QPoint(0, 0)) : QPoint(f.left, f.top);
  if (f.width() == width() && f.height() == height() && f.left == corner.x() &&
      f.top == corner.y())
    return;
  ++system_.syncingCount();
  window_->setFrame(Rect{corner.x(), corner.y(), corner.x() + width(), corner.y() + height()});
  --system_.syncingCount();
}

// ---- Document window ----------------------------------------------------------------------------

QtDocumentWindow::QtDocumentWindow(QtWindowSystem& system, Window& window)
    : system_(system), window_(&window), content_(new QtContentWidget(system, window, this)) {
  setCentralWidget(content_);
}

void QtDocumentWindow::closeEvent(QCloseEvent* event) { system_.closeRequested(window_, event); }

void QtDocumentWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (window_ != nullptr && event->type() == QEvent::WindowStateChange) {
    const bool avant =
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) != 0;
    const bool maintenant = (windowState() & Qt::WindowMinimized) != 0;
    if (avant != maintenant) system_.documentMinimised(*window_, maintenant);
    return;
  }
  // The user brought this window forward; activations the framework asked for are not echoed.
  if (window_ != nullptr && event->type() == QEvent::ActivationChange && isActiveWindow())
    system_.documentActivated(this, *window_);
}

void QtDocumentWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (system_.syncing() || window_ == nullptr) return;
  system_.windowMoved(*window_, content_->mapToGlobal(QPoint(0, 0)));
}

// ---- Key state ----------------------------------------------------------------------------------

bool QtKeyWatcher::eventFilter(QObject* watched, QEvent* event) {
  // A right release anywhere (a dialog posed by the press included) ends the secondary click.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
      dynamic_cast<QtContentWidget*>(watched) == nullptr)
    gSecondaryDown = false;
  // Every key, wherever the focus is (dialogs included), keeps the state of the keys down.
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    const KeyEvent key = toKeyEvent(*static_cast<QKeyEvent*>(event));
    if (key.keyCode != 0) {
      if (event->type() == QEvent::KeyPress) {
        keyboardState().press(key.keyCode);
        // The Escape that closes a menu is the menu's: held on while the windows under the menu
        // are drawn again, it stops none of their drawings.
        if (key.keyCode == kEscapeKeyCode && (qobject_cast<QMenu*>(watched) != nullptr ||
                                              qobject_cast<QMenuBar*>(watched) != nullptr))
          keyboardState().holdOver(kEscapeKeyCode);
      } else if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        keyboardState().release(key.keyCode, key.when);
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

// ---- Long runs ----------------------------------------------------------------------------------

namespace {

// A run's serving of the events: timers wait (the posted commands and the scripts' steps run after
// the run), paints and window geometry pass, input is swallowed and Escape asks the run to stop.
class QtBusyServer : public QObject, public BusyServer {
 public:
  QtBusyServer(QtWindowSystem& system, QObject& deferred) : system_(system), deferred_(deferred) {}
  void putOff(QtContentWidget* widget) {
    for (const QPointer<QtContentWidget>& w : putOff_)
      if (w == widget) return;
    putOff_.emplace_back(widget);
  }
  void busyEnded() override {
    std::vector<QPointer<QtContentWidget>> widgets;
    widgets.swap(putOff_);
    for (const QPointer<QtContentWidget>& w : widgets)
      if (w != nullptr) w->runEnded();
    system_.afterBusy();
  }

  void serveBusy() override {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || gPainting > 0 || QThread::currentThread() != app->thread()) return;
    app->installEventFilter(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
    app->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
          const KeyEvent k = toKeyEvent(*key);
          BusyScope::escapePressed(k.autoRepeat, k.when);
        }
        return true;
      }
      case QEvent::KeyRelease: {
        // A key pressed before the run and let go during it is up again; the run's Escape is
        // let go.
        auto* key = static_cast<QKeyEvent*>(event);
        const KeyEvent k = toKeyEvent(*key);
        if (k.keyCode != 0 && !key->isAutoRepeat()) {
          keyboardState().ownedRelease(k.keyCode, k.when);
          keyboardState().release(k.keyCode, k.when);
        }
        return true;
      }
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TabletPress:
      case QEvent::TabletRelease:
      case QEvent::TabletMove:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::InputMethod:
      case QEvent::Close:
      case QEvent::Timer:
        return true;
      // The program's own deferred work (posted commands, menu choices, menu rebuilds) waits for
      // the end of the run, which posts again what is still pending.
      case QEvent::MetaCall:
        return watched == &deferred_;
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  QtWindowSystem& system_;
  QObject& deferred_;
  std::vector<QPointer<QtContentWidget>> putOff_;
};

std::unique_ptr<QtBusyServer> gBusyServer;

// Qt calls the program inactive whenever none of its windows has the focus, which a window
// manager also does while the user drags a palette by its title bar (the focus left on none): the
// program goes to the background only once another program has the keyboard, and is looked at
// again while Qt says inactive and nobody else has it.
bool gEtatSuivi = false;  // a look again is waiting

void suivreEtat(Application& app, QObject* contexte) {
  if (!followsKeyboardOwner()) return;
  const bool actif = QGuiApplication::applicationState() == Qt::ApplicationActive;
  const bool devant = actif || (app.inForeground() && !keyboardWithAnotherProgram());
  app.setInForeground(devant);
  if (actif || !devant || gEtatSuivi) return;
  gEtatSuivi = true;
  QTimer::singleShot(500, contexte, [&app, contexte] {
    gEtatSuivi = false;
    if (QGuiApplication::applicationState() != Qt::ApplicationActive && app.inForeground())
      suivreEtat(app, contexte);
  });
}

}  // namespace

void putOffSize(QtContentWidget* widget) {
  if (gBusyServer != nullptr) gBusyServer->putOff(widget);
}

// ---- Window system ------------------------------------------------------------------------------

QtWindowSystem::QtWindowSystem(Application& app) : app_(app) {
  app_.setWindowSystem(this);
  QApplication::setQuitOnLastWindowClosed(false);
  setDoubleClickTicks(
      static_cast<uint32_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval() * 60 / 1000));
  keyboardState().modifierSource = [] {
    Modifiers m = toModifiers(QGuiApplication::queryKeyboardModifiers());
    if (gSecondaryDown) m |= kControlKey;
    return m;
  };
  QApplication::instance()->installEventFilter(&keyWatcher_);
  // Another program's window taking the keyboard sends the program to the background; one of its
  // own windows taking it back brings it forward again (unless a scripted session says otherwise:
  // followKeyboardOwner).
  QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &keyWatcher_,
                   [this](Qt::ApplicationState) { suivreEtat(app_, &keyWatcher_); });
  gBusyServer = std::make_unique<QtBusyServer>(*this, keyWatcher_);
  setBusyServer(gBusyServer.get());
  // Long work that delivers no event still sees Escape and the arrows go down.
  if (liveKeyboardAvailable()) {
    keyboardState().liveKeys = readLiveKeys;
    keyboardState().eventClock = displayTimeNow;
  }
  setBeepPlayer([](int n) {
    for (int i = 0; i < n; ++i) QApplication::beep();
  });
  setSystemClipboard(&clipboard_);
  setModalRunner(this);
}

QtWindowSystem::~QtWindowSystem() {
  QApplication::instance()->removeEventFilter(&keyWatcher_);
  setBusyServer(nullptr);
  gBusyServer.reset();
  keyboardState().modifierSource = nullptr;
  keyboardState().liveKeys = nullptr;
  keyboardState().eventClock = nullptr;
  closeDisplayClock();
  for (Window* w : app_.windows()) {
    delete static_cast<QWidget*>(w->nativeHandle);
    w->nativeHandle = nullptr;
  }
  setBeepPlayer(nullptr);
  setSystemClipboard(nullptr);
  if (modalRunner() == this) setModalRunner(nullptr);
  if (app_.windowSystem() == this) app_.setWindowSystem(nullptr);
}

QWidget* QtWindowSystem::widget(const Window& window) const {
  return static_cast<QWidget*>(window.nativeHandle);
}

QAction* QtWindowSystem::action(const Window& window, CommandNumber command) const {
  auto* main = dynamic_cast<QMainWindow*>(widget(window));
  if (main == nullptr) return nullptr;
  for (QAction* a : main->menuBar()->findChildren<QAction*>())
    if (a->property(kCommandProperty).isValid() && a->property(kCommandProperty).toInt() == command)
      return a;
  return nullptr;
}

void QtWindowSystem::windowOpened(Window& window) {
  QWidget* top = nullptr;
  if (window.isFloating()) {
    // A palette: above the document windows, never active, no focus taken from them.
    auto* palette = new QtContentWidget(*this, window, nullptr);
    if (window.takesKeyboard()) {
      // A settings window: above the document windows too, but it takes the keyboard.
      palette->setWindowFlags(Qt::Tool);
    } else {
      // A window without a close box (a picture pop-up's grid) has no title bar either: it
      // shows right where it is placed, touching its item.
      Qt::WindowFlags flags = Qt::Tool | Qt::WindowDoesNotAcceptFocus;
      if (!window.hasCloseBox()) flags |= Qt::FramelessWindowHint;
      palette->setWindowFlags(flags);
      palette->setAttribute(Qt::WA_ShowWithoutActivating);
      palette->setFocusPolicy(Qt::NoFocus);
    }
    // Kept above its document's windows by the window manager; an application's palette (the
    // application settings) above the window it was opened from.
    QWidget* owner = nullptr;
    // Opened for a window of its own (a picture pop-up's grid, for the window of its item): above
    // that window, a settings window that takes the keyboard as well as a dialog.
    if (window.owner() != nullptr)
      if (QWidget* mine = widget(*window.owner()); mine != palette) owner = mine;
    // Opened while a modal dialog runs (a picture pop-up's grid): above that dialog, and not
    // blocked by it, for it belongs to the dialog.
    if (owner == nullptr && !modalLoops_.empty())
      if (QWidget* dialog = widget(modalLoops_.back().first->window()); dialog != palette)
        owner = dialog;
    if (Document* doc = window.document(); owner == nullptr && doc != nullptr)
      for (Window* w : doc->windows())
        if (!w->isFloating() && widget(*w) != nullptr) {
          owner = widget(*w);
          break;
        }
    if (owner == nullptr && window.document() == nullptr && app_.activeWindow() != nullptr)
      owner = widget(*app_.activeWindow());
    if (owner != nullptr && owner != palette) {
      palette->winId();
      owner->winId();
      palette->windowHandle()->setTransientParent(owner->windowHandle());
    }
    top = palette;
  } else {
    auto* main = new QtDocumentWindow(*this, window);
    if (window.menuBar() != 0) {
      buildMenuBar(*main);
      // When other windows' bars were built from an older menu model, every bar is built again,
      // so that they all show the same menus.
      bool others = false;
      for (Window* w : app_.windows())
        if (w != &window && w->menuBar() != 0 && dynamic_cast<QtDocumentWindow*>(widget(*w)))
          others = true;
      const size_t structure = structureOf(app_.menuBar());
      if (!others) {
        builtStructure_ = structure;
      } else if (structure != builtStructure_) {
        rebuildMenuBars();
      }
    }
    top = main;
  }
  top->setWindowTitle(QString::fromStdString(window.title()));
  window.nativeHandle = top;
  place(window);
}

namespace {
// The height of a document window's menu bar; 0 without one.
int MenuBarHeight(const QtDocumentWindow& main) {
  return main.menuWidget() != nullptr ? main.menuWidget()->sizeHint().height() : 0;
}
}  // namespace

void QtWindowSystem::place(Window& window) {
  QWidget* top = widget(window);
  if (top == nullptr) return;
  ++syncing_;
  const Rect f = window.frame();
  const Point least = window.minimumSize(), most = window.maximumSize();
  if (auto* main = dynamic_cast<QtDocumentWindow*>(top)) {
    main->content()->setMinimumSize(least.x, least.y);
    main->content()->setMaximumSize(most.x, most.y);
    // Maximised by the window manager (its title bar's button, a double click, its keys), the
    // window keeps the window manager's geometry, which the frame follows, until it restores it.
    if ((main->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) {
      --syncing_;
      return;
    }
    const int bar = MenuBarHeight(*main);
    if (bar > 0) menuBarHeight_ = bar;
    main->resize(f.width(), f.height() + bar);
    main->content()->resize(f.width(), f.height());
    // The frame is the content's: the window goes where its content's corner is the frame's. A
    // window is moved by its outer corner, the window manager's border and title bar included:
    // Qt knows them once the window is shown; one not yet shown will have the border the windows
    // shown before had, above its menu bar.
    QPoint inside(0, bar);
    if (main->isVisible()) {
      noteFrame(*main);
      inside = main->content()->mapToGlobal(QPoint(0, 0)) - main->pos();
    } else if (frameMargin_) {
      inside += *frameMargin_;
    }
    main->move(f.left - inside.x(), std::max(0, f.top - inside.y()));
  } else {
    // A palette's resize limits bound the user's drags of its border. The frame the program gives
    // it always fits them (a disclosure triangle grows a palette past its largest size): the
    // limits widen to it.
    top->setMinimumSize(std::min(least.x, f.width()), std::min(least.y, f.height()));
    top->setMaximumSize(std::max(most.x, f.width()), std::max(most.y, f.height()));
    top->setGeometry(f.left, f.top, f.width(), f.height());
  }
  --syncing_;
}

void QtWindowSystem::noteFrame(QtDocumentWindow& main) {
  if (!main.isVisible()) return;
  const int bar = MenuBarHeight(main);
  const QPoint inside = main.content()->mapToGlobal(QPoint(0, 0)) - main.pos();
  if (inside.y() < bar || inside == QPoint(0, bar)) return;
  frameMargin_ = inside - QPoint(0, bar);
  const QRect outer = main.frameGeometry(), client = main.geometry();
  frameFoot_ = QPoint(std::max(0, outer.right() - client.right()),
                      std::max(0, outer.bottom() - client.bottom()));
}

Rect QtWindowSystem::frameOutset(const Window& window) const {
  const QPoint margin = frameMargin_.value_or(QPoint(0, 0));
  const QPoint foot = frameFoot_.value_or(QPoint(0, 0));
  int bar = 0;
  if (window.menuBar() != 0) {
    auto* main = dynamic_cast<QtDocumentWindow*>(widget(window));
    bar = main != nullptr && main->menuWidget() != nullptr ? MenuBarHeight(*main)
                                                           : menuBarHeight_.value_or(0);
  }
  return Rect{margin.x(), margin.y() + bar, foot.x(), foot.y()};
}

void QtWindowSystem::windowMoved(Window& window, QPoint corner) {
  // The window manager's frame, as this window on the screen shows it.
  if (auto* main = dynamic_cast<QtDocumentWindow*>(widget(window))) noteFrame(*main);
  const Rect f = window.frame();
  if (corner.x() == f.left && corner.y() == f.top) return;
  // The user's drag stays within the window's move bounds; the place the window manager gave is
  // not given back to the widget unless the bounds changed it.
  ++syncing_;
  window.dragTo(Point{corner.x(), corner.y()});
  --syncing_;
  const Rect kept = window.frame();
  if (kept.left != corner.x() || kept.top != corner.y()) windowChanged(window);
}

void QtWindowSystem::documentActivated(QWidget* top, const Window& window) {
  // The activation the framework asked for is its echo.
  if (requestedActive_ == top) {
    requestedActive_ = nullptr;
    return;
  }
  if (syncing() || window.isActive()) return;
  // Raised by the user (its title bar, the window manager's keys), or passed the focus by the
  // window manager as it shows, hides and stacks the windows: the window it leaves active says.
  settleActivation();
}

void QtWindowSystem::documentMinimised(Window& window, bool minimised) {
  app_.windowCollapsed(&window, minimised);
  if (!minimised) return;
  // The window manager minimises the palettes kept above the window with it; those that stay
  // shown with another window of their document show again once it has minimised them.
  QTimer::singleShot(kActivationSettle, &keyWatcher_, [this] {
    Window* active = app_.activeWindow();
    if (active == nullptr || active->document() == nullptr || active->isCollapsed()) return;
    keepPalettesWith(*active);
    for (Window* w : active->document()->windows())
      if (QWidget* palette = widget(*w); palette != nullptr && w->isFloating() && w->isShown() &&
                                         (palette->windowState() & Qt::WindowMinimized) != 0)
        palette->setWindowState(palette->windowState() & ~Qt::WindowMinimized);
  });
}

void QtWindowSystem::settleActivation() {
  if (settling_) return;
  settling_ = true;
  QTimer::singleShot(kActivationSettle, &keyWatcher_, [this] {
    settling_ = false;
    // The framework's own activation of another window still on its way: its answer first (a
    // request never answered counts no more after kActivationEcho).
    if (syncing() || (requestedActive_ != nullptr && requested_.elapsed() < kActivationEcho)) {
      settleActivation();
      return;
    }
    requestedActive_ = nullptr;
    // The document window still active is the front window.
    auto* main = dynamic_cast<QtDocumentWindow*>(QApplication::activeWindow());
    Window* shown = main != nullptr ? main->window() : nullptr;
    if (shown != nullptr && !shown->isActive() && !shown->isCollapsed()) shown->select();
  });
}

void QtWindowSystem::closeRequested(Window* window, QCloseEvent* event) {
  // A widget whose window is gone may go.
  if (window == nullptr) return;
  event->ignore();
  if (ModalWindow* dialog = modalDialogOf(window)) {
    dialog->dismiss(dialog->cancelItem());
  } else if (window->hasCloseBox()) {
    window->goAwayByUser();
  }
}

void QtWindowSystem::keyboardCameTo(Window& window) {
  auto* inView = dynamic_cast<View*>(app_.target());
  Window* holder = inView != nullptr ? inView->window() : nullptr;
  if (holder == &window) return;
  if (window.isFloating()) {
    if (!window.takesKeyboard()) return;
    (window.targetView() != nullptr ? window.targetView() : &window)->becomeTarget();
  } else if (holder != nullptr && holder->isFloating() && holder->takesKeyboard() &&
             &window == app_.activeWindow()) {
    (window.targetView() != nullptr ? window.targetView() : &window)->becomeTarget();
  }
}

void QtWindowSystem::windowClosed(Window& window) {
  QWidget* top = widget(window);
  window.nativeHandle = nullptr;
  if (requestedActive_ == top) requestedActive_ = nullptr;
  if (orderedActive_ == &window) orderedActive_ = nullptr;
  if (top == nullptr) return;
  if (hover_ != nullptr && (hover_ == top || top->isAncestorOf(hover_))) hover_ = nullptr;
  // Qt may still deliver events to the widgets before they go: they no longer reach the window.
  if (auto* main = dynamic_cast<QtDocumentWindow*>(top)) {
    main->detach();
  } else if (auto* content = dynamic_cast<QtContentWidget*>(top)) {
    content->detach();
  }
  top->hide();
  top->deleteLater();
}

void QtWindowSystem::windowShown(Window& window, bool shown) {
  QWidget* top = widget(window);
  if (top == nullptr) return;
  ++syncing_;
  // A palette that the window manager minimised along with the window it belongs to would show
  // minimised still: it shows as it is told.
  if (shown && window.isFloating() && (top->windowState() & Qt::WindowMinimized) != 0)
    top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
  top->setVisible(shown);
  --syncing_;
}

void QtWindowSystem::windowChanged(Window& window) {
  if (QWidget* top = widget(window)) top->setWindowTitle(QString::fromStdString(window.title()));
  // A change that came from the widget (the window manager's) is not given back to it.
  if (!syncing()) place(window);
}

void QtWindowSystem::windowOrderChanged() {
  ++syncing_;
  const auto& order = app_.windows();
  // A minimised window stays where the window manager keeps it.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (QWidget* top = widget(**it); top != nullptr && top->isVisible() && !(*it)->isCollapsed())
      top->raise();
  Window* active = app_.activeWindow();
  // The same window active and a settings window holding the keys: they stay there. A window
  // brought forward meanwhile (the grid of one of its items) does not hand them to the document
  // window behind, which would take them from the settings window for the document's own keys.
  const bool keysKept = active != nullptr && active == orderedActive_ && keysInSettingsWindow();
  orderedActive_ = active;
  if (QWidget* top = active != nullptr ? widget(*active) : nullptr) {
    keepPalettesWith(*active);
    if (!keysKept) {
      // A window active already is not activated again: no echo comes.
      if (!top->isActiveWindow()) {
        requestedActive_ = top;
        requested_.start();
      }
      top->activateWindow();
      if (auto* main = dynamic_cast<QtDocumentWindow*>(top)) main->content()->setFocus();
    }
  }
  --syncing_;
}

bool QtWindowSystem::keysInSettingsWindow() const {
  auto* inView = dynamic_cast<View*>(app_.target());
  Window* holder = inView != nullptr ? inView->window() : nullptr;
  if (holder == nullptr || !holder->isFloating() || !holder->takesKeyboard()) return false;
  QWidget* top = widget(*holder);
  return top != nullptr && top->isActiveWindow();
}

void QtWindowSystem::expandWindow(Window& window) {
  QWidget* top = widget(window);
  if (top == nullptr || !top->isMinimized()) return;
  top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
  top->show();
  // The window is expanded for the framework at once: the window manager's echo may come late or,
  // the state being that asked, not at all.
  app_.windowCollapsed(&window, false);
}

void QtWindowSystem::keyboardTo(Window& window) {
  QWidget* top = widget(window);
  if (top == nullptr || !window.isFloating() || !window.takesKeyboard()) return;
  // Asked of a window not mapped yet, the activation waits for the window to show.
  top->raise();
  top->activateWindow();
  top->setFocus();
}

void QtWindowSystem::keepPalettesWith(Window& active) {
  auto* main = dynamic_cast<QtDocumentWindow*>(widget(active));
  Document* doc = active.document();
  if (main == nullptr || doc == nullptr) return;
  // A dialog of the document is kept above the window it was opened from: the palettes stay
  // above the document's window, not above the dialog (a settings window would cover it).
  if (main->windowModality() != Qt::NonModal) return;
  main->winId();
  // The palettes kept above another of the document's windows (not a dialog's, nor an item's) are
  // kept above this one from now.
  for (Window* w : doc->windows()) {
    if (!w->isFloating() || w->owner() != nullptr) continue;
    QWidget* palette = widget(*w);
    QWindow* handle = palette != nullptr ? palette->windowHandle() : nullptr;
    if (handle == nullptr || handle->transientParent() == main->windowHandle()) continue;
    const QWindow* above = handle->transientParent();
    bool ofDocument = false;
    for (Window* other : doc->windows())
      if (QWidget* o = widget(*other); o != nullptr && dynamic_cast<QtDocumentWindow*>(o) &&
                                       o->windowHandle() == above)
        ofDocument = true;
    if (!ofDocument) continue;
    handle->setTransientParent(main->windowHandle());
    // Qt gives the window manager a new owner only as the window shows: one on the screen is told
    // at once.
    if (!palette->isVisible()) continue;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) continue;
    const auto owner = static_cast<xcb_window_t>(main->winId());
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(palette->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &owner);
    xcb_flush(x11->connection());
  }
}

void QtWindowSystem::invalidated(Window& window, const Rect& area) {
  QWidget* top = widget(window);
  if (auto* main = dynamic_cast<QtDocumentWindow*>(top)) top = main->content();
  if (top != nullptr) top->update(area.left, area.top, area.width(), area.height());
}

void QtWindowSystem::updateNow(Window& window) {
  QWidget* top = widget(window);
  if (auto* main = dynamic_cast<QtDocumentWindow*>(top)) top = main->content();
  const Rect area = window.invalidArea();
  if (top == nullptr || !top->isVisible()) return;
  // Within a paint (a view that shows another at once while it is drawn) nothing is painted
  // again: the area is painted right after the paint under way.
  if (gPainting > 0) {
    top->update(area.left, area.top, area.width(), area.height());
    return;
  }
  top->repaint(area.left, area.top, area.width(), area.height());
}

void QtWindowSystem::buildMenuBar(QtDocumentWindow& window) {
  QMenuBar* bar = window.menuBar();
  for (QMenu* old : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    old->deleteLater();
  bar->clear();
  for (const MenuModel& model : app_.menuBar().menus()) {
    if (!model.fromBar) continue;
    fillMenu(bar->addMenu(menuText(model.title)), model, 0);
  }
}

void QtWindowSystem::fillMenu(QMenu* menu, const MenuModel& model, int depth) {
  int16_t number = 0;
  for (const MenuModelItem& entry : model.items) {
    ++number;
    const MenuItem& item = entry.item;
    if (item.separator) {
      menu->addSeparator();
      continue;
    }
    if (item.submenu != 0) {
      const MenuModel* sub =
          depth < kMaxMenuDepth ? app_.menuBar().findMenu(item.submenu) : nullptr;
      QMenu* child = menu->addMenu(menuText(item.text));
      child->setEnabled(item.enabled);
      if (sub != nullptr) fillMenu(child, *sub, depth + 1);
      continue;
    }
    QAction* a = menu->addAction(menuText(item.text));
    // The key equivalent is shown in the menu; the key itself reaches the application's command
    // key handling through the window, as every other key does.
    a->setShortcut(keyEquivalent(item));
    a->setShortcutContext(Qt::WidgetShortcut);
    a->setEnabled(item.enabled);
    a->setCheckable(entry.checked);
    a->setChecked(entry.checked);
    if (item.command != 0) {
      a->setProperty(kCommandProperty, item.command);
      // A chosen item is the application's menu choice, made after the menu has closed.
      const int16_t menuId = model.id;
      QObject::connect(a, &QAction::triggered, a, [this, menuId, number] {
        QTimer::singleShot(0, &keyWatcher_, [this, menuId, number] { app_.menuEvent(menuId, number); });
      });
    }
  }
  // The enabled states are those of the set-up made as the menu opens.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { app_.setupMenus(); });
}

void QtWindowSystem::menusChanged() {
  // Enabled states change in place at once; items added or removed rebuild the bars after the
  // current event, so that no action is deleted while it is being triggered.
  if (structureOf(app_.menuBar()) != builtStructure_) {
    rebuildMenuBars();
    return;
  }
  refreshMenus();
}

void QtWindowSystem::rebuildMenuBars() {
  if (menusPending_) return;
  menusPending_ = true;
  // Dropped if the window system goes first (the watcher goes with it).
  QTimer::singleShot(0, &keyWatcher_, [this] {
    menusPending_ = false;
    builtStructure_ = structureOf(app_.menuBar());
    for (Window* w : app_.windows())
      if (auto* main = dynamic_cast<QtDocumentWindow*>(widget(*w)); main && w->menuBar() != 0)
        buildMenuBar(*main);
  });
}

void QtWindowSystem::refreshMenus() {
  std::unordered_map<CommandNumber, const MenuModelItem*> byCommand;
  for (const MenuModel& m : app_.menuBar().menus())
    for (const MenuModelItem& i : m.items)
      if (i.item.command != 0) byCommand.emplace(i.item.command, &i);
  for (Window* w : app_.windows()) {
    auto* main = dynamic_cast<QtDocumentWindow*>(widget(*w));
    if (main == nullptr || w->menuBar() == 0) continue;
    for (QAction* a : main->menuBar()->findChildren<QAction*>()) {
      const QVariant c = a->property(kCommandProperty);
      if (!c.isValid()) continue;
      auto found = byCommand.find(c.toInt());
      if (found == byCommand.end()) continue;
      const MenuModelItem* item = found->second;
      a->setEnabled(item->item.enabled);
      if (item->added) a->setText(menuText(item->item.text));
      if (item->checked) a->setCheckable(true);
      a->setChecked(item->checked);
    }
  }
}

Rect QtWindowSystem::screenBounds() const {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return Rect{0, 0, 1280, 1024};
  const QRect r = screen->availableGeometry();
  return Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

int32_t QtWindowSystem::caretOffset(const EditText& field, int32_t position) const {
  // Measured as the field's text is drawn: in the window's picture, an image. A field of several
  // lines measures from the start of the position's line.
  static const QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
  const QFontMetricsF metrics(fieldFont(field, QFont()), &probe);
  const int32_t debut = field.lineStart(position);
  if (debut == 0) return fieldCaretOffset(metrics, toQString(field.text()), position);
  const std::string& t = field.text();
  const std::string ligne = t.substr(static_cast<size_t>(debut));
  return fieldCaretOffset(metrics, toQString(ligne), position - debut);
}

int32_t QtWindowSystem::fieldLineHeight(const EditText& field) const {
  static const QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
  return lineHeightOf(QFontMetricsF(fieldFont(field, QFont()), &probe));
}

Rect QtWindowSystem::screenBoundsAt(Point point) const {
  QScreen* screen = QGuiApplication::screenAt(QPoint(point.x, point.y));
  if (screen == nullptr) return screenBounds();
  const QRect r = screen->availableGeometry();
  return Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

std::vector<std::string> QtWindowSystem::fontNames() const {
  std::vector<std::string> names;
  for (const QString& family : QFontDatabase::families()) names.push_back(family.toStdString());
  return names;
}

void QtWindowSystem::setCursor(int16_t cursor) {
  // The cursor of the window under the pointer.
  if (hover_ == nullptr) return;
  if (cursor == kArrowCursor) {
    hover_->unsetCursor();
    return;
  }
  const Cursor* shape = app_.bundle().findCursor(cursor);
  if (shape == nullptr) {
    hover_->setCursor(Qt::CrossCursor);
    return;
  }
  // A 16×16 cursor of the bundle: bit 15 of each row is its leftmost pixel.
  QImage bits(16, 16, QImage::Format_Mono), mask(16, 16, QImage::Format_Mono);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bits.setPixel(x, y, (shape->data[y] >> (15 - x)) & 1 ? 1 : 0);
      mask.setPixel(x, y, (shape->mask[y] >> (15 - x)) & 1 ? 1 : 0);
    }
  // On the window, not as the application's override: the arrow above takes it back.
  hover_->setCursor(
      QCursor(QBitmap::fromImage(bits), QBitmap::fromImage(mask), shape->hotH, shape->hotV));
}

void QtWindowSystem::afterBusy() {
  if (commandsPending_) {
    commandsPending_ = false;
    commandsPosted();
  }
  if (menusPending_) {
    menusPending_ = false;
    rebuildMenuBars();
  }
}

void QtWindowSystem::commandsPosted() {
  if (commandsPending_) return;
  commandsPending_ = true;
  QTimer::singleShot(0, &keyWatcher_, [this] {
    commandsPending_ = false;
    app_.processCommands();
  });
}

int QtWindowSystem::runLoop(Application& app) {
  QTimer::singleShot(0, [&app] { app.startLoop(); });
  // Idle time: a timer the loop runs when nothing else is waiting.
  QTimer idle;
  QObject::connect(&idle, &QTimer::timeout, [&app] { app.idle(); });
  idle.start(50);
  return QApplication::exec();
}

void QtWindowSystem::prepareModal(ModalWindow& dialog) {
  QWidget* top = widget(dialog.window());
  if (top == nullptr) return;
  top->setWindowModality(Qt::ApplicationModal);
  // Its content where its frame says (where it was left last time, say), not lower by the window
  // manager's title bar: placed again, with the border the windows shown before had.
  if (auto* main = dynamic_cast<QtDocumentWindow*>(top); main != nullptr && !main->isVisible())
    place(dialog.window());
  // Kept above the window it was opened from: the one that has the keyboard (a settings window
  // whose list was double-clicked, a dialog that opens another), else the dialog running, else the
  // active document window. Above the document window alone, the window manager would restack the
  // document's other windows (a settings window) over it when it raises their owner.
  Window* owner = nullptr;
  if (QWidget* clavier = QApplication::activeWindow(); clavier != nullptr && clavier != top)
    for (Window* w : app_.windows())
      if (widget(*w) == clavier) owner = w;
  if (owner == nullptr && !modalLoops_.empty()) owner = &modalLoops_.back().first->window();
  if (owner == nullptr) owner = app_.activeWindow();
  if (QWidget* over = owner != nullptr ? widget(*owner) : nullptr; over != nullptr && over != top) {
    top->winId();
    over->winId();
    top->windowHandle()->setTransientParent(over->windowHandle());
  }
}

void QtWindowSystem::runModal(ModalWindow& dialog) {
  if (dialog.dismissed()) return;
  QEventLoop loop;
  modalLoops_.emplace_back(&dialog, &loop);
  if (modalStarted_) modalStarted_();
  loop.exec();
  modalLoops_.pop_back();
}

void QtWindowSystem::endModal(ModalWindow& dialog) {
  for (auto& [posed, loop] : modalLoops_)
    if (posed == &dialog) loop->quit();
}

void QtWindowSystem::quitLoop(int status) { QApplication::exit(status); }

void QtWindowSystem::showMessage(const std::string& text) {
  // The error stream is read by people, in UTF-8 like every text the program writes for them.
  std::fprintf(stderr, "kiv: %s\n", shownTextToUtf8(text).c_str());
  if (!messageBoxes_) return;
  QWidget* parent = app_.activeWindow() != nullptr ? widget(*app_.activeWindow()) : nullptr;
  QMessageBox::warning(parent, QStringLiteral("KiV"), toQString(text));
}

}  // namespace platform
