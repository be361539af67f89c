// DecoupFac, the strip table of a face's visibility: the face's parameter square (u, v from 0 to
// 1048576000) cut along v into strips, and each strip into regions by straight cut lines, each
// region tagged visible or hidden. A strip is written as its first region's tag, then groups (u at
// the strip's bottom, u at its top, tag of the region to the right), then the end line (FULL,
// FULL) and the strip's top v. The last strip's top is FULL, so a table ends with three FULL values
// in a row. The table lives inside a face visibility record (CoupFac).
#pragma once

#include <cstdint>

#include "foundation/Numeric.h"
#include "geometry/XPlan.h"

// One region of one strip: its tag, its v limits and its left and right lines.
class CoupElem {
 public:
  CodeVue fTag = 0;
  int32_t fVb = 0, fVt = 0;  // v at the bottom and at the top
  int32_t fGb = 0, fGt = 0;  // left line u at the bottom and at the top
  int32_t fDb = 0, fDt = 0;  // right line u at the bottom and at the top

  // The left and right u at height v, interpolated (the bottom values on a zero-height strip).
  void GetXX(double v, double& g, double& d) const;
  double GetAire() const;
  bool IsAdjacent(const CoupElem& o) const;
  // Same v limits and lines; the tag is not compared.
  bool operator==(const CoupElem& o) const {
    return fVb == o.fVb && fVt == o.fVt && fGb == o.fGb && fGt == o.fGt && fDb == o.fDb &&
           fDt == o.fDt;
  }
};

class DecoupFac {
 public:
  static constexpr int32_t kPlein = kUnReduit;
  static constexpr int32_t kRoomMin = 48;
  // Room of the sub-strip work arrays, and the longest table a merge builds.
  static constexpr int32_t kSousRuban = 8000;

  DecoupFac() = default;
  explicit DecoupFac(int32_t n) : fMax(Room(n)) {}
  DecoupFac(const DecoupFac&) = delete;
  DecoupFac& operator=(const DecoupFac&) = delete;

  static int32_t Room(int32_t n) { return n > kRoomMin ? n : kRoomMin; }
  int32_t GetMaxCoupure() const { return fMax; }
  void SetMaxCoupure(int32_t n) { fMax = Room(n); }
  int32_t* Val() { return fVal; }
  const int32_t* Val() const { return fVal; }
  void SetNb(int32_t n) { fNb = n; }
  int32_t GetNbBrut() const { return fNb; }

  // ---- navigation and counting ----
  // Values of the strip starting at t (inside this table) up to its end line included (its top
  // comes next); the room left after t when no end line is found.
  int32_t GetTailleRuban(const int32_t* t) const;
  void CalculNbCoupure();
  int32_t GetNbCoupure() {
    if (fNb <= 0) CalculNbCoupure();
    return fNb;
  }
  int32_t GetFirstSousFacette(int32_t& bas, int32_t& haut);
  int32_t GetNextSousFacette(int32_t& bas, int32_t& haut, int32_t index);
  int32_t GetFirstSousFacetteVI(int32_t& bas, int32_t& haut) { return Premier(bas, haut, kCodeVI); }
  int32_t GetNextSousFacetteVI(int32_t& bas, int32_t& haut, int32_t i) {
    return Suivant(bas, haut, i, kCodeVI);
  }
  int32_t GetFirstSousFacetteCA(int32_t& bas, int32_t& haut) { return Premier(bas, haut, kCodeCA); }
  int32_t GetNextSousFacetteCA(int32_t& bas, int32_t& haut, int32_t i) {
    return Suivant(bas, haut, i, kCodeCA);
  }
  // The four u limits (left bottom, right bottom, right top, left top) of the region at index.
  void GetLimSousFacette(int32_t* out, int32_t index) const;
  void GetLimSousFacette(CoupElem& e, int32_t index, int32_t bas, int32_t haut) const;
  int32_t GetNbSousFacetteVI() { return CompteTags(kCodeVI); }
  int32_t GetNbSousFacetteCA() { return CompteTags(kCodeCA); }
  int32_t GetNbSousFacette() { return CompteTags(kCodeVI) + CompteTags(kCodeCA); }
  CodeVue VisibleGlobal();
  bool EstFerme() const;

  // ---- building ----
  // (state, FULL, FULL, FULL).
  void SetUniforme(CodeVue tag);
  // The square cut by one plane: ends are the trace's two border points (u, v), signs the
  // plane's signs at the four corners in grid order.
  void SetRuban(const int32_t ends[2][2], const int16_t* signes);
  void InitCoin(int32_t a, int32_t b);
  void InitCoupElt(int32_t a, int32_t vb, int32_t b, int32_t vt);
  // The four triangles of the square split by a diagonal: 0 keeps u <= v, 1 u >= FULL - v,
  // 2 u <= FULL - v, 3 u >= v.
  void InitDemi(int32_t genre);
  // A copy; when src is longer than the room, anomaly 761 and InitForce.
  void Init(DecoupFac& src);
  // A copy cut to the room (anomaly 929): the last region before the cut reaches the right side
  // and the top.
  void InitForce(DecoupFac& src);

  // ---- merging and simplifying ----
  // key '__VI': union of the visible regions; '__CA': intersection.
  void Fusion(DecoupFac& a, DecoupFac& b, CodeVue cle);
  // Exclusive or.
  void FusionConcave(DecoupFac& a, DecoupFac& b);
  void SimplifierM();
  void SimplifierR();
  // Every '__CA' tag becomes '__VI' and every other tag '__CA'.
  void Inverser();

  // ---- zones ----
  void Marquer(const CoupElem& e, CodeVue tag);
  void PropagePA(CodeVue tag);
  bool GetSousFacette(CoupElem& e, CodeVue tag);
  bool GetSousFacette(CoupElem& e, int32_t u, int32_t v);
  void EnleveAutourDe(int32_t u, int32_t v);
  void ExtraireUneZone(DecoupFac& dest, CodeVue tag);
  void CacherPetiteFacette();

  // ---- horizontal outline pieces ----
  // The u intervals where the tags below and above the line between two strips differ; lower or
  // upper may be null for the square's bottom or top side (a hidden strip is taken there).
  int32_t GetSegH(const int32_t* bas, const int32_t* haut, int32_t* pieces, int32_t max) const;
  int32_t GetNbSegH(const int32_t* bas, const int32_t* haut) const {
    return GetSegH(bas, haut, nullptr, 0);
  }
  int32_t GetNbContourH();
  // Index of the strip after the one starting at index, -1 after the last.
  int32_t GetRubanSuivant(int32_t index) const;

 private:
  int32_t Premier(int32_t& bas, int32_t& haut, CodeVue tag);
  int32_t Suivant(int32_t& bas, int32_t& haut, int32_t i, CodeVue tag);
  int32_t CompteTags(CodeVue tag);
  int32_t HautRuban(int32_t debut) const;
  // Index of the end line of the strip at t (inside this table), or of its last group that fits in
  // the room when it has none; -1 when not even one group fits.
  int32_t DerniereLigne(const int32_t* t) const;
  // Top of the first strip whose top is above v.
  int32_t HautAuDessus(int32_t v);
  void Balayage(DecoupFac& a, DecoupFac& b, CodeVue cle, bool concave);
  // Extracts the strip of the table over [lo, hi] into dest (lines taken at lo and hi).
  void GetSousRuban(int32_t* dest, double lo, double hi);
  static int32_t GetListeSousRuban(const int32_t* sa, const int32_t* sb, double lo, double hi,
                                   double* niveaux);
  static int32_t FinSousRuban(const int32_t* s);
  void FusionRuban(const int32_t* sa, const int32_t* sb, int32_t haut, CodeVue cle, bool concave);
  void TermineRuban(int32_t position);
  static bool RubanFusionable(const int32_t* bas, int32_t lgBas, int32_t vBas, int32_t vJonction,
                              const int32_t* haut, int32_t lgHaut, int32_t vHaut);
  // Every region of the table in order, with its index; answers the count (at most max).
  int32_t Regions(CoupElem* e, int32_t* index, int32_t max);

  int32_t fMax = kRoomMin;
  int32_t fNb = 0;  // values in use; 0 or less to be computed
  int32_t fVal[kRoomMin] = {};
};

static_assert(sizeof(DecoupFac) == 8 + 4 * 48);
