// The layer list text and the layer setup text: the writers' exact bytes against a hand-made
// fixture, the round trip, and the readers' tolerance of foreign, broken and huge input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "database/ECalque.h"
#include "ui/FichiersCalques.h"

namespace {

const std::string kDate = "Sun Dec 13 12:00:00 2026 ";

class FichiersCalques : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(calques_.IListe(kTypeLCalque, nullptr, 10), 0);
    ASSERT_EQ(reglages_.IListe(kTypeLReglageCalque, nullptr, 10), 0);
  }
  void Ajouter(const char* nom, int16_t etat) {
    const uint32_t id = calques_.AddECalque(nom);
    ASSERT_NE(id, 0u);
    calques_.GetCalque(id)->SetState(etat);
    calques_.Unlock();
  }
  std::string Nom(uint32_t id) {
    char nom[64] = {};
    calques_.GetCalque(id)->GetName(nom);
    calques_.Unlock();
    return nom;
  }
  int16_t Etat(uint32_t id) {
    const int16_t e = calques_.GetCalque(id)->GetState();
    calques_.Unlock();
    return e;
  }
  LectureListeCalques Lire(const std::string& texte) {
    std::istringstream in(texte);
    return LireTexteListeCalques(in);
  }

  LCalque calques_;
  LReglageCalque reglages_;
};

TEST_F(FichiersCalques, TheWriterGivesTheFixturesBytes) {
  Ajouter("BATI", 1);
  Ajouter("MOBILIER", 2);
  Ajouter("COTES 1/50", 3);
  std::ifstream f(std::filesystem::path(KIV_TEST_DATA) / "calques" / "layers.txt",
                  std::ios::binary);
  const std::string attendu((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(attendu.empty());
  EXPECT_EQ(TexteListeCalques(calques_, kDate), attendu);
}

TEST_F(FichiersCalques, WritingThenReadingThreeLayersGivesThemBack) {
  Ajouter("BATI", 1);
  Ajouter("MOBILIER", 2);
  Ajouter("COTES 1/50", 3);
  std::string texte = TexteListeCalques(calques_, kDate);
  // The index column plays no part: lines are taken in their order.
  const size_t p = texte.find("00002");
  texte.replace(p, 5, "00777");
  LCalque autre;
  ASSERT_EQ(autre.IListe(kTypeLCalque, nullptr, 10), 0);
  autre.AddECalque("X");
  autre.Unlock();
  std::istringstream in(texte);
  const LectureListeCalques lecture = LireTexteListeCalques(in);
  EXPECT_TRUE(lecture.fin);
  EXPECT_EQ(lecture.sautees, 0);
  EXPECT_EQ(AppliquerListeCalques(autre, lecture, false), 2);
  ASSERT_EQ(autre.GetNbElem(), 3u);
  EXPECT_EQ(TexteListeCalques(autre, kDate), TexteListeCalques(calques_, kDate));
}

TEST_F(FichiersCalques, TheReaderTakesWhatTheRulesAllow) {
  const std::string quarante(40, 'N');
  const LectureListeCalques l = Lire(
      "// a comment line\n"
      "\tLAYERS[]: 00001\t0x4\tERASED\n"  // state 4 is not a layer state
      "\tLAYERS[]: 00002\t2\tDECIMAL\n"   // decimal state
      "\tLAYERS[]: 00003\t03\tOCTAL\n"    // octal state
      "\tLAYERS[]: 0000x\tzz\tBROKEN\n"   // numbers that cannot be read
      "Lx 5 0x1 ShortHeading\n"           // a word that begins the heading is one
      "LAYERS[]:: 7 1 LONGER\n"           // a word longer than the heading is not
      "\tLAYERS[]: 00004\t1\t" +
      quarante +
      "\n"
      "\tLAYERS[]: 00005\t1\tBELL\atail\n"  // a control character ends the name
      "ab\n"                                // too short to count
      "FIN\n"
      "\tLAYERS[]: 00006\t1\tAFTER THE END\n");
  ASSERT_EQ(l.lignes.size(), 5u);
  EXPECT_EQ(l.lignes[0].etat, 2);
  EXPECT_EQ(l.lignes[0].nom, "DECIMAL");
  EXPECT_EQ(l.lignes[1].etat, 3);
  EXPECT_EQ(l.lignes[2].etat, 1);
  EXPECT_EQ(l.lignes[2].nom, "ShortHeading");
  EXPECT_EQ(l.lignes[3].nom, std::string(32, 'N'));
  EXPECT_EQ(l.lignes[4].nom, "BELL");
  EXPECT_EQ(l.sautees, 3);
  EXPECT_TRUE(l.fin);
}

TEST_F(FichiersCalques, AddModeAppendsAndReplaceModeKeepsTheLayersBeyondTheFile) {
  Ajouter("A", 1);
  Ajouter("B", 2);
  Ajouter("C", 3);
  const LectureListeCalques l =
      Lire("\tLAYERS[]: 00001\t0x3\tNEW1\n\tLAYERS[]: 00002\t0x1\tNEW2\nFIN\n");
  EXPECT_EQ(AppliquerListeCalques(calques_, l, true), 2);
  ASSERT_EQ(calques_.GetNbElem(), 5u);
  EXPECT_EQ(Nom(4), "NEW1");
  EXPECT_EQ(Etat(4), 3);
  EXPECT_EQ(Nom(5), "NEW2");
  EXPECT_EQ(Nom(1), "A");

  EXPECT_EQ(AppliquerListeCalques(calques_, l, false), 0);
  EXPECT_EQ(Nom(1), "NEW1");
  EXPECT_EQ(Nom(2), "NEW2");
  EXPECT_EQ(Nom(3), "C");
  EXPECT_EQ(Etat(3), 3);
}

TEST_F(FichiersCalques, HugeBinaryAndOverlongInputNeitherHangsNorHarmsTheLayers) {
  Ajouter("KEEP", 2);
  std::string texte;
  for (int i = 0; i < 100000; ++i) texte += "garbage line with no heading\n";
  for (int c = 0; c < 256; ++c) texte += static_cast<char>(c);
  // Appended in place: GCC 12 at -O2 and above takes the temporaries of `"..." + std::string(n, c)`
  // for a copy past a string's small buffer.
  texte += "\n\tLAYERS[]: 00001\t1\t";
  texte.append(5000, 'Z');
  texte += '\n';
  const LectureListeCalques l = Lire(texte);
  // The long line is cut at 253 characters and its rest dropped, not read as another line.
  ASSERT_EQ(l.lignes.size(), 1u);
  EXPECT_EQ(l.lignes[0].nom, std::string(32, 'Z'));
  EXPECT_GE(l.sautees, 100000);
  AppliquerListeCalques(calques_, l, true);
  EXPECT_EQ(calques_.GetNbElem(), 2u);
  EXPECT_EQ(Nom(1), "KEEP");
  EXPECT_EQ(Etat(1), 2);
}

TEST_F(FichiersCalques, PresetsAreWrittenOneDigitPerStoredLayer) {
  Ajouter("A", 1);
  Ajouter("B", 2);
  Ajouter("C", 3);
  // Layer 2 not displayable: its stored state carries the mark 8.
  calques_.GetCalque(2)->Affichable(0);
  calques_.Unlock();
  const std::string setup = "LAYERSETUP\nFIRST\t123\n";
  ASSERT_EQ(LireTexteReglagesCalques(setup, calques_, reglages_), 1);
  ASSERT_EQ(reglages_.GetNbElem(), 1u);
  EReglageCalque* r = reglages_.GetReglage(1);
  ASSERT_EQ(r->GetNb(), 3);
  *r->GetCalquePos(2) = 2 + kCalqueNonAffichable;
  reglages_.Unlock();
  EXPECT_EQ(TexteReglagesCalques(reglages_, kDate),
            "LAYERSETUP\n//Layer setup : " + kDate +
                "\n\n//name, state [actif:1 visible:2 cache:3] \nFIRST\t123\n//THE END");
}

TEST_F(FichiersCalques, ThePresetReaderFillsFromTheLayersAndRefusesAForeignHeading) {
  Ajouter("A", 2);
  Ajouter("B", 1);
  const std::string setup =
      "LAYERSETUP /* block\ncomment */\n"
      "// a comment\n"
      "SECOND   xx3z\n"  // x: the document's layers (2, 1); z: no fourth layer, hidden
      "LONELY\n";        // no states: no preset
  ASSERT_EQ(LireTexteReglagesCalques(setup, calques_, reglages_), 1);
  EReglageCalque* r = reglages_.GetReglage(1);
  ASSERT_EQ(r->GetNb(), 4);
  EXPECT_EQ(*r->GetCalquePos(1), 2);
  EXPECT_EQ(*r->GetCalquePos(2), 1);
  EXPECT_EQ(*r->GetCalquePos(3), 3);
  EXPECT_EQ(*r->GetCalquePos(4), 3);
  reglages_.Unlock();

  EXPECT_EQ(LireTexteReglagesCalques("LAYERSETUPS\nX 1\n", calques_, reglages_), -1);
  EXPECT_EQ(reglages_.GetNbElem(), 1u);
}

}  // namespace
