// Between the engine's drawing attributes and the elements: the parameters of an element written
// back from a result, and an element taking a result's attribute.
#include "database/AttributElement.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "foundation/DFlag.h"
#include "hiddenline/Attribut.h"
#include "params/ElemParam.h"

void GetElemParam(const Attribut& a, ElemParam& param) {
  ElemBase* origine = a.GetElemOrigine();
  if (origine != nullptr) {
    param.fCalque.Set(origine->GetCalque());
    param.fReference.Set(origine->GetReference());
    param.fDessins = origine->GetDrawingFlag();
    param.fNumPlan.Set(origine->GetNumPlan());
    a.GetBase()->Unlock();
  } else {
    param.fCalque.Set(1);
    param.fReference.Set(0);
    param.fDessins.SetOFF(DFlag::kTous);
    param.fNumPlan.Set(0);
  }
  param.fOption1 = 0;
  param.fOption2 = 0;
}

void ElemBase::SetAttribut(const Attribut& a) {
  SetCalque(static_cast<uint16_t>(a.GetLayer()));
  SetCouleur(a.GetCouleurSeg());
  SetTexture(static_cast<uint32_t>(a.GetTexture()));
  SetEpaisseur(static_cast<uint32_t>(a.GetEpais()));
  SetBrosse(a.GetBrosse());
  // A result's element shows in the first drawing only, whatever its origin showed in.
  SetDrawingFlags(DFlag());
}

void ElemBase::SetAttributFac(const Attribut& a) {
  SetAttribut(a);
  SetCouleur(a.GetCouleurFac());
}
