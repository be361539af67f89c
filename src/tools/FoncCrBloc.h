// The wall tool: two clicks give the two ends of a wall's reference line; the wall takes its
// thickness, height, base, alignment and options from the document's block parameters, and is
// joined (L or T) to the blocks found under the clicks. Command 1000 draws single walls; command
// 1001 a chain, each wall starting where the previous one ended and mitred to it.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

class Bloc;
class BlocParam;

constexpr int16_t kCmdMur = 1000;          // single walls
constexpr int16_t kCmdMursChaines = 1001;  // a chain of walls
constexpr int16_t kMessageMurSelonNormale = 662;  // a wall along its own height direction

class FoncCrBloc : public FonctionT {
 public:
  explicit FoncCrBloc(uint32_t commande);

  // The cross and snap label of the framework and, once the first click is in, the wall that the
  // pointer would make (built in the database's room for new elements, never added).
  void Reticule(XPoint3& point) override;
  // Builds, adds, joins and draws the wall: 0, or a failure code (message 5).
  int16_t Do() override;
  // The alignment cycles left, centred, right; the block palette follows.
  void SwapParam1() override;

  uint32_t GetMurPrecedent() const { return fMurPrecedent; }

 private:
  // A wall in the database's room for new elements, its history written (function fn; points a
  // and b; the working plane's normal) and replayed; its history dropped when the document keeps
  // none. Null when there is no room; *statut the history's or the replay's failure.
  Bloc* Construire(uint32_t fn, const PntC& a, const PntC& b, int16_t* statut);
  // End of a single wall or of a chain: back to the first click, the database compacted when a
  // joint was killed on the way.
  void FinChaine();

  uint32_t fMurPrecedent = 0;  // the wall of the previous step of a chain
  uint8_t fRaccordTue = 0;     // a joint was killed since the chain began
};
