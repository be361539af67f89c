// The element pass on the context's threads: the run's three areas, the boxes of the masks and
// the pieces are those of one thread, byte for byte, whatever the number of threads: with faces
// (whose records point into themselves and are moved with the chunks), with a hiding section, and
// with element kinds that the calling thread converts between the workers' runs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DocumentPers.h"
#include "foundation/BilanPers.h"
#include "elements/building/MultiFace.h"
#include "geometry/XPlan.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/VolPers.h"

namespace {

using namespace pers_essai;

constexpr double kM = 100000.0;  // one metre

class ElementsThreadsTest : public DocumentPers {
 protected:
  // The fixture's building; with `mailles`, a small free mesh after every fortieth wall (the walls
  // between go to the threads in runs, the meshes to the calling thread).
  void BatimentMailles(int n, bool mailles) {
    int32_t murs = 0;
    Batiment(n, [&](double x, double y) {
      if (mailles && ++murs % 40 == 0) Maille(x * kM, y * kM);
    });
  }
  // A table top of 1 m by 1 m at 0.9 m, a metre into the room.
  void Maille(double x, double y) {
    Ajouter(kTypeMultiFace, MultiFace::EvalueTaille(4, 0, 0, 1), [&](ElemBase* e) {
      auto* mf = static_cast<MultiFace*>(e);
      mf->IMultiFace(&base, nullptr, 0, 0, 0, 0);
      const double h = 0.9 * kM;
      mf->AjouterFacette4(XPoint3(x + kM, y + kM, h), XPoint3(x + 2 * kM, y + kM, h),
                          XPoint3(x + 2 * kM, y + 2 * kM, h), XPoint3(x + kM, y + 2 * kM, h));
    });
  }
  static XPoint3 Oeil(int n) {
    const double c = 2.5 * n;
    return XPoint3((c - 6.0 * n - 10.0) * kM, (c - 7.5 * n - 10.0) * kM, (5.0 * n + 10.0) * kM);
  }

  struct Etat {
    std::vector<unsigned char> objets, masques, volumes, boites;
    std::vector<Piece> pieces;
    int32_t nbMasques = 0;
    bool pierre = false;
  };
  static std::vector<unsigned char> Octets(const void* p, size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    return std::vector<unsigned char>(c, c + n);
  }

  // The element pass on `fils` threads in the fixture's arena (the same block every run, so that
  // the records' own addresses agree), then the visibility pass on one thread.
  Etat Run(int n, int32_t fils) {
    PrmPers prm = Contexte(Oeil(n), fFaces);
    if (fCoupe) prm.SetCoupe(XPlan(XPoint3(2.5 * n * kM, 0, 0), XVecteur3(1, 0, 0)));
    prm.SetFils(fils);
    std::vector<Envelope> boites;
    prm.SetBoitesMasque(&boites);
    GetTaillePers(base, prm);
    EXPECT_EQ(CalculAvecReprise(prm, fArene, [&] { GetEltPers(base, prm); }), kPersFait);
    Etat e;
    e.objets = Octets(prm.GetObjet(), prm.GetObjet()->GetTaille());
    e.masques = Octets(prm.GetMasque(), prm.GetMasque()->GetTaille());
    e.volumes = Octets(prm.GetVolume(), prm.GetVolume()->GetTaille());
    e.boites = Octets(boites.data(), boites.size() * sizeof(Envelope));
    e.nbMasques = prm.GetMasque()->GetNbElem();
    e.pierre = prm.IsObsInStone();
    prm.SetFils(1);
    prm.CalculVisible();
    e.pieces = Pieces(*prm.GetObjet());
    prm.SetBoitesMasque(nullptr);
    return e;
  }

  ArenePers fArene;
  bool fFaces = false;
  bool fCoupe = false;
};

TEST_F(ElementsThreadsTest, AreasBoxesAndPiecesAreTheSameOnEveryThreadCount) {
  struct Cas {
    const char* nom;
    bool faces, coupe, mailles;
  };
  const Cas cas[] = {{"segments", false, false, false},
                     {"faces", true, false, false},
                     {"section", true, true, false},
                     {"meshes between the walls", true, false, true}};
  for (int n : {8, 16}) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(testing::Message() << "n " << n << ", " << c.nom);
      base.Vider();
      BatimentMailles(n, c.mailles);
      fFaces = c.faces;
      fCoupe = c.coupe;
      const Etat un = Run(n, 1);
      ASSERT_FALSE(un.pieces.empty());
      ASSERT_GT(un.nbMasques, 1);
      ASSERT_FALSE(un.boites.empty());
      for (int k = 0; k < 2; ++k) {
        const Etat tous = Run(n, 8);
        EXPECT_TRUE(tous.objets == un.objets);
        EXPECT_TRUE(tous.masques == un.masques);
        EXPECT_TRUE(tous.volumes == un.volumes);
        EXPECT_TRUE(tous.boites == un.boites);
        EXPECT_EQ(tous.pierre, un.pierre);
        EXPECT_TRUE(tous.pieces == un.pieces) << tous.pieces.size() << " pieces against "
                                             << un.pieces.size();
      }
    }
  }
}

// An objects area that holds the result but not every chunk's room ahead: the chunks whose rooms
// would leave too little for the rest are converted by the calling thread, their records packed.
// The run needs no second, larger arena, and gives the pieces of a roomy run on every thread count.
TEST_F(ElementsThreadsTest, AnAreaTooSmallForTheRoomsLeavesTheLastChunksToTheCallingThread) {
  const int n = 16;
  base.Vider();
  BatimentMailles(n, false);
  fFaces = true;
  const Etat large = Run(n, 1);
  PrmPers mesure = Contexte(Oeil(n), true);
  GetTaillePers(base, mesure);
  ASSERT_EQ(CalculAvecReprise(mesure, fArene, [&] { GetEltPers(base, mesure); }), kPersFait);
  // What the roomy run took, the room between its chunks included: nine tenths of it still hold
  // the records packed.
  const uint32_t pris = mesure.GetObjet()->GetTaille();
  const uint32_t volume = mesure.GetTailleVolume(), masque = mesure.GetTailleMasque();
  for (int32_t fils : {1, 8}) {
    SCOPED_TRACE(testing::Message() << fils << " threads");
    gBilanPers.RAZGenerale();
    PrmPers prm = Contexte(Oeil(n), true);
    prm.SetFils(fils);
    GetTaillePers(base, prm);
    prm.RAZTailles();
    prm.MAJTailles(volume, masque, pris - pris / 10);
    const uint32_t objets = prm.GetTailleObjet();
    EXPECT_EQ(CalculAvecReprise(prm, fArene, [&] { GetEltPers(base, prm); }), kPersFait);
    EXPECT_EQ(prm.GetTailleObjet(), objets) << "the run was made again in a larger arena";
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    prm.SetFils(1);
    prm.CalculVisible();
    EXPECT_TRUE(Pieces(*prm.GetObjet()) == large.pieces);
  }
}

}  // namespace
