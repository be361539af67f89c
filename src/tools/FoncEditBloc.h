// The block edits: a face moved through a point (1006), pushed out or pulled in by the widening
// distance (1007, 1013), the block's width forced to it (1008) or about its middle (1019), an edge
// moved through a point (1009), a face turned about an edge through a point (1010) or by the
// angle (1015), a face set at the angle to its neighbour (1016, 1017). Each edit is an action on
// the block, replayed with the model.
#pragma once

#include <cstdint>

#include "interaction/FoncDefBoite.h"

class Bloc;

constexpr int16_t kCmdDeplacerFace = 1006;    // face moved through the second click
constexpr int16_t kCmdElargirBloc = 1007;     // face moved out by the distance
constexpr int16_t kCmdForceLargeur = 1008;    // width forced, the face clicked kept
constexpr int16_t kCmdDeplacerArete = 1009;   // edge moved through the second click
constexpr int16_t kCmdTournerFace = 1010;     // face turned about an edge through the second click
constexpr int16_t kCmdRetrecirBloc = 1013;    // face moved in by the distance
constexpr int16_t kCmdTournerFaceAngle = 1015;  // face turned about an edge by the angle
constexpr int16_t kCmdAngleFace = 1016;       // face at the angle, the opposite face following
constexpr int16_t kCmdAngleFaceSeule = 1017;  // face at the angle alone
constexpr int16_t kCmdForceLargeurSym = 1019; // width forced about the middle

constexpr int16_t kMessagePasDeBloc = 158;  // no block under the click

class FoncDeformerBloc : public FoncDeformer {
 public:
  explicit FoncDeformerBloc(uint32_t commande);

  // The edits by a distance only pick a face: nothing is snapped for them.
  bool AvecSnapSpecial(uint32_t* masque) override;
  // While a block is picked and a destination awaited, a copy of it edited towards the pointer.
  void Reticule(XPoint3& point) override;
  // First click: picks the block (message 600 when none); the edits by a point wait for it, the
  // others are applied at once. Result 0, or the failure of the edit (message 5); -1 when there
  // is no room for the edit.
  int16_t Do() override;
  // While a destination is awaited the picked block shows only in the band, edited.
  uint32_t FamilleCachee() override;
  // Left with a block picked: the views show the block again.
  void DoBeforeDelete(int16_t suivante) override;

 private:
  bool AvecDestination() const {
    return fCommande == kCmdDeplacerFace || fCommande == kCmdDeplacerArete ||
           fCommande == kCmdTournerFace;
  }
  int16_t Editer(uint32_t id);

  int16_t fIndex = -1;  // the face or edge shown by the rubber band
};

constexpr int16_t kCmdEdit3Z = 1018;  // the heights of three vertical edges of a block

// Dialog of the heights of three vertical edges.
constexpr int16_t kVueTroisHauteurs = 1072;

// Three clicks: the first picks the block, and each picks the vertical edge nearest it; three
// different edges open the dialog of their heights, which sets the block's top.
class FoncEdit3Z : public FoncDeformer {
 public:
  explicit FoncEdit3Z(uint32_t commande);
  // Once the block is picked, a path from the first click to the pointer.
  void Reticule(XPoint3& point) override;
  // First click: picks the block (message 600 when none). Third: 0 after the dialog; -1 when two
  // clicks name the same edge.
  int16_t Do() override;

  // The vertical edge (0 to 3) of the block nearest p; the higher index on a tie.
  static int16_t AreteVerticale(const Bloc& b, const XPoint3& p);
};

// The heights of the vertical edges aretes[0..2] of block `id` set to hauteurs[0..2]: each of the
// three top corners goes onto its edge at its height (along the block's local vertical when the
// edge has no length), and the top face is laid through them (the fourth top corner slides along
// its edge onto that plane). A coherent result is applied as one undo step: 1; otherwise the block
// is left as it was: 0.
int16_t AppliquerTroisHauteurs(BaseDD& base, uint32_t id, const int16_t aretes[3],
                               const double hauteurs[3]);

constexpr int16_t kCmdReprendBloc = 1002;  // the picked block's sizes into the block parameters

// One click on a block takes its thickness, height, composition, colour, transparency, layer,
// drawings and reference into the block parameters, so that the next blocks are made like it.
// A one-shot tool: the previous tool comes back.
class FoncReprendBloc : public FonctionT {
 public:
  explicit FoncReprendBloc(uint32_t commande);
  // The cross and the block under the pointer.
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  bool EstRepetitive() override { return false; }
};

void EnregistrerEditionsBlocs();
void RetirerEditionsBlocs();
