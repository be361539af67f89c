// The face sinks' work: the visible quadrilaterals of a surface gathered into one face mesh
// element, or each written as a hatched four-point contour, with the corners laid into the drawing
// plane for the projection forms.

#include "perspective/ActionSF.h"

#include <algorithm>

#include "database/BaseDD.h"
#include "elements/building/MultiFace.h"
#include "foundation/BilanPers.h"
#include "hiddenline/Attribut.h"
#include "perspective/ResultatsPers.h"
#include "render/Projection.h"

namespace {

// Receives visible quadrilaterals one at a time and either adds them as facets to a single mesh or
// has each written at once as a contour. The mesh sinks need Init, then ActionFace4 for each
// quadrilateral, then Termine, which hands the mesh to the database; the contour sinks have
// nothing to close. The forms that hold a projection differ in the corners they pass on, a flag on
// the mesh and their anomaly codes, and share the rest.
const char kFichier[] = "Source/S2/Pers/S/ActionPers";

void Bug(int32_t code, int32_t ligne, const char* classe) {
  gBilanPers.SetBug(code, ligne, kFichier, classe);
}

// The drawing plane of the view: the projected point at height 0.
XPoint3 SurPlan(Projection* p, const XPoint3& point) {
  XPoint3 q = p != nullptr ? p->BDDToProj2Z0(point) : point;
  q.z = 0;
  return q;
}

}  // namespace

// Reports nothing itself, so that each Init can give its own code. The old pointer is dropped
// first: after a failure ActionFace4 returns false and Termine reports an anomaly.
bool ActionSFMultiFace::Prepare(BaseDD* base, const Attribut* a, int32_t n) {
  fBase = base;
  fMultiFace = nullptr;
  if (base == nullptr || a == nullptr || n < 0) return false;
  // The point and quad counts are kept to 16 bits.
  const uint32_t q = std::min<uint32_t>(static_cast<uint32_t>(n), 0xFFFF);
  // With four corners a quad, this cap is reached first: 16383 quads ask for 65532 points, but
  // 20000 ask for 65535 instead of 80000.
  const uint32_t points = std::min<uint32_t>(4 * q, 0xFFFF);
  fMultiFace = MultiFaceResultat(*base, MultiFace::EvalueTaille(points, 0, 0, q), *a);
  return fMultiFace != nullptr;
}

bool ActionSFMultiFace::Init(BaseDD* base, const Attribut* a, int32_t n) {
  if (Prepare(base, a, n)) return true;
  Bug(815, __LINE__, "ActionSFMultiFace");
  return false;
}

bool ActionSFMultiFace::ActionFace4(const XPoint3* quatre) {
  if (fMultiFace == nullptr) return false;
  fMultiFace->AjouterFacette4(Plan(quatre[0]), Plan(quatre[1]), Plan(quatre[2]), Plan(quatre[3]));
  return true;
}

// Needs a mesh, which both Termine methods test for first. Clearing the pointer makes a second
// Termine an anomaly rather than a second registration.
void ActionSFMultiFace::Enregistre() {
  fBase->AjouterElement(fMultiFace, 0, 0);
  fBase->Unlock();
  fMultiFace = nullptr;
}

void ActionSFMultiFace::Termine() {
  if (fMultiFace == nullptr) {
    Bug(816, __LINE__, "ActionSFMultiFace");
    return;
  }
  Enregistre();
}

bool ActionSFPMultiFace::Init(BaseDD* base, Projection* p, const Attribut* a, int32_t n) {
  fProjection = p;
  if (!Prepare(base, a, n)) {
    Bug(817, __LINE__, "ActionSFPMultiFace");
    return false;
  }
  fMultiFace->FlagON(0x80000000u);
  return true;
}

void ActionSFPMultiFace::Termine() {
  if (fMultiFace == nullptr) {
    Bug(818, __LINE__, "ActionSFPMultiFace");
    return;
  }
  Enregistre();
}

XPoint3 ActionSFPMultiFace::Plan(const XPoint3& p) { return SurPlan(fProjection, p); }

// The attribute is kept by address, so it must outlive the calls to ActionFace4.
void ActionSFHachure::Init(BaseDD* base, const Attribut* a, uint32_t brosse) {
  fBase = base;
  fAttribut = a;
  fBrosse = brosse;
}

bool ActionSFHachure::Ajoute(const XPoint3* quatre) {
  return fBase != nullptr && fAttribut != nullptr &&
         AjouterContour34(*fBase, quatre, *fAttribut, fBrosse);
}

bool ActionSFHachure::ActionFace4(const XPoint3* quatre) {
  if (Ajoute(quatre)) return true;
  Bug(813, __LINE__, "ActionSFHachure");
  return false;
}

void ActionSFPHachure::Init(BaseDD* base, Projection* p, const Attribut* a, uint32_t brosse) {
  ActionSFHachure::Init(base, a, brosse);
  fProjection = p;
}

// Goes through Ajoute rather than the parent's ActionFace4, so that a refusal is reported once, as
// 814, and not also as 813.
bool ActionSFPHachure::ActionFace4(const XPoint3* quatre) {
  const XPoint3 q[4] = {SurPlan(fProjection, quatre[0]), SurPlan(fProjection, quatre[1]),
                        SurPlan(fProjection, quatre[2]), SurPlan(fProjection, quatre[3])};
  if (Ajoute(q)) return true;
  Bug(814, __LINE__, "ActionSFPHachure");
  return false;
}
