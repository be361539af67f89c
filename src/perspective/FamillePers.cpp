// Family functors and the per-element driver of the database walk.
#include "perspective/FamillePers.h"

#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "foundation/BilanPers.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersGroupe.h"

namespace {

// Decides which elements a database walk takes, estimates the room each one needs and converts it
// into volumes, masks and objects. The size pass adds each element's estimate to the context's
// totals; the conversion goes through ActionBDD::ActionObj, whose volume and mask work runs
// through DoFamille with one functor per kind. DoFamille and the functors call each other, so a
// family nested in another gets a sub-context inside its parent's. ActionBDD works on the PrmPers
// given to Init, which must be set before either pass.
constexpr const char* kFichierProc = "Source/S2/Pers/S/PersProc";

void Bug(int32_t code, int32_t ligne, const char* classe) {
  gBilanPers.SetBug(code, ligne, kFichierProc, classe);
}

// An element that gives no box is refused even without a clip. With a clip, only the answer
// kCodeCA refuses; any other code lets the element in.
bool BoiteAdmise(ElemBase& e, EqPers* clip) {
  XPoint3 min, max;
  if (!e.GetEncombrement(&min, &max)) return false;
  if (clip == nullptr) return true;
  Envelope b;
  b.InitMinMax(min, max);
  return clip->ExactVoir(b) != kCodeCA;
}

// The mask leaves open a mask sub-list answering as the parent hides interiors, whose global
// entry answers for the box of the whole family, and carry the observer-in-stone mark back.
bool OuvreMasque(PrmPers& sous, PrmPers& parent, ElemBase& chef, int32_t code, const char* nom) {
  if (!sous.InitSousMasque(parent, parent.GetCacheInt())) {
    Bug(code, __LINE__, nom);
    return false;
  }
  sous.GetMasque()->AjouteFixe(kCodePA);
  (void)chef;
  return true;
}
void FermeMasque(PrmPers& sous, PrmPers& parent) {
  parent.AjouteSousMasque();
  parent.SetObsInStone(sous);
}

class CreePersVolume final : public CreePers {
 public:
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase&) override {
    if (sous.InitSousVolume(parent)) return true;
    Bug(828, __LINE__, "CreePersVolume");
    return false;
  }
  void IncPrm(PrmPers&, PrmPers& parent) override { parent.AjouteSousVolume(); }
  void ActionObj(PrmPers& prm, ElemBase& e) override {
    if (!e.IsTransparent()) e.CreeVolume(prm);
  }
  // Goes back through the family entry rather than CreeVolume, so that a child heading a family
  // opens a sub-context of its own. A transparent child is not entered at all, so its own children
  // are left out with it.
  void ActionEnf(PrmPers& prm, ElemBase& c) override {
    if (!c.IsTransparent()) FCreeVolume(c, prm);
  }
};

class CreePersMasque final : public CreePers {
 public:
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase& chef) override {
    return OuvreMasque(sous, parent, chef, 827, "CreePersMasque");
  }
  void IncPrm(PrmPers& sous, PrmPers& parent) override { FermeMasque(sous, parent); }
  void ActionObj(PrmPers& prm, ElemBase& e) override {
    if (!e.IsTransparent()) e.CreeMasque(prm);
  }
  void ActionEnf(PrmPers& prm, ElemBase& c) override {
    if (!c.IsTransparent()) FCreeMasque(c, prm);
  }
};

class CreePersMasqueCoupe final : public CreePers {
 public:
  bool NewPrm(PrmPers& sous, PrmPers& parent, ElemBase& chef) override {
    return OuvreMasque(sous, parent, chef, 820, "CreePersMasqueCoupe");
  }
  void IncPrm(PrmPers& sous, PrmPers& parent) override { FermeMasque(sous, parent); }
  void ActionObj(PrmPers& prm, ElemBase& e) override {
    if (!e.IsTransparent()) e.CreeMasqueCoupe(prm);
  }
  void ActionEnf(PrmPers& prm, ElemBase& c) override {
    if (!c.IsTransparent()) FCreeMasqueCoupe(c, prm);
  }
};

}  // namespace

// The box is asked for first: an element's emptiness is read from a box that may not be computed
// yet.
bool IsChildForPers(ElemBase& e, EqPers* clip, bool tous) {
  // The flags are tested before the box, so a killed or unselected element never has its box asked
  // for.
  if (!e.Is(kElemDessinable) || e.Is(kElemTue)) return false;
  if (!tous && !e.Is(0x8003)) return false;
  return BoiteAdmise(e, clip) && !e.EstVide();
}

// Children are refused here because DoFamille reaches them through their parent; admitted as well,
// they would be converted twice.
bool IsGoodForPers(ElemBase& e, EqPers* clip, bool tous) {
  return e.GetIDPere() == 0 && e.GetIDMere() == 0 && IsChildForPers(e, clip, tous);
}

void DoFamille(ElemBase& e, PrmPers& prm, CreePers& f) {
  // The clip and the selection rule are read from the caller's context and hold for the children
  // even when these go into the sub-context.
  EqPers* clip = prm.GetClip();
  const bool tous = !prm.IsOnlySelect();
  auto enfants = [&](PrmPers& p) {
    for (ElemBase* c : EnfantsDe(&e))
      if (IsChildForPers(*c, clip, tous)) f.ActionEnf(p, *c);
  };
  // A plain element opens no sub-context: its children land beside it, directly in the caller's
  // context.
  if (!e.IsChefDeFamille()) {
    f.ActionObj(prm, e);
    enfants(prm);
    return;
  }
  PrmPers sous;
  // The functors here have already reported their own code (828, 827 or 820) when they return
  // false, so a failed opening leaves two anomalies, and neither the head nor its children are
  // converted.
  if (!f.NewPrm(sous, prm, e)) {
    gBilanPers.SetBug(0, __LINE__, kFichierProc, "ElemBase Famille");
    return;
  }
  f.ActionObj(sous, e);
  enfants(sous);
  // The commit comes last, so that the sub-context already holds the head and its admitted
  // children when the parent takes it in.
  f.IncPrm(sous, prm);
}

void FCreeVolume(ElemBase& e, PrmPers& prm) {
  CreePersVolume f;
  DoFamille(e, prm, f);
}

void FCreeMasque(ElemBase& e, PrmPers& prm) {
  CreePersMasque f;
  DoFamille(e, prm, f);
}

void FCreeMasqueCoupe(ElemBase& e, PrmPers& prm) {
  CreePersMasqueCoupe f;
  DoFamille(e, prm, f);
}

// ---- sizes ----

void SizeBufPers::Inc(const SizeBufPers& a) {
  fVolume += a.fVolume, fMasque += a.fMasque, fCoupe += a.fCoupe;
  fSeg += a.fSeg, fFac += a.fFac, fCer += a.fCer, fPnt += a.fPnt, fGroupe += a.fGroupe;
}

void SizeBufPers::Multiplie(uint32_t n) {
  fVolume *= n, fMasque *= n, fCoupe *= n;
  fSeg *= n, fFac *= n, fCer *= n, fPnt *= n, fGroupe *= n;
}

// ---- ActionBDD ----

void ActionBDD::Init() {
  fPrm = nullptr;
  fVolume = fMasque = fMasqueCoupe = 0;
  fSeg = true, fFac = fCer = fPnt = false;
}

void ActionBDD::Init(PrmPers* prm) {
  fPrm = prm;
  fSeg = prm->IsSeg(), fFac = prm->IsFac(), fCer = prm->IsCer(), fPnt = prm->IsPnt();
}

bool ActionBDD::IsRien() const {
  if (fVolume != 0 || fMasque != 0 || fMasqueCoupe != 0) return false;
  return !fSeg && !fFac && !fCer && !fPnt;
}

// Adds up the element and, by recursion, its descendants. Children are counted without the
// IsChildForPers test that the conversion applies, so the estimate may cover elements that are not
// converted.
SizeBufPers ActionBDD::FGetTailleObjet(ElemBase& e) {
  PrmPers& prm = *fPrm;
  SizeBufPers t;
  t.fSeg = fSeg ? static_cast<uint32_t>(e.GetTailleSeg(prm)) : 0;
  t.fFac = fFac ? static_cast<uint32_t>(e.GetTailleFac(prm)) : 0;
  t.fCer = fCer ? static_cast<uint32_t>(e.GetTailleCer(prm)) : 0;
  t.fPnt = fPnt ? static_cast<uint32_t>(e.GetTaillePnt(prm)) : 0;
  // A head takes one group more than a plain element: a plain element whose one child is a
  // childless head counts 2 + 3 = 5 groups.
  t.fGroupe = (e.IsChefDeFamille() ? 3 : 2) * PersGroupe::EvalueTaille();
  if (fVolume != 0) t.fVolume = static_cast<uint32_t>(e.GetTailleVolume(prm));
  if (fMasque != 0)
    t.fMasque = static_cast<uint32_t>(e.GetTailleMasque(prm));
  else if (fMasqueCoupe != 0)
    t.fCoupe = static_cast<uint32_t>(e.GetTailleMasqueCoupe(prm));
  for (ElemBase* c : EnfantsDe(&e)) t.Inc(FGetTailleObjet(*c));
  return t;
}

SizeBufPers ActionBDD::CalculeTailleObjet(ElemBase& e) {
  SizeBufPers t = FGetTailleObjet(e);
  // This clears the group bytes too, so with no kind of object asked for only the volumes and
  // masks count.
  if (!fSeg && !fFac && !fCer && !fPnt) t.RAZTailleObj();
  uint32_t n = 1;
  // Unless IsCacheSansCoupe holds, the estimate is multiplied by the number of domains found for
  // the box: 3 domains triple every count, and an element without a box counts for nothing.
  if (!fPrm->IsCacheSansCoupe()) {
    XPoint3 min, max;
    n = 0;
    if (e.GetEncombrement(&min, &max)) {
      Envelope b;
      b.InitMinMax(min, max);
      n = static_cast<uint32_t>(fPrm->GetNbDomaine(b));
    }
  }
  t.Multiplie(n);
  return t;
}

void ActionBDD::MAJTailleObjet(ElemBase& e) {
  const SizeBufPers t = CalculeTailleObjet(e);
  // FGetTailleObjet fills either fMasque or fCoupe, not both, so their sum is simply the room for
  // whichever kind of mask this pass makes.
  fPrm->MAJTailles(t.fVolume, t.fMasque + t.fCoupe, t.fSeg + t.fFac + t.fCer + t.fPnt + t.fGroupe);
}

void ActionBDD::ActionObj(ElemBase& e) {
  PrmPers& prm = *fPrm;
  // A transparent element keeps its whole family out of the volumes and masks, opaque children
  // included.
  if (!e.IsTransparent()) {
    if (fVolume != 0) FCreeVolume(e, prm);
    if (fMasque != 0)
      FCreeMasque(e, prm);
    else if (fMasqueCoupe != 0)
      FCreeMasqueCoupe(e, prm);
  }
  if (!fSeg && !fFac && !fCer && !fPnt) return;
  PrmPers sous;
  // A failure here loses the element's objects only; the volumes and masks made above stay in the
  // context.
  if (!sous.InitSousObjet(prm)) {
    gBilanPers.SetBug(791, __LINE__, kFichierProc, "ActionBDD");
    return;
  }
  if (fMasqueCoupe != 0)
    e.FCreeObjCoupe(sous);
  else
    e.FCreeObj(sous, prm.IsOnlySelect() ? 0 : 1);
  prm.AjouteSousObjet();
}
