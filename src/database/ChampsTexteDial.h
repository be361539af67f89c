// The fields of the database's record dialogs: the values that a dialog reply gives back for its
// items, as the records' Edit methods take them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/Dialogs.h"

// The value item `item` took in a dialog reply; null when the reply holds none.
const platform::ItemValue* ValeurRendue(const platform::DialogReply& reply, uint32_t item);
// Its text; empty when the reply holds none.
std::string TexteRendu(const platform::DialogReply& reply, uint32_t item);
// The decimal number typed in the item; `defaut` when the reply holds none or its text is not a
// whole number in [min, max].
int32_t NombreRendu(const platform::DialogReply& reply, uint32_t item, int32_t min, int32_t max,
                    int32_t defaut);
