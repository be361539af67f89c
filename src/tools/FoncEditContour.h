// The contour editing tools: move, insert or delete one vertex of a contour without history, and
// split a contour (or a room) into two contours at one vertex or between two, whose histories
// refer to the source.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

class Contour;

constexpr int16_t kCmdContourMovePt = 1610;
constexpr int16_t kCmdContourAddPt = 1611;
constexpr int16_t kCmdContourDelPt = 1612;
constexpr int16_t kCmdCoupeContour1 = 1620;
constexpr int16_t kCmdCoupeContour2 = 1621;

// A contour that keeps its history has its points computed by the replay: its vertices are not
// edited one by one.
constexpr int16_t kQuestionContourHistorique = 157;

// What the vertex tools share: the contour picked by the first click and its vertex or side.
class FoncContourPt : public FonctionT {
 public:
  explicit FoncContourPt(uint32_t commande);

  uint32_t GetContour() const { return fContour; }
  int16_t GetIndex() const { return fIndex; }

 protected:
  // The contour under click 1: its identifier and the nearest vertex (or side when cote) kept.
  // Nonzero when there is none, when it keeps a history (question 157), or, when unePolyligne,
  // when its points are not one polyline.
  int16_t Choisir(bool cote, bool unePolyligne);
  // The living contour kept, the database locked; null (released) when it is gone.
  Contour* Garde();
  void Reset();
  // The path P, pointer, Q of the rubber band.
  void TracerBras(const XPoint3& p, const XPoint3& q);

  uint32_t fContour = 0;
  int16_t fIndex = 0;
};

class FoncContourMovePt : public FoncContourPt {
 public:
  explicit FoncContourMovePt(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
};

class FoncContourAddPt : public FoncContourPt {
 public:
  explicit FoncContourAddPt(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
};

class FoncContourDelPt : public FoncContourPt {
 public:
  explicit FoncContourDelPt(uint32_t commande);
  int16_t Do() override;
};

// Splits at the vertex nearest the click: two pieces sharing it.
class FoncCoupeContour1 : public FonctionT {
 public:
  explicit FoncCoupeContour1(uint32_t commande = kCmdCoupeContour1);
  int16_t Do() override;

  // The piece of the source from vertex first to vertex last (round past the last point when
  // first >= last), added to the database (a new user step when nouvelleEtape is 1); its
  // identifier, 0 when its history or replay failed, -1 when the database gave no room.
  int64_t ExtraireContour(uint32_t source, uint32_t premier, uint32_t dernier,
                          uint8_t nouvelleEtape);

 protected:
  // Both pieces, or neither: the source killed and both drawn, 0; -1 and nothing changed when
  // either piece cannot be made.
  int16_t Couper(uint32_t source, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  // The piece reserved and replayed, not added, the database left locked; null (released) when
  // it cannot be made (*sansPlace set when the database gave no room).
  Contour* Construire(uint32_t source, uint32_t premier, uint32_t dernier, bool* sansPlace);
  uint32_t Chercher(const XPoint3& p);
};

// Splits between the vertices nearest two clicks on the same contour.
class FoncCoupeContour2 : public FoncCoupeContour1 {
 public:
  explicit FoncCoupeContour2(uint32_t commande = kCmdCoupeContour2);
  int16_t Do() override;
};
