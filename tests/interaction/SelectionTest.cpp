// The selection tool as the default tool of a document: clicks and Shift clicks, the click hold,
// box selection in both directions, dragging the selection (move, Option copy, rotation), the
// double-click, the elements it never takes, the selection kept or dropped by the next tool, and
// the transforms' refusal when a copy finds no room.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "DocumentEssai.h"
#include "database/ElemBase.h"
#include "database/ElemBaseDial.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/PntB.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "interaction/FoncSelect.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/Memory.h"
#include "platform/framework/Commands.h"
#include "render/TraceBase.h"

namespace {

using essai::Proche;

std::string Lire(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SelectionTest : public essai::DocumentInteraction {
 protected:
  void SetUp() override {
    essai::DocumentInteraction::SetUp();
    if (HasFatalFailure()) return;
    doc_->GetPrefs()->fTrame->fActive = 0;
    base_ = doc_->GetBase();
  }

  // Every element's flags are read again after a change of the database.
  void Montrer() { UpdateScreenClipping(*base_, Dessin(), 0); }

  uint32_t Segment(const XPoint3& a, const XPoint3& b) {
    const uint32_t id = AjouterSegment(a, b);
    Montrer();
    return id;
  }

  bool Selectionne(uint32_t id) {
    ElemBase* e = base_->GetElemBase(id);
    const bool s = e != nullptr && e->Is(kElemSelect);
    base_->Unlock();
    return s;
  }
  void Flag(uint32_t id, uint32_t masque, bool on) {
    base_->GetElemBase(id)->SetFlag(masque, on);
    base_->Unlock();
  }
  XPoint3 Pt(uint32_t id, uint32_t i) {
    XPoint3 p;
    base_->GetElemBase(id)->GetPt(&p, i);
    base_->Unlock();
    return p;
  }

  void Clic(const XPoint3& p, platform::Modifiers m = platform::kNoModifier) {
    const platform::Point px = Pixel(p);
    host_.moveMouse(*vue_, px, m);
    host_.pressMouse(*vue_, px, m);
    host_.releaseMouse(*vue_, px, m);
  }
  void GlisserPixels(platform::Point a, platform::Point b,
                     platform::Modifiers m = platform::kNoModifier) {
    host_.moveMouse(*vue_, a, m);
    host_.pressMouse(*vue_, a, m);
    host_.moveMouse(*vue_, {(a.x + b.x) / 2, (a.y + b.y) / 2}, m);
    host_.moveMouse(*vue_, b, m);
    host_.releaseMouse(*vue_, b, m);
  }
  void Glisser(const XPoint3& a, const XPoint3& b, platform::Modifiers m = platform::kNoModifier) {
    GlisserPixels(Pixel(a), Pixel(b), m);
  }

  // Each line or polyline drawn starts with one move.
  size_t Lignes() const { return port_.count("moveToPoint"); }
  // The lines the rubber band draws beyond its crosshair while the selection is dragged 30
  // pixels from p; the pointer then comes back to p and is released, which moves nothing.
  size_t Apercu(const XPoint3& p) {
    const platform::Point a = Pixel(p), b{a.x + 30, a.y};
    port_.clearLog();
    host_.moveMouse(*vue_, b);
    const size_t croix = Lignes();
    host_.moveMouse(*vue_, a);
    host_.pressMouse(*vue_, a);
    port_.clearLog();
    host_.moveMouse(*vue_, b);
    const size_t n = Lignes();
    host_.moveMouse(*vue_, a);
    host_.releaseMouse(*vue_, a);
    return n - croix;
  }

  BaseDD* base_ = nullptr;
};

TEST_F(SelectionTest, TheDefaultToolIsTheMovingSelectionTool) {
  auto* outil = dynamic_cast<FoncSelect*>(doc_->FonctionActive());
  ASSERT_NE(outil, nullptr);
  EXPECT_EQ(outil->GetCommande(), FoncSelect::kCommandeDeplacement);
  EXPECT_EQ(doc_->GetCommandeActive(), TKivDoc::kCommandeOutilDefaut);
  ASSERT_EQ(doc_->DoMenuChoice(9996), 0);
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), FoncSelect::kCommandeRotation);
  // Select all keeps the rotating variant.
  ASSERT_EQ(doc_->DoMenuChoice(110), 0);
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), FoncSelect::kCommandeRotation);
  ASSERT_EQ(doc_->DoMenuChoice(316), 0);
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), FoncSelect::kCommandeDeplacement);
}

// Over the drawing view the pointer shows what a drag does: the moving selection tool's cursors,
// the rotating one's, the plain arrow for other tools and while the view is not the target.
TEST_F(SelectionTest, ThePointerShowsWhatADragOfTheToolDoes) {
  const platform::Point a{200, 200}, b{260, 230};
  ASSERT_TRUE(app_.setTarget(vue_));
  struct Cas {
    int16_t commande;
    int16_t survol, glisse;
  } cas[] = {{9997, 1001, 1002}, {9996, 1003, 1004}, {32010, platform::kArrowCursor,
                                                     platform::kArrowCursor}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    ASSERT_EQ(doc_->DoMenuChoice(c.commande), 0);
    host_.moveMouse(*vue_, a);
    EXPECT_EQ(host_.cursor(), c.survol);
    host_.pressMouse(*vue_, a);
    host_.moveMouse(*vue_, b);
    EXPECT_EQ(host_.cursor(), c.glisse);
    // Released, what the tool active then gives (a one-shot tool hands back to the one before).
    host_.releaseMouse(*vue_, b);
    EXPECT_EQ(host_.cursor(), vue_->cursorAt(b));
  }
  ASSERT_EQ(doc_->DoMenuChoice(9997), 0);
  app_.setTarget(&app_);
  host_.moveMouse(*vue_, a);
  EXPECT_EQ(host_.cursor(), platform::kArrowCursor);
}

TEST_F(SelectionTest, ClicksSelectOneElementAndShiftTogglesOne) {
  const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  const uint32_t b = Segment(XPoint3(0, 100000, 0), XPoint3(200000, 100000, 0));
  Clic(XPoint3(100000, 0, 0));
  EXPECT_TRUE(Selectionne(a));
  EXPECT_FALSE(Selectionne(b));
  Clic(XPoint3(100000, 100000, 0));
  EXPECT_FALSE(Selectionne(a)) << "a click on another element leaves it the only one selected";
  EXPECT_TRUE(Selectionne(b));
  Clic(XPoint3(100000, 0, 0), platform::kShiftKey);
  EXPECT_TRUE(Selectionne(a));
  EXPECT_TRUE(Selectionne(b)) << "Shift adds";
  Clic(XPoint3(100000, 100000, 0), platform::kShiftKey);
  EXPECT_TRUE(Selectionne(a));
  EXPECT_FALSE(Selectionne(b)) << "Shift toggles one and leaves the rest";
  Clic(XPoint3(100000, 500000, 0));
  EXPECT_FALSE(Selectionne(a)) << "a click on nothing deselects everything";
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);

  // The selection sound, when the preference asks for it, for each change of one element.
  ASSERT_NE(gPref, nullptr);
  const uint8_t bip = gPref->fBipSelection;
  gPref->fBipSelection = 1;
  const int avant = host_.beeps();
  Clic(XPoint3(100000, 0, 0));
  Clic(XPoint3(100000, 0, 0), platform::kShiftKey);
  EXPECT_GT(host_.beeps(), avant);
  const int apres = host_.beeps();
  Clic(XPoint3(100000, 500000, 0));
  EXPECT_EQ(host_.beeps(), apres) << "a click on nothing is silent";
  gPref->fBipSelection = 0;
  Clic(XPoint3(100000, 0, 0));
  EXPECT_EQ(host_.beeps(), apres);
  gPref->fBipSelection = bip;
}

// The file does not keep the selection: clicks that select or let go leave the document as it
// was saved; a drag that moves the selection changes it.
TEST_F(SelectionTest, OnlyAClickThatChangesWhatIsSavedChangesTheDocument) {
  auto changePar = [&](const XPoint3& p) {
    doc_->setChanged(false);
    Clic(p);
    return doc_->isChanged();
  };
  EXPECT_FALSE(changePar(XPoint3(100000, 500000, 0))) << "a click on the empty paper";
  const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  EXPECT_FALSE(changePar(XPoint3(100000, 500000, 0))) << "nothing selected to let go";
  EXPECT_FALSE(changePar(XPoint3(100000, 0, 0))) << "the segment selected";
  ASSERT_TRUE(Selectionne(a));
  EXPECT_FALSE(changePar(XPoint3(100000, 500000, 0))) << "the selection let go";
  EXPECT_FALSE(Selectionne(a));
  Clic(XPoint3(100000, 0, 0));
  ASSERT_TRUE(Selectionne(a));
  doc_->setChanged(false);
  GlisserPixels(Pixel(XPoint3(100000, 0, 0)), Pixel(XPoint3(100000, 100000, 0)));
  EXPECT_TRUE(doc_->isChanged()) << "the selection moved";
}

// A change of the selection shows at the view's next drawing, never the model's picture kept from
// before it: the click that selects a segment traces it in the selection colour, the click on
// nothing traces it again (Deselect All: EditionTest).
TEST_F(SelectionTest, TheViewShowsEachChangeOfTheSelectionAtOnce) {
  const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  const RGBColour rouge = BColor2RGBColor(CouleurSelection());
  // The strokes drawn through a change and the view's update after it, of one colour or all.
  auto traits = [&](const std::function<void()>& changer, const RGBColour* c) {
    port_.clearLog();
    changer();
    host_.updateAll();
    size_t n = 0;
    for (const platform::gfx::Record& r : port_.log())
      if (r.op == "strokePath" && (c == nullptr || (r.fore.red == c->red &&
                                                    r.fore.green == c->green &&
                                                    r.fore.blue == c->blue)))
        ++n;
    return n;
  };
  host_.updateAll();  // the model's picture is kept
  const platform::Point loin = Pixel(XPoint3(100000, 300000, 0));
  // A move of the pointer alone shows the kept picture and the band.
  const size_t bande = traits([&] { host_.moveMouse(*vue_, loin); }, nullptr);
  EXPECT_GT(traits([&] { Clic(XPoint3(100000, 0, 0)); }, &rouge), 0u) << "the click that selects";
  ASSERT_TRUE(Selectionne(a));
  EXPECT_GT(traits([&] { Clic(XPoint3(100000, 500000, 0)); }, nullptr), bande)
      << "the click on nothing";
  ASSERT_FALSE(Selectionne(a));
}

TEST_F(SelectionTest, APressThatWandersWithinTenPixelsIsAClick) {
  const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  const platform::Point p = Pixel(XPoint3(100000, 0, 0));
  host_.moveMouse(*vue_, p);
  host_.pressMouse(*vue_, p);
  host_.moveMouse(*vue_, {p.x + 9, p.y - 10});
  host_.moveMouse(*vue_, {p.x - 10, p.y + 4});
  host_.releaseMouse(*vue_, {p.x + 3, p.y + 2});
  EXPECT_TRUE(Selectionne(a));
  EXPECT_EQ(base_->GetNbElem(), 1u);
  EXPECT_TRUE(Proche(Pt(a, 0), XPoint3(0, 0, 0))) << "nothing moved";
}

// Escape with the selection tool deselects everything, whatever the clicks before it left
// selected; with nothing selected it says nothing: after a click beside everything, after a box
// drag whose release never came, after another Escape. No sound, and the tool stays.
TEST_F(SelectionTest, EscapeDeselectsQuietlyWhateverIsSelected) {
  const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  const XPoint3 milieu(100000, 0, 0), loin(500000, 500000, 0);
  const auto echap = [&] {
    // Two presses closer than a double click are one gesture of their own.
    host_.advanceClock(platform::doubleClickTicks() + 1);
    const platform::KeyEvent k = platform::KeyEvent::ofChar(
        platform::kEscapeChar, platform::kNoModifier, platform::kEscapeKeyCode);
    host_.pressKey(k);
    host_.releaseKey(k);
    app_.processCommands();
  };
  const struct {
    const char* quoi;
    std::function<void()> avant;
    bool selectionne;
  } cas[] = {
      {"nothing done", [] {}, false},
      {"a click on the segment", [&] { Clic(milieu); }, true},
      {"a click beside everything", [&] { Clic(loin); }, false},
      {"a box drag over the segment, its release lost",
       [&] {
         const platform::Point p = Pixel(XPoint3(-100000, -100000, 0)),
                               q = Pixel(XPoint3(300000, 100000, 0));
         host_.moveMouse(*vue_, p);
         host_.pressMouse(*vue_, p);
         host_.moveMouse(*vue_, q);
       },
       false},
      {"a box drag on nothing after a click, its release lost",
       [&] {
         Clic(milieu);
         const platform::Point p = Pixel(loin), q = Pixel(XPoint3(400000, 400000, 0));
         host_.moveMouse(*vue_, p);
         host_.pressMouse(*vue_, p);
         host_.moveMouse(*vue_, q);
       },
       true},
      {"an Escape", [&] { echap(); }, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    c.avant();
    EXPECT_EQ(Selectionne(a), c.selectionne);
    const Fonction* outil = doc_->FonctionActive();
    gAfficheMessageBuffer[0] = 0;
    const int sons = host_.beeps();
    echap();
    EXPECT_FALSE(Selectionne(a));
    // The prompt of Deselect All when something was deselected; else the line is left alone.
    const std::string ligne = gAfficheMessageBuffer;
    EXPECT_NE(ligne, GetKivMessage(550));
    if (!c.selectionne) {
      EXPECT_EQ(ligne, "");
    }
    EXPECT_EQ(host_.beeps(), sons) << "Escape sounded";
    EXPECT_EQ(doc_->FonctionActive(), outil);
    // The press the release of which was lost ends with the next one.
    Clic(loin);
  }
}

// The view drawn again after an Escape, while the hand still holds the key, shows the whole model:
// Escape twice quickly from another tool (the selection tool comes), Escape in the selection tool
// with something selected (deselected). The key delivered stops no redraw; once it is let go, an
// Escape seen down on the keyboard, its event not yet come, stops one again.
TEST_F(SelectionTest, AnEscapeStillHeldStopsNotTheRedrawItBringsAbout) {
  Segment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  Segment(XPoint3(0, 100000, 0), XPoint3(200000, 100000, 0));
  Segment(XPoint3(0, 200000, 0), XPoint3(200000, 200000, 0));
  // The keys are polled at every check (no time passes in the headless host).
  gPref->fIntervalleClavier = EReel(0.0);
  const platform::KeyEvent echap = platform::KeyEvent::ofChar(
      platform::kEscapeChar, platform::kNoModifier, platform::kEscapeKeyCode);
  // The strokes of the view's next update; of a whole redraw.
  const auto traits = [&] {
    port_.clearLog();
    host_.updateAll();
    return port_.only("lineTo").size();
  };
  const auto redessin = [&] {
    vue_->invalidateAll();
    return traits();
  };
  const size_t tout = redessin();
  ASSERT_GE(tout, 3u);
  platform::KeyboardState& clavier = platform::keyboardState();
  bool tenue = false;
  clavier.liveKeys = [&tenue](platform::KeyboardState::KeyMap& touches) {
    const uint8_t bit = static_cast<uint8_t>(1u << (platform::kEscapeKeyCode % 8));
    uint8_t& octet = touches[platform::kEscapeKeyCode / 8];
    octet = static_cast<uint8_t>(tenue ? octet | bit : octet & ~bit);
  };
  const struct {
    const char* quoi;
    std::function<void()> avant;
    int appuis;
  } cas[] = {
      {"twice quickly from Move", [&] { ASSERT_EQ(doc_->DoMenuChoice(11000), 0); }, 2},
      {"once with a segment selected", [&] { Clic(XPoint3(100000, 100000, 0)); }, 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    c.avant();
    host_.updateAll();
    host_.advanceClock(platform::doubleClickTicks() + 1);
    for (int i = 0; i < c.appuis; ++i) {
      if (i > 0) {
        tenue = false;
        host_.releaseKey(echap);
        host_.advanceClock(2);
      }
      tenue = true;
      host_.pressKey(echap);
    }
    app_.processCommands();
    EXPECT_EQ(doc_->FonctionActive()->GetCommande(), 9997u);
    EXPECT_EQ(traits(), tout) << "the key still held stopped the redraw";
    tenue = false;
    host_.releaseKey(echap);
    EXPECT_EQ(redessin(), tout);
  }
  tenue = true;
  EXPECT_LT(redessin(), tout) << "an Escape pressed during a redraw no longer stops it";
  tenue = false;
  clavier.liveKeys = nullptr;
}

TEST_F(SelectionTest, BoxesRightToLeftTakeBoxesLeftToRightUseTheInsideTest) {
  const uint32_t s = Segment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  const uint32_t loin = Segment(XPoint3(0, 300000, 0), XPoint3(100000, 300000, 0));
  const uint32_t aCheval = Segment(XPoint3(150000, 100000, 0), XPoint3(300000, 100000, 0));
  // A point element, which has an inside test of its own.
  base_->Unlock();
  void* lieu = base_->GetNouveau(sizeof(PntB));
  ASSERT_NE(lieu, nullptr);
  ElemBase* e = ConstruireElem(lieu, kTypePntB);
  e->IElemBase(base_, nullptr);
  e->SetTailleMax(sizeof(PntB));
  const XPoint3 ici(50000, 20000, 0);
  static_cast<PntB*>(e)->SetPnt(&ici);
  ASSERT_EQ(base_->AjouterElement(e, 0, 0), 0);
  const uint32_t point = e->GetID();
  base_->Unlock();
  Montrer();

  const XPoint3 gauche(-100000, -100000, 0), droite(200000, 150000, 0);
  // Right to left: both corners of each box inside.
  Glisser(droite, gauche);
  EXPECT_TRUE(Selectionne(s));
  EXPECT_TRUE(Selectionne(point));
  EXPECT_FALSE(Selectionne(loin));
  EXPECT_FALSE(Selectionne(aCheval));
  // Left to right: what says it is inside: a segment by its box, the point by its own test.
  Glisser(gauche, droite);
  EXPECT_TRUE(Selectionne(s));
  EXPECT_TRUE(Selectionne(point));
  EXPECT_FALSE(Selectionne(loin));
  EXPECT_FALSE(Selectionne(aCheval));
  // A box on nothing clears, unless Shift.
  Clic(XPoint3(50000, 20000, 0));
  Glisser(XPoint3(500000, 500000, 0), XPoint3(400000, 400000, 0), platform::kShiftKey);
  EXPECT_TRUE(Selectionne(point));
  Glisser(XPoint3(500000, 500000, 0), XPoint3(400000, 400000, 0));
  EXPECT_FALSE(Selectionne(point));
  // Shift adds what is inside; when all of it was selected, it is all deselected.
  Clic(XPoint3(50000, 300000, 0));
  Glisser(droite, gauche, platform::kShiftKey);
  EXPECT_TRUE(Selectionne(loin));
  EXPECT_TRUE(Selectionne(s));
  EXPECT_TRUE(Selectionne(point));
  Glisser(droite, gauche, platform::kShiftKey);
  EXPECT_TRUE(Selectionne(loin));
  EXPECT_FALSE(Selectionne(s));
  EXPECT_FALSE(Selectionne(point));
}

TEST_F(SelectionTest, DraggingTheSelectionMovesItAndUndoGivesBackTheSavedBytes) {
  const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  const uint32_t b = Segment(XPoint3(0, 100000, 0), XPoint3(200000, 100000, 0));
  Clic(XPoint3(100000, 0, 0));
  const std::filesystem::path avant = temp_.root() / "avant.kiv";
  const std::filesystem::path apres = temp_.root() / "apres.kiv";
  host_.dialogs().answerFile(avant);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandSaveAs));

  const platform::Point depart = Pixel(XPoint3(100000, 0, 0));
  const platform::Point fin{depart.x + 40, depart.y};
  GlisserPixels(depart, fin);
  const XVecteur3 delta = vue_->PointCourant() - XPoint3(100000, 0, 0);
  ASSERT_GT(delta.x, 1000);
  EXPECT_TRUE(Proche(Pt(a, 0), XPoint3(delta.x, delta.y, delta.z), 1e-3));
  EXPECT_TRUE(Proche(Pt(b, 0), XPoint3(0, 100000, 0))) << "the rest stays";
  EXPECT_TRUE(Selectionne(a));
  EXPECT_EQ(base_->GetNbElem(), 2u);

  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_TRUE(Proche(Pt(a, 0), XPoint3(0, 0, 0)));
  host_.dialogs().answerFile(apres);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandSaveAs));
  EXPECT_TRUE(Lire(avant) == Lire(apres)) << "the undone move left other bytes";
}

TEST_F(SelectionTest, ShiftHoldsTheDragOfTheSelectionToFifteenDegreeSteps) {
  const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  Clic(XPoint3(100000, 0, 0));
  const platform::Point depart = Pixel(XPoint3(100000, 0, 0));
  // 40 pixels right and 4 down: held to the horizontal, and still a move, not a box.
  GlisserPixels(depart, {depart.x + 40, depart.y + 4}, platform::kShiftKey);
  EXPECT_TRUE(Selectionne(a));
  EXPECT_GT(Pt(a, 0).x, 1000);
  EXPECT_NEAR(Pt(a, 0).y, 0, 1e-6);
  EXPECT_EQ(base_->GetNbElem(), 1u);
}

TEST_F(SelectionTest, OptionDragCopiesAndTheCopyIsSelected) {
  const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  Clic(XPoint3(100000, 0, 0));
  const platform::Point depart = Pixel(XPoint3(100000, 0, 0));
  GlisserPixels(depart, {depart.x, depart.y - 40}, platform::kOptionKey);
  ASSERT_EQ(base_->GetNbElem(), 2u);
  EXPECT_TRUE(Proche(Pt(a, 0), XPoint3(0, 0, 0))) << "the source stays";
  EXPECT_FALSE(Selectionne(a));
  EXPECT_TRUE(Selectionne(2));
  EXPECT_GT(Pt(2, 0).y, 1000);
  EXPECT_NEAR(Pt(2, 0).x, 0, 1e-3);
}

TEST_F(SelectionTest, RotatingDragTurnsAboutTheCentreInStepsOfTheAngleStep) {
  const uint32_t a = Segment(XPoint3(-100000, 0, 0), XPoint3(100000, 0, 0));
  ASSERT_EQ(doc_->DoMenuChoice(9996), 0);
  Clic(XPoint3(100000, 0, 0));
  ASSERT_TRUE(Selectionne(a));
  // From the end at 0 degrees to a point at about 33 degrees: 35 degrees (steps of 5).
  const double t = 33.0 * TAngle::kPi / 180;
  Glisser(XPoint3(100000, 0, 0), XPoint3(100000 * std::cos(t), 100000 * std::sin(t), 0));
  const XPoint3 fin = Pt(a, 1);
  EXPECT_NEAR(std::atan2(fin.y, fin.x) * 180 / TAngle::kPi, 35.0, 1e-6);
  EXPECT_NEAR(std::hypot(fin.x, fin.y), 100000, 1e-3);
  EXPECT_EQ(base_->GetNbElem(), 1u);
}

TEST_F(SelectionTest, ElementsLockedHiddenOrKilledAreNeverTaken) {
  const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  for (uint32_t masque : {kElemCalqueEditable, kElemCalqueVisible, kElemVivant}) {
    SCOPED_TRACE(masque);
    Flag(a, masque, false);
    Clic(XPoint3(100000, 0, 0));
    EXPECT_FALSE(Selectionne(a));
    Glisser(XPoint3(300000, 50000, 0), XPoint3(-50000, -50000, 0));
    EXPECT_FALSE(Selectionne(a));
    // Select all passes it by too, and a drag from it moves nothing.
    ASSERT_EQ(doc_->DoMenuChoice(110), 0);
    EXPECT_FALSE(Selectionne(a));
    Glisser(XPoint3(100000, 0, 0), XPoint3(100000, 80000, 0));
    EXPECT_TRUE(Proche(Pt(a, 0), XPoint3(0, 0, 0)));
    Flag(a, masque, true);
  }
}

TEST_F(SelectionTest, DoubleClickOnTheSelectionOpensTheDialogOrSaysThereIsNone) {
  const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  Segment(XPoint3(0, 100000, 0), XPoint3(200000, 100000, 0));
  // Two clicks in a row are a double-click however slowly the test runs.
  const uint32_t delai = platform::doubleClickTicks();
  platform::setDoubleClickTicks(6000);
  Clic(XPoint3(100000, 0, 0));
  gAfficheMessageBuffer[0] = 0;
  Clic(XPoint3(100000, 0, 0));
  EXPECT_EQ(std::string(gAfficheMessageBuffer), GetKivMessage(TKivDoc::kMessageRefus))
      << "an element without a dialog says so";
  EXPECT_TRUE(Selectionne(a));
  // Several selected: the group dialog, none yet either.
  ASSERT_EQ(doc_->DoMenuChoice(110), 0);
  // A Shift click on nothing changes nothing and starts a new count of clicks.
  Clic(XPoint3(100000, 600000, 0), platform::kShiftKey);
  EXPECT_TRUE(Selectionne(a));
  gAfficheMessageBuffer[0] = 0;
  Clic(XPoint3(100000, 0, 0));
  EXPECT_NE(std::string(gAfficheMessageBuffer), GetKivMessage(TKivDoc::kMessageRefus))
      << "a single click on the selection";
  Clic(XPoint3(100000, 0, 0));
  EXPECT_EQ(std::string(gAfficheMessageBuffer), GetKivMessage(TKivDoc::kMessageRefus));
  platform::setDoubleClickTicks(delai);
}

// A wall 20 m long and 40 cm thick with a window 1 m wide above the plan's level: a double click
// on the window's middle or on its jambs opens the window's dialog, on the wall beside it the
// wall's; the wall is what the first click selects. A dialog left without a change is no undo step.
TEST_F(SelectionTest, ADoubleClickOnAnOpeningOpensTheOpeningsDialog) {
  static std::vector<uint32_t> edites;
  edites.clear();
  const DialogueElement noter = [](ElemBase& e, TKivDoc*) -> int16_t {
    edites.push_back(e.GetType());
    return 0;
  };
  InstallerDialogueElement(kTypeBloc, noter);
  InstallerDialogueElement(kTypeOuverture, noter);
  const uint32_t mur = AjouterBloc(XPoint3(0, 0, 0), XPoint3(2000000, 40000, 250000));
  const XPoint3 bas[4] = {{800000, 0, 100000}, {900000, 0, 100000}, {900000, 40000, 100000},
                          {800000, 40000, 100000}};
  XPoint3 haut[4];
  for (int i = 0; i < 4; ++i) haut[i] = XPoint3(bas[i].x, bas[i].y, 200000);
  AjouterOuverture(mur, bas, haut);
  Montrer();
  const uint32_t delai = platform::doubleClickTicks();
  platform::setDoubleClickTicks(6000);
  const struct {
    XPoint3 clic;
    uint32_t edite;
  } cas[] = {
      {{850000, 20000, 0}, kTypeOuverture},  // its middle
      {{800000, 20000, 0}, kTypeOuverture},  // a jamb
      {{900000, 0, 0}, kTypeOuverture},      // a jamb on the wall's face
      {{300000, 20000, 0}, kTypeBloc},       // the wall beside it
      {{1600000, 40000, 0}, kTypeBloc},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.clic.x);
    Clic(XPoint3(1000000, 2000000, 0));  // nothing: the selection cleared, the clicks counted anew
    edites.clear();
    const uint32_t profondeur = base_->GetUndoDepth();
    Clic(c.clic);
    EXPECT_TRUE(Selectionne(mur));
    Clic(c.clic);
    EXPECT_EQ(edites, std::vector<uint32_t>{c.edite});
    EXPECT_EQ(base_->GetUndoDepth(), profondeur) << "a dialog left without a change takes no step";
  }
  platform::setDoubleClickTicks(delai);
  InstallerDialogueElement(kTypeBloc, nullptr);
  InstallerDialogueElement(kTypeOuverture, nullptr);
}

// A room stands for an area: a double click anywhere inside it opens its dialog, the innermost
// room's where rooms nest; an element near the click inside the room is still the one taken, and
// a click outside every room takes nothing.
TEST_F(SelectionTest, ADoubleClickInsideARoomOpensTheRoomsDialog) {
  static std::vector<uint32_t> edites;
  const DialogueElement noter = [](ElemBase& e, TKivDoc*) -> int16_t {
    edites.push_back(e.GetID());
    return 0;
  };
  InstallerDialogueElement(kTypeContourPiece, noter);
  InstallerDialogueElement(kTypeSegment3, noter);
  auto piece = [&](double x0, double y0, double x1, double y1) {
    return Ajouter(kTypeContourPiece, 2048, [&](ElemBase* e) {
      auto* c = static_cast<ContourPiece*>(e);
      c->FlagON(kContourFerme | kContourTrace);
      c->AddNewType(kSousElPolyligne, 4);
      for (XPoint3 p : {XPoint3(x0, y0, 0), XPoint3(x1, y0, 0), XPoint3(x1, y1, 0),
                        XPoint3(x0, y1, 0)})
        c->AddPt(&p);
      c->SetTaille(c->CalculTailleSansHist());
    });
  };
  const uint32_t salle = piece(0, 0, 1000000, 800000);
  const uint32_t placard = piece(700000, 500000, 900000, 700000);
  const uint32_t trait = Segment(XPoint3(100000, 100000, 0), XPoint3(400000, 100000, 0));
  Montrer();
  const uint32_t delai = platform::doubleClickTicks();
  platform::setDoubleClickTicks(6000);
  const struct {
    XPoint3 clic;
    uint32_t edite;  // 0: nothing taken
  } cas[] = {
      {{500000, 400000, 0}, salle},    // far from every outline
      {{800000, 600000, 0}, placard},  // inside both rooms
      {{250000, 100000, 0}, trait},    // on the segment inside the room
      {{1500000, 400000, 0}, 0},       // outside
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.clic.x);
    Clic(XPoint3(3000000, 3000000, 0));  // nothing: the selection cleared, the clicks counted anew
    edites.clear();
    Clic(c.clic);
    if (c.edite != 0) {
      EXPECT_TRUE(Selectionne(c.edite));
    }
    Clic(c.clic);
    EXPECT_EQ(edites, c.edite != 0 ? std::vector<uint32_t>{c.edite} : std::vector<uint32_t>{});
  }
  EXPECT_FALSE(Selectionne(salle) || Selectionne(placard) || Selectionne(trait));
  platform::setDoubleClickTicks(delai);
  InstallerDialogueElement(kTypeContourPiece, nullptr);
  InstallerDialogueElement(kTypeSegment3, nullptr);
}

TEST_F(SelectionTest, TheNextToolKeepsOrDropsTheSelection) {
  const uint32_t a = Segment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  struct Cas {
    int16_t commande;
    bool garde;
  } cas[] = {{9997, true},   {11000, true},  {11008, true}, {11020, true},
             {11014, false}, {11009, false}, {32208, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.commande);
    EXPECT_EQ(FoncSelect::GardeSelection(c.commande), c.garde);
  }
  Clic(XPoint3(100000, 0, 0));
  ASSERT_EQ(doc_->DoMenuChoice(9996), 0);
  EXPECT_TRUE(Selectionne(a));
  // A one-shot tool leaves the selection tool and the selection in place.
  Fonction* selection = doc_->FonctionActive();
  ASSERT_EQ(doc_->DoMenuChoice(31012), 0);
  EXPECT_EQ(doc_->FonctionRepetitive(), selection);
  EXPECT_TRUE(Selectionne(a));
  ASSERT_EQ(doc_->DoMenuChoice(32208), 0);
  EXPECT_FALSE(Selectionne(a)) << "another kind of tool starts with no selection";
}

TEST_F(SelectionTest, ACopyWithoutRoomIsRefused) {
  // Enough elements that copying them all needs more room than the database has left.
  for (int i = 0; i < 400; ++i) AjouterSegment(XPoint3(0, 0, 0), XPoint3(200000, 0, 0));
  Montrer();
  ASSERT_EQ(doc_->DoMenuChoice(110), 0);
  auto* outil = dynamic_cast<FoncSelect*>(doc_->FonctionActive());
  ASSERT_NE(outil, nullptr);
  int16_t r = 0;
  gAfficheMessageBuffer[0] = 0;
  {
    platform::ScopedAllocationLimit plein(0);
    r = outil->Transformer(true, XPoint3(0, 0, 0), XPoint3(0, 50000, 0));
  }
  EXPECT_EQ(r, -1);
  EXPECT_EQ(std::string(gAfficheMessageBuffer), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_EQ(base_->GetNbElem(), 400u);
  EXPECT_TRUE(Proche(Pt(1, 0), XPoint3(0, 0, 0))) << "nothing moved either";
}

TEST_F(SelectionTest, ThePreviewDrawsTheFirstFiveElementsAndTheBoxOfTheWhole) {
  for (int i = 0; i < 7; ++i) Segment(XPoint3(0, 20000.0 * i, 0), XPoint3(100000, 20000.0 * i, 0));
  // The lines the preview of the first n segments draws.
  auto lignes = [&](uint32_t n) {
    base_->DeselectAll(doc_, 0);
    for (uint32_t id = 1; id <= n; ++id) Flag(id, kElemSelect, true);
    return Apercu(XPoint3(50000, 0, 0));
  };
  const size_t un = lignes(1), deux = lignes(2), six = lignes(6), sept = lignes(7);
  ASSERT_GT(un, 0u);
  EXPECT_GT(deux, 2 * un) << "two elements and the box of both";
  EXPECT_EQ(six - deux, 3 * un) << "five elements and the box";
  EXPECT_EQ(sept, six) << "never more than five elements";
  EXPECT_EQ(dynamic_cast<FoncSelect*>(doc_->FonctionActive())->GetNbApercu(), 5u);
  EXPECT_TRUE(Proche(Pt(1, 0), XPoint3(0, 0, 0))) << "the preview moves nothing";

  // A group shows as its box alone.
  base_->DeselectAll(doc_, 0);
  Flag(1, kElemSelect, true);
  Flag(2, kElemSelect, true);
  base_->Grouper(nullptr, 1, 1, 0, 0);
  Montrer();
  base_->DeselectAll(doc_, 0);
  Flag(base_->GetNbElem(), kElemSelect, true);
  EXPECT_EQ(Apercu(XPoint3(50000, 0, 0)), deux - 2 * un);
  EXPECT_EQ(dynamic_cast<FoncSelect*>(doc_->FonctionActive())->GetNbApercu(), 1u);
}

}  // namespace
