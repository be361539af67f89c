// The system colour table looked up in the resource bundle.
#include "foundation/Palette.h"

#include "platform/Resources.h"

uint32_t ColorFromClut(int32_t index) {
  const platform::ColorTable* table = platform::ResourceBundle::shared().findColorTable(8);
  if (table == nullptr || index < 0 || static_cast<size_t>(index) >= table->entries.size()) return 0;
  const platform::ColorEntry& e = table->entries[static_cast<size_t>(index)];
  return (static_cast<uint32_t>(e.red >> 8) << 16) | (static_cast<uint32_t>(e.green >> 8) << 8) |
         static_cast<uint32_t>(e.blue >> 8);
}
