// The chained rotation tool. Each copy is a block whose history names the block before it (the
// axis reference's element), the centre and the angle, lift and extra height; its replay copies
// that block, stretches its verticals and turns it about the axis through the centre.
#include "tools/FoncRotationChaine.h"

#include <utility>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "database/Raccord.h"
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

// Room of a copy: its class part and a history of two references and three parameters.
const uint32_t kTailleCopie = static_cast<uint32_t>(sizeof(Bloc)) + Historique::GetTaille(2, 3);

Bloc* BlocVivant(BaseDD* base, uint32_t id) {
  ElemBase* e = id != 0 ? base->GetElemBase(id) : nullptr;
  return e != nullptr && e->GetType() == kTypeBloc && !e->Is(kElemTue) ? static_cast<Bloc*>(e)
                                                                       : nullptr;
}

enum class Jonction { kFaces, kAucune, kImpossible };

// The faces that 11018 joins, for a block and the centre c (already in the working plane, of
// normal n): when c lies between the planes of two opposite sides, the other two sides are the
// joined ends, the one that leads in the turn's sense (seen along n) joining the trailing one of
// the next copy. *prec is the face of each block, *suiv that of the next.
Jonction FacesRaccord(const Bloc& b, const XPoint3& c, const XPlan& travail, int16_t* prec,
                      int16_t* suiv) {
  XPlan cotes[4];
  for (uint32_t i = 0; i < 4; ++i) b.GetPlan(cotes[i], i);
  auto entre = [&](int i, int j) { return cotes[i].Sens(c) < 0 && cotes[j].Sens(c) < 0; };
  // With the centre between sides 1 and 3 the ends are faces 1 and 3, measured from side 0; with
  // it between sides 0 and 2 the long sides 0 and 2 are joined (side byte 1), measured from
  // side 1.
  int16_t fa, fb, mesure, codeA, codeB;
  if (entre(1, 3)) {
    fa = 1, fb = 3, mesure = 0, codeA = 1, codeB = 3;
  } else if (entre(0, 2)) {
    fa = 0, fb = 2, mesure = 1, codeA = 0x100, codeB = 0x102;
  } else {
    return Jonction::kAucune;
  }
  XPoint3 pa, pb;
  XVecteur3 na, nb;
  b.GetPlanCN(fa, &pa, &na);
  b.GetPlanCN(fb, &pb, &nb);
  XVecteur3 a = travail.Projette(pa) - c;
  XVecteur3 bv = travail.Projette(pb) - c;
  XVecteur3 e = cotes[mesure].Projette(c) - c;
  a.Normer(1000.0);
  bv.Normer(1000.0);
  e.Normer(1000.0);
  XVecteur3 n = travail.GetNormal();
  n.Normer(1000.0);
  if (n.EstDeMemeSens(a ^ e)) {
    *prec = codeB, *suiv = codeA;
  } else if (n.EstDeMemeSens(bv ^ e)) {
    *prec = codeA, *suiv = codeB;
  } else {
    return Jonction::kImpossible;
  }
  return Jonction::kFaces;
}

// Why the block under the click (none when null) cannot be copied: the message that says it.
// Its children are what the copies could not take along; an opening is named first, then a
// joint or a face that a joint rebuilds.
int16_t RaisonRefus(ElemBase* bloc) {
  if (bloc == nullptr) return kMessageRotationSansBloc;
  if (bloc->GetFirstEnfant(kTypeOuverture) != nullptr) return kMessageRotationOuverture;
  for (uint32_t type : {kTypeRaccordL, kTypeRaccordT, kTypeRaccord0, kTypeMultiFace})
    if (bloc->GetFirstEnfant(type) != nullptr) return kMessageRotationRaccord;
  return kMessageRotationEnfant;
}

}  // namespace

FoncRotationChaine::FoncRotationChaine(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 2;
  fNbPntCHisto = 2;
  fNbParamHisto = 3;
}

int16_t FoncRotationChaine::Do() {
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr || prefs->fBlocParam == nullptr ||
      prefs->fRotParam == nullptr || prefs->fSelectParam == nullptr) {
    fEtape = 0;
    return -1;
  }
  RotParam& rot = *prefs->fRotParam;
  RaccordParam* rp = prefs->fRaccordParam;
  const bool joindre = fCommande == static_cast<uint32_t>(kCmdRotationChaineRaccord);
  auto echec = [this] {
    fEtape = 0;
    return int16_t{-1};
  };

  // The block near the second click: any other element of its family (openings, joints, face
  // meshes) would not follow the copies.
  XPoint3 centre, pres;
  GetPnt3(&centre, 1);
  GetPnt3(&pres, 2);
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  ElemBase* trouve = ChercherUn(*fBase, &pres, rayon, 0x87E2, BlocSeul);
  const uint32_t source = trouve != nullptr && trouve->GetIDFils() == 0 ? trouve->GetID() : 0;
  const int16_t refus = source != 0 ? 0 : RaisonRefus(trouve);
  fBase->Unlock();
  if (source == 0) {
    // The user is told what kept the block from being copied; the centre is given again.
    fEtape = 0;
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(refus));
    return 0;
  }

  XPlan travail;
  d->GetPlanTravail(travail);
  XVecteur3 normale = travail.GetNormal();
  normale.Normer(1000.0);
  const double angle = rot.fAngle.GetAngleDegres();
  int16_t facePrec = 0, faceSuiv = 0;
  bool avecRaccords = false;
  if (joindre) {
    Bloc* b = BlocVivant(fBase, source);
    const Jonction j =
        b != nullptr ? FacesRaccord(*b, travail.Projette(centre), travail, &facePrec, &faceSuiv)
                     : Jonction::kImpossible;
    fBase->Unlock();
    if (j == Jonction::kImpossible) return echec();
    avecRaccords = j == Jonction::kFaces;
    if (angle < 0.0) std::swap(facePrec, faceSuiv);
  }

  auto effacer = [&](uint32_t id) {
    if (Bloc* b = BlocVivant(fBase, id)) EffaceFamille(*b, d);
    fBase->Unlock();
  };
  auto tracer = [&](uint32_t id) {
    if (Bloc* b = BlocVivant(fBase, id)) b->TraceFamille(d);
    fBase->Unlock();
  };

  d->BeginDrawing(0);
  effacer(source);
  const double p1 = angle * 100.0;
  const bool garderHistoire =
      prefs->fPrefSnap != nullptr && prefs->fPrefSnap->fOption[PrefSnap::kHistorique] != 0;
  uint8_t tue = 0;
  int16_t resultat = 0;
  uint32_t precedent = source;
  const int32_t nombre = static_cast<int32_t>(rot.fNombre.GetValeur());
  for (int32_t k = 1; k < nombre; ++k) {
    fBase->Unlock();
    void* lieu = fBase->GetNouveau(kTailleCopie);
    ElemBase* e = lieu != nullptr ? ConstruireElem(lieu, kTypeBloc) : nullptr;
    if (e == nullptr) {
      // No room: the copies made stay; the next click replaces the second.
      fBase->Unlock();
      tracer(precedent);
      d->EndDrawing(fBase);
      return -1;
    }
    auto* bloc = static_cast<Bloc*>(e);
    bloc->IBloc(fBase, prefs->fBlocParam);
    bloc->SetTaille(kTailleCopie);
    bloc->SetTailleMax(kTailleCopie);
    Historique* h = nullptr;
    int16_t statut = bloc->GetNewHistorique(&h, kFnBlocRotVal, 2, 3);
    if (statut == 0 && h != nullptr) {
      PntC axe;
      axe.Init(&normale);
      axe.SetId1(precedent);
      h->SetPntC(axe, 1);
      h->SetPntC(GetPntC(1), 2);
      h->SetParam(p1, 1);
      h->SetParam(rot.fBase.Get(), 2);
      h->SetParam(rot.fHaut.Get(), 3);
      statut = bloc->ExecuteHistos();
    } else {
      statut = -1;
    }
    if (statut != 0) {
      fBase->Unlock();
      resultat = -1;
      break;
    }
    if (!garderHistoire) bloc->EffaceHistorique(sizeof(Bloc));
    fBase->AjouterElement(bloc, k == 1 ? 1 : 0, 0);
    const uint32_t nouveau = bloc->GetID();
    fBase->Unlock();
    if (avecRaccords) {
      uint8_t remplace = 0;
      FoncRaccordL::FaireRaccordL(fBase, rp, precedent, facePrec, nouveau, faceSuiv,
                                  rp != nullptr ? rp->fRaccord : 1, &remplace, 1);
      if (remplace != 0) tue = 1;
    }
    tracer(precedent);
    precedent = nouveau;
  }
  tracer(precedent);
  d->EndDrawing(fBase);
  if (tue != 0) fBase->Compacter();
  if (resultat != 0) return echec();
  // The centre stays: each further click chains another block about it.
  fEtape = 1;
  return 0;
}
