// TAngle: an angle in radians kept inside one turn that starts at a chosen minimum, so that one
// direction always has one value ([0, 2 pi) for bearings, [-pi, pi) for signed rotations).
// Conversions to degrees and slopes, sums and scalings, and comparisons that respect the turn.
#pragma once

#include <cstdint>

class TAngle {
 public:
  static constexpr double kPi = 3.141592653589793;
  static constexpr double kDeuxPi = 6.283185307179586;

  TAngle() : fAngle(0.0), fMini(0.0) {}
  TAngle(double radians, double mini) : fAngle(0.0), fMini(mini) { SetAngleRadian(radians); }

  double GetAngleRadian() const { return fAngle; }
  double GetAngleIntervalleMini() const { return fMini; }
  double GetAngleDegres() const { return fAngle / kPi * 180.0; }

  void SetAngleRadian(double r) { fAngle = Plier(r, fMini); }
  void SetAngleRadian(double r, double mini) {
    fMini = mini;
    SetAngleRadian(r);
  }
  void SetAngleDegres(double d) { SetAngleRadian(d / 180.0 * kPi); }
  void SetAngleIntervalleMini(double mini) { SetAngleRadian(fAngle, mini); }

  TAngle& operator=(double r) {
    SetAngleRadian(r);
    return *this;
  }

  // Direction of the slope (dx, dy). False, and nothing changed, when both are 0; otherwise the
  // folded radians also go to *out when out is given.
  bool SetAnglePente(double dy, double dx, double* out);
  bool SetAnglePente(int32_t dy, int32_t dx, double* out);

  // Sums and differences lie in [0, 2 pi) whatever the operands' intervals.
  TAngle operator+(const TAngle& b) const { return TAngle(fAngle + b.fAngle, 0.0); }
  TAngle operator-(const TAngle& b) const { return TAngle(fAngle - b.fAngle, 0.0); }
  TAngle operator-() const { return TAngle(-fAngle, 0.0); }
  // Scalings keep this angle's interval.
  TAngle operator*(int16_t n) const { return TAngle(fAngle * n, fMini); }
  TAngle operator/(int16_t n) const { return TAngle(fAngle / n, fMini); }

  TAngle& operator+=(const TAngle& b) { return *this = *this + b; }
  TAngle& operator-=(const TAngle& b) { return *this = *this - b; }
  TAngle& operator*=(int16_t n) { return *this = *this * n; }
  TAngle& operator/=(int16_t n) { return *this = *this / n; }

  // a > b: false when a, folded into b's interval, is b; otherwise a is compared with b folded
  // into a's interval.
  bool operator>(const TAngle& b) const;
  bool operator<(const TAngle& b) const { return b > *this; }
  bool operator<=(const TAngle& b) const { return !(*this > b); }
  bool operator>=(const TAngle& b) const { return !(b > *this); }
  // Equal when b, folded into this angle's interval, is exactly this angle.
  bool operator==(const TAngle& b) const { return Plier(b.fAngle, fMini) == fAngle; }
  bool operator!=(const TAngle& b) const { return !(*this == b); }

  // True when a < this < b, in the sense of the comparisons above.
  bool EstEntre(const TAngle& a, const TAngle& b) const { return *this > a && b > *this; }

  // r brought into [mini, mini + 2 pi]; mini + 2 pi itself only from two or more turns above.
  static double Plier(double r, double mini);

 private:
  double fAngle;  // radians, folded
  double fMini;   // start of the turn
};
