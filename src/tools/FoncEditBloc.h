// The block edits made by one click on a face: the face pushed out or pulled in by the widening
// distance (1007, 1013), the block's width forced to it from the opposite face (1008) or about its
// middle (1019). Each edit is an action on the block, replayed with the model.
#pragma once

#include <cstdint>

#include "interaction/FoncDefBoite.h"

constexpr int16_t kCmdElargirBloc = 1007;     // face moved out by the distance
constexpr int16_t kCmdForceLargeur = 1008;    // width forced, opposite face kept
constexpr int16_t kCmdRetrecirBloc = 1013;    // face moved in by the distance
constexpr int16_t kCmdForceLargeurSym = 1019; // width forced about the middle

constexpr int16_t kMessagePasDeBloc = 600;  // "Click on a block."

class FoncDeformerBloc : public FoncDeformer {
 public:
  explicit FoncDeformerBloc(uint32_t commande);

  // The click only picks a face: nothing is snapped.
  bool AvecSnapSpecial(uint32_t* masque) override;
  // Picks the block and its face under the click and applies the edit: 0, or the failure of the
  // edit (message 5); -1 when there is no room for the edit.
  int16_t Do() override;

 private:
  int16_t fIndex = -1;  // the face edited
};

void EnregistrerEditionsBlocs();
void RetirerEditionsBlocs();
