// The text tools: the fields of the input text on a fixed date and locale, the text placed at a
// click or along a line (wrapped or not) as one undo step, the refusal of an empty input text, and
// the turn of the selected texts or of the text clicked.
#include <gtest/gtest.h>

#include <string>

#include "OutilsEssai.h"
#include "database/Historique.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Texte.h"
#include "params/TexteParam.h"
#include "platform/Locale.h"
#include "platform/Text.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"
#include "tools/FoncSegment.h"
#include "tools/FoncTexte.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;

namespace {

// A day of 2026 at 09:05:07; month from 1.
ChampsTexte Le(int jour, int mois, int jourSemaine) {
  ChampsTexte c;
  c.maintenant.tm_year = 126;
  c.maintenant.tm_mon = mois - 1;
  c.maintenant.tm_mday = jour;
  c.maintenant.tm_wday = jourSemaine;
  c.maintenant.tm_hour = 9;
  c.maintenant.tm_min = 5;
  c.maintenant.tm_sec = 7;
  c.style = "Titre";
  c.police = "Helvetica";
  c.fichier = "plan.kiv";
  return c;
}

// Thursday 1 January 2026.
ChampsTexte Nouvel_An() { return Le(1, 1, 4); }

TEST(ChampsTexteTest, FieldsGiveTheirValuesAndEverythingElseIsCopied) {
  const platform::ScopedLocale locale({'.', ',', platform::DateOrder::DayMonthYear});
  // Monday 23 March 2026: a day past 12, so that a day and a month swapped show.
  const ChampsTexte mars = Le(23, 3, 1);
  const struct {
    const char* texte;
    const char* attendu;
    ChampsTexte champs = Nouvel_An();
  } cas[] = {
      {"{ymd}", "2026/01/01"},
      {"{dmy}", "1/01/2026"},
      {"{mdy}", "1/01/2026"},
      {"Le {date}", "Le 01/01/2026"},
      {"{ymd}", "2026/03/23", mars},
      {"{dmy}", "23/03/2026", mars},
      {"{mdy}", "3/23/2026", mars},
      {"Le {date}", "Le 23/03/2026", mars},
      {"{now}", "Mon Mar 23 09:05:07 2026 ", mars},
      {"{time}", "09:05:07"},
      {"}{now}", "}Thu Jan  1 09:05:07 2026 "},
      {"{style}, {font}: {file}", "Titre, Helvetica: plan.kiv"},
      {"{0}{0}", "01234567890123456789"},
      {"{a}", "abcdefghijklmnopqrstuvwxyz\nABCDEFGHIJKLMNOPQRSTUVWXYZ"},
      // Other cases and spaces are no fields; a field runs to the first closing brace after its
      // opening one; an opening brace left open is plain text.
      {"{Date} { date }", "{Date} { date }"},
      {"{a{0}}", "{a{0}}"},
      {"x {ymd", "x {ymd"},
      {"", ""},
  };
  for (const auto& c : cas) EXPECT_EQ(ExpanserChamps(c.texte, c.champs), c.attendu) << c.texte;
}

TEST(ChampsTexteTest, DateFollowsTheLocaleAndUnknownStyleGivesAQuestionMark) {
  const platform::ScopedLocale locale({'.', ',', platform::DateOrder::YearMonthDay});
  EXPECT_EQ(ExpanserChamps("{date}", Nouvel_An()), "2026/01/01");
  EXPECT_EQ(ExpanserChamps("{style}{font}", ChampsTexte{}), "??");
}

TEST(ChampsTexteTest, CharacterTablesAreNotScannedAgainAndLongTextsAreCut) {
  const std::string a1 = ExpanserChamps("{alpha1}", Nouvel_An());
  ASSERT_EQ(a1.size(), 133u);
  EXPECT_EQ(a1.substr(0, 3), "!\"#");
  EXPECT_EQ(static_cast<unsigned char>(a1.back()), 159u);
  // The table holds "{|}": written out as it is, next to a field that still expands.
  EXPECT_EQ(ExpanserChamps("{alpha1}{0}", Nouvel_An()), a1 + "0123456789");

  const std::string a2 = ExpanserChamps("{alpha2}", Nouvel_An());
  ASSERT_EQ(a2.size(), 83u);
  EXPECT_EQ(a2.find('\xDD'), std::string::npos);  // 221 left out
  EXPECT_NE(a2.find("\xDC\xDE\xDF\n"), std::string::npos);

  // Built in place: GCC 12 with optimisation reads the move out of a temporary `string + "..."`
  // as a copy past its small buffer, and -Werror stops the build on it.
  std::string longue(2000, 'x');
  longue += "{alpha1}";
  const std::string r = ExpanserChamps(longue, Nouvel_An());
  EXPECT_EQ(r.size(), kLongueurMaxChamps);
  EXPECT_EQ(r.substr(2000), a1.substr(0, kLongueurMaxChamps - 2000));
}

class TexteTest : public DocumentOutils {
 protected:
  void SetUp() override {
    DocumentOutils::SetUp();
    // Texts lay out with fonts of fixed metrics in a style of their own.
    InstallerFontes(nullptr, &polices_);
    const uint32_t style = base_->GetListeStyleTxt()->AddStyleTexte(
        0, "Essai", 1000.0, 1250.0, 1.0, 0, 1, 1, "Times", "Times New Roman");
    base_->GetListeStyleTxt()->Unlock();
    ASSERT_NE(style, 0u);
    doc_->GetPrefs()->fTexteParam->fStyle.Set(style);
    Saisir("{style} {ymd}");
  }
  void TearDown() override {
    Saisir("Text");
    InstallerFontes(nullptr, nullptr);
    DocumentOutils::TearDown();
  }
  static void Saisir(const char* texte) {
    std::string s = texte;
    gInputTexte.SetStr(s.data());
  }
  Texte* Lire(uint32_t id) { return static_cast<Texte*>(base_->GetElemBase(id)); }
  std::string Chaine(uint32_t id) {
    const std::string s = platform::utf16ToMacRoman(Lire(id)->GetTexte());
    base_->Unlock();
    return s;
  }
  XVecteur3 Largeur(uint32_t id) {
    const XVecteur3 v = Lire(id)->GetVecLargeur();
    base_->Unlock();
    return v;
  }
  platform::gfx::FixedFonts polices_{{{"Times", 20}, {"Liberation Serif", 21}}};

  void Annuler() { ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler)); }
  uint32_t Place(double x, double y) {
    EXPECT_TRUE(host_.chooseCommand(kCmdTexte));
    Clic(x, y);
    const std::vector<uint32_t> v = Vivants(kTypeTexte);
    return v.empty() ? 0 : v.back();
  }
};

TEST_F(TexteTest, OneClickPlacesTheExpandedTextWithItsHistoryAsOneUndoStep) {
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
  const uint32_t t = Place(100000, 200000);
  ASSERT_NE(t, 0u);
  const std::string s = Chaine(t);
  EXPECT_EQ(s.rfind("Essai ", 0), 0u) << s;
  EXPECT_EQ(s.size(), std::string("Essai 2026/01/01").size()) << s;
  EXPECT_EQ(s.find('{'), std::string::npos) << s;
  Texte* texte = Lire(t);
  EXPECT_TRUE(Proche(texte->OrigineStockee(), XPoint3(100000, 200000, 0)));
  EXPECT_TRUE(texte->Is(kTexteAttacheOutil | kTexteCadreOutil));
  Historique* h = nullptr;
  ASSERT_EQ(texte->GetHistorique(&h), 0);
  EXPECT_EQ(h->GetNumFonction(), static_cast<uint32_t>(kCmdTexte));
  EXPECT_EQ(h->GetNbPntC(), 2u);
  EXPECT_EQ(h->GetNbParam(), 1u);
  base_->Unlock();

  // The tool stays: a second click places a second text; each undo takes one back.
  Clic(300000, 200000);
  EXPECT_EQ(Vivants(kTypeTexte).size(), 2u);
  Annuler();
  EXPECT_EQ(Vivants(kTypeTexte).size(), 1u);
  Annuler();
  EXPECT_TRUE(Vivants(kTypeTexte).empty());
}

// The file field names a document outside Mac Roman as its window does, in the placed text; a
// text cut at its longest leaves out a name it would cut in two.
TEST_F(TexteTest, TheFileFieldNamesADocumentOutsideMacRomanWhole) {
  const std::string nom = "\xD0\xA1\xD1\x82\xD0\xBE\xD0\xBB \xE5\xAE\xB6.kiv";  // Стол 家.kiv
  doc_->setFile(std::filesystem::path("/plans") / nom);
  Saisir("{file}");
  const uint32_t t = Place(100000, 200000);
  ASSERT_NE(t, 0u);
  EXPECT_EQ(Lire(t)->GetTexte(), u"\u0421\u0442\u043E\u043B \u5BB6.kiv");
  base_->Unlock();

  ChampsTexte c = Nouvel_An();
  c.fichier = platform::shownName(nom);
  std::string texte(kLongueurMaxChamps - 4, 'x');  // built in place, as above
  texte += "{file}";
  EXPECT_EQ(ExpanserChamps(texte, c), std::string(kLongueurMaxChamps - 4, 'x'));
}

TEST_F(TexteTest, AnEmptyInputTextShowsTheMessageAndBuildsNoTool) {
  for (int16_t c : {kCmdTexte, kCmdTexte2Pt, kCmdTexteParagraphe}) {
    ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
    Saisir("");
    ASSERT_TRUE(host_.chooseCommand(c));
    EXPECT_EQ(Ligne(), GetKivMessage(kMessageTexteVide)) << c;
    EXPECT_EQ(dynamic_cast<FoncCrTexte*>(doc_->FonctionRepetitive()), nullptr) << c;
    Clic(0, 0);
    Clic(100000, 0);
    EXPECT_TRUE(Vivants(kTypeTexte).empty()) << c;
    Saisir("Plan");
  }
}

TEST_F(TexteTest, AlongALineOnlyTheParagraphCommandWraps) {
  Saisir("Longue ligne de texte");
  for (int16_t c : {kCmdTexteParagraphe, kCmdTexte2Pt}) {
    ASSERT_TRUE(host_.chooseCommand(c));
    Clic(0, 0);
    Clic(500000, 0);
    const std::vector<uint32_t> v = Vivants(kTypeTexte);
    ASSERT_FALSE(v.empty()) << c;
    Texte* t = Lire(v.back());
    EXPECT_NEAR(t->GetLargeurParagraphe(), c == kCmdTexteParagraphe ? 500000.0 : 0.0, 1e-6) << c;
    EXPECT_GT(t->GetVecLargeur().x, 0.0) << c;
    base_->Unlock();
  }
  EXPECT_EQ(Vivants(kTypeTexte).size(), 2u);
}

TEST_F(TexteTest, TurnActsOnTheSelectedTextsAtOnceOrOnTheTextClicked) {
  // Texts without history: their vectors are what the turn changes.
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 0;
  const uint32_t t1 = Place(0, 0), t2 = Place(0, 200000), t3 = Place(0, 400000);
  ASSERT_TRUE(t1 && t2 && t3);
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Clic(300000, 0);
  Clic(300000, 400000);
  const std::vector<uint32_t> segs = Vivants(kTypeSegment3);
  ASSERT_EQ(segs.size(), 1u);
  for (uint32_t id : {t1, t2, t3, segs[0]}) base_->GetElemBase(id)->FlagON(kElemSelect);
  base_->Unlock();

  ASSERT_TRUE(host_.chooseCommand(kCmdRetournerTexte));
  EXPECT_EQ(dynamic_cast<FoncRetournerTxt*>(doc_->FonctionRepetitive()), nullptr);
  for (uint32_t id : {t1, t2, t3}) EXPECT_LT(Largeur(id).x, 0.0) << id;
  Annuler();
  for (uint32_t id : {t1, t2, t3}) EXPECT_GT(Largeur(id).x, 0.0) << id;

  // Without a selection the tool turns the text clicked, as one undo step; a click on nothing
  // changes nothing.
  for (uint32_t id = 1; id <= base_->GetNbElem(); ++id)
    base_->GetElemBase(id)->FlagOFF(kElemSelect);
  base_->Unlock();
  ASSERT_TRUE(host_.chooseCommand(kCmdRetournerTexte));
  ASSERT_NE(dynamic_cast<FoncRetournerTxt*>(doc_->FonctionRepetitive()), nullptr);
  // Nothing is turned yet: the prompt asks for the text to click.
  EXPECT_NE(Ligne().find("the one you click"), std::string::npos) << Ligne();
  Clic(-900000, -900000);
  for (uint32_t id : {t1, t2, t3}) EXPECT_GT(Largeur(id).x, 0.0) << id;
  XPoint3 coins[4];
  Lire(t2)->Get4Pt(coins, nullptr);
  base_->Unlock();
  // Off the grid, the click lands inside the text's box.
  doc_->GetPrefs()->fTrame->fActive = 0;
  Clic((coins[0].x + coins[2].x) / 2, (coins[0].y + coins[2].y) / 2);
  EXPECT_LT(Largeur(t2).x, 0.0);
  EXPECT_GT(Largeur(t1).x, 0.0);
  Annuler();
  EXPECT_GT(Largeur(t2).x, 0.0);

  // A text the pointer passed over stays held when the pointer leaves it: the next click turns
  // it, wherever that click lands.
  Lire(t3)->Get4Pt(coins, nullptr);
  base_->Unlock();
  host_.moveMouse(*vue_, Pixel((coins[0].x + coins[2].x) / 2, (coins[0].y + coins[2].y) / 2));
  Clic(-900000, -900000);
  EXPECT_LT(Largeur(t3).x, 0.0);
  for (uint32_t id : {t1, t2}) EXPECT_GT(Largeur(id).x, 0.0) << id;
  // Once turned, nothing is held: a click on nothing turns nothing.
  Clic(-900000, -900000);
  EXPECT_LT(Largeur(t3).x, 0.0);
}

}  // namespace
