// Scripted answers to modal and file dialogs, checked against the dialog's template.
#include "platform/headless/HeadlessDialogs.h"

#include <algorithm>
#include <functional>

#include "platform/framework/Application.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/Window.h"

namespace platform {

// Answers modal and file dialogs from two queues that the test fills beforehand, one for dialogs
// and one for files, each consumed from the front in the order posed. Each request is first
// recorded, then matched with the next answer. A dialog given by template number is worked out
// from the template's data alone, while a ModalWindow has its real controls operated and is then
// dismissed. Mismatches between script and dialog are collected as text in errors_ instead of
// stopping the run, so a test has to read that list.
HeadlessDialogs::HeadlessDialogs(const ResourceBundle* bundle) : bundle_(bundle) {}

// Resolved at each use rather than in the constructor, so the shared bundle is not asked for until
// a dialog is posed by template number.
const ResourceBundle& HeadlessDialogs::bundle() const {
  return bundle_ != nullptr ? *bundle_ : ResourceBundle::shared();
}

void HeadlessDialogs::answerDialog(ItemId dismisser, DialogValues values,
                                   std::optional<ScreenPoint> movedTo) {
  dialogAnswers_.push_back(DialogAnswer{dismisser, std::move(values), movedTo});
}

void HeadlessDialogs::answerFile(std::filesystem::path path) {
  fileAnswers_.emplace_back(std::move(path));
}

// Queues an empty optional, which is still an entry: a scripted cancel therefore differs from a
// queue that has run out, which nextFileAnswer records as an error.
void HeadlessDialogs::cancelFile() { fileAnswers_.emplace_back(std::nullopt); }

// Snapshots the window, then plays one answer on its live controls, so their handlers run as the
// values go in. The snapshot has to come first, because the controls and the window's place change
// afterwards.
void HeadlessDialogs::answerWindow(ModalWindow& dialog) {
  Window& window = dialog.window();
  const int16_t number = window.templateNumber();
  const Point at = window.frame().topLeft();
  DialogValues shown;
  // Held in a std::function so that the lambda can call itself on subviews. A control with
  // identifier 0 is left out of the record, but its subviews are still visited.
  const std::function<void(const View&)> lire = [&](const View& v) {
    if (const auto* c = dynamic_cast<const Control*>(&v); c != nullptr && v.identifier() != 0)
      shown[v.identifier()] = ItemValue{c->text(), c->value()};
    for (const auto& sous : v.subViews()) lire(*sous);
  };
  lire(window);
  // Recorded before the script is looked at, so a window that finds no answer still appears among
  // the posed dialogs.
  posedDialogs_.push_back(PosedDialog{number, std::move(shown), ScreenPoint{at.x, at.y}});
  const std::string label = "dialog " + std::to_string(number);
  if (dialogAnswers_.empty()) {
    errors_.push_back(label + " was posed but no answer was scripted");
    dialog.dismiss(dialog.cancelItem());
    return;
  }
  // The answer leaves the queue before any control is touched: if a click below poses another
  // dialog, that one takes the following answer and not this one again.
  DialogAnswer answer = std::move(dialogAnswers_.front());
  dialogAnswers_.pop_front();
  for (const auto& [id, value] : answer.values) {
    auto* control = dynamic_cast<Control*>(window.findSubView(id));
    // An item that is missing, or that is a view but not a Control, is reported and skipped; the
    // remaining values and the dismissal still go ahead.
    if (control == nullptr) {
      errors_.push_back(label + ": answer sets item '" + fourCharText(id) + "', which it lacks");
      continue;
    }
    const uint32_t kind = control->controlKind();
    if (kind == kCheckBoxSignature || kind == kRadioSignature) {
      // Only on or off is compared, so 1 against 2 counts as equal and no click is made, while 0
      // against 1 makes one. Clicking regardless would turn off a box that is already as asked.
      if ((control->value() != 0) != (value.value != 0)) control->hit();
    } else {
      // The control is made the target before its text changes, and the target goes back to the
      // window afterwards, before the next item or the dismissal.
      control->becomeTarget();
      control->setText(value.text);
      window.becomeTarget();
    }
  }
  if (answer.movedTo) window.moveTo(Point{answer.movedTo->x, answer.movedTo->y}, false);
  // A dismissal can be refused; the refusal is recorded and the cancel item is tried instead, so
  // that the modal window does not stay open waiting.
  if (!dialog.dismiss(answer.dismisser)) {
    errors_.push_back(label + ": the dialog refused to end with '" +
                      fourCharText(answer.dismisser) + "'");
    dialog.dismiss(dialog.cancelItem());
  }
}

DialogReply HeadlessDialogs::poseDialog(int16_t templateNumber, const DialogValues& initial) {
  return poseDialogAt(templateNumber, initial, std::nullopt);
}

// Works without a window: the reply is built from the template's own values, overlaid first by the
// caller's and then by the answer's, so the answer wins where both name an item. Failures come
// back in reply.error and are also added to errors_.
DialogReply HeadlessDialogs::poseDialogAt(int16_t templateNumber, const DialogValues& initial,
                                          std::optional<ScreenPoint> position) {
  posedDialogs_.push_back(PosedDialog{templateNumber, initial, position});
  const std::string label = "dialog " + std::to_string(templateNumber);
  DialogReply reply;

  std::string lookupError;
  const ViewTemplate* dialog = bundle().findView(templateNumber, &lookupError);
  if (dialog == nullptr) {
    reply.error = label + ": " + lookupError;
    errors_.push_back(reply.error);
    // Dropping the answer keeps the script in step: with answers A and B and a missing first
    // template, the second dialog still gets B.
    if (!dialogAnswers_.empty()) dialogAnswers_.pop_front();  // that answer was meant for it
    return reply;
  }
  if (dialogAnswers_.empty()) {
    reply.error = label + " was posed but no answer was scripted";
    errors_.push_back(reply.error);
    return reply;
  }
  DialogAnswer answer = std::move(dialogAnswers_.front());
  dialogAnswers_.pop_front();

  reply.values = templateValues(*dialog);
  std::vector<ItemId> unknown;
  mergeItemValues(reply.values, initial, &unknown);
  for (ItemId id : unknown)
    errors_.push_back(label + ": posed with a value for item '" + fourCharText(id) +
                      "', which it lacks");
  // Emptied between the two merges, otherwise items unknown in the initial values would be
  // reported again as if the answer had set them.
  unknown.clear();
  mergeItemValues(reply.values, answer.values, &unknown);
  for (ItemId id : unknown)
    errors_.push_back(label + ": answer sets item '" + fourCharText(id) + "', which it lacks");

  const std::vector<ItemId> buttons = dismissingItems(*dialog);
  // The cancel item is accepted even when it is not among the template's dismissing items.
  const bool canDismiss =
      answer.dismisser == cancelItem(*dialog) ||
      std::find(buttons.begin(), buttons.end(), answer.dismisser) != buttons.end();
  if (!canDismiss) {
    reply.error = label + ": item '" + fourCharText(answer.dismisser) + "' cannot dismiss it";
    errors_.push_back(reply.error);
    reply.dismisser = kCancelItem;
    return reply;
  }
  reply.dismisser = answer.dismisser;
  // The user's move outranks the place asked for, which outranks the template frame's corner.
  // Posed at 10, 10 and moved to 40, 60, the dialog replies 40, 60.
  if (answer.movedTo)
    reply.position = answer.movedTo;
  else if (position)
    reply.position = position;
  else
    reply.position = ScreenPoint{dialog->root.frame.left, dialog->root.frame.top};
  return reply;
}

// Open and save dialogs draw on the same queue, and `what` serves only the error text. An empty
// result means either a scripted cancel or no answer left; only the second adds an error.
std::optional<std::filesystem::path> HeadlessDialogs::nextFileAnswer(const char* what) {
  if (fileAnswers_.empty()) {
    errors_.push_back(std::string(what) + " dialog was shown but no answer was scripted");
    return std::nullopt;
  }
  std::optional<std::filesystem::path> answer = std::move(fileAnswers_.front());
  fileAnswers_.pop_front();
  return answer;
}

std::optional<std::filesystem::path> HeadlessDialogs::chooseFileToOpen(
    const std::string& prompt, const std::vector<FileTypeFilter>& filters) {
  // The request is recorded before an answer is sought, here and in the other file dialogs, so it
  // is kept even when the script has run out.
  posedFileDialogs_.push_back(PosedFileDialog{FileDialogKind::Open, prompt, filters, {}, {}});
  return nextFileAnswer("open");
}

std::optional<std::filesystem::path> HeadlessDialogs::chooseFileToOpenAt(
    const std::string& prompt, const std::vector<FileTypeFilter>& filters,
    const std::filesystem::path& startAt) {
  posedFileDialogs_.push_back(PosedFileDialog{FileDialogKind::Open, prompt, filters, {}, startAt});
  return nextFileAnswer("open");
}

std::optional<std::filesystem::path> HeadlessDialogs::chooseNameToSave(
    const std::string& prompt, const std::string& proposedName) {
  posedFileDialogs_.push_back(PosedFileDialog{FileDialogKind::Save, prompt, {}, proposedName, {}});
  return nextFileAnswer("save");
}

std::optional<std::filesystem::path> HeadlessDialogs::chooseNameToSaveAs(
    const std::string& prompt, const std::string& proposedName,
    const std::vector<FileTypeFilter>& filters) {
  posedFileDialogs_.push_back(
      PosedFileDialog{FileDialogKind::Save, prompt, filters, proposedName, {}});
  return nextFileAnswer("save");
}

std::optional<std::filesystem::path> HeadlessDialogs::chooseNameToSaveIn(
    const std::string& prompt, const std::string& proposedName,
    const std::vector<FileTypeFilter>& filters, const std::filesystem::path& folder) {
  posedFileDialogs_.push_back(
      PosedFileDialog{FileDialogKind::Save, prompt, filters, proposedName, folder});
  return nextFileAnswer("save");
}

}  // namespace platform
