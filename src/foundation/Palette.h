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

// ---- The drawing system's shared buffers and helpers ----

class TMemo;
namespace platform::gfx {
class Surface;
}

// The three fill-area buffers, sized together for n points: buffer 0 holds n 3D points (24 bytes
// each), buffer 1 n plane points (16 bytes each), buffer 2 2n plane points (32 bytes a point), the
// copy of a polygon converted to device coordinates in place. Null while not allocated.
extern TMemo* gBuffer0ForArea;
extern TMemo* gBuffer1ForArea;
extern TMemo* gBuffer2ForArea;

// Makes sure the buffers hold n points each: nothing happens when all three already hold more
// than n; otherwise all three are made anew, never smaller than they were. 0, or 512 when a block
// cannot be had (then no buffer is left).
int16_t AllouerBuffersFillArea(int32_t n);
void LibererBuffersFillArea();
// Capacity of buffer 2 in plane points (its size / 16); 0 when it does not exist.
int32_t GetNBPointsMaxContour();

// The platform beep, n times.
void MainSysBeep(int16_t n);

// Set by the printing code: comment lines go into the PostScript sent to the printer.
extern bool PS_PUT_COMMENT;

// One line of PostScript sent to the current port as picture comment 192: formatted into the
// caller's relocatable buffer (cut to its size, locked for the call). A comment line (flag set) is
// sent only while PS_PUT_COMMENT is set and starts with "%--KPW--". Returns the length sent, 0 when
// nothing was.
int32_t MyPicComment(char** buffer, uint8_t comment, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Cell drawer of a coloured pattern: fills the 10 by 10 cell, as four 5 by 5 squares, in the
// context's current fill colour.
void MyDrawColoredPattern(void* info, platform::gfx::Surface* context);
