// The model device: camera slots and the clip type they set, scale and its memory in the slots,
// fitting, the 3D primitives, the block segments drawn once per pixel, and the working-plane aids.
#include <gtest/gtest.h>

#include <cmath>

#include "DessinEssai.h"
#include "database/BaseDD.h"
#include "database/EnvironnementTrv.h"
#include "foundation/Palette.h"
#include "render/DessinElements.h"
#include "render/Projection.h"

using namespace dessin_essai;

namespace {

// ---- Camera slots --------------------------------------------------------------------------

TEST_F(Modele, NewDeviceShowsThePlanAtTheDefaultScale) {
  EXPECT_EQ(d->GetIndexPhoto(), 0u);
  EXPECT_EQ(d->GetNum(), 1);
  EXPECT_EQ(d->GetDen(), 5000);
  EXPECT_EQ(d->GetCentre(), XPoint2(0, 0));
  EXPECT_EQ(d->GetTypeProj(), Projection::kProjZ);
  EXPECT_TRUE(d->IsProjVerticale());
  EXPECT_EQ(d->GetTypeClip(), kClipAucun);
  EXPECT_EQ(d->GetChoixClip(), 1);  // the view list
  EXPECT_NE(d->GetClip(), nullptr);
  EXPECT_EQ(d->GetClip(), d->GetClipVue());
  Photo p;
  ASSERT_EQ(d->GetPhoto(6, &p), 0);
  EXPECT_EQ(p.fObservateur, XPoint3(0, -1000, 100000));
}

TEST_F(Modele, EachSlotSetsItsProjectionAndClipType) {
  struct Cas {
    uint32_t slot;
    int16_t typeProj, typeClip, liste;
  } cas[] = {{1, Projection::kProjectionAxo, 0, 1}, {2, Projection::kProjectionConique, 0, 1},
             {3, Projection::kProjectionAxo, 2, 2}, {4, Projection::kProjectionAxo, 3, 3},
             {5, Projection::kProjectionAxo, 0, 1}, {6, Projection::kProjectionAxo, 0, 1},
             {0, Projection::kProjZ, 0, 1}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.slot);
    ASSERT_EQ(d->SelectPhoto(c.slot), 0);
    EXPECT_EQ(d->GetIndexPhoto(), c.slot);
    EXPECT_EQ(d->GetTypeProj(), c.typeProj);
    EXPECT_EQ(d->GetTypeClip(), c.typeClip);
    EXPECT_EQ(d->GetChoixClip(), c.liste);
  }
}

// Slots come from files and named drawings: an index outside 0..6 is refused and nothing moves.
TEST_F(Modele, SlotIndicesOutsideTheSevenAreRefused) {
  Photo p;
  for (uint32_t slot : {7u, 100u, 0xFFFFFFFFu}) {
    EXPECT_EQ(d->SetIndexPhoto(slot), -1);
    EXPECT_EQ(d->GetPhoto(slot, &p), -1);
    EXPECT_EQ(d->SetPhoto(slot, p), -1);
    EXPECT_EQ(d->SelectPhoto(slot), -1);
    EXPECT_EQ(d->InitProjectionPhoto(slot, p), -1);
  }
  EXPECT_EQ(d->GetIndexPhoto(), 0u);
  EXPECT_EQ(d->GetTypeProj(), Projection::kProjZ);
}

TEST_F(Modele, InstallingKeepsTheViewScaleSelectingAppliesTheCamera) {
  const XPoint2 c(100000, 50000);
  ASSERT_EQ(d->SetScale(&c, 1, 2000, 0), 0);
  Photo camera(XPoint3(0, 0, 0), XPoint3(1000, -1000, 1000), 1, 8000, XPoint2(-5, 5));
  ASSERT_EQ(d->InitProjectionPhoto(1, camera), 0);
  EXPECT_EQ(d->GetDen(), 2000);
  Photo slot;
  d->GetPhoto(1, &slot);
  EXPECT_EQ(slot.fDenominateur, 2000);
  EXPECT_EQ(slot.fCentre, c);

  ASSERT_EQ(d->SelectPhoto(1, camera), 0);
  EXPECT_EQ(d->GetDen(), 8000);
  EXPECT_EQ(d->GetCentre(), XPoint2(-5, 5));
  ASSERT_EQ(d->SetOldScale(), 0);  // the previous scale was remembered
  EXPECT_EQ(d->GetDen(), 2000);
}

TEST_F(Modele, MovingTheCameraLeavesThePlanAlone) {
  Photo avant, apres;
  d->GetPhoto(0, &avant);
  d->ResetPhoto(XPoint3(1, 2, 3), XPoint3(4, 5, 6));
  d->GetPhoto(0, &apres);
  EXPECT_EQ(avant, apres);

  ASSERT_EQ(d->SelectPhoto(1), 0);
  d->ResetPhoto(XPoint3(0, 0, 0), XPoint3(0, -500000, 200000));
  d->GetPhoto(1, &apres);
  EXPECT_EQ(apres.fCible, XPoint3(0, 0, 0));
  EXPECT_EQ(apres.fObservateur, XPoint3(0, -500000, 200000));
  EXPECT_EQ(apres.fDenominateur, d->GetDen());
}

TEST_F(Modele, WorkingPlaneCarriesOverAndSwapsWithTheSavedOne) {
  // One projection only: nothing to swap with.
  const XPoint3 o(0, 0, 300000);
  d->SetPlanTravail(o, XVecteur3(0, 0, 1));
  d->PermuteGreen();
  XPoint3 origine;
  XVecteur3 n;
  d->GetPlanTravail(origine, n);
  EXPECT_EQ(origine, o);

  ASSERT_EQ(d->SelectPhoto(1), 0);  // the new view keeps the working plane
  d->GetPlanTravail(origine, n);
  EXPECT_EQ(origine, o);
  d->PermuteGreen();  // the saved plane: through the origin
  d->GetPlanTravail(origine, n);
  EXPECT_EQ(origine, XPoint3(0, 0, 0));
  d->PermuteGreen();
  d->GetPlanTravail(origine, n);
  EXPECT_EQ(origine, o);
}

// ---- Scale and fitting ------------------------------------------------------------------------

TEST_F(Modele, ScaleChangesAreRememberedAndRebuildTheClip) {
  const XPoint2 c(1000, 2000);
  d->SetNewClip(0);
  ASSERT_EQ(d->SetScale(&c, 1, 1000, 0), 0);
  EXPECT_TRUE(d->IsNewClip());
  Photo p;
  d->GetCurrentPhoto(&p);
  EXPECT_EQ(p.fDenominateur, 1000);
  EXPECT_EQ(p.fCentre, c);
  // The clip volume is the view rectangle turned back into the model.
  const VolClip& v = d->GetVolClip();
  EXPECT_TRUE(v.IsClip());
  EXPECT_EQ(XPoint2(v.GetPoint(0).x, v.GetPoint(0).y), XPoint2(1000 - 400000, 2000 - 300000));
  EXPECT_EQ(XPoint2(v.GetPoint(2).x, v.GetPoint(2).y), XPoint2(1000 + 400000, 2000 + 300000));

  d->SetNewClip(0);
  EXPECT_EQ(d->SetScale(&c, 1, 1000, 0), 0);  // same values: nothing rebuilt
  EXPECT_FALSE(d->IsNewClip());

  EXPECT_EQ(d->SetScale(&c, 0, 1000, 0), 1);  // refused: the slot keeps its values
  d->GetCurrentPhoto(&p);
  EXPECT_EQ(p.fNumerateur, 1);

  d->SetTypeClip(kClipSection);
  EXPECT_EQ(d->MiseAJourClipVol(), 0);
  EXPECT_TRUE(d->IsNewClip());
  EXPECT_EQ(d->GetChoixClip(), 3);
  EXPECT_EQ(d->GetDen(), 1000);
}

TEST_F(Modele, AutoScaleFitsTopLevelDisplayedBoxesWithFivePercentMargin) {
  BaseDD base;
  ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
  AjouterBoite(base, XPoint3(0, 0, 0), XPoint3(1000000, 500000, 300000));
  // Neither a child, a hidden element nor one without a box counts.
  const uint32_t enfant = AjouterBoite(base, XPoint3(-9e6, -9e6, 0), XPoint3(9e6, 9e6, 0));
  Boite(base, enfant)->SetIDPere(1);
  const uint32_t cache = AjouterBoite(base, XPoint3(-8e6, 0, 0), XPoint3(8e6, 1, 0));
  Boite(base, cache)->FlagOFF(kElemNonCache);
  const uint32_t sans = AjouterBoite(base, XPoint3(-7e6, 0, 0), XPoint3(7e6, 1, 0));
  Boite(base, sans)->fAvecBoite = false;
  base.Unlock();

  d->SetAutoScale(&base);
  EXPECT_FALSE(base.IsLocked());
  EXPECT_EQ(d->GetCentre(), XPoint2(500000, 250000));
  // The width limits: 1.1 x 1e6 units over 800 pixels.
  const Rect2& r = d->GetUserRect();
  EXPECT_NEAR(r.xmin, -50000, 1);
  EXPECT_NEAR(r.xmax, 1050000, 1);
  Photo p;
  d->GetCurrentPhoto(&p);
  EXPECT_EQ(p.fDenominateur, d->GetDen());
  EXPECT_EQ(p.fCentre, d->GetCentre());
}

// ---- Primitives --------------------------------------------------------------------------------

TEST_F(Modele, SegmentsAndPolylinesProjectToPixels) {
  d->DrawSeg(XPoint3(0, 0, 777), XPoint3(500000, 250000, 0), 1);
  ASSERT_EQ(Lignes(port).size(), 1u);
  EXPECT_EQ(Lignes(port)[0], (Ligne{400, 300, 500, 250, {}}));

  const XPoint3 tri[3] = {{0, 0, 0}, {100000, 0, 0}, {0, 100000, 0}};
  port.clearLog();
  d->DrawPLine(tri, 3, 1);
  EXPECT_EQ(Lignes(port).size(), 3u);
  port.clearLog();
  d->DrawPLine(tri, 3, 0);
  EXPECT_EQ(Lignes(port).size(), 2u);
}

// The view volume clips: at 1/100 in plan the view spans x from -40000 to 40000 (device 0 to 800)
// and y from -30000 to 30000. A segment crossing its border draws its inside piece only; one
// wholly outside draws nothing. The working-plane aids are clipped by the view volume too.
TEST_F(Modele, SegmentsAreCutByTheViewVolume) {
  const XPoint2 c(0, 0);
  ASSERT_EQ(d->SetScale(&c, 1, 100, 0), 0);
  struct Cas {
    XPoint3 a, b;
    std::vector<Ligne> lignes;
  } cas[] = {
      {{0, 0, 0}, {60000, 0, 0}, {{400, 300, 800, 300, {}}}},
      {{-60000, 10000, 0}, {0, 10000, 0}, {{0, 200, 400, 200, {}}}},
      {{0, -50000, 5000}, {0, 0, 5000}, {{400, 600, 400, 300, {}}}},
      {{50000, 0, 0}, {60000, 0, 0}, {}},
      {{-60000, 40000, 0}, {60000, 40000, 0}, {}},
      {{10000, 0, 0}, {20000, 0, 0}, {{500, 300, 600, 300, {}}}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(testing::Message() << k.a.x << " " << k.a.y << " - " << k.b.x << " " << k.b.y);
    port.clearLog();
    d->DrawSeg(k.a, k.b, 1);
    EXPECT_EQ(Lignes(port), k.lignes);
    port.clearLog();
    d->DrawSegTrav(k.a, k.b);
    EXPECT_EQ(Lignes(port), k.lignes);
  }
}

TEST_F(Modele, ArrowIsThirtyPixelsWithBarbsAndAConeTowardTheViewer) {
  ASSERT_EQ(d->SelectPhoto(1), 0);  // axonometry: the viewer is up and to the south-east
  XVecteur3 v(1, 0, 0);
  const XPoint3 origine(0, 0, 0);
  d->DrawVecteur(&origine, &v);
  // The vector was scaled in place to 30 pixels at 1/5000.
  EXPECT_DOUBLE_EQ(v.Norme(), 150000);

  struct Compteur : ProcAction {
    int n = 0;
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override { return ++n, 0; }
  };
  struct Cas {
    XVecteur3 v;
    int segments;
  } cas[] = {{XVecteur3(-1, 1, -1), 3},      // away from the viewer: shaft and two barbs
             {XVecteur3(1, -1, 1), 3 + 16},  // toward the viewer: and the eight-sided cone
             {XVecteur3(1, 1, 0), 3}};       // across the view
  for (const Cas& c : cas) {
    Compteur k;
    XVecteur3 w = c.v;
    d->DoExplosionVecteur(k, XPoint3(0, 0, 0), w);
    EXPECT_EQ(k.n, c.segments);
  }
}

TEST_F(Modele, ArcsByTheirSizeOnThePort) {
  // Face-on circles in plan: 100 pixels of radius use the port's rectangle arc, 200 a polyline
  // unless whole, under 0.1 pixel a dot.
  auto cercle = [&](double r, int full) {
    port.clearLog();
    const XPoint3 a(r, 0, 0), b(0, r, 0), c(-r, 0, 0);
    d->DrawArc(&a, &b, &c, full);
  };
  cercle(500000, 1);
  EXPECT_EQ(port.count("frameArc"), 1u);
  cercle(1000000, 0);
  EXPECT_EQ(port.count("frameArc"), 0u);
  EXPECT_GT(Lignes(port).size(), 4u);
  cercle(1000000, 1);
  EXPECT_EQ(port.count("frameArc"), 1u);
  cercle(200, 1);
  ASSERT_EQ(Lignes(port).size(), 1u);
  EXPECT_EQ(Lignes(port)[0], (Ligne{400, 300, 400, 300, {}}));

  // Aligned points: marker 4 (a dot) at the first.
  port.clearLog();
  const XPoint3 p1(100000, 0, 0), p2(200000, 0, 0), p3(150000, 0, 0);
  d->DrawArc(&p1, &p2, &p3, 0);
  ASSERT_EQ(Lignes(port).size(), 1u);
  EXPECT_EQ(Lignes(port)[0], (Ligne{420, 300, 420, 300, {}}));
}

// A horizontal circle seen from the side is one segment across its whole diameter, along the
// view's horizontal, whatever its radius.
TEST_F(Modele, EdgeOnCircleIsItsExactDiameter) {
  ASSERT_EQ(d->SelectPhoto(6), 0);  // elevation along +y
  const XPoint3 c(0, 0, 100000);
  const double r = 123456.7;
  const XPoint3 a(r, 0, c.z), b(0, r, c.z), e(-r, 0, c.z);
  d->DrawArc(&a, &b, &e, 1);
  const auto l = Lignes(port);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].y0, l[0].y1);
  const XPoint2 pa = d->Projette(XPoint3(c.x - r, c.y, c.z)),
                pb = d->Projette(XPoint3(c.x + r, 0, c.z));
  EXPECT_NEAR(std::abs(l[0].x1 - l[0].x0), std::abs(pb.x - pa.x) / 5000, 1.0);
}

// ---- Block segments ----------------------------------------------------------------------------

// A block 1 m x 0.5 m x 3 m with its corner at the origin, its 12 edges in the block's order.
struct Bloc12 {
  XPoint3 debut[12], fin[12];
  uint32_t couleurs[12];
  Bloc12() {
    const XPoint3 c[8] = {
        {0, 0, 0},      {100000, 0, 0},      {100000, 50000, 0},      {0, 50000, 0},
        {0, 0, 300000}, {100000, 0, 300000}, {100000, 50000, 300000}, {0, 50000, 300000}};
    const int aretes[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int i = 0; i < 12; ++i) {
      debut[i] = c[aretes[i][0]];
      fin[i] = c[aretes[i][1]];
      couleurs[i] = 0xFF0000;
    }
  }
};

TEST_F(Modele, BlockEdgesAreDrawnOncePerPixelSegment) {
  struct Cas {
    uint32_t slot;
    int32_t traces;
  } cas[] = {{0, 4},   // plan: the top ring covers the bottom one, the verticals are points
             {1, 12},  // axonometry: every edge
             {5, 4}};  // elevation along +x: x edges are points, each y edge covers another
  const Bloc12 b;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.slot);
    ASSERT_EQ(d->SelectPhoto(c.slot), 0);
    port.clearLog();
    EXPECT_EQ(d->DrawSegmentsUniques(b.debut, b.fin, b.couleurs, 12), c.traces);
    const auto l = Lignes(port);
    EXPECT_EQ(static_cast<int32_t>(l.size()), c.traces);
    for (size_t i = 0; i < l.size(); ++i)
      for (size_t j = i + 1; j < l.size(); ++j) EXPECT_FALSE(l[i] == l[j]);
  }
}

TEST_F(Modele, BlockSegmentsTakeTheirColourAndRestoreThePen) {
  d->SelectPen(3, 2, 0x123456);
  const XPoint3 a[2] = {{0, 0, 0}, {0, 0, 0}}, b[2] = {{100000, 0, 0}, {0, 100000, 0}};
  const uint32_t couleurs[2] = {0x00FF00, 0xFF0000};
  EXPECT_EQ(d->DrawSegmentsUniques(a, b, couleurs, 2), 2);
  const auto l = Lignes(port);
  ASSERT_EQ(l.size(), 2u);  // solid and thin: one line each
  EXPECT_FALSE(l[0].couleur == l[1].couleur);
  uint32_t type, largeur, couleur;
  d->GetPen(&type, &largeur, &couleur);
  EXPECT_EQ(type, 3u);
  EXPECT_EQ(largeur, 2u);
  EXPECT_EQ(couleur, 0x123456u);
}

// The block drawer's device part: the section by the working plane comes first and keeps its
// colour where an edge covers it; a section view shows the section alone.
TEST_F(Modele, BlockSectionFirstThenEdgesByClipType) {
  const Bloc12 b;
  XPoint3 coins[8];
  uint32_t de[12], a[12];
  for (int i = 0; i < 8; ++i) coins[i] = b.debut[i];
  const int aretes[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                             {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (int i = 0; i < 12; ++i) de[i] = aretes[i][0], a[i] = aretes[i][1];
  // The section by the plane z = 1 m: the block's outline at that height.
  XPoint3 gDe[4], gA[4];
  for (int i = 0; i < 4; ++i) {
    gDe[i] = XPoint3(coins[i].x, coins[i].y, 100000);
    gA[i] = XPoint3(coins[(i + 1) % 4].x, coins[(i + 1) % 4].y, 100000);
  }
  auto couleurDe = [&](uint32_t c) {
    port.clearLog();
    const XPoint3 p(0, 0, 0), q(-100000, -100000, 0);
    d->DrawSegmentsUniques(&p, &q, &c, 1);
    return Lignes(port)[0].couleur;
  };
  const auto selection = couleurDe(CouleurSelection()), plume = couleurDe(0x0000FF),
             travail = couleurDe(ColorFromClut(2));
  ASSERT_FALSE(selection == travail);
  ASSERT_FALSE(selection == plume);

  struct Cas {
    uint32_t slot;
    bool selectionne;
    int32_t aretes;
    size_t traces, sections;
  } cas[] = {{0, true, 12, 4, 4},    // plan: every edge lies under the section
             {1, true, 12, 16, 4},   // axonometry: section and 12 edges
             {1, false, 0, 4, 4},    // no visible edge: the section only
             {3, false, 12, 12, 4},  // cut view: section, bottom ring and the verticals' lower half
             {4, true, 12, 4, 4}};   // section view: the section only
  d->SetPlanTravail(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1));  // the plane of the section
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.slot);
    ASSERT_EQ(d->SelectPhoto(c.slot), 0);
    d->SelectPen(0, 0, 0x0000FF);
    port.clearLog();
    d->TraceBloc(coins, de, a, c.aretes, gDe, gA, 4, c.selectionne);
    const auto l = Lignes(port);
    ASSERT_EQ(l.size(), c.traces);
    for (size_t i = 0; i < l.size(); ++i)
      EXPECT_TRUE(l[i].couleur == (i < c.sections ? (c.selectionne ? selection : travail) : plume));
  }
}

// ---- Working-plane aids ------------------------------------------------------------------------

TEST_F(Modele, WorkingPlaneBoxDrawsEachDistinctEdgeOnce) {
  const Bloc12 b;
  const XPoint3 c[8] = {b.debut[0], b.debut[1], b.debut[2], b.debut[3],
                        b.debut[4], b.debut[5], b.debut[6], b.debut[7]};
  d->DrawOptBlocTrav(c);
  EXPECT_EQ(Lignes(port).size(), 8u);  // 4 ring edges and 4 verticals reduced to points

  port.clearLog();
  XPoint3 meme[8];
  for (XPoint3& p : meme) p = XPoint3(5, 5, 5);
  d->DrawOptBlocTrav(meme);
  EXPECT_TRUE(Lignes(port).empty());
}

TEST_F(Modele, CrosshairSpansThePlanOrShrinksToAMarker) {
  const XPoint3 p(100000, 50000, 0);
  d->LineVH(&p, 0.0, nullptr);
  auto l = Lignes(port);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], (Ligne{420, 600, 420, 0, {}}));
  EXPECT_EQ(l[1], (Ligne{0, 290, 800, 290, {}}));

  // A vertical working plane seen edge-on in an elevation: marker 3 (a plus and a cross).
  ASSERT_EQ(d->SelectPhoto(6), 0);
  d->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(1, 0, 0));
  port.clearLog();
  d->LineVH(&p, 0.0, nullptr);
  EXPECT_EQ(Lignes(port).size(), 4u);
}

TEST_F(Modele, CrosshairLabelOnlyWithAText) {
  platform::gfx::Recorder overlay(800, 600);
  gUseQuartz = true;  // the overlay is a context
  d->SetReticuleContext(&overlay);
  gUseQuartz = false;
  const XPoint3 p(0, 0, 0);
  d->LineVH(&p, 0.0, "");
  EXPECT_EQ(overlay.count("fillRect"), 0u);
  d->LineVH(&p, 0.0, "Milieu");
  ASSERT_EQ(overlay.count("fillRect"), 1u);
  EXPECT_EQ(overlay.only("fillRect")[0].args[2], 8 * 6 + 6);
  d->UnsetReticuleContext(&overlay);
}

}  // namespace

// ---- Saved views on the device -----------------------------------------------------------------

TEST_F(Modele, SavedViewRestoresSlotScaleCameraAndPlane) {
  EnvironnementTrv vue;
  vue.IEnvironnementTrv("coupe");
  const XPoint3 cible(0, 0, 50000), obs(0, -1000000, 50000), origine(0, 0, 120000);
  vue.SetVue(XPoint2(300, 400), 1, 2500, origine, XVecteur3(0, 0, 1), cible, obs,
             Projection::kProjectionAxo, kClipSection);
  struct Cas {
    uint8_t echelle;
    int32_t den;
    XPoint2 centre;
  } cas[] = {{1, 2500, XPoint2(300, 400)}, {0, 5000, XPoint2(0, 0)}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.echelle);
    ASSERT_EQ(d->SelectPhoto(0), 0);
    const XPoint2 origineVue(0, 0);
    ASSERT_EQ(d->SetScale(&origineVue, 1, 5000, 0), 0);
    AppliquerVue(vue, d, 1, 1, c.echelle);
    EXPECT_EQ(d->GetIndexPhoto(), 4u);  // a section view
    EXPECT_EQ(d->GetTypeClip(), kClipSection);
    EXPECT_EQ(d->GetDen(), c.den);
    EXPECT_EQ(d->GetCentre(), c.centre);
    Photo p;
    d->GetCurrentPhoto(&p);
    EXPECT_EQ(p.fObservateur, obs);
    EXPECT_EQ(p.fDenominateur, c.den);
    XPoint3 o;
    XVecteur3 n;
    d->GetPlanTravail(o, n);
    EXPECT_EQ(o, origine);
  }

  // A view taken from the device gives the same state back.
  EnvironnementTrv copie;
  InitVueDepuisDessin(copie, d, "copie");
  EXPECT_EQ(copie.GetIndexPhoto(), 4);
  EXPECT_EQ(copie.GetDenominateur(), 5000);
  EXPECT_EQ(copie.GetOrigine(), origine);
}

// ---- Cut and section views ---------------------------------------------------------------------

// The working plane z = 0: a cut view keeps what lies behind it (with 1 unit of tolerance), a
// section view the slab of 1 unit each side; the working-plane aids are never cut.
TEST_F(Modele, CutAndSectionViewsClipByTheWorkingPlane) {
  struct Cas {
    uint32_t slot;
    double z;
    size_t lignes;
  } cas[] = {{3, -5000, 1}, {3, 0.5, 1},  {3, 5000, 0}, {4, 0, 1},
             {4, -5000, 0}, {4, 5000, 0}, {1, 5000, 1}, {1, -5000, 1}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.slot << " " << c.z);
    ASSERT_EQ(d->SelectPhoto(c.slot), 0);
    port.clearLog();
    d->DrawSeg(XPoint3(-100000, 0, c.z), XPoint3(100000, 0, c.z), 1);
    EXPECT_EQ(Lignes(port).size(), c.lignes);
    port.clearLog();
    d->DrawSegTrav(XPoint3(-100000, 0, c.z), XPoint3(100000, 0, c.z));
    EXPECT_EQ(Lignes(port).size(), 1u);
  }
  // A segment across the working plane keeps its part behind it.
  ASSERT_EQ(d->SelectPhoto(3), 0);
  port.clearLog();
  d->DrawSeg(XPoint3(0, 0, -200000), XPoint3(0, 0, 200000), 1);
  const auto coupe = Lignes(port);
  ASSERT_EQ(d->SelectPhoto(1), 0);
  port.clearLog();
  d->DrawSeg(XPoint3(0, 0, -200000), XPoint3(0, 0, 0), 1);
  const auto moitie = Lignes(port);
  ASSERT_EQ(coupe.size(), 1u);
  ASSERT_EQ(moitie.size(), 1u);
  EXPECT_EQ(coupe[0], moitie[0]);
}
