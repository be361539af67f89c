// The layer list view: rows of layers with their state boxes, the click zones, the name filter,
// adding, deleting, hiding and renaming layers.
#include "ui/TKiVCalqueList.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ChampsTexteDial.h"
#include "database/ECalque.h"
#include "foundation/Messages.h"
#include "params/PreferenceDoc.h"
#include "platform/Text.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Services.h"
#include "platform/gfx/Surface.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::gfx::Surface;

// Used on both the name and the pattern in Cache, so the filter ignores case. In the default "C"
// locale only a to z change; an accented Mac Roman byte stays as it is and must match exactly.
std::string Majuscules(std::string texte) {
  for (char& c : texte)
    if (std::islower(static_cast<unsigned char>(c))) c = static_cast<char>(std::toupper(c));
  return texte;
}

// A state box: the state's mark when it is the layer's, else an empty frame.
void BoiteEtat(Surface* s, const Rect& r, int16_t etat, bool plein) {
  // The frame is drawn whether or not the box holds the layer's state. The half-unit offsets
  // centre the one-unit line on whole pixels, which keeps it sharp.
  s->setLineWidth(1);
  s->setStrokeColour(0, 0, 0, 1);
  s->beginPath();
  s->moveToPoint(r.left + 0.5, r.top + 0.5);
  s->addLineToPoint(r.right - 0.5, r.top + 0.5);
  s->addLineToPoint(r.right - 0.5, r.bottom - 0.5);
  s->addLineToPoint(r.left + 0.5, r.bottom - 0.5);
  s->closePath();
  s->strokePath();
  if (!plein) return;
  // Active: a black square; visible: an eye-like disc; hidden: a cross.
  switch (etat) {
    case kCalqueActif:
      s->setFillColour(0, 0, 0, 1);
      s->fillRect(r.left + 2, r.top + 2, r.width() - 4, r.height() - 4);
      break;
    case kCalqueVisible:
      s->setFillColour(0, 0.45, 0, 1);
      s->beginPath();
      s->addArc((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, r.width() / 2.0 - 1.5, 0,
                6.2832);
      s->fillPath();
      break;
    default:
      s->setStrokeColour(0.7, 0, 0, 1);
      s->beginPath();
      s->moveToPoint(r.left + 2, r.top + 2);
      s->addLineToPoint(r.right - 2, r.bottom - 2);
      s->moveToPoint(r.right - 2, r.top + 2);
      s->addLineToPoint(r.left + 2, r.bottom - 2);
      s->strokePath();
      break;
  }
}

}  // namespace

// The list must be set before the rows are counted, since NbAffiches reads it. A null base gives a
// null list and so an empty view; the last two arguments are not used here.
void TKiVCalqueList::InitCalqueList(BaseDD* base, EUShort*, ProcItem) {
  fBase = base;
  fListe = base != nullptr ? base->GetListeCalque() : nullptr;
  SupprimerToutesLignes();
  InsererLignes(0, NbAffiches());
}

int32_t TKiVCalqueList::NbAffiches() {
  return fListe != nullptr ? static_cast<int32_t>(fListe->GetNbElemTrier()) : 0;
}

// The cast is unchecked: the records of this view's list have to be layers. A row stands for a
// position in the sorted list, so after a sort or a compaction the same row number can give
// another layer.
ECalque* TKiVCalqueList::CalqueA(int32_t ligne) { return static_cast<ECalque*>(RecordA(ligne)); }

// The zones are counted back from the right edge, 14 units per box. With rows 200 wide, h up to
// 158 is the name, 159 to 171 active, 172 to 185 visible, and 186 onward hidden. DrawCell places
// its boxes at 40, 26 and 12 from the right, so the two sets of offsets must change together.
int16_t TKiVCalqueList::ZoneClic(int32_t h) const {
  const int32_t R = LargeurLignes();
  if (h <= R - 42) return 0;
  if (h < R - 28) return kCalqueActif;
  if (h < R - 14) return kCalqueVisible;
  return kCalqueCache;
}

void TKiVCalqueList::MarquerSelection() {
  for (int32_t r = 1; r <= NbLignes(); ++r)
    if (ECalque* c = CalqueA(r)) c->SetMarqueListe(EstSelectionnee(r) ? 1 : 0);
  if (fListe != nullptr) fListe->Unlock();
}

// Sorts first, then corrects only the number of rows: with 5 rows and 7 displayed layers it
// inserts 2, with 9 rows it removes 2 from the end. Which rows go does not matter, as the content
// is looked up by position when drawn.
void TKiVCalqueList::AjusterLignes() {
  if (fListe == nullptr) return;
  fListe->Trier(3);
  const int32_t voulu = NbAffiches();
  if (NbLignes() > voulu) SupprimerLignesFin(NbLignes() - voulu);
  if (NbLignes() < voulu) InsererLignes(1, voulu - NbLignes());
}

void TKiVCalqueList::MAJAffichable() {
  AjusterLignes();
  // Everything is redrawn even when the row count is unchanged, because the sort may have put
  // other layers in the same rows.
  invalidateAll();
}

void TKiVCalqueList::DrawCell(Surface* s, int32_t ligne, const Rect& r) {
  DrawBackgroundCell(s, ligne, r);
  ECalque* c = CalqueA(ligne);
  if (c == nullptr) return;
  // The mark is refreshed before the surface is tested, so a call with a null surface still
  // updates the layer and unlocks the list. Name, state and size are copied out before the unlock.
  c->SetMarqueListe(EstSelectionnee(ligne) ? 1 : 0);
  char nom[kTailleNomCalque + 1] = {};
  c->GetName(nom);
  const int16_t etat = c->GetState();
  const int32_t octets = c->GetTailleUtilise();
  if (fListe != nullptr) fListe->Unlock();
  if (s == nullptr) return;
  s->setFillColour(0, 0, 0, 1);
  s->showText(r.left + 2, r.bottom - 4, 0, 0, 1, "Liberation Sans", 11,
              platform::macRomanToUtf16(nom));
  const std::string compte = TexteOctets(octets);
  // Right-aligns the byte count by allowing 6 units a character: a text of 5 characters starts 72
  // units left of the row's right edge, ending about where the state boxes' zone begins.
  s->showText(r.right - 42 - 6.0 * double(compte.size()), r.bottom - 4, 0, 0, 1, "Liberation Sans",
              11, platform::macRomanToUtf16(compte));
  // A state outside the three known ones leaves the row without boxes. Below, box k stands for
  // state k + 1, which relies on the states being numbered 1 to 3 in drawing order.
  if (etat < kCalqueActif || etat > kCalqueCache) return;
  const int32_t gauches[3] = {r.right - 40, r.right - 26, r.right - 12};
  for (int16_t k = 0; k < 3; ++k)
    BoiteEtat(s, Rect{gauches[k], r.top + 3, gauches[k] + 10, r.top + 13}, int16_t(k + 1),
              etat == k + 1);
}

void TKiVCalqueList::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (eventNumber != kEvenementCellule || source != this) {
    BTextListView::doEvent(eventNumber, source);
    return;
  }
  // The marks are brought up to date before the click is interpreted, whichever branch follows.
  MarquerSelection();
  if (fListe == nullptr) return;
  const platform::Modifiers mods = platform::keyboardState().modifiers();
  const int16_t etat = ZoneClic(fClic.x);
  TKivDoc* doc = Document();
  if (etat != 0) {
    // Shift is tested before Option, so with both held only the selected rows change. With
    // neither, the last selected row alone takes the state.
    if ((mods & platform::kShiftKey) != 0) {
      for (int32_t r = 1; r <= NbLignes(); ++r)
        if (EstSelectionnee(r))
          if (ECalque* c = CalqueA(r)) c->SetState(etat);
    } else if ((mods & platform::kOptionKey) != 0) {
      for (int32_t r = 1; r <= NbLignes(); ++r)
        if (ECalque* c = CalqueA(r)) c->SetState(etat);
    } else if (ECalque* c = CalqueA(DerniereSelection())) {
      c->SetState(etat);
    }
    fListe->Unlock();
    invalidateAll();
    if (fBase != nullptr) fBase->CacherParCalque();
    // Layer states reach the elements as flags that no count follows.
    if (doc != nullptr && fRetracerAuto != nullptr && *fRetracerAuto != 0) doc->Tracer(2);
    return;
  }
  const int32_t ligne = DerniereSelection();
  // This branch comes before the double-click test and returns on every path, so an Option double
  // click moves elements and does not open the name dialog.
  if ((mods & platform::kOptionKey) != 0) {
    if (fBase == nullptr || fBase->GetNbSelection(1) == 0) {
      Alerte(kMessageRienSelectionne);
      return;
    }
    const uint32_t reponse = Question(kVueQuestionCalque, kMessageDeplacerCalque);
    if (reponse == platform::kCancelItem) return;
    // The layer's number is taken before the list is unlocked, and the move then works from that
    // number alone. Zero means the row had no layer, and nothing is moved.
    ECalque* c = CalqueA(ligne);
    const uint32_t numero = c != nullptr ? c->GetID() : 0;
    fListe->Unlock();
    if (numero == 0) return;
    fBase->ReserveData();
    // The "yes-" answer passes 1 and any other answer except cancel passes 0, so both go on with
    // the move.
    fBase->Selection2Calque(doc, static_cast<uint16_t>(numero),
                            reponse == platform::fourCharCode("yes-") ? 1 : 0);
    fBase->MAJListeCalque();
    invalidateAll();
    return;
  }
  if (fNbClics >= 2) {
    ECalque* c = CalqueA(ligne);
    if (c == nullptr) return;
    char nom[kTailleNomCalque + 1] = {};
    c->GetName(nom);
    // The list is not kept locked while the dialog is open; the name is already copied, and the
    // layer is looked up again by its row before it is renamed.
    fListe->Unlock();
    std::string texte = nom;
    if (Edit(texte, doc)) {
      if (ECalque* e = CalqueA(ligne)) e->SetName(texte.c_str());
      fListe->Unlock();
      invalidate(RectCellule(ligne));
    }
    return;
  }
  invalidateAll();
}

bool TKiVCalqueList::Edit(std::string& nom, TKivDoc*) {
  std::optional<platform::ScreenPoint> position;
  // A remembered place of (0, 0) counts as none, and the dialog then gets no position.
  if (gCalqueEditLocation.h != 0 || gCalqueEditLocation.v != 0)
    position = platform::ScreenPoint{gCalqueEditLocation.h, gCalqueEditLocation.v};
  const platform::DialogReply reponse = platform::poseDialog(
      kGabaritNomCalque,
      {{platform::fourCharCode("name"), platform::ItemValue::ofText(nom.substr(0, 31))}}, position);
  // The place is remembered before the answer is examined, so a cancelled dialog also reopens
  // where it was left.
  if (reponse.position) gCalqueEditLocation = PointLong{reponse.position->x, reponse.position->y};
  if (reponse.failed() || reponse.dismisser != platform::fourCharCode("okok")) return false;
  const std::string texte = TexteRendu(reponse, platform::fourCharCode("name")).substr(0, 31);
  if (texte.empty()) return false;
  nom = texte;
  return true;
}

void TKiVCalqueList::Add() {
  if (fListe == nullptr) return;
  const uint32_t id = fListe->DialAdd(Document());
  if (id == 0) return;
  const int32_t n = NbAffiches();
  fListe->Trier(3);
  InsererLignes(n, 1);
  int32_t ligne = 0;
  // The sort decides where the new layer lands, so its row is found by its number. If no row has
  // it, the last selected row is selected instead.
  for (int32_t r = 1; r <= NbLignes(); ++r)
    if (ElemListe* e = RecordA(r); e != nullptr && e->GetID() == id) ligne = r;
  fListe->Unlock();
  SelectionnerLigne(ligne != 0 ? ligne : DerniereSelection(), false);
}

void TKiVCalqueList::Delete() {
  if (fListe == nullptr || fBase == nullptr || PremiereSelection() == 0) return;
  fBase->MAJListeCalque();
  TKivDoc* doc = Document();
  const PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  int32_t partis = 0;
  // The names of the layers kept, by reason: new elements go on them, or elements are on them.
  std::string parDefaut;
  std::string occupes;
  auto nommer = [](std::string& liste, ECalque* c) {
    char nom[kTailleNomCalque + 1] = {};
    c->GetName(nom);
    if (!liste.empty()) liste += ", ";
    liste += "\"";
    liste += nom;
    liste += "\"";
  };
  for (int32_t r = 1; r <= NbLignes(); ++r) {
    if (!EstSelectionnee(r)) continue;
    ECalque* c = CalqueA(r);
    if (c == nullptr) continue;
    const uint32_t id = c->GetID();
    // Layer 1 is kept whatever the preferences say. Without a document or preferences it is the
    // only one this test protects; the others depend on Effacer, where 0 means the layer stayed.
    const bool utilise = id == 1 || (prefs != nullptr && prefs->UseCalque(uint16_t(id)));
    if (utilise)
      nommer(parDefaut, c);
    else if (c->Effacer() != 0)
      ++partis;
    else
      nommer(occupes, c);
  }
  fListe->Unlock();
  // Compaction waits until the loop is over, so row numbers keep their meaning while layers are
  // erased. The selection is cleared because its row numbers could then denote other layers.
  fListe->Compacter();
  ViderSelection();
  if (partis > 0) {
    SupprimerLignesFin(partis);
    fListe->Modified(1);
  }
  fListe->Trier(3);
  // The alerts come last, when rows and list agree again. Selecting layers 1, 4 and 7, with 4 used
  // by the preferences and 7 erased, removes one row and names 1 and 4 in the first alert.
  if (!parDefaut.empty()) Alerte(kMessageCalquesParDefaut, parDefaut.c_str());
  if (!occupes.empty()) Alerte(kMessageCalquesOccupes, occupes.c_str());
}

void TKiVCalqueList::CacheSelection() {
  if (fListe == nullptr || PremiereSelection() == 0) return;
  if (fBase != nullptr) fBase->MAJListeCalque();
  const int32_t avant = NbAffiches();
  for (int32_t r = 1; r <= NbLignes(); ++r)
    if (EstSelectionnee(r))
      if (ECalque* c = CalqueA(r)) c->Affichable(0);
  fListe->Unlock();
  fListe->Compacter();
  ViderSelection();
  fListe->Trier(3);
  // The number of rows to drop is the fall in the displayed count, measured after the sort: from
  // 12 to 9 removes 3.
  const int32_t partis = avant - NbAffiches();
  if (partis > 0) {
    SupprimerLignesFin(partis);
    fListe->Modified(1);
  }
}

bool TKiVCalqueList::Correspond(const std::string& nom, const std::string& motif, bool prefixe) {
  if (motif.empty()) return true;
  auto a = [&](size_t debut) {
    for (size_t k = 0; k < motif.size(); ++k) {
      // A '*' uses up one position and is skipped before the length test; any other character past
      // the end of the name fails. As a prefix "A*C" accepts "ABCD"; anywhere in the name, "B*D"
      // matches it from the second character.
      if (motif[k] == '*') continue;
      if (debut + k >= nom.size() || nom[debut + k] != motif[k]) return false;
    }
    return true;
  };
  if (prefixe) return a(0);
  if (nom.size() < motif.size()) return false;
  for (size_t s = 0; s + motif.size() <= nom.size(); ++s)
    if (a(s)) return true;
  return false;
}

void TKiVCalqueList::Cache(const std::string& motif, bool prefixe) {
  if (fListe == nullptr) return;
  const std::string haut = Majuscules(motif);
  fListe->Trier(1);
  const int32_t n = NbAffiches();
  // Decide for every displayed layer first: the sorted positions change as layers go.
  std::vector<ECalque*> calques;
  std::vector<bool> gardes;
  for (int32_t k = 1; k <= n; ++k) {
    ECalque* c = CalqueA(k);
    if (c == nullptr) continue;
    char nom[kTailleNomCalque + 1] = {};
    c->GetName(nom);
    // Layer and decision are added together, and rows without a layer add neither, so one index
    // serves both vectors. The pointers are used up before the list is unlocked.
    calques.push_back(c);
    gardes.push_back(Correspond(Majuscules(nom), haut, prefixe));
  }
  int32_t partis = 0;
  for (size_t k = 0; k < calques.size(); ++k) {
    calques[k]->Affichable(gardes[k] ? 1 : 0);
    if (!gardes[k]) ++partis;
  }
  fListe->Unlock();
  SupprimerLignesFin(partis);
  fListe->Trier(1);
  invalidateAll();
}
