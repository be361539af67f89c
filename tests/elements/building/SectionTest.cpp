// Cuts by the working plane: a box cut horizontally, faces lying in or touching the plane, and the
// room the block cut needs.
#include <gtest/gtest.h>

#include "BlocEssai.h"
#include "elements/building/Section.h"

using building_essai::Proche;

namespace {

TEST(Section, HorizontalCutThroughABox) {
  const Bloc b(XPoint3(0, 0, 0), XPoint3(100, 200, 300));
  Section s;
  s.Init(XPoint3(0, 0, 150), XVecteur3(0, 0, 1000));
  EXPECT_EQ(s.GetNormale(), XVecteur3(0, 0, 1));
  ElemSec cuts[6];
  ASSERT_EQ(s.Coupe(b, cuts, 6), 4);
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(cuts[j].fFace, j);
    EXPECT_EQ(cuts[j].fDebut.z, 150);
    EXPECT_EQ(cuts[j].fFin.z, 150);
  }
  EXPECT_TRUE(Proche(cuts[0].fDebut, XPoint3(0, 200, 150)));
  EXPECT_TRUE(Proche(cuts[0].fFin, XPoint3(0, 0, 150)));
  EXPECT_EQ(s.Coupe(b, cuts, 5), 0);
}

TEST(Section, FacesInOrTouchingThePlaneGiveNoSegment) {
  const Bloc b(XPoint3(0, 0, 0), XPoint3(100, 200, 300));
  Section s;
  s.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));  // the plane of the bottom face
  ElemSec cuts[6];
  // The bottom lies in the plane (four points, no segment); each side meets it along its bottom
  // edge (two corners).
  EXPECT_EQ(s.Coupe(b, cuts, 6), 4);
  for (int j = 0; j < 4; ++j) EXPECT_NE(cuts[j].fFace, 4);

  // A plane through one corner only.
  s.Init(XPoint3(0, 0, 0), XVecteur3(1, 1, 1));
  EXPECT_EQ(s.Coupe(b, cuts, 6), 0);
  XPoint3 face[4] = {XPoint3(0, 0, 0), XPoint3(0, 200, 0), XPoint3(100, 200, 0),
                     XPoint3(100, 0, 0)};
  XPoint3 out[4];
  EXPECT_EQ(s.Coupe(4, face, out), 1);
  ElemSec cut;
  EXPECT_FALSE(s.Coupe(face, cut, 7, 4));
  EXPECT_EQ(cut.fElement, 0u);
  EXPECT_EQ(cut.fFace, -1);
}

// The block's cut is that of each of its six faces cut alone, corners on the plane included.
TEST(Section, BlockCutIsTheCutOfEachFace) {
  Bloc b(XPoint3(0, 0, 0), XPoint3(100, 200, 300));
  const XPoint3 bas[4] = {XPoint3(0, 0, 0), XPoint3(100, 10, 0), XPoint3(120, 200, 20),
                          XPoint3(-5, 190, 0)};
  const XPoint3 haut[4] = {XPoint3(0, 0, 300), XPoint3(100, 10, 310), XPoint3(120, 200, 300),
                           XPoint3(-5, 190, 280)};
  b.SetPtBasHaut(bas, haut);
  const struct {
    XPoint3 point;
    XVecteur3 normale;
  } plans[] = {
      {XPoint3(0, 0, 150), XVecteur3(0, 0, 1)},   {XPoint3(0, 0, 0), XVecteur3(0, 0, 1)},
      {XPoint3(50, 0, 0), XVecteur3(1, 0, 0)},    {XPoint3(100, 10, 0), XVecteur3(1, 1, 1)},
      {XPoint3(0, 0, 300), XVecteur3(0, 0, 1)},   {XPoint3(60, 100, 150), XVecteur3(1, -2, 3)},
      {XPoint3(-5, 190, 0), XVecteur3(0, 1, 0)},  {XPoint3(0, 0, 1000), XVecteur3(0, 0, 1)},
  };
  for (const auto& p : plans) {
    SCOPED_TRACE(::testing::Message() << p.normale.x << " " << p.normale.y << " " << p.normale.z);
    Section s;
    s.Init(p.point, p.normale);
    ElemSec attendus[6];
    int32_t n = 0;
    for (int j = 0; j < 6; ++j) {
      const XPoint3 face[4] = {bas[j % 4], bas[(j + 1) % 4], haut[(j + 1) % 4], haut[j % 4]};
      if (s.Coupe(j < 4 ? face : j == 4 ? bas : haut, attendus[n], b.GetID(), j)) ++n;
    }
    ElemSec cuts[6];
    ASSERT_EQ(s.Coupe(b, cuts, 6), n);
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_EQ(cuts[k].fFace, attendus[k].fFace);
      EXPECT_EQ(cuts[k].fDebut, attendus[k].fDebut);
      EXPECT_EQ(cuts[k].fFin, attendus[k].fFin);
    }
  }
}

// The cache answers the cut of the block as it is now, by the plane asked: after the block moved,
// after the plane changed, and for another block under the same number.
TEST(Section, CacheFollowsTheBlockAndThePlane) {
  Bloc b(XPoint3(0, 0, 0), XPoint3(100, 200, 300));
  b.SetID(3);
  CacheSections cache;
  const auto memes = [&](const XPoint3& point, const XVecteur3& normale, const Bloc& bloc) {
    Section s;
    s.Init(point, normale);
    ElemSec attendus[6], cuts[6];
    const int32_t n = s.Coupe(bloc, attendus, 6);
    ASSERT_EQ(cache.Coupe(bloc, point, normale, cuts, 6), n);
    for (int32_t k = 0; k < n; ++k) {
      EXPECT_EQ(cuts[k].fElement, 3u);
      EXPECT_EQ(cuts[k].fFace, attendus[k].fFace);
      EXPECT_EQ(cuts[k].fDebut, attendus[k].fDebut);
      EXPECT_EQ(cuts[k].fFin, attendus[k].fFin);
    }
  };
  const XPoint3 o(0, 0, 150);
  const XVecteur3 z(0, 0, 1);
  memes(o, z, b);
  memes(o, z, b);  // from the cache
  XPoint3 bas[4], haut[4];
  b.GetPtBasHaut(bas, haut);
  haut[2].z = 100;  // one top corner below the plane
  b.SetPtBasHaut(bas, haut);
  memes(o, z, b);
  memes(XPoint3(50, 0, 0), XVecteur3(1, 0, 0), b);
  memes(o, z, b);
  Bloc autre(XPoint3(0, 0, 200), XPoint3(10, 10, 400));  // not cut at 150
  autre.SetID(3);
  memes(o, z, autre);
}

}  // namespace
