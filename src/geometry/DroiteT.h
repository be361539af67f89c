// The control flow shared by the double lines (XDroiteInfinie, XDroite) and the long-integer lines
// (LDroiteInfinie, LDroite): the same crossings, nearest points, visibility and cutting, written
// once over the point, vector and plane types. What differs between the two kinds (the meeting
// line of two planes, parameters and distances along the line, the crossing test of a bounded
// line) stays in the classes themselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/XPlan.h"

// The infinite line: origin and direction; the point of parameter t is origin + t direction. Self
// is the line class itself, which gives Distance and the parameters of its kind.
template <class Self, class Point, class Vecteur, class Plan>
class DroiteInfinieT {
 public:
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* p) noexcept { return p; }

  constexpr DroiteInfinieT() = default;

  Self& Init() {
    fOrigine.Init();
    fDirection.Init();
    return Moi();
  }
  Self& Init(const Self& l) {
    fOrigine = l.fOrigine;
    fDirection = l.fDirection;
    return Moi();
  }
  // Directions of full lines are brought down (rescaled or reduced, by the kind of vector).
  Self& Init(const Point& p, const Vecteur& v) {
    fOrigine = p;
    fDirection = v;
    fDirection.Diminuer();
    return Moi();
  }
  Self& Init(const Point& p1, const Point& p2) { return Init(p1, p2 - p1); }

  Point GetPoint() const { return fOrigine; }
  Vecteur GetDir() const { return fDirection; }
  Point GetPoint(double t) const { return fOrigine + fDirection * t; }
  // The foot of the perpendicular from p.
  Point PlusProche(const Point& p) const { return p.PlusProcheD(fOrigine, fDirection); }
  bool Contient(const Point& p) const { return Moi().Distance(p) == 0; }
  bool EstVide() const { return fDirection.EstVide(); }

  // The crossing parameter with a plane; false (t untouched) when exactly parallel.
  bool Intersecte(const Plan& q, double& t) const {
    double x = fDirection * q.GetNormal();
    if (x == 0.0) return false;
    t = -((fOrigine - q.GetOrigine()) * q.GetNormal()) / x;
    return true;
  }
  bool Intersection(const Plan& q, Point& p) const {
    double t;
    if (!Intersecte(q, t)) return false;
    p = GetPoint(t);
    return true;
  }
  // The crossing point, or the origin when exactly parallel.
  Point PlusProche(const Plan& q) const {
    Point p;
    return Intersection(q, p) ? p : fOrigine;
  }
  // The parameter of this line's point nearest to the line l; false when exactly parallel. The
  // plane through l spanned by l's direction and the common perpendicular of the two lines holds
  // the nearest point of l; this line crosses it at the parameter of its own nearest point.
  bool Intersecte(const Self& l, double& t) const {
    if (EstParallele(l)) return false;
    Plan q;
    q.Init(l.fOrigine, l.fDirection, l.fDirection ^ fDirection);
    return Intersecte(q, t);
  }
  bool Intersection(const Self& l, Point& p) const {
    double t;
    if (!Intersecte(l, t)) return false;
    p = GetPoint(t);
    return true;
  }
  Point PlusProche(const Self& l) const {
    Point p;
    return Intersection(l, p) ? p : fOrigine;
  }
  // A line parallel to the plane has the code of its origin; a crossing line is '__PA'.
  CodeVue VisibleGlobal(const Plan& q) const {
    if (EstParallele(q)) return q.Voir(fOrigine);
    return kCodePA;
  }
  // The line lies in the plane.
  bool IsConfondu(const Plan& q) const { return EstParallele(q) && q.Contient(fOrigine); }
  // Exactly parallel and l's origin on this line.
  bool IsConfondu(const Self& l) const {
    return EstParallele(l) && Moi().Distance(l.fOrigine) == 0;
  }

  bool EstParallele(const Self& l) const { return fDirection.EstParallele(l.fDirection); }
  bool EstParallele(const Vecteur& v) const { return fDirection.EstParallele(v); }
  bool EstPresqueParallele(const Self& l) const {
    return fDirection.EstPresqueParallele(l.fDirection);
  }
  bool EstPresqueParallele(const Vecteur& v) const { return fDirection.EstPresqueParallele(v); }
  bool EstOrtho(const Self& l) const { return fDirection.EstOrtho(l.fDirection); }
  bool EstOrtho(const Vecteur& v) const { return fDirection.EstOrtho(v); }
  bool EstPresqueOrtho(const Self& l) const { return fDirection.EstPresqueOrtho(l.fDirection); }
  bool EstPresqueOrtho(const Vecteur& v) const { return fDirection.EstPresqueOrtho(v); }
  // Against a plane: running along it; along its normal.
  bool EstParallele(const Plan& q) const { return fDirection.EstOrtho(q.GetNormal()); }
  bool EstPresqueParallele(const Plan& q) const {
    return fDirection.EstPresqueOrtho(q.GetNormal());
  }
  bool EstOrtho(const Plan& q) const { return fDirection.EstParallele(q.GetNormal()); }
  bool EstPresqueOrtho(const Plan& q) const {
    return fDirection.EstPresqueParallele(q.GetNormal());
  }

 protected:
  Self& Moi() { return static_cast<Self&>(*this); }
  const Self& Moi() const { return static_cast<const Self&>(*this); }

  Point fOrigine;
  Vecteur fDirection;
};

// The line with two ends that may each be finite, so that one type serves for lines, rays and
// segments. Self is the bounded line class, Infinie its infinite line; Self gives the crossing test
// with a plane and Distance.
template <class Self, class Infinie, class Point, class Vecteur, class Plan>
class DroiteT : public Infinie {
 public:
  constexpr DroiteT() = default;

  Self& Init() {
    Infinie::Init();
    return SetInfini();
  }
  Self& Init(const Self& l) {
    Moi() = l;
    return Moi();
  }
  Self& Init(const Infinie& l) {
    Infinie::Init(l);
    return SetInfini();
  }
  Self& Init(const Point& p, const Vecteur& v) {
    Infinie::Init(p, v);
    return SetInfini();
  }
  Self& Init(const Point& p1, const Point& p2) {
    Infinie::Init(p1, p2);
    return SetInfini();
  }
  Self& Init(const Plan& q1, const Plan& q2) {
    Infinie::Init(q1, q2);
    return SetInfini();
  }
  // The segment p1 p2: parameters 0 and 1, both ends finite (direction not brought down).
  Self& InitFini(const Point& p1, const Point& p2) {
    this->fOrigine = p1;
    this->fDirection = p2 - p1;
    fExtremG = 0.0;
    fExtremD = 1.0;
    return SetFini();
  }
  // The ray from p1 through p2: left end 0 finite, right end infinite.
  Self& InitFiniInfini(const Point& p1, const Point& p2) {
    this->fOrigine = p1;
    this->fDirection = p2 - p1;
    fExtremG = 0.0;
    fExtremD = 1.0;
    fInfiniG = 0;
    fInfiniD = 1;
    return Moi();
  }

  Self& SetExtremD(double t) {
    fExtremD = t;
    fInfiniD = 0;
    return Moi();
  }
  Self& SetExtremG(double t) {
    fExtremG = t;
    fInfiniG = 0;
    return Moi();
  }
  Self& SetFini() {
    fInfiniD = 0;
    fInfiniG = 0;
    return Moi();
  }
  Self& SetFiniD() {
    fInfiniD = 0;
    return Moi();
  }
  Self& SetFiniG() {
    fInfiniG = 0;
    return Moi();
  }
  Self& SetInfini() {
    fInfiniD = 1;
    fInfiniG = 1;
    return Moi();
  }
  Self& SetInfiniD() {
    fInfiniD = 1;
    return Moi();
  }
  Self& SetInfiniG() {
    fInfiniG = 1;
    return Moi();
  }
  // Both ends finite with the left one above the right one: an empty line.
  Self& SetNul() {
    fExtremD = 0.0;
    fExtremG = 1.0;
    fInfiniD = 0;
    fInfiniG = 0;
    return Moi();
  }
  bool IsInfiniD() const { return fInfiniD != 0; }
  bool IsInfiniG() const { return fInfiniG != 0; }
  bool IsInfini() const { return fInfiniD != 0 && fInfiniG != 0; }
  bool IsApresExtremD(double t) const { return fInfiniD == 0 && t > fExtremD; }
  bool IsApresExtremG(double t) const { return fInfiniG == 0 && t < fExtremG; }
  bool EstVide() const {
    return this->fDirection.EstVide() || (fInfiniD == 0 && fInfiniG == 0 && fExtremG > fExtremD);
  }
  // End points; the origin for an infinite end.
  Point GetExtremD() const { return fInfiniD ? this->fOrigine : this->GetPoint(fExtremD); }
  Point GetExtremG() const { return fInfiniG ? this->fOrigine : this->GetPoint(fExtremG); }
  Point GetCentre() const {
    if (!fInfiniD && !fInfiniG) return this->GetPoint((fExtremD + fExtremG) / 2.0);
    if (!fInfiniD) return this->GetPoint(fExtremD);
    if (!fInfiniG) return this->GetPoint(fExtremG);
    return this->fOrigine;
  }

  // The crossing with a plane by Self's own test.
  bool Intersection(const Plan& q, Point& p) const {
    double t;
    if (!Moi().Intersecte(q, t)) return false;
    p = this->GetPoint(t);
    return true;
  }
  // The full line's crossing: exact parallel test, ends ignored.
  bool IntersectionInfinie(const Plan& q, Point& p) const { return Infinie::Intersection(q, p); }
  // The point of the bounded line nearest to the plane: the crossing clamped to the finite ends,
  // or the centre for a line running exactly along the plane.
  Point PlusProche(const Plan& q) const {
    double x = this->fDirection * q.GetNormal();
    if (x == 0.0) return GetCentre();
    double t = -((this->fOrigine - q.GetOrigine()) * q.GetNormal()) / x;
    if (IsApresExtremD(t)) return this->GetPoint(fExtremD);
    if (IsApresExtremG(t)) return this->GetPoint(fExtremG);
    return this->GetPoint(t);
  }
  // The foot of the perpendicular, clamped to the finite ends.
  Point PlusProche(const Point& p) const {
    Point f = Infinie::PlusProche(p);
    if (IsInfini()) return f;
    return Borne(this->GetCoef(f), f);
  }
  bool Contient(const Point& p) const {
    if (Infinie::Distance(p) != 0) return false;
    double c = this->GetCoef(p);
    return !IsApresExtremD(c) && !IsApresExtremG(c);
  }
  // Keeps the part on the visible side of q:
  //  - a line running exactly along q stays whole, or is emptied when its origin is hidden;
  //  - otherwise, with t the crossing of the full line, a direction towards the hidden side moves
  //    the right end down to t, a direction towards the visible side moves the left end up to t
  //    (an end already inside stays); a direction in the dead band cuts nothing. A line wholly
  //    hidden ends with its left end above its right end, that is empty.
  Self& Raccourci(const Plan& q) {
    if (this->EstParallele(q)) {
      if (q.Voir(this->fOrigine) == kCodeCA) SetNul();
      return Moi();
    }
    double t = 0.0;
    Infinie::Intersecte(q, t);
    CodeVue c = q.Voir(this->fDirection);
    if (c == kCodeCA) {
      if (fInfiniD || t <= fExtremD) SetExtremD(t);
    } else if (c == kCodeVI) {
      if (fInfiniG || t >= fExtremG) SetExtremG(t);
    }
    return Moi();
  }
  bool CacheG(const Plan& q) const { return q.Voir(this->fDirection) == kCodeVI; }
  bool CacheD(const Plan& q) const { return q.Voir(this->fDirection) == kCodeCA; }
  // Each end counts hidden, visible or neither (a finite end by its own code, an infinite end by
  // the way the direction runs); only hidden gives '__CA', only visible '__VI', anything else
  // '__PA'.
  CodeVue VisibleGlobal(const Plan& q) const {
    if (this->EstParallele(q)) return q.Voir(this->fOrigine);
    CodeVue dir = q.Voir(this->fDirection);
    bool cache = false, visible = false;
    auto compte = [&](CodeVue c) {
      if (c == kCodeCA)
        cache = true;
      else if (c == kCodeVI)
        visible = true;
    };
    if (fInfiniD)
      compte(dir == kCodeCA ? kCodeCA : kCodeVI);
    else
      compte(q.Voir(this->GetPoint(fExtremD)));
    if (fInfiniG)
      compte(dir == kCodeVI ? kCodeCA : kCodeVI);
    else
      compte(q.Voir(this->GetPoint(fExtremG)));
    if (cache && !visible) return kCodeCA;
    if (visible && !cache) return kCodeVI;
    return kCodePA;
  }
  bool IsInclu(const Infinie& l) const {
    return this->EstParallele(l) && l.Distance(this->fOrigine) == 0;
  }
  bool IsIdentique(const Self& l) const {
    if (!this->IsConfondu(l) || fInfiniD != l.fInfiniD || fInfiniG != l.fInfiniG) return false;
    if (!fInfiniD && this->GetPoint(fExtremD) != l.GetPoint(l.fExtremD)) return false;
    if (!fInfiniG && this->GetPoint(fExtremG) != l.GetPoint(l.fExtremG)) return false;
    return true;
  }
  // Against another line (its ends play no part): the parameter must fall within this line's
  // ends.
  bool Intersecte(const Infinie& l, double& t) const {
    if (this->EstParallele(l)) return false;
    Plan q;
    q.Init(l.GetPoint(), l.GetDir(), l.GetDir() ^ this->fDirection);
    return Moi().Intersecte(q, t);
  }
  bool Intersection(const Infinie& l, Point& p) const {
    double t;
    if (!Intersecte(l, t)) return false;
    p = this->GetPoint(t);
    return true;
  }
  Point PlusProche(const Infinie& l) const {
    Point f = Infinie::PlusProche(l);
    if (IsInfini()) return f;
    return Borne(this->GetCoef(f), f);
  }

 protected:
  Self& Moi() { return static_cast<Self&>(*this); }
  const Self& Moi() const { return static_cast<const Self&>(*this); }

  // Clamps a parameter to the finite ends.
  Point Borne(double c, const Point& f) const {
    if (IsApresExtremD(c)) return this->GetPoint(fExtremD);
    if (IsApresExtremG(c)) return this->GetPoint(fExtremG);
    return f;
  }

  double fExtremD = 0.0;
  double fExtremG = 0.0;
  uint8_t fInfiniD = 1;
  uint8_t fInfiniG = 1;
};
