// The opening tool in the document: an opening cut by one click into a long side of a wall, drawn
// at once and undone in one step; the sill raised by the working plane; the alignment; an opening
// partly in the wall cut, one wholly outside it refused with the wall unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "OutilsEssai.h"
#include "ProgrammeEssai.h"
#include "database/BddListe.h"
#include "database/FichierKiV.h"
#include "database/Historique.h"
#include "elements/building/Ouv.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "foundation/Unite.h"
#include "params/HuiParam.h"
#include "params/OuvParam.h"
#include "platform/Files.h"
#include "tools/FoncAcc.h"
#include "tools/FoncOuv.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;
namespace fs = std::filesystem;

namespace {

class OuvTest : public DocumentOutils {
 protected:
  // The wall of every test: from (0, 0) to (500000, 0), 40000 thick (face 0 at y = 20000, face 2
  // at y = -20000), 250000 high; the opening tool active.
  void SetUp() override {
    DocumentOutils::SetUp();
    ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);
    Choisir();
  }
  void Choisir() {
    ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
    outil_ = dynamic_cast<FoncCrOuv*>(doc_->FonctionActive());
    ASSERT_NE(outil_, nullptr);
  }
  OuvParam& Ouvs() { return *doc_->GetPrefs()->fOuvParam; }
  void Historique1() { doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1; }
  // The pointer passes over the point, then clicks there.
  void Poser(double x, double y) {
    host_.moveMouse(*vue_, Pixel(x, y));
    Clic(x, y);
  }
  XPoint3 CoinOuv(uint32_t id, uint32_t k) {
    XPoint3 p(-1, -1, -1);
    auto* o = static_cast<Ouv*>(base_->GetElemBase(id));
    if (o != nullptr) o->GetPt8(&p, k);
    base_->Unlock();
    return p;
  }
  double Param(uint32_t id, uint32_t j) {
    double v = -1;
    Historique* h = nullptr;
    ElemBase* e = base_->GetElemBase(id);
    if (e != nullptr && e->GetHistorique(&h) == 0 && h != nullptr) h->GetParam(&v, j);
    base_->Unlock();
    return v;
  }
  // The x extent of the opening along the wall.
  std::pair<double, double> EnX(uint32_t id) {
    double a = 2e20, b = -2e20;
    for (uint32_t k = 0; k < 8; ++k) {
      a = std::min(a, CoinOuv(id, k).x);
      b = std::max(b, CoinOuv(id, k).x);
    }
    return {a, b};
  }

  FoncCrOuv* outil_ = nullptr;
};

TEST_F(OuvTest, OneClickCutsAWindowThroughTheWallAsOneUndoStep) {
  // The preview follows the pointer and adds nothing.
  const uint32_t n = base_->GetNbElem();
  host_.moveMouse(*vue_, Pixel(100000, 10000));
  host_.moveMouse(*vue_, Pixel(300000, -10000));
  EXPECT_EQ(base_->GetNbElem(), n);
  base_->Unlock();
  Poser(200000, 10000);
  EXPECT_EQ(outil_->GetEtape(), 0);
  const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
  ASSERT_EQ(ouvs.size(), 1u);
  const uint32_t o = ouvs[0];
  auto* e = base_->GetElemBase(o);
  EXPECT_EQ(e->GetIDPere(), 1u);
  EXPECT_FALSE(e->HasHistorique()) << "the history toggle is off by default";
  base_->Unlock();
  // 1.4 m wide centred on the click, from the sill at 0.8 m to 2 m, through the whole thickness.
  double ymin = 2e20, ymax = -2e20, zmin = 2e20, zmax = -2e20;
  for (uint32_t k = 0; k < 8; ++k) {
    const XPoint3 c = CoinOuv(o, k);
    ymin = std::min(ymin, c.y), ymax = std::max(ymax, c.y);
    zmin = std::min(zmin, c.z), zmax = std::max(zmax, c.z);
  }
  EXPECT_NEAR(EnX(o).first, 130000, 1e-6);
  EXPECT_NEAR(EnX(o).second, 270000, 1e-6);
  EXPECT_NEAR(ymin, -20000, 1e-6);
  EXPECT_NEAR(ymax, 20000, 1e-6);
  EXPECT_NEAR(zmin, 80000, 1e-6);
  EXPECT_NEAR(zmax, 200000, 1e-6);

  // One undo takes the opening away and leaves the wall as it was.
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_TRUE(Vivants(kTypeOuverture).empty());
  EXPECT_EQ(Vivants(kTypeBloc), std::vector<uint32_t>{1});
  EXPECT_TRUE(Proche(Coin(1, 6), XPoint3(500000, -20000, 250000)));
}

// Undone by its key with the pointer still where it clicked, the opening leaves the plan, and a
// click at the same place, the pointer not moved, cuts it again: the tool's point is the
// document's as it now is.
// The preview is the opening's outline as far as it lies in the wall: over the wall's end an
// opening of 1.4 m centred at 4.8 m shows its sides from 4.1 m to the wall's end at 5 m and its
// jamb at 4.1 m, never the part beyond the end (a click there cuts it); within an opening
// already cut, its jambs across the wall's thickness do not show.
TEST_F(OuvTest, PreviewShowsTheOutlineOnlyWhereItLiesInTheWall) {
  port_.clearLog();
  host_.moveMouse(*vue_, Pixel(480000, 10000));
  std::vector<outils_essai::Trait> traits = TraitsDuJournal();
  EXPECT_TRUE(Trace(traits, 410000, 20000, 500000, 20000));
  EXPECT_TRUE(Trace(traits, 410000, -20000, 500000, -20000));
  EXPECT_TRUE(Trace(traits, 410000, 20000, 410000, -20000));
  // Nothing reaches past the wall's end but the pointer's crosshair.
  const platform::Point fin = Pixel(500000, 0), pointeur = Pixel(480000, 10000);
  for (const outils_essai::Trait& t : traits) {
    const bool croix = (std::fabs(t.y0 - pointeur.y) <= 1 && std::fabs(t.y1 - pointeur.y) <= 1) ||
                       (std::fabs(t.x0 - pointeur.x) <= 1 && std::fabs(t.x1 - pointeur.x) <= 1);
    if (!croix) {
      EXPECT_FALSE(t.x0 > fin.x + 1 || t.x1 > fin.x + 1) << t.x0 << " " << t.x1;
    }
  }
  EXPECT_FALSE(outil_->IsHorsBloc());

  // Wholly in the wall: the whole outline, both jambs.
  port_.clearLog();
  host_.moveMouse(*vue_, Pixel(200000, 10000));
  traits = TraitsDuJournal();
  EXPECT_TRUE(Trace(traits, 130000, 20000, 270000, 20000));
  EXPECT_TRUE(Trace(traits, 130000, 20000, 130000, -20000));
  EXPECT_TRUE(Trace(traits, 270000, 20000, 270000, -20000));
  EXPECT_FALSE(outil_->IsHorsBloc());

  // A smaller opening inside the one cut there: its jambs run through the hole.
  Clic(200000, 10000);
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u);
  Ouvs().fLargeur.Set(50000);
  Ouvs().fHauteur.Set(50000);
  Ouvs().fAllege.Set(100000);
  port_.clearLog();
  host_.moveMouse(*vue_, Pixel(190000, 10000));
  traits = TraitsDuJournal();
  EXPECT_FALSE(Trace(traits, 165000, 20000, 165000, -20000));
  EXPECT_FALSE(Trace(traits, 215000, 20000, 215000, -20000));
}

TEST_F(OuvTest, AnUndoneOpeningLeavesThePlanAndTheSameClickCutsItAgain) {
  Poser(200000, 10000);
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u);
  // The jambs across the wall at the opening's ends (130000 and 270000).
  auto jambages = [&](const std::vector<outils_essai::Trait>& traits) {
    return Trace(traits, 130000, 20000, 130000, -20000) ||
           Trace(traits, 270000, 20000, 270000, -20000);
  };
  ASSERT_TRUE(jambages(Traits()));
  host_.typeKey(platform::KeyEvent::ofChar('z', platform::kCommandKey));
  host_.updateAll();
  EXPECT_TRUE(Vivants(kTypeOuverture).empty());
  gAfficheMessageBuffer[0] = 0;
  host_.click(*vue_, Pixel(200000, 10000));
  EXPECT_EQ(Vivants(kTypeOuverture).size(), 1u) << Ligne();
  host_.typeKey(platform::KeyEvent::ofChar('z', platform::kCommandKey));
  host_.moveMouse(*vue_, Pixel(200000, 200000));
  EXPECT_FALSE(jambages(Traits())) << "the plan still shows the undone opening";
}

TEST_F(OuvTest, ADoorAppearsInThePlanAtOnce) {
  Ouvs().fAllege.Set(0.0);
  Ouvs().fHauteur.Set(210000.0);
  Ouvs().fLargeur.Set(90000.0);
  Traits();
  port_.clearLog();
  Poser(200000, -10000);
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u);
  // The door's jambs across the wall, drawn without a further redraw.
  const auto traits = TraitsDuJournal();
  EXPECT_TRUE(Trace(traits, 155000, 20000, 155000, -20000));
  EXPECT_TRUE(Trace(traits, 245000, 20000, 245000, -20000));
  // And in every later drawing.
  const auto ensuite = Traits();
  EXPECT_TRUE(Trace(ensuite, 155000, 20000, 155000, -20000));
  EXPECT_TRUE(Trace(ensuite, 245000, 20000, 245000, -20000));
}

TEST_F(OuvTest, OnlyTheLongSidesArePicked) {
  Historique1();
  struct Cas {
    double x, y;
    double face;
  } cas[] = {
      {200000, 15000, 0},   // near face 0
      {300000, -15000, 2},  // near face 2
      {80000, 18000, 0},    // by the start end, nearer face 0
      {420000, -18000, 2},  // by the far end, nearer face 2
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.x);
    Poser(c.x, c.y);
    const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
    ASSERT_FALSE(ouvs.empty());
    EXPECT_EQ(Param(ouvs.back(), 4), c.face);
    ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  }
}

TEST_F(OuvTest, SillFromTheWorkingPlane) {
  Historique1();
  Ouvs().fOptionBase = 1;
  // Low enough to stay under the wall's top once raised.
  Ouvs().fHauteur.Set(50000.0);
  d_->SetPlanTravail(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1));
  Poser(200000, 10000);
  const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
  ASSERT_EQ(ouvs.size(), 1u);
  EXPECT_DOUBLE_EQ(Param(ouvs[0], 3), 180000.0);
  double zmin = 2e20;
  for (uint32_t k = 0; k < 8; ++k) zmin = std::min(zmin, CoinOuv(ouvs[0], k).z);
  EXPECT_NEAR(zmin, 180000, 1e-6);
  // Without the option the working plane does not count.
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  Ouvs().fOptionBase = 0;
  Poser(200000, 10000);
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u);
  EXPECT_DOUBLE_EQ(Param(Vivants(kTypeOuverture)[0], 3), 80000.0);
}

TEST_F(OuvTest, AlignmentCyclesAndKeepsItsSideFromEitherFace) {
  EXPECT_EQ(outil_->GetAlignement(), 2);
  for (int i = 0; i < 3; ++i) outil_->SwapParam1();
  EXPECT_EQ(outil_->GetAlignement(), 2);
  outil_->SwapParam1();
  outil_->SwapParam1();
  ASSERT_EQ(outil_->GetAlignement(), 1);
  Poser(200000, 15000);
  Poser(350000, -15000);
  const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
  ASSERT_EQ(ouvs.size(), 2u);
  // Both lie on the same side of their click along the wall.
  const auto a = EnX(ouvs[0]), b = EnX(ouvs[1]);
  EXPECT_NEAR(b.first - a.first, 150000, 1e-6);
  EXPECT_NEAR(b.second - a.second, 150000, 1e-6);
  EXPECT_TRUE(a.first == 200000 || a.second == 200000);
}

// An opening that lies in the wall only in part is cut: 20 cm from the wall's end (its width
// reaching past the end), wider than the wall, through the wall's top.
TEST_F(OuvTest, OpeningsPartlyInTheWallAreCut) {
  struct Cas {
    const char* nom;
    double largeur, allege, x;
    double debut, fin;  // the opening's extent along the wall
  } cas[] = {
      {"20 cm from the wall's end", 140000, 80000, 480000, 410000, 550000},
      {"wider than the wall", 600000, 80000, 250000, -50000, 550000},
      {"through the wall's top", 140000, 200000, 250000, 180000, 320000},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Ouvs().fLargeur.Set(c.largeur);
    Ouvs().fAllege.Set(c.allege);
    gAfficheMessageBuffer[0] = 0;
    Poser(c.x, 10000);
    const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
    ASSERT_EQ(ouvs.size(), 1u) << Ligne();
    EXPECT_NEAR(EnX(ouvs[0]).first, c.debut, 1e-6);
    EXPECT_NEAR(EnX(ouvs[0]).second, c.fin, 1e-6);
    ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
    ASSERT_TRUE(Vivants(kTypeOuverture).empty());
    Choisir();
  }
}

TEST_F(OuvTest, OpeningsWhollyOutsideTheWallAreRefusedAndTheWallKept) {
  XPoint3 avant[8];
  for (uint32_t i = 0; i < 8; ++i) avant[i] = Coin(1, i);
  struct Cas {
    const char* nom;
    double largeur, allege;
    double x, y;
    int16_t message;
  } cas[] = {
      {"past the wall's end, the wall hovered before", 140000, 80000, 600000, 0,
       kMessageOuvSansMur},
      {"above the wall's top", 140000, 260000, 250000, 10000, kMessageOuvTropHaute},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Ouvs().fLargeur.Set(c.largeur);
    Ouvs().fAllege.Set(c.allege);
    gAfficheMessageBuffer[0] = 0;
    host_.moveMouse(*vue_, Pixel(250000, 10000));
    Poser(c.x, c.y);
    EXPECT_TRUE(Vivants(kTypeOuverture).empty());
    if (c.message == kMessageOuvTropHaute) {
      // The heights that do not fit are named: the head at 3.8 m, the wall of 2.5 m.
      std::string dit = GetKivMessage(c.message);
      for (const double l : {380000.0, 250000.0}) {
        char t[kTailleTexteUnite] = "";
        base_->GetUniteLongeur()->NumToPouce(l, t);
        dit.replace(dit.find("%s"), 2, t);
      }
      EXPECT_EQ(Ligne(), dit);
    } else {
      EXPECT_EQ(Ligne(), GetKivMessage(c.message));
    }
    EXPECT_EQ(outil_->GetEtape(), 0);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(Coin(1, i), avant[i]) << i;
  }
  // An opening wholly inside one already cut cuts nothing more.
  Ouvs().fLargeur.Set(140000);
  Ouvs().fAllege.Set(80000);
  Poser(200000, 10000);
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u);
  Ouvs().fLargeur.Set(50000);
  Ouvs().fHauteur.Set(50000);
  Ouvs().fAllege.Set(100000);
  gAfficheMessageBuffer[0] = 0;
  Poser(200000, 10000);
  EXPECT_EQ(Vivants(kTypeOuverture).size(), 1u);
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageOuvHorsBloc));
}

TEST_F(OuvTest, NoWallNearMakesNothingAndSaysWhy) {
  // Hovered before or not, a wall far from the click takes no opening.
  for (bool survol : {false, true}) {
    SCOPED_TRACE(survol);
    Choisir();
    if (survol) host_.moveMouse(*vue_, Pixel(250000, 10000));
    gAfficheMessageBuffer[0] = 0;
    const uint32_t profondeur = base_->GetUndoDepth();
    Clic(250000, 300000);
    EXPECT_TRUE(Vivants(kTypeOuverture).empty());
    EXPECT_EQ(base_->GetUndoDepth(), profondeur);
    EXPECT_EQ(Ligne(), GetKivMessage(kMessageOuvSansMur));
  }
}

TEST_F(OuvTest, VerticalOpeningMeasuresFromTheFaceBelowTheClick) {
  Historique1();
  ASSERT_TRUE(host_.chooseCommand(kCmdOuvVert));
  Poser(200000, 10000);
  const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
  ASSERT_EQ(ouvs.size(), 1u) << Ligne();
  EXPECT_EQ(Param(ouvs[0], 4), 0.0);
  EXPECT_EQ(Param(ouvs[0], 5), 4.0);
  EXPECT_EQ(Param(ouvs[0], 6), 2.0);
  // Beside the wall, though the wall was the last hovered: the vertical misses it.
  gAfficheMessageBuffer[0] = 0;
  host_.moveMouse(*vue_, Pixel(300000, 10000));
  Poser(300000, 40000);
  EXPECT_EQ(Vivants(kTypeOuverture).size(), 1u);
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageOuvHorsBloc));
}

TEST_F(OuvTest, DeletingAnOpeningIsOneUndoStep) {
  Poser(200000, 10000);
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u);
  ASSERT_TRUE(host_.chooseCommand(kCmdEffaceOuv));
  // Nothing under the click: said, nothing deleted.
  gAfficheMessageBuffer[0] = 0;
  Poser(400000, 0);
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageCliquerOuv));
  EXPECT_EQ(Vivants(kTypeOuverture).size(), 1u);
  Poser(200000, 0);
  EXPECT_TRUE(Vivants(kTypeOuverture).empty());
  EXPECT_EQ(Vivants(kTypeBloc), std::vector<uint32_t>{1});
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Vivants(kTypeOuverture).size(), 1u);
}

TEST_F(OuvTest, TakingTheSizesOfAnOpening) {
  Ouvs().fLargeur.Set(90000.0);
  Ouvs().fHauteur.Set(100000.4);
  Ouvs().fAllege.Set(50000.0);
  Ouvs().fSansTableau = 1;
  Poser(200000, 10000);
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u);
  Ouvs().fLargeur.Set(1.0);
  Ouvs().fHauteur.Set(1.0);
  Ouvs().fAllege.Set(1.0);
  Ouvs().fSansTableau = 0;
  // Nothing under the click: the one-shot tool hands back at the release, and its reason stays on
  // the message line over the prompt of the tool it hands back to.
  ASSERT_TRUE(host_.chooseCommand(kCmdReprendOuv));
  gAfficheMessageBuffer[0] = 0;
  Poser(400000, 0);
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageCliquerOuv));
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), static_cast<uint32_t>(kCmdOuv));
  EXPECT_DOUBLE_EQ(Ouvs().fLargeur.Get(), 1.0);
  ASSERT_TRUE(host_.chooseCommand(kCmdReprendOuv));
  Poser(200000, 0);
  // Each length stored as 10 x rint((d + 5) / 10).
  EXPECT_DOUBLE_EQ(Ouvs().fLargeur.Get(), 90000.0);
  EXPECT_DOUBLE_EQ(Ouvs().fHauteur.Get(), 100010.0);
  EXPECT_DOUBLE_EQ(Ouvs().fAllege.Get(), 50000.0);
  EXPECT_DOUBLE_EQ(Ouvs().fLinteau.Get(), 150010.0);
  EXPECT_EQ(Ouvs().fSansTableau, 1);
  // A one-shot tool: the opening tool is active again.
  ASSERT_NE(doc_->FonctionActive(), nullptr);
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), static_cast<uint32_t>(kCmdOuv));
}

TEST_F(OuvTest, FrameToolCutsTheOpeningOfItsFrameAndPlacesTheFrameInIt) {
  // Without a frame library the tool is not made.
  gAfficheMessageBuffer[0] = 0;
  host_.chooseCommand(kCmdOuvHuis);
  EXPECT_EQ(Ligne(), GetKivMessage(kMessageSansHui));
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), static_cast<uint32_t>(kCmdOuv));

  // A library of one frame 90 cm wide and 2.1 m high.
  const fs::path chemin = temp_.root() / "Porte.kiv";
  ASSERT_EQ(outils_essai::ChoisirHuisseries(*doc_, chemin,
                                            {{XPoint3(0, 0, 0), XPoint3(90000, 10000, 210000)}}),
            1u);

  // From either long side of the wall, a press and its release at the same point: the opening
  // of the frame's size at the sill of the parameters, and the frame filling it.
  ASSERT_TRUE(host_.chooseCommand(kCmdOuvHuis));
  Ouvs().fAllege.Set(20000.0);
  for (double y : {10000.0, -10000.0}) {
    SCOPED_TRACE(y);
    gAfficheMessageBuffer[0] = 0;
    Poser(200000, y);
    EXPECT_EQ(Ligne().find(GetKivMessage(kMessageOuvHorsFace)), std::string::npos);
    const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
    ASSERT_EQ(ouvs.size(), 1u) << Ligne();
    EXPECT_NEAR(EnX(ouvs[0]).first, 155000, 1e-6);
    EXPECT_NEAR(EnX(ouvs[0]).second, 245000, 1e-6);
    double zmax = -2e20;
    for (uint32_t k = 0; k < 8; ++k) zmax = std::max(zmax, CoinOuv(ouvs[0], k).z);
    EXPECT_NEAR(zmax, 20000 + 210000, 1e-6) << "the sill of the parameters, the frame's height";
    const std::vector<uint32_t> cadres = Vivants(kTypeAccessoire3D);
    ASSERT_EQ(cadres.size(), 1u) << "the release places the frame";
    ElemBase* cadre = base_->GetElemBase(cadres[0]);
    EXPECT_EQ(cadre->GetIDPere(), ouvs[0]);
    XPoint3 mn, mx;
    cadre->CalculEncombrement();
    cadre->GetEncombrement(&mn, &mx);
    base_->Unlock();
    EXPECT_TRUE(Proche(mn, XPoint3(155000, -20000, 20000), 1.0)) << mn.x << " " << mn.y << " " << mn.z;
    EXPECT_TRUE(Proche(mx, XPoint3(245000, 20000, 230000), 1.0)) << mx.x << " " << mx.y << " " << mx.z;
    EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
    // Opening and frame are one undo step.
    ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
    EXPECT_TRUE(Vivants(kTypeOuverture).empty());
    EXPECT_TRUE(Vivants(kTypeAccessoire3D).empty());
    ASSERT_TRUE(host_.chooseCommand(kCmdOuvHuis));
  }
}

}  // namespace

namespace {

using programme_essai::Image;

// The real program: a wall, a window and a door placed by clicks, saved and reopened; the plan
// shows both openings' jambs across the wall, and the wall clear between them, both times. The
// door's sizes go into the document's opening parameters between the two runs, as the user would
// set them before placing it.
class ProgrammeOuvTest : public DocumentOutils {};

TEST_F(ProgrammeOuvTest, AWindowAndADoorClickedIntoAWallShowInThePlanAndAfterReopening) {
  KIV_SEANCE_PROGRAMME(seance, "programme-ouv");
  const fs::path image = seance.Racine() / "plan.ppm";
  const fs::path image2 = seance.Racine() / "plan2.ppm";
  const fs::path plan = seance.Racine() / "plan.kiv";
  // 1 pixel for 5 cm: a wall of 20 m along row 292, 8 pixels thick; a window 1.4 m (28 pixels)
  // wide centred on column 300, then a door 0.9 m (18 pixels) wide centred on column 480.
  ASSERT_TRUE(seance.Lancer(
      {{"KIV_AUTOMATION_SCRIPT", "1000; VKIV:200,292; VKIV:600,292; 1100; VKIV:300,290; 32; 36"},
       {"KIV_AUTOMATION_FILES", plan.string()}}));

  // The door's sizes: no sill, 2.1 m high, 0.9 m wide.
  host_.dialogs().answerFile(plan);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandOpen));
  app_.processCommands();
  Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
  ASSERT_EQ(Vivants(kTypeOuverture).size(), 1u) << "the window was saved";
  OuvParam& op = *doc_->GetPrefs()->fOuvParam;
  op.fAllege.Set(0.0);
  op.fHauteur.Set(210000.0);
  op.fLargeur.Set(90000.0);
  // Parameters alone leave the document unchanged: it is written again under its name.
  host_.dialogs().answerFile(plan);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandSaveAs));
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandClose));
  app_.processCommands();

  ASSERT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT",
                              "20; 1100; VKIV:480,294; shot:VKIV:" + image.string() + "; 30; 36"},
                             {"KIV_AUTOMATION_FILES", plan.string()}}));
  ASSERT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT", "20; shot:VKIV:" + image2.string() + "; 36"},
                             {"KIV_AUTOMATION_FILES", plan.string()}}));
  for (const fs::path& f : {image, image2}) {
    SCOPED_TRACE(f.string());
    Image vue;
    ASSERT_TRUE(vue.Lire(f));
    // Each opening's two jambs across the wall, and the wall's inside clear between them (beside
    // column 480, where the first picture still shows the pointer's cross).
    for (int x : {286, 314, 471, 489})
      for (int y = 289; y <= 293; ++y) EXPECT_TRUE(vue.SombrePres(x, y, false)) << x << "," << y;
    for (int x : {250, 300, 400, 476, 550}) EXPECT_FALSE(vue.Sombre(x, 291)) << x;
  }
}

}  // namespace
