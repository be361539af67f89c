// The command table as the program builds it: every library started as the program starts them,
// each number registered once, and every command of the menus and of the single keys answered by
// someone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/OutilsEssai.h"
#include "app/RegistreCommandes.h"
#include "exchange/ExchangeAtLaunch.h"
#include "platform/Resources.h"
#include "platform/framework/Commands.h"
#include "ui/UIAtLaunch.h"

namespace {

class CommandesMenus : public outils_essai::DocumentOutils {
 protected:
  void SetUp() override {
    InstallerBibliothequeEchange();
    InstallerBibliothequeUI();
    DocumentOutils::SetUp();
  }
};

// The commands the application framework and the document answer before the command table: new,
// open, save, close, revert, quit, about, page setup, print, undo and redo.
bool DuCadre(int32_t c) {
  return c == platform::kCommandAbout ||
         (c >= platform::kCommandNew && c <= platform::kCommandNewWithChoice) ||
         c == platform::kCommandUndo || c == platform::kCommandPageSetup ||
         c == platform::kCommandPrint || c == TKivDoc::kCommandeAnnuler ||
         c == TKivDoc::kCommandeRefaire;
}

TEST_F(CommandesMenus, EveryNumberIsRegisteredOnceAtStartUp) {
  const std::vector<int16_t>& doublons = RegistreCommandes::Instance().Doublons();
  std::string liste;
  for (int16_t c : doublons) liste += " " + std::to_string(c);
  EXPECT_TRUE(doublons.empty()) << "registered twice:" << liste;
}

TEST_F(CommandesMenus, EveryMenuCommandIsRegistered) {
  const platform::ResourceBundle& bundle = platform::ResourceBundle::shared();
  const platform::MenuBar* barre = bundle.findMenuBar(128);
  ASSERT_NE(barre, nullptr);
  std::vector<int16_t> menus(barre->menus.begin(), barre->menus.end());
  std::string absentes;
  int32_t vues = 0;
  for (size_t i = 0; i < menus.size(); ++i) {
    const platform::Menu* menu = bundle.findMenu(menus[i]);
    ASSERT_NE(menu, nullptr) << menus[i];
    for (const platform::MenuItem& item : menu->items) {
      if (item.submenu != 0) menus.push_back(item.submenu);
      if (item.separator || item.command == 0 || DuCadre(item.command)) continue;
      ++vues;
      if (!RegistreCommandes::Instance().Enregistree(static_cast<int16_t>(item.command)))
        absentes += " " + std::to_string(item.command) + " (" + item.text + ")";
    }
  }
  EXPECT_GT(vues, 300);
  EXPECT_TRUE(absentes.empty()) << "not registered:" << absentes;
}

// The commands the single keys of the drawing view issue (arrows with and without Option and Shift,
// delete, zoom, snap and grid switches, views, the perspective display cycle, the working plane).
TEST_F(CommandesMenus, EverySingleKeyCommandIsRegistered) {
  std::string absentes;
  for (int16_t c : {106,   319,   11021, 11023, 27000, 27001, 31008, 31009, 31018, 31025, 31026,
                    31027, 31030, 31031, 31041, 31042, 31045, 31046, 31047, 31048, 31049, 31050,
                    31051, 31052, 31056, 31057, 32013, 32123, 32200, 32201, 32202, 32204, 32207,
                    32211, 32212, 32213, 32214, 32215, 32216, 32223, 32228, 32230, 32231, 32232,
                    32233, 32234, 32238, 32244, 32345})
    if (!RegistreCommandes::Instance().Enregistree(c)) absentes += " " + std::to_string(c);
  EXPECT_TRUE(absentes.empty()) << "not registered:" << absentes;
}

}  // namespace
