// Photo: the camera of one view (point looked at, eye, drawing scale, view centre) as a plain
// value. Named drawings and the database's annex parameters store it as a 72-byte record; the model
// drawing device keeps seven of them, one per kind of view. The operations that need the projection
// family (the camera's projection and its OpenGL matrices) are defined in src/render.
#pragma once

#include <cstdint>

#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"

class TKivFile;

class Photo {
 public:
  // Target and observer at the origin, scale 1 / 5000, centre (0, 0).
  Photo();
  Photo(const XPoint3& cible, const XPoint3& observateur, int32_t numerateur, int32_t denominateur,
        const XPoint2& centre);
  Photo(const Photo&) = default;
  Photo& operator=(const Photo&) = default;
  ~Photo() = default;

  // Target, observer, numerator, denominator, centre; every transfer is attempted and the result
  // is the OR of their statuses.
  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  bool operator==(const Photo&) const = default;

  XPoint3 fCible;        // the point looked at; the projection plane passes through it
  XPoint3 fObservateur;  // the eye
  int32_t fNumerateur;   // scale: numerator / denominator device units per model unit
  int32_t fDenominateur;
  XPoint2 fCentre;  // point of the view's plane coordinates shown at the view's centre
};
