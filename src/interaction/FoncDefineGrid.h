// The grid tool (31029, 31036): two clicks place the snap grid, the first its origin and the
// direction to the second its angle, both in working-plane coordinates.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

class FoncDefineGrid : public FonctionEtat {
 public:
  static constexpr int16_t kCommande = 31029;
  static constexpr int16_t kCommandePalette = 31036;

  explicit FoncDefineGrid(uint32_t commande = kCommande);

  // The crosshair; after the first click, the segment from it to the pointer.
  void Reticule(XPoint3& point) override;
  // The grid's origin and angle; the other fields of the grid stay. Clicks on one point of the
  // working plane (a plane seen edge-on) give no direction: the angle stays.
  int16_t Do() override;
};
