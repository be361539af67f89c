// Free functions over XPoint3 and XVecteur3: distances, scalar-first operators, extremes,
// centroids, normals of point lists, bisectors, and the tests that decide whether four points make
// a usable face (near sides, bow-ties, concavity). The coordinate tolerances PVX and PVL are in
// PVX.h.
#pragma once

#include <cmath>
#include <cstdint>

#include "geometry/PVX.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"

class XPlan;

inline double Distance(const XPoint3& a, const XPoint3& b) { return (a - b).Norme(); }
inline double Distance(const XPoint2& a, const XPoint2& b) { return (a - b).Norme(); }

// Scalar on the left.
inline XVecteur3 operator*(double s, const XVecteur3& v) {
  return XVecteur3(s * v.x, s * v.y, s * v.z);
}
inline XVecteur3 operator+(double s, const XVecteur3& v) {
  return XVecteur3(s + v.x, s + v.y, s + v.z);
}
XVecteur3 operator-(double s, const XVecteur3& v);  // reported
inline XVecteur3 operator-(double s, const XPoint3& p) {
  return XVecteur3(s - p.x, s - p.y, s - p.z);
}
inline XPoint3 operator+(double s, const XPoint3& p) { return XPoint3(s + p.x, s + p.y, s + p.z); }
// A double against a vector: the double against the vector's length.
inline bool operator<(double s, const XVecteur3& v) { return s < v.Norme(); }
inline bool operator>(double s, const XVecteur3& v) { return s > v.Norme(); }
inline bool operator<=(double s, const XVecteur3& v) { return s <= v.Norme(); }
inline bool operator>=(double s, const XVecteur3& v) { return s >= v.Norme(); }
inline bool operator==(double s, const XVecteur3& v) { return s == v.Norme(); }
inline bool operator!=(double s, const XVecteur3& v) { return s != v.Norme(); }

// Vector helpers: the triple product a . (b ^ c) and the member tests in free form.
inline double Mixte(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c) {
  return a * (b ^ c);
}
inline double Angle(const XVecteur3& a, const XVecteur3& b) { return a.Angle(b); }
inline bool EstPresqueOrtho(const XVecteur3& a, const XVecteur3& b) { return a.EstPresqueOrtho(b); }
inline bool EstOrtho(const XVecteur3& a, const XVecteur3& b) { return a.EstOrtho(b); }
inline bool EstPresqueParallele(const XVecteur3& a, const XVecteur3& b) {
  return a.EstPresqueParallele(b);
}
inline bool EstParallele(const XVecteur3& a, const XVecteur3& b) { return a.EstParallele(b); }
inline bool EstDeMemeSens(const XVecteur3& a, const XVecteur3& b) { return a.EstDeMemeSens(b); }
// A direction of length 1 along the bisector of the (at most right) angle between the two lines.
XVecteur3 GetDirBissectrice(const XVecteur3& a, const XVecteur3& b);
inline void Swap(XVecteur3& a, XVecteur3& b) {
  XVecteur3 t = a;
  a = b;
  b = t;
}
inline void Swap(XPoint3& a, XPoint3& b) {
  XPoint3 t = a;
  a = b;
  b = t;
}

// Extremes of vectors by length: one of the vectors whole. The two-operand step keeps its first
// operand only when strictly longer (Max) or strictly shorter (Min). The counted form gives (0, 0,
// 0) for n <= 0.
XVecteur3 Max(const XVecteur3& a, const XVecteur3& b);
XVecteur3 Min(const XVecteur3& a, const XVecteur3& b);
XVecteur3 Max(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c);
XVecteur3 Min(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c);
XVecteur3 Max(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d);
XVecteur3 Min(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d);
XVecteur3 Max(const XVecteur3* t);
XVecteur3 Min(const XVecteur3* t);
XVecteur3 Max(const XVecteur3* t, int32_t n);
XVecteur3 Min(const XVecteur3* t, int32_t n);
// Component-wise extremes of vectors; the counted forms give (0, 0, 0) for n <= 0.
XVecteur3 MaxLasso(const XVecteur3& a, const XVecteur3& b);
XVecteur3 MinLasso(const XVecteur3& a, const XVecteur3& b);
XVecteur3 MaxLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c);
XVecteur3 MinLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c);
XVecteur3 MaxLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d);
XVecteur3 MinLasso(const XVecteur3& a, const XVecteur3& b, const XVecteur3& c, const XVecteur3& d);
XVecteur3 MaxLasso(const XVecteur3* t);
XVecteur3 MinLasso(const XVecteur3* t);
XVecteur3 MaxLasso(const XVecteur3* t, int32_t n);
XVecteur3 MinLasso(const XVecteur3* t, int32_t n);
// Extremes of points, component-wise in every form: the corners of the bounding box.
XPoint3 Max(const XPoint3& a, const XPoint3& b);
XPoint3 Min(const XPoint3& a, const XPoint3& b);
XPoint3 Max(const XPoint3& a, const XPoint3& b, const XPoint3& c);
XPoint3 Min(const XPoint3& a, const XPoint3& b, const XPoint3& c);
XPoint3 Max(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);
XPoint3 Min(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);
XPoint3 Max(const XPoint3* t);
XPoint3 Min(const XPoint3* t);
XPoint3 Max(const XPoint3* t, int32_t n);
XPoint3 Min(const XPoint3* t, int32_t n);
XPoint3 MaxLasso(const XPoint3& a, const XPoint3& b);
XPoint3 MinLasso(const XPoint3& a, const XPoint3& b);
XPoint3 MaxLasso(const XPoint3& a, const XPoint3& b, const XPoint3& c);
XPoint3 MinLasso(const XPoint3& a, const XPoint3& b, const XPoint3& c);
XPoint3 MaxLasso(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);
XPoint3 MinLasso(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);
XPoint3 MaxLasso(const XPoint3* t);
XPoint3 MinLasso(const XPoint3* t);
XPoint3 MaxLasso(const XPoint3* t, int32_t n);
XPoint3 MinLasso(const XPoint3* t, int32_t n);

// Centroids: a + (b - a) / 2; a + ((b - a) + (c - a)) / 3; the midpoint of the midpoints of a b and
// of c d; the first four points of an array; the centroid of n points ((0, 0, 0) for n <= 0).
XPoint3 Milieu(const XPoint3& a, const XPoint3& b);
XPoint3 Milieu(const XPoint3& a, const XPoint3& b, const XPoint3& c);
XPoint3 Milieu(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);
XPoint3 Milieu(const XPoint3* t);
XPoint3 Milieu(const XPoint3* t, int32_t n);

// Normals of point lists, not rescaled: (b - a) ^ (c - a); the same on the first three points of an
// array; the cross product of the diagonals (c - a) ^ (d - b) for four points; and for n points the
// first non-empty normal of consecutive triples ((0, 0, 0) and a report when there is none).
inline XVecteur3 GetNormal(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  return (b - a) ^ (c - a);
}
inline XVecteur3 GetNormal3(const XPoint3* t) { return GetNormal(t[0], t[1], t[2]); }
inline XVecteur3 GetNormal(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
  return (c - a) ^ (d - b);
}
inline XVecteur3 GetNormalGaranti(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                                  const XPoint3& d) {
  return (c - a) ^ (d - b);
}
inline XVecteur3 GetNormal(const XPoint3* t) { return GetNormal(t[0], t[1], t[2], t[3]); }
XVecteur3 GetNormal(const XPoint3* t, int32_t n);

// Four-point faces, the points a, b, c, d taken in this order around the face.
// How many of the four sides join near points (0 to 4).
int32_t GetNombreProche(const XPoint3* t);
// A bow-tie: neither diagonal separates the two other points.
bool EstPapillon(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);
// Repairs a bow-tie in place: 3 when c and d were exchanged, 1 when b and c were, 0 for no bow-tie.
int32_t EnlevePapillon(XPoint3& a, XPoint3& b, XPoint3& c, XPoint3& d);
// -1 for a bow-tie (reported), 1 when the diagonal a c does not separate b and d, 2 when the
// diagonal b d does not separate a and c, 0 for a convex face.
int32_t LigneConcave(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);

// d lies nearly on the plane of a, b, c (XPlan::ContientPresque), or a, b, c are collinear.
bool EstPresqueCoplanaire(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);
bool EstPresqueCoplanaire(const XPoint3* t);
// The test above for the four rotations of the face.
bool IsPresqueCoplanaire(const XPoint3* t);
// Four points make a usable face: at most one pair of near neighbours, convex, nearly planar.
bool IsCoherent(const XPoint3* t);
bool IsCoherent(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);

// The plane through the centroid of n points with their polygon normal rescaled to 1000.
void GetPlan(XPlan& plan, const XPoint3* t, int32_t n);

// b - a and c - a exactly parallel; nearly parallel (within 1e-6 radian of 0 or pi).
inline bool IsAligne(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  return (b - a).EstParallele(c - a);
}
inline bool IsPresqueAligne(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  return (b - a).EstPresqueParallele(c - a);
}
// At least one coordinate agrees within 1e-6 (strictly).
inline bool IsXYZCommun(const XPoint3& a, const XPoint3& b) {
  return std::fabs(a.x - b.x) < 1e-6 || std::fabs(a.y - b.y) < 1e-6 || std::fabs(a.z - b.z) < 1e-6;
}
// The point at the fixed-point fraction n (1048576000 stands for one) of the segment a b.
XPoint3 Coupe(const XPoint3& a, const XPoint3& b, int32_t n);
// Sorts n point pairs in place, ascending by the y of the first point, then of the second; pairs
// are exchanged whole.
void TriSurY(XPoint3 (*paires)[2], int32_t n);
