/*
 * Passes the tests' calls to the walk's own retry and shared atomics.
 */
#include "support/PersEssai.h"

#include "perspective/ParcoursInterne.h"

int16_t CalculAvecReprise(PrmPers& prm, ArenePers& arene, const std::function<void()>& passe) {
  return parcours::AvecReprise(
      prm,
      [&](uint32_t octets) {
        // A refused reservation reaches the retry as null.
        return arene.Reserve(octets) ? arene.GetPlace() : nullptr;
      },
      passe);
}

// Not restored here: storing SIZE_MAX ends the halving.
void EstimesCourtsEssai(size_t premier) { parcours::gEstimesCourts.store(premier); }
size_t LaissesAppelantEssai() { return parcours::gLaissesAppelant.load(); }
