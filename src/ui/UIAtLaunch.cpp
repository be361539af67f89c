// Start-up of the palettes and dialogs library.
#include "ui/UIAtLaunch.h"

#include <QApplication>

#include "app/TApplicationKiV.h"
#include "ui/ChoixMenuQt.h"
#include "ui/Controles.h"
#include "ui/UBItem.h"

namespace {
ChoixMenuQt* gChoixQt = nullptr;
}

int16_t UIAtLaunch() {
  InitUBItem();
  if (QApplication::instance() != nullptr && ui::ChoixMenuInstalle() == nullptr) {
    gChoixQt = new ChoixMenuQt;
    ui::InstallerChoixMenu(gChoixQt);
  }
  return 0;
}

void UIAtExit() {
  if (gChoixQt != nullptr && ui::ChoixMenuInstalle() == gChoixQt) ui::InstallerChoixMenu(nullptr);
  delete gChoixQt;
  gChoixQt = nullptr;
}

void InstallerBibliothequeUI() { AjouterDemarrage({&UIAtLaunch, &UIAtExit}); }
