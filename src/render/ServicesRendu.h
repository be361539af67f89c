// What the drawing devices answer for the lower folders: font numbers and metrics from the font
// table that InstallerFontes hands over, and the flattening of database points into a projection's
// plane (BaseDD::TransformePt). The program installs one object of this class, or of a class of the
// document derived from it, at start-up.
#pragma once

#include "database/ServicesDocument.h"

class ServicesRendu : public ServicesDocument {
 public:
  // Without a font table the answers below this folder stand.
  int16_t FontesNameToInd(const char* name, EShort* index) override;
  int16_t FontesRefToInd(int16_t ref, EShort* index) override;
  bool MetriquesPolice(const char* font, int16_t size, double* ascent, double* descent) override;
  // The point becomes (u, v, 0), its coordinates in the projection's plane.
  void AplatirPoint(Projection* projection, XPoint3* p) override;
};
