// The preference windows and their page list: the window is made once from template 1011 and
// reused; each page command only puts a new page view in place of the old one, which keeps the
// old page's frame.
#include "ui/FenetrePref.h"

#include <functional>
#include <memory>
#include <string>

#include "app/CommandesKiV.h"
#include "app/PlaceFenetre.h"
#include "app/TKivDoc.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/framework/Application.h"
#include "platform/framework/Command.h"
#include "platform/framework/View.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Surface.h"
#include "ui/BPopMenu.h"
#include "ui/Controles.h"
#include "ui/PagesPreferences.h"

// Shows the pages of a preference window one at a time, driven by a table of page commands. A
// click in the list or a choice in the pop-up swaps nothing itself: it posts the page's command,
// to the document or to the application. The Select functions below find or make the window, and
// SetPictList then replaces the page view and brings list and pop-up into step with it. Row n,
// pop-up item n and table entry n - 1 must stay the same page, since positions alone link the
// three.
const PagePref gPictPref1DocList[8] = {{32100, 251}, {32101, 252}, {32102, 253}, {32123, 262},
                                       {32121, 258}, {32111, 260}, {32110, 261}, {32103, 256}};
const PagePref gPictPref2DocList[10] = {{32114, 254}, {32108, 255}, {32120, 259}, {32106, 263},
                                        {32104, 264}, {32105, 265}, {32107, 268}, {32112, 266},
                                        {32117, 267}, {32113, 274}};
// For layout documents: the pages 32123 and 32121 are left out. The sizes of these tables are
// repeated as plain numbers in SelectPalPrefDoc and SelectPalPrefApp, so a page added here needs
// its count changed there too.
const PagePref gPictPref1DocLayoutList[6] = {{32100, 251}, {32101, 252}, {32102, 253},
                                             {32111, 260}, {32110, 261}, {32103, 256}};
const PagePref gPictPref2DocLayoutList[5] = {
    {32113, 274}, {32114, 254}, {32106, 263}, {32104, 264}, {32105, 265}};
const PagePref gPictPrefAppList[4] = {{32119, 273}, {32116, 275}, {32122, 272}, {32115, 271}};

namespace {

constexpr uint32_t kListe = FourCC("LPRF");
constexpr uint32_t kMenu = FourCC("MPRF");
constexpr uint32_t kRepere = FourCC("pref");
constexpr uint32_t kPage = FourCC("oprf");

int16_t gLastPreferenceAppCommandNumber = 32119;

// The application's pages are opened by the page list itself after the current event: the
// application's own menu handling does not know them.
class CommandePageApp : public platform::Command {
 public:
  explicit CommandePageApp(int16_t commande)
      : platform::Command(commande, nullptr, false, false), fCommande(commande) {}
  void doIt() override { OuvrirPageApplication(fCommande); }

 private:
  int16_t fCommande;
};

// Queues the page command instead of running it inside the list's or pop-up's own event. A null
// document selects the application route, which is also what a caller gets when its cast to
// TKivDoc fails.
void Poster(int16_t commande, TKivDoc* doc) {
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return;
  if (doc != nullptr)
    app->postCommand(std::make_unique<TCommandKiV>(commande, doc));
  else
    app->postCommand(std::make_unique<CommandePageApp>(commande));
}

}  // namespace

int16_t GetLastPreferenceAppCommandNumber() { return gLastPreferenceAppCommandNumber; }
void SetLastPreferenceAppCommandNumber(int16_t commande) {
  gLastPreferenceAppCommandNumber = commande;
}

// ---- The page list

int16_t TKiVListPrefView::LigneDe(int16_t commande) const {
  // A null table ends the loop at once and gives 0. In gPictPref1DocList, 32102 stands at index 2
  // and so gives row 3.
  for (int16_t i = 0; i < fNb && fTable != nullptr; ++i)
    if (fTable[i].commande == commande) return static_cast<int16_t>(i + 1);
  return 0;
}

std::string TKiVListPrefView::GetItemText(int32_t ligne) {
  if (fTable == nullptr || ligne < 1 || ligne > fNb) return {};
  return GetKivMessage(fTable[ligne - 1].message);
}

void TKiVListPrefView::DrawCell(platform::gfx::Surface* s, int32_t ligne, const platform::Rect& r) {
  if (s == nullptr || r.width() <= 0) return;
  s->setFillColour(1, 1, 1, 1);
  // The white ground comes first, then the highlight over it if the row is chosen, and the text
  // last so that neither covers it.
  s->fillRect(r.left, r.top, r.width(), r.height());
  if (DessineeChoisie(ligne)) {
    const CouleurLigne c = kSurligne;
    s->setFillColour(c.r, c.g, c.b, 1);
    s->fillRect(r.left, r.top, r.width(), r.height());
  }
  ui::DessinerTexte(s, r.left + 4, r.bottom - 4, GetItemText(ligne));
}

void TKiVListPrefView::draw(platform::gfx::Surface* s, const platform::Rect&) {
  if (s == nullptr) return;
  s->setFillColour(1, 1, 1, 1);
  // Clears the whole view, not just the rows, so the space under the last row is white too.
  s->fillRect(0, 0, frame().width(), frame().height());
  for (int32_t r = PremiereLigneMontree(); r <= NbLignes(); ++r) {
    const platform::Rect cellule = RectCellule(r);
    // Rows run downwards, so the first one starting below the view ends the drawing; a row cut by
    // the bottom edge is still drawn.
    if (cellule.top >= frame().height()) break;
    DrawCell(s, r, cellule);
  }
}

void TKiVListPrefView::doEvent(int32_t eventNumber, platform::EventHandler* source) {
  // Only a cell event from this list itself opens a page; the same event from another source goes
  // to the base class.
  if (eventNumber != kEvenementCellule || source != this) {
    BTextListView::doEvent(eventNumber, source);
    return;
  }
  const int32_t ligne = DerniereSelection();
  if (fTable == nullptr || ligne < 1 || ligne > fNb) return;
  Poster(fTable[ligne - 1].commande, dynamic_cast<TKivDoc*>(document()));
}

void TKiVListPrefView::SetPictList(const PagePref* table, int16_t nb, int16_t commande,
                                   TKivDoc* doc) {
  (void)doc;
  // Stored before the window is looked for, so the row texts and LigneDe work from the new table
  // even when the list is in no window.
  fTable = table;
  fNb = nb;
  platform::Window* fenetre = window();
  if (fenetre == nullptr) return;
  auto* menu = dynamic_cast<ui::TPopup*>(fenetre->findSubView(kMenu));
  platform::Rect ancienCadre;
  // A page already present means that list and pop-up are filled, and only its frame is kept. That
  // frame is copied before the view is removed, because the old view is not used afterwards.
  if (platform::View* ancienne = fenetre->findSubView(kPage)) {
    ancienCadre = ancienne->frame();
    if (platform::View* dessus = ancienne->superView()) dessus->removeSubView(ancienne);
  } else {
    if (auto* b = dynamic_cast<BPopMenu*>(menu)) b->SetProcPtr(ActionMenuPref);
    if (menu != nullptr) {
      // This branch can run again on a filled window, when the previous page could not be made.
      // Emptying the pop-up first avoids doubled items.
      menu->SupprimerItems();
      for (int16_t i = 0; i < nb; ++i) menu->AjouterItem(GetKivMessage(table[i].message));
    }
    // Adds only the missing rows: an empty list with 8 pages gets 8, and a second pass gets none.
    if (NbLignes() < nb) InsererLignes(0, nb - NbLignes());
  }
  // The new page lies one pixel below and right of the marker.
  platform::Point place{0, 0};
  if (platform::View* repere = fenetre->findSubView(kRepere))
    place = platform::Point{repere->frame().left + 1, repere->frame().top + 1};

  const int16_t ligne = LigneDe(commande);
  // A page opened from elsewhere than the list moves the selection here; a clicked row is already
  // selected and is left alone. A command the table does not hold gives row 0 and just clears the
  // selection.
  if (PremiereSelection() != ligne || ligne == 0) {
    ViderSelection();
    if (ligne != 0) SelectionnerLigne(ligne, false, true);
  }
  invalidateAll();
  if (menu != nullptr && menu->ItemCourant() != PremiereSelection())
    menu->SetItemCourant(static_cast<int32_t>(PremiereSelection()));

  platform::Application* app = platform::Application::current();
  // The page's command number is also the number of its view template.
  const platform::ViewTemplate* modele =
      app != nullptr ? app->bundle().findView(commande) : nullptr;
  std::string erreur;
  std::unique_ptr<platform::View> page =
      modele != nullptr ? platform::makeViewTree(modele->root, commande,
                                                 platform::Application::registry(), &erreur)
                        : nullptr;
  // The old page has already been removed, so the window stays without a page, GetPage gives 0 and
  // the next call fills the window as if for the first time.
  if (page == nullptr) {
    fPage = 0;
    return;
  }
  fPage = commande;
  // Every page takes the same identifier, which is how the next call and PagePrefCourante find it.
  page->setIdentifier(kPage);
  platform::Rect cadre = page->frame();
  // Keeps the template's size and moves it to the marker: with the marker at 100, 20, a page of
  // 300 by 200 gets 101, 21, 401, 221. If a page was replaced, its frame then overrides both place
  // and size.
  cadre = platform::Rect{place.x, place.y, place.x + cadre.width(), place.y + cadre.height()};
  if (!ancienCadre.empty()) cadre = ancienCadre;
  page->setFrame(cadre, false);
  platform::View* ajoutee = fenetre->addSubView(std::move(page));
  // Run once the page is in the window, each view before its subviews. The std::function gives the
  // lambda a name by which it can call itself.
  const std::function<void(platform::View&)> apres = [&](platform::View& v) {
    v.doPostCreate(fenetre->document());
    for (const auto& sous : v.subViews()) apres(*sous);
  };
  apres(*ajoutee);
  ajoutee->invalidateAll();
}

void ActionMenuPref(void* popup) {
  auto* menu = static_cast<ui::TPopup*>(popup);
  if (menu == nullptr || menu->window() == nullptr) return;
  TKiVListPrefView* liste = ListePref(menu->window());
  if (liste == nullptr || liste->GetTable() == nullptr) return;
  // The item is only a position; the command is read from the list's table, from which the pop-up
  // was filled.
  const int32_t i = menu->ItemCourant();
  if (i < 1 || i > liste->GetNb()) return;
  Poster(liste->GetTable()[i - 1].commande, dynamic_cast<TKivDoc*>(menu->document()));
}

// ---- Windows

namespace {
// Keeps the document and the identifier, not the window, and looks the window up when the command
// runs. If it has been closed in the meantime, nothing happens.
class FermerPref : public platform::Command {
 public:
  FermerPref(TKivDoc* doc, uint32_t id)
      : platform::Command(platform::kCommandClose, doc, false, false), fDoc(doc), fId(id) {}
  void doIt() override {
    platform::Window* w = FenetrePref(fDoc, fId);
    if (w == nullptr) return;
    // The field still taking the keys stores what it shows as it lets them go to the window, as a
    // posed dialog's field does at its dismissal: OK is a button, which takes no keys. Closing the
    // window then hands them on to the window in front, as it did from the field.
    platform::Application* app = platform::Application::current();
    if (app != nullptr)
      if (auto* v = dynamic_cast<platform::View*>(app->target());
          v != nullptr && v != w && v->window() == w)
        w->becomeTarget();
    w->close();
  }

 private:
  TKivDoc* fDoc;
  uint32_t fId;
};
}  // namespace

void FermerPrefApres(TKivDoc* doc, uint32_t id) {
  if (platform::Application* app = platform::Application::current())
    app->postCommand(std::make_unique<FermerPref>(doc, id));
}

void BoutonFinPref::hit() {
  // For the application's window the document is null, and the null passed on makes FenetrePref
  // search the application's windows.
  if (platform::Window* w = window())
    FermerPrefApres(dynamic_cast<TKivDoc*>(w->document()), w->identifier());
}

platform::Window* FenetrePref(TKivDoc* doc, uint32_t id) {
  if (doc != nullptr) {
    for (platform::Window* w : doc->windows())
      if (w->identifier() == id && w->isOpen()) return w;
    return nullptr;
  }
  // Here the window must have no document, so a document's window bearing the same identifier is
  // not taken for the application's.
  if (platform::Application* app = platform::Application::current())
    for (platform::Window* w : app->windows())
      if (w->identifier() == id && w->document() == nullptr && w->isOpen()) return w;
  return nullptr;
}

TKiVListPrefView* ListePref(platform::View* vue) {
  return vue != nullptr ? dynamic_cast<TKiVListPrefView*>(vue->findSubView(kListe)) : nullptr;
}

platform::View* PagePrefCourante(platform::Window* fenetre) {
  return fenetre != nullptr ? fenetre->findSubView(kPage) : nullptr;
}

platform::Window* SelectPalKivPref(platform::Window* fenetre, int16_t commande,
                                   const PagePref* table, int16_t nb, uint32_t id, int16_t titre,
                                   const int32_t cadre[4], TKivDoc* doc) {
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return nullptr;
  // Identifier, title and place are set only on a window made here; one passed in keeps the place
  // the user gave it.
  const bool nouvelle = fenetre == nullptr;
  if (nouvelle) {
    std::string erreur;
    fenetre = app->makeWindow(kGabaritFenetrePref, doc, &erreur);
    if (fenetre == nullptr) {
      app->reportFailure(erreur);
      return nullptr;
    }
    // Without this identifier FenetrePref would not find the window again, and each page command
    // would make another one.
    fenetre->setIdentifier(id);
    fenetre->setFloating(true);
    fenetre->setTakesKeyboard(true);
    // Closing the preferences must leave the document open.
    fenetre->setClosesDocument(false);
    fenetre->setTitle(GetKivMessage(titre));
  }
  if (TKiVListPrefView* liste = ListePref(fenetre)) liste->SetPictList(table, nb, commande, doc);
  // One zero coordinate is enough to count as no saved place: 0, 40, 500, 400 goes to the default
  // position, as does a null pointer.
  if (nouvelle && cadre != nullptr && cadre[0] != 0 && cadre[1] != 0 && cadre[2] != 0 &&
      cadre[3] != 0)
    fenetre->setFrame(platform::Rect{cadre[0], cadre[1], cadre[2], cadre[3]}, false);
  else if (nouvelle)
    // Where the user has not put it yet: clear of the menus of the document's window.
    fenetre->setFrame(SousLaBarreDeMenus(doc, fenetre->frame()), false);
  // A window that comes on the screen takes the keyboard, as a dialog does; one already shown
  // (a page swapped, or shown again by the program) leaves it where the user put it.
  const bool arrive = nouvelle || !fenetre->isOpen() || !fenetre->isShown();
  // The test for arrival had to come before this, since opening and showing the window change its
  // answers.
  if (!fenetre->isOpen()) fenetre->open();
  fenetre->showWindow(true);
  fenetre->select();
  if (arrive) fenetre->takeKeyboard();
  return fenetre;
}

namespace {

// Two choices combine: `listes` picks the window and its title, and the document's kind picks the
// table. A layout document with `listes` true gets 'PRF2' with the 5 pages of
// gPictPref2DocLayoutList.
platform::Window* SelectPalPrefDoc(TKivDoc& doc, int16_t commande, bool listes) {
  const bool layout = doc.IsLayout();
  const PagePref* table = listes ? (layout ? gPictPref2DocLayoutList : gPictPref2DocList)
                                 : (layout ? gPictPref1DocLayoutList : gPictPref1DocList);
  const int16_t nb = listes ? (layout ? 5 : 10) : (layout ? 6 : 8);
  const uint32_t id = listes ? FourCC("PRF2") : FourCC("PRF1");
  int32_t cadre[4] = {};
  PreferenceDoc* prefs = doc.GetPrefs();
  // Without preferences or window settings the four zeros remain, which SelectPalKivPref reads as
  // no saved place.
  if (prefs != nullptr && prefs->fWindowParam != nullptr) {
    const LRect& r = prefs->fWindowParam
                         ->fFenetre[listes ? WindowParam::kFenetrePRF2 : WindowParam::kFenetrePRF1];
    cadre[0] = r.left, cadre[1] = r.top, cadre[2] = r.right, cadre[3] = r.bottom;
  }
  return SelectPalKivPref(FenetrePref(&doc, id), commande, table, nb, id,
                          listes ? kMessageTitrePRF2 : kMessageTitrePRF1, cadre, &doc);
}

}  // namespace

platform::Window* SelectPalPref1(TKivDoc& doc, int16_t commande) {
  return SelectPalPrefDoc(doc, commande, false);
}

platform::Window* SelectPalPref2(TKivDoc& doc, int16_t commande) {
  return SelectPalPrefDoc(doc, commande, true);
}

platform::Window* SelectPalPrefApp(int16_t commande) {
  // Without application preferences the null frame leads to the default position.
  const int32_t* cadre = gPref != nullptr ? gPref->fCadrePrefApp : nullptr;
  return SelectPalKivPref(FenetrePref(nullptr, FourCC("PRFA")), commande, gPictPrefAppList, 4,
                          FourCC("PRFA"), kMessageTitrePRFA, cadre, nullptr);
}
