// TMatrice4: building, composing and applying the 4x4 matrix. A Set* step E is applied as
// this = this x E, so on points E acts before everything already in the matrix.
#include "geometry/TMatrice4.h"

#include <cmath>
#include <cstring>

#include "foundation/Numeric.h"
#include "geometry/Parallelepipede.h"
#include "geometry/Point2.h"
#include "geometry/Point3.h"
#include "geometry/XPlan.h"

void TMatrice4::Identite() {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

void TMatrice4::InitMatrice4(const double v[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = v[i][j];
}

void TMatrice4::InitMatrice4(const XVecteur3* X, const XVecteur3* Y, const XVecteur3* Z,
                             const XPoint3* O) {
  const double c[4][3] = {
      {X->x, X->y, X->z}, {Y->x, Y->y, Y->z}, {Z->x, Z->y, Z->z}, {O->x, O->y, O->z}};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) m[i][j] = c[j][i];
  m[3][0] = m[3][1] = m[3][2] = 0.0;
  m[3][3] = 1.0;
}

void TMatrice4::InitTranslate(double tx, double ty, double tz) {
  Identite();
  m[0][3] = tx;
  m[1][3] = ty;
  m[2][3] = tz;
}

void TMatrice4::InitScale(double sx, double sy, double sz) {
  Identite();
  m[0][0] = sx;
  m[1][1] = sy;
  m[2][2] = sz;
}

void TMatrice4::InitRotX(const TAngle* a) {
  double r = a->GetAngleRadian(), c = std::cos(r), s = std::sin(r);
  Identite();
  m[1][1] = c;
  m[1][2] = -s;
  m[2][1] = s;
  m[2][2] = c;
}

void TMatrice4::InitRotY(const TAngle* a) {
  double r = a->GetAngleRadian(), c = std::cos(r), s = std::sin(r);
  Identite();
  m[0][0] = c;
  m[0][2] = s;
  m[2][0] = -s;
  m[2][2] = c;
}

void TMatrice4::InitRotZ(const TAngle* a) {
  double r = a->GetAngleRadian(), c = std::cos(r), s = std::sin(r);
  Identite();
  m[0][0] = c;
  m[0][1] = -s;
  m[1][0] = s;
  m[1][1] = c;
}

// The point is taken into the plane's own frame (F^-1 = G), its height above the plane negated
// (S), and taken back (F). An empty normal defines no plane: the matrix is then the identity.
void TMatrice4::InitSymetriePlan(const XPoint3* P, const XVecteur3* N) {
  Identite();
  if (N->EstVide()) return;
  XPlan plan;
  plan.Init(*P, *N);
  XVecteur3 X, Y, Z;
  plan.GetVecDirH(X, Y, Z);

  TMatrice4 F, S, G;
  F.InitMatrice4(&X, &Y, &Z, P);
  S.InitScale(1.0, 1.0, -1.0);
  const XVecteur3 O(P->x, P->y, P->z);
  const XVecteur3* axes[3] = {&X, &Y, &Z};
  G.Identite();
  for (int i = 0; i < 3; ++i) {
    G.m[i][0] = axes[i]->x;
    G.m[i][1] = axes[i]->y;
    G.m[i][2] = axes[i]->z;
    G.m[i][3] = -(O * *axes[i]);
  }
  ProdMat(F);
  ProdMat(S);
  ProdMat(G);
}

// Arbitrary-axis rule: the helper direction is Y when N is within 1/64 of the vertical on both
// horizontal components, else Z; X = W ^ u, Y = u ^ X, all of length 1. An empty N gives no
// frame: the matrix is then left as it is.
void TMatrice4::InitAcadExtru(const XVecteur3* N) {
  if (N->EstVide()) return;
  XVecteur3 u(*N);
  u.Normer(1.0);
  const double limite = 1.0 / 64.0;
  XVecteur3 W = (std::fabs(u.x) < limite && std::fabs(u.y) < limite) ? XVecteur3(0.0, 1.0, 0.0)
                                                                     : XVecteur3(0.0, 0.0, 1.0);
  XVecteur3 X = W ^ u;
  X.Normer(1.0);
  XVecteur3 Y = u ^ X;
  Y.Normer(1.0);
  const XVecteur3* col[3] = {&X, &Y, &u};
  for (int j = 0; j < 3; ++j) {
    m[0][j] = col[j]->x;
    m[1][j] = col[j]->y;
    m[2][j] = col[j]->z;
  }
}

void TMatrice4::ProdMat(const TMatrice4& M) {
  double r[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += m[i][k] * M.m[k][j];
      r[i][j] = s;
    }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = r[i][j];
}

void TMatrice4::SetTranslate(double tx, double ty, double tz) {
  TMatrice4 e;
  e.InitTranslate(tx, ty, tz);
  ProdMat(e);
}

void TMatrice4::SetScale(double sx, double sy, double sz) {
  TMatrice4 e;
  e.InitScale(sx, sy, sz);
  ProdMat(e);
}

void TMatrice4::SetRotX(const TAngle* a) {
  TMatrice4 e;
  e.InitRotX(a);
  ProdMat(e);
}
void TMatrice4::SetRotY(const TAngle* a) {
  TMatrice4 e;
  e.InitRotY(a);
  ProdMat(e);
}
void TMatrice4::SetRotZ(const TAngle* a) {
  TMatrice4 e;
  e.InitRotZ(a);
  ProdMat(e);
}

void TMatrice4::SetSymetriePlan(const XPoint3* P, const XVecteur3* N) {
  TMatrice4 e;
  e.InitSymetriePlan(P, N);
  ProdMat(e);
}

void TMatrice4::SetAcadExtru(double nx, double ny, double nz) {
  TMatrice4 e;  // the identity
  XVecteur3 n(nx, ny, nz);
  e.InitAcadExtru(&n);
  ProdMat(e);
}

// Rotation about an arbitrary axis: T(P) A B Rz(a) B^T A^T T(-P). A^T brings the unit axis u into
// the XZ plane (skipped when u already lies along X), B^T turns it onto Z; Rz turns about Z; B and
// A turn back. d = sqrt(uy^2 + uz^2) below gToleranceMath counts as 0.
int16_t TMatrice4::SetRot(const XPoint3* P, const XVecteur3* axis, const TAngle* a) {
  Identite();
  double longueur = axis->Norme();
  if (longueur < gToleranceMath || longueur == 0.0) return -1;
  XVecteur3 u(*axis);
  u.Normer(1.0);
  double d = std::sqrt(u.y * u.y + u.z * u.z);
  if (d < gToleranceMath) d = 0.0;

  m[0][3] = P->x;
  m[1][3] = P->y;
  m[2][3] = P->z;

  TMatrice4 A, At;  // identities until filled
  if (d != 0.0) {
    A.m[1][1] = u.z / d;
    A.m[1][2] = u.y / d;
    A.m[2][1] = -u.y / d;
    A.m[2][2] = u.z / d;
    At.m[1][1] = u.z / d;
    At.m[1][2] = -u.y / d;
    At.m[2][1] = u.y / d;
    At.m[2][2] = u.z / d;
    ProdMat(A);
  }
  TMatrice4 B, Bt;
  B.m[0][0] = d;
  B.m[0][2] = u.x;
  B.m[2][0] = -u.x;
  B.m[2][2] = d;
  Bt.m[0][0] = d;
  Bt.m[0][2] = -u.x;
  Bt.m[2][0] = u.x;
  Bt.m[2][2] = d;
  ProdMat(B);
  SetRotZ(a);
  ProdMat(Bt);
  if (d != 0.0) ProdMat(At);
  SetTranslate(-P->x, -P->y, -P->z);
  return 0;
}

int16_t TMatrice4::SetRot(XPoint3& P, XVecteur3& axis, TAngle& a) {
  XPoint3 p(P);
  XVecteur3 v(axis);
  TAngle b(a);
  return SetRot(&p, &v, &b);
}

void TMatrice4::Transforme(XPoint3* points, uint32_t n) const {
  for (uint32_t k = 0; k < n; ++k) {
    const double x = points[k].x, y = points[k].y, z = points[k].z;
    points[k].x = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
    points[k].y = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
    points[k].z = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
  }
}

void TMatrice4::Transforme(Point3* points, uint32_t n) const {
  for (uint32_t k = 0; k < n; ++k) {
    XPoint3 p(points[k].x, points[k].y, points[k].z);
    Transforme(&p, 1);
    points[k].x = SaturerLong(p.x);
    points[k].y = SaturerLong(p.y);
    points[k].z = SaturerLong(p.z);
  }
}

void TMatrice4::Transforme(Point2* points, uint32_t n) const {
  for (uint32_t k = 0; k < n; ++k) {
    const double x = points[k].x, y = points[k].y;
    points[k].x = SaturerLong(m[0][0] * x + m[0][1] * y + m[0][3]);
    points[k].y = SaturerLong(m[1][0] * x + m[1][1] * y + m[1][3]);
  }
}

void TMatrice4::Transforme(Parallelepipede& box) const {
  const XPoint3 c[2] = {box.fMin, box.fMax};
  Parallelepipede r;
  bool premier = true;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        XPoint3 p(c[i].x, c[j].y, c[k].z);
        Transforme(&p, 1);
        if (premier) {
          r.Init(p, p);
          premier = false;
        } else {
          r.AddPnt3(p);
        }
      }
  box = r;
}

void TMatrice4::TransformeHomogene(XPoint3* points, uint32_t n) const {
  for (uint32_t k = 0; k < n; ++k) {
    const double x = points[k].x, y = points[k].y, z = points[k].z;
    const double w = m[0][3] * x + m[1][3] * y + m[2][3] * z + m[3][3];
    if (w == 0.0) continue;
    points[k].x = (m[0][0] * x + m[1][0] * y + m[2][0] * z + m[3][0]) / w;
    points[k].y = (m[0][1] * x + m[1][1] * y + m[2][1] * z + m[3][1]) / w;
    points[k].z = (m[0][2] * x + m[1][2] * y + m[2][2] * z + m[3][2]) / w;
  }
}

bool TMatrice4::IsIdentite() const {
  TMatrice4 id;
  return std::memcmp(m, id.m, sizeof m) == 0;
}

void TMatrice4::Normalise() {
  for (auto& ligne : m)
    for (double& v : ligne)
      if (std::fabs(v) < gToleranceMath) v = 0.0;
}
