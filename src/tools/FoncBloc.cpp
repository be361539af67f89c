// The block construction tools: each click set becomes a block history (points, the working
// plane's normal, the block parameters) that the block's replay turns into corners. Previews are
// built in the database's room for new elements and never added.
#include "tools/FoncBloc.h"

#include <cmath>

#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "elements/building/Bloc.h"
#include "params/BlocParam.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "tools/FoncEditBloc.h"
#include "tools/NouvelElement.h"

namespace {

// Null when there is no document, no preferences or no block parameters; the tools take a null
// here as "build nothing" and return without touching the database.
BlocParam* Parametres(TKivDoc* doc) {
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  return prefs != nullptr ? prefs->fBlocParam : nullptr;
}

// Missing preferences count as the option being off, so a block built in that state loses its
// history after the replay.
bool GarderHistorique(TKivDoc* doc) {
  PreferenceDoc* prefs = doc != nullptr ? doc->GetPrefs() : nullptr;
  return prefs != nullptr && prefs->fPrefSnap != nullptr &&
         prefs->fPrefSnap->fOption[PrefSnap::kHistorique] != 0;
}

// The working plane's normal scaled to 1000, as a vector point; its origin as a free point.
PntC NormaleTravail(TDessin* d) {
  // Only the normal is used from the plane query. It is brought to length 1000 whatever length the
  // view gives, so (0, 0, 2) is recorded as (0, 0, 1000).
  XPoint3 o;
  XVecteur3 n;
  d->GetPlanTravail(o, n);
  n.Normer(1000.0);
  PntC p;
  p.Init(&n);
  return p;
}

// Needed only by the commands that build between the working plane and the clicks: a normal alone
// gives the plane's direction but not its position.
PntC OrigineTravail(TDessin* d) {
  XPoint3 o;
  XVecteur3 n;
  d->GetPlanTravail(o, n);
  PntC p;
  p.Init(&o);
  return p;
}

PntC Libre(const XPoint3& x) {
  PntC p;
  p.Init(&x);
  return p;
}

// Inclination in hundredths of a degree, as the wall records it.
double Pente100(BlocParam& p) { return std::trunc(p.fPente.GetAngleDegres() * 100.0); }

// A preview: a temporary element that draws alone.
void TracerApercu(Bloc* b, TDessin* d) {
  b->FlagON(kElemSeul);
  b->SetIDFils(0);
  b->SetIndexGL(0);
  b->SetIndexGreenGL(0);
  b->Trace(d);
}

// Adds a built block: a new user step for the first block of a click, the same step for the
// others; then draws its family.
void AjouterEtTracer(BaseDD* base, TDessin* d, Bloc* b, uint8_t nouvelleEtape) {
  // The caller chooses the step: 1 opens a new undo step, 0 joins the block to the step already
  // open. The block is still read by the drawing that follows, which is why the lock is released
  // last.
  base->AjouterElement(b, nouvelleEtape, 0);
  TraceUneFamille(*b, d);
  base->Unlock();
}

}  // namespace

// There are two kinds of failure. A null result means that nothing was reserved; a block with a
// non-zero *statut was reserved but its history could not be made or replayed. Callers must test
// both before drawing or adding, and must release the database in either case.
Bloc* ConstruireBlocHisto(TKivDoc* doc, BaseDD* base, uint32_t fn, uint32_t nbPntC,
                          uint32_t nbParam, const std::function<void(Historique&)>& remplir,
                          int16_t* statut) {
  *statut = -1;
  BlocParam* p = Parametres(doc);
  if (base == nullptr || p == nullptr) return nullptr;
  // The room is sized for the history too, so nbPntC and nbParam must be the same here, in
  // GetNewHistorique and in the number of entries that remplir writes.
  auto* bloc = static_cast<Bloc*>(ReserverElement(*base, kTypeBloc, sizeof(Bloc), nbPntC, nbParam));
  if (bloc == nullptr) return nullptr;
  // The take-over switch carries a picked block's transparency to the next blocks.
  bloc->IBloc(base, p, p->fTransfert);
  bloc->SetComposition(static_cast<uint32_t>(p->fAttribut));
  bloc->SetCouleur(p->fCouleur.GetValeur());
  Historique* h = nullptr;
  const int16_t r = bloc->GetNewHistorique(&h, fn, nbPntC, nbParam);
  // A zero result with no history pointer is turned into -1, so that a zero *statut can only come
  // from a successful replay.
  if (r != 0 || h == nullptr) {
    *statut = r != 0 ? r : -1;
    return bloc;
  }
  // remplir runs between the creation of the history and its replay. It must fill each point and
  // parameter, counted from 1, because the replay has no other source for the clicks.
  remplir(*h);
  *statut = bloc->ExecuteHistos();
  // The history is dropped only after a successful replay, since the replay reads it to make the
  // shape. After that the block keeps its corners but not the record of how they were obtained.
  if (*statut == 0 && !GarderHistorique(doc)) bloc->EffaceHistorique(sizeof(Bloc));
  return bloc;
}

// ---------------------------------------------------------------------------------------------
// Fixed length by two clicks

FoncBloc2Pt::FoncBloc2Pt(uint32_t commande) : FonctionT(commande) {}

// The second point is an argument so that the preview (pointer position) and the final block
// (second click) go through the same code and give the same shape. The command number becomes the
// history's function, and nothing else here separates a centred block from one starting at the
// first click.
Bloc* FoncBloc2Pt::Construire(const PntC& b, int16_t* statut) {
  TDessin* d = GetDessin();
  BlocParam* p = Parametres(fDoc);
  *statut = -1;
  if (d == nullptr || p == nullptr) return nullptr;
  const PntC a = GetPntC(1), n = NormaleTravail(d);
  return ConstruireBlocHisto(
      fDoc, fBase, fCommande, 3, 7,
      [&](Historique& h) {
        // The positions are a contract with the block's replay: changing the number of a point or
        // parameter changes its meaning, also for histories already recorded.
        h.SetPntC(a, 1);
        h.SetPntC(b, 2);
        h.SetPntC(n, 3);
        h.SetParam(p->fLargeur.Get(), 1);
        h.SetParam(p->fBase.Get(), 2);
        h.SetParam(p->fHauteur.Get(), 3);
        h.SetParam(static_cast<double>(p->fPosition), 4);
        h.SetParam(p->fLongueur.Get(), 5);
        h.SetParam(static_cast<double>(p->fVert), 6);
        // The value is truncated, not rounded: 12.345 degrees gives 1234.5 and is recorded as
        // 1234.
        h.SetParam(Pente100(*p), 7);
      },
      statut);
}

void FoncBloc2Pt::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  // With no click yet there is no first point to build from, so the preview waits for exactly one.
  if (fEtape != 1 || fBase == nullptr || d == nullptr) return;
  int16_t statut = 0;
  Bloc* b = Construire(GetLastPntC(), &statut);
  if (b != nullptr && statut == 0) TracerApercu(b, d);
  // Released whether or not a block came out, because the builder leaves the database locked. The
  // preview block was not added, so nothing remains of it in the drawing.
  fBase->Unlock();
}

// The stage is reset before anything can fail, so the tool starts again from the first click
// whatever the result.
int16_t FoncBloc2Pt::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return -1;
  int16_t statut = 0;
  Bloc* b = Construire(GetPntC(2), &statut);
  if (b == nullptr || statut != 0) {
    fBase->Unlock();
    return -1;
  }
  AjouterEtTracer(fBase, d, b, 1);
  return 0;
}

// The change is made in the document's shared block parameters, so it holds for the preview, for
// the next blocks and for the palette.
void FoncBloc2Pt::SwapParam1() {
  BlocParam* p = Parametres(fDoc);
  if (p == nullptr) return;
  // The tests below must stay chained: as separate tests, left would become centre, then right,
  // then left again in one key press. A value outside the three is kept.
  int32_t& position = p->fPosition;
  if (position == kBlocGauche)
    position = kBlocCentre;
  else if (position == kBlocCentre)
    position = kBlocDroite;
  else if (position == kBlocDroite)
    position = kBlocGauche;
  fDoc->UpdatePalKiV(1003, 0);
}

// ---------------------------------------------------------------------------------------------
// One click at the insertion point

FoncBlocCentre::FoncBlocCentre(uint32_t commande) : FonctionT(commande) { fNbClicks = 1; }

// Here one point and the plane's normal replace the two clicks. The direction that a second click
// would give comes from the angle parameter instead, which makes eight parameters rather than
// seven.
Bloc* FoncBlocCentre::Construire(const PntC& c, int16_t* statut) {
  TDessin* d = GetDessin();
  BlocParam* p = Parametres(fDoc);
  *statut = -1;
  if (d == nullptr || p == nullptr) return nullptr;
  const PntC n = NormaleTravail(d);
  return ConstruireBlocHisto(
      fDoc, fBase, fCommande, 2, 8,
      [&](Historique& h) {
        h.SetPntC(c, 1);
        h.SetPntC(n, 2);
        h.SetParam(p->fLargeur.Get(), 1);
        h.SetParam(p->fBase.Get(), 2);
        h.SetParam(p->fHauteur.Get(), 3);
        h.SetParam(static_cast<double>(p->fAncrageCentre.GetValeur()), 4);
        h.SetParam(p->fLongueur.Get(), 5);
        // Hundredths of a degree, truncated as the inclination is: 45.678 degrees is recorded as
        // 4567.
        h.SetParam(std::trunc(p->fAngle.GetAngleDegres() * 100.0), 6);
        h.SetParam(static_cast<double>(p->fVert), 7);
        h.SetParam(Pente100(*p), 8);
      },
      statut);
}

// There is no stage test: one click is enough, so the block follows the pointer as soon as the
// tool is active.
void FoncBlocCentre::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (fBase == nullptr || d == nullptr) return;
  int16_t statut = 0;
  Bloc* b = Construire(GetLastPntC(), &statut);
  if (b != nullptr && statut == 0) TracerApercu(b, d);
  fBase->Unlock();
}

int16_t FoncBlocCentre::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return -1;
  int16_t statut = 0;
  Bloc* b = Construire(GetPntC(1), &statut);
  // A reserved block whose replay failed is given up by releasing the database without adding it,
  // so no undo step is opened for it.
  if (b == nullptr || statut != 0) {
    fBase->Unlock();
    return -1;
  }
  AjouterEtTracer(fBase, d, b, 1);
  return 0;
}

void FoncBlocCentre::SwapParam1() {
  BlocParam* p = Parametres(fDoc);
  if (p == nullptr) return;
  static constexpr int16_t kCycle[] = {3, 11, 0, 10, 20, 8, 2, 9, 1};
  constexpr int n = sizeof kCycle / sizeof kCycle[0];
  const int16_t v = p->fAncrageCentre.GetValeur();
  // The order is that of the table, not of the numbers. From 0 (index 2) the next is 10; from 1
  // (index 8) the index (8 + 1) % 9 returns to 0, which is 3. A value missing from the table is
  // left as it is.
  for (int i = 0; i < n; ++i) {
    if (kCycle[i] == v) {
      p->fAncrageCentre.Set(kCycle[(i + 1) % n]);
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Prism of three blocks

FoncBloc3Pt::FoncBloc3Pt(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 3;
  // In a chain a click on the last point ends it.
  if (Chaine()) fMemePoint = 1;
  fRetenu = Libre(XPoint3());
}

// One call gives one of the prism's three blocks. Its callers rotate the three points so that each
// vertex in turn comes first.
Bloc* FoncBloc3Pt::Construire(const PntC& p1, const PntC& p2, const PntC& p3, int16_t* statut) {
  TDessin* d = GetDessin();
  BlocParam* p = Parametres(fDoc);
  *statut = -1;
  if (d == nullptr || p == nullptr) return nullptr;
  const PntC n = NormaleTravail(d);
  // This form records the plane's origin and normal but no base or height, since the vertical
  // extent lies between the plane and the clicks. The other form needs only the normal and takes
  // base and height from the parameters.
  if (Plan()) {
    const PntC o = OrigineTravail(d);
    return ConstruireBlocHisto(
        fDoc, fBase, fCommande, 5, 1,
        [&](Historique& h) {
          h.SetPntC(p1, 1);
          h.SetPntC(p2, 2);
          h.SetPntC(p3, 3);
          h.SetPntC(o, 4);
          h.SetPntC(n, 5);
          h.SetParam(static_cast<double>(p->fVert), 1);
        },
        statut);
  }
  return ConstruireBlocHisto(
      fDoc, fBase, fCommande, 4, 3,
      [&](Historique& h) {
        h.SetPntC(p1, 1);
        h.SetPntC(p2, 2);
        h.SetPntC(p3, 3);
        h.SetPntC(n, 4);
        h.SetParam(p->fBase.Get(), 1);
        h.SetParam(p->fHauteur.Get(), 2);
        h.SetParam(static_cast<double>(p->fVert), 3);
      },
      statut);
}

// The rotations keep the cyclic order, and so the triangle's turning direction: (1, 2, 3), (2, 3,
// 1), (3, 1, 2). A failed replay moves on to the next one. A null block ends the search, because
// no rotation could be built without room or parameters. The block returned is still under the
// database lock.
Bloc* FoncBloc3Pt::CalculBloc(const PntC& p1, const PntC& p2, const PntC& p3) {
  const PntC* rotations[3][3] = {{&p1, &p2, &p3}, {&p2, &p3, &p1}, {&p3, &p1, &p2}};
  for (const auto& r : rotations) {
    int16_t statut = 0;
    Bloc* b = Construire(*r[0], *r[1], *r[2], &statut);
    if (b == nullptr) return nullptr;
    if (statut == 0) return b;
  }
  return nullptr;
}

void FoncBloc3Pt::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (fEtape < 1 || fEtape > 2 || fBase == nullptr || d == nullptr) return;
  XPoint3 a, b;
  // The click is resolved through the database, since it may refer to an element rather than to
  // fixed coordinates; the lock is released once the lines are drawn.
  GetPntC(1).GetPt(&a, fBase);
  const XPoint3 c = GetLastPnt3();
  d->StartPath();
  if (fEtape == 2) {
    GetPntC(2).GetPt(&b, fBase);
    d->DrawSeg(a.x, a.y, a.z, b.x, b.y, b.z);
    d->DrawSeg(b.x, b.y, b.z, c.x, c.y, c.z);
  } else {
    d->DrawSeg(a.x, a.y, a.z, c.x, c.y, c.z);
  }
  d->EndPath();
  fBase->Unlock();
  // The block comes after the outline and its release, so that the reservation does not start
  // under the lock of the point lookups. One block stands for the whole prism in the preview.
  if (fEtape == 2) {
    if (Bloc* bloc = CalculBloc(GetPntC(1), GetPntC(2), GetLastPntC())) TracerApercu(bloc, d);
    fBase->Unlock();
  }
}

int16_t FoncBloc3Pt::Do() {
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) {
    fEtape = 0;
    return -1;
  }
  // The three points are copied before the click list is changed for the next link of a chain.
  const PntC p1 = GetPntC(1), p2 = GetPntC(2), p3 = GetPntC(3);
  // The end test compares resolved positions and not the references themselves, so two clicks
  // snapped differently to the same place still count as the same point.
  XPoint3 q2, q3;
  p2.GetPt(&q2, fBase);
  p3.GetPt(&q3, fBase);
  fBase->Unlock();
  // The last point clicked again: nothing is built, a chain ends.
  if (q2 == q3) {
    fEtape = 0;
    return 0;
  }
  // Counts the blocks really added, not the attempts. If the first rotation fails and the second
  // succeeds, the second opens the undo step and the third joins it.
  int32_t ajoutes = 0;
  const PntC* rotations[3][3] = {{&p1, &p2, &p3}, {&p2, &p3, &p1}, {&p3, &p1, &p2}};
  for (int i = 0; i < 3; ++i) {
    int16_t statut = 0;
    Bloc* b = Construire(*rotations[i][0], *rotations[i][1], *rotations[i][2], &statut);
    if (b == nullptr) {
      fBase->Unlock();
      // No room for the first block: the clicks stay, the next click replaces the third point.
      if (i == 0) return -1;
      // A later block that cannot be reserved is skipped and the blocks already added stay.
      continue;
    }
    if (statut != 0) {
      fBase->Unlock();
      continue;
    }
    // The prism is one user step: the first block added opens it.
    AjouterEtTracer(fBase, d, b, ajoutes == 0 ? 1 : 0);
    ++ajoutes;
  }
  if (Chaine()) {
    // The next click makes a triangle on the last two points (strip) or about the remembered
    // point once the key has brought it back (fan).
    fRetenu = p1;
    // Two points are kept, so one more click completes the next triangle.
    fEtape = 2;
    // Index of the click to drop. After clicks A, B, C a strip drops A and goes on from B, C; a
    // fan drops B and keeps A as its centre, with C.
    const size_t retire = fBande != 0 ? 0 : 1;
    if (fClicks.size() > retire)
      fClicks.erase(fClicks.begin() + static_cast<std::ptrdiff_t>(retire));
    DecalePntC();
  } else {
    fEtape = 0;
  }
  // A prism none of whose blocks could be built is said (message 5), as by the other block tools.
  return ajoutes > 0 ? 0 : -1;
}

// After A, B, C in a strip, B and C remain and A is remembered. The key puts A back in first place
// and remembers B, so a click D gives the triangle A, C, D. A second press before that click
// restores B, C.
void FoncBloc3Pt::SwapParam1() {
  fBande = fBande != 0 ? 0 : 1;
  const PntC premier = GetPntC(1);
  SetPntC(fRetenu, 1);
  fRetenu = premier;
}

// ---------------------------------------------------------------------------------------------
// Four-point footprint

FoncBloc4Pt::FoncBloc4Pt(uint32_t commande) : FonctionT(commande) { fNbClicks = 4; }

// The first three points are read from the clicks and only the fourth is passed in, which lets the
// pointer stand for it in the preview.
Bloc* FoncBloc4Pt::Construire(const PntC& p4, int16_t* statut) {
  TDessin* d = GetDessin();
  BlocParam* p = Parametres(fDoc);
  *statut = -1;
  if (d == nullptr || p == nullptr) return nullptr;
  const PntC n = NormaleTravail(d);
  const PntC p1 = GetPntC(1), p2 = GetPntC(2), p3 = GetPntC(3);
  // As for the prism, the plane form trades base and height for the plane's origin: six points and
  // one parameter instead of five points and three.
  if (fCommande == kCmdBloc4PtPlan) {
    const PntC o = OrigineTravail(d);
    return ConstruireBlocHisto(
        fDoc, fBase, fCommande, 6, 1,
        [&](Historique& h) {
          h.SetPntC(p1, 1);
          h.SetPntC(p2, 2);
          h.SetPntC(p3, 3);
          h.SetPntC(p4, 4);
          h.SetPntC(o, 5);
          h.SetPntC(n, 6);
          h.SetParam(static_cast<double>(p->fVert), 1);
        },
        statut);
  }
  return ConstruireBlocHisto(
      fDoc, fBase, fCommande, 5, 3,
      [&](Historique& h) {
        h.SetPntC(p1, 1);
        h.SetPntC(p2, 2);
        h.SetPntC(p3, 3);
        h.SetPntC(p4, 4);
        h.SetPntC(n, 5);
        h.SetParam(p->fBase.Get(), 1);
        h.SetParam(p->fHauteur.Get(), 2);
        h.SetParam(static_cast<double>(p->fVert), 3);
      },
      statut);
}

void FoncBloc4Pt::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (fEtape < 1 || fEtape > 3 || fBase == nullptr || d == nullptr) return;
  // The footprint needs four points, so a block can be shown only once three are clicked and the
  // pointer gives the last. Before that the clicked sides are drawn as lines.
  if (fEtape == 3) {
    int16_t statut = 0;
    Bloc* b = Construire(GetLastPntC(), &statut);
    if (b != nullptr && statut == 0) TracerApercu(b, d);
    fBase->Unlock();
    return;
  }
  XPoint3 a, b;
  GetPnt3(&a, 1);
  const XPoint3 c = GetLastPnt3();
  d->StartPath();
  if (fEtape == 2) {
    GetPnt3(&b, 2);
    d->DrawSeg(a.x, a.y, a.z, b.x, b.y, b.z);
    d->DrawSeg(b.x, b.y, b.z, c.x, c.y, c.z);
  } else {
    d->DrawSeg(a.x, a.y, a.z, c.x, c.y, c.z);
  }
  d->EndPath();
}

// All four clicks are used up by one attempt, whether it succeeds or not.
int16_t FoncBloc4Pt::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return -1;
  int16_t statut = 0;
  Bloc* b = Construire(GetPntC(4), &statut);
  if (b == nullptr || statut != 0) {
    fBase->Unlock();
    return -1;
  }
  AjouterEtTracer(fBase, d, b, 1);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Commands

namespace {

// One factory for each tool class, with the signature that the command table expects. The command
// number is handed to the tool, which is how one class serves several commands. The caller
// receives the new object.
template <class Outil>
Fonction* FabriquerBloc(int16_t commande) {
  return new Outil(static_cast<uint32_t>(commande));
}

// Used for removal only. A command registered below must be listed here as well, or it would stay
// in the table after the tools are withdrawn.
constexpr int16_t kCommandesBlocs[] = {kCmdBloc4Pt,       kCmdBloc2PtCentre,     kCmdBlocCentre,
                                       kCmdBloc2PtDebut,  kCmdBloc3Pt,           kCmdBloc3PtPlan,
                                       kCmdBloc3PtChaine, kCmdBloc3PtPlanChaine, kCmdBloc4PtPlan};

}  // namespace

void EnregistrerOutilsBlocs() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  r.Outil(kCmdBloc2PtCentre, &FabriquerBloc<FoncBloc2Pt>);
  r.Outil(kCmdBloc2PtDebut, &FabriquerBloc<FoncBloc2Pt>);
  r.Outil(kCmdBlocCentre, &FabriquerBloc<FoncBlocCentre>);
  // Registers the whole range from 1020 to 1023 at once, which relies on the four prism commands
  // having consecutive numbers.
  r.Outils(kCmdBloc3Pt, kCmdBloc3PtPlanChaine, &FabriquerBloc<FoncBloc3Pt>);
  r.Outil(kCmdBloc4Pt, &FabriquerBloc<FoncBloc4Pt>);
  r.Outil(kCmdBloc4PtPlan, &FabriquerBloc<FoncBloc4Pt>);
  EnregistrerEditionsBlocs();
}

void RetirerOutilsBlocs() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : kCommandesBlocs) r.Retirer(c);
  RetirerEditionsBlocs();
}
