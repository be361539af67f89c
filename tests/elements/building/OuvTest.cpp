// Openings in a wall: the element and its flags, each construction from history with exact
// extents, the wall thickened and moved under its openings, refusals that leave the opening as it
// was, picking, drawing as a block, the explosion of its frames, and the check of openings lying
// outside their wall.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BlocEssai.h"
#include "database/BddListe.h"
#include "database/FichierKiV.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/building/Ouv.h"
#include "elements/building/VolBlocSansOuv.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "geometry/TMatrice4.h"
#include "hiddenline/VolBloc.h"
#include "params/PreferenceApp.h"
#include "platform/Files.h"
#include "render/DessinEssai.h"
#include "render/ServicesRendu.h"
#include "support/HistoriqueEssai.h"
#include "support/TempHome.h"

using building_essai::BaseBlocs;
using building_essai::Libre;
using building_essai::Proche;
using building_essai::Vecteur;

namespace {

constexpr double kLoinOuv = 2e20;

struct Boite {
  XPoint3 min, max;
};

Boite Etendue(const BlocGeo& o) {
  Boite b{o.PtBas(0), o.PtBas(0)};
  for (uint32_t i = 0; i < 4; ++i) {
    o.PtBas(i).MAJLasso(b.min, b.max);
    o.PtHaut(i).MAJLasso(b.min, b.max);
  }
  return b;
}

// A wall from (0, 0, 0) to (500000, 0, 0), 40000 thick about its axis, 250000 high: face 0 at
// y = 20000, face 2 at y = -20000, face 1 at x = 500000, face 3 at x = 0.
class OuvTest : public BaseBlocs {
 protected:
  void SetUp() override {
    BaseBlocs::SetUp();
    mur = AjouterHisto(
        kFnBlocMur, {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(500000, 0, 0)), Vecteur({0, 0, 1000})},
        {40000, 0, 250000, 2, 0, 0, 0});
    ASSERT_NE(mur, 0u);
  }

  // An opening of the wall whose history is run once before it is added.
  uint32_t AjouterOuv(uint32_t fn, const std::vector<PntC>& points,
                      const std::vector<double>& params, int16_t* resultat = nullptr) {
    const uint32_t taille = sizeof(Ouv) + kivtest::PlaceHistorique(points, params);
    int16_t r = 0;
    const uint32_t id = Ajouter(kTypeOuverture, taille, [&](ElemBase* e) {
      static_cast<Ouv*>(e)->IOuv(&base, nullptr, 0, mur);
      e->SetTaille(taille);
      kivtest::EcrireHistorique(e, fn, points, params);
      r = e->ExecuteHistos();
    });
    if (resultat != nullptr) *resultat = r;
    return id;
  }

  // 1100 at P on face k: width 140000, height 120000, sill 80000.
  uint32_t Standard(const XPoint3& p, double k, double a, int16_t* r = nullptr) {
    return AjouterOuv(kFnOuv, {Libre(p)}, {140000, 120000, 80000, k, a}, r);
  }

  Ouv* GetOuv(uint32_t id) { return static_cast<Ouv*>(base.GetElemBase(id)); }

  // The opening's extents, the list left unlocked.
  Boite EtendueDe(uint32_t id) {
    const Boite b = Etendue(*GetOuv(id));
    base.Unlock();
    return b;
  }

  uint32_t mur = 0;
};

TEST_F(OuvTest, NewOpeningIsAChildOfItsWallNotSelectableWithTheNoRevealFlagAsAsked) {
  const uint32_t id = Standard(XPoint3(200000, 20000, 0), 0, 2);
  Ouv* o = GetOuv(id);
  EXPECT_EQ(o->GetType(), 6u);
  char nom[32];
  o->GetName(nom);
  EXPECT_STREQ(nom, "Ouverture");
  EXPECT_EQ(o->GetIDPere(), mur);
  EXPECT_FALSE(o->Is(kElemSelectionnable));
  EXPECT_FALSE(o->IsOuvSansTab());
  o->SetOuvSansTab(1);
  EXPECT_TRUE(o->Is(0x80000000u));
  o->SetOuvSansTab(0);
  EXPECT_FALSE(o->Is(0x80000000u));
  base.Unlock();
  EXPECT_EQ(GetBloc(mur)->GetNbOuverture(), 1u);
  EXPECT_EQ(GetBloc(mur)->GetFirstOuverture()->GetID(), id);
  base.Unlock();
}

TEST_F(OuvTest, EachAlignmentOnEitherFaceSpansTheWholeThicknessWithExactExtents) {
  const struct {
    double y, k, a, x0, x1;
  } cas[] = {
      {20000, 0, 2, 130000, 270000}, {20000, 0, 1, 60000, 200000},   {20000, 0, 3, 200000, 340000},
      {-20000, 2, 1, 60000, 200000}, {-20000, 2, 3, 200000, 340000}, {-20000, 2, 2, 130000, 270000},
      {20000, 5, 2, 130000, 270000},  // a face past the sides is taken as face 0
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << "face " << c.k << " alignment " << c.a);
    int16_t r = -2;
    const uint32_t id = Standard(XPoint3(200000, c.y, 0), c.k, c.a, &r);
    ASSERT_EQ(r, 0);
    const Boite b = EtendueDe(id);
    EXPECT_TRUE(Proche(b.min, XPoint3(c.x0, -20000, 80000)));
    EXPECT_TRUE(Proche(b.max, XPoint3(c.x1, 20000, 200000)));
    // Corners k and k + 1 lie in face k.
    const int16_t k = c.k > 3 ? 0 : static_cast<int16_t>(c.k);
    const double y = k == 0 ? 20000 : -20000;
    EXPECT_NEAR(GetOuv(id)->PtBas(static_cast<uint32_t>(k)).y, y, 1e-6);
    EXPECT_NEAR(GetOuv(id)->PtHaut(static_cast<uint32_t>(k + 1)).y, y, 1e-6);
    base.Unlock();
  }
}

TEST_F(OuvTest, OpeningFollowsItsWallWhenItThickensAndWhenItMoves) {
  const uint32_t id = Standard(XPoint3(200000, 20000, 0), 0, 2);

  // Thicker: the wall's width parameter, then the replay of the whole database.
  Historique* h = nullptr;
  ASSERT_EQ(GetBloc(mur)->GetHistorique(&h), 0);
  h->SetParam(60000, 1);
  base.Unlock();
  ASSERT_EQ(base.ExecuteAllHistorique(1), 0);
  base.Unlock();
  Boite b = EtendueDe(id);
  EXPECT_TRUE(Proche(b.min, XPoint3(130000, -30000, 80000)));
  EXPECT_TRUE(Proche(b.max, XPoint3(270000, 30000, 200000)));

  // Moved: the wall's construction points go 100000 along y and 50000 up; the opening's own
  // point stays, its box comes onto the moved faces and sill.
  TMatrice4 m;
  m.SetTranslate(0, 100000, 50000);
  GetBloc(mur)->ModifierElem(&m, 0);
  base.Unlock();
  ASSERT_EQ(base.ExecuteAllHistorique(1), 0);
  base.Unlock();
  b = EtendueDe(id);
  EXPECT_TRUE(Proche(b.min, XPoint3(130000, 70000, 130000)));
  EXPECT_TRUE(Proche(b.max, XPoint3(270000, 130000, 250000)));

  // Moving the opening itself only moves its history; the replay places it from its wall again.
  const Boite avant = EtendueDe(id);
  GetOuv(id)->ModifierElem(&m, 0);
  base.Unlock();
  const Boite apres = EtendueDe(id);
  EXPECT_EQ(apres.min, avant.min);
  ASSERT_EQ(base.ExecuteHistorique(id), 0);
  base.Unlock();
  b = EtendueDe(id);
  EXPECT_TRUE(Proche(b.min, XPoint3(130000, 70000, 130000)));
  // Forced, the corners themselves move.
  GetOuv(id)->ModifierElem(&m, 1);
  base.Unlock();
  b = EtendueDe(id);
  EXPECT_TRUE(Proche(b.min, XPoint3(130000, 170000, 180000)));
}

TEST_F(OuvTest, OlderHistoryOfThreeParametersTakesFaceAndWallFromItsPoint) {
  PntC p;
  const XPoint3 q(200000, -20000, 0);
  p.Init(eALaVole, &q, mur, 2, 0, 0);
  int16_t r = -2;
  const uint32_t id = AjouterOuv(kFnOuv, {p}, {140000, 120000, 80000}, &r);
  ASSERT_EQ(r, 0);
  const Boite b = EtendueDe(id);
  EXPECT_TRUE(Proche(b.min, XPoint3(130000, -20000, 80000)));
  EXPECT_TRUE(Proche(b.max, XPoint3(270000, 20000, 200000)));
}

TEST_F(OuvTest, VerticalSizeWithTheSillMeasuredFromAnotherFace) {
  // From the bottom (face 4) the sill is 80000 up; from the top (face 5) -100000 puts it at 150000.
  const struct { double k2, s, z0; } cas[] = {{4, 80000, 80000}, {5, -100000, 150000}};
  for (const auto& c : cas) {
    int16_t r = -2;
    const uint32_t id = AjouterOuv(kFnOuvVert, {Libre(XPoint3(200000, 20000, 0))},
                                   {140000, 50000, c.s, 0, c.k2, 1}, &r);
    ASSERT_EQ(r, 0);
    const Boite b = EtendueDe(id);
    EXPECT_TRUE(Proche(b.min, XPoint3(60000, -20000, c.z0)));
    EXPECT_TRUE(Proche(b.max, XPoint3(200000, 20000, c.z0 + 50000)));
  }
}

TEST_F(OuvTest, FourPointsAndTwoDiagonalCornersOnAFace) {
  // 1118: bottom right, top right, top left, bottom left on face 0.
  int16_t r = -2;
  uint32_t id =
      AjouterOuv(kFnOuv4Pt,
                 {Libre(XPoint3(300000, 20000, 50000)), Libre(XPoint3(300000, 20000, 90000)),
                  Libre(XPoint3(100000, 20000, 90000)), Libre(XPoint3(100000, 20000, 50000))},
                 {0, 0}, &r);
  ASSERT_EQ(r, 0);
  Ouv* o = GetOuv(id);
  EXPECT_TRUE(Proche(o->PtBas(1), XPoint3(300000, 20000, 50000)));
  EXPECT_TRUE(Proche(o->PtBas(2), XPoint3(300000, -20000, 50000)));
  EXPECT_TRUE(Proche(o->PtHaut(0), XPoint3(100000, 20000, 90000)));
  EXPECT_TRUE(Proche(o->PtHaut(3), XPoint3(100000, -20000, 90000)));
  base.Unlock();

  // 1119 along edge 0 (bottom, along x): the bottom runs through P1 parallel to the edge and the
  // sides go across it up to P2.
  id = AjouterOuv(kFnOuv2Pt,
                  {Libre(XPoint3(100000, 20000, 50000)), Libre(XPoint3(300000, 20000, 150000))},
                  {0, 0, 0}, &r);
  ASSERT_EQ(r, 0);
  const Boite b = EtendueDe(id);
  EXPECT_TRUE(Proche(b.min, XPoint3(100000, -20000, 50000)));
  EXPECT_TRUE(Proche(b.max, XPoint3(300000, 20000, 150000)));
  o = GetOuv(id);
  EXPECT_TRUE(Proche(o->PtBas(1), XPoint3(100000, 20000, 50000)));
  EXPECT_TRUE(Proche(o->PtHaut(0), XPoint3(300000, 20000, 150000)));
  base.Unlock();

  // The older 1119 packs face and edge in its first point's modifier.
  PntC p1;
  const XPoint3 q(100000, 20000, 50000);
  p1.Init(eALaVole, &q, 0, (0 << 16) | 0, 0, 0);
  id = AjouterOuv(kFnOuv2Pt, {p1, Libre(XPoint3(300000, 20000, 150000))}, {}, &r);
  ASSERT_EQ(r, 0);
  EXPECT_TRUE(Proche(EtendueDe(id).max, XPoint3(300000, 20000, 150000)));
}

TEST_F(OuvTest, RefusalsAnswerMinusOneAndLeaveTheOpeningAsItWas) {
  const uint32_t id = Standard(XPoint3(200000, 20000, 0), 0, 2);
  const Boite avant = EtendueDe(id);
  auto rejouer = [&](uint32_t fn, const std::vector<PntC>& points,
                     const std::vector<double>& params) {
    Ouv* o = GetOuv(id);
    std::vector<unsigned char> zone(sizeof(Ouv) + Historique::GetTaille(4, 6));
    auto* h = reinterpret_cast<Historique*>(zone.data());
    h->Init(fn, static_cast<uint32_t>(points.size()), static_cast<uint32_t>(params.size()));
    for (uint32_t i = 0; i < points.size(); ++i) h->SetPntC(points[i], i + 1);
    for (uint32_t j = 0; j < params.size(); ++j) h->SetParam(params[j], j + 1);
    const int16_t r = o->ExecuteHisto(h);
    base.Unlock();
    return r;
  };
  const PntC p = Libre(XPoint3(200000, 20000, 0));
  const PntC p2 = Libre(XPoint3(300000, 20000, 150000));
  EXPECT_EQ(rejouer(kFnOuv, {p}, {0, 120000, 80000, 0, 2}), -1);        // zero width
  EXPECT_EQ(rejouer(kFnOuv, {p}, {140000, 120000, 80000, -1, 2}), -1);  // negative face
  EXPECT_EQ(rejouer(kFnOuv, {}, {140000, 120000, 80000, 0, 2}), -1);    // no point
  EXPECT_EQ(rejouer(kFnOuv2Pt, {p2, p2}, {0, 0, 0}), -1);               // coinciding points
  EXPECT_EQ(rejouer(kFnOuv2Pt, {p, p2}, {-1, 0, 0}), -1);
  EXPECT_EQ(rejouer(kFnOuv2Pt, {p, p2}, {0, 12, 0}), -1);
  EXPECT_EQ(rejouer(kFnOuv4Pt, {p, p, p, p}, {-1, 0}), -1);
  EXPECT_EQ(rejouer(kFnOuvVert, {p}, {140000, 50000, 0, 0, 0, 2}), -1);  // k2 = k1
  EXPECT_EQ(rejouer(kFnOuvVert, {p}, {140000, 50000, 0, 0, 2, 2}), -1);  // k2 opposite
  EXPECT_EQ(rejouer(kFnOuvVert, {p}, {140000, 50000, 0, 6, 4, 2}), -1);  // no face 6
  EXPECT_EQ(rejouer(kFnOuvVert, {p}, {140000, 50000, 0, -1, 4, 2}), -1);
  EXPECT_EQ(rejouer(kFnOuvHuis, {p}, {80000, 0, 0, 2}), -1);  // frame index 0
  EXPECT_EQ(rejouer(kFnOuvHuis, {p}, {80000, 1, 0, 2}), -1);  // no frame library
  EXPECT_EQ(rejouer(1101, {p}, {0, 0}), -1);                  // an edit action
  const Boite apres = EtendueDe(id);
  EXPECT_EQ(apres.min, avant.min);
  EXPECT_EQ(apres.max, avant.max);
}

// Moved without its history (or forced), an opening's corners are taken as its database places
// them, then moved; with its history, only the history's point moves and the corners wait for the
// replay.
TEST_F(OuvTest, MovedCornersAreThoseItsDatabasePlacesThenTheMove) {
  const uint32_t id = Standard(XPoint3(200000, 20000, 0), 0, 2);
  const Boite avant = EtendueDe(id);
  TMatrice4 deplacement;
  deplacement.SetTranslate(1000, 0, 0);
  TMatrice4 placement;
  placement.SetTranslate(0, 0, 500);
  XVecteur3 echelle(1, 1, 1);
  base.SetMatrice(&placement, &echelle);
  base.SetUseMatrice(1);
  Ouv* o = GetOuv(id);
  auto pointHistorique = [&] {
    Historique* h = nullptr;
    XPoint3 p;
    EXPECT_EQ(o->GetHistorique(&h), 0);
    if (h != nullptr) {
      EXPECT_EQ(h->GetPt(&p, 1, &base), 0);
    }
    return p;
  };
  const XPoint3 pointAvant = pointHistorique();
  EXPECT_EQ(o->ModifierElem(&deplacement, 0), 1);
  EXPECT_TRUE(o->Is(kElemModifie));
  EXPECT_EQ(Etendue(*o).min, avant.min);
  EXPECT_EQ(pointHistorique().x, pointAvant.x + 1000);
  EXPECT_EQ(o->ModifierElem(&deplacement, 1), 1);
  EXPECT_EQ(Etendue(*o).min, avant.min + XVecteur3(1000, 0, 500));
  EXPECT_EQ(Etendue(*o).max, avant.max + XVecteur3(1000, 0, 500));
  base.SetUseMatrice(0);
  base.Unlock();
}

TEST_F(OuvTest, PickingInsideTheOpeningAndItsNearestBottomCorner) {
  const uint32_t id = Standard(XPoint3(200000, 20000, 0), 0, 2);
  Ouv* o = GetOuv(id);
  XPoint3 centre(200000, 0, 140000);
  EXPECT_EQ(o->DistPtElem(&centre), 0.0);
  for (const XPoint3& dehors :
       {XPoint3(272000, 0, 140000), XPoint3(200000, 0, 202000), XPoint3(200000, -22000, 140000)}) {
    XPoint3 p = dehors;
    EXPECT_EQ(o->DistPtElem(&p), kLoinOuv);
  }
  // Bottom corners 0 (270000, 20000) and 1 (130000, 20000): halfway between them the lower wins.
  XPoint3 milieu(200000, 20000, 80000);
  EXPECT_EQ(o->CoinProche(&milieu), 0);
  XPoint3 pres3(265000, -19000, 80000);
  EXPECT_EQ(o->CoinProche(&pres3), 3);
  base.Unlock();
}

// A frame stand-in: an element of the frame kind that sends one segment.
class HuisserieEssai : public ElemBase {
 public:
  HuisserieEssai() { SetTaille(sizeof(HuisserieEssai)); }
  uint32_t GetType() const override { return kTypeHuisserie; }
  int16_t DoExplosion(ProcAction& sink) const override {
    sink.ActionSeg(XPoint3(1, 2, 3), XPoint3(4, 5, 6));
    return 0;
  }
};

struct Compteur : ProcAction {
  int segments = 0;
  int plumes = 0;
  int16_t ActionSeg(const XPoint3&, const XPoint3&) override { return ++segments, 0; }
  void ActionPlume(uint32_t, uint32_t, uint32_t, uint32_t) override { ++plumes; }
};

TEST_F(OuvTest, ExplosionSendsOnlyTheFramesOfTheOpening) {
  const uint32_t id = Standard(XPoint3(200000, 20000, 0), 0, 2);
  Compteur vide;
  GetOuv(id)->DoExplosion(vide);
  base.Unlock();
  EXPECT_EQ(vide.segments + vide.plumes, 0);

  ASSERT_EQ(EnregistrerTypeElem<HuisserieEssai>(kTypeHuisserie, kTailleOrigineElemBase), 0);
  Ajouter(kTypeHuisserie, sizeof(HuisserieEssai), [&](ElemBase* e) { e->SetIDPere(id); });
  Compteur c;
  GetOuv(id)->DoExplosion(c);
  base.Unlock();
  EXPECT_EQ(c.segments, 1);
  EXPECT_EQ(c.plumes, 0);
}

TEST_F(OuvTest, OpeningOutsideItsWallIsFoundAndTheCheckKillsIt) {
  const uint32_t dedans = Standard(XPoint3(200000, 20000, 0), 0, 2);
  const uint32_t dehors = AjouterBoite(XPoint3(0, 0, 0), XPoint3(1, 1, 1));
  // An opening beside the wall, past its end face.
  const uint32_t loin = Ajouter(kTypeOuverture, sizeof(Ouv), [&](ElemBase* e) {
    const XPoint3 bas[4] = {
        {600000, 20000, 0}, {700000, 20000, 0}, {700000, -20000, 0}, {600000, -20000, 0}};
    const XPoint3 haut[4] = {
        {600000, 20000, 100}, {700000, 20000, 100}, {700000, -20000, 100}, {600000, -20000, 100}};
    static_cast<Ouv*>(e)->IOuv(bas, haut, &base, nullptr, 0, mur);
  });
  EXPECT_FALSE(fServices.OuvertureHorsPere(base.GetElemBase(dedans), base.GetElemBase(mur)));
  EXPECT_TRUE(fServices.OuvertureHorsPere(base.GetElemBase(loin), base.GetElemBase(mur)));
  // Measured against whichever block is given as pere; nothing to report for a pere that is no
  // block or an element that is no opening.
  EXPECT_TRUE(fServices.OuvertureHorsPere(base.GetElemBase(dedans), base.GetElemBase(dehors)));
  EXPECT_FALSE(fServices.OuvertureHorsPere(base.GetElemBase(loin), base.GetElemBase(dedans)));
  EXPECT_FALSE(fServices.OuvertureHorsPere(base.GetElemBase(mur), base.GetElemBase(mur)));
  base.Unlock();

  kivtest::TempHome temp{"ouv"};
  base.CleanUp();
  base.Unlock();
  EXPECT_EQ(GetBloc(mur)->GetNbOuverture(), 1u);
  base.Unlock();
  const std::string rapport = kivtest::FileText(temp.root() / "CleanUp.txt");
  EXPECT_NE(rapport.find("Opening out of bloc (" + std::to_string(loin) + ")"), std::string::npos)
      << rapport;
}

// 1121 takes its size from a frame library document: a block 90000 along X and 215000 along Z.
class OuvHuisTest : public OuvTest {
 protected:
  void SetUp() override {
    OuvTest::SetUp();
    namespace fs = std::filesystem;
    fs::create_directories(root_ / "app" / "Libs");
    platform::setApplicationFolderForTesting(root_ / "app");
    gTFN_Application = TFileName();
    PositionneDirectorieAppl();
    ResetNiveauxBibliotheques();
    const fs::path lib = root_ / "app" / "Libs" / "Door.kiv";
    {
      BaseDD doc;
      ASSERT_EQ(doc.IBaseDD(nullptr, 0, 1), 0);
      doc.Unlock();
      void* place = doc.GetNouveau(sizeof(Bloc));
      auto* b = new (place) Bloc(XPoint3(10000, 0, 0), XPoint3(100000, 5000, 215000));
      b->IBloc(&doc, nullptr);
      b->SetTailleMax(b->GetTaille());
      ASSERT_EQ(doc.AjouterElement(b, 0, 0), 0);
      doc.Unlock();
      ASSERT_EQ(SauverDocumentKiV(doc, lib, gPrefDataHead), 0);
    }
    index = base.GetHuiListe()->AddAcc(TFileName(platform::pathToColonName(lib).c_str(), false, 0));
    base.Unlock();
    ASSERT_NE(index, 0u);
  }
  void TearDown() override {
    gTFN_Application = TFileName();
    platform::setApplicationFolderForTesting({});
    OuvTest::TearDown();
  }
  kivtest::TempHome temp_{"ouvhuis", "home"};
  const std::filesystem::path root_ = temp_.root();
  uint32_t index = 0;
};

TEST_F(OuvHuisTest, FrameLibrarySizesTheOpening) {
  int16_t r = -2;
  const uint32_t id = AjouterOuv(kFnOuvHuis, {Libre(XPoint3(200000, 20000, 0))},
                                 {0, static_cast<double>(index), 0, 2}, &r);
  ASSERT_EQ(r, 0);
  const Boite b = EtendueDe(id);
  EXPECT_TRUE(Proche(b.min, XPoint3(155000, -20000, 0)));
  EXPECT_TRUE(Proche(b.max, XPoint3(245000, 20000, 215000)));
}

// ---- On a model device ----

using dessin_essai::Lignes;

struct OuvVue : dessin_essai::Modele {
  Ouv ouv;
  ServicesRendu rendu;
  PreferenceApp prefs;
  PreferenceApp* avant = nullptr;
  void SetUp() override {
    Modele::SetUp();
    const XPoint3 bas[4] = {{0, 0, 0}, {0, 50000, 0}, {100000, 50000, 0}, {100000, 0, 0}};
    const XPoint3 haut[4] = {
        {0, 0, 300000}, {0, 50000, 300000}, {100000, 50000, 300000}, {100000, 0, 300000}};
    ouv.SetPtBasHaut(bas, haut);
    ouv.FlagON(kElemFlagsDefaut);
    InstallerDessinBatiment();
    ServicesDocument::Installer(&rendu);
    avant = gPref;
    gPref = &prefs;
    ASSERT_EQ(d->SelectPhoto(0), 0);
    d->SetPlanTravail(XPoint3(0, 0, -100000), XVecteur3(0, 0, 1));
    port.clearLog();
  }
  void TearDown() override {
    gPref = avant;
    ServicesDocument::Installer(nullptr);
    Modele::TearDown();
  }
};

TEST_F(OuvVue, DrawsAsABlockWithEveryEdgeWhateverItsEdgeWord) {
  ouv.SetVisibilite(0);
  ouv.Trace(d);
  EXPECT_EQ(Lignes(port).size(), 4u);  // seen from above, the four sides of its outline
  port.clearLog();
  ouv.FlagOFF(kElemNonCache);
  ouv.Trace(d);
  EXPECT_TRUE(port.log().empty());
}

}  // namespace

namespace {

// The engine's volume of a wall alone takes the wall's corners and none of its openings: the
// opening's place is stone.
TEST_F(OuvTest, VolumeOfTheWallAloneIgnoresItsOpenings) {
  Standard(XPoint3(200000, 20000, 0), 0, 2);
  VolBloc v;
  InitSansOuv(v, *GetBloc(mur));
  base.Unlock();
  ASSERT_FALSE(v.EstVide());
  const Envelope e = v.GetVolume();
  EXPECT_TRUE(Proche(e.GetMin(), XPoint3(0, -20000, 0)));
  EXPECT_TRUE(Proche(e.GetMax(), XPoint3(500000, 20000, 250000)));
  EXPECT_EQ(v.IsIn(XPoint3(200000, 0, 140000)), kCodeCA);
  EXPECT_EQ(v.IsIn(XPoint3(200000, 30000, 140000)), kCodeVI);
}

}  // namespace
