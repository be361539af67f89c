// How a 'View' template reads as a dialog: which views are items with values, which ones dismiss
// the dialog, which item is the default one and which one Escape stands for. Both back ends build
// their dialogs from these rules, so a scripted answer and a real dialog agree on the items.
#pragma once

#include <vector>

#include "platform/Resources.h"
#include "platform/framework/Dialogs.h"

namespace platform {

// Class signatures of the dialog views.
inline constexpr uint32_t kStaticTextSignature = fourCharCode("stat");
inline constexpr uint32_t kEditTextSignature = fourCharCode("edit");
inline constexpr uint32_t kCheckBoxSignature = fourCharCode("chkb");
inline constexpr uint32_t kRadioSignature = fourCharCode("rbtn");
inline constexpr uint32_t kButtonSignature = fourCharCode("butn");

enum class DialogItemKind { Other, StaticText, EditText, CheckBox, Radio, Button };

DialogItemKind dialogItemKind(const ViewNode& view);

// Items whose value a dialog gives back: texts for static and edit texts (setting "text"), numbers
// for check boxes and radio buttons (setting "value"). Views without an identifier are left out.
DialogValues templateValues(const ViewTemplate& dialog);

// Buttons (with an identifier) in template order; choosing one dismisses the dialog.
std::vector<ItemId> dismissingItems(const ViewTemplate& dialog);

// The default item (pressed by Return): the root's "defaultItem" setting, else the button with
// "default" set, else a button 'ok  '; kNoItem when there is none.
ItemId defaultItem(const ViewTemplate& dialog);

// The item Escape stands for: the root's "cancelItem" setting, else the button with "cancel" set,
// else kCancelItem (a dialog without a cancel button is still closed by Escape as cancelled).
ItemId cancelItem(const ViewTemplate& dialog);

// Copies `values` over `into` for the items `into` already has; the identifiers of the others are
// added to `unknown`.
void mergeItemValues(DialogValues& into, const DialogValues& values, std::vector<ItemId>* unknown);

}  // namespace platform
