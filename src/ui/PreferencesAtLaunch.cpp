// The page commands of the preference windows in the tool command table: each page command opens
// its window on the page (the alias numbers open the page they stand for), the drawings and layer
// commands close the list window when they are asked again on their own page, and the application
// pages and the key-shortcut window are reached from any document.

#include "app/PreparationPalette.h"
#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "app/TKivDocEtat.h"
#include "foundation/FourCC.h"
#include "platform/framework/Window.h"
#include "ui/FenetrePref.h"
#include "ui/PagesPreferences.h"

namespace {

using Page = void (*)(TKivDoc&, int32_t);

struct CommandePage {
  int16_t commande;
  int16_t page;  // the page it opens
  Page ouvrir;
};

const CommandePage kCommandes[] = {
    {32100, 32100, SelectPalPrefAffichage},   {32101, 32101, SelectPalPrefGrid},
    {32102, 32102, SelectPalPrefSnap},        {32103, 32103, SelectPalElemParam},
    {32110, 32110, SelectPalPrefSpecial},     {32190, 32110, SelectPalPrefSpecial},
    {32111, 32111, SelectPalPrint},           {32197, 32111, SelectPalPrint},
    {32121, 32121, SelectPalPrefPerspective}, {32191, 32121, SelectPalPrefPerspective},
    {32123, 32123, SelectPalOpenGL},          {32104, 32104, SelectPalListe},
    {32193, 32104, SelectPalListe},           {32105, 32105, SelectPalListe},
    {32106, 32106, SelectPalListe},           {32194, 32106, SelectPalListe},
    {32107, 32107, SelectPalListe},           {32112, 32112, SelectPalListe},
    {32117, 32117, SelectPalListe},           {32196, 32117, SelectPalListe},
    {32113, 32113, SelectPalUnit},            {32114, 32114, SelectPalPrefLayer},
    {32120, 32120, SelectPalPrefPersSection}, {32192, 32120, SelectPalPrefPersSection},
};

int16_t OuvrirPage(TKivDoc& doc, int16_t commande) {
  for (const CommandePage& c : kCommandes) {
    if (c.commande != commande) continue;
    c.ouvrir(doc, c.page);
    return 3;
  }
  return 2;
}

// 32108 and 31028: asked again while their page shows in the list window, they close it. The
// remembered list page is still the one of the previous command here.
int16_t Basculer(TKivDoc& doc, int16_t commande) {
  platform::Window* w = FenetrePref(&doc, FourCC("PRF2"));
  if (w != nullptr && GetLastPreferenceDocListeCommandNumber() == commande) {
    FermerPrefApres(&doc, FourCC("PRF2"));
    return 3;
  }
  if (commande == 32108)
    SelectPalDrawing(doc, 32108);
  else
    SelectPalPrefLayer(doc, 32114);
  return 3;
}

// 32109: the list window on a page that no table lists.
int16_t PageSansListe(TKivDoc& doc, int16_t commande) {
  SelectPalPref2(doc, commande);
  return 3;
}

// The document's message line then names the page shown (the remembered one for 32198).
int16_t PageApplication(TKivDoc& doc, int16_t commande) {
  if (!OuvrirPageApplication(commande)) return 2;
  doc.AfficheInvite(static_cast<uint32_t>(GetLastPreferenceAppCommandNumber()), 0);
  return 3;
}

int16_t Raccourcis(TKivDoc&, int16_t) {
  DialShortCut();
  return 3;
}

}  // namespace

int16_t PreferencesAtLaunch() {
  RegistreCommandes& registre = RegistreCommandes::Instance();
  for (const CommandePage& c : kCommandes) registre.Commande(c.commande, OuvrirPage);
  registre.Commande(32108, Basculer);
  registre.Commande(31028, Basculer);
  registre.Commande(32109, PageSansListe);
  for (int16_t c : {32198, 32115, 32116, 32119, 32122}) registre.Commande(c, PageApplication);
  registre.Commande(31053, Raccourcis);
  InstallerPageAffichee([](platform::Window& fenetre) -> int16_t {
    const TKiVListPrefView* liste = ListePref(&fenetre);
    return liste != nullptr ? liste->GetPage() : 0;
  });
  // The last pages of both groups: the document dispatches the page remembered in their place, so
  // these are registered only for the menus to enable them.
  for (int16_t c : {32189, 32199})
    registre.Commande(
        c, [](TKivDoc& doc, int16_t commande) { return OuvrirPage(doc, PageMemorisee(commande)); });
  return 0;
}
