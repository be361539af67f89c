// The dimension style dialog: a style edited in it, and the adding of a style to the list through
// it. The record and the list are in StyleCotation.cpp.
#include <string>

#include "database/AjoutListe.h"
#include "database/ChampsTexteDial.h"
#include "database/ServicesDocument.h"
#include "database/StyleCotation.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "params/CotaParam.h"
#include "params/PreferenceDoc.h"
#include "platform/framework/Dialogs.h"

namespace {

// Check boxes of the style dialog and the flag bit each one sets.
constexpr struct {
  uint32_t item;
  uint16_t bit;
} kCasesFlag[] = {
    {FourCC("extl"), kCotExtl}, {FourCC("pert"), kCotPert}, {FourCC("hort"), kCotHort},
    {FourCC("cumu"), kCotCumu}, {FourCC("exli"), kCotExli}, {FourCC("nord"), kCotNord},
    {FourCC("ttop"), kCotTtop},
};

}  // namespace

// =============================================================================================
// StyleCotation

// The end types and the text style are typed as numbers; a text that is not a number in range
// leaves the value as it was.
int16_t StyleCotation::Edit(TKivDoc*) {
  using platform::ItemValue;
  char nom[kTailleNom + 1] = {};
  GetName(nom);
  platform::DialogValues valeurs{
      {FourCC("name"), ItemValue::ofText(nom)},
      {FourCC("ext1"), ItemValue::ofText(std::to_string(fExt1))},
      {FourCC("ext2"), ItemValue::ofText(std::to_string(fExt2))},
      {FourCC("styl"), ItemValue::ofText(std::to_string(fStyleTexte))},
  };
  for (const auto& c : kCasesFlag) valeurs[c.item] = ItemValue::ofNumber(Is(c.bit) ? 1 : 0);
  const platform::DialogReply reponse = platform::poseDialog(kVueStyleCotation, valeurs);
  if (reponse.cancelled() || reponse.dismisser != FourCC("okok")) return 0;

  const auto nombre = [&](const char(&item)[5], int32_t min, int32_t max, int16_t defaut) {
    return static_cast<int16_t>(NombreRendu(reponse, FourCC(item), min, max, defaut));
  };
  SetStyleTexteIndex(static_cast<uint32_t>(nombre("styl", 1, INT16_MAX, fStyleTexte)));
  SetExt1Type(nombre("ext1", 0, kNbTypesExt - 1, fExt1));
  SetExt2Type(nombre("ext2", 0, kNbTypesExt - 1, fExt2));
  for (const auto& c : kCasesFlag) {
    if (const ItemValue* boite = ValeurRendue(reponse, c.item))
      SetFlag(c.bit, boite->value != 0 ? 1 : 0);
  }
  if (const ItemValue* nom = ValeurRendue(reponse, FourCC("name"))) SetName(nom->text.c_str());
  return 1;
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
