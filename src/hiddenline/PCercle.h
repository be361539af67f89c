// PCercle, a circle or an arc in space for the hidden-line engine: its frame, the angle and the
// fixed-point turn parameter of a point (0 at angle 0, 1048576000 a whole turn), its crossings with
// a plane, its visibility against one plane as a visibility record over the turn, and its nearest
// points. Masks cut circles exactly by planes; nothing here turns a circle into segments.
#pragma once

#include <cstdint>
#include <type_traits>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"
#include "hiddenline/PGeo.h"

class CoupSeg;
class Envelope;

class PCercle : public PGeo {
 public:
  static constexpr int32_t kTour = 1048576000;  // a whole turn in fixed point
  // Arc states: the whole circle; the parameters from start to end; those outside [start, end].
  static constexpr int32_t kEntier = 0;
  static constexpr int32_t kInterne = 1;
  static constexpr int32_t kExterne = 2;

  PCercle() = default;
  PCercle(const PCercle& c) = default;
  PCercle& operator=(const PCercle& c) = default;

  // ---- making ----
  PCercle& Init() {
    *this = PCercle();
    return *this;
  }
  PCercle& Init(const PCercle& c) {
    *this = c;
    return *this;
  }
  // A whole circle; the vertical radius vector is orthogonal to the normal, the horizontal one is
  // normal x vertical, both of length r.
  PCercle& Init(const XPoint3& centre, const XVecteur3& normale, double r);
  // The whole circle through three points; aligned points give centre p1, no normal, radius 0.
  PCercle& Init(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3);
  // The arc from p1 to p2 through p3.
  PCercle& InitArc(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3);
  // The arc with ends a and b passing through m (anomaly 784 and the whole circle when the ends
  // meet at one parameter).
  PCercle& SetCoupe(const XPoint3& a, const XPoint3& m, const XPoint3& b);
  PCercle& SetEntier() {
    fEtat = kEntier;
    return *this;
  }
  PCercle& SetArcInterne(int32_t s, int32_t e) { return SetArc(s, e, kInterne); }
  PCercle& SetArcExterne(int32_t s, int32_t e) { return SetArc(s, e, kExterne); }

  // ---- reading ----
  XPoint3 GetCentre() const { return fCentre; }
  double GetRayon() const { return fRayon; }
  XVecteur3 GetNormal() const { return fNormale; }
  XVecteur3 GetHoriz() const { return fHoriz; }
  XVecteur3 GetVertic() const { return fVertic; }
  int32_t GetDebut() const { return fDebut; }
  int32_t GetFin() const { return fFin; }
  int32_t GetEtat() const { return fEtat; }
  void GetPlan(XPlan& q) const { q.Init(fCentre, fNormale); }
  bool EstVide() const { return fRayon == 0.0; }
  Envelope GetVolume() const;

  XPoint3 GetPoint(double a) const;
  XPoint3 GetPointCoeff(int32_t k) const { return GetPoint(GetAngle(k)); }
  // The angle of p around the circle, in [0, 2 pi).
  double GetAngle(const XPoint3& p) const;
  int32_t GetCoeff(const XPoint3& p) const { return GetCoeff(GetAngle(p)); }
  static int32_t GetCoeff(double a);
  static double GetAngle(int32_t k);
  bool EstDansArc(const XPoint3& p) const;
  // The point of the whole circle nearest to p; of the circle or arc.
  XPoint3 Projette(const XPoint3& p) const;
  XPoint3 GetProche(const XPoint3& p) const;
  XPoint3 GetMilieuArc() const;
  XPoint3 GetCentreArc() const;
  // The centre of the circle through three points; false for aligned points (out = p1).
  static bool GetCentre(const XPoint3& p1, const XPoint3& p2, const XPoint3& p3, XPoint3& out);

  // ---- against a plane ----
  // The crossings of the whole circle with the plane: 0, 1 (touching) or 2.
  int32_t CoupeEntier(const XPlan& q, XPoint3* out) const;
  // The crossings that lie on the arc.
  int32_t Coupe(const XPlan& q, XPoint3* out) const;
  int32_t Coupe(const XPlan& q, double* angles) const;
  // The visibility of the whole circle against the plane, over the turn.
  void Coupe(const XPlan& q, CoupSeg& seg) const;
  // The arc's own extent as a visibility record.
  void GetCoupInterne(CoupSeg& seg) const;
  CodeVue Voir(const XPlan& q) const;

 private:
  PCercle& SetArc(int32_t s, int32_t e, int32_t etat) {
    fDebut = s;
    fFin = e;
    fEtat = etat;
    return *this;
  }

  XPoint3 fCentre;
  double fRayon = 0.0;
  XVecteur3 fNormale;
  XVecteur3 fVertic;
  XVecteur3 fHoriz;
  int32_t fDebut = 0;
  int32_t fFin = 0;
  int32_t fEtat = kEntier;
  // The four bytes up to the size's multiple of 8, a field like the others: a circle copied into
  // a record (as bytes) carries none of the bytes where it was made.
  int32_t fReserve = 0;
};

static_assert(std::is_trivially_copyable_v<PCercle>);
static_assert(sizeof(PCercle) ==
                  sizeof(XPoint3) + sizeof(double) + 3 * sizeof(XVecteur3) + 4 * sizeof(int32_t),
              "no padding in a circle");
