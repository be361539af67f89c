// The line queries of a whole family: an element's own crossings, then each child's family
// crossings after them in the order of the child links, never more than max in all (anomalies 152
// to 156 when the array fills before a child). Kept beside the element root rather than in it so
// that the root's header stays as the whole program sees it.
#pragma once

#include <cstdint>

class ElemBase;
class PrmCoupe;
class XDroite;
class XPoint3;

int32_t FInterBip(ElemBase& e, const XPoint3& a, const XPoint3& b, double* params, int32_t max);
int32_t FInterBipSO(ElemBase& e, const XPoint3& a, const XPoint3& b, double* params, int32_t max);
int32_t FInterDroite(ElemBase& e, const XPoint3& a, const XPoint3& b, double* params, int32_t max);
int32_t FInterDroiteCoupe(ElemBase& e, const XPoint3& a, const XPoint3& b, double* params,
                          int32_t max, PrmCoupe& section);
int32_t FInterBip2(ElemBase& e, XDroite& line, double* params, int32_t max);
int32_t FInterDroite2(ElemBase& e, XDroite& line, double* params, int32_t max);
