// Viseur: the sight's set-up, its mask and its answers.
//
// Cross-section: d = target - observer (straight down, (0, 0, -1), when the two coincide, so that
// the planes stay defined); u = the perpendicular of d, v = d x u, both of the width's length;
// corners c0 = target + u + v, c1 = target + u - v, c2 = target - u - v, c3 = target - u + v.
// Masks: a fixed '__PA' member, then one convex plane set whose inside is the sight:
//   prisms (kinds 1 to 3) and the cube (5): the four side planes through c(i), c(i+1) along d;
//   kind 2 adds the plane through the observer, kind 3 that one and the plane through the target,
//   kind 5 the two planes across d at the width's distance from the target;
//   the pyramid (4): the four planes through the observer and c(i), c(i+1).
// Each plane keeps the sight on its hidden side. Kinds 6 and 7: one fixed member, '__CA' or '__VI'.
#include "hiddenline/Viseur.h"

#include <cmath>
#include <new>

#include "foundation/BilanPers.h"
#include "geometry/PVX.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PCercle.h"
#include "hiddenline/PersSeg.h"

namespace {

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, "Viseur", "Viseur"); }

XVecteur3 Longueur(XVecteur3 v, double l) {
  const double n = v.Norme();
  return n == 0.0 ? v : v * (l / n);
}

// The point of segment ab nearest p.
XPoint3 ProcheSegment(const XPoint3& a, const XPoint3& b, const XPoint3& p) {
  const XVecteur3 d = b - a;
  const double n2 = d * d;
  if (n2 == 0.0) return a;
  double t = ((p - a) * d) / n2;
  t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  return a + d * t;
}

}  // namespace

Viseur::Viseur() {
  fObs = XPoint3(0.0, 0.0, 0.0);
  fCible = XPoint3(0.0, 0.0, 0.0);
  new (fMasque) EqListe;
  Liste()->Init(kTailleMasque, kCodeCA);
}

Viseur::Viseur(const Viseur& autre) : Viseur() { Init(autre); }

Viseur& Viseur::operator=(const Viseur& autre) {
  Init(autre);
  return *this;
}

Viseur::~Viseur() { Liste()->~EqListe(); }

EqListe* Viseur::Liste() { return std::launder(reinterpret_cast<EqListe*>(fMasque)); }

void Viseur::Init(const Viseur& autre) {
  if (&autre == this) return;
  fEtat = autre.fEtat;
  fType = autre.fType;
  fObs = autre.fObs;
  fCible = autre.fCible;
  fLargeur = autre.fLargeur;
  if (autre.IsReady()) {
    EqListe* l = InitMasque();
    l->Init(*const_cast<Viseur&>(autre).Liste());
  }
}

// ---- set-up ----

void Viseur::Set(int32_t type, const XPoint3& obs, const XPoint3& cible, double largeur) {
  fType = type;
  fObs = obs;
  fCible = cible;
  SetLargeur(largeur);
}

void Viseur::SetLargeur(double w) { fLargeur = w > 0.0 ? w : PVX::GetEpsilon(); }

void Viseur::SetAxoInfinie(const XPoint3& obs, const XPoint3& cible, double largeur) {
  Set(kAxoInfinie, obs, cible, largeur);
}

void Viseur::SetAxoDemi(const XPoint3& obs, const XPoint3& cible, double largeur) {
  Set(kAxoDemi, obs, cible, largeur);
}

void Viseur::SetAxoFinie(const XPoint3& obs, const XPoint3& cible, double largeur) {
  Set(kAxoFinie, obs, cible, largeur);
}

void Viseur::SetConique(const XPoint3& obs, const XPoint3& cible, double largeur) {
  Set(kConique, obs, cible, largeur);
}

void Viseur::SetPonctuel(const XPoint3& cible, double largeur) {
  Set(kPonctuel, XPoint3(0.0, 0.0, 0.0), cible, largeur);
}

void Viseur::SetToujour(double largeur) {
  fType = kToujour;
  SetLargeur(largeur);
}

void Viseur::SetJamais(double largeur) {
  fType = kJamais;
  SetLargeur(largeur);
}

// ---- geometry ----

XVecteur3 Viseur::Axe() const {
  const XVecteur3 d = GetDir();
  return d.EstVide() ? XVecteur3(0.0, 0.0, -1.0) : d;
}

void Viseur::GetDroite(XDroite& d) const { d.Init(fObs, Axe()); }

void Viseur::GetDroiteVisee(XDroite& d) const {
  switch (fType) {
    case kAxoInfinie: d.Init(fObs, Axe()); break;
    case kAxoDemi:
    case kConique: d.InitFiniInfini(fObs, fObs + Axe()); break;
    case kAxoFinie: d.InitFini(fObs, fObs + Axe()); break;
    default: d.Init(XPoint3(0.0, 0.0, 0.0), XVecteur3(0.0, 0.0, 0.0)); break;
  }
}

EqListe* Viseur::GetMasque() {
  if (!IsReady()) {
    Bug(529, __LINE__);
    return nullptr;
  }
  return Liste();
}

void Viseur::GetContourCible(XPoint3* c) const {
  const XVecteur3 d = Axe();
  XVecteur3 u = d.GetOrtho();
  XVecteur3 v = d ^ u;
  u = Longueur(u, fLargeur);
  v = Longueur(v, fLargeur);
  c[0] = fCible + u + v;
  c[1] = fCible + u - v;
  c[2] = fCible - u - v;
  c[3] = fCible - u + v;
}

// ---- masks ----

EqListe* Viseur::InitMasque() {
  EqListe* l = Liste();
  l->Init(kTailleMasque, kCodeCA);
  l->AjouteFixe(kCodePA);
  return l;
}

void Viseur::MasquePlan(const XPlan* plans, int32_t n) { InitMasque()->AjouteFac(n, plans); }

void Viseur::PlansCote(XPlan* plans) const {
  XPoint3 c[4];
  GetContourCible(c);
  const XVecteur3 d = Axe();
  for (int32_t i = 0; i < 4; ++i) {
    plans[i].Init(c[i], c[(i + 1) % 4], d);
    plans[i].MakeCach(c[(i + 2) % 4]);
    plans[i].MakeCach(c[(i + 3) % 4]);
  }
}

void Viseur::PlanObs(XPlan& q) const {
  q.Init(fObs, Axe());
  q.MakeCach(fObs + Axe());
}

void Viseur::PlanCible(XPlan& q) const {
  q.Init(fCible, Axe());
  q.MakeCach(fCible - Axe());
}

void Viseur::CalculMasque() {
  XPlan plans[6];
  XPoint3 c[4];
  switch (fType) {
    case kAxoInfinie:
      PlansCote(plans);
      MasquePlan(plans, 4);
      break;
    case kAxoDemi:
      PlansCote(plans);
      PlanObs(plans[4]);
      MasquePlan(plans, 5);
      break;
    case kAxoFinie:
      PlansCote(plans);
      PlanObs(plans[4]);
      PlanCible(plans[5]);
      MasquePlan(plans, 6);
      break;
    case kConique:
      GetContourCible(c);
      for (int32_t i = 0; i < 4; ++i) {
        plans[i].Init(c[i], c[(i + 1) % 4], fObs);
        plans[i].MakeCach(c[(i + 2) % 4]);
        plans[i].MakeCach(c[(i + 3) % 4]);
      }
      MasquePlan(plans, 4);
      break;
    case kPonctuel: {
      PlansCote(plans);
      const XVecteur3 e = Longueur(Axe(), fLargeur);
      const XPoint3 a = fCible + e;
      const XPoint3 b = fCible - e;
      plans[4].Init(a, Axe());
      plans[4].MakeCach(b);
      plans[5].Init(b, Axe());
      plans[5].MakeCach(a);
      MasquePlan(plans, 6);
      break;
    }
    case kToujour: InitMasque()->AjouteFixe(kCodeCA); break;
    case kJamais: InitMasque()->AjouteFixe(kCodeVI); break;
    default: fEtat = kEtatBug; return;
  }
  fEtat = kEtatPret;
}

// ---- in-sight questions ----

bool Viseur::IsInSight(const XPoint3& p) {
  if (!IsReady()) {
    Bug(455, __LINE__);
    return true;
  }
  return Liste()->ExactVoirP(p) != kCodeVI;
}

bool Viseur::IsInSight(const XPoint3& p1, const XPoint3& p2) {
  if (!IsReady()) {
    Bug(456, __LINE__);
    return true;
  }
  const XPoint3 deux[2] = {p1, p2};
  return Liste()->ExactVoirB(deux) != kCodeVI;
}

bool Viseur::IsInSight4(const XPoint3* quatre) {
  if (!IsReady()) {
    Bug(459, __LINE__);
    return true;
  }
  return Liste()->ExactVoir4P(quatre) != kCodeVI;
}

bool Viseur::IsInSight(const Envelope& e) {
  if (!IsReady()) {
    Bug(458, __LINE__);
    return true;
  }
  return Liste()->ExactVoir(e) != kCodeVI;
}

bool Viseur::IsInSightEnv(const XPoint3& min, const XPoint3& max) {
  Envelope e;
  e.InitMinMax(min, max);
  return IsInSight(e);
}

bool Viseur::IsInSight(const XPlan& q) {
  if (!IsReady()) {
    Bug(454, __LINE__);
    return true;
  }
  return IsInSight(GetPointProche(q));
}

// The whole turn cut by the mask, inverted so that the parts inside the sight are the visible
// ones, then the turn outside the arc's own limits hidden.
bool Viseur::IsInSight(const PCercle& c) {
  if (!IsReady()) {
    Bug(457, __LINE__);
    return true;
  }
  PCercle entier(c);
  entier.SetEntier();
  CoupSeg coupe;
  Liste()->Couper(entier, coupe);
  coupe.Inverser();
  CoupSeg interne;
  c.GetCoupInterne(interne);
  coupe.AjouterPA(interne, kCodeCA);
  return coupe.VisibleGlobal() != kCodeCA;
}

// The box first; then a segment record of the smallest size (a convex mask leaves at most two
// visible pieces) cut by the mask, whose hidden part is the part inside the sight.
bool Viseur::IsInSightSeg(const XPoint3& p1, const XPoint3& p2) {
  if (!IsReady()) {
    Bug(446, __LINE__);
    return true;
  }
  if (!IsInSightEnv(p1, p2)) return false;
  PersSeg s;
  s.Init(p1, p2);
  s.PartVisible(*Liste());
  return s.VisibleGlobal() != kCodeVI;
}

// ---- foot and distances ----

XPoint3 Viseur::CalculPosViseur(const XPoint3& p) const {
  if (!IsDroiteVisee()) return p;
  XDroite d;
  GetDroiteVisee(d);
  return d.PlusProche(p);
}

double Viseur::CalculeDistanceOeil(const XPoint3& p) const {
  if (IsFixe()) {
    Bug(447, __LINE__);
    return 0.0;
  }
  return (p - fObs).Norme();
}

double Viseur::CalculeDistanceLat(const XPoint3& p) const {
  return (p - CalculPosViseur(p)).Norme();
}

// ---- nearest points ----

XPoint3 Viseur::GetPointProche(const XPlan& q) {
  const XPoint3 o = q.GetOrigine();
  if (!IsReady()) {
    Bug(451, __LINE__);
    return o;
  }
  if (IsPonctuel()) return q.Projette(fCible);
  if (IsFixe()) return o;
  XDroite d;
  GetDroiteVisee(d);
  return d.PlusProche(q);
}

XPoint3 Viseur::GetPointProche(const XPoint3& p1, const XPoint3& p2) {
  if (!IsReady()) {
    Bug(452, __LINE__);
    return p1;
  }
  if (IsFixe()) return p1;
  if (IsPonctuel()) return ProcheSegment(p1, p2, fCible);
  const XVecteur3 dv = Axe();
  const XVecteur3 ds = p2 - p1;
  if (!ds.EstVide() && !dv.EstParallele(ds)) {
    const XVecteur3 n = dv ^ ds;
    XPlan q;
    q.Init(p1, ds, n);
    return ProcheSegment(p1, p2, GetPointProche(q));
  }
  const double a = CalculeDistanceOeil(CalculPosViseur(p1));
  const double b = CalculeDistanceOeil(CalculPosViseur(p2));
  return b < a ? p2 : p1;
}

XPoint3 Viseur::GetPointProche4(const XPoint3* c) {
  const XPoint3 m =
      XPoint3((c[0].x + c[1].x + c[2].x + c[3].x) / 4.0, (c[0].y + c[1].y + c[2].y + c[3].y) / 4.0,
              (c[0].z + c[1].z + c[2].z + c[3].z) / 4.0);
  const XPoint3 f = CalculPosViseur(m);
  XPlan face;
  face.Init(c[0], c[1] - c[0], c[2] - c[0]);
  const XPoint3 p = face.EstVide() ? f : face.Projette(f);
  const XVecteur3 n = (c[2] - c[0]) ^ (c[3] - c[1]);
  XPlan bord[4];
  bool dedans[4];
  for (int32_t i = 0; i < 4; ++i) {
    bord[i].Init(c[i], c[(i + 1) % 4], n);
    bord[i].MakeVisi(c[(i + 2) % 4]);
    bord[i].MakeVisi(c[(i + 3) % 4]);
    dedans[i] = bord[i].Voir(p) != kCodeCA;
  }
  for (int32_t i = 0; i < 4; ++i) {
    if (dedans[i]) continue;
    const XPoint3 q = bord[i].Projette(p);
    if (bord[(i + 1) % 4].Voir(q) == kCodeCA) return c[(i + 1) % 4];
    if (bord[(i + 3) % 4].Voir(q) == kCodeCA) return c[i];
    return q;
  }
  return p;
}

XPoint3 Viseur::GetPointProche(const Envelope& e) {
  const XPoint3 m = e.GetCentre();
  const double r = e.GetRayon();
  const XPoint3 f = CalculPosViseur(m);
  const XVecteur3 v = f - m;
  if (r >= v.Norme()) return f;
  return m + Longueur(v, r);
}

XPoint3 Viseur::GetPointProcheEnv(const XPoint3& min, const XPoint3& max) {
  Envelope e;
  e.InitMinMax(min, max);
  return GetPointProche(e);
}

XPoint3 Viseur::GetPointProche(const PCercle& c) {
  XPlan q;
  c.GetPlan(q);
  return c.GetProche(GetPointProche(q));
}

XPoint3 Viseur::GetIntersectionSeg(const XPoint3& p1, const XPoint3& p2) const {
  XDroite seg;
  seg.InitFini(p1, p2);
  XDroiteInfinie l(fObs, Axe());
  XPoint3 x;
  if (!(p2 - p1).EstVide() && seg.Intersection(l, x)) return x;
  const double a = CalculeDistanceOeil(CalculPosViseur(p1));
  const double b = CalculeDistanceOeil(CalculPosViseur(p2));
  return b < a ? p2 : p1;
}
