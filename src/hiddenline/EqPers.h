// EqPers, the interface of the engine's masks: records of the mask area that answer, for the
// observer, which side of a set of planes a point, a box, a segment, a face or a circle lies on,
// and cut segments, circles and faces into visible and hidden pieces. The masks made directly of
// planes live here: EqFixe (a fixed answer), Faclip (a convex set of planes: the volume a face
// hides, or a clip window) and EqFaceC (one face of a concave outline). Lists and composite masks
// are in EqListe.h.
//
// Answers are CodeVue values: '__VI' not hidden by this mask, '__CA' wholly hidden, '__PA' partly
// hidden or not decidable by a quick question, '__ND' not concerned (EqFaceC only). The Voir family
// gives quick answers, the ExactVoir family precise ones; for the masks here both are the same.
//
// Answer pair (EqFixe, Faclip and the lists): fVue is the escape answer (as soon as one plane or
// member gives it, it is the mask's answer), fVueInit the answer when none escapes. The face form
// ('__VI', '__CA') is the volume a face hides; the clip form ('__CA', '__VI') a clip volume.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"
#include "hiddenline/PersElem.h"

class CoupFac;
class CoupSeg;
class Envelope;
class EqListe;
class PCercle;
class PersObj;

class EqPers : public PersElem {
 public:
  // The auxiliary list of the work buffer, a stack of temporary sub-lists; each thread has its
  // own (none on a thread that was given none).
  static thread_local EqListe* fAuxil;
  static void InitAuxil(void* buffer, uint32_t octets);
  // Counts of the visibility work since RAZCompteurs, for measurements: quick tests (a list's
  // global entry asked about an object before its members) and exact cuts (an object cut by a
  // plane-set mask or a concave outline). Each thread counts its own.
  static thread_local uint64_t fNbTestRapide;
  static thread_local uint64_t fNbCoupe;
  static void RAZCompteurs() { fNbTestRapide = fNbCoupe = 0; }

  static uint32_t EvalueTaille() { return sizeof(EqPers); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(EqPers); }

  // The mask concerns nothing.
  virtual bool EstVide() { return fNbElem == 0; }
  // Builds a copy of this record at dest with that capacity.
  virtual EqPers* Copie(void* dest, uint32_t capacite) = 0;

  // ---- quick answers: a box, a point, four corners (quadrilateral order), n points, the two ends
  // of a segment, a circle ----
  virtual CodeVue Voir(const Envelope& e) = 0;
  virtual CodeVue VoirP(const XPoint3& p) = 0;
  virtual CodeVue Voir4P(const XPoint3* t) = 0;
  virtual CodeVue VoirNP(int32_t n, const XPoint3* t) = 0;
  virtual CodeVue VoirB(const XPoint3* deux) = 0;
  virtual CodeVue VoirC(const PCercle& c) = 0;
  // ---- precise answers, same forms ----
  virtual CodeVue ExactVoir(const Envelope& e) = 0;
  virtual CodeVue ExactVoirP(const XPoint3& p) = 0;
  virtual CodeVue ExactVoir4P(const XPoint3* t) = 0;
  virtual CodeVue ExactVoirNP(int32_t n, const XPoint3* t) = 0;
  virtual CodeVue ExactVoirB(const XPoint3* deux) = 0;
  virtual CodeVue ExactVoirC(const PCercle& c) = 0;

  virtual CodeVue Coupe(const XPoint3*, CoupSeg&) { return kCodeND; }
  // The visible and hidden pieces of a segment, of a circle over its turn, of a quadrilateral face.
  virtual void Couper(const XPoint3* deux, CoupSeg& out) = 0;
  virtual void Couper(const PCercle& c, CoupSeg& out) = 0;
  virtual void Couper(const XPoint3* coins, CoupFac& out) = 0;
  // Applies the mask to an output object: what the mask hides becomes hidden in it.
  virtual void PartVisible(PersObj& obj) = 0;
  // The same with the object's box already at hand (a list asks its global entry about it): the
  // visibility pass computes each object's box once, not once per mask.
  virtual void PartVisible(PersObj& obj, const Envelope& /*boite*/) { PartVisible(obj); }

  // The answer pair; masks without one report (9, 6, 7, 8) and answer '__CA'.
  virtual CodeVue GetVue();
  virtual CodeVue GetVueInit() { return kCodeCA; }
  virtual void SetVue();
  virtual void SetVue(CodeVue v);
  virtual void SetVue(CodeVue v, CodeVue vi);

  // No member, size to be computed; the capacity stays.
  void Init() {
    fNbElem = 0;
    fTaille = 0;
  }
  void Init(uint32_t capacite) {
    Init();
    SetTaille(capacite);
  }

 protected:
  EqPers() = default;
  // The register under the masks' source, with the class name as label.
  static void Signale(int32_t code, int32_t ligne, const char* classe);
};

// The answer pair after the header, shared by the masks that carry one.
class EqPaire : public EqPers {
 public:
  CodeVue GetVue() override { return fVue; }
  CodeVue GetVueInit() override { return fVueInit; }
  void SetVue() override { SetVue(kCodeVI, kCodeVI); }
  void SetVue(CodeVue v) override { SetVue(v, v == kCodePA ? kCodeVI : v); }
  void SetVue(CodeVue v, CodeVue vi) override {
    fVue = v;
    fVueInit = vi;
  }

 protected:
  EqPaire() = default;

  CodeVue fVue = kCodeVI;
  CodeVue fVueInit = kCodeVI;
};

class EqFixe final : public EqPaire {
 public:
  static uint32_t EvalueTaille() { return sizeof(EqFixe); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(EqFixe); }

  // ('__VI', '__VI'); ('__CA', '__CA'); ('__PA', '__VI'); ('__PA', vi); (v, '__VI' for '__PA'
  // else v); (v, vi). The size is always the record's.
  EqFixe& Init() { return Init(kCodeVI, kCodeVI); }
  EqFixe& InitVI() { return Init(); }
  EqFixe& InitCA() { return Init(kCodeCA, kCodeCA); }
  EqFixe& InitPA() { return Init(kCodePA, kCodeVI); }
  EqFixe& InitPA(CodeVue vi) { return Init(kCodePA, vi); }
  EqFixe& Init(CodeVue v) { return Init(v, v == kCodePA ? kCodeVI : v); }
  EqFixe& Init(CodeVue v, CodeVue vi);

  EqFixe() = default;
  // The state Init(v), then a capacity of its own size, give.
  explicit EqFixe(CodeVue v) {
    SetVue(v, v == kCodePA ? kCodeVI : v);
    fTaille = fTailleMax = sizeof(EqFixe);
  }

  void CalculTaille() override { fTaille = sizeof(EqFixe); }
  uint32_t GetTailleMini() override { return sizeof(EqFixe); }
  bool EstVide() override { return false; }
  EqPers* Copie(void* dest, uint32_t capacite) override;

  CodeVue Voir(const Envelope&) override { return fVue; }
  CodeVue VoirP(const XPoint3&) override { return fVue; }
  CodeVue Voir4P(const XPoint3*) override { return fVue; }
  CodeVue VoirNP(int32_t, const XPoint3*) override { return fVue; }
  CodeVue VoirB(const XPoint3*) override { return fVue; }
  CodeVue VoirC(const PCercle&) override { return fVue; }
  CodeVue ExactVoir(const Envelope&) override { return fVue; }
  CodeVue ExactVoirP(const XPoint3&) override { return fVue; }
  CodeVue ExactVoir4P(const XPoint3*) override { return fVue; }
  CodeVue ExactVoirNP(int32_t, const XPoint3*) override { return fVue; }
  CodeVue ExactVoirB(const XPoint3*) override { return fVue; }
  CodeVue ExactVoirC(const PCercle&) override { return fVue; }

  // The whole thing takes fVueInit: a '__PA' fixed mask leaves things visible.
  void Couper(const XPoint3* deux, CoupSeg& out) override;
  void Couper(const PCercle& c, CoupSeg& out) override;
  void Couper(const XPoint3* coins, CoupFac& out) override;
  // '__VI' leaves the object alone and '__CA' hides it whole. A '__PA' mask hides it only when its
  // cut would ('__CA' default answer), so that applying the mask and cutting by it agree.
  void PartVisible(PersObj& obj) override;
};

// A convex set of planes: fVue, fVueInit, then the planes.
class Faclip final : public EqPaire {
 public:
  static uint32_t EvalueTaille() { return EvalueTaille(4); }
  static uint32_t EvalueTaille(int32_t n) {
    return static_cast<uint32_t>(sizeof(Faclip) + sizeof(XPlan) * static_cast<uint32_t>(n));
  }
  // The planes that fit in a capacity that holds at least one; 0 below that.
  static int32_t GetNbEqMax(uint32_t capacite) {
    return capacite < EvalueTaille(1)
               ? 0
               : static_cast<int32_t>((capacite - sizeof(Faclip)) / sizeof(XPlan));
  }

  Faclip() = default;
  // n > 0 planes with that answer pair, sized as a committed member: the state SetVue(v, vi),
  // SetPlan(n, t) then SetVraieTaille give.
  Faclip(CodeVue v, CodeVue vi, int32_t n, const XPlan* t) {
    fVue = v;
    fVueInit = vi;
    std::memcpy(static_cast<void*>(Eq()), t, sizeof(XPlan) * static_cast<size_t>(n));
    fNbElem = n;
    fTaille = fTailleMax = EvalueTaille(n);
  }

  // ---- answers and planes: face pair, clip pair, or (code '__VI') the clip pair and otherwise
  // ('__VI', code). The forms with a point then orient every plane so that it reads fVueInit ----
  Faclip& InitFac() { return InitPaire(kCodeVI, kCodeCA); }
  Faclip& InitFac(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4);
  Faclip& InitFac(int32_t n, const XPlan* t);
  Faclip& InitFac(int32_t n, const XPlan* t, const XPoint3& p);
  Faclip& InitClip() { return InitPaire(kCodeCA, kCodeVI); }
  Faclip& InitClip(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4);
  Faclip& InitClip(int32_t n, const XPlan* t);
  Faclip& InitClip(int32_t n, const XPlan* t, const XPoint3& p);
  Faclip& InitFaclip(CodeVue code);
  Faclip& InitFaclip(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4,
                     CodeVue code);
  Faclip& InitFaclip(int32_t n, const XPlan* t, CodeVue code);
  Faclip& InitFaclip(int32_t n, const XPlan* t, const XPoint3& p, CodeVue code);
  void SetFac() { SetVue(kCodeVI, kCodeCA); }
  void SetClip() { SetVue(kCodeCA, kCodeVI); }

  // Each change of the planes checks the capacity (EvalueTaille of the new count); a refusal is
  // reported (anomaly 0) and changes nothing.
  bool SetPlan(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4);
  bool SetPlan(int32_t n, const XPlan* t);
  bool AjouteEq(int32_t n, const XPlan* t);
  // The count grows by n once the caller has written the planes at GetNouvelleEq().
  bool AjouteEq(int32_t n);
  // The first free plane slot; none when no further plane fits.
  XPlan* GetNouvelleEq();
  int32_t GetNbEq() const { return fNbElem; }
  XPlan& GetEq(int32_t i) { return Eq()[i]; }
  // Every plane oriented so that p reads fVueInit.
  void Orienter(const XPoint3& p);

  void CalculTaille() override { fTaille = EvalueTaille(fNbElem); }
  uint32_t GetTailleMini() override { return EvalueTaille(); }
  // The same planes; the answers derived again from fVueInit as InitFaclip does.
  EqPers* Copie(void* dest, uint32_t capacite) override;

  CodeVue Voir(const Envelope& e) override;
  CodeVue VoirP(const XPoint3& p) override;
  CodeVue Voir4P(const XPoint3* t) override;
  CodeVue VoirNP(int32_t n, const XPoint3* t) override;
  // A plane that sees neither end at fVueInit escapes (a segment lying in a plane escapes).
  CodeVue VoirB(const XPoint3* deux) override;
  CodeVue VoirC(const PCercle& c) override;
  CodeVue ExactVoir(const Envelope& e) override { return Voir(e); }
  CodeVue ExactVoirP(const XPoint3& p) override { return VoirP(p); }
  CodeVue ExactVoir4P(const XPoint3* t) override { return Voir4P(t); }
  CodeVue ExactVoirNP(int32_t n, const XPoint3* t) override { return VoirNP(n, t); }
  CodeVue ExactVoirB(const XPoint3* deux) override { return VoirB(deux); }
  CodeVue ExactVoirC(const PCercle& c) override { return VoirC(c); }
  // As VoirP, but a plane that almost holds the point makes the answer '__PA' without being asked.
  CodeVue VoirPresque(const XPoint3& p);

  void Couper(const XPoint3* deux, CoupSeg& out) override;
  void Couper(const PCercle& c, CoupSeg& out) override;
  void Couper(const XPoint3* coins, CoupFac& out) override;
  void PartVisible(PersObj& obj) override;

 private:
  XPlan* Eq() { return reinterpret_cast<XPlan*>(GetSuite(sizeof(Faclip))); }
  Faclip& InitPaire(CodeVue v, CodeVue vi);
  template <class F>
  CodeVue Question(F reponse);
  template <class R, class F>
  void CouperPar(R& out, F coupe);
};

// One face of a concave outline: its centre, then the planes: plane 0 the face's wall, planes 1
// to n-1 the side planes that bound its strip.
class EqFaceC final : public EqPers {
 public:
  static uint32_t EvalueTaille() { return EvalueTaille(5); }
  static uint32_t EvalueTaille(int32_t n) {
    return static_cast<uint32_t>(sizeof(EqFaceC) + sizeof(XPlan) * static_cast<uint32_t>(n));
  }
  static int32_t GetNbEqMax(uint32_t capacite) {
    return capacite < EvalueTaille(1)
               ? 0
               : static_cast<int32_t>((capacite - sizeof(EqFaceC)) / sizeof(XPlan));
  }

  EqFaceC& Init();
  EqFaceC& Init(const XPoint3& centre, int32_t n, const XPlan* t);
  // Then every plane turned so that p is on its hidden side.
  EqFaceC& Init(const XPoint3& centre, int32_t n, const XPlan* t, const XPoint3& p);
  void Orienter(const XPoint3& p);

  bool AjouteEq(int32_t n, const XPlan* t);
  bool AjouteEq(int32_t n);
  XPlan* GetNouvelleEq();
  int32_t GetNbEq() const { return fNbElem; }
  XPlan& GetEq(int32_t i) { return Eq()[i]; }
  XPoint3 GetCentre() const { return fCentre; }
  // Plane 0's answer for the point.
  CodeVue VoirSimple(const XPoint3& p) { return Eq()[0].Voir(p); }
  // VoirP with a strip open at its last side plane: a point on that plane is outside the strip.
  // Adjacent faces of an outline share a side plane; with one closed and the other open end, a
  // point on the shared plane belongs to one face only.
  CodeVue VoirPDemiOuvert(const XPoint3& p);

  void CalculTaille() override { fTaille = EvalueTaille(fNbElem); }
  uint32_t GetTailleMini() override { return EvalueTaille(); }
  EqPers* Copie(void* dest, uint32_t capacite) override;

  CodeVue Voir(const Envelope& e) override;
  CodeVue VoirP(const XPoint3& p) override;
  CodeVue Voir4P(const XPoint3* t) override;
  CodeVue VoirNP(int32_t n, const XPoint3* t) override;
  CodeVue VoirB(const XPoint3* deux) override;
  CodeVue VoirC(const PCercle& c) override;
  CodeVue ExactVoir(const Envelope& e) override { return Voir(e); }
  CodeVue ExactVoirP(const XPoint3& p) override { return VoirP(p); }
  CodeVue ExactVoir4P(const XPoint3* t) override { return Voir4P(t); }
  CodeVue ExactVoirNP(int32_t n, const XPoint3* t) override { return VoirNP(n, t); }
  CodeVue ExactVoirB(const XPoint3* deux) override { return VoirB(deux); }
  CodeVue ExactVoirC(const PCercle& c) override { return VoirC(c); }

  CodeVue Coupe(const XPoint3*, CoupSeg&) override { return kCodeCA; }
  // Visible: inside the strip and on the wall's visible side.
  void Couper(const XPoint3* deux, CoupSeg& out) override;
  void Couper(const PCercle& c, CoupSeg& out) override;
  void Couper(const XPoint3* coins, CoupFac& out) override;
  void PartVisible(PersObj&) override {}

  // Where the wall crosses the segment, in fixed point (0 and anomaly 632 for a segment parallel
  // to the wall).
  int32_t GetPosCoupe(const XPoint3* deux);
  // How the segment crosses the wall within the strip: '__VI' from its visible to its hidden
  // side, '__CA' the other way, '__PA' lying in it, '__ND' not crossing.
  CodeVue GetTypeCoupe(const XPoint3* deux);

 private:
  XPlan* Eq() { return reinterpret_cast<XPlan*>(GetSuite(sizeof(EqFaceC))); }
  bool Place(int32_t n);
  template <class F>
  CodeVue Question(F reponse, int32_t code, int32_t ligne);
  template <class R, class F>
  void CouperPar(R& out, F coupe);

  XPoint3 fCentre;
};
