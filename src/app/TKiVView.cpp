#include "app/TKiVView.h"

#include "app/Fonction.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "platform/framework/Application.h"
#include "platform/framework/Command.h"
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
    // The camera of the slot shown at the save comes back with its centre and scale.
    if (slot >= 0 && slot < TDessin::kNbPhotos)
      d->SelectPhoto(static_cast<uint32_t>(slot), base.GetPhoto());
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

// Follows a press in a drawing view: the press and the release reach the document as snapped
// points, the moves in between as pointer moves of the tool.
class TTrackerKiV : public platform::Tracker {
 public:
  TTrackerKiV(TKiVView* vue, platform::Point debut)
      : Tracker(0, vue, false, false, vue, debut), fVue(vue) {}
  platform::Tracker* trackMouse(platform::TrackPhase phase, platform::Point anchor, platform::Point,
                                platform::Point next, bool) override {
    auto* doc = dynamic_cast<TKivDoc*>(fVue->document());
    if (doc == nullptr) return this;
    switch (phase) {
      case platform::TrackPhase::Begin:
        doc->DoTrackMouse(doc->Saisie(fVue, anchor.x, anchor.y, false), 0);
        break;
      case platform::TrackPhase::Continue: doc->Saisie(fVue, next.x, next.y, true); break;
      case platform::TrackPhase::End:
        doc->DoTrackMouse(doc->Saisie(fVue, next.x, next.y, false), 2);
        break;
    }
    return this;
  }

 private:
  TKiVView* fVue;
};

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
}

void TKiVView::frameChanged(const platform::Rect& oldFrame) {
  View::frameChanged(oldFrame);
  AjusterAire();
}

XPoint2 TKiVView::ViewToUserCoord(int32_t h, int32_t v) const {
  XPoint2 p(0, 0);
  if (fDessin != nullptr) fDessin->DeviceToUserCoord(h, v, &p.x, &p.y);
  return p;
}

bool TKiVView::doMouseCommand(platform::Point where, const platform::MouseEvent& event,
                              platform::Point) {
  if (dynamic_cast<TKivDoc*>(document()) == nullptr) return false;
  trackMouse(std::make_unique<TTrackerKiV>(this, where), event);
  return true;
}

void TKiVView::doMouseMoved(platform::Point where, platform::Modifiers) {
  auto* doc = dynamic_cast<TKivDoc*>(document());
  if (doc == nullptr || doc->FonctionActive() == nullptr) return;
  XPoint3 point = doc->Saisie(this, where.x, where.y, true);
  Fonction* outil = doc->FonctionActive();
  outil->SetVue(this);
  outil->Reticule(point);
  outil->Reticule2(point);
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
    num = static_cast<int32_t>(z2);
    den = 1;
  } else if (z2 > 1) {
    num = static_cast<int32_t>(10 * z2);
    den = 10;
  } else if (z2 > 0.1) {
    num = 10;
    den = static_cast<int32_t>(10 / z2);
  } else {
    num = 1;
    den = static_cast<int32_t>(1 / z2);
  }
  fDessin->SetScale(&centre, num, den, 0);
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
