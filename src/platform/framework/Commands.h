// Command numbers: a chosen menu item, a key equivalent or a posted command arrives as its number
// at the target chain (see EventHandler.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

using CommandNumber = int32_t;

// Command numbers of the framework's own menu items: new takes 10 to 19 and 41, open 20 to 29.
inline constexpr CommandNumber kCommandAbout = 1;
inline constexpr CommandNumber kCommandNew = 10;
inline constexpr CommandNumber kCommandNewLast = 19;
inline constexpr CommandNumber kCommandOpen = 20;
inline constexpr CommandNumber kCommandOpenLast = 29;
inline constexpr CommandNumber kCommandSave = 30;
inline constexpr CommandNumber kCommandClose = 31;
inline constexpr CommandNumber kCommandSaveAs = 32;
inline constexpr CommandNumber kCommandSaveCopy = 33;
inline constexpr CommandNumber kCommandRevert = 35;
inline constexpr CommandNumber kCommandQuit = 36;
inline constexpr CommandNumber kCommandNewWithChoice = 41;
inline constexpr CommandNumber kCommandUndo = 101;
inline constexpr CommandNumber kCommandPageSetup = 176;
inline constexpr CommandNumber kCommandPrint = 178;

// The system's own commands named by four characters ('quit', 'abou', ...): the number is the code.
constexpr bool isFourCharCommand(CommandNumber command) {
  const uint32_t c = static_cast<uint32_t>(command);
  for (int i = 0; i < 4; ++i) {
    const uint32_t b = (c >> (8 * i)) & 0xFF;
    if (b < 0x20 || b > 0x7E) return false;
  }
  return true;
}

// Command numbers listed in `text`, separated by commas, spaces or semicolons ("36", "10, 36").
// Entries that are not whole numbers in the command range are left out and counted in `rejected`.
std::vector<CommandNumber> parseCommandList(std::string_view text, int* rejected = nullptr);

}  // namespace platform
