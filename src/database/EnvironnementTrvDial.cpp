// The dialogs of saved views: the name dialog of the record, and the saving of the document's
// current view under a name typed in it. The record and the list are in EnvironnementTrv.cpp.
#include <string>

#include "database/ChampsTexteDial.h"
#include "database/ElemCoupe.h"
#include "database/EnvironnementTrv.h"
#include "database/ServicesDocument.h"
#include "foundation/FourCC.h"
#include "foundation/ListeDial.h"
#include "foundation/Messages.h"
#include "platform/framework/Dialogs.h"

// =============================================================================================
// EnvironnementTrv

// The generic name dialog, with one more rule: the erased name is refused and the view stays as
// it was.
int16_t EnvironnementTrv::Edit(TKivDoc*) {
  constexpr size_t kNomMax = 31;
  char nom[kTailleNom] = {};
  GetName(nom);
  nom[kNomMax] = 0;
  std::string texte = nom;
  if (!DemanderNom(DemandeNom{}, &texte)) return 0;
  if (texte == gEnvEffacerStr) return 0;
  SetName(texte.c_str());
  return 1;
}

// =============================================================================================
// EnvListe

// Outline: the view is taken from the document's device and named by the user; a taken name asks
// whether to replace that view in place (its ID stays); otherwise the view goes into the first
// erased place, or at the end.
uint32_t EnvListe::DialAdd(TKivDoc* doc) {
  EnvironnementTrv vue;
  vue.IEnvironnementTrv(nullptr);
  ServicesDocument::Actifs().VueDuDocument(doc, &vue);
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
