// What the database asks of the element folders, answered where the element kinds and the
// hidden-line engine are both seen: on top of the drafting folder's answers, the line of sight
// through an opening's volume and a point in it (the snap onto openings' faces).
#pragma once

#include "elements/drafting/Drafting.h"

class ServicesElementsPers : public ServicesDessin {
 public:
  // The opening taken as a block of its own geometry: the positions (0 at a, 1 at b) where the
  // infinite line through a and b enters and leaves its material, at most max, in order.
  int32_t InterDroiteOuverture(ElemBase* ouverture, const XPoint3& a, const XPoint3& b,
                               double* params, int32_t max) override;
  // The point lies in the opening's volume or on its surface.
  bool PointDansOuverture(ElemBase* ouverture, const XPoint3& p) override;
};
