// The application preferences: defaults, the byte layout of ":KiV:KiVUserApp.prf", a round trip
// that keeps limits, damaged files rejected whole, and the start-up and exit pair in a temporary
// preferences folder (defaults on first launch, a damaged file logged and rewritten at exit).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/FourCC.h"
#include "foundation/KivPrintf.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "foundation/UniteListe.h"
#include "params/PreferenceApp.h"
#include "params/ServicesPreferences.h"
#include "support/MemoryFile.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

using namespace kivtest;

// Bytes between the text and the import settings: six bytes, two longs, nine bytes, two intervals,
// the length unit, four longs.
constexpr size_t kApresTexte = 6 + 8 + 9 + 24 + 24 + 12 + 16;

}  // namespace

TEST(PreferenceAppTest, NewPreferencesHoldTheDefaults) {
  PreferenceApp p;
  ASSERT_EQ(p.InitPreference(), 0);
  EXPECT_EQ(p.fCouleurPlanTravail.GetValeur(), ColorFromClut(2));
  EXPECT_EQ(p.fCouleurSelection.GetValeur(), ColorFromClut(4));
  EXPECT_EQ(p.fCouleurFond.GetValeur(), ColorFromClut(15));
  EXPECT_EQ(p.fCouleurBoite.GetValeur(), ColorFromClut(5));
  EXPECT_EQ(p.fCouleurReticule.GetValeur(), ColorFromClut(0));
  EXPECT_STREQ(p.fTexte, "");
  EXPECT_EQ(p.fDoubleClicPalette, 1);
  EXPECT_EQ(p.fOrientationPlan, 1);
  EXPECT_EQ(p.fInverseBoutons, 1);
  EXPECT_DOUBLE_EQ(p.fIntervalleFlush.Get(), 1.0);
  EXPECT_DOUBLE_EQ(p.fIntervalleClavier.Get(), 0.1);
  EXPECT_EQ(p.fUnite.GetValeur(), 1u);
  EXPECT_EQ(p.fSystemeSurface, 0);
  EXPECT_EQ(p.fDecimalesSurface, 1);
  EXPECT_EQ(p.fDecimalesVolume, 1);
  EXPECT_EQ(p.fModeDossierAcc3, 0);
  EXPECT_EQ(p.fModeDossierAcc2, 1);
  EXPECT_EQ(p.fSauveSansParam, 0);
  ASSERT_NE(p.fUniteListe, nullptr);
  EXPECT_EQ(p.fUniteListe->GetNbElem(), 26u);
  ASSERT_NE(p.fPrefDess, nullptr);
  EXPECT_EQ(p.fPrefDess->fModeDessin, 1);
  ASSERT_NE(p.fImportParam, nullptr);
  EXPECT_DOUBLE_EQ(p.fImportParam->fRapport.Get(), 1.0);
  EXPECT_DOUBLE_EQ(p.fImportParam->fLongueur.Get(), 1000.0);
  for (uint8_t b : p.fImportParam->fImport) EXPECT_EQ(b, 1);
  ASSERT_NE(p.fDWGDXFParam, nullptr);
  EXPECT_DOUBLE_EQ(p.fDWGDXFParam->fRapport.Get(), 1.0);
  EXPECT_EQ(p.fDWGDXFParam->fUnites, 1);

  int32_t taille = 0;
  p.fImportParam->DoNeedDiskSpace(taille);
  EXPECT_EQ(taille, 69);
  taille = 0;
  p.fDWGDXFParam->DoNeedDiskSpace(taille);
  EXPECT_EQ(taille, 54);
  taille = 0;
  p.fPrefDess->DoNeedDiskSpace(taille);
  EXPECT_EQ(taille, 4);
}

TEST(PreferenceAppTest, NonMetricBuildDefaults) {
  gMetric = false;
  PreferenceApp p;
  const int16_t status = p.InitPreference();
  gMetric = true;
  ASSERT_EQ(status, 0);
  EXPECT_EQ(p.fUnite.GetValeur(), 9u);
  EXPECT_EQ(p.fSystemeSurface, 1);
  EXPECT_EQ(p.fSystemeVolume, 1);
  EXPECT_DOUBLE_EQ(p.fImportParam->fRapport.Get(), 0.635);
}

// The header, the colours, the text with its length word, the records and the closing words, at
// the offsets the layout gives, for an empty text and for the longest one.
TEST(PreferenceAppTest, FileLayout) {
  for (const size_t lg : {size_t{0}, size_t{255}}) {
    SCOPED_TRACE(lg);
    PreferenceApp p;
    ASSERT_EQ(p.InitPreference(), 0);
    std::memset(p.fTexte, 0, sizeof p.fTexte);
    std::memset(p.fTexte, 'k', lg);
    p.fImportParam->fImport[kImportOuv] = 7;
    p.fDWGDXFParam->fFlag2 = 9;
    const std::vector<uint8_t> b = Ecrire(p);

    for (int i = 0; i < 8; ++i) EXPECT_EQ(A<uint32_t>(b, 4 * i), gPrefUserAppHead.GetWord(i));
    EXPECT_EQ(std::memcmp(b.data(), "ferp", 4), 0);   // codes appear reversed
    EXPECT_EQ(A<uint32_t>(b, 32), ColorFromClut(2));  // working plane: value, minimum, maximum
    EXPECT_EQ(A<uint32_t>(b, 44), ColorFromClut(4));
    EXPECT_EQ(A<uint32_t>(b, 80), ColorFromClut(0));  // reticle
    EXPECT_EQ(A<int16_t>(b, 92), static_cast<int16_t>(lg + 1));
    for (size_t i = 0; i < lg; ++i) ASSERT_EQ(b[94 + i], 'k');
    EXPECT_EQ(b[94 + lg], 0);
    const size_t import = 94 + lg + 1 + kApresTexte;
    EXPECT_DOUBLE_EQ(A<double>(b, import), 1.0);
    EXPECT_EQ(b[import + 69 - 1], 7);
    EXPECT_EQ(b[import + 69 + 54 - 1], 9);
    EXPECT_EQ(A<uint32_t>(b, import + 69 + 54), FourCC("UNIT"));
    EXPECT_EQ(A<uint32_t>(b, 94 + lg + 1 + 6 + 8 + 9 + 48), 1u);  // the length unit
    EXPECT_EQ(A<uint32_t>(b, b.size() - 4), FourCC("FINI"));
  }
}

// Every stored field, limits included, comes back; the memory-only fields do not travel.
TEST(PreferenceAppTest, RoundTripKeepsValuesAndLimits) {
  PreferenceApp p;
  ASSERT_EQ(p.InitPreference(), 0);
  p.fCouleurFond.SetLimits(10, 0xFFFFFF);
  p.fCouleurFond.Set(0x123456u);
  std::strcpy(p.fTexte, "Atelier \x8E");  // Mac Roman bytes kept as they are
  p.fPaletteFocus = 1;
  p.fReserve2 = 3;
  p.fModeDossierAcc3 = 2;
  p.fSauvegardeAuto = 1;
  p.fReserve3[2] = 5;
  p.fIntervalleClavier.SetLimits(0.01, 2);
  p.fIntervalleClavier.Set(0.5);
  p.fUnite = EULong(3u);
  p.fDecimalesVolume = 4;
  p.fImportParam->fPoliceCota.Set(static_cast<int16_t>(12));
  p.fImportParam->fImport[kImportTexte] = 0;
  p.fDWGDXFParam->fRapport.Set(2.5);
  p.fDWGDXFParam->fUnites = 3;
  p.fBoiteTemporaire = 1;
  p.fCadrePrefApp[2] = 640;
  const std::vector<uint8_t> octets = Ecrire(p);

  PreferenceApp q;
  ASSERT_EQ(q.InitPreference(), 0);
  ASSERT_EQ(Lire(q, octets), 0);
  EXPECT_EQ(q.fCouleurFond.GetValeur(), 0x123456u);
  EXPECT_DOUBLE_EQ(q.fCouleurFond.Min(), 0.0);  // a colour read anew takes the default limits
  EXPECT_STREQ(q.fTexte, "Atelier \x8E");
  EXPECT_EQ(q.fPaletteFocus, 1);
  EXPECT_EQ(q.fReserve2, 3);
  EXPECT_EQ(q.fModeDossierAcc3, 2);
  EXPECT_EQ(q.fSauvegardeAuto, 1);
  EXPECT_EQ(q.fReserve3[2], 5);
  EXPECT_DOUBLE_EQ(q.fIntervalleClavier.Get(), 0.5);
  EXPECT_DOUBLE_EQ(q.fIntervalleClavier.Min(), 0.01);
  EXPECT_DOUBLE_EQ(q.fIntervalleClavier.Max(), 2.0);
  EXPECT_EQ(q.fUnite.GetValeur(), 3u);
  EXPECT_EQ(q.fDecimalesVolume, 4);
  EXPECT_EQ(q.fImportParam->fPoliceCota.GetValeur(), 12);
  EXPECT_EQ(q.fImportParam->fImport[kImportTexte], 0);
  EXPECT_DOUBLE_EQ(q.fDWGDXFParam->fRapport.Get(), 2.5);
  EXPECT_EQ(q.fDWGDXFParam->fUnites, 3);
  EXPECT_EQ(q.fUniteListe->GetNbElem(), 26u);
  EXPECT_EQ(q.fBoiteTemporaire, 0);
  EXPECT_EQ(q.fCadrePrefApp[2], 0);
  q.fCouleurFond.SetLimits(10, 0xFFFFFF);
  EXPECT_EQ(Ecrire(q), octets);
}

// Any damage rejects the file as a whole, without reading past its end.
TEST(PreferenceAppTest, DamagedFilesAreRejected) {
  PreferenceApp p;
  ASSERT_EQ(p.InitPreference(), 0);
  const std::vector<uint8_t> bon = Ecrire(p);
  const size_t unit = 94 + 1 + kApresTexte + 69 + 54;
  ASSERT_EQ(A<uint32_t>(bon, unit), FourCC("UNIT"));

  struct Cas {
    const char* nom;
    std::vector<uint8_t> octets;
  };
  std::vector<Cas> cas;
  for (int i = 0; i < 8; ++i) {
    Cas c{"header word", bon};
    c.octets[4 * i] ^= 1;
    cas.push_back(c);
  }
  for (const int16_t lg : {int16_t{257}, int16_t{-2}}) {
    Cas c{"text length", bon};
    Poser(c.octets, 92, lg);
    cas.push_back(c);
  }
  for (const size_t n : {size_t{0}, size_t{20}, size_t{60}, size_t{93}, size_t{150}, unit - 10,
                         unit + 2, unit + 30, bon.size() - 1}) {
    Cas c{"cut", bon};
    c.octets.resize(n);
    cas.push_back(c);
  }
  {
    Cas c{"unknown chunk", bon};
    Poser(c.octets, unit, FourCC("UNIX"));
    cas.push_back(c);
  }
  {
    Cas c{"chunk longer than the file", bon};
    Poser(c.octets, unit + 4, uint32_t{0x7FFFFFF0});
    cas.push_back(c);
  }
  {
    Cas c{"chunk count above its bytes", bon};
    Poser(c.octets, unit + 8, uint32_t{0xFFFFFFFF});
    cas.push_back(c);
  }
  {
    Cas c{"last word", bon};
    Poser(c.octets, bon.size() - 4, FourCC("FINO"));
    cas.push_back(c);
  }
  ASSERT_EQ(cas.size(), 8u + 2 + 9 + 4);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    SCOPED_TRACE(c.octets.size());
    PreferenceApp q;
    ASSERT_EQ(q.InitPreference(), 0);
    EXPECT_EQ(Lire(q, c.octets), -1);
  }
}

// ---- Start-up and exit in a temporary preferences folder ----------------------------------------

class PreferenceAppFichierTest : public testing::Test {
 protected:
  void SetUp() override { KivPrintfFermer(); }
  void TearDown() override {
    delete gPref;
    gPref = nullptr;
    KivPrintfFermer();
  }

  fs::path Fichier() const { return home_ / "KiVUserApp.prf"; }
  std::string Log() const { return kivtest::FileText(home_ / "KIV.OUT"); }

  kivtest::TempHome temp_{"prefapp"};
  fs::path home_ = temp_.root();
};

TEST_F(PreferenceAppFichierTest, FirstLaunchUsesDefaultsAndQuitWritesAFileThatReadsBack) {
  ASSERT_FALSE(fs::exists(Fichier()));
  EXPECT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
  ASSERT_NE(gPref, nullptr);
  EXPECT_EQ(gPref->fModeDossierAcc2, 1);
  EXPECT_EQ(ServicesPreferences::Actifs().IDUniteCourante(), 1u);
  gPref->fUnite = EULong(5u);
  std::strcpy(gPref->fTexte, "x");
  EXPECT_EQ(PreferenceApp::ReleaseGlobalsPrefsKiv(), 0);
  EXPECT_EQ(gPref, nullptr);
  ASSERT_TRUE(fs::exists(Fichier()));
  EXPECT_FALSE(fs::exists(home_ / "KiVUserApp.prf.new"));

  EXPECT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
  EXPECT_EQ(gPref->fUnite.GetValeur(), 5u);
  EXPECT_STREQ(gPref->fTexte, "x");
  EXPECT_EQ(Log().find("KiVUserApp"), std::string::npos);
}

// A damaged file gives the defaults and a line in the debug log; the next quit writes a whole new
// file, and a shorter body replaces a longer one without keeping its tail.
TEST_F(PreferenceAppFichierTest, DamagedFileGivesDefaultsAndIsRewrittenWhole) {
  ASSERT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
  std::memset(gPref->fTexte, 'a', 200);
  ASSERT_EQ(PreferenceApp::ReleaseGlobalsPrefsKiv(), 0);
  const auto longue = fs::file_size(Fichier());

  {
    std::fstream f(Fichier(), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(200);
    f.put('\x7F');  // inside the text: the file still reads, with another text
    f.seekp(static_cast<std::streamoff>(longue - 2));
    f.put('X');  // the closing word
  }
  EXPECT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
  EXPECT_STREQ(gPref->fTexte, "");
  EXPECT_NE(Log().find("KiVUserApp.prf"), std::string::npos);

  ASSERT_EQ(PreferenceApp::ReleaseGlobalsPrefsKiv(), 0);
  EXPECT_EQ(fs::file_size(Fichier()), longue - 200);
  std::vector<uint8_t> octets(longue - 200);
  std::ifstream(Fichier(), std::ios::binary)
      .read(reinterpret_cast<char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
  PreferenceApp q;
  ASSERT_EQ(q.InitPreference(), 0);
  EXPECT_EQ(Lire(q, octets), 0);
}

// The preference file is written as every file is: a linked, private file stays a link, and the
// file it names gets the new preferences and keeps its mode.
TEST_F(PreferenceAppFichierTest, ALinkedPrivateFileStaysALinkAndKeepsItsMode) {
  fs::create_directories(home_ / "partage");
  const fs::path partage = home_ / "partage" / "prefs.prf";
  std::ofstream(partage) << "anciennes";
  fs::permissions(partage, fs::perms(0600));
  fs::create_symlink("partage/prefs.prf", Fichier());
  ASSERT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
  std::strcpy(gPref->fTexte, "lien");
  ASSERT_EQ(PreferenceApp::ReleaseGlobalsPrefsKiv(), 0);

  EXPECT_TRUE(fs::is_symlink(Fichier()));
  EXPECT_EQ(fs::status(partage).permissions(), fs::perms(0600));
  ASSERT_EQ(PreferenceApp::InitGlobalsPrefsKiv(), 0);
  EXPECT_STREQ(gPref->fTexte, "lien");
}

TEST(GlobalsTest, AngleConstants) {
  EXPECT_EQ(InitGlobals(), 0);
  EXPECT_DOUBLE_EQ(gAngleMin.GetAngleDegres(), -180.0);
  EXPECT_DOUBLE_EQ(gAngleMin.GetAngleIntervalleMini(), -TAngle::kPi);
  EXPECT_DOUBLE_EQ(gAngleZero.GetAngleRadian(), 0.0);
  EXPECT_DOUBLE_EQ(gAngleZero.GetAngleIntervalleMini(), -TAngle::kPi);
  EXPECT_DOUBLE_EQ(gAngleMax.GetAngleDegres(), 180.0);
  EXPECT_DOUBLE_EQ(gAngleMax.GetAngleIntervalleMini(), TAngle::kPi);
  EXPECT_EQ(ReleaseGlobals(), 0);
}
