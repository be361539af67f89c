// The model device's life, camera slots, working plane, scale and fitting, clip volume and the
// element drawer table.
//
// The clip lists stand on the hidden-line engine's masks: the view volume's pencil of planes
// through the four corners of the view (the engine's clip window seen from the observer) in the
// view and cut lists, the working plane's face masks in the cut and section lists.
#include "render/TDessin.h"

#include <cmath>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "geometry/Parallelepipede.h"
#include "hiddenline/EqListe.h"
#include "params/ViewParams.h"
#include "render/PhotoProjection.h"
#include "render/ProcAction.h"
#include "render/ProcDessinGL.h"
#include "render/Projection.h"
#include "render/ServicesRendu.h"

namespace {

TableDessinateurs gDessinateurs;

// The default camera of every slot: looking from above the south-east corner at 1 m above the
// origin, at 1/5000 around (0, 0).
const XPoint3 kCibleDefaut(0.0, 0.0, 100000.0);
const XPoint3 kObsDefaut(1000000.0, -1000000.0, 1100000.0);

bool SlotValide(uint32_t slot) { return slot < static_cast<uint32_t>(TDessin::kNbPhotos); }

}  // namespace

void TDessin::InstallerDessinateurs(const TableDessinateurs& table) { gDessinateurs = table; }
const TableDessinateurs& TDessin::Dessinateurs() { return gDessinateurs; }

TDessin::TDessin()
    : fProj(nullptr),
      fOldProj(nullptr),
      fClipCourant(nullptr),
      fStockageClip{},
      fListeVue(new (fStockageClip[0]) EqListe),
      fListeCoupe(new (fStockageClip[1]) EqListe),
      fListeSection(new (fStockageClip[2]) EqListe),
      fChoixClip(0),
      fNewClip(0),
      fTypeClip(kClipAucun),
      fIndexPhoto(0),
      fPers(0),
      fModeMultiFace(0),
      fNewGreen(0),
      fProcDessin(nullptr) {
  fNum = 1;
  fDen = 5000;
  const Photo defaut(kCibleDefaut, kObsDefaut, 1, 5000, XPoint2(0.0, 0.0));
  for (Photo& p : fPhotos) p = defaut;
  fPhotos[5].fObservateur = XPoint3(-1000.0, 0.0, 100000.0);
  fPhotos[6].fObservateur = XPoint3(0.0, -1000.0, 100000.0);
  SelectPhoto(0, fPhotos[0]);
  fNewGreen = 1;
  fProcDessin = new ProcDessin(this, kModeExplosion);
  if (HasOpenGL()) {
    fProcDessinGL[0] = new ProcDessinGLS(this, kOpenGLLignes);
    fProcDessinGL[1] = new ProcDessinGL(this, kOpenGLFaces);
  }
}

TDessin::~TDessin() {
  delete fProj;
  fProj = nullptr;
  delete fOldProj;
  fOldProj = nullptr;
  fClipCourant = nullptr;
  delete fProcDessin;
  fProcDessin = nullptr;
  for (ProcDessin*& p : fProcDessinGL) {
    delete p;
    p = nullptr;
  }
}

// EndDrawing, with the database's OpenGL frame, is in TDessinGL.cpp.

// =============================================================================================
// Element drawers: each forwards to the entry of its kind.

void TDessin::DrawBloc(Bloc& b) {
  if (gDessinateurs.fDrawBloc != nullptr) gDessinateurs.fDrawBloc(*this, b);
}
void TDessin::DrawFastBloc(Bloc& b) {
  if (gDessinateurs.fDrawFastBloc != nullptr) gDessinateurs.fDrawFastBloc(*this, b);
}
void TDessin::DrawMultiFace(MultiFace& f) {
  if (gDessinateurs.fDrawMultiFace != nullptr) gDessinateurs.fDrawMultiFace(*this, f);
}
void TDessin::DrawSegment3(Segment3& s) {
  if (gDessinateurs.fDrawSegment3 != nullptr) gDessinateurs.fDrawSegment3(*this, s);
}
void TDessin::DrawTexte(Texte& t) {
  if (gDessinateurs.fDrawTexte != nullptr) gDessinateurs.fDrawTexte(*this, t);
}
void TDessin::DrawTexteTemporaire(const TexteTemporaire& t) {
  if (gDessinateurs.fDrawTexteTemporaire != nullptr) gDessinateurs.fDrawTexteTemporaire(*this, t);
}
void TDessin::DrawAccessoire(Accessoire& a, EqListe* clip) {
  if (gDessinateurs.fDrawAccessoire != nullptr) gDessinateurs.fDrawAccessoire(*this, a, clip);
}
void TDessin::DrawCercle(Cercle& c) {
  if (gDessinateurs.fDrawCercle != nullptr) gDessinateurs.fDrawCercle(*this, c);
}
void TDessin::DrawCercleTemporaire(const XPoint3& start, const XPoint3& end, const XPoint3& through,
                                   bool full) {
  if (gDessinateurs.fDrawCercleTemporaire != nullptr)
    gDessinateurs.fDrawCercleTemporaire(*this, start, end, through, full);
  else if (full)
    DrawArc(&start, &through, &end, 1);
  else
    DrawArc(&start, &end, &through, 0);
}
void TDessin::DrawContour(Contour& c) {
  if (gDessinateurs.fDrawContour != nullptr) gDessinateurs.fDrawContour(*this, c);
}
void TDessin::DrawPntB(PntB& p) {
  if (gDessinateurs.fDrawPntB != nullptr) gDessinateurs.fDrawPntB(*this, p);
}

void TDessin::DrawMarquePoint(const XPoint3& p, double f) {
  const XPoint2 q = Projette(p);
  StartPath();
  MoveTo2(q.x, q.y, 1);
  if (GetPixelTaille() < f) {
    const double x = q.x, y = q.y;
    for (const XPoint2& s : {XPoint2(x + f, y), XPoint2(x + f, y + f), XPoint2(x - f, y + f),
                             XPoint2(x - f, y - f), XPoint2(x + f, y - f), XPoint2(x + f, y + f)})
      LineTo2(s.x, s.y);
  } else {
    LineTo2(q.x, q.y);
  }
  EndPath();
}

// =============================================================================================
// Projection and working plane

void TDessin::PermuteProjection() {
  if (fProj != nullptr && fOldProj != nullptr) std::swap(fProj, fOldProj);
}

int16_t TDessin::GetTypeProj() const { return static_cast<int16_t>(fProj->GetType()); }
XPoint3 TDessin::GetObsClic() const { return fProj->GetObsClic(); }
bool TDessin::IsProjVerticale() const { return fProj->IsVerticale(); }
XPoint2 TDessin::Projette(const XPoint3& p) const { return fProj->Projette(p); }

void TDessin::GetPlanTravail(XPoint3& origine, XVecteur3& normale) const {
  fProj->GetPlanTravail(origine, normale);
}
void TDessin::GetPlanTravail(PlanProj& plan) const { fProj->GetPlanTravail(plan); }
void TDessin::GetPlanTravail(XPlan& plan) const { fProj->GetPlanTravail(plan); }
void TDessin::GetPlanProj(XPoint3& origine, XVecteur3& normale) const {
  fProj->GetPlanProj(origine, normale);
}

void TDessin::SetPlanTravail(const XPoint3& origine, const XVecteur3& normale) {
  fProj->InitTravail(origine, normale);
  fNewGreen = 1;
}

void TDessin::PermuteGreen() {
  if (fProj == nullptr || fOldProj == nullptr) return;
  PlanProj courant;
  fProj->GetPlanTravail(courant);
  fProj->InitTravail(fOldGreen);
  fOldGreen = courant;
}

void TDessin::ChangeOldGreen() {
  ResetPalGreen();
  fProj->GetPlanTravail(fOldGreen);
}

void TDessin::ResetPalGreen() {
  if (fProprietaire == nullptr) return;
  if (auto* services = dynamic_cast<ServicesRendu*>(&ServicesDocument::Actifs()))
    services->ResetPalGreen(fProprietaire);
}

// =============================================================================================
// Camera slots

int16_t TDessin::SetIndexPhoto(uint32_t slot) {
  if (!SlotValide(slot)) return -1;
  fIndexPhoto = slot;
  return 0;
}

int16_t TDessin::GetPhoto(uint32_t slot, Photo* photo) const {
  if (!SlotValide(slot)) return -1;
  *photo = fPhotos[slot];
  return 0;
}

int16_t TDessin::SetPhoto(uint32_t slot, const Photo& photo) {
  if (!SlotValide(slot)) return -1;
  fPhotos[slot] = photo;
  return 0;
}

// The working plane carries over from view to view: the new projection takes the current one's.
int16_t TDessin::InitProjectionPhoto(uint32_t slot, const Photo& photo) {
  if (!SlotValide(slot)) return -1;
  fIndexPhoto = slot;
  fPhotos[slot] = photo;
  fTypeClip = slot == 3 ? kClipCoupe : slot == 4 ? kClipSection : kClipAucun;
  XPlan travail(XPoint3(0.0, 0.0, 0.0), XVecteur3(0.0, 0.0, 1.0));
  if (fProj != nullptr) fProj->GetPlanTravail(travail);
  if (Projection* p = InitProjection(fPhotos[slot], static_cast<int16_t>(slot), travail)) {
    delete fOldProj;
    fOldProj = fProj;
    fProj = p;
  }
  MiseAJourClipVol();
  const Photo& s = fPhotos[slot];
  SetScale(&s.fCentre, s.fNumerateur, s.fDenominateur, 0);
  return 0;
}

int16_t TDessin::SelectPhoto(uint32_t slot, const Photo& photo) {
  if (InitProjectionPhoto(slot, photo) != 0) return -1;
  SetScale(&photo.fCentre, photo.fNumerateur, photo.fDenominateur, 1);
  if (fProj != nullptr) fProj->NProj(photo.fObservateur, photo.fCible);
  return 0;
}

int16_t TDessin::SelectPhoto(uint32_t slot) {
  if (!SlotValide(slot)) return -1;
  const Photo copie = fPhotos[slot];
  return SelectPhoto(slot, copie);
}

void TDessin::ResetPhoto(const XPoint3& cible, const XPoint3& observateur) {
  if (fIndexPhoto == 0) return;
  fProj->NProj(observateur, cible);
  Photo& p = fPhotos[fIndexPhoto];
  p.fCible = cible;
  p.fObservateur = observateur;
  p.fCentre = fCentre;
  p.fNumerateur = fNum;
  p.fDenominateur = fDen;
}

void TDessin::SetPhotoScale() {
  Photo& p = fPhotos[fIndexPhoto];
  p.fCentre = fCentre;
  p.fNumerateur = fNum;
  p.fDenominateur = fDen;
}

// =============================================================================================
// Scale, fitting and the clip volume

int16_t TDessin::MiseAJourClipVol() {
  fNewClip = 1;
  fClipCourant = nullptr;
  fChoixClip = 0;
  const XPoint2 centre = fCentre;
  return SetScale(&centre, fNum, fDen, 0);
}

// Every successful change of scale is remembered by the current camera slot and rebuilds the clip
// volume from the four corners of the new user rectangle:
//  1. unchanged values with lists already chosen: nothing to do;
//  2. the plane device accepts or refuses the values (a refusal changes nothing);
//  3. the slot takes centre and scale; without a projection or with an empty rectangle, stop;
//  4. the corners (x min, y min), (x max, y min), (x max, y max), (x min, y max) deprojected give
//     the clip volume; every list hides by default behind a fixed '__PA' entry; the cut list takes
//     the working plane pushed 1 unit back, the section list that plane and the reversed one
//     pushed 1 unit forward; the view and cut lists then take the view volume's masks as seen
//     from the observer (the section shows its slab wherever it lies);
//  5. the clip type selects the current list: cut for 2, section for 3, the view otherwise.
int16_t TDessin::SetScale(const XPoint2* centre, int32_t num, int32_t den, uint8_t remember) {
  if (fChoixClip != 0 && centre != nullptr && *centre == fCentre && num == fNum && den == fDen)
    return 0;
  const int16_t status = TDessin2D::SetScale(centre, num, den, remember);
  if (status != 0) return status;
  Photo& p = fPhotos[fIndexPhoto];
  p.fNumerateur = num;
  p.fDenominateur = den;
  p.fCentre = *centre;
  if (fProj == nullptr) return 0;
  const Rect2& r = fRectUser;
  if (r.xmax - r.xmin == 0.0 && r.ymax - r.ymin == 0.0) return 1;
  const XPoint3 coins[4] = {
      fProj->DeProjette(XPoint2(r.xmin, r.ymin)), fProj->DeProjette(XPoint2(r.xmax, r.ymin)),
      fProj->DeProjette(XPoint2(r.xmax, r.ymax)), fProj->DeProjette(XPoint2(r.xmin, r.ymax))};
  fVolClip.Init(coins, 4);
  // P1 is the working plane pushed 1 unit back along its normal, P2 the reversed plane pushed 1
  // unit forward: the cut keeps what lies behind P2, the section the slab between the two.
  XPoint3 o;
  XVecteur3 n;
  fProj->GetPlanTravail(o, n);
  XVecteur3 u = n;
  u.Normer(1.0);
  const XPlan p1(o - u, n), p2(o + u, -n);
  for (EqListe* l : {fListeVue, fListeCoupe, fListeSection}) {
    l->Init(kTailleListeClip, kCodeCA);
    l->AjouteFixe(kCodePA);
  }
  fListeCoupe->AjouteFac(1, &p2);
  fListeSection->AjouteFac(1, &p2);
  fListeSection->AjouteFac(1, &p1);
  fVolClip.SetClip();
  const PVec3 oeil = fProj->GetObs();
  fVolClip.CalculEqV(*fListeVue, oeil);
  fVolClip.CalculEqV(*fListeCoupe, oeil);
  fChoixClip = fTypeClip == kClipCoupe ? 2 : fTypeClip == kClipSection ? 3 : 1;
  fClipCourant = fChoixClip == 2 ? fListeCoupe : fChoixClip == 3 ? fListeSection : fListeVue;
  fNewClip = 1;
  return 0;
}

// The box starts at the first projected corner; it then grows by 5 % of its width and height each
// side, and the plane device's fitting call centres it and takes the largest scale that shows it.
void TDessin::SetAutoScale(BaseDD* base) {
  Rect2 boite;
  bool premier = true;
  const uint32_t nb = base->GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = base->GetElemBase(id);
    if (e == nullptr || !e->Is(kElemAffichable) || e->GetIDPere() != 0 || e->GetIDMere() != 0)
      continue;
    XPoint3 mini, maxi;
    if (!e->GetEncombrement(&mini, &maxi)) continue;
    Rect2 r;
    BoiteDetail::Projeter(mini, maxi, *fProj, r);
    if (premier) {
      boite = r;
      premier = false;
    } else {
      boite.AddPnt2(XPoint2(r.xmin, r.ymin));
      boite.AddPnt2(XPoint2(r.xmax, r.ymax));
    }
  }
  base->Unlock();
  if (!premier) {
    const double dx = 0.05 * (boite.xmax - boite.xmin), dy = 0.05 * (boite.ymax - boite.ymin);
    const XPoint2 a(boite.xmin - dx, boite.ymin - dy), b(boite.xmax + dx, boite.ymax + dy);
    TDessin2D::SetScale(&a, &b, 1);
  }
  SetPhotoScale();
}
