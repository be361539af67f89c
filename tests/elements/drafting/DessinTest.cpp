// The drafting elements on the model device and against the working plane and masks, and the
// drafting answers to the database.
#include <gtest/gtest.h>

#include <vector>

#include "DessinEssai.h"
#include "hiddenline/EqListe.h"
#include "render/DessinEssai.h"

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
  // In plan the cross shows its two horizontal arms, and the vertical one as a dot.
  PntB p;
  const XPoint3 o(0, 0, 0);
  p.SetPnt(&o);
  p.SetForce(100000);
  p.FlagON(0x7E0);
  EXPECT_EQ(Tracer(p), 3u);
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
