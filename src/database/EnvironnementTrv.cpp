// Saved views: the record (198 bytes, the erased mark carried by the name) and the list. The saving
// of the document's current view under a name, through the name dialog, is in
// EnvironnementTrvDial.cpp.
#include "database/EnvironnementTrv.h"

#include <cstring>

#include "database/ChampsTexte.h"
#include "database/ElemCoupe.h"
#include "database/ServicesDocument.h"
#include "foundation/FileArchive.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "foundation/TextHelpers.h"

const char gEnvEffacerStr[] = "zzzzzzzzzzzz";

// =============================================================================================
// EnvironnementTrv

EnvironnementTrv::EnvironnementTrv()
    : fEfface(0),
      fNom{},
      fNumerateur(0),
      fDenominateur(0),
      fTypeProj(0),
      fTypeClip(0),
      fSpare(0.0) {
  SetTaille(sizeof(EnvironnementTrv));
  SetTailleMax(sizeof(EnvironnementTrv));
}

EnvironnementTrv::~EnvironnementTrv() = default;

int16_t EnvironnementTrv::IEnvironnementTrv(const char* name) {
  fEfface = 0;
  SetTaille(sizeof(EnvironnementTrv));
  SetName(name != nullptr ? name : GetKivMessage(kMessageNomVue));
  return 0;
}

void EnvironnementTrv::SetVue(const XPoint2& centre, int32_t numerateur, int32_t denominateur,
                              const XPoint3& origine, const XVecteur3& normale,
                              const XPoint3& cible, const XPoint3& observateur, int32_t typeProj,
                              int16_t typeClip) {
  fCentre = centre;
  fNumerateur = numerateur;
  fDenominateur = denominateur;
  fOrigine = origine;
  fNormale = normale;
  fCible = cible;
  fObservateur = observateur;
  fTypeProj = typeProj;
  fTypeClip = typeClip;
}

// A live view never takes the erased name: it would read back erased.
void EnvironnementTrv::SetName(const char* name) {
  if (name == nullptr || std::strcmp(name, gEnvEffacerStr) == 0) return;
  CopierChamp(fNom, name, kTailleNom);
}

void EnvironnementTrv::GetName(char* buffer) {
  std::memcpy(buffer, fNom, sizeof fNom);
  buffer[kTailleNom - 1] = 0;
}

int16_t EnvironnementTrv::Effacer() {
  fEfface = 1;
  std::memset(fNom, 0, sizeof fNom);
  std::memcpy(fNom, gEnvEffacerStr, sizeof gEnvEffacerStr);
  return 1;
}

template <class Archive>
void EnvironnementTrv::Transfer(Archive& ar) {
  ar(fCentre, fNumerateur, fDenominateur, fOrigine, fNormale, fCible, fObservateur, fTypeClip,
     fTypeProj, fSpare);
  // The name goes out cut to its field and padded with zeros; reading tells an erased view by it.
  char nom[kTailleNom] = {};
  if constexpr (Archive::kWriting) {
    std::memcpy(nom, fNom, sizeof nom);
    nom[kTailleNom - 1] = 0;
    CompleterChaine(nom, kTailleNom, 0);
  }
  ar(ChampFixe{Archive::kWriting ? nom : fNom, kTailleNom});
  if constexpr (Archive::kReading) fEfface = std::strcmp(fNom, gEnvEffacerStr) == 0 ? 1 : 0;
}

int16_t EnvironnementTrv::Write(TKivFile* file) { return WriteFields(*this, file); }

int16_t EnvironnementTrv::Read(TKivFile* file) { return ReadFields(*this, file); }

void EnvironnementTrv::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

int32_t EnvironnementTrv::GetIndexPhoto() const {
  switch (fTypeProj) {
    case 3:
    case 5: return 2;
    case 6: return fTypeClip == 2 ? 3 : fTypeClip == 3 ? 4 : 1;
    case 8: return 5;
    case 9: return 6;
    default:  // 4, 7 and unknown types: the plan
      return 0;
  }
}

// =============================================================================================
// EnvListe

EnvListe::EnvListe() : fReserve(0) {}

EnvListe::EnvListe(EnvListe* other) : fReserve(0) {
  if (other != nullptr) I_Liste(other);
}

// The records are destroyed by the list itself (Liste::~Liste).
EnvListe::~EnvListe() = default;

int16_t EnvListe::ReadListe(TKivFile* file) { return LireChunk<EnvironnementTrv>(file, true); }
