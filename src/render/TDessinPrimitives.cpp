// The model device's 3D primitives: every point goes through the current projection into user
// coordinates and is drawn by the plane device. Segments are cut by the current clip list first
// (none: uncut) and bent into at most 10 points where the projection curves them; arcs are drawn
// as one device arc, a rectangle arc or a polyline of at most 36 steps.
#include <algorithm>
#include <cmath>
#include <utility>

#include "database/ElemBase.h"
#include "foundation/Palette.h"
#include "geometry/Geo3D.h"
#include "geometry/GeoEspace.h"
#include "geometry/Parallelepipede.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "params/PreferenceApp.h"
#include "render/ProcAction.h"
#include "render/ProcDessinGL.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Below this ratio of pixel size to radius (about 114.6 pixels of radius) a port arc is used.
constexpr double kRapportArcPort = 0.008726646259971648;

}  // namespace

int16_t TDessin::User3ToDeviceCoord(const XPoint3* points, DevPointReel* device, int n) const {
  if (fProj == nullptr) return 1;
  for (int i = 0; i < n; ++i) {
    const XPoint2 p = fProj->Projette(points[i]);
    if (UserToDeviceCoord(p.x, p.y, &device[i].x, &device[i].y) != 0) return 1;
  }
  return 0;
}

void TDessin::MoveTo(const XPoint3* p) {
  const XPoint2 q = fProj->Projette(*p);
  MoveTo2(q.x, q.y, 1);
}

void TDessin::LineTo(const XPoint3* p) {
  const XPoint2 q = fProj->Projette(*p);
  LineTo2(q.x, q.y);
}

void TDessin::DrawPLine(const XPoint3* points, int n, uint8_t closed) {
  if (n <= 0) return;
  if (closed != 0) {
    MoveTo(&points[n - 1]);
    for (int i = 0; i < n; ++i) LineTo(&points[i]);
  } else {
    MoveTo(&points[0]);
    for (int i = 1; i < n; ++i) LineTo(&points[i]);
  }
}

// The list cuts the segment into visible pieces, given as fixed-point positions along it (0 the
// first end, CoupSeg::kPlein the second); only a single piece is kept. No list: the segment whole.
int32_t TDessin::CouperSegment(EqListe* clip, XPoint3& a, XPoint3& b) const {
  if (clip == nullptr) return 1;
  CoupSegT<8> coupe;
  const XPoint3 deux[2] = {a, b};
  clip->Couper(deux, coupe);
  const CodeVue etat = coupe.VisibleGlobal();
  if (etat == kCodeVI) return 1;
  if (etat != kCodePA || coupe.GetNbSousSegment() != 1) return 0;
  const double t0 = static_cast<double>(coupe.GetDebutSousSegment(0)) / CoupSeg::kPlein;
  const double t1 = static_cast<double>(coupe.GetFinSousSegment(0)) / CoupSeg::kPlein;
  const XVecteur3 v = b - a;
  const XPoint3 debut = a;
  a = debut + v * t0;
  b = debut + v * t1;
  return 1;
}

void TDessin::TracerPiece(const XPoint3& a, const XPoint3& b, uint8_t force) {
  XPoint2 points[kPointsSegment + 2];
  TracerPoints(points, ProjetterSegment(a, b, points), force);
}

void TDessin::TracerPoints(const XPoint2* points, int32_t n, uint8_t force) {
  MoveTo2(points[0].x, points[0].y, force);
  for (int32_t i = 1; i < n; ++i) LineTo2(points[i].x, points[i].y);
}

int32_t TDessin::ProjetterSegment(const XPoint3& a, const XPoint3& b, XPoint2* points) const {
  return fProj->Projetter(a, b, points, kPointsSegment);
}

// Through OpenGL a segment is one GL line, whole whatever the clip volume.
int16_t TDessin::DrawSeg(const XPoint3& a, const XPoint3& b, uint8_t force) {
  if (UseOpenGL() && SegmentGL(*this, a, b)) return 0;
  XPoint3 p = a, q = b;
  if (CouperSegment(fClipCourant, p, q) != 1) return 0;
  TracerPiece(p, q, force);
  return 0;
}

void TDessin::DrawSeg(double x1, double y1, double z1, double x2, double y2, double z2) {
  DrawSeg(XPoint3(x1, y1, z1), XPoint3(x2, y2, z2), 1);
}

void TDessin::DrawSegSansClip(const XPoint3& a, const XPoint3& b) {
  StartPath();
  TracerPiece(a, b, 1);
  EndPath();
}

void TDessin::DrawSegPrepare(const XPoint2* points, int32_t n, const LignePreparee* lignes) {
  StartPath();
  TracerLignesPreparees(points, n, lignes);
  EndPath();
}

void TDessin::DrawParallelepipede(const Parallelepipede* box) {
  const XPoint3& m = box->fMin;
  const XPoint3& M = box->fMax;
  const double xs[4] = {m.x, M.x, M.x, m.x}, ys[4] = {m.y, m.y, M.y, M.y};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    DrawSeg(XPoint3(xs[i], ys[i], m.z), XPoint3(xs[j], ys[j], m.z), 1);
  }
  if (IsProjVerticale()) return;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    DrawSeg(XPoint3(xs[i], ys[i], M.z), XPoint3(xs[j], ys[j], M.z), 1);
  }
  for (int i = 0; i < 4; ++i) DrawSeg(XPoint3(xs[i], ys[i], m.z), XPoint3(xs[i], ys[i], M.z), 1);
}

// Arc through three points:
//  1. aligned points give marker 4 at p1;
//  2. the circle's normal n = (p1 - p3) ^ (p2 - p3) is turned so that the counter-clockwise sweep
//     from the start to the end passes through p3, and becomes the projection's working plane for
//     the time of the call;
//  3. face-on, the arc is drawn in the view: a marker when its box is under 0.1 pixel, one device
//     arc on a context, a port rectangle arc for small thin solid arcs, else a polyline;
//  4. oblique, the arc is walked in its own plane and each point projected, so that the view draws
//     it as an ellipse or a perspective curve; a full circle seen edge-on in a parallel view is
//     one segment across its diameter.
int16_t TDessin::DrawArc(const XPoint3* p1, const XPoint3* p2, const XPoint3* p3, int full) {
  uint32_t type, largeur, couleur;
  GetPen(&type, &largeur, &couleur);
  XPoint3 centre;
  if (!CentreCercle3Pt(*p1, *p2, *p3, centre)) {
    StartPath();
    DrawMarker(p1, 4, couleur);
    EndPath();
    return 0;
  }
  PlanProj ancien;
  fProj->GetPlanTravail(ancien);
  XVecteur3 n = (*p1 - *p3) ^ (*p2 - *p3);
  XPoint3 debut = *p1, fin = *p2;
  if (full == 0) {
    XPoint3 o;
    XVecteur3 np;
    fProj->GetPlanProj(o, np);
    if (np * n >= 0.0) {
      debut = *p2;
      fin = *p1;
      n = -n;
    }
  } else {
    fin = *p1;
  }
  fProj->InitTravail(centre, n);

  if (fProj->TravProjParallele()) {
    fProj->InitTravail(ancien);
    const XPoint2 c = fProj->Projette(centre), s = fProj->Projette(debut), e = fProj->Projette(fin);
    XPoint2 ps, pe;
    double a0, a1, r;
    if (DefArc(&c, &s, &e, &ps, &pe, &a0, &a1, &r) != 0) return 0;
    DevPointReel coins[2];
    const XPoint2 boite[2] = {XPoint2(c.x - r, c.y + r), XPoint2(c.x + r, c.y - r)};
    if (UserToDeviceCoord(boite, coins, 2) == 0) {
      const double w = coins[1].x - coins[0].x, h = coins[1].y - coins[0].y;
      if (std::fabs(w) < 0.1 || std::fabs(h) < 0.1) {
        DrawMarker(&centre, 4, couleur);
        return 0;
      }
      DevPointReel dc;
      if (fContexteCourant != nullptr) {
        if (UserToDeviceCoord(c.x, c.y, &dc.x, &dc.y) == 0) {
          StartPath();
          DrawArcRc(dc, r * fNum / fDen, a0, a1);
          EndPath();
          return 0;
        }
      } else if (std::fabs(w) < 8192 && std::fabs(h) < 8192 && type == 0 && largeur == 0 &&
                 (full != 0 || GetPixelTaille() / r > kRapportArcPort)) {
        DevPointReel ds, de;
        if (UserToDeviceCoord(ps.x, ps.y, &ds.x, &ds.y) == 0 &&
            UserToDeviceCoord(pe.x, pe.y, &de.x, &de.y) == 0) {
          DevRectReel rect = {coins[0].x, coins[0].y, coins[1].x, coins[1].y};
          double angles[2] = {a0, a1};
          if (DrawArcRc(&rect, &ds, &de, angles) == 0) return 0;
        }
      }
    }
    // A polyline: the start, the steps while below the end angle, the end.
    DevPointReel points[40];
    uint16_t k = 0;
    auto ajouter = [&](double x, double y) {
      DevPointReel d;
      if (UserToDeviceCoord(x, y, &d.x, &d.y) == 0 && k < 40) points[k++] = d;
    };
    ajouter(ps.x, ps.y);
    const double pas = ArcInc(a1 - a0, r);
    if (pas > 0)
      for (double a = a0 + pas; a < a1; a += pas)
        ajouter(c.x + r * std::cos(a), c.y + r * std::sin(a));
    ajouter(pe.x, pe.y);
    DrawPLineRc(points, k);
    return 0;
  }

  // Oblique: the circle's own plane as a local parallel view through the centre.
  PlanProj local;
  local.Init(centre, n);
  if (full != 0 && fProj->TravProjOrtho() && fProj->EstDeTypeAxo() != 0) {
    fProj->InitTravail(ancien);
    // Edge-on: the diameter across the view. The radius is kept exact, and the diameter lies
    // along the view direction crossed with the circle's normal.
    const double r = Distance(centre, *p1);
    XPoint3 o;
    XVecteur3 vue;
    fProj->GetPlanProj(o, vue);
    XVecteur3 u = vue ^ n;
    u.Normer(1.0);
    const XPoint3 a = centre - u * r, b = centre + u * r;
    StartPath();
    MoveTo(&a);
    LineTo(&b);
    EndPath();
    return 0;
  }
  fProj->InitTravail(ancien);
  const XPoint2 c = local.Converti(centre);
  XPoint2 s = local.Converti(debut), e = local.Converti(fin);
  XPoint2 ps, pe;
  double a0, a1, r;
  if (DefArc(&c, &s, &e, &ps, &pe, &a0, &a1, &r) != 0) return 0;
  // The orientation chosen against the view holds in the view's own frame; the local frame may
  // turn the other way. The arc is the one that passes through p3: when the sweep misses it, the
  // arc runs from the other end.
  if (full == 0) {
    const XPoint2 m = local.Converti(*p3);
    double a3 = std::atan2(m.y - c.y, m.x - c.x);
    while (a3 < a0) a3 += 2.0 * kPi;
    while (a3 >= a0 + 2.0 * kPi) a3 -= 2.0 * kPi;
    if (a3 > a1) {
      std::swap(s, e);
      if (DefArc(&c, &s, &e, &ps, &pe, &a0, &a1, &r) != 0) return 0;
    }
  }
  StartPath();
  const XPoint3 d3 = local.Converti(ps);
  MoveTo(&d3);
  const double pas = ArcInc(a1 - a0, r);
  if (pas > 0)
    for (double a = a0 + pas; a < a1; a += pas) {
      const XPoint3 q = local.Converti(XPoint2(c.x + r * std::cos(a), c.y + r * std::sin(a)));
      LineTo(&q);
    }
  const XPoint3 f3 = local.Converti(pe);
  LineTo(&f3);
  EndPath();
  return 0;
}

void TDessin::DrawMarker(const XPoint3* p, int kind, uint32_t colour) {
  if (fClipCourant != nullptr) {
    EqPers* premier = fClipCourant->GetFirst();
    if (premier != nullptr && premier->ExactVoirP(*p) == kCodeCA) return;
  }
  const XPoint2 q = fProj->Projette(*p);
  TDessin2D::DrawMarker(&q, kind, colour);
}

void TDessin::FillArea(const XPoint3* points, int n) {
  XPoint2* tampon = nullptr;
  if (n <= 0 || n > GetNBPointsMaxContour()) return;
  if (gBuffer1ForArea == nullptr || gBuffer1ForArea->Lock(tampon) != 0) return;
  for (int i = 0; i < n; ++i) tampon[i] = fProj->Projette(points[i]);
  TDessin2D::FillArea(tampon, n);
  gBuffer1ForArea->Unlock();
}

void TDessin::FillAreaProjetee(const XPoint2* points, int n) {
  XPoint2* tampon = nullptr;
  if (n <= 0 || n > GetNBPointsMaxContour()) return;
  if (gBuffer1ForArea == nullptr || gBuffer1ForArea->Lock(tampon) != 0) return;
  std::copy(points, points + n, tampon);
  TDessin2D::FillArea(tampon, n);
  gBuffer1ForArea->Unlock();
}

namespace {

// The segments of the arrow of 30 pixels from p along v, handed to `seg` (v is scaled in place).
template <class Seg>
void SegmentsVecteur(const Projection& proj, int32_t num, int32_t den, const XPoint3& p,
                     XVecteur3& v, Seg seg) {
  const double L = static_cast<double>((30 * static_cast<int64_t>(den)) / num);
  v.Normer(L);
  const XPoint3 t = p + v;
  seg(p, t);
  XPoint3 o;
  XVecteur3 np;
  proj.GetPlanProj(o, np);
  XVecteur3 w1 = v ^ np;
  if (w1.EstVide()) {
    PlanProj travail;
    proj.GetPlanTravail(travail);
    w1 = travail.GetX();
  }
  w1.Normer(L / 10);
  XVecteur3 k = -v;
  k.Normer(0.866 * L / 5);
  XVecteur3 w2 = v ^ w1;
  w2.Normer(L / 10);
  seg(t + k - w1, t);
  seg(t + k + w1, t);
  // The projection plane's normal points toward the observer: an arrow coming toward the viewer
  // shows the cone of its head.
  np.Normer(1.0);
  XVecteur3 vn = v;
  vn.Normer(1.0);
  if (np * vn > 0.1) {
    XPoint3 precedent = t + k + w1;
    for (int i = 1; i <= 8; ++i) {
      const double a = i * kPi / 4;
      const XPoint3 q = t + k + w1 * std::cos(a) + w2 * std::sin(a);
      seg(precedent, q);
      seg(q, t);
      precedent = q;
    }
  }
}

}  // namespace

void TDessin::DrawVecteur(const XPoint3* p, XVecteur3* v) {
  StartPath();
  SegmentsVecteur(*fProj, fNum, fDen, *p, *v,
                  [this](const XPoint3& a, const XPoint3& b) { DrawSeg(a, b, 1); });
  EndPath();
}

void TDessin::DoExplosionVecteur(ProcAction& sink, const XPoint3& p, XVecteur3& v) const {
  SegmentsVecteur(*fProj, fNum, fDen, p, v,
                  [&sink](const XPoint3& a, const XPoint3& b) { sink.ActionSeg(a, b); });
}

void TDessin::VisualiseCible() {
  XPoint3 cible;
  XVecteur3 n;
  fProj->GetPlanProj(cible, n);
  const uint32_t couleur = CouleurSelection();
  SelectPen(2, 0, couleur);
  StartPath();
  DrawSeg(cible, cible, 1);
  DrawMarker(&cible, 1, couleur);
  EndPath();
}

namespace {

// The pixel segments of one block kept so far (at most 32): a segment is kept when one of its
// ends converted, its two pixel ends differ and no kept segment has the same ends in either order.
class PixelsGardes {
 public:
  struct Pixels {
    double x0, y0, x1, y1;
  };
  bool Plein() const { return nb_ >= 32; }
  int32_t Nombre() const { return nb_; }
  // The ends a and b come rounded to whole pixels.
  bool Garder(const DevPointReel& a, bool okA, const DevPointReel& b, bool okB, Pixels& p) {
    if (!okA && !okB) return false;
    p = {a.x, a.y, b.x, b.y};
    if (p.x0 == p.x1 && p.y0 == p.y1) return false;
    // Compared with its ends in one order, the lower end first.
    const bool ordre = p.x0 < p.x1 || (p.x0 == p.x1 && p.y0 < p.y1);
    const Pixels c = ordre ? p : Pixels{p.x1, p.y1, p.x0, p.y0};
    for (int32_t j = 0; j < nb_; ++j) {
      const Pixels& q = traces_[j];
      if (q.x0 == c.x0 && q.y0 == c.y0 && q.x1 == c.x1 && q.y1 == c.y1) return false;
    }
    traces_[nb_++] = c;
    return true;
  }

 private:
  Pixels traces_[32];  // the kept segments, lower end first
  int32_t nb_ = 0;
};

}  // namespace

// Each kept segment is one path, solid and thin, in its own colour.
void TDessin::TracerPixels(double x0, double y0, double x1, double y1, uint32_t couleur) {
  StartPath();
  SelectPen(0, 0, couleur);
  MoveToRc(x0, y0);
  LineToRc(x1, y1);
  EndPath();
}

// The block's segments, deduplicated in whole device pixels: each segment is cut by the current
// clip list (only a single visible piece is kept), its ends projected, converted and rounded (the
// ends the segments share once), then kept or not as above.
int32_t TDessin::DrawSegmentsUniques(const XPoint3* debut, const XPoint3* fin,
                                     const uint32_t* couleurs, int32_t n) {
  uint32_t type, largeur, couleur;
  GetPen(&type, &largeur, &couleur);
  struct Converti {
    XPoint3 p;
    DevPointReel d;
    bool ok;
  };
  Converti vus[64];
  int32_t nbVus = 0;
  const auto convertir = [&](const XPoint3& p, DevPointReel& d) {
    for (int32_t j = 0; j < nbVus; ++j)
      if (vus[j].p.x == p.x && vus[j].p.y == p.y && vus[j].p.z == p.z) {
        d = vus[j].d;
        return vus[j].ok;
      }
    const XPoint2 q = fProj->Projette(p);
    const bool ok = UserToDeviceCoord(q.x, q.y, &d.x, &d.y) == 0;
    d = {std::rint(d.x), std::rint(d.y)};
    if (nbVus < 64) vus[nbVus++] = {p, d, ok};
    return ok;
  };
  PixelsGardes gardes;
  for (int32_t i = 0; i < n && !gardes.Plein(); ++i) {
    XPoint3 a = debut[i], b = fin[i];
    if (CouperSegment(fClipCourant, a, b) != 1) continue;
    DevPointReel da, db;
    const bool okA = convertir(a, da);
    const bool okB = convertir(b, db);
    PixelsGardes::Pixels p;
    if (gardes.Garder(da, okA, db, okB, p)) TracerPixels(p.x0, p.y0, p.x1, p.y1, couleurs[i]);
  }
  SelectPen(type, largeur, couleur);
  return gardes.Nombre();
}

int32_t TDessin::TraceBloc(const XPoint3* coins, const uint32_t* de, const uint32_t* a, int32_t n,
                           const XPoint3* greenDe, const XPoint3* greenA, int32_t nGreen,
                           bool selectionne) {
  constexpr int32_t kMaxGreen = 6, kMaxAretes = 12, kMaxPoints = 8 + 2 * kMaxGreen;
  uint32_t type, largeur, couleur;
  GetPen(&type, &largeur, &couleur);
  // The points: the eight corners, then the ends of the section lines (where the caller keeps
  // them); the segments as pairs of point indices, section lines first.
  const XPoint3* points[kMaxPoints];
  int32_t iDe[kMaxGreen + kMaxAretes], iA[kMaxGreen + kMaxAretes];
  uint32_t couleurs[kMaxGreen + kMaxAretes];
  for (int32_t i = 0; i < 8; ++i) points[i] = &coins[i];
  int32_t nbPoints = 8, k = 0;
  // A section end is mostly a corner (a wall standing on the working plane): it shares its index.
  const auto indice = [&](const XPoint3& p) {
    for (int32_t j = 0; j < nbPoints; ++j)
      if (points[j]->x == p.x && points[j]->y == p.y && points[j]->z == p.z) return j;
    points[nbPoints] = &p;
    return nbPoints++;
  };
  if (nGreen > 0) {
    const uint32_t couleurGreen =
        selectionne ? CouleurSelection()
                    : (gPref != nullptr ? gPref->fCouleurPlanTravail.GetValeur() : ColorFromClut(2));
    for (int32_t i = 0; i < nGreen && i < kMaxGreen; ++i, ++k) {
      iDe[k] = indice(greenDe[i]);
      iA[k] = indice(greenA[i]);
      couleurs[k] = couleurGreen;
    }
  }
  if (fTypeClip != kClipSection) {
    for (int32_t i = 0; i < n && i < kMaxAretes; ++i) {
      if (de[i] > 7 || a[i] > 7) continue;
      iDe[k] = static_cast<int32_t>(de[i]);
      iA[k] = static_cast<int32_t>(a[i]);
      couleurs[k++] = couleur;
    }
  }
  // The points the segments use.
  bool utilise[kMaxPoints] = {};
  for (int32_t i = 0; i < k; ++i) utilise[iDe[i]] = utilise[iA[i]] = true;
  if (fClipCourant != nullptr) {
    // The clip list judges the box of the block's points first: a box that a plane of the list
    // shows or hides strictly (by more than its half-size) has every segment between its points on
    // that side, so that no segment is cut; only a block whose box lies across a border is cut
    // segment by segment.
    int32_t nbUtilises = 0;
    XPoint3 mini, maxi;
    for (int32_t i = 0; i < nbPoints; ++i) {
      if (!utilise[i]) continue;
      const XPoint3& p = *points[i];
      if (nbUtilises++ == 0) {
        mini = maxi = p;
      } else {
        mini = XPoint3(std::min(mini.x, p.x), std::min(mini.y, p.y), std::min(mini.z, p.z));
        maxi = XPoint3(std::max(maxi.x, p.x), std::max(maxi.y, p.y), std::max(maxi.z, p.z));
      }
    }
    CodeVue vue = kCodeCA;
    if (nbUtilises > 0) {
      Envelope boite;
      boite.InitMinMax(mini, maxi);
      vue = fClipCourant->ExactVoir(boite);
    }
    if (vue == kCodeCA) {
      SelectPen(type, largeur, couleur);
      return 0;
    }
    if (vue != kCodeVI) {
      XPoint3 debut[kMaxGreen + kMaxAretes], fin[kMaxGreen + kMaxAretes];
      for (int32_t i = 0; i < k; ++i) {
        debut[i] = *points[iDe[i]];
        fin[i] = *points[iA[i]];
      }
      return DrawSegmentsUniques(debut, fin, couleurs, k);
    }
  }
  // Nothing to cut: each point is projected once, and converted to device pixels as
  // UserToDeviceCoord does, the scale worked out once for the block.
  DevPointReel d[kMaxPoints];
  bool ok[kMaxPoints];
  const double echelle = GetEchelle();
  const double demiL = (fBornes.right - fBornes.left) / 2, demiH = (fBornes.bottom - fBornes.top) / 2;
  for (int32_t i = 0; i < nbPoints; ++i) {
    if (!utilise[i]) continue;
    const XPoint2 q = fProj->Projette(*points[i]);
    const double x = (q.x - fCentre.x) * fEchelleH * echelle + demiL;
    const double y = demiH - (q.y - fCentre.y) * fEchelleV * echelle;
    ok[i] = !(std::fabs(x) > kLimiteDevice || std::fabs(y) > kLimiteDevice);
    d[i] = {std::rint(x), std::rint(y)};
  }
  PixelsGardes gardes;
  for (int32_t i = 0; i < k && !gardes.Plein(); ++i) {
    PixelsGardes::Pixels p;
    if (gardes.Garder(d[iDe[i]], ok[iDe[i]], d[iA[i]], ok[iA[i]], p))
      TracerPixels(p.x0, p.y0, p.x1, p.y1, couleurs[i]);
  }
  SelectPen(type, largeur, couleur);
  return gardes.Nombre();
}

void TDessin::TraceBlocRapide(const XPoint3* c) {
  for (int i = 0; i < 4; ++i) DrawSeg(c[i], c[(i + 1) % 4], 1);
  if (IsProjVerticale()) return;
  for (int i = 0; i < 4; ++i) DrawSeg(c[4 + i], c[4 + (i + 1) % 4], 1);
  for (int i = 0; i < 4; ++i) DrawSeg(c[i], c[i + 4], 1);
}
