// The colour item's platform services on the display: Qt's colour dialog as the colour picker,
// and the screen's pixel under the pointer for the sampler.
#pragma once

#include "ui/BPopItem.h"

class ServiceCouleurQt : public ServiceCouleur {
 public:
  bool Choisir(uint32_t depart, uint32_t* choisie) override;
  bool PixelSous(platform::Point global, uint32_t* couleur) override;
};
