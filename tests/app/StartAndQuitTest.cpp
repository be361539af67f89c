// The program as a whole: it starts on a display, builds its window and menus, and ends cleanly on
// Quit; without a display, or with a damaged resource bundle, it says so and fails. Scripted
// sessions (the test variant of the program) save and open documents through the file dialogs'
// scripted answers and leave their lines in the journal; the shipping program has none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "HeldDisplay.h"
#include "support/OptionsFuites.h"
#include "support/TempHome.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct RunResult {
  bool timedOut = false;
  int status = -1;  // exit status; -1 when killed by a signal
  std::string errors;
};

// Runs the program with the test's environment changed by `changes` (an empty optional removes the
// variable) and waits at most `limit` for it to end; a program still running then is killed.
RunResult runProgram(const std::map<std::string, std::optional<std::string>>& changes,
                     std::chrono::seconds limit = std::chrono::seconds(60)) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry(*e);
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  if (env.count("LSAN_OPTIONS") == 0) env["LSAN_OPTIONS"] = OptionsFuites();
  for (const auto& [name, value] : changes) {
    if (value) {
      env[name] = *value;
    } else {
      env.erase(name);
    }
  }
  std::vector<std::string> entries;
  for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  RunResult result;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    char* argv[] = {const_cast<char*>(KIV_EXECUTABLE), nullptr};
    execve(KIV_EXECUTABLE, argv, envp.data());
    _exit(127);
  }
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return result;
  }

  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool open = true;
  while (open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd watch{pipeFds[0], POLLIN, 0};
    if (poll(&watch, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got > 0) {
      result.errors.append(buffer, static_cast<size_t>(got));
    } else {
      open = false;  // the program closed its error stream: it has ended (or is ending)
    }
  }
  close(pipeFds[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (!result.timedOut && WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
  return result;
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

class StartAndQuitTest : public ::testing::Test {
 protected:
  static bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
  }

  void SetUp() override {
    // The other tests of the suite start and end their own programs on the same display.
    if (haveDisplay()) {
      held_.emplace();
      ASSERT_TRUE(held_->held()) << "the test's display cannot be opened";
    }
  }

  // The environment of a scripted session on the test's X display.
  std::map<std::string, std::optional<std::string>> session(const std::string& commands) const {
    return {{"KIV_HOME", home_.string()},
            {"QT_QPA_PLATFORM", std::string("xcb")},
            {"KIV_AUTOMATION_COMMANDS", commands}};
  }

  std::optional<kivtest::HeldDisplay> held_;
  kivtest::TempHome temp_{"app"};
  fs::path home_ = temp_.root();
};

}  // namespace

// With a home folder of its own and no XDG folders named, the program writes nothing outside its
// preferences folder: no toolkit settings or caches in the home folder.
TEST_F(StartAndQuitTest, QuitEndsTheProgramCleanly) {
  if (!haveDisplay()) GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  const fs::path user = temp_.root() / "user";
  home_ = temp_.root() / "prefs";
  fs::create_directories(user);
  auto env = session("36");
  env["KIV_RESOURCES"] = std::nullopt;  // the bundle is found through the link beside the program
  env["HOME"] = user.string();
  for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
    env[xdg] = std::nullopt;
  const RunResult run = runProgram(env);
  ASSERT_FALSE(run.timedOut) << "kiv did not end after Quit\n" << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(linesStartingWith(run.errors, "kiv:").empty()) << run.errors;
  EXPECT_TRUE(fs::exists(home_ / "Journal.txt"));
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(user))
    ADD_FAILURE() << "written outside the preferences folder: " << e.path();
}

TEST_F(StartAndQuitTest, UnusablePreferencesFolderIsReportedOnceAndTheProgramRuns) {
  if (!haveDisplay()) GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  std::ofstream(home_ / "file") << "in the way";
  auto env = session("36");
  env["KIV_HOME"] = (home_ / "file" / "KiV").string();
  const RunResult run = runProgram(env);
  ASSERT_FALSE(run.timedOut) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  const auto messages = linesStartingWith(run.errors, "kiv:");
  ASSERT_EQ(messages.size(), 1u) << run.errors;
  EXPECT_NE(messages[0].find("preferences folder"), std::string::npos) << messages[0];
}

TEST_F(StartAndQuitTest, DamagedOrMissingBundleIsNamedAndFails) {
  if (!haveDisplay()) GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  const fs::path damaged = home_ / "damaged";
  fs::create_directories(damaged);
  std::ofstream(damaged / "menus.json") << "{ \"MBAR\": { \"128\": [1 ";
  const fs::path noMenus = home_ / "nomenus";
  fs::create_directories(noMenus);
  std::ofstream(noMenus / "messages.json") << R"({"STR#": {"1999": ["Hello"]}})";

  const struct {
    fs::path bundle;
    std::string named;  // what the message must name
  } cases[] = {
      {home_ / "absent", "absent"},
      {damaged, "menus.json"},
      {noMenus, "128"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bundle.string());
    auto env = session("36");
    env["KIV_RESOURCES"] = c.bundle.string();
    const RunResult run = runProgram(env);
    ASSERT_FALSE(run.timedOut) << run.errors;
    EXPECT_NE(run.status, 0) << run.errors;
    const auto messages = linesStartingWith(run.errors, "kiv:");
    ASSERT_EQ(messages.size(), 1u) << run.errors;
    EXPECT_NE(messages[0].find(c.named), std::string::npos) << messages[0];
  }
}

TEST_F(StartAndQuitTest, WithoutDisplayItSaysHowToRunAndFails) {
  const struct {
    const char* what;
    std::optional<std::string> display;
    size_t lines;  // lines of the error stream; 0 when the toolkit's own warnings come first
  } cases[] = {
      {"no display named", std::nullopt, 1},
      {"display that cannot be reached", std::string(":987"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto env = session("36");
    env["DISPLAY"] = c.display;
    env["WAYLAND_DISPLAY"] = std::nullopt;
    const RunResult run = runProgram(env);
    ASSERT_FALSE(run.timedOut) << run.errors;
    EXPECT_EQ(run.status, 2) << "kiv crashed or ended with the wrong status\n" << run.errors;
    if (c.lines != 0) {
      EXPECT_EQ(size_t(std::count(run.errors.begin(), run.errors.end(), '\n')), c.lines)
          << run.errors;
    }
    const auto messages = linesStartingWith(run.errors, "kiv:");
    ASSERT_EQ(messages.size(), 1u) << run.errors;
    EXPECT_NE(messages[0].find("desktop session"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("xvfb-run"), std::string::npos) << messages[0];
  }
}

TEST_F(StartAndQuitTest, SavesReopensAndJournalsThroughTheProgram) {
  if (!haveDisplay()) GTEST_SKIP() << "DISPLAY is not set: run the tests under xvfb-run";
  const fs::path plan = home_ / "plan.kiv";
  const fs::path copy = home_ / "copy.kiv";
  const fs::path sheet = home_ / "sheet.kiv";
  auto readAll = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };

  // The new document of the start, Save As (32) to plan.kiv, Quit: a native drawing document,
  // whose first word 'KF01' is stored in the file's byte order.
  auto env = session("32, 36");
  env["KIV_AUTOMATION_FILES"] = plan.string();
  RunResult run = runProgram(env);
  ASSERT_FALSE(run.timedOut) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(linesStartingWith(run.errors, "kiv:").empty()) << run.errors;
  const std::string saved = readAll(plan);
  ASSERT_GT(saved.size(), 32u);
  EXPECT_EQ(saved.substr(0, 8), "10FK1VIK");

  // Open (20) plan.kiv, Save As (32) the opened document to copy.kiv, Quit: the same bytes.
  env = session("20, 32, 36");
  env["KIV_AUTOMATION_FILES"] = plan.string() + ";" + copy.string();
  run = runProgram(env);
  ASSERT_FALSE(run.timedOut) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(linesStartingWith(run.errors, "kiv:").empty()) << run.errors;
  EXPECT_TRUE(readAll(copy) == saved) << "the reopened document was saved differently";

  // A new layout (11) saved: its first word is 'KFLY'.
  env = session("11, 32, 36");
  env["KIV_AUTOMATION_FILES"] = sheet.string();
  run = runProgram(env);
  ASSERT_FALSE(run.timedOut) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(readAll(sheet).substr(0, 4), "YLFK");

  // Every run left its launch and quit lines; the read left its own, naming the file.
  const std::string journal = readAll(home_ / "Journal.txt");
  std::vector<std::string> events;
  for (const std::string& line : linesStartingWith(journal, "")) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    events.push_back(line.substr(tab + 1, 4));
  }
  const std::vector<std::string> expected = {"Laun", "Quit", "Laun", "Read",
                                             "Quit", "Laun", "Quit"};
  EXPECT_EQ(events, expected) << journal;
  EXPECT_NE(journal.find("plan.kiv\"\t\n"), std::string::npos) << journal;

  // A file dialog beyond the scripted answers is cancelled and said.
  env = session("32, 36");
  env["KIV_AUTOMATION_FILES"] = "";
  run = runProgram(env);
  ASSERT_FALSE(run.timedOut) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  const auto messages = linesStartingWith(run.errors, "kiv:");
  ASSERT_EQ(messages.size(), 1u) << run.errors;
  EXPECT_NE(messages[0].find("KIV_AUTOMATION_FILES"), std::string::npos) << messages[0];
}

// The shipping program holds neither the scripted sessions nor the echo of the message line: it
// does not even know the names of the variables that start them, so that a user's environment
// cannot make it click, write pictures or close changed documents without saving them. The test
// variant knows them all (else the search would prove nothing).
TEST(ShippingProgram, KnowsNoneOfTheScriptingVariables) {
  auto readAll = [](const char* file) {
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    std::string bytes(error ? 0 : static_cast<size_t>(size), '\0');
    std::ifstream in(file, std::ios::binary);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) bytes.clear();
    return bytes;
  };
  const std::string shipping = readAll(KIV_SHIPPING_EXECUTABLE);
  const std::string variant = readAll(KIV_EXECUTABLE);
  ASSERT_FALSE(shipping.empty()) << KIV_SHIPPING_EXECUTABLE;
  for (const char* name : {"KIV_AUTOMATION_COMMANDS", "KIV_AUTOMATION_CLICKS",
                           "KIV_AUTOMATION_FILES", "KIV_AUTOMATION_SCRIPT",
                           "KIV_ECHO_MESSAGE_LINE"}) {
    SCOPED_TRACE(name);
    auto holds = [name](const std::string& bytes) {
      return memmem(bytes.data(), bytes.size(), name, std::strlen(name)) != nullptr;
    };
    EXPECT_TRUE(holds(variant));
    EXPECT_FALSE(holds(shipping));
  }
}
