// A perspective result written back into a drawing as elements: visible pieces of segments as
// segments or one face mesh of edges, circles and arcs over their visible stretches, points, the
// visible part of a face as a face mesh, each with its origin element's parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Raccourcis.h"
#include "database/AttributElement.h"
#include "database/BaseDD.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "elements/building/MultiFace.h"
#include "elements/building/Ouv.h"
#include "elements/building/PersSurMultiFace.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/Drafting.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "foundation/BilanPers.h"
#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersCer.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmPers.h"
#include "params/ElemParam.h"
#include "perspective/GenerationSurface.h"
#include "perspective/Perspective.h"
#include "perspective/ResultatsPers.h"
#include "perspective/ServicesElementsPers.h"
#include "perspective/ServicesPersResultats.h"
#include "platform/gfx/Recorder.h"
#include "render/CalageBase.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

constexpr int32_t kPlein = CoupSeg::kPlein;

::testing::AssertionResult ProcheResultat(const XPoint3& a, const XPoint3& b, double tol = 1e-3) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

class ResultatsPersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BaseDD::AtLaunch(), 0);
    ASSERT_EQ(ElemBase::AtLaunch(), 0);
    ASSERT_EQ(BuildingAtLaunch(), 0);
    ASSERT_EQ(DraftingAtLaunch(), 0);
    ServicesElements::Installer(&fElements);
    PVX::InitEpsilon(2.0);
    XPlan::InitEcart(0.1);
    ASSERT_EQ(InitBufferPers(), 0);
    InstalleServicesPers(&fServices);
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    base.Unlock();
    gBilanPers.RAZGenerale();
    fAttr.Init();
    fAttr.SetEpais(2);
    fAttr.SetCouleurSeg(0x00112233);
    fAttr.SetCouleurFac(0x00445566);
    fAttr.SetBase(&base);
  }
  void TearDown() override {
    InstalleServicesPers(nullptr);
    DeleteBufPers();
    ServicesElements::Installer(nullptr);
    base.Unlock();
    ElemBase::AtExit();
    BaseDD::AtExit();
    PVX::InitEpsilon(1.0);
    XPlan::InitEcart(0.0);
  }

  // The elements of the database in order.
  std::vector<ElemBase*> Elements() {
    std::vector<ElemBase*> out;
    for (uint32_t id = 1; id <= base.GetNbElem(); ++id)
      if (ElemBase* e = base.GetElemBase(id)) out.push_back(e);
    base.Unlock();
    return out;
  }

  ServicesDessin fElements;
  ServicesPersResultats fServices;
  BaseDD base;
  Attribut fAttr;
};

// Pieces [0, 1/4] and [1/2, 1] of the segment (0, 0)-(400, 0).
void DeuxMorceaux(PersSeg& s, const Attribut& a) {
  s.Init(P(0, 0), P(400, 0), a);
  const int32_t t[4] = {0, kPlein / 4, kPlein / 2, kPlein};
  s.GetCoupe().InitTable(t, 4);
}

TEST_F(ResultatsPersTest, SegmentPiecesBecomeSegmentsOrOneMeshOfEdges) {
  PersSeg s;
  DeuxMorceaux(s, fAttr);
  ASSERT_EQ(s.GetNbSousElement(), 2);
  EXPECT_EQ(s.GetTailleBDDSeg(), 2 * sizeof(Segment3));
  EXPECT_EQ(s.GetTailleBDD(), MultiFace::EvalueTaille(4, 2, 0, 0));

  s.GetBDDSeg(&base);
  std::vector<ElemBase*> e = Elements();
  ASSERT_EQ(e.size(), 2u);
  ASSERT_EQ(e[0]->GetType(), kTypeSegment3);
  EXPECT_TRUE(ProcheResultat(static_cast<Segment3*>(e[1])->GetPt1(), P(200, 0)));
  EXPECT_TRUE(ProcheResultat(static_cast<Segment3*>(e[1])->GetPt2(), P(400, 0)));
  EXPECT_EQ(e[1]->GetCouleurSeg(), 0x00112233u);
  // Without an origin element: layer 1.
  EXPECT_EQ(e[1]->GetCalque(), 1);

  s.GetBDD(&base);
  e = Elements();
  ASSERT_EQ(e.size(), 3u);
  ASSERT_EQ(e[2]->GetType(), kTypeMultiFace);
  auto* m = static_cast<MultiFace*>(e[2]);
  EXPECT_TRUE(m->Is(0x80000000u));
  ASSERT_EQ(m->GetNbSegment(), 2u);
  XPoint3 a, b;
  m->GetSegment(0, a, b);
  EXPECT_TRUE(ProcheResultat(a, P(0, 0)));
  EXPECT_TRUE(ProcheResultat(b, P(100, 0)));
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

TEST_F(ResultatsPersTest, ShortPiecesAddNothingAndRefusalsAreReportedOnce) {
  XPoint3 p = P(10, 10), q = P(10.5, 10);
  ElemParam param;
  EXPECT_TRUE(AjouteSegResultat(base, &p, &q, fAttr, &param));
  EXPECT_TRUE(Elements().empty());

  // Without a database every addition is refused: the first refusal stops the pieces.
  PersSeg s;
  DeuxMorceaux(s, fAttr);
  struct Cas {
    bool multi;
    bool projete;
    int32_t code;
  };
  for (const Cas& c : {Cas{false, false, 264}, Cas{false, true, 265}, Cas{true, false, 262},
                       Cas{true, true, 263}}) {
    gBilanPers.RAZGenerale();
    ProjRien vue;
    Projection* plan = &vue;
    if (c.multi)
      c.projete ? s.GetBDD(nullptr, plan) : s.GetBDD(nullptr);
    else
      c.projete ? s.GetBDDSeg(nullptr, plan) : s.GetBDDSeg(nullptr);
    EXPECT_EQ(gBilanPers.GetNbBug(), 1) << c.code;
    EXPECT_EQ(gBilanPers.GetCode(0), c.code);
  }
}

TEST_F(ResultatsPersTest, CirclesAndArcsFollowTheirVisibleStretches) {
  PersCer c;
  PCercle cercle;
  cercle.Init(P(0, 0), XVecteur3(0, 0, 1), 100);
  c.Init(cercle, fAttr);
  c.SetCoupe(kCodeVI);
  c.GetBDD(&base);
  // A quarter of the turn from its start.
  c.GetCoupe().Init(0, kPlein / 4, kPlein);
  c.GetBDD(&base);
  std::vector<ElemBase*> e = Elements();
  ASSERT_EQ(e.size(), 2u);
  auto* entier = static_cast<Cercle*>(e[0]);
  auto* arc = static_cast<Cercle*>(e[1]);
  EXPECT_TRUE(entier->EstEntier());
  EXPECT_NEAR(entier->GetRayon(), 100, 1e-6);
  EXPECT_FALSE(arc->EstEntier());
  XPoint3 d, f, i;
  arc->GetPDep(&d);
  arc->GetPFin(&f);
  arc->GetPInter(&i);
  EXPECT_TRUE(ProcheResultat(d, c.GetPoint(0)));
  EXPECT_TRUE(ProcheResultat(f, c.GetPoint(kPlein / 4)));
  EXPECT_TRUE(ProcheResultat(i, c.GetPoint(kPlein / 8)));
}

TEST_F(ResultatsPersTest, ProjectedArcsBecomeChordsOfOneMesh) {
  PersCer c;
  PCercle cercle;
  cercle.Init(P(0, 0), XVecteur3(0, 0, 1), 1000);
  c.Init(cercle, fAttr);
  c.GetCoupe().Init(0, kPlein / 4, kPlein);  // 12 chords of a 48th of a turn
  ProjRien plan;                             // maps points onto themselves
  c.GetBDD(&base, &plan);
  std::vector<ElemBase*> e = Elements();
  ASSERT_EQ(e.size(), 1u);
  ASSERT_EQ(e[0]->GetType(), kTypeMultiFace);
  EXPECT_EQ(static_cast<MultiFace*>(e[0])->GetNbSegment(), 12u);
}

TEST_F(ResultatsPersTest, PointsAndVisibleFaces) {
  PersPnt p;
  p.Init(P(5, 6, 7), 3.0, kCodeCA);
  p.SetAttribut(fAttr);
  EXPECT_EQ(p.GetTailleBDD(), 0u);
  p.GetBDD(&base);
  EXPECT_TRUE(Elements().empty());
  p.SetCoupe(kCodeVI);
  EXPECT_EQ(p.GetTailleBDD(), sizeof(PntB));
  p.GetBDDLin(&base);

  const XPoint3 carre[4] = {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)};
  PersFac f;
  f.InitRectangle(carre);
  f.SetAttribut(fAttr);
  f.GetBDD(&base);
  std::vector<ElemBase*> e = Elements();
  ASSERT_EQ(e.size(), 2u);
  ASSERT_EQ(e[0]->GetType(), kTypePntB);
  EXPECT_TRUE(ProcheResultat(static_cast<PntB*>(e[0])->GetPnt(), P(5, 6, 7)));
  ASSERT_EQ(e[1]->GetType(), kTypeMultiFace);
  auto* m = static_cast<MultiFace*>(e[1]);
  EXPECT_EQ(m->GetNbFacette4(), 1u);
  EXPECT_EQ(m->GetCouleurFac(), 0x00445566u);
  EXPECT_EQ(m->GetTaille(), m->GetTailleMax());
}

}  // namespace

namespace {

// An element written back takes its origin element's layer and plan number; an attribute without
// a database reports 143 and gives layer 1.
TEST_F(ResultatsPersTest, ParametersComeFromTheOriginElement) {
  ElemParam param;
  param.fNumPlan.Set(7);
  XPoint3 p = P(0, 0), q = P(100, 0);
  ASSERT_TRUE(AjouteSegResultat(base, &p, &q, fAttr, &param));
  ElemBase* origine = Elements().front();
  origine->SetCalque(3);
  Attribut a = fAttr;
  a.SetId(origine->GetID());
  ElemParam derive;
  GetElemParam(a, derive);
  EXPECT_EQ(derive.fCalque.GetValeur(), 3);
  EXPECT_EQ(derive.fNumPlan.GetValeur(), 7u);
  EXPECT_FALSE(base.IsLocked());

  a.SetBase(nullptr);
  GetElemParam(a, derive);
  EXPECT_EQ(derive.fCalque.GetValeur(), 1);
  EXPECT_EQ(gBilanPers.GetCode(0), 143);
}

}  // namespace

namespace {

// A quadrilateral whose corners merged becomes a contour of its distinct corners, closed, filled
// and not outlined; one of fewer than three is refused (675).
TEST_F(ResultatsPersTest, QuadrilateralsBecomeFilledContoursOfTheirDistinctCorners) {
  struct Cas {
    std::vector<XPoint3> quatre;
    uint32_t points;  // 0: refused
  } cas[] = {{{P(0, 0), P(100, 0), P(100, 100), P(0, 100)}, 4},
             {{P(0, 0), P(100, 0), P(100, 100), P(0, 0.5)}, 3},
             {{P(0, 0), P(100, 0), P(100, 0.5), P(0, 0.5)}, 0},
             {{P(0, 0), P(100, 0), P(100, 0), P(0, 0)}, 0}};
  uint32_t attendus = 0;
  for (const Cas& c : cas) {
    gBilanPers.RAZGenerale();
    EXPECT_EQ(AjouterContour34(base, c.quatre.data(), fAttr, 7), c.points != 0);
    if (c.points == 0) {
      EXPECT_EQ(gBilanPers.GetCode(0), 675);
      continue;
    }
    ++attendus;
    std::vector<ElemBase*> e = Elements();
    ASSERT_EQ(e.size(), attendus);
    auto* contour = static_cast<Contour*>(e.back());
    ASSERT_EQ(contour->GetType(), kTypeContour);
    EXPECT_EQ(contour->GetNbPt(), c.points);
    EXPECT_TRUE(contour->Is(kContourFerme | kContourRempli));
    EXPECT_FALSE(contour->Is(kContourTrace));
    EXPECT_EQ(contour->GetBrosse(), 7u);
  }
}

// A face of an element is written as one mesh, marked as drawn in the view's plane only when
// projected; a cut face as contours hatched in its style.
TEST_F(ResultatsPersTest, ElementFacesAndCutFaces) {
  const XPoint3 carre[4] = {P(0, 0, 50), P(1000, 0, 50), P(1000, 1000, 50), P(0, 1000, 50)};
  PersFace f;
  f.Init(carre, fAttr);
  f.SetCoupe(kCodeVI);
  f.GetBDD(&base);
  ProjRien plan;
  f.GetBDD(&base, &plan);
  PHachure h;
  h.Init(3, &base);
  f.SetFaceCoupe(h);
  f.GetBDD(&base);
  std::vector<ElemBase*> e = Elements();
  ASSERT_EQ(e.size(), 3u);
  ASSERT_EQ(e[0]->GetType(), kTypeMultiFace);
  EXPECT_FALSE(e[0]->Is(0x80000000u));
  EXPECT_EQ(static_cast<MultiFace*>(e[0])->GetNbFacette4(), 1u);
  ASSERT_EQ(e[1]->GetType(), kTypeMultiFace);
  EXPECT_TRUE(e[1]->Is(0x80000000u));
  EXPECT_EQ(static_cast<MultiFace*>(e[1])->GetPoint(0).z, 0.0);
  ASSERT_EQ(e[2]->GetType(), kTypeContour);
  EXPECT_EQ(e[2]->GetBrosse(), 3u);
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

}  // namespace

namespace {

// The room detector: four walls close a room of 4 m by 3 m; its outline and area come back, and
// with no wall around the point the whole probe rectangle does.
class DetecteurTest : public ResultatsPersTest {
 protected:
  void Mur(double x0, double y0, double x1, double y1, double z0 = 0, double z1 = 250000) {
    void* lieu = base.GetNouveau(sizeof(Bloc));
    ASSERT_NE(lieu, nullptr);
    auto* b = new (lieu) Bloc();
    const XPoint3 bas[4] = {P(x0, y0, z0), P(x1, y0, z0), P(x1, y1, z0), P(x0, y1, z0)};
    const XPoint3 haut[4] = {P(x0, y0, z1), P(x1, y0, z1), P(x1, y1, z1), P(x0, y1, z1)};
    b->IBloc(bas, haut, &base, nullptr, 0);
    ASSERT_EQ(base.AjouterElement(b, 0, 0), 0);
    base.Unlock();
  }
};

TEST_F(DetecteurTest, WallsCloseTheRegionAroundThePoint) {
  XPoint3 contour[100];
  int32_t n = 0;
  double aire = 0;
  const XPoint3 centre = P(200000, 150000, 100000);
  ASSERT_EQ(GenererSurface(base, centre, XVecteur3(0, 0, 1), XVecteur3(1e6, 1e6, 0), 100, contour,
                           n, aire),
            0);
  // Each corner once: the outline is not closed by a repeat of its first point.
  EXPECT_EQ(n, 4);
  EXPECT_NEAR(aire, 4e12, 1e6);

  // Walls 20 cm thick around the room x in [0, 400000], y in [0, 300000].
  Mur(-20000, -20000, 420000, 0);
  Mur(-20000, 300000, 420000, 320000);
  Mur(-20000, 0, 0, 300000);
  Mur(400000, 0, 420000, 300000);
  ASSERT_EQ(GenererSurface(base, centre, XVecteur3(0, 0, 1), XVecteur3(1e6, 1e6, 0), 100, contour,
                           n, aire),
            0);
  EXPECT_NEAR(aire, 400000.0 * 300000.0, 400000.0 * 300000.0 * 1e-3);
  ASSERT_EQ(n, 4);
  EXPECT_FALSE(contour[n - 1].EstProcheDe(contour[0]));
  for (int32_t i = 0; i < n; ++i) {
    EXPECT_GT(contour[i].x, -1000) << i;
    EXPECT_LT(contour[i].x, 401000) << i;
    EXPECT_GT(contour[i].y, -1000) << i;
    EXPECT_LT(contour[i].y, 301000) << i;
  }
  EXPECT_FALSE(base.IsLocked());
}

// An upper storey: its walls stand on a slab over the whole outline, above the walls of the storey
// below. In the plane of the slab's top the room is the floor between the upper walls; the slab
// and the lower walls, wholly at or below that plane, do not bound it. (A roof over the walls'
// tops is bounded by the walls below it: the database's detector keeps them.)
TEST_F(DetecteurTest, TheFloorUnderTheRoomDoesNotBoundIt) {
  auto etage = [&](double z0, double z1) {
    Mur(-20000, -20000, 420000, 0, z0, z1);
    Mur(-20000, 300000, 420000, 320000, z0, z1);
    Mur(-20000, 0, 0, 300000, z0, z1);
    Mur(400000, 0, 420000, 300000, z0, z1);
  };
  etage(0, 250000);
  Mur(-20000, -20000, 420000, 320000, 250000, 270000);  // the slab
  etage(270000, 520000);
  XPoint3 contour[100];
  int32_t n = 0;
  double aire = 0;
  for (const double z : {0.0, 270000.0}) {
    SCOPED_TRACE(z);
    ASSERT_EQ(GenererSurfacePiece(base, P(200000, 150000, z), XVecteur3(0, 0, 1),
                                  XVecteur3(1e6, 1e6, 0), 100, contour, n, aire),
              0);
    EXPECT_NEAR(aire, 400000.0 * 300000.0, 400000.0 * 300000.0 * 1e-3);
    ASSERT_EQ(n, 4);
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_TRUE(std::fabs(contour[i].x) < 1000 || std::fabs(contour[i].x - 400000) < 1000) << i;
      EXPECT_TRUE(std::fabs(contour[i].y) < 1000 || std::fabs(contour[i].y - 300000) < 1000) << i;
    }
  }
}

}  // namespace

namespace {

// The line of sight through an opening: where it enters and leaves the opening's volume, and
// whether a point lies in it.
TEST_F(ResultatsPersTest, LinesOfSightThroughAnOpening) {
  void* lieu = base.GetNouveau(sizeof(Ouv));
  ASSERT_NE(lieu, nullptr);
  auto* o = new (lieu) Ouv();
  o->IElemBase(&base, nullptr);
  const XPoint3 bas[4] = {P(100000, -20000, 80000), P(200000, -20000, 80000),
                          P(200000, 20000, 80000), P(100000, 20000, 80000)};
  const XPoint3 haut[4] = {P(100000, -20000, 200000), P(200000, -20000, 200000),
                           P(200000, 20000, 200000), P(100000, 20000, 200000)};
  o->SetPtBasHaut(bas, haut);
  ASSERT_EQ(base.AjouterElement(o, 0, 0), 0);
  ElemBase* ouverture = base.GetElemBase(o->GetID());
  base.Unlock();

  ServicesElementsPers services;
  double t[32];
  // Across the wall, through the opening: in at y = -20000, out at y = 20000.
  ASSERT_EQ(services.InterDroiteOuverture(ouverture, P(150000, -100000, 140000),
                                          P(150000, 100000, 140000), t, 32),
            2);
  EXPECT_NEAR(std::min(t[0], t[1]), 0.4, 1e-4);
  EXPECT_NEAR(std::max(t[0], t[1]), 0.6, 1e-4);
  // Above the opening, and a line far away.
  EXPECT_EQ(services.InterDroiteOuverture(ouverture, P(150000, -100000, 300000),
                                          P(150000, 100000, 300000), t, 32),
            0);
  EXPECT_EQ(services.InterDroiteOuverture(ouverture, P(9e6, 0, 0), P(9e6, 1, 0), t, 32), 0);
  EXPECT_TRUE(services.PointDansOuverture(ouverture, P(150000, 0, 140000)));
  EXPECT_FALSE(services.PointDansOuverture(ouverture, P(150000, 0, 250000)));
  // Not an opening: nothing.
  EXPECT_EQ(services.InterDroiteOuverture(nullptr, P(0, 0), P(1, 0), t, 32), 0);
}

// The snap onto an opening along the line of sight: a wall with a window, seen in an axonometry
// through the window; the opening is met (from far behind the cursor no line met it). Under a hidden-line result whose section hides, nothing the section cuts away is met; a
// section kept without hiding changes nothing.
TEST_F(ResultatsPersTest, DepthSnapOntoAnOpeningSkipsWhatTheShownSectionCutsAway) {
  ServicesElementsPers services;
  ServicesElements::Installer(&services);
  void* lieu = base.GetNouveau(sizeof(Bloc));
  ASSERT_NE(lieu, nullptr);
  auto* mur = new (lieu) Bloc();
  const XPoint3 murBas[4] = {P(0, -20000, 0), P(400000, -20000, 0), P(400000, 20000, 0),
                             P(0, 20000, 0)};
  const XPoint3 murHaut[4] = {P(0, -20000, 250000), P(400000, -20000, 250000),
                              P(400000, 20000, 250000), P(0, 20000, 250000)};
  mur->IBloc(murBas, murHaut, &base, nullptr, 0);
  ASSERT_EQ(base.AjouterElement(mur, 0, 0), 0);
  const uint32_t idMur = mur->GetID();
  base.Unlock();
  lieu = base.GetNouveau(sizeof(Ouv));
  ASSERT_NE(lieu, nullptr);
  auto* o = new (lieu) Ouv();
  const XPoint3 bas[4] = {P(100000, -20000, 80000), P(200000, -20000, 80000),
                          P(200000, 20000, 80000), P(100000, 20000, 80000)};
  const XPoint3 haut[4] = {P(100000, -20000, 200000), P(200000, -20000, 200000),
                           P(200000, 20000, 200000), P(100000, 20000, 200000)};
  ASSERT_EQ(o->IOuv(bas, haut, &base, nullptr, 0, idMur), 0);
  ASSERT_EQ(base.AjouterElement(o, 0, 0), 0);
  const uint32_t idOuv = o->GetID();
  base.Unlock();

  platform::gfx::Recorder port{800, 600};
  TDessin device;
  ASSERT_EQ(device.ITDessinDevice(nullptr, 0, 0), 0);
  device.GetDrawPort(&port, 0);
  device.SetDrawArea(800, 600);
  ASSERT_EQ(device.SelectPhoto(1), 0);
  const auto pris = [&](PrmPers* prm) {
    XPoint3 p = P(150000, 0, 140000), q;
    uint32_t id = 0;
    int16_t face = -1, segment = -1;
    const bool trouve = GetPtOnOuv(base, &p, &device, &q, &id, &face, &segment, 5000, 0, prm);
    EXPECT_FALSE(base.IsLocked());
    return trouve ? id : 0u;
  };
  PrmPers haut1, bas1, sansCache;
  const auto couper = [](PrmPers& prm, double sens, uint8_t cache) {
    prm.GetCoupe().InitCoupe(XPlan(P(0, 0, 1e6), XVecteur3(0, 0, sens)));
    prm.SetCacheCoupe(cache);
  };
  couper(haut1, 1000, 1);
  couper(bas1, -1000, 1);
  couper(sansCache, 1000, 0);
  EXPECT_EQ(pris(nullptr), idOuv);
  EXPECT_EQ(pris(&haut1), 0u);
  EXPECT_EQ(pris(&bas1), idOuv);
  EXPECT_EQ(pris(&sansCache), idOuv);
  device.ReleaseDrawPort(&port, 0);
  ServicesElements::Installer(&fElements);
}

}  // namespace

namespace {

// A face's visible part written into a free mesh: the 1000 x 1000 square with its corner x > 900,
// y > 900 hidden is two sub-facets (the strip below y = 900, the strip above it up to x = 900)
// and three horizontal outline pieces (the bottom border, the step at y = 900, the top border).
class FaceEnMailleTest : public ResultatsPersTest {
 protected:
  void SetUp() override {
    ResultatsPersTest::SetUp();
    fZoneMasque.assign(2000, 0);
    auto* l = new (fZoneMasque.data()) EqListe;
    l->Init(16000, kCodeCA);
    l->AjouteFixe(kCodePA);
    XPlan t[2] = {XPlan(P(900, 0), XVecteur3(-1, 0, 0)), XPlan(P(0, 900), XVecteur3(0, -1, 0))};
    l->AjouteFac(2, t);
    const XPoint3 carre[4] = {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)};
    fFace.InitRectangle(carre);
    fFace.PartVisible(*l);
  }
  // An empty mesh with the given room, outside any database.
  MultiFace& Maille(uint32_t taille) {
    fZoneMaille.assign(taille / 8 + 1, 0);
    auto* m = new (fZoneMaille.data()) MultiFace;
    m->IElemBase(&base, nullptr);
    m->SetTailleMax(taille);
    m->IMultiFace(&base, nullptr, 0, 0, 0, 0);
    base.Unlock();
    return *m;
  }
  static double LongueurAretes(const MultiFace& m) {
    double l = 0.0;
    for (uint32_t i = 0; i < m.GetNbSegment(); ++i) {
      XPoint3 a, b;
      m.GetSegment(i, a, b);
      l += (b - a).Norme();
    }
    return l;
  }
  std::vector<uint64_t> fZoneMasque, fZoneMaille;
  PersFac fFace;
};

// The whole form gives both quads and the seven outline edges around the L (4000 long), each
// single form only its half; the room asked for holds the whole form.
TEST_F(FaceEnMailleTest, VisiblePartAsQuadsAndOutlineEdges) {
  ASSERT_EQ(fFace.GetNbSousFacette(), 2);
  const uint32_t taille = GetTailleMultiFace(fFace);
  EXPECT_EQ(taille, MultiFace::EvalueTaille(4 * 2 + 2 * 3, 2 * 2 + 3, 0, 2));
  struct Cas {
    const char* quoi;
    void (*f)(PersSur&, MultiFace&);
    uint32_t quads, aretes;
    double longueur;
  };
  const Cas cas[] = {{"whole", GetMultiFace, 2, 7, 4000.0},
                     {"quads only", StoreFInMultiFace, 2, 0, 0.0},
                     {"edges only", StoreSInMultiFace, 0, 7, 4000.0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    MultiFace& m = Maille(taille);
    c.f(fFace, m);
    EXPECT_EQ(m.GetNbFacette4(), c.quads);
    EXPECT_EQ(m.GetNbFacette3(), 0u);
    EXPECT_EQ(m.GetNbSegment(), c.aretes);
    EXPECT_NEAR(LongueurAretes(m), c.longueur, 1e-3);
    EXPECT_LE(m.GetTaille(), taille);
    EXPECT_TRUE(m.IsCoherent());
  }
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// A face with nothing visible empties the mesh it is given; a mesh with less room than an empty
// one cannot be emptied, which is reported.
TEST_F(FaceEnMailleTest, NothingVisibleEmptiesTheMesh) {
  fFace.SetCoupe(kCodeCA);
  MultiFace& m = Maille(MultiFace::EvalueTaille(8, 4, 0, 1));
  m.AjouterFacette4(P(0, 0), P(10, 0), P(10, 10), P(0, 10));
  GetMultiFace(fFace, m);
  EXPECT_EQ(m.GetNbPoint(), 0u);
  EXPECT_EQ(m.GetNbFacette4(), 0u);
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
  m.SetTailleMax(MultiFace::EvalueTaille(0, 0, 0, 0) - 1);
  GetMultiFace(fFace, m);
  EXPECT_EQ(pers_essai::NbBug(686), 1);
}

// A face that comes from a block takes the outward normal of the block face its attribute names,
// whichever way its corners turn; a face of any other element, or of none, the normal of its
// corners. The database is left as it was found.
TEST_F(DetecteurTest, BlockFaceKeepsTheBlocksOutwardNormal) {
  Mur(0, 0, 1000, 1000, 0, 1000);
  const uint32_t mur = Elements().back()->GetID();
  const XPoint3 sol[4] = {P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000)};
  PersFac f;
  f.InitRectangle(sol);
  XVecteur3 coins = f.GetNormal();
  coins.Normer(1.0);
  auto normale = [&](BaseDD* b, uint32_t id, int32_t face) {
    Attribut a(fAttr);
    a.SetBase(b);
    a.SetId(id);
    a.SetSousId(face);
    f.SetAttribut(a);
    XVecteur3 n = f.GetNormal();
    n.Normer(1.0);
    EXPECT_FALSE(base.IsLocked());
    return n;
  };
  // The same corners named as the block's bottom, top or first side.
  XVecteur3 dessous, dessus;
  for (const int16_t face : {0, 4, 5}) {
    SCOPED_TRACE(face);
    XPoint3 o;
    XVecteur3 attendue;
    static_cast<BlocGeo*>(base.GetElemBase(mur))->GetPlanCN(face, &o, &attendue);
    base.Unlock();
    attendue.Normer(1.0);
    const XVecteur3 n = normale(&base, mur, face);
    EXPECT_NEAR((n - attendue).Norme(), 0.0, 1e-9);
    if (face == 4) dessous = n;
    if (face == 5) dessus = n;
  }
  EXPECT_NEAR((dessous + dessus).Norme(), 0.0, 1e-9) << "bottom and top face opposite ways";
  struct Cas {
    const char* quoi;
    BaseDD* base;
    uint32_t id;
  };
  const Cas autres[] = {{"no such element", &base, mur + 9}, {"no database", nullptr, mur}};
  for (const Cas& c : autres) {
    SCOPED_TRACE(c.quoi);
    EXPECT_NEAR((normale(c.base, c.id, 4) - coins).Norme(), 0.0, 1e-9);
  }
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

}  // namespace
