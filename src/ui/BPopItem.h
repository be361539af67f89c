// The picture pop-up items: a closed item shows the picture of its value in a bevelled frame; a
// press opens beside it a window with the grid of every choice (and an "Auto" strip when the item
// carries an automatic flag), the value follows the hovered cell while the button is held, and a
// release outside the grid gives back the value of the start. Colours, brushes, line widths, line
// types, dimension end symbols and insertion points of a block share the grid and its tracking.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/framework/View.h"
#include "ui/UBItem.h"

class EValue;

inline constexpr uint32_t kSignatureBColor = platform::fourCharCode("bcol");
inline constexpr uint32_t kSignatureBSelBr = platform::fourCharCode("bbro");
inline constexpr uint32_t kSignatureBSelEp = platform::fourCharCode("bepa");
inline constexpr uint32_t kSignatureBSelTx = platform::fourCharCode("btex");
inline constexpr uint32_t kSignatureBInsertPt = platform::fourCharCode("bipt");
inline constexpr uint32_t kSignatureBExtCot = platform::fourCharCode("bect");
inline constexpr uint32_t kIdentifiantGrille = platform::fourCharCode("cpal");

// The template of the grid's window.
inline constexpr int16_t kGabaritGrille = 1005;
// Height of the "Auto" strip below the grid.
inline constexpr int32_t kHauteurAuto = 16;

// Where the colour item asks the platform for a colour: the colour picker, and the colour of the
// screen pixel under the pointer for the sampler. The program installs the Qt one; tests their own.
class ServiceCouleur {
 public:
  virtual ~ServiceCouleur() = default;
  // Opens the picker on `depart` (0x00RRGGBB); true with the confirmed colour, false on cancel.
  virtual bool Choisir(uint32_t depart, uint32_t* choisie) = 0;
  // The colour of the screen pixel at the global point; false when it cannot be read.
  virtual bool PixelSous(platform::Point global, uint32_t* couleur) = 0;
};
void InstallerServiceCouleur(ServiceCouleur* service);
ServiceCouleur* ServiceCouleurInstalle();

class BPopItem;

// The grid of an open pop-up: asks its item to draw it and draws the hover frame.
class BPopupView : public platform::View {
 public:
  explicit BPopupView(BPopItem* item = nullptr) : fItem(item) {}
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  BPopItem* GetItem() const { return fItem; }

 private:
  BPopItem* fItem;
};

class BPopItem : public platform::Control {
 public:
  BPopItem() = default;
  ~BPopItem() override;

  void InitBPopItem(int16_t courant, int16_t colonnes, int16_t lignes, int16_t hauteur,
                    int16_t largeur, ProcItem proc, EValue* valeur, uint8_t* automatique);

  // Reads the bound value into the current index (the automatic index when the flag says "Auto").
  virtual void RestoreValue();
  // Writes cell `index` into the value (or sets the automatic flag); false when unbound.
  bool StoreValue(uint32_t index);

  virtual void DrawPopupView(platform::gfx::Surface* s);
  // The picture of value `v` in a w × h cell, the surface's origin at the cell's centre.
  virtual void DrawItem(platform::gfx::Surface* s, uint32_t v, double w, double h);
  virtual platform::Rect GetItemRect(uint32_t i);
  virtual uint32_t GetItem(platform::Point p);
  // Width (x) and height (y) of the grid, without the "Auto" strip.
  virtual platform::Point GetPopViewSize();
  virtual void TrackBegin(platform::Point p);
  virtual void TrackContinue(platform::Point p);
  virtual void TrackEnd(platform::Point p);

  // Hover test at a point of the grid: the hovered cell, or -1 outside the grid with no frame.
  int32_t Select(platform::Point p);

  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;

  // The bevel around the item, pressed or raised.
  void DrawBord(platform::gfx::Surface* s, bool enfonce);
  // The current-cell frame around cell i, inverted inside when asked.
  void DrawItemBord(platform::gfx::Surface* s, uint32_t i, bool inverser);
  // The "Auto" box of a w × h area centred on the origin.
  static void DrawAuto(platform::gfx::Surface* s, double w, double h);

  uint32_t IndexAuto() const { return uint32_t(fColonnes) * uint32_t(fLignes); }
  int16_t GetCourant() const { return fCourant; }
  int16_t GetSelection() const { return fSelection; }
  bool GetChange() const { return fChange != 0; }
  bool CadreSurvol() const { return fCadre != 0; }
  BPopupView* GetPopupView() const { return fPopup; }
  EValue* GetValeur() const { return fValeur; }
  uint8_t* GetAutomatique() const { return fAuto; }
  bool Enfonce() const { return fEnfonce; }
  // Whether the display is an 8-bit indexed screen (no inverted current cell there).
  static bool gEcran8Bits;

 protected:
  // Opens the grid window beside the item; false when the window cannot be made.
  bool OuvrirGrille();
  void FermerGrille();
  // Redraws the closed item (and the grid when open) now.
  void Redessiner();
  int32_t HauteurGrille();  // G: the grid's height without the "Auto" strip
  bool AutoLie() const { return fAuto != nullptr; }
  // From the item's coordinates to the open grid's.
  platform::Point VersGrille(platform::Point p) const {
    return platform::Point{p.x - fCoinGrille.x, p.y - fCoinGrille.y};
  }

  ProcItem fProc = nullptr;
  EValue* fValeur = nullptr;
  uint8_t* fAuto = nullptr;
  int16_t fCourant = 0;
  int16_t fColonnes = 1;
  int16_t fLignes = 1;
  int16_t fHauteur = 16;
  int16_t fLargeur = 16;
  int16_t fSelection = 0;
  uint8_t fChange = 0;
  uint8_t fCadre = 0;
  platform::Point fPointSurvol;
  BPopupView* fPopup = nullptr;
  platform::Window* fFenetreGrille = nullptr;
  // Top-left corner of the open grid in the item's coordinates.
  platform::Point fCoinGrille{0, 0};
  bool fEnfonce = false;
};

class BColor : public BPopItem {
 public:
  uint32_t standardSignature() const override { return kSignatureBColor; }
  void InitBColor(int16_t courant, int16_t colonnes, int16_t lignes, int16_t hauteur,
                  int16_t largeur, ProcItem proc, EValue* valeur, uint8_t* automatique);
  void RestoreValue() override;
  void DrawItem(platform::gfx::Surface* s, uint32_t v, double w, double h) override;
  void TrackBegin(platform::Point p) override;
  void TrackContinue(platform::Point p) override;
  void TrackEnd(platform::Point p) override;
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  void DrawPopupView(platform::gfx::Surface* s) override;

  // A swatch of `couleur` in a w × h cell: the colour alone.
  static void DrawItemColor(platform::gfx::Surface* s, uint32_t couleur, double w, double h);
  // The grid position of the table colour nearest to a colour, and the colour of a position.
  static uint32_t PositionDe(uint32_t couleur);
  static uint32_t CouleurDe(uint32_t position);

  uint32_t GetCouleur() const { return fCouleur; }
  uint32_t GetCouleurDepart() const { return fDepart; }
  bool GrilleUtilisee() const { return fGrille != 0; }

 private:
  uint32_t fCouleur = 0;
  uint32_t fDepart = 0;
  uint8_t fGrille = 0;
};

class BSelBr : public BPopItem {
 public:
  uint32_t standardSignature() const override { return kSignatureBSelBr; }
  void DrawItem(platform::gfx::Surface* s, uint32_t v, double w, double h) override;
};

class BSelEp : public BPopItem {
 public:
  uint32_t standardSignature() const override { return kSignatureBSelEp; }
  void DrawItem(platform::gfx::Surface* s, uint32_t v, double w, double h) override;
};

class BSelTx : public BPopItem {
 public:
  uint32_t standardSignature() const override { return kSignatureBSelTx; }
  void DrawItem(platform::gfx::Surface* s, uint32_t v, double w, double h) override;
};

class BExtCot : public BPopItem {
 public:
  uint32_t standardSignature() const override { return kSignatureBExtCot; }
  void InitBExtCot(int16_t courant, int16_t cote, int16_t colonnes, int16_t lignes, int16_t hauteur,
                   int16_t largeur, ProcItem proc, EValue* valeur, uint8_t* automatique);
  void DrawItem(platform::gfx::Surface* s, uint32_t v, double w, double h) override;
  int16_t GetCote() const { return fCote; }

 private:
  int16_t fCote = 0;
};

// The insertion point of a block: 27 points of a reference box (corners, edge midpoints, face
// centres, centre) and the origin marker 27, picked on an axonometric picture of the box.
class BInsertPt : public BPopItem {
 public:
  static constexpr int kNbMarques = 28;
  uint32_t standardSignature() const override { return kSignatureBInsertPt; }
  void InitInsertPt(int16_t courant, ProcItem proc, EValue* valeur);
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  void DrawPopupView(platform::gfx::Surface* s) override;
  void DrawItem(platform::gfx::Surface* s, uint32_t v, double w, double h) override;
  platform::Rect GetItemRect(uint32_t i) override;
  uint32_t GetItem(platform::Point p) override;
  platform::Point GetPopViewSize() override { return platform::Point{120, 100}; }
  // The device position of marker i in the grid.
  void Marque(int i, double* x, double* y) const {
    *x = fMarques[i][0];
    *y = fMarques[i][1];
  }
  // Places the 28 markers for the 120 × 100 grid (done at binding and before drawing).
  void PlacerMarques();

 private:
  double fMarques[kNbMarques][2] = {};
};
