// PrmPers, the working context of one perspective or section calculation and of every nested step
// of it: the current output group, volume group and mask list, the object filter, the view clip
// and the conic clip of the field of view, the observer, the grey shading, the section with its
// hiding flag, the running size totals of the size pass and the arena layout. A nested step copies
// its parent's context and points one or two of these at a group opened right behind the
// parent's; the parent commits it when it is not empty.
//
// The preparations from a document's settings, which need the projection and the database, live
// with the perspective generation (PrmPersPreparation.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/PVec3.h"
#include "geometry/XPlan.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/PrmCoupe.h"
#include "hiddenline/PrmFiltre.h"
#include "hiddenline/PrmMasque.h"

class EqListe;
class EqPers;
class Envelope;
class EULong;
class PersGroupe;
class PersParam;
class VolGroupe;

class SizeBufPers;

class PrmPers final : public PrmMasque {
 public:
  // Bytes the arena keeps after its three areas.
  static constexpr uint32_t kTailleReserve = 100000;
  // The smallest object total of a run.
  static constexpr uint32_t kTailleObjetMini = 100000;

  // The room in which the conic clip list is built.
  static constexpr uint32_t kTailleClipConique = 1024;

  // The defaults of Init(), the section built once by its own constructor.
  PrmPers() { InitSaufCoupe(); }
  // A full copy: the nested steps share their parent's arena, clip lists included. The room of
  // the conic clip is not copied: a copy's conic clip is its source's list.
  PrmPers(const PrmPers&) = default;
  PrmPers& operator=(const PrmPers&) = default;

  // The defaults: the sizes of an empty result, no observer, no group, no view clip, segments,
  // circles and points, variable colours, the whole database, the interior hidden with the limit
  // kinds, no section hiding, the standard section switched off, the grey shading's defaults. The
  // conic clip, the volume accumulation flag and the section kinds stay.
  void Init();
  // Every field but the conic clip and the section-hiding flag, which keep their values.
  void Init(const PrmPers& autre);
  // The defaults, then the kinds, the single line colour, the grey shading and the selection of
  // the document's perspective settings.
  void Init(const PersParam& param);

  // ---- content ----
  PersGroupe* GetObjet() const { return fObjet; }
  void SetObjet(PersGroupe* g) { fObjet = g; }
  bool IsObjet() const { return fObjet != nullptr; }
  VolGroupe* GetVolume() const { return fVolume; }
  void SetVolume(VolGroupe* g) { fVolume = g; }
  bool IsVolume() const { return fVolume != nullptr; }
  EqListe* GetMasque() override { return fMasque; }
  // Another list than the context's drops the boxes of its members (SetBoitesMasque): they
  // describe the list they were recorded for.
  void SetMasque(EqListe* l) { ChangeMasque(l); }
  EqPers* GetClip() const { return fClip; }
  void SetClip(EqPers* c) { fClip = c; }
  void SetClip() { fClip = nullptr; }

  // ---- the conic clip: the field of view of a conic perspective ----
  // An empty list in the block's own room with its fixed '__PA' entry: it cuts nothing.
  void InitClipConique();
  // The pyramid from the eye through the square about the target whose half side is the distance
  // times tan(angle / 2); what lies outside it is cut away.
  void InitClipConique(const XPoint3& oeil, const XPoint3& cible, double angle);
  EqListe* GetClipConique() const { return fClipConique; }
  // The result group cut by the conic clip, when both exist.
  void AppliqueClippingConique();

  // ---- observer: a point (conic), a direction (parallel) or empty ----
  PVec3 GetObs() override { return fObs; }
  void SetObs(const PVec3& o) { fObs = o; }
  void SetObsInStone() override { fObsInStone = 1; }
  void SetObsInStone(const PrmPers& autre) {
    if (autre.fObsInStone != 0) fObsInStone = 1;
  }
  void UnSetObsInStone() { fObsInStone = 0; }
  bool IsObsInStone() const { return fObsInStone != 0; }

  // ---- grey shading: the override of a result seen from inside a solid ----
  void SetGrisaille() { fGrisaille.InitGrisaille(); }
  void SetGrisaille(const ModifAttribut& m) { fGrisaille = m; }
  // Every field variable but the colour, fixed to the value.
  void SetGrisaille(const EULong& couleur);
  const ModifAttribut& GetGrisaille() const { return fGrisaille; }

  // ---- masking mode ----
  bool IsCacheInt() override { return fCacheInt != 0; }
  void SetCacheInt(bool oui) { fCacheInt = oui ? 1 : 0; }
  int32_t GetGenreSFace() override { return fGenreSFace; }
  int32_t GetGenreFace() override { return fGenreFace; }
  int32_t GetGenreSBord() override { return fGenreSBord; }
  int32_t GetGenreBord() override { return fGenreBord; }
  void SetGenres(int32_t face, int32_t sFace) {
    fGenreFace = face;
    fGenreSFace = sFace;
  }
  void SetGenresBord(int32_t bord, int32_t sBord) {
    fGenreBord = bord;
    fGenreSBord = sBord;
  }

  // ---- object filter and selection: a kind counts when its byte holds 1 ----
  void SetFiltre(bool seg, bool fac, bool cer, bool pnt) {
    fFiltre.SetAll(seg ? 1 : 0, fac ? 1 : 0, cer ? 1 : 0, pnt ? 1 : 0);
  }
  void SetAll(uint8_t seg, uint8_t fac, uint8_t cer, uint8_t pnt) {
    fFiltre.SetAll(seg, fac, cer, pnt);
  }
  PrmFiltre& GetFiltre() { return fFiltre; }
  const PrmFiltre& GetFiltre() const { return fFiltre; }
  bool IsSeg() const { return fFiltre.IsSeg(); }
  bool IsFac() const { return fFiltre.IsFac(); }
  bool IsCer() const { return fFiltre.IsCer(); }
  bool IsPnt() const { return fFiltre.IsPnt(); }
  bool IsRien() const { return fFiltre.IsRien(); }
  void UnSetFac() { fFiltre.UnSetFac(); }
  bool IsOnlySelect() const { return fFiltre.IsOnlySelect(); }
  void SetOnlySelect(bool oui) { fFiltre.SetOnlySelect(oui ? 1 : 0); }
  void SetCouleurSegFixe(uint32_t c) { fFiltre.SetCouleurSegFixe(c); }
  void SetCouleurSegVariable() { fFiltre.SetCouleurSegVariable(); }
  bool IsCouleurSegFixe() const { return fFiltre.IsCouleurSegFixe(); }
  uint32_t GetCouleurSegFixe() const { return fFiltre.GetCouleurSegFixe(); }
  void SetCouleurFacFixe(uint32_t c) { fFiltre.SetCouleurFacFixe(c); }
  void SetCouleurFacVariable() { fFiltre.SetCouleurFacVariable(); }
  bool IsCouleurFacFixe() const { return fFiltre.IsCouleurFacFixe(); }
  uint32_t GetCouleurFacFixe() const { return fFiltre.GetCouleurFacFixe(); }

  // ---- volume sizes: added up (1) or the largest (0) ----
  void SetCalculVolume(uint8_t f = 1) { fCalculVolume = f; }
  void UnSetCalculVolume() { fCalculVolume = 0; }
  bool IsCalculVolume() const { return fCalculVolume != 0; }

  // ---- the section (PrmCoupe) and whether it takes part in the hiding. Without hiding the run
  // has one domain, opaque everywhere ----
  PrmCoupe& GetCoupe() { return fCoupe; }
  const PrmCoupe& GetCoupe() const { return fCoupe; }
  void SetCoupe(const PrmCoupe& coupe) { fCoupe = coupe; }
  // The hiding section of one plane: domain 0 on its hidden side (opaque), domain 1 on its visible
  // side (seen through).
  void SetCoupe(const XPlan& plan);
  void SetCacheCoupe(uint8_t f = 1) { fCacheCoupe = f; }
  void UnSetCoupe() { fCacheCoupe = 0; }
  // The section has planes.
  bool ExistePlanCoupe() const { return fCoupe.IsCoupe() && fCoupe.GetNbPlan() > 0; }
  // Hidden lines are computed with the section: a section kind and the flag equal to 1. Without
  // either (a plain perspective whose flag was kept) they are computed without it.
  bool IsCacheCoupe() override { return fCoupe.IsCoupe() && fCacheCoupe == 1; }
  void GetPlanPrincipal(XPlan& p) override { fCoupe.GetPlanPrincipal(p); }
  const XPlan& GetPlanCoupe() const { return fCoupe.GetPlan(fCoupe.GetPrincipal()); }
  int32_t GetNbInterPlan() override { return IsCacheCoupe() ? fCoupe.GetNbInterPlan() : 1; }
  bool IsUtileInterPlan(int32_t d) override {
    return !IsCacheCoupe() || fCoupe.IsUtileInterPlan(d);
  }
  bool IsOpaque(int32_t d) override { return !IsCacheCoupe() || fCoupe.IsOpaque(d); }
  CodeVue IsOpaque(const Envelope& e) override;
  CodeVue IsOpaque(const XPoint3* t, int32_t n) override;
  CodeVue IsInInterPlan(int32_t n, const XPoint3* t, int32_t d) override;
  CodeVue IsInInterPlan(const Envelope& e, int32_t d) override;
  int32_t GetInterPlan(XPlan* plans, int32_t d) override;
  int32_t GetPlanOpaque(XPlan* plans, int32_t d) override;
  // The number of domains the box meets: 1 without section hiding.
  int32_t GetNbDomaine(const Envelope& e);

  // ---- size totals of the size pass ----
  // Those of an empty result: two empty groups, one empty volume group, an empty list and its
  // fixed entry.
  void RAZTailles();
  // The volume total grows by `volume` while volumes add up, else it is raised to it; objects.
  // Every total saturates at the largest 32-bit value instead of wrapping: a model too large for
  // the arena asks for more than can be had and is refused, never laid out in a wrapped, tiny one.
  static uint32_t Somme(uint32_t a, uint32_t b) { return a > UINT32_MAX - b ? UINT32_MAX : a + b; }
  uint32_t MAJTailles(uint32_t volume, uint32_t masque, uint32_t objets) {
    if (fCalculVolume != 0) {
      fTailleVolume = Somme(fTailleVolume, volume);
    } else if (fTailleVolume < volume) {
      fTailleVolume = volume;
    }
    fTailleMasque = Somme(fTailleMasque, masque);
    fTailleObjet = Somme(fTailleObjet, objets);
    return objets;
  }
  uint32_t MAJTailles(const SizeBufPers& b);
  uint32_t MAJTaiObj(uint32_t n) {
    fTailleObjet = Somme(fTailleObjet, n);
    return n;
  }
  uint32_t MAJTaiVol(uint32_t n) {
    fTailleVolume = Somme(fTailleVolume, n);
    return n;
  }
  uint32_t MAJTaiMasque(uint32_t n) {
    fTailleMasque = Somme(fTailleMasque, n);
    return n;
  }
  void AjusterTaiObj(uint32_t n) {
    if (fTailleObjet < n) fTailleObjet = n;
  }
  void AjusterTaiVol(uint32_t n) {
    if (fTailleVolume < n) fTailleVolume = n;
  }
  void AjusterTaiMasque(uint32_t n) {
    if (fTailleMasque < n) fTailleMasque = n;
  }
  // The volume total set back to v (a smaller or equal earlier total); the bytes taken off.
  uint32_t RameneTailleVolume(uint32_t v) {
    const uint32_t retire = fTailleVolume - v;
    fTailleVolume = v;
    return retire;
  }
  uint32_t GetTailleRes() const { return fTailleObjet; }
  // The object total becomes max(total + total / 5, 100000).
  void AjusteTailles();
  uint32_t GetTailleObjet() const { return fTailleObjet; }
  uint32_t GetTailleVolume() const { return fTailleVolume; }
  uint32_t GetTailleMasque() const { return fTailleMasque; }
  // Every area doubled (a run that ran short is tried again once in twice the room).
  void DoubleTailles() {
    fTailleObjet = Somme(fTailleObjet, fTailleObjet);
    fTailleVolume = Somme(fTailleVolume, fTailleVolume);
    fTailleMasque = Somme(fTailleMasque, fTailleMasque);
  }
  // The arena's bytes: the three areas and the reserve.
  uint32_t GetTaillePlace() const {
    return Somme(Somme(Somme(fTailleObjet, fTailleVolume), fTailleMasque), kTailleReserve);
  }
  // Lays the arena out as objects | masks | volumes, each area rounded down to 8 bytes (a third of
  // the arena each when it is smaller than asked: anomaly 100), with the result group, the main
  // mask list (answer '__CA', a fixed '__PA' global entry) and the volume group at their starts.
  void SetPlace(void* place, uint32_t taille);
  // The bytes the result group holds so far.
  uint32_t GetTailleActuelle() const;
  // The bytes each area holds now, 0 for an absent one.
  uint32_t GetTailleActuelleO() const;
  uint32_t GetTailleActuelleV() const;
  uint32_t GetTailleActuelleM() const;

  // ---- volumes past their element ----
  // Once an element's masks are built, its volumes are read again only by the shadows cast on the
  // result (the occluders seen from the light). A run without faces whose result is not to be
  // shadowed keeps none past its element: the volume group is emptied, and the next element
  // builds its volumes in the same room. A run of lines to be shadowed says so before it starts.
  bool GardeVolumes() const { return IsFac() || fOmbrage != 0; }
  void SetOmbrage(uint8_t f = 1) { fOmbrage = f; }
  void OublieVolumes();

  // ---- nested steps: the sub-context points at a new group opened behind the parent's; false
  // after an anomaly ----
  bool InitSousObjet(PrmPers& parent);
  // The group InitSousObjet opens behind the parent's output group, for a step that fills it
  // without a context of its own (the same anomalies); none after an anomaly.
  static PersGroupe* OuvreSousObjet(const PrmPers& parent);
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
  // The masks of the group's first volume, when it is a block's, by the block's second rule: each
  // face turned to the eye less its holes, then the holes' reveals.
  void CalculMasque2();
  // The result group cut by the main list, then the pieces too small to draw hidden (122 without
  // group). The cut runs on the threads asked for; with the boxes of the list's members and an
  // observer, each object meets only the members that may hide part of it. The pieces are the
  // same either way.
  void CalculVisible();
  // The same cut on the calling thread, object after object, without the pass's threads, pools
  // and culling index: for the few objects of one element (a section domain's clip), which the
  // pass would cost more to set up than to cut. The pieces are those CalculVisible gives.
  void CalculVisibleIci();
  // The boxes of the main list's members as the element pass records them (none: none kept; a
  // context given another list keeps none), the
  // threads of the visibility pass (0: one per core) and its progress (the share done, asked on
  // the calling thread). The caller keeps them alive for the length of the run.
  void SetBoitesMasque(std::vector<Envelope>* boites) { fBoitesMasque = boites; }
  std::vector<Envelope>* GetBoitesMasque() const { return fBoitesMasque; }
  void SetFils(int32_t n) { fFils = n; }
  int32_t GetFils() const { return fFils; }
  void SetSuivi(const std::function<void(double)>* suivi) { fSuivi = suivi; }
  const std::function<void(double)>* GetSuivi() const { return fSuivi; }
  // The result group cut by the clip mask, when there is one.
  void AppliqueClipping();
  // The grey-shading override on every object when the observer stands inside a solid.
  void AppliqueGrisaille();

  // ---- presets of the block operations: a mask list, answer '__CA', no observer, no section ----
  // With a fixed '__PA' entry first.
  void InitSp1(const PrmPers& pers, EqListe* liste);
  void InitSp2(const PrmPers& pers, EqListe* liste);
  // The cutting of a face by an element's own volumes: the defaults with the given volume group
  // and mask list, no observer, no view clip, no section hiding.
  void InitSp6(VolGroupe* volumes, EqListe* liste);
  // An override on every object of the result group: through the fixed-colour form when the line
  // colour is fixed (117 without group).
  void ModifierObjet(const ModifAttribut& m);

 private:
  PersGroupe* fObjet = nullptr;
  VolGroupe* fVolume = nullptr;
  void ChangeMasque(EqListe* l) {
    if (l != fMasque) fBoitesMasque = nullptr;
    fMasque = l;
  }

  EqListe* fMasque = nullptr;
  EqPers* fClip = nullptr;
  EqListe* fClipConique = nullptr;
  std::vector<Envelope>* fBoitesMasque = nullptr;
  const std::function<void(double)>* fSuivi = nullptr;
  int32_t fFils = 0;
  PVec3 fObs;
  ModifAttribut fGrisaille;
  PrmFiltre fFiltre;
  PrmCoupe fCoupe;
  uint32_t fTailleObjet = 0;
  uint32_t fTailleVolume = 0;
  uint32_t fTailleMasque = 0;
  int32_t fGenreFace = 0;
  int32_t fGenreBord = 0;
  int32_t fGenreSFace = 0;
  int32_t fGenreSBord = 0;
  uint8_t fObsInStone = 0;
  uint8_t fCacheInt = 1;
  uint8_t fCacheCoupe = 0;
  uint8_t fOmbrage = 0;  // the result will be shadowed: the volumes are kept
  // Volumes of a run are all kept in the volume group, so their sizes add up unless a
  // preparation says otherwise.
  uint8_t fCalculVolume = 1;
  // Raw room for the conic clip list, written only by InitClipConique: neither cleared when a
  // block is made nor copied with it (each step of a calculation makes one).
  struct ZoneClip {
    ZoneClip() {}
    ZoneClip(const ZoneClip&) {}
    ZoneClip& operator=(const ZoneClip&) { return *this; }
    alignas(16) unsigned char fOctets[kTailleClipConique];
  };

  // Init() but for the section.
  void InitSaufCoupe();

  ZoneClip fZoneClipConique;
};
