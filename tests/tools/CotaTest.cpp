// The dimension creation tools by clicks: chains and their overall span, radii and diameters of
// circles, automatic dimensions across elements (also on three levels), the distance between two
// points and angles; one undo step each, and the refusals, an automatic dimension that finds
// nothing to measure saying why.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "OutilsEssai.h"
#include "app/TKivDocConversion.h"
#include "database/Historique.h"
#include "elements/drafting/CotationA.h"
#include "elements/drafting/CotationL.h"
#include "params/CotaParam.h"
#include "tools/FoncCercle.h"
#include "tools/FoncCota.h"
#include "tools/FoncEditCota.h"
#include "tools/FoncOuv.h"
#include "tools/FoncSegment.h"

using outils_essai::DocumentOutils;

namespace {

struct Lue {
  uint32_t nbSous = 0;
  std::vector<double> valeurs;
  int16_t style = 0;
  std::string modele;
  uint32_t fonction = 0;  // 0 without history
};

class CotaTest : public DocumentOutils {
 protected:
  std::vector<uint32_t> Cotes() { return Vivants(kTypeCotationL); }
  Lue Lire(uint32_t id) {
    Lue l;
    auto* c = static_cast<CotationL*>(base_->GetElemBase(id));
    if (c != nullptr) {
      l.nbSous = c->GetNbSousCotL();
      for (uint32_t i = 1; i <= l.nbSous; ++i) l.valeurs.push_back(c->GetSousCotL(i)->fValeur);
      l.style = c->GetStyleIndex();
      l.modele = c->GetSousCotL(1)->fModele;
      Historique* h = nullptr;
      if (c->HasHistorique() && c->GetHistorique(&h) == 0 && h != nullptr)
        l.fonction = h->GetNumFonction();
    }
    base_->Unlock();
    return l;
  }
  Lue Derniere() {
    const std::vector<uint32_t> v = Cotes();
    return v.empty() ? Lue{} : Lire(v.back());
  }
  void Annuler() { ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler)); }
  // A click whose refusal shows the failure message.
  bool Refuse(double x, double y) {
    std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
    Clic(x, y);
    return Ligne() == GetKivMessage(TKivDoc::kMessageRefus);
  }
  void Segment(double x0, double y0, double x1, double y1) {
    ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
    Clic(x0, y0);
    Clic(x1, y1);
  }
  void Chaine(std::initializer_list<XPoint2> points) {
    for (const XPoint2& p : points) Clic(p.x, p.y);
    Clic(std::data(points)[points.size() - 1].x, std::data(points)[points.size() - 1].y);
  }
  // A three-span dimension without history along y = 0, its line at y = 50000: stations at x = 0,
  // 100000, 250000 and 300000.
  uint32_t TroisTravees() {
    doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 0;
    doc_->GetPrefs()->fCotaParam->fHistorique = 0;
    EXPECT_TRUE(host_.chooseCommand(kCmdCotaChaine));
    Chaine({{0, 0}, {100000, 0}, {250000, 0}, {300000, 0}});
    Clic(300000, 50000);
    const std::vector<uint32_t> v = Cotes();
    return v.empty() ? 0 : v.back();
  }
  CotationL* Cote(uint32_t id) { return static_cast<CotationL*>(base_->GetElemBase(id)); }
  XVecteur2 Decalage(uint32_t id, uint32_t k) {
    const XVecteur2 r = Cote(id)->GetSousCotL(k)->fPosTexte;
    base_->Unlock();
    return r;
  }
  // Whether a segment of at least a metre runs along y in the plan.
  bool LigneHorizontale(const std::vector<outils_essai::Trait>& traits, double y) {
    const double py = Pixel(0, y).y, metre = std::fabs(Pixel(100000, 0).x - Pixel(0, 0).x);
    for (const outils_essai::Trait& t : traits)
      if (std::fabs(t.y0 - py) <= 1 && std::fabs(t.y1 - py) <= 1 && std::fabs(t.x1 - t.x0) >= metre)
        return true;
    return false;
  }
  uint32_t Drapeaux(uint32_t id) {
    const uint32_t f = base_->GetElemBase(id)->GetFlag();
    base_->Unlock();
    return f;
  }
};

TEST_F(CotaTest, AChainOfFourPointsGivesThreeSpansInOneStep) {
  ASSERT_TRUE(host_.chooseCommand(kCmdCotaChaine));
  Chaine({{0, 0}, {100000, 0}, {250000, 0}, {300000, 0}});
  EXPECT_TRUE(Cotes().empty());
  Clic(300000, 50000);  // the placing point, above the last point
  ASSERT_EQ(Cotes().size(), 1u);
  Lue l = Derniere();
  ASSERT_EQ(l.nbSous, 3u);
  EXPECT_NEAR(l.valeurs[0], 100000, 1);
  EXPECT_NEAR(l.valeurs[1], 150000, 1);
  EXPECT_NEAR(l.valeurs[2], 50000, 1);
  EXPECT_EQ(l.modele, GetKivMessage(18));
  EXPECT_EQ(l.fonction, kFnCotLChaine);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);

  // The tool starts again: a second chain, then one undo removes it alone.
  Chaine({{0, -200000}, {0, -300000}});
  Clic(50000, -300000);
  ASSERT_EQ(Cotes().size(), 2u);
  EXPECT_NEAR(Derniere().valeurs[0], 100000, 1);
  Annuler();
  EXPECT_EQ(Cotes().size(), 1u);
  Annuler();
  EXPECT_TRUE(Cotes().empty());
}

TEST_F(CotaTest, TheOverallFormAddsTheFirstToLastSpanOnTheNextClick) {
  ASSERT_TRUE(host_.chooseCommand(kCmdCotaChaineTotale));
  Chaine({{0, 0}, {100000, 0}, {250000, 0}, {300000, 0}});
  Clic(300000, 50000);
  ASSERT_EQ(Cotes().size(), 1u);
  EXPECT_EQ(Derniere().nbSous, 3u);
  Clic(300000, 100000);
  ASSERT_EQ(Cotes().size(), 2u);
  Lue totale = Derniere();
  ASSERT_EQ(totale.nbSous, 1u);
  EXPECT_NEAR(totale.valeurs[0], 300000, 1);
  // Each dimension is its own step.
  Annuler();
  EXPECT_EQ(Cotes().size(), 1u);
}

TEST_F(CotaTest, TheMeasuringDirectionIsAcrossTheWayToThePlacingPoint) {
  // Leaving the last point at 45 degrees measures the chain along the other diagonal.
  ASSERT_TRUE(host_.chooseCommand(kCmdCotaChaine));
  Chaine({{0, 0}, {100000, 0}});
  Clic(200000, 100000);
  ASSERT_EQ(Cotes().size(), 1u);
  EXPECT_NEAR(Derniere().valeurs[0], std::rint(100000 / std::sqrt(2.0)), 1);
}

// Points along a wall, then a click below the wall anywhere along it: the chain measures along the
// wall, its line through the click, and shows at once.
TEST_F(CotaTest, AChainPlacedBesideItsPointsMeasuresAlongThem) {
  struct Cas {
    double x, y;
  };
  for (const Cas& c : {Cas{520000, -100000}, Cas{200000, -150000}, Cas{-50000, -80000},
                       Cas{1040000, -60000}, Cas{700000, 90000}}) {
    ASSERT_TRUE(host_.chooseCommand(kCmdCotaChaine));
    Traits();
    Chaine({{0, 0}, {400000, 0}, {540000, 0}, {1040000, 0}});
    port_.clearLog();
    host_.moveMouse(*vue_, Pixel(c.x, c.y));
    Clic(c.x, c.y);
    const std::vector<uint32_t> ids = Cotes();
    ASSERT_FALSE(ids.empty());
    const Lue l = Lire(ids.back());
    ASSERT_EQ(l.nbSous, 3u) << c.x << " " << c.y;
    EXPECT_NEAR(l.valeurs[0], 400000, 1) << c.x << " " << c.y;
    EXPECT_NEAR(l.valeurs[1], 140000, 1);
    EXPECT_NEAR(l.valeurs[2], 500000, 1);
    const XPoint3 o = Cote(ids.back())->GetOrigine(), e = Cote(ids.back())->GetExtremite();
    base_->Unlock();
    EXPECT_NEAR(o.y, c.y, 1) << c.x << " " << c.y;
    EXPECT_NEAR(e.y, c.y, 1);
    // The dimension line along the wall, drawn without a further redraw.
    EXPECT_TRUE(LigneHorizontale(TraitsDuJournal(), c.y)) << c.x << " " << c.y;
    Annuler();
  }
}

TEST_F(CotaTest, APlacingPointOnTheLastChainPointIsRefused) {
  ASSERT_TRUE(host_.chooseCommand(kCmdCotaChaine));
  Chaine({{0, 0}, {100000, 0}});
  EXPECT_TRUE(Refuse(100000, 0));
  EXPECT_TRUE(Cotes().empty());
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
}

TEST_F(CotaTest, HistoryStaysWhenEitherTheToggleOrTheParameterFlagIsOn) {
  PrefSnap& snap = *doc_->GetPrefs()->fPrefSnap;
  CotaParam& cotes = *doc_->GetPrefs()->fCotaParam;
  struct Cas {
    uint8_t bascule, drapeau;
    bool histoire;
  };
  for (const Cas& c : {Cas{0, 0, false}, Cas{0, 1, true}, Cas{1, 0, true}}) {
    snap.fOption[PrefSnap::kHistorique] = c.bascule;
    cotes.fHistorique = c.drapeau;
    ASSERT_TRUE(host_.chooseCommand(kCmdCota2Pt));
    Clic(0, 0);
    Clic(200000, 0);
    Clic(100000, 30000);
    const Lue l = Derniere();
    ASSERT_EQ(l.nbSous, 1u);
    EXPECT_NEAR(l.valeurs[0], 200000, 1e-6);
    EXPECT_EQ(l.fonction != 0, c.histoire) << int(c.bascule) << int(c.drapeau);
  }
}

TEST_F(CotaTest, DiameterOfACircleOfOneMetre) {
  ASSERT_TRUE(host_.chooseCommand(kCmdCercleCentrePt));
  Clic(0, 0);
  Clic(100000, 0);
  ASSERT_EQ(Vivants(kTypeCercle).size(), 1u);

  ASSERT_TRUE(host_.chooseCommand(kCmdCotaDiamInt));
  // No circle under the first click: ignored, without a message.
  EXPECT_FALSE(Refuse(500000, 500000));
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  Clic(0, 100000);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 1);
  Clic(50000, 0);
  ASSERT_EQ(Cotes().size(), 1u);
  Lue l = Derniere();
  ASSERT_EQ(l.nbSous, 1u);
  EXPECT_NEAR(l.valeurs[0], 200000, 1e-6);
  EXPECT_EQ(l.style, 7);
  EXPECT_EQ(l.modele, GetKivMessage(16));
  Annuler();
  EXPECT_TRUE(Cotes().empty());

  // The radius, outside, in its own style and template.
  ASSERT_TRUE(host_.chooseCommand(kCmdCotaRayonExt));
  Clic(100000, 0);
  Clic(200000, 0);
  l = Derniere();
  EXPECT_NEAR(l.valeurs[0], 100000, 1e-6);
  EXPECT_EQ(l.style, 6);
  EXPECT_EQ(l.modele, GetKivMessage(17));
}

// A line that crosses fewer than two segments, jambs or faces is refused with the reason: beside
// two segments, or across a plain wall, whose own sides give no crossings (only its openings' jambs
// do). The three-level form then stays on its level.
TEST_F(CotaTest, AutomaticDimensionsWithoutTwoCrossingsSayWhy) {
  const std::string pourquoi = GetKivMessage(kMessageCotaSansCroisements);
  ASSERT_NE(pourquoi.find("Explode"), std::string::npos) << pourquoi;
  auto refuseEnDisantPourquoi = [&](double x, double y) {
    std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
    Clic(x, y);
    return Ligne() == pourquoi;
  };
  // The overall span has no command of its own.
  EXPECT_FALSE(host_.chooseCommand(kCmdCotaHorsTout) &&
               dynamic_cast<FoncCrCotAuto*>(doc_->FonctionActive()) != nullptr);

  Segment(200000, 0, 300000, 0);
  Segment(200000, 20000, 300000, 20000);
  ASSERT_NE(Mur(0, 300000, 500000, 300000), 0u);
  struct Ligne2 {
    double x0, y0, x1, y1;
  };
  for (int16_t commande :
       {kCmdCotaAuto, kCmdCotaAutoSO, kCmdCotaAutoVisible, kCmdCotaAutoVisibleSO}) {
    for (const Ligne2& l : {Ligne2{100000, -50000, 100000, 70000},      // beside the segments
                            Ligne2{250000, 200000, 250000, 400000}}) {  // across the wall
      ASSERT_TRUE(host_.chooseCommand(commande));
      Clic(l.x0, l.y0);
      Clic(l.x1, l.y1);
      EXPECT_TRUE(refuseEnDisantPourquoi(l.x0 + 50000, l.y0)) << commande << " " << l.x0;
      EXPECT_TRUE(Cotes().empty());
      EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
    }
  }

  ASSERT_TRUE(host_.chooseCommand(kCmdCotaAuto3));
  Clic(100000, -50000);
  Clic(100000, 70000);
  EXPECT_TRUE(refuseEnDisantPourquoi(150000, 0));
  EXPECT_TRUE(Cotes().empty());
  EXPECT_EQ(static_cast<FoncCrCotAuto3*>(doc_->FonctionActive())->GetNiveau(), 1);
}

// A wall exploded into its edges: a line across it meets the two long bottom edges and measures
// the wall's thickness.
TEST_F(CotaTest, AcrossAnExplodedWallTheThicknessIsMeasured) {
  ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);  // 40 cm thick, faces at y = -20000 and 20000
  base_->GetElemBase(1)->FlagON(kElemSelect);
  base_->Unlock();
  ASSERT_TRUE(host_.chooseCommand(conversion::kCommandeExplose));
  ASSERT_TRUE(Vivants(kTypeBloc).empty());
  ASSERT_FALSE(Vivants(kTypeSegment3).empty());

  ASSERT_TRUE(host_.chooseCommand(kCmdCotaAuto));
  Clic(100000, -100000);
  Clic(100000, 100000);
  Clic(150000, 0);
  ASSERT_EQ(Cotes().size(), 1u);
  const Lue l = Derniere();
  ASSERT_EQ(l.nbSous, 1u);
  EXPECT_NEAR(l.valeurs[0], 40000, 1e-6);
}

// A line along a wall through its two windows, typed at 1 m above the floor (within their height):
// the detailed dimension gives the four jambs, never the wall's ends; the outer-crossings form,
// which leaves the holes out, finds nothing and says why.
TEST_F(CotaTest, AlongAWallWithTwoWindowsTheJambsAreMeasured) {
  ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);
  ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
  for (double x : {150000.0, 350000.0}) {  // 1.4 m wide, from 0.8 m to 2 m
    host_.moveMouse(*vue_, Pixel(x, 10000));
    Clic(x, 10000);
  }
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 2u);

  struct Cas {
    int16_t commande;
    std::vector<double> valeurs;  // empty: refused with the reason
  };
  for (const Cas& c : {Cas{kCmdCotaAuto, {140000, 60000, 140000}},
                       Cas{kCmdCotaAutoVisible, {140000, 60000, 140000}},
                       Cas{kCmdCotaAutoSO, {}}}) {
    ASSERT_TRUE(host_.chooseCommand(c.commande));
    Taper(XPoint3(-50000, 0, 100000), true, Pixel(-50000, 0));
    Taper(XPoint3(550000, 0, 100000), true, Pixel(550000, 0));
    ASSERT_EQ(doc_->FonctionActive()->GetEtape(), 2) << c.commande;
    std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
    Clic(250000, -100000);
    if (c.valeurs.empty()) {
      EXPECT_EQ(Ligne(), GetKivMessage(kMessageCotaSansCroisements));
      EXPECT_TRUE(Cotes().empty());
      continue;
    }
    ASSERT_EQ(Cotes().size(), 1u) << c.commande;
    const Lue l = Derniere();
    ASSERT_EQ(l.valeurs.size(), c.valeurs.size()) << c.commande;
    for (size_t i = 0; i < c.valeurs.size(); ++i) EXPECT_NEAR(l.valeurs[i], c.valeurs[i], 1e-6);
    // The dimension starts at the first jamb (within a unit: the engine's integer grid).
    const XPoint3 o = Cote(Cotes().back())->GetOrigine();
    base_->Unlock();
    EXPECT_NEAR(o.x, 80000, 1);
    Annuler();
  }
}

TEST_F(CotaTest, AngleOfFiveClicks) {
  ASSERT_TRUE(host_.chooseCommand(kCmdCotaAngle));
  Clic(0, 0);
  Clic(100000, 0);
  Clic(0, 100000);
  Clic(50000, 50000);
  Clic(80000, 80000);
  const std::vector<uint32_t> ids = Vivants(kTypeCotationA);
  ASSERT_EQ(ids.size(), 1u);
  auto* a = static_cast<CotationA*>(base_->GetElemBase(ids[0]));
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(a->GetAngle().GetAngleDegres(), 90.0, 1e-6);
  EXPECT_STREQ(a->GetModele(), GetKivMessage(15));
  base_->Unlock();
  Annuler();
  EXPECT_TRUE(Vivants(kTypeCotationA).empty());
}

TEST_F(CotaTest, RemovingAPointMergesItsSpansOrDropsTheFirst) {
  const uint32_t id = TroisTravees();
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdSupSousCot));
  Clic(100000, 50000);  // nearest the second point
  Lue l = Lire(id);
  ASSERT_EQ(l.nbSous, 2u);
  EXPECT_NEAR(l.valeurs[0], 250000, 1);
  EXPECT_NEAR(l.valeurs[1], 50000, 1);
  Annuler();
  EXPECT_EQ(Lire(id).nbSous, 3u);

  Clic(0, 50000);  // the first point: the dimension starts at the former second one
  l = Lire(id);
  ASSERT_EQ(l.nbSous, 2u);
  EXPECT_NEAR(l.valeurs[0], 150000, 1);
  XPoint3 debut;
  Cote(id)->GetPt(&debut, 0);
  base_->Unlock();
  EXPECT_NEAR(debut.x, 100000, 1);

  // Down to one span, which is refused.
  Clic(300000, 50000);
  EXPECT_EQ(Lire(id).nbSous, 1u);
  EXPECT_TRUE(Refuse(300000, 50000));
  EXPECT_EQ(Lire(id).nbSous, 1u);
}

TEST_F(CotaTest, DimensionsWithHistoryAreNotEdited) {
  ASSERT_TRUE(host_.chooseCommand(kCmdCotaChaine));
  Chaine({{0, 0}, {100000, 0}, {250000, 0}});
  Clic(250000, 50000);
  const uint32_t id = Cotes().back();
  ASSERT_NE(Lire(id).fonction, 0u);
  // Each edit is refused, and the message line says how to go on.
  ASSERT_TRUE(host_.chooseCommand(kCmdSupSousCot));
  EXPECT_FALSE(Refuse(100000, 50000));
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageCotaHistorique));
  EXPECT_EQ(Lire(id).nbSous, 2u);
  ASSERT_TRUE(host_.chooseCommand(kCmdDepTextCot));
  gAfficheMessageBuffer[0] = 0;
  Clic(50000, 50000);
  Clic(50000, 90000);
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageCotaHistorique));
  EXPECT_EQ(Decalage(id, 1).y, 0.0);
  // Nothing under the click.
  ASSERT_TRUE(host_.chooseCommand(kCmdSupSousCot));
  EXPECT_TRUE(Refuse(100000, 400000));
}

// An automatic dimension keeps its history, and so refuses the removal of a point, whenever the
// history toggle or the dimension parameters' flag is on; with both off its middle point goes.
TEST_F(CotaTest, AnAutomaticDimensionIsEditedOnlyWithoutItsHistory) {
  PrefSnap& snap = *doc_->GetPrefs()->fPrefSnap;
  CotaParam& cotes = *doc_->GetPrefs()->fCotaParam;
  for (double x : {0.0, 100000.0, 250000.0}) Segment(x, -20000, x, 20000);
  struct Cas {
    uint8_t bascule, drapeau;
    bool refusee;
  };
  for (const Cas& c : {Cas{0, 1, true}, Cas{1, 0, true}, Cas{0, 0, false}}) {
    snap.fOption[PrefSnap::kHistorique] = c.bascule;
    cotes.fHistorique = c.drapeau;
    ASSERT_TRUE(host_.chooseCommand(kCmdCotaAuto));
    Clic(-50000, 0);
    Clic(300000, 0);
    Clic(300000, 50000);
    const uint32_t id = Cotes().back();
    ASSERT_EQ(Lire(id).nbSous, 2u);
    ASSERT_TRUE(host_.chooseCommand(kCmdSupSousCot));
    gAfficheMessageBuffer[0] = 0;
    Clic(100000, 50000);
    const Lue l = Lire(id);
    EXPECT_EQ(Ligne() == GetKivMessage(kMessageCotaHistorique), c.refusee) << Ligne();
    ASSERT_EQ(l.nbSous, c.refusee ? 2u : 1u) << int(c.bascule) << int(c.drapeau);
    EXPECT_NEAR(l.valeurs[0], c.refusee ? 100000 : 250000, 1);
  }
}

TEST_F(CotaTest, MovingAndResettingTexts) {
  const uint32_t id = TroisTravees();
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdDepTextCot));
  Clic(150000, 50000);
  Clic(150000, 80000);
  // From the middle of the span (175000, 50000): only that span's offset changes.
  XVecteur2 d = Decalage(id, 2);
  EXPECT_NEAR(d.x, -25000, 1e-6);
  EXPECT_NEAR(d.y, 30000, 1e-6);
  EXPECT_EQ(Decalage(id, 1).x, 0.0);
  EXPECT_EQ(Decalage(id, 3).y, 0.0);
  Annuler();
  EXPECT_EQ(Decalage(id, 2).y, 0.0);

  // With Alt the text only slides along the dimension line.
  Clic(150000, 50000);
  Clic(200000, 90000, platform::kOptionKey);
  d = Decalage(id, 2);
  EXPECT_NEAR(d.x, 25000, 1e-6);
  EXPECT_EQ(d.y, 0.0);

  // A click puts the nearest span's text back; a box resets the spans inside it.
  ASSERT_TRUE(host_.chooseCommand(kCmdDepTextCot));
  Clic(50000, 50000);
  Clic(50000, 90000);
  ASSERT_NE(Decalage(id, 1).y, 0.0);
  ASSERT_TRUE(host_.chooseCommand(kCmdCentreTextCot));
  Clic(175000, 50000);
  EXPECT_EQ(Decalage(id, 2).x, 0.0);
  EXPECT_NE(Decalage(id, 1).y, 0.0);
  host_.pressMouse(*vue_, Pixel(-10000, 20000));
  host_.moveMouse(*vue_, Pixel(110000, 70000));
  host_.releaseMouse(*vue_, Pixel(110000, 70000));
  EXPECT_EQ(Decalage(id, 1).y, 0.0);
}

// A text moved away from its dimension line is picked where it is drawn and moved again, also on
// a dimension turned over (which draws its offsets the other way round).
TEST_F(CotaTest, AMovedTextIsMovedAgainFromWhereItIsDrawn) {
  for (const bool retournee : {false, true}) {
    SCOPED_TRACE(retournee);
    Ouvrir();
    const uint32_t id = TroisTravees();
    ASSERT_NE(id, 0u);
    if (retournee) {
      base_->GetElemBase(id)->FlagON(kCotationRetournee);
      base_->Unlock();
    }
    ASSERT_TRUE(host_.chooseCommand(kCmdDepTextCot));
    Clic(150000, 50000);
    Clic(150000, 90000);
    ASSERT_NEAR(std::fabs(Decalage(id, 2).y), 40000, 1e-6);
    // Off the dimension line, on the text: picked again.
    host_.moveMouse(*vue_, Pixel(150000, 300000));
    EXPECT_FALSE(Refuse(150000, 90000));
    Clic(150000, 130000);
    const XVecteur2 d = Decalage(id, 2);
    EXPECT_NEAR(d.x, retournee ? 25000 : -25000, 1e-6);
    EXPECT_NEAR(d.y, retournee ? -80000 : 80000, 1e-6);
    EXPECT_EQ(Decalage(id, 1).y, 0.0);
    EXPECT_EQ(Decalage(id, 3).y, 0.0);
  }
}

TEST_F(CotaTest, TurningOverByToolOrBySelection) {
  const uint32_t id = TroisTravees();
  ASSERT_NE(id, 0u);
  // No selection: the tool; hovering a dimension then clicking on empty space turns it over.
  ASSERT_TRUE(host_.chooseCommand(kCmdRetournerCot));
  ASSERT_NE(dynamic_cast<FoncRetournerCot*>(doc_->FonctionActive()), nullptr);
  host_.moveMouse(*vue_, Pixel(150000, 50000));
  Clic(150000, 400000);
  EXPECT_TRUE(Drapeaux(id) & kCotationRetournee);
  Annuler();
  EXPECT_FALSE(Drapeaux(id) & kCotationRetournee);

  // With a selection: every selected linear dimension at once, the wall unchanged, one undo.
  ASSERT_TRUE(host_.chooseCommand(kCmdCotaChaine));
  Chaine({{0, -200000}, {100000, -200000}});
  Clic(100000, -150000);
  const uint32_t id2 = Cotes().back();
  const uint32_t mur = Mur(0, 300000, 300000, 300000);
  ASSERT_NE(mur, 0u);
  for (uint32_t e : {id, id2, mur}) base_->GetElemBase(e)->FlagON(kElemSelect);
  base_->Unlock();
  const uint32_t murAvant = Drapeaux(mur);
  ASSERT_TRUE(host_.chooseCommand(kCmdRetournerCot));
  EXPECT_TRUE(Drapeaux(id) & kCotationRetournee);
  EXPECT_TRUE(Drapeaux(id2) & kCotationRetournee);
  EXPECT_EQ(Drapeaux(mur), murAvant);
  Annuler();
  EXPECT_FALSE(Drapeaux(id) & kCotationRetournee);
  EXPECT_FALSE(Drapeaux(id2) & kCotationRetournee);
}

}  // namespace
