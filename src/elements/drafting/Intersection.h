// Crossings of two drafting elements (segments and circles) for intersection construction points:
// p enters as the reference point and leaves as the crossing nearest to it; 0, or -1 with p
// untouched when the elements do not cross (parallel lines, a line missing a circle, circles in
// different planes or apart).
#pragma once

#include <cstdint>

class Cercle;
class ElemBase;
class Segment3;
class XPoint3;

// Dispatch on the two kinds; any pair other than segments and circles answers -1.
int16_t IntersectionElementDessin(ElemBase* e1, ElemBase* e2, XPoint3* p);
// The crossing of the two infinite lines; for skew lines the point of the first nearest the second.
int16_t IntersectionSegSeg(Segment3* s1, Segment3* s2, XPoint3* p);
// The segment's infinite line against the whole circle, seen along the circle's normal.
int16_t IntersectionSegCer(Segment3* s, Cercle* k, XPoint3* p);
// Two coplanar whole circles; a touching point counts as their crossing.
int16_t IntersectionCerCer(Cercle* k1, Cercle* k2, XPoint3* p);
