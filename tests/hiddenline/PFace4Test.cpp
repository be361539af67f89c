// The plain quadrilateral: a table of shapes through every shape test, the bow-tie repair, near
// corners, plane cuts, strips, and the enclosing face of a polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "MoteurTest.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/PFace4.h"

namespace {
using PFace4Test = MoteurTest;

PFace4 Carre() { return PFace4(P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)); }
// P1 pushed inside the triangle P0 P2 P3.
PFace4 Dard() { return PFace4(P(0, 0), P(2000, 1000), P(4000, 0), P(2000, 4000)); }
}  // namespace

TEST_F(PFace4Test, ShapeTestsOverATableOfQuadrilaterals) {
  const struct {
    const char* nom;
    PFace4 f;
    bool papillon;
    int32_t coin, interne, ligne;
    bool convexe, concave, coherent;
    int32_t presqueConfondu, nbProche;
    bool alignement, englobante;
  } cas[] = {
      {"square", Carre(), false, -1, -1, 0, true, false, true, -1, 0, false, true},
      {"dart", Dard(), false, 1, 1, 1, false, true, false, -1, 0, false, true},
      // The square with P2 and P3 exchanged.
      {"bow-tie", PFace4(P(0, 0), P(1000, 0), P(0, 1000), P(1000, 1000)), true, -2, 0, 255, false,
       false, false, -1, 0, false, true},
      // A triangle whose first two corners are near: convex, but not a usable face.
      {"near corners", PFace4(P(0, 0), P(1, 0), P(1000, 1000), P(0, 1000)), false, -1, 0, 0, true,
       false, false, 0, 1, false, true},
      // Four aligned corners: no normal, and both diagonal tests fail as for a bow-tie.
      {"aligned", PFace4(P(0, 0), P(1000, 0), P(2000, 0), P(3000, 0)), true, -2, -1, 255, false,
       false, false, -1, 0, true, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    gBilanPers.RAZGenerale();
    EXPECT_EQ(c.f.EstPapillon(), c.papillon);
    EXPECT_EQ(c.f.CoinConcave(), c.coin);
    EXPECT_EQ(Nb(544), c.coin == -2 ? 1 : 0);
    EXPECT_EQ(c.f.LigneConcave(), c.ligne);
    EXPECT_EQ(Nb(781), c.ligne == 255 ? 1 : 0);
    EXPECT_EQ(c.f.CoinInterne(), c.interne);
    EXPECT_EQ(c.f.EstConvexe(), c.convexe);
    EXPECT_EQ(c.f.EstConcave(), c.concave);
    EXPECT_EQ(c.f.IsCoherent(), c.coherent);
    EXPECT_EQ(c.f.GetPresqueConfondu(), c.presqueConfondu);
    EXPECT_EQ(c.f.GetNombreProche(), c.nbProche);
    EXPECT_EQ(c.f.ContientAlignement(), c.alignement);
    EXPECT_TRUE(c.f.EstPresqueCoplanaire());
    XPoint3 out[4];
    EXPECT_EQ(GetFaceEnglobante(XPlan(), out, c.f.GetPoints(), 4), c.englobante);
  }
  EXPECT_EQ(Fichier(544), "Source/S2/Pers/S/PersGeo");
  EXPECT_EQ(Classe(544), "PFace4");
}

TEST_F(PFace4Test, BowTiesArePutBackInOrder) {
  // Crossing at the sides 1-2 and 3-0: P2 and P3 exchanged.
  PFace4 a(P(0, 0), P(1000, 0), P(0, 1000), P(1000, 1000));
  EXPECT_EQ(a.EnlevePapillon(), 3);
  EXPECT_FALSE(a.EstPapillon());
  EXPECT_EQ(a.GetPoint(2), P(1000, 1000));
  EXPECT_TRUE(a.IsCoherent());
  // Crossing at the sides 0-1 and 2-3: P1 and P2 exchanged.
  PFace4 b(P(0, 0), P(1000, 1000), P(1000, 0), P(0, 1000));
  EXPECT_EQ(b.EnlevePapillon(), 1);
  EXPECT_FALSE(b.EstPapillon());
  EXPECT_EQ(b.GetPoint(1), P(1000, 0));
  PFace4 c = Carre();
  EXPECT_EQ(c.EnlevePapillon(), 0);
  EXPECT_EQ(c.GetPoint(3), P(0, 1000));
}

TEST_F(PFace4Test, CoincidingCornersInTestOrder) {
  const struct {
    PFace4 f;
    int32_t confondu, presque, nb;
  } cas[] = {
      {PFace4(P(0, 0), P(0, 0), P(5, 5), P(5, 5)), 0, 0, 2},
      {PFace4(P(0, 0), P(9, 0), P(0, 0), P(0, 9)), 20, 20, 1},
      {PFace4(P(0, 0), P(9, 0), P(0, 9), P(9, 0)), 13, 13, 1},
      {PFace4(P(0, 0), P(9, 0), P(9, 9), P(1, 1)), -1, 3, 1},  // near, not equal
      {PFace4(P(3, 3), P(3, 3), P(3, 3), P(4, 4)), 0, 0, 6},
      {Carre(), -1, -1, 0},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(c.f.GetConfondu(), c.confondu);
    EXPECT_EQ(c.f.GetPresqueConfondu(), c.presque);
    EXPECT_EQ(c.f.GetNombreProche(), c.nb);
  }
}

TEST_F(PFace4Test, MeasuresAndSetting) {
  const PFace4 carre = Carre();
  EXPECT_EQ(carre.GetPoint(1.0, 1.0), carre.GetPoint(0));
  EXPECT_EQ(carre.GetPoint(0.0, 1.0), carre.GetPoint(1));
  EXPECT_EQ(carre.GetPoint(0.0, 0.0), carre.GetPoint(2));
  EXPECT_EQ(carre.GetPoint(1.0, 0.0), carre.GetPoint(3));
  EXPECT_EQ(carre.GetCentre(), P(500, 500));
  EXPECT_EQ(carre.GetNormal(), XVecteur3(0, 0, 1));
  EXPECT_EQ(carre.GetAire(), 1e6);
  EXPECT_EQ(Dard().GetAire(), 6e6);
  EXPECT_DOUBLE_EQ(carre.GetMesureVolumePyramide(P(0, 0, 3000)), 1e9);
  EXPECT_EQ(carre.GetLointain(), P(2000, 2000));
  EXPECT_TRUE(Proche(carre.Projette(P(3, 4, 5)), P(3, 4, 0)));

  // The first corner triple is degenerate: the normal comes from the next one.
  const PFace4 tri(P(0, 0), P(0, 0), P(1000, 0), P(0, 1000));
  EXPECT_EQ(tri.GetNormal(), XVecteur3(0, 0, 1));
  EXPECT_FALSE(tri.EstVide());
  const PFace4 plat(P(0, 0), P(1000, 0), P(2000, 0), P(3000, 0));
  EXPECT_TRUE(plat.EstVide());
  EXPECT_TRUE(plat.IsAplati());
  EXPECT_FALSE(carre.IsAplati());
  EXPECT_TRUE(plat.EstCoplanaire());

  PFace4 gauche = Carre();
  gauche.Init(P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000, 0.05));
  EXPECT_FALSE(gauche.EstCoplanaire());
  EXPECT_TRUE(gauche.EstPresqueCoplanaire());
  gauche.Init(P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000, 5));
  EXPECT_FALSE(gauche.EstPresqueCoplanaire());
  EXPECT_FALSE(gauche.IsCoherent());

  const PFace4 dard = Dard();
  EXPECT_EQ(dard.Min(), P(0, 0));
  EXPECT_EQ(dard.Max(), P(4000, 4000));
  const Envelope e = dard.GetVolume();
  EXPECT_EQ(e.GetCentre(), P(2000, 2000));

  PFace4 f;
  f.Init3(P(0, 0), P(100, 0), P(100, 100));
  EXPECT_EQ(f.GetPoint(3), P(0, 100));
  EXPECT_TRUE(f.Init3Test(P(0, 0), P(100, 0), P(100, 100)));
  EXPECT_FALSE(f.Init3Test(P(0, 0), P(1, 0), P(100, 100)));  // two near points
  EXPECT_EQ(f.GetPoint(3), P(99, 100));
  EXPECT_FALSE(f.Init3Test(P(0, 0), P(100, 0), P(300, 0)));  // aligned
  EXPECT_EQ(f.GetPoint(2), P(0, 0));
  f.Init1(P(7, 7, 7));
  EXPECT_EQ(f.GetConfondu(), 0);
}

// A face with an edge of tiny extent, or of huge extent, still has a unit normal, and the tiny one
// finite measures: the squares of its cross product fall outside the doubles and its length reads
// 0 or infinite.
TEST_F(PFace4Test, AFaceOfTinyOrHugeExtentHasAUnitNormal) {
  const struct {
    PFace4 f;
    XVecteur3 normale;
  } cas[] = {
      // A wall's side whose corner 5000 was read as 9.75e-310.
      {PFace4(XPoint3(0, 200, 0), XPoint3(9.75e-310, 200, 0), XPoint3(5000, 200, 2500),
              XPoint3(0, 200, 2500)),
       XVecteur3(0, -1, 0)},
      {PFace4(XPoint3(0, 0, 0), XPoint3(1e-200, 0, 0), XPoint3(1e-200, 1e-200, 0),
              XPoint3(0, 1e-200, 0)),
       XVecteur3(0, 0, 1)},
      {PFace4(XPoint3(0, 0, 0), XPoint3(1e200, 0, 0), XPoint3(1e200, 1e200, 0),
              XPoint3(0, 1e200, 0)),
       XVecteur3(0, 0, 1)},
  };
  for (const auto& c : cas) {
    const XVecteur3 n = c.f.GetNormal();
    EXPECT_TRUE(Proche(XPoint3(n.x, n.y, n.z), XPoint3(c.normale.x, c.normale.y, c.normale.z)))
        << n.x << " " << n.y << " " << n.z;
  }
  // The wall's side: the volume of the pyramid from a point 1000 off the face.
  EXPECT_DOUBLE_EQ(cas[0].f.GetMesureVolumePyramide(XPoint3(0, 1200, 0)),
                   1000.0 * cas[0].f.GetAire() / 3.0);
  EXPECT_TRUE(Proche(cas[0].f.Projette(XPoint3(1, 1200, 3)), XPoint3(1, 200, 3)));
}

TEST_F(PFace4Test, CentredRectangles) {
  PFace4 f;
  f.InitCentre(P(0, 0), XVecteur3(0, 0, 1), 100.0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(std::fabs(f.GetPoint(i).x), 100.0);
    EXPECT_DOUBLE_EQ(std::fabs(f.GetPoint(i).y), 100.0);
  }
  EXPECT_EQ(f.GetCentre(), P(0, 0));
  EXPECT_TRUE(f.EstConvexe());
  // The half-sides follow the components of v: the corner P0 is the centre plus v, P2 minus v.
  f.InitCentre(P(10, 20, 30), XVecteur3(0, 0, 1), XVecteur3(30, 70, 0));
  EXPECT_TRUE(Proche(f.GetPoint(0), P(40, 90, 30)));
  EXPECT_TRUE(Proche(f.GetPoint(2), P(-20, -50, 30)));
  EXPECT_NEAR(f.GetAire(), 60.0 * 140.0, 1e-6);
}

TEST_F(PFace4Test, CutByAPlane) {
  const PFace4 carre = Carre();
  XPoint3 out[4];
  ASSERT_EQ(carre.Coupe(XPlan(P(500, 0), XVecteur3(1, 0, 0)), out), 2);
  EXPECT_TRUE(Proche(out[0], P(500, 0)));
  EXPECT_TRUE(Proche(out[1], P(500, 1000)));
  // Through the diagonal: the two corners on the plane, once each.
  ASSERT_EQ(carre.Coupe(XPlan(P(0, 0), XVecteur3(1, -1, 0)), out), 2);
  EXPECT_EQ(out[0], P(0, 0));
  EXPECT_EQ(out[1], P(1000, 1000));
  EXPECT_EQ(carre.Coupe(XPlan(P(0, 0, 10), XVecteur3(0, 0, 1)), out), 0);

  EXPECT_EQ(carre.Voir(XPlan(P(0, 0, 10), XVecteur3(0, 0, 1))), kCodeCA);
  EXPECT_EQ(carre.Voir(XPlan(P(0, 0, 0), XVecteur3(0, 0, 1))), kCodePA);
  EXPECT_EQ(carre.Voir(XPlan(P(500, 0), XVecteur3(1, 0, 0))), kCodePA);
  EXPECT_EQ(carre.Voir(XPlan(P(0, 0), XVecteur3(1, 0, 0))), kCodeVI);  // an edge on the plane
}

TEST_F(PFace4Test, StripCounts) {
  // 1000 across P0-P1, 3000 across P0-P3.
  const PFace4 f(P(0, 3000), P(1000, 3000), P(1000, 0), P(0, 0));
  const struct {
    double w;
    int32_t v, h;
  } cas[] = {
      {5000, 1, 1},  {3000, 2, 1}, {1001, 3, 1}, {1000, 4, 2},
      {100, 20, 11}, {1, 20, 20},  {0, 20, 20},  // never more than 20
      {-5, 1, 1},  // a width that is not positive still gives one strip
  };
  for (const auto& c : cas) {
    EXPECT_EQ(f.GetNbSousFaceV(c.w), c.v) << c.w;
    EXPECT_EQ(f.GetNbSousFaceH(c.w), c.h) << c.w;
  }
}

TEST_F(PFace4Test, StripsTileTheFace) {
  const PFace4 f(P(0.1, 1000.7, 3.3), P(1000.3, 1100.9, 0.7), P(900.9, 0.3, 0.1), P(0.3, 0.1, 0.2));
  const int32_t b = 3;
  PFace4 s[b];
  for (int32_t a = 0; a < b; ++a) f.GetSousFaceV(s[a], a, b);
  EXPECT_EQ(s[0].GetPoint(2), f.GetPoint(2));
  EXPECT_EQ(s[0].GetPoint(3), f.GetPoint(3));
  EXPECT_EQ(s[b - 1].GetPoint(0), f.GetPoint(0));
  EXPECT_EQ(s[b - 1].GetPoint(1), f.GetPoint(1));
  for (int32_t a = 0; a + 1 < b; ++a) {
    EXPECT_EQ(s[a].GetPoint(0), s[a + 1].GetPoint(3));
    EXPECT_EQ(s[a].GetPoint(1), s[a + 1].GetPoint(2));
  }
  EXPECT_TRUE(Proche(s[1].GetPoint(3), f.GetPoint(3) + (f.GetPoint(0) - f.GetPoint(3)) / 3.0));

  for (int32_t a = 0; a < b; ++a) f.GetSousFaceH(s[a], a, b);
  EXPECT_EQ(s[0].GetPoint(1), f.GetPoint(1));
  EXPECT_EQ(s[0].GetPoint(2), f.GetPoint(2));
  EXPECT_EQ(s[b - 1].GetPoint(0), f.GetPoint(0));
  EXPECT_EQ(s[b - 1].GetPoint(3), f.GetPoint(3));
  for (int32_t a = 0; a + 1 < b; ++a) {
    EXPECT_EQ(s[a].GetPoint(0), s[a + 1].GetPoint(1));
    EXPECT_EQ(s[a].GetPoint(3), s[a + 1].GetPoint(2));
  }

  PFace4 g;
  f.GetSousFaceV(g, 0, 1);
  EXPECT_EQ(g.GetPoint(0), f.GetPoint(0));
  EXPECT_EQ(g.GetPoint(2), f.GetPoint(2));
  f.GetSousFaceHV(g, 0, 1, 0, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.GetPoint(i), f.GetPoint(i));
  // The last column of the last row holds P0, the first of the first P2; cells share corners.
  f.GetSousFaceHV(g, 3, 4, 1, 2);
  EXPECT_EQ(g.GetPoint(0), f.GetPoint(0));
  PFace4 voisin;
  f.GetSousFaceHV(voisin, 2, 4, 1, 2);
  EXPECT_EQ(voisin.GetPoint(0), g.GetPoint(1));
  f.GetSousFaceHV(g, 0, 4, 0, 2);
  EXPECT_EQ(g.GetPoint(2), f.GetPoint(2));
}

TEST_F(PFace4Test, EnclosingFace) {
  const XPlan sol(P(0, 0), XVecteur3(0, 0, 1));
  XPoint3 out[4];
  // More than four points: the bounding rectangle in the plane.
  const XPoint3 cinq[5] = {P(0, 0), P(400, -100), P(800, 200), P(300, 600), P(-200, 300)};
  ASSERT_TRUE(GetFaceEnglobante(sol, out, cinq, 5));
  EXPECT_TRUE(Proche(out[0], P(-200, -100)));
  EXPECT_TRUE(Proche(out[1], P(-200, 600)));
  EXPECT_TRUE(Proche(out[2], P(800, 600)));
  EXPECT_TRUE(Proche(out[3], P(800, -100)));
  PFace4 f;
  ASSERT_TRUE(f.InitFaceEnglobante(sol, cinq, 5));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.GetPoint(i), out[i]);
  const XPoint3 ligne[5] = {P(0, 0), P(100, 0), P(200, 0), P(300, 0), P(400, 0)};
  EXPECT_FALSE(GetFaceEnglobante(sol, out, ligne, 5));  // no height

  // Four points: the dart's re-entrant corner P1 becomes the corner closing the parallelogram of
  // P0, P2, P3.
  const PFace4 dard = Dard();
  ASSERT_TRUE(GetFaceEnglobante(sol, out, dard.GetPoints(), 4));
  EXPECT_EQ(out[0], dard.GetPoint(3));
  EXPECT_EQ(out[1], dard.GetPoint(0));
  EXPECT_EQ(out[2], P(2000, -4000));
  EXPECT_EQ(out[3], dard.GetPoint(2));
  ASSERT_TRUE(GetFaceEnglobante(sol, out, Carre().GetPoints(), 4));
  EXPECT_EQ(out[2], P(1000, 1000));

  // Three points: the parallelogram; aligned or too few, no face and all corners at the origin.
  const XPoint3 trois[3] = {P(0, 0), P(100, 0), P(100, 100)};
  ASSERT_TRUE(GetFaceEnglobante(sol, out, trois, 3));
  EXPECT_EQ(out[3], P(0, 100));
  const XPoint3 alignes[3] = {P(0, 0), P(100, 0), P(300, 0)};
  for (int32_t n : {3, 2, 0}) {
    out[0] = P(9, 9);
    EXPECT_FALSE(GetFaceEnglobante(sol, out, alignes, n)) << n;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], P(0, 0)) << n;
  }
  EXPECT_EQ(Nb(442), 1);
  EXPECT_EQ(Fichier(442), "Source/S2/Pers/S/Plan");
  EXPECT_EQ(Classe(442), "Fonc. Plan");

  gBilanPers.RAZGenerale();
  EXPECT_TRUE(f.InitFaceEnglobante(trois, 3));
  EXPECT_EQ(f.GetPoint(3), P(0, 100));
  EXPECT_FALSE(f.InitFaceEnglobante(trois, 2));
  EXPECT_EQ(f.GetPoint(0), P(0, 0));
  EXPECT_FALSE(f.InitFaceEnglobante(trois, 0));
  EXPECT_EQ(Nb(442), 1);
  EXPECT_EQ(Fichier(442), "Source/S2/Pers/S/PersGeo");
  EXPECT_EQ(Total(), 1);
  // The plane fitted through the points gives the same rectangle, up to the corners' order.
  ASSERT_TRUE(f.InitFaceEnglobante(cinq, 5));
  EXPECT_TRUE(Proche(f.GetCentre(), P(300, 250)));
  EXPECT_NEAR(f.GetAire(), 1000.0 * 700.0, 1e-6);
}

TEST_F(PFace4Test, ClearParallelograms) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* nom;
    XPoint3 t[4];
    bool net;
  } cas[] = {
      {"square", {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)}, true},
      {"slanted, in space", {P(1, 2, 3), P(901, 2, 303), P(951, 602, 303), P(51, 602, 3)}, true},
      {"fourth corner off", {P(0, 0), P(1000, 0), P(1000, 1000.001), P(0, 1000)}, false},
      {"trapezoid", {P(0, 0), P(1000, 0), P(700, 500), P(300, 500)}, false},
      {"side of 1/32", {P(0, 0), P(0.03125, 0), P(0.03125, 9), P(0, 9)}, true},
      {"side of 1/64", {P(0, 0), P(0.015625, 0), P(0.015625, 9), P(0, 9)}, false},
      {"side of 2^25", {P(0, 0), P(33554432, 0), P(33554432, 1), P(0, 1)}, true},
      {"side of 2^26", {P(0, 0), P(67108864, 0), P(67108864, 1), P(0, 1)}, false},
      // The sine of the angle between the sides about 2^-10, then 2^-11.
      {"thin", {P(0, 0), P(1024, 0), P(2048, 1.0001), P(1024, 1.0001)}, true},
      {"too thin", {P(0, 0), P(1024, 0), P(2048, 0.5), P(1024, 0.5)}, false},
      {"flat", {P(0, 0), P(1000, 0), P(3000, 0), P(2000, 0)}, false},
      {"one point", {P(5, 5, 5), P(5, 5, 5), P(5, 5, 5), P(5, 5, 5)}, false},
      {"not a number", {P(0, 0), P(nan, 0), P(nan, 1000), P(0, 1000)}, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(EstParallelogrammeNet(c.t), c.net);
  }
}

// Whatever the plane gap, the corner tests answer -1 and report nothing for every clear
// parallelogram: far from the origin, long or short, thin, in any direction. The corners are
// dyadic so that the parallelograms are exact.
TEST_F(PFace4Test, ClearParallelogramsHaveNoCornerToCut) {
  std::mt19937 alea(1931);
  std::uniform_real_distribution<double> un(-1.0, 1.0);
  auto dyadique = [](double x) { return std::round(x * 1048576.0) / 1048576.0; };
  auto direction = [&] {
    XVecteur3 d(un(alea), un(alea), un(alea));
    return d.Normer(1.0);
  };
  int32_t nets = 0;
  for (int32_t k = 0; k < 4000; ++k) {
    const XPoint3 o(std::round(un(alea) * 16777216.0), std::round(un(alea) * 16777216.0),
                    std::round(un(alea) * 16777216.0));
    const XVecteur3 a = direction();
    XVecteur3 b = a ^ direction();
    b.Normer(1.0);
    // Lengths from 2^-6 to 2^26 and sines from 2^-12 to 1, on both sides of the limits.
    const double lu = std::exp2(-6.0 + 16.0 * (un(alea) + 1.0));
    const double lv = std::exp2(-6.0 + 16.0 * (un(alea) + 1.0));
    const double sinus = std::exp2(-6.0 * (un(alea) + 1.0));
    const double cosinus = std::sqrt(1.0 - sinus * sinus) * (un(alea) < 0 ? -1.0 : 1.0);
    XVecteur3 u = a * lu, v = (a * cosinus + b * sinus) * lv;
    u = XVecteur3(dyadique(u.x), dyadique(u.y), dyadique(u.z));
    v = XVecteur3(dyadique(v.x), dyadique(v.y), dyadique(v.z));
    const XPoint3 t[4] = {o, o + u, o + u + v, o + v};
    if (!EstParallelogrammeNet(t)) continue;
    ++nets;
    const PFace4 f(t[0], t[1], t[2], t[3]);
    for (double ecart : {0.0, 0.1}) {
      XPlan::InitEcart(ecart);
      gBilanPers.RAZGenerale();
      ASSERT_EQ(f.CoinConcave(), -1) << k << " gap " << ecart;
      ASSERT_EQ(f.CoinInterne(), -1) << k << " gap " << ecart;
      ASSERT_EQ(Total(), 0) << k;
    }
  }
  EXPECT_GT(nets, 1500);
}
