// The six-plane set: the one-pass answer over its planes, and the turning of its planes.
#include <gtest/gtest.h>

#include "MoteurTest.h"
#include "hiddenline/Plan6.h"

namespace {

class Plan6Test : public MoteurTest {
 protected:
  // The faces of the box 0..1000 on each axis, their normals pointing in and out at random; the
  // set is then turned so that the centre is hidden by all six.
  static Plan6 Boite() {
    const XPlan faces[6] = {
        XPlan(P(0, 0, 0), XVecteur3(0, 0, 1)),  XPlan(P(0, 0, 1000), XVecteur3(0, 0, 1)),
        XPlan(P(0, 0, 0), XVecteur3(-1, 0, 0)), XPlan(P(1000, 0, 0), XVecteur3(1, 0, 0)),
        XPlan(P(0, 0, 0), XVecteur3(0, 1, 0)),  XPlan(P(0, 1000, 0), XVecteur3(0, -1, 0)),
    };
    Plan6 p;
    p.Init(faces);
    p.MakeCach(P(500, 500, 500));
    return p;
  }
};

}  // namespace

TEST_F(Plan6Test, BoxWithHiddenSidesInward) {
  const Plan6 boite = Boite();
  EXPECT_EQ(boite.GetNb(), 6);
  const struct {
    XPoint3 p;
    CodeVue vue;
  } cas[] = {
      {P(500, 500, 500), kCodeCA},   // strictly inside
      {P(500, 500, 1000), kCodePA},  // on the top face, hidden by the other five
      {P(0, 0, 0), kCodePA},         // on a corner
      {P(500, 500, 1001), kCodeVI},  // above the top
      {P(-1, 500, 500), kCodeVI},    // beside a side
  };
  for (const auto& c : cas) EXPECT_EQ(boite.Voir(c.p), c.vue) << c.p.x << " " << c.p.z;

  Plan6 dehors(boite);
  dehors.Inverser();
  EXPECT_EQ(dehors.Voir(P(500, 500, 500)), kCodeVI);
  dehors.Orienter(P(500, 500, 500), kCodeCA);
  EXPECT_EQ(dehors.Voir(P(500, 500, 500)), kCodeCA);
  dehors.MakeVisi(P(500, 500, 500));
  EXPECT_EQ(dehors.Voir(P(500, 500, 500)), kCodeVI);
}

// A visible answer ends the scan whatever follows; an answer on a plane holds against later hidden
// answers but not against a later visible one.
TEST_F(Plan6Test, ScanOrder) {
  const XPoint3 p = P(0, 0, 0);
  const XPlan voit(P(0, 0, -10), XVecteur3(0, 0, 1));
  const XPlan cache(P(0, 0, 10), XVecteur3(0, 0, 1));
  const XPlan sur(P(0, 0, 0), XVecteur3(0, 0, 1));
  const struct {
    XPlan plans[6];
    CodeVue vue;
  } cas[] = {
      {{voit, cache, cache, cache, cache, cache}, kCodeVI},
      {{cache, sur, cache, cache, cache, cache}, kCodePA},
      {{sur, cache, cache, cache, cache, voit}, kCodeVI},
      {{cache, cache, cache, cache, cache, cache}, kCodeCA},
  };
  for (const auto& c : cas) {
    Plan6 s;
    s.Init(c.plans);
    EXPECT_EQ(s.Voir(p), c.vue);
    XPlan q;
    s.GetPlan(q, 5);
    EXPECT_EQ(q.GetOrigine(), c.plans[5].GetOrigine());
  }
  // A fresh set holds six empty planes, which have every point on them.
  Plan6 vide;
  EXPECT_EQ(vide.Voir(p), kCodePA);
  vide.SetPlan(2, voit);
  EXPECT_EQ(vide.Voir(p), kCodeVI);
  vide.Init();
  EXPECT_EQ(vide.Voir(p), kCodePA);
}
