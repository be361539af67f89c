// Adding a record to a list of named records through its dialog: the first erased record, whose
// place and ID a new record takes, and the placing of the record once edited.
#pragma once

#include <cstdint>

#include "database/ECalque.h"
#include "foundation/Liste.h"
#include "foundation/Messages.h"

// The ID of the first erased record of the list, 0 when there is none; the locks taken to look
// stay on the list.
inline uint32_t PremierEfface(Liste& liste) {
  const uint32_t nb = liste.GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id)
    if (liste.GetElement(id)->EstEffacable()) return id;
  return 0;
}

// Places `nouveau`, a record of class E just edited, in the list: refused (false, after the
// question that the name exists) when a record already has its name; otherwise copied over the
// erased record `efface`, which keeps its ID, or appended when efface is 0 (*id is then the ID
// given, 0 when the list could not grow), and the list is marked modified. The list is left
// unlocked.
template <class E>
bool PoserNouveau(Liste& liste, E& nouveau, uint32_t efface, uint32_t* id) {
  *id = 0;
  if (liste.ExisteElem(&nouveau) != 0) {
    liste.Unlock();
    Question1(kMessageNomExiste);
    return false;
  }
  *id = efface;
  if (efface == 0) {
    *id = liste.Ajouter(&nouveau);
  } else {
    E* ancien = static_cast<E*>(liste.GetElement(efface));
    *ancien = nouveau;
    ancien->SetID(efface);
  }
  liste.Modified(1);
  liste.Unlock();
  return true;
}
