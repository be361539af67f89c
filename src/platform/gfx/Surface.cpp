// The current port, the beep handler and the fixed font service.
#include "platform/gfx/Surface.h"

#include "platform/gfx/FontService.h"

namespace platform::gfx {

namespace {
Surface* gCurrentPort = nullptr;
void (*gBeep)() = nullptr;
}  // namespace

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

double FixedFonts::textWidth(const std::string& name, double size,
                             const std::u16string& text) const {
  return knows(name) ? 0.5 * size * static_cast<double>(text.size()) : 0.0;
}

}  // namespace platform::gfx
