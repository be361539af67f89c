// The six-plane set: its set-up, its one-pass visibility question and the turning of its planes.
#include "hiddenline/Plan6.h"

Plan6& Plan6::Init() {
  fNb = kNbPlanMax;
  for (XPlan& q : fPlan) q.Init();
  return *this;
}

Plan6& Plan6::Init(const XPlan* planes) {
  fNb = kNbPlanMax;
  for (int32_t i = 0; i < kNbPlanMax; ++i) fPlan[i] = planes[i];
  return *this;
}

// The planes are asked in order; a visible answer ends the scan, an answer on the plane is kept
// against later hidden ones.
CodeVue Plan6::Voir(const XPoint3& p) const {
  CodeVue vue = kCodeCA;
  for (int32_t i = 0; i < fNb; ++i) {
    const CodeVue v = fPlan[i].Voir(p);
    if (v == kCodeVI) return kCodeVI;
    if (v == kCodePA) vue = kCodePA;
  }
  return vue;
}

Plan6& Plan6::MakeVisi(const XPoint3& p) {
  for (int32_t i = 0; i < fNb; ++i) fPlan[i].MakeVisi(p);
  return *this;
}

Plan6& Plan6::MakeCach(const XPoint3& p) {
  for (int32_t i = 0; i < fNb; ++i) fPlan[i].MakeCach(p);
  return *this;
}

Plan6& Plan6::Orienter(const XPoint3& p, CodeVue code) {
  for (int32_t i = 0; i < fNb; ++i) fPlan[i].Orienter(p, code);
  return *this;
}

Plan6& Plan6::Inverser() {
  for (int32_t i = 0; i < fNb; ++i) fPlan[i].Inverser();
  return *this;
}
