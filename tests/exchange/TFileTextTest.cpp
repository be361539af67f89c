// The text file reader: blanks folded, comments removed, line ends counted as the file has them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/TFileText.h"

namespace {

std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<uint8_t> octets(texte.begin(), texte.end());
  TFileText f;
  f.SpecifyMemory(octets.data(), octets.size());
  EXPECT_EQ(f.ITFileText(), 0);
  std::vector<std::string> out;
  for (uint32_t i = 1; i <= f.GetNbLignes(); ++i) out.emplace_back(f.Line(i));
  return out;
}

using V = std::vector<std::string>;

TEST(TFileText, CleansBlanksCommentsAndLineEnds) {
  const struct {
    const char* texte;
    V lignes;
  } cas[] = {
      {"a  b \r\n  c //x\r\n", V{"a b", "c", ""}},
      {"x /*\r\n*/ y", V{"x", "y"}},  // the comment's line end still ends a line
      {"a\n\nb", V{"a", "b"}},
      {"a\r\rb", V{"a", "", "b"}},
      {"3/4 a\t\tb", V{"3/4 a b"}},
      {"p /* never closed\r\nq", V{"p", ""}},
      {"", V{""}},
  };
  for (const auto& c : cas) EXPECT_EQ(Lignes(c.texte), c.lignes) << c.texte;
}

TEST(TFileText, LineOutsideTheTextIsEmpty) {
  std::vector<uint8_t> octets{'a', '\r', 'b'};
  TFileText f;
  f.SpecifyMemory(octets.data(), octets.size());
  ASSERT_EQ(f.ITFileText(), 0);
  EXPECT_STREQ(f.Line(0), "");
  EXPECT_STREQ(f.Line(2), "b");
  EXPECT_STREQ(f.Line(3), "");
  EXPECT_STREQ(f.Line(70000), "");
}

// More than 65535 lines: the count and the line numbers keep 32 bits.
TEST(TFileText, CountsLinesBeyondSixteenBits) {
  std::string texte;
  for (int i = 0; i < 70000; ++i) texte += std::to_string(i) + "\n";
  std::vector<uint8_t> octets(texte.begin(), texte.end());
  TFileText f;
  f.SpecifyMemory(octets.data(), octets.size());
  ASSERT_EQ(f.ITFileText(), 0);
  EXPECT_EQ(f.GetNbLignes(), 70001u);
  EXPECT_STREQ(f.Line(69999), "69998");
}

TEST(TFileText, MissingFileFailsAndServesNothing) {
  TFileText f;
  f.Specify("/nonexistent/kiv/none.txt");
  EXPECT_NE(f.ITFileText(), 0);
  EXPECT_STREQ(f.Line(1), "");
}

}  // namespace
