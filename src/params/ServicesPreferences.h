// What the parameter blocks and preference files ask of the program above them, the font table,
// with the foundation's part (ServicesProgramme). The current unit is answered here from the
// application preferences.
#pragma once

#include <cstdint>

#include "foundation/ServicesProgramme.h"

class EShort;

class ServicesPreferences : public ServicesProgramme {
 public:
  // The current unit of gPref; 0 while there are no application preferences.
  uint32_t IDUniteCourante() override;
  // Put into index the font table's index of the font of that name, or of that reference number,
  // and answer 0. Without a font table, as here, the index stays as it is and the answer is -1.
  virtual int16_t FontesNameToInd(const char* name, EShort* index);
  virtual int16_t FontesRefToInd(int16_t ref, EShort* index);

  // Installs the program's services for this folder and the foundation; null puts the answers of
  // this class back here and the foundation's defaults there.
  static void Installer(ServicesPreferences* services);
  static ServicesPreferences& Actifs();
};
