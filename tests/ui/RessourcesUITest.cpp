// The resources that the dialog items ask for by number are in the program's bundle, with the
// identifiers and classes the code looks for, and the page of key shortcuts opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/Images.h"
#include "platform/Resources.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/View.h"
#include "platform/qt/QtImages.h"
#include "support/DialogueScripte.h"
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

// Keys are named as the keyboard names them, Ctrl and Alt, in every text shown to the user
// (message lists, menus, the texts of templates): no "Command" or "Option" key.
TEST(RessourcesUI, KeysAreNamedCtrlAndAlt) {
  platform::ResourceBundle bundle;
  std::string erreur;
  ASSERT_TRUE(bundle.load(KIV_TEST_RESOURCES, &erreur)) << erreur;
  const std::regex autreClavier(
      R"(\bOption\b|\boption key|\b(Command|Cmd)(-|\+| key|:)|\bcommand key)");
  std::vector<std::string> fautifs;
  auto examiner = [&](const std::string& ou, const std::string& texte) {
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

}  // namespace
