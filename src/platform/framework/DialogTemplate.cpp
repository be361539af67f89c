// Reading a 'View' template as a dialog: item kinds, values, default and cancel items.
#include "platform/framework/DialogTemplate.h"

namespace platform {

namespace {

// Reads a dialog's rules out of its view tree: a recursive walk visits each view before its
// subviews, and small lambdas collect values, buttons or a marked button on the way. They sort
// views through one mapping from class signature to item kind, so they agree on what counts as a
// button. The default and cancel lookups try the root's setting first and search the buttons only
// when it gives no code.
template <typename Visit>
void walk(const ViewNode& view, Visit& visit) {
  visit(view);
  for (const ViewNode& sub : view.subviews) walk(sub, visit);
}

ItemId codeSetting(const ViewNode& view, const char* key) {
  std::string text = view.textSetting(key);
  // Any other length counts as no setting, so a code shorter than four characters needs its
  // trailing spaces: "ok" gives kNoItem, "ok  " the item.
  if (text.size() != 4) return kNoItem;
  const char code[5] = {text[0], text[1], text[2], text[3], '\0'};
  return fourCharCode(code);
}

// The first button with the flag `key` set, else the button with identifier `fallback`.
ItemId markedButton(const ViewTemplate& dialog, const char* key, ItemId fallback) {
  ItemId marked = kNoItem;
  bool fallbackFound = false;
  auto visit = [&](const ViewNode& view) {
    if (view.identifier == kNoItem || dialogItemKind(view) != DialogItemKind::Button) return;
    // The first marked button in template order wins; the walk still runs to its end, as it has no
    // early exit.
    if (marked == kNoItem && view.intSetting(key) != 0) marked = view.identifier;
    if (view.identifier == fallback) fallbackFound = true;
  };
  walk(dialog.root, visit);
  if (marked != kNoItem) return marked;
  return fallbackFound ? fallback : kNoItem;
}

}  // namespace

DialogItemKind dialogItemKind(const ViewNode& view) {
  switch (view.signature) {
    case kStaticTextSignature: return DialogItemKind::StaticText;
    case kEditTextSignature: return DialogItemKind::EditText;
    case kCheckBoxSignature: return DialogItemKind::CheckBox;
    case kRadioSignature: return DialogItemKind::Radio;
    case kButtonSignature: return DialogItemKind::Button;
    default: return DialogItemKind::Other;
  }
}

DialogValues templateValues(const ViewTemplate& dialog) {
  DialogValues values;
  auto visit = [&](const ViewNode& view) {
    if (view.identifier == kNoItem) return;
    switch (dialogItemKind(view)) {
      case DialogItemKind::StaticText:
      case DialogItemKind::EditText:
        // When two views share an identifier, the one visited later overwrites the earlier value.
        values[view.identifier] = ItemValue::ofText(view.textSetting("text"));
        break;
      case DialogItemKind::CheckBox:
      case DialogItemKind::Radio:
        values[view.identifier] = ItemValue::ofNumber(view.intSetting("value") != 0 ? 1 : 0);
        break;
      default: break;
    }
  };
  walk(dialog.root, visit);
  return values;
}

std::vector<ItemId> dismissingItems(const ViewTemplate& dialog) {
  std::vector<ItemId> items;
  auto visit = [&](const ViewNode& view) {
    if (view.identifier != kNoItem && dialogItemKind(view) == DialogItemKind::Button)
      items.push_back(view.identifier);
  };
  walk(dialog.root, visit);
  return items;
}

ItemId defaultItem(const ViewTemplate& dialog) {
  ItemId named = codeSetting(dialog.root, "defaultItem");
  if (named != kNoItem) return named;
  return markedButton(dialog, "default", kOkItem);
}

ItemId cancelItem(const ViewTemplate& dialog) {
  ItemId named = codeSetting(dialog.root, "cancelItem");
  if (named != kNoItem) return named;
  ItemId marked = markedButton(dialog, "cancel", kCancelItem);
  // Unlike defaultItem this does not give kNoItem: without a marked or 'cncl' button it falls back
  // to the code that DialogReply::cancelled tests for.
  return marked != kNoItem ? marked : kCancelItem;
}

// Items absent from `into` are never added. `unknown` is appended to, not cleared, and may be null
// when the caller does not want them.
void mergeItemValues(DialogValues& into, const DialogValues& values, std::vector<ItemId>* unknown) {
  for (const auto& [id, value] : values) {
    auto found = into.find(id);
    if (found != into.end()) {
      found->second = value;
    } else if (unknown != nullptr) {
      unknown->push_back(id);
    }
  }
}

}  // namespace platform
