// The viewpoint tools. None of them touches the database: they write camera slots and let the
// view commands show them. Heights are measured along the working plane's normal, and a drag
// (FonctionT::CalculNewVecNormal) decides on which side of the plane a height goes.
#include "interaction/FoncPointDeVue.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/CommandesKiV.h"
#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/Photo.h"
#include "foundation/Palette.h"
#include "params/PersParam.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/framework/Application.h"
#include "platform/framework/Services.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

constexpr uint32_t kSlotAxo = 1;
constexpr uint32_t kSlotPerspective = 2;
constexpr int16_t kCommandeMontrerAxo = 32201;
constexpr int16_t kCommandeMontrerPers = 32202;
constexpr int16_t kCommandeCalculPers = 27002;

// Markers of the rubber bands: the point looked at and the eye.
constexpr int kMarqueCible = 6;
constexpr int kMarqueOeil = 2;

DialogueCamera gDialogueCamera = nullptr;

void Poster(TKivDoc* doc, int16_t commande) {
  if (platform::Application* app = platform::Application::current())
    app->postCommand(std::make_unique<TCommandKiV>(commande, doc));
}

XVecteur3 NormaleTravail(const TDessin& d) {
  XPoint3 o;
  XVecteur3 n;
  d.GetPlanTravail(o, n);
  return n;
}

XVecteur3 Vers(XVecteur3 v, double longueur) { return v.Normer(longueur); }

// The oriented normal from a to b at the length of the 3D distance from p to q.
XVecteur3 Hauteur(TDessin* d, const XPoint2& a, const XPoint2& b, const XPoint3& p,
                  const XPoint3& q) {
  return Vers(FonctionT::CalculNewVecNormal(d, a, b), (q - p).Norme());
}

void Segment(TDessin& d, const XPoint3& a, const XPoint3& b) { d.DrawSegSansClip(a, b); }

void Marque(TDessin& d, const XPoint3& p, int genre) { d.DrawMarker(&p, genre, ColorFromClut(0)); }

}  // namespace

// ---- FoncPers

FoncPers::FoncPers(uint32_t commande) : FonctionT(commande) {
  fNbClicks = commande == static_cast<uint32_t>(kCommande3Clics) ? 3 : 2;
}

void FoncPers::Decalages(const XPoint3& deuxieme, const XPoint2& a, const XPoint3& troisieme,
                         const XPoint2& b, XVecteur3* cible, XVecteur3* oeil) const {
  TDessin* d = GetDessin();
  if (fCommande == static_cast<uint32_t>(kCommande3Clics)) {
    *cible = *oeil = Hauteur(d, a, b, deuxieme, troisieme);
    return;
  }
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  const PersParam* pers = prefs != nullptr ? prefs->fPersParam : nullptr;
  const XVecteur3 n = NormaleTravail(*d);
  *cible = Vers(n, pers != nullptr ? pers->fSuivi[0] : 168000.0);
  *oeil = Vers(n, pers != nullptr ? pers->fSuivi[1] : 168000.0);
}

void FoncPers::Reticule(XPoint3& point) {
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr) return;
  const bool troisClics = fCommande == static_cast<uint32_t>(kCommande3Clics);
  XVecteur3 hCible, hOeil;
  if (!troisClics) Decalages(point, XPoint2(), point, XPoint2(), &hCible, &hOeil);
  if (fEtape == 0) {
    FonctionT::Reticule(point);
    const XPoint3 haut = troisClics ? point : point + hCible;
    d->StartPath();
    Segment(*d, point, haut);
    Marque(*d, haut, kMarqueCible);
    d->EndPath();
    return;
  }
  XPoint3 c1 = point, c2 = point;
  GetPnt3(&c1, 1);
  d->StartPath();
  if (fEtape == 1) {
    const XPoint3 t = troisClics ? c1 : c1 + hCible;
    const XPoint3 e = troisClics ? point : point + hOeil;
    Marque(*d, t, kMarqueCible);
    Segment(*d, c1, t);
    Segment(*d, t, e);
    Marque(*d, e, kMarqueOeil);
    Segment(*d, e, point);
  } else if (fEtape == 2 && troisClics) {
    GetPnt3(&c2, 2);
    XPoint2 p2(0, 0);
    GetPnt2(&p2, 2);
    const XVecteur3 h = Hauteur(d, p2, d->Projette(point), c2, point);
    const XPoint3 t = c1 + h, e = c2 + h;
    Segment(*d, c1, t);
    Marque(*d, t, kMarqueCible);
    Segment(*d, e, t);
    Marque(*d, e, kMarqueOeil);
    Segment(*d, e, c2);
  }
  d->EndPath();
}

int16_t FoncPers::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr) return -1;
  XPoint3 c1(0, 0, 0), c2(0, 0, 0), c3(0, 0, 0);
  XPoint2 p2(0, 0), p3(0, 0);
  GetPnt3(&c1, 1);
  GetPnt3(&c2, 2);
  GetPnt3(&c3, 3);
  GetPnt2(&p2, 2);
  GetPnt2(&p3, 3);
  XVecteur3 hCible, hOeil;
  Decalages(c2, p2, c3, p3, &hCible, &hOeil);
  Photo camera;
  d->GetPhoto(kSlotPerspective, &camera);
  camera.fCible = c1 + hCible;
  camera.fObservateur = c2 + hOeil;
  camera.fCentre = d->GetCentre();
  camera.fNumerateur = d->GetNum();
  camera.fDenominateur = d->GetDen();
  d->SetPhoto(kSlotPerspective, camera);
  DialEditPers();
  fEtape = 0;
  return 0;
}

void InstallerDialogueCamera(DialogueCamera dialogue) { gDialogueCamera = dialogue; }

// The commands follow this tool's action, once the click is over.
int16_t FoncPers::DialEditPers() {
  if (fDoc == nullptr) return 0;
  TDessin* d = GetDessin();
  if (gDialogueCamera != nullptr && d != nullptr && gDialogueCamera(*fDoc, *d) == 0) return 0;
  Poster(fDoc, FoncChoixProj::kCommande);
  Poster(fDoc, kCommandeMontrerPers);
  PreferenceDoc* prefs = fDoc->GetPrefs();
  const PersParam* pers = prefs != nullptr ? prefs->fPersParam : nullptr;
  const std::vector<int16_t> servies = RegistreCommandes::Instance().Commandes();
  const bool calcul =
      std::find(servies.begin(), servies.end(), kCommandeCalculPers) != servies.end();
  if (calcul && (pers == nullptr || pers->fPersAffichee == 0)) Poster(fDoc, kCommandeCalculPers);
  return 0;
}

// ---- FoncAxo

FoncAxo::FoncAxo(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 3;
  fMemePoint = 1;
}

void FoncAxo::Reticule(XPoint3& point) {
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr) return;
  if (fEtape == 0) {
    FonctionT::Reticule(point);
    d->StartPath();
    Marque(*d, point, kMarqueCible);
    d->EndPath();
    return;
  }
  XPoint3 c1 = point, c2 = point;
  GetPnt3(&c1, 1);
  d->StartPath();
  if (fEtape == 1) {
    Marque(*d, c1, kMarqueCible);
    Segment(*d, c1, point);
    Marque(*d, point, kMarqueOeil);
  } else if (fEtape == 2) {
    GetPnt3(&c2, 2);
    XPoint2 p2(0, 0);
    GetPnt2(&p2, 2);
    const XPoint3 e = c2 + Hauteur(d, p2, d->Projette(point), c2, point);
    Marque(*d, c1, kMarqueCible);
    Segment(*d, e, c1);
    Marque(*d, e, kMarqueOeil);
    Segment(*d, e, c2);
  }
  d->EndPath();
}

int16_t FoncAxo::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr) return -1;
  XPoint3 c1(0, 0, 0), c2(0, 0, 0), c3(0, 0, 0);
  XPoint2 p2(0, 0), p3(0, 0);
  GetPnt3(&c1, 1);
  GetPnt3(&c2, 2);
  GetPnt3(&c3, 3);
  GetPnt2(&p2, 2);
  GetPnt2(&p3, 3);
  const XPoint3 observateur = c2 + Hauteur(d, p2, p3, c2, c3);
  // An observer on the target gives no direction: the cameras stay.
  if (observateur == c1) return 0;
  Photo camera;
  d->GetPhoto(kSlotAxo, &camera);
  camera.fCible = c1;
  camera.fObservateur = observateur;
  d->SetPhoto(kSlotAxo, camera);
  Poster(fDoc, kCommandeMontrerAxo);
  return 0;
}

// ---- FoncChoixProj

FoncChoixProj::FoncChoixProj(int16_t commande) : FonctionEtat(static_cast<uint32_t>(commande)) {
  fNbClicks = 1;
}

void FoncChoixProj::Reticule(XPoint3& point) {
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr) return;
  d->StartPath();
  Marque(*d, point, 5);
  Marque(*d, point, 1);
  d->EndPath();
}

int16_t FoncChoixProj::DoMouseDown() {
  if (TDessin* d = GetDessin(); d != nullptr && d->GetProj() != nullptr)
    fClic = d->Projette(LastPt());
  return FonctionEtat::DoMouseDown();
}

// The observer moves by the step towards the clicked direction (away from it when the
// move-forward byte is clear; not at all with Option), flattened when the horizontal byte is set;
// the target is put back at the former distance along that direction unless it is kept. A step of
// 0 gives no move to take a direction from: the observer stays and the view only turns towards
// the click. A direction that comes to nothing leaves the camera as it is.
int16_t FoncChoixProj::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || d->GetProj() == nullptr || fDoc == nullptr) return 0;
  PreferenceDoc* prefs = fDoc->GetPrefs();
  ProjParam* param = prefs != nullptr ? prefs->fProjParam : nullptr;
  const double pas = param != nullptr ? std::fabs(static_cast<double>(param->fPas)) : 50000.0;
  const bool horizontal = param == nullptr || param->fHorizontal != 0;
  const bool avance = param == nullptr || param->fNavigation != 0;
  const bool garderCible = param != nullptr && param->fOption4 != 0;
  const bool option = platform::keyboardState().optionDown();

  XPoint3 o = d->GetObsClic();
  XPoint3 t0;
  XVecteur3 n;
  d->GetPlanProj(t0, n);
  const XPoint3 m = d->GetProj()->DeProjette(fClic);
  const double distance = (t0 - o).Norme();
  XVecteur3 w = m - o;
  if (pas > 0) {
    w.Normer(pas);
    if (horizontal) w.z = 0;
    if (!option) o = avance ? o + w : o - w;
  }
  w.Normer(distance);
  const XPoint3 cible = garderCible ? t0 : o + w;
  if (!(cible == o)) d->ResetPhoto(cible, o);
  return 0;
}

// ---- The commands

int16_t DoCmdPers(TKivDoc& doc, int16_t commande) {
  switch (commande) {
    case FoncPers::kCommande2Clics:
    case FoncPers::kCommande3Clics:
      return doc.ActiverOutil(new FoncPers(static_cast<uint32_t>(commande)), 0);
    case FoncAxo::kCommande:
      return doc.ActiverOutil(new FoncAxo(static_cast<uint32_t>(commande)), 0);
    default: return 2;
  }
}

void EnregistrerPointDeVue() {
  RegistreCommandes& registre = RegistreCommandes::Instance();
  for (int16_t c : {FoncPers::kCommande2Clics, FoncPers::kCommande3Clics, FoncAxo::kCommande})
    registre.Commande(c, DoCmdPers, RegistreCommandes::Documents::kDessins);
}
