// The visibility pass of a document's run through the culling index and the threads: the pieces of
// a building of rooms with two windows in every wall are those of the whole list's pass on one
// thread, whatever the number of threads, including the segments whose pieces outgrew their room.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DocumentPers.h"
#include "Raccourcis.h"
#include "geometry/XPlan.h"
#include "hiddenline/EqListe.h"
#include "support/PersEssai.h"

namespace {

using namespace pers_essai;

// Equal piece lists, or where they part.
testing::AssertionResult MemesPieces(const std::vector<Piece>& a, const std::vector<Piece>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i])
      return testing::AssertionFailure()
             << "piece " << i << " differs: " << a[i][0].x << " " << a[i][0].y << " " << a[i][0].z
             << " - " << a[i][1].x << " " << a[i][1].y << " " << a[i][1].z << " against "
             << b[i][0].x << " " << b[i][0].y << " " << b[i][0].z << " - " << b[i][1].x << " "
             << b[i][1].y << " " << b[i][1].z;
  if (a.size() != b.size())
    return testing::AssertionFailure() << a.size() << " pieces against " << b.size();
  return testing::AssertionSuccess();
}

class VisibiliteThreadsTest : public DocumentPers {
 protected:
  static XPoint3 Oeil(int n) {
    const double c = 2.5 * n;
    return XPoint3((c - 6.0 * n - 10.0) * kM, (c - 7.5 * n - 10.0) * kM, (5.0 * n + 10.0) * kM);
  }

  // A run on `fils` threads (-1: the element pass, then every object cut by the whole list in
  // turn, as the list's own pass does); the pieces, and how many segments keep theirs in a pool.
  std::vector<Piece> Run(int n, int32_t fils, int32_t* enPool = nullptr) {
    PrmPers prm = Contexte(Oeil(n));
    if (fParallele) {
      PVec3 o;
      o.Init(XPoint3(-1.0, -1.5, -1.0));
      o.SetVecteur();
      prm.SetObs(o);
    }
    if (fCoupe) prm.SetCoupe(XPlan(XPoint3(2.5 * n * kM, 0, 0), XVecteur3(1, 0, 0)));
    ArenePers arene;
    if (fils < 0) {
      GetTaillePers(base, prm);
      EXPECT_EQ(CalculAvecReprise(prm, arene, [&] { GetEltPers(base, prm); }), kPersFait);
      prm.GetObjet()->PartVisible(*prm.GetMasque());
      prm.GetObjet()->KillPetitSeg();
    } else {
      prm.SetFils(fils);
      EXPECT_EQ(CalculPers(base, prm, arene, nullptr, true), kPersFait);
    }
    if (enPool != nullptr) {
      *enPool = 0;
      Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
        if (o.IsType(kTypePersSeg) && static_cast<PersSeg&>(o).GetCoupe().GetIndexSurplu() >= 0)
          ++*enPool;
      });
    }
    return Pieces(*prm.GetObjet());
  }
  bool fCoupe = false;      // a hiding section across the middle of the building
  bool fParallele = false;  // an eye at infinity
};

// A point eye, an eye at infinity and a hiding section, whose cuts leave records in the pools
// before the pass.
TEST_F(VisibiliteThreadsTest, IndexAndThreadsGiveTheWholeListsPieces) {
  for (int n : {4, 8}) {
    base.Vider();
    Batiment(n);
    for (int cas : {0, 1, 2}) {
      fParallele = cas == 1;
      fCoupe = cas == 2;
      SCOPED_TRACE(testing::Message() << "n " << n << (fParallele ? " parallel" : "")
                                      << (fCoupe ? " section" : ""));
      const std::vector<Piece> reference = Run(n, -1);
      ASSERT_FALSE(reference.empty());
      int32_t enPool = 0;
      EXPECT_TRUE(MemesPieces(Run(n, 1, &enPool), reference));
      // Pieces kept in a pool by the workers are brought home and read back the same.
      EXPECT_GT(enPool, 0);
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(MemesPieces(Run(n, 8), reference));
    }
  }
}

}  // namespace
