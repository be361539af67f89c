// The table of the stored records of the foundation (tests/support/StoredRecords.h): dates, flag
// sets, units, unit records and the file header, each with its stored size and a change of its
// stored fields.
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/BDate.h"
#include "foundation/DFlag.h"
#include "foundation/FourCC.h"
#include "foundation/TKivFile.h"
#include "foundation/Unite.h"
#include "foundation/UniteListe.h"
#include "support/StoredRecords.h"

namespace kivtest {

template <>
struct Ligne<BDate> {
  static constexpr int32_t kTaille = 7;
  static void Changer(BDate& d) { d = BDate(2026, 12, 31, 23, 59, 58); }
};

template <>
struct Ligne<DFlag> {
  static constexpr int32_t kTaille = 16;
  static void Changer(DFlag& f) {
    f.SetON(1);
    f.SetON(128);
  }
  static void Verifier(DFlag& f) { EXPECT_TRUE(f.IsOn(128)); }
};

template <>
struct Ligne<DFlagDouble> {
  static constexpr int32_t kTaille = 32;
  static void Changer(DFlagDouble& f) {
    f.SetON(2);
    f.SetON(256);
  }
  static void Verifier(DFlagDouble& f) { EXPECT_TRUE(f.IsOn(256)); }
};

template <>
struct Ligne<Unite> {
  static constexpr int32_t kTaille = 10341;
  static void Changer(Unite& u) { u.InitPouce3(16); }
};

template <>
struct Ligne<ElemUnite> {
  static constexpr int32_t kTaille = 10342;
  static void Changer(ElemUnite& e) {
    Unite u;
    u.Initmm();
    e.IElemUnite(&u);
    e.Effacer();
  }
  static void Verifier(ElemUnite& e) { EXPECT_TRUE(e.EstEffacable()); }
};

template <>
struct Ligne<FileHead> {
  static constexpr int32_t kTaille = 32;
  static void Changer(FileHead& h) { h = gPrefUserDocHead; }
};

using Lignes = testing::Types<BDate, DFlag, DFlagDouble, Unite, ElemUnite, FileHead>;
INSTANTIATE_TYPED_TEST_SUITE_P(Foundation, EnregistrementTest, Lignes, NomDeLigne);

}  // namespace kivtest
