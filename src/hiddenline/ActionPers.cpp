// The engine's own sinks: appending perspective segments and circles to an output group, counting
// them to size the arena, chaining outline edges into contours, and the bounding rectangle, measure
// and nearest-point sinks.

#include "hiddenline/ActionPers.h"

#include <cmath>
#include <memory>
#include <utility>

#include "foundation/BilanPers.h"
#include "geometry/Geo3D.h"
#include "hiddenline/DessinPers.h"
#include "hiddenline/PCercle.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PSeg.h"
#include "hiddenline/PersCer.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"

namespace {

// Receives points, segments, circles, arcs and quadrilaterals from a walk and turns them into
// output objects, sizes, contours, measures, an enclosing rectangle or a nearest point. Results
// build up inside the sink between calls, so a sink is prepared first, fed through its Action
// methods and read last. A counting sink fed the same geometry as an appending one gives the room
// that the output will take. The contour follower needs the order ActionSeg, Trier, EnleveAligne,
// then extraction, because the later steps compare only neighbouring edges. Sinks that report an
// anomaly while being fed still answer 0, so the walk goes on.
constexpr const char* kFichier = "Source/S2/Pers/S/PersProc";

// The line is a parameter because __LINE__ expands where it is written; used in here, it would be
// the same for each report.
void Signale(int32_t code, int32_t ligne, const char* classe) {
  gBilanPers.SetBug(code, ligne, kFichier, classe);
}

}  // namespace

ProcActionP::~ProcActionP() = default;

// ---- points ----

int16_t ActionContour::ActionSeg(const XPoint3& p, const XPoint3& q) {
  if (int16_t r = ActionPoint(p)) return r;
  return ActionPoint(q);
}

int16_t ActionContour::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  if (int16_t r = ActionPoint(a)) return r;
  if (int16_t r = ActionPoint(b)) return r;
  return ActionPoint(c);
}

// The qualified call bypasses virtual dispatch: a subclass that overrides only ActionCer still
// gets the arc's three points here, not its own circle treatment.
int16_t ActionContour::ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  return ActionContour::ActionCer(a, b, c);
}

// ---- edge follower ----

void ContourSuivi::Init(XPoint3* debuts, XPoint3* fins, int32_t capacite) {
  fDebuts = debuts;
  fFins = fins;
  fNb = 0;
  fCapacite = capacite;
}

// Before Init the capacity is 0, so an edge is reported and dropped rather than written through a
// null array.
int16_t ContourSuivi::ActionSeg(const XPoint3& p, const XPoint3& q) {
  if (fNb >= fCapacite) {
    Signale(0, __LINE__, "ContourSuivi");
    return 0;
  }
  if (p == q) return 0;
  fDebuts[fNb] = p;
  fFins[fNb] = q;
  ++fNb;
  return 0;
}

// Edges 0 to i are settled; the pass looks among the rest for one touching the end of edge i and
// brings it to i + 1. When none touches, edge i + 1 stays where it is and starts the next chain.
// The search is quadratic in the number of edges.
void ContourSuivi::Trier() {
  for (int32_t i = 0; i + 1 < fNb; ++i) {
    const XPoint3 bout = fFins[i];
    for (int32_t j = i + 1; j < fNb; ++j) {
      if (fDebuts[j] == bout) {
        if (j != i + 1) {
          std::swap(fDebuts[i + 1], fDebuts[j]);
          std::swap(fFins[i + 1], fFins[j]);
        }
        break;
      }
      if (fFins[j] == bout) {
        if (j == i + 1) {
          std::swap(fDebuts[j], fFins[j]);
        } else {
          // The found edge is stored reversed at i + 1 and the displaced edge goes to slot j,
          // reversed too. That loses nothing, since later searches test both ends of an edge.
          const XPoint3 d = fDebuts[i + 1];
          const XPoint3 f = fFins[i + 1];
          fDebuts[i + 1] = fFins[j];
          fFins[i + 1] = fDebuts[j];
          fDebuts[j] = f;
          fFins[j] = d;
        }
        break;
      }
    }
  }
  if (fNb >= 2 && fFins[fNb - 2] == fFins[fNb - 1]) std::swap(fDebuts[fNb - 1], fFins[fNb - 1]);
}

// Compacts in place: k is the last edge kept and i the edge being read, with k < i, so no unread
// edge is overwritten.
void ContourSuivi::EnleveAligne() {
  if (fNb < 2) return;
  int32_t k = 0;
  for (int32_t i = 1; i < fNb; ++i) {
    if (fFins[k].EstProcheDe(fDebuts[i]) && IsPresqueAligne(fDebuts[k], fFins[k], fFins[i])) {
      fFins[k] = fFins[i];
    } else {
      ++k;
      fDebuts[k] = fDebuts[i];
      fFins[k] = fFins[i];
    }
  }
  // The walk may have started in the middle of a side. For a square cut at M, the edges M-B, B-C,
  // C-D, D-A, A-M become A-B, B-C, C-D, D-A: the first edge takes the last one's start and the
  // count falls from 5 to 4.
  if (k > 0 && fFins[k].EstProcheDe(fDebuts[0]) &&
      IsPresqueAligne(fDebuts[k], fFins[k], fFins[0])) {
    fDebuts[0] = fDebuts[k];
    --k;
  }
  fNb = k + 1;
}

// A closed square gives five points, the last equal to the first; with max 4 the closing point is
// left out.
int32_t ContourSuivi::ExtraitContourSimple(XPoint3* out, int32_t max) const {
  if (fNb == 0 || max <= 0) return 0;
  int32_t n = 0;
  out[n++] = fDebuts[0];
  const int32_t m = fNb < max ? fNb : max;
  for (int32_t j = 0; j < m && n < max; ++j) {
    if (!(fDebuts[j] == out[n - 1])) break;
    out[n++] = fFins[j];
  }
  return n;
}

// Chains A-B-C-A and P-Q-R-P come out as A B C A A P Q R P. The path returns to A before each new
// chain, but not after the last one.
int32_t ContourSuivi::ExtraitContourMultiple(XPoint3* out, int32_t max) const {
  if (fNb == 0 || max <= 0) return 0;
  int32_t n = 0;
  out[n++] = fDebuts[0];
  const int32_t m = fNb < max ? fNb : max;
  for (int32_t j = 0; j < m && n < max; ++j) {
    if (!(fDebuts[j] == out[n - 1])) {
      out[n++] = out[0];
      if (n >= max) break;
      out[n++] = fDebuts[j];
      if (n >= max) break;
    }
    out[n++] = fFins[j];
  }
  return n;
}

// ---- bounding rectangle ----

void FaceEnglobante::Init(const XPlan& q) {
  fPlan.Init(q);
  fPremier = true;
}

// The first point sets both bounds, because fMin and fMax hold nothing meaningful until then.
int16_t FaceEnglobante::ActionPoint(const XPoint3& p) {
  const XPoint2 u = fPlan.Converti(p);
  if (fPremier) {
    fMin = fMax = u;
    fPremier = false;
  } else {
    u.MAJLasso(fMin, fMax);
  }
  return 0;
}

// The three defining points may all lie on one side of the circle, so the corners of a square
// around it are used instead.
int16_t FaceEnglobante::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  PCercle cercle;
  cercle.Init(a, b, c);
  const XPoint3 o = cercle.GetCentre();
  const XVecteur3 h = cercle.GetHoriz();
  const XVecteur3 v = cercle.GetVertic();
  ActionPoint(o + h + v);
  ActionPoint(o + h - v);
  ActionPoint(o - h + v);
  ActionPoint(o - h - v);
  return 0;
}

int16_t FaceEnglobante::ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  PCercle cercle;
  cercle.InitArc(a, b, c);
  const XPoint3 m = cercle.GetMilieuArc();
  const XPoint3 h = a + (b - a) * 0.5;
  XVecteur3 v = a - h;
  // A middle farther from the chord than the radius means more than half a circle, which bulges
  // wider than its chord. With radius 5 and a chord of 6, the short arc rises 1 and keeps the
  // half-width 3; the long arc rises 9 and needs 5.
  if ((m - h).Norme() > cercle.GetRayon()) v.Normer(cercle.GetRayon());
  ActionPoint(m + v);
  ActionPoint(m - v);
  ActionPoint(h + v);
  ActionPoint(h - v);
  return 0;
}

// Without any point the array is left untouched; for a flat rectangle the corners are written even
// though the answer is false.
bool FaceEnglobante::GetEnglobante(XPoint3* quatre) const {
  if (fPremier) return false;
  quatre[0] = fPlan.Converti(fMin.x, fMin.y);
  quatre[1] = fPlan.Converti(fMin.x, fMax.y);
  quatre[2] = fPlan.Converti(fMax.x, fMax.y);
  quatre[3] = fPlan.Converti(fMax.x, fMin.y);
  return fMin.x != fMax.x && fMin.y != fMax.y;
}

// ---- measures ----

int16_t ActionAire::ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                               const XPoint3& d) {
  fSurface += PFace4(a, b, c, d).GetAire();
  return 0;
}

int16_t ActionPerimetre::ActionSeg(const XPoint3& p, const XPoint3& q) {
  fLongueur += (q - p).Norme();
  return 0;
}

// ---- tracing ----

void ActionTrace::Init(DessinPers* d, const Attribut& a) {
  fDessin = d;
  a.SelectBrush(d);
}

int16_t ActionTrace::ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                                const XPoint3& d) {
  const XPoint3 t[4] = {a, b, c, d};
  fDessin->FillArea(t, 4);
  return 0;
}

// ---- output sinks ----

int16_t ProcActionSegPers::ActionSeg(const XPoint3& p, const XPoint3& q) {
  if (fGroupe == nullptr) {
    Signale(792, __LINE__, "ProcActionSegPers");
    return 0;
  }
  fGroupe->AjouteSeg(p, q, fAttribut);
  return 0;
}

uint32_t ProcActionNbSegPers::GetTailleNecessaire() const {
  return static_cast<uint32_t>(fNbSeg) * PersSeg::EvalueTaille();
}

int16_t ProcActionCerPers::ActionSeg(const XPoint3& p, const XPoint3& q) {
  if (fGroupe == nullptr) {
    Signale(793, __LINE__, "ProcActionCerPers");
    return 0;
  }
  fGroupe->AjouteSeg(p, q, fAttribut);
  return 0;
}

int16_t ProcActionCerPers::ActionCer(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  if (fGroupe == nullptr) {
    Signale(794, __LINE__, "ProcActionCerPers");
    return 0;
  }
  PersCer cer;
  // The interface passes an arc's end before the point it goes through, so c is put between a and
  // b here; ActionArc gives SetCoupe the same order.
  cer.Init(a, c, b);
  cer.SetCoupe(kCodeVI);
  cer.SetAttribut(fAttribut);
  fGroupe->AjouteCer(cer);
  return 0;
}

int16_t ProcActionCerPers::ActionArc(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  if (fGroupe == nullptr) {
    Signale(795, __LINE__, "ProcActionCerPers");
    return 0;
  }
  PersCer cer;
  cer.Init(a, c, b);
  cer.SetCoupe(a, c, b);
  cer.SetAttribut(fAttribut);
  fGroupe->AjouteCer(cer);
  return 0;
}

// Whole circles and arcs share one count, since both are appended as a PersCer. RAZ must come
// before a new count.
uint32_t ProcActionNbCerPers::GetTailleNecessaire() const {
  return static_cast<uint32_t>(fNbSeg) * PersSeg::EvalueTaille() +
         static_cast<uint32_t>(fNbCer) * PersCer::EvalueTaille();
}

// ---- concave carving ----

void ProcActionConcave::Init(PersFac* face) {
  fFace = face;
  fFace->SetCoupe(kCodeCA);
}

// Init must have set the face, as it is used without a test.
int16_t ProcActionConcave::ActionSeg(const XPoint3& p, const XPoint3& q) {
  auto arete = std::make_unique<CoupFacE4>();
  fFace->GetCoupEltContour(*arete, p, q);
  fFace->GetCoupure().AjouterConcave(*arete);
  return 0;
}

// ---- nearest point ----

void ProcActionPointProche::Init(const XPoint3& cible) {
  fPremier = true;
  fCible = cible;
  fProche = cible;
  fDistance = 0.0;
}

void ProcActionPointProche::ActionPoint(const XPoint3& p) {
  const double d = (p - fCible).Norme();
  // The flag is needed because fDistance starts at 0 and no distance is smaller than that.
  if (fPremier || d < fDistance) {
    fPremier = false;
    fDistance = d;
    fProche = p;
  }
}

int16_t ProcActionPointProche::ActionSeg(const XPoint3& p, const XPoint3& q) {
  ActionPoint(PSeg(p, q).GetProche(fCible));
  return 0;
}

XPoint3 ProcActionPointProche::GetPointProche() const {
  if (fPremier) {
    Signale(812, __LINE__, "ProcActionPointProche");
    return fCible;
  }
  return fProche;
}
