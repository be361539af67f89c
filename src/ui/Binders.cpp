// The binders, the refresh of bound items and the shared item actions.
#include "ui/Binders.h"

#include "app/TKivDoc.h"
#include "foundation/EValue.h"
#include "foundation/Liste.h"
#include "foundation/ListeTrier.h"
#include "params/ElemParam.h"
#include "platform/framework/Services.h"
#include "platform/framework/View.h"
#include "platform/framework/Window.h"
#include "ui/BControles.h"
#include "ui/BEditVal.h"
#include "ui/BPopItem.h"
#include "ui/BPopMenu.h"
#include "ui/DialoguesListes.h"
#include "ui/TKiVCalqueList.h"
#include "ui/TKiVDrawingFlagList.h"
#include "ui/TPictButton.h"

namespace {

// The item `id` below `vue` when it was made by `signature` and is of class T; null otherwise.
template <class T>
T* Trouver(platform::View* vue, uint32_t id, uint32_t signature) {
  // A null view gives null, so each binder built on this answers 1 for it, just as for a missing
  // item.
  if (vue == nullptr) return nullptr;
  platform::View* item = vue->findSubView(id);
  // The signature narrows the match: the cast alone would also accept an item of a class derived
  // from T that carries a signature of its own.
  if (item == nullptr || item->signature() != signature) return nullptr;
  return dynamic_cast<T*>(item);
}

// Gives the view from which a whole page can be searched: the window, or the topmost parent when
// the view lies in no window. `vue` must not be null; the item actions test it before they call.
platform::View* Racine(platform::View* vue) {
  if (platform::View* w = vue->window()) return w;
  while (vue->superView() != nullptr) vue = vue->superView();
  return vue;
}

}  // namespace

// The model for the binders below: look the item up by identifier and signature, return 1 with
// nothing touched if it is not there, else hand it the data and the action and return 0. The only
// sign of a mistyped identifier is therefore the result.
int16_t IEdit(platform::View* vue, uint32_t id, EValue* valeur, ProcItem proc) {
  auto* item = Trouver<BEditVal>(vue, id, kSignatureBEditVal);
  if (item == nullptr) return 1;
  item->Init(valeur, proc);
  return 0;
}

int16_t IUpDownControl(platform::View* vue, uint32_t id, EValue* valeur, ProcItem proc) {
  auto* item = Trouver<BUpDownControl>(vue, id, kSignatureBUpDownControl);
  if (item == nullptr) return 1;
  item->Init(valeur, proc);
  return 0;
}

int16_t ISlider(platform::View* vue, uint32_t id, EValue* valeur, ProcItem proc) {
  auto* item = Trouver<BSlider>(vue, id, kSignatureBSlider);
  if (item == nullptr) return 1;
  item->Init(valeur, proc);
  return 0;
}

int16_t IBCheckBox(platform::View* vue, uint32_t id, uint8_t* drapeau, ProcItem proc) {
  auto* item = Trouver<BCheckBox>(vue, id, kSignatureBCheckBox);
  if (item == nullptr) return 1;
  item->Init(drapeau, proc);
  return 0;
}

int16_t IBCheckBoxField(platform::View* vue, uint32_t id, void* mot, int16_t bit, int16_t largeur,
                        ProcItem proc) {
  auto* item = Trouver<BCheckBoxField>(vue, id, kSignatureBCheckBoxField);
  if (item == nullptr) return 1;
  item->Init(mot, bit, largeur, proc);
  return 0;
}

int16_t IBRadio(platform::View* vue, uint32_t id, int32_t* valeur, int32_t vaut, ProcItem proc) {
  auto* item = Trouver<BRadio>(vue, id, kSignatureBRadio);
  if (item == nullptr) return 1;
  item->Init(valeur, vaut, proc);
  return 0;
}

int16_t IButton(platform::View* vue, uint32_t id, ProcItem proc) {
  auto* item = Trouver<BButton>(vue, id, kSignatureBButton);
  if (item == nullptr) return 1;
  item->Init(proc);
  return 0;
}

int16_t IPopMenu(platform::View* vue, uint32_t id, EValue* valeur, Liste* liste, uint8_t trier,
                 const char* premier, ProcItem proc, char* userRef) {
  auto* item = Trouver<BPopMenu>(vue, id, kSignatureBPopMenu);
  if (item == nullptr) return 1;
  item->InitBPopMenu(valeur, liste, trier, premier, proc, userRef);
  return 0;
}

// These items carry their own signature, so AddItemPopMenu, which looks for kSignatureBPopMenu,
// does not reach them; extra entries have to come in through the arguments given here.
int16_t IPopMenuAttach(platform::View* vue, uint32_t id, EValue* valeur, Liste* liste,
                       uint8_t trier, const char* premier, ProcItem proc, char* userRef) {
  auto* item = Trouver<BPopMenuAttach>(vue, id, kSignatureBPopMenuAttach);
  if (item == nullptr) return 1;
  item->InitBPopMenu(valeur, liste, trier, premier, proc, userRef);
  return 0;
}

// Ties no data to the item: it only adds an entry to a pop-up found the same way, so one page can
// extend a menu that IPopMenu has bound.
int16_t AddItemPopMenu(platform::View* vue, uint32_t id, int16_t position, const char* texte) {
  auto* item = Trouver<BPopMenu>(vue, id, kSignatureBPopMenu);
  if (item == nullptr) return 1;
  item->AddItemPopMenu(position, texte);
  return 0;
}

int16_t IColor(platform::View* vue, uint32_t id, EULong* valeur, ProcItem proc,
               uint8_t* automatique) {
  auto* item = Trouver<BColor>(vue, id, kSignatureBColor);
  if (item == nullptr) return 1;
  // The item gets both the number held now, as a 16-bit starting value, and the element it was
  // read from. The selectors below do the same.
  const auto courant = static_cast<int16_t>(LireEntier(valeur));
  item->InitBColor(courant, 16, 16, 10, 10, proc, valeur, automatique);
  return 0;
}

int16_t ISelBr(platform::View* vue, uint32_t id, EULong* valeur, ProcItem proc,
               uint8_t* automatique) {
  auto* item = Trouver<BSelBr>(vue, id, kSignatureBSelBr);
  if (item == nullptr) return 1;
  const auto courant = static_cast<int16_t>(LireEntier(valeur));
  item->InitBPopItem(courant, 16, 16, 16, 16, proc, valeur, automatique);
  return 0;
}

int16_t ISelEp(platform::View* vue, uint32_t id, EShort* valeur, ProcItem proc,
               uint8_t* automatique) {
  auto* item = Trouver<BSelEp>(vue, id, kSignatureBSelEp);
  if (item == nullptr) return 1;
  const auto courant = static_cast<int16_t>(LireEntier(valeur));
  item->InitBPopItem(courant, 1, 5, 16, 128, proc, valeur, automatique);
  return 0;
}

int16_t ISelTx(platform::View* vue, uint32_t id, EShort* valeur, ProcItem proc,
               uint8_t* automatique) {
  auto* item = Trouver<BSelTx>(vue, id, kSignatureBSelTx);
  if (item == nullptr) return 1;
  const auto courant = static_cast<int16_t>(LireEntier(valeur));
  item->InitBPopItem(courant, 1, 16, 16, 128, proc, valeur, automatique);
  return 0;
}

// The last argument is accepted and ignored: a flag passed here has no effect, whereas the
// neighbouring selectors hand theirs to the item.
int16_t IInsertPt(platform::View* vue, uint32_t id, EShort* valeur, ProcItem proc, uint8_t*) {
  auto* item = Trouver<BInsertPt>(vue, id, kSignatureBInsertPt);
  if (item == nullptr) return 1;
  item->InitInsertPt(static_cast<int16_t>(LireEntier(valeur)), proc, valeur);
  return 0;
}

int16_t IBExtCot(platform::View* vue, uint32_t id, EShort* valeur, int16_t bout, ProcItem proc,
                 uint8_t* automatique) {
  auto* item = Trouver<BExtCot>(vue, id, kSignatureBExtCot);
  if (item == nullptr) return 1;
  const auto courant = static_cast<int16_t>(LireEntier(valeur));
  item->InitBExtCot(courant, bout, 1, 9, 17, 64, proc, valeur, automatique);
  return 0;
}

int16_t ICalqueList(platform::View* vue, uint32_t id, BaseDD* base, EUShort* calque,
                    ProcItem proc) {
  auto* item = Trouver<TKiVCalqueList>(vue, id, kSignatureTKiVCalqueList);
  if (item == nullptr) return 1;
  item->InitCalqueList(base, calque, proc);
  return 0;
}

int16_t IDrawingFlagList(platform::View* vue, uint32_t id, DFlag* jeu, Liste* liste,
                         ProcItem proc) {
  auto* item = Trouver<TKiVDrawingFlagList>(vue, id, kSignatureDrawingFlagList);
  if (item == nullptr) return 1;
  item->Init(jeu, liste, proc);
  return 0;
}

int16_t IDrawingFlagList0(platform::View* vue, uint32_t id, DFlag* jeu, Liste* liste,
                          ProcItem proc) {
  auto* item = Trouver<TKiVDrawingFlagList0>(vue, id, kSignatureDrawingFlagList0);
  if (item == nullptr) return 1;
  item->Init(jeu, liste, proc);
  return 0;
}

// Unlike the two binders above, this one and the next take a second flag set, `indecis`, which
// goes in right after `jeu`. Both have the same type, so swapping them would still compile.
int16_t IDrawingFlagList2(platform::View* vue, uint32_t id, DFlag* jeu, DFlag* indecis,
                          Liste* liste, ProcItem proc) {
  auto* item = Trouver<TKiVDrawingFlagList2>(vue, id, kSignatureDrawingFlagList2);
  if (item == nullptr) return 1;
  item->Init(jeu, indecis, liste, proc);
  return 0;
}

int16_t IDrawingFlagList3(platform::View* vue, uint32_t id, DFlag* jeu, DFlag* indecis,
                          Liste* liste, ProcItem proc) {
  auto* item = Trouver<TKiVDrawingFlagList3>(vue, id, kSignatureDrawingFlagList3);
  if (item == nullptr) return 1;
  item->Init(jeu, indecis, liste, proc);
  return 0;
}

int16_t IListElemListe(platform::View* vue, uint32_t id, EValue* valeur, Liste* liste,
                       ProcItem proc) {
  auto* item = Trouver<BListElemListe>(vue, id, kSignatureBListElemListe);
  if (item == nullptr) return 1;
  // Row 1 is the fallback: it stays when a list comes without a value, or with a value of none of
  // the four integer types tested below.
  int64_t ligne = 1;
  // One of the two is enough to bind afresh. Only when both are null does the call become a refill
  // of what the item already holds.
  if (valeur != nullptr || liste != nullptr) {
    item->IBListElemListe(valeur, liste, proc);
  } else {
    // The list and the selected row are read from the item before its rows are removed, since
    // emptying it would lose the selection to be put back.
    liste = item->GetListe();
    ligne = item->PremiereSelection();
  }
  // The rows are rebuilt from nothing, so a second call does not add to the first. Their number is
  // that of the list's sorted elements; a null list leaves the item empty.
  item->SupprimerToutesLignes();
  if (liste != nullptr) item->InsererLignes(0, static_cast<int32_t>(liste->GetNbElemTrier()));
  if (valeur != nullptr) {
    // The value is a row number counted from 1, and signed types are read as unsigned of the same
    // width: a short holding -25536 means row 40000. The 64-bit `ligne` keeps the largest 32-bit
    // number positive. In a refill `valeur` is null, so the row saved above is kept.
    if (auto* court = dynamic_cast<EEntier<int16_t>*>(valeur))
      ligne = static_cast<uint16_t>(court->GetValeur());
    else if (auto* ucourt = dynamic_cast<EEntier<uint16_t>*>(valeur))
      ligne = ucourt->GetValeur();
    else if (auto* long_ = dynamic_cast<EEntier<int32_t>*>(valeur))
      ligne = static_cast<uint32_t>(long_->GetValeur());
    else if (auto* ulong = dynamic_cast<EEntier<uint32_t>*>(valeur))
      ligne = ulong->GetValeur();
  }
  // A row outside the list selects nothing: with 10 rows, both 0 and 11 leave the list without a
  // selection. This also covers a list that has shrunk since its value was stored.
  if (ligne >= 1 && ligne <= item->NbLignes()) item->SelectionnerLigne(int32_t(ligne), false);
  return 0;
}

// Does its own lookup because the match is on the general Control class with the static text
// signature. A null text blanks the item and still counts as success.
int16_t IStatic(platform::View* vue, uint32_t id, const char* texte) {
  if (vue == nullptr) return 1;
  auto* item = dynamic_cast<platform::Control*>(vue->findSubView(id));
  if (item == nullptr || item->signature() != platform::kStaticTextSignature) return 1;
  item->setText(texte != nullptr ? texte : "", true);
  return 0;
}

// Every bound item kind refreshes, wherever it lies.
void UpdateValue(platform::View* vue, uint32_t id) {
  if (vue == nullptr) return;
  // Only the views below `vue` are examined; `vue` itself is not refreshed, even when it is a
  // bound item.
  for (const auto& sous : vue->subViews()) {
    platform::View* s = sous.get();
    // A view with another identifier is still searched, since the wanted item may lie inside it.
    // The walk goes on after a match, so several items sharing one identifier are all refreshed.
    if (id != 0 && s->identifier() != id) {
      UpdateValue(s, id);
      continue;
    }
    // The first class that fits decides, so a class derived from another one tested here must come
    // before it if it needs different treatment. A bound item's own subviews are not visited. A
    // plain container is searched with the same `id`: naming a group does not refresh the items in
    // it unless they share its identifier.
    if (auto* e = dynamic_cast<BEditVal*>(s))
      e->RestoreValue();
    else if (auto* r = dynamic_cast<BRadio*>(s))
      r->RestoreValue();
    else if (auto* r1 = dynamic_cast<BRadio1*>(s))
      r1->RestoreValue();
    else if (auto* c = dynamic_cast<BCheckBox*>(s))
      c->RestoreValue();
    else if (auto* cf = dynamic_cast<BCheckBoxField*>(s))
      cf->RestoreValue();
    else if (auto* sl = dynamic_cast<BSlider*>(s))
      sl->RestoreValue();
    else if (auto* ud = dynamic_cast<BUpDownControl*>(s))
      ud->RestoreValue();
    else if (auto* pi = dynamic_cast<BPopItem*>(s))
      pi->RestoreValue();
    else if (auto* pm = dynamic_cast<BPopMenu*>(s))
      pm->RestoreValue();
    else if (auto* cl = dynamic_cast<TKiVCalqueList*>(s))
      cl->MAJAffichable();
    else if (auto* le = dynamic_cast<BListElemListe*>(s))
      le->RestoreValue();
    else if (auto* pr = dynamic_cast<TPictRadio*>(s))
      pr->RestoreValue();
    else
      UpdateValue(s, id);
  }
}

// The pointer is cast without a check, so this action belongs on BPopMenu items only, and their
// user data must be null or the address of an ElemParam.
void ActionEditDestination(void* popup) {
  // Item 1 opens the destination settings of the parameter block (the element-parameter dialog);
  // afterwards the pop-up shows the bound layer again. Other items are already stored.
  auto* menu = static_cast<BPopMenu*>(popup);
  if (menu == nullptr || menu->ItemCourant() != 1) return;
  // Choosing the item stored no layer: the block keeps the one it had.
  menu->SetVal(menu->ValeurAvantChoix());
  // The user data travels as char* through IPopMenu and gets its real type back here. The previous
  // layer has to be restored before this call, so that the dialog starts from it. With no block
  // the dialog is skipped, but the pop-up is still put right below.
  if (auto* bloc = reinterpret_cast<ElemParam*>(menu->GetUserRef()))
    Edit(*bloc, dynamic_cast<TKivDoc*>(menu->document()));
  // Comes after the dialog, which may have changed the layer in the block.
  menu->RestoreValue();
  // A block on no layer that exists takes the first one the menu shows, so that the pop-up never
  // rests on the dialog's item and the next element lands on a real layer.
  if (menu->IdentifiantItem(menu->ItemCourant()) == 0) {
    // Positions count from 1 and an identifier of 0 marks an entry that is no layer. With
    // identifiers 0, 0, 7 the value stored is 7, not position 3. If every entry has 0, nothing
    // changes.
    for (int32_t p = 1; p <= menu->NbItems(); ++p) {
      if (const uint32_t id = menu->IdentifiantItem(p); id != 0) {
        menu->SetVal(id);
        menu->RestoreValue();
        break;
      }
    }
  }
}

void ActionCheckBoxValue(void* boite) {
  auto* box = static_cast<platform::Control*>(boite);
  if (box == nullptr) return;
  // The pair is made by numbering alone: box 100 governs item 101. The search starts at the root,
  // so the two need not share a parent, but renumbering one of them breaks the link.
  platform::View* suivant = Racine(box)->findSubView(box->identifier() + 1);
  if (suivant != nullptr) suivant->show(box->value() != 0, true);
}

void ActionBoutonListe(void* bouton) {
  auto* b = static_cast<platform::View*>(bouton);
  if (b == nullptr) return;
  // The buttons keep no link to the list; they find it by its identifier at each press. On a page
  // without such a list, a press does nothing.
  auto* liste =
      dynamic_cast<BListElemListe*>(Racine(b)->findSubView(platform::fourCharCode("LIST")));
  if (liste == nullptr) return;
  // May be null for a list item bound without a list. The branches that use `l` test it, while the
  // others work through the item.
  Liste* l = liste->GetListe();
  // The option key matters to two buttons only: it turns order 1 into 4 for 'tric' and order 2
  // into 5 for 'trid'.
  const bool option = IsKivOptionKeyDown();
  const uint32_t id = b->identifier();
  if (id == platform::fourCharCode("ntri")) {
    if (l != nullptr) l->Trier(0);
  } else if (id == platform::fourCharCode("tric")) {
    if (l != nullptr) l->Trier(option ? 4 : 1);
  } else if (id == platform::fourCharCode("trid")) {
    if (l != nullptr) l->Trier(option ? 5 : 2);
  } else if (id == platform::fourCharCode("calc")) {
    // The counts are the keys of the use orders: a list sorted by them is sorted again.
    if (l != nullptr) {
      l->MAJNbUsed();
      l->Trier(kTriCourant);
    }
  } else if (id == platform::fourCharCode("newi")) {
    liste->Add();
  } else if (id == platform::fourCharCode("dele")) {
    liste->Delete();
  } else if (id == platform::fourCharCode("edit")) {
    liste->Edit();
  } else if (id == platform::fourCharCode("sall")) {
    // Here the second argument is true, where IListElemListe passes false: the loop counts on each
    // row joining those already selected.
    for (int32_t r = 1; r <= liste->NbLignes(); ++r) liste->SelectionnerLigne(r, true, false);
  } else if (id == platform::fourCharCode("snon")) {
    liste->ViderSelection();
  } else if (id == platform::fourCharCode("soth")) {
    // Each row is tested just before its own change, so the loop inverts the selection in one
    // pass: rows 1 and 3 of 4 become rows 2 and 4. This holds only while changing one row leaves
    // the others as they were.
    for (int32_t r = 1; r <= liste->NbLignes(); ++r)
      liste->EstSelectionnee(r) ? liste->DeselectionnerLigne(r)
                                : liste->SelectionnerLigne(r, true, false);
  }
  // Done after any button, as sorting the list reorders the records behind the rows without
  // telling the item.
  liste->invalidateAll();
}
