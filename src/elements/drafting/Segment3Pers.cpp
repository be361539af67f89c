// A segment in perspective: where lines and segments meet it, and its answers to the pick sight.
// Crossing values share one unit with every other element kind: the distance from the query's
// first point (segment forms) or the signed distance along the query line (line forms).
#include "elements/drafting/Segment3.h"
#include "foundation/BilanPers.h"
#include "geometry/XDroite.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PrmCoupe.h"
#include "hiddenline/Viseur.h"

namespace {

// A query segment passing this close to the crossing still meets the segment (0.5 mm).
constexpr double kToleranceInterBip = 50.0;

}  // namespace

int32_t Segment3::InterBip(const XPoint3& a, const XPoint3& b, double* params, int32_t max) {
  if (max <= 0) {
    gBilanPers.SetBug(170, __LINE__, "Segment3", "Segment3");
    return 0;
  }
  XDroite propre;
  propre.InitFini(GetPt1(), GetPt2());
  XDroite requete;
  requete.InitFini(a, b);
  if ((b - a).EstVide() || propre.EstVide()) return 0;
  double t = 0.0;
  if (!propre.Intersecte(static_cast<const XDroiteInfinie&>(requete), t)) return 0;
  const XPoint3 x = propre.GetPoint(t);
  if (requete.Distance(x) > kToleranceInterBip) return 0;
  params[0] = (x - a).Norme();
  return 1;
}

int32_t Segment3::InterBipSO(const XPoint3& a, const XPoint3& b, double* params, int32_t max) {
  return InterBip(a, b, params, max);
}

int32_t Segment3::InterBip2(XDroite& line, double* params, int32_t max) {
  if (max < 1) return 0;
  XDroite propre;
  propre.InitFini(GetPt1(), GetPt2());
  if (propre.EstVide() || line.EstVide()) return 0;
  XPoint3 x1, x2;
  if (!line.Intersection(static_cast<const XDroiteInfinie&>(propre), x1)) return 0;
  if (!propre.Intersection(static_cast<const XDroiteInfinie&>(line), x2)) return 0;
  if (!x1.EstProcheDe(x2)) return 0;
  params[0] = line.GetPosition(x1);
  return 1;
}

int32_t Segment3::InterDroite2(XDroite& line, double* params, int32_t max) {
  Envelope e;
  e.InitMinMax(GetPt1(), GetPt2());
  e.Gonfle();
  const XPoint3 min = e.GetMin();
  const XPoint3 maxi = e.GetMax();
  XDroite coupee(line);
  const XVecteur3 axes[3] = {XVecteur3(1000, 0, 0), XVecteur3(0, 1000, 0), XVecteur3(0, 0, 1000)};
  for (const XVecteur3& axe : axes) {
    coupee.Raccourci(XPlan(min, axe));
    coupee.Raccourci(XPlan(maxi, -axe));
  }
  if (coupee.EstVide()) return 0;
  return InterBip2(coupee, params, max);
}

int32_t Segment3::InterDroite(const XPoint3& a, const XPoint3& b, double* params, int32_t max) {
  XDroite l;
  l.Init(a, b);
  return InterDroite2(l, params, max);
}

int32_t Segment3::InterDroiteCoupe(const XPoint3& a, const XPoint3& b, double* params, int32_t max,
                                   PrmCoupe& section) {
  XDroite l;
  l.Init(a, b);
  if (InterDroite2(l, params, max) == 0) return 0;
  return section.IsAffichable(l.GetPointPosition(params[0])) == kCodeCA ? 0 : 1;
}

int32_t Segment3::ExactVisibleGlobal(EqListe& masks) {
  const XPoint3 deux[2] = {GetPt1(), GetPt2()};
  return masks.ExactVoirB(deux);
}

bool Segment3::IsInSight(Viseur& sight) { return sight.IsInSight(GetPt1(), GetPt2()); }

bool Segment3::GetPointProche(Viseur& sight, XPoint3* out) {
  *out = sight.GetPointProche(GetPt1(), GetPt2());
  return true;
}

double Segment3::DistanceOeil(Viseur& sight) { return sight.DistanceOeil(GetPt1(), GetPt2()); }

double Segment3::DistanceLat(Viseur& sight) { return sight.DistanceLat(GetPt1(), GetPt2()); }
