// Scripted sessions: the automation variables parsed into clicks, commands and steps, run on the
// Qt back end one step per turn of the event loop.
#include "program/Automation.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/TApplicationKiV.h"
#include "platform/Resources.h"
#include "platform/framework/Application.h"
#include "platform/framework/Commands.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Document.h"
#include "platform/qt/QtWindowSystem.h"

namespace {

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
  platform::Point to;  // the release point of a drag
  platform::Modifiers modifiers = platform::kNoModifier;
};

uint32_t viewIdentifier(const std::string& text) {
  uint32_t id = 0;
  for (int i = 0; i < 4; ++i)
    id = (id << 8) | static_cast<unsigned char>(text[static_cast<size_t>(i)]);
  return id;
}

// The "+shift", "+alt" and "+ctrl" endings of an entry, taken off it; false for an unknown one.
bool takeModifiers(std::string* entry, platform::Modifiers* modifiers) {
  static const std::pair<const char*, platform::Modifiers> kNames[] = {
      {"+shift", platform::kShiftKey},
      {"+alt", platform::kOptionKey},
      {"+ctrl", platform::kControlKey}};
  for (size_t plus = entry->rfind('+'); plus != std::string::npos; plus = entry->rfind('+')) {
    const std::string name = entry->substr(plus);
    bool known = false;
    for (const auto& [text, bit] : kNames) {
      if (name == text) {
        *modifiers |= bit;
        known = true;
      }
    }
    if (!known) return false;
    entry->erase(plus);
  }
  return true;
}

// "x,y" exactly; false otherwise.
bool parsePoint(const std::string& text, platform::Point* point) {
  int x = 0, y = 0;
  char comma = 0;
  std::istringstream coords(text);
  if (!(coords >> x >> comma >> y) || comma != ',' || !coords.eof()) return false;
  *point = platform::Point{x, y};
  return true;
}

// One "VKIV:100,120" entry, with modifier endings ("VKIV:100,120+shift"); false when it is
// malformed.
bool parseClick(std::string entry, Click* click) {
  if (entry.size() <= 5 || entry[4] != ':' || !takeModifiers(&entry, &click->modifiers))
    return false;
  if (!parsePoint(entry.substr(5), &click->where)) return false;
  click->view = viewIdentifier(entry);
  click->to = click->where;
  return true;
}

// One "drag:VKIV:100,120>300,200" entry, with modifier endings; false when it is malformed.
bool parseDrag(std::string entry, Click* click) {
  if (entry.size() <= 10 || entry[9] != ':' || !takeModifiers(&entry, &click->modifiers))
    return false;
  const size_t arrow = entry.find('>');
  if (arrow == std::string::npos || !parsePoint(entry.substr(10, arrow - 10), &click->where) ||
      !parsePoint(entry.substr(arrow + 1), &click->to))
    return false;
  click->view = viewIdentifier(entry.substr(5, 4));
  return true;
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
  enum class Kind { kCommand, kClick, kDrag, kKey, kShot } kind = Kind::kCommand;
  platform::CommandNumber command = 0;
  Click click;  // the view alone for a picture
  uint8_t key = 0;
  std::string path;
};

// "key:a" types the character a, "key:#8" the character of code 8; false when it is malformed.
bool parseKey(const std::string& entry, uint8_t* key) {
  if (entry.size() == 5) {
    *key = static_cast<uint8_t>(entry[4]);
    return true;
  }
  if (entry.size() < 6 || entry[4] != '#' ||
      entry.find_first_not_of("0123456789", 5) != std::string::npos || entry.size() > 8)
    return false;
  const int code = std::stoi(entry.substr(5));
  if (code < 1 || code > 255) return false;
  *key = static_cast<uint8_t>(code);
  return true;
}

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
    } else if (entry.rfind("drag:", 0) == 0 && parseDrag(entry, &step.click)) {
      step.kind = Step::Kind::kDrag;
    } else if (entry.rfind("key:", 0) == 0 && parseKey(entry, &step.key)) {
      step.kind = Step::Kind::kKey;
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

// The view with that identifier in the active window, else in the shown palettes from the front;
// said on the error stream when there is none.
platform::View* activeView(TApplicationKiV& app, uint32_t id, const char* variable) {
  platform::Window* window = app.activeWindow();
  platform::View* view = window != nullptr ? window->findSubView(id) : nullptr;
  for (platform::Window* w : app.windows()) {
    if (view != nullptr) break;
    if (w->isFloating() && w->isShown()) view = w->findSubView(id);
  }
  if (view == nullptr)
    std::fprintf(stderr, "kiv: %s: the active window has no view '%s'\n", variable,
                 platform::fourCharText(id).c_str());
  return view;
}

// A press at the click's point and a release at its end; a drag passes through eight points on
// the way, as a hand would.
void click(TApplicationKiV& app, const Click& click, const char* variable) {
  platform::View* view = activeView(app, click.view, variable);
  if (view == nullptr) return;
  platform::Window& window = *view->window();
  const platform::Point from = view->localToWindow(click.where);
  const platform::Point to = view->localToWindow(click.to);
  app.mouseDown(window, from, click.modifiers);
  if (from.x != to.x || from.y != to.y) {
    constexpr int kPas = 8;
    for (int i = 1; i <= kPas; ++i)
      app.mouseMoved(
          window,
          platform::Point{from.x + (to.x - from.x) * i / kPas, from.y + (to.y - from.y) * i / kPas},
          click.modifiers);
  }
  app.mouseUp(window, to, click.modifiers);
}

void typeKey(TApplicationKiV& app, uint8_t key) {
  const platform::KeyEvent event = platform::KeyEvent::ofChar(key);
  app.keyDown(event);
  app.keyUp(event);
}

void command(TApplicationKiV& app, platform::CommandNumber command, const char* variable) {
  if (!app.menuCommand(command) && !app.quitting())
    std::fprintf(stderr, "kiv: %s: command %d was not taken\n", variable, command);
}

// The view as the window shows it, drawn anew into an image file.
void picture(TApplicationKiV& app, platform::QtWindowSystem& windows, const Step& step) {
  constexpr const char* kVariable = "KIV_AUTOMATION_SCRIPT";
  // "SCRN": the whole screen, palettes and all.
  if (step.click.view == viewIdentifier("SCRN")) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr ||
        !screen->grabWindow(0).toImage().save(QString::fromStdString(step.path)))
      std::fprintf(stderr, "kiv: %s: the picture \"%s\" could not be written\n", kVariable,
                   step.path.c_str());
    return;
  }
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
    case Step::Kind::kClick:
    case Step::Kind::kDrag: click(app, step.click, kVariable); break;
    case Step::Kind::kKey: typeKey(app, step.key); break;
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

Automation::Automation()
    : commands_(std::getenv("KIV_AUTOMATION_COMMANDS")),
      clicks_(std::getenv("KIV_AUTOMATION_CLICKS")),
      files_(std::getenv("KIV_AUTOMATION_FILES")),
      script_(std::getenv("KIV_AUTOMATION_SCRIPT")),
      scripted_(commands_ != nullptr || clicks_ != nullptr || files_ != nullptr ||
                script_ != nullptr),
      fileAnswers_(nullptr) {
  if (files_ == nullptr) return;
  for (const std::string& entry : splitList(files_)) {
    if (entry.empty()) {
      fileAnswers_.cancelFile();
    } else {
      fileAnswers_.answerFile(entry);
    }
  }
}

platform::DialogHost* Automation::dialogs() { return scripted_ ? &dialogs_ : nullptr; }

platform::DialogReply Automation::Dialogs::poseDialog(int16_t templateNumber,
                                                      const platform::DialogValues& initial) {
  // The answer a user is most likely to give who did not ask for the dialog: a changed document
  // closes without its changes (the script saves what it wants kept), anything else takes its
  // default.
  platform::ItemId answer = platform::kCancelItem;
  const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  if (templateNumber == platform::kSaveChangesDialog) {
    answer = platform::kDontSaveItem;
  } else if (const platform::ViewTemplate* dialog = bundle.findView(templateNumber)) {
    if (platform::ItemId item = platform::defaultItem(*dialog); item != platform::kNoItem)
      answer = item;
  }
  platform::HeadlessDialogs host(&bundle);
  host.answerDialog(answer);
  platform::DialogReply reply = host.poseDialog(templateNumber, initial);
  const auto text = reply.values.find(platform::fourCharCode("stat"));
  std::fprintf(stderr, "kiv: dialog %d%s%s%s answered '%s' without being shown\n", templateNumber,
               text != reply.values.end() ? " (\"" : "",
               text != reply.values.end() ? text->second.text.c_str() : "",
               text != reply.values.end() ? "\")" : "",
               platform::fourCharText(reply.dismisser).c_str());
  return reply;
}

platform::FileDialogHost* Automation::fileAnswers() {
  return files_ != nullptr ? &fileAnswers_ : nullptr;
}

void Automation::start(TApplicationKiV& app, platform::QtWindowSystem& windows) {
  if (!scripted_) return;
  int rejected = 0;
  std::vector<platform::CommandNumber> posted =
      platform::parseCommandList(commands_ != nullptr ? commands_ : "", &rejected);
  if (rejected != 0)
    std::fprintf(stderr, "kiv: KIV_AUTOMATION_COMMANDS: %d entries are not command numbers\n",
                 rejected);
  rejected = 0;
  std::vector<Click> clicks = parseClicks(clicks_ != nullptr ? clicks_ : "", &rejected);
  if (rejected != 0)
    std::fprintf(stderr, "kiv: KIV_AUTOMATION_CLICKS: %d entries are not VIEW:x,y\n", rejected);
  rejected = 0;
  auto steps = std::make_shared<const std::vector<Step>>(
      parseScript(script_ != nullptr ? script_ : "", &rejected));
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

void Automation::reportFaults() const {
  for (const std::string& fault : fileAnswers_.errors())
    std::fprintf(stderr, "kiv: KIV_AUTOMATION_FILES: %s\n", fault.c_str());
}
