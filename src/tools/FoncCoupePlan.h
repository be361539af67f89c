// Cutting blocks and segments in two by a plane: a wall cut across at a click (23000), a wall split
// lengthwise near its clicked face (23001), a block cut by the working plane (23002), everything a
// drawn line crosses cut along it (23010), every selected block cut by the working plane (23003).
// A cut block gives way to two new blocks without history; its openings are copied into the
// half or halves they lie in and its L joins are made again on the half that carries their end.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

class Bloc;
class XPlan;

constexpr int16_t kCmdCouperBloc = 23000;       // across the clicked face, at the click
constexpr int16_t kCmdCouperFace = 23001;       // the clicked face moved in by the join cut length
constexpr int16_t kCmdCouperPlanTravail = 23002;  // the clicked block by the working plane
constexpr int16_t kCmdCouperSelection = 23003;  // every selected block, by the working plane
constexpr int16_t kCmdCouperLigne = 23010;      // along a line of two clicks

constexpr int16_t kMessagePlanHorsBloc = 20;    // the plane does not cut the block
constexpr int16_t kMessageRienCoupe = 28;       // the line cut nothing
constexpr int16_t kMessageCoupesPartielles = 327;  // %d of %d blocks cut
constexpr int16_t kMessageCoupesFaites = 328;    // %d blocks cut
constexpr int16_t kMessageCoupeHistorique = 424;  // the block is used by other constructions

class FoncCouperBloc : public FonctionT {
 public:
  explicit FoncCouperBloc(uint32_t commande);
  // Once a click is in, a segment from it to the pointer.
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
};

// The two halves of a block cut by a plane: half 1 between the plane and the face opposite the cut
// face, half 2 between the cut face and the plane; the cut face is the first (0 to 5) whose four
// corners lie strictly on one side. False, *face = -1, when the plane misses the block or a half
// would not be a proper block.
bool CouperBloc(const Bloc& bloc, Bloc& partie1, Bloc& partie2, const XPlan& plan, int16_t* face);

// Cuts block `bloc` of the document in two as described above: 0, else -1 with nothing changed.
// `nouvelleEtape`: the first new block opens a new user step. `signaler`: a plane missing the block
// is said (message 20). The caller takes the undo snapshot.
// A cut may leave records to compact, which renumbers the elements: a caller that walks the
// elements by number while it cuts passes `compacterApres`, which is set instead, and compacts
// once its walk is over.
int16_t CoupeBloc(TKivDoc& doc, uint32_t bloc, const XPlan& plan, bool nouvelleEtape,
                  bool signaler, bool* compacterApres = nullptr);
// Splits segment `seg` where the plane crosses it: 0, else -1 with nothing changed.
int16_t CoupeSeg(TKivDoc& doc, uint32_t seg, const XPlan& plan, bool nouvelleEtape,
                 bool* compacterApres = nullptr);

// Command 23003.
int16_t CommandeCouperSelection(TKivDoc& doc, int16_t commande);

void EnregistrerCoupes();
void RetirerCoupes();
