// The library object pages of the palettes on the checked-in library folder: what is set on the
// accessory, frame and placed-drawing pages reaches the next object placed; the library pop-ups
// add a library, remove one that nothing uses and refuse to remove one in use, and a removal shows
// that page's values again; a library chosen shows its picture, or its drawing traced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "OutilsEssai.h"
#include "database/ApercuDocument.h"
#include "database/BddListe.h"
#include "database/ElemD.h"
#include "database/FichierKiV.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Accessoire2D.h"
#include "foundation/TFileName.h"
#include "params/Acc2Param.h"
#include "params/Acc3Param.h"
#include "params/HuiParam.h"
#include "params/PreferenceApp.h"
#include "platform/Files.h"
#include "platform/gfx/Recorder.h"
#include "support/DialogueScripte.h"
#include "tools/FoncAcc.h"
#include "tools/FoncDessinPlace.h"
#include "tools/FoncHui.h"
#include "tools/FoncOuv.h"
#include "ui/ApercusBiblio.h"
#include "ui/BEditVal.h"
#include "ui/BPopMenu.h"
#include "ui/PalKiV.h"
#include "ui/UIAtLaunch.h"

using outils_essai::DocumentOutils;
namespace fs = std::filesystem;

namespace {

const fs::path kBiblioEssai = fs::path(KIV_TEST_DATA) / "bibliotheque";

class PagesBibliotheques : public DocumentOutils {
 protected:
  void SetUp() override {
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
    app_.processCommands();
    ElemBddListe::gProfondeur = 0;
  }
  void TearDown() override {
    platform::keyboardState().setModifiers(platform::kNoModifier);
    DocumentOutils::TearDown();
    ViderDemarrages();
  }
  PalKiV* Ouvrir(uint32_t id) {
    app_.postCommand(std::make_unique<TCmdOpenPalette>(32236, doc_, id, platform::Point{40, 600},
                                                       kTaillePleine));
    app_.processCommands();
    return dynamic_cast<PalKiV*>(doc_->GetPal(id));
  }
  template <class T>
  T* Item(PalKiV* p, const char* id) {
    return p != nullptr ? dynamic_cast<T*>(p->findSubView(kivtest::Code(id))) : nullptr;
  }
  void Taper(PalKiV* p, const char* id, const char* texte) {
    auto* champ = Item<BEditVal>(p, id);
    ASSERT_NE(champ, nullptr) << id;
    champ->becomeTarget();
    champ->setText(texte);
    host_.typeKey(platform::KeyEvent::ofChar(platform::kReturnChar));
  }
  // The user chooses in a pop-up the item of library entry `entree` (0: item `position`), the
  // option key held or not.
  void Choisir(BPopMenu* pop, uint32_t entree, bool option = false, int16_t position = 0) {
    ASSERT_NE(pop, nullptr);
    pop->RestoreValue();
    if (entree != 0)
      for (int16_t i = 1; i <= pop->NbItems(); ++i)
        if (pop->IdentifiantItem(i) == entree) position = i;
    ASSERT_GT(position, 0) << entree;
    platform::keyboardState().setModifiers(option ? platform::kOptionKey : platform::kNoModifier);
    pop->SetItemCourant(position, false);
    pop->doEvent(platform::kPopupHit, pop);
    platform::keyboardState().setModifiers(platform::kNoModifier);
  }
  // Names a library document of the fixture in a library list of the document.
  uint32_t Nommer(BddListe* liste, const fs::path& chemin, uint32_t quoi) {
    ElemBddListe e;
    const std::string nom = platform::pathToColonName(chemin);
    e.IElemBddListe(TFileName(nom.c_str(), false, 0), kBddModeAbsolu, quoi);
    const uint32_t id = liste->Ajouter(&e);
    liste->Unlock();
    e.OublierBase();
    return id;
  }
  void Poser(double x, double y) {
    host_.moveMouse(*vue_, Pixel(x, y));
    Clic(x, y);
  }
  Accessoire3D Acc(uint32_t id) {
    Accessoire3D copie;
    if (auto* a = static_cast<Accessoire3D*>(base_->GetElemBase(id))) copie = *a;
    base_->Unlock();
    return copie;
  }
  // A library document of one block with two named drawings, "Plan" and "Coupe".
  fs::path DeuxDessins() {
    const fs::path p = temp_.root() / "Dessins.kiv";
    BaseDD lib;
    EXPECT_EQ(lib.IBaseDD(nullptr, 0, 1), 0);
    void* place = lib.GetNouveau(sizeof(Bloc));
    Bloc* bloc = new (place) Bloc(XPoint3(0, 0, 0), XPoint3(5000, 2500, 1500));
    bloc->IElemBase(&lib, nullptr);
    bloc->SetTailleMax(bloc->GetTaille());
    EXPECT_EQ(lib.AjouterElement(bloc, 0, 0), 0);
    lib.Unlock();
    EXPECT_EQ(lib.GetDrawingListe()->AddDListe("Plan", nullptr), 0);
    EXPECT_EQ(lib.GetDrawingListe()->AddDListe("Coupe", nullptr), 0);
    lib.GetDrawingListe()->Unlock();
    // A drawing that nothing belongs to is not kept.
    lib.GetElemBase(1)->SetDrawingFlag(1, true);
    lib.GetElemBase(1)->SetDrawingFlag(2, true);
    lib.Unlock();
    EXPECT_EQ(SauverDocumentKiV(lib, p, gPrefDataHead), 0);
    return p;
  }
};

TEST_F(PagesBibliotheques, TheAccessoryPageSetsTheNextObject) {
  BddListe* liste = base_->GetAcc3Liste();
  ASSERT_EQ(Nommer(liste, kBiblioEssai / "Meubles/Chaise.kiv", kBddAcc3), 1u);
  ASSERT_EQ(Nommer(liste, kBiblioEssai / "Meubles/Table.kiv", kBddAcc3), 2u);
  PalKiV* p = Ouvrir(1021);
  ASSERT_NE(p, nullptr);
  auto* popa = Item<BPopMenu>(p, "popa");
  ASSERT_NE(popa, nullptr);
  // "New…", the separator, then the two libraries.
  popa->RestoreValue();
  EXPECT_EQ(popa->NbItems(), 4);
  Choisir(popa, 2);
  const Acc3Param& a = *doc_->GetPrefs()->fAcc3Param;
  EXPECT_EQ(a.fAccessoire.GetValeur(), 2u);
  Taper(p, "dilx", "3");
  EXPECT_EQ(a.fEchelleX.Get(), 3.0);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseAcc));
  Poser(200000, 100000);
  const std::vector<uint32_t> ids = Vivants(kTypeAccessoire3D);
  ASSERT_EQ(ids.size(), 1u);
  const Accessoire3D o = Acc(ids[0]);
  EXPECT_EQ(o.GetBibID(), 2u);
  EXPECT_NEAR(o.GetDirX().Norme(), 3.0 * o.GetDirY().Norme(), 1e-9);
}

TEST_F(PagesBibliotheques, TheFramePageChoosesTheNextFrame) {
  ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);
  ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
  Poser(200000, 10000);
  BddListe* liste = base_->GetHuiListe();
  ASSERT_EQ(Nommer(liste, kBiblioEssai / "Huisseries/Fenetre.kiv", kBddHui), 1u);
  ASSERT_EQ(Nommer(liste, kBiblioEssai / "Huisseries/Porte.kiv", kBddHui), 2u);
  PalKiV* p = Ouvrir(1022);
  ASSERT_NE(p, nullptr);
  Choisir(Item<BPopMenu>(p, "poph"), 2);
  EXPECT_EQ(doc_->GetPrefs()->fHuiParam->fHuisserie.GetValeur(), 2u);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseHui));
  Poser(130000, 20000);
  const std::vector<uint32_t> ids = Vivants(kTypeAccessoire3D);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(Acc(ids[0]).GetBibID(), 2u);
}

TEST_F(PagesBibliotheques, ThePlacedDrawingPageFillsItsDrawingsFromTheLibraryChosen) {
  // A layout sheet, whose tools place drawings.
  ASSERT_TRUE(host_.chooseCommand(11));
  app_.processCommands();
  Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
  ASSERT_TRUE(doc_->IsLayout());
  // Without a library the drawing and layer-setting pop-ups are empty.
  PalKiV* p = Ouvrir(1039);
  ASSERT_NE(p, nullptr);
  auto* popr = Item<BPopMenu>(p, "popr");
  ASSERT_NE(popr, nullptr);
  EXPECT_EQ(popr->NbItems(), 0);
  ASSERT_EQ(Nommer(base_->GetAcc2Liste(), DeuxDessins(), kBddAcc2), 1u);
  Choisir(Item<BPopMenu>(p, "popd"), 1);
  EXPECT_EQ(popr->NbItems(), 2);
  EXPECT_TRUE(popr->isEnabled());
  EXPECT_EQ(Item<BPopMenu>(p, "lset")->NbItems(), 2) << "its first item and the separator";
  Choisir(popr, 0, false, 2);
  Acc2Param& a = *doc_->GetPrefs()->fAcc2Param;
  EXPECT_EQ(a.fDessin.GetValeur(), 2);
  // Opened again, the page shows the drawing kept.
  p->close();
  app_.processCommands();
  p = Ouvrir(1039);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(a.fDessin.GetValeur(), 2);
  EXPECT_EQ(Item<BPopMenu>(p, "popr")->ItemCourant(), 2);
  EXPECT_EQ(Item<BPopMenu>(p, "lset")->NbItems(), 2) << "its first item stays";
  Taper(p, "angl", "90");
  EXPECT_EQ(a.fAngle.Get(), 90.0);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawing));
  Poser(5000, 5000);
  const std::vector<uint32_t> ids = Vivants(kTypeAccessoire2D);
  ASSERT_EQ(ids.size(), 1u);
  auto* d = static_cast<Accessoire2D*>(base_->GetElemBase(ids[0]));
  EXPECT_EQ(d->GetNumDrawing(), 2);
  EXPECT_NEAR(d->GetOrientation(), M_PI / 2, 1e-9);
  base_->Unlock();
}

// The layer setting the page chose is the one the placed drawing's dialog shows: for a library
// without layer settings, the same first item under the same name.
TEST_F(PagesBibliotheques, ThePlacedDrawingsDialogNamesTheLayerSettingAsThePageDid) {
  ASSERT_TRUE(host_.chooseCommand(11));
  app_.processCommands();
  Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
  PalKiV* p = Ouvrir(1039);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(Nommer(base_->GetAcc2Liste(), DeuxDessins(), kBddAcc2), 1u);
  Choisir(Item<BPopMenu>(p, "popd"), 1);
  const std::string page = Item<BPopMenu>(p, "lset")->TexteFerme();
  EXPECT_FALSE(page.empty());
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawing));
  Poser(5000, 5000);
  const std::vector<uint32_t> ids = Vivants(kTypeAccessoire2D);
  ASSERT_EQ(ids.size(), 1u);
  kivtest::DialogueScripte script(app_);
  std::string dialogue;
  script
      .Etape([&] {
        auto* lset = script.Item<BPopMenu>("lset");
        ASSERT_NE(lset, nullptr);
        dialogue = lset->TexteFerme();
      })
      .Presser("cncl");
  ElemBase* e = base_->GetElemBase(ids[0]);
  base_->Unlock();
  EXPECT_EQ(e->Edit(doc_), 0);
  EXPECT_EQ(dialogue, page);
}

TEST_F(PagesBibliotheques, AToolWithoutItsLibraryOpensItsPalette) {
  const struct {
    int16_t commande;
    uint32_t palette;
  } cas[] = {{kCmdPoseAcc, 1021}, {kCmdOuvHuis, 1022}, {kCmdPoseHui, 1022}};
  for (const auto& c : cas) {
    EXPECT_EQ(doc_->DoMenuChoice(c.commande), 3) << c.commande;
    app_.processCommands();
    auto* p = dynamic_cast<PalKiV*>(doc_->GetPal(c.palette));
    ASSERT_NE(p, nullptr) << c.commande;
    EXPECT_TRUE(p->isShown()) << c.commande;
    EXPECT_EQ(p->Taille(), p->TaillePleine());
    // Closed again, so that the next command is seen to open it.
    p->close();
    app_.processCommands();
    ASSERT_EQ(doc_->GetPal(c.palette), nullptr) << c.commande;
  }
}

TEST_F(PagesBibliotheques, ALibraryIsAddedFromItsPopUp) {
  gPref->fModeDossierAcc3 = kBddModeAbsolu;
  PalKiV* p = Ouvrir(1021);
  ASSERT_NE(p, nullptr);
  auto* popa = Item<BPopMenu>(p, "popa");
  // Cancelled: nothing is added.
  host_.dialogs().cancelFile();
  Choisir(popa, 0, false, 1);
  EXPECT_EQ(base_->GetAcc3Liste()->GetNbElem(), 0u);
  host_.dialogs().answerFile(kBiblioEssai / "Meubles/Table.kiv");
  Choisir(popa, 0, false, 1);
  ASSERT_EQ(base_->GetAcc3Liste()->GetNbElem(), 1u);
  EXPECT_EQ(doc_->GetPrefs()->fAcc3Param->fAccessoire.GetValeur(), 1u);
  EXPECT_EQ(popa->IdentifiantItem(popa->ItemCourant()), 1u);
  gPref->fModeDossierAcc3 = 0;
}

// A library that nothing uses is removed: the block forgets it, its item goes, and the page of
// that library shows its values again, for frames and placed drawings too.
TEST_F(PagesBibliotheques, RemovingAnUnusedLibraryRefreshesItsOwnPage) {
  struct Cas {
    uint32_t palette;
    const char* pop;
    const char* champ;  // a value of the page changed behind its back
    uint32_t quoi;
  } const cas[] = {
      {1021, "popa", "dilx", kBddAcc3},
      {1022, "poph", "dila", kBddHui},
      {1039, "popd", "angl", kBddAcc2},
  };
  // Every page open at once, so that a refresh of the wrong one shows.
  for (const Cas& c : cas) ASSERT_NE(Ouvrir(c.palette), nullptr);
  PreferenceDoc& prefs = *doc_->GetPrefs();
  for (const Cas& c : cas) {
    BddListe* liste = c.quoi == kBddAcc3  ? base_->GetAcc3Liste()
                      : c.quoi == kBddHui ? base_->GetHuiListe()
                                          : base_->GetAcc2Liste();
    const uint32_t id = Nommer(
        liste, kBiblioEssai / (c.quoi == kBddHui ? "Huisseries/Porte.kiv" : "Meubles/Chaise.kiv"),
        c.quoi);
    PalKiV* p = dynamic_cast<PalKiV*>(doc_->GetPal(c.palette));
    auto* pop = Item<BPopMenu>(p, c.pop);
    Choisir(pop, id);
    ASSERT_EQ(static_cast<EULong*>(pop->GetValCur())->GetValeur(), id) << c.pop;
    prefs.fAcc3Param->fEchelleX.Set(7.0);
    prefs.fHuiParam->fEchelle.Set(7.0);
    prefs.fAcc2Param->fAngle.Set(7.0);
    host_.dialogs().answerDialog(FourCC("remo"));
    Choisir(pop, id, true);
    EXPECT_EQ(static_cast<EULong*>(pop->GetValCur())->GetValeur(), 0u) << c.pop;
    ElemBddListe* e = liste->GetEntree(id);
    EXPECT_TRUE(e->EstEffacable()) << c.pop;
    liste->Unlock();
    pop->RestoreValue();
    EXPECT_EQ(pop->NbItems(), 2) << c.pop;
    EXPECT_EQ(Item<BEditVal>(p, c.champ)->text().substr(0, 1), "7") << c.pop;
  }
  EXPECT_TRUE(host_.dialogs().scriptDone());
}

TEST_F(PagesBibliotheques, ALibraryInUseIsNotRemoved) {
  BddListe* liste = base_->GetAcc3Liste();
  ASSERT_EQ(Nommer(liste, kBiblioEssai / "Meubles/Chaise.kiv", kBddAcc3), 1u);
  doc_->GetPrefs()->fAcc3Param->fAccessoire.Set(1u);
  ASSERT_TRUE(host_.chooseCommand(kCmdPoseAcc));
  Poser(200000, 100000);
  ASSERT_EQ(Vivants(kTypeAccessoire3D).size(), 1u);
  PalKiV* p = Ouvrir(1021);
  ASSERT_NE(p, nullptr);
  const size_t poses = host_.dialogs().posedDialogs().size();
  host_.dialogs().answerDialog(FourCC("remo"));
  host_.dialogs().answerDialog(platform::kOkItem);
  Choisir(Item<BPopMenu>(p, "popa"), 1, true);
  ASSERT_EQ(host_.dialogs().posedDialogs().size(), poses + 2);
  EXPECT_EQ(host_.dialogs().posedDialogs().back().templateNumber, kVueBddEnUsage);
  ElemBddListe* e = liste->GetEntree(1);
  EXPECT_FALSE(e->EstEffacable());
  EXPECT_EQ(e->GetCompteur(), 1);
  liste->Unlock();
  EXPECT_EQ(Item<BPopMenu>(p, "popa")->NbItems(), 3);
  EXPECT_EQ(doc_->GetPrefs()->fAcc3Param->fAccessoire.GetValeur(), 1u);
}

// A picture's size from its data: the frame of a picture (big-endian top, left, bottom, right after
// the size word) or a PNG header; anything else, or an empty frame, has none.
TEST(TailleImage, ReadsTheFrameOfAPictureOrAPngHeader) {
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13,
                                    'I',  'H', 'D', 'R', 0,    0,    1,    0x2C, 0, 0, 0, 40};
  const struct {
    std::vector<uint8_t> donnees;
    bool lu;
    int32_t w, h;
  } cas[] = {
      {png, true, 300, 40},
      // Frame (-10, 5) to (90, 205): 200 wide, 100 high.
      {{0, 0, 0xFF, 0xF6, 0, 5, 0, 90, 0, 205, 0x11, 0x01}, true, 200, 100},
      {{0, 0, 0, 10, 0, 10, 0, 10, 0, 50}, false, 0, 0},
      {{1, 2, 3}, false, 0, 0},
  };
  for (const auto& c : cas) {
    int32_t w = 0, h = 0;
    EXPECT_EQ(TailleImage(c.donnees, &w, &h), c.lu) << c.w;
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

// A library chosen shows the application's picture 0 (library documents keep no preview here) in
// 'PICT', at the picture's size about the item's centre, on the accessory and frame pages.
TEST_F(PagesBibliotheques, ALibraryChosenShowsItsPictureCentredInThePage) {
  const std::vector<uint8_t>* image = app_.bundle().pictureData(0);
  ASSERT_NE(image, nullptr);
  const struct {
    uint32_t palette;
    const char* pop;
    const char* fichier;
    uint32_t quoi;
  } cas[] = {{1021, "popa", "Meubles/Chaise.kiv", kBddAcc3},
             {1022, "poph", "Huisseries/Porte.kiv", kBddHui}};
  for (const auto& c : cas) {
    BddListe* liste = c.quoi == kBddHui ? base_->GetHuiListe() : base_->GetAcc3Liste();
    const uint32_t id = Nommer(liste, kBiblioEssai / c.fichier, c.quoi);
    PalKiV* p = Ouvrir(c.palette);
    auto* pict = Item<TVueImage>(p, "PICT");
    ASSERT_NE(pict, nullptr) << c.pop;
    EXPECT_TRUE(pict->GetImage().empty()) << c.pop;
    const platform::Rect f = pict->frame();
    const int32_t cx = (f.left + f.right) / 2, cy = (f.top + f.bottom) / 2;
    Choisir(Item<BPopMenu>(p, c.pop), id);
    EXPECT_EQ(pict->GetImage(), *image) << c.pop;
    EXPECT_EQ(pict->frame(), (platform::Rect{cx - 16, cy - 16, cx + 16, cy + 16})) << c.pop;
    platform::gfx::Recorder r;
    pict->draw(&r, pict->extent());
    const std::vector<platform::gfx::Record> dessins = r.only("drawImage");
    ASSERT_EQ(dessins.size(), 1u) << c.pop;
    EXPECT_EQ(dessins[0].args, (std::vector<double>{0, 0, 32, 32, 1.0 * image->size()}));
  }
}

// A library document saved with a preview shows that picture at its own size; the page goes back
// to the program's picture for a library without one.
TEST_F(PagesBibliotheques, ALibraryWithAPreviewShowsItInsteadOfTheProgramsPicture) {
  const fs::path chaise = temp_.root() / "Chaise.kiv";
  fs::copy_file(kBiblioEssai / "Meubles/Chaise.kiv", chaise);
  // A JPEG frame header of 40 by 30 pixels.
  const std::vector<uint8_t> apercu = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x1E,
                                       0x00, 0x28, 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01,
                                       0x03, 0x11, 0x01, 0xFF, 0xD9};
  ASSERT_TRUE(EcrireApercuDocument(chaise, apercu));
  const uint32_t avec = Nommer(base_->GetAcc3Liste(), chaise, kBddAcc3);
  const uint32_t sans =
      Nommer(base_->GetAcc3Liste(), kBiblioEssai / "Meubles/Chaise.kiv", kBddAcc3);
  PalKiV* p = Ouvrir(1021);
  auto* pict = Item<TVueImage>(p, "PICT");
  ASSERT_NE(pict, nullptr);
  const platform::Rect f = pict->frame();
  const int32_t cx = (f.left + f.right) / 2, cy = (f.top + f.bottom) / 2;
  Choisir(Item<BPopMenu>(p, "popa"), avec);
  EXPECT_EQ(pict->GetImage(), apercu);
  EXPECT_EQ(pict->frame(), (platform::Rect{cx - 20, cy - 15, cx + 20, cy + 15}));
  Choisir(Item<BPopMenu>(p, "popa"), sans);
  EXPECT_EQ(pict->GetImage(), *app_.bundle().pictureData(0));
}

// A plain choice of a 2D library traces its document into 'DIS2' at the scale of its extents:
// the 5 m by 2.5 m block fills the item's height less its margins, centred, twice as wide as
// high; an entry removed since draws nothing.
TEST_F(PagesBibliotheques, A2DLibraryChosenIsTracedIntoThePreview) {
  ASSERT_TRUE(host_.chooseCommand(11));
  app_.processCommands();
  Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
  PalKiV* p = Ouvrir(1039);
  ASSERT_NE(p, nullptr);
  auto* dis2 = Item<TVueBiblio2D>(p, "DIS2");
  ASSERT_NE(dis2, nullptr);
  const uint32_t id = Nommer(base_->GetAcc2Liste(), DeuxDessins(), kBddAcc2);
  Choisir(Item<BPopMenu>(p, "popd"), id);
  ASSERT_EQ(dis2->GetBibliotheque(), id);
  const platform::Rect e = dis2->extent();
  platform::gfx::Recorder r;
  dis2->draw(&r, e);
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const char* op : {"moveTo", "lineTo", "moveToPoint", "addLineToPoint"})
    for (const platform::gfx::Record& t : r.only(op)) {
      x0 = std::min(x0, t.args[0]);
      x1 = std::max(x1, t.args[0]);
      y0 = std::min(y0, t.args[1]);
      y1 = std::max(y1, t.args[1]);
    }
  ASSERT_LT(x0, x1) << "nothing traced";
  EXPECT_NEAR(y1 - y0, e.height() / 1.1, 2.0);
  EXPECT_NEAR(x1 - x0, 2 * (y1 - y0), 2.0);
  EXPECT_NEAR((x0 + x1) / 2, e.width() / 2.0, 2.0);
  EXPECT_NEAR((y0 + y1) / 2, e.height() / 2.0, 2.0);
  // Removed, the library is no longer traced.
  host_.dialogs().answerDialog(FourCC("remo"));
  Choisir(Item<BPopMenu>(p, "popd"), id, true);
  platform::gfx::Recorder apres;
  dis2->draw(&apres, e);
  EXPECT_EQ(apres.count("lineTo") + apres.count("addLineToPoint"), 0u);
}

}  // namespace
