// Start-up of the building elements and the joint cores: the tables through which the database
// reaches blocks and multi-faces are filled here, in one call.
#include "elements/building/Building.h"

#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/Raccord.h"
#include "elements/building/Accessoire.h"
#include "elements/building/Accessoire2D.h"
#include "elements/building/Bloc.h"
#include "elements/building/MultiFace.h"
#include "elements/building/Ouv.h"
#include "geometry/PVX.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"

// Joins blocks by moving their end faces onto a shared plane, and answers the database's requests
// on elements it knows only as ElemBase. Each ServicesBatiment method first narrows the element by
// its type code, then calls the concrete class; for another kind it passes the call to
// ServicesElements, does nothing or returns false. BuildingAtLaunch fills the registration tables
// and installs the drawers. The joint cores work on blocks already narrowed, so the methods of the
// same name check the types before calling them.
bool IntersectionBlocT(Bloc* a, Bloc* b, int16_t fa, int16_t fb) {
  XPlan plan;
  b->GetPlan(plan, static_cast<uint32_t>(fb & 0xFF));
  return a->AjusteSurPlan(&plan, static_cast<int16_t>(fa & 0xFF), 1);
}

namespace {

// Intersects the planes of one face from each block. False means the two planes give no line, as
// when they are parallel; d has been overwritten by then.
bool Rencontre(const Bloc* a, int16_t fa, const Bloc* b, int16_t fb, XDroite* d) {
  XPlan pa, pb;
  a->GetPlan(pa, static_cast<uint32_t>(fa));
  b->GetPlan(pb, static_cast<uint32_t>(fb));
  d->Init(pa, pb);
  return !d->EstVide();
}

}  // namespace

// Outline, with e1/s1 the end and side bytes of the first face number and e2/s2 of the second:
//   1. D1 = side s1 of a meets side s2 of b; D2 = the opposite sides meet; mitre M through both;
//   2. when the far ends of both blocks lie on the same side of M it is the other diagonal:
//      D1 = s1 meets opposite(s2), D2 = opposite(s1) meets s2, and the side kept is opposite(s1);
//   3. end faces e1 and e2 go onto M.
bool IntersectionBlocL(Bloc* a, Bloc* b, int16_t* fa, int16_t* fb) {
  // The low byte is the end face and the next byte the side: 517 (0x0205) gives e1 = 5 and s1 = 2.
  // Masking after the shift drops the sign bits of a negative number, so the test below needs an
  // upper bound only.
  const int16_t e1 = static_cast<int16_t>(*fa & 0xFF), s1 = static_cast<int16_t>((*fa >> 8) & 0xFF);
  const int16_t e2 = static_cast<int16_t>(*fb & 0xFF), s2 = static_cast<int16_t>((*fb >> 8) & 0xFF);
  if (e1 > 5 || s1 > 5 || e2 > 5 || s2 > 5) return false;
  const int16_t os1 = BlocGeo::GetFaceOppose(s1), os2 = BlocGeo::GetFaceOppose(s2);
  XDroite d1, d2;
  if (!Rencontre(a, s1, b, s2, &d1) || !Rencontre(a, os1, b, os2, &d2)) return false;
  XPlan mitre;
  // Two points of d1, 1000 apart, and one of d2 fix the plane that holds both lines.
  mitre.Init(d1.GetPoint(0.0), d1.GetPoint(1000.0), d2.GetPoint());
  XPoint3 p1, p2;
  XVecteur3 n;
  // The faces opposite the joined ends give a point at each block's far end; the normal is not
  // used.
  a->GetPlanCN(BlocGeo::GetFaceOppose(e1), &p1, &n);
  b->GetPlanCN(BlocGeo::GetFaceOppose(e2), &p2, &n);
  int16_t garde = s1;
  // The mitre has to part the two blocks. Take a along +x with sides y = ±1 and b along +y with
  // sides x = ±1: the diagonal y = -x leaves the far ends (10,0) and (0,10) on one side, so the
  // sides are paired again and y = x, which parts them, is used.
  if (mitre.Sens(p1) == mitre.Sens(p2)) {
    if (!Rencontre(a, s1, b, os2, &d1) || !Rencontre(a, os1, b, s2, &d2)) return false;
    mitre.Init(d1.GetPoint(0.0), d1.GetPoint(1000.0), d2.GetPoint());
    garde = os1;
  }
  // Three points in line give no plane; leaving here comes before either block is touched.
  if (mitre.EstVide()) return false;
  // The corners are saved because a may already be trimmed when the trim of b fails; both blocks
  // are then put back.
  XPoint3 ab[4], ah[4], bb[4], bh[4];
  a->GetCoins(ab, ah);
  b->GetCoins(bb, bh);
  // The face number is written only once both trims succeed: side 2 kept with end 5 gives 5 + 256
  // * 2 = 517. The number of b is never changed.
  if (a->AjusteSurPlan(&mitre, e1, 1) && b->AjusteSurPlan(&mitre, e2, 1)) {
    *fa = static_cast<int16_t>(e1 + 256 * garde);
    return true;
  }
  a->SetPtBasHaut(ab, ah);
  b->SetPtBasHaut(bb, bh);
  return false;
}

namespace {

// Null for a null element or another type, so callers need one test only; the type code is what
// justifies the cast.
Bloc* EnBloc(ElemBase* e) {
  return e != nullptr && e->GetType() == kTypeBloc ? static_cast<Bloc*>(e) : nullptr;
}

// A block or an opening: the face edits of the opening actions work on either.
BlocGeo* EnBlocGeo(ElemBase* e) {
  // Each branch casts to the concrete class first and lets the compiler convert that to BlocGeo.
  if (e == nullptr) return nullptr;
  if (e->GetType() == kTypeBloc) return static_cast<Bloc*>(e);
  if (e->GetType() == kTypeOuverture) return static_cast<Ouv*>(e);
  return nullptr;
}

MultiFace* EnMultiFace(ElemBase* e) {
  return e != nullptr && e->GetType() == kTypeMultiFace ? static_cast<MultiFace*>(e) : nullptr;
}

}  // namespace

// Every registration runs even after one has failed, as the results are joined with OR; a non-zero
// status tells that something failed, not which.
int16_t BuildingAtLaunch() {
  int16_t status = EnregistrerBloc();
  status |= EnregistrerMultiFace();
  status |= EnregistrerAccessoire3D();
  status |= EnregistrerAccessoire2D();
  InstallerDessinBatiment();
  status |= EnregistrerOuv();
  InstallerDessinMultiFace();
  return status;
}

// ---- ServicesBatiment ----

bool ServicesBatiment::IntersectionBlocT(ElemBase* a, ElemBase* b, int16_t fa, int16_t fb) {
  Bloc *ba = EnBloc(a), *bb = EnBloc(b);
  // The leading :: is needed: without it the member itself would be found, accept the Bloc
  // pointers as ElemBase and call itself without end.
  return ba != nullptr && bb != nullptr && ::IntersectionBlocT(ba, bb, fa, fb);
}

bool ServicesBatiment::IntersectionBlocL(ElemBase* a, ElemBase* b, int16_t* fa, int16_t* fb) {
  Bloc *ba = EnBloc(a), *bb = EnBloc(b);
  return ba != nullptr && bb != nullptr && ::IntersectionBlocL(ba, bb, fa, fb);
}

void ServicesBatiment::VisibiliteON(ElemBase* e, uint32_t bits) {
  // An element that is not a block is passed over in silence here, as in the three methods that
  // follow.
  if (Bloc* b = EnBloc(e)) b->VisibiliteON(bits);
}

void ServicesBatiment::VisibiliteOFF(ElemBase* e, uint32_t bits) {
  if (Bloc* b = EnBloc(e)) b->VisibiliteOFF(bits);
}

void ServicesBatiment::VisibiliteFaceON(ElemBase* e, int16_t face) {
  if (Bloc* b = EnBloc(e)) b->VisibiliteFaceON(face);
}

void ServicesBatiment::VisibiliteFaceOFF(ElemBase* e, int16_t face) {
  if (Bloc* b = EnBloc(e)) b->VisibiliteFaceOFF(face);
}

bool ServicesBatiment::BlocIsCoherent(ElemBase* e) {
  Bloc* b = EnBloc(e);
  return b != nullptr ? b->IsCoherent() : ServicesElements::BlocIsCoherent(e);
}

void ServicesBatiment::BlocGetPtBasHaut(ElemBase* e, XPoint3* bas, XPoint3* haut) {
  // For another kind of element bas and haut are not written, so the caller must not count on them
  // being filled.
  if (Bloc* b = EnBloc(e)) b->GetPtBasHaut(bas, haut);
}

void ServicesBatiment::BlocAjusteSurPlan(ElemBase* e, XPlan* plan, int16_t face) {
  if (Bloc* b = EnBloc(e)) b->AjusteSurPlan(plan, face, 0);
}

int16_t ServicesBatiment::Elargir(ElemBase* e, XPoint3* p, double d, int16_t face, uint8_t mode) {
  // Openings are accepted as well as blocks, here and in ElargirSym and Dep4Faces; the other edits
  // take blocks only and hand an opening to the base class.
  BlocGeo* b = EnBlocGeo(e);
  return b != nullptr ? b->Elargir(p, d, face, mode)
                      : ServicesElements::Elargir(e, p, d, face, mode);
}

int16_t ServicesBatiment::ElargirSym(ElemBase* e, XPoint3* p, int16_t face) {
  BlocGeo* b = EnBlocGeo(e);
  return b != nullptr ? b->ElargirSym(p, face) : ServicesElements::ElargirSym(e, p, face);
}

int16_t ServicesBatiment::ForceLargeur(ElemBase* e, double largeur, int16_t face) {
  Bloc* b = EnBloc(e);
  return b != nullptr ? b->ForceLargeur(largeur, face)
                      : ServicesElements::ForceLargeur(e, largeur, face);
}

int16_t ServicesBatiment::ForceLargeurSym(ElemBase* e, double largeur, int16_t face) {
  Bloc* b = EnBloc(e);
  return b != nullptr ? b->ForceLargeurSym(largeur, face)
                      : ServicesElements::ForceLargeurSym(e, largeur, face);
}

int16_t ServicesBatiment::Dep4Faces(ElemBase* e, XPoint3* p1, XPoint3* p2) {
  BlocGeo* b = EnBlocGeo(e);
  return b != nullptr ? b->Dep4Faces(p1, p2) : ServicesElements::Dep4Faces(e, p1, p2);
}

int16_t ServicesBatiment::ChangeCoin(ElemBase* e, XPoint3* p, int16_t coin) {
  Bloc* b = EnBloc(e);
  return b != nullptr ? b->ChangeCoin(p, coin) : ServicesElements::ChangeCoin(e, p, coin);
}

int16_t ServicesBatiment::RotFacePoint(ElemBase* e, XPoint3* p, int16_t a, int16_t f) {
  Bloc* b = EnBloc(e);
  return b != nullptr ? b->RotFace(p, a, f) : ServicesElements::RotFacePoint(e, p, a, f);
}

int16_t ServicesBatiment::RotFaceAngle(ElemBase* e, double* angle, int16_t a, int16_t f) {
  Bloc* b = EnBloc(e);
  // The pointer type picks the RotFace overload: a double here, a point in RotFacePoint.
  return b != nullptr ? b->RotFace(angle, a, f) : ServicesElements::RotFaceAngle(e, angle, a, f);
}

int16_t ServicesBatiment::ForceFaceAng(ElemBase* e, double* angle, int16_t a, int16_t f,
                                       uint8_t mode) {
  Bloc* b = EnBloc(e);
  return b != nullptr ? b->ForceFaceAng(angle, a, f, mode)
                      : ServicesElements::ForceFaceAng(e, angle, a, f, mode);
}

int16_t ServicesBatiment::GetTypeMF(ElemBase* e) {
  MultiFace* m = EnMultiFace(e);
  return m != nullptr ? m->GetTypeMF() : ServicesElements::GetTypeMF(e);
}

uint32_t ServicesBatiment::ClasseAccessoire(ElemBase* e) {
  if (e == nullptr || e->GetType() != kTypeAccessoire3D)
    return ServicesElements::ClasseAccessoire(e);
  // The mask keeps only the class bits of the flag word; the other flags must not reach the
  // caller.
  return e->GetFlag() & kAccHuisserie;
}

uint32_t ServicesBatiment::LireBibID(ElemBase* e) {
  if (e == nullptr || e->GetType() != kTypeAccessoire3D) return ServicesElements::LireBibID(e);
  return static_cast<Accessoire*>(e)->GetBibID();
}

void ServicesBatiment::RecalculAcc2(BaseDD* base, uint32_t id) {
  if (base == nullptr) return;
  // The records stay locked while the drawing reads its library and refills its sub-base.
  ElemBase* e = base->GetElemBase(id);
  // The id may name nothing, another kind or a killed element; each is left alone, but the
  // unlocking below still runs.
  if (e != nullptr && e->GetType() == kTypeAccessoire2D && !e->Is(kElemTue)) {
    static_cast<Accessoire2D*>(e)->RecalculPers();
    e->FlagON(kElemListeGL);
    // The extent is measured after the recomputation, since it depends on the new content.
    e->CalculEncombrement();
  }
  // The records are no longer held from here on, so e must not be used below.
  base->Unlock();
}

bool ServicesBatiment::MultiFaceIsCoherent(ElemBase* e) {
  MultiFace* m = EnMultiFace(e);
  return m != nullptr ? m->IsCoherent() : ServicesElements::MultiFaceIsCoherent(e);
}

namespace {

// Whether a piece of segment a-b lies on the hidden side of every plane moved out by `marge`.
bool PieceDedans(XPoint3 a, XPoint3 b, const XPlan* plans, int n, double marge) {
  // The part of a-b still inside runs from t0 to t1, with a at 0 and b at 1; each plane can only
  // shorten it.
  double t0 = 0.0, t1 = 1.0;
  for (int i = 0; i < n; ++i) {
    const double da = plans[i].DistanceAlgebrique(a) - marge;
    const double db = plans[i].DistanceAlgebrique(b) - marge;
    if (da > 0.0 && db > 0.0) return false;
    if (da <= 0.0 && db <= 0.0) continue;
    // One distance is positive and the other is not, so the divisor cannot be zero. With da = 2
    // and db = -6, t = 0.25: the segment enters there and t0 rises to it; when b is the outer end,
    // t lowers t1 instead.
    const double t = da / (da - db);
    if (da > 0.0) {
      if (t > t0) t0 = t;
    } else if (t < t1) {
      t1 = t;
    }
    // The test is strict, so a piece reduced to a single point still counts as inside.
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

bool ServicesBatiment::OuvertureHorsPere(ElemBase* e, ElemBase* pere) {
  Bloc* bloc = EnBloc(pere);
  if (e == nullptr || e->GetType() != kTypeOuverture || bloc == nullptr) return false;
  const auto* ouv = static_cast<const Ouv*>(e);
  XPlan plans[6];
  bloc->CalculFaceS(plans);
  // PieceDedans needs the block's interior on the negative side of all six planes, so they are
  // turned before any edge is tested.
  bloc->MakeCachCentre(plans);
  const double marge = PVX::GetEpsilon();
  for (int16_t k = 0; k < 12; ++k) {
    int16_t i = 0, j = 0;
    BlocGeo::GetCoinsSeg(k, &i, &j);
    XPoint3 a, b;
    ouv->GetPt8(&a, static_cast<uint32_t>(i));
    ouv->GetPt8(&b, static_cast<uint32_t>(j));
    // One edge with a piece inside settles the answer, even if both its ends are outside. An edge
    // lying flush on a face has distance 0, less than the margin, and so counts as inside.
    if (PieceDedans(a, b, plans, 6, marge)) return false;
  }
  return true;
}
