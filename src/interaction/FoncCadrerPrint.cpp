// The print framing tool.
#include "interaction/FoncCadrerPrint.h"

#include "app/RegistreCommandes.h"
#include "app/TKiVPrintHandler.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "foundation/FourCC.h"
#include "foundation/Palette.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/PrintingParam.h"
#include "platform/framework/Commands.h"
#include "platform/framework/Services.h"
#include "render/TDessin.h"

int16_t FoncCadrerPrint::IFonction(TKivDoc* doc, uint32_t commande) {
  const int16_t r = FonctionEtat::IFonction(doc, commande);
  fNbClicks = 1;
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  if (prefs != nullptr && prefs->fPrintingParam != nullptr) {
    prefs->fPrintingParam->fCadreVisible = 1;
  }
  if (doc != nullptr) doc->UpdatePalPref(FourCC("cadv"));
  return r;
}

void FoncCadrerPrint::Reticule2(XPoint3&) {
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr || fDoc == nullptr) return;
  // The pointer's place in the view: in an elevation its point on the working plane would lie on
  // the plane's edge.
  const XPoint2 p = GetLastPntP();
  TKiVPrintHandler::DrawCadreImpression(*fDoc, *d, &p);
  // Where the frame is now, in the selection colour.
  if (fBase != nullptr) {
    const XPoint2 actuel(fBase->GetOrigineImpX().Get(), fBase->GetOrigineImpY().Get());
    d->DrawMarker(&actuel, 1,
                  gPref != nullptr ? gPref->fCouleurSelection.GetValeur() : ColorFromClut(4));
  }
  const Rect2& r = d->GetUserRect();
  const double w = r.xmax - r.xmin, h = r.ymax - r.ymin;
  d->StartPath();
  d->DrawSeg(XPoint2(p.x - w, p.y), XPoint2(p.x + w, p.y));
  d->DrawSeg(XPoint2(p.x, p.y - h), XPoint2(p.x, p.y + h));
  d->EndPath();
}

int16_t FoncCadrerPrint::Do() {
  fEtape = 0;
  if (fBase == nullptr || fDoc == nullptr) return -1;
  // The click's place in the view, whatever the view looks from.
  XPoint2 p(0, 0);
  GetPntP(&p, 1);
  fBase->GetOrigineImpX().Set(p.x);
  fBase->GetOrigineImpY().Set(p.y);
  fBase->Modified(1);
  for (uint32_t item : {FourCC("cadv"), FourCC("orix"), FourCC("oriy")}) fDoc->UpdatePalPref(item);
  return 0;
}

// Page setup given with Option held comes here through the framing command: the tool then carries
// page setup's number, as the print handler would have built it.
int16_t FoncCadrerPrint::Commande(TKivDoc& doc, int16_t commande) {
  const int16_t numero = platform::keyboardState().optionDown()
                             ? static_cast<int16_t>(platform::kCommandPageSetup)
                             : commande;
  return doc.ActiverOutil(new FoncCadrerPrint(numero), static_cast<uint32_t>(numero));
}

void EnregistrerCadrage() {
  RegistreCommandes::Instance().Commande(FoncCadrerPrint::kCommande, FoncCadrerPrint::Commande);
}
