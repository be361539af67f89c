// CoupFac, the visibility record of a quadrilateral face: an overall state over a strip table
// (DecoupFac) of the face's parameter square, so that wholly visible or hidden faces need no table.
// A table longer than the record's room moves into an element of the face pools (a chain of tables
// of 200, 500 and 4000 values, CoupFacM1 to CoupFacM3) and the record keeps its index ('__RF').
// CoupFacT<N> is the same record with a room of N values, for pool elements and work records.
#pragma once

#include <cstdint>

#include "geometry/XPlan.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/DecoupFac.h"
#include "hiddenline/TableM.h"

class TabFacM;

// The free mark of a face pool element.
constexpr CodeVue kCodeDI = static_cast<CodeVue>(FourCC("__DI"));

class CoupFac {
 public:
  static constexpr int32_t kPlein = kUnReduit;
  static constexpr int32_t kRoomMin = DecoupFac::kRoomMin;
  static constexpr int32_t kListeMax = DecoupFac::kSousRuban;

  // The face pools: the head of the chain, placed in the work buffer.
  static thread_local TabFacM* fSurplu;
  // A third of the room for 200-value elements, half of the rest for 500-value elements, the
  // remainder (less 32 bytes) for 4000-value elements.
  static void InitSurplu(void* debut, uint32_t octets);
  static void RAZSurplu();
  static void FinSurplu();

  static uint32_t EvalueTaille(int32_t n) {
    return 16u + 4u * static_cast<uint32_t>(DecoupFac::Room(n));
  }
  static int32_t GetNbCoupure(uint32_t octets) {
    return octets < 208 ? kRoomMin : static_cast<int32_t>((octets - 208) / 4) + kRoomMin;
  }

  CoupFac() = default;
  explicit CoupFac(int32_t n) : fTab(n) {}
  ~CoupFac() { Vider(); }
  CoupFac(const CoupFac&) = delete;
  CoupFac& operator=(const CoupFac&) = delete;

  // ---- sizing ----
  int32_t GetMaxCoupure() const { return fTab.GetMaxCoupure(); }
  void SetMaxCoupure(int32_t n) { fTab.SetMaxCoupure(n); }
  void SetVraieTaille() { fTab.SetMaxCoupure(GetNbCoupure()); }
  uint32_t GetTailleMax() const { return EvalueTaille(fTab.GetMaxCoupure()); }
  uint32_t GetTaille() { return EvalueTaille(fEtat == kCodePA ? GetNbCoupure() : kRoomMin); }
  int32_t GetNbCoupure();

  // ---- setting ----
  void Vider();
  CoupFac& Init() {
    fEtat = kCodeND;
    fIndex = -1;
    return *this;
  }
  CoupFac& Init(CodeVue code);
  CoupFac& Init(const CoupFac& src);
  // A '__RF' record whose element lies in another thread's pools: the table copied into this
  // thread's pools (or shortened here when no element can be had). The other pools keep their
  // element until they are released as a whole.
  void Rapatrie(TabFacM& autre);
  // The face with corners in grid order cut by one plane.
  CoupFac& InitCoup(const XPoint3* coins, const XPlan& q);
  CoupFac& InitDemi(int32_t genre);
  CoupFac& InitCoin(int32_t a, int32_t b);
  CoupFac& InitCoupElt(int32_t a, int32_t vb, int32_t b, int32_t vt);
  // The two points where the plane's trace crosses the square's border, from the corners' values
  // and signs.
  static void GetBip(const double* d, const int16_t* s, int32_t ends[2][2]);
  // Writes the one-strip table of a uniform record, its state unchanged.
  void SetPA();

  // ---- combining ----
  CoupFac& AjouterPA(CoupFac& autre, CodeVue dominant);
  CoupFac& AjouterCA(CoupFac& autre) { return AjouterPA(autre, kCodeCA); }
  CoupFac& GereFusion(CoupFac& a, CoupFac& b, CodeVue cle);
  CoupFac& Fusion(CoupFac& a, CoupFac& b, CodeVue cle);
  CoupFac& AjouterConcave(CoupFac& autre);
  CoupFac& FusionConcave(CoupFac& a, CoupFac& b);
  CoupFac& Inverser();
  CoupFac& Simplifier();
  CoupFac& CacherPetiteFacette();
  CoupFac& EnleveAutourDe(int32_t u, int32_t v);
  CoupFac& ExtraireUneZone(CoupFac& dest, CodeVue tag);

  // ---- reading (following '__RF') ----
  CodeVue VisibleGlobal();
  CodeVue GetEtat() const { return fEtat; }
  bool EstVide() const { return fEtat == kCodeND || fEtat == kCodeCA; }
  int32_t GetIndexSurplu() const { return fEtat == kCodeRF ? fIndex : -1; }
  int32_t GetNbSousFacetteVI();
  int32_t GetFirstSousFacetteVI(int32_t& bas, int32_t& haut);
  int32_t GetNextSousFacetteVI(int32_t& bas, int32_t& haut, int32_t index);
  void GetLimSousFacette(int32_t* lim, int32_t index) { Ref().fTab.GetLimSousFacette(lim, index); }
  int32_t GetFirstSegH(int32_t& ruban, int32_t& v, int32_t* pieces, int32_t max);
  int32_t GetNextSegH(int32_t& ruban, int32_t& v, int32_t* pieces, int32_t max);
  int32_t GetNbContourH();
  // The pieces of the segment uv[0] uv[1] (fixed-point u, v) that lie in the visible regions.
  void GetSeg(CoupSeg& out, const int32_t uv[2][2]);
  // The strip table that holds the regions (the pool element's for '__RF').
  DecoupFac& GetTable() { return Ref().fTab; }

 protected:
  CoupFac& Ref();
  friend class TabFacM;

  CodeVue fEtat = kCodeND;
  int32_t fIndex = -1;
  DecoupFac fTab;
};

template <int32_t N>
class CoupFacT : public CoupFac {
 public:
  CoupFacT() : CoupFac(N) {}
  explicit CoupFacT(int32_t n) : CoupFac(n < N ? n : N) {}

 private:
  int32_t fSuite[N - kRoomMin];
};

using CoupFacE1 = CoupFacT<200>;
using CoupFacE2 = CoupFacT<500>;
using CoupFacE3 = CoupFacT<4000>;
using CoupFacE4 = CoupFacT<DecoupFac::kSousRuban>;

static_assert(sizeof(CoupFac) == 208 && sizeof(CoupFacE1) == 816 && sizeof(CoupFacE4) == 32016);

// A face pool table: elements of one room, marked '__DI' when free.
class TabFacM : public TableM {
 public:
  void InitElement(int32_t i) override;
  uint32_t GetEnteteElt() const override { return 16; }
  bool IsDisponible(int32_t i) override { return Element(i).fEtat == kCodeDI; }
  void MarqueLibre(int32_t i) override;
  void MarquePris(int32_t i) override { Element(i).fEtat = kCodeND; }

  // The record at chain index i; none for a negative index (anomaly 247) or past the end.
  CoupFac* Get(int32_t i);
  // Element i becomes a copy of src (nothing for -1).
  void Affecte(CoupFac& src, int32_t i);
  // Takes an element and copies src there; -1 when none.
  int32_t Set(CoupFac& src);

  // Builds a table of the family at start with the elements that fit in the room and appends it.
  TabFacM* SetChainageSuivant1(void* debut, uint32_t octets);
  TabFacM* SetChainageSuivant2(void* debut, uint32_t octets);
  TabFacM* SetChainageSuivant3(void* debut, uint32_t octets);
  using TableM::SetChainageSuivant;

 protected:
  TabFacM(int32_t valeurs, const char* classe) : TableM(valeurs, classe) {}

 private:
  CoupFac& Element(int32_t i) { return *reinterpret_cast<CoupFac*>(Elt(i)); }
  TabFacM* Chaine(TabFacM* t, uint32_t octets);
};

class CoupFacM1 final : public TabFacM {
 public:
  explicit CoupFacM1(int32_t v = 200) : TabFacM(v, "CoupFacM1") {}
  TableM* Construit(void* place, int32_t v) const override { return new (place) CoupFacM1(v); }
};
class CoupFacM2 final : public TabFacM {
 public:
  explicit CoupFacM2(int32_t v = 500) : TabFacM(v, "CoupFacM2") {}
  TableM* Construit(void* place, int32_t v) const override { return new (place) CoupFacM2(v); }
};
class CoupFacM3 final : public TabFacM {
 public:
  explicit CoupFacM3(int32_t v = 4000) : TabFacM(v, "CoupFacM3") {}
  TableM* Construit(void* place, int32_t v) const override { return new (place) CoupFacM3(v); }
};

static_assert(sizeof(CoupFacM1) == sizeof(TableM) && sizeof(CoupFacM3) == sizeof(TableM));
