// Tagged points (the eye of a view) and point pairs: both forms kept together, viewing directions
// and the flags of a pair.
#include <gtest/gtest.h>

#include "GeoTestUtil.h"
#include "geometry/PVec3.h"

namespace {

using PVec3Test = GeoTest;

// Checks that a tagged value returns matching coordinates in double and in long form, and that its
// kind, point, vector or null, decides what a direction or a distance means. Objects are set again
// and reused within a test, so an expectation depends on the calls before it. The point pair is
// checked last, for its two flags and its truncated forms.
TEST_F(PVec3Test, SettingFromDoublesKeepsBothForms) {
  PVec3 e;
  e.Init(XPoint3(1.7, -1.7, 2.0));
  EXPECT_TRUE(e.IsPoint());
  EXPECT_EQ(e.GetXPoint(), XPoint3(1.7, -1.7, 2.0));
  EXPECT_EQ(e.GetLPoint(), Point3(1, -1, 2));
  e.Init(Vecteur3(3, -4, 5));
  EXPECT_TRUE(e.IsVecteur());
  EXPECT_EQ(e.GetXVecteur(), XVecteur3(3, -4, 5));
  EXPECT_EQ(e.GetLVecteur(), Vecteur3(3, -4, 5));
  EXPECT_EQ(e.GetPoint(), XPoint3(3, -4, 5));  // the stored form whatever the kind
  // Set replaces the coordinates but not the kind, so the value is still a vector from the Init
  // before; 0.5 and -0.5 both truncate to 0.
  e.Set(0.5, 0.5, -0.5);
  EXPECT_TRUE(e.IsVecteur());
  EXPECT_EQ(e.GetLVecteur(), Vecteur3(0, 0, 0));
  e.Init();
  EXPECT_TRUE(e.IsNul());
  EXPECT_TRUE(e.EstVide());
  EXPECT_EQ(e.GetXPoint(), XPoint3());
  PVec3 c(e);
  EXPECT_TRUE(c.IsNul());
}

TEST_F(PVec3Test, ViewingDirectionAndDistance) {
  const XPoint3 origine;
  PVec3 e;
  e.Init(XPoint3(0, 0, 100));
  EXPECT_EQ(e.GetVecteur(origine), XVecteur3(0, 0, 100));
  EXPECT_EQ(e.GetVecteur(Point3(0, 0, 40)), Vecteur3(0, 0, 60));
  EXPECT_DOUBLE_EQ(e.Distance(XPoint3(0, 0, 97)), 3.0);
  // The same coordinates now count as a direction: the viewpoint (9, 9, 9) is ignored and the
  // distance becomes 0.
  e.SetVecteur();
  EXPECT_EQ(e.GetVecteur(XPoint3(9, 9, 9)), XVecteur3(0, 0, 100));
  EXPECT_EQ(e.Distance(origine), 0.0);
  e.Init(XVecteur3(0, 0, 1));
  EXPECT_EQ(e.GetVecteur(XPoint3(5, -5, 5)), XVecteur3(0, 0, 1));
  EXPECT_EQ(e.GetVecteur(Point3(5, -5, 5)), Vecteur3(0, 0, 1));
  e.SetNul();
  EXPECT_EQ(e.GetVecteur(XPoint3(1, 2, 3)), XVecteur3());
  EXPECT_EQ(e.GetVecteur(Point3(1, 2, 3)), Vecteur3());
  EXPECT_EQ(e.Distance(XPoint3(1, 2, 3)), 0.0);
}

TEST_F(PVec3Test, PairFlagsAndForms) {
  BipO b;
  b.Init(XPoint3(1, 1, 1), XPoint3(1, 1, 1));
  EXPECT_TRUE(b.EstVide());
  EXPECT_EQ(b.EstUtile(), 1);
  EXPECT_EQ(b.EstTableau(), 1);
  b.UnSet().UnSetTableau();
  EXPECT_EQ(b.EstUtile(), 0);
  EXPECT_EQ(b.EstTableau(), 0);
  b.Set(1).SetTableau(1);
  EXPECT_EQ(b.EstUtile(), 1);
  BipO c(b);
  EXPECT_EQ(c.EstTableau(), 1);
  c.Init();
  EXPECT_EQ(c.GetDeb(), XPoint3());
  EXPECT_EQ(c.EstUtile(), 1);

  BipO r;
  r.Init(XPoint3(0.6, 0, 0), XPoint3(2.2, 0, 0));
  EXPECT_FALSE(r.EstVide());
  // The difference is taken before truncating: 2.2 - 0.6 = 1.6 gives 1, while the truncated ends
  // differ by 2 - 0 = 2.
  EXPECT_EQ(r.GetLVec(), Vecteur3(1, 0, 0));
  EXPECT_EQ(r.GetLFin() - r.GetLDeb(), Vecteur3(2, 0, 0));
  EXPECT_EQ(r.GetLDeb(), Point3(0, 0, 0));
  EXPECT_NEAR(r.GetXVec().x, 1.6, 1e-12);
  EXPECT_EQ(r.GetXFin(), XPoint3(2.2, 0, 0));
}

}  // namespace
