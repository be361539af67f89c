// The segment creation tools: the bundle of parallel copies, the chain with its mitred and joined
// corners, the perpendicular, parallel and tangent segments. The geometry of the references is the
// segment's own replay; the tools write the histories, preview and add.
#include "tools/FoncSegment.h"

#include <cmath>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "elements/drafting/Segment3.h"
#include "foundation/Messages.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"
#include "interaction/FoncPlanTravail.h"
#include "params/PreferenceDoc.h"
#include "params/RaccordParam.h"
#include "params/SegParam.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "tools/FoncEditSegment.h"
#include "tools/NouvelElement.h"

namespace {

// These values are what fTypeSegment holds, in the order SwapParam1 steps through by adding 1, so
// renumbering them changes both the stored setting and the cycle.
constexpr int32_t kCoteGauche = 1;
constexpr int32_t kCoteCentre = 2;
constexpr int32_t kCoteDroit = 3;

// A reference made from coordinates alone. A segment built on it has nothing to follow, which
// suits computed points such as offset copies and corners.
PntC PointLibre(const XPoint3& p) {
  PntC r;
  r.Init(&p);
  return r;
}

// Looks the element up again by id and checks it before the cast: id 0, an unknown id, another
// type or an element flagged kElemTue all give null.
Segment3* SegmentVivant(BaseDD* base, uint32_t id) {
  ElemBase* e = id != 0 ? base->GetElemBase(id) : nullptr;
  return e != nullptr && e->GetType() == kTypeSegment3 && !e->Is(kElemTue)
             ? static_cast<Segment3*>(e)
             : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FoncCrSeg

FoncCrSeg::FoncCrSeg(uint32_t commande) : FonctionT(commande) {
  // Both clicks go into the history as references, and only the two fixed-length commands store a
  // parameter with them. The derived tools reset the counts that differ for them after this
  // constructor has run.
  fNbClicks = 2;
  fNbPntCHisto = 2;
  fNbParamHisto = commande == kCmdSegLongueur || commande == kCmdSegCentre ? 1 : 0;
}

SegParam* FoncCrSeg::Param() const {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  return prefs != nullptr ? prefs->fSegParam : nullptr;
}

// The setting is truncated to a whole number and never goes below 1, so 0 or -3 gives one line.
// Loops that run to NbLignes() - 1 therefore make at least one pass.
int32_t FoncCrSeg::NbLignes() const {
  SegParam* p = Param();
  const int32_t n = p != nullptr ? static_cast<int32_t>(p->fNombre.GetValeur()) : 1;
  return n < 1 ? 1 : n;
}

// Missing preferences count as the toggle being off, and Construire then strips the history.
bool FoncCrSeg::GarderHistorique() const {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  return prefs != nullptr && prefs->fPrefSnap != nullptr &&
         prefs->fPrefSnap->fOption[PrefSnap::kHistorique] != 0;
}

// The search radius depends on the current scale of the drawing (num over den). It is 0 when there
// are no preferences or no drawing.
double FoncCrSeg::RayonCalage() const {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  TDessin* d = GetDessin();
  if (prefs == nullptr || prefs->fSelectParam == nullptr || d == nullptr) return 0.0;
  return prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
}

// Both ends move by the same vector, so the copy keeps the length and direction of a-b. When the
// drawing, the parameters or the side value are unusable, the copy is a-b itself, because the
// outputs are set before the checks.
void FoncCrSeg::SegmentParallele(const XPoint3& a, const XPoint3& b, XPoint3* a2, XPoint3* b2,
                                 int32_t index) const {
  *a2 = a;
  *b2 = b;
  TDessin* d = GetDessin();
  SegParam* p = Param();
  if (d == nullptr || p == nullptr) return;
  XPoint3 origine;
  XVecteur3 n;
  d->GetPlanTravail(origine, n);
  // The direction crossed with the plane's normal points to the right of a->b: along x with the
  // normal along z it gives -y. The left side uses the same vector negated.
  XVecteur3 s = (b - a) ^ n;
  s.Normer(1.0);
  const double pas = p->fPas.Get();
  const int32_t nb = NbLignes();
  double distance = 0.0;
  switch (p->fTypeSegment) {
    case kCoteCentre:
      // The bundle is split around a-b: the first half of the indexes goes left, the rest right.
      // With 4 lines spaced 10 apart, indexes 0 to 3 lie 15 and 5 to the left, then 5 and 15 to
      // the right. With 3 lines they lie 10 left, on a-b, and 10 right.
      if (index < nb / 2) {
        s = s * -1.0;
        distance = (nb - 2 * index - 1) * pas / 2.0;
      } else {
        distance = (2 * index - nb + 1) * pas / 2.0;
      }
      break;
    case kCoteDroit: distance = index * pas; break;
    case kCoteGauche:
      s = s * -1.0;
      distance = index * pas;
      break;
    default: return;
  }
  const XVecteur3 decale = s * distance;
  *a2 = a + decale;
  *b2 = b + decale;
}

// The element is reserved, initialised, given its history and only then replayed, since the replay
// reads the references and parameters that were just written. On success the database is still
// held, and the returned pointer is good only until the caller's Unlock.
Segment3* FoncCrSeg::Construire(uint32_t fn, const PntC* refs, int32_t nbRefs, const double* params,
                                int32_t nbParams) {
  SegParam* p = Param();
  if (fBase == nullptr || p == nullptr) return nullptr;
  auto* seg = static_cast<Segment3*>(ReserverElement(*fBase, kTypeSegment3, sizeof(Segment3),
                                                     static_cast<uint32_t>(nbRefs),
                                                     static_cast<uint32_t>(nbParams)));
  if (seg == nullptr) return nullptr;
  const XPoint3 zero(0, 0, 0);
  // The ends start at the origin as placeholders; ExecuteHistos below computes the real ones from
  // the references.
  seg->ISegment3(&zero, &zero, fBase, p);
  if (!EcrireHistorique(*fBase, *seg, fn, refs, static_cast<uint32_t>(nbRefs), params,
                        static_cast<uint32_t>(nbParams)))
    return nullptr;
  seg->SetTexture(static_cast<uint32_t>(p->fTexture.GetValeur()));
  seg->SetEpaisseur(static_cast<uint32_t>(p->fEpaisseur.GetValeur()));
  seg->SetCouleur(p->fCouleur.GetValeur());
  if (seg->ExecuteHistos() != 0) {
    fBase->Unlock();
    return nullptr;
  }
  // Without the history toggle the segment keeps its ends and forgets what it was snapped to.
  if (!GarderHistorique()) seg->EffaceHistorique(sizeof(Segment3));
  return seg;
}

uint32_t FoncCrSeg::TraiterSegment(const PntC& a, const PntC& b, uint8_t nouvelleEtape) {
  SegParam* p = Param();
  TDessin* d = GetDessin();
  if (p == nullptr || d == nullptr) return 0;
  const bool longueur = fCommande == kCmdSegLongueur || fCommande == kCmdSegCentre;
  const PntC refs[2] = {a, b};
  const double l = p->fLongueur.Get();
  // The length is always handed over, but with a count of 0 for the commands that have no fixed
  // length, so it enters the history only for 1205 and 1206. All other commands, the chain and
  // closed lines included, are replayed as plain two-point segments.
  Segment3* seg = Construire(longueur ? fCommande : kFnSeg2Pt, refs, 2, &l, longueur ? 1 : 0);
  if (seg == nullptr) return 0;
  fBase->AjouterElement(seg, nouvelleEtape, 0);
  // An id of 0 after adding means the segment did not enter the database, so it is not drawn and
  // the caller sees 0. The drawing has to come before Unlock because it still uses seg.
  const uint32_t id = seg->GetID();
  if (id != 0) seg->TraceFamille(d);
  fBase->Unlock();
  return id;
}

void FoncCrSeg::TracerApercu(const XPoint3& a, const XPoint3& b) {
  TDessin* d = GetDessin();
  if (d == nullptr) return;
  d->StartPath();
  d->DrawSeg(a.x, a.y, a.z, b.x, b.y, b.z);
  d->EndPath();
}

namespace {

// The fixed-length variants as the replay makes them.
void AppliquerLongueur(uint32_t commande, double longueur, XPoint3* a, XPoint3* b) {
  XVecteur3 v = *b - *a;
  // Two ends at one point give no direction to stretch along, so they are left as they are.
  if (v.Norme() == 0.0) return;
  if (commande == kCmdSegLongueur) {
    *b = *a + v.Normer(longueur);
  } else if (commande == kCmdSegCentre) {
    // The midpoint is taken before v is rescaled to half the length. For clicks at x = 0 and x =
    // 10 with a length of 4, the midpoint is 5 and the ends become 3 and 7.
    const XPoint3 m = *a + v * 0.5;
    v.Normer(longueur / 2.0);
    *a = m - v;
    *b = m + v;
  }
}

}  // namespace

// The preview goes through the same offset and length steps as Do but draws bare lines, without
// building elements. The index range must match the one in Do, or the preview would show other
// lines than those created.
void FoncCrSeg::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  SegParam* p = Param();
  if (fEtape != 1 || fBase == nullptr || p == nullptr) return;
  XPoint3 a, b;
  GetPntC(1).GetPt(&a, fBase);
  GetLastPntC().GetPt(&b, fBase);
  fBase->Unlock();
  const bool decale = fCommande == kCmdSegDecale;
  const int32_t premier = decale ? 1 : 0;
  const int32_t dernier = decale ? 1 : NbLignes() - 1;
  for (int32_t i = premier; i <= dernier; ++i) {
    XPoint3 a2, b2;
    SegmentParallele(a, b, &a2, &b2, i);
    AppliquerLongueur(fCommande, p->fLongueur.Get(), &a2, &b2);
    TracerApercu(a2, b2);
  }
}

// A single line is built straight from the two clicks. A bundle or an offset copy is built from
// computed points, which are free references. The result is 0 as soon as the last recorded segment
// exists.
int16_t FoncCrSeg::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  SegParam* p = Param();
  if (d == nullptr || fBase == nullptr || p == nullptr) return -1;
  XPoint3 A, B;
  GetPnt3(&A, 1);
  GetPnt3(&B, 2);
  d->BeginDrawing(0);
  uint32_t dernier = 0;
  const int32_t nb = NbLignes();
  if (nb == 1 && fCommande != kCmdSegDecale) {
    // The segment keeps the snapped references: it follows what the clicks were snapped to.
    dernier = TraiterSegment(GetPntC(1), GetPntC(2), 1);
  } else {
    const bool decale = fCommande == kCmdSegDecale;
    const int32_t premier = decale ? 1 : 0;
    const int32_t fin = decale ? 1 : nb - 1;
    XPoint3 a0, b0;  // the previous line's ends, for the closing segments
    for (int32_t i = premier; i <= fin; ++i) {
      XPoint3 a2, b2;
      SegmentParallele(A, B, &a2, &b2, i);
      // Only the first line opens a user step; the other lines and the closing segments join it,
      // so one undo takes back the whole bundle.
      dernier = TraiterSegment(PointLibre(a2), PointLibre(b2), i == premier ? 1 : 0);
      if (fCommande == kCmdSegFerme) {
        // The first line has no previous line to be closed against, so it is tied to the second
        // click instead. On the left or right side copy 0 lies on the clicks themselves and
        // nothing is added. In a centred bundle of 3 spaced 10 apart, it gives a segment 10 long.
        if (i == premier) {
          // From the second click to the first line's end: nothing when they are one point.
          if (!(B == b2)) dernier = TraiterSegment(PointLibre(B), PointLibre(b2), 0);
        } else {
          // Each later line is tied to the one before it at both ends, using the ends kept in a0
          // and b0 from the previous pass.
          TraiterSegment(PointLibre(a0), PointLibre(a2), 0);
          dernier = TraiterSegment(PointLibre(b0), PointLibre(b2), 0);
        }
      }
      a0 = a2;
      b0 = b2;
    }
  }
  d->EndDrawing(fBase);
  // Clicked on a working plane seen edge-on, the points could not be placed on it: said for what
  // it is rather than as a plain failure.
  XPoint2 v;
  if (dernier == 0 && fDoc != nullptr && GetPntP(&v, 1) != nullptr && PlanTravailDeChant(*d, v)) {
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageSegmentPlanDeChant));
    return 0;
  }
  return dernier != 0 ? 0 : -1;
}

void FoncCrSeg::SwapParam1() {
  SegParam* p = Param();
  if (p == nullptr) return;
  // The side goes 1, 2, 3 and back to 1; a stored value outside that range also restarts at 1.
  p->fTypeSegment = p->fTypeSegment >= kCoteDroit || p->fTypeSegment < kCoteGauche
                        ? kCoteGauche
                        : p->fTypeSegment + 1;
  fDoc->UpdatePalKiV(1012, 0);
}

// ---------------------------------------------------------------------------------------------
// FoncCrSegCh

FoncCrSegCh::FoncCrSegCh(uint32_t commande) : FoncCrSeg(commande) {
  fNbClicks = 1;
  fNbParamHisto = 0;
  // A fresh tool takes a double click at once: it ends an empty chain.
  fMemePoint = 1;
}

// Returns the tool to waiting for a first vertex. fNbClicks tells Do and Reticule whether a chain
// is under way, so it has to be reset together with the vertex list.
void FoncCrSegCh::Fin() {
  fSommets.clear();
  fEtape = 0;
  fNbClicks = 1;
  fMemePoint = 0;
}

// Builds each parallel copy as a chain of its own: every leg is offset, its start is moved to the
// corner with the leg before it, then it is created and joined. The vertices are resolved to
// coordinates once, before anything is added, so all copies start from the same points.
bool FoncCrSegCh::ConstruireChaine() {
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  RaccordParam* rp = prefs != nullptr ? prefs->fRaccordParam : nullptr;
  if (d == nullptr || fBase == nullptr) return false;
  std::vector<XPoint3> sommets(fSommets.size());
  for (size_t k = 0; k < fSommets.size(); ++k) fSommets[k].GetPt(&sommets[k], fBase);
  fBase->Unlock();

  d->BeginDrawing(0);
  bool etapeOuverte = false;
  for (int32_t i = 0; i < NbLignes(); ++i) {
    // Reset for each copy, so the first leg of one copy is never mitred or joined with the last
    // leg of another.
    uint32_t precedent = 0;
    for (size_t j = 0; j + 1 < sommets.size(); ++j) {
      XPoint3 a2, b2;
      SegmentParallele(sommets[j], sommets[j + 1], &a2, &b2, i);
      // The corner with the previous leg: where this leg's line meets the plane through the
      // previous leg's end spanned by its direction and the normal of the two legs.
      if (Segment3* p = SegmentVivant(fBase, precedent)) {
        XPoint3 p1 = p->GetPt1(), p2 = p->GetPt2();
        Historique* h = nullptr;
        // The mitre moves the previous leg's end in one of two ways. With a usable history, point
        // 2 is rewritten and replayed, because an end set directly would be lost at the next
        // replay. Without one, the end is set on the segment itself.
        const bool histo = p->GetHistorique(&h) == 0 && h != nullptr && h->GetNbPntC() >= 2;
        if (histo) {
          h->GetPt(&p1, 1, fBase);
          h->GetPt(&p2, 2, fBase);
        }
        const XVecteur3 u = p2 - p1, v = b2 - a2;
        XPlan plan;
        // The plane holds the previous leg and stands upright on the plane of both legs, so this
        // leg's line meets it where the two offset lines cross. For vertices (0,0), (10,0),
        // (10,10) offset 2 to the right, the previous leg ends at (10,-2) and this one starts at
        // (12,0); the corner is (12,-2), and both legs are extended to it.
        plan.Init(p2, u, u ^ v);
        XDroiteInfinie ligne(a2, v);
        XPoint3 coin;
        // Legs in line with each other have a zero cross product and thus no single crossing
        // point; they keep their offset ends.
        if ((u ^ v).Norme() > 0.0 && ligne.Intersection(plan, coin) && coin.IsCoherent()) {
          // The previous leg is erased while it still has its old end, then redrawn once the end
          // has moved; the other order would leave the old line on screen.
          EffaceFamille(*p, d);
          if (histo) {
            PntC* ref = nullptr;
            if (h->GetPntCPtr(&ref, 2) == 0 && ref != nullptr) {
              ref->Init(&coin);
              p->ExecuteHistos();
            }
          } else {
            p->SetPt2(&coin);
            p->Modified();
          }
          p->TraceFamille(d);
          a2 = coin;
        }
      }
      // The previous segment and its history are no longer used from here, so the database is
      // released before TraiterSegment reserves room for the next leg.
      fBase->Unlock();
      const uint32_t nouveau = TraiterSegment(PointLibre(a2), PointLibre(b2), etapeOuverte ? 0 : 1);
      // A leg that could not be built is skipped and precedent stays put, so the next leg is
      // mitred against the last one that exists. The user step also stays unopened until a leg
      // succeeds.
      if (nouveau == 0) continue;
      etapeOuverte = true;
      if (precedent != 0 && rp != nullptr)
        FoncRaccordSeg::FaireRaccordSeg(kCmdRaccordLSeg, fBase, rp, precedent, 1, nouveau, 0,
                                        rp->fRaccord, 0);
      precedent = nouveau;
    }
  }
  d->EndDrawing(fBase);
  if (etapeOuverte) return true;
  // No leg made, clicked on a working plane seen edge-on: said for what it is.
  if (fDoc != nullptr && PlanTravailDeChant(*d, GetLastPntP()))
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageSegmentPlanDeChant));
  return false;
}

// The vertices are gathered in fSommets as snapped references, and nothing is built until a click
// repeats the previous one. A chain with fewer than two vertices ends without building.
int16_t FoncCrSegCh::Do() {
  if (fNbClicks == 1) {
    // The first vertex.
    fSommets.clear();
    fSommets.push_back(GetLastClickPntC());
    fNbClicks = 2;
    return 0;
  }
  if (!IsSameClick()) {
    fSommets.push_back(GetLastClickPntC());
    fEtape = 1;
    fMemePoint = 1;
    // Dropping the oldest click leaves the newest as click 1, so the tool keeps waiting for a
    // second click however long the chain grows, and the next click is compared with the latest
    // vertex.
    if (!fClicks.empty()) fClicks.erase(fClicks.begin());
    return 0;
  }
  // A click on the previous point ends the chain.
  if (fSommets.size() >= 2) ConstruireChaine();
  // The vertices are forgotten whether or not the chain could be built, so the next click starts a
  // new one.
  Fin();
  return 0;
}

// Runs only while a chain is under way with at least two vertices. It makes clicks 1 and 2 equal,
// along with their presses, so that Do takes its repeated-click branch, builds the chain and
// resets the tool.
void FoncCrSegCh::DoBeforeDelete(int16_t prochaine) {
  // A closing document (0) builds nothing more.
  if (prochaine == 0 || fNbClicks != 2 || fSommets.size() < 2 || fClicks.empty()) return;
  // As if the last vertex had been clicked twice.
  fEtape = 2;
  const PntS dernier = fClicks.back();
  if (fClicks.size() < 2)
    fClicks.push_back(dernier);
  else
    fClicks[1] = dernier;
  fPressPrecedente = fPressDerniere;
  Do();
}

void FoncCrSegCh::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fNbClicks != 2 || fBase == nullptr || fSommets.empty()) return;
  TDessin* d = GetDessin();
  if (d == nullptr) return;
  // One slot more than the clicked vertices, the last one for the pointer's position.
  std::vector<XPoint3> sommets(fSommets.size() + 1);
  for (size_t k = 0; k < fSommets.size(); ++k) fSommets[k].GetPt(&sommets[k], fBase);
  GetLastPntC().GetPt(&sommets.back(), fBase);
  fBase->Unlock();
  d->StartPath();
  const int32_t nb = NbLignes();
  for (size_t j = 0; j + 1 < sommets.size(); ++j) {
    // With two vertices and the pointer there are three points, so the leg at j = 1 is the last.
    // For 3 lines its copies run over indexes 0 to 2, while a leg already clicked makes a single
    // pass, at index 2, without offset.
    const bool dernier = j + 2 == sommets.size();
    // The legs already clicked as they are; the leg to the pointer with its copies.
    for (int32_t i = dernier ? 0 : nb - 1; i < nb; ++i) {
      XPoint3 a2 = sommets[j], b2 = sommets[j + 1];
      if (dernier) SegmentParallele(sommets[j], sommets[j + 1], &a2, &b2, i);
      d->DrawSeg(a2.x, a2.y, a2.z, b2.x, b2.y, b2.z);
    }
  }
  d->EndPath();
}

// ---------------------------------------------------------------------------------------------
// FoncCrSegPerPar

FoncCrSegPerPar::FoncCrSegPerPar(uint32_t commande) : FoncCrSeg(commande) {
  fNbClicks = 1;
  fNbPntCHisto = 0;
  fNbParamHisto = 0;
  fMemePoint = 1;
}

// The id is read before Unlock, since the element pointer must not be used after it. The reference
// keeps that id with the click's point, and it is left untouched when nothing is found.
bool FoncCrSeg::PrendreElement(FiltreElem filtre, PntC* reference) {
  XPoint3 a;
  GetPnt3(&a, 1);
  ElemBase* e = ChercherUn(*fBase, &a, RayonCalage(), 0x7E0, filtre);
  const uint32_t id = e != nullptr ? e->GetID() : 0;
  fBase->Unlock();
  if (id == 0) return false;
  reference->Init(eSurElement, &a, id, 0, 0, 0);
  return true;
}

// The first click picks the segment and raises fNbClicks to 3, which also marks the pick as done.
// A failed pick leaves it at 1, so the next click tries again.
int16_t FoncCrSegPerPar::Do() {
  if (fNbClicks == 1) {
    fEtape = 0;
    if (fBase == nullptr) return -1;
    if (!PrendreElement(SegmentSeul, &fReference)) return -1;
    fNbClicks = 3;
    fEtape = 1;
    return 0;
  }
  // Back to the state just after the pick: the reference and the count of 3 are kept, so further
  // pairs of clicks build on the same segment.
  fEtape = 1;
  TDessin* d = GetDessin();
  if (d == nullptr) return -1;
  const PntC refs[3] = {fReference, GetPntC(2), GetPntC(3)};
  Segment3* seg = Construire(fCommande, refs, 3, nullptr, 0);
  if (seg == nullptr) return -1;
  fBase->AjouterElement(seg, 1, 0);
  const uint32_t id = seg->GetID();
  if (id != 0) TraceUneFamille(*seg, d);
  fBase->Unlock();
  return id != 0 ? 0 : -1;
}

void FoncCrSegPerPar::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  // The direction of the result needs click 2, so nothing is previewed before it is given.
  if (fNbClicks != 3 || fEtape < 2 || fBase == nullptr) return;
  TDessin* d = GetDessin();
  if (d == nullptr) return;
  const PntC refs[3] = {fReference, GetPntC(2), GetLastPntC()};
  // The preview replays a real segment with the pointer as third reference, so it shows what the
  // click would build. It is never passed to AjouterElement; the Unlock below lets go of it, and
  // the texture and thickness set here touch only this temporary one.
  if (Segment3* seg = Construire(fCommande, refs, 3, nullptr, 0)) {
    seg->SetTexture(0);
    seg->SetEpaisseur(0);
    seg->FlagON(kElemSeul);
    seg->Trace(d);
  }
  fBase->Unlock();
}

// ---------------------------------------------------------------------------------------------
// FoncCrSegTang

FoncCrSegTang::FoncCrSegTang(uint32_t commande) : FoncCrSeg(commande) {
  fNbClicks = 1;
  fNbPntCHisto = 0;
  fNbParamHisto = 0;
}

// Click 1 picks the circle and click 2 gives the far end.
int16_t FoncCrSegTang::Do() {
  fEtape = 0;
  if (fBase == nullptr) return -1;
  if (fNbClicks == 1) {
    if (!PrendreElement(CercleSeul, &fReference)) return -1;
    fNbClicks = 2;
    fEtape = 1;
    return 0;
  }
  // Reset before building, so the next click picks a new circle whether this segment succeeds or
  // not. The perpendicular and parallel tool, by contrast, keeps its reference.
  fNbClicks = 1;
  TDessin* d = GetDessin();
  if (d == nullptr) return -1;
  const PntC refs[2] = {fReference, GetPntC(2)};
  Segment3* seg = Construire(kFnSegTang, refs, 2, nullptr, 0);
  if (seg == nullptr) return -1;
  fBase->AjouterElement(seg, 1, 0);
  const uint32_t id = seg->GetID();
  if (id != 0) TraceUneFamille(*seg, d);
  fBase->Unlock();
  return id != 0 ? 0 : -1;
}

// Works only between the pick and the second click, with the pointer standing in for click 2. As
// in the other preview, the segment is drawn but not added.
void FoncCrSegTang::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fNbClicks != 2 || fEtape != 1 || fBase == nullptr) return;
  TDessin* d = GetDessin();
  if (d == nullptr) return;
  const PntC refs[2] = {fReference, GetLastPntC()};
  if (Segment3* seg = Construire(kFnSegTang, refs, 2, nullptr, 0)) {
    seg->SetTexture(0);
    seg->SetEpaisseur(0);
    seg->FlagON(kElemSeul);
    seg->Trace(d);
  }
  fBase->Unlock();
}
