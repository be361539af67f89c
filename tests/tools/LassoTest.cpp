// The lasso stretch (1014): two drags, the lasso then the displacement; what lies in the lasso's
// volume moves and the rest stays (a wall's end with its openings, segments, points), walls kept
// upright in plan over two storeys, elements kept out by their history, layer or selectability,
// the flat lasso refused, and one undo.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "OutilsEssai.h"
#include "database/ElemTypes.h"
#include "database/StyleTexte.h"
#include "elements/building/Ouv.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "elements/drafting/Texte.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"
#include "tools/FoncDeformerBlocLasso.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;

namespace {

std::string LireLasso(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LassoTest : public DocumentOutils {
 protected:
  // Press at one model point of the plan, move and release at another.
  void Glisser(double x0, double y0, double x1, double y1) {
    host_.pressMouse(*vue_, Pixel(x0, y0));
    host_.moveMouse(*vue_, Pixel(x1, y1));
    host_.releaseMouse(*vue_, Pixel(x1, y1));
  }
  // The lasso from (x0, y0) to (x1, y1), then the displacement (dx, dy) dragged from far below
  // the drawing (where nothing snaps).
  void Etirer(double x0, double y0, double x1, double y1, double dx, double dy) {
    ASSERT_TRUE(host_.chooseCommand(kCmdDeformerLasso));
    std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
    Glisser(x0, y0, x1, y1);
    Glisser(0, -600000, dx, -600000 + dy);
  }

  // An element made in place, added to the document within the current step.
  template <class C, class Init>
  uint32_t Ajouter(uint32_t code, Init init) {
    base_->Unlock();
    const uint32_t taille = static_cast<uint32_t>(sizeof(C));
    void* lieu = base_->GetNouveau(taille);
    EXPECT_NE(lieu, nullptr);
    auto* e = static_cast<C*>(ConstruireElem(lieu, code));
    init(e);
    e->SetTaille(taille);
    e->SetTailleMax(taille);
    EXPECT_EQ(base_->AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    e->ClnMajFrere();
    base_->Unlock();
    return id;
  }
  uint32_t Point(double x, double y) {
    const XPoint3 p(x, y, 0);
    return Ajouter<PntB>(kTypePntB, [&](PntB* e) { e->IPntB(&p, base_, nullptr, 0); });
  }
  XPoint3 PointDe(uint32_t id) {
    const XPoint3 p = static_cast<PntB*>(base_->GetElemBase(id))->GetPnt();
    base_->Unlock();
    return p;
  }
  // An opening of a wall from x0 to x1 across its whole thickness, z0 to z1 high.
  uint32_t Ouverture(uint32_t mur, double x0, double x1, double z0 = 100000, double z1 = 200000) {
    const XPoint3 bas[4] = {{x0, 20000, z0}, {x1, 20000, z0}, {x1, -20000, z0}, {x0, -20000, z0}};
    const XPoint3 haut[4] = {{x0, 20000, z1}, {x1, 20000, z1}, {x1, -20000, z1}, {x0, -20000, z1}};
    return Ajouter<Ouv>(kTypeOuverture,
                        [&](Ouv* o) { o->IOuv(bas, haut, base_, nullptr, 0, mur); });
  }
  // A block over the rectangle (x0, y0)-(x1, y1) of the plan, from z0 to z1.
  uint32_t Pave(double x0, double y0, double x1, double y1, double z0, double z1) {
    const XPoint3 bas[4] = {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}};
    const XPoint3 haut[4] = {{x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}};
    return Ajouter<Bloc>(kTypeBloc, [&](Bloc* b) {
      b->IElemBase(base_, nullptr);
      b->SetPtBasHaut(bas, haut);
    });
  }
  XPoint3 CoinOuv(uint32_t id, uint32_t i) {
    const XPoint3 p = static_cast<BlocGeo*>(base_->GetElemBase(id))->PtBas(i);
    base_->Unlock();
    return p;
  }
  void Flag(uint32_t id, uint32_t masque, bool on) {
    base_->GetElemBase(id)->SetFlag(masque, on);
    base_->Unlock();
  }
  std::string Enregistrer(const char* nom) {
    const std::filesystem::path f = temp_.root() / nom;
    host_.dialogs().answerFile(f);
    EXPECT_TRUE(host_.chooseCommand(platform::kCommandSaveAs));
    return LireLasso(f);
  }
  bool Refuse() const { return Ligne() == GetKivMessage(TKivDoc::kMessageRefus); }
};

TEST_F(LassoTest, StretchesWhatLiesInTheLassoAndOneUndoRestoresTheDocument) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  const uint32_t autre = Mur(0, 300000, 500000, 300000);
  ASSERT_TRUE(mur != 0 && autre != 0);
  const uint32_t dedans = Ouverture(mur, 420000, 480000);
  const uint32_t travers = Ouverture(mur, 350000, 450000);
  const uint32_t dehors = Ouverture(mur, 100000, 200000);
  const XPoint3 a(300000, 50000, 0), b(450000, 50000, 0);
  const uint32_t seg =
      Ajouter<Segment3>(kTypeSegment3, [&](Segment3* s) { s->ISegment3(&a, &b, base_, nullptr); });
  const uint32_t libre = Point(450000, -50000);
  const uint32_t calque = Point(460000, -50000);
  const uint32_t fige = Point(470000, -50000);
  Flag(calque, kElemCalqueEditable, false);
  Flag(fige, kElemSelectionnable, false);
  // Saved drawn (the elements added here get their extents) with the tool active, as it is
  // after the stretch.
  Traits();
  ASSERT_TRUE(host_.chooseCommand(kCmdDeformerLasso));
  const std::string avant = Enregistrer("avant.kiv");

  // The lasso takes the wall's second end (x = 500000), not its first; displaced by +100000.
  Etirer(400000, -100000, 700000, 100000, 100000, 0);
  EXPECT_FALSE(Refuse());
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  EXPECT_TRUE(Proche(Coin(mur, 0), XPoint3(0, 20000, 0)));
  EXPECT_TRUE(Proche(Coin(mur, 7), XPoint3(0, -20000, 250000)));
  EXPECT_TRUE(Proche(Coin(mur, 1), XPoint3(600000, 20000, 0)));
  EXPECT_TRUE(Proche(Coin(mur, 2), XPoint3(600000, -20000, 0)));
  EXPECT_TRUE(Proche(Coin(mur, 6), XPoint3(600000, -20000, 250000)));
  // The other wall lies wholly outside.
  EXPECT_TRUE(Proche(Coin(autre, 1), XPoint3(500000, 320000, 0)));

  // An opening follows where its corners lie in the lasso: whole, by its far side, or not at all.
  EXPECT_TRUE(Proche(CoinOuv(dedans, 0), XPoint3(520000, 20000, 100000)));
  EXPECT_TRUE(Proche(CoinOuv(dedans, 1), XPoint3(580000, 20000, 100000)));
  EXPECT_TRUE(Proche(CoinOuv(travers, 0), XPoint3(350000, 20000, 100000)));
  EXPECT_TRUE(Proche(CoinOuv(travers, 1), XPoint3(550000, 20000, 100000)));
  EXPECT_TRUE(Proche(CoinOuv(dehors, 1), XPoint3(200000, 20000, 100000)));

  // A segment by its end inside; points on the active layer and selectable only.
  auto* s = static_cast<Segment3*>(base_->GetElemBase(seg));
  EXPECT_TRUE(Proche(s->GetPt1(), a));
  EXPECT_TRUE(Proche(s->GetPt2(), XPoint3(550000, 50000, 0)));
  base_->Unlock();
  EXPECT_TRUE(Proche(PointDe(libre), XPoint3(550000, -50000, 0)));
  EXPECT_TRUE(Proche(PointDe(calque), XPoint3(460000, -50000, 0)));
  EXPECT_TRUE(Proche(PointDe(fige), XPoint3(470000, -50000, 0)));

  // One undo takes the whole stretch back.
  ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
  EXPECT_TRUE(Proche(Coin(mur, 1), XPoint3(500000, 20000, 0)));
  EXPECT_TRUE(Enregistrer("apres.kiv") == avant) << "the undone stretch was written differently";
}

// Two storeys in plan: walls from 0 to 2.5 m, a slab from 2.5 to 2.7 m, walls from 2.7 to 5.2 m,
// each storey's wall with a window near its east end, and a post through both storeys. The lasso,
// over the east ends in plan, runs from a metre below the working plane to three above it: it
// holds one storey and the slab whole and reaches into the other storey. A block's vertical
// edges move whole, and only in the storey that the lasso holds the greater part of: no wall
// leans, and the other storey's walls and windows keep their shape and place.
TEST_F(LassoTest, APlanStretchMovesTheStoreyOfTheWorkingPlaneAndLeansNoWall) {
  constexpr double kM = 100000;
  struct Cas {
    double plan;  // height of the working plane
    // The displacement along x of what lies in the lasso in plan, for each block in turn.
    double rez, dalle, etage, poteau, fenetreRez, fenetreEtage;
  };
  const Cas cas[] = {
      {0, kM, kM, 0, kM, kM, 0},
      {2.7 * kM, 0, kM, kM, kM, 0, kM},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE("working plane at " + std::to_string(c.plan / kM) + " m");
    Ouvrir();
    d_->SetPlanTravail(XPoint3(0, 0, c.plan), XVecteur3(0, 0, 1));
    const uint32_t rez = Pave(0, -20000, 5 * kM, 20000, 0, 2.5 * kM);
    const uint32_t dalle = Pave(0, -20000, 5 * kM, 20000, 2.5 * kM, 2.7 * kM);
    const uint32_t etage = Pave(0, -20000, 5 * kM, 20000, 2.7 * kM, 5.2 * kM);
    const struct {
      const char* nom;
      uint32_t id;
      double deplacement;
    } blocs[] = {
        {"ground-floor wall", rez, c.rez},
        {"slab", dalle, c.dalle},
        {"first-floor wall", etage, c.etage},
        {"post", Pave(6 * kM, kM, 6.4 * kM, 1.4 * kM, 0, 5.2 * kM), c.poteau},
        {"ground-floor window", Ouverture(rez, 4.2 * kM, 4.8 * kM, kM, 2.2 * kM), c.fenetreRez},
        {"first-floor window", Ouverture(etage, 4.2 * kM, 4.8 * kM, 3.6 * kM, 4.8 * kM),
         c.fenetreEtage},
    };
    auto coins = [&](uint32_t id, uint32_t i) {
      const auto* b = static_cast<BlocGeo*>(base_->GetElemBase(id));
      const std::pair<XPoint3, XPoint3> p(b->PtBas(i), b->PtHaut(i));
      base_->Unlock();
      return p;
    };
    std::vector<std::pair<XPoint3, XPoint3>> avant;
    for (const auto& b : blocs)
      for (uint32_t i = 0; i < 4; ++i) avant.push_back(coins(b.id, i));
    Traits();

    Etirer(4 * kM, -kM, 7 * kM, 2 * kM, kM, 0);
    EXPECT_FALSE(Refuse());
    size_t k = 0;
    for (const auto& b : blocs) {
      SCOPED_TRACE(b.nom);
      for (uint32_t i = 0; i < 4; ++i, ++k) {
        const auto [bas, haut] = coins(b.id, i);
        const XPoint3 a = avant[k].first;
        const XVecteur3 d(a.x > 4 * kM ? b.deplacement : 0, 0, 0);
        EXPECT_TRUE(Proche(bas, a + d)) << "bottom corner " << i;
        EXPECT_TRUE(Proche(haut, avant[k].second + d)) << "top corner " << i;
      }
    }
  }
}

// In an elevation the lasso's height runs across the walls: a lasso over a wall's top raises the
// top alone, and the wall grows taller.
TEST_F(LassoTest, AnElevationLassoOverAWallsTopRaisesItAlone) {
  constexpr double kM = 100000;
  const uint32_t mur = Pave(0, -20000, 5 * kM, 20000, 0, 2.5 * kM);
  ASSERT_TRUE(host_.chooseCommand(32340));  // elevation from -Y
  d_->SetPlanTravail(XPoint3(0, 0, 0), XVecteur3(0, -1, 0));
  auto pixel = [&](double x, double z) {
    const XPoint2 p = d_->Projette(XPoint3(x, 0, z));
    double px = 0, py = 0;
    d_->UserToDeviceCoord(p.x, p.y, &px, &py);
    return platform::Point{static_cast<int32_t>(std::lround(px)),
                           static_cast<int32_t>(std::lround(py))};
  };
  auto glisser = [&](double x0, double z0, double x1, double z1) {
    host_.pressMouse(*vue_, pixel(x0, z0));
    host_.moveMouse(*vue_, pixel(x1, z1));
    host_.releaseMouse(*vue_, pixel(x1, z1));
  };
  Traits();
  ASSERT_TRUE(host_.chooseCommand(kCmdDeformerLasso));
  glisser(-kM, 2 * kM, 6 * kM, 3 * kM);
  glisser(0, -6 * kM, 0, -5.5 * kM);
  EXPECT_FALSE(Refuse());
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(Coin(mur, i).z, 0, 1e-6) << "bottom corner " << i;
    EXPECT_NEAR(Coin(mur, i + 4).z, 3 * kM, 1e-6) << "top corner " << i;
    EXPECT_NEAR(Coin(mur, i + 4).x, Coin(mur, i).x, 1e-6) << "corner " << i << " leans";
  }
}

TEST_F(LassoTest, RubberBandShowsTheLassoThenTheDisplacement) {
  ASSERT_TRUE(host_.chooseCommand(kCmdDeformerLasso));
  host_.pressMouse(*vue_, Pixel(100000, 0));
  port_.clearLog();
  host_.moveMouse(*vue_, Pixel(300000, 200000));
  auto traits = TraitsDuJournal();
  EXPECT_TRUE(Trace(traits, 100000, 0, 300000, 0));
  EXPECT_TRUE(Trace(traits, 300000, 0, 300000, 200000));
  EXPECT_TRUE(Trace(traits, 300000, 200000, 100000, 200000));
  host_.releaseMouse(*vue_, Pixel(300000, 200000));

  host_.pressMouse(*vue_, Pixel(0, -100000));
  port_.clearLog();
  host_.moveMouse(*vue_, Pixel(200000, -300000));
  traits = TraitsDuJournal();
  EXPECT_TRUE(Trace(traits, 0, -100000, 200000, -300000));
  EXPECT_FALSE(Trace(traits, 100000, 0, 300000, 0)) << "the lasso is no longer shown";
}

TEST_F(LassoTest, ALassoOnATurnedGridIsTurnedWithIt) {
  // At 45 degrees the lasso from (0, 0) to (200000, 0) is the square standing on that diagonal.
  doc_->GetPrefs()->fTrame->fAngle.Set(M_PI / 4);
  const uint32_t dedans = Point(100000, 10000);
  const uint32_t coin = Point(20000, 80000);  // within the square's extents, outside the square
  Etirer(0, 0, 200000, 0, 0, 100000);
  // The clicks snap to the turned grid: the displacement is nearly (0, 100000).
  EXPECT_NEAR(PointDe(dedans).y, 110000, 2000);
  EXPECT_TRUE(Proche(PointDe(coin), XPoint3(20000, 80000, 0)));
}

TEST_F(LassoTest, TextsMoveOnlyWhenWhollyInside) {
  // Fonts of fixed metrics (each character half the size wide) and a style 1 cm high: a text of
  // 16 characters is 8 cm long.
  platform::gfx::FixedFonts polices{{{"Times", 20}}};
  InstallerFontes(nullptr, &polices);
  const uint32_t style = base_->GetListeStyleTxt()->AddStyleTexte(
      0, "Essai", 10000.0, 12500.0, 1.0, 0, 1, 1, "Times", "Times New Roman");
  base_->GetListeStyleTxt()->Unlock();
  auto texte = [&](double x) {
    const XPoint3 o(x, 0, 0);
    return Ajouter<Texte>(kTypeTexte, [&](Texte* t) {
      t->IElemBase(base_, nullptr);
      const XVecteur3 vh(0, 1000, 0), vl(1000, 0, 0);
      t->SetOrigine(&o);
      t->SetVecHauteur(&vh);
      t->SetVecLargeur(&vl);
      t->SetStyleIndex(style);
      t->SetTexte(u"Stretched or not");
    });
  };
  const uint32_t entier = texte(450000);
  const uint32_t moitie = texte(390000);
  auto boite = [&](uint32_t id, XPoint3* mini, XPoint3* maxi) {
    ASSERT_TRUE(base_->GetElemBase(id)->GetEncombrement(mini, maxi));
    base_->Unlock();
  };
  XPoint3 mini, maxi;
  boite(moitie, &mini, &maxi);
  ASSERT_TRUE(mini.x < 400000 && maxi.x > 400000) << mini.x << " " << maxi.x;
  boite(entier, &mini, &maxi);
  ASSERT_TRUE(mini.x > 400000 && maxi.x < 700000) << mini.x << " " << maxi.x;

  Etirer(400000, -100000, 700000, 100000, 100000, 0);
  auto origine = [&](uint32_t id) {
    const XPoint3 o = static_cast<Texte*>(base_->GetElemBase(id))->OrigineStockee();
    base_->Unlock();
    return o;
  };
  EXPECT_TRUE(Proche(origine(entier), XPoint3(550000, 0, 0)));
  EXPECT_TRUE(Proche(origine(moitie), XPoint3(390000, 0, 0)));
  InstallerFontes(nullptr, nullptr);
}

TEST_F(LassoTest, ElementsThatKeepTheirHistoryAreNotStretched) {
  doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  Etirer(400000, -100000, 700000, 100000, 100000, 0);
  EXPECT_FALSE(Refuse());
  // Its replay rebuilds it where its clicks were.
  EXPECT_TRUE(Proche(Coin(mur, 1), XPoint3(500000, 20000, 0)));
}

TEST_F(LassoTest, AFlatLassoIsRefusedAndMovesNothing) {
  const uint32_t mur = Mur(0, 0, 500000, 0);
  ASSERT_NE(mur, 0u);
  // Both corners on one line of the grid: the lasso has no area.
  Etirer(400000, -100000, 700000, -100000, 100000, 0);
  EXPECT_TRUE(Refuse());
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  EXPECT_TRUE(Proche(Coin(mur, 1), XPoint3(500000, 20000, 0)));

  // A lasso over nothing is a step of its own all the same.
  const uint32_t pas = base_->GetUndoDepth();
  Etirer(1000000, 1000000, 1100000, 1100000, 100000, 0);
  EXPECT_FALSE(Refuse());
  EXPECT_GT(base_->GetUndoDepth(), pas);
}

}  // namespace
