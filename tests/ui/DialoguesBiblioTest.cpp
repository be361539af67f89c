// The library element dialogs answered by the scripted runner: the 3D library object (its
// repetition items by construction, OK rewriting the history in one undo step, Cancel leaving the
// saved bytes), the placed drawing (a scale item 1/100 gives 100 and keeps the centre, the layout
// follows what the library entry is, not what its name contains, an option choice of a library
// asks the library question), and the heights of three edges of a block (a top that cannot be
// built changes nothing and says so; an edge of no length rises along the block's vertical).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "database/BddListe.h"
#include "database/ElemD.h"
#include "database/FichierKiV.h"
#include "database/Historique.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Accessoire2D.h"
#include "foundation/TFileName.h"
#include "params/Acc2Param.h"
#include "params/Acc3Param.h"
#include "platform/Files.h"
#include "platform/Images.h"
#include "platform/Text.h"
#include "platform/gfx/Recorder.h"
#include "platform/framework/View.h"
#include "support/DialogueScripte.h"
#include "support/DocumentMemoire.h"
#include "tools/FoncAcc.h"
#include "tools/FoncDessinPlace.h"
#include "tools/FoncEditBloc.h"
#include "tools/OutilsEssai.h"
#include "ui/BPopMenu.h"
#include "ui/DialoguesBiblio.h"
#include "ui/DialoguesElements.h"
#include "ui/DialoguesListes.h"
#include "ui/UBItem.h"

namespace fs = std::filesystem;

namespace {

using outils_essai::Proche;

const fs::path kBibliotheque = fs::path(KIV_TEST_DATA) / "bibliotheque";

class DialoguesBiblio : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    DocumentOutils::SetUp();
    InitUBItem();
    InstallerDialoguesElements();
    platform::forgetPositions();
    ElemBddListe::gProfondeur = 0;
    delai_ = platform::doubleClickTicks();
    platform::setDoubleClickTicks(6000);
  }
  void TearDown() override {
    platform::setDoubleClickTicks(delai_);
    RetirerDialoguesElements();
    DocumentOutils::TearDown();
  }
  template <class T = ElemBase>
  T* E(uint32_t id) {
    auto* e = static_cast<T*>(base_->GetElemBase(id));
    base_->Unlock();
    return e;
  }
  std::vector<uint8_t> Octets() { return kivtest::EcrireChunks(*base_); }
  void Poser(double x, double y) {
    host_.moveMouse(*vue_, Pixel(x, y));
    Clic(x, y);
  }
  void Annuler() { ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler)); }
  // Names a file in one of the base's library lists; its entry number.
  uint32_t Nommer(BddListe* liste, const fs::path& p, uint32_t genre) {
    ElemBddListe e;
    const std::string nom = platform::pathToColonName(p);
    e.IElemBddListe(TFileName(nom.c_str(), false, 0), kBddModeAbsolu, genre);
    const uint32_t id = liste->Ajouter(&e);
    liste->Unlock();
    e.OublierBase();
    return id;
  }
  // One library object placed by `commande` through the clicks, with its history.
  uint32_t Objet(int16_t commande, std::vector<XPoint3> clics) {
    if (base_->GetAcc3Liste()->GetNbElem() == 0) {
      EXPECT_EQ(Nommer(base_->GetAcc3Liste(), kBibliotheque / "Meubles/Chaise.kiv", kBddAcc3), 1u);
      EXPECT_EQ(Nommer(base_->GetAcc3Liste(), kBibliotheque / "Meubles/Table.kiv", kBddAcc3), 2u);
    }
    doc_->GetPrefs()->fAcc3Param->fAccessoire.Set(1);
    doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = historique_;
    EXPECT_TRUE(host_.chooseCommand(commande));
    for (const XPoint3& p : clics) Poser(p.x, p.y);
    const std::vector<uint32_t> ids = Vivants(kTypeAccessoire3D);
    return ids.empty() ? 0 : ids.back();
  }
  double Param(uint32_t id, uint32_t j) {
    double v = -1;
    Historique* h = nullptr;
    if (E(id)->GetHistorique(&h) == 0 && h != nullptr) h->GetParam(&v, j);
    return v;
  }
  // Whether each item shows in the posed dialog, read as a step of the script.
  kivtest::DialogueScripte& Lire(kivtest::DialogueScripte& s, std::vector<const char*> ids,
                                 std::vector<bool>* vus) {
    return s.Etape([&s, ids, vus] {
      vus->clear();
      for (const char* id : ids) {
        auto* v = s.Item<platform::View>(id);
        vus->push_back(v != nullptr && v->isShown());
      }
    });
  }

  // The pictures the view draws when it is drawn again now.
  int ImagesTracees() {
    port_.clearLog();
    vue_->invalidateAll();
    host_.updateAll();
    int n = 0;
    for (const platform::gfx::Record& r : port_.log())
      if (r.op == "drawImage") ++n;
    return n;
  }

  uint8_t historique_ = 1;
  uint32_t delai_ = 0;
};

// ---- 3D library object ---------------------------------------------------------------------------

TEST_F(DialoguesBiblio, ASingleObjectRewritesItsHistoryInOneUndoStepAndCancelChangesNothing) {
  const uint32_t id = Objet(kCmdPoseAcc, {XPoint3(200000, 100000, 0)});
  ASSERT_NE(id, 0u);
  const std::vector<uint8_t> avant = Octets();
  kivtest::DialogueScripte script(app_);
  std::vector<bool> vus;
  Lire(script, {"repx", "repy", "stac", "pasx", "pasy", "stas", "prox"}, &vus);
  script.Mettre("prox", "2").Presser("mono").Choisir("popd", 2).Presser("cncl");
  EXPECT_EQ(E(id)->Edit(doc_), 0);
  EXPECT_EQ(script.Posees(), std::vector<int16_t>{1033});
  EXPECT_EQ(vus, (std::vector<bool>{false, false, false, false, false, false, true}));
  EXPECT_EQ(Octets(), avant);

  // Through a double click this time.
  script.Mettre("prox", "2")
      .Mettre("angl", "90")
      .Presser("mono")
      .Choisir("popd", 2)
      .Presser("okok");
  ASSERT_TRUE(host_.chooseCommand(9997));
  Clic(200000, 100000);
  Clic(200000, 100000);
  app_.processCommands();
  ASSERT_EQ(script.Posees().size(), 2u);
  Accessoire3D* a = E<Accessoire3D>(id);
  EXPECT_NEAR(a->GetDirX().Norme(), 2000.0, 1e-9) << "replayed from the rewritten history";
  EXPECT_EQ(a->GetOrientationDegres(), 90.0);
  EXPECT_EQ(a->GetBibID(), 2u);
  EXPECT_TRUE(a->Is(kAccMonoCouleur));
  XVecteur3 v;
  Historique* h = nullptr;
  ASSERT_EQ(a->GetHistorique(&h), 0);
  h->GetVec(&v, 2);
  EXPECT_NEAR(v.Norme(), 2000.0, 1e-9);
  Annuler();
  a = E<Accessoire3D>(id);
  EXPECT_NEAR(a->GetDirX().Norme(), 1000.0, 1e-9);
  EXPECT_EQ(a->GetBibID(), 1u);
  EXPECT_FALSE(a->Is(kAccMonoCouleur));
}

// Along a line only the X step shows; its value goes into parameter 4 and the row is rebuilt.
// Reached by the Edit menu.
TEST_F(DialoguesBiblio, ARowShowsOnlyItsStepWhichTheHistoryTakes) {
  doc_->GetPrefs()->fAcc3Param->fPasX.Set(60000.0);
  const uint32_t id = Objet(kCmdPoseAccLigne, {XPoint3(0, 0, 0), XPoint3(300000, 0, 0)});
  ASSERT_NE(id, 0u);
  ASSERT_EQ(Param(id, 4), 60000.0);
  const uint32_t avant = E<Accessoire3D>(id)->GetNbRepX();
  kivtest::DialogueScripte script(app_);
  std::vector<bool> vus;
  std::string pas;
  Lire(script, {"pasx", "stax", "pasy", "stay", "repx"}, &vus)
      .Etape([&] { pas = script.Item<platform::Control>("pasx")->text(); })
      .Mettre("pasx", "125")
      .Presser("okok");
  // Through the Edit menu this time.
  ASSERT_TRUE(host_.chooseCommand(9997));
  Clic(E<Accessoire3D>(id)->GetOrigineStockee().x, E<Accessoire3D>(id)->GetOrigineStockee().y);
  ASSERT_EQ(base_->GetNbSelection(0), 1u);
  base_->Unlock();
  ASSERT_EQ(doc_->DoMenuChoice(319), 0);
  app_.processCommands();
  EXPECT_EQ(script.Posees(), std::vector<int16_t>{1033});
  EXPECT_EQ(vus, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(pas.find("60"), 0u) << pas;
  EXPECT_EQ(Param(id, 4), 125000.0);
  EXPECT_LT(E<Accessoire3D>(id)->GetNbRepX(), avant);
  EXPECT_NEAR(E<Accessoire3D>(id)->GetPasX().Norme(), 125000.0, 1e-6);
}

// Without a history the counts show beside non-zero steps and are written; 1 to 1000 are taken.
TEST_F(DialoguesBiblio, WithoutHistoryTheCountsAreEdited) {
  historique_ = 0;
  doc_->GetPrefs()->fAcc3Param->fPasX.Set(60000.0);
  const uint32_t id = Objet(kCmdPoseAccLigne, {XPoint3(0, 0, 0), XPoint3(300000, 0, 0)});
  ASSERT_NE(id, 0u);
  ASSERT_FALSE(E(id)->HasHistorique());
  kivtest::DialogueScripte script(app_);
  std::vector<bool> vus;
  Lire(script, {"repx", "pasx", "stac"}, &vus)
      .Mettre("repx", "3")
      .Mettre("pasx", "70")
      .Presser("okok");
  EXPECT_EQ(E(id)->Edit(doc_), 1);
  EXPECT_EQ(vus, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(E<Accessoire3D>(id)->GetNbRepX(), 3u);
  EXPECT_NEAR(E<Accessoire3D>(id)->GetPasX().Norme(), 70000.0, 1e-6);
  // A count above the limit is refused and the dialog stays open until one within it is typed.
  host_.dialogs().answerDialog(platform::fourCharCode("okok"));  // the refusal
  bool ouvert = false;
  script.Mettre("repx", "5000")
      .Presser("okok")
      .Etape([&] { ouvert = true; })
      .Mettre("repx", "1000")
      .Presser("okok");
  EXPECT_EQ(E(id)->Edit(doc_), 1);
  EXPECT_TRUE(ouvert);
  EXPECT_EQ(E<Accessoire3D>(id)->GetNbRepX(), 1000u);
  // A single object without history has no repetition item.
  const uint32_t seul = Objet(kCmdPoseAcc, {XPoint3(600000, 0, 0)});
  Lire(script, {"repx", "repy", "pasx", "pasy", "stas", "stac"}, &vus).Presser("cncl");
  EXPECT_EQ(E(seul)->Edit(doc_), 0);
  EXPECT_EQ(vus, std::vector<bool>(6, false));
}

// ---- Placed drawing ------------------------------------------------------------------------------

class DialogueDessinPlace : public DialoguesBiblio {
 protected:
  void SetUp() override {
    DialoguesBiblio::SetUp();
    ASSERT_TRUE(host_.chooseCommand(11));
    app_.processCommands();
    Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
    ASSERT_TRUE(doc_->IsLayout());
  }
  // A library document of one block of 5 cm by 2.5 cm with a plan, saved as `nom`, as entry 1;
  // then the files named, as entries 2, 3...; a drawing of entry 1 placed at (5000, 5000).
  uint32_t Placer(const char* nom, std::vector<const char*> fichiers) {
    const fs::path p = temp_.root() / nom;
    EXPECT_TRUE(outils_essai::EcrirePlanUnBloc(p));
    EXPECT_EQ(Nommer(base_->GetAcc2Liste(), p, kBddAcc2), 1u);
    for (const char* f : fichiers) Nommer(base_->GetAcc2Liste(), temp_.root() / f, kBddAcc2);
    doc_->GetPrefs()->fAcc2Param->fBibliotheque.Set(1);
    EXPECT_TRUE(host_.chooseCommand(kCmdPoseDrawing));
    Poser(5000, 5000);
    const std::vector<uint32_t> ids = Vivants(kTypeAccessoire2D);
    return ids.empty() ? 0 : ids.back();
  }
  XPoint3 Centre(uint32_t id) {
    XPoint3 mn, mx;
    Accessoire2D* a = E<Accessoire2D>(id);
    a->CalculEncombrement();
    a->GetEncombrement(&mn, &mx);
    return XPoint3((mn.x + mx.x) / 2, (mn.y + mx.y) / 2, (mn.z + mx.z) / 2);
  }
  // The element's box as selection, picking and the fit of the view read it.
  XVecteur3 Taille(uint32_t id) {
    XPoint3 mn, mx;
    E<Accessoire2D>(id)->GetEncombrement(&mn, &mx);
    return mx - mn;
  }
};

const std::vector<const char*> kItemsPdf = {"nump", "mdia", "bmml", "sta1",
                                            "popr", "lset", "notx", "stdr"};

// The print scale item 1/100 puts 100 into the scale field; OK scales about the centre of the
// drawing's extent in plan.
TEST_F(DialogueDessinPlace, AScaleItemOfOneHundredthScalesAboutTheCentre) {
  const uint32_t id = Placer("Plan.kiv", {});
  ASSERT_NE(id, 0u);
  const XPoint3 centre = Centre(id);
  const XVecteur3 taille = Taille(id);
  const std::vector<uint8_t> avant = Octets();
  kivtest::DialogueScripte script(app_);
  std::string echelle;
  std::vector<bool> vus;
  Lire(script, kItemsPdf, &vus).Choisir("scal", 5).Presser("cncl");
  EXPECT_EQ(E(id)->Edit(doc_), 0);
  EXPECT_EQ(Octets(), avant);
  EXPECT_EQ(vus, (std::vector<bool>{false, false, false, false, true, true, true, true}));
  script.Choisir("scal", 5)
      .Etape([&] { echelle = script.Item<platform::Control>("echl")->text(); })
      .Presser("okok");
  // Reached by a double click.
  ASSERT_TRUE(host_.chooseCommand(9997));
  Clic(centre.x, centre.y);
  Clic(centre.x, centre.y);
  app_.processCommands();
  EXPECT_EQ(script.Posees(), (std::vector<int16_t>{1038, 1038}));
  EXPECT_EQ(echelle.find("100"), 0u) << echelle;
  EXPECT_DOUBLE_EQ(E<Accessoire2D>(id)->GetEchelle(), 0.01);
  // The box follows the scale at once.
  EXPECT_NEAR(Taille(id).x, taille.x / 100, 1e-6);
  EXPECT_NEAR(Taille(id).y, taille.y / 100, 1e-6);
  EXPECT_NEAR(Centre(id).x, centre.x, 1e-6);
  EXPECT_NEAR(Centre(id).y, centre.y, 1e-6);
  Annuler();
  EXPECT_DOUBLE_EQ(E<Accessoire2D>(id)->GetEchelle(), 1.0);
}

// "Recalculate now" from a double click replaces the drawing the element shows: the view is drawn
// again from the element, not from the copy taken before the dialog, which pointed at the drawing
// replaced.
TEST_F(DialogueDessinPlace, RecalculatingFromADoubleClickDrawsTheNewDrawing) {
  const uint32_t id = Placer("Plan.kiv", {});
  ASSERT_NE(id, 0u);
  const XPoint3 centre = Centre(id);
  const BaseDD* avant = E<Accessoire2D>(id)->GetAccBase();
  kivtest::DialogueScripte script(app_);
  script.Presser("calc").Presser("okok");
  ASSERT_TRUE(host_.chooseCommand(9997));
  Clic(centre.x, centre.y);
  Clic(centre.x, centre.y);
  app_.processCommands();
  EXPECT_EQ(script.Posees(), std::vector<int16_t>{1038});
  EXPECT_NE(E<Accessoire2D>(id)->GetAccBase(), avant);
}

// The tool that moves the content inside the frame opens the dialog on a double click and moves
// nothing.
TEST_F(DialogueDessinPlace, TheMoveInsideToolOpensTheDialogOnADoubleClick) {
  const uint32_t id = Placer("Plan.kiv", {});
  ASSERT_NE(id, 0u);
  const XPoint3 centre = Centre(id);
  const XPoint3 origine = E<Accessoire2D>(id)->GetOrigineStockee();
  kivtest::DialogueScripte script(app_);
  script.Presser("cncl");
  ASSERT_TRUE(host_.chooseCommand(kCmdMoveInClipAcc2));
  Poser(centre.x, centre.y);
  Clic(centre.x, centre.y);
  app_.processCommands();
  EXPECT_EQ(script.Posees(), std::vector<int16_t>{1038});
  EXPECT_TRUE(Proche(E<Accessoire2D>(id)->GetOrigineStockee(), origine));
}

// A PDF page that decodes to a picture of a few bytes.
class LecteurPageEssai : public platform::PictureReader {
 public:
  bool imageSize(const std::vector<uint8_t>&, double*, double*) override { return false; }
  int32_t pdfPageCount(const std::vector<uint8_t>&) override { return 1; }
  bool pdfPageBox(const std::vector<uint8_t>&, int32_t, bool, platform::PageBox* b) override {
    b->width = 300;
    b->height = 200;
    return true;
  }
  std::vector<uint8_t> pdfPageImage(const std::vector<uint8_t>&, int32_t, bool, double) override {
    return {1, 2, 3};
  }
};

// A placed PDF page is drawn behind its own dialog, reached by a double click, as before it.
TEST_F(DialogueDessinPlace, APlacedPdfPageStaysDrawnBehindItsDialog) {
  LecteurPageEssai lecteur;
  platform::installPictureReader(&lecteur);
  std::ofstream(temp_.root() / "Page.pdf", std::ios::binary) << "%PDF-1.4\n";
  ASSERT_NE(Placer("Plan.kiv", {"Page.pdf"}), 0u);
  doc_->GetPrefs()->fAcc2Param->fBibliotheque.Set(2);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawing));
  Poser(5000, -8000);
  ASSERT_EQ(Vivants(kTypeAccessoire2D).size(), 2u);
  const uint32_t id = Vivants(kTypeAccessoire2D).back();
  ASSERT_TRUE(E<Accessoire2D>(id)->IsImagePDF());
  EXPECT_EQ(ImagesTracees(), 1);
  int pendant = -1;
  kivtest::DialogueScripte script(app_);
  script.Etape([&] { pendant = ImagesTracees(); }).Presser("cncl");
  const XPoint3 centre = Centre(id);
  ASSERT_TRUE(host_.chooseCommand(9997));
  // Away from the click that placed it first, so that the next two make a double click.
  Clic(-5000, 0);
  Clic(centre.x, centre.y);
  Clic(centre.x, centre.y);
  app_.processCommands();
  EXPECT_EQ(script.Posees(), std::vector<int16_t>{1038});
  EXPECT_EQ(pendant, 1);
  EXPECT_EQ(ImagesTracees(), 1);
  platform::installPictureReader(nullptr);
}

// The same for a PDF page placed as a library object of a drawing.
TEST_F(DialoguesBiblio, APdfLibraryObjectStaysDrawnBehindItsDialog) {
  LecteurPageEssai lecteur;
  platform::installPictureReader(&lecteur);
  std::ofstream(temp_.root() / "Page.pdf", std::ios::binary) << "%PDF-1.4\n";
  ASSERT_EQ(Nommer(base_->GetAcc3Liste(), temp_.root() / "Page.pdf", kBddAcc3), 1u);
  doc_->GetPrefs()->fAcc3Param->fAccessoire.Set(1);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseAcc));
  Poser(200000, 100000);
  ASSERT_EQ(Vivants(kTypeAccessoire3D).size(), 1u);
  const uint32_t id = Vivants(kTypeAccessoire3D).back();
  ASSERT_TRUE(E<Accessoire3D>(id)->IsImagePDF());
  EXPECT_EQ(ImagesTracees(), 1);
  int pendant = -1;
  kivtest::DialogueScripte script(app_);
  script.Etape([&] { pendant = ImagesTracees(); }).Presser("cncl");
  ASSERT_TRUE(host_.chooseCommand(9997));
  Clic(0, 0);
  Clic(200000, 100000);
  Clic(200000, 100000);
  app_.processCommands();
  EXPECT_EQ(script.Posees(), std::vector<int16_t>{1033});
  EXPECT_EQ(pendant, 1);
  EXPECT_EQ(ImagesTracees(), 1);
  platform::installPictureReader(nullptr);
}

// The layout follows what the entry is: a PDF file switches to the page items, a picture hides
// both kinds, and a drawing document whose name merely contains ".pdf" keeps the drawing items.
TEST_F(DialogueDessinPlace, TheLayoutFollowsTheKindOfTheEntryChosen) {
  const uint32_t id = Placer("Plan.pdf.kiv", {"Page.pdf", "Photo.png", "Photo.jpg.kiv"});
  ASSERT_NE(id, 0u);
  fs::copy_file(temp_.root() / "Plan.pdf.kiv", temp_.root() / "Photo.jpg.kiv");
  struct Cas {
    int16_t position;  // the entry's menu item: 2 behind the new-entry item and its separator
    std::vector<bool> vus;
    uint8_t pdf, ext;
  };
  const Cas cas[] = {
      {4, {true, true, true, true, false, false, false, false}, 1, 0},
      {5, {false, false, false, false, false, false, false, false}, 0, 1},
      {6, {false, false, false, false, true, true, true, true}, 0, 0},
      {3, {false, false, false, false, true, true, true, true}, 0, 0},
  };
  for (const Cas& c : cas) {
    kivtest::DialogueScripte script(app_);
    std::vector<bool> vus;
    script.Choisir("popd", c.position);
    Lire(script, kItemsPdf, &vus).Presser("cncl");
    EXPECT_EQ(E(id)->Edit(doc_), 0);
    EXPECT_EQ(vus, c.vus) << c.position;
    EXPECT_EQ(gEditedAccIsPdf, c.pdf) << c.position;
    EXPECT_EQ(gEditedAccIsExt, c.ext) << c.position;
  }
  // OK follows the new kind: the PDF page's box is written, the entry taken.
  kivtest::DialogueScripte script(app_);
  script.Choisir("popd", 4).Presser("mdia").Mettre("nump", "2").Presser("okok");
  EXPECT_EQ(E(id)->Edit(doc_), 1);
  Accessoire2D* a = E<Accessoire2D>(id);
  EXPECT_EQ(a->GetBibID(), 2u);
  EXPECT_TRUE(a->IsImagePDF());
  EXPECT_TRUE(a->Is(kAcc2PageEntiere));
  EXPECT_EQ(a->GetNumDrawing(), 2);
}

// With the option key the library pop-up asks what to do with the library chosen, as on the
// palette page: a library that nothing uses is removed there and the pop-up shows none; the
// placed drawing keeps its own.
TEST_F(DialogueDessinPlace, AnOptionChoiceOfALibraryAsksTheLibraryQuestion) {
  InstallerDialoguesListes();
  const uint32_t id = Placer("Plan.kiv", {"Autre.kiv"});
  ASSERT_NE(id, 0u);
  kivtest::DialogueScripte script(app_);
  uint32_t valeur = 99;
  script
      .Etape([&] {
        auto* popd = script.Item<BPopMenu>("popd");
        ASSERT_NE(popd, nullptr);
        popd->RestoreValue();
        int16_t position = 0;
        for (int16_t i = 1; i <= popd->NbItems(); ++i)
          if (popd->IdentifiantItem(i) == 2) position = i;
        ASSERT_GT(position, 0);
        platform::keyboardState().setModifiers(platform::kOptionKey);
        popd->SetItemCourant(position, false);
        popd->doEvent(platform::kPopupHit, popd);
        platform::keyboardState().setModifiers(platform::kNoModifier);
        valeur = popd->GetVal();
      })
      .Presser("remo")
      .Presser("cncl");
  EXPECT_EQ(E(id)->Edit(doc_), 0);
  RetirerDialoguesListes();
  EXPECT_EQ(script.Posees(), (std::vector<int16_t>{1038, 1058}));
  EXPECT_EQ(valeur, 0u);
  ElemBddListe* e = base_->GetAcc2Liste()->GetEntree(2);
  EXPECT_TRUE(e->EstEffacable());
  base_->GetAcc2Liste()->Unlock();
  EXPECT_EQ(E<Accessoire2D>(id)->GetBibID(), 1u);
}

// The library question names the library and its folder (its Linux path) as they are named,
// whatever Mac Roman holds of them.
TEST_F(DialoguesBiblio, TheLibraryQuestionNamesTheLibraryAndItsFolderWhole) {
  InstallerDialoguesListes();
  const std::string dossier = "\xD0\x91\xD0\xB8\xD0\xB1\xD0\xBB\xD0\xB8\xD0\xBE\xD1\x82\xD0\xB5\xD0\xBA\xD0\xB0";
  const std::string nom = "\xD0\xA1\xD1\x82\xD0\xBE\xD0\xBB.kiv";  // Стол.kiv
  const fs::path lib = temp_.root() / dossier / nom;
  fs::create_directories(lib.parent_path());
  ElemBddListe entree;
  entree.IElemBddListe(TFileName(platform::pathToColonName(lib).c_str(), false, 0),
                       kBddModeAbsolu, kBddAcc3);
  kivtest::DialogueScripte script(app_);
  std::string court, chemin;
  script
      .Etape([&] {
        auto* n = script.Item<platform::Control>("name");
        auto* l = script.Item<platform::Control>("lnam");
        ASSERT_NE(n, nullptr);
        ASSERT_NE(l, nullptr);
        court = platform::shownTextToUtf8(n->text());
        chemin = platform::shownTextToUtf8(l->text());
      })
      .Presser("cncl");
  entree.Question(doc_);
  RetirerDialoguesListes();
  EXPECT_EQ(court, " " + nom);
  EXPECT_EQ(chemin, lib.parent_path().string());
}

// ---- Heights of three edges ----------------------------------------------------------------------

class DialogueTroisHauteurs : public DialoguesBiblio {
 protected:
  int16_t Editer(uint32_t mur, int16_t a, int16_t b, int16_t c) {
    return EditTroisHauteurs(*E(mur), doc_, a, b, c);
  }
};

TEST_F(DialogueTroisHauteurs, OkSetsTheTopThroughTheThreeHeightsInOneUndoStep) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  const std::vector<uint8_t> avant = Octets();
  kivtest::DialogueScripte script(app_);
  std::string premier;
  script.Etape([&] { premier = script.Item<platform::Control>("zzz1")->text(); })
      .Mettre("zzz3", "300")
      .Presser("cncl");
  EXPECT_EQ(Editer(mur, 0, 1, 2), 0);
  EXPECT_EQ(Octets(), avant);
  EXPECT_EQ(premier.find("250"), 0u) << premier;
  script.Mettre("zzz3", "300").Presser("okok");
  EXPECT_EQ(Editer(mur, 0, 1, 2), 1);
  EXPECT_EQ(script.Posees(), (std::vector<int16_t>{1072, 1072}));
  EXPECT_TRUE(Proche(Coin(mur, 4), XPoint3(0, 20000, 250000)));
  EXPECT_TRUE(Proche(Coin(mur, 6), XPoint3(500000, -20000, 300000)));
  EXPECT_TRUE(Proche(Coin(mur, 7), XPoint3(0, -20000, 300000)));
  Annuler();
  EXPECT_TRUE(Proche(Coin(mur, 6), XPoint3(500000, -20000, 250000)));
}

// A top that cannot be built leaves the block as it was, answers 0 and says so.
TEST_F(DialogueTroisHauteurs, ATopThatCannotBeBuiltChangesNothingAndSaysSo) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  const std::vector<uint8_t> avant = Octets();
  kivtest::DialogueScripte script(app_);
  script.Mettre("zzz2", "-300").Presser("okok");
  EXPECT_EQ(Editer(mur, 0, 1, 2), 0);
  EXPECT_EQ(Octets(), avant);
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
}

// An edge of no length rises along the block's vertical.
TEST_F(DialogueTroisHauteurs, AFlatBlockRisesAlongItsVertical) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  {
    XPoint3 bas[4], haut[4];
    E<Bloc>(mur)->GetCoins(bas, haut);
    E<Bloc>(mur)->SetPtBasHaut(bas, bas);
  }
  ASSERT_TRUE(Proche(Coin(mur, 4), Coin(mur, 0)));
  kivtest::DialogueScripte script(app_);
  script.Mettre("zzz1", "100").Mettre("zzz2", "100").Mettre("zzz3", "100").Presser("okok");
  EXPECT_EQ(Editer(mur, 0, 1, 2), 1);
  for (uint32_t i = 0; i < 4; ++i) {
    const XPoint3 b = Coin(mur, i);
    EXPECT_TRUE(Proche(Coin(mur, i + 4), XPoint3(b.x, b.y, b.z + 100000))) << i;
  }
}

// The block top tool asks through the dialog, which shares the block dialog's place.
TEST_F(DialogueTroisHauteurs, TheToolAsksThroughTheDialog) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  kivtest::DialogueScripte script(app_);
  script.Etape([&] {
          script.Fenetre()->moveTo(platform::Point{321, 123}, false);
        })
      .Mettre("zzz3", "300")
      .Presser("okok");
  ASSERT_TRUE(host_.chooseCommand(kCmdEdit3Z));
  for (auto [x, y] : {std::pair{0.0, 20000.0}, {500000, 20000}, {500000, -20000}}) Clic(x, y);
  EXPECT_EQ(script.Posees(), std::vector<int16_t>{1072});
  EXPECT_TRUE(Proche(Coin(mur, 6), XPoint3(500000, -20000, 300000)));
  EXPECT_EQ(platform::rememberedPosition(kPlaceBloc), (platform::Point{321, 123}));
}

}  // namespace
