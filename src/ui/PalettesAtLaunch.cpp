// Start-up of the palettes: classes, the hooks the document calls to prepare, open and refresh
// palettes, and the commands that open the tool palette (31000), the working-plane palette (32230),
// the OpenGL palette (32126) and the selection-criteria palette (320).
#include "ui/PalettesAtLaunch.h"

#include <functional>
#include <memory>

#include "app/PlaceFenetre.h"
#include "app/PreparationPalette.h"
#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "foundation/Messages.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/Text.h"
#include "platform/framework/Application.h"
#include "platform/framework/HelpTags.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"
#include "ui/BSmallIcon.h"
#include "ui/Binders.h"
#include "ui/PagesBiblio.h"
#include "ui/PalKiV.h"
#include "ui/TPictButton.h"

namespace {

// A palette opened or brought forward from the Window menu changes nothing the message line tells
// of: the line keeps what it showed (the active tool's step, say), as it does when a preference
// page opens. A palette whose use wants explaining gives its prompt instead (`apresInvite`).
int16_t Ouvrir(TKivDoc& doc, platform::Window* w, bool apresInvite = false) {
  if (w == nullptr) {
    doc.AfficheMessage("%s", GetKivMessage(TKivDoc::kMessageRefus));
    return 3;
  }
  return apresInvite ? 0 : 3;
}

int16_t OuvrirOutils(TKivDoc& doc, int16_t) { return Ouvrir(doc, doc.CreatePalTool()); }

// A palette at the frame its window parameters keep, moved there keeping its own size.
int16_t OuvrirPaletteCadre(TKivDoc& doc, int16_t id, int16_t rang) {
  const platform::LongRect* cadre = nullptr;
  if (doc.GetPrefs() != nullptr && doc.GetPrefs()->fWindowParam != nullptr)
    cadre = &doc.GetPrefs()->fWindowParam->fFenetre[rang];
  return Ouvrir(doc, doc.CreatePalWin(id, cadre, true));
}

int16_t OuvrirPlan(TKivDoc& doc, int16_t) {
  return OuvrirPaletteCadre(doc, TKivDoc::kPalettePlan, WindowParam::kFenetrePalette1015);
}

// The OpenGL palette, then at its full size. Where the user has not put it yet, it takes a place
// clear of the palettes already shown.
int16_t OuvrirOpenGL(TKivDoc& doc, int16_t) {
  const platform::LongRect* garde = nullptr;
  if (doc.GetPrefs() != nullptr && doc.GetPrefs()->fWindowParam != nullptr)
    garde = &doc.GetPrefs()->fWindowParam->fFenetre[WindowParam::kFenetrePalette1068];
  const bool placer =
      doc.GetPal(1068) == nullptr && (garde == nullptr || garde->left == 0 || garde->top == 0 ||
                                      garde->right == 0 || garde->bottom == 0);
  const int16_t r = OuvrirPaletteCadre(doc, 1068, WindowParam::kFenetrePalette1068);
  auto* p = dynamic_cast<PalKiV*>(doc.GetPal(1068));
  if (p == nullptr) return r;
  p->MaxSize();
  if (placer) p->setFrame(SousLaBarreDeMenus(&doc, HorsDesPalettes(doc, *p, p->frame())));
  return r;
}

// The selection-criteria palette at the frame its window parameters keep.
int16_t OuvrirCriteres(TKivDoc& doc, int16_t) {
  const platform::LongRect* cadre = nullptr;
  if (doc.GetPrefs() != nullptr && doc.GetPrefs()->fWindowParam != nullptr)
    cadre = &doc.GetPrefs()->fWindowParam->fFenetre[WindowParam::kFenetrePalette1065];
  return Ouvrir(doc, doc.CreatePalWin(1065, cadre, false), true);
}

}  // namespace

// A page shows its values again; the library pages show their library's preview as well.
void RafraichirPalKiV(platform::Window& fenetre, uint32_t cle) {
  UpdateValue(&fenetre, cle);
  auto* p = dynamic_cast<PalKiV*>(&fenetre);
  if (p == nullptr || cle != 0) return;
  if (p->identifier() == 1021)
    UpdatePalAcc(*p);
  else if (p->identifier() == 1022)
    UpdatePalHui(*p);
}

namespace {

// The value fields ('bevl') or the check boxes ('bchk') of a window show their values again; a
// field being typed into keeps the text typed, which it stores when it is left.
void RafraichirItemsGenre(platform::Window& fenetre, uint32_t signature) {
  const std::function<void(platform::View&)> suivre = [&](platform::View& v) {
    if (auto* e = dynamic_cast<BEditVal*>(&v); e != nullptr && signature == kSignatureBEditVal) {
      if (!e->isTarget()) e->RestoreValue();
    } else if (auto* c = dynamic_cast<BCheckBox*>(&v);
               c != nullptr && signature == kSignatureBCheckBox) {
      c->RestoreValue();
    }
    for (const auto& s : v.subViews()) suivre(*s);
  };
  suivre(fenetre);
}

}  // namespace

int16_t PalettesUIAtLaunch() {
  InitUPalKiV();
  InitUPictButton();
  InitUIconKiV();
  InstallerOuverturePalette(
      [](TKivDoc& doc, uint32_t id, const platform::Point& position, uint8_t mode) {
        if (platform::Application* app = platform::Application::current())
          app->postCommand(std::make_unique<TCmdOpenPalette>(32236, &doc, id, position, mode));
      });
  // The help tag of a picture button: the prompt of its tool.
  static bool aide = false;
  if (!aide)
    platform::addHelpTextSource([](const platform::View& v) -> std::string {
      if (auto* i = dynamic_cast<const BSmallIcon*>(&v))
        return platform::macRomanToUtf8(i->helpText());
      auto* b = dynamic_cast<const TPictButton*>(&v);
      return b != nullptr ? platform::macRomanToUtf8(b->helpText()) : std::string();
    });
  aide = true;
  InstallerRafraichissementPalette(RafraichirPalKiV);
  InstallerRafraichissementGenre(RafraichirItemsGenre);
  InstallerRafraichissementDessins2D([](platform::Window& w) {
    if (auto* p = dynamic_cast<PalKiV*>(&w)) UpdatePalAcc2D(*p);
  });
  RegistreCommandes& r = RegistreCommandes::Instance();
  r.Commande(TKivDoc::kCommandeOutils, OuvrirOutils);
  r.Commande(TKivDoc::kCommandeApresVues, OuvrirPlan, RegistreCommandes::Documents::kDessins);
  r.Commande(32126, OuvrirOpenGL, RegistreCommandes::Documents::kDessins);
  r.Commande(320, OuvrirCriteres, RegistreCommandes::Documents::kDessins);
  return 0;
}
