// Files and folders: colon names to paths and back (absolute, relative, parent steps, escapes,
// Mac Roman names, round trips), the preferences folder and its one-time error, the application
// folder. Every file is made below the test's own $KIV_HOME.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileAccess.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "support/TempHome.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using kivtest::ScopedEnv;

// A fresh temporary folder per test, set as $KIV_HOME.
class FilesTest : public testing::Test {
 protected:
  kivtest::TempHome temp_{"files"};
  fs::path root_ = temp_.root();
  ScopedEnv env_;
};

const fs::path kBase = "/x/y";

}  // namespace

TEST(ColonNames, ToPath) {
  struct Case {
    std::string name;
    fs::path base;
    std::optional<fs::path> path;
  };
  const Case cases[] = {
      // Absolute: the volume names the root; its case does not matter.
      {"Root:a:b", kBase, fs::path("/a/b")},
      {"ROOT:a", kBase, fs::path("/a")},
      {"Root:", kBase, fs::path("/")},
      {"Root:a:b:", kBase, fs::path("/a/b/")},
      {"Root:a::b", kBase, fs::path("/b")},
      // Relative to the base folder.
      {":a:b", kBase, fs::path("/x/y/a/b")},
      {"a", kBase, fs::path("/x/y/a")},
      {"Root", kBase, fs::path("/x/y/Root")},
      {":", kBase, fs::path("/x/y")},
      {":a:", kBase, fs::path("/x/y/a/")},
      {":a:b", "/x/y/", fs::path("/x/y/a/b")},
      {":a", "/x/./z/../y", fs::path("/x/y/a")},
      // Parent steps: each colon after the first of a run climbs one folder.
      {"::a", kBase, fs::path("/x/a")},
      {":::a", kBase, fs::path("/a")},
      {"::", kBase, fs::path("/x/")},
      {":::", kBase, fs::path("/")},
      {":a::b", kBase, fs::path("/x/y/b")},
      {":a:b:::c", kBase, fs::path("/x/y/c")},
      // A relative base may be climbed past its start.
      {":::a", "p", fs::path("../a")},
      {":a", "", fs::path("a")},
      // '/' in a component is ':' in the Linux name; Mac Roman becomes UTF-8.
      {"Root:a/b", kBase, fs::path("/a:b")},
      {":12/05 plan", kBase, fs::path("/x/y/12:05 plan")},
      {"Root:Caf\x8E:\xA5 note", kBase, fs::path("/Caf\xC3\xA9/\xE2\x80\xA2 note")},
      // No path.
      {"", kBase, std::nullopt},
      {"Other:a", kBase, std::nullopt},  // not our volume
      {"::::a", kBase, std::nullopt},    // above the root
      {"Root::a", kBase, std::nullopt},
      {"Root:..:a", kBase, std::nullopt},  // "." and ".." are no names
      {":.", kBase, std::nullopt},
      {"..", kBase, std::nullopt},
      {std::string("Root:a\0b", 8), kBase, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colonNameToPath(c.name, c.base), c.path) << '"' << c.name << "\" from " << c.base;
  }
}

TEST(ColonNames, FromPath) {
  struct Case {
    fs::path path;
    std::string name;
  };
  const Case cases[] = {
      {"/a/b", "Root:a:b"},
      {"/", "Root:"},
      {"/a/b/", "Root:a:b:"},
      {"/a/./c/../b", "Root:a:b"},
      {"a/b", ":a:b"},
      {"a", ":a"},
      {".", ":"},
      {"a/", ":a:"},
      {"../a", "::a"},
      {"../../a/b", ":::a:b"},
      {"..", "::"},
      {"/a:b", "Root:a/b"},
      {"/Caf\xC3\xA9", "Root:Caf\x8E"},
      {"", ""},
  };
  for (const Case& c : cases) {
    bool exact = false;
    EXPECT_EQ(pathToColonName(c.path, &exact), c.name) << c.path;
    EXPECT_TRUE(exact) << c.path;
  }

  bool exact = true;
  EXPECT_EQ(pathToColonName("/\xD0\x96urnal", &exact), "Root:\xF0\xD0\x96urnal");
  EXPECT_FALSE(exact);
}

// Names that Mac Roman lacks take the byte form and come back whole, in absolute and relative
// names alike; Mac Roman names keep their Mac Roman bytes; the user is shown '?' for what Mac Roman
// cannot show.
TEST(ColonNames, NamesOutsideMacRomanRoundTrip) {
  struct Case {
    fs::path path;
    std::string name;     // its colon name
    std::string older;    // what a reader that knows no byte form shows
    std::string shown;    // what the user reads (UTF-8)
  };
  const Case cases[] = {
      // Cyrillic: plans/Библиотека/двери.kiv
      {"/plans/\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB\xD0\xB8\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBA"
       "\xD0\xB0/\xD0\xB4\xD0\xB2\xD0\xB5\xD1\x80\xD0\xB8.kiv",
       "Root:plans:\xF0\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB\xD0\xB8\xD0\xBE\xD1\x82\xD0\xB5\xD0"
       "\xBA\xD0\xB0:\xF0\xD0\xB4\xD0\xB2\xD0\xB5\xD1\x80\xD0\xB8.kiv",
       "Root:plans:??????????:?????.kiv",
       "Root:plans:\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB\xD0\xB8\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBA"
       "\xD0\xB0:\xD0\xB4\xD0\xB2\xD0\xB5\xD1\x80\xD0\xB8.kiv"},
      // Polish: Łódź/okna: a.kiv (with a ':' inside the name)
      {"/\xC5\x81\xC3\xB3" "d\xC5\xBA/okna: a.kiv", "Root:\xF0\xC5\x81\xC3\xB3" "d\xC5\xBA:okna/ a.kiv",
       "Root:?\x97" "d?:okna/ a.kiv", "Root:\xC5\x81\xC3\xB3" "d\xC5\xBA:okna/ a.kiv"},
      // CJK: 図面/家.kiv
      {"/\xE5\x9B\xB3\xE9\x9D\xA2/\xE5\xAE\xB6.kiv",
       "Root:\xF0\xE5\x9B\xB3\xE9\x9D\xA2:\xF0\xE5\xAE\xB6.kiv", "Root:??:?.kiv",
       "Root:\xE5\x9B\xB3\xE9\x9D\xA2:\xE5\xAE\xB6.kiv"},
      // Mac Roman accents keep their Mac Roman bytes: Café/Été.kiv
      {"/Caf\xC3\xA9/\xC3\x89t\xC3\xA9.kiv", "Root:Caf\x8E:\x83t\x8E.kiv", "Root:Caf\x8E:\x83t\x8E.kiv",
       "Root:Caf\xC3\xA9:\xC3\x89t\xC3\xA9.kiv"},
      // A name beginning with the apple sign could be taken for the byte form: it takes it too.
      {"/\xEF\xA3\xBF plan", "Root:\xF0\xEF\xA3\xBF plan", "Root:\xF0 plan", "Root:\xEF\xA3\xBF plan"},
      // Bytes that are not UTF-8 (an old Latin-1 name) pass as they are.
      {"/caf\xE9", "Root:\xF0" "caf\xE9", "Root:caf?", "Root:caf\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pathToColonName(c.path), c.name) << c.path;
    EXPECT_EQ(colonNameToPath(c.name, "/elsewhere"), c.path) << c.path;
    EXPECT_EQ(colonNameForOlderReaders(c.name), c.older) << c.path;
    EXPECT_EQ(shownTextToUtf8(colonNameForDisplay(c.name)), c.shown) << c.path;
    const std::optional<std::string> relative = pathToRelativeColonName(c.path, "/");
    ASSERT_TRUE(relative) << c.path;
    EXPECT_EQ(colonNameToPath(*relative, "/"), c.path) << c.path << " via \"" << *relative << '"';
  }
  // A byte form that names nothing has no path.
  for (const char* name : {"Root:\xF0", "Root:\xF0.", "Root:\xF0..:a", ":\xF0"})
    EXPECT_EQ(colonNameToPath(name, kBase), std::nullopt) << name;
}

TEST(ColonNames, PathsRoundTrip) {
  const fs::path paths[] = {
      "/",
      "/a",
      "/a/b/c",
      "/a/b/",
      "/home/user/Plans 2024/Maison.kiv",
      "/a:b/c:d:",
      "/Caf\xC3\xA9/\xE2\x82\xAC \xC2\xB0",
      "/x/y/a",
      "/.hidden/...",
      "/a b/ c /",
  };
  for (const fs::path& path : paths) {
    const std::string name = pathToColonName(path);
    EXPECT_EQ(colonNameToPath(name, "/elsewhere"), path) << path << " via \"" << name << '"';
    const std::optional<std::string> relative = pathToRelativeColonName(path, kBase);
    ASSERT_TRUE(relative) << path;
    EXPECT_EQ(colonNameToPath(*relative, kBase), path) << path << " via \"" << *relative << '"';
  }

  // Relative paths come back below the base.
  for (const fs::path relative : {"a", "a/b", "../a", "../../q/r", "a/"}) {
    EXPECT_EQ(colonNameToPath(pathToColonName(relative), kBase),
              (kBase / relative).lexically_normal())
        << relative;
  }
}

TEST(ColonNames, RelativeNames) {
  struct Case {
    fs::path path;
    fs::path base;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"/Apps/Prog/Libs/Door", "/Apps/Prog", ":Libs:Door"},
      {"/Apps/Other/Door", "/Apps/Prog", "::Other:Door"},
      {"/Door", "/Apps/Prog", ":::Door"},
      {"/Apps/Prog", "/Apps/Prog/", ":"},
      {"/Apps/Prog/Libs/", "/Apps/Prog", ":Libs:"},
      {"/Apps", "/Apps/Prog", "::"},
      {"a/b", "a", ":b"},
      {"/a", "a", std::nullopt},
      {"a", "/a", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pathToRelativeColonName(c.path, c.base), c.name) << c.path << " from " << c.base;
  }
  EXPECT_TRUE(isRelativeColonName(":a"));
  EXPECT_TRUE(isRelativeColonName("a"));
  EXPECT_FALSE(isRelativeColonName("Root:a"));
  EXPECT_FALSE(isRelativeColonName(""));
}

// The text form (for text files people read) is UTF-8 whatever the script and gives the stored
// name back; a stored form of an earlier file, or a name whose bytes are not UTF-8, is no such
// text.
TEST(ColonNames, TextFormIsUtf8AndGivesTheStoredNameBack) {
  const struct {
    std::string name, text;
  } cases[] = {
      {"Root:plans:\xF0\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB:\xF0\xD0\xB4\xD0\xB2.kiv",
       "Root:plans:\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB:\xD0\xB4\xD0\xB2.kiv"},  // Библ/дв.kiv
      {"Root:Caf\x8E:\x83t\x8E.kiv", "Root:Caf\xC3\xA9:\xC3\x89t\xC3\xA9.kiv"},  // Café/Été.kiv
      {"::\xF0\xE5\xAE\xB6.kiv", "::\xE5\xAE\xB6.kiv"},                        // 家.kiv, climbing
      {"Root:\xF0\xF0\x9F\x98\x80.kiv", "Root:\xF0\x9F\x98\x80.kiv"},        // an emoji
      {"Root:\xF0\xEF\xA3\xBF plan", "Root:\xEF\xA3\xBF plan"},              // the apple sign
      {"Root:okna/ a.kiv:", "Root:okna/ a.kiv:"},  // a ':' inside a name stays '/'
  };
  for (const auto& c : cases) {
    EXPECT_EQ(colonNameToText(c.name), c.text) << c.text;
    EXPECT_EQ(colonNameFromText(c.text), c.name) << c.text;
  }
  // Bytes that are not UTF-8 pass as they are and make no text.
  EXPECT_EQ(colonNameToText("Root:\xF0" "caf\xE9"), "Root:caf\xE9");
  for (const char* pas : {"Root:caf\xE9", "Root:\xF0\xD0\x91.kiv", "Root:\xF0\xF0\x9F\x98\x80",
                          "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "a\xE2\x82"})
    EXPECT_EQ(colonNameFromText(pas), std::nullopt) << pas;
}

// A file is named to the user by its name and folder; among files of the same name, by the
// fewest folders nearest to it that tell it apart.
TEST(ColonNames, FilesAreToldApartByTheirNearestFolders) {
  const std::string biblio = "\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB";  // Библ
  const std::string stol = "\xD0\xA1\xD1\x82\xD0\xBE\xD0\xBB.kiv";  // Стол.kiv
  EXPECT_EQ(shownTextToUtf8(fileNameAndFolderForDisplay("/home/ann/" + biblio + "/" + stol)),
            stol + " \u2014 /home/ann/" + biblio);
  EXPECT_EQ(shownTextToUtf8(fileNameAndFolderForDisplay(stol)), stol);

  const struct {
    fs::path path;
    std::vector<fs::path> others;
    std::string folders;
  } cases[] = {
      {"/a/plans/doc.kiv", {}, ""},
      {"/a/plans/doc.kiv", {"/a/other/doc.kiv"}, "plans"},
      {"/a/plans/doc.kiv", {"/b/plans/doc.kiv", "/c/doc.kiv"}, "a/plans"},
      {"/x/a/doc.kiv", {"/a/doc.kiv"}, "x/a"},
      {"/a/doc.kiv", {"/x/a/doc.kiv"}, "/a"},
      {"/doc.kiv", {"/a/doc.kiv"}, "/"},
      {"/a/doc.kiv", {""}, "a"},
      {"doc.kiv", {"/a/doc.kiv"}, ""},
      {"/tmp/" + biblio + "/" + stol, {"/tmp/" + stol}, biblio},
  };
  for (const auto& c : cases)
    EXPECT_EQ(distinguishingFolders(c.path, c.others), c.folders) << c.path;
}

TEST_F(FilesTest, PreferencesFolderIsKivHomeCreatedOnFirstUse) {
  const fs::path home = root_ / "deep" / "prefs";
  env_.set("KIV_HOME", home.string());
  EXPECT_FALSE(fs::exists(home));
  EXPECT_EQ(preferencesFolder(), home);
  EXPECT_TRUE(fs::is_directory(home));
  EXPECT_EQ(takePreferencesFolderError(), "");
  // The folders it made are the user's alone; the one that was there stays as it was.
  EXPECT_EQ(fs::status(home).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(root_ / "deep").permissions(), fs::perms::owner_all);
  EXPECT_NE(fs::status(root_).permissions(), fs::perms::owner_all);

  // Removed while running: made again on the next use.
  fs::remove_all(home);
  EXPECT_EQ(preferencesFolder(), home);
  EXPECT_TRUE(fs::is_directory(home));
}

TEST_F(FilesTest, PreferencesFolderFallsBackToXdgThenHome) {
  env_.set("KIV_HOME", "");
  env_.set("XDG_CONFIG_HOME", (root_ / "config").string());
  env_.set("HOME", (root_ / "home").string());
  EXPECT_EQ(preferencesFolder(), root_ / "config" / "KiV");

  env_.set("XDG_CONFIG_HOME", "relative/ignored");
  EXPECT_EQ(preferencesFolder(), root_ / "home" / ".config" / "KiV");
  env_.set("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(preferencesFolder(), root_ / "home" / ".config" / "KiV");
  EXPECT_TRUE(fs::is_directory(root_ / "home" / ".config" / "KiV"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "relative"));
}

TEST_F(FilesTest, PreferencesFolderThatCannotBeMadeIsReportedOnce) {
  std::ofstream(root_ / "file") << "in the way";
  const fs::path blocked = root_ / "file" / "prefs";
  env_.set("KIV_HOME", blocked.string());

  EXPECT_EQ(preferencesFolder(), fs::path());
  const std::string error = takePreferencesFolderError();
  EXPECT_NE(error.find(blocked.string()), std::string::npos) << error;
  // Still no folder, but nothing more to report.
  EXPECT_EQ(preferencesFolder(), fs::path());
  EXPECT_EQ(takePreferencesFolderError(), "");

  // A usable folder afterwards is answered at once.
  env_.set("KIV_HOME", (root_ / "good").string());
  EXPECT_EQ(preferencesFolder(), root_ / "good");
  EXPECT_EQ(takePreferencesFolderError(), "");
}

// A preferences folder is used only when it is the user's alone: one of another user's, or one that
// others may write, is refused with a message, whoever runs the program; the program's own files
// in the folder it uses are never written through a link.
TEST_F(FilesTest, APreferencesFolderOthersMayWriteIsNotUsed) {
  ASSERT_EQ(::geteuid(), 0u) << "folders of other users are made as root";
  const struct {
    const char* name;
    uid_t owner;
    mode_t mode;
    const char* reason;
  } cases[] = {
      {"another user's", 4321, 0700, "it belongs to "},
      {"open to all", 0, 01777, "others may write it"},
      {"open to its group", 0, 0770, "others may write it"},
      {"the user's own", 0, 0700, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = root_ / c.name;
    fs::create_directory(folder);
    ASSERT_EQ(::chown(folder.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    env_.set("KIV_HOME", folder.string());
    takePreferencesFolderError();
    if (c.reason == nullptr) {
      EXPECT_EQ(preferencesFolder(), folder);
      EXPECT_EQ(takePreferencesFolderError(), "");
      continue;
    }
    EXPECT_EQ(preferencesFolder(), fs::path());
    const std::string error = takePreferencesFolderError();
    EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // In the folder used, a link at the name of a file of the program's is not written through.
  const fs::path own = root_ / "the user's own";
  const fs::path mine = root_ / "mine.txt";
  std::ofstream(mine) << "mine";
  fs::create_symlink(mine, own / "KIV.OUT");
  for (const char* mode : {"w", "a"}) {
    EXPECT_EQ(openUtf8TextFile(own / "KIV.OUT", mode), nullptr);
    EXPECT_EQ(openOwnFileStream(own / "KIV.OUT", mode), nullptr);
  }
  EXPECT_EQ(kivtest::FileText(mine), "mine");
}

TEST_F(FilesTest, ApplicationFolderHoldsTheRunningProgramUnlessSet) {
  const fs::path folder = applicationFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::exists(folder / "test_platform"));

  setApplicationFolderForTesting(root_ / "Apps" / "Prog");
  EXPECT_EQ(applicationFolder(), root_ / "Apps" / "Prog");
  setApplicationFolderForTesting({});
  EXPECT_EQ(applicationFolder(), folder);
}
