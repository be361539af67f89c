// The application window, its menus from the resources, and command dispatch on Qt Widgets.
#include "platform/qt/QtShell.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/qt/QtText.h"

namespace platform {

namespace {

// Submenus deeper than this are taken for a loop in the resources.
constexpr int kMaxMenuDepth = 8;

// A variable set to the empty string counts as unset, so `DISPLAY=` alone does not pass for a
// display.
bool nonEmptyVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// A title such as "Cut & Paste" becomes "Cut && Paste", which Qt draws with a single ampersand and
// no underlined letter.
QString menuText(const std::string& macRoman) {
  QString text = toQString(macRoman);
  text.replace(QLatin1Char('&'), QStringLiteral("&&"));  // '&' marks a mnemonic in Qt
  return text;
}

constexpr const char* kHowToRun =
    "run KiV in a desktop session, or under a virtual display with `xvfb-run -a kiv`";

QtMessageHandler gPreviousHandler = nullptr;

void startMessageHandler(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
  if (type == QtFatalMsg) {
    // The toolkit's own text blames the installation; the warnings before it name the display.
    std::fprintf(stderr, "kiv: the display cannot be opened: %s\n", kHowToRun);
    // Qt aborts the process once a fatal message's handler returns, so the exit is made here, with
    // status 2; _Exit runs no destructors or exit handlers on a toolkit that is only half started.
    std::_Exit(2);
  }
  if (gPreviousHandler != nullptr) {
    gPreviousHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  }
}

}  // namespace

// Pair each call with endToolkitStart: a second call in between would store startMessageHandler as
// its own predecessor, and it would then call itself without end.
void beginToolkitStart() { gPreviousHandler = qInstallMessageHandler(startMessageHandler); }

void endToolkitStart() { qInstallMessageHandler(gPreviousHandler); }

bool displayAvailable() {
  return nonEmptyVariable("DISPLAY") || nonEmptyVariable("WAYLAND_DISPLAY");
}

// The string is static so that the pointer returned stays valid after the call.
const char* noDisplayMessage() {
  static const std::string message = std::string("kiv: no display found: ") + kHowToRun;
  return message.c_str();
}

// Ctrl is part of each shortcut, the item's modifiers add to it: 's' with kMenuShift gives
// Ctrl+Shift+S. A key that is zero, a blank, a control character or outside ASCII gives an empty
// sequence, thus no shortcut.
QKeySequence keyEquivalent(const MenuItem& item) {
  const unsigned char key = static_cast<unsigned char>(item.key);
  if (key <= ' ' || key >= 0x7F) return QKeySequence();
  int code = std::toupper(key);  // Qt's key codes of printable ASCII are the upper-case characters
  code |= Qt::CTRL;
  if (item.modifiers & kMenuShift) code |= Qt::SHIFT;
  if (item.modifiers & kMenuOption) code |= Qt::ALT;
  if (item.modifiers & kMenuControl) code |= Qt::META;
  return QKeySequence(code);
}

QtShell::QtShell(const ResourceBundle& bundle, CommandHandler& handler)
    : bundle_(bundle), handler_(handler) {}

QtShell::~QtShell() = default;

bool QtShell::build(int16_t menuBar, std::string* error) {
  window_ = std::make_unique<QMainWindow>();
  window_->setWindowTitle(QStringLiteral("KiV"));
  window_->resize(900, 600);
  // The actions belonged to the window just replaced; their pointers must not outlive it.
  actions_.clear();

  const MenuBar* bar = bundle_.findMenuBar(menuBar, error);
  if (bar == nullptr) return false;
  for (int16_t id : bar->menus) {
    const Menu* resource = bundle_.findMenu(id, error);
    if (resource == nullptr) return false;
    QMenu* menu = window_->menuBar()->addMenu(menuText(resource->title));
    if (!fillMenu(menu, *resource, 0, error)) return false;
  }
  return true;
}

// Fills `menu` item by item, calling itself for submenus. A failure stops at once and leaves the
// items already added.
bool QtShell::fillMenu(QMenu* menu, const Menu& resource, int depth, std::string* error) {
  for (const MenuItem& item : resource.items) {
    if (item.separator) {
      menu->addSeparator();
      continue;
    }
    if (item.submenu != 0) {
      // The menu bar's menus are at depth 0, so a menu that names itself as submenu is filled at
      // depths 0 to 8 and refused at the next level.
      const Menu* sub = depth < kMaxMenuDepth ? bundle_.findMenu(item.submenu, error) : nullptr;
      if (sub == nullptr) {
        if (error != nullptr && depth >= kMaxMenuDepth)
          *error = "menu " + std::to_string(resource.id) + ": submenus nested too deep (a loop?)";
        return false;
      }
      QMenu* child = menu->addMenu(menuText(item.text));
      child->setEnabled(item.enabled);
      if (!fillMenu(child, *sub, depth + 1, error)) return false;
      continue;
    }
    QAction* action = menu->addAction(menuText(item.text));
    action->setShortcut(keyEquivalent(item));
    action->setEnabled(item.enabled);
    if (item.command != 0) {
      const CommandNumber command = item.command;
      // The command is captured by value, and the action as context ends the connection when it is
      // destroyed.
      QObject::connect(action, &QAction::triggered, action, [this, command] { dispatch(command); });
      actions_.emplace(command, action);
    }
  }
  return true;
}

QAction* QtShell::action(CommandNumber command) const {
  auto found = actions_.find(command);
  return found != actions_.end() ? found->second : nullptr;
}

// The handler comes first: quit is done here only when it returns false for that command.
void QtShell::dispatch(CommandNumber command) {
  if (handler_.doMenuCommand(command)) return;
  if (command == kCommandQuit) quit(0);
}

// Runs the commands in order from the event loop, not during this call; the timer is dropped if
// the window goes first.
void QtShell::postCommands(std::vector<CommandNumber> commands) {
  QTimer::singleShot(0, window_.get(), [this, commands = std::move(commands)] {
    for (CommandNumber command : commands) {
      // QApplication::exit only takes effect back in the event loop, so the commands after a quit
      // must be stopped here.
      if (quitting_) break;
      QAction* menuAction = action(command);
      // An enabled item is triggered as a click would; a command without one, or whose item is
      // disabled, goes straight to dispatch.
      if (menuAction != nullptr && menuAction->isEnabled()) {
        menuAction->trigger();
      } else {
        dispatch(command);
      }
    }
  });
}

// Needs the window made by build. Returns the status given to quit.
int QtShell::run() {
  quitting_ = false;
  window_->show();
  return QApplication::exec();
}

void QtShell::quit(int status) {
  quitting_ = true;
  QApplication::exit(status);
}

void QtShell::showMessage(const std::string& text, bool warning) {
  std::fprintf(stderr, "kiv: %s\n", text.c_str());
  if (!messageBoxes_) return;
  const QString message = QString::fromStdString(text);
  if (warning) {
    QMessageBox::warning(window_.get(), QStringLiteral("KiV"), message);
  } else {
    QMessageBox::information(window_.get(), QStringLiteral("KiV"), message);
  }
}

}  // namespace platform
