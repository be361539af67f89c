// Dialogs and file dialogs for tests: each posed dialog takes the next answer of a script set by
// the test and is recorded (template number, initial values, place, prompts) so the test can check
// what was asked. A dialog with no answer left is answered "cancel" and the fault is recorded: a
// test never waits for a user.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/ModalWindow.h"

namespace platform {

class HeadlessDialogs : public DialogHost, public FileDialogHost {
 public:
  // Templates come from `bundle`, or from the program's shared bundle when it is null.
  explicit HeadlessDialogs(const ResourceBundle* bundle = nullptr);

  // ---- Script -------------------------------------------------------------------------------
  // The next modal dialog is dismissed by `dismisser` after its items took `values` (items not
  // named keep the values the dialog was posed with) and, when `movedTo` is given, after the user
  // moved its window there. A window not moved is left where it opened: at the place it was posed
  // at, else at the top-left corner of its template's frame.
  void answerDialog(ItemId dismisser, DialogValues values = {},
                    std::optional<ScreenPoint> movedTo = std::nullopt);
  // The next file dialog (open or save) answers `path`, or is cancelled.
  void answerFile(std::filesystem::path path);
  void cancelFile();

  // True when every scripted answer has been used.
  bool scriptDone() const { return dialogAnswers_.empty() && fileAnswers_.empty(); }

  // ---- Record -------------------------------------------------------------------------------
  struct PosedDialog {
    int16_t templateNumber = 0;
    DialogValues initial;  // as given by the caller; a template window's: what its named controls
                           // show as it opens
    std::optional<ScreenPoint> position;  // the place asked for, if any
  };
  enum class FileDialogKind { Open, Save };
  struct PosedFileDialog {
    FileDialogKind kind = FileDialogKind::Open;
    std::string prompt;
    std::vector<FileTypeFilter> filters;  // open dialogs, and save dialogs that offer types
    std::string proposedName;             // save dialogs
    std::filesystem::path startAt;        // where they open, when said (a save dialog: its folder)
  };

  const std::vector<PosedDialog>& posedDialogs() const { return posedDialogs_; }
  const std::vector<PosedFileDialog>& posedFileDialogs() const { return posedFileDialogs_; }
  // Faults met while answering: no answer left, missing template, an answer or an initial value
  // naming an item the template lacks.
  const std::vector<std::string>& errors() const { return errors_; }

  // A template window posed modally (ModalWindow) takes the next dialog answer too: each text item
  // named in it gets its text as if typed, each check box or radio button whose number differs is
  // clicked, the window is moved when the answer says so, then the dismisser is pressed. With no
  // answer left the dialog is cancelled and the fault recorded. The posed window is recorded with
  // its template number and the place it opened at.
  void answerWindow(ModalWindow& dialog);

  // ---- Hosts --------------------------------------------------------------------------------
  DialogReply poseDialog(int16_t templateNumber, const DialogValues& initial) override;
  DialogReply poseDialogAt(int16_t templateNumber, const DialogValues& initial,
                           std::optional<ScreenPoint> position) override;
  std::optional<std::filesystem::path> chooseFileToOpen(
      const std::string& prompt, const std::vector<FileTypeFilter>& filters) override;
  std::optional<std::filesystem::path> chooseFileToOpenAt(
      const std::string& prompt, const std::vector<FileTypeFilter>& filters,
      const std::filesystem::path& startAt) override;
  std::optional<std::filesystem::path> chooseNameToSave(const std::string& prompt,
                                                        const std::string& proposedName) override;
  std::optional<std::filesystem::path> chooseNameToSaveAs(
      const std::string& prompt, const std::string& proposedName,
      const std::vector<FileTypeFilter>& filters) override;
  std::optional<std::filesystem::path> chooseNameToSaveIn(
      const std::string& prompt, const std::string& proposedName,
      const std::vector<FileTypeFilter>& filters, const std::filesystem::path& folder) override;

 private:
  struct DialogAnswer {
    ItemId dismisser;
    DialogValues values;
    std::optional<ScreenPoint> movedTo;
  };

  const ResourceBundle& bundle() const;
  std::optional<std::filesystem::path> nextFileAnswer(const char* what);

  const ResourceBundle* bundle_;
  std::deque<DialogAnswer> dialogAnswers_;
  std::deque<std::optional<std::filesystem::path>> fileAnswers_;
  std::vector<PosedDialog> posedDialogs_;
  std::vector<PosedFileDialog> posedFileDialogs_;
  std::vector<std::string> errors_;
};

}  // namespace platform
