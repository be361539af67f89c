#include "app/Fonction.h"

#include <cstdio>
#include <cstring>

#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "foundation/Messages.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

XPoint3 Resolu(const PntC& point, BaseDD* base) {
  XPoint3 p = point.GetPtStocke();
  if (base != nullptr) point.GetPt(&p, base);
  return p;
}

}  // namespace

// ---- PntS

void PntS::IPntS(const XPoint2& vue, const PntC& point, BaseDD* base,
                 const Projection* projection) {
  fVue = vue;
  fPntC = point;
  fPnt3 = Resolu(point, base);
  if (projection != nullptr) fProjete = projection->Projette(fPnt3);
}

void PntS::IPntS(const XPoint2* vue, const PntC* point, const XPoint3* point3,
                 const XPoint2* projete) {
  if (vue != nullptr) fVue = *vue;
  if (point != nullptr) fPntC = *point;
  if (point3 != nullptr) fPnt3 = *point3;
  if (projete != nullptr) fProjete = *projete;
}

// ---- Fonction

Fonction::Fonction(uint32_t commande) : fCommande(commande) {}

int16_t Fonction::IFonction(TKivDoc* doc, uint32_t commande) {
  fDoc = doc;
  fBase = doc != nullptr ? doc->GetBase() : nullptr;
  if (commande != 0) fCommande = commande;
  fClicks.clear();
  return 0;
}

TDessin* Fonction::GetDessin() const {
  if (fVue != nullptr && fVue->GetDessin() != nullptr) return fVue->GetDessin();
  auto* vue = fDoc != nullptr ? dynamic_cast<TKiVView*>(fDoc->GetKiVView()) : nullptr;
  return vue != nullptr ? vue->GetDessin() : nullptr;
}

void Fonction::SetLastPntS(const XPoint2& vue, const PntC& point, BaseDD* base,
                           const Projection* projection) {
  fCourant.IPntS(vue, point, base, projection);
}

void Fonction::SetLastPntS(const XPoint2& vue, const XPoint3& point, BaseDD* base,
                           const Projection* projection) {
  PntC libre;
  libre.Init(&point);
  fCourant.IPntS(vue, libre, base, projection);
}

void Fonction::SetLastPntS(const XPoint2* vue, const PntC* point, const XPoint3* point3,
                           const XPoint2* projete) {
  fCourant.IPntS(vue, point, point3, projete);
}

XPoint2* Fonction::GetPntP(XPoint2* out, uint32_t n) const {
  if (n >= 1 && n <= fClicks.size()) *out = fClicks[n - 1].GetPntP();
  return out;
}

XPoint3* Fonction::GetPnt3(XPoint3* out, uint32_t n) const {
  if (n >= 1 && n <= fClicks.size()) *out = fClicks[n - 1].GetPnt3();
  return out;
}

XPoint2* Fonction::GetPnt2(XPoint2* out, uint32_t n) const {
  if (n >= 1 && n <= fClicks.size()) *out = fClicks[n - 1].GetPnt2();
  return out;
}

int16_t Fonction::DoMouseUpDown() {
  if (GetDessin() == nullptr || fBase == nullptr) return -1;
  if (fEtape > 0 && fMemePoint == 0 && static_cast<size_t>(fEtape) <= fClicks.size()) {
    const XPoint2 avant = fClicks[static_cast<size_t>(fEtape) - 1].GetPntP();
    const XPoint2 maintenant = fCourant.GetPntP();
    if (avant.x == maintenant.x && avant.y == maintenant.y) return -1;
  }
  if (fEtape < fNbClicks) ++fEtape;
  if (fClicks.size() < static_cast<size_t>(fEtape)) fClicks.emplace_back();
  if (fClicks.size() < static_cast<size_t>(fEtape)) return -1;
  fClicks[static_cast<size_t>(fEtape) - 1] = fCourant;
  Do0();
  if (fEtape == fNbClicks) {
    const int16_t r = Do();
    if (r != 0 && fDoc != nullptr)
      fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(TKivDoc::kMessageRefus));
    return r;
  }
  return 0;
}

int16_t Fonction::DoMouseDown() {
  fPhase = 0;
  return DoMouseUpDown();
}

int16_t Fonction::DoMouseUp() {
  fPhase = 1;
  if (fUseMouseUp != 0 && fEtape != 0) return DoMouseUpDown();
  return -1;
}

int16_t Fonction::Do0() {
  if (TDessin* d = GetDessin()) {
    const XPoint3 p = LastPt();
    d->StartPath();
    d->DrawMarker(&p, 1, 0);
    d->EndPath();
  }
  return 0;
}

const char* Fonction::GetTexte(uint32_t commande, int32_t etape) {
  static char texte[256];
  std::snprintf(texte, sizeof texte, "?");
  if (commande == 0) return texte;
  const int16_t nb = GetKivNbFoncMessage();
  for (int16_t i = 1; i <= nb; ++i) {
    const char* ligne = GetKivFoncMessage(i);
    if (ligne == nullptr || ligne[0] == 0) continue;
    // "command : step : text", blanks around the colons optional.
    long c = 0;
    int e = 0;
    int fin = -1;
    char mot[256];
    if (std::sscanf(ligne, "%ld : %d :%n %255s", &c, &e, &fin, mot) != 3 || fin < 0) continue;
    if (c != static_cast<long>(commande) || e != etape) continue;
    std::snprintf(texte, sizeof texte, "%s", ligne + fin);
    return texte;
  }
  return texte;
}

// ---- FonctionT

FonctionT::FonctionT(uint32_t commande) : Fonction(commande), fFiltre(Visible) {}

int16_t FonctionT::Do0() {
  Fonction::Do0();
  switch (fEtape) {
    case 1: return Do1();
    case 2: return Do2();
    case 3: return Do3();
    case 4: return Do4();
    case 5: return Do5();
    default: return 0;
  }
}

int16_t FonctionT::DoK(int16_t k) {
  fPntC[k - 1] = fCourant.GetPntC();
  fLastClickPntC = fPntC[k - 1];
  return 0;
}

XPoint3 FonctionT::LastPt() { return Resolu(fCourant.GetPntC(), fBase); }
XPoint3 FonctionT::LastClickPt() { return Resolu(fLastClickPntC, fBase); }

PntC FonctionT::GetPntC(int16_t n) const { return n >= 1 && n <= 5 ? fPntC[n - 1] : fPntC[0]; }

void FonctionT::SetPntC(const PntC& point, int16_t n) {
  if (n >= 1 && n <= 5) fPntC[n - 1] = point;
}

void FonctionT::DecalePntC() {
  for (int i = 0; i < 4; ++i) fPntC[i] = fPntC[i + 1];
}
