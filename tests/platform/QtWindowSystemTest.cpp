// The framework on Qt Widgets under a display (a virtual one in the test runs): Qt's keys through
// the key table, a document window shown with its menu bar (a screenshot of it written and checked
// for content), palettes that never take activation, menu items sending their commands along the
// chain, the loop ending on Quit or with the last window, views that read back what they drew, and
// the system clipboard.
#include <QtGui/qguiapplication_platform.h>
#include <dlfcn.h>
#include <xcb/xcb.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/FourCharCode.h"
#include "platform/Resources.h"
#include "platform/framework/Application.h"
#include "platform/framework/Busy.h"
#include "platform/framework/Clipboard.h"
#include "platform/framework/ModalWindow.h"
#include "platform/framework/Services.h"
#include "platform/gfx/Surface.h"
#include "platform/qt/QtKeyboard.h"
#include "platform/qt/QtWindowSystem.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Menu bar 128: File with a submenu whose item is disabled; 129 names a missing menu. Window 600:
// a document window with a drawing view and a message line; 601 a palette.
const char* const kBundle = R"({
  "MBAR": {"128": [1, 3], "129": [1, 77]},
  "MENU": {
    "1": {"title": "File", "items": [
      {"text": "New", "command": 10, "key": "N"},
      {"text": "Recent", "submenu": 2},
      {"separator": true},
      {"text": "Close", "command": 31, "key": "W"},
      {"text": "Quit", "command": 36, "key": "Q"}]},
    "2": {"title": "Recent", "items": [{"text": "Plans & sections", "command": 5000}]},
    "3": {"title": "Tools", "items": [{"text": "Wall", "command": 7000, "key": "1", "modifiers": ["option"]}]}},
  "View": {
    "600": {"class": "wind", "frame": [40, 60, 440, 360], "subviews": [
      {"id": "VKIV", "class": "view", "frame": [0, 0, 400, 280]},
      {"id": "mess", "class": "stat", "frame": [4, 280, 396, 300], "settings": {"text": "Ready to draw walls"}}]},
    "601": {"class": "flwn", "frame": [500, 60, 620, 160], "subviews": [
      {"id": "butn", "class": "butn", "frame": [4, 4, 116, 24], "settings": {"text": "Apply"}},
      {"id": "chk1", "class": "chkb", "frame": [4, 28, 116, 48], "settings": {"text": "Both faces", "value": 1}},
      {"id": "rad1", "class": "rbtn", "frame": [4, 52, 116, 72], "settings": {"text": "Left", "value": 1}},
      {"id": "larg", "class": "edit", "frame": [4, 76, 116, 96], "settings": {"text": "250"}}]}}
})";

std::vector<CommandNumber> gReceived;

class WallDocument : public Document {
 public:
  void doMakeViews(bool) override {
    Window* w = makeWindow(600);
    if (w != nullptr) w->setTargetView(w->findSubView(fourCharCode("VKIV")));
  }
  bool doMenuCommand(CommandNumber c) override {
    if (c == 7000) return gReceived.push_back(c), true;
    return Document::doMenuCommand(c);
  }
  void doSetupMenus(MenuSetup& menus) override {
    Document::doSetupMenus(menus);
    menus.enable(7000);
  }
};

class WallApplication : public Application {
 public:
  WallApplication() : Application(fourCharCode("KF01"), fourCharCode("KIV1")) {}
  std::unique_ptr<Document> doMakeDocument(CommandNumber c, const fs::path*) override {
    gReceived.push_back(c);
    return std::make_unique<WallDocument>();
  }
  // When set, each set-up lists the documents at the end of the Tools menu, as a window menu does.
  void doSetupMenus(MenuSetup& menus) override {
    Application::doSetupMenus(menus);
    if (!listDocuments) return;
    std::vector<std::string> names;
    for (const auto& doc : documents()) names.push_back(doc->title());
    menuBar().fillWithNames(3, names, 8000);
    for (size_t i = 0; i < names.size(); ++i) menus.enable(8000 + static_cast<CommandNumber>(i));
  }
  bool listDocuments = false;
};

bool haveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && display[0] != '\0';
}

void ensureApplication() {
  static QApplication* application = [] {
    qputenv("QT_QPA_PLATFORM", "xcb");
    static int argc = 1;
    static char name[] = "test_platform_display";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)application;
}

// Lets the loop run until `done` holds, for at most `limit` milliseconds.
template <class F>
bool waitFor(F done, int limit = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < limit) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

class QtWindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveDisplay()) GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
    ensureApplication();
    std::ofstream(folder_ / "bundle.json") << kBundle;
    std::string error;
    ASSERT_TRUE(bundle_.load(folder_.string(), &error)) << error;
    app_.setBundle(&bundle_);
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    gReceived.clear();
    system_ = std::make_unique<QtWindowSystem>(app_);
  }

  // A new document window (File > New), once the window system has given it the keyboard; null
  // when it did not come or did not take the keyboard.
  Window* newActiveWindow() {
    if (!app_.menuCommand(kCommandNew)) return nullptr;
    Window* w = app_.activeWindow();
    if (w == nullptr || !waitFor([&] { return system_->widget(*w)->isActiveWindow(); }))
      return nullptr;
    return w;
  }

  // A view of kind V added to the window at frame, as the window holds it.
  template <class V>
  static V* addView(Window& window, const Rect& frame) {
    auto vue = std::make_unique<V>();
    vue->setFrame(frame);
    return static_cast<V*>(window.addSubView(std::move(vue)));
  }
  // The window's widget, when it is a document window.
  QtDocumentWindow* documentWidget(Window& window) {
    return dynamic_cast<QtDocumentWindow*>(system_->widget(window));
  }

  kivtest::TempHome temp_{"qtwindows"};
  fs::path folder_ = temp_.root();
  ResourceBundle bundle_;
  WallApplication app_;
  std::unique_ptr<QtWindowSystem> system_;
};

}  // namespace

TEST(QtKeyTableTest, QtKeysBecomeTheSystemsCodes) {
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    uint8_t charCode;
    uint8_t keyCode;
    Modifiers expected;
  } cases[] = {
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", kEscapeChar, kEscapeKeyCode, kNoModifier},
      {Qt::Key_Left, Qt::AltModifier, "", kLeftArrowChar, kLeftArrowKeyCode, kOptionKey},
      {Qt::Key_Down, Qt::ShiftModifier, "", kDownArrowChar, kDownArrowKeyCode, kShiftKey},
      {Qt::Key_Backtab, Qt::ShiftModifier, "", kTabChar, kTabKeyCode, kShiftKey},
      {Qt::Key_F1, Qt::NoModifier, "", kFunctionKeyChar, 0x7A, kNoModifier},
      {Qt::Key_F12, Qt::NoModifier, "", kFunctionKeyChar, 0x6F, kNoModifier},
      {Qt::Key_S, Qt::ControlModifier, "\x13", 's', 0, kCommandKey},
      {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "\x13", 'S', 0, kCommandKey | kShiftKey},
      {Qt::Key_D, Qt::MetaModifier, "d", 'd', 0, kControlKey},
      {Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"), 0x8E, 0, kNoModifier},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
    const KeyEvent k = toKeyEvent(event);
    EXPECT_EQ(k.charCode, c.charCode);
    EXPECT_EQ(k.keyCode, c.keyCode);
    EXPECT_EQ(k.modifiers, c.expected);
  }
}

TEST_F(QtWindowSystemTest, DocumentWindowShowsWithItsMenuBar) {
  ASSERT_TRUE(app_.menuCommand(kCommandNew));
  Window* window = app_.activeWindow();
  ASSERT_NE(window, nullptr);
  auto* top = dynamic_cast<QMainWindow*>(system_->widget(*window));
  ASSERT_NE(top, nullptr);

  // The menu bar of the window: titles, escaped '&', key equivalents, enabled by set-up.
  QMenuBar* bar = top->menuBar();
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("File"));
  QAction* recent = system_->action(*window, 5000);
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->text(), QStringLiteral("Plans && sections"));
  QAction* wall = system_->action(*window, 7000);
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_1));
  ASSERT_TRUE(waitFor([&] { return wall->isEnabled() && !recent->isEnabled(); }));

  // Its key equivalent, typed in the window, goes through the application's command keys.
  auto* content = dynamic_cast<QtDocumentWindow*>(top)->content();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_1, Qt::ControlModifier | Qt::AltModifier, "1");
  QApplication::sendEvent(content, &press);
  EXPECT_EQ(gReceived, (std::vector<CommandNumber>{kCommandNew, 7000}));

  // The right button clicks with Control held, as a Control-click; the left one with nothing.
  for (const auto& [button, modifiers] :
       {std::pair{Qt::RightButton, kControlKey}, std::pair{Qt::LeftButton, kNoModifier}}) {
    keyboardState().clear();
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(100, 100), button, button,
                     Qt::NoModifier);
    QApplication::sendEvent(content, &down);
    EXPECT_EQ(keyboardState().modifiers(), modifiers) << int(button);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(100, 100), QPointF(100, 100), button,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(content, &up);
  }
  // A right press whose release went to a window it posed, or to no one: Control is not held for
  // the next move or press, which would take a plain click for a Control-click.
  for (const bool releaseElsewhere : {true, false}) {
    keyboardState().clear();
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(100, 100),
                     Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(content, &down);
    ASSERT_EQ(keyboardState().modifiers(), kControlKey);
    if (releaseElsewhere) {
      QWidget other;
      QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                     Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(&other, &up);
      EXPECT_EQ(keyboardState().modifiers(), kNoModifier);
    } else {
      QMouseEvent move(QEvent::MouseMove, QPointF(120, 100), QPointF(120, 100), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(content, &move);
      EXPECT_EQ(keyboardState().modifiers(), kNoModifier);
    }
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(100, 100),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(content, &left);
    EXPECT_EQ(keyboardState().modifiers(), kNoModifier);
    QMouseEvent leftUp(QEvent::MouseButtonRelease, QPointF(100, 100), QPointF(100, 100),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(content, &leftUp);
  }
  keyboardState().clear();

  // A palette floats without taking activation.
  Window* palette = app_.makeWindow(601, app_.documents().front().get());
  ASSERT_NE(palette, nullptr);
  palette->select();
  QWidget* paletteWidget = system_->widget(*palette);
  EXPECT_TRUE(paletteWidget->windowFlags() & Qt::Tool);
  EXPECT_TRUE(paletteWidget->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_EQ(app_.activeWindow(), window);

  // The screenshot of the window as the display shows it: menu bar and content.
  ASSERT_TRUE(waitFor([&] { return top->windowHandle() && top->windowHandle()->isExposed(); }));
  const QRect frame = top->geometry();
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const auto colours = [](const QImage& image, const QRect& area) {
    std::set<QRgb> seen;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) seen.insert(image.pixel(x, y));
    return seen.size();
  };
  const int barHeight = bar->height();
  ASSERT_GT(barHeight, 0);
  const QRect barArea(0, 0, frame.width(), barHeight);
  const QRect message(4, barHeight + 280, 392, 20);
  // Taken again until the window has painted both, for as long as a loaded machine needs.
  QImage shot;
  waitFor([&] {
    shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    return !shot.isNull() && colours(shot, barArea) > 2u && colours(shot, message) > 2u;
  });
  ASSERT_FALSE(shot.isNull());
  const fs::path file = folder_ / "document-window.png";
  ASSERT_TRUE(shot.save(QString::fromStdString(file.string())));
  const QImage written(QString::fromStdString(file.string()));
  ASSERT_EQ(written.size(), frame.size());
  EXPECT_GT(colours(written, barArea), 2u) << "the menu bar shows nothing";
  EXPECT_GT(colours(written, message), 2u) << "the message line shows nothing";
}

// A view that keeps what it drew: its first drawing paints a red square and keeps its own
// pixels; the drawings after it only put the kept pixels back.
class VueGardee : public View {
 public:
  void draw(gfx::Surface* s, const Rect&) override {
    if (s == nullptr) return;
    const LongRect tout{0, 0, frame().width(), frame().height()};
    if (garde_ == nullptr) {
      s->foreColour({0xFFFF, 0, 0});
      s->paintRect({10, 10, 30, 30});
      garde_ = s->newOffscreen(tout);
      if (garde_ != nullptr) garde_->copyBits(*s, tout, tout);
      return;
    }
    s->copyBits(*garde_, tout, tout);
    ++remises_;
  }
  std::unique_ptr<gfx::Surface> garde_;
  int remises_ = 0;
};

// Items added at set-up reach every window's bar, the new window's and the older ones alike.
TEST_F(QtWindowSystemTest, EveryWindowShowsTheSameListOfDocuments) {
  app_.listDocuments = true;
  const auto listed = [&](Window* window) {
    QStringList names;
    auto* top = dynamic_cast<QMainWindow*>(system_->widget(*window));
    QMenu* tools = top->menuBar()->actions()[1]->menu();
    for (QAction* a : tools->actions())
      if (a->property("kivCommand").toInt() >= 8000) names << a->text();
    return names.join(',');
  };
  std::vector<Window*> windows;
  for (const char* title : {"plan", "coupe", "site"}) {
    ASSERT_TRUE(app_.menuCommand(kCommandNew));
    app_.documents().back()->setTitle(title);
    windows.push_back(app_.activeWindow());
  }
  app_.setupMenus();
  for (Window* w : windows)
    EXPECT_TRUE(waitFor([&] { return listed(w) == QStringLiteral("plan,coupe,site"); }))
        << w->title() << ": " << listed(w).toStdString();
  // A name changed later, with no item added or removed, is shown too.
  app_.documents().back()->setTitle("site 2");
  app_.setupMenus();
  for (Window* w : windows)
    EXPECT_TRUE(waitFor([&] { return listed(w) == QStringLiteral("plan,coupe,site 2"); }))
        << w->title() << ": " << listed(w).toStdString();
}

TEST_F(QtWindowSystemTest, AViewReadsBackWhatItDrew) {
  ASSERT_TRUE(app_.menuCommand(kCommandNew));
  Window* window = app_.activeWindow();
  ASSERT_NE(window, nullptr);
  auto* vue = addView<VueGardee>(*window, Rect{50, 40, 150, 120});
  auto* top = documentWidget(*window);
  ASSERT_NE(top, nullptr);
  top->content()->grab();
  ASSERT_NE(vue->garde_, nullptr);
  ASSERT_EQ(vue->remises_, 0);
  const QImage image = top->content()->grab(QRect(50, 40, 100, 80)).toImage();
  EXPECT_GE(vue->remises_, 1);
  EXPECT_EQ(image.pixel(20, 20), qRgb(255, 0, 0)) << "the kept pixels are the view's drawing";
  EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(35, 35), qRgb(255, 255, 255));
}

// The field being typed in shows its insertion point as a line where the toolkit's measure puts
// it: after the text drawn, moved by the keys, put by a click; a field not typed in shows none.
TEST_F(QtWindowSystemTest, AFieldBeingTypedInShowsItsInsertionPoint) {
  ASSERT_TRUE(app_.menuCommand(kCommandNew));
  Window* window = app_.activeWindow();
  ASSERT_NE(window, nullptr);
  auto* field = addView<EditText>(*window, Rect{50, 40, 170, 60});
  field->setText("250");
  auto* top = documentWidget(*window);
  ASSERT_NE(top, nullptr);
  // The dark pixels of column x of the field, within its frame.
  const auto ink = [&](int x) {
    const QImage image = top->content()->grab(QRect(50, 40, 120, 20)).toImage();
    int n = 0;
    for (int y = 2; y < 18; ++y) n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return n;
  };
  const int end = system_->caretOffset(*field, 3);
  EXPECT_GT(end, system_->caretOffset(*field, 2));
  EXPECT_EQ(ink(end), 0) << "a line in a field not typed in";
  ASSERT_TRUE(app_.setTarget(field));
  EXPECT_GE(ink(end), 6) << "no insertion point after the text";
  EXPECT_EQ(ink(end + 3), 0);

  auto* content = top->content();
  for (int i = 0; i < 2; ++i) {
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(content, &left);
  }
  EXPECT_EQ(field->caret(), 1);
  EXPECT_EQ(ink(end), 0) << "the line stays after the text";

  // A click just before the boundary after "25" puts the point there.
  const QPointF at(50 + system_->caretOffset(*field, 2) - 1, 50);
  QMouseEvent down(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(content, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(content, &up);
  EXPECT_EQ(field->caret(), 2);
  QKeyEvent nine(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, "9");
  QApplication::sendEvent(content, &nine);
  EXPECT_EQ(field->text(), "2590");
}

// A view that ends its drawing with thin lines (drawn in a state of their own until something
// else is drawn), or that leaves a state of its surface saved and moved, does not take the views
// drawn after it along: each is drawn at its own corner.
class VueDesequilibree : public View {
 public:
  explicit VueDesequilibree(bool etat) : etat_(etat) {}
  void draw(gfx::Surface* s, const Rect&) override {
    if (s == nullptr) return;
    if (etat_) {
      s->saveState();
      s->concatTransform(1, 0, 0, 1, 0, 16);
      return;
    }
    s->foreColour({0xFFFF, 0, 0});
    s->moveTo(10, 10);
    s->lineTo(40, 10);
  }
  bool etat_;
};
class VuePleine : public View {
 public:
  void draw(gfx::Surface* s, const Rect&) override {
    if (s == nullptr) return;
    s->setFillColour(0, 0, 1, 1);
    s->fillRect(0, 0, frame().width(), frame().height());
  }
};

TEST_F(QtWindowSystemTest, AViewThatLeavesAStateSavedMovesNoOtherView) {
  for (bool etat : {false, true}) {
    SCOPED_TRACE(etat ? "a state left saved" : "thin lines last");
    ASSERT_TRUE(app_.menuCommand(kCommandNew));
    Window* window = app_.activeWindow();
    ASSERT_NE(window, nullptr);
    auto premiere = std::make_unique<VueDesequilibree>(etat);
    premiere->setFrame(Rect{0, 16, 150, 100});
    window->addSubView(std::move(premiere));
    auto barre = std::make_unique<VuePleine>();
    barre->setFrame(Rect{0, 100, 150, 116});
    window->addSubView(std::move(barre));
    auto* top = dynamic_cast<QtDocumentWindow*>(system_->widget(*window));
    ASSERT_NE(top, nullptr);
    const QImage image = top->content()->grab(QRect(0, 0, 150, 140)).toImage();
    EXPECT_EQ(image.pixel(75, 102), qRgb(0, 0, 255)) << "the bar is not where it stands";
    EXPECT_EQ(image.pixel(75, 98), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(75, 125), qRgb(255, 255, 255)) << "the bar is drawn lower";
  }
}

// A view whose drawing asks for another view to be shown at once (a progress line written by a
// calculation made while the model is drawn): the window is not painted again inside its paint.
// Qt says so when it is, on its message stream.
class VueQuiPresse : public View {
 public:
  void draw(gfx::Surface* s, const Rect&) override {
    ++dessins_;
    if (s == nullptr || autre_ == nullptr) return;
    s->setFillColour(0, 1, 0, 1);
    s->fillRect(0, 0, frame().width(), frame().height());
    if (presse_) {
      presse_ = false;
      autre_->invalidate(autre_->extent());
      autre_->update();
    }
  }
  bool presse_ = false;
  View* autre_ = nullptr;
  int dessins_ = 0;
};

std::vector<std::string> gQtMessages;

TEST_F(QtWindowSystemTest, AViewShownAtOnceWhileTheWindowPaintsIsPaintedAfterIt) {
  ASSERT_TRUE(app_.menuCommand(kCommandNew));
  Window* window = app_.activeWindow();
  ASSERT_NE(window, nullptr);
  auto* vue = addView<VueQuiPresse>(*window, Rect{0, 0, 100, 60});
  vue->autre_ = addView<VuePleine>(*window, Rect{0, 100, 150, 116});
  auto* top = documentWidget(*window);
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(waitFor([&] { return top->isVisible(); }));
  gQtMessages.clear();
  const QtMessageHandler before = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& text) {
        gQtMessages.push_back(text.toStdString());
      });
  vue->presse_ = true;
  vue->invalidate(vue->extent());
  vue->update();
  QApplication::processEvents(QEventLoop::AllEvents, 50);
  const QImage image = top->content()->grab(QRect(0, 0, 150, 140)).toImage();
  qInstallMessageHandler(before);
  EXPECT_TRUE(gQtMessages.empty()) << gQtMessages.front();
  EXPECT_GE(vue->dessins_, 1);
  EXPECT_EQ(image.pixel(50, 30), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(75, 108), qRgb(0, 0, 255)) << "the other view is not drawn";
}

TEST_F(QtWindowSystemTest, MenuItemsSendTheirCommandsAndTheLoopEnds) {
  std::string error;
  MenuBarModel broken;
  EXPECT_FALSE(broken.build(bundle_, 129, &error));
  EXPECT_NE(error.find("77"), std::string::npos) << error;

  // New from the menu, the document's own command, then the window's close box: the last window
  // closed ends the loop.
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(app_.menuCommand(kCommandNew));
    Window* window = app_.activeWindow();
    ASSERT_NE(window, nullptr);
    QAction* wall = system_->action(*window, 7000);
    ASSERT_NE(wall, nullptr);
    wall->trigger();
    QTimer::singleShot(20, [&, window] { system_->widget(*window)->close(); });
  });
  EXPECT_EQ(app_.run(), 0);
  EXPECT_EQ(gReceived, (std::vector<CommandNumber>{kCommandNew, 7000}));
  EXPECT_TRUE(app_.documents().empty());
}

// Asked for, a window of the application's own keeps the menu bar once the last document window
// is closed by its close control: its New makes a document again, whose window then holds the
// menus; the application's window closed by its own close control ends the loop.
TEST_F(QtWindowSystemTest, TheLastDocumentClosedLeavesTheMenusInAWindowOfTheApplication) {
  app_.setMenuWindow(true, "Menus");
  // A failure below leaves the loop running: it ends all the same, with another status.
  QTimer::singleShot(20000, [] { QApplication::exit(1); });
  // Once the loop has started.
  QTimer::singleShot(20, [&] {
    ASSERT_TRUE(app_.menuCommand(kCommandNew));
    Window* window = app_.activeWindow();
    ASSERT_NE(window, nullptr);
    system_->widget(*window)->close();
    ASSERT_TRUE(app_.documents().empty());
    Window* menus = app_.menuWindow();
    ASSERT_NE(menus, nullptr);
    QtDocumentWindow* shown = documentWidget(*menus);
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(waitFor([&] { return shown->isVisible(); }));
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Menus"));
    QAction* newItem = system_->action(*menus, kCommandNew);
    ASSERT_NE(newItem, nullptr) << "the menu bar is not in the application's window";
    newItem->trigger();
    QTimer::singleShot(50, [&] {
      EXPECT_EQ(app_.documents().size(), 1u);
      EXPECT_EQ(app_.menuWindow(), nullptr);
      Window* again = app_.activeWindow();
      ASSERT_NE(again, nullptr);
      EXPECT_NE(system_->action(*again, kCommandNew), nullptr);
      system_->widget(*again)->close();
      ASSERT_NE(app_.menuWindow(), nullptr);
      QPointer<QWidget> last = system_->widget(*app_.menuWindow());
      QTimer::singleShot(20, [last] {
        if (last) last->close();
      });
    });
  });
  EXPECT_EQ(app_.run(), 0);
  EXPECT_EQ(gReceived, (std::vector<CommandNumber>{kCommandNew, kCommandNew}));
  EXPECT_TRUE(app_.documents().empty());
}

// The close control of the window manager reaches a window as a close event on its Qt window;
// it closes the window as the framework's own close does, whatever the window's kind.
void closeByWindowManager(QWidget* top) {
  ASSERT_NE(top, nullptr);
  top->winId();
  QCloseEvent close;
  QApplication::sendEvent(top->windowHandle(), &close);
}

TEST_F(QtWindowSystemTest, TheCloseControlClosesEveryWindowAsItsOwnCloseDoes) {
  ASSERT_TRUE(app_.menuCommand(kCommandNew));
  Window* window = app_.activeWindow();
  ASSERT_NE(window, nullptr);
  Document* doc = app_.documents().front().get();
  View* drawing = window->findSubView(fourCharCode("VKIV"));
  const auto openPalette = [&] {
    Window* palette = app_.makeWindow(601, doc);
    palette->select();
    // A click in one of its fields made that field the target.
    palette->findSubView(fourCharCode("larg"))->becomeTarget();
    return palette;
  };
  const auto isListed = [&](Window* w) {
    return std::find(app_.windows().begin(), app_.windows().end(), w) != app_.windows().end();
  };

  // A palette closed by its close control leaves the window list, the screen and the target: the
  // drawing is the target again (its commands are enabled, its presses draw), the document open.
  Window* palette = openPalette();
  QPointer<QWidget> widget = system_->widget(*palette);
  ASSERT_TRUE(waitFor([&] { return widget->isVisible(); }));
  closeByWindowManager(widget);
  EXPECT_FALSE(isListed(palette)) << "the palette stays as a ghost";
  EXPECT_TRUE(widget.isNull() || !widget->isVisible());
  EXPECT_EQ(app_.target(), drawing);
  EXPECT_EQ(app_.documents().size(), 1u);

  // Close typed with the target in a palette closes the palette, not the document.
  palette = openPalette();
  auto* content = dynamic_cast<QtDocumentWindow*>(system_->widget(*window))->content();
  QKeyEvent closeKey(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, "\x17");
  QApplication::sendEvent(content, &closeKey);
  EXPECT_FALSE(isListed(palette));
  EXPECT_EQ(app_.documents().size(), 1u) << "Close in a palette closed the document";
  EXPECT_EQ(app_.target(), drawing);

  // A settings window takes the keyboard: clicked anywhere (no field of it the target), the keys
  // typed there act on it, and Close closes it, not the document.
  Window* settings = app_.makeWindow(601, doc);
  settings->setTakesKeyboard(true);
  settings->select();
  EXPECT_EQ(app_.target(), drawing) << "opening it leaves the target";
  QWidget* settingsWidget = system_->widget(*settings);
  EXPECT_FALSE(settingsWidget->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(settingsWidget, &focus);
  QApplication::sendEvent(settingsWidget, &closeKey);
  EXPECT_FALSE(isListed(settings));
  EXPECT_EQ(app_.documents().size(), 1u) << "Close typed in a settings window closed the document";
  EXPECT_EQ(app_.target(), drawing);

  // A window without a close box stays; a posed dialog is cancelled by its close control.
  palette = openPalette();
  palette->setCloseBox(false);
  closeByWindowManager(system_->widget(*palette));
  EXPECT_TRUE(isListed(palette));
  palette->setCloseBox(true);
  palette->close();
  Window* dialogWindow = app_.makeWindow(601, doc);
  dialogWindow->setFloating(false);
  ModalWindow dialog(*dialogWindow);
  QTimer::singleShot(0, [&] { closeByWindowManager(system_->widget(*dialogWindow)); });
  EXPECT_EQ(dialog.pose(), dialog.cancelItem());
  EXPECT_EQ(app_.documents().size(), 1u);

  // The document window's close control closes the document.
  closeByWindowManager(system_->widget(*window));
  EXPECT_TRUE(app_.documents().empty());
}

// The window system installs the desktop's clipboard: text and a picture put after one clear are
// offered together, the picture under its flavour's MIME type.
TEST_F(QtWindowSystemTest, TheSystemClipboardIsTheDesktops) {
  Clipboard& clipboard = systemClipboard();
  clipboard.clear();
  clipboard.putText("Wall 250 \xC3\x97 2500");
  clipboard.putPicture(fourCharCode("PICT"), {0, 1, 2, 0xFF});
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), QString::fromUtf8("Wall 250 \xC3\x97 2500"));
  EXPECT_EQ(data->data(QStringLiteral("image/x-pict")), QByteArray("\x00\x01\x02\xFF", 4));
  clipboard.clear();
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());
  system_.reset();
  EXPECT_NE(dynamic_cast<RecordingClipboard*>(&systemClipboard()), nullptr)
      << "without a window system a recording clipboard stands in";
}

// A document window brought forward from outside the program (its title bar clicked, the window
// manager's keys) is the front window at once, its document the one that takes the commands:
// the framework's own activation of the other window, answered, swallows nothing after it.
TEST_F(QtWindowSystemTest, AWindowRaisedByTheUserBecomesTheFrontWindow) {
  Window* first = newActiveWindow();
  ASSERT_NE(first, nullptr);
  Window* second = newActiveWindow();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  // The window's place given again: the framework asks for the active window once more.
  second->select();
  QApplication::processEvents();
  system_->widget(*first)->activateWindow();
  EXPECT_TRUE(waitFor([&] { return app_.activeWindow() == first; }));
  gReceived.clear();
  ASSERT_TRUE(app_.menuCommand(7000));
  auto* target = dynamic_cast<View*>(app_.target());
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->window(), first);
  EXPECT_EQ(gReceived, std::vector<CommandNumber>{7000});
}

// Another X client of the test's display (Xlib, loaded as the program does not link it): windows
// the program does not own, and the keyboard focus given to any window by the user's means.
class AutreClient {
 public:
  AutreClient() {
    x11_ = dlopen("libX11.so.6", RTLD_LAZY);
    if (x11_ == nullptr) return;
    open_ = reinterpret_cast<void* (*)(const char*)>(dlsym(x11_, "XOpenDisplay"));
    close_ = reinterpret_cast<int (*)(void*)>(dlsym(x11_, "XCloseDisplay"));
    root_ = reinterpret_cast<unsigned long (*)(void*)>(dlsym(x11_, "XDefaultRootWindow"));
    create_ = reinterpret_cast<unsigned long (*)(void*, unsigned long, int, int, unsigned, unsigned,
                                                 unsigned, unsigned long, unsigned long)>(
        dlsym(x11_, "XCreateSimpleWindow"));
    map_ = reinterpret_cast<int (*)(void*, unsigned long)>(dlsym(x11_, "XMapWindow"));
    focus_ = reinterpret_cast<int (*)(void*, unsigned long, int, unsigned long)>(
        dlsym(x11_, "XSetInputFocus"));
    sync_ = reinterpret_cast<int (*)(void*, int)>(dlsym(x11_, "XSync"));
    if (open_ && close_ && root_ && create_ && map_ && focus_ && sync_) display_ = open_(nullptr);
  }
  ~AutreClient() {
    if (display_ != nullptr) close_(display_);
  }
  bool ok() const { return display_ != nullptr; }
  // A window of this client's own, mapped.
  unsigned long Fenetre() {
    const unsigned long w = create_(display_, root_(display_), 0, 0, 200, 100, 0, 0, 0xFFFFFF);
    map_(display_, w);
    sync_(display_, 0);
    return w;
  }
  // The keyboard given to `window` now (2: RevertToParent, 0: CurrentTime).
  void Focus(unsigned long window) {
    focus_(display_, window, 2, 0);
    sync_(display_, 0);
  }

 private:
  void* x11_ = nullptr;
  void* display_ = nullptr;
  void* (*open_)(const char*) = nullptr;
  int (*close_)(void*) = nullptr;
  unsigned long (*root_)(void*) = nullptr;
  unsigned long (*create_)(void*, unsigned long, int, int, unsigned, unsigned, unsigned,
                           unsigned long, unsigned long) = nullptr;
  int (*map_)(void*, unsigned long) = nullptr;
  int (*focus_)(void*, unsigned long, int, unsigned long) = nullptr;
  int (*sync_)(void*, int) = nullptr;
};

// A document window the user activates while the framework's own activation of another is still
// unanswered (the window manager took the user's choice instead) is the front window once the
// activations settle: the menus act on the window the window manager shows active.
TEST_F(QtWindowSystemTest, AWindowRaisedWhileTheProgramsRequestIsPendingBecomesTheFrontWindow) {
  AutreClient utilisateur;
  if (!utilisateur.ok()) GTEST_SKIP() << "no Xlib to act as the user";
  std::vector<Window*> fenetres;
  for (int i = 0; i < 3; ++i) {
    fenetres.push_back(newActiveWindow());
    ASSERT_NE(fenetres.back(), nullptr);
  }
  Window* demandee = fenetres[0];
  Window* choisie = fenetres[1];
  ASSERT_NE(demandee, choisie);
  QApplication::processEvents();
  QElapsedTimer pause;
  pause.start();
  while (pause.elapsed() < 20) QApplication::processEvents(QEventLoop::AllEvents, 5);
  // The user gives the keyboard to the second window; before the program has heard of it, it asks
  // for the first, a request the display refuses (older than the user's).
  utilisateur.Focus(system_->widget(*choisie)->winId());
  demandee->select();
  EXPECT_TRUE(waitFor([&] { return system_->widget(*choisie)->isActiveWindow(); }));
  EXPECT_TRUE(waitFor([&] { return app_.activeWindow() == choisie; }))
      << "the window the user left active is not the front window";
}

// A settings window holding the keys keeps them while a window opened for one of its items (a
// colour swatch's grid) is brought forward and closed: the document window behind, active all
// along, is not handed the keyboard, so keys typed then reach no tool of the document.
TEST_F(QtWindowSystemTest, ASettingsWindowKeepsTheKeysWhileItsItemsGridComesAndGoes) {
  Window* window = newActiveWindow();
  ASSERT_NE(window, nullptr);
  Document* doc = app_.documents().front().get();
  Window* settings = app_.makeWindow(601, doc);
  settings->setTakesKeyboard(true);
  settings->select();
  settings->takeKeyboard();
  QWidget* settingsWidget = system_->widget(*settings);
  ASSERT_TRUE(waitFor([&] { return settingsWidget->isActiveWindow(); }));
  const auto keysInSettings = [&] {
    auto* view = dynamic_cast<View*>(app_.target());
    return view != nullptr && view->window() == settings;
  };
  ASSERT_TRUE(keysInSettings());

  Window* grid = app_.makeWindow(601, doc);
  grid->setOwner(settings);
  grid->open();
  grid->showWindow(true);
  grid->select();
  QElapsedTimer pause;
  pause.start();
  while (pause.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(keysInSettings()) << "the grid handed the keys to the document window";
  grid->close();
  pause.restart();
  while (pause.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(keysInSettings()) << "the keys went to the document window";
  EXPECT_EQ(app_.activeWindow(), window);

  // Another document window chosen meanwhile takes the keys as ever.
  Window* second = newActiveWindow();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(keysInSettings());
}

TEST_F(QtWindowSystemTest, MaximiseAndRestoreFollowTheWindowSystem) {
  ASSERT_TRUE(app_.menuCommand(kCommandNew));
  Window* window = app_.activeWindow();
  ASSERT_NE(window, nullptr);
  auto* top = dynamic_cast<QtDocumentWindow*>(system_->widget(*window));
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(waitFor([&] { return top->isVisible(); }));
  const auto contentFrame = [&] {
    const QPoint corner = top->content()->mapToGlobal(QPoint(0, 0));
    return Rect{corner.x(), corner.y(), corner.x() + top->content()->width(),
                corner.y() + top->content()->height()};
  };
  // Without a window manager on the test's display, the geometry stays the window system's.
  const QRect given = top->geometry();
  top->setWindowState(top->windowState() | Qt::WindowMaximized);
  QElapsedTimer pause;
  pause.start();
  while (pause.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(top->windowState() & Qt::WindowMaximized) << "the maximised state was taken back";
  EXPECT_FALSE(window->zoomed());
  EXPECT_EQ(top->geometry(), given) << "the framework sized it again";
  EXPECT_EQ(window->frame(), contentFrame());
}

// A palette maximised by the window manager (its title bar's zoom button) is not filled out to the
// screen: it leaves the maximised state and the framework's zoom gives it its frame, here the
// largest its resize limits allow.
TEST_F(QtWindowSystemTest, APalettesZoomButtonRunsTheFrameworksZoom) {
  ASSERT_TRUE(app_.menuCommand(kCommandNew));
  Window* palette = app_.makeWindow(601, app_.documents().front().get());
  ASSERT_NE(palette, nullptr);
  palette->setResizeLimits(Point{120, 40}, Point{150, 130});
  palette->select();
  QWidget* widget = system_->widget(*palette);
  ASSERT_TRUE(waitFor([&] { return widget->isVisible(); }));
  const Rect avant = palette->frame();
  widget->setWindowState(widget->windowState() | Qt::WindowMaximized);
  waitFor([] { return false; }, 300);
  EXPECT_FALSE(widget->windowState() & Qt::WindowMaximized) << "the palette stayed maximised";
  EXPECT_TRUE(palette->zoomed());
  EXPECT_EQ(palette->frame().width(), 150);
  EXPECT_EQ(palette->frame().height(), 130);
  EXPECT_EQ(widget->size(), QSize(150, 130));
  // The zoom button again gives the palette back the frame it had.
  widget->setWindowState(widget->windowState() | Qt::WindowMaximized);
  waitFor([] { return false; }, 300);
  EXPECT_FALSE(palette->zoomed());
  EXPECT_EQ(palette->frame(), avant);
}

// A palette's border drags stay within its resize limits, while the program may still size it
// beyond them (a disclosure triangle that opens), and the limits come back once it shrinks again.
TEST_F(QtWindowSystemTest, APalettesBorderStaysWithinItsResizeLimits) {
  ASSERT_TRUE(app_.menuCommand(kCommandNew));
  Window* palette = app_.makeWindow(601, app_.documents().front().get());
  ASSERT_NE(palette, nullptr);
  palette->setResizeLimits(Point{80, 40}, Point{150, 130});
  palette->select();
  QWidget* widget = system_->widget(*palette);
  ASSERT_TRUE(waitFor([&] { return widget->isVisible(); }));
  EXPECT_EQ(widget->minimumSize(), QSize(80, 40));
  EXPECT_EQ(widget->maximumSize(), QSize(150, 130));
  // The user's drag, as the window manager hands it on.
  widget->resize(400, 300);
  waitFor([] { return false; }, 100);
  EXPECT_EQ(palette->frame().width(), 150);
  EXPECT_EQ(palette->frame().height(), 130);
  widget->resize(10, 10);
  waitFor([] { return false; }, 100);
  EXPECT_EQ(palette->frame().width(), 80);
  EXPECT_EQ(palette->frame().height(), 40);
  // The program's own size goes past the limits.
  palette->resize(150, 200);
  EXPECT_EQ(widget->size(), QSize(150, 200));
  palette->resize(120, 100);
  EXPECT_EQ(widget->size(), QSize(120, 100));
  EXPECT_EQ(widget->maximumSize(), QSize(150, 130));
}

// The program goes to the background once another program's window has the keyboard; the
// keyboard left on none (as a window manager may leave it while a palette is dragged by its title
// bar) keeps it in front.
TEST_F(QtWindowSystemTest, TheProgramGoesToTheBackgroundWhenAnotherProgramHasTheKeyboard) {
  ASSERT_TRUE(app_.menuCommand(kCommandNew));
  QWidget* top = system_->widget(*app_.activeWindow());
  ASSERT_TRUE(waitFor([&] { return top != nullptr && top->isVisible(); }));
  // A palette of no document, which the framework hides and shows again.
  Window* palette = app_.makeWindow(601, nullptr);
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(palette->isFloating());
  palette->showWindow(true);
  QWidget* widget = system_->widget(*palette);
  ASSERT_TRUE(waitFor([&] { return widget != nullptr && widget->isVisible(); }));
  top->activateWindow();
  xcb_connection_t* autre = xcb_connect(nullptr, nullptr);
  ASSERT_EQ(xcb_connection_has_error(autre), 0);
  const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(autre)).data;
  const xcb_window_t fenetre = xcb_generate_id(autre);
  xcb_create_window(autre, XCB_COPY_FROM_PARENT, fenetre, ecran->root, 0, 0, 40, 40, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, ecran->root_visual, 0, nullptr);
  xcb_map_window(autre, fenetre);
  const auto focus = [&](xcb_window_t w) {
    xcb_set_input_focus(autre, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(autre, xcb_get_input_focus(autre), nullptr));
  };
  focus(static_cast<xcb_window_t>(top->winId()));
  ASSERT_TRUE(waitFor([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
  focus(XCB_NONE);
  waitFor([] { return false; }, 1500);
  EXPECT_TRUE(app_.inForeground()) << "the keyboard on none sent the program to the background";
  focus(fenetre);
  EXPECT_TRUE(waitFor([&] { return !app_.inForeground(); }));
  // The palette goes, and the keyboard stays with the other program.
  EXPECT_TRUE(waitFor([&] { return !widget->isVisible(); }));
  waitFor([] { return false; }, 500);
  xcb_get_input_focus_reply_t* qui =
      xcb_get_input_focus_reply(autre, xcb_get_input_focus(autre), nullptr);
  ASSERT_NE(qui, nullptr);
  EXPECT_EQ(qui->focus, fenetre) << "the program took the keyboard back";
  std::free(qui);
  focus(static_cast<xcb_window_t>(top->winId()));
  EXPECT_TRUE(waitFor([&] { return app_.inForeground(); }));
  EXPECT_TRUE(waitFor([&] { return widget->isVisible(); })) << "the palette did not come back";
  xcb_destroy_window(autre, fenetre);
  xcb_disconnect(autre);
}

// A palette moved by the window system (dragged by its title bar): its frame goes with it, so that
// what is placed from it (its pop-ups) opens where it is.
TEST_F(QtWindowSystemTest, APaletteMovedByTheWindowSystemTakesItsFrameAlong) {
  ASSERT_TRUE(app_.menuCommand(kCommandNew));
  Window* palette = app_.makeWindow(601, app_.documents().front().get());
  ASSERT_NE(palette, nullptr);
  palette->select();
  QWidget* widget = system_->widget(*palette);
  ASSERT_TRUE(waitFor([&] { return widget->isVisible(); }));
  widget->move(widget->pos() + QPoint(-200, 150));
  ASSERT_TRUE(waitFor([&] {
    const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
    return palette->frame().left == corner.x() && palette->frame().top == corner.y();
  })) << "the frame stayed at " << palette->frame().left << "," << palette->frame().top;
  EXPECT_EQ(palette->frame().width(), widget->width());
}

// The keyboard asked between events: a key pressed on the display's keyboard is seen before Qt
// delivers its event, while a window of the program has the keyboard only. Its event, delivered
// later, bears the key's own time on the display's clock that the key state reads. The key is
// pressed through the X server's test extension, when present.
TEST_F(QtWindowSystemTest, LongWorkSeesEscapeBeforeItsEventIsDelivered) {
  ASSERT_TRUE(keyboardState().liveKeys) << "the X11 keyboard is asked";
  Window* window = newActiveWindow();
  ASSERT_NE(window, nullptr);
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
  void* xtst = dlopen("libXtst.so.6", RTLD_LAZY);
  if (x11 == nullptr || xtst == nullptr) GTEST_SKIP() << "no X test extension library";
  using KeysymToKeycode = unsigned char (*)(void*, unsigned long);
  using Sync = int (*)(void*, int);
  using FakeKey = int (*)(void*, unsigned int, int, unsigned long);
  auto toKeycode = reinterpret_cast<KeysymToKeycode>(dlsym(x11, "XKeysymToKeycode"));
  auto sync = reinterpret_cast<Sync>(dlsym(x11, "XSync"));
  auto fakeKey = reinterpret_cast<FakeKey>(dlsym(xtst, "XTestFakeKeyEvent"));
  auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(native, nullptr);
  void* display = native->display();
  ASSERT_TRUE(toKeycode && sync && fakeKey && display);
  const unsigned int escape = toKeycode(display, 0xff1b);  // XK_Escape
  const auto escapeDown = [] {
    const KeyboardState::KeyMap keys = keyboardState().keysDownNow();
    return ((keys[kEscapeKeyCode / 8] >> (kEscapeKeyCode % 8)) & 1) != 0;
  };
  struct Temps : QObject {
    bool delivered = false;
    uint32_t when = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        delivered = true;
        when = toKeyEvent(*static_cast<QKeyEvent*>(e)).when;
      }
      return false;
    }
  } temps;
  QApplication::instance()->installEventFilter(&temps);
  keyboardState().clear();
  EXPECT_FALSE(escapeDown());
  // The clock's connection refused once (no server where it looks): the next reading connects
  // again, and the key's time lies between two readings of the server's clock.
  {
    const std::string ecran = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    closeDisplayClock();
    setenv("DISPLAY", ":4095", 1);
    keyboardState().eventTimeNow();
    setenv("DISPLAY", ecran.c_str(), 1);
  }
  const uint32_t avant = keyboardState().eventTimeNow();
  fakeKey(display, escape, 1, 0);
  sync(display, 0);
  const uint32_t apres = keyboardState().eventTimeNow();
  EXPECT_TRUE(escapeDown()) << "seen with no event processed";
  EXPECT_FALSE(keyboardState().isDown(kEscapeKeyCode));
  fakeKey(display, escape, 0, 0);
  sync(display, 0);
  EXPECT_FALSE(escapeDown());
  EXPECT_TRUE(waitFor([&] { return temps.delivered; })) << "the press was not delivered";
  QApplication::instance()->removeEventFilter(&temps);
  EXPECT_GE(static_cast<int32_t>(temps.when - avant), 0) << temps.when << " before " << avant;
  EXPECT_LE(static_cast<int32_t>(temps.when - apres), 0) << temps.when << " after " << apres;
  QApplication::processEvents();
  keyboardState().clear();

  // Typed into another program's window, the key is not the program's.
  AutreClient autre;
  if (!autre.ok()) return;
  autre.Focus(autre.Fenetre());
  fakeKey(display, escape, 1, 0);
  sync(display, 0);
  EXPECT_FALSE(escapeDown()) << "Escape typed into another program's window is seen";
  fakeKey(display, escape, 0, 0);
  sync(display, 0);
  QApplication::processEvents();
  keyboardState().clear();
}

// A long run that serves the events: the windows are drawn (except the views the run holds, whose
// pixels stay), a click reaches no view, Escape becomes the run's stop request and timers wait
// for the end of the run.
class VueComptee : public View {
 public:
  void draw(gfx::Surface* s, const Rect&) override {
    ++dessins_;
    if (s == nullptr) return;
    s->setFillColour(0, 0, 1, 1);
    s->fillRect(0, 0, frame().width(), frame().height());
  }
  bool doMouseCommand(Point, const MouseEvent&, Point) override { return ++clics_, true; }
  int dessins_ = 0, clics_ = 0;
};

TEST_F(QtWindowSystemTest, ABusyRunDrawsTheWindowsSwallowsInputAndStopsOnEscape) {
  ASSERT_TRUE(app_.menuCommand(kCommandNew));
  Window* window = app_.activeWindow();
  ASSERT_NE(window, nullptr);
  VueComptee* servie = addView<VueComptee>(*window, Rect{50, 40, 150, 120});
  VueComptee* tenue = addView<VueComptee>(*window, Rect{200, 40, 300, 120});
  auto* top = documentWidget(*window);
  ASSERT_NE(top, nullptr);
  QtContentWidget* contenu = top->content();
  ASSERT_TRUE(waitFor([&] { return contenu->isVisible() && servie->dessins_ > 0; }));
  const auto clic = [&] {
    const QPointF at(100, 80), global = contenu->mapToGlobal(at);
    QCoreApplication::postEvent(contenu, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                         Qt::LeftButton, Qt::LeftButton,
                                                         Qt::NoModifier));
    QCoreApplication::postEvent(contenu, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                         Qt::LeftButton, Qt::NoButton,
                                                         Qt::NoModifier));
  };
  bool minuterie = false;
  {
    BusyScope occupe;
    BusyScope::hold(tenue);
    EXPECT_FALSE(BusyScope::stopRequested());
    servie->dessins_ = tenue->dessins_ = 0;
    servie->invalidateAll();
    tenue->invalidateAll();
    clic();
    QCoreApplication::postEvent(contenu,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(contenu,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    QTimer::singleShot(1, [&minuterie] { minuterie = true; });
    QElapsedTimer attente;
    attente.start();
    while (attente.elapsed() < 20) {
    }
    BusyScope::serveNow();
    EXPECT_TRUE(BusyScope::stopRequested()) << "Escape asks the run to stop";
    EXPECT_EQ(servie->clics_, 0) << "the click is swallowed";
    EXPECT_GE(servie->dessins_, 1) << "the window is drawn";
    EXPECT_EQ(tenue->dessins_, 0) << "the run's own view is not drawn";
    const QImage image = contenu->grab(QRect(200, 40, 100, 80)).toImage();
    EXPECT_EQ(image.pixel(50, 40), qRgb(0, 0, 255)) << "its pixels stay";
    EXPECT_FALSE(minuterie) << "timers wait for the end of the run";
  }
  EXPECT_FALSE(BusyScope::active());
  EXPECT_TRUE(waitFor([&] { return minuterie; }));
  EXPECT_TRUE(waitFor([&] { return tenue->dessins_ > 0; })) << "the held view is drawn after";
  // Out of the run, the same click reaches the view.
  clic();
  EXPECT_TRUE(waitFor([&] { return servie->clics_ == 1; }));
}

// A document window minimised by the window system hands the keyboard to the window behind it,
// which becomes the front window; restored, it is the front window again and has the keyboard.
TEST_F(QtWindowSystemTest, AMinimisedWindowHandsTheKeyboardOnUntilItIsRestored) {
  Window* derriere = newActiveWindow();
  ASSERT_NE(derriere, nullptr);
  Window* devant = newActiveWindow();
  ASSERT_NE(devant, nullptr);
  ASSERT_NE(devant, derriere);
  QWidget* top = system_->widget(*devant);
  const auto clavier = [&](Window* w) {
    auto* target = dynamic_cast<View*>(app_.target());
    return app_.activeWindow() == w && system_->widget(*w)->isActiveWindow() &&
           target != nullptr && target->window() == w;
  };

  top->setWindowState(top->windowState() | Qt::WindowMinimized);
  EXPECT_TRUE(waitFor([&] { return devant->isCollapsed(); }));
  EXPECT_TRUE(waitFor([&] { return clavier(derriere); }))
      << "the keyboard did not go to the window behind";
  top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
  EXPECT_TRUE(waitFor([&] { return !devant->isCollapsed(); }));
  EXPECT_TRUE(waitFor([&] { return clavier(devant); })) << "the restored window has no keyboard";

  // Minimised again and then chosen by the program (its Window menu), it is restored as well.
  top->setWindowState(top->windowState() | Qt::WindowMinimized);
  EXPECT_TRUE(waitFor([&] { return devant->isCollapsed() && clavier(derriere); }));
  devant->select();
  EXPECT_TRUE(waitFor([&] { return !devant->isCollapsed() && !top->isMinimized(); }))
      << "the chosen window stayed minimised";
  EXPECT_TRUE(waitFor([&] { return clavier(devant); })) << "the chosen window has no keyboard";
}
