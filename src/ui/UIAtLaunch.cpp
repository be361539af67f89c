// Start-up of the palettes and dialogs library.
#include "ui/UIAtLaunch.h"

#include <QApplication>

#include "app/TApplicationKiV.h"
#include "ui/ChoixMenuQt.h"
#include "ui/Controles.h"
#include "ui/DialoguesDessin.h"
#include "ui/DialoguesElements.h"
#include "ui/DialoguesListes.h"
#include "ui/DialoguesStyles.h"
#include "ui/DialoguesVues.h"
#include "ui/FenetreSaisieClavier.h"
#include "ui/PagesPreferences.h"
#include "ui/PalettesAtLaunch.h"
#include "ui/ServiceCouleurQt.h"
#include "ui/UBItem.h"

namespace {
// Each pointer is non-null only while it holds an object that UIAtLaunch created, which is how
// UIAtExit knows what it has to delete.
ChoixMenuQt* gChoixQt = nullptr;
ServiceCouleurQt* gCouleurQt = nullptr;
}  // namespace

int16_t UIAtLaunch() {
  InitUBItem();
  PreferencesAtLaunch();
  InstallerDialoguesElements();
  InstallerDialoguesDessin();
  InstallerDialoguesListes();
  InstallerDialoguesStyles();
  InstallerDialoguesVues();
  InstallerFenetreSaisieClavier();
  PalettesUIAtLaunch();
  // The menu service is created only when a QApplication exists and no other service is installed,
  // so one put in place earlier is kept.
  if (QApplication::instance() != nullptr && ui::ChoixMenuInstalle() == nullptr) {
    gChoixQt = new ChoixMenuQt;
    ui::InstallerChoixMenu(gChoixQt);
  }
  if (QApplication::instance() != nullptr && ServiceCouleurInstalle() == nullptr) {
    gCouleurQt = new ServiceCouleurQt;
    InstallerServiceCouleur(gCouleurQt);
  }
  return 0;
}

void UIAtExit() {
  RetirerDialoguesElements();
  RetirerDialoguesListes();
  RetirerDialoguesStyles();
  RetirerDialoguesVues();
  RetirerFenetreSaisieClavier();
  // Uninstalled before the delete so that no pointer to a dead object stays registered; a service
  // that has since replaced ours is left in place.
  if (gChoixQt != nullptr && ui::ChoixMenuInstalle() == gChoixQt) ui::InstallerChoixMenu(nullptr);
  delete gChoixQt;
  gChoixQt = nullptr;
  if (gCouleurQt != nullptr && ServiceCouleurInstalle() == gCouleurQt)
    InstallerServiceCouleur(nullptr);
  delete gCouleurQt;
  // Back to null, so another call finds nothing to delete here and a later launch starts afresh.
  gCouleurQt = nullptr;
}

void InstallerBibliothequeUI() { AjouterDemarrage({&UIAtLaunch, &UIAtExit}); }
