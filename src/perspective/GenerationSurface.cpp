// The room detector (perspective/GenerationSurface.h): the region of the plan around a point that
// the walls close, found by cutting a large probe face with the interior mask of every block. The
// automatic rooms take their outline from it, without the blocks that lie under the room's plane:
// the start-up of the perspective generation installs that for them. The roofs take theirs from it
// with every block.
#include "perspective/GenerationSurface.h"

#include <cmath>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "elements/building/Bloc.h"
#include "elements/building/VolBlocSansOuv.h"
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

// How far off a wall's face a point on it is taken to find the floor beside it.
constexpr double kAcote = 4.0;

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

// The block's interior mask, without openings, in a sub-list of the list.
void CreeMasqueInt(const Bloc& bloc, EqListe& liste) {
  VolBloc v;
  InitSansOuv(v, bloc);
  if (v.EstVide()) return Bug(0, __LINE__);
  EqListe* g = liste.GetSGroupe(kCodeVI, kCodePA);
  if (g == nullptr) return Bug(637, __LINE__);
  v.CalculAutoCache(*g);
  // No opening opens a way through a wall for the detector.
  liste.AjouteLeSuivant();
}

// The face keeps what the block's interior mask does not hide.
void FiltrerRoomDetector(const Bloc& bloc, PersFace& face) {
  EqListe* aux = EqPers::fAuxil;
  if (aux == nullptr) return;
  EqListe* g = aux->GetSGroupe(kCodeVI, kCodePA);
  if (g == nullptr) return;
  EqListe* g2 = g->GetSGroupe(kCodeVI, kCodePA);
  if (g2 == nullptr) return;
  CreeMasqueInt(bloc, *g2);
  if (!g->AjouteLeSuivant()) return;
  if (!aux->AjouteLeSuivant()) return;
  g2->PartVisible(face);
  aux->EnleveLeDernier();
}

// The probe rectangle less the interior of every block, or of the blocks that rise above the plane
// alone (`au dessus`), kept around the point.
int16_t Detecter(BaseDD& base, const XPoint3& point, const XVecteur3& normal,
                 const XVecteur3& extent, int32_t max, XPoint3* out, int32_t& count, double& area,
                 bool auDessus) {
  count = 0;
  area = 0.0;
  PFace4 sonde;
  sonde.InitCentre(point, normal, extent);
  if (sonde.IsAplati()) sonde.InitCentre(point, normal, extent.Norme());
  PersFace face;
  face.InitRectangle(sonde);
  const bool verrouillee = base.IsLocked();
  std::vector<const Bloc*> bornes;
  for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
    ElemBase* e = base.GetElemBase(id);
    if (e == nullptr || e->GetType() != kTypeBloc || e->Is(kElemTue)) continue;
    const auto* bloc = static_cast<const Bloc*>(e);
    if (bloc->IsGoodForRoomDetector() && !(auDessus && SousLePlan(*bloc, point, normal)))
      bornes.push_back(bloc);
  }
  // The zone is kept around a point clear of every block, just above the plane where the blocks
  // standing on it are solid. A point within a wall has no floor around it; one on a wall's face
  // is taken a few units off it, on the floor's side: around the face itself the zone kept would
  // be the walls' footprint.
  XVecteur3 haut = normal, u = normal.GetOrtho();
  haut.Normer(1.0);
  u.Normer(1.0);
  const XVecteur3 v = haut ^ u;
  const auto libre = [&](const XPoint3& q) {
    for (const Bloc* bloc : bornes)
      if (bloc->Voir(q + haut * 2.0, 1.0) != kCodeVI) return false;
    return true;
  };
  XPoint3 centre = point;
  bool trouve = libre(point);
  for (int32_t k = 0; k < 8 && !trouve; ++k) {
    const double a = k * M_PI / 4;
    centre = point + u * (kAcote * std::cos(a)) + v * (kAcote * std::sin(a));
    trouve = libre(centre);
  }
  if (trouve)
    for (const Bloc* bloc : bornes) FiltrerRoomDetector(*bloc, face);
  if (!verrouillee) base.Unlock();
  if (!trouve) return 0;
  face.EnleveAutourDe(centre);
  face.Simplifier();
  count = face.GetContourVI(out, max);
  // The outline comes back closed; its callers take each corner once.
  if (count > 1 && out[count - 1] == out[0]) --count;
  area = face.GetAire();
  return 0;
}

}  // namespace

int16_t GenererSurface(BaseDD& base, const XPoint3& point, const XVecteur3& normal,
                       const XVecteur3& extent, int32_t max, XPoint3* out, int32_t& count,
                       double& area) {
  return Detecter(base, point, normal, extent, max, out, count, area, false);
}

int16_t GenererSurfacePiece(BaseDD& base, const XPoint3& point, const XVecteur3& normal,
                            const XVecteur3& extent, int32_t max, XPoint3* out, int32_t& count,
                            double& area) {
  return Detecter(base, point, normal, extent, max, out, count, area, true);
}

namespace {

int16_t GenererSurfaceDeBase(BaseDD* base, const XPoint3& point, const XVecteur3& normal,
                             const XVecteur3& extent, int32_t max, XPoint3* out, int32_t& count,
                             double& area) {
  if (base == nullptr)
    return GenererSurfaceRectangle(base, point, normal, extent, max, out, count, area);
  return GenererSurfacePiece(*base, point, normal, extent, max, out, count, area);
}

}  // namespace

int16_t PerspectiveAtLaunch() {
  InstallerGenerateurSurface(&GenererSurfaceDeBase);
  return 0;
}

void PerspectiveAtExit() { InstallerGenerateurSurface(nullptr); }
