// What the devices do with the database's records: an element's family drawn in a pass of its
// own, line-end symbols on a device, the database's walk over a sink, and saved views and named
// drawings taken from and applied to a device.
#pragma once

#include <cstdint>

class BaseDD;
class ElemBase;
class ElemD;
class EnvironnementTrv;
class ProcAction;
class TDessin;
class TKivDoc;
class XPoint3;
class XVecteur3;

// A pass of its own on the device for the element's family, in write mode 1 (draw) or 2 (erase).
void TraceUneFamille(ElemBase& e, TDessin* device);
void EffaceUneFamille(ElemBase& e, TDessin* device);
// The family drawn in the erasing mode inside the device's current drawing; on an OpenGL device
// its list compiled empty (ViderListeGL).
void EffaceFamille(ElemBase& e, TDessin* device);
// The element's OpenGL list compiled empty in the device's context, its list flag (0x20000)
// cleared; nothing without a context or while a band list is compiled.
void ViderListeGL(ElemBase& e, TDessin& device);

// The line-end symbol of ElementPlat::DoExtremite drawn on a device through a drawing sink; 0.
int16_t TraceExtremite(TDessin& device, XPoint3& end, XVecteur3& dir, XVecteur3& normal,
                       int16_t kind);

// Walks the elements in table order: each one the sink accepts is exploded (sink modes 1 and 2)
// or traced (mode 3); 0.
int16_t ParcourirBase(BaseDD& base, ProcAction& sink);

// The state of a drawing device under a name (message 404 without one); without a device only
// the name and the erased mark.
int16_t InitVueDepuisDessin(EnvironnementTrv& vue, TDessin* device, const char* name);
// Restores the view on a device: the camera slot of the stored projection type, then by the
// switches the stored scale, camera and working plane; the clip volume is rebuilt. Nothing
// without a device.
void AppliquerVue(EnvironnementTrv& vue, TDessin* device, uint8_t camera, uint8_t plane,
                  uint8_t scale);
// Applies the drawing to a device: its section plane (from its saved view when there is one),
// scale and camera; the document's perspective parameters take its saved view, side and
// section, and the drawing becomes the document's current one.
void AppliquerDessin(ElemD& dessin, TDessin* device, TKivDoc* doc);
