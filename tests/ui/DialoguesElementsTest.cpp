// The element dialogs in a document, answered by the scripted runner: a double click on a wall
// opens the block dialog, OK writes in one undo step, Cancel leaves the saved bytes as they were;
// the edge box hides the edges or shows them again with a replay; the Edit menu reaches the same
// dialog; the edit-all dialog ticks the apply box of a changed value, writes only what is ticked
// and leaves drawings alone unless switched; the block's two dialogs share one place.
#include <gtest/gtest.h>

#include "database/ElemBaseDial.h"
#include "elements/building/Ouv.h"
#include "params/ViewParams.h"
#include "tools/FoncOuv.h"
#include "platform/framework/Services.h"
#include "support/DialogueScripte.h"
#include "support/DocumentMemoire.h"
#include "tools/OutilsEssai.h"
#include "ui/BControles.h"
#include "ui/DialogueEditAll.h"
#include "ui/DialoguesElements.h"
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

}  // namespace
