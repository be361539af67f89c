// The unit list (see UniteListe.h): records of units, the predefined units and the list chunk. The
// unit dialog and the adding of a unit through it are in UniteListeDial.cpp.
#include "foundation/UniteListe.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/ELBDD.h"
#include "foundation/FileArchive.h"
#include "foundation/KivPrintf.h"
#include "foundation/Messages.h"
#include "foundation/ServicesProgramme.h"
#include "foundation/TKivFile.h"

// =============================================================================================
// ElemUnite

ElemUnite::ElemUnite() : fEfface(0), fUnite() {}
ElemUnite::~ElemUnite() = default;

int16_t ElemUnite::IElemUnite(const Unite* unit) {
  fUnite.IUnite(unit);
  return 0;
}

// The buffer must hold 256 bytes: up to 255 characters of the name plus the terminating zero. A
// null buffer is skipped.
void ElemUnite::GetName(char* buffer) {
  if (buffer != nullptr) std::snprintf(buffer, 256, "%.255s", fUnite.GetNamePtr());
}

// Only sets the mark that EstEffacable reports; the record and its unit stay in place, and
// Transfer carries the mark to the file.
int16_t ElemUnite::Effacer() {
  fEfface = 1;
  return 0;
}

int16_t ElemUnite::IsNotUsed(void*) {
  // The test is by identifier, not by content: another record holding an equal unit still counts
  // as not used.
  const uint32_t courante = ServicesProgramme::Actifs().IDUniteCourante();
  return GetID() != courante ? 1 : 0;
}

template <class Archive>
void ElemUnite::Transfer(Archive& ar) {
  // The erased mark is taken only with a whole unit.
  uint8_t efface = fEfface;
  // When reading, the mark lands in the local copy first, so a failed read leaves fEfface as it
  // was.
  ar(efface, fUnite);
  if constexpr (Archive::kReading) {
    if (ar.Status() == 0) fEfface = efface;
  }
}

int16_t ElemUnite::Read(TKivFile* file) { return ReadFields(*this, file); }

void ElemUnite::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

int16_t ElemUnite::Write(TKivFile* file) { return WriteFields(*this, file); }

// =============================================================================================
// UniteListe

UniteListe::UniteListe() = default;

UniteListe::UniteListe(UniteListe* other) {
  if (other != nullptr) I_Liste(other);
}

// The records are destroyed by the list itself (Liste::~Liste).
UniteListe::~UniteListe() = default;

uint32_t UniteListe::StoreUnite(const Unite* unit) {
  if (unit == nullptr) return 0;
  void* place = GetNouveau(sizeof(ElemUnite));
  if (place == nullptr) return 0;
  ElemUnite* rec = new (place) ElemUnite;
  // IElemUnite goes through IUnite, which cuts suffixes to four characters; the assignment below
  // then copies every field whole, so the stored unit matches the given one exactly.
  rec->IElemUnite(unit);
  rec->SetTailleMax(sizeof(ElemUnite));
  rec->SetTaille(sizeof(ElemUnite));
  *rec->GetUnitePtr() = *unit;
  const uint32_t id = AjouterNouveau();
  // The list did not take the record, so it will not destroy it; that has to be done here.
  if (id == 0) rec->~ElemUnite();
  return id;
}

bool UniteListe::AddSomeUnit() {
  Unite u;
  // StoreUnite copies the unit, so u can be overwritten by the next preset.
  auto ranger = [&]() { return StoreUnite(&u) != 0; };
  u.Initcm();
  if (!ranger()) return true;
  u.Initmm();
  if (!ranger()) return true;
  u.Init2cm();
  if (!ranger()) return true;
  u.Initmm_100();
  if (!ranger()) return true;
  u.Initm100();
  if (!ranger()) return true;
  u.Initm1000();
  if (!ranger()) return true;
  u.InitDemicm();
  if (!ranger()) return true;
  // d doubles from 2 to 256, giving eight units, from halves to 256ths of an inch.
  for (int32_t d = 2; d <= 256; d *= 2) {
    u.InitPouce3(d);
    if (!ranger()) return true;
  }
  // Eight more, which with the ten single presets make 26.
  for (int32_t d = 2; d <= 256; d *= 2) {
    u.InitPouce2(d);
    if (!ranger()) return true;
  }
  u.InitPiedPouce();
  if (!ranger()) return true;
  u.InitPied1000();
  if (!ranger()) return true;
  u.InitPouce100();
  if (!ranger()) return true;
  return false;
}

int16_t UniteListe::ReadListe(TKivFile* file) { return LireChunk<ElemUnite>(file, true); }
