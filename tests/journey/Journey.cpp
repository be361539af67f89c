// The journey session: processes started and stopped by their own ids, the X queries made through
// Xlib on a connection of the test's own, the input sent with xdotool.
#include "journey/Journey.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

#include "support/OptionsFuites.h"

namespace journey {

namespace {

using Clock = std::chrono::steady_clock;

// The least time given to the screen to be still once the program is idle (Settle), and to a
// state the program shows (a popup, the menu bar's titles) to come: generous, for a loaded
// machine, and only waited out when the state never comes.
constexpr int kStillDeadline = 30000;
constexpr auto kShown = std::chrono::seconds(30);

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

Display* X(void* x) { return static_cast<Display*>(x); }

// Windows come and go while they are looked at: a query on a window just destroyed fails, and
// the answer is taken as empty rather than ending the test program.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The window's title: _NET_WM_NAME (UTF-8) or else WM_NAME.
std::string TitleOf(Display* d, ::Window w) {
  static Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  static Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr && count > 0) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  if (!title.empty()) return title;
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

bool IsProgram(Display* d, ::Window w) {
  XClassHint hint{};
  if (!XGetClassHint(d, w, &hint)) return false;
  const bool kiv = hint.res_name != nullptr && std::strcmp(hint.res_name, "kiv") == 0;
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return kiv;
}

// Whether the input focus is in a window of the program's (its client window or one inside it).
bool FocusOnProgram(Display* d) {
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  for (::Window w = focus; w != None && w != PointerRoot && w != DefaultRootWindow(d);) {
    if (IsProgram(d, w)) return true;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return false;
    if (children) XFree(children);
    w = parent;
  }
  return false;
}

Rect Absolute(Display* d, ::Window w) {
  XWindowAttributes a{};
  XGetWindowAttributes(d, w, &a);
  int x = 0, y = 0;
  ::Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return {x, y, a.width, a.height};
}

bool Viewable(Display* d, ::Window w) {
  XWindowAttributes a{};
  a.map_state = IsUnmapped;
  return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// Each viewable top-level window (a child of the root: a frame of the window manager, or an
// unmanaged popup) with the program's client window inside it, the top of the stack last.
struct TopLevel {
  ::Window top;
  ::Window client;
  bool overrideRedirect;
};

::Window FindClient(Display* d, ::Window w, int depth) {
  if (IsProgram(d, w)) return w;
  if (depth == 0) return 0;
  ::Window root, parent, *children = nullptr;
  unsigned int n = 0;
  ::Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && found == 0; ++i) found = FindClient(d, children[i], depth - 1);
    if (children) XFree(children);
  }
  return found;
}

std::vector<TopLevel> TopLevels(Display* d) {
  std::vector<TopLevel> tops;
  ::Window root, parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return tops;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    const ::Window client = FindClient(d, children[i], 3);
    if (client != 0 && Viewable(d, client))
      tops.push_back({children[i], client, a.override_redirect != 0});
  }
  if (children) XFree(children);
  return tops;
}

// --- menus and dialog templates, read from the resource bundle

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

constexpr int kItem = 22, kSeparator = 2;

struct MenuPlace {
  int index = -1;        // the menu's place in the menu bar
  int column = 0, top = 0;
  int columns = 1, height = 0;
  int titles = 0;        // the titles of the menu bar
};

// Where `item` of `menu` lies in its popup, for a screen `screenHeight` pixels high.
std::optional<MenuPlace> PlaceInMenu(const std::string& menu, const std::string& item,
                                     int screenHeight) {
  static const nlohmann::json menus = ReadJson(fs::path(KIV_TEST_RESOURCES) / "menus.json");
  if (menus.is_discarded()) return std::nullopt;
  const auto& bar = menus["MBAR"]["128"];
  for (size_t k = 0; k < bar.size(); ++k) {
    const auto& m = menus["MENU"][std::to_string(bar[k].get<int>())];
    if (m.value("title", "") != menu) continue;
    MenuPlace place;
    place.index = static_cast<int>(k);
    place.titles = static_cast<int>(bar.size());
    int y = 0, column = 0;
    bool found = false;
    for (const auto& it : m["items"]) {
      const int h = it.value("separator", false) ? kSeparator : kItem;
      if (y + h > screenHeight - 2) {
        ++column;
        y = 0;
      }
      if (!found && (item.empty() || it.value("text", "") == item)) {
        place.column = column;
        place.top = y;
        found = true;
      }
      y += h;
      place.height = std::max(place.height, y);
    }
    place.columns = column + 1;
    if (!found) return std::nullopt;
    return place;
  }
  return std::nullopt;
}

struct Template {
  int w = 0, h = 0;
  std::vector<std::pair<std::string, Rect>> items;
};

void CollectItems(const nlohmann::json& view, int dx, int dy, Template* t) {
  if (!view.contains("subviews")) return;
  for (const auto& s : view["subviews"]) {
    if (!s.contains("frame")) continue;
    const auto& f = s["frame"];
    const Rect r{dx + f[0].get<int>(), dy + f[1].get<int>(), f[2].get<int>() - f[0].get<int>(),
                 f[3].get<int>() - f[1].get<int>()};
    if (s.contains("id") && s["id"].is_string()) t->items.emplace_back(s["id"].get<std::string>(), r);
    CollectItems(s, r.x, r.y, t);
  }
}

// The dialog templates titled `title`; the bundle is read once.
std::vector<Template> Templates(const std::string& title) {
  static std::vector<nlohmann::json> bundle = [] {
    std::vector<nlohmann::json> files;
    for (const auto& entry : fs::directory_iterator(KIV_TEST_RESOURCES))
      if (entry.path().extension() == ".json") files.push_back(ReadJson(entry.path()));
    return files;
  }();
  std::vector<Template> found;
  for (const nlohmann::json& doc : bundle) {
    if (doc.is_discarded() || !doc.contains("View")) continue;
    for (const auto& [number, view] : doc["View"].items()) {
      if (!view.is_object() || !view.contains("settings") || !view["settings"].is_object()) continue;
      if (view["settings"].value("title", "") != title || !view.contains("frame")) continue;
      const auto& f = view["frame"];
      Template t;
      t.w = f[2].get<int>() - f[0].get<int>();
      t.h = f[3].get<int>() - f[1].get<int>();
      CollectItems(view, 0, 0, &t);
      found.push_back(std::move(t));
    }
  }
  return found;
}

// The library of this process whose path holds `part`; empty when none is loaded.
std::string LoadedLibrary(const char* part) {
  std::pair<const char*, std::string> found{part, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* f = static_cast<std::pair<const char*, std::string>*>(data);
        if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, f->first) != nullptr) {
          f->second = info->dlpi_name;
          return 1;
        }
        return 0;
      },
      &found);
  return found.second;
}

// The software OpenGL driver is unloaded by the GL dispatch library's own finaliser, before the
// leak check at the program's end: the caches it keeps for the life of the process, reachable
// from its globals until then, are reported as leaks of an unknown module, which no suppression
// can name. Preloaded, it stays mapped and its globals are scanned. The sanitizer's run-time must
// come first in the list; neither is preloaded when this build has no sanitizer, the driver is
// not found or a preload is set already.
std::string KeepDriverLoaded() {
  if (std::getenv("LD_PRELOAD") != nullptr) return {};
  const std::string asan = LoadedLibrary("libasan.so");
  if (asan.empty()) return {};
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib64/dri", "/usr/lib/dri"}) {
    const fs::path driver = fs::path(dir) / "swrast_dri.so";
    std::error_code ec;
    if (fs::exists(driver, ec)) return asan + " " + driver.string();
  }
  return {};
}

}  // namespace

fs::path Program() { return KIV_EXECUTABLE; }

int Shot::inkIn(const Rect& r) const {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += inked(x, y) ? 1 : 0;
  return n;
}

int Shot::differences(const Shot& other, const Rect& r) const {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) n += at(x, y) != other.at(x, y) ? 1 : 0;
  return n;
}

void Shot::save(const fs::path& file) const {
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << w << " " << h << "\n255\n";
  for (uint32_t c : rgb) {
    const char p[3] = {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
    out.write(p, 3);
  }
}

int Run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        std::string* output, int timeoutMs) {
  // Started by posix_spawn, which shares the test's memory with the child until it execs: a fork
  // of the test would copy the page tables of the sanitizers' shadow memory for every key and
  // click of a journey.
  int pipefd[2];
  if (pipe2(pipefd, O_CLOEXEC) != 0) return -1;
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& v) {
      return v.compare(0, name.size(), name) == 0;
    });
    if (!replaced) environment.push_back(entry);
  }
  environment.insert(environment.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipefd[1], STDERR_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipefd[1]);
  if (spawned != 0) {
    close(pipefd[0]);
    if (output) *output = argv[0] + ": " + std::strerror(spawned);
    return 127;
  }
  // What the child writes is read until the pipe closes at its end; a child that leaves the pipe
  // to a process of its own is seen to end all the same.
  std::string text;
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  bool open = true, ended = false;
  while (open && !ended) {
    if (Clock::now() > end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      close(pipefd[0]);
      if (output) *output = text + "\n(killed after the timeout)";
      return -1;
    }
    pollfd p{pipefd[0], POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buffer[4096];
      const ssize_t n = read(pipefd[0], buffer, sizeof buffer);
      if (n > 0) text.append(buffer, static_cast<size_t>(n));
      else if (n == 0 || errno != EINTR) open = false;
      continue;
    }
    ended = waitpid(pid, &status, WNOHANG) == pid;
  }
  if (!ended) {
    while (waitpid(pid, &status, WNOHANG) != pid) {
      if (Clock::now() > end) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
      Sleep(1);
    }
  } else {
    fcntl(pipefd[0], F_SETFL, O_NONBLOCK);
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipefd[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  }
  close(pipefd[0]);
  if (output) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Session::Session(const std::string& name) {
  folder_ = fs::temp_directory_path() / ("kiv-journey-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(folder_);
  fs::create_directories(folder_ / "home");
}

Session::~Session() {
  if (launched_) Quit();
  Stop(&program_);
  if (root_ != nullptr) XDestroyImage(static_cast<XImage*>(root_));
  Stop(&clipboard_);
  if (x_ != nullptr) XCloseDisplay(X(x_));
  Stop(&wm_);
  Stop(&server_);
  // A failing journey keeps its folder (pictures, error stream) for the record.
  if (!::testing::Test::HasFailure() && std::getenv("KIV_JOURNEY_KEEP") == nullptr) {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  } else {
    std::fprintf(stderr, "journey: the session's files are kept in %s\n", folder_.c_str());
  }
}

pid_t Session::Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                     const fs::path& output) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    // Ended with the test program, even when it is killed (a timeout) before it stops them.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

void Session::Stop(pid_t* pid) {
  if (*pid <= 0) return;
  int status = 0;
  if (waitpid(*pid, &status, WNOHANG) == 0) {
    kill(*pid, SIGTERM);
    const auto end = Clock::now() + std::chrono::seconds(3);
    while (waitpid(*pid, &status, WNOHANG) == 0) {
      if (Clock::now() > end) {
        kill(*pid, SIGKILL);
        waitpid(*pid, &status, 0);
        break;
      }
      Sleep(10);
    }
  }
  *pid = -1;
}

bool Session::StartServer() {
  int pipefd[2];
  if (pipe(pipefd) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(pipefd[0]);
    const int fd = open((folder_ / "xvfb.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
    }
    const std::string displayfd = std::to_string(pipefd[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", displayfd.c_str(), "-screen", "0", "1280x1024x24",
           "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipefd[1]);
  server_ = pid;
  std::string number;
  char c;
  const auto end = Clock::now() + std::chrono::seconds(60);
  fcntl(pipefd[0], F_SETFL, O_NONBLOCK);
  while (Clock::now() < end) {
    const ssize_t n = read(pipefd[0], &c, 1);
    if (n == 1) {
      if (c == '\n') break;
      number += c;
    } else if (n == 0) {
      break;
    } else {
      Sleep(5);
    }
  }
  close(pipefd[0]);
  if (number.empty()) {
    error_ = "Xvfb gave no display number";
    return false;
  }
  display_ = std::atoi(number.c_str());
  XSetErrorHandler(IgnoreXErrors);
  x_ = XOpenDisplay(displayName().c_str());
  if (x_ == nullptr) {
    error_ = "cannot connect to " + displayName();
    return false;
  }
  return true;
}

bool Session::Start() {
  if (!StartServer()) return false;
  Display* d = X(x_);
  // The window manager announces itself on the root window when it is ready.
  wm_ = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + displayName()}, folder_ / "wm.txt");
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  for (const auto end = Clock::now() + std::chrono::seconds(60);;) {
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                       &count, &after, &data);
    if (data) XFree(data);
    if (count > 0) break;
    if (Clock::now() > end) {
      error_ = "the window manager did not start";
      return false;
    }
    Sleep(20);
  }
  // The message line's texts written on the error stream too (Lines).
  std::vector<std::string> env = {"DISPLAY=" + displayName(), "QT_QPA_PLATFORM=xcb",
                                   "KIV_HOME=" + (folder_ / "home").string(),
                                   "KIV_ECHO_MESSAGE_LINE=1"};
  if (const std::string preload = KeepDriverLoaded(); !preload.empty())
    env.push_back("LD_PRELOAD=" + preload);
  if (std::getenv("LSAN_OPTIONS") == nullptr)
    env.push_back("LSAN_OPTIONS=" + OptionsFuites());
  program_ = Spawn({Program().string()}, env, folder_ / "errors.txt");
  if (!WaitWindow(document_, 120000)) {
    error_ = "the document window did not open: " + Errors();
    return false;
  }
  launched_ = true;
  // The first window has the focus before the journey's first key (Key).
  WaitFocus();
  Settle();
  return true;
}

void Session::Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string out;
  if (Run(argv, {"DISPLAY=" + displayName()}, &out) != 0)
    ADD_FAILURE() << "xdotool failed: " << out;
}

bool Session::Shown() const {
  for (const TopLevel& t : TopLevels(X(x_)))
    if (!t.overrideRedirect) return true;
  return false;
}

void Session::Ready() {
  // No window of the program: nothing to wait for (its start, its end).
  if (WaitIdle(120000) || !Running()) return;
  if (Shown()) ADD_FAILURE() << "the program stays busy: input would be taken late";
}

void Session::Move(int x, int y) {
  Ready();
  // xdotool's --sync waits for the pointer to leave where it is: sent to the point it is already
  // at, it waits out its own 15-second limit for a motion that never comes.
  Display* d = X(x_);
  ::Window root = 0, child = 0;
  int rx = -1, ry = -1, wx = 0, wy = 0;
  unsigned mask = 0;
  if (XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rx, &ry, &wx, &wy, &mask) &&
      rx == x && ry == y)
    return;
  Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

void Session::Apart(int x, int y) {
  // Two presses at one place within the double-click time are one double click to the program;
  // a journey's presses are single ones unless it says so (DoubleClick). A person's hand is that
  // slow; the journey waits as long when it is not.
  constexpr auto kApart = std::chrono::milliseconds(600);
  const auto since = Clock::now() - lastPress_;
  if (std::abs(x - lastPressX_) <= 16 && std::abs(y - lastPressY_) <= 16 && since < kApart)
    std::this_thread::sleep_for(kApart - since);
}

void Session::Pressed(int x, int y) {
  lastPress_ = Clock::now();
  lastPressX_ = x;
  lastPressY_ = y;
}

void Session::Click(int x, int y, int button) {
  Move(x, y);
  Apart(x, y);
  Xdotool({"click", std::to_string(button)});
  Pressed(x, y);
}

void Session::Press(int x, int y, int button) {
  Move(x, y);
  Apart(x, y);
  Xdotool({"mousedown", std::to_string(button)});
  Pressed(x, y);
}

void Session::Release(int x, int y, int button) {
  Move(x, y);
  Xdotool({"mouseup", std::to_string(button)});
}

void Session::DoubleClick(int x, int y) {
  Move(x, y);
  Apart(x, y);
  Xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
  Pressed(x, y);
}

void Session::Key(const std::string& keys) {
  Ready();
  // Keys go to the window with the focus, which the window manager gives a window a moment after
  // it shows (a document's after a dialog closes): sent before that, they reach no window of the
  // program; and the program takes them for the view once it has handled the focus.
  if (!FocusOnProgram(X(x_))) {
    WaitFocus();
    Ready();
  }
  Interrupt(keys);
}

bool Session::WaitFocus(int timeoutMs) {
  for (const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
       !FocusOnProgram(X(x_));) {
    if (Clock::now() > end || !Running()) return false;
    Sleep(10);
  }
  return true;
}

void Session::Interrupt(const std::string& keys) {
  std::vector<std::string> args = {"key", "--delay", "12"};
  std::istringstream in(keys);
  for (std::string k; in >> k;) args.push_back(k);
  Xdotool(args);
}

void Session::Type(const std::string& text) {
  Ready();
  Xdotool({"type", "--delay", "4", text});
}

bool Session::Paste(const std::string& text) {
  Stop(&clipboard_);
  Display* d = X(x_);
  const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  const ::Window before = XGetSelectionOwner(d, clipboard);
  const fs::path file = folder_ / "clipboard.txt";
  std::ofstream(file, std::ios::binary) << text;
  // xclip serves the clipboard in the foreground (-quiet) until it is stopped.
  clipboard_ = Spawn({"xclip", "-quiet", "-selection", "clipboard", "-i", file.string()},
                     {"DISPLAY=" + displayName()}, folder_ / "xclip.txt");
  for (const auto end = Clock::now() + std::chrono::seconds(20);;) {
    const ::Window owner = XGetSelectionOwner(d, clipboard);
    if (owner != None && owner != before) break;
    if (Clock::now() > end) {
      error_ = "xclip did not take the clipboard (scripts/install-deps installs it): " +
               ReadBytes(folder_ / "xclip.txt");
      return false;
    }
    Sleep(10);
  }
  Key("ctrl+v");
  return true;
}

namespace {

// The root window's bytes as the server gives them (32 bits a pixel on this server), compared as
// they are while waiting for the screen to be still, and turned into a Shot once.
struct Grab {
  int w = 0, h = 0, bytesPerLine = 0, bitsPerPixel = 0;
  bool lsb = true;
  std::string bytes;
};

// Reads the root window into `*image`: made by the first read, then filled in place, where a new
// image of every look would cost five megabytes of fresh pages each time.
XImage* ReadRoot(Display* d, void** image) {
  XWindowAttributes a{};
  XGetWindowAttributes(d, DefaultRootWindow(d), &a);
  auto* kept = static_cast<XImage*>(*image);
  if (kept != nullptr && (kept->width != a.width || kept->height != a.height)) {
    XDestroyImage(kept);
    kept = nullptr;
  }
  if (kept == nullptr)
    kept = XGetImage(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(a.width),
                     static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  else if (XGetSubImage(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(a.width),
                        static_cast<unsigned>(a.height), AllPlanes, ZPixmap, kept, 0, 0) == nullptr) {
    XDestroyImage(kept);
    kept = nullptr;
  }
  *image = kept;
  return kept;
}

size_t ImageBytes(const XImage* image) {
  return static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height);
}

// The image's pixels copied into `g` (its buffer kept from one copy to the next).
void Keep(const XImage* image, Grab& g) {
  g.w = image->width;
  g.h = image->height;
  g.bytesPerLine = image->bytes_per_line;
  g.bitsPerPixel = image->bits_per_pixel;
  g.lsb = image->byte_order == LSBFirst;
  g.bytes.assign(image->data, ImageBytes(image));
}

// The root window read and copied into a grab of its own (empty when it could not be read).
Grab GrabRoot(Display* d, void** image) {
  Grab g;
  if (const XImage* read = ReadRoot(d, image)) Keep(read, g);
  return g;
}

// Whether the pixels that differ between the image and the grab all lie within a text caret's
// bounds (a column at most 3 pixels wide and 40 high): a caret that blinks in a text field (a file
// dialog's name field) is the only change of a screen that is otherwise still.
bool CaretOnly(const XImage* image, const Grab& g) {
  if (image->width != g.w || image->height != g.h || image->bytes_per_line != g.bytesPerLine ||
      image->bits_per_pixel != 32)
    return false;
  int left = g.w, right = -1, top = g.h, bottom = -1;
  for (int y = 0; y < g.h; ++y) {
    const char* a = image->data + static_cast<size_t>(y) * g.bytesPerLine;
    const char* b = g.bytes.data() + static_cast<size_t>(y) * g.bytesPerLine;
    if (std::memcmp(a, b, static_cast<size_t>(g.w) * 4) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    if (bottom - top >= 40) return false;
    for (int x = 0; x < g.w; ++x)
      if (std::memcmp(a + 4 * x, b + 4 * x, 4) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    if (right - left >= 3) return false;
  }
  return right >= 0;
}

Shot ToShot(const Grab& g) {
  Shot shot;
  if (g.bitsPerPixel != 32 || !g.lsb) return shot;
  shot.w = g.w;
  shot.h = g.h;
  shot.rgb.resize(static_cast<size_t>(g.w) * g.h);
  uint32_t* out = shot.rgb.data();
  for (int y = 0; y < g.h; ++y) {
    std::memcpy(out, g.bytes.data() + static_cast<size_t>(y) * g.bytesPerLine,
                static_cast<size_t>(g.w) * 4);
    out += g.w;
  }
  uint32_t* c = shot.rgb.data();
  for (uint32_t* const end = c + shot.rgb.size(); c != end; ++c) *c &= 0xFFFFFFu;
  return shot;
}

}  // namespace

Shot Session::Screen() const { return ToShot(GrabRoot(X(x_), &root_)); }

Shot Session::Settle(int timeoutMs, int stillMs) {
  // The program has handled what it was sent before the screen is watched: a still screen alone
  // may only be a busy program that has not drawn yet.
  auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  if (!WaitIdle(timeoutMs) && Running() && Shown()) {
    ADD_FAILURE() << "the program is still busy after " << timeoutMs
                  << " ms: the screen would be taken before it drew";
    Record("busy");
  }
  XSync(X(x_), False);
  // A program idle at the very end of the timeout still gets the time to show it is still, and on
  // a loaded machine the screen's reads themselves take time: the screen is given at least
  // kStillDeadline to be still once the program is idle.
  end = std::max(end, Clock::now() + std::chrono::milliseconds(
                                         std::max(stillMs + 200, kStillDeadline)));
  Grab last = GrabRoot(X(x_), &root_);
  auto since = Clock::now();
  bool still = false;
  while (!still && Clock::now() < end) {
    Sleep(std::min(40, std::max(stillMs / 2, 5)));
    const XImage* now = ReadRoot(X(x_), &root_);
    if (now == nullptr) continue;
    if ((ImageBytes(now) == last.bytes.size() &&
         std::memcmp(now->data, last.bytes.data(), last.bytes.size()) == 0) ||
        CaretOnly(now, last)) {
      still = Clock::now() - since >= std::chrono::milliseconds(stillMs);
      continue;
    }
    Keep(now, last);
    since = Clock::now();
  }
  const Shot shot = ToShot(last);
  if (!still && Running()) {
    ADD_FAILURE() << "the screen was not still for " << stillMs << " ms within "
                  << std::max(timeoutMs, kStillDeadline) << " ms";
    shot.save(folder_ / "unsettled.ppm");
  }
  return shot;
}

std::optional<Rect> Session::Window(const std::string& title) const {
  Display* d = X(x_);
  std::optional<Rect> found;
  for (const TopLevel& t : TopLevels(d))
    if (TitleOf(d, t.client) == title) found = Absolute(d, t.client);
  return found;
}

std::optional<Rect> Session::Frame(const std::string& title) const {
  Display* d = X(x_);
  for (const TopLevel& t : TopLevels(d))
    if (TitleOf(d, t.client) == title) return Absolute(d, t.top);
  return std::nullopt;
}

bool Session::CloseByWindowManager(const std::string& title) {
  const auto frame = Frame(title);
  const auto inside = Window(title);
  if (!frame || !inside) return false;
  Click(frame->x + frame->w - 11, frame->y + (inside->y - frame->y) / 2);
  return true;
}

std::vector<std::string> Session::VisibleWindowIds(const std::string& title) const {
  std::string out;
  Run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"},
      {"DISPLAY=" + displayName()}, &out);
  std::vector<std::string> ids;
  std::istringstream in(out);
  for (std::string id; in >> id;) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<std::string> Session::Titles() const {
  Display* d = X(x_);
  std::vector<std::string> titles;
  for (const TopLevel& t : TopLevels(d))
    if (!t.overrideRedirect) titles.push_back(TitleOf(d, t.client));
  return titles;
}

std::optional<Rect> Session::WaitWindow(const std::string& title, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (auto r = Window(title)) return r;
    if (Clock::now() > end || !Running()) return std::nullopt;
    Sleep(20);
  }
}

bool Session::WaitGone(const std::string& title, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (!Window(title)) return true;
    if (Clock::now() > end) return false;
    Sleep(20);
  }
}

bool Session::WaitIdle(int timeoutMs) {
  Display* d = X(x_);
  // The document window, or else any window of the program's (between a document's close and the
  // next one's choice, or while a dialog is up alone): each answers from the one event loop.
  ::Window client = 0, other = 0;
  for (const TopLevel& t : TopLevels(d)) {
    if (TitleOf(d, t.client) == document_) client = t.client;
    else if (!t.overrideRedirect) other = t.client;
  }
  if (client == 0) client = other;
  if (client == 0) return false;
  const ::Window root = DefaultRootWindow(d);
  // The answer comes to the root window, as to the window manager.
  XSelectInput(d, root, StructureNotifyMask | SubstructureNotifyMask);
  const Atom pingAtom = XInternAtom(d, "_NET_WM_PING", False);
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto ping = [&] {
    const int32_t token = 0x4B000000 + ++pings_;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = client;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(pingAtom);
    event.xclient.data.l[1] = token;
    event.xclient.data.l[2] = static_cast<long>(client);
    XSendEvent(d, client, False, NoEventMask, &event);
    XFlush(d);
    bool answered = false;
    while (!answered && Clock::now() < end && Running()) {
      while (!answered && XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        answered = e.type == ClientMessage && e.xclient.window == root &&
                   static_cast<Atom>(e.xclient.data.l[0]) == pingAtom &&
                   e.xclient.data.l[1] == token;
      }
      if (!answered) Sleep(5);
    }
    return answered;
  };
  // The program's toolkit answers a ping in the pass of its event loop that reads it from the
  // connection, and delivers the input read in that same pass only afterwards; the next pass
  // delivers it before it reads anything new. A second ping, sent once the first is answered, is
  // read in a later pass: its answer means the input was handled.
  const bool idle = ping() && ping();
  XSelectInput(d, root, NoEventMask);
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
  }
  return idle;
}

bool Session::Menu(const std::string& menu, const std::string& item) {
  OpenedMenu opened;
  if (!OpenMenuAt(menu, item, 0, &opened)) return false;
  const Rect& p = opened.popup;
  if (p.w % opened.columns != 0 && opened.columns > 1) {
    error_ = "the menu \"" + menu + "\" is not laid out in " + std::to_string(opened.columns) +
             " columns";
    return false;
  }
  const int columnWidth = p.w / opened.columns;
  Click(p.x + opened.column * columnWidth + 40, p.y + opened.top + kItem / 2);
  // The popup of the menu's size, still on the screen.
  auto shown = [&] {
    Display* d = X(x_);
    for (const TopLevel& t : TopLevels(d))
      if (t.overrideRedirect && Absolute(d, t.client).h == p.h) return true;
    return false;
  };
  for (const auto end = Clock::now() + kShown; shown();) {
    if (Clock::now() > end) {
      error_ = "the menu \"" + menu + "\" stayed open after a click on \"" + item + "\"";
      Record("menu-" + menu);
      Key("Escape Escape");
      return false;
    }
    Sleep(20);
  }
  return true;
}

bool Session::OpenMenu(const std::string& menu, const std::string& item) {
  OpenedMenu opened;
  return OpenMenuAt(menu, item, 0, &opened);
}

bool Session::MenuAdded(const std::string& menu, int index, int count) {
  OpenedMenu opened;
  if (!OpenMenuAt(menu, "", count, &opened)) return false;
  const Rect& p = opened.popup;
  Click(p.x + 40, p.y + p.h - (count - index) * kItem + kItem / 2);
  for (const auto end = Clock::now() + kShown; Popup();) {
    if (Clock::now() > end) {
      error_ = "the menu \"" + menu + "\" stayed open after a click on its entry " +
               std::to_string(index);
      Record("menu-" + menu);
      Key("Escape Escape");
      return false;
    }
    Sleep(20);
  }
  return true;
}

void Session::HoldKey(const std::string& key, int ms) {
  Ready();
  Xdotool({"keydown", key});
  Sleep(ms);
  Xdotool({"keyup", key});
}

void Session::KeyDown(const std::string& key) {
  Ready();
  Xdotool({"keydown", key});
}

void Session::KeyUp(const std::string& key) {
  Ready();
  Xdotool({"keyup", key});
}

bool Session::OpenMenuAt(const std::string& menu, const std::string& item, int added,
                         OpenedMenu* opened) {
  Display* d = X(x_);
  // A click sent while the program is still busy with the last command would be taken late, and
  // the menu's popup then comes too late to be clicked.
  WaitIdle(120000);
  Shot screen = Screen();
  auto place = PlaceInMenu(menu, item, screen.h);
  if (place) place->height += added * kItem;
  if (!place) {
    error_ = "no item \"" + item + "\" in the menu \"" + menu + "\"";
    return false;
  }
  const auto window = Window(document_);
  if (!window) {
    error_ = "no document window \"" + document_ + "\"";
    return false;
  }
  // The popup of the program on the screen, of the menu's size.
  auto popup = [&]() -> std::optional<Rect> {
    for (const TopLevel& t : TopLevels(d))
      if (t.overrideRedirect) {
        const Rect r = Absolute(d, t.client);
        if (r.h == place->height) return r;
      }
    return std::nullopt;
  };
  // The menu bar's titles, at the window's top: runs of dark text pixels apart by more than a
  // letter's gap, one run a title, in the order of the menu bar. Read again until the bar shows
  // them all (a window just shown or raised draws its bar in its turn).
  std::vector<std::pair<int, int>> titles;
  const auto read = [&] {
    titles.clear();
    for (int x = window->x, gap = 99; x < window->x + window->w; ++x) {
      bool text = false;
      for (int y = window->y + 2; y < window->y + 16 && !text; ++y) {
        const uint32_t c = screen.at(x, y);
        text = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 128;
      }
      if (text) {
        if (gap > 8) titles.emplace_back(x, x);
        titles.back().second = x;
        gap = 0;
      } else {
        ++gap;
      }
    }
    return static_cast<int>(titles.size()) == place->titles;
  };
  for (const auto end = Clock::now() + kShown; !read() && Clock::now() < end && Running();) {
    Sleep(50);
    screen = Screen();
  }
  if (static_cast<int>(titles.size()) != place->titles) {
    error_ = "the menu bar shows " + std::to_string(titles.size()) + " titles, not " +
             std::to_string(place->titles);
    screen.save(folder_ / "menu-bar.ppm");
    return false;
  }
  const auto& title = titles[static_cast<size_t>(place->index)];
  Click((title.first + title.second) / 2, window->y + 9);
  std::optional<Rect> p;
  for (const auto end = Clock::now() + kShown; !(p = popup());) {
    if (Clock::now() > end) {
      error_ = "the menu \"" + menu + "\" did not open with a popup " +
               std::to_string(place->height) + " pixels high";
      Record("menu-" + menu);
      Key("Escape Escape");
      return false;
    }
    Sleep(20);
  }
  opened->popup = *p;
  opened->columns = place->columns;
  opened->column = place->column;
  opened->top = place->top;
  return true;
}

std::optional<Rect> Session::DialogItem(const std::string& title, const std::string& id) {
  const auto window = WaitWindow(title);
  if (!window) {
    error_ = "no dialog \"" + title + "\"";
    return std::nullopt;
  }
  const std::vector<Template> templates = Templates(title);
  // Of the templates of the window's size, one that has the item (alerts and questions share a
  // title and often a size).
  auto has = [&](const Template& t) {
    return std::any_of(t.items.begin(), t.items.end(), [&](const auto& i) { return i.first == id; });
  };
  const Template* chosen = nullptr;
  for (const Template& t : templates)
    if (t.w == window->w && t.h == window->h && (has(t) || chosen == nullptr || !has(*chosen)))
      chosen = &t;
  if (chosen == nullptr && templates.size() == 1) chosen = &templates[0];
  if (chosen == nullptr) {
    error_ = "no template for the dialog \"" + title + "\" of " + std::to_string(window->w) + "x" +
             std::to_string(window->h);
    return std::nullopt;
  }
  // A dialog folded by its disclosure triangle is shorter than its template: the items below the
  // fold (beyond the window's foot) came up by what it lost.
  const int folded = chosen->h > window->h ? chosen->h - window->h : 0;
  for (const auto& [name, r] : chosen->items)
    if (name == id) {
      const int y = r.y + r.h > window->h ? r.y - folded : r.y;
      return Rect{window->x + r.x, window->y + y, r.w, r.h};
    }
  error_ = "no item \"" + id + "\" in the dialog \"" + title + "\"";
  return std::nullopt;
}

bool Session::DialogButton(const std::string& title, const std::string& id) {
  const auto r = DialogItem(title, id);
  if (!r) return false;
  Settle();
  Click(r->cx(), r->cy());
  return true;
}

std::string Session::WaitTitle(const std::string& part, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    for (const std::string& t : Titles())
      if (t.find(part) != std::string::npos) return t;
    if (Clock::now() > end) return {};
    Sleep(50);
  }
}

std::string Session::WaitNewWindow(const std::vector<std::string>& before, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    for (const std::string& t : Titles())
      if (std::find(before.begin(), before.end(), t) == before.end()) return t;
    if (Clock::now() > end || !Running()) return {};
    Sleep(20);
  }
}

bool Session::AnswerFileDialog(const std::vector<std::string>& before, const fs::path& path) {
  const std::string title = WaitNewWindow(before);
  if (title.empty()) {
    error_ = "no file dialog opened; windows:";
    for (const std::string& t : Titles()) error_ += " \"" + t + "\"";
    Record("no-file-dialog");
    return false;
  }
  Settle();
  // The name field has the focus: its text replaced by the whole path. The path goes within
  // quotes, as the dialog takes names typed (several names are quoted each): its completion list,
  // filled from a thread of its own, then finds nothing to offer and never comes up late over
  // the field to take the Return.
  Key("ctrl+a");
  // xdotool types ASCII only on this server: a path that holds more is pasted.
  const std::string quoted = "\"" + path.string() + "\"";
  if (std::all_of(quoted.begin(), quoted.end(), [](char c) { return (c & 0x80) == 0; })) {
    Type(quoted);
  } else if (!Paste(quoted)) {
    return false;
  }
  Settle();
  if (Popup()) {
    error_ = "a list covers the file dialog \"" + title + "\"'s name field";
    Record("file-dialog");
    return false;
  }
  Key("Return");
  if (!WaitGone(title)) {
    error_ = "the file dialog \"" + title + "\" stayed open after Return";
    Record("file-dialog");
    return false;
  }
  return true;
}

bool Session::Popup() const {
  Display* d = X(x_);
  for (const TopLevel& t : TopLevels(d))
    if (t.overrideRedirect) return true;
  return false;
}

bool Session::AnswerAlert(const std::string& text, const std::string& id) {
  const std::string kAlert = "KiV";
  if (!WaitWindow(kAlert)) {
    error_ = "no alert saying \"" + text + "\"";
    Record("no-alert");
    return false;
  }
  Settle();
  const std::vector<std::string> said = Said();
  if (said.size() != 1 || said[0].find(text) == std::string::npos) {
    error_ = "the alert does not say \"" + text + "\"; the program said:";
    for (const std::string& line : said) error_ += "\n  " + line;
    Record("alert");
    return false;
  }
  if (id.empty()) {
    Key("Return");
  } else if (!DialogButton(kAlert, id)) {
    return false;
  }
  // Gone, or another alert said in its place (at a quit, each changed document asks in turn).
  const auto end = Clock::now() + std::chrono::milliseconds(60000);
  for (;;) {
    if (!Window(kAlert)) return true;
    const std::string e = Errors();
    if (e.find("kiv: alert: ", std::min(said_, e.size())) != std::string::npos) return true;
    if (Clock::now() > end) break;
    Sleep(20);
  }
  error_ = "the alert \"" + text + "\" stayed after its answer";
  Record("alert");
  return false;
}

bool Session::Running() {
  if (program_ <= 0) return false;
  int status = 0;
  const pid_t r = waitpid(program_, &status, WNOHANG);
  if (r == program_) {
    programStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    program_ = -1;
    return false;
  }
  return true;
}

int Session::WaitExit(int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Running()) {
    if (Clock::now() > end) {
      Stop(&program_);
      return -1;
    }
    Sleep(20);
  }
  return programStatus_;
}

std::vector<std::string> Session::ModalTitles() const {
  Display* d = X(x_);
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const Atom modal = XInternAtom(d, "_NET_WM_STATE_MODAL", False);
  std::vector<std::string> titles;
  for (const TopLevel& t : TopLevels(d)) {
    if (t.overrideRedirect) continue;
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    bool isModal = false;
    if (XGetWindowProperty(d, t.client, state, 0, 64, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 32) {
      const auto* atoms = reinterpret_cast<const Atom*>(data);
      isModal = std::find(atoms, atoms + count, modal) != atoms + count;
    }
    if (data != nullptr) XFree(data);
    if (isModal) titles.push_back(TitleOf(d, t.client));
  }
  return titles;
}

bool Session::MenuQuit() {
  const std::string document = document_;
  std::vector<std::string> windows = {document_};
  for (const std::string& t : Titles())
    if (t != document) windows.push_back(t);
  std::string why;
  for (const std::string& w : windows) {
    if (!Window(w)) continue;
    document_ = w;
    const bool quit = Menu("File", "Quit");
    document_ = document;
    if (quit) return true;
    why += "\n  \"" + w + "\": " + error_;
  }
  error_ = "no window's File menu took Quit:" + why;
  return false;
}

void Session::Quit() {
  const auto failure = [this](const std::string& what) {
    ADD_FAILURE() << "at the session's end: " << what;
  };
  bool killed = false;
  if (Running()) {
    for (const std::string& line : Said()) failure("the program said, unread: " + line);
    // What the journey left open: popups and dialogs, dismissed by Escape, the front one first.
    for (int i = 0; i < 8 && Running(); ++i) {
      if (Popup()) {
        Interrupt("Escape");
        for (const auto end = Clock::now() + kShown; Popup() && Clock::now() < end;) Sleep(20);
        continue;
      }
      const std::vector<std::string> modal = ModalTitles();
      if (modal.empty()) break;
      Interrupt("Escape");
      WaitGone(modal.back());
    }
    if (!Shown()) {
      // No window left: the program is ending already (the journey quit it).
    } else if (!MenuQuit()) {
      failure(error_);
      Record("quit");
      Stop(&program_);
      killed = true;
    } else {
      // Each changed document asks whether to save it: not saved.
      for (const auto end = Clock::now() + std::chrono::seconds(120);
           Running() && Clock::now() < end;) {
        if (Window("KiV") && !AnswerAlert("Save the changes", "nsav")) {
          failure(error_);
          break;
        }
        Sleep(20);
      }
    }
  }
  // The leak check at the program's end takes its time under the sanitizers.
  for (const auto end = Clock::now() + std::chrono::seconds(120); Running() && Clock::now() < end;)
    Sleep(20);
  if (Running()) {
    failure("the program did not end after File > Quit");
    Record("not-quit");
    Stop(&program_);
  } else if (!killed && programStatus_ != 0) {
    failure("the program ended with status " + std::to_string(programStatus_));
  }
  for (const std::string& line : Said()) failure("the program said: " + line);
  if (!ErrorsClean()) {
    // The error stream from the line of the program's first report of a fault on.
    const std::string e = Errors();
    size_t from = std::string::npos;
    for (const char* bad : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "Segmentation",
                            "Aborted", "terminate called", "an event handler failed", "QPainter"})
      from = std::min(from, e.find(bad));
    from = from == std::string::npos ? std::string::npos : e.rfind('\n', from);
    from = from == std::string::npos ? 0 : from + 1;
    failure("the error stream reports a fault:\n" + e.substr(from, 12000));
  }
}

std::string Session::Errors() const {
  std::ifstream in(folder_ / "errors.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {
// A warning of Qt's painting on the error stream: a drawing made outside a paint event, or two
// painters on one device at once.
bool PainterWarning(const std::string& text) {
  for (const char* warning :
       {"Recursive repaint detected", "A paint device can only be painted by one painter",
        "Painter not active", "paintEngine: Should no longer be called",
        "QPainter::begin:", "QPainter::end:"})
    if (text.find(warning) != std::string::npos) return true;
  return false;
}
}  // namespace

bool Session::ErrorsClean() const {
  const std::string e = Errors();
  for (const char* bad : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "Segmentation",
                          "Aborted", "terminate called", "an event handler failed"})
    if (e.find(bad) != std::string::npos) return false;
  return !PainterWarning(e);
}

void Session::Record(const std::string& name) { Screen().save(folder_ / (name + ".ppm")); }

std::vector<std::string> Session::Said() {
  const std::string e = Errors();
  std::vector<std::string> said;
  size_t at = std::min(said_, e.size());
  while (at < e.size()) {
    const size_t end = e.find('\n', at);
    if (end == std::string::npos) break;  // a line still being written: next time
    const std::string line = e.substr(at, end - at);
    at = end + 1;
    // Every line of the program's own but the message line's texts: its alerts and questions
    // ("kiv: alert: "), its messages with a sound ("kiv: message: "), its message boxes and the
    // faults it reports ("kiv: ..."); each event handler that failed, and each warning of Qt's
    // painting.
    const bool own = line.rfind("kiv: ", 0) == 0 && line.rfind("kiv: line: ", 0) != 0;
    if (own || line.find("an event handler failed") != std::string::npos || PainterWarning(line))
      said.push_back(line);
  }
  said_ = at;
  return said;
}

std::vector<std::string> Session::Lines() {
  const std::string e = Errors();
  const std::string prefix = "kiv: line: ";
  std::vector<std::string> lines;
  size_t at = std::min(lines_, e.size());
  while (at < e.size()) {
    const size_t end = e.find('\n', at);
    if (end == std::string::npos) break;
    if (e.compare(at, prefix.size(), prefix) == 0)
      lines.push_back(e.substr(at + prefix.size(), end - at - prefix.size()));
    at = end + 1;
  }
  lines_ = at;
  return lines;
}

std::string Session::OpenDocument(const fs::path& file, int timeoutMs) {
  WaitIdle();
  const std::vector<std::string> before = Titles();
  if (!Menu("File", "Open…") || !AnswerFileDialog(before, file)) return {};
  std::string title = WaitNewWindow(before, timeoutMs);
  // A sheet's tool palette may show before its window does: the document's own title is awaited.
  if (!title.empty() && title != file.filename().string()) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (bool trouve = false; !trouve && Clock::now() < end && Running(); Sleep(20)) {
      const std::vector<std::string> titres = Titles();
      trouve = std::find(titres.begin(), titres.end(), file.filename().string()) != titres.end();
      if (trouve) title = file.filename().string();
    }
  }
  if (title != file.filename().string()) {
    error_ = "the document did not open: " + file.string() + (title.empty() ? "" : " (" + title + ")");
    return {};
  }
  SetDocument(title);
  WaitWindow(title);
  WaitIdle(timeoutMs);
  Settle(timeoutMs, 300);
  return title;
}

std::string Session::OpenHouse(const std::string& name) {
  const fs::path file = folder_ / name;
  std::string out;
  if (Run({KIV_JOURNEY_HOUSE, file.string()}, {}, &out, 60000) != 0) {
    error_ = "the house was not written: " + out;
    return {};
  }
  return OpenDocument(file);
}

bool Session::PrintToPdf(const fs::path& pdf, int timeoutMs) {
  std::error_code ec;
  fs::remove(pdf, ec);
  WaitIdle();
  if (!Menu("File", "Print…")) return false;
  const auto dialog = WaitWindow("Print");
  if (!dialog) {
    error_ = "no print dialog";
    return false;
  }
  Settle();
  // The dialog prints to a PDF file here (no printer): its output file field, then Return for its
  // default button, Print.
  Click(dialog->x + 188, dialog->y + 119);
  Key("ctrl+a");
  Type(pdf.string());
  Settle();
  if (Popup()) {
    Record("print-dialog");
    error_ = "a list covers the print dialog's file field";
    return false;
  }
  Key("Return");
  if (!WaitGone("Print")) {
    Record("print-dialog");
    error_ = "the print dialog stayed after Return";
    return false;
  }
  // The file is whole once the program is idle again and its size holds.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  uintmax_t last = static_cast<uintmax_t>(-1);
  while (std::chrono::steady_clock::now() < end) {
    WaitIdle(timeoutMs);
    const uintmax_t size = fs::file_size(pdf, ec);
    if (!ec && size > 0 && size == last) return true;
    last = ec ? static_cast<uintmax_t>(-1) : size;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  error_ = "no PDF file was written: " + pdf.string();
  return false;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WaitFile(const fs::path& file, int timeoutMs) {
  std::error_code ec;
  uintmax_t last = static_cast<uintmax_t>(-1);
  for (int waited = 0; waited < timeoutMs; waited += 100) {
    const uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > 0 && size == last) return true;
    last = ec ? static_cast<uintmax_t>(-1) : size;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

std::optional<Shot> ReadPpm(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  if (!in || magic != "P6" || w <= 0 || h <= 0 || max != 255) return std::nullopt;
  std::vector<unsigned char> bytes(static_cast<size_t>(w) * h * 3);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) return std::nullopt;
  Shot shot;
  shot.w = w;
  shot.h = h;
  shot.rgb.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < shot.rgb.size(); ++i)
    shot.rgb[i] = (uint32_t{bytes[3 * i]} << 16) | (uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
  return shot;
}


std::vector<Shot> RasterisePdf(const fs::path& pdf, int dpi) {
  const fs::path prefix = pdf.parent_path() / (pdf.stem().string() + "-page");
  std::string out;
  if (Run({"pdftoppm", "-r", std::to_string(dpi), pdf.string(), prefix.string()}, {}, &out,
          120000) != 0) {
    ADD_FAILURE() << "pdftoppm failed: " << out;
    return {};
  }
  // pdftoppm numbers the pages with as many digits as the last page needs.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(pdf.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix.filename().string() + "-", 0) == 0 && entry.path().extension() == ".ppm")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    const std::string sa = a.stem().string(), sb = b.stem().string();
    return sa.size() != sb.size() ? sa.size() < sb.size() : sa < sb;
  });
  std::vector<Shot> pages;
  for (const fs::path& f : files)
    if (auto page = ReadPpm(f)) pages.push_back(std::move(*page));
  return pages;
}

int PdfPages(const fs::path& pdf) {
  std::string out;
  if (Run({"pdfinfo", pdf.string()}, {}, &out) != 0) return -1;
  const size_t at = out.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 6);
}

std::string Picture(const Shot& shot, const Rect& r) {
  std::string p;
  p.reserve(static_cast<size_t>(r.w) * r.h * 3);
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) {
      const uint32_t c = shot.at(x, y);
      p.push_back(static_cast<char>(c >> 16));
      p.push_back(static_cast<char>(c >> 8));
      p.push_back(static_cast<char>(c));
    }
  return p;
}

bool WaitLineStill(Session& s, const Rect& line, int stillMs, int timeoutMs, int pollMs) {
  using Clock = std::chrono::steady_clock;
  std::string last = Picture(s.Screen(), line);
  auto since = Clock::now();
  const auto end = since + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    std::string now = Picture(s.Screen(), line);
    if (now != last) {
      last = std::move(now);
      since = Clock::now();
    } else if (Clock::now() - since >= std::chrono::milliseconds(stillMs)) {
      return true;
    }
  }
  return false;
}

}  // namespace journey
