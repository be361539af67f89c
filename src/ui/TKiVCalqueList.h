// The layer list of the layer page ('layl'): one row per displayed layer with its name, the bytes
// of its elements and three state boxes (active, visible, hidden). Clicks in the boxes set layer
// states (Shift: on the selected rows, Option: on every displayed layer), Option-clicks on a name
// move the selected elements to that layer, a double click renames it. It also filters the
// displayed layers by name and keeps each layer's marked flag equal to its row's selection.
#pragma once

#include <cstdint>
#include <string>

#include "ui/BTextListView.h"

class BaseDD;
class ECalque;
class EUShort;

inline constexpr uint32_t kSignatureTKiVCalqueList = platform::fourCharCode("layl");

// Pictures of the three states, the name dialog, the question before moving elements, and the
// messages of that question and of an empty selection.
inline constexpr int16_t kPictCalqueVisible = 414;
inline constexpr int16_t kPictCalqueCache = 415;
inline constexpr int16_t kPictCalqueActif = 416;
inline constexpr int16_t kGabaritNomCalque = 1042;
inline constexpr int16_t kVueQuestionCalque = 1057;
inline constexpr int16_t kMessageDeplacerCalque = 761;
inline constexpr int16_t kMessageRienSelectionne = 760;
// The messages naming the selected layers that were kept: layers that new elements go on, and
// layers that still hold elements.
inline constexpr int16_t kMessageCalquesParDefaut = 766;
inline constexpr int16_t kMessageCalquesOccupes = 767;

class TKiVCalqueList : public BTextListView {
 public:
  uint32_t standardSignature() const override { return kSignatureTKiVCalqueList; }

  void InitCalqueList(BaseDD* base, EUShort* calque, ProcItem proc);
  BaseDD* GetBase() const { return fBase; }
  // The layer page's automatic-redraw flag (the document's views are redrawn after a state
  // change when it is set); none by default.
  void SetRetracerAuto(const uint8_t* drapeau) { fRetracerAuto = drapeau; }

  // The state a click at horizontal coordinate h asks for: 0 the name zone, else 1, 2 or 3.
  int16_t ZoneClic(int32_t h) const;
  // The layer shown in a row; null when none.
  ECalque* CalqueA(int32_t ligne);

  void Add();
  // Deletes the selected layers that can go; the user is told which were kept, and why.
  void Delete();
  // The name dialog; true with the new name (at most 31 characters) when confirmed. A layer has
  // a name: OK on an empty field is taken as a cancel and leaves `nom` as it was.
  bool Edit(std::string& nom, TKivDoc* doc);
  // Keeps displayed only the layers whose upper-cased name matches the pattern ('*' matches any
  // character), from the start of the name (prefix) or anywhere in it.
  void Cache(const std::string& motif, bool prefixe);
  void CacheSelection();
  void MAJAffichable();
  // Whether a name matches a pattern under the filter's rules (both already upper-cased).
  static bool Correspond(const std::string& nom, const std::string& motif, bool prefixe);

  void DrawCell(platform::gfx::Surface* s, int32_t ligne, const platform::Rect& r) override;
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;

 private:
  // Each displayed layer's marked flag takes its row's selection.
  void MarquerSelection();
  // Rows until there is one per displayed layer, after a re-sort; added rows go before row 1.
  void AjusterLignes();
  // The number of displayed layers.
  int32_t NbAffiches();

  BaseDD* fBase = nullptr;
  const uint8_t* fRetracerAuto = nullptr;
};
