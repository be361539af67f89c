// PContour, a closed polygon over a caller's array of points (area, orientation, dropping points
// aligned with their neighbours); PContourRoof, the hipped roof built over such an outline, ring
// after ring of panes at the roof's slope; MultiPnt, a small set of up to eight points with use
// counts.
#pragma once

#include <cstdint>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/PGeo.h"

class PFace4;

// What the roof's panes go into: the roof's face mesh, an element above the engine.
class RecepteurPans {
 public:
  virtual ~RecepteurPans();
  virtual void AjouterSegment(const XPoint3& a, const XPoint3& b) = 0;
  virtual void AjouterFacette4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                               const XPoint3& d) = 0;
};

// The polygon is closed: the last point joins the first. The array stays the caller's.
class PContour : public PGeo {
 public:
  static constexpr int32_t kSensInconnu = 0;
  static constexpr int32_t kTrigo = 1;    // counter-clockwise seen from above
  static constexpr int32_t kHoraire = 2;  // clockwise

  PContour() = default;
  PContour& Init();
  PContour& Init(XPoint3* points, int32_t n);

  int32_t GetNbPoint() const { return fNb; }
  const XPoint3& GetPoint(int32_t i) const { return fPoint[Indice(i)]; }
  Envelope GetVolume() const;
  // Half the length of the sum of (Pi - P0) x (Pi+1 - P0).
  double GetAire() const;
  // The normal of the points' plane, turned upwards.
  XVecteur3 GetNormal() const;
  // Computes the orientation; an outline of no area is taken as counter-clockwise (anomaly 0).
  void SetTrigoHoraire();
  bool IsTrigo();
  bool IsHoraire();
  // b near a or c, or a - b and c - b parallel or opposite within 0.001 radian.
  static bool IsAligne(const XPoint3& a, const XPoint3& b, const XPoint3& c);
  // Drops the points aligned with their neighbours; the new count.
  int32_t EnleveAligne();

 protected:
  // Indices run around the outline.
  int32_t Indice(int32_t i) const {
    if (fNb <= 0) return 0;
    const int32_t k = i % fNb;
    return k < 0 ? k + fNb : k;
  }
  XVecteur3 Somme() const;

  int32_t fSens = kSensInconnu;
  XPoint3* fPoint = nullptr;
  int32_t fNb = 0;
};

// The roof over an outline, with a second caller array of the same length for the offset outline.
// Edge i joins corner i to corner i + 1.
class PContourRoof : public PContour {
 public:
  PContourRoof() = default;
  PContourRoof& Init();
  PContourRoof& Init(XPoint3* points, XPoint3* interne, int32_t n);

  const XPoint3& GetInterne(int32_t i) const { return fInterne[Indice(i)]; }
  // Copies the offset outline onto the outline; the count.
  int32_t TransfertContour();
  // The length of the bounding box's diagonal.
  double GetLimiteMaxi() const;
  // Corner i moved inwards by d (outwards for a negative d) along its bisector, so that both its
  // edges move by d, and raised by h along the normal.
  XPoint3 GetPointInterne(int32_t i, double d, double h);
  void GetContourInterne(double d, double h);
  // The outline pushed outwards by x.
  void Elargir(double x);
  // How far edge i moves inwards before it vanishes between its two corner bisectors.
  double GetLimite(int32_t i);
  // How far edge i moves inwards before it meets edge j.
  double GetLimite(int32_t i, int32_t j);
  // The smallest limit of the outline: how far the next ring of panes goes.
  double GetLimite();
  // The flat pane of edge i at its own limit.
  void GetFaceMaxi(PFace4& face, int32_t i);
  // One ring of panes rising at the angle: 0, or 2 when the outline has no point or no room left.
  int32_t GetTourPan(RecepteurPans& mf, double angle);
  // Rings until the outline collapses; true when at least one ring was built.
  bool GetMultiTourPan(RecepteurPans& mf, double angle);
  // The whole roof: the rings, then each piece the remaining outline splits into.
  void GetToutPan(RecepteurPans& mf, double angle);

 private:
  XPoint3* fInterne = nullptr;
};

// Visitors of points, reading or changing them; a non-zero answer stops the visit.
class ActionPersObjK {
 public:
  virtual ~ActionPersObjK();
  virtual int32_t Action(const XPoint3& p) = 0;
};
class ActionPersObj {
 public:
  virtual ~ActionPersObj();
  virtual int32_t Action(XPoint3& p) = 0;
};

// Up to eight points with use counts; only points used at least once answer the visibility
// questions and the visits.
class MultiPnt : public PGeo {
 public:
  static constexpr int32_t kNbMax = 8;

  MultiPnt() { Init(); }
  MultiPnt& Init();
  // The first n points (n clamped to 0..8), each used once.
  MultiPnt& Init(const XPoint3* points, int32_t n);
  // Eight points: four bottom corners then four top corners of a block, each used once.
  MultiPnt& Init(const XPoint3* bas, const XPoint3* haut);
  MultiPnt& Init(const MultiPnt& m) {
    *this = m;
    return *this;
  }

  void SetNbPoint(int32_t n) { fNb = Borne(n); }
  int32_t GetNbPoint() const { return fNb; }
  static int32_t GetNbMaxPoint() { return kNbMax; }
  int32_t GetNbUsePoint() const;
  void RAZUsePoint(int32_t i) { fUse[i & 7] = 0; }
  void UseOncePoint(int32_t i) { fUse[i & 7] = 1; }
  void IncUsePoint(int32_t i) { ++fUse[i & 7]; }
  void DecUsePoint(int32_t i) { --fUse[i & 7]; }
  void SetUsePoint(int32_t i, int32_t k) { fUse[i & 7] = k; }
  int32_t GetUsePoint(int32_t i) const { return fUse[i & 7]; }
  bool EstVide() const { return GetNbUsePoint() == 0; }
  void SetPoint(int32_t i, const XPoint3& p) { fPoint[i & 7] = p; }
  const XPoint3& GetPoint(int32_t i) const { return fPoint[i & 7]; }
  // The point nearest to p (the first on equal distances).
  XPoint3 GetProche(const XPoint3& p) const;
  CodeVue Voir(const XPlan& q) const;
  // The plane's answer for each of the first count points, used or not.
  void Voir(const XPlan& q, CodeVue* out) const;
  void MAJVolume(Envelope& e) const;
  Envelope GetVolume() const;
  void BalayageK(ActionPersObjK& action) const;
  void BalayageM(ActionPersObj& action);

 private:
  static int32_t Borne(int32_t n) { return n < 0 ? 0 : (n > kNbMax ? kNbMax : n); }

  int32_t fNb = 0;
  int32_t fUse[kNbMax] = {};
  XPoint3 fPoint[kNbMax];
};
