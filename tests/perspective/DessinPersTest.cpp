// Contours, circles and dimensions in a perspective: what each makes of the filter it is given.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>

#include "database/StyleHachure.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/Cotation.h"
#include "elements/drafting/CotationEssai.h"
#include "DocumentPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/PCercle.h"
#include "hiddenline/PersCer.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"

namespace {

using cotation_essai::BaseCotation;
using pers_essai::Nombre;

constexpr int16_t kStandard = 1;

class DessinPersTest : public BaseCotation {
 protected:
  void SetUp() override {
    BaseCotation::SetUp();
    ASSERT_EQ(InitPers(), 0);
  }
  void TearDown() override {
    FinPers();
    BaseCotation::TearDown();
  }

  // A context with an empty result group, asking for the given kinds, seen from the eye.
  PrmPers Contexte(const XPoint3& oeil, bool seg, bool fac, bool cer) {
    PrmPers prm = pers_essai::Contexte(oeil);
    prm.SetFiltre(seg, fac, cer, false);
    prm.RAZTailles();
    prm.MAJTailles(0, 100000, 0);
    prm.AjusteTailles();
    ArenePers& arene = fArenes.emplace_back();
    EXPECT_TRUE(arene.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(arene.fZone.get(), arene.fTaille);
    return prm;
  }

  uint32_t Style(uint8_t genre) {
    SHachureListe* l = base.GetListeHachure();
    char nom[32];
    std::snprintf(nom, sizeof nom, "S%d", ++fNbStyles);
    const uint32_t id =
        l->AddStyleHachure(0, genre, nom, 0, 1000, 0, 0, 0, 0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    l->Unlock();
    return id;
  }

  // A closed square contour of side c at the origin, filled with the style when one is given.
  uint32_t Carre(double c, uint32_t style, uint32_t flags) {
    const std::vector<XPoint3> pts = {XPoint3(0, 0, 0), XPoint3(c, 0, 0), XPoint3(c, c, 0),
                                      XPoint3(0, c, 0)};
    return Ajouter(kTypeContour, sizeof(Contour) + 4 + 24 * 4, [&](ElemBase* e) {
      auto* k = static_cast<Contour*>(e);
      EXPECT_EQ(k->AddNewType(kSousElPolyligne, 4), 0);
      for (const XPoint3& p : pts) EXPECT_EQ(k->AddPt(&p), 0);
      k->SetTaille(k->CalculTailleSansHist());
      k->FlagOFF(kContourFerme | kContourRempli | kContourOption | kContourTrace | kContourCouleurInt);
      k->FlagON(flags | kContourFerme);
      if (style != 0) k->SetBrosse(style);
      k->CalculEncombrement();
    }, true);
  }

  ElemBase* E(uint32_t id) { return base.GetElemBase(id); }

  std::deque<ArenePers> fArenes;  // each context's, alive to the test's end
  int fNbStyles = 0;
};

// A circle is made only when circles are asked for.
TEST_F(DessinPersTest, CircleOnlyWhenCirclesAreAsked) {
  const uint32_t id = AjouterCercle(XPoint3(1000, 0, 0), XPoint3(1000, 0, 0), XPoint3(-1000, 0, 0),
                                    true);
  PrmPers seg = Contexte(XPoint3(0, 0, 50000), true, false, false);
  E(id)->CreeObj(seg);
  EXPECT_EQ(seg.GetObjet()->GetNbElem(), 0);
  EXPECT_EQ(E(id)->GetTailleObj(seg), 0);
  PrmPers cer = Contexte(XPoint3(0, 0, 50000), false, false, true);
  E(id)->CreeObj(cer);
  EXPECT_EQ(Nombre(*cer.GetObjet(), kTypePersCer), 1);
  EXPECT_GT(E(id)->GetTailleObj(cer), 0);
}

// A dimension gives one face of type 6, for which a typed face's room is counted; none when its
// plane holds the line of sight.
TEST_F(DessinPersTest, DimensionFaceUnlessSeenEdgeOn) {
  const uint32_t id = AjouterCotL(XPoint3(0, 0, 0), XPoint3(10, 0, 0), {1000, 2000}, kStandard);
  PrmPers dessus = Contexte(XPoint3(1500, 2000, 50000), true, false, false);
  EXPECT_EQ(E(id)->GetTailleObj(dessus), static_cast<int32_t>(PersFace::EvalueTaille()));
  E(id)->CreeObj(dessus);
  int32_t faces = 0, type6 = 0;
  pers_essai::Parcourt(*dessus.GetObjet(), [&](PersObj& o, int32_t) {
    if (!o.IsType(kTypePersFace)) return;
    ++faces;
    type6 += static_cast<PersFace&>(o).GetTypeFace() == 6;
  });
  EXPECT_EQ(faces, 1);
  EXPECT_EQ(type6, 1);
  XPlan plan;
  E(id)->GetPlan(plan, 0);
  base.Unlock();
  // An eye in the dimension's plane: its foot from the eye above.
  const XVecteur3 n = plan.GetNormal();
  const XPoint3 haut(1500, 2000, 50000);
  const double d = plan.DistanceAlgebrique(haut);
  const XPoint3 dansLePlan = haut - n * (d / n.Norme());
  ASSERT_EQ(plan.Voir(dansLePlan), kCodePA);
  PrmPers profil = Contexte(dansLePlan, true, false, true);
  E(id)->CreeObj(profil);
  EXPECT_EQ(profil.GetObjet()->GetNbElem(), 0);
}

// A line hatch gives segments only (outline and hatch lines); a pattern gives its outline and,
// when faces are asked, one facet, and is the only fill that is opaque.
TEST_F(DessinPersTest, ContourFillsAsSegmentsOrOneFacet) {
  const uint32_t lignes = Carre(10000, Style(kHachureLignes), kContourRempli | kContourTrace);
  const uint32_t motif = Carre(10000, Style(kHachureMotifBitmap), kContourRempli | kContourTrace);
  const uint32_t vide = Carre(10000, 0, kContourTrace);
  auto* cl = static_cast<Contour*>(E(lignes));
  auto* cm = static_cast<Contour*>(E(motif));
  EXPECT_FALSE(cl->IsOpaque());
  EXPECT_TRUE(cm->IsOpaque());
  EXPECT_FALSE(static_cast<Contour*>(E(vide))->IsOpaque());
  base.Unlock();

  PrmPers a = Contexte(XPoint3(5000, 5000, 50000), true, true, false);
  E(lignes)->CreeObj(a);
  EXPECT_GT(Nombre(*a.GetObjet(), kTypePersSeg), 4);
  EXPECT_EQ(Nombre(*a.GetObjet(), kTypePersFac), 0);

  PrmPers b = Contexte(XPoint3(5000, 5000, 50000), true, true, false);
  E(motif)->CreeObj(b);
  EXPECT_EQ(Nombre(*b.GetObjet(), kTypePersSeg), 4);
  EXPECT_EQ(Nombre(*b.GetObjet(), kTypePersFac), 1);

  PrmPers c = Contexte(XPoint3(5000, 5000, 50000), true, false, false);
  E(motif)->CreeObj(c);
  EXPECT_EQ(Nombre(*c.GetObjet(), kTypePersFac), 0);
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// A drawn outline takes the line colour of a run that draws every line in one, else the
// contour's own.
TEST_F(DessinPersTest, ContourOutlineTakesTheRunsOneColour) {
  const uint32_t id = Carre(10000, 0, kContourTrace);
  E(id)->SetCouleur(0x00FF6600);
  base.Unlock();
  for (bool unique : {false, true}) {
    SCOPED_TRACE(unique ? "one colour" : "own colours");
    PrmPers prm = Contexte(XPoint3(5000, 5000, 50000), true, false, false);
    if (unique) prm.SetCouleurSegFixe(0x00FF00FF);
    E(id)->CreeObj(prm);
    base.Unlock();
    int32_t n = 0;
    pers_essai::Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
      if (!o.IsType(kTypePersSeg)) return;
      ++n;
      EXPECT_EQ(o.GetAttribut().GetCouleurSeg(), unique ? 0x00FF00FFu : 0x00FF6600u);
    });
    EXPECT_EQ(n, 4);
  }
}

// A pattern fill hides what lies behind it from the eye, an L-shaped one only behind its own
// shape; a line hatch hides nothing; a contour seen edge-on makes no mask.
TEST_F(DessinPersTest, OpaqueContourHidesWhatLiesBehindIt) {
  const uint32_t motif = Style(kHachureMotifBitmap);
  const uint32_t carre = Carre(10000, motif, kContourRempli);
  const std::vector<XPoint3> l = {XPoint3(20000, 0, 0), XPoint3(30000, 0, 0),
                                  XPoint3(30000, 4000, 0), XPoint3(24000, 4000, 0),
                                  XPoint3(24000, 10000, 0), XPoint3(20000, 10000, 0)};
  const uint32_t enL = Ajouter(kTypeContour, sizeof(Contour) + 4 + 24 * 6, [&](ElemBase* e) {
    auto* k = static_cast<Contour*>(e);
    EXPECT_EQ(k->AddNewType(kSousElPolyligne, 6), 0);
    for (const XPoint3& p : l) EXPECT_EQ(k->AddPt(&p), 0);
    k->SetTaille(k->CalculTailleSansHist());
    k->FlagON(kContourFerme | kContourRempli);
    k->SetBrosse(motif);
    k->CalculEncombrement();
  }, true);
  // A half disc: an arc from (40000, 0) over (45000, 5000) to (50000, 0), closed by its chord.
  const XPoint3 a(40000, 0, 0), m(45000, 5000, 0), b(50000, 0, 0);
  const uint32_t disque = Ajouter(kTypeContour, sizeof(Contour) + 8 + 24 * 3, [&](ElemBase* e) {
    auto* k = static_cast<Contour*>(e);
    EXPECT_EQ(k->AddNewType(kSousElArcs, 1), 0);
    EXPECT_EQ(k->AddPt(&a), 0);
    EXPECT_EQ(k->AddPt(&m), 0);
    EXPECT_EQ(k->AddNewType(kSousElPolyligne, 1), 0);
    EXPECT_EQ(k->AddPt(&b), 0);
    k->SetTaille(k->CalculTailleSansHist());
    k->FlagON(kContourFerme | kContourRempli);
    k->SetBrosse(motif);
    k->CalculEncombrement();
  }, true);
  const uint32_t lignes = Carre(10000, Style(kHachureLignes), kContourRempli);
  base.Unlock();
  // Is the point under the plane hidden from the eye above it?
  auto cache = [&](uint32_t id, const XPoint3& oeil, const XPoint3& p) {
    PrmPers prm = Contexte(oeil, true, false, false);
    E(id)->CreeMasque(prm);
    base.Unlock();
    const XPoint3 deux[2] = {p, p + XVecteur3(1, 0, 0)};
    return prm.GetMasque()->ExactVoirB(deux) == kCodeCA;
  };
  const XPoint3 dessus(5000, 5000, 50000);
  EXPECT_TRUE(cache(carre, dessus, XPoint3(5000, 5000, -10000)));
  EXPECT_FALSE(cache(carre, dessus, XPoint3(-8000, 5000, -10000)));
  EXPECT_FALSE(cache(carre, dessus, XPoint3(5000, 5000, 10000)));  // in front of it
  const XPoint3 dessusL(25000, 5000, 50000);
  EXPECT_TRUE(cache(enL, dessusL, XPoint3(22000, 8000, -1000)));
  EXPECT_FALSE(cache(enL, dessusL, XPoint3(27000, 8000, -1000)));  // in the notch of the L
  EXPECT_FALSE(cache(lignes, dessus, XPoint3(5000, 5000, -10000)));
  EXPECT_FALSE(cache(carre, XPoint3(-50000, 5000, 0), XPoint3(50000, 5000, 0)));  // edge-on
  // An outline that starts with an arc masks along the arc: inside the bulge beyond the chord's
  // triangle, not outside the circle.
  const XPoint3 dessusD(45000, 2000, 50000);
  EXPECT_TRUE(cache(disque, dessusD, XPoint3(42000, 3500, -1000)));
  EXPECT_TRUE(cache(disque, dessusD, XPoint3(45000, 1000, -1000)));
  EXPECT_FALSE(cache(disque, dessusD, XPoint3(40500, 4000, -1000)));
  EXPECT_FALSE(cache(disque, dessusD, XPoint3(45000, -1000, -1000)));
}

// The arc of a circle on its perspective circle's turn: the whole turn for a full circle, the
// interval between start and end that holds the intermediate point (the complement when the
// interval does not), nothing with an anomaly when start and end meet.
TEST_F(DessinPersTest, ArcRecordOnTheTurnOfItsCircle) {
  struct Cas {
    XPoint3 d, f, i;
    bool entier;
    CodeVue etat;
  };
  const Cas cas[] = {
      {XPoint3(1000, 0, 0), XPoint3(1000, 0, 0), XPoint3(-1000, 0, 0), true, kCodeVI},
      {XPoint3(1000, 0, 0), XPoint3(-1000, 0, 0), XPoint3(0, 1000, 0), false, kCodePA},
      {XPoint3(1000, 0, 0), XPoint3(-1000, 0, 0), XPoint3(0, -1000, 0), false, kCodePA},
      {XPoint3(0, 1000, 0), XPoint3(0, -1000, 0), XPoint3(1000, 0, 0), false, kCodePA},
      {XPoint3(0, 1000, 0), XPoint3(0, -1000, 0), XPoint3(-1000, 0, 0), false, kCodePA},
  };
  for (const Cas& c : cas) {
    auto* k = static_cast<Cercle*>(E(AjouterCercle(c.d, c.f, c.i, c.entier)));
    PersCer pc;
    k->GetCercleSeul(pc);
    CoupSeg& coupe = pc.GetCoupe();
    ASSERT_EQ(coupe.VisibleGlobal(), c.etat);
    if (c.etat != kCodePA) continue;
    // The intermediate point and the point opposite to it on the turn.
    auto vu = [&](const XPoint3& p) {
      const int32_t x = pc.GetPos(p);
      for (int32_t j = 0; j < coupe.GetNbSousSegment(); ++j)
        if (coupe.GetDebutSousSegment(j) <= x && x <= coupe.GetFinSousSegment(j)) return true;
      return false;
    };
    EXPECT_TRUE(vu(c.i)) << c.i.x << " " << c.i.y;
    EXPECT_FALSE(vu(XPoint3(-c.i.x, -c.i.y, 0))) << c.i.x << " " << c.i.y;
  }
  base.Unlock();
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
  PersCer pc;
  pc.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1), 1000);
  CoupSeg coupe;
  auto* ferme = static_cast<Cercle*>(
      E(AjouterCercle(XPoint3(1000, 0, 0), XPoint3(1000, 0, 0), XPoint3(-1000, 0, 0), false)));
  ferme->GetCoup(pc, coupe);
  base.Unlock();
  EXPECT_EQ(coupe.VisibleGlobal(), kCodeCA);
  EXPECT_EQ(pers_essai::NbBug(200), 1);
}

// Circles and dimensions answer the masks from their own geometry: the mask hides x > 5 m.
TEST_F(DessinPersTest, CircleAndDimensionAnswerMasksFromTheirGeometry) {
  constexpr double kM = 100000.0;
  std::vector<uint64_t> zone(1000, 0);
  auto* l = new (zone.data()) EqListe;
  l->Init(8000, kCodeCA);
  l->AjouteFixe(kCodePA);
  XPlan plan;
  plan.Init(XPoint3(5 * kM, 0, 0), XVecteur3(-1, 0, 0));
  l->AjouteFac(1, &plan);
  struct Cas {
    double x;  // the circle's centre, the dimension's middle
    CodeVue vue;
  };
  for (const Cas& c : {Cas{0, kCodeVI}, Cas{10 * kM, kCodeCA}, Cas{5 * kM, kCodePA}}) {
    const uint32_t cercle = AjouterCercle(XPoint3(c.x + kM, 0, 0), XPoint3(c.x - kM, 0, 0),
                                          XPoint3(c.x, kM, 0), true);
    EXPECT_EQ(E(cercle)->ExactVisibleGlobal(*l), c.vue) << c.x;
    const uint32_t cote =
        AjouterCotL(XPoint3(c.x - kM, 0, 0), XPoint3(c.x + kM, 0, 0), {2 * kM}, kStandard);
    EXPECT_EQ(E(cote)->ExactVisibleGlobal(*l), c.vue) << c.x;
    base.Unlock();
  }
}

// Two arc sub-elements of three arcs each: room for 2 x 6 segments, and the segments joining their
// points in order from each one's first point.
TEST_F(DessinPersTest, ContourArcsBecomeSegmentsJoiningTheirPoints) {
  const uint32_t id = Ajouter(kTypeContour, sizeof(Contour) + 2 * (4 + 24 * 6), [&](ElemBase* e) {
    auto* k = static_cast<Contour*>(e);
    for (int n = 0; n < 2; ++n) {
      EXPECT_EQ(k->AddNewType(kSousElArcs, 3), 0);
      for (int i = 0; i < 6; ++i) {
        const XPoint3 p(1000.0 * i, 5000.0 * n, 0);
        EXPECT_EQ(k->AddPt(&p), 0);
      }
    }
    k->SetTaille(k->CalculTailleSansHist());
    k->CalculEncombrement();
  }, true);
  PrmPers prm = Contexte(XPoint3(0, 0, 50000), false, false, true);
  EXPECT_EQ(E(id)->GetTailleCer(prm), static_cast<int32_t>(12 * PersSeg::EvalueTaille()));
  E(id)->CreeCer(prm);
  base.Unlock();
  std::vector<pers_essai::Piece> pieces = pers_essai::Pieces(*prm.GetObjet());
  double longueur = 0;
  for (const pers_essai::Piece& p : pieces) longueur += (p[1] - p[0]).Norme();
  EXPECT_NEAR(longueur, 2 * 5000.0, 1e-6);
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// In a section run an opaque contour masks only when it lies in an opaque part; the room of its
// masks is counted once per domain it meets. A contour that is not opaque takes no part in an
// oriented pass.
TEST_F(DessinPersTest, OpaqueContourInASectionMasksOnlyInOpaqueParts) {
  const uint32_t carre = Carre(10000, Style(kHachureMotifBitmap), kContourRempli);
  const uint32_t lignes = Carre(10000, Style(kHachureLignes), kContourRempli | kContourTrace);
  base.Unlock();
  int32_t ajouts = 0, cas = 0;
  for (const XVecteur3& n : {XVecteur3(0, 0, 1), XVecteur3(0, 0, -1)}) {
    PrmPers prm = Contexte(XPoint3(5000, 5000, 50000), true, false, false);
    prm.SetCoupe(XPlan(XPoint3(0, 0, 20000), n));
    const int32_t avant = prm.GetMasque()->GetNbElem();
    E(carre)->CreeMasqueCoupe(prm);
    const int32_t ajout = prm.GetMasque()->GetNbElem() - avant;
    ajouts += ajout;
    cas += 1;
    EXPECT_EQ(E(carre)->GetTailleMasqueCoupe(prm), E(carre)->GetTailleMasque(prm));
    base.Unlock();
  }
  EXPECT_EQ(cas, 2);
  EXPECT_EQ(ajouts, 1);
  PrmPers prm = Contexte(XPoint3(5000, 5000, 50000), true, true, false);
  E(lignes)->CreeObjOrient(prm);
  EXPECT_EQ(prm.GetObjet()->GetNbElem(), 0);
  E(carre)->CreeObjOrient(prm);
  EXPECT_EQ(prm.GetObjet()->GetNbElem(), 1);
  base.Unlock();
}

}  // namespace
