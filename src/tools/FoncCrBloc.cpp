// The wall tool's work: building the wall from two points and the block parameters, the crosshair
// that shows the wall's thickness, joining it to the blocks under its clicks, and the chain of
// walls that starts each wall where the last one ended.

#include "tools/FoncCrBloc.h"

#include <cmath>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "elements/building/Bloc.h"
#include "foundation/Messages.h"
#include "params/BlocParam.h"
#include "params/PreferenceDoc.h"
#include "params/RaccordParam.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"
#include "tools/FoncRaccord.h"

namespace {

// Room of a wall: its class part and a history of three points and seven parameters.
const uint32_t kTailleMur = static_cast<uint32_t>(sizeof(Bloc)) + Historique::GetTaille(3, 7);

bool FinDeDeuxiemeClic(int32_t coin) { return coin == 1 || coin == 2 || coin == 5 || coin == 6; }

Bloc* BlocVivant(BaseDD* base, uint32_t id) {
  ElemBase* e = id != 0 ? base->GetElemBase(id) : nullptr;
  return e != nullptr && e->GetType() == kTypeBloc && !e->Is(kElemTue) ? static_cast<Bloc*>(e)
                                                                       : nullptr;
}

}  // namespace

FoncCrBloc::FoncCrBloc(uint32_t commande) : FonctionT(commande) {
  // A click on the previous click's point is taken: it ends a chain.
  fMemePoint = 1;
}

namespace {

// Whether the segment ab runs along the working plane's normal (within a thousandth of a radian).
bool LeLongDeLaNormale(const TDessin& d, const XPoint3& a, const XPoint3& b) {
  XPoint3 o;
  XVecteur3 n;
  d.GetPlanTravail(o, n);
  XVecteur3 ab = b - a;
  const double ln = n.Norme(), lab = ab.Norme();
  if (ln == 0.0 || lab == 0.0) return false;
  return (n ^ ab).Norme() < 1e-3 * ln * lab;
}

}  // namespace

Bloc* FoncCrBloc::Construire(uint32_t fn, const PntC& a, const PntC& b, int16_t* statut) {
  *statut = -1;
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr || prefs->fBlocParam == nullptr)
    return nullptr;
  BlocParam& p = *prefs->fBlocParam;
  XPoint3 origine;
  XVecteur3 n;
  d->GetPlanTravail(origine, n);
  n.Normer(1000.0);
  PntC normale;
  normale.Init(&n);

  // The list grows only while nobody holds it.
  fBase->Unlock();
  void* lieu = fBase->GetNouveau(kTailleMur);
  ElemBase* e = lieu != nullptr ? ConstruireElem(lieu, kTypeBloc) : nullptr;
  if (e == nullptr) return nullptr;
  auto* bloc = static_cast<Bloc*>(e);
  bloc->IBloc(fBase, &p);
  bloc->SetTaille(kTailleMur);
  bloc->SetTailleMax(kTailleMur);
  bloc->SetComposition(static_cast<uint32_t>(p.fAttribut));
  bloc->SetCouleur(p.fCouleur.GetValeur());
  Historique* h = nullptr;
  if (bloc->GetNewHistorique(&h, fn, 3, 7) != 0 || h == nullptr) return bloc;
  h->SetPntC(a, 1);
  h->SetPntC(b, 2);
  h->SetPntC(normale, 3);
  h->SetParam(p.fLargeur.Get(), 1);
  h->SetParam(p.fBase.Get(), 2);
  h->SetParam(p.fHauteur.Get(), 3);
  h->SetParam(static_cast<double>(p.fPosition), 4);
  h->SetParam(p.fLongueur.Get(), 5);
  h->SetParam(static_cast<double>(p.fVert), 6);
  h->SetParam(std::trunc(p.fPente.GetAngleDegres() * 100.0), 7);
  *statut = bloc->ExecuteHistos();
  // Without the history toggle the wall keeps its shape and forgets what it was snapped to.
  if (*statut == 0 &&
      (prefs->fPrefSnap == nullptr || prefs->fPrefSnap->fOption[PrefSnap::kHistorique] == 0))
    bloc->EffaceHistorique(sizeof(Bloc));
  return bloc;
}

void FoncCrBloc::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fEtape != 1 || fBase == nullptr) return;
  TDessin* d = GetDessin();
  if (d == nullptr) return;
  int16_t statut = 0;
  Bloc* apercu = Construire(kCmdMur, GetPntC(1), GetLastPntC(), &statut);
  if (apercu != nullptr && statut == 0) {
    apercu->FlagON(kElemSeul);
    apercu->SetIDFils(0);
    apercu->SetIndexGL(0);
    apercu->SetIndexGreenGL(0);
    apercu->TraceFamille(d);
  }
  fBase->Unlock();
}

void FoncCrBloc::FinChaine() {
  fEtape = 0;
  fMurPrecedent = 0;
  if (fRaccordTue != 0 && fBase != nullptr) fBase->Compacter();
  fRaccordTue = 0;
}

int16_t FoncCrBloc::Do() {
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr || prefs->fBlocParam == nullptr ||
      prefs->fSelectParam == nullptr) {
    FinChaine();
    return -1;
  }
  BlocParam& p = *prefs->fBlocParam;
  RaccordParam* rp = prefs->fRaccordParam;
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  const bool lDebut = p.fJonctionDebut == kJonctionL, tDebut = p.fJonctionDebut == kJonctionT;
  const bool lFin = p.fJonctionFin == kJonctionL, tFin = p.fJonctionFin == kJonctionT;
  const uint8_t garder = p.fOptionJonction;

  XPoint3 A, B;
  GetPnt3(&A, 1);
  GetPnt3(&B, 2);
  // A second press where the first one was: the chain ends, nothing is built.
  if (IsSameClick()) {
    FinChaine();
    return 0;
  }

  // Blocks under the clicks; while chaining the start joins the previous wall instead.
  uint32_t S = 0, E = 0;
  if (fMurPrecedent == 0) {
    ElemBase* s = ChercherUn(*fBase, &A, rayon, 0x87E2, BlocSeul);
    S = s != nullptr ? s->GetID() : 0;
    fBase->Unlock();
  }
  ElemBase* e = ChercherUn(*fBase, &B, rayon, 0x87E2, BlocSeul);
  E = e != nullptr ? e->GetID() : 0;
  fBase->Unlock();

  int16_t statut = 0;
  Bloc* mur = Construire(fCommande, GetPntC(1), GetPntC(2), &statut);
  if (mur == nullptr) {
    // No room: both clicks stay, the next click replaces the second point.
    fBase->Unlock();
    return -1;
  }
  int16_t resultat = 0;
  bool finDeChaine = fCommande == kCmdMur;
  if (statut != 0) {
    fBase->Unlock();
    fMurPrecedent = 0;
    resultat = statut;
    // A wall drawn along its own height direction (a vertical working plane seen edge-on, as a
    // section view leaves it) is said for what it is.
    if (p.fVert == 0 && LeLongDeLaNormale(*d, A, B)) {
      fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageMurSelonNormale));
      resultat = 0;
    }
  } else {
    d->BeginDrawing(0);
    fBase->AjouterElement(mur, 1, 0);
    const uint32_t W = mur->GetID();
    fBase->Unlock();
    uint8_t tue = 0;
    auto noterTue = [this, &tue] {
      if (tue != 0) fRaccordTue = 1;
    };
    auto effacer = [&](uint32_t id) {
      if (Bloc* b = BlocVivant(fBase, id)) EffaceFamille(*b, d);
      fBase->Unlock();
    };
    auto tracer = [&](uint32_t id) {
      if (Bloc* b = BlocVivant(fBase, id)) b->TraceFamille(d);
      fBase->Unlock();
    };
    auto coinProche = [&](uint32_t id, XPoint3* q) {
      Bloc* b = BlocVivant(fBase, id);
      const int32_t c = b != nullptr ? b->CoinProche8(q) : 0;
      fBase->Unlock();
      return c;
    };
    auto faceProche = [&](uint32_t id, XPoint3* q) {
      Bloc* b = BlocVivant(fBase, id);
      const int32_t f = b != nullptr ? b->FaceProche(q, d, 0) : -1;
      fBase->Unlock();
      return f;
    };

    // Every join: the other block erased, the join made, a killed join noted, the block drawn
    // again. A failure stays the step's result: a later join that succeeds does not hide it.
    auto joindre = [&](uint32_t autre, auto&& faire) {
      effacer(autre);
      const int16_t code = faire();
      noterTue();
      tracer(autre);
      if (code != 0) resultat = code;
    };
    // An L join at one end of W: the other block's face code by the corner nearest the click;
    // a T join: the face of the other block that faces W.
    auto joindreL = [&](uint32_t autre, XPoint3* q, bool debut) {
      const bool fin = FinDeDeuxiemeClic(coinProche(autre, q));
      joindre(autre, [&] {
        return debut ? FoncRaccordL::FaireRaccordL(fBase, rp, autre, fin ? 1 : 3 + 256 * 2, W, 3,
                                                   garder, &tue, 0)
                     : FoncRaccordL::FaireRaccordL(fBase, rp, W, 1, autre,
                                                   fin ? 1 + 256 * 2 : 3, garder, &tue, 0);
      });
    };
    auto joindreT = [&](uint32_t autre, XPoint3* q, bool debut) {
      const int32_t f = faceProche(autre, q);
      if (f < 0) return;
      const int16_t bout = debut ? 3 : 1;
      const int16_t face = FaceEnRegard(fBase, W, bout, autre, static_cast<int16_t>(f % 4), false);
      joindre(autre, [&] { return FoncRaccordT::FaireRaccordT(fBase, rp, W, bout, autre, face, garder); });
    };

    // At the first click.
    if (S != 0 && lDebut) joindreL(S, &A, true);
    if (S != 0 && tDebut) joindreT(S, &A, true);
    // At the second click: the chain ends there.
    if (E != 0 && (lFin || tFin)) {
      finDeChaine = true;
      if (lFin) joindreL(E, &B, false);
      if (tFin) joindreT(E, &B, false);
    }
    // The previous wall of the chain.
    if (fMurPrecedent != 0) {
      const uint32_t precedent = fMurPrecedent;
      joindre(precedent, [&] {
        return FoncRaccordL::FaireRaccordL(fBase, rp, precedent, 1, W, 3, garder, &tue, 0);
      });
    }
    tracer(W);
    fMurPrecedent = W;
    d->EndDrawing(fBase);
  }

  if (finDeChaine) {
    FinChaine();
    // A wall that could not be built is said; the joins of a single wall are not.
    return statut != 0 ? resultat : 0;
  }
  // The second click becomes the first of the next wall.
  fEtape = 1;
  if (!fClicks.empty()) fClicks.erase(fClicks.begin());
  DecalePntC();
  return resultat;
}

void FoncCrBloc::SwapParam1() {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (prefs == nullptr || prefs->fBlocParam == nullptr) return;
  int32_t& position = prefs->fBlocParam->fPosition;
  if (position == kBlocGauche) {
    position = kBlocCentre;
  } else if (position == kBlocCentre) {
    position = kBlocDroite;
  } else if (position == kBlocDroite) {
    position = kBlocGauche;
  }
  fDoc->UpdatePalKiV(1003, 0);
}
