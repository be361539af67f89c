// PrmMasque, what a volume asks of the parameter block of a calculation when it appends its masks:
// the observer, the current mask list, the masking mode, the gap kinds and the section with its
// domains. The calculation's parameter block, which lives with the perspective driver, implements
// it; the engine's tests implement it on the stack. PrmMasqueRelais is a run seen through another
// mask list: the nested list a volume is filling.
#pragma once

#include <cstdint>

#include "geometry/PVec3.h"
#include "geometry/XPlan.h"

class Envelope;
class EqListe;

class PrmMasque {
 public:
  virtual ~PrmMasque();

  // The observer: a point, a direction, or empty.
  virtual PVec3 GetObs() = 0;
  // The current mask list; none when the run has no list.
  virtual EqListe* GetMasque() = 0;
  // What lies inside the volumes is hidden (face form) rather than seen through (clip form).
  virtual bool IsCacheInt() = 0;
  bool IsCacheExt() { return !IsCacheInt(); }
  CodeVue GetCacheInt() { return IsCacheInt() ? kCodeCA : kCodeVI; }
  CodeVue GetCacheExt() { return IsCacheInt() ? kCodeVI : kCodeCA; }

  // The observer stands inside a solid.
  virtual void SetObsInStone() {}

  // Gap kinds, 1 interior (EcarterM), 2 exterior (EcarterP), anything else none: the volumes' own
  // planes (face) and edge planes (border), then the same for clip windows.
  virtual int32_t GetGenreSFace() { return 0; }
  virtual int32_t GetGenreSBord() { return 0; }
  virtual int32_t GetGenreFace() { return 0; }
  virtual int32_t GetGenreBord() { return 0; }
  bool IsSFaceInt() { return GetGenreSFace() == 1; }
  bool IsSFaceExt() { return GetGenreSFace() == 2; }
  bool IsSBordInt() { return GetGenreSBord() == 1; }
  bool IsSBordExt() { return GetGenreSBord() == 2; }
  bool IsFaceInt() { return GetGenreFace() == 1; }
  bool IsFaceExt() { return GetGenreFace() == 2; }
  bool IsBordInt() { return GetGenreBord() == 1; }
  bool IsBordExt() { return GetGenreBord() == 2; }

  // ---- the section: parallel planes dividing space into domains, domain 0 before the first
  // plane, the last after the last plane. Some domains are opaque (their material hides), the
  // others are removed or seen through. No section: one domain, everything opaque ----
  // A section exists and hidden lines are computed with it.
  virtual bool IsCacheCoupe() { return false; }
  bool IsCacheSansCoupe() { return !IsCacheCoupe(); }
  // The section's principal plane.
  virtual void GetPlanPrincipal(XPlan& plan) { plan.Init(); }
  virtual int32_t GetNbInterPlan() { return 1; }
  // The domain is not wholly hidden by its attribute.
  virtual bool IsUtileInterPlan(int32_t /*domaine*/) { return true; }
  virtual bool IsOpaque(int32_t /*domaine*/) { return false; }
  // '__CA' everything in opaque parts, '__VI' nothing, '__PA' partly ('__CA' without section).
  virtual CodeVue IsOpaque(const Envelope& /*e*/) { return kCodeCA; }
  virtual CodeVue IsOpaque(const XPoint3* /*t*/, int32_t /*n*/) { return kCodeCA; }
  // '__CA' wholly inside the domain, '__VI' wholly outside, '__PA' across a bounding plane.
  virtual CodeVue IsInInterPlan(int32_t /*n*/, const XPoint3* /*t*/, int32_t /*domaine*/) {
    return kCodeCA;
  }
  virtual CodeVue IsInInterPlan(const Envelope& /*e*/, int32_t /*domaine*/) { return kCodeCA; }
  // The 0 to 2 planes bounding a domain, the domain on their hidden side; GetPlanOpaque gives
  // them for an opaque domain only (0 for another).
  virtual int32_t GetInterPlan(XPlan* /*plans*/, int32_t /*domaine*/) { return 0; }
  virtual int32_t GetPlanOpaque(XPlan* /*plans*/, int32_t /*domaine*/) { return 0; }
};

// The run with another current mask list; everything else is the run's.
class PrmMasqueRelais final : public PrmMasque {
 public:
  PrmMasqueRelais(PrmMasque& prm, EqListe* liste) : fPrm(prm), fListe(liste) {}
  void SetMasque(EqListe* liste) { fListe = liste; }

  PVec3 GetObs() override { return fPrm.GetObs(); }
  EqListe* GetMasque() override { return fListe; }
  bool IsCacheInt() override { return fPrm.IsCacheInt(); }
  void SetObsInStone() override { fPrm.SetObsInStone(); }
  int32_t GetGenreSFace() override { return fPrm.GetGenreSFace(); }
  int32_t GetGenreSBord() override { return fPrm.GetGenreSBord(); }
  int32_t GetGenreFace() override { return fPrm.GetGenreFace(); }
  int32_t GetGenreBord() override { return fPrm.GetGenreBord(); }
  bool IsCacheCoupe() override { return fPrm.IsCacheCoupe(); }
  void GetPlanPrincipal(XPlan& plan) override { fPrm.GetPlanPrincipal(plan); }
  int32_t GetNbInterPlan() override { return fPrm.GetNbInterPlan(); }
  bool IsUtileInterPlan(int32_t d) override { return fPrm.IsUtileInterPlan(d); }
  bool IsOpaque(int32_t d) override { return fPrm.IsOpaque(d); }
  CodeVue IsOpaque(const Envelope& e) override { return fPrm.IsOpaque(e); }
  CodeVue IsOpaque(const XPoint3* t, int32_t n) override { return fPrm.IsOpaque(t, n); }
  CodeVue IsInInterPlan(int32_t n, const XPoint3* t, int32_t d) override {
    return fPrm.IsInInterPlan(n, t, d);
  }
  CodeVue IsInInterPlan(const Envelope& e, int32_t d) override { return fPrm.IsInInterPlan(e, d); }
  int32_t GetInterPlan(XPlan* plans, int32_t d) override { return fPrm.GetInterPlan(plans, d); }
  int32_t GetPlanOpaque(XPlan* plans, int32_t d) override { return fPrm.GetPlanOpaque(plans, d); }

 private:
  PrmMasque& fPrm;
  EqListe* fListe;
};
