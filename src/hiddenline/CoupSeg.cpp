// The segment visibility record: cuts by a plane, copies to and from the pool, the merges of two
// lists (one sweep over both), the complement and the removal of tiny pieces.
#include "hiddenline/CoupSeg.h"

#include <algorithm>
#include <cstring>

#include "foundation/BilanPers.h"
#include "geometry/LPlan.h"
#include "geometry/Point3.h"
#include "hiddenline/PCercle.h"

thread_local CoupSegM* CoupSeg::fSurplu = nullptr;

namespace {
const char kFichier[] = "Source/S2/Pers/S/PersCoup";
void Signale(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "CoupSeg"); }

constexpr int32_t kPlein = CoupSeg::kPlein;
}  // namespace

// ---- pool ----

void CoupSeg::InitSurplu(void* debut, uint32_t octets) {
  if (fSurplu != nullptr) fSurplu->LibereCroissance();
  auto* t = new (debut) CoupSegM();
  t->Init(t->GetNbTab(octets));
  fSurplu = t;
}

void CoupSeg::RAZSurplu() {
  PersIncomplet::RAZ();
  if (fSurplu != nullptr) fSurplu->RAZChaine();
}

void CoupSeg::FinSurplu() {
  if (fSurplu != nullptr) fSurplu->LibereCroissance();
  fSurplu = nullptr;
}

void CoupSegM::InitElement(int32_t i) {
  CoupSeg* e = new (Elt(i)) CoupSeg(GetTailleElt());
  e->fEtat = kCodePA;
  e->fNb = -1;
}

CoupSeg* CoupSegM::Get(int32_t i) {
  if (i < 0) {
    Signale(230, __LINE__);
    return nullptr;
  }
  return static_cast<CoupSeg*>(GetElt(i));
}

int32_t CoupSegM::Set(CoupSeg& src) {
  CoupSeg& s = src.Ref();
  const int32_t n = s.GetNbCoupure();
  const int32_t i = Cherche(n);
  if (i == -1) return -1;
  MAJLgMax(n);
  CoupSeg* e = Get(i);
  e->fEtat = kCodePA;
  e->InitTable(s.Val(), n);
  return i;
}

// ---- sizing and reading ----

CoupSeg& CoupSeg::Ref() {
  if (fEtat != kCodeRF) return *this;
  CoupSeg* e = fSurplu != nullptr ? fSurplu->Get(fNb) : nullptr;
  if (e != nullptr) return *e;
  // A lost element reads as a hidden record.
  static thread_local CoupSeg sCache;
  sCache.fEtat = kCodeCA;
  return sCache;
}

void CoupSeg::CalculNbCoupure() {
  const int32_t* v = Val();
  int32_t n = 0;
  while (n < fMax) {
    if (v[n] < 0) {
      Signale(223, __LINE__);
      break;
    }
    ++n;
    if (v[n - 1] == kPlein) break;
  }
  fNb = n;
}

int32_t CoupSeg::GetNbCoupure() {
  CoupSeg& r = Ref();
  if (r.fEtat != kCodePA) return 0;
  if (r.fNb <= 0) r.CalculNbCoupure();
  return r.fNb;
}

uint32_t CoupSeg::GetTaille() { return EvalueTaille(fEtat == kCodePA ? GetNbCoupure() : kRoomMin); }

int32_t CoupSeg::GetNbSousSegment() {
  CoupSeg& r = Ref();
  if (r.fEtat == kCodeVI) return 1;
  if (r.fEtat == kCodePA) return r.GetNbCoupure() / 2;
  return 0;
}

int32_t CoupSeg::GetDebutSousSegment(int32_t i) {
  CoupSeg& r = Ref();
  if (r.fEtat != kCodePA || i < 0 || 2 * i >= r.GetNbCoupure()) return 0;
  return r.Val()[2 * i];
}

int32_t CoupSeg::GetFinSousSegment(int32_t i) {
  CoupSeg& r = Ref();
  if (r.fEtat == kCodeVI) return kPlein;
  if (r.fEtat != kCodePA || i < 0 || 2 * i + 1 >= r.GetNbCoupure()) return 0;
  return r.Val()[2 * i + 1];
}

// ---- setting ----

void CoupSeg::Vider() {
  if (fEtat == kCodeRF && fSurplu != nullptr) fSurplu->UnSet(fNb);
  fEtat = kCodeND;
  fNb = 0;
}

CoupSeg& CoupSeg::Init(int32_t a, int32_t b, int32_t c) {
  if (a == b) return Init(kCodeCA);
  const int32_t t[3] = {a, b, c};
  Vider();
  return InitTable(t, 3);
}

CoupSeg& CoupSeg::Init(int32_t a, int32_t b, int32_t c, int32_t d) {
  Vider();
  if (a == b) {
    const int32_t t[2] = {c, d};
    return InitTable(t, 2);
  }
  const int32_t t[4] = {a, b, c, d};
  return InitTable(t, 4);
}

CoupSeg& CoupSeg::InitCentre(CodeVue code, int32_t a, int32_t b) {
  if (code == kCodeVI) return Init(a, b, kPlein);
  return Init(0, a, b, kPlein);
}

// Both ends on the visible side or on the plane: visible; both on the hidden side or on the plane:
// hidden; otherwise the crossing fraction d1 / (d1 - d2), rounded, splits the segment.
//
// Ties. A segment lying on a mask's plane touches what the mask hides on its border only: a sight
// that grazes an edge of a face or of a hole goes on, so the border belongs to the visible side,
// and an edge on it is seen (a far jamb seen along a near jamb's edge, the two collinear in the
// picture). The mask's planes run through points the engine computed (an outline's crossings with
// a block's faces), off the exact geometry by some 1e-4 units, so an end within kEgalite of the
// plane counts as on it (Cote): a tie goes to the visible side, and no sliver is split off at an
// end.
static void Couper(CoupSeg& s, double d1, double d2) {
  if (d1 >= 0.0 && d2 >= 0.0) {
    s.Init(kCodeVI);
    return;
  }
  if (d1 <= 0.0 && d2 <= 0.0) {
    s.Init(kCodeCA);
    return;
  }
  const int32_t c = Coeff(d1, d1 - d2);
  if (d1 > 0.0)
    s.Init(0, c, kPlein);
  else
    s.Init(0, 0, c, kPlein);
}

CoupSeg& CoupSeg::InitCoup(const XPoint3& p1, const XPoint3& p2, const XPlan& q) {
  double d1, d2;
  Cote(p1, p2, q, d1, d2);
  Couper(*this, d1, d2);
  return *this;
}

// The same cut as Couper, written in place: the lists Init(0, c, kPlein) and Init(0, 0, c, kPlein)
// would make.
CoupSeg& CoupSeg::InitCoup(double d1, double d2) {
  if (d1 >= 0.0 && d2 >= 0.0) return Init(kCodeVI);
  if (d1 <= 0.0 && d2 <= 0.0) return Init(kCodeCA);
  const int32_t c = Coeff(d1, d1 - d2);
  if (d1 > 0.0 && c == 0) return Init(kCodeCA);
  if (fEtat == kCodeRF) Vider();
  int32_t* v = Val();
  if (d1 > 0.0) {
    v[0] = 0;
    v[1] = c;
    v[2] = kPlein;
    fNb = 3;
  } else {
    v[0] = c;
    v[1] = kPlein;
    fNb = 2;
  }
  fEtat = kCodePA;
  return *this;
}

CoupSeg& CoupSeg::InitCoup(const Point3& p1, const Point3& p2, const LPlan& q) {
  Couper(*this, q * p1, q * p2);
  return *this;
}

CoupSeg& CoupSeg::InitCoup(const PCercle& c, const XPlan& q) {
  c.Coupe(q, *this);
  return *this;
}

// Copy: a list longer than this room goes to a pool element; when none can be had, a shortened list
// stays here.
CoupSeg& CoupSeg::Init(const CoupSeg& srcConst) {
  if (&srcConst == this) return *this;
  CoupSeg& src = const_cast<CoupSeg&>(srcConst).Ref();
  if (&src == &Ref()) return *this;
  Vider();
  const int32_t n = src.GetNbCoupure();
  if (src.fEtat != kCodePA) {
    fEtat = src.fEtat;
    return *this;
  }
  if (n > fMax && fSurplu != nullptr) {
    const int32_t i = fSurplu->Set(src);
    if (i != -1) {
      fEtat = kCodeRF;
      fNb = i;
      return *this;
    }
  }
  return InitTable(src.Val(), n);
}

void CoupSeg::Rapatrie(CoupSegM& autre) {
  if (fEtat != kCodeRF) return;
  CoupSeg* e = autre.Get(fNb);
  fEtat = kCodeND;
  fNb = 0;
  if (e == nullptr) {
    fEtat = kCodeCA;
    return;
  }
  Init(*e);
}

// Shortening keeps k values before the closing one, k of the parity that keeps the count's parity
// (so the state at the second end), the last k - 1 being replaced by the last transition.
CoupSeg& CoupSeg::InitTable(const int32_t* t, int32_t n) {
  if (fEtat == kCodeRF) Vider();
  int32_t* v = Val();
  if (n < 1) {
    v[0] = kPlein;
    fNb = 1;
  } else if (n <= kRoomMin || fMax >= n) {  // the room is never below kRoomMin
    std::memmove(v, t, static_cast<std::size_t>(n - 1) * sizeof(int32_t));
    v[n - 1] = kPlein;
    fNb = n;
  } else {
    int32_t k = fMax - 1;
    if ((n - fMax) % 2 != 0) --k;
    const int32_t dernier = t[n - 2];
    std::memmove(v, t, static_cast<std::size_t>(k - 1) * sizeof(int32_t));
    v[k - 1] = dernier;
    v[k] = kPlein;
    fNb = k + 1;
    PersIncomplet::Signale();
  }
  fEtat = kCodePA;
  return *this;
}

// ---- merges ----

// A swept list (closed by kPlein, its count known) fits this room as a rule: copied as it is, as
// Init(w) would copy it; otherwise Init(w).
CoupSeg& CoupSeg::Reprend(const CoupSeg& w) {
  if (fEtat == kCodeRF || w.fNb > fMax) return Init(w);
  std::memcpy(Val(), w.fVal, static_cast<std::size_t>(w.fNb) * sizeof(int32_t));
  fNb = w.fNb;
  fEtat = kCodePA;
  return *this;
}

// One sweep over both lists: at each position b the lists consume a value equal to b; each list is
// visible just after b when it has consumed an odd number of values; the result r (union: either,
// intersection: both) is written at b whenever it changes. The closing value ends the sweep.
void CoupSeg::Balayage(const int32_t* l1, int32_t m1, const int32_t* l2, int32_t m2, int32_t u,
                       bool controle) {
  int32_t* out = Val();
  int32_t i1 = 0, i2 = 0, n = 0, s = 0;
  int32_t b = 0;
  while (b < kPlein) {
    if (i1 < m1 && l1[i1] == b) ++i1;
    if (i2 < m2 && l2[i2] == b) ++i2;
    const int32_t r = (u + (i1 & 1) + (i2 & 1)) / 2;
    if (r != s) {
      out[n++] = b;
      if (controle && n >= fMax - 1) {
        Signale(225, __LINE__);
        PersIncomplet::Signale();
        break;
      }
    }
    const int32_t s1 = i1 < m1 ? l1[i1] : kPlein;
    const int32_t s2 = i2 < m2 ? l2[i2] : kPlein;
    b = std::min(s1, s2);
    s = r;
  }
  out[n++] = kPlein;
  fNb = n;
  if (n == 1)
    fEtat = kCodeCA;
  else if (n == 2 && out[0] == 0)
    fEtat = kCodeVI;
  else
    fEtat = kCodePA;
}

// The uniform cases are decided on the states alone: a neutral other changes nothing, a dominant
// one (or this) decides, a neutral this takes a copy. Two lists are swept into a work record with
// room for both, then copied back (to the pool when longer than this room).
CoupSeg& CoupSeg::AjouterPA(CoupSeg& autre, CodeVue dominant) {
  const CodeVue neutre = dominant == kCodeVI ? kCodeCA : kCodeVI;
  const CodeVue eo = autre.VisibleGlobal();
  if (eo == neutre) return *this;
  const CodeVue ec = VisibleGlobal();
  if (ec == dominant) {
    if (fEtat == kCodeND) fEtat = dominant;
    return *this;
  }
  if (eo == dominant) return Init(dominant);
  if (ec == neutre) return Init(autre);
  CoupSeg& a = Ref();
  CoupSeg& b = autre.Ref();
  // The counts, read when known.
  const int32_t m1 = a.fEtat == kCodePA && a.fNb > 0 ? a.fNb : a.GetNbCoupure();
  const int32_t m2 = b.fEtat == kCodePA && b.fNb > 0 ? b.fNb : b.GetNbCoupure();
  CoupSegW w;
  w.Balayage(a.Val(), m1, b.Val(), m2, dominant == kCodeVI ? 1 : 0, m1 + m2 - 1 > w.fMax);
  if (w.fEtat != kCodePA) return Init(w.fEtat);
  return Reprend(w);
}

CoupSeg& CoupSeg::AjouterPA(CoupSeg& a, CoupSeg& b, CodeVue dominant) {
  const CodeVue neutre = dominant == kCodeVI ? kCodeCA : kCodeVI;
  const CodeVue ea = a.VisibleGlobal();
  const CodeVue eb = b.VisibleGlobal();
  if (ea == dominant || eb == dominant) return Init(dominant);
  if (ea == neutre) return &b == this ? *this : Init(b);
  if (eb == neutre) return &a == this ? *this : Init(a);
  CoupSeg& ra = a.Ref();
  CoupSeg& rb = b.Ref();
  const int32_t m1 = ra.fEtat == kCodePA && ra.fNb > 0 ? ra.fNb : ra.GetNbCoupure();
  const int32_t m2 = rb.fEtat == kCodePA && rb.fNb > 0 ? rb.fNb : rb.GetNbCoupure();
  const int32_t u = dominant == kCodeVI ? 1 : 0;
  const bool alias = &a == this || &b == this;
  if (!alias && fMax >= m1 + m2 - 1) {
    Vider();
    Balayage(ra.Val(), m1, rb.Val(), m2, u, false);
    return *this;
  }
  CoupSegW w;
  w.Balayage(ra.Val(), m1, rb.Val(), m2, u, m1 + m2 - 1 > w.fMax);
  if (w.fEtat != kCodePA) return Init(w.fEtat);
  return Reprend(w);
}

CoupSeg& CoupSeg::AjouterConcave(CoupSeg& autre) {
  const CodeVue eo = autre.VisibleGlobal();
  if (eo == kCodeCA) return *this;
  if (eo == kCodeVI) return Inverser();
  const CodeVue ec = VisibleGlobal();
  if (ec == kCodeCA) return Init(autre);
  if (ec == kCodeVI) {
    Init(autre);
    return Inverser();
  }
  CoupSegW w;
  w.FusionConcave(*this, autre);
  return Init(w);
}

// a XOR b = (a and not b) or (not a and b).
CoupSeg& CoupSeg::FusionConcave(CoupSeg& a, CoupSeg& b) {
  CoupSegW na, nb, r;
  na.Init(a);
  na.Inverser();
  nb.Init(b);
  nb.Inverser();
  nb.AjouterPA(a, kCodeCA);  // a and not b
  na.AjouterPA(b, kCodeCA);  // not a and b
  r.AjouterPA(nb, na, kCodeVI);
  return Init(r);
}

// The complement of a list adds or removes a leading 0. A list already filling its room moves to a
// longer home (the pool) through a work record.
CoupSeg& CoupSeg::Inverser() {
  CoupSeg& r = Ref();
  if (r.fEtat == kCodeCA) {
    r.fEtat = kCodeVI;
  } else if (r.fEtat == kCodeVI) {
    r.fEtat = kCodeCA;
  } else if (r.fEtat == kCodePA) {
    const int32_t n = r.GetNbCoupure();
    int32_t* v = r.Val();
    if (v[0] == 0) {
      std::memmove(v, v + 1, static_cast<std::size_t>(n - 1) * sizeof(int32_t));
      r.fNb = n - 1;
      if (r.fNb == 1) r.fEtat = kCodeCA;
    } else if (n < r.fMax) {
      std::memmove(v + 1, v, static_cast<std::size_t>(n) * sizeof(int32_t));
      v[0] = 0;
      r.fNb = n + 1;
      if (r.fNb == 2) r.fEtat = kCodeVI;
    } else if (n >= kListeMax) {
      Signale(224, __LINE__);
      PersIncomplet::Signale();
    } else {
      CoupSegW w;
      w.Val()[0] = 0;
      std::memcpy(w.Val() + 1, v, static_cast<std::size_t>(n) * sizeof(int32_t));
      w.fNb = n + 1;
      w.fEtat = kCodePA;
      Init(w);
    }
  }
  return *this;
}

CoupSeg& CoupSeg::KillPetitSeg(int32_t len) {
  if (VisibleGlobal() != kCodePA) return *this;
  CoupSegW k;
  k.Init(kCodeVI);
  const int32_t nb = GetNbSousSegment();
  for (int32_t i = 0; i < nb; ++i) {
    const int32_t s = GetDebutSousSegment(i);
    const int32_t e = GetFinSousSegment(i);
    if (static_cast<int64_t>(e) - s > len) continue;
    CoupSegE t;
    t.Init(0, s, e, kPlein);
    k.AjouterPA(t, kCodeCA);
  }
  return AjouterPA(k, kCodeCA);
}
