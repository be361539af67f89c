// Rooms: the number formats of the precision modes, the area and volume texts in every unit, the
// label with its fields, and labels that would not hold in their 255 characters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "ContourEssai.h"
#include "foundation/Messages.h"
#include "foundation/Unite.h"
#include "params/PreferenceApp.h"
#include "platform/Locale.h"

using dessin_essai::BaseContour;

namespace {

// Rooms of known size are built by Piece, and their quantities and labels are compared with exact
// texts. SetUp points the global gPref at the fixture's own fPrefs and creates gMess, so a test
// picks the unit and precision by writing to fPrefs before asking for a text. The results also
// depend on the document's length unit, which supplies the decimal separator. Plan sizes are given
// in metres, at 100000 drawing units each, but heights directly in drawing units.
class ContourPieceTest : public BaseContour {
 protected:
  void SetUp() override {
    BaseContour::SetUp();
    gMess = new ResSTR(1999);
    // The previous preferences are kept for TearDown: fPrefs is a member of the fixture, and gPref
    // must not point to it once the test is over.
    fAvant = gPref;
    gPref = &fPrefs;
    fPrefs.fSystemeSurface = 0;
    // Precision mode 1 writes positive values below 1000 with three significant digits, as in
    // "20.0".
    fPrefs.fDecimalesSurface = 1;
    // Lengths in centimetres with a decimal point: the quantities take the same.
    Separateur(".");
  }
  // Only the first character of s is used; suffix 2 of the length unit holds the decimal
  // separator.
  void Separateur(const char* s) {
    char texte[2] = {s[0], 0};
    base.GetUniteLongeur()->Suffixe(2).SetStr(texte);
  }
  void TearDown() override {
    gPref = fAvant;
    delete gMess;
    gMess = nullptr;
    BaseContour::TearDown();
  }
  // A closed room of a by b metres, of mean height h drawing units, with its template.
  uint32_t Piece(double a, double b, double h, const char* modele) {
    // A height of 250000 is therefore 2.5 m, while a and b are multiplied here.
    const uint32_t id = AjouterContour({XPoint3(0, 0, 0), XPoint3(a * 1e5, 0, 0),
                                        XPoint3(a * 1e5, b * 1e5, 0), XPoint3(0, b * 1e5, 0)},
                                       kContourFerme, kTypeContourPiece);
    P(id)->SetHauteurMoyenne(h);
    P(id)->SetTexteBase(modele);
    return id;
  }
  // The buffer is filled with `avant` first, so a label that was refused can be told from one that
  // is empty.
  std::string Label(uint32_t id, const char* avant = "unchanged") {
    char out[kTailleTextePiece];
    std::snprintf(out, sizeof out, "%s", avant);
    P(id)->GenererTexte(out);
    return out;
  }

  PreferenceApp fPrefs;
  PreferenceApp* fAvant = nullptr;
};

TEST(GetTexteValueTest, EachModeWritesItsFormat) {
  // Mode 1 lowers the decimals as the value grows, from 0.000500 to 500, and gives a negative
  // value six decimals. Mode 4 drops its decimal from 400 on, judged before rounding: 399.96 still
  // reads "400.0". Mode 2 likewise goes from two decimals for 0.5 to none for 3.7.
  struct {
    double x;
    int32_t mode;
    const char* texte;
  } cas[] = {{0.5, 2, "0.50"},         {3.7, 2, "4"},           {1.5, 3, "1.500000"},
             {399.96, 4, "400.0"},     {400, 4, "400"},         {2.26, 5, "2.3"},
             {1, 6, "1.00"},           {0.0005, 1, "0.000500"}, {0.005, 1, "0.00500"},
             {0.05, 1, "0.0500"},      {0.5, 1, "0.500"},       {5, 1, "5.00"},
             {50, 1, "50.0"},          {500, 1, "500"},         {-3, 1, "-3.000000"},
             {std::nan(""), 1, "nan"}, {std::nan(""), 4, "nan"}};
  for (const auto& k : cas) {
    char buf[kTailleTextePiece];
    GetTexteValue(k.x, buf, k.mode);
    EXPECT_STREQ(buf, k.texte) << k.x << " mode " << k.mode;
  }
}

TEST_F(ContourPieceTest, AreaAndVolumeTextsInEachUnit) {
  // 4 by 5 by 2.5 metres: 20 square metres and 50 cubic metres, from which the expected values
  // below are converted. Unit 3 is unknown and gives empty texts and zeros.
  const uint32_t id = Piece(4, 5, 250000, "");
  struct {
    int32_t unite;
    const char* surface;
    const char* volume;
    double valeurSurface, valeurVolume;
  } cas[] = {{0, "20.0 m2", "50.0 m3", 20, 50},
             {1, "215 sq ft", "1766 cu ft", 20 / 0.3048 / 0.3048, 50 / 0.3048 / 0.3048 / 0.3048},
             {2, "23.9 sq yd", "65.4 cu yd", 20 / 0.83612736, 50 / 0.764554857984},
             {3, "", "", 0, 0}};
  for (const auto& k : cas) {
    fPrefs.fSystemeSurface = k.unite;
    char s[kTailleTextePiece], v[kTailleTextePiece];
    P(id)->GetTexteSurface(s);
    P(id)->GetTexteVolume(v);
    EXPECT_STREQ(s, k.surface) << k.unite;
    EXPECT_STREQ(v, k.volume) << k.unite;
    // The values are in the same unit as the texts but not rounded: 215.28 square feet against
    // "215".
    EXPECT_NEAR(P(id)->GetValeurSurface(), k.valeurSurface, 1e-9) << k.unite;
    EXPECT_NEAR(P(id)->GetValeurVolume(), k.valeurVolume, 1e-9) << k.unite;
    // The volume texts take the area's settings.
    EXPECT_EQ(fPrefs.fSystemeVolume, k.unite);
  }
  fPrefs.fSystemeSurface = 0;
  fPrefs.fDecimalesSurface = 6;
  char s[kTailleTextePiece];
  P(id)->GetTexteSurface(s);
  EXPECT_STREQ(s, "20.00 m2");
  // Asking for the area text leaves the volume precision at 1, from the loop above. The volume
  // text is what copies the area's setting, as the next check shows.
  EXPECT_EQ(fPrefs.fDecimalesVolume, 1);
  char v[kTailleTextePiece];
  P(id)->GetTexteVolume(v);
  EXPECT_EQ(fPrefs.fDecimalesVolume, 6);
  base.Unlock();
}

// The area and volume texts, and so the labels, write their decimals as the document's lengths
// do; a unit without decimals leaves the user's separator.
TEST_F(ContourPieceTest, QuantitiesTakeTheDocumentsDecimalSeparator) {
  const uint32_t id = Piece(4, 5, 250000, "Room ^S / ^V");
  Unite& unite = *base.GetUniteLongeur();
  // In the first two rows the user's separator is the opposite of the document's, which shows that
  // the document's wins.
  const struct {
    const char* separateur;  // the unit's, none for feet and inches
    char utilisateur;
    const char* label;
  } cas[] = {{",", '.', "Room 20,0 m2 / 50,0 m3"},
             {".", ',', "Room 20.0 m2 / 50.0 m3"},
             {nullptr, ',', "Room 20,0 m2 / 50,0 m3"},
             {nullptr, '.', "Room 20.0 m2 / 50.0 m3"}};
  for (const auto& k : cas) {
    // The locale holds for one pass of the loop and is put back when the pass ends.
    const platform::ScopedLocale locale({k.utilisateur, ' ', platform::DateOrder::DayMonthYear});
    if (k.separateur != nullptr) {
      // The separator is set after Initcm, so that initialising the unit cannot replace it.
      unite.Initcm();
      Separateur(k.separateur);
    } else {
      unite.InitPiedPouce();
    }
    EXPECT_EQ(Label(id), k.label) << (k.separateur != nullptr ? k.separateur : "ft") << " "
                                  << k.utilisateur;
  }
  unite.Initcm();
  Separateur(".");
  base.Unlock();
}

TEST_F(ContourPieceTest, NineSquareMetresInSquareYards) {
  const uint32_t id = Piece(3, 3, 0, "");
  fPrefs.fSystemeSurface = 2;
  // 9 / 0.83612736, the square metres in a square yard.
  EXPECT_NEAR(P(id)->GetValeurSurface(), 10.763910416709722, 1e-9);
  base.Unlock();
}

TEST_F(ContourPieceTest, LabelFieldsAreFilledIn) {
  char perimetre[kTailleTextePiece] = {};
  // The perimeter is 2 × (4 + 5) = 18 metres. Its expected text comes from the unit's own
  // formatting, so the test does not depend on how lengths are written.
  base.GetUniteLongeur()->NumToPouce(1800000, perimetre, kTailleTextePiece);
  // With an empty perimeter text, the ^L case below could pass without any field being filled in.
  ASSERT_NE(perimetre[0], '\0');
  char hauteur[kTailleTextePiece] = {}, attendue[kTailleTextePiece] = {};
  base.GetUniteLongeur()->NumToPouce(250000, attendue, kTailleTextePiece);
  P(Piece(1, 1, 250000, ""))->GetTexteHauteurMoyenne(hauteur);
  EXPECT_STREQ(hauteur, attendue);
  // Only capital S, V and L are fields here. An unknown letter keeps its caret, and so does a
  // caret at the end.
  struct {
    const char* modele;
    std::string label;
  } cas[] = {{"Room ^S / ^V", "Room 20.0 m2 / 50.0 m3"},
             {"^X^S", "^X20.0 m2"},
             {"^L around", std::string(perimetre) + " around"},
             {"ends with ^", "ends with ^"},
             {"^s^v^l", "^s^v^l"},
             {"", ""}};
  for (const auto& k : cas) {
    const uint32_t id = Piece(4, 5, 250000, k.modele);
    EXPECT_EQ(Label(id), k.label) << k.modele;
  }
  base.Unlock();
}

TEST_F(ContourPieceTest, LabelsThatDoNotHoldLeaveTheTargetUnchanged) {
  const std::string long250(250, 'a');
  // "20.0 m2" has 7 characters: 250 + 7 = 257, two too many.
  EXPECT_EQ(Label(Piece(4, 5, 250000, (long250 + "^S").c_str())), "unchanged");
  // Forty area fields: a short template whose expansion overflows.
  std::string repete;
  // The template is only 80 characters long, but 40 × 7 = 280.
  for (int i = 0; i < 40; ++i) repete += "^S";
  EXPECT_EQ(Label(Piece(4, 5, 250000, repete.c_str())), "unchanged");
  // Exactly 255 characters hold.
  const std::string juste = std::string(255 - 7, 'b') + "^S";
  EXPECT_EQ(Label(Piece(4, 5, 250000, juste.c_str())).size(), 255u);
  base.Unlock();
}

TEST_F(ContourPieceTest, TemplateIsCutToItsField) {
  // 300 characters are cut to 255, which leaves room for the terminating zero in a field of 256.
  const std::string trop(300, 'c');
  const uint32_t id = Piece(1, 1, 0, trop.c_str());
  char out[kTailleTextePiece];
  P(id)->GetTexteBase(out);
  EXPECT_EQ(std::strlen(out), 255u);
  int32_t taille = 0;
  P(id)->DoNeedDiskSpace(taille);
  int32_t contour = 0;
  // The qualified call measures the contour part alone, so the difference is what the room adds:
  // its 256-character template field and 42 bytes more.
  P(id)->Contour::DoNeedDiskSpace(contour);
  EXPECT_EQ(taille - contour, 2 + 256 + 40);
  base.Unlock();
}

}  // namespace

// The room's label as the texts that follow it ask for it.
TEST_F(ContourPieceTest, RoomLabelForTheTextsThatFollowIt) {
  char out[64] = "kept";
  EXPECT_TRUE(fServices.EtiquettePiece(P(Piece(4, 5, 250000, "Room ^S")), out, sizeof out));
  EXPECT_STREQ(out, "Room 20.0 m2");
  // The target is reset so that one check at the end covers both refusals: a label of 257
  // characters, and a contour that is not a room.
  std::snprintf(out, sizeof out, "kept");
  const std::string trop(250, 'a');
  EXPECT_FALSE(
      fServices.EtiquettePiece(P(Piece(4, 5, 250000, (trop + "^S").c_str())), out, sizeof out));
  EXPECT_FALSE(fServices.EtiquettePiece(
      C(AjouterContour({XPoint3(), XPoint3(1e5, 0, 0), XPoint3(0, 1e5, 0)}, kContourFerme)), out,
      sizeof out));
  EXPECT_STREQ(out, "kept");
  base.Unlock();
}
