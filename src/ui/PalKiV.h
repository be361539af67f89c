// The floating tool palettes: a palette window made from the 'View' template numbered by its
// palette id, laid out at a reduced size (its picture buttons) and a full size (its value items
// too), never activated, moved to fit the real screen, and bound to the document's parameter
// blocks by the page initialiser of its id. Also the command that opens a palette (32236, 32237).
#pragma once

#include <optional>

#include <cstdint>

#include "platform/framework/Command.h"
#include "platform/framework/Window.h"

class TKivDoc;
class BEditVal;

inline constexpr uint32_t kSignaturePalKiV = platform::fourCharCode("pkiv");

// Window templates named by the callers: an ordinary palette and the pop-up shown while a family
// button is held. Palette templates are windows themselves, so both build from the palette id.
inline constexpr int16_t kGabaritPalette = 1006;
inline constexpr int16_t kGabaritPopUp = 1007;

class PalKiV : public platform::Window {
 public:
  PalKiV() = default;
  uint32_t standardSignature() const override { return kSignaturePalKiV; }
  void readTemplate(const platform::ViewNode& node) override;
  // The palette id is the template's number.
  void doPostCreate(platform::Document* document) override;
  // Once made: laid out at the reduced size, placed for the real screen, its page bound.
  void Preparer();
  std::unique_ptr<PalKiV> Clone() const;

  // Lays the palette out from its items; reduced or full size as asked.
  void IPalKiV(bool reduit);
  // The page initialiser of the palette id, then the title.
  void InitPalKiV(uint32_t id);
  void MinSize();
  void MaxSize();
  void SwapSize();
  // Enables the items inside the window's extent and disables those the size cuts off.
  void DesableHide();
  void CloseTriangles();
  // Moves the palette right by the screen's width beyond 512 pixels, unless the screen is the
  // 512 x 342 one the templates were laid out for and the palette lies on it.
  void AdaptToScreen();
  void SetTitle(const std::string& titre);

  // The zoom box swaps the sizes, then gives the typing back to the drawing view unless the
  // palette's first value field is active.
  void zoom() override;
  // At idle the buttons follow the option key (their alternate pictures), the arrow icons the
  // Control key.
  bool doIdle(platform::IdlePhase phase) override;
  // Hides while the program is in the background; its document, not the framework, shows it
  // again once its window is activated (TKivDoc::ActivateFloatWindow).
  void aboutToLoseControl() override;

  platform::Point TailleReduite() const { return {fMinW, fMinH}; }
  platform::Point TaillePleine() const { return {fMaxW, fMaxH}; }
  platform::Point Taille() const { return {frame().width(), frame().height()}; }
  TKivDoc* Document() const;
  // The first value edit field of the palette, in the order of its items; null when none.
  BEditVal* GetFirstBEditVal();

  // A page the user closes leaves its place behind: it opens there again (PlacePage).
  bool close() override;

  // The pop-up shown while a family button is held (made from template 1007).
  bool EstPopUp() const { return fPopUp; }
  void SetPopUp(bool on) { fPopUp = on; }

 protected:
  // Whatever gives the palette a new size (its own size changes, the user's drag of its border),
  // the items the size cuts off are disabled and those it shows enabled.
  void frameChanged(const platform::Rect& ancien) override;

 private:
  void Redimensionner(int32_t largeur, int32_t hauteur);

  int32_t fMinH = 0, fMinW = 0;
  int32_t fMaxH = 0, fMaxW = 0;
  bool fPopUp = false;
};

// Registers the palette class under 'pkiv'; later calls do nothing.
void InitUPalKiV();

// Where the page `id` was last left (its top-left, global) when it closed; none the first time.
std::optional<platform::Point> PlacePage(uint32_t id);
void OublierPlacesPages();

// Makes the palette `id` of `doc` from window template `gabarit` (1006 or 1007), its top-left at
// `position` (global), not shown; null when the id has no template.
PalKiV* CreatePal(int16_t gabarit, uint32_t id, TKivDoc* doc, platform::Point position);

// The palette of the document with that id ('pkiv'), shown or not; null when none.
PalKiV* PaletteDuDocument(TKivDoc* doc, uint32_t id);

// The size modes of TCmdOpenPalette.
enum : uint8_t {
  kTaillePleine = 0,
  kTailleReduite = 1,
  kTaillePleineAvecOption = 2,
  kTailleEchange = 3,
  kTaillePleineSaisie = 4,  // full, the keys going to its field 'text'
};

// Shows the document's palette `id` (or makes it at `position`) and applies the size mode.
class TCmdOpenPalette : public platform::Command {
 public:
  TCmdOpenPalette(platform::CommandNumber numero, TKivDoc* doc, uint32_t id,
                  platform::Point position, uint8_t mode);
  void doIt() override;

 private:
  TKivDoc* fDoc;
  uint32_t fId;
  platform::Point fPosition;
  uint8_t fMode;
};

// Where the document opens its next palette (one button height below the palette of the last
// button pressed); (40, 60) until a button was pressed.
platform::Point PositionPalettes();
void SetPositionPalettes(platform::Point p);
