// Helpers of the drafting tests: a database with the element kinds registered and the drafting
// services installed, and elements added with or without a history.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/building/Building.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/ContourPiece.h"
#include "elements/drafting/Drafting.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "foundation/BilanPers.h"
#include "geometry/Geo3D.h"
#include "geometry/XPlan.h"
#include "support/HistoriqueEssai.h"

namespace dessin_essai {

inline ::testing::AssertionResult Proche(const XPoint3& a, const XPoint3& b, double tol = 1e-6) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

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
// A free point that names an element (the tools' click on an element).
inline PntC Sur(const XPoint3& p, uint32_t id) {
  PntC c;
  c.Init(&p);
  c.SetId1(id);
  return c;
}

// One sub-element of a stored block.
struct SousEl {
  int16_t type;
  int16_t n;
  std::vector<XPoint3> pts;
};

class BaseDessin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BaseDD::AtLaunch(), 0);
    ASSERT_EQ(ElemBase::AtLaunch(), 0);
    ASSERT_EQ(BuildingAtLaunch(), 0);
    ASSERT_EQ(DraftingAtLaunch(), 0);
    ServicesElements::Installer(&fServices);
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

  uint32_t AjouterSegment(const XPoint3& a, const XPoint3& b) {
    return Ajouter(kTypeSegment3, sizeof(Segment3), [&](ElemBase* e) {
      static_cast<Segment3*>(e)->SetPt1(&a);
      static_cast<Segment3*>(e)->SetPt2(&b);
    });
  }
  uint32_t AjouterCercle(const XPoint3& d, const XPoint3& f, const XPoint3& i, bool entier) {
    return Ajouter(kTypeCercle, sizeof(Cercle), [&](ElemBase* e) {
      auto* c = static_cast<Cercle*>(e);
      c->SetPDep(&d);
      c->SetPFin(&f);
      c->SetPInter(&i);
      if (entier) c->FlagON(kCercleEntier);
    });
  }

  // An element of the kind whose history has function fn with these points and parameters, run
  // once before it is added; its ID.
  uint32_t AjouterHisto(uint32_t code, uint32_t taille, uint32_t fn,
                        const std::vector<PntC>& points, const std::vector<double>& params,
                        int16_t* resultat = nullptr) {
    const uint32_t total = taille + kivtest::PlaceHistorique(points, params);
    int16_t r = 0;
    const uint32_t id = Ajouter(code, total, [&](ElemBase* e) {
      e->SetTaille(total);
      r = e->ExecuteHisto(kivtest::EcrireHistorique(e, fn, points, params));
    });
    if (resultat != nullptr) *resultat = r;
    return id;
  }

  // An element of the kind built in a new record of `place` bytes, set up by init and added; its
  // ID. The record is then cut to the element's size, or keeps its whole room when garderPlace.
  template <class Init>
  uint32_t Ajouter(uint32_t code, uint32_t place, Init init, bool garderPlace = false) {
    base.Unlock();
    void* lieu = base.GetNouveau(place);
    EXPECT_NE(lieu, nullptr);
    ElemBase* e = ConstruireElem(lieu, code);
    e->IElemBase(&base, nullptr);
    e->SetTailleMax(place);
    init(e);
    if (!garderPlace) e->SetTailleMax(e->GetTaille());
    EXPECT_EQ(base.AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    base.Unlock();
    return id;
  }

  // A contour (or room) of one polyline through pts with the given flags.
  uint32_t AjouterContour(const std::vector<XPoint3>& pts, uint32_t flags,
                          uint32_t code = kTypeContour) {
    return AjouterBloc({{kSousElPolyligne, static_cast<int16_t>(pts.size()), pts}}, flags, code);
  }

  uint32_t AjouterBloc(const std::vector<SousEl>& bloc, uint32_t flags,
                       uint32_t code = kTypeContour) {
    uint32_t place = code == kTypeContour ? sizeof(Contour) : sizeof(ContourPiece);
    for (const SousEl& s : bloc) place += 4 + 24 * static_cast<uint32_t>(s.pts.size());
    return Ajouter(
        code, place,
        [&](ElemBase* e) {
          auto* c = static_cast<Contour*>(e);
          for (const SousEl& s : bloc) {
            EXPECT_EQ(c->AddNewType(s.type, s.n), 0);
            for (const XPoint3& p : s.pts) EXPECT_EQ(c->AddPt(&p), 0);
          }
          c->SetTaille(c->CalculTailleSansHist());
          c->FlagOFF(kContourFerme | kContourRempli | kContourOption | kContourTrace |
                     kContourCouleurInt);
          c->FlagON(flags);
          c->CalculEncombrement();
        },
        true);
  }

  Segment3* Seg(uint32_t id) { return static_cast<Segment3*>(base.GetElemBase(id)); }
  Cercle* Cer(uint32_t id) { return static_cast<Cercle*>(base.GetElemBase(id)); }
  PntB* Pnt(uint32_t id) { return static_cast<PntB*>(base.GetElemBase(id)); }

  ServicesDessin fServices;
  BaseDD base;
};

}  // namespace dessin_essai
