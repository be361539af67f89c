// A new element made by a tool: its room reserved in the database with room for its history, and
// the history written (function number, point references, parameters) before it is replayed; and
// whether a click can be placed on the working plane at all.
#pragma once

#include <cstdint>

class BaseDD;
class ElemBase;
class PntC;
class TDessin;
class XPoint2;

// Room for an element of type `type` whose own part takes `fixe` bytes, followed by a history of
// `nbRefs` point references and `nbParams` parameters: the element constructed there, its size and
// its room set to the whole; null, the database unlocked, when the database refuses the room.
ElemBase* ReserverElement(BaseDD& base, uint32_t type, uint32_t fixe, uint32_t nbRefs,
                          uint32_t nbParams);

// The element's new history: function `fonction`, the references and the parameters in order;
// false, the database unlocked, when the element cannot take it.
bool EcrireHistorique(BaseDD& base, ElemBase& e, uint32_t fonction, const PntC* refs,
                      uint32_t nbRefs, const double* params, uint32_t nbParams);

