// The text list views: rows, selection, alternating row colours, and the value-bound list of
// records with its mark, use counters, adding, deleting and editing.
#include "ui/BTextListView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/TKivDoc.h"
#include "database/BddListe.h"
#include "foundation/EValue.h"
#include "foundation/Liste.h"
#include "foundation/Messages.h"
#include "platform/Text.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Surface.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::gfx::Surface;

// The width of a list's scroll bar.
constexpr int32_t kLargeurBarre = 15;

// The scroll bar of a list: its value is the number of rows scrolled off the top.
class BarreListe : public platform::ScrollBar {
 public:
  // The list must outlive its bar, which keeps a plain pointer to it. AjusterBarre adds the bar as
  // a subview of that same list.
  explicit BarreListe(BTextListView* liste) : fListe(liste) {}
  // A move of the bar goes through Defiler, so it meets the same limits as the wheel and
  // MontrerLigne.
  void doScroll(int32_t, int32_t nouvelle) override { fListe->Defiler(nouvelle); }

 private:
  BTextListView* fListe;
};

// The check mark of Mac Roman.
constexpr char kCoche = static_cast<char>(0xC3);

void DessinerTexteGauche(Surface* s, const Rect& r, const std::string& texte) {
  if (s == nullptr || texte.empty()) return;
  s->setFillColour(0, 0, 0, 1);
  s->showText(r.left, r.bottom - 2, 0, 0, 1, "Liberation Sans", 11,
              platform::shownTextToUtf16(texte));
}

void DessinerTexteDroite(Surface* s, const Rect& r, const std::string& texte) {
  if (s == nullptr || texte.empty()) return;
  s->setFillColour(0, 0, 0, 1);
  // The width is an estimate of 6 units per byte, not a measure of the glyphs: "[123]" has 5
  // characters, so it starts 30 units left of the right edge.
  const double largeur = 6.0 * double(texte.size());
  s->showText(r.right - largeur, r.bottom - 2, 0, 0, 1, "Liberation Sans", 11,
              platform::shownTextToUtf16(texte));
}

}  // namespace

// Divisions truncate, so 1234567 gives "[1234K]" and 2500000000 gives "[2500M]". The longest
// result fits easily in the 24 characters.
std::string TexteCompteur(uint32_t n) {
  char texte[24];
  if (n <= 999999)
    std::snprintf(texte, sizeof texte, "[%u]", n);
  else if (n <= 999999999)
    std::snprintf(texte, sizeof texte, "[%uK]", n / 1000);
  else
    std::snprintf(texte, sizeof texte, "[%uM]", n / 1000000);
  return texte;
}

std::string TexteOctets(int32_t n) {
  char texte[24];
  // Negative counts fall in the second branch and are written in full; 1500000 gives "[1500K]".
  if (n > 999999)
    std::snprintf(texte, sizeof texte, "[%dK]", n / 1000);
  else
    std::snprintf(texte, sizeof texte, "[%d]", n);
  return texte;
}

// ---- Rows and selection ---------------------------------------------------------------------

void BTextListView::InsererLignes(int32_t avant, int32_t n) {
  if (n <= 0) return;
  // Turns the 1-based row into a 0-based index into fSelection: avant = 1 gives 0, the very top,
  // while 0 or a row past the end gives NbLignes(), which appends. The new rows start unselected,
  // and the flags below them move down with their rows.
  const int32_t position = avant <= 0 || avant > NbLignes() ? NbLignes() : avant - 1;
  fSelection.insert(fSelection.begin() + position, size_t(n), uint8_t{0});
  // The anchor stays on its row, which may have moved down.
  if (fAncre > position) fAncre += n;
  AjusterBarre();
  invalidateAll();
}

void BTextListView::SupprimerLignesFin(int32_t n) {
  // Clamped so that asking for more rows than there are empties the list, and a negative count
  // removes nothing.
  n = std::clamp(n, 0, NbLignes());
  fSelection.resize(fSelection.size() - size_t(n));
  // An anchor on a row that went is no anchor: the next Shift-click selects its row alone.
  if (fAncre > NbLignes()) fAncre = 0;
  AjusterBarre();
  invalidateAll();
}

void BTextListView::SupprimerToutesLignes() {
  fSelection.clear();
  fAncre = 0;
  AjusterBarre();
  invalidateAll();
}

Rect BTextListView::RectCellule(int32_t ligne) const {
  // With 3 rows scrolled off, row 5 starts at (5 - 1 - 3) * 16 = 16. Rows above the first one
  // shown get a negative top.
  const int32_t haut = (ligne - 1 - fDecalage) * kHauteurLigne;
  return Rect{0, haut, LargeurLignes(), haut + kHauteurLigne};
}

int32_t BTextListView::LigneA(Point p) const {
  if (p.y < 0 || p.x < 0 || p.x >= LargeurLignes()) return 0;
  // The inverse of RectCellule: with no scrolling, y = 40 gives 40 / 16 + 1 = row 3. The negative
  // y was refused before, as division would round it towards zero and hit the first row.
  const int32_t ligne = p.y / kHauteurLigne + 1 + fDecalage;
  return ligne <= NbLignes() ? ligne : 0;
}

// ---- Scrolling ------------------------------------------------------------------------------

int32_t BTextListView::NbLignesVisibles() const {
  // Only whole rows count, and at least one, so a view lower than a row can still scroll and page.
  return std::max(1, frame().height() / kHauteurLigne);
}

int32_t BTextListView::LargeurLignes() const {
  return fBarre != nullptr && fBarre->isShown() ? frame().width() - kLargeurBarre : frame().width();
}

void BTextListView::Defiler(int32_t decalage) {
  // The largest offset puts the last row at the bottom of the view: 30 rows with 10 visible stop
  // at 20. A list that fits stays at 0.
  decalage = std::clamp(decalage, 0, std::max(0, NbLignes() - NbLignesVisibles()));
  if (decalage == fDecalage) return;
  // The offset is set before the bar is told, so if the bar reports the new value back through
  // doScroll, the equality test above ends the exchange.
  fDecalage = decalage;
  if (fBarre != nullptr && fBarre->value() != decalage) fBarre->setValue(decalage);
  invalidateAll();
}

void BTextListView::MontrerLigne(int32_t ligne) {
  if (ligne < 1 || ligne > NbLignes()) return;
  // Scrolls by the least that shows the row. With 10 visible rows and no offset, row 15 gives an
  // offset of 5, so rows 6 to 15 show; a row already in view moves nothing.
  if (ligne - 1 < fDecalage)
    Defiler(ligne - 1);
  else if (ligne > fDecalage + NbLignesVisibles())
    Defiler(ligne - NbLignesVisibles());
}

bool BTextListView::doMouseWheel(Point, int32_t, int32_t deltaY, platform::Modifiers) {
  if (deltaY == 0 || NbLignes() <= NbLignesVisibles()) return false;
  // One notch (120 units) scrolls three rows, against the wheel's direction.
  const int32_t pas = -3 * deltaY / 120;
  // A delta too small for a whole row still moves one: 30 units give -90 / 120 = 0, so the list
  // goes up by one row, while 120 units give -3. Defiler stops it at both ends.
  Defiler(fDecalage + (pas != 0 ? pas : (deltaY > 0 ? -1 : 1)));
  return true;
}

void BTextListView::frameChanged(const Rect&) { AjusterBarre(); }

void BTextListView::AjusterBarre() {
  // The surplus is both the test for needing a bar and the top of its range, as the bar's value is
  // the count of rows scrolled off.
  const int32_t surplus = NbLignes() - NbLignesVisibles();
  if (surplus <= 0) {
    if (fBarre != nullptr) fBarre->show(false, false);
    fDecalage = 0;
    return;
  }
  // The bar is made once, the first time the rows do not fit, and afterwards only hidden or shown
  // again.
  if (fBarre == nullptr)
    fBarre = static_cast<platform::ScrollBar*>(addSubView(std::make_unique<BarreListe>(this)));
  fBarre->setFrame(Rect{frame().width() - kLargeurBarre, 0, frame().width(), frame().height()},
                   false);
  fBarre->setPageSize(NbLignesVisibles());
  fBarre->setRange(0, surplus);
  fBarre->show(true, false);
  // After rows go or the view grows, the old offset may lie past the end: 15 rows with 10 visible
  // bring an offset of 20 back to 5.
  if (fDecalage > surplus) fDecalage = surplus;
  fBarre->setValue(fDecalage, false);
}

bool BTextListView::EstSelectionnee(int32_t ligne) const {
  return ligne >= 1 && ligne <= NbLignes() && fSelection[size_t(ligne - 1)] != 0;
}

void BTextListView::SelectionnerLigne(int32_t ligne, bool etendre, bool surligner) {
  // The old selection is emptied before the row is checked, so a row out of range without
  // `etendre` leaves nothing selected.
  if (!etendre) ViderSelection();
  if (ligne < 1 || ligne > NbLignes()) return;
  fSelection[size_t(ligne - 1)] = 1;
  // The row becomes the anchor from which the next Shift-click extends.
  fAncre = ligne;
  if (surligner) {
    MontrerLigne(ligne);
    HighlightCells({ligne}, true);
  }
}

void BTextListView::DeselectionnerLigne(int32_t ligne) {
  if (ligne < 1 || ligne > NbLignes()) return;
  fSelection[size_t(ligne - 1)] = 0;
  invalidate(RectCellule(ligne));
}

void BTextListView::ViderSelection() {
  std::fill(fSelection.begin(), fSelection.end(), uint8_t{0});
  invalidateAll();
}

int32_t BTextListView::PremiereSelection() const {
  for (int32_t r = 1; r <= NbLignes(); ++r)
    if (EstSelectionnee(r)) return r;
  return 0;
}

int32_t BTextListView::DerniereSelection() const {
  for (int32_t r = NbLignes(); r >= 1; --r)
    if (EstSelectionnee(r)) return r;
  return 0;
}

void BTextListView::ClicCellule(int32_t ligne, platform::Modifiers modifiers) {
  if (ligne == 0) {
    // A click on no row empties the selection, unless Shift or Command is held, which keeps it.
    if ((modifiers & (platform::kShiftKey | platform::kCommandKey)) == 0) ViderSelection();
    return;
  }
  if ((modifiers & platform::kCommandKey) != 0) {
    if (EstSelectionnee(ligne))
      DeselectionnerLigne(ligne);
    else
      SelectionnerLigne(ligne, true);
    return;
  }
  // Selects each row between the anchor and the click, in either direction, and adds them to those
  // already selected. The anchor stays, so further Shift-clicks start from the same row. Without a
  // valid anchor the click counts as a plain one.
  if ((modifiers & platform::kShiftKey) != 0 && fAncre >= 1 && fAncre <= NbLignes()) {
    const int32_t de = std::min(fAncre, ligne), a = std::max(fAncre, ligne);
    for (int32_t r = de; r <= a; ++r) fSelection[size_t(r - 1)] = 1;
    invalidateAll();
    return;
  }
  SelectionnerLigne(ligne, false);
}

// ---- Drawing --------------------------------------------------------------------------------

bool BTextListView::DessineeChoisie(int32_t ligne) const {
  if (fSurlignage != 0 &&
      std::find(fLignesSurlignees.begin(), fLignesSurlignees.end(), ligne) != fLignesSurlignees.end())
    return fSurlignage == 2;
  return EstSelectionnee(ligne);
}

CouleurLigne BTextListView::CouleurFond(int32_t ligne) const {
  if (DessineeChoisie(ligne)) return kSurligne;
  // The colour follows the row number, not the place on screen, so a row keeps its colour while
  // the list scrolls.
  return ligne % 2 == 1 ? kBlanc : kBleuPale;
}

void BTextListView::DrawBackgroundCell(Surface* s, int32_t ligne, const Rect& r) {
  if (s == nullptr) return;
  const CouleurLigne c = CouleurFond(ligne);
  s->saveState();
  s->setFillColour(c.r, c.g, c.b, 1);
  s->fillRect(r.left, r.top, r.width(), r.height());
  s->restoreState();
}

void BTextListView::DrawCell(Surface* s, int32_t ligne, const Rect& r) {
  DrawBackgroundCell(s, ligne, r);
  Rect t{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  DessinerTexteGauche(s, t, GetItemText(ligne));
}

void BTextListView::HighlightCells(const std::vector<int32_t>& lignes, bool selectionne) {
  // The update may draw more than these rows (the whole list when it was all to be drawn
  // anyway): only these take the look of the pass.
  fSurlignage = selectionne ? 2 : 1;
  // The rows must be recorded before update(), as DessineeChoisie reads them while cells are
  // drawn; both fields are reset afterwards so that later drawing goes by the selection alone.
  fLignesSurlignees = lignes;
  for (int32_t r : lignes) invalidate(RectCellule(r));
  if (window() != nullptr) update();
  fSurlignage = 0;
  fLignesSurlignees.clear();
}

void BTextListView::draw(Surface* s, const Rect&) {
  if (s == nullptr) return;
  s->setFillColour(1, 1, 1, 1);
  s->fillRect(0, 0, frame().width(), frame().height());
  if (fListe == nullptr) return;
  for (int32_t r = fDecalage + 1; r <= NbLignes(); ++r) {
    const Rect cellule = RectCellule(r);
    // The test is on the top of the cell, so a last row that is partly visible is still drawn.
    if (cellule.top >= frame().height()) break;
    if (cellule.width() > 0) DrawCell(s, r, cellule);
  }
}

std::string BTextListView::GetItemText(int32_t ligne) {
  ElemListe* e = RecordA(ligne);
  if (e == nullptr) return {};
  return NomMontre(e, fListe);
}

ElemListe* BTextListView::RecordA(int32_t ligne) {
  if (fListe == nullptr || ligne < 1) return nullptr;
  return fListe->GetElementTrier(uint32_t(ligne));
}

TKivDoc* BTextListView::Document() const {
  return dynamic_cast<TKivDoc*>(const_cast<BTextListView*>(this)->document());
}

BaseDD* BTextListView::Base() const {
  TKivDoc* doc = Document();
  return doc != nullptr ? doc->GetBase() : nullptr;
}

bool BTextListView::doMouseCommand(Point where, const platform::MouseEvent& event, Point) {
  // The point and the click count are kept and the selection changed before the event is sent,
  // because the handler in BListElemListe reads all three.
  fClic = where;
  fNbClics = event.clickCount;
  ClicCellule(LigneA(where), event.modifiers);
  doEvent(kEvenementCellule, this);
  return true;
}

// ---- The value-bound list -------------------------------------------------------------------

void BListElemListe::IBListElemListe(EValue* valeur, Liste* liste, ProcItem proc) {
  fValeur = valeur;
  fListe = liste;
  fProc = proc;
}

bool BListElemListe::StoreValue() {
  if (fValeur == nullptr) return false;
  // With several rows selected the lowest one on screen counts, and with none the value becomes 0.
  // The identifier is read before the list is unlocked.
  ElemListe* e = RecordA(DerniereSelection());
  EcrireEntier(fValeur, e != nullptr ? e->GetID() : 0);
  if (fListe != nullptr) fListe->Unlock();
  invalidateAll();
  return true;
}

void BListElemListe::AjusterLignes(bool avantPremiere) {
  if (fListe == nullptr) return;
  // Sorting comes before counting, so the number of rows matches the order RecordA reads. With 4
  // rows and 6 records, 2 rows are added, at the top when `avantPremiere` is set, which pushes the
  // selection flags down with the old rows.
  fListe->Trier(3);
  const int32_t voulu = static_cast<int32_t>(fListe->GetNbElemTrier());
  if (NbLignes() > voulu) SupprimerLignesFin(NbLignes() - voulu);
  if (NbLignes() < voulu) InsererLignes(avantPremiere ? 1 : 0, voulu - NbLignes());
}

void BListElemListe::RestoreValue() {
  AjusterLignes(false);
  invalidateAll();
}

void BListElemListe::Add() {
  if (fListe != nullptr) {
    const uint32_t id = fListe->DialAdd(Document());
    if (id != 0) {
      // The new record takes its place in the sorted rows: its row is the one showing its
      // identifier, whatever the order.
      AjusterLignes(false);
      int32_t ligne = 0;
      for (int32_t r = 1; r <= NbLignes() && ligne == 0; ++r) {
        ElemListe* e = RecordA(r);
        if (e != nullptr && e->GetID() == id) ligne = r;
      }
      fListe->Unlock();
      SelectionnerLigne(ligne, false);
      invalidateAll();
    }
  }
  StoreValue();
}

void BListElemListe::Delete() {
  if (fListe == nullptr || PremiereSelection() == 0) return;
  const int32_t avant = static_cast<int32_t>(fListe->GetNbElemTrier());
  int32_t restants = avant;
  // The records kept because something uses them, named to the user in row order.
  std::vector<std::string> utilises;
  // Going from the bottom up keeps the positions still to be visited valid, even if a deletion
  // shifts the rows below it.
  for (int32_t r = avant; r >= 1; --r) {
    if (!EstSelectionnee(r)) continue;
    ElemListe* e = RecordA(r);
    // The last record is never deleted: with 3 unused records all selected, rows 3 and 2 go and
    // row 1 stays.
    if (e == nullptr || restants <= 1) continue;
    if (e->IsNotUsed(Base()) == 0) {
      char nom[256] = {};
      e->GetName(nom);
      utilises.insert(utilises.begin(), "\"" + std::string(nom, strnlen(nom, sizeof nom)) + "\"");
      continue;
    }
    // A record marked deleted goes, whatever its Effacer answers (a unit's answers 0): its row
    // goes with it, or the rows would outnumber the records shown and show deleted ones.
    e->Effacer();
    // Counts only what really became deletable, as this number decides how many rows are removed
    // below.
    if (e->EstEffacable()) --restants;
  }
  fListe->Unlock();
  fListe->Compacter();
  // The flags belong to positions, not to records, so they are cleared before rows are cut from
  // the end; otherwise they would mark other records.
  ViderSelection();
  const int32_t partis = avant - restants;
  if (partis > 0) {
    SupprimerLignesFin(partis);
    fListe->Modified(1);
  }
  fListe->Trier(3);
  if (!utilises.empty()) {
    std::string noms;
    for (const std::string& n : utilises) noms += (noms.empty() ? "" : ", ") + n;
    Alerte(kMessageEnUsage, noms.c_str());
  }
}

void BListElemListe::Edit() {
  const int32_t ligne = DerniereSelection();
  if (ligne == 0 || fListe == nullptr) return;
  if (ElemListe* e = RecordA(ligne)) e->EditPlus(Document(), fListe);
  fListe->Unlock();
  invalidate(RectCellule(ligne));
}

std::string BListElemListe::GetItemText(int32_t ligne) {
  ElemListe* e = RecordA(ligne);
  if (e == nullptr) return {};
  const std::string nom = NomMontre(e, fListe);
  const bool courant = fValeur != nullptr && int64_t(e->GetID()) == LireEntier(fValeur);
  // The braces build a string of two characters, the mark and a space; parentheses would choose
  // the constructor that takes a count and a fill character.
  return (courant ? std::string{kCoche, ' '} : std::string("   ")) + nom;
}

void BListElemListe::DrawCell(Surface* s, int32_t ligne, const Rect& r) {
  DrawBackgroundCell(s, ligne, r);
  const Rect t{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  DessinerTexteGauche(s, t, GetItemText(ligne));
  auto* compte = dynamic_cast<SElemListe*>(RecordA(ligne));
  if (compte != nullptr && compte->GetCompteur() != 0)
    DessinerTexteDroite(s, t, TexteCompteur(static_cast<uint32_t>(compte->GetCompteur())));
  // Unlocked last, once the name and the counter have both been read from the record.
  if (fListe != nullptr) fListe->Unlock();
}

void BListElemListe::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (eventNumber != kEvenementCellule || source != this) {
    BTextListView::doEvent(eventNumber, source);
    return;
  }
  // A double click only edits: the value is not stored and the callback is not run for it.
  if (fNbClics >= 2) {
    Edit();
    return;
  }
  // When the choice is by the mark, a click on the name skips the store but still runs the
  // callback below, which can react to the selected row.
  if (!fChoixParLaMarque || fClic.x <= 11) StoreValue();
  if (fProc != nullptr) fProc(this);
  invalidateAll();
}
