// The sun's position: declination over the year, sunrise and sunset, the sun's direction and its
// angles, and the sun taken from the perspective parameters.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/BilanPers.h"
#include "foundation/TAngle.h"
#include "params/PersParam.h"
#include "perspective/Heliodon.h"
#include "support/PointsProches.h"

namespace {

constexpr double kPi = TAngle::kPi;

BDate Jour(int16_t mois, int16_t jour, int16_t heure = 12, int16_t minute = 0) {
  return BDate(2026, mois, jour, heure, minute, 0);
}

XPoint3 V(const XVecteur3& v) { return XPoint3(v.x, v.y, v.z); }

Heliodon A(double latitude, double orientation = 0.0) {
  Heliodon h;
  h.Init(Jour(3, 21), latitude, orientation, 50, 50);
  return h;
}

void HeureEst(const BDate& d, int heure, int minute) {
  EXPECT_EQ(d.GetHeure(), heure);
  EXPECT_EQ(d.GetMinute(), minute);
  EXPECT_EQ(d.GetSeconde(), 0);
}

TEST(HeliodonTest, DeclinationOverTheYear) {
  const Heliodon h = A(0.0);
  EXPECT_EQ(Heliodon::GetJour(Jour(1, 1)), 1);
  EXPECT_EQ(Heliodon::GetJour(Jour(3, 21)), 80);
  EXPECT_EQ(Heliodon::GetJour(Jour(12, 31)), 365);
  EXPECT_NEAR(h.GetDeclinaison(Jour(3, 21)), 0.0, 1e-12);
  EXPECT_NEAR(h.GetDeclinaison(Jour(6, 21)), 0.4115, 1e-3);
  EXPECT_NEAR(h.GetDeclinaison(Jour(12, 21)), -0.4115, 2e-3);
}

TEST(HeliodonTest, BadMonthCountsAsTheEquinox) {
  gBilanPers.RAZGenerale();
  const Heliodon h = A(0.7);
  const BDate treize = Jour(13, 5, 9, 30);
  EXPECT_EQ(h.GetDeclinaison(treize), h.GetDeclinaison(Jour(3, 21)));
  EXPECT_TRUE(
      kivtest::Proche(V(h.GetDirSoleil(treize)), V(h.GetDirSoleil(Jour(3, 21, 9, 30))), 1e-12));
  ASSERT_GE(gBilanPers.GetNbType(), 1);
  EXPECT_EQ(gBilanPers.GetCode(0), 743);
  EXPECT_STREQ(gBilanPers.GetClasse(0), "Heliodon");
  gBilanPers.RAZGenerale();
}

// Sunrise and sunset: the equator has twelve hours of day on any date, a half day of one radian
// gives 08:10 and 15:49, and beyond the polar circle both are noon.
TEST(HeliodonTest, SunriseAndSunset) {
  const Heliodon equateur = A(0.0);
  for (int16_t mois : {1, 3, 6, 9, 12}) {
    EXPECT_NEAR(equateur.GetDemiJour(Jour(mois, 10)), kPi / 2, 1e-12) << mois;
    HeureEst(equateur.GetLever(Jour(mois, 10)), 6, 0);
    HeureEst(equateur.GetCoucher(Jour(mois, 10)), 18, 0);
  }

  const double delta = equateur.GetDeclinaison(Jour(6, 21));
  const Heliodon un = A(std::atan(-std::cos(1.0) / std::tan(delta)));
  EXPECT_NEAR(un.GetDemiJour(Jour(6, 21)), 1.0, 1e-9);
  HeureEst(un.GetLever(Jour(6, 21)), 8, 10);
  HeureEst(un.GetCoucher(Jour(6, 21)), 15, 49);

  const Heliodon polaire = A(70.0 * kPi / 180.0);
  EXPECT_EQ(polaire.GetDemiJour(Jour(6, 21)), 0.0);
  HeureEst(polaire.GetLever(Jour(6, 21)), 12, 0);
  HeureEst(polaire.GetCoucher(Jour(6, 21)), 12, 0);
  const BDate midi = polaire.GetMidi(Jour(6, 21, 7, 45));
  EXPECT_EQ(midi.GetJour(), 21);
  HeureEst(midi, 12, 0);
}

TEST(HeliodonTest, SunDirection) {
  const Heliodon h = A(45.0 * kPi / 180.0);
  const double r = std::sqrt(0.5);
  EXPECT_TRUE(kivtest::Proche(V(h.GetDirSoleil()), XPoint3(0, -r, r), 1e-12));
  EXPECT_NEAR(h.GetHauteurMidi(), kPi / 4, 1e-12);
  EXPECT_NEAR(h.GetHauteur(), kPi / 4, 1e-12);
  // At six on the equinox the sun rises due east, at eighteen it sets due west.
  EXPECT_TRUE(kivtest::Proche(V(h.GetDirSoleil(Jour(3, 21, 6))), XPoint3(1, 0, 0), 1e-12));
  EXPECT_TRUE(kivtest::Proche(V(h.GetDirSoleil(Jour(3, 21, 18))), XPoint3(-1, 0, 0), 1e-12));
  // Midnight: below the horizon.
  EXPECT_LT(h.GetDirSoleil(Jour(3, 21, 0)).z, 0.0);
  // The orientation turns the direction about z: a quarter turn takes south to east.
  EXPECT_TRUE(kivtest::Proche(V(h.GetDirSoleil(kPi / 2)), XPoint3(r, 0, r), 1e-12));
  EXPECT_TRUE(
      kivtest::Proche(V(A(45.0 * kPi / 180.0, kPi / 2).GetDirSoleil()), XPoint3(r, 0, r), 1e-12));
}

// The angles hold in every direction of the sun, high or low, off either axis.
TEST(HeliodonTest, AzimuthAndHeightOfAnyDirection) {
  Heliodon h;
  h.Init(Jour(6, 21), 45.0 * kPi / 180.0, 0.3, 50, 50);
  for (int16_t heure = 4; heure <= 20; heure += 2) {
    const BDate d = Jour(6, 21, heure, 20);
    const XVecteur3 s = h.GetDirSoleil(d);
    const double az = h.GetAzimut(d);
    const double haut = h.GetHauteur(d);
    ASSERT_TRUE(std::isfinite(az) && std::isfinite(haut)) << heure;
    EXPECT_NEAR(haut, std::asin(s.z), 1e-9) << heure;
    EXPECT_TRUE(kivtest::Proche(
        XPoint3(std::cos(haut) * std::cos(az), std::cos(haut) * std::sin(az), std::sin(haut)), V(s),
        1e-9))
        << heure;
  }
  EXPECT_NEAR(h.GetAzimutLever(), h.GetAzimut(h.GetLever()), 0.0);
  EXPECT_GT(std::cos(h.GetAzimutLever() - 0.3), 0.0);  // the sun rises east of the turned frame
  EXPECT_LT(std::cos(h.GetAzimutCoucher() - 0.3), 0.0);
  // Straight overhead (latitude of the declination, noon): height pi/2.
  Heliodon zenith;
  zenith.Init(Jour(3, 21), 0.0, 50, 50);
  EXPECT_NEAR(zenith.GetHauteur(), kPi / 2, 1e-9);
}

TEST(HeliodonTest, FromThePerspectiveParameters) {
  PersParam p;
  p.fLatitude.SetAngleRadian(0.5);
  p.fNord.SetAngleRadian(0.25);
  p.fAttenuationOmbre.Set(30);
  p.fAttenuationLumiere.Set(20);
  Heliodon h;
  h.Init(p);
  EXPECT_EQ(h.GetDate(), p.GetDateHeliodon());
  EXPECT_DOUBLE_EQ(h.GetLatitude(), 0.5);
  EXPECT_DOUBLE_EQ(h.GetOrientation(), -0.25);
  EXPECT_EQ(h.GetAttenuationOmbre(), 30);
  EXPECT_EQ(h.GetAttenuationClaire(), 20);
}

}  // namespace
