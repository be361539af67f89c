// The program's Qt shell: the application window with the menu bar built from the 'MBAR' and 'MENU'
// resources, each chosen item sent as its command number to the program's command handler, and the
// end of the event loop on Quit or when the last window closes.
#pragma once

#include <QKeySequence>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/framework/Commands.h"

class QAction;
class QMainWindow;
class QMenu;

namespace platform {

// True when a display server is named (DISPLAY or WAYLAND_DISPLAY); asked before any Qt object
// exists.
bool displayAvailable();

// The line printed when there is no display.
const char* noDisplayMessage();

// Between these two calls (around the construction of the QApplication) a fatal failure of the
// toolkit to reach the display ends the program with its message and the no-display line, status 2,
// instead of an abort.
void beginToolkitStart();
void endToolkitStart();

// The key sequence of a menu item's key equivalent: the old Command key is Ctrl, Option is Alt,
// Control is Meta; an empty sequence when the item has none.
QKeySequence keyEquivalent(const MenuItem& item);

class QtShell {
 public:
  QtShell(const ResourceBundle& bundle, CommandHandler& handler);
  ~QtShell();
  QtShell(const QtShell&) = delete;
  QtShell& operator=(const QtShell&) = delete;

  // Makes the application window and its menu bar (before anything else is asked of the shell) from
  // 'MBAR' `menuBar`. False, with a message naming the missing menu bar or menu, when the bundle
  // lacks one.
  bool build(int16_t menuBar, std::string* error);

  QMainWindow* window() const { return window_.get(); }
  // The menu action that sends `command`; null when no menu item does.
  QAction* action(CommandNumber command) const;

  // Sends a command to the handler; a Quit that it does not take ends the event loop.
  void dispatch(CommandNumber command);
  // Commands sent one after the other once the event loop runs, each through its menu action when
  // it has one; the rest are dropped once the loop is asked to end.
  void postCommands(std::vector<CommandNumber> commands);

  // Shows the window and runs the event loop; the program's exit status.
  int run();
  void quit(int status = 0);

  // A message to the user: one line on the error stream, and a message box unless message boxes
  // are off (scripted sessions).
  void showMessage(const std::string& text, bool warning = true);
  void setMessageBoxes(bool on) { messageBoxes_ = on; }

 private:
  bool fillMenu(QMenu* menu, const Menu& resource, int depth, std::string* error);

  const ResourceBundle& bundle_;
  CommandHandler& handler_;
  std::unique_ptr<QMainWindow> window_;
  std::map<CommandNumber, QAction*> actions_;
  bool quitting_ = false;
  bool messageBoxes_ = true;
};

}  // namespace platform
