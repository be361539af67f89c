// How a block shows itself and how it is hit: drawing on a model device (the block, its family,
// its section by the working plane), explosion into a geometry sink, the nearest corner,
// reference point, edge and face to a position, the point-in-block test and region selection.
#include <cmath>

#include "elements/building/AffichageCommun.h"
#include "elements/building/Bloc.h"
#include "elements/building/Section.h"
#include "foundation/Palette.h"
#include "geometry/GeoEspace.h"
#include "geometry/XDroite.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "params/PreferenceApp.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

namespace {

constexpr double kLoin = 2e20;
constexpr int32_t kMaxSection = 6;

// The working-plane colour of the application preferences (base colour 2 without them).
uint32_t CouleurPlanTravail() {
  return gPref != nullptr ? gPref->fCouleurPlanTravail.GetValeur() : ColorFromClut(2);
}

// The section of the block by the device's working plane; the number of segments.
int32_t SectionDuDessin(const BlocGeo& bloc, TDessin* device, ElemSec* coupes) {
  XPoint3 origine;
  XVecteur3 normale;
  device->GetPlanTravail(origine, normale);
  return CacheSections::Dessin().Coupe(bloc, origine, normale, coupes, kMaxSection);
}

// The face of the section segment nearest p, among the faces that pass `garder`; -1 for none.
template <class Garder>
int32_t FaceDeSectionProche(const BlocGeo& bloc, TDessin* device, const XPoint3& p, Garder garder) {
  ElemSec coupes[kMaxSection];
  const int32_t n = SectionDuDessin(bloc, device, coupes);
  double meilleure = kLoin;
  int32_t face = -1;
  for (int32_t k = 0; k < n; ++k) {
    if (!garder(coupes[k].fFace)) continue;
    const double d = DisPtDroite(coupes[k].fDebut, coupes[k].fFin, p);
    if (d < meilleure) {
      meilleure = d;
      face = coupes[k].fFace;
    }
  }
  return face;
}

bool Exclue(uint32_t exclusion, int32_t f) { return f >= 0 && f < 32 && (exclusion >> f) & 1u; }

}  // namespace

// =============================================================================================
// On a device

int32_t BlocGeo::GetSegGreen(TDessin* device, XPoint3 a[6], XPoint3 b[6]) const {
  ElemSec coupes[kMaxSection];
  const int32_t n = SectionDuDessin(*this, device, coupes);
  for (int32_t k = 0; k < n; ++k) {
    a[k] = coupes[k].fDebut;
    b[k] = coupes[k].fFin;
  }
  return n;
}

void BlocGeo::TraceGreen(TDessin* device) {
  XPoint3 a[kMaxSection], b[kMaxSection];
  const int32_t n = GetSegGreen(device, a, b);
  uint32_t type = 0, largeur = 0, couleur = 0;
  device->GetPen(&type, &largeur, &couleur);
  device->SelectPen(0, 0, CouleurPlanTravail());
  device->StartPath();
  for (int32_t k = 0; k < n; ++k) device->DrawSegTrav(a[k], b[k]);
  if (Is(kElemSelect)) {
    const uint32_t selection = CouleurSelection();
    for (int32_t k = 0; k < n; ++k) {
      device->DrawMarker(&a[k], 7, selection);
      device->DrawMarker(&b[k], 7, selection);
    }
  }
  device->EndPath();
  device->SelectPen(type, largeur, couleur);
}

void Bloc::Trace(TDessin* device) {
  if (!Is(kElemDessinable)) return;
  if (Is(kElemSelect)) {
    device->SelectPen(0, 0, CouleurSelection());
    if (device->IsProjVerticale() && gPref != nullptr && gPref->fBoiteTemporaire != 0)
      TraceEncombrement(device);
  }
  device->DrawBloc(*this);
}

void Bloc::TraceFamille(TDessin* device) {
  if (!Is(kElemDessinable)) return;
  if (device->UseOpenGL()) {
    TraceGL(device->GetProcDessin());
    TraceGreenGL(device->GetProcDessin());
    return;
  }
  const uint32_t couleur = GetCouleur(0);
  device->SelectPen(0, 0, couleur);
  Trace(device);
  const int16_t mode = device->GetModeMultiFace();
  device->SetModeMultiFace(1);
  for (ElemBase* e : EnfantsDe(this))
    if (e->GetType() == kTypeMultiFace) e->Trace(device);
  device->SetModeMultiFace(mode);
  for (ElemBase* e : EnfantsDe(this)) {
    if (e->GetType() != kTypeOuverture) continue;
    device->SelectPen(0, 0, couleur);
    e->TraceFamille(device);
  }
}

// =============================================================================================
// Into a sink

int16_t BlocGeo::DoExplosion(ProcAction& sink) const {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  for (int i = 0; i < 4; ++i) sink.ActionSeg(bas[i], bas[(i + 1) & 3]);
  for (int i = 0; i < 4; ++i) sink.ActionSeg(haut[i], haut[(i + 1) & 3]);
  for (int i = 0; i < 4; ++i) sink.ActionSeg(bas[i], haut[i]);
  return 0;
}

int16_t BlocGeo::DoTrace(ProcDessin& sink) const {
  if (sink.GreenFirst()) DoExplosionGreen(sink);
  sink.ActionPlume(0, 0, GetCouleur(sink.ownColour), static_cast<uint32_t>(GetPattern()));
  DoExplosion(sink);
  if (!sink.GreenFirst()) DoExplosionGreen(sink);
  return 0;
}

int16_t BlocGeo::DoExplosionGreen(ProcDessin& sink) const {
  if (sink.device == nullptr) return 0;
  ElemSec coupes[kMaxSection];
  sink.ActionPlume(0, 0, CouleurPlanTravail(), static_cast<uint32_t>(GetPattern()));
  const int32_t n = SectionDuDessin(*this, sink.device, coupes);
  for (int32_t k = 0; k < n; ++k) sink.ActionSeg(coupes[k].fDebut, coupes[k].fFin);
  return 0;
}

int16_t BlocGeo::CoupeGreen(TDessin* device) { return CoupeGreenPar(*this, device); }

// The pen, then the block's visible edges and its faces with the openings cut out and the face
// meshes in place of faces (the hidden-line explosion), then the openings' own explosions. Every
// sink gets the same explosion: the shaded OpenGL view (a faces-only sink) its faces with the
// holes and reveals, the OpenGL lines view its edges and the holes' outlines.
int16_t Bloc::DoExplosion(ProcAction& sink) const {
  sink.ActionPlume(static_cast<uint32_t>(GetTexture()), static_cast<uint32_t>(GetEpaisseur()),
                   GetCouleur(sink.ownColour), static_cast<uint32_t>(GetPattern()));
  int16_t r = DoSegFac34(sink);
  for (ElemBase* e : EnfantsDe(const_cast<Bloc*>(this)))
    if (e->GetType() == kTypeOuverture) r |= e->DoExplosion(sink);
  return r;
}

int16_t Bloc::DoTrace(ProcDessin& sink) const {
  if (Is(kElemSelect)) return BlocGeo::DoTrace(sink);
  if (sink.GreenFirst()) DoExplosionGreen(sink);
  sink.ActionPlume(0, 0, GetCouleur(sink.ownColour), static_cast<uint32_t>(GetPattern()));
  XPoint3 c[8];
  GetPtBasHaut(c, c + 4);
  uint32_t de[12], a[12];
  const uint32_t n = GetSegIndice(de, a);
  for (uint32_t k = 0; k < n; ++k) sink.ActionSeg(c[de[k]], c[a[k]]);
  if (!sink.GreenFirst()) DoExplosionGreen(sink);
  return 0;
}

// The cut of the block by the working plane, with the thicker pen: the face the plane cuts out of
// the block (its pieces and its outline), so that a shaded view fills it.
int16_t Bloc::DoExplosionGreen(ProcDessin& sink) const {
  if (sink.device == nullptr) return 0;
  sink.ActionPlume(0, 2, CouleurPlanTravail(), static_cast<uint32_t>(GetPattern()));
  XPlan plan;
  sink.device->GetPlanTravail(plan);
  return DoGreenSegFac34(sink, plan);
}

int16_t Bloc::CoupeGreen(TDessin* device) { return CoupeGreenPar(*this, device); }

// =============================================================================================
// Picking

int32_t Bloc::CoinProche(XPoint3* p) {
  return IndiceProche(*p, 27, [this](XPoint3* q, uint32_t i) { GetPt(q, i); });
}

int32_t Bloc::CoinProche8(XPoint3* p) {
  return IndiceProche(*p, 8, [this](XPoint3* q, uint32_t i) { GetPt8(q, i); });
}

// On a device, an edge counts by where its line crosses the working plane (edges parallel to
// the plane cannot be picked); without one, by the distance to its line.
int32_t BlocGeo::SegProche(XPoint3* p, TDessin* device) {
  XPlan plan;
  if (device != nullptr) device->GetPlanTravail(plan);
  double meilleure = kLoin;
  int32_t indice = -1;
  for (uint32_t e = 0; e < 12; ++e) {
    XPoint3 a, b;
    GetSegment(e, a, b);
    const XDroiteInfinie ligne(a, b);
    double d;
    if (device != nullptr) {
      XPoint3 rencontre;
      if (!ligne.Intersection(plan, rencontre)) continue;
      d = (rencontre - *p).Norme();
    } else {
      d = ligne.Distance(*p);
    }
    if (d < meilleure) {
      meilleure = d;
      indice = static_cast<int32_t>(e);
    }
  }
  return indice;
}

// On a device only the faces the working plane cuts can be picked, by their section segment.
int32_t BlocGeo::FaceProche(XPoint3* p, TDessin* device, uint32_t exclusion) {
  if (device != nullptr)
    return FaceDeSectionProche(*this, device, *p,
                               [exclusion](int32_t f) { return !Exclue(exclusion, f); });
  double meilleure = kLoin;
  int32_t face = -1;
  for (int32_t f = 0; f < 6; ++f) {
    if (Exclue(exclusion, f)) continue;
    XPlan plan;
    GetPlan(plan, static_cast<uint32_t>(f));
    const double d = std::fabs(plan.Distance(*p));
    if (d < meilleure) {
      meilleure = d;
      face = f;
    }
  }
  return face;
}

int32_t BlocGeo::Face2LatProche(int16_t f, XPoint3* p, TDessin* device, uint32_t exclusion) {
  if (device == nullptr) return -1;
  int16_t laterales[4];
  GetFaceLateral(f, laterales);
  auto candidate = [&laterales](int32_t g) {
    for (int16_t l : laterales)
      if (l == g) return true;
    return false;
  };
  if (!device->IsProjVerticale())
    return FaceDeSectionProche(*this, device, *p,
                               [&](int32_t g) { return !Exclue(exclusion, g) && candidate(g); });
  // Looking straight down only the sides count, by the distance to their planes.
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  double meilleure = kLoin;
  int32_t face = -1;
  for (int32_t j = 0; j < 4; ++j) {
    if (Exclue(exclusion, j) || !candidate(j)) continue;
    const double d = DisPtPlan(haut[j], bas[j], bas[(j + 1) & 3], *p);
    if (d < meilleure) {
      meilleure = d;
      face = j;
    }
  }
  return face;
}

void BlocGeo::CalculFaceS(XPlan* planes) const {
  XPoint3 b[4], h[4];
  GetPtBasHaut(b, h);
  planes[0].Init(b[0], b[1], b[2]);
  for (int i = 0; i < 4; ++i) planes[1 + i].Init(b[i], b[(i + 1) & 3], h[i]);
  planes[5].Init(h[0], h[1], h[2]);
}

void BlocGeo::MakeCachCentre(XPlan* planes) const {
  XPoint3 b[4], h[4];
  GetPtBasHaut(b, h);
  // A corner off each face: the top over the bottom, the far side's corner for each side.
  const XPoint3 hors[6] = {h[0], b[2], b[3], b[0], b[1], b[0]};
  for (int i = 0; i < 6; ++i) planes[i].MakeCach(hors[i]);
}

CodeVue BlocGeo::Voir(const XPoint3& c, double r) const {
  Envelope cube;
  cube.Init(c, r);
  XPlan planes[6];
  CalculFaceS(planes);
  MakeCachCentre(planes);
  CodeVue vue = kCodeCA;
  for (const XPlan& q : planes) {
    const CodeVue v = cube.VisibleGlobal(q);
    if (v == kCodeVI) return kCodeVI;
    if (v == kCodePA) vue = kCodePA;
  }
  return vue;
}

double Bloc::DistPtElem(XPoint3* p) {
  XPoint3 mini, maxi;
  if (!GetEncombrement(&mini, &maxi)) return kLoin;
  if (p->x < mini.x - 1.0 || p->x > maxi.x + 1.0 || p->y < mini.y - 1.0 || p->y > maxi.y + 1.0 ||
      p->z < mini.z - 1.0 || p->z > maxi.z + 1.0)
    return kLoin;
  return Voir(*p, 1.0) != kCodeVI ? 0.0 : kLoin;
}

bool Bloc::IsIn(EqListe* masks) {
  EqPers* region = masks != nullptr ? masks->GetFirst() : nullptr;
  if (region == nullptr) return false;
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  int dehors = 0;
  for (int i = 0; i < 4; ++i) {
    if (region->ExactVoirP(bas[i]) == kCodeVI) ++dehors;
    if (region->ExactVoirP(haut[i]) == kCodeVI) ++dehors;
  }
  return dehors <= 4;
}
