// The pick sight on the drafting elements: circles and angular dimensions by their arc, linear
// dimensions by the segment from their first point to their last, contours by their plane, their
// inside and their outline. The elements' own answers hand their geometry to these forms.
#include <cmath>
#include <cstdint>

#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/CotationA.h"
#include "elements/drafting/CotationL.h"
#include "foundation/BilanPers.h"
#include "geometry/XPlan.h"
#include "hiddenline/PCercle.h"
#include "hiddenline/Viseur.h"

namespace {

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, "Viseur", "Viseur"); }

// The first and last points of a linear dimension; a point that cannot be read reports its code
// and is used as read.
void Extremites(const CotationL& c, XPoint3& a, XPoint3& b, int32_t codeA, int32_t codeB,
                int32_t ligne) {
  if (c.GetPt(&a, 0) != 0) Bug(codeA, ligne);
  if (c.GetPt(&b, c.GetNbSousCotL()) != 0) Bug(codeB, ligne);
}

// ---- the sight's forms ----

bool EnVue(Viseur& v, const Cercle& c) {
  PCercle arc;
  c.GetSupportArc(arc);
  return v.IsInSight(arc);
}

XPoint3 ProcheDeVisee(Viseur& v, const Cercle& c) {
  PCercle arc;
  c.GetSupportArc(arc);
  return v.GetPointProche(arc);
}

bool EnVue(Viseur& v, const CotationA& c) {
  PCercle arc;
  c.GetSupportArc(arc);
  return v.IsInSight(arc);
}

XPoint3 ProcheDeVisee(Viseur& v, const CotationA& c) {
  PCercle arc;
  c.GetSupportArc(arc);
  return v.GetPointProche(arc);
}

bool EnVue(Viseur& v, const CotationL& c) {
  XPoint3 a, b;
  Extremites(c, a, b, 914, 915, __LINE__);
  return v.IsInSight(a, b);
}

XPoint3 ProcheDeVisee(Viseur& v, const CotationL& c) {
  XPoint3 a, b;
  Extremites(c, a, b, 912, 913, __LINE__);
  return v.GetPointProche(a, b);
}

double DistanceOeilVisee(Viseur& v, const CotationL& c) {
  XPoint3 a, b;
  Extremites(c, a, b, 910, 911, __LINE__);
  return v.CalculeDistanceOeil(v.CalculPosViseur(v.GetPointProche(a, b)));
}

double DistanceLatVisee(Viseur& v, const CotationL& c) {
  XPoint3 a, b;
  Extremites(c, a, b, 908, 909, __LINE__);
  return v.CalculeDistanceLat(v.GetPointProche(a, b));
}

// The point of the contour's plane nearest the sighted line; when the contour does not hold it,
// the point of its outline nearest to it.
XPoint3 ProcheDeVisee(Viseur& v, const Contour& c) {
  XPlan plan;
  c.GetPlan(plan, 0);
  XPoint3 q = v.GetPointProche(plan);
  if (const_cast<Contour&>(c).Contient(&q)) return q;
  return c.GetProche(q);
}

bool EnVue(Viseur& v, const Contour& c) {
  XPlan plan;
  c.GetPlan(plan, 0);
  XPoint3 q = v.GetPointProche(plan);
  if (!v.IsInSight(q)) return false;
  if (const_cast<Contour&>(c).Contient(&q)) return true;
  return v.IsInSight(c.GetProche(q));
}

}  // namespace

// ---- the elements' answers ----

bool Cercle::IsInSight(Viseur& sight) { return EnVue(sight, *this); }
bool Cercle::GetPointProche(Viseur& sight, XPoint3* out) {
  *out = ProcheDeVisee(sight, *this);
  return true;
}
double Cercle::DistanceOeil(Viseur& sight) {
  return sight.CalculeDistanceOeil(sight.CalculPosViseur(ProcheDeVisee(sight, *this)));
}
double Cercle::DistanceLat(Viseur& sight) {
  return sight.CalculeDistanceLat(ProcheDeVisee(sight, *this));
}

bool CotationA::IsInSight(Viseur& sight) { return EnVue(sight, *this); }
bool CotationA::GetPointProche(Viseur& sight, XPoint3* out) {
  *out = ProcheDeVisee(sight, *this);
  return true;
}
double CotationA::DistanceOeil(Viseur& sight) {
  return sight.CalculeDistanceOeil(sight.CalculPosViseur(ProcheDeVisee(sight, *this)));
}
double CotationA::DistanceLat(Viseur& sight) {
  return sight.CalculeDistanceLat(ProcheDeVisee(sight, *this));
}

bool CotationL::IsInSight(Viseur& sight) { return EnVue(sight, *this); }
bool CotationL::GetPointProche(Viseur& sight, XPoint3* out) {
  *out = ProcheDeVisee(sight, *this);
  return true;
}
double CotationL::DistanceOeil(Viseur& sight) { return DistanceOeilVisee(sight, *this); }
double CotationL::DistanceLat(Viseur& sight) { return DistanceLatVisee(sight, *this); }

bool Contour::IsInSight(Viseur& sight) { return EnVue(sight, *this); }
bool Contour::GetPointProche(Viseur& sight, XPoint3* out) {
  *out = ProcheDeVisee(sight, *this);
  return true;
}
double Contour::DistanceOeil(Viseur& sight) {
  return sight.CalculeDistanceOeil(sight.CalculPosViseur(ProcheDeVisee(sight, *this)));
}
double Contour::DistanceLat(Viseur& sight) {
  return sight.CalculeDistanceLat(ProcheDeVisee(sight, *this));
}

// ---- the arc of an angular dimension ----

// Radius |O - C| about the centre C; the middle point turns O - C by half the angle about the
// unit normal.
void CotationA::GetSupportArc(PCercle& c) const {
  XPoint3 centre;
  GetCentre(&centre);
  const XPoint3 o = GetOrigine(), e = GetExtremite();
  const XVecteur3 r = o - centre;
  XVecteur3 n = GetNormal(0);
  n.Normer(1.0);
  const double demi = fAngle.GetAngleRadian() / 2.0;
  const XPoint3 m = centre + r * std::cos(demi) + (n ^ r) * std::sin(demi);
  c.Init(centre, GetNormal(0), r.Norme());
  c.SetCoupe(o, m, e);
}
