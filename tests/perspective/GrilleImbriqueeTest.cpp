// A library placed n x n times: its placements' masks sit in one sub-list of the main list and
// their objects in one group, both as large as the whole grid. Seen from beside one corner of the
// grid, low, in a perspective and in a section through its middle, the run gives the pieces of
// the whole list's pass, whatever culling the pass does inside the sub-list and the group.
#include <gtest/gtest.h>

#include <vector>

#include "DocumentPers.h"
#include "elements/building/Accessoire.h"
#include "elements/building/AccessoireEssai.h"
#include "hiddenline/EqListe.h"
#include "support/PersEssai.h"

namespace {

using namespace pers_essai;

class GrilleImbriqueeTest : public DocumentPersSur<accessoire_essai::BaseAccessoires> {
 protected:
  static constexpr double kM = 100000.0;

  void SetUp() override {
    DocumentPersSur<accessoire_essai::BaseAccessoires>::SetUp();
    Librairie(root_ / "Libs" / "bloc.kiv", XPoint3(0, 0, 0), XPoint3(0.5 * kM, 0.5 * kM, 0.5 * kM));
    const uint32_t lib = Nommer(root_ / "Libs" / "bloc.kiv");
    grille = AjouterAcc(lib, XPoint3(0, 0, 0), [](Accessoire3D* a) {
      a->SetInsertPtType(-1);
      a->SetPasX(XVecteur3(kM, 0, 0));
      a->SetPasY(XVecteur3(0, kM, 0));
    });
    base.Unlock();
  }

  // n x n boxes of 50 cm, one metre apart; the eye set back from the grid's centre by 1.5 and 2
  // times its sizes and raised by 1.2 times its height, less 10 cm each way; segments only, in a
  // perspective or in a horizontal section through the middle. `reference`: the element pass,
  // then the whole group cut by the whole list, as the list's own pass does; else a one-thread
  // run through the culling index.
  std::vector<Piece> Pieces(uint32_t n, bool section, bool reference) {
    Acc(grille)->SetNbRep(n, n);
    base.Unlock();
    const XVecteur3 taille(n * kM - 0.5 * kM, n * kM - 0.5 * kM, 0.5 * kM);
    const XPoint3 centre(0.5 * taille.x, 0.5 * taille.y, 0.5 * taille.z);
    PrmPers prm = Contexte(XPoint3(centre.x - 1.5 * taille.x - 10000,
                                   centre.y - 2 * taille.y - 10000,
                                   centre.z + 1.2 * taille.z - 10000));
    if (section) prm.SetCoupe(XPlan(centre, XVecteur3(0, 0, 1)));
    ArenePers arene;
    if (reference) {
      GetTaillePers(base, prm);
      EXPECT_EQ(CalculAvecReprise(prm, arene, [&] { GetEltPers(base, prm); }), kPersFait);
      prm.GetObjet()->PartVisible(*prm.GetMasque());
      prm.GetObjet()->KillPetitSeg();
    } else {
      prm.SetFils(1);
      EXPECT_EQ(CalculPers(base, prm, arene, nullptr, true), kPersFait);
    }
    base.Unlock();
    return pers_essai::Pieces(*prm.GetObjet());
  }

  uint32_t grille = 0;
};

TEST_F(GrilleImbriqueeTest, RunGivesTheWholeListsPiecesInPerspectiveAndSection) {
  for (const bool section : {false, true}) {
    SCOPED_TRACE(section ? "section" : "perspective");
    const std::vector<Piece> reference = Pieces(8, section, true);
    ASSERT_FALSE(reference.empty());
    const std::vector<Piece> vus = Pieces(8, section, false);
    EXPECT_TRUE(vus == reference) << vus.size() << " pieces against " << reference.size();
  }
}

}  // namespace
