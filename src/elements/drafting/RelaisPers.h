// The sink an element explodes into when its geometry goes to one of the engine's sinks: segments,
// circles, arcs and quadrilaterals are handed on, everything else is dropped.
#pragma once

#include "hiddenline/ActionPers.h"
#include "render/ProcAction.h"

class RelaisPers final : public ProcAction {
 public:
  explicit RelaisPers(ProcActionP& cible) : fCible(cible) {}
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override { return fCible.ActionSeg(a, b); }
  int16_t ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
    return fCible.ActionCer(a, b, c);
  }
  int16_t ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) override {
    return fCible.ActionArc(a, b, c);
  }
  int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                     const XPoint3& d) override {
    return fCible.ActionFac4(a, b, c, d);
  }

 private:
  ProcActionP& fCible;
};
