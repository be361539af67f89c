// The elements a perspective or section result is written back as (perspective/ResultatsPers.h):
// segments, circles and arcs, construction points, hatched contours and empty face meshes, each
// reserved in the database, built in place, given the result's attribute and registered without a
// new user step.
#include "perspective/ResultatsPers.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "database/BaseDD.h"
#include "elements/building/MultiFace.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "foundation/BilanPers.h"
#include "hiddenline/Attribut.h"
#include "params/ElemParam.h"

namespace {

// Turns computed points into database elements. The adders for segments, circles, points and
// contours follow one path: ask GetNouveau for room, construct with placement new in that room,
// record the sizes, initialise, apply the attribute, then hand the element to Enregistrer, which
// also unlocks the base. The face mesh stops before registration and goes back to its caller with
// the base still locked. Refused room or unusable corners are recorded through Bug and answered
// with false or a null pointer.
const char kFichier[] = "Source/S2/Pers/S/PersApel";

// The line comes from the caller because __LINE__ expanded in here would give the same number for
// every failure.
void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "BaseDD"); }

// Registers the element built in the reserved room and releases the list.
bool Enregistrer(BaseDD& base, ElemBase* e) {
  // The base is unlocked whether or not the registration succeeded, so callers must not touch the
  // element through e afterwards.
  const bool ok = base.AjouterElement(e, 0, 0) == 0;
  base.Unlock();
  return ok;
}

}  // namespace

bool AjouteSegResultat(BaseDD& base, const XPoint3* p, const XPoint3* q, const Attribut& a,
                       ElemParam* param) {
  if (p->EstProcheDe(*q)) return true;
  void* lieu = base.GetNouveau(sizeof(Segment3));
  if (lieu == nullptr) {
    Bug(129, __LINE__);
    return false;
  }
  auto* s = new (lieu) Segment3();
  s->SetTailleMax(sizeof(Segment3));
  s->SetTaille(sizeof(Segment3));
  s->IElement3D(&base, param);
  s->SetPt1(p);
  s->SetPt2(q);
  // Applied after the initialisation from param, so the result's attribute has the last word on
  // whatever both set.
  s->SetAttribut(a);
  return Enregistrer(base, s);
}

bool AjouteCercleResultat(BaseDD& base, const XPoint3* trois, uint8_t entier, const Attribut& a,
                          ElemParam& param) {
  void* lieu = base.GetNouveau(sizeof(Cercle));
  if (lieu == nullptr) {
    Bug(127, __LINE__);
    return false;
  }
  auto* c = new (lieu) Cercle();
  c->SetTailleMax(sizeof(Cercle));
  c->SetTaille(sizeof(Cercle));
  // The points come as start, end and a point between.
  c->ICercle(&trois[0], &trois[1], &trois[2], &base, &param);
  c->SetFlag(kCercleEntier, entier == 1);
  c->SetAttribut(a);
  return Enregistrer(base, c);
}

bool AjoutePntBResultat(BaseDD& base, const XPoint3& p, double taille, const Attribut& a,
                        ElemParam& param) {
  void* lieu = base.GetNouveau(sizeof(PntB));
  if (lieu == nullptr) {
    Bug(128, __LINE__);
    return false;
  }
  auto* b = new (lieu) PntB();
  b->SetTailleMax(sizeof(PntB));
  b->SetTaille(sizeof(PntB));
  b->IPntB(&p, &base, &param, taille);
  b->SetAttribut(a);
  return Enregistrer(base, b);
}

MultiFace* MultiFaceResultat(BaseDD& base, uint32_t taille, const Attribut& a) {
  // A request below the size of an empty mesh, 0 included, is raised to that size, since the
  // object is constructed in this room.
  taille = std::max<uint32_t>(taille, MultiFace::EvalueTaille(0, 0, 0, 0));
  void* lieu = base.GetNouveau(taille);
  if (lieu == nullptr) {
    Bug(126, __LINE__);
    return nullptr;
  }
  auto* m = new (lieu) MultiFace();
  m->SetTailleMax(taille);
  m->IMultiFace(&base, nullptr, 0, 0, 0, 0);
  m->SetTailleMax(taille);
  m->SetAttributFac(a);
  return m;
}

bool AjouterContourN(BaseDD& base, const XPoint3* points, int32_t n, const Attribut& a,
                     uint32_t brosse) {
  // The count is narrowed to int16_t for AddNewType below, so 32767 points is the most one contour
  // takes.
  if (n < 1 || n > INT16_MAX) {
    Bug(694, __LINE__);
    return false;
  }
  // Fixed part, 4 bytes, then 24 bytes per point: 4 points need sizeof(Contour) + 100.
  const uint32_t taille =
      static_cast<uint32_t>(sizeof(Contour)) + 4u + 24u * static_cast<uint32_t>(n);
  void* lieu = base.GetNouveau(taille);
  if (lieu == nullptr) {
    Bug(694, __LINE__);
    return false;
  }
  auto* c = new (lieu) Contour();
  c->SetTailleMax(taille);
  c->IElemBase(&base, nullptr);
  c->SetAttribut(a);
  c->FlagON(kContourFerme | kContourRempli | kContourOption);
  c->FlagOFF(kContourTrace);
  c->SetBrosse(brosse);
  c->SetNormal(XVecteur3(0, 0, 1));
  c->AddNewType(kSousElPolyligne, static_cast<int16_t>(n));
  for (int32_t i = 0; i < n; ++i) c->AddPt(&points[i]);
  // The used size is computed only once all the points are in.
  c->SetTaille(c->CalculTailleSansHist());
  return Enregistrer(base, c);
}

bool AjouterContour34(BaseDD& base, const XPoint3* quatre, const Attribut& a, uint32_t brosse) {
  XPoint3 coins[4];
  int32_t n = 0;
  coins[n++] = quatre[0];
  // Each corner is compared with the last one kept, so A, A, B, C gives A, B, C.
  for (int i = 1; i < 4; ++i)
    if (!quatre[i].EstProcheDe(coins[n - 1])) coins[n++] = quatre[i];
  // The ring closes on itself: A, B, C, A loses its last corner and leaves 3.
  if (n > 1 && coins[n - 1].EstProcheDe(coins[0])) --n;
  // A, A, B, B leaves only 2 corners, which enclose nothing.
  if (n < 3) {
    Bug(675, __LINE__);
    return false;
  }
  return AjouterContourN(base, coins, n, a, brosse);
}
