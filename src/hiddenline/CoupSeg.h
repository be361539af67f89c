// CoupSeg, the visibility record of a segment or of a circle over its turn: which pieces are
// visible, as ascending fixed-point positions (0 the first end, 1048576000 the second end or a
// whole turn). Records sit at the end of the engine's output objects with a small room; a longer
// list moves into an element of the segment pool (CoupSegM) and the record keeps its index
// ('__RF'). CoupSegT<N> is the same record with a room of N values, used as a work record on the
// stack.
#pragma once

#include <cstdint>

#include "foundation/Numeric.h"
#include "geometry/XPlan.h"
#include "hiddenline/TableM.h"

class CoupSegM;
class LPlan;
class PCercle;
class Point3;

class CoupSeg {
 public:
  static constexpr int32_t kPlein = kUnReduit;  // the second end, or a whole turn
  static constexpr int32_t kRoomMin = 4;
  // The longest list a merge builds; pool elements are grown up to it.
  static constexpr int32_t kListeMax = 8000;
  // Distances to a cutting plane within this (in units) are ties: far above the rounding of the
  // masks' planes, far below anything drawn.
  static constexpr double kEgalite = 0.01;

  // The segment pool, placed in the work buffer; each thread of a visibility pass places its own.
  static thread_local CoupSegM* fSurplu;
  static void InitSurplu(void* debut, uint32_t octets);
  // A new calculation: every element is new again, grown tables are released, and the
  // incomplete mark is cleared.
  static void RAZSurplu();
  // The pool leaves with the work buffer.
  static void FinSurplu();

  static uint32_t EvalueTaille(int32_t n) { return 12u + 4u * static_cast<uint32_t>(Room(n)); }
  static int32_t GetNbCoupure(uint32_t octets) {
    return octets < 28 ? kRoomMin : static_cast<int32_t>((octets - 28) / 4) + kRoomMin;
  }

  CoupSeg() = default;
  explicit CoupSeg(int32_t n) : fMax(Room(n)) {}
  ~CoupSeg() {
    if (fEtat == kCodeRF) Vider();
  }
  CoupSeg(const CoupSeg&) = delete;
  CoupSeg& operator=(const CoupSeg&) = delete;

  // ---- sizing ----
  int32_t GetMaxCoupure() const { return fMax; }
  void SetMaxCoupure(int32_t n) { fMax = Room(n); }
  void SetVraieTaille() { fMax = Room(GetNbCoupure()); }
  uint32_t GetTailleMax() const { return EvalueTaille(fMax); }
  uint32_t GetTaille();
  // Following '__RF': the list's count when '__PA', else 0.
  int32_t GetNbCoupure();

  // ---- setting ----
  // Gives back a pool element held, then '__ND'.
  void Vider();
  CoupSeg& Init() {
    fEtat = kCodeND;
    fNb = 0;
    return *this;
  }
  CoupSeg& Init(CodeVue code) {
    if (fEtat == kCodeRF) Vider();
    fEtat = code;
    fNb = 0;
    return *this;
  }
  // One visible piece [a, b] (c the closing value); '__CA' when a = b.
  CoupSeg& Init(int32_t a, int32_t b, int32_t c);
  // Visible on [a, b] and from c on (d the closing value); only from c on when a = b.
  CoupSeg& Init(int32_t a, int32_t b, int32_t c, int32_t d);
  // '__VI': visible on [a, b]; otherwise visible outside it.
  CoupSeg& InitCentre(CodeVue code, int32_t a, int32_t b);
  // The segment p1 p2 cut by one plane: the pieces on its visible side.
  CoupSeg& InitCoup(const XPoint3& p1, const XPoint3& p2, const XPlan& q);
  // The ends' values for the plane (an end within the tie band reads 0) and the state InitCoup
  // would give: '__VI' or '__CA' when the segment is wholly on one side, '__PA' when it is split.
  static CodeVue Cote(const XPoint3& p1, const XPoint3& p2, const XPlan& q, double& d1,
                      double& d2) {
    d1 = q * p1;
    d2 = q * p2;
    const XVecteur3 n = q.GetNormal();
    const double bande2 = kEgalite * kEgalite * (n * n);
    if (d1 * d1 <= bande2) d1 = 0.0;
    if (d2 * d2 <= bande2) d2 = 0.0;
    if (d1 >= 0.0 && d2 >= 0.0) return kCodeVI;
    if (d1 <= 0.0 && d2 <= 0.0) return kCodeCA;
    return kCodePA;
  }
  // The cut for the ends' values Cote gave.
  CoupSeg& InitCoup(double d1, double d2);
  CoupSeg& InitCoup(const XPoint3* deux, const XPlan& q) { return InitCoup(deux[0], deux[1], q); }
  CoupSeg& InitCoup(const Point3& p1, const Point3& p2, const LPlan& q);
  CoupSeg& InitCoup(const PCercle& c, const XPlan& q);
  // A copy; a list longer than the room goes to the pool.
  CoupSeg& Init(const CoupSeg& src);
  // A '__RF' record whose element lies in another thread's pool: the list copied into this
  // thread's pool (or shortened here when no element can be had). The other pool keeps its element
  // until it is released as a whole.
  void Rapatrie(CoupSegM& autre);
  // '__PA' with the list of n values (the closing one included), shortened to the room when it
  // does not fit (the state at the second end and the last transition kept).
  CoupSeg& InitTable(const int32_t* t, int32_t n);

  // ---- combining: the result replaces this record ----
  // dominant '__VI': union of the visible parts; '__CA': intersection.
  CoupSeg& AjouterPA(CoupSeg& autre, CodeVue dominant);
  CoupSeg& AjouterPA(CoupSeg& a, CoupSeg& b, CodeVue dominant);
  CoupSeg& AjouterCA(CoupSeg& autre) { return AjouterPA(autre, kCodeCA); }
  // Exclusive or: visible where exactly one of the two is.
  CoupSeg& AjouterConcave(CoupSeg& autre);
  CoupSeg& FusionConcave(CoupSeg& a, CoupSeg& b);
  // The complement.
  CoupSeg& Inverser();
  // Hides every visible piece not longer than len.
  CoupSeg& KillPetitSeg(int32_t len = 10);

  // ---- reading (following '__RF') ----
  // The state; '__ND' answers '__CA'. A list is not inspected.
  CodeVue VisibleGlobal() {
    const CodeVue e = fEtat != kCodeRF ? fEtat : Ref().fEtat;
    return e == kCodeND ? kCodeCA : e;
  }
  CodeVue GetEtat() const { return fEtat; }
  bool EstVide() const { return fEtat == kCodeND; }
  int32_t GetNbSousSegment();
  int32_t GetDebutSousSegment(int32_t i);
  int32_t GetFinSousSegment(int32_t i);
  // The list values (following '__RF'); valid until the record changes.
  const int32_t* GetValeurs() { return Ref().Val(); }
  // The pool index of a '__RF' record, -1 otherwise.
  int32_t GetIndexSurplu() const { return fEtat == kCodeRF ? fNb : -1; }

 protected:
  static int32_t Room(int32_t n) { return n > kRoomMin ? n : kRoomMin; }
  int32_t* Val() { return fVal; }
  // The record that holds the list: the pool element of a '__RF' record, else this.
  CoupSeg& Ref();
  void CalculNbCoupure();
  // This record becomes a copy of the '__PA' list w that Balayage wrote.
  CoupSeg& Reprend(const CoupSeg& w);
  // Writes a merge of two lists into this record's own room; with the room check the list is
  // closed when the room is reached (anomaly 225).
  void Balayage(const int32_t* l1, int32_t m1, const int32_t* l2, int32_t m2, int32_t u,
                bool controle);

  friend class CoupSegM;

  CodeVue fEtat = kCodeND;
  int32_t fMax = kRoomMin;
  int32_t fNb = 0;  // list count, 0 or less to be computed; the pool index when '__RF'
  int32_t fVal[kRoomMin] = {};
};

// A record with its own room of N values (max(4, n) of them with the constructor taking n).
template <int32_t N>
class CoupSegT : public CoupSeg {
 public:
  CoupSegT() : CoupSeg(N) {}
  explicit CoupSegT(int32_t n) : CoupSeg(n < N ? n : N) {}

 private:
  int32_t fSuite[N - kRoomMin];
};

using CoupSegE = CoupSegT<100>;
using CoupSegW = CoupSegT<CoupSeg::kListeMax>;

static_assert(sizeof(CoupSeg) == 28 && sizeof(CoupSegE) == 412);

// The segment pool: elements of 100 values; grown tables hold the longest list asked for.
class CoupSegM final : public TableM {
 public:
  static constexpr int32_t kTailleElt = 100;

  explicit CoupSegM(int32_t valeurs = kTailleElt) : TableM(valeurs, "CoupSegM") {}

  void InitElement(int32_t i) override;
  uint32_t GetEnteteElt() const override { return 12; }
  bool IsDisponible(int32_t i) override { return Element(i).fNb == -1; }
  void MarqueLibre(int32_t i) override { Element(i).fNb = -1; }
  void MarquePris(int32_t i) override { Element(i).fNb = 0; }
  TableM* Construit(void* place, int32_t v) const override { return new (place) CoupSegM(v); }

  // The record at chain index i; none for a negative index (anomaly 230) or past the end.
  CoupSeg* Get(int32_t i);
  // Takes an element able to hold src's list and copies it there; -1 when none.
  int32_t Set(CoupSeg& src);

 private:
  CoupSeg& Element(int32_t i) { return *reinterpret_cast<CoupSeg*>(Elt(i)); }
};

static_assert(sizeof(CoupSegM) == sizeof(TableM));
