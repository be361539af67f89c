// The document's floating windows made from their templates: a palette is made once per document,
// placed where its window parameters keep it, and brought forward when asked for again. The
// coordinates window (1002) is the one the tools fill as the pointer moves.
#include <memory>

#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "app/TKivDocEtat.h"
#include "foundation/Messages.h"
#include "params/ViewParams.h"
#include "platform/framework/Application.h"
#include "platform/framework/Window.h"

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
  MAJPictButton();
  return w;
}

platform::Window* TKivDoc::CreatePalCoord() {
  const platform::LongRect* cadre = nullptr;
  if (fPrefs != nullptr && fPrefs->fWindowParam != nullptr)
    cadre = &fPrefs->fWindowParam->fFenetre[WindowParam::kFenetrePalette1002];
  return CreatePalWin(kPaletteCoordonnees, cadre, true);
}

namespace {

int16_t OuvrirCoordonnees(TKivDoc& doc, int16_t) {
  if (doc.CreatePalCoord() == nullptr) {
    doc.AfficheMessage("%s", GetKivMessage(TKivDoc::kMessageRefus));
    return 3;
  }
  return 0;
}

}  // namespace

int16_t PalettesAtLaunch() {
  RegistreCommandes::Instance().Commande(TKivDoc::kCommandeCoordonnees, OuvrirCoordonnees);
  return 0;
}
