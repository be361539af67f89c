#include "app/TKiVView.h"

#include <algorithm>
#include <cmath>

#include "app/Fonction.h"
#include "app/TKiVScrollBar.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "foundation/FourCC.h"
#include "foundation/Numeric.h"
#include "platform/framework/Application.h"
#include "platform/framework/Command.h"
#include "platform/framework/Dialogs.h"
#include "platform/framework/Menus.h"
#include "render/TDessin.h"

namespace {

class DessinModele : public DessinDocument {
 public:
  void Tracer(TKivDoc& doc, platform::View& view) override {
    auto* vue = dynamic_cast<TKiVView*>(&view);
    if (vue == nullptr || vue->GetDessin() == nullptr || doc.GetBase() == nullptr) return;
    doc.GetBase()->Trace(vue->GetDessin(), nullptr, 1);
  }
  void EtatVersBase(TKivDoc& doc, BaseDD& base) override {
    TDessin* d = Dessin(doc);
    if (d == nullptr) return;
    d->GetCurrentPhoto(&base.GetPhoto());
    base.SetIndexPhoto(static_cast<int32_t>(d->GetIndexPhoto()));
    XPoint3 origine;
    XVecteur3 normale;
    d->GetPlanTravail(origine, normale);
    base.SetPlanTravail(&origine, &normale);
  }
  void EtatDepuisBase(TKivDoc& doc, BaseDD& base) override {
    TDessin* d = Dessin(doc);
    if (d == nullptr) return;
    const int32_t slot = base.GetIndexPhoto();
    if (slot >= 0 && slot < TDessin::kNbPhotos) {
      d->SetPhoto(static_cast<uint32_t>(slot), base.GetPhoto());
      d->SetIndexPhoto(static_cast<uint32_t>(slot));
    }
    XPoint3 origine;
    XVecteur3 normale;
    base.GetPlanTravail(&origine, &normale);
    d->SetPlanTravail(origine, normale);
  }
  bool Camera(TKivDoc& doc, Photo* camera, int32_t* slot) override {
    TDessin* d = Dessin(doc);
    if (d == nullptr) return false;
    d->GetCurrentPhoto(camera);
    *slot = static_cast<int32_t>(d->GetIndexPhoto());
    return true;
  }

 private:
  static TDessin* Dessin(TKivDoc& doc) {
    auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
    return vue != nullptr ? vue->GetDessin() : nullptr;
  }
};

// Follows a press in a drawing view. Every phase snaps the pointer; the press and the release
// reach the document as the snapped points, the moves in between draw the tool's rubber band.
class TTrackerKiV : public platform::Tracker {
 public:
  TTrackerKiV(TKiVView* vue, platform::Point debut)
      : Tracker(kCommandeSuivi, vue, false, false, vue, debut), fVue(vue) {}
  platform::Tracker* trackMouse(platform::TrackPhase phase, platform::Point, platform::Point,
                                platform::Point next, bool) override {
    auto* doc = dynamic_cast<TKivDoc*>(fVue->document());
    if (doc == nullptr || platform::inModalState() || !fVue->extent().contains(next)) return this;
    const bool suite = phase == platform::TrackPhase::Continue;
    fVue->DoReticule(next, !suite);
    // A continuing phase comes from a pointer movement whose band is drawn already: the document
    // has nothing more to do with it.
    if (suite || !fVue->PointValide()) return this;
    doc->DoTrackMouse(fVue->PointCourant(), static_cast<int16_t>(phase));
    fVue->SetPointValide(false);
    return this;
  }

 private:
  static constexpr platform::CommandNumber kCommandeSuivi = 403;
  TKiVView* fVue;
};

// A snapped point beyond this on any axis is no point.
constexpr double kLimitePoint = 2e20;
// The limits of database lengths.
constexpr double kLBDDMin = -1e20;
constexpr double kLBDDMax = 1e20;

}  // namespace

TKiVView::TKiVView() : fDessin(std::make_unique<TDessin>()) {
  if (fDessin->ITDessinDevice(nullptr, 0, 0) != 0) fDessin.reset();
}

TKiVView::~TKiVView() = default;

DessinDocument& TKiVView::DessinModele() {
  static ::DessinModele modele;
  return modele;
}

void TKiVView::draw(platform::gfx::Surface* surface, const platform::Rect& area) {
  View::draw(surface, area);
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (doc == nullptr) return;
  if (fDessin != nullptr && surface != nullptr) {
    fDessin->SetPreference(doc->GetPrefs());
    fDessin->GetDrawPort(surface, 0);
    AjusterAire();
    doc->Tracer(*this);
    fDessin->ReleaseDrawPort(surface, 0);
    return;
  }
  doc->Tracer(*this);
}

void TKiVView::AjusterAire() {
  if (fDessin == nullptr) return;
  const platform::Rect e = extent();
  fDessin->SetDrawArea(static_cast<int16_t>(e.width()), static_cast<int16_t>(e.height()));
  fDessin->MiseAJourClipVol();
}

void TKiVView::doPostCreate(platform::Document* document) {
  View::doPostCreate(document);
  AjusterAire();
  UpdateScrolls();
}

void TKiVView::frameChanged(const platform::Rect& oldFrame) {
  View::frameChanged(oldFrame);
  AjusterAire();
  UpdateScrolls();
}

void TKiVView::UpdateScrolls() {
  platform::View* parent = superView();
  if (parent == nullptr || fDessin == nullptr || fDessin->GetNum() == 0) return;
  TKiVScrollBar* verticale = nullptr;
  TKiVScrollBar* horizontale = nullptr;
  for (const auto& v : parent->subViews()) {
    if (v->identifier() == FourCC("vsrl")) verticale = dynamic_cast<TKiVScrollBar*>(v.get());
    if (v->identifier() == FourCC("hsrl")) horizontale = dynamic_cast<TKiVScrollBar*>(v.get());
  }
  if (verticale == nullptr || horizontale == nullptr) return;
  const double s = static_cast<double>(fDessin->GetDen()) / fDessin->GetNum();  // units per pixel
  const XPoint2 c = fDessin->GetCentre();
  const platform::Rect e = extent();
  auto regler = [s](TKiVScrollBar* barre, double taille, double valeur) {
    double mini = std::rint(kLBDDMin / s + 0.5 * taille);
    mini = mini > 0 ? 0 : std::max(mini, -32767.0);
    double maxi = std::rint(kLBDDMax / s - 0.5 * taille);
    maxi = maxi < 0 ? 0 : std::min(maxi, 32767.0);
    double page = std::rint(taille / 10 * 9);
    if (page > maxi) page = 0.5 * maxi;
    barre->SetPageStep(SaturerLong(page));
    barre->SetValues(SaturerLong(valeur), SaturerLong(mini), SaturerLong(maxi), true);
  };
  // The view's v runs down while the drawing's y runs up.
  regler(verticale, e.height(), -std::rint(c.y / s));
  regler(horizontale, e.width(), std::rint(c.x / s));
}

XPoint2 TKiVView::ViewToUserCoord(int32_t h, int32_t v) const {
  XPoint2 p(0, 0);
  if (fDessin != nullptr) fDessin->DeviceToUserCoord(h, v, &p.x, &p.y);
  return p;
}

bool TKiVView::doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                              platform::Point) {
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (doc == nullptr) return false;
  // A first click in a view that is not the target only makes it the target.
  platform::Application* app = platform::Application::current();
  if (app != nullptr && app->target() != this) {
    becomeTarget();
    return true;
  }
  fPositionPress = fPositionPointeur;
  fTenirPress = true;
  if (event.stillDown) {
    trackMouse(std::make_unique<TTrackerKiV>(this, where), event);
    return true;
  }
  // Released already: a press and a release at the current point, which is not snapped again
  // (the press makes the pointer move, which would).
  const XPoint3 point = fPointCourant;
  doc->DoTrackMouse(point, 0);
  doc->DoTrackMouse(point, 2);
  return true;
}

void TKiVView::doMouseMoved(platform::Point where, platform::Modifiers) {
  DoReticule(where, false);
}

bool TKiVView::EstVisible(platform::Point p) const {
  if (!extent().contains(p)) return false;
  // A palette above the view hides the part of it that it covers.
  platform::Application* app = platform::Application::current();
  if (app == nullptr) return true;
  const platform::Point global = localToGlobal(p);
  for (platform::Window* w : app->windows())
    if (w->isFloating() && w->isOpen() && w->isShown() && w->frame().contains(global)) return false;
  return true;
}

void TKiVView::DoReticule(platform::Point where, bool noDraw) {
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (doc == nullptr || doc->FonctionActive() == nullptr) return;
  platform::Point p = where;
  if (fTenirPress) {
    if (doc->FonctionActive()->EqualViewPoint(PositionVue{fPositionPress.x, fPositionPress.y},
                                              PositionVue{p.x, p.y})) {
      p = fPositionPress;
    } else {
      fTenirPress = false;
    }
  }
  // Outside the visible part nothing is snapped and the point keeps its value.
  if (!EstVisible(p)) return;
  const XPoint3 q = doc->Saisie(this, p.x, p.y, !noDraw);
  if (std::fabs(q.x) > kLimitePoint || std::fabs(q.y) > kLimitePoint ||
      std::fabs(q.z) > kLimitePoint) {
    fPointValide = false;
  } else {
    fPositionPointeur = p;
    fPointCourant = q;
    fPointValide = true;
  }
  if (noDraw) return;
  Fonction* outil = doc->FonctionActive();
  outil->SetVue(this);
  outil->Reticule(fPointCourant);
  outil->Reticule2(fPointCourant);
}

bool TKiVView::doMouseWheel(platform::Point, int32_t deltaX, int32_t deltaY, platform::Modifiers) {
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (doc == nullptr || fDessin == nullptr) return false;
  const int32_t delta = deltaY != 0 ? deltaY : deltaX;
  const XPoint2 c = fDessin->GetCentre();
  const double z = static_cast<double>(fDessin->GetNum()) / static_cast<double>(fDessin->GetDen());
  const XPoint2 p = doc->FonctionActive() != nullptr ? doc->FonctionActive()->GetLastPntP() : c;
  const double k = delta < 0 ? -0.1 : 0.1;
  const double z2 = delta < 0 ? z * 90 / 100 : z * 110 / 100;
  const XPoint2 centre(c.x + (p.x - c.x) * k, c.y + (p.y - c.y) * k);
  int32_t num, den;
  if (z2 > 10) {
    num = SaturerLong(z2);
    den = 1;
  } else if (z2 > 1) {
    num = SaturerLong(10 * z2);
    den = 10;
  } else if (z2 > 0.1) {
    num = 10;
    den = SaturerLong(10 / z2);
  } else {
    num = 1;
    den = SaturerLong(1 / z2);
  }
  fDessin->SetScale(&centre, num, den, 0);
  UpdateScrolls();
  invalidateAll();
  if (platform::Application* app = platform::Application::current()) app->sendMouseMoved();
  return true;
}

void TKiVView::doSetupMenus(platform::MenuSetup& menus) {
  View::doSetupMenus(menus);
  for (platform::CommandNumber c = 31007; c <= 31020; ++c) menus.enable(c, true);
  menus.enable(31022, true);
  menus.enable(31044, true);
  auto* doc = dynamic_cast<TKivDoc*>(document());
  const bool dessin = doc != nullptr && !doc->IsLayout();
  menus.enable(2100, doc != nullptr && doc->IsLayout());
  for (platform::CommandNumber c = 32200; c <= 32207; ++c) menus.enable(c, dessin);
  for (platform::CommandNumber c : {32210, 32252, 32253, 27000, 27001, 32013})
    menus.enable(c, dessin);
  for (platform::CommandNumber c = 32336; c <= 32345; ++c) menus.enable(c, dessin);
}
