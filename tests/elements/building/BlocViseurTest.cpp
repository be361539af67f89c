// The pick sight on a block: its box, then its six faces; the nearest point is the faces' point
// nearest the sighted line, the earlier face on a tie.
#include <gtest/gtest.h>

#include "BlocEssai.h"
#include "elements/building/BlocViseur.h"
#include "hiddenline/Viseur.h"

namespace {

class BlocViseur : public building_essai::BaseBlocs {};

XPoint3 P(double x, double y, double z) { return XPoint3(x, y, z); }

bool ProcheViseur(const XPoint3& a, const XPoint3& b) { return (a - b).Norme() < 1e-6; }

Viseur Sight(const XPoint3& obs, const XPoint3& cible) {
  Viseur v;
  v.SetAxoInfinie(obs, cible, 20);
  v.CalculMasque();
  return v;
}

TEST_F(BlocViseur, AnswersTheSightByItsFaces) {
  ElemBase* b = base.GetElemBase(AjouterBoite(P(0, 0, 0), P(1000, 500, 3000)));
  base.Unlock();
  struct Cas {
    const char* nom;
    XPoint3 obs, cible;
    XPoint3 proche;  // on the nearest face
    double oeil;
  };
  const Cas cas[] = {
      // Straight down: bottom and top both meet the line; the bottom comes first.
      {"down", P(500, 250, 100000), P(500, 250, 0), P(500, 250, 0), 100000},
      // Along +x at mid-height, through the two end faces.
      {"along", P(-100000, 250, 1500), P(0, 250, 1500), P(0, 250, 1500), 100000},
      // Down, just beside a long side: every face is as near; the bottom comes first.
      {"beside", P(500, 510, 100000), P(500, 510, 0), P(500, 500, 0), 100000},
  };
  for (const Cas& c : cas) {
    Viseur v = Sight(c.obs, c.cible);
    EXPECT_TRUE(b->IsInSight(v)) << c.nom;
    XPoint3 q;
    ASSERT_TRUE(b->GetPointProche(v, &q)) << c.nom;
    EXPECT_TRUE(ProcheViseur(q, c.proche)) << c.nom << " " << q.x << " " << q.y << " " << q.z;
    EXPECT_NEAR(b->DistanceOeil(v), c.oeil, 1e-6) << c.nom;
  }
  Viseur loin = Sight(P(2000, 2000, 100000), P(2000, 2000, 0));
  EXPECT_FALSE(b->IsInSight(loin));
  // One face by its number: the top is met by the vertical sight, a long side is not.
  Viseur v = Sight(P(500, 250, 100000), P(500, 250, 0));
  EXPECT_TRUE(IsInSight(v, *static_cast<Bloc*>(b), 5));
  EXPECT_FALSE(IsInSight(v, *static_cast<Bloc*>(b), 1));
}

}  // namespace
