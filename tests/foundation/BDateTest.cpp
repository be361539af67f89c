// Tests of BDate (orders, short texts in every date order, 7-byte file form), the texts of given
// dates and times, the microsecond differences and the duration texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/BDate.h"
#include "foundation/KivPrintf.h"
#include "foundation/TKivFile.h"
#include "platform/Locale.h"
#include "support/TempHome.h"

namespace {

// One fixed date serves the first four tests; its month, day, hour, minute and second all differ,
// so two swapped fields change the expected text or bytes. The file form is checked by writing the
// date to a memory file, closing it, and reading it back from the same bytes. The remaining tests
// need no BDate: they format given fields, check the log after null outputs, and compute with
// 64-bit microsecond counts held as two 32-bit words.
const BDate kDate(2005, 12, 3, 14, 7, 9);

TEST(BDateTest, ShortTextFollowsEachDateOrder) {
  // The index is the order number: 0 is month, day, year and 5 is year, day, month.
  const char* attendus[] = {"12/03/2005", "03/12/2005", "2005/12/03",
                            "12/2005/03", "03/2005/12", "2005/03/12"};
  for (int ordre = 0; ordre < 6; ++ordre) {
    char out[BDate::kTexteDateCourt] = "";
    kDate.GetShortDateTexte(out, ordre);
    EXPECT_STREQ(out, attendus[ordre]) << "order " << ordre;
  }
  // Order 6 is one past the last; the text put in beforehand shows that the buffer is left alone.
  char out[BDate::kTexteDateCourt] = "inchangé";
  kDate.GetShortDateTexte(out, 6);
  EXPECT_STREQ(out, "inchangé");
}

TEST(BDateTest, ShortAndLongTextsTakeTheOrderFromTheLocale) {
  const struct {
    platform::DateOrder ordre;
    const char* texte;
  } cas[] = {{platform::DateOrder::DayMonthYear, "03/12/2005"},
             {platform::DateOrder::YearMonthDay, "2005/12/03"},
             {platform::DateOrder::MonthDayYear, "12/03/2005"}};
  for (const auto& c : cas) {
    // The locale object lives for one pass of the loop, so each pass formats under its own order.
    platform::ScopedLocale locale({'.', ',', c.ordre});
    char out[BDate::kTexteDateCourt] = "";
    kDate.GetShortDateTexte(out);
    EXPECT_STREQ(out, c.texte);
  }
  platform::ScopedLocale locale({'.', ',', platform::DateOrder::DayMonthYear});
  char out[BDate::kTexteDateLong] = "";
  kDate.GetLongDateTexte(out);
  EXPECT_STREQ(out, "03/12/2005-14:07:09");
}

TEST(BDateTest, ComparesFieldByFieldWithTheYearUnsigned) {
  // Only the second differs, the last field to count, so it decides once all the others are equal.
  const BDate plusTard(2005, 12, 3, 14, 7, 10);
  EXPECT_TRUE(plusTard > kDate);
  EXPECT_TRUE(kDate < plusTard);
  EXPECT_FALSE(kDate > plusTard);
  EXPECT_TRUE(kDate != plusTard);
  const BDate meme(2005, 12, 3, 14, 7, 9);
  EXPECT_TRUE(meme == kDate);
  EXPECT_TRUE(meme >= kDate);
  EXPECT_TRUE(meme <= kDate);
  EXPECT_FALSE(meme > kDate);
  EXPECT_FALSE(meme < kDate);
  EXPECT_TRUE(BDate(2006, 1, 1, 0, 0, 0) > kDate);           // the year outweighs the later fields
  EXPECT_TRUE(BDate(-1, 1, 1, 0, 0, 0) > kDate);             // year 0xFFFF, compared unsigned
  EXPECT_EQ(BDate(2005, 256 + 7, 1, 0, 0, 0).GetMois(), 7);  // fields are cut to a byte
}

TEST(BDateTest, FileFormIsSevenBytesYearFirstAndReadsBack) {
  // The file works on this vector, which must therefore outlive both the writing and the reading.
  std::vector<uint8_t> octets;
  TKivFile f;
  f.SpecifyMemory(&octets);
  ASSERT_EQ(f.OpenDataFork(kPermReadWrite), 0);
  EXPECT_EQ(kDate.Write(&f), 0);
  ASSERT_EQ(f.CloseDataFork(), 0);
  // 2005 is 0x07D5, stored low byte first; the other five fields take one byte each.
  EXPECT_EQ(octets, (std::vector<uint8_t>{0xD5, 0x07, 12, 3, 14, 7, 9}));
  // The size is added to the running total, not assigned: 10 + 7 = 17.
  int32_t taille = 10;
  kDate.DoNeedDiskSpace(taille);
  EXPECT_EQ(taille, 17);

  ASSERT_EQ(f.OpenDataFork(kPermRead), 0);
  BDate relue;
  EXPECT_EQ(relue.Read(&f), 0);
  EXPECT_TRUE(relue == kDate);
  // The first read used up all seven bytes, so a second one must report an error.
  BDate auDela;
  EXPECT_NE(auDela.Read(&f), 0);  // past the end
  f.CloseDataFork();
}

TEST(BDateTest, GivenDatesAndTimesAreFormattedOnOneLine) {
  char out[256];
  // Fields as DateVals gives them: years since 1900, months from 0.
  EXPECT_STREQ(DateStr(out, 105, 11, 3, "%Y-%m-%d"), "2005-12-03");
  EXPECT_STREQ(TimeStr(out, 14, 7, 9, "%H:%M:%S"), "14:07:09");
  // The line feed and the carriage return in the format each come out as a space.
  EXPECT_STREQ(TimeStr(out, 14, 7, 9, "%H\n%M\r%S"), "14 07 09");
  // Starting from -1 makes the checks below fail for any value left unwritten; fields that are not
  // wanted are passed as null.
  int32_t an = -1, mois = -1, reste = -1;
  DateVals(&an, &mois, nullptr, nullptr, nullptr, nullptr, &reste);
  EXPECT_GT(an, 100);  // years since 1900
  EXPECT_GE(mois, 0);
  EXPECT_LE(mois, 11);
  EXPECT_EQ(reste, 0);
  const std::string maintenant = DateAndTimeStr();
  EXPECT_EQ(maintenant.find('\n'), std::string::npos);
  EXPECT_EQ(maintenant.back(), ' ');
}

TEST(BDateTest, NullOutputIsLoggedAndGivesNull) {
  const kivtest::TempHome temp("bdate");
  KivPrintfFermer();
  EXPECT_EQ(TimeStr(nullptr, "%H"), nullptr);
  EXPECT_EQ(DateStr(nullptr, 2005, 0, 1, "%Y"), nullptr);
  KivPrintfFermer();
  const std::string log = kivtest::FileText(temp.root() / "KIV.OUT");
  EXPECT_NE(log.find("TimeStr:NULL string!\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("DateStr:NULL string!\r\n"), std::string::npos) << log;
}

// Splits a count into its high and low words: 7384120000 becomes 1 and 3089152704.
UnsignedWide Duree(uint64_t us) {
  return UnsignedWide{static_cast<uint32_t>(us >> 32), static_cast<uint32_t>(us)};
}

// Once a unit is shown, the smaller ones follow even at zero, as in the exact hour. The last
// number is hundredths of a second: 250000 / 10000 = 25.
TEST(BDateTest, DurationTextsDropLeadingZeroUnits) {
  const struct {
    uint64_t us;
    const char* texte;
  } cas[] = {
      {0, "0 ''"},
      {250000, "25 ''"},
      {61250000, "1 mn 1 s 25 ''"},
      {3723500000ull, "1 h 2 mn 3 s 50 ''"},
      {3600000000ull, "1 h 0 mn 0 s 0 ''"},
      {7384120000ull, "2 h 3 mn 4 s 12 ''"},  // beyond 2^32 microseconds, split exactly
  };
  for (const auto& c : cas) {
    const UnsignedWide t = Duree(c.us);
    char out[kPrecTimeTexte];
    EXPECT_STREQ(PrecTimeFormat(&t, out), c.texte) << c.us;
  }
  const UnsignedWide grand = Duree(5000000000ull);
  EXPECT_EQ(PrecTimeToCs(&grand), 0u);  // does not fit in the low word
  // 1234567 / 10000 is 123.4567, and the fraction is dropped.
  const UnsignedWide petit = Duree(1234567);
  EXPECT_EQ(PrecTimeToCs(&petit), 123u);
}

TEST(BDateTest, DifferenceBorrowsFromTheHighWord) {
  // a is 2^32 - 6 and b is 2^32 + 6. The result is the second argument minus the first, 12, with
  // the high word back to 0 after the borrow.
  const UnsignedWide a{0, 0xFFFFFFFAu}, b{1, 6};
  UnsignedWide d;
  PrecTimeDiff(&a, &b, &d);
  EXPECT_EQ(d.hi, 0u);
  EXPECT_EQ(d.lo, 12u);
  double r = 0;
  PrecTimeDiff(&a, &b, &r);
  EXPECT_EQ(r, 12.0);
  EXPECT_EQ(PrecTimeToReel(&b), 4294967302.0);

  UnsignedWide t1, t2;
  GetPrecTime(&t1);
  GetPrecTime(&t2);
  PrecTimeDiff(&t1, &t2, &r);
  // Two readings in a row may be equal, so zero is accepted; only a clock running backwards fails.
  EXPECT_GE(r, 0.0);
}

}  // namespace
