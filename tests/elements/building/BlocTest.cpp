// The block element: the edge-visibility word and the edges it lists, the copy initialiser, and
// the queries over the block's children.
#include <gtest/gtest.h>

#include "BlocEssai.h"
#include "database/Raccord.h"
#include "params/BlocParam.h"

using building_essai::BaseBlocs;

namespace {

TEST(Bloc, VisibilityWordAndListedEdges) {
  Bloc b;
  EXPECT_EQ(b.GetVisibilite(), 0x3FFFFu);
  // All bits are cleared first, since a new block starts at 0x3FFFF, so the later values depend
  // only on the twelve edge bits 0xFFF.
  b.VisibiliteOFF(0x3FFFF);
  b.VisibiliteON(0xFFF);
  // Face 0 owns bits 0, 4, 5 and 8 (0x131), and 0xFFF less 0x131 is 0xECE.
  b.VisibiliteFaceOFF(0);
  EXPECT_EQ(b.GetVisibilite(), 0xECEu);
  // Face 3's mask is 0x898. Its bits 3, 7 and 11 are still on, so only bit 4, the edge it shares
  // with face 0, comes back: 0xECE becomes 0xEDE.
  b.VisibiliteFaceON(3);
  EXPECT_TRUE(b.VisibiliteIs(0x898));
  // An empty mask asks for no edge, so it passes whatever the word holds.
  EXPECT_TRUE(b.VisibiliteIs(0));
  b.VisibiliteFaceOFF(6);  // no such face: nothing changes
  EXPECT_EQ(b.GetVisibilite(), 0xEDEu);

  b.VisibiliteON(0xFFF);
  // This hides the ring joining corners 0 to 3, leaving 8 of the 12 edges: the ring 4 to 7, then
  // the four edges between the rings.
  b.VisibiliteFaceOFF(4);
  uint32_t p[12], s[12];
  ASSERT_EQ(b.GetSegIndice(p, s), 8u);
  const uint32_t attendu[8][2] = {{4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(p[i], attendu[i][0]);
    EXPECT_EQ(s[i], attendu[i][1]);
  }
  b.VisibiliteOFF(0xFFF);
  EXPECT_EQ(b.GetSegIndice(p, s), 0u);
  // The qualified call reaches the base class listing, which ignores the visibility word and gives
  // all twelve edges.
  EXPECT_EQ(b.BlocGeo::GetSegIndice(p, s), 12u);
}

TEST(Bloc, CopyShowsEveryEdge) {
  Bloc a(XPoint3(0, 0, 0), XPoint3(1000, 2000, 3000));
  a.SetComposition(7);
  a.VisibiliteFaceOFF(1);
  Bloc c;
  // Points and composition come from the source, but its hidden face 1 does not: the word is set
  // to a constant.
  c.IBloc(a);
  EXPECT_EQ(c.GetVisibilite(), kVisibiliteBlocCopie);
  EXPECT_EQ(c.GetComposition(), 7u);
  EXPECT_EQ(c.PtHaut(2), a.PtHaut(2));
}

TEST(Bloc, SizesGoBackIntoTheBlockParameters) {
  // The extents along x, y and z come back as fLargeur, fLongueur and fHauteur.
  Bloc a(XPoint3(0, 0, 0), XPoint3(40000, 300000, 250000));
  a.SetComposition(9);
  a.SetCouleur(0xABCDEF);
  BlocParam p;
  a.GetVElemParam(&p);
  EXPECT_EQ(p.fAttribut, 9);
  EXPECT_EQ(p.fHauteur.Get(), 250000);
  EXPECT_EQ(p.fLongueur.Get(), 300000);
  EXPECT_EQ(p.fLargeur.Get(), 40000);
}

using BlocFamille = BaseBlocs;

TEST_F(BlocFamille, FaceMeshesJointsAndColour) {
  const uint32_t b1 = AjouterBoite(XPoint3(0, 0, 0), XPoint3(100000, 40000, 250000));
  const uint32_t b2 = AjouterBoite(XPoint3(0, 40000, 0), XPoint3(40000, 200000, 250000));
  const uint32_t m0 = AjouterFaceDeBloc(b1, 0);
  const uint32_t m2 = AjouterFaceDeBloc(b1, 2);
  // b2 is the mere of a T joint on its face 0.
  const uint32_t t = Ajouter(kTypeRaccordT, sizeof(RaccordT), [&](ElemBase* e) {
    static_cast<RaccordT*>(e)->IRaccordT(&base, nullptr, b1, b2, 1, 0);
  });
  (void)t;

  Bloc* bloc = GetBloc(b1);
  // Meshes are found by face number, not by order of creation, and a face without one gives null.
  EXPECT_EQ(bloc->GetEnfantMultiFace(2)->GetID(), m2);
  EXPECT_EQ(bloc->GetEnfantMultiFace(0)->GetID(), m0);
  EXPECT_EQ(bloc->GetEnfantMultiFace(3), nullptr);

  bloc->SetCouleur(0x123456);
  EXPECT_EQ(base.GetElemBase(m2)->GetCouleur(1), 0x123456u);

  ElemBase* j = nullptr;
  EXPECT_EQ(GetBloc(b2)->GetEnfantRaccord(0, &j, 0), 0u);  // only its mere
  // A last argument of 1 also accepts joints where the block is the mere. With 0 it must be the
  // other member, as b1 is on its face 1.
  EXPECT_EQ(GetBloc(b2)->GetEnfantRaccord(0, &j, 1), kTypeRaccordT);
  EXPECT_EQ(GetBloc(b1)->GetEnfantRaccord(1, &j, 0), kTypeRaccordT);
}

}  // namespace
