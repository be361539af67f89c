// Exploding a placed 3D accessory: one copy of the library's block per repetition, where the
// accessory shows it, on the accessory's layer; the accessory killed; nothing without a library.
#include <gtest/gtest.h>

#include <vector>

#include "AccessoireEssai.h"

using namespace accessoire_essai;

namespace {

// Each test starts from one library box of 50000 x 100000 x 200000 with its corner at the origin,
// so an expected corner is the accessory's origin plus the step times k, plus the box size for the
// maximum.
class AccessoireExplose : public BaseAccessoires {
 protected:
  void SetUp() override {
    BaseAccessoires::SetUp();
    Librairie(root_ / "Libs" / "Table.kiv", XPoint3(0, 0, 0), XPoint3(50000, 100000, 200000));
    lib = Nommer(root_ / "Libs" / "Table.kiv");
  }
  // Numbers start at 1, and a killed element still counts, so the flag must be tested as well as
  // the type. The ascending order lets the test pair entry k with repetition k.
  std::vector<uint32_t> Blocs() {
    std::vector<uint32_t> ids;
    for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
      ElemBase* e = base.GetElemBase(id);
      if (e->GetType() == kTypeBloc && !e->Is(kElemTue)) ids.push_back(id);
    }
    base.Unlock();
    return ids;
  }
  uint32_t lib = 0;
};

TEST_F(AccessoireExplose, EachRepetitionBecomesACopyOfTheLibraryWhereItShows) {
  const uint32_t id = AjouterAcc(lib, XPoint3(10000, 20000, 0), [](Accessoire3D* a) {
    // With -1 the library's own origin lands on the accessory's; corner 0 would shift the box by
    // -100000 in Y.
    a->SetInsertPtType(-1);
    a->SetPasX(XVecteur3(200000, 0, 0));
    a->SetNbRep(2, 1);
  });
  Acc(id)->SetCalque(4);
  base.Unlock();
  base.ExploseAcc3D(id);
  EXPECT_TRUE(Acc(id)->Is(kElemTue));
  base.Unlock();
  const std::vector<uint32_t> blocs = Blocs();
  ASSERT_EQ(blocs.size(), 2u);
  for (uint32_t k = 0; k < 2; ++k) {
    Bloc* b = GetBloc(blocs[k]);
    EXPECT_EQ(b->GetCalquePropre(), 4);
    EXPECT_FALSE(b->Is(kElemSelect));
    XPoint3 mn, mx;
    ASSERT_TRUE(b->CalculEncombrement());
    b->GetEncombrement(&mn, &mx);
    // For k = 1, X runs from 210000 to 260000.
    EXPECT_TRUE(Proche(mn, XPoint3(10000 + 200000.0 * k, 20000, 0)));
    EXPECT_TRUE(Proche(mx, XPoint3(60000 + 200000.0 * k, 120000, 200000)));
  }
  base.Unlock();
  // The library is given back as it was.
  BaseDD* b = base.GetAcc3Base(lib);
  // A matrix or selection left on the library would carry over to its next use.
  EXPECT_EQ(b->UseMatrice(), 0);
  EXPECT_EQ(b->GetNbSelection(0), 0u);
}

TEST_F(AccessoireExplose, WithoutItsLibraryNothingHappens) {
  // Only one library is named, so this number matches no entry.
  const uint32_t id = AjouterAcc(lib + 7, XPoint3(0, 0, 0));
  const uint32_t n = base.GetNbElem();
  base.ExploseAcc3D(id);
  EXPECT_EQ(base.GetNbElem(), n);
  EXPECT_FALSE(Acc(id)->Is(kElemTue));
  base.Unlock();
}

}  // namespace
