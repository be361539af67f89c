// The multi-face tool (1800): two clicks, each tied to the face of a block under it, make the
// history of a mesh sized for a prism of six points; the mesh is added only when its replay fills
// it.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

constexpr int16_t kCmdMultiFace = 1800;

class FoncCrMultiFace : public FonctionT {
 public:
  explicit FoncCrMultiFace(uint32_t commande = kCmdMultiFace);
  // 0 when the mesh was added; the replay's failure otherwise (message 5); -1 without room, the
  // clicks kept so that the next click replaces the second.
  int16_t Do() override;
};

void EnregistrerOutilMultiFace();
void RetirerOutilMultiFace();
