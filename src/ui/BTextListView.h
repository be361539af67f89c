// One-column text lists over a record list: BTextListView paints its rows in alternating colours
// and keeps the selection of rows; BListElemListe (signature 'blel') is bound to a value holding
// the identifier of the current entry, marks that entry, shows each record's use counter and adds,
// deletes and edits records. The layer list and the drawing flag lists derive from them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/framework/View.h"
#include "ui/UBItem.h"

class EValue;
class Liste;
class ElemListe;
class BaseDD;
class TKivDoc;

inline constexpr uint32_t kSignatureBListElemListe = platform::fourCharCode("blel");

// The event a list reports after a click on one of its cells.
inline constexpr int32_t kEvenementCellule = 8;
// Height of every row.
inline constexpr int16_t kHauteurLigne = 16;
// The entries that deleting kept as they are in use, named.
inline constexpr int16_t kMessageEnUsage = 768;

// A use counter in brackets: in full up to 999999, in thousands ("K") up to 999999999, in
// millions ("M") above.
std::string TexteCompteur(uint32_t n);
// A byte count in brackets: in full up to 999999, in thousands ("K") above.
std::string TexteOctets(int32_t n);

struct CouleurLigne {
  double r, g, b;
  bool operator==(const CouleurLigne&) const = default;
};

class BTextListView : public platform::Control {
 public:
  // Row colours: odd rows white, even rows pale blue; selected rows the highlight colour.
  static constexpr CouleurLigne kBlanc{1.0, 1.0, 1.0};
  static constexpr CouleurLigne kBleuPale{61439.0 / 65535, 61439.0 / 65535, 1.0};
  static constexpr CouleurLigne kSurligne{0.71, 0.84, 1.0};

  BTextListView() = default;

  Liste* GetListe() const { return fListe; }
  void SetListe(Liste* liste) { fListe = liste; }

  // ---- Rows ----
  int32_t NbLignes() const { return static_cast<int32_t>(fSelection.size()); }
  // Adds n rows before row `avant` (at the end when 0 or past the end).
  void InsererLignes(int32_t avant, int32_t n);
  void SupprimerLignesFin(int32_t n);
  void SupprimerToutesLignes();
  // A row's place in the view, the rows scrolled off the top counted.
  platform::Rect RectCellule(int32_t ligne) const;
  // The row under a point of the view; 0 when none.
  int32_t LigneA(platform::Point p) const;

  // ---- Scrolling ----
  // Rows that do not all fit scroll: by the wheel, by the scroll bar shown at the right edge,
  // and to bring a row selected from the program into view.
  int32_t PremiereLigneMontree() const { return fDecalage + 1; }
  int32_t NbLignesVisibles() const;
  void Defiler(int32_t decalage);
  void MontrerLigne(int32_t ligne);
  // The width the rows take: the view's less the scroll bar's while it shows.
  int32_t LargeurLignes() const;
  bool doMouseWheel(platform::Point where, int32_t deltaX, int32_t deltaY,
                    platform::Modifiers modifiers) override;

  // ---- Selection ----
  bool EstSelectionnee(int32_t ligne) const;
  // Selects a row; `etendre` keeps the rows already selected.
  void SelectionnerLigne(int32_t ligne, bool etendre, bool surligner = true);
  void DeselectionnerLigne(int32_t ligne);
  void ViderSelection();
  int32_t PremiereSelection() const;
  int32_t DerniereSelection() const;
  // The framework's click rule: a plain click selects the row alone, Shift extends the selection
  // from the last selected row, Command turns the row over.
  void ClicCellule(int32_t ligne, platform::Modifiers modifiers);

  // ---- Drawing ----
  // The colour of a row's background as it is drawn now.
  CouleurLigne CouleurFond(int32_t ligne) const;
  void DrawBackgroundCell(platform::gfx::Surface* s, int32_t ligne, const platform::Rect& r);
  virtual void DrawCell(platform::gfx::Surface* s, int32_t ligne, const platform::Rect& r);
  // Repaints rows towards the selected (true) or unselected look.
  void HighlightCells(const std::vector<int32_t>& lignes, bool selectionne);
  int16_t GetEtatSurlignage() const { return fSurlignage; }
  // Whether a row is drawn selected now: a row of a highlight pass by the look it is repainted
  // towards, any other row (the rest of an area drawn during the pass too) by its selection.
  bool DessineeChoisie(int32_t ligne) const;
  void draw(platform::gfx::Surface* surface, const platform::Rect& area) override;

  // The text of a row; empty without a list or a record there.
  virtual std::string GetItemText(int32_t ligne);
  // The record shown in a row (sorted position); null when none.
  ElemListe* RecordA(int32_t ligne);
  // The document the list works for.
  TKivDoc* Document() const;
  // Its drawing database, which the records ask about their uses; null without a document.
  BaseDD* Base() const;

  // A press: the click point is kept, the selection follows the click rule and the cell event is
  // reported (also for a press below the last row, which only empties the selection).
  bool doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                      platform::Point hysteresis) override;
  platform::Point GetClickPt() const { return fClic; }
  int32_t GetNbClics() const { return fNbClics; }

 protected:
  Liste* fListe = nullptr;
  int16_t fSurlignage = 0;
  std::vector<int32_t> fLignesSurlignees;  // the rows of the highlight pass under way
  std::vector<uint8_t> fSelection;  // per row, selected
  int32_t fAncre = 0;
  platform::Point fClic;
  int32_t fNbClics = 0;

 private:
  void frameChanged(const platform::Rect& oldFrame) override;
  // The bar follows the rows' count and the view's size.
  void AjusterBarre();
  int32_t fDecalage = 0;  // rows scrolled off the top
  platform::ScrollBar* fBarre = nullptr;
};

class BListElemListe : public BTextListView {
 public:
  uint32_t standardSignature() const override { return kSignatureBListElemListe; }
  void IBListElemListe(EValue* valeur, Liste* liste, ProcItem proc);
  bool StoreValue();
  void RestoreValue();
  void Add();
  void Delete();
  void Edit();
  std::string GetItemText(int32_t ligne) override;
  void DrawCell(platform::gfx::Surface* s, int32_t ligne, const platform::Rect& r) override;
  void doEvent(int32_t eventNumber, platform::EventHandler* source) override;
  EValue* GetValeur() const { return fValeur; }
  ProcItem GetProc() const { return fProc; }
  // Only a click in the mark column (the leftmost 12 pixels) changes the value; a click on the
  // name selects the row alone (the units page: a unit is looked at before it is made current).
  void ChoixParLaMarque() { fChoixParLaMarque = true; }

 protected:
  // Rows until there is one per displayable record (re-sorted first).
  void AjusterLignes(bool avantPremiere);
  EValue* fValeur = nullptr;
  ProcItem fProc = nullptr;
  bool fChoixParLaMarque = false;
};
