// Layers and layer presets of a document: ECalque (one layer: name, state, displayable flag) kept
// in LCalque ('CALQ' in memory, chunk 'CAL1'), and EReglageCalque (a named snapshot of every
// layer's state) kept in LReglageCalque (chunk 'RCAL'). Elements refer to a layer by its ID, so
// layers are erased in place and reused, never renumbered.
#pragma once

#include <cstdint>

#include "foundation/FourCC.h"
#include "foundation/ListeTrier.h"

class TKivDoc;
class TKivFile;
class LCalque;

// Tags of the two lists in memory, and of their chunks in documents.
constexpr uint32_t kTypeLCalque = FourCC("CALQ");
constexpr uint32_t kChunkLCalque = FourCC("CAL1");
constexpr uint32_t kTypeLReglageCalque = FourCC("RCAL");
constexpr uint32_t kChunkLReglageCalque = FourCC("RCAL");

// Layer states.
constexpr int16_t kCalqueActif = 1;    // shown and editable
constexpr int16_t kCalqueVisible = 2;  // shown, not editable
constexpr int16_t kCalqueCache = 3;    // not shown
constexpr int16_t kCalqueEfface = 4;   // only in files: a layer written while erased
// Added to a stored state when the layer is not displayable.
constexpr int16_t kCalqueNonAffichable = 8;

// Width of the name field of layers and presets.
constexpr int32_t kTailleNomCalque = 32;
// Most layer states one preset holds.
constexpr int32_t kMaxEtatsReglage = 32000;

// Messages: the default name of a new layer (one number), the names of the two first layers, and
// the question asked when a name is already used.
constexpr int16_t kMessageNomCalque = 232;
constexpr int16_t kMessageCalque1 = 401;
constexpr int16_t kMessageCalque2 = 402;
constexpr int16_t kMessageNomExiste = 222;

class ECalque : public ElemListe {
 public:
  ECalque();
  ~ECalque() override;
  ECalque(const ECalque&) = default;
  ECalque& operator=(const ECalque&) = default;

  int16_t IECalque(const char* name, int16_t state);
  // Name and state of the other; used size 0.
  int16_t IECalque(ECalque& other);

  void GetName(char* buffer) override;
  // Sort key: the used size ("%12d") for the orders by use, otherwise the name.
  void GetNameForTri(char* buffer, int16_t order) override;
  void SetName(const char* name) override;
  bool EstEffacable() override { return fEfface != 0; }
  bool EstAffichable() override { return fEfface == 0 && fAffichable != 0; }
  void Affichable(uint8_t flag) override { fAffichable = flag; }
  // Refused (0) while elements still use the layer; otherwise erased, 1.
  int16_t Effacer() override;
  // The layer name dialog; an empty name is refused (0, nothing changed).
  int16_t Edit(TKivDoc* doc) override;
  // Name (32 bytes), then the stored state: 4 when erased, else the state plus 8 when the layer
  // is not displayable.
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  int16_t GetState() const { return fEtat; }
  void SetState(int16_t state) { fEtat = state; }
  int32_t GetTailleUtilise() const { return fTailleUtilise; }
  void SetTailleUtilise(int32_t taille) { fTailleUtilise = taille; }
  // The stored form of the state (state, plus 8 when not displayable).
  int16_t GetEtatStocke() const;
  // Set by the layer list view on the rows selected there.
  uint8_t GetMarqueListe() const { return fMarqueListe; }
  void SetMarqueListe(uint8_t mark) { fMarqueListe = mark; }

 private:
  uint8_t fEfface;
  char fNom[kTailleNomCalque];
  int16_t fEtat;
  uint8_t fAffichable;
  uint8_t fMarqueListe;    // not stored
  int32_t fTailleUtilise;  // bytes of the elements on the layer; not stored
};

// A preset: the states of layers 1..count follow the record in the list's block, one short each.
class EReglageCalque : public ElemListe {
 public:
  EReglageCalque();
  ~EReglageCalque() override;

  // Record bytes needed for a snapshot of n layers.
  static uint32_t TaillePour(uint32_t n) {
    return static_cast<uint32_t>(sizeof(EReglageCalque)) + 2 * n;
  }

  // Snapshot of every layer under the name; -1 when the record's room is too small.
  int16_t IEReglageCalque(const char* name, LCalque* layers);

  void GetName(char* buffer) override;  // "UnNamed Layer Setting" for an empty name
  void SetName(const char* name) override;
  bool EstEffacable() override { return fEfface != 0; }
  int16_t Effacer() override;  // 0
  int16_t Edit(TKivDoc* doc) override;
  // Name (32 bytes), count, then count states. A count above 32000, or one whose states would not
  // fit in the record's room or in the bytes left in the file, fails (-1) with nothing more read.
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  int32_t GetNb() const { return fNb; }
  // Address of the stored state of layer i (1-based); null outside 1..count.
  int16_t* GetCalquePos(uint32_t i);
  // Stores the current layer states into the preset, for its first count layers; with the Option
  // key down only the layers selected in the layer list.
  void SetState(LCalque* layers);
  void SetState(LCalque* layers, bool seulementMarques);
  // Applies the preset: layers it holds take their stored state and displayable flag, every later
  // layer is hidden and displayable.
  void GetState(LCalque* layers);

 private:
  int16_t* Etats() {
    return reinterpret_cast<int16_t*>(reinterpret_cast<char*>(this) + sizeof(EReglageCalque));
  }

  friend class LReglageCalque;

  uint8_t fEfface;
  char fNom[kTailleNomCalque];
  int32_t fNb;
};

class LCalque : public ListeTrier {
 public:
  LCalque();
  explicit LCalque(LCalque* other);
  ~LCalque() override;

  // Appends an active, displayable layer; its ID, 0 when there is no room.
  uint32_t AddECalque(const char* name);
  // The first live layer of the same name, or a new layer with the other's name and state.
  uint32_t AddElem(ECalque& other);
  // A new layer through the layer dialog, in the first erased slot when there is one; its ID, 0
  // when cancelled or when the name is already used.
  uint32_t DialAdd(TKivDoc* doc) override;
  // Reads the 'CAL1' chunk after its tag; the list keeps its layers when the chunk is refused.
  int16_t ReadListe(TKivFile* file) override;

  ECalque* GetCalque(uint32_t id) { return static_cast<ECalque*>(GetElement(id)); }
};

class LReglageCalque : public ListeTrier {
 public:
  LReglageCalque();
  explicit LReglageCalque(LReglageCalque* other);
  ~LReglageCalque() override;

  // A snapshot of the document's layers named through the preset dialog. 0 when there is no
  // room (or no layer list); otherwise 1, whether the preset was kept or dropped.
  int16_t AddNewLCalque(TKivDoc* doc);
  int16_t AddNewLCalque(LCalque* layers, TKivDoc* doc);
  // Reads the 'RCAL' chunk after its tag, then drops erased presets from the end.
  int16_t ReadListe(TKivFile* file) override;
  // Grows preset `id` to hold nb layers, each added layer stored hidden (as applying the preset
  // made it before). Nothing when it holds as many already; -1 when there is no such preset, nb is
  // beyond the most a preset holds, or there is no room. The list is left unlocked.
  int16_t AgrandirReglage(uint32_t id, uint32_t nb);

  EReglageCalque* GetReglage(uint32_t id) { return static_cast<EReglageCalque*>(GetElement(id)); }
};
