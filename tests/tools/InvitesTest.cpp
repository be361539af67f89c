// The message line of the tools: each command named as its menu names it with the prompt of the
// step its tool has come to, after every click; every command the program registers, and the
// document's own, has a prompt.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "OutilsEssai.h"
#include "app/RegistreCommandes.h"
#include "tools/FoncCrBloc.h"

using outils_essai::DocumentOutils;

namespace {

using InvitesTest = DocumentOutils;

TEST_F(InvitesTest, TheWallToolsPromptFollowsTheirSteps) {
  ASSERT_TRUE(host_.chooseCommand(kCmdMur));
  EXPECT_EQ(Ligne(), "Wall: Click the start of the wall.");
  Clic(0, 0);
  EXPECT_EQ(Ligne(), "Wall: Click the end of the wall.");
  Clic(500000, 0);
  EXPECT_EQ(Ligne(), "Wall: Click the start of the wall.");

  // A chain stays at its second step from wall to wall, and a click on its last point ends it.
  ASSERT_TRUE(host_.chooseCommand(kCmdMursChaines));
  EXPECT_EQ(Ligne(), "Chain of Walls: Click the start of the first wall.");
  const std::string suite =
      "Chain of Walls: Click the end of the wall; click it again to end the chain.";
  Clic(0, 200000);
  EXPECT_EQ(Ligne(), suite);
  Clic(500000, 200000);
  EXPECT_EQ(Ligne(), suite);
  Clic(500000, 600000);
  EXPECT_EQ(Ligne(), suite);
  Clic(500000, 600000);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  EXPECT_EQ(Ligne(), "Chain of Walls: Click the start of the first wall.");

  // Undo says what it did under its menu name.
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_EQ(Ligne(), "Undo: The last change is undone.");
}

// A message the click shows itself stays on the line: the failed wall's refusal.
TEST_F(InvitesTest, AClickThatSaysSomethingKeepsItsMessage) {
  ASSERT_TRUE(host_.chooseCommand(kCmdMur));
  Clic(0, 0);
  // Without block parameters the wall cannot be made.
  PreferenceDoc* prefs = doc_->GetPrefs();
  BlocParam* bloc = prefs->fBlocParam;
  prefs->fBlocParam = nullptr;
  Clic(500000, 0);
  prefs->fBlocParam = bloc;
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
}

// A tool that edits an element says, for a click on nothing, that nothing is there to edit; the
// opening and frame tools say to click on an opening.
TEST_F(InvitesTest, AClickOnNothingSaysWhatWasMissing) {
  constexpr int16_t kRienSousClic = 158, kCliquerOuverture = 159;
  const struct {
    int16_t commande;
    int16_t message;
  } cas[] = {{1006, kRienSousClic},     {1018, kRienSousClic},     {1101, kRienSousClic},
             {1122, kRienSousClic},     {1212, kRienSousClic},     {1106, kCliquerOuverture},
             {1107, kCliquerOuverture}, {1117, kCliquerOuverture}, {1751, kCliquerOuverture},
             {1753, kCliquerOuverture}};
  for (const auto& c : cas) {
    ASSERT_TRUE(host_.chooseCommand(c.commande)) << c.commande;
    gAfficheMessageBuffer[0] = 0;
    Clic(300000, 300000);
    EXPECT_EQ(Ligne(), GetKivMessage(c.message)) << c.commande;
  }
}

TEST_F(InvitesTest, EveryCommandHasAPrompt) {
  std::vector<int16_t> commandes = RegistreCommandes::Instance().Commandes();
  ASSERT_GT(commandes.size(), 300u);  // the menus alone issue over 300 registered commands
  for (int16_t c : {static_cast<int16_t>(TKivDoc::kCommandeOutilDefaut), TKivDoc::kCommandeAnnuler,
                    TKivDoc::kCommandeRefaire})
    commandes.push_back(c);
  for (int16_t c : commandes)
    EXPECT_STRNE(Fonction::GetTexte(static_cast<uint32_t>(c), 0), "?") << c;
}

}  // namespace
