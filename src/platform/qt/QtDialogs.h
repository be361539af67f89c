// Modal dialogs and file dialogs on Qt Widgets: a QDialog built from a 'View' template (static
// texts, edit fields, check boxes, radio buttons and buttons at their frames; Return presses the
// default button, Escape stands for the cancel item) and QFileDialog for opening and saving.
#pragma once

#include <QDialog>
#include <map>
#include <vector>

#include "platform/Resources.h"
#include "platform/framework/Dialogs.h"

class QWidget;

namespace platform {

// A dialog made from a template. Choosing any button dismisses it; the button is then its
// dismisser.
class TemplateDialog : public QDialog {
 public:
  explicit TemplateDialog(const ViewTemplate& dialog, QWidget* parent = nullptr);

  // Sets the items named in `values`; the identifiers of items the dialog lacks go to `unknown`.
  void setValues(const DialogValues& values, std::vector<ItemId>* unknown = nullptr);
  // The values of every item that has one (texts, check boxes, radio buttons).
  DialogValues values() const;

  // The widget of an item; null when the dialog has no such item.
  QWidget* itemWidget(ItemId id) const;
  ItemId defaultItem() const { return defaultItem_; }
  ItemId cancelItem() const { return cancelItem_; }
  // The item that closed the dialog; the cancel item while it is open.
  ItemId dismisser() const { return dismisser_; }

  // Closes the dialog as if `id` had been chosen.
  void dismiss(ItemId id);
  // Escape and the window's close box: the cancel item dismisses the dialog.
  void reject() override;

 private:
  void build(const ViewNode& view, QWidget* parent, bool isRoot);

  std::map<ItemId, QWidget*> items_;
  ItemId defaultItem_ = kNoItem;
  ItemId cancelItem_ = kCancelItem;
  ItemId dismisser_ = kCancelItem;
};

class QtDialogs : public DialogHost, public FileDialogHost {
 public:
  // Templates come from `bundle`, or from the program's shared bundle when it is null.
  explicit QtDialogs(const ResourceBundle* bundle = nullptr);

  DialogReply poseDialog(int16_t templateNumber, const DialogValues& initial) override;
  // The dialog is moved to `position` before it shows; the reply gives its place when it closed.
  DialogReply poseDialogAt(int16_t templateNumber, const DialogValues& initial,
                           std::optional<ScreenPoint> position) override;
  std::optional<std::filesystem::path> chooseFileToOpen(
      const std::string& prompt, const std::vector<FileTypeFilter>& filters) override;
  std::optional<std::filesystem::path> chooseFileToOpenAt(
      const std::string& prompt, const std::vector<FileTypeFilter>& filters,
      const std::filesystem::path& startAt) override;
  std::optional<std::filesystem::path> chooseNameToSave(const std::string& prompt,
                                                        const std::string& proposedName) override;
  // The types offered as the dialog's filters, the first one chosen.
  std::optional<std::filesystem::path> chooseNameToSaveAs(
      const std::string& prompt, const std::string& proposedName,
      const std::vector<FileTypeFilter>& filters) override;
  std::optional<std::filesystem::path> chooseNameToSaveIn(
      const std::string& prompt, const std::string& proposedName,
      const std::vector<FileTypeFilter>& filters, const std::filesystem::path& folder) override;

 private:
  const ResourceBundle* bundle_;
};

// The QFileDialog filter text of `filters` ("Drawings (*.kiv);;All files (*)"); "All files (*)"
// alone when there are none.
QString fileDialogFilter(const std::vector<FileTypeFilter>& filters);

}  // namespace platform
