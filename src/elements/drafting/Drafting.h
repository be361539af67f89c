// Start-up of the drafting elements and what the database asks of them: the kinds registered by
// type code, the model device's drawers for them, and the drafting folder's part of the element
// services (segment and circle accessors for the history actions, the crossing of two elements
// for intersection points, the consistency checks of segments and circles).
#pragma once

#include <cstdint>

#include "elements/building/Building.h"

// Registers PntB (2), Segment3 (3), Cercle (10), Contour (0x2000000B and its older codes) and
// ContourPiece (0x1000010B, 0x10B) and installs their drawers. 0 on success.
int16_t DraftingAtLaunch();
// Puts the segment, circle and point drawers into the model device's drawer table.
void InstallerDessinDessin();

class ServicesDessin : public ServicesBatiment {
 public:
  void GetPts(ElemBase* segment, XPoint3* p1, XPoint3* p2) override;
  void SetPts(ElemBase* segment, const XPoint3* p1, const XPoint3* p2) override;
  void GetCercle(ElemBase* cercle, XPoint3* dep, XPoint3* fin, XPoint3* inter, XPoint3* centre,
                 double* rayon) override;
  bool SegmentIsCoherent(ElemBase* segment) override;
  bool CercleIsCoherent(ElemBase* cercle) override;
  int16_t IntersectionElement(ElemBase* a, ElemBase* b, XPoint3* p) override;
  int32_t CompterStyleHachure(BaseDD* base, uint32_t id) override;
};
