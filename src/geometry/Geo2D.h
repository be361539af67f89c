// Free functions of plane geometry on XPoint2 (two also on Point2): angles, circle and line
// intersections, line crossings with position codes, point in polygon. None allocates or reports
// anomalies: failure is told by the result. Rounding and remainders come from the foundation.
#pragma once

#include <cstdint>

#include "foundation/Arrondi.h"
#include "foundation/TAngle.h"
#include "geometry/Point2.h"
#include "geometry/XPoint2.h"

// The signed angle from OA to OB in radians, counter-clockwise positive, in (-pi, pi]. Returns 0,
// or -1 (out unchanged) when A or B is O.
int16_t Angle(const XPoint2& A, const XPoint2& O, const XPoint2& B, double& out);
// The direction of AB from the +x axis, with the codes of Angle.
int16_t Angle2Pt(const XPoint2& A, const XPoint2& B, double& out);
// atan2 of OB minus atan2 of OA (an exactly empty vector counts as 0), folded into [-pi, pi).
TAngle Angle3Pt(const XPoint2& A, const XPoint2& O, const XPoint2& B);

// Intersections of two circles: 0, 1 or 2 points written to out[0..1]. Concentric, nested or
// separate circles give 0; outer tangency one point; inner tangency the tangent point twice.
int16_t IntersectionCercleCercle(const XPoint2& C1, double r1, const XPoint2& C2, double r2,
                                 XPoint2* out);
// The circle against the infinite line P1 P2: 0, 1 or 2 points, coordinates truncated toward zero.
// A line that misses a circle by less than the truncation of its distance counts as tangent.
int16_t IntersectionCercleDroite(const XPoint2& P1, const XPoint2& P2, const XPoint2& C, double r,
                                 XPoint2* out);
// Those points of IntersectionCercleDroite inside the box of P1 and P2 (ends included), in order.
int16_t IntersectionCercleSegment(const XPoint2& P1, const XPoint2& P2, const XPoint2& C, double r,
                                  XPoint2* out);
// The distance from Q to the infinite line P1 P2 (to P1 when P1 = P2), truncated toward zero.
double DisPtDroite(const XPoint2& P1, const XPoint2& P2, const XPoint2& Q);

// Line P1 P2 against the line a x + b y = c, or against the line P3 P4. Codes: 99 parallel or too
// far (out unchanged); otherwise out is the crossing and the code says on which segments it lies,
// within 0.1: 0 neither, 1 on P1 P2, 10 on P3 P4, 11 on both.
int16_t IntDroit(const XPoint2& P1, const XPoint2& P2, double a, double b, double c, XPoint2& out);
int16_t IntDroit(const XPoint2& P1, const XPoint2& P2, const XPoint2& P3, const XPoint2& P4,
                 XPoint2& out);
// The same on integer points: the crossing truncated toward zero; the P3 P4 test is made on the
// truncated point.
int16_t IntDroit(const Point2& P1, const Point2& P2, double a, double b, double c, Point2& out);
int16_t IntDroit(const Point2& P1, const Point2& P2, const Point2& P3, const Point2& P4,
                 Point2& out);

// P inside the polygon V[0..n-1] or on its boundary (a closing copy of V[0] is allowed). min and
// max are the polygon's bounding box, given by the caller or computed from all n vertices.
bool PtInOnRgn(const XPoint2& P, const XPoint2* V, int32_t n, const XPoint2& min,
               const XPoint2& max);
bool PtInOnRgn(const XPoint2& P, const XPoint2* V, int32_t n);
// Out-code against the box: 1 left, else 2 right; plus 4 below, else 8 above. Inside the box:
// 16 when PtInOnRgn holds, 0 otherwise.
int32_t PtOutRgn(const XPoint2& P, const XPoint2* V, int32_t n, const XPoint2& min,
                 const XPoint2& max);
int32_t PtOutRgn(const XPoint2& P, const XPoint2* V, int32_t n);
