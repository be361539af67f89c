// The pick sight on contours, circles and dimensions: each answers whether it lies in the sight,
// its point nearest the sighted line and its distances; the arc of an angular dimension; the
// pick along the line of sight in a parallel view; the faces and clip of a contour's outline and
// the facet of its inside.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "ContourEssai.h"
#include "CotationEssai.h"
#include "database/PntC.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PCercle.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/Viseur.h"
#include "params/ViewParams.h"
#include "platform/gfx/Recorder.h"
#include "render/CalageBase.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

using dessin_essai::Proche;

XPoint3 P(double x, double y, double z) { return XPoint3(x, y, z); }

int32_t Nb(int32_t code) {
  int32_t n = 0;
  for (int k = 0; k < gBilanPers.GetNbType(); ++k)
    if (gBilanPers.GetCode(k) == code) n += gBilanPers.GetNombre(k);
  return n;
}

// Looking straight down the vertical through (x, y) from z = 100000.
Viseur Vertical(double x, double y, double largeur = 100) {
  Viseur v;
  v.SetAxoInfinie(P(x, y, 100000), P(x, y, 0), largeur);
  v.CalculMasque();
  return v;
}

// Contours, circles and both kinds of dimension in one database.
class ViseurDessin : public cotation_essai::BaseCotation {
 protected:
  uint32_t AjouterCarre(double z, double cote, uint32_t flags = kContourFerme | kContourTrace) {
    return AjouterContour({P(0, 0, z), P(cote, 0, z), P(cote, cote, z), P(0, cote, z)}, flags);
  }
  // The quarter turn about the origin from (500, 0, 0) to (0, 500, 0), or three quarters the other
  // way round.
  uint32_t AjouterAngle(bool troisQuarts) {
    const XPoint3 a = troisQuarts ? P(0, 1000, 0) : P(1000, 0, 0);
    const XPoint3 b = troisQuarts ? P(1000, 0, 0) : P(0, 1000, 0);
    int16_t r = -9;
    const uint32_t id = AjouterHistoCot(
        kTypeCotationA, 0, kFnCotA,
        {dessin_essai::Vecteur(XVecteur3(0, 0, 1000)), dessin_essai::Libre(P(0, 0, 0)),
         dessin_essai::Libre(a), dessin_essai::Libre(b), dessin_essai::Libre(P(500, 0, 0)),
         dessin_essai::Libre(P(300, 300, 0))},
        &r, sizeof(CotationA) + 1000);
    EXPECT_EQ(r, 0);
    return id;
  }
  ElemBase* E(uint32_t id) {
    ElemBase* e = base.GetElemBase(id);
    base.Unlock();
    return e;
  }
};

// Every kind is seen by a sight through a point of its own and not by one beside it; its nearest
// point lies on it, on the sighted line, at the eye distance along it.
TEST_F(ViseurDessin, EachKindAnswersTheSight) {
  const uint32_t contour = AjouterCarre(3000, 10000);
  const uint32_t cercle = AjouterCercle(P(35000, 0, 0), P(25000, 0, 0), P(30000, 5000, 0), true);
  const uint32_t cotL = AjouterCotL(P(0, -20000, 500), P(1000, -20000, 500), {4000, 6000}, 0);
  const uint32_t cotA = AjouterAngle(false);
  struct Cas {
    const char* nom;
    uint32_t id;
    XPoint3 sur;  // a point of the element
    double x, y;  // a sight beside it
  };
  const Cas cas[] = {
      {"contour edge", contour, P(10000, 5000, 3000), 10500, 5000},
      {"contour inside", contour, P(4000, 6000, 3000), -2000, -2000},
      {"circle", cercle, P(30000, -5000, 0), 30000, -4000},
      {"linear dimension", cotL, P(7000, -20000, 500), 11000, -20000},
      {"angular dimension", cotA, P(500 * M_SQRT1_2, 500 * M_SQRT1_2, 0), 0, 0},
  };
  for (const Cas& c : cas) {
    ElemBase* e = E(c.id);
    Viseur v = Vertical(c.sur.x, c.sur.y);
    EXPECT_TRUE(e->IsInSight(v)) << c.nom;
    XPoint3 q;
    ASSERT_TRUE(e->GetPointProche(v, &q)) << c.nom;
    EXPECT_TRUE(Proche(q, c.sur, 1e-6)) << c.nom;
    EXPECT_NEAR(e->DistanceLat(v), 0, 1e-6) << c.nom;
    EXPECT_NEAR(e->DistanceOeil(v), 100000 - c.sur.z, 1e-6) << c.nom;
    Viseur loin = Vertical(c.x, c.y);
    EXPECT_FALSE(e->IsInSight(loin)) << c.nom;
  }
  // Beside the contour's edge its nearest point is the edge's, across the sight.
  Viseur v = Vertical(10050, 5000);
  XPoint3 q;
  E(contour)->GetPointProche(v, &q);
  EXPECT_TRUE(Proche(q, P(10000, 5000, 3000)));
  EXPECT_NEAR(E(contour)->DistanceLat(v), 50, 1e-6);
  EXPECT_TRUE(E(contour)->IsInSight(v));
}

// The arc of an angular dimension runs from its origin through the middle of its angle to its
// extremity: three quarters of a turn take the far side of the circle, not the near one.
TEST_F(ViseurDessin, AngularDimensionArcFollowsItsAngle) {
  struct Cas {
    bool troisQuarts;
    XPoint3 milieu;
  };
  const double h = 500 * M_SQRT1_2;
  for (const Cas& c : {Cas{false, P(h, h, 0)}, Cas{true, P(-h, -h, 0)}}) {
    auto* a = static_cast<CotationA*>(E(AjouterAngle(c.troisQuarts)));
    PCercle arc;
    a->GetSupportArc(arc);
    EXPECT_NEAR(arc.GetRayon(), 500, 1e-9);
    EXPECT_TRUE(Proche(arc.GetProche(c.milieu), c.milieu));
    Viseur milieu = Vertical(c.milieu.x, c.milieu.y);
    EXPECT_TRUE(a->IsInSight(milieu)) << c.troisQuarts;
    // The opposite point of the circle is outside the arc.
    Viseur oppose = Vertical(-c.milieu.x, -c.milieu.y);
    EXPECT_FALSE(a->IsInSight(oppose)) << c.troisQuarts;
  }
}

// In a parallel view the snap along the line of sight takes contours and circles above the
// working plane: the cursor's point on the plane, moved along the view, meets them.
TEST_F(ViseurDessin, PickAlongTheLineOfSightInAParallelView) {
  platform::gfx::Recorder port{800, 600};
  gUseQuartz = false;
  TDessin* d = new TDessin;
  ASSERT_EQ(d->ITDessinDevice(nullptr, 0, 0), 0);
  d->GetDrawPort(&port, 0);
  d->SetDrawArea(800, 600);
  ASSERT_EQ(d->SelectPhoto(1), 0);  // the axonometric camera
  d->SetPlanTravail(P(0, 0, 0), XVecteur3(0, 0, 1));
  PrefSnap snap;
  for (uint8_t& o : snap.fOption) o = 0;
  snap.fOption[PrefSnap::kSnap] = 1;
  snap.fOption[PrefSnap::kSnapL] = 1;

  const uint32_t contour = AjouterCarre(3000, 10000);
  const uint32_t cercle =
      AjouterCercle(P(45000, 0, 6000), P(35000, 0, 6000), P(40000, 5000, 6000), true);
  // The point of the working plane under the cursor that shows p.
  auto surPlan = [&](const XPoint3& p) {
    const XVecteur3 dir = d->GetProj()->GetAxeVisee(p).GetDir();
    return p - dir * (p.z / dir.z);
  };
  struct Cas {
    const char* nom;
    XPoint3 vise;
    uint32_t id;
  };
  const Cas cas[] = {{"contour", P(10000, 5000, 3000), contour},
                     {"circle", P(40000, -5000, 6000), cercle}};
  for (const Cas& c : cas) {
    XPoint3 p = surPlan(c.vise);
    ASSERT_NEAR(p.z, 0, 1e-6);
    PntC trouve;
    ASSERT_EQ(ChercherPntC(base, d, &p, &trouve, &snap, 1000, kElemDessinable, 0, nullptr), 1)
        << c.nom;
    EXPECT_EQ(trouve.GetId1(), c.id) << c.nom;
    XPoint3 q;
    trouve.GetPt(&q, &base);
    EXPECT_TRUE(Proche(q, c.vise, 1)) << c.nom;
  }
  d->ReleaseDrawPort(&port, 0);
  delete d;
}

// The faces through a contour's sides: its clip answers visible inside the outline and hidden
// outside; the mask of its edges the reverse. A side of length 0 is left out of the clip.
TEST_F(ViseurDessin, OutlineFacesAndClip) {
  auto* c = static_cast<Contour*>(E(AjouterCarre(0, 100)));
  std::vector<uint64_t> zone(4000, 0);
  auto liste = [&]() {
    auto* l = new (zone.data()) EqListe;
    l->Init(30000, kCodeCA);
    l->AjouteFixe(kCodePA);
    return l;
  };
  const XVecteur3 cote = P(0, 0, 0) - P(100, 0, 0);
  EqListe* clip = liste();
  c->GetClip(*clip, XVecteur3(0, 0, 1), cote);
  EXPECT_EQ(clip->GetNbElem(), 2);
  EXPECT_EQ(clip->ExactVoirP(P(50, 50, 30)), kCodeVI);
  EXPECT_EQ(clip->ExactVoirP(P(150, 50, 30)), kCodeCA);
  EqListe* fac = liste();
  c->GetFac(*fac, P(50, 50, 1000), cote);
  EXPECT_EQ(fac->ExactVoirP(P(50, 50, 0)), kCodeCA);
  EXPECT_EQ(fac->ExactVoirP(P(250, 50, 0)), kCodeVI);
  EXPECT_EQ(Nb(941), 0);

  // A repeated corner.
  const uint32_t place = sizeof(Contour) + 4 + 24 * 5;
  auto* double_ = static_cast<Contour*>(E(Ajouter(
      kTypeContour, place,
      [&](ElemBase* e) {
        auto* k = static_cast<Contour*>(e);
        const XPoint3 pts[5] = {P(0, 0, 0), P(100, 0, 0), P(100, 0, 0), P(100, 100, 0),
                                P(0, 100, 0)};
        EXPECT_EQ(k->AddNewType(kSousElPolyligne, 5), 0);
        for (const XPoint3& p : pts) EXPECT_EQ(k->AddPt(&p), 0);
        k->SetTaille(k->CalculTailleSansHist());
        k->FlagON(kContourFerme | kContourTrace);
        k->CalculEncombrement();
      },
      true)));
  clip = liste();
  double_->GetClip(*clip, XVecteur3(0, 0, 1), cote);
  EXPECT_EQ(Nb(941), 1);
  EXPECT_EQ(clip->ExactVoirP(P(50, 50, 0)), kCodeVI);
  EXPECT_EQ(clip->ExactVoirP(P(-50, 50, 0)), kCodeCA);
}

// The facet of a contour covers its rectangle cut to the inside.
TEST_F(ViseurDessin, FacetOfTheInside) {
  auto* c = static_cast<Contour*>(E(AjouterCarre(200, 100)));
  XPoint3 r[4];
  ASSERT_TRUE(c->GetFaceEnglobante(r));
  PersFac f;
  ASSERT_TRUE(c->Converti(f));
  EXPECT_FALSE(f.EstVide());
  XPlan plan;
  ASSERT_TRUE(c->GetPlanSupport(plan));
  EXPECT_TRUE(plan.GetNormal().EstParallele(XVecteur3(0, 0, 1)));
}

}  // namespace
