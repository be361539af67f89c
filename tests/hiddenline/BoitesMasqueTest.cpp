// The boxes of the main list's members serve only a context that cuts by that list. A context
// copied from the run's own that cuts its objects by another list (the auxiliary list of a
// section's domain, of a block's own faces) meets every member of that list, whatever the boxes
// say of the main list's members.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "MoteurTest.h"
#include "geometry/PVec3.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmPers.h"

namespace {

class BoitesMasqueTest : public MoteurTest {};

TEST_F(BoitesMasqueTest, AContextCuttingByAnotherListMeetsAllOfIt) {
  // The main list: one face far to the side, and its box.
  std::vector<uint64_t> zonePrincipale(1024, 0);
  auto* principale = new (zonePrincipale.data()) EqListe;
  principale->Init(8 * 1024, kCodeCA);
  principale->AjouteFixe(kCodePA);
  ASSERT_TRUE(principale->AjouteFacConvexe(
      4, std::vector<XPoint3>{P(0, 5000, 0), P(100, 5000, 0), P(100, 5000, 100), P(0, 5000, 100)}
             .data()));
  std::vector<Envelope> boites(2);
  boites[0].InitPleine();
  boites[1].InitMinMax(P(0, 4990, 0), P(100, 5010, 100));

  // Another list: a clip that hides every point beyond x = 0.
  std::vector<uint64_t> zoneAutre(1024, 0);
  auto* autre = new (zoneAutre.data()) EqListe;
  autre->Init(8 * 1024, kCodeCA);
  autre->AjouteFixe(kCodePA);
  const XPlan bord(P(0, 0, 0), XVecteur3(-1, 0, 0));
  ASSERT_TRUE(autre->AjouteClip(1, &bord));

  // A segment beyond x = 0, far from the main list's face.
  std::vector<uint64_t> zoneObjets(4096, 0);
  auto* objets = new (zoneObjets.data()) PersGroupe;
  objets->Init(32 * 1024);
  Attribut a;
  a.Init();
  a.SetCouleurSeg(0x00445566);
  ASSERT_TRUE(objets->AjouteSeg(P(100, 0, 0), P(200, 0, 0), a));

  PVec3 oeil;
  oeil.Init(P(-1000, -1000, 500));
  PrmPers prm;
  prm.SetMasque(principale);
  prm.SetBoitesMasque(&boites);
  prm.SetObs(oeil);
  prm.SetFils(1);
  PrmPers s(prm);
  s.SetMasque(autre);
  s.SetObjet(objets);
  s.CalculVisible();
  auto* seg = static_cast<PersSeg*>(objets->GetFirst());
  ASSERT_NE(seg, nullptr);
  EXPECT_TRUE(seg->EstVide());
}

}  // namespace
