// What the database and its tables ask of the document that owns them and of the program around
// it (keyboard, fonts, drawing devices, OpenGL lists), with the lower folders' parts. The program
// installs one object at start-up; until then there is no document and each table works from its
// own defaults.
#pragma once

#include <cstdint>

#include "params/ServicesPreferences.h"

class BaseDD;
class ElemBase;
class EnvironnementTrv;
class LCalque;
class Photo;
class PreferenceDoc;
class ProcAction;
class ProcDessin;
class Projection;
class TDessin;
class TFileName;
class TKivDoc;
class XPlan;
class XPoint3;
class XVecteur3;

class ServicesDocument : public ServicesPreferences {
 public:
  // ---- The document ----
  // Its parameter blocks; null when it has none.
  virtual PreferenceDoc* PreferenceDuDocument(TKivDoc* doc);
  // Its database; null when it has none.
  virtual BaseDD* BaseDuDocument(TKivDoc* doc);
  // The layer list of its database; null when it has none.
  virtual LCalque* CalquesDuDocument(TKivDoc* doc);
  // Its file; false when it was never saved.
  virtual bool FichierDuDocument(TKivDoc* doc, TFileName* out);
  // Opens a file as a document window; its status (-1 here).
  virtual int16_t OuvrirDocument(const TFileName& file);
  // Fills a saved view with the current state of the document's drawing device (SetVue); here
  // the view stays as it is.
  virtual void VueDuDocument(TKivDoc* doc, EnvironnementTrv* view);
  // The current camera and camera slot of its drawing device; false when it has no device.
  virtual bool CameraDuDocument(TKivDoc* doc, Photo* camera, int32_t* slot);

  // ---- The program ----
  // True while the key that restricts a preset update to the layers selected in the layer list
  // is held down.
  virtual bool ToucheOptionEnfoncee();
  // The ascent and descent of a font at a size; false when the font cannot be measured.
  virtual bool MetriquesPolice(const char* font, int16_t size, double* ascent, double* descent);
  // Releases an OpenGL list of an element or a database; here there is none to release.
  virtual void DetruireListeGL(uint32_t name);
  // The same for a list of the database `base` or of one of its elements, which lives in the
  // context of the view that compiled it; here it goes to the one above.
  virtual void LibererListeGL(const BaseDD* base, uint32_t name);
  // The database goes (its lists and its elements' were released): whatever the views knew of
  // it is forgotten, so that a database made later at the same address starts with nothing.
  virtual void OublierBaseGL(const BaseDD* base);
  // Compiles an element's family (or, with green, its working-plane cut) into its own OpenGL
  // list through the device's sink; nothing here.
  virtual void CompilerListeGL(ElemBase& e, ProcDessin* sink, uint8_t green);
  // The working plane of a drawing device; false when it has none.
  virtual bool PlanTravailDessin(TDessin* device, XPlan* plane);
  // Flattens a database point into a projection's plane (the first step of
  // BaseDD::TransformePt); here the point stays as it is.
  virtual void AplatirPoint(Projection* projection, XPoint3* p);

  // ---- The drawing devices, for the element root's drawing walks ----
  // Whether the device draws through OpenGL, and its drawing sink (none here).
  virtual bool DessinOpenGL(TDessin* device);
  virtual ProcDessin* SinkDuDessin(TDessin* device);
  // The device's pen: line type, width index, packed colour; its dash phase back to 0.
  virtual void PlumeDessin(TDessin* device, uint32_t type, uint32_t width, uint32_t colour);
  virtual void PhaseDessin(TDessin* device);
  // The device's write mode; the previous one (1 here).
  virtual int16_t ModeEcritureDessin(TDessin* device, int16_t mode);
  // Erases an element's family from the document's drawing device, unless it draws through
  // OpenGL; nothing here.
  virtual void EffacerFamilleDuDocument(TKivDoc* doc, ElemBase* e);
  // One drawing on the document's device around a change of several elements: begun
  // (BeginDrawing(0)) — false, and nothing begun, when the document has no device (here) —,
  // each family erased before its change (unless the device draws through OpenGL) and drawn
  // after it, then ended (EndDrawing(base)).
  virtual bool DebutDessinDocument(TKivDoc* doc);
  virtual void EffacerFamilleDansDessin(TKivDoc* doc, ElemBase* e);
  virtual void TracerFamilleDansDessin(TKivDoc* doc, ElemBase* e);
  virtual void FinDessinDocument(TKivDoc* doc, BaseDD* base);
  // A box of the model drawn as its edges in the device's pen.
  virtual void BoiteDessin(TDessin* device, const XPoint3& min, const XPoint3& max);
  // A marker of a kind and colour at a model point.
  virtual void MarqueDessin(TDessin* device, const XPoint3& p, int16_t kind, uint32_t colour);
  // The pen of the primitives that follow, sent to a geometry sink.
  virtual void PlumeSink(ProcAction& sink, uint32_t type, uint32_t width, uint32_t colour,
                         uint32_t brush);
  // A drawing sink seen as the geometry sink it is (none here).
  virtual ProcAction* ActionDuSink(ProcDessin* sink);

  // Installs the program's services for this folder and the folders below; null puts the
  // answers of this class back here and the lower folders' defaults there.
  static void Installer(ServicesDocument* services);
  static ServicesDocument& Actifs();
};
