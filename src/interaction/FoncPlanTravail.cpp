// The working-plane tools and the section-plane tool. Each one-shot tool changes the working plane
// of its view's drawing device (its current projection's plane) and redraws the main view; all but
// the side chooser and the three-point tool first keep the plane they replace, for the swap
// command.
#include "interaction/FoncPlanTravail.h"

#include <cmath>

#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/Photo.h"
#include "elements/building/BlocGeo.h"
#include "foundation/FourCC.h"
#include "foundation/Palette.h"
#include "geometry/Geo3D.h"
#include "geometry/XPlan.h"
#include "interaction/FoncDefineGrid.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

// The snap set of the tools that point at a surface: snapping on, points on the elements seen
// along the line of sight, nothing else.
constexpr uint32_t kSnapSurface = 34;
// The elements ChercherUn considers (selectable, drawable, visible, alive, in the drawing).
constexpr uint32_t kMasqueElements = 2016;

double Rayon(TKivDoc* doc, const TDessin& d) {
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  if (prefs == nullptr || prefs->fSelectParam == nullptr) return 0.0;
  return prefs->fSelectParam->GetRayonCalage(d.GetNum(), d.GetDen());
}

// The element point near p on the view (a vertex, an end), or p itself.
XPoint3 PointSous(BaseDD* base, TDessin& d, XPoint3 p, double rayon) {
  if (base == nullptr || d.GetProj() == nullptr) return p;
  XPoint3 q = p;
  uint32_t id = 0;
  int16_t indice = 0;
  if (!ChercherPt(*base, &p, &d, &q, &id, &indice, rayon)) q = p;
  return q;
}

}  // namespace

bool PlanTravailDeChant(const TDessin& d, const XPoint2& v) {
  const Projection* proj = d.GetProj();
  if (proj == nullptr) return false;
  XPoint3 o;
  XVecteur3 w;
  d.GetPlanTravail(o, w);
  XVecteur3 visee = proj->GetAxeVisee(proj->Proj2ToProj3(v)).GetDir();
  if (w.Norme() == 0.0 || visee.Norme() == 0.0) return false;
  w.Normer(1.0);
  visee.Normer(1.0);
  return std::fabs(w * visee) < 1e-6;
}

namespace {

// Whether a click at the view point v could not be carried onto the working plane, which the line
// of sight through v runs along (an elevation with a horizontal working plane): the point p it was
// given then does not show at v, and says nothing of where the user pointed.
bool HorsDeLaVisee(const TDessin& d, const XPoint2& v, const XPoint3& p, double rayon) {
  if (!PlanTravailDeChant(d, v)) return false;
  const XPoint2 montre = d.GetProj()->Projette(p);
  return std::hypot(montre.x - v.x, montre.y - v.y) > rayon;
}

// The working plane keeps its origin; its normal is oriented by the drag from a to b. Drags are
// measured on the view points (the pointer as it was on the view), not on the points snapped onto
// the working plane: a plane seen edge-on, as a wall's side is in plan, brings every pointer
// position onto one point and would lose the drag.
void Orienter(TDessin& d, const XPoint2& a, const XPoint2& b) {
  XPoint3 o;
  XVecteur3 n;
  d.GetPlanTravail(o, n);
  d.SetPlanTravail(o, FonctionT::CalculNewVecNormal(&d, a, b));
}

// The normal as the drag from `depuis` to the pointer's view point would orient it, drawn at the
// pointer's point, as long as half the sum of the grid's steps.
void FlecheNormale(TDessin& d, TKivDoc* doc, const XPoint2& depuis, const XPoint2& vue,
                   const XPoint3& pointeur) {
  if (d.GetProj() == nullptr) return;
  XVecteur3 v = FonctionT::CalculNewVecNormal(&d, depuis, vue);
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  if (prefs != nullptr && prefs->fTrame != nullptr) {
    const double pas = (prefs->fTrame->fPasX.Get() + prefs->fTrame->fPasY.Get()) / 2;
    if (pas > 0) v.Normer(pas);
  }
  d.DrawVecteur(&pointeur, &v);
}

}  // namespace

// ---- FoncChoixGreen

FoncChoixGreen::FoncChoixGreen(uint32_t commande) : FonctionEtat(commande) {
  fNbClicks = 1;
  fMemePoint = 1;
  fUseMouseUp = 1;
  fFiltre = ElementAvecPlan;
}

FoncChoixGreen::FoncChoixGreen() : FonctionEtat(0) {
  fNbClicks = 2;
  fMemePoint = 1;
  fUseMouseUp = 1;
}

bool FoncChoixGreen::AvecSnapSpecial(uint32_t* masque) {
  if (fCommande != kFaceCalee && fCommande != kMedianeCalee) return false;
  if (masque != nullptr) *masque = kSnapSurface;
  return true;
}

void FoncChoixGreen::Reticule(XPoint3& point) {
  FonctionEtat::Reticule(point);
  TDessin* d = GetDessin();
  if (fEtape == 1 && d != nullptr) FlecheNormale(*d, fDoc, fPosClic, GetLastPntP(), point);
}

// The press (one click needed): the element under it, the plane of its face or its own plane; the
// tool then waits for the release as its second click. The release orients the normal.
int16_t FoncChoixGreen::Do() {
  TDessin* d = GetDessin();
  if (fEtape >= 2) {
    fEtape = 0;
    fNbClicks = 1;
    if (d != nullptr) Orienter(*d, fPosClic, GetLastPntP());
    return 0;
  }
  if (d == nullptr || fBase == nullptr || d->GetProj() == nullptr) {
    fEtape = 0;
    return -1;
  }
  XPoint3 p(0, 0, 0);
  GetPnt3(&p, 1);
  const bool calee = fCommande == kFaceCalee || fCommande == kMedianeCalee;
  const bool mediane = fCommande == kMediane || fCommande == kMedianeCalee;
  ElemBase* e = nullptr;
  int32_t face = -1;
  XPoint2 v;
  if (calee) {
    // The element and the face the press snapped onto.
    const PntC c = GetPntC(1);
    if (c.GetId1() != 0) e = fBase->GetElemBase(c.GetId1());
    face = static_cast<int32_t>(static_cast<uint32_t>(c.GetMod1()) >> 16);
  } else if (GetPntP(&v, 1) != nullptr && HorsDeLaVisee(*d, v, p, Rayon(fDoc, *d))) {
    // The block the line of sight through the click meets first, and the face it enters there.
    XPoint3 q = d->GetProj()->Proj2ToProj3(v), sur;
    uint32_t id = 0;
    int16_t f = -1, segment = -1;
    if (GetPtOnObj(*fBase, &q, d, &sur, &id, &f, &segment, Rayon(fDoc, *d), BlocSeul) && id != 0) {
      e = fBase->GetElemBase(id);
      p = sur;
      face = f;
    }
  } else {
    e = ChercherUn(*fBase, &p, Rayon(fDoc, *d), kMasqueElements, ElementAvecPlan);
  }
  const bool faceConnue = face >= 0 || calee;
  if (e == nullptr) {
    fBase->Unlock();
    fEtape = 0;
    return -1;
  }
  if (e->GetType() == kTypeBloc) {
    const auto* bloc = static_cast<const BlocGeo*>(e);
    if (!faceConnue) face = e->FaceProche(&p, d, 0);
    if (face < 0 || face > 5) {
      fBase->Unlock();
      fEtape = 0;
      return -1;
    }
    d->ChangeOldGreen();
    XPoint3 origine;
    XVecteur3 normale;
    bloc->GetPlanCN(static_cast<int16_t>(face), &origine, &normale);
    if (mediane) {
      // Half-way to the opposite face, the normal the difference of the two.
      const int16_t c = face == 4 ? 5 : face == 5 ? 4 : static_cast<int16_t>((face + 2) % 4);
      XPoint3 oc;
      XVecteur3 nc;
      bloc->GetPlanCN(c, &oc, &nc);
      origine = Milieu(origine, oc);
      normale = normale - nc;
    }
    if (face == 4) normale = -normale;
    d->SetPlanTravail(origine, normale);
  } else {
    XPlan plan;
    e->GetPlan(plan, 0);
    if (!plan.EstVide()) {
      d->ChangeOldGreen();
      d->SetPlanTravail(plan.GetOrigine(), plan.GetNormal());
    }
  }
  fBase->Unlock();
  fNbClicks = 2;
  GetPntP(&fPosClic, 1);
  return 0;
}

// ---- FoncChoixGreenPer

FoncChoixGreenPer::FoncChoixGreenPer(uint32_t commande) : FonctionEtat(commande) {
  fNbClicks = 3;
}

void FoncChoixGreenPer::Reticule(XPoint3& point) {
  TDessin* d = GetDessin();
  if (fEtape == 0 || d == nullptr) {
    FonctionEtat::Reticule(point);
    return;
  }
  if (fEtape == 1) {
    XPoint3 premier = point;
    GetPnt3(&premier, 1);
    d->StartPath();
    d->DrawSeg(premier, point, 1);
    d->EndPath();
    return;
  }
  FlecheNormale(*d, fDoc, fPosClic, GetLastPntP(), point);
}

// The plane through click 1 that holds the direction to click 2 and is perpendicular to the
// working plane, its normal facing the viewer. Two clicks on one point, or a direction along the
// working plane's normal, give no such plane: the plane stays and the release is not taken.
int16_t FoncChoixGreenPer::Do2() {
  const int16_t r = FonctionEtat::Do2();
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr) return r;
  d->ChangeOldGreen();
  XPoint3 o;
  XVecteur3 w, np;
  d->GetPlanTravail(o, w);
  d->GetPlanProj(o, np);
  XPoint3 a(0, 0, 0), b(0, 0, 0);
  GetPnt3(&a, 1);
  GetPnt3(&b, 2);
  XVecteur3 dir = b - a;
  dir.Normer0(1.0);
  if (dir.EstVide()) return r;
  XVecteur3 n = w ^ dir;
  n.Normer0(1.0);
  if (n.EstVide()) return r;
  if (np * n < 0) n = -n;
  d->SetPlanTravail(a, n);
  GetPntP(&fPosClic, 2);
  fMemePoint = 1;
  fUseMouseUp = 1;
  return r;
}

int16_t FoncChoixGreenPer::Do3() {
  const int16_t r = FonctionEtat::Do3();
  if (TDessin* d = GetDessin()) Orienter(*d, fPosClic, GetLastPntP());
  return r;
}

int16_t FoncChoixGreenPer::Do() {
  fEtape = 0;
  return 0;
}

// ---- FoncChoixGreenH

FoncChoixGreenH::FoncChoixGreenH(uint32_t commande) : FonctionEtat(commande) { fNbClicks = 1; }

int16_t FoncChoixGreenH::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr) return -1;
  XPoint3 p(0, 0, 0);
  GetPnt3(&p, 1);
  const XPoint3 q = PointSous(fBase, *d, p, Rayon(fDoc, *d));
  d->ChangeOldGreen();
  XPoint3 o;
  XVecteur3 n;
  d->GetPlanTravail(o, n);
  if (fCommande == kHorizontal) n = XVecteur3(0, 0, 1);
  d->SetPlanTravail(q, n);
  return 0;
}

// ---- FoncChoixSensGreen

FoncChoixSensGreen::FoncChoixSensGreen() { fCommande = kCommande; }

bool FoncChoixSensGreen::AvecSnapSpecial(uint32_t* masque) {
  if (masque != nullptr) *masque = kSnapSurface;
  return true;
}

void FoncChoixSensGreen::Reticule(XPoint3& point) {
  FonctionEtat::Reticule(point);
  TDessin* d = GetDessin();
  XPoint2 depuis(0, 0);
  if (fEtape == 1 && d != nullptr && GetPntP(&depuis, 1) != nullptr)
    FlecheNormale(*d, fDoc, depuis, GetLastPntP(), point);
}

// The plane keeps its place; its normal turns.
int16_t FoncChoixSensGreen::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr) return -1;
  XPoint2 a(0, 0), b(0, 0);
  GetPntP(&a, 1);
  GetPntP(&b, 2);
  Orienter(*d, a, b);
  return 0;
}

// ---- FoncGreen3Pt

FoncGreen3Pt::FoncGreen3Pt() {
  fCommande = kCommande;
  fNbClicks = 3;
  fMemePoint = 0;
  fUseMouseUp = 0;
}

bool FoncGreen3Pt::AvecSnapSpecial(uint32_t* masque) {
  if (masque != nullptr) *masque = kSnapSurface;
  return true;
}

void FoncGreen3Pt::Reticule(XPoint3& point) {
  FonctionEtat::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr) return;
  if (fEtape < 3) {
    const XPoint3 q = PointSous(fBase, *d, point, Rayon(fDoc, *d));
    d->StartPath();
    d->DrawMarker(&q, 3, ColorFromClut(0));
    d->EndPath();
  } else {
    XPoint2 depuis(0, 0);
    GetPntP(&depuis, 3);
    FlecheNormale(*d, fDoc, depuis, GetLastPntP(), point);
  }
}

// After the third press: the plane through the three element points, at the third; the release of
// that press (a fourth click) orients its normal. Points in a line are refused: the plane stays.
int16_t FoncGreen3Pt::Do() {
  TDessin* d = GetDessin();
  if (fEtape >= 4) {
    fNbClicks = 3;
    fMemePoint = 0;
    fUseMouseUp = 0;
    fEtape = 0;
    XPoint2 a(0, 0), b(0, 0);
    GetPntP(&a, 3);
    GetPntP(&b, 4);
    if (d != nullptr) Orienter(*d, a, b);
    return 0;
  }
  if (d == nullptr || d->GetProj() == nullptr) {
    fEtape = 0;
    return -1;
  }
  const double rayon = Rayon(fDoc, *d);
  XPoint3 a[3];
  for (uint32_t i = 0; i < 3; ++i) {
    XPoint3 p(0, 0, 0);
    GetPnt3(&p, i + 1);
    a[i] = PointSous(fBase, *d, p, rayon);
  }
  const XVecteur3 u = a[0] - a[2], v = a[1] - a[2];
  const XVecteur3 normale = u ^ v;
  // Within a billionth of a radian of a line, the points make no plane.
  if (normale.EstVide() || normale.Norme() <= 1e-9 * u.Norme() * v.Norme()) {
    fEtape = 0;
    return -1;
  }
  d->SetPlanTravail(a[2], normale);
  fNbClicks = 4;
  fMemePoint = 1;
  fUseMouseUp = 1;
  return 0;
}

// ---- FoncCoup

FoncCoup::FoncCoup(uint32_t commande) : FoncChoixGreenPer(commande) {}

// The view left the tool's slot (the plan was chosen, which takes back a plane seen from above):
// turning that plane face-on would show a horizontal section, without the frames and furniture
// the plan shows, where the user clicked in the plan. The press is the first click of a new
// plane instead.
int16_t FoncCoup::DoMouseDown() {
  TDessin* d = GetDessin();
  if (fEtape == fNbClicks && d != nullptr && d->GetIndexPhoto() != Emplacement()) {
    fEtape = 0;
    fMemePoint = 0;
    fUseMouseUp = 0;
  }
  return FoncChoixGreenPer::DoMouseDown();
}

// The camera looks at the working plane from the side its normal faces, at the view's scale and
// centre. The step stays at its last click, so that each later click orients the plane anew.
int16_t FoncCoup::Do() {
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr) return -1;
  XPoint3 o;
  XVecteur3 n;
  d->GetPlanTravail(o, n);
  const Photo camera(o, o + n, d->GetNum(), d->GetDen(), d->GetCentre());
  d->SelectPhoto(Emplacement(), camera);
  if (fDoc != nullptr) {
    for (uint32_t item : {FourCC("clpn"), FourCC("clpc"), FourCC("clps")})
      fDoc->UpdatePalKiV(static_cast<int16_t>(TKivDoc::kPalettePlan), item);
    fDoc->UpdateScrolls();
  }
  return 0;
}

// ---- The plan's working plane

namespace {

// The working plane holds the direction of view: no line of sight meets it in one point.
bool VuDeChant(const TDessin& d) {
  XPoint3 o, t;
  XVecteur3 n, v;
  d.GetPlanTravail(o, n);
  d.GetPlanProj(t, v);
  const double nn = n.Norme(), vv = v.Norme();
  return nn == 0 || vv == 0 || std::fabs(n * v) <= 1e-6 * nn * vv;
}

}  // namespace

void PlanTravailDuPlan(TKivDoc& doc, TDessin& d) {
  if (d.GetProj() == nullptr || !VuDeChant(d)) return;
  d.PermuteGreen();
  if (!VuDeChant(d)) return;
  d.PermuteGreen();
  doc.ChangePlanTrv(32220, &d);
}

// ---- Registration

void EnregistrerPlanTravail() {
  RegistreCommandes& registre = RegistreCommandes::Instance();
  constexpr auto kDessins = RegistreCommandes::Documents::kDessins;
  for (int16_t c : {FoncChoixGreen::kFace, FoncChoixGreen::kMediane, FoncChoixGreen::kFaceCalee,
                    FoncChoixGreen::kMedianeCalee})
    registre.Outil(c, [](int16_t n) { return new FoncChoixGreen(static_cast<uint32_t>(n)); },
                   kDessins);
  registre.Outil(
      FoncChoixGreenPer::kCommande,
      [](int16_t n) { return new FoncChoixGreenPer(static_cast<uint32_t>(n)); }, kDessins);
  registre.Outil(FoncGreen3Pt::kCommande, [](int16_t) { return new FoncGreen3Pt(); }, kDessins);
  registre.Outil(FoncChoixSensGreen::kCommande, [](int16_t) { return new FoncChoixSensGreen(); },
                 kDessins);
  for (int16_t c : {FoncChoixGreenH::kHorizontal, FoncChoixGreenH::kParallele})
    registre.Outil(c, [](int16_t n) { return new FoncChoixGreenH(static_cast<uint32_t>(n)); },
                   kDessins);
  for (int16_t c : {FoncCoup::kSection, FoncCoup::kCoupe})
    registre.Outil(c, [](int16_t n) { return new FoncCoup(static_cast<uint32_t>(n)); }, kDessins);
  for (int16_t c : {FoncDefineGrid::kCommande, FoncDefineGrid::kCommandePalette})
    registre.Outil(c, [](int16_t n) { return new FoncDefineGrid(static_cast<uint32_t>(n)); });
}
