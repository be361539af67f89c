// The contour in a perspective: its outline (with end symbols) and hatch lines as segments in a
// nested group of its own, and, for a contour filled with a pattern, one facet covering exactly its
// inside; an opaque contour hides what lies behind it, in a section only from its parts in opaque
// domains. Sizes from counting sinks.
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/BaseDD.h"
#include "database/FamillePers.h"
#include "database/StyleHachure.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/RelaisPers.h"
#include "foundation/BilanPers.h"
#include "geometry/GeoEspace.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmCoupe.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/VolPers.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersBDDC";

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "Contour"); }

// The kind of the contour's fill style: 0 without a fill or without a style.
int32_t GenreStyle(const Contour& c) {
  if (!c.Is(kContourRempli)) return 0;
  StyleHachure st;
  return c.CopieStyle(&st) ? st.fType : 0;
}

// The points of the arc from a to b through m, after a and up to b, in steps of at most 10
// degrees; b alone when the three points are aligned.
void PointsArc(const XPoint3& a, const XPoint3& b, const XPoint3& m, std::vector<XPoint3>& out) {
  constexpr double kPas = M_PI / 18.0;
  XPoint3 c;
  XVecteur3 n = (m - a) ^ (b - m);
  if (n.EstVide() || !CentreCercle3Pt(a, b, m, c)) {
    out.push_back(b);
    return;
  }
  n.Normer(1.0);
  XVecteur3 u = a - c;
  const double r = u.Norme();
  XVecteur3 v = n ^ u;
  v.Normer(r);
  // Turning about n takes a through m to b.
  const XVecteur3 w = b - c;
  double balayage = std::atan2((w * v) / r, (w * u) / r);
  if (!std::isfinite(balayage)) {  // a centre lost to rounding (points of no size or far apart)
    out.push_back(b);
    return;
  }
  if (balayage <= 1e-12) balayage += 2.0 * M_PI;
  const int32_t pas = std::max<int32_t>(1, static_cast<int32_t>(std::ceil(balayage / kPas - 1e-9)));
  for (int32_t k = 1; k < pas; ++k) {
    const double t = balayage * k / pas;
    out.push_back(c + u * std::cos(t) + v * std::sin(t));
  }
  out.push_back(b);
}

// Hands the outline on as straight segments, each arc as the chords of its points.
class RelaisSegments final : public ProcAction {
 public:
  explicit RelaisSegments(ProcActionP& cible) : fCible(cible) {}
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override { return fCible.ActionSeg(a, b); }
  int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& m) override {
    std::vector<XPoint3> pts;
    PointsArc(a, b, m, pts);
    XPoint3 prec = a;
    for (const XPoint3& q : pts) {
      if (const int16_t r = fCible.ActionSeg(prec, q); r != 0) return r;
      prec = q;
    }
    return 0;
  }

 private:
  ProcActionP& fCible;
};

// The corners of the outline as one polygon, arcs as their points.
class ProcPolygone final : public ProcAction {
 public:
  int16_t ActionPathMoveTo(const XPoint3& p) override {
    Ajouter(p);
    return ProcAction::ActionPathMoveTo(p);
  }
  int16_t ActionPathLineTo(const XPoint3& p) override {
    Ajouter(p);
    currentPoint = p;
    return 0;
  }
  int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& m) override {
    std::vector<XPoint3> pts;
    PointsArc(a, b, m, pts);
    for (const XPoint3& q : pts) Ajouter(q);
    return 0;
  }
  std::vector<XPoint3> points;

 private:
  void Ajouter(const XPoint3& p) {
    if (points.empty() || !(points.back() == p)) points.push_back(p);
  }
};

}  // namespace

bool Contour::IsOpaque() const { return GenreStyle(*this) == kHachureMotifBitmap; }

int32_t Contour::GetTailleSeg(PrmPers&) {
  ProcActionNbSegPers n;
  n.RAZ();
  RelaisPers r(n);
  if (DoExplosionContour(r) != 0) Bug(750, __LINE__);
  if (Is(kContourRempli) && DoExplosion(r) != 0) Bug(751, __LINE__);
  return static_cast<int32_t>(n.GetTailleNecessaire());
}

int32_t Contour::GetTailleFac(PrmPers&) {
  return static_cast<int32_t>(GetNbPt() * PersFac::EvalueTaille());
}

int32_t Contour::GetTailleObj(PrmPers& prm) {
  int32_t t = 0;
  if (prm.IsSeg() || prm.IsCer()) t += GetTailleSeg(prm);
  if (prm.IsFac()) t += GetTailleFac(prm);
  return t;
}

void Contour::CreeObj(PrmPers& prm) {
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    Bug(145, __LINE__);
    return;
  }
  if (prm.IsSeg() || prm.IsCer()) CreeSeg(s);
  if (s.IsFac() && IsOpaque()) CreeFac(s);
  prm.AjouteSousObjet();
}

// The outline when it is drawn, then, for a hatch of lines (or a style that cannot be found), the
// whole explosion in the hatch's attribute; a pattern is never exploded into segments.
void Contour::CreeSeg(PrmPers& prm) {
  if (prm.GetObjet() == nullptr) {
    Bug(681, __LINE__);
    return;
  }
  ProcActionSegPers puits;
  puits.SetBuffer(prm.GetObjet());
  RelaisPers r(puits);
  if (Is(kContourTrace)) {
    puits.SetAttribut(GetAttributPers(*this, prm));
    if (DoExplosionContour(r) != 0) {
      Bug(752, __LINE__);
      return;
    }
  }
  const int32_t genre = GenreStyle(*this);
  if (!Is(kContourRempli) || genre == kHachureMotifBitmap) return;
  Attribut a;
  SetAttributHachure(a);
  puits.SetAttribut(a);
  if (DoExplosionHachure(r) != 0) Bug(682, __LINE__);
}

void Contour::SetAttributHachure(Attribut& a) const {
  a = GetAttributPers(*this);
  StyleHachure st;
  if (Is(kContourCouleurInt)) {
    a.SetTexture(0);
    a.SetEpais(0);
    a.SetBrosse(0);
    a.SetCouleurSeg(GetCouleur(0));
    a.SetCouleurFac(GetCouleurInt());
  } else if (CopieStyle(&st)) {
    a.SetTexture(st.fTypePlume);
    a.SetEpais(st.fEpaisseur);
    a.SetBrosse(st.fMotifBitmap);
    a.SetCouleur(st.GetCouleur(nullptr, 1));
  } else {
    Bug(747, __LINE__);
  }
}

bool Contour::GetPlanSupport(XPlan& plan) const {
  if (!IsPlan()) return false;
  GetPlan(plan, 0);
  return !plan.EstVide();
}

bool Contour::GetFaceEnglobante(XPoint3* quatre) const {
  XPlan plan;
  if (!GetPlanSupport(plan)) {
    Bug(201, __LINE__);
    return false;
  }
  FaceEnglobante englobe;
  englobe.Init(plan);
  RelaisPers r(englobe);
  if (DoExplosionContour(r) != 0) {
    Bug(748, __LINE__);
    return false;
  }
  return englobe.GetEnglobante(quatre);
}

// The rectangle enclosing the outline in the contour's plane, cut down to the inside by the
// outline itself.
bool Contour::Converti(PersFac& f) const {
  XPoint3 rect[4];
  if (!GetFaceEnglobante(rect)) return false;
  Attribut a;
  SetAttributHachure(a);
  f.Init(rect, a);
  ProcActionConcave concave;
  concave.Init(&f);
  RelaisSegments rc(concave);
  if (DoExplosionContour(rc) != 0) {
    Bug(0, __LINE__);
    return false;
  }
  concave.Termine();
  return true;
}

void Contour::CreeFac(PrmPers& prm) {
  if (prm.GetObjet() == nullptr) return;
  PersFac f;
  if (Converti(f)) prm.GetObjet()->Ajoute(f);
}

// ---- the faces through the outline's sides ----

namespace {

// The sides of the first sub-element, closed back to its first point, each handed to f; one
// concave set of the list answering `vi` outside the outline, committed at the end. False when
// the list has no room for the set.
template <class F>
bool Cotes(const Contour& c, EqListe& masks, CodeVue vi, F f) {
  EqConcave* k = masks.GetSEqConcave();
  if (k == nullptr) return false;
  k->SetVueInit(vi);
  SousElContour* s = nullptr;
  if (c.GetSousElem(nullptr, &s) && s != nullptr) {
    const uint32_t n = Contour::NbPtSousElem(s);
    XPoint3 premier, prec;
    c.GetPnt(s, &premier, 0);
    prec = premier;
    for (uint32_t i = 1; i <= n; ++i) {
      XPoint3 q = premier;
      if (i < n) c.GetPnt(s, &q, i);
      f(*k, prec, q);
      prec = q;
    }
  }
  masks.AjouteLeSuivant();
  return true;
}

}  // namespace

void Contour::GetFac(EqListe& masks, const XPoint3& eye, const XVecteur3& v) const {
  if (!Cotes(*this, masks, kCodeVI, [&](EqConcave& k, const XPoint3& a, const XPoint3& b) {
        k.AjouteFaceContour(a, b, eye, v);
      }))
    Bug(0, __LINE__);
}

void Contour::GetFac(EqListe& masks, const XVecteur3& direction, const XVecteur3& v) const {
  if (!Cotes(*this, masks, kCodeVI, [&](EqConcave& k, const XPoint3& a, const XPoint3& b) {
        k.AjouteFaceContour(a, b, direction, v);
      }))
    Bug(0, __LINE__);
}

void Contour::GetClip(EqListe& masks, const XPoint3& eye, const XVecteur3& v) const {
  if (!Cotes(*this, masks, kCodeCA, [&](EqConcave& k, const XPoint3& a, const XPoint3& b) {
        if (a == b)
          Bug(943, __LINE__);
        else
          k.AjouteFaceContour(a, b, eye, v);
      }))
    Bug(942, __LINE__);
}

void Contour::GetClip(EqListe& masks, const XVecteur3& direction, const XVecteur3& v) const {
  if (!Cotes(*this, masks, kCodeCA, [&](EqConcave& k, const XPoint3& a, const XPoint3& b) {
        if (a == b)
          Bug(941, __LINE__);
        else
          k.AjouteFaceContour(a, b, direction, v);
      }))
    Bug(940, __LINE__);
}

// ---- masks of an opaque contour ----

namespace {

// The triangles of a simple polygon by ear clipping, in the plane of the two coordinates that
// the normal's largest component leaves; the corners' indices, three by three.
std::vector<int32_t> Trianguler(const std::vector<XPoint3>& p, const XVecteur3& n) {
  const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  auto u = [&](const XPoint3& q) { return ax >= ay && ax >= az ? q.y : q.x; };
  auto v = [&](const XPoint3& q) { return az >= ax && az >= ay ? q.y : q.z; };
  auto croix = [&](int32_t a, int32_t b, int32_t c) {
    return (u(p[b]) - u(p[a])) * (v(p[c]) - v(p[a])) - (v(p[b]) - v(p[a])) * (u(p[c]) - u(p[a]));
  };
  std::vector<int32_t> reste(p.size());
  for (size_t i = 0; i < p.size(); ++i) reste[i] = static_cast<int32_t>(i);
  double aire = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const size_t j = (i + 1) % p.size();
    aire += u(p[i]) * v(p[j]) - u(p[j]) * v(p[i]);
  }
  const double sens = aire >= 0 ? 1.0 : -1.0;
  std::vector<int32_t> tri;
  size_t garde = 0;
  while (reste.size() > 3 && garde < 4 * p.size() * p.size()) {
    ++garde;
    bool coupe = false;
    for (size_t k = 0; k < reste.size() && !coupe; ++k) {
      const int32_t a = reste[(k + reste.size() - 1) % reste.size()], b = reste[k],
                    c = reste[(k + 1) % reste.size()];
      if (sens * croix(a, b, c) <= 0) continue;  // a reflex or flat corner
      bool vide = true;
      for (int32_t q : reste) {
        if (q == a || q == b || q == c) continue;
        if (sens * croix(a, b, q) >= 0 && sens * croix(b, c, q) >= 0 && sens * croix(c, a, q) >= 0)
          vide = false;
      }
      if (!vide) continue;
      tri.insert(tri.end(), {a, b, c});
      reste.erase(reste.begin() + static_cast<std::ptrdiff_t>(k));
      coupe = true;
    }
    if (!coupe) break;
  }
  if (reste.size() == 3) tri.insert(tri.end(), {reste[0], reste[1], reste[2]});
  return tri;
}

// The corners of the contour's outline, every sub-element in turn and each arc as points along
// it, a closing point equal to the first left out.
std::vector<XPoint3> PremierContour(const Contour& c) {
  ProcPolygone poly;
  c.DoExplosionContourBase(poly);
  std::vector<XPoint3>& p = poly.points;
  if (p.size() > 1 && p.back() == p.front()) p.pop_back();
  return p;
}

}  // namespace

// One room a corner of the outline, arcs counted by the points that follow them.
int32_t Contour::GetTailleMasque(PrmPers&) {
  const uint32_t n = std::max<uint32_t>(GetNbPt(), static_cast<uint32_t>(PremierContour(*this).size()));
  return static_cast<int32_t>(EqListe::EvalueTaille() + Faclip::EvalueTaille(1) +
                              n * Faclip::EvalueTaille(4));
}

// The triangles of the outline, each handed to f as a facet volume, in a mask sub-list of
// its own; nothing for an empty observer, a contour seen edge-on or one without an inside.
namespace {

template <class F>
void MasqueTriangles(const Contour& c, PrmPers& prm, F f) {
  const PVec3 obs = prm.GetObs();
  if (obs.IsNul()) return;
  const std::vector<XPoint3> p = PremierContour(c);
  if (p.size() < 3) return;
  const XVecteur3 n = c.GetNormal(0);
  const XVecteur3 d = obs.IsPoint() ? p[0] - obs.GetXPoint() : obs.GetXVecteur();
  const double nn = n.Norme(), dd = d.Norme();
  if (nn == 0 || dd == 0 || std::fabs(n * d) <= 1e-9 * nn * dd) return;  // seen edge-on
  const std::vector<int32_t> tri = Trianguler(p, n);
  if (tri.empty()) return;
  PrmPers s;
  if (!s.InitSousMasque(prm, prm.GetCacheInt())) {
    Bug(0, __LINE__);
    return;
  }
  s.GetMasque()->AjouteFixe(kCodePA);
  for (size_t k = 0; k + 2 < tri.size(); k += 3) {
    VolFac3 v;
    v.Init(p[static_cast<size_t>(tri[k])], p[static_cast<size_t>(tri[k + 1])],
           p[static_cast<size_t>(tri[k + 2])]);
    f(v, s);
  }
  prm.AjouteSousMasque();
  prm.SetObsInStone(s);
}

}  // namespace

void Contour::CreeMasque(PrmPers& prm) {
  if (!IsOpaque()) return;
  const bool cache = prm.IsCacheInt();
  MasqueTriangles(*this, prm, [&](VolFac3& v, PrmPers& s) {
    if (cache)
      v.CalculEqV(*s.GetMasque(), prm.GetObs());
    else
      v.CalculAntiEq(*s.GetMasque(), prm.GetObs());
  });
}

void Contour::CreeMasqueCoupe(PrmPers& prm) {
  if (IsOpaque()) ElemBase::CreeMasqueCoupe(prm);
}

void Contour::CreeMasqueSansCoupe(PrmPers& prm) {
  if (IsOpaque()) MasqueTriangles(*this, prm, [](VolFac3& v, PrmPers& s) { v.CalculMasque(s); });
}

void Contour::CreeMasqueInterCoupe(PrmPers& prm, int32_t interval) {
  if (!IsOpaque()) return;
  MasqueTriangles(*this, prm,
                  [&](VolFac3& v, PrmPers& s) { v.CalculMasqueInterCoupe(s, interval); });
}

int32_t Contour::GetTailleMasqueCoupe(PrmPers& prm) {
  XPoint3 min, max;
  if (!IsOpaque() || !GetEncombrement(&min, &max)) return 0;
  Envelope b;
  b.InitMinMax(min, max);
  return prm.GetCoupe().GetNbDomaine3D(b) * GetTailleMasque(prm);
}

void Contour::CreeObjOrient(PrmPers& prm) {
  if (IsOpaque()) CreeObj(prm);
}

// ---- arcs and visibility ----

int32_t Contour::GetTailleCer(PrmPers&) {
  uint32_t t = 0;
  SousElContour* s = nullptr;
  while (GetSousElem(s, &s) && s != nullptr)
    if (s->fType == kSousElArcs) t += NbPtSousElem(s) * PersSeg::EvalueTaille();
  return static_cast<int32_t>(t);
}

void Contour::CreeCer(PrmPers& prm) {
  PersGroupe* g = prm.GetObjet();
  if (g == nullptr) {
    Bug(203, __LINE__);
    return;
  }
  const Attribut a = GetAttributPers(*this);
  SousElContour* s = nullptr;
  while (GetSousElem(s, &s) && s != nullptr) {
    if (s->fType != kSousElArcs) continue;
    XPoint3 prec;
    GetPnt(s, &prec, 0);
    for (uint32_t i = 0; i < NbPtSousElem(s); ++i) {
      XPoint3 q;
      GetPnt(s, &q, i);
      g->AjouteSeg(prec, q, a);
      prec = q;
    }
  }
}

int32_t Contour::ExactVisibleGlobal(EqListe& masks) {
  SousElContour* s = nullptr;
  while (GetSousElem(s, &s) && s != nullptr) {
    XPoint3 prec;
    GetPnt(s, &prec, 0);
    for (uint32_t i = 0; i < NbPtSousElem(s); ++i) {
      XPoint3 deux[2];
      GetPnt(s, &deux[0], i);
      deux[1] = prec;
      if (masks.ExactVoirB(deux) != kCodeND) return kCodePA;
      prec = deux[0];
    }
  }
  Bug(527, __LINE__);
  return kCodeVI;
}
