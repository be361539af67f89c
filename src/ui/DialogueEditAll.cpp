// The edit-all dialogs of the selection (templates 1040 and 1079): the attributes the selected
// elements share, each written only when its apply box is ticked; the drawing memberships through
// the three-state list, whose keep marks leave a drawing's memberships alone; the scopes say
// whether the elements themselves, the openings of selected blocks and their frames are changed.
#include <cstring>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "elements/drafting/Cotation.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Texte.h"
#include "foundation/ELBDD.h"
#include "foundation/FourCC.h"
#include "foundation/Liste.h"
#include "foundation/Messages.h"
#include "params/CotaParam.h"
#include "params/PreferenceDoc.h"
#include "params/TexteParam.h"
#include "platform/framework/Window.h"
#include "ui/ActionsStyles.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"
#include "ui/BPopMenu.h"
#include "ui/Binders.h"
#include "ui/DialogueEditAll.h"
#include "ui/DialoguesElements.h"
#include "ui/TKiVDrawingFlagList.h"

namespace {
constexpr uint32_t kSelectionEditable = 0x83E3;
constexpr int16_t kDialEditAll = 1040;
constexpr int16_t kDialEditAllPntB = 1079;
// "New…", the first item of the style pop-ups.
constexpr int16_t kMessageNouveauStyle = 403;

// The value items and the apply box each ticks when it changes.
constexpr struct {
  uint32_t valeur;
  uint32_t boite;
} kBoitesAuto[] = {
    {FourCC("coul"), FourCC("bcou")}, {FourCC("csty"), FourCC("bcot")},
    {FourCC("epai"), FourCC("bepa")}, {FourCC("forc"), FourCC("bfrc")},
    {FourCC("hsty"), FourCC("bbrs")}, {FourCC("lmnu"), FourCC("bcal")},
    {FourCC("refe"), FourCC("bref")}, {FourCC("tran"), FourCC("btra")},
    {FourCC("tsty"), FourCC("btxt")}, {FourCC("txtr"), FourCC("btxr")},
};

// The record of the dialog under way, for the scope boxes' action.
EditAllP* gEditAllEnCours = nullptr;
BaseDD* gBaseEnCours = nullptr;
}  // namespace

// A search through the table: "coul" gives "bcou", and an item outside the table gives 0, which
// ActionAutoCheck takes as nothing to tick.
uint32_t BoiteAuto(uint32_t item) {
  for (const auto& b : kBoitesAuto)
    if (b.valeur == item) return b.boite;
  return 0;
}

// `item` must be the platform::View pointer itself, since the cast from void* is unchecked. The
// box is looked for in the item's own window; an item with no window, no entry in the table or no
// box there changes nothing.
void ActionAutoCheck(void* item) {
  auto* vue = static_cast<platform::View*>(item);
  const uint32_t boite = BoiteAuto(vue->identifier());
  platform::Window* fenetre = vue->window();
  if (boite == 0 || fenetre == nullptr) return;
  auto* b = dynamic_cast<BCheckBox*>(fenetre->findSubView(boite));
  if (b == nullptr) return;
  // Setting the control alone would leave the record's byte at its old value; StoreValue carries
  // the tick to it.
  b->setValue(1);
  b->StoreValue();
}

int16_t IEditAutoCheck(platform::View* vue, uint32_t id, EValue* valeur) {
  const int16_t manque = IEdit(vue, id, valeur, &ActionAutoCheck);
  if (manque == 0)
    if (auto* champ = dynamic_cast<BEditVal*>(vue->findSubView(id))) champ->SetSuiviFrappe(true);
  return manque;
}

void ActionCheck(void* boite) {
  auto* vue = static_cast<platform::View*>(boite);
  platform::Window* fenetre = vue->window();
  if (fenetre == nullptr || gEditAllEnCours == nullptr) return;
  // The clicked scope box is stored first, because ResetDrawing below is given the scope bytes of
  // the record and would otherwise count with the previous ones.
  if (auto* b = dynamic_cast<BCheckBox*>(vue)) b->StoreValue();
  auto* liste = dynamic_cast<TKiVDrawingFlagList2*>(fenetre->findSubView(FourCC("DRAF")));
  if (liste == nullptr) return;
  const EditAllP& p = *gEditAllEnCours;
  liste->ResetDrawing(gBaseEnCours, p.fElements != 0, p.fOuvertures != 0, p.fHuisseries != 0);
  liste->invalidateAll();
}

namespace {

// Whether `id` names a style of the list that is not deleted.
bool StyleVivant(Liste& liste, uint32_t id) {
  if (id == 0) return false;
  // The lock state on entry is noted so that a lock held by the caller survives; the list is
  // unlocked at the end when it came in unlocked.
  const bool verrouillee = liste.IsLocked();
  ElemListe* e = liste.GetElement(id);
  const bool vivant = e != nullptr && !e->EstEffacable();
  if (!verrouillee) liste.Unlock();
  return vivant;
}

// The first style of the sorted list that is not deleted; 0 when none.
uint32_t PremierStyleVivant(Liste& liste) {
  const bool verrouillee = liste.IsLocked();
  // Sorting comes before GetNbElemTrier and GetElementTrier, which work on the sorted order;
  // positions count from 1 and the loop ends at the first id found.
  liste.Trier(1);
  uint32_t id = 0;
  const uint32_t n = liste.GetNbElemTrier();
  for (uint32_t i = 1; i <= n && id == 0; ++i) {
    ElemListe* e = liste.GetElementTrier(i);
    if (e != nullptr && !e->EstEffacable()) id = e->GetID();
  }
  if (!verrouillee) liste.Unlock();
  return id;
}

// The apply box is ticked before the palette's action runs (the choice of a style is a change).
// When that action added nothing from the first item (its dialog cancelled), or left the pop-up on
// a style it deleted, the box goes back to what it was; after a deletion the pop-up shows the
// first style left.
void ActionStyle2(void* item, void (*action)(void*)) {
  auto* p = dynamic_cast<BPopMenu*>(static_cast<platform::View*>(item));
  Liste* liste = p != nullptr ? p->GetListe() : nullptr;
  if (liste == nullptr) {
    ActionAutoCheck(item);
    action(item);
    return;
  }
  platform::Window* fenetre = p->window();
  auto* boite = fenetre != nullptr
                    ? dynamic_cast<BCheckBox*>(fenetre->findSubView(BoiteAuto(p->identifier())))
                    : nullptr;
  // The box, the current item and the number of styles are read before the tick and the action,
  // which may change them. Example: five styles, box at 0, first item chosen. Cancelled, the count
  // is still 5, so the box returns to 0; accepted, it is 6 and the box stays ticked on the new
  // style.
  const auto cocheeAvant = boite != nullptr ? boite->value() : 0;
  const bool ajout = p->ItemCourant() <= p->GetNbFixes();
  const uint32_t nbAvant = liste->GetNbElem();
  ActionAutoCheck(item);
  action(item);
  // A cancelled add: the palette's action has put back the style shown before.
  const bool annule = ajout && liste->GetNbElem() == nbAvant;
  if (!annule) {
    if (StyleVivant(*liste, p->GetVal())) return;
    p->SetVal(PremierStyleVivant(*liste));
    p->RestoreValue();
  }
  if (boite != nullptr) {
    boite->setValue(cocheeAvant);
    boite->StoreValue();
  }
}

}  // namespace

void ActionAddStyleTexte2(void* item) { ActionStyle2(item, &ActionAddStyleTexte); }
void ActionAddStyleCotation2(void* item) { ActionStyle2(item, &ActionAddStyleCotation); }
void ActionAddHachure2(void* item) { ActionStyle2(item, &ActionAddHachure); }

void EditAllP::SetElem(ElemBase* e) {
  if (e == nullptr) return;
  BaseDD* base = e->GetBase();
  if (fSansHisto != 0 && base != nullptr) e->EffaceHist(base->GetNOFonc());
  if (fCouleurOn != 0) e->SetCouleur(fCouleur.GetValeur());
  if (fCalqueOn != 0) e->SetCalque(static_cast<uint16_t>(fCalque.GetValeur()));
  if (fReferenceOn != 0) e->SetReference(fReference.GetValeur());
  const uint32_t type = e->GetType();
  // A ticked transparency reaches blocks alone; fTransparence at 0 clears the flag, so the dialog
  // can switch it off as well as on.
  if (fTransparenceOn != 0 && type == kTypeBloc) e->SetFlag(kElemTransparent, fTransparence != 0);
  if (base != nullptr)
    if (DListe* dessins = base->GetDrawingListe()) {
      const uint32_t n = dessins->GetNbElem();
      // The record speaks of positions in the sorted list, the element of drawing ids. With the
      // drawing of id 7 in second place, position 2 of fGarder and fDessins decides about flag 7.
      // The list must therefore keep its order between the filling of the record and this loop.
      for (uint32_t i = 1; i <= n; ++i) {
        if (fGarder.IsOn(i)) continue;
        ElemListe* d = dessins->GetElementTrier(i);
        const uint32_t id = d != nullptr ? d->GetID() : 0;
        dessins->Unlock();
        if (id != 0) e->SetDrawingFlag(id, fDessins.IsOn(i));
      }
    }
  if (fBrosseOn != 0) e->SetBrosse(fBrosse.GetValeur());
  if (fTextureOn != 0) e->SetTexture(static_cast<uint32_t>(fTexture.GetValeur()));
  if (fEpaisseurOn != 0) e->SetEpaisseur(static_cast<uint32_t>(fEpaisseur.GetValeur()));
  if (fForceOn != 0 && type == kTypePntB)
    if (auto* p = dynamic_cast<PntB*>(e)) {
      p->SetForce(fForce.Get());
      e->Modified();
    }
  if (fStyleTexteOn != 0 && type == kTypeTexte)
    if (auto* t = dynamic_cast<Texte*>(e)) {
      t->SetStyleIndex(fStyleTexte.GetValeur());
      e->Modified();
    }
  // The low byte alone counts here: 0x010C gives 12 and passes, 0x010D gives 13 and does not. The
  // cast then confirms the class.
  if (fStyleCotationOn != 0 && (type & 0xFF) == 12)
    if (auto* c = dynamic_cast<Cotation*>(e)) {
      c->SetStyleIndex(fStyleCotation.GetValeur());
      e->Modified();
    }
}

// `e` itself is not written, that is left to the caller. The walk goes down through every child,
// late or not, so a late element below an ordinary one is reached too; deeper ones are written
// before their parent.
void EditAllP::SetProthese(ElemBase* e) {
  if (e == nullptr) return;
  for (ElemBase* c : EnfantsDe(e)) {
    SetProthese(c);
    if (c->Is(kElemTardif)) SetElem(c);
  }
}

namespace {

// The openings of the block and, with the frames scope, their frame accessories.
void AppliquerOuvertures(EditAllP& p, ElemBase* bloc) {
  for (ElemBase* o : EnfantsDe(bloc)) {
    if (o->GetType() != kTypeOuverture) continue;
    // The two scopes are independent: with fOuvertures at 0 and fHuisseries at 1 the opening stays
    // and its frames change.
    if (p.fOuvertures != 0) p.SetElem(o);
    if (p.fHuisseries == 0) continue;
    for (ElemBase* h : EnfantsDe(o))
      if (h->GetType() == kTypeHuisserie) p.SetElem(h);
  }
}

}  // namespace

// Works in passes: find the first editable element, fill the record from it, bind the items, then
// write the record to the whole selection after OK. Returns 1 after that last pass, and 0 with
// nothing written when no element qualifies, the window is missing or the user cancels.
int16_t EditAllSelection(BaseDD& base, TKivDoc* doc, bool points) {
  // The first selected and editable element gives the values shown.
  ElemBase* premier = nullptr;
  for (uint32_t i = 1; i <= base.GetNbElem() && premier == nullptr; ++i) {
    ElemBase* e = base.GetElemBase(i);
    if (e != nullptr && e->Is(kSelectionEditable)) premier = e;
    base.Unlock();
  }
  if (premier == nullptr) return 0;
  // Kept as an id, since the pointer was obtained under a lock that the loop has released; the
  // element is fetched again below.
  const uint32_t idPremier = premier->GetID();

  // The items bound below work on pointers into this record while the dialog runs, so it is
  // declared before the frame and outlives it.
  EditAllP p;
  if (ElemBase* e = base.GetElemBase(idPremier)) {
    p.fCouleur.Set(e->GetCouleur(1));
    p.fCalque.Set(e->GetCalque());
    p.fReference.Set(e->GetReference());
    p.fDessins = e->GetDrawingFlag();
    p.fBrosse.Set(e->GetBrosse());
    p.fTexture.Set(e->GetTexture());
    p.fEpaisseur.Set(e->GetEpaisseur());
    p.fTransparence = e->Is(kElemTransparent) ? 1 : 0;
    if (auto* pnt = dynamic_cast<PntB*>(e)) p.fForce.Set(pnt->GetForce());
  }
  base.Unlock();
  // Memberships shown by drawing position in the list, as the list shows them.
  {
    DFlag parPosition;
    parPosition.SetOFF(1);
    if (DListe* dessins = base.GetDrawingListe())
      for (uint32_t i = 1; i <= dessins->GetNbElem() && i <= 128; ++i) {
        ElemListe* d = dessins->GetElementTrier(i);
        const uint32_t id = d != nullptr ? d->GetID() : 0;
        dessins->Unlock();
        // GetDrawingFlag answers by drawing id, the list by position: id 7 in second place turns
        // position 2 on. SetElem makes the opposite trip.
        if (id != 0 && p.fDessins.IsOn(id)) parPosition.SetON(i);
      }
    p.fDessins = parPosition;
  }
  // The two style pop-ups open on the document's own parameters, not on a value of the first
  // element; without a document or its preferences they keep the record's default.
  if (doc != nullptr)
    if (PreferenceDoc* prefs = doc->GetPrefs()) {
      if (prefs->fTexteParam != nullptr) p.fStyleTexte.Set(prefs->fTexteParam->fStyle.GetValeur());
      if (prefs->fCotaParam != nullptr)
        p.fStyleCotation.Set(prefs->fCotaParam->fStyle.GetValeur());
    }

  CadreDialogue cadre(doc, points ? kDialEditAllPntB : kDialEditAll, kDialEditAll);
  platform::Window* f = cadre.Fenetre();
  if (f == nullptr) return 0;
  gEditAllEnCours = &p;
  gBaseEnCours = &base;
  if (!points) {
    IBCheckBox(f, FourCC("bcou"), &p.fCouleurOn, nullptr);
    IColor(f, FourCC("coul"), &p.fCouleur, &ActionAutoCheck, nullptr);
    IBCheckBox(f, FourCC("bref"), &p.fReferenceOn, nullptr);
    IEditAutoCheck(f, FourCC("refe"), &p.fReference);
    IBCheckBox(f, FourCC("btxt"), &p.fStyleTexteOn, nullptr);
    IPopMenu(f, FourCC("tsty"), &p.fStyleTexte, base.GetListeStyleTxt(), 1,
             GetKivMessage(kMessageNouveauStyle), &ActionAddStyleTexte2, nullptr);
    IBCheckBox(f, FourCC("bcot"), &p.fStyleCotationOn, nullptr);
    IPopMenu(f, FourCC("csty"), &p.fStyleCotation, base.GetListeStyleCot(), 1,
             GetKivMessage(kMessageNouveauStyle), &ActionAddStyleCotation2, nullptr);
    IBCheckBox(f, FourCC("btra"), &p.fTransparenceOn, nullptr);
    // This box is a value that has an apply box of its own: unticking it also ticks "btra", which
    // is how transparency gets taken away.
    IBCheckBox(f, FourCC("tran"), &p.fTransparence, &ActionAutoCheck);
    IBCheckBox(f, FourCC("celm"), &p.fElements, &ActionCheck);
    IBCheckBox(f, FourCC("couv"), &p.fOuvertures, &ActionCheck);
    IBCheckBox(f, FourCC("chui"), &p.fHuisseries, &ActionCheck);
  } else {
    IBCheckBox(f, FourCC("bfrc"), &p.fForceOn, nullptr);
    IEditAutoCheck(f, FourCC("forc"), &p.fForce);
  }
  IBCheckBox(f, FourCC("bcal"), &p.fCalqueOn, nullptr);
  IPopMenu(f, FourCC("lmnu"), &p.fCalque, base.GetListeCalque(), 0, nullptr, &ActionAutoCheck,
           nullptr);
  IDrawingFlagList2(f, FourCC("DRAF"), &p.fDessins, &p.fGarder, base.GetDrawingListe(), nullptr);
  // The three true values match the starting 1 of the scope bytes in EditAllP; change them
  // together, or the list opens with counts that the scope boxes contradict.
  if (auto* liste = dynamic_cast<TKiVDrawingFlagList2*>(f->findSubView(FourCC("DRAF"))))
    liste->ResetDrawing(&base, true, true, true);
  IBCheckBox(f, FourCC("bbrs"), &p.fBrosseOn, nullptr);
  IPopMenu(f, FourCC("hsty"), &p.fBrosse, base.GetListeHachure(), 1,
           GetKivMessage(kMessageNouveauStyle), &ActionAddHachure2, nullptr);
  IBCheckBox(f, FourCC("btxr"), &p.fTextureOn, nullptr);
  ISelTx(f, FourCC("txtr"), &p.fTexture, &ActionAutoCheck, nullptr);
  IBCheckBox(f, FourCC("bepa"), &p.fEpaisseurOn, nullptr);
  ISelEp(f, FourCC("epai"), &p.fEpaisseur, &ActionAutoCheck, nullptr);
  IBCheckBox(f, FourCC("hist"), &p.fSansHisto, nullptr);

  const bool ok = cadre.Ok();
  // Cleared on OK and on cancel alike, before the record they point to goes out of scope.
  gEditAllEnCours = nullptr;
  gBaseEnCours = nullptr;
  if (!ok) return 0;

  // Called once, ahead of the first write, so that the whole selection is covered by one snapshot.
  base.ReserveData();
  for (uint32_t i = 1; i <= base.GetNbElem(); ++i) {
    ElemBase* e = base.GetElemBase(i);
    if (e != nullptr && e->Is(kSelectionEditable)) {
      // Openings and frames are handled whatever fElements says: with it at 0 the block keeps its
      // values while its openings change.
      if (e->GetType() == kTypeBloc && (p.fOuvertures != 0 || p.fHuisseries != 0))
        AppliquerOuvertures(p, e);
      if (p.fElements != 0) {
        p.SetElem(e);
        p.SetProthese(e);
      }
    }
    base.Unlock();
  }
  return 1;
}
