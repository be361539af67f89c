// Adding an element of any class to a database in the tests: the record is made in place in the
// database's block, set by the caller, added and, when asked, linked into its owners' chains.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "database/BaseDD.h"

namespace kivtest {

// Builds a C in a new record of `base`, lets `init` set it, adds it and (when `lier`) links it
// into its owners' child chains; its ID. The database is left unlocked.
template <class C, class Init>
uint32_t AjouterConstruit(BaseDD& base, Init init, bool lier = true) {
  base.Unlock();  // a locked list cannot grow
  void* place = base.GetNouveau(sizeof(C));
  EXPECT_NE(place, nullptr);
  C* e = new (place) C;
  e->IElemBase(&base, nullptr);
  init(e);
  e->SetTailleMax(e->GetTaille());
  EXPECT_EQ(base.AjouterElement(e, 0, 0), 0);
  const uint32_t id = e->GetID();
  if (lier) e->ClnMajFrere();
  base.Unlock();
  return id;
}

}  // namespace kivtest
