// An independent check of the visibility pass on scenes of walls with openings, from plain ray
// casting: occluders are boxes of material minus the prisms of their openings. A sample point is
// judged only where the judgement is clear: hidden when the ray from the eye passes through the
// material shrunk by a band, visible when it misses the material grown by the band (openings
// grown and shrunk the other way), the last band before the point left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "MoteurTest.h"
#include "OracleRayons.h"
#include "geometry/XPlan.h"
#include "support/ScenePers.h"

namespace {

using namespace oracle;

V3 En(const XPoint3& p) { return {p.x, p.y, p.z}; }

// A wall box with its two windows, into both the engine's scene and the oracle's boxes.
void AjouteMur(ScenePers& s, std::vector<Mur>& murs, const V3& min, const V3& max, bool selonX,
               const std::vector<std::array<double, 4>>& ouvertures) {
  const XPoint3 bas[4] = {P(min[0], min[1], min[2]), P(max[0], min[1], min[2]),
                          P(max[0], max[1], min[2]), P(min[0], max[1], min[2])};
  const XPoint3 haut[4] = {P(min[0], min[1], max[2]), P(max[0], min[1], max[2]),
                           P(max[0], max[1], max[2]), P(min[0], max[1], max[2])};
  s.AjouteBloc(bas, haut);
  Mur m{{min, max}, {}, selonX ? 1 : 0};
  for (const auto& o : ouvertures) {  // from, to along the length; low, high
    XPoint3 deb[4];
    XPoint3 fin[4];
    const double lo[4] = {o[0], o[1], o[1], o[0]};
    const double z[4] = {o[2], o[2], o[3], o[3]};
    for (int i = 0; i < 4; ++i) {
      deb[i] = selonX ? P(lo[i], min[1], z[i]) : P(min[0], lo[i], z[i]);
      fin[i] = selonX ? P(lo[i], max[1], z[i]) : P(max[0], lo[i], z[i]);
    }
    s.AjouteTrou(deb, fin);
    Boite b = m.matiere;
    const int axe = selonX ? 0 : 1;
    b.min[axe] = o[0];
    b.max[axe] = o[1];
    b.min[2] = o[2];
    b.max[2] = o[3];
    m.trous.push_back(b);
  }
  murs.push_back(m);
}

// The grid of rooms: walls of 4800 x 200 x 2500 every 5000, two windows each.
void Pieces(ScenePers& s, std::vector<Mur>& murs, int n) {
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j < n; ++j) {
      const double a = 5000.0 * j;
      const double b = 5000.0 * i;
      AjouteMur(s, murs, {a, b, 0}, {a + 4800, b + 200, 2500}, true,
                {{a + 500, a + 1900, 800, 2000}, {a + 2900, a + 4300, 800, 2000}});
      AjouteMur(s, murs, {b, a + 200, 0}, {b + 200, a + 5000, 2500}, false,
                {{a + 700, a + 2100, 800, 2000}, {a + 3100, a + 4500, 800, 2000}});
    }
}

class OracleTest : public MoteurTest {
 protected:
  // Checks every visible piece and every scene edge against the rays; returns the pieces.
  void Verifie(const ScenePers& s, const std::vector<Mur>& murs, const XPoint3& oeilP) {
    const V3 oeil = En(oeilP);
    const ScenePers::Pieces vus = s.Calcule(oeilP);
    int32_t juges = 0;
    for (const auto& v : vus) {
      const V3 a = En(v[0]);
      const V3 b = En(v[1]);
      const double l = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
      if (l <= 1.0 + 2 * kBande) continue;
      for (int k = 1; k < 8; ++k) {
        const double f = kBande / l + (1.0 - 2 * kBande / l) * k / 8.0;
        const V3 p = {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])};
        ++juges;
        EXPECT_FALSE(Touche(murs, oeil, p, -kBande))
            << "visible piece hidden at " << p[0] << " " << p[1] << " " << p[2];
      }
    }
    // Every clearly unobstructed point of an edge lies on a visible piece.
    for (const auto& e : s.GetAretes()) {
      const V3 a = En(e[0]);
      const V3 b = En(e[1]);
      const double l = std::hypot(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
      const int n = std::max(2, static_cast<int>(l / 150.0));
      for (int k = 1; k < n; ++k) {
        const double f = double(k) / n;
        const V3 p = {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])};
        if (Touche(murs, oeil, p, kBande)) continue;
        ++juges;
        EXPECT_TRUE(Couvert(vus, p)) << "unobstructed point missing at " << p[0] << " " << p[1]
                                     << " " << p[2];
      }
    }
    EXPECT_GT(juges, 0);
  }

  // The point lies within the band of some visible piece.
  static bool Couvert(const ScenePers::Pieces& vus, const V3& p) {
    return oracle::Couvert(vus, p, En);
  }
};

TEST_F(OracleTest, SingleWallWithAWindowFromRandomEyes) {
  ScenePers s;
  std::vector<Mur> murs;
  AjouteMur(s, murs, {0, 0, 0}, {4800, 200, 2500}, true, {{500, 1900, 800, 2000}});
  // Something behind the wall to be seen through the window or hidden.
  AjouteMur(s, murs, {-1000, 3000, 0}, {6000, 3200, 2500}, true, {});
  std::mt19937 alea(32);
  std::uniform_real_distribution<double> x(-3000, 8000);
  std::uniform_real_distribution<double> y(-9000, -1500);
  std::uniform_real_distribution<double> z(200, 4000);
  for (int k = 0; k < 6; ++k) Verifie(s, murs, P(x(alea), y(alea), z(alea)));
}

TEST_F(OracleTest, RoomsWithWindows) {
  ScenePers s;
  std::vector<Mur> murs;
  Pieces(s, murs, 2);
  const double c = 5000.0;
  Verifie(s, murs, P(c - 12000 - 10000, c - 15000 - 10000, 20000));
  std::mt19937 alea(7);
  std::uniform_real_distribution<double> h(300, 9000);
  Verifie(s, murs, P(2500, 2600, 1600));  // inside a room
  Verifie(s, murs, P(-4000, 4000, h(alea)));
}

TEST_F(OracleTest, EyeInsideADoorOpening) {
  ScenePers s;
  std::vector<Mur> murs;
  AjouteMur(s, murs, {0, 0, 0}, {4800, 200, 2500}, true, {{1000, 1900, 0, 2100}});
  AjouteMur(s, murs, {-2000, 3000, 0}, {7000, 3200, 2500}, true, {});
  AjouteMur(s, murs, {-2000, -3200, 0}, {7000, -3000, 2500}, true, {});
  Verifie(s, murs, P(1450, 100, 1600));
  Verifie(s, murs, P(1100, 50, 300));
}

// The rooms cut by a hiding section across the grid at x = 7500: the walls' material beyond the
// plane hides nothing, every edge stays in the picture. Seen from the usual corner and from the
// side of the plane the section opens.
TEST_F(OracleTest, RoomsCutByASection) {
  ScenePers s;
  std::vector<Mur> murs;
  Pieces(s, murs, 2);
  constexpr double kX = 7500.0;
  s.SetCoupe(XPlan(P(kX, 0, 0), XVecteur3(1, 0, 0)));
  std::vector<Mur> gardes;
  for (Mur m : murs) {
    if (m.matiere.min[0] >= kX) continue;
    m.matiere.max[0] = std::min(m.matiere.max[0], kX);
    gardes.push_back(m);
  }
  const double c = 5000.0;
  Verifie(s, gardes, P(c - 12000 - 10000, c - 15000 - 10000, 20000));
  Verifie(s, gardes, P(16000, 2600, 1600));
  Verifie(s, gardes, P(14000, -6000, 4000));
}

// The same rooms masked by the blocks' face-based masks. (Faces meet along their edges: a far
// edge lying in the plane of the eye and a reveal's corner line would be seen through the joint,
// so the eyes here are not aligned with the window corners.)
TEST_F(OracleTest, RoomsWithFaceBasedMasks) {
  ScenePers s;
  std::vector<Mur> murs;
  Pieces(s, murs, 2);
  s.SetMasque2(true);
  const double c = 5000.0;
  Verifie(s, murs, P(c - 12000 - 10000, c - 15000 - 10000, 20000));
  Verifie(s, murs, P(-4000, 3900, 1550));
  Verifie(s, murs, P(2500, 2600, 1600));
}

// The sides of an opening: the rays skim them, so the checks above never judge their points.
// Seen head-on through a window, from outside and from inside the opening, nothing stands between
// the eye and the window's twelve edges (both outlines and the edges through the wall): every one
// is wholly visible, the back outline behind the front one included.
TEST_F(OracleTest, WindowEdgesSeenHeadOnThroughIt) {
  ScenePers s;
  std::vector<Mur> murs;
  AjouteMur(s, murs, {0, 0, 0}, {4800, 200, 2500}, true, {{500, 1900, 800, 2000}});
  AjouteMur(s, murs, {-1000, 3000, 0}, {6000, 3200, 2500}, true, {});
  const XPoint3 oeils[] = {P(1200, -6000, 1400), P(1200, 100, 1400), P(900, 60, 1100)};
  for (const XPoint3& oeil : oeils) {
    SCOPED_TRACE(testing::Message() << "eye " << oeil.x << " " << oeil.y << " " << oeil.z);
    Verifie(s, murs, oeil);
    const ScenePers::Pieces vus = s.Calcule(oeil);
    const std::vector<ScenePers::Piece> aretes = s.GetAretes();
    ASSERT_EQ(aretes.size(), 36u);
    for (std::size_t i = 12; i < 24; ++i) {  // the window's edges follow the block's twelve
      const V3 a = En(aretes[i][0]);
      const V3 b = En(aretes[i][1]);
      for (int k = 1; k < 16; ++k) {
        const double f = k / 16.0;
        const V3 p = {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]), a[2] + f * (b[2] - a[2])};
        EXPECT_TRUE(Couvert(vus, p)) << "window edge " << i - 12 << " hidden at " << p[0] << " "
                                     << p[1] << " " << p[2];
      }
    }
  }
}

}  // namespace
