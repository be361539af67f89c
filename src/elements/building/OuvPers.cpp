// An opening in perspective: the geometry of its hole that its block asks for (outlines, depth
// edges, hole volume, reveal faces), its wire outline, and its own child test.
// Corners b0..b3 (bottom) and h0..h3 (top) through the base's placement; face 0 (b0 b1 h1 h0) is
// the front, face 2 the back. Depth edge i joins front point i to back point i; reveal i is the
// quadrilateral (front i, front i+1, back i+1, back i): the bottom, the second side, the top and
// the first side of the hole.
#include "elements/building/Ouv.h"
#include "elements/building/VersProcAction.h"
#include "geometry/PVec3.h"
#include "hiddenline/ActionPers.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/VolTrou.h"
#include "render/ProcAction.h"

namespace {

// The opening's own attribute: its colours, texture, thickness, brush, layer, identifier and base.
Attribut AttributOuv(const Ouv& o) {
  Attribut a;
  a.Init();
  a.SetCouleurSeg(o.GetCouleur(0));
  a.SetCouleurFac(o.GetCouleur(0));
  a.SetTexture(o.GetTexture());
  a.SetEpais(o.GetEpaisseur());
  a.SetBrosse(o.GetBrosse());
  a.SetLayer(o.GetCalque());
  a.SetId(o.GetID());
  a.SetBase(o.GetBase());
  return a;
}

}  // namespace

void Ouv::PointsAv(XPoint3* t) const {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  t[0] = bas[0];
  t[1] = bas[1];
  t[2] = haut[1];
  t[3] = haut[0];
}

void Ouv::PointsAr(XPoint3* t) const {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  t[0] = bas[3];
  t[1] = bas[2];
  t[2] = haut[2];
  t[3] = haut[3];
}

// Both outlines from one reading of the corners.
int32_t Ouv::PointsAvAr(XPoint3* av, XPoint3* ar) const {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  av[0] = bas[0], av[1] = bas[1], av[2] = haut[1], av[3] = haut[0];
  ar[0] = bas[3], ar[1] = bas[2], ar[2] = haut[2], ar[3] = haut[3];
  return 4;
}

int32_t Ouv::GetTableau(BipO* cotes, int32_t /*n*/) const {
  XPoint3 av[4], ar[4];
  PointsAvAr(av, ar);
  for (int32_t i = 0; i < 4; ++i) cotes[i].Init(av[i], ar[i]);
  return 4;
}

void Ouv::CreeVol(VolTrou& trou) const {
  BipO cotes[4];
  GetTableau(cotes);
  trou.Init(cotes, 4);
}

void Ouv::CreeVol(VolTrou& trou, int32_t k) const {
  BipO cotes[4];
  GetTableau(cotes);
  trou.Init(k, cotes, 4);
}

// The box first: an opening's emptiness is read from its stored box, which asking for the box
// computes when it is not yet.
bool Ouv::IsChildForPers(EqPers* clip, bool /*tous*/) const {
  XPoint3 min, max;
  if (!const_cast<Ouv*>(this)->GetEncombrement(&min, &max)) return false;
  if (EstVide()) return false;
  if (clip == nullptr) return true;
  Envelope e;
  e.InitMinMax(min, max);
  return clip->ExactVoir(e) != kCodeCA;
}

void Ouv::CreeSegReticule(PersGroupe& groupe) const {
  const Attribut a = AttributOuv(*this);
  if (groupe.EstVide()) groupe.SetAttribut(a);
  XPoint3 av[4], ar[4];
  PointsAvAr(av, ar);
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t j = (i + 1) % 4;
    groupe.AjouteSeg(av[i], ar[i], a);
    groupe.AjouteSeg(av[i], av[j], a);
    groupe.AjouteSeg(ar[i], ar[j], a);
  }
}

void Ouv::CreeFacX(PersGroupe& groupe) const {
  const Attribut a = AttributOuv(*this);
  XPoint3 av[4], ar[4];
  PointsAvAr(av, ar);
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t j = (i + 1) % 4;
    const XPoint3 q[4] = {av[i], av[j], ar[j], ar[i]};
    PersFac f;
    f.Init(q, a);
    groupe.Ajoute(f);
  }
}

// The faces of the box that the reveals lie on: the bottom, the second side, the top, the first.
int16_t Ouv::Decompose(EqListe& faces, EqListe& contours, ProcAction& sink) const {
  static constexpr uint32_t kFaceBoite[4] = {4, 1, 5, 3};
  XPoint3 av[4], ar[4];
  PointsAvAr(av, ar);
  XPoint3 centre;
  GetPt(&centre, 26);
  Attribut a;
  a.Init();
  a.SetEpais(1);
  VersProcAction vers(sink);
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t j = (i + 1) % 4;
    const XPoint3 q[4] = {av[i], av[j], ar[j], ar[i]};
    PersFac f;
    f.Init(q, a);
    faces.PartVisible(f);
    // The box's face turned outwards, then reversed: into the hole.
    XVecteur3 n = GetNormal(kFaceBoite[i]);
    if (n * (q[0] - centre) > 0.0) n = -n;
    vers.Garde(sink.ActionNormal(n));
    if (f.EstVide()) continue;
    f.BalayageSousFac(vers);
    if (sink.mode != kModeFaces) f.BalayageContour(vers, contours);
  }
  return vers.fStatut;
}
