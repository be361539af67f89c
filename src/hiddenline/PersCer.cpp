// The circle output object: cutting by masks over the turn, splitting into groups, lighting and
// tracing as arcs.
#include "hiddenline/PersCer.h"

#include <new>

#include "foundation/BilanPers.h"
#include "hiddenline/ColorLight.h"
#include "hiddenline/DessinPers.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersGroupe.h"

namespace {
const char kFichier[] = "Source/S2/Pers/S/PersCer";
void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "PersCer"); }
}  // namespace

PersCer& PersCer::Init() {
  PersObj::Init();
  fCercle.Init();
  SetAttribut();
  fCoupe.Vider();
  return *this;
}

PersCer& PersCer::Init(const PCercle& c) {
  Init();
  fCercle = c;
  return *this;
}

PersCer& PersCer::Init(const PCercle& c, const Attribut& a) {
  Init(c);
  SetAttribut(a);
  return *this;
}

PersCer& PersCer::Init(const PCercle& c, CoupSeg& coupe, const Attribut& a) {
  PersObj::Init();
  fCercle = c;
  SetAttribut(a);
  fCoupe.Init(coupe);
  return *this;
}

PersCer& PersCer::Init(const PersCer& autre, CoupSeg& coupe, const Attribut& a) {
  return Init(autre.fCercle, coupe, a);
}

PersCer& PersCer::Init(const PersCer& autre, CoupSeg& coupe) {
  return Init(autre.fCercle, coupe, autre.fAttribut);
}

PersCer& PersCer::Init(PersCer& autre) {
  Init(autre, autre.fCoupe);
  fCouleur = autre.fCouleur;
  return *this;
}

PersCer& PersCer::Init(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  Init();
  fCercle.Init(a, b, c);
  return *this;
}

PersCer& PersCer::Init(const XPoint3& centre, const XVecteur3& normale, double rayon) {
  Init();
  fCercle.Init(centre, normale, rayon);
  return *this;
}

PersCer& PersCer::SetCoupe(CodeVue code) {
  fCoupe.Init(code);
  fTaille = 0;
  return *this;
}

PersCer& PersCer::SetCoupe(CoupSeg& coupe) {
  fCoupe.Init(coupe);
  fTaille = 0;
  return *this;
}

PersCer& PersCer::SetCoupe(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  fCercle.SetCoupe(a, b, c);
  fCercle.GetCoupInterne(fCoupe);
  fTaille = 0;
  return *this;
}

XPoint3 PersCer::GetMillieuSousElement(int32_t i) {
  const int64_t a = GetCoefDebutSousElement(i);
  const int64_t b = GetCoefFinSousElement(i);
  return GetPoint(static_cast<int32_t>((a + b) / 2));
}

uint32_t PersCer::GetTailleCopie() { return EvalueTaille(fCoupe.GetNbCoupure()); }

uint32_t PersCer::SetTaille(uint32_t n) {
  ChangeTailleMax(n);
  fCoupe.SetMaxCoupure(CoupSeg::GetNbCoupure(n > Fixe() ? n - Fixe() : 0));
  return n;
}

void PersCer::SetVraieTaille() {
  fCoupe.SetVraieTaille();
  CalculTaille();
  ChangeTailleMax(fTaille);
}

PersObj* PersCer::Copie(void* dest, uint32_t capacite) {
  PersCer* c = new (dest) PersCer;
  c->SetTaille(capacite);
  c->Init(*this);
  return c;
}

void PersCer::Trace(DessinPers* d) {
  if (fAttribut.EstVide()) {
    Bug(590, __LINE__);
    return;
  }
  fAttribut.SelectPen(d);
  if (EstPlein()) {
    d->DrawArc(GetDebut(), GetFin(), GetMillieu(), 1);
    return;
  }
  const int32_t n = GetNbSousElement();
  for (int32_t i = 0; i < n; ++i)
    d->DrawArc(GetDebutSousElement(i), GetFinSousElement(i), GetMillieuSousElement(i), 0);
}

void PersCer::TestVide() {
  if (fCercle.EstVide()) SetCoupe(kCodeCA);
}

void PersCer::Vider() {
  fCoupe.Vider();
  fTaille = 0;
}

void PersCer::Colorer(const ColorLight& l) {
  fCouleur = l.GetCouleur(fCercle.GetCentre(), fCouleur, fAttribut.GetCouleurSeg());
}

void PersCer::KillPetitSeg() {
  fCoupe.KillPetitSeg();
  fTaille = 0;
}

void PersCer::CacherTout() {
  fCoupe.Vider();
  SetCoupe(kCodeCA);
}

void PersCer::PartVisible(EqPers& masque) {
  if (fCoupe.VisibleGlobal() == kCodeCA) return;
  CoupSegE w;
  masque.Couper(fCercle, w);
  if (w.VisibleGlobal() == kCodeVI) return;
  fCoupe.AjouterPA(w, kCodeCA);
  fTaille = 0;
}

void PersCer::PartieVisible(PersGroupe& out, EqPers& masque) {
  if (fCoupe.VisibleGlobal() == kCodeCA) return;
  if (out.IsNotTailleDispo(EvalueTaille())) {
    Bug(268, __LINE__);
    return;
  }
  CoupSegE w;
  masque.Couper(fCercle, w);
  w.AjouterPA(fCoupe, kCodeCA);
  if (w.VisibleGlobal() != kCodeCA) out.AjouteCer(*this, w);
}

void PersCer::PartieCache(PersGroupe& out, EqPers& masque) {
  if (out.IsNotTailleDispo(EvalueTaille())) {
    Bug(269, __LINE__);
    return;
  }
  CoupSegE w;
  masque.Couper(fCercle, w);
  w.AjouterPA(fCoupe, kCodeCA);
  if (w.VisibleGlobal() == kCodeVI) return;
  w.Inverser();
  out.AjouteCer(*this, w);
}

void PersCer::PartieVisibleCache(PersGroupe& vis, PersGroupe& cac, EqPers& masque) {
  if (vis.IsNotTailleDispo(EvalueTaille())) {
    Bug(270, __LINE__);
    return;
  }
  CoupSegE w;
  masque.Couper(fCercle, w);
  CoupSegE w2;
  w2.Init(w);
  w2.Inverser();
  w.AjouterPA(fCoupe, kCodeCA);
  w2.AjouterPA(fCoupe, kCodeCA);
  if (w.VisibleGlobal() != kCodeCA) vis.AjouteCer(*this, w);
  if (w2.VisibleGlobal() != kCodeCA) cac.AjouteCer(*this, w2);
}
