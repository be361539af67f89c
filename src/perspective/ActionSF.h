// The face sinks of the write-back: the visible quadrilaterals of a surface collected into one new
// face mesh, or each added as a hatched contour; the "P" forms first lay the corners into the
// drawing plane of a projection.
#pragma once

#include <cstdint>

#include "hiddenline/PersFac.h"

class Attribut;
class BaseDD;
class MultiFace;
class Projection;

class ActionSFMultiFace : public ActionSF {
 public:
  // A new face mesh for n quadrilaterals with the attribute; false (815) when there is no room.
  bool Init(BaseDD* base, const Attribut* a, int32_t n);
  bool ActionFace4(const XPoint3* quatre) override;
  // Registers the mesh (816 without one).
  void Termine();

 protected:
  virtual XPoint3 Plan(const XPoint3& p) { return p; }
  bool Prepare(BaseDD* base, const Attribut* a, int32_t n);
  void Enregistre();

  BaseDD* fBase = nullptr;
  MultiFace* fMultiFace = nullptr;
};

class ActionSFPMultiFace : public ActionSFMultiFace {
 public:
  // The same, the mesh marked as drawn in the view's plane; 817 when there is no room.
  bool Init(BaseDD* base, Projection* p, const Attribut* a, int32_t n);
  // 818 without a mesh.
  void Termine();

 protected:
  XPoint3 Plan(const XPoint3& p) override;
  Projection* fProjection = nullptr;
};

class ActionSFHachure : public ActionSF {
 public:
  void Init(BaseDD* base, const Attribut* a, uint32_t brosse);
  // The quadrilateral as a hatched contour; false (813) when the database refuses it.
  bool ActionFace4(const XPoint3* quatre) override;

 protected:
  bool Ajoute(const XPoint3* quatre);

  BaseDD* fBase = nullptr;
  const Attribut* fAttribut = nullptr;
  uint32_t fBrosse = 0;
};

class ActionSFPHachure : public ActionSFHachure {
 public:
  void Init(BaseDD* base, Projection* p, const Attribut* a, uint32_t brosse);
  // The corners laid into the view's plane first; 814 when refused.
  bool ActionFace4(const XPoint3* quatre) override;

 private:
  Projection* fProjection = nullptr;
};
