// The wall tool in the document: a wall by two clicks with exact corners, drawn, undone and
// redone, saved, read and saved again byte for byte, reopened with its camera and its tool; chains
// of walls mitred at their corners; the joins at the clicks; the failures and the alignment key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "OutilsEssai.h"
#include "platform/framework/Commands.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncSegment.h"
#include "database/Groupe.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;

namespace {

std::string Lire(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using MurTest = DocumentOutils;

TEST_F(MurTest, TwoClicksMakeOneWallDrawnUndoneSavedAndReopened) {
  ASSERT_TRUE(host_.chooseCommand(kCmdMur));
  EXPECT_EQ(Ligne(), "Wall: Click the start of the wall.");
  Clic(0, 0);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 1);
  // The preview follows the pointer and adds nothing.
  host_.moveMouse(*vue_, Pixel(300000, 100000));
  host_.moveMouse(*vue_, Pixel(400000, 0));
  EXPECT_EQ(base_->GetNbElem(), 0u);
  Clic(500000, 0);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);

  // One wall, 40 cm thick and centred on the clicked line, 2.5 m high, without history.
  ASSERT_EQ(Vivants(kTypeBloc), std::vector<uint32_t>{1});
  const XPoint3 coins[8] = {
      {0, 20000, 0},      {500000, 20000, 0},      {500000, -20000, 0},      {0, -20000, 0},
      {0, 20000, 250000}, {500000, 20000, 250000}, {500000, -20000, 250000}, {0, -20000, 250000}};
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(Coin(1, i), coins[i]) << i;
  EXPECT_FALSE(base_->GetElemBase(1)->HasHistorique());
  base_->Unlock();

  // The plan shows its outline.
  auto traits = Traits();
  EXPECT_TRUE(Trace(traits, 0, 20000, 500000, 20000));
  EXPECT_TRUE(Trace(traits, 500000, 20000, 500000, -20000));
  EXPECT_TRUE(Trace(traits, 500000, -20000, 0, -20000));
  EXPECT_TRUE(Trace(traits, 0, -20000, 0, 20000));

  // One undo takes it away, redo brings it back.
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_TRUE(Vivants(kTypeBloc).empty());
  EXPECT_FALSE(Trace(Traits(), 0, 20000, 500000, 20000));
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeRefaire));
  ASSERT_EQ(Vivants(kTypeBloc), std::vector<uint32_t>{1});
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(Coin(1, i), coins[i]) << i;
  EXPECT_TRUE(Trace(Traits(), 0, 20000, 500000, 20000));

  // Saved with a camera of its own.
  const XPoint2 centre(100000, 50000);
  d_->SetScale(&centre, 1, 2500, 1);
  const std::filesystem::path plan = temp_.root() / "plan.kiv";
  const std::filesystem::path copie = temp_.root() / "copie.kiv";
  host_.dialogs().answerFile(plan);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandSaveAs));
  const std::string octets = Lire(plan);
  ASSERT_GT(octets.size(), 32u);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandClose));
  app_.processCommands();
  ASSERT_TRUE(app_.documents().empty());

  // Reopened: the same wall, scale and camera, the wall tool active again.
  host_.dialogs().answerFile(plan);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandOpen));
  app_.processCommands();
  ASSERT_EQ(app_.documents().size(), 1u);
  Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
  ASSERT_EQ(Vivants(kTypeBloc), std::vector<uint32_t>{1});
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(Coin(1, i), coins[i]) << i;
  EXPECT_EQ(d_->GetNum(), 1);
  EXPECT_EQ(d_->GetDen(), 2500);
  EXPECT_EQ(d_->GetCentre().x, centre.x);
  EXPECT_EQ(d_->GetCentre().y, centre.y);
  ASSERT_NE(doc_->FonctionActive(), nullptr);
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), static_cast<uint32_t>(kCmdMur));
  EXPECT_TRUE(Trace(Traits(), 0, 20000, 500000, 20000));

  // Written again, the same bytes.
  host_.dialogs().answerFile(copie);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandSaveAs));
  EXPECT_TRUE(Lire(copie) == octets) << "the reopened document was written differently";
}

TEST_F(MurTest, ChainOfWallsIsMitredAndEndsOnTheSamePoint) {
  for (uint8_t histoire : {0, 1}) {
    SCOPED_TRACE(int(histoire));
    if (histoire != 0) {
      Ouvrir();
      doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
    }
    ASSERT_TRUE(host_.chooseCommand(kCmdMursChaines));
    auto* outil = dynamic_cast<FoncCrBloc*>(doc_->FonctionActive());
    ASSERT_NE(outil, nullptr);
    Clic(0, 0);
    Clic(500000, 0);
    EXPECT_EQ(outil->GetEtape(), 1) << "the end of the wall starts the next one";
    Clic(500000, 400000);
    Clic(0, 400000);
    // A click on the last point ends the chain and builds nothing.
    Clic(0, 400000);
    EXPECT_EQ(outil->GetEtape(), 0);
    EXPECT_EQ(outil->GetMurPrecedent(), 0u);
    const std::vector<uint32_t> murs = Vivants(kTypeBloc);
    ASSERT_EQ(murs.size(), 3u);
    const uint32_t a = murs[0], b = murs[1], c = murs[2];
    // Each corner mitred: the inner sides meet at the inner corner, the outer at the outer one.
    EXPECT_TRUE(Proche(Coin(a, 1), XPoint3(480000, 20000, 0)));
    EXPECT_TRUE(Proche(Coin(a, 2), XPoint3(520000, -20000, 0)));
    EXPECT_TRUE(Proche(Coin(b, 0), XPoint3(480000, 20000, 0)));
    EXPECT_TRUE(Proche(Coin(b, 3), XPoint3(520000, -20000, 0)));
    EXPECT_TRUE(Proche(Coin(b, 5), XPoint3(480000, 380000, 250000)));
    EXPECT_TRUE(Proche(Coin(b, 6), XPoint3(520000, 420000, 250000)));
    EXPECT_TRUE(Proche(Coin(c, 0), XPoint3(480000, 380000, 0)));
    EXPECT_TRUE(Proche(Coin(c, 3), XPoint3(520000, 420000, 0)));
    // The free ends stay square.
    EXPECT_TRUE(Proche(Coin(a, 0), XPoint3(0, 20000, 0)));
    EXPECT_TRUE(Proche(Coin(c, 1), XPoint3(0, 380000, 0)));
    // With history the joints are elements; one undo takes the last wall and its joint.
    EXPECT_EQ(Vivants(kTypeRaccordL).size(), histoire != 0 ? 2u : 0u);
    ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
    EXPECT_EQ(Vivants(kTypeBloc).size(), 2u);
    EXPECT_EQ(Vivants(kTypeRaccordL).size(), histoire != 0 ? 1u : 0u);
  }
}

// A chain clicked back onto its first point: with the end join L the last wall is mitred to the
// first and the chain ends there; with the join modes off the last wall is left as drawn and the
// chain goes on from that point.
TEST_F(MurTest, ChainClosedOnItsFirstPoint) {
  struct Cas {
    const char* nom;
    int32_t fin;
    bool ferme;
  } cas[] = {{"end join L", kJonctionL, true}, {"joins off", kJonctionSimple, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Ouvrir();
    Blocs().fJonctionDebut = kJonctionSimple;
    Blocs().fJonctionFin = c.fin;
    ASSERT_TRUE(host_.chooseCommand(kCmdMursChaines));
    auto* outil = dynamic_cast<FoncCrBloc*>(doc_->FonctionActive());
    ASSERT_NE(outil, nullptr);
    Clic(0, 0);
    Clic(500000, 0);
    Clic(500000, 400000);
    Clic(0, 400000);
    Clic(0, 0);
    const std::vector<uint32_t> murs = Vivants(kTypeBloc);
    ASSERT_EQ(murs.size(), 4u);
    const uint32_t premier = murs[0], dernier = murs[3];
    EXPECT_EQ(outil->GetEtape(), c.ferme ? 0 : 1);
    if (c.ferme) {
      EXPECT_EQ(outil->GetMurPrecedent(), 0u);
      // The first wall's start and the last wall's end meet on one mitre.
      EXPECT_TRUE(Proche(Coin(premier, 0), XPoint3(20000, 20000, 0)));
      EXPECT_TRUE(Proche(Coin(premier, 3), XPoint3(-20000, -20000, 0)));
      EXPECT_TRUE(Proche(Coin(dernier, 1), XPoint3(20000, 20000, 0)));
      EXPECT_TRUE(Proche(Coin(dernier, 2), XPoint3(-20000, -20000, 0)));
    } else {
      EXPECT_TRUE(Proche(Coin(premier, 0), XPoint3(0, 20000, 0)));
      EXPECT_TRUE(Proche(Coin(dernier, 1), XPoint3(20000, 0, 0)));
    }
  }
}

// A typed point is the same click as the one before only on the same point, whatever the pixels:
// two points typed inside one pixel make a wall; the last point typed again, or clicked where it
// shows, ends a chain.
TEST_F(MurTest, TypedPointsEndAChainOnlyOnTheLastPoint) {
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kSnap] = 0;
  const platform::Point pointeur = Pixel(-500000, -500000);
  // A view of a metre a pixel: a wall of 45 cm typed with the pointer resting.
  const XPoint2 centre = d_->GetCentre();
  const int32_t num = d_->GetNum(), den = d_->GetDen();
  d_->SetScale(&centre, 1, 100000, 1);
  ASSERT_TRUE(host_.chooseCommand(kCmdMur));
  Taper(XPoint3(0, 0, 0), true, Pixel(-500000, -500000));
  Taper(XPoint3(45000, 0, 0), true, Pixel(-500000, -500000));
  ASSERT_EQ(Vivants(kTypeBloc).size(), 1u);
  EXPECT_TRUE(Proche(Coin(Vivants(kTypeBloc)[0], 1), XPoint3(45000, 20000, 0)));
  d_->SetScale(&centre, num, den, 1);

  struct Cas {
    const char* nom;
    bool clicFinal;  // the chain ended by a click on the last point, else by its offset 0 typed
  } cas[] = {{"offset 0 typed", false}, {"clicked where it shows", true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const size_t avant = Vivants(kTypeBloc).size();
    ASSERT_TRUE(host_.chooseCommand(kCmdMursChaines));
    // A click, then a point typed with the pointer still on it.
    Clic(0, 300000);
    Taper(XPoint3(300000, 300000, 0), false, Pixel(0, 300000));
    Taper(XPoint3(300000, 600000, 0), true, pointeur);
    EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 1);
    if (c.clicFinal)
      Clic(300000, 600000);
    else
      Taper(XPoint3(300000, 600000, 0), false, pointeur);
    EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
    EXPECT_EQ(Vivants(kTypeBloc).size(), avant + 2);
  }
  EXPECT_TRUE(host_.dialogs().scriptDone());
}

TEST_F(MurTest, JoinsAtTheClicks) {
  const uint32_t long_ = Mur(0, 0, 1000000, 0);
  ASSERT_NE(long_, 0u);
  struct Cas {
    const char* nom;
    int32_t debut, fin;
    double x0, y0, x1, y1;
    uint32_t coinA, coinB;  // the new wall's corners at the joined end
    XPoint3 a, b;
  } cas[] = {
      // Ending on the long wall's side, clicked beyond its middle: stops at the near face.
      {"T at the end", kJonctionSimple, kJonctionT, 500000, 400000, 500000, -10000, 1, 2,
       XPoint3(520000, 20000, 0), XPoint3(480000, 20000, 0)},
      // Starting on its far end: mitred to it.
      {"L at the start", kJonctionL, kJonctionSimple, 1000000, 0, 1000000, -400000, 0, 3,
       XPoint3(1020000, 20000, 0), XPoint3(980000, -20000, 0)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    Blocs().fJonctionDebut = c.debut;
    Blocs().fJonctionFin = c.fin;
    const uint32_t m = Mur(c.x0, c.y0, c.x1, c.y1);
    ASSERT_NE(m, 0u);
    EXPECT_TRUE(Proche(Coin(m, c.coinA), c.a));
    EXPECT_TRUE(Proche(Coin(m, c.coinB), c.b));
  }
  // The long wall's far end was mitred too.
  EXPECT_TRUE(Proche(Coin(long_, 1), XPoint3(1020000, 20000, 0)));
  EXPECT_TRUE(Proche(Coin(long_, 2), XPoint3(980000, -20000, 0)));

  // With the join modes off, a wall ending on another is left as drawn.
  Blocs().fJonctionDebut = Blocs().fJonctionFin = kJonctionSimple;
  const uint32_t m = Mur(200000, 400000, 200000, 0);
  EXPECT_TRUE(Proche(Coin(m, 1), XPoint3(220000, 0, 0)));
}

TEST_F(MurTest, WallsThatCannotBeBuiltAreSaid) {
  // Two clicks on one point: nothing is built, the tool waits for a new first click.
  ASSERT_TRUE(host_.chooseCommand(kCmdMur));
  Clic(0, 0);
  Clic(0, 0);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  EXPECT_TRUE(Vivants(kTypeBloc).empty());
  // A replay that fails (here an alignment no wall has) is refused with message 5, in single and
  // in chained mode; the chain goes on from the second click.
  Blocs().fPosition = 7;
  for (int16_t commande : {kCmdMur, kCmdMursChaines}) {
    SCOPED_TRACE(commande);
    ASSERT_TRUE(host_.chooseCommand(commande));
    std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
    Clic(0, 0);
    Clic(300000, 0);
    EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
    EXPECT_EQ(doc_->FonctionActive()->GetEtape(), commande == kCmdMur ? 0 : 1);
    EXPECT_TRUE(Vivants(kTypeBloc).empty());
  }
  // The alignment key cycles the values it knows and leaves any other.
  Fonction* outil = doc_->FonctionActive();
  outil->SwapParam1();
  EXPECT_EQ(Blocs().fPosition, 7);
  Blocs().fPosition = kBlocGauche;
  for (int32_t attendu : {kBlocCentre, kBlocDroite, kBlocGauche}) {
    outil->SwapParam2();
    EXPECT_EQ(Blocs().fPosition, attendu);
  }
  // Aligned left, the wall lies left of the clicked line.
  const uint32_t m = Mur(0, 0, 300000, 0);
  EXPECT_TRUE(Proche(Coin(m, 0), XPoint3(0, 40000, 0)));
  EXPECT_TRUE(Proche(Coin(m, 3), XPoint3(0, 0, 0)));
}

// A selected group shows every member in the selection colour: its walls too, whose section by
// the working plane is most of what the plan shows of them.
TEST_F(MurTest, WallsOfASelectedGroupAreDrawnInTheSelectionColour) {
  Mur(0, 0, 300000, 0);
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Clic(0, 100000);
  Clic(300000, 100000);
  d_->SetPlanTravail(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1));
  ASSERT_EQ(doc_->DoMenuChoice(110), 0);  // Select All
  doc_->DoMenuChoice(333);                // Group
  ASSERT_EQ(Vivants(kTypeGroupe).size(), 1u);
  ElemBase* g = base_->GetElemBase(Vivants(kTypeGroupe)[0]);
  g->FlagON(kElemSelect);
  base_->Unlock();
  const uint32_t s = CouleurSelection();
  const platform::gfx::RGB16 rouge{static_cast<uint16_t>(((s >> 16) & 0xFF) * 257),
                                   static_cast<uint16_t>(((s >> 8) & 0xFF) * 257),
                                   static_cast<uint16_t>((s & 0xFF) * 257)};
  Traits();
  size_t lignes = 0;
  for (const platform::gfx::Record& r : port_.log()) {
    if (r.op != "lineTo" && r.op != "addLineToPoint") continue;
    ++lignes;
    EXPECT_TRUE(r.fore == rouge) << r.op << " at " << r.args[0] << ", " << r.args[1];
  }
  EXPECT_GE(lignes, 5u) << "the wall's outline and the segment";
}

}  // namespace
