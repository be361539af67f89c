// Length and angle values: ELBDD (a length in database units shown and read through the current
// length unit), EULBDD (a length that may not be negative) and EAngle (radians kept inside a turn
// that starts at its minimum, shown and read in degrees).
#pragma once

#include <cstdint>

#include "foundation/EValue.h"
#include "foundation/Unite.h"

class TAngle;

class ELBDD : public EReel {
 public:
  ELBDD();
  explicit ELBDD(double v);  // stored unchanged
  ELBDD(const ELBDD&) = default;
  ELBDD& operator=(const ELBDD&) = default;

  // Limits back to -2e20..2e20 and the bare kind code; the value is kept.
  int32_t Init() override;
  // The current unit reads the text straight into the value, without clamping; 1 when it changed.
  // A text without any digit leaves the value unchanged (0).
  int32_t SetStr(char* text) override;
  double Min() override;
  double Max() override;
  double Epsilon() override;
  // The current unit writes the value.
  int32_t Get(char* out, int32_t taille = kTailleTexteValeur) override;
  using EReel::Get;

  int32_t Set(double v) { return EReel::Set(v); }
  operator double();

  // The current length unit, through which every length value is shown and read.
  static Unite* GetUnit() { return &gUniteLongueur; }
  // Copies the unit into the current one; -1 and nothing changed for a null unit.
  static int32_t SetUnit(const Unite* unit);

  static Unite gUniteLongueur;

 protected:
  ELBDD(double v, double min, double max) : EReel(kEValueLongueur, v, min, max) {}
};

class EULBDD : public ELBDD {
 public:
  EULBDD();
  explicit EULBDD(double v);  // 0 when v is below 0
  EULBDD(const EULBDD&) = default;
  EULBDD& operator=(const EULBDD&) = default;

  // Limits back to 0..2e20 and the bare kind code; the value is kept.
  int32_t Init() override;
};

class EAngle : public EReel {
 public:
  EAngle();
  explicit EAngle(double r);  // folded into [-pi, pi)
  EAngle(const EAngle&) = default;
  EAngle& operator=(const EAngle&) = default;

  // Kind code, value 0, limits -pi..pi.
  int32_t Init() override;
  // Degrees read as a real (with the separator exchange), folded into the turn; 1 when changed.
  int32_t SetStr(char* text) override;
  // GetAngleDegres() written as a real, through the separator exchange.
  int32_t Get(char* out, int32_t taille = kTailleTexteValeur) override;
  // Value and limits as stored. Limits that are not a finite range, or whose minimum cannot start
  // a turn (a tiny non-zero one lost beside 2 pi, a huge one), become -pi..pi; a value that is not
  // finite becomes 0. A finite value is kept as stored, outside its limits too.
  int16_t Read(TKivFile* file) override;
  using EReel::Get;

  // r folded into [minimum, minimum + 2 pi); 0.
  int32_t Set(double r);
  // Init first, so the turn becomes [-pi, pi), then the angle folded into it.
  void SetAngleRadian(double r);
  void SetAngleDegres(double d);
  // Init first; false and the value 0 when dy and dx are both 0; otherwise atan2(dy, dx) in
  // [0, 2 pi), also into out when given.
  bool SetAnglePente(double dy, double dx, double* out);
  bool SetAnglePente(int32_t dy, int32_t dx, double* out);
  // Init, then a's turn and a's radians as a holds them.
  void SetAngle(const TAngle* a);
  // a takes the value within this angle's turn; the value becomes a's folded radians, returned.
  double GetAngle(TAngle* a);
  // The value refolded into its turn (stored back), in degrees.
  double GetAngleDegres();
  // Minimum m, maximum m + 2 pi, the value refolded.
  void SetAngleIntervalleMini(double m);
  operator double();
};
