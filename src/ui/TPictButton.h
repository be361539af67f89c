// The picture buttons of the palettes: the picture shown is the command issued, an alternate
// picture comes with the option key, a family button opens its option palette as a pop-up while
// held (slide to a tool, or tear a real palette off it), and double clicks open a family palette
// or swap the size of the palette. Also the state buttons, the direction pads that repeat their
// command while held, and the picture radio buttons bound to a long.
#pragma once

#include <cstdint>

#include "app/BoutonImage.h"
#include "platform/framework/Command.h"
#include "platform/framework/View.h"
#include "ui/UBItem.h"

class PalKiV;
class TKivDoc;

inline constexpr uint32_t kSignaturePictButton = platform::fourCharCode("pctb");
inline constexpr uint32_t kSignaturePictButtonState = platform::fourCharCode("ptbs");
inline constexpr uint32_t kSignaturePictArrow = platform::fourCharCode("pcta");
inline constexpr uint32_t kSignaturePictDiamond = platform::fourCharCode("pctd");
inline constexpr uint32_t kSignaturePictRadio = platform::fourCharCode("ptbr");

// The alternate picture (option key) of a primary picture; the picture itself when it has none.
int32_t ImageAlternative(int32_t primaire);

class TPictButton : public platform::Control, public BoutonImage {
 public:
  TPictButton() { fKind = 1; }
  uint32_t standardSignature() const override { return kSignaturePictButton; }
  // Template settings: "picture" (the picture and command) and "popup" (the family palette id).
  void readTemplate(const platform::ViewNode& node) override;
  // The primary and alternate pictures from the picture.
  void doPostCreate(platform::Document* document) override;
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  std::string helpText() const;

  void Init(int16_t kind, ProcItem proc);
  // Shows the alternate picture (true) or the primary one (false); 1 when the picture changed.
  int16_t SetUpPict(bool alternatif) override;

  int32_t GetPictID() const override { return fPicture; }
  void SetPictureRsrcID(int32_t picture, bool redraw) override;
  int16_t GetPopViewID() const override { return fPopView; }
  bool IsEnfonce() const override { return fEnfonce; }
  void SetEnfonce(bool pressed) override;
  int32_t GetPrimaire() const { return fPrimaire; }
  int32_t GetAlternatif() const { return fAlternatif; }
  int16_t GetKind() const { return fKind; }
  ProcItem GetProc() const { return fProc; }
  // Highlighted while the mouse holds it.
  bool Hilite() const { return fHilite; }
  void SetHilite(bool on);
  // The direction pads choose their picture from the pointer (the press, a step, the release).
  virtual void TrackMouse(platform::TrackPhase phase, platform::Point where) {
    (void)phase, (void)where;
  }

 protected:
  int16_t fPopView = 0;
  bool fEnfonce = false;
  int32_t fPrimaire = 0;
  int32_t fAlternatif = 0;
  ProcItem fProc = nullptr;
  int16_t fKind = 1;
  int32_t fPicture = 0;
  bool fHilite = false;
};

class TPictButtonState : public TPictButton {
 public:
  uint32_t standardSignature() const override { return kSignaturePictButtonState; }
};

// The direction pads: plain pictures whose command follows the pointer.
class TPictMulti : public TPictButton {
 public:
  TPictMulti() { fKind = 2; }
};

class TPictArrow : public TPictMulti {
 public:
  void TrackMouse(platform::TrackPhase phase, platform::Point where) override;
};

class TPictDiamond : public TPictMulti {
 public:
  void TrackMouse(platform::TrackPhase phase, platform::Point where) override;
};

// A picture radio button: a click stores its value into the bound long, then calls back.
class TPictRadio : public TPictButton {
 public:
  TPictRadio() { fKind = 2; }
  uint32_t standardSignature() const override { return kSignaturePictRadio; }
  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  void Init(int32_t* valeur, int32_t vaut, ProcItem proc);
  int16_t StoreValue();
  // Shows the bound long again: when it holds this button's value, the callback shows the choice
  // as a click would (nothing is stored).
  void RestoreValue();
  int32_t GetVaut() const { return fVaut; }

 private:
  int32_t* fValeur = nullptr;
  int32_t fVaut = 0;
};

// Follows a press on a picture button: the family pop-up, the tear-off, the auto-repeat of the
// pads, and the command issued at the release.
class TPictButtonTracker : public platform::Tracker {
 public:
  TPictButtonTracker(TPictButton* bouton, platform::Point debut);
  ~TPictButtonTracker() override;
  platform::Tracker* trackMouse(platform::TrackPhase phase, platform::Point anchor,
                                platform::Point previous, platform::Point next,
                                bool mouseDidMove) override;

  // For the tests: the state of the press.
  int32_t Commande() const { return fCommande; }
  bool Detache() const { return fDetache; }
  PalKiV* PopUp() const { return fPopUp; }

 private:
  void Debut(platform::Point presse);
  // The pop-up's frame for a press at `presse` on the button whose screen frame is `bouton`
  // (global coordinates).
  platform::Rect PlacePopUp(const platform::Rect& bouton, platform::Point presse) const;
  void Etape(platform::Point global);
  void Fin();
  TKivDoc* Document() const;

  int16_t fPopView = 0;
  PalKiV* fDetachee = nullptr;   // the palette torn off, hidden until then
  PalKiV* fPrecedente = nullptr;  // the document's palette of that id at the press
  PalKiV* fPopUp = nullptr;
  TPictButton* fBouton;
  bool fEnfonceDebut = false;
  bool fDetache = false;
  bool fEchec = false;  // the family has no palette: nothing is issued
  bool fOuvert = false;
  int32_t fSauts = 0;  // feedback steps still skipped after a tear-off
  platform::Point fPosition;
  int32_t fCommande;
};

// Registers the picture button classes; later calls do nothing.
void InitUPictButton();
