// TMatrice3, TChangementRepere and the fraction helpers of drawing scales.
#include "geometry/TMatrice3.h"

#include <cmath>
#include <cstdlib>

#include "foundation/Numeric.h"
#include "geometry/Point2.h"

TMatrice3::TMatrice3(const Vecteur3* a, const Vecteur3* b, const Vecteur3* c)
    : V{XVecteur3(a->x, a->y, a->z), XVecteur3(b->x, b->y, b->z), XVecteur3(c->x, c->y, c->z)} {}

TMatrice3::TMatrice3(const double* v)
    : V{XVecteur3(v[0], v[1], v[2]), XVecteur3(v[3], v[4], v[5]), XVecteur3(v[6], v[7], v[8])} {}

// Fills all nine entries with v, not only the diagonal, so the three vectors are equal and the
// matrix is singular.
TMatrice3::TMatrice3(double v) : V{XVecteur3(v, v, v), XVecteur3(v, v, v), XVecteur3(v, v, v)} {}

TMatrice3::TMatrice3(double x0, double y0, double x1, double y1, double x2, double y2, double z0,
                     double z1, double z2)
    : V{XVecteur3(x0, y0, z0), XVecteur3(x1, y1, z1), XVecteur3(x2, y2, z2)} {}

void TMatrice3::Identite() {
  V[0].Init(1.0, 0.0, 0.0);
  V[1].Init(0.0, 1.0, 0.0);
  V[2].Init(0.0, 0.0, 1.0);
}

double TMatrice3::Determinant() const {
  return R(0, 0) * R(1, 1) * R(2, 2) + R(0, 2) * R(1, 0) * R(2, 1) + R(0, 1) * R(1, 2) * R(2, 0) -
         R(2, 0) * R(1, 1) * R(0, 2) - R(2, 2) * R(1, 0) * R(0, 1) - R(2, 1) * R(0, 0) * R(1, 2);
}

void TMatrice3::Transpose(TMatrice3* out) const {
  // The constructor takes the x and y pairs before the z values, so V[0].x, V[1].x and V[2].x, the
  // first, second and seventh arguments, form the new first vector. Building a temporary lets out
  // be this matrix.
  TMatrice3 t(V[0].x, V[1].x, V[0].y, V[1].y, V[0].z, V[1].z, V[2].x, V[2].y, V[2].z);
  *out = t;
}

bool TMatrice3::Inverse(TMatrice3* out) const {
  double det = Determinant();
  if (det == 0.0) return true;
  // Inverse entry (i, j) = cofactor (j, i) / det.
  double inv[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Cyclic indices carry the cofactor's sign. For i = 0, j = 1 they give R(2,1) R(0,2) -
      // R(2,2) R(0,1), already the negated minor.
      int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      inv[i][j] = (R(r0, c0) * R(r1, c1) - R(r0, c1) * R(r1, c0)) / det;
    }
  // Written only once all nine entries are known, so out may be this matrix.
  for (int i = 0; i < 3; ++i) out->V[i].Init(inv[i][0], inv[i][1], inv[i][2]);
  return false;
}

XPoint3 TMatrice3::operator*(const XPoint3& p) const {
  XVecteur3 r = V[0] * p.x + V[1] * p.y + V[2] * p.z;
  return XPoint3(r.x, r.y, r.z);
}

TMatrice3& TMatrice3::operator*=(const TMatrice3& m) {
  // Rows are gathered apart because V is still being read, and m may be this matrix.
  double r[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[i][j] = R(i, 0) * m.R(0, j) + R(i, 1) * m.R(1, j) + R(i, 2) * m.R(2, j);
  for (int i = 0; i < 3; ++i) V[i].Init(r[i][0], r[i][1], r[i][2]);
  return *this;
}

int16_t TChangementRepere::InitMatricePassage(const Point3* O, const Point3* A, const Point3* B) {
  fOrigine = *O;
  // Widened to double before subtracting, since the difference of two distant int32 coordinates
  // can overflow.
  XVecteur3 X(static_cast<double>(A->x) - O->x, static_cast<double>(A->y) - O->y,
              static_cast<double>(A->z) - O->z);
  XVecteur3 Yp(static_cast<double>(B->x) - O->x, static_cast<double>(B->y) - O->y,
               static_cast<double>(B->z) - O->z);
  XVecteur3 Z = X ^ Yp;
  // Catches A equal to O and the three points in line, before any division by a length. fOrigine
  // has already changed by then; fRepere and fInverse have not.
  if (X.Norme() == 0.0 || Z.Norme() == 0.0) return 1;
  X.Normer(1.0);
  Z.Normer(1.0);
  // Z and X are perpendicular unit vectors, so Y needs no scaling.
  XVecteur3 Y = Z ^ X;
  fRepere = TMatrice3(&X, &Y, &Z);
  if (fRepere.Inverse(&fInverse)) return 1;
  return 0;
}

void TChangementRepere::Passage2DVers3D(const Point2* p, Point3* out) const {
  const XVecteur3& X = fRepere.V[0];
  const XVecteur3& Y = fRepere.V[1];
  const double px = p->x, py = p->y;
  out->x = Entier32::Plus(fOrigine.x, arrondit(px * X.x + py * Y.x));
  out->y = Entier32::Plus(fOrigine.y, arrondit(px * X.y + py * Y.y));
  out->z = Entier32::Plus(fOrigine.z, arrondit(px * X.z + py * Y.z));
}

void TChangementRepere::Passage3DVers2D(const Point3* p, Point2* out) const {
  XVecteur3 d(static_cast<double>(p->x) - fOrigine.x, static_cast<double>(p->y) - fOrigine.y,
              static_cast<double>(p->z) - fOrigine.z);
  // The frame is orthonormal, so its inverse is its transpose and these columns are the X and Y
  // axes. The height above the plane is dropped.
  XVecteur3 col0(fInverse.R(0, 0), fInverse.R(1, 0), fInverse.R(2, 0));
  XVecteur3 col1(fInverse.R(0, 1), fInverse.R(1, 1), fInverse.R(2, 1));
  out->x = arrondit(d * col0);
  out->y = arrondit(d * col1);
}

// Examples: 0.02 gives 1/50, -0.3 gives -1/3, 2.6 gives 3/1. The 1e-9 floor keeps 1/a within an
// int32.
int32_t convertirReelQuotientLong(double x, int32_t* num, int32_t* den) {
  const double a = std::fabs(x);
  const int32_t signe = x < 0.0 ? -1 : 1;
  if (a < 1e-9) {
    *num = 0;
    *den = 1;
  } else if (a < 1.0) {
    *num = signe;
    *den = arrondit(1.0 / a);
  } else if (a > 999999999.0) {
    *num = signe * 999999999;
    *den = 1;
    return 34;
  } else {
    *num = signe * arrondit(a);
    *den = 1;
  }
  return 0;
}

void simplifieFraction(int32_t* num, int32_t* den) {
  // Every number divides 0: with both at 0 the trial would never end.
  if (*num == 0 && *den == 0) return;
  int32_t n = *num, d = *den;
  for (int32_t k = 2; k <= 31622; k += (k == 2 ? 1 : 2)) {
    // Composite k never divide both, their primes being already removed: 12/18 becomes 6/9 at 2,
    // then 2/3 at 3. A single zero ends too: 0/6 becomes 0/1.
    while (n % k == 0 && d % k == 0) {
      n /= k;
      d /= k;
    }
  }
  *num = n;
  *den = d;
}
