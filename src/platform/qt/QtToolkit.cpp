// Bringing up the toolkit, where Qt keeps its settings, and the key sequences of menu items.
#include "platform/qt/QtToolkit.h"

#include <QSettings>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/FileAccess.h"
#include "platform/Files.h"
#include "platform/qt/QtGLContext.h"
#include "platform/qt/QtImages.h"

namespace platform {

namespace {

bool nonEmptyVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

constexpr const char* kHowToRun =
    "run KiV in a desktop session, or under a virtual display with `xvfb-run -a kiv`";

QtMessageHandler gPreviousHandler = nullptr;

void startMessageHandler(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
  if (type == QtFatalMsg) {
    // The toolkit's own text blames the installation; the warnings before it name the display.
    std::fprintf(stderr, "kiv: the display cannot be opened: %s\n", kHowToRun);
    std::_Exit(2);
  }
  if (gPreviousHandler != nullptr) {
    gPreviousHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  }
}

}  // namespace

void keepToolkitSettingsInPreferences() {
  const std::filesystem::path folder = preferencesFolder();
  if (folder.empty()) return;
  const QString path = QString::fromStdString(folder.string());
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, path);
  // Qt makes its settings file as any new file (0644 under the usual umask) and keeps the rights
  // of the file it replaces: the file is there first, the user's alone as the program's others.
  const std::filesystem::path settings = folder / "QtProject.conf";
  if (FILE* made = openOwnFileStream(settings, "a")) std::fclose(made);
  std::error_code ec;
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(settings, ec)))
    std::filesystem::permissions(
        settings, std::filesystem::perms::group_all | std::filesystem::perms::others_all,
        std::filesystem::perm_options::remove, ec);
}

void beginToolkitStart() {
  keepToolkitSettingsInPreferences();
  gPreviousHandler = qInstallMessageHandler(startMessageHandler);
}

// The toolkit is up: library pictures can be read from now on.
void endToolkitStart() {
  qInstallMessageHandler(gPreviousHandler);
  installQtPictureReader();
  installQtGL();
}

bool displayAvailable() {
  return nonEmptyVariable("DISPLAY") || nonEmptyVariable("WAYLAND_DISPLAY");
}

const char* noDisplayMessage() {
  static const std::string message = std::string("kiv: no display found: ") + kHowToRun;
  return message.c_str();
}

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

}  // namespace platform
