// Helpers of the building tests: blocks built on the stack or in a database, corner comparisons
// and the last anomaly code recorded by the coherence check.
#pragma once

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "elements/building/MultiFace.h"
#include "foundation/BilanPers.h"
#include "geometry/XPlan.h"
#include "support/HistoriqueEssai.h"

namespace building_essai {

inline void PrintTo(const XPoint3& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ", " << p.z << ")";
}

inline ::testing::AssertionResult Proche(const XPoint3& a, const XPoint3& b, double tol = 1e-6) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// The eight stored corners, bottom then top.
struct Coins {
  XPoint3 c[8];
  explicit Coins(const BlocGeo& b) {
    for (uint32_t i = 0; i < 4; ++i) {
      c[i] = b.PtBas(i);
      c[4 + i] = b.PtHaut(i);
    }
  }
  bool operator==(const Coins& o) const {
    for (int i = 0; i < 8; ++i)
      if (!(c[i] == o.c[i])) return false;
    return true;
  }
};

// The code of the last anomaly recorded since the register was reset; 0 for none.
inline int32_t DernierBug() {
  const int n = gBilanPers.GetNbType();
  return n == 0 ? 0 : gBilanPers.GetCode(n - 1);
}

// A database with the building elements' start-up done.
class BaseBlocs : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BaseDD::AtLaunch(), 0);
    ASSERT_EQ(ElemBase::AtLaunch(), 0);
    ASSERT_EQ(BuildingAtLaunch(), 0);
    ServicesElements::Installer(&fServices);
    // The near-plane tolerance as the perspective engine's start-up leaves it at launch.
    XPlan::InitEcart(0.1);
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    gBilanPers.Init();
  }
  void TearDown() override {
    ServicesElements::Installer(nullptr);
    base.Unlock();
    ElemBase::AtExit();
    BaseDD::AtExit();
  }

  // A box block, without history.
  uint32_t AjouterBoite(const XPoint3& a, const XPoint3& b) {
    return Ajouter(kTypeBloc, sizeof(Bloc), [&](ElemBase* e) {
      Bloc* bloc = static_cast<Bloc*>(e);
      const Bloc boite(a, b);
      XPoint3 bas[4], haut[4];
      boite.GetCoins(bas, haut);
      bloc->SetPtBasHaut(bas, haut);
    });
  }

  // A block whose history has function fn, the given construction points and parameters; run once
  // before it is added. Its ID (0 when the construction failed).
  uint32_t AjouterHisto(uint32_t fn, const std::vector<PntC>& points,
                        const std::vector<double>& params, int16_t* resultat = nullptr) {
    const uint32_t taille = sizeof(Bloc) + kivtest::PlaceHistorique(points, params);
    int16_t r = 0;
    const uint32_t id = Ajouter(kTypeBloc, taille, [&](ElemBase* e) {
      e->SetTaille(taille);
      kivtest::EcrireHistorique(e, fn, points, params);
      r = e->ExecuteHistos();
    });
    if (resultat != nullptr) *resultat = r;
    return id;
  }

  // The multi-face that stands in for face f of a block, rebuilt once from its history.
  uint32_t AjouterFaceDeBloc(uint32_t bloc, int16_t f) {
    return Ajouter(kTypeMultiFace, MultiFace::CalculTailleMax(), [&](ElemBase* e) {
      auto* mf = static_cast<MultiFace*>(e);
      mf->IMultiFace(&base, nullptr, 0, 0, 0, 0);
      mf->SetIDPere(bloc);
      mf->SetTypeMF(f);
      mf->FlagOFF(kElemSelectionnable);
      mf->FlagON(kElemTardif);
      mf->SetTaille(MultiFace::EvalueTaille(0, 0, 0, 0));
      Historique* h = nullptr;
      mf->GetNewHistorique(&h, kFnMultiFaceBloc, 0, 0);
      mf->SetTailleMax(MultiFace::CalculTailleMax());
      EXPECT_EQ(mf->ExecuteHistos(), 0);
    });
  }

  template <class Init>
  uint32_t Ajouter(uint32_t code, uint32_t place, Init init) {
    base.Unlock();
    void* lieu = base.GetNouveau(place);
    EXPECT_NE(lieu, nullptr);
    ElemBase* e = ConstruireElem(lieu, code);
    e->IElemBase(&base, nullptr);
    e->SetTailleMax(place);
    init(e);
    e->SetTailleMax(e->GetTaille());
    EXPECT_EQ(base.AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    e->ClnMajFrere();
    base.Unlock();
    return id;
  }

  Bloc* GetBloc(uint32_t id) { return static_cast<Bloc*>(base.GetElemBase(id)); }

  ServicesBatiment fServices;
  BaseDD base;
};

inline PntC Libre(const XPoint3& p) {
  PntC c;
  c.Init(&p);
  return c;
}
inline PntC Vecteur(const XVecteur3& v) {
  PntC c;
  c.Init(&v);
  return c;
}

}  // namespace building_essai
