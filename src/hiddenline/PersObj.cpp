// The output object interface's own behaviour and the point mark.
#include "hiddenline/PersObj.h"

#include <new>

#include "foundation/BilanPers.h"
#include "hiddenline/ColorLight.h"
#include "hiddenline/DessinPers.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/ServicesPers.h"

namespace {
const char kFichier[] = "Source/S2/Pers/S/PersObj";
}

thread_local PersGroupe* PersObj::fAuxil = nullptr;

// The group object itself is built at the start of the buffer and its members follow it there, so
// octets counts the whole buffer, group included. Nothing is allocated: the buffer stays the
// caller's and must outlive every use of fAuxil on this thread. A second call replaces the group
// without destroying the former one.
void PersObj::InitAuxil(void* buffer, uint32_t octets) {
  fAuxil = new (buffer) PersGroupe;
  fAuxil->Init(octets);
}

void PersObj::Signale(int32_t code, int32_t ligne, const char* fichier, const char* classe) {
  gBilanPers.SetBug(code, ligne, fichier, classe);
}

void PersObj::Vider() { Signale(257, __LINE__, kFichier, "PersObj"); }

void PersObj::Modifier(const ModifAttribut& m) { m.Modifier(fAttribut); }

void PersObj::ModifierSegFixe(const ModifAttribut& m) { m.Modifier(fAttribut); }

// ---- PersPnt ----

PersPnt& PersPnt::Init() { return Init(XPoint3(), 0.0, kCodeVI); }

PersPnt& PersPnt::Init(const XPoint3& p) { return Init(p, 0.0, kCodeVI); }

// The lit colour is not touched here, so a mark set up again keeps the colour it had until Colorer
// or LumiereSimple runs.
PersPnt& PersPnt::Init(const XPoint3& p, double taille, CodeVue code) {
  PersObj::Init();
  SetAttribut();
  fPoint = p;
  fTaillePoint = taille;
  fCoupe = code;
  return *this;
}

PersPnt& PersPnt::Init(const PersPnt& p) {
  PersObj::Init();
  SetAttribut(p);
  fPoint = p.fPoint;
  fTaillePoint = p.fTaillePoint;
  fCoupe = p.fCoupe;
  return *this;
}

PersObj* PersPnt::Copie(void* dest, uint32_t capacite) {
  PersPnt* p = new (dest) PersPnt;
  p->SetTaille(capacite);
  p->Init(*this);
  return p;
}

// The box is the point alone; the mark's size does not widen it.
Envelope PersPnt::GetVolume() {
  Envelope e;
  e.Init(fPoint);
  return e;
}

void PersPnt::Trace(DessinPers* d) {
  // Tested before the state, so a hidden mark without an attribute is reported too.
  if (fAttribut.EstVide()) {
    Signale(591, __LINE__, kFichier, "PersPnt");
    return;
  }
  if (fCoupe != kCodeCA) d->DrawPntB(fPoint, fTaillePoint, fAttribut);
}

uint32_t PersPnt::GetTailleBDD() {
  ServicesPers* s = GetServicesPers();
  // Zero in the same two cases where GetBDD writes nothing, so that the room asked for and the
  // writing agree.
  return fCoupe == kCodeCA || s == nullptr ? 0 : s->TailleElement(ElementResultat::kPntB);
}

void PersPnt::GetBDD(BaseDD* b, Projection* p) {
  ServicesPers* s = GetServicesPers();
  if (s == nullptr || fCoupe == kCodeCA) return;
  s->AjoutePntB(b, p != nullptr ? s->ProjettePlan(p, fPoint) : fPoint, fTaillePoint, fAttribut);
}

void PersPnt::Colorer(const ColorLight& l) {
  fCouleur = l.GetCouleur(fPoint, fCouleur, fAttribut.GetCouleurSeg());
}

void PersPnt::PartVisible(EqPers& masque) {
  // Hiding is one way: a mark already hidden stays so, and the mask is not even asked.
  if (fCoupe == kCodeCA) return;
  if (masque.VoirP(fPoint) == kCodeCA) fCoupe = kCodeCA;
}

void PersPnt::PartieVisible(PersGroupe& out, EqPers& masque) {
  // Only a '__VI' answer counts here and only '__CA' in PartieCache, so a point answered '__PA'
  // goes out through neither of them, while PartieVisibleCache places every mark that is not
  // hidden.
  if (fCoupe != kCodeCA && masque.VoirP(fPoint) == kCodeVI) out.Ajoute(*this);
}

void PersPnt::PartieCache(PersGroupe& out, EqPers& masque) {
  if (fCoupe != kCodeCA && masque.VoirP(fPoint) == kCodeCA) out.Ajoute(*this);
}

void PersPnt::PartieVisibleCache(PersGroupe& vis, PersGroupe& cac, EqPers& masque) {
  if (fCoupe == kCodeCA) return;
  if (masque.VoirP(fPoint) == kCodeVI)
    vis.Ajoute(*this);
  else
    cac.Ajoute(*this);
}

void PersPnt::Intersection(PersGroupe& out, const XPlan& q) {
  if (q.Distance(fPoint) <= fTaillePoint) out.Ajoute(*this);
}
