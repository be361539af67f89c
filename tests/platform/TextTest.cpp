// Mac Roman <-> UTF-8 / UTF-16: every byte round-trips, known characters land where they should,
// and characters Mac Roman lacks (or malformed input) become '?'.
#include <gtest/gtest.h>

#include <set>

#include "platform/Text.h"

using namespace platform;

TEST(Text, EveryByteRoundTripsThroughUtf8AndUtf16AsADistinctCharacter) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);

  const std::u16string wide = macRomanToUtf16(all);
  ASSERT_EQ(wide.size(), 256u);
  EXPECT_EQ(std::set<char16_t>(wide.begin(), wide.end()).size(), 256u);

  bool exact = false;
  EXPECT_EQ(utf16ToMacRoman(wide, &exact), all);
  EXPECT_TRUE(exact);
  EXPECT_EQ(utf8ToMacRoman(macRomanToUtf8(all), &exact), all);
  EXPECT_TRUE(exact);
}

TEST(Text, KnownCharacters) {
  struct Case {
    unsigned char byte;
    char16_t unicode;
    const char* utf8;
  };
  const Case cases[] = {
      {0x41, u'A', "A"},
      {0x0D, u'\r', "\r"},                // line ends stay CR
      {0x8E, u'\u00E9', "\xC3\xA9"},      // é
      {0xA5, u'\u2022', "\xE2\x80\xA2"},  // bullet
      {0xCA, u'\u00A0', "\xC2\xA0"},      // no-break space
      {0xDB, u'\u20AC', "\xE2\x82\xAC"},  // euro sign
      {0xA1, u'\u00B0', "\xC2\xB0"},      // degree sign
  };
  for (const Case& c : cases) {
    const std::string mac(1, static_cast<char>(c.byte));
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int(c.byte));
    EXPECT_EQ(macRomanToUtf16(mac), std::u16string(1, c.unicode));
    EXPECT_EQ(macRomanToUtf8(mac), c.utf8);
    EXPECT_EQ(utf8ToMacRoman(c.utf8), mac);
  }
  EXPECT_EQ(macRomanToUtf8("Caf\x8E 12\xA1"), "Caf\xC3\xA9 12\xC2\xB0");
}

TEST(Text, CharactersWithoutMacRomanFormBecomeQuestionMarks) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string mac;
  };
  const Case cases[] = {
      {"snowman",
       "a\xE2\x98\x83"
       "b",
       "a?b"},
      {"character outside the BMP is one '?'",
       "a\xF0\x9F\x98\x80"
       "b",
       "a?b"},
      {"Cyrillic", "\xD0\x96\xD0\x96", "??"},
      {"malformed byte",
       "a\xFF"
       "b",
       "a?b"},
      {"truncated sequence at the end", "ab\xE2\x82", "ab?"},
      {"replacement character itself", "\xEF\xBF\xBD", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool exact = true;
    EXPECT_EQ(utf8ToMacRoman(c.utf8, &exact), c.mac);
    EXPECT_FALSE(exact);
  }

  bool exact = true;
  const char16_t loneSurrogate[] = {u'x', 0xD800, u'y'};
  EXPECT_EQ(utf16ToMacRoman(std::u16string_view(loneSurrogate, 3), &exact), "x?y");
  EXPECT_FALSE(exact);
  EXPECT_EQ(utf16ToMacRoman(u"\u0416\u20AC"), "?\xDB");

  // A question mark that was there all along is not a replacement.
  EXPECT_EQ(utf8ToMacRoman("why?", &exact), "why?");
  EXPECT_TRUE(exact);
}

TEST(Text, EmptyTextsStayEmpty) {
  bool exact = false;
  EXPECT_EQ(utf8ToMacRoman("", &exact), "");
  EXPECT_TRUE(exact);
  EXPECT_EQ(macRomanToUtf8(""), "");
  EXPECT_EQ(macRomanToUtf16(""), u"");
  EXPECT_EQ(utf16ToMacRoman(u""), "");
}

TEST(Text, EmbeddedZeroBytesAreKept) {
  const std::string mac("a\0b", 3);
  EXPECT_EQ(macRomanToUtf8(mac), mac);
  EXPECT_EQ(utf8ToMacRoman(mac), mac);
}

// A name shown to the user keeps its Mac Roman form when that gives it back; any other travels as
// a span through the Mac Roman text around it and comes out whole, while Mac Roman text around it
// converts as ever.
TEST(Text, NamesOutsideMacRomanReachTheUserWhole) {
  struct Case {
    const char* name;       // UTF-8, as the file system gives it
    bool span;              // shown as a span
    const char* utf8;       // what "“<name>” is locked." reads once converted
  };
  const Case cases[] = {
      {"Plan.kiv", false, "\xE2\x80\x9CPlan.kiv\xE2\x80\x9D is locked."},
      {"Caf\xC3\xA9.kiv", false, "\xE2\x80\x9C" "Caf\xC3\xA9.kiv\xE2\x80\x9D is locked."},
      {"\xD0\xA1\xD1\x82\xD0\xBE\xD0\xBB.kiv", true,
       "\xE2\x80\x9C\xD0\xA1\xD1\x82\xD0\xBE\xD0\xBB.kiv\xE2\x80\x9D is locked."},
      {"\xE5\xAE\xB6 1.kiv", true, "\xE2\x80\x9C\xE5\xAE\xB6 1.kiv\xE2\x80\x9D is locked."},
      // Bytes that are not UTF-8 and control characters (which would end the span) show as U+FFFD.
      {"caf\xE9\x0F.kiv", true, "\xE2\x80\x9C" "caf\xEF\xBF\xBD\xEF\xBF\xBD.kiv\xE2\x80\x9D is locked."},
  };
  for (const Case& c : cases) {
    const std::string shown = shownName(c.name);
    EXPECT_EQ(!shown.empty() && shown.front() == kShownStart, c.span) << c.name;
    const std::string text = "\xD2" + shown + "\xD3 is locked.";  // Mac Roman curly quotes
    EXPECT_EQ(shownTextToUtf8(text), c.utf8) << c.name;
    const std::u16string wide = shownTextToUtf16(text);
    EXPECT_EQ(wide.front(), u'\u201C') << c.name;
  }
  // A span that never ends is Mac Roman like the rest.
  EXPECT_EQ(shownTextToUtf8("a\x0E\xD0\xA1"), macRomanToUtf8("a\x0E\xD0\xA1"));
}
