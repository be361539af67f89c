// The resources that the dialog items ask for by number are in the program's bundle, with the
// identifiers and classes the code looks for, and the page of key shortcuts opens.
#include <gtest/gtest.h>

#include <string>

#include "platform/Images.h"
#include "platform/Resources.h"
#include "platform/framework/View.h"
#include "platform/qt/QtImages.h"
#include "support/DialogueScripte.h"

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
  ASSERT_TRUE(platform::readPictureFile(std::string(KIV_TEST_RESOURCES) + "/Raccourci.pdf", &pdf));
  platform::QtPictureReader lecteur;
  EXPECT_EQ(lecteur.pdfPageCount(pdf), 1);
  platform::PageBox boite;
  ASSERT_TRUE(lecteur.pdfPageBox(pdf, 1, true, &boite));
  EXPECT_GT(boite.width, 100);
  EXPECT_GT(boite.height, 100);
}

}  // namespace
