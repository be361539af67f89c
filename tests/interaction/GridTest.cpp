// The snap grid drawn: the points of each kind fed to a geometry sink in the working plane, the
// working plane's normal when the application asks for it, the grid under the model of a full
// redraw when visible; and command 31027, the switch of grid snapping.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "app/BoutonImage.h"
#include "DocumentEssai.h"
#include "foundation/FourCC.h"
#include "foundation/Liste.h"
#include "app/RegistreCommandes.h"
#include "interaction/PageTrame.h"
#include "foundation/Palette.h"
#include "interaction/TrameTrace.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "render/ProcAction.h"

namespace {

using essai::Proche;

// What the grid fed to the sink: its pens, points and segments in order.
class Releve : public ProcDessin {
 public:
  explicit Releve(TDessin* d) : ProcDessin(d, kModeExplosion) {}
  void ActionPlume(uint32_t, uint32_t, uint32_t colour, uint32_t) override {
    suite.push_back('c');
    plumes.push_back(colour);
  }
  int16_t ActionPnt(const XPoint3& p) override {
    suite.push_back('p');
    points.push_back(p);
    return 0;
  }
  int16_t ActionSeg(const XPoint3&, const XPoint3&) override {
    suite.push_back('s');
    return 0;
  }
  std::string suite;
  std::vector<uint32_t> plumes;
  std::vector<XPoint3> points;
};

class GridTest : public essai::DocumentInteraction {
 protected:
  void SetUp() override {
    DocumentInteraction::SetUp();
    // The grid's page as the command of the preference pages (the palettes library's).
    RegistreCommandes::Instance().Commande(32101, PageTrame);
    trame_ = doc_->GetPrefs()->fTrame;
    orientation_ = gPref->fOrientationPlan;
    gPref->fOrientationPlan = 0;
  }
  void TearDown() override {
    gPref->fOrientationPlan = orientation_;
    RegistreCommandes::Instance().Retirer(32101);
    DocumentInteraction::TearDown();
  }
  Releve Exploser() {
    Releve r(Dessin());
    DoExplosion(*trame_, r);
    return r;
  }
  Trame* trame_ = nullptr;
  uint8_t orientation_ = 0;
};

bool Contient(const std::vector<XPoint3>& points, const XPoint3& p) {
  for (const XPoint3& q : points)
    if (Proche(q, p, 1e-6)) return true;
  return false;
}

TEST_F(GridTest, EachKindFeedsItsPointsInTheGridColour) {
  trame_->fEtendue.Set(1u);
  trame_->fOrigineX.Set(10.0);
  trame_->fOrigineY.Set(20.0);
  trame_->fPasX.Set(100.0);
  trame_->fPasY.Set(200.0);
  trame_->fCouleur.Set(ColorFromClut(7));

  // Rectangular: (2n + 1)^2 points around the origin, after the pen of the grid's colour.
  trame_->fType = kTrameRectangulaire;
  Releve r = Exploser();
  EXPECT_EQ(r.suite, "cppppppppp");
  EXPECT_EQ(r.plumes, (std::vector<uint32_t>{ColorFromClut(7)}));
  EXPECT_TRUE(Contient(r.points, XPoint3(-90, -180, 0)));
  EXPECT_TRUE(Contient(r.points, XPoint3(110, 220, 0)));
  // Turned a quarter: the grid's first axis runs along the plane's y.
  trame_->fAngle.SetAngleDegres(90);
  r = Exploser();
  EXPECT_TRUE(Contient(r.points, XPoint3(10, 120, 0)));
  EXPECT_TRUE(Contient(r.points, XPoint3(-190, 120, 0)));
  trame_->fAngle.Set(0.0);

  // Triangular: the lattice i (s, 0) + j (s / 2, s sqrt 3 / 2).
  trame_->fType = kTrameTriangulaire;
  trame_->fPasTriangle.Set(100.0);
  r = Exploser();
  EXPECT_EQ(r.points.size(), 9u);
  EXPECT_TRUE(Contient(r.points, XPoint3(10 + 150, 20 + 50 * std::sqrt(3.0), 0)));
  EXPECT_TRUE(Contient(r.points, XPoint3(10 - 50, 20 - 50 * std::sqrt(3.0), 0)));

  // Polar: n rings of 2 pi / q points, the first at the origin; at most 1000 points a ring.
  trame_->fType = kTramePolaire;
  trame_->fEtendue.Set(2u);
  trame_->fPasRayon.Set(100.0);
  trame_->fPasAngle.SetAngleDegres(90);
  r = Exploser();
  ASSERT_EQ(r.points.size(), 8u);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Proche(r.points[i], XPoint3(10, 20, 0)));
  for (const XPoint3& p : {XPoint3(110, 20, 0), XPoint3(10, 120, 0), XPoint3(-90, 20, 0)})
    EXPECT_TRUE(Contient(r.points, p));
  trame_->fPasAngle.Set(0.1 * std::numbers::pi / 180);
  EXPECT_EQ(Exploser().points.size(), 2000u);

  // Point file: the table's world points as they are.
  trame_->fType = kTrameFichier;
  const XPoint3 p(120, 340, 0);
  trame_->GetPoints()->Ajouter(&p);
  r = Exploser();
  ASSERT_EQ(r.points.size(), 1u);
  EXPECT_EQ(r.points[0], p);
}

TEST_F(GridTest, PointsLieInTheWorkingPlaneWithItsNormalAtTheOrigin) {
  trame_->fEtendue.Set(1u);
  trame_->fType = kTrameRectangulaire;
  const XPoint3 o(0, 5000, 0);
  const XVecteur3 n(0, 1000, 0);
  Dessin()->SetPlanTravail(o, n);
  gPref->fOrientationPlan = 1;
  Releve r = Exploser();
  ASSERT_EQ(r.points.size(), 9u);
  for (const XPoint3& p : r.points) EXPECT_NEAR((p - o) * n, 0, 1e-6);
  // First the normal in the working plane's colour, then the points in the grid's.
  ASSERT_EQ(r.plumes.size(), 2u);
  EXPECT_EQ(r.plumes[0], gPref->fCouleurPlanTravail.GetValeur());
  EXPECT_EQ(r.plumes[1], trame_->fCouleur.GetValeur());
  EXPECT_EQ(r.suite.front(), 'c');
  EXPECT_NE(r.suite.find('s'), std::string::npos);
  EXPECT_LT(r.suite.find('s'), r.suite.rfind('c'));
}

TEST_F(GridTest, AVisibleGridIsDrawnUnderTheModel) {
  trame_->fType = kTrameRectangulaire;
  trame_->fEtendue.Set(3u);
  trame_->fVisible = 0;
  vue_->invalidateAll();
  host_.updateAll();
  const size_t sans = port_.log().size();
  port_.clearLog();

  trame_->fVisible = 1;
  vue_->invalidateAll();
  host_.updateAll();
  EXPECT_GT(port_.log().size(), sans);
  // Trace draws nothing for a hidden grid or without a device.
  trame_->fVisible = 0;
  port_.clearLog();
  Dessin()->GetDrawPort(&port_, 0);
  Trace(*trame_, Dessin());
  Trace(*trame_, nullptr);
  Dessin()->ReleaseDrawPort(&port_, 0);
  EXPECT_TRUE(port_.log().empty());
}

TEST_F(GridTest, CommandSwitchesGridSnappingAndSaysWhichWay) {
  const auto message = [] { return std::string(gAfficheMessageBuffer); };
  const auto finit = [](const std::string& texte, const std::string& fin) {
    return texte.size() >= fin.size() && texte.compare(texte.size() - fin.size(), fin.size(), fin) == 0;
  };
  // The window's 'GRID' button shows the switch.
  auto* bouton = dynamic_cast<BoutonImage*>(doc_->GetKiVWin()->findSubView(FourCC("GRID")));
  ASSERT_NE(bouton, nullptr);
  trame_->fActive = 0;
  EXPECT_EQ(doc_->DoMenuChoice(31027), 3);
  EXPECT_EQ(trame_->fActive, 1);
  EXPECT_TRUE(bouton->IsEnfonce());
  EXPECT_TRUE(finit(message(), "Grid snapping on.")) << message();
  EXPECT_EQ(doc_->DoMenuChoice(31027), 3);
  EXPECT_EQ(trame_->fActive, 0);
  EXPECT_FALSE(bouton->IsEnfonce());
  EXPECT_TRUE(finit(message(), "Grid snapping off.")) << message();
  // With Option the grid's page instead: what it confirms becomes the grid's.
  platform::keyboardState().setModifiers(platform::kOptionKey);
  host_.dialogs().answerDialog(FourCC("okok"),
                               {{FourCC("agrd"), platform::ItemValue::ofNumber(1)},
                                {FourCC("gri3"), platform::ItemValue::ofNumber(1)},
                                {FourCC("rayo"), platform::ItemValue::ofText("4")}});
  doc_->DoMenuChoice(31027);
  platform::keyboardState().clear();
  EXPECT_EQ(trame_->fActive, 0);
  ASSERT_EQ(host_.dialogs().posedDialogs().size(), 1u);
  EXPECT_EQ(host_.dialogs().posedDialogs()[0].templateNumber, kFenetreTrame);
  EXPECT_TRUE(host_.dialogs().errors().empty());
  EXPECT_EQ(trame_->fVisible, 1);
  EXPECT_EQ(trame_->fType, kTramePolaire);
  EXPECT_EQ(trame_->fEtendue.GetValeur(), 4u);
  EXPECT_NE(message(), "The command 32101 is not available.");

  // A cancelled page changes nothing.
  host_.dialogs().answerDialog(FourCC("cncl"), {{FourCC("agrd"), platform::ItemValue::ofNumber(0)}});
  EXPECT_EQ(doc_->DoMenuChoice(32101), 3);
  EXPECT_EQ(trame_->fVisible, 1);
}

TEST_F(GridTest, ThePointFileKindAsksForItsFileAndReadsIt) {
  const std::filesystem::path fichier = temp_.root() / "points.txt";
  std::ofstream(fichier) << "100 200 0\n300 400 0\n";
  trame_->fType = kTrameRectangulaire;
  host_.dialogs().answerDialog(FourCC("okok"), {{FourCC("gri4"), platform::ItemValue::ofNumber(1)}});
  host_.dialogs().answerFile(fichier);
  EXPECT_EQ(doc_->DoMenuChoice(32101), 3);
  EXPECT_EQ(trame_->fType, kTrameFichier);
  ASSERT_EQ(trame_->GetPoints()->GetNbElem(), 2u);
  EXPECT_EQ(*static_cast<XPoint3*>(trame_->GetPoints()->GetElementFast(2)), XPoint3(3000, 4000, 0));
}

}  // namespace
