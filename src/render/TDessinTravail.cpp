// Drawing tied to the working plane: segments and boxes of the working plane (clipped by the view
// volume only, never by a cut or a section, so they stay visible in every view) and the pointer
// crosshair along the working plane's axes with its snap label on the rubber-band overlay.
#include <cmath>
#include <cstring>

#include "geometry/Geo2D.h"
#include "render/ProcDessinGL.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

constexpr double kLimitePoint = 2e20;

XVecteur3 Unitaire(XVecteur3 v) {
  v.Normer(1.0);
  return v;
}

}  // namespace

// The view list is the clip list of the view volume, whatever the clip type.
void TDessin::DrawSegTrav(const XPoint3& a, const XPoint3& b) {
  XPoint3 p = a, q = b;
  if (CouperSegment(GetClipVue(), p, q) != 1) return;
  TracerPiece(p, q, 1);
}

void TDessin::AddBufDrawOptBlocTrav(XPoint2* debut2, XPoint2* fin2, XPoint3* debut3, XPoint3* fin3,
                                    int32_t& count, const XPoint3& a, const XPoint3& b) const {
  if (a == b) return;
  const XPoint2 pa = fProj->Projette(a), pb = fProj->Projette(b);
  debut2[count] = pa;
  fin2[count] = pb;
  debut3[count] = a;
  fin3[count] = b;
  for (int32_t i = 0; i < count; ++i) {
    if ((debut2[i] == pa && fin2[i] == pb) || (debut2[i] == pb && fin2[i] == pa)) return;
  }
  ++count;
}

void TDessin::DrawOptBlocTrav(const XPoint3* c) {
  static constexpr int kAretes[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                         {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  XPoint2 d2[12], f2[12];
  XPoint3 d3[12], f3[12];
  int32_t n = 0;
  for (const auto& a : kAretes) AddBufDrawOptBlocTrav(d2, f2, d3, f3, n, c[a[0]], c[a[1]]);
  StartPath();
  for (int32_t i = 0; i < n; ++i) DrawSegTrav(d3[i], f3[i]);
  EndPath();
}

// The crosshair:
//  1. the label, when there is an overlay and a text: a green box beside the point and the text
//     in black;
//  2. a working plane facing the view with no turn: the vertical and horizontal lines through the
//     point across the last drawn rectangle;
//  3. a working plane seen edge-on in a parallel view: marker 3 at the point;
//  4. otherwise the working plane's horizontal and slope directions (turned by the angle) through
//     the point, each cut by the sides of the last drawn rectangle (within 0.1) and drawn between
//     the two crossings.
// Through OpenGL the crosshair is two GL lines along the plane's axes (ReticuleGL); a plane seen
// edge-on in a parallel view falls back to the marker here.
void TDessin::LineVH(const XPoint3* p, double angle, const char* label) {
  PlanProj travail, proj;
  fProj->GetPlanTravail(travail);
  fProj->GetPlanProj(proj);
  const XVecteur3 nw = Unitaire(travail.GetNormal()), np = Unitaire(proj.GetNormal());

  if (fReticuleContext != nullptr && label != nullptr && label[0] != '\0') {
    const XPoint2 q = fProj->Projette(*p);
    double dx, dy;
    UserToDeviceCoord(q.x, q.y, &dx, &dy);
    const double l = static_cast<double>(std::strlen(label));
    fReticuleContext->setFillColour(0.0, 0.8, 0.0, 0.8);
    fReticuleContext->fillRect(dx + 3, dy - 23, 8 * l + 6, 20);
    fReticuleContext->setFillColour(0.0, 0.0, 0.0, 1.0);
    std::u16string texte;
    for (const char* c = label; *c != '\0'; ++c)
      texte.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    fReticuleContext->showText(dx + 6, dy - 6, 0.0, 0.0, 1.0, "Times New Roman", 14.0, texte);
  }

  if (UseOpenGL() && ReticuleGL(*this, *p, angle)) return;
  if (std::fabs(p->x) > kLimitePoint || std::fabs(p->y) > kLimitePoint ||
      std::fabs(p->z) > kLimitePoint)
    return;
  StartPath();
  const Rect2& r = fRectUser;
  if (angle == 0.0 && (fProj->TravProjEgal() || fProj->TravProjParallele())) {
    const XPoint2 q = fProj->Projette(*p);
    MoveTo2(q.x, r.ymin, 1);
    LineTo2(q.x, r.ymax);
    MoveTo2(r.xmin, q.y, 1);
    LineTo2(r.xmax, q.y);
  } else if (np.EstPresqueOrtho(nw) && fProj->EstDeTypeAxo() != 0) {
    uint32_t type, largeur, couleur;
    GetPen(&type, &largeur, &couleur);
    DrawMarker(p, 3, couleur);
  } else {
    const double W = r.xmax - r.xmin;
    XVecteur3 X(W, 0.0, 0.0), Y(0.0, W, 0.0);
    const XVecteur3 h = nw ^ XVecteur3(0.0, 0.0, W);
    if (h.Norme() > 1e-5) {
      X = h;
      Y = nw ^ X;
    }
    if (angle != 0.0) {
      const double c = std::cos(angle), s = std::sin(angle);
      const XVecteur3 x = X * c + Y * s, y = X * -s + Y * c;
      X = x;
      Y = y;
    }
    const XPoint2 q = fProj->Projette(*p), qx = fProj->Projette(*p + X),
                  qy = fProj->Projette(*p + Y);
    const XPoint2 coins[5] = {XPoint2(r.xmin, r.ymin), XPoint2(r.xmin, r.ymax),
                              XPoint2(r.xmax, r.ymax), XPoint2(r.xmax, r.ymin),
                              XPoint2(r.xmin, r.ymin)};
    for (const XPoint2& autre : {qx, qy}) {
      XPoint2 garde[2];
      int nb = 0;
      for (int i = 0; i < 4 && nb < 2; ++i) {
        XPoint2 x;
        const int16_t code = IntDroit(q, autre, coins[i], coins[i + 1], x);
        if (code == 10 || code == 11) garde[nb++] = x;
      }
      if (nb == 2) {
        MoveTo2(garde[0].x, garde[0].y, 1);
        LineTo2(garde[1].x, garde[1].y);
      }
    }
  }
  EndPath();
}
