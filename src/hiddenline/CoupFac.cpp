// The face visibility record: plane cuts, copies to and from the face pools, merges through an
// 8000-value work record, zones and the visible pieces of a segment drawn on the face; and the
// face pool tables.
#include "hiddenline/CoupFac.h"

#include <cstring>

#include "foundation/BilanPers.h"
#include "geometry/LPlan.h"
#include "geometry/Point3.h"

// Head of this thread's pool chain. A record in state kCodeRF holds only an index into it, so it
// must be read and released on the thread whose chain owns the element, or moved over with
// Rapatrie first.
thread_local TabFacM* CoupFac::fSurplu = nullptr;

namespace {
const char kFichier[] = "Source/S2/Pers/S/PersCoup";
void Signale(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "CoupFac"); }
constexpr int32_t F = CoupFac::kPlein;
}  // namespace

// ---- pools ----

void TabFacM::InitElement(int32_t i) {
  // Built in place in the pool's own memory; the element size is passed so that the record knows
  // the room its slot offers.
  CoupFac* e = new (Elt(i)) CoupFac(GetTailleElt());
  e->fEtat = kCodeDI;
}

void TabFacM::MarqueLibre(int32_t i) {
  CoupFac& e = Element(i);
  // An element may itself refer to another one; that one is released first, or its slot would stay
  // taken with nothing pointing to it.
  if (e.fEtat == kCodeRF && CoupFac::fSurplu != nullptr) CoupFac::fSurplu->UnSet(e.fIndex);
  e.fEtat = kCodeDI;
  e.fIndex = -1;
}

CoupFac* TabFacM::Get(int32_t i) {
  if (i < 0) {
    Signale(247, __LINE__);
    return nullptr;
  }
  return static_cast<CoupFac*>(GetElt(i));
}

void TabFacM::Affecte(CoupFac& src, int32_t i) {
  // -1 is what Cherche answers when it finds no room; returning here keeps Get from reporting it
  // as anomaly 247.
  if (i == -1) return;
  CoupFac* e = Get(i);
  if (e != nullptr) e->Init(src);
}

// Copies src into an element able to hold its cuts and returns the index, or -1 when none is
// found. A uniform record counts 0 cuts.
int32_t TabFacM::Set(CoupFac& src) {
  const int32_t n = src.GetNbCoupure();
  MAJLgMax(n);
  const int32_t i = Cherche(n);
  Affecte(src, i);
  return i;
}

// Expects a table already constructed at its place: sizes it to the bytes given, links it behind
// this one and returns it, so that the caller can measure it and chain the next.
TabFacM* TabFacM::Chaine(TabFacM* t, uint32_t octets) {
  t->Init(t->GetNbTab(octets));
  SetChainageSuivant(t);
  return t;
}

TabFacM* TabFacM::SetChainageSuivant1(void* debut, uint32_t octets) {
  return Chaine(new (debut) CoupFacM1(), octets);
}
TabFacM* TabFacM::SetChainageSuivant2(void* debut, uint32_t octets) {
  return Chaine(new (debut) CoupFacM2(), octets);
}
TabFacM* TabFacM::SetChainageSuivant3(void* debut, uint32_t octets) {
  return Chaine(new (debut) CoupFacM3(), octets);
}

// Shares the block in rough thirds: one third for the first table, half of what it leaves for the
// second, the rest for the last. With 3000000 bytes the first two are sized for about 1000000
// each. The tables live inside the caller's block, which must outlast them.
void CoupFac::InitSurplu(void* debut, uint32_t octets) {
  if (fSurplu != nullptr) fSurplu->LibereCroissance();
  char* p = static_cast<char*>(debut);
  auto* m1 = new (p) CoupFacM1();
  m1->Init(m1->GetNbTab(octets / 3));
  fSurplu = m1;
  // The size really taken is measured again, because a table holds whole elements and may use less
  // than its share; the next table starts right after it.
  const uint32_t s1 = m1->EvalueTaille(m1->GetMaxTab());
  // The sizes are unsigned, so the comparison comes first: a plain subtraction would wrap to a
  // huge rest.
  const uint32_t reste1 = octets > s1 ? octets - s1 : 0;
  TabFacM* m2 = m1->SetChainageSuivant2(p + s1, reste1 / 2);
  const uint32_t s2 = m2->EvalueTaille(m2->GetMaxTab());
  const uint32_t reste2 = reste1 > s2 + 32 ? reste1 - s2 - 32 : 0;
  // When the rest is too small for a table, the chain simply ends at the second one.
  if (reste2 >= m1->EvalueTaille(0) - m1->GetOctetsElt())
    m2->SetChainageSuivant3(p + s1 + s2, reste2);
}

void CoupFac::RAZSurplu() {
  PersIncomplet::RAZ();
  if (fSurplu != nullptr) fSurplu->RAZChaine();
}

// Drops the chain without freeing its block. From here on, a record still in state kCodeRF reads
// as hidden, and a table too long for its record is shortened.
void CoupFac::FinSurplu() {
  if (fSurplu != nullptr) fSurplu->LibereCroissance();
  fSurplu = nullptr;
}

// ---- sizing, reading ----

CoupFac& CoupFac::Ref() {
  // Follows a single reference. That is enough because Init stores the table itself in the
  // element, in state kCodePA, and not a further reference.
  if (fEtat != kCodeRF) return *this;
  CoupFac* e = fSurplu != nullptr ? fSurplu->Get(fIndex) : nullptr;
  if (e != nullptr) return *e;
  // A lost element reads as a hidden record; each thread has its own.
  static thread_local CoupFac sCache;
  sCache.fEtat = kCodeCA;
  return sCache;
}

int32_t CoupFac::GetNbCoupure() {
  CoupFac& r = Ref();
  return r.fEtat == kCodePA ? r.fTab.GetNbCoupure() : 0;
}

// An undefined record reads as hidden, and one with a table may still prove uniform. The combining
// methods test this answer rather than fEtat, to take their short cuts.
CodeVue CoupFac::VisibleGlobal() {
  CoupFac& r = Ref();
  if (r.fEtat == kCodeND) return kCodeCA;
  if (r.fEtat == kCodePA) return r.fTab.VisibleGlobal();
  return r.fEtat;
}

// Writes only the table and leaves fEtat at its uniform code. Callers must then read fTab
// directly; GetNbCoupure, for one, still answers 0.
void CoupFac::SetPA() {
  CoupFac& r = Ref();
  if (r.fEtat != kCodePA) r.fTab.SetUniforme(r.fEtat);
}

int32_t CoupFac::GetNbSousFacetteVI() {
  CoupFac& r = Ref();
  if (r.fEtat == kCodeVI) return 1;
  if (r.fEtat == kCodePA) return r.fTab.GetNbSousFacetteVI();
  return 0;
}

int32_t CoupFac::GetFirstSousFacetteVI(int32_t& bas, int32_t& haut) {
  SetPA();
  return Ref().fTab.GetFirstSousFacetteVI(bas, haut);
}

// Continues from the index of the previous call and relies on the table that GetFirstSousFacetteVI
// laid out, so the record must not change during the walk.
int32_t CoupFac::GetNextSousFacetteVI(int32_t& bas, int32_t& haut, int32_t index) {
  return Ref().fTab.GetNextSousFacetteVI(bas, haut, index);
}

// Starts the walk over the horizontal lines at v = 0, the face's lower edge, where there is no
// band below. ruban is the offset of the current band in the table's values and is handed back to
// GetNextSegH.
int32_t CoupFac::GetFirstSegH(int32_t& ruban, int32_t& v, int32_t* pieces, int32_t max) {
  SetPA();
  DecoupFac& t = Ref().fTab;
  t.GetNbCoupure();
  ruban = 0;
  v = 0;
  return t.GetSegH(nullptr, t.Val(), pieces, max);
}

// Gives the pieces on the line between the current band and the next, whose height is the value
// stored just before the next band: from ruban 0 with the next band at 5, v is Val()[4] and ruban
// becomes 5. After the last band it gives the upper edge, with v = F and ruban back at 0, which
// tells the caller to stop.
int32_t CoupFac::GetNextSegH(int32_t& ruban, int32_t& v, int32_t* pieces, int32_t max) {
  SetPA();
  DecoupFac& t = Ref().fTab;
  t.GetNbCoupure();
  const int32_t suivant = t.GetRubanSuivant(ruban);
  int32_t n;
  if (suivant == -1) {
    n = t.GetSegH(t.Val() + ruban, nullptr, pieces, max);
    v = F;
    ruban = 0;
  } else {
    n = t.GetSegH(t.Val() + ruban, t.Val() + suivant, pieces, max);
    v = t.Val()[suivant - 1];
    ruban = suivant;
  }
  return n;
}

int32_t CoupFac::GetNbContourH() {
  SetPA();
  return Ref().fTab.GetNbContourH();
}

// ---- setting ----

void CoupFac::Vider() {
  // The element must be released while its index is still known. The table's old values stay in
  // place; fEtat alone says whether they count.
  if (fEtat == kCodeRF && fSurplu != nullptr) fSurplu->UnSet(fIndex);
  fEtat = kCodeND;
  fIndex = -1;
}

CoupFac& CoupFac::Init(CodeVue code) {
  Vider();
  fEtat = code;
  return *this;
}

// Brings home a record whose index belongs to another thread's or run's chain. The state is reset
// by hand because Vider would release the same index in this thread's chain. The element in autre
// is copied, not released, and a lost one leaves the record hidden.
void CoupFac::Rapatrie(TabFacM& autre) {
  if (fEtat != kCodeRF) return;
  CoupFac* e = autre.Get(fIndex);
  fEtat = kCodeND;
  fIndex = -1;
  if (e == nullptr) {
    fEtat = kCodeCA;
    return;
  }
  Init(*e);
}

// A table longer than this room goes to a pool element able to hold it; when none can be had, a
// shortened table stays here (anomaly 765).
CoupFac& CoupFac::Init(const CoupFac& srcConst) {
  if (&srcConst == this) return *this;
  CoupFac& src = const_cast<CoupFac&>(srcConst).Ref();
  // Two records can lead to the same element; Vider would then release the source before it is
  // copied.
  if (&src == &Ref()) return *this;
  Vider();
  if (src.fEtat != kCodePA) {
    if (src.fEtat == kCodeDI) Signale(766, __LINE__);
    fEtat = src.fEtat;
    return *this;
  }
  const int32_t n = src.fTab.GetNbCoupure();
  // The record's own room is tried first; the pool serves only longer tables.
  if (n <= fTab.GetMaxCoupure()) {
    fTab.Init(src.fTab);
    fEtat = kCodePA;
    return *this;
  }
  const int32_t i = fSurplu != nullptr ? fSurplu->Cherche(n) : -1;
  CoupFac* e = i != -1 ? fSurplu->Get(i) : nullptr;
  if (e == nullptr) {
    Signale(765, __LINE__);
    // Marks the whole result as incomplete, since cuts are lost in the shortened table; RAZSurplu
    // clears the mark.
    PersIncomplet::Signale();
    fTab.InitForce(src.fTab);
    fEtat = kCodePA;
    return *this;
  }
  fSurplu->MAJLgMax(n);
  e->fEtat = kCodePA;
  e->fIndex = -1;
  e->fTab.Init(src.fTab);
  fEtat = kCodeRF;
  fIndex = i;
  return *this;
}

// Finds the two points where the plane crosses the face's border. Corners 0 to 3 are (0,0), (F,0),
// (0,F) and (F,F). Corners on the plane come first, then sides whose ends have opposite signs,
// until two are found. Distances 1, -3, 1, -3 cross the lower and upper sides a quarter of the way
// along.
void CoupFac::GetBip(const double* d, const int16_t* s, int32_t ends[2][2]) {
  int32_t n = 0;
  auto ajoute = [&](int32_t u, int32_t v) {
    if (n < 2) {
      ends[n][0] = u;
      ends[n][1] = v;
    }
    ++n;
  };
  ends[0][0] = ends[0][1] = ends[1][0] = ends[1][1] = 0;
  if (s[0] == 0) ajoute(0, 0);
  if (n < 2 && s[1] == 0) ajoute(F, 0);
  if (n < 2 && s[2] == 0) ajoute(0, F);
  if (n < 2 && s[3] == 0) ajoute(F, F);
  if (n < 2 && s[0] != 0 && s[0] == -s[2]) ajoute(0, Coeff(d[0], d[0] - d[2]));
  if (n < 2 && s[1] != 0 && s[1] == -s[3]) ajoute(F, Coeff(d[1], d[1] - d[3]));
  if (n < 2 && s[0] != 0 && s[0] == -s[1]) ajoute(Coeff(d[0], d[0] - d[1]), 0);
  if (n < 2 && s[2] != 0 && s[2] == -s[3]) ajoute(Coeff(d[2], d[2] - d[3]), F);
}

CoupFac& CoupFac::InitCoup(const XPoint3* coins, const XPlan& q) {
  Vider();
  double d[4];
  int16_t s[4];
  bool moins = false, plus = false;
  for (int k = 0; k < 4; ++k) {
    d[k] = q * coins[k];
    s[k] = Signe(d[k]);
    moins = moins || s[k] < 0;
    plus = plus || s[k] > 0;
  }
  // A cut needs corners strictly on both sides. A face that only touches the plane is uniform:
  // signs 0, 0, -1, -1 give hidden, 0, 0, 1, 1 give visible, and four zeros also give visible.
  if (!(moins && plus)) {
    fEtat = moins ? kCodeCA : kCodeVI;
    return *this;
  }
  int32_t ends[2][2];
  GetBip(d, s, ends);
  fTab.SetRuban(ends, s);
  fEtat = kCodePA;
  return *this;
}

// As in the two set-ups that follow, Vider comes first: it frees a pool element and resets the
// state, which becomes kCodePA only once the table is filled.
CoupFac& CoupFac::InitDemi(int32_t genre) {
  Vider();
  fTab.InitDemi(genre);
  fEtat = kCodePA;
  return *this;
}

CoupFac& CoupFac::InitCoin(int32_t a, int32_t b) {
  Vider();
  fTab.InitCoin(a, b);
  fEtat = kCodePA;
  return *this;
}

CoupFac& CoupFac::InitCoupElt(int32_t a, int32_t vb, int32_t b, int32_t vt) {
  Vider();
  fTab.InitCoupElt(a, vb, b, vt);
  fEtat = kCodePA;
  return *this;
}

// ---- combining ----

CoupFac& CoupFac::AjouterPA(CoupFac& autre, CodeVue dominant) {
  // The dominant code absorbs and the other uniform code is neutral, so tables are merged only
  // when both records are truly cut. With hidden dominant this intersects the visible parts; with
  // visible dominant it unites them.
  if (autre.VisibleGlobal() == dominant) return Init(dominant);
  const CodeVue c = VisibleGlobal();
  if (c == dominant) return Init(dominant);
  if (autre.VisibleGlobal() != kCodePA) return *this;
  if (c != kCodePA) return Init(autre);
  return GereFusion(*this, autre, dominant);
}

// Merges in a work record on the stack, so that a or b may be this record, then copies the result
// back through Init, which moves it to the pool if it is too long.
CoupFac& CoupFac::GereFusion(CoupFac& a, CoupFac& b, CodeVue cle) {
  CoupFacE4 w;
  w.Fusion(a, b, cle);
  return Init(w);
}

CoupFac& CoupFac::Fusion(CoupFac& a, CoupFac& b, CodeVue cle) {
  a.SetPA();
  b.SetPA();
  DecoupFac& ta = a.Ref().fTab;
  DecoupFac& tb = b.Ref().fTab;
  // The merge would overwrite a table it is still reading. The work record's table is a new one,
  // so this detour is taken once and does not recurse.
  if (&ta == &fTab || &tb == &fTab) return GereFusion(a, b, cle);
  Vider();
  fTab.Fusion(ta, tb, cle);
  fEtat = kCodePA;
  return *this;
}

// Works as an exclusive or on uniform records: hidden changes nothing and visible inverts the
// other operand.
CoupFac& CoupFac::AjouterConcave(CoupFac& autre) {
  const CodeVue b = autre.VisibleGlobal();
  if (b == kCodeCA) return *this;
  if (b == kCodeVI) return Inverser();
  const CodeVue c = VisibleGlobal();
  if (c == kCodeCA) return Init(autre);
  if (c == kCodeVI) {
    Init(autre);
    // Inverts the copy just made; autre keeps its own values.
    return Inverser();
  }
  CoupFacE4 w;
  w.FusionConcave(*this, autre);
  return Init(w);
}

CoupFac& CoupFac::FusionConcave(CoupFac& a, CoupFac& b) {
  a.SetPA();
  b.SetPA();
  DecoupFac& ta = a.Ref().fTab;
  DecoupFac& tb = b.Ref().fTab;
  if (&ta == &fTab || &tb == &fTab) {
    CoupFacE4 w;
    w.FusionConcave(a, b);
    return Init(w);
  }
  Vider();
  fTab.FusionConcave(ta, tb);
  fEtat = kCodePA;
  return *this;
}

// Acts through Ref, so a table in the pool is inverted in place. An undefined record stays as it
// is.
CoupFac& CoupFac::Inverser() {
  CoupFac& r = Ref();
  if (r.fEtat == kCodeVI)
    r.fEtat = kCodeCA;
  else if (r.fEtat == kCodeCA)
    r.fEtat = kCodeVI;
  else if (r.fEtat == kCodePA)
    r.fTab.Inverser();
  return *this;
}

// The two passes alternate for exactly two rounds and do not loop until nothing changes, so the
// table is not guaranteed to be minimal.
CoupFac& CoupFac::Simplifier() {
  CoupFac& r = Ref();
  if (r.fEtat != kCodePA) return *this;
  r.fTab.SimplifierM();
  r.fTab.SimplifierR();
  r.fTab.SimplifierM();
  r.fTab.SimplifierR();
  return *this;
}

CoupFac& CoupFac::CacherPetiteFacette() {
  CoupFac& r = Ref();
  if (r.fEtat == kCodePA)
    r.fTab.CacherPetiteFacette();
  else if (r.fEtat == kCodeVI)
    Init(kCodeCA);
  return *this;
}

CoupFac& CoupFac::EnleveAutourDe(int32_t u, int32_t v) {
  CoupFac& r = Ref();
  if (r.fEtat == kCodePA)
    r.fTab.EnleveAutourDe(u, v);
  else if (r.fEtat != kCodeVI && r.fEtat != kCodeCA)
    Signale(0, __LINE__);
  return *this;
}

// Moves one zone of code tag from this record to dest. If the whole record has that code, dest
// takes it all and this one becomes the opposite. If it has none, dest is left untouched, so the
// caller must give it a known state beforehand.
CoupFac& CoupFac::ExtraireUneZone(CoupFac& dest, CodeVue tag) {
  CoupFac& r = Ref();
  const CodeVue contraire = tag == kCodeVI ? kCodeCA : kCodeVI;
  const CodeVue g = VisibleGlobal();
  if (g == tag) {
    Init(contraire);
    dest.Init(tag);
    return *this;
  }
  if (g == kCodeVI || g == kCodeCA) return *this;
  if (r.fEtat != kCodePA) {
    Signale(0, __LINE__);
    return *this;
  }
  const int32_t n = r.fTab.GetNbCoupure();
  dest.Vider();
  CoupFac* cible = &dest;
  // The room is chosen from this table's full cut count, before the zone's size is known. If no
  // element is free, dest's own room is used.
  if (n > dest.fTab.GetMaxCoupure() && fSurplu != nullptr) {
    const int32_t i = fSurplu->Cherche(n);
    CoupFac* e = i != -1 ? fSurplu->Get(i) : nullptr;
    if (e != nullptr) {
      dest.fEtat = kCodeRF;
      dest.fIndex = i;
      e->fIndex = -1;
      cible = e;
    }
  }
  cible->fEtat = kCodeND;
  r.fTab.ExtraireUneZone(cible->fTab, tag);
  cible->fEtat = kCodePA;
  return *this;
}

// The segment's pieces inside each visible region: the region is a convex trapezoid; each of its
// sides gives a vertical plane through it, turned towards the region; the segment cut by the four
// planes is the piece inside the region, and the pieces of all regions are joined.
void CoupFac::GetSeg(CoupSeg& out, const int32_t uv[2][2]) {
  if (VisibleGlobal() == kCodeVI) {
    out.Init(kCodeVI);
    return;
  }
  // The union starts from hidden, its neutral code; each region's piece w starts from visible, the
  // neutral code of the intersection.
  out.Init(kCodeCA);
  const Point3 p0(uv[0][0], uv[0][1], 0), p1(uv[1][0], uv[1][1], 0);
  const Vecteur3 z(0, 0, 1);
  int32_t bas, haut;
  for (int32_t i = GetFirstSousFacetteVI(bas, haut); i != -1;
       i = GetNextSousFacetteVI(bas, haut, i)) {
    // A region without height has no inside and no usable side planes.
    if (bas == haut) {
      Signale(234, __LINE__);
      continue;
    }
    int32_t l[4];
    GetLimSousFacette(l, i);
    // Both bases have shrunk to points, so the region is a mere line. A single shrunk base leaves
    // a triangle, which is still handled.
    if (l[0] == l[1] && l[2] == l[3]) {
      Signale(235, __LINE__);
      continue;
    }
    // The corners go round the region, so q[j] and q[j + 1] bound a side and the two others lie
    // across from it.
    const Point3 q[4] = {Point3(l[0], bas, 0), Point3(l[1], bas, 0), Point3(l[2], haut, 0),
                         Point3(l[3], haut, 0)};
    CoupSegE w;
    w.Init(kCodeVI);
    for (int j = 0; j < 4; ++j) {
      const Point3& a = q[j];
      const Point3& b = q[(j + 1) % 4];
      // Two equal corners define no plane; the sides that remain still enclose a triangle.
      if (a == b) {
        Signale(236, __LINE__);
        continue;
      }
      LPlan plan;
      plan.Init(a, b, z);
      // Both opposite corners are tried because one may lie on the plane and so show no side: when
      // l[0] equals l[1], the side from q[1] to q[2] also holds q[0], and only q[3] can tell.
      plan.MakeVisi(q[(j + 2) % 4]);
      plan.MakeVisi(q[(j + 3) % 4]);
      plan.AjusterVI(a);
      plan.AjusterVI(b);
      CoupSegE c;
      c.InitCoup(p0, p1, plan);
      w.AjouterPA(c, kCodeCA);
    }
    out.AjouterPA(w, kCodeVI);
  }
}
