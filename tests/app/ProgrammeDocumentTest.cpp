// Saving in the real program on a display: a plan saved with everything selected and saved again
// after a new run gives the same bytes, and the 3D scene export, which nothing writes, leaves the
// chosen file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/ProgrammeEssai.h"

namespace fs = std::filesystem;

namespace {

using programme_essai::LireTout;

// A wall, everything selected (110) then nothing (318), a copy saved (33); everything selected
// again and a second copy saved; then the first copy opened in a new run and saved once more. The
// selection is no part of a document and select all is not its tool: the three files are equal.
TEST(ProgrammeDocumentTest, ASelectionNeverChangesWhatIsSaved) {
  KIV_SEANCE_PROGRAMME(seance, "programme-document");
  const fs::path a = seance.Racine() / "a.kiv";
  const fs::path b = seance.Racine() / "b.kiv";
  const fs::path c = seance.Racine() / "c.kiv";
  ASSERT_TRUE(seance.Lancer(
      {{"KIV_AUTOMATION_SCRIPT", "1000; VKIV:200,292; VKIV:600,292; 110; 318; 33; 110; 33; 36"},
       {"KIV_AUTOMATION_FILES", a.string() + ";" + b.string()}}));
  // Saving copies leaves the plan changed: the quit asks about it.
  seance.Muette("kiv: dialog 150");
  ASSERT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT", "20; 33; 36"},
                             {"KIV_AUTOMATION_FILES", a.string() + ";" + c.string()}}));
  seance.Muette();
  const std::string premier = LireTout(a);
  ASSERT_GT(premier.size(), 64u);
  EXPECT_TRUE(LireTout(b) == premier) << "saved with everything selected";
  EXPECT_TRUE(LireTout(c) == premier) << "opened and saved again";
}

// A plan whose file has a second hard link is written over in place when saved again: both names
// still show the one file, and the message line says how it was saved.
TEST(ProgrammeDocumentTest, AFileWithASecondLinkIsWrittenOverAndTheMessageLineSaysSo) {
  KIV_SEANCE_PROGRAMME(seance, "programme-en-place");
  const fs::path a = seance.Racine() / "a.kiv";
  const fs::path b = seance.Racine() / "b.kiv";
  ASSERT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT", "1000; VKIV:200,292; VKIV:600,292; 32; 36"},
                             {"KIV_AUTOMATION_FILES", a.string()}}));
  fs::create_hard_link(a, b);
  const std::string avant = LireTout(a);
  ASSERT_GT(avant.size(), 64u);
  ASSERT_TRUE(
      seance.Lancer({{"KIV_AUTOMATION_SCRIPT", "20; 1000; VKIV:200,400; VKIV:600,400; 30; 36"},
                     {"KIV_AUTOMATION_FILES", a.string()},
                     {"KIV_ECHO_MESSAGE_LINE", "1"}}));
  EXPECT_GT(LireTout(a).size(), avant.size());
  EXPECT_EQ(fs::hard_link_count(a), 2u);
  EXPECT_TRUE(LireTout(b) == LireTout(a));
  EXPECT_NE(seance.Sortie().find("was saved by writing over the file"), std::string::npos)
      << seance.Sortie();
}

// Export > 3D Scene: refused with a message before the save dialog; the file a user would have
// chosen keeps its bytes, and no text for developers is shown.
TEST(ProgrammeDocumentTest, TheSceneExportIsRefusedAndTouchesNoFile) {
  KIV_SEANCE_PROGRAMME(seance, "programme-scene");
  const fs::path scene = seance.Racine() / "scene.Q3DB";
  std::ofstream(scene, std::ios::binary) << "kept";
  ASSERT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT", "10019; 36"},
                             {"KIV_AUTOMATION_FILES", scene.string()}}));
  EXPECT_EQ(LireTout(scene), "kept");
  EXPECT_NE(seance.Sortie().find("does not write this format"), std::string::npos)
      << seance.Sortie();
  EXPECT_EQ(seance.Sortie().find("FINIR"), std::string::npos) << seance.Sortie();
}

}  // namespace
