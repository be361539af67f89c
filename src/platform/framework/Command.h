// Commands: actions the framework runs after the current event (deferred commands posted by
// tools, dialogs and documents), with flags saying whether they can be undone and whether they
// change their document; trackers are commands that follow a press of the mouse from its begin
// phase through its continue phases to its end.
#pragma once

#include <cstdint>

#include "platform/framework/Commands.h"
#include "platform/framework/Events.h"

namespace platform {

class EventHandler;
class View;

class Command {
 public:
  // `context` is the handler the command acts for (a document, a view, the application); null means
  // the application.
  Command(CommandNumber number, EventHandler* context, bool canUndo, bool causesChange)
      : number_(number), context_(context), canUndo_(canUndo), causesChange_(causesChange) {}
  virtual ~Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  virtual void doIt() {}
  virtual void undoIt() {}
  virtual void redoIt() { doIt(); }
  // Called when the command can no longer be undone (another undoable command replaced it).
  virtual void commit() {}

  CommandNumber number() const { return number_; }
  EventHandler* context() const { return context_; }
  void setContext(EventHandler* context) { context_ = context; }
  bool canUndo() const { return canUndo_; }
  bool causesChange() const { return causesChange_; }
  void setCanUndo(bool on) { canUndo_ = on; }
  void setCausesChange(bool on) { causesChange_ = on; }

 private:
  CommandNumber number_;
  EventHandler* context_;
  bool canUndo_;
  bool causesChange_;
};

// A command that follows a press. The framework calls trackMouse with the begin phase at the press
// (anchor, previous and next all the press point), with the continue phase at every movement while
// the button is down, and with the end phase at the release; trackFeedback shows the moving
// feedback (turned off at the old point, on at the new one). `mouseDidMove` becomes true once the
// pointer has left the press point by more than the hysteresis. Points are in the tracker's view.
// When trackMouse returns null tracking stops at once and the tracker is dropped; the tracker it
// returns at the end phase is then run as a command (doIt) unless it is dropped too.
class Tracker : public Command {
 public:
  Tracker(CommandNumber number, EventHandler* context, bool canUndo, bool causesChange, View* view,
          Point start)
      : Command(number, context, canUndo, causesChange), view_(view), start_(start) {}

  virtual Tracker* trackMouse(TrackPhase phase, Point anchor, Point previous, Point next,
                              bool mouseDidMove) {
    (void)phase, (void)anchor, (void)previous, (void)next, (void)mouseDidMove;
    return this;
  }
  virtual void trackFeedback(TrackPhase phase, Point anchor, Point previous, Point next,
                             bool mouseDidMove, bool turnItOn) {
    (void)phase, (void)anchor, (void)previous, (void)next, (void)mouseDidMove, (void)turnItOn;
  }
  // Lets the tracker limit where the pointer may go (to one axis, to a grid); the default leaves
  // it.
  virtual Point trackConstrain(Point anchor, Point previous, Point next) {
    (void)anchor, (void)previous;
    return next;
  }

  View* view() const { return view_; }
  Point start() const { return start_; }

 private:
  View* view_;
  Point start_;
};

}  // namespace platform
