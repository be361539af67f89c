// The engine's geometry sinks: chaining outline edges into contours, merging aligned edges,
// extracting one or several contours, the bounding rectangle, the nearest point, counting and
// appending segments and circles, and measures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "SurpluTest.h"
#include "hiddenline/ActionPers.h"
#include "hiddenline/PersCer.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"

namespace {

// The follower works in two arrays the fixture owns, edge i running from fDebuts[i] to fFins[i],
// with room for eight edges.
class ActionPersTest : public SurpluTest {
 protected:
  void SetUp() override {
    SurpluTest::SetUp();
    fSuivi.Init(fDebuts, fFins, 8);
  }
  ::testing::AssertionResult Arete(int32_t i, const XPoint3& a, const XPoint3& b) const {
    // Direction counts: an edge stored from b to a fails.
    if (Proche(fSuivi.GetDebut(i), a) && Proche(fSuivi.GetFin(i), b))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "edge " << i << ": " << Proche(fSuivi.GetDebut(i), a)
                                         << " " << Proche(fSuivi.GetFin(i), b);
  }

  XPoint3 fDebuts[8];
  XPoint3 fFins[8];
  ContourSuivi fSuivi;
};

const XPoint3 C0 = P(0, 0), C1 = P(100, 0), C2 = P(100, 100), C3 = P(0, 100);

TEST_F(ActionPersTest, FollowerChainsEdgesIntoALoop) {
  fSuivi.ActionSeg(C0, C0);
  EXPECT_EQ(fSuivi.GetNbSeg(), 0) << "a degenerate edge is not stored";
  fSuivi.ActionSeg(C0, C1);
  fSuivi.ActionSeg(C2, C3);
  fSuivi.ActionSeg(C2, C1);  // given backwards
  fSuivi.ActionSeg(C3, C0);
  // Sorting both reorders and turns edges: C2-C1, stored third, must come out second as C1-C2 so
  // that each edge starts where the previous one ends.
  fSuivi.Trier();
  ASSERT_EQ(fSuivi.GetNbSeg(), 4);
  EXPECT_TRUE(Arete(0, C0, C1));
  EXPECT_TRUE(Arete(1, C1, C2));
  EXPECT_TRUE(Arete(2, C2, C3));
  EXPECT_TRUE(Arete(3, C3, C0));
  XPoint3 out[8];
  // Four edges give five points because the start is repeated to close the contour.
  ASSERT_EQ(fSuivi.ExtraitContourSimple(out, 8), 5);
  EXPECT_TRUE(Proche(out[4], C0));
  EXPECT_EQ(fSuivi.ExtraitContourSimple(out, 1), 1);

  // A full follower drops further edges and says so.
  for (int i = 0; i < 5; ++i) fSuivi.ActionSeg(P(i, 1), P(i, 2));
  // Four edges were already held, so four of the five new ones fit and the fifth raises the single
  // report.
  EXPECT_EQ(fSuivi.GetNbSeg(), 8);
  EXPECT_EQ(Nb(0), 1);
  EXPECT_EQ(Classe(0), "ContourSuivi");
}

TEST_F(ActionPersTest, AlignedEdgesMerge) {
  fSuivi.ActionSeg(P(0, 0), P(10, 0));
  fSuivi.ActionSeg(P(10, 0), P(20, 0));
  fSuivi.ActionSeg(P(20, 0), P(30, 0));
  fSuivi.EnleveAligne();
  ASSERT_EQ(fSuivi.GetNbSeg(), 1);
  EXPECT_TRUE(Arete(0, P(0, 0), P(30, 0)));

  // A closed square whose first edge starts in the middle of a side.
  fSuivi.Init(fDebuts, fFins, 8);
  const XPoint3 m = P(50, 0);
  for (auto [a, b] : {std::pair{m, C1}, {C1, C2}, {C2, C3}, {C3, C0}, {C0, m}})
    fSuivi.ActionSeg(a, b);
  // The last edge C0-m and the first m-C1 lie on one side, so the merge must also work across the
  // end of the list: five edges become four, and the first now starts at C0.
  fSuivi.EnleveAligne();
  ASSERT_EQ(fSuivi.GetNbSeg(), 4);
  EXPECT_TRUE(Arete(0, C0, C1));
  EXPECT_TRUE(Arete(3, C3, C0));
}

TEST_F(ActionPersTest, SeveralLoopsComeOutInOnePath) {
  const XPoint3 a = P(0, 0), b = P(10, 0), c = P(0, 10);
  const XPoint3 d = P(50, 50), e = P(60, 50), f = P(50, 60);
  for (auto [p, q] : {std::pair{a, b}, {b, c}, {c, a}, {d, e}, {e, f}, {f, d}})
    fSuivi.ActionSeg(p, q);
  XPoint3 out[16];
  const int32_t n = fSuivi.ExtraitContourMultiple(out, 16);
  // The second a after the first loop closes is the junction from which the path jumps to d: 4 + 1
  // + 4 = 9 points.
  const XPoint3 attendu[] = {a, b, c, a, a, d, e, f, d};
  ASSERT_EQ(n, 9);
  for (int i = 0; i < n; ++i) EXPECT_TRUE(Proche(out[i], attendu[i])) << i;
  // With too little room the path is cut at the capacity given.
  EXPECT_EQ(fSuivi.ExtraitContourMultiple(out, 5), 5);
}

TEST_F(ActionPersTest, BoundingRectangleOfAPlane) {
  FaceEnglobante f;
  f.Init(XPlan(P(0, 0, 0), XVecteur3(0, 0, 1)));
  XPoint3 q[4];
  EXPECT_FALSE(f.GetEnglobante(q));
  f.ActionSeg(P(10, 20), P(10, 80));
  EXPECT_FALSE(f.GetEnglobante(q)) << "no width";
  // These three points give centre (0, 0) and radius 100. The earlier segment lies inside that
  // circle, so it does not widen the rectangle.
  f.ActionCer(P(100, 0), P(0, 100), P(-100, 0));
  ASSERT_TRUE(f.GetEnglobante(q));
  // The circle's square is [-100, 100] in both plane coordinates, whatever the plane's axes.
  EXPECT_NEAR((q[2] - q[0]).Norme(), 200 * std::sqrt(2.0), 1e-6);
}

TEST_F(ActionPersTest, NearestPoint) {
  ProcActionPointProche p;
  p.Init(P(5, 5, 5));
  // With no geometry seen yet, the answer is the query point itself, and report 812 is raised.
  EXPECT_TRUE(Proche(p.GetPointProche(), P(5, 5, 5)));
  EXPECT_EQ(Nb(812), 1);
  p.ActionSeg(P(0, 0, 0), P(10, 0, 0));
  p.ActionSeg(P(0, 10, 5), P(10, 10, 5));
  // The first segment is about 7.07 away, at (5, 0, 0), and the second 5 away, so the nearest
  // point falls inside a segment, not at an end.
  EXPECT_TRUE(Proche(p.GetPointProche(), P(5, 10, 5)));
}

TEST_F(ActionPersTest, CountingAndAppendingSinks) {
  ProcActionNbCerPers n;
  n.RAZ();
  n.ActionSeg(C0, C1);
  n.ActionSeg(C1, C2);
  // The third point is the one the arc passes through, here on the circle of radius 100 about C1.
  n.ActionArc(C0, C2, P(100 - 100 / std::sqrt(2.0), 100 / std::sqrt(2.0)));
  EXPECT_EQ(n.GetNbSeg(), 2);
  EXPECT_EQ(n.GetNbCer(), 1);
  // An arc takes the same room as a circle.
  EXPECT_EQ(n.GetTailleNecessaire(), 2 * PersSeg::EvalueTaille() + PersCer::EvalueTaille());

  ProcActionCerPers s;
  // Without a buffer the circle is only reported.
  s.ActionCer(C0, C1, C2);
  EXPECT_EQ(Nb(794), 1);
  // 4000 words of 8 bytes make the 32000 given to Init, and keep the group aligned. The vector
  // owns the memory, so the group is never deleted.
  std::vector<uint64_t> zone(4000, 0);
  auto* g = new (zone.data()) PersGroupe;
  g->Init(32000);
  s.SetBuffer(g);
  s.ActionSeg(C0, C1);
  s.ActionCer(C0, C1, C2);
  s.ActionArc(C1, C3, C2);
  EXPECT_EQ(g->GetNbElem(), 3);
}

TEST_F(ActionPersTest, Measures) {
  ActionAire a;
  a.Init();
  a.ActionFac4(C0, C1, C2, C3);
  a.ActionFac4(C0, P(10, 0), P(10, 10), P(0, 10));
  // Faces add up: 100 x 100 + 10 x 10.
  EXPECT_DOUBLE_EQ(a.GetMesureS(), 10100.0);
  ActionPerimetre p;
  p.Init();
  p.ActionSeg(C0, C1);
  p.ActionSeg(C1, C2);
  EXPECT_DOUBLE_EQ(p.GetMesureL(), 200.0);
  EXPECT_EQ(p.GetMesureV(), 0.0);
}

}  // namespace
