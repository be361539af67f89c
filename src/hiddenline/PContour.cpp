// Polygons and hipped roofs. The roof is built ring by ring: every edge moves inwards by the same
// distance, the smallest at which some edge vanishes or meets another, and rises at the roof's
// slope; the panes between the outline and its offset are added, and the offset outline, its
// aligned points dropped, carries on until nothing of it is left. An outline that has split into
// separate pieces is turned into a facet whose connected zones are roofed one by one.
#include "hiddenline/PContour.h"

#include <cmath>

#include "foundation/BilanPers.h"
#include "geometry/Geo3D.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PSeg.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersSeg.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersGeo";
constexpr int32_t kMaxZone = 100;  // points of the outline of one zone of a split roof

void Signale(int32_t code, int32_t ligne, const char* classe) {
  gBilanPers.SetBug(code, ligne, kFichier, classe);
}

XVecteur3 Unitaire(XVecteur3 v) { return v.Normer(1.0); }

// The distance from p to the line through a along d.
double DistanceDroite(const XPoint3& p, const XPoint3& a, const XVecteur3& d) {
  const XVecteur3 u = Unitaire(d);
  if (u.EstVide()) return Distance(p, a);
  return ((p - a) ^ u).Norme();
}

}  // namespace

RecepteurPans::~RecepteurPans() = default;
ActionPersObjK::~ActionPersObjK() = default;
ActionPersObj::~ActionPersObj() = default;

// ============================== PContour ==============================

PContour& PContour::Init() {
  fSens = kSensInconnu;
  fPoint = nullptr;
  fNb = 0;
  return *this;
}

PContour& PContour::Init(XPoint3* points, int32_t n) {
  fSens = kSensInconnu;
  fPoint = points;
  fNb = points != nullptr && n > 0 ? n : 0;
  return *this;
}

Envelope PContour::GetVolume() const {
  Envelope e;
  if (fNb > 0) e.Ajoute(fNb, fPoint);
  return e;
}

XVecteur3 PContour::Somme() const {
  XVecteur3 s;
  for (int32_t i = 1; i + 1 < fNb; ++i) s += (fPoint[i] - fPoint[0]) ^ (fPoint[i + 1] - fPoint[0]);
  return s;
}

double PContour::GetAire() const { return Somme().Norme() / 2.0; }

XVecteur3 PContour::GetNormal() const {
  XVecteur3 n = ::GetNormal(fPoint, fNb);
  if (n.z < 0.0) n = -n;
  return n;
}

void PContour::SetTrigoHoraire() {
  const double t = GetNormal() * Somme();
  if (t > 0.0) {
    fSens = kTrigo;
  } else if (t < 0.0) {
    fSens = kHoraire;
  } else {
    Signale(0, __LINE__, "PContour");
    fSens = kTrigo;
  }
}

bool PContour::IsTrigo() {
  if (fSens == kSensInconnu) SetTrigoHoraire();
  return fSens == kTrigo;
}

bool PContour::IsHoraire() {
  if (fSens == kSensInconnu) SetTrigoHoraire();
  return fSens == kHoraire;
}

bool PContour::IsAligne(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  if (b.EstProcheDe(a) || b.EstProcheDe(c)) return true;
  return (a - b).EstPetitAngle(c - b, 0.001);
}

// Each point is judged against the last one kept and its own successor in the input (the copies
// only ever go to indices already read); the first point is judged last, against the last kept
// point and the second.
int32_t PContour::EnleveAligne() {
  if (fNb < 2) return fNb;
  int32_t j = 0;
  for (int32_t i = 1; i < fNb; ++i) {
    const XPoint3 suivant = fPoint[i + 1 < fNb ? i + 1 : 0];
    if (!IsAligne(fPoint[j], fPoint[i], suivant)) fPoint[++j] = fPoint[i];
  }
  if (IsAligne(fPoint[j], fPoint[0], fPoint[1])) {
    fPoint[0] = fPoint[j];
    --j;
  }
  fNb = j + 1;
  fSens = kSensInconnu;
  return fNb;
}

// ============================== PContourRoof ==============================

PContourRoof& PContourRoof::Init() {
  PContour::Init();
  fInterne = nullptr;
  return *this;
}

PContourRoof& PContourRoof::Init(XPoint3* points, XPoint3* interne, int32_t n) {
  PContour::Init(points, n);
  fInterne = interne;
  if (fInterne == nullptr) fNb = 0;
  return *this;
}

int32_t PContourRoof::TransfertContour() {
  for (int32_t i = 0; i < fNb; ++i) fPoint[i] = fInterne[i];
  fSens = kSensInconnu;
  return fNb;
}

double PContourRoof::GetLimiteMaxi() const { return 2.0 * GetVolume().GetRayon(); }

// The bisector of the corner points inwards at convex and re-entrant corners alike: it is first
// turned to the left of the edge pair seen from above, then reversed for a counter-clockwise
// outline. Moving by d / sin(half angle) along it moves both edges by d.
XPoint3 PContourRoof::GetPointInterne(int32_t i, double d, double h) {
  const XPoint3& p = GetPoint(i);
  const XVecteur3 u1 = Unitaire(GetPoint(i - 1) - p);
  const XVecteur3 u2 = Unitaire(GetPoint(i + 1) - p);
  XVecteur3 w = Unitaire(u1 + u2);
  const double s = (u1 ^ w).Norme();
  XVecteur3 n = GetNormal();
  if (n * (u1 ^ w) < 0.0) w = -w;
  if (IsTrigo()) w = -w;
  if (s != 0.0) d /= s;
  return p + w.Normer(d) + n.Normer(h);
}

void PContourRoof::GetContourInterne(double d, double h) {
  // The orientation is read before the first corner moves anything.
  if (fSens == kSensInconnu && fNb > 0) SetTrigoHoraire();
  for (int32_t i = 0; i < fNb; ++i) fInterne[i] = GetPointInterne(i, d, h);
}

void PContourRoof::Elargir(double x) {
  GetContourInterne(-x, 0.0);
  TransfertContour();
}

// The two corner bisectors of the edge meet where the plane through one of them (and the normal)
// crosses the other.
double PContourRoof::GetLimite(int32_t i) {
  const double x = GetLimiteMaxi();
  const XPoint3 a = GetPointInterne(i, x, 0.0);
  const XPoint3 b = GetPointInterne(i + 1, x, 0.0);
  XPlan q;
  q.Init(GetPoint(i + 1), b, GetNormal());
  XPoint3 c;
  if (!q.IntersecS(GetPoint(i), a, c)) return x;
  return DistanceDroite(c, GetPoint(i), GetPoint(i + 1) - GetPoint(i));
}

// The points equidistant from the lines of the two edges lie on a line (their bisector, or the
// middle line of parallel edges). The edges meet at the part of that line that both of their
// maximal panes cover; how far that part lies from edge i is the limit.
double PContourRoof::GetLimite(int32_t i, int32_t j) {
  const double maxi = GetLimiteMaxi();
  const XPoint3 pi = GetPoint(i), pi1 = GetPoint(i + 1);
  const XPoint3 pj = GetPoint(j), pj1 = GetPoint(j + 1);
  const XVecteur3 di = pi1 - pi;
  PSeg s;
  XPoint3 origine;
  XVecteur3 dir;
  if (s.GetBisectrice(PSeg(pi, pi1), PSeg(pj, pj1)) == 0) {
    const XPoint3 pied = pj.PlusProcheD(pi, di);
    const XPoint3 m = Milieu(pj, pied);
    // Edges on one line: facing each other they have no room between them; running the same
    // way (the two arms of a U that end level) they move inwards side by side and never meet.
    if (m.EstProcheDe(pied)) return di * (pj1 - pj) > 0.0 ? maxi : 0.0;
    origine = m;
    dir = di;
  } else {
    origine = s.GetPoint(0);
    dir = GetDirBissectrice(di, pj1 - pj);
  }

  PFace4 fi, fj;
  GetFaceMaxi(fi, i);
  GetFaceMaxi(fj, j);
  Envelope e = fi.GetVolume();
  e.Ajoute(fj.GetVolume());
  Sphere sphere;
  sphere.Init(e);
  XPoint3 deux[2];
  if (sphere.InterDroite(deux, origine, dir) != 2) return maxi;
  PersSeg seg;
  seg.SetContour(deux[0], deux[1]);
  fi.Cliper13(seg);
  fj.Cliper13(seg);
  if (seg.GetNbSousElement() < 1) return maxi;
  const double a = DistanceDroite(seg.GetDebutSousElement(0), pi, di);
  const double b = DistanceDroite(seg.GetFinSousElement(0), pi, di);
  return std::min(a, b);
}

// Each edge against its own corners, then against every edge not next to it. The last edge is
// next to the first one (they share corner 0): the bisector of two neighbours runs along their
// pane's common hip, on the border of both maximal panes, and whether any of it is left after the
// clip is a matter of rounding. Their meeting is the first edge's own limit.
double PContourRoof::GetLimite() {
  double a = GetLimiteMaxi();
  for (int32_t i = 0; i < fNb; ++i) a = std::min(a, GetLimite(i));
  for (int32_t j = 0; j + 2 < fNb; ++j) {
    for (int32_t k = j + 2; k < (j == 0 ? fNb - 1 : fNb); ++k) {
      const double l = GetLimite(k, j);
      if (l < a) {
        a = l;
        if (l == 0.0) break;
      }
    }
  }
  return a;
}

void PContourRoof::GetFaceMaxi(PFace4& face, int32_t i) {
  const double l = GetLimite(i);
  face.Init(GetPoint(i), GetPoint(i + 1), GetPointInterne(i + 1, l, 0.0),
            GetPointInterne(i, l, 0.0));
}

int32_t PContourRoof::GetTourPan(RecepteurPans& mf, double angle) {
  const int32_t n = EnleveAligne();
  if (n == 0) return 2;
  const double l = GetLimite();
  if (l == 0.0) return 2;
  GetContourInterne(l, std::tan(angle) * l);
  for (int32_t i = 0; i < n; ++i) {
    const XPoint3& p = fPoint[i];
    const XPoint3& p1 = fPoint[(i + 1) % n];
    const XPoint3& q = fInterne[i];
    const XPoint3& q1 = fInterne[(i + 1) % n];
    mf.AjouterSegment(p, p1);
    mf.AjouterSegment(p, q);
    mf.AjouterSegment(q, q1);
    mf.AjouterFacette4(p, p1, q1, q);
  }
  return 0;
}

bool PContourRoof::GetMultiTourPan(RecepteurPans& mf, double angle) {
  bool fait = false;
  for (;;) {
    const int32_t a = fNb;
    if (GetTourPan(mf, angle) == 2) break;
    fait = true;
    const double aire = GetAire();
    TransfertContour();
    if (fNb <= 2 || EnleveAligne() >= a || GetAire() >= aire) break;
  }
  return fait;
}

void PContourRoof::GetToutPan(RecepteurPans& mf, double angle) {
  if (fNb <= 0) return;
  // An outline that could not shrink would come back whole as its own single zone.
  if (!GetMultiTourPan(mf, angle)) return;
  if (!(GetAire() > 0.0)) return;
  PersFac facette;
  facette.Init(fPoint, fNb);
  const int32_t m = facette.GetNbSousFacette();
  while (facette.VisibleGlobal() != kCodeCA) {
    const int32_t avant = facette.GetNbSousFacette();
    PersFac zone;
    facette.ExtraireUneZone(zone, kCodeVI);
    if (zone.GetNbSousFacette() == m) zone.CacherPetiteFacette();
    XPoint3 points[kMaxZone];
    XPoint3 interne[kMaxZone];
    const int32_t k = zone.GetContourVI(points, kMaxZone);
    if (k > 0) {
      PContourRoof r;
      r.Init(points, interne, k);
      r.GetToutPan(mf, angle);
    }
    // A zone that took nothing from the facet would be taken again and again.
    if (facette.VisibleGlobal() != kCodeCA && facette.GetNbSousFacette() >= avant) {
      Signale(0, __LINE__, "PContourRoof");
      break;
    }
  }
}

// ============================== MultiPnt ==============================

MultiPnt& MultiPnt::Init() {
  fNb = 0;
  for (int32_t i = 0; i < kNbMax; ++i) {
    fUse[i] = 0;
    fPoint[i].Init();
  }
  return *this;
}

MultiPnt& MultiPnt::Init(const XPoint3* points, int32_t n) {
  Init();
  fNb = Borne(n);
  for (int32_t i = 0; i < fNb; ++i) {
    fPoint[i] = points[i];
    fUse[i] = 1;
  }
  return *this;
}

MultiPnt& MultiPnt::Init(const XPoint3* bas, const XPoint3* haut) {
  Init();
  fNb = kNbMax;
  for (int32_t i = 0; i < 4; ++i) {
    fPoint[i] = bas[i];
    fPoint[i + 4] = haut[i];
  }
  for (int32_t i = 0; i < kNbMax; ++i) fUse[i] = 1;
  return *this;
}

int32_t MultiPnt::GetNbUsePoint() const {
  int32_t k = 0;
  for (int32_t i = 0; i < fNb; ++i)
    if (fUse[i] > 0) ++k;
  return k;
}

XPoint3 MultiPnt::GetProche(const XPoint3& p) const {
  XPoint3 r;
  double meilleure = 0.0;
  for (int32_t i = 0; i < fNb; ++i) {
    const double d = Distance(p, fPoint[i]);
    if (i == 0 || d < meilleure) {
      meilleure = d;
      r = fPoint[i];
    }
  }
  return r;
}

CodeVue MultiPnt::Voir(const XPlan& q) const {
  bool vi = false, ca = false;
  for (int32_t i = 0; i < fNb; ++i) {
    if (fUse[i] <= 0) continue;
    const CodeVue v = q.Voir(fPoint[i]);
    if (v == kCodeVI) vi = true;
    if (v == kCodeCA) ca = true;
    if (vi && ca) return kCodePA;
  }
  if (vi) return kCodeVI;
  if (ca) return kCodeCA;
  return kCodePA;
}

void MultiPnt::Voir(const XPlan& q, CodeVue* out) const {
  for (int32_t i = 0; i < fNb; ++i) out[i] = q.Voir(fPoint[i]);
}

void MultiPnt::MAJVolume(Envelope& e) const {
  if (fNb > 0) e.Ajoute(fNb, fPoint);
}

Envelope MultiPnt::GetVolume() const {
  Envelope e;
  MAJVolume(e);
  return e;
}

void MultiPnt::BalayageK(ActionPersObjK& action) const {
  for (int32_t i = 0; i < fNb; ++i) {
    if (fUse[i] <= 0) continue;
    if (action.Action(fPoint[i]) != 0) {
      Signale(0, __LINE__, "MultiPnt");
      return;
    }
  }
}

void MultiPnt::BalayageM(ActionPersObj& action) {
  for (int32_t i = 0; i < fNb; ++i) {
    if (fUse[i] <= 0) continue;
    if (action.Action(fPoint[i]) != 0) {
      Signale(0, __LINE__, "MultiPnt");
      return;
    }
  }
}
