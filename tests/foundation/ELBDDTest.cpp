// Tests of the length and angle values: lengths shown and read through the current length unit,
// non-negative lengths, the replacing of the current unit, and angles folded into their turn and
// shown in degrees under '.' and ',' locales.
#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "ValeurTexte.h"
#include "foundation/ELBDD.h"
#include "foundation/TAngle.h"
#include "foundation/TKivFile.h"
#include "platform/Locale.h"
#include "support/MemoryFile.h"

namespace {

// Every test starts and ends with the centimetre unit current.
class ELBDDTest : public ::testing::Test {
 protected:
  void SetUp() override { ELBDD::GetUnit()->Initcm(); }
  void TearDown() override { ELBDD::GetUnit()->Initcm(); }
};

TEST_F(ELBDDTest, LengthsGoThroughTheCurrentUnit) {
  ELBDD l(12500);
  EXPECT_EQ(l.GetTypeMot(), kEValueLongueur);
  EXPECT_EQ(Texte(l), "12,5");
  EXPECT_EQ(Lire(l, "3"), 1);
  EXPECT_EQ(l.Get(), 3000);
  EXPECT_EQ(Lire(l, "3"), 0);
  // Typed lengths are not clamped; Set is.
  l.SetLimits(0, 1000);
  EXPECT_EQ(Lire(l, "-2"), 1);
  EXPECT_EQ(l.Get(), -2000);
  l.Set(5000);
  EXPECT_EQ(l.Get(), 1000);
  // A text without any digit leaves the length as it was.
  for (const char* rien : {"", "cm", " ,"}) {
    EXPECT_EQ(Lire(l, rien), 0) << rien;
    EXPECT_EQ(l.Get(), 1000);
  }
  EXPECT_EQ(l.SetStr(nullptr), 0);

  // Init restores the limits and the kind but keeps the value.
  ELBDD cinq(5);
  cinq.SetLimits(0, 1);
  cinq.Init();
  EXPECT_EQ(cinq.Get(), 5);
  EXPECT_EQ(cinq.Min(), -2e20);
  EXPECT_EQ(cinq.Max(), 2e20);
  EXPECT_EQ(cinq.Epsilon(), 0x1p-63);
  EXPECT_EQ(static_cast<double>(cinq), 5);

  // An angle's kind word copied into a length makes the length unreadable until it is set again.
  EAngle angle;
  static_cast<EValue&>(cinq) = static_cast<EValue&>(angle);
  EXPECT_EQ(static_cast<double>(cinq), 0);
  EXPECT_EQ(Texte(cinq), "untouched");
  cinq.Init();
  EXPECT_EQ(Texte(cinq), "0,0");
}

TEST_F(ELBDDTest, NonNegativeLengths) {
  EXPECT_EQ(EULBDD(-3).Get(), 0);
  EULBDD u(7);
  EXPECT_EQ(u.Min(), 0);
  EXPECT_EQ(u.GetTypeMot(), kEValueLongueur);
  EXPECT_EQ(Lire(u, "-1"), 1);
  EXPECT_EQ(u.Get(), -1000);  // typed text is stored as read
  u.Set(-1000);
  EXPECT_EQ(u.Get(), 0);
  u.SetLimits(-5, 5);
  u.Init();
  EXPECT_EQ(u.Min(), 0);
}

TEST_F(ELBDDTest, ReplacingTheCurrentUnit) {
  Unite pieds;
  pieds.InitPouce3(16);
  ASSERT_EQ(ELBDD::SetUnit(&pieds), 0);
  EXPECT_STREQ(ELBDD::GetUnit()->GetNamePtr(), "X' X X/16\"");
  ELBDD l(168910);
  EXPECT_EQ(Texte(l), "5' 6 1/2\"");
  char texte[] = "5'-6";
  EXPECT_EQ(l.SetStr(texte), 1);
  EXPECT_NEAR(l.Get(), 167640, 1e-6);
  EXPECT_STREQ(texte, "5' 6");

  EXPECT_EQ(ELBDD::SetUnit(nullptr), -1);
  EXPECT_STREQ(ELBDD::GetUnit()->GetNamePtr(), "X' X X/16\"");
}

TEST_F(ELBDDTest, AnglesFoldIntoTheirTurn) {
  EAngle a;
  EXPECT_EQ(a.GetTypeMot(), kEValueAngle);
  EXPECT_DOUBLE_EQ(a.Min(), -std::numbers::pi);
  a.SetAngleIntervalleMini(0);
  EXPECT_DOUBLE_EQ(a.Max(), 2 * std::numbers::pi);
  a.Set(-std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(a.Get(), 3 * std::numbers::pi / 2);
  EXPECT_EQ(Lire(a, "450"), 1);
  EXPECT_NEAR(a.Get(), std::numbers::pi / 2, 1e-12);
  {
    platform::ScopedLocale point(kPoint);
    EXPECT_EQ(Texte(a), "90.000000");
  }
  {
    platform::ScopedLocale virgule(kVirgule);
    EXPECT_EQ(Texte(a), "90,000000");
    EXPECT_EQ(Lire(a, "22,5"), 1);
    EXPECT_NEAR(a.Get(), std::numbers::pi / 8, 1e-12);
  }
  EXPECT_EQ(Lire(a, "abc"), 0);
  EXPECT_EQ(a.SetStr(nullptr), 0);

  a.SetAngleDegres(270);  // the turn goes back to [-pi, pi)
  EXPECT_NEAR(a.Get(), -std::numbers::pi / 2, 1e-12);
  EXPECT_DOUBLE_EQ(a.Min(), -std::numbers::pi);

  double pente = 0;
  EXPECT_TRUE(a.SetAnglePente(-1.0, 0.0, &pente));
  EXPECT_DOUBLE_EQ(a.Get(), 3 * std::numbers::pi / 2);  // outside the turn until the next folding
  EXPECT_DOUBLE_EQ(pente, 3 * std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(a.GetAngleDegres(), -90);
  EXPECT_DOUBLE_EQ(a.Get(), -std::numbers::pi / 2);
  EXPECT_TRUE(a.SetAnglePente(int32_t{0}, int32_t{-5}, nullptr));
  EXPECT_DOUBLE_EQ(a.Get(), std::numbers::pi);
  EXPECT_FALSE(a.SetAnglePente(0.0, 0.0, &pente));
  EXPECT_EQ(a.Get(), 0);

  a.SetAngleRadian(5 * std::numbers::pi / 2);
  EXPECT_NEAR(a.Get(), std::numbers::pi / 2, 1e-12);
  EAngle b(3 * std::numbers::pi / 2);
  EXPECT_NEAR(b.Get(), -std::numbers::pi / 2, 1e-12);
  b.Init();
  EXPECT_EQ(b.Get(), 0);
}

TEST_F(ELBDDTest, AnglesExchangeWithTAngle) {
  const TAngle t(-std::numbers::pi / 2, 0.0);  // 3 pi / 2 in [0, 2 pi)
  EAngle a;
  a.SetAngle(&t);
  EXPECT_DOUBLE_EQ(a.Min(), 0);
  EXPECT_DOUBLE_EQ(a.Max(), 2 * std::numbers::pi);
  EXPECT_DOUBLE_EQ(a.Get(), 3 * std::numbers::pi / 2);

  a.SetLimits(-std::numbers::pi, std::numbers::pi);  // limits change, the value is not refolded
  EXPECT_DOUBLE_EQ(a.Get(), 3 * std::numbers::pi / 2);
  TAngle sortie;
  EXPECT_NEAR(a.GetAngle(&sortie), -std::numbers::pi / 2, 1e-12);
  EXPECT_DOUBLE_EQ(sortie.GetAngleIntervalleMini(), -std::numbers::pi);
  EXPECT_NEAR(a.Get(), -std::numbers::pi / 2, 1e-12);
}

TEST_F(ELBDDTest, LengthsAndAnglesKeepTheRealFileForm) {
  ELBDD l(12.5);
  EULBDD u(3);
  EAngle a(1.0);
  int32_t size = 0;
  l.DoNeedDiskSpace(size);
  u.DoNeedDiskSpace(size);
  a.DoNeedDiskSpace(size);
  EXPECT_EQ(size, 72);

  std::vector<uint8_t> bytes;
  TKivFile file;
  file.SpecifyMemory(&bytes);
  ASSERT_EQ(file.OpenDataFork(kPermReadWrite), 0);
  int16_t status = l.Write(&file);
  status |= a.Write(&file);
  EXPECT_EQ(status, 0);
  file.CloseDataFork();
  ASSERT_EQ(bytes.size(), 48u);
  ASSERT_EQ(file.OpenDataFork(kPermRead), 0);
  ELBDD l2;
  EAngle a2;
  status = l2.Read(&file);
  status |= a2.Read(&file);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(l2.Get(), 12.5);
  EXPECT_EQ(l2.Max(), 2e20);
  EXPECT_EQ(a2.Get(), 1.0);
  EXPECT_DOUBLE_EQ(a2.Min(), -std::numbers::pi);
}

// Lengths read from a file keep within their limits, or the kind's when theirs are no range;
// angles read start their turn at a finite minimum and keep the value as written.
TEST_F(ELBDDTest, LengthsReadAreBroughtInsideTheirLimitsAnglesReadKeepTheirValue) {
  auto forme = [](double v, double min, double max) {
    return kivtest::EcrireAvec([&](TKivFile* file) {
      return static_cast<int16_t>(file->Write(&v) | file->Write(&min) | file->Write(&max));
    });
  };
  constexpr double kInf = std::numeric_limits<double>::infinity();
  ELBDD l;
  ASSERT_EQ(kivtest::Lire(l, forme(5e30, -1e30, 1e30)), 0);
  EXPECT_EQ(l.Get(), 1e30);
  ASSERT_EQ(kivtest::Lire(l, forme(3, 5, -5)), 0);  // no range: a length's own limits
  EXPECT_EQ(l.Get(), 3.0);
  EXPECT_EQ(l.Min(), -2e20);
  EXPECT_EQ(l.Max(), 2e20);
  EULBDD u;
  ASSERT_EQ(kivtest::Lire(u, forme(-3, 10, 0)), 0);
  EXPECT_EQ(u.Get(), 0.0);
  EXPECT_EQ(u.Min(), 0.0);
  EXPECT_EQ(u.Max(), 2e20);

  // Outside the turn, or outside limits narrower than a turn: the value read is the one written,
  // and it reads back to the same bytes; folding waits for the operations that fold.
  EAngle a;
  const std::vector<uint8_t> horsTour = forme(7.0, -std::numbers::pi, std::numbers::pi);
  ASSERT_EQ(kivtest::Lire(a, horsTour), 0);
  EXPECT_EQ(a.Get(), 7.0);
  EXPECT_EQ(kivtest::Ecrire(a), horsTour);
  EXPECT_DOUBLE_EQ(a.GetAngleDegres(), (7.0 - 2 * std::numbers::pi) * 180 / std::numbers::pi);
  const std::vector<uint8_t> etroit = forme(std::numbers::pi, 0, std::numbers::pi / 2);
  ASSERT_EQ(kivtest::Lire(a, etroit), 0);
  EXPECT_EQ(a.Get(), std::numbers::pi);
  EXPECT_EQ(kivtest::Ecrire(a), etroit);
  EXPECT_DOUBLE_EQ(a.GetAngleDegres(), 180.0);
  a.SetAnglePente(-1.0, 0.0, nullptr);  // 3 pi / 2, beyond the limits -pi..pi
  const std::vector<uint8_t> pente = kivtest::Ecrire(a);
  EAngle penteRelue;
  ASSERT_EQ(kivtest::Lire(penteRelue, pente), 0);
  EXPECT_DOUBLE_EQ(penteRelue.Get(), 3 * std::numbers::pi / 2);
  ASSERT_EQ(kivtest::Lire(a, forme(kInf, 0, 2 * std::numbers::pi)), 0);
  EXPECT_EQ(a.Get(), 0.0);
  EXPECT_EQ(a.Min(), 0.0);
  ASSERT_EQ(kivtest::Lire(a, forme(1.0, -kInf, 1.0)), 0);
  EXPECT_EQ(a.Get(), 1.0);
  EXPECT_DOUBLE_EQ(a.Min(), -std::numbers::pi);
  EXPECT_DOUBLE_EQ(a.Max(), std::numbers::pi);

  // A minimum that cannot start a turn: the kind's own limits, and a value that reads, writes and
  // reads again to the same bytes (not folded 0 -> 2 pi -> 0 on every reading).
  const double bornes[][2] = {
      {1.36e-312, 2 * std::numbers::pi}, {1e-17, 2 * std::numbers::pi}, {1e300, 1e301}};
  for (const auto& [min, max] : bornes) {
    SCOPED_TRACE(min);
    ASSERT_EQ(kivtest::Lire(a, forme(0.0, min, max)), 0);
    EXPECT_EQ(a.Get(), 0.0);
    EXPECT_DOUBLE_EQ(a.Min(), -std::numbers::pi);
    EXPECT_DOUBLE_EQ(a.Max(), std::numbers::pi);
    const std::vector<uint8_t> une = kivtest::Ecrire(a);
    EAngle relue;
    ASSERT_EQ(kivtest::Lire(relue, une), 0);
    EXPECT_EQ(kivtest::Ecrire(relue), une);
  }
}

}  // namespace
