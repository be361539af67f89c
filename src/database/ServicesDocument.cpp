// The answers of a program without documents, windows or drawing devices, and the installed
// services.
#include "database/ServicesDocument.h"

namespace {

// Supplies fallback answers as virtual defaults: look-ups yield null or false and actions do
// nothing, so an installed object overrides just what it can answer. Callers go through Actifs,
// which picks the installed object or a built-in fallback. The pointer is borrowed: nothing here
// deletes it, so the object must stay alive while installed.
ServicesDocument* gInstalles = nullptr;

}  // namespace

PreferenceDoc* ServicesDocument::PreferenceDuDocument(TKivDoc*) { return nullptr; }
BaseDD* ServicesDocument::BaseDuDocument(TKivDoc*) { return nullptr; }
LCalque* ServicesDocument::CalquesDuDocument(TKivDoc*) { return nullptr; }
bool ServicesDocument::FichierDuDocument(TKivDoc*, TFileName*) { return false; }
int16_t ServicesDocument::OuvrirDocument(const TFileName&) { return -1; }
void ServicesDocument::VueDuDocument(TKivDoc*, EnvironnementTrv*) {}
bool ServicesDocument::CameraDuDocument(TKivDoc*, Photo*, int32_t*) { return false; }

bool ServicesDocument::ToucheOptionEnfoncee() { return false; }
bool ServicesDocument::MetriquesPolice(const char*, int16_t, double*, double*) { return false; }

void ServicesDocument::AplatirPoint(Projection*, XPoint3*) {}
void ServicesDocument::DetruireListeGL(uint32_t) {}
// The call is virtual, so a derived class that overrides just DetruireListeGL also receives the
// lists released through here.
void ServicesDocument::LibererListeGL(const BaseDD*, uint32_t name) { DetruireListeGL(name); }
void ServicesDocument::OublierBaseGL(const BaseDD*) {}
void ServicesDocument::CompilerListeGL(ElemBase&, ProcDessin*, uint8_t) {}
bool ServicesDocument::PlanTravailDessin(TDessin*, XPlan*) { return false; }

bool ServicesDocument::DessinOpenGL(TDessin*) { return false; }
void ServicesDocument::EffacerFamilleDuDocument(TKivDoc*, ElemBase*) {}
bool ServicesDocument::DebutDessinDocument(TKivDoc*) { return false; }
void ServicesDocument::EffacerFamilleDansDessin(TKivDoc*, ElemBase*) {}
void ServicesDocument::TracerFamilleDansDessin(TKivDoc*, ElemBase*) {}
void ServicesDocument::FinDessinDocument(TKivDoc*, BaseDD*) {}
ProcDessin* ServicesDocument::SinkDuDessin(TDessin*) { return nullptr; }
void ServicesDocument::PlumeDessin(TDessin*, uint32_t, uint32_t, uint32_t) {}
void ServicesDocument::PhaseDessin(TDessin*) {}
// Answers 1 whatever mode is requested.
int16_t ServicesDocument::ModeEcritureDessin(TDessin*, int16_t) { return 1; }
void ServicesDocument::BoiteDessin(TDessin*, const XPoint3&, const XPoint3&) {}
void ServicesDocument::MarqueDessin(TDessin*, const XPoint3&, int16_t, uint32_t) {}
void ServicesDocument::PlumeSink(ProcAction&, uint32_t, uint32_t, uint32_t, uint32_t) {}
ProcAction* ServicesDocument::ActionDuSink(ProcDessin*) { return nullptr; }

void ServicesDocument::Installer(ServicesDocument* services) {
  gInstalles = services;
  // The same object serves the lower folder through its base class; null stays null in that
  // conversion, so both levels are reset together.
  ServicesPreferences::Installer(services);
}

ServicesDocument& ServicesDocument::Actifs() {
  // Built on the first call and kept until program exit, so callers need no null test.
  static ServicesDocument sansDocument;
  return gInstalles != nullptr ? *gInstalles : sansDocument;
}
