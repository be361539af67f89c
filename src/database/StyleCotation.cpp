// Dimension styles: the record with its generated names and 48-byte document form, and the list
// with its look-ups, the nine default styles and the adding of a style through the style dialog.
#include "database/StyleCotation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "database/AjoutListe.h"
#include "database/ChampsTexte.h"
#include "database/TablesDocument.h"
#include "foundation/FileArchive.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/Numeric.h"
#include "foundation/TKivFile.h"
#include "foundation/TextHelpers.h"
#include "params/CotaParam.h"
#include "params/PreferenceDoc.h"
#include "platform/framework/Dialogs.h"

int32_t (*gCompterStyleCotation)(void* base, uint32_t id) = nullptr;

namespace {

constexpr const char* kCodesExt1[] = {"-",  "60<-", "60>-", "45<-", "45>-",
                                      "l-", "(l)-", "/l-",  "\\l-"};
constexpr const char* kCodesExt2[] = {"-",  "->60", "-<60", "->45", "-<45",
                                      "-l", "-(l)", "-l/",  "-l\\"};
constexpr int16_t kNbTypesExt = 9;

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

StyleCotation::StyleCotation()
    : fEfface(0),
      fNom{},
      fExt1(1),
      fExt2(1),
      fExtVal(15000.0),
      fReserve{},
      fReserveS{},
      fReserveB(0),
      fReserveD(0.0),
      fSpare(0),
      fFlag(0),
      fStyleTexte(1) {
  SetTaille(sizeof(StyleCotation));
  SetTailleMax(sizeof(StyleCotation));
  std::snprintf(fNom, sizeof fNom, "%s", "New Dimension Style");
}

StyleCotation::~StyleCotation() = default;

int16_t StyleCotation::IStyleCotation(const char* name, int16_t firstEnd, int16_t secondEnd,
                                      double value, uint16_t flags, uint32_t textStyle) {
  fExt1 = firstEnd;
  fExt2 = secondEnd;
  fExtVal = value;
  fFlag = flags;
  SetStyleTexteIndex(textStyle);
  SetName(name);
  return 0;
}

int16_t StyleCotation::IStyleCotation(const StyleCotation& other) {
  std::memcpy(fNom, other.fNom, sizeof fNom);
  fExt1 = other.fExt1;
  fExt2 = other.fExt2;
  fExtVal = other.fExtVal;
  fSpare = other.fSpare;
  fFlag = other.fFlag;
  fStyleTexte = other.fStyleTexte;
  return 0;
}

const char* StyleCotation::CodeExt1(int16_t type) {
  return type >= 0 && type < kNbTypesExt ? kCodesExt1[type] : "";
}

const char* StyleCotation::CodeExt2(int16_t type) {
  return type >= 0 && type < kNbTypesExt ? kCodesExt2[type] : "";
}

void StyleCotation::SetName(const char* name) {
  if (name != nullptr && name[0] != 0 && name[0] != '[') {
    CopierChamp(fNom, name, kTailleNom);
  } else {
    std::snprintf(fNom, sizeof fNom, "[%s,%d,%s,%d,%d]", CodeExt1(fExt1),
                  SaturerLong(fExtVal / 100.0), CodeExt2(fExt2), static_cast<int>(fFlag),
                  static_cast<int>(fStyleTexte));
    CompleterChaine(fNom, kTailleNom, 0);
  }
}

void StyleCotation::GetName(char* buffer) { std::memcpy(buffer, fNom, sizeof fNom); }

int16_t StyleCotation::Effacer() {
  fEfface = 1;
  return 1;
}

void StyleCotation::MAJNbUsed(void* base) {
  SetCompteur(gCompterStyleCotation != nullptr ? gCompterStyleCotation(base, GetID()) : 0);
}

int16_t StyleCotation::IsNotUsed(void* base) {
  MAJNbUsed(base);
  return GetCompteur() == 0 ? 1 : 0;
}

XVecteur2 StyleCotation::GetDirTexte() const {
  const double v = fExtVal == 0.0 ? 1.0 : fExtVal;
  return Is(kCotPert) ? XVecteur2(0.0, -v) : XVecteur2(v, 0.0);
}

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

template <class Archive>
void StyleCotation::Transfer(Archive& ar) {
  ar(ChampFixe{fNom, kTailleNom}, fExt1, fExt2, fExtVal, fStyleTexte, fFlag);
}

int16_t StyleCotation::Write(TKivFile* file) { return WriteFields(*this, file); }

int16_t StyleCotation::Read(TKivFile* file) { return ReadFields(*this, file); }

void StyleCotation::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

// =============================================================================================
// SCotListe

SCotListe::SCotListe() = default;

SCotListe::SCotListe(SCotListe* other) {
  if (other != nullptr) I_Liste(other);
}

// The records are destroyed by the list itself (Liste::~Liste).
SCotListe::~SCotListe() = default;

uint32_t SCotListe::Ajouter(StyleCotation& style) {
  style.SetTaille(sizeof(StyleCotation));
  style.SetTailleMax(sizeof(StyleCotation));
  return Liste::Ajouter(&style);
}

uint32_t SCotListe::AddStyleCotation(uint8_t reuse, const char* name, uint32_t textStyle,
                                     int16_t firstEnd, int16_t secondEnd, double value,
                                     uint16_t flags) {
  if (reuse != 0) {
    const uint32_t nb = GetNbElem();
    const int16_t style = static_cast<int16_t>(textStyle);
    uint32_t trouve = 0;
    for (uint32_t id = 1; id <= nb && trouve == 0; ++id) {
      auto* s = static_cast<StyleCotation*>(GetElement(id));
      if (!s->EstEffacable() && s->GetExt1Type() == firstEnd && s->GetExt2Type() == secondEnd &&
          s->GetExtVal() == value && s->GetFlag() == flags &&
          static_cast<int16_t>(s->GetStyleTexteIndex()) == style)
        trouve = id;
    }
    Unlock();
    if (trouve != 0) return trouve;
  }
  StyleCotation nouveau;
  nouveau.IStyleCotation(name, firstEnd, secondEnd, value, flags, textStyle);
  return Ajouter(nouveau);
}

uint32_t SCotListe::AddElem(StyleCotation& other) {
  char nom[StyleCotation::kTailleNom + 1] = {};
  other.GetName(nom);
  const uint32_t existant = GetNamedElementIndex(nom, 1);
  if (existant != 0) return existant;
  StyleCotation copie;
  copie.IStyleCotation(other);
  return Ajouter(copie);
}

void SCotListe::AddStylesDefaut() {
  static constexpr struct {
    const char* nom;
    int16_t ext1;
    int16_t ext2;
    uint16_t flags;
  } kDefauts[] = {
      {"Standard", 0, 1, 0},
      {"Standard w/ Ext", 0, 1, 1},
      {"Cumulative", 6, 1, 258},
      {"Cumulative w/Ext", 6, 1, 259},
      {"Internal Radius", 6, 1, 4352},
      {"External Radius", 0, 2, 5888},
      {"Internal Diameter", 0, 1, 4096},
      {"External Diameter", 0, 2, 4608},
      {"Angle", 1, 1, 1},
  };
  for (const auto& d : kDefauts) AddStyleCotation(0, d.nom, 6, d.ext1, d.ext2, 15000.0, d.flags);
}

// Outline: the style to edit starts from the dimension tool's current style (or from fixed
// values) with a generated name; once confirmed under a name not taken, it is appended or copied
// over the first erased style, which keeps its ID.
uint32_t SCotListe::DialAdd(TKivDoc* doc) {
  const uint32_t nb = GetNbElem();
  const uint32_t efface = PremierEfface(*this);
  Unlock();

  StyleCotation travail;
  travail.IStyleCotation(nullptr, 1, 1, 10000.0, 0, 1);
  PreferenceDoc* prefs = PreferenceDuDocument(doc);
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

int16_t SCotListe::ReadListe(TKivFile* file) { return LireChunk<StyleCotation>(file, true); }
