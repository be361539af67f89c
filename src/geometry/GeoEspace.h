// Free functions of space geometry: the plane through three points and its crossing with a line,
// coplanar circles, the circle through three points, distances to a line and to a plane, frames
// from a normal and the angle at a point. None allocates; failures are told by the result.
#pragma once

#include <cstdint>

#include "foundation/TAngle.h"
#include "geometry/XPoint3.h"

// a x + b y + c z = d through the three points: (a, b, c) = (P2 - P1) ^ (P3 - P1), not rescaled.
void EquationPlan(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, double& a, double& b,
                  double& c, double& d);
// The crossing of the line A B with the plane through P1, P2, P3, written to out. Codes: 0 parallel
// or degenerate plane (out unchanged); 1 at A or beyond A (away from B); 2 strictly between A and
// B; 3 at B or beyond B.
int16_t IntersectionDroitePlan(const XPoint3& A, const XPoint3& B, const XPoint3& P1,
                               const XPoint3& P2, const XPoint3& P3, XPoint3& out);
// Two circles lying in one plane of normal N: 0, 1 or 2 points written to out[0..1]. Distances up
// to 1e-5 beyond tangency still meet (at the tangent point, given twice unless exactly tangent).
int16_t IntersectionCercleCercle(const XPoint3& C1, double r1, const XVecteur3& N,
                                 const XPoint3& C2, double r2, XPoint3* out);
// The centre of the circle through three points; false (out unchanged) when they are aligned.
bool CentreCercle3Pt(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, XPoint3& out);
// Kept for its callers: finds the centre but gives no box (min and max unchanged); returns 0.
int16_t EncombrementCercle(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, XPoint3& min,
                           XPoint3& max);
// The distance from Q to the plane through P1, P2, P3; to P1 when the three points are aligned.
double DisPtPlan(const XPoint3& P1, const XPoint3& P2, const XPoint3& P3, const XPoint3& Q);
// The distance from Q to the infinite line P1 P2; to P1 when P1 = P2.
double DisPtDroite(const XPoint3& P1, const XPoint3& P2, const XPoint3& Q);
// An orthonormal frame whose Z follows N: X horizontal along (0, 0, 1) ^ N; a vertical (or empty)
// N keeps the world axes, Z up even for a downward N.
void GetRepere(const XVecteur3& N, XVecteur3& X, XVecteur3& Y, XVecteur3& Z);
// The frame of an extrusion direction by the arbitrary-axis rule of the exchange format: helper
// axis Y when N's x and y are both below 1/64 in magnitude, else Z; X = W ^ N, Y = N ^ X, all of
// length 1. An empty N gives empty axes.
void GetRepereACAD(const XVecteur3& N, XVecteur3& X, XVecteur3& Y, XVecteur3& Z);
// The angle at O from A to B in the plane of the three points, 0 to pi; aligned points give 0 or
// pi (interval from 0).
TAngle Angle3Pt(const XPoint3& A, const XPoint3& O, const XPoint3& B);
// The same, negated unless the normal (A - O) ^ (B - O) has the sense of V.
TAngle Angle3Pt(const XPoint3& A, const XPoint3& O, const XPoint3& B, const XVecteur3& V);
