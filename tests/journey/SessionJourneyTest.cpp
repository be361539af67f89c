// The session's own promises, on the real program: a picture is only taken from a program that has
// handled its input, and a session ends by the program's File > Quit, whatever the journey left,
// with the program's end checked.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "journey/Journey.h"

// A program that does not answer (stopped) fails Settle on its timeout rather than giving a
// picture of a screen that is only still because nothing is drawn.
TEST(Journey, SessionSettleBusy) {
  JOURNEY_SESSION(s, "settle-busy");
  ASSERT_GT(s.Pid(), 0);
  ASSERT_EQ(kill(s.Pid(), SIGSTOP), 0);
  EXPECT_NONFATAL_FAILURE(s.Settle(500), "still busy");
  ASSERT_EQ(kill(s.Pid(), SIGCONT), 0);
  s.Settle();
}

// A text caret blinking in a dialog (the file dialog's name field, which has the focus) is no
// change of the screen: the screen is still for longer than the caret's blink.
TEST(Journey, SessionSettleCaret) {
  JOURNEY_SESSION(s, "settle-caret");
  const std::vector<std::string> before = s.Titles();
  ASSERT_TRUE(s.Menu("File", "Open…")) << s.error();
  const std::string dialog = s.WaitNewWindow(before);
  ASSERT_FALSE(dialog.empty()) << "no file dialog";
  s.Settle(60000, 1500);
  s.Key("Escape");
  EXPECT_TRUE(s.WaitGone(dialog));
}

// The menu bar hidden for a moment (a window of another client over it) when a menu is asked
// for: the menu is taken once the bar shows its titles again.
TEST(Journey, SessionMenuBarHidden) {
  JOURNEY_SESSION(s, "menu-bar-hidden");
  const auto w = s.Window(s.document());
  ASSERT_TRUE(w);
  Display* d = XOpenDisplay(s.displayName().c_str());
  ASSERT_NE(d, nullptr);
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixel = WhitePixel(d, DefaultScreen(d));
  const ::Window cover = XCreateWindow(
      d, DefaultRootWindow(d), w->x, w->y, static_cast<unsigned>(w->w), 20, 0, CopyFromParent,
      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(d, cover);
  XSync(d, False);
  std::thread uncover([d, cover] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    XDestroyWindow(d, cover);
    XSync(d, False);
  });
  const bool taken = s.Menu("Drafting", "Segment");
  uncover.join();
  XCloseDisplay(d);
  EXPECT_TRUE(taken) << s.error();
  s.Settle();
}

// A journey that ends with a changed document and a dialog open: the session dismisses the
// dialog, quits by the menu, answers the question about saving by Don't Save, and finds the
// program ended with status 0 and a clean error stream.
TEST(Journey, SessionEndsChanged) {
  JOURNEY_SESSION(s, "ends-changed");
  const auto w = s.Window(s.document());
  ASSERT_TRUE(w);
  ASSERT_TRUE(s.Menu("Drafting", "Text")) << s.error();
  s.Settle();
  s.Click(w->cx(), w->cy());
  s.Move(w->x + 60, w->y + w->h - 60);
  s.Settle();
  JOURNEY_QUIET(s);
  ASSERT_TRUE(s.Menu("File", "Page Setup…")) << s.error();
  ASSERT_TRUE(s.WaitWindow("Page Setup")) << "no page setup dialog";
  s.Settle();
}

// A program ended by a signal, or one that said what the journey never read, fails the session's
// end.
TEST(Journey, SessionEndChecked) {
  EXPECT_NONFATAL_FAILURE(
      {
        journey::Session s("end-killed");
        if (!s.Start()) ADD_FAILURE() << "the program did not start: " << s.error();
        else if (kill(s.Pid(), SIGKILL) == 0) s.WaitExit();
      },
      "ended with status");
  EXPECT_NONFATAL_FAILURE(
      {
        journey::Session s("end-unread");
        if (!s.Start()) {
          ADD_FAILURE() << "the program did not start: " << s.error();
        } else {
          // Delete with nothing selected: refused with a message, never read by the journey.
          s.Key("Delete");
          s.Settle();
        }
      },
      "unread");
}
