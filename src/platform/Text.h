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

// Texts shown to the user: Mac Roman, in which a name that Mac Roman cannot hold travels whole as a
// shown span: kShownStart, its UTF-8 bytes, kShownEnd (shift out of Mac Roman and back in). Messages,
// alerts, questions and menus are composed in Mac Roman as ever and the span is decoded where the
// text leaves for the toolkit or a UTF-8 file, so a Cyrillic or CJK name reads as itself.
inline constexpr char kShownStart = '\x0E';
inline constexpr char kShownEnd = '\x0F';

// A name (UTF-8, as the file system gives it) for a text shown to the user: its Mac Roman form
// when that gives it back exactly, else a shown span. Bytes that are not UTF-8 and control
// characters show as U+FFFD.
std::string shownName(std::string_view utf8);
// A shown text to Unicode: Mac Roman, with each complete shown span taken as UTF-8. A span that
// never ends is Mac Roman like the rest.
std::string shownTextToUtf8(std::string_view text);
std::u16string shownTextToUtf16(std::string_view text);

}  // namespace platform
