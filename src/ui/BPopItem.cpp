// The picture pop-up items: the grid window, its tracking and hover frame, the frames of the closed
// item and of the current cell, and the picture of each kind of value.
#include "ui/BPopItem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "database/Element3D.h"
#include "foundation/EValue.h"
#include "foundation/Palette.h"
#include "geometry/XPoint3.h"
#include "platform/Text.h"
#include "platform/framework/Application.h"
#include "platform/framework/Command.h"
#include "platform/framework/Services.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Surface.h"
#include "render/TDessinDevice.h"

// While this is true, DrawItemBord frames the current cell without darkening it.
// BColor::DrawPopupView also raises it for the length of one drawing and then puts it back.
bool BPopItem::gEcran8Bits = false;

namespace {

using platform::Point;
using platform::Rect;
using platform::gfx::Surface;

// Null until InstallerServiceCouleur is called, so each use tests it first. It is never deleted
// here: the installer keeps the object alive while it is installed.
ServiceCouleur* gServiceCouleur = nullptr;

constexpr double kGrisClair = 57000.0 / 65535.0;
constexpr double kGrisFonce = 30000.0 / 65535.0;

// Takes the colour as 0xRRGGBB, ignores the top byte, and sets fill and stroke together, so it
// replaces both current colours of the surface.
void Couleur(Surface* s, uint32_t c) {
  const double r = ((c >> 16) & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0,
               b = (c & 0xFF) / 255.0;
  s->setFillColour(r, g, b, 1);
  s->setStrokeColour(r, g, b, 1);
}

void Ligne(Surface* s, double x0, double y0, double x1, double y1) {
  s->beginPath();
  s->moveToPoint(x0, y0);
  s->addLineToPoint(x1, y1);
  s->strokePath();
}

// The half-pixel inset keeps a stroke of width 1 inside the rectangle: from 0 to 10 the lines run
// at 0.5 and 9.5 and cover exactly pixels 0 and 9.
void Cadre(Surface* s, double l, double t, double r, double b) {
  s->beginPath();
  s->moveToPoint(l + 0.5, t + 0.5);
  s->addLineToPoint(r - 0.5, t + 0.5);
  s->addLineToPoint(r - 0.5, b - 0.5);
  s->addLineToPoint(l + 0.5, b - 0.5);
  s->closePath();
  s->strokePath();
}

// Text centred on (x, y) in the small face (Geneva 9 of the system).
void TexteCentre(Surface* s, double x, double y, const std::string& texte) {
  // The width is an estimate of 5 units a character, not a measure: "Auto" counts as 20 and starts
  // 10 to the left of x. One byte is one character, as the text is Mac Roman.
  const double largeur = 5.0 * double(texte.size());
  s->showText(x - largeur / 2, y + 3, 0, 0, 1, "Liberation Sans", 9,
              platform::macRomanToUtf16(texte));
}

// Draws the segments and circles of an end symbol on the surface, user y upwards.
struct TraceurSymbole {
  Surface* s;
  void ActionSeg(const XPoint3& a, const XPoint3& b) { Ligne(s, a.x, -a.y, b.x, -b.y); }
  // The circle through three points.
  void ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    // The centre comes from the circumcentre formula. Points on one line give d = 0 and draw
    // nothing, which also avoids the division. For (1,0), (0,1), (-1,0), d is 4, the centre (0,0)
    // and the radius 1.
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (d == 0) return;
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    const double ux = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
    const double uy = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
    s->beginPath();
    s->addArc(ux, -uy, std::hypot(a.x - ux, a.y - uy), 0, 2 * M_PI);
    s->strokePath();
  }
};

// Follows the press of a pop-up item: a held pointer is followed as if it also rested one tick
// at each place (the framework's repeated calls), so the hover frame catches up at once.
class SuiviPopItem : public platform::Tracker {
 public:
  SuiviPopItem(BPopItem* item, Point start)
      : Tracker(0, item, false, false, item, start), fItem(item) {}
  Tracker* trackMouse(platform::TrackPhase phase, Point, Point, Point next, bool) override {
    switch (phase) {
      case platform::TrackPhase::Begin: fItem->TrackBegin(next); break;
      case platform::TrackPhase::Continue:
        // Two calls are needed because Select only does half a move at a time: the first takes
        // away the frame at the old place and still answers the old cell, the second frames the
        // new place and answers its cell. The release does the same below, so that TrackEnd stores
        // the cell under the final position.
        fItem->TrackContinue(next);
        fItem->TrackContinue(next);
        break;
      case platform::TrackPhase::End:
        fItem->TrackContinue(next);
        fItem->TrackContinue(next);
        fItem->TrackEnd(next);
        return nullptr;
    }
    return this;
  }

 private:
  BPopItem* fItem;
};

}  // namespace

void InstallerServiceCouleur(ServiceCouleur* service) { gServiceCouleur = service; }
ServiceCouleur* ServiceCouleurInstalle() { return gServiceCouleur; }

// ---- Grid view ------------------------------------------------------------------------------

void BPopupView::draw(Surface* s, const Rect&) {
  if (s == nullptr || fItem == nullptr) return;
  s->saveState();
  fItem->DrawPopupView(s);
  s->restoreState();
}

// ---- Base -----------------------------------------------------------------------------------

BPopItem::~BPopItem() { FermerGrille(); }

void BPopItem::InitBPopItem(int16_t courant, int16_t colonnes, int16_t lignes, int16_t hauteur,
                            int16_t largeur, ProcItem proc, EValue* valeur, uint8_t* automatique) {
  fCourant = courant;
  // Sizes and counts are kept at 1 or more because GetItem and GetItemRect divide by them.
  fColonnes = std::max<int16_t>(1, colonnes);
  fLignes = std::max<int16_t>(1, lignes);
  fHauteur = std::max<int16_t>(1, hauteur);
  fLargeur = std::max<int16_t>(1, largeur);
  fProc = proc;
  fValeur = valeur;
  fAuto = automatique;
  fSelection = courant;
  fChange = 0;
  fCadre = 0;
  fPopup = nullptr;
  invalidateAll();
}

void BPopItem::RestoreValue() {
  if (fValeur != nullptr) fCourant = static_cast<int16_t>(LireEntier(fValeur));
  // A flag of 0 means automatic and wins over the number held by the value; any other flag means
  // that the value counts.
  if (fAuto != nullptr && *fAuto == 0) fCourant = static_cast<int16_t>(IndexAuto());
  invalidateAll();
}

bool BPopItem::StoreValue(uint32_t index) {
  if (fValeur == nullptr) return false;
  if (fAuto != nullptr) {
    // Choosing "Auto" only clears the flag and leaves the number in the value as it was. A plain
    // cell sets the flag to 1 and then writes its index.
    if (index >= IndexAuto()) {
      *fAuto = 0;
      return true;
    }
    *fAuto = 1;
  }
  EcrireEntier(fValeur, index);
  return true;
}

// The height of the cells alone, without the "Auto" strip. An open grid is measured by its real
// frame, a closed one by the size it would have.
int32_t BPopItem::HauteurGrille() {
  const int32_t h = fPopup != nullptr ? fPopup->frame().height()
                                      : GetPopViewSize().y + (AutoLie() ? kHauteurAuto : 0);
  return AutoLie() ? h - kHauteurAuto : h;
}

// Cells are numbered row by row from the top left. With 4 columns and cells of 16 by 16, index 6
// is row 1, column 2, so the rectangle is (32, 16, 48, 32). The "Auto" strip takes the full width
// below the cells.
Rect BPopItem::GetItemRect(uint32_t i) {
  const Point taille = GetPopViewSize();
  const int32_t H =
      fPopup != nullptr ? fPopup->frame().height() : taille.y + (AutoLie() ? kHauteurAuto : 0);
  const int32_t W = fPopup != nullptr ? fPopup->frame().width() : taille.x;
  const int32_t G = AutoLie() ? H - kHauteurAuto : H;
  if (AutoLie() && i >= IndexAuto()) return Rect{0, G, W, H};
  const int32_t ligne = int32_t(i / uint32_t(fColonnes)),
                colonne = int32_t(i % uint32_t(fColonnes));
  const int32_t hc = G / fLignes, wc = W / fColonnes;
  return Rect{colonne * wc, ligne * hc, wc * (colonne + 1), hc * (ligne + 1)};
}

uint32_t BPopItem::GetItem(Point p) {
  // A point in the "Auto" strip gives a row past the last one: with 4 columns and 2 rows of 16
  // pixels, y = 35 gives at least 8. The minimum brings such numbers down to IndexAuto(). Select
  // checks that the point is inside the grid before it asks.
  const int32_t n = (p.y / fHauteur) * fColonnes + (p.x / fLargeur);
  return std::min(static_cast<uint32_t>(n), IndexAuto());
}

Point BPopItem::GetPopViewSize() {
  return Point{int32_t(fColonnes) * fLargeur, int32_t(fLignes) * fHauteur};
}

bool BPopItem::OuvrirGrille() {
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return false;
  std::string erreur;
  platform::Window* fenetre = app->makeWindow(kGabaritGrille, document(), &erreur);
  if (fenetre == nullptr) {
    app->reportFailure(erreur);
    return false;
  }
  Point taille = GetPopViewSize();
  if (AutoLie()) taille.y += kHauteurAuto;
  auto vue = std::make_unique<BPopupView>(this);
  vue->setFrame(Rect{0, 0, taille.x, taille.y}, false);
  vue->setIdentifier(kIdentifiantGrille);
  // The window takes ownership of the view; fPopup and fFenetreGrille only borrow, and
  // FermerGrille clears both.
  fPopup = static_cast<BPopupView*>(fenetre->addSubView(std::move(vue)));
  fFenetreGrille = fenetre;
  // Above the window of the item (a settings window stays over the document's windows too).
  fenetre->setOwner(window());
  // Touching the item's right side, top-aligned with it; where that would leave the screen, the
  // grid touches the item's left side instead (or, with no room there either, ends at the
  // screen's right edge), and it rises to keep its bottom on the screen.
  fCoinGrille = Point{frame().width(), 0};
  const Point gauche = localToGlobal(Point{0, 0});
  Point coin = localToGlobal(fCoinGrille);
  if (platform::WindowSystem* ws = app->windowSystem()) {
    const Rect ecran = ws->screenBoundsAt(gauche);
    // With an item from x = 900 to 940, a grid 120 wide and a screen ending at 1024, the right
    // side would reach 1060, so the grid goes to 900 - 120 = 780.
    if (coin.x + taille.x > ecran.right)
      coin.x = gauche.x - taille.x >= ecran.left ? gauche.x - taille.x
                                                 : std::max(ecran.left, ecran.right - taille.x);
    if (coin.y + taille.y > ecran.bottom) coin.y = std::max(ecran.top, ecran.bottom - taille.y);
    // The shift was worked out in global coordinates; the differences bring it back to those of
    // the item, so that fCoinGrille names the corner the window really gets.
    fCoinGrille = Point{fCoinGrille.x + coin.x - localToGlobal(fCoinGrille).x,
                        fCoinGrille.y + coin.y - localToGlobal(fCoinGrille).y};
  }
  fenetre->setFrame(Rect{coin.x, coin.y, coin.x + taille.x, coin.y + taille.y}, false);
  fenetre->open();
  fenetre->showWindow(true);
  // A new window stands at the back of its layer: the grid comes in front of the other floating
  // windows.
  fenetre->select();
  fenetre->update();
  return true;
}

void BPopItem::FermerGrille() {
  if (fFenetreGrille != nullptr) {
    platform::Window* fenetre = fFenetreGrille;
    // The fields are cleared before the window closes, so code reached from close() finds no open
    // grid and a second call has nothing left to close. The destructor relies on this too, whether
    // or not a grid is open.
    fFenetreGrille = nullptr;
    fPopup = nullptr;
    fCadre = 0;
    fenetre->close();
  }
  fPopup = nullptr;
}

void BPopItem::Redessiner() {
  invalidateAll();
  if (fPopup != nullptr) fPopup->invalidateAll();
}

// Answers the cell under a grid point, or -1 outside, and switches the hover frame. Each call that
// changes something either removes the frame or sets it, never both, so a move needs two calls.
int32_t BPopItem::Select(Point p) {
  // The frame already stands at this point: nothing to switch or redraw.
  if (fCadre != 0 && p == fPointSurvol) return static_cast<int32_t>(GetItem(p));
  // The pointer has moved while a frame shows: this call works on the old point, so that the old
  // cell is redrawn without its frame.
  if (fCadre != 0) p = fPointSurvol;
  const bool dedans = fPopup != nullptr && fPopup->extent().contains(p);
  if (fCadre == 0 && !dedans) return -1;
  const uint32_t i = GetItem(p);
  fCadre = fCadre != 0 ? 0 : 1;
  if (fCadre != 0) fPointSurvol = p;
  if (fPopup != nullptr) fPopup->invalidate(GetItemRect(i));
  return static_cast<int32_t>(i);
}

void BPopItem::TrackBegin(Point) {
  fChange = 0;
  fCadre = 0;
  // When the grid can't be opened, fPopup stays null and TrackContinue does nothing for the rest
  // of the press.
  OuvrirGrille();
  fEnfonce = true;
  RestoreValue();
}

// Each new cell is written into the value at once, so the closed item shows it during the press.
// fCourant keeps the choice read at the press, and is what the value goes back to when the pointer
// leaves the grid.
void BPopItem::TrackContinue(Point p) {
  if (fPopup == nullptr) return;
  int32_t i = Select(VersGrille(p));
  // fChange tells that the pointer is over the grid, not that the value differs: a release on the
  // cell already chosen still runs the action, a release outside does not.
  fChange = 1;
  if (i == -1) {
    i = fCourant;
    fChange = 0;
  }
  if (i == fSelection) return;
  fSelection = static_cast<int16_t>(i);
  fEnfonce = true;
  StoreValue(static_cast<uint32_t>(i));
  Redessiner();
}

// The grid is closed and the value written before the action runs, so the action finds the final
// value and no grid window on the screen.
void BPopItem::TrackEnd(Point) {
  FermerGrille();
  StoreValue(static_cast<uint32_t>(fSelection));
  fEnfonce = false;
  Redessiner();
  if (fProc != nullptr && fChange != 0) fProc(this);
}

bool BPopItem::doMouseCommand(Point where, const platform::MouseEvent& event, Point) {
  // A disabled item still takes the click, without tracking it.
  if (!isEnabled()) return true;
  trackMouse(std::make_unique<SuiviPopItem>(this, where), event);
  return true;
}

// ---- Drawing --------------------------------------------------------------------------------

void BPopItem::DrawBord(Surface* s, bool enfonce) {
  if (s == nullptr) return;
  // The ring lies on the item's outermost pixels: a view draws only inside itself.
  const double w = frame().width() - 0.5, h = frame().height() - 0.5;
  s->setLineWidth(1);
  // Light above and left with dark below and right looks raised; swapping the two greys while the
  // item is held makes it look pushed in.
  const double haut = enfonce ? kGrisFonce : kGrisClair, bas = enfonce ? kGrisClair : kGrisFonce;
  s->setStrokeColour(haut, haut, haut, 1);
  Ligne(s, 0.5, h, 0.5, 0.5);
  Ligne(s, 0.5, 0.5, w, 0.5);
  s->setStrokeColour(bas, bas, bas, 1);
  Ligne(s, w, 0.5, w, h);
  Ligne(s, w, h, 0.5, h);
}

// A light frame runs on the cell's own edge and a dark one a pixel outside it, over the
// neighbours. `inverser` adds a black veil of 35 % over the inside.
void BPopItem::DrawItemBord(Surface* s, uint32_t i, bool inverser) {
  const Rect r = GetItemRect(i);
  s->setLineWidth(1);
  s->setStrokeColour(kGrisClair, kGrisClair, kGrisClair, 1);
  Cadre(s, r.left, r.top, r.right, r.bottom);
  s->setStrokeColour(kGrisFonce, kGrisFonce, kGrisFonce, 1);
  Cadre(s, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
  if (inverser) {
    s->setFillColour(0, 0, 0, 0.35);
    s->fillRect(r.left + 1, r.top + 1, r.width() - 2, r.height() - 2);
  }
}

void BPopItem::DrawAuto(Surface* s, double w, double h) {
  s->setStrokeColour(0, 0, 0, 1);
  s->setLineWidth(1);
  const double l = std::round(-w / 2 + 1), t = std::round(-h / 2 + 1);
  const double r = std::round(w / 2 - 1), b = std::round(h / 2 - 1);
  Cadre(s, l, t, r, b);
  s->setFillColour(0, 0, 0, 1);
  TexteCentre(s, 0, 0, "Auto");
}

// The default picture is a diagonal cross, whatever the index. Like every DrawItem it draws around
// the origin, which the caller has moved to the middle of the cell.
void BPopItem::DrawItem(Surface* s, uint32_t, double w, double h) {
  s->setStrokeColour(0, 0, 0, 1);
  s->setLineWidth(1);
  Ligne(s, -w / 2, -h / 2, w / 2, h / 2);
  Ligne(s, -w / 2, h / 2, w / 2, -h / 2);
}

void BPopItem::draw(Surface* s, const Rect&) {
  if (s == nullptr) return;
  const double w = frame().width(), h = frame().height();
  s->setFillColour(1, 1, 1, 1);
  s->fillRect(0, 0, w, h);
  s->saveState();
  s->clipToRect(0, 0, w, h);
  s->concatTransform(1, 0, 0, 1, w / 2, h / 2);
  if (fAuto == nullptr || *fAuto != 0)
    DrawItem(s, static_cast<uint32_t>(LireEntier(fValeur)), w, h);
  else
    DrawAuto(s, w, h);
  s->restoreState();
  // Puts back a solid line, so that a dash set by an item's picture can't reach the border.
  s->setLineDash(0, {});
  DrawBord(s, fEnfonce);
}

void BPopItem::DrawPopupView(Surface* s) {
  if (s == nullptr || fPopup == nullptr) return;
  const double W = fPopup->frame().width();
  const int32_t G = HauteurGrille();
  s->setFillColour(1, 1, 1, 1);
  s->fillRect(0, 0, W, fPopup->frame().height());
  for (int32_t ligne = 0; ligne < fLignes; ++ligne)
    for (int32_t colonne = 0; colonne < fColonnes; ++colonne) {
      const uint32_t i = uint32_t(ligne * fColonnes + colonne);
      const Rect r = GetItemRect(i);
      s->saveState();
      s->clipToRect(r.left, r.top, r.width(), r.height());
      s->concatTransform(1, 0, 0, 1, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
      DrawItem(s, i, r.width(), r.height());
      s->restoreState();
      s->setLineDash(0, {});
    }
  // The frame of the current cell comes after the loop because it overlaps the neighbouring cells,
  // which would otherwise paint over it. In the automatic state no cell is framed, only the strip
  // below.
  if (fAuto == nullptr || *fAuto != 0)
    if (fSelection >= 0 && uint32_t(fSelection) < IndexAuto())
      DrawItemBord(s, uint32_t(fSelection), !gEcran8Bits);
  if (fAuto != nullptr) {
    s->saveState();
    s->concatTransform(1, 0, 0, 1, W / 2, G + kHauteurAuto / 2.0);
    DrawAuto(s, W, kHauteurAuto);
    s->restoreState();
    if (*fAuto == 0) DrawItemBord(s, IndexAuto(), !gEcran8Bits);
  }
  if (fCadre != 0) {
    // The hover frame.
    const Rect r = GetItemRect(GetItem(fPointSurvol));
    s->setStrokeColour(1, 0, 0, 1);
    s->setLineWidth(1);
    Cadre(s, r.left, r.top, r.right, r.bottom);
  }
}

// ---- Colours --------------------------------------------------------------------------------

uint32_t BColor::PositionDe(uint32_t couleur) {
  // The colour is turned into an entry of the 8-bit table, then into that entry's place in the
  // grid; without a table, or out of range, the answer is 0. Many colours share one place, so
  // going back through CouleurDe may give another colour.
  const int32_t entree = HVColor2Index(BColor2RGBColor(couleur), 8);
  const uint8_t* de = FromClutTable();
  return de != nullptr && entree >= 0 && entree < 256 ? de[entree] : 0;
}

uint32_t BColor::CouleurDe(uint32_t position) { return ColorFromClut(int32_t(position)); }

void BColor::InitBColor(int16_t courant, int16_t colonnes, int16_t lignes, int16_t hauteur,
                        int16_t largeur, ProcItem proc, EValue* valeur, uint8_t* automatique) {
  InitBPopItem(courant, colonnes, lignes, hauteur, largeur, proc, valeur, automatique);
  fCouleur = fDepart = static_cast<uint32_t>(LireEntier(valeur));
}

// The value holds a colour here, not a cell number, so the base version can't be used: the cell
// has to be looked up from the colour.
void BColor::RestoreValue() {
  if (fValeur != nullptr)
    fCourant = static_cast<int16_t>(PositionDe(uint32_t(LireEntier(fValeur))));
  if (fAuto != nullptr && *fAuto == 0) fCourant = static_cast<int16_t>(IndexAuto());
  invalidateAll();
}

void BColor::TrackBegin(Point) {
  RestoreValue();
  // fDepart keeps the exact colour at the press, which a grid position alone could not give back;
  // TrackContinue returns to it when the pointer leaves the grid.
  fCouleur = fDepart = static_cast<uint32_t>(LireEntier(fValeur));
  fSelection = static_cast<int16_t>(PositionDe(fCouleur));
  fChange = 0;
  fCadre = 0;
  if (platform::keyboardState().optionDown()) {
    // With Option held at the press no grid opens: TrackContinue then does nothing and TrackEnd
    // asks the colour picker instead.
    fGrille = 0;
  } else {
    fGrille = 1;
    OuvrirGrille();
  }
  fEnfonce = true;
  invalidateAll();
}

void BColor::TrackContinue(Point p) {
  if (fGrille == 0 || fPopup == nullptr) return;
  const Point g = VersGrille(p);
  int32_t i = Select(g);
  fChange = 1;
  // The "Auto" strip matches none of these branches: fCouleur keeps its last colour and only the
  // flag below changes.
  if (i >= 0 && uint32_t(i) < IndexAuto()) {
    fCouleur = CouleurDe(uint32_t(i));
  } else if (i < 0 && platform::keyboardState().optionDown()) {
    // The sampler: the colour of the pixel under the pointer.
    uint32_t pixel = 0;
    if (gServiceCouleur != nullptr && gServiceCouleur->PixelSous(localToGlobal(p), &pixel)) {
      fCouleur = pixel;
      // The position only serves to frame a cell in the grid; the exact pixel colour stays in
      // fCouleur and is what gets stored.
      i = static_cast<int32_t>(PositionDe(pixel));
    } else {
      i = fCourant;
      fChange = 0;
      fCouleur = fDepart;
    }
  } else if (i < 0) {
    i = fCourant;
    fChange = 0;
    fCouleur = fDepart;
  }
  fSelection = static_cast<int16_t>(i);
  fEnfonce = true;
  // The colour is written directly, since StoreValue would write the cell number in its place.
  EcrireEntier(fValeur, fCouleur);
  // Outside the grid, i is fCourant, which is IndexAuto() if the press began in the automatic
  // state, so the flag goes back to what it was along with the colour.
  if (fAuto != nullptr) *fAuto = uint32_t(i) < IndexAuto() ? 1 : 0;
  Redessiner();
}

void BColor::TrackEnd(Point) {
  if (fGrille != 0) {
    FermerGrille();
    EcrireEntier(fValeur, fCouleur);
    if (fAuto != nullptr) *fAuto = uint32_t(fSelection) < IndexAuto() ? 1 : 0;
    fEnfonce = false;
    Redessiner();
    if (fProc != nullptr && fChange != 0) fProc(this);
    return;
  }
  fEnfonce = false;
  Redessiner();
  // Option-click: the platform's colour picker.
  uint32_t choisie = 0;
  // When no colour is chosen, value and flag stay as they were and the action does not run.
  if (gServiceCouleur == nullptr || !gServiceCouleur->Choisir(fCouleur, &choisie)) return;
  fCouleur = choisie;
  EcrireEntier(fValeur, fCouleur);
  if (fAuto != nullptr) *fAuto = 1;
  // The picker may give a colour that is not in the grid; fCourant then gets the place its table
  // entry maps to.
  fCourant = static_cast<int16_t>(PositionDe(fCouleur));
  invalidateAll();
  if (fProc != nullptr) fProc(this);
}

void BColor::DrawItemColor(Surface* s, uint32_t couleur, double w, double h) {
  const double l = std::round(-w / 2 + 1), t = std::round(-h / 2 + 1);
  const double r = std::round(w / 2 - 1), b = std::round(h / 2 - 1);
  s->saveState();
  Couleur(s, couleur);
  s->fillRect(l, t, r - l, b - t);
  // A table colour on a swatch wide enough carries its grid position, dark on light colours and
  // light on dark ones, centred (within a 16-pixel band around the middle of a taller swatch).
  const uint32_t rgb = couleur & 0xFFFFFFu;
  const uint32_t position = PositionDe(rgb);
  // The low 24 bits must come back unchanged through the table, otherwise the number would name
  // another colour. A swatch 16 wide has 14 inside and gets its number; one 14 wide has 12 and
  // does not.
  if ((CouleurDe(position) & 0xFFFFFFu) == rgb && r - l > 12) {
    // A 16-bit component above 32766 is an 8-bit one of 128 or more.
    const bool clair =
        ((rgb >> 16) & 0xFF) >= 128 || ((rgb >> 8) & 0xFF) >= 128 || (rgb & 0xFF) >= 128;
    const double v = clair ? 0 : 1;
    s->setFillColour(v, v, v, 1);
    const double haut = b - t > 16 ? -8 : t, bas = b - t > 16 ? 8 : b;
    s->clipToRect(l, haut, r - l, bas - haut);
    TexteCentre(s, 0, 0, std::to_string(position));
  }
  s->restoreState();
}

void BColor::DrawItem(Surface* s, uint32_t v, double w, double h) {
  DrawItemColor(s, CouleurDe(v), w, h);
}

// Redone for colours because the base passes the value to DrawItem as a cell number. Here the
// exact colour is painted, even one the grid does not hold.
void BColor::draw(Surface* s, const Rect&) {
  if (s == nullptr) return;
  const double w = frame().width(), h = frame().height();
  s->setFillColour(1, 1, 1, 1);
  s->fillRect(0, 0, w, h);
  s->saveState();
  s->concatTransform(1, 0, 0, 1, w / 2, h / 2);
  if (fAuto == nullptr || *fAuto != 0)
    DrawItemColor(s, static_cast<uint32_t>(LireEntier(fValeur)), w, h);
  else
    DrawAuto(s, w, h);
  s->restoreState();
  DrawBord(s, fEnfonce);
}

void BColor::DrawPopupView(Surface* s) {
  // The colour grid never inverts its current cell (only the "Auto" strip).
  const bool huit = gEcran8Bits;
  if (fAuto == nullptr || *fAuto != 0) {
    // The flag is shared by all pop-up items, so it must get its old value back as soon as the
    // grid is drawn.
    gEcran8Bits = true;
    BPopItem::DrawPopupView(s);
    gEcran8Bits = huit;
    return;
  }
  BPopItem::DrawPopupView(s);
}

// ---- Brushes, widths, line types, end symbols --------------------------------------------------

void BSelBr::DrawItem(Surface* s, uint32_t v, double w, double h) {
  const double l = -w / 2 + 1, t = -h / 2 + 1, r = w / 2 - 3, b = h / 2 - 3;
  const platform::PatternList* motifs = platform::ResourceBundle::shared().findPatternList(1000);
  // Patterns are asked for from 1 while cells count from 0, so cell 0 shows pattern 1. A pattern
  // that is not found gives a solid black cell.
  const platform::Pattern* motif = motifs != nullptr ? motifs->at(int32_t(v) + 1) : nullptr;
  s->setFillColour(0, 0, 0, 1);
  if (motif == nullptr) {
    s->fillRect(l, t, r - l, b - t);
    return;
  }
  // The 8 by 8 pattern is repeated from the origin, the high bit of a row being its leftmost
  // pixel. 64 is a multiple of 8 and shifts nothing: x = -3 gives column 5, thus bit 2.
  for (int32_t y = int32_t(t); y < int32_t(b); ++y)
    for (int32_t x = int32_t(l); x < int32_t(r); ++x)
      if (motif->rows[(y + 64) & 7] >> (7 - ((x + 64) & 7)) & 1) s->fillRect(x, y, 1, 1);
}

void BSelEp::DrawItem(Surface* s, uint32_t v, double w, double h) {
  s->setStrokeColour(0, 0, 0, 1);
  // The index is the line width itself; 0 is drawn as 1.
  s->setLineWidth(std::max(1.0, double(v)));
  s->setLineDash(0, {});
  Ligne(s, -(w - h) / 2, 0, (w - h) / 2, 0);
}

void BSelTx::DrawItem(Surface* s, uint32_t v, double w, double h) {
  s->setStrokeColour(0, 0, 0, 1);
  s->setLineWidth(1);
  // The index picks the dash lengths. The line stops a quarter of the height from each side: from
  // -20 to 20 in a cell of 48 by 16.
  s->setLineDash(0, LongueursTirets(v));
  Ligne(s, -(w / 2 - h / 4), 0, w / 2 - h / 4, 0);
  s->setLineDash(0, {});
}

void BExtCot::InitBExtCot(int16_t courant, int16_t cote, int16_t colonnes, int16_t lignes,
                          int16_t hauteur, int16_t largeur, ProcItem proc, EValue* valeur,
                          uint8_t* automatique) {
  InitBPopItem(courant, colonnes, lignes, hauteur, largeur, proc, valeur, automatique);
  fCote = cote;
}

void BExtCot::DrawItem(Surface* s, uint32_t v, double w, double h) {
  // Any side but -1 and 1 leaves the cell empty.
  if (fCote != -1 && fCote != 1) return;
  s->setStrokeColour(0, 0, 0, 1);
  s->setLineWidth(1);
  // Side -1: the line from the symbol at the origin to the right; side 1: from the left.
  const double longueur = (w - h) / 2;
  const double sens = fCote == -1 ? 1 : -1;
  Ligne(s, 0, 0, sens * longueur, 0);
  XPoint3 bout(0, 0, 0);
  XVecteur3 direction(sens * 6, 0, 0);
  XVecteur3 normale(0, 0, 1);
  TraceurSymbole traceur{s};
  // The symbol numbered v is placed at the origin, pointing along the line; the tracer draws its
  // pieces with y turned over for the screen. In a cell of 48 by 16 with side -1 the line runs
  // from 0 to 16.
  ElementPlat::DoExtremite(bout, direction, normale, static_cast<int16_t>(v), traceur);
}

// ---- Insertion point ------------------------------------------------------------------------

void BInsertPt::InitInsertPt(int16_t courant, ProcItem proc, EValue* valeur) {
  // The column and row counts don't place anything here: GetItemRect and GetItem work from the
  // projected markers. No flag is passed, so there is no automatic choice.
  InitBPopItem(courant, 1, 27, 3, 3, proc, valeur, nullptr);
  PlacerMarques();
}

void BInsertPt::PlacerMarques() {
  // The reference block: 100 long, 25 deep, 50 high, centred on the origin; points 0-7 its
  // corners (bottom then top), 8-19 its edge midpoints, 20-25 its face centres, 26 its centre.
  const double x[2] = {-50, 50}, y[2] = {12.5, -12.5}, z[2] = {-25, 25};
  double p[27][3];
  // Each pair picks an x and a y: corner 0 is (-50, 12.5), 1 is (50, 12.5), 2 is (50, -12.5) and 3
  // is (-50, -12.5). The top corners 4 to 7 follow the same order.
  const int coin[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int k = 0; k < 2; ++k)
    for (int c = 0; c < 4; ++c) {
      p[k * 4 + c][0] = x[coin[c][0]];
      p[k * 4 + c][1] = y[coin[c][1]];
      p[k * 4 + c][2] = z[k];
    }
  auto milieu = [&](int n, int a, int b) {
    for (int j = 0; j < 3; ++j) p[n][j] = (p[a][j] + p[b][j]) / 2;
  };
  // Markers 8 to 11 are the middles of the bottom edges, 12 to 15 of the top ones, 16 to 19 of the
  // upright ones. The corners must be set before.
  for (int c = 0; c < 4; ++c) {
    milieu(8 + c, c, (c + 1) % 4);
    milieu(12 + c, 4 + c, 4 + (c + 1) % 4);
    milieu(16 + c, c, 4 + c);
  }
  // A face's centre is the middle of its diagonal: corners 0 and 5 give (0, 12.5, 0). Corners 0
  // and 6 are opposite through the block, which gives its centre for marker 26.
  milieu(20, 0, 2);
  milieu(21, 4, 6);
  milieu(22, 0, 5);
  milieu(23, 1, 6);
  milieu(24, 2, 7);
  milieu(25, 3, 4);
  milieu(26, 0, 6);
  // Axonometric view from (400, -400, 300) towards the origin.
  const double ox = 400, oy = -400, oz = 300;
  const double n = std::sqrt(ox * ox + oy * oy + oz * oz);
  const double dx = -ox / n, dy = -oy / n, dz = -oz / n;
  // The horizontal part of the view direction. It divides the axes below, so the view must never
  // be straight down or up.
  const double hn = std::sqrt(dx * dx + dy * dy);
  const double rx = dy / hn, ry = -dx / hn;                      // to the right on screen
  const double ux = -dz * dx / hn, uy = -dz * dy / hn, uz = hn;  // up on screen
  // The block's centre lands on (60, 50), the middle of the 120 by 100 area that DrawPopupView
  // fills. Corner 0 lands near (37.5, 51.2).
  const double echelle = 0.85, cx = 60, cy = 50;
  auto projeter = [&](const double* q, double* sx, double* sy) {
    *sx = cx + echelle * (q[0] * rx + q[1] * ry);
    *sy = cy - echelle * (q[0] * ux + q[1] * uy + q[2] * uz);
  };
  for (int i = 0; i < 27; ++i) projeter(p[i], &fMarques[i][0], &fMarques[i][1]);
  // Marker 27 is not a point of the block: it is where DrawPopupView starts the three axes.
  const double origine[3] = {-10, -60, -20};
  projeter(origine, &fMarques[27][0], &fMarques[27][1]);
}

// A square of 3 by 3 pixels around the rounded marker: (37.5, 51.2) just below 37.5 gives (36, 50,
// 39, 53). A number past the markers gives an empty rectangle.
Rect BInsertPt::GetItemRect(uint32_t i) {
  if (i >= uint32_t(kNbMarques)) return Rect{};
  const int32_t x = int32_t(std::lround(fMarques[i][0])), y = int32_t(std::lround(fMarques[i][1]));
  return Rect{x - 1, y - 1, x + 2, y + 2};
}

// The edges count as inside, so a marker is caught one pixel beyond its right and bottom sides;
// where squares overlap the lowest number wins. Between markers the answer is the current
// selection, so crossing empty space changes nothing.
uint32_t BInsertPt::GetItem(Point p) {
  for (uint32_t i = 0; i < uint32_t(kNbMarques); ++i) {
    const Rect r = GetItemRect(i);
    if (p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) return i;
  }
  return static_cast<uint32_t>(fSelection);
}

void BInsertPt::DrawItem(Surface* s, uint32_t, double w, double h) {
  s->setFillColour(49152.0 / 65535, 8192.0 / 65535, 49152.0 / 65535, 1);
  s->fillRect(-w / 2, -h / 2, w, h);
}

void BInsertPt::DrawPopupView(Surface* s) {
  if (s == nullptr) return;
  PlacerMarques();
  s->setFillColour(1, 1, 1, 1);
  s->fillRect(0, 0, 120, 100);
  // The block's edges in dark magenta.
  s->setStrokeColour(0.5, 0, 0.5, 1);
  s->setLineWidth(1);
  // The pairs are corner numbers, so they depend on the order in which PlacerMarques lays out
  // markers 0 to 7.
  const int aretes[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                             {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  auto marque = [this](int i) { return std::pair{fMarques[i][0], fMarques[i][1]}; };
  for (const auto& a : aretes) {
    const auto [x0, y0] = marque(a[0]);
    const auto [x1, y1] = marque(a[1]);
    Ligne(s, x0, y0, x1, y1);
  }
  // The axes at marker 27: x and y in dark green, z in black.
  const auto [ax, ay] = marque(27);
  s->setStrokeColour(0, 0.5, 0, 1);
  Ligne(s, ax, ay, ax + 14, ay + 7);
  Ligne(s, ax, ay, ax + 14, ay - 7);
  s->setStrokeColour(0, 0, 0, 1);
  Ligne(s, ax, ay, ax, ay - 16);
  // Markers come after the edges and axes, so that these lines don't cross them.
  for (int i = 0; i < kNbMarques; ++i) {
    const Rect r = GetItemRect(uint32_t(i));
    s->saveState();
    s->concatTransform(1, 0, 0, 1, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
    DrawItem(s, uint32_t(i), r.width(), r.height());
    s->restoreState();
    if (i == fSelection) DrawItemBord(s, uint32_t(i), !gEcran8Bits);
  }
  if (fCadre != 0) {
    const Rect r = GetItemRect(GetItem(fPointSurvol));
    s->setStrokeColour(1, 0, 0, 1);
    Cadre(s, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
  }
}

void BInsertPt::draw(Surface* s, const Rect&) {
  if (s == nullptr) return;
  const double w = frame().width(), h = frame().height();
  s->setFillColour(49152.0 / 65535, 8192.0 / 65535, 49152.0 / 65535, 1);
  s->fillRect(0, 0, w, h);
  const int64_t v = LireEntier(fValeur);
  // Twelve bytes hold the longest int, 11 characters with its sign, and the closing zero. A value
  // above 26, the last point of the block, shows as "+".
  char texte[12];
  if (v > 26)
    std::snprintf(texte, sizeof texte, "+");
  else
    std::snprintf(texte, sizeof texte, "%d", int(v));
  s->setFillColour(0, 0, 0, 1);
  TexteCentre(s, w / 2, h / 2, texte);
  DrawBord(s, fEnfonce);
}
