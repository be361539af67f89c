// The dialogs of saved sections: the saved-section dialog of the record (the installed window, or
// the plain dialog of its name), and the saving of the document's section parameters under a name
// typed in the name dialog. The record and the list are in ElemCoupe.cpp.
#include "database/ChampsTexteDial.h"
#include "database/ElemCoupe.h"
#include "database/ListesDial.h"
#include "database/ServicesDocument.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"
#include "platform/framework/Dialogs.h"

// =============================================================================================
// ElemCoupe

namespace {
DialogueCoupe gDialogueCoupe = nullptr;
}  // namespace

void InstallerDialogueCoupe(DialogueCoupe dialogue) { gDialogueCoupe = dialogue; }
DialogueCoupe DialogueCoupeInstalle() { return gDialogueCoupe; }

int16_t ElemCoupe::Edit(TKivDoc* doc) {
  if (gDialogueCoupe != nullptr) return gDialogueCoupe(*this, doc);
  char nom[kTailleNom] = {};
  GetName(nom);
  const platform::DialogReply reponse =
      platform::poseDialog(kVueElemCoupe, {{FourCC("name"), platform::ItemValue::ofText(nom)}});
  if (reponse.cancelled() || reponse.dismisser != FourCC("okok")) return 0;
  if (const platform::ItemValue* nom = ValeurRendue(reponse, FourCC("name")))
    SetName(nom->text.c_str());
  return 1;
}

// =============================================================================================
// CoupeListe

// Outline: the parameters to save are the document's, or those of the saved section that its
// perspective parameters apply; the new section is named in the generic name dialog. A name that
// is taken asks whether to replace that section's parameters (name and ID stay).
uint32_t CoupeListe::DialAdd(TKivDoc* doc) {
  ElemCoupe nouvelle;
  PreferenceDoc* prefs = ServicesDocument::Actifs().PreferenceDuDocument(doc);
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
