// Tests of the typed values: limits and clamping with their status bits, the kind checks of the
// typed reads, text forms under '.' and ',' locales, texts with length limits, and the file forms
// (including texts read from files that lack a terminator).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "ValeurTexte.h"
#include "foundation/EValue.h"
#include "foundation/TKivFile.h"
#include "platform/Locale.h"
#include "platform/Memory.h"
#include "support/MemoryFile.h"

namespace {

TEST(EValueTest, LimitsClampSetButNotTheCurrentValue) {
  ELong l(5);
  ASSERT_EQ(l.SetLimits(0, 3), 0);
  EXPECT_EQ(l.GetValeur(), 5);  // limits do not re-clamp
  l.Set(5);
  EXPECT_EQ(l.GetValeur(), 3);
  l.Set(-1);
  EXPECT_EQ(l.GetValeur(), 0);

  // Limits in the wrong order are refused whole.
  EXPECT_EQ(l.SetLimits(3, 3), -1);
  EXPECT_EQ(l.SetLimits(4, 3), -1);
  EXPECT_EQ(l.Min(), 0);
  EXPECT_EQ(l.Max(), 3);

  // Limits beyond the kind's range are clamped and flagged; a typed read clears the flags.
  EShort s;
  ASSERT_EQ(s.SetLimits(-40000, 10), 0);
  EXPECT_EQ(s.Min(), -32768);
  EXPECT_EQ(s.Max(), 10);
  EXPECT_EQ(s.GetStatut(), kEValueMinLimite);
  EUShort u;
  ASSERT_EQ(u.SetLimits(-1, 70000), 0);
  EXPECT_EQ(u.GetStatut(), kEValueMinLimite | kEValueMaxLimite);
  EXPECT_EQ(u.Max(), 65535);
  static_cast<uint16_t>(u);
  EXPECT_EQ(u.GetTypeMot(), kEValueShort);

  // Reals keep their limits as given, but Set clamps.
  EReel r;
  ASSERT_EQ(r.SetLimits(-1e300, 0.5), 0);
  r.Set(2.0);
  EXPECT_EQ(r.Get(), 0.5);
}

TEST(EValueTest, KindCodesAndAbsoluteLimits) {
  struct Cas {
    EValue* v;
    uint32_t code;
    double min, max;
  };
  EReel r;
  ELong l;
  EULong ul;
  EShort s;
  EUShort us;
  EVStr t;
  EValue plain;
  const Cas cas[] = {
      {&r, 1, -INFINITY, INFINITY},
      {&l, 2, -2147483648.0, 2147483647.0},
      {&ul, 2, 0, 4294967295.0},
      {&s, 3, -32768, 32767},
      {&us, 3, 0, 65535},
      {&t, 4, 0, 2047},
      {&plain, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.v->GetTypeMot(), c.code);
    EXPECT_EQ(c.v->Min(), c.min);
    EXPECT_EQ(c.v->Max(), c.max);
    EXPECT_EQ(c.v->MinAbs(), c.min);
    EXPECT_EQ(c.v->MaxAbs(), c.max);
  }
  EXPECT_EQ(r.EpsilonAbs(), 0x1p-63);
  EXPECT_EQ(plain.Epsilon(), 2147483647.0);
  EXPECT_EQ(plain.Init(), static_cast<int32_t>(kEValueMauvaisType));
  char out[8] = "x";
  EXPECT_EQ(plain.Get(out), static_cast<int32_t>(kEValueMauvaisType));
  EXPECT_STREQ(out, "x");
}

TEST(EValueTest, ReadingTheWrongKindGivesZeroAndLeavesTheBit) {
  ELong l(42);
  static_cast<EValue&>(l) = EValue();  // the kind word of a plain value: kind 0
  EXPECT_EQ(static_cast<int32_t>(l), 0);
  EXPECT_EQ(l.GetTypeMot(), kEValueMauvaisType);
  EXPECT_EQ(Texte(l), "untouched");
  l.Set(7);  // Set leaves the kind word alone
  EXPECT_EQ(l.GetTypeMot(), kEValueMauvaisType);

  // Assignment copies the kind word, value and limits; the next good read clears the bit.
  ELong bornee(9);
  bornee.SetLimits(0, 10);
  l = bornee;
  EXPECT_EQ(static_cast<int32_t>(l), 9);
  EXPECT_EQ(l.GetTypeMot(), kEValueLong);
  EXPECT_EQ(l.Max(), 10);
}

TEST(EValueTest, IntegerKindsScanADoubleAndClampIt) {
  EShort s;
  EXPECT_EQ(Lire(s, "12.9"), 1);
  EXPECT_EQ(s.GetValeur(), 12);
  EXPECT_EQ(Lire(s, "12"), 0);  // unchanged
  EXPECT_EQ(Lire(s, "99999"), 1);
  EXPECT_EQ(s.GetValeur(), 32767);
  EXPECT_EQ(Lire(s, "-12.9"), 1);
  EXPECT_EQ(s.GetValeur(), -12);

  ELong l;
  EXPECT_EQ(Lire(l, "1,5"), 1);  // no separator exchange for integers
  EXPECT_EQ(l.GetValeur(), 1);
  l.SetLimits(0, 100);
  EXPECT_EQ(Lire(l, "  250"), 1);
  EXPECT_EQ(l.GetValeur(), 100);

  EULong ul;
  EXPECT_EQ(Lire(ul, "5e9"), 1);
  EXPECT_EQ(ul.GetValeur(), 4294967295u);
  EXPECT_EQ(Texte(ul), "4294967295");
  EXPECT_EQ(Lire(ul, "-3"), 1);
  EXPECT_EQ(ul.GetValeur(), 0u);

  // Text that holds no number leaves every kind as it was and reports no change.
  EUShort us(40);
  EReel r(2.5);
  for (const char* rien : {"", "abc", " ,", "nan"}) {
    EXPECT_EQ(Lire(us, rien), 0) << rien;
    EXPECT_EQ(us.GetValeur(), 40);
  }
  for (const char* rien : {"", "abc", " ,"}) {
    EXPECT_EQ(Lire(r, rien), 0) << rien;
    EXPECT_EQ(r.Get(), 2.5);
  }
  EXPECT_EQ(s.SetStr(nullptr), 0);
  EXPECT_EQ(r.SetStr(nullptr), 0);
}

TEST(EValueTest, RealsExchangeTheDecimalSeparatorOfTheLocale) {
  {
    platform::ScopedLocale virgule(kVirgule);
    EReel r(2.5);
    EXPECT_EQ(Texte(r), "2,500000");
    EXPECT_EQ(Lire(r, "3,25"), 1);
    EXPECT_EQ(r.Get(), 3.25);
    char texte[] = "2.5";
    EXPECT_EQ(r.SetStr(texte), 1);
    EXPECT_EQ(r.Get(), 2.5);
    EXPECT_STREQ(texte, "2,5");  // the caller's text comes back with the user's separator

    EVStr t;
    t.Set(0.5);
    EXPECT_STREQ(t.GetPtr(), "0,500000");
    EXPECT_EQ(static_cast<double>(t), 0.5);
    EXPECT_STREQ(t.GetPtr(), "0,500000");  // reading the text does not rewrite it
  }
  platform::ScopedLocale point(kPoint);
  EReel r;
  EXPECT_EQ(Lire(r, "2,5"), 1);
  EXPECT_EQ(r.Get(), 2.0);
  r = EReel(2.5);
  EXPECT_EQ(Texte(r), "2.500000");

  // Reals store what they read, whatever their limits; a NaN always counts as a change.
  r.SetLimits(0, 1);
  EXPECT_EQ(Lire(r, "1e300"), 1);
  EXPECT_EQ(r.Get(), 1e300);
  EXPECT_EQ(Lire(r, "nan"), 1);
  EXPECT_EQ(Lire(r, "nan"), 1);
}

TEST(EValueTest, TextsKeepTheirLengthLimit) {
  EVStr t;
  ASSERT_EQ(t.SetLimits(0, 31), 0);
  const std::string quarante(40, 'a');
  EXPECT_EQ(Lire(t, quarante.c_str()), 1);
  EXPECT_EQ(std::strlen(t.GetPtr()), 31u);
  EXPECT_EQ(Lire(t, quarante.c_str()), 0);

  // Scratch character beyond the limit, real bytes within it.
  EVStr large;
  EXPECT_EQ(large[2047], large[0] + 2047);
  EXPECT_EQ(large[2048], &EVStr::gTrashChar);
  EXPECT_EQ(large[-1], &EVStr::gTrashChar);
  EXPECT_EQ(t[32], &EVStr::gTrashChar);
  *large[5000] = 'x';  // lands nowhere that matters
  EXPECT_EQ(large.GetPtr()[0], 0);

  // A text given from inside its own buffer.
  EVStr soi;
  Lire(soi, "abcdef");
  EXPECT_EQ(soi.SetStr(soi[2]), 1);
  EXPECT_STREQ(soi.GetPtr(), "cdef");

  char court[4];
  std::memset(court, 'z', sizeof court);
  EXPECT_EQ(soi.GetSTexte(court, 4), 0);
  EXPECT_EQ(std::string(court, 4), "cdef");  // no terminator when the text fills n
  char long_[8];
  std::memset(long_, 'z', sizeof long_);
  soi.GetSTexte(long_, 8);
  EXPECT_EQ(std::string(long_, 8), std::string("cdef\0\0\0\0", 8));

  platform::Handle h = soi.GetSTexteHandle();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(platform::getHandleSize(h), 4);
  EXPECT_EQ(std::string(*h, 4), "cdef");
  platform::disposeHandle(h);
}

TEST(EValueTest, TextsConvertToNumbers) {
  EVStr t;
  t.Set(static_cast<int32_t>(7));
  EXPECT_STREQ(t.GetPtr(), "7");
  EXPECT_EQ(static_cast<int32_t>(t), 7);
  t.Set(static_cast<int16_t>(-12));
  EXPECT_STREQ(t.GetPtr(), "-12");
  EXPECT_EQ(static_cast<uint16_t>(t), 0);  // clamped by the unsigned kind
  Lire(t, "70000");
  EXPECT_EQ(static_cast<int16_t>(t), 32767);
  EXPECT_EQ(static_cast<uint32_t>(t), 70000u);
  EXPECT_EQ(t.GetTypeMot(), kEValueStr);

  EVStr u;
  EXPECT_EQ(u.SetUniStr(u"caf\u00e9"), 1);
  EXPECT_STREQ(u.GetPtr(), "caf\x8e");  // Mac Roman
  ELong l;
  EXPECT_EQ(l.SetUniStr(u"12"), 1);
  EXPECT_EQ(l.GetValeur(), 12);
  EXPECT_TRUE(l.GetUniString().empty());
}

// Writes values to a memory file and gives back its bytes.
template <class... V>
std::vector<uint8_t> EcrireValeurs(V&... valeurs) {
  return kivtest::EcrireAvec([&](TKivFile* file) { return (valeurs.Write(file) | ...); });
}

TEST(EValueTest, FileFormsRoundTrip) {
  EReel r(1.5);
  ELong l(-2);
  EULong ul(3);
  EShort s(-4);
  EUShort us(5);
  EVStr t;
  Lire(t, "abc");
  t.SetLimits(0, 31);
  int32_t size = 0;
  for (EValue* v : std::initializer_list<EValue*>{&r, &l, &ul, &s, &us, &t})
    v->DoNeedDiskSpace(size);
  EXPECT_EQ(size, 24 + 12 + 12 + 6 + 6 + 2052);

  std::vector<uint8_t> bytes = EcrireValeurs(l, s, t);
  ASSERT_EQ(bytes.size(), 12u + 6u + 2052u);
  const std::vector<uint8_t> debut = {0xFE, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0x80,
                                      0xFF, 0xFF, 0xFF, 0x7F, 0xFC, 0xFF, 0x00, 0x80,
                                      0xFF, 0x7F, 'a',  'b',  'c',  0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 22), debut);
  EXPECT_EQ(bytes[18 + 2048], 0);   // minimum length 0
  EXPECT_EQ(bytes[18 + 2050], 31);  // maximum length 31

  std::vector<uint8_t> tout = EcrireValeurs(r, l, ul, s, us, t);
  TKivFile file;
  file.SpecifyMemory(&tout);
  ASSERT_EQ(file.OpenDataFork(kPermRead), 0);
  EReel r2;
  ELong l2;
  EULong ul2;
  EShort s2;
  EUShort us2;
  EVStr t2;
  int16_t status = r2.Read(&file);
  status |= l2.Read(&file);
  status |= ul2.Read(&file);
  status |= s2.Read(&file);
  status |= us2.Read(&file);
  status |= t2.Read(&file);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(r2.Get(), 1.5);
  EXPECT_EQ(l2.GetValeur(), -2);
  EXPECT_EQ(ul2.GetValeur(), 3u);
  EXPECT_EQ(s2.GetValeur(), -4);
  EXPECT_EQ(us2.GetValeur(), 5);
  EXPECT_STREQ(t2.GetPtr(), "abc");
  EXPECT_EQ(t2.Max(), 31);
  EXPECT_EQ(EcrireValeurs(r2, l2, ul2, s2, us2, t2), tout);
  // Nothing left: the transfer fails.
  EXPECT_NE(r2.Read(&file), 0);
}

// The value and limits of a stored form, each of type T, as bytes.
template <class T>
std::vector<uint8_t> Forme(T valeur, T min, T max) {
  return kivtest::EcrireAvec([&](TKivFile* file) {
    return static_cast<int16_t>(file->Write(&valeur) | file->Write(&min) | file->Write(&max));
  });
}

// A reader brings a value outside its limits inside them, and limits that are no range (a NaN,
// a minimum not below the maximum) back to the kind's absolute ones.
TEST(EValueTest, ValuesReadOutsideTheirLimitsAreBroughtInside) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Cas {
    double valeur, min, max;
    double lue, minLu, maxLu;
  };
  const Cas reels[] = {
      {1.5, 0, 2, 1.5, 0, 2},        // inside: as stored
      {5, 0, 2, 2, 0, 2},            // above the maximum
      {-5, 0, 2, 0, 0, 2},           // below the minimum
      {kNaN, 1, 2, 1, 1, 2},         // not a number: the limit nearest 0
      {kNaN, -3, -1, -1, -3, -1},    //
      {7, 3, 2, 7, -kInf, kInf},     // limits the wrong way round
      {7, kNaN, 2, 7, -kInf, kInf},  // a limit not a number
  };
  for (const Cas& c : reels) {
    SCOPED_TRACE(c.valeur);
    EReel r;
    ASSERT_EQ(kivtest::Lire(r, Forme(c.valeur, c.min, c.max)), 0);
    EXPECT_EQ(r.Get(), c.lue);
    EXPECT_EQ(r.Min(), c.minLu);
    EXPECT_EQ(r.Max(), c.maxLu);
  }

  // The integer kinds: the same rules at their own widths.
  ELong l;
  ASSERT_EQ(kivtest::Lire(l, Forme<int32_t>(500, -10, 10)), 0);
  EXPECT_EQ(l.GetValeur(), 10);
  ASSERT_EQ(kivtest::Lire(l, Forme<int32_t>(7, 9, 3)), 0);
  EXPECT_EQ(l.GetValeur(), 7);
  EXPECT_EQ(l.Min(), EValue::gMinAbsLong);
  EXPECT_EQ(l.Max(), EValue::gMaxAbsLong);
  EULong ul;
  ASSERT_EQ(kivtest::Lire(ul, Forme<uint32_t>(1, 5, 8)), 0);
  EXPECT_EQ(ul.GetValeur(), 5u);
  EShort s;
  ASSERT_EQ(kivtest::Lire(s, Forme<int16_t>(-100, -10, 10)), 0);
  EXPECT_EQ(s.GetValeur(), -10);
  EUShort us;
  ASSERT_EQ(kivtest::Lire(us, Forme<uint16_t>(3, 5, 5)), 0);
  EXPECT_EQ(us.GetValeur(), 3);
  EXPECT_EQ(us.Min(), 0);
  EXPECT_EQ(us.Max(), 65535);
}

TEST(EValueTest, TextsFromFilesAreAlwaysTerminatedAndCut) {
  // A buffer of 2048 letters without terminator, and a maximum length of 10.
  std::vector<uint8_t> bytes(2048 + 4, 'q');
  const uint8_t limites[4] = {0, 0, 10, 0};
  std::copy(limites, limites + 4, bytes.begin() + 2048);
  TKivFile file;
  file.SpecifyMemory(&bytes);
  ASSERT_EQ(file.OpenDataFork(kPermRead), 0);
  EVStr t;
  EXPECT_EQ(t.Read(&file), 0);
  EXPECT_EQ(std::string(t.GetPtr()), std::string(10, 'q'));
  file.CloseDataFork();

  // A maximum beyond the kind's range comes back to 2047, and byte 2047 is 0 on disk.
  bytes[2050] = 0xFF;
  bytes[2051] = 0xFF;
  ASSERT_EQ(file.OpenDataFork(kPermRead), 0);
  EXPECT_EQ(t.Read(&file), 0);
  EXPECT_EQ(t.Max(), 2047);
  EXPECT_EQ(std::strlen(t.GetPtr()), 2047u);
  file.CloseDataFork();

  *t[2047] = 'z';  // a store through the last byte does not reach the disk
  const std::vector<uint8_t> ecrit = EcrireValeurs(t);
  EXPECT_EQ(ecrit[2047], 0);
  EXPECT_EQ(ecrit[2046], 'q');
}

}  // namespace
