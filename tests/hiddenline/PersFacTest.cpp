// Faces: rectangles, quadrilaterals (a dart and a trapezoid keep their exact shape), triangles and
// polygons measured through their visible sub-facets and outline; cutting by the masks of a
// quadrilateral volume, splitting into a group, plane crossings, edge records, tracing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "SurpluTest.h"
#include "hiddenline/ActionPers.h"
#include "hiddenline/DessinPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/ServicesPers.h"
#include "hiddenline/VolPers.h"

namespace {

// A drawing target that keeps two facts for the tests: the last brush colour selected and the
// total number of points filled. The other calls do nothing, and its projection simply drops z.
class Remplissage final : public DessinPers {
 public:
  void SelectPen(int32_t, int32_t, uint32_t) override {}
  void SelectBrush(uint32_t, uint32_t c) override { fCouleur = c; }
  void DrawSegSansClip(const XPoint3&, const XPoint3&) override {}
  // The points add up over successive calls and nothing resets them, so a test compares running
  // totals or takes a new object.
  void FillArea(const XPoint3*, int32_t n) override { fNbPoints += n; }
  void DrawArc(const XPoint3&, const XPoint3&, const XPoint3&, uint8_t) override {}
  void DrawPntB(const XPoint3&, double, const Attribut&) override {}
  XPoint2 Projette(const XPoint3& p) override { return XPoint2(p.x, p.y); }
  XPoint2 UserToDeviceCoord(const XPoint2& p) override { return p; }
  void StartPath() override {}
  void DrawSegRc(const XPoint2*, const XPoint2*, int32_t, uint8_t) override {}
  void EndPath() override {}
  uint32_t fCouleur = 0;
  int32_t fNbPoints = 0;
};

// Gives the tests their own scratch list, through the static pointer EqPers::fAuxil that the face
// code shares. The earlier pointer is saved before InitAuxil and put back at the end, so one
// test's buffer does not leak into the next.
class PersFacTest : public SurpluTest {
 protected:
  void SetUp() override {
    SurpluTest::SetUp();
    fAuxil = EqPers::fAuxil;
    // Counted in 64-bit words, which keeps the zone aligned on 8 bytes: 20000 / 8 = 2500 words,
    // exactly the 20000 bytes announced to InitAuxil.
    fAux.assign(20000 / 8, 0);
    EqPers::InitAuxil(fAux.data(), 20000);
  }
  void TearDown() override {
    // Must come back before the fixture dies: fAux is freed with it, while the static pointer
    // lives on.
    EqPers::fAuxil = fAuxil;
    SurpluTest::TearDown();
  }
  std::vector<uint64_t> fAux;
  EqListe* fAuxil = nullptr;
};

const XPoint3 kCarre[4] = {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)};

TEST_F(PersFacTest, RectangleIsWhollyVisibleAndOutlinedByItsFourSides) {
  PersFac f;
  f.InitRectangle(kCarre);
  // A face numbers its corners by grid, not around the outline: 0 and 1 agree with the input, 2
  // and 3 are exchanged. Input corner 3, at (0, 1000), is therefore read as corner 2.
  EXPECT_TRUE(Proche(f.GetCoin(2), kCarre[3]));
  EXPECT_TRUE(Proche(f.GetCoin(3), kCarre[2]));
  EXPECT_EQ(f.VisibleGlobal(), kCodeVI);
  EXPECT_EQ(f.GetNbSousFacette(), 1);
  EXPECT_NEAR(f.GetAire(), 1e6, 1e-6);
  EXPECT_NEAR(f.GetPerimetre(), 4000, 1e-6);
  XPoint3 c[8];
  // The outline is closed by repeating its first point, so a four-sided face needs room for 5
  // points.
  ASSERT_EQ(f.GetContourVI(c, 8), 5);
  EXPECT_TRUE(Proche(c[0], c[4]));
}

// Area and perimeter of the visible part against the quadrilateral's own.
TEST_F(PersFacTest, QuadrilateralsKeepTheirShape) {
  struct Cas {
    const char* nom;
    XPoint3 c[4];
    double aire;
  };
  // The areas are the exact ones. For the trapezoid, parallel sides of 1000 and 400 at a height of
  // 500 give 1400 / 2 * 500 = 350000.
  const Cas cas[] = {
      {"dart", {P(0, 0), P(1000, 0), P(300, 300), P(0, 1000)}, 300000},
      {"trapezoid", {P(0, 0), P(1000, 0), P(700, 500), P(300, 500)}, 350000},
      {"parallelogram", {P(0, 0), P(1000, 0), P(1500, 500), P(500, 500)}, 500000},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    PersFac f;
    f.Init(c.c);
    double perimetre = 0;
    // The modulo closes the outline: for i = 3 the side runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i) perimetre += (c.c[(i + 1) % 4] - c.c[i]).Norme();
    EXPECT_NEAR(f.GetAire(), c.aire, c.aire * 1e-6);
    EXPECT_NEAR(f.GetPerimetre(), perimetre, perimetre * 1e-6);
  }
  EXPECT_EQ(Total(), 0);
}

// Quadrilaterals on either side of the limits of the clear parallelogram: the anomalies of each,
// and its face, the plain rectangle of its corners or the part of the parallelogram it keeps.
TEST_F(PersFacTest, BorderlineQuadrilateralsReportTheirFaults) {
  // The three counts are the expected numbers of reports 544, 931 and 932. The area is compared
  // only when rectangle is false, so the zeros on the rectangle rows mean nothing. In "dart, near
  // 0-1" the triangle of the last three corners measures 350, where the quadrilateral itself would
  // measure 150.
  const struct {
    const char* nom;
    XPoint3 c[4];
    int32_t n544, n931, n932;
    bool rectangle;
    double aire;
  } cas[] = {
      {"square", {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)}, 0, 0, 0, true, 0},
      {"side of 1/32", {P(0, 0), P(0.03125, 0), P(0.03125, 9), P(0, 9)}, 0, 0, 0, true, 0},
      {"side of 1/64", {P(0, 0), P(0.015625, 0), P(0.015625, 9), P(0, 9)}, 0, 0, 0, true, 0},
      {"side of 2^25", {P(0, 0), P(33554432, 0), P(33554432, 1), P(0, 1)}, 0, 0, 0, true, 0},
      {"side of 2^26", {P(0, 0), P(67108864, 0), P(67108864, 1), P(0, 1)}, 0, 0, 0, true, 0},
      {"thin", {P(0, 0), P(1024, 0), P(2048, 1.0001), P(1024, 1.0001)}, 0, 0, 0, true, 0},
      {"too thin", {P(0, 0), P(1024, 0), P(2048, 0.5), P(1024, 0.5)}, 0, 0, 0, true, 0},
      {"flat", {P(0, 0), P(1000, 0), P(3000, 0), P(2000, 0)}, 1, 0, 0, true, 0},
      {"one point", {P(5, 5, 5), P(5, 5, 5), P(5, 5, 5), P(5, 5, 5)}, 1, 0, 0, true, 0},
      {"bow-tie", {P(0, 0), P(1000, 0), P(0, 1000), P(1000, 1000)}, 1, 0, 0, false, 0},
      {"near corners", {P(0, 0), P(1, 0), P(1000, 1000), P(0, 1000)}, 0, 0, 0, false, 500500},
      {"dart", {P(0, 0), P(1000, 0), P(300, 300), P(0, 1.5)}, 0, 0, 0, false, 150222.375},
      // Darts whose cut parallelogram starts at two near corners: the triangle of the last three.
      {"dart, near 0-1", {P(0, 0), P(1, 0), P(0.2, 100), P(0, 1000)}, 0, 1, 0, false, 350},
      {"dart, near 0-2", {P(0, 0), P(1000, 0), P(1, 0.5), P(0, 1)}, 0, 0, 1, false, 0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The report counters are global: without this reset, a case would also count the reports of
    // the cases before it.
    gBilanPers.RAZGenerale();
    PersFac f;
    f.Init(c.c);
    EXPECT_EQ(Nb(544), c.n544);
    EXPECT_EQ(Nb(931), c.n931);
    EXPECT_EQ(Nb(932), c.n932);
    // The total equals the sum of the three expected counts, so a report of any other number fails
    // the case too.
    EXPECT_EQ(Total(), c.n544 + c.n931 + c.n932);
    if (c.rectangle) {
      EXPECT_EQ(f.VisibleGlobal(), kCodeVI);
      // The index 5 - i turns outline order into grid order: 2 reads c[3] and 3 reads c[2]. The
      // comparison is exact, so the corners must be stored without any rounding.
      for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(f.GetCoin(i), c.c[i < 2 ? i : 5 - i]) << i;
    } else {
      EXPECT_NE(f.VisibleGlobal(), kCodeVI);
      // The tolerance is relative, so for an expected area of 0 it is 0 as well: the bow-tie must
      // measure exactly nothing.
      EXPECT_NEAR(f.GetAire(), c.aire, 1e-9 * c.aire);
    }
    // Built straight from the corners: the same face and the same reports.
    gBilanPers.RAZGenerale();
    PersFac g(c.c);
    EXPECT_EQ(Total(), c.n544 + c.n931 + c.n932);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(g.GetCoin(i), f.GetCoin(i)) << i;
    EXPECT_EQ(g.VisibleGlobal(), f.VisibleGlobal());
    EXPECT_EQ(g.GetNbSousFacette(), f.GetNbSousFacette());
    EXPECT_EQ(g.GetAire(), f.GetAire());
    EXPECT_EQ(g.GetLum(0), f.GetLum(0));
  }
}

TEST_F(PersFacTest, TriangleAndPolygon) {
  PersFac f;
  const XPoint3 tri[3] = {P(0, 0), P(1000, 0), P(0, 1000)};
  f.Init3(tri);
  // The fourth corner closes the parallelogram on the three given points: (1000, 0) + (0, 1000) -
  // (0, 0) = (1000, 1000). The face then keeps half of that square, hence an area of 500000 and a
  // diagonal in the perimeter.
  EXPECT_TRUE(Proche(f.GetCoin(3), P(1000, 1000)));
  EXPECT_NEAR(f.GetAire(), 500000, 1);
  EXPECT_NEAR(f.GetPerimetre(), 2000 + 1000 * std::sqrt(2.0), 1e-3);

  // An L shape: the square of 1000 less a notch of 600 by 600, so 1000000 - 360000 = 640000. Its
  // perimeter, 4000, is the same as the full square's, so the area is what shows that the notch
  // was cut.
  const XPoint3 l[6] = {P(0, 0), P(1000, 0), P(1000, 400), P(400, 400), P(400, 1000), P(0, 1000)};
  f.Init(l, 6);
  EXPECT_NEAR(f.GetAire(), 640000, 1);
  EXPECT_NEAR(f.GetPerimetre(), 4000, 1e-3);
  EXPECT_EQ(EqPers::fAuxil->GetNbElem(), 0) << "the scratch list is left empty";

  // A polygon without an enclosing rectangle leaves the face as it was.
  const XPoint3 ligne[3] = {P(0, 0), P(10, 0), P(20, 0)};
  // The three points are aligned. The area read next is still that of the L, since the same face
  // object is reused.
  f.Init(ligne, 3);
  EXPECT_NEAR(f.GetAire(), 640000, 1);
}

// A group commits a new facet or face only when its corners give a grid: one whose first corners
// meet or line up is refused with the group's own report, after the face's.
TEST_F(PersFacTest, GroupsRefuseFacesWithoutAGrid) {
  const struct {
    const char* nom;
    XPoint3 c[4];
    int32_t raison;  // 0: committed; else the face's own report
  } cas[] = {
      {"square", {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)}, 0},
      {"one point", {P(5, 5, 5), P(5, 5, 5), P(5, 5, 5), P(5, 5, 5)}, 933},
      {"flat", {P(0, 0), P(1000, 0), P(3000, 0), P(2000, 0)}, 935},
  };
  // The group is built in place in this buffer, so the vector owns the memory and must outlive g.
  // It holds 80000 bytes, twice the capacity given to Init.
  std::vector<uint64_t> zg(10000, 0);
  auto* g = new (zg.data()) PersGroupe;
  Attribut a;
  a.Init();
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Called again for each case to empty the group: the square leaves two elements in it, yet the
    // next case expects to count none.
    g->Init(40000);
    PersFac fac;
    fac.InitRectangle(c.c);
    fac.SetAttribut(a);
    PersFace face;
    face.InitRectangle(c.c);
    face.SetAttribut(a);
    // Reset after both faces are built, so that the counts below come from the two Ajoute calls
    // alone.
    gBilanPers.RAZGenerale();
    EXPECT_EQ(g->Ajoute(fac), c.raison == 0);
    EXPECT_EQ(g->Ajoute(face), c.raison == 0);
    EXPECT_EQ(g->GetNbElem(), c.raison == 0 ? 2 : 0);
    EXPECT_EQ(Nb(937), c.raison == 0 ? 0 : 1);
    EXPECT_EQ(Nb(938), c.raison == 0 ? 0 : 1);
    if (c.raison != 0) {
      // Two, because the facet and the face are each refused once for the same reason, while 937
      // and 938 are each seen once.
      EXPECT_EQ(Nb(c.raison), 2);
    }
  }
}

// A square occluder in front of the left half of a face seen from above.
TEST_F(PersFacTest, MasksCutTheFaceIntoVisibleSubFacets) {
  std::vector<uint64_t> zone(4000, 0);
  auto* liste = new (zone.data()) EqListe;
  liste->Init(32000, kCodeCA);
  liste->AjouteFixe(kCodePA);
  VolFac4 v;
  // The occluder overhangs the face by 100 on three sides, so only its edge x = 500 cuts it. With
  // the eye a billion units up, the shadow of that edge shifts by less than 0.001 at z = 0, and
  // half of the face, 500000, stays visible.
  const XPoint3 devant[4] = {P(-100, -100, 500), P(500, -100, 500), P(500, 1100, 500),
                             P(-100, 1100, 500)};
  v.Init(devant);
  PVec3 oeil;
  oeil.Init(P(500, 500, 1e9));
  v.CalculEqV(*liste, oeil);

  PersFac f;
  f.InitRectangle(kCarre);
  Attribut a;
  a.Init();
  f.SetAttribut(a);
  std::vector<uint64_t> zg(10000, 0);
  auto* vis = new (zg.data()) PersGroupe;
  vis->Init(40000);
  // PartieVisible puts the visible part into the group as a new element, while PartVisible below
  // cuts the face itself.
  f.PartieVisible(*vis, *liste);
  ASSERT_EQ(vis->GetNbElem(), 1);
  auto* copie = static_cast<PersFac*>(vis->GetFirst());
  EXPECT_NEAR(copie->GetAire(), 500000, 1000);

  f.PartVisible(*liste);
  EXPECT_EQ(f.VisibleGlobal(), kCodePA);
  EXPECT_NEAR(f.GetAire(), 500000, 1000);
  XPoint3 c[8];
  EXPECT_EQ(f.GetContourVI(c, 8), 5);

  // Wholly behind: nothing visible.
  v.Init(kCarre);
  // Takes the half-width occluder off the list, so that the larger one added next is the only mask
  // at work.
  liste->EnleveLeDernier();
  const XPoint3 grand[4] = {P(-100, -100, 500), P(1100, -100, 500), P(1100, 1100, 500),
                            P(-100, 1100, 500)};
  v.Init(grand);
  v.CalculEqV(*liste, oeil);
  f.PartVisible(*liste);
  EXPECT_TRUE(f.EstVide());
  EXPECT_EQ(f.VisibleGlobal(), kCodeCA);
  EXPECT_EQ(f.GetAire(), 0.0);
}

TEST_F(PersFacTest, PlaneCrossingsAndEdgeRecords) {
  PersFac f;
  f.InitRectangle(kCarre);
  int32_t uv[2][2];
  // Touching one corner only.
  EXPECT_EQ(f.GetBipoint(uv, XPlan(P(0, 0), XVecteur3(1, 1, 0))), 0);
  BipO b;
  ASSERT_EQ(f.IntersectionS(b, XPlan(P(500, 0), XVecteur3(1, 0, 0))), 1);
  EXPECT_NEAR(b.GetDeb().x, 500, 1e-3);
  EXPECT_NEAR(b.GetFin().x, 500, 1e-3);

  CoupFacE1 e;
  // This segment runs through the middle of the face and lies on none of its sides. The record
  // filled for it comes out wholly hidden.
  f.GetCoupEltContour(e, P(0, 500), P(1000, 500));
  EXPECT_EQ(e.VisibleGlobal(), kCodeCA);

  f.Init();
  EXPECT_TRUE(f.EstVide());
}

TEST_F(PersFacTest, TracingFillsEnlargedSubFacets) {
  Remplissage d;
  PersFac f;
  // A face just constructed has no visible part, so tracing it fills nothing.
  f.Trace(&d);
  EXPECT_EQ(d.fNbPoints, 0) << "wholly hidden";
  Attribut a;
  a.Init();
  a.SetTexture(-1);
  f.Init(kCarre, a);
  f.Trace(&d);
  EXPECT_EQ(d.fNbPoints, 0);
  EXPECT_EQ(Nb(0), 1) << "nothing to draw with is reported";

  // Starts again from a fresh attribute, which drops the texture of -1 set for the case above.
  a.Init();
  a.SetCouleurFac(7);
  f.Init(kCarre, a);
  f.InitLum(9u);
  f.Trace(&d);
  EXPECT_EQ(d.fNbPoints, 4);
  // Trace uses the attribute's colour even though the corners have been given the light colour 9.
  // TraceSur with 1 is what switches to the corner colours.
  EXPECT_EQ(d.fCouleur, 7u);
  f.TraceSur(&d, 1);
  EXPECT_EQ(d.fCouleur, 9u) << "lit with its first corner's colour";
}

// A contour's edges carve its face out of the enclosing rectangle.
TEST_F(PersFacTest, ContourEdgesCarveAConcaveFace) {
  PersFac f;
  f.InitRectangle(kCarre);
  ProcActionConcave c;
  // The action keeps working on f, which it empties first. The edges that follow build the visible
  // part up again, so the area is meaningful only once the contour is closed.
  c.Init(&f);
  EXPECT_TRUE(f.EstVide());
  const XPoint3 v[4] = {P(0, 0), P(1000, 0), P(300, 300), P(0, 1000)};
  for (int i = 0; i < 4; ++i) c.ActionSeg(v[i], v[(i + 1) % 4]);
  EXPECT_NEAR(f.GetAire(), 300000, 300);
}

// The outline as segments, whole or behind a mask that hides the face's right half.
TEST_F(PersFacTest, OutlineAsSegments) {
  PersFac f;
  Attribut a;
  a.Init();
  f.Init(kCarre, a);
  std::vector<uint64_t> zg(10000, 0);
  auto* g = new (zg.data()) PersGroupe;
  g->Init(40000);
  f.GetSegContour(*g);
  EXPECT_EQ(g->GetNbElem(), 4);

  std::vector<uint64_t> zone(2000, 0);
  auto* liste = new (zone.data()) EqListe;
  liste->Init(16000, kCodeCA);
  liste->AjouteFixe(kCodePA);
  // The mask hides what lies behind the plane, on the side opposite to its normal. With the normal
  // towards negative x, that is x > 500.
  XPlan droite(P(500, 0), XVecteur3(-1, 0, 0));
  liste->AjouteFac(1, &droite);
  ActionPerimetre p;
  p.Init();
  f.BalayageContour(p, *liste);
  // What remains is the left side, 1000, and half of the bottom and top sides, 500 each: 2000. The
  // cut along x = 500 is not part of the outline and adds nothing.
  EXPECT_NEAR(p.GetMesureL(), 2000, 1e-3);

  // The side planes of each sub-facet in a nested clip group.
  liste->EnleveLeDernier();
  f.CreeMasqueClip(*liste);
  // The side planes have no limit in height: a point 300 above the face is inside as long as it
  // lies over it.
  EXPECT_EQ(liste->ExactVoirP(P(500, 500, 300)), kCodeVI);
  EXPECT_EQ(liste->ExactVoirP(P(1500, 500, 0)), kCodeCA);
}

// A band hidden down the middle leaves two zones; one moves into another face.
TEST_F(PersFacTest, ZoneExtractedIntoAnotherFace) {
  std::vector<uint64_t> zone(2000, 0);
  auto* liste = new (zone.data()) EqListe;
  liste->Init(16000, kCodeCA);
  liste->AjouteFixe(kCodePA);
  // One mask of two planes hides only what is behind both: x > 300 and x < 700. That leaves two
  // zones of 300 by 1000, 600000 in all.
  XPlan bande[2] = {XPlan(P(300, 0), XVecteur3(-1, 0, 0)), XPlan(P(700, 0), XVecteur3(1, 0, 0))};
  liste->AjouteFac(2, bande);
  PersFac f;
  f.InitRectangle(kCarre);
  f.PartVisible(*liste);
  ASSERT_NEAR(f.GetAire(), 600000, 1000);
  PersFac d;
  // The zone is moved, not copied: f drops from 600000 to 300000 and d receives the other 300000.
  // The test does not say which of the two zones leaves.
  f.ExtraireUneZone(d, kCodeVI);
  EXPECT_NEAR(f.GetAire(), 300000, 1000);
  EXPECT_NEAR(d.GetAire(), 300000, 1000);
  EXPECT_EQ(Total(), 0);
}

TEST_F(PersFacTest, LightMixesHalfAndHalf) {
  PersFac f;
  f.InitLum(3u);
  // Mixing a colour with itself must give it back. The odd value matters: halving each 3
  // separately in integers would give 1 + 1 = 2.
  f.AjouteLum(3u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.GetLum(i), 3u);
}

// A segment across the square keeps the part over it; with edges 1 and 3 only, it keeps the
// part between those two edges, whatever lies beyond the other two.
TEST_F(PersFacTest, SegmentClippedByAFacePrism) {
  const PFace4 face(kCarre[0], kCarre[1], kCarre[2], kCarre[3]);
  struct Cas {
    void (PFace4::*clip)(PersSeg&) const;
    XPoint3 a, b;
    double visible;
  };
  // Edge i runs from corner i to the next, so edges 0 and 2 are y = 0 and y = 1000. Along x at y =
  // 500 the segment is between them over its whole 2000, while along y only 1000 of it is. The
  // height of 50 plays no part in the clipping.
  for (const Cas& c : {Cas{&PFace4::Cliper, P(-500, 500, 50), P(1500, 500, 50), 1000},
                       Cas{&PFace4::Cliper13, P(-500, 500, 50), P(1500, 500, 50), 1000},
                       Cas{&PFace4::Cliper02, P(-500, 500, 50), P(1500, 500, 50), 2000},
                       Cas{&PFace4::Cliper02, P(500, -500, 50), P(500, 1500, 50), 1000}}) {
    PersSeg s;
    Attribut a;
    a.Init();
    s.Init(c.a, c.b, a);
    s.SetCoupe(kCodeVI);
    (face.*c.clip)(s);
    double l = 0;
    // Sums the pieces, since a clipped segment is held as a list of visible sub-elements.
    for (int32_t i = 0; i < s.GetNbSousElement(); ++i)
      l += (s.GetFinSousElement(i) - s.GetDebutSousElement(i)).Norme();
    EXPECT_NEAR(l, c.visible, 1e-3);
  }
  EXPECT_EQ(EqPers::fAuxil->GetNbElem(), 0);
}

// The element side of typed faces, recording what it is asked.
class ServicesFaces final : public ServicesPers {
 public:
  bool KbArret() override { return false; }
  ElemBase* GetElemOrigine(BaseDD*, uint32_t) override { return nullptr; }
  // Answers the hatch's own index as its kind, so that the hachure column of the test table
  // chooses the kind directly.
  int32_t GetGenreHachure(const PHachure& h) override { return static_cast<int32_t>(h.GetIndex()); }
  void TraceFaceCoupe(PersFace&, DessinPers*, bool hachure) override {
    fLog += hachure ? "hatch " : "cut ";
  }
  void TraceFaceSupport(PersFace&, DessinPers*) override { fLog += "support "; }
  void EcritFacePers(PersSur& f, BaseDD*, Projection*, EcritureFace quoi) override {
    // The number in the log is the value of the EcritureFace enumerator, so the expected strings
    // depend on the order of that enum.
    fLog += "write" + std::to_string(static_cast<int>(quoi)) + " ";
    // Read during the call, because a lit write-back shows its colour only here: the facet has its
    // own attribute again afterwards.
    fCouleur = f.GetAttribut().GetCouleurFac();
  }
  // Hands over the log and clears it, so that each step of a test sees only the calls made since
  // the last one.
  std::string Prendre() {
    std::string s = fLog;
    fLog.clear();
    return s;
  }
  std::string fLog;
  uint32_t fCouleur = 0;
};

// Adds the recording services and a ready mask to the facet fixture. The installed pointer refers
// to a member of the fixture, so TearDown must remove it before the object goes.
class PersFaceTest : public PersFacTest {
 protected:
  void SetUp() override {
    PersFacTest::SetUp();
    InstalleServicesPers(&fServices);
    fZone.assign(2000, 0);
    fMasque = new (fZone.data()) EqListe;
    fMasque->Init(16000, kCodeCA);
    fMasque->AjouteFixe(kCodePA);
    // Hides the corner x > 900, y > 900 of the square.
    XPlan t[2] = {XPlan(P(900, 0), XVecteur3(-1, 0, 0)), XPlan(P(0, 900), XVecteur3(0, -1, 0))};
    // Both planes go into one mask, so only the points behind both are hidden: a corner of 100 by
    // 100, which leaves 990000 of the square visible.
    fMasque->AjouteFac(2, t);
  }
  void TearDown() override {
    InstalleServicesPers(nullptr);
    PersFacTest::TearDown();
  }
  // Every trace and write-back of a face, in one line.
  std::string Tout(PersFace& f) {
    Remplissage d;
    f.TraceSur(&d, 0);
    // The fill is read before TraceLin runs, so "fill" in the result speaks for the surface pass
    // alone.
    std::string s = "sur:" + fServices.Prendre() + (d.fNbPoints ? "fill " : "");
    f.TraceLin(&d);
    s += "lin:" + fServices.Prendre();
    f.GetBDDSur(nullptr);
    s += "bddsur:" + fServices.Prendre();
    f.GetBDDLin(nullptr);
    s += "bddlin:" + fServices.Prendre();
    f.GetBDD(nullptr);
    s += "bdd:" + fServices.Prendre();
    return s;
  }
  ServicesFaces fServices;
  std::vector<uint64_t> fZone;
  EqListe* fMasque = nullptr;
};

TEST_F(PersFaceTest, EachTypeIsDrawnAndWrittenBackInItsPass) {
  Attribut a;
  a.Init();
  PersFace f;
  struct Cas {
    const char* nom;
    uint32_t type;
    uint32_t hachure;
    bool coin;  // one corner hidden
    const char* attendu;
  };
  // Each string follows the order of Tout: surface and line tracing, surface and line write-back,
  // then the full write-back. A type is written in one of the two passes and once in the full one,
  // except the contour, which leaves no trace in any.
  const Cas cas[] = {
      {"simple", PersFace::kFaceSimple, 0, false, "sur:fill lin:bddsur:write0 bddlin:bdd:write0 "},
      {"fill-pattern hatch", PersFace::kFaceCoupe, 2, false,
       "sur:hatch lin:bddsur:write1 bddlin:bdd:write1 "},
      {"line hatch", PersFace::kFaceCoupe, 1, false,
       "sur:lin:hatch bddsur:bddlin:write1 bdd:write1 "},
      {"unknown hatch counts as lines", PersFace::kFaceCoupe, 0, false,
       "sur:lin:hatch bddsur:bddlin:write1 bdd:write1 "},
      {"whole text", PersFace::kFaceTexte, 0, false,
       "sur:lin:support bddsur:bddlin:write5 bdd:write5 "},
      {"partly hidden text: not drawn, written whole", PersFace::kFaceTexte, 0, true,
       "sur:lin:bddsur:bddlin:write5 bdd:write5 "},
      {"partly hidden dimension: drawn and written whole", PersFace::kFaceCotation, 0, true,
       "sur:lin:support bddsur:bddlin:write6 bdd:write6 "},
      {"contour", PersFace::kFaceContour, 0, false, "sur:lin:bddsur:bddlin:bdd:"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The face is reused, so this makes it wholly visible again before the type is set and, for
    // some cases, a corner is hidden.
    f.Init(kCarre, a);
    f.SetTypeFace(c.type);
    PHachure h;
    h.Init(c.hachure, nullptr);
    if (c.type == PersFace::kFaceCoupe) f.SetFaceCoupe(h);
    if (c.coin) f.PartVisible(*fMasque);
    EXPECT_EQ(f.VisibleGlobal(), c.coin ? kCodePA : kCodeVI);
    EXPECT_EQ(Tout(f), c.attendu);
  }
  // Wholly hidden: nothing at all.
  f.Init();
  EXPECT_EQ(Tout(f), "sur:lin:bddsur:bddlin:bdd:");
  EXPECT_EQ(f.GetTexte(), nullptr);
  EXPECT_EQ(Nb(314), 1);
}

TEST_F(PersFaceTest, SplitsCarryTheTypeAndTheDimensionMatrix) {
  PersFace f;
  Attribut a;
  a.Init();
  f.Init(kCarre, a);
  f.SetCotation();
  TMatrice4 m;
  m.InitTranslate(10, 20, 30);
  f.MAJCotation(m);
  std::vector<uint64_t> zg(10000, 0);
  auto* g = new (zg.data()) PersGroupe;
  g->Init(40000);
  f.PartieVisible(*g, *fMasque);
  ASSERT_EQ(g->GetNbElem(), 1);
  auto* copie = static_cast<PersFace*>(g->GetFirst());
  EXPECT_TRUE(copie->IsCotation());
  // Compared byte by byte: the matrix must reach the split part unchanged, not just close to the
  // original.
  EXPECT_EQ(std::memcmp(&copie->GetPCotation().GetMatrice(), &m, sizeof(TMatrice4)), 0);
  EXPECT_LT(copie->GetAire(), 1e6);
}

TEST_F(PersFaceTest, LitWriteBackOfAFacetUsesItsFirstCornerColour) {
  PersFac f;
  Attribut a;
  a.Init();
  a.SetCouleurFac(3);
  f.Init(kCarre, a);
  f.InitLum(11u);
  f.GetBDDLum(nullptr, 1);
  EXPECT_EQ(fServices.Prendre(), "write0 ");
  EXPECT_EQ(fServices.fCouleur, 11u);
  EXPECT_EQ(f.GetAttribut().GetCouleurFac(), 3u) << "the facet keeps its own attribute";
  // With 0 the light colours are ignored and the attribute's colour, 3, is written.
  f.GetBDDLum(nullptr, 0);
  EXPECT_EQ(fServices.fCouleur, 3u);
  a.SetTexture(-1);
  f.SetAttribut(a);
  // A lit write-back with the texture at -1 is reported as 770 and writes nothing, as the log read
  // below confirms.
  f.GetBDDLum(nullptr, 1);
  EXPECT_EQ(Nb(770), 1);
  f.GetBDDLin(nullptr);
  EXPECT_EQ(fServices.Prendre(), "write0 ") << "only the unlit write-back above";
}

}  // namespace
