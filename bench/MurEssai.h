// A wall for the benchmarks: wall i of a grid `parLigne` walls wide, 5 m long, 20 cm thick and
// 2.5 m high, built from its history of three points and seven parameters and added to the base.
#pragma once

#include <cstdint>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "elements/building/Bloc.h"
#include "elements/building/Building.h"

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
