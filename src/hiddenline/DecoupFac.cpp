// The face strip table: navigation, the shapes a plane or a mask cut gives, the band-by-band merge
// of two tables, simplification, connected zones and the horizontal outline pieces.
#include "hiddenline/DecoupFac.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/BilanPers.h"
#include "hiddenline/TableM.h"

namespace {
const char kFichier[] = "Source/S2/Pers/S/PersCoup";
void Signale(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "DecoupFac"); }

constexpr int32_t F = DecoupFac::kPlein;
constexpr int32_t kNiveauxMax = 100;
constexpr int32_t kRegionsMax = DecoupFac::kSousRuban / 3 + 2;

// The scratch of the merges and of the zone operations, which are not reentrant. Each thread has
// its own (the masks and the visibility pass are built on several threads at once), made at its
// first use: a thread that never merges faces does not pay for it when it starts.
struct Brouillon {
  // The sub-strips of the two merged tables.
  int32_t rubA[DecoupFac::kSousRuban];
  int32_t rubB[DecoupFac::kSousRuban];
  // The regions of a table during zone operations.
  CoupElem regions[kRegionsMax];
  int32_t index[kRegionsMax];
};

Brouillon& Sien() {
  thread_local std::unique_ptr<Brouillon> b;
  if (b == nullptr) b = std::make_unique<Brouillon>();
  return *b;
}

bool EstFinLigne(const int32_t* t, int32_t i) { return t[i + 1] == F && t[i + 2] == F; }
// The opposite tag of the zone operations: '__CA' gives '__VI', anything else '__CA'.
CodeVue Contraire(CodeVue t) { return t == kCodeCA ? kCodeVI : kCodeCA; }
// The opposite tag of the exclusive or: '__VI' gives '__CA', anything else '__VI'.
CodeVue OpposeConcave(CodeVue t) { return t == kCodeVI ? kCodeCA : kCodeVI; }
int32_t Tronque(double x) { return SaturerLong(x); }
}  // namespace

// ---- CoupElem ----

void CoupElem::GetXX(double v, double& g, double& d) const {
  if (fVt == fVb) {
    g = fGb;
    d = fDb;
    return;
  }
  const double k = (v - fVb) / (static_cast<double>(fVt) - fVb);
  g = fGb + (static_cast<double>(fGt) - fGb) * k;
  d = fDb + (static_cast<double>(fDt) - fDb) * k;
}

double CoupElem::GetAire() const {
  return ((static_cast<double>(fDb) - fGb) + (static_cast<double>(fDt) - fGt)) * 0.5 *
         (static_cast<double>(fVt) - fVb);
}

bool CoupElem::IsAdjacent(const CoupElem& o) const {
  if (o.fVt == fVb && std::min(o.fDt, fDb) - std::max(o.fGt, fGb) > 0) return true;
  if (o.fVb == fVt && std::min(o.fDb, fDt) - std::max(o.fGb, fGt) > 0) return true;
  if (o.fVb == fVb && o.fVt == fVt) {
    if (o.fDb == fGb && o.fDt == fGt) return true;
    if (o.fGb == fDb && o.fGt == fDt) return true;
  }
  return false;
}

// ---- navigation ----

int32_t DecoupFac::GetTailleRuban(const int32_t* t) const {
  // The scan stays within the room after t.
  const int32_t borne = fMax - static_cast<int32_t>(t - Val());
  int32_t i = 0;
  while (i + 2 < borne) {
    if (EstFinLigne(t, i)) return i + 3;
    i += 3;
  }
  return borne;
}

int32_t DecoupFac::DerniereLigne(const int32_t* t) const {
  const int32_t borne = fMax - static_cast<int32_t>(t - Val());
  int32_t i = 0;
  while (i + 5 < borne && !EstFinLigne(t, i)) i += 3;
  return i + 2 < borne ? i : -1;
}

void DecoupFac::CalculNbCoupure() {
  const int32_t* v = Val();
  int32_t suite = 0;
  int32_t n = 0;
  for (; n < fMax; ++n) {
    if (v[n] < 0) {
      Signale(753, __LINE__);
      break;
    }
    suite = v[n] == F ? suite + 1 : 0;
    if (suite == 3) {
      ++n;
      break;
    }
  }
  fNb = n;
}

bool DecoupFac::EstFerme() const {
  return fNb >= 4 && fVal[0] != F && Val()[fNb - 1] == F && Val()[fNb - 2] == F &&
         Val()[fNb - 3] == F;
}

int32_t DecoupFac::HautRuban(int32_t debut) const { return debut + GetTailleRuban(Val() + debut); }

int32_t DecoupFac::GetRubanSuivant(int32_t index) const {
  const int32_t h = HautRuban(index);
  if (h + 1 >= fNb || Val()[h] == F) return -1;
  return h + 1;
}

int32_t DecoupFac::GetFirstSousFacette(int32_t& bas, int32_t& haut) {
  GetNbCoupure();
  bas = 0;
  haut = Val()[HautRuban(0)];
  return 0;
}

int32_t DecoupFac::GetNextSousFacette(int32_t& bas, int32_t& haut, int32_t i) {
  const int32_t n = GetNbCoupure();
  const int32_t* v = Val();
  if (i < 0 || i + 3 >= n) {
    Signale(755, __LINE__);
    return -1;
  }
  if (!EstFinLigne(v, i)) return i + 3;
  if (v[i + 3] == F) return -1;
  const int32_t j = i + 4;
  if (j >= n) {
    Signale(756, __LINE__);
    return -1;
  }
  bas = v[i + 3];
  haut = v[HautRuban(j)];
  return j;
}

int32_t DecoupFac::Premier(int32_t& bas, int32_t& haut, CodeVue tag) {
  int32_t i = GetFirstSousFacette(bas, haut);
  while (i != -1 && Val()[i] != tag) i = GetNextSousFacette(bas, haut, i);
  return i;
}

int32_t DecoupFac::Suivant(int32_t& bas, int32_t& haut, int32_t i, CodeVue tag) {
  do {
    i = GetNextSousFacette(bas, haut, i);
  } while (i != -1 && Val()[i] != tag);
  return i;
}

int32_t DecoupFac::CompteTags(CodeVue tag) {
  int32_t bas, haut, n = 0;
  for (int32_t i = GetFirstSousFacette(bas, haut); i != -1; i = GetNextSousFacette(bas, haut, i))
    if (Val()[i] == tag) ++n;
  return n;
}

void DecoupFac::GetLimSousFacette(int32_t* out, int32_t index) const {
  const int32_t* v = Val();
  int32_t s = 0;
  while (index >= s + GetTailleRuban(v + s)) s += GetTailleRuban(v + s) + 1;
  const bool premier = index == s;
  out[0] = premier ? 0 : v[index - 2];
  out[3] = premier ? 0 : v[index - 1];
  out[1] = v[index + 1];
  out[2] = v[index + 2];
}

void DecoupFac::GetLimSousFacette(CoupElem& e, int32_t index, int32_t bas, int32_t haut) const {
  int32_t l[4];
  GetLimSousFacette(l, index);
  e.fTag = Val()[index];
  e.fVb = bas;
  e.fVt = haut;
  e.fGb = l[0];
  e.fDb = l[1];
  e.fDt = l[2];
  e.fGt = l[3];
}

CodeVue DecoupFac::VisibleGlobal() {
  const int32_t n = GetNbCoupure();
  if (n <= 3) {
    Signale(758, __LINE__);
    return kCodeCA;
  }
  if (n == 4) return Val()[0];
  bool ca = false, vi = false;
  int32_t bas, haut;
  for (int32_t i = GetFirstSousFacette(bas, haut); i != -1; i = GetNextSousFacette(bas, haut, i)) {
    ca = ca || Val()[i] == kCodeCA;
    vi = vi || Val()[i] == kCodeVI;
    if (ca && vi) return kCodePA;
  }
  if (ca) return kCodeCA;
  if (vi) return kCodeVI;
  return kCodePA;
}

// ---- building ----

void DecoupFac::SetUniforme(CodeVue tag) {
  int32_t* v = Val();
  v[0] = tag;
  v[1] = v[2] = v[3] = F;
  fNb = 4;
}

// The strip below the trace's lower end and the one above its upper end lie wholly on the side of
// corner 0 and of corner 2; the band between them is cut by the trace.
void DecoupFac::SetRuban(const int32_t ends[2][2], const int16_t* signes) {
  int32_t uA = ends[0][0], vA = ends[0][1], uB = ends[1][0], vB = ends[1][1];
  if (vA > vB) {
    std::swap(uA, uB);
    std::swap(vA, vB);
  }
  int32_t* v = Val();
  int32_t w = 0;
  const CodeVue tag0 = signes[0] > 0 ? kCodeVI : kCodeCA;
  if (vA > 0) {
    v[w++] = tag0;
    v[w++] = F;
    v[w++] = F;
    v[w++] = vA;
  }
  if (vA < vB) {
    const CodeVue gauche = uA != 0 ? tag0 : (signes[1] > 0 ? kCodeCA : kCodeVI);
    v[w++] = gauche;
    if (!(uA == F && uB == F)) {
      v[w++] = uA;
      v[w++] = uB;
      v[w++] = Contraire(gauche);
    }
    v[w++] = F;
    v[w++] = F;
    v[w++] = vB;
  }
  if (vB < F || w == 0) {
    v[w++] = signes[2] > 0 ? kCodeVI : kCodeCA;
    v[w++] = F;
    v[w++] = F;
    v[w++] = F;
  }
  fNb = w;
}

void DecoupFac::InitCoin(int32_t a, int32_t b) {
  int32_t* v = Val();
  int32_t w = 0;
  v[w++] = kCodeVI;
  if (a != F) {
    v[w++] = F;
    v[w++] = a;
    v[w++] = kCodeCA;
  }
  v[w++] = F;
  v[w++] = F;
  v[w++] = b;
  if (b < F) {
    const int32_t t[7] = {kCodeVI, a, 0, kCodeCA, F, F, F};
    std::memcpy(v + w, t, sizeof(t));
    w += 7;
  }
  fNb = w;
}

void DecoupFac::InitCoupElt(int32_t a, int32_t vb, int32_t b, int32_t vt) {
  int32_t* v = Val();
  int32_t w = 0;
  if (vb > 0) {
    const int32_t t[4] = {kCodeCA, F, F, vb};
    std::memcpy(v + w, t, sizeof(t));
    w += 4;
  }
  v[w++] = kCodeCA;
  if (!(a == F && b == F)) {
    v[w++] = a;
    v[w++] = b;
    v[w++] = kCodeVI;
  }
  v[w++] = F;
  v[w++] = F;
  v[w++] = vt;
  if (vt < F) {
    const int32_t t[4] = {kCodeCA, F, F, F};
    std::memcpy(v + w, t, sizeof(t));
    w += 4;
  }
  fNb = w;
}

void DecoupFac::InitDemi(int32_t genre) {
  static const int32_t kDemi[4][7] = {{kCodeVI, 0, F, kCodeCA, F, F, F},
                                      {kCodeCA, F, 0, kCodeVI, F, F, F},
                                      {kCodeVI, F, 0, kCodeCA, F, F, F},
                                      {kCodeCA, 0, F, kCodeVI, F, F, F}};
  std::memcpy(Val(), kDemi[genre & 3], sizeof(kDemi[0]));
  fNb = 7;
}

void DecoupFac::Init(DecoupFac& src) {
  if (&src == this) return;
  const int32_t n = src.GetNbCoupure();
  if (n > fMax) {
    Signale(761, __LINE__);
    InitForce(src);
    return;
  }
  std::memcpy(Val(), src.Val(), static_cast<std::size_t>(n) * sizeof(int32_t));
  fNb = n;
}

// A table longer than the room keeps its regions up to the last tag at or before capacity - 4;
// that region is stretched to the right side and to the top, which closes the table.
void DecoupFac::InitForce(DecoupFac& src) {
  if (&src == this) return;
  const int32_t n = src.GetNbCoupure();
  if (n <= fMax) {
    std::memcpy(Val(), src.Val(), static_cast<std::size_t>(n) * sizeof(int32_t));
    fNb = n;
    return;
  }
  Signale(929, __LINE__);
  PersIncomplet::Signale();
  std::memcpy(Val(), src.Val(), static_cast<std::size_t>(fMax) * sizeof(int32_t));
  int32_t dernier = 0, bas, haut;
  for (int32_t i = src.GetFirstSousFacette(bas, haut); i != -1 && i <= fMax - 4;
       i = src.GetNextSousFacette(bas, haut, i))
    dernier = i;
  int32_t* v = Val();
  v[dernier + 1] = v[dernier + 2] = v[dernier + 3] = F;
  fNb = dernier + 4;
}

void DecoupFac::Inverser() {
  int32_t bas, haut;
  for (int32_t i = GetFirstSousFacette(bas, haut); i != -1; i = GetNextSousFacette(bas, haut, i))
    Val()[i] = Contraire(Val()[i]);
}

// ---- merging ----

int32_t DecoupFac::HautAuDessus(int32_t v) {
  const int32_t n = GetNbCoupure();
  int32_t s = 0;
  while (s < n) {
    const int32_t h = HautRuban(s);
    if (h >= n) break;
    if (Val()[h] > v) return Val()[h];
    s = h + 1;
  }
  return F;
}

// The strip of this table holding [lo, hi], its sloping lines taken at lo and at hi; an end at the
// strip's own limit keeps its value.
void DecoupFac::GetSousRuban(int32_t* dest, double lo, double hi) {
  const int32_t n = GetNbCoupure();
  const int32_t* v = Val();
  const int32_t h = Tronque(hi);
  int32_t s = 0, bas = 0;
  for (;;) {
    const int32_t top = s < n ? HautRuban(s) : n;
    if (top >= n) {
      Signale(238, __LINE__);
      dest[0] = kCodeVI;
      dest[1] = dest[2] = F;
      return;
    }
    if (v[top] >= h) break;
    bas = v[top];
    s = top + 1;
  }
  const int32_t haut = v[HautRuban(s)];
  const double hauteur = static_cast<double>(haut) - bas;
  int32_t k = 0;
  dest[k++] = v[s];
  int32_t i = s;
  while (k + 3 <= kSousRuban) {
    const int32_t xb = v[i + 1], xt = v[i + 2];
    if (xb == xt || hauteur <= 0.0) {
      dest[k++] = xb;
      dest[k++] = xt;
    } else {
      const double d = static_cast<double>(xt) - xb;
      dest[k++] = lo == bas ? xb : Tronque(xb + d * (lo - bas) / hauteur);
      dest[k++] = hi == haut ? xt : Tronque(xb + d * (hi - bas) / hauteur);
    }
    if (xb == F && xt == F) return;
    dest[k++] = v[i + 3];
    i += 3;
  }
  dest[k - 2] = dest[k - 1] = F;
}

// The levels where a cut line of one sub-strip crosses one of the other inside the band, with the
// band's limits, sorted, levels closer than one unit merged.
int32_t DecoupFac::GetListeSousRuban(const int32_t* sa, const int32_t* sb, double lo, double hi,
                                     double* niveaux) {
  int32_t n = 0;
  niveaux[n++] = lo;
  niveaux[n++] = hi;
  for (int32_t i = 0;; i += 3) {
    const double ab = sa[i + 1], at = sa[i + 2];
    for (int32_t j = 0;; j += 3) {
      const double d1 = sb[j + 1] - ab;
      const double d2 = sb[j + 2] - at;
      if (!(d1 <= 0.0 && d2 <= 0.0)) {
        if (d1 >= 0.0 && d2 >= 0.0) break;
        if (n >= kNiveauxMax) {
          Signale(239, __LINE__);
          break;
        }
        niveaux[n++] = lo + d1 * (hi - lo) / (d1 - d2);
      }
      if (EstFinLigne(sb, j)) break;
    }
    if (EstFinLigne(sa, i)) break;
  }
  if (n >= 3) n = TriSansProche(n, niveaux);
  return n;
}

// Index of the end line of a sub-strip (the last group that fits when it has none).
int32_t DecoupFac::FinSousRuban(const int32_t* s) {
  int32_t i = 0;
  while (i + 6 < kSousRuban && !EstFinLigne(s, i)) i += 3;
  return i;
}

// One output strip from two sub-strips over the same band: walk the regions of both from the left;
// the region written takes the key when either current region has it (or, for the exclusive or, the
// first's tag turned when the second is visible); its right line is the nearer of the two current
// right lines, and that input steps on. Neighbouring regions of one tag are written as one.
void DecoupFac::FusionRuban(const int32_t* sa, const int32_t* sb, int32_t haut, CodeVue cle,
                            bool concave) {
  int32_t* v = Val();
  const int32_t debut = fNb;
  const double bande = static_cast<double>(haut) - (debut > 0 ? v[debut - 1] : 0);
  // Each input stops at its end line: an input there does not step on, the other does.
  const int32_t fa = FinSousRuban(sa), fb = FinSousRuban(sb);
  int32_t pos = debut, ra = 0, rb = 0;
  while (pos < fMax - 7) {
    const CodeVue ta = sa[ra], tb = sb[rb];
    CodeVue tag;
    if (concave)
      tag = tb == kCodeVI ? OpposeConcave(ta) : ta;
    else
      tag = ta == cle ? cle : tb;
    if (pos != debut && tag == v[pos - 3]) pos -= 3;
    v[pos] = tag;
    const int32_t xab = sa[ra + 1], xat = sa[ra + 2], xbb = sb[rb + 1], xbt = sb[rb + 2];
    const int64_t d1 = static_cast<int64_t>(xab) - xbb;
    const int64_t d2 = static_cast<int64_t>(xat) - xbt;
    bool pasA = false, pasB = false;
    if (d1 == 0 && d2 == 0) {
      v[pos + 1] = xab;
      v[pos + 2] = xat;
      pasA = pasB = true;
    } else if (d1 <= 0 && d2 <= 0) {
      v[pos + 1] = xab;
      v[pos + 2] = xat;
      pasA = true;
    } else if (d1 >= 0 && d2 >= 0) {
      v[pos + 1] = xbb;
      v[pos + 2] = xbt;
      pasB = true;
    } else {
      v[pos + 1] = std::min(xab, xbb);
      v[pos + 2] = std::min(xat, xbt);
      const int64_t a1 = std::llabs(d1), a2 = std::llabs(d2);
      const int64_t m = std::min(a1, a2);
      if (m > 2 && d1 + d2 != 0 &&
          bande * static_cast<double>(m) / static_cast<double>(a1 + a2) > 2.0)
        Signale(concave ? 0 : 759, __LINE__);
      if (d1 + d2 < 0) {
        pasA = true;
      } else if (d1 + d2 > 0) {
        pasB = true;
      } else if (a1 == 1) {
        pasA = pasB = true;
      } else {
        Signale(concave ? 0 : 245, __LINE__);
        pasA = true;
      }
      // A line reaching out of the square crosses the other input's end line: the input that has
      // run out stays on its end line and the other steps on.
      if (pasA && !pasB && ra == fa) pasB = true;
      else if (pasB && !pasA && rb == fb) pasA = true;
    }
    const int32_t ra0 = ra, rb0 = rb;
    if (pasA && ra < fa) ra += 3;
    if (pasB && rb < fb) rb += 3;
    // The strip is complete at the end line, or when neither input has a line left to step to.
    const bool fin = (v[pos + 1] == F && v[pos + 2] == F) || (ra == ra0 && rb == rb0);
    if (fin) {
      v[pos + 1] = v[pos + 2] = F;
      v[pos + 3] = haut;
      fNb = pos + 4;
      return;
    }
    pos += 3;
  }
  Signale(concave ? 0 : 240, __LINE__);
  PersIncomplet::Signale();
  TermineRuban(pos);
}

void DecoupFac::TermineRuban(int32_t position) {
  int32_t* v = Val();
  if (position <= fNb) {
    Signale(246, __LINE__);
    if (fNb > 0)
      v[fNb - 1] = F;
    else
      SetUniforme(kCodeVI);
    return;
  }
  v[position - 2] = F;
  v[position - 1] = F;
  v[position] = F;
  fNb = position + 1;
}

// The sweep over v: each band between two successive strip tops of either table is merged strip
// by strip; where cut lines of the two cross inside a band, the band is split at the crossing
// levels so that no output line crosses another. A band one unit high only raises the previous
// output strip's top.
void DecoupFac::Balayage(DecoupFac& a, DecoupFac& b, CodeVue cle, bool concave) {
  fNb = 0;
  int32_t v = 0;
  double niveaux[kNiveauxMax];
  Brouillon& brouillon = Sien();
  int32_t* const rubA = brouillon.rubA;
  int32_t* const rubB = brouillon.rubB;
  while (v < F) {
    const int32_t w = std::min(a.HautAuDessus(v), b.HautAuDessus(v));
    if (w == v + 1) {
      if (fNb > 0) Val()[fNb - 1] = w;
      v = w;
      continue;
    }
    a.GetSousRuban(rubA, v, w);
    b.GetSousRuban(rubB, v, w);
    const int32_t nl = GetListeSousRuban(rubA, rubB, v, w, niveaux);
    if (nl <= 2) {
      FusionRuban(rubA, rubB, w, cle, concave);
    } else {
      for (int32_t k = 0; k + 1 < nl && !EstFerme(); ++k) {
        const double l1 = k + 2 == nl ? static_cast<double>(w) : niveaux[k + 1];
        a.GetSousRuban(rubA, niveaux[k], l1);
        b.GetSousRuban(rubB, niveaux[k], l1);
        FusionRuban(rubA, rubB, k + 2 == nl ? w : Tronque(l1), cle, concave);
      }
    }
    if (EstFerme()) break;
    v = w;
  }
  if (!EstFerme() && fNb > 0) Val()[fNb - 1] = F;
  SimplifierM();
  SimplifierR();
}

void DecoupFac::Fusion(DecoupFac& a, DecoupFac& b, CodeVue cle) { Balayage(a, b, cle, false); }

void DecoupFac::FusionConcave(DecoupFac& a, DecoupFac& b) { Balayage(a, b, kCodeVI, true); }

// ---- simplifying ----

void DecoupFac::SimplifierM() {
  const int32_t n = GetNbCoupure();
  int32_t* v = Val();
  int32_t r = 0, w = 0;
  while (r < n) {
    CodeVue dernier = v[r];
    v[w++] = v[r++];
    for (;;) {
      if (r + 2 >= n) {
        fNb = w;
        return;
      }
      const int32_t xb = v[r], xt = v[r + 1];
      if (xb == F && xt == F) {
        const int32_t top = v[r + 2];
        v[w++] = F;
        v[w++] = F;
        v[w++] = top;
        r += 3;
        if (top == F) {
          fNb = w;
          return;
        }
        break;
      }
      const CodeVue tag = v[r + 2];
      r += 3;
      if (tag == dernier) continue;
      v[w++] = xb;
      v[w++] = xt;
      v[w++] = tag;
      dernier = tag;
    }
  }
  fNb = w;
}

bool DecoupFac::RubanFusionable(const int32_t* bas, int32_t lgBas, int32_t vBas, int32_t vJonction,
                                const int32_t* haut, int32_t lgHaut, int32_t vHaut) {
  if (lgBas != lgHaut || vHaut == vBas) return false;
  if (bas[0] != haut[0]) return false;
  const double k = (static_cast<double>(vJonction) - vBas) / (static_cast<double>(vHaut) - vBas);
  for (int32_t i = 1; i + 1 < lgBas; i += 3) {
    if (i + 2 < lgBas && bas[i + 2] != haut[i + 2]) return false;
    if (haut[i] != bas[i + 1]) return false;
    const double xb = bas[i];
    const double p = std::trunc(xb + (haut[i + 1] - xb) * k);
    if (std::fabs(p - bas[i + 1]) > 2.0) return false;
  }
  return true;
}

// Joins each strip to the one below when they continue each other (same regions, lines meeting
// and nearly straight across the junction). A table that is not well formed is left as it is.
void DecoupFac::SimplifierR() {
  const int32_t n = GetNbCoupure();
  int32_t* v = Val();
  for (int32_t s = 0;;) {
    const int32_t t = GetTailleRuban(v + s);
    if (s + t >= n) {
      Signale(0, __LINE__);
      return;
    }
    if (v[s + t] == F) break;
    s += t + 1;
  }
  int32_t so = 0, lo = GetTailleRuban(v), bo = 0, to = v[lo];
  if (to == F) return;
  int32_t w = lo + 1, r = lo + 1;
  while (to < F) {
    const int32_t li = GetTailleRuban(v + r);
    const int32_t ti = v[r + li];
    if (RubanFusionable(v + so, lo, bo, to, v + r, li, ti)) {
      for (int32_t k = 2; k < lo; k += 3) v[so + k] = v[r + k];
      v[so + lo] = ti;
      to = ti;
    } else {
      std::memmove(v + w, v + r, static_cast<std::size_t>(li + 1) * sizeof(int32_t));
      so = w;
      lo = li;
      bo = to;
      to = ti;
      w = so + li + 1;
    }
    r += li + 1;
  }
  fNb = w;
}

// ---- zones ----

int32_t DecoupFac::Regions(CoupElem* e, int32_t* index, int32_t max) {
  int32_t bas, haut, n = 0;
  for (int32_t i = GetFirstSousFacette(bas, haut); i != -1 && n < max;
       i = GetNextSousFacette(bas, haut, i)) {
    GetLimSousFacette(e[n], i, bas, haut);
    index[n++] = i;
  }
  return n;
}

void DecoupFac::Marquer(const CoupElem& e, CodeVue tag) {
  Brouillon& brouillon = Sien();
  CoupElem* const regions = brouillon.regions;
  int32_t* const indices = brouillon.index;
  const int32_t n = Regions(regions, indices, kRegionsMax);
  for (int32_t k = 0; k < n; ++k)
    if (regions[k] == e) {
      Val()[indices[k]] = tag;
      return;
    }
  Signale(0, __LINE__);
}

void DecoupFac::PropagePA(CodeVue tag) {
  Brouillon& brouillon = Sien();
  CoupElem* const regions = brouillon.regions;
  int32_t* const indices = brouillon.index;
  const int32_t n = Regions(regions, indices, kRegionsMax);
  bool change = true;
  while (change) {
    change = false;
    for (int32_t k = 0; k < n; ++k) {
      if (regions[k].fTag != tag) continue;
      for (int32_t j = 0; j < n; ++j)
        if (regions[j].fTag == kCodePA && regions[k].IsAdjacent(regions[j])) {
          regions[k].fTag = kCodePA;
          Val()[indices[k]] = kCodePA;
          change = true;
          break;
        }
    }
  }
}

bool DecoupFac::GetSousFacette(CoupElem& e, CodeVue tag) {
  int32_t bas, haut;
  for (int32_t i = GetFirstSousFacette(bas, haut); i != -1; i = GetNextSousFacette(bas, haut, i))
    if (Val()[i] == tag) {
      GetLimSousFacette(e, i, bas, haut);
      return true;
    }
  Signale(0, __LINE__);
  return false;
}

bool DecoupFac::GetSousFacette(CoupElem& e, int32_t u, int32_t v) {
  int32_t bas, haut;
  for (int32_t i = GetFirstSousFacette(bas, haut); i != -1; i = GetNextSousFacette(bas, haut, i)) {
    if (v < bas || v > haut) continue;
    CoupElem c;
    GetLimSousFacette(c, i, bas, haut);
    double g, d;
    c.GetXX(v, g, d);
    if (u >= g && u <= d) {
      e = c;
      return true;
    }
  }
  Signale(0, __LINE__);
  return false;
}

void DecoupFac::EnleveAutourDe(int32_t u, int32_t v) {
  CoupElem e;
  if (!GetSousFacette(e, u, v)) return;
  Marquer(e, kCodePA);
  PropagePA(e.fTag);
  int32_t bas, haut;
  for (int32_t i = GetFirstSousFacette(bas, haut); i != -1; i = GetNextSousFacette(bas, haut, i))
    Val()[i] = Val()[i] == kCodePA ? kCodeVI : kCodeCA;
}

void DecoupFac::ExtraireUneZone(DecoupFac& dest, CodeVue tag) {
  CoupElem e;
  if (!GetSousFacette(e, tag)) return;
  Marquer(e, kCodePA);
  PropagePA(tag);
  dest.Init(*this);
  const CodeVue contraire = Contraire(tag);
  int32_t bas, haut;
  for (int32_t i = GetFirstSousFacette(bas, haut); i != -1; i = GetNextSousFacette(bas, haut, i))
    if (Val()[i] == kCodePA) Val()[i] = contraire;
  for (int32_t i = dest.GetFirstSousFacette(bas, haut); i != -1;
       i = dest.GetNextSousFacette(bas, haut, i))
    dest.Val()[i] = dest.Val()[i] == kCodePA ? tag : contraire;
}

void DecoupFac::CacherPetiteFacette() {
  int32_t bas, haut, choix = -1;
  double aire = 0.0;
  for (int32_t i = GetFirstSousFacette(bas, haut); i != -1; i = GetNextSousFacette(bas, haut, i)) {
    if (Val()[i] != kCodeVI) continue;
    CoupElem c;
    GetLimSousFacette(c, i, bas, haut);
    if (choix == -1 || c.GetAire() < aire) {
      choix = i;
      aire = c.GetAire();
    }
  }
  if (choix == -1) {
    Signale(0, __LINE__);
    return;
  }
  Val()[choix] = kCodeCA;
}

// ---- horizontal outline pieces ----

// Walks u along the line between two strips: the lower strip's regions end at their lines' top
// ends, the upper strip's at their bottom ends; each stretch where the two tags differ is a piece.
int32_t DecoupFac::GetSegH(const int32_t* bas, const int32_t* haut, int32_t* pieces,
                           int32_t max) const {
  static const int32_t kCache[3] = {kCodeCA, F, F};
  // Each walk stops at its strip's end line, or at the last line that fits in the room.
  const int32_t fb = bas == nullptr ? -1 : DerniereLigne(bas);
  const int32_t fh = haut == nullptr ? -1 : DerniereLigne(haut);
  if (fb < 0) bas = kCache;
  if (fh < 0) haut = kCache;
  int32_t ib = 0, ih = 0, de = 0, n = 0, ecrits = 0;
  for (;;) {
    const int32_t eb = bas[ib + 2], eh = haut[ih + 1];
    const int32_t a = std::min(eb, eh);
    if (bas[ib] != haut[ih] && a > de) {
      if (pieces != nullptr && ecrits < max) {
        pieces[2 * ecrits] = de;
        pieces[2 * ecrits + 1] = a;
        ++ecrits;
      }
      ++n;
    }
    if (a >= F) break;
    de = a;
    bool suite = false;
    if (eb == a && ib < fb) ib += 3, suite = true;
    if (eh == a && ih < fh) ih += 3, suite = true;
    if (!suite) break;
  }
  return pieces != nullptr ? ecrits : n;
}

int32_t DecoupFac::GetNbContourH() {
  GetNbCoupure();
  const int32_t* v = Val();
  int32_t n = GetNbSegH(nullptr, v);
  int32_t s = 0;
  for (int32_t t = GetRubanSuivant(s); t != -1; s = t, t = GetRubanSuivant(s))
    n += GetNbSegH(v + s, v + t);
  return n + GetNbSegH(v + s, nullptr);
}
