// Segments: their constructions from history with the refusals, extending, picking and explosion.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DessinEssai.h"
#include "geometry/TMatrice4.h"
#include "render/ProcAction.h"

using dessin_essai::BaseDessin;
using dessin_essai::Libre;
using dessin_essai::Proche;
using dessin_essai::Sur;

namespace {

// Checks segments both as results of history functions and as plain objects. Histo fixes the
// element type and size, returns the id that Seg reads, and reports success or refusal through r.
// Parallels, perpendiculars and tangents take their reference element from the first point, made
// with Sur, and the remaining points are free. The later tests call the segment directly to extend
// it, pick on it, explode it and move it, with or without its history.
class SegmentTest : public BaseDessin {
 protected:
  uint32_t Histo(uint32_t fn, const std::vector<PntC>& pts, const std::vector<double>& prm,
                 int16_t* r) {
    return AjouterHisto(kTypeSegment3, sizeof(Segment3), fn, pts, prm, r);
  }
};

TEST_F(SegmentTest, TwoPointsAndLengths) {
  struct Cas {
    uint32_t fn;
    double longueur;
    XPoint3 p1, p2;
  };
  const XPoint3 a(0, 0, 0), b(100, 0, 0);
  // Every function receives the length, but the two-point ones ignore it: with 0 they still join a
  // to b. From an end, 30 is laid off towards b. From the centre it is split about the middle, 50
  // - 15 = 35 and 50 + 15 = 65.
  const Cas cas[] = {
      {kFnSeg2Pt, 0, a, b},
      {kFnSegChaine, 0, a, b},
      {kFnSeg2PtC, 0, a, b},
      {kFnSegLongueur, 30, a, XPoint3(30, 0, 0)},
      {kFnSegCentre, 30, XPoint3(35, 0, 0), XPoint3(65, 0, 0)},
      // A zero length still succeeds, with equal ends.
      {kFnSegLongueur, 0, a, a},
  };
  for (const Cas& c : cas) {
    int16_t r = 1;
    const uint32_t id = Histo(c.fn, {Libre(a), Libre(b)}, {c.longueur}, &r);
    EXPECT_EQ(r, 0) << c.fn;
    EXPECT_TRUE(Proche(Seg(id)->GetPt1(), c.p1)) << c.fn;
    EXPECT_TRUE(Proche(Seg(id)->GetPt2(), c.p2)) << c.fn;
  }
}

TEST_F(SegmentTest, RefusalsLeaveThePoints) {
  const XPoint3 a(1, 2, 3), b(4, 5, 6);
  int16_t r = 0;
  // Equal clicks.
  uint32_t id = Histo(kFnSeg2Pt, {Libre(a), Libre(a)}, {}, &r);
  EXPECT_EQ(r, -1);
  // The refused element still exists under its id, with its ends at the origin where they began.
  EXPECT_TRUE(Proche(Seg(id)->GetPt1(), XPoint3()));
  // A function number that segments do not have.
  id = Histo(1209, {Libre(a), Libre(b)}, {}, &r);
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(Proche(Seg(id)->GetPt2(), XPoint3()));
}

TEST_F(SegmentTest, PerpendicularAndParallel) {
  const uint32_t ref = AjouterSegment(XPoint3(-10, 0, 0), XPoint3(10, 0, 0));
  const XPoint3 o(0, 0, 0), e(50, 20, 0);
  int16_t r = 1;
  // The points are the reference, the start and the extent. The extent is projected on the new
  // direction, so (50, 20) gives (50, 0) for the parallel and (0, 20) for the perpendicular.
  uint32_t id = Histo(kFnSegPar, {Sur(o, ref), Libre(o), Libre(e)}, {}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(Proche(Seg(id)->GetPt1(), o));
  EXPECT_TRUE(Proche(Seg(id)->GetPt2(), XPoint3(50, 0, 0)));
  id = Histo(kFnSegPerp, {Sur(o, ref), Libre(o), Libre(e)}, {}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(Proche(Seg(id)->GetPt2(), XPoint3(0, 20, 0)));
  // No reference element; an extent point that gives a zero length.
  Histo(kFnSegPar, {Libre(o), Libre(o), Libre(e)}, {}, &r);
  EXPECT_EQ(r, -1);
  // Projected on the perpendicular through the origin, (50, 0) falls back on the start, hence the
  // zero length.
  Histo(kFnSegPerp, {Sur(o, ref), Libre(o), Libre(XPoint3(50, 0, 0))}, {}, &r);
  EXPECT_EQ(r, -1);
}

TEST_F(SegmentTest, TangentToACircle) {
  // Radius 10 about the origin, counterclockwise seen from +z.
  const uint32_t k = AjouterCercle(XPoint3(10, 0, 0), XPoint3(-10, 0, 0), XPoint3(0, 10, 0), true);
  int16_t r = 1;
  // From twice the radius: tangent points at 60 degrees either side; the click picks the upper.
  uint32_t id = Histo(kFnSegTang, {Sur(XPoint3(4, 9, 0), k), Libre(XPoint3(20, 0, 0))}, {}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(Proche(Seg(id)->GetPt1(), XPoint3(5, 10 * std::sqrt(3.0) / 2, 0)));
  id = Histo(kFnSegTang, {Sur(XPoint3(4, -9, 0), k), Libre(XPoint3(20, 0, 0))}, {}, &r);
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(Proche(Seg(id)->GetPt1(), XPoint3(5, -10 * std::sqrt(3.0) / 2, 0)));
  // From inside, and from a point of the circle (a zero-length segment).
  Histo(kFnSegTang, {Sur(XPoint3(4, 9, 0), k), Libre(XPoint3(3, 0, 0))}, {}, &r);
  // The start is 3 from the centre, less than the radius of 10, so no tangent exists.
  EXPECT_EQ(r, -1);
  Histo(kFnSegTang, {Sur(XPoint3(4, 9, 0), k), Libre(XPoint3(0, 10, 0))}, {}, &r);
  EXPECT_EQ(r, -1);
}

TEST_F(SegmentTest, TangentPointsCounts) {
  XPoint3 t[2];
  const XVecteur3 n(0, 0, 1);
  // The return value is the number of tangent points, or -1 from inside the circle. Callers must
  // read no more of t than that count.
  EXPECT_EQ(PointTangentCercle(XPoint3(), 10, n, XPoint3(5, 0, 0), t), -1);
  EXPECT_EQ(PointTangentCercle(XPoint3(), 0, n, XPoint3(), t), 0);
  EXPECT_EQ(PointTangentCercle(XPoint3(), 10, n, XPoint3(10, 0, 0), t), 1);
  EXPECT_TRUE(Proche(t[0], XPoint3(10, 0, 0)));
  EXPECT_EQ(PointTangentCercle(XPoint3(), 10, n, XPoint3(0, 20, 0), t), 2);
  EXPECT_NEAR(Distance(t[0], XPoint3()), 10, 1e-9);
  // The radius at a tangent point is perpendicular to the tangent line. The tolerance is wider
  // here because the product scales with both lengths, about 10 * 17.3.
  EXPECT_NEAR((t[0] - XPoint3()) * (XPoint3(0, 20, 0) - t[0]), 0, 1e-6);
}

TEST_F(SegmentTest, ExtendingAndPicking) {
  Segment3 s;
  const XPoint3 a(0, 0, 0), b(10, 0, 0);
  s.SetPt1(&a);
  s.SetPt2(&b);
  // The last argument picks the end to move, 1 for the second and 0 for the first. The target is
  // projected on the line, so (25, 7, 3) gives x = 25 and the segment keeps its direction.
  EXPECT_EQ(s.Allonger(XPoint3(25, 7, 3), 1), 0);
  EXPECT_TRUE(Proche(s.GetPt2(), XPoint3(25, 0, 0)));
  EXPECT_EQ(s.Allonger(XPoint3(-5, 1, 0), 0), 0);
  EXPECT_TRUE(Proche(s.GetPt1(), XPoint3(-5, 0, 0)));
  // Puts the ends back to 0 and 10, which the picking values below rely on.
  s.SetPt1(&a);
  s.SetPt2(&b);

  struct Coin {
    XPoint3 p;
    int32_t indice;
  };
  // Index 2 is the middle. The last case, 2.5, is as far from the start as from the middle at 5,
  // and the tie goes to the start.
  for (const Coin& c :
       {Coin{XPoint3(5, 0, 0), 2}, Coin{b, 1}, Coin{a, 0}, Coin{XPoint3(2.5, 0, 0), 0}}) {
    XPoint3 p = c.p;
    EXPECT_EQ(s.CoinProche(&p), c.indice);
  }
  // Beyond the end: the nearest point of the line, the distance to the end.
  XPoint3 p(14, 3, 0);
  // From (14, 3) to the end (10, 0) is 4 and 3, so 5. This must come before PointProche, which
  // overwrites p with a point of the unbounded line.
  EXPECT_DOUBLE_EQ(s.DistPtElem(&p), 5.0);
  s.PointProche(&p);
  EXPECT_TRUE(Proche(p, XPoint3(14, 0, 0)));
  XPoint3 m;
  EXPECT_EQ(s.GetPt(&m, 2), 0);
  EXPECT_TRUE(Proche(m, XPoint3(5, 0, 0)));
  XPoint3 garde(7, 7, 7);
  EXPECT_EQ(s.GetPt(&garde, 3), -1);
  EXPECT_TRUE(Proche(garde, XPoint3(7, 7, 7)));

  // Equal ends: incoherent, nothing moves.
  s.SetPt2(&a);
  // With equal ends there is no direction to project on, so PointProche leaves its point alone and
  // Allonger refuses.
  EXPECT_FALSE(s.IsCoherent());
  p = XPoint3(3, 4, 0);
  s.PointProche(&p);
  EXPECT_TRUE(Proche(p, XPoint3(3, 4, 0)));
  EXPECT_EQ(s.Allonger(XPoint3(3, 4, 0), 1), -1);
  EXPECT_TRUE(Proche(s.GetPt2(), a));
}

// Counts pen calls and keeps the ends in the order sent, to show that an explosion gives one pen
// and one segment.
struct JournalSegment : ProcAction {
  std::vector<XPoint3> points;
  int plumes = 0;
  void ActionPlume(uint32_t, uint32_t, uint32_t, uint32_t) override { ++plumes; }
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
    points.push_back(a);
    points.push_back(b);
    return 0;
  }
};

TEST_F(SegmentTest, ExplosionSendsPenAndEnds) {
  const uint32_t id = AjouterSegment(XPoint3(1, 2, 3), XPoint3(1, 2, 3));
  JournalSegment j;
  EXPECT_EQ(Seg(id)->DoExplosion(j), 0);
  EXPECT_EQ(j.plumes, 1);
  ASSERT_EQ(j.points.size(), 2u);  // even with equal ends
  EXPECT_TRUE(Proche(j.points[1], XPoint3(1, 2, 3)));
}

TEST_F(SegmentTest, MovingTransformsPointsOrHistory) {
  const uint32_t id =
      Histo(kFnSeg2Pt, {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(10, 0, 0))}, {}, nullptr);
  TMatrice4 m;
  m.InitTranslate(0, 5, 0);
  // With 0 the move goes into the history's points and the ends lag behind until the history is
  // executed. With 1, further down, the ends move at once: y goes from 0 to 5 by the replay, then
  // to 10.
  Seg(id)->ModifierElem(&m, 0);
  EXPECT_TRUE(Proche(Seg(id)->GetPt1(), XPoint3(0, 0, 0)));  // the history moved, not the ends
  Historique* h = nullptr;
  ASSERT_EQ(Seg(id)->GetHistorique(&h), 0);
  EXPECT_EQ(Seg(id)->ExecuteHisto(h), 0);
  EXPECT_TRUE(Proche(Seg(id)->GetPt1(), XPoint3(0, 5, 0)));
  Seg(id)->ModifierElem(&m, 1);
  EXPECT_TRUE(Proche(Seg(id)->GetPt2(), XPoint3(10, 10, 0)));
}

}  // namespace
