// Entry point of the program: checks that a display exists, brings up the Qt back end and the
// resource bundle, builds the application with its menu bar, gives the foundation the services it
// waits for, and runs the event loop until Quit (or until the program's own window, which holds
// the menus while no document is open, is closed).
//
// Scripted sessions, which only the test variant of the program has, are described in
// Automation.h.
#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "app/TKiVView.h"
#include "exchange/ExchangeAtLaunch.h"
#include "foundation/Messages.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Printing.h"
#include "platform/framework/Services.h"
#include "platform/gfx/Surface.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtPrinting.h"
#include "platform/qt/QtToolkit.h"
#include "platform/qt/QtWindowSystem.h"
#include "program/Automation.h"
#include "render/Fontes.h"
#include "tools/ToolsAtLaunch.h"
#include "ui/UIAtLaunch.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (!platform::displayAvailable()) {
    std::fprintf(stderr, "%s\n", platform::noDisplayMessage());
    return 2;
  }

  Automation automation;
  const bool scripted = automation.scripted();

  platform::beginToolkitStart();
  platform::QtApplication application(argc, argv);
  platform::endToolkitStart();
  // An event whose handling failed is dropped with "the operation could not be completed".
  platform::QtApplication::setFailureText([] { return std::string(GetKivMessage(5)); });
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
  InstallerBibliothequeEchange();
  InstallerBibliothequeUI();
  static ServicesKiv services;
  ServicesDocument::Installer(&services);
  app.SetSystemeDessin(&InitDessinQt, &ReleaseDessinQt);
  // The zoom outline's frames stay on the screen long enough to be seen.
  TKiVView::SetPauseAnimation(8);
  // Without a menu bar of the desktop's own, the menus live in the document windows: the program
  // starts with a new document so that they are there.
  app.SetNouveauAuDemarrage(true);
  // For the same reason a window of the program's own keeps them once the last document closes.
  app.setMenuWindow(true, "KiV");
  // The documents named on the command line (a file manager's or a desktop entry's open), each
  // taken from the folder the program was started in; Qt has taken its own options out already.
  std::vector<std::filesystem::path> fichiers;
  bool options = true;
  for (const QString& argument : QCoreApplication::arguments().mid(1)) {
    // The name's own bytes, as the file system has them.
    const std::string texte = QFile::encodeName(argument).toStdString();
    if (options && texte == "--") {
      options = false;
      continue;
    }
    if (texte.empty() || (options && texte[0] == '-')) continue;
    std::error_code ec;
    const std::filesystem::path absolu = std::filesystem::absolute(texte, ec);
    fichiers.push_back(ec ? std::filesystem::path(texte) : absolu.lexically_normal());
  }
  app.SetFichiersAuDemarrage(std::move(fichiers));

  platform::QtDialogs dialogs(&bundle);
  platform::ScopedDialogHosts hosts(scripted ? automation.dialogs() : &dialogs, &dialogs);
  if (platform::FileDialogHost* answers = automation.fileAnswers())
    platform::setFileDialogHost(answers);
  platform::QtPrinting printing(!scripted);
  platform::setPrintHost(&printing);

  // Every file the program writes goes to the preferences folder; without it the program still
  // runs.
  platform::preferencesFolder();
  const std::string folderError = platform::takePreferencesFolderError();
  if (!folderError.empty()) {
    // Said once the window is up, so that the message shows over it.
    QTimer::singleShot(0, [&windows, folderError] { windows.showMessage(folderError); });
  }

  automation.start(app, windows);
  const int status = app.run();
  platform::setPrintHost(nullptr);
  ServicesDocument::Installer(nullptr);
  automation.reportFaults();
  return status;
}
