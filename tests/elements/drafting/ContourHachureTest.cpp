// The contour into geometry sinks: outline path and start symbol, the hatch lattice shared by two
// adjacent rectangles, the fill clipped to the outline, pattern faces on the OpenGL kind of sink,
// vector patterns, and the cases that send no fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ContourEssai.h"
#include "database/StyleHachure.h"
#include "elements/drafting/ContourMasque.h"
#include "foundation/Palette.h"
#include "render/DessinEssai.h"

using dessin_essai::BaseContour;
using EnregistreurContour = dessin_essai::Enregistreur;
using dessin_essai::Proche;

namespace {

class ContourHachureTest : public BaseContour {
 protected:
  uint32_t Style(uint8_t kind, double angle, double pas, double decalage, double w = 0,
                 double t = 0, std::vector<XPoint2> motif = {}) {
    SHachureListe* l = base.GetListeHachure();
    char nom[32];
    std::snprintf(nom, sizeof nom, "S%d", ++fNbStyles);
    const uint32_t id = l->AddStyleHachure(0, kind, nom, angle, pas, decalage, 0, 0, 0, 0, "", 0, w,
                                           t, 0, 0, 0, 0, static_cast<uint32_t>(motif.size() / 2),
                                           motif.empty() ? nullptr : motif.data());
    l->Unlock();
    return id;
  }
  uint32_t Rempli(const std::vector<XPoint3>& pts, uint32_t style,
                  uint32_t flags = kContourFerme | kContourRempli) {
    const uint32_t id = AjouterContour(pts, flags);
    C(id)->SetBrosse(style);
    return id;
  }
  static bool Dedans(const std::vector<XPoint3>& poly, const XPoint3& p, double marge = 1e-6) {
    double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
    for (const XPoint3& q : poly) {
      xmin = std::min(xmin, q.x);
      xmax = std::max(xmax, q.x);
      ymin = std::min(ymin, q.y);
      ymax = std::max(ymax, q.y);
    }
    return p.x >= xmin - marge && p.x <= xmax + marge && p.y >= ymin - marge && p.y <= ymax + marge;
  }
  int fNbStyles = 0;
};

TEST_F(ContourHachureTest, OutlinePathClosesAndStartsWithItsSymbol) {
  const uint32_t id = AjouterContour(Carre(0, 0, 100), kContourFerme | kContourTrace);
  EnregistreurContour e;
  C(id)->DoExplosion(e);
  EXPECT_EQ(e.NbSeg(), 4u);
  EXPECT_EQ(e.segB.back(), XPoint3(0, 0, 0));
  EXPECT_EQ(e.plumes, 1);

  C(id)->SetExt0Type(5);
  C(id)->SetExtVal(30);
  EnregistreurContour s;
  C(id)->DoExplosion(s);
  // A tick across the first side at the first point, then the four sides.
  ASSERT_EQ(s.NbSeg(), 5u);
  EXPECT_TRUE(Proche(s.segA[0], XPoint3(0, 30, 0)) || Proche(s.segA[0], XPoint3(0, -30, 0)));
  C(id)->SetExtVal(0);
  EnregistreurContour sans;
  C(id)->DoExplosionContour(sans);
  EXPECT_EQ(sans.NbSeg(), 4u);

  // A first sub-element of one point gives the symbol no direction: none is sent.
  const uint32_t point = AjouterContour({XPoint3(5, 5, 0)}, kContourTrace);
  C(point)->SetExt0Type(1);
  C(point)->SetExtVal(30);
  EnregistreurContour un;
  C(point)->DoExplosion(un);
  EXPECT_EQ(un.NbSeg(), 0u);

  const uint32_t ouvert = AjouterContour(Carre(0, 0, 100), kContourTrace);
  EnregistreurContour o;
  C(ouvert)->DoExplosion(o);
  EXPECT_EQ(o.NbSeg(), 3u);
  base.Unlock();
}

TEST_F(ContourHachureTest, AdjacentRectanglesShareOneLattice) {
  const uint32_t s = Style(kHachureLignes, M_PI / 6, 700, 130);
  const uint32_t a = Rempli(Carre(0, 0, 10000), s);
  const uint32_t b = Rempli(Carre(10000, 0, 10000), s);
  EnregistreurContour ea, eb;
  C(a)->DoExplosionHachure(ea);
  C(b)->DoExplosionHachure(eb);
  ASSERT_GT(ea.NbSeg(), 10u);
  ASSERT_GT(eb.NbSeg(), 10u);
  // Every line of A that reaches the common side goes on in B from the same point.
  size_t suivies = 0;
  for (size_t i = 0; i < ea.NbSeg(); ++i) {
    for (const XPoint3& p : {ea.segA[i], ea.segB[i]}) {
      if (std::fabs(p.x - 10000) > 1e-6 || p.y <= 1e-6 || p.y >= 10000 - 1e-6) continue;
      bool trouve = false;
      for (size_t j = 0; j < eb.NbSeg() && !trouve; ++j)
        trouve = Proche(eb.segA[j], p, 1e-6) || Proche(eb.segB[j], p, 1e-6);
      EXPECT_TRUE(trouve) << p.y;
      ++suivies;
    }
  }
  EXPECT_GT(suivies, 5u);
  // The lines lie at the offset plus whole steps from the world origin, across their direction.
  const XVecteur3 travers(-std::sin(M_PI / 6), std::cos(M_PI / 6), 0);
  for (size_t i = 0; i < ea.NbSeg(); ++i) {
    const double d = (ea.segA[i] - XPoint3(0, 0, 0)) * travers;
    const double k = (d - 130) / 700;
    EXPECT_NEAR(k, std::round(k), 1e-6) << d;
    EXPECT_TRUE(Dedans(Carre(0, 0, 10000), ea.segA[i]));
    EXPECT_TRUE(Dedans(Carre(0, 0, 10000), ea.segB[i]));
  }
  base.Unlock();
}

TEST_F(ContourHachureTest, FillKindsFollowTheSink) {
  const uint32_t motif = Style(kHachureMotifBitmap, 0, 1000, 0);
  const uint32_t carre = Rempli(Carre(0, 0, 10000), motif);
  const std::vector<XPoint3> L = {XPoint3(0, 0, 0),         XPoint3(20000, 0, 0),
                                  XPoint3(20000, 10000, 0), XPoint3(10000, 10000, 0),
                                  XPoint3(10000, 20000, 0), XPoint3(0, 20000, 0)};
  const uint32_t forme = Rempli(L, motif);

  // An ordinary sink hatches with the style's lines.
  EnregistreurContour lignes;
  C(carre)->DoExplosion(lignes);
  EXPECT_GT(lignes.NbSeg(), 5u);
  EXPECT_TRUE(lignes.faces4.empty());

  // The faces sink gets one quadrilateral for a convex outline of four points, triangles otherwise.
  EnregistreurContour faces;
  faces.mode = kModeFaces;
  C(carre)->DoExplosion(faces);
  EXPECT_EQ(faces.NbSeg(), 0u);
  ASSERT_EQ(faces.faces4.size(), 1u);
  EnregistreurContour tri;
  tri.mode = kModeFaces;
  C(forme)->DoExplosion(tri);
  ASSERT_EQ(tri.faces3.size(), 4u);
  double aire = 0;
  for (const auto& f : tri.faces3) {
    aire += std::fabs(((f[1] - f[0]) ^ (f[2] - f[0])).z) / 2;
    const XPoint3 g((f[0].x + f[1].x + f[2].x) / 3, (f[0].y + f[1].y + f[2].y) / 3, 0);
    XPoint3 q = g;
    EXPECT_TRUE(C(forme)->Contient(&q));
  }
  EXPECT_DOUBLE_EQ(aire, 300000000.0);

  // Colour fill: no hatch, the outline still sent.
  C(carre)->FlagON(kContourCouleurInt | kContourTrace);
  EnregistreurContour couleur;
  C(carre)->DoExplosion(couleur);
  EXPECT_EQ(couleur.NbSeg(), 4u);
  // A tool preview is never filled.
  C(forme)->FlagON(kElemSeul);
  EnregistreurContour apercu;
  apercu.mode = kModeFaces;
  C(forme)->DoExplosion(apercu);
  EXPECT_TRUE(apercu.faces3.empty());
  base.Unlock();
}

TEST_F(ContourHachureTest, OpenContourFillIsClippedByItsClosedPolygon) {
  const uint32_t s = Style(kHachureLignes, 0, 100, 0);
  const std::vector<XPoint3> tri = {XPoint3(0, 0, 0), XPoint3(1000, 0, 0), XPoint3(0, 1000, 0)};
  const uint32_t id = Rempli(tri, s, kContourRempli);
  EnregistreurContour e;
  C(id)->DoExplosionHachure(e);
  ASSERT_GT(e.NbSeg(), 3u);
  for (size_t i = 0; i < e.NbSeg(); ++i) {
    // Horizontal lines inside the triangle x + y <= 1000.
    EXPECT_NEAR(e.segA[i].y, e.segB[i].y, 1e-6);
    EXPECT_LE(e.segA[i].x + e.segA[i].y, 1000 + 1e-6);
    EXPECT_LE(e.segB[i].x + e.segB[i].y, 1000 + 1e-6);
    EXPECT_GE(std::min(e.segA[i].x, e.segB[i].x), -1e-6);
  }
  base.Unlock();
}

TEST_F(ContourHachureTest, NoHatchBelowOneUnitOfSpacing) {
  const uint32_t fin = Style(kHachureLignes, 0, 0.5, 0);
  const uint32_t cellule =
      Style(kHachureMotifVectoriel, 0, 0, 0, 0.5, 100, {XPoint2(0, 0), XPoint2(10, 10)});
  const uint32_t a = Rempli(Carre(0, 0, 1000), fin);
  const uint32_t b = Rempli(Carre(0, 0, 1000), cellule);
  EnregistreurContour ea, eb;
  C(a)->DoExplosion(ea);
  C(b)->DoExplosion(eb);
  EXPECT_EQ(ea.NbSeg(), 0u);
  EXPECT_EQ(eb.NbSeg(), 0u);
  // A contour without a style: no pattern (1), and the default diagonal hatch.
  C(a)->SetBrosse(999);
  EnregistreurContour sans;
  EXPECT_EQ(C(a)->DoExplosionPatVec(sans), 1);
  C(a)->DoExplosionHachure(sans);
  // Lines 20000 apart at 45 degrees: only the one through the world origin crosses the square.
  ASSERT_EQ(sans.NbSeg(), 1u);
  EXPECT_NEAR(sans.segA[0].x, sans.segA[0].y, 1e-6);
  EXPECT_NEAR(Distance(sans.segA[0], sans.segB[0]), 1000 * std::sqrt(2.0), 1e-6);
  base.Unlock();
}

// A contour of ten kilometres hatched every 3 units, or patterned in cells of 2: the fill keeps
// every n-th line or cell of its lattice, no more than the device could show, instead of sending
// billions of primitives.
TEST_F(ContourHachureTest, HugeFillsKeepABoundedPartOfTheirLattice) {
  const uint32_t lignes = Style(kHachureLignes, 0, 3, 0);
  const uint32_t motif =
      Style(kHachureMotifVectoriel, 0, 0, 0, 2, 2, {XPoint2(0, 0), XPoint2(1, 0)});
  const uint32_t a = Rempli(Carre(0, 0, 1e9), lignes);
  const uint32_t b = Rempli(Carre(0, 0, 1e9), motif);
  EnregistreurContour ea;
  C(a)->DoExplosionHachure(ea);
  ASSERT_LE(ea.NbSeg(), static_cast<size_t>(kMaxLignesHachure));
  ASSERT_GT(ea.NbSeg(), static_cast<size_t>(kMaxLignesHachure / 2));
  for (size_t i = 0; i < ea.NbSeg(); ++i) {
    // Each line kept is a line of the lattice: parallel to an axis, at a multiple of 3.
    const bool horizontale = ea.segA[i].y == ea.segB[i].y;
    const double c = horizontale ? ea.segA[i].y : ea.segA[i].x;
    ASSERT_NEAR(std::remainder(c, 3.0), 0.0, 1e-3) << c;
  }
  EnregistreurContour eb;
  EXPECT_EQ(C(b)->DoExplosionPatVec(eb), 0);
  EXPECT_LE(eb.NbSeg(), static_cast<size_t>(kMaxCellulesMotif));
  EXPECT_GT(eb.NbSeg(), static_cast<size_t>(kMaxCellulesMotif / 4));
  base.Unlock();
}

TEST_F(ContourHachureTest, VectorPatternCellsInsideWholeAndCutAcrossTheOutline) {
  const uint32_t s = Style(kHachureMotifVectoriel, 0, 0, 0, 100, 100,
                           {XPoint2(0, 0), XPoint2(100, 100), XPoint2(0, 50), XPoint2(100, 50)});
  const std::vector<XPoint3> tri = {XPoint3(0, 0, 0), XPoint3(1000, 0, 0), XPoint3(0, 1000, 0)};
  const uint32_t id = Rempli(tri, s);
  EnregistreurContour e;
  EXPECT_EQ(C(id)->DoExplosionPatVec(e), 0);
  ASSERT_GT(e.NbSeg(), 50u);
  const ContourMasque masque(tri.data(), 3, XVecteur3(0, 0, 1));
  size_t entiers = 0;
  for (size_t i = 0; i < e.NbSeg(); ++i) {
    const XPoint3 m((e.segA[i].x + e.segB[i].x) / 2, (e.segA[i].y + e.segB[i].y) / 2, 0);
    EXPECT_TRUE(masque.Dedans(m)) << m.x << " " << m.y;
    EXPECT_LE(e.segA[i].x + e.segA[i].y, 1000 + 1e-6);
    if (std::fabs(Distance(e.segA[i], e.segB[i]) - 100 * std::sqrt(2.0)) < 1e-9) ++entiers;
  }
  // The cells wholly below the hypotenuse: 9 + 8 + ... + 1 whole diagonals.
  EXPECT_EQ(entiers, 45u);
  base.Unlock();
}

}  // namespace

namespace {

// The contour on the model device: 1/5000 around the origin, so 100000 units are 20 pixels.
struct ContourEcran : dessin_essai::Modele {
  void SetUp() override {
    Modele::SetUp();
    InstallerDessinDessin();
    ASSERT_EQ(d->SelectPhoto(0), 0);
    ASSERT_EQ(AllouerBuffersFillArea(100), 0);
    port.clearLog();
  }
  void TearDown() override {
    LibererBuffersFillArea();
    Modele::TearDown();
  }
  alignas(8) char place[sizeof(Contour) + 4 + 4 * 24];
};

TEST_F(ContourEcran, DrawsItsColourFillThenItsOutline) {
  auto* c = new (place) Contour;
  c->SetTailleMax(sizeof place);
  c->AddNewType(kSousElPolyligne, 4);
  for (const XPoint3& p :
       {XPoint3(0, 0, 0), XPoint3(500000, 0, 0), XPoint3(500000, 500000, 0), XPoint3(0, 500000, 0)})
    c->AddPt(&p);
  c->FlagON(0x7E0 | kContourFerme | kContourTrace);
  c->Trace(d);
  EXPECT_EQ(dessin_essai::Lignes(port).size(), 4u);
  EXPECT_TRUE(port.only("fillPoly").empty());

  port.clearLog();
  c->FlagON(kContourRempli | kContourCouleurInt);
  c->SetCouleurInt(0x00FF0000);
  c->Trace(d);
  EXPECT_EQ(port.only("fillPoly").size() + port.only("fillPath").size(), 1u);
  EXPECT_EQ(dessin_essai::Lignes(port).size(), 4u);
  c->~Contour();
}

}  // namespace
