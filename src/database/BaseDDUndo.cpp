// The undo ring of the database: four snapshots of the element list, slot 0 the newest. A
// snapshot is a full copy of the element records; undo and redo exchange storage with slot 0 and
// rotate the ring, so no element is copied. Layers, styles and other sub-lists are not covered.
#include <cstring>
#include <new>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"

// Outline: drop slot 3 (the oldest snapshot, or a redo state), shift the ring forwards, copy the
// elements into slot 0. A new change makes every undone state unreachable (redo 0). When the copy
// cannot be made the ring is shifted back, so that the earlier snapshots stay reachable by undo;
// only the slot dropped first is lost, and the depth no longer counts it.
// The list of the dropped slot is reused for the new snapshot: its records are destroyed and its
// storage takes the copy, which spares a fresh allocation of the whole block at every snapshot.
int16_t BaseDD::ReserveData() {
  if (fHold) return 0;
  if (!fUndoOn) return -1;

  ListeUnRe* recycle = fUndo[3];
  fUndo[3] = fUndo[2];
  fUndo[2] = fUndo[1];
  fUndo[1] = fUndo[0];
  fUndo[0] = recycle;

  auto retablir = [this]() {
    delete fUndo[0];
    fUndo[0] = fUndo[1];
    fUndo[1] = fUndo[2];
    fUndo[2] = fUndo[3];
    fUndo[3] = nullptr;
    if (fUndoDepth > kNbUndo - 1) fUndoDepth = kNbUndo - 1;
    fRedoCount = 0;
  };

  if (fUndo[0] == nullptr) {
    fUndo[0] = new (std::nothrow) ListeUnRe;
    if (fUndo[0] == nullptr || fUndo[0]->IListe(kTypeUndo, nullptr, 10) != 0) {
      retablir();
      return -1;
    }
  }

  const int16_t status = CopierElements(fUndo[0]);
  Modified(1);
  if (status != 0) {
    retablir();
    Question1(3);
  } else if (fUndoDepth < kNbUndo) {
    ++fUndoDepth;
  }
  fRedoCount = 0;
  return status;
}

// The element list's copy into a slot: the slot's records are destroyed in place, its index and
// record block take byte copies of this list's, then each element's EClone runs for its twin.
// 0, or the memory status when the slot's storage cannot grow (the slot is then left empty).
int16_t BaseDD::CopierElements(ListeUnRe* slot) {
  slot->Unlock();
  Table& index = slot->Index();
  TMemo& bloc = slot->Bloc();
  {
    const uint32_t nbAncien = index.GetNbElem();
    const char* b = bloc.GetAddress();
    const uint32_t* offsets = reinterpret_cast<const uint32_t*>(index.GetBloc().GetAddress());
    for (uint32_t i = 0; i < nbAncien; ++i)
      reinterpret_cast<ElemListe*>(const_cast<char*>(b) + offsets[i])->~ElemListe();
    index.SetNbElem(0);
    slot->SetTaille(0);
  }

  const uint32_t nb = GetNbElem();
  const uint32_t taille = GetTailleData();
  int16_t status = 0;
  if (index.GetCapacite() < nb) status = index.AgrandirTable(nb - index.GetCapacite());
  int32_t tailleBloc = 0;
  if (status == 0 && (bloc.GetSize(tailleBloc) != 0 || tailleBloc != static_cast<int32_t>(taille)))
    status = bloc.HasBlock() ? bloc.Resize(static_cast<int32_t>(taille))
                             : bloc.Init(static_cast<int32_t>(taille));
  if (status != 0) return status;

  if (taille != 0) std::memcpy(bloc.GetAddress(), GetBloc().GetAddress(), taille);
  if (nb != 0)
    std::memcpy(index.GetBloc().GetAddress(), GetIndex().GetBloc().GetAddress(),
                static_cast<size_t>(nb) * sizeof(uint32_t));
  index.SetNbElem(nb);
  slot->SetTaille(taille);

  const bool wasLocked = IsLocked();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemListe* e = GetElement(id);
    if (e != nullptr) e->EClone(slot);
  }
  if (!wasLocked) Unlock();
  slot->Unlock();
  return 0;
}

void BaseDD::PermuteData() {
  ListeUnRe* slot = fUndo[0];
  if (slot == nullptr) return;
  Unlock();
  slot->Unlock();
  GetIndex().Echanger(slot->Index());
  GetBloc().Echanger(slot->Bloc());
  const uint32_t taille = GetTailleData();
  SetTailleData(slot->GetTailleData());
  slot->SetTaille(taille);

  const uint32_t nb = GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e != nullptr) e->SetBase(this);
  }
  Unlock();
  fChangeGL = 1;
  ContenuChange();
}

// Undo and redo do nothing when there is nothing to undo or redo, so that a stray call cannot
// break the ring's counts.
void BaseDD::Undo(TKivDoc*) {
  if (!IsUndoable()) return;
  PermuteData();
  PullUndoRedoListe();
}

void BaseDD::Redo(TKivDoc*) {
  if (!IsRedoable() || fUndo[3] == nullptr) return;
  PushUndoRedoListe();
  PermuteData();
}

bool BaseDD::IsUndoable() const { return fUndoOn != 0 && fUndo[0] != nullptr && fUndoDepth != 0; }

bool BaseDD::IsRedoable() const { return fUndoOn != 0 && fRedoCount != 0; }

void BaseDD::PushUndoRedoListe() {
  ListeUnRe* dernier = fUndo[3];
  fUndo[3] = fUndo[2];
  fUndo[2] = fUndo[1];
  fUndo[1] = fUndo[0];
  fUndo[0] = dernier;
  ++fUndoDepth;
  if (fRedoCount > 0) --fRedoCount;
}

void BaseDD::PullUndoRedoListe() {
  ListeUnRe* premier = fUndo[0];
  fUndo[0] = fUndo[1];
  fUndo[1] = fUndo[2];
  fUndo[2] = fUndo[3];
  fUndo[3] = premier;
  if (fUndoDepth > 0) --fUndoDepth;
  ++fRedoCount;
}
