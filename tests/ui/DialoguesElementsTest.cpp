// The element dialogs in a document, answered by the scripted runner: a double click on a wall
// opens the block dialog, OK writes in one undo step, Cancel leaves the saved bytes as they were;
// the edge box hides the edges or shows them again with a replay; the Edit menu reaches the same
// dialog; the edit-all dialog ticks the apply box of a changed value, writes only what is ticked
// and leaves drawings alone unless switched; its style pop-ups add a style through the style's
// dialog; the block's two dialogs share one place.
#include <gtest/gtest.h>

#include "database/ElemBaseDial.h"
#include "database/ElemTypes.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Texte.h"
#include "elements/building/Ouv.h"
#include "params/ViewParams.h"
#include "tools/FoncOuv.h"
#include "platform/framework/Services.h"
#include "support/DialogueScripte.h"
#include "support/DocumentMemoire.h"
#include "tools/OutilsEssai.h"
#include "ui/BControles.h"
#include "ui/BPopMenu.h"
#include "ui/DialogueEditAll.h"
#include "ui/DialoguesElements.h"
#include "ui/DialoguesStyles.h"
#include "ui/UBItem.h"

namespace {

using kivtest::Code;

class DialoguesElements : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    DocumentOutils::SetUp();
    InitUBItem();
    InstallerDialoguesElements();
    platform::forgetPositions();
    delai_ = platform::doubleClickTicks();
    // Two clicks in a row are a double click however slowly the test runs.
    platform::setDoubleClickTicks(6000);
  }
  void TearDown() override {
    platform::setDoubleClickTicks(delai_);
    RetirerDialoguesElements();
    DocumentOutils::TearDown();
  }
  // A double click on the plan point with the selection tool.
  void DoubleClic(double x, double y) {
    ASSERT_TRUE(host_.chooseCommand(9997));
    Clic(x, y);
    Clic(x, y);
    app_.processCommands();
  }
  ElemBase* E(uint32_t id) {
    ElemBase* e = base_->GetElemBase(id);
    base_->Unlock();
    return e;
  }
  std::vector<uint8_t> Octets() { return kivtest::EcrireChunks(*base_); }
  // An element of the kind, made in the base as read from a file.
  uint32_t Ajouter(uint32_t code) {
    const uint32_t place = 4096;
    void* lieu = base_->GetNouveau(place);
    ElemBase* e = ConstruireElem(lieu, code);
    e->IElemBase(base_, nullptr);
    e->SetTailleMax(e->GetTaille());
    EXPECT_EQ(base_->AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    base_->Unlock();
    return id;
  }

  uint32_t delai_ = 0;
};

TEST_F(DialoguesElements, ADoubleClickedWallIsEditedByItsDialogInOneUndoStep) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  {
    kivtest::DialogueScripte script(app_);
    script.Mettre("refe", "42").Presser("tran").Presser("okok");
    DoubleClic(250000, 0);
    EXPECT_EQ(script.Posees(), std::vector<int16_t>{1030});
    EXPECT_EQ(script.EtapesRestantes(), 0u);
  }
  EXPECT_EQ(E(mur)->GetReference(), 42);
  EXPECT_TRUE(E(mur)->Is(kElemTransparent));
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(E(mur)->GetReference(), 0);
  EXPECT_FALSE(E(mur)->Is(kElemTransparent));
}

// The Hatch row offers the document's hatch styles after "No Fill": the wall takes the chosen
// one in the dialog's undo step, and the dialog shows it when opened again.
TEST_F(DialoguesElements, TheHatchRowChoosesTheWallsHatchStyle) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  uint32_t avant = 99;
  bool montre = false;
  {
    kivtest::DialogueScripte script(app_);
    script
        .Etape([&] {
          auto* menu = script.Item<BPopMenu>("hach");
          ASSERT_NE(menu, nullptr);
          montre = menu->isShown();
          avant = menu->GetVal();
        })
        .Choisir("hach", 5)  // "No Fill", the separator, then the third style
        .Presser("okok");
    DoubleClic(250000, 0);
    EXPECT_EQ(script.Posees(), std::vector<int16_t>{1030});
  }
  EXPECT_TRUE(montre);
  EXPECT_EQ(avant, 0u);
  EXPECT_EQ(static_cast<Bloc*>(E(mur))->GetHachure(), 3u);
  uint32_t relu = 0;
  {
    kivtest::DialogueScripte script(app_);
    script.Etape([&] { relu = script.Item<BPopMenu>("hach")->GetVal(); }).Presser("cncl");
    ASSERT_EQ(doc_->DoMenuChoice(319), 0);
    app_.processCommands();
  }
  EXPECT_EQ(relu, 3u);
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(static_cast<Bloc*>(E(mur))->GetHachure(), 0u);
}

// The block dialog carries the brush item of the element dialogs but keeps it hidden: a block
// has no brush of its own to show or write back.
TEST_F(DialoguesElements, TheBlockDialogKeepsItsBrushItemHidden) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  const uint32_t brosse = E(mur)->GetBrosse();
  bool present = false, montre = true;
  {
    kivtest::DialogueScripte script(app_);
    script
        .Etape([&] {
          auto* item = script.Item<platform::View>("bros");
          present = item != nullptr;
          montre = item != nullptr && item->isShown();
        })
        .Presser("okok");
    DoubleClic(250000, 0);
    EXPECT_EQ(script.Posees(), std::vector<int16_t>{1030});
  }
  EXPECT_TRUE(present);
  EXPECT_FALSE(montre);
  EXPECT_EQ(E(mur)->GetBrosse(), brosse);
}

TEST_F(DialoguesElements, CancelLeavesTheDocumentAsItWas) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  // Selected by the first click of the double click.
  ASSERT_TRUE(host_.chooseCommand(9997));
  Clic(250000, 0);
  const std::vector<uint8_t> avant = Octets();
  kivtest::DialogueScripte script(app_);
  script.Mettre("refe", "42").Presser("tran").Presser("nseg").Presser("cncl");
  Clic(250000, 0);
  app_.processCommands();
  EXPECT_EQ(script.Posees(), std::vector<int16_t>{1030});
  EXPECT_EQ(Octets(), avant);
}

TEST_F(DialoguesElements, TheEdgeBoxHidesAllEdgesOrShowsThemWithAReplay) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  kivtest::DialogueScripte script(app_);
  script.Presser("nseg").Presser("okok");
  DoubleClic(250000, 0);
  EXPECT_EQ(static_cast<Bloc*>(E(mur))->GetVisibilite() & 0xFFF, 0u);
  // Through the Edit menu this time: the box shows ticked; clearing it shows the twelve edges.
  bool cochee = false;
  script.Etape([&] { cochee = script.Item<BCheckBox>("nseg")->value() != 0; })
      .Presser("nseg")
      .Presser("okok");
  ASSERT_EQ(doc_->DoMenuChoice(319), 0);
  app_.processCommands();
  EXPECT_TRUE(cochee);
  EXPECT_EQ(static_cast<Bloc*>(E(mur))->GetVisibilite() & 0xFFF, 0xFFFu);
  EXPECT_EQ(script.Posees(), (std::vector<int16_t>{1030, 1030}));
}

TEST_F(DialoguesElements, TheBlockDialogReopensWhereItWasLeft) {
  Mur(0, 0, 500000, 0);
  kivtest::DialogueScripte script(app_);
  script.Etape([&] { script.Fenetre()->moveTo(platform::Point{333, 222}, false); })
      .Presser("cncl")
      .Presser("cncl");
  DoubleClic(250000, 0);
  DoubleClic(250000, 0);
  EXPECT_EQ(script.OuvertA(), (platform::Point{333, 222}));
  EXPECT_EQ(platform::rememberedPosition(kPlaceBloc), (platform::Point{333, 222}));
}

// An opening with a history and no frame: the frame section is hidden, 'keep' shows; clearing it
// drops the history, and OK writes the opening.
TEST_F(DialoguesElements, AnOpeningWithoutFrameDropsItsHistoryWhenKeepIsCleared) {
  ASSERT_EQ(Mur(0, 0, 500000, 0), 1u);
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
  ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
  host_.moveMouse(*vue_, Pixel(200000, 10000));
  Clic(200000, 10000);
  const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
  ASSERT_EQ(ouvs.size(), 1u);
  const uint32_t o = ouvs[0];
  ASSERT_TRUE(E(o)->HasHistorique());
  const std::vector<uint8_t> avant = Octets();
  kivtest::DialogueScripte script(app_);
  bool triangle = true, garder = false;
  script.Etape([&] {
    triangle = script.Item<platform::View>("DISB")->isShown();
    garder = script.Item<platform::View>("keep")->isShown();
  });
  script.Presser("keep").Presser("stab").Presser("cncl");
  EXPECT_EQ(E(o)->Edit(doc_), 0);
  EXPECT_EQ(Octets(), avant);
  EXPECT_FALSE(triangle);
  EXPECT_TRUE(garder);
  script.Presser("keep").Presser("stab").Presser("okok");
  EXPECT_EQ(E(o)->Edit(doc_), 1);
  EXPECT_EQ(script.Posees(), (std::vector<int16_t>{1036, 1036}));
  EXPECT_FALSE(E(o)->HasHistorique());
  EXPECT_TRUE(static_cast<Ouv*>(E(o))->IsOuvSansTab());
}

TEST(EditAll, EachValueItemTicksItsOwnApplyBox) {
  const struct {
    const char* valeur;
    const char* boite;
  } table[] = {{"coul", "bcou"}, {"csty", "bcot"}, {"epai", "bepa"}, {"forc", "bfrc"},
               {"hsty", "bbrs"}, {"lmnu", "bcal"}, {"refe", "bref"}, {"tran", "btra"},
               {"tsty", "btxt"}, {"txtr", "btxr"}};
  for (const auto& t : table) EXPECT_EQ(BoiteAuto(Code(t.valeur)), Code(t.boite)) << t.valeur;
  EXPECT_EQ(BoiteAuto(Code("DRAF")), 0u);
  // Nothing applies until the dialog says so.
  EditAllP p;
  for (uint8_t octet : {p.fCouleurOn, p.fCalqueOn, p.fReferenceOn, p.fStyleTexteOn,
                        p.fStyleCotationOn, p.fBrosseOn, p.fTextureOn, p.fEpaisseurOn,
                        p.fTransparenceOn, p.fForceOn, p.fSansHisto})
    EXPECT_EQ(octet, 0);
}

TEST_F(DialoguesElements, EditAllWritesOnlyTheTickedAttributesOfTheSelection) {
  const uint32_t a = Mur(0, 0, 500000, 0);
  const uint32_t b = Mur(0, 200000, 500000, 200000);
  E(a)->SetReference(7);
  E(b)->SetReference(8);
  ASSERT_TRUE(host_.chooseCommand(9997));
  Clic(250000, 0);
  Clic(250000, 200000, platform::kShiftKey);
  ASSERT_EQ(base_->GetNbSelection(0), 2u);
  base_->Unlock();
  {
    // The reference typed ticks its box; transparency ticked then its box cleared again.
    kivtest::DialogueScripte script(app_);
    uint8_t bref = 0;
    script.Mettre("refe", "99")
        .Etape([&] { bref = static_cast<uint8_t>(script.Item<BCheckBox>("bref")->value()); })
        .Presser("tran")
        .Presser("btra")
        .Presser("okok");
    ASSERT_EQ(doc_->DoMenuChoice(319), 0);
    EXPECT_EQ(script.Posees(), std::vector<int16_t>{1040});
    EXPECT_EQ(bref, 1);
  }
  EXPECT_EQ(E(a)->GetReference(), 99);
  EXPECT_EQ(E(b)->GetReference(), 99);
  EXPECT_FALSE(E(a)->Is(kElemTransparent));
  EXPECT_FALSE(E(b)->Is(kElemTransparent));
  // Confirmed without ticking anything: nothing changes.
  const std::vector<uint8_t> avant = Octets();
  {
    kivtest::DialogueScripte script(app_);
    script.Presser("okok");
    ASSERT_EQ(doc_->DoMenuChoice(319), 0);
  }
  EXPECT_EQ(Octets(), avant);
}

// Both edit-all dialogs over walls and points whose references and sizes differ. OK with nothing
// typed writes nothing, though the dialog's one field takes the keys as it opens and lets them go
// at OK. A key typed in that field ticks its apply box at once, before the field lets the keys go;
// the box unticked again before OK leaves that attribute alone on every element.
TEST_F(DialoguesElements, EditAllAppliesOnlyTheBoxesLeftTicked) {
  const uint32_t a = Mur(0, 0, 500000, 0);
  const uint32_t b = Mur(0, 200000, 500000, 200000);
  const uint32_t p = Ajouter(kTypePntB);
  const uint32_t q = Ajouter(kTypePntB);
  E(a)->SetReference(7);
  E(b)->SetReference(8);
  static_cast<PntB*>(E(p))->SetForce(1000.0);
  static_cast<PntB*>(E(q))->SetForce(3000.0);
  base_->SelectAll(doc_);
  ASSERT_EQ(base_->GetNbSelection(0), 4u);
  base_->Unlock();
  const std::vector<uint8_t> avant = Octets();
  const struct {
    bool points;
    const char* champ;
    const char* boite;
  } cas[] = {{false, "refe", "bref"}, {true, "forc", "bfrc"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.champ);
    {
      kivtest::DialogueScripte script(app_);
      bool cible = false;
      script.Etape([&] { cible = script.Item<platform::View>(c.champ)->isTarget(); })
          .Presser("okok");
      EXPECT_EQ(EditAllSelection(*base_, doc_, c.points), 1);
      EXPECT_TRUE(cible);
      EXPECT_TRUE(Octets() == avant);
    }
    kivtest::DialogueScripte script(app_);
    int32_t cochee = -1, decochee = -1;
    script.Cibler(c.champ)
        .Touche('5')
        .Etape([&] { cochee = script.Item<BCheckBox>(c.boite)->value(); })
        .Presser(c.boite)
        .Etape([&] { decochee = script.Item<BCheckBox>(c.boite)->value(); })
        .Presser("okok");
    EXPECT_EQ(EditAllSelection(*base_, doc_, c.points), 1);
    EXPECT_EQ(cochee, 1);
    EXPECT_EQ(decochee, 0);
    EXPECT_TRUE(Octets() == avant);
  }
  EXPECT_EQ(E(a)->GetReference(), 7);
  EXPECT_EQ(E(b)->GetReference(), 8);
  EXPECT_EQ(static_cast<PntB*>(E(q))->GetForce(), 3000.0);
}

// With only the openings scope on, the openings of the selected walls change and the walls do not.
TEST_F(DialoguesElements, EditAllWithOnlyTheOpeningsScopeChangesTheOpenings) {
  const uint32_t a = Mur(0, 0, 500000, 0);
  const uint32_t b = Mur(0, 200000, 500000, 200000);
  ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
  host_.moveMouse(*vue_, Pixel(200000, 10000));
  Clic(200000, 10000);
  const std::vector<uint32_t> ouvs = Vivants(kTypeOuverture);
  ASSERT_EQ(ouvs.size(), 1u);
  ASSERT_TRUE(host_.chooseCommand(9997));
  Clic(400000, 0);
  Clic(400000, 200000, platform::kShiftKey);
  ASSERT_EQ(base_->GetNbSelection(0), 2u);
  base_->Unlock();
  kivtest::DialogueScripte script(app_);
  script.Mettre("refe", "55").Presser("celm").Presser("chui").Presser("okok");
  ASSERT_EQ(doc_->DoMenuChoice(319), 0);
  EXPECT_EQ(E(ouvs[0])->GetReference(), 55);
  EXPECT_EQ(E(a)->GetReference(), 0);
  EXPECT_EQ(E(b)->GetReference(), 0);
}

// Edit-all over a text and a contour: the first item of the text style and hatch pop-ups adds a
// style through the style's dialog. An add cancelled leaves the boxes, the pop-ups and the document
// as they were; an add made shows the new style, ticks the apply box, and OK gives it to the
// element of that kind.
TEST_F(DialoguesElements, EditAllStylePopUpsAddAStyleThatTheSelectionTakes) {
  InstallerDialoguesStyles();
  struct Retrait {
    ~Retrait() { RetirerDialoguesStyles(); }
  } retrait;
  const uint32_t texte = Ajouter(kTypeTexte);
  const uint32_t contour = Ajouter(kTypeContour);
  base_->SelectAll(doc_);
  ASSERT_EQ(base_->GetNbSelection(0), 2u);
  base_->Unlock();
  STxtListe* textes = base_->GetListeStyleTxt();
  SHachureListe* hachures = base_->GetListeHachure();
  const uint32_t nbTextes = textes->GetNbElem(), nbHachures = hachures->GetNbElem();
  const uint32_t brosse = E(contour)->GetBrosse();
  const std::vector<uint8_t> avant = Octets();

  // What the dialog shows once the pop-ups have been used: the boxes and the pop-ups' values.
  struct Etat {
    int32_t btxt = -1, bbrs = -1;
    uint32_t tsty = 0, hsty = 0;
  };
  auto Lire = [](kivtest::DialogueScripte& script, Etat& etat) {
    return [&script, &etat] {
      etat.btxt = script.Item<BCheckBox>("btxt")->value();
      etat.bbrs = script.Item<BCheckBox>("bbrs")->value();
      etat.tsty = script.Item<BPopMenu>("tsty")->GetVal();
      etat.hsty = script.Item<BPopMenu>("hsty")->GetVal();
    };
  };
  {
    kivtest::DialogueScripte script(app_);
    Etat debut, fin;
    script.Etape(Lire(script, debut))
        .Choisir("tsty", 1)
        .Mettre("name", "Annulee")
        .Presser("cncl")
        .Choisir("hsty", 1)
        .Mettre("name", "Annulee")
        .Presser("cncl")
        .Etape(Lire(script, fin))
        .Presser("okok");
    EXPECT_EQ(EditAllSelection(*base_, doc_, false), 1);
    EXPECT_EQ(script.Posees(), (std::vector<int16_t>{1040, kVueStyleTexte, kVueStyleHachure}));
    EXPECT_EQ(fin.btxt, 0);
    EXPECT_EQ(fin.bbrs, 0);
    EXPECT_EQ(fin.tsty, debut.tsty);
    EXPECT_EQ(textes->GetNbElem(), nbTextes);
    EXPECT_EQ(hachures->GetNbElem(), nbHachures);
    EXPECT_EQ(Octets(), avant);
  }
  kivtest::DialogueScripte script(app_);
  Etat fin;
  script.Choisir("tsty", 1)
      .Mettre("name", "Ajout")
      .Presser("okok")
      .Choisir("hsty", 1)
      .Mettre("name", "Ajout")
      .Presser("okok")
      .Etape(Lire(script, fin))
      .Presser("okok");
  EXPECT_EQ(EditAllSelection(*base_, doc_, false), 1);
  ASSERT_EQ(textes->GetNbElem(), nbTextes + 1);
  ASSERT_EQ(hachures->GetNbElem(), nbHachures + 1);
  const uint32_t styleAjoute = textes->GetNamedElementIndex("Ajout", 1);
  textes->Unlock();
  const uint32_t hachureAjoutee = hachures->GetNamedElementIndex("Ajout", 1);
  hachures->Unlock();
  EXPECT_EQ(fin.btxt, 1);
  EXPECT_EQ(fin.bbrs, 1);
  EXPECT_EQ(fin.tsty, styleAjoute);
  EXPECT_EQ(fin.hsty, hachureAjoutee);
  EXPECT_EQ(static_cast<Texte*>(E(texte))->GetStyleIndex(), styleAjoute);
  EXPECT_EQ(E(contour)->GetBrosse(), hachureAjoutee);
  EXPECT_NE(hachureAjoutee, brosse);
}

}  // namespace
