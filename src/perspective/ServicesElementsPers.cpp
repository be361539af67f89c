// The answers about openings that need the engine: an opening's volume built from its element, the
// crossings of a line with it, and whether a point lies inside it.

#include "perspective/ServicesElementsPers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "database/ElemTypes.h"
#include "elements/building/BlocGeo.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/VolBloc.h"

namespace {

// Room of the mask list that cuts the line by the block.
constexpr uint32_t kTailleListe = 8024;

bool VolumeOuverture(ElemBase* e, VolBloc& v) {
  if (e == nullptr || e->GetType() != kTypeOuverture) return false;
  XPoint3 bas[4], haut[4];
  static_cast<BlocGeo*>(e)->GetPtBasHaut(bas, haut);
  v.Init(bas, haut);
  return !v.EstVide();
}

// The positions (0 at p1, 1 at p2) of the ends of the segment's pieces inside the block's
// material that lie within the block's faces pulled in by the tolerance.
int32_t InterBip(VolBloc& v, const XPoint3& p1, const XPoint3& p2, double* out, int32_t max) {
  alignas(8) unsigned char zone[kTailleListe];
  EqListe* liste = new (zone) EqListe;
  liste->Init(kTailleListe, kCodeCA);
  liste->AjouteFixe(kCodePA);
  v.CalculEqC(*liste);
  Attribut a;
  a.Init();
  a.SetEpais(1);
  PersSeg s;
  s.Init(p1, p2, a);
  liste->PartVisible(s);
  const double longueur = s.GetLongueur();
  const int32_t n = s.GetNbSousElement();
  if (n == 0 || longueur <= 0.0) return 0;
  liste->Init(kTailleListe, kCodeCA);
  liste->AjouteFixe(kCodePA);
  v.CalculEqCFiltre(*liste);
  int32_t k = 0;
  for (int32_t i = 0; i < n && k < max; ++i) {
    for (const XPoint3& bout : {s.GetDebutSousElement(i), s.GetFinSousElement(i)}) {
      if (k >= max) break;
      if (liste->ExactVoirP(bout) == kCodeCA) continue;
      out[k++] = s.GetPosSousElement(bout) / longueur;
    }
  }
  return k;
}

}  // namespace

int32_t ServicesElementsPers::InterDroiteOuverture(ElemBase* ouverture, const XPoint3& a,
                                                   const XPoint3& b, double* params, int32_t max) {
  VolBloc v;
  if (max <= 0 || a.EstProcheDe(b) || !VolumeOuverture(ouverture, v)) return 0;
  // Only the stretch of the line near the block: around the foot of the first bottom corner,
  // as far as the block's diagonal reaches, and a little more.
  const XVecteur3 u = b - a;
  const double l2 = u * u;
  const XPoint3& coin = v.GetBas(0);
  const double t = ((coin - a) * u) / l2;
  const XPoint3 pied = a + u * t;
  const Envelope boite = v.GetVolume();
  const double diagonale = (boite.GetMax() - boite.GetMin()).Norme();
  const double d = (coin - pied).Norme();
  if (d > diagonale) return 0;
  const double r = (d + diagonale + 10.0) / std::sqrt(l2);
  const XPoint3 p1 = a + u * (t - r);
  const XPoint3 p2 = a + u * (t + r);
  const int32_t n = InterBip(v, p1, p2, params, max);
  // Back from the stretch to the line through a and b.
  for (int32_t i = 0; i < n; ++i) params[i] = (t - r) + params[i] * 2.0 * r;
  return n;
}

bool ServicesElementsPers::PointDansOuverture(ElemBase* ouverture, const XPoint3& p) {
  VolBloc v;
  return VolumeOuverture(ouverture, v) && v.IsIn(p) != kCodeVI;
}
