// Modal dialogs and file dialogs as the code above the platform layer sees them: pose a dialog by
// its 'View' template number, at a given place if wanted, and get back the item that dismissed it,
// the values of its items and where its window was left; choose a file to open or a name to save.
// The Qt back end shows real dialogs, the headless back end answers from a script; each program
// installs one of them as the current host.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/FourCharCode.h"

namespace platform {

// The four characters of a code, for messages ("ok  ", "cncl").
std::string fourCharText(uint32_t code);

// Identifier of an item (a view of the template) in a dialog.
using ItemId = uint32_t;

inline constexpr ItemId kNoItem = 0;
inline constexpr ItemId kOkItem = fourCharCode("ok  ");
inline constexpr ItemId kCancelItem = fourCharCode("cncl");

// The value of one item: its text (Mac Roman bytes) for static texts and edit fields, its number
// for check boxes and radio buttons (0 off, 1 on) and other numeric items.
struct ItemValue {
  std::string text;
  int32_t value = 0;

  static ItemValue ofText(std::string t) { return ItemValue{std::move(t), 0}; }
  static ItemValue ofNumber(int32_t v) { return ItemValue{std::string(), v}; }
  bool operator==(const ItemValue&) const = default;
};

using DialogValues = std::map<ItemId, ItemValue>;

// A place on the screen in global coordinates (pixels, y down): the top-left corner of a window.
struct ScreenPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// What a posed dialog gives back. When the dialog could not be shown (missing or unusable template,
// no answer scripted) `error` says why and the dialog counts as cancelled.
struct DialogReply {
  ItemId dismisser = kCancelItem;
  DialogValues values;
  std::string error;
  // Where the window's top-left corner was when it closed (the user may have moved it); none when
  // the dialog was not shown.
  std::optional<ScreenPoint> position;

  bool failed() const { return !error.empty(); }
  bool cancelled() const { return dismisser == kCancelItem || failed(); }
};

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  // Shows the dialog built from 'View' template `templateNumber` with its items set from `initial`
  // (items not named there keep the template's values) and waits until an item dismisses it. The
  // reply holds the values of every item that has one.
  virtual DialogReply poseDialog(int16_t templateNumber, const DialogValues& initial) = 0;
  // The same with the window's top-left corner at `position` when one is given; without one the
  // window opens where the host puts new dialogs. A host that cannot place windows leaves it there.
  virtual DialogReply poseDialogAt(int16_t templateNumber, const DialogValues& initial,
                                   std::optional<ScreenPoint> position) {
    (void)position;
    return poseDialog(templateNumber, initial);
  }
};

// One choice of file types offered by an open dialog: a label and file name patterns ("*.kiv").
struct FileTypeFilter {
  std::string label;  // Mac Roman bytes
  std::vector<std::string> patterns;
};

class FileDialogHost {
 public:
  virtual ~FileDialogHost() = default;
  // Lets the user choose an existing file; an empty `filters` offers every file. No value when the
  // user cancels.
  virtual std::optional<std::filesystem::path> chooseFileToOpen(
      const std::string& prompt, const std::vector<FileTypeFilter>& filters) = 0;
  // The same, the dialog opening at `startAt` (a file, shown chosen); an empty path leaves the
  // place to the toolkit.
  virtual std::optional<std::filesystem::path> chooseFileToOpenAt(
      const std::string& prompt, const std::vector<FileTypeFilter>& filters,
      const std::filesystem::path& startAt) {
    (void)startAt;
    return chooseFileToOpen(prompt, filters);
  }
  // Lets the user choose the name of a file to write, starting from `proposedName` (UTF-8, as
  // file names are). No value when the user cancels.
  virtual std::optional<std::filesystem::path> chooseNameToSave(
      const std::string& prompt, const std::string& proposedName) = 0;
  // The same, offering the file types of `filters`, the first one chosen; none: every file.
  virtual std::optional<std::filesystem::path> chooseNameToSaveAs(
      const std::string& prompt, const std::string& proposedName,
      const std::vector<FileTypeFilter>& filters) {
    (void)filters;
    return chooseNameToSave(prompt, proposedName);
  }
  // The same, the dialog opening in `folder` (the folder of the file saved before); an empty path
  // leaves the place to the toolkit.
  virtual std::optional<std::filesystem::path> chooseNameToSaveIn(
      const std::string& prompt, const std::string& proposedName,
      const std::vector<FileTypeFilter>& filters, const std::filesystem::path& folder) {
    (void)folder;
    return chooseNameToSaveAs(prompt, proposedName, filters);
  }
};

// The hosts the program uses; null until a back end installs one.
DialogHost* dialogHost();
void setDialogHost(DialogHost* host);
FileDialogHost* fileDialogHost();
void setFileDialogHost(FileDialogHost* host);

// Poses through the current host, at `position` when one is given; a clear failure (cancelled,
// with an error) when none is installed.
DialogReply poseDialog(int16_t templateNumber, const DialogValues& initial = {},
                       std::optional<ScreenPoint> position = std::nullopt);

// The modal state: true while a modal dialog is posed (through poseDialog or a ScopedModalState
// of a back end); nested dialogs keep it until the outermost one ends.
bool inModalState();
class ScopedModalState {
 public:
  ScopedModalState();
  ~ScopedModalState();
  ScopedModalState(const ScopedModalState&) = delete;
  ScopedModalState& operator=(const ScopedModalState&) = delete;
};

// Installs hosts for the life of a scope and puts the previous ones back.
class ScopedDialogHosts {
 public:
  ScopedDialogHosts(DialogHost* dialogs, FileDialogHost* files);
  ~ScopedDialogHosts();
  ScopedDialogHosts(const ScopedDialogHosts&) = delete;
  ScopedDialogHosts& operator=(const ScopedDialogHosts&) = delete;

 private:
  DialogHost* previousDialogs_;
  FileDialogHost* previousFiles_;
};

}  // namespace platform
