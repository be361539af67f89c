// The root's answers to the pick sight and its global mask. An element that gives no finer
// geometry is judged by its box: it is in sight when the sight's mask does not see its box (and
// then its own visibility answer) wholly outside, and its nearest point and distances are the
// sight's answers for the box.
#include <cstdint>

#include "database/ElemBase.h"
#include "foundation/BilanPers.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/Viseur.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersElem";
constexpr double kDistanceInfinie = 2147483647.0;

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "ElemBase P"); }

// The element's own box; false without one.
bool Boite(ElemBase& e, Envelope& b) {
  XPoint3 mini, maxi;
  if (!e.GetEncombrement(&mini, &maxi)) return false;
  b.InitMinMax(mini, maxi);
  return true;
}

}  // namespace

bool ElemBase::IsInSight(Viseur& sight) {
  if (!sight.IsReady()) {
    Bug(144, __LINE__);
    return false;
  }
  // A sight declared ready whose mask was never built holds a list without a single member.
  EqListe* masque = sight.GetMasque();
  if (masque == nullptr || masque->GetNbElem() == 0) {
    Bug(526, __LINE__);
    return false;
  }
  return VisibleGlobal(*masque) != kCodeVI;
}

bool ElemBase::GetPointProche(Viseur& sight, XPoint3* out) {
  Envelope b;
  if (!Boite(*this, b)) return false;
  *out = sight.GetPointProche(b);
  return true;
}

double ElemBase::DistanceOeil(Viseur& sight) {
  Envelope b;
  return Boite(*this, b) ? sight.DistanceOeil(b) : kDistanceInfinie;
}

double ElemBase::DistanceLat(Viseur& sight) {
  Envelope b;
  return Boite(*this, b) ? sight.DistanceLat(b) : kDistanceInfinie;
}

// The mask of the element's box; a box that says nothing gives one member answering "partly".
void ElemBase::CreeMasqueGlobal(PrmPers& prm) {
  Envelope b;
  if (Boite(*this, b) && !b.EstVide()) {
    b.CalculMasque(prm);
    return;
  }
  EqListe* m = prm.GetMasque();
  if (m == nullptr) {
    Bug(146, __LINE__);
    return;
  }
  m->AjouteFixe(kCodePA);
}
