// The dimension style dialog, as installed by the palettes and dialogs library, and the adding of a
// style to the list through it. The record and the list are in StyleCotation.cpp.
#include "database/AjoutListe.h"
#include "database/ServicesDocument.h"
#include "database/StyleCotation.h"
#include "database/StylesDial.h"
#include "foundation/Messages.h"
#include "params/CotaParam.h"
#include "params/PreferenceDoc.h"

namespace {
DialogueStyleCotation gDialogue = nullptr;
}  // namespace

void InstallerDialogueStyleCotation(DialogueStyleCotation dialogue) { gDialogue = dialogue; }

// =============================================================================================
// StyleCotation

int16_t StyleCotation::Edit(TKivDoc* doc) {
  if (gDialogue != nullptr) return gDialogue(*this, doc);
  PrintMessage("%s", GetKivMessage(5));
  return 0;
}

// =============================================================================================
// SCotListe

// Outline: the style to edit starts from the dimension tool's current style (or from fixed
// values) with a generated name; once confirmed under a name not taken, it is appended or copied
// over the first erased style, which keeps its ID.
uint32_t SCotListe::DialAdd(TKivDoc* doc) {
  const uint32_t nb = GetNbElem();
  const uint32_t efface = PremierEfface(*this);
  Unlock();

  StyleCotation travail;
  travail.IStyleCotation(nullptr, 1, 1, 10000.0, 0, 1);
  PreferenceDoc* prefs = ServicesDocument::Actifs().PreferenceDuDocument(doc);
  const uint32_t courant =
      prefs != nullptr && prefs->fCotaParam != nullptr ? prefs->fCotaParam->fStyle.GetValeur() : 0;
  if (courant >= 1 && courant <= nb) {
    auto* modele = static_cast<StyleCotation*>(GetElement(courant));
    travail.IStyleCotation(nullptr, modele->GetExt1Type(), modele->GetExt2Type(),
                           modele->GetExtVal(), modele->GetFlag(), modele->GetStyleTexteIndex());
    Unlock();
  }

  if (travail.Edit(doc) == 0) return 0;

  char nom[StyleCotation::kTailleNom + 1] = {};
  travail.GetName(nom);
  if (GetNamedElementIndex(nom, 1) != 0) {
    Question1(kQuestionNomExiste);
    return 0;
  }

  uint32_t id = 0;
  if (efface == 0) {
    id = Ajouter(travail);
  } else {
    auto* cible = static_cast<StyleCotation*>(GetElement(efface));
    *cible = travail;
    cible->SetID(efface);
    id = efface;
  }
  if (id != 0) {
    Modified(1);
    Trier(kTriCourant);
  }
  Unlock();
  return id;
}
