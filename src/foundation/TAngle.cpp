// TAngle: folding into the angle's turn, slopes and turn-aware comparison.
// The folding formula is kept exactly as stored angles depend on it bit for bit.
#include "foundation/TAngle.h"

#include <cmath>

double TAngle::Plier(double r, double mini) {
  if (r < mini) return r + kDeuxPi * std::ceil((mini - r) / kDeuxPi);
  if (r >= mini + kDeuxPi) {
    // The 2^-62 term folds r = mini + 2 pi onto mini; for two turns or more it is lost in the
    // rounding and the result stays at mini + 2 pi.
    return r - kDeuxPi * std::ceil((r - mini) / kDeuxPi - 1.0 + 2.168404344971009e-19);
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
