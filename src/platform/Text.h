// Text conversion between the 8-bit Mac Roman bytes kept in records and resources and the Unicode
// forms used at the toolkit and file-system boundary (UTF-8 and UTF-16), through ICU's "macintosh"
// converter. Every one of the 256 bytes has a Unicode form and comes back unchanged.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Mac Roman bytes to Unicode. Line ends (CR) and every other byte keep their meaning.
std::string macRomanToUtf8(std::string_view macRoman);
std::u16string macRomanToUtf16(std::string_view macRoman);

// Unicode to Mac Roman. A character with no Mac Roman form becomes '?', and so does each malformed
// UTF-8 sequence or lone surrogate. When `exact` is given it is set to false if anything was
// replaced.
std::string utf8ToMacRoman(std::string_view utf8);
std::string utf8ToMacRoman(std::string_view utf8, bool* exact);
std::string utf16ToMacRoman(std::u16string_view utf16);
std::string utf16ToMacRoman(std::u16string_view utf16, bool* exact);

}  // namespace platform
