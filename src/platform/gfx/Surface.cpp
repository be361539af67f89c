// The current port, the beep handler and the fixed font service.
#include "platform/gfx/Surface.h"

#include <algorithm>

#include "platform/gfx/FontService.h"

namespace platform::gfx {

namespace {
// Keeps the process-wide port and beep handler, and supplies plain fallbacks: a rectangular
// polygon clip and font measures worked out from the size alone. Both globals are bare pointers
// that own nothing, so a port must be replaced here before it is destroyed.
Surface* gCurrentPort = nullptr;
void (*gBeep)() = nullptr;
}  // namespace

bool PixelGrid::portLine(int32_t h0, int32_t v0, int32_t h1, int32_t v1,
                        std::vector<uint32_t>& out) const {
  const auto row = static_cast<uint32_t>(perRow);
  return walk(true, h0 + dx, v0 + dy, h1 + dx, v1 + dy, [&](int32_t x, int32_t y) {
    // Offsets count pixels, not bytes: with 640 a row, (3, 2) gives 2 * 640 + 3 = 1283.
    out.push_back(static_cast<uint32_t>(y) * row + static_cast<uint32_t>(x));
  });
}

void Surface::clipToPolygon(const std::vector<double>& xy) {
  if (xy.size() < 2) {
    // Without a single point the clip is empty, so nothing is drawn, rather than everything.
    clipToRect(0, 0, 0, 0);
    return;
  }
  double x0 = xy[0], y0 = xy[1], x1 = xy[0], y1 = xy[1];
  // A trailing x without its y is ignored.
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    x0 = std::min(x0, xy[i]);
    x1 = std::max(x1, xy[i]);
    y0 = std::min(y0, xy[i + 1]);
    y1 = std::max(y1, xy[i + 1]);
  }
  clipToRect(x0, y0, x1 - x0, y1 - y0);
}

Surface* currentPort() { return gCurrentPort; }
void setCurrentPort(Surface* port) { gCurrentPort = port; }

void beep() {
  if (gBeep != nullptr) gBeep();
}
void setBeepHandler(void (*handler)()) { gBeep = handler; }

bool FixedFonts::knows(const std::string& name) const {
  for (const FontFamily& f : families_)
    if (f.name == name) return true;
  return false;
}

bool FixedFonts::metrics(const std::string& name, double size, double* ascent,
                         double* descent) const {
  if (!knows(name)) return false;
  *ascent = 0.75 * size;
  *descent = 0.25 * size;
  return true;
}

double FixedFonts::textWidth(const std::string& name, double size, const std::u16string& text,
                             int16_t face) const {
  if (!knows(name)) return 0.0;
  // At size 12 a plain character takes 6, a condensed one 6 - 1 = 5, so three condensed ones
  // measure 15.
  const double avance = ((face & kBold) != 0 ? 0.6 : 0.5) * size + faceSpacing(face, size);
  return avance * static_cast<double>(text.size());
}

double FixedFonts::capHeight(const std::string& name, double size) const {
  return knows(name) ? 0.7 * size : 0.0;
}

}  // namespace platform::gfx
