// A window made from a 'View' template posed as a modal dialog: while it is posed it takes every
// event and the program is in the modal state; the call returns the item that dismissed it. Buttons
// dismiss unless their template says "dismiss": 0, Return stands for the default item and Escape
// for the cancel item (DialogTemplate.h), the close box for cancel. The window reopens where the
// user last left a window of the same placement (its template by default) during the run. The back
// end runs the nested loop: Qt a QEventLoop with the window application-modal, the headless back
// end its scripted answers, the tests a script of steps.
#pragma once

#include <cstdint>

#include "platform/framework/Dialogs.h"
#include "platform/framework/EventHandler.h"
#include "platform/framework/View.h"

namespace platform {

class Application;
class Window;
class ModalWindow;

// What a back end does for a modal window.
class ModalRunner {
 public:
  virtual ~ModalRunner() = default;
  // The window is open but not shown yet: what the back end needs before showing it.
  virtual void prepareModal(ModalWindow& dialog) { (void)dialog; }
  // The window is shown and selected: runs events until dialog.dismissed().
  virtual void runModal(ModalWindow& dialog) = 0;
  // dialog.dismissed() became true: the loop of runModal may end.
  virtual void endModal(ModalWindow& dialog) { (void)dialog; }
};

// The runner of the program; null until a back end installs one.
ModalRunner* modalRunner();
void setModalRunner(ModalRunner* runner);
// Installs a runner for the life of a scope and puts the previous one back.
class ScopedModalRunner {
 public:
  explicit ScopedModalRunner(ModalRunner* runner);
  ~ScopedModalRunner();
  ScopedModalRunner(const ScopedModalRunner&) = delete;
  ScopedModalRunner& operator=(const ScopedModalRunner&) = delete;

 private:
  ModalRunner* previous_;
};

// Where windows were last left during the run, by placement key; (0, 0) for a key never placed.
Point rememberedPosition(int32_t key);
void rememberPosition(int32_t key, Point where);
// Forgets every place (the state of a new launch).
void forgetPositions();

// The modal dialog `window` is taken as; null for other windows.
ModalWindow* modalDialogOf(const Window* window);

class ModalWindow : public EventHandler {
 public:
  // Takes `window` (made from a template, not yet open) as a dialog: no menu bar, it never closes
  // its document, its events go through this object. `placement` is the key of its remembered
  // position; 0 stands for the window's template number.
  explicit ModalWindow(Window& window, int32_t placement = 0);
  // Closes the window when pose() did not.
  ~ModalWindow() override;
  ModalWindow(const ModalWindow&) = delete;
  ModalWindow& operator=(const ModalWindow&) = delete;

  Window& window() const { return *window_; }
  int16_t templateNumber() const;
  int32_t placement() const { return placement_; }

  // Moves the window to its remembered position (when it has one), opens it, shows it in front and
  // runs the modal loop; once an item dismissed it, remembers where it is and closes it. The
  // dismissing item; the cancel item when no runner is installed (the failure is reported).
  ItemId pose();
  bool dismissed() const { return dismisser_ != kNoItem; }
  ItemId dismisser() const { return dismisser_; }
  // Ends the loop with `item`. The item that has the target must let it go first (a field whose
  // text is refused keeps it): false, and the dialog goes on, when it does not.
  bool dismiss(ItemId item);
  // True while the dialog asks its target to let go because it is being cancelled: a field then
  // neither refuses nor stores.
  bool cancelling() const { return ending_ != kNoItem && ending_ == cancelItem(); }
  // The item the dialog is ending with while it asks its target to let go; kNoItem otherwise.
  ItemId ending() const { return ending_; }
  // The items Return and Escape stand for.
  ItemId defaultItem() const;
  ItemId cancelItem() const;

  // ---- Target chain (between the window and its document) ---------------------------------------
  EventHandler* nextHandler() const override;
  void doEvent(int32_t eventNumber, EventHandler* source) override;
  bool doKeyEvent(const KeyEvent& event) override;

  // True once the dialog closes its window itself (a close asked by anyone else cancels it).
  bool closing() const { return closed_; }

 private:
  Window* window_;
  int32_t placement_;
  ItemId dismisser_ = kNoItem;
  ItemId ending_ = kNoItem;  // the item dismiss() is ending the dialog with, while it asks
  bool posing_ = false;
  bool closed_ = false;
};

}  // namespace platform
