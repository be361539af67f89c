// TMatrice4: composition order of the right products, rotations about an axis (including a nearly
// null one), mirrors in a plane, extrusion frames, and the application to points and boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "geometry/Parallelepipede.h"
#include "geometry/Point2.h"
#include "geometry/Point3.h"
#include "geometry/TMatrice4.h"

namespace {

TAngle Degres(double d) {
  TAngle a;
  a.SetAngleDegres(d);
  return a;
}

XPoint3 Image(const TMatrice4& m, XPoint3 p) {
  m.Transforme(&p, 1);
  return p;
}

void AttendPointM4(const XPoint3& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

}  // namespace

TEST(TMatrice4Test, IdentityIsBitExact) {
  TMatrice4 m;
  EXPECT_TRUE(m.IsIdentite());
  m.SetTranslate(0, 0, 0);
  EXPECT_TRUE(m.IsIdentite());
  m.m[0][1] = -0.0;  // equal in value, not in bits
  EXPECT_FALSE(m.IsIdentite());
  m.Identite();
  m.m[2][2] = 1.0 + 1e-15;
  EXPECT_FALSE(m.IsIdentite());
}

TEST(TMatrice4Test, RightProductsActFirstOnPoints) {
  const TAngle quart = Degres(90);
  TMatrice4 tr;
  tr.Identite();
  tr.SetTranslate(10, 0, 0);
  tr.SetRotZ(&quart);
  AttendPointM4(Image(tr, XPoint3(1, 0, 0)), 10, 1, 0);

  TMatrice4 rt;
  rt.SetRotZ(&quart);
  rt.SetTranslate(10, 0, 0);
  AttendPointM4(Image(rt, XPoint3(1, 0, 0)), 0, 11, 0);

  // A product with itself squares the matrix.
  rt.ProdMat(rt);
  AttendPointM4(Image(rt, XPoint3(1, 0, 0)), -11, 10, 0);

  TMatrice4 s;
  s.SetScale(2, 3, 4);
  s.SetHomothetie(0.5, 1, 1);
  s.SetTranslate(1, 1, 1);
  AttendPointM4(Image(s, XPoint3(1, 1, 1)), 2, 6, 8);
}

TEST(TMatrice4Test, ElementaryRotationsTurnCounterClockwise) {
  const TAngle quart = Degres(90);
  TMatrice4 m;
  m.InitRotX(&quart);
  AttendPointM4(Image(m, XPoint3(0, 1, 0)), 0, 0, 1);
  m.InitRotY(&quart);
  AttendPointM4(Image(m, XPoint3(0, 0, 1)), 1, 0, 0);
  m.InitRotZ(&quart);
  AttendPointM4(Image(m, XPoint3(1, 0, 0)), 0, 1, 0);
}

TEST(TMatrice4Test, RotationAboutAnAxisThroughAPoint) {
  const TAngle quart = Degres(90);
  struct Cas {
    XPoint3 P;
    XVecteur3 axe;
    double degres;
    XPoint3 avant, apres;
  } cas[] = {
      {XPoint3(1, 1, 0), XVecteur3(0, 0, 5), 90, XPoint3(2, 1, 0), XPoint3(1, 2, 0)},
      {XPoint3(0, 0, 0), XVecteur3(1, 0, 0), 90, XPoint3(0, 1, 0), XPoint3(0, 0, 1)},    // along X
      {XPoint3(0, 0, 0), XVecteur3(-3, 0, 0), 90, XPoint3(0, 1, 0), XPoint3(0, 0, -1)},  // along -X
      {XPoint3(0, 0, 0), XVecteur3(0, 2, 0), 90, XPoint3(0, 0, 1), XPoint3(1, 0, 0)},
      {XPoint3(0, 0, 0), XVecteur3(1, 1, 1), 120, XPoint3(1, 0, 0), XPoint3(0, 1, 0)},
      {XPoint3(5, 5, 5), XVecteur3(1, 1, 1), 120, XPoint3(6, 5, 5), XPoint3(5, 6, 5)},
      {XPoint3(0, 0, 0), XVecteur3(0, 0, -1), 90, XPoint3(1, 0, 0), XPoint3(0, -1, 0)},
  };
  for (const Cas& c : cas) {
    TMatrice4 m;
    m.InitTranslate(100, 100, 100);  // replaced, not multiplied
    TAngle a = Degres(c.degres);
    EXPECT_EQ(m.SetRot(&c.P, &c.axe, &a), 0);
    XPoint3 p = Image(m, c.avant);
    EXPECT_NEAR(p.x, c.apres.x, 1e-9) << c.axe.x << " " << c.axe.y << " " << c.axe.z;
    EXPECT_NEAR(p.y, c.apres.y, 1e-9) << c.axe.x << " " << c.axe.y << " " << c.axe.z;
    EXPECT_NEAR(p.z, c.apres.z, 1e-9) << c.axe.x << " " << c.axe.y << " " << c.axe.z;
  }

  // The reference form copies its arguments.
  XPoint3 P(1, 1, 0);
  XVecteur3 axe(0, 0, 5);
  TAngle a = quart;
  TMatrice4 m;
  EXPECT_EQ(m.SetRot(P, axe, a), 0);
  AttendPointM4(Image(m, XPoint3(2, 1, 0)), 1, 2, 0);
}

TEST(TMatrice4Test, RotationAboutANearlyNullAxisIsRefused) {
  const TAngle quart = Degres(90);
  const XPoint3 P(1, 2, 3);
  for (const XVecteur3& axe :
       {XVecteur3(0, 0, 1e-6), XVecteur3(0, 0, 0), XVecteur3(5e-6, 5e-6, 5e-6)}) {
    TMatrice4 m;
    m.InitTranslate(1, 2, 3);
    EXPECT_EQ(m.SetRot(&P, &axe, &quart), -1);
    EXPECT_TRUE(m.IsIdentite());
  }
  // Just above the tolerance the axis is used, and a tiny y component is taken as none.
  const XVecteur3 court(2e-5, 1e-11, 0);
  TMatrice4 m;
  EXPECT_EQ(m.SetRot(&P, &court, &quart), 0);
  XPoint3 p = Image(m, XPoint3(1, 3, 3));
  EXPECT_NEAR(p.x, 1, 1e-9);
  EXPECT_NEAR(p.y, 2, 1e-9);
  EXPECT_NEAR(p.z, 4, 1e-9);
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
}

TEST(TMatrice4Test, MirrorInAPlane) {
  const XPoint3 P(0, 0, 5);
  const XVecteur3 N(0, 0, 1000);
  TMatrice4 m;
  m.InitSymetriePlan(&P, &N);
  AttendPointM4(Image(m, XPoint3(1, 2, 8)), 1, 2, 2);

  // An oblique plane through (1, 0, 0): the mirror swaps the roles of x - 1 and -y.
  const XPoint3 Q(1, 0, 0);
  const XVecteur3 M(1, 1, 0);
  m.InitSymetriePlan(&Q, &M);
  AttendPointM4(Image(m, XPoint3(2, 0, 7)), 1, -1, 7);
  AttendPointM4(Image(m, XPoint3(3, 2, 0)), -1, -2, 0);

  // Twice the same mirror gives back the point; as a right product it acts first.
  m.SetSymetriePlan(&Q, &M);
  AttendPointM4(Image(m, XPoint3(4, -3, 2)), 4, -3, 2);
  TMatrice4 t;
  t.InitTranslate(0, 0, 10);
  t.SetSymetriePlan(&P, &N);
  AttendPointM4(Image(t, XPoint3(1, 2, 8)), 1, 2, 12);

  // No plane without a normal: the matrix stays the identity.
  const XVecteur3 vide;
  m.InitSymetriePlan(&P, &vide);
  EXPECT_TRUE(m.IsIdentite());
}

TEST(TMatrice4Test, ExtrusionFrame) {
  struct Cas {
    XVecteur3 N, X, Y;
  } cas[] = {
      {XVecteur3(0, 0, 1), XVecteur3(1, 0, 0), XVecteur3(0, 1, 0)},
      {XVecteur3(0, 0, -7), XVecteur3(-1, 0, 0), XVecteur3(0, 1, 0)},
      {XVecteur3(1, 0, 1), XVecteur3(0, 1, 0), XVecteur3(-std::sqrt(0.5), 0, std::sqrt(0.5))},
      // Within 1/64 of the vertical the helper axis is Y, beyond it Z.
      {XVecteur3(1, 0, 64.1), XVecteur3(64.1, 0, -1), XVecteur3(0, 1, 0)},
      {XVecteur3(1, 0, 63), XVecteur3(0, 1, 0), XVecteur3(-63, 0, 1)},
  };
  for (const Cas& c : cas) {
    TMatrice4 m;
    m.InitTranslate(7, 8, 9);
    m.InitAcadExtru(&c.N);
    XVecteur3 X(m.m[0][0], m.m[1][0], m.m[2][0]), Y(m.m[0][1], m.m[1][1], m.m[2][1]);
    XVecteur3 attenduX = c.X, attenduY = c.Y;
    attenduX.Normer(1.0);
    attenduY.Normer(1.0);
    EXPECT_NEAR(X.x, attenduX.x, 1e-9) << c.N.x << " " << c.N.z;
    EXPECT_NEAR(X.y, attenduX.y, 1e-9) << c.N.x << " " << c.N.z;
    EXPECT_NEAR(X.z, attenduX.z, 1e-9) << c.N.x << " " << c.N.z;
    EXPECT_NEAR(Y.x, attenduY.x, 1e-9) << c.N.x << " " << c.N.z;
    EXPECT_NEAR(Y.y, attenduY.y, 1e-9) << c.N.x << " " << c.N.z;
    EXPECT_NEAR(Y.z, attenduY.z, 1e-9) << c.N.x << " " << c.N.z;
    XVecteur3 u = c.N;
    u.Normer(1.0);
    EXPECT_NEAR(m.m[0][2], u.x, 1e-12);
    EXPECT_NEAR(m.m[2][2], u.z, 1e-12);
    // Only the 3x3 part is set.
    EXPECT_EQ(m.m[0][3], 7);
    EXPECT_EQ(m.m[2][3], 9);
    EXPECT_EQ(m.m[3][3], 1);
  }

  // As a right product: the extrusion frame, then the translation already in the matrix.
  TMatrice4 m;
  m.InitTranslate(0, 0, 100);
  m.SetAcadExtru(0, 0, -1);
  AttendPointM4(Image(m, XPoint3(1, 2, 3)), -1, 2, 97);
}

TEST(TMatrice4Test, LoadingAndPlacement) {
  const XVecteur3 X(0, 1, 0), Y(-1, 0, 0), Z(0, 0, 2);
  const XPoint3 O(10, 20, 30);
  TMatrice4 m;
  m.InitMatrice4(&X, &Y, &Z, &O);
  AttendPointM4(Image(m, XPoint3(1, 2, 3)), 8, 21, 36);

  TMatrice4 c;
  c.InitMatrice4(&m);
  AttendPointM4(Image(c, XPoint3(1, 2, 3)), 8, 21, 36);

  double v[4][4] = {{1, 0, 0, 5}, {0, 1, 0, 6}, {0, 0, 1, 7}, {0, 0, 0, 1}};
  c.InitMatrice4(v);
  AttendPointM4(Image(c, XPoint3(1, 1, 1)), 6, 7, 8);

  c.m[0][1] = 5e-6;
  c.m[1][0] = -9.9e-6;
  c.m[0][3] = 1e-5;
  c.Normalise();
  EXPECT_EQ(c.m[0][1], 0.0);
  EXPECT_EQ(c.m[1][0], 0.0);
  EXPECT_EQ(c.m[0][3], 1e-5);
}

TEST(TMatrice4Test, IntegerPointsAreTruncated) {
  TMatrice4 m;
  m.InitScale(0.5, 0.5, 0.5);
  Point3 p[3] = {Point3(1, 1, 1), Point3(-3, 0, 0), Point3(7, -7, 9)};
  m.Transforme(p, 3);
  EXPECT_EQ(p[0], Point3(0, 0, 0));
  EXPECT_EQ(p[1], Point3(-1, 0, 0));
  EXPECT_EQ(p[2], Point3(3, -3, 4));

  // Results beyond the long range saturate.
  m.InitScale(1e10, 1, 1);
  Point3 g(1, 0, 0), h(-1, 0, 0);
  m.Transforme(&g, 1);
  m.Transforme(&h, 1);
  EXPECT_EQ(g.x, INT32_MAX);
  EXPECT_EQ(h.x, INT32_MIN);

  // 2D points use z = 0: the z column plays no part.
  TMatrice4 t;
  const TAngle quart = Degres(90);
  t.SetTranslate(0.5, -0.5, 99);
  t.SetRotZ(&quart);
  t.m[0][2] = 1000;
  Point2 q[2] = {Point2(3, 1), Point2(-2, 0)};
  t.Transforme(q, 2);
  EXPECT_EQ(q[0], Point2(0, 2));   // (-1 + 0.5, 3 - 0.5) truncated
  EXPECT_EQ(q[1], Point2(0, -2));  // (0.5, -2.5)
}

TEST(TMatrice4Test, BoxIsTheBoxOfItsTransformedCorners) {
  const TAngle a = Degres(45);
  TMatrice4 m;
  m.InitRotZ(&a);
  Parallelepipede b(XPoint3(0, 0, 0), XPoint3(1, 1, 1));
  m.Transforme(b);
  const double r = std::sqrt(0.5);
  AttendPointM4(b.fMin, -r, 0, 0);
  AttendPointM4(b.fMax, r, 2 * r, 1);

  // Far from the origin: the new box does not take the origin in.
  m.InitTranslate(100, 100, 100);
  Parallelepipede c(XPoint3(1, 2, 3), XPoint3(4, 5, 6));
  m.Transforme(c);
  EXPECT_EQ(c, Parallelepipede(XPoint3(101, 102, 103), XPoint3(104, 105, 106)));
}

TEST(TMatrice4Test, HomogeneousTransformReadsTheMatrixTransposed) {
  TMatrice4 m;
  m.m[3][0] = 4;  // row 3 holds the translation when points are rows
  m.m[3][3] = 2;
  XPoint3 p[2] = {XPoint3(2, 4, 6), XPoint3(1, 0, 0)};
  m.TransformeHomogene(p, 1);
  AttendPointM4(p[0], 3, 2, 3);

  // A zero weight leaves the point as it is.
  m.Identite();
  m.m[0][3] = -1;
  m.TransformeHomogene(&p[1], 1);
  AttendPointM4(p[1], 1, 0, 0);
}
