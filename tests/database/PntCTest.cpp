// Construction points: their record in memory and on disk, their transformation, and their
// resolution against a small database of point elements that move, die or go missing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/PntC.h"
#include "database/ServicesEssai.h"
#include "foundation/KivPrintf.h"
#include "foundation/TKivFile.h"
#include "geometry/TMatrice4.h"
#include "geometry/XPlan.h"
#include "support/MemoryFile.h"
#include "support/TempHome.h"

namespace {

// An element made of up to four points: vertex i is point i (from 0), segment i joins points i and
// i + 1, face 0 is the plane of the first three points, and its nearest point is taken on
// segment 0.
class ElemPoints : public ElemBase {
 public:
  // Size of fPt, and so the most points a test may hand to Ajouter.
  static constexpr uint32_t kMax = 4;
  ElemPoints() { SetTaille(sizeof(ElemPoints)); }

  uint32_t GetType() const override { return 0x7F01; }
  // An index at or past fNb returns -1 and leaves `out` as it was; with three points, index 3 is
  // the first one refused.
  int16_t GetPt(XPoint3* out, uint32_t i) const override {
    if (i >= fNb) return -1;
    *out = fPt[i];
    return 0;
  }
  // Returns an index and leaves `p` alone. The strict comparison keeps the lowest index on a tie.
  // Without points the answer is 0, an index that GetPt then refuses.
  int32_t CoinProche(XPoint3* p) override {
    int32_t best = 0;
    for (uint32_t i = 1; i < fNb; ++i)
      if ((fPt[i] - *p).Norme() < (fPt[best] - *p).Norme()) best = static_cast<int32_t>(i);
    return best;
  }
  // With fewer than two points there is no segment 0, and `p` stays where it was.
  void PointProche(XPoint3* p) override {
    if (fNb >= 2) *p = p->PlusProche(fPt[0], fPt[1]);
  }
  // fNb is unsigned, so the empty element is handled apart: 0 - 1 would wrap round to a huge
  // count.
  uint32_t GetNbSegment() const override { return fNb > 0 ? fNb - 1 : 0; }
  void GetSegment(uint32_t i, XPoint3& a, XPoint3& b) const override {
    a = b = XPoint3();
    // Written as i + 1 < fNb so that an empty element needs no subtraction. Three points allow i =
    // 0 and i = 1; past that both ends stay at the default point.
    if (i + 1 < fNb) {
      a = fPt[i];
      b = fPt[i + 1];
    }
  }
  void GetPlan(XPlan& plane, uint32_t i) const override {
    // The plane is reset first, so a face that does not exist yields a default plane and not
    // whatever the caller had in it.
    plane = XPlan();
    if (i == 0 && fNb >= 3) plane.Init(fPt[0], fPt[1], fPt[2]);
  }

  XPoint3 fPt[kMax];
  uint32_t fNb = 0;
};

XPoint3 P(double x, double y, double z) { return XPoint3(x, y, z); }

// For points that went through arithmetic. Where a stored point must come back untouched, most
// tests compare with EXPECT_EQ instead.
void ExpectPoint(const XPoint3& got, const XPoint3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-9);
  EXPECT_NEAR(got.y, want.y, 1e-9);
  EXPECT_NEAR(got.z, want.z, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// The record

TEST(PntCTest, NewPointIsUnsetAndInitialisersSetWhatTheySay) {
  const PntC vide;
  EXPECT_EQ(vide.GetType(), eIndefini);
  EXPECT_EQ(vide.GetFlags(), 0);
  EXPECT_TRUE(vide.GetPtStocke().EstVide());
  EXPECT_TRUE(vide.GetVecStocke().EstVide());
  // The OR is zero only if both values are, so one check covers the pair.
  EXPECT_EQ(vide.GetId1() | vide.GetId2(), 0u);
  EXPECT_EQ(vide.GetMod1() | vide.GetMod2(), 0);

  PntC c;
  const XPoint3 p = P(1, 2, 3);
  const XVecteur3 v(0, 0, 1000);
  // The arguments run type, point, first ID and modifier, second ID and modifier, vector, then the
  // projection and vertical flags. Four different numbers show up any swap between IDs and
  // modifiers.
  c.Init(eSommet, &p, 4, 7, 5, 8, &v, 1, 1);
  EXPECT_EQ(c.GetFlags(), kPntCProjeter | kPntCVertical);
  EXPECT_EQ(c.GetId1(), 4u);
  EXPECT_EQ(c.GetMod1(), 7);
  EXPECT_EQ(c.GetId2(), 5u);
  EXPECT_EQ(c.GetMod2(), 8);

  // Without a vector the stored one stays; a free point keeps flags and vector.
  const XPoint3 q = P(9, 9, 9);
  // The flags left out here default to zero, so this call also clears the two set above.
  c.Init(eProche, &q, 4, -2, 0, 0);
  EXPECT_EQ(c.GetVecStocke(), v);
  EXPECT_EQ(c.GetFlags(), 0);
  // Sets IDs, modifiers and one flag again, so that the next call has something to clear and
  // something to keep.
  c.Init(eSommet, &p, 4, 7, 5, 8, &v, 1, 0);
  c.Init(&q);
  EXPECT_TRUE(c.ALaVole());
  EXPECT_EQ(c.GetFlags(), kPntCProjeter);
  EXPECT_EQ(c.GetVecStocke(), v);
  EXPECT_EQ(c.GetId1() | c.GetId2(), 0u);
  EXPECT_EQ(c.GetMod1() | c.GetMod2(), 0);
}

TEST(PntCTest, ForcingAVectorFreeKeepsItsStoredPoint) {
  PntC c;
  const XPoint3 p = P(10, 20, 30);
  const XVecteur3 v(1, 2, 3);
  c.Init(eSommet, &p, 3, 1, 0, 0);
  // The overload taking a vector changes the type but leaves the point p stored, which is what the
  // forced free point must still hold afterwards.
  c.Init(&v);
  ASSERT_TRUE(c.IsVecteur());
  c.ForceALaVole();
  EXPECT_TRUE(c.ALaVole());
  EXPECT_EQ(c.GetPtStocke(), p);
  EXPECT_EQ(c.GetVecStocke(), v);
  EXPECT_EQ(c.GetId1(), 0u);
}

TEST(PntCTest, IsDefinedNeedsTheElementsItsTypeNames) {
  struct Cas {
    int16_t type;
    uint32_t id1, id2;
    bool defini;
  };
  // Columns are type, first ID, second ID, expected answer. Types 0 and 2 need no element; 1, 4,
  // 5, 7 and 8 need the first ID; 3 needs both, so {3, 3, 0} and {3, 0, 4} fail. Types -1, 6, 9
  // and 12 stay undefined even with both IDs given.
  const Cas cas[] = {
      {-1, 1, 1, false}, {0, 0, 0, true},   {1, 0, 0, false}, {1, 3, 0, true},  {2, 0, 0, true},
      {3, 3, 0, false},  {3, 0, 4, false},  {3, 3, 4, true},  {4, 0, 0, false}, {4, 3, 0, true},
      {5, 3, 0, true},   {6, 3, 3, false},  {7, 3, 0, true},  {8, 0, 3, false}, {8, 3, 0, true},
      {9, 3, 3, false},  {12, 3, 3, false},
  };
  for (const Cas& k : cas) {
    PntC c;
    const XPoint3 p;
    c.Init(static_cast<PntCType>(k.type), &p, k.id1, 0, k.id2, 0);
    EXPECT_EQ(c.IsDefined(), k.defini) << "type " << k.type << " ids " << k.id1 << "," << k.id2;
  }
}

TEST(PntCTest, FileRecordPutsEachIdBeforeItsModifier) {
  PntC c;
  const XPoint3 p = P(1.5, -2.5, 3.25);
  const XVecteur3 v(0, 1000, -0.0);
  c.Init(eIntersection, &p, 5, 2, 9, 3, &v, 1, 0);

  const std::vector<uint8_t> bytes = kivtest::Ecrire(c);
  // Two 16-bit words for type and flags, 24 bytes for the point, 24 for the vector and four 32-bit
  // words: 4 + 24 + 24 + 16 = 68.
  ASSERT_EQ(bytes.size(), 68u);
  const auto mot = [&](size_t at) {
    int32_t v32;
    std::memcpy(&v32, &bytes[at], 4);
    return v32;
  };
  const auto reel = [&](size_t at) {
    double d;
    std::memcpy(&d, &bytes[at], 8);
    return d;
  };
  // The 16-bit words are put together low byte first; the shift binds tighter than the OR.
  EXPECT_EQ(bytes[0] | bytes[1] << 8, 3);
  EXPECT_EQ(bytes[2] | bytes[3] << 8, 1);
  EXPECT_EQ(reel(4), 1.5);
  EXPECT_EQ(reel(20), 3.25);
  // The vector starts at 4 + 24 = 28, so its y is at 36.
  EXPECT_EQ(reel(36), 1000.0);
  EXPECT_EQ(mot(52), 5);
  EXPECT_EQ(mot(56), 2);
  EXPECT_EQ(mot(60), 9);
  EXPECT_EQ(mot(64), 3);

  PntC lu;
  EXPECT_EQ(kivtest::Lire(lu, bytes), 0);
  EXPECT_EQ(lu.GetId1(), 5u);
  EXPECT_EQ(lu.GetMod1(), 2);
  EXPECT_EQ(lu.GetId2(), 9u);
  EXPECT_EQ(lu.GetMod2(), 3);
  EXPECT_EQ(std::memcmp(&lu, &c, sizeof(PntC)), 0);  // -0.0 stays -0.0
}

TEST(PntCTest, ModifierMovesThePointAndTurnsVectorsAsDirections) {
  TMatrice4 rot;
  const TAngle quart(M_PI / 2, 0.0);
  rot.InitRotZ(&quart);
  TMatrice4 m;
  m.InitTranslate(100, 0, 0);
  // The order matters: (10, 0, 0) turns to (0, 10, 0) and then moves to (100, 10, 0). Moving first
  // would give (110, 0, 0) and end at (0, 110, 0).
  m.ProdMat(rot);  // turn a quarter about z, then move by 100 along x

  const XPoint3 p = P(10, 0, 0);
  const XVecteur3 v(1000, 0, 0);
  struct Cas {
    PntCType type;
    bool vecteurTourne;
  };
  // The point has to move for all five types; the vector turns for the first three and must stay
  // exactly as it was for the last two.
  for (const Cas k : {Cas{eVecteur, true}, Cas{eCoupeSegment, true}, Cas{eCoupeFace, true},
                      Cas{eSommet, false}, Cas{eProche, false}}) {
    PntC c;
    c.Init(k.type, &p, 1, 0, 0, 0, &v, 1, 0);
    EXPECT_EQ(c.Modifier(&m), 0);
    ExpectPoint(c.GetPtStocke(), P(100, 10, 0));
    const XVecteur3 w = c.GetVecStocke();
    if (k.vecteurTourne) {
      // The translation plays no part in a direction.
      EXPECT_NEAR(w.x, 0, 1e-9) << k.type;
      // Compared with a tolerance because M_PI / 2 is not an exact quarter turn, so a tiny
      // remainder may be left in the coordinates.
      EXPECT_NEAR(w.y, 1000, 1e-9) << k.type;
    } else {
      EXPECT_EQ(w, v) << k.type;  // the plane normal of a projection is not turned
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Resolution against a database

class PntCBaseTest : public testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so no test runs on a
  // database that did not start.
  void SetUp() override { ASSERT_EQ(base_.IBaseDD(nullptr, 0, 0), 0); }
  void TearDown() override { KivPrintfFermer(); }

  // Adds a point element; its ID.
  uint32_t Ajouter(std::initializer_list<XPoint3> points) {
    // The element is built in place in memory obtained from the database and given its points
    // before AjouterElement is called. At most kMax points may be passed.
    const uint32_t taille = sizeof(ElemPoints);
    void* place = base_.GetNouveau(taille);
    EXPECT_NE(place, nullptr);
    auto* e = new (place) ElemPoints;
    e->IElemBase(&base_, nullptr);
    e->SetTaille(taille);
    e->SetTailleMax(taille);
    for (const XPoint3& p : points) e->fPt[e->fNb++] = p;
    EXPECT_EQ(base_.AjouterElement(e, 0, 0), 0);
    // The ID is taken before the list is unlocked. Tests keep this ID rather than the pointer and
    // fetch the element anew through Points.
    const uint32_t id = e->GetID();
    base_.Unlock();
    return id;
  }
  // A bare root element, which has no points.
  uint32_t AjouterRacine() {
    void* place = base_.GetNouveau(sizeof(ElemBase));
    auto* e = new (place) ElemBase;
    e->IElemBase(&base_, nullptr);
    e->SetTaille(sizeof(ElemBase));
    EXPECT_EQ(base_.AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    base_.Unlock();
    return id;
  }
  // The cast holds only for IDs that came from Ajouter, not from AjouterRacine. Callers follow the
  // access with base_.Unlock().
  ElemPoints* Points(uint32_t id) { return static_cast<ElemPoints*>(base_.GetElemBase(id)); }

  // Builds a point in one expression for the case tables, with the arguments in the order of
  // PntC::Init. Without `v` the vector stays empty, as in a new point.
  static PntC Point(PntCType type, const XPoint3& p, uint32_t id1, int32_t mod1, uint32_t id2 = 0,
                    int32_t mod2 = 0, const XVecteur3* v = nullptr, uint8_t projeter = 0,
                    uint8_t vertical = 0) {
    PntC c;
    c.Init(type, &p, id1, mod1, id2, mod2, v, projeter, vertical);
    return c;
  }

  // Declared before base_, so it exists before the database is constructed and is destroyed after
  // it.
  kivtest::TempHome home_{"pntc"};
  BaseDD base_;
};

TEST_F(PntCBaseTest, EachTypeFollowsItsElement) {
  // Three points give two segments and one face, the plane z = (x + y) / 2.
  const uint32_t a = Ajouter({P(0, 0, 0), P(1000, 0, 500), P(0, 1000, 500)});
  const XPoint3 s = P(7, 8, 9);
  const XVecteur3 x(1000, 0, 0);
  struct Cas {
    const char* nom;
    PntC c;
    XPoint3 attendu;
    int16_t status;
  };
  // For the cuts, the stored point and the vector x define the plane x = 300. Segment 0 is met at
  // 0.3 of its length, at (300, 0, 150). On the face the plane leaves the line (300, y, 150 + y /
  // 2), which is nearest to (300, 50, 0) at y = -20. That lies outside the triangle, so a face
  // counts as its whole plane.
  const Cas cas[] = {
      {"free", Point(eALaVole, s, 0, 0), s, 0},
      {"tied to an element", Point(eSurElement, s, a, 1), s, 0},
      {"vector", Point(eVecteur, s, a, 1), s, 0},
      {"no construction", Point(eSansConstruction, s, a, 1), s, 0},
      {"unknown type", Point(static_cast<PntCType>(10), s, a, 1), s, 0},
      {"vertex 2", Point(eSommet, s, a, 2), P(0, 1000, 500), 0},
      {"vertex beyond the element", Point(eSommet, s, a, 3), s, -1},
      {"nearest vertex", Point(eCoinProche, P(900, 100, 0), a, 0), P(1000, 0, 500), 0},
      {"nearest point", Point(eProche, P(400, 300, 200), a, -2), P(400, 0, 200), 0},
      {"segment 0 cut by x = 300", Point(eCoupeSegment, P(300, 0, 0), a, 0, 0, 0, &x),
       P(300, 0, 150), 0},
      {"face 0 cut by x = 300", Point(eCoupeFace, P(300, 50, 0), a, 0, 0, 0, &x), P(300, -20, 140),
       0},  // on z = (x + y) / 2, nearest to (300, 50, 0)
  };
  for (const Cas& k : cas) {
    // Starts from a value no case expects, so a GetPt that wrote nothing would be noticed, also in
    // the case that returns -1.
    XPoint3 out = P(-1, -1, -1);
    EXPECT_EQ(k.c.GetPt(&out, &base_), k.status) << k.nom;
    ExpectPoint(out, k.attendu);
    // The list was unlocked before the call, and resolving a point must leave no lock behind,
    // whatever the outcome.
    EXPECT_FALSE(base_.IsLocked()) << k.nom;
  }

  // Without a database every point is where it was snapped.
  XPoint3 out;
  EXPECT_EQ(Point(eSommet, s, a, 2).GetPt(&out, nullptr), 0);
  EXPECT_EQ(out, s);
}

TEST_F(PntCBaseTest, PointFollowsAMovedElementAndAKilledOneButNotAMissingOne) {
  const uint32_t a = Ajouter({P(0, 0, 0), P(100, 0, 0)});
  const PntC c = Point(eSommet, P(5, 5, 5), a, 1);
  XPoint3 out;

  // The vertex is changed in the list behind the point's back. The stored (5, 5, 5) differs from
  // both positions, so a result shows whether the element was really looked up.
  Points(a)->fPt[1] = P(100, 200, 300);
  base_.Unlock();
  EXPECT_EQ(c.GetPt(&out, &base_), 0);
  EXPECT_EQ(out, P(100, 200, 300));

  // A killed element stays in the list until compaction: the point still follows it.
  Points(a)->Tuer(7);
  base_.Unlock();
  EXPECT_EQ(c.GetPt(&out, &base_), 0);
  EXPECT_EQ(out, P(100, 200, 300));

  // An ID beyond the list: the stored point, and no failure.
  for (PntCType type : {eSommet, eProche, eCoupeSegment, eCoupeFace, eCoinProche, eIntersection}) {
    const XVecteur3 v(0, 0, 1000);
    // The list holds one element, so neither ID exists. This gives status 0, unlike a vertex index
    // beyond an existing element, which gives -1.
    const PntC perdu = Point(type, P(5, 5, 5), a + 10, 1, a + 11, 0, &v);
    EXPECT_EQ(perdu.GetPt(&out, &base_), 0) << type;
    EXPECT_EQ(out, P(5, 5, 5)) << type;
  }
}

TEST_F(PntCBaseTest, ElementWithoutPointsGivesFailureAndTheStoredPoint) {
  // The element exists but cannot supply a vertex, which counts as a failure for the vertex types.
  // Cuts with nothing to cut return 0. In both cases the output receives the stored point.
  const uint32_t r = AjouterRacine();
  XPoint3 out;
  EXPECT_EQ(Point(eSommet, P(1, 2, 3), r, 0).GetPt(&out, &base_), -1);
  EXPECT_EQ(out, P(1, 2, 3));
  EXPECT_EQ(Point(eCoinProche, P(1, 2, 3), r, 0).GetPt(&out, &base_), -1);
  EXPECT_EQ(out, P(1, 2, 3));
  // No segment, no face: a cut keeps the stored point.
  const XVecteur3 x(1000, 0, 0);
  EXPECT_EQ(Point(eCoupeSegment, P(1, 2, 3), r, 0, 0, 0, &x).GetPt(&out, &base_), 0);
  EXPECT_EQ(out, P(1, 2, 3));
  EXPECT_EQ(Point(eCoupeFace, P(1, 2, 3), r, 0, 0, 0, &x).GetPt(&out, &base_), 0);
  EXPECT_EQ(out, P(1, 2, 3));
}

TEST_F(PntCBaseTest, CutsThatDoNotMeetKeepTheStoredPoint) {
  // All three points are at z = 100, and the cutting plane through (1, 2, 3) with normal z is z =
  // 3, so the two never meet.
  const uint32_t plat = Ajouter({P(0, 0, 100), P(1000, 0, 100), P(0, 1000, 100)});
  const uint32_t deux = Ajouter({P(0, 0, 0), P(1000, 0, 0)});
  const XVecteur3 z(0, 0, 1000);
  XPoint3 out;
  // Segment parallel to the cutting plane.
  EXPECT_EQ(Point(eCoupeSegment, P(1, 2, 3), deux, 0, 0, 0, &z).GetPt(&out, &base_), 0);
  EXPECT_EQ(out, P(1, 2, 3));
  // Face parallel to the cutting plane; face of an element without one.
  EXPECT_EQ(Point(eCoupeFace, P(1, 2, 3), plat, 0, 0, 0, &z).GetPt(&out, &base_), 0);
  EXPECT_EQ(out, P(1, 2, 3));
  // With normal x the cut itself would be possible, but two points make no face, and GetPlan hands
  // back a default plane.
  const XVecteur3 x(1000, 0, 0);
  EXPECT_EQ(Point(eCoupeFace, P(1, 2, 3), deux, 0, 0, 0, &x).GetPt(&out, &base_), 0);
  EXPECT_EQ(out, P(1, 2, 3));
}

TEST_F(PntCBaseTest, ProjectionFlagsPlaceVertexAndNearestPointsOnThePlane) {
  // Segment along x; the plane x + z = 0 through the stored point (500, 100, -500).
  const uint32_t a = Ajouter({P(0, 0, 0), P(1000, 0, 0)});
  const XPoint3 s = P(500, 100, -500);
  const XVecteur3 n(1000, 0, 1000);
  struct Cas {
    PntC c;
    XPoint3 attendu;
  };
  // The nearest point to s on the segment is (500, 0, 0), and vertex 1 is (1000, 0, 0). The
  // perpendicular drop from (500, 0, 0) takes off 500 * 1000 / (1000² + 1000²) = 0.25 of n, giving
  // (250, 0, -250). The vertical one keeps x and y and sets z = -x. The normal is not of unit
  // length, so its squared length has to be divided out.
  const Cas cas[] = {
      {Point(eProche, s, a, -2, 0, 0, &n, 0, 0), P(500, 0, 0)},
      {Point(eProche, s, a, -2, 0, 0, &n, 1, 0), P(250, 0, -250)},  // perpendicular
      {Point(eProche, s, a, -2, 0, 0, &n, 1, 1), P(500, 0, -500)},  // along (0, 0, 1)
      {Point(eSommet, s, a, 1, 0, 0, &n, 1, 0), P(500, 0, -500)},
      {Point(eSommet, s, a, 1, 0, 0, &n, 1, 1), P(1000, 0, -1000)},
  };
  for (const Cas& k : cas) {
    XPoint3 out;
    EXPECT_EQ(k.c.GetPt(&out, &base_), 0);
    ExpectPoint(out, k.attendu);
  }
  // The flags do not project the other types, and a projection without a normal does nothing.
  XPoint3 out;
  // An empty normal has length zero and defines no plane, so the nearest point on the segment has
  // to come back unprojected.
  const XVecteur3 vide;
  EXPECT_EQ(Point(eSurElement, s, a, 0, 0, 0, &n, 1, 0).GetPt(&out, &base_), 0);
  EXPECT_EQ(out, s);
  EXPECT_EQ(Point(eProche, s, a, -2, 0, 0, &vide, 1, 0).GetPt(&out, &base_), 0);
  ExpectPoint(out, P(500, 0, 0));
}

// Crossing of two point elements for the tests: the middle of their first points, when both have
// three points; otherwise no crossing.
class Milieu : public ElementsEssai {
  // The casts rely on the tests here passing only elements made by Ajouter. `p` carries the
  // reference point in and the crossing out, so it is checked before Init overwrites it.
  int16_t IntersectionElement(ElemBase* a, ElemBase* b, XPoint3* p) override {
    auto* pa = static_cast<ElemPoints*>(a);
    auto* pb = static_cast<ElemPoints*>(b);
    if (pa->fNb != 3 || pb->fNb != 3) return -1;
    // The reference point comes in as the stored point.
    if (*p != P(1, 1, 1)) return -2;
    p->Init((pa->fPt[0].x + pb->fPt[0].x) / 2, (pa->fPt[0].y + pb->fPt[0].y) / 2, 0);
    return 0;
  }
};

TEST_F(PntCBaseTest, IntersectionAsksTheDraftingElementsService) {
  const uint32_t a = Ajouter({P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)});
  const uint32_t b = Ajouter({P(100, 50, 0), P(1, 0, 0), P(0, 1, 0)});
  const uint32_t c = Ajouter({P(100, 50, 0)});
  const PntC ab = Point(eIntersection, P(1, 1, 1), a, 0, b, 0);
  XPoint3 out;

  // No service registered: no crossing can be found.
  EXPECT_EQ(ab.GetPt(&out, &base_), -1);
  EXPECT_EQ(out, P(1, 1, 1));

  // Declared before `installes`, which is given its address, so the service outlives its
  // registration.
  Milieu milieu;
  kivtest::ServicesInstalles installes(&milieu);
  EXPECT_EQ(ab.GetPt(&out, &base_), 0);
  // Halfway between the first points (0, 0, 0) and (100, 50, 0).
  EXPECT_EQ(out, P(50, 25, 0));
  EXPECT_EQ(Point(eIntersection, P(1, 1, 1), a, 0, c, 0).GetPt(&out, &base_), -1);
  EXPECT_EQ(out, P(1, 1, 1));
  EXPECT_FALSE(base_.IsLocked());
}

TEST_F(PntCBaseTest, ResolutionKeepsTheLocksOfALockedList) {
  const uint32_t a = Ajouter({P(0, 0, 0), P(100, 0, 0)});
  // Fetching the element takes a lock that stands for a caller still using its pointer while
  // another point is resolved.
  ASSERT_NE(base_.GetElemBase(a), nullptr);
  const int32_t verrous = base_.GetNbLock();
  XPoint3 out;
  EXPECT_EQ(Point(eSommet, P(0, 0, 0), a, 1).GetPt(&out, &base_), 0);
  // The count may grow on a list that was already locked, but must not drop, or the caller's lock
  // would be gone.
  EXPECT_GE(base_.GetNbLock(), verrous);
  base_.Unlock();
}

TEST_F(PntCBaseTest, SetPtIsRefusedForVectorsAndUnsetPoints) {
  PntC c;
  const XPoint3 p = P(1, 2, 3);
  // A point with no type yet ignores the new position; it has to be given a type through Init
  // first.
  c.SetPt(&p);
  EXPECT_TRUE(c.GetPtStocke().EstVide());
  const XVecteur3 v(1, 0, 0);
  c.Init(&v);
  c.SetPt(&p);
  EXPECT_TRUE(c.GetPtStocke().EstVide());
  // The same object becomes a vertex, and now SetPt replaces the stored point while the type stays
  // eSommet.
  c.Init(eSommet, &p, 1, 0, 0, 0);
  const XPoint3 q = P(4, 5, 6);
  c.SetPt(&q);
  EXPECT_EQ(c.GetPtStocke(), q);
  EXPECT_EQ(c.GetType(), eSommet);
}

}  // namespace
