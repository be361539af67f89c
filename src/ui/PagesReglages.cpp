// The document's setting pages (display, grid, snap, element parameters, OpenGL, perspective,
// display box, print) and the application's pages (colours and behaviour, library folders,
// DWG/DXF, import), with their actions, and the key-shortcut window.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app/BoutonImage.h"
#include "app/TApplicationKiV.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemD.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "interaction/CommandesOpenGL.h"
#include "params/ElemParam.h"
#include "params/PersParam.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/PrintingParam.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/Files.h"
#include "platform/Images.h"
#include "platform/framework/Application.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Window.h"
#include "ui/BControles.h"
#include "ui/BPopMenu.h"
#include "ui/Binders.h"
#include "ui/FenetrePref.h"
#include "ui/PagesPreferences.h"
#include "ui/TPdfView.h"

namespace {

// The four-character code of an identifier held in a variable.
uint32_t Code4(const char* id) {
  // Packs the first character into the highest byte, so "full" gives 0x66756C6C; a shorter string
  // stops at its zero and fills fewer bytes. The cast to uint8_t keeps a character above 0x7F from
  // spreading its sign over the bytes already packed.
  uint32_t c = 0;
  for (int i = 0; i < 4 && id[i] != 0; ++i) c = c << 8 | static_cast<uint8_t>(id[i]);
  return c;
}

constexpr uint32_t kFlagDessinable = 0x20;
constexpr int16_t kMessageFichierTrame = 911;  // the prompt of the point file's choice
// Independent of kFlagDessinable: an element can carry both bits, and CompterAffichage then counts
// it as simplified.
constexpr uint32_t kFlagSimplifie = 0x2000;
constexpr uint32_t kFlagListeGL = 0x20000;

// The kinds of the display page's rows, in row order, and the type codes each row counts.
constexpr int16_t kGenres[12] = {1, 6, 2, 3, 10, 13, 11, 12, 5, 7, 4, 17};
// Ties one complete type code to a row. Several codes may share a row, as 0x10C and 0x1000020C do
// on row index 7.
struct TypeCompte {
  uint32_t type;
  int16_t ligne;  // 0-based
};
// The low byte of each code equals kGenres at the same row: 0x1000000D ends in 0x0D, which is 13,
// the value of kGenres[5]. The buttons work through kGenres and the counts through this table, so
// a new kind has to go into both, at the same row.
constexpr TypeCompte kTypesComptes[] = {
    {0x1, 0},        {0x6, 1},        {0x2, 2},         {0x3, 3},        {0xA, 4},
    {0x1000000D, 5}, {0x2000000B, 6}, {0x1000010B, 6},  {0x10C, 7},      {0x1000020C, 7},
    {0x5, 8},        {0x7, 9},        {0x10000004, 10}, {0x20000011, 11}};

// Gives null for a null item, for a view without a document and for a document of another class,
// so the actions test this one result before going on.
TKivDoc* DocDe(void* item) {
  auto* v = static_cast<platform::View*>(item);
  return v != nullptr ? dynamic_cast<TKivDoc*>(v->document()) : nullptr;
}

// Falls back on the topmost parent when the view is not in a window, so identifiers can still be
// searched. The result is null only for a null item; actions that have already checked their item
// use it without a test.
platform::View* RacineDe(void* item) {
  auto* v = static_cast<platform::View*>(item);
  if (v == nullptr) return nullptr;
  if (platform::View* w = v->window()) return w;
  while (v->superView() != nullptr) v = v->superView();
  return v;
}

PrefAff* Aff(TKivDoc* doc) {
  return doc != nullptr && doc->GetPrefs() != nullptr ? doc->GetPrefs()->fPrefAff : nullptr;
}

// Missing preferences count as automatic redraw off, which sends the callers to DiffererRetrace.
bool RedessinAuto(TKivDoc* doc) {
  PrefAff* a = Aff(doc);
  return a != nullptr && a->fRedessinAuto != 0;
}

void Focus(void* item) {
  if (auto* v = static_cast<platform::View*>(item)) v->becomeTarget();
}

// Shows the counts of the rows whose text item is shown.
void AfficherComptes(TKivDoc* doc, platform::View* racine) {
  if (doc == nullptr || racine == nullptr) return;
  const ComptesAffichage c = CompterAffichage(doc->GetBase());
  // Row r has its text item at identifier 10 * r + 3, so 13 for the first row and 123 for the
  // twelfth; the digits 0 to 2 belong to the row's three buttons.
  for (int32_t r = 1; r <= 12; ++r) {
    auto* texte = dynamic_cast<platform::Control*>(racine->findSubView(uint32_t(10 * r + 3)));
    if (texte == nullptr || !texte->isShown()) continue;
    // The three columns are full, simplified and hidden. Five, two and one elements are shown as
    // "5 + 2 + 1 = 8".
    const uint32_t* n = c.n[r - 1];
    // Four 32-bit numbers take at most 11 characters each and the separators 9, so the longest
    // line is 53 characters and fits.
    char ligne[96];
    std::snprintf(ligne, sizeof ligne, "%d + %d + %d = %d", int32_t(n[0]), int32_t(n[1]),
                  int32_t(n[2]), int32_t(n[0] + n[1] + n[2]));
    texte->setText(ligne);
  }
}

void ActionPrefAffichage2(void* item) {
  TKivDoc* doc = DocDe(item);
  auto* v = static_cast<platform::View*>(item);
  if (doc == nullptr || v == nullptr) return;
  const uint32_t id = v->identifier();
  // Zero means that the item is not one of the three mode buttons. The "calc" button matches no
  // test at all and goes straight to the recount at the end.
  int16_t mode = 0;
  if (id == FourCC("full")) mode = 1;
  if (id == FourCC("simp")) mode = 2;
  if (id == FourCC("hide")) mode = 3;
  if (mode != 0) {
    // The preference keeps the mode from 0 while the base function takes it from 1: "simp" is mode
    // 2 and stores 1 in each fMode entry.
    if (PrefAff* a = Aff(doc))
      for (int32_t& m : a->fMode) m = mode - 1;
    // Each kind costs one full pass over the elements, hence twelve passes for a page-wide button.
    for (int16_t genre : kGenres) UpdateFlagAffichageBDD(doc->GetBase(), genre, mode);
    if (!RedessinAuto(doc)) doc->DiffererRetrace();
    Focus(item);
  } else if (id == FourCC("redr")) {
    // Returns early, so a redraw does not pay for a recount of the whole base.
    doc->Tracer(2);
    Focus(item);
    return;
  }
  AfficherComptes(doc, RacineDe(item));
}

void ActionButtonAffichage(void* item) {
  TKivDoc* doc = DocDe(item);
  auto* v = static_cast<platform::View*>(item);
  if (doc == nullptr || v == nullptr) return;
  const uint32_t id = v->identifier();
  // The identifier carries both row and mode: 62 is row 6 and digit 2, so kind kGenres[5] = 13
  // gets mode 3 and is hidden.
  const uint32_t r = id / 10, m = id % 10;
  // Protects the kGenres index and refuses the digit 3 of the text items. Identifiers 0 to 9 give
  // row 0 and are refused too.
  if (r < 1 || r > 12 || m > 2) return;
  UpdateFlagAffichageBDD(doc->GetBase(), kGenres[r - 1], int16_t(m + 1));
  AfficherComptes(doc, RacineDe(item));
  if (!RedessinAuto(doc)) doc->DiffererRetrace();
  Focus(item);
}

// Serves both the check box and the colour item, so the flag and the colour are sent together
// whichever of them changed. A non-null preference also proves that the document is non-null.
void ActionForceCouleur(void* item) {
  TKivDoc* doc = DocDe(item);
  PrefAff* a = Aff(doc);
  BaseDD* base = doc != nullptr ? doc->GetBase() : nullptr;
  if (a == nullptr || base == nullptr) return;
  base->SetCouleurForcee(a->fForcerCouleur, a->fCouleur.GetValeur());
  if (a->fRedessinAuto == 0) doc->DiffererRetrace();
}

Trame* TrameDe(TKivDoc* doc) {
  return doc != nullptr && doc->GetPrefs() != nullptr ? doc->GetPrefs()->fTrame : nullptr;
}

void ActionModifGrid(void* item) {
  TKivDoc* doc = DocDe(item);
  Trame* t = TrameDe(doc);
  if (t == nullptr) return;
  // The page's items are bound directly to the fields of the Trame, so there is no value to copy
  // here; the base just has to be told of the change.
  if (BaseDD* base = doc->GetBase()) base->SetChangeGL(1);
}

// The point-file kind: the user chooses the grid's point file among text files (a cancelled
// choice keeps the previous one), which is read and named on the page.
void ActionSelectFile(void* item) {
  // Flags the grid change first, as the other grid kinds do, and so does it even when the user
  // then cancels the file dialog.
  ActionModifGrid(item);
  TKivDoc* doc = DocDe(item);
  Trame* t = TrameDe(doc);
  if (t == nullptr) return;
  if (platform::FileDialogHost* host = platform::fileDialogHost()) {
    const std::optional<std::filesystem::path> chemin =
        host->chooseFileToOpen(GetKivMessage(kMessageFichierTrame), {});
    if (chemin) t->fFichier.IFileName(platform::pathToColonName(*chemin).c_str(), false, 0);
  }
  // Reached whatever the dialog gave, even without a dialog host: after a cancelled choice the
  // file already held in fFichier is read again.
  t->LoadPointFile();
  if (auto* nom = dynamic_cast<platform::Control*>(RacineDe(item)->findSubView(FourCC("name"))))
    nom->setText(platform::fileNameForDisplay(t->fFichier.ToPath()));
}

void ActionRedraw(void* item) {
  if (TKivDoc* doc = DocDe(item)) doc->Tracer(3);
}

void ActionPersPrefSeg(void* item) {
  auto* b = static_cast<platform::Control*>(item);
  if (b == nullptr) return;
  // The dependent item is found by convention, with the identifier that follows the check box's
  // own: "segm" plus one is "segn". Renaming either item in the window's description breaks the
  // link.
  if (platform::View* suivant = RacineDe(item)->findSubView(b->identifier() + 1))
    suivant->show(b->value() != 0);
}

PersParam* Pers(TKivDoc* doc) {
  return doc != nullptr && doc->GetPrefs() != nullptr ? doc->GetPrefs()->fPersParam : nullptr;
}

void ActionPersPrefFace(void* item) {
  TKivDoc* doc = DocDe(item);
  auto* b = static_cast<platform::Control*>(item);
  PersParam* p = Pers(doc);
  if (b == nullptr || p == nullptr) return;
  platform::View* racine = RacineDe(item);
  // Same convention as for the segments: the item that follows "face" is "facf".
  platform::View* suivant = racine->findSubView(b->identifier() + 1);
  if (b->value() != 0) {
    if (suivant != nullptr) suivant->show(true);
    // Mode 0 hides both shadow items, mode 1 shows both and mode 2 shows "omb1" alone. They are
    // set after the dependent item is shown, so that the mode has the last word.
    if (platform::View* o = racine->findSubView(FourCC("omb1"))) o->show(p->fModeOmbre != 0);
    if (platform::View* o = racine->findSubView(FourCC("omb2"))) o->show(p->fModeOmbre == 1);
  } else if (suivant != nullptr) {
    suivant->show(false);
  }
}

void ActionModifOmbre(void* item) {
  auto* menu = static_cast<ui::TPopup*>(item);
  TKivDoc* doc = DocDe(item);
  PersParam* p = Pers(doc);
  if (menu == nullptr || p == nullptr) return;
  const int32_t i = menu->ItemCourant();
  // Menu items count from 1 and the mode from 0, so item 2 stores mode 1. With no current item the
  // previous mode stays.
  if (i < 1 || i > 3) return;
  p->fModeOmbre = static_cast<uint8_t>(i - 1);
  // The face action reads its item as a check box, so it must be given the "face" item and not
  // this menu.
  if (platform::View* face = RacineDe(item)->findSubView(FourCC("face"))) ActionPersPrefFace(face);
}

// The perspective page and palette 1019 both have an "acen" item. A change on the page refreshes
// the palette's one, if that palette exists.
void ActionAutoCenter2(void* item) {
  if (TKivDoc* doc = DocDe(item))
    if (platform::Window* w = doc->GetPal(1019)) UpdateValue(w, FourCC("acen"));
}

void ActionBoiteVisible(void* item) {
  TKivDoc* doc = DocDe(item);
  if (doc == nullptr || doc->GetBase() == nullptr || doc->GetPrefs() == nullptr) return;
  // fBaseParam is used without a test: SelectPalPrefSpecial, which binds this action, returns
  // before the binding when it is null.
  doc->GetBase()->SetBoiteVisible(doc->GetPrefs()->fBaseParam->fBoiteVisible);
}

void ActionBoiteVal(void* item) {
  TKivDoc* doc = DocDe(item);
  if (doc == nullptr || doc->GetBase() == nullptr || doc->GetPrefs() == nullptr) return;
  BaseParam& p = *doc->GetPrefs()->fBaseParam;
  // The six fields share this action and SetBoite takes two whole corners, so one edited
  // coordinate sends all six values.
  const XPoint3 mn(p.fXMin.Get(), p.fYMin.Get(), p.fZMin.Get());
  const XPoint3 mx(p.fXMax.Get(), p.fYMax.Get(), p.fZMax.Get());
  doc->GetBase()->SetBoite(&mn, &mx);
  // Sent again after the corners, so that the base ends with the visibility shown on the page.
  doc->GetBase()->SetBoiteVisible(p.fBoiteVisible);
}

void ActionPrintScaleSelection(void* item) {
  auto* menu = static_cast<ui::TPopup*>(item);
  TKivDoc* doc = DocDe(item);
  if (menu == nullptr || doc == nullptr || doc->GetBase() == nullptr) return;
  const int32_t i = menu->ItemCourant();
  // Also covers a menu with no current item, whose index is 0.
  if (i < 1 || i > menu->NbItems()) return;
  double echelle = 0;
  // An item whose text is not a ratio leaves the scale as it was.
  if (!EchelleImpression(menu->Item(i).texte, &echelle)) return;
  doc->GetBase()->GetEchelleImp().Set(echelle);
  // The scale was changed behind the edit field's back; binding the field again, with the same
  // arguments as SelectPalPrint, brings it up to date.
  IEdit(RacineDe(item), FourCC("echl"), &doc->GetBase()->GetEchelleImp(), nullptr);
}

// OpenGL on or off is the device's own: no reading of the document sees it.
void ActionActiveOpenGL(void* item) {
  if (TKivDoc* doc = DocDe(item)) doc->Tracer(1);
}

// The accelerated pixel format: a new context, then the page's OpenGL action.
void ActionActiveHardWare(void* item) {
  if (TKivDoc* doc = DocDe(item)) ReconstruireContexteGL(*doc);
  ActionActiveOpenGL(item);
}

// The export version chosen for DWG/DXF.
EShort gOdExportVersion;

}  // namespace

// ---- Rules of the display page

int16_t UpdateFlagAffichageBDD(BaseDD* base, int16_t genre, int16_t mode) {
  // Returns 0 when at least one element of the kind was found, and 1 both for refused arguments
  // and for a kind absent from the base.
  if (mode < 1 || mode > 3 || base == nullptr) return 1;
  bool trouve = false;
  const uint32_t nb = base->GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = base->GetElemBase(id);
    // Only the low byte is compared, so one kind covers several complete types: 12 takes 0x10C as
    // well as 0x1000020C. Identifiers run from 1 to the count inclusive, and a null element is
    // skipped.
    if (e == nullptr || (e->GetType() & 0xFF) != static_cast<uint32_t>(genre)) continue;
    trouve = true;
    // Mode 1 clears the simplified bit and sets the drawable one, mode 2 sets both and mode 3
    // clears both. Hiding therefore forgets that an element was simplified.
    e->SetFlag(kFlagSimplifie, mode == 2);
    e->SetFlag(kFlagDessinable, mode != 3);
    // Raised for each element of the kind, even if its two display bits already had the wanted
    // values.
    e->FlagON(kFlagListeGL);
  }
  // Comes after the last use of an element pointer; CompterAffichage ends its pass in the same
  // way.
  base->Unlock();
  base->Modified(1);
  return trouve ? 0 : 1;
}

ComptesAffichage CompterAffichage(BaseDD* base) {
  // The counts are only incremented below, so ComptesAffichage has to start them at zero.
  ComptesAffichage c;
  if (base == nullptr) return c;
  const uint32_t nb = base->GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = base->GetElemBase(id);
    if (e == nullptr) continue;
    for (const TypeCompte& t : kTypesComptes) {
      // Here the complete type must match, unlike the low-byte test of UpdateFlagAffichageBDD. An
      // element whose type is not in the table is left out of the counts.
      if (e->GetType() != t.type) continue;
      const bool dessinable = e->Is(kFlagDessinable);
      // Hidden is tested first: an element that is not drawable goes to column 2 even if its
      // simplified bit is set.
      const int colonne = !dessinable ? 2 : e->Is(kFlagSimplifie) ? 1 : 0;
      ++c.n[t.ligne][colonne];
      break;
    }
  }
  base->Unlock();
  return c;
}

// Reads a text "a/b" as the scale b / a: "1/50" gives 50 and "2/1" gives 0.5. The output is
// written only on success, so a caller's value survives a false return.
bool EchelleImpression(const std::string& texte, double* echelle) {
  const size_t barre = texte.find('/');
  if (texte.empty() || barre == std::string::npos) return false;
  const std::string ga = texte.substr(0, barre), dr = texte.substr(barre + 1);
  char* fin = nullptr;
  // strtol skips leading blanks and stops at the first character that is not a digit, so "1 / 50"
  // is accepted and text after the second number is ignored. An end pointer still at the start
  // means that there was no number.
  const long a = std::strtol(ga.c_str(), &fin, 10);
  if (fin == ga.c_str()) return false;
  const long b = std::strtol(dr.c_str(), &fin, 10);
  if (fin == dr.c_str()) return false;
  // A zero on the left would divide by zero, and one on the right would give a null scale.
  if (a == 0 || b == 0) return false;
  *echelle = static_cast<double>(b) / static_cast<double>(a);
  return true;
}

void IPopEchelleImpression(platform::View* vue, double echelle, void (*action)(void*)) {
  auto* menu = vue != nullptr ? dynamic_cast<BPopMenu*>(vue->findSubView(FourCC("scal"))) : nullptr;
  if (menu == nullptr) return;
  // Items count from 1, so 0 means that no item has this scale. The loop stops at the first match,
  // and two items of equal ratio select the earlier one.
  int32_t choisi = 0;
  for (int32_t i = 1; i <= menu->NbItems() && choisi == 0; ++i) {
    double e = 0;
    // The tolerance is relative above 1 and fixed at 1e-9 below: for a scale of 50 it is 5e-8. An
    // exact comparison could miss a ratio because of rounding.
    if (EchelleImpression(menu->Item(i).texte, &e) &&
        std::fabs(e - echelle) <= 1e-9 * std::max(1.0, std::fabs(echelle)))
      choisi = i;
  }
  // Each window's menu keeps its own choice: two documents' pages open at once are apart.
  EUShort* index = menu->ValeurPropre();
  index->Set(static_cast<uint16_t>(choisi));
  IPopMenu(vue, FourCC("scal"), index, nullptr, 0, nullptr, action, nullptr);
  // The binding shows the first item for 0; a scale of no item shows none.
  if (choisi == 0) menu->SetItemCourant(0);
}

// ---- Document setting pages

void SelectPalPrefAffichage(TKivDoc& doc, int32_t commande) {
  // The document pages share this pattern: SelectPalPref1 gives the window, the parameters are
  // checked, then each item is bound to a field. If either is missing, nothing is bound.
  platform::Window* w = SelectPalPref1(doc, static_cast<int16_t>(commande));
  PrefAff* a = Aff(&doc);
  if (w == nullptr || a == nullptr) return;
  for (const char* id : {"redr", "full", "simp", "hide", "calc"})
    IButton(w, Code4(id), ActionPrefAffichage2);
  for (int32_t r = 1; r <= 12; ++r)
    for (int32_t m = 0; m < 3; ++m) IButton(w, uint32_t(10 * r + m), ActionButtonAffichage);
  // Needs no action: the flag is read through RedessinAuto or directly when another action runs.
  IBCheckBox(w, FourCC("auto"), &a->fRedessinAuto, nullptr);
  IBCheckBox(w, FourCC("fcol"), &a->fForcerCouleur, ActionForceCouleur);
  IColor(w, FourCC("coul"), &a->fCouleur, ActionForceCouleur, nullptr);
  // Outside a layout, the whole twelfth row (buttons 120 to 122 and text 123) is hidden. This has
  // to precede the counts, because AfficherComptes skips a text that is not shown.
  if (!doc.IsLayout()) {
    for (const char* id : {"drat", "dras"})
      if (platform::View* v = w->findSubView(Code4(id))) v->show(false);
    for (uint32_t id = 120; id <= 123; ++id)
      if (platform::View* v = w->findSubView(id)) v->show(false);
  }
  AfficherComptes(&doc, w);
}

void SelectPalPrefGrid(TKivDoc& doc, int32_t commande) {
  platform::Window* w = SelectPalPref1(doc, static_cast<int16_t>(commande));
  Trame* t = TrameDe(&doc);
  if (w == nullptr || t == nullptr) return;
  IBCheckBox(w, FourCC("agrd"), &t->fVisible, ActionModifGrid);
  IEdit(w, FourCC("orix"), &t->fOrigineX, ActionModifGrid);
  IEdit(w, FourCC("oriy"), &t->fOrigineY, ActionModifGrid);
  IEdit(w, FourCC("rayo"), &t->fEtendue, ActionModifGrid);
  IEdit(w, FourCC("angl"), &t->fAngle, ActionModifGrid);
  IEdit(w, FourCC("grdx"), &t->fPasX, ActionModifGrid);
  IEdit(w, FourCC("grdy"), &t->fPasY, ActionModifGrid);
  IEdit(w, FourCC("grdd"), &t->fPasTriangle, ActionModifGrid);
  IEdit(w, FourCC("grda"), &t->fPasAngle, ActionModifGrid);
  IEdit(w, FourCC("grdr"), &t->fPasRayon, ActionModifGrid);
  // The four buttons share fType, each with its own value. The fourth has a different action
  // because it needs a file; that action calls ActionModifGrid itself.
  IBRadio(w, FourCC("gri1"), &t->fType, 1, ActionModifGrid);
  IBRadio(w, FourCC("gri2"), &t->fType, 2, ActionModifGrid);
  IBRadio(w, FourCC("gri3"), &t->fType, 3, ActionModifGrid);
  IBRadio(w, FourCC("gri4"), &t->fType, 4, ActionSelectFile);
  IColor(w, FourCC("coul"), &t->fCouleur, ActionModifGrid, nullptr);
  doc.UpdatePictButtonState(FourCC("GRID"), t->fVisible != 0);
}

void SelectPalPrefSnap(TKivDoc& doc, int32_t commande) {
  platform::Window* w = SelectPalPref1(doc, static_cast<int16_t>(commande));
  PrefSnap* s = doc.GetPrefs() != nullptr ? doc.GetPrefs()->fPrefSnap : nullptr;
  if (w == nullptr || s == nullptr) return;
  // Pairs a picture button's identifier with its index in fOption.
  struct Bouton {
    const char* id;
    int16_t octet;
  };
  static constexpr Bouton kBoutons[] = {
      {"HIST", PrefSnap::kHistorique},    {"SNAP", PrefSnap::kSnap},
      {"SNPX", PrefSnap::kSnapX},         {"SNPO", PrefSnap::kSnapO},
      {"SNPK", PrefSnap::kSnapExtremite}, {"SNPL", PrefSnap::kSnapL},
      {"SNPP", PrefSnap::kSnapP},         {"SNPI", PrefSnap::kSnapGreen1},
      {"SNPY", PrefSnap::kSnapGreen2},    {"SNPZ", PrefSnap::kSnapZ},
      {"SNPV", PrefSnap::kSnapV},         {"AHIS", PrefSnap::kHistoriqueAuto}};
  // Sets just the look of the buttons from the stored options; no action is bound to them here.
  for (const Bouton& b : kBoutons) doc.UpdatePictButtonState(Code4(b.id), s->fOption[b.octet] != 0);
  IBCheckBox(w, FourCC("flye"), &s->fOption[PrefSnap::kSnapDeplacement], nullptr);
}

void SelectPalElemParam(TKivDoc& doc, int32_t commande) {
  platform::Window* w = SelectPalPref1(doc, static_cast<int16_t>(commande));
  ElemParam* p = doc.GetPrefs() != nullptr ? doc.GetPrefs()->fElemParam : nullptr;
  BaseDD* base = doc.GetBase();
  if (w == nullptr || p == nullptr || base == nullptr) return;
  // The menu lists the base's own layers, which is why this page also requires a base.
  IPopMenu(w, FourCC("lmnu"), &p->fCalque, base->GetListeCalque(), 0, nullptr, nullptr,
           nullptr);
  IEdit(w, FourCC("refe"), &p->fReference, nullptr);
  IDrawingFlagList(w, FourCC("DRAF"), &p->fDessins, static_cast<Liste*>(base->GetDrawingListe()),
                   nullptr);
}

void SelectPalOpenGL(TKivDoc& doc, int32_t commande) {
  platform::Window* w = SelectPalPref1(doc, static_cast<int16_t>(commande));
  PreferenceDoc* prefs = doc.GetPrefs();
  if (w == nullptr || prefs == nullptr || prefs->fOpenGLParam == nullptr) return;
  OpenGLParam& g = *prefs->fOpenGLParam;
  // Without this block the three mode buttons stay unbound, but the rest of the page still works.
  if (prefs->fGreenParam != nullptr) {
    IBRadio(w, FourCC("nogl"), &prefs->fGreenParam->fModeOpenGL, 0, ActionActiveOpenGL);
    IBRadio(w, FourCC("segm"), &prefs->fGreenParam->fModeOpenGL, 1, ActionActiveOpenGL);
    IBRadio(w, FourCC("face"), &prefs->fGreenParam->fModeOpenGL, 2, ActionActiveOpenGL);
  }
  IBCheckBox(w, FourCC("accl"), &g.fAccelere, ActionActiveHardWare);
  // Bound and then hidden, so the user cannot reach the setting from this page.
  if (platform::View* v = w->findSubView(FourCC("accl"))) v->show(false);
  IBCheckBox(w, FourCC("slin"), &g.fLignesLisses, ActionRedraw);
  IBCheckBox(w, FourCC("dirl"), &g.fLumiereDirect, ActionRedraw);
  // Only the first pair spells out its type. It fixes the element type of the list, to which the
  // following braces are converted, and so lets the fields pass through one loop as EValue
  // pointers.
  for (const auto& [id, valeur] : {std::pair<uint32_t, EValue*>{FourCC("posx"), &g.fLumiereX},
                                   {FourCC("posy"), &g.fLumiereY},
                                   {FourCC("posz"), &g.fLumiereZ}})
    IEdit(w, id, valeur, ActionRedraw);
  IBCheckBox(w, FourCC("infi"), &g.fLumiereInfinie, ActionRedraw);
  for (const auto& [id, valeur] : {std::pair<uint32_t, EValue*>{FourCC("ambi"), &g.fAmbiant},
                                   {FourCC("diff"), &g.fDiffus},
                                   {FourCC("spec"), &g.fSpeculaire},
                                   {FourCC("shin"), &g.fBrillance},
                                   {FourCC("cons"), &g.fConstante},
                                   {FourCC("line"), &g.fLineaire}})
    ISlider(w, id, valeur, ActionRedraw);
}

void SelectPalPrefPerspective(TKivDoc& doc, int32_t commande) {
  platform::Window* w = SelectPalPref1(doc, static_cast<int16_t>(commande));
  PersParam* p = Pers(&doc);
  if (w == nullptr || p == nullptr) return;
  // The display page's action is reused: it recognises the button by the identifier "redr".
  IButton(w, FourCC("redr"), ActionPrefAffichage2);
  IBCheckBox(w, FourCC("auto"), &p->fRedessinAuto, nullptr);
  IBCheckBox(w, FourCC("segm"), &p->fSegments, ActionPersPrefSeg);
  IBCheckBox(w, FourCC("mono"), &p->fMonochrome, nullptr);
  IColor(w, FourCC("coul"), &p->fCouleurTrait, nullptr, nullptr);
  IBCheckBox(w, FourCC("face"), &p->fFaces, ActionPersPrefFace);
  // Converts the mode, counted from 0, to the menu's item, counted from 1; ActionModifOmbre does
  // the reverse. It has to be set before the menu is bound to it.
  p->fMenuOmbre.Set(static_cast<double>(p->fModeOmbre + 1));
  IPopMenu(w, FourCC("ombr"), &p->fMenuOmbre, nullptr, 0, nullptr, ActionModifOmbre,
           nullptr);
  IPopMenu(w, FourCC("mnuJ"), &p->fJour, nullptr, 0, nullptr, nullptr, nullptr);
  IPopMenu(w, FourCC("mnuM"), &p->fMois, nullptr, 0, nullptr, nullptr, nullptr);
  IPopMenu(w, FourCC("mnuH"), &p->fHeure, nullptr, 0, nullptr, nullptr, nullptr);
  IPopMenu(w, FourCC("mnuI"), &p->fMinute, nullptr, 0, nullptr, nullptr, nullptr);
  IEdit(w, FourCC("lati"), &p->fLatitude, nullptr);
  IEdit(w, FourCC("onbr"), &p->fAttenuationOmbre, nullptr);
  IEdit(w, FourCC("nord"), &p->fNord, nullptr);
  IEdit(w, FourCC("visi"), &p->fAngleVision, nullptr);
  IBCheckBox(w, FourCC("selc"), &p->fSelection, nullptr);
  IBCheckBox(w, FourCC("acen"), &p->fCentrageAuto, ActionAutoCenter2);
  // Run once by hand so that the dependent items match the stored values as soon as the page
  // opens. Both actions read the check boxes, so they must follow the bindings.
  if (platform::View* v = w->findSubView(FourCC("segm"))) ActionPersPrefSeg(v);
  if (platform::View* v = w->findSubView(FourCC("face"))) ActionPersPrefFace(v);
}

void SelectPalPrefSpecial(TKivDoc& doc, int32_t commande) {
  platform::Window* w = SelectPalPref1(doc, static_cast<int16_t>(commande));
  PreferenceDoc* prefs = doc.GetPrefs();
  BaseDD* base = doc.GetBase();
  if (w == nullptr || prefs == nullptr || prefs->fBaseParam == nullptr || base == nullptr) return;
  BaseParam& p = *prefs->fBaseParam;
  XPoint3 mn, mx;
  // The base holds the real box and BaseParam is the page's working copy. It is refilled at each
  // opening, before the fields are bound; ActionBoiteVal carries the edits back.
  base->GetBoite(&mn, &mx);
  p.fBoiteVisible = base->GetBoiteVisible();
  p.fXMin.Set(mn.x), p.fYMin.Set(mn.y), p.fZMin.Set(mn.z);
  p.fXMax.Set(mx.x), p.fYMax.Set(mx.y), p.fZMax.Set(mx.z);
  IBCheckBox(w, FourCC("bvis"), &p.fBoiteVisible, ActionBoiteVisible);
  IEdit(w, FourCC("xMin"), &p.fXMin, ActionBoiteVal);
  IEdit(w, FourCC("yMin"), &p.fYMin, ActionBoiteVal);
  IEdit(w, FourCC("zMin"), &p.fZMin, ActionBoiteVal);
  IEdit(w, FourCC("xMax"), &p.fXMax, ActionBoiteVal);
  IEdit(w, FourCC("yMax"), &p.fYMax, ActionBoiteVal);
  IEdit(w, FourCC("zMax"), &p.fZMax, ActionBoiteVal);
}

void SelectPalPrint(TKivDoc& doc, int32_t commande) {
  platform::Window* w = SelectPalPref1(doc, static_cast<int16_t>(commande));
  PreferenceDoc* prefs = doc.GetPrefs();
  BaseDD* base = doc.GetBase();
  if (w == nullptr || prefs == nullptr || prefs->fPrintingParam == nullptr || base == nullptr)
    return;
  PrintingParam& p = *prefs->fPrintingParam;
  // The scale and the origin are bound to values of the base itself, while the other print
  // settings live in the document's preferences.
  IEdit(w, FourCC("echl"), &base->GetEchelleImp(), nullptr);
  IEdit(w, FourCC("orix"), &base->GetOrigineImpX(), nullptr);
  IEdit(w, FourCC("oriy"), &base->GetOrigineImpY(), nullptr);
  IEdit(w, FourCC("nbph"), &p.fNbPagesH, nullptr);
  IEdit(w, FourCC("nbpv"), &p.fNbPagesV, nullptr);
  IBCheckBox(w, FourCC("cadv"), &p.fCadreVisible, nullptr);
  IColor(w, FourCC("coul"), &p.fCouleurCadre, nullptr, nullptr);
  IBCheckBox(w, FourCC("scol"), &p.fCouleurPlumes, nullptr);
  IBCheckBox(w, FourCC("sepa"), &p.fEpaisseurPlumes, nullptr);
  for (int32_t i = 0; i < PrintingParam::kNbPlumes; ++i) {
    char id[5];
    // Identifiers have room for one digit, so the tenth pen takes 0: index 0 gives "epa1" and
    // index 9 gives "epa0". More than ten pens would reuse identifiers.
    std::snprintf(id, sizeof id, "epa%d", int(i + 1) % 10);
    IEdit(w, Code4(id), &p.fEpaisseur[i], nullptr);
    std::snprintf(id, sizeof id, "col%d", int(i + 1) % 10);
    IColor(w, Code4(id), &p.fCouleur[i], nullptr, nullptr);
  }
  IPopEchelleImpression(w, base->GetEchelleImp().Get(), ActionPrintScaleSelection);
}

// ---- Application pages

namespace {

void ActionBGColor(void*) {
  platform::Application* app = platform::Application::current();
  platform::Window* front = app != nullptr ? app->frontWindow() : nullptr;
  // The front window may be the preference window itself: the document of the first document
  // window in front order is taken.
  TKivDoc* doc = nullptr;
  if (app != nullptr)
    for (platform::Window* w : app->windows())
      if ((doc = dynamic_cast<TKivDoc*>(w->document())) != nullptr) break;
  (void)front;
  // With no document open, the new colour stays in the application's preferences and no base is
  // touched.
  if (doc == nullptr || doc->GetBase() == nullptr || gPref == nullptr) return;
  doc->GetBase()->SetCouleurFondGL(gPref->fCouleurFond.GetValeur());
}

}  // namespace

void SelectPalPrefCoul(int32_t commande) {
  platform::Window* w = SelectPalPrefApp(static_cast<int16_t>(commande));
  if (w == nullptr || gPref == nullptr) return;
  if (platform::View* v = w->findSubView(FourCC("navi"))) v->show(false);
  IBCheckBox(w, FourCC("ispb"), &gPref->fInverseBoutons, nullptr);
  IBCheckBox(w, FourCC("orgr"), &gPref->fOrientationPlan, nullptr);
  IBCheckBox(w, FourCC("dbcp"), &gPref->fDoubleClicPalette, nullptr);
  IBCheckBox(w, FourCC("pafo"), &gPref->fPaletteFocus, nullptr);
  IBCheckBox(w, FourCC("beep"), &gPref->fBipSelection, nullptr);
  IBCheckBox(w, FourCC("palo"), &gPref->fRouvrePalettes, nullptr);
  IBCheckBox(w, FourCC("iopt"), &gPref->fInverseOption, nullptr);
  IBCheckBox(w, FourCC("nobp"), &gPref->fMessagesMuets, nullptr);
  IEdit(w, FourCC("flus"), &gPref->fIntervalleFlush, nullptr);
  IEdit(w, FourCC("kbar"), &gPref->fIntervalleClavier, nullptr);
  IColor(w, FourCC("wpcl"), &gPref->fCouleurPlanTravail, nullptr, nullptr);
  IColor(w, FourCC("slcl"), &gPref->fCouleurSelection, nullptr, nullptr);
  // The one item of this page with an action: a document's base receives the new background at
  // once, while the other items just fill gPref.
  IColor(w, FourCC("coul"), &gPref->fCouleurFond, ActionBGColor, nullptr);
  IColor(w, FourCC("cbox"), &gPref->fCouleurBoite, nullptr, nullptr);
  IColor(w, FourCC("cret"), &gPref->fCouleurReticule, nullptr, nullptr);
}

void SelectPalPrefLib(int32_t commande) {
  platform::Window* w = SelectPalPrefApp(static_cast<int16_t>(commande));
  if (w == nullptr || gPref == nullptr) return;
  // Two separate groups use the same values 0 to 2, each on its own field, so their choices do not
  // affect one another.
  IBRadio(w, FourCC("appl"), &gPref->fModeDossierAcc3, 0, nullptr);
  IBRadio(w, FourCC("file"), &gPref->fModeDossierAcc3, 1, nullptr);
  IBRadio(w, FourCC("abso"), &gPref->fModeDossierAcc3, 2, nullptr);
  IBRadio(w, FourCC("app2"), &gPref->fModeDossierAcc2, 0, nullptr);
  IBRadio(w, FourCC("fil2"), &gPref->fModeDossierAcc2, 1, nullptr);
  IBRadio(w, FourCC("abs2"), &gPref->fModeDossierAcc2, 2, nullptr);
  IBCheckBox(w, FourCC("csav"), &gPref->fSauveSansParam, nullptr);
  IBCheckBox(w, FourCC("asav"), &gPref->fSauvegardeAuto, nullptr);
}

void SelectPalPrefDWGDXF(int32_t commande) {
  platform::Window* w = SelectPalPrefApp(static_cast<int16_t>(commande));
  if (w == nullptr || gPref == nullptr || gPref->fDWGDXFParam == nullptr) return;
  DWGDXFParam& p = *gPref->fDWGDXFParam;
  IEdit(w, FourCC("iprm"), &p.fRapport, nullptr);
  IBRadio(w, FourCC("metr"), &p.fUnites, 1, nullptr);
  IBRadio(w, FourCC("engl"), &p.fUnites, 2, nullptr);
  IBRadio(w, FourCC("auto"), &p.fUnites, 3, nullptr);
  // Zero means that no version has been chosen yet; the first menu item is then taken. The
  // variable belongs to the program and not to the page, so a choice lasts when the page is opened
  // again.
  if (gOdExportVersion.GetValeur() == 0) gOdExportVersion.Set(1.0);
  IPopMenu(w, FourCC("exvr"), &gOdExportVersion, nullptr, 0, nullptr, nullptr, nullptr);
}

void SelectPalPrefImport(int32_t commande) {
  platform::Window* w = SelectPalPrefApp(static_cast<int16_t>(commande));
  if (w == nullptr || gPref == nullptr || gPref->fImportParam == nullptr) return;
  ImportParam& p = *gPref->fImportParam;
  IPopMenu(w, FourCC("pol1"), &p.fPoliceTexte, nullptr, 0, nullptr, nullptr, nullptr);
  IPopMenu(w, FourCC("pol2"), &p.fPoliceCota, nullptr, 0, nullptr, nullptr, nullptr);
  // The position of a name is its index in fImport, so the order matters. If kNbImport grew
  // without a new name, the last entries would be null and Code4 would read through them.
  static constexpr const char* kImports[kNbImport] = {"line", "circ", "text", "cota", "acce",
                                                      "huis", "area", "bloc", "open"};
  for (int16_t i = 0; i < kNbImport; ++i) IBCheckBox(w, Code4(kImports[i]), &p.fImport[i], nullptr);
  IEdit(w, FourCC("rapp"), &p.fRapport, nullptr);
}

bool OuvrirPageApplication(int16_t commande) {
  // 32198 is not a page but asks for the last one opened; the stored number then goes through the
  // same switch as the others.
  if (commande == 32198) commande = GetLastPreferenceAppCommandNumber();
  void (*page)(int32_t) = nullptr;
  switch (commande) {
    case 32115: page = SelectPalPrefImport; break;
    case 32116: page = SelectPalPrefLib; break;
    case 32119: page = SelectPalPrefCoul; break;
    case 32122: page = SelectPalPrefDWGDXF; break;
    default: return false;
  }
  // Stored only after the switch has recognised the command, so an unknown number never replaces
  // the last page.
  SetLastPreferenceAppCommandNumber(commande);
  page(commande);
  return true;
}

// ---- The key-shortcut window

namespace {

// Empty until the first opening, when DialShortCut fills it from the new window's frame.
platform::Rect gDialShortCutRect;

// The view's frame: the page's media box at the zoom, from (0, 0).
void CadrerPage(TPdfView& vue) {
  platform::PictureReader* lecteur = platform::pictureReader();
  const std::vector<uint8_t> pdf = TPdfView::GetPDFDocument();
  platform::PageBox boite;
  // With no reader, no document or an unreadable page, the view keeps its previous frame.
  if (lecteur == nullptr || pdf.empty() || !lecteur->pdfPageBox(pdf, vue.GetPage(), true, &boite))
    return;
  // The zoom is held in tenths: 15 gives a factor of 1.5, and a page 600 wide makes a frame 900
  // wide. Fractions of a unit are dropped.
  const double z = vue.GetZoom().GetValeur() / 10.0;
  vue.setFrame(platform::Rect{0, 0, static_cast<int32_t>(boite.width * z),
                              static_cast<int32_t>(boite.height * z)});
}

// Finds the window by the identifier that DialShortCut gives it. A window still listed but no
// longer open does not count, so a new one is made.
platform::Window* FenetreRaccourcis() {
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return nullptr;
  for (platform::Window* w : app->windows())
    if (w->identifier() == static_cast<uint32_t>(kGabaritRaccourcis) && w->isOpen()) return w;
  return nullptr;
}

}  // namespace

void ActionPage(void* item) {
  platform::View* racine = RacineDe(item);
  auto* v = static_cast<platform::View*>(item);
  auto* vue =
      racine != nullptr ? dynamic_cast<TPdfView*>(racine->findSubView(FourCC("pdff"))) : nullptr;
  if (vue == nullptr || v == nullptr) return;
  platform::PictureReader* lecteur = platform::pictureReader();
  const std::vector<uint8_t> pdf = TPdfView::GetPDFDocument();
  // Without a reader or a document the count is taken as 1, which keeps the page commands within
  // page 1.
  const int32_t n = lecteur != nullptr && !pdf.empty() ? lecteur->pdfPageCount(pdf) : 1;
  const int32_t page = vue->GetPage();
  const uint32_t id = v->identifier();
  // The page is held between 1 and n: going back from page 1 stays there, and going forward from
  // the last page does too. The zoom slider shares this action; its identifier matches none of the
  // four, so it just changes the frame.
  if (id == FourCC("<<<<")) vue->SetPage(page - 1 < 1 ? 1 : page - 1);
  if (id == FourCC(">>>>")) vue->SetPage(page + 1 > n ? n : page + 1);
  if (id == FourCC(">>>I")) vue->SetPage(n);
  if (id == FourCC("I<<<")) vue->SetPage(1);
  // Done after any page change, since pages of one document may differ in size.
  CadrerPage(*vue);
  vue->invalidateAll();
}

void DialShortCut() {
  platform::Application* app = platform::Application::current();
  platform::Window* active = app != nullptr ? app->activeWindow() : nullptr;
  if (active == nullptr) return;
  // One window at a time: if it is already open it is brought forward and nothing is rebuilt.
  if (platform::Window* w = FenetreRaccourcis()) {
    w->select();
    return;
  }
  std::string erreur;
  platform::Window* w = app->makeWindow(kGabaritRaccourcis, active->document(), &erreur);
  if (w == nullptr) {
    app->reportFailure(erreur);
    return;
  }
  // Needed by FenetreRaccourcis; without it the next call would not find this window and would
  // open a second one.
  w->setIdentifier(static_cast<uint32_t>(kGabaritRaccourcis));
  w->setFloating(true);
  // The window was made with the active window's document, and closing the shortcuts must not
  // close that document.
  w->setClosesDocument(false);
  if (gDialShortCutRect.empty()) gDialShortCutRect = w->frame();
  w->setFrame(gDialShortCutRect, false);
  if (platform::View* p = w->findSubView(FourCC("pict"))) p->show(false);
  if (auto* vue = dynamic_cast<TPdfView*>(w->findSubView(FourCC("pdff")))) {
    // The frame is set before the window opens; afterwards the slider and the four buttons keep it
    // up to date through ActionPage.
    CadrerPage(*vue);
    ISlider(w, FourCC("echl"), &vue->GetZoom(), ActionPage);
    for (const char* id : {"I<<<", "<<<<", ">>>>", ">>>I"}) IButton(w, Code4(id), ActionPage);
  }
  w->open();
  w->showWindow(true);
  w->select();
}
