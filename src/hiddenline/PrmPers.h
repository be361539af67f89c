// PrmPers, the working context of one perspective or section calculation and of every nested step
// of it: the current output group, volume group and mask list, the object filter, the clip mask,
// the observer, the section, the running size totals of the size pass and the arena layout. A
// nested step copies its parent's context and points one or two of these at a group opened right
// behind the parent's; the parent commits it when it is not empty.
#pragma once

#include <cstdint>

#include "geometry/PVec3.h"
#include "geometry/XPlan.h"
#include "hiddenline/PrmMasque.h"

class EqListe;
class EqPers;
class PersGroupe;
class VolGroupe;

class PrmPers final : public PrmMasque {
 public:
  // Bytes the arena keeps after its three areas.
  static constexpr uint32_t kTailleReserve = 100000;
  // The smallest object total of a run.
  static constexpr uint32_t kTailleObjetMini = 100000;

  PrmPers() { fObs.Init(); }
  PrmPers(const PrmPers&) = default;
  PrmPers& operator=(const PrmPers&) = default;

  // Everything but the groups: sizes, observer, mark, clip, filter, masking mode and section.
  void Init(const PrmPers& autre) { *this = autre; }

  // ---- content ----
  PersGroupe* GetObjet() const { return fObjet; }
  void SetObjet(PersGroupe* g) { fObjet = g; }
  bool IsObjet() const { return fObjet != nullptr; }
  VolGroupe* GetVolume() const { return fVolume; }
  void SetVolume(VolGroupe* g) { fVolume = g; }
  bool IsVolume() const { return fVolume != nullptr; }
  EqListe* GetMasque() override { return fMasque; }
  void SetMasque(EqListe* l) { fMasque = l; }
  EqPers* GetClip() const { return fClip; }
  void SetClip(EqPers* c) { fClip = c; }

  // ---- observer: a point (conic), a direction (parallel) or empty ----
  PVec3 GetObs() override { return fObs; }
  void SetObs(const PVec3& o) { fObs = o; }
  void SetObsInStone() override { fObsInStone = 1; }
  void SetObsInStone(const PrmPers& autre) {
    if (autre.fObsInStone != 0) fObsInStone = 1;
  }
  void UnSetObsInStone() { fObsInStone = 0; }
  bool IsObsInStone() const { return fObsInStone != 0; }

  // ---- masking mode ----
  bool IsCacheInt() override { return fCacheInt != 0; }
  void SetCacheInt(bool oui) { fCacheInt = oui ? 1 : 0; }
  int32_t GetGenreSFace() override { return fGenreSFace; }
  int32_t GetGenreFace() override { return fGenreFace; }
  void SetGenres(int32_t face, int32_t sFace) {
    fGenreFace = face;
    fGenreSFace = sFace;
  }

  // ---- object filter and selection ----
  void SetFiltre(bool seg, bool fac, bool cer, bool pnt) {
    fSeg = seg;
    fFac = fac;
    fCer = cer;
    fPnt = pnt;
  }
  bool IsSeg() const { return fSeg; }
  bool IsFac() const { return fFac; }
  bool IsCer() const { return fCer; }
  bool IsPnt() const { return fPnt; }
  bool IsRien() const { return !fSeg && !fFac && !fCer && !fPnt; }
  void UnSetFac() { fFac = false; }
  bool IsOnlySelect() const { return fOnlySelect; }
  void SetOnlySelect(bool oui) { fOnlySelect = oui; }

  // ---- the section: one plane, domain 0 on its hidden side (opaque), domain 1 on its visible
  // side (seen through) ----
  void SetCoupe(const XPlan& plan) {
    fCoupe = true;
    fPlan = plan;
  }
  void UnSetCoupe() { fCoupe = false; }
  bool ExistePlanCoupe() const { return fCoupe; }
  bool IsCacheCoupe() override { return fCoupe; }
  void GetPlanPrincipal(XPlan& p) override { p = fPlan; }
  const XPlan& GetPlanCoupe() const { return fPlan; }
  int32_t GetNbInterPlan() override { return fCoupe ? 2 : 1; }
  bool IsOpaque(int32_t d) override { return !fCoupe || d == 0; }
  CodeVue IsOpaque(const Envelope& e) override;
  CodeVue IsOpaque(const XPoint3* t, int32_t n) override;
  CodeVue IsInInterPlan(int32_t n, const XPoint3* t, int32_t d) override;
  CodeVue IsInInterPlan(const Envelope& e, int32_t d) override;
  int32_t GetInterPlan(XPlan* plans, int32_t d) override;
  int32_t GetPlanOpaque(XPlan* plans, int32_t d) override;
  // The number of domains the box meets: 1 without section, 0 to 2 with one.
  int32_t GetNbDomaine(const Envelope& e);

  // ---- size totals of the size pass ----
  // Those of an empty result: two empty groups, one empty volume group, an empty list and its
  // fixed entry.
  void RAZTailles();
  void MAJTailles(uint32_t volume, uint32_t masque, uint32_t objets) {
    fTailleVolume += volume;
    fTailleMasque += masque;
    fTailleObjet += objets;
  }
  // The object total becomes max(total + total / 5, 100000).
  void AjusteTailles();
  uint32_t GetTailleObjet() const { return fTailleObjet; }
  uint32_t GetTailleVolume() const { return fTailleVolume; }
  uint32_t GetTailleMasque() const { return fTailleMasque; }
  // Every area doubled (a run that ran short is tried again once in twice the room).
  void DoubleTailles() {
    fTailleObjet *= 2;
    fTailleVolume *= 2;
    fTailleMasque *= 2;
  }
  // The arena's bytes: the three areas and the reserve.
  uint32_t GetTaillePlace() const {
    return fTailleObjet + fTailleVolume + fTailleMasque + kTailleReserve;
  }
  // Lays the arena out as objects | masks | volumes, each area rounded down to 8 bytes (a third of
  // the arena each when it is smaller than asked: anomaly 100), with the result group, the main
  // mask list (answer '__CA', a fixed '__PA' global entry) and the volume group at their starts.
  void SetPlace(void* place, uint32_t taille);
  // The bytes the result group holds so far.
  uint32_t GetTailleActuelle() const;

  // ---- nested steps: the sub-context points at a new group opened behind the parent's; false
  // after an anomaly ----
  bool InitSousObjet(PrmPers& parent);
  bool InitSousVolume(PrmPers& parent);
  bool InitSousMasque(PrmPers& parent, CodeVue reponse);
  bool InitSousObjMasque(PrmPers& parent, CodeVue reponse);
  // Commit in this (parent) context the group that follows its own, when it is not empty.
  void AjouteSousObjet();
  void AjouteSousVolume();
  void AjouteSousMasque();
  void AjouteSousObjMasque() {
    AjouteSousObjet();
    AjouteSousMasque();
  }

  // ---- computations ----
  // The volume group's masks into the mask list: all of them, or for section domain d.
  void CalculMasque();
  void CalculMasqueInterCoupe(int32_t d);
  // The result group cut by the main list, then the pieces too small to draw hidden (122 without
  // group).
  void CalculVisible();
  // The result group cut by the clip mask, when there is one.
  void AppliqueClipping();
  // The grey-shading override on every object when the observer stands inside a solid.
  void AppliqueGrisaille();

  // ---- presets of the block operations: a mask list, answer '__CA', no observer, no section ----
  // With a fixed '__PA' entry first.
  void InitSp1(const PrmPers& pers, EqListe* liste);
  void InitSp2(const PrmPers& pers, EqListe* liste);

 private:
  PersGroupe* fObjet = nullptr;
  VolGroupe* fVolume = nullptr;
  EqListe* fMasque = nullptr;
  EqPers* fClip = nullptr;
  PVec3 fObs;
  XPlan fPlan;
  uint32_t fTailleObjet = 0;
  uint32_t fTailleVolume = 0;
  uint32_t fTailleMasque = 0;
  int32_t fGenreFace = 0;
  int32_t fGenreSFace = 0;
  uint8_t fObsInStone = 0;
  uint8_t fCacheInt = 1;
  bool fSeg = true;
  bool fFac = false;
  bool fCer = false;
  bool fPnt = false;
  bool fOnlySelect = false;
  bool fCoupe = false;
};
