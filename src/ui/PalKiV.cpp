// The floating tool palettes: layout at two sizes from the template's items, the size changes,
// the placement for the real screen, and the command that opens or resizes a palette.
#include "ui/PalKiV.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "app/PlaceFenetre.h"
#include "app/PreparationPalette.h"
#include "app/TKivDoc.h"
#include "foundation/Messages.h"
#include "params/PreferenceApp.h"
#include "platform/framework/Application.h"
#include "platform/framework/Services.h"
#include "ui/ApercusBiblio.h"
#include "ui/BEditVal.h"
#include "ui/BSmallIcon.h"
#include "ui/PagesPalettes.h"
#include "ui/TPictButton.h"
#include "ui/TKiVDisclosureTriangle.h"
#include "ui/UBItem.h"

namespace {

constexpr uint32_t kPctb = platform::fourCharCode("pctb");
constexpr uint32_t kPtbs = platform::fourCharCode("ptbs");
constexpr int32_t kEcranLargeur = 512;
constexpr int32_t kEcranHauteur = 342;
constexpr int16_t kMessageSansPalette = 5;  // the operation could not be completed

platform::Point gPositionPalettes{40, 60};
// The places the pages were left at, by page id.
std::map<uint32_t, platform::Point> gPlacesPages;
// The step of a new page from one that stands where it would open.
constexpr int32_t kPasCascade = 20;
bool gEnregistre = false;

// The first value field that can take the typing, depth first: a field that is disabled (cut off
// by the reduced size) or hidden is passed over, and nothing inside it is looked at.
BEditVal* PremierChamp(platform::View& v) {
  for (const auto& s : v.subViews()) {
    if (auto* b = dynamic_cast<BEditVal*>(s.get())) {
      if (b->isEnabled() && b->isShown()) return b;
      continue;
    }
    if (BEditVal* b = PremierChamp(*s)) return b;
  }
  return nullptr;
}

}  // namespace

platform::Point PositionPalettes() { return gPositionPalettes; }

std::optional<platform::Point> PlacePage(uint32_t id) {
  const auto trouve = gPlacesPages.find(id);
  if (trouve == gPlacesPages.end()) return std::nullopt;
  return trouve->second;
}

void OublierPlacesPages() { gPlacesPages.clear(); }

bool PalKiV::close() {
  // The pages that go with their document keep no place.
  TKivDoc* doc = Document();
  if (!fPopUp && identifier() != 0 && isOpen() && isShown() && doc != nullptr &&
      !doc->isClosing())
    gPlacesPages[identifier()] = frame().topLeft();
  return platform::Window::close();
}
void SetPositionPalettes(platform::Point p) { gPositionPalettes = p; }

void PalKiV::readTemplate(const platform::ViewNode& node) {
  platform::Window::readTemplate(node);
  setFloating(true);
  setClosesDocument(false);
}

std::unique_ptr<PalKiV> PalKiV::Clone() const {
  auto copie = std::make_unique<PalKiV>();
  CopierVue(*this, *copie);
  copie->fMinH = fMinH;
  copie->fMinW = fMinW;
  copie->fMaxH = fMaxH;
  copie->fMaxW = fMaxW;
  return copie;
}

void PalKiV::doPostCreate(platform::Document* document) {
  platform::Window::doPostCreate(document);
  setIdleFrequency(6);
  if (identifier() == 0 && templateNumber() != 0)
    setIdentifier(static_cast<uint32_t>(templateNumber()));
}

void PalKiV::aboutToLoseControl() {
  // A palette of no document has no document to show it again: the framework does.
  if (Document() == nullptr) {
    platform::Window::aboutToLoseControl();
    return;
  }
  if (isOpen() && isShown()) showWindow(false);
}

void PalKiV::Preparer() {
  IPalKiV(true);
  AdaptToScreen();
  InitPalKiV(identifier());
}

TKivDoc* PalKiV::Document() const { return dynamic_cast<TKivDoc*>(document()); }

BEditVal* PalKiV::GetFirstBEditVal() { return PremierChamp(*this); }

// Outline: the reduced size spans the picture buttons with, below and right, the margins they
// leave above and left; the full size spans every shown item, the value items counted 4 pixels
// larger right and down (their frames), the first item as it is. Without buttons the reduced size
// is the full one.
void PalKiV::IPalKiV(bool reduit) {
  const int32_t ancienneH = frame().height(), ancienneW = frame().width();
  bool bouton = false, premier = true;
  platform::Rect b, p;
  for (const auto& s : subViews()) {
    const platform::Rect f = s->frame();
    const uint32_t sig = s->standardSignature();
    if (sig == kPctb) {
      if (!bouton) {
        b = f;
        bouton = true;
      } else {
        b.top = std::min(b.top, f.top);
        b.left = std::min(b.left, f.left);
        b.bottom = std::max(b.bottom, f.bottom);
        b.right = std::max(b.right, f.right);
      }
    }
    if (!s->isShown()) continue;
    if (premier) {
      p = f;
      premier = false;
      continue;
    }
    const int32_t marge = sig == kPctb || sig == kPtbs ? 0 : 4;
    p.top = std::min(p.top, f.top);
    p.left = std::min(p.left, f.left);
    p.bottom = std::max(p.bottom, f.bottom + marge);
    p.right = std::max(p.right, f.right + marge);
  }
  fMinH = bouton ? b.bottom + b.top : 0;
  fMinW = bouton ? b.right + b.left : 0;
  fMaxH = premier ? 0 : p.bottom + p.top;
  fMaxW = premier ? 0 : p.right + p.left;
  if (fMinH == 0 || fMinW == 0) {
    fMinH = fMaxH;
    fMinW = fMaxW;
  }
  setResizeLimits(platform::Point{fMinW, fMinH}, platform::Point{fMaxW, fMaxH});
  if (reduit)
    Redimensionner(fMinW, fMinH);
  else
    Redimensionner(fMaxW, fMaxH);
  // The bands the window gained are drawn anew.
  if (frame().height() > ancienneH)
    invalidateWindow(platform::Rect{0, ancienneH, frame().width(), frame().height()});
  if (frame().width() > ancienneW)
    invalidateWindow(platform::Rect{ancienneW, 0, frame().width(), frame().height()});
}

void PalKiV::Redimensionner(int32_t largeur, int32_t hauteur) {
  const platform::Rect f = frame();
  setFrame(platform::Rect{f.left, f.top, f.left + largeur, f.top + hauteur}, isShown());
  DesableHide();
}

void PalKiV::frameChanged(const platform::Rect& ancien) {
  platform::Window::frameChanged(ancien);
  if (ancien.width() != frame().width() || ancien.height() != frame().height()) DesableHide();
}

void PalKiV::InitPalKiV(uint32_t id) {
  InitPage page = nullptr;
  int16_t titre = 0;
  if (!PageDeLaPalette(id, &page, &titre)) return;
  if (page != nullptr) page(*this);
  if (titre != 0) SetTitle(GetKivMessage(titre));
}

void PalKiV::SetTitle(const std::string& titre) {
  if (title() != titre) setTitle(titre);
}

void PalKiV::MinSize() {
  if (Taille() == TailleReduite()) return;
  CloseTriangles();
  Redimensionner(fMinW, fMinH);
}

void PalKiV::MaxSize() {
  if (Taille() == TaillePleine()) return;
  CloseTriangles();
  Redimensionner(fMaxW, fMaxH);
  if (gPref != nullptr && gPref->fPaletteFocus != 0)
    if (BEditVal* champ = GetFirstBEditVal()) champ->StartEdit(true);
}

void PalKiV::SwapSize() {
  if (Taille() == TailleReduite())
    MaxSize();
  else
    MinSize();
}

void PalKiV::CloseTriangles() {
  platform::View* base = findSubView(platform::fourCharCode("base"));
  if (base == nullptr) return;
  for (const auto& s : base->subViews()) {
    auto* t = dynamic_cast<TKiVDisclosureTriangle*>(s.get());
    if (t == nullptr || t->value() == 0) continue;
    t->setValue(0, true);
    t->ChangeSize(false);
  }
}

void PalKiV::DesableHide() {
  const platform::Rect etendue{0, 0, frame().width(), frame().height()};
  for (const auto& s : subViews()) {
    const bool dedans = !s->frame().intersected(etendue).empty();
    if (auto* champ = dynamic_cast<BEditVal*>(s.get()))
      champ->SetEnable(dedans);
    else
      s->setEnabled(dedans);
  }
}

void PalKiV::AdaptToScreen() {
  platform::Application* app = platform::Application::current();
  platform::WindowSystem* ws = app != nullptr ? app->windowSystem() : nullptr;
  if (ws == nullptr) return;
  const platform::Rect ecran = ws->screenBounds();
  const platform::Rect f = frame();
  if (ecran.width() == kEcranLargeur && ecran.height() == kEcranHauteur && f.right <= ecran.right &&
      f.bottom <= ecran.bottom && f.right >= ecran.left && f.bottom >= ecran.top)
    return;
  const int32_t dx = ecran.width() - kEcranLargeur;
  const int32_t gauche = std::clamp(f.left + dx, -32768, 32767);
  setFrame(platform::Rect{gauche, f.top, gauche + f.width(), f.bottom}, false);
}

void PalKiV::zoom() {
  SwapSize();
  if (BEditVal* champ = GetFirstBEditVal(); champ != nullptr && champ->isTarget()) return;
  if (TKivDoc* doc = Document())
    if (platform::View* vue = doc->GetKiVView()) vue->becomeTarget();
}

bool PalKiV::doIdle(platform::IdlePhase) {
  const bool option = platform::keyboardState().optionDown();
  const bool controle = (platform::keyboardState().modifiers() & platform::kControlKey) != 0;
  const std::function<void(platform::View&)> suivre = [&](platform::View& v) {
    if (auto* b = dynamic_cast<TPictButton*>(&v)) b->SetUpPict(option);
    if (auto* i = dynamic_cast<BSmallIcon*>(&v)) i->SetUpIcon(controle);
    for (const auto& s : v.subViews()) suivre(*s);
  };
  suivre(*this);
  return false;
}

void InitUPalKiV() {
  if (gEnregistre) return;
  platform::ViewRegistry::shared().add<PalKiV>("PalKiV", kSignaturePalKiV);
  InitUApercus();
  InstallerPreparationPalette([](platform::Window& w) {
    if (auto* p = dynamic_cast<PalKiV*>(&w)) p->Preparer();
  });
  gEnregistre = true;
}

PalKiV* CreatePal(int16_t gabarit, uint32_t id, TKivDoc* doc, platform::Point position) {
  platform::Application* app = platform::Application::current();
  if (app == nullptr || id == 0 || id > 32767) return nullptr;
  std::string erreur;
  platform::Window* w = app->makeWindow(static_cast<int16_t>(id), doc, &erreur);
  auto* palette = dynamic_cast<PalKiV*>(w);
  if (palette == nullptr) {
    if (w != nullptr) w->close();
    return nullptr;
  }
  palette->SetPopUp(gabarit == kGabaritPopUp);
  palette->setIdentifier(id);
  palette->Preparer();
  // At the position asked, but whole on the screen that holds it when it fits there.
  const platform::Rect f = palette->frame();
  platform::Point coin = position;
  if (platform::WindowSystem* ws = app->windowSystem()) {
    const platform::Rect ecran = ws->screenBoundsAt(position);
    const platform::Point pleine = palette->TaillePleine();
    coin.x = std::max(ecran.left, std::min(coin.x, ecran.right - std::max(f.width(), pleine.x)));
    coin.y = std::max(ecran.top, std::min(coin.y, ecran.bottom - std::max(f.height(), pleine.y)));
  }
  // A page never opens over the menus of its document's window; a pop-up shows where the pointer
  // is, for the moment of a choice.
  platform::Rect cadre{coin.x, coin.y, coin.x + f.width(), coin.y + f.height()};
  if (gabarit != kGabaritPopUp) cadre = SousLaBarreDeMenus(doc, cadre);
  palette->setFrame(cadre, false);
  if (doc != nullptr) doc->MAJPictButton();
  return palette;
}

namespace {
// Moves a new page down and right, a step at a time, off every page of the document that has its
// top-left corner where it is (within a step: the window manager may have nudged it).
void Cascader(PalKiV& page, TKivDoc& doc) {
  const auto occupee = [&](platform::Point coin) {
    for (platform::Window* w : doc.windows()) {
      auto* p = dynamic_cast<PalKiV*>(w);
      if (p != nullptr && p != &page && !p->EstPopUp() && p->isOpen() && p->isShown() &&
          std::abs(p->frame().left - coin.x) < kPasCascade &&
          std::abs(p->frame().top - coin.y) < kPasCascade)
        return true;
    }
    return false;
  };
  platform::Point coin = page.frame().topLeft();
  for (int i = 0; i < 32 && occupee(coin); ++i)
    coin = platform::Point{coin.x + kPasCascade, coin.y + kPasCascade};
  page.moveTo(coin, false);
}
}  // namespace

PalKiV* PaletteDuDocument(TKivDoc* doc, uint32_t id) {
  if (doc == nullptr) return nullptr;
  for (platform::Window* w : doc->windows()) {
    auto* p = dynamic_cast<PalKiV*>(w);
    if (p != nullptr && !p->EstPopUp() && p->identifier() == id && p->isOpen()) return p;
  }
  return nullptr;
}

TCmdOpenPalette::TCmdOpenPalette(platform::CommandNumber numero, TKivDoc* doc, uint32_t id,
                                 platform::Point position, uint8_t mode)
    : platform::Command(numero, doc, false, false),
      fDoc(doc),
      fId(id),
      fPosition(position),
      fMode(mode) {}

void TCmdOpenPalette::doIt() {
  PalKiV* palette = PaletteDuDocument(fDoc, fId);
  if (palette != nullptr) {
    palette->showWindow(true);
    palette->invalidateWindow(platform::Rect{0, 0, palette->frame().width(),
                                             palette->frame().height()});
    palette->select();
  } else {
    if (fId == 0) return;
    // Where it was last left; a page new to the session opens at the place asked, cascaded off
    // the document's pages that stand there already.
    const std::optional<platform::Point> laissee = PlacePage(fId);
    palette = CreatePal(kGabaritPalette, fId, fDoc, laissee.value_or(fPosition));
    if (palette == nullptr) {
      if (fDoc != nullptr) fDoc->AfficheMessage("%s", GetKivMessage(kMessageSansPalette));
      return;
    }
    if (!laissee && fDoc != nullptr) Cascader(*palette, *fDoc);
    palette->open();
    palette->showWindow(true);
    // A page the user opens shows in front of the pages opened before, which may share its place.
    palette->select();
  }
  switch (fMode) {
    case kTaillePleine: palette->MaxSize(); break;
    case kTailleReduite: palette->MinSize(); break;
    case kTaillePleineAvecOption:
      if (platform::keyboardState().optionDown()) palette->MaxSize();
      break;
    case kTailleEchange: palette->SwapSize(); break;
    case kTaillePleineSaisie:
      palette->MaxSize();
      // What is typed next goes into the field, replacing its whole text.
      if (auto* champ =
              dynamic_cast<BEditVal*>(palette->findSubView(platform::fourCharCode("text"))))
        champ->StartEdit(true);
      break;
    default: break;
  }
}
