// The out-of-line parts of the record header: the destructors that anchor the dispatch tables and
// the header set-up of Init(capacity).
#include "hiddenline/PersElem.h"

PersElem::~PersElem() = default;

void PersElem::InitEntete(uint32_t taille, uint32_t capacite) {
  fNbElem = 0;
  fTaille = taille;
  SetTaille(capacite);
}

PTaille::~PTaille() = default;
