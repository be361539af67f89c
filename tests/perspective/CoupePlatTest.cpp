// Drafting elements in a section of two horizontal cut planes (z = 0 and z = 1000): the room the
// size pass reserves for elements cut into several domains, construction points on a plane or in
// a domain, flat elements lying on a cut plane or crossing it, and dimensions drawn whole.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "DocumentPers.h"
#include "elements/drafting/CotationEssai.h"
#include "database/FamillePers.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersCer.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"

namespace {

using pers_essai::Nombre;
using pers_essai::Parcourt;

constexpr uint32_t kRouge = 0xFF0000, kVert = 0x00FF00, kBleu = 0x0000FF, kJaune = 0xFFFF00;

ModifAttribut Couleur(uint32_t c) {
  ModifAttribut m;
  m.SetAttribut();
  m.SetFlagsVariable();
  m.SetCouleurFixe(c);
  return m;
}

class CoupePlatTest : public cotation_essai::BaseCotation {
 protected:
  void SetUp() override {
    BaseCotation::SetUp();
    ASSERT_EQ(InitPers(), 0);
  }
  void TearDown() override {
    FinPers();
    BaseCotation::TearDown();
  }

  // A section of the planes z = 0 and z = 1000 seen from above and aside, asking for the given
  // kinds: the lower plane red, the upper one green; the domains below, between and above blue,
  // yellow and left as they are.
  // Other heights of the planes and another eye may be given.
  PrmPers Section(bool seg, bool cer, bool pnt, double bas = 0, double haut = 1000,
                  const XPoint3& oeil = XPoint3(30000, -40000, 20000)) {
    PrmPers prm = pers_essai::Contexte(oeil);
    prm.SetFiltre(seg, false, cer, pnt);
    XPlan plans[2];
    plans[0].Init(XPoint3(0, 0, bas), XVecteur3(0, 0, 1));
    plans[1].Init(XPoint3(0, 0, haut), XVecteur3(0, 0, 1));
    prm.SetCoupe(plans[0]);
    PrmCoupe& c = prm.GetCoupe();
    c.SetPlan(plans, 2, 0);
    c.SetAttributPlan(Couleur(kRouge), 0);
    c.SetAttributPlan(Couleur(kVert), 1);
    c.SetAttributInter(Couleur(kBleu), 0);
    c.SetAttributInter(Couleur(kJaune), 1);
    return prm;
  }

  // The context laid out in an arena of its own, with room for the given object bytes.
  void Disposer(PrmPers& prm, uint32_t objets = 100000) {
    prm.RAZTailles();
    prm.MAJTailles(0, 100000, objets);
    prm.AjusteTailles();
    ArenePers& a = fArenes.emplace_back();
    ASSERT_TRUE(a.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(a.fZone.get(), a.fTaille);
  }

  uint32_t AjouterPntB(const XPoint3& p) {
    return Ajouter(kTypePntB, sizeof(PntB), [&](ElemBase* e) {
      static_cast<PntB*>(e)->SetPnt(&p);
      static_cast<PntB*>(e)->SetForce(50);
    });
  }

  // The colours of the non-empty objects of one type, in walk order.
  static std::vector<uint32_t> Couleurs(PersGroupe& g, int32_t type) {
    std::vector<uint32_t> c;
    Parcourt(g, [&](PersObj& o, int32_t) {
      if (o.IsType(type) && !o.EstVide()) c.push_back(o.GetAttribut().GetCouleurSeg());
    });
    return c;
  }

  std::deque<ArenePers> fArenes;
};

// Vertical circles crossing both planes come in a piece per domain: the size pass reserves the
// room of every piece, so the element pass in exactly that room refuses nothing.
TEST_F(CoupePlatTest, SizePassCoversElementsCutIntoDomains) {
  constexpr int32_t kN = 400;
  for (int32_t i = 0; i < kN; ++i)
    AjouterCercle(XPoint3(3000.0 * i + 800, 0, 500), XPoint3(3000.0 * i, 0, 1300),
                  XPoint3(3000.0 * i - 800, 0, 500), true);
  PrmPers prm = Section(false, true, false);
  EXPECT_EQ(GetTaillePers(base, prm), kN);
  ArenePers arene;
  ASSERT_TRUE(arene.Reserve(prm.GetTaillePlace()));
  prm.SetPlace(arene.fZone.get(), arene.fTaille);
  GetEltPers(base, prm);
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
  EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersCer), 3 * kN);
}

// Whatever number of domains a circle meets, the walk in a section stays within its estimate
// (anomaly 691 otherwise): one lying flat inside the middle domain is cut by no plane, yet its
// piece nests in the section's groups as well as in the walk's own.
TEST_F(CoupePlatTest, CirclesStayWithinTheirEstimateInOneDomainOrMore) {
  const XPoint3 cas[][3] = {
      {XPoint3(1000, 0, 500), XPoint3(0, 1000, 500), XPoint3(-1000, 0, 500)},
      {XPoint3(1000, 0, 0), XPoint3(0, 1000, 0), XPoint3(-1000, 0, 0)},
      {XPoint3(800, 0, 500), XPoint3(0, 0, 1300), XPoint3(-800, 0, 500)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c[1].z);
    base.Vider();
    gBilanPers.RAZGenerale();
    AjouterCercle(c[0], c[1], c[2], true);
    PrmPers prm = Section(false, true, false);
    ArenePers arene;
    EXPECT_EQ(CalculPers(base, prm, arene, nullptr, true), kPersFait);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
    EXPECT_GT(Nombre(*prm.GetObjet(), kTypePersCer), 0);
  }
}

// A construction point counts its point and the walk's block for it into the object total, and
// nothing for volumes or masks; without points asked for, only the block.
TEST_F(CoupePlatTest, ConstructionPointsCountTheirObjectsOnly) {
  const uint32_t id = AjouterPntB(XPoint3(100, 200, 400));
  for (bool pnt : {true, false}) {
    PrmPers prm = pers_essai::Contexte(XPoint3(30000, -40000, 20000));
    prm.SetFiltre(true, false, false, pnt);
    prm.RAZTailles();
    const uint32_t v = prm.GetTailleVolume(), m = prm.GetTailleMasque(), o = prm.GetTailleObjet();
    Pnt(id)->MAJTailles(prm);
    EXPECT_EQ(prm.GetTailleVolume(), v) << pnt;
    EXPECT_EQ(prm.GetTailleMasque(), m) << pnt;
    EXPECT_EQ(prm.GetTailleObjet() - o,
              (pnt ? PersPnt::EvalueTaille() : 0u) + PersGroupe::EvalueTaille())
        << pnt;
    base.Unlock();
  }
}

// A point on a cut plane takes the plane's override, one inside a domain the domain's, one in a
// domain that hides all gives nothing; it never makes a mask, and nothing when points are not
// asked for.
TEST_F(CoupePlatTest, ConstructionPointsOnPlanesAndInDomains) {
  struct Cas {
    double z;
    std::vector<uint32_t> couleurs;
  };
  const Cas cas[] = {{0, {kRouge}}, {1000, {kVert}}, {-400, {kBleu}}, {400, {kJaune}},
                     {1400, {}}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.z);
    const uint32_t id = AjouterPntB(XPoint3(100, 200, c.z));
    PrmPers prm = Section(true, false, true);
    ModifAttribut cache;
    cache.SetAttribut();
    cache.SetFlagsVariable();
    cache.SetTextureFixe(-1);
    prm.GetCoupe().SetAttributInter(cache, 2);
    Disposer(prm);
    PntB* p = Pnt(id);
    EXPECT_FALSE(p->IsMasqueCoupe(prm));
    p->CreeObjCoupe(prm);
    EXPECT_EQ(Couleurs(*prm.GetObjet(), kTypePersPnt), c.couleurs);
    PrmPers sans = Section(true, false, false);
    Disposer(sans);
    Pnt(id)->CreeObjCoupe(sans);
    EXPECT_EQ(Nombre(*sans.GetObjet(), kTypePersPnt), 0);
    base.Unlock();
  }
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

// A circle lying on the lower plane is built whole in its own colour; a vertical one crossing
// both planes comes clipped, a piece per domain in that domain's colour.
TEST_F(CoupePlatTest, FlatElementOnAPlaneIsWholeOtherwiseClippedByDomain) {
  const uint32_t couche = AjouterCercle(XPoint3(1000, 0, 0), XPoint3(0, 1000, 0),
                                        XPoint3(-1000, 0, 0), true);
  const uint32_t debout = AjouterCercle(XPoint3(800, 0, 500), XPoint3(0, 0, 1300),
                                        XPoint3(-800, 0, 500), true);
  PrmPers prm = Section(false, true, false);
  Disposer(prm);
  const uint32_t propre = base.GetElemBase(couche)->GetCouleur(1);
  base.GetElemBase(couche)->CreeObjCoupe(prm);
  EXPECT_EQ(Couleurs(*prm.GetObjet(), kTypePersCer), std::vector<uint32_t>{propre});
  PrmPers prm2 = Section(false, true, false);
  Disposer(prm2);
  base.GetElemBase(debout)->CreeObjCoupe(prm2);
  base.Unlock();
  std::vector<uint32_t> c = Couleurs(*prm2.GetObjet(), kTypePersCer);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(c[0], kBleu);
  EXPECT_EQ(c[1], kJaune);
  // Objects and masks in one step make the same pieces: a circle hides nothing.
  PrmPers prm3 = Section(false, true, false);
  Disposer(prm3);
  EXPECT_FALSE(base.GetElemBase(debout)->IsMasqueCoupe(prm3));
  base.GetElemBase(debout)->CreeObjMasqueCoupe(prm3);
  base.Unlock();
  EXPECT_EQ(Couleurs(*prm3.GetObjet(), kTypePersCer), c);
  EXPECT_EQ(prm3.GetMasque()->GetNbElem(), 1);  // the fixed global entry alone
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

// At a building's scale: a circle of centre (0, 0, 1 m) and radius 0.5 m lying in the first cut
// plane (z = 1 m) is kept whole in its own colour; the same circle standing up crosses the plane
// and comes in a piece for each of the two domains it reaches, in their colours.
TEST_F(CoupePlatTest, CirclesOfABuildingsScaleOnTheFirstPlaneOrAcrossIt) {
  constexpr double kM = 100000;
  const uint32_t couche = AjouterCercle(XPoint3(0.5 * kM, 0, kM), XPoint3(0, 0.5 * kM, kM),
                                        XPoint3(-0.5 * kM, 0, kM), true);
  const uint32_t debout = AjouterCercle(XPoint3(0.5 * kM, 0, kM), XPoint3(0, 0, 1.5 * kM),
                                        XPoint3(-0.5 * kM, 0, kM), true);
  auto section = [&] {
    return Section(false, true, false, kM, 3 * kM, XPoint3(3 * kM, -4 * kM, 5 * kM));
  };
  PrmPers prm = section();
  Disposer(prm);
  const uint32_t propre = base.GetElemBase(couche)->GetCouleur(1);
  base.GetElemBase(couche)->CreeObjCoupe(prm);
  base.Unlock();
  EXPECT_EQ(Couleurs(*prm.GetObjet(), kTypePersCer), std::vector<uint32_t>{propre});
  PrmPers prm2 = section();
  Disposer(prm2);
  base.GetElemBase(debout)->CreeObjCoupe(prm2);
  base.Unlock();
  EXPECT_EQ(Couleurs(*prm2.GetObjet(), kTypePersCer), (std::vector<uint32_t>{kBleu, kJaune}));
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

// Through a whole section run as well: the circle lying on the lower plane comes whole in its
// own colour, the vertical one crossing both planes in its pieces of the domains shown.
TEST_F(CoupePlatTest, CirclesOnAPlaneOrAcrossItComeOutOfARun) {
  struct Cas {
    XPoint3 a, b, c;
    int32_t pieces;
  };
  const Cas cas[] = {
      {XPoint3(1000, 0, 0), XPoint3(0, 1000, 0), XPoint3(-1000, 0, 0), 1},
      {XPoint3(800, 0, 500), XPoint3(0, 0, 1300), XPoint3(-800, 0, 500), 3},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.pieces);
    base.Vider();
    AjouterCercle(c.a, c.b, c.c, true);
    PrmPers prm = Section(false, true, false);
    ArenePers arene;
    EXPECT_EQ(CalculPers(base, prm, arene, nullptr, true), kPersFait);
    EXPECT_EQ(Couleurs(*prm.GetObjet(), kTypePersCer).size(), static_cast<size_t>(c.pieces));
  }
}

// A segment makes one output segment; in a section a vertical one crossing both planes comes in a
// piece per domain with that domain's colour, and one lying on a cut plane with its own colour.
TEST_F(CoupePlatTest, SegmentsWholeOrPieceByDomain) {
  const uint32_t debout = AjouterSegment(XPoint3(0, 0, -500), XPoint3(0, 0, 1500));
  const uint32_t couche = AjouterSegment(XPoint3(0, 0, 0), XPoint3(2000, 0, 0));
  PrmPers plain = Section(true, false, false);
  plain.UnSetCoupe();
  Disposer(plain);
  Seg(debout)->CreeObj(plain);
  EXPECT_EQ(Nombre(*plain.GetObjet(), kTypePersSeg), 1);
  PrmPers prm = Section(true, false, false);
  Disposer(prm);
  Seg(debout)->CreeObjCoupe(prm);
  const uint32_t propre = GetAttributPers(*Seg(debout)).GetCouleurSeg();
  EXPECT_EQ(Couleurs(*prm.GetObjet(), kTypePersSeg),
            (std::vector<uint32_t>{kBleu, kJaune, propre}));
  PrmPers plan = Section(true, false, false);
  Disposer(plan);
  Seg(couche)->CreeObjCoupe(plan);
  base.Unlock();
  EXPECT_EQ(Couleurs(*plan.GetObjet(), kTypePersSeg), std::vector<uint32_t>{propre});
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

// A dimension in a domain is drawn whole as in a plain perspective: its own face, not clipped
// nor dressed with the domain's override.
TEST_F(CoupePlatTest, DimensionIsDrawnWholeInASection) {
  const uint32_t id = AjouterCotL(XPoint3(0, 0, 400), XPoint3(10, 0, 400), {1000, 2000}, 1);
  auto face = [&](bool coupe) {
    PrmPers prm = Section(true, false, false);
    if (!coupe) prm.UnSetCoupe();
    Disposer(prm);
    if (coupe)
      base.GetElemBase(id)->CreeObjCoupe(prm);
    else
      base.GetElemBase(id)->CreeObj(prm);
    base.Unlock();
    std::vector<std::pair<Envelope, uint32_t>> faces;
    Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
      if (o.IsType(kTypePersFace) && !o.EstVide())
        faces.push_back({o.GetVolume(), o.GetAttribut().GetCouleurSeg()});
    });
    return faces;
  };
  const auto plain = face(false), coupee = face(true);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(coupee.size(), 1u);
  EXPECT_NE(coupee[0].second, kJaune);
  EXPECT_EQ(coupee[0].second, plain[0].second);
  EXPECT_TRUE(building_essai::Proche(coupee[0].first.GetMin(), plain[0].first.GetMin()));
  EXPECT_TRUE(building_essai::Proche(coupee[0].first.GetMax(), plain[0].first.GetMax()));
}

}  // namespace
