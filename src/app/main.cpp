// Entry point of the program: checks that a display exists, brings up the Qt back end and the
// resource bundle, opens the application window with its menu bar and runs the event loop until
// Quit or until the last window closes.
//
// KIV_AUTOMATION_COMMANDS, when set, names command numbers ("36", "10,36") that are sent through
// the menus once the event loop runs, as if the user had chosen them; such a scripted session
// reports problems on the error stream only, never in a message box that would wait for a user.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/framework/Commands.h"
#include "platform/framework/Dialogs.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtShell.h"
#include "render/Fontes.h"
#include "render/ServicesRendu.h"
#include "render/TDessinDevice.h"

namespace {

constexpr int16_t kMenuBar = 128;

// The commands of the application: none is acted on yet, so Quit falls to the shell.
class ApplicationCommands : public platform::CommandHandler {
 public:
  bool doMenuCommand(platform::CommandNumber) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  if (!platform::displayAvailable()) {
    std::fprintf(stderr, "%s\n", platform::noDisplayMessage());
    return 2;
  }

  // What the lower folders ask of the program: the answers of a program without documents, the
  // current unit from the application preferences, fonts and flattening from the drawing devices.
  static ServicesRendu services;
  ServicesDocument::Installer(&services);

  const char* automation = std::getenv("KIV_AUTOMATION_COMMANDS");
  const bool scripted = automation != nullptr;

  platform::beginToolkitStart();
  QApplication application(argc, argv);
  platform::endToolkitStart();
  QApplication::setApplicationName(QStringLiteral("KiV"));

  // The drawing system: anti-aliased context drawing, the font table of the installed families,
  // the system beep.
  gUseQuartz = true;
  static platform::QtFonts polices;
  static Fontes fontes;
  fontes.Init(polices);
  InstallerFontes(&fontes, &polices);
  platform::gfx::setBeepHandler(&platform::qtBeep);

  ApplicationCommands commands;
  platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  platform::QtShell shell(bundle, commands);
  shell.setMessageBoxes(!scripted);

  if (!bundle.errors().empty()) {
    const size_t more = bundle.errors().size() - 1;
    shell.showMessage(
        "the resource bundle cannot be used: " + bundle.errors().front() +
        (more != 0 ? " (and " + std::to_string(more) + " more faults)" : std::string()));
    return 1;
  }
  std::string error;
  if (!shell.build(kMenuBar, &error)) {
    shell.showMessage("the resource bundle in \"" + platform::ResourceBundle::defaultFolder() +
                      "\" cannot be used: " + error);
    return 1;
  }

  platform::QtDialogs dialogs(&bundle);
  platform::ScopedDialogHosts hosts(&dialogs, &dialogs);

  // Every file the program writes goes to the preferences folder; without it the program still
  // runs.
  platform::preferencesFolder();
  const std::string folderError = platform::takePreferencesFolderError();
  if (!folderError.empty()) {
    // Said once the window is up, so that the message shows over it.
    QTimer::singleShot(0, shell.window(),
                       [&shell, folderError] { shell.showMessage(folderError); });
  }

  if (scripted) {
    int rejected = 0;
    std::vector<platform::CommandNumber> posted = platform::parseCommandList(automation, &rejected);
    if (rejected != 0)
      std::fprintf(stderr, "kiv: KIV_AUTOMATION_COMMANDS: %d entries are not command numbers\n",
                   rejected);
    shell.postCommands(std::move(posted));
  }
  return shell.run();
}
