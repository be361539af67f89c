// The room tools in the document: the room the walls close around a click, with its area equal to
// the floor between the walls' faces, its quantities on the clipboard and its label in the same
// undo step; a floor the walls do not close, bounded by the search area; drawn rooms; labels of
// existing rooms as their own undo step; labels as high as the text settings say; the tool giving
// up a room it cannot make.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "OutilsEssai.h"
#include "database/Historique.h"
#include "database/StyleTexte.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/Texte.h"
#include "params/ContourParam.h"
#include "params/OuvParam.h"
#include "params/TexteParam.h"
#include "platform/Text.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncOuv.h"
#include "tools/FoncPiece.h"

using outils_essai::DocumentOutils;

namespace {

class PieceTest : public DocumentOutils {
 protected:
  // Walls 40 cm thick on the four sides of the rectangle (0, 0)-(400000, 300000): the floor
  // between their faces runs from (20000, 20000) to (380000, 280000).
  void QuatreMurs() {
    ASSERT_NE(Mur(0, 0, 400000, 0), 0u);
    ASSERT_NE(Mur(400000, 0, 400000, 300000), 0u);
    ASSERT_NE(Mur(400000, 300000, 0, 300000), 0u);
    ASSERT_NE(Mur(0, 300000, 0, 0), 0u);
  }
  void Histo(bool garder) { doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = garder; }
  FoncCreaPiece* Outil() { return dynamic_cast<FoncCreaPiece*>(doc_->FonctionActive()); }
  ContourPiece* P(uint32_t id) { return static_cast<ContourPiece*>(base_->GetElemBase(id)); }
  std::vector<XPoint3> Points(uint32_t id) {
    std::vector<XPoint3> v;
    XPoint3 p;
    for (uint32_t i = 0; P(id)->GetPt(&p, i) == 0; ++i) v.push_back(p);
    base_->Unlock();
    return v;
  }
  double Surface(uint32_t id) {
    const double s = P(id)->GetSurface(nullptr);
    base_->Unlock();
    return s;
  }
  std::string Chaine(uint32_t id) {
    const std::string s =
        platform::utf16ToMacRoman(static_cast<Texte*>(base_->GetElemBase(id))->GetTexte());
    base_->Unlock();
    return s;
  }
  // The function and references of an element's history.
  struct Histoire {
    uint32_t fonction = 0, nbPntC = 0, nbParam = 0;
    PntC troisieme;
  };
  Histoire Lire(uint32_t id) {
    Histoire r;
    Historique* h = nullptr;
    if (base_->GetElemBase(id)->GetHistorique(&h) == 0 && h != nullptr) {
      r.fonction = h->GetNumFonction();
      r.nbPntC = h->GetNbPntC();
      r.nbParam = h->GetNbParam();
      PntC* c = nullptr;
      if (r.nbPntC >= 3 && h->GetPntCPtr(&c, 3) == 0 && c != nullptr) r.troisieme = *c;
    }
    base_->Unlock();
    return r;
  }
  bool Refuse() { return Ligne() == GetKivMessage(TKivDoc::kMessageRefus); }
  void Annuler() { ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler)); }
};

TEST_F(PieceTest, RoomWithinWallsHasTheFloorsAreaTheClipboardAndItsLabelInOneStep) {
  Histo(true);
  QuatreMurs();
  ASSERT_TRUE(host_.chooseCommand(kCmdPieceAuto));
  Clic(200000, 150000);
  Clic(800000, 700000);
  const std::vector<uint32_t> pieces = Vivants(kTypeContourPiece);
  ASSERT_EQ(pieces.size(), 1u);
  const uint32_t piece = pieces[0];

  // The outline is the four inner corners of the walls, each once, exactly.
  const std::vector<XPoint3> pts = Points(piece);
  ASSERT_EQ(pts.size(), 4u);
  for (const XPoint3& p : pts) {
    EXPECT_TRUE(p.x == 20000 || p.x == 380000) << p.x << ", " << p.y;
    EXPECT_TRUE(p.y == 20000 || p.y == 280000) << p.x << ", " << p.y;
  }
  for (size_t i = 0; i < pts.size(); ++i)
    EXPECT_FALSE(pts[i] == pts[(i + 1) % pts.size()]) << i;
  EXPECT_NEAR(Surface(piece), 3.6 * 2.6, 1e-4);

  const ElemBase* e = P(piece);
  EXPECT_TRUE(e->Is(kContourFerme));
  EXPECT_FALSE(e->Is(kContourRempli));
  base_->Unlock();
  const Histoire h = Lire(piece);
  EXPECT_EQ(h.fonction, static_cast<uint32_t>(kCmdPieceAuto));
  EXPECT_EQ(h.nbPntC, 3u);
  EXPECT_EQ(h.nbParam, 3u);

  // The clipboard holds the area and the volume, one tab between them, with the decimal comma of
  // the document's lengths.
  char surface[kTailleTextePiece], volume[kTailleTextePiece];
  P(piece)->GetTexteSurface(surface);
  P(piece)->GetTexteVolume(volume);
  base_->Unlock();
  EXPECT_EQ(host_.clipboard().text(), std::string(surface) + "\t" + volume);
  EXPECT_EQ(std::string(surface), "9,36 m2");

  // The label click: a text that refers to the room and shows its area.
  EXPECT_EQ(Outil()->GetEtape(), 2);
  Clic(150000, 100000);
  const std::vector<uint32_t> textes = Vivants(kTypeTexte);
  ASSERT_EQ(textes.size(), 1u);
  EXPECT_EQ(Chaine(textes[0]), "Room 9,36 m2");
  const Histoire l = Lire(textes[0]);
  EXPECT_EQ(l.fonction, static_cast<uint32_t>(kFnTxtPiece));
  EXPECT_EQ(l.troisieme.GetId1(), piece);
  EXPECT_EQ(Outil()->GetEtape(), 0);
  // In a new drawing the label is as high as the text settings say (20 cm), not the first
  // style's inch.
  {
    auto* t = static_cast<Texte*>(base_->GetElemBase(textes[0]));
    EXPECT_TRUE(t->Is(kTexteHauteurPropre));
    EXPECT_NEAR(t->GetVecHauteur().Norme(), 20000.0, 1e-6);
    base_->Unlock();
  }

  // The label follows the room when it is replayed.
  P(piece)->SetTexteBase("Hall ^S");
  base_->Unlock();
  ASSERT_EQ(base_->GetElemBase(textes[0])->ExecuteHistos(), 0);
  base_->Unlock();
  EXPECT_EQ(Chaine(textes[0]), "Hall 9,36 m2");

  // One undo takes the room and its label.
  Annuler();
  EXPECT_TRUE(Vivants(kTypeContourPiece).empty());
  EXPECT_TRUE(Vivants(kTypeTexte).empty());
  EXPECT_EQ(Vivants(kTypeBloc).size(), 4u);
}

TEST_F(PieceTest, RubberBandsShowTheSearchAreaThenTheLabelAndAddNothing) {
  QuatreMurs();
  ASSERT_TRUE(host_.chooseCommand(kCmdPieceAuto));
  Clic(200000, 150000);
  // The prompt tells what the second click gives.
  EXPECT_NE(Ligne().find(Fonction::GetTexte(kCmdPieceAuto, 1)), std::string::npos) << Ligne();
  EXPECT_NE(Ligne().find("beyond the walls"), std::string::npos) << Ligne();
  port_.clearLog();
  host_.moveMouse(*vue_, Pixel(300000, 250000));
  const auto traits = TraitsDuJournal();
  EXPECT_TRUE(Trace(traits, 100000, 50000, 300000, 50000));
  EXPECT_TRUE(Trace(traits, 300000, 50000, 300000, 250000));
  EXPECT_TRUE(Trace(traits, 300000, 250000, 100000, 250000));
  EXPECT_TRUE(Trace(traits, 100000, 250000, 100000, 50000));

  Clic(800000, 700000);
  const uint32_t n = base_->GetNbElem();
  host_.moveMouse(*vue_, Pixel(150000, 100000));
  host_.moveMouse(*vue_, Pixel(160000, 100000));
  EXPECT_EQ(base_->GetNbElem(), n);
  EXPECT_EQ(Vivants(kTypeTexte).size(), 0u);
}

// A door down to the floor does not open the room to the outside: the room stops at the wall's
// faces across the door's gap.
TEST_F(PieceTest, ADoorsGapDoesNotLetTheRoomOut) {
  QuatreMurs();
  OuvParam& ouv = *doc_->GetPrefs()->fOuvParam;
  ouv.fAllege.Set(0.0);
  ouv.fHauteur.Set(210000.0);
  ouv.fLargeur.Set(90000.0);
  ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
  host_.moveMouse(*vue_, Pixel(200000, -10000));
  Clic(200000, -10000);
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u);
  ASSERT_TRUE(host_.chooseCommand(kCmdPieceAuto));
  Clic(200000, 150000);
  Clic(800000, 700000);
  const std::vector<uint32_t> pieces = Vivants(kTypeContourPiece);
  ASSERT_EQ(pieces.size(), 1u) << Ligne();
  EXPECT_EQ(Points(pieces[0]).size(), 4u);
  EXPECT_NEAR(Surface(pieces[0]), 3.6 * 2.6, 1e-4);
}

// Where no wall closes the floor, the search area does: inside the walls with an area that ends
// before them, the room is the area; outside them, it is the area less the walls' footprint (the
// floor inside the walls, cut off from the click, is not part of it).
TEST_F(PieceTest, AFloorTheWallsDoNotCloseEndsAtTheSearchArea) {
  Histo(true);
  QuatreMurs();
  ASSERT_TRUE(host_.chooseCommand(kCmdPieceAutoRemplie));
  const struct {
    double x, y, cx, cy;  // the click and the search area's corner
    double surface;       // m2
    double x0, x1, y0, y1;  // the outline's extent
  } cas[] = {
      {200000, 150000, 250000, 200000, 1.0, 150000, 250000, 100000, 200000},
      // The walls' footprint in the area: 1.2 m by 3.4 m less the two corner squares of 20 cm
      // that the unjoined walls leave open outside.
      {600000, 150000, 900000, 600000, 6.0 * 9.0 - (1.2 * 3.4 - 2 * 0.2 * 0.2), 300000, 900000,
       -300000, 600000},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.x);
    const std::vector<uint32_t> avant = Vivants(kTypeContourPiece);
    Clic(c.x, c.y);
    Clic(c.cx, c.cy);
    std::vector<uint32_t> pieces = Vivants(kTypeContourPiece);
    ASSERT_EQ(pieces.size(), avant.size() + 1) << Ligne();
    const uint32_t piece = pieces.back();
    EXPECT_NEAR(Surface(piece), c.surface, 1e-4);
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const XPoint3& p : Points(piece)) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    EXPECT_NEAR(x0, c.x0, 1);
    EXPECT_NEAR(x1, c.x1, 1);
    EXPECT_NEAR(y0, c.y0, 1);
    EXPECT_NEAR(y1, c.y1, 1);
    EXPECT_TRUE(base_->GetElemBase(piece)->Is(kContourRempli));
    base_->Unlock();
    EXPECT_EQ(Lire(piece).fonction, static_cast<uint32_t>(kCmdPieceAutoRemplie));
    // The label click ends the step.
    EXPECT_EQ(Outil()->GetEtape(), 2);
    Clic(c.x, c.y);
    EXPECT_EQ(Outil()->GetEtape(), 0);
  }
}

TEST_F(PieceTest, DrawnRoomsRecordOneFunctionAndKeepTheirFillInTheirFlags) {
  Histo(true);
  const struct {
    int16_t commande;
    bool remplie;
  } cas[] = {{kCmdPiece, false}, {kCmdPieceRemplie, true}};
  for (const auto& c : cas) {
    ASSERT_TRUE(host_.chooseCommand(c.commande));
    Clic(0, 0);
    Clic(500000, 0);
    Clic(500000, 200000);
    Clic(0, 200000);
    Clic(0, 200000);
    const std::vector<uint32_t> pieces = Vivants(kTypeContourPiece);
    ASSERT_FALSE(pieces.empty());
    const uint32_t piece = pieces.back();
    EXPECT_EQ(Points(piece).size(), 4u) << c.commande;
    EXPECT_NEAR(Surface(piece), 10.0, 1e-9) << c.commande;
    EXPECT_EQ(base_->GetElemBase(piece)->Is(kContourRempli), c.remplie) << c.commande;
    base_->Unlock();
    const Histoire h = Lire(piece);
    EXPECT_EQ(h.fonction, static_cast<uint32_t>(kCmdPiece)) << c.commande;
    EXPECT_EQ(h.nbPntC, 4u) << c.commande;
    EXPECT_EQ(host_.clipboard().text().substr(0, 8), "10,0 m2\t") << c.commande;
    Clic(250000, 100000);
    EXPECT_EQ(Vivants(kTypeTexte).size(), c.remplie ? 2u : 1u) << c.commande;
  }
}

// Clicking the first corner again and closing there makes the same room as closing on the last
// corner: no corner twice, no side of no length.
TEST_F(PieceTest, ARoomClosedOnItsFirstCornerHasEachCornerOnce) {
  Histo(true);
  ASSERT_TRUE(host_.chooseCommand(kCmdPiece));
  for (const XPoint2& p : {XPoint2{0, 0}, XPoint2{500000, 0}, XPoint2{500000, 200000},
                           XPoint2{0, 200000}, XPoint2{0, 0}, XPoint2{0, 0}})
    Clic(p.x, p.y);
  const std::vector<uint32_t> pieces = Vivants(kTypeContourPiece);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(Points(pieces[0]).size(), 4u);
  EXPECT_EQ(Lire(pieces[0]).nbPntC, 4u);
  EXPECT_NEAR(Surface(pieces[0]), 10.0, 1e-9);
}

TEST_F(PieceTest, ARoomThatCannotBeMadeSendsTheToolBackToItsFirstClick) {
  ASSERT_TRUE(host_.chooseCommand(kCmdPiece));
  // Two vertices closed on the second: no room, and no label step waiting.
  Clic(0, 0);
  Clic(300000, 0);
  Clic(300000, 0);
  EXPECT_TRUE(Refuse());
  EXPECT_TRUE(Vivants(kTypeContourPiece).empty());
  EXPECT_EQ(Outil()->GetEtape(), 0);
  EXPECT_EQ(Outil()->GetNbClicks(), 1);
  EXPECT_EQ(Outil()->GetNbSommets(), 0u);
  Clic(100000, 100000);
  EXPECT_TRUE(Vivants(kTypeTexte).empty());

  // A drawn room of three vertices left by changing tools is kept, without a label.
  Clic(200000, 0);
  Clic(200000, 200000);
  ASSERT_TRUE(host_.chooseCommand(kCmdMur));
  ASSERT_EQ(Vivants(kTypeContourPiece).size(), 1u);
  EXPECT_TRUE(Vivants(kTypeTexte).empty());
}

TEST_F(PieceTest, LabelOfAnExistingRoomIsAnUndoStepOfItsOwn) {
  ASSERT_TRUE(host_.chooseCommand(kCmdPiece));
  Clic(0, 0);
  Clic(400000, 0);
  Clic(400000, 300000);
  Clic(400000, 300000);
  ASSERT_EQ(Vivants(kTypeContourPiece).size(), 1u);

  // The room's settings give the label its layer, not the text settings.
  doc_->GetPrefs()->fContourParam->fCalque.Set(2);
  doc_->GetPrefs()->fTexteParam->fCalque.Set(1);
  ASSERT_TRUE(host_.chooseCommand(kCmdEtiquettePiece));
  // Nothing to label away from the room.
  Clic(900000, 900000);
  EXPECT_TRUE(Refuse());
  Clic(400000, 100000);
  auto* outil = dynamic_cast<FoncContourSurface*>(doc_->FonctionActive());
  ASSERT_NE(outil, nullptr);
  EXPECT_NE(outil->GetPiece(), 0u);
  Clic(300000, 100000);
  const std::vector<uint32_t> textes = Vivants(kTypeTexte);
  ASSERT_EQ(textes.size(), 1u);
  EXPECT_EQ(Chaine(textes[0]), "Room 6,00 m2");
  EXPECT_EQ(outil->GetPiece(), 0u);
  EXPECT_EQ(base_->GetElemBase(textes[0])->GetCalquePropre(), 2);
  base_->Unlock();

  Annuler();
  EXPECT_TRUE(Vivants(kTypeTexte).empty());
  EXPECT_EQ(Vivants(kTypeContourPiece).size(), 1u);
}

// A label is as high as its text style unless the text settings give texts a height of their own,
// in the document and once saved and reopened; a style-high label follows its style when replayed.
TEST_F(PieceTest, LabelsTakeTheirHeightAsTheTextSettingsSay) {
  Histo(true);
  TexteParam& tp = *doc_->GetPrefs()->fTexteParam;
  tp.fAvecHauteur = 0;
  ASSERT_TRUE(host_.chooseCommand(kCmdPiece));
  Clic(0, 0);
  Clic(400000, 0);
  Clic(400000, 300000);
  Clic(400000, 300000);
  Clic(100000, 100000);
  tp.fAvecHauteur = 1;
  tp.fHauteur.Set(30000.0);
  ASSERT_TRUE(host_.chooseCommand(kCmdEtiquettePiece));
  Clic(400000, 100000);
  Clic(300000, 100000);
  const std::vector<uint32_t> textes = Vivants(kTypeTexte);
  ASSERT_EQ(textes.size(), 2u);
  const uint32_t style = tp.fStyle.GetValeur();
  auto hauteurStyle = [&] {
    const double h = base_->GetListeStyleTxt()->GetStyle(style)->GetHauteurTexte();
    base_->GetListeStyleTxt()->Unlock();
    return h;
  };
  ASSERT_NE(hauteurStyle(), 30000.0);
  auto verifier = [&](const char* quand) {
    SCOPED_TRACE(quand);
    const struct {
      uint32_t id;
      bool propre;
      double hauteur;
    } attendus[] = {{textes[0], false, hauteurStyle()}, {textes[1], true, 30000.0}};
    for (const auto& a : attendus) {
      auto* t = static_cast<Texte*>(base_->GetElemBase(a.id));
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->Is(kTexteHauteurPropre), a.propre) << a.id;
      EXPECT_NEAR(t->GetVecHauteur().Norme(), a.hauteur, 1e-6) << a.id;
      base_->Unlock();
    }
  };
  verifier("drawn");

  const std::filesystem::path plan = temp_.root() / "etiquettes.kiv";
  host_.dialogs().answerFile(plan);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandSaveAs));
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandClose));
  app_.processCommands();
  ASSERT_TRUE(app_.documents().empty());
  host_.dialogs().answerFile(plan);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandOpen));
  app_.processCommands();
  ASSERT_EQ(app_.documents().size(), 1u);
  Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
  ASSERT_EQ(Vivants(kTypeTexte), textes);
  verifier("reopened");

  // The style made higher: the style-high label follows it, the other keeps its own height.
  base_->GetListeStyleTxt()->GetStyle(style)->SetHauteurTexte(45000.0);
  base_->GetListeStyleTxt()->Unlock();
  for (const uint32_t id : textes) {
    ASSERT_EQ(base_->GetElemBase(id)->ExecuteHistos(), 0);
    base_->Unlock();
  }
  verifier("replayed");
  EXPECT_EQ(hauteurStyle(), 45000.0);
}

}  // namespace
