// The elements a perspective or section result is written back as into a database: segments,
// circles and arcs, construction points, hatched contours and empty face meshes. Each is
// registered without an undo snapshot nor a new user step and answers false (none) with the
// database unchanged when there is no room.
#pragma once

#include <cstdint>

class Attribut;
class BaseDD;
class ElemParam;
class MultiFace;
class XPoint3;

// A segment p-q; nothing is added, and the answer is true, when p is near q.
bool AjouteSegResultat(BaseDD& base, const XPoint3* p, const XPoint3* q, const Attribut& a,
                       ElemParam* param);
// A circle (entier 1; element flag 0x80000000) or an arc through start, end and a point between.
bool AjouteCercleResultat(BaseDD& base, const XPoint3* trois, uint8_t entier, const Attribut& a,
                          ElemParam& param);
bool AjoutePntBResultat(BaseDD& base, const XPoint3& p, double taille, const Attribut& a,
                        ElemParam& param);
// A new empty face mesh of that room with the attribute of faces; not registered: the caller
// fills and registers it (the list stays locked until then).
MultiFace* MultiFaceResultat(BaseDD& base, uint32_t taille, const Attribut& a);
// A closed, filled contour of one polyline through the n points, in the brush's hatch style,
// its outline not drawn.
bool AjouterContourN(BaseDD& base, const XPoint3* points, int32_t n, const Attribut& a,
                     uint32_t brosse);
// The contour of a quadrilateral whose corners may have merged: 3 or 4 distinct corners, else
// none (anomaly 675).
bool AjouterContour34(BaseDD& base, const XPoint3* quatre, const Attribut& a, uint32_t brosse);
