// Tests of the resource bundle: the program's own bundle answers every type by number, a missing
// resource is a plain error, and a damaged folder reports each fault with its file and entry while
// the healthy entries around it still load.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Resources.h"

using namespace platform;

namespace {

constexpr uint32_t code(const char (&s)[5]) {
  return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) |
         (uint32_t(uint8_t(s[2])) << 8) | uint32_t(uint8_t(s[3]));
}

const std::string kDamaged =
    (std::filesystem::path(KIV_TEST_DATA) / "resources" / "damaged").string();

class BundleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bundle_ = new ResourceBundle;
    loaded_ = bundle_->load(KIV_TEST_RESOURCES, &firstError_);
  }
  static void TearDownTestSuite() {
    delete bundle_;
    bundle_ = nullptr;
  }
  static ResourceBundle* bundle_;
  static bool loaded_;
  static std::string firstError_;
};

ResourceBundle* BundleTest::bundle_ = nullptr;
bool BundleTest::loaded_ = false;
std::string BundleTest::firstError_;

// The shipped bundle must load without a single complaint: every file, every entry.
TEST_F(BundleTest, ProgramBundleLoadsCleanly) {
  EXPECT_TRUE(loaded_) << firstError_;
  for (const std::string& e : bundle_->errors()) ADD_FAILURE() << e;
}

TEST_F(BundleTest, MessageListsCountFromOneAndAnswerEmptyOutOfRange) {
  const StringList* general = bundle_->findStringList(1999);
  ASSERT_NE(general, nullptr);
  EXPECT_FALSE(general->at(5).empty());
  EXPECT_EQ(bundle_->string(1999, 5), general->at(5));
  for (int32_t index : {0, -1, int32_t(general->count()) + 1, 100000}) {
    EXPECT_EQ(general->at(index), "") << index;
    EXPECT_EQ(bundle_->string(1999, index), "") << index;
  }
  const StringList* prompts = bundle_->findStringList(2000);
  ASSERT_NE(prompts, nullptr);
  EXPECT_GT(prompts->count(), 0);
  EXPECT_EQ(bundle_->string(1998, 1), "");
}

TEST_F(BundleTest, FileMenuOfTheFirstMenuBar) {
  const MenuBar* bar = bundle_->findMenuBar(128);
  ASSERT_NE(bar, nullptr);
  ASSERT_FALSE(bar->menus.empty());
  EXPECT_EQ(bar->menus.front(), 1);

  const Menu* file = bundle_->findMenu(1);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->title, "File");
  struct Expected {
    int32_t command;
    char key;
    uint8_t modifiers;
  };
  const std::vector<Expected> expected = {
      {10, 'N', 0},          {11, 0, 0}, {20, 'O', 0}, {31, 'W', 0}, {30, 'S', 0},
      {32, 'S', kMenuShift}, {33, 0, 0}, {35, 0, 0},   {0, 0, 0},    {36, 'Q', 0},
      {0, 0, 0},             {176, 0, 0}, {178, 'P', 0}};
  ASSERT_EQ(file->items.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const MenuItem& item = file->items[i];
    EXPECT_EQ(item.command, expected[i].command) << i;
    EXPECT_EQ(item.key, expected[i].key) << i;
    EXPECT_EQ(item.modifiers, expected[i].modifiers) << i;
    EXPECT_EQ(item.separator, expected[i].command == 0) << i;
    EXPECT_EQ(item.text.empty(), item.separator) << i;
  }
  // The ellipsis of "Save As…" (three UTF-8 bytes in the file) is the one Mac Roman byte 0xC9.
  EXPECT_EQ(file->items[5].text, "Save As\xC9");
}

TEST_F(BundleTest, DocumentWindowAndAlertTemplates) {
  const ViewTemplate* window = bundle_->findView(1000);
  ASSERT_NE(window, nullptr);
  const ViewNode* drawing = window->root.find(code("VKIV"));
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(drawing->signature, code("bvie"));
  EXPECT_LT(drawing->frame.left, drawing->frame.right);
  EXPECT_LT(drawing->frame.top, drawing->frame.bottom);
  EXPECT_EQ(window->root.find(code("none")), nullptr);

  const ViewTemplate* alert = bundle_->findView(128);
  ASSERT_NE(alert, nullptr);
  const ViewNode* ok = alert->root.find(code("okok"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->textSetting("text"), "OK");
  EXPECT_EQ(ok->intSetting("default"), 1);    // true is kept as 1
  EXPECT_EQ(ok->intSetting("text", -7), -7);  // a text asked for as a number
  EXPECT_EQ(ok->textSetting("default"), "");  // a number asked for as a text
  EXPECT_EQ(ok->intSetting("absent", 42), 42);
  ASSERT_NE(alert->root.find(code("stat")), nullptr);
}

TEST_F(BundleTest, ColourTableRunsFromWhiteToBlack) {
  const ColorTable* clut = bundle_->findColorTable(8);
  ASSERT_NE(clut, nullptr);
  ASSERT_EQ(clut->entries.size(), 256u);
  auto rgb = [&](size_t i) {
    const ColorEntry& e = clut->entries[i];
    return std::vector<uint16_t>{e.red, e.green, e.blue};
  };
  EXPECT_EQ(rgb(0), (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(rgb(1), (std::vector<uint16_t>{0xFFFF, 0xFFFF, 0xCCCC}));
  EXPECT_EQ(rgb(214), (std::vector<uint16_t>{0x0000, 0x0000, 0x3333}));  // last of the cube
  EXPECT_EQ(rgb(215), (std::vector<uint16_t>{0xEEEE, 0x0000, 0x0000}));  // red ramp
  EXPECT_EQ(rgb(225), (std::vector<uint16_t>{0x0000, 0xEEEE, 0x0000}));  // green ramp
  EXPECT_EQ(rgb(235), (std::vector<uint16_t>{0x0000, 0x0000, 0xEEEE}));  // blue ramp
  EXPECT_EQ(rgb(254), (std::vector<uint16_t>{0x1111, 0x1111, 0x1111}));  // end of the grey ramp
  EXPECT_EQ(rgb(255), (std::vector<uint16_t>{0, 0, 0}));
  for (size_t i = 0; i < clut->entries.size(); ++i) EXPECT_EQ(clut->entries[i].value, i);
}

TEST_F(BundleTest, PatternsCursorsPicturesSoundsAndVersion) {
  const PatternList* patterns = bundle_->findPatternList(1000);
  ASSERT_NE(patterns, nullptr);
  ASSERT_NE(patterns->at(1), nullptr);
  for (uint8_t row : patterns->at(1)->rows) EXPECT_EQ(row, 0xFF);  // black first
  EXPECT_EQ(patterns->at(0), nullptr);
  EXPECT_EQ(patterns->at(patterns->count() + 1), nullptr);

  const Cursor* cross = bundle_->findCursor(2);
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(cross->hotH, 6);
  EXPECT_EQ(cross->hotV, 6);
  EXPECT_EQ(cross->data[0], 0x0200);  // '#' in column 6
  EXPECT_EQ(cross->mask[0], 0x0700);  // 'o', '#', 'o' in columns 5 to 7
  ASSERT_NE(bundle_->findCursor(128), nullptr);

  const std::vector<uint8_t>* icon = bundle_->pictureData(128);
  ASSERT_NE(icon, nullptr);
  const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GT(icon->size(), signature.size());
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), icon->begin()));
  EXPECT_EQ(bundle_->pictureData(128), icon);  // read once, then kept

  for (int16_t id : {0, 128, 130, 131, 132, 133, 134}) {
    const Sound* s = bundle_->findSound(id);
    ASSERT_NE(s, nullptr) << id;
    EXPECT_GT(s->beeps, 0) << id;
  }
  const VersionInfo* version = bundle_->findVersion(1);
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->text, "0.1");
}

// Every lookup answers a missing number with null and a message naming the type and the number.
TEST_F(BundleTest, MissingNumbersAreReportedNotFatal) {
  const int16_t absent = -32768;
  struct Case {
    const char* type;
    bool (*missing)(const ResourceBundle&, int16_t, std::string*);
  };
  const std::vector<Case> cases = {
      {"'STR#'", [](const ResourceBundle& b, int16_t id,
                    std::string* e) { return !b.findStringList(id, e); }},
      {"'MENU'",
       [](const ResourceBundle& b, int16_t id, std::string* e) { return !b.findMenu(id, e); }},
      {"'MBAR'",
       [](const ResourceBundle& b, int16_t id, std::string* e) { return !b.findMenuBar(id, e); }},
      {"'View'",
       [](const ResourceBundle& b, int16_t id, std::string* e) { return !b.findView(id, e); }},
      {"'clut'", [](const ResourceBundle& b, int16_t id,
                    std::string* e) { return !b.findColorTable(id, e); }},
      {"'PAT#'", [](const ResourceBundle& b, int16_t id,
                    std::string* e) { return !b.findPatternList(id, e); }},
      {"'CURS'",
       [](const ResourceBundle& b, int16_t id, std::string* e) { return !b.findCursor(id, e); }},
      {"'PICT'",
       [](const ResourceBundle& b, int16_t id, std::string* e) { return !b.findPicture(id, e); }},
      {"'PICT'",
       [](const ResourceBundle& b, int16_t id, std::string* e) { return !b.pictureData(id, e); }},
      {"'snd '",
       [](const ResourceBundle& b, int16_t id, std::string* e) { return !b.findSound(id, e); }},
      {"'vers'",
       [](const ResourceBundle& b, int16_t id, std::string* e) { return !b.findVersion(id, e); }},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_TRUE(c.missing(*bundle_, absent, &error)) << c.type;
    EXPECT_NE(error.find(std::string(c.type) + " -32768"), std::string::npos) << error;
    EXPECT_TRUE(c.missing(*bundle_, absent, nullptr)) << c.type;  // no message asked for
  }
}

TEST(ResourceBundle, MissingFolderIsAnErrorAndEveryLookupStaysSafe) {
  ResourceBundle bundle;
  std::string error;
  EXPECT_FALSE(bundle.load(
      (std::filesystem::path(KIV_TEST_DATA) / "resources" / "no-such-folder").string(), &error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  EXPECT_EQ(bundle.findMenu(1, &error), nullptr);
  EXPECT_NE(error.find("'MENU'"), std::string::npos) << error;
  EXPECT_EQ(bundle.string(1999, 1), "");
}

// One small folder holds one fault of each kind beside healthy entries. Each fault is reported
// once, with its file and entry; the rest of the folder loads.
TEST(ResourceBundle, DamagedFolderNamesFileAndEntryAndKeepsTheRest) {
  ResourceBundle bundle;
  std::string first;
  EXPECT_FALSE(bundle.load(kDamaged, &first));
  EXPECT_FALSE(first.empty());

  struct Expected {
    const char* file;
    const char* entry;
    const char* detail;
  };
  const std::vector<Expected> expected = {
      {"b-syntax.json", "'MENU' 3", "not valid JSON"},
      {"c-fields.json", "'MENU' 4", "items[0].command: expected an integer"},
      {"c-fields.json", "'MENU' 6", "title: holds a character that has no Mac Roman form"},
      {"c-fields.json", "'MENU' 8", "given twice"},
      {"c-fields.json", "'View' 20", "frame: expected [left, top, right, bottom]"},
      {"c-fields.json", "'View' 21", "subviews[0].id: expected four characters"},
      {"c-fields.json", "'PICT' 11", "inside the bundle folder"},
      {"c-fields.json", "'snd ' abc", "not an integer"},
      {"c-fields.json", "'XXXX'", "unknown resource type"},
      {"d-more.json", "'STR#' 5: 3", "already defined in a-good.json"},
      {"d-more.json", "'MENU' 7", "already defined in a-good.json"},
  };
  const std::vector<std::string>& errors = bundle.errors();
  for (const Expected& x : expected) {
    const std::string start = std::string(x.file) + ": " + x.entry + ":";
    bool found = false;
    for (const std::string& e : errors)
      found = found || (e.rfind(start, 0) == 0 && e.find(x.detail) != std::string::npos);
    EXPECT_TRUE(found) << "no error \"" << start << " ... " << x.detail << "\"";
  }
  if (errors.size() != expected.size()) {
    for (const std::string& e : errors) ADD_FAILURE() << "reported: " << e;
  }

  // A file that is not JSON loses all of its entries, healthy ones included.
  EXPECT_EQ(bundle.findMenu(2), nullptr);
  EXPECT_EQ(bundle.findMenu(3), nullptr);
  // A damaged entry is dropped alone.
  EXPECT_EQ(bundle.findMenu(4), nullptr);
  EXPECT_EQ(bundle.findMenu(6), nullptr);
  EXPECT_EQ(bundle.findView(20), nullptr);
  EXPECT_EQ(bundle.findPicture(11), nullptr);
  const Menu* good = bundle.findMenu(5);
  ASSERT_NE(good, nullptr);
  ASSERT_EQ(good->items.size(), 1u);
  EXPECT_EQ(good->items[0].modifiers, kMenuOption | kMenuControl);
  EXPECT_EQ(good->items[0].key, 'V');
  EXPECT_EQ(bundle.findView(21), nullptr);
  // A key given twice keeps its last value, as the file reads.
  ASSERT_NE(bundle.findMenu(8), nullptr);
  EXPECT_EQ(bundle.findMenu(8)->title, "Twice");
  // The first definition of a number wins; texts of one list merge from several files.
  ASSERT_NE(bundle.findMenu(7), nullptr);
  EXPECT_EQ(bundle.findMenu(7)->title, "Edit");
  const StringList* merged = bundle.findStringList(5);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->strings, (std::vector<std::string>{"one", "two", "three"}));

  // A picture whose file is absent is an error at the time it is asked for, naming the file.
  std::string error;
  EXPECT_EQ(bundle.pictureData(10, &error), nullptr);
  EXPECT_NE(error.find("absent.png"), std::string::npos) << error;
}

// A picture's file is read only when it is a regular file inside the bundle folder once links are
// followed: a link leading out of the folder, a folder and a pipe are refused when asked for.
TEST(ResourceBundle, PictureFilesStayInsideTheBundle) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("kiv-pict-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "bundle" / "dossier.png");
  std::ofstream(root / "secret.png") << "outside";
  std::ofstream(root / "bundle" / "bon.png") << "inside";
  fs::create_symlink(root / "secret.png", root / "bundle" / "lien.png");
  ASSERT_EQ(::mkfifo((root / "bundle" / "tube.png").c_str(), 0600), 0);
  std::ofstream(root / "bundle" / "pictures.json")
      << R"({"PICT": {"1": "bon.png", "2": "lien.png", "3": "dossier.png", "4": "tube.png"}})";

  ResourceBundle bundle;
  std::string error;
  ASSERT_TRUE(bundle.load((root / "bundle").string(), &error)) << error;
  const std::vector<uint8_t>* bon = bundle.pictureData(1);
  ASSERT_NE(bon, nullptr);
  EXPECT_EQ(std::string(bon->begin(), bon->end()), "inside");
  for (int16_t id : {2, 3, 4}) {
    error.clear();
    EXPECT_EQ(bundle.pictureData(id, &error), nullptr) << id;
    EXPECT_NE(error.find("inside the bundle"), std::string::npos) << error;
  }
  fs::remove_all(root);
}

TEST(ResourceBundle, SharedBundleComesFromTheResourcesVariable) {
  ASSERT_EQ(setenv("KIV_RESOURCES", KIV_TEST_RESOURCES, 1), 0);
  EXPECT_EQ(ResourceBundle::defaultFolder(), KIV_TEST_RESOURCES);
  ResourceBundle& shared = ResourceBundle::shared();
  EXPECT_EQ(&shared, &ResourceBundle::shared());
  EXPECT_EQ(shared.folder(), KIV_TEST_RESOURCES);
  EXPECT_NE(shared.findMenuBar(128), nullptr);
}

}  // namespace
