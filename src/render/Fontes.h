// Fontes: the font table. Raw entries, one per installed font in menu order
// ("name\r(number)[type]"), and the lists of names and numbers built from them; fonts are known by
// index (1-based, menu order), by number and by name. The table is filled from the platform font
// service once at launch; InstallerFontes makes it the program's table, which the drawing devices'
// services (ServicesRendu) answer the lower layers from.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/TObject.h"

class DStack;
class EShort;
class StyleTexte;
namespace platform::gfx {
class FontService;
}

class Fontes : public TObject {
 public:
  Fontes();
  ~Fontes();

  // Builds the table from the service's families; stays not ready when the entry stack cannot be
  // made. 0.
  int16_t Init(const platform::gfx::FontService& service);
  int16_t GetFontesSysteme(const platform::gfx::FontService& service);
  // 1 when there are no entries.
  int16_t GenerateNamesListe();
  int16_t AddInfos(const char* entry);
  int16_t SupprimeLast();

  // Raw entry i (1-based) and its parts; 1 when out of range or the mark is missing.
  int16_t Get(int i, char* out);
  int16_t GetIndName(int i, char* name);
  int16_t GetReference(int i, int16_t* number);
  int16_t GetType(int i, int16_t* type);
  int16_t Get(int i, int16_t* number, int16_t* type, char* name);

  int16_t IndToRef(int16_t index, int16_t* number);
  int16_t IndToName(int16_t index, char* name);
  int16_t RefToName(int16_t number, char* name);
  int16_t NameToRef(const char* name, int16_t* number);
  int16_t RefToInd(int16_t number, EShort* index);
  int16_t NameToInd(const char* name, EShort* index);

  int16_t GetNbNames() const { return fNbNoms; }
  bool EstPret() const { return fPasPret == 0; }

 private:
  // Name i (0-based) without a leading "<x" mark.
  const char* Nom(int i) const;

  int16_t fPasPret;
  int16_t fNbEntrees;
  DStack* fEntrees;
  int16_t fNbNoms;
  char (*fNoms)[64];
  int16_t* fNumeros;
};

// The table of the running program; null until launch has built it.
extern Fontes* gFontes;

// Ascent and descent of a font at a size from the installed font service; false without one or for
// an unknown font.
bool MetriquesPolice(const char* name, double size, double* ascent, double* descent);
// The height of a font's capitals at a size from the installed font service; 0 without one or for
// an unknown font.
double HauteurCapitales(const char* name, double size);

// A point in 16.16 fixed point.
struct FixedPt {
  int32_t x;
  int32_t y;
};

// The four corners (left top, right top, right bottom, left bottom) of the image of a line of text
// in a font at a size (device units) and face (the system's style bits), drawn from (x, y) (16.16
// fixed point) and turned by `degrees` counter-clockwise; measured with the installed font service.
// 0, or 1 without a service or for an unknown font (corners unchanged).
int16_t MesurerTexteTourne(const char* font, double size, double degrees,
                           const std::u16string& text, int32_t x, int32_t y, FixedPt corners[4],
                           int16_t face = 0);

// The font that measures and draws a style's texts: its font for its own platform, else its other
// font, else the bundled serif face; the first of them the font service knows, the style's own
// font when it knows none.
std::string PoliceDuStyle(const StyleTexte& style);

// Advance of the text in a font at a size (device units) and face (the system's style bits)
// through the installed font service; 0 without one or for an unknown font.
double AvanceTexte(const char* font, double size, const std::u16string& text, int16_t face = 0);

// Makes `fontes` the program's table and `service` the source of font metrics; null arguments
// empty them again.
void InstallerFontes(Fontes* fontes, const platform::gfx::FontService* service);
