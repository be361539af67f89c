// The per-element driver of the database walk.
#include "perspective/ActionBDD.h"

#include "database/ElemBase.h"
#include "foundation/BilanPers.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/VolPers.h"

namespace {

constexpr const char* kFichierProc = "Source/S2/Pers/S/PersProc";

// The element and every member of its family.
uint32_t Membres(ElemBase& e) {
  uint32_t n = 1;
  for (ElemBase* c : EnfantsDe(&e)) n += Membres(*c);
  return n;
}

}  // namespace

// ---- sizes ----

void TailleFamillePers::Inc(const TailleFamillePers& a) {
  fVolume += a.fVolume, fMasque += a.fMasque, fCoupe += a.fCoupe;
  fSeg += a.fSeg, fFac += a.fFac, fCer += a.fCer, fPnt += a.fPnt, fGroupe += a.fGroupe;
}

void TailleFamillePers::Multiplie(uint32_t n) {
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

TailleFamillePers ActionBDD::FGetTailleObjet(ElemBase& e) {
  PrmPers& prm = *fPrm;
  TailleFamillePers t;
  t.fSeg = fSeg ? static_cast<uint32_t>(e.GetTailleSeg(prm)) : 0;
  t.fFac = fFac ? static_cast<uint32_t>(e.GetTailleFac(prm)) : 0;
  t.fCer = fCer ? static_cast<uint32_t>(e.GetTailleCer(prm)) : 0;
  t.fPnt = fPnt ? static_cast<uint32_t>(e.GetTaillePnt(prm)) : 0;
  t.fGroupe = (e.IsChefDeFamille() ? 3 : 2) * PersGroupe::EvalueTaille();
  if (fVolume != 0) t.fVolume = static_cast<uint32_t>(e.GetTailleVolume(prm));
  if (fMasque != 0)
    t.fMasque = static_cast<uint32_t>(e.GetTailleMasque(prm));
  else if (fMasqueCoupe != 0)
    t.fCoupe = static_cast<uint32_t>(e.GetTailleMasqueCoupe(prm));
  for (ElemBase* c : EnfantsDe(&e)) t.Inc(FGetTailleObjet(*c));
  return t;
}

TailleFamillePers ActionBDD::CalculeTailleObjet(ElemBase& e) {
  TailleFamillePers t = FGetTailleObjet(e);
  if (!fSeg && !fFac && !fCer && !fPnt) t.RAZTailleObj();
  uint32_t n = 1;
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
  // Under sections each domain takes the two groups counted above (its own sub-group and that of
  // the objects); the pass's sub-group for the element, and the sub-group that gathers the section
  // faces and domains of the element and of each member of its family, come on top.
  if (fMasqueCoupe != 0 && n > 0 && (fSeg || fFac || fCer || fPnt))
    t.fGroupe += (1 + Membres(e)) * PersGroupe::EvalueTaille();
  return t;
}

void ActionBDD::MAJTailleObjet(ElemBase& e) {
  const TailleFamillePers t = CalculeTailleObjet(e);
  fPrm->MAJTailles(t.fVolume, t.fMasque + t.fCoupe, t.fSeg + t.fFac + t.fCer + t.fPnt + t.fGroupe);
}

// The element's masks, and its objects' own masks, read the volume its volumes pass has just
// built.
void ActionBDD::ActionObj(ElemBase& e) {
  PrmPers& prm = *fPrm;
  const VolPers::Retenue retenue(&e);
  if (!e.IsTransparent()) {
    if (fVolume != 0) FCreeVolume(e, prm);
    if (fMasque != 0)
      FCreeMasque(e, prm);
    else if (fMasqueCoupe != 0)
      FCreeMasqueCoupe(e, prm);
  }
  if (!fSeg && !fFac && !fCer && !fPnt) return;
  PrmPers& sous = fSous;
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
