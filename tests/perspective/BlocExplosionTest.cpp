// A block's services outside the perspective passes: its explosion into a geometry sink (faces
// with the openings cut out, edges, reveals), the positions where segments and lines cross its
// material, the point-in-material test, the neighbour filters and the measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DocumentPers.h"
#include "elements/building/Bloc.h"
#include "foundation/BilanPers.h"
#include "geometry/XDroite.h"
#include "hiddenline/EqListe.h"
#include "render/ProcAction.h"

namespace {

using namespace pers_essai;

// Sums what an explosion sends: segment lengths, face areas, counts.
class Releve : public ProcAction {
 public:
  explicit Releve(int32_t m) { mode = m; }
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override {
    ++segments;
    longueur += (q - p).Norme();
    return 0;
  }
  int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
    ++faces;
    aire += ((b - a) ^ (c - a)).Norme() / 2.0;
    return 0;
  }
  int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                     const XPoint3& d) override {
    ++faces;
    aire += ((c - a) ^ (d - b)).Norme() / 2.0;
    return 0;
  }
  int16_t ActionNormal(const XVecteur3& n) override {
    ++normales;
    return ProcAction::ActionNormal(n);
  }
  int32_t segments = 0, faces = 0, normales = 0;
  double longueur = 0.0, aire = 0.0;
};

// A wall 4 m long along x, 0.2 m thick, 2.5 m high, with a window 1 m by 1 m from x = 1 m to
// 2 m, z = 1 m to 2 m.
class BlocExplosionTest : public DocumentPers {
 protected:
  void SetUp() override {
    DocumentPers::SetUp();
    mur = Bloc3D(XPoint3(0, 0, 0), XPoint3(400000, 20000, 250000));
  }
  Bloc& Mur() { return *GetBloc(mur); }
  void Fenetre() { Ouverture(mur, true, 0, 20000, 100000, 200000, 100000, 200000); }

  uint32_t mur = 0;
};

constexpr double kM2 = 1e10;  // square metre in model units

TEST_F(BlocExplosionTest, FacesComeWithTheOpeningsCutOutAndTheRevealsAdded) {
  {
    Releve plein(kModeFaces);
    Mur().DoSegFac34(plein);
    // 2 × (4 × 2.5) + 2 × (0.2 × 2.5) + 2 × (4 × 0.2)
    EXPECT_NEAR(plein.aire / kM2, 22.6, 1e-3);
    EXPECT_EQ(plein.segments, 0);
  }
  Fenetre();
  Releve troue(kModeFaces);
  Mur().DoSegFac34(troue);
  // Less the window on both faces, plus its four reveals 0.2 m deep.
  EXPECT_NEAR(troue.aire / kM2, 22.6 - 2.0 + 4 * 0.2, 1e-2);
  EXPECT_EQ(troue.segments, 0) << "a faces-only sink gets no edge and no outline";
  EXPECT_GE(troue.normales, 6 + 4);
}

TEST_F(BlocExplosionTest, EdgesFollowTheVisibilityWordAndTheOutlineOfHoles) {
  Releve plein(kModeExplosion);
  Mur().DoSegFac34(plein);
  // The twelve edges: 4 × (4 + 0.2 + 2.5) m, and no outline left on the faces.
  EXPECT_NEAR(plein.longueur / 100000.0, 26.8, 1e-3);

  Mur().VisibiliteOFF(0xFFF);
  Releve sans(kModeExplosion);
  Mur().DoSegFac34(sans);
  EXPECT_NEAR(sans.longueur, 0.0, 1e-6);
  EXPECT_NEAR(sans.aire / kM2, 22.6, 1e-3);

  Mur().VisibiliteON(0xFFF);
  Fenetre();
  Releve troue(kModeExplosion);
  Mur().DoSegFac34(troue);
  // The window's outline on both faces (4 m each), and on its reveals' ends.
  EXPECT_GE(troue.longueur / 100000.0, 26.8 + 8.0 - 1e-3);
  EXPECT_EQ(EqPers::fAuxil->GetNbElem(), 0) << "the scratch list is left as it was found";
}

TEST_F(BlocExplosionTest, ATransparentBlockSendsItsEdgesButNoFace) {
  Mur().SetFlag(kElemTransparent, true);
  Releve r(kModeExplosion);
  Mur().DoSegFac34(r);
  EXPECT_EQ(r.faces, 0);
  EXPECT_EQ(r.segments, 12);
}

TEST_F(BlocExplosionTest, SegmentsCrossingTheWallMeetItsJambsOnly) {
  Fenetre();
  const XPoint3 a(-10000, 10000, 150000), b(410000, 10000, 150000);
  double t[8] = {};
  ASSERT_EQ(Mur().InterBip(a, b, t, 8), 2);
  EXPECT_NEAR(t[0], 110000, 1);
  EXPECT_NEAR(t[1], 210000, 1);
  EXPECT_EQ(Mur().InterBip(a, b, t, 1), 1) << "never more than the capacity";
  // Without the openings the segment runs in the material from face to face: nothing inside.
  EXPECT_EQ(Mur().InterBipSO(a, b, t, 8), 0);

  // The infinite line meets the block's volume where it enters and leaves the material: the
  // wall's end faces and the jambs, as signed distances along it from a.
  ASSERT_EQ(Mur().InterDroite(a, b, t, 8), 4);
  std::sort(t, t + 4);
  EXPECT_NEAR(t[0], 10000, 1);
  EXPECT_NEAR(t[1], 110000, 1);
  EXPECT_NEAR(t[2], 210000, 1);
  EXPECT_NEAR(t[3], 410000, 1);

  // A line farther from the block than its diagonal.
  EXPECT_EQ(Mur().InterDroite(XPoint3(0, 2000000, 0), XPoint3(1, 2000000, 0), t, 8), 0);

  // The line's pieces in the material, start and end of each.
  XDroite ligne;
  ligne.InitFini(a, b);
  ASSERT_EQ(Mur().InterBip2(ligne, t, 8), 4);
  std::sort(t, t + 4);
  EXPECT_NEAR(t[0], 10000, 1);
  EXPECT_NEAR(t[1], 110000, 1);
  EXPECT_NEAR(t[2], 210000, 1);
  EXPECT_NEAR(t[3], 410000, 1);
  EXPECT_EQ(Mur().InterBip2(ligne, t, 3), 2) << "pieces are answered whole";
}

TEST_F(BlocExplosionTest, PointsInTheOpeningOnTheJambOrInTheMasonry) {
  Fenetre();
  struct Cas {
    XPoint3 p;
    CodeVue attendu;
  };
  const Cas cas[] = {
      {XPoint3(150000, 10000, 150000), kCodeVI},  // in the window
      {XPoint3(100000, 10000, 150000), kCodePA},  // on a jamb
      {XPoint3(50000, 10000, 150000), kCodeCA},   // in the masonry
      {XPoint3(50000, 30000, 150000), kCodeVI},   // outside the wall
  };
  for (const Cas& c : cas) {
    const int32_t avant = NbBug(217);
    EXPECT_EQ(Mur().IsInStone(c.p), c.attendu) << c.p.x << " " << c.p.y;
    EXPECT_EQ(NbBug(217), avant + 1) << "each call is recorded";
  }
}

TEST_F(BlocExplosionTest, NeighbourFilterIsOneSubListStampedWithTheBlock) {
  Fenetre();
  alignas(8) unsigned char zone[16384];
  auto* l = new (zone) EqListe;
  l->Init(sizeof(zone), kCodeCA);
  l->AjouteFixe(kCodePA);
  Mur().CalculFiltre(*l, 3);
  ASSERT_EQ(l->GetNbElem(), 2);
  EXPECT_EQ(static_cast<uint32_t>(l->GetFirst()->GetIDElem()), mur);
  // The wall hides across its face 3 (y = 0), except through the window.
  EXPECT_EQ(l->ExactVoirP(XPoint3(50000, 10000, 150000)), kCodeCA);
  EXPECT_EQ(l->ExactVoirP(XPoint3(150000, 10000, 150000)), kCodeVI);
  EXPECT_EQ(l->ExactVoirP(XPoint3(50000, 10000, 300000)), kCodeVI);
}

TEST_F(BlocExplosionTest, AnEmptyBlockMakesNoFilterAndSaysSo) {
  const uint32_t plat = Bloc3D(XPoint3(0, 0, 0), XPoint3(100000, 10000, 0));
  alignas(8) unsigned char zone[4096];
  auto* l = new (zone) EqListe;
  l->Init(sizeof(zone), kCodeCA);
  l->AjouteFixe(kCodePA);
  auto& b = *GetBloc(plat);
  b.CalculFiltre(*l, 0);
  b.CalculFiltreVoisin(*l, 0);
  EXPECT_EQ(l->GetNbElem(), 1);
  EXPECT_EQ(NbBug(214), 1);
  EXPECT_EQ(NbBug(216), 1);
}

TEST_F(BlocExplosionTest, MeasuresOfASlopingSlabAreThoseOfItsBottomFaceAsBuilt) {
  Bloc& b = Mur();
  EXPECT_NEAR(b.GetMesureVolume(), 4e5 * 2e4 * 2.5e5, 1e3);
  XPoint3 bas[4], haut[4];
  b.GetCoins(bas, haut);
  // Lift the far end by 3 m: the bottom face is 5 m long along its slope.
  for (int i : {2, 3}) {
    bas[i].z += 300000;
    haut[i].z += 300000;
  }
  b.SetPtBasHaut(bas, haut);
  EXPECT_NEAR(b.GetMesureSurface(), 5e5 * 2e4, 1.0);
}

}  // namespace
