// Helpers of the model device's tests: a device of 800 x 600 at 1/5000 drawing on a recorder
// through its port, the lines the port received, and a box element that explodes into its edges.
#pragma once

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "platform/gfx/Recorder.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

namespace dessin_essai {

// One line the port drew, in whole pixels, with the port's colour.
struct Ligne {
  int32_t x0, y0, x1, y1;
  platform::gfx::RGB16 couleur;
  bool operator==(const Ligne& o) const {
    return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
  }
};

inline std::vector<Ligne> Lignes(const platform::gfx::Recorder& port) {
  std::vector<Ligne> out;
  for (const platform::gfx::Record& r : port.only("lineTo")) {
    auto n = [&r](int i) { return static_cast<int32_t>(r.args[i]); };
    out.push_back({n(0), n(1), n(2), n(3), r.fore});
  }
  return out;
}

// A model device of 800 x 600 pixels, plan camera at 1/5000 around (0, 0): a model point (x, y)
// shows at pixel (400 + x / 5000, 300 - y / 5000).
struct Modele : ::testing::Test {
  platform::gfx::Recorder port{800, 600};
  TDessin* d = nullptr;
  void SetUp() override {
    gUseQuartz = false;
    d = new TDessin;
    ASSERT_EQ(d->ITDessinDevice(nullptr, 0, 0), 0);
    d->GetDrawPort(&port, 0);
    d->SetDrawArea(800, 600);
    ASSERT_EQ(d->MiseAJourClipVol(), 0);
    port.clearLog();
  }
  void TearDown() override {
    d->ReleaseDrawPort(&port, 0);
    delete d;
  }
};

constexpr uint32_t kTypeBoite = 0x7E58;

// An axis-aligned box; its explosion is its pen and its twelve edges.
class ElemBoite : public ElemBase {
 public:
  ElemBoite() { SetTaille(static_cast<uint32_t>(sizeof(ElemBoite))); }
  uint32_t GetType() const override { return kTypeBoite; }
  bool GetEncombrement(XPoint3* min, XPoint3* max) override {
    *min = fMin;
    *max = fMax;
    return fAvecBoite;
  }
  int16_t GetPattern() const override { return 7; }
  int16_t DoExplosion(ProcAction& sink) const override {
    sink.ActionPlume(1, 2, fCouleur, 3);
    const XPoint3& a = fMin;
    const XPoint3& b = fMax;
    sink.ActionSeg(a, XPoint3(b.x, a.y, a.z));
    sink.ActionSeg(XPoint3(a.x, a.y, b.z), b);
    return 0;
  }
  XPoint3 fMin, fMax;
  bool fAvecBoite = true;
  uint32_t fCouleur = 0x0000FF;
};

// Adds a box element; its ID (the list left unlocked).
inline uint32_t AjouterBoite(BaseDD& b, const XPoint3& min, const XPoint3& max) {
  b.Unlock();
  void* place = b.GetNouveau(sizeof(ElemBoite));
  EXPECT_NE(place, nullptr);
  auto* e = new (place) ElemBoite;
  e->SetTailleMax(sizeof(ElemBoite));
  e->IElemBase(&b, nullptr);
  e->fMin = min;
  e->fMax = max;
  EXPECT_EQ(b.AjouterElement(e, 0, 0), 0);
  const uint32_t id = b.GetNbElem();
  b.Unlock();
  return id;
}

inline ElemBoite* Boite(BaseDD& b, uint32_t id) {
  return static_cast<ElemBoite*>(b.GetElemBase(id));
}

}  // namespace dessin_essai
