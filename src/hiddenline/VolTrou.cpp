// The hole of an opening: sides, reveals and the plane sets the block asks of it.
#include "hiddenline/VolTrou.h"

#include <algorithm>
#include <new>

#include "foundation/BilanPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PrmMasque.h"
#include "hiddenline/VolBloc.h"

namespace {

void Bug(int32_t code, int32_t ligne) {
  gBilanPers.SetBug(code, ligne, "Source/S2/Pers/S/PVolOuv", "VolTrou");
}

// How far into the material a reveal face is moved to be cut by the block's self-hiding mask.
constexpr double kReculFace = 1.0;

// Side i of a ring of nb sides: the side Cote(i) gives.
const BipO& CoteAnneau(const BipO* c, int32_t nb, int32_t i) { return c[VolTrou::Rang(i, nb)]; }

// The plane of side face i of a ring of nb sides, through sides i and i + 1, the other sides on
// the code's side (each by its start, then by its end).
XPlan& PlanDeFace(XPlan& p, const BipO* c, int32_t nb, int32_t i, CodeVue code) {
  // i is a side of the ring: i + j stays within two turns for every j below nb.
  auto cote = [&](int32_t k) -> const BipO& { return c[k < nb ? k : k - nb]; };
  p.Init(c[i], cote(i + 1));
  for (int32_t j = 2; j < nb; ++j) p.Orienter(cote(i + j), code);
  return p;
}
XPlan& PlanDeFace(XPlan& p, const VolTrou& trou, int32_t nb, int32_t i, CodeVue code) {
  return PlanDeFace(p, &trou.GetCote(0), nb, i, code);
}

// The planes of the side faces that garder(i) keeps, at most four (a fifth is a bug, and the set
// stops there): each with the other sides on the code's side, its origin then adjusted on its two
// sides for '__VI' (AjusterVI) or '__CA' (AjusterCA). Their count.
template <class Garder>
int32_t PlansDeFaces(XPlan* plans, const BipO* c, int32_t nb, Garder garder, CodeVue code,
                     CodeVue ajuste) {
  int32_t n = 0;
  for (int32_t i = 0; i < nb; ++i) {
    if (!garder(i)) continue;
    if (n == 4) {
      Bug(0, __LINE__);  // more sides than the set holds: bounded
      break;
    }
    XPlan& p = PlanDeFace(plans[n++], c, nb, i, code);
    const BipO& a = c[i];
    const BipO& b = c[i + 1 < nb ? i + 1 : 0];
    // Each side's start, then its end. The first start is the plane's origin, which no adjustment
    // to '__VI' moves (its product is exactly 0).
    if (ajuste == kCodeVI)
      p.AjusterVI(a.GetFin()).AjusterVI(b.GetDeb()).AjusterVI(b.GetFin());
    else
      p.AjusterCA(a.GetDeb()).AjusterCA(a.GetFin()).AjusterCA(b.GetDeb()).AjusterCA(b.GetFin());
  }
  return n;
}
template <class Garder>
int32_t PlansDeFaces(XPlan* plans, const VolTrou& trou, int32_t nb, Garder garder, CodeVue code,
                     CodeVue ajuste) {
  return PlansDeFaces(plans, &trou.GetCote(0), nb, garder, code, ajuste);
}

// A set shifted (1 EcarterP, -1 EcarterM) and appended as a clip form for '__VI', a face form for
// '__CA'.
void Poser(EqListe& liste, XPlan* plans, int32_t n, CodeVue code, int32_t decal) {
  for (int32_t i = 0; i < n; ++i) {
    if (decal > 0) plans[i].EcarterP();
    if (decal < 0) plans[i].EcarterM();
  }
  if (code == kCodeVI)
    liste.AjouteClip(n, plans);
  else
    liste.AjouteFac(n, plans);
}

}  // namespace

int32_t VolTrou::GetNbMax(uint32_t capacite) {
  const uint32_t n = 4u + (capacite - static_cast<uint32_t>(sizeof(VolTrou))) / sizeof(BipO);
  return n > 0x7fffffffu ? 0x7fffffff : static_cast<int32_t>(n);
}

VolTrou& VolTrou::Init() {
  fNbElem = 0;
  fTaille = 0;
  return *this;
}

VolTrou& VolTrou::Init(const BipO* t, int32_t n) {
  fNbElem = std::min(GetNbMax(), n);
  BipO* cotes = reinterpret_cast<BipO*>(fCote);
  for (int32_t i = 0; i < fNbElem; ++i) cotes[i] = t[i];
  fTaille = 0;
  return *this;
}

VolTrou& VolTrou::Init(const XPoint3* debuts, const XPoint3* fins, int32_t n) {
  fNbElem = std::min(GetNbMax(), n);
  for (int32_t i = 0; i < fNbElem; ++i) Cote(i).Init(debuts[i], fins[i]);
  fTaille = 0;
  return *this;
}

VolTrou& VolTrou::Init(int32_t i, const BipO* t, int32_t n) {
  Init(t, n);
  if (fNbElem > 0) Entoure(i);
  return *this;
}

VolTrou& VolTrou::Init(int32_t i, const XPoint3* debuts, const XPoint3* fins, int32_t n) {
  Init(debuts, fins, n);
  if (fNbElem > 0) Entoure(i);
  return *this;
}

void VolTrou::Quad(XPoint3* t, int32_t i) const {
  t[0] = Cote(i).GetDeb();
  t[1] = Cote(i).GetFin();
  t[2] = Cote(i + 1).GetFin();
  t[3] = Cote(i + 1).GetDeb();
}

// The planes' norms are taken once for every side.
void VolTrou::SetTableaux(const XPlan* plans) {
  double normes[6];
  for (int32_t i = 0; i < 6; ++i) normes[i] = plans[i].GetNormal().Norme();
  BipO* cotes = reinterpret_cast<BipO*>(fCote);
  const int32_t n = fNbElem;
  for (int32_t j = 0; j < n; ++j) {
    BipO& a = cotes[j];
    if (a.EstUtile() == 0) {
      a.SetTableau(0);
      continue;
    }
    // The reveal quadrilateral, as Quad gives it.
    const BipO& b = cotes[j + 1 < n ? j + 1 : 0];
    const bool r =
        VolBloc::IsTableau(plans, normes, a.GetDeb(), a.GetFin(), b.GetFin(), b.GetDeb());
    a.SetTableau(r ? 1 : 0);
  }
}

void VolTrou::SetTableaux(const XPlan* plans, PrmMasque& coupe) {
  double normes[6];
  for (int32_t i = 0; i < 6; ++i) normes[i] = plans[i].GetNormal().Norme();
  for (int32_t j = 0; j < fNbElem; ++j) {
    XPoint3 q[4];
    Quad(q, j);
    SetTableau(j, EstUtile(j) && coupe.IsOpaque(q, 4) != kCodeVI &&
                      VolBloc::IsTableau(plans, normes, q));
  }
}

void VolTrou::SetTableaux(VolBloc& bloc) {
  XPlan plans[6];
  bloc.FaceTestTableaux(plans);
  SetTableaux(plans);
}

Envelope VolTrou::GetVolume() {
  Envelope e;
  e.InitVide();
  for (int32_t i = 0; i < fNbElem; ++i) e.Ajoute(Cote(i).GetDeb(), Cote(i).GetFin());
  return e;
}

bool VolTrou::EstVide() {
  if (fNbElem <= 2) return true;
  for (int32_t i = 0; i < fNbElem; ++i)
    if (EstUtile(i) && EstTableau(i)) return false;
  return true;
}

CodeVue VolTrou::Voir(const XPlan& q) {
  bool ca = false;
  bool vi = false;
  for (int32_t i = 0; i < 8; ++i) {
    const CodeVue c = q.Voir(i % 2 == 0 ? Cote(i / 2).GetDeb() : Cote(i / 2).GetFin());
    ca = ca || c == kCodeCA;
    vi = vi || c == kCodeVI;
    if (ca && vi) return kCodePA;
  }
  return ca ? kCodeCA : kCodeVI;
}

CodeVue VolTrou::IsIn(const XPoint3& p) {
  XPlan plans[16];
  const int32_t n = GetTableaux(plans, kCodeCA);
  bool sur = false;
  for (int32_t i = 0; i < n; ++i) {
    const CodeVue c = plans[i].Voir(p);
    if (c == kCodeVI) return kCodeVI;
    sur = sur || c == kCodePA;
  }
  return sur ? kCodePA : kCodeCA;
}

void VolTrou::GetContourTrou(XPoint3* t, int32_t i) const {
  if (i < fNbElem) {
    t[0] = Cote(i).GetDeb();
    t[1] = Cote(i + 1).GetDeb();
    t[2] = Cote(i + 1).GetFin();
    t[3] = Cote(i).GetFin();
    return;
  }
  const BipO* c = reinterpret_cast<const BipO*>(fCote);
  for (int32_t k = 0; k < 4; ++k) t[k] = i == fNbElem ? c[k].GetDeb() : c[k].GetFin();
}

int32_t VolTrou::GetTableaux(XPlan* plans, CodeVue code) const {
  int32_t n = 0;
  for (int32_t i = 0; i < fNbElem && n < 16; ++i) {
    if (!EstTableau(i)) continue;
    XPoint3 q[4];
    Quad(q, i);
    plans[n++].Init(q, Cote(i + 2).GetDeb(), code);
  }
  return n;
}

int32_t VolTrou::GetTableaux(XPlan* plans, const VolBloc&) const {
  const BipO* c = reinterpret_cast<const BipO*>(fCote);
  int32_t n = 0;
  for (int32_t i = 0; i < 4 && i < fNbElem; ++i) {
    if (!EstUtile(i) || !EstTableau(i)) continue;
    const XPoint3 q[4] = {c[i].GetDeb(), c[i].GetFin(), c[(i + 1) % 4].GetFin(),
                          c[(i + 1) % 4].GetDeb()};
    plans[n++].Init(q, c[(i + 2) % 4].GetDeb(), kCodeCA);
  }
  return n;
}

int32_t VolTrou::GetEqTrouBase2(XPlan* plans, CodeVue code) const {
  return PlansDeFaces(
      plans, *this, fNbElem, [this](int32_t i) { return EstUtile(i); }, code, kCodeVI);
}

int32_t VolTrou::GetEqTrouBase(XPlan* plans, CodeVue code) const {
  return GetEqTrouBase(&Cote(0), fNbElem, plans, code);
}

int32_t VolTrou::GetEqTrouBase(const BipO* c, int32_t nb, XPlan* plans, CodeVue code) {
  int32_t n = PlansDeFaces(
      plans, c, nb, [c](int32_t i) { return c[i].EstUtile() != 0; }, code, kCodeVI);
  // The start and end outlines, through the first three sides' ends, turned by the other ends.
  auto pt = [&](int32_t k, bool fin) {
    const BipO& b = CoteAnneau(c, nb, k);
    return fin ? b.GetFin() : b.GetDeb();
  };
  for (int32_t bout = 0; bout < 2; ++bout) {
    XPlan& p = plans[n++];
    const bool fin = bout == 1;
    p.Init(pt(0, fin), pt(1, fin), pt(2, fin));
    for (int32_t k = 0; k < nb; ++k) p.Orienter(fin ? c[k].GetDeb() : c[k].GetFin(), code);
    // The first point is the plane's origin, which AjusterVI leaves (its product is exactly 0).
    for (int32_t k = 1; k < nb; ++k) p.AjusterVI(fin ? c[k].GetFin() : c[k].GetDeb());
  }
  return n;
}

void VolTrou::Trou(EqListe& liste, CodeVue code, int32_t decal) const {
  XPlan plans[6];
  const int32_t n = GetEqTrouBase(plans, code);
  Poser(liste, plans, n, code, decal);
}

void VolTrou::CalculEqT(EqListe& liste) {
  if (EstVide()) return;
  XPlan plans[6];
  const int32_t n = GetEqTrouBase(plans, kCodeCA);
  if (n == 6) {
    plans[4].EcarterP();
    plans[5].EcarterP();
  }
  liste.AjouteFac(n, plans);
}

void VolTrou::CalculEqC(EqListe& liste) const {
  XPlan plans[4];
  const int32_t n = PlansDeFaces(
      plans, *this, fNbElem, [](int32_t) { return true; }, kCodeVI, kCodeVI);
  liste.AjouteClip(n, plans);
}

void VolTrou::CalculEqCS(EqListe& liste) const {
  XPlan plans[4];
  const int32_t n = PlansDeFaces(
      plans, *this, fNbElem, [this](int32_t i) { return EstTableau(i); }, kCodeCA, kCodeCA);
  liste.AjouteFac(n, plans);
}

void VolTrou::CalculCacheExt(EqListe& liste) const {
  XPlan plans[4];
  const int32_t n = PlansDeFaces(
      plans, *this, fNbElem, [this](int32_t i) { return EstUtile(i) && EstTableau(i); }, kCodeCA,
      kCodeVI);
  for (int32_t i = 0; i < n; ++i) plans[i].EcarterM();
  liste.AjouteFac(n, plans);
}

void VolTrou::GetEqTrou2(EqListe& liste) const {
  XPlan plans[4];
  const int32_t n = GetEqTrouBase2(plans, kCodeVI);
  liste.AjouteClip(n, plans);
}

void VolTrou::GetDirTrou(XVecteur3* dirs) const {
  for (int32_t i = 0; i < fNbElem; ++i) {
    XPlan q;
    dirs[i] = PlanDeFace(q, *this, fNbElem, i, kCodeVI).GetNormal();
  }
}

int32_t VolTrou::GetPlanEqContour(const XPlan& q, XPlan* out, CodeVue code,
                                  const PVec3& oeil) const {
  if (fNbElem > 16) return 0;
  XVecteur3 dirs[16];
  GetDirTrou(dirs);
  const XVecteur3 normale = q.GetNormal();
  alignas(16) unsigned char place[2048];
  static_assert(sizeof(PersFac) <= sizeof(place));
  PersFac* f = new (place) PersFac;
  int32_t n = 0;
  for (int32_t i = 0; i < fNbElem; ++i) {
    if (!EstUtile(i)) continue;
    // The plane crosses the side face along the segment between its crossings with the two
    // sides; a face plane of the block holds the hole's outline on it, where the side face's
    // own crossing would only touch its edge.
    XPoint3 s;
    XPoint3 e;
    if (!q.IntersecS(Cote(i).GetDeb(), Cote(i).GetFin(), s) ||
        !q.IntersecS(Cote(i + 1).GetDeb(), Cote(i + 1).GetFin(), e)) {
      XPoint3 t[4];
      GetContourTrou(t, i);
      f->Init(t);
      BipO b;
      if (f->IntersectionS(b, q) == 0) continue;
      s = b.GetDeb();
      e = b.GetFin();
    }
    if (s == e) continue;
    XPlan a;
    a.Init(s, e, normale);
    a.MakeVisi(dirs[i]);
    if (n == 4) {
      Bug(0, __LINE__);
      break;
    }
    XPlan& r = out[n++];
    r.Init(s, e, oeil);
    r.Orienter(a.GetNormal(), code).AjusterVI(s).AjusterVI(e);
  }
  f->~PersFac();
  return n;
}

void VolTrou::Contour(const XPlan& q, EqListe& liste, const PVec3& oeil, CodeVue code,
                      int32_t decal) const {
  XPlan plans[4];
  const int32_t n = GetPlanEqContour(q, plans, code, oeil);
  Poser(liste, plans, n, code, decal);
}

// Three nested lists: g1 in the list, g2 and g3 in g1. g2 holds the outlines on the faces turned
// to the eye (what is seen into the hole), g3 those on the faces turned away and the hole's prism
// (what is seen out of it). The equation forms escape '__CA' in g1 and '__VI' in g2 and g3, the
// anti forms the other way round.
int32_t VolTrou::PourOeil(EqListe& liste, const PVec3& oeil, const VolBloc& bloc, bool anti,
                          int32_t decal, bool sansOeil) const {
  const CodeVue v1 = anti ? kCodeVI : kCodeCA;
  const CodeVue v2 = VueOpposee(v1);
  // The outlines and the prism with the inside on the side g2 and g3 escape by.
  const CodeVue code = anti ? kCodeCA : kCodeVI;
  EqListe* g1 = liste.GetSGroupe(v1, kCodePA);
  if (g1 == nullptr) {
    return 1;
  }
  EqListe* g2 = g1->GetSGroupe(v2, kCodePA);
  if (g2 == nullptr) {
    return 2;
  }
  if (sansOeil && oeil.IsNul()) {
    Trou(*g2, code, decal);
    g1->AjouteLeSuivant();
    liste.AjouteLeSuivant();
    return 0;
  }
  XPlan f[6];
  if (anti)
    bloc.CalculFace(f);
  else
    bloc.CalculAntiFace(f);
  // A face turned to the eye: the eye on the outer side of the face plane.
  const CodeVue tourne = anti ? kCodeVI : kCodeCA;
  CodeVue a[6];
  for (int32_t i = 0; i < 6; ++i) a[i] = f[i].Voir(oeil);
  for (int32_t i = 0; i < 6; ++i)
    if (a[i] == tourne) Contour(f[i], *g2, oeil, code, decal);
  if (!anti && g2->GetNbElem() < 2) return 0;
  g1->AjouteLeSuivant();
  EqListe* g3 = g1->GetSGroupe(v2, kCodePA);
  if (g3 == nullptr) {
    return 3;
  }
  for (int32_t i = 0; i < 6; ++i)
    if (a[i] == VueOpposee(tourne)) Contour(f[i], *g3, oeil, code, decal);
  Trou(*g3, code, decal);
  g1->AjouteLeSuivant();
  liste.AjouteLeSuivant();
  return 0;
}

// Each form reports its own codes (421 to 434) for the list that was not placed; the equation
// form as it is leaves the third to the list.
void VolTrou::CalculEq(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const {
  switch (PourOeil(liste, oeil, bloc, false, 0, false)) {
    case 1: Bug(421, __LINE__); break;
    case 2: Bug(422, __LINE__); break;
    default: break;
  }
}
void VolTrou::CalculEqLarge(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const {
  switch (PourOeil(liste, oeil, bloc, false, -1, false)) {
    case 1: Bug(423, __LINE__); break;
    case 2: Bug(424, __LINE__); break;
    case 3: Bug(425, __LINE__); break;
    default: break;
  }
}
void VolTrou::CalculEqEtroite(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const {
  switch (PourOeil(liste, oeil, bloc, false, 1, false)) {
    case 1: Bug(426, __LINE__); break;
    case 2: Bug(427, __LINE__); break;
    case 3: Bug(428, __LINE__); break;
    default: break;
  }
}
void VolTrou::CalculAntiEqu(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const {
  switch (PourOeil(liste, oeil, bloc, true, 0, false)) {
    case 1: Bug(429, __LINE__); break;
    case 2: Bug(430, __LINE__); break;
    case 3: Bug(431, __LINE__); break;
    default: break;
  }
}
void VolTrou::CalculAntiEqLarge(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const {
  switch (PourOeil(liste, oeil, bloc, true, -1, true)) {
    case 1: Bug(432, __LINE__); break;
    case 2: Bug(433, __LINE__); break;
    case 3: Bug(434, __LINE__); break;
    default: break;
  }
}

// Ar: the outlines on the faces turned away from the eye, then the prism; Av: those on the faces
// turned to it.
void VolTrou::UnCote(EqListe& liste, const PVec3& oeil, const VolBloc& bloc, bool anti,
                     bool arriere) const {
  XPlan f[6];
  if (anti)
    bloc.CalculFace(f);
  else
    bloc.CalculAntiFace(f);
  const CodeVue code = anti ? kCodeCA : kCodeVI;
  const CodeVue tourne = anti ? kCodeVI : kCodeCA;
  const CodeVue voulu = arriere ? VueOpposee(tourne) : tourne;
  for (int32_t i = 0; i < 6; ++i)
    if (f[i].Voir(oeil) == voulu) Contour(f[i], liste, oeil, code, 0);
  if (arriere) Trou(liste, code, 0);
}

void VolTrou::CalculEqAr(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const {
  UnCote(liste, oeil, bloc, false, true);
}
void VolTrou::CalculEqAv(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const {
  UnCote(liste, oeil, bloc, false, false);
}
void VolTrou::CalculAntiEqAr(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const {
  UnCote(liste, oeil, bloc, true, true);
}
void VolTrou::CalculAntiEqAv(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const {
  UnCote(liste, oeil, bloc, true, false);
}

// Behind each reveal face (cut to the part the section keeps) as seen from the eye standing in
// the opening: the planes through the eye and the face's edges, and the face's own plane.
void VolTrou::InOuv(PrmMasque&, const XPlan* bornes, int32_t nb, EqListe& liste,
                    const XPoint3& oeil) const {
  const BipO* c = reinterpret_cast<const BipO*>(fCote);
  for (int32_t i = 0; i < 4 && i < fNbElem; ++i) {
    if (!c[i].EstTableau()) continue;
    XPolygoneCacher t;
    GetContourTrou(t, i);
    int32_t m = 4;
    for (int32_t k = 0; k < nb && m >= 3; ++k) m = bornes[k].Cacher(t, m);
    if (m < 3) continue;
    if (m > kCacherEntreesMax) m = kCacherEntreesMax;
    XPlan plans[kCacherEntreesMax + 1];
    for (int32_t u = 0; u < m; ++u) {
      plans[u].Init(t[u], t[(u + 1) % m], oeil);
      plans[u].MakeCach(t[(u + 2) % m]).AjusterVI(t[u]).AjusterVI(t[(u + 1) % m]).EcarterM();
    }
    plans[m].InitVI(t, m, oeil);
    for (int32_t u = 0; u < m; ++u) plans[m].AjusterVI(t[u]);
    plans[m].EcarterM();
    liste.AjouteFac(m + 1, plans);
  }
}

void VolTrou::CalculMasqueInOuv(PrmMasque& prm, EqListe& liste, const XPoint3& oeil) const {
  XPlan p;
  int32_t nb = 0;
  if (prm.IsCacheCoupe()) {
    prm.GetPlanPrincipal(p);
    p.Inverser();
    nb = 1;
  }
  InOuv(prm, &p, nb, liste, oeil);
}

void VolTrou::CalculMasqueInOuv(PrmMasque& prm, int32_t domaine, EqListe& liste,
                                const XPoint3& oeil) const {
  XPlan bornes[2];
  int32_t nb = 0;
  if (prm.IsCacheCoupe() && prm.IsUtileInterPlan(domaine)) {
    nb = prm.GetPlanOpaque(bornes, domaine);
    if (nb > 2) nb = 2;
    for (int32_t k = 0; k < nb; ++k) bornes[k].Inverser();
  }
  InOuv(prm, bornes, nb, liste, oeil);
}

void VolTrou::MasqueParFace(EqListe& liste, const PVec3& oeil, EqListe& travail) const {
  XVecteur3 dirs[16];
  if (fNbElem > 16) return;
  GetDirTrou(dirs);
  for (int32_t i = 0; i < 4 && i < fNbElem; ++i) {
    if (!EstTableau(i)) continue;
    XPoint3 t[4];
    GetContourTrou(t, i);
    // Turned to the eye: the eye on the hole's side of the side face.
    XPlan q(t[0], dirs[i]);
    if (q.Voir(oeil) != kCodeVI) continue;
    // The face lies on the plane of the hole's prism, where the self-hiding mask cannot tell the
    // material from the open: it is judged a unit into the material.
    const double l = dirs[i].Norme();
    if (l <= 0.0) continue;
    const XVecteur3 recul = dirs[i] * (-kReculFace / l);
    for (XPoint3& p : t) p = p + recul;
    PersFac f;
    f.Init(t);
    travail.PartVisible(f);
    f.Inverser();
    f.CreeMasque(liste, oeil);
  }
}
