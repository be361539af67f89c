// The projection interface: the kind codes and family flags of every kind, the neutral projection,
// the shift-rotation, the segment polyline, the work plane's setters, and the pick (Saisie) that
// carries view points back onto the work plane for every kind a view can use.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>

#include "ProjTestUtil.h"
#include "render/PConique.h"
#include "render/ProjAxo.h"
#include "render/Projection.h"

namespace {

using ProjectionTest = ProjTest;

const XPoint3 kObs(1000000, -1000000, 1100000);
const XPoint3 kCible(0, 0, 100000);

TEST_F(ProjectionTest, FreshKindsReportTheirCodeAndFamily) {
  struct Cas {
    std::function<Projection*()> cree;
    int32_t type;
    uint8_t axo, conique, curv;
  };
  const Cas cas[] = {
      {[] { return new ProjRien(); }, 0, 0, 0, 0},
      {[] { return new ProjectionConique(); }, 3, 0, 1, 0},
      {[] { return new ProjPhoto(); }, 4, 0, 1, 0},
      {[] { return new PCurviligne(); }, 5, 0, 1, 1},
      {[] { return new ProjectionAxo(); }, 6, 1, 0, 0},
      {[] { return new ProjPara(); }, 7, 1, 0, 0},
      {[] { return new ProjX(); }, 8, 1, 0, 0},
      {[] { return new ProjY(); }, 9, 1, 0, 0},
      {[] { return new ProjZ(); }, 10, 1, 0, 0},
      {[] { return new ProjXY(); }, 11, 1, 0, 0},
  };
  for (const Cas& c : cas) {
    std::unique_ptr<Projection> p(c.cree());
    EXPECT_EQ(p->GetType(), c.type);
    EXPECT_EQ(p->EstDeTypeAxo(), c.axo) << c.type;
    EXPECT_EQ(p->EstDeTypeConique(), c.conique) << c.type;
    EXPECT_EQ(p->EstCurviligne(), c.curv) << c.type;
    EXPECT_TRUE(p->EstNeuve()) << c.type;
    EXPECT_FALSE(p->EstDepRot()) << c.type;
  }
}

TEST_F(ProjectionTest, NeutralProjectionPassesPointsThrough) {
  ProjRien p;
  const XPoint3 q(12.5, -7, 300);
  ExpectPt2(p.Projette(q), 12.5, -7);
  EXPECT_EQ(p.BDDToProj2Z0(q), q);
  EXPECT_EQ(p.DeplaceProj(q), q);
  EXPECT_EQ(p.DeplaceTravail(q), q);
  EXPECT_EQ(p.GetObsClic(), XPoint3());
  EXPECT_TRUE(p.GetObs().IsNul());
  EXPECT_EQ(p.GetNbPoint(q, XPoint3(), 50), 2);
  EXPECT_FALSE(p.EstACouper(nullptr));
  EXPECT_FALSE(p.IsVerticale());
  EXPECT_TRUE(p.GetMatrice().IsIdentite());
  XDroite axe = p.GetAxeVisee(q);
  EXPECT_EQ(axe.GetPoint(), q);
  EXPECT_TRUE(axe.GetDir().EstVide());

  // Point sights; the four-argument form ignores its segment, a width of 0 becomes the tolerance.
  Viseur v = p.GetViseurProj(q, 0.0, XPoint3(1e9, 0, 0), XPoint3(-1e9, 0, 0));
  EXPECT_EQ(v.GetType(), Viseur::kPonctuel);
  EXPECT_EQ(v.GetCible(), q);
  EXPECT_EQ(v.GetLargeur(), PVX::epsilon);
  EXPECT_TRUE(v.EstPret());
  EXPECT_EQ(p.GetViseur(q, 4.0).GetLargeur(), 4.0);
  EXPECT_EQ(Total(), 0);
}

// The neutral projection's own Projette gives the base's numbers bit for bit, on the default
// plane and on planes set by InitProj, with and without the shift-rotation.
TEST_F(ProjectionTest, NeutralProjetteGivesTheBaseNumbersOnEveryPlane) {
  const XPoint3 points[] = {{12.5, -7, 300},    {-0.0, -0.0, -0.0},        {0, -0.0, 5},
                            {1e9, -3e8, 7e-12}, {-123456.789, 1e-300, 42}, {1e300, -1e300, 1e300},
                            {0.1, 0.2, 0.3}};
  struct Plan {
    XPoint3 o;
    XVecteur3 n;
  };
  const Plan plans[] = {{{0, 0, 0}, {0, 0, 1}},     {{0, 0, 0}, {0, 0, 7}},
                        {{1, 2, 3}, {1, 2, 3}},     {{-5, 0, 1e5}, {0, -1000, 0}},
                        {{0, 0, 0}, {0, 0, -1000}}, {{3, 3, 3}, {577, 577, 577}}};
  for (int k = -1; k < static_cast<int>(std::size(plans)); ++k) {
    for (bool deprot : {false, true}) {
      ProjRien p;
      if (k >= 0) p.InitProj(plans[k].o, plans[k].n);
      if (deprot) p.SetDepRot(XVecteur2(10, -20), 0.3);
      const Projection& base = p;
      for (const XPoint3& q : points) {
        const XPoint2 a = p.Projette(q), b = base.Projection::Projette(q);
        EXPECT_EQ(std::bit_cast<uint64_t>(a.x), std::bit_cast<uint64_t>(b.x)) << k << " " << q.x;
        EXPECT_EQ(std::bit_cast<uint64_t>(a.y), std::bit_cast<uint64_t>(b.y)) << k << " " << q.y;
      }
    }
  }
}

TEST_F(ProjectionTest, ShiftRotationActsOnViewCoordinatesOnly) {
  ProjectionAxo p;  // looking down from the origin: view (x, y)
  const XPoint3 q(1, 2, 5);
  p.SetDepRot(XVecteur2(10, 20), std::numbers::pi / 2);
  ExpectPt2(p.Projette(q), 10 - 2, 20 + 1);
  EXPECT_EQ(p.BDDToProj2Z0(q), XPoint3(1, 2, 0));
  ProjZ z;
  z.SetDepRot(XVecteur2(10, 20), std::numbers::pi / 2);
  ExpectPt2(z.Projette(q), 8, 21);
  p.SetNoDepRot();
  ExpectPt2(p.Projette(q), 1, 2);
}

// Draws segments as polylines of four points.
class ProjQuatre : public ProjRien {
 public:
  int32_t GetNbPoint(const XPoint3&, const XPoint3&, int32_t n) const override {
    return n < 4 ? n : 4;
  }
};

TEST_F(ProjectionTest, ProjetterWritesTheEndsAndEvenlySpacedPoints) {
  const XPoint3 a(0, 0, 0), b(3, 6, 9);
  XPoint2 pts[6];
  pts[4].Init(-1, -1);
  ProjQuatre quatre;
  ASSERT_EQ(quatre.Projetter(a, b, pts, 10), 4);
  ExpectPt2(pts[0], 0, 0);
  ExpectPt2(pts[1], 1, 2);
  ExpectPt2(pts[2], 2, 4);
  ExpectPt2(pts[3], 3, 6);
  EXPECT_EQ(pts[4], XPoint2(-1, -1));

  ProjRien deux;
  pts[2].Init(-1, -1);
  ASSERT_EQ(deux.Projetter(a, b, pts, 10), 2);
  ExpectPt2(pts[0], 0, 0);
  ExpectPt2(pts[1], 3, 6);
  EXPECT_EQ(pts[2], XPoint2(-1, -1));
}

TEST_F(ProjectionTest, WorkPlaneSettersAndTheNewFlag) {
  ProjectionAxo p;
  p.SetAncienne();
  PlanProj q;
  q.Init(XPoint3(0, 0, 5), XVecteur3(0, 0, 2));
  p.InitTravail(q);
  EXPECT_TRUE(p.EstAncienne());
  EXPECT_TRUE(p.TravProjParallele());
  EXPECT_FALSE(p.TravProjEgal());  // parallel, but 5 above

  const XPoint3 o(1, 2, 3);
  const XVecteur3 n(0, 3, 0);
  p.InitTravail(o, n);
  EXPECT_TRUE(p.EstNeuve());
  XPoint3 oo;
  XVecteur3 nn;
  p.GetPlanTravail(oo, nn);
  EXPECT_EQ(oo, o);
  EXPECT_EQ(nn, n);  // as given, not rescaled
  XPlan x;
  p.GetPlanTravail(x);
  EXPECT_EQ(x.GetNormal(), XVecteur3(0, 1000, 0));
  EXPECT_TRUE(p.TravProjOrtho());

  // The other forms build the normal from two vectors, a point and a vector, or two points.
  const XVecteur3 attendu(0, 0, 1);
  const struct {
    std::function<void(Projection&)> init;
  } formes[] = {
      {[&](Projection& r) { r.InitTravail(o, XVecteur3(2, 0, 0), XVecteur3(0, 3, 0)); }},
      {[&](Projection& r) { r.InitTravail(o, o + XVecteur3(0, 4, 0), XVecteur3(1, 0, 0)); }},
      {[&](Projection& r) { r.InitTravail(o, o + XVecteur3(1, 0, 0), o + XVecteur3(0, 1, 0)); }},
  };
  for (const auto& f : formes) {
    p.SetAncienne();
    f.init(p);
    EXPECT_TRUE(p.EstNeuve());
    p.GetPlanTravail(oo, nn);
    EXPECT_EQ(oo, o);
    EXPECT_TRUE(nn.EstParallele(attendu) && nn.z > 0) << nn.x << " " << nn.y << " " << nn.z;
  }
}

// For every kind a view is built with, the view point of a work-plane point is picked back onto
// that point; the plane-to-plane conversions are each other's inverse.
TEST_F(ProjectionTest, SaisieInvertsProjetteOnTheWorkPlane) {
  struct Cas {
    const char* nom;
    std::function<Projection*()> cree;
  };
  const Cas cas[] = {
      {"axo",
       [] {
         auto* p = new ProjectionAxo();
         p->Init(kObs, kCible);
         return p;
       }},
      {"plan",
       [] {
         auto* p = new ProjZ();
         p->NProj(kObs, kCible);
         return p;
       }},
      {"horizontal",
       [] {
         auto* p = new ProjXY();
         p->Init(kObs, kCible);
         return p;
       }},
      {"conic",
       [] {
         auto* p = new ProjectionConique();
         p->Init(kObs, kCible);
         return p;
       }},
      {"moved eye",
       [] {
         auto* p = new ProjPhoto();
         p->Init(kObs, kCible, 50000);
         return p;
       }},
      {"curvilinear",
       [] {
         auto* p = new PCurviligne();
         p->Init(kObs, kCible);
         return p;
       }},
  };
  const XPoint2 uvs[] = {{0, 0}, {30000, -20000}, {-150000, 80000}, {2.5, 7.25}};
  for (const Cas& c : cas) {
    std::unique_ptr<Projection> p(c.cree());
    p->InitTravail(XPoint3(1000, 2000, 50000), XVecteur3(1, 2, 5));
    for (const XPoint2& uv : uvs) {
      const XPoint3 w = p->Trav2ToTrav3(uv);
      const XPoint2 vue = p->Projette(w);
      ExpectPt3(p->Saisie(vue), w, 1e-4);
      ExpectPt2(p->Proj2ToTrav2(vue), uv.x, uv.y, 1e-4);
      const XPoint2 retour = p->Trav2ToProj2(uv);
      ExpectPt2(retour, p->BDDToProj2(w).x, p->BDDToProj2(w).y, 1e-4);
    }
    EXPECT_EQ(Total(), 0) << c.nom;
  }
}

}  // namespace
