// The building folder's rows of the stored-record table (tests/support/StoredRecords.h): the block,
// the opening and the face mesh (without points: its arrays need room after the element), each
// read as the database reads it, its three leading longs first.
#include <gtest/gtest.h>

#include <cstdint>

#include "elements/building/Bloc.h"
#include "elements/building/MultiFace.h"
#include "elements/building/Ouv.h"
#include "foundation/TKivFile.h"
#include "support/StoredRecords.h"

namespace kivtest {

namespace {

// Corners of a box moved away from the origin; marked modified, as every element read is, so
// that the flag word reads back as written.
void PlacerBoite(BlocGeo& b) {
  b.Modified();
  const Bloc source(XPoint3(1.5, -2, 3), XPoint3(400000, 20000.25, 250000));
  XPoint3 bas[4], haut[4];
  source.GetCoins(bas, haut);
  b.SetPtBasHaut(bas, haut);
}

}  // namespace

// An element record read as the database reads it: type, length and memory size, then the class's
// own reader.
template <class E>
struct Lu : E {
  int16_t Read(TKivFile* file) override {
    int16_t s = 0;
    for (int i = 0; i < 3; ++i) {
      int32_t v = 0;
      s |= file->Read(&v);
    }
    return s != 0 ? s : E::Read(file);
  }
};

template <>
struct Ligne<Lu<Bloc>> {
  static constexpr int32_t kTaille = 84 + 192 + 8;
  static void Changer(Bloc& b) {
    PlacerBoite(b);
    b.SetComposition(0x00010203);
    b.VisibiliteOFF(0x30);
    b.SetCouleur(0x00123456);
  }
  static void Verifier(Bloc& b) {
    EXPECT_EQ(b.GetComposition(), 0x00010203u);
    EXPECT_EQ(b.GetVisibilite(), kVisibiliteBloc & ~0x30u);
    EXPECT_EQ(b.PtHaut(2), XPoint3(400000, 20000.25, 250000));
  }
};

template <>
struct Ligne<Lu<Ouv>> {
  // 200 bytes past the Element3D part: eight corners and two longs.
  static constexpr int32_t kTaille = 84 + 200;
  static void Changer(Ouv& o) {
    PlacerBoite(o);
    o.SetComposition(-7);
    o.SetVisibilite(0x0ABC);
    o.SetOuvSansTab(1);
  }
  static void Verifier(Ouv& o) {
    EXPECT_EQ(o.GetComposition(), -7);
    EXPECT_EQ(o.GetVisibilite(), 0x0ABC);
    EXPECT_TRUE(o.IsOuvSansTab());
    EXPECT_EQ(o.PtBas(0), XPoint3(1.5, -2, 3));
  }
};

template <>
struct Ligne<Lu<MultiFace>> {
  static constexpr int32_t kTaille = 84 + 22;
  // Room for the mesh's fixed part: the reader checks the arrays against it.
  static void Preparer(MultiFace& m) { m.SetTailleMax(sizeof(MultiFace)); }
  static void Changer(MultiFace& m) {
    m.Modified();
    m.SetTexture(3);
    m.SetEpaisseur(2);
    m.SetTypeMF(5);
  }
  static void Verifier(MultiFace& m) {
    EXPECT_EQ(m.GetTexture(), 3);
    EXPECT_EQ(m.GetTypeMF(), 5);
  }
};

using Lignes = testing::Types<Lu<Bloc>, Lu<Ouv>, Lu<MultiFace>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Building, EnregistrementTest, Lignes, NomDeLigne);

}  // namespace kivtest
