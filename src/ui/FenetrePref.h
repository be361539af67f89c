// The preference windows: 'PRF1' (the document's setting pages), 'PRF2' (its list pages) and 'PRFA'
// (the application's pages), each a page list 'LPRF', a page pop-up 'MPRF' and one page view
// 'oprf' made from the 'View' template that bears the page's command number. The page tables,
// the page list view ('lprf'), the opening of a page and the pages remembered for the next opening.
#pragma once

#include <cstdint>

#include "ui/BTextListView.h"

class TKivDoc;
namespace platform {
class Window;
}

inline constexpr uint32_t kSignatureListPref = platform::fourCharCode("lprf");
// The window's OK button ('bfin'): the pages take each change as it is made, so it only closes the
// window, once the click is over.
inline constexpr uint32_t kSignatureFinPref = platform::fourCharCode("bfin");
class BoutonFinPref : public platform::Control {
 public:
  uint32_t controlKind() const override { return platform::kButtonSignature; }
  void hit() override;
};
inline constexpr int16_t kGabaritFenetrePref = 1011;
// The units page, where a click on a unit's name only selects its row.
inline constexpr int16_t kPageUnites = 32113;

// One page of a window: its command number (also its template) and the message naming it.
struct PagePref {
  int16_t commande;
  int16_t message;
};

extern const PagePref gPictPref1DocList[8];
extern const PagePref gPictPref2DocList[10];
extern const PagePref gPictPref1DocLayoutList[6];
extern const PagePref gPictPref2DocLayoutList[5];
extern const PagePref gPictPrefAppList[4];

// Titles of the three windows.
inline constexpr int16_t kMessageTitrePRF1 = 249;
inline constexpr int16_t kMessageTitrePRF2 = 250;
inline constexpr int16_t kMessageTitrePRFA = 270;

// The application's page group: 32198 opens the last page shown (first the colours page, 32119).
int16_t GetLastPreferenceAppCommandNumber();
void SetLastPreferenceAppCommandNumber(int16_t commande);

// The page list: one row per page of its table, showing the page's label; a click on a row posts
// the row's page command to the window's document (to the application without one).
class TKiVListPrefView : public BListElemListe {
 public:
  uint32_t standardSignature() const override { return kSignatureListPref; }

  // Fills the list and the pop-up on the first call, then puts the page `commande` in place of
  // the page shown.
  void SetPictList(const PagePref* table, int16_t nb, int16_t commande, TKivDoc* doc);
  // The page shown now; 0 before the first one.
  int16_t GetPage() const { return fPage; }
  const PagePref* GetTable() const { return fTable; }
  int16_t GetNb() const { return fNb; }
  // The row (from 1) of a page command in the table; 0 when the table does not list it.
  int16_t LigneDe(int16_t commande) const;

  std::string GetItemText(int32_t ligne) override;
  void DrawCell(platform::gfx::Surface* s, int32_t ligne, const platform::Rect& r) override;
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;

 private:
  const PagePref* fTable = nullptr;
  int16_t fNb = 0;
  int16_t fPage = 0;
};

// The pop-up 'MPRF': the page at the chosen position is posted as a command.
void ActionMenuPref(void* popup);

// Shows page `commande` in `fenetre`, making the window from template 1011 when none is given
// (identifier `id`, title message `titre`, placed at `cadre` when its four coordinates are not 0);
// the window, or null when it cannot be made.
platform::Window* SelectPalKivPref(platform::Window* fenetre, int16_t commande,
                                   const PagePref* table, int16_t nb, uint32_t id, int16_t titre,
                                   const int32_t cadre[4], TKivDoc* doc);
// The document's windows 'PRF1' and 'PRF2' on a page (the document's kind chooses the table).
platform::Window* SelectPalPref1(TKivDoc& doc, int16_t commande);
platform::Window* SelectPalPref2(TKivDoc& doc, int16_t commande);
// The application's window 'PRFA' on a page.
platform::Window* SelectPalPrefApp(int16_t commande);

// The open window of that identifier: of the document, or of the application when doc is null.
platform::Window* FenetrePref(TKivDoc* doc, uint32_t id);
// Closes that window after the current event, when it is still open.
void FermerPrefApres(TKivDoc* doc, uint32_t id);
// The page list of a window; null when it has none.
TKiVListPrefView* ListePref(platform::View* vue);
// The page view shown in a window ('oprf'); null when none.
platform::View* PagePrefCourante(platform::Window* fenetre);
