// The block drawers on the model device: the visible edges of a block in plan, elevation and
// axonometry, each pixel segment once; the section by the working plane; the quick block.
#include <gtest/gtest.h>

#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "render/DessinEssai.h"

using namespace dessin_essai;

namespace {

struct BlocDessin : Modele {
  // 1 m by 0.5 m, 3 m high, its corner at the origin.
  Bloc bloc{XPoint3(0, 0, 0), XPoint3(100000, 50000, 300000)};
  void SetUp() override {
    Modele::SetUp();
    InstallerDessinBatiment();
  }
  size_t Dessiner(uint32_t slot, double zTravail, bool rapide = false) {
    EXPECT_EQ(d->SelectPhoto(slot), 0);
    d->SetPlanTravail(XPoint3(0, 0, zTravail), XVecteur3(0, 0, 1));
    port.clearLog();
    rapide ? d->DrawFastBloc(bloc) : d->DrawBloc(bloc);
    return Lignes(port).size();
  }
};

TEST_F(BlocDessin, VisibleEdgesInEachViewDrawnOnce) {
  struct Cas {
    uint32_t slot;
    uint32_t visibilite;
    bool filDeFer;
    size_t lignes;
  } cas[] = {
      {0, kVisibiliteBloc, false, 4},  // plan: the top ring covers the bottom, verticals are points
      {5, kVisibiliteBloc, false, 4},  // elevation: the x edges are points, pairs coincide
      {1, kVisibiliteBloc, false, 12},         // axonometry: every edge
      {1, kVisibiliteBloc & ~0xFu, false, 8},  // without the bottom ring
      {1, 0, false, 0},                        // no visible edge
      {1, 0, true, 12},                        // a wireframe block shows all of them
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.slot);
    bloc.VisibiliteOFF(0xFFFFFFFFu);
    bloc.VisibiliteON(c.visibilite);
    bloc.SetFlag(kElemSeul, c.filDeFer);
    EXPECT_EQ(Dessiner(c.slot, -100000), c.lignes);  // the working plane misses the block
  }
}

TEST_F(BlocDessin, SectionByTheWorkingPlaneComesFirst) {
  struct Cas {
    uint32_t slot;
    size_t lignes;
  } cas[] = {{0, 4},   // plan: the section covers the rings
             {1, 16},  // axonometry: the section's four sides and the twelve edges
             {3, 12},  // cut view: the section, the bottom ring and the verticals up to the plane
             {4, 4}};  // section view: the section alone
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(Dessiner(c.slot, 100000), c.lignes);
  }
}

TEST_F(BlocDessin, QuickBlockSkipsTheTopInPlan) {
  EXPECT_EQ(Dessiner(0, 0, true), 4u);
  EXPECT_EQ(Dessiner(1, 0, true), 12u);
}

}  // namespace
