// Meshes shown and hit: extents and distance tables with degenerate entries, the point-in-polygon
// test, the nearest point, moving the points or the history, the explosion with facet normals, the
// section by the working plane limited to five segments, and the drawing with its pen and fill.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BlocEssai.h"
#include "foundation/Palette.h"
#include "geometry/PVX.h"
#include "geometry/TMatrice4.h"
#include "params/PreferenceApp.h"
#include "render/DessinEssai.h"
#include "render/ServicesRendu.h"

using building_essai::Libre;
using building_essai::Proche;

namespace {

constexpr double kLoinMultiFace = 2e20;

// A mesh in a zone of its own with the given points, edges, triangles and quads.
struct MailleAffichage {
  MailleAffichage(const std::vector<XPoint3>& points,
                  const std::vector<std::vector<uint32_t>>& segs,
                  const std::vector<std::vector<uint32_t>>& tris,
                  const std::vector<std::vector<uint32_t>>& quads)
      : zone(4096 / 8), m(new (zone.data()) MultiFace) {
    m->SetTailleMax(4096);
    m->FlagON(kElemFlagsDefaut);
    EXPECT_EQ(m->SetNbPointSegFac3Fac4(
                  static_cast<uint32_t>(points.size()), static_cast<uint32_t>(segs.size()),
                  static_cast<uint32_t>(tris.size()), static_cast<uint32_t>(quads.size())),
              0);
    for (uint32_t i = 0; i < points.size(); ++i) m->SetPoint(i, points[i]);
    for (uint32_t i = 0; i < segs.size(); ++i) m->SetSegment(i, segs[i][0], segs[i][1]);
    for (uint32_t i = 0; i < tris.size(); ++i)
      m->SetFacette3(i, tris[i][0], tris[i][1], tris[i][2]);
    for (uint32_t i = 0; i < quads.size(); ++i)
      m->SetFacette4(i, quads[i][0], quads[i][1], quads[i][2], quads[i][3]);
  }
  MailleAffichage(const MailleAffichage&) = delete;
  ~MailleAffichage() { m->~MultiFace(); }
  std::vector<uint64_t> zone;
  MultiFace* m;
};

// The square (0, 0)-(100, 0)-(100, 100)-(0, 100) at z = 0 as a quad, and an edge from (200, 0, 0)
// to (300, 0, 0).
MailleAffichage CarreEtArete() {
  return MailleAffichage(
      {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {200, 0, 0}, {300, 0, 0}}, {{4, 5}}, {},
      {{0, 1, 2, 3}});
}

TEST(MultiFaceAffichage, ExtentsCountOnlyThePointsOfNonDegenerateEntries) {
  const struct {
    const char* nom;
    std::vector<XPoint3> points;
    std::vector<std::vector<uint32_t>> segs, tris, quads;
    bool calcule;
    XPoint3 min, max;
  } cas[] = {
      {"only degenerate triangles",
       {{1, 1, 1}, {9, 9, 9}},
       {},
       {{0, 0, 0}, {1, 1, 1}},
       {},
       false,
       {-5, -5, -5},
       {5, 5, 5}},
      {"a degenerate edge", {{1, 1, 1}}, {{0, 0}}, {}, {}, false, {-5, -5, -5}, {5, 5, 5}},
      {"fourth corner outside the first three",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {-20, 5, 30}},
       {},
       {},
       {{0, 1, 2, 3}},
       true,
       {-20, 0, 0},
       {10, 10, 30}},
      {"a point no entry uses",
       {{0, 0, 0}, {10, 0, 0}, {1000, 1000, 1000}, {5, 5, 5}},
       {{0, 1}},
       {{0, 0, 3}},
       {},
       true,
       {0, 0, 0},
       {10, 5, 5}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    MailleAffichage a(c.points, c.segs, c.tris, c.quads);
    a.m->SetEncombrement(XPoint3(-5, -5, -5), XPoint3(5, 5, 5));
    EXPECT_EQ(a.m->CalculEncombrement(), c.calcule);
    XPoint3 mn, mx;
    ASSERT_TRUE(a.m->GetEncombrement(&mn, &mx));
    EXPECT_EQ(mn, c.min);
    EXPECT_EQ(mx, c.max);
  }
}

TEST(MultiFaceAffichage, DistanceToEdgesAndFacetsWithTheFootKeptOnTheSegment) {
  MailleAffichage a = CarreEtArete();
  const struct {
    XPoint3 p;
    double d;
  } cas[] = {
      {{50, 50, 0}, 0},     // inside the quad
      {{250, 10, 0}, 10},   // across the edge
      {{150, 50, 0}, 50},   // nearer the quad's side than the edge's end
      {{400, 0, 0}, 100},   // on the edge's line past its end: to the end
      {{-40, 100, 0}, 40},  // on a side's line past its end
      {{50, -30, 0}, 30},   // outside the quad, below its first side
  };
  for (const auto& c : cas) {
    XPoint3 p = c.p;
    EXPECT_DOUBLE_EQ(a.m->DistPtElem(&p), c.d) << p.x << " " << p.y;
  }
  MailleAffichage triangle({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, {}, {{0, 1, 2}}, {});
  XPoint3 dedans(10, 10, 0), dehors(100, 100, 0);
  EXPECT_EQ(triangle.m->DistPtElem(&dedans), 0.0);
  EXPECT_NEAR(triangle.m->DistPtElem(&dehors), std::sqrt(2.0) * 50.0, 1e-9);
  MailleAffichage vide({{1, 2, 3}}, {}, {}, {});
  EXPECT_EQ(vide.m->DistPtElem(&dedans), kLoinMultiFace);
}

TEST(MultiFaceAffichage, PointInPolygonConvexAndConcave) {
  const XPoint3 carre[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
  // An L: the notch is the top right quarter.
  const XPoint3 l[6] = {{0, 0, 0},   {100, 0, 0},  {100, 50, 0},
                        {50, 50, 0}, {50, 100, 0}, {0, 100, 0}};
  const struct {
    const XPoint3* coins;
    uint16_t n;
    XPoint3 p;
    bool dedans;
  } cas[] = {
      {carre, 4, {50, 50, 0}, true}, {carre, 4, {150, 50, 0}, false},
      {carre, 4, {50, 50, 5}, true}, {carre, 3, {20, 70, 0}, false},  // the triangle 0-1-2
      {l, 6, {25, 75, 0}, true},     {l, 6, {75, 25, 0}, true},
      {l, 6, {75, 75, 0}, false},    {l, 6, {-1, 50, 0}, false},
  };
  for (const auto& c : cas)
    EXPECT_EQ(MultiFace::FaceContient(c.p, c.coins, c.n), c.dedans)
        << c.n << " corners, p " << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(MultiFaceAffichage, NearestPointIsTheFirstOfEqualOnes) {
  MailleAffichage a({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, {}, {}, {});
  XPoint3 p(5, 0, 0);
  a.m->PointProche(&p);
  EXPECT_EQ(p, XPoint3(0, 0, 0));
  p = XPoint3(19, 1, 0);
  a.m->PointProche(&p);
  EXPECT_EQ(p, XPoint3(20, 0, 0));
  MailleAffichage vide({}, {}, {}, {});
  p = XPoint3(7, 7, 7);
  vide.m->PointProche(&p);
  EXPECT_EQ(p, XPoint3());
}

TEST(MultiFaceAffichage, MovingTakesTheStoredPointsOrTheHistory) {
  ASSERT_EQ(BaseDD::AtLaunch(), 0);
  BaseDD base;
  ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
  // The base's placement moves everything 1000 along x; the move itself 10 along z.
  TMatrice4 placement, deplacement;
  placement.SetTranslate(1000, 0, 0);
  deplacement.SetTranslate(0, 0, 10);
  XVecteur3 echelle(1, 1, 1);
  base.SetMatrice(&placement, &echelle);
  base.SetUseMatrice(1);

  MailleAffichage a({{1, 2, 3}, {4, 5, 6}}, {{0, 1}}, {}, {});
  a.m->SetBase(&base);
  EXPECT_EQ(a.m->GetPoint(0), XPoint3(1001, 2, 3));
  a.m->FlagOFF(kElemModifie);
  EXPECT_EQ(a.m->ModifierElem(&deplacement, 0), 1);
  EXPECT_TRUE(a.m->Is(kElemModifie));
  EXPECT_EQ(a.m->GetPoint(0), XPoint3(1001, 2, 13));  // moved once, placed once

  // With a history the move goes to its construction points unless forced.
  Historique* h = nullptr;
  a.m->SetTaille(a.m->GetTaille() + Historique::GetTaille(1, 0));
  ASSERT_EQ(a.m->GetNewHistorique(&h, kFnMultiFaceBloc, 1, 0), 0);
  h->SetPntC(Libre(XPoint3(7, 7, 7)), 1);
  a.m->ModifierElem(&deplacement, 0);
  EXPECT_EQ(a.m->GetPoint(1), XPoint3(1004, 5, 16));
  XPoint3 q;
  ASSERT_EQ(a.m->GetHistorique(&h), 0);
  h->GetPt(&q, 1, nullptr);
  EXPECT_EQ(q, XPoint3(7, 7, 17));
  a.m->ModifierElem(&deplacement, 1);
  EXPECT_EQ(a.m->GetPoint(1), XPoint3(1004, 5, 26));
  a.m->SetBase(nullptr);
  base.Unlock();
  BaseDD::AtExit();
}

// Records what an explosion sends.
struct JournalMultiFace : ProcAction {
  std::vector<std::string> appels;
  std::vector<XVecteur3> normales;
  void ActionPlume(uint32_t t, uint32_t e, uint32_t, uint32_t) override {
    appels.push_back("plume" + std::to_string(t) + std::to_string(e));
  }
  int16_t ActionSeg(const XPoint3&, const XPoint3&) override { return appels.push_back("seg"), 0; }
  int16_t ActionNormal(const XVecteur3& n) override {
    normales.push_back(n);
    return appels.push_back("normal"), 0;
  }
  int16_t ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) override {
    return appels.push_back("fac3"), 0;
  }
  int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
    return appels.push_back("fac4"), 0;
  }
};

TEST(MultiFaceAffichage, ExplosionSendsPenEdgesAndFacetsWithTheirNormals) {
  // Edges: one real, one degenerate; triangles: one of three equal points, one of two; one quad.
  MailleAffichage a({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {5, 5, 5}},
                    {{0, 1}, {4, 4}}, {{4, 4, 4}, {0, 0, 2}}, {{0, 1, 2, 3}});
  a.m->SetTexture(3);
  a.m->SetEpaisseur(2);
  JournalMultiFace j;
  EXPECT_EQ(a.m->DoExplosion(j), 0);
  EXPECT_EQ(j.appels,
            (std::vector<std::string>{"plume32", "seg", "normal", "fac3", "normal", "fac4"}));
  ASSERT_EQ(j.normales.size(), 2u);
  EXPECT_EQ(j.normales[1], XVecteur3(0, 0, 1));  // (a - b) x (b - c), of length 1

  // A face of a block is not exploded by itself.
  a.m->FlagON(kElemTardif);
  JournalMultiFace k;
  a.m->DoExplosion(k);
  EXPECT_TRUE(k.appels.empty());
}

// ---- On a model device ----

using dessin_essai::Lignes;

platform::gfx::RGB16 Large(uint32_t c) {
  return {static_cast<uint16_t>(((c >> 16) & 0xFF) * 257),
          static_cast<uint16_t>(((c >> 8) & 0xFF) * 257), static_cast<uint16_t>((c & 0xFF) * 257)};
}

struct MultiFaceVue : dessin_essai::Modele {
  ServicesRendu rendu;
  PreferenceApp prefs;
  PreferenceApp* avant = nullptr;
  void SetUp() override {
    Modele::SetUp();
    InstallerDessinMultiFace();
    ServicesDocument::Installer(&rendu);
    avant = gPref;
    gPref = &prefs;
    prefs.fCouleurPlanTravail = EULong(0x00FF00);
    ASSERT_EQ(AllouerBuffersFillArea(64), 0);
    ASSERT_EQ(d->SelectPhoto(0), 0);
  }
  void TearDown() override {
    LibererBuffersFillArea();
    gPref = avant;
    ServicesDocument::Installer(nullptr);
    Modele::TearDown();
  }
  // Seven vertical quads, 100000 apart along x, from z = 0 to 100000, and an edge at z = 50000.
  static MailleAffichage Rangee() {
    std::vector<XPoint3> p;
    std::vector<std::vector<uint32_t>> q;
    for (uint32_t i = 0; i < 7; ++i) {
      const double x = 100000.0 * i - 300000.0;
      for (const XPoint3& c : {XPoint3(x, 0, 0), XPoint3(x, 100000, 0), XPoint3(x, 100000, 100000),
                               XPoint3(x, 0, 100000)})
        p.push_back(c);
      q.push_back({4 * i, 4 * i + 1, 4 * i + 2, 4 * i + 3});
    }
    p.push_back({0, -50000, 50000});
    p.push_back({100000, -50000, 50000});
    return MailleAffichage(p, {{28, 29}}, {}, q);
  }
};

TEST_F(MultiFaceVue, SectionByTheWorkingPlaneStopsAtFiveSegments) {
  MailleAffichage a = Rangee();
  d->SetPlanTravail(XPoint3(0, 0, 50000), XVecteur3(0, 0, 1));
  struct Compte : ProcDessin {
    using ProcDessin::ProcDessin;
    int segs = 0;
    int16_t ActionSeg(const XPoint3&, const XPoint3&) override { return ++segs, 0; }
  } compte(d, kModeExplosion);
  a.m->DoExplosionGreen(compte);
  EXPECT_EQ(compte.segs, 5 + 1);  // five sections and the edge lying in the plane
  EXPECT_EQ(a.m->CoupeGreen(d), 1);

  // Drawn: five section lines in the working-plane colour.
  port.clearLog();
  a.m->TraceGreen(d);
  size_t section = 0;
  for (const auto& l : Lignes(port)) section += l.couleur == Large(0x00FF00);
  EXPECT_EQ(section, 5u);

  // Out of reach of the plane nothing is cut; a face of a block sends nothing.
  d->SetPlanTravail(XPoint3(0, 0, 500000), XVecteur3(0, 0, 1));
  EXPECT_EQ(a.m->CoupeGreen(d), 0);
  d->SetPlanTravail(XPoint3(0, 0, 50000), XVecteur3(0, 0, 1));
  a.m->FlagON(kElemTardif);
  EXPECT_EQ(a.m->CoupeGreen(d), 0);
}

TEST_F(MultiFaceVue, FreeMeshTakesItsPenFaceOfABlockKeepsItsBlocksAndOnlyFilledMeshesFill) {
  // A horizontal square of 200000 with its outline as edges, below the working plane.
  MailleAffichage a({{0, 0, 0}, {200000, 0, 0}, {200000, 200000, 0}, {0, 200000, 0}},
                    {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {}, {{0, 1, 2, 3}});
  d->SetPlanTravail(XPoint3(0, 0, 50000), XVecteur3(0, 0, 1));
  a.m->SetCouleur(0x0000FF);
  const int16_t mode = d->GetModeMultiFace();
  d->SelectPen(0, 0, 0xABCDEF);
  port.clearLog();
  a.m->Trace(d);
  auto l = Lignes(port);
  ASSERT_EQ(l.size(), 4u);
  for (const auto& x : l) EXPECT_EQ(x.couleur, Large(0x0000FF));
  EXPECT_EQ(port.count("fillPoly"), 0u);   // edges only unless drawn filled
  EXPECT_EQ(d->GetModeMultiFace(), mode);  // the mode is given back

  a.m->FlagON(0x80000000u);
  port.clearLog();
  a.m->Trace(d);
  EXPECT_EQ(port.count("fillPoly"), 1u);

  // A face of a block draws no facet and keeps the pen it is given.
  a.m->FlagON(kElemTardif);
  d->SelectPen(0, 0, 0xABCDEF);
  port.clearLog();
  a.m->Trace(d);
  l = Lignes(port);
  ASSERT_EQ(l.size(), 4u);
  for (const auto& x : l) EXPECT_EQ(x.couleur, Large(0xABCDEF));
  EXPECT_EQ(port.count("fillPoly"), 0u);

  // Not displayable: nothing.
  a.m->FlagOFF(kElemNonCache);
  port.clearLog();
  a.m->Trace(d);
  EXPECT_TRUE(port.log().empty());
}

}  // namespace
