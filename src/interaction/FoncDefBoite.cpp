// The box tool and the element-editing tool base.
#include "interaction/FoncDefBoite.h"

#include <algorithm>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "foundation/FourCC.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"

namespace {

// Works per coordinate, so with Maxi it turns any two opposite corners into an ordered pair: (4,
// 1, 0) and (1, 5, 3) give (1, 1, 0) here and (4, 5, 3) there.
XPoint3 Mini(const XPoint3& a, const XPoint3& b) {
  return XPoint3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

XPoint3 Maxi(const XPoint3& a, const XPoint3& b) {
  return XPoint3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

}  // namespace

// ---- FoncDefBoite

void FoncDefBoite::Reticule(XPoint3& point) {
  FonctionT::Reticule(point);
  TDessin* d = GetDessin();
  if (fEtape != 1 || d == nullptr || d->GetProj() == nullptr) return;
  // Starting from the pointer collapses the box onto it should click 1 write nothing.
  XPoint3 premier = point;
  GetPnt3(&premier, 1);
  const XPoint3 mn = Mini(premier, point), mx = Maxi(premier, point);
  // Corners 0 to 3 go round the face at minimum x, and 4 to 7 go round the opposite face in the
  // same order, so corners i and i + 4 share an edge along x.
  const XPoint3 coins[8] = {{mn.x, mn.y, mn.z}, {mn.x, mn.y, mx.z}, {mn.x, mx.y, mx.z},
                            {mn.x, mx.y, mn.z}, {mx.x, mn.y, mn.z}, {mx.x, mn.y, mx.z},
                            {mx.x, mx.y, mx.z}, {mx.x, mx.y, mn.z}};
  d->DrawOptBlocTrav(coins);
}

int16_t FoncDefBoite::Do() {
  XPoint3 premier(0, 0, 0), second(0, 0, 0);
  GetPnt3(&premier, 1);
  GetPnt3(&second, 2);
  fEtape = 0;
  // The step is already back to 0, so a refused pair leaves the tool ready for a new first corner.
  if (premier == second || fBase == nullptr) return -1;
  const XPoint3 mn = Mini(premier, second), mx = Maxi(premier, second);
  fBase->SetBoite(&mn, &mx);
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  // The parameters repeat the database's limits; without them the box is still stored in the
  // database.
  if (BaseParam* p = prefs != nullptr ? prefs->fBaseParam : nullptr) {
    p->fXMin.Set(mn.x);
    p->fYMin.Set(mn.y);
    p->fZMin.Set(mn.z);
    p->fXMax.Set(mx.x);
    p->fYMax.Set(mx.y);
    p->fZMax.Set(mx.z);
  }
  fBase->Modified(1);
  if (fDoc != nullptr) fDoc->UpdatePalPref(0);
  return 0;
}

int16_t FoncDefBoite::Commande(TKivDoc& doc, int16_t commande) {
  PreferenceDoc* prefs = doc.GetPrefs();
  if (prefs != nullptr && prefs->fBaseParam != nullptr) prefs->fBaseParam->fBoiteVisible = 1;
  if (doc.GetBase() != nullptr) doc.GetBase()->SetBoiteVisible(1);
  doc.UpdatePalPref(FourCC("bvis"));
  return doc.ActiverOutil(new FoncDefBoite(commande), 0);
}

// ---- FoncDeformer

FoncDeformer::FoncDeformer(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 1;
  fMemePoint = 1;
  fNbPntCHisto = 1;
  fNbParamHisto = 1;
}

void FoncDeformer::DoBeforeDelete(int16_t) {
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr || fElementEdite == 0) return;
  // An element no longer alive is not redrawn, but the Unlock below still follows the lookup.
  if (ElemBase* e = fBase->GetElemBase(fElementEdite))
    if (e->Is(kElemVivant)) TraceUneFamille(*e, d);
  fBase->Unlock();
}
