// The contour creation tools: the polyline with its vertex table, planarity question and leader
// text, the rectangle, polygon and ellipse built from their clicks, and the quadrilateral between
// two segments. The geometry is the contour's own replay; the tools write the histories, preview
// and add.
#include "tools/FoncContour.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/Texte.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/Palette.h"
#include "geometry/XPlan.h"
#include "params/ContourParam.h"
#include "params/PreferenceDoc.h"
#include "params/TexteParam.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "tools/FoncEditContour.h"
#include "tools/FoncTexte.h"
#include "tools/NouvelElement.h"

namespace {

// Room is counted in bytes as sizeof(Contour) + 4 + 24 per point. Four points need 4 + 96 = 100
// bytes beyond the class, and the 28 points of a rounded rectangle need 4 + 672 = 676.
constexpr uint32_t kTaillePoint = 24;
constexpr uint32_t kTailleEntete = 4;

ContourParam* ParamContour(TKivDoc* doc) {
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  return prefs != nullptr ? prefs->fContourParam : nullptr;
}

// A missing document, preference set or snap preference counts as "do not keep", so the contour is
// then stripped of its history after the replay.
bool GarderHistorique(TKivDoc* doc) {
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  return prefs != nullptr && prefs->fPrefSnap != nullptr &&
         prefs->fPrefSnap->fOption[PrefSnap::kHistorique] != 0;
}

// The picking radius follows the drawing's scale (num over den). Without preferences or a drawing
// it is 0.
double RayonCalage(TKivDoc* doc, TDessin* d) {
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  if (prefs == nullptr || prefs->fSelectParam == nullptr || d == nullptr) return 0.0;
  return prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
}

// The Z axis stands in when there is no drawing to give a working plane.
XVecteur3 NormaleVecteur(TDessin* d) {
  XPoint3 origine(0, 0, 0);
  XVecteur3 n(0, 0, 1);
  if (d != nullptr) d->GetPlanTravail(origine, n);
  return n;
}

// A new element drawn and added as its own user step; 0 or -1 when it could not be added.
int16_t AjouterContour(BaseDD& base, Contour* c, TDessin* d, uint8_t etape) {
  // Expects the database still locked by the reservation of c, and releases it on both outcomes.
  // The ID is read and the drawing done before Unlock, because c must not be used afterwards; an
  // ID of 0 means the element was not added.
  base.AjouterElement(c, etape, 0);
  const uint32_t id = c->GetID();
  if (id != 0 && d != nullptr) TraceUneFamille(*c, d);
  base.Unlock();
  return id != 0 ? 0 : -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Common set-up

Contour* ReserverContour(BaseDD& base, uint32_t nbPoints, uint32_t nbRefs, uint32_t nbParams) {
  const uint32_t fixe =
      static_cast<uint32_t>(sizeof(Contour)) + kTailleEntete + kTaillePoint * nbPoints;
  return static_cast<Contour*>(ReserverElement(base, kTypeContour, fixe, nbRefs, nbParams));
}

// The leader and the V commands fall to the default and stay unfilled. A new filled command must
// be listed here, or InitContour clears its fill flags.
bool CommandeRemplie(uint32_t commande) {
  switch (commande) {
    case kCmdContour:
    case kCmdContourRect:
    case kCmdContourRectArrondi:
    case kCmdPolygone:
    case kCmdEllipse:
    case kCmdContour2Seg: return true;
    default: return false;
  }
}

// The colour-fill flag needs both a filled command and the parameter fUni. The end types and
// extension value are zeroed here, since only the leader gives them values, and it does not go
// through this set-up.
void InitContour(Contour& c, BaseDD& base, ContourParam& p, bool rempli) {
  c.IElement3D(&base, &p);
  c.SetTexture(static_cast<uint32_t>(p.fTexture.GetValeur()));
  c.SetEpaisseur(static_cast<uint32_t>(p.fEpaisseur.GetValeur()));
  c.SetCouleur(p.fCouleur.GetValeur());
  c.SetCouleurInt(p.fCouleurInterieur.GetValeur());
  c.SetBrosse(p.fHachure.GetValeur());
  c.SetFlag(kContourFerme, p.fFerme != 0);
  c.SetFlag(kContourRempli, rempli);
  c.SetFlag(kContourCouleurInt, rempli && p.fUni != 0);
  c.SetFlag(kContourOption, p.fOption3 != 0);
  c.SetFlag(kContourTrace, p.fContour != 0);
  c.SetExt0Type(0);
  c.SetExt1Type(0);
  c.SetExt2Type(0);
  c.SetExtVal(0.0);
}

bool ConstruireContour(TKivDoc* doc, BaseDD& base, Contour& c, uint32_t fonction, const PntC* refs,
                       uint32_t nbRefs, const double* params, uint32_t nbParams) {
  // On false the caller must return without touching c, as the database is already released. On
  // true the lock is still held, and c stays usable until the caller adds or previews it.
  if (!EcrireHistorique(base, c, fonction, refs, nbRefs, params, nbParams)) return false;
  if (c.ExecuteHistos() != 0) {
    base.Unlock();
    return false;
  }
  // Without the history toggle the contour keeps its points and forgets what they came from.
  if (!GarderHistorique(doc)) c.EffaceHistorique(c.CalculTailleSansHist());
  return true;
}

// The rectangle, polygon and ellipse histories all start with this reference, ahead of the clicked
// points.
PntC NormaleTravail(TDessin* d) {
  PntC r;
  XVecteur3 n = NormaleVecteur(d);
  r.Init(&n);
  return r;
}

// ---------------------------------------------------------------------------------------------
// FoncCrContour

FoncCrContour::FoncCrContour(uint32_t commande) : FonctionT(commande) {
  // fNbClicks doubles as the tool's state: 1 while the first vertex is awaited, 2 once each new
  // click is to be compared with the one before. Do and Vider switch it.
  fNbClicks = 1;
  fMemePoint = 0;
  fUseMouseUp = 0;
  fNbParamHisto = 3;
  // The table holds whole PntC references rather than bare coordinates, so a vertex can stay tied
  // to the element it was picked on. ITable gives 0 on success.
  fAvecTable = fSommets.ITable(static_cast<uint32_t>(sizeof(PntC))) == 0;
}

// The text sub-tool belongs to this tool; it is null if IFonction never got as far as making one.
FoncCrContour::~FoncCrContour() { delete fTexte; }

int16_t FoncCrContour::IFonction(TKivDoc* doc, uint32_t commande) {
  // Every step needs the vertex table: without it the tool does not start.
  if (!fAvecTable) return kPasDeTableSommets;
  // A tool started again replaces its sub-tool, so the old one is deleted first. If the text tool
  // cannot start, its error code is returned and the polyline tool does not start either.
  delete fTexte;
  fTexte = new FoncCrTexte(kCmdTexte);
  const int16_t r = fTexte->IFonction(doc, 0);
  if (r != 0) return r;
  return Fonction::IFonction(doc, commande);
}

// The reference is copied out before the table is unlocked, so callers never hold a pointer into
// it. A rank with no element gives a default PntC.
PntC FoncCrContour::Sommet(uint32_t i) {
  PntC r;
  if (const void* e = fSommets.GetElement(i)) std::memcpy(static_cast<void*>(&r), e, sizeof r);
  fSommets.Unlock();
  return r;
}

// Ranks run from 1 to the vertex count; outside them *point is left untouched. With a database the
// reference is resolved to its present position, otherwise the stored point serves.
int16_t FoncCrContour::GetPntCPt(XPoint3* point, uint32_t i) {
  if (!fAvecTable || i == 0 || i > fSommets.GetNbElem()) return -1;
  const PntC r = Sommet(i);
  *point = r.GetPtStocke();
  if (fBase != nullptr) {
    r.GetPt(point, fBase);
    fBase->Unlock();
  }
  return 0;
}

// Puts the tool back to waiting for a first vertex, whether or not a contour came out.
void FoncCrContour::Vider() {
  fEtape = 0;
  fNbClicks = 1;
  fMemePoint = 0;
  if (fAvecTable) fSommets.Vider(true);
}

int16_t FoncCrContour::Do() {
  if (!fAvecTable) return -1;
  // First click: the table restarts with this single vertex, and the planarity question may be
  // asked again for the new polyline.
  if (fNbClicks == 1) {
    fSommets.Vider(true);
    const PntC premier = GetLastClickPntC();
    fSommets.Ajouter(&premier);
    fNbClicks = 2;
    fNonPlan = 0;
    return 0;
  }
  // Clicks A, B, C, C run as follows: A is stored; A and B differ, so B is added; B and C differ,
  // so C is added; C equals C, so Finir ends the line.
  XPoint3 a, b;
  GetPnt3(&a, 1);
  GetPnt3(&b, 2);
  if (!(a == b)) {
    const PntC sommet = GetLastClickPntC();
    if (fSommets.Ajouter(&sommet) == 0) return -1;
    fEtape = 1;
    fMemePoint = 1;
    // The older click is dropped, so the vertex just added becomes slot 1 and the next click is
    // compared with it.
    if (!fClicks.empty()) fClicks.erase(fClicks.begin());
    // Once the user has accepted a vertex off the plane, the rest of this polyline is not checked.
    if (fNonPlan == 0) VerifierPlan();
    return 0;
  }
  // The last vertex clicked again.
  return Finir();
}

// Outline: A = vertex 1, B the first vertex apart from A, C the first later vertex that makes a
// plane with them; every vertex from C on must lie in that plane. Nothing is asked while the
// vertices are fewer than three or all on one line.
void FoncCrContour::VerifierPlan() {
  const uint32_t n = fSommets.GetNbElem();
  if (n < 3) return;
  XPoint3 A, B, C;
  GetPntCPt(&A, 1);
  uint32_t k = 2;
  GetPntCPt(&B, k);
  while (B == A && k < n) GetPntCPt(&B, ++k);
  // B was found only at the last vertex, or not at all, so no C is left. With vertices A, A, B, k
  // reaches 3 = n and the check waits for another click.
  if (k >= n) return;
  GetPntCPt(&C, ++k);
  XPlan plan;
  plan.Init(A, B, C);
  // An empty plane means A, B and C are in line, so C moves on to the next vertex.
  while (plan.EstVide() && k < n) {
    GetPntCPt(&C, ++k);
    plan.Init(A, B, C);
  }
  if (plan.EstVide()) return;
  bool hors = false;
  // Starting at C is enough: the vertices skipped before it repeat A or lie on the line AB, which
  // is in the plane anyway.
  for (uint32_t j = k; j <= n && !hors; ++j) {
    XPoint3 p;
    GetPntCPt(&p, j);
    hors = plan.Voir(p) != kCodePA;
  }
  if (!hors) return;
  // Cancel removes the vertex just added, and OK keeps it and silences later checks. Another
  // answer keeps the vertex but leaves the check active for the next one.
  const uint32_t reponse = Question(kVueQuestionPlan, kQuestionNonPlan);
  if (reponse == FourCC("cncl"))
    fSommets.SupprimeElement(n);
  else if (reponse == FourCC("okok"))
    fNonPlan = 1;
}

Contour* FoncCrContour::CalculNewContour() {
  uint32_t n = fSommets.GetNbElem();
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (fBase == nullptr || prefs == nullptr || n == 0) return nullptr;
  // The last vertex takes the latest click reference. Finir relies on this for the leader, where
  // it has replaced that reference with one to the text.
  fSommets.SetElement(n, &fLastClickPntC);
  std::vector<PntC> refs(n);
  for (uint32_t i = 1; i <= n; ++i) refs[i - 1] = Sommet(i);
  // A closed outline returns to its first vertex by itself: vertices clicked on it again at the
  // end would only add a side of no length.
  if (fCommande != kCmdLigneRepere && prefs->fContourParam != nullptr &&
      prefs->fContourParam->fFerme != 0) {
    XPoint3 premier, dernier;
    GetPntCPt(&premier, 1);
    // Clicks A, B, C, D, A give five references; the last equals the first and is dropped, leaving
    // four. The size test keeps at least three.
    while (refs.size() > 3 && GetPntCPt(&dernier, static_cast<uint32_t>(refs.size())) == 0 &&
           dernier == premier)
      refs.pop_back();
  }
  n = static_cast<uint32_t>(refs.size());
  // Room is taken only now, so that it matches the trimmed list: one point and one reference per
  // vertex.
  Contour* c = ReserverContour(*fBase, n, n, 3);
  if (c == nullptr) return nullptr;
  // The leader takes its colour and end types from the text parameters, and is always open and
  // unfilled, whatever the contour parameters say.
  if (fCommande == kCmdLigneRepere) {
    TexteParam* t = prefs->fTexteParam;
    c->IElement3D(fBase, t);
    c->SetTexture(0);
    c->SetEpaisseur(0);
    c->SetCouleur(t->fCouleur.GetValeur());
    c->SetCouleurInt(t->fCouleur.GetValeur());
    c->SetBrosse(0);
    c->FlagOFF(kContourFerme | kContourRempli | kContourOption | kContourCouleurInt);
    c->FlagON(kContourTrace);
    c->SetExt0Type(t->fExtremite.GetValeur());
    c->SetExt1Type(t->fPosEtiquette1.GetValeur());
    c->SetExt2Type(t->fPosEtiquette2.GetValeur());
    c->SetExtVal(t->fExtension.Get());
    c->SetNormal(NormaleVecteur(d));
  } else {
    ContourParam* p = prefs->fContourParam;
    if (p == nullptr) {
      fBase->Unlock();
      return nullptr;
    }
    InitContour(*c, *fBase, *p, CommandeRemplie(fCommande));
  }
  const double params[3] = {0.0, 0.0, 0.0};
  const bool garder = GarderHistorique(fDoc);
  // The history is written under kFnContour for the leader, filled and unfilled polylines alike,
  // so one replay function serves all three; fCommande only affects their appearance.
  if (!EcrireHistorique(*fBase, *c, kFnContour, refs.data(), n, params, 3)) return nullptr;
  if (c->ExecuteHistos() != 0) {
    fBase->Unlock();
    return nullptr;
  }
  // If the replay leaves no normal, the working plane supplies one.
  if (c->GetNormalStocke().EstVide()) c->SetNormal(NormaleVecteur(d));
  if (!garder) c->EffaceHistorique(c->CalculTailleSansHist());
  return c;
}

Texte* FoncCrContour::TexteRepere(const PntC& fin, uint32_t rang) {
  XPoint3 bout = fin.GetPtStocke();
  if (fBase != nullptr) {
    fin.GetPt(&bout, fBase);
    fBase->Unlock();
  }
  // The line arrives from the last vertex before the end that lies apart from it.
  XVecteur3 arrivee;
  // The search starts at the vertex before the end and goes back past any that coincide with it.
  // With 3 vertices, Finir passes rank 3 and starts at 2; the preview passes 4, the pointer being
  // a fourth vertex, and starts at 3. If none lies apart, the direction stays empty.
  for (uint32_t i = std::min(rang - 1, GetNbSommets()); i >= 1 && arrivee.EstVide(); --i) {
    XPoint3 avant;
    if (GetPntCPt(&avant, i) == 0) arrivee = bout - avant;
  }
  return fTexte->CalculNewTexteRepere(fin, bout, arrivee);
}

// For a leader the text must be added before the line, because the line's last vertex needs the
// text's ID.
int16_t FoncCrContour::Finir() {
  TDessin* d = GetDessin();
  uint8_t etape = 1;
  if (fCommande == kCmdLigneRepere && fTexte != nullptr && fBase != nullptr) {
    // The text at the last click, beyond the line's last stretch; the line's last vertex then
    // refers to the text's attach point.
    if (Texte* t = TexteRepere(GetLastClickPntC(), fSommets.GetNbElem())) {
      if (d != nullptr) TraceUneFamille(*t, d);
      fBase->AjouterElement(t, 1, 0);
      // ID and attach point are read before Unlock, after which t is no longer used.
      const uint32_t id = t->GetID();
      const int32_t attache = t->GetAttachPt();
      fBase->Unlock();
      if (id != 0) {
        const uint32_t n = fSommets.GetNbElem();
        XPoint3 p;
        // The reference stores the position of the vertex before the last, or of the only vertex
        // there is.
        GetPntCPt(&p, n >= 2 ? n - 1 : 1);
        fLastClickPntC.Init(eSommet, &p, id, attache, 0, 0);
        // The text has already opened the user step, so the line is added without opening another.
        // If no text was added, etape stays 1 and the line ends at the click itself.
        etape = 0;
      }
    }
  }
  Contour* c = CalculNewContour();
  int16_t r = -1;
  if (c != nullptr) r = AjouterContour(*fBase, c, d, etape);
  Vider();
  return r;
}

// With two vertices or fewer the unfinished line is simply abandoned.
void FoncCrContour::DoBeforeDelete(int16_t prochaine) {
  // A closing document (0) builds nothing more, as the chain of segments.
  if (prochaine == 0 || fNbClicks != 2 || GetNbSommets() <= 2 || fClicks.empty()) return;
  // As if the last vertex had been clicked twice.
  fEtape = 2;
  // Between clicks fClicks holds just the last vertex, say C. Doubling it to C, C makes Do see two
  // equal points and call Finir.
  const PntS dernier = fClicks.back();
  if (fClicks.size() < 2)
    fClicks.push_back(dernier);
  else
    fClicks[1] = dernier;
  fPressPrecedente = fPressDerniere;
  Do();
}

void FoncCrContour::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr || !fAvecTable) return;
  const uint32_t n = fSommets.GetNbElem();
  if (n > 0) {
    uint32_t type = 0, largeur = 0, couleur = 0;
    // The drawing's pen is saved here and put back after the path, so the preview does not alter
    // later drawing.
    d->GetPen(&type, &largeur, &couleur);
    d->SelectPen(2, 0, ColorFromClut(0));
    d->StartPath();
    XPoint3 a = GetLastPnt3();
    // Runs from the pointer back to the first vertex: with two vertices it draws pointer to 2,
    // then 2 to 1. The closing side is not shown.
    for (uint32_t i = n; i >= 1; --i) {
      XPoint3 b;
      GetPntCPt(&b, i);
      d->DrawSeg(a.x, a.y, a.z, b.x, b.y, b.z);
      a = b;
    }
    d->EndPath();
    d->SelectPen(type, largeur, couleur);
  }
  // The leader's text where the pointer would place it.
  if (fCommande == kCmdLigneRepere && fEtape > 0 && fTexte != nullptr) {
    if (Texte* t = TexteRepere(GetLastPntC(), n + 1)) {
      t->FlagON(kElemSeul);
      t->Trace(d);
    }
    fBase->Unlock();
  }
}

// ---------------------------------------------------------------------------------------------
// FoncCrContourRect, FoncCrPolygone, FoncCrEllipse

FoncCrContourRect::FoncCrContourRect(uint32_t commande) : FonctionT(commande) {
  // Two clicks, or a press and its release, give the two corners. The history holds four
  // references (normal, two corners, side direction) and one parameter, the radius, only for
  // rounded corners.
  fNbClicks = 2;
  fMemePoint = 0;
  fUseMouseUp = 1;
  fNbPntCHisto = 4;
  fNbParamHisto =
      commande == kCmdContourRectArrondi || commande == kCmdContourRectArrondiV ? 1 : 0;
}

ContourParam* FoncCrContourRect::Param() const { return ParamContour(fDoc); }

Contour* FoncCrContourRect::CalculNewContour(const PntC& dernier) {
  ContourParam* p = Param();
  TDessin* d = GetDessin();
  if (fBase == nullptr || p == nullptr) return nullptr;
  // The parameter count set by the constructor also tells rounded from square, and so decides
  // between 28 and 4 points.
  const bool arrondi = fNbParamHisto == 1;
  Contour* c = ReserverContour(*fBase, arrondi ? 28 : 4, 4, fNbParamHisto);
  if (c == nullptr) return nullptr;
  InitContour(*c, *fBase, *p, CommandeRemplie(fCommande));
  // The sides follow the snap grid's angle in the working plane.
  XPlan plan;
  if (d != nullptr) d->GetPlanTravail(plan);
  XVecteur3 H, V, W;
  plan.GetVecDirH(H, V, W);
  PreferenceDoc* prefs = fDoc->GetPrefs();
  const double g = prefs->fTrame != nullptr ? prefs->fTrame->fAngle.Get() : 0.0;
  // The grid angle turns the plane's horizontal direction towards its vertical one: an angle of 0
  // gives H, a quarter turn gives V.
  XVecteur3 dir = H * std::cos(g) + V * std::sin(g);
  PntC direction;
  direction.Init(&dir);
  // The replay finds references by position, so this order must not change.
  const PntC refs[4] = {NormaleTravail(d), GetPntC(1), dernier, direction};
  const double rayon = p->fRayon.Get();
  // The radius is always passed, but with a count of 0 for square corners it is not part of the
  // history.
  if (!ConstruireContour(fDoc, *fBase, *c, fCommande, refs, 4, &rayon, fNbParamHisto))
    return nullptr;
  return c;
}

void FoncCrContourRect::Apercu(const PntC& dernier) {
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return;
  // The preview builds a real contour in the reserved room but never adds it, and Unlock gives the
  // room up. Pen and fill are reduced on this temporary contour only.
  if (Contour* c = CalculNewContour(dernier)) {
    c->SetTexture(0);
    c->SetEpaisseur(0);
    c->FlagOFF(kContourRempli);
    c->FlagON(kElemSeul);
    c->Trace(d);
  }
  fBase->Unlock();
}

void FoncCrContourRect::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  // Nothing can be previewed before the first corner is set.
  if (fEtape >= 1) Apercu(GetLastPntC());
}

int16_t FoncCrContourRect::Do() {
  // The step returns to 0 before anything can fail, so the next click always starts a new figure.
  fEtape = 0;
  if (fBase == nullptr) return -1;
  // The polygon and ellipse share this method: CalculNewContour is virtual, and fDernierSlot says
  // which click is last, 2 by default and 3 for the ellipse.
  Contour* c = CalculNewContour(GetPntC(fDernierSlot));
  if (c == nullptr) return -1;
  return AjouterContour(*fBase, c, GetDessin(), 1);
}

FoncCrPolygone::FoncCrPolygone(uint32_t commande) : FoncCrContourRect(commande) {
  fNbPntCHisto = 3;
  fNbParamHisto = 1;
}

Contour* FoncCrPolygone::CalculNewContour(const PntC& dernier) {
  ContourParam* p = Param();
  if (fBase == nullptr || p == nullptr) return nullptr;
  // The side count is used twice, as the number of points to reserve and as the history's single
  // parameter; the two must agree.
  const uint32_t n = p->fNbCotes.GetValeur();
  Contour* c = ReserverContour(*fBase, n, 3, 1);
  if (c == nullptr) return nullptr;
  InitContour(*c, *fBase, *p, CommandeRemplie(fCommande));
  const PntC refs[3] = {NormaleTravail(GetDessin()), GetPntC(1), dernier};
  const double nb = n;
  if (!ConstruireContour(fDoc, *fBase, *c, fCommande, refs, 3, &nb, 1)) return nullptr;
  return c;
}

FoncCrEllipse::FoncCrEllipse(uint32_t commande) : FoncCrContourRect(commande) {
  fNbClicks = 3;
  fNbPntCHisto = 4;
  fNbParamHisto = 1;
  // The third click is the last point here, so the inherited Do must read slot 3.
  fDernierSlot = 3;
}

Contour* FoncCrEllipse::CalculNewContour(const PntC& dernier) {
  ContourParam* p = Param();
  if (fBase == nullptr || p == nullptr) return nullptr;
  // The ellipse is a polyline too, with as many points as the polygon's side count parameter.
  const uint32_t n = p->fNbCotes.GetValeur();
  Contour* c = ReserverContour(*fBase, n, 4, 1);
  if (c == nullptr) return nullptr;
  InitContour(*c, *fBase, *p, CommandeRemplie(fCommande));
  const PntC refs[4] = {NormaleTravail(GetDessin()), GetPntC(1), GetPntC(2), dernier};
  const double nb = n;
  if (!ConstruireContour(fDoc, *fBase, *c, fCommande, refs, 4, &nb, 1)) return nullptr;
  return c;
}

void FoncCrEllipse::Reticule(XPoint3& point) {
  // The rectangle's Reticule is bypassed on purpose: it would preview from step 1, when slot 2,
  // the end of the axis, is not yet clicked. Until then only a segment from the centre to the
  // pointer is drawn.
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return;
  if (fEtape == 1) {
    XPoint3 a;
    GetPntC(1).GetPt(&a, fBase);
    fBase->Unlock();
    const XPoint3 b = GetLastPnt3();
    d->StartPath();
    d->DrawSeg(a, b, 1);
    d->EndPath();
  } else if (fEtape == 2) {
    Apercu(GetLastPntC());
  }
}

// ---------------------------------------------------------------------------------------------
// FoncCrContour2Seg

FoncCrContour2Seg::FoncCrContour2Seg(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 2;
  fMemePoint = 0;
  fUseMouseUp = 0;
  fNbPntCHisto = 2;
}

int16_t FoncCrContour2Seg::Do() {
  TDessin* d = GetDessin();
  ContourParam* p = ParamContour(fDoc);
  if (fBase == nullptr || p == nullptr) return -1;
  const double rayon = RayonCalage(fDoc, d);
  uint32_t ids[2] = {0, 0};
  // Each click is searched separately, with a filter that accepts segments only. The ID is taken
  // before Unlock, since the element pointer serves only under the lock.
  for (uint32_t k = 0; k < 2; ++k) {
    XPoint3 a;
    GetPnt3(&a, k + 1);
    ElemBase* e = ChercherUn(*fBase, &a, rayon, 0x7E0, SegmentSeul);
    ids[k] = e != nullptr ? e->GetID() : 0;
    fBase->Unlock();
  }
  // A click beside any segment: the next click replaces the second one.
  if (ids[0] == 0 || ids[1] == 0) return -1;
  const XPoint3 origine(0, 0, 0);
  PntC refs[2];
  // The references name the segments by ID; the stored point is just the origin, so the click
  // positions play no part in the history.
  for (uint32_t k = 0; k < 2; ++k) refs[k].Init(eSurElement, &origine, ids[k], 0, 0, 0);
  Contour* c = ReserverContour(*fBase, 4, 2, 0);
  if (c == nullptr) return -1;
  // Reset only once both segments are found and room is reserved, so a missed pick leaves the step
  // as it was.
  fEtape = 0;
  InitContour(*c, *fBase, *p, true);
  if (!EcrireHistorique(*fBase, *c, kFnContour2Seg, refs, 2, nullptr, 0)) return -1;
  if (c->ExecuteHistos() != 0) {
    fBase->Unlock();
    return -1;
  }
  // As for the polyline, the working plane gives the normal when the replay sets none.
  if (c->GetNormalStocke().EstVide()) c->SetNormal(NormaleVecteur(d));
  if (!GarderHistorique(fDoc)) c->EffaceHistorique(c->CalculTailleSansHist());
  return AjouterContour(*fBase, c, d, 1);
}

// ---------------------------------------------------------------------------------------------
// Start-up

namespace {

// One maker per tool class: the command reaches the constructor, so a single class can serve
// several commands.
template <class Outil>
Fonction* Fabriquer(int16_t commande) {
  return new Outil(static_cast<uint32_t>(commande));
}

// Must list every command that ContourAtLaunch registers, as ContourAtExit withdraws exactly
// these.
constexpr int16_t kCommandesContour[] = {
    kCmdLigneRepere,   kCmdContour,       kCmdContourRect,   kCmdContourRectArrondi,
    kCmdContourRectV,  kCmdContourRectArrondiV, kCmdContourV, kCmdPolygone,
    kCmdPolygoneV,     kCmdEllipse,       kCmdEllipseV,      kCmdContour2Seg,
    kCmdContourMovePt, kCmdContourAddPt,  kCmdContourDelPt,  kCmdCoupeContour1,
    kCmdCoupeContour2};

}  // namespace

int16_t ContourAtLaunch() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  // Filled and unfilled variants share a class; CommandeRemplie later tells them apart by command.
  for (int16_t c : {kCmdLigneRepere, kCmdContour, kCmdContourV}) r.Outil(c, &Fabriquer<FoncCrContour>);
  for (int16_t c : {kCmdContourRect, kCmdContourRectArrondi, kCmdContourRectV,
                    kCmdContourRectArrondiV})
    r.Outil(c, &Fabriquer<FoncCrContourRect>);
  r.Outil(kCmdPolygone, &Fabriquer<FoncCrPolygone>);
  r.Outil(kCmdPolygoneV, &Fabriquer<FoncCrPolygone>);
  r.Outil(kCmdEllipse, &Fabriquer<FoncCrEllipse>);
  r.Outil(kCmdEllipseV, &Fabriquer<FoncCrEllipse>);
  r.Outil(kCmdContour2Seg, &Fabriquer<FoncCrContour2Seg>);
  r.Outil(kCmdContourMovePt, &Fabriquer<FoncContourMovePt>);
  r.Outil(kCmdContourAddPt, &Fabriquer<FoncContourAddPt>);
  r.Outil(kCmdContourDelPt, &Fabriquer<FoncContourDelPt>);
  r.Outil(kCmdCoupeContour1, &Fabriquer<FoncCoupeContour1>);
  r.Outil(kCmdCoupeContour2, &Fabriquer<FoncCoupeContour2>);
  return 0;
}

void ContourAtExit() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : kCommandesContour) r.Retirer(c);
}
