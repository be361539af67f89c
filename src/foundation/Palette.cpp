// Colour indexes and the system colour table looked up in the resource bundle.
//
// The mapping: each base colour k takes the table entry nearest to it; the positions 16..255 then
// take the table's entries in increasing order, skipping those already used, so that every entry
// has one colour index (when two base colours share an entry, the last positions stay 0). The
// inverse table gives each entry its colour index.
#include "foundation/Palette.h"

#include <cmath>

#include "platform/Resources.h"

namespace {

constexpr uint8_t kBaseColours[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xBB}, {0x00, 0xBB, 0x00}, {0x00, 0xBB, 0xBB},
    {0xBB, 0x00, 0x00}, {0xBB, 0x00, 0xBB}, {0xBB, 0xBB, 0x00}, {0xCC, 0xCC, 0xCC},
    {0x66, 0xCC, 0xCC}, {0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}, {0x00, 0xFF, 0xFF},
    {0xFF, 0x00, 0x00}, {0xFF, 0x00, 0xFF}, {0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF},
};

uint8_t gToClut[256];
uint8_t gFromClut[256];
bool gMappingBuilt = false;

struct CachedQuery {
  RGBColour colour{0xFFFF, 0xFFFF, 0xFFFF};
  int16_t tableId = -1;
  int32_t answer = -1;
} gCache;

const platform::ColorTable* SystemTable(int16_t id = 8) {
  return platform::ResourceBundle::shared().findColorTable(id);
}

void BuildMapping() {
  for (int k = 0; k < 16; ++k) {
    const RGBColour c{static_cast<uint16_t>(kBaseColours[k][0] * 257),
                      static_cast<uint16_t>(kBaseColours[k][1] * 257),
                      static_cast<uint16_t>(kBaseColours[k][2] * 257)};
    gToClut[k] = static_cast<uint8_t>(HVColor2Index(c, 8));
  }
  for (int i = 16; i < 256; ++i) gToClut[i] = 0;
  int j = 16;
  for (int c = 0; c < 256 && j < 256; ++c) {
    bool used = false;
    for (int p = 0; p < j && !used; ++p) used = gToClut[p] == c;
    if (!used) gToClut[j++] = static_cast<uint8_t>(c);
  }
  for (int i = 0; i < 256; ++i) gFromClut[i] = 0;
  gFromClut[gToClut[0]] = 0;
  for (int k = 1; k < 256; ++k) gFromClut[gToClut[k]] = static_cast<uint8_t>(k);
  gMappingBuilt = true;
}

void EnsureMapping() {
  if (!gMappingBuilt) BuildMapping();
}

}  // namespace

uint32_t RGBColor2BColor(const RGBColour& c) {
  return (static_cast<uint32_t>(c.red >> 8) << 16) | (static_cast<uint32_t>(c.green >> 8) << 8) |
         static_cast<uint32_t>(c.blue >> 8);
}

RGBColour BColor2RGBColor(uint32_t packed) {
  return RGBColour{static_cast<uint16_t>(((packed >> 16) & 0xFF) * 257),
                   static_cast<uint16_t>(((packed >> 8) & 0xFF) * 257),
                   static_cast<uint16_t>((packed & 0xFF) * 257)};
}

RGBColour HVIndex2Color(uint32_t entry) {
  const platform::ColorTable* table = SystemTable();
  if (table == nullptr || entry >= table->entries.size()) return RGBColour{0, 0, 0};
  const platform::ColorEntry& e = table->entries[entry];
  return RGBColour{e.red, e.green, e.blue};
}

int32_t HVColor2Index(const RGBColour& colour, int16_t tableId) {
  if (gCache.tableId == tableId && gCache.colour.red == colour.red &&
      gCache.colour.green == colour.green && gCache.colour.blue == colour.blue) {
    return gCache.answer;
  }
  int32_t answer = 255;
  if (const platform::ColorTable* table = SystemTable(tableId)) {
    int64_t best = 0x7FFFFFFF;
    for (size_t i = 0; i < table->entries.size() && i < 256; ++i) {
      const platform::ColorEntry& e = table->entries[i];
      const double dr = static_cast<double>(colour.red) - e.red;
      const double dg = static_cast<double>(colour.green) - e.green;
      const double db = static_cast<double>(colour.blue) - e.blue;
      const int64_t d = static_cast<int64_t>(std::sqrt(dr * dr + dg * dg + db * db));
      if (d == 0) {
        answer = static_cast<int32_t>(i);
        break;
      }
      if (d < best) {
        best = d;
        answer = static_cast<int32_t>(i);
      }
    }
  }
  gCache.colour = colour;
  gCache.tableId = tableId;
  gCache.answer = answer;
  return answer;
}

uint32_t Index2BColor(uint32_t value) {
  if (value > 255) return value;
  const platform::ColorTable* table = SystemTable();
  if (table == nullptr || value >= table->entries.size()) return 0;
  return RGBColor2BColor(HVIndex2Color(value));
}

uint32_t TestIndex2BColor(uint32_t value, uint32_t fileVersion) {
  return fileVersion <= 2 ? Index2BColor(value) : value;
}

uint32_t ColorFromClut(int32_t index) {
  if (index < 0 || index > 255 || SystemTable() == nullptr) return 0;
  EnsureMapping();
  const uint8_t entry = gToClut[index];
  const platform::ColorTable* table = SystemTable();
  if (entry >= table->entries.size()) return 0;
  return RGBColor2BColor(HVIndex2Color(entry));
}

const uint8_t* ToClutTable() {
  EnsureMapping();
  return gToClut;
}

const uint8_t* FromClutTable() {
  EnsureMapping();
  return gFromClut;
}

void ResetColourMapping() {
  gMappingBuilt = false;
  gCache = CachedQuery{};
}
