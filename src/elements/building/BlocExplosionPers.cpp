// Hidden-line services a block gives outside the perspective passes: the mask filters that trim a
// neighbour's face, the exterior, face and edge-zone masks, the explosion of the block into its
// visible edges and faces (openings cut out, face meshes in place of faces) for a geometry sink,
// its cut by the working plane, its measures, and where a line or segment crosses its material.
//
// The explosion: one sub-list g of the scratch mask list holds three masks of the block alone,
// A (visible away from the block's edges), F (visible inside the block shrunk by the tolerance)
// and X (visible within the block, less its openings' holes). Edges are cut by X; faces are cut by
// X and their outlines by A, so that only the outlines of the holes remain on a face. g is removed
// again at the end, leaving the scratch list as it was found.
#include <algorithm>
#include <cmath>
#include <new>

#include "elements/building/Bloc.h"
#include "elements/building/BlocContourFace.h"
#include "elements/building/MultiFace.h"
#include "elements/building/Ouv.h"
#include "elements/building/VersProcAction.h"
#include "elements/building/VolBlocSansOuv.h"
#include "foundation/BilanPers.h"
#include "geometry/XDroite.h"
#include "hiddenline/ActionPers.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmCoupe.h"
#include "hiddenline/VolBloc.h"
#include "hiddenline/VolPers.h"
#include "hiddenline/VolTrou.h"
#include "render/ProcAction.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PrsBloc";

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "Bloc (2)"); }

// Contour index 0 to 5 (bottom, sides 0 to 3, top) to the kind of the face mesh that replaces it.
constexpr int16_t kTypeMF[6] = {4, 0, 1, 2, 3, 5};

// Room of the stack areas of the line queries.
constexpr uint32_t kTailleZone = 8024;
// The segment of InterBip3 reaches this far past the asked stretch at both ends.
constexpr double kMarge = 10.0;

// The scratch list of the explosion when the engine's work buffer is not reserved.
EqListe* ListeAuxiliaire() {
  if (EqPers::fAuxil != nullptr) return EqPers::fAuxil;
  alignas(8) static unsigned char zone[32768];
  static EqListe* liste = nullptr;
  if (liste == nullptr) {
    liste = new (zone) EqListe;
    liste->Init(sizeof(zone), kCodeCA);
  }
  return liste;
}

// A segment that the masks may cut and that has something to draw with.
void InitSegment(PersSeg& s, const XPoint3& p, const XPoint3& q) {
  Attribut a;
  a.Init();
  a.SetEpais(1);
  s.Init(p, q, a);
}

// The normal of length 1 of a face pointing away from the block's centre.
XVecteur3 NormaleSortante(XVecteur3 n, const XPoint3* face, const XPoint3& centre) {
  if (n.Norme() == 0.0) return n;
  n.Normer(1.0);
  if (n * (face[0] - centre) < 0.0) n = -n;
  return n;
}

// A hole of an opening judged against the block's six face planes (inside hidden).
void TrouJuge(const Ouv& o, const XPlan* plans, VolTrou& t) {
  o.CreeVol(t);
  t.SetTableaux(plans);
}

// The edge-zone mask: three slabs of four faces, each visible inside; a point near an edge of the
// block lies in none of them.
void CacheAretes(const VolBloc& v, EqListe& liste) {
  static constexpr int32_t kFaces[3][4] = {{0, 5, 1, 3}, {0, 5, 2, 4}, {1, 2, 3, 4}};
  EqListe* g = liste.GetSGroupe(kCodeVI, kCodePA);
  if (g == nullptr) {
    gBilanPers.SetBug(650, __LINE__, "Source/S2/Pers/S/PVolBloc", "VolBloc");
    return;
  }
  XPlan f[6];
  v.CalculFaceS(f);
  v.MakeVisiCentre(f);
  v.AjusterICA(f);
  for (XPlan& q : f) q.EcarterP();
  for (const auto& k : kFaces) {
    const XPlan p[4] = {f[k[0]], f[k[1]], f[k[2]], f[k[3]]};
    g->AjouteClip(4, p);
  }
  liste.AjouteLeSuivant();
}

}  // namespace

// ---- filters ----

void Bloc::CalculFiltre(EqListe& liste, int16_t face) const {
  VolBloc v;
  InitSansOuv(v, *this);
  if (v.EstVide()) return Bug(214, __LINE__);
  EqListe* sous = liste.GetSGroupe(kCodeVI);
  if (sous == nullptr) return Bug(215, __LINE__);
  sous->SetIDElem(static_cast<int32_t>(GetID()));
  sous->AjouteFixe(kCodePA);
  v.CalculEqT(*sous, face);
  auto* moi = const_cast<Bloc*>(this);
  for (ElemBase* o = moi->GetFirstOuverture(); o != nullptr; o = moi->GetNextOuverture(o)) {
    VolTrou t;
    static_cast<Ouv*>(o)->CreeVol(t);
    t.GetEqTrou(*sous);
  }
  liste.AjouteLeSuivant();
}

void Bloc::CalculFiltreVoisin(EqListe& liste, int16_t) const {
  VolBloc v;
  InitSansOuv(v, *this);
  if (v.EstVide()) return Bug(216, __LINE__);
  v.CalculAirBag(liste);
}

void Bloc::CalculFiltreFaceCachee(EqListe& liste) const {
  VolBloc v;
  const_cast<Bloc*>(this)->CreeVol(v);
  if (v.EstVide()) return Bug(876, __LINE__);
  v.CalculFiltreFaceCachee(liste);
}

// The exterior mask hides what lies outside the block (swollen by the tolerance) and what lies in
// its openings' holes (narrowed by it), so its sub-list hides as soon as one member hides.
void Bloc::CreeMasqueExt(EqListe& liste) const {
  VolBloc v;
  InitSansOuv(v, *this);
  if (v.EstVide()) return Bug(636, __LINE__);
  EqListe* g = liste.GetSGroupe(kCodeCA, kCodePA);
  if (g == nullptr) return Bug(637, __LINE__);
  v.CalculCacheExt(*g);
  XPlan plans[6];
  v.CalculFaceS(plans);
  v.MakeCachCentre(plans);
  auto* moi = const_cast<Bloc*>(this);
  for (ElemBase* o = moi->GetFirstOuverture(); o != nullptr; o = moi->GetNextOuverture(o)) {
    VolTrou t;
    TrouJuge(*static_cast<Ouv*>(o), plans, t);
    t.CalculCacheExt(*g);
  }
  liste.AjouteLeSuivant();
}

void Bloc::CreeMasqueFace(EqListe& liste) const {
  VolBloc v;
  InitSansOuv(v, *this);
  if (v.EstVide()) return Bug(635, __LINE__);
  v.CalculCacheFaces(liste);
}

void Bloc::CreeMasqueArete(EqListe& liste) const {
  VolBloc v;
  InitSansOuv(v, *this);
  if (v.EstVide()) return Bug(634, __LINE__);
  CacheAretes(v, liste);
}

// ---- explosion ----

int16_t Bloc::DoSegFac34(ProcAction& sink) const {
  EqListe* aux = ListeAuxiliaire();
  EqListe* g = aux->GetSGroupe(kCodeVI, kCodePA);
  if (g == nullptr) return 0;
  auto sous = [g](auto&& remplir) {
    if (EqListe* s = g->GetSGroupe(kCodeVI, kCodePA)) {
      remplir(*s);
      g->AjouteLeSuivant();
    }
  };
  sous([this](EqListe& s) { CreeMasqueArete(s); });
  sous([this](EqListe& s) { CreeMasqueFace(s); });
  sous([this](EqListe& s) { CreeMasqueExt(s); });
  // An empty block leaves fewer than three masks: it has nothing to show.
  const bool complet = g->GetNbElem() == 4;
  if (!aux->AjouteLeSuivant()) return 0;
  int16_t statut = 0;
  if (complet) {
    auto* a = static_cast<EqListe*>(g->GetFirst());
    auto* f = static_cast<EqListe*>(g->GetNext(a));
    auto* x = static_cast<EqListe*>(g->GetNext(f));
    if (sink.mode != kModeFaces) DecomposeAretes(*x, sink);
    if (!IsTransparent()) DecomposeFaces(*x, *a, sink);
    auto* moi = const_cast<Bloc*>(this);
    XPlan plans[6];
    VolBloc v;
    InitSansOuv(v, *this);
    v.FaceTestTableaux(plans);
    for (ElemBase* e : EnfantsDe(moi)) {
      if (e->GetType() == kTypeOuverture) {
        DecomposeTableaux(*static_cast<Ouv*>(e), plans, *x, *f, sink);
      } else if (e->GetType() == kTypeMultiFace) {
        const int16_t s = static_cast<MultiFace*>(e)->DoSegFac34(sink);
        if (s != 0) statut = s;
      }
    }
  }
  aux->EnleveLeDernier();
  return statut;
}

void Bloc::DecomposeAretes(EqListe& x, ProcAction& sink) const {
  XPoint3 c[8];
  GetPtBasHaut(c, c + 4);
  XPoint3 centre;
  GetPt(&centre, 26);
  for (int16_t j = 0; j < 12; ++j) {
    if (!VisibiliteIs(1u << j)) continue;
    int16_t i0 = 0, i1 = 0, faces[2] = {0, 0};
    GetCoinsSeg(j, &i0, &i1);
    GetFaceLateralSeg(j, faces);
    XVecteur3 n(0, 0, 0);
    for (int16_t f : faces) {
      XPoint3 t[4];
      GetContourFace(f, t);
      for (XPoint3& p : t) p = Transforme(p);
      n += NormaleSortante(GetNormal(static_cast<uint32_t>(f)), t, centre);
    }
    if (n.Norme() > 0.0) n.Normer(1.0);
    sink.ActionNormal(n);
    PersSeg s;
    InitSegment(s, c[i0], c[i1]);
    DecomposeArete(s, x, sink);
  }
}

void Bloc::DecomposeArete(PersSeg& s, EqListe& x, ProcAction& sink) const {
  x.PartVisible(s);
  if (s.EstVide()) return;
  for (int32_t k = 0; k < s.GetNbSousElement(); ++k)
    sink.ActionSeg(s.GetDebutSousElement(k), s.GetFinSousElement(k));
}

// Each face not given to a face mesh, cut by X, after its outward normal; its outline cut by A
// (only the holes' outlines are left) unless the sink wants faces only. A warped face goes as its
// two triangles (0, 1, 2) and (2, 3, 0).
void Bloc::DecomposeFaces(EqListe& x, EqListe& a, ProcAction& sink) const {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  XPoint3 centre;
  GetPt(&centre, 26);
  auto* moi = const_cast<Bloc*>(this);
  Attribut attr;
  attr.Init();
  attr.SetEpais(1);
  attr.SetCouleurSeg(GetCouleur(0));
  attr.SetCouleurFac(GetCouleur(0));
  attr.SetId(GetID());
  VersProcAction vers(sink);
  auto envoie = [&](PersFac& f, const XVecteur3& n) {
    x.PartVisible(f);
    if (f.EstVide()) return;
    sink.ActionNormal(n);
    f.BalayageSousFac(vers);
    if (sink.mode != kModeFaces) f.BalayageContour(vers, a);
  };
  for (int32_t i = 0; i < 6; ++i) {
    if (moi->GetEnfantMultiFace(kTypeMF[i]) != nullptr) continue;
    attr.SetSousId(kTypeMF[i]);
    XPoint3 t[4];
    Contour1Face(bas, haut, i, t);
    const XVecteur3 n = NormaleSortante(GetNormal(static_cast<uint32_t>(kTypeMF[i])), t, centre);
    const PFace4 q(t[0], t[1], t[2], t[3]);
    if (q.EstCoplanaire()) {
      PersFac f;
      f.Init(t, attr);
      envoie(f, n);
    } else {
      Bug(1030, __LINE__);
      const XPoint3 t1[3] = {t[0], t[1], t[2]}, t2[3] = {t[2], t[3], t[0]};
      for (const XPoint3* tri : {t1, t2}) {
        PersFac f;
        f.Init3(tri);
        f.SetAttribut(attr);
        envoie(f, n);
      }
    }
  }
}

// The reveals of an opening: each side of its hole lying across the material, cut by X, its
// outline cut by F; the back of a niche as well. An opening whose four sides all cross the
// material gives them itself (Ouv::Decompose).
void Bloc::DecomposeTableaux(const Ouv& o, const XPlan* plans, EqListe& x, EqListe& f,
                             ProcAction& sink) const {
  XPoint3 av[4], ar[4];
  o.GetTableau(av, ar);
  XPoint3 quads[6][4];
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t j = (i + 1) % 4;
    quads[i][0] = av[i], quads[i][1] = av[j], quads[i][2] = ar[j], quads[i][3] = ar[i];
  }
  for (int32_t k = 0; k < 4; ++k) quads[4][k] = av[k], quads[5][k] = ar[k];
  bool quatre = true;
  for (int32_t k = 0; k < 4 && quatre; ++k) quatre = VolBloc::IsTableau(plans, quads[k]);
  if (quatre) o.Decompose(x, f, sink);
  XPoint3 centre;
  o.GetPt(&centre, 26);
  Attribut attr;
  attr.Init();
  attr.SetEpais(1);
  VersProcAction vers(sink);
  for (int32_t k = quatre ? 4 : 0; k < 6; ++k) {
    const XPoint3* q = quads[k];
    if (!VolBloc::IsTableau(plans, q)) continue;
    PersFac fac;
    fac.Init(q, attr);
    x.PartVisible(fac);
    if (fac.EstVide()) continue;
    // A reveal faces into the hole.
    XVecteur3 n = (q[1] - q[0]) ^ (q[3] - q[0]);
    if (n.Norme() > 0.0) {
      n.Normer(1.0);
      if (n * (q[0] - centre) > 0.0) n = -n;
    }
    sink.ActionNormal(n);
    fac.BalayageSousFac(vers);
    if (sink.mode != kModeFaces) fac.BalayageContour(vers, f);
  }
}

// The cut face of the block in the working plane, less its openings' holes.
int16_t Bloc::DoGreenSegFac34(ProcAction& sink, const XPlan& plan) const {
  PersFace face;
  if (!GrandeFaceCoupe(face, plan)) return 0;
  EqListe* aux = ListeAuxiliaire();
  EqListe* g = aux->GetSGroupe(kCodeVI, kCodePA);
  if (g == nullptr) return 0;
  if (EqListe* g2 = g->GetSGroupe(kCodeVI, kCodePA)) {
    CreeMasqueExt(*g2);
    g->AjouteLeSuivant();
  }
  if (!aux->AjouteLeSuivant()) return 0;
  if (EqListe* g2 = static_cast<EqListe*>(g->GetFirst())) {
    g2->PartVisible(face);
    if (!face.EstVide()) {
      VersProcAction vers(sink);
      face.Balayage(vers);
    }
  }
  aux->EnleveLeDernier();
  return 0;
}

// ---- measures ----

double Bloc::GetMesureVolume() const {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  return PFace4(bas[2], bas[3], haut[3], haut[2]).GetMesureVolumePyramide(bas[0]) +
         PFace4(bas[1], bas[2], haut[2], haut[1]).GetMesureVolumePyramide(bas[0]) +
         PFace4(haut[0], haut[1], haut[2], haut[3]).GetMesureVolumePyramide(bas[0]);
}

double Bloc::GetMesureSurface() const {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  return PFace4(bas[0], bas[1], bas[2], bas[3]).GetAire();
}

// ---- line queries ----

// The pieces of p1-p2 in the block's material (its displayable openings' holes taken out, or
// without holes), then the ends of those pieces that lie within the block's faces pulled in by
// the tolerance: their distances from p1, at most max. With filtre false, every end of every
// piece, in pairs, at most max / 2 pieces.
int32_t Bloc::CoupeSegment(const XPoint3& p1, const XPoint3& p2, double* out, int32_t max,
                           bool trous, bool filtre) const {
  if (max <= 0 || p1.EstProcheDe(p2)) return 0;
  alignas(8) unsigned char zv[kTailleZone], zl[kTailleZone];
  auto* v = new (zv) VolBloc;
  auto* moi = const_cast<Bloc*>(this);
  moi->CreeVol(*v);
  v->SetTaille(kTailleZone);
  if (v->EstVide()) return 0;
  auto* l = new (zl) EqListe;
  l->Init(kTailleZone, kCodeCA);
  l->AjouteFixe(kCodePA);
  if (trous) {
    moi->CreeVolOuv(*v);
    v->CalculEqC(*l);
  } else {
    v->CalculEqCS(*l);
  }
  PersSeg s;
  InitSegment(s, p1, p2);
  l->PartVisible(s);
  if (s.EstVide()) return 0;
  const int32_t n = s.GetNbSousElement();
  int32_t k = 0;
  if (!filtre) {
    const int32_t m = std::min(n, max / 2);
    for (int32_t i = 0; i < m; ++i) {
      out[k++] = s.GetPosSousElement(s.GetDebutSousElement(i));
      out[k++] = s.GetPosSousElement(s.GetFinSousElement(i));
    }
    return k;
  }
  // The ends on the block's own faces are left out: the six face planes pulled into the block by
  // the tolerance, inside visible.
  l->Init(kTailleZone, kCodeCA);
  l->AjouteFixe(kCodePA);
  XPlan f[6];
  v->CalculFaceS(f);
  v->MakeVisiCentre(f);
  for (XPlan& q : f) q.EcarterP();
  l->AjouteClip(6, f);
  for (int32_t i = 0; i < n && k < max; ++i) {
    for (const XPoint3& bout : {s.GetDebutSousElement(i), s.GetFinSousElement(i)}) {
      if (k >= max) break;
      if (l->ExactVoirP(bout) == kCodeCA) continue;
      out[k++] = s.GetPosSousElement(bout);
    }
  }
  return k;
}

int32_t Bloc::InterBip(const XPoint3& a, const XPoint3& b, double* params, int32_t max) {
  return CoupeSegment(a, b, params, max, true, true);
}

int32_t Bloc::InterBipSO(const XPoint3& a, const XPoint3& b, double* params, int32_t max) {
  return CoupeSegment(a, b, params, max, false, true);
}

int32_t Bloc::InterBip2(XDroite& line, double* params, int32_t max) {
  const XPoint3 d = line.GetExtremD(), g = line.GetExtremG();
  const int32_t n = CoupeSegment(d, g, params, max, true, false);
  // From distances along d-g to positions on the line.
  const double origine = line.GetPosition(d);
  const double sens = line.GetPosition(g) >= origine ? 1.0 : -1.0;
  for (int32_t i = 0; i < n; ++i) params[i] = origine + sens * params[i];
  return n;
}

int32_t Bloc::InterBip3(const XDroiteInfinie& line, double a, double b, double* params,
                        int32_t max) {
  const XPoint3 p1 = line.GetPointPosition(a - kMarge);
  const XPoint3 p2 = line.GetPointPosition(b + kMarge);
  // The stretch reaches past the block at both ends, so every end of its pieces in the material
  // is where the line crosses a face: all of them are answers (the filter of InterBip keeps only
  // ends within the block and would leave none).
  const int32_t n = CoupeSegment(p1, p2, params, max, true, false);
  for (int32_t i = 0; i < n; ++i) params[i] += a - kMarge;
  return n;
}

int32_t Bloc::InterDroite(const XPoint3& a, const XPoint3& b, double* params, int32_t max) {
  if (a.EstProcheDe(b)) return 0;
  const XDroiteInfinie line(a, b);
  XPoint3 min, maxi;
  if (!GetEncombrement(&min, &maxi)) return 0;
  const XPoint3 coin = GetPtBas(0);
  const double d = line.Distance(coin);
  const double diagonale = (maxi - min).Norme();
  if (d > diagonale) return 0;
  const double t = line.GetPosition(line.PlusProche(coin));
  const double r = d + diagonale;
  return InterBip3(line, t - r, t + r, params, max);
}

bool Bloc::EstTropLoin(const XDroiteInfinie& line) {
  XPoint3 min, maxi;
  if (!GetEncombrement(&min, &maxi)) return true;
  XDroite coupee(line);
  const XVecteur3 axes[3] = {XVecteur3(1000, 0, 0), XVecteur3(0, 1000, 0), XVecteur3(0, 0, 1000)};
  for (const XVecteur3& axe : axes) {
    coupee.Raccourci(XPlan(min, axe));
    coupee.Raccourci(XPlan(maxi, -axe));
  }
  return coupee.EstVide();
}

int32_t Bloc::InterDroiteCoupe(const XPoint3& a, const XPoint3& b, double* params, int32_t max,
                               PrmCoupe& coupe) {
  if (max <= 0 || a.EstProcheDe(b)) return 0;
  const XDroiteInfinie line(a, b);
  if (EstTropLoin(line)) return 0;
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  double bas_ = 0.0, haut_ = 0.0;
  int32_t trouves = 0;
  for (int32_t i = 0; i < 6; ++i) {
    XPoint3 t[4];
    Contour1Face(bas, haut, i, t);
    const PFace4 q(t[0], t[1], t[2], t[3]);
    XPlan support;
    q.GetSupport(support);
    if (support.EstPresqueParallele(b - a)) continue;
    const XPoint3 x = support.Intersection(a, b);
    if (coupe.IsAffichable(x) == kCodeCA) continue;
    VolFac4 vf;
    vf.Init(t);
    if (vf.EstVide()) continue;
    alignas(8) unsigned char zf[512];
    auto* f = new (zf) Faclip;
    f->SetTaille(sizeof(zf));
    vf.CalculEqC(*f);
    if (f->VoirP(x) == kCodeCA) continue;
    const double p = line.GetPosition(x);
    if (trouves == 0 || p < bas_) bas_ = p;
    if (trouves == 0 || p > haut_) haut_ = p;
    ++trouves;
  }
  return trouves > 0 ? InterBip3(line, bas_, haut_, params, max) : 0;
}
