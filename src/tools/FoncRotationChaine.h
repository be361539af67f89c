// The chained rotation: the first click gives a centre, the second picks a block; the block is
// copied count - 1 times, each copy turned by the rotation angle about the centre from the one
// before it and raised by the lift (a spiral of steps, a polygonal wall). Command 11018 also joins
// each copy to the one before it with an L joint. The centre stays for the next pick.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

constexpr int16_t kCmdRotationChaine = 11014;         // copies only
constexpr int16_t kCmdRotationChaineRaccord = 11018;  // copies joined in L

// What the message line says when the second click gives no block to copy.
constexpr int16_t kMessageRotationOuverture = 1140;  // the block has an opening
constexpr int16_t kMessageRotationRaccord = 1141;    // the block is joined to another
constexpr int16_t kMessageRotationEnfant = 1142;     // other elements are built on the block
constexpr int16_t kMessageRotationSansBloc = 1143;   // no block near the click

class FoncRotationChaine : public FonctionT {
 public:
  explicit FoncRotationChaine(uint32_t commande);

  // The framework's cross only.
  void Reticule(XPoint3& point) override { Fonction::Reticule(point); }
  // Builds the chain: 0. No block near the second click, or one with children (an opening, a
  // joint), is said on the message line (0, the centre forgotten); -1 (message 5) when the centre
  // gives no joining side (11018) or when a copy cannot be built.
  int16_t Do() override;
};
