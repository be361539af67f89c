// The segment editing tools: joining a segment to another element (T, 1210) or two segments at a
// corner (L, 1211), moving or sliding one end of a segment (1212 to 1214), and cutting the part of
// a segment between two others (1215). Joins and end moves are history actions, children of the
// segments they change, so that they are made again whenever the histories are replayed.
#pragma once

#include <cstdint>

#include "app/Fonction.h"
#include "interaction/FoncDefBoite.h"

class RaccordParam;

constexpr int16_t kCmdRaccordTSeg = 1210;
constexpr int16_t kCmdRaccordLSeg = 1211;
constexpr int16_t kCmdAllongerSeg = 1212;
constexpr int16_t kCmdDeplacerFinSeg = 1213;
constexpr int16_t kCmdDeplacerFinCommune = 1214;
constexpr int16_t kCmdTrimT = 1215;

// Message shown when nothing to edit lies under the pick.
constexpr int16_t kMessagePasDeSegment = 158;

class FoncRaccordSeg : public FonctionT {
 public:
  explicit FoncRaccordSeg(uint32_t commande);

  // Shift keeps the target of a T join: it does not constrain the pointer here.
  bool AvecContrainte(XPoint2&) override { return false; }
  int16_t Do() override;

  // Builds the join action of function 1210 or 1211 between the segment premier (its end finP
  // moving) and the element second (end finS for an L join), and runs it once. Kept as an element
  // of the database (in a new user step when nouvelleEtape is set) when garder is set. 0, -1
  // without room, else the failure of the history or of the replay.
  static int16_t FaireRaccordSeg(uint32_t fonction, BaseDD* base, RaccordParam* param,
                                 uint32_t premier, int16_t finP, uint32_t second, int16_t finS,
                                 uint8_t garder, uint8_t nouvelleEtape);

 private:
  uint32_t fPremier = 0;
  uint32_t fSecond = 0;
  int16_t fFinPremier = 0;
  int16_t fFinSecond = 0;
};

class FoncDeformerSeg : public FoncDeformer {
 public:
  explicit FoncDeformerSeg(uint32_t commande);

  // The segment as the second click would leave it.
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  // Between the pick and the second click the views leave the picked segment out: the rubber
  // band alone shows it.
  uint32_t FamilleCachee() override;
  void DoBeforeDelete(int16_t suivante) override;

 private:
  uint32_t fFinChoisie = 0;
};

class FoncTrimT : public FonctionT {
 public:
  explicit FoncTrimT(uint32_t commande);

  // Only the snap kinds that land on segments.
  bool AvecSnapSpecial(uint32_t* masque) override {
    *masque = 66;
    return true;
  }
  int16_t Do() override;
};
