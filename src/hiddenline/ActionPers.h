// The engine's geometry sinks: what receives the segments, circles, arcs and quadrilaterals of an
// explosion or of a surface walk, on the engine's side. ProcActionP is their interface; the
// program's sinks, which elements explode into, forward to it. Here: sinks that append perspective
// segments and circles to an output group and sinks that only count them (to size the arena), a
// follower that chains outline edges into contours, a bounding-rectangle sink, measures, and a
// nearest-point sink. Every operation answers 0 to go on.
#pragma once

#include <cstdint>

#include "geometry/PlanProj.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"
#include "hiddenline/Attribut.h"

class DessinPers;
class PersFac;
class PersGroupe;

class ProcActionP {
 public:
  virtual ~ProcActionP();
  virtual int16_t ActionSeg(const XPoint3&, const XPoint3&) { return 0; }
  // The circle through three points; the arc from a to b through c.
  virtual int16_t ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) { return 0; }
  virtual int16_t ActionArc(const XPoint3&, const XPoint3&, const XPoint3&) { return 0; }
  virtual int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) {
    return 0;
  }
};

// Sinks that only want points: a segment gives its two ends, a circle or an arc its three points;
// the first non-zero answer stops and is returned.
class ActionContour : public ProcActionP {
 public:
  virtual int16_t ActionPoint(const XPoint3& p) = 0;
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;
  int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
  int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
};

// Outline edges in two caller-owned arrays (starts, ends), chained into contours.
class ContourSuivi final : public ActionContour {
 public:
  void Init(XPoint3* debuts, XPoint3* fins, int32_t capacite);
  // Stores p-q unless p equals q; a full follower drops the edge (anomaly 0).
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;
  int16_t ActionPoint(const XPoint3&) override { return 0; }
  int32_t GetNbSeg() const { return fNb; }
  const XPoint3& GetDebut(int32_t i) const { return fDebuts[i]; }
  const XPoint3& GetFin(int32_t i) const { return fFins[i]; }
  // Orders the edges into chains, each edge starting where the one before ends (reversed when
  // needed); a chain breaks where no edge follows.
  void Trier();
  // Merges neighbours that continue each other in a nearly straight line, the last with the
  // first included.
  void EnleveAligne();
  // The first chain as points: its start, then each edge's end; the count written (at most max).
  int32_t ExtraitContourSimple(XPoint3* out, int32_t max) const;
  // Every chain in one path, going back to the very first point between two chains.
  int32_t ExtraitContourMultiple(XPoint3* out, int32_t max) const;

 private:
  XPoint3* fDebuts = nullptr;
  XPoint3* fFins = nullptr;
  int32_t fNb = 0;
  int32_t fCapacite = 0;
};

// The rectangle of a plane that encloses what it receives.
class FaceEnglobante final : public ActionContour {
 public:
  void Init(const XPlan& q);
  int16_t ActionPoint(const XPoint3& p) override;
  // The four corners of the circle's bounding square.
  int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
  // The arc's middle and chord ends widened by half the chord (limited to the radius).
  int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
  // The corners (min x, min y), (min x, max y), (max x, max y), (max x, min y) in space; false
  // when nothing was seen, or the rectangle has no width or no height.
  bool GetEnglobante(XPoint3* quatre) const;

 private:
  PlanProj fPlan;
  XPoint2 fMin;
  XPoint2 fMax;
  bool fPremier = true;
};

class ActionMesure : public ProcActionP {
 public:
  void Init() { fLongueur = fSurface = fVolume = 0.0; }
  double GetMesureL() const { return fLongueur; }
  double GetMesureS() const { return fSurface; }
  double GetMesureV() const { return fVolume; }

 protected:
  double fLongueur = 0.0;
  double fSurface = 0.0;
  double fVolume = 0.0;
};

// The sum of the quadrilaterals' areas.
class ActionAire final : public ActionMesure {
 public:
  int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                     const XPoint3& d) override;
};

// The sum of the segments' lengths.
class ActionPerimetre final : public ActionMesure {
 public:
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;
};

// Fills each quadrilateral on a drawing device with the attribute's brush and face colour.
class ActionTrace final : public ProcActionP {
 public:
  void Init(DessinPers* d, const Attribut& a);
  int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                     const XPoint3& d) override;

 private:
  DessinPers* fDessin = nullptr;
};

// Appends each segment to an output group with the attribute (anomaly 792 without a group).
class ProcActionSegPers : public ProcActionP {
 public:
  virtual void SetAttribut(const Attribut& a) { fAttribut = a; }
  virtual void SetBuffer(PersGroupe* g) { fGroupe = g; }
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;

 protected:
  Attribut fAttribut;
  PersGroupe* fGroupe = nullptr;
};

// Counts the segments instead, and the room they would take.
class ProcActionNbSegPers final : public ProcActionSegPers {
 public:
  void RAZ() { fNbSeg = 0; }
  void SetAttribut(const Attribut&) override {}
  void SetBuffer(PersGroupe*) override {}
  int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
    ++fNbSeg;
    return 0;
  }
  int32_t GetNbSeg() const { return fNbSeg; }
  uint32_t GetTailleNecessaire() const;

 private:
  int32_t fNbSeg = 0;
};

// Segments, whole circles and arcs, each appended visible (793, 794, 795 without a group).
class ProcActionCerPers : public ProcActionP {
 public:
  virtual void SetAttribut(const Attribut& a) { fAttribut = a; }
  virtual void SetBuffer(PersGroupe* g) { fGroupe = g; }
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;
  int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
  int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;

 protected:
  Attribut fAttribut;
  PersGroupe* fGroupe = nullptr;
};

class ProcActionNbCerPers final : public ProcActionCerPers {
 public:
  void RAZ() { fNbSeg = fNbCer = 0; }
  void SetAttribut(const Attribut&) override {}
  void SetBuffer(PersGroupe*) override {}
  int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
    ++fNbSeg;
    return 0;
  }
  int16_t ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) override {
    ++fNbCer;
    return 0;
  }
  int16_t ActionArc(const XPoint3&, const XPoint3&, const XPoint3&) override {
    ++fNbCer;
    return 0;
  }
  int32_t GetNbSeg() const { return fNbSeg; }
  int32_t GetNbCer() const { return fNbCer; }
  uint32_t GetTailleNecessaire() const;

 private:
  int32_t fNbSeg = 0;
  int32_t fNbCer = 0;
};

// Carves a face out of a contour: the face starts wholly hidden and each edge uncovers its part.
class ProcActionConcave final : public ProcActionP {
 public:
  void Init(PersFac* face);
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;
  void Termine() {}

 private:
  PersFac* fFace = nullptr;
};

// The received point nearest a target (a segment gives its point nearest the target; a tie keeps
// the earlier point).
class ProcActionPointProche final : public ProcActionP {
 public:
  void Init(const XPoint3& cible);
  void ActionPoint(const XPoint3& p);
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override;
  // The nearest point; the target itself, after anomaly 812, when nothing was received.
  XPoint3 GetPointProche() const;

 private:
  bool fPremier = true;
  double fDistance = 0.0;
  XPoint3 fCible;
  XPoint3 fProche;
};
