// A block in a section: a plane against the block (the face lying in it, the rectangle enclosing
// the block's section by it, the edge lying in it, the line along which it touches the block),
// the cut faces with their outlines, and the block's objects domain by domain.
#include <new>

#include "database/BaseDD.h"
#include "database/FamillePers.h"
#include "database/StyleHachure.h"
#include "elements/building/Bloc.h"
#include "elements/building/BlocContourFace.h"
#include "elements/building/Ouv.h"
#include "foundation/BilanPers.h"
#include "geometry/PlanProj.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/VolBloc.h"
#include "hiddenline/VolPers.h"
#include "hiddenline/VolTrou.h"

int32_t Bloc::PointsCoupe(const XPlan& plan, XPoint3* out) const {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  int32_t n = 0;
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t j = (i + 1) % 4;
    XPoint3 x;
    if (plan.IntersecS(bas[i], bas[j], x)) out[n++] = x;
    if (plan.IntersecS(bas[i], haut[i], x)) out[n++] = x;
    if (plan.IntersecS(haut[i], haut[j], x)) out[n++] = x;
  }
  return n;
}

bool Bloc::FacePose(PFace4& face, const XPlan& plan) const {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  for (int32_t i = 0; i < 6; ++i) {
    XPoint3 t[4];
    Contour1Face(bas, haut, i, t);
    if (plan.ContientPresque(4, t)) {
      face.Init(t);
      return true;
    }
  }
  return false;
}

bool Bloc::GrandeFaceCoupe(PFace4& face, const XPlan& plan) const {
  XPoint3 min, max;
  if (!const_cast<Bloc*>(this)->GetEncombrement(&min, &max)) return false;
  Envelope e;
  e.InitMinMax(min, max);
  if (e.VisibleGlobal(plan) != kCodePA) return false;
  XPoint3 t[12];
  const int32_t n = PointsCoupe(plan, t);
  return n > 2 && face.InitFaceEnglobante(plan, t, n);
}

bool Bloc::GrandeFaceCoupe(PersSur& face, const XPlan& plan) const {
  PFace4 f;
  if (!GrandeFaceCoupe(f, plan)) return false;
  face.InitRectangle(f);
  return true;
}

bool Bloc::AretePose(PersSeg& seg, const XPlan& plan) const {
  XPoint3 c[8];
  GetPtBasHaut(c, c + 4);
  static constexpr int16_t kOrdre[12][2] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}, {0, 1}, {1, 2},
                                            {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
  for (const auto& a : kOrdre) {
    if (plan.ContientPresque(c[a[0]]) && plan.ContientPresque(c[a[1]])) {
      seg.SetContour(c[a[0]], c[a[1]]);
      return true;
    }
  }
  return false;
}

bool Bloc::AreteCoupe(PersSeg& seg, const XPlan& plan) const {
  XPoint3 t[12];
  const int32_t n = PointsCoupe(plan, t);
  XPoint3 deux[2];
  if (n < 2 || !GetFaceAplatie(deux, t, n)) return false;
  seg.SetContour(deux[0], deux[1]);
  return true;
}

// ---- section objects ----
//
// A block cut by the calculation's section gives, in one sub-group: for each useful plane its cut
// face (the face lying in the plane, or the rectangle enclosing the section, trimmed to the
// block's material) with its outline, or, for a plane that only touches the block, the edge lying
// in it and the line along which it touches; then, for each useful domain, a sub-group holding
// the block's objects without the section, cut down to the domain (lines only in a domain that is
// not opaque).

namespace {

constexpr const char* kFichierBloc = "Source/S2/Pers/S/PrsBloc";

void BugBloc(int32_t code, int32_t ligne) {
  gBilanPers.SetBug(code, ligne, kFichierBloc, "Bloc (2)");
}

// Room of the stack mask lists of a section (cut face trimming, outline filter).
constexpr uint32_t kTailleListeCoupe = 8192;

// The calculation's section as a block reads it: its planes and their overrides.
int32_t NbPlan(PrmPers& prm) { return prm.ExistePlanCoupe() ? prm.GetCoupe().GetNbPlan() : 0; }
XPlan Plan(PrmPers& prm, int32_t i) { return prm.GetCoupe().GetPlan(i); }
bool UtilePlan(PrmPers& prm, int32_t i) {
  return i >= 0 && i < NbPlan(prm) && prm.GetCoupe().IsUtilePlan(i);
}
// The override of the faces cut on plane i (of the objects of domain i), none when the section
// carries none there.
const ModifAttribut* AttributPlan(PrmPers& prm, int32_t i) {
  const ModifAttribut& m = prm.GetCoupe().AttributPlan(i);
  return m.EstVide() ? nullptr : &m;
}
const ModifAttribut* AttributInter(PrmPers& prm, int32_t i) {
  const ModifAttribut& m = prm.GetCoupe().AttributInter(i);
  return m.EstVide() ? nullptr : &m;
}

EqListe* ListeDans(unsigned char* zone, uint32_t taille) {
  auto* l = new (zone) EqListe;
  l->Init(taille, kCodeCA);
  l->AjouteFixe(kCodePA);
  return l;
}

bool MemesBouts(PersSeg& a, PersSeg& b) {
  const XPoint3 a0 = a.GetDebut(), a1 = a.GetFin(), b0 = b.GetDebut(), b1 = b.GetFin();
  return (a0.EstProcheDe(b0) && a1.EstProcheDe(b1)) || (a0.EstProcheDe(b1) && a1.EstProcheDe(b0));
}

}  // namespace

void Bloc::CoupeFaceBis(PersSur& face, EqPers* clip, uint8_t flag) {
  alignas(8) unsigned char zone[kTailleListeCoupe];
  EqListe* l = ListeDans(zone, sizeof(zone));
  VolGroupe* aux = VolPers::fAuxil;
  aux->Init();
  PrmPers w;
  w.SetVolume(aux);
  w.SetMasque(l);
  w.SetCacheInt(false);
  w.SetGenres(2, 1);
  CreeVolumeBis(w, clip, flag);
  w.CalculMasque();
  aux->Init();
  l->PartVisible(face);
}

void Bloc::CalculFiltreContour(EqListe& liste) {
  EqListe* g = liste.GetSGroupe(kCodeCA);
  if (g == nullptr) return BugBloc(878, __LINE__);
  g->SetIDElem(static_cast<int32_t>(GetID()));
  g->AjouteFixe(kCodePA);
  VolBloc v;
  CreeVol(v);
  v.MasqueFiltreRaccord(*g);
  for (ElemBase* o = GetFirstOuverture(); o != nullptr; o = GetNextOuverture(o)) {
    if (!o->Is(kOuvSansTableau)) continue;
    VolTrou t;
    static_cast<Ouv*>(o)->CreeVol(t);
    t.GetAntiEqTrouEtroite(*g);
  }
  liste.AjouteLeSuivant();
}

// The block's own hatch when it names a live style of the block's base (a reserved short that
// older files filled with anything else names none); otherwise the hatch the plane's override
// gives the cut faces, if any.
void Bloc::HachureCoupe(const ModifAttribut* attrPlan, PHachure& h) const {
  h.Init();
  BaseDD* base = GetBase();
  SHachureListe* liste = base != nullptr ? base->GetListeHachure() : nullptr;
  if (GetHachure() != 0 && liste != nullptr) {
    const bool verrouillee = liste->IsLocked();
    const StyleHachure* style = liste->GetStyle(GetHachure());
    if (style != nullptr && style->fEfface == 0) h.Init(GetHachure(), base);
    if (!verrouillee) liste->Unlock();
    if (h.GetIndex() != 0) return;
  }
  if (attrPlan != nullptr && attrPlan->IsHachureFixe())
    h.Init(attrPlan->GetHachure(), attrPlan->GetBaseHachure());
}

void Bloc::CreeFaceCoupeSeuleBis(PrmPers& prm, int32_t i, EqPers* clip, uint8_t flag) {
  PersGroupe* groupe = prm.GetObjet();
  if (groupe == nullptr) return;
  const XPlan plan = Plan(prm, i);
  const ModifAttribut* attrPlan = AttributPlan(prm, i);
  PHachure h;
  HachureCoupe(attrPlan, h);
  const bool hachure = h.GetIndex() != 0;
  // The cut's lines take the plane's settings too, but a run that draws every line in one colour
  // keeps that colour over the plane's.
  const Attribut aSeg = GetAttributPers(*this, prm);
  ModifAttribut planSeg;
  const ModifAttribut* attrSeg = attrPlan;
  if (attrPlan != nullptr && prm.IsCouleurSegFixe()) {
    planSeg.Init(*attrPlan);
    planSeg.SetCouleurFixe(prm.GetCouleurSegFixe());
    attrSeg = &planSeg;
  }
  alignas(8) unsigned char zone[kTailleListeCoupe];
  auto filtre = [&]() {
    EqListe* l = ListeDans(zone, sizeof(zone));
    CalculFiltreContour(*l);
    return l;
  };
  PFace4 f;
  if (FacePose(f, plan) || GrandeFaceCoupe(f, plan)) {
    PersFace face;
    face.Init(f.GetPoints(), GetAttributPers(*this));
    CoupeFaceBis(face, clip, flag);
    if (hachure) {
      face.SetFaceCoupe(h);
    } else {
      face.SetFaceSimple();
    }
    if (attrPlan != nullptr) face.Modifier(*attrPlan);
    // A hatched cut face shows in a line drawing too.
    if (prm.IsFac() || (prm.IsSeg() && hachure)) groupe->Ajoute(face);
    if (prm.IsSeg()) {
      face.SetAttribut(aSeg);
      if (attrSeg != nullptr) face.Modifier(*attrSeg);
      EqListe* l = filtre();
      if (l->EstVide())
        face.GetSegContour(*groupe);
      else
        face.GetSegContour(*groupe, *l);
    }
    return;
  }
  if (!prm.IsSeg()) return;
  // A plane that touches the block without entering it: the edge lying in it, filtered, and the
  // line along which it touches; when they are the same line only the second is kept.
  PersSeg pose, coupe;
  const bool aPose = AretePose(pose, plan);
  const bool aCoupe = AreteCoupe(coupe, plan);
  if (aPose && !(aCoupe && MemesBouts(pose, coupe))) {
    pose.SetAttribut(aSeg);
    if (attrSeg != nullptr) pose.Modifier(*attrSeg);
    EqListe* l = filtre();
    if (!l->EstVide()) l->PartVisible(pose);
    if (!pose.EstVide()) groupe->AjouteSeg(pose);
  }
  if (aCoupe) {
    coupe.SetAttribut(aSeg);
    if (attrSeg != nullptr) coupe.Modifier(*attrSeg);
    groupe->AjouteSeg(coupe);
  }
}

void Bloc::CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) {
  PersGroupe* groupe = prm.GetObjet();
  if (groupe == nullptr || plane < 0 || plane >= NbPlan(prm)) return;
  PersFac face;
  face.Init();
  if (!GrandeFaceCoupe(face, Plan(prm, plane))) return;
  CoupeFace(face);
  const ModifAttribut* attrPlan = AttributPlan(prm, plane);
  face.SetAttribut(GetAttributPers(*this));
  if (attrPlan != nullptr) face.Modifier(*attrPlan);
  if (prm.IsFac()) groupe->Ajoute(face);
  if (!prm.IsSeg()) return;
  // A run that draws every line in one colour keeps it over the plane's for the outline.
  if (prm.IsCouleurSegFixe()) {
    face.SetAttribut(GetAttributPers(*this, prm));
    if (attrPlan != nullptr) {
      ModifAttribut m(*attrPlan);
      m.SetCouleurFixe(prm.GetCouleurSegFixe());
      face.Modifier(m);
    }
  }
  // The outline is kept off the faces the block leaves to face meshes, and only off those.
  alignas(8) unsigned char zone[kTailleListeCoupe];
  EqListe* l = ListeDans(zone, sizeof(zone));
  VolBloc v;
  CreeVol(v);
  v.MasqueFiltreRaccord(*l);
  if (l->EstVide())
    face.GetSegContour(*groupe);
  else
    face.GetSegContour(*groupe, *l);
}

void Bloc::CreeFaceCoupeBis(PrmPers& prm, int32_t i, EqPers* clip, uint8_t flag) {
  if (!UtilePlan(prm, i)) return BugBloc(575, __LINE__);
  CreeFaceCoupeSeuleBis(prm, i, clip, flag);
}

void Bloc::CreeObjSansCoupeBis(PrmPers& prm, EqPers* clip, uint8_t flag) {
  PrmPers w(prm);
  w.UnSetCoupe();
  CreeObjBis(w, clip, flag);
}

void Bloc::CreeObjInterCoupeBis(PrmPers& prm, int32_t d, EqPers* clip, uint8_t flag) {
  if (!prm.IsUtileInterPlan(d)) return BugBloc(576, __LINE__);
  PrmPers s;
  if (!s.InitSousObjet(prm)) return BugBloc(577, __LINE__);
  // Beyond a see-through cut only lines are drawn.
  if (!prm.IsOpaque(d)) s.UnSetFac();
  CreeObjSansCoupeBis(s, clip, flag);
  XPlan plans[2];
  const int32_t n = prm.GetInterPlan(plans, d);
  if (n > 0) {
    for (int32_t k = 0; k < n; ++k) {
      plans[k].Inverser();
      plans[k].EcarterP();
    }
    EqListe* aux = EqPers::fAuxil;
    aux->Init(kCodeCA);
    aux->AjouteFixe(kCodePA);
    aux->AjouteClip(n, plans);
    s.SetMasque(aux);
    s.CalculVisibleIci();
    aux->Init(kCodeCA);
  }
  if (const ModifAttribut* m = AttributInter(prm, d)) s.GetObjet()->Modifier(*m);
  prm.AjouteSousObjet();
}

void Bloc::CreeObjCoupeBis(PrmPers& prm, EqPers* clip, uint8_t flag) {
  PrmPers s;
  if (!s.InitSousObjet(prm)) return BugBloc(574, __LINE__);
  for (int32_t i = 0; i < NbPlan(prm); ++i)
    if (UtilePlan(prm, i)) CreeFaceCoupeSeuleBis(s, i, clip, flag);
  for (int32_t d = 0; d < prm.GetNbInterPlan(); ++d)
    if (prm.IsUtileInterPlan(d)) CreeObjInterCoupeBis(s, d, clip, flag);
  prm.AjouteSousObjet();
}

namespace {

// An opening without children: the block's family entries leave it to the block's hole and
// reveals.
bool OuvertureSeule(const ElemBase& c) {
  return c.GetType() == kTypeOuverture && c.GetIDFils() == 0;
}

}  // namespace

// Openings take part through their block's holes and reveals; the other children convert
// themselves, each through its own entry, and so does an opening with children (the frames placed
// in it), whose entry gives nothing of its own but carries them.
void Bloc::FCreeObjCoupe(PrmPers& prm) {
  EqPers* clip = prm.GetClip();
  const uint8_t flag = prm.IsOnlySelect() ? 0 : 1;
  auto enfants = [&](PrmPers& p) {
    for (ElemBase* c : EnfantsDe(this))
      if (!OuvertureSeule(*c) && IsChildForPers(*c, clip, flag != 0)) c->FCreeObjCoupe(p);
  };
  if (!IsChefDeFamille()) {
    CreeObjCoupeBis(prm, clip, flag);
    enfants(prm);
    return;
  }
  PrmPers s;
  if (!s.InitSousObjet(prm)) return BugBloc(881, __LINE__);
  CreeObjCoupeBis(s, clip, flag);
  enfants(s);
  prm.AjouteSousObjet();
  prm.SetObsInStone(s);
}

int32_t Bloc::GetMultiCoupeMasque(PrmPers& prm) {
  if (!prm.IsCacheCoupe()) return 1;
  XPoint3 min, max;
  if (!GetEncombrement(&min, &max)) return 1;
  Envelope e;
  e.InitMinMax(min, max);
  const CodeVue v = prm.IsOpaque(e);
  return v == kCodeVI ? 0 : (v == kCodeCA ? 1 : prm.GetNbInterPlan() + 1);
}

int32_t Bloc::GetMultiCoupeObj(PrmPers& prm) {
  if (!prm.IsCacheCoupe()) return 1;
  XPoint3 min, max;
  if (!GetEncombrement(&min, &max)) return 1;
  Envelope e;
  e.InitMinMax(min, max);
  // A block wholly in the removed part counts no object room; one wholly shown counts once.
  const CodeVue v = prm.GetCoupe().IsAffichable(e);
  return v == kCodeCA ? 0 : (v == kCodeVI ? 1 : prm.GetNbDomaine(e));
}
