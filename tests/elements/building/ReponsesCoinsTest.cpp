// The reveals' answers read from the sides of eight corners: each quadrilateral's answer is the one
// the mask list gives when asked of its four corners, whatever its members, the order of the
// questions and corners lying on a plane's zero band or on its edges.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <random>
#include <vector>

#include "elements/building/ReponsesCoins.h"
#include "hiddenline/EqListe.h"

namespace {

constexpr uint32_t kOctets = 40000;

class ReponsesCoinsTest : public ::testing::Test {
 protected:
  void SetUp() override { Vider(); }
  void Vider() {
    fZone.assign(kOctets / 8, 0);
    fListe = new (fZone.data()) EqListe;
    fListe->Init(kOctets, kCodeCA);
  }
  // Every quadrilateral asked, some twice, in an order that skips about.
  void Comparer(const XPoint3* coins) {
    ReponsesCoins r(*fListe, coins);
    for (const int32_t n : {3, 0, 5, 1, 4, 2, 3, 0, 5}) {
      XPoint3 q[4];
      for (int32_t k = 0; k < 4; ++k) q[k] = coins[kQuadTableau[n][k]];
      EXPECT_EQ(r.ExactVoir4(n), fListe->ExactVoirNP(4, q)) << "quadrilateral " << n;
    }
  }

  std::vector<uint64_t> fZone;
  EqListe* fListe = nullptr;
};

// A plane x = 0: corners on each side of the zero band, on its edges and within it.
TEST_F(ReponsesCoinsTest, CornersOnTheZeroBand) {
  const double xs[8] = {-0.0010000001, -0.001, -0.0005, 0.0, 0.0005, 0.001, 0.0010000001, 0.002};
  XPoint3 coins[8];
  XPlan x0[1];
  // A unit normal, so that the plane product is the corner's x.
  x0[0].Init(XPoint3(0, 0, 0), XVecteur3(1, 0, 0)).SetNormal(XVecteur3(1, 0, 0));
  // Each corner order (the band's corners spread over the quadrilaterals one way, then another).
  for (int32_t decalage = 0; decalage < 8; ++decalage) {
    SCOPED_TRACE(decalage);
    for (int32_t k = 0; k < 8; ++k) coins[k] = XPoint3(xs[(k + decalage) % 8], k, 2.0 * k);
    for (const int32_t genre : {0, 1, 2}) {
      Vider();
      fListe->AjouteFixe(kCodePA);
      if (genre == 0) fListe->AjouteFac(1, x0);
      if (genre == 1) fListe->AjouteClip(1, x0);
      if (genre == 2) fListe->AjouteFaclip(x0, 1, kCodePA);
      Comparer(coins);
    }
  }
}

// Lists of plane sets of each kind, sometimes with a member of another kind, more planes or more
// members than the answers read, or a global entry that is a plane set; planes through corners so
// that some products are exactly zero; corners repeated.
TEST_F(ReponsesCoinsTest, RandomListsAndCorners) {
  std::mt19937 alea(20261213);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::uniform_int_distribution<int32_t> de(0, 7);
  auto point = [&] { return XPoint3(u(alea), u(alea), u(alea)); };
  for (int32_t essai = 0; essai < 400; ++essai) {
    SCOPED_TRACE(essai);
    XPoint3 coins[8];
    for (XPoint3& c : coins) c = point();
    if (essai % 5 == 0) coins[de(alea)] = coins[de(alea)];
    auto plans = [&](int32_t n, XPlan* t) {
      for (int32_t i = 0; i < n; ++i) {
        const XPoint3 o = essai % 3 == 0 ? coins[de(alea)] : point();
        t[i].Init(o, XVecteur3(u(alea), u(alea), u(alea)));
      }
    };
    Vider();
    XPlan t[10];
    if (essai % 7 == 0) {
      plans(2, t);
      fListe->AjouteClip(2, t);
    } else {
      fListe->AjouteFixe(essai % 2 == 0 ? kCodePA : kCodeVI);
    }
    const int32_t membres = 1 + essai % (essai % 11 == 0 ? 10 : 3);
    for (int32_t m = 0; m < membres; ++m) {
      const int32_t n = essai % 13 == 0 ? 9 : 1 + de(alea) % 6;
      plans(n, t);
      switch ((essai + m) % 4) {
        case 0: fListe->AjouteFac(n, t); break;
        case 1: fListe->AjouteClip(n, t); break;
        case 2: fListe->AjouteFaclip(t, n, kCodePA); break;
        default: {
          const XPoint3 triangle[3] = {point(), point(), point()};
          fListe->AjouteFaclipConcave(3, triangle, kCodeVI);
        }
      }
    }
    Comparer(coins);
  }
}

}  // namespace
