// Heliodon: where the sun stands for a date, a time of day, a latitude and the turn of the model
// about the vertical, with the day's sunrise, sunset, noon and heights. The sun lighting of
// perspectives takes its light direction from GetDirSoleil.
#pragma once

#include <cstdint>

#include "foundation/BDate.h"
#include "geometry/XPoint3.h"

class PersParam;

class Heliodon {
 public:
  Heliodon() = default;

  // Now, orientation 0, latitude 0, both percentages 50.
  void Init();
  void Init(const BDate& date, double latitude, int32_t ombre, int32_t claire);
  void Init(const BDate& date, double latitude, double orientation, int32_t ombre, int32_t claire);
  void Init(const Heliodon& h) { *this = h; }
  // The perspective parameters' sun date, latitude and percentages; the orientation is minus
  // their north angle.
  void Init(const PersParam& param);

  const BDate& GetDate() const { return fDate; }
  double GetLatitude() const { return fLatitude; }
  double GetOrientation() const { return fOrientation; }
  int32_t GetAttenuationOmbre() const { return fOmbre; }
  void SetAttenuationOmbre(int32_t v) { fOmbre = v; }
  int32_t GetAttenuationClaire() const { return fClaire; }
  void SetAttenuationClaire(int32_t v) { fClaire = v; }

  // Day of the year of a common year, 1 January = 1; a month outside 1..12 counts as 21 March
  // (day 80, anomaly 743).
  static int32_t GetJour(const BDate& d);

  // The same day at 12:00:00.
  BDate GetMidi(const BDate& d) const;
  BDate GetMidi() const { return GetMidi(fDate); }
  // The sun's declination, radians.
  double GetDeclinaison(const BDate& d) const;
  double GetDeclinaison() const { return GetDeclinaison(fDate); }
  // Half the day's length as an hour angle, radians; 0 when the sun never sets or never rises.
  double GetDemiJour(const BDate& d) const;
  double GetDemiJour() const { return GetDemiJour(fDate); }
  // The day's sunrise and sunset to the minute (12:00 both when the half day is 0).
  BDate GetLever(const BDate& d) const;
  BDate GetLever() const { return GetLever(fDate); }
  BDate GetCoucher(const BDate& d) const;
  BDate GetCoucher() const { return GetCoucher(fDate); }
  // pi/2 - |latitude| - |declination|.
  double GetHauteurMidi(const BDate& d) const;
  double GetHauteurMidi() const { return GetHauteurMidi(fDate); }
  // The angle of the sun's horizontal direction from x (pi/2 when x is 0) and its height above
  // the horizontal plane, radians, for the stored orientation.
  double GetAzimut(const BDate& d) const;
  double GetAzimut() const { return GetAzimut(fDate); }
  double GetHauteur(const BDate& d) const;
  double GetHauteur() const { return GetHauteur(fDate); }
  double GetAzimutLever(const BDate& d) const { return GetAzimut(GetLever(d)); }
  double GetAzimutLever() const { return GetAzimutLever(fDate); }
  double GetAzimutCoucher(const BDate& d) const { return GetAzimut(GetCoucher(d)); }
  double GetAzimutCoucher() const { return GetAzimutCoucher(fDate); }

  // The unit direction towards the sun, x east, y north, z up, turned by the orientation about z;
  // z < 0 when the sun is below the horizon. Seconds are ignored.
  XVecteur3 GetDirSoleil(const BDate& d, double orientation) const;
  XVecteur3 GetDirSoleil(const BDate& d) const { return GetDirSoleil(d, fOrientation); }
  XVecteur3 GetDirSoleil(double orientation) const { return GetDirSoleil(fDate, orientation); }
  XVecteur3 GetDirSoleil() const { return GetDirSoleil(fDate, fOrientation); }

 private:
  BDate AMinute(const BDate& d, int32_t minute) const;

  BDate fDate;
  double fOrientation = 0.0;
  double fLatitude = 0.0;
  int32_t fOmbre = 50;
  int32_t fClaire = 50;
};
