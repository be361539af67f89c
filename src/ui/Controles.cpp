// The pop-up menu, slider, up-down arrows and disclosure triangle of the dialog items' framework.
#include "ui/Controles.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/Text.h"
#include "platform/framework/Command.h"
#include "platform/framework/Window.h"
#include "platform/gfx/Surface.h"

namespace ui {

namespace {

// The one menu chooser shared by every pop-up of the program. TPopup::SuivreMenu passes itself to
// it and gets a position back, which keeps the pop-up free of any display code. While it is null,
// pressing a pop-up changes nothing.
ChoixMenu* gChoixMenu = nullptr;

// Follows a press: `suivre` for every position (in the view's coordinates), `lacher` at the
// release when it falls in the view, or wherever it falls when `partout`.
class SuiviControle : public platform::Tracker {
 public:
  // Either function may be empty: the arrows and the triangle pass no `suivre`, as they act only
  // at the release. The control is only pointed to and must outlive the press.
  SuiviControle(platform::Control* control, platform::Point start,
                std::function<void(platform::Point)> suivre,
                std::function<void(platform::Point)> lacher, bool partout = false)
      : Tracker(0, control, false, false, control, start),
        fControle(control),
        fSuivre(std::move(suivre)),
        fLacher(std::move(lacher)),
        fPartout(partout) {}
  Tracker* trackMouse(platform::TrackPhase phase, platform::Point, platform::Point,
                      platform::Point next, bool) override {
    // Runs in every phase, the last one included, so at the release `suivre` is called before
    // `lacher` with the same point.
    if (fSuivre) fSuivre(next);
    // Without `partout`, a release outside the control drops the action, which lets the user slide
    // off an arrow to cancel.
    if (phase == platform::TrackPhase::End && fLacher &&
        (fPartout || fControle->extent().contains(next)))
      fLacher(next);
    return this;
  }

 private:
  platform::Control* fControle;
  std::function<void(platform::Point)> fSuivre;
  std::function<void(platform::Point)> fLacher;
  bool fPartout;
};

// An empty text gives no parts, but empty parts inside a text are kept, because readTemplate pairs
// two lists by index: "A;" gives "A" and "".
std::vector<std::string> Decouper(const std::string& texte) {
  std::vector<std::string> parts;
  if (texte.empty()) return parts;
  size_t debut = 0;
  for (;;) {
    // For "Open;-;Quit" the separators are found at 4 and 6, giving "Open", "-" and "Quit"; the
    // last search finds none and takes the rest.
    const size_t fin = texte.find(';', debut);
    parts.push_back(
        texte.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut));
    if (fin == std::string::npos) break;
    debut = fin + 1;
  }
  return parts;
}

}  // namespace

// Only the pointer is kept: the chooser must live as long as it is installed. Null removes it.
void InstallerChoixMenu(ChoixMenu* choix) { gChoixMenu = choix; }
ChoixMenu* ChoixMenuInstalle() { return gChoixMenu; }

// Leaves the surface's fill colour black, so a caller that fills shapes afterwards has to set its
// own colour again, as TPopup::draw does.
void DessinerTexte(platform::gfx::Surface* s, double x, double y, const std::string& text) {
  if (s == nullptr || text.empty()) return;
  s->setFillColour(0, 0, 0, 1);
  s->showText(x, y, 0, 0, 1, "Liberation Sans", 12, platform::shownTextToUtf16(text));
}

void DessinerCadre(platform::gfx::Surface* s, const platform::Rect& r, double gris) {
  if (s == nullptr) return;
  s->setStrokeColour(gris, gris, gris, 1);
  s->setLineWidth(1);
  s->beginPath();
  // The half-pixel inset centres the one-wide line on the border pixels: edges 0 and 20 are drawn
  // at 0.5 and 19.5, inside the rectangle.
  s->moveToPoint(r.left + 0.5, r.top + 0.5);
  s->addLineToPoint(r.right - 0.5, r.top + 0.5);
  s->addLineToPoint(r.right - 0.5, r.bottom - 0.5);
  s->addLineToPoint(r.left + 0.5, r.bottom - 0.5);
  s->closePath();
  s->strokePath();
}

// ---- Pop-up menu --------------------------------------------------------------------------------

void TPopup::readTemplate(const platform::ViewNode& node) {
  Control::readTemplate(node);
  fItems.clear();
  const std::vector<std::string> commandes = Decouper(node.textSetting("commands"));
  // Commands go with items by index, and a separator uses up an index too. Items "A;-;B" with
  // commands "5;0;7" give B command 7; with "5;7" B lies past the end and gets 0.
  const std::vector<std::string> textes = Decouper(node.textSetting("items"));
  for (size_t i = 0; i < textes.size(); ++i) {
    if (textes[i] == "-") {
      AjouterSeparateur();
    } else {
      AjouterItem(textes[i], i < commandes.size() ? std::atoi(commandes[i].c_str()) : 0);
    }
  }
  // The starting position is brought into the list: with 3 items, 9 becomes 3 and 0 becomes 1. An
  // empty menu has position 0.
  setValue(fItems.empty() ? 0 : std::clamp<int32_t>(node.intSetting("value", 1), 1, NbItems()),
           false);
}

// The current position is left as it was; until items are added again, TexteFerme answers an empty
// text for it.
void TPopup::SupprimerItems() { fItems.clear(); }

void TPopup::AjouterItem(const std::string& texte, int32_t commande) {
  ItemMenu item;
  item.texte = texte;
  item.commande = commande;
  fItems.push_back(item);
}

// A separator takes a position like any item, so positions returned by the chooser must count it.
// It is marked inactive as well, and SuivreMenu refuses it on either ground.
void TPopup::AjouterSeparateur() {
  ItemMenu item;
  item.separateur = true;
  item.actif = false;
  fItems.push_back(item);
}

// The position is the control's value and is not checked here. No event is sent, so code may set
// it without running the item's action.
void TPopup::SetItemCourant(int32_t position, bool redraw) { setValue(position, redraw); }

bool TPopup::SuivreMenu(platform::Modifiers modifiers) {
  if (gChoixMenu == nullptr || fItems.empty()) return false;
  const int32_t choix = gChoixMenu->Choisir(*this, modifiers);
  // The range is tested first, because Item() is asked only for positions that exist. A chooser's
  // 0, for nothing chosen, ends here too.
  if (choix < 1 || choix > NbItems() || Item(choix).separateur || !Item(choix).actif) return false;
  SetItemCourant(choix);
  return true;
}

bool TPopup::doMouseCommand(platform::Point, const platform::MouseEvent& event, platform::Point) {
  // A disabled control still reports the press as handled. The other controls here do the same.
  if (!isEnabled()) return true;
  // The event goes out after the new position is set, so its handler reads the new choice.
  // Choosing the current item again also sends it.
  if (SuivreMenu(event.modifiers)) doEvent(platform::kPopupHit, this);
  return true;
}

std::string TPopup::TexteFerme() const {
  const int32_t courant = ItemCourant();
  return courant >= 1 && courant <= NbItems() ? Item(courant).texte : std::string();
}

void TPopup::draw(platform::gfx::Surface* s, const platform::Rect&) {
  if (s == nullptr) return;
  const platform::Rect r = extent();
  s->setFillColour(0.93, 0.93, 0.93, 1);
  s->fillRect(0, 0, r.width(), r.height());
  DessinerCadre(s, r, isEnabled() ? 0.2 : 0.6);
  DessinerTexte(s, 4, r.height() / 2.0 + 4, TexteFerme());
  // The menu's mark: a small triangle pointing down at the right.
  const double x = r.width() - 12, y = r.height() / 2.0 - 2;
  s->setFillColour(0.2, 0.2, 0.2, 1);
  s->beginPath();
  s->moveToPoint(x, y);
  s->addLineToPoint(x + 8, y);
  s->addLineToPoint(x + 4, y + 5);
  s->closePath();
  s->fillPath();
}

// ---- Slider -------------------------------------------------------------------------------------

int32_t TSlider::ValeurA(int32_t x) const {
  // The track leaves 4 pixels free at each end. The minimum of 1 keeps the division below valid
  // for a very narrow slider.
  const int32_t largeur = std::max(1, frame().width() - 8);
  // Computed in 64 bits, as the distance between two 32-bit bounds may not fit in 32.
  const int64_t etendue = int64_t(maximum()) - minimum();
  const int64_t dx = std::clamp(x - 4, 0, largeur);
  // Adding half the width rounds to the nearest value. On a slider 108 wide, from 0 to 10, x = 59
  // gives (550 + 50) / 100 = 6, and x = 58 gives 590 / 100 = 5.
  return static_cast<int32_t>(minimum() + (dx * etendue + largeur / 2) / largeur);
}

void TSlider::Deplacer(int32_t valeur) {
  setValue(std::clamp(valeur, minimum(), maximum()));
  doEvent(kControlChanged, this);
}

bool TSlider::doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                             platform::Point) {
  if (!isEnabled()) return true;
  // The knob jumps to the pointer at once, without an event; kControlChanged is sent only at the
  // release, through Deplacer.
  setValue(ValeurA(where.x));
  // The knob follows the pointer past either end and stays at that end: a release anywhere
  // reports the place where the knob stands.
  trackMouse(std::make_unique<SuiviControle>(
                 this, where, [this](platform::Point p) { setValue(ValeurA(p.x)); },
                 [this](platform::Point p) { Deplacer(ValeurA(p.x)); }, true),
             event);
  return true;
}

void TSlider::draw(platform::gfx::Surface* s, const platform::Rect&) {
  if (s == nullptr) return;
  const platform::Rect r = extent();
  const double milieu = r.height() / 2.0;
  s->setFillColour(0.6, 0.6, 0.6, 1);
  s->fillRect(4, milieu - 2, r.width() - 8, 4);
  // The inverse of ValeurA: on the same slider, value 6 stands at 4 + 60 = 64. An empty range puts
  // the knob at the left end instead of dividing by zero.
  const int64_t etendue = int64_t(maximum()) - minimum();
  const double x =
      4 + (etendue > 0 ? double(value() - minimum()) * (r.width() - 8) / double(etendue) : 0);
  s->setFillColour(0.25, 0.25, 0.25, 1);
  s->fillRect(x - 3, milieu - 7, 6, 14);
}

// ---- Up-down arrows -----------------------------------------------------------------------------

platform::Control* TUpDownControl::ChampLie() const {
  // The field is named by the template as a four-character identifier; a name of any other length
  // means no field. It is looked up at each step, from the window or else the topmost parent.
  const std::string nom = textSetting("field");
  if (nom.size() != 4) return nullptr;
  auto* moi = const_cast<TUpDownControl*>(this);
  platform::View* racine = moi->window();
  if (racine == nullptr) {
    racine = moi;
    while (racine->superView() != nullptr) racine = racine->superView();
  }
  const char code[5] = {nom[0], nom[1], nom[2], nom[3], '\0'};
  return dynamic_cast<platform::Control*>(racine->findSubView(platform::fourCharCode(code)));
}

void TUpDownControl::Pas(int32_t sens) {
  if (platform::Control* champ = ChampLie()) {
    // The step starts from the field's text, and text that is not a number counts as 0. The result
    // is then held between the bounds: with a maximum of 10, "10" stays 10 and "50" stepped down
    // becomes 10.
    const int64_t n = std::atoll(champ->text().c_str()) + sens;
    const int64_t borne = std::clamp<int64_t>(n, minimum(), maximum());
    champ->setText(std::to_string(borne));
  }
  // Sent even when there is no field or the bound was already reached, so a handler may not assume
  // that a number changed.
  doEvent(kControlChanged, this);
}

bool TUpDownControl::doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                                    platform::Point) {
  if (!isEnabled()) return true;
  // The direction is fixed by where the press began: for a height of 21, y from 0 to 9 steps up
  // and 10 or more steps down. One press makes one step, at the release.
  const int32_t sens = where.y < frame().height() / 2 ? 1 : -1;
  trackMouse(std::make_unique<SuiviControle>(this, where, nullptr,
                                             [this, sens](platform::Point) { Pas(sens); }),
             event);
  return true;
}

void TUpDownControl::draw(platform::gfx::Surface* s, const platform::Rect&) {
  if (s == nullptr) return;
  const platform::Rect r = extent();
  DessinerCadre(s, r, 0.3);
  const double w = r.width(), h = r.height();
  s->setFillColour(0.2, 0.2, 0.2, 1);
  for (int haut = 0; haut < 2; ++haut) {
    const double y0 = haut == 0 ? h * 0.35 : h * 0.65;
    const double y1 = haut == 0 ? h * 0.15 : h * 0.85;
    s->beginPath();
    s->moveToPoint(w * 0.25, y0);
    s->addLineToPoint(w * 0.75, y0);
    s->addLineToPoint(w * 0.5, y1);
    s->closePath();
    s->fillPath();
  }
}

// ---- Disclosure triangle ------------------------------------------------------------------------

bool TDisclosureTriangle::doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                                         platform::Point) {
  if (!isEnabled()) return true;
  trackMouse(
      std::make_unique<SuiviControle>(this, where, nullptr, [this](platform::Point) { hit(); }),
      event);
  return true;
}

void TDisclosureTriangle::readTemplate(const platform::ViewNode& node) {
  Control::readTemplate(node);
  // Any number other than 0 becomes 1, and a template without the setting starts open.
  setValue(node.intSetting("value", 1) != 0 ? 1 : 0, false);
}

void TDisclosureTriangle::hit() {
  // The state is switched before the event, so the handler reads the new one when it shows or
  // hides what depends on it.
  setValue(value() != 0 ? 0 : 1);
  doEvent(platform::kDisclosureHit, this);
}

void TDisclosureTriangle::draw(platform::gfx::Surface* s, const platform::Rect&) {
  if (s == nullptr) return;
  const double w = frame().width(), h = frame().height();
  // The smaller side sets the scale, so the triangle keeps its shape at the top left of an oblong
  // item.
  const double c = std::min(w, h);
  s->setFillColour(0.2, 0.2, 0.2, 1);
  s->beginPath();
  if (value() != 0) {  // open: pointing down
    s->moveToPoint(c * 0.15, c * 0.3);
    s->addLineToPoint(c * 0.85, c * 0.3);
    s->addLineToPoint(c * 0.5, c * 0.8);
  } else {  // closed: pointing right
    s->moveToPoint(c * 0.3, c * 0.15);
    s->addLineToPoint(c * 0.8, c * 0.5);
    s->addLineToPoint(c * 0.3, c * 0.85);
  }
  s->closePath();
  s->fillPath();
}

}  // namespace ui
