// The plane drawing device: coordinates and scale, drawing in user coordinates, passes and zoom
// animation, segment clipping (Cohen-Sutherland) and arcs (definition, step, clipping).
#include "render/TDessin2D.h"

#include <algorithm>
#include <cmath>

#include "foundation/Numeric.h"
#include "foundation/Palette.h"
#include "foundation/TObject.h"
#include "geometry/Geo2D.h"
#include "geometry/TMatrice3.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeuxPi = 2.0 * kPi;
constexpr double kLimiteUser = 1e20;

double Normalise(double a) {
  a = std::fmod(a, kDeuxPi);
  if (a < 0) a += kDeuxPi;
  return a;
}

}  // namespace

TDessin2D::TDessin2D() : fDrawing(0), fNum(1), fDen(1), fOldNum(1), fOldDen(1), fModeOpenGL(0) {}

TDessin2D::~TDessin2D() { CleanupOpenGL(); }

int16_t TDessin2D::ITDessinDevice(TView* owner, uint8_t printPens, uint8_t takeOpenGL) {
  const int16_t status = TDessinDevice::ITDessinDevice(owner, printPens, takeOpenGL);
  if (takeOpenGL != 0 && fPreference != nullptr && fPreference->fGreenParam != nullptr)
    fModeOpenGL = fPreference->fGreenParam->fModeOpenGL;
  return status;
}

bool TDessin2D::UseOpenGL() { return fImprimante == 0 && fModeOpenGL != 0 && fSansGL == 0; }

void TDessin2D::SetDrawArea(int16_t width, int16_t height) {
  fBornes = {0, 0, static_cast<double>(width), static_cast<double>(height)};
  XPoint2 a, b;
  DeviceToUserCoord(0, height, &a.x, &a.y);
  DeviceToUserCoord(width, 0, &b.x, &b.y);
  fRectUser = Rect2(a.x, a.y, b.x, b.y);
  fDrawArea = fRectUser;
  if (!gUseQuartz) {
    DevRectReel r = fBornes;
    GererPixMap(r);
  }
}

// =============================================================================================
// Coordinates and scale

int16_t TDessin2D::UserToDeviceCoord(double x, double y, double* dx, double* dy) const {
  const double k = GetEchelle();
  *dx = (x - fCentre.x) * fEchelleH * k + (fBornes.right - fBornes.left) / 2;
  *dy = (fBornes.bottom - fBornes.top) / 2 - (y - fCentre.y) * fEchelleV * k;
  return std::fabs(*dx) > kLimiteDevice || std::fabs(*dy) > kLimiteDevice ? 1 : 0;
}

int16_t TDessin2D::UserToDeviceCoord(const XPoint2* user, DevPointReel* device, int n) const {
  for (int i = 0; i < n; ++i)
    if (UserToDeviceCoord(user[i].x, user[i].y, &device[i].x, &device[i].y) != 0) return 1;
  return 0;
}

void TDessin2D::DeviceToUserCoord(double dx, double dy, double* x, double* y) const {
  const double k = GetEchelle();
  *x = std::clamp((dx - (fBornes.right - fBornes.left) / 2) / (k * fEchelleH) + fCentre.x,
                  -kLimiteUser, kLimiteUser);
  *y = std::clamp(fCentre.y - (dy - (fBornes.bottom - fBornes.top) / 2) / (k * fEchelleV),
                  -kLimiteUser, kLimiteUser);
}

void TDessin2D::DeviceToUserCoord(const DevPointReel* device, XPoint2* user, int n) const {
  for (int i = 0; i < n; ++i) DeviceToUserCoord(device[i].x, device[i].y, &user[i].x, &user[i].y);
}

// The candidate user rectangle is checked before anything is stored: both directions beyond the
// user limits, or more than 1000 device units per user unit, refuse the scale.
int16_t TDessin2D::SetScale(const XPoint2* centre, int32_t num, int32_t den, uint8_t remember) {
  if (centre == nullptr || std::fabs(centre->x) > kLimiteUser ||
      std::fabs(centre->y) > kLimiteUser || num < 1 || den < 1)
    return 1;
  const double r = static_cast<double>(den) / num;
  const double L = fBornes.left, T = fBornes.top, R = fBornes.right, B = fBornes.bottom;
  const double W = R - L, H = B - T;
  const Rect2 candidat(
      centre->x + (L - W / 2) * r / fEchelleH, centre->y - (B - H / 2) * r / fEchelleV,
      centre->x + (R - W / 2) * r / fEchelleH, centre->y - (T - H / 2) * r / fEchelleV);
  if ((candidat.xmin < -kLimiteUser || candidat.xmax > kLimiteUser) &&
      (candidat.ymin < -kLimiteUser || candidat.ymax > kLimiteUser))
    return 1;
  if (W == 0 || H == 0) return 0;
  if (!(1000 * std::fabs(candidat.xmax - candidat.xmin) > std::fabs(R - L) &&
        1000 * std::fabs(candidat.ymax - candidat.ymin) > std::fabs(B - T)))
    return 1;
  fRectUser = candidat;
  if (remember != 0) {
    fOldCentre = fCentre;
    fOldNum = fNum;
    fOldDen = fDen;
  }
  fCentre = *centre;
  fNum = num;
  fDen = den;
  fDrawArea = fRectUser;
  return 0;
}

int16_t TDessin2D::SetScale(const XPoint2* centre, uint8_t remember) {
  return SetScale(centre, fNum, fDen, remember);
}

int16_t TDessin2D::SetScale(const XPoint2* centre, double k, uint8_t remember) {
  int32_t num = 0, den = 1;
  if (convertirReelQuotientLong(k, &num, &den) != 0) return 1;
  return SetScale(centre, num, den, remember);
}

int16_t TDessin2D::SetScale(const XPoint2* p1, const XPoint2* p2, uint8_t remember) {
  const double dx = p2->x - p1->x, dy = p2->y - p1->y;
  if (dx == 0 && dy == 0) return 1;
  const XPoint2 centre((p1->x + p2->x) / 2, (p1->y + p2->y) / 2);
  double k;
  if (dy / (fRectUser.ymax - fRectUser.ymin) > dx / (fRectUser.xmax - fRectUser.xmin)) {
    if (dy == 0) return 1;
    k = fBornes.bottom / (std::fabs(dy) * fEchelleV);
  } else {
    if (dx == 0) return 1;
    k = fBornes.right / (std::fabs(dx) * fEchelleH);
  }
  return SetScale(&centre, k, remember);
}

int16_t TDessin2D::SetOldScale() {
  const XPoint2 centre = fCentre;
  const int32_t num = fNum, den = fDen;
  const XPoint2 ancien = fOldCentre;
  const int16_t status = SetScale(&ancien, fOldNum, fOldDen, 0);
  fOldCentre = centre;
  fOldNum = num;
  fOldDen = den;
  return status;
}

int32_t TDessin2D::PtPositionRect(const XPoint2* p) const {
  int32_t code = p->x < fDrawArea.xmin ? 1 : p->x > fDrawArea.xmax ? 2 : 0;
  if (p->y < fDrawArea.ymin)
    code += 4;
  else if (p->y > fDrawArea.ymax)
    code += 8;
  return code;
}

int16_t TDessin2D::IsInDrawArea(const XPoint2* p) const { return fDrawArea.Pnt2In(*p) ? 1 : 0; }

int16_t TDessin2D::IsInDrawArea(const XPoint2* p1, const XPoint2* p2) const {
  return fDrawArea.Pnt2In(*p1) && fDrawArea.Pnt2In(*p2) ? 1 : 0;
}

// =============================================================================================
// Drawing in user coordinates

void TDessin2D::MoveTo2(double x, double y, uint8_t force) {
  if (force == 0 && x == fPosition2.x && y == fPosition2.y) return;
  fPosition2 = XPoint2(x, y);
  if (fContexteCourant != nullptr) {
    ResetPen();
    double dx, dy;
    if (UserToDeviceCoord(x, y, &dx, &dy) == 0) fContexteCourant->moveToPoint(dx, dy);
  }
}

// Clipping decides only whether anything shows: what is drawn is the whole segment, so that its
// dashes keep their place.
void TDessin2D::LineTo2(double x, double y) {
  const XPoint2 in[2] = {fPosition2, XPoint2(x, y)};
  XPoint2 out[2];
  const int16_t clip = ClipSegment(in, out);
  DevPointReel d[2];
  if (clip == 1) {
    if (fContexteCourant != nullptr && UserToDeviceCoord(in, d, 2) == 0)
      fContexteCourant->moveToPoint(d[1].x, d[1].y);
  } else if (UserToDeviceCoord(in, d, 2) == 0) {
    ResetPen();
    if (fContexteCourant == nullptr) {
      DrawStyledLine(&d[0], &d[1]);
    } else if (fCheminOuvert) {
      fContexteCourant->addLineToPoint(d[1].x, d[1].y);
    } else {
      fContexteCourant->beginPath();
      DrawStyledLine(&d[0], &d[1]);
      fContexteCourant->strokePath();
    }
  }
  fPosition2 = in[1];
}

void TDessin2D::PreparerLignes(const XPoint2* points, int32_t n, LignePreparee* lignes) const {
  for (int32_t i = 0; i + 1 < n; ++i) {
    const XPoint2 in[2] = {points[i], points[i + 1]};
    XPoint2 out[2];
    LignePreparee& l = lignes[i];
    DevPointReel d[2];
    l.montree = ClipSegment(in, out) != 1 && UserToDeviceCoord(in, d, 2) == 0;
    if (!l.montree) continue;
    l.device = {d[0], d[1], arrondit(d[0].x), arrondit(d[0].y), arrondit(d[1].x), arrondit(d[1].y)};
  }
}

// On a context, LineTo2 itself; on a port, a line the view does not show draws nothing.
void TDessin2D::TracerLignesPreparees(const XPoint2* points, int32_t n,
                                      const LignePreparee* lignes) {
  if (n <= 0) return;
  if (fContexteCourant != nullptr) {
    MoveTo2(points[0].x, points[0].y, 1);
    for (int32_t i = 1; i < n; ++i) LineTo2(points[i].x, points[i].y);
    return;
  }
  for (int32_t i = 0; i + 1 < n; ++i)
    if (lignes[i].montree) DrawLigneDevice(lignes[i].device);
  fPosition2 = points[n - 1];
}

bool TDessin2D::TracerPixelsPrepares(const platform::gfx::PixelGrid& grille,
                                     const uint32_t* pixels, size_t n, platform::gfx::IntPoint fin,
                                     const XPoint2& dernier) {
  if (!PoserPixels(grille, pixels, n, fin)) return false;
  fPosition2 = dernier;
  return true;
}

// The first point is a forced move, so that inside an open context path the segment does not join
// the point drawn before it.
void TDessin2D::DrawSeg(const XPoint2& a, const XPoint2& b) {
  MoveTo2(a.x, a.y, 1);
  LineTo2(b.x, b.y);
}

void TDessin2D::DrawPLine(const XPoint2* points, int n) {
  if (n <= 0) return;
  MoveTo2(points[0].x, points[0].y, 1);
  for (int i = 1; i < n; ++i) LineTo2(points[i].x, points[i].y);
}

void TDessin2D::DrawRect(const Rect2* r) {
  MoveTo2(r->xmin, r->ymin, 1);
  LineTo2(r->xmax, r->ymin);
  LineTo2(r->xmax, r->ymax);
  LineTo2(r->xmin, r->ymax);
  LineTo2(r->xmin, r->ymin);
}

void TDessin2D::FillArea(const XPoint2* points, int n) {
  if (n <= 0) return;
  Rect2 boite(points[0].x, points[0].y, points[0].x, points[0].y);
  for (int i = 1; i < n; ++i) boite.AddPnt2(points[i]);
  if (fDrawArea.xmin > boite.xmax || fDrawArea.ymin > boite.ymax || boite.xmin > fDrawArea.xmax ||
      boite.ymin > fDrawArea.ymax)
    return;
  if (n > GetNBPointsMaxContour()) return;
  XPoint2* tampon = nullptr;
  if (gBuffer2ForArea == nullptr || gBuffer2ForArea->Lock(tampon) != 0) return;
  std::copy(points, points + n, tampon);
  DrawFillArea(tampon, n);
  gBuffer2ForArea->Unlock();
}

void TDessin2D::DrawFillArea(XPoint2* points, int n) {
  auto* device = reinterpret_cast<DevPointReel*>(points);
  for (int i = 0; i < n; ++i) {
    DevPointReel d;
    if (UserToDeviceCoord(points[i].x, points[i].y, &d.x, &d.y) != 0) return;
    device[i] = d;
  }
  FillAreaRc(static_cast<uint16_t>(n), reinterpret_cast<double*>(device));
}

// Markers are 2 device units from their point, drawn solid and thin in their own colour.
int32_t TDessin2D::DrawMarker(const XPoint2* p, int kind, uint32_t colour) {
  if (fDrawArea.Pnt2Out(*p)) return PtPositionRect(p);
  double x, y;
  UserToDeviceCoord(p->x, p->y, &x, &y);
  uint32_t type, width, couleur;
  GetPen(&type, &width, &couleur);
  SelectPen(0, 0, colour);
  auto ligne = [this](double x0, double y0, double x1, double y1) {
    MoveToRc(x0, y0);
    LineToRc(x1, y1);
  };
  auto plus = [&] {
    ligne(x - 2, y, x + 2, y);
    ligne(x, y - 2, x, y + 2);
  };
  auto croix = [&] {
    ligne(x - 2, y - 2, x + 2, y + 2);
    ligne(x - 2, y + 2, x + 2, y - 2);
  };
  switch (kind) {
    case 1: plus(); break;
    case 2: croix(); break;
    case 3:
      plus();
      croix();
      break;
    case 4: DrawPoint(x, y); break;
    case 5: {
      DevPointReel d[5] = {{x - 2, y}, {x, y + 2}, {x + 2, y}, {x, y - 2}, {x - 2, y}};
      DrawPLineRc(d, 5);
      break;
    }
    case 6: {
      DevPointReel d[5] = {
          {x - 2, y + 2}, {x + 2, y + 2}, {x + 2, y - 2}, {x - 2, y - 2}, {x - 2, y + 2}};
      DrawPLineRc(d, 5);
      break;
    }
    case 7: {
      double xy[8] = {x - 1, y + 1, x + 1, y + 1, x + 1, y - 1, x - 1, y - 1};
      FillAreaRc(4, xy);
      break;
    }
    default: break;
  }
  fType = static_cast<int32_t>(type);
  fEpaisseur = static_cast<int32_t>(width);
  fCouleur = couleur;
  return 0;
}

// Seventeen rectangles from one to the other, each drawn twice in exclusive-or: once when it
// comes, once six steps later, so that a trail of six shows and the screen ends as it was.
Rect2 TDessin2D::EtapeZoomRect(const Rect2& from, const Rect2& to, int i, uint8_t accelerate) {
  const double dxmin = to.xmin - from.xmin, dxmax = to.xmax - from.xmax;
  const double dymin = to.ymin - from.ymin, dymax = to.ymax - from.ymax;
  const int f = accelerate != 0 ? i * (i + 1) / 2 : i * (33 - i) / 2;
  return Rect2(from.xmin + dxmin * f / 136, from.ymin + dymin * f / 136,
               from.xmax + dxmax * f / 136, from.ymax + dymax * f / 136);
}

void TDessin2D::ZoomRect(const Rect2* from, const Rect2* to, uint8_t accelerate) {
  SetWrMode(kModeInverse);
  SelectPen(0, 0, ColorFromClut(0));
  Rect2 rects[17];
  auto trace = [this](const Rect2& r) {
    StartPath();
    DrawRect(&r);
    EndPath();
  };
  for (int i = 0; i <= 22; ++i) {
    if (i <= 16) {
      rects[i] = EtapeZoomRect(*from, *to, i, accelerate);
      trace(rects[i]);
    }
    if (i > 5) trace(rects[i - 6]);
  }
}

// =============================================================================================
// Passes

void TDessin2D::BeginDrawing(uint8_t erase) {
  if (gUseQuartz) {
    fViewContext = fPort;
    if (fViewContext != nullptr) {
      // The clip lives in a state of its own, so that lifting it gives back the clip the port
      // came with (a window's view is clipped to its own area).
      fViewContext->saveState();
      fViewContext->clipToRect(fBornes.left, fBornes.top, fBornes.right - fBornes.left,
                               fBornes.bottom - fBornes.top);
      fViewContext->setShouldAntialias(false);
    }
    SetCurrentCGContext(fViewContext);
  }
  if (UseOpenGL()) SetupOpenGL();
  fDrawing = 1;
  fPhase = 0;
  ApplyBackGroundColor();
  if (fImprimante == 0 && (fOffScreen != nullptr || fPort != nullptr))
    platform::gfx::setCurrentPort(fOffScreen != nullptr ? fOffScreen : fPort);
  const Rect2& r = erase == 1 ? fDrawArea : fRectUser;
  DevPointReel d[2];
  const XPoint2 coins[2] = {XPoint2(r.xmin, r.ymax), XPoint2(r.xmax, r.ymin)};
  if (UserToDeviceCoord(coins, d, 2) == 0) {
    fRectDevice = {d[0].x, d[0].y, d[1].x, d[1].y};
    if (erase == 1) EraseRectRc(&fRectDevice);
  } else {
    fRectDevice = {0, 0, 0, 0};
  }
  PenNotApplied();
  fType = 0;
  fEpaisseur = 0;
  fCouleur = ColorFromClut(0);
  fBrosse = 0;
  fWrMode = kModeCopie;
  ResetFlushPixMapTime();
}

void TDessin2D::EndDrawing(BaseDD*) {
  fDrawing = 0;
  if (!UseOpenGL()) FlushPixMap(1);
  if (fPort != nullptr) platform::gfx::setCurrentPort(fPort);
  fDrawArea = fRectUser;
  if (fViewContext != nullptr) {
    fViewContext->flush();
    fViewContext->restoreState();
    fViewContext = nullptr;
    fContexteCourant = nullptr;
  }
}

// =============================================================================================
// Clipping and arcs

// Cohen-Sutherland: an end outside is moved to the border it lies beyond (left, right, below,
// above, in this priority) until both ends are in or both lie beyond the same side.
int16_t TDessin2D::ClipSegment(const XPoint2* in, XPoint2* out) const {
  out[0] = in[0];
  out[1] = in[1];
  XPoint2 p[2] = {in[0], in[1]};
  int32_t c[2] = {PtPositionRect(&p[0]), PtPositionRect(&p[1])};
  if (c[0] == 0 && c[1] == 0) return 0;
  for (;;) {
    if ((c[0] & c[1]) != 0) {
      out[0] = p[0], out[1] = p[1];
      return 1;
    }
    if ((c[0] | c[1]) == 0) {
      out[0] = p[0], out[1] = p[1];
      return -1;
    }
    const int i = c[0] != 0 ? 0 : 1;
    XPoint2& q = p[i];
    const XPoint2& o = p[1 - i];
    if (c[i] & 1) {
      q.y += (fDrawArea.xmin - q.x) * (o.y - q.y) / (o.x - q.x);
      q.x = fDrawArea.xmin;
    } else if (c[i] & 2) {
      q.y += (fDrawArea.xmax - q.x) * (o.y - q.y) / (o.x - q.x);
      q.x = fDrawArea.xmax;
    } else if (c[i] & 4) {
      q.x += (fDrawArea.ymin - q.y) * (o.x - q.x) / (o.y - q.y);
      q.y = fDrawArea.ymin;
    } else {
      q.x += (fDrawArea.ymax - q.y) * (o.x - q.x) / (o.y - q.y);
      q.y = fDrawArea.ymax;
    }
    c[i] = PtPositionRect(&q);
  }
}

int16_t TDessin2D::DefArc(const XPoint2* c, const XPoint2* s, const XPoint2* e, XPoint2* start,
                          XPoint2* end, double* a0, double* a1, double* r) {
  *r = std::hypot(s->x - c->x, s->y - c->y);
  if (s->x == e->x && s->y == e->y) {
    *a0 = 0;
    *a1 = kDeuxPi;
    *start = XPoint2(c->x + *r, c->y);
  } else {
    if ((s->x == c->x && s->y == c->y) || (e->x == c->x && e->y == c->y)) return -1;
    *a0 = Normalise(std::atan2(s->y - c->y, s->x - c->x));
    *a1 = Normalise(std::atan2(e->y - c->y, e->x - c->x));
    *start = *s;
  }
  *end = XPoint2(c->x + *r * std::cos(*a1), c->y + *r * std::sin(*a1));
  if (*a0 > *a1) *a0 -= kDeuxPi;
  return 0;
}

// One piece per 5 device units of arc length (plus one), at least one degree a piece, at most 36
// pieces.
double TDessin2D::ArcInc(double sweep, double r) const {
  const double d = r * fEchelleH * GetEchelle() * sweep / 5 + 1;
  const double step = std::max(0.017453292, sweep / d);
  const int32_t n = arrondit(sweep / step);
  if (n <= 1) return 0;
  return sweep / std::min(n, 36);
}

void TDessin2D::TriExtraction(double* angles, int last, XPoint2* points) {
  for (int m = last; m >= 1; --m) {
    int k = 0;
    for (int i = 1; i <= m; ++i)
      if (angles[i] > angles[k]) k = i;
    std::swap(angles[k], angles[m]);
    std::swap(points[k], points[m]);
  }
}

void TDessin2D::ClipArc(const XPoint2* c, const XPoint2* s, const XPoint2* e, int* count,
                        XPoint2* ends, double* angles, double* r) const {
  ClipArcCommun(c, s, e, count, ends, angles, r, nullptr);
}

void TDessin2D::ClipArc(const XPoint2* c, const XPoint2* s, const XPoint2* e, int* count,
                        XPoint2* ends, double* angles, double* r, const XPoint2* quad) const {
  ClipArcCommun(c, s, e, count, ends, angles, r, quad);
}

// The crossings of the circle with the borders (the draw area's lines at their truncated
// coordinates, or the quadrilateral's edges) that lie on the arc, ordered by angle, cut the arc
// into pieces that alternate in and out, starting from the start point's side.
void TDessin2D::ClipArcCommun(const XPoint2* c, const XPoint2* s, const XPoint2* e, int* count,
                              XPoint2* ends, double* angles, double* r, const XPoint2* quad) const {
  *count = 0;
  *r = std::hypot(s->x - c->x, s->y - c->y);
  const double R = *r;
  const Rect2 boite(c->x - R, c->y - R, c->x + R, c->y + R);
  const Rect2& A = fDrawArea;
  if (quad == nullptr &&
      (boite.xmin > A.xmax || boite.xmax < A.xmin || boite.ymin > A.ymax || boite.ymax < A.ymin))
    return;
  double a0, a1;
  XPoint2 P0;
  if (s->x == e->x && s->y == e->y) {
    a0 = 0, a1 = kDeuxPi, P0 = XPoint2(c->x + R, c->y);
  } else {
    if ((s->x == c->x && s->y == c->y) || (e->x == c->x && e->y == c->y)) return;
    a0 = Normalise(std::atan2(s->y - c->y, s->x - c->x));
    a1 = Normalise(std::atan2(e->y - c->y, e->x - c->x));
    P0 = *s;
  }
  const XPoint2 P1(c->x + R * std::cos(a1), c->y + R * std::sin(a1));
  auto dedans = [&](const XPoint2& p) {
    return quad == nullptr ? A.Pnt2In(p) : PtInOnRgn(p, quad, 4);
  };

  XPoint2 pts[8];
  double th[8];
  int n = 0;
  auto noter = [&](const XPoint2& p) {
    th[n] = Normalise(std::atan2(p.y - c->y, p.x - c->x));
    pts[n++] = p;
  };
  if (quad != nullptr) {
    for (int k = 0; k < 4; ++k) {
      XPoint2 x[2];
      const int16_t m = IntersectionCercleSegment(quad[k], quad[(k + 1) % 4], *c, R, x);
      for (int j = 0; j < m && n < 8; ++j) noter(x[j]);
    }
  } else if (!(boite.xmin >= A.xmin && boite.xmax <= A.xmax && boite.ymin >= A.ymin &&
               boite.ymax <= A.ymax)) {
    for (double Y : {std::trunc(A.ymax), std::trunc(A.ymin)}) {
      const double q = (Y - c->y) / R;
      if (!(-1 < q && q < 1)) continue;
      const double t = std::asin(q);
      for (double u : {t, kPi - t}) {
        const double x = std::trunc(c->x + R * std::cos(u));
        if (A.xmin <= x && x <= A.xmax) {
          th[n] = Normalise(u);
          pts[n++] = XPoint2(x, Y);
        }
      }
    }
    for (double X : {std::trunc(A.xmax), std::trunc(A.xmin)}) {
      const double q = (X - c->x) / R;
      if (!(-1 < q && q < 1)) continue;
      const double t = std::acos(q);
      for (double u : {t, -t}) {
        const double y = std::trunc(c->y + R * std::sin(u));
        if (A.ymin <= y && y <= A.ymax) {
          th[n] = Normalise(u);
          pts[n++] = XPoint2(X, y);
        }
      }
    }
  }
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const bool garde = a1 > a0 ? (a0 < th[i] && th[i] < a1)
                               : ((a0 < th[i] && th[i] <= kDeuxPi) || (0 <= th[i] && th[i] < a1));
    if (!garde) continue;
    th[m] = th[i] > a1 ? th[i] - kDeuxPi : th[i];
    pts[m++] = pts[i];
  }
  if (m >= 2) TriExtraction(th, m - 1, pts);
  if (a0 > a1) a0 -= kDeuxPi;

  auto piece = [&](const XPoint2& p, const XPoint2& q, double t0, double t1) {
    ends[2 * *count] = p;
    ends[2 * *count + 1] = q;
    angles[2 * *count] = t0;
    angles[2 * *count + 1] = t1;
    ++*count;
  };
  const bool in0 = dedans(P0), in1 = dedans(P1);
  if (m == 0) {
    if (in0 || in1) piece(P0, P1, a0, a1);
    return;
  }
  if (in0) piece(P0, pts[0], a0, th[0]);
  for (int j = in0 ? 1 : 0; j + 1 < m; j += 2) piece(pts[j], pts[j + 1], th[j], th[j + 1]);
  if (in1) piece(pts[m - 1], P1, th[m - 1], a1);
}
