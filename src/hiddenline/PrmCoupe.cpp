// The section of a calculation: its planes and domains, the position questions the element
// conversion and the volumes ask, and the masks of its domains.
//
// Domains. With n planes there are n + 1 domains; domain 0 lies on the hidden side of plane 0,
// domain k (0 < k < n) on the visible side of plane k - 1 and the hidden side of plane k, domain n
// on the visible side of plane n - 1. The bounding planes of a domain are given so that the domain
// lies on their hidden side (plane k - 1 reversed). Without planes everything is in domain 0.
#include "hiddenline/PrmCoupe.h"

#include <cstdint>

#include "foundation/BilanPers.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PrmMasque.h"
#include "params/CoupeParam.h"

namespace {

constexpr const char* kFichier = "PrmCoupe";
constexpr const char* kClasse = "PrmCoupe";

// The caller passes its own __LINE__, because one taken here would report this helper's line for
// every check.
void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, kClasse); }

// Only the two sides swap; a crossing answer (kCodePA) stays as it is, since a plane that cuts the
// subject still cuts it when reversed.
CodeVue Inverse(CodeVue v) { return v == kCodeCA ? kCodeVI : (v == kCodeVI ? kCodeCA : v); }

// The answer of a domain from the answers against its bounding planes (see the file's opening).
template <class Cote>
CodeVue Domaine(int32_t n, int32_t k, Cote cote) {
  // In a domain's answer kCodeCA means inside, kCodeVI outside and kCodePA on or across a bound.
  // Without planes nothing bounds domain 0, so everything is inside it.
  if (n <= 0) return kCodeCA;
  if (k <= 0) return cote(0);
  // The last domain is on the visible side of its single plane, so the answer is swapped to keep
  // kCodeCA meaning inside.
  if (k >= n) return Inverse(cote(n - 1));
  // A middle domain asks its lower plane first. With three planes and k = 1, a point hidden by
  // plane 0 is in domain 0, hence outside (kCodeVI); a point on plane 0 answers kCodePA without
  // asking plane 1; a point seen by plane 0 takes plane 1's answer unchanged, hidden meaning
  // inside.
  const CodeVue avant = cote(k - 1);
  if (avant == kCodeCA) return kCodeVI;
  if (avant == kCodePA) return kCodePA;
  return cote(k);
}

}  // namespace

// ---- defaults ----

// The attribute defaults with every field fixed: what a setting does not free stays at its default
// (a cut face on layer 1, brush 0).
void PrmCoupe::Reset(ModifAttribut& m) { m.Init(); }

namespace {

// Colour, texture and thickness fixed to the settings' values where their switches are on, left
// to the element where they are off.
template <class Reglage>
void Surcharges(ModifAttribut& m, const Reglage& r) {
  // Each switch writes its attribute either way, so whatever Reset or an earlier call left in
  // colour, texture and thickness is replaced.
  if (r.fUseCouleur != 0)
    m.SetCouleurFixe(r.fCouleur.GetValeur());
  else
    m.CouleurVariable();
  if (r.fUseTexture != 0)
    m.SetTextureFixe(r.fTexture.GetValeur());
  else
    m.TextureVariable();
  if (r.fUseEpaisseur != 0)
    m.SetEpaisFixe(r.fEpaisseur.GetValeur());
  else
    m.EpaisVariable();
}

}  // namespace

// The type is set after Init, which leaves kCoupeMulti behind: the standard section carries planes
// and attributes but cuts nothing until its type is changed.
PrmCoupe::PrmCoupe(Standard) {
  Init(XPoint3(0.0, 0.0, 0.0));
  fType = kSansCoupe;
}

// Every parameter block starts with the standard section: copied from one made once rather than
// rebuilt (the fields the standard section sets, the others as they stand).
PrmCoupe& PrmCoupe::Init() {
  // The tagged constructor goes through Init(point), not through this method, so building the
  // static does not re-enter its own initialisation. C++ makes that initialisation once, even when
  // several threads arrive together.
  static const PrmCoupe standard{Standard{}};
  fType = standard.fType;
  fNbPlan = standard.fNbPlan;
  fPrincipal = standard.fPrincipal;
  fPlanRef = standard.fPlanRef;
  for (int32_t j = 0; j < standard.fNbPlan; ++j) fPlan[j] = standard.fPlan[j];
  // The arrays member by member, so that their copies of known size are made inline.
  for (int32_t k = 0; k < kNbPlanMax; ++k) fAttributPlan[k] = standard.fAttributPlan[k];
  // All the domain slots are copied, not just those of the planes in use, so a section that later
  // gets more planes finds standard values in the slots it gains.
  for (int32_t k = 0; k < kNbInterMax; ++k) fAttributInter[k] = standard.fAttributInter[k];
  for (int32_t k = 0; k < kNbInterMax; ++k) fOpaque[k] = standard.fOpaque[k];
  for (int32_t k = 0; k < kNbPlanMax; ++k) fGenre[k] = standard.fGenre[k];
  fNbClip = standard.fNbClip;
  return *this;
}

PrmCoupe& PrmCoupe::Init(const XPoint3& p, double a, double b) {
  XPlan plan;
  plan.Init(p, XVecteur3(0.0, 0.0, 1.0));
  return Init(plan, a, b);
}

// Three planes give four domains, and only domain 3, on the visible side of the last plane, is
// opaque. SetAttributPlan and SetAttributInter reset every slot, so they must run before the
// textures are fixed or they would wipe them out.
PrmCoupe& PrmCoupe::Init(const XPlan& plan, double a, double b) {
  SetPlan(plan, a, b);
  SetAttributPlan();
  SetAttributInter();
  fPlanRef.Init();
  fAttributPlan[0].SetTextureFixe(-1);
  fAttributPlan[1].SetTextureFixe(-1);
  fAttributPlan[2].SetTextureFixe(0);
  for (int32_t k = 0; k < 3; ++k) fAttributInter[k].SetTextureFixe(-1);
  fAttributInter[3].SetTextureFixe(0);
  fType = kCoupeMulti;
  for (int32_t k = 0; k < kNbInterMax; ++k) fOpaque[k] = k == 3 ? 1 : 0;
  MakeCoupeInt();
  fNbClip = 0;
  return *this;
}

// Differs from InitCoupe only in the texture of domain 1, fixed to -1 instead of left at its reset
// value; it has to follow the call, which resets all the domains.
PrmCoupe& PrmCoupe::InitSection(const XPlan& plan) {
  InitCoupe(plan);
  fAttributInter[1].SetTextureFixe(-1);
  return *this;
}

// Domain 1, on the visible side of plane 0, is the only opaque one here. As in the three-plane
// form, the attributes are reset before the individual textures are fixed.
PrmCoupe& PrmCoupe::InitCoupe(const XPlan& plan) {
  SetPlan(plan);
  SetAttributPlan();
  SetAttributInter();
  fPlanRef.Init();
  fAttributPlan[0].SetTextureFixe(0);
  fAttributInter[0].SetTextureFixe(-1);
  fType = kCoupeMulti;
  for (uint8_t& o : fOpaque) o = 0;
  fOpaque[1] = 1;
  MakeCoupeInt();
  fNbClip = 0;
  return *this;
}

PrmCoupe& PrmCoupe::Init(const PrmCoupe& autre) {
  // The counts are clamped because they bound the loops below: a source claiming 9 planes is read
  // as 4. Slots beyond the clamped counts are not copied and keep what this object held.
  if (&autre == this) return *this;
  fType = autre.fType;
  fNbPlan = autre.fNbPlan < 0 ? 0 : (autre.fNbPlan > kNbPlanMax ? kNbPlanMax : autre.fNbPlan);
  fPrincipal = Borne(autre.fPrincipal, kNbPlanMax);
  fPlanRef = autre.fPlanRef;
  for (int32_t j = 0; j < fNbPlan; ++j) {
    fPlan[j] = autre.fPlan[j];
    fAttributPlan[j] = autre.fAttributPlan[j];
    fAttributInter[j] = autre.fAttributInter[j];
    fOpaque[j] = autre.fOpaque[j];
    fGenre[j] = autre.fGenre[j];
  }
  // One domain more than there are planes: the loop stops at fNbPlan - 1, so the last domain's
  // attributes and opacity are copied apart.
  fAttributInter[fNbPlan] = autre.fAttributInter[fNbPlan];
  fOpaque[fNbPlan] = autre.fOpaque[fNbPlan];
  fClip = autre.fClip;
  fNbClip = autre.fNbClip < 0 ? 0 : (autre.fNbClip > kNbPlanMax ? kNbPlanMax : autre.fNbClip);
  for (int32_t j = 0; j < fNbClip; ++j) fPlanClip[j] = autre.fPlanClip[j];
  return *this;
}

// The section settings: at most four planes; a domain of kind 1 hides all it holds (thickness -1)
// and is not opaque; kind 2 shows its content without hiding, kind 3 hides what lies behind.
// Domains the settings do not decide keep the standard flags: domain 3 opaque, the others (domain
// 4 too) not.
PrmCoupe& PrmCoupe::Init(const CoupeParam& param, const XPlan& base, BaseDD* bdd) {
  // Everything is prepared in a local section and copied over at the end, so `base` may even be
  // this object's own reference plane. The final copy also replaces the clip this object had.
  PrmCoupe fraiche;
  fraiche.fPlanRef = base;
  int32_t n = param.fNbPlans.GetValeur();
  n = n < 0 ? 0 : (n > kNbPlanMax ? kNbPlanMax : n);
  XPlan plans[kNbPlanMax];
  // Each offset is measured from the base plane, not from the plane before it. All four are
  // prepared, but SetPlan takes only the first n.
  for (int32_t i = 0; i < kNbPlanMax; ++i) {
    plans[i] = base;
    plans[i].Ecarter(param.fPlan[i].fDecalage.Get());
  }
  // Plane 1 is asked for as the principal one; with a single plane SetPlan brings that back to
  // plane 0.
  fraiche.SetPlan(plans, n, 1);
  fraiche.fType = kCoupeMulti;
  for (int32_t i = 0; i < n; ++i) {
    const CoupePlan& c = param.fPlan[i];
    ModifAttribut& m = fraiche.fAttributPlan[i];
    Reset(m);
    Surcharges(m, c);
    // With filling off, the hatch is fixed to 0 and the texture to -1. This comes after Surcharges
    // so that the -1 wins over a texture the settings switched on.
    m.SetHachureFixe(c.fUseRemplissage != 0 ? c.fHachure.GetValeur() : 0, bdd);
    if (c.fUseRemplissage == 0) m.SetTextureFixe(-1);
  }
  for (int32_t i = 0; i <= n; ++i) {
    const CoupeRendu& r = param.fRendu[i];
    ModifAttribut& m = fraiche.fAttributInter[i];
    Reset(m);
    m.LayerVariable();
    // Leaves before Surcharges, which would otherwise replace the thickness of -1, either by the
    // settings' value or by freeing it, and the domain would no longer be hidden.
    if (r.fMode == CoupeRendu::kMode1) {
      m.SetEpaisFixe(-1);
      fraiche.fOpaque[i] = 0;
      continue;
    }
    Surcharges(m, r);
    if (r.fMode == CoupeRendu::kMode2) fraiche.fOpaque[i] = 0;
    if (r.fMode == CoupeRendu::kMode3) fraiche.fOpaque[i] = 1;
  }
  fraiche.CorrigePrincipal();
  return Init(fraiche);
}

// ---- planes ----

void PrmCoupe::CorrigePrincipal() {
  // An index outside the planes in use falls back to the last of them: 5 with three planes becomes
  // 2. Without planes it is 0, which then names no plane in use.
  if (fPrincipal < 0 || fPrincipal >= fNbPlan) fPrincipal = fNbPlan > 0 ? fNbPlan - 1 : 0;
}

// The count is stored before the principal index is corrected, as the correction depends on it.
// `plans` must hold the clamped number of planes; beyond kNbPlanMax they are ignored.
void PrmCoupe::SetPlan(const XPlan* plans, int32_t n, int32_t principal) {
  fPrincipal = principal;
  fNbPlan = n < 0 ? 0 : (n > kNbPlanMax ? kNbPlanMax : n);
  CorrigePrincipal();
  for (int32_t j = 0; j < fNbPlan; ++j) fPlan[j] = plans[j];
}

// The given plane stays in the middle as plane 1, the principal one, between a copy moved by b
// (plane 0) and a copy moved by -a (plane 2).
void PrmCoupe::SetPlan(const XPlan& plan, double a, double b) {
  XPlan t[3] = {plan, plan, plan};
  t[0].Ecarter(b);
  t[2].Ecarter(-a);
  SetPlan(t, 3, 1);
}

// Only the count changes: a plane brought into use this way is whatever fPlan already held in that
// slot.
void PrmCoupe::SetNbPlan(int32_t n) {
  fNbPlan = n < 0 ? 0 : (n > kNbPlanMax ? kNbPlanMax : n);
  CorrigePrincipal();
}

// Domains up to and including the principal plane's index become opaque, the later ones not: with
// three planes and principal 1, domains 0 and 1 are opaque, 2 and 3 are not.
void PrmCoupe::SetOpaque() {
  for (int32_t i = 0; i <= fNbPlan && i < kNbInterMax; ++i) fOpaque[i] = i <= fPrincipal ? 1 : 0;
}

// ---- overrides ----

void PrmCoupe::SetAttributPlan() {
  for (ModifAttribut& m : fAttributPlan) {
    Reset(m);
    m.LayerVariable();
  }
}

void PrmCoupe::SetAttributInter() {
  for (ModifAttribut& m : fAttributInter) {
    Reset(m);
    m.LayerVariable();
  }
}

// Reads fNbPlan entries, so the planes have to be set before the list is given; the domain form
// below reads one entry more.
void PrmCoupe::SetAttributPlan(const ModifAttribut* liste) {
  for (int32_t k = 0; k < fNbPlan; ++k) fAttributPlan[k] = liste[k];
}

void PrmCoupe::SetAttributInter(const ModifAttribut* liste) {
  for (int32_t k = 0; k <= fNbPlan; ++k) fAttributInter[k] = liste[k];
}

// ---- clip planes ----

void PrmCoupe::SetClip(const XPlan* plans, int32_t n) {
  fNbClip = n < 0 ? 0 : (n > kNbPlanMax ? kNbPlanMax : n);
  for (int32_t j = 0; j < fNbClip; ++j) fPlanClip[j] = plans[j];
  fClip = 1;
}

// Makes one clip plane per edge from its two ends and the principal plane's normal, so the section
// planes must be set first. The modulo closes the outline: four corners give edges 0-1, 1-2, 2-3
// and 3-0. Beyond kNbPlanMax corners the rest are dropped, and the closing edge starts from the
// last one kept.
void PrmCoupe::SetClip(const XPoint3* polygone, int32_t n) {
  fNbClip = n < 0 ? 0 : (n > kNbPlanMax ? kNbPlanMax : n);
  const XVecteur3 v = GetPlan(fPrincipal).GetNormal();
  for (int32_t i = 0; i < fNbClip; ++i)
    fPlanClip[i].Init(polygone[i], polygone[(i + 1) % fNbClip], v);
  fClip = 1;
}

// Turns the clip on with the planes already held; a count out of range is brought to 0 so that the
// loops over fPlanClip stay within it.
void PrmCoupe::SetClip() {
  if (fNbClip > kNbPlanMax || fNbClip < 0) fNbClip = 0;
  fClip = 1;
}

// ---- position questions ----

CodeVue PrmCoupe::IsOnPlan(const XPoint3& p, int32_t k) const { return GetPlan(k).Voir(p); }

// Points lying on the plane do not count: visible with on-plane gives kCodeVI, hidden with
// on-plane gives kCodeCA, and only points on both sides give kCodePA. A set with no visible point,
// even an empty one or one wholly on the plane, answers kCodeCA.
CodeVue PrmCoupe::IsOnPlan(int32_t n, const XPoint3* t, int32_t k) const {
  bool visible = false;
  bool cache = false;
  for (int32_t i = 0; i < n; ++i) {
    const CodeVue v = IsOnPlan(t[i], k);
    if (v == kCodeVI) visible = true;
    if (v == kCodeCA) cache = true;
  }
  if (!visible) return kCodeCA;
  return cache ? kCodePA : kCodeVI;
}

CodeVue PrmCoupe::IsOnPlan(const Envelope& e, int32_t k) const {
  return e.VisibleGlobal(GetPlan(k));
}

CodeVue PrmCoupe::IsInInterPlan(const XPoint3& p, int32_t k) const {
  return Domaine(fNbPlan, k, [&](int32_t j) { return IsOnPlan(p, j); });
}

// The whole set is first reduced to one answer per plane and the domain rule works on those,
// unlike Combine, which asks the full question of each point.
CodeVue PrmCoupe::IsInInterPlan(int32_t n, const XPoint3* t, int32_t k) const {
  return Domaine(fNbPlan, k, [&](int32_t j) { return IsOnPlan(n, t, j); });
}

CodeVue PrmCoupe::IsInInterPlan(const Envelope& e, int32_t k) const {
  return Domaine(fNbPlan, k, [&](int32_t j) { return IsOnPlan(e, j); });
}

// The clip keeps what is on the visible side of all its planes, so one hidden answer settles it,
// while an on-plane answer must wait in case a later plane hides the point.
CodeVue PrmCoupe::IsClip(const XPoint3& p) const {
  if (!IsClip()) return kCodeVI;
  CodeVue r = kCodeVI;
  for (int32_t j = 0; j < fNbClip; ++j) {
    const CodeVue v = fPlanClip[j].Voir(p);
    if (v == kCodeCA) return kCodeCA;
    if (v == kCodePA) r = kCodePA;
  }
  return r;
}

// The planes are asked one by one, so an envelope near a corner can cross two of them and answer
// kCodePA although it misses the kept region.
CodeVue PrmCoupe::IsClip(const Envelope& e) const {
  if (!IsClip()) return kCodeVI;
  CodeVue r = kCodeVI;
  for (int32_t j = 0; j < fNbClip; ++j) {
    const CodeVue v = e.VisibleGlobal(fPlanClip[j]);
    if (v == kCodeCA) return kCodeCA;
    if (v == kCodePA) r = kCodePA;
  }
  return r;
}

// The point-set forms: '__CA' when every point answers '__CA', '__VI' when every point answers
// '__VI', otherwise '__PA'.
template <class F>
CodeVue PrmCoupe::Combine(int32_t n, const XPoint3* t, F question) const {
  // Both flags start true, so an empty set answers kCodeCA.
  bool tousCA = true;
  bool tousVI = true;
  for (int32_t i = 0; i < n; ++i) {
    const CodeVue v = question(t[i]);
    if (v != kCodeCA) tousCA = false;
    if (v != kCodeVI) tousVI = false;
  }
  if (tousCA) return kCodeCA;
  return tousVI ? kCodeVI : kCodePA;
}

// The planes come first because a point on a useful plane belongs to the cut (kCodePA), whereas
// the domain loop would call it plainly shown. In that loop kCodeVI from IsInInterPlan means
// outside, so the point is shown as soon as one useful domain holds or touches it, and hidden when
// it lies only in domains that hide all.
CodeVue PrmCoupe::IsAffichable(const XPoint3& p) const {
  if (fType == kSansCoupe) return kCodeVI;
  if (IsClip(p) == kCodeCA) return kCodeCA;
  if (fType == kCoupeSimple) return GetPlan(fPrincipal).Voir(p);
  for (int32_t k = 0; k < fNbPlan; ++k)
    if (IsUtilePlan(k) && IsOnPlan(p, k) == kCodePA) return kCodePA;
  for (int32_t k = 0; k <= fNbPlan; ++k)
    if (IsUtileInterPlan(k) && IsInInterPlan(p, k) != kCodeVI) return kCodeVI;
  return kCodeCA;
}

CodeVue PrmCoupe::IsAffichable(int32_t n, const XPoint3* t) const {
  return Combine(n, t, [this](const XPoint3& p) { return IsAffichable(p); });
}

// Same order as for a point: an envelope crossing a useful plane answers kCodePA before any domain
// is asked.
CodeVue PrmCoupe::IsAffichable(const Envelope& e) const {
  if (fType == kSansCoupe) return kCodeVI;
  if (IsClip(e) == kCodeCA) return kCodeCA;
  if (fType == kCoupeSimple) return e.VisibleGlobal(GetPlan(fPrincipal));
  for (int32_t k = 0; k < fNbPlan; ++k)
    if (IsUtilePlan(k) && IsOnPlan(e, k) == kCodePA) return kCodePA;
  for (int32_t k = 0; k <= fNbPlan; ++k)
    if (IsUtileInterPlan(k) && IsInInterPlan(e, k) != kCodeVI) return kCodeVI;
  return kCodeCA;
}

// A domain that hides all its content is never opaque, whatever its flag says. An index outside
// 0..fNbPlan is reported and answered false, so callers pass over it.
bool PrmCoupe::IsOpaque(int32_t k) const {
  if (k < 0 || k > fNbPlan) {
    Bug(94, __LINE__);
    return false;
  }
  return fOpaque[k] != 0 && !fAttributInter[k].CacheTout();
}

// Here kCodeCA means held by opaque matter and kCodeVI free of it, which is why a clipped-away
// point answers kCodeVI. The first opaque domain holding or touching the point decides. In the
// three-plane section only domain 3 is asked, so a point in domain 1, hidden by plane 2, gets
// kCodeVI.
CodeVue PrmCoupe::IsOpaque(const XPoint3& p) const {
  if (fType == kSansCoupe) return kCodeCA;
  if (IsClip(p) == kCodeCA) return kCodeVI;
  if (fType == kCoupeSimple) return GetPlan(fPrincipal).Voir(p);
  for (int32_t k = 0; k <= fNbPlan; ++k) {
    if (!IsOpaque(k)) continue;
    const CodeVue v = IsInInterPlan(p, k);
    if (v != kCodeVI) return v;
  }
  return kCodeVI;
}

CodeVue PrmCoupe::IsOpaque(int32_t n, const XPoint3* t) const {
  return Combine(n, t, [this](const XPoint3& p) { return IsOpaque(p); });
}

CodeVue PrmCoupe::IsOpaque(const Envelope& e) const {
  if (fType == kSansCoupe) return kCodeCA;
  if (IsClip(e) == kCodeCA) return kCodeVI;
  if (fType == kCoupeSimple) return e.VisibleGlobal(GetPlan(fPrincipal));
  for (int32_t k = 0; k <= fNbPlan; ++k) {
    if (!IsOpaque(k)) continue;
    const CodeVue v = IsInInterPlan(e, k);
    if (v != kCodeVI) return v;
  }
  return kCodeVI;
}

bool PrmCoupe::IsUtilePlan(int32_t k) const {
  if (k < 0 || k >= fNbPlan) {
    Bug(92, __LINE__);
    return false;
  }
  return !fAttributPlan[k].CacheTout();
}

bool PrmCoupe::IsUtileInterPlan(int32_t k) const {
  if (k < 0 || k > fNbPlan) {
    Bug(93, __LINE__);
    return false;
  }
  return !fAttributInter[k].CacheTout();
}

// Counts the domains the envelope lies in or touches, including those that hide all. With three
// planes, one crossing plane 0 alone touches domains 0 and 1 and gives 2, the same as a crossed
// simple section.
int32_t PrmCoupe::GetNbDomaine3D(const Envelope& e) const {
  if (fType == kSansCoupe) return 1;
  if (IsClip(e) == kCodeCA) return 0;
  if (fType == kCoupeSimple) {
    const CodeVue v = e.VisibleGlobal(GetPlan(fPrincipal));
    return v == kCodePA ? 2 : (v == kCodeVI ? 1 : 0);
  }
  int32_t n = 0;
  for (int32_t k = 0; k <= fNbPlan; ++k)
    if (IsInInterPlan(e, k) != kCodeVI) ++n;
  return n;
}

// Adds to the domains one for each useful plane crossed. The envelope crossing plane 0 alone gives
// 1 + 2 = 3, again matching the simple section.
int32_t PrmCoupe::GetNbDomaine(const Envelope& e) const {
  if (fType == kSansCoupe) return 1;
  if (IsClip(e) == kCodeCA) return 0;
  if (fType == kCoupeSimple) {
    const CodeVue v = e.VisibleGlobal(GetPlan(fPrincipal));
    return v == kCodePA ? 3 : (v == kCodeVI ? 1 : 0);
  }
  int32_t n = 0;
  for (int32_t k = 0; k < fNbPlan; ++k)
    if (IsUtilePlan(k) && IsOnPlan(e, k) == kCodePA) ++n;
  for (int32_t k = 0; k <= fNbPlan; ++k)
    if (IsInInterPlan(e, k) != kCodeVI) ++n;
  return n;
}

int32_t PrmCoupe::GetNbPlanOpaque(int32_t k) const {
  if (k < 0 || k > fNbPlan) {
    Bug(95, __LINE__);
    return 0;
  }
  // The test on fNbPlan is needed since a lone domain 0 would otherwise count one plane, while
  // GetPlanOpaque writes none for it.
  if (!IsOpaque(k) || fNbPlan == 0) return 0;
  return k == 0 || k == fNbPlan ? 1 : 2;
}

// `out` needs room for two planes. With three planes, domain 0 gives plane 0; domain 1 gives plane
// 0 reversed, then plane 1; domain 3 gives plane 2 reversed.
int32_t PrmCoupe::GetContourIP(XPlan* out, int32_t k) const {
  if (k < 0 || k > fNbPlan) {
    Bug(788, __LINE__);
    return 0;
  }
  if (fNbPlan == 0) return 0;
  int32_t n = 0;
  if (k > 0) {
    out[n] = fPlan[k - 1];
    out[n++].Inverser();
  }
  if (k < fNbPlan) out[n++] = fPlan[k];
  return n;
}

int32_t PrmCoupe::GetPlanOpaque(XPlan* out, int32_t k) const {
  if (k < 0 || k > fNbPlan) {
    Bug(96, __LINE__);
    return 0;
  }
  if (!IsOpaque(k)) return 0;
  return GetContourIP(out, k);
}

// ---- masks ----

int32_t PrmCoupe::GetContourExterieur(XPlan* out, int32_t k) const {
  // Reversing the contour puts the domain on the visible side of its planes, the side a clip
  // keeps. Plane k - 1, already reversed by GetContourIP, thus returns to its own direction.
  // EcarterP is applied to the plane once turned.
  const int32_t n = GetContourIP(out, k);
  for (int32_t j = 0; j < n; ++j) {
    out[j].Inverser();
    out[j].EcarterP();
  }
  return n;
}

void PrmCoupe::CreeMasqueInterPlan(EqListe& liste, int32_t k) const {
  if (fNbPlan == 0) {
    Bug(97, __LINE__);
    return;
  }
  XPlan plans[2];
  const int32_t n = GetContourExterieur(plans, k);
  if (n == 0) {
    Bug(789, __LINE__);
    return;
  }
  liste.AjouteClip(n, plans);
}

void PrmCoupe::CreeMasqueInterPlan(PrmMasque& prm, int32_t k) const {
  if (EqListe* l = prm.GetMasque()) CreeMasqueInterPlan(*l, k);
}

// Uses the contour as it comes, with the domain on the hidden side, and adds it as a face rather
// than a clip: the domain's inside is masked, not its outside.
void PrmCoupe::CreeAntiMasqueInterPlan(EqListe& liste, int32_t k) const {
  if (fNbPlan == 0) {
    Bug(98, __LINE__);
    return;
  }
  XPlan plans[2];
  const int32_t n = GetContourIP(plans, k);
  if (n > 0) liste.AjouteFac(n, plans);
}

void PrmCoupe::CreeAntiMasqueInterPlan(PrmMasque& prm, int32_t k) const {
  if (EqListe* l = prm.GetMasque()) CreeAntiMasqueInterPlan(*l, k);
}

void PrmCoupe::CreeMasqueClip(PrmMasque& prm) const {
  EqListe* l = prm.GetMasque();
  if (l != nullptr && IsClip()) l->AjouteClip(fNbClip, fPlanClip);
}

void PrmCoupe::CreeMasqueGlobal(PrmMasque& prm) const {
  EqListe* parent = prm.GetMasque();
  if (parent == nullptr) return;
  // The clip and the domains that hide all are gathered in one subgroup, and the parent's
  // AjouteLeSuivant is called only once that subgroup is filled. A missing mask or subgroup leaves
  // the method without effect.
  EqListe* s = parent->GetSGroupe(kCodeCA);
  if (s == nullptr) return;
  s->AjouteFixe(kCodePA);
  if (IsClip()) s->AjouteClip(fNbClip, fPlanClip);
  for (int32_t k = 0; k <= fNbPlan; ++k)
    if (!IsUtileInterPlan(k)) CreeAntiMasqueInterPlan(*s, k);
  parent->AjouteLeSuivant();
}

void PrmCoupe::CacherExtInterplan(PersSur& surface, int32_t k) const {
  XPlan plans[2];
  const int32_t n = fNbPlan == 0 ? 0 : GetContourExterieur(plans, k);
  if (n == 0) {
    Bug(0, __LINE__);
    return;
  }
  // One clip of one plane at a time, built in a small list of its own.
  alignas(16) unsigned char zone[1024];
  for (int32_t j = 0; j < n; ++j) {
    // The list is built in the stack zone and told its size; each turn builds a new one over the
    // last, so nothing may keep a pointer to it after PartVisible returns. A middle domain takes
    // two turns, an end domain one.
    EqListe* l = new (zone) EqListe;
    l->Init(sizeof(zone), kCodeCA);
    l->AjouteFixe(kCodePA);
    l->AjouteClip(1, &plans[j]);
    l->PartVisible(surface);
  }
}
