// The manipulation tools: moves, rotations, half turns, mirrors, scalings and arcs of the
// selection by clicks, in place or by copies; the first click selecting when nothing is; Option
// starting again; the reflection's preview; a copy without room refused.
#include <gtest/gtest.h>

#include <cmath>

#include "DocumentEssai.h"
#include "database/ElemBase.h"
#include "elements/drafting/PntB.h"
#include "foundation/Messages.h"
#include "interaction/FoncManipulation.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/Memory.h"
#include "render/TraceBase.h"

namespace {

using essai::Proche;

// Drives the manipulation tools through the document's menu commands and compares the database
// with positions worked out by hand. A test adds points or segments, selects them, starts a tool
// with Outil, then feeds model points to the active tool through Clic. The results are read back
// by ID with Pt and Selectionne. IDs are taken to run from 1 in the order of insertion, so the
// element count doubles as the ID of the last copy. Selection, keyboard modifiers and select_
// settings carry over from one click or loop pass to the next, so tests with several passes reset
// what matters to them.
class ManipulationTest : public essai::DocumentInteraction {
 protected:
  void SetUp() override {
    essai::DocumentInteraction::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone; without this test the
    // lines below would go through a null doc_.
    if (HasFatalFailure()) return;
    // Grid snapping is off, so the expected coordinates do not depend on the grid's step.
    doc_->GetPrefs()->fTrame->fActive = 0;
    base_ = doc_->GetBase();
    select_ = doc_->GetPrefs()->fSelectParam;
    // One pixel (5000 units at the view's scale): a click picks only what is under it.
    select_->fRayon.Set(1);
  }

  // Adds a point element and gives its ID. It is built in place in room obtained from the
  // database, filled before AjouterElement, and its ID is read before the Unlock. The screen
  // clipping is then brought up to date for the new element.
  uint32_t Point(const XPoint3& p) {
    base_->Unlock();
    void* lieu = base_->GetNouveau(sizeof(PntB));
    EXPECT_NE(lieu, nullptr);
    ElemBase* e = ConstruireElem(lieu, kTypePntB);
    e->IElemBase(base_, nullptr);
    e->SetTailleMax(sizeof(PntB));
    static_cast<PntB*>(e)->SetPnt(&p);
    EXPECT_EQ(base_->AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    base_->Unlock();
    UpdateScreenClipping(*base_, Dessin(), 0);
    return id;
  }
  uint32_t Segment(const XPoint3& a, const XPoint3& b) {
    const uint32_t id = AjouterSegment(a, b);
    UpdateScreenClipping(*base_, Dessin(), 0);
    return id;
  }
  // Copies point i of the element out before unlocking the database, so the result stays good
  // after later changes. For a segment, 0 is the start and 1 the end. The ID must exist, as the
  // element is used without a null test.
  XPoint3 Pt(uint32_t id, uint32_t i = 0) {
    XPoint3 p;
    base_->GetElemBase(id)->GetPt(&p, i);
    base_->Unlock();
    return p;
  }
  bool Selectionne(uint32_t id) {
    const bool s = base_->GetElemBase(id)->Is(kElemSelect);
    base_->Unlock();
    return s;
  }
  uint32_t NbSelection() { return base_->GetNbSelection(0); }

  // The second check makes sure that the tool now active is the one asked for. An ASSERT that
  // fails here leaves this helper but not the calling test, which goes on with whatever tool is
  // active.
  void Outil(int16_t commande) {
    ASSERT_EQ(doc_->DoMenuChoice(commande), 0);
    ASSERT_EQ(doc_->FonctionActive()->GetCommande(), static_cast<uint32_t>(commande));
  }
  // A click of the active tool at a model point.
  int16_t Clic(const XPoint3& p, platform::Modifiers m = platform::kNoModifier) {
    // The modifiers live in the shared keyboard state, so they are set before DoMouseDown and put
    // back afterwards; otherwise an Option click would turn the following clicks into Option
    // clicks.
    platform::keyboardState().setModifiers(m);
    Fonction* outil = doc_->FonctionActive();
    outil->SetLastPntS(XPoint2(p.x, p.y), p, base_, nullptr);
    const int16_t r = outil->DoMouseDown();
    platform::keyboardState().setModifiers(platform::kNoModifier);
    return r;
  }

  BaseDD* base_ = nullptr;
  SelectParam* select_ = nullptr;
};

TEST_F(ManipulationTest, ArcCopiesKeepTheirOrientationAndFollowTheArc) {
  // The three clicks are the centre, the start and the end direction. From (100000, 0) to (0,
  // 30000) is a quarter turn, and the end's distance of 30000 does not count: the copies stay at
  // radius 100000. A repetition of 4 includes the source, hence three copies at 90, 180 and 270
  // degrees.
  const uint32_t p = Point(XPoint3(100000, 0, 0));
  select_->fRepetition.Set(4);
  ASSERT_EQ(doc_->DoMenuChoice(110), 0);
  Outil(11013);
  Clic(XPoint3(0, 0, 0));
  Clic(XPoint3(100000, 0, 0));
  EXPECT_EQ(Clic(XPoint3(0, 30000, 0)), 0);
  ASSERT_EQ(base_->GetNbElem(), 4u);
  EXPECT_TRUE(Proche(Pt(p), XPoint3(100000, 0, 0)));
  EXPECT_TRUE(Proche(Pt(2), XPoint3(0, 100000, 0), 1e-6));
  EXPECT_TRUE(Proche(Pt(3), XPoint3(-100000, 0, 0), 1e-6));
  EXPECT_TRUE(Proche(Pt(4), XPoint3(0, -100000, 0), 1e-6));
  // A selection of points has a flat volume, which the first click takes for no selection: the
  // selection goes after the action.
  EXPECT_EQ(NbSelection(), 0u);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
}

TEST_F(ManipulationTest, ArcMoveOnALine) {
  struct Cas {
    XPoint3 fin, attendu;
  } cas[] = {
      // Beyond the centre: the opposite point (half a turn).
      {XPoint3(-50000, 0, 0), XPoint3(-100000, 0, 0)},
      // On the start's side: nothing moves.
      {XPoint3(300000, 0, 0), XPoint3(100000, 0, 0)},
      {XPoint3(0, -70000, 0), XPoint3(0, -100000, 0)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fin.x);
    const uint32_t p = Point(XPoint3(100000, 0, 0));
    // Points from the earlier passes are still in the database; deselecting them leaves the new
    // one as the sole element to move.
    base_->DeselectAll(doc_, 0);
    base_->GetElemBase(p)->FlagON(kElemSelect);
    base_->Unlock();
    Outil(11004);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(100000, 0, 0));
    Clic(c.fin);
    EXPECT_TRUE(Proche(Pt(p), c.attendu, 1e-6));
    // The new point's ID equals the element count, so an unchanged count shows that the move made
    // no copy.
    EXPECT_EQ(base_->GetNbElem(), p);
  }
}

TEST_F(ManipulationTest, EachCommandMovesOrCopiesAsManyAsItSays) {
  // The repetition counts the source: 3 gives two copies. Command 11010 with a step of 10000
  // therefore ends at 100000 + 2 x 10000 = 120000, and 11008 turns its last copy by 2 x 90
  // degrees, to (-100000, 0).
  select_->fRepetition.Set(3);
  select_->fAngleRotation.Set(90.0 * TAngle::kPi / 180);
  // Scalings work on the distance to the first click. For a start at 100000 and a centre at 50000,
  // 11019 halves the 50000 between them and gives 75000; the second copy of 11017 doubles it twice
  // and gives 50000 + 200000 = 250000. About the origin, the second copy of 11020 is halved twice:
  // 25000.
  struct Cas {
    int16_t commande;
    std::vector<XPoint3> clics;
    uint32_t copies;
    XPoint3 attendu;  // where the segment's start ends (the last copy's for copying commands)
  } cas[] = {
      {11000, {{0, 0, 0}, {10000, 20000, 0}}, 0, {110000, 20000, 0}},
      {11010, {{0, 0, 0}, {10000, 0, 0}}, 2, {120000, 0, 0}},
      {11002, {{50000, 0, 0}}, 0, {0, 0, 0}},
      {11015, {{50000, 0, 0}}, 1, {0, 0, 0}},
      {11007, {{0, 0, 0}}, 0, {0, 100000, 0}},
      {11008, {{0, 0, 0}}, 2, {-100000, 0, 0}},
      {11001, {{0, 0, 0}, {10000, 0, 0}, {0, 5000, 0}}, 0, {0, 100000, 0}},
      {11012, {{0, 0, 0}, {10000, 0, 0}, {0, 5000, 0}}, 2, {-100000, 0, 0}},
      // The mirror line through (50000, 0) and (50000, 1000).
      {11003, {{50000, 0, 0}, {50000, 1000, 0}}, 0, {0, 0, 0}},
      {11016, {{50000, 0, 0}, {50000, 1000, 0}}, 1, {0, 0, 0}},
      // Scaling by 2 about (50000, 0) carried to (50000, 10000).
      {11005, {{50000, 0, 0}, {50000, 10000, 0}}, 0, {150000, 10000, 0}},
      {11019, {{50000, 0, 0}, {50000, 0, 0}}, 0, {75000, 0, 0}},
      {11017, {{50000, 0, 0}, {50000, 0, 0}}, 2, {250000, 0, 0}},
      {11020, {{0, 0, 0}, {0, 0, 0}}, 2, {25000, 0, 0}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    // Segments of earlier passes stay, since undo takes back the tool's action and not the segment
    // added here. Counts are therefore relative to this pass's start.
    const uint32_t avant = base_->GetNbElem();
    const uint32_t p = Segment(XPoint3(100000, 0, 0), XPoint3(100000, 10000, 0));
    base_->DeselectAll(doc_, 0);
    base_->GetElemBase(p)->FlagON(kElemSelect);
    base_->Unlock();
    Outil(c.commande);
    for (const XPoint3& q : c.clics) EXPECT_EQ(Clic(q), 0);
    EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
    ASSERT_EQ(base_->GetNbElem(), avant + 1 + c.copies);
    // The last element is the last copy, or the segment itself when the command moves in place.
    EXPECT_TRUE(Proche(Pt(base_->GetNbElem()), c.attendu, 1e-6));
    if (c.copies > 0) {
      EXPECT_TRUE(Proche(Pt(p), XPoint3(100000, 0, 0))) << "the source stays";
      EXPECT_FALSE(Selectionne(p));
    }
    // One element is left selected even after two copies, and the check above shows that it is not
    // the source.
    EXPECT_EQ(NbSelection(), 1u);
    // Each action is one undo step.
    ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
    EXPECT_EQ(base_->GetNbElem(), avant + 1);
    EXPECT_TRUE(Proche(Pt(p), XPoint3(100000, 0, 0)));
  }
}

TEST_F(ManipulationTest, TheFirstClickSelectsWhenNothingIsAndTheSelectionGoesAfter) {
  select_->fRepetition.Set(3);
  const uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  Outil(11010);
  auto* outil = dynamic_cast<FoncManipulation*>(doc_->FonctionActive());
  ASSERT_NE(outil, nullptr);
  // Nothing is selected yet, so this click does two jobs: it picks the segment under it and serves
  // as the start of the move.
  Clic(XPoint3(50000, 0, 0));
  EXPECT_TRUE(outil->SelectionParPremierClic());
  EXPECT_TRUE(Selectionne(s));
  Clic(XPoint3(50000, 30000, 0));
  ASSERT_EQ(base_->GetNbElem(), 3u);
  // The clicks are 30000 apart in y, so the second copy, element 3, starts at 2 x 30000 = 60000.
  EXPECT_TRUE(Proche(Pt(3), XPoint3(0, 60000, 0)));
  EXPECT_EQ(NbSelection(), 0u) << "the copies are not left selected either";

  // Nothing selected and nothing under the click: the action changes nothing.
  Clic(XPoint3(900000, 900000, 0));
  Clic(XPoint3(900000, 950000, 0));
  EXPECT_EQ(base_->GetNbElem(), 3u);
  EXPECT_TRUE(Proche(Pt(s), XPoint3(0, 0, 0)));
}

TEST_F(ManipulationTest, OptionStartsAgainAndTheSameSpotWaitsForAnotherClick) {
  const uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  ASSERT_EQ(doc_->DoMenuChoice(110), 0);
  Outil(11000);
  Clic(XPoint3(0, 0, 0));
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 1);
  // The second click on the spot of the first is not taken.
  EXPECT_EQ(Clic(XPoint3(0, 0, 0)), -1);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 1);
  // With Option the click is not used as the end point: the tool goes back to step 0, the
  // selection is emptied and the segment stays put. That is why command 110 is given again before
  // the next tool.
  Clic(XPoint3(0, 10000, 0), platform::kOptionKey);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  EXPECT_EQ(NbSelection(), 0u);
  EXPECT_TRUE(Proche(Pt(s), XPoint3(0, 0, 0)));

  // The fixed rotations take Option as a plain click.
  ASSERT_EQ(doc_->DoMenuChoice(110), 0);
  Outil(11007);
  Clic(XPoint3(0, 0, 0), platform::kOptionKey);
  // The angle is not set in this test; the expected end is that of a 30 degree turn, about
  // (86602.5, 50000). The segment's start is the centre and would not move, so the end point is
  // the one compared.
  EXPECT_TRUE(Proche(
      Pt(s, 1), XPoint3(100000 * std::cos(TAngle::kPi / 6), 100000 * std::sin(TAngle::kPi / 6), 0),
      1e-6));
}

TEST_F(ManipulationTest, TheMirrorIsPreviewedAsItWillBeMade) {
  const uint32_t p = Point(XPoint3(100000, 0, 0));
  ASSERT_EQ(doc_->DoMenuChoice(110), 0);
  for (int16_t commande : {11003, 11016}) {
    SCOPED_TRACE(commande);
    Outil(commande);
    auto* outil = dynamic_cast<FoncManipulation*>(doc_->FonctionActive());
    Clic(XPoint3(50000, 0, 0));
    XPoint3 pointeur(50000, 1000, 0);
    port_.clearLog();
    // Moving the pointer is enough to build the matrix, without a second click. The mirror line is
    // x = 50000, so 100000 goes to 50000 - 50000 = 0.
    outil->Reticule(pointeur);
    XPoint3 image(100000, 0, 0);
    outil->GetMatrice().Transforme(&image, 1);
    EXPECT_TRUE(Proche(image, XPoint3(0, 0, 0), 1e-6));
    EXPECT_TRUE(Proche(Pt(p), XPoint3(100000, 0, 0))) << "the preview changes nothing";
    // Drops the pending first click, so the mirror is never carried out and the next command
    // starts from the same point.
    outil->SetEtape(0);
  }
}

TEST_F(ManipulationTest, ACopyWithoutRoomIsRefusedWithMessage5) {
  // AjouterSegment is used directly, so the clipping is updated once for the 400 segments rather
  // than after each.
  for (int i = 0; i < 400; ++i) AjouterSegment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  UpdateScreenClipping(*base_, Dessin(), 0);
  ASSERT_EQ(doc_->DoMenuChoice(110), 0);
  Outil(11010);
  Clic(XPoint3(0, 0, 0));
  // Emptied so that the text compared below can come from the refused click and not from an
  // earlier prompt.
  gAfficheMessageBuffer[0] = 0;
  {
    // The limit covers the second click alone: the tool is started and its first point taken with
    // memory available, and the limit ends with the block, before the checks.
    platform::ScopedAllocationLimit plein(0);
    Clic(XPoint3(0, 50000, 0));
  }
  EXPECT_EQ(std::string(gAfficheMessageBuffer), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_EQ(base_->GetNbElem(), 400u);
  EXPECT_TRUE(Proche(Pt(1), XPoint3(0, 0, 0)));
}

TEST_F(ManipulationTest, SelectedElementsLockedOrOnAHiddenLayerStay) {
  for (uint32_t masque : {kElemCalqueEditable, kElemCalqueVisible, kElemVivant}) {
    SCOPED_TRACE(masque);
    const uint32_t libre = Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    const uint32_t pris = Segment(XPoint3(0, 50000, 0), XPoint3(100000, 50000, 0));
    ASSERT_EQ(doc_->DoMenuChoice(110), 0);
    // The flag is removed after command 110, so the element is already selected when it becomes
    // unavailable; this tests the move's own filter rather than the selection's.
    base_->GetElemBase(pris)->FlagOFF(masque);
    base_->Unlock();
    Outil(11000);
    Clic(XPoint3(0, 0, 0));
    Clic(XPoint3(0, 20000, 0));
    EXPECT_TRUE(Proche(Pt(libre), XPoint3(0, 20000, 0)));
    EXPECT_TRUE(Proche(Pt(pris), XPoint3(0, 50000, 0)));
    base_->DeselectAll(doc_, 0);
    base_->GetElemBase(pris)->FlagON(masque);
    // Both segments are left unselected and not displayable, because the next pass adds a new pair
    // at the same coordinates.
    base_->GetElemBase(pris)->FlagOFF(kElemSelect);
    base_->GetElemBase(libre)->FlagOFF(kElemAffichable);
    base_->GetElemBase(pris)->FlagOFF(kElemAffichable);
    base_->Unlock();
  }
}

TEST_F(ManipulationTest, TheThreePointRotationTakesItsLastClickInThePlaneOfTheCentre) {
  // Another plane is expected when fDeplacerGreen is on and the command is one of the three-point
  // rotations, 11001 or 11012. With the setting off, or for the arc move 11004, the answer stays
  // false even at the last click.
  struct Cas {
    int16_t commande;
    uint8_t drapeau;
    bool autre;
  } cas[] = {{11001, 1, true}, {11012, 1, true}, {11001, 0, false}, {11004, 1, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    select_->fDeplacerGreen = c.drapeau;
    Outil(c.commande);
    Fonction* outil = doc_->FonctionActive();
    XPoint3 origine;
    XVecteur3 normale;
    Clic(XPoint3(0, 0, 5000));
    EXPECT_FALSE(outil->UseAutreGreen(origine, normale)) << "only for the last click";
    Clic(XPoint3(10000, 0, 0));
    ASSERT_EQ(outil->UseAutreGreen(origine, normale), c.autre);
    if (c.autre) {
      // The plane passes through the centre, at height 5000, although the second click was at
      // height 0. Its normal is vertical and points up; its length is left open.
      EXPECT_TRUE(Proche(origine, XPoint3(0, 0, 5000)));
      EXPECT_NEAR(normale.x, 0, 1e-9);
      EXPECT_NEAR(normale.y, 0, 1e-9);
      EXPECT_GT(normale.z, 0);
    }
    outil->SetEtape(0);
  }
}

}  // namespace
