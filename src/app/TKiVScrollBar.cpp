// The scroll bars' behaviour: the arrows step by an eighth of a page and the page areas by a page,
// the page step is rounded so that it stays whole when a long range is scaled down to the bar's 16
// bits, and a change of value (not one the view made itself) moves the view's centre.

#include "app/TKiVScrollBar.h"

#include <algorithm>

#include "app/TKiVView.h"
#include "foundation/FourCC.h"
#include "render/TDessin.h"

void TKiVScrollBar::SetPageStep(int32_t step) {
  int32_t m = maximum();
  int32_t c = 0;
  while (m > 32767) {
    m >>= 1;
    ++c;
  }
  const int32_t arrondi = c >= 15 ? 0 : step & ~((int32_t{1} << (2 * c)) - 1);
  fPageStep = arrondi < 1 ? step : arrondi;
  setPageSize(fPageStep);
}

void TKiVScrollBar::SetValues(int32_t value, int32_t minimum, int32_t maximum, bool redraw) {
  fReglage = true;
  setRange(minimum, maximum);
  setValue(value, redraw);
  fReglage = false;
}

void TKiVScrollBar::trackScrollBar(int16_t part) {
  switch (part) {
    case kLineUpPart: scrollBy(-(fPageStep / 8)); break;
    case kLineDownPart: scrollBy(fPageStep / 8); break;
    case kPageUpPart: scrollBy(-fPageStep); break;
    case kPageDownPart: scrollBy(fPageStep); break;
    default: break;
  }
}

void TKiVScrollBar::doScroll(int32_t, int32_t) {
  if (!fReglage) Update();
}

TKiVView* TKiVScrollBar::VueDessin() const {
  platform::View* parent = superView();
  if (parent == nullptr) return nullptr;
  for (const auto& v : parent->subViews())
    if (v->identifier() == FourCC("VKIV")) return dynamic_cast<TKiVView*>(v.get());
  return nullptr;
}

void TKiVScrollBar::Update() {
  TKiVView* vue = VueDessin();
  TDessin* dessin = vue != nullptr ? vue->GetDessin() : nullptr;
  if (dessin == nullptr) return;
  const int32_t n = dessin->GetNum(), d = dessin->GetDen();
  if (n == 0) return;
  // Whole numbers, truncated: value × denominator / numerator length units.
  const int64_t v = value();
  XPoint2 centre = dessin->GetCentre();
  if (identifier() == FourCC("hsrl")) {
    centre.x = static_cast<double>(v * d / n);
  } else if (identifier() == FourCC("vsrl")) {
    centre.y = static_cast<double>(-(v * d) / n);
  } else {
    return;
  }
  // A centre the device refuses leaves the view where it is.
  dessin->SetScale(&centre, n, d, 1);
  vue->InvalidateAll();
}
