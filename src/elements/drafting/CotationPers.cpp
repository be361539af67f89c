// The dimension in a perspective: one dimension face (type 6) over the rectangle of its plane that
// encloses its box, drawn whole over the result; nothing when the plane holds the line of sight.
#include <cmath>

#include "database/FamillePers.h"
#include "elements/drafting/Cotation.h"
#include "foundation/BilanPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PrmPers.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersBDDC";
constexpr uint32_t kTypeFaceCotation = 6;

// The plane is seen edge-on: the observer lies in it (a point) or runs along it (a direction).
bool VueDeProfil(const XPlan& plan, const PVec3& obs) {
  if (obs.IsNul()) return false;
  const XVecteur3 n = plan.GetNormal();
  const XPoint3 o = obs.GetXPoint();
  if (obs.IsPoint()) return plan.Voir(o) == kCodePA;
  const XVecteur3 d(o.x, o.y, o.z);
  const double nn = n.Norme(), dd = d.Norme();
  return nn == 0 || dd == 0 || std::fabs(n * d) <= 1e-9 * nn * dd;
}

}  // namespace

int32_t Cotation::GetTailleSeg(PrmPers&) { return static_cast<int32_t>(PersFace::EvalueTaille()); }

int32_t Cotation::GetTailleObj(PrmPers& prm) {
  return prm.IsSeg() || prm.IsCer() ? GetTailleSeg(prm) : 0;
}

void Cotation::CreeSeg(PrmPers& prm) {
  if (prm.GetObjet() == nullptr) {
    gBilanPers.SetBug(579, __LINE__, kFichier, "Cotation");
    return;
  }
  XPlan plan;
  GetPlan(plan, 0);
  if (VueDeProfil(plan, prm.GetObs())) return;
  XPoint3 coins[4];
  if (!GetContour(coins)) return;
  PersFace f;
  f.Init(coins, GetAttributPers(*this, prm));
  f.SetTypeFace(kTypeFaceCotation);
  prm.GetObjet()->Ajoute(f);
}

bool Cotation::GetContour(XPoint3* coins) const {
  XPoint3 min, max;
  if (!const_cast<Cotation*>(this)->GetEncombrement(&min, &max)) return false;
  XPlan plan;
  GetPlan(plan, 0);
  XPoint3 boite[8];
  for (int k = 0; k < 8; ++k)
    boite[k] = XPoint3((k & 1) ? max.x : min.x, (k & 2) ? max.y : min.y, (k & 4) ? max.z : min.z);
  PFace4 q;
  if (!q.InitFaceEnglobante(plan, boite, 8)) return false;
  for (int k = 0; k < 4; ++k) coins[k] = q.GetPoints()[k];
  return true;
}

int32_t Cotation::ExactVisibleGlobal(EqListe& masks) {
  XPoint3 coins[4];
  if (!GetContour(coins)) return kCodeVI;
  return masks.ExactVoir4P(coins);
}

void Cotation::CreeObj(PrmPers& prm) {
  if (prm.IsSeg() || prm.IsCer()) CreeSeg(prm);
}
