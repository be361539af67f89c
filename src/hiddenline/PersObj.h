// PersObj, the interface of the engine's output objects (segments, circles, points, facets, faces
// and groups of them): records of the object area that carry an attribute and their own record of
// which pieces are visible; masks cut them, lights colour them, and they trace what is left on a
// drawing device, surfaces before lines. PersPnt is the simplest of them, a point mark.
//
// Writing results back into a drawing database as elements (the GetBDD family) is declared here
// with its order of calls; the element kinds it makes come with the result element additions.
#pragma once

#include <cstdint>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/PersElem.h"

class BaseDD;
class ColorLight;
class DessinPers;
class EqPers;
class ModifAttribut;
class PersGroupe;
class Projection;

enum TypePersObj : int32_t {
  kTypePersObj = 0,
  kTypePersSeg = 1,
  kTypePersCer = 2,
  kTypePersPnt = 3,
  kTypePersFac = 4,
  kTypePersFace = 5,
  kTypePersGroupe = 6,
};

class PersObj : public PersElem {
 public:
  // The auxiliary output group of the work buffer; each thread has its own (none on a thread that
  // was given none).
  static thread_local PersGroupe* fAuxil;
  static void InitAuxil(void* buffer, uint32_t octets);

  static uint32_t EvalueTaille() { return sizeof(PersObj); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(PersObj); }

  // Builds a copy at dest with that capacity.
  virtual PersObj* Copie(void* dest, uint32_t capacite) = 0;
  virtual int32_t GetType() { return kTypePersObj; }
  virtual Envelope GetVolume() = 0;
  // Widens an envelope by the object.
  virtual void MAJVolume(Envelope& e) = 0;
  // The visible pieces; the line work (segments, edges, points); the surfaces (eclaire asks for
  // lit surfaces).
  virtual void Trace(DessinPers* d) = 0;
  virtual void TraceLin(DessinPers* d) = 0;
  virtual void TraceSur(DessinPers* d, uint8_t eclaire) = 0;
  // Brings the emptiness state up to date.
  virtual void TestVide() {}
  // Nothing is left to draw.
  virtual bool EstVide() { return true; }
  // Wholly visible.
  virtual bool EstPlein() { return false; }
  // Wholly hidden; reported (257) by kinds that do not provide it.
  virtual void Vider();
  virtual CodeVue VisibleGlobal() = 0;
  virtual CodeVue SetVisibleGlobal() { return VisibleGlobal(); }
  virtual void Modifier(const ModifAttribut& m);
  virtual void ModifierSeg(const ModifAttribut&) {}
  virtual void ModifierSegFixe(const ModifAttribut& m);
  virtual void Colorer(const ColorLight&) {}
  virtual void LumiereSimple() {}
  // Hides visible pieces too small to draw.
  virtual void KillPetitSeg() {}
  virtual void CacherTout() = 0;
  // Cuts the object in place: what the mask hides becomes hidden.
  virtual void PartVisible(EqPers& masque) = 0;
  // Appends to out the part visible and not hidden by the mask; the part visible but hidden by
  // it; both at once. The object itself is not changed.
  virtual void PartieVisible(PersGroupe& out, EqPers& masque) = 0;
  virtual void PartieCache(PersGroupe& out, EqPers& masque) = 0;
  virtual void PartieVisibleCache(PersGroupe& vis, PersGroupe& cac, EqPers& masque) = 0;
  // Appends to out what the object has on the plane.
  virtual void Intersection(PersGroupe& out, const XPlan& q) = 0;

  // ---- writing back into a database: room needed, then the elements ----
  virtual uint32_t GetTailleBDD() { return 0; }
  virtual uint32_t GetTailleBDDSeg() { return GetTailleBDD(); }
  virtual void GetBDD(BaseDD*) {}
  virtual void GetBDD(BaseDD*, Projection*) {}
  virtual void GetBDDSeg(BaseDD* b) { GetBDD(b); }
  virtual void GetBDDSeg(BaseDD* b, Projection* p) { GetBDD(b, p); }
  virtual void GetBDDLum(BaseDD* b, uint8_t) { GetBDDSeg(b); }
  virtual void GetBDDLum(BaseDD* b, Projection* p, uint8_t) { GetBDDSeg(b, p); }
  virtual void GetBDDLin(BaseDD*) {}
  virtual void GetBDDLin(BaseDD*, Projection*) {}
  virtual void GetBDDSur(BaseDD*) {}
  virtual void GetBDDSur(BaseDD*, Projection*) {}

  void Init() { fTaille = 0; }
  bool IsType(int32_t t) { return GetType() == t; }
  void SetAttribut() { fAttribut.Init(); }
  void SetAttribut(const Attribut& a) { fAttribut = a; }
  void SetAttribut(const PersObj& o) { fAttribut = o.fAttribut; }
  const Attribut& GetAttribut() const { return fAttribut; }
  // Surfaces first, then the line work over them.
  void TraceOrdre(DessinPers* d, uint8_t eclaire) {
    TraceSur(d, eclaire);
    TraceLin(d);
  }
  void GetBDDOrdre(BaseDD* b) {
    GetBDDSur(b);
    GetBDDLin(b);
  }
  void GetBDDOrdre(BaseDD* b, Projection* p) {
    GetBDDSur(b, p);
    GetBDDLin(b, p);
  }

 protected:
  PersObj() = default;
  // With that attribute, copied in as the object is made.
  explicit PersObj(const Attribut& a) : fAttribut(a) {}
  static void Signale(int32_t code, int32_t ligne, const char* fichier, const char* classe);

  Attribut fAttribut;
};

// A point mark: its colour from lighting, the point, the mark's size (also its reach for
// Intersection) and its state, '__VI' or '__CA'.
class PersPnt final : public PersObj {
 public:
  static uint32_t EvalueTaille() { return sizeof(PersPnt); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(PersPnt); }

  PersPnt() { Init(); }
  PersPnt(const PersPnt&) = delete;
  PersPnt& operator=(const PersPnt&) = delete;

  PersPnt& Init();
  PersPnt& Init(const XPoint3& p);
  PersPnt& Init(const XPoint3& p, double taille, CodeVue code);
  // Attribute, point, size and state; the colour waits for lighting.
  PersPnt& Init(const PersPnt& p);
  void SetCoupe(CodeVue code) { fCoupe = code; }
  XPoint3 GetPoint() const { return fPoint; }
  double GetTaillePoint() const { return fTaillePoint; }
  uint32_t GetCouleur() const { return fCouleur; }

  void CalculTaille() override { fTaille = sizeof(PersPnt); }
  uint32_t GetTailleMini() override { return sizeof(PersPnt); }
  PersObj* Copie(void* dest, uint32_t capacite) override;
  int32_t GetType() override { return kTypePersPnt; }
  Envelope GetVolume() override;
  void MAJVolume(Envelope& e) override { e.Ajoute(fPoint); }
  void Trace(DessinPers* d) override;
  void TraceLin(DessinPers* d) override { Trace(d); }
  void TraceSur(DessinPers*, uint8_t) override {}
  bool EstVide() override { return fCoupe == kCodeCA; }
  bool EstPlein() override { return fCoupe == kCodeVI; }
  void Vider() override { fCoupe = kCodeCA; }
  CodeVue VisibleGlobal() override { return fCoupe; }
  void Colorer(const ColorLight& l) override;
  void LumiereSimple() override { fCouleur = fAttribut.GetCouleurSeg(); }
  void CacherTout() override { fCoupe = kCodeCA; }
  // Hidden only by a '__CA' answer; '__PA' leaves the point visible.
  void PartVisible(EqPers& masque) override;
  void PartieVisible(PersGroupe& out, EqPers& masque) override;
  void PartieCache(PersGroupe& out, EqPers& masque) override;
  // '__PA' goes to the hidden group.
  void PartieVisibleCache(PersGroupe& vis, PersGroupe& cac, EqPers& masque) override;
  void Intersection(PersGroupe& out, const XPlan& q) override;
  uint32_t GetTailleBDD() override;
  // A construction point with the mark's size, when not hidden; every line form comes here.
  void GetBDD(BaseDD* b) override { GetBDD(b, nullptr); }
  void GetBDD(BaseDD* b, Projection* p) override;
  void GetBDDSeg(BaseDD* b) override { GetBDD(b, nullptr); }
  void GetBDDSeg(BaseDD* b, Projection* p) override { GetBDD(b, p); }
  void GetBDDLum(BaseDD* b, uint8_t) override { GetBDD(b, nullptr); }
  void GetBDDLum(BaseDD* b, Projection* p, uint8_t) override { GetBDD(b, p); }
  void GetBDDLin(BaseDD* b) override { GetBDD(b, nullptr); }
  void GetBDDLin(BaseDD* b, Projection* p) override { GetBDD(b, p); }

 private:
  uint32_t fCouleur = 0;
  XPoint3 fPoint;
  double fTaillePoint = 0.0;
  CodeVue fCoupe = kCodeVI;
};
