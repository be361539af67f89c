// PrmMasque, what a volume asks of the parameter block of a calculation when it appends its masks:
// the observer, the current mask list, the masking mode, the gap kinds and the section domains.
// The calculation's parameter block, which lives with the perspective driver, implements it; the
// engine's tests implement it on the stack.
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

  // ---- section domains (no section: nothing opaque, everything inside the one domain) ----
  virtual bool IsOpaque(int32_t /*domaine*/) { return false; }
  // '__CA' wholly inside the domain, '__VI' wholly outside, '__PA' across a bounding plane.
  virtual CodeVue IsInInterPlan(int32_t /*n*/, const XPoint3* /*t*/, int32_t /*domaine*/) {
    return kCodeCA;
  }
  virtual CodeVue IsInInterPlan(const Envelope& /*e*/, int32_t /*domaine*/) { return kCodeCA; }
  // The 0 to 2 planes bounding an opaque domain, the domain on their hidden side.
  virtual int32_t GetPlanOpaque(XPlan* /*plans*/, int32_t /*domaine*/) { return 0; }
};
