// The framework on Qt Widgets: each document window is a top-level QMainWindow with its own menu
// bar built from the application's menus, each palette a Qt::Tool window that never takes
// activation; one content widget per window draws the views and sends presses, moves, wheel turns
// and keys to the application. Qt's keys reach the framework through one table: Ctrl is the
// Command key, Alt is Option, Meta is Control; Escape, arrows and function keys become the
// system's codes.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QKeySequence>
#include <QMainWindow>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <optional>
#include <vector>

#include "platform/framework/Application.h"
#include "platform/framework/ModalWindow.h"
#include "platform/qt/QtClipboard.h"

class QEventLoop;
class QKeyEvent;
class QMenu;
class QPainter;

namespace platform {

// The framework's key event for a Qt key event.
KeyEvent toKeyEvent(const QKeyEvent& event);
// The framework's modifiers for Qt's.
Modifiers toModifiers(Qt::KeyboardModifiers modifiers);

class QtWindowSystem;

// The content of a framework window.
class QtContentWidget : public QWidget {
 public:
  QtContentWidget(QtWindowSystem& system, Window& window, QWidget* parent);
  // The framework's window is gone: the widget, about to be deleted, takes no more events to it.
  void detach() { window_ = nullptr; }
  // The framework's window takes the widget's size (put off while a run goes).
  void syncSize();
  // A run ended: the size it put off is taken and the views it held are drawn again.
  void runEnded();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  // A palette's zoom control (the window manager's maximise button): the framework's zoom.
  void changeEvent(QEvent* event) override;
  // A palette's close control (the widget is then a window of its own).
  void closeEvent(QCloseEvent* event) override;
  // A drag of the program's own, from one of its views, over this window.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // A help tag: the help text of the view under the pointer.
  bool event(QEvent* event) override;
  // Tab and Shift-Tab go to the window's fields as keys (the framework moves between them), not to
  // Qt's focus chain.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  // The parts of held views a paint left as they were while a run went.
  QRegion heldSkipped_;
  // The views' drawing of the event's area into the picture.
  void drawInto(QPaintEvent* event);
  // The content widget a pointer event at `global` is for, and the position in it.
  QtContentWidget* underPointer(const QPointF& global, QPointF* local);

  QtWindowSystem& system_;
  Window* window_;
  QImage picture_;  // what the views drew, the widget's size
};

// A document window's top-level widget (dialogs posed from templates too): its close box asks the
// framework.
class QtDocumentWindow : public QMainWindow {
 public:
  QtDocumentWindow(QtWindowSystem& system, Window& window);
  QtContentWidget* content() const { return content_; }
  // The framework's window; null once it is closed.
  Window* window() const { return window_; }
  void detach() {
    window_ = nullptr;
    content_->detach();
  }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  QtWindowSystem& system_;
  Window* window_;
  QtContentWidget* content_;
};

// Keeps the framework's key state from every key event of the program.
class QtKeyWatcher : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

class QtWindowSystem : public WindowSystem, public ModalRunner {
 public:
  explicit QtWindowSystem(Application& app);
  ~QtWindowSystem() override;
  // A long run ended: the program's deferred work it held back is posted again.
  void afterBusy();

  Application& app() { return app_; }
  // Message boxes for failures; off in scripted sessions (the message still goes to stderr).
  void setMessageBoxes(bool on) { messageBoxes_ = on; }
  // The top-level widget of a framework window; null when it has none.
  QWidget* widget(const Window& window) const;
  // The menu action of `command` in `window`'s menu bar; null when none.
  QAction* action(const Window& window, CommandNumber command) const;
  // True while the window system is changing a widget itself (no echo to the framework).
  bool syncing() const { return syncing_ != 0; }
  int& syncingCount() { return syncing_; }
  // The window under the pointer, whose cursor setCursor sets.
  void setHoverWidget(QWidget* widget) { hover_ = widget; }
  // The window manager moved `window`'s widget: its content's corner is at `corner` now.
  void windowMoved(Window& window, QPoint corner);
  // The window manager activated the document window `top` showing `window`: the echo of the
  // framework's own request, the window manager passing the focus on, or the user raising the
  // window (its title bar, the window manager's keys). Once the activations settle (the
  // framework's own request answered or given up), the document window still active is the front
  // window.
  void documentActivated(QWidget* top, const Window& window);
  // The window manager minimised `window`'s document window, or restored it: the framework's
  // window is collapsed or expanded.
  void documentMinimised(Window& window, bool minimised);
  // The close control of `window`'s top-level widget, whatever its kind (document window, dialog,
  // palette, settings window): Qt closes nothing itself; the framework closes the window as its
  // own close does (a posed dialog is cancelled), so that it leaves the window list, its target and
  // the screen together. A window without a close box stays.
  void closeRequested(Window* window, QCloseEvent* event);
  // The keyboard came to `window` (Qt's focus, or a press in it): keys typed in a settings window
  // act on that window, so it becomes the target unless the target is in it already; back in a
  // document window, the target leaves the settings window for the document window's own.
  void keyboardCameTo(Window& window);

  void windowOpened(Window& window) override;
  void windowClosed(Window& window) override;
  void windowShown(Window& window, bool shown) override;
  void windowChanged(Window& window) override;
  void windowOrderChanged() override;
  void expandWindow(Window& window) override;
  void keyboardTo(Window& window) override;
  void invalidated(Window& window, const Rect& area) override;
  void updateNow(Window& window) override;
  void menusChanged() override;
  Rect screenBounds() const override;
  Rect screenBoundsAt(Point point) const override;
  Rect frameOutset(const Window& window) const override;
  std::vector<std::string> fontNames() const override;
  int32_t caretOffset(const EditText& field, int32_t position) const override;
  int32_t fieldLineHeight(const EditText& field) const override;
  void setCursor(int16_t cursor) override;
  void commandsPosted() override;
  int runLoop(Application& app) override;
  void quitLoop(int status) override;
  void showMessage(const std::string& text) override;

  // A modal window: application-modal, over the active window, run in a nested event loop.
  void prepareModal(ModalWindow& dialog) override;
  void runModal(ModalWindow& dialog) override;
  void endModal(ModalWindow& dialog) override;
  // Called as each modal loop starts (a scripted session goes on with its steps inside it).
  void setModalStarted(std::function<void()> started) { modalStarted_ = std::move(started); }

 private:
  void buildMenuBar(QtDocumentWindow& window);
  // Builds every document window's bar again after the current event.
  void rebuildMenuBars();
  void fillMenu(QMenu* menu, const MenuModel& model, int depth);
  void refreshMenus();
  void place(Window& window);
  // Notes the window manager's border around a document window on the screen.
  void noteFrame(QtDocumentWindow& main);

  Application& app_;
  bool messageBoxes_ = true;
  int syncing_ = 0;
  bool menusPending_ = false;
  bool commandsPending_ = false;
  size_t builtStructure_ = 0;
  // The window the framework last asked the window manager to activate, until its activation
  // comes back, and since when (a request never answered counts no more after kActivationEcho).
  QWidget* requestedActive_ = nullptr;
  QElapsedTimer requested_;
  static constexpr qint64 kActivationEcho = 1000;  // milliseconds
  // How long a window the user raised must stay active before it is the front window: the window
  // manager's own passing of the focus (palettes hidden and shown) is over by then.
  static constexpr int kActivationSettle = 100;  // milliseconds
  // The check of the window left active, once the activations settle; one at a time.
  void settleActivation();
  // The window manager minimises a window with the windows kept above it: the document's palettes
  // are kept above its active window, so that minimising another of its windows leaves them.
  void keepPalettesWith(Window& active);
  bool settling_ = false;
  // The active window the window order was last given for (compared, never followed), and whether
  // a settings window holds the keys now: its own window on the screen active, the target in it.
  const Window* orderedActive_ = nullptr;
  bool keysInSettingsWindow() const;
  QtKeyWatcher keyWatcher_;
  QtClipboard clipboard_;
  QWidget* hover_ = nullptr;
  // The nested loops of the modal windows posed, innermost last.
  std::vector<std::pair<ModalWindow*, QEventLoop*>> modalLoops_;
  // The window manager's border and title bar above and left of a document window's client area,
  // once a window on the screen has shown them (none before).
  std::optional<QPoint> frameMargin_;
  // The same border right of and below the client area, and the height of a document window's
  // menu bar, once a window has shown them.
  std::optional<QPoint> frameFoot_;
  std::optional<int> menuBarHeight_;
  std::function<void()> modalStarted_;
};

}  // namespace platform
