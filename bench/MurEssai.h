// A wall for the benchmarks: wall i of a grid `parLigne` walls wide, 5 m long, 20 cm thick and
// 2.5 m high, built from its history of three points and seven parameters and added to the base.
#pragma once

#include <cstdint>

#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"
#include "elements/building/Ouv.h"

inline void AjouterMur(BaseDD& base, uint32_t i, uint32_t parLigne) {
  const uint32_t taille = sizeof(Bloc) + Historique::GetTaille(3, 7);
  Bloc* b = new (base.GetNouveau(taille)) Bloc;
  b->IBloc(&base, nullptr);
  b->SetTaille(taille);
  b->SetTailleMax(taille);
  Historique* h = nullptr;
  b->GetNewHistorique(&h, kFnBlocMur, 3, 7);
  const XPoint3 p1(1000000.0 * (i % parLigne), 1000000.0 * (i / parLigne), 0);
  const XPoint3 p2 = p1 + XVecteur3(500000, 100000.0 * (i % 3), 0);
  const XVecteur3 v(0, 0, 1000);
  PntC a, c, n;
  a.Init(&p1);
  c.Init(&p2);
  n.Init(&v);
  h->SetPntC(a, 1);
  h->SetPntC(c, 2);
  h->SetPntC(n, 3);
  const double params[7] = {20000, 0, 250000, 1.0 + i % 3, 0, 0, 0};
  for (uint32_t k = 0; k < 7; ++k) h->SetParam(params[k], k + 1);
  b->ExecuteHistos();
  base.AjouterElement(b, 0, 0);
  base.Unlock();
}

// An element of the n × n building added to the base: a block from its two outlines, or an opening
// of the wall `mur` from its own.
inline uint32_t AjouterBlocOuOuverture(BaseDD& base, uint32_t code, uint32_t place, const XPoint3* bas,
                                       const XPoint3* haut, uint32_t mur) {
  base.Unlock();
  ElemBase* e = ConstruireElem(base.GetNouveau(place), code);
  e->IElemBase(&base, nullptr);
  e->SetTailleMax(place);
  if (code == kTypeOuverture)
    static_cast<Ouv*>(e)->IOuv(bas, haut, &base, nullptr, 0, mur);
  else
    static_cast<Bloc*>(e)->SetPtBasHaut(bas, haut);
  e->SetTailleMax(e->GetTaille());
  base.AjouterElement(e, 0, 0);
  const uint32_t id = e->GetID();
  e->ClnMajFrere();
  base.Unlock();
  return id;
}

// A wall of the n × n building, 2.5 m high, and its two windows 1.4 m wide from 0.8 to 2 m, along
// x (`selonX`) or along y; coordinates in metres.
inline void MurFenetres(BaseDD& base, double x0, double y0, double x1, double y1, bool selonX) {
  auto M = [](double x, double y, double z) {
    constexpr double kMetre = 100000.0;
    return XPoint3(x * kMetre, y * kMetre, z * kMetre);
  };
  const XPoint3 bas[4] = {M(x0, y0, 0), M(x0, y1, 0), M(x1, y1, 0), M(x1, y0, 0)};
  const XPoint3 haut[4] = {M(x0, y0, 2.5), M(x0, y1, 2.5), M(x1, y1, 2.5), M(x1, y0, 2.5)};
  const uint32_t mur = AjouterBlocOuOuverture(base, kTypeBloc, sizeof(Bloc), bas, haut, 0);
  const double debut = selonX ? x0 : y0;
  for (double d : {0.5, 2.9}) {
    const double a = debut + d, b = a + 1.4;
    const double u[4] = {a, b, b, a};
    const double e[4] = {selonX ? y0 : x0, selonX ? y0 : x0, selonX ? y1 : x1, selonX ? y1 : x1};
    XPoint3 ob[4], oh[4];
    for (int i = 0; i < 4; ++i) {
      ob[i] = selonX ? M(u[i], e[i], 0.8) : M(e[i], u[i], 0.8);
      oh[i] = selonX ? M(u[i], e[i], 2.0) : M(e[i], u[i], 2.0);
    }
    AjouterBlocOuOuverture(base, kTypeOuverture, sizeof(Ouv), ob, oh, mur);
  }
}

// The n × n building: rooms 5 m square, walls 4.8 m × 0.2 m with their two windows each.
inline void GrilleMurs(BaseDD& base, int n) {
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j < n; ++j) {
      MurFenetres(base, 5.0 * j, 5.0 * i, 5.0 * j + 4.8, 5.0 * i + 0.2, true);
      MurFenetres(base, 5.0 * i, 5.0 * j + 0.2, 5.0 * i + 0.2, 5.0 * j + 5.0, false);
    }
  base.Unlock();
}
