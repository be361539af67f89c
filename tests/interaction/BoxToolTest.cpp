// The box tool (32208): two corners in any order give the database's box and the base parameters'
// six lengths; equal corners are refused; its rubber band shows the box once the first corner is
// in. The element-editing tool base: one click, the same point taken, the edited element redrawn
// when the tool goes.
#include <gtest/gtest.h>

#include <string>

#include "DocumentEssai.h"
#include "foundation/Messages.h"
#include "interaction/FoncDefBoite.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "render/TraceBase.h"

namespace {

using essai::Proche;

class BoxToolTest : public essai::DocumentInteraction {
 protected:
  // A click of the active tool at a model point.
  int16_t Clic(const XPoint3& p) {
    Fonction* outil = doc_->FonctionActive();
    outil->SetLastPntS(XPoint2(p.x, p.y), p, doc_->GetBase(), nullptr);
    return outil->DoMouseDown();
  }
  size_t Lignes() const { return port_.count("addLineToPoint") + port_.count("lineTo"); }
};

TEST_F(BoxToolTest, TwoCornersInAnyOrderGiveTheBox) {
  BaseDD* base = doc_->GetBase();
  BaseParam* param = doc_->GetPrefs()->fBaseParam;
  base->SetBoiteVisible(0);
  param->fBoiteVisible = 0;
  ASSERT_EQ(doc_->DoMenuChoice(FoncDefBoite::kCommande), 0);
  Fonction* outil = doc_->FonctionActive();
  ASSERT_EQ(outil->GetCommande(), 32208u);
  EXPECT_TRUE(outil->EstRepetitive());
  EXPECT_EQ(base->GetBoiteVisible(), 1) << "the box is shown as the tool starts";
  EXPECT_EQ(param->fBoiteVisible, 1);
  EXPECT_EQ(std::string(gAfficheMessageBuffer),
            "Define Visible Box: Click the first corner of the box.");

  struct Cas {
    XPoint3 a, b, mini, maxi;
  } cas[] = {
      {{300, 50, 10}, {100, 200, -5}, {100, 50, -5}, {300, 200, 10}},
      {{100, 50, -5}, {300, 200, 10}, {100, 50, -5}, {300, 200, 10}},
      // Corners that differ in one coordinate: a flat box.
      {{0, 0, 0}, {0, 250, 0}, {0, 0, 0}, {0, 250, 0}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(Clic(c.a), 0);
    EXPECT_EQ(outil->GetEtape(), 1);
    EXPECT_EQ(Clic(c.b), 0);
    EXPECT_EQ(outil->GetEtape(), 0) << "ready for the next box";
    XPoint3 mini, maxi;
    base->GetBoite(&mini, &maxi);
    EXPECT_TRUE(Proche(mini, c.mini));
    EXPECT_TRUE(Proche(maxi, c.maxi));
    EXPECT_TRUE(
        Proche(XPoint3(param->fXMin.Get(), param->fYMin.Get(), param->fZMin.Get()), c.mini));
    EXPECT_TRUE(
        Proche(XPoint3(param->fXMax.Get(), param->fYMax.Get(), param->fZMax.Get()), c.maxi));
  }
  EXPECT_TRUE(doc_->isChanged());

  // The same corner twice (the same point taken as a second click): refused with message 5, the
  // box kept.
  auto* boite = static_cast<FoncDefBoite*>(outil);
  EXPECT_EQ(Clic(XPoint3(7, 7, 7)), 0);
  boite->SetLastPntS(XPoint2(8, 8), XPoint3(7, 7, 7), base, nullptr);
  EXPECT_EQ(boite->DoMouseDown(), -1);
  EXPECT_EQ(std::string(gAfficheMessageBuffer), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_EQ(outil->GetEtape(), 0);
  XPoint3 mini, maxi;
  base->GetBoite(&mini, &maxi);
  EXPECT_TRUE(Proche(maxi, XPoint3(0, 250, 0)));
}

TEST_F(BoxToolTest, RubberBandShowsTheBoxOnceTheFirstCornerIsIn) {
  ASSERT_EQ(doc_->DoMenuChoice(FoncDefBoite::kCommande), 0);
  doc_->GetPrefs()->fTrame->fActive = 0;
  host_.moveMouse(*vue_, {300, 300});
  const size_t sansBoite = Lignes();
  port_.clearLog();
  host_.moveMouse(*vue_, {300, 300});
  EXPECT_EQ(Lignes(), sansBoite) << "no box before the first corner";

  host_.click(*vue_, {100, 120});
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 1);
  port_.clearLog();
  host_.moveMouse(*vue_, {300, 300});
  EXPECT_GT(Lignes(), sansBoite);
}

// Escape with the pointer still: the box abandoned goes from the screen at once; the fresh tool's
// band waits for the next move.
TEST_F(BoxToolTest, EscapeTakesTheAbandonedBoxOffWithThePointerStill) {
  ASSERT_EQ(doc_->DoMenuChoice(FoncDefBoite::kCommande), 0);
  doc_->GetPrefs()->fTrame->fActive = 0;
  host_.click(*vue_, {100, 120});
  host_.moveMouse(*vue_, {300, 300});
  ASSERT_TRUE(vue_->BandeAffichee());

  port_.clearLog();
  host_.advanceClock(platform::doubleClickTicks() + 1);
  const platform::KeyEvent echap = platform::KeyEvent::ofChar(
      platform::kEscapeChar, platform::kNoModifier, platform::kEscapeKeyCode);
  host_.pressKey(echap);
  host_.releaseKey(echap);
  app_.processCommands();
  host_.updateAll();
  ASSERT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  EXPECT_GT(port_.count("copyBits") + port_.count("eraseRect"), 0u)
      << "the view was not drawn again: the box stays on the screen";
  EXPECT_FALSE(vue_->BandeAffichee());
  EXPECT_EQ(Lignes(), 0u) << "a band is still drawn";

  // The next move draws the fresh tool's band, without the box.
  port_.clearLog();
  host_.moveMouse(*vue_, {300, 300});
  EXPECT_TRUE(vue_->BandeAffichee());
  const size_t croix = Lignes();
  port_.clearLog();
  host_.click(*vue_, {100, 120});
  host_.moveMouse(*vue_, {300, 300});
  EXPECT_GT(Lignes(), croix);
}

TEST_F(BoxToolTest, EditingToolBaseTakesOneClickAndRedrawsItsElementWhenItGoes) {
  const uint32_t id = AjouterSegment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  UpdateScreenClipping(*doc_->GetBase(), Dessin(), 0);
  auto* outil = new FoncDeformer(1006);
  ASSERT_EQ(doc_->ActiverOutil(outil, 0), 0);
  EXPECT_EQ(outil->GetNbClicks(), 1);
  // Each click runs Do, the same point included; the base's Do refuses.
  EXPECT_EQ(Clic(XPoint3(5, 5, 0)), -1);
  EXPECT_EQ(Clic(XPoint3(5, 5, 0)), -1);

  // Replaced by another tool: the edited element's family is drawn again; an element that is
  // gone draws nothing.
  outil->SetElementEdite(id);
  port_.clearLog();
  vue_->GetDessin()->GetDrawPort(&port_, 0);
  outil->DoBeforeDelete(0);
  EXPECT_GT(Lignes(), 0u);
  EXPECT_FALSE(doc_->GetBase()->IsLocked());
  port_.clearLog();
  outil->SetElementEdite(999);
  outil->DoBeforeDelete(0);
  EXPECT_TRUE(port_.log().empty());
  vue_->GetDessin()->ReleaseDrawPort(&port_, 0);
}

}  // namespace
