// The selection lifted for the time of an output: paper and the files written for other programs
// show every element in its own colour, without the selection's colour, markers or boxes, whatever
// the screen had selected. The selection comes back as it was, also when the output is left by an
// exception.
#pragma once

#include <cstdint>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"

class SelectionLevee {
 public:
  explicit SelectionLevee(BaseDD& base) : fBase(base) {
    Parcourir([this](uint32_t id, ElemBase& e) {
      if (!e.Is(kElemSelect)) return;
      e.FlagOFF(kElemSelect);
      fLevees.push_back(id);
    });
  }
  ~SelectionLevee() {
    size_t i = 0;
    Parcourir([&](uint32_t id, ElemBase& e) {
      if (i < fLevees.size() && fLevees[i] == id) {
        e.FlagON(kElemSelect);
        ++i;
      }
    });
  }
  SelectionLevee(const SelectionLevee&) = delete;
  SelectionLevee& operator=(const SelectionLevee&) = delete;

 private:
  // f(id, element) over every element, the list's locks left as found.
  template <class F>
  void Parcourir(F f) {
    const bool verrouille = fBase.IsLocked();
    const uint32_t n = fBase.GetNbElem();
    for (uint32_t id = 1; id <= n; ++id)
      if (ElemBase* e = fBase.GetElemBase(id)) f(id, *e);
    if (!verrouille) fBase.Unlock();
  }

  BaseDD& fBase;
  std::vector<uint32_t> fLevees;
};
