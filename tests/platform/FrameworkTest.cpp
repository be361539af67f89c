// The application framework driven through the headless back end: command routing along the
// target chain, menu set-up and key equivalents, windows from templates, documents closed with
// each answer of the save question, trackers, clicks, deferred commands, undo, idle time and the
// key state.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/framework/Application.h"
#include "platform/framework/Busy.h"
#include "platform/framework/ModalWindow.h"
#include "platform/framework/Services.h"
#include "platform/headless/HeadlessHost.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr uint32_t kDrawingId = fourCharCode("VKIV");
constexpr uint32_t kBoardSignature = fourCharCode("tbrd");

// Menu bar 128: File (new 10, open 20, close 31, save 30, save as 32, quit 36), Edit (undo 101,
// 500 with Cmd-Option-K, 501 unclaimed) and Fonts (filled while running). Window 1000: a drawing
// board 'VKIV' of a test class, a scroll bar, a message line and three edit fields, the second one
// of at most 5 characters, the last one disabled. Window 1001: a palette. Window
// 1002 names a class nobody registered. Dialog 150: the save question; 151: the revert question;
// 152: the question before a save over a file changed elsewhere; 153: a name to type, its first
// field disabled; 154: the question before opening a file whose last save did not finish; 155:
// the question before a save writes into another user's file in a shared folder.
const char* const kBundle = R"({
  "MBAR": {"128": [1, 2, 3]},
  "MENU": {
    "1": {"title": "File", "items": [
      {"text": "New", "command": 10, "key": "N"}, {"text": "Open", "command": 20, "key": "O"},
      {"text": "Close", "command": 31, "key": "W"}, {"text": "Save", "command": 30, "key": "S"},
      {"text": "Save As", "command": 32, "key": "S", "modifiers": ["shift"]},
      {"text": "Quit", "command": 36, "key": "Q"}]},
    "2": {"title": "Edit", "items": [
      {"text": "Undo", "command": 101, "key": "Z"},
      {"text": "Mark", "command": 500, "key": "K", "modifiers": ["option"]},
      {"text": "Nobody", "command": 501}]},
    "3": {"title": "Fonts", "items": []}},
  "View": {
    "1000": {"class": "wind", "frame": [0, 0, 400, 300], "subviews": [
      {"id": "VKIV", "class": "tbrd", "frame": [0, 20, 384, 284], "settings": {"cursor": 1000}},
      {"id": "vsrl", "class": "sbar", "frame": [384, 20, 400, 284], "settings": {"maximum": 100}},
      {"id": "mess", "class": "stat", "frame": [0, 0, 400, 20]},
      {"id": "larg", "class": "edit", "frame": [0, 284, 100, 300]},
      {"id": "haut", "class": "edit", "frame": [100, 284, 200, 300], "settings": {"maxChars": 5}},
      {"id": "off ", "class": "edit", "frame": [200, 284, 300, 300], "settings": {"enabled": 0}}]},
    "1001": {"class": "flwn", "frame": [0, 0, 100, 200], "subviews": [
      {"id": "butn", "class": "butn", "frame": [0, 0, 100, 20]},
      {"id": "chk1", "class": "chkb", "frame": [0, 20, 100, 40]},
      {"id": "rad1", "class": "rbtn", "frame": [0, 40, 100, 60], "settings": {"value": 1}},
      {"id": "rad2", "class": "rbtn", "frame": [0, 60, 100, 80]}]},
    "1002": {"class": "wind", "frame": [0, 0, 100, 100], "subviews": [
      {"id": "what", "class": "xxxx", "frame": [0, 0, 10, 10]}]},
    "150": {"class": "dlog", "frame": [0, 0, 300, 100], "subviews": [
      {"id": "stat", "class": "stat", "frame": [10, 10, 290, 50], "settings": {"text": "Save ^0?"}},
      {"id": "save", "class": "butn", "frame": [10, 70, 90, 90]},
      {"id": "nsav", "class": "butn", "frame": [100, 70, 190, 90]},
      {"id": "cncl", "class": "butn", "frame": [200, 70, 290, 90]}]},
    "151": {"class": "dlog", "frame": [0, 0, 300, 100], "subviews": [
      {"id": "stat", "class": "stat", "frame": [10, 10, 290, 50], "settings": {"text": "Revert ^0?"}},
      {"id": "rvrt", "class": "butn", "frame": [10, 70, 90, 90]},
      {"id": "cncl", "class": "butn", "frame": [200, 70, 290, 90]}]},
    "152": {"class": "dlog", "frame": [0, 0, 300, 100], "subviews": [
      {"id": "stat", "class": "stat", "frame": [10, 10, 290, 50], "settings": {"text": "^0 changed^1"}},
      {"id": "save", "class": "butn", "frame": [10, 70, 90, 90]},
      {"id": "svas", "class": "butn", "frame": [100, 70, 190, 90]},
      {"id": "cncl", "class": "butn", "frame": [200, 70, 290, 90]}]},
    "153": {"class": "dlog", "frame": [0, 0, 300, 100], "subviews": [
      {"id": "stat", "class": "stat", "frame": [10, 10, 90, 30], "settings": {"text": "Name"}},
      {"id": "off ", "class": "edit", "frame": [100, 10, 290, 30], "settings": {"enabled": 0}},
      {"id": "nom ", "class": "edit", "frame": [100, 40, 290, 60], "settings": {"text": "old"}},
      {"id": "okok", "class": "butn", "frame": [200, 70, 290, 90]}]},
    "154": {"class": "dlog", "frame": [0, 0, 300, 100], "subviews": [
      {"id": "stat", "class": "stat", "frame": [10, 10, 290, 50], "settings": {"text": "^0 torn, kept in ^1"}},
      {"id": "prev", "class": "butn", "frame": [10, 70, 90, 90]},
      {"id": "asis", "class": "butn", "frame": [100, 70, 190, 90]},
      {"id": "cncl", "class": "butn", "frame": [200, 70, 290, 90]}]},
    "155": {"class": "dlog", "frame": [0, 0, 300, 100], "subviews": [
      {"id": "stat", "class": "stat", "frame": [10, 10, 290, 50], "settings": {"text": "^0 is ^1's, ^1 reads it"}},
      {"id": "save", "class": "butn", "frame": [10, 70, 90, 90]},
      {"id": "cncl", "class": "butn", "frame": [200, 70, 290, 90]}]}}
})";

std::vector<std::string>* gLog = nullptr;
void note(const std::string& what) {
  if (gLog != nullptr) gLog->push_back(what);
}

// A tracker that notes its phases and the points it was given.
class NotingTracker : public Tracker {
 public:
  NotingTracker(View* view, Point start) : Tracker(600, view, true, true, view, start) {}
  Tracker* trackMouse(TrackPhase phase, Point, Point, Point next, bool moved) override {
    note("track " + std::to_string(int(phase)) + " " + std::to_string(next.x) + "," +
         std::to_string(next.y) + (moved ? " moved" : ""));
    return this;
  }
  void doIt() override { note("do"); }
  void undoIt() override { note("undo"); }
  void redoIt() override { note("redo"); }
};

// A tracker whose phase `posing` poses dialog 150 as a modal window, as a tool's last click
// opens the dialog of the element it hit. It notes its phases and, once the dialog is done, the
// item that ended it (reading its own field: the tracker must still be alive then).
class DialogTracker : public Tracker {
 public:
  DialogTracker(View* view, Point start, TrackPhase posing)
      : Tracker(601, view, false, false, view, start), posing_(posing) {}
  Tracker* trackMouse(TrackPhase phase, Point, Point, Point next, bool moved) override {
    note("track " + std::to_string(int(phase)) + " " + std::to_string(next.x) + "," +
         std::to_string(next.y) + (moved ? " moved" : ""));
    if (phase == posing_) {
      Window* w = Application::current()->makeWindow(150, view()->document());
      if (w == nullptr) return this;
      ModalWindow dialog(*w);
      ended_ = fourCharText(dialog.pose());
      note("dialog ended by " + ended_);
    }
    return this;
  }
  void doIt() override { note("do"); }

 private:
  TrackPhase posing_;
  std::string ended_;
};

// A posted command that notes when it runs.
class NoteCommand : public Command {
 public:
  NoteCommand(std::string text, EventHandler* context)
      : Command(0, context, false, false), text_(std::move(text)) {}
  void doIt() override { note(text_); }

 private:
  std::string text_;
};

// Notes the drag over a board, with the title of the board's document.
class NotingDragTracker : public DragTracker {
 public:
  explicit NotingDragTracker(View* view) : DragTracker(view) {}
  void doDragEnter() override { note("enter " + name()); }
  void doDragWithin(Point where) override {
    note("within " + std::to_string(where.x) + "," + std::to_string(where.y));
  }
  void doDragLeave() override { note("leave " + name()); }
  std::unique_ptr<Command> doMakeDragDropCommand(const DragContent& content) override {
    note("drop on " + name() + " from " + content.source->document()->title());
    return std::make_unique<NoteCommand>("dropped", nullptr);
  }
  void doFulfillPromise(DragItem& item) override { note("fulfil " + fourCharText(item.flavor)); }

 private:
  std::string name() const { return view()->document()->title(); }
};

bool gBoardsDrag = false;  // the boards drag what they follow, and accept it

// A tracker that fails at its move phase, as one whose work is refused memory; the live ones are
// counted.
int gFailingTrackers = 0;
class FailingTracker : public NotingTracker {
 public:
  FailingTracker(View* view, Point start) : NotingTracker(view, start) { ++gFailingTrackers; }
  ~FailingTracker() override { --gFailingTrackers; }
  Tracker* trackMouse(TrackPhase phase, Point a, Point b, Point next, bool moved) override {
    if (phase == TrackPhase::Continue) throw std::bad_alloc();
    return NotingTracker::trackMouse(phase, a, b, next, moved);
  }
};

// The drawing board: claims 700, notes keys, presses, idle; tracks presses with the Shift key.
class Board : public View {
 public:
  bool willDrag() const override { return gBoardsDrag; }
  void doAddDragContent(DragContent& content) override {
    DragItem item;
    item.flavor = fourCharCode("KIV1");
    item.promised = true;
    content.items.push_back(item);
  }
  bool acceptsDrag(const DragContent& content) const override {
    return gBoardsDrag && content.isOnly(fourCharCode("KIV1"));
  }
  std::unique_ptr<DragTracker> doMakeDragTracker(const DragContent&) override {
    return std::make_unique<NotingDragTracker>(this);
  }
  uint32_t standardSignature() const override { return kBoardSignature; }
  bool doMenuCommand(CommandNumber c) override {
    if (c == 700) return note("view 700"), true;
    return View::doMenuCommand(c);
  }
  void doSetupMenus(MenuSetup& menus) override {
    View::doSetupMenus(menus);
    menus.enable(700);
  }
  bool doKeyEvent(const KeyEvent& e) override {
    if (e.charCode == 'q') return note("view key q"), true;
    if (e.charCode == 'f') throw std::runtime_error("refused");
    return View::doKeyEvent(e);
  }
  bool doMouseCommand(Point where, const MouseEvent& e, Point) override {
    note("press " + std::to_string(where.x) + "," + std::to_string(where.y) + " clicks " +
         std::to_string(e.clickCount) + (e.modifiers & kShiftKey ? " shift" : ""));
    if ((e.modifiers & kShiftKey) && (e.modifiers & kCommandKey))
      trackMouse(std::make_unique<FailingTracker>(this, where), e);
    else if (e.modifiers & kShiftKey)
      trackMouse(std::make_unique<NotingTracker>(this, where), e);
    if (e.modifiers & kControlKey)
      trackMouse(std::make_unique<DialogTracker>(
                     this, where, e.modifiers & kOptionKey ? TrackPhase::End : TrackPhase::Begin),
                 e);
    return true;
  }
  bool doIdle(IdlePhase phase) override {
    note("view idle " + std::to_string(int(phase)));
    return false;
  }
  void draw(gfx::Surface*, const Rect& area) override { drawn.push_back(area); }
  std::vector<Rect> drawn;
};

// A registrable handler that is no view.
class NoteCommandHandler : public EventHandler {};

// A file-based document whose content is one line of text.
class TextDocument : public FileBasedDocument {
 public:
  TextDocument() : FileBasedDocument(fourCharCode("TEXT"), fourCharCode("KIV1")) {}
  void doMakeViews(bool) override {
    Window* w = makeWindow(1000);
    if (w != nullptr) w->setTargetView(w->findSubView(kDrawingId));
  }
  bool doMenuCommand(CommandNumber c) override {
    if (c == 800) return note("document 800"), true;
    if (c == 500) {
      setChanged(true);
      return true;
    }
    return FileBasedDocument::doMenuCommand(c);
  }
  void doSetupMenus(MenuSetup& menus) override {
    FileBasedDocument::doSetupMenus(menus);
    menus.enable(800);
    menus.enable(500);
  }
  bool doKeyEvent(const KeyEvent& e) override {
    if (e.charCode == kTabChar) return FileBasedDocument::doKeyEvent(e);
    note(std::string("document key ") + char(e.charCode));
    return true;
  }
  bool doIdle(IdlePhase phase) override {
    note("document idle " + std::to_string(int(phase)));
    return false;
  }
  void noteChanges() override { ++notices; }
  void doEvent(int32_t event, EventHandler* source) override {
    note("event " + std::to_string(event) + " from " +
         fourCharText(static_cast<View*>(source)->identifier()));
  }
  int32_t doRead(const fs::path& file, bool) override {
    std::ifstream in(file);
    if (!std::getline(in, text)) return -39;
    return kNoErr;
  }
  void doNeedDiskSpace(const fs::path&, int64_t& dataSize, int64_t& resourceSize) override {
    dataSize = diskNeed;
    resourceSize = 0;
  }
  int32_t doWrite(const fs::path& file, bool makingCopy) override {
    note(std::string(makingCopy ? "copy to " : "write to ") + file.filename().string());
    std::ofstream out(file);
    out << text << "\n";
    return out ? kNoErr : kWriteFailed;
  }
  std::string text = "wall";
  int64_t diskNeed = 16;
  int notices = 0;  // the passes that looked at what changed
};

class TestApplication : public Application {
 public:
  TestApplication() : Application(fourCharCode("TEXT"), fourCharCode("KIV1")) {}
  std::unique_ptr<Document> doMakeDocument(CommandNumber, const fs::path*) override {
    return std::make_unique<TextDocument>();
  }
  void doInitialState() override { note("initial state"); }
  bool doMenuCommand(CommandNumber c) override {
    if (c == 900) return note("application 900"), true;
    return Application::doMenuCommand(c);
  }
  void doSetupMenus(MenuSetup& menus) override {
    Application::doSetupMenus(menus);
    menus.enable(900);
    menus.enable(501);  // enabled, but no one takes it
    // The window menu: each document window in the Edit menu, from command 3000 on.
    if (!listWindows) return;
    menuBar().removeAddedItems(3000, 3099);
    CommandNumber next = 3000;
    for (Window* w : windows())
      if (!w->isFloating()) {
        menuBar().appendItem(2, w->title(), next);
        menus.enable(next++);
      }
  }
  bool listWindows = false;
};

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = &log_;
    std::ofstream(folder_ / "framework.json") << kBundle;
    std::string error;
    ASSERT_TRUE(bundle_.load(folder_.string(), &error)) << error;
    Application::registry().add<Board>("TBoard", kBoardSignature);
    app_.setBundle(&bundle_);
    ASSERT_TRUE(app_.buildMenuBar(128, &error)) << error;
    host_.start();
  }
  void TearDown() override {
    gLog = nullptr;
    gBoardsDrag = false;
  }

  TextDocument* newDocument() {
    EXPECT_TRUE(host_.chooseCommand(kCommandNew));
    EXPECT_FALSE(app_.documents().empty());
    return app_.documents().empty() ? nullptr
                                    : static_cast<TextDocument*>(app_.documents().back().get());
  }
  Board& board(Document* doc) {
    return *static_cast<Board*>(doc->windows().front()->findSubView(kDrawingId));
  }

  kivtest::TempHome temp_{"framework"};
  fs::path folder_ = temp_.root();
  ResourceBundle bundle_;
  std::vector<std::string> log_;
  TestApplication app_;
  HeadlessHost host_{app_, &bundle_};
};

}  // namespace

TEST_F(FrameworkTest, CommandsTravelFromTheTargetViewUpToTheApplication) {
  EXPECT_EQ(log_, std::vector<std::string>{"initial state"});
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  Board& view = board(doc);
  EXPECT_EQ(app_.target(), &view);
  log_.clear();

  const struct {
    CommandNumber command;
    bool taken;
    const char* by;  // the note of the handler that takes it
  } cases[] = {
      {700, true, "view 700"},        {800, true, "document 800"},
      {900, true, "application 900"}, {501, false, nullptr},  // enabled but taken by no one
      {4242, false, nullptr},  // no one enables it: refused, nothing runs
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    log_.clear();
    EXPECT_EQ(host_.chooseCommand(c.command), c.taken);
    EXPECT_EQ(log_, c.by != nullptr ? std::vector<std::string>{c.by} : std::vector<std::string>{});
  }

  // With the application as the target, the view and document commands are disabled.
  ASSERT_TRUE(app_.setTarget(nullptr));
  log_.clear();
  EXPECT_FALSE(host_.chooseCommand(700));
  EXPECT_FALSE(host_.chooseCommand(800));
  EXPECT_TRUE(host_.chooseCommand(900));
  EXPECT_EQ(log_, std::vector<std::string>{"application 900"});
}

TEST_F(FrameworkTest, MenuSetupEnablesByTargetAndKeyEquivalentsFollowIt) {
  // No document: only the application's commands.
  app_.setupMenus();
  EXPECT_TRUE(app_.menuBar().findCommand(kCommandNew)->item.enabled);
  EXPECT_FALSE(app_.menuBar().findCommand(kCommandSave)->item.enabled);
  EXPECT_FALSE(app_.menuBar().findCommand(500)->item.enabled);
  EXPECT_FALSE(app_.menuBar().findCommand(kCommandUndo)->item.enabled);

  // Cmd-N makes a document; its commands are then enabled.
  host_.pressKey(KeyEvent::ofChar('n', kCommandKey));
  ASSERT_EQ(app_.documents().size(), 1u);
  auto* doc = static_cast<TextDocument*>(app_.documents().front().get());
  EXPECT_TRUE(app_.menuBar().findCommand(kCommandSave)->item.enabled);  // never saved
  EXPECT_TRUE(app_.menuBar().findCommand(500)->item.enabled);

  // Cmd-K without Option is no item's key; with Option it is "Mark".
  host_.pressKey(KeyEvent::ofChar('k', kCommandKey));
  EXPECT_FALSE(doc->isChanged());
  host_.pressKey(KeyEvent::ofChar('k', kCommandKey | kOptionKey));
  EXPECT_TRUE(doc->isChanged());

  // The font menu comes from the font service; the window title follows the document.
  ASSERT_TRUE(app_.fillFontMenu(3, 2000));
  const MenuModel* fonts = app_.menuBar().findMenu(3);
  ASSERT_EQ(fonts->items.size(), host_.fontNames().size());
  EXPECT_EQ(fonts->items[1].item.text, "Liberation Sans");
  EXPECT_EQ(fonts->items[1].item.command, 2001);
  EXPECT_EQ(app_.activeWindow()->title(), "Untitled");
}

TEST_F(FrameworkTest, KeysGoAlongTheChainAndTheKeyStateIsKept) {
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  log_.clear();
  host_.typeKey(KeyEvent::ofChar('q'));
  host_.typeKey(KeyEvent::ofChar('a'));
  EXPECT_EQ(log_, (std::vector<std::string>{"view key q", "document key a"}));

  // Tab, which no handler takes, moves the target through the enabled edit fields and around.
  Window* window = doc->windows().front();
  const auto targetId = [&] { return static_cast<View*>(app_.target())->identifier(); };
  const uint32_t larg = fourCharCode("larg"), haut = fourCharCode("haut");
  std::vector<uint32_t> visited;
  for (Modifiers m : {kNoModifier, kNoModifier, kNoModifier, kShiftKey}) {
    host_.typeKey(KeyEvent::ofChar(kTabChar, m, kTabKeyCode));
    visited.push_back(targetId());
  }
  EXPECT_EQ(visited, (std::vector<uint32_t>{larg, haut, larg, haut}));
  EXPECT_EQ(window->findSubView(haut), app_.target());

  // The field takes what is typed; Tab and the rest go on.
  for (uint8_t c : {uint8_t('1'), uint8_t('2'), kBackspaceChar, uint8_t('5')})
    host_.typeKey(KeyEvent::ofChar(c));
  EXPECT_EQ(static_cast<Control*>(window->findSubView(haut))->text(), "15");
  host_.click(*window->findSubView(larg), Point{2, 2});
  EXPECT_EQ(window->findSubView(larg), app_.target());

  host_.pressKey(KeyEvent::ofChar(kEscapeChar, kOptionKey, kEscapeKeyCode));
  EXPECT_TRUE(keyboardState().escapeDown());
  EXPECT_TRUE(keyboardState().optionDown());
  host_.releaseKey(KeyEvent::ofChar(kEscapeChar, kNoModifier, kEscapeKeyCode));
  EXPECT_FALSE(keyboardState().escapeDown());
  EXPECT_FALSE(keyboardState().optionDown());
}

// A field edits at its insertion point: the arrows, Home and End move it, characters go in and
// Backspace and Delete take out around it, within the field's length; a choice of the whole text
// ends at its start or end on an arrow. A click puts the point at the nearest boundary.
TEST_F(FrameworkTest, AFieldEditsAtItsInsertionPoint) {
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  auto* field = static_cast<EditText*>(doc->windows().front()->findSubView(fourCharCode("haut")));
  const uint8_t L = kLeftArrowChar, R = kRightArrowChar, U = kUpArrowChar, D = kDownArrowChar,
                H = kHomeChar, E = kEndChar, B = kBackspaceChar, X = kDeleteChar;
  struct Case {
    bool chosen;  // the whole text chosen first
    std::vector<uint8_t> keys;
    const char* text;
    int32_t caret;
  } cases[] = {
      {false, {L, L, B, '9'}, "2900", 2},
      {false, {L, L, L, L, L, L, X, R, '7'}, "5700", 2},
      {false, {H, R, X, E, B}, "20", 2},
      {false, {U, '1', D, '3'}, "12500", 5},   // the fifth character is the last
      {false, {H, '1', '3'}, "12500", 1},      // and goes in nowhere else
      {false, {B, L, B, B, B, B, X}, "", 0},
      {true, {L, '1'}, "12500", 1},
      {true, {R, B}, "250", 3},
      {true, {'7'}, "7", 1},
      {true, {X}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chosen ? "chosen, " : "") + c.text);
    ASSERT_TRUE(app_.setTarget(field));
    field->setText("2500");
    EXPECT_EQ(field->caret(), 4);
    if (c.chosen) field->chooseAll();
    for (uint8_t k : c.keys) host_.typeKey(KeyEvent::ofChar(k));
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(field->caret(), c.caret);
    EXPECT_FALSE(field->allChosen());
  }

  // Without a toolkit's measure each character is 7 pixels wide after a margin of 3: 16 is nearer
  // the boundary at 17 (two characters in) than the one at 10; past the text is its end.
  field->setText("250");
  field->chooseAll();
  host_.click(*field, Point{16, 8});
  EXPECT_EQ(field->caret(), 2);
  EXPECT_FALSE(field->allChosen());
  host_.typeKey(KeyEvent::ofChar('9'));
  host_.click(*field, Point{90, 8});
  host_.typeKey(KeyEvent::ofChar('1'));
  EXPECT_EQ(field->text(), "25901");

  // A triple click chooses the whole text: what is typed next replaces it, in a field full to its
  // last character too. A double click only places the insertion point.
  for (int n = 0; n < 2; ++n) host_.click(*field, Point{16, 8});
  EXPECT_FALSE(field->allChosen());
  host_.click(*field, Point{16, 8});
  EXPECT_TRUE(field->allChosen());
  host_.typeKey(KeyEvent::ofChar('9'));
  host_.typeKey(KeyEvent::ofChar('0'));
  EXPECT_EQ(field->text(), "90");
}

// A posed dialog takes the keys in its first enabled field at once: what the user types replaces
// the field's text, with no click first.
TEST_F(FrameworkTest, APosedDialogsFirstEnabledFieldTakesTheKeys) {
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  struct Hand : ModalRunner {
    HeadlessHost* host = nullptr;
    Application* app = nullptr;
    bool fieldIsTarget = false;
    std::string typed;
    void runModal(ModalWindow& dialog) override {
      View* field = dialog.window().findSubView(fourCharCode("nom "));
      fieldIsTarget = field != nullptr && app->target() == field;
      for (uint8_t c : {uint8_t('n'), uint8_t('e'), uint8_t('w')}) host->typeKey(KeyEvent::ofChar(c));
      if (field != nullptr) typed = static_cast<Control*>(field)->text();
      dialog.dismiss(fourCharCode("okok"));
    }
  } hand;
  hand.host = &host_;
  hand.app = &app_;
  ScopedModalRunner runner(&hand);
  Window* w = app_.makeWindow(153, doc);
  ASSERT_NE(w, nullptr);
  ModalWindow dialog(*w);
  EXPECT_EQ(fourCharText(dialog.pose()), "okok");
  EXPECT_TRUE(hand.fieldIsTarget);
  EXPECT_EQ(hand.typed, "new");
}

TEST_F(FrameworkTest, ATrackerFollowsPressMovesAndReleaseThenRunsAsAnUndoableCommand) {
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  Board& view = board(doc);
  log_.clear();

  host_.pressMouse(view, Point{10, 10}, kShiftKey);
  host_.moveMouse(view, Point{12, 11}, kShiftKey);  // within the hysteresis
  host_.moveMouse(view, Point{30, 40}, kShiftKey);
  host_.changeModifiers(kShiftKey | kOptionKey);  // followed where the pointer is
  host_.releaseMouse(view, Point{31, 42}, kShiftKey);
  EXPECT_EQ(log_, (std::vector<std::string>{"press 10,10 clicks 1 shift", "track 0 10,10",
                                            "track 1 12,11", "track 1 30,40 moved",
                                            "track 1 30,40 moved", "track 2 31,42 moved", "do"}));
  EXPECT_TRUE(doc->isChanged());
  EXPECT_FALSE(app_.tracking());

  // The tracker was undoable: Undo and Undo again (redo).
  log_.clear();
  EXPECT_TRUE(host_.chooseCommand(kCommandUndo));
  EXPECT_TRUE(host_.chooseCommand(kCommandUndo));
  EXPECT_EQ(log_, (std::vector<std::string>{"undo", "redo"}));
}

// Over another window of the program (a pop-up's grid beside the item pressed), the press goes
// on being followed where the pointer is, in the coordinates of the pressed view.
TEST_F(FrameworkTest, APressIsFollowedOverAnotherWindowWhereThePointerIs) {
  TextDocument* first = newDocument();
  TextDocument* second = newDocument();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  Window& pressed = *first->windows().front();
  Window& other = *second->windows().front();
  pressed.setFrame(Rect{100, 100, 500, 400}, false);
  other.setFrame(Rect{300, 250, 600, 500}, false);
  Board& view = board(first);
  log_.clear();
  host_.pressMouse(view, Point{10, 10}, kShiftKey);
  // (20, 30) of the other window is (220, 180) of the pressed one.
  host_.moveMouse(other, Point{20, 30}, kShiftKey);
  host_.releaseMouse(other, Point{21, 32}, kShiftKey);
  const Point moved = view.windowToLocal(Point{220, 180});
  const Point released = view.windowToLocal(Point{221, 182});
  auto noted = [&](const std::string& what) {
    return std::find(log_.begin(), log_.end(), what) != log_.end();
  };
  EXPECT_TRUE(noted("track 1 " + std::to_string(moved.x) + "," + std::to_string(moved.y) +
                    " moved"))
      << ::testing::PrintToString(log_);
  EXPECT_TRUE(noted("track 2 " + std::to_string(released.x) + "," +
                    std::to_string(released.y) + " moved"))
      << ::testing::PrintToString(log_);
}

// A modal dialog posed by a press's own phase has the rest of the press: the pointer moves over
// it (another window, to which the press would otherwise be dragged), presses and lets go of its
// Cancel button there. None of it reaches the press's tracker, which lives on through the dialog
// and then ends where it was last followed: its end phase when the dialog came at the press, its
// command run either way. A press that follows is a press of its own.
TEST_F(FrameworkTest, AModalDialogPosedByAPressTakesTheRestOfThePress) {
  gBoardsDrag = true;
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  Board& view = board(doc);
  // The user's hand in the dialog.
  struct Hand : ModalRunner {
    HeadlessHost* host = nullptr;
    Application* app = nullptr;
    bool tracking = true, dragging = true;
    void runModal(ModalWindow& dialog) override {
      View& cancel = *dialog.window().findSubView(fourCharCode("cncl"));
      host->moveMouse(dialog.window(), Point{150, 40});
      host->moveMouse(cancel, Point{5, 5});
      tracking = app->tracking();
      dragging = app->dragging();
      host->pressMouse(cancel, Point{5, 5});
      host->releaseMouse(cancel, Point{6, 5});
    }
  } hand;
  hand.host = &host_;
  hand.app = &app_;
  ScopedModalRunner runner(&hand);

  const struct {
    const char* name;
    Modifiers modifiers;
    std::vector<std::string> log;
  } cases[] = {
      {"at the press",
       kControlKey,
       {"press 10,10 clicks 1", "track 0 10,10", "dialog ended by cncl",
        "track 2 10,10", "do"}},
      {"at the release",
       kControlKey | kOptionKey,
       {"press 10,10 clicks 1", "track 0 10,10", "track 1 40,30 moved",
        "track 2 41,31 moved", "dialog ended by cncl", "do"}},
  };
  for (const auto& c : cases) {
    host_.advanceClock(100);  // no double click
    log_.clear();
    hand.tracking = hand.dragging = true;
    host_.pressMouse(view, Point{10, 10}, c.modifiers);
    if (c.modifiers & kOptionKey) {
      host_.moveMouse(view, Point{40, 30}, c.modifiers);
      host_.releaseMouse(view, Point{41, 31}, c.modifiers);
    }
    EXPECT_EQ(log_, c.log) << c.name;
    EXPECT_FALSE(hand.tracking) << c.name;
    EXPECT_FALSE(hand.dragging) << c.name;
    EXPECT_FALSE(app_.tracking()) << c.name;
    // The board's button is up already: a release there finds no press.
    host_.releaseMouse(view, Point{10, 10});
    EXPECT_EQ(log_.size(), c.log.size()) << c.name;
  }

  host_.advanceClock(100);
  log_.clear();
  host_.pressMouse(view, Point{20, 20}, kShiftKey);
  host_.releaseMouse(view, Point{20, 20}, kShiftKey);
  EXPECT_EQ(log_, (std::vector<std::string>{"press 20,20 clicks 1 shift", "track 0 20,20",
                                            "track 2 20,20", "do"}));
}

// A followed press whose pointer goes over another window becomes a drag: enter, within, and at the
// release over a view that accepts it the drop, the promise fulfilled, the leave; the press's
// tracker gets no more phases. Over nothing that accepts, the release drops nothing.
TEST_F(FrameworkTest, APressBecomesADragOverAnotherWindowAndDropsWhereItIsAccepted) {
  gBoardsDrag = true;
  TextDocument* source = newDocument();
  TextDocument* cible = newDocument();
  ASSERT_NE(cible, nullptr);
  Board& de = board(source);
  Board& vers = board(cible);
  log_.clear();
  host_.pressMouse(de, Point{10, 10}, kShiftKey);
  host_.moveMouse(de, Point{30, 30}, kShiftKey);
  EXPECT_FALSE(app_.dragging()) << "within its own window the press is followed as ever";
  host_.moveMouse(vers, Point{50, 60}, kShiftKey);
  EXPECT_TRUE(app_.dragging());
  EXPECT_EQ(app_.dragSource(), &de);
  EXPECT_EQ(app_.dragView(), &vers);
  host_.moveMouse(vers, Point{55, 66}, kShiftKey);
  host_.releaseMouse(vers, Point{55, 66}, kShiftKey);
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "press 10,10 clicks 1 shift", "track 0 10,10", "track 1 30,30 moved",
                      "enter Untitled 2", "within 50,60", "within 55,66", "within 55,66",
                      "drop on Untitled 2 from Untitled", "fulfil KIV1", "leave Untitled 2",
                      "dropped"}));
  EXPECT_FALSE(app_.dragging());
  EXPECT_FALSE(app_.tracking());

  // Out of the accepting view onto a palette: the drag leaves, the release drops nothing.
  Window* palette = app_.makeWindow(1001, cible);
  ASSERT_NE(palette, nullptr);
  palette->select();
  log_.clear();
  host_.advanceClock(100);  // no double click
  host_.pressMouse(de, Point{10, 10}, kShiftKey);
  host_.moveMouse(vers, Point{40, 40}, kShiftKey);
  host_.moveMouse(*palette, Point{5, 5}, kShiftKey);
  host_.releaseMouse(*palette, Point{5, 5}, kShiftKey);
  EXPECT_EQ(log_, (std::vector<std::string>{"press 10,10 clicks 1 shift", "track 0 10,10",
                                            "enter Untitled 2", "within 40,40",
                                            "leave Untitled 2"}));
  EXPECT_FALSE(app_.dragging());
}

// Once begun, a drag that the window system carries is told by it where the pointer is (over no
// window of the program: the drag leaves), where it drops, or that it was given up (no drop).
TEST_F(FrameworkTest, ADragCarriedByTheWindowSystemMovesDropsOrIsGivenUp) {
  gBoardsDrag = true;
  TextDocument* source = newDocument();
  TextDocument* cible = newDocument();
  ASSERT_NE(cible, nullptr);
  Board& de = board(source);
  Board& vers = board(cible);
  Window& fenetre = *vers.window();
  const Point dans = vers.localToWindow(Point{50, 60});
  const auto commencer = [&] {
    host_.advanceClock(100);  // no double click
    host_.pressMouse(de, Point{10, 10}, kShiftKey);
    host_.moveMouse(vers, Point{40, 40}, kShiftKey);
    ASSERT_TRUE(app_.dragging());
    log_.clear();
  };

  commencer();
  app_.dragMoved(nullptr, Point{0, 0}, kNoModifier);
  EXPECT_EQ(app_.dragView(), nullptr);
  app_.dragMoved(&fenetre, dans, kOptionKey);
  EXPECT_TRUE(keyboardState().optionDown());
  app_.dragDropped(fenetre, dans, kNoModifier);
  EXPECT_EQ(log_, (std::vector<std::string>{"leave Untitled 2", "enter Untitled 2", "within 50,60",
                                            "within 50,60", "drop on Untitled 2 from Untitled",
                                            "fulfil KIV1", "leave Untitled 2", "dropped"}));
  EXPECT_FALSE(app_.dragging());
  EXPECT_FALSE(app_.tracking());

  commencer();
  app_.dragCancelled();
  EXPECT_EQ(log_, (std::vector<std::string>{"leave Untitled 2"}));
  EXPECT_FALSE(app_.dragging());
  EXPECT_FALSE(app_.tracking());
  // Reports after the end change nothing.
  app_.dragDropped(fenetre, dans, kNoModifier);
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(FrameworkTest, ClicksCountWithinTheDoubleClickTimeAndPlace) {
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  Board& view = board(doc);
  log_.clear();
  host_.click(view, Point{50, 50});
  host_.advanceClock(doubleClickTicks());
  host_.click(view, Point{52, 51});  // close enough in time and place
  host_.advanceClock(doubleClickTicks() + 1);
  host_.click(view, Point{52, 51});  // too late
  host_.click(view, Point{90, 51});  // too far
  EXPECT_EQ(log_, (std::vector<std::string>{"press 50,50 clicks 1", "press 52,51 clicks 2",
                                            "press 52,51 clicks 1", "press 90,51 clicks 1"}));
}

// Where the back end gives each press's time on the display's clock, the interval is the one
// between the presses as made: a slow handling of the first (the program's clock run far ahead)
// does not break a double click, and presses made too far apart stay single however fast.
TEST_F(FrameworkTest, PressesOnTheDisplaysClockCountByTheirOwnTimes) {
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  Board& view = board(doc);
  Window& w = *view.window();
  const Point p = view.localToWindow(Point{50, 50});
  const int64_t interval = int64_t{doubleClickTicks()} * 1000 / 60;
  log_.clear();
  app_.mouseDown(w, p, kNoModifier, false, 10000);
  app_.mouseUp(w, p, kNoModifier);
  host_.advanceClock(10 * doubleClickTicks());  // the first press handled slowly
  app_.mouseDown(w, p, kNoModifier, false, 10000 + 80);
  app_.mouseUp(w, p, kNoModifier);
  app_.mouseDown(w, p, kNoModifier, false, 10000 + 80 + interval + 1);
  app_.mouseUp(w, p, kNoModifier);
  EXPECT_EQ(log_, (std::vector<std::string>{"press 50,50 clicks 1", "press 50,50 clicks 2",
                                            "press 50,50 clicks 1"}));
}

TEST_F(FrameworkTest, ChangedDocumentClosesByEachAnswerOfTheSaveQuestion) {
  const fs::path saved = folder_ / "plan.txt";
  // The question names the document as its window does, without the window's number.
  const struct {
    ItemId answer;
    bool closed;
    bool written;
    const char* window;
    const char* asked;
  } cases[] = {
      {kSaveItem, true, true, "Untitled", "Save Untitled?"},
      {kDontSaveItem, true, false, "Untitled:2", "Save Untitled?"},
      {kCancelItem, false, false, "Untitled:12 \u2014 plans", "Save Untitled \u2014 plans?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fourCharText(c.answer));
    fs::remove(saved);
    TextDocument* doc = newDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->windows().empty());
    doc->windows().front()->setTitle(c.window);
    doc->setChanged(true);
    host_.dialogs().answerDialog(c.answer);
    if (c.written) host_.dialogs().answerFile(saved);
    log_.clear();
    EXPECT_TRUE(host_.chooseCommand(kCommandClose));
    EXPECT_EQ(app_.documents().empty(), c.closed);
    EXPECT_EQ(fs::exists(saved), c.written);
    EXPECT_TRUE(host_.dialogs().scriptDone());
    ASSERT_FALSE(host_.dialogs().posedDialogs().empty());
    EXPECT_EQ(host_.dialogs().posedDialogs().back().templateNumber, kSaveChangesDialog);
    EXPECT_EQ(shownTextToUtf8(
                  host_.dialogs().posedDialogs().back().initial.at(fourCharCode("stat")).text),
              c.asked);
    if (!c.closed) {
      doc->setChanged(false);
      EXPECT_TRUE(host_.chooseCommand(kCommandClose));  // unchanged: closes without asking
      EXPECT_TRUE(app_.documents().empty());
    }
  }
  EXPECT_TRUE(host_.dialogs().errors().empty());
  // The last document window closed: the program ends, as the desktop program does.
  EXPECT_TRUE(host_.loopEnded());
}

TEST_F(FrameworkTest, AMenuWindowKeepsTheMenusOnceTheLastDocumentClosesAndItsCloseQuits) {
  app_.setMenuWindow(true, "Menus");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NE(newDocument(), nullptr);
    EXPECT_EQ(app_.menuWindow(), nullptr) << "the document's window holds the menus";
    EXPECT_TRUE(host_.chooseCommand(kCommandClose));
    EXPECT_TRUE(app_.documents().empty());
    EXPECT_FALSE(host_.loopEnded()) << "the program ended with its last document";
    Window* menus = app_.menuWindow();
    ASSERT_NE(menus, nullptr);
    EXPECT_EQ(menus->document(), nullptr);
    EXPECT_NE(menus->menuBar(), 0);
    EXPECT_EQ(menus->title(), "Menus");
    EXPECT_EQ(app_.activeWindow(), menus);
    EXPECT_EQ(app_.openWindowCount(false), 1);
    // New, Open and Quit stay at hand; the document's own commands do not.
    EXPECT_TRUE(app_.isEnabled(kCommandNew));
    EXPECT_TRUE(app_.isEnabled(kCommandOpen));
    EXPECT_TRUE(app_.isEnabled(kCommandQuit));
    EXPECT_FALSE(app_.isEnabled(kCommandSave));
  }
  // Opening a file takes the menus back into its window, as New does.
  const fs::path file = folder_ / "kept.txt";
  std::ofstream(file) << "wall";
  host_.dialogs().answerFile(file);
  EXPECT_TRUE(host_.chooseCommand(kCommandOpen));
  EXPECT_EQ(app_.documents().size(), 1u);
  EXPECT_EQ(app_.menuWindow(), nullptr);
  EXPECT_TRUE(host_.chooseCommand(kCommandClose));
  // The application's window closed by its close box ends the program.
  ASSERT_NE(app_.menuWindow(), nullptr);
  EXPECT_TRUE(app_.menuWindow()->close());
  EXPECT_TRUE(host_.loopEnded());
  EXPECT_EQ(app_.menuWindow(), nullptr);
}

TEST_F(FrameworkTest, SaveAsRevertAndOpenGoThroughTheFile) {
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  const fs::path file = folder_ / "room.txt";
  host_.dialogs().answerFile(file);
  EXPECT_TRUE(host_.chooseCommand(kCommandSaveAs));
  ASSERT_EQ(host_.dialogs().posedFileDialogs().size(), 1u);
  EXPECT_EQ(host_.dialogs().posedFileDialogs()[0].proposedName, "Untitled");
  EXPECT_EQ(doc->file(), file);
  EXPECT_EQ(doc->title(), "room.txt");
  EXPECT_FALSE(doc->isChanged());

  // Save with a file asks nothing; a cancelled save as changes nothing.
  doc->text = "door";
  doc->setChanged(true);
  EXPECT_TRUE(host_.chooseCommand(kCommandSave));
  host_.dialogs().cancelFile();
  EXPECT_TRUE(host_.chooseCommand(kCommandSaveAs));
  EXPECT_EQ(doc->file(), file);
  EXPECT_EQ(host_.dialogs().posedFileDialogs().size(), 2u);

  // Revert asks first: cancelled, the changes stay; agreed, the file is read again.
  doc->text = "window";
  doc->setChanged(true);
  host_.dialogs().answerDialog(kCancelItem);
  EXPECT_TRUE(host_.chooseCommand(kCommandRevert));
  EXPECT_EQ(doc->text, "window");
  EXPECT_TRUE(doc->isChanged());
  ASSERT_FALSE(host_.dialogs().posedDialogs().empty());
  EXPECT_EQ(host_.dialogs().posedDialogs().back().templateNumber, kRevertDialog);
  EXPECT_EQ(host_.dialogs().posedDialogs().back().initial.at(fourCharCode("stat")).text,
            "Revert room.txt?");
  host_.dialogs().answerDialog(kRevertItem);
  EXPECT_TRUE(host_.chooseCommand(kCommandRevert));
  EXPECT_EQ(doc->text, "door");
  EXPECT_FALSE(doc->isChanged());
  EXPECT_TRUE(host_.dialogs().scriptDone());

  // Open reads a second document from the file; a file it cannot read leaves no document.
  host_.dialogs().answerFile(file);
  ASSERT_TRUE(host_.chooseCommand(kCommandOpen));
  ASSERT_EQ(app_.documents().size(), 2u);
  EXPECT_EQ(static_cast<TextDocument*>(app_.documents().back().get())->text, "door");
  std::ofstream(folder_ / "empty.txt").close();
  host_.dialogs().answerFile(folder_ / "empty.txt");
  EXPECT_TRUE(host_.chooseCommand(kCommandOpen));
  EXPECT_EQ(app_.documents().size(), 2u);
  ASSERT_EQ(host_.messages().size(), 1u);
  EXPECT_NE(host_.messages()[0].find("empty.txt"), std::string::npos) << host_.messages()[0];
}

// File names are UTF-8: the title keeps the name as it is; the texts of questions, messages and
// menus, which are Mac Roman, carry a name Mac Roman cannot hold whole, and it reaches the user so.
TEST_F(FrameworkTest, DocumentsAreNamedAfterTheirUtf8FileNames) {
  const std::string nom = "Plan d\u2019\u00E9t\u00E9 \u2013 maison \u21161 copy.txt";
  std::ofstream(folder_ / nom) << "door";
  app_.listWindows = true;
  host_.dialogs().answerFile(folder_ / nom);
  ASSERT_TRUE(host_.chooseCommand(kCommandOpen));
  ASSERT_EQ(app_.documents().size(), 1u);
  Document* doc = app_.documents().back().get();
  EXPECT_EQ(doc->title(), nom);
  ASSERT_NE(app_.activeWindow(), nullptr);
  EXPECT_EQ(app_.activeWindow()->title(), nom);

  MenuBarModel& barre = app_.menuBar();
  ASSERT_TRUE(barre.fillWithNames(2, {nom}, 3100));
  EXPECT_EQ(shownTextToUtf8(barre.findMenu(2)->items.back().item.text), nom);

  doc->setChanged(true);
  host_.dialogs().answerDialog(kCancelItem);
  EXPECT_TRUE(host_.chooseCommand(kCommandClose));
  ASSERT_FALSE(host_.dialogs().posedDialogs().empty());
  EXPECT_EQ(shownTextToUtf8(host_.dialogs().posedDialogs().back().initial.at(fourCharCode("stat")).text),
            "Save " + nom + "?");
  // Save As proposes the name itself.
  host_.dialogs().cancelFile();
  EXPECT_TRUE(host_.chooseCommand(kCommandSaveAs));
  EXPECT_EQ(host_.dialogs().posedFileDialogs().back().proposedName, nom);

  // A file that cannot be read is named in the message's Mac Roman.
  const std::string vide = "\u00E9t\u00E9.txt";
  std::ofstream(folder_ / vide).close();
  host_.dialogs().answerFile(folder_ / vide);
  EXPECT_TRUE(host_.chooseCommand(kCommandOpen));
  ASSERT_FALSE(host_.messages().empty());
  EXPECT_EQ(host_.messages().back().rfind("\"\x8Et\x8E.txt\"", 0), 0u) << host_.messages().back();
}

// A Save over a file that another program wrote since the document read it or saved it asks
// first, and each answer does what it says; a file only this document wrote asks nothing.
TEST_F(FrameworkTest, ASaveOverAFileChangedElsewhereAsksFirst) {
  const fs::path file = folder_ / "room.txt", other = folder_ / "other.txt";
  const struct {
    ItemId answer;
    const char* inFile;
    bool otherWritten;
    bool changed;
  } cases[] = {
      {kCancelItem, "theirs\n", false, true},
      {kSaveAsItem, "theirs\n", true, false},
      {kSaveItem, "mine, again\n", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fourCharText(c.answer));
    std::ofstream(file) << "door\n";
    fs::remove(other);
    host_.dialogs().answerFile(file);
    ASSERT_TRUE(host_.chooseCommand(kCommandOpen));
    auto* doc = static_cast<TextDocument*>(app_.documents().back().get());
    const size_t posed = host_.dialogs().posedDialogs().size();
    doc->text = "mine";
    doc->setChanged(true);
    EXPECT_TRUE(host_.chooseCommand(kCommandSave));
    EXPECT_EQ(kivtest::FileText(file), "mine\n");
    EXPECT_EQ(host_.dialogs().posedDialogs().size(), posed);

    std::ofstream(file) << "theirs\n";  // another program
    doc->text = "mine, again";
    doc->setChanged(true);
    host_.dialogs().answerDialog(c.answer);
    if (c.otherWritten) host_.dialogs().answerFile(other);
    EXPECT_TRUE(host_.chooseCommand(kCommandSave));
    EXPECT_TRUE(host_.dialogs().scriptDone());
    ASSERT_EQ(host_.dialogs().posedDialogs().size(), posed + 1);
    EXPECT_EQ(host_.dialogs().posedDialogs().back().templateNumber, kFileChangedDialog);
    EXPECT_EQ(host_.dialogs().posedDialogs().back().initial.at(fourCharCode("stat")).text,
              "room.txt changed");
    EXPECT_EQ(kivtest::FileText(file), c.inFile);
    EXPECT_EQ(fs::exists(other), c.otherWritten);
    EXPECT_EQ(doc->isChanged(), c.changed);
    doc->setChanged(false);
    EXPECT_TRUE(host_.chooseCommand(kCommandClose));
  }
  EXPECT_TRUE(host_.messages().empty());
}

// The question says when the name became a link; a link to a missing file is never followed to
// make it, and Save As asks for another name after saying why.
TEST_F(FrameworkTest, ASaveSaysWhenTheNameBecameALinkAndNeverMakesAFileWhereALinkPoints) {
  const fs::path file = folder_ / "room.txt", elsewhere = folder_ / "elsewhere.txt";
  std::ofstream(file) << "door\n";
  std::ofstream(elsewhere) << "theirs\n";
  host_.dialogs().answerFile(file);
  ASSERT_TRUE(host_.chooseCommand(kCommandOpen));
  auto* doc = static_cast<TextDocument*>(app_.documents().back().get());
  fs::remove(file);
  fs::create_symlink(elsewhere, file);
  doc->text = "mine";
  doc->setChanged(true);
  host_.dialogs().answerDialog(kCancelItem);
  EXPECT_TRUE(host_.chooseCommand(kCommandSave));
  EXPECT_EQ(host_.dialogs().posedDialogs().back().templateNumber, kFileChangedDialog);
  EXPECT_EQ(host_.dialogs().posedDialogs().back().initial.at(fourCharCode("stat")).text,
            "room.txt changed Its name is now a link to \"" + fs::canonical(elsewhere).string() +
                "\".");
  EXPECT_EQ(kivtest::FileText(elsewhere), "theirs\n");

  const fs::path dangling = folder_ / "dangling.txt", missing = folder_ / "missing.txt",
                 chosen = folder_ / "chosen.txt";
  fs::create_symlink(missing, dangling);
  const size_t said = host_.messages().size();
  host_.dialogs().answerFile(dangling);
  host_.dialogs().answerFile(chosen);
  EXPECT_TRUE(host_.chooseCommand(kCommandSaveAs));
  EXPECT_TRUE(host_.dialogs().scriptDone());
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(kivtest::FileText(chosen), "mine\n");
  EXPECT_EQ(doc->file(), chosen);
  ASSERT_EQ(host_.messages().size(), said + 1);
  EXPECT_NE(host_.messages()[said].find("a link to a file that does not exist"), std::string::npos)
      << host_.messages()[said];
  // The same refused name twice: the save gives up.
  host_.dialogs().answerFile(dangling);
  host_.dialogs().answerFile(dangling);
  EXPECT_TRUE(host_.chooseCommand(kCommandSaveCopy));
  EXPECT_FALSE(fs::exists(missing));
  doc->setChanged(false);
  EXPECT_TRUE(host_.chooseCommand(kCommandClose));
}

// In a folder others share, a save asks before writing into another user's file, naming her, unless
// it is the file the document itself was read from.
TEST_F(FrameworkTest, ASaveIntoAnotherUsersFileInASharedFolderAsksFirst) {
  ASSERT_EQ(::geteuid(), 0u) << "another user's file is made as root";
  const fs::path shared = folder_ / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms(01777));
  const fs::path hers = shared / "hers.txt", also = shared / "also.txt";
  for (const fs::path& f : {hers, also}) {
    std::ofstream(f) << "hers\n";
    ASSERT_EQ(::chown(f.c_str(), 4321, 4321), 0);
  }
  host_.dialogs().answerFile(hers);
  ASSERT_TRUE(host_.chooseCommand(kCommandOpen));
  auto* doc = static_cast<TextDocument*>(app_.documents().back().get());
  const size_t posed = host_.dialogs().posedDialogs().size();
  doc->text = "mine";
  doc->setChanged(true);
  // Her file, which the document came from: written without a question.
  EXPECT_EQ(doc->doSave(kCommandSave), kNoErr);
  EXPECT_EQ(host_.dialogs().posedDialogs().size(), posed);
  // Another file of hers: asked, naming her; Cancel writes nothing, Save writes.
  for (const ItemId answer : {kCancelItem, kSaveItem}) {
    host_.dialogs().answerFile(also);
    host_.dialogs().answerDialog(answer);
    EXPECT_EQ(doc->doSave(kCommandSaveCopy), answer == kSaveItem ? kNoErr : kUserCancelled);
    EXPECT_EQ(host_.dialogs().posedDialogs().back().templateNumber, kOthersFileDialog);
    EXPECT_EQ(host_.dialogs().posedDialogs().back().initial.at(fourCharCode("stat")).text,
              "also.txt is user 4321's, user 4321 reads it");
    EXPECT_EQ(kivtest::FileText(also), answer == kSaveItem ? "mine\n" : "hers\n");
  }
  doc->setChanged(false);
  EXPECT_TRUE(host_.chooseCommand(kCommandClose));
}

// A file whose last save wrote over it in place and did not finish opens only once the user chose
// between the version kept from before that save and the file as it is; the question is asked
// once, and the kept version stays in the save folder.
TEST_F(FrameworkTest, AFileWhoseLastSaveDidNotFinishOffersThePreviousVersion) {
  kivtest::ScopedEnv cache;
  cache.set("XDG_CACHE_HOME", (folder_ / "cache").string());
  const fs::path file = folder_ / "room.txt";
  const struct {
    ItemId answer;
    bool opened;
    const char* text;
  } cases[] = {
      {kPreviousVersionItem, true, "door"},
      {kAsItIsItem, true, "door, half wri"},
      {kCancelItem, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fourCharText(c.answer));
    std::ofstream(file) << "door, half wri";
    const fs::path kept = saveBackupFolder() / "1-1 room.txt";
    std::ofstream(kept) << "door\n";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_FALSE(noteSaveInProgress(kept, file, fd).empty());
    ::close(fd);
    ASSERT_TRUE(unfinishedSaveOf(file).has_value());
    const size_t documents = app_.documents().size();
    host_.dialogs().answerDialog(c.answer);
    host_.dialogs().answerFile(file);
    EXPECT_TRUE(host_.chooseCommand(kCommandOpen));
    ASSERT_FALSE(host_.dialogs().posedDialogs().empty());
    EXPECT_EQ(host_.dialogs().posedDialogs().back().templateNumber, kUnfinishedSaveDialog);
    EXPECT_EQ(host_.dialogs().posedDialogs().back().initial.at(fourCharCode("stat")).text,
              "room.txt torn, kept in " + saveBackupFolder().string());
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(unfinishedSaveOf(file).has_value(), !c.opened);
    ASSERT_EQ(app_.documents().size(), documents + (c.opened ? 1 : 0));
    if (!c.opened) {
      fs::remove(unfinishedSaveOf(file)->record);
      continue;
    }
    auto* doc = static_cast<TextDocument*>(app_.documents().back().get());
    EXPECT_EQ(doc->text, c.text);
    EXPECT_EQ(doc->file(), file);
    EXPECT_EQ(doc->isChanged(), c.answer == kPreviousVersionItem);
    doc->setChanged(false);
    EXPECT_TRUE(host_.chooseCommand(kCommandClose));
  }
  EXPECT_TRUE(host_.messages().empty());
}

// Every alert on a file says why in words.
TEST_F(FrameworkTest, AFileThatCannotBeOpenedIsSaidInWords) {
  host_.dialogs().answerFile(folder_ / "absent.txt");
  EXPECT_TRUE(host_.chooseCommand(kCommandOpen));
  ASSERT_EQ(host_.messages().size(), 1u);
  EXPECT_EQ(host_.messages()[0], "\"absent.txt\" could not be opened: there is no file of that name");
  // Names that cannot even be looked at: links that loop, a name past the system's limit.
  fs::create_symlink(folder_ / "boucle.txt", folder_ / "boucle.txt");
  host_.dialogs().answerFile(folder_ / "boucle.txt");
  EXPECT_TRUE(host_.chooseCommand(kCommandOpen));
  host_.dialogs().answerFile(folder_ / (std::string(300, 'n') + ".txt"));
  EXPECT_TRUE(host_.chooseCommand(kCommandOpen));
  ASSERT_EQ(host_.messages().size(), 3u);
  EXPECT_EQ(host_.messages()[1], "\"boucle.txt\" could not be opened: there is no file of that name");
  EXPECT_NE(host_.messages()[2].find("could not be opened: the name is not a valid file name"),
            std::string::npos)
      << host_.messages()[2];
  EXPECT_EQ(statusInWords(-54), "you do not have permission");
  EXPECT_EQ(statusInWords(-12345), "an unexpected error occurred (error -12345)");
}

TEST_F(FrameworkTest, FailedSavesLeaveTheDocumentAsItWas) {
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  doc->setChanged(true);
  // A folder that does not exist: the write fails, the document keeps no file and stays changed.
  host_.dialogs().answerFile(folder_ / "absent" / "plan.txt");
  EXPECT_TRUE(host_.chooseCommand(kCommandSaveAs));
  EXPECT_FALSE(doc->hasFile());
  EXPECT_TRUE(doc->isChanged());
  EXPECT_EQ(doc->title(), "Untitled");
  ASSERT_EQ(host_.messages().size(), 1u);
  EXPECT_NE(host_.messages()[0].find("could not be saved"), std::string::npos);

  // More than the disk holds: nothing is written.
  doc->diskNeed = int64_t(1) << 62;
  host_.dialogs().answerFile(folder_ / "plan.txt");
  EXPECT_TRUE(host_.chooseCommand(kCommandSaveAs));
  EXPECT_FALSE(fs::exists(folder_ / "plan.txt"));
  EXPECT_TRUE(doc->isChanged());
  ASSERT_EQ(host_.messages().size(), 2u);
  EXPECT_NE(host_.messages()[1].find("disk is full"), std::string::npos);

  // The free space is that of the disk the file goes to: a link on a full disk to a file on a
  // roomy one saves.
  const fs::path petit = folder_ / "petit";
  fs::create_directories(petit);
  ASSERT_EQ(::mount("tmpfs", petit.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
  std::ofstream(petit / "plein") << std::string(64 * 1024, 'x');
  std::ofstream(folder_ / "grand.txt") << "old\n";
  fs::create_symlink(folder_ / "grand.txt", petit / "lien.txt");
  doc->diskNeed = 1 << 20;
  host_.dialogs().answerFile(petit / "lien.txt");
  EXPECT_TRUE(host_.chooseCommand(kCommandSaveAs));
  EXPECT_EQ(host_.messages().size(), 2u);
  EXPECT_FALSE(doc->isChanged());
  EXPECT_EQ(kivtest::FileText(folder_ / "grand.txt"), "wall\n");
  ::umount2(petit.c_str(), MNT_DETACH);
}

TEST_F(FrameworkTest, TheWindowMenuIsRebuiltAtEachSetup) {
  app_.listWindows = true;
  ASSERT_TRUE(host_.chooseCommand(kCommandNew));
  ASSERT_TRUE(host_.chooseCommand(kCommandNew));
  const auto entries = [&] {
    std::vector<std::string> names;
    for (const MenuModelItem& i : app_.menuBar().findMenu(2)->items)
      if (i.added) names.push_back(i.item.text + (i.item.enabled ? "" : " (off)"));
    return names;
  };
  EXPECT_EQ(entries(), (std::vector<std::string>{"Untitled 2", "Untitled"}));
  ASSERT_TRUE(host_.chooseCommand(kCommandClose));
  EXPECT_EQ(entries(), std::vector<std::string>{"Untitled"});
}

TEST_F(FrameworkTest, WindowsFromTemplatesPalettesAndTheirErrors) {
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  Window* main = doc->windows().front();
  EXPECT_TRUE(main->isActive());
  ASSERT_NE(main->findSubView(fourCharCode("vsrl")), nullptr);
  EXPECT_EQ(main->findSubView(fourCharCode("vsrl"))->signature(), kScrollBarSignature);

  // A palette floats in front and never takes activation.
  Window* palette = app_.makeWindow(1001, doc);
  ASSERT_NE(palette, nullptr);
  EXPECT_TRUE(palette->isFloating());
  palette->select();
  EXPECT_EQ(app_.frontWindow(), palette);
  EXPECT_EQ(app_.activeWindow(), main);
  EXPECT_FALSE(palette->isActive());
  EXPECT_EQ(app_.target(), &board(doc));

  // Controls: a press released over the control hits it, and its event reaches the document.
  const auto control = [&](const char(&id)[5]) {
    return static_cast<Control*>(palette->findSubView(fourCharCode(id)));
  };
  log_.clear();
  host_.click(*control("chk1"), Point{5, 5});
  host_.click(*control("rad2"), Point{5, 5});
  host_.pressMouse(*control("butn"), Point{5, 5});
  host_.releaseMouse(*control("butn"), Point{5, 50});  // released outside: no hit
  host_.click(*control("butn"), Point{5, 5});
  EXPECT_EQ(log_, (std::vector<std::string>{"event 4 from chk1", "event 12 from rad2",
                                            "event 3 from butn"}));
  EXPECT_EQ(control("chk1")->value(), 1);
  EXPECT_EQ(control("rad1")->value(), 0);
  EXPECT_EQ(control("rad2")->value(), 1);
  EXPECT_EQ(app_.activeWindow(), main);

  // A missing subview, or one of another class, is named with its template.
  std::string error;
  EXPECT_EQ(main->requiredSubView(kDrawingId, kBoardSignature, &error), &board(doc));
  EXPECT_EQ(main->requiredSubView(fourCharCode("zoom"), 0, &error), nullptr);
  EXPECT_EQ(error, "template 1000 has no view 'zoom'");
  EXPECT_EQ(main->requiredSubView(kDrawingId, kScrollBarSignature, &error), nullptr);
  EXPECT_EQ(error, "template 1000: view 'VKIV' is of class 'tbrd', not 'sbar'");

  // Classes made by name or signature, views and other handlers alike.
  EXPECT_NE(dynamic_cast<Board*>(Application::registry().make("TBoard").get()), nullptr);
  Application::handlerRegistry().add<NoteCommandHandler>("TNoter", fourCharCode("note"));
  EXPECT_NE(dynamic_cast<NoteCommandHandler*>(
                Application::handlerRegistry().make(fourCharCode("note")).get()),
            nullptr);
  EXPECT_EQ(Application::handlerRegistry().make("TNothing"), nullptr);

  // An unknown class is named with its template.
  EXPECT_EQ(app_.makeWindow(1002, doc, &error), nullptr);
  EXPECT_NE(error.find("1002"), std::string::npos) << error;
  EXPECT_NE(error.find("'xxxx'"), std::string::npos) << error;
  EXPECT_NE(error.find("'what'"), std::string::npos) << error;
  EXPECT_EQ(app_.makeWindow(4000, doc, &error), nullptr);
  EXPECT_NE(error.find("4000"), std::string::npos) << error;

  // A second document window: closing one leaves the document, closing the last closes it (the
  // palette goes with it).
  Window* second = app_.makeWindow(1000, doc);
  ASSERT_NE(second, nullptr);
  second->select();
  EXPECT_EQ(app_.activeWindow(), second);
  EXPECT_TRUE(second->close());
  EXPECT_EQ(app_.documents().size(), 1u);
  EXPECT_EQ(app_.activeWindow(), main);
  EXPECT_TRUE(palette->isOpen());
  EXPECT_TRUE(main->close());  // the palette does not keep the document open
  EXPECT_TRUE(app_.documents().empty());
  EXPECT_TRUE(app_.windows().empty());
}

TEST_F(FrameworkTest, ViewsConvertPointsInvalidateAndDrawOnUpdate) {
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  Window* window = doc->windows().front();
  window->moveTo(Point{100, 50});
  Board& view = board(doc);
  EXPECT_EQ(view.localToWindow(Point{5, 5}), (Point{5, 25}));
  EXPECT_EQ(view.localToGlobal(Point{5, 5}), (Point{105, 75}));
  EXPECT_EQ(view.globalToLocal(Point{105, 75}), (Point{5, 5}));

  host_.updateAll();
  ASSERT_EQ(view.drawn.size(), 1u);
  EXPECT_EQ(view.drawn[0], view.extent());
  view.drawn.clear();
  view.invalidate(Rect{10, 10, 20, 20});
  view.update();
  EXPECT_EQ(view.drawn, std::vector<Rect>{(Rect{10, 10, 20, 20})});
  view.invalidateAll();
  view.validateAll();
  host_.updateAll();
  EXPECT_EQ(view.drawn.size(), 1u);

  // Cursor by view.
  host_.moveMouse(view, Point{1, 1});
  EXPECT_EQ(host_.cursor(), 1000);

  // The scroll bar (16 wide, 264 high, 0 to 100, pages of 10): arrows, page areas, thumb, wheel.
  auto* bar = static_cast<ScrollBar*>(window->findSubView(fourCharCode("vsrl")));
  const struct {
    const char* what;
    int32_t pressAt, releaseAt;  // along the bar
    int32_t value;
  } steps[] = {
      {"up arrow at 0 stays", 5, 5, 0},  {"down arrow", 260, 260, 1},
      {"below the thumb", 200, 200, 11}, {"thumb dragged", 47, 155, 61},
      {"above the thumb", 20, 20, 51},
  };
  for (const auto& c : steps) {
    SCOPED_TRACE(c.what);
    host_.pressMouse(*bar, Point{8, c.pressAt});
    host_.moveMouse(*bar, Point{8, c.releaseAt});
    host_.releaseMouse(*bar, Point{8, c.releaseAt});
    host_.advanceClock(doubleClickTicks() + 1);
    EXPECT_EQ(bar->value(), c.value);
  }
  host_.turnWheel(*bar, Point{2, 2}, 0, -120);
  EXPECT_EQ(bar->value(), 54);
  host_.turnWheel(*bar, Point{2, 2}, 0, 24000);
  EXPECT_EQ(bar->value(), 0);

  // The zoom box: the screen within the resize limits, then back to the user's frame.
  window->setResizeLimits(Point{100, 100}, Point{900, 700});
  const Rect userFrame = window->frame();
  window->zoom();
  EXPECT_EQ(window->frame(), (Rect{0, 0, 900, 700}));
  window->zoom();
  EXPECT_EQ(window->frame(), userFrame);

  // Centring a dialog-sized window over the active window: a third of the free height down.
  Window* palette = app_.makeWindow(1001, doc);
  palette->center(true, true, true);
  EXPECT_EQ(palette->frame().topLeft(), (Point{100 + (400 - 100) / 2, 50 + (300 - 200) / 3}));
}

TEST_F(FrameworkTest, PostedCommandsRunAfterTheEventAndIdleFollowsTheClock) {
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  Board& view = board(doc);
  doc->setIdleFrequency(60);
  view.setIdleFrequency(0);
  log_.clear();

  struct PostingCommand : Command {
    explicit PostingCommand(Document* d) : Command(0, d, false, false) {}
    void doIt() override {
      Application::current()->postCommand(std::make_unique<NoteCommand>("later", context()));
      note("now");
    }
  };
  app_.postCommand(std::make_unique<PostingCommand>(doc));
  EXPECT_TRUE(log_.empty());
  int notices = doc->notices;
  host_.idle();  // the idle event ends with the posted commands, and the notice of their changes
  EXPECT_EQ(log_, (std::vector<std::string>{"document idle 1", "view idle 1", "now", "later"}));
  EXPECT_EQ(doc->notices, notices + 1);

  log_.clear();
  notices = doc->notices;
  host_.idle(1, 30);  // the document's period has not run out
  host_.idle(1, 30);
  EXPECT_EQ(log_, (std::vector<std::string>{"view idle 1", "document idle 1", "view idle 1"}));
  // Idle time and the pointer's moves that ran no command change nothing: no notice (a large
  // document's look at what changed is no work to repeat while the program waits); a user's
  // event, or a pass asked for, has one.
  host_.moveMouse(view, {30, 30});
  host_.moveMouse(view, {40, 35});
  EXPECT_EQ(doc->notices, notices);
  host_.pressKey(KeyEvent::ofChar('x'));
  EXPECT_EQ(doc->notices, notices + 1);
  app_.processCommands();
  EXPECT_EQ(doc->notices, notices + 2);

  // Quitting ends idle time with the end phase, once the documents closed.
  log_.clear();
  EXPECT_TRUE(host_.chooseCommand(kCommandQuit));
  EXPECT_TRUE(host_.loopEnded());
  EXPECT_TRUE(app_.documents().empty());
}

// A handler that lets an exception out, stopped by the toolkit's guard (here `deliver`), is said
// once it has unwound, from the loop's next pass, with one sound and one message for a burst of
// failures (a repaint failing again and again): the next user key opens a new burst. What the
// handlers had begun is put back: the failed press is over and its tracker gone, and the commands
// posted after a failed one run.
TEST_F(FrameworkTest, AFailedHandlerIsSaidAfterItUnwoundOncePerBurstAndLeavesNothingHalfDone) {
  TextDocument* doc = newDocument();
  ASSERT_NE(doc, nullptr);
  Board& view = board(doc);
  Application::setHandlerFailureText([] { return std::string("could not be completed"); });
  const size_t said = host_.messages().size();
  const int beeps = host_.beeps();
  const auto deliver = [&](const std::function<void()>& event) {
    try {
      event();
    } catch (const std::exception&) {
      app_.handlerFailed();
    }
  };

  // A press whose tracker fails at the first move: said after the event, the press ended, the
  // tracker destroyed.
  deliver([&] { host_.pressMouse(view, Point{10, 10}, kShiftKey | kCommandKey); });
  deliver([&] { host_.moveMouse(view, Point{40, 40}, kShiftKey | kCommandKey); });
  EXPECT_EQ(app_.failedHandlers(), 1);
  EXPECT_EQ(host_.messages().size(), said) << "said from inside the guard";
  EXPECT_FALSE(app_.tracking());
  EXPECT_EQ(gFailingTrackers, 0) << "the failed tracker lives on";
  app_.processCommands();
  ASSERT_EQ(host_.messages().size(), said + 1);
  EXPECT_EQ(host_.messages().back(), "could not be completed");
  EXPECT_EQ(host_.beeps(), beeps + 1);

  // Failures with no user event between them (a repaint failing again under the message) belong
  // to the burst already said.
  for (int i = 0; i < 3; ++i) {
    app_.handlerFailed();
    app_.processCommands();
  }
  EXPECT_EQ(host_.messages().size(), said + 1);
  EXPECT_EQ(host_.beeps(), beeps + 1);

  // The next press is followed as usual.
  log_.clear();
  host_.pressMouse(view, Point{50, 50}, kShiftKey);
  host_.releaseMouse(view, Point{30, 30}, kShiftKey);
  EXPECT_EQ(log_, (std::vector<std::string>{"press 50,50 clicks 1 shift", "track 0 50,50",
                                            "track 2 30,30 moved", "do"}));

  // A posted command that fails after that press is said; the commands after it still run, at
  // the next pass.
  struct FailingCommand : Command {
    FailingCommand() : Command(0, nullptr, false, false) {}
    void doIt() override { throw std::bad_alloc(); }
  };
  log_.clear();
  app_.postCommand(std::make_unique<FailingCommand>());
  app_.postCommand(std::make_unique<NoteCommand>("after", nullptr));
  deliver([&] { app_.processCommands(); });
  app_.postCommand(std::make_unique<NoteCommand>("later", nullptr));
  app_.processCommands();
  EXPECT_EQ(log_, (std::vector<std::string>{"after", "later"}));
  EXPECT_EQ(host_.messages().size(), said + 2);

  // The user's next key that fails is said again.
  deliver([&] { host_.pressKey(KeyEvent::ofChar('f')); });
  app_.processCommands();
  EXPECT_EQ(host_.messages().size(), said + 3);
  EXPECT_EQ(host_.beeps(), beeps + 3);
  EXPECT_EQ(app_.failedHandlers(), 6);
  Application::setHandlerFailureText(nullptr);
}

// A busy run serves the windows at its progress points, except while a pause lives (a GL list
// open in the context the windows draw with): then the points pass and nothing is drawn.
TEST(BusyScope, NothingIsServedWhileAPauseLives) {
  struct Compteur : platform::BusyServer {
    int servi = 0;
    void serveBusy() override { ++servi; }
  } compteur;
  platform::setBusyServer(&compteur);
  {
    platform::BusyScope occupe;
    {
      platform::BusyScope::Pause pause;
      platform::BusyScope::serve();
      platform::BusyScope::serveNow();
      EXPECT_EQ(compteur.servi, 0);
    }
    platform::BusyScope::serveNow();
    EXPECT_EQ(compteur.servi, 1);
  }
  platform::setBusyServer(nullptr);
}
