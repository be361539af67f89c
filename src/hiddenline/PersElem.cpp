// The out-of-line parts of the record header: the destructor that anchors the dispatch table of the
// size-only records and the header set-up of Init(capacity).
#include "hiddenline/PersElem.h"

void PersElem::InitEntete(uint32_t taille, uint32_t capacite) {
  fNbElem = 0;
  fTaille = taille;
  SetTaille(capacite);
}

PTaille::~PTaille() = default;
