// The system colour table (resource 'clut' 8) and the system's colour indexes: indexes 0..15 are
// the sixteen base colours, 16..255 the remaining entries of the table in table order. Colours
// leave here as packed 0x00RRGGBB values, for the file stream's colour mapping and for the default
// colours of parameter blocks and elements. The mapping is built on first use from the bundle's
// table.
#pragma once

#include <cstdint>

// A platform colour: three 16-bit channels.
struct RGBColour {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

// The colour of colour index `index` (base colours first) as 0x00RRGGBB; 0 when the table is
// missing or the index is outside 0..255.
uint32_t ColorFromClut(int32_t index);

// A stored value as a packed colour: above 255 it already is one; 0..255 is an entry of the table,
// turned into its packed colour (0 when the table is missing or has no such entry).
uint32_t Index2BColor(uint32_t value);

// The same conversion, applied only to colours of files of colour format 2 or older.
uint32_t TestIndex2BColor(uint32_t value, uint32_t fileVersion);

// The entry of colour table `tableId` nearest to a platform colour (first exact match, else the
// first entry at the smallest distance); 255 when the table cannot be read. The last query is
// cached.
int32_t HVColor2Index(const RGBColour& colour, int16_t tableId);

// The platform colour of an entry of the table; black when the table is missing or the entry is not
// in it.
RGBColour HVIndex2Color(uint32_t entry);

// Packed colour <-> platform colour (channels widened by 257, narrowed to their high byte).
uint32_t RGBColor2BColor(const RGBColour& colour);
RGBColour BColor2RGBColor(uint32_t packed);

// The mapping between colour indexes and table entries (gToClut / gFromClut), built from the table
// on first use; tests that load another bundle rebuild it.
const uint8_t* ToClutTable();
const uint8_t* FromClutTable();
void ResetColourMapping();
