// Tests of the anomaly register: kinds by reporting place, the full table, the resets and the exact
// bytes of "BilanPers.txt" (UTF-8) written in a temporary preferences folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>

#include "foundation/BilanPers.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

class BilanPersTest : public testing::Test {
 protected:
  void SetUp() override { bilan_.Init(); }

  // The file's bytes after its date and time lines, which are checked here.
  std::string CorpsDuFichier() {
    std::ifstream in(home_ / "BilanPers.txt", std::ios::binary);
    EXPECT_TRUE(in.good());
    const std::string texte((std::istreambuf_iterator<char>(in)), {});
    std::smatch m;
    EXPECT_TRUE(std::regex_search(
        texte, m, std::regex("^\\n\\d{1,2}/\\d{1,2}/\\d{4} - \\d{1,2}:\\d{1,2}\\n\\n")))
        << texte;
    return m.ready() && !m.empty() ? texte.substr(m.length(0)) : texte;
  }

  static std::string Champ(int32_t v) {
    FILE* f = std::tmpfile();
    BilanPers::WriteFile(f, v);
    std::rewind(f);
    char tampon[32] = {};
    const size_t n = std::fread(tampon, 1, sizeof tampon - 1, f);
    std::fclose(f);
    return std::string(tampon, n);
  }

  kivtest::TempHome temp_{"bilan"};
  fs::path home_ = temp_.root();
  BilanPers bilan_;
};

TEST_F(BilanPersTest, EmptyRegisterWritesDateTimeAndNoErrorLine) {
  bilan_.WriteFile();
  EXPECT_EQ(CorpsDuFichier(), "Pas d'erreur détectée");
}

TEST_F(BilanPersTest, ReportsFromOnePlaceMakeOneKindWithTheLatestCode) {
  EXPECT_EQ(bilan_.GetBugVu(), -1);
  for (int code : {7, 8, 9})
    EXPECT_EQ(bilan_.SetBug(code, 120, "Source/S2/Pers/S/PrsOuv", "XPlan"), 1);
  EXPECT_EQ(bilan_.GetBugVu(), 1);
  EXPECT_EQ(bilan_.GetNbBug(), 3);
  ASSERT_EQ(bilan_.GetNbType(), 1);
  EXPECT_EQ(bilan_.GetNombre(0), 3);
  EXPECT_EQ(bilan_.GetCode(0), 9);

  bilan_.WriteFile();
  EXPECT_EQ(CorpsDuFichier(),
            "    N°\t  Ref.\tNombre\t Ligne\tFichier\t\t\tClass\n\n"
            "     0\t     9\t     3\t   120\tSource/S2/Pers/S/PrsOuv\tXPlan\n"
            "\n3 annomalies\n1 type\n\n");
}

TEST_F(BilanPersTest, KindsDifferByLineAndByFileTextWithinItsStoredWidth) {
  const char* longA = "Source/S2/Pers/S/abcdefghijklmno-A";  // 34 characters, equal up to 32
  const char* longB = "Source/S2/Pers/S/abcdefghijklmno-B";
  bilan_.SetBug(1, 10, "Source/S2/Plan", "Fonc. Vec3");
  bilan_.SetBug(2, 10, "Source/S2/Pers", "Bloc (2)");  // other file, same line
  bilan_.SetBug(3, 11, "Source/S2/Plan", "XPlan");     // other line
  bilan_.SetBug(4, 10, "Source/S2", "LPlan");          // a shorter text matches the first
                                                       // kind and becomes its text
  bilan_.SetBug(5, 20, longA, "A");
  bilan_.SetBug(6, 20, longB, "B");  // same first 32 characters
  ASSERT_EQ(bilan_.GetNbType(), 4);
  EXPECT_EQ(bilan_.GetNombre(0), 2);
  EXPECT_EQ(bilan_.GetCode(0), 4);
  EXPECT_EQ(std::string(bilan_.GetClasse(0), 5), "LPlan");
  EXPECT_EQ(bilan_.GetNombre(3), 2);

  bilan_.WriteFile();
  EXPECT_EQ(CorpsDuFichier(),
            "    N°\t  Ref.\tNombre\t Ligne\tFichier\t\t\tClass\n\n"
            "     0\t     4\t     2\t    10\t   Source/S2\tLPlan\n"
            "     1\t     2\t     1\t    10\tSource/S2/Pers\tBloc (2)\n"
            "     2\t     3\t     1\t    11\tSource/S2/Plan\tXPlan\n"
            "     3\t     6\t     2\t    20\tSource/S2/Pers/S/abcdefghijklmno\tB\n"
            "\n6 annomalies\n4 types\n\n");
}

TEST_F(BilanPersTest, ShortFileTextsAreRightAlignedAndLongClassLabelsCut) {
  bilan_.SetBug(0, 5, "ab", "0123456789012345678901234567890123456789");
  bilan_.WriteFile();
  EXPECT_EQ(CorpsDuFichier(),
            "    N°\t  Ref.\tNombre\t Ligne\tFichier\t\t\tClass\n\n"
            "     0\t     0\t     1\t     5\t          ab\t01234567890123456789012345678901\n"
            "\n1 annomalie\n1 type\n\n");
}

TEST_F(BilanPersTest, FullTableCountsNewPlacesInTheTotalOnly) {
  for (int k = 0; k < BilanPers::kNbTypesMax; ++k)
    ASSERT_EQ(bilan_.SetBug(k, 1000 + k, "F", "C"), 1);
  EXPECT_EQ(bilan_.SetBug(99, 1, "F", "C"), 0);
  EXPECT_EQ(bilan_.GetNbBug(), 51);
  EXPECT_EQ(bilan_.GetNbType(), 50);
  EXPECT_EQ(bilan_.SetBug(77, 1000, "F", "C"), 1);  // a known place is still counted
  EXPECT_EQ(bilan_.GetNombre(0), 2);
  EXPECT_EQ(bilan_.GetCode(0), 77);

  // A reset empties the table and keeps the sizes apart.
  bilan_.MAJTailleDemande(4096);
  bilan_.RAZBugVrac();
  EXPECT_EQ(bilan_.GetNbType(), 0);
  EXPECT_EQ(bilan_.GetNbBug(), 0);
  EXPECT_EQ(bilan_.GetBugVu(), -1);
  EXPECT_EQ(bilan_.GetTailleDemande(), 4096);
  bilan_.SetBug(1, 1, "G", "C");
  EXPECT_EQ(bilan_.GetNombre(0), 1);  // counts start again from 0
  bilan_.RAZGenerale();
  EXPECT_EQ(bilan_.GetTailleDemande(), 0);
}

TEST_F(BilanPersTest, NumberFieldsAreRightAlignedInSixCharacters) {
  const struct {
    int32_t valeur;
    const char* texte;
  } cas[] = {{7, "     7\t"},     {-3, "     -3\t"},    {10, "    10\t"},
             {99, "    99\t"},    {100, "   100\t"},    {9999, "  9999\t"},
             {10000, " 10000\t"}, {123456, "123456\t"}, {-1000, "     -1000\t"}};
  for (const auto& c : cas) EXPECT_EQ(Champ(c.valeur), c.texte) << c.valeur;
}

// A hold keeps the reports of its own thread out of the register: given back they are recorded in
// their order (into the hold around it, when there is one), else forgotten; another thread's
// reports are recorded meanwhile.
TEST_F(BilanPersTest, HeldReportsAreRecordedOnlyWhenGivenBack) {
  {
    BilanPers::Retenue oubliee;
    bilan_.SetBug(19, 10, "Source/S2/Pers", "EqListe");
    std::thread([&] { bilan_.SetBug(7, 70, "Source/S2/Plan", "XPlan"); }).join();
    const int32_t codes[] = {5, 19};
    EXPECT_TRUE(oubliee.Contient(codes, 2));
    EXPECT_FALSE(oubliee.Contient(codes, 1));
    EXPECT_EQ(bilan_.GetNbBug(), 1);
  }
  EXPECT_EQ(bilan_.GetNbBug(), 1);
  EXPECT_EQ(bilan_.GetCode(0), 7);
  {
    BilanPers::Retenue dehors;
    {
      BilanPers::Retenue dedans;
      bilan_.SetBug(278, 164, "Source/S2/Pers/S/PersObj", "PersGroupe");
      bilan_.SetBug(691, 143, "Source/S2/Pers/S/PersApel", "BaseDD");
      dedans.Rends(bilan_);
      EXPECT_EQ(bilan_.GetNbBug(), 1);
    }
    const int32_t code = 278;
    EXPECT_TRUE(dehors.Contient(&code, 1));
    dehors.Rends(bilan_);
  }
  ASSERT_EQ(bilan_.GetNbType(), 3);
  EXPECT_EQ(bilan_.GetCode(1), 278);
  EXPECT_EQ(bilan_.GetLigne(1), 164);
  EXPECT_STREQ(bilan_.GetClasse(1), "PersGroupe");
  EXPECT_EQ(bilan_.GetCode(2), 691);
}

// Every run writes the report: one that says what the file holds already leaves the file alone;
// one that says something else, or a file changed since, is written.
TEST_F(BilanPersTest, TheFileIsWrittenOnlyWhenWhatItHoldsDiffers) {
  const fs::path fichier = home_ / "BilanPers.txt";
  const auto octets = [&] {
    std::ifstream in(fichier, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  const auto ancien = fs::file_time_type::clock::now() - std::chrono::hours(24);
  bilan_.WriteFile();
  const std::string premier = octets();
  fs::last_write_time(fichier, ancien);
  bilan_.WriteFile();
  // Unless the minute of its date line turned in between, the same report.
  if (octets() == premier) {
    EXPECT_EQ(fs::last_write_time(fichier), ancien) << "written again";
  }

  bilan_.SetBug(9, 120, "Source/S2/Pers/S/PrsOuv", "XPlan");
  bilan_.WriteFile();
  EXPECT_NE(CorpsDuFichier().find("XPlan"), std::string::npos);
  const std::string rapport = octets();
  std::ofstream(fichier, std::ios::app) << "x";
  bilan_.WriteFile();
  EXPECT_EQ(CorpsDuFichier().find('x', CorpsDuFichier().rfind("XPlan") + 5), std::string::npos)
      << "the file changed since was not written";
}

TEST_F(BilanPersTest, UnwritableFolderWritesNothing) {
  setenv("KIV_HOME", (home_ / "file").c_str(), 1);
  std::ofstream(home_ / "file") << "x";  // a file where the folder should be
  bilan_.WriteFile();
  EXPECT_FALSE(fs::exists(home_ / "BilanPers.txt"));
}

}  // namespace
