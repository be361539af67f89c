// PFace4, the engine's plain quadrilateral: a wall face, a reveal, a roof pane or a cut section is
// first one of these, tested for flatness, bow-ties and re-entrant corners, repaired when needed
// and only then turned into records. GetFaceEnglobante turns a planar polygon into the four corners
// of a face that encloses it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"
#include "hiddenline/PGeo.h"

class Envelope;
class PersSeg;

// Corners P0 to P3 in order around the face: sides i -> i+1 (modulo 4), diagonals 0-2 and 1-3.
class PFace4 : public PGeo {
 public:
  static constexpr int32_t kNbSousFaceMax = 20;

  PFace4() = default;
  PFace4(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
    Init(a, b, c, d);
  }
  PFace4(const PFace4& f) = default;
  PFace4& operator=(const PFace4& f) = default;

  // ---- setting ----
  PFace4& Init();
  PFace4& Init0() { return Init(); }
  PFace4& Init(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d);
  PFace4& Init(const XPoint3* quatre) { return Init(quatre[0], quatre[1], quatre[2], quatre[3]); }
  PFace4& Init4(const XPoint3* quatre) { return Init(quatre); }
  PFace4& Init(const PFace4& f) {
    *this = f;
    return *this;
  }
  // All four corners at p.
  PFace4& Init1(const XPoint3& p) { return Init(p, p, p, p); }
  // a, b, c and the parallelogram's fourth corner a + (c - b).
  PFace4& Init3(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
    return Init(a, b, c, a + (c - b));
  }
  PFace4& Init3(const XPoint3* trois) { return Init3(trois[0], trois[1], trois[2]); }
  // Nearly aligned points: all corners at the origin, false. Otherwise Init3, true when no two of
  // the three points are near.
  bool Init3Test(const XPoint3& a, const XPoint3& b, const XPoint3& c);
  // A rectangle centred on c in the plane of normal n, its half-sides the components of v along
  // the plane's two axes; a square of half-side h.
  PFace4& InitCentre(const XPoint3& c, const XVecteur3& n, const XVecteur3& v);
  PFace4& InitCentre(const XPoint3& c, const XVecteur3& n, double h);
  // The face that encloses n points of a plane (see PFace4.cpp); the second form fits the plane
  // through the points.
  bool InitFaceEnglobante(const XPlan& plan, const XPoint3* t, int32_t n);
  bool InitFaceEnglobante(const XPoint3* t, int32_t n);

  // ---- measures ----
  XPoint3 GetPoint(int32_t i) const { return fP[i & 3]; }
  const XPoint3* GetPoints() const { return fP; }
  // The bilinear point: (1, 1) is P0, (0, 1) P1, (0, 0) P2, (1, 0) P3.
  XPoint3 GetPoint(double u, double v) const;
  XPoint3 GetCentre() const;
  // The unit normal of the first non-degenerate corner triple; zero for a flat face.
  XVecteur3 GetNormal() const;
  // The plane through the centre with the face's normal.
  void GetSupport(XPlan& plan) const;
  // The projection on the support plane (p itself for a face without normal).
  XPoint3 Projette(const XPoint3& p) const;
  bool EstVide() const { return GetNormal().EstVide(); }
  double GetAire() const;
  double GetMesureVolumePyramide(const XPoint3& sommet) const;
  XPoint3 Min() const;
  XPoint3 Max() const;
  XPoint3 MinLasso() const { return Min(); }
  XPoint3 MaxLasso() const { return Max(); }
  Envelope GetVolume() const;
  // P0 + 2 (Pk - P0), Pk the corner farthest from P0 (the first one on equal distances).
  XPoint3 GetLointain() const;

  // ---- shape tests ----
  // Every corner on the support plane, exactly or within the plane gap; true for a flat face.
  bool EstCoplanaire() const;
  bool EstPresqueCoplanaire() const;
  // Each of the four corner triples exactly aligned; one of them nearly aligned.
  bool IsAplati() const;
  bool ContientAlignement() const;
  // The first pair of coinciding corners, in the order 0-1, 1-2, 2-3, 3-0, 0-2, 1-3, answered 0,
  // 1, 2, 3, 20, 13; -1 when none. Exactly, or within the point tolerance.
  int32_t GetConfondu() const;
  int32_t GetPresqueConfondu() const;
  // How many of the six corner pairs are near.
  int32_t GetNombreProche() const;
  // A bow-tie: neither diagonal separates the two other corners.
  bool EstPapillon() const;
  // Repairs a bow-tie: 3 when P2 and P3 were exchanged, 1 when P1 and P2 were, 0 for no bow-tie.
  int32_t EnlevePapillon();
  // The re-entrant corner, -1 for none, -2 for a bow-tie (anomaly 544).
  int32_t CoinConcave() const;
  // A corner inside the parallelogram of the three others, -1 for none.
  int32_t CoinInterne() const;
  // 1 when the diagonal 1-3 lies outside the face, 2 when 0-2 does, 0 for neither, 255 for a
  // bow-tie (anomaly 781).
  int32_t LigneConcave() const;
  bool EstConvexe() const;
  bool EstConcave() const;
  // No near corners, nearly planar, no re-entrant corner.
  bool IsCoherent() const;

  // ---- clipping a segment: what lies outside the prism swept from the face along its normal is
  // hidden; all four edges, edges 0 and 2, or edges 1 and 3 bound it. The clip is built for the
  // one question in the scratch mask list and removed again ----
  void Cliper(PersSeg& s) const;
  void Cliper02(PersSeg& s) const;
  void Cliper13(PersSeg& s) const;

  // ---- planes ----
  // '__PA' when corners lie on both sides, or all on the plane; otherwise the common side.
  CodeVue Voir(const XPlan& q) const { return q.Voir(4, fP); }
  // The points where the plane meets the outline, side by side (at most 4); their count.
  int32_t Coupe(const XPlan& q, XPoint3* out) const;

  // ---- strips ----
  // How many strips of width w cover the face across P0-P3 (V) or across P0-P1 (H): at least 1, at
  // most 20.
  int32_t GetNbSousFaceV(double w) const;
  int32_t GetNbSousFaceH(double w) const;
  // Strip a of b, numbered from the side P2-P3 to the side P1-P0 (V), from the side P1-P2 to the
  // side P0-P3 (H); the face's own corners stay exact at both ends.
  void GetSousFaceV(PFace4& f, int32_t a, int32_t b) const;
  void GetSousFaceH(PFace4& f, int32_t a, int32_t b) const;
  // The cell of column a of b (H) and row c of d (V), its corners in the face's order.
  void GetSousFaceHV(PFace4& f, int32_t a, int32_t b, int32_t c, int32_t d) const;

 private:
  XPoint3 fP[4];
};

// Corners t[0] to t[3] that make an exact parallelogram in doubles (t1 - t0 = t2 - t3 and t3 - t0 =
// t2 - t1 as computed), with sides of length 1/32 to 2^25 and an angle between them clearly away
// from 0 and 180 degrees. For such corners CoinConcave and CoinInterne both answer -1 and report
// nothing, whatever the tolerances (see PFace4.cpp): a face built on them is the plain rectangle.
bool EstParallelogrammeNet(const XPoint3* t);

// The four corners of a face that encloses n points of a plane (see PFace4.cpp); false when they do
// not make a usable face.
bool GetFaceEnglobante(const XPlan& plan, XPoint3* out, const XPoint3* t, int32_t n);

static_assert(std::is_trivially_copyable_v<PFace4>);
