// The contour in a perspective: its outline (with end symbols) and hatch lines as segments in a
// nested group of its own, and, for a contour filled with a pattern, one facet covering exactly its
// inside; an opaque contour hides what lies behind it. Sizes from counting sinks.
#include <cmath>
#include <vector>

#include "database/BaseDD.h"
#include "database/FamillePers.h"
#include "database/StyleHachure.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/RelaisPers.h"
#include "foundation/BilanPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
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
    puits.SetAttribut(GetAttributPers(*this));
    if (DoExplosionContour(r) != 0) {
      Bug(752, __LINE__);
      return;
    }
  }
  const int32_t genre = GenreStyle(*this);
  if (!Is(kContourRempli) || genre == kHachureMotifBitmap) return;
  Attribut a = GetAttributPers(*this);
  StyleHachure st;
  if (Is(kContourCouleurInt)) {
    a.SetTexture(0), a.SetEpais(0), a.SetBrosse(0);
    a.SetCouleurFac(GetCouleurInt());
  } else if (CopieStyle(&st)) {
    a.SetCouleur(st.GetCouleur(nullptr, 1));
  } else {
    Bug(747, __LINE__);
  }
  puits.SetAttribut(a);
  if (DoExplosionHachure(r) != 0) Bug(682, __LINE__);
}

// The facet: the rectangle enclosing the outline in the contour's plane, cut down to the inside
// by the outline itself.
void Contour::CreeFac(PrmPers& prm) {
  if (prm.GetObjet() == nullptr) return;
  XPlan plan;
  GetPlan(plan, 0);
  FaceEnglobante englobe;
  englobe.Init(plan);
  RelaisPers r(englobe);
  if (DoExplosionContour(r) != 0) {
    Bug(748, __LINE__);
    return;
  }
  XPoint3 rect[4];
  if (!englobe.GetEnglobante(rect)) return;
  PersFac f;
  f.Init(rect, GetAttributPers(*this));
  ProcActionConcave concave;
  concave.Init(&f);
  RelaisPers rc(concave);
  if (DoExplosionContour(rc) != 0) {
    Bug(0, __LINE__);
    return;
  }
  concave.Termine();
  prm.GetObjet()->Ajoute(f);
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

// The corners of the contour's first polyline, a closing point equal to the first left out.
std::vector<XPoint3> PremierContour(const Contour& c) {
  std::vector<XPoint3> p;
  SousElContour* s = nullptr;
  if (!c.GetSousElem(nullptr, &s) || s == nullptr || s->fType != kSousElPolyligne) return p;
  for (uint32_t i = 0; i < Contour::NbPtSousElem(s); ++i) {
    XPoint3 q;
    c.GetPnt(s, &q, i);
    if (p.empty() || !(q == p.back())) p.push_back(q);
  }
  if (p.size() > 1 && p.back() == p.front()) p.pop_back();
  return p;
}

}  // namespace

int32_t Contour::GetTailleMasque(PrmPers&) {
  return static_cast<int32_t>(EqListe::EvalueTaille() + Faclip::EvalueTaille(1) +
                              GetNbPt() * Faclip::EvalueTaille(4));
}

void Contour::CreeMasque(PrmPers& prm) {
  if (!IsOpaque()) return;
  const PVec3 obs = prm.GetObs();
  if (obs.IsNul()) return;
  const std::vector<XPoint3> p = PremierContour(*this);
  if (p.size() < 3) return;
  const XVecteur3 n = GetNormal(0);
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
  EqListe& liste = *s.GetMasque();
  liste.AjouteFixe(kCodePA);
  for (size_t k = 0; k + 2 < tri.size(); k += 3) {
    VolFac3 f;
    f.Init(p[static_cast<size_t>(tri[k])], p[static_cast<size_t>(tri[k + 1])],
           p[static_cast<size_t>(tri[k + 2])]);
    if (prm.IsCacheInt())
      f.CalculEqV(liste, obs);
    else
      f.CalculAntiEq(liste, obs);
  }
  prm.AjouteSousMasque();
}
