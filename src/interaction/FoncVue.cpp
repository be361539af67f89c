// The view commands. Every camera change lands in the drawing device's slots: showing a slot
// installs its stored camera, the presets write a slot and show it, and the observer moves rewrite
// the current slot (the plan's camera is fixed, so they leave the plan as it is).
#include "interaction/FoncVue.h"

#include "app/PreparationPalette.h"
#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "database/Photo.h"
#include "foundation/FourCC.h"
#include "foundation/TAngle.h"
#include "geometry/TMatrice4.h"
#include "geometry/XPlan.h"
#include "interaction/FoncPlanTravail.h"
#include "interaction/FoncPointDeVue.h"
#include "interaction/FoncZoom.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/framework/View.h"
#include "platform/framework/Window.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

constexpr uint32_t kSlotPlan = 0;
constexpr uint32_t kSlotAxo = 1;
constexpr uint32_t kSlotPerspective = 2;
constexpr uint32_t kSlotCoupe = 3;    // the cut view
constexpr uint32_t kSlotSection = 4;  // the section view
constexpr uint32_t kSlotElevationX = 5;
constexpr uint32_t kSlotElevationY = 6;

// Every preset looks at one metre above the origin.
constexpr XPoint3 kCiblePreset(0.0, 0.0, 100000.0);

struct Preset {
  int16_t commande;
  uint32_t slot;
  XPoint3 observateur;
};

// The observer of the axonometric presets stands this much above the target for every 1000 of
// horizontal offset along each axis: the view looks down 30 degrees (tan 30 x 1000 sqrt 2), so
// that a floor keeps half its area. Not the isometric angle (35.26 degrees, a rise of 1000): there
// the hips of a 45-degree roof run along the line of sight or onto its eaves, and a hipped roof
// looks flat.
constexpr double kHausseAxo = 816.4965809277261;

// The elevations and the eight directions around the target; the axonometric ones take their
// scale and centre from slot 5. The elevations look level; the four axonometries look down on the
// model from their diagonal side.
constexpr Preset kPresets[] = {
    {32205, kSlotElevationX, {-1000.0, 0.0, 100000.0}},
    {32338, kSlotElevationX, {-1000.0, 0.0, 100000.0}},
    {32252, kSlotElevationX, {1000.0, 0.0, 100000.0}},
    {32342, kSlotElevationX, {1000.0, 0.0, 100000.0}},
    {32206, kSlotElevationY, {0.0, -1000.0, 100000.0}},
    {32340, kSlotElevationY, {0.0, -1000.0, 100000.0}},
    {32253, kSlotElevationY, {0.0, 1000.0, 100000.0}},
    {32336, kSlotElevationY, {0.0, 1000.0, 100000.0}},
    {32337, kSlotAxo, {-1000.0, 1000.0, 100000.0 + kHausseAxo}},
    {32339, kSlotAxo, {-1000.0, -1000.0, 100000.0 + kHausseAxo}},
    {32341, kSlotAxo, {1000.0, -1000.0, 100000.0 + kHausseAxo}},
    {32343, kSlotAxo, {1000.0, 1000.0, 100000.0 + kHausseAxo}},
};

const Preset* ChercherPreset(int16_t commande) {
  for (const Preset& p : kPresets)
    if (p.commande == commande) return &p;
  return nullptr;
}

// The numbers below 31000 and their 32000-range equivalents; 0 for those accepted without effect,
// -1 for those not served.
int16_t Equivalent(int16_t commande) {
  switch (commande) {
    case 3000:
    case 3010:
    case 3020: return 0;
    case 3001: return 32213;
    case 3002: return 32212;
    case 3003: return 32214;
    case 3004: return 32211;
    case 3011: return 32233;
    case 3012: return 32232;
    case 3013: return 32234;
    case 3014: return 32231;
    case 3021: return 32216;
    case 3022: return 32215;
    default: return -1;
  }
}

// The other numbers of the family.
constexpr int16_t kAutres[] = {32200, 32201, 32202, 32203, 32344, 32211, 32212, 32213, 32214, 32215,
                               32216, 32217, 32219, 32231, 32232, 32233, 32234, 32243, 32244, 32345};

bool Servie(int16_t c) {
  if (ChercherPreset(c) != nullptr) return true;
  for (int16_t a : kAutres)
    if (a == c) return true;
  return false;
}

TDessin* DessinDe(TKivDoc& doc) {
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  TDessin* d = vue != nullptr ? vue->GetDessin() : nullptr;
  return d != nullptr && d->GetProj() != nullptr ? d : nullptr;
}

ProjParam* ParamProj(TKivDoc& doc) {
  PreferenceDoc* prefs = doc.GetPrefs();
  return prefs != nullptr ? prefs->fProjParam : nullptr;
}

double Pas(TKivDoc& doc) {
  ProjParam* p = ParamProj(doc);
  return p != nullptr ? static_cast<double>(p->fPas) : 50000.0;
}

double PasAngle(TKivDoc& doc) {
  ProjParam* p = ParamProj(doc);
  return p != nullptr ? static_cast<double>(p->fPasAngle) : 15.0 * TAngle::kPi / 180.0;
}

// The clip items of the working-plane palette show the clip of the slot shown, when the palette
// is open.
void RafraichirClips(TKivDoc& doc) {
  for (platform::Window* w : doc.windows()) {
    if (w->identifier() != TKivDoc::kPalettePlan) continue;
    for (uint32_t item : {FourCC("clpn"), FourCC("clpc"), FourCC("clps")})
      if (platform::View* v = w->findSubView(item)) v->invalidateAll();
    return;
  }
}

void MontrerSlot(TKivDoc& doc, TDessin& d, uint32_t slot) {
  const uint32_t avant = d.GetIndexPhoto();
  d.SelectPhoto(slot);
  // Only the plane a cut or section view left is taken back: a plane the user chose stays, with
  // the previous one, whatever the views shown since.
  if (slot == kSlotPlan && (avant == kSlotCoupe || avant == kSlotSection)) PlanTravailDuPlan(doc, d);
  RafraichirClips(doc);
  doc.UpdateScrolls();
  doc.Retracer();
}

void PoserPreset(TKivDoc& doc, TDessin& d, const Preset& p) {
  Photo photo;
  d.GetPhoto(p.slot == kSlotElevationY ? kSlotElevationY : kSlotElevationX, &photo);
  photo.fCible = kCiblePreset;
  photo.fObservateur = p.observateur;
  d.SetPhoto(p.slot, photo);
  MontrerSlot(doc, d, p.slot);
}

XPoint3 Cible(const TDessin& d) {
  XPoint3 t;
  XVecteur3 n;
  d.GetPlanProj(t, n);
  return t;
}

// The middle of the view carried onto the working plane becomes the target; the observer follows
// and the view centre is the new target's projection, at the same scale.
void Recentrer(TKivDoc& doc, TDessin& d) {
  Projection* proj = d.GetProj();
  const Rect2& r = d.GetUserRect();
  const XPoint2 c((r.xmin + r.xmax) / 2, (r.ymin + r.ymax) / 2);
  const XPoint3 p = proj->Proj3ToTrav3(proj->Proj2ToProj3(c));
  const XPoint3 o = d.GetObsClic(), t0 = Cible(d);
  d.ResetPhoto(p, p + (o - t0));
  const XPoint2 centre = d.GetProj()->Proj3ToProj2(p);
  d.SetScale(&centre, d.GetNum(), d.GetDen(), 0);
  doc.UpdateScrolls();
  doc.Retracer();
}

// In plan the pointer re-centres the view; elsewhere the camera looks at the point under the
// pointer from the same offset, with the target in the middle of the view.
int16_t Viser(TKivDoc& doc, TDessin& d) {
  if (d.GetIndexPhoto() == kSlotPlan) return DoCmdZoom(doc, 31008);
  Fonction* outil = doc.FonctionRepetitive();
  if (outil == nullptr) return 0;
  const XPoint3 p = outil->LastPt();
  const XPoint3 o = d.GetObsClic(), t0 = Cible(d);
  const Photo photo(p, p + (o - t0), d.GetNum(), d.GetDen(), XPoint2(0, 0));
  d.SelectPhoto(d.GetIndexPhoto(), photo);
  doc.UpdateScrolls();
  doc.Retracer();
  return 0;
}

}  // namespace

bool ChangeDirObs(TKivDoc& doc, int16_t commande, TDessin* d) {
  if (d == nullptr || d->GetProj() == nullptr) return false;
  const XPoint3 o = d->GetObsClic(), t = Cible(*d);
  const XVecteur3 dir = o - t;
  XVecteur3 axe;
  switch (commande) {
    case 32211: axe = XVecteur3(0, 0, -1); break;
    case 32212: axe = XVecteur3(0, 0, 1); break;
    case 32213:
      axe = XVecteur3(0, 0, -1) ^ dir;
      if (axe.EstVide()) axe = XVecteur3(0, 1, 0) ^ dir;
      break;
    case 32214:
      axe = XVecteur3(0, 0, 1) ^ dir;
      if (axe.EstVide()) axe = XVecteur3(0, -1, 0) ^ dir;
      break;
    default: return false;
  }
  axe.Normer(1.0);
  TAngle angle(PasAngle(doc), -TAngle::kPi);
  TMatrice4 rotation;
  if (rotation.SetRot(&t, &axe, &angle) != 0) return false;
  XPoint3 o2 = o;
  rotation.Transforme(&o2, 1);
  const XVecteur3 dir2 = o2 - t;
  const XVecteur3 z(0, 0, 1);
  const double s = (z ^ dir2) * (z ^ dir);
  if (commande == 32213 || commande == 32214) {
    const XPlan vertical(t, XVecteur3(dir.x, dir.y, 0));
    if (vertical.Sens(o) != vertical.Sens(o2)) return false;
  }
  if (s < 0) return false;
  d->ResetPhoto(t, o2);
  return true;
}

int16_t ChangeObs(TKivDoc& doc, int16_t commande, TDessin* d) {
  if (d == nullptr || d->GetProj() == nullptr || (commande != 32215 && commande != 32216)) return 0;
  XPoint3 o = d->GetObsClic(), t = Cible(*d);
  XVecteur3 v = o - t;
  v.Normer(Pas(doc));
  if (commande == 32215) v = -v;
  d->ResetPhoto(t + v, o + v);
  return 0;
}

int16_t ChangeObsCible(TKivDoc& doc, int16_t commande, TDessin* d) {
  if (d == nullptr || d->GetProj() == nullptr) return 0;
  const XPoint3 o = d->GetObsClic();
  XPoint3 t;
  XVecteur3 n;
  d->GetPlanProj(t, n);
  const XVecteur3 z(0, 0, 1);
  XVecteur3 dep;
  switch (commande) {
    case 32231: dep = n ^ z; break;
    case 32232: dep = z ^ n; break;
    case 32233: dep = (n ^ z) ^ n; break;
    case 32234: dep = (z ^ n) ^ n; break;
    default: return 0;
  }
  // Looking straight down the direction is empty: nothing moves.
  dep.Normer(Pas(doc));
  d->ResetPhoto(t + dep, o + dep);
  return 0;
}

// The views palette opens up and to the left of the pointer, so that its buttons come under it;
// full size when Option is down.
namespace {

constexpr uint32_t kPaletteVues = 1077;

void PaletteAuPointeur(TKivDoc& doc) {
  platform::Point ou;
  if (auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView()))
    ou = vue->localToGlobal(vue->PositionPointeur());
  ou.x -= 54;
  ou.y -= 43;
  PosterOuverturePalette(doc, kPaletteVues, ou, 2);
}

}  // namespace

int16_t DoCmdPlan(TKivDoc& doc, int16_t commande) {
  if (commande < 32200) {
    const int16_t equivalent = Equivalent(commande);
    if (equivalent < 0) return 2;
    if (equivalent > 0) DoCmdPlan(doc, equivalent);
    return 0;
  }
  if (!Servie(commande)) return 2;
  if (commande != 32243 && doc.IsLayout()) return 2;
  TDessin* d = DessinDe(doc);
  if (d == nullptr) return 2;
  const bool fleche = doc.IsToucheFleche();

  if (const Preset* p = ChercherPreset(commande)) {
    PoserPreset(doc, *d, *p);
    return 0;
  }
  switch (commande) {
    case 32200:
    case 32344: MontrerSlot(doc, *d, kSlotPlan); return 0;
    case 32201: MontrerSlot(doc, *d, kSlotAxo); return 0;
    case 32202:
    case 32203: MontrerSlot(doc, *d, kSlotPerspective); return 0;
    case 32211:
    case 32212:
    case 32213:
    case 32214:
      if (ChangeDirObs(doc, commande, d) && !fleche) doc.Retracer();
      return 0;
    case 32215:
    case 32216:
      ChangeObs(doc, commande, d);
      doc.Retracer();
      return 0;
    case 32217: Recentrer(doc, *d); return 0;
    case 32219: return doc.ActiverOutil(new FoncChoixProj(FoncChoixProj::kCommande), 0);
    case 32231:
    case 32232:
    case 32233:
    case 32234:
      ChangeObsCible(doc, commande, d);
      if (!fleche) doc.Retracer();
      return 0;
    case 32243:
      if (doc.GetBase() != nullptr && doc.GetBase()->GetIndexPhoto() < 7) RafraichirClips(doc);
      return 0;
    case 32244: return Viser(doc, *d);
    case 32345: PaletteAuPointeur(doc); return 0;
    default: return 2;
  }
}

void EnregistrerVues() {
  RegistreCommandes& registre = RegistreCommandes::Instance();
  for (int16_t c = 3000; c <= 3022; ++c)
    if (Equivalent(c) >= 0) registre.Commande(c, DoCmdPlan);
  for (int16_t c = 32200; c <= 32345; ++c) {
    if (!Servie(c)) continue;
    registre.Commande(
        c, DoCmdPlan,
        c == 32243 ? RegistreCommandes::Documents::kTous : RegistreCommandes::Documents::kDessins);
  }
}
