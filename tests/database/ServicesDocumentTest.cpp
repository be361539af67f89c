// Tests of the installation of the program's services: what is installed for the database answers
// the questions of the folders below it, and installing null brings back every folder's defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ServicesEssai.h"
#include "foundation/Messages.h"
#include "params/PreferenceApp.h"

namespace {

// A program with a font table (Times is font 3, reference 0 is font 4) that records its alerts.
class ProgrammeEssai : public DocumentEssai {
 public:
  int16_t FontesNameToInd(const char* name, EShort* index) override {
    if (std::strcmp(name, "Times") != 0) return -1;
    index->Set(static_cast<int16_t>(3));
    return 0;
  }
  int16_t FontesRefToInd(int16_t ref, EShort* index) override {
    if (ref != 0) return -1;
    index->Set(static_cast<int16_t>(4));
    return 0;
  }
};

TEST(ServicesDocument, InstalledForTheDatabaseTheyAnswerEveryFolderBelowUntilRemoved) {
  ProgrammeEssai programme;
  ServicesDocument::Installer(&programme);
  EXPECT_EQ(&ServicesPreferences::Actifs(), &programme);
  EXPECT_EQ(&ServicesProgramme::Actifs(), &programme);
  PostAlerte(7);
  EXPECT_EQ(programme.fAlertes, std::vector<int16_t>{7});
  const ImportParam import;
  EXPECT_EQ(import.fPoliceTexte.GetValeur(), 3);
  EXPECT_EQ(import.fPoliceCota.GetValeur(), 4);

  ServicesDocument::Installer(nullptr);
  EXPECT_NE(&ServicesDocument::Actifs(), &programme);
  EXPECT_NE(&ServicesPreferences::Actifs(), &programme);
  EXPECT_NE(&ServicesProgramme::Actifs(), &programme);
  const ImportParam sansTable;  // without a font table the fonts stay 0
  EXPECT_EQ(sansTable.fPoliceTexte.GetValeur(), 0);
  EXPECT_EQ(sansTable.fPoliceCota.GetValeur(), 0);
}

}  // namespace
