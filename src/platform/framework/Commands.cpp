// Reading a list of command numbers (the commands a scripted session posts at start).
#include "platform/framework/Commands.h"

#include <charconv>

namespace platform {

// Cuts the text at separators and converts each token on its own, keeping order and duplicates.
// Empty text, or separators alone, gives an empty list and no rejects.
std::vector<CommandNumber> parseCommandList(std::string_view text, int* rejected) {
  std::vector<CommandNumber> commands;
  int bad = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = text.find_first_not_of(" ,;\t\n", pos);
    if (start == std::string_view::npos) break;
    size_t end = text.find_first_of(" ,;\t\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view token = text.substr(start, end - start);
    CommandNumber number = 0;
    const auto [last, ec] = std::from_chars(token.data(), token.data() + token.size(), number);
    // The whole token must be used up, so "36x" is rejected although 36 was read. A number too
    // large for the type fails through `ec`, zero and negatives through the last test.
    if (ec == std::errc() && last == token.data() + token.size() && number > 0) {
      commands.push_back(number);
    } else {
      ++bad;
    }
    pos = end;
  }
  if (rejected != nullptr) *rejected = bad;
  return commands;
}

}  // namespace platform
