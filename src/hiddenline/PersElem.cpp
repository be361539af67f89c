// The out-of-line parts of the record header: the destructors that anchor the dispatch tables, the
// header set-up of Init(capacity) and the commit of a member.
#include "hiddenline/PersElem.h"

PersElem::~PersElem() = default;

void PersElem::InitEntete(uint32_t taille, uint32_t capacite) {
  fNbElem = 0;
  fTaille = taille;
  SetTaille(capacite);
}

bool PersElem::AjouteMembre(PersElem& membre) {
  const uint32_t taille = membre.GetTaille();
  if (IsNotTailleDispo(taille)) return false;
  fTaille = GetTaille() + taille;
  ++fNbElem;
  return true;
}

PTaille::~PTaille() = default;
