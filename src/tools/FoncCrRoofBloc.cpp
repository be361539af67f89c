// The roof tool: two clicks give the point the walls close around and the search area, the
// working plane gives the roof's up direction; the roof generator does the rest.
#include "tools/FoncCrRoofBloc.h"

#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "hiddenline/PFace4.h"
#include "render/TDessin.h"

namespace {

XVecteur3 NormalePlanTravail(TDessin* d) {
  XPoint3 origine(0, 0, 0);
  XVecteur3 n(0, 0, 1);
  if (d != nullptr) d->GetPlanTravail(origine, n);
  if (n.Norme() == 0.0) n = XVecteur3(0, 0, 1);
  n.Normer(1.0);
  return n;
}

Fonction* NouveauToit(int16_t commande) {
  return new FoncCrRoofBloc(static_cast<uint32_t>(commande));
}

}  // namespace

FoncCrRoofBloc::FoncCrRoofBloc(uint32_t commande) : FonctionT(commande) { fNbClicks = 2; }

void FoncCrRoofBloc::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fEtape < 1) return;
  XPoint3 centre;
  GetPnt3(&centre, 1);
  // The area the generator searches (a square when the rectangle is flat).
  const XVecteur3 normal = NormalePlanTravail(d);
  PFace4 zone;
  zone.InitCentre(centre, normal, LastPt() - centre);
  if (zone.IsAplati()) zone.InitCentre(centre, normal, (LastPt() - centre).Norme());
  d->StartPath();
  for (int32_t k = 0; k < 4; ++k) {
    const XPoint3 a = zone.GetPoint(k), b = zone.GetPoint(k + 1);
    d->DrawSeg(a.x, a.y, a.z, b.x, b.y, b.z);
  }
  d->EndPath();
}

int16_t FoncCrRoofBloc::Do() {
  fEtape = 0;
  if (fBase == nullptr) return -1;
  XPoint3 centre, coin;
  GetPnt3(&centre, 1);
  GetPnt3(&coin, 2);
  const uint32_t avant = fBase->GetNbElem();
  const int16_t r = fBase->GenererRoof(centre, NormalePlanTravail(GetDessin()), coin - centre,
                                       kPenteToit, kDebordToit);
  if (r != 0 || fBase->GetNbElem() == avant) return -1;
  if (fDoc != nullptr) fDoc->Tracer(3);
  return 0;
}

int16_t ToitAtLaunch() {
  RegistreCommandes::Instance().Outil(kCmdToit, &NouveauToit);
  return 0;
}

void ToitAtExit() { RegistreCommandes::Instance().Retirer(kCmdToit); }
