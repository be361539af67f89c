// The envelope's states and widening, its quick plane tests, and the sphere's line crossings.
#include "hiddenline/Envelope.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "geometry/Geo3D.h"
#include "geometry/XDroite.h"
#include "hiddenline/PCercle.h"
#include "hiddenline/PFace4.h"

// ---- Envelope ----

Envelope& Envelope::SetEtat(double etat) {
  fCentre.Init();
  fMax.Init();
  fMin.Init();
  fDelta.Init();
  // The state code is stored as given, so the Est tests may compare it exactly with the constants.
  fRayon = etat;
  return *this;
}

Envelope& Envelope::Init(const XPoint3& p) {
  fCentre = p;
  fMax = p;
  fMin = p;
  fDelta.Init();
  fRayon = 0.0;
  return *this;
}

// The centre is Milieu(min, max), written out.
Envelope& Envelope::InitMinMax(const XPoint3& min, const XPoint3& max) {
  fMin = min;
  fMax = max;
  // With min (0,0,0) and max (4,2,4) the centre is (2,1,2), the half-diagonal (2,1,2) and the
  // radius 3.
  fCentre = min + (max - min) / 2.0;
  fDelta = max - fCentre;
  fRayon = fDelta.Norme();
  return *this;
}

// MinLasso and MaxLasso of the two points, written out: every segment's box is made here.
Envelope& Envelope::Init(const XPoint3& p, const XPoint3& q) {
  return InitMinMax(XPoint3(std::fmin(p.x, q.x), std::fmin(p.y, q.y), std::fmin(p.z, q.z)),
                    XPoint3(std::fmax(p.x, q.x), std::fmax(p.y, q.y), std::fmax(p.z, q.z)));
}

Envelope& Envelope::Init(int32_t n, const XPoint3* t) {
  // No points give an empty box, not a new one; a later Ajoute replaces either.
  if (n <= 0) return InitVide();
  return InitMinMax(MinLasso(t, n), MaxLasso(t, n));
}

Envelope& Envelope::Init(const PFace4& f) { return Init(4, f.GetPoints()); }

Envelope& Envelope::Init(const XPoint3& p, double r) {
  if (r < 0.0) r = 0.0;
  fCentre = p;
  fMax = p + r;
  fMin = p - r;
  fDelta.Init(r);
  fRayon = r;
  return *this;
}

// Call it on a ready box only: in the other states the corners are zero placeholders, and the
// origin would be drawn in. The radius becomes the half-diagonal's length, so a cube built with
// radius 1 goes to about 1.73 even when the added point was already inside.
Envelope& Envelope::Elargit(const XPoint3& min, const XPoint3& max) {
  return InitMinMax(Min(fMin, min), Max(fMax, max));
}

Envelope& Envelope::Ajoute(const XPoint3& p) {
  // The full state must be asked first: a full box is not ready either, and the next line would
  // shrink it to the point.
  if (EstPleine()) return *this;
  if (!EstPrete()) return Init(p);
  return Elargit(p, p);
}

Envelope& Envelope::Ajoute(const XPoint3& p, const XPoint3& q) {
  if (EstPleine()) return *this;
  if (!EstPrete()) return Init(p, q);
  return Elargit(MinLasso(p, q), MaxLasso(p, q));
}

Envelope& Envelope::Ajoute(int32_t n, const XPoint3* t) {
  if (EstPleine() || n <= 0) return *this;
  if (!EstPrete()) return Init(n, t);
  return Elargit(MinLasso(t, n), MaxLasso(t, n));
}

bool Envelope::Lot::Fin() {
  if (fEnv.EstPleine() || fNb == 0) return true;
  // The corners of a ready box join the extremes like two more points; those of a new or empty box
  // are placeholders and stay out.
  if (fEnv.EstPrete()) {
    Prend(fEnv.fMin);
    Prend(fEnv.fMax);
  }
  // The sum can also overflow on finite input: two coordinates of 1e308 make it infinite. That
  // only sends the caller to the calls in turn.
  if (!std::isfinite(fSomme) || fBits == std::numeric_limits<int64_t>::min()) return false;
  fEnv.InitMinMax(XPoint3(fX0, fY0, fZ0), XPoint3(fX1, fY1, fZ1));
  return true;
}

Envelope& Envelope::Ajoute(int32_t nb, const int32_t* n, const XPoint3* const* t) {
  if (EstPleine()) return *this;
  Lot lot(*this);
  for (int32_t k = 0; k < nb; ++k)
    for (int32_t i = 0; i < n[k]; ++i) lot.Prend(t[k][i]);
  // Replaying all the arrays is possible because Prend writes only to the lot and a false Fin
  // leaves the box untouched.
  if (!lot.Fin())
    for (int32_t k = 0; k < nb; ++k) Ajoute(n[k], t[k]);
  return *this;
}

Envelope& Envelope::Ajoute(const PFace4& f) { return Ajoute(4, f.GetPoints()); }

Envelope& Envelope::AjouteMinMax(const XPoint3& min, const XPoint3& max) {
  if (EstPleine()) return *this;
  if (!EstPrete()) return InitMinMax(min, max);
  return Elargit(min, max);
}

// A new box adds nothing; a full one fills this; otherwise a box that holds nothing yet becomes a
// copy of the other, and two ready boxes merge.
Envelope& Envelope::Ajoute(const Envelope& e) {
  if (e.EstNouvelle()) return *this;
  if (e.EstPleine()) return Init(e);
  // An empty box added to a new one makes it empty. The copy keeps the other's radius as it is,
  // where a merge would work it out again.
  if (EstNouvelle() || EstVide()) return Init(e);
  if (EstPleine() || e.EstVide()) return *this;
  return AjouteMinMax(e.fMin, e.fMax);
}

Envelope& Envelope::Gonfle() {
  if (!EstPrete()) return *this;
  bool change = false;
  auto gonfle = [&change](double& min, double& max, double& delta) {
    // The centre needs no update, both sides moving equally: a box flat at z = 5 becomes -995 to
    // 1005 with half-extent 1000.
    if (min != max) return;
    min -= 1000.0;
    max += 1000.0;
    delta += 1000.0;
    change = true;
  };
  gonfle(fMin.x, fMax.x, fDelta.x);
  gonfle(fMin.y, fMax.y, fDelta.y);
  gonfle(fMin.z, fMax.z, fDelta.z);
  // Left alone when no axis was flat, so a cube built from a radius keeps it.
  if (change) fRayon = fDelta.Norme();
  return *this;
}

double Envelope::GetRayon() const {
  if (fRayon >= 0.0) return fRayon;
  return EstVide() ? -1.0 : 0.0;
}

void Envelope::GetBas(XPoint3* t) const {
  t[0].Init(fMin.x, fMin.y, fMin.z);
  t[1].Init(fMax.x, fMin.y, fMin.z);
  t[2].Init(fMax.x, fMax.y, fMin.z);
  t[3].Init(fMin.x, fMax.y, fMin.z);
}

// Corner i stands directly above corner i of GetBas; FaceCoupe relies on this pairing for the
// upright edges.
void Envelope::GetHaut(XPoint3* t) const {
  t[0].Init(fMin.x, fMin.y, fMax.z);
  t[1].Init(fMax.x, fMin.y, fMax.z);
  t[2].Init(fMax.x, fMax.y, fMax.z);
  t[3].Init(fMin.x, fMax.y, fMax.z);
}

bool Envelope::Contient(const XPoint3& p) const {
  if (EstPleine()) return true;
  if (!EstPrete()) return false;
  const XVecteur3 v = (p - fCentre).Positif();
  // The faces count as inside: for x from 0 to 4, a point at 4 is 2 from the centre, equal to the
  // half-extent.
  return v.x <= fDelta.x && v.y <= fDelta.y && v.z <= fDelta.z;
}

// The extent is ignored, so a box that straddles the plane still gets its centre's side.
CodeVue Envelope::VisibleCentral(const XPlan& q) const {
  if (EstPleine()) return kCodePA;
  if (!EstPrete()) return kCodeCA;
  return q.Voir(fCentre);
}

double Distance(const XDroiteInfinie& d, const Envelope& e) {
  const double r = d.Distance(e.GetCentre()) - e.GetRayon();
  return r > 0.0 ? r : 0.0;
}

// ---- Sphere ----

CodeVue Sphere::Voir(const XPoint3& p) const {
  const double d = Distance(p);
  if (d > fRayon) return kCodeVI;
  if (d < fRayon) return kCodeCA;
  return kCodePA;
}

XPoint3 Sphere::PlusProche(const XPoint3& p, const XVecteur3& dir) const {
  if (dir.EstVide()) return p;
  return fCentre.PlusProcheD(p, dir);
}

// Outline: q, the foot of the centre on the line, and d its distance to the centre. Beyond the
// radius there is no crossing, on it the line touches at q, within it the crossings lie at
// q +- h along the line with h = sqrt(r^2 - d^2).
int32_t Sphere::InterDroite(XPoint3* out, const XPoint3& p, const XVecteur3& dir) const {
  const XPoint3 q = PlusProche(p, dir);
  out[0] = q;
  const double d = Distance(q);
  if (d > fRayon) return 0;
  if (d == fRayon) return 1;
  XVecteur3 v(dir);
  // For radius 5 and d = 3 the half-chord is 4. A null vector, from a missing direction or a zero
  // half-chord, leaves the single point q.
  v.Normer(std::sqrt(fRayon * fRayon - d * d));
  if (v.EstVide()) return 1;
  out[1] = q - v;
  out[0] = q + v;
  return 2;
}

int32_t Sphere::InterDemiDroite(XPoint3* out, const XPoint3& p, const XVecteur3& dir) const {
  const int32_t n = InterDroite(out, p, dir);
  const XPlan depart(p, dir);
  // The kept points are packed to the front in place; k never passes i, so no unread point is
  // overwritten.
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i)
    if (depart.Voir(out[i]) != kCodeCA) out[k++] = out[i];
  return k;
}

int32_t Sphere::InterSegment(XPoint3* out, const XPoint3& p, const XPoint3& q) const {
  const int32_t n = InterDroite(out, p, q);
  XPlan bout1(p, p - q), bout2(q, p - q);
  // Both planes share the normal p - q, so each must be turned towards the opposite end for the
  // segment to lie on both visible sides. A crossing exactly at an end is kept.
  bout1.MakeVisi(q);
  bout2.MakeVisi(p);
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i)
    if (bout1.Voir(out[i]) != kCodeCA && bout2.Voir(out[i]) != kCodeCA) out[k++] = out[i];
  return k;
}

Envelope& Envelope::Ajoute(const PCercle& c) { return Ajoute(c.GetVolume()); }
