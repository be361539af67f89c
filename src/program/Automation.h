// Scripted sessions of the program (end-to-end runs under a virtual display). They report problems
// on the error stream only, never in a message box that would wait for a user. Once the loop runs
// they:
// - click, when KIV_AUTOMATION_CLICKS is set, at each "VIEW:x,y" it lists (';' between clicks): a
//   press and a release at point (x, y) of the view with that four-character identifier in the
//   active window (else of the front-most palette that has one);
// - then choose each command number that KIV_AUTOMATION_COMMANDS lists ("36", "10,36"), as if from
//   the menus;
// - then run, one step per turn of the event loop, the steps that KIV_AUTOMATION_SCRIPT lists in
//   order (';' between them): a command number ("1000"), a click ("VKIV:100,120", as above; two
//   in a row make a double-click), a drag from a press to a release ("drag:VKIV:100,120>300,200"),
//   a typed character ("key:a", or "key:#8" by its code), or the picture of a view of the active
//   window written to a file ("shot:VKIV:/tmp/plan.png"; the file's ending names the image format:
//   png, ppm, bmp...; "shot:SCRN:/tmp/all.png" takes the whole screen); clicks and drags take
//   modifier endings "+shift", "+alt" and "+ctrl" ("VKIV:100,120+shift"); a view that the active
//   window lacks is looked for in the shown palettes, front first; a view may be that of another
//   window, named by its title in brackets ("[plan.kiv]VKIV:100,120",
//   "shot:[plan.kiv]VKIV:/tmp/plan.png"); a drag whose release names a window
//   ("drag:[a.kiv]VKIV:100,120>[b.kiv]VKIV:300,200") goes from one window to the other through the
//   window system's events and its drag and drop, as a hand's would (there the keyboard's own
//   state is read once the drag has begun); "move:[b.kiv]600,400" moves a window as the user
//   would, its content's corner to that point of the screen;
// - and, when KIV_AUTOMATION_FILES is set, answer the open and save dialogs with its paths in
//   order (';' between them; an empty entry cancels), cancelling any dialog beyond them.
// No dialog of the simple kind is shown: the question before a changed document closes is answered
// "Don't Save", any other one is dismissed by its default item (cancelled when it has none), and
// each answer is said on the error stream. A template window posed modally is shown, and the
// steps that follow run inside it: they click its items and take its picture by their identifiers
// (the element dialogs' windows are 'DIAL').
// With KIV_ECHO_MESSAGE_LINE set, each new text of a document's message line goes on the error
// stream too, whether the session is scripted or driven by real input.
//
// All this lives only in the test variant of the program (`kiv_automation`, built with
// KIV_AUTOMATION defined), which the tests and journeys run. The shipping program gets the empty
// class at the end of this file: it reads none of these variables, and its dialogs and messages
// always wait for the user.
#pragma once

#include <cstdint>

#include "platform/framework/Dialogs.h"

class TApplicationKiV;

namespace platform {
class QtWindowSystem;
}

#ifdef KIV_AUTOMATION

#include "platform/headless/HeadlessDialogs.h"

class Automation {
 public:
  // Reads the KIV_AUTOMATION_* variables, and turns on the message line's echo when
  // KIV_ECHO_MESSAGE_LINE is set.
  Automation();
  // Whether any of them is set.
  bool scripted() const { return scripted_; }
  // The modal dialogs of a scripted run, answered without a user; null when the run is not
  // scripted.
  platform::DialogHost* dialogs();
  // The file dialogs answered from KIV_AUTOMATION_FILES; null when it is not set.
  platform::FileDialogHost* fileAnswers();
  // Schedules the clicks, the commands and the script's steps for once the loop has run the
  // initial state; the malformed entries are said on the error stream.
  void start(TApplicationKiV& app, platform::QtWindowSystem& windows);
  // Says on the error stream what went wrong with the file answers.
  void reportFaults() const;

 private:
  const char* commands_;
  const char* clicks_;
  const char* files_;
  const char* script_;
  bool scripted_;
  platform::HeadlessDialogs fileAnswers_;

  class Dialogs : public platform::DialogHost {
   public:
    platform::DialogReply poseDialog(int16_t templateNumber,
                                     const platform::DialogValues& initial) override;
  };
  Dialogs dialogs_;
};

#else

// The shipping program: never scripted, whatever its environment holds.
class Automation {
 public:
  bool scripted() const { return false; }
  platform::DialogHost* dialogs() { return nullptr; }
  platform::FileDialogHost* fileAnswers() { return nullptr; }
  void start(TApplicationKiV&, platform::QtWindowSystem&) {}
  void reportFaults() const {}
};

#endif
