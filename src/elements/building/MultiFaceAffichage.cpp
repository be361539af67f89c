// How a mesh shows itself and how it is hit: drawing on a model device with its section by the
// working plane, explosion into a geometry sink with facet normals, extents, the distance to a
// point, the nearest point, moving by a matrix, and the device's drawer for meshes. Every point is
// read through the placement, so a mesh inside a placed library is seen where it is placed.
//
// Degenerate entries are skipped everywhere: an edge whose two points are equal, a triangle whose
// three points are equal, a quad whose four points are equal (exact equality).
#include <cmath>

#include "database/Historique.h"
#include "elements/building/AffichageCommun.h"
#include "elements/building/MultiFace.h"
#include "elements/building/Section.h"
#include "foundation/Numeric.h"
#include "foundation/Palette.h"
#include "geometry/GeoEspace.h"
#include "geometry/TMatrice4.h"
#include "params/PreferenceApp.h"
#include "render/ProcAction.h"
#include "render/TDessin.h"

namespace {

constexpr double kLoin = 2e20;
// The section by the working plane stops after this many segments.
constexpr int32_t kMaxSection = 5;

uint32_t CouleurPlanTravail() {
  return gPref != nullptr ? gPref->fCouleurPlanTravail.GetValeur() : ColorFromClut(2);
}

bool Degenere(const XPoint3& a, const XPoint3& b) { return a == b; }
bool Degenere(const XPoint3& a, const XPoint3& b, const XPoint3& c) { return a == b && b == c; }
bool Degenere(const XPoint3& a, const XPoint3& b, const XPoint3& c, const XPoint3& d) {
  return a == b && b == c && c == d;
}

// The section of the quads, in order, by the working plane of the device: at most kMaxSection
// segments. Triangles are not cut.
int32_t SectionQuads(const MultiFace& m, TDessin* device, ElemSec* coupes) {
  XPoint3 origine;
  XVecteur3 normale;
  device->GetPlanTravail(origine, normale);
  Section section;
  section.Init(origine, normale);
  int32_t n = 0;
  for (uint32_t i = 0; i < m.GetNbFacette4() && n < kMaxSection; ++i) {
    XPoint3 c[4];
    m.GetFacette4(i, c[0], c[1], c[2], c[3]);
    if (section.Coupe(c, coupes[n], m.GetID(), static_cast<int32_t>(i))) ++n;
  }
  return n;
}

// The facet's normal (a - b) x (b - c) of length 1.
XVecteur3 Normale(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  XVecteur3 n = (a - b) ^ (b - c);
  n.Normer(1.0);
  return n;
}

// dmin lowered to the distance from p to the segment a-b (its foot kept on the segment).
void DistancePt2Seg(const XPoint3& p, const XPoint3& a, const XPoint3& b, double& dmin) {
  const double d = (p.PlusProche(a, b) - p).Norme();
  if (d < dmin) dmin = d;
}

}  // namespace

// =============================================================================================
// On a device

void MultiFace::Trace(TDessin* device) {
  if (!Is(kElemDessinable)) return;
  if (!Is(kElemTardif)) {
    const bool apercu = Is(kElemSeul);
    const uint32_t couleur = Is(kElemSelect) ? CouleurSelection() : GetCouleur(0);
    device->SelectPen(apercu ? 0u : static_cast<uint32_t>(fTexture),
                      apercu ? 0u : static_cast<uint32_t>(fEpaisseur), couleur);
    if (Is(kElemSelect) && gPref != nullptr && gPref->fBoiteTemporaire != 0)
      TraceEncombrement(device);
  }
  const int16_t mode = device->GetModeMultiFace();
  if (!Is(0x80000000u)) device->SetModeMultiFace(1);
  device->DrawMultiFace(*this);
  device->SetModeMultiFace(mode);
  if (device->GetTypeClip() == 1) return;
  TraceGreen(device);
}

void MultiFace::TraceGreen(TDessin* device) {
  ElemSec coupes[kMaxSection];
  const int32_t n = SectionQuads(*this, device, coupes);
  uint32_t type = 0, largeur = 0, couleur = 0;
  device->GetPen(&type, &largeur, &couleur);
  const bool libre = !Is(kElemTardif);
  bool plume = libre;
  if (!libre) {
    ElemBase* bloc = Element(GetIDPere());
    plume = bloc != nullptr && !bloc->Is(kElemSelect);
  }
  if (plume) device->SelectPen(0, 0, CouleurPlanTravail());
  device->StartPath();
  for (int32_t k = 0; k < n; ++k) device->DrawSegTrav(coupes[k].fDebut, coupes[k].fFin);
  if (Is(kElemSelect)) {
    const uint32_t selection = CouleurSelection();
    for (int32_t k = 0; k < n; ++k) {
      device->DrawMarker(&coupes[k].fDebut, 7, selection);
      device->DrawMarker(&coupes[k].fFin, 7, selection);
    }
    if (libre) device->SelectPen(0, 0, selection);
  }
  device->EndPath();
  device->SelectPen(type, largeur, couleur);
}

// =============================================================================================
// Into a sink

int16_t MultiFace::DoExplosion(ProcAction& sink) const {
  if (Is(kElemTardif)) return 0;
  sink.ActionPlume(static_cast<uint32_t>(GetTexture()), static_cast<uint32_t>(GetEpaisseur()),
                   GetCouleur(sink.ownColour), static_cast<uint32_t>(GetPattern()));
  for (uint32_t i = 0; i < fNbSegment; ++i) {
    XPoint3 a, b;
    GetSegment(i, a, b);
    if (!Degenere(a, b)) sink.ActionSeg(a, b);
  }
  for (uint32_t i = 0; i < fNbFacette3; ++i) {
    XPoint3 a, b, c;
    GetFacette3(i, a, b, c);
    if (Degenere(a, b, c)) continue;
    sink.ActionNormal(Normale(a, b, c));
    sink.ActionFac3(a, b, c);
  }
  for (uint32_t i = 0; i < fNbFacette4; ++i) {
    XPoint3 a, b, c, d;
    GetFacette4(i, a, b, c, d);
    if (Degenere(a, b, c, d)) continue;
    sink.ActionNormal(Normale(a, b, c));
    sink.ActionFac4(a, b, c, d);
  }
  return 0;
}

int16_t MultiFace::DoExplosionGreen(ProcDessin& sink) const {
  if (Is(kElemTardif) || sink.device == nullptr) return 0;
  ElemSec coupes[kMaxSection];
  const int32_t n = SectionQuads(*this, sink.device, coupes);
  sink.ActionPlume(0, 0, CouleurPlanTravail(), static_cast<uint32_t>(GetPattern()));
  for (int32_t k = 0; k < n; ++k) sink.ActionSeg(coupes[k].fDebut, coupes[k].fFin);
  XPlan plan;
  sink.device->GetPlanTravail(plan);
  for (uint32_t i = 0; i < fNbSegment; ++i) {
    XPoint3 a, b;
    GetSegment(i, a, b);
    if (!Degenere(a, b) && plan.Contient(a) && plan.Contient(b)) sink.ActionSeg(a, b);
  }
  return 0;
}

int16_t MultiFace::CoupeGreen(TDessin* device) {
  return CoupeGreenPar(*this, device);
}

// =============================================================================================
// Extents, distance, nearest point, moving

bool MultiFace::CalculEncombrement() {
  XPoint3 mini, maxi;
  bool trouve = false;
  auto ajouter = [&](const XPoint3& p) {
    if (!trouve) {
      mini = maxi = p;
      trouve = true;
    } else {
      p.MAJLasso(mini, maxi);
    }
  };
  for (uint32_t i = 0; i < fNbSegment; ++i) {
    XPoint3 a, b;
    GetSegment(i, a, b);
    if (Degenere(a, b)) continue;
    ajouter(a);
    ajouter(b);
  }
  for (uint32_t i = 0; i < fNbFacette3; ++i) {
    XPoint3 a, b, c;
    GetFacette3(i, a, b, c);
    if (Degenere(a, b, c)) continue;
    for (const XPoint3* p : {&a, &b, &c}) ajouter(*p);
  }
  for (uint32_t i = 0; i < fNbFacette4; ++i) {
    XPoint3 a, b, c, d;
    GetFacette4(i, a, b, c, d);
    if (Degenere(a, b, c, d)) continue;
    for (const XPoint3* p : {&a, &b, &c, &d}) ajouter(*p);
  }
  if (!trouve) return false;
  SetEncombrement(mini, maxi);
  return true;
}

double MultiFace::DistPtElem(XPoint3* p) {
  double d = kLoin;
  for (uint32_t i = 0; i < fNbSegment; ++i) {
    XPoint3 a, b;
    GetSegment(i, a, b);
    if (!Degenere(a, b)) DistancePt2Seg(*p, a, b, d);
  }
  for (uint32_t i = 0; i < fNbFacette3; ++i) {
    XPoint3 c[3];
    GetFacette3(i, c[0], c[1], c[2]);
    if (Degenere(c[0], c[1], c[2])) continue;
    for (int k = 0; k < 3; ++k) DistancePt2Seg(*p, c[k], c[(k + 1) % 3], d);
    if (FaceContient(*p, c, 3)) d = 0.0;
  }
  for (uint32_t i = 0; i < fNbFacette4; ++i) {
    XPoint3 c[4];
    GetFacette4(i, c[0], c[1], c[2], c[3]);
    if (Degenere(c[0], c[1], c[2], c[3])) continue;
    for (int k = 0; k < 4; ++k) DistancePt2Seg(*p, c[k], c[(k + 1) % 4], d);
    if (FaceContient(*p, c, 4)) d = 0.0;
  }
  return d;
}

// Outline: N = (c0 - c1) x (c1 - c2); the angles at p from each corner to the next, in degrees,
// added when (A - p) x (B - p) has N's sense and subtracted otherwise; the sum over 360, rounded
// half away from zero, is odd inside.
bool MultiFace::FaceContient(const XPoint3& p, const XPoint3* c, uint16_t n) {
  if (n < 3) return false;
  const XVecteur3 normale = (c[0] - c[1]) ^ (c[1] - c[2]);
  double somme = 0.0;
  for (uint16_t i = 0; i < n; ++i) {
    const XPoint3& a = c[i];
    const XPoint3& b = c[(i + 1) % n];
    const double angle = Angle3Pt(a, p, b).GetAngleDegres();
    if (((a - p) ^ (b - p)).EstDeMemeSens(normale))
      somme += angle;
    else
      somme -= angle;
  }
  return (arrondit(somme / 360.0) & 1) != 0;
}

void MultiFace::PointProche(XPoint3* p) {
  double meilleure = kLoin;
  XPoint3 proche;
  for (uint32_t i = 0; i < fNbPoint; ++i) {
    const XPoint3 q = GetPoint(i);
    const double d = (q - *p).Norme();
    if (d < meilleure) {
      meilleure = d;
      proche = q;
    }
  }
  *p = proche;
}

int16_t MultiFace::ModifierElem(TMatrice4* m, uint8_t mode) {
  Modified();
  Historique* h = nullptr;
  if (mode != 1 && HasHistorique() && GetHistorique(&h) == 0 && h != nullptr) {
    h->Modifier(m);
    return 1;
  }
  for (uint32_t i = 0; i < fNbPoint; ++i) {
    XPoint3 p = PointStocke(i);
    m->Transforme(&p, 1);
    SetPoint(i, p);
  }
  return 1;
}

// =============================================================================================
// The device's drawer

namespace {

// Inside one path: unless the mode is 1 (edges only) or the mesh stands in for a block's face,
// the facets, as their outlines for a preview and filled otherwise; then, unless the mode is 2
// (facets only), the edges whose ends differ.
void DessinerMultiFace(TDessin& device, MultiFace& m) {
  const int16_t mode = device.GetModeMultiFace();
  device.StartPath();
  if (mode != 1 && !m.Is(kElemTardif)) {
    const bool contour = m.Is(kElemSeul);
    auto facette = [&](const XPoint3* c, int n) {
      if (contour) {
        for (int k = 0; k < n; ++k) device.DrawSeg(c[k], c[(k + 1) % n], 1);
      } else if (device.GetProj() != nullptr) {
        device.FillArea(c, n);
      }
    };
    for (uint32_t i = 0; i < m.GetNbFacette3(); ++i) {
      XPoint3 c[3];
      m.GetFacette3(i, c[0], c[1], c[2]);
      facette(c, 3);
    }
    for (uint32_t i = 0; i < m.GetNbFacette4(); ++i) {
      XPoint3 c[4];
      m.GetFacette4(i, c[0], c[1], c[2], c[3]);
      facette(c, 4);
    }
  }
  if (mode != 2) {
    for (uint32_t i = 0; i < m.GetNbSegment(); ++i) {
      XPoint3 a, b;
      m.GetSegment(i, a, b);
      if (!(a == b)) device.DrawSeg(a, b, 1);
    }
  }
  device.EndPath();
}

}  // namespace

void InstallerDessinMultiFace() {
  TableDessinateurs table = TDessin::Dessinateurs();
  table.fDrawMultiFace = DessinerMultiFace;
  TDessin::InstallerDessinateurs(table);
}
