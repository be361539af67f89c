// The element pass on the context's threads: the run's three areas, the boxes of the masks and
// the pieces are those of one thread, byte for byte, whatever the number of threads: with faces
// (whose records point into themselves and are moved with the chunks), with a hiding section, and
// with element kinds that the calling thread converts between the workers' runs. And the whole
// run, its visibility pass on the threads too: the objects' area and the pieces of one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "DocumentPers.h"
#include "foundation/BilanPers.h"
#include "elements/building/MultiFace.h"
#include "geometry/XPlan.h"
#include "hiddenline/BufPers.h"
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

  // Where each object record starts in the objects' area, and its kind, in the area's order.
  using Records = std::vector<std::pair<size_t, int32_t>>;
  static Records Releve(PersGroupe& objets) {
    Records r;
    const char* const zone = reinterpret_cast<const char*>(&objets);
    Parcourt(objets, [&](PersObj& o, int32_t) {
      r.emplace_back(reinterpret_cast<const char*>(&o) - zone, o.GetType());
    });
    return r;
  }
  // The first byte where two objects' areas differ: its record's kind and place in the record.
  static std::string Ecart(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                           const Records& records) {
    const size_t n = std::min(a.size(), b.size());
    const size_t i = std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin();
    std::string s = "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
                    ", first byte apart " + std::to_string(i);
    const auto r = std::upper_bound(records.begin(), records.end(), std::make_pair(i, INT32_MAX));
    if (r != records.begin())
      s += ": byte " + std::to_string(i - std::prev(r)->first) + " of a record of kind " +
           std::to_string(std::prev(r)->second);
    if (i + 4 <= n) {
      int32_t x, y;
      std::memcpy(&x, &a[i & ~size_t{3}], 4);
      std::memcpy(&y, &b[i & ~size_t{3}], 4);
      s += ", its word " + std::to_string(x) + " against " + std::to_string(y);
    }
    return s;
  }

  struct Etat {
    std::vector<unsigned char> objets, masques, volumes, boites;
    std::vector<Piece> pieces;
    Records records;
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
    e.records = Releve(*prm.GetObjet());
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

  // The whole run on `fils` threads: its objects' area and the visible pieces of its segments and
  // faces (each visible sub-facet's corners).
  struct Resultat {
    std::vector<unsigned char> objets;
    std::vector<Piece> pieces;
    std::vector<std::array<XPoint3, 4>> facettes;
    Records records;
  };
  Resultat Calcul(int n, int32_t fils) {
    PrmPers prm = Contexte(Oeil(n), fFaces);
    if (fCoupe) prm.SetCoupe(XPlan(XPoint3(2.5 * n * kM, 0, 0), XVecteur3(1, 0, 0)));
    prm.SetFils(fils);
    // Each run with the pools emptied, as the document's runs begin.
    RAZBufPers();
    EXPECT_EQ(CalculPers(base, prm, fArene, nullptr, true), kPersFait);
    Resultat r;
    r.objets = Octets(prm.GetObjet(), prm.GetObjet()->GetTaille());
    r.records = Releve(*prm.GetObjet());
    r.pieces = Pieces(*prm.GetObjet());
    Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
      if (!o.IsType(kTypePersFac) && !o.IsType(kTypePersFace)) return;
      auto& f = static_cast<PersSur&>(o);
      if (f.EstVide()) return;
      int32_t bas, haut;
      for (int32_t i = f.GetCoupure().GetFirstSousFacetteVI(bas, haut); i != -1;
           i = f.GetCoupure().GetNextSousFacetteVI(bas, haut, i)) {
        std::array<XPoint3, 4> q;
        f.GetSousFacette(q.data(), bas, haut, i);
        r.facettes.push_back(q);
      }
    });
    return r;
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
        EXPECT_TRUE(tous.objets == un.objets) << Ecart(un.objets, tous.objets, un.records);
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

// The whole run, the visibility pass included, on one thread and on eight: the same objects' area
// (records kept in a pool brought home to the same elements) and the same pieces.
TEST_F(ElementsThreadsTest, TheRunIsTheSameOnEveryThreadCount) {
  struct Cas {
    const char* nom;
    bool faces, coupe;
  };
  const Cas cas[] = {{"segments", false, false}, {"faces", true, false}, {"section", true, true}};
  for (int n : {8, 16}) {
    base.Vider();
    BatimentMailles(n, false);
    for (const Cas& c : cas) {
      SCOPED_TRACE(testing::Message() << "n " << n << ", " << c.nom);
      fFaces = c.faces;
      fCoupe = c.coupe;
      const Resultat un = Calcul(n, 1);
      ASSERT_FALSE(un.pieces.empty());
      ASSERT_EQ(un.facettes.empty(), !c.faces);
      for (int k = 0; k < 3; ++k) {
        const Resultat tous = Calcul(n, 8);
        EXPECT_TRUE(tous.objets == un.objets) << Ecart(un.objets, tous.objets, un.records);
        EXPECT_TRUE(tous.pieces == un.pieces);
        EXPECT_TRUE(tous.facettes == un.facettes);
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
