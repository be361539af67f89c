// TMatrice4: the 4x4 transformation matrix of the system (placement of the database, moves, turns,
// mirrors and scalings of elements, extrusion frames of imported entities). Points are column
// vectors; every Set* operation multiplies on the right, so the newest step acts first on points.
#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/TAngle.h"
#include "geometry/XPoint3.h"

class Point3;
class Point2;
class Parallelepipede;

// Below this, matrix entries are noise (Normalise) and a rotation axis is too short (SetRot).
inline constexpr double gToleranceMath = 1e-5;

class TMatrice4 {
 public:
  // m[i][j]: row i, column j. Column 3 is the translation; columns 0..2 the images of the axes.
  double m[4][4];

  TMatrice4() { Identite(); }

  void Identite();
  void InitMatrice4(const TMatrice4* other) { *this = *other; }
  void InitMatrice4(const double v[4][4]);
  // The placement that maps local (x, y, z) to O + x X + y Y + z Z.
  void InitMatrice4(const XVecteur3* X, const XVecteur3* Y, const XVecteur3* Z, const XPoint3* O);
  void InitTranslate(double tx, double ty, double tz);
  void InitScale(double sx, double sy, double sz);
  void InitHomothetie(double hx, double hy, double hz) { InitScale(hx, hy, hz); }
  void InitRotX(const TAngle* a);
  void InitRotY(const TAngle* a);
  void InitRotZ(const TAngle* a);
  // The mirror in the plane through P with normal N (N not empty).
  void InitSymetriePlan(const XPoint3* P, const XVecteur3* N);
  // Sets only the upper-left 3x3 part to the arbitrary-axis frame of the extrusion direction N
  // (N not empty); the rest of the matrix keeps its values.
  void InitAcadExtru(const XVecteur3* N);

  // this = this x M (M may be this matrix).
  void ProdMat(const TMatrice4& M);

  // Right products of the elementary matrices above.
  void SetTranslate(double tx, double ty, double tz);
  void SetScale(double sx, double sy, double sz);
  void SetHomothetie(double hx, double hy, double hz) { SetScale(hx, hy, hz); }
  void SetRotX(const TAngle* a);
  void SetRotY(const TAngle* a);
  void SetRotZ(const TAngle* a);
  void SetSymetriePlan(const XPoint3* P, const XVecteur3* N);
  void SetAcadExtru(double nx, double ny, double nz);

  // Replaces the matrix by the rotation of angle a about the axis through P (counter-clockwise
  // seen from the axis tip). 0, or -1 with the identity when the axis is shorter than
  // gToleranceMath.
  int16_t SetRot(const XPoint3* P, const XVecteur3* axis, const TAngle* a);
  int16_t SetRot(XPoint3& P, XVecteur3& axis, TAngle& a);

  void Transforme(XPoint3* points, uint32_t n) const;
  // Computed in doubles, each coordinate truncated toward zero (saturated).
  void Transforme(Point3* points, uint32_t n) const;
  // In the plane z = 0: x' = m00 x + m01 y + m03, y' = m10 x + m11 y + m13, truncated.
  void Transforme(Point2* points, uint32_t n) const;
  // The box becomes the axis-aligned box of its eight transformed corners.
  void Transforme(Parallelepipede& box) const;
  // Points as row vectors against the matrix, divided by the homogeneous weight w; a zero w
  // leaves the point unchanged.
  void TransformeHomogene(XPoint3* points, uint32_t n) const;

  // The 16 entries are bit for bit those of the identity (-0.0 differs).
  bool IsIdentite() const;
  // Entries below gToleranceMath in magnitude become 0.
  void Normalise();
};

static_assert(std::is_trivially_copyable_v<TMatrice4>);
