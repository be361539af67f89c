// The contour's constructions from history: free polyline, rectangle, rounded rectangle, regular
// polygon, ellipse, quadrilateral between two segments and the part of another contour between
// two point indices. Each gathers its points first, then replaces the whole block by one polyline
// when the points and the history fit the element's room; otherwise the block stays as it was.
#include <algorithm>
#include <cmath>
#include <vector>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/GeoDessin.h"
#include "elements/drafting/Segment3.h"
#include "geometry/Geo3D.h"
#include "geometry/XPlan.h"

namespace {

constexpr double kDeuxPi = 6.283185307179586;
constexpr double kQuinzeDegres = 0.2617993877991494;
// This is the largest count that the int16_t cast in RemplacerPolyligne can carry.
constexpr int32_t kMaxPointsPolyligne = 32767;

// The two types this lets through are the ones FCoupeContour2 casts to Contour; a null element is
// refused here, so callers need no test of their own.
bool EstContour(const ElemBase* e) {
  return e != nullptr && (e->GetType() == kTypeContour || e->GetType() == kTypeContourPiece);
}

}  // namespace

int32_t Contour::PlacePoints(uint32_t histo) const {
  // Signed 64-bit arithmetic lets a history larger than the remaining room come out negative
  // instead of wrapping round. Each point then costs 24, so a remainder of 100 holds 4 points.
  const int64_t libre = static_cast<int64_t>(GetTailleMax()) - OffsetSousElem() - 4 - histo;
  if (libre < 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(libre / 24, kMaxPointsPolyligne));
}

// The count is checked before the size is reset, because from that reset on the former
// sub-elements are gone. Points are then appended one by one, and the first non-zero status ends
// the loop and is returned.
int16_t Contour::RemplacerPolyligne(const XPoint3* pts, int32_t n, uint32_t histo) {
  if (n < 1 || n > PlacePoints(histo)) return -1;
  fTailleSousElem = 0;
  int16_t s = AddNewType(kSousElPolyligne, static_cast<int16_t>(n));
  for (int32_t i = 0; i < n && s == 0; ++i) s = AddPt(&pts[i]);
  return s;
}

// Each construction calls this last, once the new block is in place, so that the extents and the
// size are taken from the new points. The history's size is added on top, and a null history adds
// nothing.
void Contour::FinConstruction(const Historique* h) {
  Modified();
  CalculEncombrement();
  SetTaille(CalculTailleSansHist() + (h != nullptr ? h->GetTaille() : 0));
}

// The plain and V function numbers share one construction. An unknown number gives -1 and leaves
// the contour untouched; h itself must not be null.
int16_t Contour::ExecuteHisto(Historique* h) {
  switch (h->GetNumFonction()) {
    case kFnContour:
    case kFnContourV: return FCrCont(h);
    case kFnContourRect:
    case kFnContourRectV: return FCrContR(h);
    case kFnContourRectArrondi:
    case kFnContourRectArrondiV: return FCrContR2(h);
    case kFnContourPoly:
    case kFnContourPolyV: return FCrContPoly(h);
    case kFnContourEllipse:
    case kFnContourEllipseV: return FCrContEllipse(h);
    case kFnContour2Seg: return FCrCont2Seg(h);
    case kFnCoupeContour: return FCoupeContour2(h);
    default: return -1;
  }
}

// The clicked vertices; two make an open line. The status is the OR of every point's.
int16_t Contour::FCrCont(Historique* h) {
  const uint32_t n = h->GetNbPntC();
  // The bounds are tested before the vector is allocated, so a wild count in the history never
  // sizes it.
  if (n < 2 || n > static_cast<uint32_t>(kMaxPointsPolyligne)) return -1;
  dessin::LectureHisto l{h, GetBase()};
  std::vector<XPoint3> pts(n);
  // History entries count from 1 while the vector counts from 0.
  for (uint32_t i = 0; i < n; ++i) pts[i] = l.Pt(i + 1);
  if (RemplacerPolyligne(pts.data(), static_cast<int32_t>(n), h->GetTaille()) != 0) return -1;
  if (n == 2) {
    FlagOFF(kContourFerme | kContourRempli | kContourOption);
    FlagON(kContourTrace);
  }
  // This history supplies no normal, unlike the rectangles, polygon and ellipse, so it is derived
  // from the points just stored.
  RecalculNormal();
  FinConstruction(h);
  return l.code;
}

namespace {

// The rectangle's frame and half-diagonal: X and Y unit in-plane axes, C the centre, h = (A - B)/2.
struct CadreRect {
  XVecteur3 X, Y;
  XPoint3 C;
  XVecteur3 h;
};

// Read failures gather in l.code, which callers must test before they use the frame. An explicit
// direction must not be parallel to the normal, or the cross product gives no Y axis.
CadreRect Cadre(Historique* h, dessin::LectureHisto& l, XVecteur3& normal) {
  CadreRect c;
  normal = l.Vec(1);
  const XPoint3 A = l.Pt(2), B = l.Pt(3);
  c.C = Milieu(A, B);
  XVecteur3 dir;
  // The direction is optional: it is asked of h directly, so its absence selects the plane's own
  // axes instead of counting as a failure in l.code.
  if (h->GetVec(&dir, 4) == 0) {
    c.X = dir;
    c.X.Normer(1.0);
    XVecteur3 Z = normal;
    Z.Normer(1.0);
    c.Y = Z ^ c.X;
  } else {
    XVecteur3 Z;
    XPlan(A, normal).GetVecDirH(c.X, c.Y, Z);
  }
  c.h = (A - B) / 2.0;
  return c;
}

}  // namespace

int16_t Contour::FCrContR(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  XVecteur3 normal;
  CadreRect c = Cadre(h, l, normal);
  if (l.code != 0) return l.code;
  XVecteur3 X = c.X, Y = c.Y;
  // Each axis is scaled to the half-diagonal's component along it. With X and Y along the
  // coordinate axes, A = (4,2) and B = (0,0) give C = (2,1) and h = (2,1), hence the corners
  // (4,2), (0,2), (0,0) and (4,0).
  X.Normer(X * c.h);
  Y.Normer(Y * c.h);
  const XPoint3 pts[4] = {c.C + X + Y, c.C - X + Y, c.C - X - Y, c.C + X - Y};
  if (RemplacerPolyligne(pts, 4, h->GetTaille()) != 0) return -1;
  fNormal = normal;
  FinConstruction(h);
  return 0;
}

int16_t Contour::FCrContR2(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  XVecteur3 normal;
  CadreRect c = Cadre(h, l, normal);
  const double r = l.Param(1);
  if (l.code != 0) return l.code;
  XVecteur3 Xp = c.X, Yp = c.Y, Rx = c.X, Ry = c.Y;
  // Xp and Yp lead from the centre to the corner arcs' centres: a half-side of 5 with radius 2
  // gives 3. The absolute value is needed because the half-diagonal's sign depends on which
  // corners were given, and the clamp stops the offset from changing side.
  Xp.Normer(std::max(0.0, std::fabs(c.X * c.h) - r));
  Yp.Normer(std::max(0.0, std::fabs(c.Y * c.h) - r));
  Rx.Normer(r);
  Ry.Normer(r);
  XPoint3 pts[28];
  // Seven points at 0 to 90 degrees in steps of 15 make each corner, four corners giving 28. Each
  // block starts a quarter turn after the previous one, so the last point of one corner and the
  // first of the next bound a straight side.
  for (int k = 0; k < 7; ++k) {
    const double co = std::cos(k * kQuinzeDegres), si = std::sin(k * kQuinzeDegres);
    pts[k] = c.C + Xp + Yp + Rx * co + Ry * si;
    pts[7 + k] = c.C - Xp + Yp + Ry * co - Rx * si;
    pts[14 + k] = c.C - Xp - Yp - Rx * co - Ry * si;
    pts[21 + k] = c.C + Xp - Yp - Ry * co + Rx * si;
  }
  if (RemplacerPolyligne(pts, 28, h->GetTaille()) != 0) return -1;
  fNormal = normal;
  FinConstruction(h);
  return 0;
}

// n vertices around the centre, the first at the clicked vertex; 3 <= n <= what the room holds.
int16_t Contour::FCrContPoly(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  const XVecteur3 normal = l.Vec(1);
  const XPoint3 C = l.Pt(2), P0 = l.Pt(3);
  const double nb = std::trunc(l.Param(1));
  if (l.code != 0) return l.code;
  // The negated comparison also refuses NaN, and both limits are tested as doubles so that the
  // conversion to int32_t stays in range. Truncation comes first: 6.9 makes 6 sides.
  if (!(nb >= 3.0) || nb > PlacePoints(h->GetTaille())) return -1;
  const int32_t n = static_cast<int32_t>(nb);
  XVecteur3 v = P0 - C;
  const double r = v.Norme();
  if (r == 0.0) return -1;
  XVecteur3 Z = normal;
  Z.Normer(1.0);
  // w is v turned a quarter turn in the plane and brought to the same length, so v cos a + w sin a
  // runs round the circle and a = 0 falls on P0.
  XVecteur3 w = Z ^ v;
  w.Normer(r);
  std::vector<XPoint3> pts(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const double a = i * kDeuxPi / n;
    pts[static_cast<size_t>(i)] = C + v * std::cos(a) + w * std::sin(a);
  }
  if (RemplacerPolyligne(pts.data(), n, h->GetTaille()) != 0) return -1;
  fNormal = normal;
  FinConstruction(h);
  return 0;
}

int16_t Contour::FCrContEllipse(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  const XVecteur3 normal = l.Vec(1);
  const XPoint3 C = l.Pt(2), A = l.Pt(3), B = l.Pt(4);
  const double nb = std::trunc(l.Param(1));
  if (l.code != 0) return l.code;
  if (!(nb >= 3.0) || nb > PlacePoints(h->GetTaille())) return -1;
  const int32_t n = static_cast<int32_t>(nb);
  const XVecteur3 a = A - C;
  if (a.Norme() == 0.0) return -1;
  XVecteur3 Z = normal;
  Z.Normer(1.0);
  XVecteur3 ua = a;
  ua.Normer(1.0);
  XVecteur3 w = Z ^ ua;
  // Only B's component across the first axis counts. With C at the origin, A = (4,0), B = (1,2)
  // and the normal along +z, b is 2, and four points give (4,0), (0,2), (-4,0), (0,-2).
  const double b = w * (B - C);
  // A zero half-axis would flatten the ellipse onto a line, so it is refused before anything is
  // replaced.
  if (b == 0.0) return -1;
  w.Normer(b);
  std::vector<XPoint3> pts(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const double t = i * kDeuxPi / n;
    pts[static_cast<size_t>(i)] = C + a * std::cos(t) + w * std::sin(t);
  }
  if (RemplacerPolyligne(pts.data(), n, h->GetTaille()) != 0) return -1;
  fNormal = normal;
  FinConstruction(h);
  return 0;
}

int16_t Contour::FCrCont2Seg(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  ElemBase* e1 = l.Element(1);
  ElemBase* e2 = l.Element(2);
  if (e1 == nullptr || e2 == nullptr || e1->GetType() != kTypeSegment3 ||
      e2->GetType() != kTypeSegment3)
    return -1;
  const auto* s1 = static_cast<Segment3*>(e1);
  const auto* s2 = static_cast<Segment3*>(e2);
  // The second segment is taken backwards so that the outline goes round. For segments (0,0)-(4,0)
  // and (4,2)-(0,2) that order makes two sides cross, and exchanging the last two points restores
  // (0,0), (4,0), (4,2), (0,2).
  XPoint3 pts[4] = {s1->GetPt1(), s1->GetPt2(), s2->GetPt2(), s2->GetPt1()};
  if (EstPapillon(pts[0], pts[1], pts[2], pts[3])) std::swap(pts[2], pts[3]);
  if (RemplacerPolyligne(pts, 4, h->GetTaille()) != 0) return -1;
  FlagON(kContourFerme | kContourRempli | kContourOption);
  FlagOFF(kContourTrace);
  RecalculNormal();
  FinConstruction(h);
  return 0;
}

// The points i1 .. i2 of the source, going round past its last point when i1 >= i2. Both indices
// must name points of the source and the part must fit the room.
int16_t Contour::FCoupeContour2(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  ElemBase* e = l.Element(1);
  const double d1 = std::trunc(l.Param(1)), d2 = std::trunc(l.Param(2));
  if (!EstContour(e) || l.code != 0) return -1;
  const auto* source = static_cast<Contour*>(e);
  const uint32_t N = source->GetNbPt();
  // An empty source is refused here too, since d1 >= 0 holds for N = 0; the modulo below therefore
  // never divides by zero. NaN fails the negated tests.
  if (!(d1 >= 0.0) || !(d2 >= 0.0) || d1 >= N || d2 >= N) return -1;
  const auto i1 = static_cast<int64_t>(d1), i2 = static_cast<int64_t>(d2);
  // With N = 10, i1 = 8 and i2 = 2 this gives 5 points: 8, 9, 0, 1, 2. Equal indices give N + 1
  // points, the whole round with its starting point repeated at the end.
  const int64_t nb = i1 < i2 ? i2 - i1 + 1 : static_cast<int64_t>(N) - (i1 - i2) + 1;
  if (nb > PlacePoints(h->GetTaille())) return -1;
  // The source's points are copied out before this contour's block is cleared.
  std::vector<XPoint3> pts;
  pts.reserve(static_cast<size_t>(nb));
  for (int64_t k = 0; k < nb; ++k) {
    XPoint3 p;
    source->GetPt(&p, static_cast<uint32_t>((i1 + k) % N));
    pts.push_back(p);
  }
  if (RemplacerPolyligne(pts.data(), static_cast<int32_t>(nb), h->GetTaille()) != 0) return -1;
  RecalculNormal();
  FinConstruction(h);
  return 0;
}
