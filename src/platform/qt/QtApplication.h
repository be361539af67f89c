// The program's QApplication. Every event that Qt hands to the program passes through its notify:
// an exception that a handler lets out (a file too large for memory, a failed allocation) ends
// there, where the event is dropped, the failure is shown and the program goes on with its
// documents as they are, instead of Qt ending the program with the unsaved work.
#pragma once

#include <QApplication>
#include <functional>
#include <string>

namespace platform {

class QtApplication : public QApplication {
 public:
  QtApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The text shown when an event failed, asked for at the failure (the program's messages are
  // loaded after the application is made). Without one a plain English text is shown.
  static void setFailureText(std::function<std::string()> text);

  // Events whose handler failed so far.
  static int failedEvents();
};

}  // namespace platform
