// Edges that the sight grazes: an edge lying in the plane through the eye and a hole's edge, seen
// past that edge through the hole, touches the material only on its border. Such an edge is seen
// and keeps its whole length, whatever the run's kind of hole border, on one thread as on several.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DocumentPers.h"
#include "Raccourcis.h"

namespace {

using namespace pers_essai;

// A visible piece passes within 50 µm of p.
bool Couvert(const std::vector<Piece>& vus, const XPoint3& p) {
  for (const Piece& v : vus) {
    const XVecteur3 d = v[1] - v[0];
    const double dd = d * d;
    if (dd == 0.0) continue;
    const double t = std::clamp(((p - v[0]) * d) / dd, 0.0, 1.0);
    const XVecteur3 e = v[0] + d * t - p;
    if (e * e <= 25.0) return true;
  }
  return false;
}

class AretesRasantesTest : public DocumentPers {
 protected:
  // A run from the eye on `fils` threads; with `genres`, the masking kinds of the program's
  // command (faces pushed in, borders pushed out), else the planes on the geometry.
  std::vector<Piece> Run(const XPoint3& oeil, int32_t fils, bool genres) {
    PrmPers prm = Contexte(oeil);
    prm.SetFils(fils);
    if (genres) {
      prm.SetCacheInt(true);
      prm.SetGenres(1, 1);
      prm.SetGenresBord(2, 2);
    }
    ArenePers arene;
    EXPECT_EQ(CalculPers(base, prm, arene, nullptr, true), kPersFait);
    return Pieces(*prm.GetObjet());
  }
};

// The building of 4 x 4 rooms seen from inside the first row, through a window of the wall
// y = 5 m whose jamb at x = 11.9 m lies, from this eye, exactly in front of the back jamb of a
// window of the wall y = 10 m (x = 10.5 m, y = 10.2 m, from 0.8 to 2 m): the sight to the back
// jamb runs along the front jamb's edge, then through both holes. The back jamb is drawn over its
// whole height, and so is the front one it lines up with.
TEST_F(AretesRasantesTest, JambSeenAlongAHolesEdgeIsKeptWhole) {
  Batiment(4);
  const XPoint3 oeil(12.6 * kM, 2.4 * kM, 1.1 * kM);
  struct Arete {
    double x, y, z0, z1;
  };
  const Arete aretes[] = {
      {10.5, 10.2, 0.8, 2.0},  // the back jamb, seen past the front one
      {11.9, 5.0, 0.8, 2.0},   // the front jamb the sight runs along
  };
  for (bool genres : {false, true}) {
    SCOPED_TRACE(genres ? "the command's masking kinds" : "planes on the geometry");
    const std::vector<Piece> un = Run(oeil, 1, genres);
    for (const Arete& a : aretes)
      for (int k = 0; k <= 24; ++k) {
        const double z = a.z0 + (a.z1 - a.z0) * k / 24;
        EXPECT_TRUE(Couvert(un, XPoint3(a.x * kM, a.y * kM, z * kM)))
            << "jamb at " << a.x << " " << a.y << " missing at z " << z;
      }
    EXPECT_EQ(Run(oeil, 8, genres), un);
  }
}

}  // namespace
