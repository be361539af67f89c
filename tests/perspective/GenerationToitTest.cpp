// The roof generator: a hipped roof over the room four walls close, its eaves pushed out by the
// overhang, added to the drawing as one face mesh with the roof colours.
#include <gtest/gtest.h>

#include <cmath>
#include <new>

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
#include "perspective/ServicesElementsPers.h"
#include "perspective/ServicesPersResultats.h"

namespace {

XPoint3 P(double x, double y, double z = 0) { return XPoint3(x, y, z); }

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
  ASSERT_EQ(base.GenererRoof(P(200000, 150000, 250000), XVecteur3(0, 0, 1), XVecteur3(1e6, 1e6, 0),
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

}  // namespace
