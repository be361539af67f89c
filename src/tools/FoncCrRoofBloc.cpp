// The roof tool: two clicks give the point the walls close around and the search area, the
// working plane gives the roof's up direction; the roof generator does the rest.
#include "tools/FoncCrRoofBloc.h"

#include <cmath>

#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "foundation/Messages.h"
#include "hiddenline/PFace4.h"
#include "perspective/GenerationSurface.h"
#include "perspective/GenerationToit.h"
#include "render/TDessin.h"

namespace {

// The most outline points the generator roofs over.
constexpr int32_t kPointsZone = 100;
// An outline point this near a side of the search area lies on it (1 mm).
constexpr double kToleranceBord = 100.0;

XVecteur3 NormalePlanTravail(TDessin* d) {
  XPoint3 origine(0, 0, 0);
  XVecteur3 n(0, 0, 1);
  if (d != nullptr) d->GetPlanTravail(origine, n);
  if (n.Norme() == 0.0) n = XVecteur3(0, 0, 1);
  n.Normer(1.0);
  return n;
}

// The search area: the rectangle centred on the first click with a corner at the second, in the
// working plane; a square of half-side their distance when that rectangle is flat.
PFace4 ZoneRecherche(const XPoint3& centre, const XVecteur3& normal, const XVecteur3& etendue) {
  PFace4 zone;
  zone.InitCentre(centre, normal, etendue);
  if (zone.IsAplati()) zone.InitCentre(centre, normal, etendue.Norme());
  return zone;
}

// The area of a plane polygon.
double Aire(const XPoint3* p, int32_t n, const XVecteur3& normal) {
  XVecteur3 somme(0, 0, 0);
  for (int32_t i = 0; i < n; ++i) somme = somme + ((p[i] - p[0]) ^ (p[(i + 1) % n] - p[0]));
  return std::fabs(somme * normal) / 2.0;
}

double DistanceSegment(const XPoint3& a, const XPoint3& b, const XPoint3& p) {
  const XVecteur3 ab = b - a;
  const double l2 = ab * ab;
  double t = l2 > 0.0 ? ((p - a) * ab) / l2 : 0.0;
  t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  return (p - (a + ab * t)).Norme();
}

// What the generator would roof: nothing (the first click within a wall), a region the search
// area cuts out of the walls around the click (not the whole area, since some wall stands in it,
// yet reaching its edge: the area and not the walls would set the eaves there), or a region to
// roof.
enum class Zone { kVide, kCoupee, kBonne };

Zone ZoneDuToit(BaseDD& base, const XPoint3& centre, const XVecteur3& normal,
                const XVecteur3& etendue) {
  XPoint3 contour[kPointsZone];
  int32_t n = 0;
  double aire = 0.0;
  if (GenererSurface(base, centre, normal, etendue, kPointsZone, contour, n, aire) != 0 || n < 3)
    return Zone::kVide;
  const PFace4 zone = ZoneRecherche(centre, normal, etendue);
  XPoint3 coins[4];
  for (int32_t k = 0; k < 4; ++k) coins[k] = zone.GetPoint(k);
  if (Aire(contour, n, normal) >= Aire(coins, 4, normal) - kToleranceBord * kToleranceBord)
    return Zone::kBonne;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < 4; ++k)
      if (DistanceSegment(coins[k], coins[(k + 1) % 4], contour[i]) <= kToleranceBord)
        return Zone::kCoupee;
  return Zone::kBonne;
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
  const PFace4 zone = ZoneRecherche(centre, NormalePlanTravail(d), LastPt() - centre);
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
  const XVecteur3 normal = NormalePlanTravail(GetDessin());
  const Zone zone = ZoneDuToit(*fBase, centre, normal, coin - centre);
  if (zone == Zone::kVide) return -1;
  if (zone == Zone::kCoupee) {
    // A roof cut off by the search area would put eaves across the building.
    if (fDoc != nullptr) fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageToitCoupe));
    return 0;
  }
  const uint32_t avant = fBase->GetNbElem();
  const int16_t r = GenererRoof(*fBase, centre, normal, coin - centre, kPenteToit, kDebordToit);
  if (r != 0 || fBase->GetNbElem() == avant) return -1;
  return 0;
}

int16_t ToitAtLaunch() {
  RegistreCommandes::Instance().Outil(kCmdToit, &NouveauToit);
  return 0;
}

void ToitAtExit() { RegistreCommandes::Instance().Retirer(kCmdToit); }
