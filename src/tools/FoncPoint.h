// The point tools: one construction point at a click or at a place on the line between two clicks
// (a distance, a percentage, one n-th of the way), and series of points dividing a line, a segment,
// a circle or an arc into equal parts. Each point keeps the history its replay places it from.
#pragma once

#include <cstdint>

#include "app/Fonction.h"

class PntB;
class PntBParam;

constexpr int16_t kCmdPntB = 1900;          // at the click
constexpr int16_t kCmdPntBDistance = 1901;  // at the distance from the first click
constexpr int16_t kCmdPntBPourcent = 1902;  // at the percentage of the way
constexpr int16_t kCmdPntBDivise = 1903;    // at one n-th of the way
constexpr int16_t kCmdNPntB = 1904;         // n - 1 points dividing the line in n
constexpr int16_t kCmdDPntB = 1905;         // parts shorter than the distance
constexpr int16_t kCmdNCerPntB = 1907;      // n + 1 points along an element
constexpr int16_t kCmdDCerPntB = 1909;      // along an element, parts shorter than the distance

// The most points a series makes; a longer one is refused whole.
constexpr double kMaxPointsSerie = 10000.0;

// Shared by the point tools: building one point from its history.
class FoncPntBase : public FonctionT {
 public:
  using FonctionT::FonctionT;

 protected:
  PntBParam* Param() const;
  // A point in the database's room for new elements, its history (function fn, refs, marker
  // size then parametre) written and replayed. *place is false when the database had no room.
  // The database stays locked with a point; released without.
  PntB* Construire(uint32_t fn, const PntC* refs, int32_t nbRefs, double parametre, bool* place);
  // Runs a series of k parts over i = premier..dernier (percentages i * 100 / k), one user step;
  // the result of the last point built, nonzero when the database ran out of room.
  int16_t Serie(uint32_t fn, const PntC* refs, int32_t nbRefs, double k, int32_t premier,
                int32_t dernier);
  // The two clicks on one point: no line to place points on.
  bool ClicsConfondus() const;
  // Marks of the preview at a + v * i / k for i = 1 .. k - 1.
  void Reperes(const XPoint3& a, const XVecteur3& v, double k);
};

class FoncCrPntB : public FoncPntBase {
 public:
  explicit FoncCrPntB(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  // The tool's point with ref as its last point; the database left locked, or released and null.
  PntB* CalculNewPntB(const PntC& ref);
};

class FoncCrNPntB : public FoncPntBase {
 public:
  explicit FoncCrNPntB(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
};

class FoncCrDPntB : public FoncPntBase {
 public:
  explicit FoncCrDPntB(uint32_t commande);
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  // The number of parts of length l: the fewest strictly shorter than the distance d.
  static double Parts(double l, double d);
};

class FoncCrNCerPntB : public FoncPntBase {
 public:
  explicit FoncCrNCerPntB(uint32_t commande);
  // Only the snap kinds that land on elements.
  bool AvecSnapSpecial(uint32_t* masque) override {
    *masque = 34;
    return true;
  }
  int16_t Do() override;
};
