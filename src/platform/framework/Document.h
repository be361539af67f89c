// Documents: what the user opens, edits and saves. A document owns its windows (made by
// doMakeViews when it opens), sits in the target chain between its windows and the application,
// knows whether it has changed, and closes with its last window, asking first whether to save a
// changed document. A file-based document reads itself from its file and writes itself to it:
// save, save as (with a prompt and a suggested name), save a copy, revert.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileAccess.h"
#include "platform/FourCharCode.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/EventHandler.h"

namespace platform {

class Application;
class Window;

// The template of the question asked before a changed document closes: its static text 'stat'
// names the document where it says ^0; its buttons are 'save' (save, then close), 'nsav' (close
// without saving) and 'cncl' (do not close).
inline constexpr int16_t kSaveChangesDialog = 150;
inline constexpr uint32_t kSaveItem = fourCharCode("save");
inline constexpr uint32_t kDontSaveItem = fourCharCode("nsav");
// The question asked before a changed document goes back to its saved version: 'stat' names the
// document where it says ^0; 'rvrt' reverts, 'cncl' keeps the document as it is.
inline constexpr int16_t kRevertDialog = 151;
inline constexpr uint32_t kRevertItem = fourCharCode("rvrt");
// The question asked before a save replaces a file that changed since the document read it or
// last saved it (another program wrote it): 'stat' names the document where it says ^0; 'save'
// replaces it all the same, 'svas' saves the document under another name, 'cncl' saves nothing.
inline constexpr int16_t kFileChangedDialog = 152;
inline constexpr uint32_t kSaveAsItem = fourCharCode("svas");
// The question asked before a save writes into another user's file in a folder others share
// (Save As, Save a Copy, or a Save whose file is no longer the one the document read): 'stat'
// names the file where it says ^0 and its owner where it says ^1; 'save' writes into it, 'cncl'
// saves nothing.
inline constexpr int16_t kOthersFileDialog = 155;
// The question asked when a file opens whose last save wrote over it in place and did not finish:
// 'stat' names the document where it says ^0 and the folder of the version kept from before
// that save where it says ^1; 'prev' opens that version, 'asis' the file as it is, 'cncl' nothing.
inline constexpr int16_t kUnfinishedSaveDialog = 154;
inline constexpr uint32_t kPreviousVersionItem = fourCharCode("prev");
inline constexpr uint32_t kAsItIsItem = fourCharCode("asis");

// Status codes of document operations (0 is success).
inline constexpr int32_t kNoErr = 0;
inline constexpr int32_t kUserCancelled = -128;
inline constexpr int32_t kDiskFull = -34;
inline constexpr int32_t kWriteFailed = -36;
inline constexpr int32_t kFileNotFound = -43;
inline constexpr int32_t kFileOpenElsewhere = -47;  // the file is another open document's
// A document of 2 GiB or more: its file's 32-bit lengths and positions cannot hold it.
inline constexpr int32_t kFileTooLarge = -1309;

// The reason of a failed file operation's status, in words for the user ("there is no file of
// that name"); the number itself only for a status this list does not know.
std::string statusInWords(int32_t status);

class Document : public EventHandler {
 public:
  Document();
  ~Document() override;

  EventHandler* nextHandler() const override;
  bool doMenuCommand(CommandNumber command) override;
  void doSetupMenus(MenuSetup& menus) override;

  // The name shown for the document: UTF-8, like the file names it comes from.
  const std::string& title() const { return title_; }
  virtual void setTitle(std::string title) { title_ = std::move(title); }

  // ---- Views ---------------------------------------------------------------------------------
  // Makes the document's windows; doPostMakeViews runs once they all exist.
  virtual void doMakeViews(bool forPrinting) { (void)forPrinting; }
  virtual void doPostMakeViews(bool forPrinting) { (void)forPrinting; }
  // Makes the window of template `templateNumber` for this document; null (and the application's
  // last error set) when the template cannot be made.
  Window* makeWindow(int16_t templateNumber);
  // The document's windows in the order they were made (palettes included).
  const std::vector<Window*>& windows() const { return windows_; }
  void addWindow(Window* window);
  void forgetWindow(Window* window);

  // ---- Changed state -------------------------------------------------------------------------
  virtual bool isChanged() const { return changeCount_ != 0; }
  // Counts a change (a command that causes one) or, with false, marks the document saved.
  virtual void setChanged(bool changed) { changeCount_ = changed ? changeCount_ + 1 : 0; }
  // Called after every user event and every pass over the posted commands: the document looks at
  // what the event changed in it, marks itself changed and redraws its views as that requires.
  virtual void noteChanges() {}

  // ---- Closing -------------------------------------------------------------------------------
  // Asks to save a changed document, then closes its windows and leaves the application. False
  // when the user cancelled (or the save failed): nothing is closed then.
  virtual bool close();
  // Whether the document may close: asks the save question when it has changed. True to go on.
  virtual bool allowClose();
  bool isClosing() const { return closing_; }

  // The document's save for command 30, 32 or 33; the base document has no file and saves
  // nothing.
  virtual int32_t doSave(CommandNumber command) {
    (void)command;
    return kNoErr;
  }

 protected:
  std::vector<Window*> windows_;

 private:
  std::string title_;
  int32_t changeCount_ = 0;
  bool closing_ = false;
};

// Where the save dialog opens for a document whose file is `file`: beside that file; for a
// document without one, in the folder the last document of this run was saved to, else in the
// user's home folder (empty when there is none: the toolkit's choice).
std::filesystem::path saveDialogFolder(const std::filesystem::path& file);
// The run starts again without a folder saved to (tests).
void forgetLastSaveFolder();

class FileBasedDocument : public Document {
 public:
  FileBasedDocument(uint32_t fileType, uint32_t creator) : fileType_(fileType), creator_(creator) {}

  bool doMenuCommand(CommandNumber command) override;
  void doSetupMenus(MenuSetup& menus) override;

  const std::filesystem::path& file() const { return file_; }
  void setFile(std::filesystem::path file);
  bool hasFile() const { return !file_.empty(); }
  uint32_t fileType() const { return fileType_; }
  uint32_t creator() const { return creator_; }

  // ---- Reading -------------------------------------------------------------------------------
  // Reads the document from its file (doRead); the status of the read.
  virtual int32_t readFile(bool forPrinting);
  virtual int32_t doRead(const std::filesystem::path& file, bool forPrinting) {
    (void)file, (void)forPrinting;
    return kNoErr;
  }
  // Whether the file just opened is stationery (a locked file counts as one): the document then
  // opens as an untitled copy of it (openAsCopy), which a save never writes over the file. None is
  // by default.
  virtual bool isStationery() const { return false; }
  // Forgets the file the document was read from: the document is new and untitled.
  virtual void openAsCopy() {
    file_.clear();
    fileKnown_ = {};
    knownAsLink_ = false;
  }

  // ---- Writing -------------------------------------------------------------------------------
  // Writes the document to `file`, its final name: the writer is the one that guards the old file
  // (it writes a temporary file and renames it), so the framework adds no temporary of its own.
  virtual int32_t doWrite(const std::filesystem::path& file, bool makingCopy) {
    (void)file, (void)makingCopy;
    return kNoErr;
  }
  // The bytes the write will need; the save refuses to start when the disk lacks them.
  virtual void doNeedDiskSpace(const std::filesystem::path& file, int64_t& dataSize,
                               int64_t& resourceSize) {
    (void)file;
    dataSize = 0;
    resourceSize = 0;
  }
  // Save (30), save as (32), save a copy (33): asks for a file where needed, checks the disk
  // space, writes. A Save over a file that changed since it was read or last saved asks first
  // (kFileChangedDialog): replace it, save under another name, or cancel. 0 on success; kUserCancelled when the user cancelled the file dialog; the
  // writer's status when it failed (the document keeps its file and changed state then).
  int32_t doSave(CommandNumber command) override;
  // Reads the document again from its file, dropping the changes, once the user agreed to lose
  // them (allowRevert); kUserCancelled, the document untouched, when not.
  virtual int32_t revert();
  // Asks whether to drop the changes: true to go on.
  virtual bool allowRevert();

  // The prompt and the suggested name of the save dialog for a command.
  virtual std::string savePrompt(CommandNumber command) const;
  virtual std::string proposedSaveName(CommandNumber command) const;
  // The file types the save dialog offers, the document's own first (the application's by
  // default); the proposed name gets the first type's extension when it lacks it.
  virtual std::vector<FileTypeFilter> saveFileTypes(CommandNumber command) const;
  // The save dialog itself; no value when cancelled.
  virtual std::optional<std::filesystem::path> poseSaveDialog(CommandNumber command);
  // What the user is told when a save to `target` fails with `status` (kDiskFull when the disk
  // lacks room before the write), and when reading the file again fails; an empty text says
  // nothing more (the document has said it already).
  virtual std::string saveFailureText(const std::filesystem::path& target, int32_t status) const;
  virtual std::string revertFailureText(int32_t status) const;

 protected:
  // While doWrite runs for a save: the file the user saw at the name (its status; `exists` false
  // for a new file), which the write must still find there, and whether the user agreed to write
  // into another user's file in a shared folder. Nothing outside a save.
  struct Writing {
    FileStatus expected;
    bool intoOthersFile = false;
  };
  const std::optional<Writing>& writing() const { return writing_; }

 private:
  std::filesystem::path file_;
  // The file as it was when the document read it or last saved it, and whether its name was a
  // link then.
  FileStatus fileKnown_;
  bool knownAsLink_ = false;
  std::optional<Writing> writing_;
  uint32_t fileType_;
  uint32_t creator_;
};

}  // namespace platform
