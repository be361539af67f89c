// Entry point of the program: checks that a display exists, brings up the Qt back end and the
// resource bundle, builds the application with its menu bar, gives the foundation the services it
// waits for, and runs the event loop until Quit or until the last window closes.
//
// Scripted sessions (end-to-end runs under a virtual display) report problems on the error stream
// only, never in a message box that would wait for a user. Once the loop runs they:
// - click, when KIV_AUTOMATION_CLICKS is set, at each "VIEW:x,y" it lists (';' between clicks): a
//   press and a release at point (x, y) of the view with that four-character identifier in the
//   active window;
// - then choose each command number that KIV_AUTOMATION_COMMANDS lists ("36", "10,36"), as if from
//   the menus;
// - and, when KIV_AUTOMATION_FILES is set, answer the open and save dialogs with its paths in
//   order (';' between them; an empty entry cancels), cancelling any dialog beyond them.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/framework/Application.h"
#include "platform/framework/Commands.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Services.h"
#include "platform/gfx/Surface.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtToolkit.h"
#include "platform/qt/QtWindowSystem.h"
#include "render/Fontes.h"
#include "tools/ToolsAtLaunch.h"

namespace {

constexpr int16_t kMenuBar = 128;

// The drawing system of the Qt back end: the font table of the installed families and the system
// beep. Needs the toolkit's application object.
platform::QtFonts* gPolices = nullptr;
Fontes* gFontesQt = nullptr;

void InitDessinQt() {
  gPolices = new platform::QtFonts;
  gFontesQt = new Fontes;
  gFontesQt->Init(*gPolices);
  InstallerFontes(gFontesQt, gPolices);
  platform::gfx::setBeepHandler(&platform::qtBeep);
}

void ReleaseDessinQt() {
  InstallerFontes(nullptr, nullptr);
  delete gFontesQt;
  gFontesQt = nullptr;
  delete gPolices;
  gPolices = nullptr;
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> entries;
  std::stringstream in(text);
  std::string entry;
  while (std::getline(in, entry, ';')) {
    const size_t first = entry.find_first_not_of(" \t");
    const size_t last = entry.find_last_not_of(" \t");
    entries.push_back(first == std::string::npos ? std::string()
                                                 : entry.substr(first, last - first + 1));
  }
  return entries;
}

struct Click {
  uint32_t view = 0;
  platform::Point where;
};

// "VKIV:100,120" entries; the malformed ones are counted in `rejected`.
std::vector<Click> parseClicks(const std::string& text, int* rejected) {
  std::vector<Click> clicks;
  for (const std::string& entry : splitList(text)) {
    if (entry.empty()) continue;
    Click click;
    int x = 0, y = 0;
    char comma = 0;
    std::istringstream coords(entry.size() > 5 ? entry.substr(5) : std::string());
    if (entry.size() > 5 && entry[4] == ':' && (coords >> x >> comma >> y) && comma == ',' &&
        coords.eof()) {
      for (int i = 0; i < 4; ++i)
        click.view = (click.view << 8) | static_cast<unsigned char>(entry[static_cast<size_t>(i)]);
      click.where = platform::Point{x, y};
      clicks.push_back(click);
    } else {
      ++*rejected;
    }
  }
  return clicks;
}

void runAutomation(TApplicationKiV& app, const std::vector<Click>& clicks,
                   const std::vector<platform::CommandNumber>& commands) {
  for (const Click& click : clicks) {
    platform::Window* window = app.activeWindow();
    platform::View* view = window != nullptr ? window->findSubView(click.view) : nullptr;
    if (view == nullptr) {
      std::fprintf(stderr, "kiv: KIV_AUTOMATION_CLICKS: the active window has no view '%s'\n",
                   platform::fourCharText(click.view).c_str());
      continue;
    }
    const platform::Point at = view->localToWindow(click.where);
    app.mouseDown(*window, at, platform::kNoModifier);
    app.mouseUp(*window, at, platform::kNoModifier);
  }
  for (platform::CommandNumber command : commands) {
    if (app.quitting()) break;
    if (!app.menuCommand(command) && !app.quitting())
      std::fprintf(stderr, "kiv: KIV_AUTOMATION_COMMANDS: command %d was not taken\n", command);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!platform::displayAvailable()) {
    std::fprintf(stderr, "%s\n", platform::noDisplayMessage());
    return 2;
  }

  const char* automation = std::getenv("KIV_AUTOMATION_COMMANDS");
  const char* clickScript = std::getenv("KIV_AUTOMATION_CLICKS");
  const char* fileScript = std::getenv("KIV_AUTOMATION_FILES");
  const bool scripted = automation != nullptr || clickScript != nullptr || fileScript != nullptr;

  platform::beginToolkitStart();
  QApplication application(argc, argv);
  platform::endToolkitStart();
  QApplication::setApplicationName(QStringLiteral("KiV"));

  platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  TApplicationKiV app;
  platform::QtWindowSystem windows(app);
  windows.setMessageBoxes(!scripted);

  if (!bundle.errors().empty()) {
    const size_t more = bundle.errors().size() - 1;
    windows.showMessage(
        "the resource bundle cannot be used: " + bundle.errors().front() +
        (more != 0 ? " (and " + std::to_string(more) + " more faults)" : std::string()));
    return 1;
  }
  std::string error;
  if (!app.buildMenuBar(kMenuBar, &error)) {
    windows.showMessage("the resource bundle in \"" + platform::ResourceBundle::defaultFolder() +
                        "\" cannot be used: " + error);
    return 1;
  }
  // The tools register their commands when the application launches.
  InstallerBibliothequesOutils();
  static ServicesKiv services;
  ServicesDocument::Installer(&services);
  app.SetSystemeDessin(&InitDessinQt, &ReleaseDessinQt);
  // Without a menu bar of the desktop's own, the menus live in the document windows: the program
  // starts with a new document so that they are there.
  app.SetNouveauAuDemarrage(true);

  platform::QtDialogs dialogs(&bundle);
  platform::HeadlessDialogs fileAnswers(&bundle);
  platform::ScopedDialogHosts hosts(&dialogs, &dialogs);
  if (fileScript != nullptr) {
    for (const std::string& entry : splitList(fileScript)) {
      if (entry.empty()) {
        fileAnswers.cancelFile();
      } else {
        fileAnswers.answerFile(entry);
      }
    }
    platform::setFileDialogHost(&fileAnswers);
  }

  // Every file the program writes goes to the preferences folder; without it the program still
  // runs.
  platform::preferencesFolder();
  const std::string folderError = platform::takePreferencesFolderError();
  if (!folderError.empty()) {
    // Said once the window is up, so that the message shows over it.
    QTimer::singleShot(0, [&windows, folderError] { windows.showMessage(folderError); });
  }

  if (scripted) {
    int rejected = 0;
    std::vector<platform::CommandNumber> posted =
        platform::parseCommandList(automation != nullptr ? automation : "", &rejected);
    if (rejected != 0)
      std::fprintf(stderr, "kiv: KIV_AUTOMATION_COMMANDS: %d entries are not command numbers\n",
                   rejected);
    rejected = 0;
    std::vector<Click> clicks = parseClicks(clickScript != nullptr ? clickScript : "", &rejected);
    if (rejected != 0)
      std::fprintf(stderr, "kiv: KIV_AUTOMATION_CLICKS: %d entries are not VIEW:x,y\n", rejected);
    // After the initial state, which the loop runs first.
    QTimer::singleShot(0, [&app, clicks, posted] {
      QTimer::singleShot(0, [&app, clicks, posted] { runAutomation(app, clicks, posted); });
    });
  }
  const int status = app.run();
  ServicesDocument::Installer(nullptr);
  for (const std::string& fault : fileAnswers.errors())
    std::fprintf(stderr, "kiv: KIV_AUTOMATION_FILES: %s\n", fault.c_str());
  return status;
}
