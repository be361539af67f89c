// The drawing flag lists: marks per row, the mark column's click on every selected row, the
// drawings page's actions, and the three states of a drawing over the selected elements.
#include "ui/TKiVDrawingFlagList.h"

#include <algorithm>

#include "app/CommandesKiV.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "foundation/FourCC.h"
#include "foundation/Liste.h"
#include "foundation/Messages.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"
#include "platform/Text.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Services.h"
#include "platform/gfx/Surface.h"
#include "render/DessinElements.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::gfx::Surface;

// Draws rows of drawings with a mark each and turns clicks into changes of drawing flags. A press
// goes through doMouseCommand, which stores its place and click count, settles the selection and
// sends kEvenementCellule to the list itself; the doEvent of the class at hand then reads what was
// stored. The two-state lists key their flags by drawing identifier, the three-state ones by row
// number, up to 128. The states over the selected elements come from walking the database with
// Compter. Without the Liste that Init stores, a click changes no flag.
constexpr int16_t kMessageDessinHorsLimite = 765;
constexpr int16_t kMessageRienSelectionne = 762;
constexpr int16_t kMessageSortirDessin = 764;
constexpr int16_t kMessageEntrerDessin = 763;
constexpr int16_t kVueQuestion = 1057;
// The document's commands that show the plan, the perspective and the section.
constexpr platform::CommandNumber kCommandePlan = 31042;
constexpr platform::CommandNumber kCommandePers = 31041;
constexpr platform::CommandNumber kCommandeCoupe = 31057;

// A mark box: empty (not in the set), ticked (in it) or half (mixed).
void Marque(Surface* s, const Rect& r, int16_t etat) {
  if (s == nullptr) return;
  s->setLineWidth(1);
  s->setStrokeColour(0, 0, 0, 1);
  s->beginPath();
  // The half-pixel offsets centre the one-pixel line on whole pixels: a box from 2 to 12 is
  // stroked from 2.5 to 11.5.
  s->moveToPoint(r.left + 0.5, r.top + 0.5);
  s->addLineToPoint(r.right - 0.5, r.top + 0.5);
  s->addLineToPoint(r.right - 0.5, r.bottom - 0.5);
  s->addLineToPoint(r.left + 0.5, r.bottom - 0.5);
  s->closePath();
  s->strokePath();
  s->setFillColour(0, 0, 0, 1);
  // In a box from 2 to 12 the tick fills 4 to 10, and the mixed bar covers the same width from y 6
  // to 8. Other states leave the outline empty, including the 0 that GetEtat gives past row 128.
  if (etat == kEtatDansLeJeu) {
    s->fillRect(r.left + 2, r.top + 2, r.width() - 4, r.height() - 4);
  } else if (etat == kEtatMixte) {
    s->fillRect(r.left + 2, (r.top + r.bottom) / 2.0 - 1, r.width() - 4, 2);
  }
}

void Nom(Surface* s, double x, double y, const std::string& nom) {
  if (s == nullptr || nom.empty()) return;
  s->setFillColour(0, 0, 0, 1);
  s->showText(x, y, 0, 0, 1, "Liberation Sans", 11, platform::macRomanToUtf16(nom));
}

// The membership m merged into a state (4: nothing seen yet).
void Fusionner(int16_t& etat, bool m) {
  // The first membership sets the state and a later one that disagrees makes it mixed: in, in, out
  // gives 1, 1, 3. No branch matches 3, so mixed stays mixed.
  if (etat == 4)
    etat = m ? kEtatDansLeJeu : kEtatHorsDuJeu;
  else if (etat == kEtatHorsDuJeu && m)
    etat = kEtatMixte;
  else if (etat == kEtatDansLeJeu && !m)
    etat = kEtatMixte;
}

void ActionCompter(ElemListe* e, void* data) {
  Compter(static_cast<ElemBase*>(e), static_cast<ContexteCompter*>(data));
}

// Travels through DoToAll's untyped pointer to ActionSetSelectionDrawing. entrer says in or out of
// the drawing; famille picks SetDrawingFlagFamille over SetDrawingFlag.
struct ContexteSelectionDessin {
  uint32_t dessin;
  bool entrer;
  bool famille;
};

void ActionSetSelectionDrawing(ElemListe* e, void* data) {
  auto* element = static_cast<ElemBase*>(e);
  auto* c = static_cast<ContexteSelectionDessin*>(data);
  // All the bits of the mask must be set; an element with only some of them keeps its drawings.
  if ((element->GetFlag() & kElemSelectEditable) != kElemSelectEditable) return;
  if (c->famille)
    element->SetDrawingFlagFamille(c->dessin, c->entrer);
  else
    element->SetDrawingFlag(c->dessin, c->entrer);
}

}  // namespace

void Compter(ElemBase* element, ContexteCompter* c) {
  // Mixed is final, so once it is reached the remaining elements of the walk are passed over at
  // once.
  if (element == nullptr || c->etat == kEtatMixte) return;
  // An element that lacks even one of these bits is skipped whole, with its openings and frames.
  if ((element->GetFlag() & 0x7E1u) != 0x7E1u) return;
  if (c->propre) Fusionner(c->etat, element->GetDrawingFlag().IsOn(c->dessin));
  if (element->GetType() != kTypeBloc || !(c->ouvertures || c->huisseries)) return;
  // An opening and its frames take their block's drawings wherever the block shows; what counts
  // here is the membership each one was given of its own (the family moves of the drawings page
  // set it), which is what the dialog's boxes for openings and frames look at.
  for (ElemBase* ouverture : EnfantsDe(element)) {
    if (ouverture->GetType() != kTypeOuverture) continue;
    if (c->ouvertures) Fusionner(c->etat, ouverture->GetDrawingFlagPtr()->IsOn(c->dessin));
    // Frames are looked for under each opening even when the openings themselves are not counted.
    if (c->huisseries)
      for (ElemBase* fils : EnfantsDe(ouverture))
        if (fils->GetType() == kTypeHuisserie)
          Fusionner(c->etat, fils->GetDrawingFlagPtr()->IsOn(c->dessin));
  }
}

// ---- Two-state list ---------------------------------------------------------------------------

void TKiVDrawingFlagList::FaireLignes() {
  SupprimerToutesLignes();
  if (fListe != nullptr) InsererLignes(0, static_cast<int32_t>(fListe->GetNbElemTrier()));
}

void TKiVDrawingFlagList::Init(DFlag* jeu, Liste* liste, ProcItem proc) {
  // Only the pointers are kept, and clicks write straight into jeu, so the set and the list must
  // stay alive while this view uses them.
  fJeu = jeu;
  fListe = liste;
  fProc = proc;
  FaireLignes();
}

uint32_t TKiVDrawingFlagList::DessinA(int32_t ligne) {
  ElemListe* e = RecordA(ligne);
  // The identifier is copied out before Unlock, because the list is free to grow after it and the
  // record must not be read any more.
  const uint32_t id = e != nullptr ? e->GetID() : 0;
  if (fListe != nullptr) fListe->Unlock();
  return id;
}

bool TKiVDrawingFlagList::doMouseCommand(Point where, const platform::MouseEvent& event, Point) {
  // Stored before the event is sent, since doEvent has no other way to know where the click fell
  // or how many clicks it had.
  fClic = where;
  fNbClics = event.clickCount;
  const int32_t ligne = LigneA(where);
  if (ligne == 0) return true;
  if (!(where.x <= 16 && EstSelectionnee(ligne))) ClicCellule(ligne, event.modifiers);
  doEvent(kEvenementCellule, this);
  return true;
}

void TKiVDrawingFlagList::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (eventNumber != kEvenementCellule || source != this) {
    BListElemListe::doEvent(eventNumber, source);
    return;
  }
  if (fListe == nullptr) return;
  // The callback runs before the marks change, so it still sees the old flags.
  if (DerniereSelection() != 0 && fProc != nullptr) fProc(this);
  if (fClic.x > 15 || fJeu == nullptr) return;
  // Read once, before the loop changes it: the clicked row decides for all selected rows. With one
  // row in and one out, a click on the row that is in takes both out.
  const bool dedans = fJeu->IsOn(DessinA(LigneA(fClic)));
  for (int32_t r = 1; r <= NbLignes(); ++r) {
    if (!EstSelectionnee(r)) continue;
    const uint32_t d = DessinA(r);
    if (d == 0) continue;
    dedans ? fJeu->SetOFF(d) : fJeu->SetON(d);
    invalidate(RectCellule(r));
  }
}

void TKiVDrawingFlagList::DrawCell(Surface* s, int32_t ligne, const Rect& r) {
  DrawBackgroundCell(s, ligne, r);
  const uint32_t d = DessinA(ligne);
  if (d == 0) return;
  const bool dedans = fJeu != nullptr && fJeu->IsOn(d);
  Marque(s, Rect{r.left + 2, r.top + 2, r.left + 12, r.top + 12},
         dedans ? kEtatDansLeJeu : kEtatHorsDuJeu);
  Nom(s, r.left + 16, r.top + 12, BTextListView::GetItemText(ligne));
  // The name's record was reached through the list: a row drawn leaves the list free to grow.
  if (fListe != nullptr) fListe->Unlock();
}

// ---- The drawings page ----------------------------------------------------------------------

void TKiVDrawingFlagList0::DrawCell(Surface* s, int32_t ligne, const Rect& r) {
  DrawBackgroundCell(s, ligne, r);
  ElemD* dessin = dynamic_cast<ElemD*>(RecordA(ligne));
  if (dessin == nullptr) {
    if (fListe != nullptr) fListe->Unlock();
    return;
  }
  // What the row needs is copied before Unlock; dessin is not used after it.
  const uint32_t d = dessin->GetID();
  const int32_t octets = dessin->GetTailleUtilisee();
  if (fListe != nullptr) fListe->Unlock();
  const bool dedans = fJeu != nullptr && fJeu->IsOn(d);
  Marque(s, Rect{r.right - 12, r.top + 3, r.right - 2, r.top + 13},
         dedans ? kEtatDansLeJeu : kEtatHorsDuJeu);
  if (s == nullptr) return;
  // The bytes of the drawing's elements, flush right before the mark; the name, left of them,
  // is cut at their column.
  const std::string compte = TexteOctets(octets);
  s->setFillColour(0, 0, 0, 1);
  // Six pixels are allowed per character, so 5 characters start 44 pixels from the right edge. Up
  // to 8 characters fit before the name's column, which ends 64 pixels from that edge.
  s->showText(r.right - 14 - 6.0 * double(compte.size()), r.top + 12, 0, 0, 1, "Liberation Sans",
              11, platform::macRomanToUtf16(compte));
  s->saveState();
  // In a row 200 pixels wide starting at 0, the name may cover 2 to 136. The max keeps the width
  // from going negative in a narrow row, and the saved state keeps the clip from reaching later
  // drawing.
  s->clipToRect(r.left + 2, r.top, std::max(0, r.right - 64 - (r.left + 2)), r.bottom - r.top);
  Nom(s, r.left + 2, r.top + 12, BTextListView::GetItemText(ligne));
  s->restoreState();
  if (fListe != nullptr) fListe->Unlock();
}

void TKiVDrawingFlagList0::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (eventNumber != kEvenementCellule || source != this) {
    BListElemListe::doEvent(eventNumber, source);
    return;
  }
  TKivDoc* doc = Document();
  // With no drawing under the last selected row nothing happens, not even the callback.
  const uint32_t d = DessinA(DerniereSelection());
  if (fListe == nullptr || doc == nullptr || d == 0) return;
  BaseDD* base = doc->GetBase();
  if (fProc != nullptr) fProc(this);
  const platform::Modifiers mods = platform::keyboardState().modifiers();
  if (fNbClics >= 2) {
    if (d > gMaxDrawingNumber) {
      Alerte(kMessageDessinHorsLimite);
      return;
    }
    ElemListe* e = RecordA(DerniereSelection());
    // A result other than 0 from Edit counts as a change: the row is redrawn and the list marked
    // modified.
    if (e != nullptr && e->Edit(doc) != 0) {
      invalidate(RectCellule(DerniereSelection()));
      fListe->Modified(1);
    }
    fListe->Unlock();
    return;
  }
  // Control wins over option: with both held, the selection is not moved and the drawing is shown
  // instead.
  const bool controle = (mods & platform::kControlKey) != 0;
  if (!controle && (mods & platform::kOptionKey) != 0) {
    if (base == nullptr || base->GetNbSelection(1) == 0) {
      Alerte(kMessageRienSelectionne);
      return;
    }
    // Option alone puts the selected elements in the drawing, option with shift takes them out.
    // The question's "yes-" answer extends this to the families, cancel stops before anything is
    // touched, and other answers act on the elements alone.
    const bool sortir = (mods & platform::kShiftKey) != 0;
    const uint32_t reponse =
        Question(kVueQuestion, sortir ? kMessageSortirDessin : kMessageEntrerDessin);
    if (reponse == platform::kCancelItem) return;
    base->ReserveData();
    ContexteSelectionDessin c{d, !sortir, reponse == platform::fourCharCode("yes-")};
    base->DoToAll(&ActionSetSelectionDrawing, &c);
    base->Unlock();
    base->MAJListeElemD();
    invalidateAll();
    return;
  }
  if (controle) VoirDessin(doc, DerniereSelection());
  // Control works anywhere in the row and goes on to show the drawing alone after its saved view.
  // A plain click does so only in the last 14 pixels: with rows 200 wide, x must be above 186.
  if (!controle && fClic.x <= LargeurLignes() - 14) return;
  if (fJeu != nullptr) {
    // Cleared first so that d is the one drawing left marked; invalidateAll then redraws the rows
    // that lost their mark.
    for (int16_t i = 0; i < 4; ++i) fJeu->SetFlag(i, 0);
    fJeu->SetON(d);
  }
  invalidateAll();
  if (base == nullptr) return;
  uint32_t n = d;
  base->DoToAll(&BaseDD::ShowOnlyDrawing, &n);
  base->Unlock();
  base->SetDrawingCourant(static_cast<int32_t>(d));
  base->GetDrawingSet().SetON(d);
  doc->UpdatePictButtonState(FourCC("DRWG"), base->GetDrawingCourant() > 0);
  // Which elements show changed, not what the file keeps of them: the views are drawn again,
  // as the page's All button has them.
  doc->Tracer(2);
}

// The drawing's saved view on the document's drawing device; with the page's automatic flag, the
// views also show the drawing's kind: the plan, its perspective or its section.
void TKiVDrawingFlagList0::VoirDessin(TKivDoc* doc, int32_t ligne) {
  auto* vue = dynamic_cast<TKiVView*>(doc->GetKiVView());
  auto* dessin = dynamic_cast<ElemD*>(RecordA(ligne));
  int32_t mode = kDessinPlan;
  // mode is taken while the record is still held. After Unlock, dessin is only compared with null.
  if (dessin != nullptr) {
    mode = dessin->GetMode();
    if (vue != nullptr && vue->GetDessin() != nullptr)
      AppliquerDessin(*dessin, vue->GetDessin(), doc);
  }
  if (fListe != nullptr) fListe->Unlock();
  PreferenceDoc* prefs = doc->GetPrefs();
  PersParam* pers = prefs != nullptr ? prefs->fPersParam : nullptr;
  if (dessin == nullptr || pers == nullptr || prefs->fListeDessinsAuto == 0) return;
  // Any mode other than perspective or section falls back to the plan, which also turns
  // fPersAffichee off. The settings are written before the command is posted.
  platform::CommandNumber commande = kCommandePlan;
  if (mode == kDessinPers) {
    pers->fEtatPers = 0;
    pers->fPersAffichee = 1;
    commande = kCommandePers;
  } else if (mode == kDessinCoupe) {
    pers->fEtatPers = 1;
    pers->fPersAffichee = 1;
    commande = kCommandeCoupe;
  } else {
    pers->fEtatPers = 0;
    pers->fPersAffichee = 0;
  }
  if (platform::Application* app = platform::Application::current())
    app->postCommand(std::make_unique<TCommandKiV>(commande, doc));
}

// ---- Three-state lists ----------------------------------------------------------------------

void TKiVDrawingFlagList2::Init(DFlag* jeu, DFlag* indecis, Liste* liste, ProcItem proc) {
  fJeu = jeu;
  fIndecis = indecis;
  fListe = liste;
  fProc = proc;
  // The rows must exist first, as ResetDrawing loops over NbLignes. The first states count only
  // the elements' own flags, not their openings or frames.
  FaireLignes();
  ResetDrawing(true, false, false);
}

void TKiVDrawingFlagList2::ResetDrawing(bool propre, bool ouvertures, bool huisseries) {
  TKivDoc* doc = Document();
  ResetDrawing(doc != nullptr ? doc->GetBase() : nullptr, propre, ouvertures, huisseries);
}

void TKiVDrawingFlagList2::ResetDrawing(BaseDD* base, bool propre, bool ouvertures,
                                        bool huisseries) {
  // fEtats has 129 places and place 0 is unused, hence the limit of 128. Each row makes its own
  // walk of the database.
  for (int32_t r = 1; r <= NbLignes() && r <= 128; ++r) {
    ContexteCompter c{4, DessinA(r), propre, ouvertures, huisseries};
    if (base != nullptr) {
      base->DoToAll(&ActionCompter, &c);
      base->Unlock();
    }
    // A state still at 4 means no element counted, as with an empty selection or no database; the
    // row then shows as out of the set.
    fEtats[r] = c.etat == 4 ? kEtatHorsDuJeu : c.etat;
    // Every row starts undecided, and fSauve keeps its flag in fJeu so that a click cycle can put
    // it back.
    if (fIndecis != nullptr) fIndecis->SetON(uint32_t(r));
    if (fJeu != nullptr && fJeu->IsOn(uint32_t(r)))
      fSauve.SetON(uint32_t(r));
    else
      fSauve.SetOFF(uint32_t(r));
  }
  invalidateAll();
}

void TKiVDrawingFlagList2::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (eventNumber != kEvenementCellule || source != this) {
    BListElemListe::doEvent(eventNumber, source);
    return;
  }
  if (fListe == nullptr) return;
  const int32_t derniere = DerniereSelection();
  if (derniere == 0) return;
  if (fProc != nullptr) fProc(this);
  // The last selected row sets the next state for the whole selection, read before the loop
  // overwrites it.
  const int16_t s = GetEtat(derniere);
  for (int32_t r = 1; r <= NbLignes() && r <= 128; ++r) {
    if (!EstSelectionnee(r)) continue;
    const uint32_t n = uint32_t(r);
    // The cycle is out (2), in (1), mixed (3), then out again: 2 - 1 = 1, 3 - 1 = 2, and 1 jumps
    // to 3.
    fEtats[r] = s == kEtatDansLeJeu ? kEtatMixte : int16_t(s - 1);
    if (fIndecis != nullptr) fIndecis->SetOFF(n);
    if (fJeu != nullptr) {
      if (s == kEtatHorsDuJeu) fJeu->SetON(n);
      if (s == kEtatMixte) fJeu->SetOFF(n);
    }
    // Back at mixed, the row is undecided again and its flag returns to the value in fSauve,
    // undoing the clicks in between.
    if (s == kEtatDansLeJeu) {
      if (fIndecis != nullptr) fIndecis->SetON(n);
      if (fJeu != nullptr) fSauve.IsOn(n) ? fJeu->SetON(n) : fJeu->SetOFF(n);
    }
    invalidate(RectCellule(r));
  }
}

void TKiVDrawingFlagList2::DrawCell(Surface* s, int32_t ligne, const Rect& r) {
  DrawBackgroundCell(s, ligne, r);
  if (RecordA(ligne) == nullptr) return;
  if (fListe != nullptr) fListe->Unlock();
  Marque(s, Rect{r.left + 2, r.top + 2, r.left + 12, r.top + 12}, GetEtat(ligne));
  Nom(s, r.left + 16, r.top + 12, BTextListView::GetItemText(ligne));
  if (fListe != nullptr) fListe->Unlock();
}

void TKiVDrawingFlagList3::Init(DFlag* jeu, DFlag* indecis, Liste* liste, ProcItem proc) {
  fJeu = jeu;
  fIndecis = indecis;
  fListe = liste;
  fProc = proc;
  FaireLignes();
  // Here the states come from the two given sets, which are only read. Undecided is tested first,
  // so a row flagged in both sets shows as mixed.
  for (int32_t r = 1; r <= NbLignes() && r <= 128; ++r) {
    const uint32_t n = uint32_t(r);
    if (indecis != nullptr && indecis->IsOn(n))
      fEtats[r] = kEtatMixte;
    else if (jeu != nullptr && jeu->IsOn(n))
      fEtats[r] = kEtatDansLeJeu;
    else
      fEtats[r] = kEtatHorsDuJeu;
  }
  // With fSauve cleared, a row clicked round to mixed gets its flag in jeu turned off.
  for (int16_t i = 0; i < 4; ++i) fSauve.SetFlag(i, 0);
}
