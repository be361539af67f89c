// The start-up that the harnesses reading elements share: the database and the element kinds,
// the drawing services the elements ask for, and the plane tolerance their geometry uses.
#pragma once

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ServicesElements.h"
#include "elements/building/Building.h"
#include "elements/drafting/Drafting.h"
#include "geometry/XPlan.h"

inline void DemarrerElements() {
  BaseDD::AtLaunch();
  ElemBase::AtLaunch();
  BuildingAtLaunch();
  DraftingAtLaunch();
  static ServicesDessin dessin;
  ServicesElements::Installer(&dessin);
  XPlan::InitEcart(0.1);
}
