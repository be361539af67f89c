// The default behaviour of the target chain: pass everything on.
#include "platform/framework/EventHandler.h"

#include "platform/framework/Application.h"

namespace platform {

// Derived parts are already destroyed here, so a virtual call on this pointer reaches only
// EventHandler's own versions. With no current application there is nobody to tell.
EventHandler::~EventHandler() {
  if (Application* app = Application::current()) app->handlerGone(this);
}

// Asks the virtual nextHandler() rather than reading next_, because a class such as Document
// overrides the link. The chain's end, a null next, answers false: not taken.
bool EventHandler::doMenuCommand(CommandNumber command) {
  EventHandler* next = nextHandler();
  return next != nullptr && next->doMenuCommand(command);
}

void EventHandler::doSetupMenus(MenuSetup& menus) {
  if (EventHandler* next = nextHandler()) next->doSetupMenus(menus);
}

bool EventHandler::doKeyEvent(const KeyEvent& event) {
  EventHandler* next = nextHandler();
  return next != nullptr && next->doKeyEvent(event);
}

bool EventHandler::doKeyUp(const KeyEvent& event) {
  EventHandler* next = nextHandler();
  return next != nullptr && next->doKeyUp(event);
}

// Passes the original source up unchanged, so a handler several links above still sees which
// object reported the event.
void EventHandler::doEvent(int32_t eventNumber, EventHandler* source) {
  if (EventHandler* next = nextHandler()) next->doEvent(eventNumber, source);
}

bool EventHandler::doIdle(IdlePhase) { return false; }

bool EventHandler::becomeTarget() {
  Application* app = Application::current();
  return app != nullptr && app->setTarget(this);
}

bool EventHandler::isTarget() const {
  Application* app = Application::current();
  return app != nullptr && app->target() == this;
}

}  // namespace platform
