// The guard around the delivery of every event.
#include "platform/qt/QtApplication.h"

#include <QtGlobal>
#include <clocale>
#include <exception>

#include "platform/framework/Application.h"

namespace platform {

namespace {

int gEchecs = 0;

// Counts the failure and writes it on the error stream, letting nothing out.
void Signaler(const char* quoi) noexcept {
  ++gEchecs;
  try {
    qWarning("an event handler failed: %s", quoi);
  } catch (...) {
  }
}

}  // namespace

// The toolkit sets the C library's locale from the user's environment: the numbers of every file
// the program writes or reads (PostScript, styles, preferences, exports) are in the C locale, so
// LC_NUMERIC goes back to it. The user's decimal separator is read apart (platform/Locale.h).
QtApplication::QtApplication(int& argc, char** argv) : QApplication(argc, argv) {
  std::setlocale(LC_NUMERIC, "C");
}

// The guard only notes the failure: the message is said by the application from its loop once the
// handler has unwound, a burst of failures once (a modal alert posed here would serve the events
// that fail, a failing repaint stacking alerts under each other).
bool QtApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    Signaler(e.what());
  } catch (...) {
    Signaler("unknown exception");
  }
  if (Application* app = Application::current()) app->handlerFailed();
  return false;
}

void QtApplication::setFailureText(std::function<std::string()> text) {
  Application::setHandlerFailureText(std::move(text));
}

int QtApplication::failedEvents() { return gEchecs; }

}  // namespace platform
