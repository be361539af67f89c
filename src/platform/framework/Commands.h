// Menu commands as the code above the platform layer receives them: a chosen menu item arrives as
// its command number at the command handler that the program installs in its back end.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

using CommandNumber = int32_t;

// Command numbers of the framework's own menu items.
inline constexpr CommandNumber kCommandNew = 10;
inline constexpr CommandNumber kCommandOpen = 20;
inline constexpr CommandNumber kCommandSave = 30;
inline constexpr CommandNumber kCommandClose = 31;
inline constexpr CommandNumber kCommandSaveAs = 32;
inline constexpr CommandNumber kCommandQuit = 36;

class CommandHandler {
 public:
  virtual ~CommandHandler() = default;
  // Acts on a chosen command; true when the command was taken. A Quit that the handler does not
  // take ends the program.
  virtual bool doMenuCommand(CommandNumber command) = 0;
};

// Command numbers listed in `text`, separated by commas, spaces or semicolons ("36", "10, 36").
// Entries that are not whole numbers in the command range are left out and counted in `rejected`.
std::vector<CommandNumber> parseCommandList(std::string_view text, int* rejected = nullptr);

}  // namespace platform
