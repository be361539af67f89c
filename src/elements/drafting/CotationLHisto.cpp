// Constructions of the linear dimension from its history: between two points (1500), automatic
// along a measuring segment (1501, 1511, 1513, 1516, 1517), chained (1502, 1503), and radius and
// diameter of a circle (1504 to 1507). Each reads its reference points against the database,
// writes origin, extremity, normal, first extension length and parts, and answers the OR of the
// points' codes, or -1 for degenerate input or an incoherent result.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/CotationL.h"
#include "elements/drafting/GeoDessin.h"
#include "foundation/Messages.h"
#include "geometry/Geo3D.h"

namespace {

constexpr int16_t kModeleLineaire = 18;  // message of the linear templates
constexpr int32_t kNbCroisementsElem = 200;
constexpr int32_t kNbCroisementsMax = 198;  // the list stops taking values past this many
constexpr uint32_t kFlagsVisibles = 0x87E2;

// The crossings of the segment a-b with an element and its family: distances from a along a-b,
// at most max, through each element's InterBip (InterBipSO with so).
int32_t Croisements(ElemBase* e, const XPoint3& a, const XPoint3& b, double* out, int32_t max,
                    bool so) {
  if (max <= 0) return 0;
  int32_t n = so ? e->InterBipSO(a, b, out, max) : e->InterBip(a, b, out, max);
  n = std::max<int32_t>(0, std::min(n, max));
  for (ElemBase* c : EnfantsDe(e)) {
    if (n >= max) break;
    const int32_t k =
        so ? c->InterBipSO(a, b, out + n, max - n) : c->InterBip(a, b, out + n, max - n);
    n += std::max<int32_t>(0, std::min(k, max - n));
  }
  return n;
}

}  // namespace

int16_t CotationL::ExecuteHisto(Historique* h) {
  switch (h->GetNumFonction()) {
    case kFnCotL2Pt: return FCrCotationL(h);
    case kFnCotLAuto:
    case kFnCotLAutoSO:
    case kFnCotLHorsTout:
    case kFnCotLAutoVisible:
    case kFnCotLAutoVisibleSO: return FCrCotationLAuto(h);
    case kFnCotLChaine:
    case kFnCotLChaineCumul: return FCrCotationLChaine(h);
    case kFnCotLRayonInt:
    case kFnCotLDiametreInt: return FCrCotationLRadialInt(h);
    case kFnCotLRayonExt:
    case kFnCotLDiametreExt: return FCrCotationLRadial(h);
    default: return -1;
  }
}

void CotationL::InserTab(double x, double* t, int32_t& n) {
  for (int32_t j = 0; j < n; ++j) {
    if (std::fabs(t[j] - x) < 1.0) return;
    if (t[j] > x) {
      std::memmove(t + j + 1, t + j, sizeof(double) * static_cast<size_t>(n - j));
      t[j] = x;
      ++n;
      return;
    }
  }
  t[n++] = x;
}

// Outline: the dimension line passes through P3 parallel to P1 P2; origin and extremity are the
// measured points moved onto it; the extension length r is signed by the side of P3 (the part of
// v ^ D along N).
int16_t CotationL::FCrCotationL(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  const XVecteur3 n = l.Vec(1);
  const XPoint3 p1 = l.Pt(2), p2 = l.Pt(3);
  if (p1 == p2) return -1;
  const XPoint3 p3 = l.Pt(4);
  const XPoint3 f = p3.PlusProcheD(p1, p2);
  const XVecteur3 v = p3 - f;
  const XPoint3 o = p1 + v, e = p2 + v;
  SetCotation(o, e, n, -1);
  const double longueur = Distance(o, e);
  double r = v.Norme();
  if ((v ^ (e - o)).GetComposantLineaire(n) < 0.0) r = -r;
  Init1(r, longueur, r, nullptr);
  Modified();
  return IsCoherent() ? l.code : -1;
}

// Outline:
//   1. the crossings of A B with every element taken (all alive ones, or only those shown for
//      1513, 1516, 1517), at most 200 each, sorted without values within 1 of another, 199 at
//      most; fewer than two answer kMoinsDeDeuxCroisements;
//   2. the dimension line runs through P3 along B - A; its origin faces the first crossing;
//   3. n parts (values - 1, as many as the room after the history allows, 200 at most) measure
//      the steps between crossings rounded to 10 units; 1513 keeps the first and last crossing.
int16_t CotationL::FCrCotationLAuto(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  const uint32_t fn = h->GetNumFonction();
  const XVecteur3 normale = l.Vec(1);
  const XPoint3 a = l.Pt(2), b = l.Pt(3), p3 = l.Pt(4);
  if (a == b) return -1;
  BaseDD* base = GetBase();
  double t[kNbCroisementsMax + 1];
  int32_t nt = 0;
  if (base != nullptr) {
    const bool tous = fn == kFnCotLAuto || fn == kFnCotLAutoSO || fn == kFnCotLAutoSO2;
    const bool so = fn == kFnCotLAutoSO || fn == kFnCotLAutoVisibleSO;
    const bool verrouillee = base->IsLocked();
    const uint32_t nb = base->GetNbElem();
    for (uint32_t id = 1; id <= nb; ++id) {
      ElemBase* e = base->GetElemBase(id);
      if (e == nullptr || e->Is(kElemTue)) continue;
      if (!tous && !e->Is(kFlagsVisibles)) continue;
      double d[kNbCroisementsElem];
      const int32_t k = Croisements(e, a, b, d, kNbCroisementsElem, so);
      for (int32_t j = 0; j < k && nt <= kNbCroisementsMax; ++j) InserTab(d[j], t, nt);
    }
    if (!verrouillee) base->Unlock();
  }
  if (nt < 2) return kMoinsDeDeuxCroisements;
  if (fn == kFnCotLHorsTout && nt > 2) {
    t[1] = t[nt - 1];
    nt = 2;
  }
  const uint32_t tailleHisto = h->GetTaille();
  const uint64_t fixe = sizeof(CotationL) + uint64_t{tailleHisto};
  const uint64_t place = GetTailleMax() > fixe ? GetTailleMax() - fixe : 0;
  const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(
      {static_cast<uint64_t>(nt - 1), place / sizeof(SousCotL), uint64_t{kNbMaxSousCotL}}));
  if (n == 0) return BaseDD::kHistoPlaceManque;

  XVecteur3 d = b - a;
  const XVecteur3 u = XVecteur3(d).Normer(1.0);
  d.Limiter(1000.0);
  XVecteur3 q = d ^ normale;
  q.Normer(1000.0);
  const XPoint3 f0 = a + u * t[0];
  XPoint3 q0 = f0;
  if (!dessin::Croise(p3, d, f0, d, &q0)) return -1;
  const double r = ((q0 - f0) * q) / 1000.0;

  // The templates of parts that stay are kept; new parts start empty.
  const uint32_t avant = std::min(fNbSousCotL, n);
  fNbSousCotL = n;
  std::memset(static_cast<void*>(Parts() + avant), 0, sizeof(SousCotL) * (n - avant));
  SetTaille(static_cast<uint32_t>(sizeof(CotationL) + sizeof(SousCotL) * n + tailleHisto));
  SetCotation(q0, q0 + d, normale, -1);
  fLRap1F = r;
  for (uint32_t i = 1; i <= n; ++i) {
    SousCotL* p = GetSousCotL(i);
    p->fValeur = 10.0 * std::rint((t[i] - t[i - 1]) / 10.0);
    p->fLRap = r;
    p->fPosTexte = XVecteur2(0.0, 0.0);
    if (p->fModele[0] == 0) p->SetTexte(GetKivMessage(kModeleLineaire));
  }
  Modified();
  return IsCoherent() ? l.code : -1;
}

// Outline: D, brought to length 1000 and pointed from the first towards the last measured point,
// is the line's direction through the last reference point; each measured point's crossing of
// the line gives its extension length (across, signed) and the step from the one before (along,
// rounded to a unit).
int16_t CotationL::FCrCotationLChaine(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  const uint32_t m = h->GetNbPntC();
  if (m < 4) return -1;
  const XVecteur3 normale = l.Vec(1);
  XVecteur3 dir = l.Vec(2);
  const XPoint3 p0 = l.Pt(3), dernier = l.Pt(m - 1), pdim = l.Pt(m);
  XVecteur3 w = dernier - p0;
  w.Limiter(1000.0);
  dir.Limiter(1000.0);
  dir.Normer(dir * w < 0.0 ? -1000.0 : 1000.0);
  XPoint3 q0;
  if (!dessin::Croise(pdim, dir, p0, dir, &q0)) return -1;
  SetCotation(q0, q0 + dir, normale, -1);
  XVecteur3 q = dir ^ normale;
  q.Normer(1000.0);
  const uint32_t k = m - 3;
  XPoint3 precedent = q0;
  for (uint32_t i = 0; i < k; ++i) {
    const XPoint3 pi = i == 0 ? p0 : l.Pt(i + 3);
    XPoint3 qi = pi;
    if (!dessin::Croise(pdim, dir, pi, dir, &qi)) return -1;
    const double r = ((qi - pi) * q) / 1000.0;
    if (i == 0) {
      fLRap1F = r;
    } else if (SousCotL* p = GetSousCotL(i)) {
      p->fValeur = std::rint(((qi - precedent) * dir) / 1000.0);
      p->fLRap = r;
      ResetTextePosition(i);
    }
    precedent = qi;
  }
  Modified();
  return IsCoherent() ? l.code : -1;
}

bool CotationL::CercleReference(Historique* h, XPoint3* centre, double* rayon) {
  dessin::LectureHisto l{h, GetBase()};
  ElemBase* e = l.Element(2);
  if (e == nullptr || e->GetType() != kTypeCercle) return false;
  const auto* c = static_cast<const Cercle*>(e);
  c->GetCentre(centre);
  *rayon = c->GetRayon();
  return true;
}

// Outline: the circle of reference point 2 (a circle, type 10, or -1) gives centre C and radius
// R; the radius runs from C, the diameter from the far side of the circle, towards P3, and the
// text is moved from the middle of the part to P3.
int16_t CotationL::FCrCotationLRadial(Historique* h) {
  XPoint3 c;
  double rayon = 0.0;
  if (!CercleReference(h, &c, &rayon)) return -1;
  dessin::LectureHisto l{h, GetBase()};
  const XVecteur3 normale = l.Vec(1);
  const XPoint3 p2 = l.Pt(2), p3 = l.Pt(3);
  if (p2 == p3) return -1;
  const bool diametre = h->GetNumFonction() == kFnCotLDiametreExt;
  const double longueur = diametre ? 2.0 * rayon : rayon;
  const XPoint3 o = diametre ? c - XVecteur3(p3 - c).Normer(rayon) : c;
  SetCotation(o, p3, normale, -1);
  const XVecteur2 pos(Distance(p3, o) - longueur / 2.0, 0.0);
  Init1(1.0, longueur, 0.0, &pos);
  Modified();
  return IsCoherent() ? l.code : -1;
}

int16_t CotationL::FCrCotationLRadialInt(Historique* h) {
  XPoint3 c;
  double rayon = 0.0;
  if (!CercleReference(h, &c, &rayon)) return -1;
  dessin::LectureHisto l{h, GetBase()};
  const XVecteur3 normale = l.Vec(1);
  const XPoint3 p2 = l.Pt(2), p3 = l.Pt(3);
  if (p2 == p3) return -1;
  const bool diametre = h->GetNumFonction() == kFnCotLDiametreInt;
  const double longueur = diametre ? 2.0 * rayon : rayon;
  const XPoint3 o = diametre ? c - XVecteur3(p3 - c).Normer(rayon) : c;
  SetCotation(o, p3, normale, -1);
  Init1(1.0, longueur, 0.0, nullptr);
  Modified();
  return IsCoherent() ? l.code : -1;
}
