// The circle output object: cutting by masks over the turn, splitting into groups, lighting,
// tracing as arcs and writing back as elements.
#include "hiddenline/PersCer.h"

#include <algorithm>
#include <new>
#include <vector>

#include "foundation/BilanPers.h"
#include "hiddenline/ColorLight.h"
#include "hiddenline/DessinPers.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/ServicesPers.h"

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

// Unlike the other overloads that take a PersCer, this one carries the colour over too; the others
// leave fCouleur as it was.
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

// Whatever changes the pieces sets fTaille back to 0, since the size held there may no longer
// match the record; CalculTaille works it out again from the record's room.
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
  // The circle must have taken its arc first: the record is filled from the stretch that the
  // circle itself holds.
  fCercle.GetCoupInterne(fCoupe);
  fTaille = 0;
  return *this;
}

XPoint3 PersCer::GetMillieuSousElement(int32_t i) {
  // Added in 64 bits because two positions late in the turn can sum past int32_t; their mean lies
  // between them, so the cast back is exact.
  const int64_t a = GetCoefDebutSousElement(i);
  const int64_t b = GetCoefFinSousElement(i);
  return GetPoint(static_cast<int32_t>((a + b) / 2));
}

uint32_t PersCer::GetTailleCopie() { return EvalueTaille(fCoupe.GetNbCoupure()); }

uint32_t PersCer::SetTaille(uint32_t n) {
  ChangeTailleMax(n);
  // The record gets what is left of n after the fixed fields, turned into a number of cuts. An n
  // no larger than those fields gives 0 instead of wrapping round as unsigned.
  fCoupe.SetMaxCoupure(CoupSeg::GetNbCoupure(n > Fixe() ? n - Fixe() : 0));
  return n;
}

void PersCer::SetVraieTaille() {
  // The order counts: the record shrinks first, the size is then taken from its new room, and that
  // size becomes the maximum.
  fCoupe.SetVraieTaille();
  CalculTaille();
  ChangeTailleMax(fTaille);
}

PersObj* PersCer::Copie(void* dest, uint32_t capacite) {
  PersCer* c = new (dest) PersCer;
  // The room is set before the pieces are copied, so that the copy's record can keep them in place
  // behind the object. dest must offer capacite bytes.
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
  // Position kTour / 2 is the far side of the circle, so a whole circle is passed as start,
  // opposite point and quarter point, and the final 1 tells it from an arc.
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
  // The light is taken at the centre only, so the whole circle gets one colour.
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

// Cuts the object in place by merging the mask's hidden stretches into its record. With 0 to 1/2
// of the turn visible and a mask hiding 1/4 to 3/4, 0 to 1/4 stays visible. A mask that hides
// nothing leaves record and size untouched.
void PersCer::PartVisible(EqPers& masque) {
  if (fCoupe.VisibleGlobal() == kCodeCA) return;
  CoupSegE w;
  masque.Couper(fCercle, w);
  if (w.VisibleGlobal() == kCodeVI) return;
  fCoupe.AjouterPA(w, kCodeCA);
  fTaille = 0;
}

// Merges the other way round from PartVisible: this object's hidden stretches go into the local w,
// so its own record stays whole for further masks and out receives the result.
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
  // Inverted after the merge, so what the record already hid counts as hidden: visible 0 to 1/2
  // with a mask over 1/4 to 3/4 gives 1/4 to the end of the turn.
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
  // Inverted before the merge, unlike PartieCache: w2 keeps only what this mask newly hides.
  // Visible 0 to 1/2 with a mask over 1/4 to 3/4 puts 0 to 1/4 in vis and 1/4 to 1/2 in cac.
  w2.Inverser();
  w.AjouterPA(fCoupe, kCodeCA);
  w2.AjouterPA(fCoupe, kCodeCA);
  if (w.VisibleGlobal() != kCodeCA) vis.AjouteCer(*this, w);
  if (w2.VisibleGlobal() != kCodeCA) cac.AjouteCer(*this, w2);
}

// ---- writing back into a database ----

uint32_t PersCer::GetTailleBDD() {
  const int32_t n = GetNbSousElement();
  if (n <= 0) return 0;
  ServicesPers* s = GetServicesPers();
  const uint32_t u = static_cast<uint32_t>(n);
  if (s == nullptr) return 0;
  // The stretches together make at most one turn of 48 steps, and each may add one partial chord:
  // u + 48 chords, 2 * u + 96 ends. Three stretches need at most 51 chords and 102 ends. GetBDD
  // with a projection asks for the same room.
  return std::max(s->TailleElement(ElementResultat::kCercle) * u,
                  s->TailleMultiFace(2 * u + 96, u + 48, 0, 0));
}

void PersCer::GetBDD(BaseDD* b) {
  ServicesPers* s = GetServicesPers();
  if (s == nullptr || EstVide()) return;
  // The database takes start, end and a point between.
  if (EstPlein()) {
    const XPoint3 trois[3] = {GetPoint(0), GetPoint(kTour / 2), GetPoint(kTour / 4)};
    s->AjouteCercle(b, trois, true, fAttribut);
    return;
  }
  const int32_t n = GetNbSousElement();
  for (int32_t i = 0; i < n; ++i) {
    const XPoint3 trois[3] = {GetDebutSousElement(i), GetFinSousElement(i),
                              GetMillieuSousElement(i)};
    if (!s->AjouteCercle(b, trois, false, fAttribut)) return;
  }
}

void PersCer::GetBDD(BaseDD* b, Projection* p) {
  ServicesPers* s = GetServicesPers();
  if (s == nullptr) return;
  const int32_t n = GetNbSousElement();
  if (n <= 0) return;
  // Chord ends in pairs, each chord with its own two points, hence size() / 2 chords below.
  std::vector<XPoint3> bouts;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t debut = GetCoefDebutSousElement(i);
    const int32_t fin = GetCoefFinSousElement(i);
    XPoint3 a = s->ProjettePlan(p, GetPoint(debut));
    // Steps counted from the start, so that no position overflows past the end of the turn.
    for (int64_t t = static_cast<int64_t>(debut) + kPasCorde; t < fin; t += kPasCorde) {
      const XPoint3 c = s->ProjettePlan(p, GetPoint(static_cast<int32_t>(t)));
      // The start a stays put when the projected step is too short, so short steps add up to one
      // chord instead of leaving a gap.
      if (c.EstProcheDe(a)) continue;
      bouts.push_back(a);
      bouts.push_back(c);
      a = c;
    }
    // The loop stops short of fin, so this closes the last partial step: a stretch of two and a
    // half steps gives chords ending at 1, 2 and 2.5.
    const XPoint3 c = s->ProjettePlan(p, GetPoint(fin));
    if (!c.EstProcheDe(a)) {
      bouts.push_back(a);
      bouts.push_back(c);
    }
  }
  const uint32_t u = static_cast<uint32_t>(n);
  switch (s->EcritAretes(b, s->TailleMultiFace(2 * u + 96, u + 48, 0, 0), bouts.data(),
                         static_cast<int32_t>(bouts.size() / 2), fAttribut)) {
    case ServicesPers::Aretes::kEcrites: break;
    case ServicesPers::Aretes::kSansPlace: Bug(638, __LINE__); break;
    case ServicesPers::Aretes::kRemiseAZero: Bug(639, __LINE__); break;
  }
}
