// The block volume: its corners and working corners, its questions, its plane sets and its masks.
#include "hiddenline/VolBloc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PrmMasque.h"
#include "hiddenline/VolTrou.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PVolBloc";

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "VolBloc"); }

// The corner off face i that GetFace gives to orient its plane.
const XPoint3& RefFace(const VolBloc& v, int32_t i) {
  if (i == 0) return v.GetHaut(0);
  if (i == 5) return v.GetBas(0);
  return v.GetBas((i + 1) % 4);
}

// The six face planes as GetFace gives them and the side of each one's orienting point, for the
// corners they were made from: a block's volume, its masks and its objects ask for them many
// times in a row, and they depend on the corners alone.
struct FacesBrutes {
  bool pret = false;
  XPoint3 coins[8];
  XPlan plans[6];
  int16_t sens[6];
};
thread_local FacesBrutes tFaces;

const FacesBrutes& Brutes(const VolBloc& v) {
  // The bottom and top corners each lie in one array of four.
  const XPoint3* bas = &v.GetBas(0);
  const XPoint3* haut = &v.GetHaut(0);
  constexpr size_t kQuatre = 4 * sizeof(XPoint3);
  FacesBrutes& f = tFaces;
  if (f.pret && std::memcmp(bas, f.coins, kQuatre) == 0 &&
      std::memcmp(haut, f.coins + 4, kQuatre) == 0)
    return f;
  for (int32_t i = 0; i < 6; ++i) {
    XPoint3 ref;
    v.GetFace(f.plans[i], i, ref);
    f.sens[i] = f.plans[i].Sens(ref);
  }
  std::memcpy(static_cast<void*>(f.coins), bas, kQuatre);
  std::memcpy(static_cast<void*>(f.coins + 4), haut, kQuatre);
  f.pret = true;
  return f;
}

CodeVue Opposee(CodeVue v) { return v == kCodeCA ? kCodeVI : (v == kCodeVI ? kCodeCA : v); }

// The largest coordinate of a point, in magnitude.
double Grand(const XPoint3& p) {
  const double x = std::fabs(p.x), y = std::fabs(p.y), z = std::fabs(p.z);
  return x > y ? (x > z ? x : z) : (y > z ? y : z);
}

// One of n planes has no normal.
bool SansNormale(int32_t n, const XPlan* plans) {
  for (int32_t l = 0; l < n; ++l)
    if (plans[l].GetNormal().Norme() == 0.0) return true;
  return false;
}

}  // namespace

// One face of the block as the border masks meet it: its corners, the face made of them, and the
// planes through its edges and the eye, the far corners hidden and pushed out (a plane the eye
// empties is left out). Most faces lie beyond a hole's planes and give no border: the edge planes
// are made at their first use.
struct FaceBord {
  XPoint3 coins[4];
  PersFac face;
  // The largest coordinate of the face's parallelogram.
  double grand = 0.0;
  // One of the limiting planes the face meets now has no normal.
  bool sansNormale = false;

  explicit FaceBord(const XPoint3* c) : coins{c[0], c[1], c[2], c[3]}, face(coins) {
    for (int32_t i = 0; i < 4; ++i) {
      const double g = Grand(face.GetCoin(i));
      if (g > grand) grand = g;
    }
  }

  // The edge planes for this eye (the same eye at every call for one face), and their count.
  const XPlan* Cotes(const PVec3& oeil, int32_t& n) const {
    if (nbCotes < 0) {
      nbCotes = 0;
      for (int32_t u = 0; u < 4; ++u) {
        XPlan q;
        q.Init(coins[u], coins[(u + 1) % 4], oeil);
        if (q.EstVide()) continue;
        q.MakeCach(coins[(u + 2) % 4]).MakeCach(coins[(u + 3) % 4]).EcarterP();
        cotes[nbCotes++] = q;
      }
    }
    n = nbCotes;
    return cotes;
  }

 private:
  mutable XPlan cotes[4];
  mutable int32_t nbCotes = -1;
};

// The block's faces 0 to 5, each made at its first use, and the six face planes with the eye's
// side of each: every hole's border masks meet the same faces from the same eye. A block whose
// holes give no border makes none of its faces.
struct FacesBloc {
  FacesBloc() = default;
  FacesBloc(const FacesBloc&) = delete;
  FacesBloc& operator=(const FacesBloc&) = delete;
  ~FacesBloc() {
    for (int32_t i = 0; i < 6; ++i)
      if (pret[i]) Face(i).~FaceBord();
  }

  // Face i, made from its corners at the first call.
  FaceBord& Face(int32_t i, const VolBloc& bloc) {
    if (!pret[i]) {
      XPoint3 c[4];
      bloc.GetFace(c, i);
      new (zone[i]) FaceBord(c);
      pret[i] = true;
    }
    return Face(i);
  }

  // Whether one of the n limiting planes of the hole at hand has no normal: -1 until asked.
  bool SansNormale(int32_t n, const XPlan* limites) {
    if (normales < 0) normales = ::SansNormale(n, limites) ? 1 : 0;
    return normales == 1;
  }

  XPlan plans[6];
  CodeVue vues[6];
  bool vus = false;
  int32_t normales = -1;

 private:
  FaceBord& Face(int32_t i) { return *std::launder(reinterpret_cast<FaceBord*>(zone[i])); }

  alignas(FaceBord) unsigned char zone[6][sizeof(FaceBord)];
  bool pret[6] = {false, false, false, false, false, false};
};

namespace {

// The face lies beyond one of the limiting planes: the four corners of its parallelogram (the grid
// its crossings are read on) are on the plane's visible side, clear of the zero band by more than
// rounding can move a point of the grid, and so is the grid's own fourth corner; one corner of its
// outline is visible too. Then its crossing with that plane is empty, its crossing with any other
// lies beyond that one, and the face gives no border. False whenever a plane has no normal: the
// crossings report it.
bool AuDela(const FaceBord& f, int32_t n, const XPlan* plans) {
  for (int32_t j = 0; j < n; ++j) {
    const XPlan& q = plans[j];
    double d[4];
    bool loin = true;
    for (int32_t i = 0; i < 4 && loin; ++i) {
      d[i] = q * f.face.GetCoin(i);
      loin = Signe(d[i]) > 0;
    }
    if (!loin) continue;
    // Rounding moves a product of points of this size by some 1e-15 of it: a thousand times less.
    const double g = Grand(q.GetOrigine());
    const double marge = q * (1e-12 * (f.grand > g ? f.grand : g));
    for (int32_t i = 0; i < 4 && loin; ++i) loin = Signe(d[i] - marge) > 0;
    if (!loin || Signe(d[1] + d[2] - d[0] - marge) <= 0) continue;
    bool visible = false;
    for (int32_t u = 0; u < 4 && !visible; ++u) visible = q.Voir(f.coins[u]) == kCodeVI;
    if (!visible) continue;
    return !f.sansNormale;
  }
  return false;
}

}  // namespace

// ---- set-up ----

VolBloc& VolBloc::Init(const PFace4& bas, const PFace4& haut) {
  return Init(bas.GetPoints(), haut.GetPoints());
}

namespace {

// Widens a face's slab so that it holds the points pt(0) .. pt(n - 1) (empty points skipped): q is
// the face's plane, s its orienting point's side, inte and ext its working corners.
template <class Point>
void Epaissit(const XPlan& q, int16_t s, XPoint3& inte, XPoint3& ext, int32_t n, Point pt) {
  XPlan dehors = q;
  dehors.MakeCach(s).AjusterCA(ext);
  XPlan dedans = q;
  dedans.MakeVisi(s).AjusterCA(inte);
  bool sort = false;
  bool entre = false;
  for (int32_t k = 0; k < n; ++k) {
    const XPoint3& p = pt(k);
    if (p.EstVide()) continue;
    if (dehors.Voir(p) == kCodeVI) {
      dehors.SetOrigine(p);
      sort = true;
    }
    if (dedans.Voir(p) == kCodeVI) {
      dedans.SetOrigine(p);
      entre = true;
    }
  }
  if (entre) inte = dedans.EcarterP().GetOrigine();
  if (sort) ext = dehors.EcarterP().GetOrigine();
}

}  // namespace

// Each face is widened to hold its own four corners, from the face planes made once.
VolBloc& VolBloc::Init(const XPoint3* bas, const XPoint3* haut) {
  for (int32_t i = 0; i < 4; ++i) {
    fBas[i] = bas[i];
    fHaut[i] = haut[i];
  }
  const XPoint3 coin[6] = {fBas[0], fBas[0], fBas[1], fBas[2], fHaut[0], fHaut[0]};
  for (int32_t i = 0; i < 6; ++i) {
    fInt[i] = fExt[i] = coin[i];
    fFace[i] = 1;
  }
  const FacesBrutes& f = Brutes(*this);
  Epaissit(f.plans[0], f.sens[0], fInt[0], fExt[0], 4,
           [this](int32_t k) -> const XPoint3& { return fBas[k]; });
  for (int32_t i = 1; i <= 4; ++i) {
    // Side i: b(i-1), b(i%4), t(i-1), t(i%4).
    const XPoint3* const c[4] = {&fBas[i - 1], &fBas[i % 4], &fHaut[i - 1], &fHaut[i % 4]};
    Epaissit(f.plans[i], f.sens[i], fInt[i], fExt[i], 4,
             [&c](int32_t k) -> const XPoint3& { return *c[k]; });
  }
  Epaissit(f.plans[5], f.sens[5], fInt[5], fExt[5], 4,
           [this](int32_t k) -> const XPoint3& { return fHaut[k]; });
  fTaille = 0;
  fNbElem = 0;
  return *this;
}

VolBloc& VolBloc::InitForme(const VolBloc& autre) {
  for (int32_t i = 0; i < 6; ++i) {
    fFace[i] = autre.fFace[i];
    fInt[i] = autre.fInt[i];
    fExt[i] = autre.fExt[i];
  }
  for (int32_t i = 0; i < 4; ++i) {
    fBas[i] = autre.fBas[i];
    fHaut[i] = autre.fHaut[i];
  }
  SetIDElem(autre.GetIDElem());
  fTaille = 0;
  fNbElem = 0;
  return *this;
}

void VolBloc::Epaissir(int32_t i, const XPoint3& p1, const XPoint3& p2, const XPoint3& p3,
                       const XPoint3& p4) {
  const XPoint3 t[4] = {p1, p2, p3, p4};
  Epaissir(i, t, 4);
}

void VolBloc::Epaissir(int32_t i, const XPoint3* t, int32_t n) {
  const FacesBrutes& f = Brutes(*this);
  Epaissit(f.plans[i], f.sens[i], fInt[i], fExt[i], n,
           [t](int32_t k) -> const XPoint3& { return t[k]; });
}

// ---- holes ----

void VolBloc::CalculTaille() {
  uint32_t t = sizeof(VolBloc);
  VolTrou* h = reinterpret_cast<VolTrou*>(GetSuite(sizeof(VolBloc)));
  for (int32_t k = 0; k < fNbElem; ++k) {
    t += h->GetTaille();
    h = reinterpret_cast<VolTrou*>(h->GetSuivant());
  }
  fTaille = t;
}

VolTrou* VolBloc::GetFirst() {
  return fNbElem == 0 ? nullptr : reinterpret_cast<VolTrou*>(GetSuite(sizeof(VolBloc)));
}

VolTrou* VolBloc::GetNext(VolTrou* t) { return reinterpret_cast<VolTrou*>(t->GetSuivant()); }

// A zero-filled hole for n sides at the block's end, or none after the block's anomaly.
int32_t VolBloc::Refus(int32_t n) {
  if (EstVide()) return 1;
  return IsNotTailleDispo(VolTrou::EvalueTaille(n)) ? 2 : 0;
}

VolTrou* VolBloc::Place() {
  void* fin = GetSuivant();
  std::memset(fin, 0, sizeof(VolTrou));
  VolTrou* t = new (fin) VolTrou;
  t->SetTaille(0);
  return t;
}

bool VolBloc::Ajoute(const XPlan* plans, const BipO* cotes, int32_t n) {
  VolTrou* t = nullptr;
  switch (Refus(n)) {
    case 1: Bug(381, __LINE__); return false;
    case 2: Bug(382, __LINE__); return false;
    default: t = Place();
  }
  t->Init(cotes, n);
  t->SetTableaux(plans);
  return AjouteLeSuivant();
}

bool VolBloc::Ajoute(const XPlan* plans, int32_t i, const BipO* cotes, int32_t n) {
  VolTrou* t = nullptr;
  switch (Refus(n)) {
    case 1: Bug(385, __LINE__); return false;
    case 2: Bug(386, __LINE__); return false;
    default: t = Place();
  }
  t->Init(i, cotes, n);
  t->SetTableaux(plans);
  return AjouteLeSuivant();
}

bool VolBloc::Ajoute(const XPlan* plans, const BipO* cotes, int32_t n, PrmMasque& coupe) {
  VolTrou* t = nullptr;
  switch (Refus(n)) {
    case 1: Bug(383, __LINE__); return false;
    case 2: Bug(384, __LINE__); return false;
    default: t = Place();
  }
  t->Init(cotes, n);
  t->SetTableaux(plans, coupe);
  return AjouteLeSuivant();
}

bool VolBloc::Ajoute(const BipO* cotes, int32_t n) {
  VolTrou* t = nullptr;
  switch (Refus(n)) {
    case 1: Bug(377, __LINE__); return false;
    case 2: Bug(378, __LINE__); return false;
    default: t = Place();
  }
  t->Init(cotes, n);
  XPlan plans[6];
  FaceTestTableaux(plans);
  t->SetTableaux(plans);
  return AjouteLeSuivant();
}

bool VolBloc::Ajoute(int32_t i, const BipO* cotes, int32_t n) {
  VolTrou* t = nullptr;
  switch (Refus(n)) {
    case 1: Bug(379, __LINE__); return false;
    case 2: Bug(380, __LINE__); return false;
    default: t = Place();
  }
  t->Init(i, cotes, n);
  XPlan plans[6];
  FaceTestTableaux(plans);
  t->SetTableaux(plans);
  return AjouteLeSuivant();
}

bool VolBloc::Ajoute(const XPoint3* debuts, const XPoint3* fins, int32_t n) {
  VolTrou* t = nullptr;
  switch (Refus(n)) {
    case 1: Bug(373, __LINE__); return false;
    case 2: Bug(374, __LINE__); return false;
    default: t = Place();
  }
  t->Init(debuts, fins, n);
  return AjouteLeSuivant();
}

bool VolBloc::Ajoute(int32_t i, const XPoint3* debuts, const XPoint3* fins, int32_t n) {
  VolTrou* t = nullptr;
  switch (Refus(n)) {
    case 1: Bug(375, __LINE__); return false;
    case 2: Bug(376, __LINE__); return false;
    default: t = Place();
  }
  t->Init(i, debuts, fins, n);
  return AjouteLeSuivant();
}

bool VolBloc::Ajoute4(const XPoint3* debuts, const XPoint3* fins) {
  VolTrou* t = nullptr;
  switch (Refus(4)) {
    case 1: Bug(371, __LINE__); return false;
    case 2: Bug(372, __LINE__); return false;
    default: t = Place();
  }
  t->Init(debuts, fins, 4);
  return AjouteLeSuivant();
}

bool VolBloc::AjouteLeSuivant() {
  VolTrou* t = reinterpret_cast<VolTrou*>(GetSuivant());
  const uint32_t s = t->GetTaille();
  if (IsNotTailleDispo(s)) {
    Bug(387, __LINE__);
    return false;
  }
  fTaille = GetTaille() + s;
  ++fNbElem;
  return true;
}

// ---- questions ----

Envelope VolBloc::GetVolume() {
  Envelope e;
  MAJ(e);
  return e;
}

void VolBloc::MAJ(Envelope& e) {
  const int32_t n[3] = {4, 4, 6};
  const XPoint3* const t[3] = {fBas, fHaut, fExt};
  e.Ajoute(3, n, t);
}

bool VolBloc::EstVide() {
  for (int32_t i = 0; i < 4; ++i) {
    if (fBas[i] == fHaut[i] || fBas[i] == fBas[(i + 1) % 4] || fHaut[i] == fHaut[(i + 1) % 4])
      return true;
  }
  return false;
}

uint32_t VolBloc::EvalueTailleMasque(uint32_t nbTrous) {
  const uint64_t n = nbTrous;
  const uint64_t liste = EqListe::EvalueTaille(), fixe = EqFixe::EvalueTaille();
  const uint64_t propre =
      liste + fixe + Faclip::EvalueTaille(kPlansMax) + n * 3 * (liste + fixe + Faclip::EvalueTaille(4));
  const uint64_t element =
      n == 0 ? Faclip::EvalueTaille(kPlansMax)
             : 3 * Faclip::EvalueTaille(kPlansMax) + 2 * liste +
                   n * (Faclip::EvalueTaille(6) + 6 * Faclip::EvalueTaille(8) + 3 * (fixe + liste));
  const uint64_t t = std::max(propre, element);
  return t > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(t);
}

uint32_t VolBloc::GetTailleMasque() {
  return EvalueTailleMasque(static_cast<uint32_t>(std::max<int32_t>(fNbElem, 0)));
}

CodeVue VolBloc::Voir(const XPlan& q) {
  bool ca = false;
  bool vi = false;
  for (int32_t i = 0; i < 8; ++i) {
    const CodeVue c = q.Voir(i % 2 == 0 ? fBas[i / 2] : fHaut[i / 2]);
    ca = ca || c == kCodeCA;
    vi = vi || c == kCodeVI;
    if (ca && vi) return kCodePA;
  }
  return ca ? kCodeCA : kCodeVI;
}

CodeVue VolBloc::IsIn(const XPoint3& p) {
  XPlan plans[6];
  CalculFaceS(plans);
  MakeCachCentre(plans);
  bool sur = false;
  for (const XPlan& q : plans) {
    const CodeVue c = q.Voir(p);
    if (c == kCodeVI) return kCodeVI;
    sur = sur || c == kCodePA;
  }
  return sur ? kCodePA : kCodeCA;
}

CodeVue VolBloc::IsInStone(const XPoint3& p) {
  CodeVue r = IsIn(p);
  if (r == kCodeVI) return r;
  if (fNbElem == 0) {
    Bug(418, __LINE__);
    return r;
  }
  VolTrou* t = GetFirst();
  for (int32_t k = 0; k < fNbElem; ++k, t = GetNext(t)) {
    const CodeVue c = t->IsIn(p);
    if (c == kCodeCA) return kCodeVI;
    if (c == kCodePA) {
      Bug(419, __LINE__);
      r = kCodePA;
    }
  }
  Bug(420, __LINE__);
  return r;
}

// A corner is out of the material for a plane when it lies almost on it or on its visible side;
// the plane's norm is taken once for its four corners (a plane without one reports it at each).
bool VolBloc::IsTableau(const XPlan* plans, const XPoint3* coins) {
  double normes[6];
  for (int32_t i = 0; i < 6; ++i) normes[i] = plans[i].GetNormal().Norme();
  return IsTableau(plans, normes, coins);
}

bool VolBloc::IsTableau(const XPlan* plans, const double* normes, const XPoint3* coins) {
  return IsTableau(plans, normes, coins[0], coins[1], coins[2], coins[3]);
}

bool VolBloc::IsTableau(const XPlan* plans, const double* normes, const XPoint3& c0,
                        const XPoint3& c1, const XPoint3& c2, const XPoint3& c3) {
  const XPoint3* const coins[4] = {&c0, &c1, &c2, &c3};
  for (int32_t i = 0; i < 6; ++i) {
    const XPlan& q = plans[i];
    const double norme = normes[i];
    bool dehors = true;
    if (norme == 0.0) {
      for (int32_t k = 0; k < 4 && dehors; ++k)
        dehors = q.ContientPresque(*coins[k]) || q.Voir(*coins[k]) == kCodeVI;
    } else {
      for (int32_t k = 0; k < 4 && dehors; ++k) {
        const double d = q * *coins[k];
        dehors = Signe(d) > 0 || std::fabs(d) / norme <= XPlan::fEcart;
      }
    }
    if (dehors) return false;
  }
  return true;
}

bool VolBloc::IsTableau(const XPoint3* coins) {
  XPlan plans[6];
  FaceTestTableaux(plans);
  return IsTableau(plans, coins);
}

void VolBloc::GetFace(XPoint3* t, int32_t i) const {
  if (i == 0 || i == 5) {
    const XPoint3* c = i == 0 ? fBas : fHaut;
    for (int32_t k = 0; k < 4; ++k) t[k] = c[k];
    return;
  }
  t[0] = fBas[i - 1];
  t[1] = fBas[i % 4];
  t[2] = fHaut[i % 4];
  t[3] = fHaut[i - 1];
}

void VolBloc::GetFace(XPlan& q, int32_t i, XPoint3& ref) const {
  if (i == 0) {
    q.Init(fBas[0], fBas[1], fBas[2]);
    ref = fHaut[0];
  } else if (i == 5) {
    q.Init(fHaut[0], fHaut[1], fHaut[2]);
    ref = fBas[0];
  } else {
    q.Init(fBas[i - 1], fBas[i % 4], fHaut[i - 1]);
    ref = fBas[(i + 1) % 4];
  }
}

bool VolBloc::GetFace(XPoint3* t, int32_t i, const XPlan* coupes, int32_t m) const {
  if (i < 6) {
    GetFace(t, i);
    return true;
  }
  if (i >= m + 6) {
    Bug(916, __LINE__);
    return false;
  }
  if (i != 6 && i != 7) {
    Bug(917, __LINE__);
    return false;
  }
  const XPlan& q = coupes[i - 6];
  XPoint3 x[12];
  int32_t n = 0;
  for (int32_t j = 0; j < 4; ++j) {
    const int32_t k = (j + 1) % 4;
    if (q.IntersecS(fBas[j], fBas[k], x[n])) ++n;
    if (q.IntersecS(fBas[j], fHaut[j], x[n])) ++n;
    if (q.IntersecS(fHaut[j], fHaut[k], x[n])) ++n;
  }
  if (n < 3) {
    Bug(918, __LINE__);
    return false;
  }
  if (!GetFaceEnglobante(q, t, x, n)) {
    Bug(919, __LINE__);
    return false;
  }
  return true;
}

// ---- plane sets into six planes ----

void VolBloc::CalculFaceS(XPlan* plans) const {
  const FacesBrutes& f = Brutes(*this);
  for (int32_t i = 0; i < 6; ++i) plans[i] = f.plans[i];
}

void VolBloc::MakeCachCentre(XPlan* plans) const {
  for (int32_t i = 0; i < 6; ++i) plans[i].MakeCach(RefFace(*this, i));
}

void VolBloc::MakeVisiCentre(XPlan* plans) const {
  for (int32_t i = 0; i < 6; ++i) plans[i].MakeVisi(RefFace(*this, i));
}

// Each face plane is built once and turned by its orienting point at once.
void VolBloc::Prepare(XPlan* plans, bool cache, Ajustage a, int32_t s) const {
  const FacesBrutes& f = Brutes(*this);
  for (int32_t i = 0; i < 6; ++i) {
    plans[i] = f.plans[i];
    if (cache)
      plans[i].MakeCach(f.sens[i]);
    else
      plans[i].MakeVisi(f.sens[i]);
    switch (a) {
      case kVIInt: plans[i].AjusterVI(fInt[i]); break;
      case kVIExt: plans[i].AjusterVI(fExt[i]); break;
      case kCAInt: plans[i].AjusterCA(fInt[i]); break;
      case kCAExt: plans[i].AjusterCA(fExt[i]); break;
      case kSans: break;
    }
    if (s > 0) plans[i].EcarterP();
    if (s < 0) plans[i].EcarterM();
  }
}

void VolBloc::CalculFace(XPlan* plans) const { Prepare(plans, true, kVIInt, 0); }
void VolBloc::CalculAntiFace(XPlan* plans) const { Prepare(plans, false, kVIExt, 0); }
namespace {

// The reveal-test planes of the last block asked, by its corners, inner working corners and the
// gap they were made with: its volumes and objects passes ask for them in turn.
struct TestTableaux {
  bool pret = false;
  XPoint3 bas[4], haut[4], inte[6];
  double ecart = 0.0;
  XPlan plans[6];
};
thread_local TestTableaux tTest;

}  // namespace

void VolBloc::FaceTestTableaux(XPlan* plans) const {
  TestTableaux& t = tTest;
  if (t.pret && t.ecart == XPlan::fEcart && std::memcmp(fBas, t.bas, sizeof(fBas)) == 0 &&
      std::memcmp(fHaut, t.haut, sizeof(fHaut)) == 0 &&
      std::memcmp(fInt, t.inte, sizeof(fInt)) == 0) {
    for (int32_t i = 0; i < 6; ++i) plans[i] = t.plans[i];
    return;
  }
  Prepare(plans, true, kVIInt, -1);
  std::memcpy(static_cast<void*>(t.bas), fBas, sizeof(fBas));
  std::memcpy(static_cast<void*>(t.haut), fHaut, sizeof(fHaut));
  std::memcpy(static_cast<void*>(t.inte), fInt, sizeof(fInt));
  t.ecart = XPlan::fEcart;
  for (int32_t i = 0; i < 6; ++i) t.plans[i] = plans[i];
  t.pret = true;
}

void VolBloc::AjusterICA(XPlan* plans) const {
  for (int32_t i = 0; i < 6; ++i) plans[i].AjusterCA(fInt[i]);
}
void VolBloc::AjusterECA(XPlan* plans) const {
  for (int32_t i = 0; i < 6; ++i) plans[i].AjusterCA(fExt[i]);
}
void VolBloc::AjusterIVI(XPlan* plans) const {
  for (int32_t i = 0; i < 6; ++i) plans[i].AjusterVI(fInt[i]);
}
void VolBloc::AjusterEVI(XPlan* plans) const {
  for (int32_t i = 0; i < 6; ++i) plans[i].AjusterVI(fExt[i]);
}

int32_t VolBloc::Choisit(const XPlan* f, uint32_t masque, XPlan* out) {
  int32_t n = 0;
  for (int32_t i = 0; i < 6; ++i)
    if (masque & (1u << i)) out[n++] = f[i];
  return n;
}

uint32_t VolBloc::Eteintes() const {
  uint32_t m = 0;
  for (int32_t i = 0; i < 6; ++i)
    if (!fFace[i]) m |= 1u << i;
  return m;
}

void VolBloc::AjouteClip6(EqListe& liste, bool cache, Ajustage a, int32_t s) const {
  XPlan f[6];
  Prepare(f, cache, a, s);
  liste.AjouteClip(6, f);
}

void VolBloc::CalculEqCFiltre(EqListe& liste) const { AjouteClip6(liste, false, kSans, -1); }

void VolBloc::CalculEqCS(EqListe& liste) const {
  XPlan f[6];
  Prepare(f, false, kSans, 0);
  XPlan p[6];
  liste.AjouteClip(Choisit(f, 0x3fu & ~Eteintes(), p), p);
}

void VolBloc::CalculCacheExt(EqListe& liste) const { AjouteClip6(liste, false, kVIExt, -1); }

void VolBloc::CalculCacheFaces(EqListe& liste) const { AjouteClip6(liste, false, kCAInt, 1); }

void VolBloc::CalculAntiEqSLarge(EqListe& liste) const { AjouteClip6(liste, false, kVIExt, -1); }

void VolBloc::CalculAntiEqSEtroite(EqListe& liste) const { AjouteClip6(liste, false, kVIInt, 1); }

void VolBloc::CalculMasqueFiltre(EqListe& liste) {
  if (EstVide()) {
    Bug(405, __LINE__);
    return;
  }
  XPlan f[6];
  Prepare(f, true, kVIInt, -1);
  for (XPlan& q : f) q.Inverser();
  liste.AjouteClip(6, f);
}

void VolBloc::MasqueFiltreRaccord(EqListe& liste) {
  if (EstVide()) {
    Bug(404, __LINE__);
    return;
  }
  if (Eteintes() == 0) return;
  XPlan f[6];
  Prepare(f, false, kVIInt, 1);
  XPlan p[6];
  liste.AjouteClip(Choisit(f, Eteintes(), p), p);
}

void VolBloc::CalculFiltreFaceCachee(EqListe& liste) {
  if (EstVide()) {
    Bug(928, __LINE__);
    return;
  }
  XPlan f[6];
  Prepare(f, true, kVIInt, -1);
  for (int32_t i = 0; i < 6; ++i) {
    f[i].Inverser();
    if (!fFace[i]) f[i].Ecarter(5000.0);
  }
  liste.AjouteFixe(kCodePA);
  XPlan p[6];
  liste.AjouteClip(Choisit(f, Eteintes(), p), p);
}

void VolBloc::AntiMasqueFiltreRaccord(EqListe& liste) {
  if (EstVide()) {
    Bug(920, __LINE__);
    return;
  }
  if (Eteintes() == 0) return;
  XPlan f[6];
  Prepare(f, true, kVIExt, 1);
  XPlan p[6];
  liste.AjouteFac(Choisit(f, Eteintes(), p), p);
}

void VolBloc::CalculAirBag(EqListe& liste) const {
  XPlan f[6];
  Prepare(f, true, kVIExt, 1);
  liste.AjouteFac(6, f);
}

void VolBloc::CalculBigAirBag(EqListe& liste) const {
  XPlan f[6];
  Prepare(f, true, kVIExt, 1);
  for (XPlan& q : f) q.EcarterP();
  liste.AjouteFac(6, f);
}

void VolBloc::CalculAntiAirBag(EqListe& liste) const {
  XPlan f[6];
  Prepare(f, true, kVIInt, -1);
  liste.AjouteFac(6, f);
}

void VolBloc::CalculEqTS(EqListe& liste, int32_t s) const {
  static constexpr int32_t kFaces[3][4] = {{0, 5, 1, 3}, {0, 5, 2, 4}, {1, 2, 3, 4}};
  int32_t k;
  if (s == 1 || s == 3)
    k = 0;
  else if (s == 0 || s == 2)
    k = 1;
  else if (s == 4 || s == 5)
    k = 2;
  else
    return;
  XPlan f[6];
  Prepare(f, true, kCAExt, 1);
  const XPlan p[4] = {f[kFaces[k][0]], f[kFaces[k][1]], f[kFaces[k][2]], f[kFaces[k][3]]};
  liste.AjouteFac(4, p);
}

EqListe* VolBloc::Groupe(EqListe& liste, CodeVue v) {
  EqListe* g = liste.GetSGroupe(v);
  if (g == nullptr) return nullptr;
  g->SetIDElem(GetIDElem());
  g->AjouteFixe(kCodePA);
  return g;
}

void VolBloc::CalculEqT(EqListe& liste, int32_t s) {
  if (EstVide()) return Bug(392, __LINE__);
  EqListe* g = Groupe(liste, kCodeVI);
  if (g == nullptr) return Bug(393, __LINE__);
  CalculEqTS(*g, s);
  liste.AjouteLeSuivant();
}

void VolBloc::CalculAirBagO(EqListe& liste) {
  if (EstVide()) return Bug(390, __LINE__);
  EqListe* g = Groupe(liste, kCodeVI);
  if (g == nullptr) return Bug(391, __LINE__);
  CalculAirBag(*g);
  liste.AjouteLeSuivant();
}

void VolBloc::CalculAutoCache(EqListe& liste) {
  XPlan f[6];
  if (fNbElem == 0) {
    if (EstVide()) {
      Bug(561, __LINE__);
      return;
    }
    Prepare(f, true, kCAExt, 0);
    liste.AjouteFac(6, f);
    return;
  }
  if (EstVide()) return Bug(561, __LINE__);
  EqListe* g = Groupe(liste, kCodeVI);
  if (g == nullptr) return Bug(562, __LINE__);
  Prepare(f, true, kCAExt, 0);
  g->AjouteFac(6, f);
  PourChaqueTrou([&](VolTrou& t) { t.GetEqTrou2(*g); });
  liste.AjouteLeSuivant();
}

void VolBloc::CalculAntiEqLarge(EqListe& liste) {
  if (EstVide()) return Bug(396, __LINE__);
  EqListe* g = Groupe(liste, kCodeCA);
  if (g == nullptr) return Bug(397, __LINE__);
  CalculAntiEqSLarge(*g);
  PVec3 aucun;
  aucun.SetNul();
  PourChaqueTrou([&](VolTrou& t) { t.CalculAntiEqLarge(*g, aucun, *this); });
  liste.AjouteLeSuivant();
}

void VolBloc::CalculEqC(EqListe& liste) {
  CalculEqCS(liste);
  PourChaqueTrou([&](VolTrou& t) { t.CalculEqCS(liste); });
}

// ---- plane sets for an eye ----

// Equation: faces inside hidden fitted to the inner corners, kept when not turned away, silhouette
// planes with the far corners hidden, face form. Anti-equation: inside visible fitted to the outer
// corners, clip form, the far corners visible.
void VolBloc::Equation(EqListe& liste, const PVec3& oeil, bool anti) {
  XPlan f[6];
  Prepare(f, !anti, anti ? kVIExt : kVIInt, 0);
  const CodeVue rejet = anti ? kCodeVI : kCodeCA;
  const CodeVue code = anti ? kCodeVI : kCodeCA;
  CodeVue v[6];
  XPlan plans[kPlansMax];
  int32_t n = 0;
  for (int32_t i = 0; i < 6; ++i) {
    v[i] = f[i].Voir(oeil);
    if (v[i] != rejet) plans[n++] = f[i];
  }
  const XPoint3* b = fBas;
  const XPoint3* t = fHaut;
  auto ajoute = [&](const XPoint3& p, const XPoint3& q, const XPoint3& r1, const XPoint3& r2) {
    if (n < kPlansMax)
      plans[n++].Init(p, q, oeil, r1, r2, code);
    else
      Bug(0, __LINE__);  // a set past its array: bounded
  };
  for (int32_t k = 0; k < 4; ++k) {
    const CodeVue d = v[k + 1];
    if (d == kCodePA) continue;
    const CodeVue o = Opposee(d);
    if (v[0] == o) ajoute(b[k], b[(k + 1) % 4], t[(k + 2) % 4], t[(k + 3) % 4]);
    if (v[k == 0 ? 4 : k] == o) ajoute(b[k], t[k], b[(k + 2) % 4], t[(k + 2) % 4]);
    if (v[5] == o) ajoute(t[k], t[(k + 1) % 4], b[(k + 2) % 4], b[(k + 3) % 4]);
  }
  if (anti)
    liste.AjouteClip(n, plans);
  else
    liste.AjouteFac(n, plans);
}

void VolBloc::CalculVEq(EqListe& liste, const PVec3& oeil) { Equation(liste, oeil, false); }
void VolBloc::CalculAntiEqS(EqListe& liste, const PVec3& oeil) { Equation(liste, oeil, true); }

void VolBloc::CalculEqV(EqListe& liste, const PVec3& oeil) {
  if (EstVide()) {
    Bug(388, __LINE__);
    return;
  }
  if (fNbElem == 0) {
    CalculVEq(liste, oeil);
    return;
  }
  EqListe* g = Groupe(liste, kCodeVI);
  if (g == nullptr) {
    Bug(389, __LINE__);
    return;
  }
  CalculVEq(*g, oeil);
  PourChaqueTrou([&](VolTrou& t) { t.CalculEqLarge(*g, oeil, *this); });
  liste.AjouteLeSuivant();
}

void VolBloc::CalculAntiEq(EqListe& liste, const PVec3& oeil) {
  if (EstVide()) {
    Bug(394, __LINE__);
    return;
  }
  EqListe* g = Groupe(liste, kCodeCA);
  if (g == nullptr) {
    Bug(395, __LINE__);
    return;
  }
  CalculAntiEqS(*g, oeil);
  PourChaqueTrou([&](VolTrou& t) { t.CalculAntiEqu(*g, oeil, *this); });
  liste.AjouteLeSuivant();
}

// ---- masks for the run's observer ----

XPlan VolBloc::BorLat(PrmMasque& prm, const XPoint3& p, const XPoint3& q, const XPoint3& r1,
                      const XPoint3& r2) {
  XPlan plan;
  plan.Init(p, q, prm.GetObs());
  plan.Orienter(r1, kCodeCA).Orienter(r2, kCodeCA);
  if (prm.IsBordInt())
    plan.EcarterM();
  else if (prm.IsBordExt())
    plan.EcarterP();
  if (prm.IsCacheExt()) plan.Inverser();
  return plan;
}

int32_t VolBloc::MasqueBlocSeul(PrmMasque& prm, XPlan* plans) {
  return MasqueSeul(prm, plans, false);
}
int32_t VolBloc::MasqueBlocSeulEnv(PrmMasque& prm, XPlan* plans) {
  return MasqueSeul(prm, plans, true);
}

int32_t VolBloc::MasqueSeul(PrmMasque& prm, XPlan* plans, bool env, FacesBloc* faces) {
  if (EstVide()) {
    Bug(402, __LINE__);
    return 0;
  }
  const PVec3 oeil = prm.GetObs();
  XPlan f[6];
  Prepare(f, true, kSans, 0);
  bool vi[6];
  for (int32_t i = 0; i < 6; ++i) {
    const CodeVue v = f[i].Voir(oeil);
    vi[i] = v == kCodeVI;
    if (faces != nullptr) faces->plans[i] = f[i], faces->vues[i] = v;
  }
  if (faces != nullptr) faces->vus = true;
  for (int32_t i = 0; i < 6; ++i) {
    if (prm.IsFaceInt())
      f[i].AjusterVI(fInt[i]).EcarterM();
    else if (prm.IsFaceExt())
      f[i].AjusterVI(fExt[i]).EcarterP();
    if (prm.IsCacheExt()) f[i].Inverser();
  }
  int32_t n = 0;
  for (int32_t i = 0; i < 6; ++i)
    if (vi[i]) plans[n++] = f[i];
  if (n == 0) {
    if (oeil.IsPoint()) {
      const bool dehors = IsInStone(oeil.GetPoint()) == kCodeVI;
      if (!env) {
        if (dehors) return -1;
        prm.SetObsInStone();
        return 0;
      }
      if (!dehors) return 0;
      Bug(403, __LINE__);
    } else if (oeil.IsNul()) {
      for (int32_t i = 0; i < 6; ++i) plans[i] = f[i];
      return 6;
    } else {
      Bug(403, __LINE__);
    }
  }
  const XPoint3* b = fBas;
  const XPoint3* t = fHaut;
  auto ecrit = [&](const XPoint3& p, const XPoint3& q, const XPoint3& r1, const XPoint3& r2) {
    if (n < kPlansMax)
      plans[n++] = BorLat(prm, p, q, r1, r2);
    else
      Bug(0, __LINE__);  // a set past its array: bounded
  };
  for (int32_t j = 1; j <= 4; ++j) {
    if (vi[0] != vi[j]) ecrit(b[j - 1], b[j % 4], t[(j + 1) % 4], t[(j + 2) % 4]);
    if (vi[j == 1 ? 4 : j - 1] != vi[j]) ecrit(b[j - 1], t[j - 1], b[(j + 1) % 4], t[(j + 1) % 4]);
    if (vi[5] != vi[j]) ecrit(t[j - 1], t[j % 4], b[(j + 1) % 4], b[(j + 2) % 4]);
  }
  return n;
}

void VolBloc::CalculMasque(PrmMasque& prm) {
  XPlan plans[kPlansMax];
  FacesBloc faces;
  const int32_t d = MasqueSeul(prm, plans, false, &faces);
  if (d == 0) {
    Bug(398, __LINE__);
    return;
  }
  if (d < 0) {
    if (prm.IsCacheCoupe()) {
      XPlan p;
      prm.GetPlanPrincipal(p);
      MasqueBlocPlan(prm, p.Inverser());
    }
    CalculMasqueInOuv(prm);
    return;
  }
  switch (Masques(prm, plans, d, false, 0, nullptr, 0, faces)) {
    case 1: Bug(399, __LINE__); break;
    case 2: Bug(400, __LINE__); break;
    case 3: Bug(401, __LINE__); break;
    default: break;
  }
}

void VolBloc::CalculMasqueInterCoupe(PrmMasque& prm, int32_t domaine) {
  XPlan plans[kPlansMax];
  FacesBloc faces;
  const int32_t d = MasqueSeul(prm, plans, false, &faces);
  if (d == 0) {
    Bug(414, __LINE__);
    return;
  }
  XPlan coupes[2];
  int32_t m = prm.GetInterPlan(coupes, domaine);
  if (m > 2) m = 2;
  if (d < 0) {
    if (prm.IsCacheCoupe())
      for (int32_t k = 0; k < m; ++k) MasqueBlocPlan(prm, coupes[k]);
    CalculMasqueInOuv(prm, domaine);
    return;
  }
  switch (Masques(prm, plans, d, true, domaine, coupes, m, faces)) {
    case 1: Bug(415, __LINE__); break;
    case 2: Bug(416, __LINE__); break;
    case 3: Bug(417, __LINE__); break;
    default: break;
  }
}

// g (escape: the run's hidden code) hides what the block's shadow set hides unless its member g2
// (escape the other way) lets it through: g2 holds the shadow set again and, for each hole and
// for the parts the section leaves out, the regions seen through them.
int32_t VolBloc::Masques(PrmMasque& prm, const XPlan* plans, int32_t d, bool inter, int32_t domaine,
                         const XPlan* coupes, int32_t m, FacesBloc& faces) {
  EqListe* liste = prm.GetMasque();
  if (liste == nullptr) {
    return 1;
  }
  if (!inter && prm.IsCacheSansCoupe() && fNbElem == 0) {
    liste->AjouteFaclip(plans, d, prm.GetCacheInt());
    return 0;
  }
  EqListe* g = liste->GetSGroupe(prm.GetCacheInt());
  if (g == nullptr) {
    return 2;
  }
  PrmMasqueRelais prm2(prm, g);
  g->SetIDElem(GetIDElem());
  g->AjouteFaclip(plans, d, prm.GetCacheInt());
  EqListe* g2 = g->GetSGroupe(prm.GetCacheExt());
  if (g2 == nullptr) {
    return 3;
  }
  prm2.SetMasque(g2);
  g2->SetIDElem(GetIDElem());
  // g2's global entry lets every object through to its members: the shadow set as global entry
  // would answer g2's initial code for the whole shadow and nothing would be seen through a hole.
  g2->AjouteFixe(kCodePA);
  g2->AjouteFaclip(plans, d, prm.GetCacheInt());
  if (prm2.IsCacheCoupe()) {
    if (inter)
      CalculMasqueIPC(prm2, domaine);
    else
      CalculMasqueC(prm2);
  }
  VolTrou* t = GetFirst();
  for (int32_t k = 0; k < fNbElem; ++k, t = GetNext(t)) {
    if (inter)
      CalculMasqueB(prm2, *t, coupes, m, &faces);
    else
      CalculMasqueB(prm2, *t, &faces);
  }
  g->AjouteLeSuivant();
  liste->AjouteLeSuivant();
  return 0;
}

void VolBloc::MasqueBlocPlan(PrmMasque& prm, const XPlan& plan) {
  if (EstVide()) return;
  const PVec3 oeil = prm.GetObs();
  if (plan.Voir(oeil) != kCodeVI) return;
  EqListe* liste = prm.GetMasque();
  if (liste == nullptr) {
    Bug(563, __LINE__);
    return;
  }
  const Envelope boite = GetVolume();
  PersFac face;
  if (!boite.GrandeFaceCoupe(face, plan)) return;
  CoupeFace(face);
  face.Inverser();
  face.CreeMasque(*liste, oeil);
}

void VolBloc::CoupeFace(PersFac& face) {
  alignas(16) uint64_t zone[8192 / 8];
  EqListe* l = new (zone) EqListe;
  l->Init(sizeof(zone), kCodeCA);
  l->AjouteFixe(kCodePA);
  CalculAutoCache(*l);
  l->PartVisible(face);
  l->~EqListe();
}

void VolBloc::CalculMasqueInOuv(PrmMasque& prm) {
  switch (InOuv(prm, false, 0)) {
    case 1: Bug(565, __LINE__); break;
    case 2: Bug(566, __LINE__); break;
    default: break;
  }
}

void VolBloc::CalculMasqueInOuv(PrmMasque& prm, int32_t domaine) {
  switch (InOuv(prm, true, domaine)) {
    case 1: Bug(567, __LINE__); break;
    case 2: Bug(568, __LINE__); break;
    default: break;
  }
}

int32_t VolBloc::InOuv(PrmMasque& prm, bool inter, int32_t domaine) {
  if (fNbElem == 0) return 0;
  EqListe* liste = prm.GetMasque();
  if (liste == nullptr) {
    return 1;
  }
  EqListe* g = liste->GetSGroupe(prm.GetCacheInt());
  if (g == nullptr) {
    return 2;
  }
  PrmMasqueRelais prm2(prm, g);
  g->SetIDElem(GetIDElem());
  g->AjouteFixe(kCodePA);
  const XPoint3 oeil = prm.GetObs().GetPoint();
  VolTrou* t = GetFirst();
  for (int32_t k = 0; k < fNbElem; ++k, t = GetNext(t)) {
    if (t->IsIn(oeil) != kCodeCA) continue;
    if (inter)
      t->CalculMasqueInOuv(prm2, domaine, *g, oeil);
    else
      t->CalculMasqueInOuv(prm2, *g, oeil);
    liste->AjouteLeSuivant();
    return 0;
  }
  return 0;
}

// The material of the block that lies in a domain the section does not keep opaque is seen
// through: each such domain, between the planes that bound it, is a limiting region like a hole's
// inside.
void VolBloc::CalculMasqueC(PrmMasque& prm) {
  if (EstVide()) {
    Bug(406, __LINE__);
    return;
  }
  if (prm.IsCacheSansCoupe()) {
    Bug(407, __LINE__);
    return;
  }
  if (prm.IsOpaque(GetVolume()) != kCodePA) return;
  for (int32_t k = 0; k < prm.GetNbInterPlan(); ++k) {
    if (prm.IsOpaque(k)) continue;
    XPlan plans[2];
    const int32_t n = prm.GetInterPlan(plans, k);
    if (n > 0) CalculMasqueT(prm, n > 2 ? 2 : n, plans);
  }
}

// One opaque domain: what lies beyond each of its planes is seen through.
void VolBloc::CalculMasqueIPC(PrmMasque& prm, int32_t domaine) {
  if (prm.IsOpaque(GetVolume()) != kCodePA || !prm.IsOpaque(domaine)) return;
  XPlan plans[2];
  int32_t n = prm.GetPlanOpaque(plans, domaine);
  if (n > 2) n = 2;
  for (int32_t j = 0; j < n; ++j) {
    plans[j].Inverser();
    CalculMasqueT(prm, 1, &plans[j]);
  }
}

void VolBloc::CalculMasqueB(PrmMasque& prm, VolTrou& trou, FacesBloc* faces) {
  if (EstVide()) {
    Bug(408, __LINE__);
    return;
  }
  if (trou.EstVide()) return;
  XPlan plans[4];
  const int32_t n = trou.GetTableaux(plans, *this);
  if (n == 0) {
    Bug(409, __LINE__);
    return;
  }
  CalculMasqueT(prm, n, plans, faces);
}

void VolBloc::CalculMasqueB(PrmMasque& prm, VolTrou& trou, const XPlan* coupes, int32_t m,
                            FacesBloc* faces) {
  if (EstVide()) {
    Bug(921, __LINE__);
    return;
  }
  if (trou.EstVide()) return;
  XPlan plans[4];
  const int32_t n = trou.GetTableaux(plans, *this);
  if (n == 0) {
    Bug(923, __LINE__);
    return;
  }
  CalculMasqueT(prm, n, plans, coupes, m, faces);
}

void VolBloc::CalculMasqueT(PrmMasque& prm, int32_t n, XPlan* plans, FacesBloc* faces) {
  switch (MasqueT(prm, n, plans, nullptr, 0, faces)) {
    case 1: Bug(410, __LINE__); break;
    case 2: Bug(411, __LINE__); break;
    case 3: Bug(412, __LINE__); break;
    case 4: Bug(413, __LINE__); break;
    default: break;
  }
}

void VolBloc::CalculMasqueT(PrmMasque& prm, int32_t n, XPlan* plans, const XPlan* coupes,
                            int32_t m, FacesBloc* faces) {
  switch (MasqueT(prm, n, plans, coupes, m, faces)) {
    case 1: Bug(924, __LINE__); break;
    case 2: Bug(925, __LINE__); break;
    case 3: Bug(926, __LINE__); break;
    case 4: Bug(927, __LINE__); break;
    default: break;
  }
}

// g (the run's hidden code) in the list; in it g2, the faces turned to the eye seen around the
// limiting planes, and g3, the faces turned away and the limiting region itself. With cut planes,
// faces 6 and 7 are the block's sections by them.
int32_t VolBloc::MasqueT(PrmMasque& prm, int32_t n, XPlan* plans, const XPlan* coupes, int32_t m,
                         FacesBloc* faces) {
  EqListe* liste = prm.GetMasque();
  if (liste == nullptr) {
    return 1;
  }
  EqListe* g = liste->GetSGroupe(prm.GetCacheInt());
  if (g == nullptr) {
    return 2;
  }
  g->AjouteFixe(kCodePA);
  if (coupes == nullptr || m < 0) m = 0;
  if (m > 2) m = 2;
  const int32_t nbFace = 6 + m;
  const PVec3 oeil = prm.GetObs();
  XPlan f[8];
  CodeVue v[8];
  if (faces != nullptr) faces->normales = -1;
  if (faces != nullptr && faces->vus) {
    for (int32_t i = 0; i < 6; ++i) f[i] = faces->plans[i], v[i] = faces->vues[i];
  } else {
    Prepare(f, true, kSans, 0);
    for (int32_t i = 0; i < 6; ++i) v[i] = f[i].Voir(oeil);
    if (faces != nullptr) {
      for (int32_t i = 0; i < 6; ++i) faces->plans[i] = f[i], faces->vues[i] = v[i];
      faces->vus = true;
    }
  }
  for (int32_t k = 0; k < m; ++k) f[6 + k] = coupes[k], v[6 + k] = f[6 + k].Voir(oeil);
  if (!oeil.IsNul()) {
    EqListe* g2 = g->GetSGroupe(prm.GetCacheExt());
    if (g2 == nullptr) {
      return 3;
    }
    g2->AjouteFixe(kCodePA);
    for (int32_t i = 0; i < nbFace; ++i)
      if (v[i] == kCodeVI) BorOuv(prm, *g2, i, f[i], n, plans, coupes, m, faces);
    if (g2->GetNbElem() < 2) return 0;
    g->AjouteLeSuivant();
  }
  EqListe* g3 = g->GetSGroupe(prm.GetCacheExt());
  if (g3 == nullptr) {
    return 4;
  }
  g3->AjouteFixe(kCodePA);
  if (!oeil.IsNul()) {
    for (int32_t i = 0; i < nbFace; ++i)
      if (v[i] == kCodeCA) BorOuv(prm, *g3, i, f[i], n, plans, coupes, m, faces);
  }
  for (int32_t j = 0; j < n; ++j) {
    if (prm.IsSBordInt())
      plans[j].EcarterM();
    else if (prm.IsSBordExt())
      plans[j].EcarterP();
    if (prm.IsCacheInt()) plans[j].Inverser();
  }
  g3->AjouteFaclip(plans, n, prm.GetCacheExt());
  if (g3->GetNbElem() >= 2) g->AjouteLeSuivant();
  if (g->GetNbElem() >= 2) liste->AjouteLeSuivant();
  return 0;
}

void VolBloc::BorOuv(PrmMasque& prm, EqListe& liste, int32_t i, const XPlan& face, int32_t n,
                     const XPlan* plans) {
  BorOuv(prm, liste, i, face, n, plans, nullptr, 0);
}

void VolBloc::BorOuv(PrmMasque& prm, EqListe& liste, int32_t i, const XPlan& face, int32_t n,
                     const XPlan* plans, const XPlan* coupes, int32_t m, FacesBloc* faces) {
  if (i < 6 && faces != nullptr) {
    FaceBord& f = faces->Face(i, *this);
    f.sansNormale = faces->SansNormale(n, plans);
    Bord(prm, liste, face, n, plans, f);
    return;
  }
  XPoint3 c[4];
  if (i < 6)
    GetFace(c, i);
  else if (!GetFace(c, i, coupes, m))
    return;
  FaceBord f(c);
  f.sansNormale = SansNormale(n, plans);
  Bord(prm, liste, face, n, plans, f);
}

void VolBloc::Bord(PrmMasque& prm, EqListe& liste, const XPlan& face, int32_t n,
                   const XPlan* plans, const FaceBord& f) {
  if (AuDela(f, n, plans)) return;
  constexpr int32_t kMax = 10;
  const PVec3 oeil = prm.GetObs();
  const XVecteur3 normale = face.GetNormal();
  const XPoint3* c = f.coins;
  XPlan out[kMax];
  int32_t k = 0;
  for (int32_t j = 0; j < n; ++j) {
    BipO b;
    if (f.face.IntersectionS(b, plans[j]) == 0) continue;
    const XPoint3 s = b.GetDeb();
    const XPoint3 e = b.GetFin();
    bool dehors = false;
    for (int32_t l = 0; l < n && !dehors; ++l)
      dehors = l != j && plans[l].Voir(s) == kCodeVI && plans[l].Voir(e) == kCodeVI;
    if (dehors) continue;
    XPlan q;
    q.Init(s, e, oeil);
    if (q.EstVide()) continue;
    XPlan a;
    a.Init(s, e, normale);
    a.MakeVisi(plans[j].GetNormal());
    q.MakeVisi(a.GetNormal()).AjusterVI(s).AjusterVI(e);
    if (k == kMax) {
      Bug(0, __LINE__);  // a set past its array: bounded
      break;
    }
    out[k++] = q;
  }
  if (k == 0) {
    for (int32_t j = 0; j < n; ++j)
      for (int32_t u = 0; u < 4; ++u)
        if (plans[j].Voir(c[u]) == kCodeVI) return;
  }
  int32_t nbCotes = 0;
  const XPlan* cotes = f.Cotes(oeil, nbCotes);
  for (int32_t u = 0; u < nbCotes; ++u) {
    if (k == kMax) {
      Bug(0, __LINE__);
      break;
    }
    out[k++] = cotes[u];
  }
  for (int32_t j = 0; j < k; ++j) {
    if (prm.IsSBordInt())
      out[j].EcarterM();
    else if (prm.IsSBordExt())
      out[j].EcarterP();
  }
  if (prm.IsCacheInt()) {
    for (int32_t j = 0; j < k; ++j) out[j].Inverser();
    liste.AjouteClip(k, out);
  } else {
    liste.AjouteFac(k, out);
  }
}

// Each face turned to the eye, less its holes, hides what lies behind it; then each hole's
// reveals.
void VolBloc::CalculMasque2(PrmMasque& prm) {
  if (EstVide()) {
    Bug(582, __LINE__);
    return;
  }
  EqListe* liste = prm.GetMasque();
  if (liste == nullptr) {
    Bug(583, __LINE__);
    return;
  }
  EqListe* g = liste->GetSGroupe(kCodeCA);
  if (g == nullptr) {
    Bug(584, __LINE__);
    return;
  }
  g->SetIDElem(GetIDElem());
  g->AjouteFixe(kCodePA);
  alignas(16) uint64_t zone[8192 / 8];
  EqListe* travail = new (zone) EqListe;
  travail->Init(sizeof(zone), kCodeCA);
  travail->AjouteFixe(kCodePA);
  CalculAutoCache(*travail);
  const PVec3 oeil = prm.GetObs();
  XPlan f[6];
  Prepare(f, true, kSans, 0);
  for (int32_t i = 0; i < 6; ++i) {
    if (f[i].Voir(oeil) != kCodeVI) continue;
    XPoint3 c[4];
    GetFace(c, i);
    PersFac face;
    face.Init(c);
    travail->PartVisible(face);
    face.Inverser();
    face.CreeMasque(*g, oeil);
  }
  PourChaqueTrou([&](VolTrou& t) { t.MasqueParFace(*g, oeil, *travail); });
  travail->~EqListe();
  liste->AjouteLeSuivant();
}
