// The printable area of the page settings and the installed print host.
#include "platform/framework/Printing.h"

#include <cctype>
#include <cmath>

namespace platform {

namespace {
// Turns page settings in millimetres into whole dots and holds the print host, null until one is
// set.
PrintHost* gPrintHost = nullptr;

int32_t Dots(double millimetres, int32_t resolution) {
  // Written as a negation so that a NaN size also gives 0. For 190 mm at 300 dots per inch the
  // result is 2244.09, cut to 2244.
  if (!(millimetres > 0) || resolution <= 0) return 0;
  const double dots = std::trunc(millimetres / 25.4 * resolution);
  // Keeps the cast within the range of int32_t.
  return dots > 2e9 ? 0 : static_cast<int32_t>(dots);
}
}  // namespace

int32_t PrintSettings::printableWidth() const {
  return Dots(pageWidth() - marginLeft - marginRight, resolution);
}

int32_t PrintSettings::printableHeight() const {
  return Dots(pageHeight() - marginTop - marginBottom, resolution);
}

bool PrintSettings::toPostScript() const {
  std::string ending = file.extension().string();
  // The cast to unsigned char is needed because tolower is undefined for negative values; ".PS"
  // counts as PostScript too.
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".ps";
}

PrintHost* printHost() { return gPrintHost; }
void setPrintHost(PrintHost* host) { gPrintHost = host; }

}  // namespace platform
