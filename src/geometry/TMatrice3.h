// TMatrice3: a 3x3 matrix made of three vectors (the axonometric projection builds and inverts its
// projection matrix with it); TChangementRepere: integer points between space and the 2D frame of a
// plane given by three points; and the fractions of longs that express a drawing scale.
#pragma once

#include <cstdint>
#include <type_traits>

#include "geometry/Point3.h"
#include "geometry/XPoint3.h"

class Point2;

// Three vectors V0, V1, V2; entry 3 i + j is component j of vector i. On a point the vectors act
// as columns, M p = x V0 + y V1 + z V2; seen as an array R whose rows are V0, V1, V2 the map is
// R^T.
class TMatrice3 {
 public:
  XVecteur3 V[3];

  TMatrice3() { Identite(); }
  TMatrice3(const XVecteur3* a, const XVecteur3* b, const XVecteur3* c) : V{*a, *b, *c} {}
  TMatrice3(const Vecteur3* a, const Vecteur3* b, const Vecteur3* c);
  // The nine values in storage order, V0 first.
  explicit TMatrice3(const double* values);
  explicit TMatrice3(double v);
  // V0 = (x0, y0, z0), V1 = (x1, y1, z1), V2 = (x2, y2, z2): the x and y pairs first, then the z.
  TMatrice3(double x0, double y0, double x1, double y1, double x2, double y2, double z0, double z1,
            double z2);

  void Identite();
  // Entry (i, j) of R.
  double R(int i, int j) const { return j == 0 ? V[i].x : (j == 1 ? V[i].y : V[i].z); }

  double Determinant() const;
  // out = R^T; this matrix unchanged.
  void Transpose(TMatrice3* out) const;
  // out = R^-1 by cofactors: false on success; true, out untouched, when the determinant is
  // exactly 0.
  bool Inverse(TMatrice3* out) const;

  // x V0 + y V1 + z V2.
  XPoint3 operator*(const XPoint3& p) const;
  // R becomes R x m: as maps, a point goes through this matrix's old map first, then m's.
  TMatrice3& operator*=(const TMatrice3& m);
};

// The orthonormal frame of a plane through three integer points, with its inverse, and the
// conversions of integer points in and out of it (rounded halves away from zero).
class TChangementRepere {
 public:
  TMatrice3 fInverse;
  TMatrice3 fRepere;  // the unit axes X, Y, Z
  Point3 fOrigine;

  // Origin O, X along A - O, Y in the plane of O, A, B. 0, or 1 when the frame is degenerate.
  int16_t InitMatricePassage(const Point3* O, const Point3* A, const Point3* B);
  void Passage2DVers3D(const Point2* p, Point3* out) const;
  void Passage3DVers2D(const Point3* p, Point2* out) const;
};

// x as num / den: 0/1 below 1e-9; 1/n below 1; n/1 otherwise. Returns 0, or 34 (the C library's
// range error code) when |x| exceeds 999999999, then written as +-999999999/1.
int32_t convertirReelQuotientLong(double x, int32_t* num, int32_t* den);
// Divides num and den by their common factors found by trial division up to 31622 (a common prime
// factor above it stays). 0/0 is left as it is.
void simplifieFraction(int32_t* num, int32_t* den);

static_assert(std::is_trivially_copyable_v<TMatrice3> &&
              std::is_trivially_copyable_v<TChangementRepere>);
