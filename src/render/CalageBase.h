// Picking and snapping in a database with the devices and projections: the searches for the
// element, the two segments or circles, the child, the characteristic point, the point of an
// opening and the point along the line of sight under the cursor, and ChercherPntC, which turns a
// pointer position into a construction point. Every search walks the elements once by ID, the
// cheap tests first; it gives back the list's lock when the list was not locked on entry, except
// where said.
#pragma once

#include <cstdint>

#include "database/BaseDD.h"

class ElemBase;
class PntC;
class PrefSnap;
class PrmPers;
class TDessin;
class XPoint2;
class XPoint3;

// An element filter of the searches: true SKIPS the element.
using FiltreElem = bool (*)(ElemBase* e);
// The filters of the searches: each skips every element except those named.
bool BlocSeul(ElemBase* e);           // blocks
bool ContourSeul(ElemBase* e);        // contours and rooms
bool ContourPieceSeul(ElemBase* e);   // rooms
bool Acc2DSeul(ElemBase* e);          // 2D accessories
bool Acc3DSeul(ElemBase* e);          // 3D accessories other than door and window frames
bool CercleSeul(ElemBase* e);         // circles
bool SegmentSeul(ElemBase* e);        // segments
bool SegmentBlocCercle(ElemBase* e);  // segments, blocks and circles
bool SegmentOuCercle(ElemBase* e);    // segments and circles
bool ElementAvecPlan(ElemBase* e);    // texts, blocks, circles, dimensions and contours
bool UneCotation(ElemBase* e);        // dimensions
bool UneCotationL(ElemBase* e);       // linear dimensions
// The tools' default: lets openings through, skips children, and top elements not drawable.
bool Visible(ElemBase* e);

// The element nearest p by its DistPtElem, at most radius (the later one on a tie); the list
// stays locked when one is found.
ElemBase* ChercherUn(BaseDD& base, XPoint3* p, double radius, uint32_t mask, FiltreElem filter);
// The nearest and second nearest segments or circles strictly within radius; the list stays
// locked. 1 when both were found.
int16_t ChercherDeuxSegCer(BaseDD& base, XPoint3* p, ElemBase** first, ElemBase** second,
                           double radius, uint32_t mask);
// The child of owner of that type nearest p, strictly within radius.
ElemBase* ChercherEnfant(BaseDD& base, ElemBase* owner, XPoint3* p, uint32_t type, double radius);
// The points of e nearer the cursor on screen (|dx| + |dy|) than *best; true when one was.
bool TrouvePt(BaseDD& base, ElemBase* e, XPoint2* cursor, TDessin* device, double* best,
              XPoint3* out, uint32_t* id, int16_t* index);
// The characteristic point nearest the cursor on screen, strictly within radius.
bool ChercherPt(BaseDD& base, XPoint3* p, TDessin* device, XPoint3* out, uint32_t* id,
                int16_t* index, double radius);
// The point of an opening nearest the cursor on screen, strictly within radius.
bool GetPtOuv(BaseDD& base, XPoint3* p, TDessin* device, XPoint3* out, uint32_t* id, int16_t* index,
              double radius);
// Where the line of sight enters the nearest opening's volume. prm: the hidden-line parameters
// of the result the device shows, if any; when their section hides, what it cuts away is not met.
bool GetPtOnOuv(BaseDD& base, XPoint3* p, TDessin* device, XPoint3* out, uint32_t* id,
                int16_t* face, int16_t* segment, double radius, uint8_t option,
                PrmPers* prm = nullptr);
// The point on the nearest object along the line of sight (a block with its family); prm as for
// GetPtOnOuv.
bool GetPtOnObj(BaseDD& base, XPoint3* p, TDessin* device, XPoint3* out, uint32_t* id,
                int16_t* face, int16_t* segment, double radius, FiltreElem filter,
                PrmPers* prm = nullptr);
// Resolves c in the database; *distance its distance to p on the device's projection; true when
// resolved and at most radius away.
bool PntCIsOK(BaseDD& base, PntC* c, double* distance, XPoint3* p, double radius, TDessin* device);
// The construction point a pointer position snaps to: 1 and out when a source found one, else
// 0 and out a free point at p.
// prm: the hidden-line parameters of the result the device shows, if any (GetPtOnObj).
int16_t ChercherPntC(BaseDD& base, TDessin* device, XPoint3* p, PntC* out, PrefSnap* prefs,
                     double radius, uint32_t mask, uint8_t option, FiltreElem filter,
                     PrmPers* prm = nullptr);
