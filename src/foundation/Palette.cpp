// Colour indexes and the system colour table looked up in the resource bundle.
//
// The mapping: each base colour k takes the table entry nearest to it; the positions 16..255 then
// take the table's entries in increasing order, skipping those already used, so that every entry
// has one colour index (when two base colours share an entry, the last positions stay 0). The
// inverse table gives each entry its colour index.
#include "foundation/Palette.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "foundation/TObject.h"
#include "platform/Resources.h"
#include "platform/gfx/Surface.h"

namespace {

constexpr uint8_t kBaseColours[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xBB}, {0x00, 0xBB, 0x00}, {0x00, 0xBB, 0xBB},
    {0xBB, 0x00, 0x00}, {0xBB, 0x00, 0xBB}, {0xBB, 0xBB, 0x00}, {0xCC, 0xCC, 0xCC},
    {0x66, 0xCC, 0xCC}, {0x00, 0x00, 0xFF}, {0x00, 0xFF, 0x00}, {0x00, 0xFF, 0xFF},
    {0xFF, 0x00, 0x00}, {0xFF, 0x00, 0xFF}, {0xFF, 0xFF, 0x00}, {0xFF, 0xFF, 0xFF},
};

uint8_t gToClut[256];
uint8_t gFromClut[256];
// Built by the first thread that needs the mapping, the others waiting for it (the engine's
// threads may be the first to ask for a colour).
std::atomic<bool> gMappingBuilt{false};
std::mutex gMappingLock;
// Moves on at each reset, so that every thread's remembered answer is forgotten.
std::atomic<uint32_t> gMappingGeneration{0};

// The last question and its answer, each thread its own: the engine's threads ask too, and a
// shared one could pair one thread's colour with another's answer.
struct CachedQuery {
  RGBColour colour{0xFFFF, 0xFFFF, 0xFFFF};
  int16_t tableId = -1;
  int32_t answer = -1;
  uint32_t generation = 0;
};
thread_local CachedQuery tCache;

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
}

void EnsureMapping() {
  if (gMappingBuilt.load(std::memory_order_acquire)) return;
  std::lock_guard<std::mutex> verrou(gMappingLock);
  if (gMappingBuilt.load(std::memory_order_relaxed)) return;
  BuildMapping();
  gMappingBuilt.store(true, std::memory_order_release);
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
  CachedQuery& cache = tCache;
  const uint32_t generation = gMappingGeneration.load(std::memory_order_relaxed);
  if (cache.generation == generation && cache.tableId == tableId &&
      cache.colour.red == colour.red && cache.colour.green == colour.green &&
      cache.colour.blue == colour.blue) {
    return cache.answer;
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
  cache.colour = colour;
  cache.tableId = tableId;
  cache.answer = answer;
  cache.generation = generation;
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

// Made while no other thread looks colours up (the drawing system's set-up).
void ResetColourMapping() {
  std::lock_guard<std::mutex> verrou(gMappingLock);
  gMappingBuilt.store(false, std::memory_order_release);
  gMappingGeneration.fetch_add(1, std::memory_order_relaxed);
}

// =============================================================================================
// Fill buffers and drawing helpers

TMemo* gBuffer0ForArea = nullptr;
TMemo* gBuffer1ForArea = nullptr;
TMemo* gBuffer2ForArea = nullptr;
bool PS_PUT_COMMENT = false;

namespace {

constexpr int32_t kOctetsPoint[3] = {24, 16, 32};

int32_t Capacite(TMemo* memo, int32_t octetsPoint) {
  int32_t size = 0;
  if (memo == nullptr || memo->GetSize(size) != 0) return 0;
  return size / octetsPoint;
}

}  // namespace

void LibererBuffersFillArea() {
  for (TMemo** b : {&gBuffer0ForArea, &gBuffer1ForArea, &gBuffer2ForArea}) {
    delete *b;
    *b = nullptr;
  }
}

// Capacities are counted in points of each buffer's own kind, so that buffer 0 (3D points) is not
// judged by the size of a plane point.
int16_t AllouerBuffersFillArea(int32_t n) {
  TMemo** buffers[3] = {&gBuffer0ForArea, &gBuffer1ForArea, &gBuffer2ForArea};
  int32_t capacite[3];
  bool assez = true;
  for (int i = 0; i < 3; ++i) {
    capacite[i] = Capacite(*buffers[i], kOctetsPoint[i]);
    assez = assez && *buffers[i] != nullptr && capacite[i] > n;
  }
  if (assez) return 0;
  LibererBuffersFillArea();
  for (int i = 0; i < 3; ++i) {
    const int64_t points = std::max<int64_t>(n, capacite[i]);
    const int64_t octets = points * kOctetsPoint[i];
    TMemo* memo = new TMemo;
    if (memo == nullptr) continue;
    *buffers[i] = memo;
    if (octets > INT32_MAX || memo->Init(static_cast<int32_t>(octets)) != 0) {
      LibererBuffersFillArea();
      return kMemoPasDeMemoire;
    }
  }
  return 0;
}

// The third buffer holds twice as many plane points as the second (it is sized 32 bytes a point
// and counted at 16), but the model device projects a polygon into the second before it reaches
// the third: the polygons both can take are those the second holds.
int32_t GetNBPointsMaxContour() {
  return std::min(Capacite(gBuffer2ForArea, 16), Capacite(gBuffer1ForArea, 16));
}

void MainSysBeep(int16_t n) {
  for (int16_t i = 0; i < n; ++i) platform::gfx::beep();
}

int32_t MyPicComment(char** buffer, uint8_t comment, const char* format, ...) {
  if (comment != 0 && !PS_PUT_COMMENT) return 0;
  const int32_t size = platform::getHandleSize(buffer);
  if (buffer == nullptr || size <= 0) return 0;
  const bool wasLocked = platform::isHandleLocked(buffer);
  platform::lockHandle(buffer);
  char* text = *buffer;
  int written = 0;
  if (comment != 0) written = std::snprintf(text, static_cast<size_t>(size), "%%--KPW--");
  written = std::min(written, size - 1);
  va_list args;
  va_start(args, format);
  std::vsnprintf(text + written, static_cast<size_t>(size - written), format, args);
  va_end(args);
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  if (platform::gfx::Surface* port = platform::gfx::currentPort())
    port->picComment(192, text, length);
  if (!wasLocked) platform::unlockHandle(buffer);
  return length;
}

void MyDrawColoredPattern(void*, platform::gfx::Surface* context) {
  if (context == nullptr) return;
  for (double y : {0.0, 5.0})
    for (double x : {0.0, 5.0}) context->fillRect(x, y, 5.0, 5.0);
}
