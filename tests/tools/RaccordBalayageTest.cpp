// The join tools clicked as a user clicks: on a wall, on its face line and 1 to 3 pixels either
// side of it, with the walls laid along x, along y and at 30°. A click within the pick radius of
// a wall takes that wall (the joint is made between the walls meant); a click beyond it makes
// nothing and the message line says which wall was missed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OutilsEssai.h"
#include "tools/FoncRaccord.h"

namespace {

struct Vec2 {
  double x, y;
};
Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator*(double k, Vec2 a) { return {k * a.x, k * a.y}; }

class RaccordBalayageTest : public outils_essai::DocumentOutils,
                            public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    DocumentOutils::SetUp();
    if (HasFatalFailure()) return;
    // Clicks land on the pixel they are made on, walls at 30° included.
    doc_->GetPrefs()->fTrame->fActive = 0;
    Blocs().fLargeur.Set(40000);
    const double a = GetParam() * M_PI / 180.0;
    u_ = {std::cos(a), std::sin(a)};
    n_ = {-u_.y, u_.x};
  }
  // A wall between two points given in the frame of the walls (along u_, along n_).
  uint32_t MurRepere(double u0, double n0, double u1, double n1) {
    const Vec2 a = u0 * u_ + n0 * n_, b = u1 * u_ + n1 * n_;
    return Mur(a.x, a.y, b.x, b.y);
  }
  // The pixel of the point (along u_, along n_), then k pixels along the direction `dir` of the
  // plan as it shows on the screen.
  platform::Point PixelRepere(double lu, double ln, Vec2 dir, int k) const {
    const Vec2 m = lu * u_ + ln * n_;
    const platform::Point p = Pixel(m.x, m.y);
    const platform::Point q = Pixel(m.x + dir.x * 100000, m.y + dir.y * 100000);
    const double dx = q.x - p.x, dy = q.y - p.y, l = std::hypot(dx, dy);
    return platform::Point{p.x + static_cast<int32_t>(std::lround(k * dx / l)),
                           p.y + static_cast<int32_t>(std::lround(k * dy / l))};
  }
  // How far a pixel's point of the plan lies from the bottom outline of a wall, in pixels (0
  // inside).
  double DistanceAuMur(platform::Point p, uint32_t mur) {
    double x = 0, y = 0, x1 = 0, y1 = 0;
    d_->DeviceToUserCoord(p.x, p.y, &x, &y);
    d_->DeviceToUserCoord(p.x + 1, p.y, &x1, &y1);
    const double pas = std::fabs(x1 - x);
    XPoint3 c[4];
    for (uint32_t i = 0; i < 4; ++i) c[i] = Coin(mur, i);
    bool dedans = true;
    double d = 1e300;
    for (int i = 0; i < 4; ++i) {
      const XPoint3 &a = c[i], &b = c[(i + 1) % 4];
      const double ux = b.x - a.x, uy = b.y - a.y, l2 = ux * ux + uy * uy;
      const double cross = ux * (y - a.y) - uy * (x - a.x);
      dedans = dedans && cross >= 0;
      double t = l2 > 0 ? ((x - a.x) * ux + (y - a.y) * uy) / l2 : 0;
      t = t < 0 ? 0 : t > 1 ? 1 : t;
      d = std::min(d, std::hypot(x - a.x - t * ux, y - a.y - t * uy));
    }
    // The corners turn one way or the other: inside is on the same side of every edge.
    bool dedansAutre = true;
    for (int i = 0; i < 4; ++i) {
      const XPoint3 &a = c[i], &b = c[(i + 1) % 4];
      dedansAutre = dedansAutre && (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) <= 0;
    }
    return dedans || dedansAutre ? 0.0 : d / pas;
  }
  double RayonPixels() {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    d_->DeviceToUserCoord(0, 0, &x0, &y0);
    d_->DeviceToUserCoord(1, 0, &x1, &y1);
    return doc_->GetPrefs()->fSelectParam->GetRayonCalage(d_->GetNum(), d_->GetDen()) /
           std::fabs(x1 - x0);
  }
  uint32_t NbElements() {
    const uint32_t n = base_->GetNbElem();
    base_->Unlock();
    return n;
  }
  ElemRelation* Joint(uint32_t id) {
    auto* j = static_cast<ElemRelation*>(base_->GetElemBase(id));
    base_->Unlock();
    return j;
  }
  void Cliquer(platform::Point p) {
    host_.moveMouse(*vue_, p);
    host_.click(*vue_, p);
  }

  // One join tool, clicked at each pair of pixels: the joint of type `type` between `premier`
  // and `second` when both clicks lie within the pick radius of their walls; when one does not,
  // nothing is made and the message says which click missed. A pair with a click as near another
  // wall of `murs` as its own (or within the radius of
  // one when it misses its own) is left out.
  struct Paire {
    std::string nom;
    platform::Point p1, p2;
  };
  void Balayer(int16_t commande, uint32_t type, uint32_t premier, uint32_t second,
               const std::vector<uint32_t>& murs, const std::vector<Paire>& paires) {
    SCOPED_TRACE(commande);
    const double rayon = RayonPixels();
    ASSERT_GE(rayon, 3.0) << "the sweep's clicks lie within the pick radius";
    int faits = 0;
    for (const Paire& c : paires) {
      SCOPED_TRACE(c.nom);
      const double d1 = DistanceAuMur(c.p1, premier), d2 = DistanceAuMur(c.p2, second);
      // Within half a pixel of the radius a rounding may go either way.
      if (std::fabs(d1 - rayon) < 0.5 || std::fabs(d2 - rayon) < 0.5) continue;
      bool autre = false;
      for (uint32_t m : murs) {
        if (m != premier) autre = autre || DistanceAuMur(c.p1, m) <= std::min(d1, rayon) + 0.5;
        if (m != second) autre = autre || DistanceAuMur(c.p2, m) <= std::min(d2, rayon) + 0.5;
      }
      if (autre) continue;
      ASSERT_TRUE(host_.chooseCommand(commande));
      const uint32_t avant = NbElements();
      gAfficheMessageBuffer[0] = 0;
      Cliquer(c.p1);
      if (d1 > rayon) {
        EXPECT_EQ(Ligne(), GetKivMessage(kMessageRaccordSansMur1));
        continue;
      }
      Cliquer(c.p2);
      const std::vector<uint32_t> joints = Vivants(type);
      if (d2 > rayon) {
        EXPECT_TRUE(joints.empty());
        EXPECT_EQ(NbElements(), avant);
        EXPECT_EQ(Ligne(), GetKivMessage(kMessageRaccordSansMur2));
        continue;
      }
      ASSERT_EQ(joints.size(), 1u) << Ligne();
      EXPECT_EQ(Joint(joints[0])->GetIDPere(), premier);
      EXPECT_EQ(Joint(joints[0])->GetIDMere(), second);
      ++faits;
      ASSERT_TRUE(host_.chooseCommand(TKivDoc::kCommandeAnnuler));
      ASSERT_TRUE(Vivants(type).empty());
    }
    EXPECT_GT(faits, 0);
  }

  Vec2 u_{1, 0}, n_{0, 1};
};

// The offsets of the sweeps, in pixels out of a face (into the wall when negative).
constexpr int kDecalages[] = {-2, 0, 1, 2, 3, 40};

// T joints, by the end (331) and by the faces (23009): the stopped wall runs along n_ towards the
// long wall's face 0 and ends 40 cm short of it.
TEST_P(RaccordBalayageTest, TJointsTakeTheWallsBesideTheClicks) {
  const uint32_t mur = MurRepere(-500000, 0, 500000, 0);
  const uint32_t arret = MurRepere(0, 400000, 0, 60000);
  ASSERT_TRUE(mur != 0 && arret != 0);
  std::vector<Paire> parFin, parFaces;
  for (int k1 : kDecalages)
    for (int k2 : kDecalages) {
      const std::string nom = "k1=" + std::to_string(k1) + " k2=" + std::to_string(k2);
      // Beside the stopped wall's side near its end; then off the long wall's face.
      parFin.push_back(
          {nom, PixelRepere(20000, 90000, u_, k1), PixelRepere(150000, 20000, n_, k2)});
      // Off the stopped wall's end face; then off the long wall's face.
      parFaces.push_back(
          {nom, PixelRepere(0, 60000, -1 * n_, k1), PixelRepere(150000, 20000, n_, k2)});
    }
  Balayer(kCmdRaccordT, kTypeRaccordT, arret, mur, {mur, arret}, parFin);
  Balayer(kCmdRaccordTFaces, kTypeRaccordT, arret, mur, {mur, arret}, parFaces);
}

// L joints by the ends (330) and by the faces (23008), and straight joints (332): the second wall
// starts 1 m past the first one's end and 1 m to its side (L), or 1 m past it in line
// (straight).
TEST_P(RaccordBalayageTest, LAndStraightJointsTakeTheWallsBesideTheClicks) {
  const uint32_t a = MurRepere(0, 0, 500000, 0);
  const uint32_t b = MurRepere(600000, 100000, 600000, 500000);
  ASSERT_TRUE(a != 0 && b != 0);
  std::vector<Paire> parFin, parFaces;
  for (int k1 : kDecalages)
    for (int k2 : kDecalages) {
      const std::string nom = "k1=" + std::to_string(k1) + " k2=" + std::to_string(k2);
      // Beside each wall's outer side near its end.
      parFin.push_back(
          {nom, PixelRepere(460000, -20000, -1 * n_, k1), PixelRepere(620000, 140000, u_, k2)});
      // Off each wall's end face, nearer its side 2.
      parFaces.push_back(
          {nom, PixelRepere(500000, -1000, u_, k1), PixelRepere(601000, 100000, -1 * n_, k2)});
    }
  Balayer(kCmdRaccordL, kTypeRaccordL, a, b, {a, b}, parFin);
  Balayer(kCmdRaccordLFaces, kTypeRaccordL, a, b, {a, b}, parFaces);

  const uint32_t c = MurRepere(600000, 0, 1000000, 0);
  ASSERT_NE(c, 0u);
  std::vector<Paire> droits;
  for (int k1 : kDecalages)
    for (int k2 : kDecalages)
      droits.push_back({"k1=" + std::to_string(k1) + " k2=" + std::to_string(k2),
                        PixelRepere(500000, 5000, u_, k1), PixelRepere(600000, 5000, -1 * u_, k2)});
  Balayer(kCmdRaccord0, kTypeRaccord0, a, c, {a, b, c}, droits);
}

INSTANTIATE_TEST_SUITE_P(Angles, RaccordBalayageTest, ::testing::Values(0, 90, 30));

}  // namespace
