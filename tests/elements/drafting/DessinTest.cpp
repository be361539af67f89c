// The drafting elements on the model device and against the working plane and masks, and the
// drafting answers to the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DessinEssai.h"
#include "geometry/PVec3.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/VolBloc.h"
#include "render/DessinEssai.h"
#include "render/ProcAction.h"

namespace {

using dessin_essai::Lignes;
using dessin_essai::Modele;

Segment3 SegDessin(const XPoint3& a, const XPoint3& b) {
  Segment3 s;
  s.SetPt1(&a);
  s.SetPt2(&b);
  s.FlagON(0x7E0);
  return s;
}

Cercle CerDessin(const XPoint3& d, const XPoint3& i, const XPoint3& f, bool entier) {
  Cercle c;
  c.SetPDep(&d);
  c.SetPInter(&i);
  c.SetPFin(&f);
  c.FlagON(0x7E0);
  if (entier) c.FlagON(kCercleEntier);
  return c;
}

struct DessinDessin : Modele {
  void SetUp() override {
    Modele::SetUp();
    InstallerDessinDessin();
    ASSERT_EQ(d->SelectPhoto(0), 0);
    d->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    port.clearLog();
  }
  size_t Tracer(ElemBase& e) {
    port.clearLog();
    e.Trace(d);
    return Lignes(port).size();
  }
};

TEST_F(DessinDessin, DisplayableElementsDrawThroughTheirDrawers) {
  Segment3 s = SegDessin(XPoint3(0, 0, 0), XPoint3(500000, 0, 0));
  EXPECT_EQ(Tracer(s), 1u);
  s.FlagOFF(0x20);
  EXPECT_EQ(Tracer(s), 0u);
  Cercle entier =
      CerDessin(XPoint3(500000, 0, 0), XPoint3(0, 500000, 0), XPoint3(-500000, 0, 0), true);
  Cercle arc =
      CerDessin(XPoint3(500000, 0, 0), XPoint3(0, 500000, 0), XPoint3(-500000, 0, 0), false);
  // Circles and arcs go to the port as arcs, not as lines.
  port.clearLog();
  entier.Trace(d);
  EXPECT_FALSE(port.log().empty());
  port.clearLog();
  arc.FlagOFF(0x20);
  arc.Trace(d);
  EXPECT_TRUE(port.log().empty());
  // A point is a square of its marker size with a radius to its right side: six lines.
  PntB p;
  const XPoint3 o(0, 0, 0);
  p.SetPnt(&o);
  p.SetForce(100000);
  p.FlagON(0x7E0);
  EXPECT_EQ(Tracer(p), 6u);
}

TEST_F(DessinDessin, WorkingPlaneTouchesOrCrosses) {
  struct Cas {
    Segment3 s;
    bool coupe;
  };
  for (const Cas& c : {Cas{SegDessin(XPoint3(0, 0, 0), XPoint3(10, 0, 0)), true},
                       Cas{SegDessin(XPoint3(0, 0, 0), XPoint3(10, 0, 5)), true},
                       Cas{SegDessin(XPoint3(0, 0, -5), XPoint3(10, 0, 5)), true},
                       Cas{SegDessin(XPoint3(0, 0, 1), XPoint3(10, 0, 5)), false}}) {
    Segment3 s = c.s;
    EXPECT_EQ(s.CoupeGreen(d) != 0, c.coupe);
  }
  Cercle dans = CerDessin(XPoint3(10, 0, 0), XPoint3(0, 10, 0), XPoint3(-10, 0, 0), true);
  EXPECT_NE(dans.CoupeGreen(d), 0);
  Cercle haut = CerDessin(XPoint3(10, 0, 100), XPoint3(0, 10, 100), XPoint3(-10, 0, 100), true);
  EXPECT_EQ(haut.CoupeGreen(d), 0);
  Cercle debout = CerDessin(XPoint3(10, 0, 0), XPoint3(0, 0, 10), XPoint3(-10, 0, 0), true);
  EXPECT_NE(debout.CoupeGreen(d), 0);
}

// The clip list of a section (the slab around the working plane) or of a cut (what lies below it)
// cuts a circle or an arc as it cuts a segment. Upright circles of 1 m radius crossing the plane
// z = 0, in the default oblique views: what is drawn comes near the points that must show and
// keeps away from those cut off (in pixels, through the view's own projection). The oblique
// view draws each piece as an ellipse arc in the circle's own plane, the one through its middle.
TEST_F(DessinDessin, CirclesAndArcsAreCutByTheSectionAndTheCut) {
  const double r = 100000, k = r * std::sqrt(0.5);
  struct Cas {
    const char* nom;
    uint32_t slot;
    XPoint3 dep, inter, fin;
    bool entier;
    std::vector<XPoint3> montres, coupes;
  } const cas[] = {
      // The section keeps the two crossings alone, where the whole circle was a 2 m ellipse.
      {"section", 4, {r, 0, 0}, {0, 0, r}, {-r, 0, 0}, true, {{r, 0, 0}, {-r, 0, 0}},
       {{0, 0, r}, {0, 0, -r}, {k, 0, k}, {-k, 0, -k}}},
      // The cut keeps the lower half.
      {"cut", 3, {r, 0, 0}, {0, 0, r}, {-r, 0, 0}, true, {{0, 0, -r}, {k, 0, -k}, {-k, 0, -k}},
       {{0, 0, r}, {k, 0, k}, {-k, 0, k}}},
      // The right half as an arc from the top down: its upper quarter goes.
      {"cut arc", 3, {0, 0, r}, {r, 0, 0}, {0, 0, -r}, false, {{0, 0, -r}, {k, 0, -k}},
       {{0, 0, r}, {k, 0, k}, {-k, 0, -k}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_EQ(d->SelectPhoto(c.slot), 0);
    d->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    ASSERT_EQ(d->MiseAJourClipVol(), 0);
    Cercle cercle = CerDessin(c.dep, c.inter, c.fin, c.entier);
    port.clearLog();
    cercle.Trace(d);
    std::vector<DevPointReel> traces;
    for (const dessin_essai::Ligne& l : Lignes(port)) {
      traces.push_back({1.0 * l.x0, 1.0 * l.y0});
      traces.push_back({1.0 * l.x1, 1.0 * l.y1});
    }
    // The distance in pixels from a model point to the nearest drawn end.
    auto ecart = [&](const XPoint3& p) {
      const XPoint2 q = d->Projette(p);
      DevPointReel e{};
      d->UserToDeviceCoord(q.x, q.y, &e.x, &e.y);
      double m = 1e9;
      for (const DevPointReel& t : traces) m = std::min(m, std::hypot(t.x - e.x, t.y - e.y));
      return m;
    };
    for (const XPoint3& p : c.montres) EXPECT_LE(ecart(p), 3.0) << p.x << " " << p.z;
    for (const XPoint3& p : c.coupes) EXPECT_GE(ecart(p), 5.0) << p.x << " " << p.z;
    // The same circle or arc reaching the view through a drawing sink (a library object's or a
    // contour's explosion) is cut the same way.
    port.clearLog();
    ProcDessin sink(d, kModeExplosion);
    if (c.entier)
      sink.ActionCer(c.dep, c.fin, c.inter);
    else
      sink.ActionArc(c.dep, c.fin, c.inter);
    std::vector<DevPointReel> parSink;
    for (const dessin_essai::Ligne& l : Lignes(port)) {
      parSink.push_back({1.0 * l.x0, 1.0 * l.y0});
      parSink.push_back({1.0 * l.x1, 1.0 * l.y1});
    }
    ASSERT_EQ(parSink.size(), traces.size());
    for (size_t i = 0; i < traces.size(); ++i) {
      EXPECT_EQ(parSink[i].x, traces[i].x);
      EXPECT_EQ(parSink[i].y, traces[i].y);
    }
  }
}

// A dashed segment shows the same dashes whichever way it was entered, and whatever dash phase
// the lines before it left.
TEST_F(DessinDessin, ASegmentDrawsTheSameDashesEitherWay) {
  const XPoint3 a(-500000, 30000, 0), b(500000, -40000, 0);  // 10 m
  auto tirets = [&](const XPoint3& p, const XPoint3& q, int16_t phase) {
    Segment3 s = SegDessin(p, q);
    d->SelectPen(1, 0, 0);
    d->SetDashPhase(phase);
    port.clearLog();
    d->DrawSegment3(s);
    std::vector<std::vector<int32_t>> t;
    for (const dessin_essai::Ligne& l : Lignes(port)) {
      const bool inverse = l.x1 < l.x0 || (l.x1 == l.x0 && l.y1 < l.y0);
      t.push_back(inverse ? std::vector<int32_t>{l.x1, l.y1, l.x0, l.y0}
                          : std::vector<int32_t>{l.x0, l.y0, l.x1, l.y1});
    }
    std::sort(t.begin(), t.end());
    return t;
  };
  const auto aller = tirets(a, b, 0);
  EXPECT_GE(aller.size(), 6u);
  EXPECT_EQ(tirets(b, a, 0), aller);
  EXPECT_EQ(tirets(b, a, 11), aller);
  EXPECT_EQ(tirets(a, b, 23), aller);
}

TEST(DessinMasque, FirstMaskHidesTheBoxOrThePoint) {
  std::vector<uint64_t> zone(1000, 0);
  EqListe* l = new (zone.data()) EqListe;
  l->Init(static_cast<uint32_t>(zone.size() * 8), kCodeCA);
  Cercle c = CerDessin(XPoint3(10, 0, 0), XPoint3(0, 10, 0), XPoint3(-10, 0, 0), true);
  PntB p;
  EXPECT_FALSE(c.IsIn(l));  // no mask yet
  EXPECT_FALSE(p.IsIn(l));
  ASSERT_TRUE(l->AjouteFixe(kCodeVI));  // the list's own entry
  ASSERT_TRUE(l->AjouteFixe(kCodeCA));
  EXPECT_TRUE(c.IsIn(l));
  EXPECT_TRUE(p.IsIn(l));
  std::vector<uint64_t> zone2(1000, 0);
  EqListe* m = new (zone2.data()) EqListe;
  m->Init(static_cast<uint32_t>(zone2.size() * 8), kCodeCA);
  m->AjouteFixe(kCodeVI);
  m->AjouteFixe(kCodePA);
  EXPECT_FALSE(c.IsIn(m));
  EXPECT_TRUE(p.IsIn(m));  // on the plane counts for a point
}

class ServicesTest : public dessin_essai::BaseDessin {};

// A region drawn left to right takes every drafting kind whose box lies inside its prism, not
// only circles: segments and contours answer through their box too.
TEST_F(ServicesTest, SegmentsAndContoursAreInARegionByTheirBox) {
  const XPoint3 bas[4] = {
      {0, 0, -1e6}, {100000, 0, -1e6}, {100000, 100000, -1e6}, {0, 100000, -1e6}};
  XPoint3 haut[4];
  for (int i = 0; i < 4; ++i) haut[i] = XPoint3(bas[i].x, bas[i].y, 1e6);
  std::vector<uint64_t> zone(1000, 0);
  EqListe* l = new (zone.data()) EqListe;
  l->Init(static_cast<uint32_t>(zone.size() * 8), kCodeCA);
  VolBloc prisme;
  prisme.Init(bas, haut);
  PVec3 oeil;
  oeil.Init();
  oeil.SetNul();
  l->AjouteFixe(kCodePA);
  prisme.CalculEqV(*l, oeil);
  struct Cas {
    uint32_t id;
    bool dedans;
  } cas[] = {
      {AjouterSegment(XPoint3(10000, 10000, 0), XPoint3(90000, 50000, 0)), true},
      {AjouterSegment(XPoint3(10000, 10000, 0), XPoint3(190000, 50000, 0)), false},
      {AjouterContour({{20000, 20000, 0}, {80000, 20000, 0}, {50000, 70000, 0}}, 0), true},
      {AjouterContour({{20000, 20000, 0}, {80000, 20000, 0}, {50000, 170000, 0}}, 0), false},
  };
  for (const Cas& c : cas) {
    ElemBase* e = base.GetElemBase(c.id);
    EXPECT_EQ(e->IsIn(l), c.dedans) << c.id;
  }
  base.Unlock();
}

TEST_F(ServicesTest, SegmentsAndCirclesForTheDatabase) {
  const uint32_t s = AjouterSegment(XPoint3(1, 2, 3), XPoint3(4, 5, 6));
  XPoint3 a, b;
  fServices.GetPts(base.GetElemBase(s), &a, &b);
  EXPECT_EQ(b, XPoint3(4, 5, 6));
  fServices.SetPts(base.GetElemBase(s), &b, &b);
  EXPECT_FALSE(fServices.SegmentIsCoherent(base.GetElemBase(s)));
  // Aligned points stay (the centre is the origin); a point out of range does not.
  const uint32_t aligne =
      AjouterCercle(XPoint3(10, 10, 0), XPoint3(30, 30, 0), XPoint3(20, 20, 0), false);
  EXPECT_TRUE(fServices.CercleIsCoherent(base.GetElemBase(aligne)));
  const uint32_t loin =
      AjouterCercle(XPoint3(1e21, 0, 0), XPoint3(0, 10, 0), XPoint3(-10, 0, 0), false);
  EXPECT_FALSE(fServices.CercleIsCoherent(base.GetElemBase(loin)));
  XPoint3 dep, fin, inter, centre;
  double rayon = 0;
  const uint32_t k = AjouterCercle(XPoint3(10, 0, 0), XPoint3(-10, 0, 0), XPoint3(0, 10, 0), true);
  fServices.GetCercle(base.GetElemBase(k), &dep, &fin, &inter, &centre, &rayon);
  EXPECT_EQ(fin, XPoint3(-10, 0, 0));
  EXPECT_NEAR(rayon, 10, 1e-9);
  EXPECT_TRUE(dessin_essai::Proche(centre, XPoint3()));
  // Other kinds get the answers of the folders below.
  EXPECT_TRUE(fServices.CercleIsCoherent(base.GetElemBase(s)));
}

}  // namespace
