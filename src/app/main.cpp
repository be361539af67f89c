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
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "elements/building/Building.h"
#include "foundation/Messages.h"
#include "geometry/XPlan.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/framework/Application.h"
#include "platform/framework/Commands.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Services.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtToolkit.h"
#include "platform/qt/QtWindowSystem.h"
#include "render/Fontes.h"
#include "render/ServicesRendu.h"
#include "render/TDessinDevice.h"

namespace {

using platform::fourCharCode;

constexpr int16_t kMenuBar = 128;
constexpr int16_t kDocumentWindow = 1000;
constexpr uint32_t kDrawingView = fourCharCode("VKIV");

// ---- The document of this build
// ------------------------------------------------------------------ Until the drawing document,
// its window and its drawing view are registered, a document keeps the clicks made in its drawing
// view, one "x y" line each after a header line, and the window template's classes are the
// framework's plain window and a view that takes the clicks.

class ClickDocument;

class ClickView : public platform::View {
 public:
  bool doMouseCommand(platform::Point where, const platform::MouseEvent&, platform::Point) override;
};

class ClickDocument : public platform::FileBasedDocument {
 public:
  ClickDocument() : FileBasedDocument(fourCharCode("KF01"), fourCharCode("KIV1")) {}

  void doMakeViews(bool) override {
    std::string error;
    platform::Window* window =
        platform::Application::current()->makeWindow(kDocumentWindow, this, &error);
    if (window == nullptr) {
      platform::Application::current()->reportFailure(error);
      return;
    }
    platform::View* drawing = window->requiredSubView(kDrawingView, 0, &error);
    if (drawing == nullptr) {
      platform::Application::current()->reportFailure(error);
      return;
    }
    window->setTargetView(drawing);
  }

  int32_t doRead(const std::filesystem::path& file, bool) override {
    std::ifstream in(file, std::ios::binary);
    std::string header;
    if (!std::getline(in, header) || header != kHeader) return -39;  // not one of ours
    points.clear();
    int32_t x = 0, y = 0;
    while (in >> x >> y) points.push_back(platform::Point{x, y});
    return platform::kNoErr;
  }

  int32_t doWrite(const std::filesystem::path& file, bool) override {
    // Written beside the file and renamed over it, so a failed write leaves the old file.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << kHeader << "\n";
      for (const platform::Point& p : points) out << p.x << " " << p.y << "\n";
      out.flush();
      if (!out) return platform::kWriteFailed;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    return ec ? platform::kWriteFailed : platform::kNoErr;
  }

  std::vector<platform::Point> points;

 private:
  static constexpr const char* kHeader = "KiV clicks 1";
};

bool ClickView::doMouseCommand(platform::Point where, const platform::MouseEvent&,
                               platform::Point) {
  if (auto* doc = dynamic_cast<ClickDocument*>(document())) {
    doc->points.push_back(where);
    doc->setChanged(true);
  }
  return true;
}

class KivApplication : public platform::Application {
 public:
  KivApplication() : Application(fourCharCode("KF01"), fourCharCode("KIV1")) {}

  std::unique_ptr<platform::Document> doMakeDocument(platform::CommandNumber,
                                                     const std::filesystem::path*) override {
    return std::make_unique<ClickDocument>();
  }

  // Without a menu bar of the desktop's own, the menus live in the document windows: the program
  // starts with a new document so that they are there.
  void doInitialState() override { openNew(platform::kCommandNew); }
};

// A deferred alert, shown after the current event.
class AlertCommand : public platform::Command {
 public:
  explicit AlertCommand(int16_t message)
      : Command(kCmdAlerteKiV, nullptr, false, false), message_(message) {}
  void doIt() override { Question1(message_); }

 private:
  int16_t message_;
};

// What the lower folders ask of the program: fonts and flattening from the drawing devices; from
// the framework the sound, the Option key held down and alerts shown after the current event.
class ServicesKiv : public ServicesRendu {
 public:
  void JouerSon(int beeps) override { platform::playBeeps(beeps); }
  bool ToucheOptionEnfoncee() override { return platform::keyboardState().optionDown(); }
  void AlerteDifferee(int16_t message) override {
    if (platform::Application* app = platform::Application::current())
      app->postCommand(std::make_unique<AlertCommand>(message));
  }
};

// The drawing database and the element kinds: the paste buffer and scratch buffers, the element
// groups, joints and actions, the building elements and their answers to the database, the
// near-plane tolerance of the geometry. False when the memory for them cannot be had.
bool InitModele() {
  int16_t status = BaseDD::AtLaunch();
  status |= ElemBase::AtLaunch();
  status |= BuildingAtLaunch();
  static ServicesBatiment elements;
  ServicesElements::Installer(&elements);
  XPlan::InitEcart(0.1);
  return status == 0;
}

void FinModele() {
  ServicesElements::Installer(nullptr);
  ElemBase::AtExit();
  BaseDD::AtExit();
}

// The drawing system: anti-aliased context drawing, the font table of the installed families,
// the system beep. Needs the toolkit's application object.
void InitDessinSystem() {
  gUseQuartz = true;
  static platform::QtFonts polices;
  static Fontes fontes;
  fontes.Init(polices);
  InstallerFontes(&fontes, &polices);
  platform::gfx::setBeepHandler(&platform::qtBeep);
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

void runAutomation(KivApplication& app, const std::vector<Click>& clicks,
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
  KivApplication app;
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
  platform::Application::registry().add<platform::Window>("TKiVWin", fourCharCode("bwin"));
  platform::Application::registry().add<ClickView>("TKiVView", fourCharCode("bvie"));
  static ServicesKiv services;
  ServicesDocument::Installer(&services);
  InitDessinSystem();
  if (!InitModele()) {
    windows.showMessage("there is not enough memory to start the drawing database");
    return 1;
  }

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
  FinModele();
  for (const std::string& fault : fileAnswers.errors())
    std::fprintf(stderr, "kiv: KIV_AUTOMATION_FILES: %s\n", fault.c_str());
  return status;
}
