// Boxes of the plane (Rect2, XRect2) and of space (Parallelepipede, Volume): construction,
// widening, insets, intersections, point tests, out-codes and the 2D box of a projected 3D box.
#include <gtest/gtest.h>

#include "geometry/Parallelepipede.h"
#include "geometry/Rect2.h"

namespace {

void AttendBoite(const Rect2& r, double x0, double y0, double x1, double y1) {
  EXPECT_EQ(r, Rect2(x0, y0, x1, y1)) << r.xmin << " " << r.ymin << " " << r.xmax << " " << r.ymax;
}

// A parallel projection that mixes z into both plane coordinates, so every corner matters.
struct ProjectionOblique {
  XPoint2 Projette(const XPoint3& p) const { return XPoint2(p.x + p.z, p.y - 2.0 * p.z); }
};

}  // namespace

TEST(Rect2Test, ConstructionAndWidening) {
  Rect2 r;
  EXPECT_TRUE(r.IsEmpty());
  r.IRect2(XPoint2(5, 2), XPoint2(1, 8));
  AttendBoite(r, 1, 2, 5, 8);
  EXPECT_FALSE(r.IsEmpty());

  // Widening a new box keeps the origin inside.
  Rect2 n;
  n.AddPnt2(XPoint2(-1, -1));
  AttendBoite(n, -1, -1, 0, 0);
  n.AddPnt2(XPoint2(3, -4));
  AttendBoite(n, -1, -4, 3, 0);

  // A zero-width box adds nothing, even where its y extent would widen the receiver.
  Rect2 a(0, 0, 4, 4);
  a.AddRect2(Rect2(2, -10, 2, 10));
  AttendBoite(a, 0, 0, 4, 4);
  a.AddRect2(Rect2(-1, 1, 2, 9));
  AttendBoite(a, -1, 0, 4, 9);
}

TEST(Rect2Test, InsetUnionSectionMove) {
  struct Cas {
    double dx, dy;
    Rect2 attendu;
  } cas[] = {
      {1, 2, Rect2(1, 2, 3, 8)},
      {3, 0, Rect2(1, 0, 1, 10)},  // over-large: collapses onto the upper edge
      {0, 7, Rect2(0, 3, 4, 3)},
      {-1, -2, Rect2(-1, -2, 5, 12)},  // negative amounts enlarge
  };
  for (const Cas& c : cas) {
    Rect2 r(0, 0, 4, 10);
    r.InsetRect2(c.dx, c.dy);
    EXPECT_EQ(r, c.attendu) << c.dx << " " << c.dy;
  }

  Rect2 u;
  u.UnionRect2(Rect2(0, 0, 1, 1), Rect2(2, -2, 3, 0.5));
  AttendBoite(u, 0, -2, 3, 1);
  Rect2 s;
  s.SectRect2(Rect2(0, 0, 1, 1), Rect2(2, 2, 3, 3));
  AttendBoite(s, 2, 2, 1, 1);  // disjoint: inverted
  s.SectRect2(Rect2(0, 0, 4, 4), Rect2(2, -1, 6, 3));
  AttendBoite(s, 2, 0, 4, 3);
  s.Move(1, -1);
  AttendBoite(s, 3, -1, 5, 2);
}

TEST(Rect2Test, PointTestsAndEquality) {
  const Rect2 r(0, 0, 10, 5);
  struct Cas {
    XPoint2 p;
    bool dedans;
  } cas[] = {
      {XPoint2(5, 2), true},       {XPoint2(0, 2), true},      {XPoint2(10, 5), true},
      {XPoint2(-0.001, 2), false}, {XPoint2(5, 5.001), false},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(r.Pnt2In(c.p), c.dedans) << c.p.x << " " << c.p.y;
    EXPECT_EQ(r.Pnt2Out(c.p), !c.dedans) << c.p.x << " " << c.p.y;
  }
  EXPECT_NE(r, Rect2(0, 0, 10, 6));
  EXPECT_TRUE(Rect2(1, 1, 1, 5).IsEmpty());
  EXPECT_TRUE(Rect2(1, 1, 3, 1).IsEmpty());
}

TEST(Rect2Test, XRect2FollowsTheSameRules) {
  XRect2 r;
  EXPECT_TRUE(r.IsEmpty());
  r.AddXPoint2(XPoint2(-1, -1));
  EXPECT_EQ(r, XRect2(-1, -1, 0, 0));
  r.IXRect2(XPoint2(5, 2), XPoint2(1, 8));
  r.AddXRect2(XRect2(2, -10, 2, 10));
  EXPECT_EQ(r, XRect2(1, 2, 5, 8));
  XRect2 s;
  s.SectXRect2(XRect2(0, 0, 1, 1), XRect2(2, 2, 3, 3));
  EXPECT_EQ(s, XRect2(2, 2, 1, 1));
  s.UnionXRect2(XRect2(0, 0, 1, 1), XRect2(2, 2, 3, 3));
  s.Move(1, 1);
  EXPECT_EQ(s, XRect2(1, 1, 4, 4));
  EXPECT_TRUE(s.XPoint2In(XPoint2(4, 1)));
  EXPECT_TRUE(s.XPoint2Out(XPoint2(4, 0.5)));
  EXPECT_NE(s, XRect2(1, 1, 4, 5));
}

TEST(ParallelepipedeTest, ConstructionWideningAndTests) {
  Parallelepipede b;
  EXPECT_TRUE(b.IsEmpty());
  b.Init(XPoint3(10, 0, 5), XPoint3(0, 10, -5));
  EXPECT_EQ(b.fMin, XPoint3(0, 0, -5));
  EXPECT_EQ(b.fMax, XPoint3(10, 10, 5));

  Parallelepipede n;
  n.AddPnt3(XPoint3(-1, 2, 3));
  EXPECT_EQ(n, Parallelepipede(XPoint3(-1, 0, 0), XPoint3(0, 2, 3)));

  // A box with equal corners adds nothing; a flat one widens.
  Parallelepipede c(b);
  c.AddParallelepipede(Parallelepipede(XPoint3(50, 50, 50), XPoint3(50, 50, 50)));
  EXPECT_EQ(c, b);
  c.AddParallelepipede(Parallelepipede(XPoint3(2, 2, 20), XPoint3(20, 3, 20)));
  EXPECT_EQ(c, Parallelepipede(XPoint3(0, 0, -5), XPoint3(20, 10, 20)));

  EXPECT_TRUE(b.Pnt3In(XPoint3(10, 5, -5)));  // on a face
  EXPECT_FALSE(b.Pnt3Out(XPoint3(10, 5, -5)));
  EXPECT_TRUE(b.Pnt3Out(XPoint3(5, 5, 5.5)));
  EXPECT_NE(b, Parallelepipede(b.fMin, XPoint3(10, 10, 6)));

  b.Move(1, 2, 3);
  EXPECT_EQ(b, Parallelepipede(XPoint3(1, 2, -2), XPoint3(11, 12, 8)));
}

TEST(ParallelepipedeTest, VolumeOutCodes) {
  Volume v;
  v.IVolume(XPoint3(10, 10, 10), XPoint3(0, 0, 0));
  struct Cas {
    XPoint3 p;
    int32_t code;
  } cas[] = {
      {XPoint3(5, 5, 5), 0},    {XPoint3(0, 10, 5), 0},  // faces count as inside
      {XPoint3(-1, 5, 5), 1},   {XPoint3(11, 5, 5), 2},    {XPoint3(5, -1, 5), 4},
      {XPoint3(5, 11, 5), 8},   {XPoint3(5, 5, -1), 16},   {XPoint3(5, 5, 11), 32},
      {XPoint3(5, -1, 20), 36}, {XPoint3(-1, 11, -1), 25}, {XPoint3(11, 11, 11), 42},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(v.Point3In(c.p), c.code) << c.p.x << " " << c.p.y << " " << c.p.z;

  v.AddPoint3(XPoint3(-2, 12, 3));
  EXPECT_EQ(v, Volume(XPoint3(-2, 0, 0), XPoint3(10, 12, 10)));
  v.Move(XVecteur3(1, 1, 1));
  EXPECT_EQ(v, Volume(XPoint3(-1, 1, 1), XPoint3(11, 13, 11)));
  EXPECT_NE(v, Volume(XPoint3(-1, 1, 1), XPoint3(11, 13, 12)));
  EXPECT_FALSE(v.IsEmpty());
}

TEST(ParallelepipedeTest, ProjectedBoxTakesTheEightCorners) {
  const ProjectionOblique proj;
  Rect2 r(-100, -100, 100, 100);  // overwritten, not widened
  Parallelepipede b(XPoint3(10, 20, 1), XPoint3(11, 22, 4));
  b.Parallelepipede2Rect2(proj, r);
  // x + z from 11 to 15, y - 2 z from 12 to 20: the origin is not taken in.
  EXPECT_EQ(r, Rect2(11, 12, 15, 20));

  Rect2 s;
  Volume(b.fMin, b.fMax).GetRect(proj, s);
  EXPECT_EQ(s, r);
}
