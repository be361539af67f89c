// The circle in a perspective: its explosion (a full circle or an arc) as perspective circles.
#include "database/FamillePers.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/RelaisPers.h"
#include "foundation/BilanPers.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PrmPers.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersBDDC";

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "Cercle"); }

}  // namespace

int32_t Cercle::GetTailleCer(PrmPers&) {
  ProcActionNbCerPers n;
  n.RAZ();
  RelaisPers r(n);
  if (DoExplosion(r) != 0) Bug(744, __LINE__);
  return static_cast<int32_t>(n.GetTailleNecessaire());
}

int32_t Cercle::GetTailleObj(PrmPers& prm) { return prm.IsCer() ? GetTailleCer(prm) : 0; }

void Cercle::CreeCer(PrmPers& prm) {
  if (prm.GetObjet() == nullptr) {
    Bug(745, __LINE__);
    return;
  }
  ProcActionCerPers puits;
  puits.SetBuffer(prm.GetObjet());
  puits.SetAttribut(GetAttributPers(*this));
  RelaisPers r(puits);
  if (DoExplosion(r) != 0) Bug(746, __LINE__);
}

void Cercle::CreeObj(PrmPers& prm) {
  if (prm.IsCer()) CreeCer(prm);
}
