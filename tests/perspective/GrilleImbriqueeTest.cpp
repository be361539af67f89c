// A library placed n x n times: its placements' masks sit in one sub-list of the main list and
// their objects in one group, both as large as the whole grid. Seen from beside one corner of the
// grid, low, in a perspective and in a section through its middle, the run gives the pieces of
// the whole list's pass, whatever culling the pass does inside the sub-list and the group; and the
// work of the run grows with what one placement can hide, not with every placement tried against
// every other.
#include <gtest/gtest.h>

#include <cstdint>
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

  // The exact cuts of a one-thread run: its visibility pass runs on the calling thread, whose
  // counts start again with the pass.
  uint64_t Coupes(uint32_t n, bool section) {
    Pieces(n, section, false);
    return EqPers::fNbCoupe;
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

// The pieces' bytes, in their order, folded into 64 bits (FNV-1a).
uint64_t Empreinte(const std::vector<Piece>& v) {
  uint64_t h = 0xcbf29ce484222325ull;
  const auto* octets = reinterpret_cast<const unsigned char*>(v.data());
  for (size_t i = 0; i < v.size() * sizeof(Piece); ++i) h = (h ^ octets[i]) * 0x100000001b3ull;
  return h;
}

// The pieces of grids of 8 x 8 and 16 x 16, to the last bit, as they were when every mask of the
// sub-list was tried against the whole group: the tree the pass keeps over a large group's members
// leaves out only the questions whose answer changes nothing.
TEST_F(GrilleImbriqueeTest, RunGivesTheSamePiecesAsEveryMaskTriedOnTheWholeGroup) {
  struct Cas {
    uint32_t n;
    bool section;
    size_t pieces;
    uint64_t empreinte;
  };
  for (const Cas& c :
       {Cas{8, false, 482, 0xc837bb7993e30947ull}, Cas{16, false, 1862, 0x455625b2060fe9a0ull},
        Cas{8, true, 994, 0x74f6c42c4c9c2df5ull}, Cas{16, true, 3910, 0x499b0cf5a854282eull}}) {
    SCOPED_TRACE(testing::Message() << c.n << (c.section ? " section" : " perspective"));
    const std::vector<Piece> vus = Pieces(c.n, c.section, false);
    EXPECT_EQ(vus.size(), c.pieces);
    EXPECT_EQ(Empreinte(vus), c.empreinte);
  }
}

// Twice the side is four times the placements; each placement hides at most those behind it along
// a line of sight, a number that grows with the side: the cuts grow some eight times. Every mask
// of the sub-list asked about every placement of the group made them grow sixteen times (a block's
// list with holes or a section lets every object through to the second list it holds).
TEST_F(GrilleImbriqueeTest, CutsGrowWithWhatAPlacementHidesNotWithEveryPair) {
  for (const bool section : {false, true}) {
    SCOPED_TRACE(section ? "section" : "perspective");
    const uint64_t petite = Coupes(8, section);
    const uint64_t grande = Coupes(16, section);
    ASSERT_GT(petite, 0u);
    EXPECT_LT(grande, 10 * petite) << petite << " then " << grande;
  }
}

}  // namespace
