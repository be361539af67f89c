// Documents for the perspective tests, built through the element API: box walls and slabs, their
// doors and windows as openings, with the engine started as at launch; and the reading of a
// result: its groups, segments and faces, and the visible pieces of its segments.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "elements/building/BlocEssai.h"
#include "elements/building/Ouv.h"
#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmPers.h"
#include "perspective/ParcoursPers.h"

#include "Raccourcis.h"

namespace pers_essai {

using Piece = std::array<XPoint3, 2>;

// A context asking for segments (and faces), seen from a point eye.
inline PrmPers Contexte(const XPoint3& oeil, bool faces = false) {
  PrmPers prm;
  prm.SetFiltre(true, faces, false, false);
  PVec3 o;
  o.Init(oeil);
  o.SetPoint();
  prm.SetObs(o);
  return prm;
}

// On the given fixture of blocks (the plain one, or one that also makes libraries).
template <class Base>
class DocumentPersSur : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    ASSERT_EQ(InitPers(), 0);
  }
  void TearDown() override {
    FinPers();
    PVX::InitEpsilon(1.0);
    PVL::InitEpsilon(1);
    XPlan::InitEcart(0.0);
    LPlan::InitEcart(0);
    Base::TearDown();
  }

  // A box block between the corners a and b.
  uint32_t Bloc3D(const XPoint3& a, const XPoint3& b) { return this->AjouterBoite(a, b); }

  // An opening through the wall, from u0 to u1 along its length and z0 to z1 in height; the wall
  // runs along x (its thickness from y0 to y1) or along y (thickness from x0 to x1).
  uint32_t Ouverture(uint32_t mur, bool selonX, double e0, double e1, double u0, double u1,
                     double z0, double z1, bool sansTableau = false) {
    XPoint3 bas[4], haut[4];
    const double u[4] = {u0, u1, u1, u0};
    const double e[4] = {e0, e0, e1, e1};
    for (int i = 0; i < 4; ++i) {
      bas[i] = selonX ? XPoint3(u[i], e[i], z0) : XPoint3(e[i], u[i], z0);
      haut[i] = selonX ? XPoint3(u[i], e[i], z1) : XPoint3(e[i], u[i], z1);
    }
    return this->Ajouter(kTypeOuverture, sizeof(Ouv), [&](ElemBase* o) {
      static_cast<Ouv*>(o)->IOuv(bas, haut, &this->base, nullptr, 0, mur);
      static_cast<Ouv*>(o)->SetOuvSansTab(sansTableau ? 1 : 0);
    });
  }

  // n x n rooms of 5 m, walls 0.2 m thick and 2.5 m high, two windows in each; `apresMur` hears
  // of each wall's first corner, in metres, once the wall and its windows are added.
  void Batiment(int n, const std::function<void(double x, double y)>& apresMur = {}) {
    constexpr double kM = 100000.0;  // one metre
    auto mur = [&](double x0, double y0, double x1, double y1, bool selonX) {
      const uint32_t id = Bloc3D(XPoint3(x0 * kM, y0 * kM, 0), XPoint3(x1 * kM, y1 * kM, 2.5 * kM));
      const double debut = selonX ? x0 : y0;
      for (double d : {0.5, 2.9})
        Ouverture(id, selonX, (selonX ? y0 : x0) * kM, (selonX ? y1 : x1) * kM, (debut + d) * kM,
                  (debut + d + 1.4) * kM, 0.8 * kM, 2.0 * kM);
      if (apresMur) apresMur(x0, y0);
    };
    for (int i = 0; i <= n; ++i)
      for (int j = 0; j < n; ++j) {
        mur(5.0 * j, 5.0 * i, 5.0 * j + 4.8, 5.0 * i + 0.2, true);
        mur(5.0 * i, 5.0 * j + 0.2, 5.0 * i + 0.2, 5.0 * j + 5.0, false);
      }
  }
};

using DocumentPers = DocumentPersSur<building_essai::BaseBlocs>;

// Every object of a group, nested groups walked through (depth first, in member order).
inline void Parcourt(PersGroupe& g, const std::function<void(PersObj&, int32_t)>& f,
                     int32_t profondeur = 0) {
  PersObj* m = g.GetFirst();
  for (int32_t i = 0; i < g.GetNbElem(); ++i, m = g.GetNext(m)) {
    f(*m, profondeur);
    if (m->IsType(kTypePersGroupe)) Parcourt(static_cast<PersGroupe&>(*m), f, profondeur + 1);
  }
}

inline int32_t Nombre(PersGroupe& g, int32_t type) {
  int32_t n = 0;
  Parcourt(g, [&](PersObj& o, int32_t) { n += o.IsType(type) && !o.EstVide() ? 1 : 0; });
  return n;
}

// The visible pieces of the result's segments.
inline std::vector<Piece> Pieces(PersGroupe& g) {
  std::vector<Piece> vus;
  Parcourt(g, [&](PersObj& o, int32_t) {
    if (!o.IsType(kTypePersSeg) || o.EstVide()) return;
    auto& s = static_cast<PersSeg&>(o);
    for (int32_t j = 0; j < s.GetNbSousElement(); ++j)
      vus.push_back({s.GetDebutSousElement(j), s.GetFinSousElement(j)});
  });
  return vus;
}

}  // namespace pers_essai
