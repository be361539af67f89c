// The system colour table (resource 'clut' 8): colour indexes become 0x00RRGGBB values here, for the
// file stream's colour mapping and for the default colours of parameter blocks and elements.
#pragma once

#include <cstdint>

// The colour of entry `index` of the system colour table as 0x00RRGGBB, from the high bytes of its
// channels; 0 (black) when the index is outside the table or the table is missing.
uint32_t ColorFromClut(int32_t index);
