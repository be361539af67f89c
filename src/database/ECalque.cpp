// Layers and layer presets: the records with their file forms, the layer list with its reuse of
// erased layers, and the preset list with its snapshots of the layer states. The name dialogs and
// the adding of layers and presets through them are in ECalqueDial.cpp.
#include "database/ECalque.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "database/ChampsTexte.h"
#include "database/ServicesDocument.h"
#include "foundation/FileArchive.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"

namespace {

// Works on a copy so that the terminating zero is forced in the file without altering the record,
// and always asks for the full field width.
int16_t EcrireNom(TKivFile* file, const char* champ) {
  char copie[kTailleNomCalque];
  std::memcpy(copie, champ, sizeof copie);
  copie[kTailleNomCalque - 1] = 0;
  int32_t n = kTailleNomCalque;
  return file->Write(copie, &n);
}

}  // namespace

// =============================================================================================
// ECalque

ECalque::ECalque()
    : fEfface(0), fNom{}, fEtat(kCalqueActif), fAffichable(1), fMarqueListe(0), fTailleUtilise(0) {
  // Both sizes are the bare object's, since a layer has no variable part, unlike a preset.
  SetTaille(sizeof(ECalque));
  SetTailleMax(sizeof(ECalque));
}

ECalque::~ECalque() = default;

int16_t ECalque::IECalque(const char* name, int16_t state) {
  SetName(name);
  fEtat = state;
  fTailleUtilise = 0;
  return 0;
}

// The usage figure is not carried over: it starts at 0, so the copy can be erased until something
// is counted on it.
int16_t ECalque::IECalque(ECalque& other) {
  std::memcpy(fNom, other.fNom, sizeof fNom);
  fEtat = other.fEtat;
  fTailleUtilise = 0;
  return 0;
}

// Copies the whole field, not just the text, so the buffer must hold at least kTailleNomCalque
// bytes.
void ECalque::GetName(char* buffer) { std::memcpy(buffer, fNom, sizeof fNom); }

void ECalque::GetNameForTri(char* buffer, int16_t order) {
  // For the two counter orders the key is the usage figure padded to 12 characters, so that
  // comparing text ranks numbers: 950 sorts before 1200, which unpadded text would reverse. The
  // buffer must have 256 bytes.
  if (order == kTriCompteurCroissant || order == kTriCompteurDecroissant)
    std::snprintf(buffer, 256, "%12d", fTailleUtilise);
  else
    GetName(buffer);
}

void ECalque::SetName(const char* name) { CopierChamp(fNom, name, kTailleNomCalque); }

// Refuses with 0 while the layer's usage figure is not zero. Erasing only sets a mark: the record
// keeps its place, which matters because presets match layers by position.
int16_t ECalque::Effacer() {
  if (fTailleUtilise != 0) return 0;
  fEfface = 1;
  return 1;
}

int16_t ECalque::GetEtatStocke() const {
  // The mark is added, not or-ed, so fEtat must never contain it already; Transfer and GetState
  // strip it before setting the state.
  return static_cast<int16_t>(fEtat + (fAffichable ? 0 : kCalqueNonAffichable));
}

// One body describes the stored form, name then state, for each direction; changing the order or a
// width here changes the file format.
template <class Archive>
void ECalque::Transfer(Archive& ar) {
  // The name goes out with its last byte zero. An erased layer is stored in the erased state; the
  // not-displayable mark travels inside the stored state and is taken apart on reading.
  int16_t etat = 0;
  if constexpr (Archive::kWriting) {
    ar.Join(EcrireNom(ar.File(), fNom));
    // The erased state replaces the real one, so neither the former state nor the not-displayable
    // mark of an erased layer survives a save.
    etat = fEfface ? kCalqueEfface : GetEtatStocke();
  } else {
    ar(ChampFixe{fNom, kTailleNomCalque});
  }
  ar(etat);
  if constexpr (Archive::kReading) {
    if (etat & kCalqueNonAffichable) {
      fEtat = static_cast<int16_t>(etat - kCalqueNonAffichable);
      fAffichable = 0;
    } else {
      fEtat = etat;
      fAffichable = 1;
    }
    // The erased flag has no field of its own in the file and is rebuilt from the state.
    if (fEtat == kCalqueEfface) fEfface = 1;
  }
}

int16_t ECalque::Write(TKivFile* file) { return WriteFields(*this, file); }

int16_t ECalque::Read(TKivFile* file) { return ReadFields(*this, file); }

void ECalque::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

// =============================================================================================
// EReglageCalque

EReglageCalque::EReglageCalque() : fEfface(0), fNom{}, fNb(0) {
  SetTaille(sizeof(EReglageCalque));
  SetTailleMax(sizeof(EReglageCalque));
}

EReglageCalque::~EReglageCalque() = default;

int16_t EReglageCalque::IEReglageCalque(const char* name, LCalque* layers) {
  const uint32_t n = layers->GetNbElem();
  // The caller must have given the record room for n states beforehand, as the constructor allows
  // only the bare object. The test comes before any change, so -1 leaves the preset intact.
  if (n > static_cast<uint32_t>(kMaxEtatsReglage) || GetTailleMax() < TaillePour(n)) return -1;
  fNb = static_cast<int32_t>(n);
  SetName(name);
  int16_t* etats = Etats();
  // Layers count from 1 and states from 0: layer 3 is kept in etats[2].
  for (uint32_t i = 1; i <= n; ++i) etats[i - 1] = layers->GetCalque(i)->GetEtatStocke();
  layers->Unlock();
  // The sizes are cut to what n states need; later growth goes through
  // LReglageCalque::AgrandirReglage.
  SetTaille(TaillePour(n));
  SetTailleMax(TaillePour(n));
  return 0;
}

void EReglageCalque::GetName(char* buffer) {
  // An unnamed preset still gives a name to show; the buffer needs 22 bytes for it, or the full
  // field width otherwise.
  if (fNom[0] == 0)
    std::strcpy(buffer, "UnNamed Layer Setting");
  else
    std::memcpy(buffer, fNom, sizeof fNom);
}

void EReglageCalque::SetName(const char* name) { CopierChamp(fNom, name, kTailleNomCalque); }

int16_t EReglageCalque::Effacer() {
  fEfface = 1;
  return 0;
}

int16_t* EReglageCalque::GetCalquePos(uint32_t i) {
  // Positions count from 1; 0 or one past the stored count gives null. The pointer is into the
  // record itself, so it must not be kept once the record can move.
  if (i == 0 || i > static_cast<uint32_t>(fNb)) return nullptr;
  return Etats() + (i - 1);
}

void EReglageCalque::SetState(LCalque* layers) {
  // With the Option key held, only the layers marked in the list are taken again.
  SetState(layers, ServicesDocument::Actifs().ToucheOptionEnfoncee());
}

void EReglageCalque::SetState(LCalque* layers, bool seulementMarques) {
  const uint32_t nbCalques = layers->GetNbElem();
  // Only positions present on both sides are updated, and the count never changes: a preset of 5
  // states against 8 layers refreshes the first 5.
  const uint32_t n = nbCalques < static_cast<uint32_t>(fNb) ? nbCalques : fNb;
  int16_t* etats = Etats();
  for (uint32_t i = 1; i <= n; ++i) {
    const ECalque* calque = layers->GetCalque(i);
    // Unmarked layers keep the state the preset already had for them.
    if (seulementMarques && calque->GetMarqueListe() == 0) continue;
    etats[i - 1] = calque->GetEtatStocke();
  }
  layers->Unlock();
}

// A preset made for fewer layers than the list holds hides the later layers; one made for more
// layers applies only to the layers that exist.
void EReglageCalque::GetState(LCalque* layers) {
  const uint32_t nbCalques = layers->GetNbElem();
  const int16_t* etats = Etats();
  for (uint32_t i = 1; i <= nbCalques; ++i) {
    ECalque* calque = layers->GetCalque(i);
    if (i <= static_cast<uint32_t>(fNb)) {
      const int16_t s = etats[i - 1];
      // Undoes GetEtatStocke: the mark becomes the displayable flag and the rest is the state.
      const bool cache = (s & kCalqueNonAffichable) != 0;
      calque->SetState(cache ? static_cast<int16_t>(s - kCalqueNonAffichable) : s);
      calque->Affichable(cache ? 0 : 1);
    } else {
      // With 3 states and 5 layers, layers 4 and 5 end up here.
      calque->SetState(kCalqueCache);
      calque->Affichable(1);
    }
  }
  layers->Unlock();
}

template <class Archive>
void EReglageCalque::Transfer(Archive& ar) {
  if constexpr (Archive::kWriting)
    ar.Join(EcrireNom(ar.File(), fNom));
  else
    ar(ChampFixe{fNom, kTailleNomCalque});
  // The count is read into a local, so fNb changes only once the count has been accepted.
  int32_t nb = fNb;
  ar(nb);
  if constexpr (Archive::kReading) {
    if (ar.Status() != 0) return;
    const int64_t reste = ar.File()->OctetsRestants();
    // The count comes from the file and is checked before any state is stored: it must be in
    // range, its 2 bytes per state must still be in the file, and the record must have room. A
    // count of 10 with 12 bytes left is refused, since it needs 20.
    if (reste < 0 || nb < 0 || nb > kMaxEtatsReglage || 2 * static_cast<int64_t>(nb) > reste ||
        TaillePour(static_cast<uint32_t>(nb)) > GetTailleMax())
      return ar.Join(-1);
    fNb = nb;
  }
  int16_t* etats = Etats();
  for (int32_t i = 0; i < nb; ++i) ar(etats[i]);
  if constexpr (Archive::kReading) {
    SetTaille(TaillePour(static_cast<uint32_t>(nb)));
    SetTailleMax(TaillePour(static_cast<uint32_t>(nb)));
  }
}

int16_t EReglageCalque::Write(TKivFile* file) { return WriteFields(*this, file); }

int16_t EReglageCalque::Read(TKivFile* file) { return ReadFields(*this, file); }

void EReglageCalque::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

// =============================================================================================
// LCalque

LCalque::LCalque() {}

LCalque::LCalque(LCalque* other) { I_Liste(other); }

LCalque::~LCalque() = default;

uint32_t LCalque::AddECalque(const char* name) {
  // GetNouveau supplies the memory, the layer is built in it, and AjouterNouveau then enters it in
  // the list and gives its ID; 0 means there was no memory.
  void* place = GetNouveau(sizeof(ECalque));
  if (place == nullptr) return 0;
  ECalque* calque = new (place) ECalque;
  calque->IECalque(name, kCalqueActif);
  return AjouterNouveau();
}

uint32_t LCalque::AddElem(ECalque& other) {
  char nom[256] = {};
  other.GetName(nom);
  // A layer of the same name is reused as it stands, and the other's state is then ignored.
  const uint32_t id = GetNamedElementIndex(nom, 1);
  if (id != 0) return id;
  void* place = GetNouveau(sizeof(ECalque));
  if (place == nullptr) return 0;
  ECalque* calque = new (place) ECalque;
  calque->IECalque(other);
  return AjouterNouveau();
}

int16_t LCalque::ReadListe(TKivFile* file) { return LireChunk<ECalque>(file, true); }

// =============================================================================================
// LReglageCalque

LReglageCalque::LReglageCalque() {}

LReglageCalque::LReglageCalque(LReglageCalque* other) { I_Liste(other); }

LReglageCalque::~LReglageCalque() = default;

int16_t LReglageCalque::ReadListe(TKivFile* file) {
  // The number of states is unknown until a record is read, so each is built with room for the
  // maximum and Transfer trims its size afterwards; the list is compacted once all are in.
  const int16_t status = LireChunk(
      file, EReglageCalque::TaillePour(kMaxEtatsReglage),
      [](void* place) -> ElemListe* { return new (place) EReglageCalque; }, true);
  Compacter();
  return status;
}

int16_t LReglageCalque::AgrandirReglage(uint32_t id, uint32_t nb) {
  const EReglageCalque* r = GetReglage(id);
  // Count and size are copied out before Unlock; afterwards r is only compared with null.
  const uint32_t avant = r != nullptr ? static_cast<uint32_t>(r->GetNb()) : 0;
  const uint32_t taille = r != nullptr ? r->GetTaille() : 0;
  Unlock();
  if (r == nullptr || nb > static_cast<uint32_t>(kMaxEtatsReglage)) return -1;
  if (nb <= avant) return 0;
  // Signed 64-bit, as the record may already be larger than needed; then nothing is added.
  const int64_t delta =
      static_cast<int64_t>(EReglageCalque::TaillePour(nb)) - static_cast<int64_t>(taille);
  if (delta > 0 && AgrandirElement(id, static_cast<int32_t>(delta), 0) != 0) return -1;
  // Fetched again, because growing may have moved the record.
  EReglageCalque* grand = GetReglage(id);
  int16_t* etats = grand->Etats();
  // New states are hidden, as GetState already treats layers past the preset's end, so growing
  // does not change what the preset shows. From 3 to 5 states, etats[3] and etats[4] are filled.
  for (uint32_t i = avant; i < nb; ++i) etats[i] = kCalqueCache;
  grand->fNb = static_cast<int32_t>(nb);
  Unlock();
  return 0;
}
