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

}  // namespace
