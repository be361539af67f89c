// Windows: the top of a view tree, placed on the screen by its frame in global coordinates. A
// window belongs to a document (or to the application), is opened, shown, selected (brought to the
// front and made active) and closed; document windows carry the menu bar, floating palettes float
// above them and never become active. The window keeps the invalid area of its views until the
// next update and can be staggered, kept within move bounds and centred.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/View.h"

namespace platform {

class Application;

// Where a window of `size` goes when centred on `reference`: horizontally in the middle; vertically
// in the middle for a plain window, a third of the free height down for a dialog.
Point centredIn(const Rect& reference, Point size, bool horizontally, bool vertically,
                bool forDialog, Point current);

class Window : public View {
 public:
  Window() = default;
  ~Window() override;

  uint32_t standardSignature() const override {
    return floating_ ? kFloatingWindowSignature : kWindowSignature;
  }
  void readTemplate(const ViewNode& node) override;
  Window* window() override { return this; }
  Document* document() const override { return document_; }
  void setDocument(Document* document) { document_ = document; }
  EventHandler* nextHandler() const override;
  // Close is enabled exactly when the window has a close box; in the modal state Quit is not.
  void doSetupMenus(MenuSetup& menus) override;
  // Close chosen while the target is in this window closes this window, as its close box does:
  // a palette or a settings window goes, never the document behind it (which closes only with
  // its last document window).
  bool doMenuCommand(CommandNumber command) override;
  // Escape reaching a settings window (floating, taking the keyboard, with a close box) closes it
  // as its close box does; outside a posed dialog only.
  bool doKeyEvent(const KeyEvent& event) override;
  // Called before every mouse event of the window (press, move, release, wheel) goes to its
  // views; nothing by default.
  virtual void mouseEventArriving() {}

  // The subview `id`, which must be of class `signature` (any class when 0). Null, with the error
  // naming the template, the view and the class, when the window lacks it.
  View* requiredSubView(uint32_t id, uint32_t signature, std::string* error);

  // UTF-8: a window is named after its document's file (a template's title is converted).
  const std::string& title() const { return title_; }
  void setTitle(std::string title);

  // ---- Kind ----------------------------------------------------------------------------------
  // A floating window (a palette) stays above document windows and never becomes active.
  bool isFloating() const { return floating_; }
  void setFloating(bool on) { floating_ = on; }
  // A floating window that takes the keyboard when clicked (a settings window with fields, as
  // opposed to a tool palette, which leaves the keys to the document window): the keys typed there
  // act on it, Close closes it. Template setting "keyboard".
  bool takesKeyboard() const { return takesKeyboard_; }
  void setTakesKeyboard(bool on) { takesKeyboard_ = on; }
  bool hasCloseBox() const { return closeBox_; }
  void setCloseBox(bool on) { closeBox_ = on; }
  // When set (the default), closing the document's last such window closes the document; palettes
  // never close it.
  bool closesDocument() const { return closesDocument_; }
  void setClosesDocument(bool on) { closesDocument_ = on; }
  // The 'MBAR' shown with this window; 0 for none (palettes, dialogs).
  int16_t menuBar() const { return menuBar_; }
  void setMenuBar(int16_t id) { menuBar_ = id; }
  // The template the window was made from; 0 when made by code.
  int16_t templateNumber() const { return templateNumber_; }
  // The window this one is opened for (a pop-up's grid: the window of its item), which the window
  // system keeps it above; null for none. Given before the window opens.
  Window* owner() const { return owner_; }
  void setOwner(Window* owner) { owner_ = owner; }

  // ---- Life ----------------------------------------------------------------------------------
  // Gives the window to the window system and the application's window list (hidden until shown).
  void open();
  bool isOpen() const { return open_; }
  void showWindow(bool on);
  // Brings the window to the front of its layer and, unless floating, makes it the active window.
  void select();
  bool isActive() const { return active_; }
  // A settings window that opens takes the keyboard, as a dialog does: its target view (or the
  // window) becomes the target and the window system gives it the keys. A window that does not
  // take the keyboard, or is not shown, leaves them where they are.
  void takeKeyboard();
  // Activation changes: the window's target view becomes the target when it becomes active.
  virtual void setActiveState(bool active);
  virtual void activate(bool active) { (void)active; }
  // The program is going to the background (another program takes the keyboard): a shown
  // floating window hides until the program comes back (regainedControl).
  virtual void aboutToLoseControl();
  // The program came back: a window hidden as it went shows again.
  void regainedControl();
  // Collapsed by the window system (minimised to the task bar): the window stays open and shown
  // but is never the active window until it is expanded again. `collapse` is the window's answer
  // to the change; this one hands the activation on: collapsing, to the next document window (or
  // to none, the application then being the target); expanding, the window comes to the front and
  // becomes active, as a click on it would make it.
  bool isCollapsed() const { return collapsed_; }
  virtual void collapse(bool collapsed);
  // Closes the window; a document's last closing window closes the document (which may ask to
  // save). False when the close was refused (the save question was cancelled).
  virtual bool close();
  // The user clicked the close box.
  virtual bool goAwayByUser() { return close(); }

  // The view that becomes the target when the window is activated (the window itself when none).
  View* targetView() const { return targetView_; }
  void setTargetView(View* view) { targetView_ = view; }

  // ---- Placement (global coordinates) -------------------------------------------------------
  // The frame of a window is its content rectangle on the screen.
  void setFrame(const Rect& frame, bool invalidate = true) override;
  // The rectangle the window's top-left corner must stay within when the user drags it; the
  // default is the screen, widened by the window's own size but for the top.
  virtual Rect dynamicMoveBounds() const;
  // Moves the window by the user's drag to `location`, kept within the move bounds.
  void dragTo(Point location);
  // Whether the user has dragged the window to another place since it was made.
  bool draggedByUser() const { return dragged_; }
  // The smallest and largest sizes (width, height) the user may give the window.
  void setResizeLimits(Point minimum, Point maximum);
  Point minimumSize() const { return minimumSize_; }
  Point maximumSize() const { return maximumSize_; }
  // The frame the zoom box gives: the screen's free area by default, within the resize limits.
  virtual Rect standardStateFrame() const;
  // The zoom box: between the standard frame and the frame the user gave the window.
  virtual void zoom();
  bool zoomed() const { return zoomed_; }
  // Called as a document window first opens: lets the window fit itself to the screen (the default
  // keeps the template's size).
  virtual void adaptToScreen() {}
  // Places the window `count` + 1 steps of `offset` from the top-left of the screen's free area,
  // its whole extent on the screen counted (WindowSystem::frameOutset). Where the next step would
  // leave that area the cascade goes round, each round starting one step further right than the
  // last, and back at the left once a round would leave the screen at its right; it goes one step
  // further where another window lies exactly.
  virtual void simpleStagger(Point offset, int32_t count);
  static constexpr Point kStaggerStep{20, 20};
  static constexpr int32_t kMaxStaggerSteps = 1000;
  // Centres the window on the screen, or over the front window when `forDialog` (a third of the
  // free height down).
  void center(bool horizontally, bool vertically, bool forDialog);

  // ---- Invalid area --------------------------------------------------------------------------
  void invalidateWindow(const Rect& area);
  void validateWindow(const Rect& area);
  const Rect& invalidArea() const { return invalid_; }
  // Draws every shown view over `area` (window coordinates) and validates it.
  void drawContents(const Rect& area, const std::function<void(View&, const Rect&)>& drawView);
  // The area to draw now, emptied.
  Rect takeInvalidArea();

  // The back end's handle of the window.
  void* nativeHandle = nullptr;

 private:
  friend class Application;
  Document* document_ = nullptr;
  Window* owner_ = nullptr;
  std::string title_;
  bool floating_ = false;
  bool hiddenInBackground_ = false;
  bool collapsed_ = false;
  bool closeBox_ = true;
  bool takesKeyboard_ = false;
  bool closesDocument_ = true;
  bool dragged_ = false;
  int16_t menuBar_ = 0;
  int16_t templateNumber_ = 0;
  bool open_ = false;
  bool active_ = false;
  bool closing_ = false;
  View* targetView_ = nullptr;
  Rect invalid_;
  Point minimumSize_{16, 16};
  Point maximumSize_{32767, 32767};
  Rect userFrame_;
  bool zoomed_ = false;
};

}  // namespace platform
