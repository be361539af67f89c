// The undo ring of the database: four snapshots of the element list, slot 0 the newest. A
// snapshot is a full copy of the element records; undo and redo exchange storage with slot 0 and
// rotate the ring, so no element is copied. Layers, styles and other sub-lists are not covered.
#include <cstring>
#include <new>
#include <typeinfo>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"

namespace {

// The answers of the element-type table for the few classes one list holds, so that the table is
// searched once per class and not once per record.
class ClassesOctets {
 public:
  bool CopieOctets(const ElemListe* e) {
    const std::type_info* classe = &typeid(*e);
    if (classe == fDerniere) return fDerniereOctets;
    uint32_t i = 0;
    for (; i < fNb && fClasses[i] != classe; ++i) {
    }
    bool octets;
    if (i < fNb) {
      octets = fOctets[i];
    } else {
      octets = CopieOctetsTypeElem(*classe);
      if (fNb < kNbMax) {
        fClasses[fNb] = classe;
        fOctets[fNb++] = octets;
      }
    }
    fDerniere = classe;
    fDerniereOctets = octets;
    return octets;
  }

 private:
  static constexpr uint32_t kNbMax = 32;
  const std::type_info* fClasses[kNbMax] = {};
  bool fOctets[kNbMax] = {};
  uint32_t fNb = 0;
  const std::type_info* fDerniere = nullptr;
  bool fDerniereOctets = false;
};

bool TientListeGL(const ElemBase* e) { return e->GetIndexGL() != 0 || e->GetIndexGreenGL() != 0; }

}  // namespace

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
  } else {
    if (fUndoDepth < kNbUndo) ++fUndoDepth;
    ++fNbReserves;
  }
  fRedoCount = 0;
  return status;
}

// The newest snapshot is dropped by turning the ring back one slot; its list goes last, to be
// reused by the next snapshot. What the snapshot's own shift pushed out of the ring stays lost, so
// the depth counts one less than before it when the ring was full.
void BaseDD::FinGeste(uint32_t avant, bool change) {
  const uint32_t garder = avant + (change ? 1 : 0);
  while (fNbReserves > garder) {
    --fNbReserves;
    if (fUndoOn == 0 || fUndo[0] == nullptr || fUndoDepth == 0) break;
    ListeUnRe* dernier = fUndo[0];
    fUndo[0] = fUndo[1];
    fUndo[1] = fUndo[2];
    fUndo[2] = fUndo[3];
    fUndo[3] = dernier;
    --fUndoDepth;
  }
}

// The element list's copy into a slot: the slot's old records that own something give it back,
// its index and record block take byte copies of this list's, then the twins that need it
// are mended. 0, or the memory status when the slot's storage cannot grow (the slot is then left
// empty).
// The block is copied in pieces of kMorceau bytes, each followed by the walk over the records it
// completes, while they are in the cache (a walk after the whole copy would fetch a large list
// from memory a second time). The walk is all the per-element work:
// most kinds own nothing outside the block but ElemBase's OpenGL lists (the element-type table
// says which), so their twins are right as copied and only one that holds a list has it dropped,
// as ElemBase's EClone would; any other kind gets its EClone. The walk also notes whether every
// record names this database, so that an undo into the slot need not set it again (see
// PermuteData). The old records are walked before the copy only when the slot's last content was
// not all such records (see fRienARendre): a dropped record may own display lists (or copies made
// by its EClone) that its destructor gives back.
int16_t BaseDD::CopierElements(ListeUnRe* slot) {
  constexpr uint32_t kMorceau = 256 * 1024;
  slot->Unlock();
  Table& index = slot->Index();
  TMemo& bloc = slot->Bloc();
  ClassesOctets classes;
  if (!slot->fRienARendre && bloc.HasBlock()) {
    constexpr uint32_t kAvance = 8;  // the walk fetches a few records ahead
    char* b = bloc.GetAddress();
    const uint32_t* anciens = reinterpret_cast<const uint32_t*>(index.GetBloc().GetAddress());
    const uint32_t n = index.GetNbElem();
    for (uint32_t i = 0; i < n; ++i) {
      if (i + kAvance < n) __builtin_prefetch(b + anciens[i + kAvance], 1);
      auto* e = static_cast<ElemBase*>(reinterpret_cast<ElemListe*>(b + anciens[i]));
      if (!classes.CopieOctets(e) || TientListeGL(e)) e->~ElemBase();
    }
  }
  slot->fRienARendre = false;
  slot->fBaseDe = nullptr;
  index.SetNbElem(0);
  slot->SetTaille(0);

  const uint32_t nb = GetNbElem();
  const uint32_t taille = GetTailleData();
  int16_t status = 0;
  if (index.GetCapacite() < nb) status = index.AgrandirTable(nb - index.GetCapacite());
  int32_t tailleBloc = 0;
  if (status == 0 && (bloc.GetSize(tailleBloc) != 0 || tailleBloc < static_cast<int32_t>(taille)))
    status = bloc.HasBlock() ? bloc.ResizeSansEffacer(static_cast<int32_t>(taille))
                             : bloc.Init(static_cast<int32_t>(taille));
  if (status != 0) return status;

  const uint32_t* offsets = reinterpret_cast<const uint32_t*>(GetIndex().GetBloc().GetAddress());
  if (nb != 0)
    std::memcpy(index.GetBloc().GetAddress(), offsets, static_cast<size_t>(nb) * sizeof(uint32_t));
  index.SetNbElem(nb);
  slot->SetTaille(taille);

  const bool wasLocked = IsLocked();
  char* source = Verrouiller();
  char* cible = nullptr;
  bloc.Lock(cible);
  bool rienARendre = true;
  bool baseJuste = true;
  uint32_t i = 0;  // the next record to walk
  for (uint32_t copie = 0; copie < taille || i < nb;) {
    const uint32_t fin = taille - copie > kMorceau ? copie + kMorceau : taille;
    if (fin > copie) std::memcpy(cible + copie, source + copie, fin - copie);
    copie = fin;
    for (; i < nb; ++i) {
      auto* e = static_cast<ElemBase*>(reinterpret_cast<ElemListe*>(source + offsets[i]));
      if (copie < taille && offsets[i] + e->GetTaille() > copie) break;  // its twin is not all there
      auto* jumeau = static_cast<ElemBase*>(reinterpret_cast<ElemListe*>(cible + offsets[i]));
      if (!classes.CopieOctets(e)) {
        rienARendre = false;
        e->EClone(slot);
        baseJuste = baseJuste && jumeau->GetBase() == this;
        continue;
      }
      if (TientListeGL(e)) {
        jumeau->SetIndexGL(0);
        jumeau->SetIndexGreenGL(0);
      }
      baseJuste = baseJuste && e->GetBase() == this;
    }
  }
  slot->fRienARendre = rienARendre;
  if (baseJuste) slot->fBaseDe = this;
  bloc.Unlock();
  if (!wasLocked) Unlock();
  slot->Unlock();
  return 0;
}

// The slot's records become the elements in use. Each must name this database: a snapshot that
// this database took knows whether its records all do (fBaseDe), and those are left untouched;
// any other slot (the elements an undo put aside, a copied database's snapshots) is walked.
void BaseDD::PermuteData() {
  ListeUnRe* slot = fUndo[0];
  if (slot == nullptr) return;
  Unlock();
  slot->Unlock();
  const bool baseJuste = slot->fBaseDe == this;
  GetIndex().Echanger(slot->Index());
  GetBloc().Echanger(slot->Bloc());
  slot->fRienARendre = false;  // the slot now holds the elements that were in use
  slot->fBaseDe = nullptr;
  const uint32_t taille = GetTailleData();
  SetTailleData(slot->GetTailleData());
  slot->SetTaille(taille);

  if (!baseJuste) {
    const uint32_t nb = GetNbElem();
    for (uint32_t id = 1; id <= nb; ++id) {
      ElemBase* e = GetElemBase(id);
      if (e != nullptr) e->SetBase(this);
    }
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
