// The start-up that the harnesses reading elements share: the database and the element kinds,
// the drawing services the elements ask for, and the plane tolerance their geometry uses; the
// whole launch of a harness that reads, draws and explodes elements; a sink that counts what an
// explosion sends.
#pragma once

#include <cstdint>

#include "ServicesHarnais.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ServicesDocument.h"
#include "database/ServicesElements.h"
#include "elements/building/Building.h"
#include "elements/drafting/Drafting.h"
#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/PVec3.h"
#include "geometry/XPlan.h"
#include "params/PreferenceDoc.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"
#include "render/ProcAction.h"

inline void DemarrerElements() {
  BaseDD::AtLaunch();
  ElemBase::AtLaunch();
  BuildingAtLaunch();
  DraftingAtLaunch();
  static ServicesDessin dessin;
  ServicesElements::Installer(&dessin);
  XPlan::InitEcart(0.1);
}

// Once per process, as the program's launch does it: the element table with the database's own
// kinds, the building and drafting kinds and their drawers, the drafting folder's answers to the
// database, the launch tolerances, the document's parameter record, a silent alert handler and
// the font table.
inline void PreparerElements() {
  static bool fait = false;
  if (fait) return;
  fait = true;
  DemarrerElements();
  LPlan::InitEcart(30);
  PVX::InitEpsilon(2.0);
  PVL::InitEpsilon(50);
  static PreferenceDoc prefs;
  prefs.InitPreference(nullptr);
  static ServicesHarnais services(&prefs);
  ServicesDocument::Installer(&services);
  // Fixed font metrics, as the tests give them, so that texts are laid out and drawn.
  static const platform::gfx::FixedFonts polices{{{"Times", 20}, {"Liberation Serif", 21}}};
  InstallerFontes(nullptr, &polices);
}

// Counts every primitive an explosion sends.
class CompteurPrimitives : public ProcAction {
 public:
  int16_t ActionPnt(const XPoint3&) override { return ++n, 0; }
  int16_t ActionSeg(const XPoint3&, const XPoint3&) override { return ++n, 0; }
  int16_t ActionCer(const XPoint3&, const XPoint3&, const XPoint3&) override { return ++n, 0; }
  int16_t ActionArc(const XPoint3&, const XPoint3&, const XPoint3&) override { return ++n, 0; }
  int16_t ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) override { return ++n, 0; }
  int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
    return ++n, 0;
  }
  int16_t ActionTxt(const XPoint3&, const XVecteur3&, const XVecteur3&, double, double,
                    const char*) override {
    return ++n, 0;
  }
  uint64_t n = 0;
};
