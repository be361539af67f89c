// The one-click block edits. The edit is written as an action whose parent is the block; its replay
// applies the edit now and at every later replay of the model. The undo snapshot is taken before
// the edit is applied, so one undo gives the block back as it was.
#include "tools/FoncEditBloc.h"

#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "elements/building/Bloc.h"
#include "foundation/Messages.h"
#include "params/BlocParam.h"
#include "params/ElargirBlocParam.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/TDessin.h"

FoncDeformerBloc::FoncDeformerBloc(uint32_t commande) : FoncDeformer(commande) {
  const bool avecPoint = commande == kCmdElargirBloc || commande == kCmdRetrecirBloc;
  fNbPntCHisto = avecPoint ? 1 : 0;
  fNbParamHisto = 2;
}

bool FoncDeformerBloc::AvecSnapSpecial(uint32_t* masque) {
  if (masque != nullptr) *masque = 0;
  return true;
}

int16_t FoncDeformerBloc::Do() {
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr || prefs->fSelectParam == nullptr ||
      prefs->fElargirBlocParam == nullptr) {
    fEtape = 0;
    return -1;
  }
  XPoint3 A;
  GetPnt3(&A, 1);
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  ElemBase* trouve = fBase->ChercherUn(&A, rayon, 0x87E2, BlocSeul);
  const uint32_t id = trouve != nullptr ? trouve->GetID() : 0;
  if (id == 0) {
    fBase->Unlock();
    fEtape = 0;
    fDoc->AfficheMessage("%s", GetKivMessage(kMessagePasDeBloc));
    return 0;
  }
  auto* bloc = static_cast<Bloc*>(trouve);
  fIndex = static_cast<int16_t>(bloc->FaceProche(&A, d, 0));
  bloc->EffaceUneFamille(d);
  fBase->Unlock();
  fElementEdite = id;

  const bool garder = prefs->fPrefSnap != nullptr &&
                      prefs->fPrefSnap->fOption[PrefSnap::kHistorique] != 0;
  const double distance = prefs->fElargirBlocParam->fElargissement.Get();
  const uint32_t taille = static_cast<uint32_t>(sizeof(Action)) +
                          Historique::GetTaille(static_cast<uint32_t>(fNbPntCHisto),
                                                static_cast<uint32_t>(fNbParamHisto));
  // The snapshot holds the block before the edit; the action's addition takes no second one.
  fBase->ReserveData();
  fBase->SetHold(1);
  fBase->Unlock();
  void* lieu = fBase->GetNouveau(taille);
  ElemBase* e = lieu != nullptr ? ConstruireElem(lieu, kTypeAction) : nullptr;
  if (e == nullptr) {
    // The block stays picked; the next click tries again.
    fBase->ReleaseHold();
    fBase->Unlock();
    if (ElemBase* b = fBase->GetElemBase(id)) b->TraceUneFamille(d);
    fBase->Unlock();
    return -1;
  }
  auto* action = static_cast<Action*>(e);
  action->SetTaille(taille);
  action->SetTailleMax(taille);
  action->IAction(fBase, prefs->fBlocParam, id, 0);
  Historique* h = nullptr;
  int16_t r = action->GetNewHistorique(&h, fCommande, static_cast<uint32_t>(fNbPntCHisto),
                                       static_cast<uint32_t>(fNbParamHisto));
  if (r == 0 && h == nullptr) r = -1;
  if (r == 0) {
    if (fNbPntCHisto == 1) h->SetPntC(GetPntC(1), 1);
    h->SetParam(fIndex, 1);
    h->SetParam(fCommande == kCmdRetrecirBloc ? -distance : distance, 2);
    r = action->ExecuteHistos();
    if (r == 0 && garder) {
      fBase->AjouterElement(action, 1, 0);
      if (ElemBase* b = fBase->GetElemBase(id)) b->MiseAJourFamille(1);
    }
  }
  fBase->ReleaseHold();
  fBase->Unlock();
  fBase->ExecuteAllHistorique(prefs->fPrefSnap != nullptr
                                  ? prefs->fPrefSnap->fOption[PrefSnap::kHistoriqueAuto]
                                  : 0);
  fBase->Unlock();
  ElemBase* b = fBase->GetElemBase(id);
  const bool utilise = b != nullptr && b->GetNbUtilisation() != 0;
  if (b != nullptr && !utilise) b->TraceUneFamille(d);
  fBase->Unlock();
  // Elements built on the block follow it: the whole document is drawn again.
  fDoc->Tracer(3);
  fEtape = 0;
  fNbClicks = 1;
  fElementEdite = 0;
  return r;
}

void EnregistrerEditionsBlocs() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : {kCmdElargirBloc, kCmdForceLargeur, kCmdRetrecirBloc, kCmdForceLargeurSym})
    r.Outil(c, [](int16_t commande) -> Fonction* {
      return new FoncDeformerBloc(static_cast<uint32_t>(commande));
    });
}

void RetirerEditionsBlocs() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : {kCmdElargirBloc, kCmdForceLargeur, kCmdRetrecirBloc, kCmdForceLargeurSym})
    r.Retirer(c);
}
