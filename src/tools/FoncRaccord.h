// The wall joins: the functions that join two blocks (T, L and straight joints, and the face mesh
// that stands in for a joined face), and the tools that make them by clicking two walls.
//
// The join functions need no tool: the wall tool, the manipulation tools and the block cut call
// them too. The caller takes the undo snapshot; the functions add their elements within the
// current step, draw nothing and leave the database list unlocked. A joint is stored as an element
// when `garder` is set or either block keeps its history; otherwise it is applied once to the
// blocks' geometry. An earlier joint that the new one replaces is killed only once the new one has
// been applied: a joint that cannot be made leaves the earlier one in place.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

class BaseDD;
class RaccordParam;

// Command numbers of the join tools.
constexpr int16_t kCmdRaccordL = 330;         // ends by their nearest corners
constexpr int16_t kCmdRaccordT = 331;         // the first wall's end onto the second's face
constexpr int16_t kCmdRaccord0 = 332;         // straight joint of two faces
constexpr int16_t kCmdRaccordLFaces = 23008;  // L joint of the faces clicked
constexpr int16_t kCmdRaccordTFaces = 23009;  // T joint of the faces clicked

// Messages of the join tools (list 1999).
constexpr int16_t kMessageRaccordRemplace = 156;    // an earlier joint on that face was replaced
constexpr int16_t kMessageRaccord0Existe = 326;     // the straight joint is there already
constexpr int16_t kMessageRaccordLFaces = 611;      // an L joint moves end faces, not long sides
constexpr int16_t kMessageRaccordLSansEffet = 612;  // the L joint left both walls as they were
constexpr int16_t kMessageRaccordMemeMur = 657;     // both clicks picked the same wall
constexpr int16_t kQuestionFaceHorizontale = 179;   // the face picked is the top or the bottom
constexpr int16_t kMessageRaccordSansMur1 = 658;    // no wall under or beside the first click
constexpr int16_t kMessageRaccordSansMur2 = 659;    // none under or beside the second
constexpr int16_t kMessageRaccord0Fait = 660;       // the straight joint made: which faces
constexpr int16_t kMessageRaccord0NonGarde = 661;   // the straight joint was not kept
constexpr int16_t kMessageNomFace = 670;            // 670 to 675: faces 0 to 5 of a block, named

// Makes the mesh that stands in for face `face` of block `bloc`, unless it has one: 0 when made or
// already there; the mesh's replay status, or -1 without room or block.
int16_t AjoutMultiface(BaseDD* base, uint32_t bloc, int16_t face);

// The common part of the join tools: one click per pick, the raw point under the pointer (no
// snapping, no grid, no constraint), the picks kept between clicks.
class FoncRaccord : public Fonction {
 public:
  explicit FoncRaccord(uint32_t commande);

  bool AvecContrainte(XPoint2&) override { return false; }
  bool AvecCalage() override { return false; }
  bool AvecSnapSpecial(uint32_t* masque) override {
    *masque = 0;
    return true;
  }

  uint32_t GetIdBloc1() const { return fIdBloc1; }
  uint32_t GetIdBloc2() const { return fIdBloc2; }
  int16_t GetFaceBloc1() const { return fFaceBloc1; }
  int16_t GetFaceBloc2() const { return fFaceBloc2; }

 protected:
  // The wall under the click, else the one whose side (long side or end) passes nearest it within
  // the pick radius, among the selectable blocks of the active layer; 0 when none. *p receives
  // the click.
  uint32_t ChercherBloc(XPoint3* p);
  // Says that no wall was found for the click to come (the first or the second); the first wall
  // picked stays.
  void DireSansMur() const;
  // After a straight joint: which faces it joined (or, when it was not kept, that nothing
  // changed) on the message line.
  void DireRaccord0(bool garde) const;
  // End face of a block by its corner nearest p: `fin1` for the corners at its second click's end
  // (1, 2, 5, 6), else `fin3`.
  int16_t FaceParCoin(uint32_t bloc, XPoint3* p, int16_t fin1, int16_t fin3);
  int32_t FaceProche(uint32_t bloc, XPoint3* p);
  // The T and straight tools, which pick alike: the first block and its face, then the second
  // (kept across joins while Shift is held), the second's face turned to face the first; then the
  // straight joint (`droit`) or the T joint.
  int16_t DoPaire(bool droit);
  // Erases both blocks' families before a join (draws nothing without a device).
  void EffacerBlocs();
  // Draws both blocks' families after a join and has the views drawn again.
  void RetracerBlocs();

  int16_t fFaceBloc1 = 0;
  int16_t fFaceBloc2 = 0;
  uint32_t fIdBloc1 = 0;
  uint32_t fIdBloc2 = 0;
};

// T joint: the first block's end goes onto a face of the second.
class FoncRaccordT : public FoncRaccord {
 public:
  using FoncRaccord::FoncRaccord;
  int16_t Do() override;

  // Moves face1 of bloc1 onto the plane of face2 of bloc2; an earlier joint on face1 of bloc1 is
  // replaced (message 156). 0 on success.
  static int16_t FaireRaccordT(BaseDD* base, RaccordParam* param, uint32_t bloc1, int16_t face1,
                               uint32_t bloc2, int16_t face2, uint8_t garder);
};

// L joint: both blocks' ends go onto their mitre plane. A face number holds the end face in its
// low byte and a side face in its high byte.
class FoncRaccordL : public FoncRaccord {
 public:
  using FoncRaccord::FoncRaccord;
  int16_t Do() override;

  // *supprime := 1 when an earlier joint on either end was killed (the caller compacts the
  // database), else 0; `signaler` shows message 156 when that happens. 0 on success.
  static int16_t FaireRaccordL(BaseDD* base, RaccordParam* param, uint32_t bloc1, int16_t face1,
                               uint32_t bloc2, int16_t face2, uint8_t garder, uint8_t* supprime,
                               uint8_t signaler);
};

// Straight joint: the blocks keep their shapes; the joined faces are replaced by face meshes.
class FoncRaccord0 : public FoncRaccord {
 public:
  using FoncRaccord::FoncRaccord;
  int16_t Do() override;

  // -1 with message 326 when the same faces are joined already. 0 on success.
  static int16_t FaireRaccord0(BaseDD* base, RaccordParam* param, uint32_t bloc1, int16_t face1,
                               uint32_t bloc2, int16_t face2, uint8_t garder);
};

// The face of block `bloc2` that faces block `bloc1`: the line along bloc1's bottom edge ending at
// its face `face1` is cut with the plane of face2 and with that of the opposite side face; the one
// met nearer bloc1's far corner wins (face2 on a tie). With `entiers`, distances are truncated.
int16_t FaceEnRegard(BaseDD* base, uint32_t bloc1, int16_t face1, uint32_t bloc2, int16_t face2,
                     bool entiers);
