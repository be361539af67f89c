// The unit dialog: a unit record edited in it, and the adding of a unit to the unit list through
// it. The records and the list are in UniteListe.cpp.
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "foundation/ELBDD.h"
#include "foundation/KivPrintf.h"
#include "foundation/Messages.h"
#include "foundation/ServicesProgramme.h"
#include "foundation/UniteListe.h"
#include "platform/framework/Dialogs.h"

namespace {

using platform::fourCharCode;
using platform::ItemId;
using platform::ItemValue;

constexpr ItemId kOkok = fourCharCode("okok");
constexpr ItemId kItemNom = fourCharCode("name");
constexpr ItemId kItemSuffixe[4] = {fourCharCode("suf0"), fourCharCode("suf1"),
                                    fourCharCode("suf2"), fourCharCode("suf3")};
constexpr ItemId kItemMult = fourCharCode("mult");
constexpr ItemId kItemParUnite = fourCharCode("nbsu");
constexpr ItemId kItemParGrande = fourCharCode("nbun");
constexpr ItemId kItemPas = fourCharCode("pas ");
constexpr ItemId kItemDenominateur = fourCharCode("deno");
constexpr ItemId kItemDrapeau[Unite::kNbDrapeaux] = {
    fourCharCode("pads"), fourCharCode("padu"), fourCharCode("affs"), fourCharCode("azso"),
    fourCharCode("azun"), fourCharCode("azgr"), fourCharCode("sept")};

std::string Texte(EValue& v) {
  char tampon[kTailleTexteValeur];
  tampon[0] = 0;
  v.Get(tampon, sizeof tampon);
  return tampon;
}

// The text of an item given back by the dialog, taken by a value; false when the item is missing.
bool Prendre(const platform::DialogValues& valeurs, ItemId item, EValue& v) {
  const auto it = valeurs.find(item);
  if (it == valeurs.end()) return false;
  char tampon[kTailleTexteValeur];
  std::snprintf(tampon, sizeof tampon, "%s", it->second.text.c_str());
  v.SetStr(tampon);
  return true;
}

// A count of the dialog kept within [min, 2147483647]; a text that is not a number keeps it.
void PrendreCompte(const platform::DialogValues& valeurs, ItemId item, ELong& v, double min) {
  ELong lu(v.GetValeur());
  lu.SetLimits(min, 2147483647.0);
  if (Prendre(valeurs, item, lu)) v.Set(lu.GetValeur());
}

}  // namespace

// =============================================================================================
// ElemUnite

int16_t ElemUnite::Edit(TKivDoc*) {
  Unite travail;
  travail = fUnite;
  Unite precedente;
  precedente = *ELBDD::GetUnit();
  ELBDD::SetUnit(&travail);

  platform::DialogValues valeurs;
  valeurs[kItemNom] = ItemValue::ofText(Texte(travail.Nom()));
  for (int i = 0; i < 4; ++i)
    valeurs[kItemSuffixe[i]] = ItemValue::ofText(Texte(travail.Suffixe(i)));
  valeurs[kItemMult] = ItemValue::ofText(Texte(travail.MultSousUnite()));
  valeurs[kItemParUnite] = ItemValue::ofText(Texte(travail.SousUnitesParUnite()));
  valeurs[kItemParGrande] = ItemValue::ofText(Texte(travail.UnitesParGrande()));
  valeurs[kItemPas] = ItemValue::ofText(Texte(travail.Pas()));
  valeurs[kItemDenominateur] = ItemValue::ofText(Texte(travail.Denominateur()));
  for (int d = 0; d < Unite::kNbDrapeaux; ++d)
    valeurs[kItemDrapeau[d]] =
        ItemValue::ofNumber(travail.GetDrapeau(static_cast<Unite::Drapeau>(d)) != 0 ? 1 : 0);

  const platform::DialogReply reponse = platform::poseDialog(kVueDialogueUnite, valeurs);
  ELBDD::SetUnit(&precedente);
  if (reponse.cancelled() || reponse.dismisser != kOkok) {
    if (reponse.failed()) KivPrintf("Unite::Edit: %s", reponse.error.c_str());
    return 0;
  }

  const platform::DialogValues& lus = reponse.values;
  Prendre(lus, kItemNom, travail.Nom());
  for (int i = 0; i < 4; ++i) Prendre(lus, kItemSuffixe[i], travail.Suffixe(i));
  PrendreCompte(lus, kItemMult, travail.MultSousUnite(), 1.0);
  PrendreCompte(lus, kItemParUnite, travail.SousUnitesParUnite(), 0.0);
  PrendreCompte(lus, kItemParGrande, travail.UnitesParGrande(), 0.0);
  PrendreCompte(lus, kItemDenominateur, travail.Denominateur(), 0.0);
  // A step must stay a positive number: anything else keeps the previous step.
  EReel pas(travail.Pas().Get());
  if (Prendre(lus, kItemPas, pas) && std::isfinite(pas.Get()) && pas.Get() > 0.0)
    travail.Pas().Set(pas.Get());
  for (int d = 0; d < Unite::kNbDrapeaux; ++d) {
    const auto it = lus.find(kItemDrapeau[d]);
    if (it != lus.end())
      travail.SetDrapeau(static_cast<Unite::Drapeau>(d), it->second.value != 0 ? 1 : 0);
  }
  fUnite.IUnite(&travail);
  return 1;
}

// =============================================================================================
// UniteListe

// Outline: a working unit (the document's, else centimetres) is edited in a new record that is not
// yet in the list; a unit whose name is already in the list is offered instead (message 220), and
// the dialog comes back when the user declines it. The new record is appended only when its name
// is new.
uint32_t UniteListe::DialAdd(TKivDoc* doc) {
  Unite travail;
  const Unite* duDocument = ServicesProgramme::Actifs().UniteDuDocument(doc);
  if (duDocument != nullptr) travail.IUnite(duDocument);

  void* place = GetNouveau(sizeof(ElemUnite));
  if (place == nullptr) return 0;
  ElemUnite* rec = new (place) ElemUnite;
  rec->IElemUnite(&travail);
  rec->SetTailleMax(sizeof(ElemUnite));
  rec->SetTaille(sizeof(ElemUnite));

  // The list stays locked from GetNouveau on, so rec keeps its address through the loop.
  uint32_t result = 0;
  bool ajoute = false;
  for (;;) {
    if (rec->Edit(doc) == 0) {
      if (result != 0) break;
      rec->~ElemUnite();
      Unlock();
      return 0;
    }
    const uint32_t existe = ExisteElem(rec);
    if (existe == 0) {
      result = AjouterNouveau();
      if (result == 0) {
        rec->~ElemUnite();
        Unlock();
        return 0;
      }
      ajoute = true;
      break;
    }
    result = existe;
    if (Question2(kMessageUniteExiste) == kOkok) {
      GetElement(result);
      break;
    }
  }
  if (!ajoute) rec->~ElemUnite();
  Modified(1);
  Unlock();
  return result;
}
