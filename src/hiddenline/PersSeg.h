// PersSeg, the output object of one straight segment: its two ends, one colour per end, and the
// record of its visible pieces (positions in fixed point, 0 at the start, 1048576000 at the end).
// Built in the object area, cut by the masks, trimmed of pieces too small to draw, then traced.
// The same record serves on the stack as a plain segment with visible pieces. The visibility
// record is the last field: a record built with a larger capacity keeps more values in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hiddenline/CoupSeg.h"
#include "hiddenline/PersObj.h"

class PersSeg final : public PersObj {
 public:
  static uint32_t EvalueTaille() { return EvalueTaille(CoupSeg::kRoomMin); }
  static uint32_t EvalueTaille(int32_t n) { return Arrondi(Fixe() + CoupSeg::EvalueTaille(n)); }

  // The member defaults are the state Init() gives.
  PersSeg() = default;
  // Wholly visible from p0 to p1 with that attribute, sized as a committed member holding the
  // smallest record: the state Init(p0, p1, a) then SetVraieTaille give, written once.
  PersSeg(const XPoint3& p0, const XPoint3& p1, const Attribut& a) : PersObj(a), fP{p0, p1} {
    fCoupe.Init(kCodeVI);
    fTaille = fTailleMax = EvalueTaille();
  }
  // The two ends, a copy of the record and the attribute, in a room of that capacity: the state
  // SetTaille(capacite) then Init(deux, coupe, a) give (the colours stay 0, the size stale).
  PersSeg(const XPoint3* deux, CoupSeg& coupe, const Attribut& a, uint32_t capacite) {
    SetTaille(capacite);
    fAttribut = a;
    fP[0] = deux[0];
    fP[1] = deux[1];
    fCoupe.Init(coupe);
  }
  PersSeg(const PersSeg&) = delete;
  PersSeg& operator=(const PersSeg&) = delete;
  // The record PersSeg(p0, p1, a) builds at place, the same bytes, without zero-filling it first:
  // the constructor writes every field, and only the bytes past the visibility record (the
  // rounding of the size) are cleared here.
  static PersSeg* Nouveau(void* place, const XPoint3& p0, const XPoint3& p1, const Attribut& a);

  // ---- set-up (each makes the stored size stale) ----
  // Attribute cleared, both ends at the origin, record undefined.
  PersSeg& Init();
  PersSeg& Init(const XPoint3& p0, const XPoint3& p1);
  PersSeg& Init(const XPoint3& p0, const XPoint3& p1, const Attribut& a) {
    SetAttribut(a);
    return SetContour(p0, p1);
  }
  PersSeg& Init(const XPoint3* deux, CoupSeg& coupe, const Attribut& a);
  // Attribute, ends and record of another segment (not its colours); or with another record.
  PersSeg& Init(PersSeg& autre);
  PersSeg& Init(const PersSeg& autre, CoupSeg& coupe);
  // The two ends, wholly visible.
  PersSeg& SetContour(const XPoint3& p0, const XPoint3& p1) {
    fP[0] = p0;
    fP[1] = p1;
    return SetCoupe(kCodeVI);
  }
  PersSeg& SetCoupe(CodeVue code) {
    fCoupe.Init(code);
    fTaille = 0;
    return *this;
  }

  // ---- reading ----
  XPoint3 GetDebut() const { return fP[0]; }
  XPoint3 GetFin() const { return fP[1]; }
  const XPoint3* GetPoints() const { return fP; }
  CoupSeg& GetCoupe() { return fCoupe; }
  uint32_t GetCouleurDebut() const { return fCouleur[0]; }
  uint32_t GetCouleurFin() const { return fCouleur[1]; }
  int32_t GetNbSousElement() { return fCoupe.GetNbSousSegment(); }
  XPoint3 GetDebutSousElement(int32_t i) { return GetPoint(fCoupe.GetDebutSousSegment(i)); }
  XPoint3 GetFinSousElement(int32_t i) { return GetPoint(fCoupe.GetFinSousSegment(i)); }
  XPoint3 GetPoint(int32_t t) const;
  double GetLongueur() const;
  // Distances from the start point.
  double GetPosSousElement(const XPoint3& p) const;
  double GetPosDebutSousElement(int32_t i) { return GetPosDebutSousElement(i, GetLongueur()); }
  double GetPosFinSousElement(int32_t i) { return GetPosFinSousElement(i, GetLongueur()); }
  double GetPosDebutSousElement(int32_t i, double longueur);
  double GetPosFinSousElement(int32_t i, double longueur);
  // The same two ends, in the same or the reverse order (exact equality).
  bool AMemeContour(const PersSeg& s) const;

  // ---- sizing ----
  // The size follows the record's room, not the pieces it holds now: once committed in a group a
  // member keeps its place whatever its pieces become (SetVraieTaille fits the room to the pieces).
  void CalculTaille() override { fTaille = Arrondi(Fixe() + fCoupe.GetTailleMax()); }
  uint32_t GetTailleMini() override { return EvalueTaille(); }
  uint32_t GetTailleCopie() override;
  // The capacity, and the room of the record's values that it gives.
  uint32_t SetTaille(uint32_t n) override;
  void SetVraieTaille() override;

  PersObj* Copie(void* dest, uint32_t capacite) override;
  int32_t GetType() override { return kTypePersSeg; }
  Envelope GetVolume() override;
  void MAJVolume(Envelope& e) override { e.Ajoute(fP[0], fP[1]); }
  void Trace(DessinPers* d) override;
  void TraceLin(DessinPers* d) override { Trace(d); }
  void TraceSur(DessinPers*, uint8_t) override {}
  // The record undefined or wholly hidden, or nothing to draw with.
  bool EstVide() override { return fCoupe.VisibleGlobal() == kCodeCA || fAttribut.EstVide(); }
  bool EstPlein() override { return fCoupe.VisibleGlobal() == kCodeVI; }
  void Vider() override;
  CodeVue VisibleGlobal() override;
  void ModifierSeg(const ModifAttribut& m) override;
  // Every fixed field but the colours.
  void ModifierSegFixe(const ModifAttribut& m) override;
  void Colorer(const ColorLight& l) override;
  void LumiereSimple() override;
  void KillPetitSeg() override;
  void CacherTout() override;
  void PartVisible(EqPers& masque) override;
  void PartieVisible(PersGroupe& out, EqPers& masque) override;
  void PartieCache(PersGroupe& out, EqPers& masque) override;
  void PartieVisibleCache(PersGroupe& vis, PersGroupe& cac, EqPers& masque) override;
  void Intersection(PersGroupe&, const XPlan&) override {}

  // ---- writing back into a database ----
  // One visible piece: one segment element; more: one face mesh of their edges.
  uint32_t GetTailleBDD() override;
  // A segment element per visible piece.
  uint32_t GetTailleBDDSeg() override;
  void GetBDD(BaseDD* b) override { EcritMultiFace(b, nullptr); }
  void GetBDD(BaseDD* b, Projection* p) override { EcritMultiFace(b, p); }
  void GetBDDSeg(BaseDD* b) override { EcritSegments(b, nullptr); }
  void GetBDDSeg(BaseDD* b, Projection* p) override { EcritSegments(b, p); }
  void GetBDDLin(BaseDD* b) override { GetBDDSeg(b); }
  void GetBDDLin(BaseDD* b, Projection* p) override { GetBDDSeg(b, p); }

 private:
  void EcritSegments(BaseDD* b, Projection* p);
  void EcritMultiFace(BaseDD* b, Projection* p);

  // The bytes before the visibility record (the class has a dispatch table, so offsetof is only
  // conditionally supported; GCC gives the layout's offset).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static constexpr uint32_t Fixe() { return static_cast<uint32_t>(offsetof(PersSeg, fCoupe)); }
#pragma GCC diagnostic pop
  static uint32_t Arrondi(uint32_t n) { return (n + 7u) & ~7u; }

  uint32_t fCouleur[2] = {0, 0};
  XPoint3 fP[2];
  CoupSeg fCoupe;  // last: its further values follow in the record's room
};

inline PersSeg* PersSeg::Nouveau(void* place, const XPoint3& p0, const XPoint3& p1,
                                 const Attribut& a) {
  auto* s = new (place, SansEffacer{}) PersSeg(p0, p1, a);
  constexpr uint32_t kFin = Fixe() + sizeof(CoupSeg);
  static_assert(kFin <= sizeof(PersSeg) && sizeof(PersSeg) - kFin < 8);
  std::memset(reinterpret_cast<char*>(s) + kFin, 0, sizeof(PersSeg) - kFin);
  return s;
}
