// Documents: windows, changed state, closing with the save question, and the file-based save,
// save as, save a copy and revert.
#include "platform/framework/Document.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/FileAccess.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/framework/Application.h"
#include "platform/framework/Window.h"

namespace platform {

namespace {

// The folder of the last document saved in this run; empty before the first.
std::filesystem::path& lastSaveFolder() {
  static std::filesystem::path folder;
  return folder;
}

bool isFolder(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

// The user's home folder: $HOME, else the password database's; empty when neither is a folder.
std::filesystem::path homeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && isFolder(home)) return home;
  if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_dir != nullptr)
    if (isFolder(pw->pw_dir)) return pw->pw_dir;
  return {};
}

}  // namespace

void forgetLastSaveFolder() { lastSaveFolder().clear(); }

std::filesystem::path saveDialogFolder(const std::filesystem::path& file) {
  if (!file.empty() && file.has_parent_path()) return file.parent_path();
  if (isFolder(lastSaveFolder())) return lastSaveFolder();
  return homeFolder();
}

Document::Document() = default;
Document::~Document() = default;

EventHandler* Document::nextHandler() const {
  if (EventHandler* explicitNext = EventHandler::nextHandler()) return explicitNext;
  return Application::current();
}

bool Document::doMenuCommand(CommandNumber command) {
  switch (command) {
    case kCommandClose: {
      Application* app = Application::current();
      Window* active = app != nullptr ? app->activeWindow() : nullptr;
      if (active != nullptr && active->document() == this) {
        active->close();
      } else {
        close();
      }
      return true;
    }
    case kCommandSave:
    case kCommandSaveAs:
    case kCommandSaveCopy: doSave(command); return true;
    default: return EventHandler::doMenuCommand(command);
  }
}

void Document::doSetupMenus(MenuSetup& menus) {
  EventHandler::doSetupMenus(menus);
  menus.enable(kCommandClose);
}

Window* Document::makeWindow(int16_t templateNumber) {
  Application* app = Application::current();
  if (app == nullptr) return nullptr;
  return app->makeWindow(templateNumber, this);
}

void Document::addWindow(Window* window) {
  if (std::find(windows_.begin(), windows_.end(), window) == windows_.end())
    windows_.push_back(window);
  window->setDocument(this);
}

void Document::forgetWindow(Window* window) {
  windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
}

namespace {
// Poses the question of template `dialog` about the document named `title` (UTF-8), whose text
// names it where it says ^0; the item that dismissed it, or none when it could not be shown (the
// failure is reported, naming `about`).
std::optional<ItemId> askAbout(int16_t dialog, const std::string& title, const std::string& about,
                               const std::string& detail = {}) {
  constexpr uint32_t kQuestionText = fourCharCode("stat");
  std::string question = "^0";
  if (Application* app = Application::current())
    if (const ViewTemplate* found = app->bundle().findView(dialog))
      if (const ViewNode* text = found->root.find(kQuestionText))
        if (!text->textSetting("text").empty()) question = text->textSetting("text");
  const std::string name = shownName(title);
  for (size_t at = question.find("^0"); at != std::string::npos;
       at = question.find("^0", at + name.size()))
    question.replace(at, 2, name);
  // ^1 says more, wherever the question has it.
  for (size_t at = question.find("^1"); at != std::string::npos;
       at = question.find("^1", at + detail.size()))
    question.replace(at, 2, detail);
  DialogValues initial;
  initial[kQuestionText] = ItemValue::ofText(question);
  const DialogReply reply = poseDialog(dialog, initial);
  if (reply.failed()) {
    if (Application* app = Application::current())
      app->reportFailure("the question " + about + " \"" + name + "\": " + reply.error);
    return std::nullopt;
  }
  return reply.dismisser;
}
}  // namespace

bool Document::allowClose() {
  if (!isChanged()) return true;
  // The question comes over the document's own window, brought to the front, and names the
  // document as that window does (with the folder that tells it from another of the same name):
  // a quit that goes through several documents asks about the one the user sees.
  // A document of several windows numbers them after its title ("plan.kiv:2"): the question is
  // about the document, not one of its windows, so the number is left out.
  std::string nom = title_;
  for (Window* w : windows_)
    if (w->isOpen() && w->title().rfind(title_, 0) == 0) {
      w->select();
      std::string reste = w->title().substr(title_.size());
      auto chiffre = [&reste](size_t i) {
        return i < reste.size() && std::isdigit(static_cast<unsigned char>(reste[i])) != 0;
      };
      if (!reste.empty() && reste[0] == ':' && chiffre(1)) {
        size_t fin = 1;
        while (chiffre(fin)) ++fin;
        reste.erase(0, fin);
      }
      nom = title_ + reste;
      break;
    }
  const std::optional<ItemId> answer = askAbout(kSaveChangesDialog, nom, "before closing");
  if (!answer) return false;
  if (*answer == kSaveItem) return doSave(kCommandSave) == kNoErr;
  return *answer == kDontSaveItem;
}

bool Document::close() {
  if (closing_) return true;
  if (!allowClose()) return false;
  closing_ = true;
  // Closing windows from the back of the list; each forgets itself.
  while (!windows_.empty()) {
    Window* w = windows_.back();
    w->close();
    forgetWindow(w);
  }
  if (Application* app = Application::current()) app->documentClosed(this);
  return true;
}

// ---- File-based documents -----------------------------------------------------------------------

void FileBasedDocument::setFile(std::filesystem::path file) {
  file_ = std::move(file);
  if (!file_.empty()) setTitle(file_.filename().string());
}

bool FileBasedDocument::doMenuCommand(CommandNumber command) {
  if (command == kCommandRevert) {
    revert();
    return true;
  }
  return Document::doMenuCommand(command);
}

void FileBasedDocument::doSetupMenus(MenuSetup& menus) {
  Document::doSetupMenus(menus);
  menus.enable(kCommandSave, isChanged() || !hasFile());
  menus.enable(kCommandSaveAs);
  menus.enable(kCommandSaveCopy);
  menus.enable(kCommandRevert, isChanged() && hasFile());
}

int32_t FileBasedDocument::readFile(bool forPrinting) {
  // A name that cannot be looked at (a folder on its way the user may not enter, links that loop,
  // a name too long) is a file that cannot be opened, said as such, never an exception.
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) {
    if (ec.value() == EACCES || ec.value() == EPERM) return -54;
    if (ec.value() == ENAMETOOLONG) return -50;
    return kFileNotFound;
  }
  const FileStatus before = fileStatus(file_);
  // A save that wrote over this file in place and did not finish (the program or the machine
  // stopped) may have left it torn: the user is told, and may open the version kept from before.
  std::optional<UnfinishedSave> unfinished = forPrinting ? std::nullopt : unfinishedSaveOf(file_);
  std::filesystem::path read = file_;
  if (unfinished) {
    const std::optional<ItemId> answer =
        askAbout(kUnfinishedSaveDialog, title(), "before opening",
                 shownName(unfinished->kept.parent_path().string()));
    if (!answer || (*answer != kPreviousVersionItem && *answer != kAsItIsItem))
      return kUserCancelled;
    if (*answer == kPreviousVersionItem) read = unfinished->kept;
  }
  const int32_t status = doRead(read, forPrinting);
  if (status == kNoErr) {
    fileKnown_ = before;
    knownAsLink_ = fileStatus(file_, false).link;
    if (unfinished) {
      // The question is asked once; the previous version stays in the save folder until the
      // document is saved again, and what was read from it is a change to save.
      std::error_code ec;
      std::filesystem::remove(unfinished->record, ec);
      if (read != file_) setChanged(true);
    }
  }
  return status;
}

std::string FileBasedDocument::savePrompt(CommandNumber command) const {
  return command == kCommandSaveCopy ? "Save a copy of the document as:" : "Save the document as:";
}

std::string FileBasedDocument::proposedSaveName(CommandNumber command) const {
  if (command != kCommandSaveCopy) return title();
  // "plan.kiv" is copied as "plan copy.kiv".
  const std::filesystem::path name(title());
  const std::string extension = name.has_stem() ? name.extension().string() : std::string();
  return title().substr(0, title().size() - extension.size()) + " copy" + extension;
}

std::vector<FileTypeFilter> FileBasedDocument::saveFileTypes(CommandNumber command) const {
  Application* app = Application::current();
  return app != nullptr ? app->saveFileTypes(command) : std::vector<FileTypeFilter>{};
}

std::optional<std::filesystem::path> FileBasedDocument::poseSaveDialog(CommandNumber command) {
  FileDialogHost* host = fileDialogHost();
  if (host == nullptr) return std::nullopt;
  const std::vector<FileTypeFilter> types = saveFileTypes(command);
  std::string name = proposedSaveName(command);
  // "Untitled" is offered as "Untitled.kiv" when the document's own type is "*.kiv".
  if (!types.empty() && !types.front().patterns.empty()) {
    const std::string& pattern = types.front().patterns.front();
    if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0) {
      const std::string extension = pattern.substr(1);
      const auto lower = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
      };
      if (name.size() < extension.size() ||
          lower(name.substr(name.size() - extension.size())) != lower(extension))
        name += extension;
    }
  }
  ScopedModalState modal;
  return host->chooseNameToSaveIn(savePrompt(command), name, types, saveDialogFolder(file_));
}

int32_t FileBasedDocument::doSave(CommandNumber command) {
  Application* app = Application::current();
  std::filesystem::path target = file_;
  const bool overOwnFile = command == kCommandSave && !target.empty();
  const bool makingCopy = command == kCommandSaveCopy;
  // Resolved once, as the write resolves it: the file the user is asked about is the file written
  // (a name that reaches another file by the time of the write is refused, kStatusFileChanged).
  WriteTarget resolved;
  FileStatus expected;
  bool intoOthersFile = false;
  for (std::filesystem::path refused;;) {
    if (!overOwnFile) {
      std::optional<std::filesystem::path> chosen = poseSaveDialog(command);
      if (!chosen) return kUserCancelled;
      target = *chosen;
    }
    resolved = WriteTarget::resolve(target);
    int32_t refusal = kNoErr;
    if (resolved.refusal() == LinkRefusal::kForeignLink) refusal = kStatusForeignLink;
    if (resolved.refusal() == LinkRefusal::kDanglingLink) refusal = kStatusDanglingLink;
    if (refusal == kNoErr) break;
    // Nothing is written; the save dialog comes back for another name (unless it gives the same).
    if (app != nullptr) app->reportFailure(saveFailureText(target, refusal));
    if (overOwnFile || target == refused) return refusal;
    refused = target;
  }
  expected = resolved.status();
  // The document's own file, as it read or saved it.
  bool ownFile = false;
  // Another program wrote the file since this document read it or saved it, or its name is now a
  // link: its work is not dropped without a word, and the question says what changed.
  if (overOwnFile && fileKnown_.exists) {
    const bool nowLink = fileStatus(target, false).link;
    const FileStatus& now = resolved.status();
    if ((now.exists && !now.sameFileAs(fileKnown_)) || nowLink != knownAsLink_) {
      std::string detail;
      if (nowLink && !knownAsLink_)
        detail = " Its name is now a link to \"" + shownName(resolved.file().string()) + "\".";
      const std::optional<ItemId> answer =
          askAbout(kFileChangedDialog, title(), "before saving", detail);
      if (answer && *answer == kSaveAsItem) return doSave(kCommandSaveAs);
      if (!answer || *answer != kSaveItem) return kUserCancelled;
    } else {
      expected = fileKnown_;
      ownFile = true;
    }
  }
  // Another user's file in a folder others share keeps its owner, who can then read what is saved
  // in it: the user is asked first, naming that owner, unless it is the file the document came
  // from.
  if (resolved.sharedFolder() && resolved.ownedByAnother() && resolved.status().regular) {
    if (!ownFile) {
      const std::optional<ItemId> answer =
          askAbout(kOthersFileDialog, target.filename().string(), "before saving",
                   shownName(userName(resolved.status().owner)));
      if (!answer || *answer != kSaveItem) return kUserCancelled;
    }
    intoOthersFile = true;
  }
  // Another open document's file is not written over: that document's next Save would replace
  // what was saved here, without a word.
  if (app != nullptr && command != kCommandSave && app->documentOfFile(target, this) != nullptr) {
    app->reportFailure(saveFailureText(target, kFileOpenElsewhere));
    return kFileOpenElsewhere;
  }

  int64_t dataSize = 0, resourceSize = 0;
  doNeedDiskSpace(target, dataSize, resourceSize);
  // The free space of the disk the file goes to: through a link, the one of the file it names.
  std::error_code ec;
  const std::filesystem::path folder = resolved.ok() ? resolved.file().parent_path()
                                                     : std::filesystem::absolute(target, ec)
                                                           .parent_path();
  const std::filesystem::space_info space = std::filesystem::space(folder, ec);
  if (!ec &&
      static_cast<uintmax_t>(std::max<int64_t>(0, dataSize + resourceSize)) > space.available) {
    const std::string text = saveFailureText(target, kDiskFull);
    if (app != nullptr && !text.empty()) app->reportFailure(text);
    return kDiskFull;
  }

  writing_ = Writing{expected, intoOthersFile};
  const int32_t status = doWrite(target, makingCopy);
  writing_.reset();
  if (status != kNoErr) {
    const std::string text = saveFailureText(target, status);
    if (app != nullptr && !text.empty()) app->reportFailure(text);
    return status;
  }
  {
    std::error_code where;
    const std::filesystem::path written = std::filesystem::absolute(target, where);
    if (!where && written.has_parent_path()) lastSaveFolder() = written.parent_path();
  }
  if (!makingCopy) {
    setFile(target);
    fileKnown_ = fileStatus(target);
    knownAsLink_ = fileStatus(target, false).link;
    setChanged(false);
    if (app != nullptr) app->invalidateMenus();
  }
  return kNoErr;
}

bool FileBasedDocument::allowRevert() {
  if (!isChanged()) return true;
  const std::optional<ItemId> answer = askAbout(kRevertDialog, title(), "before reverting");
  return answer && *answer == kRevertItem;
}

int32_t FileBasedDocument::revert() {
  if (!hasFile()) return kFileNotFound;
  if (!allowRevert()) return kUserCancelled;
  const int32_t status = readFile(false);
  if (status == kNoErr) {
    setChanged(false);
    for (Window* w : windows_) w->invalidateWindow(w->extent());
  } else if (Application* app = Application::current()) {
    const std::string text = revertFailureText(status);
    if (!text.empty()) app->reportFailure(text);
  }
  return status;
}

std::string statusInWords(int32_t status) {
  switch (status) {
    case kDiskFull: return "the disk is full";
    case kWriteFailed: return "the disk could not be read or written";
    case -39: return "the file ends before its contents do";
    case kFileNotFound: return "there is no file of that name";
    case kFileOpenElsewhere: return "the file is open in another window";
    case -48: return "a file of that name is already there";
    case -50: return "the name is not a valid file name";
    case -54: return "you do not have permission";
    case -120: return "its folder does not exist";
    case kFileTooLarge: return "a document file holds less than 2 GB";
    case kStatusForeignLink:
      return "its name is a link that another user put in a folder you share, which is not "
             "followed; nothing was written";
    case kStatusDanglingLink:
      return "its name is a link to a file that does not exist, which is not made; nothing was "
             "written";
    case kStatusOtherOwner: return "the file belongs to another user";
    case kStatusFileChanged:
      return "the file changed while it was being saved; nothing was written, save again";
    case 1:
    case -1: return "it is not a document this program reads, or it is damaged";
    default: return "an unexpected error occurred (error " + std::to_string(status) + ")";
  }
}

std::string FileBasedDocument::saveFailureText(const std::filesystem::path& target,
                                               int32_t status) const {
  if (status == kDiskFull)
    return "\"" + fileNameForDisplay(target) + "\" cannot be saved: the disk is full";
  if (status == kFileOpenElsewhere)
    return "\"" + fileNameForDisplay(target) +
           "\" is open in another window: save this document under another name, or close the "
           "other window first";
  if (status == kFileTooLarge)
    return "\"" + fileNameForDisplay(target) +
           "\" cannot be saved: a document file holds less than 2 GB";
  return "\"" + fileNameForDisplay(target) + "\" could not be saved: " + statusInWords(status);
}

std::string FileBasedDocument::revertFailureText(int32_t status) const {
  return "\"" + shownName(title()) + "\" could not be read again: " + statusInWords(status);
}

}  // namespace platform
