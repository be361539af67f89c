// Exploding a placed 3D accessory: for each of its repetitions the library database's elements
// are duplicated into the accessory's database, moved by the repetition's placement and given the
// accessory's layer and drawings; the accessory is killed once the last copy went through.
#include <new>

#include "database/BaseDD.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Building.h"
#include "geometry/TMatrice4.h"

void ServicesBatiment::ExploseAcc3D(BaseDD* base, uint32_t id) {
  if (base == nullptr) return;
  ElemBase* e = base->GetElemBase(id);
  if (e == nullptr || e->GetType() != kTypeAccessoire3D || e->Is(kElemTue)) {
    base->Unlock();
    return;
  }
  // The duplications below move the database's records: the accessory is found again by its
  // identifier whenever it is needed.
  auto accessoire = [&] { return static_cast<Accessoire3D*>(base->GetElemBase(id)); };
  const uint16_t calque = e->GetCalque();
  const DFlag dessins = e->GetDrawingFlag();
  const uint32_t nx = accessoire()->GetNbRepX(), ny = accessoire()->GetNbRepY();
  BaseDD* lib = accessoire()->GetAccBase();
  base->Unlock();
  if (lib == nullptr) return;
  const uint64_t repetitions = static_cast<uint64_t>(nx) * ny;
  const uint64_t nombre = static_cast<uint64_t>(lib->GetNbElem()) * repetitions;
  const uint64_t octets = static_cast<uint64_t>(lib->GetTaille()) * repetitions;
  lib->Unlock();
  if (repetitions == 0 || nombre > UINT32_MAX || octets > INT32_MAX) return;
  if (base->AgrandirTable(static_cast<uint32_t>(nombre)) != 0) return;
  const bool place = base->GetNouveau(static_cast<uint32_t>(octets)) != nullptr;
  base->Unlock();
  if (!place) return;

  lib->SelectAll(nullptr);
  TMatrice4 matrice;
  XVecteur3 vecteur(1, 1, 1);
  lib->GetMatrice(&matrice, &vecteur);
  const uint8_t avecMatrice = lib->UseMatrice();
  lib->SetUseMatrice(1);
  int16_t resultat = -1;
  for (uint32_t i = 0; i < nx; ++i)
    for (uint32_t j = 0; j < ny; ++j) {
      TMatrice4 m;
      accessoire()->GetMatriceTrans(&m, i, j, vecteur);
      base->Unlock();
      base->DeselectAll(nullptr, 0);
      resultat = lib->Dupliquer(base);
      base->Transformer(m, 1);
      const uint32_t n = base->GetNbElem();
      for (uint32_t k = 1; k <= n; ++k) {
        ElemBase* copie = base->GetElemBase(k);
        if (copie == nullptr || !copie->Is(kElemSelectEditable)) continue;
        copie->SetCalque(calque);
        copie->SetDrawingFlags(dessins);
      }
      base->Unlock();
      base->DeselectAll(nullptr, 0);
    }
  lib->DeselectAll(nullptr, 0);
  lib->SetMatrice(&matrice, &vecteur);
  lib->SetUseMatrice(avecMatrice);
  if (resultat == 0)
    if (ElemBase* tue = base->GetElemBase(id)) tue->Tuer(base->GetNOFonc());
  base->Unlock();
  lib->Unlock();
}
