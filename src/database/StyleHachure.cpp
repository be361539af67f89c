// Hatch styles: the record with its initialisers and file form (versions 1 and 2), and the style
// list with its reuse by values, by name and of erased slots. The hatch dialog and the adding of a
// style through it are in StyleHachureDial.cpp.
#include "database/StyleHachure.h"

#include <cmath>
#include <cstring>
#include <new>

#include "database/AjoutListe.h"
#include "database/BaseDD.h"
#include "database/ChampsTexte.h"
#include "database/ECalque.h"
#include "database/ElemCoupe.h"
#include "database/ServicesDocument.h"
#include "database/ServicesElements.h"
#include "foundation/ELBDD.h"
#include "foundation/FileArchive.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "foundation/TextHelpers.h"
#include "params/PreferenceDoc.h"
#include "geometry/XPoint3.h"

namespace {

// Describes how an area is hatched, with lines, a bitmap pattern or a motif of segments, and keeps
// these styles in a list. The initialisers each fill one group of fields and set the kind, so a
// caller that chains them has to set the final kind afterwards. To add a style, the list obtains
// room with GetNouveau, constructs the record there, fills it and finishes with AjouterNouveau,
// which gives the ID. Transfer walks the stored fields for reading, writing and sizing alike. Use
// counts add up two sources: the element service and the section planes.
constexpr double kPi = 3.14159265358979323846;

}  // namespace

// =============================================================================================
// StyleHachure

StyleHachure::StyleHachure()
    : fEfface(0),
      fVersion(kVersionHachure),
      fType(kHachureLignes),
      fNom{},
      fAngle(kPi / 4.0),
      fPas(20000.0),
      fDecalage(0.0),
      fTypePlume(0),
      fEpaisseur(0),
      fCouleur(ColorFromClut(0)),
      fMotifBitmap(0),
      fCaractere{},
      fValeurCaractere(1),
      fLargeurCellule(50000.0),
      fHauteurCellule(50000.0),
      fValeur3(0.0),
      fValeur4(0.0),
      fLargeurMotif(50000.0),
      fHauteurMotif(50000.0),
      fNbSegments(0),
      fSegments{} {
  // The ten segments lie inside the record, so its size in memory is the same whatever number of
  // them is in use.
  SetTaille(sizeof(StyleHachure));
  SetTailleMax(sizeof(StyleHachure));
  CopierChamp(fNom, "New Hatching", kTailleNomHachure);
  CopierChamp(fCaractere, "A", kTailleNomHachure);
}

StyleHachure::~StyleHachure() = default;

// Bitmap, character and segment fields are left alone. A null name keeps the present one, which
// lets AddStyleHachure chain the initialisers and name the style once.
int16_t StyleHachure::IHachure(const char* name, double angle, double spacing, double offset,
                               int16_t penType, int16_t penWidth, uint32_t colour) {
  fType = kHachureLignes;
  fAngle = angle;
  fPas = spacing;
  fDecalage = offset;
  fTypePlume = penType;
  fEpaisseur = penWidth;
  fCouleur = colour;
  if (name != nullptr) SetName(name);
  return 0;
}

int16_t StyleHachure::IPattern(const char* name, uint32_t bitmapPattern) {
  fType = kHachureMotifBitmap;
  fMotifBitmap = bitmapPattern;
  if (name != nullptr) SetName(name);
  return 0;
}

int16_t StyleHachure::IPatternVectorielle(const char* name, uint32_t count, const XPoint2* points) {
  fType = kHachureMotifVectoriel;
  // Has to come before the loop, which reads points for every k below count; a null array thus
  // gives an empty motif.
  if (points == nullptr) count = 0;
  // With a count of 12, segments 0 to 9 are taken from points[0] to points[19] and the last four
  // points are ignored.
  if (count > kMaxSegmentsHachure) count = kMaxSegmentsHachure;
  fNbSegments = count;
  // Runs over all ten places so that no segment of an earlier, longer motif remains. Segment 2
  // comes from points[4] and points[5].
  for (uint32_t k = 0; k < kMaxSegmentsHachure; ++k) {
    fSegments[k][0] = k < count ? points[2 * k] : XPoint2();
    fSegments[k][1] = k < count ? points[2 * k + 1] : XPoint2();
  }
  if (name != nullptr) SetName(name);
  return 0;
}

int16_t StyleHachure::ITexte(const char* name, const char* character, uint32_t characterValue,
                             double cellWidth, double cellHeight, double value3, double value4,
                             double motifWidth, double motifHeight) {
  // The same kind as IPatternVectorielle sets: these values and the segments describe one motif,
  // and the segments are not touched here.
  fType = kHachureMotifVectoriel;
  CopierChamp(fCaractere, character, kTailleNomHachure);
  fValeurCaractere = characterValue;
  fLargeurCellule = cellWidth;
  fHauteurCellule = cellHeight;
  fValeur3 = value3;
  fValeur4 = value4;
  fLargeurMotif = motifWidth;
  fHauteurMotif = motifHeight;
  if (name != nullptr) SetName(name);
  return 0;
}

int16_t StyleHachure::IStyleHachure(StyleHachure& other) {
  fVersion = other.fVersion;
  fType = other.fType;
  std::memcpy(fNom, other.fNom, sizeof fNom);
  fAngle = other.fAngle;
  fPas = other.fPas;
  fDecalage = other.fDecalage;
  fTypePlume = other.fTypePlume;
  fEpaisseur = other.fEpaisseur;
  fCouleur = other.fCouleur;
  fMotifBitmap = other.fMotifBitmap;
  std::memcpy(fCaractere, other.fCaractere, sizeof fCaractere);
  fValeurCaractere = other.fValeurCaractere;
  fLargeurCellule = other.fLargeurCellule;
  fHauteurCellule = other.fHauteurCellule;
  fValeur3 = other.fValeur3;
  fValeur4 = other.fValeur4;
  fLargeurMotif = other.fLargeurMotif;
  fHauteurMotif = other.fHauteurMotif;
  // An impossible count drops the segments altogether instead of being cut to ten, and it keeps
  // the loop below within the array.
  fNbSegments = other.fNbSegments <= kMaxSegmentsHachure ? other.fNbSegments : 0;
  for (uint32_t k = 0; k < fNbSegments; ++k) {
    fSegments[k][0] = other.fSegments[k][0];
    fSegments[k][1] = other.fSegments[k][1];
  }
  return 0;
}

// Copies the full 32-byte field, so the caller's buffer must hold at least that much.
void StyleHachure::GetName(char* buffer) { std::memcpy(buffer, fNom, sizeof fNom); }

void StyleHachure::SetName(const char* name) { CopierChamp(fNom, name, kTailleNomHachure); }

int16_t StyleHachure::Effacer() {
  // The record stays in the list with its ID, so the numbers of the other styles do not shift;
  // searches by values skip it from now on.
  fEfface = 1;
  return 1;
}

namespace {

// The section planes of a section block that fill with hatch `id`.
int32_t CompterDansCoupe(const CoupeParam& coupe, uint32_t id) {
  // Counts planes, not sections: a section with two planes filled by the same hatch adds 2.
  int32_t n = 0;
  for (const CoupePlan& plan : coupe.fPlan)
    if (plan.fHachure.GetValeur() == id) ++n;
  return n;
}

// The uses of hatch `id` by the document's section block and by its saved sections.
int32_t CompterDansCoupes(BaseDD* base, uint32_t id) {
  if (base == nullptr) return 0;
  int32_t n = 0;
  // The document's own section block is counted apart from the saved sections; missing preferences
  // or a missing block simply add nothing.
  if (const PreferenceDoc* prefs = ServicesDocument::Actifs().PreferenceDuDocument(base->GetDocument());
      prefs != nullptr && prefs->fCoupeParam != nullptr)
    n += CompterDansCoupe(*prefs->fCoupeParam, id);
  CoupeListe* coupes = base->GetCoupeListe();
  if (coupes == nullptr) return n;
  // Remembers whether the list was already locked, so that the Unlock below does not release a
  // lock the caller still relies on for its element pointers.
  const bool verrouillee = coupes->IsLocked();
  // IDs run from 1 to GetNbElem() inclusive. Erased sections keep their place in that range and
  // are passed over.
  for (uint32_t i = 1; i <= coupes->GetNbElem(); ++i) {
    auto* c = static_cast<ElemCoupe*>(coupes->GetElement(i));
    if (c != nullptr && !c->EstEffacable()) n += CompterDansCoupe(*c->GetCoupeParam(), id);
  }
  if (!verrouillee) coupes->Unlock();
  return n;
}

}  // namespace

// In use while a contour or a room names it as its brush, or a section plane (the document's or a
// saved section's) fills with it.
void StyleHachure::MAJNbUsed(void* base) {
  ServicesElements* elements = ServicesElements::Actifs();
  auto* b = static_cast<BaseDD*>(base);
  const int32_t n = elements != nullptr ? elements->CompterStyleHachure(b, GetID()) : 0;
  // Section planes are counted even without an active element service. With 4 contours or rooms
  // and 2 planes using the style, the counter becomes 6.
  SetCompteur(n + CompterDansCoupes(b, GetID()));
}

int16_t StyleHachure::IsNotUsed(void* base) {
  // Refreshes the counter before testing it, so an earlier count cannot decide the answer.
  MAJNbUsed(base);
  return GetCompteur() == 0 ? 1 : 0;
}

uint32_t StyleHachure::GetCouleur(BaseDD* base, uint8_t own) {
  uint32_t forcee = 0;
  // The order of the tests matters: the null check stands before the call through base, and forcee
  // is returned only after GetCouleurForcee has reported an override.
  if (own != 0 || base == nullptr || base->GetCouleurForcee(&forcee) == 0) return fCouleur;
  return forcee;
}

// Segments are stored as two 3D points with z 0; the spacing comes before the angle.
template <class Archive>
void StyleHachure::Transfer(Archive& ar) {
  // The version has to be read before anything else that depends on it, as it tells whether a kind
  // byte follows.
  ar(fEfface, fVersion);
  // Version 1 had no pattern type: its records read as lines and become version 2.
  if (!Archive::kReading || fVersion == 2) {
    ar(fType);
  } else if (fVersion == 1) {
    // Needed because writing puts out the kind byte whatever the version: a record still marked 1
    // would be read back without that byte, and every later field would be shifted.
    fVersion = 2;
    fType = kHachureLignes;
  }
  // Spacing, angle and offset are all doubles, so swapping them here would still read without an
  // error but give wrong hatches.
  ar(ChampFixe{fNom, kTailleNomHachure}, fPas, fAngle, fDecalage, fTypePlume, fEpaisseur);
  ar.Colour(fCouleur);
  ar(fMotifBitmap, ChampFixe{fCaractere, kTailleNomHachure}, fValeurCaractere, fLargeurCellule,
     fHauteurCellule, fValeur3, fValeur4, fLargeurMotif, fHauteurMotif);

  // The motif's segments: their count, then each as two 3D points with z zero (dropped on
  // reading). A count above the motif's room is refused; the unused segments read as zeros.
  uint32_t nb = fNbSegments <= kMaxSegmentsHachure ? fNbSegments : kMaxSegmentsHachure;
  if constexpr (Archive::kReading) nb = 0;
  ar(nb);
  if constexpr (Archive::kReading) {
    // After a failed read nb cannot be relied on, so the segment count and the segments keep their
    // previous values.
    if (ar.Status() != 0) return;
    if (nb > kMaxSegmentsHachure) return ar.Join(-1);
    fNbSegments = nb;
  }
  // Reading visits all ten places to overwrite old segments, writing just those in use. With a
  // count of 3, reading fills places 0 to 2 from the file and clears 3 to 9; writing puts out six
  // points.
  const uint32_t places = Archive::kReading ? kMaxSegmentsHachure : nb;
  for (uint32_t k = 0; k < places; ++k) {
    XPoint3 debut;
    XPoint3 fin;
    if constexpr (!Archive::kReading) {
      debut = XPoint3(fSegments[k][0].x, fSegments[k][0].y, 0.0);
      fin = XPoint3(fSegments[k][1].x, fSegments[k][1].y, 0.0);
    }
    if (k < nb) ar(debut, fin);
    if constexpr (Archive::kReading) {
      fSegments[k][0] = XPoint2(debut.x, debut.y);
      fSegments[k][1] = XPoint2(fin.x, fin.y);
    }
  }
}

int16_t StyleHachure::Write(TKivFile* file) { return WriteFields(*this, file); }

// Version 1 records hold no kind byte: they are line styles and become version 2. A segment count
// above ten fails the record before any segment is read.
int16_t StyleHachure::Read(TKivFile* file) { return ReadFields(*this, file); }

// The size depends on the number of segments in use, so it has to be asked again after the motif
// changes.
void StyleHachure::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

// =============================================================================================
// SHachureListe

SHachureListe::SHachureListe() {}

SHachureListe::SHachureListe(SHachureListe* other) { I_Liste(other); }

SHachureListe::~SHachureListe() = default;

uint32_t SHachureListe::AddStyleHachure(uint8_t reuse, uint8_t kind, const char* name, double angle,
                                        double spacing, double offset, int16_t penType,
                                        int16_t penWidth, uint32_t colour, uint32_t bitmapPattern,
                                        const char* character, uint32_t characterValue,
                                        double cellWidth, double cellHeight, double value3,
                                        double value4, double motifWidth, double motifHeight,
                                        uint32_t count, const XPoint2* points) {
  if (reuse != 0) {
    // strncmp must not receive a null pointer, so a missing character is compared as empty text.
    const char* caractere = character != nullptr ? character : "";
    const uint32_t nb = GetNbElem();
    uint32_t trouve = 0;
    for (uint32_t id = 1; id <= nb && trouve == 0; ++id) {
      const StyleHachure* s = GetStyle(id);
      // The doubles are compared exactly: a spacing that differs by a rounding error counts as
      // another style.
      if (s->fEfface == 0 && s->fType == kind && s->fAngle == angle && s->fPas == spacing &&
          s->fDecalage == offset && s->fTypePlume == penType && s->fEpaisseur == penWidth &&
          s->fCouleur == colour && s->fMotifBitmap == bitmapPattern &&
          std::strncmp(s->fCaractere, caractere, kTailleNomHachure - 1) == 0 &&
          s->fValeurCaractere == characterValue && s->fLargeurCellule == cellWidth &&
          s->fHauteurCellule == cellHeight && s->fValeur3 == value3 && s->fValeur4 == value4 &&
          s->fLargeurMotif == motifWidth && s->fHauteurMotif == motifHeight)
        trouve = id;
    }
    // Done after the last use of s and before either way out, so the lock is not left behind when
    // a match is returned.
    Unlock();
    if (trouve != 0) return trouve;
  }
  void* place = GetNouveau(sizeof(StyleHachure));
  if (place == nullptr) return 0;
  // The constructor runs in the room obtained from the list, so the fields not set below have
  // their defaults and the record its virtual methods.
  StyleHachure* style = new (place) StyleHachure;
  // The first two initialisers get a null name and leave the naming to ITexte; if name is null
  // there too, the style stays "New Hatching".
  style->IHachure(nullptr, angle, spacing, offset, penType, penWidth, colour);
  style->fMotifBitmap = bitmapPattern;
  style->IPatternVectorielle(nullptr, count, points);
  style->ITexte(name, character, characterValue, cellWidth, cellHeight, value3, value4, motifWidth,
                motifHeight);
  // Must follow the three initialisers, since each sets its own kind: after ITexte a line style
  // would otherwise be left as 3 instead of 1.
  style->fType = kind;
  return AjouterNouveau();
}

uint32_t SHachureListe::AddElem(StyleHachure& other) {
  char nom[256] = {};
  other.GetName(nom);
  const uint32_t id = GetNamedElementIndex(nom, 1);
  // The name alone decides, so the style returned may have other values than the one passed in.
  if (id != 0) return id;
  void* place = GetNouveau(sizeof(StyleHachure));
  if (place == nullptr) return 0;
  StyleHachure* style = new (place) StyleHachure;
  // The erased mark is not among the copied values, so the new record is live even when the other
  // is erased.
  style->IStyleHachure(other);
  return AjouterNouveau();
}

int16_t SHachureListe::ReadListe(TKivFile* file) { return LireChunk<StyleHachure>(file); }
