// Pop-up menus bound to a number or to a list's records, and the command pop-up.
#include "ui/BPopMenu.h"

#include <algorithm>
#include <cstring>

#include "app/CommandesKiV.h"
#include "app/TKivDoc.h"
#include "database/BddListe.h"
#include "foundation/EValue.h"
#include "foundation/Liste.h"
#include "foundation/Messages.h"
#include "platform/Files.h"
#include "platform/framework/Application.h"

// Ties a pop-up's current item to a number, either the item's position or the identifier of a list
// record. RestoreValue goes from value to menu, rebuilding the items when a list is bound, and
// StoreValue goes from the chosen item back to the value. A press refreshes items and check marks
// before the pop-up opens; the choice comes back through doEvent, which stores it and then calls
// the bound procedure. fIdentifiants runs parallel to the items of a list menu, so both must
// change together. The command pop-up binds no value and posts the chosen item's command to the
// application.
BPopMenu::BPopMenu() = default;

// Creates the menu's own number on the first call; later calls return the same object. Nothing is
// bound here: the caller still has to pass it as the value.
EUShort* BPopMenu::ValeurPropre() {
  if (!fValeurPropre) fValeurPropre.emplace();
  return &*fValeurPropre;
}

void BPopMenu::InitBPopMenu(EValue* valeur, Liste* liste, uint8_t trier, const char* premier,
                            ProcItem proc, char* userRef) {
  fValeur = valeur;
  fListe = liste;
  fTrier = trier;
  // A null procedure or reference leaves the one already set in place.
  if (proc != nullptr) fProc = proc;
  if (userRef != nullptr) fUserRef = userRef;
  if (premier != nullptr) {
    std::strncpy(fFixes[0], premier, kTailleFixe - 1);
    // strncpy writes no terminator when the text fills the room it is given.
    fFixes[0][kTailleFixe - 1] = '\0';
    // Counts the fixed text plus the separator after it, so list records start at position
    // fNbFixes + 1, here 3.
    fNbFixes = 2;
  } else {
    fNbFixes = 0;
  }
  RestoreValue();
}

// Fixed texts are numbered from 1, and the last call sets how many are kept: index 2 makes
// fNbFixes 3, two texts and a separator. A list menu shows them at its next RestoreValue.
void BPopMenu::AddItemPopMenu(int16_t index, const char* texte) {
  if (index < 1 || index > kNbFixes || texte == nullptr) return;
  std::strncpy(fFixes[index - 1], texte, kTailleFixe - 1);
  fFixes[index - 1][kTailleFixe - 1] = '\0';
  fNbFixes = static_cast<int16_t>(index + 1);
}

uint32_t BPopMenu::GetVal() {
  if (fValeur == nullptr) return 0;
  const uint32_t type = fValeur->GetTypeCode();
  if (type == kEValueLong || type == kEValueShort)
    return static_cast<uint32_t>(LireEntier(fValeur));
  return 1;
}

void BPopMenu::SetVal(uint32_t v) {
  if (fValeur != nullptr) EcrireEntier(fValeur, v);
}

// Gives 0 for a position out of range, as for a fixed text or the separator.
uint32_t BPopMenu::IdentifiantItem(int32_t position) const {
  if (position < 1 || static_cast<size_t>(position) > fIdentifiants.size()) return 0;
  return fIdentifiants[position - 1];
}

void BPopMenu::RestoreValue() {
  // Bound to neither a value nor a list (a window's page selector), the menu's own choice is all
  // there is: it keeps the item it shows.
  if (fValeur == nullptr && fListe == nullptr && ItemCourant() >= 1 && ItemCourant() <= NbItems())
    return;
  const uint32_t v = GetVal();
  if (fListe != nullptr) {
    SupprimerItems();
    fIdentifiants.clear();
    for (int16_t i = 1; i < fNbFixes; ++i) {
      AjouterItem(fFixes[i - 1]);
      fIdentifiants.push_back(0);
    }
    if (fNbFixes > 0) {
      AjouterSeparateur();
      // The separator takes a position too; without this 0, the records after it would be read one
      // place off.
      fIdentifiants.push_back(0);
    }
  }
  int32_t choisi = v <= uint32_t(INT32_MAX) ? static_cast<int32_t>(v) : 0;
  if (fListe != nullptr) {
    choisi = 0;
    if (fTrier != 0) fListe->Trier(1);
    const uint32_t n = fListe->GetNbElemTrier();
    for (uint32_t i = 1; i <= n; ++i) {
      ElemListe* rec = fListe->GetElementTrier(i);
      if (rec == nullptr || rec->EstEffacable()) continue;
      // A library entry names its file as every text shown to the user does.
      const std::string nom = NomMontre(rec, fListe);
      AjouterItem(!nom.empty() ? " " + nom : std::string(" ") + GetKivMessage(kMessageSansNom));
      fIdentifiants.push_back(rec->GetID());
      // The record was just appended, so its position is the item count. With one fixed text and
      // records 7 (skipped as erasable), 9 and 12, the identifiers are 0, 0, 9, 12, and value 12
      // selects item 4.
      if (rec->GetID() == v) choisi = NbItems();
    }
    fListe->Unlock();
    if (n > 0) invalidateAll();
  }
  // A zero value, or a record no longer offered, falls back to the first item.
  if (v == 0 || choisi < 1 || choisi > NbItems()) choisi = 1;
  SetItemCourant(choisi, true);
}

bool BPopMenu::StoreValue() {
  if (fValeur == nullptr) return false;
  const int32_t courant = ItemCourant();
  if (fListe == nullptr) {
    SetVal(static_cast<uint32_t>(courant - fNbFixes));
  } else {
    // Fixed texts and the separator store 0, which stands for no record.
    SetVal(courant > fNbFixes ? IdentifiantItem(courant) : 0);
  }
  return true;
}

void BPopMenu::CheckSelectItem() {
  if (fValeur == nullptr) return;
  for (int32_t p = std::max<int32_t>(fNbFixes, 1); p <= NbItems(); ++p) {
    Item(p).coche = false;
    if (!Item(p).separateur) Item(p).actif = true;
  }
  const uint32_t v = GetVal();
  if (fListe != nullptr) {
    // Identifier 0 is left out, otherwise a value of 0 would check the fixed texts and the
    // separator.
    for (int32_t p = 1; p <= NbItems(); ++p)
      if (IdentifiantItem(p) != 0 && IdentifiantItem(p) == v) Item(p).coche = true;
  } else {
    // The sum is made in 64 bits: in 32 bits, 4294967295 + 2 would wrap to 1 and check the first
    // item.
    const int64_t p = int64_t(v) + fNbFixes;
    if (p >= 1 && p <= NbItems()) Item(static_cast<int32_t>(p)).coche = true;
  }
}

void BPopMenu::Add() {
  if (fListe == nullptr) return;
  const uint32_t id = fListe->DialAdd(dynamic_cast<TKivDoc*>(document()));
  // A zero identifier means nothing was added, and the value stays as it was.
  if (id == 0) return;
  SetVal(id);
  RestoreValue();
}

bool BPopMenu::doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                              platform::Point hysteresis) {
  if (isEnabled()) {
    RestoreValue();
    // Must follow RestoreValue, which replaces the items of a list menu and their check marks with
    // them.
    CheckSelectItem();
  }
  return TPopup::doMouseCommand(where, event, hysteresis);
}

void BPopMenu::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (source == this) {
    // Taken before StoreValue overwrites it, so the procedure can compare the old value with the
    // new one.
    fValeurAvantChoix = GetVal();
    StoreValue();
    if (eventNumber == platform::kPopupHit && fProc != nullptr) fProc(this);
  }
  TPopup::doEvent(eventNumber, source);
}

std::string BPopMenu::TexteFerme() const {
  std::string texte = TPopup::TexteFerme();
  // A library's item names its file already, and a ':' there belongs to the file's name.
  if (dynamic_cast<BddListe*>(fListe) != nullptr) return texte;
  const size_t deuxPoints = texte.rfind(':');
  // Keeps what follows the last colon: "Type:Mur" shows as " Mur" once closed.
  if (deuxPoints != std::string::npos) texte = " " + texte.substr(deuxPoints + 1);
  return texte;
}

void BPopMenu::draw(platform::gfx::Surface* surface, const platform::Rect& area) {
  if (NbItems() == 0) {
    setEnabled(false);
    fGriseVide = 1;
  } else if (fGriseVide != 0 && !isEnabled()) {
    setEnabled(true);
    fGriseVide = 0;
  }
  TPopup::draw(surface, area);
}

void BPopMenu::CopierDans(BPopMenu& copie) const {
  CopierVue(*this, copie);
  copie.SupprimerItems();
  for (const ui::ItemMenu& item : Items()) {
    if (item.separateur)
      copie.AjouterSeparateur();
    else
      copie.AjouterItem(item.texte, item.commande);
  }
  copie.SetItemCourant(ItemCourant(), false);
  copie.fListe = fListe;
  copie.fProc = fProc;
  std::memcpy(copie.fFixes, fFixes, sizeof fFixes);
  copie.fNbFixes = fNbFixes;
  // The bound value is shared: a choice in either menu writes the same number, except in the case
  // below.
  copie.fValeur = fValeur;
  // A copy keeps a number of its own, not the original's, which goes with it.
  if (fValeurPropre && fValeur == &*fValeurPropre) {
    copie.ValeurPropre()->Set(fValeurPropre->GetValeur());
    copie.fValeur = copie.ValeurPropre();
  }
  copie.fTrier = fTrier;
  copie.fUserRef = fUserRef;
  copie.fGriseVide = fGriseVide;
  // Goes with the copied items, whose positions index it.
  copie.fIdentifiants = fIdentifiants;
  copie.fValeurAvantChoix = fValeurAvantChoix;
}

std::unique_ptr<BPopMenu> BPopMenu::Clone() const {
  auto copie = std::make_unique<BPopMenu>();
  CopierDans(*copie);
  return copie;
}

// The bound number is one less than the value the menu works with: SetVal(1) writes 0, and GetVal
// reads it back as 1.
uint32_t BPopMenuAttach::GetVal() { return BPopMenu::GetVal() + 1; }
void BPopMenuAttach::SetVal(uint32_t v) { BPopMenu::SetVal(v - 1); }

// Builds the derived type, since a plain BPopMenu would lose the shift by one.
std::unique_ptr<BPopMenuAttach> BPopMenuAttach::Clone() const {
  auto copie = std::make_unique<BPopMenuAttach>();
  CopierDans(*copie);
  return copie;
}

// An item whose command is 0 posts nothing, but the event still goes on to TPopup.
void BCmdPopMenu::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  if (source == this) {
    const int32_t courant = ItemCourant();
    platform::Application* app = platform::Application::current();
    if (app != nullptr && courant >= 1 && courant <= NbItems() && Item(courant).commande != 0)
      app->postCommand(std::make_unique<TCommandKiV>(Item(courant).commande,
                                                     dynamic_cast<TKivDoc*>(document())));
  }
  TPopup::doEvent(eventNumber, source);
}

// The commands are copied with the items, so the copy posts the same ones.
std::unique_ptr<BCmdPopMenu> BCmdPopMenu::Clone() const {
  auto copie = std::make_unique<BCmdPopMenu>();
  CopierVue(*this, *copie);
  copie->SupprimerItems();
  for (const ui::ItemMenu& item : Items()) {
    if (item.separateur)
      copie->AjouterSeparateur();
    else
      copie->AjouterItem(item.texte, item.commande);
  }
  copie->SetItemCourant(ItemCourant(), false);
  return copie;
}
