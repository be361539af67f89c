// KbdPnt3: the typed point of a Control-click, held in every coordinate form at once — world
// rectangular, working-plane rectangular and polar (along the grid's axes), spherical and
// cylindrical — absolute or relative to a reference (the tool's last click); each form edited is
// converted into all the others. Tourne turns working-plane coordinates into the grid's axes.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "geometry/PlanProj.h"
#include "geometry/XPoint3.h"

// (x, y) turned by -angle: x cos a + y sin a, y cos a - x sin a; z untouched; nothing for angle 0.
void Tourne(XPoint3& p, double angle);

class KbdPnt3 {
 public:
  static constexpr uint8_t kRelatif = 0;
  static constexpr uint8_t kAbsolu = 1;

  KbdPnt3() = default;
  KbdPnt3(const KbdPnt3&) = default;
  KbdPnt3& operator=(const KbdPnt3&) = default;

  // The point, its reference, the mode wanted, the working plane and the grid angle; the status of
  // RectToOther.
  int16_t Init(const XPoint3& point, const XPoint3& reference, uint8_t mode, const PlanProj& plan,
               double angleTrame);
  // Adds (mode 1) or subtracts (mode 0) the reference to the world fields, whatever the previous
  // mode; components below 0.001 become 0; then RectToOther. 1.
  int16_t SetMode(uint8_t mode);
  uint8_t GetMode() const { return fMode; }

  // From the world fields to every other form: 0 when the azimuth, the inclination and the polar
  // angle were all defined, else -1 (an undefined angle keeps its value).
  int16_t RectToOther();
  // From the working-plane x and y (the height kept); the polar angle 0 when undefined. 0.
  int16_t TrvRectToOther();
  // From the polar radius and angle (the height kept). 0.
  int16_t TrvPolToOther();
  // From the spherical distance with the inclination and the azimuth as they are. 0.
  int16_t SphToOther();
  // World x, y and the spherical values from the cylindrical radius and the azimuth (z kept); -1
  // when the spherical distance is not above 1e-5. The working-plane fields are left.
  int16_t CylToOther();

  // World coordinates (a world vector in relative mode) into working-plane ones along the grid's
  // axes, in place; TRV2BDD the other way.
  void BDD2TRV(XPoint3& p) const;
  void TRV2BDD(XPoint3& p) const;

  XPoint3 GetPoint() const { return XPoint3(fX.Get(), fY.Get(), fZ.Get()); }

  double fAngleTrame = 0.0;
  ELBDD fX;
  ELBDD fY;
  ELBDD fZ;
  uint8_t fMode = kAbsolu;
  PlanProj fPlan;
  XVecteur3 fReference{0, 0, 0};
  ELBDD fRayonCyl;
  EAngle fAzimut;
  ELBDD fDistance;
  EAngle fInclinaison;
  ELBDD fXTrv;
  ELBDD fYTrv;
  ELBDD fHauteur;
  ELBDD fRayonPol;
  EAngle fAnglePol;

 private:
  // The plane's frame coordinates of a point and its signed height over the plane.
  XPoint3 VersPlan(const XPoint3& p) const;
  XPoint3 DepuisPlan(const XPoint3& p) const;
};
