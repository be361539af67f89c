#include "app/TKiVView.h"

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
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
    const platform::Rect e = extent();
    fDessin->SetDrawArea(static_cast<int16_t>(e.width()), static_cast<int16_t>(e.height()));
    fDessin->MiseAJourClipVol();
    doc->Tracer(*this);
    fDessin->ReleaseDrawPort(surface, 0);
    return;
  }
  doc->Tracer(*this);
}
