// Section: the working plane as a cutting plane, and ElemSec, one cut segment labelled with the
// element and the face it comes from. Blocks and meshes are shown in the working-plane view as
// these cuts, which also serve to find the face of a block under the cursor.
#pragma once

#include <cstdint>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"

class BlocGeo;

class ElemSec {
 public:
  ElemSec() { Init(); }
  void Init() { Init(XPoint3(), XPoint3(), 0, -1); }
  void Init(const XPoint3& debut, const XPoint3& fin, uint32_t element, int16_t face) {
    fDebut = debut;
    fFin = fin;
    fElement = element;
    fFace = face;
  }

  XPoint3 fDebut;
  XPoint3 fFin;
  uint32_t fElement;  // the element whose face was cut; 0 for none
  int16_t fFace;      // for a block 0-3 the sides, 4 the bottom, 5 the top; -1 for none
};

class Section {
 public:
  Section() = default;

  // The normal is stored with length 1.
  void Init(const XPoint3& point, const XVecteur3& normale);
  const XPoint3& GetPoint() const { return fPoint; }
  const XVecteur3& GetNormale() const { return fNormale; }
  const XPlan& GetPlan() const { return fPlan; }

  // The points where the plane meets the closed polygon of n points; their count (at most n).
  int32_t Coupe(int32_t n, const XPoint3* polygone, XPoint3* out) const;
  // A four-point face: true and the segment when exactly two points result.
  bool Coupe(const XPoint3* face, ElemSec& cut, uint32_t element, int32_t numFace) const;
  // The six faces of a block, sides 0-3 then bottom and top; the number written (0 when room < 6).
  int32_t Coupe(const BlocGeo& bloc, ElemSec* cuts, int32_t room) const;

 private:
  XPoint3 fPoint;
  XVecteur3 fNormale;
  XPlan fPlan;
};
