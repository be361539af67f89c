// The working plane's test and section sinks.
#include "render/ProcPlanTravail.h"

#include "render/TDessin.h"

int16_t PAInGreen::ActionSeg(const XPoint3& a, const XPoint3& b) {
  // The comparison is exact, with no tolerance: ends differing by 1e-9 in x alone count as
  // distinct, while a zero-length segment leaves the earlier answer untouched.
  if (a.x != b.x || a.y != b.y || a.z != b.z) *result = 1;
  return 0;
}

PACoupePlan::PACoupePlan(TDessin* d, uint8_t* r) : ProcDessin(d, kModeFaces), result(r) {
  *result = 0;
  // With a null device, workPlane stays as default-constructed, and ActionSeg tests against that.
  if (device != nullptr) device->GetPlanTravail(workPlane);
}

int16_t PACoupePlan::ActionSeg(const XPoint3& a, const XPoint3& b) {
  // A segment lying in the plane gives 0 for both ends and so answers 1; equal non-zero sides
  // answer 0.
  const int16_t sa = workPlane.Sens(a), sb = workPlane.Sens(b);
  *result = (sa == 0 || sb == 0 || sa != sb) ? 1 : 0;
  return 0;
}

ProcCourbeNiveau::ProcCourbeNiveau() {
  points.ITable(sizeof(XPoint3));
  segments.ITable(2 * sizeof(int32_t));
}

ProcCourbeNiveau::ProcCourbeNiveau(TDessin* d, int32_t m) : ProcDessin(d, m) {
  points.ITable(sizeof(XPoint3));
  segments.ITable(2 * sizeof(int32_t));
}

int16_t ProcCourbeNiveau::ActionSeg(const XPoint3& a, const XPoint3& b) {
  // Room for the three entries first, so that no pair names a missing point.
  if (points.AjouterPossible(2) != 0 || segments.AjouterPossible(1) != 0) {
    // The return value is 0 here too, so only this counter reveals the loss.
    ++dropped;
    return 0;
  }
  int32_t paire[2];
  // As each kept segment adds two new points, the first pair in empty tables is (1, 2) and the
  // next (3, 4), even when a dropped segment came between.
  paire[0] = static_cast<int32_t>(points.Ajouter(&a));
  paire[1] = static_cast<int32_t>(points.Ajouter(&b));
  segments.Ajouter(paire);
  return 0;
}
