// Picking and snapping in a database (render/CalageBase.h): the element filters, the searches
// for the element, the two segments or circles, the characteristic point, the point of an
// opening and the point along the line of sight under the cursor, and ChercherPntC, which turns
// a pointer position into a construction point. Every search walks the elements once by ID, the
// cheap tests first; it gives back the list's lock when the list was not locked on entry, except
// where said.
#include <cmath>

#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/InterFamille.h"
#include "database/PntC.h"
#include "database/ServicesElements.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/Viseur.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

constexpr double kLoin = 2e20;
constexpr uint32_t kClasseHuisserie = 0x80000000u;

// The construction-point table: one slot per source.
constexpr int kNbSources = 9;

// Whether every bit of mask is set (no mask: every element).
bool AMasque(const ElemBase* e, uint32_t mask) { return e->Is(mask); }

ServicesElements* Services() { return ServicesElements::Actifs(); }

// The section of a hidden-line result when it takes part in the hiding; none otherwise.
PrmCoupe* SectionQuiCache(PrmPers* prm) {
  return prm != nullptr && prm->IsCacheCoupe() ? &prm->GetCoupe() : nullptr;
}

// The line of sight through p: for a conic projection from the observer to p, otherwise along
// the viewing direction through p.
XDroiteInfinie LigneDeVisee(const Projection& proj, const XPoint3& p) {
  if (proj.EstDeTypeConique()) return XDroiteInfinie(proj.GetObsClic(), p);
  return XDroiteInfinie(p, proj.GetAxeVisee(p).GetDir());
}

// The line of sight in the projection's space as an origin O and a unit direction towards the
// cursor: from the observer for a conic projection, else from behind the cursor, outside the
// database's extent. (From far behind, at 5e19, the origin's coordinates could no longer tell O
// from O + u, and no opening was ever met along the line.)
void VueDepuisObservateur(BaseDD& base, const Projection& proj, const XPoint3& p, XPoint3* o,
                          XVecteur3* u) {
  const XPoint3 c = proj.Trav3ToProj3(p);
  if (proj.EstDeTypeConique()) {
    *o = proj.GetObsClic();
    *u = c - *o;
  } else {
    XVecteur3 dir = proj.GetAxeVisee(c).GetDir();
    const double n = dir.Norme();
    if (n > 0.0) dir = dir * (1.0 / n);
    XPoint3 mini, maxi;
    base.GetEncombrement(&mini, &maxi);
    const double recul = (maxi - mini).Norme() + (c - mini).Norme() + 100000.0;
    *o = c + dir * recul;
    *u = c - *o;
  }
  const double n = u->Norme();
  if (n > 0.0) *u = *u * (1.0 / n);
}

// A found point brought onto the working plane as the toggles ask.
XPoint3 SurPlan(const XPoint3& q, const XPlan& plan, bool vertical) {
  if (!vertical) return plan.Projette(q);
  XPoint3 out;
  return plan.Intersec(q, q + XVecteur3(0.0, 0.0, 1.0), out) ? out : q;
}

// Keeps the lock state of the database's list over a search.
class Verrou {
 public:
  explicit Verrou(BaseDD& base) : fBase(base), fVerrouille(base.IsLocked()) {}
  ~Verrou() {
    if (!fVerrouille && !fGarder) fBase.Unlock();
  }
  void Garder() { fGarder = true; }

 private:
  BaseDD& fBase;
  bool fVerrouille;
  bool fGarder = false;
};

}  // namespace

// =============================================================================================
// Filters: true skips the element

bool BlocSeul(ElemBase* e) { return e->GetType() != kTypeBloc; }
bool ContourSeul(ElemBase* e) {
  return e->GetType() != kTypeContour && e->GetType() != kTypeContourPiece;
}
bool ContourPieceSeul(ElemBase* e) { return e->GetType() != kTypeContourPiece; }
bool Acc2DSeul(ElemBase* e) { return e->GetType() != kTypeAccessoire2D; }
bool Acc3DSeul(ElemBase* e) {
  if (e->GetType() != kTypeHuisserie) return true;
  ServicesElements* services = Services();
  return services != nullptr && (services->ClasseAccessoire(e) & kClasseHuisserie) != 0;
}
bool CercleSeul(ElemBase* e) { return e->GetType() != kTypeCercle; }
bool SegmentSeul(ElemBase* e) { return e->GetType() != kTypeSegment3; }
bool SegmentBlocCercle(ElemBase* e) {
  const uint32_t t = e->GetType();
  return t != kTypeSegment3 && t != kTypeBloc && t != kTypeCercle;
}
bool SegmentOuCercle(ElemBase* e) {
  const uint32_t t = e->GetType();
  return t != kTypeSegment3 && t != kTypeCercle;
}
bool ElementAvecPlan(ElemBase* e) {
  switch (e->GetType()) {
    case kTypeTexte:
    case kTypeBloc:
    case kTypeCercle:
    case kTypeCotationL:
    case kTypeCotationA:
    case kTypeContour: return false;
    default: return true;
  }
}
bool UneCotation(ElemBase* e) { return (e->GetType() & 0xFF) != 12; }
bool UneCotationL(ElemBase* e) { return e->GetType() != kTypeCotationL; }
bool Visible(ElemBase* e) {
  if (e->GetType() == kTypeOuverture) return false;
  if (e->GetIDPere() != 0) return true;
  return !e->Is(kElemDessinable);
}

// =============================================================================================
// Searches by 3D distance

ElemBase* ChercherUn(BaseDD& base, XPoint3* p, double radius, uint32_t mask, FiltreElem filter) {
  Verrou verrou(base);
  ElemBase* meilleur = nullptr;
  double minimum = kLoin;
  const uint32_t nb = base.GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = base.GetElemBase(id);
    if (e == nullptr || (filter != nullptr && filter(e)) || !AMasque(e, mask)) continue;
    XPoint3 mini, maxi;
    if (!e->GetEncombrement(&mini, &maxi)) continue;
    if (p->x < mini.x - radius || p->x > maxi.x + radius || p->y < mini.y - radius ||
        p->y > maxi.y + radius || p->z < mini.z - radius || p->z > maxi.z + radius)
      continue;
    const double d = e->DistPtElem(p);
    if (d <= radius && d <= minimum) {
      minimum = d;
      meilleur = e;
    }
  }
  if (meilleur != nullptr) verrou.Garder();
  return meilleur;
}

int16_t ChercherDeuxSegCer(BaseDD& base, XPoint3* p, ElemBase** first, ElemBase** second,
                           double radius, uint32_t mask) {
  *first = nullptr;
  *second = nullptr;
  double d1 = radius, d2 = radius;
  const uint32_t nb = base.GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = base.GetElemBase(id);
    if (e == nullptr || SegmentOuCercle(e) || !AMasque(e, mask)) continue;
    const double d = e->DistPtElem(p);
    if (d < d1) {
      *second = *first;
      d2 = d1;
      *first = e;
      d1 = d;
    } else if (d < d2) {
      *second = e;
      d2 = d;
    }
  }
  return *first != nullptr && *second != nullptr ? 1 : 0;
}

ElemBase* ChercherEnfant(BaseDD&, ElemBase* owner, XPoint3* p, uint32_t type, double radius) {
  ElemBase* meilleur = nullptr;
  double minimum = radius;
  for (ElemBase* c : EnfantsDe(owner)) {
    if (c->GetType() != type) continue;
    const double d = c->DistPtElem(p);
    if (d < minimum) {
      minimum = d;
      meilleur = c;
    }
  }
  return meilleur;
}

// =============================================================================================
// Searches on screen

bool TrouvePt(BaseDD&, ElemBase* e, XPoint2* cursor, TDessin* device, double* best, XPoint3* out,
              uint32_t* id, int16_t* index) {
  bool trouve = false;
  XPoint3 q;
  for (uint32_t i = 0; e->GetPt(&q, i) == 0; ++i) {
    const XPoint2 s = device->Projette(q);
    const double d = std::fabs(s.x - cursor->x) + std::fabs(s.y - cursor->y);
    if (d < *best) {
      *best = d;
      *out = q;
      *id = e->GetID();
      *index = static_cast<int16_t>(i);
      trouve = true;
    }
  }
  return trouve;
}

bool ChercherPt(BaseDD& base, XPoint3* p, TDessin* device, XPoint3* out, uint32_t* id,
                int16_t* index, double radius) {
  Verrou verrou(base);
  const XDroiteInfinie visee = LigneDeVisee(*device->GetProj(), *p);
  XPoint2 curseur = device->Projette(*p);
  *out = *p;
  double meilleure = radius;
  bool trouve = false;
  const uint32_t nb = base.GetNbElem();
  for (uint32_t id1 = 1; id1 <= nb; ++id1) {
    ElemBase* e = base.GetElemBase(id1);
    if (e == nullptr || !e->Is(kElemDessinable) || e->GetIDPere() != 0 || e->GetIDMere() != 0)
      continue;
    XPoint3 centre;
    double rayon = 0.0;
    e->GetCentreRayonEncombrement(&centre, &rayon);
    if (!(visee.Distance(centre) < rayon)) continue;
    trouve |= TrouvePt(base, e, &curseur, device, &meilleure, out, id, index);
    for (ElemBase* c : EnfantsDe(e))
      if (!c->Is(kElemTardif))
        trouve |= TrouvePt(base, c, &curseur, device, &meilleure, out, id, index);
  }
  return trouve;
}

bool GetPtOuv(BaseDD& base, XPoint3* p, TDessin* device, XPoint3* out, uint32_t* id, int16_t* index,
              double radius) {
  Verrou verrou(base);
  XPoint2 curseur = device->Projette(*p);
  double meilleure = radius;
  bool trouve = false;
  const uint32_t nb = base.GetNbElem();
  for (uint32_t i = 1; i <= nb; ++i) {
    ElemBase* e = base.GetElemBase(i);
    if (e == nullptr || !e->Is(kElemDansClip) || e->GetType() != kTypeBloc) continue;
    for (ElemBase* o : EnfantsDe(e))
      if (o->GetType() == kTypeOuverture && o->Is(kElemCalqueEditable))
        trouve |= TrouvePt(base, o, &curseur, device, &meilleure, out, id, index);
  }
  return trouve;
}

bool GetPtOnOuv(BaseDD& base, XPoint3* p, TDessin* device, XPoint3* out, uint32_t* id,
                int16_t* face, int16_t* segment, double, uint8_t option, PrmPers* prm) {
  ServicesElements* services = Services();
  if (services == nullptr) return false;
  Verrou verrou(base);
  const Projection& proj = *device->GetProj();
  const bool conique = proj.EstDeTypeConique() != 0;
  XPoint3 o;
  XVecteur3 u;
  VueDepuisObservateur(base, proj, *p, &o, &u);
  const PrmCoupe* section = SectionQuiCache(prm);
  double meilleure = kLoin;
  bool trouve = false;
  const uint32_t nb = base.GetNbElem();
  for (uint32_t i = 1; i <= nb; ++i) {
    ElemBase* e = base.GetElemBase(i);
    if (e == nullptr || !e->Is(kElemDessinable) || e->GetType() != kTypeOuverture ||
        !e->Is(kElemCalqueEditable))
      continue;
    ElemBase* pere = e->GetIDPere() != 0 ? base.GetElemBase(e->GetIDPere()) : nullptr;
    if (pere == nullptr || !pere->Is(kElemDessinable)) continue;
    // Along a metre of the line: points a unit apart are one point to the line query, which then
    // met nothing. The distances come back in units.
    constexpr double kMetre = 100000.0;
    double t[32];
    const int32_t n = services->InterDroiteOuverture(e, o, o + u * kMetre, t, 32);
    for (int32_t k = 0; k < n; ++k) t[k] *= kMetre;
    bool arret = false;
    for (int32_t k = 0; k < n; ++k) {
      if (conique && t[k] < 0.0) continue;
      // Where the section cuts the volume away there is nothing to meet. The opening's volume
      // comes from the perspective services, which have no section form of its line query: each
      // hit is judged where it lies instead, so no entry on the section plane itself is offered
      // (the block's section form offers none either).
      if (section != nullptr && section->IsAffichable(o + u * t[k]) == kCodeCA) continue;
      if (option != 0 && services->PointDansOuverture(e, proj.DeplaceTravail(*p))) {
        meilleure = t[k] + 1.0;
        arret = true;
      }
      if (t[k] < meilleure) {
        XPoint3 q = o + u * t[k];
        *id = e->GetID();
        *face = static_cast<int16_t>(e->FaceProche(&q, nullptr, 0));
        *segment = static_cast<int16_t>(e->SegProche(&q, nullptr));
        meilleure = t[k];
        trouve = true;
      }
    }
    if (arret) break;
  }
  if (trouve) *out = o + u * meilleure;
  return trouve;
}

bool GetPtOnObj(BaseDD& base, XPoint3* p, TDessin* device, XPoint3* out, uint32_t* id,
                int16_t* face, int16_t* segment, double radius, FiltreElem filter,
                PrmPers* prm) {
  Verrou verrou(base);
  const Projection& proj = *device->GetProj();
  const bool conique = proj.EstDeTypeConique() != 0;
  XPoint3 mini, maxi;
  base.GetEncombrement(&mini, &maxi);
  Viseur viseur = proj.GetViseurProj(*p, radius, mini, maxi);
  const XPoint3 oeil = viseur.GetObservateur();
  const XPoint3 cible = viseur.GetCible();
  XVecteur3 u = cible - oeil;
  const double longueur = u.Norme();
  if (longueur > 0.0) u = u * (1.0 / longueur);
  viseur.CalculMasque();
  PrmCoupe* section = SectionQuiCache(prm);
  double profondeur = kLoin, rapportMin = 1.0;
  bool trouve = false;
  const uint32_t nb = base.GetNbElem();
  for (uint32_t i = 1; i <= nb; ++i) {
    ElemBase* e = base.GetElemBase(i);
    if (e == nullptr || (filter != nullptr && filter(e)) || !e->Is(kElemDessinable)) continue;
    const uint32_t type = e->GetType();
    if (type == kTypeBloc) {
      // The block and its family: the meshes that stand in for its faces are met along the line
      // as the block is. The line runs from the eye to the sight's target: the queries answer
      // distances from the eye, and two points a unit apart would be one point to them.
      double t[32];
      const int32_t n = section != nullptr ? FInterDroiteCoupe(*e, oeil, cible, t, 32, *section)
                                           : FInterDroite(*e, oeil, cible, t, 32);
      for (int32_t k = 0; k < n; ++k) {
        if ((conique && t[k] < 0.0) || !(t[k] < profondeur)) continue;
        XPoint3 q = oeil + u * t[k];
        *out = q;
        *face = static_cast<int16_t>(e->FaceProche(&q, nullptr, 0));
        *segment = static_cast<int16_t>(e->SegProche(&q, nullptr));
        *id = e->GetID();
        profondeur = t[k];
        trouve = true;
      }
    } else if (type == kTypeTexte) {
      XPlan plan;
      e->GetPlan(plan, 0);
      XPoint3 q;
      if (plan.EstVide() || !plan.Intersec(oeil, oeil + u, q)) continue;
      ServicesElements* services = Services();
      const double d = (q - oeil).Norme();
      if (services != nullptr && services->TexteContient(e, q) && d < profondeur) {
        *out = q;
        *face = *segment = 0;
        *id = e->GetID();
        profondeur = d;
        trouve = true;
      }
    } else if (type == kTypeContour || type == kTypeCotationL || type == kTypeCotationA ||
               type == kTypeSegment3 || type == kTypeCercle) {
      if (!e->IsInSight(viseur)) continue;
      XPoint3 q;
      e->GetPointProche(viseur, &q);
      const double distOeil = e->DistanceOeil(viseur);
      const double lat = e->DistanceLat(viseur);
      const double rapport = distOeil != 0.0 ? lat / distOeil : 1.0;
      if (rapport < rapportMin && lat < radius) {
        *out = q;
        *face = *segment = 0;
        *id = e->GetID();
        profondeur = distOeil;
        // A contour keeps the best ratio so far for the others to beat.
        if (type != kTypeContour) rapportMin = rapport;
        trouve = true;
      }
    }
  }
  return trouve;
}

// =============================================================================================
// The snap

bool PntCIsOK(BaseDD& base, PntC* c, double* distance, XPoint3* p, double radius, TDessin* device) {
  XPoint3 q;
  const int16_t status = c->GetPt(&q, &base);
  const XPoint2 a = device->Projette(q);
  const XPoint2 b = device->Projette(*p);
  *distance = std::hypot(a.x - b.x, a.y - b.y);
  return status == 0 && *distance <= radius;
}

int16_t ChercherPntC(BaseDD& base, TDessin* device, XPoint3* p, PntC* out, PrefSnap* prefs,
                     double radius, uint32_t mask, uint8_t option, FiltreElem filter,
                     PrmPers* prm) {
  out->Init(p);
  if (prefs == nullptr || prefs->fOption[PrefSnap::kSnap] == 0) return 0;
  Verrou verrou(base);
  const uint8_t* opt = prefs->fOption;
  const bool projeter = opt[PrefSnap::kSnapZ] != 0;
  const bool vertical = opt[PrefSnap::kSnapV] != 0;
  XPoint3 origine;
  XVecteur3 normale;
  device->GetPlanTravail(origine, normale);
  const XPlan plan(origine, normale);

  PntC table[kNbSources];
  int n = 0;
  double distance = 0.0;
  auto essayer = [&](const PntC& c) {
    PntC essai = c;
    if (PntCIsOK(base, &essai, &distance, p, radius, device)) table[n++] = essai;
  };
  auto garder = [&](const PntC& c) { table[n++] = c; };

  // Intersections of the two nearest segments or circles.
  if (opt[PrefSnap::kSnapX] != 0) {
    ElemBase *premier = nullptr, *second = nullptr;
    ChercherDeuxSegCer(base, p, &premier, &second, radius, mask);
    if (premier != nullptr && second != nullptr) {
      PntC c;
      c.Init(eIntersection, p, premier->GetID(), premier->CoinProche(p), second->GetID(),
             second->CoinProche(p));
      essayer(c);
    }
  }
  // The element under the cursor.
  ElemBase* e = nullptr;
  if (opt[PrefSnap::kSnapO] != 0 || opt[PrefSnap::kSnapExtremite] != 0 ||
      opt[PrefSnap::kSnapGreen1] != 0 || opt[PrefSnap::kSnapGreen2] != 0)
    e = ChercherUn(base, p, radius, mask, filter);
  if (e != nullptr && opt[PrefSnap::kSnapO] != 0) {
    PntC c;
    c.Init(eProche, p, e->GetID(), -2, 0, 0);
    essayer(c);
  }
  if (e != nullptr && opt[PrefSnap::kSnapExtremite] != 0) {
    PntC c;
    c.Init(eSommet, p, e->GetID(), e->CoinProche(p), 0, 0);
    essayer(c);
  }
  // Points found on screen or along the line of sight, brought onto the working plane when asked.
  auto trouve = [&](XPoint3 q, uint32_t id, int32_t mod, PntCType type) {
    if (projeter) q = SurPlan(q, plan, vertical);
    PntC c;
    c.Init(type, &q, id, mod, 0, 0, &normale, projeter ? 1 : 0, vertical ? 1 : 0);
    garder(c);
  };
  XPoint3 q;
  uint32_t id = 0;
  int16_t indice = 0, face = 0, segment = 0;
  if (opt[PrefSnap::kSnapP] != 0 && ChercherPt(base, p, device, &q, &id, &indice, radius))
    trouve(q, id, indice, eSommet);
  if (opt[PrefSnap::kReserve7] != 0 && GetPtOuv(base, p, device, &q, &id, &indice, radius))
    trouve(q, id, indice, eSommet);
  if (opt[PrefSnap::kReserve11] != 0 &&
      GetPtOnOuv(base, p, device, &q, &id, &face, &segment, radius, option, prm))
    trouve(q, id, face * 65536 + segment, eProche);
  if (opt[PrefSnap::kSnapL] != 0 &&
      GetPtOnObj(base, p, device, &q, &id, &face, &segment, radius, filter, prm))
    trouve(q, id, face * 65536 + segment, eProche);
  // The element under the cursor cut by the working plane: one of its edges, one of its faces.
  // An element with no edge across the plane (a flat mesh in a parallel working plane answers -1)
  // offers no edge to cut: -1 is no edge number to keep.
  if (e != nullptr && opt[PrefSnap::kSnapGreen1] != 0) {
    const int32_t arete = e->SegProche(p, device);
    PntC c;
    c.Init(eCoupeSegment, p, e->GetID(), arete, 0, 0, &normale);
    if (arete >= 0) garder(c);
  }
  if (e != nullptr && opt[PrefSnap::kSnapGreen2] != 0) {
    PntC c;
    c.Init(eCoupeFace, p, e->GetID(), e->FaceProche(p, device, 0), 0, 0, &normale);
    garder(c);
  }
  if (n == 0) return 0;

  // The candidate nearest the reference point; the first one on a tie.
  const XPoint3 reference = projeter ? SurPlan(*p, plan, vertical) : *p;
  double minimum = kLoin;
  int garde = 0;
  for (int k = 0; k < n; ++k) {
    XPoint3 r;
    table[k].GetPt(&r, &base);
    const double d = (r - reference).Norme();
    if (d < minimum) {
      minimum = d;
      garde = k;
    }
  }
  *out = table[garde];
  return 1;
}
