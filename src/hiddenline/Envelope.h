// Envelope, the axis-aligned box of any piece of perspective geometry: every group carries one and
// every mask asks it first, before any exact test. Sphere, a centre and a radius with its line
// crossings, and the distance from a line to an envelope's sphere.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"

class EqListe;
class PCercle;
class PFace4;
class PersFac;
class PersFace;
class PrmMasque;
class PVec3;
class XDroiteInfinie;

// The radius doubles as the state: >= 0 a ready box (0 a single point), -1 empty (contains
// nothing), -2 full (contains everything), -3 new (nothing added yet). A new, empty or full box has
// its points and half-diagonal at zero.
class Envelope {
 public:
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* p) noexcept { return p; }

  static constexpr double kVide = -1.0;
  static constexpr double kPleine = -2.0;
  static constexpr double kNouvelle = -3.0;
  static constexpr double kInfini = std::numeric_limits<double>::infinity();

  Envelope() { SetNouvelle(); }
  Envelope(const Envelope& e) = default;
  Envelope& operator=(const Envelope& e) = default;

  // ---- construction and state ----
  Envelope& Init() { return SetNouvelle(); }
  Envelope& Init(const Envelope& e) {
    *this = e;
    return *this;
  }
  Envelope& SetNouvelle() { return SetEtat(kNouvelle); }
  Envelope& InitVide() { return SetEtat(kVide); }
  Envelope& InitPleine() { return SetEtat(kPleine); }
  // A single point: radius 0.
  Envelope& Init(const XPoint3& p);
  // Centre the midpoint; min and max taken as given (the caller orders them).
  Envelope& InitMinMax(const XPoint3& min, const XPoint3& max);
  Envelope& Init(const XPoint3& p, const XPoint3& q);
  // The box of n points; empty for none.
  Envelope& Init(int32_t n, const XPoint3* t);
  Envelope& Init(const PFace4& f);
  // The cube of half-side r around p, radius r (not the half-diagonal's length); a negative r is
  // taken as 0.
  Envelope& Init(const XPoint3& p, double r);

  bool EstVide() const { return fRayon == kVide; }
  bool EstPleine() const { return fRayon == kPleine; }
  bool EstNouvelle() const { return fRayon == kNouvelle; }
  bool EstPrete() const { return fRayon >= 0.0; }
  bool EstPoint() const { return fRayon == 0.0; }
  bool EstVolume() const { return fRayon > 0.0; }
  // Empty or ready: the box says something definite.
  bool EstLimite() const { return EstVide() || EstPrete(); }

  // ---- widening: a full box stays full; a new or empty box takes the added geometry; a ready box
  // takes the componentwise extremes of its corners and the added points ----
  Envelope& Ajoute(const XPoint3& p);
  Envelope& Ajoute(const XPoint3& p, const XPoint3& q);
  // The two points of a segment.
  Envelope& Ajoute(const XPoint3* s) { return Ajoute(s[0], s[1]); }
  Envelope& Ajoute(int32_t n, const XPoint3* t);
  // The same for nb arrays in turn (n[k] points of t[k]), the centre and radius worked out once.
  Envelope& Ajoute(int32_t nb, const int32_t* n, const XPoint3* const* t);
  Envelope& Ajoute(const PFace4& f);
  // The circle's box: the cube of half-side the radius around the centre.
  Envelope& Ajoute(const PCercle& c);
  Envelope& AjouteMinMax(const XPoint3& min, const XPoint3& max);
  Envelope& Ajoute(const Envelope& e);

  // Widening by many points at once (a group's segments when its box is worked out): each point
  // given to Prend, then Fin widens the box as the Ajoute calls for them in turn would, the centre
  // and radius worked out once. Among finite coordinates other than -0 the smallest (largest) has
  // the same bits whichever way it is found, std::fmin (std::fmax) in any order included, and
  // finite extremes make a ready box, so each call but the last would only widen the extremes.
  // Fin answers false, the box left as it was, when a point needs the calls in turn (a coordinate
  // -0, infinite or NaN: a finite sum of the coordinates rules out the last two).
  class Lot {
   public:
    explicit Lot(Envelope& e) : fEnv(e) {}
    void Prend(const XPoint3& p) {
      fSomme += p.x;
      fSomme += p.y;
      fSomme += p.z;
      fBits = std::min(fBits, std::min(Bits(p.x), std::min(Bits(p.y), Bits(p.z))));
      fX0 = std::min(fX0, p.x), fY0 = std::min(fY0, p.y), fZ0 = std::min(fZ0, p.z);
      fX1 = std::max(fX1, p.x), fY1 = std::max(fY1, p.y), fZ1 = std::max(fZ1, p.z);
      ++fNb;
    }
    bool Fin();

   private:
    // The bits of a coordinate as a signed integer: -0 alone gives the smallest one.
    static int64_t Bits(double c) { return std::bit_cast<int64_t>(c); }

    Envelope& fEnv;
    int32_t fNb = 0;
    double fSomme = 0.0;
    int64_t fBits = 0;
    double fX0 = kInfini, fY0 = kInfini, fZ0 = kInfini;
    double fX1 = -kInfini, fY1 = -kInfini, fZ1 = -kInfini;
  };
  // A ready box that is flat along an axis is widened there by 1000 on both sides.
  Envelope& Gonfle();

  // ---- queries ----
  // The radius of a ready box, -1 for an empty one, 0 for full and new ones.
  double GetRayon() const;
  XPoint3 GetCentre() const { return fCentre; }
  XPoint3 GetMax() const { return fMax; }
  XPoint3 GetMin() const { return fMin; }
  XVecteur3 GetDelta() const { return fDelta; }
  // The corners at min z and at max z, each in the order (min x, min y), (max x, min y), (max x,
  // max y), (min x, max y).
  void GetBas(XPoint3* t) const;
  void GetHaut(XPoint3* t) const;
  void GetBasHaut(XPoint3* bas, XPoint3* haut) const {
    GetBas(bas);
    GetHaut(haut);
  }
  bool Contient(const XPoint3& p) const;
  // Which side of the plane the box lies on, from the centre's value against the box's extent
  // ('__PA' when it may cross); '__PA' for a full box, '__CA' for an empty or new one. Inline: the
  // quick tests of the visibility pass ask it for every plane of every mask they meet.
  CodeVue VisibleGlobal(const XPlan& q) const;
  // The same for a ready box, its state already asked.
  CodeVue VisibleGlobalPrete(const XPlan& q) const;
  // The plane's answer for the centre; '__PA' for a full box, '__CA' for an empty or new one.
  CodeVue VisibleCentral(const XPlan& q) const;

  // ---- planes and masks: a ready box stands in as the block volume of its eight corners ----
  // Its face planes inside hidden, fitted ('__PA'); '__VI' for a new or empty box, '__CA' for a
  // full one, the planes left as they are.
  CodeVue CreeEq(XPlan* plans) const;
  // Inside visible, fitted outside ('__PA'); '__CA' for a new or empty box, '__VI' for a full one.
  CodeVue CreeAntiEq(XPlan* plans) const;
  // The block's equation (anti-equation) for the eye, the box widened on its flat axes: always
  // one entry. A fixed entry for a box with no extent ('__VI' ('__CA') when new or empty), and
  // the full box's ('__CA' ('__VI')) when the block has no plane for the eye.
  void CreeEquation(EqListe& liste, const PVec3& oeil) const;
  void CreeAntiEquation(EqListe& liste, const PVec3& oeil) const;
  // The box's mask into the run's current list: always one entry, except without a list.
  void CalculMasque(PrmMasque& prm) const;
  // The rectangle of the plane that covers the box's section, wholly visible; false (the face
  // reset) when the plane misses the box.
  bool GrandeFaceCoupe(PersFac& face, const XPlan& q) const;
  bool GrandeFaceCoupe(PersFace& face, const XPlan& q) const;

 private:
  template <class F>
  bool FaceCoupe(F& face, const XPlan& q) const;
  void Equation(EqListe& liste, const PVec3& oeil, bool anti) const;
  Envelope& SetEtat(double etat);
  // The ready box widened to hold min..max.
  Envelope& Elargit(const XPoint3& min, const XPoint3& max);

  XPoint3 fCentre;
  XPoint3 fMax;
  XPoint3 fMin;
  XVecteur3 fDelta;  // max minus centre
  double fRayon = kNouvelle;
};

// Outline: s, the plane's value at the centre, against the largest change of that value over the
// box, bounded twice: by the radius on each axis (cheap) and by the half-diagonal's own extents
// (the plane's GetPosDelta, written out). Beyond either bound the whole box lies on the centre's
// side; within both it may cross.
inline CodeVue Envelope::VisibleGlobal(const XPlan& q) const {
  if (EstPleine()) return kCodePA;
  if (!EstPrete()) return kCodeCA;
  return VisibleGlobalPrete(q);
}

inline CodeVue Envelope::VisibleGlobalPrete(const XPlan& q) const {
  const double s = q * fCentre;
  if (s == 0.0) return kCodePA;
  const double a = std::fabs(s);
  if (a > q * fRayon) return s > 0.0 ? kCodeVI : kCodeCA;
  const XVecteur3 n = q.GetNormal();
  if (a > std::fabs(n.x * fDelta.x) + std::fabs(n.y * fDelta.y) + std::fabs(n.z * fDelta.z))
    return s > 0.0 ? kCodeVI : kCodeCA;
  return kCodePA;
}

// How far the line passes outside the envelope's sphere: its distance to the centre minus the
// radius, 0 when that is not positive.
double Distance(const XDroiteInfinie& d, const Envelope& e);

// A centre and a radius; a negative or zero radius is stored as 0, except by Init(Envelope), which
// copies the envelope's radius as it reads (-1 for an empty envelope).
class Sphere {
 public:
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* p) noexcept { return p; }

  Sphere() = default;
  Sphere(const Sphere& s) = default;
  Sphere& operator=(const Sphere& s) = default;

  Sphere& Init() {
    fCentre.Init();
    fRayon = 0.0;
    return *this;
  }
  Sphere& Init(const XPoint3& c, double r) {
    fCentre = c;
    return SetRayon(r);
  }
  Sphere& Init(const Sphere& s) {
    *this = s;
    return *this;
  }
  Sphere& Init(const Envelope& e) {
    fCentre = e.GetCentre();
    fRayon = e.GetRayon();
    return *this;
  }
  Sphere& SetRayon(double r) {
    fRayon = r > 0.0 ? r : 0.0;
    return *this;
  }
  Sphere& SetCentre(const XPoint3& c) {
    fCentre = c;
    return *this;
  }
  Sphere& SetCentre() {
    fCentre.Init();
    return *this;
  }

  XPoint3 GetCentre() const { return fCentre; }
  double GetRayon() const { return fRayon > 0.0 ? fRayon : 0.0; }
  static int32_t GetTaille() { return static_cast<int32_t>(sizeof(Sphere)); }
  bool EstVide() const { return fRayon <= 0.0; }

  // Outside '__VI', inside '__CA', on the sphere '__PA'.
  CodeVue Voir(const XPoint3& p) const;
  bool EstHors(const XPoint3& p) const { return Distance(p) >= fRayon; }
  bool EstSur(const XPoint3& p) const { return Distance(p) == fRayon; }
  bool EstDans(const XPoint3& p) const { return Distance(p) <= fRayon; }

  // The point of the line through p along dir nearest to the centre (p itself for no direction).
  XPoint3 PlusProche(const XPoint3& p, const XVecteur3& dir) const;
  // The crossings of the line through p along dir (through p and q): 0, 1 (touching, or no
  // direction) or 2. out[0] always receives the line's point nearest to the centre first.
  int32_t InterDroite(XPoint3* out, const XPoint3& p, const XVecteur3& dir) const;
  int32_t InterDroite(XPoint3* out, const XPoint3& p, const XPoint3& q) const {
    return InterDroite(out, p, p - q);
  }
  // The crossings of the half-line from p along dir; of the segment p q.
  int32_t InterDemiDroite(XPoint3* out, const XPoint3& p, const XVecteur3& dir) const;
  int32_t InterSegment(XPoint3* out, const XPoint3& p, const XPoint3& q) const;

 private:
  double Distance(const XPoint3& p) const { return (p - fCentre).Norme(); }

  XPoint3 fCentre;
  double fRayon = 0.0;
};

static_assert(std::is_trivially_copyable_v<Envelope> && std::is_trivially_copyable_v<Sphere>);
