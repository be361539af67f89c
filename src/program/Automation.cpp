// Scripted sessions: the automation variables parsed into clicks, commands and steps, run on the
// Qt back end one step per turn of the event loop.
#include "program/Automation.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/TApplicationKiV.h"
#include "app/TKivDoc.h"
#include "platform/qt/QtKeyboard.h"
#include "platform/Resources.h"
#include "platform/framework/Application.h"
#include "platform/framework/Commands.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/Window.h"
#include "platform/qt/QtWindowSystem.h"

namespace {

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> entries;
  std::stringstream in(text);
  std::string entry;
  while (std::getline(in, entry, ';')) {
    const size_t first = entry.find_first_not_of(" \t");
    const size_t last = entry.find_last_not_of(" \t");
    entries.push_back(first == std::string::npos ? std::string()
                                                 : entry.substr(first, last - first + 1));
  }
  return entries;
}

struct Click {
  std::string window;  // the title of the window; empty for the active window
  uint32_t view = 0;
  platform::Point where;
  // The release point of a drag, in the view `toView` of the window titled `toWindow` for a drag
  // across windows (`across`), else in the press's view.
  platform::Point to;
  bool across = false;
  std::string toWindow;
  uint32_t toView = 0;
  platform::Modifiers modifiers = platform::kNoModifier;
};

uint32_t viewIdentifier(const std::string& text) {
  uint32_t id = 0;
  for (int i = 0; i < 4; ++i)
    id = (id << 8) | static_cast<unsigned char>(text[static_cast<size_t>(i)]);
  return id;
}

// The "+shift", "+alt" and "+ctrl" endings of an entry, taken off it; false for an unknown one.
bool takeModifiers(std::string* entry, platform::Modifiers* modifiers) {
  static const std::pair<const char*, platform::Modifiers> kNames[] = {
      {"+shift", platform::kShiftKey},
      {"+alt", platform::kOptionKey},
      {"+ctrl", platform::kControlKey}};
  for (size_t plus = entry->rfind('+'); plus != std::string::npos; plus = entry->rfind('+')) {
    const std::string name = entry->substr(plus);
    bool known = false;
    for (const auto& [text, bit] : kNames) {
      if (name == text) {
        *modifiers |= bit;
        known = true;
      }
    }
    if (!known) return false;
    entry->erase(plus);
  }
  return true;
}

// "x,y" exactly; false otherwise.
bool parsePoint(const std::string& text, platform::Point* point) {
  int x = 0, y = 0;
  char comma = 0;
  std::istringstream coords(text);
  if (!(coords >> x >> comma >> y) || comma != ',' || !coords.eof()) return false;
  *point = platform::Point{x, y};
  return true;
}

// A window's title in brackets ahead of a view ("[plan.kiv]VKIV"), taken off `text`; an empty
// title when there is none. False for an unclosed bracket.
bool takeWindow(std::string* text, std::string* title) {
  title->clear();
  if (text->empty() || (*text)[0] != '[') return true;
  const size_t close = text->find(']');
  if (close == std::string::npos || close == 1) return false;
  *title = text->substr(1, close - 1);
  text->erase(0, close + 1);
  return true;
}

// "VKIV:100,120" or "[title]VKIV:100,120": the window, the view and the point; false when it is
// malformed.
bool parseViewPoint(std::string text, std::string* window, uint32_t* view, platform::Point* point) {
  if (!takeWindow(&text, window) || text.size() <= 5 || text[4] != ':') return false;
  if (!parsePoint(text.substr(5), point)) return false;
  *view = viewIdentifier(text);
  return true;
}

// One "VKIV:100,120" entry, with modifier endings ("VKIV:100,120+shift"); false when it is
// malformed.
bool parseClick(std::string entry, Click* click) {
  if (!takeModifiers(&entry, &click->modifiers) ||
      !parseViewPoint(entry, &click->window, &click->view, &click->where))
    return false;
  click->to = click->where;
  return true;
}

// One "drag:VKIV:100,120>300,200" entry, or across windows
// "drag:[a.kiv]VKIV:100,120>[b.kiv]VKIV:300,200", with modifier endings; false when it is
// malformed.
bool parseDrag(std::string entry, Click* click) {
  if (!takeModifiers(&entry, &click->modifiers)) return false;
  const size_t arrow = entry.find('>');
  if (arrow == std::string::npos ||
      !parseViewPoint(entry.substr(5, arrow - 5), &click->window, &click->view, &click->where))
    return false;
  const std::string to = entry.substr(arrow + 1);
  if (!to.empty() && to[0] == '[') {
    click->across = true;
    return parseViewPoint(to, &click->toWindow, &click->toView, &click->to) &&
           !click->toWindow.empty();
  }
  return parsePoint(to, &click->to);
}

// "VKIV:100,120" entries; the malformed ones are counted in `rejected`.
std::vector<Click> parseClicks(const std::string& text, int* rejected) {
  std::vector<Click> clicks;
  for (const std::string& entry : splitList(text)) {
    if (entry.empty()) continue;
    Click click;
    if (parseClick(entry, &click)) {
      clicks.push_back(click);
    } else {
      ++*rejected;
    }
  }
  return clicks;
}

// A step of KIV_AUTOMATION_SCRIPT.
struct Step {
  enum class Kind { kCommand, kClick, kDrag, kKey, kShot, kMove } kind = Kind::kCommand;
  platform::CommandNumber command = 0;
  Click click;  // the window and the view alone for a picture; the window and the point for a move
  uint8_t key = 0;
  std::string path;
};

// "key:a" types the character a, "key:#8" the character of code 8; false when it is malformed.
bool parseKey(const std::string& entry, uint8_t* key) {
  if (entry.size() == 5) {
    *key = static_cast<uint8_t>(entry[4]);
    return true;
  }
  if (entry.size() < 6 || entry[4] != '#' ||
      entry.find_first_not_of("0123456789", 5) != std::string::npos || entry.size() > 8)
    return false;
  const int code = std::stoi(entry.substr(5));
  if (code < 1 || code > 255) return false;
  *key = static_cast<uint8_t>(code);
  return true;
}

// The steps in order; the malformed ones are counted in `rejected`.
std::vector<Step> parseScript(const std::string& text, int* rejected) {
  std::vector<Step> steps;
  for (const std::string& entry : splitList(text)) {
    if (entry.empty()) continue;
    Step step;
    const bool number = entry.find_first_not_of("0123456789") == std::string::npos;
    if (number && entry.size() <= 5 && std::stol(entry) <= 32767) {
      step.command = static_cast<platform::CommandNumber>(std::stol(entry));
    } else if (entry.rfind("shot:", 0) == 0) {
      std::string rest = entry.substr(5);
      if (!takeWindow(&rest, &step.click.window) || rest.size() <= 5 || rest[4] != ':') {
        ++*rejected;
        continue;
      }
      step.kind = Step::Kind::kShot;
      step.click.view = viewIdentifier(rest);
      step.path = rest.substr(5);
    } else if (entry.rfind("move:", 0) == 0) {
      std::string rest = entry.substr(5);
      if (!takeWindow(&rest, &step.click.window) || step.click.window.empty() ||
          !parsePoint(rest, &step.click.where)) {
        ++*rejected;
        continue;
      }
      step.kind = Step::Kind::kMove;
    } else if (entry.rfind("drag:", 0) == 0 && parseDrag(entry, &step.click)) {
      step.kind = Step::Kind::kDrag;
    } else if (entry.rfind("key:", 0) == 0 && parseKey(entry, &step.key)) {
      step.kind = Step::Kind::kKey;
    } else if (parseClick(entry, &step.click)) {
      step.kind = Step::Kind::kClick;
    } else {
      ++*rejected;
      continue;
    }
    steps.push_back(step);
  }
  return steps;
}

// The window titled `title`, or the active window for an empty title; said on the error stream
// when there is none.
platform::Window* namedWindow(TApplicationKiV& app, const std::string& title,
                              const char* variable) {
  if (title.empty()) return app.activeWindow();
  for (platform::Window* window : app.windows())
    if (!window->isFloating() && window->title() == title) return window;
  std::fprintf(stderr, "kiv: %s: no window is titled \"%s\"\n", variable, title.c_str());
  return nullptr;
}

// The view with that identifier in the window titled `title`; for an empty title, in the active
// window, else in the front-most shown palette that has one (palettes never become the active
// window). Said on the error stream when there is none.
platform::View* windowView(TApplicationKiV& app, const std::string& title, uint32_t id,
                           const char* variable) {
  platform::Window* window = namedWindow(app, title, variable);
  platform::View* view = window != nullptr ? window->findSubView(id) : nullptr;
  for (platform::Window* w : app.windows()) {
    if (view != nullptr || !title.empty()) break;
    if (w->isFloating() && w->isOpen() && w->isShown()) view = w->findSubView(id);
  }
  if (window != nullptr && view == nullptr)
    std::fprintf(stderr, "kiv: %s: the window \"%s\" has no view '%s'\n", variable,
                 window->title().c_str(), platform::fourCharText(id).c_str());
  else if (window == nullptr && title.empty() && view == nullptr)
    std::fprintf(stderr, "kiv: %s: no window has a view '%s'\n", variable,
                 platform::fourCharText(id).c_str());
  return view;
}

// A press at the click's point and a release at its end; a drag passes through eight points on
// the way, as a hand would.
constexpr int kPas = 8;

void click(TApplicationKiV& app, const Click& click, const char* variable) {
  platform::View* view = windowView(app, click.window, click.view, variable);
  if (view == nullptr) return;
  platform::Window& window = *view->window();
  const platform::Point from = view->localToWindow(click.where);
  const platform::Point to = view->localToWindow(click.to);
  app.mouseDown(window, from, click.modifiers);
  if (from.x != to.x || from.y != to.y) {
    for (int i = 1; i <= kPas; ++i)
      app.mouseMoved(
          window,
          platform::Point{from.x + (to.x - from.x) * i / kPas, from.y + (to.y - from.y) * i / kPas},
          click.modifiers);
  }
  app.mouseUp(window, to, click.modifiers);
}

// The content widget of a document window; null when it has none.
platform::QtContentWidget* contentOf(platform::QtWindowSystem& windows, platform::Window& window) {
  QWidget* widget = windows.widget(window);
  // A document window draws in its content widget; a palette is one itself.
  if (auto* top = dynamic_cast<platform::QtDocumentWindow*>(widget)) return top->content();
  return dynamic_cast<platform::QtContentWidget*>(widget);
}

// A drag from a view of one window to a view of another, made as the hand makes it, through the
// window system: the pointer put on the press point and pressed there, taken to the release point
// in eight moves and released, one event per turn of the loop (once the press has become a drag,
// Qt's drag and drop runs a loop of its own until the release). `then` runs after the release.
void dragAcross(TApplicationKiV& app, platform::QtWindowSystem& windows, const Click& c,
                const char* variable, std::function<void()> then) {
  platform::View* from = windowView(app, c.window, c.view, variable);
  platform::View* to = windowView(app, c.toWindow, c.toView, variable);
  platform::QtContentWidget* pressed =
      from != nullptr ? contentOf(windows, *from->window()) : nullptr;
  platform::QtContentWidget* released = to != nullptr ? contentOf(windows, *to->window()) : nullptr;
  if (pressed == nullptr || released == nullptr) {
    then();
    return;
  }
  const platform::Point a = from->localToWindow(c.where), b = to->localToWindow(c.to);
  const QPoint start = pressed->mapToGlobal(QPoint(a.x, a.y));
  const QPoint end = released->mapToGlobal(QPoint(b.x, b.y));
  const Qt::KeyboardModifiers modifiers =
      ((c.modifiers & platform::kShiftKey) ? Qt::ShiftModifier : Qt::NoModifier) |
      ((c.modifiers & platform::kOptionKey) ? Qt::AltModifier : Qt::NoModifier) |
      ((c.modifiers & platform::kControlKey) ? Qt::MetaModifier : Qt::NoModifier);
  QPointer<platform::QtContentWidget> widget(pressed);
  auto step = std::make_shared<std::function<void(int)>>();
  // Each event holds the steps until the last: then they let go of themselves.
  *step = [widget, start, end, modifiers, then, step](int i) {
    const bool last = i > kPas || widget == nullptr;
    // The next event is due before this one is sent: the move that starts the drag returns only
    // at the release.
    if (last) {
      QTimer::singleShot(10, [then, step] {
        then();
        *step = nullptr;
      });
    } else {
      QTimer::singleShot(10, [step, i] {
        if (*step) (*step)(i + 1);
      });
    }
    if (widget == nullptr) return;
    const QPoint at = start + (end - start) * i / kPas;
    const QEvent::Type type = i == 0      ? QEvent::MouseButtonPress
                              : i <= kPas ? QEvent::MouseMove
                                          : QEvent::MouseButtonRelease;
    QCursor::setPos(at);
    QMouseEvent event(type, QPointF(widget->mapFromGlobal(at)), QPointF(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      modifiers);
    QCoreApplication::sendEvent(widget, &event);
  };
  (*step)(0);
}

void typeKey(TApplicationKiV& app, uint8_t key) {
  const platform::KeyEvent event = platform::KeyEvent::ofChar(key);
  app.keyDown(event);
  app.keyUp(event);
}

void command(TApplicationKiV& app, platform::CommandNumber command, const char* variable) {
  if (!app.menuCommand(command) && !app.quitting())
    std::fprintf(stderr, "kiv: %s: command %d was not taken\n", variable, command);
}

// The view as the window shows it, drawn anew into an image file.
void picture(TApplicationKiV& app, platform::QtWindowSystem& windows, const Step& step) {
  constexpr const char* kVariable = "KIV_AUTOMATION_SCRIPT";
  // "SCRN": the whole screen, palettes and all.
  if (step.click.view == viewIdentifier("SCRN")) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr ||
        !screen->grabWindow(0).toImage().save(QString::fromStdString(step.path)))
      std::fprintf(stderr, "kiv: %s: the picture \"%s\" could not be written\n", kVariable,
                   step.path.c_str());
    return;
  }
  platform::View* view = windowView(app, step.click.window, step.click.view, kVariable);
  if (view == nullptr) return;
  platform::QtContentWidget* content = contentOf(windows, *view->window());
  const platform::Point corner = view->localToWindow(platform::Point{0, 0});
  const QRect area(corner.x, corner.y, view->frame().width(), view->frame().height());
  if (content == nullptr || !content->grab(area).toImage().save(QString::fromStdString(step.path)))
    std::fprintf(stderr, "kiv: %s: the picture \"%s\" could not be written\n", kVariable,
                 step.path.c_str());
}

// The window moved by the user to put its content's corner at the step's point of the screen.
void move(TApplicationKiV& app, const Step& step) {
  if (platform::Window* window = namedWindow(app, step.click.window, "KIV_AUTOMATION_SCRIPT"))
    window->dragTo(step.click.where);
}

// Step `next` and, at the next turn of the loop, the ones after it.
void runScript(TApplicationKiV& app, platform::QtWindowSystem& windows,
               std::shared_ptr<const std::vector<Step>> steps, size_t next) {
  if (next >= steps->size() || app.quitting()) return;
  const Step& step = (*steps)[next];
  constexpr const char* kVariable = "KIV_AUTOMATION_SCRIPT";
  // The next step comes at the next turn of the loop: the one that runs after this step, or the
  // one of a modal dialog that this step poses (its steps answer the dialog).
  auto scheduled = std::make_shared<bool>(false);
  auto goOn = [&app, &windows, steps, next, scheduled] {
    if (*scheduled) return;
    *scheduled = true;
    QTimer::singleShot(10,
                       [&app, &windows, steps, next] { runScript(app, windows, steps, next + 1); });
  };
  // What the window system has still to say (windows shown, moved, raised) is taken in first, so
  // that a step never meets a window half set up, however fast the machine.
  QGuiApplication::sync();
  windows.setModalStarted(goOn);
  switch (step.kind) {
    case Step::Kind::kCommand: command(app, step.command, kVariable); break;
    case Step::Kind::kClick: click(app, step.click, kVariable); break;
    case Step::Kind::kDrag:
      if (step.click.across) {
        // The steps after it go on once the drag is over.
        windows.setModalStarted(nullptr);
        dragAcross(app, windows, step.click, kVariable, goOn);
        return;
      }
      click(app, step.click, kVariable);
      break;
    case Step::Kind::kKey: typeKey(app, step.key); break;
    case Step::Kind::kShot: picture(app, windows, step); break;
    case Step::Kind::kMove: move(app, step); break;
  }
  windows.setModalStarted(nullptr);
  goOn();
}

void runAutomation(TApplicationKiV& app, const std::vector<Click>& clicks,
                   const std::vector<platform::CommandNumber>& commands) {
  for (const Click& c : clicks) click(app, c, "KIV_AUTOMATION_CLICKS");
  for (platform::CommandNumber c : commands) {
    if (app.quitting()) break;
    command(app, c, "KIV_AUTOMATION_COMMANDS");
  }
}

}  // namespace

Automation::Automation()
    : commands_(std::getenv("KIV_AUTOMATION_COMMANDS")),
      clicks_(std::getenv("KIV_AUTOMATION_CLICKS")),
      files_(std::getenv("KIV_AUTOMATION_FILES")),
      script_(std::getenv("KIV_AUTOMATION_SCRIPT")),
      scripted_(commands_ != nullptr || clicks_ != nullptr || files_ != nullptr ||
                script_ != nullptr),
      fileAnswers_(nullptr) {
  if (std::getenv("KIV_ECHO_MESSAGE_LINE") != nullptr) TKivDoc::SetEchoLigneMessage(true);
  // A scripted session stays in front whichever program has the keyboard: the program tests
  // share one display, and another's window taking the focus would send its pages away.
  if (scripted_) platform::followKeyboardOwner(false);
  if (files_ == nullptr) return;
  for (const std::string& entry : splitList(files_)) {
    if (entry.empty()) {
      fileAnswers_.cancelFile();
    } else {
      fileAnswers_.answerFile(entry);
    }
  }
}

platform::DialogHost* Automation::dialogs() { return scripted_ ? &dialogs_ : nullptr; }

platform::DialogReply Automation::Dialogs::poseDialog(int16_t templateNumber,
                                                      const platform::DialogValues& initial) {
  // The answer a user is most likely to give who did not ask for the dialog: a changed document
  // closes without its changes (the script saves what it wants kept), anything else takes its
  // default.
  platform::ItemId answer = platform::kCancelItem;
  const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  if (templateNumber == platform::kSaveChangesDialog) {
    answer = platform::kDontSaveItem;
  } else if (const platform::ViewTemplate* dialog = bundle.findView(templateNumber)) {
    if (platform::ItemId item = platform::defaultItem(*dialog); item != platform::kNoItem)
      answer = item;
  }
  platform::HeadlessDialogs host(&bundle);
  host.answerDialog(answer);
  platform::DialogReply reply = host.poseDialog(templateNumber, initial);
  const auto text = reply.values.find(platform::fourCharCode("stat"));
  std::fprintf(stderr, "kiv: dialog %d%s%s%s answered '%s' without being shown\n", templateNumber,
               text != reply.values.end() ? " (\"" : "",
               text != reply.values.end() ? text->second.text.c_str() : "",
               text != reply.values.end() ? "\")" : "",
               platform::fourCharText(reply.dismisser).c_str());
  return reply;
}

platform::FileDialogHost* Automation::fileAnswers() {
  return files_ != nullptr ? &fileAnswers_ : nullptr;
}

void Automation::start(TApplicationKiV& app, platform::QtWindowSystem& windows) {
  if (!scripted_) return;
  int rejected = 0;
  std::vector<platform::CommandNumber> posted =
      platform::parseCommandList(commands_ != nullptr ? commands_ : "", &rejected);
  if (rejected != 0)
    std::fprintf(stderr, "kiv: KIV_AUTOMATION_COMMANDS: %d entries are not command numbers\n",
                 rejected);
  rejected = 0;
  std::vector<Click> clicks = parseClicks(clicks_ != nullptr ? clicks_ : "", &rejected);
  if (rejected != 0)
    std::fprintf(stderr, "kiv: KIV_AUTOMATION_CLICKS: %d entries are not VIEW:x,y\n", rejected);
  rejected = 0;
  auto steps = std::make_shared<const std::vector<Step>>(
      parseScript(script_ != nullptr ? script_ : "", &rejected));
  if (rejected != 0)
    std::fprintf(stderr, "kiv: KIV_AUTOMATION_SCRIPT: %d entries are not steps\n", rejected);
  // After the initial state, which the loop runs first.
  QTimer::singleShot(0, [&app, &windows, clicks, posted, steps] {
    QTimer::singleShot(0, [&app, &windows, clicks, posted, steps] {
      runAutomation(app, clicks, posted);
      runScript(app, windows, steps, 0);
    });
  });
}

void Automation::reportFaults() const {
  for (const std::string& fault : fileAnswers_.errors())
    std::fprintf(stderr, "kiv: KIV_AUTOMATION_FILES: %s\n", fault.c_str());
}
