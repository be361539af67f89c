// Saved sections: the record (34 bytes then the section block) and the list. The saving of the
// document's section parameters under a name, through the name dialog, is in ElemCoupeDial.cpp.
#include "database/ElemCoupe.h"

#include <cstdio>
#include <cstring>

#include "database/ChampsTexte.h"
#include "database/ServicesDocument.h"
#include "foundation/FileArchive.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "foundation/TextHelpers.h"

// =============================================================================================
// ElemCoupe

ElemCoupe::ElemCoupe() : fEfface(0), fVersion(0), fNom{} {
  SetTaille(sizeof(ElemCoupe));
  SetTailleMax(sizeof(ElemCoupe));
}

ElemCoupe::~ElemCoupe() = default;

int16_t ElemCoupe::IElemCoupe(const char* name, const CoupeParam* parameters) {
  SetName(name);
  if (parameters != nullptr) fParam = *parameters;
  return 0;
}

void ElemCoupe::SetName(const char* name) { CopierChamp(fNom, name, kTailleNom); }

void ElemCoupe::GetName(char* buffer) {
  std::memcpy(buffer, fNom, sizeof fNom);
  buffer[kTailleNom - 1] = 0;
}

int16_t ElemCoupe::Effacer() {
  fEfface = 1;
  return 1;
}

int16_t ElemCoupe::IsNotUsed(void*) { return 1; }

template <class Archive>
void ElemCoupe::Transfer(Archive& ar) {
  ar(fEfface, fVersion);
  ar.Bytes(fNom, kTailleNom);
  ar(fParam);
}

int16_t ElemCoupe::Write(TKivFile* file) { return WriteFields(*this, file); }

int16_t ElemCoupe::Read(TKivFile* file) { return ReadFields(*this, file); }

void ElemCoupe::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

// =============================================================================================
// CoupeListe

CoupeListe::CoupeListe() = default;

CoupeListe::CoupeListe(CoupeListe* other) {
  if (other != nullptr) I_Liste(other);
}

// The records are destroyed by the list itself (Liste::~Liste).
CoupeListe::~CoupeListe() = default;

int16_t CoupeListe::AddCoupeListe(const char* name, const CoupeParam* parameters) {
  ElemCoupe nouvelle;
  nouvelle.IElemCoupe(name, parameters);
  return Ajouter(&nouvelle) != 0 ? 0 : -1;
}

int16_t CoupeListe::ReadListe(TKivFile* file) { return LireChunk<ElemCoupe>(file, true); }
