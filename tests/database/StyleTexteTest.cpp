// Tests of text styles: generated names, the document record byte for byte, reuse by values and by
// name, the adding dialog, and the style exchange file (exported and imported back unchanged,
// imported into lists of other lengths, and outside input that must be ignored line by line).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ListeEssai.h"
#include "database/ElementEssai.h"
#include "database/ServicesEssai.h"
#include "database/StyleCotation.h"
#include "database/StyleTexte.h"
#include "database/StylesDial.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "params/PreferenceDoc.h"
#include "params/TexteParam.h"
#include "platform/headless/HeadlessDialogs.h"
#include "support/LocaleVirgule.h"

namespace fs = std::filesystem;
using kivtest::EcrireListe;
using kivtest::kNom;
using kivtest::kOkok;
using kivtest::LireListe;
using kivtest::NomElement;

namespace {

// Offsets in a record on disk.
constexpr size_t kHauteur = 32;
// Attachment and frame are two-byte values, at 58 and 60. The tests look at the low byte, which is
// enough for codes 0 to 9.
constexpr size_t kAttache = 58;
constexpr size_t kCadre = 60;
constexpr size_t kPoliceMac = 62;
// Both font fields are 64 bytes long, terminator included: 62 + 64 = 126, and 126 + 64 = 190, the
// size of a whole record.
constexpr size_t kPolicePC = 126;

// Gives each test an empty text style list, a scripted style dialog, and helpers that pass the
// exchange file through the test's home directory. Tests that need known contents call
// StylesParDefaut first; the expected style numbers below rely on its order.
class StyleTexteTest : public kivtest::DialoguesTest {
 protected:
  StyleTexteTest() : DialoguesTest("styletexte") {}
  void SetUp() override {
    DialoguesTest::SetUp();
    liste_.IListe(kTypeSTxtListe, nullptr, 10);
    InstallerDialogueStyleTexte(&Dialogue::Poser);
  }
  void TearDown() override {
    InstallerDialogueStyleTexte(nullptr);
    Dialogue::reponse = nullptr;
    // The installed services may be an object local to a test, so the pointer is cleared here,
    // whatever the test did.
    ServicesDocument::Installer(nullptr);
    DialoguesTest::TearDown();
  }
  using Dialogue = kivtest::DialogueEssai<StyleTexte>;

  // The eight styles a new database starts with.
  void StylesParDefaut() {
    // Position and size part ways after the third style: style 4 is 5\", style 5 is 8\", style 6
    // is 10\", style 7 is 16\" and style 8 is 20\".
    for (int32_t n : {1, 2, 3, 5, 8, 10, 16, 20}) {
      char nom[32];
      // Character 34 is the double quote. Sizes of one digit get a second space to line up with
      // the others, so the name is \"Times  2\"\" but \"Times 10\"\"; lookups by name must use the
      // same spacing.
      std::snprintf(nom, sizeof nom, n <= 9 ? "Times  %d%c" : "Times %d%c", n, 34);
      ASSERT_NE(liste_.AddStyleTexte(0, nom, n * 2540.0, n * 3175.0, 1.0, 0, 1, 1, "Times",
                                     "Times New Roman"),
                0u);
    }
  }

  std::string Exporter() {
    const fs::path chemin = home_.root() / "styles.txt";
    FILE* f = std::fopen(chemin.c_str(), "w");
    EXPECT_EQ(ExporterStylesTexte(&liste_, f), 0);
    // Closing flushes the stream. Reading the file back before this could miss text still held in
    // the buffer.
    std::fclose(f);
    std::ifstream in(chemin);
    std::stringstream texte;
    texte << in.rdbuf();
    return texte.str();
  }

  int16_t Importer(const std::string& texte, RafraichirStyles refresh = nullptr,
                   void* view = nullptr) {
    const fs::path chemin = home_.root() / "import.txt";
    // The temporary stream is destroyed at the end of this statement, which writes and closes the
    // file before it is opened for reading.
    std::ofstream(chemin) << texte;
    FILE* f = std::fopen(chemin.c_str(), "r");
    const int16_t status = ImporterStylesTexte(&liste_, f, refresh, view);
    std::fclose(f);
    return status;
  }

  STxtListe liste_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Names

TEST_F(StyleTexteTest, GeneratedNamesDescribeTheValues) {
  struct Cas {
    int16_t face, attache, cadre;
    double hauteur, interligne;
    char plateForme;
    const char* attendu;
  };
  // The face is a set of bits, 1 for B, 2 for I, 4 for U and so on, so 3 gives \"BI\". Attachment
  // points 1 to 9 run row by row from TL to BR. Height and spacing are divided by 100 and cut
  // towards zero: 3175 gives 31, 199 gives 1 and -250 gives -2. Results too large for 32 bits stop
  // at 2147483647.
  const Cas cas[] = {
      {3, 5, 2, 2540, 3175, 'M', "[Times,BI,C ,[],25,31]"},
      {0, 1, 1, 50000, 12500, 'M', "[Times,-,TL,  ,500,125]"},
      {0x7F, 9, 3, 199, -250, 'M', "[Times,BIUOSCE,BR,(),1,-2]"},
      {4, 7, 0, 100, 100, 'M', "[Times,U,BL,,1,1]"},
      {0, 12, 5, 100, 100, 'M', "[Times,-,,,1,1]"},  // codes outside the tables
      {0, -1, -2, 100, 100, 'M', "[Times,-,,,1,1]"},
      {1, 2, 1, 1e12, 1e12, 'M', "[Times,B,T ,  ,2147483647,21474"},  // cut to 31
      {0, 8, 1, 100, 100, 'D', "[Times New ,-,B ,  ,1,1]"},           // font cut to 10
  };
  for (const Cas& c : cas) {
    StyleTexte s;
    // The generated name shows the font of the style's platform, so the platform is set before the
    // values. IStyleTexte does not reset it, as the 'D' row shows.
    s.SetPlateForme(c.plateForme);
    s.IStyleTexte("", c.hauteur, c.interligne, 1.0, c.face, c.attache, c.cadre, "Times",
                  "Times New Roman");
    EXPECT_EQ(NomElement(&s), c.attendu);
    // A name that begins with a bracket counts as generated: its text is discarded and rebuilt
    // from the values. Empty and null names are treated the same way.
    s.SetName("[anything");
    EXPECT_EQ(NomElement(&s), c.attendu);
    s.SetName(nullptr);
    EXPECT_EQ(NomElement(&s), c.attendu);
  }
  StyleTexte s;
  s.SetName(std::string(40, 'x').c_str());
  EXPECT_EQ(NomElement(&s), std::string(31, 'x'));
}

TEST_F(StyleTexteTest, PlatformAndFontNamesRefuseBadValues) {
  StyleTexte s;
  // A refused platform returns -1 and leaves the default 'M' in place.
  EXPECT_EQ(s.SetPlateForme('X'), -1);
  EXPECT_EQ(s.GetPlateForme(), 'M');
  EXPECT_EQ(s.SetPlateForme('D'), 0);
  EXPECT_STREQ(s.GetPoliceName(), "Times New Roman");
  EXPECT_STREQ(s.GetPoliceName('M'), "Times");
  // The field holds 64 bytes with its terminator, so 63 characters is the longest name accepted. A
  // longer one is refused outright, not cut.
  EXPECT_EQ(s.SetPoliceName(std::string(64, 'f').c_str()), -1);
  // Without a platform argument the font of the current platform is set, here 'D'. The Mac font
  // keeps its value, as the last check shows.
  EXPECT_EQ(s.SetPoliceName(std::string(63, 'f').c_str()), 0);
  EXPECT_EQ(std::string(s.GetPoliceName('D')), std::string(63, 'f'));
  EXPECT_STREQ(s.GetPoliceName('M'), "Times");
}

TEST_F(StyleTexteTest, AscentIsTheFontsShareOfTheHeight) {
  StyleTexte s;
  s.SetPlateForme('D');
  EXPECT_EQ(s.GetAscent(), 20000.0);  // no font metrics known
  class Metriques : public ServicesDocument {
    bool MetriquesPolice(const char* font, int16_t size, double* ascent, double* descent) override {
      // Answers for one font at one size. A request for the Mac font \"Times\" therefore fails,
      // which lets the test reach the fallback a second time.
      if (std::strcmp(font, "Times New Roman") != 0 || size != 128) return false;
      *ascent = 96;
      *descent = 32;
      return true;
    }
  } metriques;
  kivtest::ServicesInstalles installes(&metriques);
  // The ascent is the height times ascent / (ascent + descent): 20000 * 96 / (96 + 32) = 15000.
  // Without metrics the whole height is returned.
  EXPECT_EQ(s.GetAscent(), 15000.0);
  s.SetPlateForme('M');
  EXPECT_EQ(s.GetAscent(), 20000.0);  // the Mac font cannot be measured
}

// ---------------------------------------------------------------------------------------------
// Document record

TEST_F(StyleTexteTest, RecordRoundTripsWithAttachAndFramePinnedToOne) {
  StylesParDefaut();
  StyleTexte* s = liste_.GetStyle(2);
  // Values other than 1 are needed here, because the reader replaces both attachment and frame
  // with 1 and a default style would not show it.
  s->SetAttachPt(5);
  s->SetTypeEncadrement(3);
  s->SetFace(6);
  liste_.GetStyle(3)->Effacer();
  liste_.Unlock();

  std::vector<uint8_t> b = EcrireListe(liste_, kChunkSTxtListe);
  ASSERT_EQ(b.size(), 12u + 8 * 190);
  const size_t deux = 12 + 190;
  const size_t trois = 12 + 2 * 190;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[12])), "Times  1\"");
  // The writer stores the real attachment and frame. It is on reading that they become 1, as
  // checked on the list read back below.
  EXPECT_EQ(b[deux + kAttache], 5);
  EXPECT_EQ(b[deux + kCadre], 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[deux + kPoliceMac])), "Times");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[deux + kPolicePC])), "Times New Roman");
  // Starting from -1 makes sure that the zeros compared below were really copied from the record.
  double hauteur = -1;
  double interligne = -1;
  std::memcpy(&hauteur, &b[trois + kHauteur], 8);
  std::memcpy(&interligne, &b[trois + kHauteur + 8], 8);
  EXPECT_EQ(hauteur, 0.0);  // erased
  EXPECT_EQ(interligne, 0.0);

  STxtListe relu;
  relu.IListe(kTypeSTxtListe, nullptr, 10);
  ASSERT_EQ(LireListe(relu, b), 0);
  ASSERT_EQ(relu.GetNbElem(), 8u);
  StyleTexte* r = relu.GetStyle(2);
  EXPECT_EQ(r->GetAttachPt(), 1);
  EXPECT_EQ(r->GetTypeEncadrement(), 1);
  EXPECT_EQ(r->GetFace(), 6);
  EXPECT_EQ(r->GetHauteurTexte(), 2 * 2540.0);
  EXPECT_EQ(r->GetInterligne(), 2 * 3175.0);
  EXPECT_TRUE(relu.GetStyle(3)->EstEffacable());
  EXPECT_EQ(NomElement(relu.GetStyle(6)), "Times 10\"");
  relu.Unlock();

  // The second write differs from the first in these two values alone. Patching them lets the
  // whole chunk be compared, including the zeroed height and spacing of erased style 3.
  b[deux + kAttache] = 1;
  b[deux + kCadre] = 1;
  EXPECT_EQ(EcrireListe(relu, kChunkSTxtListe), b);
}

TEST_F(StyleTexteTest, TruncatedChunkKeepsTheStylesBeforeTheCutAndEmptyChunkKeepsTheStyles) {
  StylesParDefaut();
  std::vector<uint8_t> b = EcrireListe(liste_, kChunkSTxtListe);
  const uint32_t nb = liste_.GetNbElem();
  ASSERT_GT(nb, 1u);
  STxtListe relu;
  relu.IListe(kTypeSTxtListe, nullptr, 10);
  // This style must disappear: the final count of nb - 1 leaves no room for it beside the styles
  // read.
  relu.AddStyleTexte(0, "replaced", 1, 1, 1, 0, 1, 1, "A", "B");
  // Ten bytes less cut into the eighth 190-byte record. The read reports an error but keeps the
  // seven complete styles before it.
  b.resize(b.size() - 10);
  EXPECT_NE(LireListe(relu, b), 0);
  EXPECT_EQ(relu.GetNbElem(), nb - 1);  // the last style is cut short
  STxtListe vide;
  vide.IListe(kTypeSTxtListe, nullptr, 10);
  EXPECT_EQ(LireListe(relu, EcrireListe(vide, kChunkSTxtListe)), 0);
  EXPECT_EQ(relu.GetNbElem(), nb - 1);
}

// ---------------------------------------------------------------------------------------------
// Reuse

TEST_F(StyleTexteTest, AddElemWantsTheSameNameAndEveryValueEqual) {
  StylesParDefaut();
  StyleTexte autre;
  // These are the values of default style 2: 2 * 2540 = 5080 and 2 * 3175 = 6350.
  autre.IStyleTexte("Times  2\"", 5080, 6350, 1.0, 0, 1, 1, "Times", "Times New Roman");
  EXPECT_EQ(liste_.AddElem(autre), 2u);
  // The platform is still 'M', so this font is not the one in use. AddElem compares it all the
  // same and appends a ninth style, unlike the reuse search in the next test.
  autre.SetPoliceName("Arial", 'D');
  EXPECT_EQ(liste_.AddElem(autre), 9u);
  // A second style of that name equal in every value is found after the first.
  EXPECT_EQ(liste_.AddElem(autre), 9u);
  StyleTexte* copie = liste_.GetStyle(9);
  EXPECT_TRUE(*copie == autre);
  EXPECT_STREQ(copie->GetPoliceName('D'), "Arial");
  liste_.Unlock();
}

TEST_F(StyleTexteTest, ReuseComparesTheFontOfEachStylesOwnPlatform) {
  StylesParDefaut();
  // Style 3 is on platform 'M', so its Mac font \"Times\" is compared, while the different PC font
  // and the name are ignored.
  EXPECT_EQ(liste_.AddStyleTexte(1, "x", 3 * 2540.0, 3 * 3175.0, 1.0, 0, 1, 1, "Times", "Other"),
            3u);
  liste_.GetStyle(3)->SetPlateForme('D');
  liste_.Unlock();
  // Style 3 now compares its PC font, and \"Other\" is not \"Times New Roman\". The same request
  // that found it a moment ago appends style 9.
  EXPECT_EQ(liste_.AddStyleTexte(1, "x", 3 * 2540.0, 3 * 3175.0, 1.0, 0, 1, 1, "Times", "Other"),
            9u);
  // The reverse case: the PC font matches style 3 and the different Mac font no longer matters.
  EXPECT_EQ(liste_.AddStyleTexte(1, "y", 3 * 2540.0, 3 * 3175.0, 1.0, 0, 1, 1, "Other",
                                 "Times New Roman"),
            3u);
  EXPECT_EQ(liste_.AddStyleTexte(1, "z", 3 * 2540.0, 3 * 3175.0, 1.0, 1, 1, 1, "Times", "Other"),
            10u);
}

// ---------------------------------------------------------------------------------------------
// Adding through the dialog

TEST_F(StyleTexteTest, DialAddStartsFromTheCurrentStyleAndReusesAnErasedSlot) {
  StylesParDefaut();
  liste_.GetStyle(4)->Effacer();
  liste_.Unlock();
  PreferenceDoc prefs;
  ASSERT_EQ(prefs.InitPreference(nullptr), 0);
  // Makes style 2 the current one. Its 5080 and 6350 are what the proposed name shows as 50 and
  // 63.
  prefs.fTexteParam->fStyle = EULong(2);
  DocumentEssai document(&prefs);
  ServicesDocument::Installer(&document);

  std::string propose;
  Dialogue::reponse = [&](StyleTexte& t) -> int16_t {
    propose = NomElement(&t);
    t.SetFace(1);
    // The dialog returns the name it was shown, which still says \"-\" for the face. The leading
    // bracket marks it as generated, so it is rebuilt with \"B\" instead of being kept as typed
    // text.
    t.SetName(propose.c_str());  // the name field given back as shown
    return 1;
  };
  // Style 4 was erased, so its slot and number are used again and the list stays at eight styles.
  EXPECT_EQ(liste_.DialAdd(nullptr), 4u);
  EXPECT_EQ(propose, "[Times,-,TL,  ,50,63]");
  StyleTexte* s = liste_.GetStyle(4);
  EXPECT_FALSE(s->EstEffacable());
  EXPECT_EQ(s->GetID(), 4u);
  EXPECT_EQ(s->GetFace(), 1);
  EXPECT_EQ(s->GetHauteurTexte(), 5080.0);
  EXPECT_EQ(NomElement(s), "[Times,B,TL,  ,50,63]");  // generated again from the edited values
  liste_.Unlock();

  // Without a current style the defaults are taken; a name in use is refused.
  ServicesDocument::Installer(nullptr);
  Dialogue::reponse = [&](StyleTexte& t) -> int16_t {
    propose = NomElement(&t);
    t.SetName("Times  1\"");
    return 1;
  };
  dialogues_.answerDialog(kOkok);  // question 222
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  // With no document services the proposal has a height shown as 500 and a spacing shown as 125,
  // not the values of a style in the list.
  EXPECT_EQ(propose, "[Times,-,TL,  ,500,125]");
  Dialogue::reponse = [](StyleTexte&) -> int16_t { return 0; };
  EXPECT_EQ(liste_.DialAdd(nullptr), 0u);
  EXPECT_EQ(liste_.GetNbElem(), 8u);
  EXPECT_FALSE(liste_.IsLocked());
}

// ---------------------------------------------------------------------------------------------
// The exchange file

TEST_F(StyleTexteTest, ExportWritesTheExchangeLayout) {
  StylesParDefaut();
  const std::string texte = Exporter();
  // A reverse search limited to position 0 is a test that the text starts with this prefix.
  EXPECT_EQ(texte.rfind("//Session : ", 0), 0u);
  // The tabs are part of the layout being checked, and lengths are written with three decimals.
  // Both font names are written whatever the platform.
  EXPECT_NE(texte.find("\n\n//\tSTYLE[]: number\nSTYLE[]: 1\n\tName:\t\t\t\t\t\tTimes  1\"\n"
                       "\tPlateForme:\t\t\t\tM\n\tVersion:\t\t\t\t\t1\n"
                       "\tHauteurTexte:\t\t\t2540.000\n\tInterligne:\t\t\t\t3175.000\n"
                       "\tLargeurSurHauteur:\t1.000\n\tFace:\t\t\t\t\t\t0\n\tAttachPt:\t\t\t\t1\n"
                       "\tTypeEncadrement:\t\t1\n\tMacPoliceName:\t\t\tTimes\n"
                       "\tDosPoliceName:\t\t\tTimes New Roman\nSTYLE[]: 2\n"),
            std::string::npos);
  EXPECT_NE(texte.find("STYLE[]: 8\n"), std::string::npos);
  EXPECT_EQ(texte.substr(texte.size() - 5), "\nFIN\n");
}

TEST_F(StyleTexteTest, ExportThenImportLeavesEveryStyleUnchanged) {
  StylesParDefaut();
  // Gives style 5 a value unlike the defaults in nearly every field, so that a field lost or
  // swapped on the way shows up. Face 0x45 combines bits 1, 4 and 64.
  StyleTexte* s = liste_.GetStyle(5);
  s->SetFace(0x45);
  s->SetAttachPt(9);
  s->SetTypeEncadrement(3);
  s->SetPlateForme('D');
  s->SetPoliceName("Liberation Serif", 'D');
  s->SetLargeurSurHauteur(0.875);
  s->SetName("");
  liste_.GetStyle(7)->SetName("Notes and labels");
  liste_.GetStyle(8)->Effacer();
  liste_.Unlock();
  // The reference copy has to be taken before the styles are overwritten below.
  STxtListe avant(&liste_);
  const std::string texte = Exporter();

  for (uint32_t i = 1; i <= 8; ++i) {
    StyleTexte* t = liste_.GetStyle(i);
    t->IStyleTexte("changed", 1, 2, 3, 0, 2, 2, "A", "B");
    // IStyleTexte leaves the platform alone, so it is changed separately. Otherwise style 5 would
    // still be 'D' without the import having restored it.
    t->SetPlateForme('M');
  }
  liste_.Unlock();
  ASSERT_EQ(Importer(texte), 0);
  ASSERT_EQ(liste_.GetNbElem(), 8u);
  for (uint32_t i = 1; i <= 8; ++i) {
    StyleTexte* a = avant.GetStyle(i);
    StyleTexte* b = liste_.GetStyle(i);
    EXPECT_TRUE(*a == *b) << i << " " << NomElement(a) << " / " << NomElement(b);
    // Platform and erased state are compared on their own, in addition to the equality operator.
    EXPECT_EQ(a->GetPlateForme(), b->GetPlateForme()) << i;
    EXPECT_EQ(a->EstEffacable(), b->EstEffacable()) << i;
  }
  avant.Unlock();
  liste_.Unlock();
}

TEST_F(StyleTexteTest, ImportAppendsOrOverwritesByPosition) {
  StylesParDefaut();
  struct Vue {
    int rafraichie = 0;
  } vue;
  // The lambda captures nothing, so it converts to the plain function pointer the importer takes.
  // The counter travels through the void pointer.
  auto rafraichir = [](void* v) { ++static_cast<Vue*>(v)->rafraichie; };
  std::string texte = "//Session : x\n\n";
  for (int i = 1; i <= 10; ++i)
    texte += "STYLE[]: " + std::to_string(i) + "\n\tName:\t\t\tStyle " + std::to_string(i) +
             "\n\tHauteurTexte:\t\t" + std::to_string(1000 * i) + "\n";
  // The name after FIN must be ignored; otherwise it would rename a style or add an eleventh.
  texte += "\nFIN\n\tName:\tafter the end\n";
  ASSERT_EQ(Importer(texte, rafraichir, &vue), 0);
  ASSERT_EQ(liste_.GetNbElem(), 10u);
  // Ten styles imported into a list of eight overwrite eight and append two; the refresh function
  // is called twice during this import.
  EXPECT_EQ(vue.rafraichie, 2);
  for (uint32_t i = 1; i <= 10; ++i) {
    StyleTexte* s = liste_.GetStyle(i);
    EXPECT_EQ(NomElement(s), "Style " + std::to_string(i));
    EXPECT_EQ(s->GetHauteurTexte(), 1000.0 * i);
  }
  EXPECT_EQ(liste_.GetStyle(10)->GetInterligne(), 5000.0);  // a new style's default
  // The file gives no spacing, so an overwritten style keeps its own, 6350 here, while the
  // appended one above has the default 5000.
  EXPECT_EQ(liste_.GetStyle(2)->GetInterligne(), 2 * 3175.0);
  liste_.Unlock();

  // No STYLE[] line is needed: a Name line by itself moves to the next style. Positions start
  // again from 1 with each import, and styles beyond the last name stay as they are.
  ASSERT_EQ(Importer("\tName:\tOnly one\n"), 0);
  EXPECT_EQ(liste_.GetNbElem(), 10u);
  EXPECT_EQ(NomElement(liste_.GetElement(1)), "Only one");
  EXPECT_EQ(NomElement(liste_.GetElement(2)), "Style 2");
  liste_.Unlock();
}

TEST_F(StyleTexteTest, ImportIgnoresBadLinesOneByOne) {
  liste_.AddStyleTexte(0, "Base", 2540, 3175, 1.0, 0, 1, 1, "Times", "Times New Roman");
  // The text after the 300 letters is still part of the same line. It must not be taken for a line
  // of its own, so the face stays 0, while the font name is cut to 63 characters.
  const std::string longue = "\tMacPoliceName:\t" + std::string(300, 'm') + "\tFace: 3\n";
  // The out-of-range codes, the non-numbers, the unknown platform and the unknown key each leave
  // the field as it was, and the lines after them are still read. Leading parts of a key are
  // accepted: \"Largeur\" sets the ratio to 7 and \"In\" the spacing to 4200. The final run of
  // 70000 digits must not disturb the attachment point.
  const std::string texte =
      "\tFace:\t5\n"  // before the first name
      "\tName:\t" +
      std::string(50, 'n') +
      "\n"
      "\tFace:\t999\n"
      "\tAttachPt:\t10\n"
      "\tTypeEncadrement:\t-1\n"
      "\tHauteurTexte:\tabc\n"
      "\tInterligne:\tnan\n"
      "\tPlateForme:\tX\n"
      "\tColour:\t12\n"
      "\tLargeur:\t7\n"  // a leading part of "LargeurSurHauteur"
      "\tIn:\t4200\n"    // a leading part of "Interligne"
      "ab\n" +
      longue + "\tDosPoliceName:\t" + std::string(80, 'd') +
      "\n"
      "\tAttachPt:\t" +
      std::string(70000, '9') + "\n";
  // Ignored lines do not make the import fail; the status is still 0.
  ASSERT_EQ(Importer(texte), 0);
  ASSERT_EQ(liste_.GetNbElem(), 1u);
  StyleTexte* s = liste_.GetStyle(1);
  EXPECT_EQ(NomElement(s), std::string(31, 'n'));
  EXPECT_EQ(s->GetFace(), 0);
  EXPECT_EQ(s->GetAttachPt(), 1);
  EXPECT_EQ(s->GetTypeEncadrement(), 1);
  EXPECT_EQ(s->GetHauteurTexte(), 2540.0);
  EXPECT_EQ(s->GetInterligne(), 4200.0);
  EXPECT_EQ(s->GetLargeurSurHauteur(), 7.0);
  EXPECT_EQ(s->GetPlateForme(), 'M');
  EXPECT_EQ(std::string(s->GetPoliceName('M')), std::string(63, 'm'));
  EXPECT_EQ(std::string(s->GetPoliceName('D')), std::string(63, 'd'));
  liste_.Unlock();
}

TEST_F(StyleTexteTest, ImportedGeneratedNameDescribesTheImportedValues) {
  // The values come after the name in the file, so a generated name cannot be settled when its
  // line is read: it has to reflect the fields that follow. \"[old name]\" therefore becomes a
  // description of 2540, 3175, face 3, point 5 and frame 2.
  ASSERT_EQ(Importer("\tName:\t[old name]\n\tHauteurTexte:\t2540\n\tInterligne:\t3175\n"
                     "\tFace:\t3\n\tAttachPt:\t5\n\tTypeEncadrement:\t2\n"
                     "\tName:\t\n\tFace:\t1\nFIN\n"),
            0);
  ASSERT_EQ(liste_.GetNbElem(), 2u);
  EXPECT_EQ(NomElement(liste_.GetElement(1)), "[Times,BI,C ,[],25,31]");
  // The second style gives just a face, so the rest of its name shows the defaults of a new style:
  // 20000 and 5000, divided by 100.
  EXPECT_EQ(NomElement(liste_.GetElement(2)), "[Times,B,TL,  ,200,50]");
  liste_.Unlock();
}

TEST_F(StyleTexteTest, FileCommandsGoThroughTheFileDialogs) {
  StylesParDefaut();
  const fs::path chemin = home_.root() / "exported.txt";
  dialogues_.answerFile(chemin);
  EXPECT_EQ(TextStylesImportExport(&liste_, FourCC("writ")), 0);
  ASSERT_EQ(dialogues_.posedFileDialogs().size(), 1u);
  EXPECT_EQ(dialogues_.posedFileDialogs()[0].prompt, GetKivMessage(kMessageExportStyles));
  EXPECT_EQ(dialogues_.posedFileDialogs()[0].proposedName, GetKivMessage(kMessageNomFichierStyles));
  ASSERT_TRUE(fs::exists(chemin));

  // Changes the height so that the later import has something visible to restore. The cancelled
  // one must leave this 1 in place and return -1.
  liste_.GetStyle(1)->SetHauteurTexte(1);
  liste_.Unlock();
  dialogues_.cancelFile();
  EXPECT_EQ(TextStylesImportExport(&liste_, FourCC("read")), -1);
  EXPECT_EQ(liste_.GetStyle(1)->GetHauteurTexte(), 1.0);
  liste_.Unlock();
  dialogues_.answerFile(chemin);
  EXPECT_EQ(TextStylesImportExport(&liste_, FourCC("read")), 0);
  EXPECT_EQ(liste_.GetStyle(1)->GetHauteurTexte(), 2540.0);
  liste_.Unlock();
  // A command that is neither \"read\" nor \"writ\" does nothing and returns 0, whereas a null
  // list is an error.
  EXPECT_EQ(TextStylesImportExport(&liste_, FourCC("open")), 0);
  EXPECT_EQ(TextStylesImportExport(nullptr, FourCC("writ")), -1);
}

// ---------------------------------------------------------------------------------------------
// Uses

class StyleTexteUsageTest : public EssaiBaseTest {};

TEST_F(StyleTexteUsageTest, TheDatabasesElementsAndDimensionStylesCount) {
  BaseDD b;
  Initialiser(b);
  STxtListe* styles = b.GetListeStyleTxt();
  // The nine default dimension styles take text style 6; one more takes style 2.
  ASSERT_EQ(b.GetListeStyleCot()->AddStyleCotation(0, "Two", 2, 0, 1, 15000.0, 0), 10u);
  // Stands in for the drawing's elements: it reports five uses of text style 2 and none of any
  // other.
  class Textes : public ElementsEssai {
    int32_t CompterStyleTexte(BaseDD*, uint32_t id) override { return id == 2 ? 5 : 0; }
  } textes;
  kivtest::ServicesInstalles installes(&textes);
  const auto compte = [&](uint32_t id) {
    StyleTexte* s = styles->GetStyle(id);
    // IsNotUsed has to run before the counter is read, because the count expected below is the one
    // it gathers from the database. It returns 1 for a free style and 0 for one in use.
    const int16_t libre = s->IsNotUsed(&b);
    const int32_t n = s->GetCompteur();
    styles->Unlock();
    return std::pair<int16_t, int32_t>(libre, n);
  };
  // Nine dimension styles and no elements use style 6. For style 2 the two sources add up: 5 + 1 =
  // 6.
  EXPECT_EQ(compte(6), (std::pair<int16_t, int32_t>(0, 9)));
  EXPECT_EQ(compte(2), (std::pair<int16_t, int32_t>(0, 6)));  // 5 elements and one style
  EXPECT_EQ(compte(1), (std::pair<int16_t, int32_t>(1, 0)));
}

// Under a comma-decimal locale the exchange file keeps its points both ways, and a value with
// anything after its number ("2,5" read as 2, "12abc") is refused: the style keeps its value.
TEST_F(StyleTexteTest, ExchangeFileNumbersIgnoreTheUsersLocale) {
  StylesParDefaut();
  std::string texte;
  {
    // The inner block limits the comma locale to the export and import; the values are checked
    // after it has ended.
    kivtest::LocaleVirgule virgule(home_.root() / "locales");
    if (!virgule.active()) GTEST_SKIP() << "no French locale could be made: " << virgule.sortie();
    texte = Exporter();
    EXPECT_NE(texte.find("HauteurTexte:\t\t\t2540.000\n"), std::string::npos) << texte;
    // Just the height is a complete number, so it alone changes: the spacing stays 3175 and the
    // face 0. The keys are also accepted here without a leading tab and with a space after the
    // colon.
    EXPECT_EQ(Importer("Name: a\nHauteurTexte: 2.5\nInterligne: 2,5\nFace: 12abc\nFIN\n"), 0);
  }
  StyleTexte* s = liste_.GetStyle(1);
  EXPECT_DOUBLE_EQ(s->GetHauteurTexte(), 2.5);
  EXPECT_DOUBLE_EQ(s->GetInterligne(), 3175.0);
  EXPECT_EQ(s->GetFace(), 0);
  liste_.Unlock();
}

