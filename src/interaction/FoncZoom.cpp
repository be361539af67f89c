// The zoom commands and tools. Every change of centre or scale goes through the drawing device's
// SetScale, whose refusal leaves the view as it was; the command still records the scale in the
// current camera, updates the scroll bars and redraws. All but the previous-view command and the
// dynamic zoom remember the view they leave, so that 31007 comes back to it.
#include "interaction/FoncZoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/RegistreCommandes.h"
#include "app/TKiVView.h"
#include "app/TKivDoc.h"
#include "foundation/Palette.h"
#include "params/PreferenceDoc.h"
#include "platform/framework/Services.h"
#include "render/TDessin.h"

namespace {

// The database's coordinate range.
constexpr double kLBDDMin = -1e20;
constexpr double kLBDDMax = 1e20;
constexpr int64_t kLongMax = std::numeric_limits<int32_t>::max();

TDessin* DessinDe(TKivDoc& doc) {
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  return vue != nullptr ? vue->GetDessin() : nullptr;
}

double LargeurPixels(const TDessin& d) {
  return d.GetClipBounds().right - d.GetClipBounds().left;
}

double HauteurPixels(const TDessin& d) {
  return d.GetClipBounds().bottom - d.GetClipBounds().top;
}

// The camera takes the scale, the bars and the view follow.
void Finir(TKivDoc& doc, TDessin& d) {
  d.SetPhotoScale();
  doc.UpdateScrolls();
  doc.Retracer();
}

// A new centre and scale, remembered. A scale outside the range of a long is refused like any
// other. The device skips a request for the view it already shows, so such a request is only
// remembered (the previous view then becomes this one).
void Appliquer(TKivDoc& doc, TDessin& d, const XPoint2& centre, int64_t num, int64_t den) {
  if (num >= 1 && den >= 1 && num <= kLongMax && den <= kLongMax) {
    const auto n = static_cast<int32_t>(num), dd = static_cast<int32_t>(den);
    if (centre == d.GetCentre() && n == d.GetNum() && dd == d.GetDen())
      d.TDessin2D::SetScale(&centre, n, dd, 1);
    else
      d.SetScale(&centre, n, dd, 1);
  }
  Finir(doc, d);
}

// The centre by pointer: the active tool's snapped point with neither Option nor Control, the
// repetitive tool's last click with both, the current centre with one of them.
XPoint2 CentrePointeur(TKivDoc& doc, const TDessin& d) {
  const bool option = platform::keyboardState().optionDown();
  const bool control = (platform::keyboardState().modifiers() & platform::kControlKey) != 0;
  if (!option && !control && doc.FonctionActive() != nullptr)
    return d.Projette(doc.FonctionActive()->LastPt());
  if (option && control && doc.FonctionRepetitive() != nullptr)
    return d.Projette(doc.FonctionRepetitive()->LastClickPt());
  return d.GetCentre();
}

Rect2 RectCentre(const XPoint2& c, double demiLargeur, double demiHauteur) {
  return Rect2(c.x - demiLargeur, c.y - demiHauteur, c.x + demiLargeur, c.y + demiHauteur);
}

// The cross through p: one view width to each side, one view height up and down.
void Croix(TDessin& d, const XPoint2& p) {
  const Rect2& r = d.GetUserRect();
  const double w = r.xmax - r.xmin, h = r.ymax - r.ymin;
  d.StartPath();
  d.DrawSeg(XPoint2(p.x - w, p.y), XPoint2(p.x + w, p.y));
  d.DrawSeg(XPoint2(p.x, p.y - h), XPoint2(p.x, p.y + h));
  d.EndPath();
}

void Cadre(TDessin& d, const Rect2& r) {
  d.StartPath();
  d.DrawRect(&r);
  d.EndPath();
}

// The zoom outline from one rectangle to the other, drawn over the view one step at a time: the
// seventeen rectangles of the device's zoom animation, each shown for six steps, so that a trail
// of six follows the zoom and the last step leaves the view as it was. Without a view to show it
// in, the device draws the animation itself.
void AnimerCadre(TKivDoc& doc, TDessin& d, const Rect2& depuis, const Rect2& vers) {
  auto* vue = dynamic_cast<TKiVView*>(doc.GetKiVView());
  if (vue == nullptr || vue->GetDessin() != &d) {
    d.ZoomRect(&depuis, &vers, 1);
    return;
  }
  constexpr int kRectangles = 17, kTrainee = 6;
  for (int i = 0; i < kRectangles + kTrainee; ++i) {
    vue->AfficherCalque([&](TDessin& dessin) {
      dessin.SelectPen(0, 0, ColorFromClut(0));
      for (int j = std::max(0, i - kTrainee + 1); j <= std::min(i, kRectangles - 1); ++j)
        Cadre(dessin, TDessin2D::EtapeZoomRect(depuis, vers, j, 1));
    });
  }
}

int16_t Activer(TKivDoc& doc, Fonction* outil, int16_t r) {
  if (r != 0) {
    delete outil;
    return r;
  }
  doc.SetNewActiveFonction(outil);
  return 0;
}

}  // namespace

// ---- FoncZoom

FoncZoom::FoncZoom(int16_t commande) : FonctionEtat(static_cast<uint32_t>(commande)) {
  fNbClicks = 2;
  fUseMouseUp = 1;
}

bool FoncZoom::AvecSnapSpecial(uint32_t* masque) {
  if (masque != nullptr) *masque = 0;
  return true;
}

// W and H of the view; the half sizes of the box grow along the axis that is relatively shorter.
bool FoncZoom::GetRectZoom(Rect2& rect, const XPoint2& a, const XPoint2& b) const {
  TDessin* d = GetDessin();
  if (d == nullptr) return false;
  const Rect2& vue = d->GetUserRect();
  const double W = vue.xmax - vue.xmin, H = vue.ymax - vue.ymin;
  const double dx = a.x - b.x, dy = a.y - b.y;
  if (std::fabs(dx) + std::fabs(dy) == 0 || W == 0 || H == 0) return false;
  double hx = std::fabs(dx) / 2, hy = std::fabs(dy) / 2;
  if (hy / H > hx / W)
    hx = W * hy / H;
  else
    hy = hx * H / W;
  rect = RectCentre(XPoint2((a.x + b.x) / 2, (a.y + b.y) / 2), hx, hy);
  return true;
}

void FoncZoom::Reticule2(XPoint3&) {
  TDessin* d = GetDessin();
  if (d == nullptr) return;
  const XPoint2 pointeur = GetLastPntP();
  Rect2 r;
  XPoint2 premier;
  if (fEtape == 1 && GetPntP(&premier, 1) != nullptr && GetRectZoom(r, premier, pointeur))
    Cadre(*d, r);
  else
    Croix(*d, pointeur);
}

int16_t FoncZoom::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || fDoc == nullptr) return -1;
  XPoint2 a(0, 0), b(0, 0);
  GetPntP(&a, 1);
  GetPntP(&b, 2);
  Rect2 r;
  if (GetRectZoom(r, a, b)) {
    const Rect2 vue = d->GetUserRect();
    AnimerCadre(*fDoc, *d, r, vue);
  }
  const XPoint2 mini(std::min(a.x, b.x), std::min(a.y, b.y));
  const XPoint2 maxi(std::max(a.x, b.x), std::max(a.y, b.y));
  // An empty box is refused by the device: the view stays and is redrawn.
  d->TDessin2D::SetScale(&mini, &maxi, 1);
  Finir(*fDoc, *d);
  return 0;
}

// ---- FoncZoomP

int16_t FoncZoomP::IFoncZoomP(TKivDoc* doc, int16_t commande, uint32_t facteur) {
  const int16_t r = IFonction(doc, static_cast<uint32_t>(commande));
  fFacteur = facteur;
  return r;
}

bool FoncZoomP::NouvelleEchelle(int32_t n, int32_t d, int32_t* num, int32_t* den) const {
  int64_t N = n, D = d;
  if (fFacteur == 0) {
    N = D = 1;
  } else if (D % fFacteur == 0) {
    D /= fFacteur;
  } else {
    N *= fFacteur;
  }
  if (N < 1 || D < 1 || N > kLongMax || D > kLongMax) return false;
  *num = static_cast<int32_t>(N);
  *den = static_cast<int32_t>(D);
  return true;
}

Rect2 FoncZoomP::RectApercu(const XPoint2& centre) const {
  TDessin* d = GetDessin();
  const Rect2& vue = d->GetUserRect();
  const double W = vue.xmax - vue.xmin, H = vue.ymax - vue.ymin;
  if (fFacteur == 0) {
    const double e = d->GetEchelle();
    return RectCentre(centre, W * e / 2, H * e / 2);
  }
  return RectCentre(centre, W / (2.0 * fFacteur), H / (2.0 * fFacteur));
}

void FoncZoomP::Reticule2(XPoint3& point) {
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr) return;
  const XPoint2 p = d->Projette(point);
  Cadre(*d, RectApercu(p));
  Croix(*d, p);
}

int16_t FoncZoomP::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || fDoc == nullptr) return -1;
  XPoint2 p(0, 0);
  GetPnt2(&p, 1);
  int32_t num = 0, den = 0;
  if (!NouvelleEchelle(d->GetNum(), d->GetDen(), &num, &den)) {
    Finir(*fDoc, *d);
    return 0;
  }
  const Rect2 apercu = RectApercu(p), vue = d->GetUserRect();
  AnimerCadre(*fDoc, *d, apercu, vue);
  Appliquer(*fDoc, *d, p, num, den);
  return 0;
}

// ---- FoncZoomD

FoncZoomD::FoncZoomD(int16_t commande) : FonctionEtat(static_cast<uint32_t>(commande)) {
  fNbClicks = 2;
  // The second click may be given where the first was: the view then only re-centres.
  fMemePoint = 1;
}

double FoncZoomD::Facteur(double py, double qy) const {
  TDessin* d = GetDessin();
  const double h = d != nullptr ? HauteurPixels(*d) : 0;
  if (h <= 0 || fDenGarde < 1) return 1.0;
  return 1 + 2 * (qy - py) * (static_cast<double>(fNumGarde) / fDenGarde) / h;
}

void FoncZoomD::Reticule(XPoint3& point) {
  if (fEtape == 0) FonctionEtat::Reticule(point);
}

int16_t FoncZoomD::Do0() {
  const int16_t r = FonctionEtat::Do0();
  if (fEtape == 1) {
    if (TDessin* d = GetDessin()) {
      fCentreGarde = d->GetCentre();
      fNumGarde = d->GetNum();
      fDenGarde = d->GetDen();
    }
    fFacteur = 1.0;
  }
  return r;
}

// The view at the scale the pointer gives, drawn over the whole view, then the saved view put back:
// the view itself changes only at click 2.
void FoncZoomD::Reticule2(XPoint3& point) {
  TDessin* d = GetDessin();
  if (fEtape != 1 || d == nullptr || fDoc == nullptr || d->GetProj() == nullptr) return;
  fCentreGarde = d->GetCentre();
  fNumGarde = d->GetNum();
  fDenGarde = d->GetDen();
  XPoint2 p(0, 0);
  GetPnt2(&p, 1);
  const XPoint2 q = d->Projette(point);
  fFacteur = Facteur(p.y, q.y);
  const double k = static_cast<double>(fNumGarde) / fDenGarde * fFacteur;
  if (k > 0 && d->SetScale(&p, k, 0) == 0) {
    d->SetPhotoScale();
    if (fVue != nullptr) {
      DevRectReel tout = d->GetClipBounds();
      d->EraseRectRc(&tout);
      fDoc->Tracer(*fVue);
    }
  }
  d->SetScale(&fCentreGarde, fNumGarde, fDenGarde, 0);
  d->SetPhotoScale();
}

int16_t FoncZoomD::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || fDoc == nullptr) return -1;
  XPoint2 p(0, 0);
  GetPnt2(&p, 1);
  const double k = static_cast<double>(fNumGarde) / fDenGarde * fFacteur;
  if (k > 0) d->SetScale(&p, k, 0);
  Finir(*fDoc, *d);
  return 0;
}

// ---- The commands

int16_t DoCmdZoom(TKivDoc& doc, int16_t commande) {
  TDessin* d = DessinDe(doc);
  if (d == nullptr) return 2;
  const int64_t n = d->GetNum(), den = d->GetDen();
  switch (commande) {
    case 31007:
      d->SetOldScale();
      Finir(doc, *d);
      return 0;
    case 31008:
      Appliquer(doc, *d, CentrePointeur(doc, *d), n, den);
      return 0;
    case 31009: {
      const XPoint2 c = CentrePointeur(doc, *d);
      const Rect2 vue = d->GetUserRect();
      const Rect2 cible = RectCentre(c, (vue.xmax - vue.xmin) / 4, (vue.ymax - vue.ymin) / 4);
      AnimerCadre(doc, *d, cible, vue);
      if (den % 2 == 0)
        Appliquer(doc, *d, c, n, den / 2);
      else
        Appliquer(doc, *d, c, n * 2, den);
      return 0;
    }
    case 31010:
    case 31018: {
      // Zooming out keeps the drawing's centre: the pointer is on the menu, and centring on its
      // last place in the view would throw the drawing aside.
      const XPoint2 c = d->GetCentre();
      if (n % 2 == 0)
        Appliquer(doc, *d, c, n / 2, den);
      else
        Appliquer(doc, *d, c, n, den * 2);
      return 0;
    }
    case 31011: {
      PreferenceDoc* prefs = doc.GetPrefs();
      const int64_t num = prefs != nullptr ? prefs->fEchelleNum : 1;
      const int64_t dd = prefs != nullptr ? prefs->fEchelleDen : 5000;
      Appliquer(doc, *d, XPoint2(0, 0), num, dd);
      return 0;
    }
    case FoncZoom::kCommande: {
      auto* outil = new FoncZoom(commande);
      return Activer(doc, outil, outil->IFonction(&doc, 0));
    }
    case 31013:
      Appliquer(doc, *d, d->GetCentre(), n, den);
      return 0;
    case 31014:
    case 31015:
    case 31016:
    case 31017: {
      static constexpr uint32_t kFacteurs[] = {0, 5, 2, 1};
      auto* outil = new FoncZoomP(commande);
      return Activer(doc, outil, outil->IFoncZoomP(&doc, commande, kFacteurs[commande - 31014]));
    }
    case 31019:
      if (n % 5 == 0)
        Appliquer(doc, *d, d->GetCentre(), n / 5, den);
      else
        Appliquer(doc, *d, d->GetCentre(), n, den * 5);
      return 0;
    case 31020: {
      // The whole coordinate range at one pixel per D units, D computed in reals: beyond a long
      // it is refused and the view is only redrawn.
      const double cote = std::min(LargeurPixels(*d), HauteurPixels(*d));
      const double D = cote >= 1 ? std::trunc((kLBDDMax - kLBDDMin) / cote) : 0;
      if (D >= 1 && D <= static_cast<double>(kLongMax))
        Appliquer(doc, *d, d->GetCentre(), 1, static_cast<int64_t>(D));
      else
        Finir(doc, *d);
      return 0;
    }
    case 31022:
      if (doc.GetBase() != nullptr) d->SetAutoScale(doc.GetBase());
      doc.UpdateScrolls();
      doc.Retracer();
      return 0;
    case FoncZoomD::kCommande: {
      auto* outil = new FoncZoomD(commande);
      return Activer(doc, outil, outil->IFonction(&doc, FoncZoomD::kCommande));
    }
    default:
      return 2;
  }
}

void EnregistrerZoom() {
  RegistreCommandes& registre = RegistreCommandes::Instance();
  for (int16_t c = 31007; c <= 31020; ++c) registre.Commande(c, DoCmdZoom);
  registre.Commande(31022, DoCmdZoom);
  registre.Commande(FoncZoomD::kCommande, DoCmdZoom);
}
