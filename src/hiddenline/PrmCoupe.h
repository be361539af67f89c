// PrmCoupe, the section of one hidden-line calculation: up to four cutting planes dividing space
// into up to five domains, an override for the faces cut on each plane and for what lies in each
// domain, an opaque flag per domain and up to four clip planes. It answers where a point, a point
// set or a box lies against its planes and domains, and builds the masks of its domains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "geometry/XPlan.h"
#include "hiddenline/Attribut.h"

class BaseDD;
class CoupeParam;
class Envelope;
class EqListe;
class PersSur;
class PrmMasque;

class PrmCoupe {
 public:
  static constexpr int32_t kNbPlanMax = 4;
  static constexpr int32_t kNbInterMax = kNbPlanMax + 1;
  // Kinds: no section, one principal plane, planes and domains.
  enum : int32_t { kSansCoupe = 0, kCoupeSimple = 1, kCoupeMulti = 2 };

  // A section lives inside a parameter block or on the stack: never alone on the heap.
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* p) noexcept { return p; }

  PrmCoupe() { Init(); }
  PrmCoupe(const PrmCoupe& autre) { Init(autre); }
  PrmCoupe& operator=(const PrmCoupe& autre) { return Init(autre); }

  // ---- defaults ----
  // The standard section through the origin, then kind 0.
  PrmCoupe& Init();
  // The standard section on the horizontal plane through p (18000 below, 50000 above).
  PrmCoupe& Init(const XPoint3& p) { return Init(p, 18000.0, 50000.0); }
  PrmCoupe& Init(const XPoint3& p, double a, double b);
  PrmCoupe& Init(const XPlan& plan) { return Init(plan, 18000.0, 50000.0); }
  // Three planes: the plane pushed by +b, the plane (principal), the plane pushed by -a; only the
  // domain between the principal and the lower plane shown, the domain beyond the lower plane
  // opaque.
  PrmCoupe& Init(const XPlan& plan, double a, double b);
  // One plane: only what is cut on it (section) or the part on its visible side too (cut).
  PrmCoupe& InitSection(const XPlan& plan);
  PrmCoupe& InitCoupe(const XPlan& plan);
  // Kind, planes with their overrides, opaque flags and cut kinds, the last domain, the clip.
  PrmCoupe& Init(const PrmCoupe& autre);
  // The section a document's settings ask for, its planes pushed from the base plane by their
  // offsets, principal plane 1: each plane's pen and fill, each domain's kind (1 hidden, 2 seen
  // through, 3 opaque, others: domain 3 opaque, the rest not). The hatches are read in the base.
  PrmCoupe& Init(const CoupeParam& param, const XPlan& base, BaseDD* bdd);

  // ---- planes ----
  // At most four planes; a principal index past the last plane moves to the last (0 without).
  void SetPlan(const XPlan* plans, int32_t n, int32_t principal);
  void SetPlan(const XPlan& plan) { SetPlan(&plan, 1, 0); }
  // Three copies: pushed by b, as given (principal), pushed by -a.
  void SetPlan(const XPlan& plan, double a, double b);
  void SetNbPlan(int32_t n);
  int32_t GetNbPlan() const { return fNbPlan; }
  int32_t GetNbInterPlan() const { return fNbPlan + 1; }
  int32_t GetPrincipal() const { return fPrincipal; }
  void GetPlan(XPlan& out, int32_t k) const { out = fPlan[Borne(k, kNbPlanMax)]; }
  const XPlan& GetPlan(int32_t k) const { return fPlan[Borne(k, kNbPlanMax)]; }
  void GetPlanPrincipal(XPlan& out) const { out = fPlan[Borne(fPrincipal, kNbPlanMax)]; }
  void SetPlanRef(const XPlan& p) { fPlanRef = p; }
  const XPlan& GetPlanRef() const { return fPlanRef; }

  // ---- kind, opaque flags, cut kinds ----
  int32_t GetType() const { return fType; }
  bool IsCoupe() const { return fType != kSansCoupe; }
  bool IsCoupeSimple() const { return fType == kCoupeSimple; }
  bool IsCoupeMulti() const { return fType == kCoupeMulti; }
  void SetCoupeSimple() { fType = kCoupeSimple; }
  void SetCoupeMulti() { fType = kCoupeMulti; }
  void UnSetCoupe() { fType = kSansCoupe; }
  void SetOpaque(int32_t k) { fOpaque[Borne(k, kNbInterMax)] = 1; }
  void UnSetOpaque(int32_t k) { fOpaque[Borne(k, kNbInterMax)] = 0; }
  // Domains up to the principal index opaque, the others not.
  void SetOpaque();
  void MakeCoupeInt() { SetGenreTous(1); }
  void MakeCoupeExt() { SetGenreTous(2); }
  void MakeCoupeLimite() { SetGenreTous(0); }
  void MakeCoupeInt(int32_t k) { fGenre[Borne(k, kNbPlanMax)] = 1; }
  void MakeCoupeExt(int32_t k) { fGenre[Borne(k, kNbPlanMax)] = 2; }
  void MakeCoupeLimite(int32_t k) { fGenre[Borne(k, kNbPlanMax)] = 0; }
  bool IsCoupeInt(int32_t k) const { return fGenre[Borne(k, kNbPlanMax)] == 1; }
  bool IsCoupeExt(int32_t k) const { return fGenre[Borne(k, kNbPlanMax)] == 2; }
  bool IsCoupeLimite(int32_t k) const { return fGenre[Borne(k, kNbPlanMax)] == 0; }

  // ---- overrides: a reset override fixes every field to the attribute defaults (layer 1, brush 0,
  // colours 0); the setters of all planes and all domains leave the layer to the element ----
  void SetAttributPlan();
  void SetAttributInter();
  void SetAttributPlan(int32_t k) { Reset(fAttributPlan[Borne(k, kNbPlanMax)]); }
  void SetAttributInter(int32_t k) { Reset(fAttributInter[Borne(k, kNbInterMax)]); }
  void SetAttributPlan(const ModifAttribut& m, int32_t k) {
    fAttributPlan[Borne(k, kNbPlanMax)] = m;
  }
  void SetAttributInter(const ModifAttribut& m, int32_t k) {
    fAttributInter[Borne(k, kNbInterMax)] = m;
  }
  void SetAttributPlan(const ModifAttribut* liste);
  void SetAttributInter(const ModifAttribut* liste);
  void GetAttributPlan(ModifAttribut& out, int32_t k) const {
    out = fAttributPlan[Borne(k, kNbPlanMax)];
  }
  void GetAttributInter(ModifAttribut& out, int32_t k) const {
    out = fAttributInter[Borne(k, kNbInterMax)];
  }
  ModifAttribut& AttributPlan(int32_t k) { return fAttributPlan[Borne(k, kNbPlanMax)]; }
  ModifAttribut& AttributInter(int32_t k) { return fAttributInter[Borne(k, kNbInterMax)]; }

  // ---- clip planes: a point on the hidden side of one of them is clipped ----
  void SetClip(const XPlan* plans, int32_t n);
  // Plane i through polygon points i and i + 1, containing the principal plane's normal.
  void SetClip(const XPoint3* polygone, int32_t n);
  void SetClip();
  void UnsetClip() { fClip = 0; }
  void RAZClip() { fNbClip = 0; }
  int32_t GetNbClip() const { return fNbClip; }
  bool IsClip() const { return fNbClip >= 1 && fClip != 0; }
  const XPlan& GetClip(int32_t k) const { return fPlanClip[Borne(k, kNbPlanMax)]; }

  // ---- position questions; answers '__VI', '__CA', '__PA' ----
  CodeVue IsOnPlan(const XPoint3& p, int32_t k) const;
  CodeVue IsOnPlan(int32_t n, const XPoint3* t, int32_t k) const;
  CodeVue IsOnPlan(const Envelope& e, int32_t k) const;
  // Against domain k: '__CA' inside, '__VI' outside, '__PA' straddling.
  CodeVue IsInInterPlan(const XPoint3& p, int32_t k) const;
  CodeVue IsInInterPlan(int32_t n, const XPoint3* t, int32_t k) const;
  CodeVue IsInInterPlan(const Envelope& e, int32_t k) const;
  CodeVue IsClip(const XPoint3& p) const;
  CodeVue IsClip(const Envelope& e) const;
  // Shown by the section: '__VI' shown, '__CA' not, '__PA' on a shown cut plane.
  CodeVue IsAffichable(const XPoint3& p) const;
  CodeVue IsAffichable(int32_t n, const XPoint3* t) const;
  CodeVue IsAffichable(const Envelope& e) const;
  // The domain's flag, false when its override hides everything (94 past the last domain).
  bool IsOpaque(int32_t k) const;
  // In an opaque domain: '__CA' inside, '__PA' straddling, '__VI' not.
  CodeVue IsOpaque(const XPoint3& p) const;
  CodeVue IsOpaque(int32_t n, const XPoint3* t) const;
  CodeVue IsOpaque(const Envelope& e) const;
  // The override does not hide everything (92, 93 for an index out of range).
  bool IsUtilePlan(int32_t k) const;
  bool IsUtileInterPlan(int32_t k) const;
  int32_t GetNbDomaine(const Envelope& e) const;
  int32_t GetNbDomaine3D(const Envelope& e) const;
  int32_t GetNbPlanOpaque(int32_t k) const;
  // The bounding planes of domain k (the domain on their hidden side): all domains, or opaque ones.
  int32_t GetContourIP(XPlan* out, int32_t k) const;
  int32_t GetPlanOpaque(XPlan* out, int32_t k) const;
  int32_t GetInterPlan(XPlan* out, int32_t k) const { return GetPlanOpaque(out, k); }

  // ---- masks appended to the run's mask list ----
  // A clip hiding what lies outside domain k (or within the push-out distance of its planes).
  void CreeMasqueInterPlan(PrmMasque& prm, int32_t k) const;
  void CreeMasqueInterPlan(EqListe& liste, int32_t k) const;
  // A mask hiding what lies inside domain k.
  void CreeAntiMasqueInterPlan(PrmMasque& prm, int32_t k) const;
  void CreeAntiMasqueInterPlan(EqListe& liste, int32_t k) const;
  void CreeMasqueClip(PrmMasque& prm) const;
  // One committed sub-list: a fixed '__PA' entry, the clip, an anti-mask per hidden domain.
  void CreeMasqueGlobal(PrmMasque& prm) const;
  // Hides the parts of the surface outside domain k.
  void CacherExtInterplan(PersSur& surface, int32_t k) const;

 private:
  // The standard section as Init() builds it, made once.
  struct Standard {};
  explicit PrmCoupe(Standard);
  static int32_t Borne(int32_t k, int32_t n) { return k < 0 ? 0 : (k >= n ? n - 1 : k); }
  static void Reset(ModifAttribut& m);
  void SetGenreTous(int32_t g) {
    for (int32_t& x : fGenre) x = g;
  }
  void CorrigePrincipal();
  // The planes of domain k reversed and pushed out: what CreeMasqueInterPlan clips with.
  int32_t GetContourExterieur(XPlan* out, int32_t k) const;
  template <class F>
  CodeVue Combine(int32_t n, const XPoint3* t, F question) const;

  int32_t fType = kSansCoupe;
  int32_t fNbPlan = 0;
  int32_t fPrincipal = 0;
  XPlan fPlanRef;
  XPlan fPlan[kNbPlanMax];
  ModifAttribut fAttributPlan[kNbPlanMax];
  ModifAttribut fAttributInter[kNbInterMax];
  uint8_t fOpaque[kNbInterMax] = {};
  int32_t fGenre[kNbPlanMax] = {};
  uint8_t fClip = 0;
  int32_t fNbClip = 0;
  XPlan fPlanClip[kNbPlanMax];
};

static_assert(std::is_trivially_copyable_v<ModifAttribut>);
