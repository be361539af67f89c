// The room detector: the region of the plan around a point that the walls close, found by cutting
// a large probe face with the interior mask of every block (declared with the database and the
// block, BaseDD.h and Bloc.h). The automatic rooms take their outline from it: the start-up of
// the perspective generation installs it for them.
#include <cmath>

#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "elements/building/Bloc.h"
#include "elements/drafting/ContourPiece.h"
#include "foundation/BilanPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/VolBloc.h"
#include "perspective/Perspective.h"

namespace {

void Bug(int32_t code, int32_t ligne) {
  gBilanPers.SetBug(code, ligne, "Source/S2/Pers/S/PersBloc", "Bloc");
}

// How far above the search plane a block must rise to bound the room there (1 mm).
constexpr double kAuDessusDuPlan = 100.0;

// A block that lies wholly at or below the search plane (the floor the room stands on, a slab
// whose top is the plane, the storey below) holds the room up and does not bound it: only the
// blocks that stand on the plane or pass through it do.
bool SousLePlan(const Bloc& bloc, const XPoint3& point, const XVecteur3& normal) {
  const double n = normal.Norme();
  if (n == 0.0) return false;
  XPoint3 bas[4], haut[4];
  bloc.GetCoins(bas, haut);
  for (int32_t i = 0; i < 4; ++i)
    if (((bas[i] - point) * normal) / n > kAuDessusDuPlan ||
        ((haut[i] - point) * normal) / n > kAuDessusDuPlan)
      return false;
  return true;
}

}  // namespace

void Bloc::CreeMasqueInt(EqListe& liste) const {
  VolBloc v;
  v.InitSansOuv(*this);
  if (v.EstVide()) return Bug(0, __LINE__);
  EqListe* g = liste.GetSGroupe(kCodeVI, kCodePA);
  if (g == nullptr) return Bug(637, __LINE__);
  v.CalculAutoCache(*g);
  // No opening opens a way through a wall for the detector.
  liste.AjouteLeSuivant();
}

void Bloc::FiltrerRoomDetector(PersFace& face) const {
  EqListe* aux = EqPers::fAuxil;
  if (aux == nullptr) return;
  EqListe* g = aux->GetSGroupe(kCodeVI, kCodePA);
  if (g == nullptr) return;
  EqListe* g2 = g->GetSGroupe(kCodeVI, kCodePA);
  if (g2 == nullptr) return;
  CreeMasqueInt(*g2);
  if (!g->AjouteLeSuivant()) return;
  if (!aux->AjouteLeSuivant()) return;
  g2->PartVisible(face);
  aux->EnleveLeDernier();
}

int16_t BaseDD::GenererSurface(const XPoint3& point, const XVecteur3& normal,
                               const XVecteur3& extent, int32_t max, XPoint3* out, int32_t& count,
                               double& area) {
  count = 0;
  area = 0.0;
  PFace4 sonde;
  sonde.InitCentre(point, normal, extent);
  if (sonde.IsAplati()) sonde.InitCentre(point, normal, extent.Norme());
  PersFace face;
  face.InitRectangle(sonde);
  const bool verrouillee = IsLocked();
  for (uint32_t id = 1; id <= GetNbElem(); ++id) {
    ElemBase* e = GetElemBase(id);
    if (e == nullptr || e->GetType() != kTypeBloc || e->Is(kElemTue)) continue;
    const auto* bloc = static_cast<const Bloc*>(e);
    if (bloc->IsGoodForRoomDetector() && !SousLePlan(*bloc, point, normal))
      bloc->FiltrerRoomDetector(face);
  }
  if (!verrouillee) Unlock();
  face.EnleveAutourDe(point);
  face.Simplifier();
  count = face.GetContourVI(out, max);
  // The outline comes back closed; its callers take each corner once.
  if (count > 1 && out[count - 1] == out[0]) --count;
  area = face.GetAire();
  return 0;
}

namespace {

int16_t GenererSurfaceDeBase(BaseDD* base, const XPoint3& point, const XVecteur3& normal,
                             const XVecteur3& extent, int32_t max, XPoint3* out, int32_t& count,
                             double& area) {
  if (base == nullptr)
    return GenererSurfaceRectangle(base, point, normal, extent, max, out, count, area);
  return base->GenererSurface(point, normal, extent, max, out, count, area);
}

}  // namespace

int16_t PerspectiveAtLaunch() {
  InstallerGenerateurSurface(&GenererSurfaceDeBase);
  return 0;
}

void PerspectiveAtExit() { InstallerGenerateurSurface(nullptr); }
