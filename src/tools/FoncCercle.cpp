// The circle tools: the history each command writes (normal, clicks and picks, radius and angles),
// the previews and the picks of the tangent tools. The circle's replay does the geometry.
#include "tools/FoncCercle.h"

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "elements/drafting/Cercle.h"
#include "params/CercleParam.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "tools/NouvelElement.h"

namespace {

// A pick is recorded as a point on an element: the identifier tells the replay what to be tangent
// to, and the clicked position goes with it.
PntC Prise(const XPoint3& p, uint32_t id) {
  PntC r;
  r.Init(eSurElement, &p, id, 0, 0, 0);
  return r;
}

// Three points of the circle in a line give no circle: the replay leaves such a record (its
// centre at the origin), so the tools refuse it here.
bool Aligne(const Cercle& c) {
  XPoint3 a, b, m;
  c.GetPDep(&a);
  c.GetPFin(&b);
  c.GetPInter(&m);
  // The length of the cross product is |u| |v| sin(angle), so comparing it with 1e-9 |u| |v| tests
  // the angle alone, whatever the circle's size. With u = (1, 0, 0), v = (2, 0, 0) gives 0 and is
  // refused, while v = (0, 2, 0) gives 2 and passes.
  const XVecteur3 u = m - a, v = b - a;
  // A whole circle may start and end at one point.
  if (u.Norme() == 0.0 || v.Norme() == 0.0) return false;
  return (u ^ v).Norme() <= 1e-9 * u.Norme() * v.Norme();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Common part, and the three-click tool (1302, 1307, 1312, 1313)

FoncCrCercle::FoncCrCercle(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 3;
  // These two commands record the working plane's normal as a fourth point; the others of this
  // class pass the three clicks alone.
  const bool normale = commande == kCmdArcCentreRayon || commande == kCmdArcCentreDir;
  fNbPntCHisto = normale ? 4 : 3;
  fNbParamHisto = 1;
}

CercleParam* FoncCrCercle::Param() const {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  return prefs != nullptr ? prefs->fCercleParam : nullptr;
}

// Gives 0 when the preferences or the drawing are missing. Otherwise the radius follows the
// current view, so it must be asked for at each pick and not stored.
double FoncCrCercle::RayonCalage() const {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  TDessin* d = GetDessin();
  if (prefs == nullptr || prefs->fSelectParam == nullptr || d == nullptr) return 0.0;
  return prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
}

// Without a drawing the normal falls back to the vertical (0, 0, 1000). It is recorded as a
// vector, not as a position.
PntC FoncCrCercle::Normale() const {
  PntC r;
  TDessin* d = GetDessin();
  XPoint3 origine(0, 0, 0);
  XVecteur3 n(0, 0, 1000);
  if (d != nullptr) d->GetPlanTravail(origine, n);
  n.Normer(1000.0);
  r.Init(&n);
  return r;
}

// The shared builder of the circle tools: each supplies its references and parameters in the order
// that the replay of fCommande reads them. A circle that is returned is not yet in the drawing and
// the database is still locked; the caller adds or draws it, then releases.
Cercle* FoncCrCercle::Construire(const PntC* refs, int32_t nbRefs, const double* params,
                                 int32_t nbParams) {
  CercleParam* p = Param();
  if (fBase == nullptr || p == nullptr) return nullptr;
  auto* c = static_cast<Cercle*>(ReserverElement(*fBase, kTypeCercle, sizeof(Cercle),
                                                 static_cast<uint32_t>(nbRefs),
                                                 static_cast<uint32_t>(nbParams)));
  if (c == nullptr) return nullptr;
  const XPoint3 zero(0, 0, 0);
  // The three zero points are only a starting state; the real ones come from the replay of the
  // history.
  c->ICercle(&zero, &zero, &zero, fBase, p);
  if (!EcrireHistorique(*fBase, *c, fCommande, refs, static_cast<uint32_t>(nbRefs), params,
                        static_cast<uint32_t>(nbParams)))
    return nullptr;
  c->SetTexture(static_cast<uint32_t>(p->fTexture.GetValeur()));
  c->SetEpaisseur(static_cast<uint32_t>(p->fEpaisseur.GetValeur()));
  c->SetCouleur(p->fCouleur.GetValeur());
  // The alignment test must follow the replay, because it reads the points which the replay has
  // just computed.
  if (c->ExecuteHistos() != 0 || Aligne(*c)) {
    fBase->Unlock();
    return nullptr;
  }
  // fDoc needs no test here: Param() returned parameters above, which it does only when there is a
  // document with preferences.
  PreferenceDoc* prefs = fDoc->GetPrefs();
  // Without the history toggle the circle keeps its shape and forgets what it was snapped to.
  if (prefs->fPrefSnap == nullptr || prefs->fPrefSnap->fOption[PrefSnap::kHistorique] == 0)
    c->EffaceHistorique(sizeof(Cercle));
  return c;
}

// The last point is an argument so that the preview can pass the pointer where the final circle
// passes the third click.
Cercle* FoncCrCercle::CalculNewCercle(const PntC& dernier) {
  CercleParam* p = Param();
  if (p == nullptr) return nullptr;
  // Start, intermediate and end points: the first click, the last one, the second one.
  const PntC refs[4] = {GetPntC(1), dernier, GetPntC(2), Normale()};
  // One parameter is written for each command of this class; it is 0 where the command does not
  // use the radius.
  const double param = fCommande == kCmdArcCentreRayon ? p->fRayon.Get() : 0.0;
  // The normal stands last in the array, so a count of 3 simply leaves it out.
  return Construire(refs, fNbPntCHisto, &param, 1);
}

// The identifier is read after the addition and before the release, while the pointer is still
// valid. An identifier of 0 means that the circle was not added, and is reported as a failure.
int16_t FoncCrCercle::Ajouter(Cercle* c) {
  TDessin* d = GetDessin();
  if (c == nullptr) return -1;
  fBase->AjouterElement(c, 1, 0);
  const uint32_t id = c->GetID();
  if (id != 0 && d != nullptr) TraceUneFamille(*c, d);
  fBase->Unlock();
  return id != 0 ? 0 : -1;
}

void FoncCrCercle::Apercu(const PntC& dernier) {
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return;
  if (Cercle* c = CalculNewCercle(dernier)) {
    // The preview replaces the texture and thickness taken from the parameters with 0 but keeps
    // the colour. This touches only the temporary circle, not the parameters.
    c->SetTexture(0);
    c->SetEpaisseur(0);
    c->FlagON(kElemSeul);
    if (fCommande == kCmdCercle3Pt || fCommande == kCmdArc3Pt || fCommande == kCmdArcCentreRayon ||
        fCommande == kCmdArcCentreDir)
      c->TraceFamille(d);
    else
      c->Trace(d);
  }
  fBase->Unlock();
}

// The preview needs two points besides the pointer; with only one, a straight line shows where the
// second will go.
void FoncCrCercle::Reticule(XPoint3& point) {
  TDessin* d = GetDessin();
  if (d != nullptr && fBase != nullptr) {
    if (fEtape == 1) {
      // A line from the first click to the pointer.
      XPoint3 a;
      GetPnt3(&a, 1);
      d->StartPath();
      d->DrawSeg(a.x, a.y, a.z, point.x, point.y, point.z);
      d->EndPath();
    } else if (fEtape == 2) {
      Apercu(GetLastPntC());
    }
  }
  Fonction::Reticule(point);
}

int16_t FoncCrCercle::Do() {
  fEtape = 0;
  return Ajouter(CalculNewCercle(GetPntC(3)));
}

// ---------------------------------------------------------------------------------------------
// One click (1300, 1308)

FoncCrCercle1Pt::FoncCrCercle1Pt(uint32_t commande) : FoncCrCercle(commande) {
  fNbClicks = 1;
  fNbPntCHisto = 2;
  // The arc adds its start and end angles to the radius. The array is filled with all three in
  // each case and this count decides how many are recorded.
  fNbParamHisto = commande == kCmdArcCentre ? 3 : 1;
}

Cercle* FoncCrCercle1Pt::CalculNewCercle(const PntC& dernier) {
  CercleParam* p = Param();
  if (p == nullptr) return nullptr;
  const PntC refs[2] = {Normale(), dernier};
  const double params[3] = {p->fRayon.Get(), p->fAngleDebut.Get(), p->fAngleFin.Get()};
  return Construire(refs, 2, params, fNbParamHisto);
}

// No stage is tested: the pointer alone places the circle, so it is shown before the click.
void FoncCrCercle1Pt::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  Apercu(GetLastPntC());
}

int16_t FoncCrCercle1Pt::Do() {
  fEtape = 0;
  return Ajouter(CalculNewCercle(GetPntC(1)));
}

// ---------------------------------------------------------------------------------------------
// Two clicks (1301, 1303, 1306, 1311)

FoncCrCercle2Pt::FoncCrCercle2Pt(uint32_t commande) : FoncCrCercle(commande) {
  fNbClicks = 2;
  fNbPntCHisto = 3;
  // Only this command reads the two angles from the parameters; the others are defined by their
  // two points and record no parameter.
  fNbParamHisto = commande == kCmdArcCentrePt ? 2 : 0;
}

Cercle* FoncCrCercle2Pt::CalculNewCercle(const PntC& dernier) {
  CercleParam* p = Param();
  if (p == nullptr) return nullptr;
  const PntC refs[3] = {Normale(), GetPntC(1), dernier};
  const double params[2] = {p->fAngleDebut.Get(), p->fAngleFin.Get()};
  return Construire(refs, 3, params, fNbParamHisto);
}

void FoncCrCercle2Pt::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fEtape >= 1) Apercu(GetLastPntC());
}

int16_t FoncCrCercle2Pt::Do() {
  // The point is read before the stage changes, and compared with the one kept from the previous
  // call.
  XPoint3 second;
  GetPnt3(&second, 2);
  // The previous circle's point again: the run of circles ends, nothing is built.
  if (fAvecDernier && second == fDernierSecond) {
    fEtape = 0;
    return 0;
  }
  fDernierSecond = second;
  fAvecDernier = true;
  const int16_t r = Ajouter(CalculNewCercle(GetPntC(2)));
  // For concentric circles the stage returns to 1, so the first click stays as the centre and each
  // further click gives another circle. The other commands start again from nothing.
  fEtape = fCommande == kCmdCerclesConcentr ? 1 : 0;
  return r;
}

// ---------------------------------------------------------------------------------------------
// Tangent to one element (1304, 1309)

FoncCrCercleTang1::FoncCrCercleTang1(uint32_t commande) : FoncCrCercle(commande) {
  fNbClicks = 1;
  fNbPntCHisto = 3;
  fNbParamHisto = 0;
}

// The reference is the element picked by the first click, kept in the tool because it is stored as
// a pick and not as the plain click.
Cercle* FoncCrCercleTang1::CalculNewCercle(const PntC& dernier) {
  const PntC refs[3] = {Normale(), fReference, dernier};
  return Construire(refs, 3, nullptr, 0);
}

void FoncCrCercleTang1::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fNbClicks == 2 && fEtape == 1) Apercu(GetLastPntC());
}

// Called twice for one circle, with fNbClicks telling the phases apart: at 1 the click picks the
// element, at 2 the next click places the circle.
int16_t FoncCrCercleTang1::Do() {
  if (fNbClicks == 1) {
    fEtape = 0;
    if (fBase == nullptr) return -1;
    XPoint3 a;
    GetPnt3(&a, 1);
    // Only a segment or a circle within the snapping radius is accepted. The identifier is kept
    // rather than the pointer, since the database is released before the next click.
    ElemBase* e = ChercherUn(*fBase, &a, RayonCalage(), 0x7E0, SegmentOuCercle);
    const uint32_t id = e != nullptr ? e->GetID() : 0;
    fBase->Unlock();
    // Nothing was picked: fNbClicks is still 1, so the next click tries the pick again.
    if (id == 0) return -1;
    fReference = Prise(a, id);
    fNbClicks = 2;
    fEtape = 1;
    return 0;
  }
  fNbClicks = 1;
  fEtape = 0;
  return Ajouter(CalculNewCercle(GetPntC(2)));
}

// ---------------------------------------------------------------------------------------------
// Tangent to two elements (1305, 1310)

FoncCrCercleTang2::FoncCrCercleTang2(uint32_t commande) : FoncCrCercle(commande) {
  fNbClicks = 2;
  fNbPntCHisto = commande == kCmdArcTang2 ? 5 : 4;
  fNbParamHisto = 0;
}

Cercle* FoncCrCercleTang2::CalculNewCercle(const PntC& dernier) {
  // Five references are possible only once the third click is made; before that the arc's side has
  // no point to define it.
  if (fCommande == kCmdArcTang2 && fEtape >= 3) {
    const PntC refs[5] = {Normale(), fReference1, fReference2, GetPntC(3), dernier};
    return Construire(refs, 5, nullptr, 0);
  }
  const PntC refs[4] = {Normale(), fReference1, fReference2, dernier};
  return Construire(refs, 4, nullptr, 0);
}

void FoncCrCercleTang2::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fNbClicks < 3 || fEtape < 2) return;
  if (fCommande == kCmdArcTang2 && fEtape == 2) {
    // The full tangent circle placed by the pointer until the arc's side is asked for.
    fCommande = kCmdCercleTang2;
    Apercu(GetLastPntC());
    fCommande = kCmdArcTang2;
  } else {
    Apercu(GetLastPntC());
  }
}

// The first phase ends after two clicks with both elements picked; raising fNbClicks then makes
// the tool wait for the placing clicks before this method builds anything.
int16_t FoncCrCercleTang2::Do() {
  if (fNbClicks == 2) {
    if (fBase == nullptr) {
      fEtape = 0;
      return -1;
    }
    uint32_t ids[2] = {0, 0};
    XPoint3 points[2];
    for (uint32_t k = 0; k < 2; ++k) {
      GetPnt3(&points[k], k + 1);
      ElemBase* premier = nullptr;
      ElemBase* second = nullptr;
      ChercherDeuxSegCer(*fBase, &points[k], &premier, &second, RayonCalage(), 0x7E0);
      ids[k] = premier != nullptr ? premier->GetID() : 0;
      fBase->Unlock();
    }
    // Both picks must succeed and name different elements. Otherwise the tool returns to its first
    // click, with fNbClicks still at 2.
    if (ids[0] == 0 || ids[1] == 0 || ids[0] == ids[1]) {
      fEtape = 0;
      return -1;
    }
    fReference1 = Prise(points[0], ids[0]);
    fReference2 = Prise(points[1], ids[1]);
    fNbClicks = fCommande == kCmdArcTang2 ? 4 : 3;
    return 0;
  }
  // 1305: the placing point is the last click; 1310: click 3 places, click 4 gives the side.
  Cercle* c = CalculNewCercle(GetPntC(static_cast<int16_t>(fNbClicks)));
  fNbClicks = 2;
  fEtape = 0;
  return Ajouter(c);
}
