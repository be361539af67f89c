// PVec3, a point or a direction (or nothing) held in long and double form at once: the eye of a
// view, which plane operations orient towards and classify. BipO, a pair of points with a useful
// flag and a reveal flag: the reveal edges of openings in the perspective engine.
#pragma once

#include <cstdint>
#include <type_traits>

#include "foundation/Numeric.h"
#include "geometry/Geo3D.h"
#include "geometry/Point3.h"
#include "geometry/XPoint3.h"

class PVec3 {
 public:
  enum : int32_t { kNul = 0, kPoint = 1, kVecteur = 2 };

  // Both forms (0, 0, 0); the kind is left to the first Init, SetNul, SetPoint or SetVecteur.
  PVec3() = default;

  PVec3& Init(const PVec3& e) {
    *this = e;
    return *this;
  }
  PVec3& Init() {
    fGenre = kNul;
    fL.Init();
    fX.Init();
    return *this;
  }
  PVec3& Init(const XPoint3& p) {
    fGenre = kPoint;
    return Set(p.x, p.y, p.z);
  }
  PVec3& Init(const Point3& p) {
    fGenre = kPoint;
    return Set(p.x, p.y, p.z);
  }
  PVec3& Init(const XVecteur3& v) {
    fGenre = kVecteur;
    return Set(v.x, v.y, v.z);
  }
  PVec3& Init(const Vecteur3& v) {
    fGenre = kVecteur;
    return Set(v.x, v.y, v.z);
  }

  // Doubles stored as given, longs their truncation toward zero; the kind is unchanged.
  PVec3& Set(double x, double y, double z) {
    fX.Init(x, y, z);
    fL.Init(SaturerLong(x), SaturerLong(y), SaturerLong(z));
    return *this;
  }
  // Longs stored as given, doubles their exact conversion; the kind is unchanged.
  PVec3& Set(int32_t x, int32_t y, int32_t z) {
    fL.Init(x, y, z);
    fX.Init(x, y, z);
    return *this;
  }
  PVec3& SetPoint() {
    fGenre = kPoint;
    return *this;
  }
  PVec3& SetVecteur() {
    fGenre = kVecteur;
    return *this;
  }
  PVec3& SetNul() {
    fGenre = kNul;
    return *this;
  }

  bool IsPoint() const { return fGenre == kPoint; }
  bool IsVecteur() const { return fGenre == kVecteur; }
  bool IsNul() const { return fGenre == kNul; }
  bool EstVide() const { return fGenre == kNul; }
  int32_t GetGenre() const { return fGenre; }

  // The stored forms, whatever the kind.
  XPoint3 GetXPoint() const { return fX; }
  XPoint3 GetPoint() const { return fX; }
  XVecteur3 GetXVecteur() const { return XVecteur3(fX.x, fX.y, fX.z); }
  XVecteur3 GetVecteur() const { return GetXVecteur(); }
  Point3 GetLPoint() const { return fL; }
  Vecteur3 GetLVecteur() const { return Vecteur3(fL.x, fL.y, fL.z); }

  // The viewing direction at p, towards the eye: the direction itself, the eye point minus p, or
  // (0, 0, 0) for no eye.
  XVecteur3 GetVecteur(const XPoint3& p) const {
    if (fGenre == kVecteur) return GetXVecteur();
    if (fGenre == kPoint) return fX - p;
    return XVecteur3();
  }
  Vecteur3 GetVecteur(const Point3& p) const {
    if (fGenre == kVecteur) return GetLVecteur();
    if (fGenre == kPoint) return fL - p;
    return Vecteur3();
  }
  // The distance from p to a point eye; 0 for the other kinds.
  double Distance(const XPoint3& p) const { return fGenre == kPoint ? ::Distance(p, fX) : 0.0; }

 private:
  int32_t fGenre = kNul;
  Point3 fL;
  XPoint3 fX;
};

class BipO {
 public:
  // Both points (0, 0, 0); the flags are left to the first Init or flag setter.
  BipO() = default;

  BipO& Init(const BipO& b) {
    *this = b;
    return *this;
  }
  // Both points (0, 0, 0), or a then f; a fresh pair is useful and a reveal edge.
  BipO& Init() {
    fDeb.Init();
    fFin.Init();
    fUtile = 1;
    fTableau = 1;
    return *this;
  }
  BipO& Init(const XPoint3& a, const XPoint3& f) {
    fDeb = a;
    fFin = f;
    fUtile = 1;
    fTableau = 1;
    return *this;
  }

  BipO& Set() {
    fUtile = 1;
    return *this;
  }
  BipO& Set(uint8_t u) {
    fUtile = u;
    return *this;
  }
  BipO& UnSet() {
    fUtile = 0;
    return *this;
  }
  BipO& SetTableau() {
    fTableau = 1;
    return *this;
  }
  BipO& SetTableau(uint8_t r) {
    fTableau = r;
    return *this;
  }
  BipO& UnSetTableau() {
    fTableau = 0;
    return *this;
  }
  uint8_t EstUtile() const { return fUtile; }
  uint8_t EstTableau() const { return fTableau; }

  XPoint3 GetDeb() const { return fDeb; }
  XPoint3 GetXDeb() const { return fDeb; }
  XPoint3 GetFin() const { return fFin; }
  XPoint3 GetXFin() const { return fFin; }
  XVecteur3 GetVec() const { return fFin - fDeb; }
  XVecteur3 GetXVec() const { return fFin - fDeb; }
  // Long forms, truncated toward zero; the vector is taken in doubles before its truncation.
  Point3 GetLDeb() const {
    Point3 p;
    return p.Init(fDeb);
  }
  Point3 GetLFin() const {
    Point3 p;
    return p.Init(fFin);
  }
  Vecteur3 GetLVec() const {
    Vecteur3 v;
    return v.Init(fFin - fDeb);
  }

  bool EstVide() const { return fDeb == fFin; }

 private:
  XPoint3 fDeb;
  XPoint3 fFin;
  uint8_t fUtile = 0;
  uint8_t fTableau = 0;
};

// Plain values, stored inside records that are moved as bytes.
static_assert(std::is_trivially_copyable_v<PVec3> && std::is_trivially_copyable_v<BipO>);
