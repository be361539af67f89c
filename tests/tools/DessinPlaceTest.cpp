// The placed-drawing tools on a layout sheet: the refusal without a drawing library, a drawing at a
// click, a drawing fitted into a dragged frame, the content moved inside its frame, and the frame
// added, dragged by a corner or a side, and fitted, each one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "OutilsEssai.h"
#include "database/BddListe.h"
#include "database/ElemD.h"
#include "database/FichierKiV.h"
#include "database/Historique.h"
#include "elements/building/Accessoire2D.h"
#include "foundation/TFileName.h"
#include "params/Acc2Param.h"
#include "platform/Files.h"
#include "tools/FoncAcc.h"
#include "tools/FoncDessinPlace.h"
#include "tools/FoncEditOuv.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;
namespace fs = std::filesystem;

namespace {

class DessinPlaceTest : public DocumentOutils {
 protected:
  // A new layout sheet becomes the document of the test.
  void SetUp() override {
    DocumentOutils::SetUp();
    ASSERT_TRUE(host_.chooseCommand(11));
    app_.processCommands();
    Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
    ASSERT_TRUE(doc_->IsLayout());
    ElemBddListe::gProfondeur = 0;
  }
  // A library document of one block of 5 cm by 2.5 cm with one named drawing in plan, named in the
  // sheet's 2D drawing list as entry 1.
  void Bibliotheque() {
    const fs::path p = temp_.root() / "Plan.kiv";
    ASSERT_TRUE(outils_essai::EcrirePlanUnBloc(p));
    ElemBddListe e;
    const std::string nom = platform::pathToColonName(p);
    e.IElemBddListe(TFileName(nom.c_str(), false, 0), kBddModeAbsolu, kBddAcc2);
    ASSERT_EQ(base_->GetAcc2Liste()->Ajouter(&e), 1u);
    base_->GetAcc2Liste()->Unlock();
    e.OublierBase();
    // Chosen in the drawings palette, as adding it there chooses it.
    doc_->GetPrefs()->fAcc2Param->fBibliotheque.Set(1u);
  }
  std::vector<uint32_t> Dessins() { return Vivants(kTypeAccessoire2D); }
  Accessoire2D* Dessin(uint32_t id) { return static_cast<Accessoire2D*>(base_->GetElemBase(id)); }
  XPoint3 Coin(uint32_t id, uint32_t i) {
    XPoint3 p(-1, -1, -1);
    Dessin(id)->GetPt(&p, i + 1);
    base_->Unlock();
    return p;
  }
  XPoint3 Origine(uint32_t id) {
    const XPoint3 o = Dessin(id)->GetOrigineStockee();
    base_->Unlock();
    return o;
  }
  void Glisser(double x0, double y0, double x1, double y1) {
    host_.moveMouse(*vue_, Pixel(x0, y0));
    host_.pressMouse(*vue_, Pixel(x0, y0));
    host_.moveMouse(*vue_, Pixel(x1, y1));
    host_.releaseMouse(*vue_, Pixel(x1, y1));
  }
  void Poser(double x, double y) {
    host_.moveMouse(*vue_, Pixel(x, y));
    Clic(x, y);
  }
  // A drawing fitted into the frame (0, 0) to (10000, 5000) (a sheet shows 50 units a pixel).
  uint32_t Cadre() {
    EXPECT_TRUE(host_.chooseCommand(kCmdPoseDrawingFit));
    Glisser(0, 0, 10000, 5000);
    const std::vector<uint32_t> ids = Dessins();
    return ids.empty() ? 0 : ids.back();
  }
  void Annuler() { ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler)); }
};

TEST_F(DessinPlaceTest, WithoutADrawingLibraryThePlacingToolsAreRefused) {
  for (int16_t c : {kCmdPoseDrawing, kCmdPoseDrawingFit}) {
    Fonction* avant = doc_->FonctionActive();
    EXPECT_EQ(doc_->DoMenuChoice(c), 3) << c;
    EXPECT_EQ(doc_->FonctionActive(), avant);
    EXPECT_NE(Ligne().find(GetKivMessage(kMessageSansAcc2)), std::string::npos);
  }
}

TEST_F(DessinPlaceTest, AClickPlacesTheDrawingAtTheParametersScale) {
  Bibliotheque();
  doc_->GetPrefs()->fAcc2Param->fEchelle.Set(0.5);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawing));
  Poser(5000, 5000);
  const std::vector<uint32_t> ids = Dessins();
  ASSERT_EQ(ids.size(), 1u);
  Accessoire2D* a = Dessin(ids[0]);
  EXPECT_EQ(a->GetEchelle(), 0.5);
  EXPECT_FALSE(a->HasClip());
  EXPECT_FALSE(a->HasHistorique()) << "the history toggle is off by default";
  ASSERT_NE(a->GetSousBase(), nullptr);
  EXPECT_EQ(a->GetSousBase()->GetNbElem(), 1u);
  a->GetSousBase()->Unlock();
  base_->Unlock();
  EXPECT_TRUE(Proche(Origine(ids[0]), XPoint3(5000, 5000, 0)));
  Annuler();
  EXPECT_TRUE(Dessins().empty());
}

TEST_F(DessinPlaceTest, ADraggedFrameTakesTheFittedDrawingAndKeepsItsClipWithoutHistory) {
  Bibliotheque();
  const uint32_t id = Cadre();
  ASSERT_NE(id, 0u);
  Accessoire2D* a = Dessin(id);
  EXPECT_TRUE(a->HasClip());
  EXPECT_FALSE(a->HasHistorique());
  // 5 by 2.5 cm in 10 by 5 cm: twice the size, centred on the frame.
  EXPECT_NEAR(a->GetEchelle(), 2.0, 1e-9);
  base_->Unlock();
  EXPECT_TRUE(Proche(Coin(id, 0), XPoint3(0, 0, 0)));
  EXPECT_TRUE(Proche(Coin(id, 2), XPoint3(10000, 5000, 0)));
  EXPECT_TRUE(Proche(Origine(id), XPoint3(0, 0, 0), 1e-6));
  Annuler();
  EXPECT_TRUE(Dessins().empty());
}

// Each placing tool gives its drawing the section of the placing parameters, and the eyedropper
// takes it back from a placed drawing: a drawing placed after the eyedropper on one with a section
// has that section.
TEST_F(DessinPlaceTest, APlacedDrawingTakesTheSectionOfThePlacingParameters) {
  Bibliotheque();
  Acc2Param& p = *doc_->GetPrefs()->fAcc2Param;
  p.fCoupe.Set(2u);
  const uint32_t clic = Cadre();  // a frame dragged: 2105
  ASSERT_NE(clic, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawing));
  Poser(-12000, -8000);
  ASSERT_TRUE(host_.chooseCommand(kCmdMoveInClipAcc2));  // two clicks on nothing
  Poser(12000, -8000);
  Poser(15000, -5000);
  const std::vector<uint32_t> ids = Dessins();
  ASSERT_EQ(ids.size(), 3u);
  for (const uint32_t id : ids) {
    EXPECT_EQ(Dessin(id)->GetNumCoupe(), 2) << "drawing " << id;
    base_->Unlock();
  }
  // The eyedropper on the left side of the drawing placed at (-12000, -8000), then a new drawing.
  p.fCoupe.Set(0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdPipette));
  Poser(-12000, -6750);
  EXPECT_EQ(p.fCoupe.GetValeur(), 2u);
  // The eyedropper showed the drawings' palette, where earlier runs left it: over the view, it
  // would take the next click.
  app_.processCommands();
  if (platform::Window* palette = doc_->GetPal(1039)) palette->showWindow(false);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawing));
  Poser(-12000, 8000);
  ASSERT_EQ(Dessins().size(), 4u);
  EXPECT_EQ(Dessin(Dessins().back())->GetNumCoupe(), 2);
  base_->Unlock();
}

TEST_F(DessinPlaceTest, TheContentMovesInsideAFixedFrame) {
  Bibliotheque();
  const uint32_t id = Cadre();
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdMoveInClipAcc2));
  Poser(5000, 2500);
  Poser(6500, 3500);
  EXPECT_TRUE(Proche(Origine(id), XPoint3(1500, 1000, 0), 1e-6));
  EXPECT_TRUE(Proche(Coin(id, 0), XPoint3(0, 0, 0)));
  Annuler();
  EXPECT_TRUE(Proche(Origine(id), XPoint3(0, 0, 0), 1e-6));
  // A first click on nothing places a fitted drawing, also without the library.
  Poser(12000, 8000);
  Poser(15000, 11000);
  ASSERT_EQ(Dessins().size(), 2u);
  EXPECT_TRUE(Proche(Coin(Dessins()[1], 2), XPoint3(15000, 11000, 0)));
}

// While the content is dragged, the view's picture of it follows the pointer row by row, cut by the
// frame; no segment stands for the drag.
TEST_F(DessinPlaceTest, TheDraggedContentIsShownCutByItsFrame) {
  Bibliotheque();
  ASSERT_NE(Cadre(), 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdMoveInClipAcc2));
  Poser(5000, 2500);
  host_.moveMouse(*vue_, Pixel(6500, 3500));
  port_.clearLog();
  vue_->invalidateAll();
  host_.updateAll();
  const platform::Point c0 = Pixel(0, 0), c1 = Pixel(10000, 5000);
  const platform::Point p0 = Pixel(5000, 2500), p1 = Pixel(6500, 3500);
  const int32_t gauche = std::min(c0.x, c1.x), droite = std::max(c0.x, c1.x);
  const int32_t haut = std::min(c0.y, c1.y), bas = std::max(c0.y, c1.y);
  int32_t lignes = 0;
  for (const platform::gfx::Record& r : port_.log()) {
    if (r.op != "copyBits" || r.args.size() < 8 || r.args[7] - r.args[5] != 1) continue;
    ++lignes;
    EXPECT_GE(r.args[4], gauche - 1);
    EXPECT_LE(r.args[6], droite + 1);
    EXPECT_GE(r.args[5], haut - 1);
    EXPECT_LE(r.args[7], bas + 1);
    EXPECT_EQ(r.args[4] - r.args[0], p1.x - p0.x);
    EXPECT_EQ(r.args[5] - r.args[1], p1.y - p0.y);
  }
  EXPECT_GT(lignes, 0);
  EXPECT_FALSE(Trace(TraitsDuJournal(), 5000, 2500, 6500, 3500));
}

TEST_F(DessinPlaceTest, AFrameIsAddedOnceAndThenReplaced) {
  Bibliotheque();
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawing));
  Poser(0, 0);
  const uint32_t id = Dessins()[0];
  const uint32_t taille = Dessin(id)->GetTaille();
  base_->Unlock();
  ASSERT_TRUE(host_.chooseCommand(kCmdAddClipAcc2));
  Poser(2500, 1250);
  Poser(500, 500);
  Poser(3000, 2000);
  EXPECT_EQ(Dessin(id)->GetTaille(), taille + ClipAccessoire2D::Taille(4));
  base_->Unlock();
  EXPECT_TRUE(Proche(Coin(id, 2), XPoint3(3000, 2000, 0)));
  Poser(2500, 1250);
  Poser(1000, 500);
  Poser(3500, 2000);
  EXPECT_EQ(Dessin(id)->GetTaille(), taille + ClipAccessoire2D::Taille(4));
  base_->Unlock();
  EXPECT_TRUE(Proche(Coin(id, 0), XPoint3(1000, 500, 0)));
  // No drawing at the first click: a failure.
  Poser(15000, 12000);
  Poser(500, 500);
  Poser(3000, 2000);
  EXPECT_NE(Ligne().find(GetKivMessage(5)), std::string::npos);
}

TEST_F(DessinPlaceTest, DragsMoveACornerOrASideUnlessTheFrameWouldCross) {
  Bibliotheque();
  const uint32_t id = Cadre();
  ASSERT_NE(id, 0u);
  // The corner at (10000, 5000) pulled out.
  ASSERT_TRUE(host_.chooseCommand(kCmdMoveCoinClipAcc2));
  Glisser(9500, 4750, 12500, 7500);
  EXPECT_TRUE(Proche(Coin(id, 2), XPoint3(12500, 7500, 0)));
  // The same corner dragged across the opposite side: refused.
  Glisser(12500, 7500, -5000, -2500);
  EXPECT_TRUE(Proche(Coin(id, 2), XPoint3(12500, 7500, 0)));
  // The side x = 0 moved to x = -2500, parallel to itself.
  ASSERT_TRUE(host_.chooseCommand(kCmdMoveCoteClipAcc2));
  Glisser(0, 2500, -2500, 3000);
  EXPECT_TRUE(Proche(Coin(id, 0), XPoint3(-2500, 0, 0)));
  EXPECT_TRUE(Proche(Coin(id, 1), XPoint3(-2500, 5000, 0)));
  // The whole frame moved.
  ASSERT_TRUE(host_.chooseCommand(kCmdMoveClipAcc2));
  Glisser(5000, 2500, 5500, 3000);
  EXPECT_TRUE(Proche(Coin(id, 0), XPoint3(-2000, 500, 0)));
  EXPECT_TRUE(Proche(Coin(id, 2), XPoint3(13000, 8000, 0)));
  Annuler();
  EXPECT_TRUE(Proche(Coin(id, 0), XPoint3(-2500, 0, 0)));
  // With Option at the press, 2102 moves the nearest corner only, Option released or not later.
  host_.changeModifiers(platform::kOptionKey);
  host_.moveMouse(*vue_, Pixel(-2400, 100), platform::kOptionKey);
  host_.pressMouse(*vue_, Pixel(-2400, 100), platform::kOptionKey);
  host_.changeModifiers(platform::kNoModifier);
  host_.moveMouse(*vue_, Pixel(-3000, -1000));
  host_.releaseMouse(*vue_, Pixel(-3000, -1000));
  EXPECT_TRUE(Proche(Coin(id, 0), XPoint3(-3000, -1000, 0)));
  EXPECT_TRUE(Proche(Coin(id, 1), XPoint3(-2500, 5000, 0)));
  // A press away from every drawing: nothing there to edit, and the tool starts again.
  ASSERT_TRUE(host_.chooseCommand(kCmdMoveCoinClipAcc2));
  Glisser(15000, 12000, 16000, 13000);
  EXPECT_NE(Ligne().find(GetKivMessage(158)), std::string::npos);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
}

// Before its click, fitting outlines the frame of the drawing under the pointer, the one a click
// would fit; nothing away from every drawing.
TEST_F(DessinPlaceTest, FittingOutlinesTheFrameUnderThePointer) {
  Bibliotheque();
  ASSERT_NE(Cadre(), 0u);
  ASSERT_TRUE(host_.chooseCommand(kCmdFitToClipAcc2));
  auto cadreTrace = [&](double x, double y) {
    host_.moveMouse(*vue_, Pixel(x, y));
    port_.clearLog();
    host_.moveMouse(*vue_, Pixel(x + 100, y));
    host_.updateAll();
    const std::vector<outils_essai::Trait> t = TraitsDuJournal();
    return Trace(t, 0, 0, 0, 5000) && Trace(t, 0, 5000, 10000, 5000) &&
           Trace(t, 10000, 5000, 10000, 0) && Trace(t, 10000, 0, 0, 0);
  };
  EXPECT_FALSE(cadreTrace(15000, 12000));
  EXPECT_TRUE(cadreTrace(7500, 4000));
}

TEST_F(DessinPlaceTest, FittingNeedsAFrame) {
  Bibliotheque();
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawing));
  Poser(0, 0);
  ASSERT_TRUE(host_.chooseCommand(kCmdFitToClipAcc2));
  Poser(2500, 1250);
  EXPECT_NE(Ligne().find(GetKivMessage(5)), std::string::npos);
  const uint32_t id = Cadre();
  {
    Accessoire2D* a = Dessin(id);
    a->SetEchelle(1.0);
    base_->Unlock();
  }
  ASSERT_TRUE(host_.chooseCommand(kCmdFitToClipAcc2));
  Poser(7500, 4000);
  EXPECT_NEAR(Dessin(id)->GetEchelle(), 2.0, 1e-9);
  base_->Unlock();
}

}  // namespace

namespace {

// A plan as its user makes it: two walls drawn in a drawing document, the view recorded by the
// view-as-named-drawing command, the document saved; on the sheet the library chosen as the
// palette chooses it (its first drawing and first layer setting) and placed by a click at full
// size. The view of the sheet first sees only the corner of the plan at the click; once it fits
// the whole sheet, every wall shows, the far one too.
TEST_F(DessinPlaceTest, APlacedPlanShowsAllItsWallsOnceTheViewTakesThemIn) {
  TKivDoc* feuille = doc_;
  Ouvrir();
  ASSERT_NE(Mur(0, 0, 500000, 0), 0u);
  ASSERT_NE(Mur(500000, 0, 500000, 300000), 0u);
  doc_->DoMenuChoice(TKivDoc::kCommandeDessinPers);
  host_.dialogs().answerDialog(FourCC("okok"));
  const fs::path maison = temp_.root() / "Maison.kiv";
  ASSERT_EQ(SauverDocumentKiV(*base_, maison, gPrefDataHead), 0);
  base_->Unlock();
  Suivre(feuille);
  feuille->GetKiVWin()->select();
  ElemBddListe e;
  const std::string nom = platform::pathToColonName(maison);
  e.IElemBddListe(TFileName(nom.c_str(), false, 0), kBddModeAbsolu, kBddAcc2);
  ASSERT_EQ(base_->GetAcc2Liste()->Ajouter(&e), 1u);
  base_->GetAcc2Liste()->Unlock();
  e.OublierBase();
  // Chosen in the drawings palette, as adding it there chooses it.
  doc_->GetPrefs()->fAcc2Param->fBibliotheque.Set(1u);
  Acc2Param& p = *doc_->GetPrefs()->fAcc2Param;
  p.fDessin.Set(static_cast<int16_t>(1));
  p.fReglageCalque1.Set(1u);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawing));
  Poser(0, 0);
  ASSERT_EQ(Dessins().size(), 1u);
  // The whole sheet in the view: the far wall, 5 m to the right of the click, runs up the view.
  ASSERT_TRUE(host_.chooseCommand(31022));
  const std::vector<outils_essai::Trait> traits = Traits();
  const platform::Point bas = Pixel(500000, 0), haut = Pixel(500000, 300000);
  const double longueur = std::fabs(static_cast<double>(haut.y - bas.y));
  ASSERT_GT(longueur, 50.0);
  // Its face towards the click, inside the drawing's box.
  bool murLointain = false;
  for (const outils_essai::Trait& t : traits)
    murLointain = murLointain || (std::fabs(t.x0 - t.x1) <= 1.0 && t.x0 < bas.x &&
                                  bas.x - t.x0 <= 0.2 * longueur &&
                                  std::fabs(t.y1 - t.y0) >= 0.8 * longueur);
  EXPECT_TRUE(murLointain) << traits.size() << " segments drawn";
}

}  // namespace

namespace {

// A library of n blocks side by side, 5 cm by 2.5 cm each, with one named drawing in plan.
::testing::AssertionResult EcrirePlan(const fs::path& fichier, int n) {
  BaseDD lib;
  if (lib.IBaseDD(nullptr, 0, 1) != 0) return ::testing::AssertionFailure() << "no database";
  for (int i = 0; i < n; ++i) {
    void* place = lib.GetNouveau(sizeof(Bloc));
    Bloc* bloc = new (place) Bloc(XPoint3(6000 * i, 0, 0), XPoint3(6000 * i + 5000, 2500, 1500));
    bloc->IElemBase(&lib, nullptr);
    bloc->SetTailleMax(bloc->GetTaille());
    if (lib.AjouterElement(bloc, 0, 0) != 0) return ::testing::AssertionFailure() << "refused";
    lib.Unlock();
  }
  if (lib.GetDrawingListe()->AddDListe("Plan", nullptr) != 0)
    return ::testing::AssertionFailure() << "drawing refused";
  lib.GetDrawingListe()->Unlock();
  if (SauverDocumentKiV(lib, fichier, gPrefDataHead) != 0)
    return ::testing::AssertionFailure() << "not saved";
  return ::testing::AssertionSuccess();
}

// After the library changes, checking the drawing libraries (31035) recomputes the placed drawings
// marked for automatic recomputation, and every placed drawing with Option.
TEST_F(DessinPlaceTest, CheckingTheLibrariesRecomputesThePlacedDrawings) {
  const fs::path p = temp_.root() / "Plan.kiv";
  ASSERT_TRUE(EcrirePlan(p, 1));
  ElemBddListe e;
  const std::string nom = platform::pathToColonName(p);
  e.IElemBddListe(TFileName(nom.c_str(), false, 0), kBddModeAbsolu, kBddAcc2);
  ASSERT_EQ(base_->GetAcc2Liste()->Ajouter(&e), 1u);
  base_->GetAcc2Liste()->Unlock();
  e.OublierBase();
  // Chosen in the drawings palette, as adding it there chooses it.
  doc_->GetPrefs()->fAcc2Param->fBibliotheque.Set(1u);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawing));
  Poser(0, 0);
  Poser(10000, 5000);
  const std::vector<uint32_t> ids = Dessins();
  ASSERT_EQ(ids.size(), 2u);
  Dessin(ids[1])->FlagON(kAcc2RecalculAuto);
  base_->Unlock();
  auto contenu = [&](uint32_t id) {
    BaseDD* sb = Dessin(id)->GetSousBase();
    const uint32_t n = sb != nullptr ? sb->GetNbElem() : 0;
    if (sb != nullptr) sb->Unlock();
    base_->Unlock();
    return n;
  };
  ASSERT_EQ(contenu(ids[0]), 1u);
  struct Cas {
    int blocs;
    bool option;
    uint32_t premier, second;
  } cas[] = {{3, false, 1, 3}, {2, true, 2, 2}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.option ? "with Option" : "without Option");
    ASSERT_TRUE(EcrirePlan(p, c.blocs));
    platform::keyboardState().setModifiers(c.option ? platform::kOptionKey
                                                    : platform::kNoModifier);
    ASSERT_TRUE(host_.chooseCommand(31035));
    platform::keyboardState().setModifiers(platform::kNoModifier);
    EXPECT_EQ(contenu(ids[0]), c.premier);
    EXPECT_EQ(contenu(ids[1]), c.second);
  }
}

}  // namespace
