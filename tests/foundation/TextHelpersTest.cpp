// Tests of the multi-line text helpers and of the padding of fixed-width name fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/TextHelpers.h"

namespace {

TEST(TextHelpers, LinesAreSeparatedByCarriageReturns) {
  EXPECT_EQ(GetNbLigne(nullptr), 0);
  EXPECT_EQ(GetNbLigne(""), 1);
  EXPECT_EQ(GetNbLigne("a\rb\r"), 3);
  EXPECT_EQ(GetNbLigne("a\nb"), 1);  // only CR separates lines
  EXPECT_EQ(std::strcmp(EOL_MAC, "\r"), 0);
  EXPECT_EQ(std::strcmp(EOL_DOS, "\r\n"), 0);
  EXPECT_EQ(std::strcmp(EOL_UNX, "\n"), 0);

  const struct {
    const char* text;
    int16_t n;
    const char* line;
  } cases[] = {
      {"a\rbc\rd", 1, "a"},     {"a\rbc\rd", 2, "bc"},    {"a\rbc\rd", 3, "d"},
      {"a\rbc\rd", 4, nullptr}, {"a\rbc\rd", 0, nullptr}, {"a\r", 2, ""},
      {"\r\r", 2, ""},          {"", 1, nullptr},
  };
  for (const auto& c : cases) {
    char line[32];
    std::strcpy(line, "junk");
    char* r = GetLigne(c.text, c.n, line);
    if (c.line == nullptr) {
      EXPECT_EQ(r, nullptr) << c.text << " line " << c.n;
    } else {
      ASSERT_EQ(r, line) << c.text << " line " << c.n;
      EXPECT_STREQ(line, c.line);
    }
  }
  char line[8] = "junk";
  EXPECT_EQ(GetLigne(nullptr, 1, line), nullptr);
  EXPECT_STREQ(line, "junk");  // a null text leaves the line alone
  EXPECT_EQ(GetLigne("ab", 2, line), nullptr);
  EXPECT_STREQ(line, "");  // a real text clears it first
}

TEST(TextHelpers, LineEndsAreOffsetsOfEachSeparatorAndTheTerminator) {
  int16_t ends[4] = {-1, -1, -1, -1};
  EXPECT_EQ(GetLigneStarts("ab\rcd", 10, ends), 2);
  EXPECT_EQ(ends[0], 2);
  EXPECT_EQ(ends[1], 5);

  // Stops once max lines are counted, without storing more.
  int16_t two[3] = {-1, -1, -1};
  EXPECT_EQ(GetLigneStarts("a\rb\rc\rd", 2, two), 2);
  EXPECT_EQ(two[1], 3);
  EXPECT_EQ(two[2], -1);
  EXPECT_EQ(GetLigneStarts("a\r\r", 10, nullptr), 3);
  EXPECT_EQ(GetLigneStarts("", 10, ends), 1);
  EXPECT_EQ(ends[0], 0);
}

TEST(TextHelpers, RemplacerCaractReplacesEveryOccurrence) {
  char text[] = "a.b.c";
  RemplacerCaract(text, '.', ',');
  EXPECT_STREQ(text, "a,b,c");
}

TEST(TextHelpers, CompleterChainePadsAndCutsAFixedWidthField) {
  char field[6] = {'a', 'b', 0, 'x', 'y', 'z'};
  CompleterChaine(field, 6, ' ');
  EXPECT_EQ(std::vector<char>(field, field + 6), (std::vector<char>{'a', 'b', 0, ' ', ' ', 0}));

  char full[6] = {'a', 'b', 'c', 'd', 'e', 'f'};  // no terminator within the width
  CompleterChaine(full, 6, 0);
  EXPECT_STREQ(full, "abcde");

  char exact[6] = {'a', 'b', 'c', 'd', 0, 'q'};  // width - 2 characters: only the last byte changes
  CompleterChaine(exact, 6, '#');
  EXPECT_EQ(std::vector<char>(exact, exact + 6), (std::vector<char>{'a', 'b', 'c', 'd', 0, 0}));
}

}  // namespace
