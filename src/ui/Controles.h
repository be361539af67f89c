// The framework controls that the dialog items derive from and that the platform's framework does
// not offer itself: the pop-up menu, the slider, the up-down arrows and the disclosure triangle.
// They draw through the drawing interface and report their events (doEvent) like the framework's
// buttons. A pop-up menu opens through the installed menu chooser: a real menu in the program, a
// scripted answer in tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/View.h"

namespace ui {

inline constexpr uint32_t kPopupKind = platform::fourCharCode("popp");
inline constexpr uint32_t kSliderKind = platform::fourCharCode("slid");
inline constexpr uint32_t kUpDownKind = platform::fourCharCode("updn");
inline constexpr uint32_t kDisclosureKind = platform::fourCharCode("disc");

// Event that a slider or an up-down control reports when the user changed it.
inline constexpr int32_t kControlChanged = 2;

// Draws `text` (Mac Roman) in the plain face at (x, y), y the base line.
void DessinerTexte(platform::gfx::Surface* s, double x, double y, const std::string& text);
// A frame one pixel wide inside r, in grey levels (0 black, 1 white).
void DessinerCadre(platform::gfx::Surface* s, const platform::Rect& r, double gris);

class TPopup;

// What opens a pop-up menu and says which item the user chose.
class ChoixMenu {
 public:
  virtual ~ChoixMenu() = default;
  // The position (from 1) chosen in `menu`, or 0 when the user chose nothing.
  virtual int32_t Choisir(TPopup& menu, platform::Modifiers modifiers) = 0;
};
// The installed chooser (kept by the caller); none by default, and then a click chooses nothing.
void InstallerChoixMenu(ChoixMenu* choix);
ChoixMenu* ChoixMenuInstalle();

// One item of a pop-up menu.
struct ItemMenu {
  std::string texte;  // Mac Roman bytes; empty for a separator
  int32_t commande = 0;
  bool separateur = false;
  bool coche = false;
  bool actif = true;
};

// A pop-up menu: its items (from the template's "items" setting, texts separated by ';', "-" for a
// separator, and the commands of "commands" in the same order) and the current item, the control's
// value (from 1; 0 when none). A press opens the menu; a choice becomes the current item and the
// menu reports the pop-up hit.
class TPopup : public platform::Control {
 public:
  uint32_t controlKind() const override { return kPopupKind; }
  void readTemplate(const platform::ViewNode& node) override;
  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;

  // Positions are 32-bit: a menu bound to a list holds one item per record, and a document may
  // hold tens of thousands of layer presets.
  int32_t NbItems() const { return static_cast<int32_t>(fItems.size()); }
  const ItemMenu& Item(int32_t position) const { return fItems.at(size_t(position) - 1); }
  ItemMenu& Item(int32_t position) { return fItems.at(size_t(position) - 1); }
  const std::vector<ItemMenu>& Items() const { return fItems; }
  void SupprimerItems();
  void AjouterItem(const std::string& texte, int32_t commande = 0);
  void AjouterSeparateur();
  int32_t ItemCourant() const { return value(); }
  void SetItemCourant(int32_t position, bool redraw = true);

 protected:
  // Opens the menu and takes the choice; true when an item was chosen.
  bool SuivreMenu(platform::Modifiers modifiers);
  // The text the closed menu shows.
  virtual std::string TexteFerme() const;

 private:
  std::vector<ItemMenu> fItems;
};

// A horizontal slider: its value within its range follows the pointer while pressed; the release
// reports kControlChanged wherever it falls.
class TSlider : public platform::Control {
 public:
  uint32_t controlKind() const override { return kSliderKind; }
  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  // The value at `x` pixels from the left.
  int32_t ValeurA(int32_t x) const;
  // The user moved the slider to `valeur`: the value, then the event.
  void Deplacer(int32_t valeur);
};

// Up-down arrows working on a number field of the same window, named by the "field" setting: a
// press on the upper half adds one to the field's number, on the lower half takes one away, kept
// within the control's range; then the control reports kControlChanged.
class TUpDownControl : public platform::Control {
 public:
  uint32_t controlKind() const override { return kUpDownKind; }
  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  // The linked number field; null when the window has none.
  platform::Control* ChampLie() const;
  // One step up (+1) or down (-1).
  void Pas(int32_t sens);
};

// A disclosure triangle: value 1 open, 0 closed (open when the template says nothing); a click
// turns it over and reports the disclosure event (20).
class TDisclosureTriangle : public platform::Control {
 public:
  uint32_t controlKind() const override { return kDisclosureKind; }
  void readTemplate(const platform::ViewNode& node) override;
  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  void hit() override;
};

}  // namespace ui
