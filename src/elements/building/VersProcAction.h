// The engine's walks (segments and faces of four points) fed into a geometry sink: every answer
// goes on, the last non-zero one is kept in fStatut.
#pragma once

#include <cstdint>

#include "geometry/XPoint3.h"
#include "hiddenline/ActionPers.h"
#include "render/ProcAction.h"

class VersProcAction final : public ProcActionP {
 public:
  explicit VersProcAction(ProcAction& s) : fSink(s) {}
  int16_t ActionSeg(const XPoint3& p, const XPoint3& q) override {
    return Garde(fSink.ActionSeg(p, q));
  }
  int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                     const XPoint3& d) override {
    return Garde(fSink.ActionFac4(a, b, c, d));
  }
  // An answer of the sink, kept when not zero; the walk goes on (0).
  int16_t Garde(int16_t s) {
    if (s != 0) fStatut = s;
    return 0;
  }
  int16_t fStatut = 0;

 private:
  ProcAction& fSink;
};
