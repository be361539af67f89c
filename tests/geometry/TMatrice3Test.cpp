// TMatrice3 (vectors acting as columns), the change of frame between integer points and a plane's
// 2D coordinates, and the fraction helpers of drawing scales.
#include <gtest/gtest.h>

#include "geometry/Point2.h"
#include "geometry/Point3.h"
#include "geometry/TMatrice3.h"

namespace {

// Checks 3x3 matrices made of three vectors, the passage between 3D points and a plane's
// coordinates, and the making and reducing of fractions. Matrix products are judged by the images
// of points, to 1e-12 per coordinate, while constructors and rounded integer results are compared
// exactly. Inverse, InitMatricePassage and convertirReelQuotientLong signal failure with true or a
// non-zero code, so success reads as false or 0.
void AttendPointM3(const XPoint3& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
  EXPECT_NEAR(p.z, z, 1e-12);
}

}  // namespace

TEST(TMatrice3Test, ConstructionOrder) {
  // The nine-number form takes x and y of each vector in turn, then the three z together, so V[0]
  // is (1, 2, 7); the array form below takes whole vectors, so its V[1] is (4, 5, 6).
  TMatrice3 m(1, 2, 3, 4, 5, 6, 7, 8, 9);
  EXPECT_EQ(m.V[0], XVecteur3(1, 2, 7));
  EXPECT_EQ(m.V[1], XVecteur3(3, 4, 8));
  EXPECT_EQ(m.V[2], XVecteur3(5, 6, 9));

  const double v[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  TMatrice3 s(v);
  EXPECT_EQ(s.V[1], XVecteur3(4, 5, 6));
  EXPECT_EQ(TMatrice3(2.5).V[2], XVecteur3(2.5, 2.5, 2.5));

  const Vecteur3 a(1, 0, 0), b(0, -2, 0), c(0, 0, 3);
  TMatrice3 l(&a, &b, &c);
  EXPECT_EQ(l.V[1], XVecteur3(0, -2, 0));
  EXPECT_EQ(l.Determinant(), -6);

  TMatrice3 t;
  m.Transpose(&t);
  EXPECT_EQ(t.V[0], XVecteur3(1, 3, 5));
  EXPECT_EQ(t.V[2], XVecteur3(7, 8, 9));
}

TEST(TMatrice3Test, ProductDeterminantAndInverse) {
  const XVecteur3 a(2, 0, 0), b(0, 3, 0), c(1, 0, 1);
  TMatrice3 m(&a, &b, &c);
  // The coordinates weight the vectors: a + b + c = (2 + 0 + 1, 3, 1).
  AttendPointM3(m * XPoint3(1, 1, 1), 3, 3, 1);
  EXPECT_EQ(m.Determinant(), 6);

  TMatrice3 inv;
  ASSERT_FALSE(m.Inverse(&inv));
  for (const XPoint3& p : {XPoint3(1, 1, 1), XPoint3(-4, 7, 0.5)}) {
    XPoint3 q = inv * (m * p);
    AttendPointM3(q, p.x, p.y, p.z);
  }

  // A general matrix: the inverse's map undoes the map.
  TMatrice3 g(1, 2, -1, 0.5, 3, 1, 2, 4, -2);
  ASSERT_FALSE(g.Inverse(&inv));
  XPoint3 q = inv * (g * XPoint3(3, -1, 2));
  EXPECT_NEAR(q.x, 3, 1e-12);
  EXPECT_NEAR(q.y, -1, 1e-12);
  EXPECT_NEAR(q.z, 2, 1e-12);

  TMatrice3 id, out;
  EXPECT_FALSE(id.Inverse(&out));
  EXPECT_EQ(out.V[0], XVecteur3(1, 0, 0));
  EXPECT_EQ(out.V[1], XVecteur3(0, 1, 0));
  EXPECT_EQ(out.V[2], XVecteur3(0, 0, 1));

  // Two equal vectors: no inverse, out untouched.
  TMatrice3 sing(&a, &a, &c), garde(7.0);
  EXPECT_TRUE(sing.Inverse(&garde));
  EXPECT_EQ(garde.V[0], XVecteur3(7, 7, 7));
  EXPECT_EQ(garde.V[2], XVecteur3(7, 7, 7));
}

TEST(TMatrice3Test, ProductInPlaceAppliesThisMatrixFirst) {
  TMatrice3 A(1, 2, -1, 0.5, 3, 1, 2, 4, -2);
  const TMatrice3 B(0, 1, 2, 0, 1, 1, 5, -1, 3);
  const XPoint3 p(1, -2, 3);
  // The order shows in the numbers: A * p is (12, 4, -12) and its image by B is (-4, 0, 20),
  // whereas A * (B * p) would be (43, 16, -18).
  const XPoint3 attendu = B * (A * p);
  A *= B;
  AttendPointM3(A * p, attendu.x, attendu.y, attendu.z);
}

TEST(TMatrice3Test, ChangeOfFrame) {
  TChangementRepere r;
  const Point3 O(0, 0, 0), A(10, 0, 0), B(0, 5, 0);
  ASSERT_EQ(r.InitMatricePassage(&O, &A, &B), 0);
  EXPECT_EQ(r.fRepere.V[0], XVecteur3(1, 0, 0));
  EXPECT_EQ(r.fRepere.V[1], XVecteur3(0, 1, 0));
  Point2 p2;
  const Point3 p3(3, 4, 7);
  r.Passage3DVers2D(&p3, &p2);
  EXPECT_EQ(p2, Point2(3, 4));
  Point3 q3;
  r.Passage2DVers3D(&p2, &q3);
  EXPECT_EQ(q3, Point3(3, 4, 0));

  // A vertical plane away from the origin.
  const Point3 O2(100, 100, 100), A2(110, 100, 100), B2(100, 100, 150);
  ASSERT_EQ(r.InitMatricePassage(&O2, &A2, &B2), 0);
  const Point3 s(103, 57, 104);
  // The plane's axes are world X and Z here, so y = 57 is dropped, and the way back can only give
  // the plane's own y, 100.
  r.Passage3DVers2D(&s, &p2);
  EXPECT_EQ(p2, Point2(3, 4));
  r.Passage2DVers3D(&p2, &q3);
  EXPECT_EQ(q3, Point3(103, 100, 104));

  // A turned frame: coordinates are rounded to the nearest unit.
  const Point3 A3(3, 4, 0), B3(-4, 3, 0);
  ASSERT_EQ(r.InitMatricePassage(&O, &A3, &B3), 0);
  const Point2 u(1, 1), w(-5, 0);
  r.Passage2DVers3D(&u, &q3);
  EXPECT_EQ(q3, Point3(0, 1, 0));  // (-0.2, 1.4)
  r.Passage2DVers3D(&w, &q3);
  EXPECT_EQ(q3, Point3(-3, -4, 0));
  const Point3 t(2, 1, 9);  // (2.0, -1.0) exactly, (1.2 + 0.8, -1.6 + 0.6)
  r.Passage3DVers2D(&t, &p2);
  EXPECT_EQ(p2, Point2(2, -1));

  // Degenerate frames.
  EXPECT_EQ(r.InitMatricePassage(&O, &O, &B), 1);
  // O, A and this point lie on one line, so they fix no plane.
  const Point3 aligne(20, 0, 0);
  EXPECT_EQ(r.InitMatricePassage(&O, &A, &aligne), 1);
}

TEST(TMatrice3Test, RealAsFraction) {
  // Below 1 in absolute value the denominator is the rounded inverse: 0.3 gives 3.33, so 1/3. From
  // 1 up the denominator is 1, and -2.5 rounds away from zero to -3. 2e9 is cut to 999999999 with
  // code 34, although it would fit an int32_t.
  struct Cas {
    double x;
    int32_t num, den, code;
  } cas[] = {
      {0.3, 1, 3, 0},
      {-0.25, -1, 4, 0},
      {-2.5, -3, 1, 0},
      {1.0, 1, 1, 0},
      {0.0000000001, 0, 1, 0},
      {-0.0000000001, 0, 1, 0},
      {0.000000001, 1, 1000000000, 0},
      {999999999.0, 999999999, 1, 0},
      {2e9, 999999999, 1, 34},
      {-2e9, -999999999, 1, 34},
  };
  for (const Cas& c : cas) {
    // 77 is not an expected result in the table, so an output left unwritten would show.
    int32_t num = 77, den = 77;
    EXPECT_EQ(convertirReelQuotientLong(c.x, &num, &den), c.code) << c.x;
    EXPECT_EQ(num, c.num) << c.x;
    EXPECT_EQ(den, c.den) << c.x;
  }
}

TEST(TMatrice3Test, SimplifiedFraction) {
  // 80018/120027 is 2 * 40009 over 3 * 40009 and comes back unreduced, so callers cannot count on
  // lowest terms.
  struct Cas {
    int32_t num, den, n, d;
  } cas[] = {
      {12, 18, 2, 3},
      {80018, 120027, 80018, 120027},  // the common factor 40009 is above the trial limit
      {-12, 18, -2, 3},
      {0, 12, 0, 1},
      {1 << 30, 1 << 20, 1 << 10, 1},
      {31607 * 3, 31607 * 5, 3, 5},  // a prime just below the limit
      {0, 0, 0, 0},                  // left alone (every number divides 0)
  };
  for (const Cas& c : cas) {
    int32_t n = c.num, d = c.den;
    simplifieFraction(&n, &d);
    EXPECT_EQ(n, c.n) << c.num << "/" << c.den;
    EXPECT_EQ(d, c.d) << c.num << "/" << c.den;
  }
}
