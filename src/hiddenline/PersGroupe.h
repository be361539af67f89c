// PersGroupe, the container of output objects: the result of a calculation is one group and each
// element family gets a nested group inside it. A group grows only at its end, by building a member
// in place and committing it or by copying an object; it applies masks to its members, splits
// itself into visible and hidden parts, removes duplicate and too small segments, lights, traces
// and converts its members. Its envelope is computed on first need and widened by each addition,
// so that one quick mask question can pass over the whole group.
#pragma once

#include <cmath>
#include <cstdint>

#include "hiddenline/PersObj.h"
#include "hiddenline/PersSeg.h"

class CoupSeg;
class PCercle;
class PersCer;

class PersGroupe final : public PersObj {
 public:
  static uint32_t EvalueTaille() { return sizeof(PersGroupe); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(PersGroupe); }
  // The most segments KillDoubleSeg remembers; the most pieces Trace2 draws.
  static constexpr int32_t kMemoireDouble = 16;
  static constexpr int32_t kNbMorceauMax = 12;

  // The member defaults are the state Init(0) gives; the other form is Init(capacite).
  PersGroupe() = default;
  explicit PersGroupe(uint32_t capacite) { SetTaille(capacite); }
  PersGroupe(const PersGroupe&) = delete;
  PersGroupe& operator=(const PersGroupe&) = delete;

  // No member, state '__PA', envelope new.
  PersGroupe& Init();
  PersGroupe& Init(uint32_t capacite);
  // A copy of each member of the other group, after descending through chains of single nested
  // groups.
  PersGroupe& Init(PersGroupe& autre);

  PersObj* GetFirst() { return fNbElem == 0 ? nullptr : Membre0(); }
  PersObj* GetNext(PersObj* m) { return static_cast<PersObj*>(m->GetSuivant()); }

  // ---- building in place at the end with all the free room; none after an anomaly ----
  PersGroupe* GetSGroupe();
  PersSeg* GetSSeg();
  PersCer* GetSCer();
  // Commits the record built past the end (anomalies 296, 297, 298); n records built one after
  // the other.
  bool AjouteLeSuivant();
  bool AjouteLeSuivant(int32_t n);
  // The same for a nested group built past the end (GetSGroupe), its kind known.
  bool AjouteSuivantGroupe();
  // The same for a record of a known kind, the envelope widened by its own geometry.
  bool AjouteSuivantSeg(PersSeg& s);
  bool AjouteSuivantCer(PersCer& c);

  // ---- appending: build in place, initialise, commit ----
  bool AjouteSeg(const XPoint3& p1, const XPoint3& p2, const Attribut& a);
  bool AjouteSeg(const XPoint3* deux, const Attribut& a);
  bool AjouteSeg(const XPoint3* deux, CoupSeg& coupe, const Attribut& a);
  bool AjouteSeg(PersSeg& s);
  bool AjouteSeg(PersSeg& s, CoupSeg& coupe);
  bool AjouteCer(PersCer& c);
  bool AjouteCer(PersCer& c, CoupSeg& coupe);
  bool AjouteCer(PersCer& c, CoupSeg& coupe, const Attribut& a);
  bool AjoutePnt(PersPnt& p);
  bool AjoutePnt(const XPoint3& p);
  bool AjoutePnt(const XPoint3& p, const Attribut& a);
  bool AjoutePnt(PersPnt& p, const Attribut& a);
  // A copy of any output object; an empty one is skipped without a word, a facet or face whose
  // corners give no grid is refused (anomaly 937, 938).
  bool Ajoute(PersObj& o);
  bool Ajoute(PersSeg& s);

  // ---- the PersObj operations ----
  void CalculTaille() override;
  uint32_t GetTailleMini() override { return sizeof(PersGroupe); }
  PersObj* Copie(void* dest, uint32_t capacite) override;
  int32_t GetType() override { return kTypePersGroupe; }
  Envelope GetVolume() override;
  void MAJVolume(Envelope& e) override;
  void Trace(DessinPers* d) override;
  void TraceLin(DessinPers* d) override;
  void TraceSur(DessinPers* d, uint8_t eclaire) override;
  void TestVide() override;
  bool EstVide() override { return fNbElem == 0 || fVisibleGlobal == kCodeCA; }
  bool EstPlein() override;
  void Vider() override;
  // '__CA' for a group with no member.
  CodeVue VisibleGlobal() override;
  CodeVue SetVisibleGlobal() override;
  void Modifier(const ModifAttribut& m) override;
  void ModifierSeg(const ModifAttribut& m) override;
  void ModifierSegFixe(const ModifAttribut& m) override;
  void Colorer(const ColorLight& l) override;
  void LumiereSimple() override;
  void KillPetitSeg() override;
  void CacherTout() override;
  // The visibility pass: a hidden group is left alone, a group whose envelope the mask sees whole
  // is left uncut, otherwise the mask is applied to each member in order.
  void PartVisible(EqPers& masque) override;
  void PartieVisible(PersGroupe& out, EqPers& masque) override;
  void PartieCache(PersGroupe& out, EqPers& masque) override;
  void PartieVisibleCache(PersGroupe& vis, PersGroupe& cac, EqPers& masque) override;
  void Intersection(PersGroupe& out, const XPlan& q) override;
  uint32_t GetTailleBDD() override;
  uint32_t GetTailleBDDSeg() override;
  void GetBDD(BaseDD* b) override;
  void GetBDD(BaseDD* b, Projection* p) override;
  void GetBDDSeg(BaseDD* b) override;
  void GetBDDSeg(BaseDD* b, Projection* p) override;
  void GetBDDLum(BaseDD* b, uint8_t f) override;
  void GetBDDLum(BaseDD* b, Projection* p, uint8_t f) override;
  void GetBDDLin(BaseDD* b) override;
  void GetBDDLin(BaseDD* b, Projection* p) override;
  void GetBDDSur(BaseDD* b) override;
  void GetBDDSur(BaseDD* b, Projection* p) override;

  void CalculVolume();
  // Widens the box by every member in turn.
  void ElargirDe(Envelope& e);
  // Empties every segment that repeats one of the last 16 remembered, in either direction; nested
  // groups run their own.
  void KillDoubleSeg();
  // The preview path: the visible pieces of the segments directly in the group, at most 12, each
  // pair of device ends once.
  void Trace2(DessinPers* d);
  CodeVue GetEtat() const { return fVisibleGlobal; }

 private:
  PersObj* Membre0() { return static_cast<PersObj*>(GetSuite(sizeof(PersGroupe))); }
  PersObj* Suivant() { return static_cast<PersObj*>(GetSuivant()); }
  // Steps 2 and 4 of a commit: shrink, count, envelope, state.
  template <class M>
  bool Engage(M& m, int32_t code);
  // AjouteLeSuivant for a member of kind M.
  template <class M>
  bool EngageSuivant();
  // The commit of a fresh segment already at its final size, its room checked.
  bool EngageSeg(PersSeg& s) {
    EngageMembre(s.GetTaille());
    fVisibleGlobal = kCodePA;
    if (!fVolume.EstNouvelle()) s.MAJVolume(fVolume);
    return true;
  }
  // Reports a segment that found no room (the code of the caller); false.
  bool SansPlace(int32_t code, int32_t ligne);
  // Both ends finite: a segment with an infinite or undefined end has no length and no place in
  // the run; it is left out with anomaly 0.
  static bool Finis(const XPoint3& p, const XPoint3& q) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
           std::isfinite(q.y) && std::isfinite(q.z);
  }
  // Ajoute(PersSeg&) for a segment not wholly visible.
  bool AjouteCoupe(PersSeg& o);
  template <class F>
  void PourChaque(F f);

  CodeVue fVisibleGlobal = kCodePA;
  Envelope fVolume;
};

// A segment with a fresh record is built at its final size: the room for the smallest segment is
// all it needs. Inline: the reveals and edges of every block come here.
inline bool PersGroupe::AjouteSeg(const XPoint3& p1, const XPoint3& p2, const Attribut& a) {
  if (!Finis(p1, p2)) return SansPlace(0, __LINE__);
  if (IsNotTailleDispo(PersSeg::EvalueTaille())) return SansPlace(278, __LINE__);
  return EngageSeg(*PersSeg::Nouveau(Suivant(), p1, p2, a));
}

// The same for a segment, without going through the object interface. A wholly visible one is
// copied as a fresh segment of the same ends and attribute, which is what the copy comes to.
inline bool PersGroupe::Ajoute(PersSeg& o) {
  if (o.GetCoupe().GetEtat() != kCodeVI) return AjouteCoupe(o);
  if (o.GetAttribut().EstVide()) return false;
  if (IsNotTailleDispo(PersSeg::EvalueTaille())) return SansPlace(274, __LINE__);
  const XPoint3* p = o.GetPoints();
  return EngageSeg(*PersSeg::Nouveau(Suivant(), p[0], p[1], o.GetAttribut()));
}
