// A block on a model device and in a sink: its drawing with the selection and extents, its
// explosion and drawing sink order; the picking tables (reference point, corner, edge, face,
// lateral face, point in block, region); snapping onto a block's corner and edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BlocEssai.h"
#include "database/PntC.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PrmPers.h"
#include "params/PreferenceApp.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/DessinEssai.h"
#include "render/ServicesRendu.h"

using namespace dessin_essai;

namespace {

constexpr double kLoinBloc = 2e20;

// Records the segments it receives by their corner numbers on the test block, and its pens.
struct JournalBloc : ProcDessin {
  explicit JournalBloc(TDessin* d) : ProcDessin(d, kModeTrace) {}
  std::vector<std::string> appels;
  void ActionPlume(uint32_t, uint32_t w, uint32_t, uint32_t) override {
    appels.push_back("plume" + std::to_string(w));
  }
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
    appels.push_back(Coin(a) + Coin(b));
    return 0;
  }
  // Corner k of the block below as its digit; "s" for a point of the section.
  static std::string Coin(const XPoint3& p) {
    const XPoint3 coins[8] = {
        {0, 0, 0},      {0, 50000, 0},      {100000, 50000, 0},      {100000, 0, 0},
        {0, 0, 300000}, {0, 50000, 300000}, {100000, 50000, 300000}, {100000, 0, 300000}};
    for (int k = 0; k < 8; ++k)
      if (p == coins[k]) return std::to_string(k);
    return "s";
  }
};

struct BlocVue : Modele {
  // 1 m by 0.5 m, 3 m high, its corner at the origin: face 0 at x = 0, 1 at y = 0.5 m, 2 at
  // x = 1 m, 3 at y = 0, 4 the bottom, 5 the top.
  Bloc bloc{XPoint3(0, 0, 0), XPoint3(100000, 50000, 300000)};
  ServicesRendu rendu;
  PreferenceApp prefs;
  PreferenceApp* avant = nullptr;
  void SetUp() override {
    Modele::SetUp();
    bloc.FlagON(kElemFlagsDefaut);
    InstallerDessinBatiment();
    ServicesDocument::Installer(&rendu);
    avant = gPref;
    gPref = &prefs;
  }
  void TearDown() override {
    gPref = avant;
    ServicesDocument::Installer(nullptr);
    Modele::TearDown();
  }
  // The camera slot and a horizontal working plane at height z.
  void Vue(uint32_t slot, double z) {
    ASSERT_EQ(d->SelectPhoto(slot), 0);
    d->SetPlanTravail(XPoint3(0, 0, z), XVecteur3(0, 0, 1));
    port.clearLog();
  }
};

// ---- Drawing ------------------------------------------------------------------------------------

TEST_F(BlocVue, SelectedBlockInPlanDrawsItsExtentsWhenAsked) {
  Vue(0, -100000);
  const uint32_t selection = CouleurSelection();
  bloc.FlagOFF(kElemNonCache);
  bloc.Trace(d);
  EXPECT_TRUE(port.log().empty());  // not displayable: no pen, no line

  bloc.FlagON(kElemNonCache | kElemSelect);
  const platform::gfx::RGB16 couleur{static_cast<uint16_t>(((selection >> 16) & 0xFF) * 257),
                                     static_cast<uint16_t>(((selection >> 8) & 0xFF) * 257),
                                     static_cast<uint16_t>((selection & 0xFF) * 257)};
  // Without the extents preference only the four edges seen from above, in the selection colour.
  port.clearLog();
  bloc.Trace(d);
  auto l = Lignes(port);
  ASSERT_EQ(l.size(), 4u);
  for (const Ligne& x : l) EXPECT_EQ(x.couleur, couleur);
  // With it, the extents first.
  prefs.fBoiteTemporaire = 1;
  port.clearLog();
  bloc.Trace(d);
  l = Lignes(port);
  ASSERT_GT(l.size(), 4u);
  EXPECT_EQ(l.back().couleur, couleur);
}

TEST_F(BlocVue, SectionInTheWorkingPlaneColourWithMarkersWhenSelected) {
  auto large = [](uint32_t c) {
    return platform::gfx::RGB16{static_cast<uint16_t>(((c >> 16) & 0xFF) * 257),
                                static_cast<uint16_t>(((c >> 8) & 0xFF) * 257),
                                static_cast<uint16_t>((c & 0xFF) * 257)};
  };
  prefs.fCouleurPlanTravail = EULong(0x00FF00);
  prefs.fCouleurSelection = EULong(0xFF0000);
  const auto plan = large(prefs.fCouleurPlanTravail.GetValeur());
  const auto selection = large(CouleurSelection());
  for (bool choisi : {false, true}) {
    SCOPED_TRACE(choisi);
    Vue(1, 100000);
    bloc.SetFlag(kElemSelect, choisi);
    d->SelectPen(0, 0, 0xABCDEF);
    bloc.TraceGreen(d);
    size_t section = 0, marques = 0;
    for (const Ligne& l : Lignes(port)) section += l.couleur == plan;
    // The markers are small filled squares.
    for (const platform::gfx::Record& r : port.log())
      marques += r.op != "lineTo" && r.fore == selection;
    EXPECT_EQ(section, 4u);
    EXPECT_EQ(marques > 0, choisi);
    uint32_t t = 0, w = 0, c = 0;
    d->GetPen(&t, &w, &c);
    EXPECT_EQ(c, 0xABCDEFu);  // the pen is given back
  }
}

TEST_F(BlocVue, ExplosionSendsTheTwelveEdgesWhateverTheirVisibility) {
  Vue(1, -100000);
  bloc.VisibiliteOFF(0xFFFFFFFFu);
  JournalBloc j(d);
  EXPECT_EQ(bloc.BlocGeo::DoExplosion(j), 0);
  EXPECT_EQ(j.appels, (std::vector<std::string>{"01", "12", "23", "30", "45", "56", "67", "74",
                                                "04", "15", "26", "37"}));
}

TEST_F(BlocVue, DrawingSinkSendsTheVisibleEdgesAndTheSectionInItsPlace) {
  Vue(1, 100000);  // the working plane cuts the four sides
  bloc.VisibiliteOFF(0xFFFFFFFFu);
  bloc.VisibiliteON(0x0F0);
  const std::vector<std::string> aretes = {"plume0", "04", "15", "26", "37"};
  const std::vector<std::string> section = {"plume2", "ss", "ss", "ss", "ss"};
  for (uint8_t avant : {0, 1}) {
    JournalBloc j(d);
    j.greenFirst = avant;
    EXPECT_EQ(bloc.DoTrace(j), 0);
    std::vector<std::string> attendu = avant ? section : aretes;
    const auto& suite = avant ? aretes : section;
    attendu.insert(attendu.end(), suite.begin(), suite.end());
    EXPECT_EQ(j.appels, attendu);
  }
  EXPECT_EQ(bloc.CoupeGreen(d), 1);
  Vue(1, 400000);
  EXPECT_EQ(bloc.CoupeGreen(d), 0);
}

// The working-plane explosion hands over the face the plane cuts out of the block (a shaded view
// fills it), with its outline, all in the plane; a plane that misses the block gives only the pen.
TEST_F(BlocVue, WorkingPlaneExplosionSendsTheCutFace) {
  struct Coupe : JournalBloc {
    using JournalBloc::JournalBloc;
    double aire = 0.0, zMin = 1e30, zMax = -1e30;
    int faces = 0;
    void Hauteur(const XPoint3& p) {
      zMin = std::min(zMin, p.z);
      zMax = std::max(zMax, p.z);
    }
    int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                       const XPoint3& e) override {
      ++faces;
      aire += ((c - a) ^ (e - b)).Norme() / 2.0;
      for (const XPoint3* p : {&a, &b, &c, &e}) Hauteur(*p);
      return 0;
    }
    int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override {
      Hauteur(a);
      Hauteur(b);
      return JournalBloc::ActionSeg(a, b);
    }
  };
  bloc.CalculEncombrement();
  Vue(1, 100000);
  Coupe j(d);
  EXPECT_EQ(bloc.DoExplosionGreen(j), 0);
  ASSERT_GT(j.faces, 0);
  EXPECT_NEAR(j.aire, 100000.0 * 50000.0, 1.0);  // the whole section, 1 m by 0.5 m
  EXPECT_NEAR(j.zMin, 100000.0, 1e-6);
  EXPECT_NEAR(j.zMax, 100000.0, 1e-6);
  ASSERT_FALSE(j.appels.empty());
  EXPECT_EQ(j.appels.front(), "plume2");
  EXPECT_GT(j.appels.size(), 1u);  // the outline

  Vue(1, 400000);
  Coupe rien(d);
  EXPECT_EQ(bloc.DoExplosionGreen(rien), 0);
  EXPECT_EQ(rien.faces, 0);
  EXPECT_EQ(rien.appels, std::vector<std::string>{"plume2"});
}

// ---- Picking ------------------------------------------------------------------------------------

TEST_F(BlocVue, NearestReferencePointAndCorner) {
  struct Cas {
    XPoint3 p;
    int32_t point, coin;
  } cas[] = {
      {{50000, 25000, 150000}, 26, 0},  // the centre; every corner is as far: the first
      {{100000, 50000, 0}, 2, 2},       // on a corner
      {{0, 12500, 0}, 0, 0},            // as near corner 0 as the middle of edge 0: the lower
      {{99000, 49000, 290000}, 6, 6},   // near a top corner
      {{50000, 25000, 300000}, 25, 4},  // the top's centre
  };
  for (Cas c : cas) {
    SCOPED_TRACE(c.point);
    EXPECT_EQ(bloc.CoinProche(&c.p), c.point);
    EXPECT_EQ(bloc.CoinProche8(&c.p), c.coin);
  }
}

TEST_F(BlocVue, NearestEdge) {
  // Without a device: the nearest line of an edge.
  XPoint3 p(100010, 50010, 100000);
  EXPECT_EQ(bloc.SegProche(&p, nullptr), 6);  // the vertical over corner 2
  p = XPoint3(50000, -10, 300010);
  EXPECT_EQ(bloc.SegProche(&p, nullptr), 11);  // the top edge over face 3
  // A horizontal working plane: only the four verticals cross it.
  Vue(1, 100000);
  p = XPoint3(50000, -10, 100000);
  const int32_t e = bloc.SegProche(&p, d);
  EXPECT_TRUE(e == 4 || e == 7) << e;
  p = XPoint3(1000, 1000, 100000);
  EXPECT_EQ(bloc.SegProche(&p, d), 4);
}

TEST_F(BlocVue, NearestFace) {
  struct Cas {
    XPoint3 p;
    bool dessin;
    double zPlan;
    uint32_t exclusion;
    int32_t face;
  } cas[] = {
      {{50000, 10000, 299999}, false, 0, 0, 5},
      {{50000, 10000, 299999}, false, 0, 0x30, 3},  // neither the bottom nor the top
      {{50000, 10000, 100000}, true, 100000, 0, 3},
      {{50000, 10000, 100000}, true, 100000, 0x8, 1},  // face 3 set aside
      {{50000, 10000, 100000}, true, 400000, 0, -1},   // the plane misses the block
      {{-500, -500, -500}, true, -1, 0, -1},
  };
  for (Cas c : cas) {
    SCOPED_TRACE(c.face);
    Vue(1, c.zPlan);
    EXPECT_EQ(bloc.FaceProche(&c.p, c.dessin ? d : nullptr, c.exclusion), c.face);
  }
}

TEST_F(BlocVue, NearestLateralFaceIsNeverTheFaceOrItsOpposite) {
  XPoint3 p(1000, 20000, 100000);  // nearest face 0, which is out by construction
  Vue(0, 100000);                  // looking straight down: the side planes
  EXPECT_EQ(bloc.Face2LatProche(0, &p, d, 0), 3);
  EXPECT_EQ(bloc.Face2LatProche(0, &p, d, 0x8), 1);
  EXPECT_EQ(bloc.Face2LatProche(0, &p, d, 0xA), -1);  // the top is no answer here
  Vue(1, 100000);                                     // the section's segments
  EXPECT_EQ(bloc.Face2LatProche(0, &p, d, 0), 3);
  EXPECT_EQ(bloc.Face2LatProche(3, &p, d, 0), 0);
}

TEST_F(BlocVue, CubeAgainstTheBlockAndPointOnTheBlock) {
  EXPECT_EQ(bloc.Voir(XPoint3(50000, 25000, 150000), 1.0), kCodeCA);
  EXPECT_EQ(bloc.Voir(XPoint3(-0.5, 25000, 150000), 1.0), kCodePA);
  EXPECT_EQ(bloc.Voir(XPoint3(-5, 25000, 150000), 1.0), kCodeVI);
  EXPECT_EQ(bloc.Voir(XPoint3(-5, -5, -5), 1.0), kCodeVI);  // beyond three faces at once
  struct Cas {
    XPoint3 p;
    double distance;
  } cas[] = {
      {{50000, 25000, 150000}, 0},
      {{-0.5, 25000, 150000}, 0},  // just outside a face, the cube reaches in
      {{-1.5, 25000, 150000}, kLoinBloc},
      {{50000, 25000, 300000.9}, 0},
      {{50000, 25000, 310000}, kLoinBloc},
  };
  for (Cas c : cas) EXPECT_EQ(bloc.DistPtElem(&c.p), c.distance);
}

TEST_F(BlocVue, InARegionWithAtMostFourCornersOut) {
  // The region's mask is a prism over a plane polygon; the corners it answers '__VI' for count.
  struct Cas {
    std::vector<XPoint3> polygone;
    bool dedans;
  } cas[] = {
      {{{-10000, -10000, 0}, {50000, -10000, 0}, {50000, 60000, 0}, {-10000, 60000, 0}}, true},
      {{{-10000, -10000, 0}, {130000, -10000, 0}, {-10000, 80000, 0}}, false},    // six
      {{{-9e5, -9e5, 0}, {9e5, -9e5, 0}, {9e5, 9e5, 0}, {-9e5, 9e5, 0}}, false},  // eight
      {{{5e5, 5e5, 0}, {6e5, 5e5, 0}, {6e5, 6e5, 0}}, true},                      // none
  };
  for (const Cas& c : cas) {
    std::vector<uint64_t> zone(20000 / 8 + 1, 0);
    EqListe* l = new (zone.data()) EqListe;
    l->Init(20000, kCodeCA);
    l->AjouteFixe(kCodePA);
    ASSERT_TRUE(l->AjouteClipConvexe(static_cast<int32_t>(c.polygone.size()), c.polygone.data()));
    EXPECT_EQ(bloc.IsIn(l), c.dedans);
  }
}

// ---- Snapping onto blocks -----------------------------------------------------------------------

struct CalageBloc : building_essai::BaseBlocs {
  platform::gfx::Recorder port{800, 600};
  TDessin* d = nullptr;
  PrefSnap snap;
  void SetUp() override {
    BaseBlocs::SetUp();
    gUseQuartz = false;
    d = new TDessin;
    ASSERT_EQ(d->ITDessinDevice(nullptr, 0, 0), 0);
    d->GetDrawPort(&port, 0);
    d->SetDrawArea(800, 600);
    ASSERT_EQ(d->SelectPhoto(1), 0);
    d->SetPlanTravail(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1));
    for (uint8_t& o : snap.fOption) o = 0;
    snap.fOption[PrefSnap::kSnap] = 1;
  }
  void TearDown() override {
    d->ReleaseDrawPort(&port, 0);
    delete d;
    BaseBlocs::TearDown();
  }
  int16_t Caler(XPoint3 p, PntC* c, double rayon = 5000) {
    return ChercherPntC(base, d, &p, c, &snap, rayon, kElemDessinable, 0, Visible);
  }
};

TEST_F(CalageBloc, CornerEdgeAndTheFirstSourceOnATie) {
  const uint32_t a = AjouterBoite(XPoint3(0, 0, 0), XPoint3(100000, 50000, 300000));
  AjouterBoite(XPoint3(0, 200000, 0), XPoint3(100000, 250000, 300000));
  PntC c;
  // Ends: the block's reference point nearest the cursor.
  snap.fOption[PrefSnap::kSnapExtremite] = 1;
  ASSERT_EQ(Caler(XPoint3(99500, 49500, 299500), &c), 1);
  EXPECT_EQ(c.GetType(), eSommet);
  EXPECT_EQ(c.GetId1(), a);
  EXPECT_EQ(c.GetMod1(), 6);
  XPoint3 q;
  c.GetPt(&q, &base);
  EXPECT_EQ(q, XPoint3(100000, 50000, 300000));
  EXPECT_FALSE(base.IsLocked());

  // An edge cut by the working plane; a cursor off every block finds nothing.
  snap.fOption[PrefSnap::kSnapExtremite] = 0;
  snap.fOption[PrefSnap::kSnapGreen1] = 1;
  ASSERT_EQ(Caler(XPoint3(500, 500, 100000), &c), 1);
  EXPECT_EQ(c.GetType(), eCoupeSegment);
  EXPECT_EQ(c.GetMod1(), 4);
  c.GetPt(&q, &base);
  EXPECT_EQ(q, XPoint3(0, 0, 100000));
  EXPECT_EQ(Caler(XPoint3(50000, 120000, 100000), &c), 0);
  EXPECT_EQ(c.GetType(), eALaVole);

  // Both on the middle of an edge: the ends came first and stay.
  d->SetPlanTravail(XPoint3(0, 0, 150000), XVecteur3(0, 0, 1));
  snap.fOption[PrefSnap::kSnapExtremite] = 1;
  ASSERT_EQ(Caler(XPoint3(0, 0, 150000), &c), 1);
  EXPECT_EQ(c.GetType(), eSommet);
  EXPECT_EQ(c.GetMod1(), 12);  // the middle of the vertical over corner 0
}

// A flat mesh in the working plane has no edge across it: the edge cut is no candidate (its
// answer -1 is no edge number), and the mesh itself refuses an edge number outside it.
TEST_F(CalageBloc, FlatMeshOffersNoEdgeCut) {
  const uint32_t id =
      Ajouter(kTypeMultiFace, MultiFace::EvalueTaille(4, 1, 0, 1), [&](ElemBase* e) {
        auto* mf = static_cast<MultiFace*>(e);
        mf->IMultiFace(&base, nullptr, 0, 0, 0, 0);
        const XPoint3 a(0, 0, 100000), b(100000, 0, 100000), c(100000, 100000, 100000),
            f(0, 100000, 100000);
        mf->AjouterFacette4(a, b, c, f);
        mf->AjouterSegment(a, c);
      });
  auto* mf = static_cast<MultiFace*>(base.GetElemBase(id));
  ASSERT_EQ(mf->GetNbSegment(), 1u);
  XPoint3 a(1, 2, 3), b(4, 5, 6);
  for (uint32_t i : {1u, 0xFFFFFFFFu}) {
    mf->GetSegment(i, a, b);
    EXPECT_EQ(a, XPoint3(1, 2, 3));
    EXPECT_EQ(b, XPoint3(4, 5, 6));
  }
  base.Unlock();

  snap.fOption[PrefSnap::kSnapGreen1] = 1;
  PntC c;
  EXPECT_EQ(Caler(XPoint3(50000, 50000, 100000), &c), 0);
  EXPECT_EQ(c.GetType(), eALaVole);
  EXPECT_FALSE(base.IsLocked());
}

TEST_F(CalageBloc, SearchesByDistanceAndOnScreen) {
  const uint32_t a = AjouterBoite(XPoint3(0, 0, 0), XPoint3(100000, 50000, 300000));
  const uint32_t b = AjouterBoite(XPoint3(0, 0, 0), XPoint3(100000, 50000, 300000));
  XPoint3 p(50000, 25000, 150000);
  // Two blocks under the point: the later one; the list stays locked for the caller.
  ElemBase* e = ChercherUn(base, &p, 5000, kElemDessinable, nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetID(), b);
  EXPECT_TRUE(base.IsLocked());
  base.Unlock();
  EXPECT_EQ(ChercherUn(base, &p, 5000, kElemDessinable, SegmentSeul), nullptr);
  EXPECT_FALSE(base.IsLocked());

  // On screen: the first block's corner under the cursor; the other's, as near, does not replace
  // it. Nothing within a radius of 0.
  p = XPoint3(100000, 50000, 300000);
  XPoint3 q;
  uint32_t id = 0;
  int16_t indice = -1;
  ASSERT_TRUE(ChercherPt(base, &p, d, &q, &id, &indice, 5000));
  EXPECT_EQ(id, a);
  EXPECT_EQ(indice, 6);
  EXPECT_EQ(q, p);
  EXPECT_FALSE(ChercherPt(base, &p, d, &q, &id, &indice, 0));
  EXPECT_FALSE(base.IsLocked());
}

// A block with a mesh hung under it, off the block, in the working plane at (250000, 25000).
struct CalageFamille : CalageBloc {
  void SetUp() override {
    CalageBloc::SetUp();
    bloc = AjouterBoite(XPoint3(0, 0, 0), XPoint3(100000, 50000, 300000));
    Ajouter(kTypeMultiFace, MultiFace::EvalueTaille(4, 0, 0, 1), [&](ElemBase* e) {
      auto* mf = static_cast<MultiFace*>(e);
      mf->IMultiFace(&base, nullptr, 0, 0, 0, 0);
      mf->AjouterFacette4(XPoint3(200000, 0, 100000), XPoint3(300000, 0, 100000),
                          XPoint3(300000, 50000, 100000), XPoint3(200000, 50000, 100000));
      mf->SetIDPere(bloc);
    });
  }
  bool Pris(PrmPers* prm, XPoint3* q, uint32_t* id) {
    XPoint3 p = kSurMaille;
    int16_t face = -1, segment = -1;
    return GetPtOnObj(base, &p, d, q, id, &face, &segment, 5000, Visible, prm);
  }
  static inline const XPoint3 kSurMaille{250000, 25000, 100000};
  uint32_t bloc = 0;
};

// Along the line of sight a block is met with its family: the mesh answers for it, the block's
// ID given.
TEST_F(CalageFamille, DepthPickMeetsTheBlocksFamily) {
  XPoint3 q;
  uint32_t id = 0;
  ASSERT_TRUE(Pris(nullptr, &q, &id));
  EXPECT_EQ(id, bloc);
  EXPECT_NEAR((q - kSurMaille).Norme(), 0.0, 1.0);
  EXPECT_FALSE(base.IsLocked());
}

// Under a hidden-line result whose section hides, the depth search meets nothing that the
// section cuts away; a section kept without hiding changes nothing.
TEST_F(CalageFamille, DepthPickSkipsWhatTheShownSectionCutsAway) {
  // A plane far above the mesh: facing up, it cuts away what lies below it; facing down, what
  // lies above.
  PrmPers haut, bas, sansCache;
  const auto couper = [](PrmPers& prm, double sens, uint8_t cache) {
    prm.GetCoupe().InitCoupe(XPlan(XPoint3(0, 0, 1e6), XVecteur3(0, 0, sens)));
    prm.SetCacheCoupe(cache);
  };
  couper(haut, 1000, 1);
  couper(bas, -1000, 1);
  couper(sansCache, 1000, 0);
  XPoint3 q;
  uint32_t id = 0;
  EXPECT_FALSE(Pris(&haut, &q, &id));
  EXPECT_TRUE(Pris(&bas, &q, &id));
  EXPECT_TRUE(Pris(&sansCache, &q, &id));
  EXPECT_FALSE(base.IsLocked());
}

// A child that notes how it is asked to draw: the device's multi-face mode when drawn, the pen
// colour when its family is drawn.
class EnfantNote : public ElemBase {
 public:
  EnfantNote() { SetTaille(static_cast<uint32_t>(sizeof(EnfantNote))); }
  uint32_t GetType() const override { return fType; }
  void Trace(TDessin* device) override {
    (*fJournal).push_back("mode" + std::to_string(device->GetModeMultiFace()));
  }
  void TraceFamille(TDessin* device) override {
    uint32_t t = 0, w = 0, c = 0;
    device->GetPen(&t, &w, &c);
    (*fJournal).push_back("couleur" + std::to_string(c));
  }
  uint32_t fType = kTypeMultiFace;
  std::vector<std::string>* fJournal = nullptr;
};

TEST_F(CalageBloc, FamilyMeshesAsSegmentsAndOpeningsInTheBlocksPen) {
  const uint32_t id = AjouterBoite(XPoint3(0, 0, 0), XPoint3(100000, 50000, 300000));
  std::vector<std::string> journal;
  for (uint32_t type : {kTypeOuverture, kTypeMultiFace}) {
    base.Unlock();
    void* place = base.GetNouveau(sizeof(EnfantNote));
    auto* e = new (place) EnfantNote;
    e->SetTailleMax(sizeof(EnfantNote));
    e->IElemBase(&base, nullptr);
    e->fType = type;
    e->fJournal = &journal;
    e->SetIDPere(id);
    ASSERT_EQ(base.AjouterElement(e, 0, 0), 0);
    e->ClnMajFrere();
    base.Unlock();
  }
  Bloc* bloc = GetBloc(id);
  bloc->SetCouleur(0x123456);
  d->SetModeMultiFace(2);
  bloc->TraceFamille(d);
  EXPECT_EQ(journal, (std::vector<std::string>{"mode1", "couleur" + std::to_string(0x123456)}));
  EXPECT_EQ(d->GetModeMultiFace(), 2);
  // Not displayable: nothing at all.
  journal.clear();
  bloc->FlagOFF(kElemNonCache);
  bloc->TraceFamille(d);
  EXPECT_TRUE(journal.empty());
  base.Unlock();
}

}  // namespace
