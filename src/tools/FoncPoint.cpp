// The point tools: the histories of single points and of the series along a line or an element,
// their previews, and the number of parts of a series.
#include "tools/FoncPoint.h"

#include <cmath>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "geometry/Geo3D.h"
#include "params/PntBParam.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "tools/NouvelElement.h"

// ---------------------------------------------------------------------------------------------
// Common part

bool FoncPntBase::ClicsConfondus() const {
  // The two start values differ, so clicks that leave them unwritten do not pass for the same
  // point.
  XPoint3 a(0, 0, 0), b(1, 0, 0);
  GetPnt3(&a, 1);
  GetPnt3(&b, 2);
  return a == b;
}

// Null without a document or without its preferences; each caller tests for it before reading a
// setting.
PntBParam* FoncPntBase::Param() const {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  return prefs != nullptr ? prefs->fPntBParam : nullptr;
}

// Builds one point: reserves it, writes its history, then replays that history to give it its
// position. The result is not yet added to the database; the caller adds it, then unlocks. Null
// has two meanings, told apart by `place`: false when the reservation itself failed, true when
// only this point could not be made.
PntB* FoncPntBase::Construire(uint32_t fn, const PntC* refs, int32_t nbRefs, double parametre,
                              bool* place) {
  *place = true;
  PntBParam* p = Param();
  if (fBase == nullptr || p == nullptr) return nullptr;
  // The plain point's history holds its size alone; the other functions add `parametre` after it.
  // Both values sit in `params`, and this count decides how many are written.
  const uint32_t nbParams = fn == kFnPntB ? 1 : 2;
  auto* point = static_cast<PntB*>(
      ReserverElement(*fBase, kTypePntB, sizeof(PntB), static_cast<uint32_t>(nbRefs), nbParams));
  if (point == nullptr) {
    *place = false;
    return nullptr;
  }
  const XPoint3 zero(0, 0, 0);
  // The origin is a placeholder until the replay below.
  point->IPntB(&zero, fBase, p, p->fTaille.Get());
  const double params[2] = {p->fTaille.Get(), parametre};
  if (!EcrireHistorique(*fBase, *point, fn, refs, static_cast<uint32_t>(nbRefs), params, nbParams))
    return nullptr;
  // A nonzero result means the point could not be placed. The lock is released here because Serie
  // moves on to its next point without unlocking when it gets null.
  if (point->ExecuteHistos() != 0) {
    fBase->Unlock();
    return nullptr;
  }
  PreferenceDoc* prefs = fDoc->GetPrefs();
  // Without the history toggle the point stays where it was put.
  if (prefs->fPrefSnap == nullptr || prefs->fPrefSnap->fOption[PrefSnap::kHistorique] == 0)
    point->EffaceHistorique(sizeof(PntB));
  return point;
}

// Adds the points numbered `premier` to `dernier` of a line or element cut into k parts, each as
// its own element with its own history, all in one undo step. An empty range adds nothing and
// returns -1.
int16_t FoncPntBase::Serie(uint32_t fn, const PntC* refs, int32_t nbRefs, double k, int32_t premier,
                           int32_t dernier) {
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return -1;
  int16_t resultat = -1;
  bool etapeOuverte = false;
  d->BeginDrawing(0);
  for (int32_t i = premier; i <= dernier; ++i) {
    bool place = true;
    // The parameter is a percentage: with k = 4, i = 1 gives 25 and i = 3 gives 75.
    PntB* point = Construire(fn, refs, nbRefs, i * (100.0 / k), &place);
    if (!place) {
      // The points already added stay, in their step.
      resultat = -1;
      break;
    }
    if (point == nullptr) {
      resultat = -1;
      // One point that cannot be made does not stop the others.
      continue;
    }
    // The first point added opens the undo step and the later ones join it. The flag changes only
    // once a point has received an identifier, so if the first is refused the next one opens the
    // step.
    fBase->AjouterElement(point, etapeOuverte ? 0 : 1, 0);
    if (point->GetID() != 0) {
      etapeOuverte = true;
      point->Trace(d);
      resultat = 0;
    } else {
      resultat = -1;
    }
    fBase->Unlock();
  }
  d->EndDrawing(fBase);
  return resultat;
}

// Previews the k - 1 inner division points with temporary points that never enter the database.
// The limit is tested on the double, before the cast to a 32-bit integer in the loop; a k below 2
// draws nothing.
void FoncPntBase::Reperes(const XPoint3& a, const XVecteur3& v, double k) {
  TDessin* d = GetDessin();
  PntBParam* p = Param();
  if (d == nullptr || p == nullptr || k - 1.0 > kMaxPointsSerie) return;
  for (int32_t i = 1; i < static_cast<int32_t>(k); ++i) {
    PntB repere;
    const XPoint3 q = a + v * (i / k);
    repere.IPntB(&q, fBase, p, p->fTaille.Get());
    repere.Trace(d);
  }
}

// ---------------------------------------------------------------------------------------------
// One point

FoncCrPntB::FoncCrPntB(uint32_t commande) : FoncPntBase(commande) {
  fNbClicks = commande == kCmdPntB ? 1 : 2;
  fNbPntCHisto = fNbClicks;
  fNbParamHisto = commande == kCmdPntB ? 1 : 2;
}

// The command number also serves as the history function. `ref` is the last reference, either the
// final click or the moving pointer in a preview; the two-click commands put the first click
// before it.
PntB* FoncCrPntB::CalculNewPntB(const PntC& ref) {
  PntBParam* p = Param();
  if (p == nullptr) return nullptr;
  double parametre = 0.0;
  if (fCommande == kCmdPntBDistance) parametre = p->fPosition.Get();
  if (fCommande == kCmdPntBPourcent) parametre = p->fProportion.Get();
  if (fCommande == kCmdPntBDivise) parametre = static_cast<double>(p->fNombre.GetValeur());
  const PntC refs[2] = {fCommande == kCmdPntB ? ref : GetPntC(1), ref};
  bool place = true;
  return Construire(fCommande, refs, fCommande == kCmdPntB ? 1 : 2, parametre, &place);
}

void FoncCrPntB::Reticule(XPoint3& point) {
  // A preview needs the first click, hence the test on the step. The point is built just as Do
  // builds it, but traced without being added.
  if (fCommande != kCmdPntB && fEtape >= 1 && fBase != nullptr) {
    TDessin* d = GetDessin();
    PntB* p = CalculNewPntB(GetLastPntC());
    if (p != nullptr && d != nullptr) p->Trace(d);
    fBase->Unlock();
  }
  Fonction::Reticule(point);
}

int16_t FoncCrPntB::Do() {
  fEtape = 0;
  if (fCommande != kCmdPntB && ClicsConfondus()) return 1;
  TDessin* d = GetDessin();
  PntB* p = CalculNewPntB(GetPntC(fCommande == kCmdPntB ? 1 : 2));
  if (p == nullptr || d == nullptr) {
    if (fBase != nullptr) fBase->Unlock();
    return 1;
  }
  fBase->AjouterElement(p, 1, 0);
  const uint32_t id = p->GetID();
  if (id != 0) TraceUneFamille(*p, d);
  fBase->Unlock();
  return id != 0 ? 0 : 1;
}

// ---------------------------------------------------------------------------------------------
// n equal parts of a line

FoncCrNPntB::FoncCrNPntB(uint32_t commande) : FoncPntBase(commande) {
  fNbClicks = 2;
  fNbPntCHisto = 2;
  fNbParamHisto = 2;
}

void FoncCrNPntB::Reticule(XPoint3& point) {
  PntBParam* p = Param();
  if (fEtape == 1 && p != nullptr) {
    XPoint3 a;
    GetPnt3(&a, 1);
    // The vector runs from the first click to the pointer, so the marks follow the pointer.
    Reperes(a, point - a, static_cast<double>(p->fNombre.GetValeur()));
  }
  Fonction::Reticule(point);
}

int16_t FoncCrNPntB::Do() {
  fEtape = 0;
  if (ClicsConfondus()) return -1;
  PntBParam* p = Param();
  if (p == nullptr) return -1;
  const double k = static_cast<double>(p->fNombre.GetValeur());
  // Serie divides by k, so a count of zero must stop here.
  if (k < 1.0) return -1;
  const PntC refs[2] = {GetPntC(1), GetPntC(2)};
  // Both ends are left out: 5 parts give points at 20, 40, 60 and 80 percent.
  return Serie(kFnPntBPourcent, refs, 2, k, 1, static_cast<int32_t>(k) - 1);
}

// ---------------------------------------------------------------------------------------------
// Parts shorter than a distance

FoncCrDPntB::FoncCrDPntB(uint32_t commande) : FoncPntBase(commande) {
  fNbClicks = 2;
  fNbPntCHisto = 2;
  fNbParamHisto = 2;
}

// The smallest number of equal parts strictly shorter than d. A length of 10 with d = 3 gives
// floor(13 / 3) = 4 parts of 2.5; a length of 9 also gives 4, since 3 parts would equal d. A zero
// distance gives two parts, hence a single middle point.
double FoncCrDPntB::Parts(double l, double d) {
  if (d == 0.0) return 2.0;
  // In doubles: a tiny distance gives a count no 32-bit integer holds.
  return std::floor((l + d) / d);
}

void FoncCrDPntB::Reticule(XPoint3& point) {
  PntBParam* p = Param();
  if (fEtape == 1 && p != nullptr) {
    XPoint3 a;
    GetPnt3(&a, 1);
    const XVecteur3 v = point - a;
    Reperes(a, v, Parts(v.Norme(), p->fPosition.Get()));
  }
  Fonction::Reticule(point);
}

int16_t FoncCrDPntB::Do() {
  fEtape = 0;
  if (ClicsConfondus()) return -1;
  PntBParam* p = Param();
  if (p == nullptr) return -1;
  XPoint3 a, b;
  GetPnt3(&a, 1);
  GetPnt3(&b, 2);
  const double k = Parts(Distance(a, b), p->fPosition.Get());
  // k parts, k - 1 points between the clicks.
  if (k - 1.0 > kMaxPointsSerie || k < 1.0) return -1;
  const PntC refs[2] = {GetPntC(1), GetPntC(2)};
  // The count was bounded as a double above, so the casts cannot overflow. A line shorter than the
  // distance gives k = 1, an empty range, and the result is -1.
  return Serie(kFnPntBPourcent, refs, 2, k, 1, static_cast<int32_t>(k) - 1);
}

// ---------------------------------------------------------------------------------------------
// Along a segment, circle or arc

FoncCrNCerPntB::FoncCrNCerPntB(uint32_t commande) : FoncPntBase(commande) {
  fNbClicks = 1;
  fNbPntCHisto = 1;
  fNbParamHisto = 2;
  fFiltre = SegmentOuCercle;
}

int16_t FoncCrNCerPntB::Do() {
  fEtape = 0;
  PntBParam* p = Param();
  if (p == nullptr || fBase == nullptr) return -1;
  // The element under the click: the one the click was snapped to, else the segment or circle
  // found there.
  PntC ref = GetPntC(1);
  // No identifier means the click was not snapped to an element, so one is searched for around it.
  // If none is found, `ref` stays without an element.
  if (ref.GetId1() == 0) {
    XPoint3 a;
    GetPnt3(&a, 1);
    PreferenceDoc* prefs = fDoc->GetPrefs();
    TDessin* d = GetDessin();
    const double rayon = prefs->fSelectParam != nullptr && d != nullptr
                             ? prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen())
                             : 0.0;
    ElemBase* e = ChercherUn(*fBase, &a, rayon, 0x7E0, SegmentOuCercle);
    if (e != nullptr) ref.Init(eProche, &a, e->GetID(), -2, 0, 0);
    fBase->Unlock();
  }
  double k = static_cast<double>(p->fNombre.GetValeur());
  // This command derives the count from the element's length and the distance setting; otherwise
  // the count setting is used as it is.
  if (fCommande == kCmdDCerPntB) {
    ElemBase* e = ref.GetId1() != 0 ? fBase->GetElemBase(ref.GetId1()) : nullptr;
    // Stays negative unless the reference leads to a segment or a circle, which ends the command
    // below.
    double l = -1.0;
    if (e != nullptr && e->GetType() == kTypeSegment3) {
      const auto* s = static_cast<Segment3*>(e);
      l = Distance(s->GetPt1(), s->GetPt2());
    } else if (e != nullptr && e->GetType() == kTypeCercle) {
      const auto* c = static_cast<Cercle*>(e);
      double a0, a1, pas;
      uint32_t n;
      XPoint3 centre;
      XVecteur3 vx, vy;
      c->GetParam(a0, a1, pas, n, centre, vx, vy);
      // Arc length as angle times radius, the angle being n steps of `pas`.
      l = n * pas * c->GetRayon();
      if (c->EstEntier()) l *= 2.0;
    }
    fBase->Unlock();
    if (l < 0.0) return -1;
    k = FoncCrDPntB::Parts(l, p->fPosition.Get());
  }
  // k parts, k + 1 points with both ends.
  if (k + 1.0 > kMaxPointsSerie || k < 1.0) return -1;
  // The range starts at 0 and includes k, so both ends get a point: 4 parts give 0, 25, 50, 75 and
  // 100 percent.
  return Serie(kFnPntBSurElement, &ref, 1, k, 0, static_cast<int32_t>(k));
}
