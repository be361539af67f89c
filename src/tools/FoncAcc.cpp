// The accessory tools: the history each placing tool writes (points, working-plane vectors and
// the accessory parameters), its previews, the insertion-point keys, and the swap and open tools
// that act on the library document of a placed accessory.
#include "tools/FoncAcc.h"

#include <cstring>
#include <memory>

#include "app/BibliothequeDepart.h"
#include "app/PreparationPalette.h"
#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemTypes.h"
#include "elements/building/Accessoire.h"
#include "foundation/Messages.h"
#include "params/Acc3Param.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/framework/Application.h"
#include "platform/framework/Command.h"
#include "platform/framework/Services.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "tools/NouvelElement.h"

namespace {

// The insertion points in the order of the keys: the bottom ring, its centre, the middle ring,
// the box centre, the top ring, its centre, the library's origin.
constexpr int16_t kCycleInsertion[] = {0,  8,  1,  9,  2,  10, 3,  11, 20, 12, 21, 13, 22, 14,
                                       23, 15, 24, 26, 4,  16, 5,  17, 6,  18, 7,  19, 25, -1};
constexpr int32_t kNbCycle = static_cast<int32_t>(sizeof kCycleInsertion / sizeof(int16_t));

// Null when there is no document or no preferences. Code that dereferences the result unchecked,
// as Axes does, relies on a test made earlier in the call path.
Acc3Param* Parametres(TKivDoc* doc) {
  PreferenceDoc* p = doc != nullptr ? doc->GetPrefs() : nullptr;
  return p != nullptr ? p->fAcc3Param : nullptr;
}

// Missing preferences count as a history not kept, so Construire then erases it after executing
// it.
bool HistoriqueGarde(TKivDoc* doc) {
  PreferenceDoc* p = doc != nullptr ? doc->GetPrefs() : nullptr;
  return p != nullptr && p->fPrefSnap != nullptr && p->fPrefSnap->fOption[PrefSnap::kHistorique] != 0;
}

// The search radius depends on the drawing's GetNum and GetDen; it is 0 when the preferences or
// the drawing are missing.
double Rayon(TKivDoc* doc, TDessin* d) {
  PreferenceDoc* p = doc != nullptr ? doc->GetPrefs() : nullptr;
  if (p == nullptr || p->fSelectParam == nullptr || d == nullptr) return 0.0;
  return p->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
}

// The accessory (not a frame) under p; mask 0x87E2 for the swap, 0x7E0 for the opening.
uint32_t AccessoireSous(BaseDD* base, TKivDoc* doc, TDessin* d, XPoint3 p, uint32_t masque) {
  if (base == nullptr) return 0;
  ElemBase* e = ChercherUn(*base, &p, Rayon(doc, d), masque, Acc3DSeul);
  // The id is copied before Unlock and the pointer is dropped; callers fetch the element again by
  // id.
  const uint32_t id = e != nullptr ? e->GetID() : 0;
  base->Unlock();
  return id;
}

}  // namespace

// The library palette opens at its full size below the tool palette, where the buttons open
// theirs.
int16_t BibliothequeManquante(TKivDoc& doc, int16_t message, uint32_t palette) {
  doc.AfficheMessageSon(0x40000, "%s", GetKivMessage(message));
  platform::Point ou{40, 60};
  // With the tool palette's frame at left 10 and bottom 300 the library palette is posted at (11,
  // 324); without a tool palette it goes to (40, 60).
  if (platform::Window* outils = doc.GetPal(TKivDoc::kPaletteOutils))
    ou = platform::Point{outils->frame().left + 1, outils->frame().bottom + 24};
  PosterOuverturePalette(doc, palette, ou, 0);
  return 3;
}

int16_t PointInsertionSuivant(int16_t v, bool avant) {
  for (int32_t i = 0; i < kNbCycle; ++i) {
    if (kCycleInsertion[i] != v) continue;
    // Adding kNbCycle before taking 1 away keeps the index from going negative. The table has 28
    // entries: backwards from 0, at index 0, (0 + 28 - 1) % 28 = 27 gives -1; forwards from -1, at
    // index 27, 28 % 28 = 0 gives 0.
    const int32_t j = avant ? (i + 1) % kNbCycle : (i + kNbCycle - 1) % kNbCycle;
    return kCycleInsertion[j];
  }
  // A value that is not in the table comes back unchanged.
  return v;
}

// Outline: the position k of the entry `bib` in the sorted list (N + 1 when absent, the last
// entry's folder then being the reference); one step forwards or backwards, wrapping; with the
// folder test, more steps until the folder matches, at most once round the list.
uint32_t BibliothequeSuivante(BddListe& liste, uint32_t bib, bool memeDossier, bool arriere) {
  const uint32_t n = liste.GetNbElemTrier();
  if (n == 0) return 0;
  char reference[TFileName::kLgNom] = {};
  char dossier[TFileName::kLgNom] = {};
  auto entree = [&](uint32_t k) { return static_cast<ElemBddListe*>(liste.GetElementTrier(k)); };
  uint32_t k = 1;
  for (; k <= n; ++k) {
    ElemBddListe* e = entree(k);
    // The path is read before the id is tested, so that at the break reference already holds the
    // folder of the entry that matched.
    e->GetPathName(reference);
    if (e->GetID() == bib) break;
  }
  // An absent entry leaves k at n + 1, so n serves as the stopping point. With n = 5, k starts at
  // 6: one step forwards wraps to 1, one step backwards lands on 5.
  const uint32_t depart = k > n ? n : k;
  for (uint32_t pas = 0; pas < n + 1; ++pas) {
    if (arriere)
      k = k <= 1 ? n : k - 1;
    else
      k = k + 1 > n ? 1 : k + 1;
    entree(k)->GetPathName(dossier);
    // Coming back to depart ends the walk whatever the folder. An entry alone in its folder
    // therefore gets its own id back.
    if (!memeDossier || std::strcmp(dossier, reference) == 0 || k == depart) break;
  }
  const uint32_t id = entree(k)->GetID();
  liste.Unlock();
  return id;
}

// ---- Placing

FoncPoseAcc::FoncPoseAcc(uint32_t commande) : FonctionT(commande) {
  // The derived placing tools only pass their command on, so their click counts are settled here
  // too. The default of 2 serves the line, spread line and two-point commands; a new command with
  // another count needs its own case.
  switch (commande) {
    case kCmdPoseAcc: fNbClicks = 1; break;
    case kCmdPoseAccPlan:
    case kCmdPoseAcc3PtUniforme:
    case kCmdPoseAcc3PtLibre: fNbClicks = 3; break;
    default: fNbClicks = 2; break;
  }
}

bool FoncPoseAcc::BibliothequeChargee() const {
  Acc3Param* p = Parametres(fDoc);
  return p != nullptr && fBase != nullptr && fBase->GetAcc3Base(p->fAccessoire.GetValeur()) != nullptr;
}

// Gives the working plane's X and Y and their cross product as vectors whose lengths carry the
// scales: a scale of 2 asks for a length of 2000. The parameters must exist, which the callers
// check first; without a drawing the axes are those of a default PlanProj.
void FoncPoseAcc::Axes(PntC* x, PntC* y, PntC* z) const {
  const Acc3Param& p = *Parametres(fDoc);
  PlanProj plan;
  if (TDessin* d = GetDessin()) d->GetPlanTravail(plan);
  XVecteur3 vx = plan.GetX(), vy = plan.GetY();
  XVecteur3 vz = vx ^ vy;
  vx.Normer(1000.0 * p.fEchelleX.Get());
  vy.Normer(1000.0 * p.fEchelleY.Get());
  vz.Normer(1000.0 * p.fEchelleZ.Get());
  x->Init(&vx);
  y->Init(&vy);
  z->Init(&vz);
}

// Reserves an element, writes its history from refs and params, then executes that history. The
// counts size the reservation, so they must match what the arrays hold. The result is not yet in
// the base: only Do adds it, while a preview just traces it. Some failure paths return null
// without unlocking, so the caller unlocks the base in either case.
Accessoire3D* FoncPoseAcc::Construire(uint32_t fonction, const PntC* refs, uint32_t nbRefs,
                                      const double* params, uint32_t nbParams) {
  Acc3Param* p = Parametres(fDoc);
  if (p == nullptr || fBase == nullptr) return nullptr;
  // A library index that names no loadable document: the user adds one.
  uint32_t bib = p->fAccessoire.GetValeur();
  // The previews test BibliothequeChargee before they get here, so moving the pointer does not
  // start adding a library; Do makes no such test and can. The new index is stored in the
  // parameters for the next placements.
  if (fBase->GetAcc3Base(bib) == nullptr) {
    const int16_t ajout = fBase->SetAcc3Base();
    if (ajout <= 0) return nullptr;
    bib = static_cast<uint32_t>(ajout);
    p->fAccessoire.Set(bib);
  }
  auto* a = static_cast<Accessoire3D*>(
      ReserverElement(*fBase, kTypeAccessoire3D, sizeof(Accessoire3D), nbRefs, nbParams));
  if (a == nullptr) return nullptr;
  a->IAccessoire(fBase, p, bib);
  a->SetInsertPtType(p->fPointInsertion.GetValeur());
  if (!EcrireHistorique(*fBase, *a, fonction, refs, nbRefs, params, nbParams)) return nullptr;
  if (a->ExecuteHistos() != 0) {
    fBase->Unlock();
    return nullptr;
  }
  // The history can go only after ExecuteHistos has used it.
  if (!HistoriqueGarde(fDoc)) a->EffaceHistorique(sizeof(Accessoire3D));
  return a;
}

// One point followed by the three scaled axes, with the angle times 1000, the insertion point and
// the vertical setting as parameters. The subclasses override this to write their own layout, and
// Do and the inherited Reticule call whichever version applies.
Accessoire3D* FoncPoseAcc::CalculNewAcc(const PntC& last) {
  Acc3Param* p = Parametres(fDoc);
  if (p == nullptr) return nullptr;
  PntC refs[4] = {last};
  Axes(&refs[1], &refs[2], &refs[3]);
  const double params[3] = {1000.0 * p->fAngle.Get(), static_cast<double>(p->fPointInsertion.GetValeur()),
                            static_cast<double>(p->fVertical)};
  return Construire(fCommande, refs, 4, params, 3);
}

// Takes the result of Construire, null included, and unlocks the base in each case. The flag set
// for boites needs no resetting because the element is never added to the base.
void FoncPoseAcc::Apercu(Accessoire3D* a, bool boites) {
  TDessin* d = GetDessin();
  if (a != nullptr && d != nullptr) {
    if (boites) a->FlagON(kAccApercu);
    a->Trace(d);
  }
  if (fBase != nullptr) fBase->Unlock();
}

void FoncPoseAcc::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (GetDessin() == nullptr || fBase == nullptr) return;
  // The preview appears only when one click is left, since the earlier points are needed to build
  // the element: at fEtape 0 for the one-click tool, at fEtape 1 for the line tools.
  if (GetNbClicks() == fEtape + 1 && BibliothequeChargee()) Apercu(CalculNewAcc(GetLastPntC()), true);
}

int16_t FoncPoseAcc::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (fBase == nullptr) return -1;
  // The last click takes the place the pointer had in the preview, so both are built by the same
  // CalculNewAcc.
  Accessoire3D* a = CalculNewAcc(GetPntC(static_cast<int16_t>(fNbClicks)));
  if (a == nullptr) {
    fBase->Unlock();
    return -1;
  }
  if (fBase->AjouterElement(a, 1, 0) == -1) {
    fBase->Unlock();
    return -1;
  }
  a->CalculEncombrement();
  if (d != nullptr) TraceUneFamille(*a, d);
  fBase->Unlock();
  return 0;
}

// The keys change the shared parameters, not an element. CalculNewAcc reads them afresh at each
// call, so the next preview and the placement use the new point.
void FoncPoseAcc::SwapParam1() {
  if (Acc3Param* p = Parametres(fDoc))
    p->fPointInsertion.Set(PointInsertionSuivant(p->fPointInsertion.GetValeur(), true));
  if (fDoc != nullptr) fDoc->UpdatePalKiV(1021, 0);
}

void FoncPoseAcc::SwapParam2() {
  if (Acc3Param* p = Parametres(fDoc))
    p->fPointInsertion.Set(PointInsertionSuivant(p->fPointInsertion.GetValeur(), false));
  if (fDoc != nullptr) fDoc->UpdatePalKiV(1021, 0);
}

FoncPoseAccLigne::FoncPoseAccLigne(uint32_t commande) : FoncPoseAcc(commande) {}

// Two points and then the axes, with the X step added as the fourth parameter. Both line commands
// share this layout; fCommande, passed on to Construire, tells them apart in the history.
Accessoire3D* FoncPoseAccLigne::CalculNewAcc(const PntC& last) {
  Acc3Param* p = Parametres(fDoc);
  if (p == nullptr) return nullptr;
  PntC refs[5] = {GetPntC(1), last};
  Axes(&refs[2], &refs[3], &refs[4]);
  const double params[4] = {1000.0 * p->fAngle.Get(), static_cast<double>(p->fPointInsertion.GetValeur()),
                            static_cast<double>(p->fVertical), p->fPasX.Get()};
  return Construire(fCommande, refs, 5, params, 4);
}

FoncPoseAccPlan::FoncPoseAccPlan(uint32_t commande) : FoncPoseAcc(commande) {}

// The line's layout with a third point and the Y step: six references and five parameters.
Accessoire3D* FoncPoseAccPlan::CalculNewAcc(const PntC& last) {
  Acc3Param* p = Parametres(fDoc);
  if (p == nullptr) return nullptr;
  PntC refs[6] = {GetPntC(1), GetPntC(2), last};
  Axes(&refs[3], &refs[4], &refs[5]);
  const double params[5] = {1000.0 * p->fAngle.Get(), static_cast<double>(p->fPointInsertion.GetValeur()),
                            static_cast<double>(p->fVertical), p->fPasX.Get(), p->fPasY.Get()};
  return Construire(fCommande, refs, 6, params, 5);
}

void FoncPoseAccPlan::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (GetDessin() == nullptr || fBase == nullptr || fEtape == 0 || !BibliothequeChargee()) return;
  if (fEtape == 1) {
    // The row of the line tool from the first click to the pointer.
    Acc3Param* p = Parametres(fDoc);
    // CalculNewAcc would read click 2, which has not been made yet, so the line's five references
    // and four parameters are built here and written under kCmdPoseAccLigne instead of fCommande.
    PntC refs[5] = {GetPntC(1), GetLastPntC()};
    Axes(&refs[2], &refs[3], &refs[4]);
    const double params[4] = {1000.0 * p->fAngle.Get(),
                              static_cast<double>(p->fPointInsertion.GetValeur()),
                              static_cast<double>(p->fVertical), p->fPasX.Get()};
    Apercu(Construire(kCmdPoseAccLigne, refs, 5, params, 4), true);
  } else {
    Apercu(CalculNewAcc(GetLastPntC()), true);
  }
}

FoncPoseAcc2Pt::FoncPoseAcc2Pt(uint32_t commande) : FoncPoseAcc(commande) {}

// Only the plane's normal is stored as a vector; the three scales go in as parameters 3 to 5, each
// times 1000. Without a drawing the normal is (0, 0, 1).
Accessoire3D* FoncPoseAcc2Pt::CalculNewAcc(const PntC& last) {
  Acc3Param* p = Parametres(fDoc);
  if (p == nullptr) return nullptr;
  XPoint3 origine;
  XVecteur3 normale(0, 0, 1);
  if (TDessin* d = GetDessin()) d->GetPlanTravail(origine, normale);
  normale.Normer(1000.0 * p->fEchelleZ.Get());
  PntC refs[3] = {GetPntC(1), last};
  refs[2].Init(&normale);
  const double params[6] = {1000.0 * p->fAngle.Get(),
                            static_cast<double>(p->fPointInsertion.GetValeur()),
                            static_cast<double>(p->fVertical),
                            1000.0 * p->fEchelleX.Get(),
                            1000.0 * p->fEchelleY.Get(),
                            1000.0 * p->fEchelleZ.Get()};
  return Construire(fCommande, refs, 3, params, 6);
}

namespace {
// The segment from click 1 to the pointer.
void SegmentDepuisClic1(FonctionT& f, BaseDD* base) {
  TDessin* d = f.GetDessin();
  if (d == nullptr || base == nullptr) return;
  XPoint3 a;
  // GetPt returns 0 when it has found the point; otherwise no segment is drawn.
  if (f.GetPntC(1).GetPt(&a, base) == 0) d->DrawSeg(a, f.GetLastPnt3(), 0);
  base->Unlock();
}
}  // namespace

void FoncPoseAcc2Pt::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fEtape == 1) SegmentDepuisClic1(*this, fBase);
}

FoncPose1Acc3Pt::FoncPose1Acc3Pt(uint32_t commande) : FoncPoseAcc(commande) {}

// Three points and the plane's normal, with the scales as the only parameters: no angle, insertion
// point or vertical setting is written to this history. The uniform and free commands differ only
// in the fCommande passed on.
Accessoire3D* FoncPose1Acc3Pt::CalculNewAcc(const PntC& last) {
  Acc3Param* p = Parametres(fDoc);
  if (p == nullptr) return nullptr;
  PlanProj plan;
  if (TDessin* d = GetDessin()) d->GetPlanTravail(plan);
  const XVecteur3 normale = plan.GetNormal();
  PntC refs[4] = {GetPntC(1), GetPntC(2), last};
  refs[3].Init(&normale);
  const double params[3] = {1000.0 * p->fEchelleX.Get(), 1000.0 * p->fEchelleY.Get(),
                            1000.0 * p->fEchelleZ.Get()};
  return Construire(fCommande, refs, 4, params, 3);
}

void FoncPose1Acc3Pt::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fEtape == 1) {
    SegmentDepuisClic1(*this, fBase);
  } else if (fEtape == 2 && fBase != nullptr && BibliothequeChargee()) {
    // With boites false the accessory is traced without the kAccApercu flag.
    Apercu(CalculNewAcc(GetLastPntC()), false);
  }
}

// ---- Swapping and opening

FoncPermuteAcc::FoncPermuteAcc(uint32_t commande) : FonctionT(commande) { fNbClicks = 1; }

void FoncPermuteAcc::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return;
  // The target is replaced at each move, and by 0 off any accessory, so Do acts on what was last
  // under the pointer.
  fCible = AccessoireSous(fBase, fDoc, d, GetLastPnt3(), 0x87E2);
  if (fCible == 0) return;
  if (ElemBase* e = fBase->GetElemBase(fCible)) {
    // Its boxes, drawn as a preview's.
    const bool apercu = e->Is(kAccApercu);
    e->FlagON(kAccApercu);
    e->Trace(d);
    // Unlike the element of a placing preview, this one belongs to the base, so the flag must
    // return to its earlier state or later tracings would still carry it.
    if (!apercu) e->FlagOFF(kAccApercu);
  }
  fBase->Unlock();
}

int16_t FoncPermuteAcc::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (fBase == nullptr || fDoc == nullptr) return -1;
  // The target was noted during an earlier move, so its state and type are checked again before
  // the cast to Accessoire3D.
  ElemBase* e = fCible != 0 ? fBase->GetElemBase(fCible) : nullptr;
  if (e == nullptr || e->Is(kElemTue) || e->GetType() != kTypeAccessoire3D) {
    fBase->Unlock();
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessagePasDAcc));
    return 0;
  }
  const uint32_t bib = static_cast<Accessoire3D*>(e)->GetBibID();
  fBase->Unlock();
  BddListe* liste = fBase->GetAcc3Liste();
  // The option key reverses the direction, and the folder command keeps the walk within the
  // current entry's folder.
  const uint32_t nouvelle =
      liste != nullptr ? BibliothequeSuivante(*liste, bib, fCommande == kCmdPermuteAccDossier,
                                              platform::keyboardState().optionDown())
                       : 0;
  // An empty list has nothing to swap to.
  if (nouvelle == 0) return 0;
  fBase->ReserveData();
  // The family is erased while the accessory still has its old library; after SetBibID the erasing
  // would work from the new one. The element is then fetched again by id because the base was
  // unlocked in between.
  if (d != nullptr) {
    d->BeginDrawing(0);
    if (ElemBase* a = fBase->GetElemBase(fCible)) EffaceFamille(*a, d);
    fBase->Unlock();
    d->EndDrawing(fBase);
  }
  if (auto* a = static_cast<Accessoire3D*>(fBase->GetElemBase(fCible))) {
    a->SetBibID(nouvelle);
    a->Modified();
    if (d != nullptr) TraceUneFamille(*a, d);
  }
  fBase->Unlock();
  return 0;
}

FoncOpenAcc::FoncOpenAcc(uint32_t commande) : FonctionT(commande) { fNbClicks = 1; }

void FoncOpenAcc::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return;
  const uint32_t id = AccessoireSous(fBase, fDoc, d, GetLastPnt3(), 0x7E0);
  if (id == 0) return;
  fCible = id;
  if (ElemBase* e = fBase->GetElemBase(id)) TraceUneFamille(*e, d);
  fBase->Unlock();
}

int16_t FoncOpenAcc::Do() {
  fEtape = 0;
  if (fBase == nullptr || fDoc == nullptr) return -1;
  XPoint3 p;
  GetPnt3(&p, 1);
  // The accessory noted by Reticule comes first; the search at the click serves when there is
  // none.
  const uint32_t id = fCible != 0 ? fCible : AccessoireSous(fBase, fDoc, GetDessin(), p, 0x7E0);
  ElemBase* e = id != 0 ? fBase->GetElemBase(id) : nullptr;
  if (e == nullptr || e->Is(kElemTue) || e->GetType() != kTypeAccessoire3D) {
    fBase->Unlock();
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessagePasDAcc));
    return 0;
  }
  const uint32_t bib = static_cast<Accessoire3D*>(e)->GetBibID();
  fBase->Unlock();
  BddListe* liste = fBase->GetAcc3Liste();
  // Library indices start at 1: with 3 entries, 1 to 3 are accepted, while 0 and 4 open nothing.
  if (liste != nullptr && bib != 0 && bib <= liste->GetNbElem()) {
    ElemBddListe* entree = liste->GetEntree(bib);
    if (!entree->EstEffacable()) entree->OpenNewDocument();
    liste->Unlock();
  }
  fCible = 0;
  return 0;
}

// ---- Registration

namespace {

// Checks the library before creating a tool, and offers the starting library before that check so
// that one added by the offer counts at once.
int16_t CommandePose(TKivDoc& doc, int16_t commande) {
  BaseDD* base = doc.GetBase();
  Acc3Param* p = Parametres(&doc);
  if (base == nullptr || p == nullptr) return -1;
  OffrirBibliothequeDepart(doc, kBddAcc3);
  if (base->GetAcc3Base(p->fAccessoire.GetValeur()) == nullptr)
    return BibliothequeManquante(doc, kMessageSansAcc3, kPaletteAcc3);
  const auto c = static_cast<uint32_t>(commande);
  Fonction* outil = nullptr;
  switch (commande) {
    case kCmdPoseAcc: outil = new FoncPoseAcc(c); break;
    case kCmdPoseAccLigne:
    case kCmdPoseAccLigneRepartie: outil = new FoncPoseAccLigne(c); break;
    case kCmdPoseAccPlan: outil = new FoncPoseAccPlan(c); break;
    case kCmdPoseAcc2Pt: outil = new FoncPoseAcc2Pt(c); break;
    // Both three-point commands arrive here. A command added to kCommandesPose without a case of
    // its own would also start this tool.
    default: outil = new FoncPose1Acc3Pt(c); break;
  }
  return doc.ActiverOutil(outil, 0);
}

// Serves both swap commands; the command number kept by the tool is what selects the folder test
// in Do.
Fonction* FabriquerPermute(int16_t c) { return new FoncPermuteAcc(static_cast<uint32_t>(c)); }
Fonction* FabriquerOpen(int16_t c) { return new FoncOpenAcc(static_cast<uint32_t>(c)); }

// Registration and removal both run over this table, so a placing command added here is covered by
// both.
constexpr int16_t kCommandesPose[] = {kCmdPoseAcc,    kCmdPoseAccLigne,       kCmdPoseAccPlan,
                                      kCmdPoseAcc2Pt, kCmdPoseAcc3PtUniforme, kCmdPoseAcc3PtLibre,
                                      kCmdPoseAccLigneRepartie};

}  // namespace

void EnregistrerOutilsAcc() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : kCommandesPose) r.Commande(c, &CommandePose);
  r.Outil(kCmdPermuteAccDossier, &FabriquerPermute);
  r.Outil(kCmdPermuteAcc, &FabriquerPermute);
  r.Outil(kCmdOpenAcc, &FabriquerOpen);
}

// The swap and open commands are listed by hand here and in EnregistrerOutilsAcc; the two lists
// must stay the same, or a command would remain registered after removal.
void RetirerOutilsAcc() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : kCommandesPose) r.Retirer(c);
  for (int16_t c : {kCmdPermuteAccDossier, kCmdPermuteAcc, kCmdOpenAcc}) r.Retirer(c);
}
