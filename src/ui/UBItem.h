// What every value-bound dialog item shares: the callback type, the writing of integers into a
// bound value through the value's own kind, the copy of a view's template state for clones, and the
// registration of every item class by name and signature (InitUBItem) with the module's static
// state.
#pragma once

#include <cstdint>

#include "platform/framework/View.h"

class EValue;

// The callback of an item: receives the item itself.
using ProcItem = void (*)(void*);

// Registers the item classes with the framework's view registry; a second call does nothing.
void InitUBItem();
bool UBItemEnregistres();

// Where the layer list's name dialog was last left; (0, 0) until it has been placed.
struct PointLong {
  int32_t h = 0;
  int32_t v = 0;
};
extern PointLong gCalqueEditLocation;

// The tick of the last change made by any changing static text (one for all of them).
extern uint32_t gDernierTickTexte;

// The number held by a value of the long or short kinds (either sign), exactly; 0 for other kinds.
int64_t LireEntier(EValue* valeur);
// Writes n into a value of the long or short kinds through the value's own Set, so that its kind,
// its sign and its limits stay (n is brought within the kind's range, then within the limits).
// False, nothing written, for other kinds.
bool EcrireEntier(EValue* valeur, int64_t n);

// Whether the Option key counts as held: its state, inverted when the application preferences
// ask for it ('iopt').
bool IsKivOptionKeyDown();

// Gives `vers` the template state of `de` (identifier, signature, frame, settings, shown and
// enabled state, a control's value, range and text): the framework part of a clone.
void CopierVue(const platform::View& de, platform::View& vers);
