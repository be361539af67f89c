// Building a QDialog from a 'View' template and running the open and save dialogs.
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "platform/Text.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Window.h"
#include "platform/qt/QtText.h"

namespace platform {

namespace {

// Turns a view template into a live Qt dialog, runs it and hands back what the user left in it;
// also asks for file names. The TemplateDialog constructor walks the template with build, which
// records each identified widget in items_; setValues and values work through that map.
// poseDialogAt does the whole run: find the template, fill the items, place the box, block in
// exec, then read the dismisser and values while the box still exists. The shorter file choosers
// end in chooseFileToOpenAt and chooseNameToSaveIn, which give nullopt when the user cancels.
QRect frameRect(const ViewFrame& frame) {
  // Reversed edges give an empty size, not a negative one: left 10 and right 4 make width 0.
  return QRect(frame.left, frame.top, std::max(0, frame.right - frame.left),
               std::max(0, frame.bottom - frame.top));
}

}  // namespace

TemplateDialog::TemplateDialog(const ViewTemplate& dialog, QWidget* parent) : QDialog(parent) {
  setModal(true);
  setWindowTitle(toQString(dialog.root.textSetting("title")));
  const QRect root = frameRect(dialog.root.frame);
  if (root.width() > 0 && root.height() > 0) setFixedSize(root.width(), root.height());
  // Both items must be known before build runs, because it compares each button's identifier with
  // defaultItem_.
  defaultItem_ = platform::defaultItem(dialog);
  cancelItem_ = platform::cancelItem(dialog);
  dismisser_ = cancelItem_;
  build(dialog.root, this, true);
}

// Makes the widget for one view, then calls itself for the subviews with that widget as their
// parent, so each frame is relative to the view around it.
void TemplateDialog::build(const ViewNode& view, QWidget* parent, bool isRoot) {
  QWidget* widget = nullptr;
  const QString text = toQString(view.textSetting("text"));
  switch (dialogItemKind(view)) {
    case DialogItemKind::StaticText: {
      auto* label = new QLabel(text, parent);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      widget = label;
      break;
    }
    case DialogItemKind::EditText: {
      auto* edit = new QLineEdit(text, parent);
      const int32_t maxChars = view.intSetting("maxChars", 0);
      // Zero or a missing setting keeps QLineEdit's own limit.
      if (maxChars > 0) edit->setMaxLength(maxChars);
      widget = edit;
      break;
    }
    case DialogItemKind::CheckBox: {
      auto* box = new QCheckBox(text, parent);
      box->setChecked(view.intSetting("value") != 0);
      widget = box;
      break;
    }
    case DialogItemKind::Radio: {
      // Qt makes radio buttons with the same parent exclusive, so radios in separate groups of the
      // template don't switch each other off.
      auto* radio = new QRadioButton(text, parent);
      radio->setChecked(view.intSetting("value") != 0);
      widget = radio;
      break;
    }
    case DialogItemKind::Button: {
      auto* button = new QPushButton(text, parent);
      const ItemId id = view.identifier;
      // Inside a QDialog a push button is auto-default, and Return would press whichever one has
      // the focus; turned off, Return goes to the default item.
      button->setAutoDefault(false);
      // Without the kNoItem test, a template with no default item would make its unidentified
      // buttons default.
      if (id != kNoItem && id == defaultItem_) button->setDefault(true);
      connect(button, &QPushButton::clicked, this, [this, id] { dismiss(id); });
      widget = button;
      break;
    }
    case DialogItemKind::Other:
      // A group of views: its subviews are placed in its own coordinates.
      if (!isRoot) widget = new QWidget(parent);
      break;
  }
  if (widget != nullptr) {
    widget->setGeometry(frameRect(view.frame));
    // Only an explicit 0 disables. Qt passes the state down, so a disabled group disables the
    // views inside it too.
    if (view.intSetting("enabled", 1) == 0) widget->setEnabled(false);
    // If two views share an identifier, both are shown but only the one built last can be reached
    // through it.
    if (view.identifier != kNoItem) items_[view.identifier] = widget;
  }
  // A root that made no widget puts its subviews straight on the dialog.
  QWidget* container = widget != nullptr ? widget : parent;
  for (const ViewNode& sub : view.subviews) build(sub, container, false);
}

void TemplateDialog::setValues(const DialogValues& values, std::vector<ItemId>* unknown) {
  for (const auto& [id, value] : values) {
    // A missing item gives null, which fails every cast below and so ends in the unknown list.
    QWidget* widget = itemWidget(id);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      // A carriage return ends a line of a shown text.
      label->setText(toQString(value.text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      // Qt cuts the text to the field's maximum length: with maxChars 3, "abcd" becomes "abc".
      edit->setText(toQString(value.text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget);
               button && button->isCheckable()) {
      // Qt ignores a 0 for the checked radio of a group of several; it goes off when another one
      // in the group gets a nonzero value.
      button->setChecked(value.value != 0);
    } else if (unknown != nullptr) {
      // Push buttons and plain groups are reported here as well, since they hold no value.
      unknown->push_back(id);
    }
  }
}

// The reverse of setValues: line feeds in a label become carriage returns again, so "a\rb" comes
// back as "a\rb". Push buttons and groups get no entry.
DialogValues TemplateDialog::values() const {
  DialogValues values;
  for (const auto& [id, widget] : items_) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      QString text = label->text();
      values[id] = ItemValue::ofText(toMacRoman(text.replace(QLatin1Char('\n'), QLatin1Char('\r'))));
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      values[id] = ItemValue::ofText(toMacRoman(edit->text()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget);
               button && button->isCheckable()) {
      values[id] = ItemValue::ofNumber(button->isChecked() ? 1 : 0);
    }
  }
  return values;
}

QWidget* TemplateDialog::itemWidget(ItemId id) const {
  auto found = items_.find(id);
  return found != items_.end() ? found->second : nullptr;
}

// Records the item before done() ends the exec loop. The result code only separates cancel from
// the rest; the dismisser tells which item it was.
void TemplateDialog::dismiss(ItemId id) {
  dismisser_ = id;
  done(id == cancelItem_ ? QDialog::Rejected : QDialog::Accepted);
}

void TemplateDialog::reject() {
  // Needed if the box is run again: it would otherwise still name the button that closed it last
  // time.
  dismisser_ = cancelItem_;
  QDialog::reject();
}

QtDialogs::QtDialogs(const ResourceBundle* bundle) : bundle_(bundle) {}

DialogReply QtDialogs::poseDialog(int16_t templateNumber, const DialogValues& initial) {
  return poseDialogAt(templateNumber, initial, std::nullopt);
}

DialogReply QtDialogs::poseDialogAt(int16_t templateNumber, const DialogValues& initial,
                                    std::optional<ScreenPoint> position) {
  DialogReply reply;
  const ResourceBundle& bundle = bundle_ != nullptr ? *bundle_ : ResourceBundle::shared();
  std::string lookupError;
  const ViewTemplate* dialog = bundle.findView(templateNumber, &lookupError);
  // With no template nothing is shown, and the caller learns of it only through reply.error.
  if (dialog == nullptr) {
    reply.error = "dialog " + std::to_string(templateNumber) + ": " + lookupError;
    return reply;
  }
  TemplateDialog box(*dialog, QApplication::activeWindow());
  std::vector<ItemId> unknown;
  box.setValues(initial, &unknown);
  // An unknown item is only reported; the dialog still opens with the others set.
  for (ItemId id : unknown)
    std::fprintf(stderr, "kiv: dialog %d has no item '%s'\n", templateNumber,
                 fourCharText(id).c_str());
  // A dialog moved before it shows stays there; otherwise it sits centred across the front
  // window (or the screen), a third of the free height down.
  if (position) {
    box.move(position->x, position->y);
  } else {
    QWidget* front = QApplication::activeWindow();
    const QRect r = front != nullptr          ? front->frameGeometry()
                    : box.screen() != nullptr ? box.screen()->availableGeometry()
                                              : QRect();
    if (!r.isEmpty()) {
      // The box has no layout, so its size hint is invalid (-1 by -1); the minimum set by
      // setFixedSize, say 300 by 120, is what counts.
      const QSize size = box.sizeHint().expandedTo(box.minimumSize());
      // QRect's right() is the last pixel inside: left 100 and width 400 give 499, so 1 is added
      // to get the edge, 500.
      const Point at = centredIn(Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1},
                                 Point{size.width(), size.height()}, true, true, true, Point{});
      box.move(at.x, at.y);
    }
  }
  // An alert's or a question's text (its 'stat' item) is written on the error stream too, in
  // UTF-8, for whoever reads what the program said: a person at a terminal, a test driving it.
  if (const auto text = initial.find(fourCharCode("stat"));
      text != initial.end() && !text->second.text.empty()) {
    // Written before exec blocks, so the text can be read while the dialog is still waiting.
    std::fprintf(stderr, "kiv: alert: %s\n", shownTextToUtf8(text->second.text).c_str());
    std::fflush(stderr);
  }
  box.exec();
  reply.dismisser = box.dismisser();
  // The values are read after a cancel too, so a caller must check the dismisser before using
  // them.
  reply.values = box.values();
  // pos() and move() both count from the window's frame, so this place can be passed back as
  // `position` next time.
  const QPoint leftAt = box.pos();
  reply.position = ScreenPoint{leftAt.x(), leftAt.y()};
  return reply;
}

QString fileDialogFilter(const std::vector<FileTypeFilter>& filters) {
  QStringList parts;
  for (const FileTypeFilter& filter : filters) {
    QStringList patterns;
    for (const std::string& pattern : filter.patterns) patterns << QString::fromStdString(pattern);
    // Both texts go in with one arg call, so a "%2" inside a label is not taken for the second
    // place.
    parts << QStringLiteral("%1 (%2)").arg(toQString(filter.label),
                                           patterns.join(QLatin1Char(' ')));
  }
  if (parts.isEmpty()) parts << QStringLiteral("All files (*)");
  return parts.join(QStringLiteral(";;"));
}

std::optional<std::filesystem::path> QtDialogs::chooseFileToOpen(
    const std::string& prompt, const std::vector<FileTypeFilter>& filters) {
  return chooseFileToOpenAt(prompt, filters, {});
}

std::optional<std::filesystem::path> QtDialogs::chooseFileToOpenAt(
    const std::string& prompt, const std::vector<FileTypeFilter>& filters,
    const std::filesystem::path& startAt) {
  // A file given as the start is shown chosen in its folder.
  // A link chosen is handed on as the link: the document keeps that name, and its saves go back
  // through the link, judged as every write is.
  const QString chosen = QFileDialog::getOpenFileName(
      QApplication::activeWindow(), toQString(prompt), QString::fromStdString(startAt.string()),
      fileDialogFilter(filters), nullptr, QFileDialog::DontResolveSymlinks);
  if (chosen.isEmpty()) return std::nullopt;
  return std::filesystem::path(chosen.toStdString());
}

std::optional<std::filesystem::path> QtDialogs::chooseNameToSave(const std::string& prompt,
                                                                 const std::string& proposedName) {
  return chooseNameToSaveAs(prompt, proposedName, {});
}

std::optional<std::filesystem::path> QtDialogs::chooseNameToSaveAs(
    const std::string& prompt, const std::string& proposedName,
    const std::vector<FileTypeFilter>& filters) {
  return chooseNameToSaveIn(prompt, proposedName, filters, {});
}

std::optional<std::filesystem::path> QtDialogs::chooseNameToSaveIn(
    const std::string& prompt, const std::string& proposedName,
    const std::vector<FileTypeFilter>& filters, const std::filesystem::path& folder) {
  // A '/' cannot stand in a Linux file name: it becomes ':' there, as the colon names map it.
  QString name = QString::fromStdString(proposedName);
  // A slash left in would be read as a folder by filePath: "3/4 view" becomes "3:4 view".
  name.replace(QLatin1Char('/'), QLatin1Char(':'));
  // An empty, missing or non-folder path falls back to the current directory.
  const QDir dossier = folder.empty() || !std::filesystem::is_directory(folder)
                           ? QDir::current()
                           : QDir(QString::fromStdString(folder.string()));
  const QString start = dossier.filePath(name);
  const QString types = fileDialogFilter(filters);
  // The text before the first ";;", such as "Drawings (*.kiv)", selects that filter at the start;
  // Qt writes the user's choice back into it.
  QString first = types.section(QStringLiteral(";;"), 0, 0);
  // The name as the user gave it, never the file a link there leads to: the writer judges the link
  // (another user's in a shared folder is refused, saying so).
  const QString chosen =
      QFileDialog::getSaveFileName(QApplication::activeWindow(), toQString(prompt), start, types,
                                   &first, QFileDialog::DontResolveSymlinks);
  if (chosen.isEmpty()) return std::nullopt;
  // No extension is added here to suit the chosen type.
  return std::filesystem::path(chosen.toStdString());
}

}  // namespace platform
