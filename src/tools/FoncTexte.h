// The text tools: the input text placed as a text at a click (1400) or along a base line between
// two clicks (1404, and 1405 wrapped to the line's length), its fields in braces expanded first,
// and the tool that turns a text to read the other way (1402).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "app/Fonction.h"
#include "foundation/EValue.h"

class Texte;
class TexteParam;

constexpr int16_t kCmdTexte = 1400;            // at one click
constexpr int16_t kCmdRetournerTexte = 1402;   // turns texts
constexpr int16_t kCmdTexte2Pt = 1404;         // along two clicks
constexpr int16_t kCmdTexteParagraphe = 1405;  // along two clicks, wrapped to their distance

// The input text is empty: the text tools do not start.
constexpr int16_t kMessageTexteVide = 163;

// The text the text tools place, Mac Roman, up to 2047 characters; edited from the text palette.
extern EVStr gInputTexte;

// What the fields of a text stand for at the moment it is placed.
struct ChampsTexte {
  std::tm maintenant{};      // local date and time
  std::string style = "?";   // {style}: the name of the text style
  std::string police = "?";  // {font}: the font of that style
  std::string fichier;       // {file}: the document's file name, as a shown text (platform/Text.h)
};

// The longest expanded text: one less than the text buffer.
constexpr size_t kLongueurMaxChamps = 2047;

// The text with every known field in braces replaced by its value (Mac Roman in and out, the file
// name a shown span when Mac Roman cannot hold it); unknown fields and unpaired braces are kept as
// written, replacements are not scanned again. The result is cut at kLongueurMaxChamps characters
// (before a span that the cut would leave open).
std::string ExpanserChamps(std::string_view texte, const ChampsTexte& champs);

class FoncCrTexte : public FonctionT {
 public:
  explicit FoncCrTexte(uint32_t commande);

  // The cross and label, then the text as the next click would place it.
  void Reticule(XPoint3& point) override;
  int16_t Do() override;

  // The values of the fields now, for this tool's document.
  ChampsTexte Champs() const;
  // The input text placed at a reference (the last click, or the pointer): reserved in the
  // database, not added, the database left locked. Null (the database released) when the input
  // text is empty or the text cannot be built.
  Texte* CalculNewTexte(const PntC& reference);
  // The text at the end of a leader: at the reference (whose point is `fin`), its attach point
  // chosen from the direction the line arrives in (`arrivee`, from the vertex before the end), so
  // that the box lies beyond the end, clear of the line; history 1401 with a free direction point
  // one step further on. A line arriving with no length: as CalculNewTexte.
  Texte* CalculNewTexteRepere(const PntC& reference, const XPoint3& fin, const XVecteur3& arrivee);

 private:
  TexteParam* Param() const;
  // The text at the reference: the tool's own history, or 1401 towards `direction` when given.
  Texte* Construire(const PntC& reference, const XPoint3* direction);
};

// Turns the text clicked, or the one last under the pointer, as one undo step.
class FoncRetournerTxt : public FonctionT {
 public:
  explicit FoncRetournerTxt(uint32_t commande);

  void Reticule(XPoint3& point) override;
  int16_t Do() override;

  uint32_t GetTexte() const { return fTexte; }

 private:
  uint32_t TexteSous(XPoint3 point);

  uint32_t fTexte = 0;
};

// Registers 1400, 1402, 1404 and 1405; 1402 turns the selected texts at once when there is a
// selection. Called from the tools' start-up.
int16_t TexteAtLaunch();
void TexteAtExit();
