// PersCer, the output object of a circle or an arc: the circle, a colour, and the record of the
// stretches of its turn still visible (fractions of a whole turn in fixed point, measured as the
// circle defines them). Cut by the masks like a segment and traced as arcs. The visibility record
// is the last field: a record built with a larger capacity keeps more values in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hiddenline/CoupSeg.h"
#include "hiddenline/PCercle.h"
#include "hiddenline/PersObj.h"

class PersCer final : public PersObj {
 public:
  static constexpr int32_t kTour = PCercle::kTour;
  // Arcs written back as chords step by a 48th of a turn.
  static constexpr int32_t kPasCorde = kTour / 48;

  static uint32_t EvalueTaille() { return EvalueTaille(CoupSeg::kRoomMin); }
  static uint32_t EvalueTaille(int32_t n) { return Arrondi(Fixe() + CoupSeg::EvalueTaille(n)); }

  PersCer() { Init(); }
  PersCer(const PersCer&) = delete;
  PersCer& operator=(const PersCer&) = delete;

  // ---- set-up: the record '__ND' unless given ----
  PersCer& Init();
  PersCer& Init(const PCercle& c);
  PersCer& Init(const PCercle& c, const Attribut& a);
  PersCer& Init(const PCercle& c, CoupSeg& coupe, const Attribut& a);
  PersCer& Init(const PersCer& autre, CoupSeg& coupe, const Attribut& a);
  PersCer& Init(const PersCer& autre, CoupSeg& coupe);
  PersCer& Init(PersCer& autre);
  // The whole circle through three points; from centre, normal and radius.
  PersCer& Init(const XPoint3& a, const XPoint3& b, const XPoint3& c);
  PersCer& Init(const XPoint3& centre, const XVecteur3& normale, double rayon);
  PersCer& SetCoupe(CodeVue code);
  PersCer& SetCoupe(CoupSeg& coupe);
  // The arc from a to c through b, visible over its own stretch.
  PersCer& SetCoupe(const XPoint3& a, const XPoint3& b, const XPoint3& c);

  // ---- reading ----
  const PCercle& GetCercle() const { return fCercle; }
  CoupSeg& GetCoupe() { return fCoupe; }
  uint32_t GetCouleur() const { return fCouleur; }
  XPoint3 GetPoint(int32_t t) const { return fCercle.GetPointCoeff(t); }
  XPoint3 GetDebut() const { return GetPoint(0); }
  XPoint3 GetMillieu() const { return GetPoint(kTour / 4); }
  XPoint3 GetFin() const { return GetPoint(kTour / 2); }
  int32_t GetPos(const XPoint3& p) const { return fCercle.GetCoeff(p); }
  int32_t GetNbSousElement() { return fCoupe.GetNbSousSegment(); }
  int32_t GetCoefDebutSousElement(int32_t i) { return fCoupe.GetDebutSousSegment(i); }
  int32_t GetCoefFinSousElement(int32_t i) { return fCoupe.GetFinSousSegment(i); }
  XPoint3 GetDebutSousElement(int32_t i) { return GetPoint(GetCoefDebutSousElement(i)); }
  XPoint3 GetFinSousElement(int32_t i) { return GetPoint(GetCoefFinSousElement(i)); }
  XPoint3 GetMillieuSousElement(int32_t i);

  // ---- sizing ----
  // The size follows the record's room, not the pieces it holds now: once committed in a group a
  // member keeps its place whatever its pieces become (SetVraieTaille fits the room to the pieces).
  void CalculTaille() override { fTaille = Arrondi(Fixe() + fCoupe.GetTailleMax()); }
  uint32_t GetTailleMini() override { return EvalueTaille(); }
  uint32_t GetTailleCopie() override;
  uint32_t SetTaille(uint32_t n) override;
  void SetVraieTaille() override;

  PersObj* Copie(void* dest, uint32_t capacite) override;
  int32_t GetType() override { return kTypePersCer; }
  Envelope GetVolume() override { return fCercle.GetVolume(); }
  void MAJVolume(Envelope& e) override { e.Ajoute(fCercle); }
  // The whole circle as one arc when wholly visible, else an arc per visible stretch.
  void Trace(DessinPers* d) override;
  void TraceLin(DessinPers* d) override { Trace(d); }
  void TraceSur(DessinPers*, uint8_t) override {}
  // An empty circle becomes wholly hidden.
  void TestVide() override;
  bool EstVide() override { return fCoupe.VisibleGlobal() == kCodeCA; }
  bool EstPlein() override { return fCoupe.VisibleGlobal() == kCodeVI; }
  void Vider() override;
  CodeVue VisibleGlobal() override { return EstVide() ? kCodeCA : fCoupe.VisibleGlobal(); }
  void Colorer(const ColorLight& l) override;
  void LumiereSimple() override { fCouleur = fAttribut.GetCouleurSeg(); }
  // Visible stretches of at most 10 units of a turn vanish.
  void KillPetitSeg() override;
  void CacherTout() override;
  void PartVisible(EqPers& masque) override;
  void PartieVisible(PersGroupe& out, EqPers& masque) override;
  // The complement of what stays visible, stretches already hidden included.
  void PartieCache(PersGroupe& out, EqPers& masque) override;
  void PartieVisibleCache(PersGroupe& vis, PersGroupe& cac, EqPers& masque) override;
  void Intersection(PersGroupe&, const XPlan&) override {}

  // ---- writing back into a database ----
  // Room for an element per visible stretch or for the projected chords, whichever is larger.
  uint32_t GetTailleBDD() override;
  // The whole circle, or an arc per visible stretch, until the database refuses one.
  void GetBDD(BaseDD* b) override;
  // The visible stretches projected into the drawing plane as chords of one face mesh.
  void GetBDD(BaseDD* b, Projection* p) override;
  void GetBDDLum(BaseDD* b, uint8_t) override { GetBDDSeg(b); }
  void GetBDDLum(BaseDD* b, Projection* p, uint8_t) override { GetBDDSeg(b, p); }
  void GetBDDLin(BaseDD* b) override { GetBDDSeg(b); }
  void GetBDDLin(BaseDD* b, Projection* p) override { GetBDDSeg(b, p); }

 private:
  // The bytes before the visibility record (the class has a dispatch table, so offsetof is only
  // conditionally supported; GCC gives the layout's offset).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static uint32_t Fixe() { return static_cast<uint32_t>(offsetof(PersCer, fCoupe)); }
#pragma GCC diagnostic pop
  static uint32_t Arrondi(uint32_t n) { return (n + 7u) & ~7u; }

  uint32_t fCouleur = 0;
  PCercle fCercle;
  CoupSeg fCoupe;  // last: its further values follow in the record's room
};
