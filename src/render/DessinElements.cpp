// What the devices do with the database's records (render/DessinElements.h): drawing one family in
// a pass of its own, line-end symbols on a device, the database's walk over a sink, and taking
// saved views from a device and applying saved views and named drawings to it.
#include "render/DessinElements.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemD.h"
#include "database/Element3D.h"
#include "database/EnvironnementTrv.h"
#include "database/ServicesDocument.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"
#include "render/ProcAction.h"
#include "render/Projection.h"
#include "render/TDessin.h"

// =============================================================================================
// Families in a pass of their own

void TraceUneFamille(ElemBase& e, TDessin* device) {
  device->BeginDrawing(0);
  const int16_t ancien = device->SetWrMode(kModeCopie);
  e.TraceFamille(device);
  device->SetWrMode(ancien);
  device->EndDrawing(e.GetBase());
}

void EffaceUneFamille(ElemBase& e, TDessin* device) {
  device->BeginDrawing(0);
  const int16_t ancien = device->SetWrMode(kModeEfface);
  e.TraceFamille(device);
  device->SetWrMode(ancien);
  device->EndDrawing(e.GetBase());
}

// On an OpenGL device the family's list is compiled empty; elsewhere the family is drawn in the
// erasing mode.
void EffaceFamille(ElemBase& e, TDessin* device) {
  const int16_t ancien = device->SetWrMode(kModeEfface);
  if (device->UseOpenGL())
    ViderListeGL(e, *device);
  else
    e.TraceFamille(device);
  device->SetWrMode(ancien);
}

int16_t TraceExtremite(TDessin& device, XPoint3& end, XVecteur3& dir, XVecteur3& normal,
                       int16_t kind) {
  ProcDessin sink(&device, kModeTrace);
  return ElementPlat::DoExtremite(end, dir, normal, kind, sink);
}

// =============================================================================================
// The database's walk: each element the sink accepts is exploded (modes 1 and 2) or traced
// (mode 3); any other mode visits nothing.

int16_t ParcourirBase(BaseDD& base, ProcAction& sink) {
  if (sink.mode < kModeExplosion || sink.mode > kModeTrace) return 0;
  const bool verrouille = base.IsLocked();
  const uint32_t nb = base.GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = base.GetElemBase(id);
    if (e == nullptr || sink.ActionOnElem(e) == 0) continue;
    if (sink.mode == kModeTrace)
      e->DoTrace(static_cast<ProcDessin&>(sink));
    else
      e->DoExplosion(sink);
  }
  if (!verrouille) base.Unlock();
  return 0;
}

// =============================================================================================
// Saved views and named drawings on a device

int16_t InitVueDepuisDessin(EnvironnementTrv& vue, TDessin* device, const char* name) {
  const int16_t status = vue.IEnvironnementTrv(name);
  if (device == nullptr) return status;
  XPoint3 origine, cible;
  XVecteur3 normale, n;
  device->GetPlanTravail(origine, normale);
  device->GetPlanProj(cible, n);
  vue.SetVue(device->GetCentre(), device->GetNum(), device->GetDen(), origine, normale, cible,
             device->GetObsClic(), device->GetTypeProj(), device->GetTypeClip());
  return status;
}

void AppliquerVue(EnvironnementTrv& vue, TDessin* device, uint8_t camera, uint8_t plane,
                  uint8_t scale) {
  if (device == nullptr) return;
  const uint32_t slot = static_cast<uint32_t>(vue.GetIndexPhoto());
  XPoint2 centre = device->GetCentre();
  int32_t num = device->GetNum(), den = device->GetDen();
  if (scale != 0) {
    centre = vue.GetCentre();
    num = vue.GetNumerateur();
    den = vue.GetDenominateur();
    device->SetScale(&centre, num, den, 1);
  }
  if (camera != 0)
    device->SelectPhoto(slot, Photo(vue.GetCible(), vue.GetObservateur(), num, den, centre));
  if (plane != 0) device->SetPlanTravail(vue.GetOrigine(), vue.GetNormale());
  device->MiseAJourClipVol();
}

void AppliquerDessin(ElemD& dessin, TDessin* device, TKivDoc* doc) {
  ServicesDocument& services = ServicesDocument::Actifs();
  BaseDD* base = services.BaseDuDocument(doc);
  if (dessin.GetEnv() != 0) {
    EnvListe* vues = base != nullptr ? base->GetListeEnvTrv() : nullptr;
    auto* vue = vues != nullptr ? static_cast<EnvironnementTrv*>(
                                      vues->GetElement(static_cast<uint32_t>(dessin.GetEnv())))
                                : nullptr;
    XPlan plan = dessin.GetPlan();
    if (vue != nullptr)
      plan.Init(vue->GetOrigine(), vue->GetNormale());
    else
      plan.Init(XPoint3(0.0, 0.0, 0.0), XVecteur3(0.0, 0.0, 1.0));
    dessin.SetPlan(plan);
    if (vues != nullptr) vues->Unlock();
  }
  device->SetPlanTravail(dessin.GetPlan().GetOrigine(), dessin.GetPlan().GetNormal());
  const Photo& photo = dessin.GetPhoto();
  device->SetScale(&photo.fCentre, photo.fNumerateur, photo.fDenominateur, 1);
  device->InitProjectionPhoto(static_cast<uint32_t>(dessin.GetIndexPhoto()), photo);
  if (PreferenceDoc* prefs = services.PreferenceDuDocument(doc)) {
    if (PersParam* pers = prefs->fPersParam) {
      pers->fEnvironnement.Set(static_cast<uint16_t>(dessin.GetEnv()));
      pers->fSensCoupe = dessin.GetSens();
      pers->fCoupe.Set(static_cast<uint16_t>(dessin.GetCoupe()));
    }
  }
  device->MiseAJourClipVol();
  if (base != nullptr) base->SetDrawingCourant(static_cast<int32_t>(dessin.GetID()));
}
