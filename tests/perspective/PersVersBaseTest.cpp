// The visible result of a run written into another database: its elements and layers (every one
// active there), and the refusal that leaves the target as it was.
#include <gtest/gtest.h>

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "elements/building/Building.h"
#include "elements/drafting/Drafting.h"
#include "foundation/BilanPers.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/ServicesPers.h"
#include "perspective/ParcoursPers.h"
#include "perspective/PersToBaseDD.h"
#include "perspective/ServicesPersResultats.h"

namespace {

class PersVersBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BaseDD::AtLaunch(), 0);
    ASSERT_EQ(ElemBase::AtLaunch(), 0);
    ASSERT_EQ(BuildingAtLaunch(), 0);
    ASSERT_EQ(DraftingAtLaunch(), 0);
    ServicesElements::Installer(&fElements);
    ASSERT_EQ(InitBufferPers(), 0);
    InstalleServicesPers(&fServices);
    ASSERT_EQ(source.IBaseDD(nullptr, 0, 1), 0);
    ASSERT_EQ(cible.IBaseDD(nullptr, 0, 1), 0);
    source.Unlock();
    cible.Unlock();
  }
  void TearDown() override {
    InstalleServicesPers(nullptr);
    DeleteBufPers();
    ServicesElements::Installer(nullptr);
    source.Unlock();
    cible.Unlock();
    ElemBase::AtExit();
    BaseDD::AtExit();
  }

  // Every layer of the base put to the state.
  static void Etats(BaseDD& b, int16_t etat) {
    LCalque* l = b.GetListeCalque();
    for (uint32_t i = 1; i <= l->GetNbElem(); ++i)
      static_cast<ECalque*>(l->GetElement(i))->SetState(etat);
    l->Unlock();
  }
  static bool TousActifs(BaseDD& b) {
    LCalque* l = b.GetListeCalque();
    bool ok = l->GetNbElem() > 0;
    for (uint32_t i = 1; i <= l->GetNbElem(); ++i)
      ok = ok && static_cast<ECalque*>(l->GetElement(i))->GetState() == 1;
    l->Unlock();
    return ok;
  }

  ServicesDessin fElements;
  ServicesPersResultats fServices;
  BaseDD source, cible;
};

// Two segments of a result become two segment elements; the source's layers come along, every
// one active whatever its state in the source. Without an output group nothing is written.
TEST_F(PersVersBaseTest, TheResultAndActiveLayersOrNothing) {
  ASSERT_NE(source.GetListeCalque()->AddECalque("Cache"), 0u);
  source.GetListeCalque()->Unlock();
  Etats(source, 0);
  PrmPers vide;
  EXPECT_EQ(PersToBaseDD(source, &cible, &vide, nullptr, nullptr), -1);
  EXPECT_EQ(cible.GetNbElem(), 0u);
  EXPECT_FALSE(cible.IsModified());

  PrmPers prm;
  prm.RAZTailles();
  prm.AjusteTailles();
  ArenePers arene;
  ASSERT_TRUE(arene.Reserve(prm.GetTaillePlace()));
  prm.SetPlace(arene.fZone.get(), arene.fTaille);
  Attribut a;
  a.Init();
  prm.GetObjet()->AjouteSeg(XPoint3(0, 0, 0), XPoint3(1000, 0, 0), a);
  prm.GetObjet()->AjouteSeg(XPoint3(0, 0, 0), XPoint3(0, 1000, 0), a);
  EXPECT_EQ(PersToBaseDD(source, &cible, &prm, nullptr, nullptr), 0);
  uint32_t segments = 0;
  for (uint32_t i = 1; i <= cible.GetNbElem(); ++i)
    if (ElemBase* e = cible.GetElemBase(i); e != nullptr && e->GetType() == kTypeSegment3)
      ++segments;
  cible.Unlock();
  EXPECT_EQ(segments, 2u);
  EXPECT_EQ(cible.GetListeCalque()->GetNbElem(), source.GetListeCalque()->GetNbElem());
  EXPECT_TRUE(TousActifs(cible));
  EXPECT_TRUE(cible.IsModified());
}

}  // namespace
