// Text styles of a document: StyleTexte (height, line spacing, width ratio, face, attach point,
// frame and two font names) kept in STxtListe ('TEXT' in memory, chunk 'STX1'), their generated
// names, and the style exchange file, a text file of "STYLE[]" records through which a document's
// styles are exported and imported.
#pragma once

#include <cstdint>
#include <cstdio>

#include "foundation/FourCC.h"
#include "foundation/ListeTrier.h"

class TKivDoc;
class TKivFile;

// Tag of the list in memory and of its chunk in documents.
constexpr uint32_t kTypeSTxtListe = FourCC("TEXT");
constexpr uint32_t kChunkSTxtListe = FourCC("STX1");

constexpr int32_t kTailleNomStyleTexte = 32;
constexpr int32_t kTaillePolice = 64;

// Messages of the exchange file's save dialog: its prompt and the proposed file name.
constexpr int16_t kMessageExportStyles = 299;
constexpr int16_t kMessageNomFichierStyles = 300;

class StyleTexte : public SElemListe {
 public:
  StyleTexte();
  ~StyleTexte() override;
  StyleTexte(const StyleTexte&) = default;
  // Every field: sizes, ID, use counter, erased mark, version, name, platform and values.
  StyleTexte& operator=(const StyleTexte&) = default;

  int16_t IStyleTexte(const char* name, double height, double lineSpacing, double widthRatio,
                      int16_t face, int16_t attachPt, int16_t frameType, const char* macFont,
                      const char* pcFont);
  // Name, platform, values and both font names of the other.
  int16_t IStyleTexte(StyleTexte& other);

  // True when a name, a value or a font name differs.
  bool operator!=(const StyleTexte& other) const;
  bool operator==(const StyleTexte& other) const { return !(*this != other); }

  // A missing or empty name, or one starting with '[', gives the generated name.
  void SetName(const char* name) override;
  void GetName(char* buffer) override;
  // "[font,face,attach,frame,height/100,spacing/100]" from the current values, cut to 31.
  void NomGenere(char* out) const;

  int16_t SetPlateForme(char platform);  // 'M' or 'D'; -1 for any other value
  char GetPlateForme() const { return fPlateForme; }
  // The PC font for 'D', the Mac font otherwise; 0 means the style's own platform.
  const char* GetPoliceName(char platform = 0) const;
  int16_t SetPoliceName(const char* name, char platform = 0);  // -1 above 63 characters
  int16_t SetHauteurTexte(double v) {
    fHauteur = v;
    return 0;
  }
  int16_t SetInterligne(double v) {
    fInterligne = v;
    return 0;
  }
  int16_t SetLargeurSurHauteur(double v) {
    fLargeurSurHauteur = v;
    return 0;
  }
  int16_t SetFace(int16_t v) {
    fFace = v;
    return 0;
  }
  int16_t SetAttachPt(int16_t v) {
    fAttachPt = v;
    return 0;
  }
  int16_t SetTypeEncadrement(int16_t v) {
    fTypeEncadrement = v;
    return 0;
  }
  double GetHauteurTexte() const { return fHauteur; }
  double GetInterligne() const { return fInterligne; }
  double GetLargeurSurHauteur() const { return fLargeurSurHauteur; }
  int16_t GetFace() const { return fFace; }
  int16_t GetAttachPt() const { return fAttachPt; }
  int16_t GetTypeEncadrement() const { return fTypeEncadrement; }
  uint8_t GetVersion() const { return fVersion; }
  // The part of the height above the base line, from the metrics of the style's font.
  double GetAscent() const;

  bool EstEffacable() override { return fEfface != 0; }
  int16_t Effacer() override;
  int16_t IsNotUsed(void* base) override;
  void MAJNbUsed(void* base) override;
  // The text style dialog; 1 when confirmed.
  int16_t Edit(TKivDoc* doc) override;
  // The document form leaves out the erased mark, version and platform; attach point and frame
  // are read back as 1 (texts carry their own). Height and spacing both 0 mean erased.
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

 private:
  uint8_t fEfface;
  uint8_t fVersion;
  char fNom[kTailleNomStyleTexte];
  char fPlateForme;
  double fHauteur;
  double fInterligne;
  double fLargeurSurHauteur;
  int16_t fFace;
  int16_t fAttachPt;
  int16_t fTypeEncadrement;
  char fPoliceMac[kTaillePolice];
  char fPolicePC[kTaillePolice];
};

class STxtListe : public ListeTrier {
 public:
  STxtListe();
  explicit STxtListe(STxtListe* other);
  ~STxtListe() override;

  // With reuse, the first live style with the same font for its platform and equal values;
  // otherwise a new style. Its ID, 0 when there is no room.
  uint32_t AddStyleTexte(uint8_t reuse, const char* name, double height, double lineSpacing,
                         double widthRatio, int16_t face, int16_t attachPt, int16_t frameType,
                         const char* macFont, const char* pcFont);
  // A live style of the same name equal in every value, or a copy of the other.
  uint32_t AddElem(StyleTexte& other);
  // A new style through the text style dialog, starting from the values of the document's current
  // text style, in the first erased slot when there is one; its ID, 0 when cancelled or when the
  // name is already used.
  uint32_t DialAdd(TKivDoc* doc) override;
  // Reads the 'STX1' chunk after its tag; a stored empty list keeps the styles present.
  int16_t ReadListe(TKivFile* file) override;

  StyleTexte* GetStyle(uint32_t id) { return static_cast<StyleTexte*>(GetElement(id)); }
};

// ---------------------------------------------------------------------------------------------
// The style exchange file.

// Called after the import appended a style, to refresh a style list view.
using RafraichirStyles = void (*)(void* view);

// Writes every style of the list (erased ones included) in exchange form; the OR of the statuses
// (-1 for a failed write).
int16_t ExporterStylesTexte(STxtListe* liste, FILE* out);
// Reads an exchange file into the list: the k-th "Name" record takes over the k-th style, or a new
// style when the list has fewer. Unknown keys, values out of range and over-long lines are
// ignored line by line. Returns 0, -1 without a list or file.
int16_t ImporterStylesTexte(STxtListe* liste, FILE* in, RafraichirStyles refresh = nullptr,
                            void* view = nullptr);
// The document's exchange commands: mode 'writ' asks for a file name and exports, 'read' asks for
// a file and imports; other modes do nothing. A cancelled dialog or a file that cannot be opened
// ends the command quietly (-1).
int16_t TextStylesImportExport(STxtListe* liste, uint32_t mode, RafraichirStyles refresh = nullptr,
                               void* view = nullptr);
