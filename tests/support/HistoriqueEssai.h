// A construction history written into an element as the tools record one: the function, then the
// construction points and the parameters, each numbered from 1.
#pragma once

#include <cstdint>
#include <vector>

#include "database/ElemBase.h"
#include "database/Historique.h"
#include "database/PntC.h"

namespace kivtest {

// The room such a history takes after the element's fixed fields.
inline uint32_t PlaceHistorique(const std::vector<PntC>& points,
                                const std::vector<double>& params = {}) {
  return Historique::GetTaille(static_cast<uint32_t>(points.size()),
                               static_cast<uint32_t>(params.size()));
}

// Gives e a new history of function fn holding the points and the parameters; the history.
inline Historique* EcrireHistorique(ElemBase* e, uint32_t fn, const std::vector<PntC>& points,
                                    const std::vector<double>& params = {}) {
  const uint32_t n = static_cast<uint32_t>(points.size());
  const uint32_t m = static_cast<uint32_t>(params.size());
  Historique* h = nullptr;
  e->GetNewHistorique(&h, fn, n, m);
  for (uint32_t i = 0; i < n; ++i) h->SetPntC(points[i], i + 1);
  for (uint32_t j = 0; j < m; ++j) h->SetParam(params[j], j + 1);
  return h;
}

}  // namespace kivtest
