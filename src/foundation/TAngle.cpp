// TAngle: folding into the angle's turn, slopes and turn-aware comparison.
// The folding formula is kept exactly as stored angles depend on it bit for bit.
#include "foundation/TAngle.h"

#include <cmath>

// Where a turn added or taken away is lost in the rounding (a minimum too small to count beside
// 2 pi), the fold would pass over the turn: 0 would give 2 pi and 2 pi would give 0 again at each
// folding. The turn's start is taken then, which folds onto itself.
double TAngle::Plier(double r, double mini) {
  if (r < mini) {
    const double p = r + kDeuxPi * std::ceil((mini - r) / kDeuxPi);
    return p < mini || p >= mini + kDeuxPi ? mini : p;
  }
  if (r >= mini + kDeuxPi) {
    // The 2^-62 term folds r = mini + 2 pi onto mini; for two turns or more it is lost in the
    // rounding and the result stays at mini + 2 pi.
    const double p = r - kDeuxPi * std::ceil((r - mini) / kDeuxPi - 1.0 + 2.168404344971009e-19);
    return p < mini ? mini : p;
  }
  return r;
}

bool TAngle::SetAnglePente(double dy, double dx, double* out) {
  if (dy == 0.0 && dx == 0.0) return false;
  SetAngleRadian(std::atan2(dy, dx));
  if (out) *out = fAngle;
  return true;
}

bool TAngle::SetAnglePente(int32_t dy, int32_t dx, double* out) {
  return SetAnglePente(static_cast<double>(dy), static_cast<double>(dx), out);
}

bool TAngle::operator>(const TAngle& b) const {
  if (Plier(fAngle, b.fMini) == b.fAngle) return false;
  return fAngle > Plier(b.fAngle, fMini);
}
