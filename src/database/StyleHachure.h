// Hatch styles of a document: StyleHachure (parallel lines, an opaque bitmap pattern, or a motif of
// up to ten segments with its pattern values) kept in SHachureListe ('HACH' in memory, chunk
// 'HAC1'). Contours and rooms name their fill by the style's ID; erased styles are reused in place.
#pragma once

#include <cstdint>

#include "foundation/FourCC.h"
#include "foundation/ListeTrier.h"
#include "geometry/XPoint2.h"

class TKivDoc;
class TKivFile;
class BaseDD;

// Tag of the list in memory and of its chunk in documents.
constexpr uint32_t kTypeSHachureListe = FourCC("HACH");
constexpr uint32_t kChunkSHachureListe = FourCC("HAC1");

// Kinds of hatch style.
enum : uint8_t {
  kHachureLignes = 1,
  kHachureMotifBitmap = 2,
  kHachureMotifVectoriel = 3,
};

constexpr int32_t kTailleNomHachure = 32;
constexpr uint32_t kMaxSegmentsHachure = 10;
constexpr uint8_t kVersionHachure = 2;

class StyleHachure : public SElemListe {
 public:
  StyleHachure();
  ~StyleHachure() override;
  StyleHachure(const StyleHachure&) = default;
  // Every field, all ten segments included.
  StyleHachure& operator=(const StyleHachure&) = default;

  int16_t IHachure(const char* name, double angle, double spacing, double offset, int16_t penType,
                   int16_t penWidth, uint32_t colour);
  int16_t IPattern(const char* name, uint32_t bitmapPattern);
  // count segments from 2 x count points (start, end, ...); at most ten are kept, the others
  // become (0, 0)-(0, 0).
  int16_t IPatternVectorielle(const char* name, uint32_t count, const XPoint2* points);
  int16_t ITexte(const char* name, const char* character, uint32_t characterValue, double cellWidth,
                 double cellHeight, double value3, double value4, double motifWidth,
                 double motifHeight);
  // Copies every value of the other (not its erased mark, ID or counter) and its segments in use.
  int16_t IStyleHachure(StyleHachure& other);

  void GetName(char* buffer) override;
  void SetName(const char* name) override;
  bool EstEffacable() override { return fEfface != 0; }
  int16_t Effacer() override;
  int16_t IsNotUsed(void* base) override;
  void MAJNbUsed(void* base) override;
  // The hatch style dialog; 1 when confirmed.
  int16_t Edit(TKivDoc* doc) override;
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // The style's own colour when asked for, without a database or while the database's override is
  // off; otherwise the override colour.
  uint32_t GetCouleur(BaseDD* base, uint8_t own);
  // Segment k (0-based) of the motif.
  const XPoint2& GetDebut(uint32_t k) const { return fSegments[k][0]; }
  const XPoint2& GetFin(uint32_t k) const { return fSegments[k][1]; }

  uint8_t fEfface;
  uint8_t fVersion;
  uint8_t fType;
  char fNom[kTailleNomHachure];
  double fAngle;
  double fPas;
  double fDecalage;
  int16_t fTypePlume;
  int16_t fEpaisseur;
  uint32_t fCouleur;
  uint32_t fMotifBitmap;
  char fCaractere[kTailleNomHachure];
  uint32_t fValeurCaractere;
  double fLargeurCellule;
  double fHauteurCellule;
  double fValeur3;
  double fValeur4;
  double fLargeurMotif;
  double fHauteurMotif;
  uint32_t fNbSegments;
  XPoint2 fSegments[kMaxSegmentsHachure][2];
};

class SHachureListe : public ListeTrier {
 public:
  SHachureListe();
  explicit SHachureListe(SHachureListe* other);
  ~SHachureListe() override;

  // With reuse, the first live style equal in kind and every value but the name and segments;
  // otherwise a new style. Its ID, 0 when there is no room.
  uint32_t AddStyleHachure(uint8_t reuse, uint8_t kind, const char* name, double angle,
                           double spacing, double offset, int16_t penType, int16_t penWidth,
                           uint32_t colour, uint32_t bitmapPattern, const char* character,
                           uint32_t characterValue, double cellWidth, double cellHeight,
                           double value3, double value4, double motifWidth, double motifHeight,
                           uint32_t count, const XPoint2* points);
  // The first live style of the same name, whatever its values, or a copy of the other.
  uint32_t AddElem(StyleHachure& other);
  // A new style through the hatch style dialog, in the first erased slot when there is one.
  uint32_t DialAdd(TKivDoc* doc) override;
  // Reads the 'HAC1' chunk after its tag; a stored empty list keeps the styles present.
  int16_t ReadListe(TKivFile* file) override;

  StyleHachure* GetStyle(uint32_t id) { return static_cast<StyleHachure*>(GetElement(id)); }
};
