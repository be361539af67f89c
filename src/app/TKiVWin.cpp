// The document window's layout on a change of size, the showing and hiding of its document's
// palettes as it is activated, the message line's colour while history is recorded, and the
// window's picture buttons.

#include "app/TKiVWin.h"

#include <algorithm>
#include <functional>

#include "app/TKivDoc.h"
#include "foundation/FourCC.h"
#include "platform/framework/Application.h"
#include "platform/framework/Services.h"

namespace {

platform::Rect Decale(platform::Rect r, int32_t dh, int32_t dv) {
  return platform::Rect{r.left + dh, r.top + dv, r.right + dh, r.bottom + dv};
}

}  // namespace

void TKiVWin::setFrame(const platform::Rect& frame, bool invalidate) {
  const platform::Rect avant = this->frame();
  Window::setFrame(frame, invalidate);
  const platform::Rect apres = this->frame();
  const int32_t dh = apres.width() - avant.width();
  const int32_t dv = apres.height() - avant.height();
  if (dh == 0 && dv == 0) return;
  if (platform::View* v = findSubView(FourCC("VKIV"))) {
    platform::Rect r = v->frame();
    r.right += dh;
    r.bottom += dv;
    v->setFrame(r, true);
  }
  if (platform::View* v = findSubView(FourCC("mess"))) {
    platform::Rect r = v->frame();
    r.right += dh;
    v->setFrame(r, true);
  }
  for (uint32_t id : {FourCC("hsrl"), FourCC("coor")}) {
    if (platform::View* v = findSubView(id)) {
      platform::Rect r = v->frame();
      r.right += dh;
      v->setFrame(Decale(r, 0, dv), true);
    }
  }
  if (platform::View* v = findSubView(FourCC("vsrl"))) {
    platform::Rect r = v->frame();
    r.bottom += dv;
    v->setFrame(Decale(r, dh, 0), true);
  }
  for (uint32_t id : {FourCC("HIST"), FourCC("SNAP"), FourCC("GRID"), FourCC("GRDO"),
                      FourCC("LAYR"), FourCC("DRWG"), FourCC("PERS"), FourCC("PIPE")})
    if (platform::View* v = findSubView(id)) v->setFrame(Decale(v->frame(), 0, dv), true);
}

void TKiVWin::simpleStagger(platform::Point offset, int32_t count) {
  Window::simpleStagger(offset, count);
  // What the screen's free area cannot hold from the window's place is taken off its size.
  platform::Application* app = platform::Application::current();
  platform::WindowSystem* ws = app != nullptr ? app->windowSystem() : nullptr;
  if (ws == nullptr) return;
  const platform::Rect ecran = ws->screenBounds();
  const platform::Rect bords = ws->frameOutset(*this);
  const platform::Rect f = frame();
  const int32_t largeur = std::min(f.width(), ecran.right - bords.right - f.left);
  const int32_t hauteur = std::min(f.height(), ecran.bottom - bords.bottom - f.top);
  if (largeur != f.width() || hauteur != f.height())
    setFrame(platform::Rect{f.left, f.top, f.left + largeur, f.top + hauteur}, true);
}

void TKiVWin::mouseEventArriving() {
  if (auto* doc = dynamic_cast<TKivDoc*>(document())) doc->AutoSave();
}

void TKiVWin::activate(bool active) {
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (doc == nullptr) return;
  if (active) {
    doc->ActivateFloatWindow(this);
    return;
  }
  // A window of the same document coming in front (one of its dialogs, another of its drawing
  // windows) leaves the palettes where they are; another document's, or none, hides them.
  platform::Application* app = platform::Application::current();
  const platform::Window* devant = app != nullptr ? app->activeWindow() : nullptr;
  if (devant == nullptr || devant->document() != doc) doc->DisactivateFloatWindow();
}

void TKiVWin::collapse(bool collapsed) {
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (!collapsed) {
    activate(true);
    Window::collapse(false);
    return;
  }
  Window::collapse(true);
  if (doc == nullptr) return;
  // Another drawing window of the same document, active now, keeps the palettes it works with.
  platform::Application* app = platform::Application::current();
  const platform::Window* devant = app != nullptr ? app->activeWindow() : nullptr;
  if (devant == nullptr || devant->document() != doc) doc->DisactivateFloatWindow();
}

bool TKiVWin::doIdle(platform::IdlePhase phase) {
  const bool option = platform::keyboardState().optionDown();
  const std::function<void(platform::View&)> suivre = [&](platform::View& v) {
    if (auto* b = dynamic_cast<BoutonImage*>(&v)) b->SetUpPict(option);
    for (const auto& s : v.subViews()) suivre(*s);
  };
  suivre(*this);
  return Window::doIdle(phase);
}

void TKiVWin::SetCouleurMessage(bool historique) {
  auto* ligne = dynamic_cast<platform::Control*>(findSubView(FourCC("mess")));
  if (ligne == nullptr) return;
  ligne->setBackground(historique ? kCouleurHistorique : kCouleurSansHistorique);
}

void TKiVWinBouton::readTemplate(const platform::ViewNode& node) {
  platform::View::readTemplate(node);
  fPicture = node.intSetting("picture", 0);
}

void TKiVWinBouton::SetPictureRsrcID(int32_t picture, bool redraw) {
  fPicture = picture;
  if (redraw) invalidateAll();
}

void TKiVWinBouton::SetEnfonce(bool pressed) {
  fEnfonce = pressed;
  invalidateAll();
}

void InitUWinKiV(platform::ViewRegistry& registry) {
  registry.add<TKiVWin>("TKiVWin", FourCC("bwin"));
  for (uint32_t signature : {FourCC("pctb"), FourCC("ptbs")})
    if (!registry.has(signature)) registry.add<TKiVWinBouton>("TKiVWinBouton", signature);
}
