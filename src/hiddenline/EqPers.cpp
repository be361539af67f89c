// The mask interface and the masks made of planes: fixed answers, convex plane sets and the faces
// of concave outlines.
//
// Faclip questions: result = fVueInit; each plane in order answers for the thing; its answer fVue
// escapes at once, '__PA' makes the result '__PA'. Faclip cuts: out = the whole thing at
// fVueInit; each plane's own cut (visible pieces on its visible side) merges into out with fVue
// dominant (union for the face form, intersection for the clip form), skipping cuts that are
// wholly fVueInit, and the walk stops as soon as out is wholly fVue.
#include "hiddenline/EqPers.h"

#include <cstring>
#include <new>

#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "geometry/Geo3D.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/PCercle.h"
#include "hiddenline/PersObj.h"

namespace {
// The label registered with each report from here, beside a line number of this source; it differs
// from this source's own path.
const char kFichier[] = "Source/S2/Pers/S/PMasque";
}

// The line comes in as an argument because __LINE__ expands where it is written: taken here, it
// would give the same number for every report.
void EqPers::Signale(int32_t code, int32_t ligne, const char* classe) {
  gBilanPers.SetBug(code, ligne, kFichier, classe);
}

CodeVue EqPers::GetVue() {
  Signale(9, __LINE__, "EqPers");
  return kCodeCA;
}
void EqPers::SetVue() { Signale(6, __LINE__, "EqPers"); }
void EqPers::SetVue(CodeVue) { Signale(7, __LINE__, "EqPers"); }
void EqPers::SetVue(CodeVue, CodeVue) { Signale(8, __LINE__, "EqPers"); }

// ---- EqFixe ----

EqFixe& EqFixe::Init(CodeVue v, CodeVue vi) {
  // This resets fTaille to 0, so the size has to be set after it.
  EqPers::Init();
  SetVue(v, vi);
  fTaille = sizeof(EqFixe);
  return *this;
}

EqPers* EqFixe::Copie(void* dest, uint32_t capacite) {
  EqFixe* e = new (dest) EqFixe;
  e->Init(fVue, fVueInit);
  e->SetTaille(capacite);
  return e;
}

void EqFixe::Couper(const XPoint3*, CoupSeg& out) { out.Init(fVueInit); }
void EqFixe::Couper(const PCercle&, CoupSeg& out) { out.Init(fVueInit); }
void EqFixe::Couper(const XPoint3*, CoupFac& out) { out.Init(fVueInit); }

// Any pair that passes both tests hides the object whole: ('__CA', '__CA') and ('__PA', '__CA')
// do, while ('__PA', '__VI') returns at the second test.
void EqFixe::PartVisible(PersObj& obj) {
  if (fVue == kCodeVI) return;
  if (fVue == kCodePA && fVueInit != kCodeCA) return;
  obj.CacherTout();
}

// ---- Faclip ----

Faclip& Faclip::InitPaire(CodeVue v, CodeVue vi) {
  EqPers::Init();
  SetVue(v, vi);
  return *this;
}

Faclip& Faclip::InitFac(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4) {
  InitFac();
  SetPlan(p1, p2, p3, p4);
  return *this;
}
Faclip& Faclip::InitFac(int32_t n, const XPlan* t) {
  InitFac();
  SetPlan(n, t);
  return *this;
}
// The order is binding: Orienter walks fNbElem planes and aims at fVueInit, so both the pair and
// the planes must be in place. If the planes did not fit, the mask is empty and the orientation
// does nothing.
Faclip& Faclip::InitFac(int32_t n, const XPlan* t, const XPoint3& p) {
  InitFac(n, t);
  Orienter(p);
  return *this;
}
Faclip& Faclip::InitClip(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4) {
  InitClip();
  SetPlan(p1, p2, p3, p4);
  return *this;
}
Faclip& Faclip::InitClip(int32_t n, const XPlan* t) {
  InitClip();
  SetPlan(n, t);
  return *this;
}
Faclip& Faclip::InitClip(int32_t n, const XPlan* t, const XPoint3& p) {
  InitClip(n, t);
  Orienter(p);
  return *this;
}
// '__VI' gives ('__CA', '__VI'), '__CA' gives the face pair ('__VI', '__CA'), and '__PA' gives
// ('__VI', '__PA'). In each case the code passed ends up as fVueInit, which is what lets Copie
// rebuild a pair from fVueInit alone.
Faclip& Faclip::InitFaclip(CodeVue code) {
  return code == kCodeVI ? InitClip() : InitPaire(kCodeVI, code);
}
Faclip& Faclip::InitFaclip(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4,
                           CodeVue code) {
  InitFaclip(code);
  SetPlan(p1, p2, p3, p4);
  return *this;
}
Faclip& Faclip::InitFaclip(int32_t n, const XPlan* t, CodeVue code) {
  InitFaclip(code);
  SetPlan(n, t);
  return *this;
}
Faclip& Faclip::InitFaclip(int32_t n, const XPlan* t, const XPoint3& p, CodeVue code) {
  InitFaclip(n, t, code);
  Orienter(p);
  return *this;
}

bool Faclip::SetPlan(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4) {
  const XPlan t[4] = {p1, p2, p3, p4};
  return SetPlan(4, t);
}

// Replaces the whole set; a zero or negative n empties it. The planes are copied as raw bytes, so
// t must not overlap the planes already in the record.
bool Faclip::SetPlan(int32_t n, const XPlan* t) {
  if (n < 0) n = 0;
  // The planes lie directly behind the record in its buffer, so the check must come before the
  // copy, which would otherwise write past the capacity.
  if (EvalueTaille(n) > GetTailleMax()) {
    Signale(0, __LINE__, "Faclip");
    return false;
  }
  if (n > 0) std::memcpy(static_cast<void*>(Eq()), t, sizeof(XPlan) * static_cast<size_t>(n));
  fNbElem = n;
  // Zero marks the size as out of date; CalculTaille derives it again from the count.
  fTaille = 0;
  return true;
}

bool Faclip::AjouteEq(int32_t n, const XPlan* t) {
  if (n <= 0) return true;
  if (EvalueTaille(fNbElem + n) > GetTailleMax()) {
    Signale(0, __LINE__, "Faclip");
    return false;
  }
  std::memcpy(static_cast<void*>(Eq() + fNbElem), t, sizeof(XPlan) * static_cast<size_t>(n));
  fNbElem += n;
  fTaille = 0;
  return true;
}

// Second half of adding in place: the new planes become part of the mask only here, when the count
// takes them in.
bool Faclip::AjouteEq(int32_t n) {
  if (n <= 0) return true;
  if (EvalueTaille(fNbElem + n) > GetTailleMax()) {
    Signale(0, __LINE__, "Faclip");
    return false;
  }
  fNbElem += n;
  fTaille = 0;
  return true;
}

// The count does not move, so a second call before AjouteEq(1) returns the same slot.
XPlan* Faclip::GetNouvelleEq() {
  if (EvalueTaille(fNbElem + 1) > GetTailleMax()) {
    Signale(0, __LINE__, "Faclip");
    return nullptr;
  }
  return Eq() + fNbElem;
}

// Each plane is turned by itself. For a face pair p must therefore be a hidden point, for a clip
// pair a point inside the window.
void Faclip::Orienter(const XPoint3& p) {
  for (int32_t i = 0; i < fNbElem; ++i) Eq()[i].Orienter(p, fVueInit);
}

// The capacity must be set first, since SetPlan checks against it, and the Init calls leave it
// alone.
EqPers* Faclip::Copie(void* dest, uint32_t capacite) {
  Faclip* f = new (dest) Faclip;
  f->SetTaille(capacite);
  f->InitFaclip(fNbElem, Eq(), fVueInit);
  return f;
}

// For a face pair ('__VI', '__CA'), plane answers '__CA', '__PA', '__VI' give '__VI': the '__PA'
// is only provisional until the last plane has been asked. Without the third plane the result is
// '__PA'. An empty mask answers fVueInit.
template <class F>
CodeVue Faclip::Question(F reponse) {
  CodeVue r = fVueInit;
  for (int32_t i = 0; i < fNbElem; ++i) {
    const CodeVue c = reponse(Eq()[i]);
    if (c == fVue) return fVue;
    if (c == kCodePA) r = kCodePA;
  }
  return r;
}

CodeVue Faclip::Voir(const Envelope& e) {
  // The box's state is tested once here, outside the walk, rather than again for each plane.
  if (e.EstPrete()) return Question([&](const XPlan& q) { return e.VisibleGlobalPrete(q); });
  return Question([&](const XPlan& q) { return e.VisibleGlobal(q); });
}
CodeVue Faclip::VoirP(const XPoint3& p) {
  return Question([&](const XPlan& q) { return q.Voir(p); });
}
CodeVue Faclip::Voir4P(const XPoint3* t) {
  return Question([&](const XPlan& q) { return q.Voir(4, t); });
}
CodeVue Faclip::VoirNP(int32_t n, const XPoint3* t) {
  return Question([&](const XPlan& q) { return q.Voir(n, t); });
}
CodeVue Faclip::VoirC(const PCercle& c) {
  return Question([&](const XPlan& q) { return c.Voir(q); });
}

// An end on the plane reads '__PA', which counts as not fVueInit, so one end on the plane and the
// other beyond it escapes. Ends beyond two different planes give only '__PA', even where the
// segment misses the volume; Couper settles that case.
CodeVue Faclip::VoirB(const XPoint3* deux) {
  CodeVue r = fVueInit;
  for (int32_t i = 0; i < fNbElem; ++i) {
    const CodeVue a = Eq()[i].Voir(deux[0]);
    const CodeVue b = Eq()[i].Voir(deux[1]);
    if (a != fVueInit && b != fVueInit) return fVue;
    if (a == fVue || b == fVue) r = kCodePA;
  }
  return r;
}

CodeVue Faclip::VoirPresque(const XPoint3& p) {
  CodeVue r = fVueInit;
  for (int32_t i = 0; i < fNbElem; ++i) {
    const XPlan& q = Eq()[i];
    // The skip only stops this plane from escaping; a later plane that clearly answers fVue still
    // decides.
    if (q.ContientPresqueC(p)) {
      r = kCodePA;
      continue;
    }
    const CodeVue c = q.Voir(p);
    if (c == fVue) return fVue;
    if (c == kCodePA) r = kCodePA;
  }
  return r;
}

// The cutter returns a reference to a temporary of the caller, rewritten for each plane, so it
// must be merged before the next turn. With a face pair, if plane 1 leaves 0 to 0.3 of a segment
// visible and plane 2 leaves 0.8 to 1, out ends hidden from 0.3 to 0.8.
template <class R, class F>
void Faclip::CouperPar(R& out, F coupe) {
  // Counts one cut per mask and object, however many planes are walked.
  ++fNbCoupe;
  out.Init(fVueInit);
  for (int32_t i = 0; i < fNbElem; ++i) {
    auto& tmp = coupe(Eq()[i]);
    if (tmp.VisibleGlobal() == fVueInit) continue;
    out.AjouterPA(tmp, fVue);
    if (out.VisibleGlobal() == fVue) return;
  }
}

// Most planes leave the segment wholly on one side: its state alone then decides, as CouperPar
// would (a cut wholly fVueInit is skipped, one wholly fVue makes out wholly fVue), and only a split
// is written out and merged.
void Faclip::Couper(const XPoint3* deux, CoupSeg& out) {
  CoupSegE tmp;
  // The shortcuts below compare a plane's side directly with the pair, which stands only when the
  // pair is '__VI' and '__CA' in either order. Other pairs, such as ('__VI', '__PA'), take the
  // general walk.
  if (!((fVue == kCodeVI && fVueInit == kCodeCA) || (fVue == kCodeCA && fVueInit == kCodeVI))) {
    CouperPar(out, [&](const XPlan& q) -> CoupSeg& { return tmp.InitCoup(deux[0], deux[1], q); });
    return;
  }
  ++fNbCoupe;
  out.Init(fVueInit);
  const XPlan* const plans = Eq();
  for (int32_t i = 0; i < fNbElem; ++i) {
    double d1, d2;
    const CodeVue c = CoupSeg::Cote(deux[0], deux[1], plans[i], d1, d2);
    if (c == fVueInit) continue;
    if (c == fVue) {
      out.Init(fVue);
      return;
    }
    if (out.GetEtat() == fVueInit) {
      // Merged into a wholly fVueInit out, the cut would be copied as it is.
      out.InitCoup(d1, d2);
      // The state is read again once the split is written, in case it comes to wholly fVue. If it
      // comes to wholly fVueInit, out is as it was at the start and the next split is written
      // straight into it as well.
      if (out.GetEtat() == fVue) return;
      continue;
    }
    tmp.InitCoup(d1, d2);
    if (tmp.VisibleGlobal() == fVueInit) continue;
    out.AjouterPA(tmp, fVue);
    if (out.VisibleGlobal() == fVue) return;
  }
}

void Faclip::Couper(const PCercle& c, CoupSeg& out) {
  CoupSegE tmp;
  CouperPar(out, [&](const XPlan& q) -> CoupSeg& {
    c.Coupe(q, tmp);
    return tmp;
  });
}

void Faclip::Couper(const XPoint3* coins, CoupFac& out) {
  CoupFacE1 tmp;
  CouperPar(out, [&](const XPlan& q) -> CoupFac& { return tmp.InitCoup(coins, q); });
}

// Control passes to the object, which receives the mask and applies it to itself.
void Faclip::PartVisible(PersObj& obj) { obj.PartVisible(*this); }

// ---- EqFaceC ----

EqFaceC& EqFaceC::Init() {
  EqPers::Init();
  fCentre.Init();
  return *this;
}

// n is the total count wanted, not the number added.
bool EqFaceC::Place(int32_t n) {
  if (EvalueTaille(n) > GetTailleMax()) {
    Signale(0, __LINE__, "EqFaceC");
    return false;
  }
  return true;
}

// Init() clears the count and the centre, so it comes before both are filled. AjouteEq then starts
// at slot 0, which makes t[0] the wall and the rest side planes: the order of t matters.
EqFaceC& EqFaceC::Init(const XPoint3& centre, int32_t n, const XPlan* t) {
  Init();
  fCentre = centre;
  AjouteEq(n, t);
  return *this;
}

EqFaceC& EqFaceC::Init(const XPoint3& centre, int32_t n, const XPlan* t, const XPoint3& p) {
  Init(centre, n, t);
  Orienter(p);
  return *this;
}

void EqFaceC::Orienter(const XPoint3& p) {
  for (int32_t i = 0; i < fNbElem; ++i) Eq()[i].MakeCach(p);
}

bool EqFaceC::AjouteEq(int32_t n, const XPlan* t) {
  if (n <= 0) return true;
  if (!Place(fNbElem + n)) return false;
  std::memcpy(static_cast<void*>(Eq() + fNbElem), t, sizeof(XPlan) * static_cast<size_t>(n));
  fNbElem += n;
  fTaille = 0;
  return true;
}

bool EqFaceC::AjouteEq(int32_t n) {
  if (n <= 0) return true;
  if (!Place(fNbElem + n)) return false;
  fNbElem += n;
  fTaille = 0;
  return true;
}

XPlan* EqFaceC::GetNouvelleEq() { return Place(fNbElem + 1) ? Eq() + fNbElem : nullptr; }

EqPers* EqFaceC::Copie(void* dest, uint32_t capacite) {
  EqFaceC* f = new (dest) EqFaceC;
  f->SetTaille(capacite);
  f->Init(fCentre, fNbElem, Eq());
  return f;
}

// Side planes are asked first, and one '__CA' puts the thing outside the strip. A side answer of
// '__PA' does not: with sides '__PA' and '__VI' and wall '__CA', the answer is '__CA'. The caller
// passes its own anomaly code and line, so a report on an empty face tells which question was
// asked.
template <class F>
CodeVue EqFaceC::Question(F reponse, int32_t code, int32_t ligne) {
  if (fNbElem == 0) {
    Signale(code, ligne, "EqFaceC");
    return kCodeND;
  }
  for (int32_t i = 1; i < fNbElem; ++i)
    if (reponse(Eq()[i]) == kCodeCA) return kCodeND;
  return reponse(Eq()[0]);
}

CodeVue EqFaceC::VoirP(const XPoint3& p) {
  return Question([&](const XPlan& q) { return q.Voir(p); }, 86, __LINE__);
}
CodeVue EqFaceC::Voir4P(const XPoint3* t) {
  return Question([&](const XPlan& q) { return q.Voir(4, t); }, 87, __LINE__);
}
CodeVue EqFaceC::VoirNP(int32_t n, const XPoint3* t) {
  return Question([&](const XPlan& q) { return q.Voir(n, t); }, 525, __LINE__);
}
CodeVue EqFaceC::VoirC(const PCercle& c) {
  return Question([&](const XPlan& q) { return c.Voir(q); }, 88, __LINE__);
}

CodeVue EqFaceC::VoirPDemiOuvert(const XPoint3& p) {
  if (fNbElem == 0) {
    Signale(86, __LINE__, "EqFaceC");
    return kCodeND;
  }
  for (int32_t i = 1; i < fNbElem; ++i) {
    const CodeVue c = Eq()[i].Voir(p);
    // The open end needs at least two side planes. With three planes, a point on plane 2 is out
    // and one on plane 1 stays in; with two planes, a point on plane 1, though the last, stays in.
    if (c == kCodeCA || (c == kCodePA && i == fNbElem - 1 && i > 1)) return kCodeND;
  }
  return Eq()[0].Voir(p);
}

// The first side plane whose central answer is not '__VI' decides, and later ones are not asked. A
// box wholly beyond that plane is not concerned; one that straddles it gets '__PA', unless the
// wall sees it wholly visible. An empty face answers '__ND' without a report.
CodeVue EqFaceC::Voir(const Envelope& e) {
  if (fNbElem == 0) return kCodeND;
  for (int32_t i = 1; i < fNbElem; ++i) {
    const CodeVue c = e.VisibleCentral(Eq()[i]);
    if (c == kCodePA) return kCodePA;
    if (c == kCodeCA) {
      if (e.VisibleGlobal(Eq()[i]) == kCodeCA) return kCodeND;
      const CodeVue m = e.VisibleGlobal(Eq()[0]);
      return m == kCodeVI ? kCodeND : kCodePA;
    }
  }
  return e.VisibleGlobal(Eq()[0]);
}

// Finds where the segment's line meets the wall, then asks whether that point is in the strip.
// Wall values 2 and -2 give t = 0.5, a real crossing, hence '__PA'. Values 1 and 3 give t = -0.5:
// the line meets the wall before deux[0], so the segment lies on one side.
CodeVue EqFaceC::VoirB(const XPoint3* deux) {
  if (fNbElem == 0) return kCodeND;
  const XPlan& mur = Eq()[0];
  const double d0 = mur * deux[0];
  const double d1 = mur * deux[1];
  // A segment parallel to the wall has no single crossing point, and the division below would be
  // by zero.
  if (d0 == d1) return kCodeND;
  const double t = d0 / (d0 - d1);
  const XPoint3 x = deux[0] + (deux[1] - deux[0]) * t;
  for (int32_t i = 1; i < fNbElem; ++i)
    if (Eq()[i].Voir(x) == kCodeCA) return kCodeND;
  if (t > 0.0 && t < 1.0) return kCodePA;
  // An end lying on the wall cannot tell the side, so the other end is asked.
  return d0 == 0.0 ? mur.Voir(deux[1]) : mur.Voir(deux[0]);
}

template <class R, class F>
void EqFaceC::CouperPar(R& out, F coupe) {
  out.Init(kCodeVI);
  for (int32_t i = 0; i < fNbElem; ++i) {
    auto& tmp = coupe(Eq()[i]);
    if (tmp.VisibleGlobal() == kCodeVI) continue;
    out.AjouterPA(tmp, kCodeCA);
    if (out.VisibleGlobal() == kCodeCA) return;
  }
}

void EqFaceC::Couper(const XPoint3* deux, CoupSeg& out) {
  CoupSegE tmp;
  CouperPar(out, [&](const XPlan& q) -> CoupSeg& { return tmp.InitCoup(deux[0], deux[1], q); });
}

void EqFaceC::Couper(const PCercle& c, CoupSeg& out) {
  CoupSegE tmp;
  CouperPar(out, [&](const XPlan& q) -> CoupSeg& {
    c.Coupe(q, tmp);
    return tmp;
  });
}

void EqFaceC::Couper(const XPoint3* coins, CoupFac& out) {
  CoupFacE1 tmp;
  CouperPar(out, [&](const XPlan& q) -> CoupFac& { return tmp.InitCoup(coins, q); });
}

// The position is the ratio d0 / (d0 - d1): wall values 3 and -1 place it at three quarters from
// deux[0]. Only the wall is used, so the face must have at least one plane, and the strip is not
// consulted. A result of 0 alone does not reveal the parallel case, since a segment starting on
// the wall has that ratio too.
int32_t EqFaceC::GetPosCoupe(const XPoint3* deux) {
  const double d0 = Eq()[0] * deux[0];
  const double d1 = Eq()[0] * deux[1];
  if (d0 == d1) {
    Signale(632, __LINE__, "EqFaceC");
    return 0;
  }
  return Coeff(d0, d0 - d1);
}

CodeVue EqFaceC::GetTypeCoupe(const XPoint3* deux) {
  const double d0 = Eq()[0] * deux[0];
  const double d1 = Eq()[0] * deux[1];
  if (d0 == d1) return d0 == 0.0 ? kCodePA : kCodeND;
  const int16_t s0 = Signe(d0);
  const int16_t s1 = Signe(d1);
  // Unequal values of the same sign mean both ends are on one side, so the wall is not reached.
  if (s0 == s1) return kCodeND;
  const XPoint3 x = ::Coupe(deux[0], deux[1], Coeff(d0, d0 - d1));
  for (int32_t i = 1; i < fNbElem; ++i)
    if (Eq()[i].Voir(x) == kCodeVI && !Eq()[i].ContientPresqueC(x)) return kCodeND;
  // The signs differ here, so one end may be on the wall and the other gives the direction: signs
  // 1 and 0, or 0 and -1, give '__VI'; 0 and 1, or -1 and 0, give '__CA'.
  return (s0 == 1 || s1 == -1) ? kCodeVI : kCodeCA;
}
