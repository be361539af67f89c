// Pop-up menus: a menu of the template's items bound to a position, a list menu rebuilt on every
// click with its fixed items and separator, check marks, deleted records, the menu counted from 0,
// the closed menu's path trimming and dimming, and the command menu.
#include <gtest/gtest.h>

#include <cstdio>

#include "ItemsEssai.h"
#include "database/BddListe.h"
#include "foundation/EValue.h"
#include "foundation/ListeTrier.h"
#include "foundation/Messages.h"
#include "platform/gfx/Recorder.h"
#include "platform/Files.h"
#include "ui/BPopMenu.h"

namespace {

using items_essai::Appels;
using items_essai::Items;

// List record that holds its name and its deleted flag in itself, so a test can make a live, an
// unnamed or a deleted record for the menu to read through the virtual methods.
class Nomme : public SElemListe {
 public:
  Nomme() {
    SetTaille(sizeof(Nomme));
    SetTailleMax(sizeof(Nomme));
  }
  // The bound of 256 is the room the caller's buffer must have; the text itself never exceeds 31
  // characters, since SetName cuts longer names to fit nom.
  void GetName(char* buffer) override { std::snprintf(buffer, 256, "%s", nom); }
  void SetName(const char* n) override { std::snprintf(nom, sizeof nom, "%s", n); }
  bool EstEffacable() override { return efface; }
  char nom[32] = {};
  bool efface = false;
};

// Fixture around one sorted list. googletest builds a new fixture for each test, so the list
// starts empty every time and identifiers never carry over.
class Menus : public Items {
 protected:
  void SetUp() override {
    Items::SetUp();
    liste_.IListe(0, nullptr, 10);
  }
  // Builds the record in place in the storage the list hands out, then has the list take it in.
  // Callers keep the returned identifier, not the pointer, and use it as the value bound to a
  // menu.
  uint32_t Ajouter(const char* nom, bool efface = false) {
    Nomme* n = new (liste_.GetNouveau(sizeof(Nomme))) Nomme;
    n->SetName(nom);
    n->efface = efface;
    return liste_.AjouterNouveau();
  }
  // Writes a separator as "-", so that one comparison checks the texts, their order and where the
  // separator stands.
  static std::vector<std::string> Textes(const BPopMenu& menu) {
    std::vector<std::string> t;
    for (const ui::ItemMenu& item : menu.Items()) t.push_back(item.separateur ? "-" : item.texte);
    return t;
  }
  static int Coches(const std::vector<ui::ItemMenu>& items) {
    int n = 0;
    for (const ui::ItemMenu& item : items) n += item.coche ? 1 : 0;
    return n;
  }
  ListeTrier liste_;
};

using Noms = std::vector<std::string>;

TEST_F(Menus, ATemplateMenuStoresThePositionChosen) {
  auto page = Page();
  EUShort v(2);
  // The call count is static and shared by the tests, so it is cleared before the menu is bound.
  Appels::Zero();
  BPopMenu* menu = page->Item<BPopMenu>("pop1");
  menu->InitBPopMenu(&v, nullptr, 0, nullptr, &Appels::Proc, nullptr);
  EXPECT_EQ(menu->ItemCourant(), 2);
  page->Choisir("pop1", 3).Poser();
  EXPECT_EQ(v.GetValeur(), 3);
  EXPECT_EQ(Appels::n, 1);
  // The open menu checked the value it was opened on.
  ASSERT_EQ(page->MenusOuverts().size(), 1u);
  // Positions count from 1 but the recorded items from 0: value 2 is index 1. The record shows the
  // menu as it opened, before 3 was stored.
  EXPECT_TRUE(page->MenusOuverts()[0][1].coche);
  EXPECT_EQ(Coches(page->MenusOuverts()[0]), 1);
  // Nothing chosen: nothing stored, no callback.
  page->Choisir("pop1", 0).Poser();
  EXPECT_EQ(v.GetValeur(), 3);
  EXPECT_EQ(Appels::n, 1);
}

TEST_F(Menus, AListMenuStoresIdentifiersAndZeroForItsFixedItem) {
  const uint32_t a = Ajouter("Brick");
  Ajouter("Old", true);
  const uint32_t c = Ajouter("");
  auto page = Page();
  EULong v(c);
  BPopMenu* menu = page->Item<BPopMenu>("lst1");
  // The positions are 1 "New...", 2 the separator, 3 "Brick" and 4 the unnamed record, shown with
  // message 710. The value c therefore gives position 4, and choosing 3 stores a.
  menu->InitBPopMenu(&v, &liste_, 0, "New...", nullptr, nullptr);
  // The deleted record has no item; the others follow the separator.
  EXPECT_EQ(Textes(*menu), (Noms{"New...", "-", " Brick", std::string(" ") + GetKivMessage(710)}));
  EXPECT_EQ(menu->ItemCourant(), 4);
  page->Choisir("lst1", 3).Poser();
  EXPECT_EQ(v.GetValeur(), a);
  page->Choisir("lst1", 4).Poser();
  EXPECT_EQ(v.GetValeur(), c);
  page->Choisir("lst1", 1).Poser();
  EXPECT_EQ(v.GetValeur(), 0u);
}

TEST_F(Menus, AnUnknownIdentifierShowsPositionOneWithoutCheckMark) {
  Ajouter("Brick");
  Ajouter("Stone");
  auto page = Page();
  // Neither record has the identifier 99, so the menu falls back to position 1 for display only; a
  // check mark there would claim a match.
  EULong v(99);
  BPopMenu* menu = page->Item<BPopMenu>("lst1");
  menu->InitBPopMenu(&v, &liste_, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(menu->ItemCourant(), 1);
  page->Choisir("lst1", 0).Poser();
  ASSERT_EQ(page->MenusOuverts().size(), 1u);
  EXPECT_EQ(Coches(page->MenusOuverts()[0]), 0);
}

TEST_F(Menus, EachClickRebuildsTheMenuFromTheList) {
  const uint32_t a = Ajouter("Brick");
  auto page = Page();
  EULong v(a);
  BPopMenu* menu = page->Item<BPopMenu>("lst1");
  menu->InitBPopMenu(&v, &liste_, 1, nullptr, nullptr, nullptr);
  menu->AddItemPopMenu(1, "New...");
  menu->AddItemPopMenu(2, "Edit...");
  // Renamed after the menu was bound, so the expected texts can only come from a rebuild at the
  // click.
  static_cast<Nomme*>(liste_.GetElement(a))->SetName("Concrete");
  liste_.Unlock();
  Ajouter("Block");
  page->Choisir("lst1", 0).Poser();
  ASSERT_EQ(page->MenusOuverts().size(), 1u);
  EXPECT_EQ(Textes(*menu), (Noms{"New...", "Edit...", "-", " Block", " Concrete"}));
  // "Block" was added last but sorts before "Concrete". After two fixed items and the separator,
  // record a lands at position 5, index 4.
  EXPECT_EQ(menu->ItemCourant(), 5);
  EXPECT_TRUE(page->MenusOuverts()[0][4].coche);
}

TEST_F(Menus, TheAttachedMenuCountsFromZero) {
  auto page = Page();
  EShort v(0);
  BPopMenuAttach* menu = page->Item<BPopMenuAttach>("poa1");
  menu->InitBPopMenu(&v, nullptr, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(menu->ItemCourant(), 1);
  // The stored value is the position less one: 0 shows item 1, and choosing item 3 stores 2.
  page->Choisir("poa1", 3).Poser();
  EXPECT_EQ(v.GetValeur(), 2);
}

TEST_F(Menus, TheClosedMenuShowsTheLastPartOfAPathAndDimsWhenEmpty) {
  auto page = Page();
  BPopMenu* menu = page->Item<BPopMenu>("pop1");
  // Only the part after the last ':' is shown, behind a space; "One" has no ':' and appears
  // unchanged.
  menu->Item(2).texte = "Folder:Sub:Name";
  menu->SetItemCourant(2);
  EXPECT_EQ(menu->TexteFerme(), " Name");
  menu->SetItemCourant(1);
  EXPECT_EQ(menu->TexteFerme(), "One");

  EULong v(0);
  BPopMenu* vide = page->Item<BPopMenu>("lst1");
  vide->InitBPopMenu(&v, &liste_, 0, nullptr, nullptr, nullptr);
  platform::gfx::Recorder port;
  // The enabled state is read after a draw both times, here with an empty list and below once a
  // record has been added and RestoreValue called.
  vide->draw(&port, vide->extent());
  EXPECT_FALSE(vide->isEnabled());
  EXPECT_TRUE(vide->GriseVide());
  Ajouter("Brick");
  vide->RestoreValue();
  vide->draw(&port, vide->extent());
  EXPECT_TRUE(vide->isEnabled());
}

// A library's item names its file already: the closed menu shows it whole, a ':' of the file's
// name included.
TEST_F(Menus, TheClosedMenuOfALibraryShowsTheFilesWholeName) {
  BddListe bibliotheques;
  ASSERT_EQ(bibliotheques.IListe(kBddAcc3, nullptr, 4), 0);
  // The file's own name holds a ':'. Trimming at the last one, as for a path, would leave "
  // oak.kiv".
  const std::string nom = platform::pathToColonName("/plans/Table: oak.kiv");
  ElemBddListe e;
  e.IElemBddListe(TFileName(nom.c_str(), false, 0), kBddModeAbsolu, kBddAcc3);
  const uint32_t id = bibliotheques.Ajouter(&e);
  e.OublierBase();
  bibliotheques.Unlock();
  auto page = Page();
  EULong v(id);
  BPopMenu* menu = page->Item<BPopMenu>("lst1");
  menu->InitBPopMenu(&v, &bibliotheques, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(Textes(*menu), Noms{" Table: oak.kiv"});
  EXPECT_EQ(menu->TexteFerme(), " Table: oak.kiv");
}

TEST_F(Menus, TheCommandMenuPostsTheChosenCommand) {
  auto page = Page();
  page->Choisir("cmd1", 2).Poser();
  // Choosing only posts the command; the file dialog is expected once the queue has been
  // processed.
  app_.processCommands();
  // Command 20 is Open: it asked for a file.
  ASSERT_EQ(host_.dialogs().posedFileDialogs().size(), 1u);
  EXPECT_EQ(host_.dialogs().posedFileDialogs()[0].kind,
            platform::HeadlessDialogs::FileDialogKind::Open);
}

}  // namespace
