// The unit list (see UniteListe.h): records of units, the predefined units, the list chunk and the
// adding of a unit through the unit dialog.
#include "foundation/UniteListe.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "foundation/ELBDD.h"
#include "foundation/FileArchive.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "platform/framework/Dialogs.h"

SourceIDUnite gIDUniteCourante = nullptr;
SourceUniteDocument gUniteDuDocument = nullptr;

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

ElemUnite::ElemUnite() : fEfface(0), fUnite() {}
ElemUnite::~ElemUnite() = default;

int16_t ElemUnite::IElemUnite(const Unite* unit) {
  fUnite.IUnite(unit);
  return 0;
}

void ElemUnite::GetName(char* buffer) {
  if (buffer != nullptr) std::snprintf(buffer, 256, "%.255s", fUnite.GetNamePtr());
}

int16_t ElemUnite::Effacer() {
  fEfface = 1;
  return 0;
}

int16_t ElemUnite::IsNotUsed(void*) {
  const uint32_t courante = gIDUniteCourante != nullptr ? gIDUniteCourante() : 0;
  return GetID() != courante ? 1 : 0;
}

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

template <class Archive>
void ElemUnite::Transfer(Archive& ar) {
  // The erased mark is taken only with a whole unit.
  uint8_t efface = fEfface;
  ar(efface, fUnite);
  if constexpr (Archive::kReading) {
    if (ar.Status() == 0) fEfface = efface;
  }
}

int16_t ElemUnite::Read(TKivFile* file) { return ReadFields(*this, file); }

void ElemUnite::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

int16_t ElemUnite::Write(TKivFile* file) { return WriteFields(*this, file); }

// =============================================================================================
// UniteListe

UniteListe::UniteListe() = default;

UniteListe::UniteListe(UniteListe* other) {
  if (other != nullptr) I_Liste(other);
}

// The records are destroyed by the list itself (Liste::~Liste).
UniteListe::~UniteListe() = default;

uint32_t UniteListe::StoreUnite(const Unite* unit) {
  if (unit == nullptr) return 0;
  void* place = GetNouveau(sizeof(ElemUnite));
  if (place == nullptr) return 0;
  ElemUnite* rec = new (place) ElemUnite;
  rec->IElemUnite(unit);
  rec->SetTailleMax(sizeof(ElemUnite));
  rec->SetTaille(sizeof(ElemUnite));
  *rec->GetUnitePtr() = *unit;
  const uint32_t id = AjouterNouveau();
  if (id == 0) rec->~ElemUnite();
  return id;
}

bool UniteListe::AddSomeUnit() {
  Unite u;
  auto ranger = [&]() { return StoreUnite(&u) != 0; };
  u.Initcm();
  if (!ranger()) return true;
  u.Initmm();
  if (!ranger()) return true;
  u.Init2cm();
  if (!ranger()) return true;
  u.Initmm_100();
  if (!ranger()) return true;
  u.Initm100();
  if (!ranger()) return true;
  u.Initm1000();
  if (!ranger()) return true;
  u.InitDemicm();
  if (!ranger()) return true;
  for (int32_t d = 2; d <= 256; d *= 2) {
    u.InitPouce3(d);
    if (!ranger()) return true;
  }
  for (int32_t d = 2; d <= 256; d *= 2) {
    u.InitPouce2(d);
    if (!ranger()) return true;
  }
  u.InitPiedPouce();
  if (!ranger()) return true;
  u.InitPied1000();
  if (!ranger()) return true;
  u.InitPouce100();
  if (!ranger()) return true;
  return false;
}

int16_t UniteListe::ReadListe(TKivFile* file) { return LireChunk<ElemUnite>(file, true); }

// Outline: a working unit (the document's, else centimetres) is edited in a new record that is not
// yet in the list; a unit whose name is already in the list is offered instead (message 220), and
// the dialog comes back when the user declines it. The new record is appended only when its name
// is new.
uint32_t UniteListe::DialAdd(TKivDoc* doc) {
  Unite travail;
  const Unite* duDocument = gUniteDuDocument != nullptr ? gUniteDuDocument(doc) : nullptr;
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
