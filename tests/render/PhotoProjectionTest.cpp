// The camera's projection and matrices: the projection built for each slot, the elevation slot's
// view axes, the view and projection matrices checked against points projected by the drawn view
// (parallel, perspective, plan and straight up or down), the near plane and the whole-pixel halves
// of the viewport; and the flattening of database points into a projection.
#include <gtest/gtest.h>

#include <memory>

#include "ProjTestUtil.h"
#include "database/BaseDD.h"
#include "database/Photo.h"
#include "render/PConique.h"
#include "render/PhotoProjection.h"
#include "render/ProjAxo.h"
#include "render/ServicesRendu.h"

namespace {

using PhotoProjectionTest = ProjTest;

const XPoint3 kObsPhoto(1000000, -1000000, 1100000);
const XPoint3 kCiblePhoto(0, 0, 100000);
const XPlan kSol(XPoint3(), XVecteur3(0, 0, 1));

TEST_F(PhotoProjectionTest, EachSlotBuildsItsKindWithTheWorkPlane) {
  const Photo photo(kCiblePhoto, kObsPhoto, 1, 5000, XPoint2());
  const int32_t types[7] = {10, 6, 3, 6, 6, 6, 6};
  for (int16_t slot = 0; slot < 7; ++slot) {
    std::unique_ptr<Projection> p(InitProjection(photo, slot, kSol));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetType(), types[slot]) << slot;
    XPoint3 o;
    XVecteur3 n;
    p->GetPlanTravail(o, n);
    EXPECT_EQ(o, XPoint3());
    EXPECT_EQ(n, XVecteur3(0, 0, 1000));
    // The plan starts at the origin; re-aiming moves it to the target.
    EXPECT_EQ(p->GetCible(), slot == 0 ? XPoint3() : kCiblePhoto);
    p->NProj(kObsPhoto, kCiblePhoto);
    EXPECT_EQ(p->GetCible(), kCiblePhoto);
    EXPECT_EQ(p->GetObsClic(), slot == 0 ? kCiblePhoto + XVecteur3(0, 0, 1) : kObsPhoto);
    p->GetPlanTravail(o, n);
    EXPECT_EQ(n, XVecteur3(0, 0, 1000));
  }
  EXPECT_EQ(InitProjection(photo, 7, kSol), nullptr);
  EXPECT_EQ(InitProjection(photo, -1, kSol), nullptr);
}

TEST_F(PhotoProjectionTest, ElevationSlotLooksAlongX) {
  const Photo photo(kCiblePhoto, XPoint3(-1000, 0, 100000), 1, 5000, XPoint2());
  std::unique_ptr<Projection> p(InitProjection(photo, 5, kSol));
  PlanProj plan;
  p->GetPlanProj(plan);
  EXPECT_EQ(plan.GetNormal(), XVecteur3(-1000, 0, 0));
  ExpectPt2(p->Projette(kCiblePhoto + XVecteur3(0, 1, 0)), -1, 0);  // world +y to the left
  ExpectPt2(p->Projette(kCiblePhoto + XVecteur3(0, 0, 1)), 0, 1);   // +z up
}

// OpenGL's column order: entry (row i, column j) at j * 4 + i.
XPoint3 Appliquer(const double m[16], const XPoint3& p, double* w) {
  *w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  return XPoint3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                 m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                 m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

// Normalised device coordinates of p through the view then the projection matrix.
XPoint3 Ecran(const double vue[16], const double proj[16], const XPoint3& p) {
  double w;
  const XPoint3 oeil = Appliquer(vue, p, &w);
  const XPoint3 clip = Appliquer(proj, oeil, &w);
  return XPoint3(clip.x / w, clip.y / w, clip.z / w);
}

// A viewport of w pixels shows w / k database units around the view centre: the pixel offset of a
// point from the viewport's centre is k times its view coordinates' offset from the view centre,
// as the two-dimensional drawing places it.
TEST_F(PhotoProjectionTest, MatricesAgreeWithTheDrawnView) {
  struct Cas {
    const char* nom;
    int16_t slot;
    XPoint3 obs, cible;
  };
  const Cas cas[] = {
      {"plan", 0, kObsPhoto, kCiblePhoto},
      {"axonometric", 1, kObsPhoto, kCiblePhoto},
      {"perspective", 2, kObsPhoto, kCiblePhoto},
      {"elevation", 5, XPoint3(-1000, 0, 100000), kCiblePhoto},
      {"axo looking down", 1, XPoint3(2000, 3000, 2000000), XPoint3(2000, 3000, 0)},
      {"axo looking up", 6, XPoint3(2000, 3000, -2000000), XPoint3(2000, 3000, 0)},
      {"perspective looking down", 2, XPoint3(0, 0, 2000000), XPoint3(0, 0, 100000)},
  };
  const XPoint3 coin1(-200000, -150000, 0), coin2(250000, 200000, 300000);
  const XPoint3 points[] = {{0, 0, 0}, {120000, -80000, 250000}, {-190000, 190000, 10000}};
  const int32_t largeur = 800, hauteur = 600;
  for (const Cas& c : cas) {
    const Photo photo(c.cible, c.obs, 1, 50, XPoint2(3000, -2000));
    const double k = 1.0 / 50;
    std::unique_ptr<Projection> p(InitProjection(photo, c.slot, kSol));
    p->NProj(c.obs, c.cible);
    double vue[16], proj[16];
    CalculMatrixView(photo, c.slot, vue);
    CalculMatrixProjection(photo, c.slot, largeur, hauteur, coin1, coin2, proj);
    for (const XPoint3& q : points) {
      const XPoint3 ndc = Ecran(vue, proj, q);
      const XPoint2 uv = p->Projette(q);
      EXPECT_NEAR(ndc.x * largeur / 2, k * (uv.x - 3000), 1e-6) << c.nom;
      EXPECT_NEAR(ndc.y * hauteur / 2, k * (uv.y + 2000), 1e-6) << c.nom;
      EXPECT_GT(ndc.z, -1) << c.nom;
      EXPECT_LT(ndc.z, 1) << c.nom;
    }
  }
}

TEST_F(PhotoProjectionTest, PlanViewIgnoresTheCamera) {
  const Photo a(kCiblePhoto, kObsPhoto, 1, 100, XPoint2()),
      b(XPoint3(5, 6, 7), XPoint3(1, 2, 3), 1, 100, XPoint2(400, 0));
  double va[16], vb[16];
  CalculMatrixView(a, 0, va);
  CalculMatrixView(b, 0, vb);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(va[i], vb[i]) << i;
  double w;
  ExpectPt3(Appliquer(va, XPoint3(10, 20, 30), &w), XPoint3(0.2, 0.4, 0.02 * (30 - 100000)));
  EXPECT_EQ(w, 1);
  // The view centre still moves the box.
  double pa[16], pb[16];
  CalculMatrixProjection(a, 0, 800, 600, XPoint3(), XPoint3(1, 1, 1), pa);
  CalculMatrixProjection(b, 0, 800, 600, XPoint3(), XPoint3(1, 1, 1), pb);
  EXPECT_EQ(pa[12], 0);
  EXPECT_DOUBLE_EQ(pb[12], -2 * 0.01 * 400 * 2 / 1600);
}

// The near and far planes of a frustum, read back from its matrix.
void ProcheLoin(const double m[16], double* proche, double* loin) {
  *proche = m[14] / (m[10] - 1);
  *loin = m[14] / (m[10] + 1);
}

TEST_F(PhotoProjectionTest, PerspectiveNearPlaneIsAtLeastTen) {
  // Looking along +y from 10 m: the box's nearest face is 20000 units in front of the eye, less
  // than 5.5 / k = 27500, so 2 k dmin - 1 = 7 gives way to 10.
  const Photo photo(XPoint3(0, 0, 100000), XPoint3(0, -1000000, 100000), 1, 5000, XPoint2());
  double m[16], proche, loin;
  CalculMatrixProjection(photo, 2, 800, 600, XPoint3(-1000, -980000, 0), XPoint3(1000, 0, 1000), m);
  ProcheLoin(m, &proche, &loin);
  EXPECT_NEAR(proche, 10, 1e-9);
  EXPECT_NEAR(loin, 2.0 / 5000 * 1000000 + 1, 1e-9);
  CalculMatrixProjection(photo, 2, 800, 600, XPoint3(-1000, -950000, 0), XPoint3(1000, 0, 1000), m);
  ProcheLoin(m, &proche, &loin);
  EXPECT_NEAR(proche, 2.0 / 5000 * 50000 - 1, 1e-9);
}

TEST_F(PhotoProjectionTest, ParallelBoxTakesWholePixelHalves) {
  // Width 801 and height 601: halves 400 and 300; k = 1/50, centre (3000, -2000).
  const Photo photo(kCiblePhoto, kObsPhoto, 1, 50, XPoint2(3000, -2000));
  double m[16];
  CalculMatrixProjection(photo, 1, 801, 601, XPoint3(), XPoint3(10, 10, 10), m);
  const double gauche = 2 * (3000.0 / 50 - 400), droite = 2 * (3000.0 / 50 + 400);
  const double bas = 2 * (-2000.0 / 50 - 300), haut = 2 * (-2000.0 / 50 + 300);
  EXPECT_DOUBLE_EQ(m[0], 2 / (droite - gauche));
  EXPECT_DOUBLE_EQ(m[12], -(droite + gauche) / (droite - gauche));
  EXPECT_DOUBLE_EQ(m[5], 2 / (haut - bas));
  EXPECT_DOUBLE_EQ(m[13], -(haut + bas) / (haut - bas));
  EXPECT_EQ(m[15], 1);
}

TEST_F(PhotoProjectionTest, FlatteningPutsPointsIntoTheProjectionPlane) {
  ASSERT_EQ(BaseDD::OpenBuffer(), 0);
  {
    BaseDD base;
    ASSERT_EQ(base.IBaseDD(nullptr, 1, 1), 0);
    ProjectionAxo face;  // from +x: view (y, z) about the target
    face.Init(XPoint3(100000, 0, 100000), XPoint3(0, 0, 100000));
    TMatrice4 m;
    m.InitTranslate(10, 20, 30);
    base.SetMatrice(&m, nullptr);

    // Without the drawing devices' services, flattening leaves points alone.
    ServicesDocument::Installer(nullptr);
    base.SetAplatir(1, &face);
    XPoint3 p(7, 5, 100300);
    base.TransformePt(&p);
    EXPECT_EQ(p, XPoint3(7, 5, 100300));

    ServicesRendu services;
    ServicesDocument::Installer(&services);
    base.TransformePt(&p);
    EXPECT_EQ(p, XPoint3(5, 300, 0));
    // Flattening comes before the placement matrix.
    p.Init(7, 5, 100300);
    base.SetUseMatrice(1);
    base.TransformePt(&p);
    EXPECT_EQ(p, XPoint3(15, 320, 30));
    base.SetAplatir(0, nullptr);
    p.Init(7, 5, 100300);
    base.TransformePt(&p);
    EXPECT_EQ(p, XPoint3(17, 25, 100330));
    ServicesDocument::Installer(nullptr);
  }
  BaseDD::CloseBuffer();
}

}  // namespace
