// Saved sections: the record (34 bytes then the section block) and the list with the saving of the
// document's section parameters under a name.
#include "database/ElemCoupe.h"

#include <cstdio>
#include <cstring>

#include "database/ChampsTexte.h"
#include "database/TablesDocument.h"
#include "foundation/FileArchive.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "foundation/TextHelpers.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"
#include "platform/framework/Dialogs.h"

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

int16_t ElemCoupe::Edit(TKivDoc*) {
  char nom[kTailleNom] = {};
  GetName(nom);
  const platform::DialogReply reponse =
      platform::poseDialog(kVueElemCoupe, {{FourCC("name"), platform::ItemValue::ofText(nom)}});
  if (reponse.cancelled() || reponse.dismisser != FourCC("okok")) return 0;
  if (const platform::ItemValue* nom = ValeurRendue(reponse, FourCC("name")))
    SetName(nom->text.c_str());
  return 1;
}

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

// Outline: the parameters to save are the document's, or those of the saved section that its
// perspective parameters apply; the new section is named in the generic name dialog. A name that
// is taken asks whether to replace that section's parameters (name and ID stay).
uint32_t CoupeListe::DialAdd(TKivDoc* doc) {
  ElemCoupe nouvelle;
  PreferenceDoc* prefs = PreferenceDuDocument(doc);
  const CoupeParam* depart = prefs != nullptr ? prefs->fCoupeParam : nullptr;
  nouvelle.IElemCoupe("New cut", depart);
  const uint32_t appliquee =
      prefs != nullptr && prefs->fPersParam != nullptr ? prefs->fPersParam->fCoupe.GetValeur() : 0;
  if (appliquee >= 1 && appliquee <= GetNbElem()) {
    auto* section = static_cast<ElemCoupe*>(GetElement(appliquee));
    if (!section->EstEffacable()) nouvelle.IElemCoupe("New cut", section->GetCoupeParam());
    Unlock();
  }

  if (nouvelle.ElemListe::Edit(doc) == 0) return 0;

  char nom[ElemCoupe::kTailleNom] = {};
  nouvelle.GetName(nom);
  const uint32_t existante = GetNamedElementIndex(nom, 1);
  if (existante != 0) {
    if (Question2(kQuestionRemplacer) != FourCC("okok")) return 0;
    *static_cast<ElemCoupe*>(GetElement(existante))->GetCoupeParam() = *nouvelle.GetCoupeParam();
    Unlock();
    Modified(1);
    return existante;
  }
  const uint32_t id = Ajouter(&nouvelle);
  Unlock();
  return id;
}

int16_t CoupeListe::ReadListe(TKivFile* file) { return LireChunk<ElemCoupe>(file, true); }
