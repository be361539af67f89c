// The roof generator: a hipped roof over the room four walls close, its eaves pushed out by the
// overhang, added to the drawing as one face mesh with the roof colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "Raccourcis.h"
#include "database/BaseDD.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "elements/building/MultiFace.h"
#include "elements/drafting/Drafting.h"
#include "foundation/BilanPers.h"
#include "foundation/Palette.h"
#include "foundation/TAngle.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/PersObj.h"
#include "perspective/GenerationToit.h"
#include "perspective/ServicesElementsPers.h"
#include "perspective/ServicesPersResultats.h"

namespace {

class GenerationToitTest : public ::testing::Test {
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
  // A wall 2.5 m high over the rectangle.
  void Mur(double x0, double y0, double x1, double y1) {
    void* lieu = base.GetNouveau(sizeof(Bloc));
    ASSERT_NE(lieu, nullptr);
    auto* b = new (lieu) Bloc();
    const XPoint3 bas[4] = {P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1)};
    const XPoint3 haut[4] = {P(x0, y0, 250000), P(x1, y0, 250000), P(x1, y1, 250000),
                             P(x0, y1, 250000)};
    b->IBloc(bas, haut, &base, nullptr, 0);
    ASSERT_EQ(base.AjouterElement(b, 0, 0), 0);
    base.Unlock();
  }

  ServicesDessin fElements;
  ServicesPersResultats fServices;
  BaseDD base;
};

// A room of 4 m by 3 m with an overhang of 50 cm: eaves of 5 m by 4 m at the height of the click,
// four panes at 45 degrees up to a ridge 2 m above them, 1 m long over the middle of the room.
TEST_F(GenerationToitTest, HippedRoofOverTheRoomTheWallsClose) {
  Mur(-20000, -20000, 420000, 0);
  Mur(-20000, 300000, 420000, 320000);
  Mur(-20000, 0, 0, 300000);
  Mur(400000, 0, 420000, 300000);
  const uint32_t avant = base.GetNbElem();
  ASSERT_EQ(GenererRoof(base, P(200000, 150000, 250000), XVecteur3(0, 0, 1), XVecteur3(1e6, 1e6, 0),
                        TAngle::kPi / 4, 50000),
            0);
  EXPECT_FALSE(base.IsLocked());
  ASSERT_EQ(base.GetNbElem(), avant + 1);
  ElemBase* e = base.GetElemBase(base.GetNbElem());
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->GetType(), kTypeMultiFace);
  auto* m = static_cast<MultiFace*>(e);
  EXPECT_EQ(m->GetNbFacette3() + m->GetNbFacette4(), 4u);
  EXPECT_EQ(m->GetNbFacette4(), 2u);
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9, zmax = -1e9;
  int faite = 0;
  for (uint32_t i = 0; i < m->GetNbPoint(); ++i) {
    const XPoint3 p = m->GetPoint(i);
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
    zmax = std::max(zmax, p.z);
    if (std::fabs(p.z - 450000) < 10) {
      ++faite;
      EXPECT_NEAR(p.y, 150000, 10);
      EXPECT_NEAR(std::fabs(p.x - 200000), 50000, 10);
    }
  }
  EXPECT_NEAR(xmin, -50000, 10);
  EXPECT_NEAR(xmax, 450000, 10);
  EXPECT_NEAR(ymin, -50000, 10);
  EXPECT_NEAR(ymax, 350000, 10);
  EXPECT_NEAR(zmax, 450000, 10);
  EXPECT_EQ(faite, 2);
  // The roof's lines in the roof's line colour, not the selection's.
  EXPECT_EQ(m->GetCouleur(1), ColorFromClut(0));
  base.Unlock();
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// An L-shaped room, wings 4 m and 3 m wide, its eaves at 2.5 m, under panes at 45 degrees: the
// narrow wing's panes meet at 1.5 m above the eaves, and the wide wing's go on from there up to
// their ridge 2 m above the eaves (no flat is left open at 1.5 m). Every line of the roof is an
// eave (a pane on one side only) or a crease between two panes of different slopes (hips,
// valleys, ridges): none runs across a slope where one ring of panes goes on into the next.
TEST_F(GenerationToitTest, EveryLineOfAnLShapedHippedRoofIsAnEaveOrACrease) {
  constexpr double kM = 100000;
  Mur(-0.2 * kM, -0.2 * kM, 8.2 * kM, 0);
  Mur(8 * kM, 0, 8.2 * kM, 4.2 * kM);
  Mur(3 * kM, 4 * kM, 8.2 * kM, 4.2 * kM);
  Mur(3 * kM, 4 * kM, 3.2 * kM, 7.2 * kM);
  Mur(-0.2 * kM, 7 * kM, 3.2 * kM, 7.2 * kM);
  Mur(-0.2 * kM, 0, 0, 7.2 * kM);
  ASSERT_EQ(GenererRoof(base, P(1.5 * kM, 2 * kM, 2.5 * kM), XVecteur3(0, 0, 1),
                        XVecteur3(2e6, 2e6, 0), TAngle::kPi / 4, 0),
            0);
  auto* m = static_cast<MultiFace*>(base.GetElemBase(base.GetNbElem()));
  ASSERT_EQ(m->GetType(), kTypeMultiFace);
  // The panes as plan polygons with their upward unit normals.
  struct Pan {
    std::vector<XPoint3> coins;
    XVecteur3 normale;
  };
  std::vector<Pan> pans;
  auto ajouter = [&](std::vector<XPoint3> c) {
    XVecteur3 n(0, 0, 0);
    for (size_t i = 1; i + 1 < c.size(); ++i) n = n + ((c[i] - c[0]) ^ (c[i + 1] - c[0]));
    if (n.Norme() < 1) return;
    if (n.z < 0) n = -n;
    pans.push_back({c, n.Normer(1.0)});
  };
  for (uint32_t i = 0; i < m->GetNbFacette4(); ++i) {
    XPoint3 a, b, c, d;
    m->GetFacette4(i, a, b, c, d);
    ajouter({a, b, c, d});
  }
  for (uint32_t i = 0; i < m->GetNbFacette3(); ++i) {
    XPoint3 a, b, c;
    m->GetFacette3(i, a, b, c);
    ajouter({a, b, c});
  }
  ASSERT_GE(pans.size(), 6u);
  double zmax = 0;
  for (const Pan& p : pans)
    for (const XPoint3& c : p.coins) zmax = std::max(zmax, c.z);
  EXPECT_NEAR(zmax, 4.5 * kM, 10);  // the wide wing's ridge, 2 m above the eaves
  // The pane whose plan polygon holds the plan point q strictly; nullptr for none.
  auto sous = [&](const XPoint3& q) -> const Pan* {
    for (const Pan& p : pans) {
      int signe = 0;
      bool dedans = true;
      for (size_t i = 0; i < p.coins.size() && dedans; ++i) {
        const XPoint3& a = p.coins[i];
        const XPoint3& b = p.coins[(i + 1) % p.coins.size()];
        const double c = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        if (std::fabs(c) < 1e-6) continue;
        const int s = c > 0 ? 1 : -1;
        if (signe != 0 && s != signe) dedans = false;
        signe = s;
      }
      if (dedans && signe != 0) return &p;
    }
    return nullptr;
  };
  int faitesEtroites = 0;
  for (uint32_t i = 0; i < m->GetNbSegment(); ++i) {
    XPoint3 a, b;
    m->GetSegment(i, a, b);
    const XVecteur3 d = b - a;
    if (std::hypot(d.x, d.y) < 1) continue;  // a vertical or empty line: no side in plan
    const XPoint3 milieu((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
    const double l = std::hypot(d.x, d.y);
    const XVecteur3 cote(-d.y / l * 1000, d.x / l * 1000, 0);  // 1 cm aside, in plan
    const Pan* g = sous(milieu + cote);
    const Pan* h = sous(milieu - cote);
    SCOPED_TRACE(testing::Message() << "line (" << a.x << ", " << a.y << ", " << a.z << ") - ("
                                    << b.x << ", " << b.y << ", " << b.z << ")");
    ASSERT_TRUE(g != nullptr || h != nullptr);
    if (g != nullptr && h != nullptr) {
      EXPECT_LT(g->normale * h->normale, 1 - 1e-6);
    }
    if (std::fabs(a.z - 4 * kM) < 10 && std::fabs(b.z - 4 * kM) < 10 &&
        std::fabs(a.x - 1.5 * kM) < 10 && std::fabs(b.x - 1.5 * kM) < 10)
      ++faitesEtroites;
  }
  EXPECT_GE(faitesEtroites, 1);  // the narrow wing's ridge stays
  base.Unlock();
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

}  // namespace
