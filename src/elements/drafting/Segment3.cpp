// The segment element: accessors, record, drawing, picking and its constructions from history.
#include "elements/drafting/Segment3.h"

#include <cmath>
#include <cstring>

#include "database/BaseDD.h"
#include "database/Historique.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/GeoDessin.h"
#include "foundation/TKivFile.h"
#include "geometry/Geo3D.h"
#include "geometry/TMatrice4.h"
#include "geometry/XPlan.h"
#include "params/SegParam.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

using dessin::Croise;
using dessin::Projette;

// Holds a line as two stored ends and serves them in two forms. The getters pass them through the
// base's placement, and drawing, picking, box and explosion use those placed points; Allonger,
// ModifierElem and the file calls work on the stored values. ExecuteHisto chooses one of three
// builders by function number; each reads its inputs from the history and rewrites the ends. A
// builder returns the reading code, or -1 when the inputs give no segment.
Segment3::Segment3() { SetTaille(static_cast<uint32_t>(sizeof(Segment3))); }

int16_t Segment3::ISegment3(const XPoint3* p1, const XPoint3* p2, BaseDD* base, ElemParam* param) {
  const int16_t status = IElemBase(base, param);
  fPt1 = *p1;
  fPt2 = *p2;
  return status;
}

XPoint3 Segment3::GetPt1() const {
  XPoint3 p = fPt1;
  // TransformePt changes its argument in place, hence the copy: fPt1 itself must stay unplaced.
  // Without a base the stored end is returned.
  if (GetBase() != nullptr) GetBase()->TransformePt(&p);
  return p;
}

XPoint3 Segment3::GetPt2() const {
  XPoint3 p = fPt2;
  if (GetBase() != nullptr) GetBase()->TransformePt(&p);
  return p;
}

XPoint3* Segment3::GetPt1(XPoint3* out) const {
  *out = GetPt1();
  return out;
}

XPoint3* Segment3::GetPt2(XPoint3* out) const {
  *out = GetPt2();
  return out;
}

int16_t Segment3::Allonger(XPoint3 p, int16_t end) {
  XPoint3 pied;
  // p is measured against the stored ends, so it must be in their coordinates, not placed ones.
  // With ends (0,0,0) and (10,0,0), p = (14,3,0) moves the chosen end to (14,0,0).
  if (!Croise(fPt1, fPt2 - fPt1, p, fPt2 - fPt1, &pied)) return -1;
  if (end != 0)
    fPt2 = pied;
  else
    fPt1 = pied;
  return 0;
}

void Segment3::GetName(char* buffer) { std::strcpy(buffer, "Segment"); }

void Segment3::GetVElemParam(ElemParam* param) {
  // The cast is unchecked: the caller must pass a SegParam.
  auto* p = static_cast<SegParam*>(param);
  p->fTexture.Set(GetTexture());
  p->fEpaisseur.Set(GetEpaisseur());
  p->fCouleur.Set(GetCouleur(1));
  GetElemParam(param);
}

int16_t Segment3::DoExplosion(ProcAction& sink) const {
  // The pen goes first, because a sink such as ProcExplose applies the last pen received to the
  // segment that follows.
  sink.ActionPlume(static_cast<uint32_t>(GetTexture()), static_cast<uint32_t>(GetEpaisseur()),
                   GetCouleur(sink.ownColour), static_cast<uint32_t>(GetPattern()));
  sink.ActionSeg(GetPt1(), GetPt2());
  return 0;
}

int16_t Segment3::CoupeGreen(TDessin* device) {
  XPlan plan;
  device->GetPlanTravail(plan);
  const int16_t s1 = plan.Sens(GetPt1()), s2 = plan.Sens(GetPt2());
  // An end with Sens 0, or two different values, counts as cut: 1 and -1 give 1, while 1 and 1
  // give 0.
  return (s1 == 0 || s2 == 0 || s1 != s2) ? 1 : 0;
}

void Segment3::Trace(TDessin* device) {
  if (!Is(0x7E0)) return;
  PrepareTrace(device);
  device->DrawSegment3(*this);
}

bool Segment3::CalculEncombrement() {
  const XPoint3 a = GetPt1(), b = GetPt2();
  SetEncombrement(XPoint3(std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)),
                  XPoint3(std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)));
  return true;
}

int16_t Segment3::ModifierElem(TMatrice4* m, uint8_t mode) {
  Historique* h = nullptr;
  // Mode 1, or no history that can be read, moves the stored ends directly. Otherwise the matrix
  // goes to the history and the ends are not transformed here.
  if (mode == 1 || !HasHistorique() || GetHistorique(&h) != 0 || h == nullptr) {
    m->Transforme(&fPt1, 1);
    m->Transforme(&fPt2, 1);
  } else {
    h->Modifier(m);
  }
  Modified();
  return 1;
}

double Segment3::DistPtElem(XPoint3* p) {
  const XPoint3 a = GetPt1(), b = GetPt2();
  const XVecteur3 d = b - a;
  const double dd = d * d;
  // Position of the foot along the segment, 0 at a and 1 at b, then clamped so that beyond an end
  // the distance is to that end. For a = (0,0,0), b = (10,0,0) and p = (14,3,0), t = 140/100 = 1.4
  // becomes 1 and the distance is 5. Equal ends give t = 0, which avoids dividing by zero.
  double t = dd == 0.0 ? 0.0 : ((*p - a) * d) / dd;
  t = std::fmax(0.0, std::fmin(1.0, t));
  return Distance(a + d * t, *p);
}

Historique* Segment3::GetHistoriquePos() {
  // The history lies directly behind the object's own bytes, so a field added to Segment3 moves
  // it.
  return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(Segment3));
}

int16_t Segment3::GetPt(XPoint3* out, uint32_t i) const {
  switch (i) {
    case 0: *out = GetPt1(); return 0;
    case 1: *out = GetPt2(); return 0;
    case 2: *out = Milieu(GetPt1(), GetPt2()); return 0;
    default: return -1;
  }
}

int32_t Segment3::CoinProche(XPoint3* p) {
  const XPoint3 a = GetPt1(), b = GetPt2();
  const double d1 = Distance(*p, a), d2 = Distance(*p, b), dm = Distance(*p, Milieu(a, b));
  // The results are the indices GetPt takes. The middle wins only when strictly nearer than both
  // ends, and a tie between the ends gives 0.
  if (dm < d1 && dm < d2) return 2;
  return d2 < d1 ? 1 : 0;
}

void Segment3::PointProche(XPoint3* p) {
  const XPoint3 a = GetPt1(), b = GetPt2();
  XPoint3 pied;
  // Unlike DistPtElem this does not clamp, so the point may land on the line beyond either end.
  if (Croise(a, b - a, *p, b - a, &pied)) *p = pied;
}

XVecteur3 Segment3::VecteurNormal(XVecteur3 v, XPoint3*) { return (GetPt2() - GetPt1()) ^ v; }

void Segment3::GetSegment(uint32_t, XPoint3& a, XPoint3& b) const {
  a = GetPt1();
  b = GetPt2();
}

int16_t Segment3::Read(TKivFile* file) {
  // The order must match Write. Statuses are combined with OR, so an early failure is not hidden
  // by a later success.
  int16_t status = ElementTE::Read(file);
  status |= file->Read(&fPt1);
  status |= file->Read(&fPt2);
  return status;
}

int16_t Segment3::Write(TKivFile* file) {
  int16_t status = ElementTE::Write(file);
  status |= file->Write(&fPt1);
  status |= file->Write(&fPt2);
  return status;
}

void Segment3::DoNeedDiskSpace(int32_t& size) {
  ElementTE::DoNeedDiskSpace(size);
  // Two points of three 8-byte coordinates, 2 x 3 x 8 = 48; keep it in step with what Write adds.
  size += 48;
}

// ---- Constructions from history ----

int16_t Segment3::ExecuteHisto(Historique* h) {
  switch (h->GetNumFonction()) {
    case kFnSeg2Pt:
    case kFnSegChaine:
    case kFnSegLongueur:
    case kFnSegCentre:
    case kFnSeg2PtB:
    case kFnSeg2PtC: return FCreaSeg(h);
    case kFnSegPerp:
    case kFnSegPar: return FCreaSegPerPar(h);
    case kFnSegTang: return FCreaSegTang(h);
    default: return -1;
  }
}

int16_t Segment3::FCreaSeg(Historique* h) {
  Modified();
  dessin::LectureHisto l{h, GetBase()};
  const XPoint3 p1 = l.Pt(1), p2 = l.Pt(2);
  // Refused before the ends are written, so the previous segment stays as it was.
  if (p1 == p2) return -1;
  fPt1 = p1;
  fPt2 = p2;
  const uint32_t fn = h->GetNumFonction();
  if (fn != kFnSegLongueur && fn != kFnSegCentre) return l.code;
  const double longueur = l.Param(1);
  XVecteur3 v = p2 - p1;
  // Normer rescales v in place and also returns it. For p1 = (0,0,0), p2 = (3,4,0) and a length of
  // 10, the first case puts fPt2 at (6,8,0); the other keeps the middle (1.5,2,0) and gives
  // (-1.5,-2,0) and (4.5,6,0).
  if (fn == kFnSegLongueur) {
    fPt2 = p1 + v.Normer(longueur);
  } else {
    const XPoint3 m = Milieu(p1, p2);
    v.Normer(longueur / 2.0);
    fPt1 = m - v;
    fPt2 = m + v;
  }
  return l.code;
}

int16_t Segment3::FCreaSegPerPar(Historique* h) {
  Modified();
  dessin::LectureHisto l{h, GetBase()};
  ElemBase* e = l.Element(1);
  if (e == nullptr || e->GetType() != kTypeSegment3) return -1;
  const auto* ref = static_cast<Segment3*>(e);
  fPt1 = l.Pt(2);
  const XPoint3 p3 = l.Pt(3);
  fPt2 = p3;
  const XPoint3 a = ref->GetPt1(), b = ref->GetPt2();
  if (a == b) return -1;
  const XVecteur3 u = b - a;
  // The argument order decides which part of p3 - fPt1 is kept: along u for a parallel, across it
  // for a perpendicular. With u along x, fPt1 = (0,0,0) and p3 = (4,3,0), the parallel ends at
  // (4,0,0) and the perpendicular at (0,3,0).
  if (h->GetNumFonction() == kFnSegPar)
    fPt2 = Projette(fPt1, p3, u);
  else
    fPt2 = Projette(p3, fPt1, u);
  if (fPt1 == fPt2) return -1;
  return l.code;
}

int16_t Segment3::FCreaSegTang(Historique* h) {
  dessin::LectureHisto l{h, GetBase()};
  ElemBase* e = l.Element(1);
  if (e == nullptr || e->GetType() != kTypeCercle) return -1;
  auto* cercle = static_cast<Cercle*>(e);
  // This point only serves to choose between two tangents and is replaced below; fPt2 is the point
  // the tangent is drawn from.
  fPt1 = l.Pt(1);
  fPt2 = l.Pt(2);
  int16_t resultat = l.code;
  XPoint3 c;
  cercle->GetCentre(&c);
  const double r = cercle->GetRayon();
  XVecteur3 n = cercle->GetNormal(0);
  n.Normer(1.0);
  XPoint3 t[2];
  const int16_t k = PointTangentCercle(c, r, n, fPt2, t);
  if (k == 1)
    fPt1 = t[0];
  else if (k == 2)
    fPt1 = Distance(fPt1, t[1]) > Distance(fPt1, t[0]) ? t[0] : t[1];
  else
    resultat = -1;
  Modified();
  if (fPt1 == fPt2) return -1;
  return resultat;
}

int16_t PointTangentCercle(const XPoint3& C, double R, const XVecteur3& N, const XPoint3& P,
                           XPoint3* T) {
  const double d = Distance(C, P);
  if (R > d) return -1;
  // Length of the tangent from P, by Pythagoras; the test above keeps the root's argument from
  // being negative.
  const double t = std::sqrt(d * d - R * R);
  if (P == C) return 0;
  if (R - t > d || d > R + t) return 0;
  XVecteur3 cp = P - C;
  // With P on the circle, t is 0 and both solutions coincide, so one point is returned, at
  // distance R from C towards P.
  if (d == R + t || d == R - t || d == t - R) {
    T[0] = C + XVecteur3(cp).Normer(R);
    return 1;
  }
  // Normer changes its vector, so it works on a copy and cp stays whole for the next line.
  const XVecteur3 v = XVecteur3(cp).Normer(1.0);
  const XVecteur3 w = (N ^ cp).Normer(1.0);
  // v points to P and w lies across it in the circle's plane. With C at the origin, R = 3, P =
  // (5,0,0) and N along z, t = 4, the sum is (3,4,0), and scaling to 3 gives (1.8,2.4,0); T[1] is
  // its mirror (1.8,-2.4,0).
  T[0] = C + (v * R + w * t).Normer(R);
  T[1] = C + (v * R - w * t).Normer(R);
  return 2;
}

int16_t EnregistrerSegment3() {
  return EnregistrerTypeElem<Segment3>(kTypeSegment3, kTailleOrigineSegment3);
}
