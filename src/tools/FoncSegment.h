// The segment creation tools: a segment between two clicks (with a bundle of parallel copies, a
// fixed length or closed ends), a chain of segments mitred and joined at its corners, segments
// perpendicular or parallel to a picked segment, and a segment tangent to a picked circle. Each
// segment keeps the history from which its replay computes its ends.
#pragma once

#include <cstdint>
#include <vector>

#include "app/Fonction.h"

class Segment3;
class SegParam;

constexpr int16_t kCmdSeg = 1200;          // between two clicks, with the bundle settings
constexpr int16_t kCmdSegChaine = 1201;    // a chain through every click
constexpr int16_t kCmdSegPerp = 1202;      // perpendicular to a picked segment
constexpr int16_t kCmdSegPar = 1203;       // parallel to a picked segment
constexpr int16_t kCmdSegTang = 1204;      // from a picked circle's tangent point
constexpr int16_t kCmdSegLongueur = 1205;  // fixed length from the first click
constexpr int16_t kCmdSegCentre = 1206;    // fixed length centred between the clicks
constexpr int16_t kCmdSegDecale = 1207;    // one copy, one spacing aside
constexpr int16_t kCmdSegFerme = 1208;     // parallel lines closed at their ends

// Said when a segment's clicks fell on a working plane seen edge-on.
constexpr int16_t kMessageSegmentPlanDeChant = 663;

class FoncCrSeg : public FonctionT {
 public:
  explicit FoncCrSeg(uint32_t commande);

  // The cross and label, then the copies the second click would give.
  void Reticule(XPoint3& point) override;
  int16_t Do() override;
  // The offset side cycles left, centred, right.
  void SwapParam1() override;

  // Offset copy number index of the segment a-b, in the working plane: side 3 to the right of
  // a->b seen from the normal's side, 1 to the left, 2 the bundle centred on a-b.
  void SegmentParallele(const XPoint3& a, const XPoint3& b, XPoint3* a2, XPoint3* b2,
                        int32_t index) const;
  // Builds, draws and adds one segment from two references (function 1200, or the command with
  // the fixed length for 1205 and 1206); a new user step when nouvelleEtape is set. Its id, 0 when
  // it could not be built.
  uint32_t TraiterSegment(const PntC& a, const PntC& b, uint8_t nouvelleEtape);

 protected:
  SegParam* Param() const;
  // The line count, none counting as one line.
  int32_t NbLignes() const;
  bool GarderHistorique() const;
  double RayonCalage() const;
  // A segment in the database's room for new elements, its history of function fn written and
  // replayed; null (the database released) when there is no room or the replay fails. The caller
  // adds or only draws it, then releases the database.
  Segment3* Construire(uint32_t fn, const PntC* refs, int32_t nbRefs, const double* params,
                       int32_t nbParams);
  // Draws one segment of the preview from a to b.
  void TracerApercu(const XPoint3& a, const XPoint3& b);
  // The element the filter lets through under click 1, as a reference on it into `reference`;
  // false when there is none.
  bool PrendreElement(FiltreElem filtre, PntC* reference);
};

// A chain: every click adds a vertex; a second click on the last vertex builds the legs.
class FoncCrSegCh : public FoncCrSeg {
 public:
  explicit FoncCrSegCh(uint32_t commande);

  // A chain still being clicked is built when the tool is replaced.
  void DoBeforeDelete(int16_t prochaine) override;
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

  uint32_t GetNbSommets() const { return static_cast<uint32_t>(fSommets.size()); }

 private:
  // The segments of the chain; false when none could be made.
  bool ConstruireChaine();
  void Fin();

  std::vector<PntC> fSommets;
};

// Perpendicular (1202) and parallel (1203) segments: a pick, then one segment per pair of clicks.
class FoncCrSegPerPar : public FoncCrSeg {
 public:
  explicit FoncCrSegPerPar(uint32_t commande);

  void Reticule(XPoint3& point) override;
  int16_t Do() override;

 private:
  PntC fReference;
};

// A segment from a picked circle's tangent point to a click.
class FoncCrSegTang : public FoncCrSeg {
 public:
  explicit FoncCrSegTang(uint32_t commande);

  void Reticule(XPoint3& point) override;
  int16_t Do() override;

 private:
  PntC fReference;
};
