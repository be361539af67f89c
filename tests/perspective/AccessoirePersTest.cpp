// An accessory in a perspective run: its library's records at every placement in one sub-group of
// its own, sizes of one placement times the repetitions, a missing library.
#include <gtest/gtest.h>

#include "elements/building/AccessoireEssai.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/VolPers.h"
#include "perspective/ParcoursPers.h"
#include "DocumentPers.h"

namespace {

using namespace accessoire_essai;

class AccessoirePersTest : public BaseAccessoires {
 protected:
  void SetUp() override {
    BaseAccessoires::SetUp();
    ASSERT_EQ(InitPers(), 0);
    // The library: one box 0.5 m along X, 1 m along Y, 2 m high.
    Librairie(root_ / "Libs" / "Boite.kiv", XPoint3(0, 0, 0), XPoint3(50000, 100000, 200000));
    lib = Nommer(root_ / "Libs" / "Boite.kiv");
  }
  void TearDown() override {
    FinPers();
    BaseAccessoires::TearDown();
  }

  uint32_t Rangees(uint32_t nx, uint32_t ny) {
    return AjouterAcc(lib, XPoint3(0, 0, 0), [&](Accessoire3D* a) {
      a->SetInsertPtType(-1);
      a->SetPasX(XVecteur3(200000, 0, 0));
      a->SetPasY(XVecteur3(0, 300000, 0));
      a->SetNbRep(nx, ny);
    });
  }

  PrmPers Passe() {
    PrmPers prm = pers_essai::Contexte(XPoint3(-2000000, -3000000, 1500000));
    GetTaillePers(base, prm);
    EXPECT_TRUE(fArene.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(fArene.fZone.get(), fArene.fTaille);
    GetEltPers(base, prm);
    return prm;
  }

  uint32_t lib = 0;
  ArenePers fArene;
};

// 3 x 2 repetitions: one sub-group holding the box's twelve edges at each of the six placements,
// one nested volume group of six block volumes, sizes six times those of one placement, and the
// library placed back as it was.
TEST_F(AccessoirePersTest, ThreeByTwoRepetitionsGiveSixPlacementsInOneSubGroup) {
  const uint32_t un = Rangees(1, 1);
  const uint32_t six = Rangees(3, 2);
  PrmPers p;
  p.SetFiltre(true, true, false, false);
  EXPECT_EQ(Acc(six)->GetTailleObj(p), 6 * Acc(un)->GetTailleObj(p));
  EXPECT_EQ(Acc(six)->GetTailleVolume(p), 6 * Acc(un)->GetTailleVolume(p));
  EXPECT_EQ(Acc(six)->GetTailleMasque(p), 6 * Acc(un)->GetTailleMasque(p));
  Acc(un)->FlagON(kElemTue);
  base.Unlock();

  PrmPers prm = Passe();
  PersGroupe& r = *prm.GetObjet();
  ASSERT_EQ(r.GetNbElem(), 1);
  auto* walk = static_cast<PersGroupe*>(r.GetFirst());
  ASSERT_EQ(walk->GetNbElem(), 1);
  auto* acc = static_cast<PersGroupe*>(walk->GetFirst());
  ASSERT_TRUE(acc->IsType(kTypePersGroupe));
  EXPECT_EQ(acc->GetNbElem(), 6);  // one block sub-group per placement
  std::vector<double> xs;
  pers_essai::Parcourt(*acc, [&](PersObj& o, int32_t) {
    if (o.IsType(kTypePersSeg)) xs.push_back(static_cast<PersSeg&>(o).GetPoints()[0].x);
  });
  EXPECT_EQ(xs.size(), 72u);
  EXPECT_NE(std::find(xs.begin(), xs.end(), 400000.0), xs.end());  // the third column
  ASSERT_EQ(prm.GetVolume()->GetNbElem(), 1);
  EXPECT_EQ(static_cast<VolGroupe*>(prm.GetVolume()->GetFirst())->GetNbElem(), 6);
  BaseDD* b = base.GetAcc3Base(lib);
  EXPECT_EQ(b->UseMatrice(), 0);
  EXPECT_FALSE(b->IsLocked());
}

TEST_F(AccessoirePersTest, MissingLibraryAddsNothing) {
  const uint32_t id = AjouterAcc(lib + 7, XPoint3(0, 0, 0));
  PrmPers prm = Passe();
  EXPECT_EQ(prm.GetObjet()->GetNbElem(), 0);
  // Asked directly, each operation reports the missing library and adds nothing.
  Acc(id)->CreeObj(prm);
  Acc(id)->CreeVolume(prm);
  Acc(id)->CreeMasque(prm);
  EXPECT_GE(pers_essai::NbBug(874), 1);
  EXPECT_EQ(prm.GetObjet()->GetNbElem(), 0);
  EXPECT_EQ(prm.GetVolume()->GetNbElem(), 0);
  EXPECT_EQ(prm.GetMasque()->GetNbElem(), 1);
}

}  // namespace
