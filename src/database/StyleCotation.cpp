// Dimension styles: the record with its generated names and 48-byte document form, and the list
// with its look-ups and the nine default styles. The style dialog and the adding of a style
// through it are in StyleCotationDial.cpp.
#include "database/StyleCotation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "database/ChampsTexte.h"
#include "database/ServicesDocument.h"
#include "database/ServicesElements.h"
#include "foundation/FileArchive.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/Numeric.h"
#include "foundation/TKivFile.h"
#include "foundation/TextHelpers.h"

namespace {

// Describes a dimension style by its end symbols, extension length, option flags and text style,
// and keeps such styles in a list where they are found by number. The list builds a new style as a
// local object, fills it through one of the two IStyleCotation forms and hands it to Ajouter,
// which returns its ID. Values have to be set before the name, because a generated name is spelled
// from them. Erasing sets a mark and leaves the record in place; the search by values passes over
// marked records.
constexpr const char* kCodesExt1[] = {"-",  "60<-", "60>-", "45<-", "45>-",
                                      "l-", "(l)-", "/l-",  "\\l-"};
// Mirror images of the first-end codes, index for index: type 1 is "60<-" at the first end and
// "->60" at the second. Both tables need kNbTypesExt entries, the bound that CodeExt1 and CodeExt2
// check.
constexpr const char* kCodesExt2[] = {"-",  "->60", "-<60", "->45", "-<45",
                                      "-l", "-(l)", "-l/",  "-l\\"};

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
  // Comes last, since a null or empty name makes SetName spell one from the fields just stored:
  // (nullptr, 1, 1, 10000.0, 0, 1) gives "[60<-,100,->60,0,1]".
  SetName(name);
  return 0;
}

// The erased mark, list-record header and reserve fields stay those of the receiver, so a fresh
// object filled from an erased style is live.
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
  // A leading '[' is taken as the sign of a generated name, which is rebuilt so that it follows
  // the current values.
  if (name != nullptr && name[0] != 0 && name[0] != '[') {
    CopierChamp(fNom, name, kTailleNom);
  } else {
    std::snprintf(fNom, sizeof fNom, "[%s,%d,%s,%d,%d]", CodeExt1(fExt1),
                  SaturerLong(fExtVal / 100.0), CodeExt2(fExt2), static_cast<int>(fFlag),
                  static_cast<int>(fStyleTexte));
    CompleterChaine(fNom, kTailleNom, 0);
  }
}

// Copies the whole 32-byte field, so the buffer needs at least that room; AddElem passes 33 zeroed
// bytes, which also guarantees a terminator.
void StyleCotation::GetName(char* buffer) { std::memcpy(buffer, fNom, sizeof fNom); }

int16_t StyleCotation::Effacer() {
  fEfface = 1;
  return 1;
}

void StyleCotation::MAJNbUsed(void* base) {
  ServicesElements* elements = ServicesElements::Actifs();
  SetCompteur(elements != nullptr
                  ? elements->CompterStyleCotation(static_cast<BaseDD*>(base), GetID())
                  : 0);
}

int16_t StyleCotation::IsNotUsed(void* base) {
  // Recounts first, so the answer does not rest on an old counter; the counter stays updated
  // afterwards.
  MAJNbUsed(base);
  return GetCompteur() == 0 ? 1 : 0;
}

XVecteur2 StyleCotation::GetDirTexte() const {
  // Replacing 0 by 1 keeps the direction from becoming a null vector.
  const double v = fExtVal == 0.0 ? 1.0 : fExtVal;
  return Is(kCotPert) ? XVecteur2(0.0, -v) : XVecteur2(v, 0.0);
}

template <class Archive>
void StyleCotation::Transfer(Archive& ar) {
  // This order is the stored layout, 32 + 2 + 2 + 8 + 2 + 2 = 48 bytes; moving a field would make
  // existing documents read wrongly.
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
    // Narrowed as SetStyleTexteIndex narrows it, so that the comparison is made with the form a
    // style really holds.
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
  // Built fresh and filled by IStyleCotation, not copy-constructed, so the other list's ID, use
  // counter and erased mark do not come along.
  StyleCotation copie;
  copie.IStyleCotation(other);
  return Ajouter(copie);
}

void SCotListe::AddStylesDefaut() {
  // The flags combine the kCot bits: 258 is kCotCumu + kCotPert (256 + 2), 259 adds kCotExtl, and
  // 5888 is kCotTtop + kCotNord + kCotExli + kCotCumu (4096 + 1024 + 512 + 256).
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
  // Reuse is off, so a second call would append the nine styles again. They share text style 6 and
  // extension 15000.
  for (const auto& d : kDefauts) AddStyleCotation(0, d.nom, 6, d.ext1, d.ext2, 15000.0, d.flags);
}

int16_t SCotListe::ReadListe(TKivFile* file) { return LireChunk<StyleCotation>(file, true); }
