// The document's floating windows made from their templates: a palette is made once per document,
// prepared by the palette library, placed where its window parameters keep it, and brought forward
// when asked for again. The coordinates window (1002) is the one the tools fill as the pointer
// moves.
#include <algorithm>
#include <memory>
#include <vector>

#include "app/PlaceFenetre.h"
#include "app/PreparationPalette.h"
#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "app/TKivDocEtat.h"
#include "app/TKiVWin.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "params/PreferenceApp.h"
#include "params/ViewParams.h"
#include "platform/framework/Application.h"
#include "platform/framework/Window.h"

namespace {
bool gOutilRepris = false;
PreparerPalette gPreparer = nullptr;
OuvrirPalette gOuvrir = nullptr;
RafraichirPalette gRafraichir = nullptr;
PageAffichee gPageAffichee = nullptr;
RafraichirGenre gRafraichirGenre = nullptr;
RafraichirDessins2D gRafraichirDessins2D = nullptr;
}  // namespace

void InstallerRafraichissementGenre(RafraichirGenre rafraichir) { gRafraichirGenre = rafraichir; }

void RafraichirGenreFenetre(platform::Window& fenetre, uint32_t signature) {
  if (gRafraichirGenre != nullptr) gRafraichirGenre(fenetre, signature);
}

void InstallerRafraichissementDessins2D(RafraichirDessins2D rafraichir) {
  gRafraichirDessins2D = rafraichir;
}

void TKivDoc::UpdatePalAcc2D() {
  if (platform::Window* w = GetPal(1039); w != nullptr && gRafraichirDessins2D != nullptr)
    gRafraichirDessins2D(*w);
}

void TKivDoc::UpdateBEditVal() {
  for (platform::Window* w : windows()) RafraichirGenreFenetre(*w, FourCC("bevl"));
}

void TKivDoc::UpdateBCheckBox() {
  for (platform::Window* w : windows()) RafraichirGenreFenetre(*w, FourCC("bchk"));
}

bool OutilRepris() { return gOutilRepris; }
void MarquerOutilRepris(bool repris) { gOutilRepris = repris; }

void InstallerPageAffichee(PageAffichee page) { gPageAffichee = page; }

int16_t PagePreferenceAffichee(platform::Window& fenetre) {
  return gPageAffichee != nullptr ? gPageAffichee(fenetre) : 0;
}

void InstallerRafraichissementPalette(RafraichirPalette rafraichir) { gRafraichir = rafraichir; }

void RafraichirFenetrePalette(platform::Window& fenetre, uint32_t cle) {
  if (gRafraichir != nullptr) gRafraichir(fenetre, cle);
}

void TKivDoc::UpdatePalKiV(int16_t id, uint32_t key) {
  for (platform::Window* w : windows())
    if (w->identifier() == static_cast<uint32_t>(id)) {
      RafraichirFenetrePalette(*w, key);
      return;
    }
}

void TKivDoc::UpdatePalPref(uint32_t key) {
  for (platform::Window* w : windows())
    if (w->identifier() == FourCC("PRF1") || w->identifier() == FourCC("PRF2"))
      RafraichirFenetrePalette(*w, key);
}

void InstallerPreparationPalette(PreparerPalette preparer) { gPreparer = preparer; }

void PreparerFenetrePalette(platform::Window& palette) {
  if (gPreparer != nullptr) gPreparer(palette);
}

void InstallerOuverturePalette(OuvrirPalette ouvrir) { gOuvrir = ouvrir; }

void PosterOuverturePalette(TKivDoc& doc, uint32_t id, const platform::Point& position,
                            uint8_t mode) {
  if (gOuvrir != nullptr) gOuvrir(doc, id, position, mode);
}

namespace {
constexpr size_t kMaxPalettesSuivies = 48;
}  // namespace

void TKivDoc::ActivateFloatWindow(platform::Window* window) {
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return;
  // From the back to the front, so that they keep their order.
  std::vector<platform::Window*> caches;
  const auto& fenetres = app->windows();
  for (auto it = fenetres.rbegin(); it != fenetres.rend() && caches.size() < kMaxPalettesSuivies;
       ++it)
    if ((*it)->document() == this && (*it)->isFloating() && (*it)->isOpen() && !(*it)->isShown())
      caches.push_back(*it);
  for (platform::Window* w : caches) w->showWindow(true);
  // The window brought forward is the one the document's commands act on from now.
  if (window != nullptr && window->identifier() == FourCC("WIND")) fMainWindow = window;
  BecameActif();
}

void TKivDoc::BecameActif() {
  if (fBase == nullptr) return;
  UpdateBEditVal();
  if (fPrefs != nullptr && fPrefs->fPrefSnap != nullptr)
    SetCouleurMessage(fPrefs->fPrefSnap->fOption[PrefSnap::kHistorique] != 0);
  if (platform::Application* app = platform::Application::current())
    for (platform::Window* w : app->windows())
      if (w->identifier() == FourCC("PRFA") && w->document() == nullptr)
        RafraichirFenetrePalette(*w, 0);
  MontrerBascules(*this, true);
}

void TKivDoc::SetCouleurMessage(bool historique) {
  if (auto* w = dynamic_cast<TKiVWin*>(GetKiVWin())) w->SetCouleurMessage(historique);
}

void TKivDoc::DisactivateFloatWindow() {
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return;
  std::vector<platform::Window*> montres;
  for (platform::Window* w : app->windows()) {
    if (montres.size() >= kMaxPalettesSuivies) break;
    if (w->document() == this && w->isFloating() && w->isOpen() && w->isShown()) montres.push_back(w);
  }
  for (platform::Window* w : montres) w->showWindow(false);
}

platform::Window* TKivDoc::GetPal(uint32_t id) const {
  for (platform::Window* w : windows())
    if (w != nullptr && w->isFloating() && w->isOpen() && w->identifier() == id) return w;
  return nullptr;
}

platform::Window* TKivDoc::CreatePalWin(int16_t id, const platform::LongRect* frame,
                                        bool keepSize) {
  if (platform::Window* w = GetPal(static_cast<uint32_t>(id))) {
    w->select();
    return w;
  }
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return nullptr;
  std::string error;
  platform::Window* w = app->makeWindow(id, this, &error);
  if (w == nullptr) {
    app->reportFailure(error);
    return nullptr;
  }
  w->setIdentifier(static_cast<uint32_t>(id));
  w->setFloating(true);
  // A palette never takes its document with it when it closes.
  w->setClosesDocument(false);
  PreparerFenetrePalette(*w);
  if (frame != nullptr && frame->left != 0 && frame->top != 0 && frame->right != 0 &&
      frame->bottom != 0) {
    platform::Rect r{frame->left, frame->top, frame->right, frame->bottom};
    if (keepSize) {
      const platform::Rect f = w->frame();
      r.right = r.left + f.width();
      r.bottom = r.top + f.height();
    }
    w->setFrame(r, false);
  }
  w->open();
  w->showWindow(true);
  // In front of the palettes opened before it, which may share its place.
  w->select();
  MAJPictButton();
  return w;
}

platform::Window* TKivDoc::CreatePalCoord() {
  const platform::LongRect* cadre = nullptr;
  if (fPrefs != nullptr && fPrefs->fWindowParam != nullptr)
    cadre = &fPrefs->fWindowParam->fFenetre[WindowParam::kFenetrePalette1002];
  const bool nouvelle = GetPal(kPaletteCoordonnees) == nullptr;
  platform::Window* w = CreatePalWin(kPaletteCoordonnees, cadre, true);
  if (w == nullptr) return nullptr;
  // Where the user has not put it yet, it stands at its template's place, below the document
  // window (clear of the pages, which open beside the tool palette), kept on the screen and clear
  // of the document window's menus.
  if (nouvelle && (cadre == nullptr || cadre->left == 0 || cadre->top == 0 || cadre->right == 0 ||
                   cadre->bottom == 0)) {
    platform::Rect f = w->frame();
    platform::Application* app = platform::Application::current();
    if (platform::WindowSystem* ws = app != nullptr ? app->windowSystem() : nullptr) {
      const platform::Rect ecran = ws->screenBounds();
      f = f.offset(
          platform::Point{std::min(0, ecran.right - f.right), std::min(0, ecran.bottom - f.bottom)});
      f = f.offset(
          platform::Point{std::max(0, ecran.left - f.left), std::max(0, ecran.top - f.top)});
    }
    w->setFrame(SousLaBarreDeMenus(this, HorsDeLaFenetre(this, f)), false);
  }
  MontrerSnaps(*this);
  // Its coordinate and scale fields only show.
  for (uint32_t id : {FourCC("xxxx"), FourCC("yyyy"), FourCC("zzzz"), FourCC("zooN"),
                      FourCC("zooD"), FourCC("gxxx"), FourCC("gyyy")})
    if (platform::View* v = w->findSubView(id)) {
      v->setEnabled(false);
      v->invalidateAll();
    }
  return w;
}

platform::Window* TKivDoc::CreatePalTool() {
  const platform::LongRect* cadre = nullptr;
  if (fPrefs != nullptr && fPrefs->fWindowParam != nullptr)
    cadre = &fPrefs->fWindowParam->fFenetre[WindowParam::kFenetreOutils];
  platform::Window* w =
      CreatePalWin(static_cast<int16_t>(IsLayout() ? 1017 : kPaletteOutils), cadre, false);
  if (w != nullptr)
    if (platform::View* v = w->findSubView(FourCC("SNAK"))) v->setEnabled(false);
  return w;
}

void TKivDoc::RouvrirPalettes() {
  if (gPref == nullptr || gPref->fRouvrePalettes == 0) return;
  const WindowParam* p = fPrefs != nullptr ? fPrefs->fWindowParam : nullptr;
  if (p == nullptr) return;
  for (int i = 0; i < WindowParam::kNbPalettes; ++i) {
    const platform::LongRect& r = p->fPalette[i];
    if (r.isEmpty()) continue;
    // A palette kept at its full size comes back at it, any other reduced.
    PosterOuverturePalette(*this, static_cast<uint32_t>(WindowParam::kNumerosPalettes[i]),
                           platform::Point{r.left, r.top}, p->fPleineTaille[i] != 0 ? 0 : 1);
  }
}

namespace {

// The coordinates window opened or brought forward: the message line keeps what it showed, as for
// the other palettes of the Window menu.
int16_t OuvrirCoordonnees(TKivDoc& doc, int16_t) {
  if (doc.CreatePalCoord() == nullptr)
    doc.AfficheMessage("%s", GetKivMessage(TKivDoc::kMessageRefus));
  return 3;
}

}  // namespace

int16_t PalettesAtLaunch() {
  RegistreCommandes::Instance().Commande(TKivDoc::kCommandeCoordonnees, OuvrirCoordonnees);
  return 0;
}

namespace {

// The document window of `doc`: its window with the menu bar; the front one when `doc` is null.
const platform::Window* FenetreDocument(const TKivDoc* doc) {
  const auto principale = [](const platform::Window* w) {
    return w != nullptr && w->isOpen() && !w->isFloating() && w->menuBar() != 0;
  };
  if (doc != nullptr) {
    for (const platform::Window* w : doc->windows())
      if (principale(w)) return w;
    return nullptr;
  }
  if (platform::Application* app = platform::Application::current())
    for (const platform::Window* w : app->windows())
      if (principale(w)) return w;
  return nullptr;
}

}  // namespace

platform::Rect HorsDeLaFenetre(const TKivDoc* doc, platform::Rect cadre) {
  const platform::Window* fenetre = FenetreDocument(doc);
  platform::Application* app = platform::Application::current();
  platform::WindowSystem* ws = app != nullptr ? app->windowSystem() : nullptr;
  if (fenetre == nullptr || ws == nullptr) return cadre;
  // The window with its title bar; the document window with its menu bar, and with room at its
  // foot for a window manager that puts the window's title bar, not its content, at its frame's
  // corner (its foot then stands a title bar lower).
  constexpr int32_t kBarre = 24, kTitre = 28, kMarge = 8;
  platform::Rect d = fenetre->frame();
  d.bottom += kTitre;
  const auto touche = [&d](const platform::Rect& c) {
    return c.left < d.right + kMarge && c.right + kMarge > d.left &&
           c.top - kTitre < d.bottom + kMarge && c.bottom + kMarge > d.top - kBarre;
  };
  if (!touche(cadre)) return cadre;
  const platform::Rect ecran = ws->screenBounds();
  // Below the document window, where it stands on a screen tall enough.
  const platform::Rect dessous =
      cadre.offset(platform::Point{0, d.bottom + kMarge + kTitre - cadre.top});
  if (dessous.bottom <= ecran.bottom) return dessous;
  // Else beside it on the right, its foot level with the window's (the palettes stand higher).
  const int32_t pied = std::min(d.bottom, ecran.bottom);
  const platform::Rect aCote =
      cadre.offset(platform::Point{d.right + kMarge - cadre.left, pied - cadre.bottom});
  if (aCote.right <= ecran.right && aCote.top - kTitre >= ecran.top && !touche(aCote)) return aCote;
  return cadre;
}

platform::Rect SousLaBarreDeMenus(const TKivDoc* doc, platform::Rect cadre) {
  const platform::Window* fenetre = FenetreDocument(doc);
  if (fenetre == nullptr) return cadre;
  // The menu bar stands above the window's content, the message line at its top; a window's
  // title bar stands above its own content.
  constexpr int32_t kBarre = 24, kLigne = 18, kTitre = 28;
  const platform::Rect d = fenetre->frame();
  const bool dessus = cadre.left < d.right && cadre.right > d.left &&
                      cadre.top - kTitre < d.top + kLigne && cadre.bottom > d.top - kBarre;
  if (!dessus) return cadre;
  return cadre.offset(platform::Point{0, d.top + kLigne + kTitre - cadre.top});
}

platform::Rect HorsDesPalettes(const TKivDoc& doc, const platform::Window& soi,
                               platform::Rect cadre) {
  platform::Application* app = platform::Application::current();
  platform::WindowSystem* ws = app != nullptr ? app->windowSystem() : nullptr;
  if (ws == nullptr) return cadre;
  const platform::Rect ecran = ws->screenBounds();
  constexpr int32_t kBarre = 24, kTitre = 28, kMarge = 4;
  // Each window with its title bar (the document window with its menu bar), a margin around.
  const auto large = [](const platform::Rect& r, int32_t dessus) {
    return platform::Rect{r.left - kMarge, r.top - dessus - kMarge, r.right + kMarge,
                          r.bottom + kMarge};
  };
  const auto croise = [](const platform::Rect& a, const platform::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  std::vector<platform::Rect> palettes;
  for (const platform::Window* w : doc.windows())
    if (w != &soi && w->isOpen() && w->isShown() && w->isFloating())
      palettes.push_back(large(w->frame(), kTitre));
  const platform::Window* fenetre = FenetreDocument(&doc);
  const auto libre = [&](const platform::Rect& c, bool horsFenetre) {
    const platform::Rect avecTitre{c.left, c.top - kTitre, c.right, c.bottom};
    if (avecTitre.left < ecran.left || avecTitre.top < ecran.top || c.right > ecran.right ||
        c.bottom > ecran.bottom)
      return false;
    for (const platform::Rect& p : palettes)
      if (croise(avecTitre, p)) return false;
    return !horsFenetre || fenetre == nullptr ||
           !croise(avecTitre, large(fenetre->frame(), kBarre));
  };
  if (libre(cadre, false)) return cadre;
  // Beside each of the others: below it, flush with its left side, then with its right side;
  // then on its left. Clear of the document window if it can be, else over it.
  const int32_t w = cadre.width(), h = cadre.height();
  std::vector<platform::Rect> places;
  for (const platform::Rect& p : palettes) {
    const int32_t haut = p.bottom + kTitre;
    const int32_t gauche = p.left + kMarge, droite = p.right - kMarge;
    places.push_back(platform::Rect{gauche, haut, gauche + w, haut + h});
    places.push_back(platform::Rect{droite - w, haut, droite, haut + h});
    const int32_t sommet = p.top + kMarge + kTitre;
    places.push_back(platform::Rect{p.left - w, sommet, p.left, sommet + h});
  }
  for (bool horsFenetre : {true, false})
    for (const platform::Rect& c : places)
      if (libre(c, horsFenetre)) return c;
  return cadre;
}
