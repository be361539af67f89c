// A user's journey through the real program: an X server of the test's own (Xvfb), a window
// manager on it (openbox, for the windows' close controls), the program started there with a
// temporary preferences folder, and nothing but real input to drive it: the pointer and the keys
// of xdotool. What the program did is read back from the screen (the root window's pixels), from
// the windows the server knows and from the files it wrote.
//
// The menus are found the way a user finds them: the menu bar's titles read on the screen at the
// top of the document window, and an item clicked where the menu's popup shows it. The popup's
// rows are laid out from the menu resource (22 pixels an item, 2 a separator, a new column when
// the screen's height is reached), and the popup's height on the screen must agree with that
// layout before anything is clicked. Dialog buttons are clicked where the dialog's template puts
// them. KIV_JOURNEY_KEEP=1 keeps a passing journey's folder (pictures, error stream, files).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace journey {

namespace fs = std::filesystem;

// A rectangle on the screen, in root-window pixels.
struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  int cx() const { return x + w / 2; }
  int cy() const { return y + h / 2; }
  bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// Parts of a document window whose frame is `w`: its message line (the whole width of the window)
// below its menu bar, and its view below that, above the bottom bar.
inline Rect MessageLine(const Rect& w) { return {w.x, w.y + 20, w.w, 18}; }
inline Rect ViewOf(const Rect& w) { return {w.x + 5, w.y + 45, w.w - 40, w.h - 80}; }

// The root window's pixels at one moment.
struct Shot {
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row after row
  uint32_t at(int x, int y) const {
    return (x < 0 || y < 0 || x >= w || y >= h) ? 0xFFFFFFu : rgb[static_cast<size_t>(y) * w + x];
  }
  // Drawn: anything darker than the plan's white paper.
  bool inked(int x, int y) const {
    const uint32_t c = at(x, y);
    return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 200;
  }
  // Inked pixels in the rectangle.
  int inkIn(const Rect& r) const;
  // Pixels that differ from `other` in the rectangle.
  int differences(const Shot& other, const Rect& r) const;
  // Writes a binary PPM, for a failing test's record.
  void save(const fs::path& file) const;
};

// Runs a command with these variables added; its exit status and what it printed (both streams).
int Run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        std::string* output = nullptr, int timeoutMs = 30000);

class Session {
 public:
  // `name` names the temporary folder (KIV_HOME is its home/ sub-folder).
  explicit Session(const std::string& name);
  // Ends the journey as a user ends it: the popups and dialogs left open are dismissed by Escape,
  // the program is quit by File > Quit, each question about saving a changed document is answered
  // by Don't Save, and then the program must have ended by itself with status 0, said nothing
  // that the journey did not read (Said), and left a clean error stream (ErrorsClean: no
  // sanitizer's or leak report). A journey that quit the program itself is checked the same way.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts the X server, the window manager and the program; false with the reason in error().
  bool Start();
  const std::string& error() const { return error_; }
  const fs::path& folder() const { return folder_; }
  std::string displayName() const { return ":" + std::to_string(display_); }

  // --- real input, each sent once the program has handled what it was sent before (WaitIdle):
  // a program still busy fails the journey rather than take the input late.
  void Move(int x, int y);
  void Click(int x, int y, int button = 1);
  void DoubleClick(int x, int y);
  // A button pressed at a point and held, then released at another (a drag, a pop-up's choice).
  void Press(int x, int y, int button = 1);
  void Release(int x, int y, int button = 1);
  void Key(const std::string& keys);  // xdotool key names: "ctrl+s", "Escape Return"
  void Type(const std::string& text);
  // Puts text (UTF-8) on the clipboard, as another program would hold it, and pastes it with
  // Ctrl+V where the focus is: the way to enter what xdotool cannot type on this server (Cyrillic,
  // CJK). False, with the reason in error(), when the clipboard was not taken.
  bool Paste(const std::string& text);
  // Keys sent at once, to a program busy with a run that they stop.
  void Interrupt(const std::string& keys);

  // --- the screen and the windows
  Shot Screen() const;
  // Waits until the program is idle (WaitIdle), then until the screen is still for `stillMs` (a
  // text caret that blinks is no change); a program still busy after `timeoutMs`, or a screen
  // still changing after that and at least 30 seconds, fails the journey (the last picture is
  // returned all the same).
  Shot Settle(int timeoutMs = 60000, int stillMs = 40);
  // The client area of the viewable window titled `title`, waited for; nullopt after the timeout.
  std::optional<Rect> WaitWindow(const std::string& title, int timeoutMs = 60000);
  // Waits until no viewable window is titled `title`; false after the timeout.
  bool WaitGone(const std::string& title, int timeoutMs = 60000);
  std::optional<Rect> Window(const std::string& title) const;
  // The window manager's frame around the window titled `title` (its title bar and borders).
  std::optional<Rect> Frame(const std::string& title) const;
  // Clicks the close button of the window manager's title bar over the window titled `title` (the
  // last button at its right); false when there is no such window.
  bool CloseByWindowManager(const std::string& title);
  // The titles of the viewable top-level windows of the program, from the bottom of the stack up
  // (the X server lists the window manager's frames in their stacking order).
  std::vector<std::string> Titles() const;
  // The X ids of the program's viewable windows titled exactly `title`, as xdotool finds them,
  // sorted.
  std::vector<std::string> VisibleWindowIds(const std::string& title) const;
  // The title of a viewable window that contains `part`, waited for; empty after the timeout.
  std::string WaitTitle(const std::string& part, int timeoutMs = 60000);
  // Waits for a window whose title is not among `before`; its title, empty after the timeout.
  std::string WaitNewWindow(const std::vector<std::string>& before, int timeoutMs = 60000);

  // --- the program
  // Waits until the program has handled what it was sent: its event loop answers two pings of the
  // window manager's protocol to the document window, the second sent once the first is
  // answered (the first may be answered in the same pass that reads the input, before the input
  // is delivered; the second is read in a later pass, which delivers it first). False after the
  // timeout (the program busy), and also at once when no document window is there.
  bool WaitIdle(int timeoutMs = 60000);
  // Waits until the input focus is in a window of the program; false after the timeout.
  bool WaitFocus(int timeoutMs = 60000);

  // The title of the document window that the menus are taken from.
  void SetDocument(const std::string& title) { document_ = title; }
  const std::string& document() const { return document_; }
  // Clicks `item` of the menu `menu` (titles of the menu resource); false, with the reason in
  // error(), when the menu or the item cannot be found where the layout puts it.
  bool Menu(const std::string& menu, const std::string& item);
  // Opens the menu `menu` by a click on its title and leaves its popup on the screen (`item`, one
  // of its entries, tells the popup's size); false, with the reason in error(), when it does not
  // open.
  bool OpenMenu(const std::string& menu, const std::string& item);
  // Clicks entry `index` (from 0) of the `count` entries the program added at the end of `menu`
  // (the Window menu's documents); false, with the reason in error(), when it cannot.
  bool MenuAdded(const std::string& menu, int index, int count);
  // Holds the key `key` (an xdotool key name) down for `ms` milliseconds, as a hand does.
  void HoldKey(const std::string& key, int ms);
  // Presses the key `key` and leaves it down, or lets it go (a modifier held over other keys).
  void KeyDown(const std::string& key);
  void KeyUp(const std::string& key);
  // Clicks the button `id` ("okok", "cncl") of the dialog titled `title`, where its template
  // puts it; false when the dialog is not there or its template is not found.
  bool DialogButton(const std::string& title, const std::string& id);
  // A dialog item's rectangle on the screen, from its template.
  std::optional<Rect> DialogItem(const std::string& title, const std::string& id);
  // Answers the file dialog that opens after `before` (the window titles before the command that
  // opens it) with `path` typed into its name field and Return; false, with the reason in error(),
  // when no dialog opens or it stays.
  bool AnswerFileDialog(const std::vector<std::string>& before, const fs::path& path);
  // Waits for the program's alert or question (its window titled "KiV"), checks that it is all
  // the program said (Said) and that its text holds `text`, then answers it by its button `id`
  // (from its template: "okok", "cncl", ...), or by Return for its default button when `id` is
  // empty; false, with the reason in error(), when it does not come, says something else or stays.
  bool AnswerAlert(const std::string& text, const std::string& id = {});
  // A popup of the program is on the screen (a menu, a list).
  bool Popup() const;
  // The program is still running.
  bool Running();
  // The program's process id; -1 once it has ended or before it started.
  pid_t Pid() const { return program_; }
  // Waits for the program's end (after Quit); its exit status, -1 when killed or by a signal.
  int WaitExit(int timeoutMs = 20000);
  // What the program wrote on its error stream.
  std::string Errors() const;
  // No sanitizer report, crash, failed event handler or warning of Qt's painting in the error
  // stream.
  bool ErrorsClean() const;
  // What the program said since the last call: each alert, question and message box it posed and
  // each message it gave with a sound (its "kiv: alert: ", "kiv: message: " and other "kiv: "
  // lines, the message line's texts aside), each event handler that failed and each warning of
  // Qt's painting (a drawing outside a paint event). A journey that did not ask for any of them
  // fails on the first (JOURNEY_QUIET).
  std::vector<std::string> Said();
  // The texts the document window's message line showed since the last call, in their order (the
  // program started here writes each new one on its error stream: its "kiv: line: " lines).
  std::vector<std::string> Lines();

  // File > Open... of `file`: waits for its window and makes it the document the menus are taken
  // from; its title, empty (with the reason in error()) when it did not open.
  std::string OpenDocument(const fs::path& file, int timeoutMs = 60000);
  // The two-storey house of the journeys (tests/journey/Maison.cpp) written into the session's
  // folder as `name` and opened; its window's title, empty when it did not open.
  std::string OpenHouse(const std::string& name = "house.kiv");

  // File > Print... to the PDF file `pdf` (the print dialog's output file, then its default button),
  // waited for until the file is whole; false with the reason in error().
  bool PrintToPdf(const fs::path& pdf, int timeoutMs = 120000);

  // A picture of the screen kept in the session's folder under `name` (for a failure's record).
  void Record(const std::string& name);

 private:
  void Xdotool(const std::vector<std::string>& args);
  // The popup of an open menu and where the item asked for lies in it.
  struct OpenedMenu {
    Rect popup;
    int columns = 1, column = 0, top = 0;
  };
  // `added`: entries the program added at the end of the menu, below those of its resource.
  bool OpenMenuAt(const std::string& menu, const std::string& item, int added, OpenedMenu* opened);
  // Waits until the program is idle before input; fails the journey when it stays busy.
  void Ready();
  // A window of the program other than a popup is on the screen.
  bool Shown() const;
  // The titles of the modal dialogs and alerts on the screen.
  std::vector<std::string> ModalTitles() const;
  // The session's end (see ~Session): the program quit through its menu and its end checked.
  void Quit();
  // File > Quit from the document window, or else from any window whose menu bar is the
  // program's; false when none takes it.
  bool MenuQuit();
  bool StartServer();
  pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
              const fs::path& output);
  void Stop(pid_t* pid);

  fs::path folder_;
  std::string error_;
  std::string document_ = "Untitled";
  int display_ = -1;
  // Waits before a press near the last one until it cannot make a double click with it; notes a
  // press.
  void Apart(int x, int y);
  void Pressed(int x, int y);

  void* x_ = nullptr;  // Display*
  std::chrono::steady_clock::time_point lastPress_{};
  int lastPressX_ = -1000, lastPressY_ = -1000;
  // The root window's pixels as last read (an XImage, filled in place by each read).
  mutable void* root_ = nullptr;
  pid_t server_ = -1, wm_ = -1, program_ = -1;
  pid_t clipboard_ = -1;  // the program that holds the pasted text
  bool launched_ = false;  // the program was started
  int programStatus_ = -2;
  int32_t pings_ = 0;
  size_t said_ = 0;  // bytes of the error stream read by Said()
  size_t lines_ = 0;  // and by Lines()
};

// The whole content of a file (empty when it cannot be read).
std::string ReadBytes(const fs::path& file);
// Waits until `file` exists and its size stays the same for a moment; false after the timeout.
bool WaitFile(const fs::path& file, int timeoutMs = 60000);
// A binary PPM picture (P6, 8 bits, as pdftoppm and ImageMagick write it); none when unreadable.
std::optional<Shot> ReadPpm(const fs::path& file);

// The pages of a PDF file as pdftoppm draws them at `dpi` dots an inch (white paper, ink darker);
// none when it cannot.
std::vector<Shot> RasterisePdf(const fs::path& pdf, int dpi = 72);
// The number of pages of a PDF file, as pdfinfo reads it; -1 when it cannot.
int PdfPages(const fs::path& pdf);

// The pixels of a rectangle of a picture, to tell two pictures of it apart.
std::string Picture(const Shot& shot, const Rect& r);
// Waits until `done` holds for a picture of the screen, taken every `pollMs`; the last picture, or
// nothing after the timeout or when the program ended.
template <class Done>
std::optional<Shot> WaitScreen(Session& s, int timeoutMs, Done done, int pollMs = 50) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Shot shot = s.Screen();
    if (done(shot)) return shot;
    if (std::chrono::steady_clock::now() > end || !s.Running()) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  }
}
// Waits until the rectangle `line` of the screen (the message line) has stayed the same for
// `stillMs`, looked at every `pollMs`; false after the timeout.
bool WaitLineStill(Session& s, const Rect& line, int stillMs, int timeoutMs, int pollMs = 100);

// The path of the program under test.
fs::path Program();

}  // namespace journey

// Opens a journey's session `s` named `name`: fails the test when the X server, the window manager
// or the program cannot be started.
#define JOURNEY_SESSION(s, name)   \
  journey::Session s(name);        \
  ASSERT_TRUE(s.Start()) << s.error()

// Fails the journey on the first thing the program said that it did not ask for (Session::Said).
#define JOURNEY_QUIET(s)                                                     \
  do {                                                                       \
    const std::vector<std::string> said_ = (s).Said();                       \
    ASSERT_TRUE(said_.empty()) << "the program said: " << said_.front();     \
  } while (0)
