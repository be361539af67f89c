// The guard around the delivery of every event.
#include "platform/qt/QtApplication.h"

#include <QtGlobal>
#include <exception>

#include "platform/framework/Application.h"

namespace platform {

namespace {

std::function<std::string()>& TexteEchec() {
  static std::function<std::string()> texte;
  return texte;
}

int gEchecs = 0;

// Says that an event failed, without letting anything out: this runs inside Qt's delivery.
void SignalerEchec(const char* quoi) noexcept {
  ++gEchecs;
  try {
    qWarning("an event handler failed: %s", quoi);
    QApplication::beep();
    std::string texte = TexteEchec() ? TexteEchec()() : std::string();
    if (texte.empty()) texte = "This operation could not be completed.";
    if (Application* app = Application::current()) app->reportFailure(texte);
  } catch (...) {
    // Nothing more can be said: even the message could not be made.
  }
}

}  // namespace

QtApplication::QtApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QtApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    SignalerEchec(e.what());
  } catch (...) {
    SignalerEchec("unknown exception");
  }
  return false;
}

void QtApplication::setFailureText(std::function<std::string()> text) {
  TexteEchec() = std::move(text);
}

int QtApplication::failedEvents() { return gEchecs; }

}  // namespace platform
