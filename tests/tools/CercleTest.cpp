// The circle tools by clicks: by centre and radius, by two points and concentric runs, by three
// points, arcs by the parameter angles or by directions, and circles tangent to picked elements;
// one undo step each and the refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "OutilsEssai.h"
#include "elements/drafting/Cercle.h"
#include "params/CercleParam.h"
#include "tools/FoncCercle.h"
#include "tools/FoncSegment.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;

namespace {

struct Forme {
  XPoint3 centre;
  double rayon;
  bool entier;
  XPoint3 dep, inter, fin;
};

class CercleTest : public DocumentOutils {
 protected:
  CercleParam& Cercles() { return *doc_->GetPrefs()->fCercleParam; }
  Forme Lire(uint32_t id) {
    auto* c = static_cast<Cercle*>(base_->GetElemBase(id));
    Forme f{};
    if (c != nullptr) {
      f = {c->GetCentre(), c->GetRayon(), c->EstEntier(), {}, {}, {}};
      c->GetPDep(&f.dep);
      c->GetPInter(&f.inter);
      c->GetPFin(&f.fin);
    }
    base_->Unlock();
    return f;
  }
  std::vector<uint32_t> Cercles_() { return Vivants(kTypeCercle); }
  uint32_t Dernier() {
    const std::vector<uint32_t> v = Cercles_();
    return v.empty() ? 0 : v.back();
  }
  void Annuler() { ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler)); }
  bool Refuse(double x, double y) {
    std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
    Clic(x, y);
    return Ligne() == GetKivMessage(TKivDoc::kMessageRefus);
  }
};

TEST_F(CercleTest, CentreAndRadiusGiveACircleOrAnArcOfTheParameterAngles) {
  ASSERT_TRUE(host_.chooseCommand(kCmdCercleCentre));
  // Previewed from the first move, added by the click.
  host_.moveMouse(*vue_, Pixel(100000, 100000));
  EXPECT_TRUE(Cercles_().empty());
  Clic(200000, 100000);
  ASSERT_EQ(Cercles_().size(), 1u);
  Forme f = Lire(Dernier());
  EXPECT_TRUE(Proche(f.centre, {200000, 100000, 0}, 1e-3));
  EXPECT_NEAR(f.rayon, 100000, 1e-3);
  EXPECT_TRUE(f.entier);
  Annuler();
  EXPECT_TRUE(Cercles_().empty());

  // -90 to 90: the half circle on the +x side; equal angles: the full circle.
  ASSERT_TRUE(host_.chooseCommand(kCmdArcCentre));
  Clic(0, 0);
  f = Lire(Dernier());
  EXPECT_FALSE(f.entier);
  EXPECT_TRUE(Proche(f.dep, {0, -100000, 0}, 1e-3));
  EXPECT_TRUE(Proche(f.fin, {0, 100000, 0}, 1e-3));
  EXPECT_GT(f.inter.x, 0.0);
  Cercles().fAngleDebut.Set(45);
  Cercles().fAngleFin.Set(45);
  Clic(500000, 0);
  EXPECT_TRUE(Lire(Dernier()).entier);
}

TEST_F(CercleTest, TwoPointsAndConcentricRuns) {
  // The first circle's second point may be the origin.
  ASSERT_TRUE(host_.chooseCommand(kCmdCercleCentrePt));
  Clic(200000, 0);
  Clic(0, 0);
  ASSERT_EQ(Cercles_().size(), 1u);
  EXPECT_NEAR(Lire(Dernier()).rayon, 200000, 1e-3);
  // The same second point as the previous circle's: nothing, no message.
  Clic(100000, 0);
  EXPECT_FALSE(Refuse(0, 0));
  EXPECT_EQ(Cercles_().size(), 1u);

  // A centre and a point on one spot: refused.
  Clic(600000, 0);
  platform::Point p = Pixel(600000, 0);
  p.x += 1;
  std::snprintf(gAfficheMessageBuffer, sizeof gAfficheMessageBuffer, "-");
  host_.click(*vue_, p);
  EXPECT_EQ(Ligne(), GetKivMessage(TKivDoc::kMessageRefus));
  EXPECT_EQ(Cercles_().size(), 1u);

  ASSERT_TRUE(host_.chooseCommand(kCmdCercleDiametre));
  Clic(0, 300000);
  Clic(400000, 300000);
  Forme f = Lire(Dernier());
  EXPECT_TRUE(Proche(f.centre, {200000, 300000, 0}, 1e-3));
  EXPECT_NEAR(f.rayon, 200000, 1e-3);

  // Concentric: one circle per click around the centre until a point is clicked twice; the next
  // click is a new centre.
  ASSERT_TRUE(host_.chooseCommand(kCmdCerclesConcentr));
  const size_t avant = Cercles_().size();
  Clic(0, -500000);
  Clic(100000, -500000);
  Clic(200000, -500000);
  Clic(200000, -500000);
  EXPECT_EQ(Cercles_().size(), avant + 2);
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  EXPECT_NEAR(Lire(Dernier()).rayon, 200000, 1e-3);
  EXPECT_TRUE(Proche(Lire(Dernier()).centre, {0, -500000, 0}, 1e-3));
  Annuler();
  EXPECT_EQ(Cercles_().size(), avant + 1);
}

TEST_F(CercleTest, ThreePointsAndArcsByDirections) {
  // An arc from A to B through C, C between them or not.
  ASSERT_TRUE(host_.chooseCommand(kCmdArc3Pt));
  Clic(100000, 0);
  Clic(-100000, 0);
  host_.moveMouse(*vue_, Pixel(0, 50000));
  Clic(0, 100000);
  Forme f = Lire(Dernier());
  EXPECT_TRUE(Proche(f.dep, {100000, 0, 0}, 1e-3));
  EXPECT_TRUE(Proche(f.fin, {-100000, 0, 0}, 1e-3));
  EXPECT_TRUE(Proche(f.inter, {0, 100000, 0}, 1e-3));
  EXPECT_FALSE(f.entier);

  // Three points in a line: refused, nothing added.
  ASSERT_TRUE(host_.chooseCommand(kCmdCercle3Pt));
  const size_t avant = Cercles_().size();
  Clic(0, 300000);
  Clic(100000, 300000);
  EXPECT_TRUE(Refuse(200000, 300000));
  EXPECT_EQ(Cercles_().size(), avant);

  // Centre, then the start and end directions clicked at unequal distances: the parameter radius
  // (1312) or the start click's (1313); the intermediate point on the bisector of the two rays.
  Cercles().fRayon.Set(150000);
  const double k = std::sqrt(0.5);
  struct Cas {
    int16_t commande;
    double rayon;
  };
  for (const Cas& c : {Cas{kCmdArcCentreRayon, 150000}, Cas{kCmdArcCentreDir, 400000}}) {
    SCOPED_TRACE(c.commande);
    ASSERT_TRUE(host_.chooseCommand(c.commande));
    Clic(0, -400000);
    Clic(400000, -400000);
    Clic(0, -300000);
    f = Lire(Dernier());
    EXPECT_TRUE(Proche(f.centre, {0, -400000, 0}, 1e-3));
    EXPECT_NEAR(f.rayon, c.rayon, 1e-3);
    EXPECT_TRUE(Proche(f.dep, {c.rayon, -400000, 0}, 1e-3));
    EXPECT_TRUE(Proche(f.fin, {0, -400000 + c.rayon, 0}, 1e-3));
    EXPECT_TRUE(Proche(f.inter, {k * c.rayon, -400000 + k * c.rayon, 0}, 1e-3));
    EXPECT_FALSE(f.entier);
  }
}

TEST_F(CercleTest, TangentCircles) {
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Clic(-300000, 0);
  Clic(300000, 0);
  Clic(-300000, -300000);
  Clic(-300000, 300000);
  ASSERT_EQ(Vivants(kTypeSegment3).size(), 2u);

  // Touching the segment, through a point above it.
  ASSERT_TRUE(host_.chooseCommand(kCmdCercleTang1));
  EXPECT_TRUE(Refuse(100000, 200000));
  EXPECT_FALSE(Refuse(100000, 0));
  Clic(200000, 200000);
  Forme f = Lire(Dernier());
  EXPECT_TRUE(Proche(f.centre, {100000, 125000, 0}, 1e-3));
  EXPECT_NEAR(f.rayon, 125000, 1e-3);
  // The point straight across from the touching point: the circle of that diameter.
  EXPECT_FALSE(Refuse(-100000, 0));
  Clic(-100000, 200000);
  f = Lire(Dernier());
  EXPECT_TRUE(Proche(f.centre, {-100000, 100000, 0}, 1e-3));
  EXPECT_NEAR(f.rayon, 100000, 1e-3);
  EXPECT_TRUE(f.entier);

  // Both picks on one segment: refused, nothing added, back to the first pick.
  ASSERT_TRUE(host_.chooseCommand(kCmdCercleTang2));
  const size_t avant = Cercles_().size();
  Clic(0, 0);
  EXPECT_TRUE(Refuse(200000, 0));
  EXPECT_EQ(doc_->FonctionActive()->GetEtape(), 0);
  EXPECT_EQ(Cercles_().size(), avant);

  // Tangent to both: the centre as far from each line as the radius.
  Clic(200000, 0);
  Clic(-300000, 200000);
  Clic(-200000, 100000);
  ASSERT_EQ(Cercles_().size(), avant + 1);
  f = Lire(Dernier());
  EXPECT_GT(f.rayon, 1000.0);
  EXPECT_NEAR(std::fabs(f.centre.y), f.rayon, 1e-3);
  EXPECT_NEAR(std::fabs(f.centre.x + 300000), f.rayon, 1e-3);
  Annuler();
  EXPECT_EQ(Cercles_().size(), avant);

  // The arc between the two touching points, on the side of the fourth click.
  ASSERT_TRUE(host_.chooseCommand(kCmdArcTang2));
  Clic(200000, 0);
  Clic(-300000, 200000);
  Clic(-200000, 100000);
  host_.moveMouse(*vue_, Pixel(-100000, 200000));
  EXPECT_EQ(Cercles_().size(), avant);
  Clic(-100000, 200000);
  ASSERT_EQ(Cercles_().size(), avant + 1);
  f = Lire(Dernier());
  EXPECT_FALSE(f.entier);
  EXPECT_TRUE(Proche(f.dep, {f.centre.x, 0, 0}, 1e-3));
  EXPECT_TRUE(Proche(f.fin, {-300000, f.centre.y, 0}, 1e-3));
  // The side point's half of the circle: the intermediate point away from the corner.
  EXPECT_GT(f.inter.x + f.inter.y, f.centre.x + f.centre.y);
}

}  // namespace
