// Plan6: six oriented planes asked together, the faces of a box or of a six-sided volume whose
// hidden sides face its inside. A plain value that lives on the stack or inside other objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"

class Plan6 {
 public:
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* p) noexcept { return p; }

  static constexpr int32_t kNbPlanMax = 6;

  // Six empty planes, all in use.
  Plan6() { Init(); }
  Plan6(const Plan6& p) = default;
  Plan6& operator=(const Plan6& p) = default;

  Plan6& Init();
  Plan6& Init(const Plan6& p) {
    *this = p;
    fNb = kNbPlanMax;
    return *this;
  }
  // planes[0..5] copied.
  Plan6& Init(const XPlan* planes);

  void SetPlan(int32_t i, const XPlan& plan) { fPlan[i] = plan; }
  void GetPlan(XPlan& plan, int32_t i) const { plan = fPlan[i]; }
  // The number of planes in use.
  int32_t GetNb() const { return fNb; }

  // '__VI' as soon as one plane in use sees the point; otherwise '__PA' when one has it on its
  // plane, else '__CA' (hidden by all).
  CodeVue Voir(const XPoint3& p) const;

  // Each plane in use turned so that p is on its visible side, on its hidden side, on the side code
  // asks for; each plane in use reversed.
  Plan6& MakeVisi(const XPoint3& p);
  Plan6& MakeCach(const XPoint3& p);
  Plan6& Orienter(const XPoint3& p, CodeVue code);
  Plan6& Inverser();

 private:
  int32_t fNb = kNbPlanMax;
  XPlan fPlan[kNbPlanMax];
};

static_assert(std::is_trivially_copyable_v<Plan6>);
