// Projection: how a view turns database points into its two-dimensional coordinates and carries
// view points back onto the work plane. The abstract base with its coordinate conversions, and
// ProjRien, the neutral projection. The parallel kinds are in ProjAxo.h, the conic ones in
// PConique.h; a drawing device owns its current projection, built from a camera (Photo).
//
// Vocabulary of the names: BDD database (world) points; Proj the projection plane (origin at the
// target, normal toward the observer); Trav the work plane that receives picked points; 2 for
// (u, v) coordinates in a plane's frame, 3 for a point lying in that plane.
#pragma once

#include <cstdint>

#include "geometry/PVec3.h"
#include "geometry/PlanProj.h"
#include "geometry/TMatrice4.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"
#include "hiddenline/Viseur.h"

// The empty root of the projection parameters.
class PrmP {};

class Projection : public PrmP {
 public:
  // Kind codes; saved views store them, so the numbers are fixed.
  enum : int32_t {
    kProjRien = 0,
    kPConique = 1,
    kProjAxo = 2,
    kProjectionConique = 3,
    kProjPhoto = 4,
    kPCurviligne = 5,
    kProjectionAxo = 6,
    kProjPara = 7,
    kProjX = 8,
    kProjY = 9,
    kProjZ = 10,
    kProjXY = 11
  };

  Projection();
  virtual ~Projection();

  // Both planes the default one (through the origin, normal (0, 0, 1)), kind 0, no family flag,
  // new, no shift-rotation.
  void Init();

  // ---- the projection's own operations ----
  // (u, v, 0): the projection-plane coordinates of DeplaceProj(p), without the shift-rotation.
  virtual XPoint3 BDDToProj2Z0(const XPoint3& p) const;
  // New observer and target; the kind and the work plane stay.
  virtual void NProj(const XPoint3& observateur, const XPoint3& cible) = 0;
  // The eye handed to the hidden-line engine; none here.
  virtual PVec3 GetObs() const;
  // A point on the observer's side of the target.
  virtual XPoint3 GetObsClic() const = 0;
  // p moved along its line of sight onto the projection plane, or onto the work plane.
  virtual XPoint3 DeplaceProj(const XPoint3& p) const = 0;
  virtual XPoint3 DeplaceTravail(const XPoint3& p) const = 0;
  // The view coordinates of p: projection-plane coordinates of DeplaceProj(p), then the
  // shift-rotation when it is on.
  virtual XPoint2 Projette(const XPoint3& p) const;
  // Points (at least 2, at most about n) of the polyline that draws segment ab.
  virtual int32_t GetNbPoint(const XPoint3& a, const XPoint3& b, int32_t n) const = 0;
  virtual int32_t GetNombrePoint(const XPoint3* segment, int32_t n) const = 0;
  // Whether a quadrilateral bends in the view and must be cut before drawing.
  virtual bool EstACouper(const XPoint3* quad) const = 0;
  // The line of sight through p.
  virtual XDroite GetAxeVisee(const XPoint3& p) const = 0;
  // Pick sights of width r around the line of sight through p (or through DeplaceProj(p)), with
  // their mask computed. Here: point sights; the four-argument form ignores its segment.
  virtual Viseur GetViseur(const XPoint3& p, double r) const;
  virtual Viseur GetViseurProj(const XPoint3& p, double r) const;
  virtual Viseur GetViseurProj(const XPoint3& p, double r, const XPoint3& a,
                               const XPoint3& b) const;
  // Whether the view looks straight down: here, kind 10.
  virtual bool IsVerticale() const;
  // A matrix describing the view: here, the identity.
  virtual TMatrice4 GetMatrice() const;

  // ---- kind, flags and the shift-rotation ----
  int32_t GetType() const { return fType; }
  uint8_t EstDeTypeAxo() const { return fAxo; }
  uint8_t EstDeTypeConique() const { return fConique; }
  uint8_t EstCurviligne() const { return fCurviligne; }
  void SetNeuve() { fNeuve = 1; }
  void SetAncienne() { fNeuve = 0; }
  bool EstNeuve() const { return fNeuve != 0; }
  bool EstAncienne() const { return fNeuve == 0; }
  void SetDepRot(const XVecteur2& deplacement, double angle);
  void SetNoDepRot() { fDepRot = 0; }
  bool EstDepRot() const { return fDepRot != 0; }
  // (u, v) becomes (cos a u - sin a v + sx, sin a u + cos a v + sy); returns it.
  XPoint2& DoDepRot(XPoint2& uv) const;

  // ---- the two planes ----
  XPoint3 GetCible() const { return fPlanProj.GetOrigine(); }
  // Origin and normal as stored (not rescaled).
  void GetPlanProj(XPoint3& origine, XVecteur3& normale) const;
  void GetPlanTravail(XPoint3& origine, XVecteur3& normale) const;
  // As a plane with its normal of length 1000.
  void GetPlanProj(XPlan& q) const { fPlanProj.GetPlan(q); }
  void GetPlanTravail(XPlan& q) const { fPlanTravail.GetPlan(q); }
  void GetPlanProj(PlanProj& q) const { q = fPlanProj; }
  void GetPlanTravail(PlanProj& q) const { q = fPlanTravail; }
  // Copies a whole plane in as work plane; the new flag is left alone.
  void InitTravail(const PlanProj& q) { fPlanTravail = q; }
  // These set the new flag.
  void InitProj(const XPoint3& o, const XVecteur3& n);
  void InitTravail(const XPoint3& o, const XVecteur3& n);
  void InitTravail(const XPoint3& o, const XVecteur3& v1, const XVecteur3& v2) {
    InitTravail(o, v1 ^ v2);
  }
  void InitTravail(const XPoint3& o, const XPoint3& p, const XVecteur3& v) {
    InitTravail(o, v ^ (p - o));
  }
  void InitTravail(const XPoint3& o, const XPoint3& p1, const XPoint3& p2) {
    InitTravail(o, (p1 - o) ^ (p2 - o));
  }
  // Exact tests on the two normals; equal planes are parallel with the work plane's origin on the
  // projection plane.
  bool TravProjOrtho() const { return fPlanProj.EstOrtho(fPlanTravail); }
  bool TravProjParallele() const { return fPlanProj.EstParallele(fPlanTravail); }
  bool TravProjEgal() const { return fPlanProj.IsEgal(fPlanTravail); }

  // ---- conversions between the frames (from -> to) ----
  XPoint3 BDDToProj3(const XPoint3& p) const { return DeplaceProj(p); }
  XPoint3 BDDToTrav3(const XPoint3& p) const { return DeplaceTravail(p); }
  XPoint2 BDDToProj2(const XPoint3& p) const { return fPlanProj.Converti(DeplaceProj(p)); }
  XPoint2 BDDToTrav2(const XPoint3& p) const { return fPlanTravail.Converti(DeplaceTravail(p)); }
  XPoint3 Proj3ToTrav3(const XPoint3& p) const { return DeplaceTravail(p); }
  XPoint3 Trav3ToProj3(const XPoint3& p) const { return DeplaceProj(p); }
  XPoint2 Proj3ToProj2(const XPoint3& p) const { return fPlanProj.Converti(p); }
  XPoint2 Converti2D(const XPoint3& p) const { return fPlanProj.Converti(p); }
  XPoint2 Trav3ToTrav2(const XPoint3& p) const { return fPlanTravail.Converti(p); }
  XPoint2 Proj3ToTrav2(const XPoint3& p) const { return fPlanTravail.Converti(DeplaceTravail(p)); }
  XPoint2 Trav3ToProj2(const XPoint3& p) const { return fPlanProj.Converti(DeplaceProj(p)); }
  XPoint3 Proj2ToProj3(const XPoint2& uv) const { return fPlanProj.Converti(uv); }
  XPoint3 DeProjette(const XPoint2& uv) const { return fPlanProj.Converti(uv); }
  XPoint3 Trav2ToTrav3(const XPoint2& uv) const { return fPlanTravail.Converti(uv); }
  // The pick: the point of the work plane under a view point (taken before any shift-rotation).
  XPoint3 Proj2ToTrav3(const XPoint2& uv) const { return DeplaceTravail(fPlanProj.Converti(uv)); }
  XPoint3 Saisie(const XPoint2& uv) const { return Proj2ToTrav3(uv); }
  XPoint3 Trav2ToProj3(const XPoint2& uv) const { return DeplaceProj(fPlanTravail.Converti(uv)); }
  XPoint2 Proj2ToTrav2(const XPoint2& uv) const {
    return fPlanTravail.Converti(DeplaceTravail(fPlanProj.Converti(uv)));
  }
  XPoint2 Trav2ToProj2(const XPoint2& uv) const {
    return fPlanProj.Converti(DeplaceProj(fPlanTravail.Converti(uv)));
  }

  // Fills points with the view coordinates of the polyline that draws segment ab and returns how
  // many were written; points must hold GetNbPoint(a, b, n) of them.
  int32_t Projetter(const XPoint3& a, const XPoint3& b, XPoint2* points, int32_t n) const;

 protected:
  PlanProj fPlanProj;
  PlanProj fPlanTravail;
  int32_t fType;
  uint8_t fAxo;
  uint8_t fConique;
  uint8_t fCurviligne;
  uint8_t fNeuve;
  uint8_t fDepRot;
  XVecteur2 fDeplacement;
  double fRotation;  // radians
};

// The neutral projection: points pass unchanged, views are the (x, y) of the points. The
// hidden-line engine's dimension output hands it to the dimension builders.
class ProjRien : public Projection {
 public:
  ProjRien() = default;

  // Nothing to set beyond the base.
  void Init() {}

  XPoint3 BDDToProj2Z0(const XPoint3& p) const override { return p; }
  void NProj(const XPoint3&, const XPoint3&) override {}
  XPoint3 GetObsClic() const override { return XPoint3(); }
  // Final: Projette below relies on points staying where they are.
  XPoint3 DeplaceProj(const XPoint3& p) const final { return p; }
  XPoint3 DeplaceTravail(const XPoint3& p) const override { return p; }
  // The base's view coordinates without its call to DeplaceProj: the projection plane's
  // coordinates of p itself (the default plane gives (x, y); a plane set by InitProj gives its
  // own), then the shift-rotation when it is on.
  XPoint2 Projette(const XPoint3& p) const override {
    XPoint2 uv = fPlanProj.Converti(p);
    if (fDepRot) DoDepRot(uv);
    return uv;
  }
  int32_t GetNbPoint(const XPoint3&, const XPoint3&, int32_t) const override { return 2; }
  int32_t GetNombrePoint(const XPoint3*, int32_t) const override { return 2; }
  bool EstACouper(const XPoint3*) const override { return false; }
  // A line through p with no direction.
  XDroite GetAxeVisee(const XPoint3& p) const override;
  bool IsVerticale() const override { return false; }
};
