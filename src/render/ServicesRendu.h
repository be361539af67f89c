// What the drawing devices answer for the lower folders: font numbers and metrics from the font
// table that InstallerFontes hands over, the flattening of database points into a projection's
// plane (BaseDD::TransformePt), and the device side of the element root's drawing walks, saved
// views and cameras. The program installs one object of this class, or of a class of the document
// derived from it, at start-up; the document's class answers which device a document draws on.
#pragma once

#include "database/ServicesDocument.h"
#include "hiddenline/ServicesPers.h"

class TView;

class ServicesRendu : public ServicesDocument {
 public:
  // Without a font table the answers below this folder stand.
  int16_t FontesNameToInd(const char* name, EShort* index) override;
  int16_t FontesRefToInd(int16_t ref, EShort* index) override;
  bool MetriquesPolice(const char* font, int16_t size, double* ascent, double* descent) override;
  // The point becomes (u, v, 0), its coordinates in the projection's plane.
  void AplatirPoint(Projection* projection, XPoint3* p) override;

  // ---- The document's drawing device ----
  // The drawing device of a document's view; none here (the document's class answers).
  virtual TDessin* DessinDuDocument(TKivDoc* doc);
  // Resets the working-plane palette of a view; nothing here (the view's class answers).
  virtual void ResetPalGreen(TView* view);
  // The view takes the state of the document's device; it stays as it is without one.
  void VueDuDocument(TKivDoc* doc, EnvironnementTrv* view) override;
  bool CameraDuDocument(TKivDoc* doc, Photo* camera, int32_t* slot) override;
  bool PlanTravailDessin(TDessin* device, XPlan* plane) override;

  // ---- The devices for the element root's drawing walks ----
  bool DessinOpenGL(TDessin* device) override;
  // The lists live in the device's GL context (TDessinGL.cpp).
  void CompilerListeGL(ElemBase& e, ProcDessin* sink, uint8_t green) override;
  void LibererListeGL(const BaseDD* base, uint32_t name) override;
  void OublierBaseGL(const BaseDD* base) override;
  void EffacerFamilleDuDocument(TKivDoc* doc, ElemBase* e) override;
  bool DebutDessinDocument(TKivDoc* doc) override;
  void EffacerFamilleDansDessin(TKivDoc* doc, ElemBase* e) override;
  void TracerFamilleDansDessin(TKivDoc* doc, ElemBase* e) override;
  void FinDessinDocument(TKivDoc* doc, BaseDD* base) override;
  ProcDessin* SinkDuDessin(TDessin* device) override;
  void PlumeDessin(TDessin* device, uint32_t type, uint32_t width, uint32_t colour) override;
  void PhaseDessin(TDessin* device) override;
  int16_t ModeEcritureDessin(TDessin* device, int16_t mode) override;
  void BoiteDessin(TDessin* device, const XPoint3& min, const XPoint3& max) override;
  void MarqueDessin(TDessin* device, const XPoint3& p, int16_t kind, uint32_t colour) override;
  void PlumeSink(ProcAction& sink, uint32_t type, uint32_t width, uint32_t colour,
                 uint32_t brush) override;
  ProcAction* ActionDuSink(ProcDessin* sink) override;
};

// What the hidden-line engine asks of the program: the user's stop request from the keyboard poll
// of the drawing (KbArretClavier) and the element an output object comes from.
class ServicesPersRendu : public ServicesPers {
 public:
  bool KbArret() override;
  ElemBase* GetElemOrigine(BaseDD* base, uint32_t id) override;
};
