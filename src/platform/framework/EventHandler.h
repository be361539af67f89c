// The target chain: every object that can take a menu command, a key or idle time is an event
// handler, linked to the next one up (a view to its superview, a window to its document, a document
// to the application). A command or key that a handler does not take goes on to the next one; a
// command that no one takes is refused. Menu set-up travels the same chain, each handler enabling
// the commands it takes.
#pragma once

#include <cstdint>
#include <map>

#include "platform/framework/Commands.h"
#include "platform/framework/Events.h"

namespace platform {

// The enabled and checked state of commands during one menu set-up. Everything starts disabled;
// a command no handler enables stays disabled.
class MenuSetup {
 public:
  void enable(CommandNumber command, bool on = true) { enabled_[command] = on; }
  void check(CommandNumber command, bool on = true) { checked_[command] = on; }
  bool isEnabled(CommandNumber command) const {
    auto found = enabled_.find(command);
    return found != enabled_.end() && found->second;
  }
  bool isChecked(CommandNumber command) const {
    auto found = checked_.find(command);
    return found != checked_.end() && found->second;
  }
  const std::map<CommandNumber, bool>& enabledStates() const { return enabled_; }

 private:
  std::map<CommandNumber, bool> enabled_;
  std::map<CommandNumber, bool> checked_;
};

// Events that controls report to the handlers above them (doEvent): what happened to the control.
inline constexpr int32_t kButtonHit = 3;
inline constexpr int32_t kCheckBoxHit = 4;
inline constexpr int32_t kCellHit = 8;  // a cell of a grid or list was clicked
inline constexpr int32_t kPopupHit = 11;
inline constexpr int32_t kRadioHit = 12;
inline constexpr int32_t kDisclosureHit = 20;

// How often a handler wants idle time, in ticks; kNoIdle asks for none.
inline constexpr int32_t kNoIdle = -1;

class EventHandler {
 public:
  EventHandler() = default;
  virtual ~EventHandler();
  EventHandler(const EventHandler&) = delete;
  EventHandler& operator=(const EventHandler&) = delete;

  // The next handler up the chain; null at the application.
  virtual EventHandler* nextHandler() const { return next_; }
  void setNextHandler(EventHandler* next) { next_ = next; }

  // A menu command: true when taken. The default passes it on.
  virtual bool doMenuCommand(CommandNumber command);
  // Enables the commands this handler takes; the default passes the set-up on.
  virtual void doSetupMenus(MenuSetup& menus);
  // A key pressed or released (without the Command key): true when taken. The defaults pass on.
  virtual bool doKeyEvent(const KeyEvent& event);
  virtual bool doKeyUp(const KeyEvent& event);
  // An event reported by `source` (a control hit, ...); the default passes it on.
  virtual void doEvent(int32_t eventNumber, EventHandler* source);

  // Idle time, not chained: the application gives it to every handler that asks for it.
  virtual bool doIdle(IdlePhase phase);
  int32_t idleFrequency() const { return idleFrequency_; }
  void setIdleFrequency(int32_t ticks) { idleFrequency_ = ticks; }
  uint32_t lastIdle = 0;

  // Becoming the current target: the old target is asked to resign, this one to become it; after
  // the change the old one hears resignedTarget() and this one becameTarget().
  virtual bool willingToBecomeTarget() { return true; }
  virtual bool willingToResignTarget() { return true; }
  virtual void becameTarget() {}
  virtual void resignedTarget() {}
  bool becomeTarget();
  bool isTarget() const;

 private:
  EventHandler* next_ = nullptr;
  int32_t idleFrequency_ = kNoIdle;
};

}  // namespace platform
