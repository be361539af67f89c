// Tests of the length units: writing and reading lengths in every family of unit (decimal metric,
// padded hundredths, feet and inches with fractions) under '.' and ',' locales, the limits of the
// writing, the copies of a unit, and its file form with the refusal of impossible records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/TKivFile.h"
#include "foundation/Unite.h"
#include "platform/Locale.h"

namespace {

// Drives Unite through tables of cases: a preset configures a fresh unit, a length goes out
// through EcrireUnite or a text comes in through LireUnite, and the result is compared under both
// locales. Lengths count hundredths of a millimetre, so 1000 is one centimetre and 2540 one inch.
// ScopedLocale holds a locale for one pass of the outer loop. The file test writes a unit to
// memory with Fichier, patches bytes of the record and reads it back with Relire, expecting a
// refused record to leave its target as it was.
constexpr platform::LocaleInfo kLocales[] = {
    {'.', ',', platform::DateOrder::DayMonthYear},
    {',', '.', platform::DateOrder::DayMonthYear},
};

using Preset = void (*)(Unite&);
// These wrappers give the Init methods, some of which take a denominator, one signature, so that a
// table row can hold its preset as a plain function pointer.
void Cm(Unite& u) { u.Initcm(); }
void Mm(Unite& u) { u.Initmm(); }
void Mm100(Unite& u) { u.Initmm_100(); }
void M100(Unite& u) { u.Initm100(); }
void M1000(Unite& u) { u.Initm1000(); }
void DemiCm(Unite& u) { u.InitDemicm(); }
void PiedsSeiziemes(Unite& u) { u.InitPouce3(16); }
void PiedsQuarts(Unite& u) { u.InitPouce3(4); }
void PoucesSeiziemes(Unite& u) { u.InitPouce2(16); }
void PiedPouce(Unite& u) { u.InitPiedPouce(); }

std::string EcrireUnite(Unite& u, double x) {
  char out[kTailleTexteUnite];
  // The fill makes stale bytes visible: a text that ends late or is not written would carry 'z'
  // into the comparison.
  std::memset(out, 'z', sizeof out);
  u.NumToPouce(x, out);
  return out;
}

// Copies the text into a writable buffer, because PouceToNum may rewrite what it reads. The odd
// starting value of x exposes a call that returns 0 without storing a length.
double LireUnite(Unite& u, const char* texte) {
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%s", texte);
  double x = -12345.0;
  EXPECT_EQ(u.PouceToNum(tampon, &x), 0);
  return x;
}

// The expected texts are the same for both locales: the comma belongs to the unit's suffixes, not
// to the system separator. Values are rounded to the unit's step, so 120 (0.12 cm) gives "0,1" and
// 40 gives "0,0".
TEST(UniteTest, WritesLengthsInEveryFamilyWhateverTheLocale) {
  struct Cas {
    Preset preset;
    double longueur;
    const char* texte;
  } cas[] = {
      {Cm, 125000, "125,0"},
      {Cm, 120, "0,1"},
      {Cm, 40, "0,0"},
      {Cm, -300, "-0,3"},
      {Cm, 0, "0,0"},
      {Mm, 1234, "12"},
      {M100, 105000, "1,05"},
      {M1000, 105000, "1,050"},
      {Mm100, 1234, "12,34"},
      {Mm100, 205, "2,05"},
      {Mm100, 1000, "10,00"},
      {Mm100, 10234, "102,34"},
      {DemiCm, 12500, "12 1/2cm"},
      {PiedsSeiziemes, 168910, "5' 6 1/2\""},
      {PiedsSeiziemes, 152400, "5' 0\""},
      {PiedsSeiziemes, 0, "0\""},
      {PiedsSeiziemes, -1270, "-1/2\""},
      {PiedsQuarts, 32385, "1' 0 3/4\""},
      {PoucesSeiziemes, 13970, "5 1/2\""},
      {PoucesSeiziemes, 1270, "1/2\""},
      {PiedPouce, 167640, "5' 6\""},
      // Beyond the writable range, and a remainder beyond the integer range.
      {Cm, 2e20, "W"},
      {Cm, -2e20, "W"},
      {Cm, NAN, "W"},
      {PiedsSeiziemes, 1e19, "X"},
  };
  for (const platform::LocaleInfo& locale : kLocales) {
    platform::ScopedLocale portee(locale);
    for (const Cas& c : cas) {
      // A fresh unit for each case keeps flags set by one writing out of the next.
      Unite u;
      c.preset(u);
      EXPECT_EQ(EcrireUnite(u, c.longueur), c.texte)
          << u.GetNamePtr() << " " << c.longueur << " separator " << locale.decimalSeparator;
    }
  }
  Unite cm;
  EXPECT_NE(EcrireUnite(cm, 1e20), "W");  // the bound itself is written
}

// Digits beyond the unit's precision are dropped, not rounded: "12,55" in centimetres gives 12500.
// A single typed decimal still counts as tenths, so "1,5" in metres is 150000. A typed denominator
// is honoured even when it differs from the unit's: "1/3" under sixteenths is a third of 2540.
TEST(UniteTest, ReadsTypedTextsWhateverTheLocale) {
  struct Cas {
    Preset preset;
    const char* texte;
    double longueur;
  } cas[] = {
      {Cm, "12,5", 12500},
      {Cm, "12.5", 12500},
      {Cm, "12,55", 12500},
      {Cm, "12", 12000},
      {Cm, " 12", 100},
      {Cm, "12cm", 0},
      {Cm, "12 cm", 12000},
      {Cm, "-3", -3000},
      {Cm, "abc", 0},
      {Cm, "", 0},
      {M100, "1,5", 150000},
      {M100, "1,05", 105000},
      {Mm100, "12,34", 1234},
      {Mm, "12", 1200},
      {PiedsSeiziemes, "5' 6 1/2\"", 168910},
      {PiedsSeiziemes, "5' 0\"", 152400},
      {PiedsSeiziemes, "0\"", 0},
      {PiedsSeiziemes, "5 6", 167640},
      {PiedsSeiziemes, "1/2", 1270},
      {PiedsSeiziemes, "1/3", 1270 * 2 / 3.0},
      {PiedsSeiziemes, "-1/2\"", -1270},
      {PoucesSeiziemes, "5 1/2\"", 13970},
      {PoucesSeiziemes, "1/2\"", 1270},
      {PiedPouce, "5' 6\"", 167640},
      // A whole count before the unit's final suffix is a count of units.
      {DemiCm, "169cm", 169000},
      {DemiCm, "12 1/2cm", 12500},
      // A number run longer than a token keeps its first 31 digits.
      {Cm, "0000000000000000000000000000001999", 1000},
  };
  for (const platform::LocaleInfo& locale : kLocales) {
    platform::ScopedLocale portee(locale);
    for (const Cas& c : cas) {
      Unite u;
      c.preset(u);
      EXPECT_NEAR(LireUnite(u, c.texte), c.longueur, 1e-6)
          << u.GetNamePtr() << " '" << c.texte << "'";
    }
  }
}

// The texts are arrays, not literals, since PouceToNum replaces the dash in place. The leading
// minus applies to the whole length: "-5'-6" is -(152400 + 15240) = -167640, not -152400 + 15240.
TEST(UniteTest, FeetAndInchesTakeADashBetweenFeetAndInches) {
  Unite u;
  u.InitPouce3(16);
  char texte[] = "5'-6 1/2\"";
  double x = 0;
  u.PouceToNum(texte, &x);
  EXPECT_NEAR(x, 168910, 1e-6);
  EXPECT_STREQ(texte, "5' 6 1/2\"");  // the caller's text keeps the space
  char negatif[] = "-5'-6";
  u.PouceToNum(negatif, &x);
  EXPECT_STREQ(negatif, "-5' 6");  // the leading sign stays
  EXPECT_NEAR(x, -167640, 1e-6);
}

TEST(UniteTest, WrittenTextsReadBackToTheStep) {
  // Units that show their sub-units read back to one step (Initmm shows whole millimetres only).
  const Preset presets[] = {Cm,          Mm100,           M100,     M1000, DemiCm, PiedsSeiziemes,
                            PiedsQuarts, PoucesSeiziemes, PiedPouce};
  for (Preset p : presets) {
    Unite u;
    p(u);
    // The ratio is in millimetres per smallest step, hence the factor 100. For sixteenths of an
    // inch it is 1.5875, a step of 158.75, and 987654 must read back as 6221 steps, or 987583.75.
    const double pas = u.GetRapCmUnite() * 100.0;
    for (double x : {0.0, 1.0, 1270.0, 168910.0, 987654.0, -30480.0, 12345678.0}) {
      const std::string texte = EcrireUnite(u, x);
      EXPECT_NEAR(LireUnite(u, texte.c_str()), std::rint(x / pas) * pas, 1e-6)
          << u.GetNamePtr() << " " << x << " '" << texte << "'";
    }
  }
}

// The flag asks for a zero inch count after whole feet, as in "5' 0\"". It has to be recomputed at
// each writing, or a zero length written after 152400 would keep the zero meant for the feet. The
// length 30000 rounds to 189 sixteenths, just short of the 192 in a foot, so the flag stays clear.
TEST(UniteTest, FractionFlagsFollowTheLastLengthOnly) {
  Unite u;
  u.InitPouce3(16);
  EcrireUnite(u, 152400);  // a whole number of feet
  EXPECT_EQ(u.GetDrapeau(Unite::kAfficheZeroUnites), 1);
  EXPECT_EQ(EcrireUnite(u, 0), "0\"");  // the text does not depend on the previous call
  EXPECT_EQ(u.GetDrapeau(Unite::kAfficheZeroUnites), 0);
  EcrireUnite(u, 30000);
  EXPECT_EQ(u.GetDrapeau(Unite::kAfficheZeroUnites), 0);
}

TEST(UniteTest, PresetsAndKinds) {
  Unite u;
  EXPECT_STREQ(u.GetNamePtr(), "X,X cm");
  EXPECT_TRUE(u.IsMetric());
  u.InitPouce3(16);
  EXPECT_STREQ(u.GetNamePtr(), "X' X X/16\"");
  EXPECT_FALSE(u.IsMetric());
  EXPECT_DOUBLE_EQ(u.GetRapCmUnite(), 25.4 / 16);
  u.InitPouce2(256);
  EXPECT_STREQ(u.GetNamePtr(), "X X/256\"");

  Unite deux(static_cast<int16_t>(2));
  EXPECT_STREQ(deux.GetNamePtr(), "X,X cm");
  EXPECT_EQ(deux.GetGenre(), 2);
  // A kind without a preset is kept as given, but leaves the name empty and the padding flag
  // clear.
  Unite vide(static_cast<int16_t>(9));
  EXPECT_STREQ(vide.GetNamePtr(), "");
  EXPECT_EQ(vide.GetGenre(), 9);
  EXPECT_EQ(vide.GetDrapeau(Unite::kPadSous), 0);

  int16_t n = 0;
  // IsUnit compares the start of the text with the suffix and gives the matched length. An empty
  // suffix counts as no match, so it cannot be taken for one that consumes nothing.
  EXPECT_TRUE(Unite::IsUnit("' 6", "' ", &n));
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(Unite::IsUnit("6", "", &n));
  EXPECT_FALSE(Unite::IsUnit("x", "'", &n));
  char chiffres[4];
  const char* curseur = "12345/2";
  // Four bytes hold three digits and the terminator. The cursor still passes the whole run, so
  // "45" is not read as a second number, and the return value is the next character less 48, here
  // -1 for '/'.
  EXPECT_EQ(Unite::GetNombre(chiffres, sizeof chiffres, &curseur), '/' - 48);
  EXPECT_STREQ(chiffres, "123");
  EXPECT_STREQ(curseur, "/2");
}

TEST(UniteTest, CopiesTakeShortSuffixesOrEverything) {
  Unite source;
  source.InitPouce3(16);
  char longSuffixe[] = "abcdefgh";
  source.Suffixe(0).SetStr(longSuffixe);

  Unite copie;  // centimetres: suffix 0 empty, suffix 2 ","
  char ancien[] = "zzzzzzzzzz";
  copie.Suffixe(1).SetStr(ancien);
  // IUnite copies at most four characters of a suffix, whereas the assignment below takes it
  // whole. The long old suffix checks that no 'z' survives behind the shorter one.
  copie.IUnite(&source);
  EXPECT_STREQ(copie.GetNamePtr(), "X' X X/16\"");
  EXPECT_STREQ(copie.Suffixe(3).GetPtr(), "' ");
  EXPECT_STREQ(copie.Suffixe(1).GetPtr(), "/");     // zeros after a shorter suffix
  EXPECT_STREQ(copie.Suffixe(0).GetPtr(), "abcd");  // cut to four characters
  EXPECT_EQ(EcrireUnite(copie, 168910), "5' 6 1/2abcd");

  Unite entiere;
  entiere = source;
  EXPECT_STREQ(entiere.Suffixe(0).GetPtr(), "abcdefgh");
  // A null source resets the unit to the centimetre default.
  entiere.IUnite(nullptr);
  EXPECT_STREQ(entiere.GetNamePtr(), "X,X cm");
}

std::vector<uint8_t> Fichier(const Unite& u) {
  std::vector<uint8_t> bytes;
  TKivFile file;
  file.SpecifyMemory(&bytes);
  EXPECT_EQ(file.OpenDataFork(kPermReadWrite), 0);
  EXPECT_EQ(u.Write(&file), 0);
  file.CloseDataFork();
  return bytes;
}

// Takes the record by value because SpecifyMemory wants a writable vector; the caller's bytes stay
// usable for the next case.
int16_t Relire(std::vector<uint8_t> bytes, Unite& u) {
  TKivFile file;
  file.SpecifyMemory(&bytes);
  EXPECT_EQ(file.OpenDataFork(kPermRead), 0);
  return u.Read(&file);
}

TEST(UniteTest, FileFormRoundTripsAndRefusesImpossibleRecords) {
  Unite u;
  u.InitPouce3(16);
  int32_t size = 0;
  u.DoNeedDiskSpace(size);
  EXPECT_EQ(size, 10341);
  const std::vector<uint8_t> bytes = Fichier(u);
  ASSERT_EQ(bytes.size(), 10341u);
  EXPECT_EQ(bytes[10332], 1);       // kind
  EXPECT_EQ(bytes[10322 - 2], 16);  // denominator
  EXPECT_EQ(bytes[10334 + 2], 1);   // show sub-units

  Unite lu;
  ASSERT_EQ(Relire(bytes, lu), 0);
  // Comparing the rewritten bytes covers the whole record, including fields that the text check
  // below does not exercise.
  EXPECT_EQ(Fichier(lu), bytes);
  EXPECT_EQ(EcrireUnite(lu, 168910), "5' 6 1/2\"");

  // Offsets of the values of the multiplier, the two counts, the step and the denominator.
  struct Faute {
    size_t offset;
    int32_t valeur;
  } fautes[] = {{10260, 0}, {10260, -1}, {10272, -16}, {10284, -12}, {10320, -1}};
  for (const Faute& f : fautes) {
    std::vector<uint8_t> mauvais = bytes;
    // One value is overwritten in an otherwise valid record, so the refusal can only come from
    // that value.
    std::memcpy(&mauvais[f.offset], &f.valeur, 4);
    Unite cible;
    EXPECT_EQ(Relire(mauvais, cible), -1) << f.offset;
    EXPECT_STREQ(cible.GetNamePtr(), "X,X cm");  // unchanged
  }
  // NaN needs its own case: it fails every ordered comparison, so a check written as "step <= 0"
  // would let it through.
  for (double pas : {0.0, -1.0, double(NAN), double(INFINITY)}) {
    std::vector<uint8_t> mauvais = bytes;
    std::memcpy(&mauvais[10296], &pas, 8);
    Unite cible;
    EXPECT_EQ(Relire(mauvais, cible), -1) << pas;
  }
  // A truncated record is refused with the file's status.
  Unite cible;
  // The cut falls in the last three bytes, after nearly all fields have been read; the target must
  // stay unchanged even then.
  EXPECT_NE(Relire(std::vector<uint8_t>(bytes.begin(), bytes.end() - 3), cible), 0);
  EXPECT_STREQ(cible.GetNamePtr(), "X,X cm");
}

}  // namespace
