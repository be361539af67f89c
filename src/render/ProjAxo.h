// The parallel projections: ProjAxo, the family base that holds the view direction, the general
// axonometric view ProjectionAxo (also the short-lived plane frame of the geometric helpers), the
// plan ProjZ, the fixed elevations ProjX and ProjY, the horizontal view ProjXY and the oblique view
// ProjPara defined by the drawn angles of the three axes (PrmParal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "geometry/PlanProj.h"
#include "render/Projection.h"

// Oblique parallel parameters: the drawn angle of each world axis (x, y, z) and its reduction
// coefficient in percent. Degrees become radians by the system's factor 3.14159265358 / 180.
class PrmParal {
 public:
  static constexpr double kDegreRadian = 0.017453292519888888;

  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* p) noexcept { return p; }

  // Angles 120, 120, 120 degrees; coefficients 100, 100, 100.
  PrmParal() { Init(); }

  void Init() {
    SetAngle();
    SetCoeff();
  }
  void Init(const int16_t angles[3], const int16_t coefficients[3]);
  void SetAngle();
  void SetAngle(const int16_t angles[3]);
  void SetCoeff();

  double GetAngleRadian(int i) const { return fRadian[i]; }
  int16_t GetAngle(int i) const { return fDegre[i]; }
  int16_t GetCoeff(int i) const { return fCoeff[i]; }

  // The drawn axes of the view, in world terms before the frame is applied:
  // X = (-cx sin ax, cy sin ay, cz sin az), Y = (-cx cos ax, -cy cos ay, -cz cos az), N = X ^ Y.
  XVecteur3 GetX() const;
  XVecteur3 GetY() const;
  XVecteur3 GetN() const { return GetX() ^ GetY(); }
  void GetXYN(XVecteur3& x, XVecteur3& y, XVecteur3& n) const;

 private:
  double fRadian[3];
  int16_t fDegre[3];
  int16_t fCoeff[3];
};

static_assert(std::is_trivially_copyable_v<PrmParal>);

class ProjAxo : public Projection {
 public:
  ProjAxo();

  // Projection::Init, kind 2, parallel, direction (0, 0, -1).
  void Init();

  PVec3 GetObs() const override;
  XPoint3 GetObsClic() const override { return GetCible() + fDirection; }
  XPoint3 DeplaceTravail(const XPoint3& p) const override;
  int32_t GetNbPoint(const XPoint3&, const XPoint3&, int32_t) const override { return 2; }
  int32_t GetNombrePoint(const XPoint3*, int32_t) const override { return 2; }
  // Parallel views never bend edges: asking is reported (445) and answered false.
  bool EstACouper(const XPoint3* quad) const override;
  XDroite GetAxeVisee(const XPoint3& p) const override;
  Viseur GetViseur(const XPoint3& p, double r) const override;
  Viseur GetViseurProj(const XPoint3& p, double r) const override;
  Viseur GetViseurProj(const XPoint3& p, double r, const XPoint3& a,
                       const XPoint3& b) const override;
  // The direction has exactly zero x and y: looking straight down or up.
  bool IsVerticale() const override;
  // Takes a database point to (u, v, depth): u and v as BDDToProj2 gives them, depth its distance
  // from the projection plane toward the observer.
  TMatrice4 GetMatrice() const override;

  XVecteur3 GetDirection() const { return fDirection; }

 protected:
  // The oblique set-up from the drawn axes: the axes X and Y of the parameters, and N = X ^ Y,
  // expressed in the frame; the projection plane through p with normal N and X, Y themselves as
  // in-plane axes; the direction N.
  void InitOblique(const Triedre& repere, const XPoint3& p, const PrmParal& prm);
  // Moves p along the direction onto the projection plane.
  XPoint3 DeplaceProjDirection(const XPoint3& p) const;

  XVecteur3 fDirection;  // from the target toward the observer, any length
};

class ProjectionAxo : public ProjAxo {
 public:
  ProjectionAxo();

  void Init();
  // Direction v, projection plane through p with normal v; the work plane back to the default.
  void Init(const XVecteur3& v, const XPoint3& p);
  void Init(const XPoint3& observateur, const XPoint3& cible) { Init(observateur - cible, cible); }
  // Re-targets on p, keeping the observer point.
  void Init(const XPoint3& p);
  // The oblique set-up at p; the kind stays 6 and the work plane is kept.
  void InitPara(const Triedre& repere, const XPoint3& p, const PrmParal& prm) {
    InitOblique(repere, p, prm);
  }

  void NProj(const XPoint3& observateur, const XPoint3& cible) override;
  XPoint3 DeplaceProj(const XPoint3& p) const override { return DeplaceProjDirection(p); }
};

// The plan: looking down, view coordinates are world x and y whatever the target.
class ProjZ : public ProjAxo {
 public:
  ProjZ() { Init(); }

  void Init(const XPoint3& o);
  void Init() { Init(XPoint3()); }

  // The projection plane goes through the target; the observer is not used.
  void NProj(const XPoint3& observateur, const XPoint3& cible) override;
  XPoint3 DeplaceProj(const XPoint3& p) const override { return XPoint3(p.x, p.y, 0.0); }
  XPoint2 Projette(const XPoint3& p) const override;
  bool IsVerticale() const override { return true; }
  XPoint3 DeProjette(double u, double v) const { return XPoint3(u, v, 0.0); }
};

// The elevation along +x: view coordinates (y, z).
class ProjX : public ProjAxo {
 public:
  ProjX() { Init(); }

  void Init(const XPoint3& p);
  void Init() { Init(XPoint3()); }

  void NProj(const XPoint3& observateur, const XPoint3& cible) override;
  XPoint3 DeplaceProj(const XPoint3& p) const override { return XPoint3(0.0, p.y, p.z); }
  XPoint2 Projette(const XPoint3& p) const override;
  XPoint3 DeProjette(double u, double v) const { return XPoint3(0.0, u, v); }
};

// The elevation along -y: view coordinates (x, z).
class ProjY : public ProjAxo {
 public:
  ProjY() { Init(); }

  void Init(const XPoint3& p);
  void Init() { Init(XPoint3()); }

  void NProj(const XPoint3& observateur, const XPoint3& cible) override;
  XPoint3 DeplaceProj(const XPoint3& p) const override { return XPoint3(p.x, 0.0, p.z); }
  XPoint2 Projette(const XPoint3& p) const override;
  XPoint3 DeProjette(double u, double v) const { return XPoint3(u, 0.0, v); }
};

// A parallel view whose direction is kept horizontal.
class ProjXY : public ProjAxo {
 public:
  ProjXY() { Init(); }

  // Direction (v.x, v.y, 0), projection plane through p with that normal.
  void Init(const XVecteur3& v, const XPoint3& p);
  void Init(const XPoint3& a, const XPoint3& b) { Init(a - b, b); }
  void Init(const XPoint3& p) { Init(GetObsClic(), p); }
  void Init() { Init(XPoint3()); }

  void NProj(const XPoint3& observateur, const XPoint3& cible) override;
  XPoint3 DeplaceProj(const XPoint3& p) const override { return DeplaceProjDirection(p); }
  bool IsVerticale() const override { return false; }
};

// The oblique parallel view drawn from the axis angles and coefficients, in a frame.
class ProjPara : public ProjAxo {
 public:
  ProjPara() { Init(); }

  // ProjAxo::Init, kind 7, the parameters and frame copied, the oblique set-up at p.
  void InitPara(const Triedre& repere, const XPoint3& p, const PrmParal& prm);
  // The default parameters and the frame built from v, set up at p.
  void Init(const XVecteur3& v, const XPoint3& p);
  void Init(const XPoint3& a, const XPoint3& b) { Init(a - b, b); }
  // Re-targets on p, keeping the point target + direction.
  void Init(const XPoint3& p) { Init(GetCible() + fDirection - p, p); }
  // Frame from (0, 0, -1), set up at the origin.
  void Init() { Init(XVecteur3(0.0, 0.0, -1.0), XPoint3()); }

  // Parameters only; the projection is not recomputed.
  void SetPrm(const PrmParal& prm) { fPrm = prm; }
  void SetPrm() { fPrm.Init(); }
  const PrmParal& GetPrm() const { return fPrm; }

  // Frame from target - observer, then the oblique set-up at the target.
  void NProj(const XPoint3& observateur, const XPoint3& cible) override;
  XPoint3 DeplaceProj(const XPoint3& p) const override { return DeplaceProjDirection(p); }

 private:
  PrmParal fPrm;
  Triedre fRepere;
};
