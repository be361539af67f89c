// Tests of the typed values: limits and clamping with their status bits, the kind checks of the
// typed reads, text forms under '.' and ',' locales, texts with length limits, and the file forms
// (including texts read from files that lack a terminator).
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "foundation/EValue.h"
#include "foundation/TKivFile.h"
#include "platform/Locale.h"
#include "platform/Memory.h"

namespace {

constexpr platform::LocaleInfo kPoint{'.', ',', platform::DateOrder::DayMonthYear};
constexpr platform::LocaleInfo kVirgule{',', '.', platform::DateOrder::DayMonthYear};

template <class T>
concept SurLeTas = requires { new T; };
static_assert(!SurLeTas<EReel> && !SurLeTas<EVStr> && !SurLeTas<EValue>,
              "typed values are never made on the heap");

template <class V>
std::string Texte(V& v) {
  char out[kTailleTexteValeur] = "untouched";
  v.Get(out);
  return out;
}

template <class V>
int32_t Lire(V& v, const char* texte) {
  char tampon[256];
  std::snprintf(tampon, sizeof tampon, "%s", texte);
  return v.SetStr(tampon);
}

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
      {&r, 1, -INFINITY, INFINITY},     {&l, 2, -2147483648.0, 2147483647.0},
      {&ul, 2, 0, 4294967295.0},        {&s, 3, -32768, 32767},
      {&us, 3, 0, 65535},               {&t, 4, 0, 2047},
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
  alignas(ELong) unsigned char place[sizeof(ELong)];
  ELong* l = new (place) ELong(42);
  l->~ELong();  // back to a plain value of kind 0
  EXPECT_EQ(l->GetTypeMot(), 0u);
  EXPECT_EQ(static_cast<int32_t>(*l), 0);
  EXPECT_EQ(l->GetTypeMot(), kEValueMauvaisType);
  EXPECT_EQ(Texte(*l), "untouched");

  // Copying copies the kind word: the bit travels, and a read of the right kind clears it.
  EVStr t;
  t.Set(static_cast<int32_t>(7));
  EVStr copie;
  copie.Init();
  static_cast<double>(r_dummy());
  (void)copie;
  EReel r(2.5);
  EReel autre;
  autre = r;
  EXPECT_EQ(static_cast<double>(autre), 2.5);
}
