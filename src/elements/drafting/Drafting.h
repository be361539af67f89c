// Start-up of the drafting elements and what the database asks of them: the kinds registered by
// type code, the model device's drawers for them, and the drafting folder's part of the element
// services (segment and circle accessors for the history actions, the crossing of two elements
// for intersection points, the consistency checks of segments and circles).
#pragma once

#include <cstdint>

#include "elements/building/Building.h"

// Registers PntB (2), Segment3 (3), Cercle (10), Contour (0x2000000B and its older codes),
// ContourPiece (0x1000010B, 0x10B), Texte (0x1000000D, and 13 for the older record) and the
// dimensions CotationL (0x10C) and CotationA (0x1000020C, and 0x20C for the older record), and
// installs their drawers. 0 on success.
int16_t DraftingAtLaunch();
// Puts the segment, circle, point and text drawers into the model device's drawer table.
void InstallerDessinDessin();

class ServicesDessin : public ServicesBatiment {
 public:
  void GetPts(ElemBase* segment, XPoint3* p1, XPoint3* p2) override;
  void SetPts(ElemBase* segment, const XPoint3* p1, const XPoint3* p2) override;
  void GetCercle(ElemBase* cercle, XPoint3* dep, XPoint3* fin, XPoint3* inter, XPoint3* centre,
                 double* rayon) override;
  bool SegmentIsCoherent(ElemBase* segment) override;
  bool CercleIsCoherent(ElemBase* cercle) override;
  int16_t IntersectionElement(ElemBase* a, ElemBase* b, XPoint3* p) override;
  int32_t CompterStyleHachure(BaseDD* base, uint32_t id) override;

  // ---- Texts ----
  bool TexteContient(ElemBase* texte, const XPoint3& p) override;
  // The texts of the database, alive, that use the style, and the dimensions whose dimension
  // style takes it.
  int32_t CompterStyleTexte(BaseDD* base, uint32_t id) override;
  // The label text of a room (0x1000010B) in Mac Roman, at most size - 1 bytes and terminated:
  // true when the room gives one, out left as it was otherwise (a label that does not hold in the
  // room's field).
  virtual bool EtiquettePiece(ElemBase* piece, char* out, int32_t size);

  // ---- Dimensions (CotationServices.cpp) ----
  void CotationGetPoints(ElemBase* cotation, XPoint3* origine, XPoint3* extremite) override;
  // The live dimensions whose style is id.
  int32_t CompterStyleCotation(BaseDD* base, uint32_t id) override;
  void ExploseCotationL(BaseDD* base, uint32_t id) override;
  int16_t CreerCotaL(BaseDD* base, CotationL* cotation, Projection* projection) override;
  int16_t CreerCotaA(BaseDD* base, CotationA* cotation, Projection* projection) override;
  // The text exploded into the base through the conversion sink (a text per line, the frame's
  // segments); it must not lie in the base itself.
  int16_t CreerTexte(BaseDD* base, Texte* texte, Projection* projection) override;
  // Every live text and dimension of the source that shows in one of the drawings, exploded into
  // the base; nothing when the source is the base itself.
  void GetDrawingAdd(BaseDD* base, BaseDD* source, DFlag* drawings,
                     Projection* projection) override;
};

// The live dimensions of the base whose dimension style takes the text style id.
int32_t CompterCotationsStyleTexte(BaseDD* base, uint32_t id);
