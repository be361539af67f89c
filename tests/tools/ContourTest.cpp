// The contour tools by clicks: polylines and lines, leaders ending at their text, rectangles along
// the grid's angle, rounded rectangles, polygons, ellipses, the quadrilateral between two segments;
// the vertex move, insertion and deletion, the splits; one undo step each and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "OutilsEssai.h"
#include "database/Historique.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/Texte.h"
#include "params/ContourParam.h"
#include "params/TexteParam.h"
#include "platform/Memory.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"
#include "tools/FoncContour.h"
#include "tools/FoncEditContour.h"
#include "tools/FoncSegment.h"
#include "tools/FoncTexte.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;

namespace {

class OutilsContourTest : public DocumentOutils {
 protected:
  ContourParam& Param() { return *doc_->GetPrefs()->fContourParam; }
  void Historiques(bool oui) {
    doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = oui ? 1 : 0;
  }
  std::vector<uint32_t> Contours() { return Vivants(kTypeContour); }
  std::vector<XPoint3> Points(uint32_t id) {
    std::vector<XPoint3> pts;
    auto* c = static_cast<Contour*>(base_->GetElemBase(id));
    XPoint3 p;
    for (uint32_t i = 0; c != nullptr && c->GetPt(&p, i) == 0; ++i) pts.push_back(p);
    base_->Unlock();
    return pts;
  }
  bool A(uint32_t id, uint32_t flags) {
    ElemBase* e = base_->GetElemBase(id);
    const bool r = e != nullptr && e->Is(flags);
    base_->Unlock();
    return r;
  }
  // The clicks of a command; the new contour, 0 when none was added.
  uint32_t Faire(int16_t commande, const std::vector<XPoint2>& clics) {
    EXPECT_TRUE(host_.chooseCommand(commande));
    const size_t avant = Contours().size();
    for (const XPoint2& c : clics) Clic(c.x, c.y);
    const std::vector<uint32_t> v = Contours();
    return v.size() > avant ? v.back() : 0;
  }
  // A polyline through the points, ended by clicking its last point again.
  uint32_t Polyligne(int16_t commande, std::vector<XPoint2> pts) {
    pts.push_back(pts.back());
    return Faire(commande, pts);
  }
  bool Refuse(double x, double y) {
    std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
    Clic(x, y);
    return Ligne() == GetKivMessage(TKivDoc::kMessageRefus);
  }
  void Annuler() { ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler)); }
  // The source index of each point of a piece, found among the source's points.
  std::vector<int> Indices(const std::vector<XPoint3>& piece, const std::vector<XPoint3>& source) {
    std::vector<int> r;
    for (const XPoint3& p : piece)
      for (size_t k = 0; k < source.size(); ++k)
        if (Proche(p, source[k], 1e-3)) r.push_back(static_cast<int>(k));
    return r;
  }
};

TEST_F(OutilsContourTest, APolylineIsClickedVertexByVertexAndTwoVerticesMakeAnOpenLine) {
  Historiques(true);
  const uint32_t c =
      Polyligne(kCmdContour, {{0, 0}, {300000, 0}, {300000, 200000}, {0, 200000}});
  ASSERT_NE(c, 0u);
  const std::vector<XPoint3> pts = Points(c);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_TRUE(Proche(pts[2], {300000, 200000, 0}));
  EXPECT_TRUE(A(c, kContourFerme | kContourRempli | kContourTrace | kElemHistorique));
  Historique* h = nullptr;
  ASSERT_EQ(base_->GetElemBase(c)->GetHistorique(&h), 0);
  EXPECT_EQ(h->GetNumFonction(), static_cast<uint32_t>(kFnContour));
  EXPECT_EQ(h->GetNbPntC(), 4u);
  EXPECT_EQ(h->GetNbParam(), 3u);
  base_->Unlock();

  // Two vertices: a line, open and unfilled whatever the parameters say.
  const uint32_t l = Polyligne(kCmdContour, {{0, 500000}, {300000, 500000}});
  ASSERT_NE(l, 0u);
  EXPECT_EQ(Points(l).size(), 2u);
  EXPECT_TRUE(A(l, kContourTrace));
  EXPECT_FALSE(A(l, kContourFerme));
  EXPECT_FALSE(A(l, kContourRempli));

  // The unfilled command; a polyline still being clicked is finished when the tool is replaced.
  ASSERT_TRUE(host_.chooseCommand(kCmdContourV));
  for (XPoint2 p : {XPoint2{0, -300000}, XPoint2{200000, -300000}, XPoint2{200000, -500000}})
    Clic(p.x, p.y);
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  ASSERT_EQ(Contours().size(), 3u);
  EXPECT_EQ(Points(Contours().back()).size(), 3u);
  EXPECT_FALSE(A(Contours().back(), kContourRempli));

  // One undo step each.
  for (size_t reste : {2u, 1u, 0u}) {
    Annuler();
    EXPECT_EQ(Contours().size(), reste);
  }
}

// A closed outline ended on its first vertex closes there without a side of no length; an open
// one keeps the vertex it returns to.
TEST_F(OutilsContourTest, AClosedPolylineEndedOnItsFirstVertexHasNoSideOfNoLength) {
  Historiques(true);
  const std::vector<XPoint2> carre = {{0, 0}, {300000, 0}, {300000, 200000}, {0, 200000}, {0, 0}};
  struct Cas {
    uint8_t ferme;
    size_t points;
  };
  for (const Cas& c : {Cas{1, 4}, Cas{0, 5}}) {
    Param().fFerme = c.ferme;
    const uint32_t id = Polyligne(kCmdContour, carre);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Points(id).size(), c.points) << int{c.ferme};
    Historique* h = nullptr;
    ASSERT_EQ(base_->GetElemBase(id)->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNbPntC(), c.points) << int{c.ferme};
    base_->Unlock();
  }
}

// A vertex off the plane of the earlier ones is asked about: Cancel removes it, OK keeps it and
// asks no more.
TEST_F(OutilsContourTest, AVertexOffThePlaneIsAskedAbout) {
  ASSERT_TRUE(host_.chooseCommand(kCmdContour));
  auto* f = dynamic_cast<FoncCrContour*>(doc_->FonctionActive());
  ASSERT_NE(f, nullptr);
  int pixel = 0;
  auto sommet = [&](double x, double y, double z) {
    ++pixel;
    f->SetLastPntS(XPoint2(pixel * 10, 0), XPoint3(x, y, z), base_, d_->GetProj());
    f->DoMouseDown();
  };
  sommet(0, 0, 0);
  sommet(100000, 0, 0);
  sommet(200000, 0, 0);  // on one line with the first two: nothing asked yet
  sommet(200000, 100000, 0);
  EXPECT_TRUE(host_.dialogs().posedDialogs().empty());
  host_.dialogs().answerDialog(platform::kCancelItem);
  sommet(0, 100000, 50000);
  ASSERT_EQ(host_.dialogs().posedDialogs().size(), 1u);
  EXPECT_EQ(host_.dialogs().posedDialogs()[0].templateNumber, kVueQuestionPlan);
  EXPECT_EQ(f->GetNbSommets(), 4u);
  host_.dialogs().answerDialog(platform::fourCharCode("okok"));
  sommet(0, 150000, 50000);
  sommet(0, 200000, -50000);
  EXPECT_EQ(host_.dialogs().posedDialogs().size(), 2u);
  EXPECT_EQ(f->GetNbSommets(), 6u);
}

TEST_F(OutilsContourTest, WithoutItsVertexTableThePolylineToolDoesNotStart) {
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Fonction* avant = doc_->FonctionActive();
  int16_t r = 0;
  {
    // Room for the tool itself, not for its table.
    platform::ScopedAllocationLimit juste(sizeof(FoncCrContour));
    r = doc_->ActiverOutil(new FoncCrContour(kCmdContour), 0);
  }
  EXPECT_EQ(r, kPasDeTableSommets);
  EXPECT_EQ(doc_->FonctionActive(), avant);
}

TEST_F(OutilsContourTest, ALeaderEndsAtItsTextAndBothAreOneUndoStep) {
  Historiques(true);
  char note[] = "Note";
  gInputTexte.SetStr(note);
  const uint32_t c = Polyligne(kCmdLigneRepere, {{0, 0}, {200000, 100000}});
  ASSERT_NE(c, 0u);
  const std::vector<uint32_t> textes = Vivants(kTypeTexte);
  ASSERT_EQ(textes.size(), 1u);
  EXPECT_TRUE(A(c, kContourTrace));
  EXPECT_FALSE(A(c, kContourFerme));
  EXPECT_FALSE(A(c, kContourRempli));
  Historique* h = nullptr;
  PntC* dernier = nullptr;
  ASSERT_EQ(base_->GetElemBase(c)->GetHistorique(&h), 0);
  ASSERT_EQ(h->GetPntCPtr(&dernier, 2), 0);
  EXPECT_EQ(dernier->GetType(), eSommet);
  EXPECT_EQ(dernier->GetId1(), textes[0]);
  base_->Unlock();
  Annuler();
  EXPECT_TRUE(Contours().empty());
  EXPECT_TRUE(Vivants(kTypeTexte).empty());
}

// Turning a leader's text over changes it and its line at once, and a rebuild from the histories
// then changes neither.
TEST_F(OutilsContourTest, ALeaderFollowsItsTextTurnedOverAndARebuildChangesNothing) {
  Historiques(true);
  char note[] = "Note";
  gInputTexte.SetStr(note);
  struct Polices {
    platform::gfx::FixedFonts polices{{{"Times", 20}}};
    Polices() { InstallerFontes(nullptr, &polices); }
    ~Polices() { InstallerFontes(nullptr, nullptr); }
  } polices;
  // Arriving from the lower left, the box stands on the end by its lower left corner; turned over,
  // it hangs by the middle of its right edge, and the line's end moves with the corner.
  const uint32_t ligne = Polyligne(kCmdLigneRepere, {{0, 150000}, {300000, 300000}});
  ASSERT_NE(ligne, 0u);
  const std::vector<uint32_t> textes = Vivants(kTypeTexte);
  ASSERT_EQ(textes.size(), 1u);
  base_->GetElemBase(textes[0])->FlagON(kElemSelect);
  base_->Unlock();
  const auto origine = [&] {
    const XPoint3 o = static_cast<Texte*>(base_->GetElemBase(textes[0]))->OrigineStockee();
    base_->Unlock();
    return o;
  };
  const XPoint3 avant = origine();
  ASSERT_TRUE(host_.chooseCommand(kCmdRetournerTexte));
  const XPoint3 tourne = origine();
  EXPECT_FALSE(Proche(tourne, avant));
  const std::vector<XPoint3> pts = Points(ligne);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_LT(pts[1].y, 300000.0);
  base_->ExecuteAllHistorique(1);
  EXPECT_TRUE(Proche(origine(), tourne));
  EXPECT_EQ(Points(ligne), pts);
}

// A leader's text takes its attach point from the way the line arrives, not from the palette's:
// its box lies beyond the end, clear of the line, and the line's last vertex is that point.
TEST_F(OutilsContourTest, ALeaderTextLiesBeyondTheEndOfItsLine) {
  Historiques(true);
  char note[] = "Note";
  gInputTexte.SetStr(note);
  doc_->GetPrefs()->fTexteParam->fAttache.Set(1);
  // The texts have a width: fonts of fixed metrics.
  struct Polices {
    platform::gfx::FixedFonts polices{{{"Times", 20}}};
    Polices() { InstallerFontes(nullptr, &polices); }
    ~Polices() { InstallerFontes(nullptr, nullptr); }
  } polices;
  const XPoint2 fin(300000, 300000);
  struct Cas {
    const char* nom;
    XPoint2 depart;
    int16_t attache;
  } cas[] = {
      {"from the left", {0, 300000}, 4},        {"from the right", {600000, 300000}, 6},
      {"from above", {300000, 600000}, 2},      {"from below", {300000, 0}, 8},
      {"from the lower left", {0, 150000}, 7},  {"from the upper right", {600000, 450000}, 6},
      {"from the upper left", {0, 500000}, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const uint32_t ligne = Polyligne(kCmdLigneRepere, {c.depart, fin});
    ASSERT_NE(ligne, 0u);
    const std::vector<uint32_t> textes = Vivants(kTypeTexte);
    ASSERT_EQ(textes.size(), 1u);
    const std::vector<XPoint3> pts = Points(ligne);
    ASSERT_EQ(pts.size(), 2u);
    auto* t = static_cast<Texte*>(base_->GetElemBase(textes[0]));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetAttachPt(), c.attache);
    XPoint3 coins[4];
    t->Get4Pt(coins, nullptr);
    XPoint3 ancre;
    t->GetPt(&ancre, static_cast<uint32_t>(t->GetAttachPt()));
    base_->Unlock();
    EXPECT_TRUE(Proche(pts[1], ancre, 1e-3));
    // The box lies on the far side of the end from the line: its centre ahead, no corner behind
    // by more than half the box.
    const XVecteur3 arrivee = (pts[1] - pts[0]).Normer(1.0);
    const XPoint3 centre((coins[0].x + coins[2].x) / 2, (coins[0].y + coins[2].y) / 2, 0);
    EXPECT_GT((centre - pts[1]) * arrivee, 0.0);
    for (const XPoint3& coin : coins)
      EXPECT_GE((coin - pts[1]) * arrivee, -(coins[0] - coins[2]).Norme() / 2);
    Annuler();
    ASSERT_TRUE(Vivants(kTypeTexte).empty());
  }
}

TEST_F(OutilsContourTest, RectanglesFollowTheGridAngleAndRoundedOnesHave28Points) {
  Trame* trame = doc_->GetPrefs()->fTrame;
  trame->fActive = 0;
  trame->fAngle.Set(M_PI / 6.0);
  const XVecteur3 u(std::cos(M_PI / 6.0), std::sin(M_PI / 6.0), 0);
  struct Cas {
    int16_t commande;
    size_t points;
    bool rempli;
  };
  for (const Cas& k : {Cas{kCmdContourRect, 4, true}, Cas{kCmdContourRectV, 4, false},
                       Cas{kCmdContourRectArrondi, 28, true},
                       Cas{kCmdContourRectArrondiV, 28, false}}) {
    SCOPED_TRACE(k.commande);
    const uint32_t c = Faire(k.commande, {{0, 0}, {400000, 200000}});
    ASSERT_NE(c, 0u);
    const std::vector<XPoint3> pts = Points(c);
    ASSERT_EQ(pts.size(), k.points);
    EXPECT_EQ(A(c, kContourRempli), k.rempli);
    if (k.points == 4) {
      XPoint3 a, b;
      doc_->FonctionActive()->GetPnt3(&a, 1);
      doc_->FonctionActive()->GetPnt3(&b, 2);
      EXPECT_TRUE(Proche(pts[0], a, 1e-6));
      EXPECT_TRUE(Proche(pts[2], b, 1e-6));
      // The sides along the grid's direction and across it.
      EXPECT_NEAR(((pts[1] - pts[0]) ^ u).Norme(), 0.0, 1e-6);
      EXPECT_NEAR((pts[2] - pts[1]) * u, 0.0, 1e-6);
    }
    Annuler();
  }
}

TEST_F(OutilsContourTest, PolygonsAndEllipsesTakeTheCountAndRefuseFlatInput) {
  Param().fNbCotes.Set(6);
  const uint32_t p = Faire(kCmdPolygone, {{0, 0}, {200000, 0}});
  ASSERT_NE(p, 0u);
  const std::vector<XPoint3> hexagone = Points(p);
  ASSERT_EQ(hexagone.size(), 6u);
  for (const XPoint3& q : hexagone) EXPECT_NEAR(Distance(q, {0, 0, 0}), 200000.0, 1e-6);
  EXPECT_TRUE(Proche(hexagone[0], {200000, 0, 0}));

  const uint32_t e = Faire(kCmdEllipseV, {{0, 0}, {300000, 0}, {100000, 100000}});
  ASSERT_NE(e, 0u);
  const std::vector<XPoint3> ellipse = Points(e);
  ASSERT_EQ(ellipse.size(), 6u);
  EXPECT_TRUE(Proche(ellipse[0], {300000, 0, 0}));
  EXPECT_FALSE(A(e, kContourRempli));

  // A third point on the first axis: refused, nothing added, the tool starts over.
  ASSERT_TRUE(host_.chooseCommand(kCmdEllipse));
  Clic(0, 0);
  Clic(300000, 0);
  EXPECT_TRUE(Refuse(100000, 0));
  EXPECT_EQ(Contours().size(), 2u);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
}

TEST_F(OutilsContourTest, TheQuadrilateralBetweenTwoSegments) {
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Clic(0, 0);
  Clic(300000, 0);
  Clic(0, 200000);
  Clic(300000, 200000);
  ASSERT_TRUE(host_.chooseCommand(kCmdContour2Seg));
  Clic(100000, 0);
  // A click beside any segment is refused; the next click replaces it.
  EXPECT_TRUE(Refuse(600000, 100000));
  EXPECT_TRUE(Contours().empty());
  Clic(100000, 200000);
  ASSERT_EQ(Contours().size(), 1u);
  const std::vector<XPoint3> pts = Points(Contours()[0]);
  ASSERT_EQ(pts.size(), 4u);
  // Not crossed: the second segment's ends come in the order that closes the outline.
  EXPECT_TRUE(Proche(pts[2], {300000, 200000, 0}));
  EXPECT_TRUE(Proche(pts[3], {0, 200000, 0}));
  EXPECT_TRUE(A(Contours()[0], kContourRempli | kContourFerme));
}

// ---- Editing

TEST_F(OutilsContourTest, AContourWithHistoryIsNotEditedPointByPoint) {
  Historiques(true);
  const uint32_t c = Polyligne(kCmdContour, {{0, 0}, {300000, 0}, {300000, 200000}});
  ASSERT_NE(c, 0u);
  const std::vector<XPoint3> avant = Points(c);
  host_.dialogs().answerDialog(platform::kOkItem);
  ASSERT_TRUE(host_.chooseCommand(kCmdContourMovePt));
  EXPECT_TRUE(Refuse(300000, 0));
  ASSERT_FALSE(host_.dialogs().posedDialogs().empty());
  EXPECT_EQ(host_.dialogs().posedDialogs().back().initial.at(platform::fourCharCode("stat")).text,
            GetKivMessage(kQuestionContourHistorique));
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  const std::vector<XPoint3> apres = Points(c);
  ASSERT_EQ(apres.size(), avant.size());
  for (size_t i = 0; i < avant.size(); ++i) EXPECT_TRUE(Proche(apres[i], avant[i]));
}

TEST_F(OutilsContourTest, MoveInsertAndDeleteVerticesEachOneUndoStep) {
  Historiques(false);
  const uint32_t c = Polyligne(kCmdContour, {{0, 0}, {300000, 0}, {300000, 200000}});
  ASSERT_NE(c, 0u);

  // Moving vertex 1.
  ASSERT_TRUE(host_.chooseCommand(kCmdContourMovePt));
  Clic(300000, 0);
  EXPECT_EQ(doc_->FonctionActive()->GetNbClicks(), 2);
  Clic(400000, -100000);
  EXPECT_TRUE(Proche(Points(c)[1], {400000, -100000, 0}));
  Annuler();
  EXPECT_TRUE(Proche(Points(c)[1], {300000, 0, 0}));

  // A triangle keeps its three points.
  ASSERT_TRUE(host_.chooseCommand(kCmdContourDelPt));
  EXPECT_TRUE(Refuse(300000, 0));
  EXPECT_EQ(Points(c).size(), 3u);

  // Inserting on the closing side (from (300000, 200000) back to (0, 0)) appends the point.
  ASSERT_TRUE(host_.chooseCommand(kCmdContourAddPt));
  Clic(100000, 80000);
  Clic(0, 200000);
  std::vector<XPoint3> pts = Points(c);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_TRUE(Proche(pts[3], {0, 200000, 0}));
  EXPECT_TRUE(Proche(pts[2], {300000, 200000, 0}));
  // Inserting on side 1 puts the point between vertices 0 and 1.
  Clic(150000, 0);
  Clic(150000, -100000);
  pts = Points(c);
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_TRUE(Proche(pts[1], {150000, -100000, 0}));
  EXPECT_TRUE(Proche(pts[2], {300000, 0, 0}));

  // Deleting vertex 1 of the pentagon.
  ASSERT_TRUE(host_.chooseCommand(kCmdContourDelPt));
  Clic(150000, -100000);
  pts = Points(c);
  ASSERT_EQ(pts.size(), 4u);
  EXPECT_TRUE(Proche(pts[1], {300000, 0, 0}));
  EXPECT_TRUE(Proche(pts[3], {0, 200000, 0}));
  for (size_t n : {5u, 4u, 3u}) {
    Annuler();
    EXPECT_EQ(Points(c).size(), n);
  }
}

// The rubber band of vertex 0 runs from the last vertex to the pointer to vertex 1, also for an
// open line; the insertion's runs across the side picked.
TEST_F(OutilsContourTest, RubberBandsJoinTheNeighboursOfTheVertexOrSide) {
  Historiques(false);
  ASSERT_NE(Polyligne(kCmdContourV, {{0, 0}, {300000, 0}, {300000, 200000}}), 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdContourMovePt));
  Clic(0, 0);
  port_.clearLog();
  host_.moveMouse(*vue_, Pixel(-100000, 100000));
  std::vector<outils_essai::Trait> traits = TraitsDuJournal();
  EXPECT_TRUE(Trace(traits, 300000, 200000, -100000, 100000));
  EXPECT_TRUE(Trace(traits, -100000, 100000, 300000, 0));

  ASSERT_TRUE(host_.chooseCommand(kCmdContourAddPt));
  Clic(300000, 100000);
  port_.clearLog();
  host_.moveMouse(*vue_, Pixel(400000, 100000));
  traits = TraitsDuJournal();
  EXPECT_TRUE(Trace(traits, 300000, 0, 400000, 100000));
  EXPECT_TRUE(Trace(traits, 400000, 100000, 300000, 200000));
}

TEST_F(OutilsContourTest, PointsAreInsertedAndDeletedOnlyInASinglePolyline) {
  // A contour of two polylines of four points, made directly.
  Contour* c = ReserverContour(*base_, 9, 0, 0);
  ASSERT_NE(c, nullptr);
  c->IElement3D(base_, &Param());
  c->FlagON(kContourFerme | kContourTrace);
  for (double y : {0.0, 400000.0}) {
    c->AddNewType(kSousElPolyligne, 4);
    for (XPoint3 p : {XPoint3(0, y, 0), XPoint3(200000, y, 0), XPoint3(200000, y + 200000, 0),
                      XPoint3(0, y + 200000, 0)})
      c->AddPt(&p);
  }
  c->SetTaille(c->CalculTailleSansHist());
  base_->AjouterElement(c, 1, 0);
  const uint32_t id = c->GetID();
  base_->Unlock();
  ASSERT_EQ(Points(id).size(), 8u);
  ASSERT_TRUE(host_.chooseCommand(kCmdContourDelPt));
  EXPECT_TRUE(Refuse(200000, 0));
  ASSERT_TRUE(host_.chooseCommand(kCmdContourAddPt));
  EXPECT_TRUE(Refuse(100000, 0));
  EXPECT_EQ(Points(id).size(), 8u);
}

TEST_F(OutilsContourTest, SplitsGiveTwoPiecesReferringToTheSourceAsOneUndoStep) {
  // A closed hexagon of vertices k = 0 .. 5 at angles k * 60 degrees, radius 30 cm.
  Param().fNbCotes.Set(6);
  Param().fCouleur.Set(5);
  Historiques(false);
  const uint32_t source = Faire(kCmdPolygone, {{0, 0}, {300000, 0}});
  ASSERT_NE(source, 0u);
  base_->GetElemBase(source)->FlagON(kElemSelect);
  base_->Unlock();
  const std::vector<XPoint3> hexagone = Points(source);
  Historiques(true);
  ASSERT_TRUE(host_.chooseCommand(kCmdCoupeContour2));
  Clic(hexagone[1].x, hexagone[1].y);
  Clic(hexagone[4].x, hexagone[4].y);
  const std::vector<uint32_t> pieces = Contours();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(Indices(Points(pieces[0]), hexagone), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Indices(Points(pieces[1]), hexagone), (std::vector<int>{4, 5, 0, 1}));
  for (uint32_t p : pieces) {
    Historique* h = nullptr;
    ElemBase* e = base_->GetElemBase(p);
    EXPECT_EQ(e->GetCouleur(1), 5u);
    EXPECT_TRUE(e->Is(static_cast<uint32_t>(kElemSelect) | kContourFerme | kContourRempli));
    ASSERT_EQ(e->GetHistorique(&h), 0);
    EXPECT_EQ(h->GetNumFonction(), static_cast<uint32_t>(kFnCoupeContour));
    base_->Unlock();
  }
  Annuler();
  EXPECT_EQ(Contours(), (std::vector<uint32_t>{source}));

  // Neighbours across the closing side: the whole outline and the closing side.
  Clic(hexagone[0].x, hexagone[0].y);
  Clic(hexagone[5].x, hexagone[5].y);
  ASSERT_EQ(Contours().size(), 2u);
  EXPECT_EQ(Points(Contours()[0]).size(), 6u);
  EXPECT_EQ(Indices(Points(Contours()[1]), hexagone), (std::vector<int>{5, 0}));
  Annuler();
  // Neighbouring vertices are refused.
  Clic(hexagone[2].x, hexagone[2].y);
  EXPECT_TRUE(Refuse(hexagone[3].x, hexagone[3].y));
  EXPECT_EQ(Contours(), (std::vector<uint32_t>{source}));
}

TEST_F(OutilsContourTest, TheOneClickSplitCutsAtAnInnerVertexOnly) {
  Historiques(false);
  const uint32_t l = Polyligne(kCmdContourV, {{0, 0}, {100000, 0}, {200000, 0}, {300000, 0},
                                             {400000, 0}});
  ASSERT_NE(l, 0u);
  const std::vector<XPoint3> source = Points(l);
  ASSERT_EQ(source.size(), 5u);
  Historiques(true);
  ASSERT_TRUE(host_.chooseCommand(kCmdCoupeContour1));
  EXPECT_TRUE(Refuse(0, 0));
  EXPECT_TRUE(Refuse(400000, 0));
  // No room for the pieces: neither is made and the source stays.
  {
    platform::ScopedAllocationLimit plein(0);
    EXPECT_TRUE(Refuse(200000, 0));
  }
  EXPECT_EQ(Contours(), (std::vector<uint32_t>{l}));
  Clic(200000, 0);
  const std::vector<uint32_t> pieces = Contours();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(Indices(Points(pieces[0]), source), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Indices(Points(pieces[1]), source), (std::vector<int>{2, 3, 4}));
}

}  // namespace
