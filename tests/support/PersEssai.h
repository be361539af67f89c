// What the tests of the perspective walk reach beneath the driver: the element pass made with the
// driver's retry in an arena of the test's own, and the objects' estimates made short on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "perspective/ParcoursPers.h"

class PrmPers;

// The arena laid out from the context's totals and the pass run in it; when the pass had records
// refused for lack of room, laid out again with every area doubled and the pass run once more.
// kPersFait, kPersTropPetit (the second result kept), kPersSansMemoire or kPersArret.
int16_t CalculAvecReprise(PrmPers& prm, ArenePers& arene, const std::function<void()>& passe);

// For the tests of the element pass on the threads: from the premier-th admitted element on, the
// objects' estimates the chunks' rooms are laid out from are halved, as for elements that build
// more than their estimates (SIZE_MAX, the default: none).
void EstimesCourtsEssai(size_t premier);
// The elements of the workers' kinds the last element pass left to the calling thread.
size_t LaissesAppelantEssai();
