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
  for (int32_t i = 0; i < fNbElem; ++i) Cote(i) = t[i];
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

void VolTrou::SetTableaux(const XPlan* plans) {
  for (int32_t j = 0; j < fNbElem; ++j) {
    XPoint3 q[4];
    Quad(q, j);
    SetTableau(j, EstUtile(j) && VolBloc::IsTableau(plans, q));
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
  int32_t n = 0;
  for (int32_t i = 0; i < fNbElem && n < 4; ++i) {
    if (!EstUtile(i)) continue;
    XPlan& p = plans[n++];
    p.Init(Cote(i), Cote(i + 1));
    for (int32_t j = 2; j < fNbElem; ++j) p.Orienter(Cote(i + j), code);
    p.AjusterVI(Cote(i)).AjusterVI(Cote(i + 1));
  }
  return n;
}

int32_t VolTrou::GetEqTrouBase(XPlan* plans, CodeVue code) const {
  int32_t n = GetEqTrouBase2(plans, code);
  for (int32_t bout = 0; bout < 2; ++bout) {
    XPlan& p = plans[n++];
    auto pt = [&](int32_t k, bool fin) { return fin ? Cote(k).GetFin() : Cote(k).GetDeb(); };
    p.Init(pt(0, bout == 1), pt(1, bout == 1), pt(2, bout == 1));
    for (int32_t k = 0; k < fNbElem; ++k) p.Orienter(pt(k, bout == 0), code);
    for (int32_t k = 0; k < fNbElem; ++k) p.AjusterVI(pt(k, bout == 1));
  }
  return n;
}

void VolTrou::GetEqTrou(EqListe& liste) const {
  XPlan plans[6];
  const int32_t n = GetEqTrouBase(plans, kCodeVI);
  liste.AjouteClip(n, plans);
}

void VolTrou::GetEqTrouLarge(EqListe& liste) const {
  XPlan plans[6];
  const int32_t n = GetEqTrouBase(plans, kCodeVI);
  for (int32_t i = 0; i < n; ++i) plans[i].EcarterM();
  liste.AjouteClip(n, plans);
}

void VolTrou::GetAntiEqTrou(EqListe& liste) const {
  XPlan plans[6];
  const int32_t n = GetEqTrouBase(plans, kCodeCA);
  liste.AjouteFac(n, plans);
}

void VolTrou::GetEqTrou2(EqListe& liste) const {
  XPlan plans[4];
  const int32_t n = GetEqTrouBase2(plans, kCodeVI);
  liste.AjouteClip(n, plans);
}

void VolTrou::CalculMasqueInOuv(PrmMasque&, EqListe& liste, const XPoint3& oeil) const {
  const BipO* c = reinterpret_cast<const BipO*>(fCote);
  for (int32_t i = 0; i < 4 && i < fNbElem; ++i) {
    if (!c[i].EstTableau()) continue;
    XPoint3 t[4];
    GetContourTrou(t, i);
    const int32_t m = 4;
    XPlan plans[m + 1];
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

void VolTrou::GetDirTrou(XVecteur3* dirs) const {
  for (int32_t i = 0; i < fNbElem; ++i) {
    XPlan q;
    q.Init(Cote(i), Cote(i + 1));
    for (int32_t j = 2; j < fNbElem; ++j) q.MakeVisi(Cote(i + j));
    dirs[i] = q.GetNormal();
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
  for (int32_t i = 0; i < fNbElem && n < 4; ++i) {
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
    XPlan& r = out[n++];
    r.Init(s, e, oeil);
    r.Orienter(a.GetNormal(), code).AjusterVI(s).AjusterVI(e);
  }
  f->~PersFac();
  return n;
}

void VolTrou::GetEqContourLarge(const XPlan& q, EqListe& liste, const PVec3& oeil) const {
  XPlan plans[4];
  const int32_t n = GetPlanEqContour(q, plans, kCodeVI, oeil);
  for (int32_t i = 0; i < n; ++i) plans[i].EcarterM();
  liste.AjouteClip(n, plans);
}

void VolTrou::GetAntiEqContour(const XPlan& q, EqListe& liste, const PVec3& oeil) const {
  XPlan plans[4];
  const int32_t n = GetPlanEqContour(q, plans, kCodeCA, oeil);
  liste.AjouteFac(n, plans);
}

void VolTrou::CalculEqLarge(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const {
  EqListe* g1 = liste.GetSGroupe(kCodeCA, kCodePA);
  if (g1 == nullptr) {
    Bug(423, __LINE__);
    return;
  }
  EqListe* g2 = g1->GetSGroupe(kCodeVI, kCodePA);
  if (g2 == nullptr) {
    Bug(424, __LINE__);
    return;
  }
  XPlan f[6];
  bloc.CalculAntiFace(f);
  CodeVue a[6];
  for (int32_t i = 0; i < 6; ++i) a[i] = f[i].Voir(oeil);
  for (int32_t i = 0; i < 6; ++i)
    if (a[i] == kCodeCA) GetEqContourLarge(f[i], *g2, oeil);
  if (g2->GetNbElem() < 2) return;
  g1->AjouteLeSuivant();
  EqListe* g3 = g1->GetSGroupe(kCodeVI, kCodePA);
  if (g3 == nullptr) {
    Bug(425, __LINE__);
    return;
  }
  for (int32_t i = 0; i < 6; ++i)
    if (a[i] == kCodeVI) GetEqContourLarge(f[i], *g3, oeil);
  GetEqTrouLarge(*g3);
  g1->AjouteLeSuivant();
  liste.AjouteLeSuivant();
}

void VolTrou::CalculAntiEqu(EqListe& liste, const PVec3& oeil, const VolBloc& bloc) const {
  EqListe* g1 = liste.GetSGroupe(kCodeVI, kCodePA);
  if (g1 == nullptr) {
    Bug(429, __LINE__);
    return;
  }
  EqListe* g2 = g1->GetSGroupe(kCodeCA, kCodePA);
  if (g2 == nullptr) {
    Bug(430, __LINE__);
    return;
  }
  XPlan f[6];
  bloc.CalculFace(f);
  CodeVue a[6];
  for (int32_t i = 0; i < 6; ++i) a[i] = f[i].Voir(oeil);
  for (int32_t i = 0; i < 6; ++i)
    if (a[i] == kCodeVI) GetAntiEqContour(f[i], *g2, oeil);
  if (g2->GetNbElem() >= 2) g1->AjouteLeSuivant();
  EqListe* g3 = g1->GetSGroupe(kCodeCA, kCodePA);
  if (g3 == nullptr) {
    Bug(431, __LINE__);
    return;
  }
  for (int32_t i = 0; i < 6; ++i)
    if (a[i] == kCodeCA) GetAntiEqContour(f[i], *g3, oeil);
  GetAntiEqTrou(*g3);
  g1->AjouteLeSuivant();
  liste.AjouteLeSuivant();
}
