// Saved views: the record (198 bytes, the erased mark carried by the name) and the list with the
// saving of the document's current view under a name.
#include "database/EnvironnementTrv.h"

#include <cstring>
#include <string>

#include "database/ChampsTexte.h"
#include "database/ElemCoupe.h"
#include "foundation/FileArchive.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "foundation/TextHelpers.h"
#include "platform/framework/Dialogs.h"

const char gEnvEffacerStr[] = "zzzzzzzzzzzz";
SourceVueDocument gVueDuDocument = nullptr;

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

// The generic name dialog, with one more rule: the erased name is refused and the view stays as
// it was.
int16_t EnvironnementTrv::Edit(TKivDoc*) {
  constexpr size_t kNomMax = 31;
  char nom[kTailleNom] = {};
  GetName(nom);
  nom[kNomMax] = 0;
  const platform::DialogReply reponse =
      platform::poseDialog(kVueNomListe, {{FourCC("name"), platform::ItemValue::ofText(nom)}});
  if (reponse.cancelled() || reponse.dismisser != FourCC("okok")) return 0;
  std::string texte = TexteRendu(reponse, FourCC("name"));
  if (texte.size() > kNomMax) texte.resize(kNomMax);
  if (texte == gEnvEffacerStr) return 0;
  SetName(texte.c_str());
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

// Outline: the view is taken from the document's device and named by the user; a taken name asks
// whether to replace that view in place (its ID stays); otherwise the view goes into the first
// erased place, or at the end.
uint32_t EnvListe::DialAdd(TKivDoc* doc) {
  EnvironnementTrv vue;
  vue.IEnvironnementTrv(nullptr);
  if (gVueDuDocument != nullptr) gVueDuDocument(doc, &vue);
  if (vue.Edit(doc) == 0) return 0;

  char nom[EnvironnementTrv::kTailleNom] = {};
  vue.GetName(nom);
  const uint32_t existante = GetNamedElementIndex(nom, 1);
  if (existante != 0) {
    if (Question2(kQuestionRemplacer) == FourCC("okok")) {
      auto* cible = static_cast<EnvironnementTrv*>(GetElement(existante));
      *cible = vue;
      cible->SetID(existante);
      Unlock();
    }
    Modified(1);
    return existante;
  }

  const uint32_t nb = GetNbElem();
  uint32_t id = 0;
  for (uint32_t i = 1; i <= nb && id == 0; ++i) {
    auto* place = static_cast<EnvironnementTrv*>(GetElement(i));
    if (place->EstEffacable()) {
      *place = vue;
      place->SetID(i);
      id = i;
    }
  }
  Unlock();
  if (id == 0) id = Ajouter(&vue);
  if (id != 0) Modified(1);
  return id;
}

int16_t EnvListe::ReadListe(TKivFile* file) { return LireChunk<EnvironnementTrv>(file, true); }
