// The resources that the dialog items ask for by number are in the program's bundle, with the
// identifiers and classes the code looks for, and the page of key shortcuts opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "database/ApercuDocument.h"
#include "platform/Images.h"
#include "platform/Resources.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/View.h"
#include "platform/qt/QtImages.h"
#include "support/DialogueScripte.h"
#include "ui/BEditVal.h"
#include "ui/ImagesBoutons.h"
#include "ui/TPictButton.h"

namespace {

TEST(RessourcesUI, EveryNumberTheItemsAskForIsInTheBundle) {
  platform::ResourceBundle bundle;
  std::string erreur;
  ASSERT_TRUE(bundle.load(KIV_TEST_RESOURCES, &erreur)) << erreur;
  struct Vue {
    int16_t numero;
    uint32_t classeRacine;
    const char* item;  // an item the code finds by identifier, with its class
    const char* classe;
  };
  const Vue vues[] = {
      {1073, platform::kFloatingWindowSignature, "pdff", "vpdf"},    // the shortcut window
      {1005, platform::kFloatingWindowSignature, nullptr, nullptr},  // the picture pop-up grid
      // The question boxes: the text 'stat' and the accepting button.
      {1053, platform::kDialogWindowSignature, "stat", "stat"},
      {1055, platform::kDialogWindowSignature, "okok", "butn"},
      {1056, platform::kDialogWindowSignature, "okok", "butn"},
      {1057, platform::kDialogWindowSignature, "okok", "butn"},
      // The move to a layer or a drawing: with the elements' whole families.
      {1057, platform::kDialogWindowSignature, "yes-", "butn"},
      {1061, platform::kDialogWindowSignature, "okok", "butn"},
  };
  for (const Vue& v : vues) {
    const platform::ViewTemplate* modele = bundle.findView(v.numero, &erreur);
    ASSERT_NE(modele, nullptr) << erreur;
    EXPECT_EQ(modele->root.signature, v.classeRacine) << v.numero;
    if (v.item == nullptr) continue;
    const platform::ViewNode* item = modele->root.find(kivtest::Code(v.item));
    ASSERT_NE(item, nullptr) << v.numero << " " << v.item;
    EXPECT_EQ(item->signature, kivtest::Code(v.classe)) << v.numero << " " << v.item;
  }
  // The name of a list record without one.
  EXPECT_FALSE(bundle.string(1999, 710).empty());

  std::vector<uint8_t> pdf;
  ASSERT_TRUE(
      platform::readPictureFile(std::filesystem::path(KIV_TEST_RESOURCES) / "Raccourci.pdf", &pdf));
  platform::QtPictureReader lecteur;
  EXPECT_EQ(lecteur.pdfPageCount(pdf), 1);
  platform::PageBox boite;
  ASSERT_TRUE(lecteur.pdfPageBox(pdf, 1, true, &boite));
  EXPECT_GT(boite.width, 100);
  EXPECT_GT(boite.height, 100);
}

// Every value field of every window, dialog, palette and page has its limits, two numbers the
// smaller first, but the fields of texts, which their length bounds.
TEST(RessourcesUI, EveryValueFieldHasItsLimits) {
  platform::ResourceBundle bundle;
  std::string erreur;
  ASSERT_TRUE(bundle.load(KIV_TEST_RESOURCES, &erreur)) << erreur;
  const std::vector<std::string> textes = {"name", "text", "fun0", "fun1", "fun2", "fun3", "golt"};
  int32_t champs = 0;
  std::function<void(int16_t, const platform::ViewNode&)> parcourir =
      [&](int16_t vue, const platform::ViewNode& n) {
        for (const platform::ViewNode& s : n.subviews) {
          parcourir(vue, s);
          if (s.signature != kivtest::Code("bevl")) continue;
          ++champs;
          std::string id(4, ' ');
          for (int k = 0; k < 4; ++k) id[k] = static_cast<char>(s.identifier >> (24 - 8 * k));
          if (std::find(textes.begin(), textes.end(), id) != textes.end()) continue;
          double min = 0.0, max = 0.0;
          EXPECT_TRUE(LireLimites(s.textSetting("limits"), &min, &max))
              << "View " << vue << " '" << id << "': \"" << s.textSetting("limits") << "\"";
        }
      };
  for (int32_t vue = INT16_MIN; vue <= INT16_MAX; ++vue)
    if (const platform::ViewTemplate* modele = bundle.findView(static_cast<int16_t>(vue)))
      parcourir(static_cast<int16_t>(vue), modele->root);
  EXPECT_GT(champs, 150);
  // The reading of the setting itself.
  double a = 0.0, b = 0.0;
  EXPECT_TRUE(LireLimites("-1.5 1e8", &a, &b));
  EXPECT_EQ(a, -1.5);
  EXPECT_EQ(b, 1e8);
  for (const char* faux : {"", "5", "5 1", "1 1", "0 x", "0 1 2", "0 inf"})
    EXPECT_FALSE(LireLimites(faux, &a, &b)) << faux;
}

// Every item a palette page, a preference page or the shortcut window binds or shows, in its
// template with the class its binder takes: no page item missing or of another kind.
TEST(RessourcesUI, EveryPageItemIsInItsTemplateWithItsKind) {
  platform::ResourceBundle bundle;
  std::string erreur;
  ASSERT_TRUE(bundle.load(KIV_TEST_RESOURCES, &erreur)) << erreur;
  struct Items {
    int16_t vue;
    const char* classe;  // null: any class (an item only hidden or shown)
    std::vector<const char*> ids;
  };
  // Classes: 'bevl' value field, 'bchk' check box, 'brad' radio button, 'bra1' clip radio button,
  // 'ptbr' picture radio, 'bpop' pop-up ('bpoa' of attach points), 'bcol' colour, 'btex' line
  // type, 'bepa' line width, 'bect' end symbol, 'bipt' insertion point, 'bbut' button, 'bsli'
  // slider, 'blel' list, 'drfl' 'drf0' 'drf3' drawing lists, 'vpdf' PDF page.
  std::vector<Items> table = {
      // Building pages.
      {1003, "bevl", {"larg", "basB", "haut", "long", "angl", "angt"}},
      {1003, "brad", {"gauc", "cent", "droi", "debL", "deb-", "debT", "finL", "fin-", "finT"}},
      {1003, "bchk", {"vert", "tran", "acta"}},
      {1003, "bcol", {"coul"}},
      {1003, "bpop", {"lmnu"}},
      {1004, "bevl", {"larg", "haut", "aleg", "lint"}},
      {1004, "ptbr", {"cala", "calh", "call"}},
      {1004, "bchk", {"stab", "dupl", "ptrv", "vert"}},
      {1022, "bevl", {"dila", "angl"}},
      {1022, "bipt", {"inpt"}},
      {1022, "bchk", {"bcol", "xaut", "yaut", "zaut"}},
      {1022, "bpop", {"poph"}},
      {1021, "bevl", {"dilx", "dily", "dilz", "pasx", "pasy", "angl"}},
      {1021, "bipt", {"inpt"}},
      {1021, "bchk", {"vert"}},
      {1021, "bpop", {"popa", "lmnu"}},
      {1039, "bevl", {"angl"}},
      {1039, "bpop", {"popd", "popr", "lset"}},
      {1018, "bevl", {"elar", "eang"}},
      {1008, "bpop", {"lmnu"}},
      {1008, "bevl", {"refe", "coup"}},
      {1008, "bchk", {"srac"}},
      {1064, "bpop", {"lmnu"}},
      {1064, "bevl", {"refe"}},
      // Drafting pages.
      {1012, "bevl", {"pas-", "nomb", "long"}},
      {1012, "btex", {"txtr"}},
      {1012, "bepa", {"epai"}},
      {1012, "brad", {"typg", "typc", "typd"}},
      {1012, "bcol", {"coul"}},
      {1012, "bpop", {"lmnu"}},
      {1013, "bevl", {"rayo", "angd", "angf"}},
      {1013, "btex", {"txtr"}},
      {1013, "bepa", {"epai"}},
      {1013, "bcol", {"coul"}},
      {1013, "bpop", {"lmnu"}},
      {1048, "bchk", {"uni ", "clos", "cont"}},
      {1048, "btex", {"txtr"}},
      {1048, "bepa", {"epai"}},
      {1048, "bcol", {"coul", "cint"}},
      {1048, "bpop", {"hach", "lmnu"}},
      {1048, "bevl", {"rayo", "text", "haut", "plgn"}},
      {1023, "bevl", {"text", "hau1", "extv", "deca"}},
      {1023, "bcol", {"coul"}},
      {1023, "bchk", {"hau0"}},
      {1023, "bpop", {"styl", "lmnu", "enca"}},
      {1023, "bect", {"ext0"}},
      {1023, "bpoa", {"atch"}},
      {1014, "bpop", {"styl", "lmnu"}},
      {1014, "bchk", {"hist"}},
      {1047, "bevl", {"forc", "posi", "prop", "nomb"}},
      {1047, "bpop", {"lmnu"}},
      // View, selection and manipulation pages.
      {1019, "bevl", {"pas-", "angl"}},
      {1019, "bchk", {"hori", "enav", "acen", "sens"}},
      {1019, "bpop", {"plan", "stig"}},
      {1015, "bevl", {"pas-"}},
      {1015, "bchk", {"uplt", "uplp", "uzoo"}},
      {1015, "bra1", {"clpn", "clpc", "clps"}},
      {1015, "bpop", {"popg"}},
      {1068, "brad", {"nogl", "segm", "face"}},
      {1068, "bchk", {"accl", "slin", "infi"}},
      {1068, "bevl", {"posx", "posy", "posz", "ambi", "diff", "spec", "shin", "cons", "line"}},
      {1010, "bevl", {"slsh", "slsb", "snpp", "pang"}},
      {1010, "bchk", {"mvwp"}},
      {1026, "bevl", {"rept", "homx", "homy", "homz", "depx", "depy", "depz", "rang"}},
      {1025, "bevl", {"angl", "pbas", "phau", "nomb"}},
      {1065, "bchk", {"bcwp", "bcou", "bcal", "bref", "btxt", "bcot", "bbrs", "btxr", "bepa"}},
      {1065, "bcol", {"coul"}},
      {1065, "bpop", {"lmnu", "tsty", "csty", "hsty"}},
      {1065, "bevl", {"refe"}},
      {1065, "btex", {"txtr"}},
      {1065, "bepa", {"epai"}},
      {1065, "drf3", {"DRAF"}},
      {1065, "bbut", {"adds", "subs", "only"}},
      // Document setting pages.
      {32100, "bbut", {"redr", "full", "simp", "hide", "calc"}},
      {32100, "bchk", {"auto", "fcol"}},
      {32100, "bcol", {"coul"}},
      {32100, nullptr, {"drat", "dras"}},
      {32101, "bchk", {"agrd"}},
      {32101, "bevl", {"orix", "oriy", "rayo", "angl", "grdx", "grdy", "grdd", "grda", "grdr"}},
      {32101, "brad", {"gri1", "gri2", "gri3", "gri4"}},
      {32101, "bcol", {"coul"}},
      {32102, "bchk", {"flye"}},
      {32103, "bpop", {"lmnu"}},
      {32103, "bevl", {"refe"}},
      {32103, "drfl", {"DRAF"}},
      {32123, "brad", {"nogl", "segm", "face"}},
      {32123, "bchk", {"accl", "slin", "dirl", "infi"}},
      {32123, "bevl", {"posx", "posy", "posz"}},
      {32123, "bsli", {"ambi", "diff", "spec", "shin", "cons", "line"}},
      {32121, "bbut", {"redr"}},
      {32121, "bchk", {"auto", "segm", "mono", "face", "selc", "acen"}},
      {32121, "bcol", {"coul"}},
      {32121, "bpop", {"ombr", "mnuJ", "mnuM", "mnuH", "mnuI"}},
      {32121, "bevl", {"lati", "onbr", "nord", "visi"}},
      {32110, "bchk", {"bvis"}},
      {32110, "bevl", {"xMin", "yMin", "zMin", "xMax", "yMax", "zMax"}},
      {32111, "bevl",
       {"echl", "orix", "oriy", "nbph", "nbpv", "epa1", "epa2", "epa3", "epa4", "epa5"}},
      {32111, "bchk", {"cadv", "scol", "sepa"}},
      {32111, "bcol", {"coul", "col1", "col2", "col3", "col4", "col5"}},
      {32111, "bpop", {"scal"}},
      // Document list pages.
      {32113, "bbut", {"ntri", "tric", "trid", "newi", "dele", "edit"}},
      {32113, "blel", {"LIST"}},
      {32113, "brad", {"met2", "foo2", "yar2", "pre1", "pre2", "pre3", "pre4", "pre5", "pre6"}},
      {32107, "bbut", {"ntri", "tric", "trid", "dele", "newi"}},
      {32107, "blel", {"LIST"}},
      {32106, nullptr, {"read", "writ", "text"}},
      {32108, "drf0", {"LIST"}},
      {32108, "bbut", {"newi", "shal", "ntri", "tric", "trid", "dele", "calc", "gogo"}},
      {32108, "bevl", {"golt"}},
      {32108, "bchk", {"auto"}},
      {32120, "bchk", {"sens", "auto"}},
      {32120, "bpop", {"plan", "stig"}},
      {32120, "blel", {"LIST"}},
      {32120, "bbut", {"impo", "redr", "ntri", "tric", "trid", "newi", "dele"}},
      // Application preference pages and the shortcut window.
      {32119, "bchk", {"ispb", "orgr", "dbcp", "pafo", "beep", "palo", "iopt", "nobp"}},
      {32119, "bevl", {"flus", "kbar"}},
      {32119, "bcol", {"wpcl", "slcl", "coul", "cbox", "cret"}},
      {32119, nullptr, {"navi"}},
      {32116, "brad", {"appl", "file", "abso", "app2", "fil2", "abs2"}},
      {32116, "bchk", {"csav", "asav"}},
      {32122, "bevl", {"iprm"}},
      {32122, "brad", {"metr", "engl", "auto"}},
      {32122, "bpop", {"exvr"}},
      {32115, "bpop", {"pol1", "pol2"}},
      {32115, "bchk", {"line", "circ", "text", "cota", "acce", "huis", "area", "bloc", "open"}},
      {32115, "bevl", {"rapp"}},
      {1073, "vpdf", {"pdff"}},
      {1073, "bsli", {"echl"}},
      {1073, "bbut", {"I<<<", "<<<<", ">>>>", ">>>I"}},
      {1073, nullptr, {"pict"}},
  };
  // The style and library list pages: the six list buttons and the list.
  for (int16_t page : {32104, 32105, 32106, 32112, 32117}) {
    table.push_back({page, "bbut", {"ntri", "tric", "trid", "dele", "newi", "calc"}});
    table.push_back({page, "blel", {"LIST"}});
  }
  std::vector<std::string> fautes;
  auto verifier = [&](int16_t vue, uint32_t id, const char* classe) {
    const platform::ViewTemplate* modele = bundle.findView(vue);
    const std::string ou = std::to_string(vue) + " '" + platform::fourCharText(id) + "'";
    if (modele == nullptr) return fautes.push_back(std::to_string(vue) + ": no template");
    const platform::ViewNode* item = modele->root.find(id);
    if (item == nullptr) return fautes.push_back(ou + " missing");
    if (classe != nullptr && item->signature != kivtest::Code(classe))
      fautes.push_back(ou + " is '" + platform::fourCharText(item->signature) + "', not '" +
                       classe + "'");
  };
  for (const Items& t : table)
    for (const char* id : t.ids) verifier(t.vue, kivtest::Code(id), t.classe);
  // The display page's rows by element kind: three mode buttons 10r to 10r + 2 and the count
  // text 10r + 3.
  for (uint32_t r = 1; r <= 12; ++r) {
    for (uint32_t m = 0; m < 3; ++m) verifier(32100, 10 * r + m, "bbut");
    verifier(32100, 10 * r + 3, "stat");
  }
  EXPECT_TRUE(fautes.empty()) << ::testing::PrintToString(fautes);
}

// Every view of every template, depth first, with the template's number.
void ParcourirVues(const platform::ResourceBundle& bundle,
                   const std::function<void(int16_t, const platform::ViewNode&)>& f) {
  for (int32_t n = -32768; n <= 32767; ++n) {
    const platform::ViewTemplate* modele = bundle.findView(static_cast<int16_t>(n));
    if (modele == nullptr) continue;
    std::function<void(const platform::ViewNode&)> parcourir = [&](const platform::ViewNode& v) {
      f(modele->id, v);
      for (const platform::ViewNode& sous : v.subviews) parcourir(sous);
    };
    parcourir(modele->root);
  }
}

// Clicking a radio button turns off the other radio buttons of its view, so those of one view must
// all stand for the same value: a button that stands for another value would go off on screen while
// its value stays. Each template's radio buttons, by the value their binder gives them.
TEST(RessourcesUI, EachRadioGroupStandsForOneValue) {
  platform::ResourceBundle bundle;
  std::string erreur;
  ASSERT_TRUE(bundle.load(KIV_TEST_RESOURCES, &erreur)) << erreur;
  const std::map<int16_t, std::vector<std::vector<const char*>>> valeurs = {
      {1003, {{"gauc", "cent", "droi"}, {"debL", "deb-", "debT"}, {"finL", "fin-", "finT"}}},
      {1012, {{"typg", "typc", "typd"}}},
      {1015, {{"clpn", "clpc", "clps"}}},
      {1068, {{"nogl", "segm", "face"}}},
      {32101, {{"gri1", "gri2", "gri3", "gri4"}}},
      {1029, {{"gri1", "gri2", "gri3", "gri4"}}},
      {1028, {{"rb3d", "rb2d", "rbra", "rbdi"}}},
      {32113, {{"met2", "foo2", "yar2"}, {"pre1", "pre2", "pre3", "pre4", "pre5", "pre6"}}},
      {32116, {{"appl", "file", "abso"}, {"app2", "fil2", "abs2"}}},
      {32122, {{"metr", "engl", "auto"}}},
      {32123, {{"nogl", "segm", "face"}}},
      {1058, {{"appl", "file", "abso"}}},
      {1062, {{"hach", "ptrn", "patv"}}},
      {1009, {{"nono", "pers", "cutp"}}},
      {1063, {{"nono", "pers", "cutp"}}},
      {1075,
       {{"m0_1", "m0_2", "m0_3"},
        {"m1_1", "m1_2", "m1_3"},
        {"m2_1", "m2_2", "m2_3"},
        {"m3_1", "m3_2", "m3_3"}}},
  };
  // The value a button of a template stands for: its set's index, -1 for a button in no set.
  auto valeur = [&](int16_t vue, uint32_t id) {
    const auto trouve = valeurs.find(vue);
    if (trouve == valeurs.end()) return -1;
    for (size_t i = 0; i < trouve->second.size(); ++i)
      for (const char* membre : trouve->second[i])
        if (kivtest::Code(membre) == id) return static_cast<int>(i);
    return -1;
  };
  const uint32_t radios[] = {kivtest::Code("brad"), kivtest::Code("bra1"), kivtest::Code("rbtn")};
  std::vector<std::string> fautes;
  int32_t groupes = 0;
  ParcourirVues(bundle, [&](int16_t numero, const platform::ViewNode& v) {
    int premiere = -2;
    std::string ids;
    bool melange = false;
    for (const platform::ViewNode& s : v.subviews) {
      if (std::find(std::begin(radios), std::end(radios), s.signature) == std::end(radios))
        continue;
      const int n = valeur(numero, s.identifier);
      if (n < 0)
        fautes.push_back(std::to_string(numero) + " '" + platform::fourCharText(s.identifier) +
                         "' stands for no known value");
      melange = melange || (premiere != -2 && n != premiere);
      premiere = n;
      ids += " '" + platform::fourCharText(s.identifier) + "'";
    }
    if (premiere == -2) return;
    ++groupes;
    if (melange) fautes.push_back(std::to_string(numero) + ": one group for several values:" + ids);
  });
  EXPECT_GE(groupes, 23);
  EXPECT_TRUE(fautes.empty()) << ::testing::PrintToString(fautes);
}

// Keys are named as the keyboard names them, Ctrl and Alt, in every text shown to the user
// (message lists, menus, the texts of templates): no "Command" or "Option" key.
TEST(RessourcesUI, KeysAreNamedCtrlAndAlt) {
  platform::ResourceBundle bundle;
  std::string erreur;
  ASSERT_TRUE(bundle.load(KIV_TEST_RESOURCES, &erreur)) << erreur;
  const std::regex autreClavier(
      R"(\bOption\b|\boption key|\b(Command|Cmd)(-|\+| key|:)|\bcommand key)");
  std::vector<std::string> fautifs;
  int32_t textes = 0;
  auto examiner = [&](const std::string& ou, const std::string& texte) {
    ++textes;
    if (std::regex_search(texte, autreClavier)) fautifs.push_back(ou + ": " + texte);
  };
  for (int32_t n = -32768; n <= 32767; ++n) {
    const auto id = static_cast<int16_t>(n);
    if (const platform::StringList* liste = bundle.findStringList(id)) {
      for (int32_t i = 1; i <= liste->count(); ++i)
        examiner("STR# " + std::to_string(n) + " " + std::to_string(i), liste->at(i));
    }
    if (const platform::Menu* menu = bundle.findMenu(id)) {
      examiner("MENU " + std::to_string(n), menu->title);
      for (const platform::MenuItem& item : menu->items) examiner("MENU " + std::to_string(n), item.text);
    }
  }
  ParcourirVues(bundle, [&](int16_t numero, const platform::ViewNode& v) {
    for (const auto& [cle, valeur] : v.settings)
      if (const auto* texte = std::get_if<std::string>(&valeur))
        examiner("View " + std::to_string(numero) + " " + cle, *texte);
  });
  EXPECT_GT(textes, 30000);  // 34026 texts today: a bundle read in part gives far fewer
  EXPECT_TRUE(fautifs.empty()) << ::testing::PrintToString(fautifs);
}

// Every picture button of every template, and the picture it shows with Alt, has a drawing of
// its own: none falls back on the first letters of its command's name.
TEST(RessourcesUI, EveryPaletteButtonHasAPicture) {
  platform::ResourceBundle bundle;
  std::string erreur;
  ASSERT_TRUE(bundle.load(KIV_TEST_RESOURCES, &erreur)) << erreur;
  const uint32_t classes[] = {kivtest::Code("pctb"), kivtest::Code("ptbs"), kivtest::Code("pctd"),
                              kivtest::Code("pcta"), kivtest::Code("ptbr")};
  std::vector<int32_t> sansImage;
  int32_t boutons = 0;
  auto verifier = [&](int32_t image) {
    if (!ImageDessinee(image) &&
        std::find(sansImage.begin(), sansImage.end(), image) == sansImage.end())
      sansImage.push_back(image);
  };
  ParcourirVues(bundle, [&](int16_t, const platform::ViewNode& v) {
    if (std::find(std::begin(classes), std::end(classes), v.signature) == std::end(classes)) return;
    ++boutons;
    const int32_t image = v.intSetting("picture", 0);
    verifier(image);
    verifier(ImageAlternative(image));
  });
  // The directions the pads show while held, with and without Alt.
  for (int32_t image : {3001, 3002, 3003, 3004, 3010, 3011, 3012, 3013, 3014, 3021, 3022})
    verifier(image);
  EXPECT_GT(boutons, 100);
  EXPECT_TRUE(sansImage.empty()) << ::testing::PrintToString(sansImage);
}

// The labels of the element dialogs and of the library folders page stand clear of the items
// beside them, and each row of that page's radio buttons has a label above it that says which
// libraries the row is for.
TEST(RessourcesUI, LabelsStandClearOfTheirItems) {
  platform::ResourceBundle bundle;
  std::string erreur;
  ASSERT_TRUE(bundle.load(KIV_TEST_RESOURCES, &erreur)) << erreur;
  const uint32_t label = kivtest::Code("stat");
  auto recouvre = [](const platform::ViewFrame& a, const platform::ViewFrame& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  for (int16_t numero : {1030, 1038, 32116}) {
    const platform::ViewTemplate* modele = bundle.findView(numero, &erreur);
    ASSERT_NE(modele, nullptr) << erreur;
    const auto& vues = modele->root.subviews;
    for (const platform::ViewNode& l : vues) {
      if (l.signature != label || l.textSetting("text").empty()) continue;
      for (const platform::ViewNode& item : vues) {
        if (item.signature == label || item.identifier == 0) continue;
        EXPECT_FALSE(recouvre(l.frame, item.frame))
            << numero << ": \"" << l.textSetting("text") << "\" covers "
            << platform::fourCharText(item.identifier);
      }
    }
  }
  const platform::ViewTemplate* page = bundle.findView(32116, &erreur);
  ASSERT_NE(page, nullptr) << erreur;
  const platform::ViewNode* groupe = page->root.find(kivtest::Code("grp2"));
  ASSERT_NE(groupe, nullptr);
  for (const platform::ViewFrame rang :
       {page->root.find(kivtest::Code("appl"))->frame, groupe->frame}) {
    bool etiquette = false;
    for (const platform::ViewNode& l : page->root.subviews)
      etiquette = etiquette || (l.signature == label && !l.textSetting("text").empty() &&
                                l.frame.bottom <= rang.top && l.frame.bottom >= rang.top - 6);
    EXPECT_TRUE(etiquette) << "a row of radio buttons at " << rang.top << " has no label";
  }
}

// The transparency flag reads the same on the walls page as in the Block dialog it shows in.
TEST(RessourcesUI, TheWallsPageNamesTheTransparencyFlagAsTheBlockDialogDoes) {
  platform::ResourceBundle bundle;
  std::string erreur;
  ASSERT_TRUE(bundle.load(KIV_TEST_RESOURCES, &erreur)) << erreur;
  std::vector<std::string> textes;
  for (int16_t numero : {1003, 1030}) {
    const platform::ViewTemplate* modele = bundle.findView(numero, &erreur);
    ASSERT_NE(modele, nullptr) << erreur;
    const platform::ViewNode* boite = modele->root.find(kivtest::Code("tran"));
    ASSERT_NE(boite, nullptr) << numero;
    textes.push_back(boite->textSetting("text"));
  }
  EXPECT_EQ(textes[0], textes[1]);
}

// No item of a library page covers another, and the preview's room holds the largest preview the
// program writes, centred as the page shows it, clear of every other item and inside the page.
TEST(RessourcesUI, TheLibraryPagesPreviewCoversNoOtherItem) {
  platform::ResourceBundle bundle;
  std::string erreur;
  ASSERT_TRUE(bundle.load(KIV_TEST_RESOURCES, &erreur)) << erreur;
  auto recouvre = [](const platform::ViewFrame& a, const platform::ViewFrame& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  auto nom = [](const platform::ViewNode& n) {
    return n.identifier != 0 ? platform::fourCharText(n.identifier) : n.textSetting("text");
  };
  for (int16_t numero : {1021, 1022}) {
    const platform::ViewTemplate* page = bundle.findView(numero, &erreur);
    ASSERT_NE(page, nullptr) << erreur;
    const auto& vues = page->root.subviews;
    for (size_t i = 0; i < vues.size(); ++i)
      for (size_t j = i + 1; j < vues.size(); ++j)
        EXPECT_FALSE(recouvre(vues[i].frame, vues[j].frame))
            << numero << ": " << nom(vues[i]) << " and " << nom(vues[j]);
    const platform::ViewNode* apercu = page->root.find(kivtest::Code("PICT"));
    ASSERT_NE(apercu, nullptr) << numero;
    const platform::ViewFrame& f = apercu->frame;
    const int32_t gauche = (f.left + f.right) / 2 - kCoteApercu / 2;
    const int32_t haut = (f.top + f.bottom) / 2 - kCoteApercu / 2;
    platform::ViewFrame place;
    place.left = static_cast<int16_t>(gauche);
    place.top = static_cast<int16_t>(haut);
    place.right = static_cast<int16_t>(gauche + kCoteApercu);
    place.bottom = static_cast<int16_t>(haut + kCoteApercu);
    EXPECT_GE(place.left, 0) << numero;
    EXPECT_GE(place.top, 0) << numero;
    for (const platform::ViewNode& item : vues) {
      if (&item == apercu) continue;
      EXPECT_FALSE(recouvre(place, item.frame)) << numero << ": the preview covers " << nom(item);
    }
  }
}

}  // namespace
