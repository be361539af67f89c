// The segment editing tools: the join actions (T and L) and the tool that makes them, the end
// moves of a picked segment, and the cut of a segment between two others, its pieces L-joined to
// them. The moves themselves are the actions' replays; the tools pick, snapshot, add and redraw.
#include "tools/FoncEditSegment.h"

#include "app/TKivDoc.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "elements/drafting/Segment3.h"
#include "foundation/Messages.h"
#include "geometry/Geo3D.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"
#include "params/PreferenceDoc.h"
#include "params/RaccordParam.h"
#include "params/SegParam.h"
#include "params/ViewParams.h"
#include "platform/framework/Services.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"

namespace {

PreferenceDoc* Prefs(TKivDoc* doc) { return doc != nullptr ? doc->GetPrefs() : nullptr; }

// False when the document, its preferences or the snap block is missing, so an edit is then
// applied once and no action is added to the base.
bool GarderHistorique(TKivDoc* doc) {
  PreferenceDoc* p = Prefs(doc);
  return p != nullptr && p->fPrefSnap != nullptr &&
         p->fPrefSnap->fOption[PrefSnap::kHistorique] != 0;
}

// Gives 0.0 when the preferences, the selection block or the drawing is missing; the search still
// runs, with a zero radius. Otherwise the radius depends on the drawing's scale through GetNum and
// GetDen.
double Rayon(const Fonction& f) {
  PreferenceDoc* p = Prefs(f.GetDocument());
  TDessin* d = f.GetDessin();
  if (p == nullptr || p->fSelectParam == nullptr || d == nullptr) return 0.0;
  return p->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
}

// The element under p accepted by the filter among the editable ones (mask 0x87E2): its id, 0.
uint32_t Chercher(BaseDD* base, XPoint3 p, double rayon, FiltreElem filtre) {
  // The filter has the polarity of SegmentSeulSauf: it returns true for an element to refuse. The
  // id is read before Unlock, and callers keep ids between steps and fetch the element again,
  // never this pointer.
  ElemBase* e = ChercherUn(*base, &p, rayon, 0x87E2, filtre);
  const uint32_t id = e != nullptr ? e->GetID() : 0;
  base->Unlock();
  return id;
}

// An element that cannot be found gives 0, the same answer as a first end, so callers must have
// checked the id beforehand. A nonzero result means the second end where the callers reduce it to
// 0 or 1.
int32_t CoinProche(BaseDD* base, uint32_t id, XPoint3 p) {
  ElemBase* e = base->GetElemBase(id);
  const int32_t c = e != nullptr ? e->CoinProche(&p) : 0;
  base->Unlock();
  return c;
}

void Effacer(BaseDD* base, TDessin* d, uint32_t id) {
  if (ElemBase* e = id != 0 ? base->GetElemBase(id) : nullptr) EffaceFamille(*e, d);
  base->Unlock();
}

// A killed element is skipped, so a list of ids can be redrawn after an edit without testing each
// one. Id 0 draws nothing, but Unlock still runs.
void Tracer(BaseDD* base, TDessin* d, uint32_t id) {
  if (ElemBase* e = id != 0 ? base->GetElemBase(id) : nullptr)
    if (!e->Is(kElemTue)) e->TraceFamille(d);
  base->Unlock();
}

// The element search of the cut: segments other than the two clicked ones.
uint32_t gTrimExclu1 = 0;
uint32_t gTrimExclu2 = 0;

// Returns true for what the search must refuse. A filter receives only the element, so the two
// excluded ids reach it through the file's variables: FoncTrimT::Do must set both before it calls
// Chercher.
bool SegmentSeulSauf(ElemBase* e) {
  return e->GetType() != kTypeSegment3 || e->GetID() == gTrimExclu1 || e->GetID() == gTrimExclu2;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Joins

int16_t FoncRaccordSeg::FaireRaccordSeg(uint32_t fonction, BaseDD* base, RaccordParam* param,
                                        uint32_t premier, int16_t finP, uint32_t second,
                                        int16_t finS, uint8_t garder, uint8_t nouvelleEtape) {
  if (base == nullptr) return -1;
  // A T join stores one parameter, the end of the first element; an L join stores two, one end for
  // each. The same count must size the block here and be given to GetNewHistorique below, since
  // the action and its history share one allocation.
  const uint32_t nb = fonction == kActRaccordTSeg ? 1 : fonction == kActRaccordLSeg ? 2 : 0;
  const uint32_t taille = static_cast<uint32_t>(sizeof(Action)) + Historique::GetTaille(0, nb);
  base->Unlock();
  void* lieu = base->GetNouveau(taille);
  ElemBase* e = lieu != nullptr ? ConstruireElem(lieu, kTypeAction) : nullptr;
  if (e == nullptr) {
    base->Unlock();
    return -1;
  }
  auto* action = static_cast<Action*>(e);
  action->SetTaille(taille);
  action->SetTailleMax(taille);
  action->IAction(base, param, premier, second);
  Historique* h = nullptr;
  int16_t r = action->GetNewHistorique(&h, fonction, 0, nb);
  // A zero return with no history is also a failure and becomes -1, so the caller never takes 0
  // for a join that was not made.
  if (r != 0 || h == nullptr) {
    base->Unlock();
    return r != 0 ? r : -1;
  }
  if (nb >= 1) h->SetParam(finP, 1);
  if (nb >= 2) h->SetParam(finS, 2);
  // The replay makes the join at once, whatever garder says. With garder at 0 the elements keep
  // their new ends but the action is not added to the base, so nothing replays it later. The
  // second id may be 0, which the loop passes over.
  r = action->ExecuteHistos();
  if (r == 0 && garder != 0) {
    base->AjouterElement(action, nouvelleEtape, 0);
    for (uint32_t id : {premier, second})
      if (ElemBase* c = id != 0 ? base->GetElemBase(id) : nullptr) c->MiseAJourFamille(1);
  }
  base->Unlock();
  return r;
}

// One click per call of Do: the progress of the join is held by fPremier and fSecond, not by the
// click count.
FoncRaccordSeg::FoncRaccordSeg(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 1;
  fNbPntCHisto = 0;
  fNbParamHisto = commande == kCmdRaccordLSeg ? 2 : 1;
}

// Without Shift, the first call picks fPremier and returns, the second picks fSecond and joins.
// fSecond outlives a successful join: with Shift held in T mode, the next click picks a new first
// segment and joins it at once to the same second element. In L mode the old second is dropped,
// and another click must give a new one.
int16_t FoncRaccordSeg::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return -1;
  XPoint3 A;
  GetPnt3(&A, 1);
  const double rayon = Rayon(*this);
  if ((platform::keyboardState().modifiers() & platform::kShiftKey) == 0) fSecond = 0;
  bool pris = false;
  if (fPremier == 0) {
    fPremier = Chercher(fBase, A, rayon, SegmentSeul);
    // Nothing found leaves fPremier at 0, so the next click tries the same pick again.
    if (fPremier == 0) return -1;
    fFinPremier = static_cast<int16_t>(CoinProche(fBase, fPremier, A));
    pris = true;
    if (fSecond == 0) return 0;
    if (fCommande == kCmdRaccordLSeg) {
      fSecond = 0;
      return 0;
    }
  }
  if (!pris && fSecond == 0) {
    fSecond =
        Chercher(fBase, A, rayon, fCommande == kCmdRaccordTSeg ? SegmentBlocCercle : SegmentSeul);
    if (fSecond == 0) return -1;
    fFinSecond = static_cast<int16_t>(CoinProche(fBase, fSecond, A));
  }
  // The same element picked twice cannot be joined to itself: both picks are cleared and the next
  // click starts over, with no snapshot taken.
  if (fPremier == fSecond) {
    fPremier = fSecond = 0;
    return 0;
  }
  d->BeginDrawing(0);
  Effacer(fBase, d, fPremier);
  Effacer(fBase, d, fSecond);
  d->EndDrawing(fBase);
  // One undo step: the snapshot before the change, the action added in it.
  fBase->ReserveData();
  fBase->SetHold(1);
  PreferenceDoc* prefs = Prefs(fDoc);
  const int16_t r =
      FaireRaccordSeg(fCommande, fBase, prefs != nullptr ? prefs->fRaccordParam : nullptr, fPremier,
                      fFinPremier, fSecond, fFinSecond, GarderHistorique(fDoc) ? 1 : 0, 1);
  fBase->ReleaseHold();
  // Both families were erased before the attempt, so they are redrawn whatever the result. A
  // failure also forgets fSecond, so Shift cannot reuse it.
  Tracer(fBase, d, fPremier);
  Tracer(fBase, d, fSecond);
  fPremier = 0;
  if (r != 0) fSecond = 0;
  return r;
}

// ---------------------------------------------------------------------------------------------
// End moves

FoncDeformerSeg::FoncDeformerSeg(uint32_t commande) : FoncDeformer(commande) {}

void FoncDeformerSeg::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fNbClicks != 2 || fElementEdite == 0 || fBase == nullptr) return;
  TDessin* d = GetDessin();
  if (d == nullptr) return;
  ElemBase* e = fBase->GetElemBase(fElementEdite);
  if (e == nullptr || e->GetType() != kTypeSegment3) {
    fBase->Unlock();
    return;
  }
  // The rubber band works on a copy, which stays usable after Unlock and leaves the stored segment
  // untouched. As the copy starts from the unedited segment each time, the end nearest the first
  // click stays the same while the pointer moves.
  Segment3 copie(*static_cast<Segment3*>(e));
  XPoint3 a;
  GetPnt3(&a, 1);
  fFinChoisie = copie.CoinProche(&a) != 0 ? 1 : 0;
  XPoint3 p;
  GetLastPntC().GetPt(&p, fBase);
  fBase->Unlock();
  // The copy's ends, without the database's placement.
  XPoint3 bout = p;
  // Allonger can refuse the point, and then no rubber band is drawn; the other commands put the
  // chosen end straight at the pointer.
  if (fCommande == kCmdAllongerSeg) {
    if (copie.Allonger(p, static_cast<int16_t>(fFinChoisie)) != 0) return;
  } else if (fFinChoisie != 0) {
    copie.SetPt2(&bout);
  } else {
    copie.SetPt1(&bout);
  }
  copie.FlagON(kElemSeul);
  d->SelectPen(0, 0, 0);
  const XPoint3 q1 = copie.Pt1Stocke(), q2 = copie.Pt2Stocke();
  d->StartPath();
  d->DrawSeg(q1.x, q1.y, q1.z, q2.x, q2.y, q2.z);
  d->EndPath();
}

// Nonzero only between the two clicks. The order of changes to fNbClicks and fElementEdite around
// a redraw therefore decides whether the segment is hidden or shown.
uint32_t FoncDeformerSeg::FamilleCachee() { return fNbClicks == 2 ? fElementEdite : 0; }

void FoncDeformerSeg::DoBeforeDelete(int16_t suivante) {
  // Read before fNbClicks goes back to 1, because FamilleCachee answers 0 from then on. The redraw
  // comes last, when the segment is no longer hidden.
  const bool cachee = FamilleCachee() != 0;
  fNbClicks = 1;
  FoncDeformer::DoBeforeDelete(suivante);
  if (cachee && fDoc != nullptr) fDoc->Tracer(3);
}

int16_t FoncDeformerSeg::Do() {
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) {
    fEtape = 0;
    return -1;
  }
  XPoint3 A;
  GetPnt3(&A, 1);
  if (fNbClicks == 1) {
    const uint32_t id = Chercher(fBase, A, Rayon(*this), SegmentSeul);
    if (id == 0) {
      fEtape = 0;
      fDoc->AfficheMessage("%s", GetKivMessage(kMessagePasDeSegment));
      return 0;
    }
    Effacer(fBase, d, id);
    // The id and the click count are set before Tracer(3), so that FamilleCachee already names the
    // segment when the views are redrawn.
    fElementEdite = id;
    fFinChoisie = static_cast<uint32_t>(CoinProche(fBase, id, A) != 0 ? 1 : 0);
    fNbClicks = 2;
    fDoc->Tracer(3);
    return 0;
  }
  const uint32_t seg = fElementEdite;
  // 1213 and 1214 move the end nearest the pick; 1212 the one the rubber band showed.
  const int16_t fin = fCommande == kCmdAllongerSeg
                          ? static_cast<int16_t>(fFinChoisie)
                          : static_cast<int16_t>(CoinProche(fBase, seg, A) != 0 ? 1 : 0);
  fBase->ReserveData();
  fBase->SetHold(1);
  Effacer(fBase, d, seg);
  // Stays -1 when there is no room for the action. Failures do not return early: they fall through
  // to ReleaseHold, the reset of the picks and the redraw, without which the segment would stay
  // hidden.
  int16_t r = -1;
  PreferenceDoc* prefs = Prefs(fDoc);
  const uint32_t taille = static_cast<uint32_t>(sizeof(Action)) + Historique::GetTaille(1, 1);
  fBase->Unlock();
  void* lieu = fBase->GetNouveau(taille);
  ElemBase* e = lieu != nullptr ? ConstruireElem(lieu, kTypeAction) : nullptr;
  if (e != nullptr) {
    auto* action = static_cast<Action*>(e);
    action->SetTaille(taille);
    action->SetTailleMax(taille);
    action->IAction(fBase, prefs != nullptr ? prefs->fRaccordParam : nullptr, seg, 0);
    Historique* h = nullptr;
    r = action->GetNewHistorique(&h, fCommande, 1, 1);
    if (r == 0 && h != nullptr) {
      // The target is stored as a PntC, whose coordinates are resolved through the base as in
      // Reticule, and the parameter tells which end moves: 0 for the first, 1 for the second.
      h->SetPntC(GetPntC(2), 1);
      h->SetParam(fin, 1);
      r = action->ExecuteHistos();
      if (r == 0 && GarderHistorique(fDoc)) {
        fBase->AjouterElement(action, 1, 0);
        if (ElemBase* s = fBase->GetElemBase(seg)) s->MiseAJourFamille(1);
      }
    } else if (r == 0) {
      r = -1;
    }
  }
  fBase->Unlock();
  fBase->ReleaseHold();
  // Elements built on the segment follow it when the histories replay by themselves.
  if (prefs != nullptr && prefs->fPrefSnap != nullptr &&
      prefs->fPrefSnap->fOption[PrefSnap::kHistoriqueAuto] != 0) {
    fBase->ExecuteAllHistorique(1);
    fBase->Unlock();
  }
  // The picked segment was left out of the views: every view takes it back, moved or not.
  fEtape = 0;
  fNbClicks = 1;
  fElementEdite = 0;
  if (fCommande == kCmdDeplacerFinCommune)
    fDoc->Tracer(2);
  else
    Tracer(fBase, d, seg);
  fDoc->Tracer(3);
  return r;
}

// ---------------------------------------------------------------------------------------------
// Cut between two segments

FoncTrimT::FoncTrimT(uint32_t commande) : FonctionT(commande) { fFiltre = SegmentSeul; }

// The two clicks lie on the bounding segments, and the segment to cut is the one found midway
// between them. Its part between the clicks disappears: two new pieces replace its outer parts,
// the original is killed, and each piece is joined to its bounding segment.
int16_t FoncTrimT::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = Prefs(fDoc);
  if (d == nullptr || fBase == nullptr || prefs == nullptr) return -1;
  const PntC r1 = GetPntC(1), r2 = GetPntC(2);
  XPoint3 A, B;
  GetPnt3(&A, 1);
  GetPnt3(&B, 2);
  gTrimExclu1 = r1.GetId1();
  gTrimExclu2 = r2.GetId1();
  if (gTrimExclu1 == 0 || gTrimExclu2 == 0) return -1;
  // With A at (0,0,0) and B at (10,0,0), the search is made around (5,0,0): the segment to cut
  // must pass within the snap radius of that point.
  const XPoint3 M = A + (B - A) * 0.5;
  const uint32_t C = Chercher(fBase, M, Rayon(*this), SegmentSeulSauf);
  if (C == 0) return -1;

  auto* c = static_cast<Segment3*>(fBase->GetElemBase(C));
  // Everything the pieces inherit is copied out here, before Unlock, so the later steps do not
  // need the original's pointer.
  SegParam reglages;
  c->GetElemParam(&reglages);
  const uint32_t texture = c->GetTexture(), epaisseur = c->GetEpaisseur(),
                 couleur = c->GetCouleur(1);
  const XPoint3 E1 = c->GetPt1(), E2 = c->GetPt2();
  fBase->Unlock();
  // N1 is the end on A's side, N2 the one on B's. With A at x = 0, B at x = 10, E1 at x = -2 and
  // E2 at x = 12, E1 is 12 from B and 2 from A, so N1 is E1.
  const bool n1EstE1 = Distance(E1, B) > Distance(E1, A);
  const XPoint3 N1 = n1EstE1 ? E1 : E2, N2 = n1EstE1 ? E2 : E1;
  const int16_t fin1 = static_cast<int16_t>(r1.GetMod1()),
                fin2 = static_cast<int16_t>(r2.GetMod1());

  fBase->ReserveData();
  fBase->SetHold(1);
  // The feet of the clicks on the crossing segment, both within it.
  const XVecteur3 u = N2 - N1;
  XDroite cd;
  cd.InitFini(N1, N2);
  XPlan pa, pb;
  // Each plane passes through a click and is perpendicular to the segment, so its intersection is
  // the click's projection. For a segment along x from -2 to 12, a click at (0,1,0) gives the foot
  // (0,0,0).
  pa.Init(A, u);
  pb.Init(B, u);
  XPoint3 F1, F2;
  if (!cd.Intersection(pa, F1) || !cd.Intersection(pb, F2)) {
    fBase->ReleaseHold();
    return -1;
  }
  // The two pieces, without history, in one user step.
  uint32_t morceaux[2] = {0, 0};
  // Each piece runs from its outer end to its foot, so the foot is always the second end. The
  // joins below rely on this when they pass 1 as the piece's end.
  const XPoint3 bouts[2][2] = {{N1, F1}, {N2, F2}};
  for (int32_t k = 0; k < 2; ++k) {
    const uint32_t taille = static_cast<uint32_t>(sizeof(Segment3));
    fBase->Unlock();
    void* lieu = fBase->GetNouveau(taille);
    ElemBase* e = lieu != nullptr ? ConstruireElem(lieu, kTypeSegment3) : nullptr;
    if (e == nullptr) {
      fBase->Unlock();
      fBase->ReleaseHold();
      return -1;
    }
    auto* s = static_cast<Segment3*>(e);
    s->ISegment3(&bouts[k][0], &bouts[k][1], fBase, &reglages);
    s->SetTaille(taille);
    s->SetTailleMax(taille);
    s->SetTexture(texture);
    s->SetEpaisseur(epaisseur);
    s->SetCouleur(couleur);
    s->FlagOFF(kElemHistorique);
    fBase->AjouterElement(s, k == 0 ? 1 : 0, 0);
    morceaux[k] = s->GetID();
    fBase->Unlock();
  }
  fBase->ReleaseHold();
  fBase->SetHold(1);
  d->BeginDrawing(0);
  Effacer(fBase, d, gTrimExclu1);
  Effacer(fBase, d, gTrimExclu2);
  Effacer(fBase, d, C);
  // The original is killed only once both pieces exist, so a failed intersection or allocation
  // above leaves it in place.
  if (ElemBase* e = fBase->GetElemBase(C)) e->Tuer(fBase->GetNOFonc() - 1);
  fBase->Unlock();
  const uint8_t garder = GarderHistorique(fDoc) ? 1 : 0;
  // The last argument is 0, so the joins open no new step and belong to the one begun by the first
  // piece. The bounding segment moves the end recorded in its click, the piece its foot.
  FoncRaccordSeg::FaireRaccordSeg(kActRaccordLSeg, fBase, prefs->fRaccordParam, gTrimExclu1, fin1,
                                  morceaux[0], 1, garder, 0);
  const int16_t r = FoncRaccordSeg::FaireRaccordSeg(kActRaccordLSeg, fBase, prefs->fRaccordParam,
                                                    gTrimExclu2, fin2, morceaux[1], 1, garder, 0);
  fBase->ReleaseHold();
  for (uint32_t id : {morceaux[0], morceaux[1], gTrimExclu1, gTrimExclu2}) Tracer(fBase, d, id);
  d->EndDrawing(fBase);
  return r;
}
