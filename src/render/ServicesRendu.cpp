// The drawing devices' answers to the lower folders: fonts, flattening, the document's device,
// and the device and sink calls of the element root's drawing walks.
#include "render/ServicesRendu.h"

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/EnvironnementTrv.h"
#include "database/Photo.h"
#include "render/DessinElements.h"
#include "render/Fontes.h"
#include "render/Interruption.h"
#include "render/ProcAction.h"
#include "render/Projection.h"
#include "render/TDessin.h"

int16_t ServicesRendu::FontesNameToInd(const char* name, EShort* index) {
  // gFontes is read at each call, so a table handed over after this object was installed takes
  // effect from the next lookup on.
  return gFontes != nullptr ? gFontes->NameToInd(name, index)
                            : ServicesDocument::FontesNameToInd(name, index);
}

int16_t ServicesRendu::FontesRefToInd(int16_t ref, EShort* index) {
  return gFontes != nullptr ? gFontes->RefToInd(ref, index)
                            : ServicesDocument::FontesRefToInd(ref, index);
}

bool ServicesRendu::MetriquesPolice(const char* font, int16_t size, double* ascent,
                                    double* descent) {
  // The leading :: picks the free function. Without it the name would resolve to this same method,
  // which would call itself without end.
  return ::MetriquesPolice(font, size, ascent, descent);
}

void ServicesRendu::AplatirPoint(Projection* projection, XPoint3* p) {
  // BDDToProj2 moves the point along its line of sight onto the projection plane before reading
  // (u, v), and unlike Projette it leaves out the shift-rotation. With ProjRien on its default
  // plane, (3, 4, 7) becomes (3, 4, 0). The input point is overwritten, so a caller that still
  // needs it must keep a copy.
  const XPoint2 uv = projection->BDDToProj2(*p);
  p->Init(uv.x, uv.y, 0.0);
}

// =============================================================================================
// The document's drawing device

TDessin* ServicesRendu::DessinDuDocument(TKivDoc*) { return nullptr; }
void ServicesRendu::ResetPalGreen(TView*) {}

void ServicesRendu::VueDuDocument(TKivDoc* doc, EnvironnementTrv* view) {
  char nom[EnvironnementTrv::kTailleNom];
  // The view's own name is copied out first and handed along with the device's state.
  view->GetName(nom);
  if (TDessin* device = DessinDuDocument(doc)) InitVueDepuisDessin(*view, device, nom);
}

bool ServicesRendu::CameraDuDocument(TKivDoc* doc, Photo* camera, int32_t* slot) {
  TDessin* device = DessinDuDocument(doc);
  // On false, neither camera nor slot has been written.
  if (device == nullptr) return false;
  device->GetCurrentPhoto(camera);
  *slot = static_cast<int32_t>(device->GetIndexPhoto());
  return true;
}

bool ServicesRendu::PlanTravailDessin(TDessin* device, XPlan* plane) {
  // TDessin::GetPlanTravail goes straight through the current projection without testing it, so a
  // device that has none must be turned away here; plane is then left untouched.
  if (device == nullptr || device->GetProj() == nullptr) return false;
  device->GetPlanTravail(*plane);
  return true;
}

// =============================================================================================
// The element root's drawing walks

bool ServicesRendu::DessinOpenGL(TDessin* device) { return device->UseOpenGL(); }

void ServicesRendu::EffacerFamilleDuDocument(TKivDoc* doc, ElemBase* e) {
  TDessin* device = DessinDuDocument(doc);
  // Only devices not drawing through OpenGL erase here, whereas TracerFamilleDansDessin draws on
  // both sorts.
  if (device != nullptr && !device->UseOpenGL()) EffaceUneFamille(*e, device);
}

// Opens the drawing that FinDessinDocument closes. No device is remembered between the two: each
// call asks DessinDuDocument again, so the answer must stay the same until the end call.
bool ServicesRendu::DebutDessinDocument(TKivDoc* doc) {
  TDessin* device = DessinDuDocument(doc);
  if (device == nullptr) return false;
  device->BeginDrawing(0);
  return true;
}

void ServicesRendu::EffacerFamilleDansDessin(TKivDoc* doc, ElemBase* e) {
  TDessin* device = DessinDuDocument(doc);
  if (device != nullptr && !device->UseOpenGL()) EffaceFamille(*e, device);
}

void ServicesRendu::TracerFamilleDansDessin(TKivDoc* doc, ElemBase* e) {
  TDessin* device = DessinDuDocument(doc);
  if (device == nullptr) return;
  // The family is drawn in copy mode whatever mode was current; the earlier mode is kept and put
  // back afterwards, so a surrounding walk finds its own mode again.
  const int16_t ancien = device->SetWrMode(kModeCopie);
  e->TraceFamille(device);
  device->SetWrMode(ancien);
}

void ServicesRendu::FinDessinDocument(TKivDoc* doc, BaseDD* base) {
  if (TDessin* device = DessinDuDocument(doc)) device->EndDrawing(base);
}

ProcDessin* ServicesRendu::SinkDuDessin(TDessin* device) { return device->GetProcDessin(); }

void ServicesRendu::PlumeDessin(TDessin* device, uint32_t type, uint32_t width, uint32_t colour) {
  device->SelectPen(type, width, colour);
}

void ServicesRendu::PhaseDessin(TDessin* device) { device->SetDashPhase(0); }

// Returns the mode that was in force, which lets the caller restore it.
int16_t ServicesRendu::ModeEcritureDessin(TDessin* device, int16_t mode) {
  return device->SetWrMode(mode);
}

// The twelve edges of the box, each drawn once, in the device's pen colour.
void ServicesRendu::BoiteDessin(TDessin* device, const XPoint3& a, const XPoint3& b) {
  // Corners 0 to 3 go round the box at a.z, and corner i + 4 is corner i moved to b.z.
  const XPoint3 c[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z},
                        {a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
  // Four edges at a.z, four at b.z, then the four joining them. The pairs depend on the corner
  // order above: for a = (0, 0, 0) and b = (2, 3, 4), {1, 5} runs from (2, 0, 0) to (2, 0, 4).
  static constexpr int kAretes[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                         {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  uint32_t type, largeur, couleur;
  device->GetPen(&type, &largeur, &couleur);
  XPoint3 debut[12], fin[12];
  uint32_t couleurs[12];
  for (int i = 0; i < 12; ++i) {
    debut[i] = c[kAretes[i][0]];
    fin[i] = c[kAretes[i][1]];
    // The device takes one colour per segment, so the pen's colour is repeated for each edge.
    couleurs[i] = couleur;
  }
  device->DrawSegmentsUniques(debut, fin, couleurs, 12);
}

void ServicesRendu::MarqueDessin(TDessin* device, const XPoint3& p, int16_t kind, uint32_t colour) {
  device->DrawMarker(&p, kind, colour);
}

void ServicesRendu::PlumeSink(ProcAction& sink, uint32_t type, uint32_t width, uint32_t colour,
                              uint32_t brush) {
  sink.ActionPlume(type, width, colour, brush);
}

// An implicit conversion to the base class: a null sink stays null, and ProcDessin must be a
// complete type at this point.
ProcAction* ServicesRendu::ActionDuSink(ProcDessin* sink) { return sink; }

bool ServicesPersRendu::KbArret() { return KbArretClavier() != 0; }

ElemBase* ServicesPersRendu::GetElemOrigine(BaseDD* base, uint32_t id) {
  // The result is null without a database, so callers must test it.
  return base != nullptr ? base->GetElemBase(id) : nullptr;
}
