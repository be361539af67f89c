// The name dialogs of layers and layer presets, and the adding of a layer or a preset through them.
// The records and lists are in ECalque.cpp.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "database/AjoutListe.h"
#include "database/ChampsTexteDial.h"
#include "database/ECalque.h"
#include "database/ServicesDocument.h"
#include "foundation/ListeDial.h"
#include "foundation/Messages.h"
#include "foundation/TextHelpers.h"

namespace {

// Message n formatted with one number when its text asks for one.
void FormaterAvecNumero(char* out, size_t taille, int16_t n, uint32_t numero) {
  const char* format = GetKivMessage(n);
  if (ArgumentsConviennent(format, "i"))
    std::snprintf(out, taille, format, static_cast<int>(numero));
  else if (ArgumentsConviennent(format, "l"))
    std::snprintf(out, taille, format, static_cast<long>(numero));
  else
    std::snprintf(out, taille, "%s", format);
}

}  // namespace

// =============================================================================================
// ECalque

// The name field itself, with the default length limit; an empty name is refused.
int16_t ECalque::Edit(TKivDoc* doc) {
  std::string texte(fNom, strnlen(fNom, sizeof fNom));
  if (!DemanderNom(DemandeNom{kDialogueNomListe, kPlaceNomCalque, kLongueurTexteMax, doc}, &texte) ||
      texte.empty())
    return 0;
  SetName(texte.c_str());
  return 1;
}

// =============================================================================================
// EReglageCalque

int16_t EReglageCalque::Edit(TKivDoc*) {
  std::string texte(fNom, strnlen(fNom, sizeof fNom));
  if (!DemanderNom(DemandeNom{kDialogueNomListe, kPlaceNomReglage, kLongueurTexteMax, nullptr},
                   &texte))
    return 0;
  SetName(texte.c_str());
  return 1;
}

// =============================================================================================
// LCalque

uint32_t LCalque::DialAdd(TKivDoc* doc) {
  const uint32_t nb = GetNbElem();
  const uint32_t efface = PremierEfface(*this);
  Unlock();

  ECalque calque;
  char nom[kTailleNomCalque];
  FormaterAvecNumero(nom, sizeof nom, kMessageNomCalque, efface != 0 ? efface : nb + 1);
  calque.IECalque(nom, kCalqueActif);
  if (calque.Edit(doc) == 0) return 0;
  uint32_t id = 0;
  PoserNouveau(*this, calque, efface, &id);
  return id;
}

// =============================================================================================
// LReglageCalque

int16_t LReglageCalque::AddNewLCalque(TKivDoc* doc) {
  LCalque* layers = ServicesDocument::Actifs().CalquesDuDocument(doc);
  if (layers == nullptr) return 0;
  return AddNewLCalque(layers, doc);
}

int16_t LReglageCalque::AddNewLCalque(LCalque* layers, TKivDoc* doc) {
  const uint32_t n = layers->GetNbElem();
  if (n > static_cast<uint32_t>(kMaxEtatsReglage)) return 0;
  const uint32_t taille = EReglageCalque::TaillePour(n);
  void* place = GetNouveau(taille);
  if (place == nullptr) return 0;
  EReglageCalque* reglage = new (place) EReglageCalque;
  reglage->SetTailleMax(taille);
  if (reglage->IEReglageCalque("", layers) == 0 && reglage->Edit(doc) != 0)
    AjouterNouveau();
  else
    reglage->~EReglageCalque();
  Unlock();
  return 1;
}
