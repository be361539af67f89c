// Database operations whose bodies need the model device or the geometry sinks, declared in the
// database headers and defined here (the database sits below the devices; nothing in the database
// folder calls them): drawing one family in a pass of its own, line-end symbols on a device, the
// database's walk over a sink, and applying saved views and named drawings to a device.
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

void ElemBase::TraceUneFamille(TDessin* device) {
  device->BeginDrawing(0);
  const int16_t ancien = device->SetWrMode(kModeCopie);
  TraceFamille(device);
  device->SetWrMode(ancien);
  device->EndDrawing(fBase);
}

void ElemBase::EffaceUneFamille(TDessin* device) {
  device->BeginDrawing(0);
  const int16_t ancien = device->SetWrMode(kModeEfface);
  TraceFamille(device);
  device->SetWrMode(ancien);
  device->EndDrawing(fBase);
}

// On an OpenGL device the family's list would be compiled empty; OpenGL is off here, so the
// family is drawn in the erasing mode.
void ElemBase::EffaceFamille(TDessin* device) {
  const int16_t ancien = device->SetWrMode(kModeEfface);
  TraceFamille(device);
  device->SetWrMode(ancien);
}

int16_t ElementPlat::TraceExtremite(TDessin& device, XPoint3& end, XVecteur3& dir,
                                    XVecteur3& normal, int16_t kind) {
  ProcDessin sink(&device, kModeTrace);
  return DoExtremite(end, dir, normal, kind, sink);
}

// =============================================================================================
// The database's walk: each element the sink accepts is exploded (modes 1 and 2) or traced
// (mode 3); any other mode visits nothing.

int16_t BaseDD::Do(ProcAction& sink) {
  if (sink.mode < kModeExplosion || sink.mode > kModeTrace) return 0;
  const bool verrouille = IsLocked();
  const uint32_t nb = GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = GetElemBase(id);
    if (e == nullptr || sink.ActionOnElem(e) == 0) continue;
    if (sink.mode == kModeTrace)
      e->DoTrace(static_cast<ProcDessin&>(sink));
    else
      e->DoExplosion(sink);
  }
  if (!verrouille) Unlock();
  return 0;
}

// =============================================================================================
// Saved views and named drawings on a device

int16_t EnvironnementTrv::IEnvironnementTrv(TDessin* device, const char* name) {
  const int16_t status = IEnvironnementTrv(name);
  if (device == nullptr) return status;
  XPoint3 origine, cible;
  XVecteur3 normale, n;
  device->GetPlanTravail(origine, normale);
  device->GetPlanProj(cible, n);
  SetVue(device->GetCentre(), device->GetNum(), device->GetDen(), origine, normale, cible,
         device->GetObsClic(), device->GetTypeProj(), device->GetTypeClip());
  return status;
}

void EnvironnementTrv::Reset(TDessin* device, uint8_t camera, uint8_t plane, uint8_t scale) {
  if (device == nullptr) return;
  const uint32_t slot = static_cast<uint32_t>(GetIndexPhoto());
  XPoint2 centre = device->GetCentre();
  int32_t num = device->GetNum(), den = device->GetDen();
  if (scale != 0) {
    centre = fCentre;
    num = fNumerateur;
    den = fDenominateur;
    device->SetScale(&centre, num, den, 1);
  }
  if (camera != 0) device->SelectPhoto(slot, Photo(fCible, fObservateur, num, den, centre));
  if (plane != 0) device->SetPlanTravail(fOrigine, fNormale);
  device->MiseAJourClipVol();
}

void ElemD::Reset(TDessin* device, TKivDoc* doc) {
  ServicesDocument& services = ServicesDocument::Actifs();
  BaseDD* base = services.BaseDuDocument(doc);
  if (fEnv != 0) {
    EnvListe* vues = base != nullptr ? base->GetListeEnvTrv() : nullptr;
    auto* vue = vues != nullptr
                    ? static_cast<EnvironnementTrv*>(vues->GetElement(static_cast<uint32_t>(fEnv)))
                    : nullptr;
    if (vue != nullptr)
      fPlan.Init(vue->GetOrigine(), vue->GetNormale());
    else
      fPlan.Init(XPoint3(0.0, 0.0, 0.0), XVecteur3(0.0, 0.0, 1.0));
    if (vues != nullptr) vues->Unlock();
  }
  device->SetPlanTravail(fPlan.GetOrigine(), fPlan.GetNormal());
  device->SetScale(&fPhoto.fCentre, fPhoto.fNumerateur, fPhoto.fDenominateur, 1);
  device->InitProjectionPhoto(static_cast<uint32_t>(fIndexPhoto), fPhoto);
  if (PreferenceDoc* prefs = services.PreferenceDuDocument(doc)) {
    if (PersParam* pers = prefs->fPersParam) {
      pers->fEnvironnement.Set(static_cast<uint16_t>(fEnv));
      pers->fSensCoupe = fSens;
      pers->fCoupe.Set(static_cast<uint16_t>(fCoupe));
    }
  }
  device->MiseAJourClipVol();
  if (base != nullptr) base->SetDrawingCourant(static_cast<int32_t>(GetID()));
}
