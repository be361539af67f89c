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
// - then run, one step per turn of the event loop, the steps that KIV_AUTOMATION_SCRIPT lists in
//   order (';' between them): a command number ("1000"), a click ("VKIV:100,120", as above), or
//   the picture of a view of the active window written to a file ("shot:VKIV:/tmp/plan.png"; the
//   file's ending names the image format: png, ppm, bmp...);
// - and, when KIV_AUTOMATION_FILES is set, answer the open and save dialogs with its paths in
//   order (';' between them; an empty entry cancels), cancelling any dialog beyond them.
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/ServicesKiv.h"
#include "app/TApplicationKiV.h"
#include "exchange/ExchangeAtLaunch.h"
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

uint32_t viewIdentifier(const std::string& text) {
  uint32_t id = 0;
  for (int i = 0; i < 4; ++i)
    id = (id << 8) | static_cast<unsigned char>(text[static_cast<size_t>(i)]);
  return id;
}

// One "VKIV:100,120" entry; false when it is malformed.
bool parseClick(const std::string& entry, Click* click) {
  int x = 0, y = 0;
  char comma = 0;
  std::istringstream coords(entry.size() > 5 ? entry.substr(5) : std::string());
  if (entry.size() > 5 && entry[4] == ':' && (coords >> x >> comma >> y) && comma == ',' &&
      coords.eof()) {
    click->view = viewIdentifier(entry);
    click->where = platform::Point{x, y};
    return true;
  }
  return false;
}

// "VKIV:100,120" entries; the malformed ones are counted in `rejected`.
std::vector<Click> parseClicks(const std::string& text, int* rejected) {
  std::vector<Click> clicks;
  for (const std::string& entry : splitList(text)) {
    if (entry.empty()) continue;
    Click click;
    if (parseClick(entry, &click)) {
      clicks.push_back(click);
    } else {
      ++*rejected;
    }
  }
  return clicks;
}

// A step of KIV_AUTOMATION_SCRIPT.
struct Step {
  enum class Kind { kCommand, kClick, kShot } kind = Kind::kCommand;
  platform::CommandNumber command = 0;
  Click click;  // the view alone for a picture
  std::string path;
};

// The steps in order; the malformed ones are counted in `rejected`.
std::vector<Step> parseScript(const std::string& text, int* rejected) {
  std::vector<Step> steps;
  for (const std::string& entry : splitList(text)) {
    if (entry.empty()) continue;
    Step step;
    const bool number = entry.find_first_not_of("0123456789") == std::string::npos;
    if (number && entry.size() <= 5 && std::stol(entry) <= 32767) {
      step.command = static_cast<platform::CommandNumber>(std::stol(entry));
    } else if (entry.rfind("shot:", 0) == 0 && entry.size() > 10 && entry[9] == ':') {
      step.kind = Step::Kind::kShot;
      step.click.view = viewIdentifier(entry.substr(5, 4));
      step.path = entry.substr(10);
    } else if (parseClick(entry, &step.click)) {
      step.kind = Step::Kind::kClick;
    } else {
      ++*rejected;
      continue;
    }
    steps.push_back(step);
  }
  return steps;
}

// The view of the active window with that identifier; said on the error stream when there is none.
platform::View* activeView(TApplicationKiV& app, uint32_t id, const char* variable) {
  platform::Window* window = app.activeWindow();
  platform::View* view = window != nullptr ? window->findSubView(id) : nullptr;
  if (view == nullptr)
    std::fprintf(stderr, "kiv: %s: the active window has no view '%s'\n", variable,
                 platform::fourCharText(id).c_str());
  return view;
}

void click(TApplicationKiV& app, const Click& click, const char* variable) {
  platform::View* view = activeView(app, click.view, variable);
  if (view == nullptr) return;
  platform::Window& window = *app.activeWindow();
  const platform::Point at = view->localToWindow(click.where);
  app.mouseDown(window, at, platform::kNoModifier);
  app.mouseUp(window, at, platform::kNoModifier);
}

void command(TApplicationKiV& app, platform::CommandNumber command, const char* variable) {
  if (!app.menuCommand(command) && !app.quitting())
    std::fprintf(stderr, "kiv: %s: command %d was not taken\n", variable, command);
}

// The view as the window shows it, drawn anew into an image file.
void picture(TApplicationKiV& app, platform::QtWindowSystem& windows, const Step& step) {
  constexpr const char* kVariable = "KIV_AUTOMATION_SCRIPT";
  platform::View* view = activeView(app, step.click.view, kVariable);
  if (view == nullptr) return;
  auto* top = dynamic_cast<platform::QtDocumentWindow*>(windows.widget(*app.activeWindow()));
  const platform::Point corner = view->localToWindow(platform::Point{0, 0});
  const QRect area(corner.x, corner.y, view->frame().width(), view->frame().height());
  if (top == nullptr ||
      !top->content()->grab(area).toImage().save(QString::fromStdString(step.path)))
    std::fprintf(stderr, "kiv: %s: the picture \"%s\" could not be written\n", kVariable,
                 step.path.c_str());
}

// Step `next` and, at the next turn of the loop, the ones after it.
void runScript(TApplicationKiV& app, platform::QtWindowSystem& windows,
               std::shared_ptr<const std::vector<Step>> steps, size_t next) {
  if (next >= steps->size() || app.quitting()) return;
  const Step& step = (*steps)[next];
  constexpr const char* kVariable = "KIV_AUTOMATION_SCRIPT";
  switch (step.kind) {
    case Step::Kind::kCommand: command(app, step.command, kVariable); break;
    case Step::Kind::kClick: click(app, step.click, kVariable); break;
    case Step::Kind::kShot: picture(app, windows, step); break;
  }
  QTimer::singleShot(10,
                     [&app, &windows, steps, next] { runScript(app, windows, steps, next + 1); });
}

void runAutomation(TApplicationKiV& app, const std::vector<Click>& clicks,
                   const std::vector<platform::CommandNumber>& commands) {
  for (const Click& c : clicks) click(app, c, "KIV_AUTOMATION_CLICKS");
  for (platform::CommandNumber c : commands) {
    if (app.quitting()) break;
    command(app, c, "KIV_AUTOMATION_COMMANDS");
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
  const char* stepScript = std::getenv("KIV_AUTOMATION_SCRIPT");
  const bool scripted = automation != nullptr || clickScript != nullptr || fileScript != nullptr ||
                        stepScript != nullptr;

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
  InstallerBibliothequeEchange();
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
    rejected = 0;
    auto steps = std::make_shared<const std::vector<Step>>(
        parseScript(stepScript != nullptr ? stepScript : "", &rejected));
    if (rejected != 0)
      std::fprintf(stderr, "kiv: KIV_AUTOMATION_SCRIPT: %d entries are not steps\n", rejected);
    // After the initial state, which the loop runs first.
    QTimer::singleShot(0, [&app, &windows, clicks, posted, steps] {
      QTimer::singleShot(0, [&app, &windows, clicks, posted, steps] {
        runAutomation(app, clicks, posted);
        runScript(app, windows, steps, 0);
      });
    });
  }
  const int status = app.run();
  ServicesDocument::Installer(nullptr);
  for (const std::string& fault : fileAnswers.errors())
    std::fprintf(stderr, "kiv: KIV_AUTOMATION_FILES: %s\n", fault.c_str());
  return status;
}
