// Start-up of the interaction library: the selection tool (9996 to 9998, 110, 316), the
// manipulation tools (11000 to 11020), the box tool (32208), the grid switch (31027), the zoom family (31007 to 31022, 31044), the view commands, the viewpoint tools
// and the working-plane, grid and section-plane tools in the tool command table; the typed entry
// of a Control-click and the grid drawing as the document's and the drawing view's hooks.
#include "interaction/InteractionAtLaunch.h"

#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/Fonction.h"
#include "app/TKivDoc.h"
#include "foundation/FourCC.h"
#include "interaction/CommandesOpenGL.h"
#include "interaction/FoncCadrerPrint.h"
#include "interaction/FoncDefBoite.h"
#include "interaction/FoncPointDeVue.h"
#include "interaction/FoncVue.h"
#include "interaction/FoncPlanTravail.h"
#include "interaction/FoncManipulation.h"
#include "interaction/FoncSelect.h"
#include "interaction/FoncZoom.h"
#include "interaction/SaisieClavier.h"
#include "interaction/TrameTrace.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "platform/framework/Services.h"
#include "render/ProcDessinGL.h"

namespace {

constexpr int16_t kCommandeTrame = 31027;
// The grid's preference page, registered by the palettes and dialogs library.
constexpr int16_t kCommandePrefTrame = 32101;

// 31027: snapping to the grid on or off, said on the message line (the command's text of step 1
// when on, of step 0 when off); with Option the grid's page instead.
int16_t SwapTrame(TKivDoc& doc, int16_t) {
  if (platform::keyboardState().optionDown()) {
    doc.doMenuCommand(kCommandePrefTrame);
    return 3;
  }
  PreferenceDoc* prefs = doc.GetPrefs();
  if (prefs == nullptr || prefs->fTrame == nullptr) return 2;
  prefs->fTrame->SwapTrame();
  doc.AfficheMessage("%s", Fonction::GetTexte(kCommandeTrame, prefs->fTrame->fActive != 0 ? 1 : 0));
  doc.UpdatePictButtonState(FourCC("GRID"), prefs->fTrame->fActive != 0);
  return 3;
}

void TraceTrame(TKivDoc& doc, TDessin& dessin) {
  PreferenceDoc* prefs = doc.GetPrefs();
  if (prefs != nullptr && prefs->fTrame != nullptr) Trace(*prefs->fTrame, &dessin);
}

}  // namespace

int16_t InteractionAtLaunch() {
  RegistreCommandes& registre = RegistreCommandes::Instance();
  registre.Commande(FoncDefBoite::kCommande, FoncDefBoite::Commande);
  registre.Commande(kCommandeTrame, SwapTrame);
  EnregistrerZoom();
  EnregistrerVues();
  EnregistrerOpenGL();
  EnregistrerPointDeVue();
  EnregistrerPlanTravail();
  EnregistrerSelection();
  EnregistrerManipulation();
  EnregistrerCadrage();
  TKivDoc::InstallerSaisieClavier(EditClickPt);
  TKiVView::InstallerTraceSousModele(TraceTrame);
  InstallerExplosionTrameGL([](const Trame& trame, ProcDessin& sink) { DoExplosion(trame, sink); });
  return 0;
}

void InteractionAtExit() {
  TKivDoc::InstallerSaisieClavier(nullptr);
  TKiVView::InstallerTraceSousModele(nullptr);
  InstallerExplosionTrameGL(nullptr);
}
