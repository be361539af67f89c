// The block edits. The edit is written as an action whose parent is the block; its replay
// applies the edit now and at every later replay of the model. The undo snapshot is taken before
// the edit is applied, so one undo gives the block back as it was.
#include "tools/FoncEditBloc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ElemBaseDial.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "elements/building/Bloc.h"
#include "foundation/Messages.h"
#include "params/BlocParam.h"
#include "params/ElargirBlocParam.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"

namespace {

// The face and the edge of a block nearest a point.
struct Prises {
  int16_t face, arete;
};

Prises Prendre(Bloc& b, XPoint3 p, TDessin* d) {
  return {static_cast<int16_t>(b.FaceProche(&p, d, 0)), static_cast<int16_t>(b.SegProche(&p, d))};
}

// A face set at an angle is hinged on a lying edge. Where the working plane cuts only the
// standing edges (in plan and in axonometry, with the working plane horizontal), the pick names a
// side and a standing edge: the face set is then the top, hinged on the top edge of that side.
Prises PourAngle(Prises p) {
  if (p.arete >= 4 && p.arete <= 7 && p.face >= 0 && p.face <= 3)
    return {5, static_cast<int16_t>(8 + p.face)};
  return p;
}

double AngleRadians(ElargirBlocParam& p) { return p.fAngle.GetAngleDegres() * M_PI / 180.0; }

}  // namespace

FoncDeformerBloc::FoncDeformerBloc(uint32_t commande) : FoncDeformer(commande) {
  switch (commande) {
    case kCmdDeplacerFace:
    case kCmdDeplacerArete: fNbPntCHisto = 1, fNbParamHisto = 1; break;
    case kCmdElargirBloc:
    case kCmdTournerFace:
    case kCmdRetrecirBloc: fNbPntCHisto = 1, fNbParamHisto = 2; break;
    case kCmdForceLargeur:
    case kCmdForceLargeurSym: fNbPntCHisto = 0, fNbParamHisto = 2; break;
    default: fNbPntCHisto = 0, fNbParamHisto = 3; break;
  }
}

bool FoncDeformerBloc::AvecSnapSpecial(uint32_t* masque) {
  const bool sansCalage = fCommande == kCmdElargirBloc || fCommande == kCmdRetrecirBloc ||
                          fCommande == kCmdForceLargeur || fCommande == kCmdForceLargeurSym;
  if (sansCalage && masque != nullptr) *masque = 0;
  return sansCalage;
}

void FoncDeformerBloc::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (!AvecDestination() || fNbClicks != 2 || fElementEdite == 0 || fBase == nullptr ||
      d == nullptr)
    return;
  ElemBase* e = fBase->GetElemBase(fElementEdite);
  if (e == nullptr || e->GetType() != kTypeBloc) {
    fBase->Unlock();
    return;
  }
  auto* bloc = static_cast<Bloc*>(e);
  Bloc copie;
  copie.IBloc(*bloc);
  XPoint3 a, p;
  GetPnt3(&a, 1);
  GetLastPntC().GetPt(&p, fBase);
  const Prises pr = Prendre(copie, a, d);
  int16_t r = -1;
  if (fCommande == kCmdTournerFace) {
    fIndex = pr.arete;
    r = copie.RotFace(&p, pr.arete, pr.face);
  } else if (fCommande == kCmdDeplacerArete) {
    fIndex = pr.arete;
    r = copie.ChangeCoin(&p, pr.arete);
  } else {
    fIndex = pr.face;
    r = copie.Elargir(&p, 0.0, pr.face, 0);
  }
  uint32_t type = 0, epaisseur = 0, couleur = 0;
  d->GetPen(&type, &epaisseur, &couleur);
  d->SelectPen(0, epaisseur, couleur);
  if (r != 0) {
    bloc->Trace(d);
  } else {
    // A temporary element, drawn alone and outside the OpenGL lists.
    copie.FlagON(kElemSeul);
    copie.SetIDFils(0);
    copie.SetIndexGL(0);
    copie.SetIndexGreenGL(0);
    copie.Trace(d);
  }
  d->SelectPen(type, epaisseur, couleur);
  fBase->Unlock();
}

int16_t FoncDeformerBloc::Do() {
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr || prefs->fSelectParam == nullptr ||
      prefs->fElargirBlocParam == nullptr) {
    fEtape = 0;
    return -1;
  }
  // The second click of an edit by a point.
  if (fNbClicks == 2 && fElementEdite != 0) return Editer(fElementEdite);

  XPoint3 A;
  GetPnt3(&A, 1);
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  ElemBase* trouve = ChercherUn(*fBase, &A, rayon, 0x87E2, BlocSeul);
  const uint32_t id = trouve != nullptr ? trouve->GetID() : 0;
  if (id == 0) {
    fBase->Unlock();
    fEtape = 0;
    fDoc->AfficheMessage("%s", GetKivMessage(kMessagePasDeBloc));
    return 0;
  }
  EffaceUneFamille(*trouve, d);
  fBase->Unlock();
  fElementEdite = id;
  if (AvecDestination()) {
    fNbClicks = 2;
    // The views' model is drawn again without the block, which the band shows edited.
    fDoc->Tracer(3);
    return 0;
  }
  return Editer(id);
}

uint32_t FoncDeformerBloc::FamilleCachee() {
  return AvecDestination() && fNbClicks == 2 ? fElementEdite : 0;
}

void FoncDeformerBloc::DoBeforeDelete(int16_t suivante) {
  const bool cachee = FamilleCachee() != 0;
  fNbClicks = 1;
  FoncDeformer::DoBeforeDelete(suivante);
  // The block hidden from the model comes back: a state of the tool, not of the database.
  if (cachee && fDoc != nullptr) fDoc->Tracer(3);
}

int16_t FoncDeformerBloc::Editer(uint32_t id) {
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc->GetPrefs();
  XPoint3 A;
  GetPnt3(&A, 1);
  Prises pr{-1, -1};
  {
    ElemBase* b = fBase->GetElemBase(id);
    if (b != nullptr && b->GetType() == kTypeBloc) {
      pr = Prendre(*static_cast<Bloc*>(b), A, d);
      if (fCommande == kCmdAngleFace || fCommande == kCmdAngleFaceSeule) pr = PourAngle(pr);
      EffaceUneFamille(*b, d);
    }
    fBase->Unlock();
  }
  bool garder = prefs->fPrefSnap != nullptr &&
                prefs->fPrefSnap->fOption[PrefSnap::kHistorique] != 0;
  // An edit by a distance or an angle applies again at each replay of its action; only a block
  // rebuilt from a history of its own comes back to its shape before it. On a block without one
  // the edit is kept as the block's new shape alone, as with the histories off.
  const bool relatif = fCommande == kCmdElargirBloc || fCommande == kCmdRetrecirBloc ||
                       fCommande == kCmdTournerFaceAngle;
  if (garder && relatif) {
    ElemBase* b = fBase->GetElemBase(id);
    if (b == nullptr || !b->HasHistorique()) garder = false;
    fBase->Unlock();
  }
  ElargirBlocParam& ep = *prefs->fElargirBlocParam;
  const double distance = ep.fElargissement.Get();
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
    switch (fCommande) {
      case kCmdDeplacerFace:
        h->SetPntC(GetPntC(2), 1);
        h->SetParam(fIndex >= 0 ? fIndex : pr.face, 1);
        break;
      case kCmdDeplacerArete:
        h->SetPntC(GetPntC(2), 1);
        h->SetParam(pr.arete, 1);
        break;
      case kCmdTournerFace:
        h->SetPntC(GetPntC(2), 1);
        h->SetParam(pr.arete, 1);
        h->SetParam(pr.face, 2);
        break;
      case kCmdElargirBloc:
      case kCmdRetrecirBloc:
        h->SetPntC(GetPntC(1), 1);
        h->SetParam(pr.face, 1);
        h->SetParam(fCommande == kCmdRetrecirBloc ? -distance : distance, 2);
        break;
      case kCmdForceLargeur:
      case kCmdForceLargeurSym:
        // Forcing the width moves the face clicked: the face the replay keeps is its opposite.
        h->SetParam(fCommande == kCmdForceLargeur ? BlocGeo::GetFaceOppose(pr.face) : pr.face, 1);
        h->SetParam(distance, 2);
        break;
      default:
        h->SetParam(pr.arete, 1);
        h->SetParam(pr.face, 2);
        h->SetParam(AngleRadians(ep), 3);
        break;
    }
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
  if (b != nullptr && b->GetNbUtilisation() == 0) TraceUneFamille(*b, d);
  fBase->Unlock();
  fEtape = 0;
  fNbClicks = 1;
  fElementEdite = 0;
  fIndex = -1;
  return r;
}

// ---------------------------------------------------------------------------------------------
// The heights of three vertical edges

FoncEdit3Z::FoncEdit3Z(uint32_t commande) : FoncDeformer(commande) {}

int16_t FoncEdit3Z::AreteVerticale(const Bloc& b, const XPoint3& p) {
  double meilleure = 2e20;
  int16_t arete = 0;
  for (int16_t i = 0; i < 4; ++i) {
    const XPoint3 a = b.GetPtBas(static_cast<uint32_t>(i));
    const XVecteur3 v = b.GetPtHaut(static_cast<uint32_t>(i)) - a;
    const double l2 = v * v;
    double t = l2 > 0.0 ? ((p - a) * v) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double d = (p - (a + v * t)).Norme();
    if (d <= meilleure) {
      meilleure = d;
      arete = i;
    }
  }
  return arete;
}

void FoncEdit3Z::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fNbClicks != 3 || fEtape == 0) return;
  XPoint3 a;
  GetPnt3(&a, 1);
  if (fEtape >= 2) {
    XPoint3 b;
    GetPnt3(&b, 2);
    d->DrawSeg(a, b, 0);
    a = b;
  }
  d->DrawSeg(a, GetLastPnt3(), 0);
}

int16_t FoncEdit3Z::Do() {
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr || prefs->fSelectParam == nullptr) {
    fEtape = 0;
    fNbClicks = 1;
    return -1;
  }
  if (fNbClicks == 1) {
    XPoint3 A;
    GetPnt3(&A, 1);
    const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
    ElemBase* trouve = ChercherUn(*fBase, &A, rayon, 0x87E2, BlocSeul);
    fElementEdite = trouve != nullptr ? trouve->GetID() : 0;
    fBase->Unlock();
    if (fElementEdite == 0) {
      fEtape = 0;
      fDoc->AfficheMessage("%s", GetKivMessage(kMessagePasDeBloc));
      return 0;
    }
    // The pick is the first of the three edges.
    fNbClicks = 3;
    return 0;
  }
  const uint32_t id = fElementEdite;
  fEtape = 0;
  fNbClicks = 1;
  fElementEdite = 0;
  ElemBase* e = fBase->GetElemBase(id);
  if (e == nullptr || e->GetType() != kTypeBloc) {
    fBase->Unlock();
    return -1;
  }
  int16_t aretes[3];
  for (uint32_t k = 0; k < 3; ++k) {
    XPoint3 p;
    GetPnt3(&p, k + 1);
    aretes[k] = AreteVerticale(*static_cast<Bloc*>(e), p);
  }
  fBase->Unlock();
  if (aretes[0] == aretes[1] || aretes[1] == aretes[2] || aretes[0] == aretes[2]) return -1;
  d->BeginDrawing(0);
  if (ElemBase* b = fBase->GetElemBase(id)) EffaceFamille(*b, d);
  fBase->Unlock();
  d->EndDrawing(fBase);
  if (DialogueHauteurs dialogue = DialogueHauteursInstalle()) {
    if (ElemBase* b = fBase->GetElemBase(id)) dialogue(*b, fDoc, aretes[0], aretes[1], aretes[2]);
    fBase->Unlock();
  }
  // A dialog cancelled changes nothing the notice sees: the block erased above is drawn back here.
  fDoc->Tracer(3);
  return 0;
}

// Outline: each picked top corner goes onto its edge at the height asked (an edge of no length
// takes the block's local vertical as its direction); the top plane through the three is laid on a copy of
// the block (the fourth top corner slides along its edge onto it); a coherent copy is taken over
// after one undo snapshot. Anything else leaves the block untouched.
int16_t AppliquerTroisHauteurs(BaseDD& base, uint32_t id, const int16_t aretes[3],
                               const double hauteurs[3]) {
  auto* b = static_cast<Bloc*>(base.GetElemBase(id));
  if (b == nullptr || b->GetType() != kTypeBloc) {
    base.Unlock();
    return 0;
  }
  XPoint3 bas[4], haut[4];
  b->GetCoins(bas, haut);
  XVecteur3 verticale = b->GetVerticaleLocale();
  Bloc essai;
  essai.IBloc(*b);
  base.Unlock();
  if (verticale.EstVide()) verticale = XVecteur3(0.0, 0.0, 1.0);
  verticale.Normer(1.0);
  // An edge of no length is given the local vertical as its direction, so that its top corner
  // can rise along it (or, for the fourth, slide along it onto the new top).
  for (int i = 0; i < 4; ++i)
    if ((haut[i] - bas[i]).Norme() == 0.0) haut[i] = bas[i] + verticale;
  XPoint3 sommets[3];
  for (int k = 0; k < 3; ++k) {
    const int16_t i = aretes[k];
    if (i < 0 || i > 3) return 0;
    XVecteur3 v = haut[i] - bas[i];
    v.Normer(hauteurs[k]);
    sommets[k] = bas[i] + v;
    haut[i] = sommets[k];
  }
  essai.SetPtBasHaut(bas, haut);
  XPlan dessus(sommets[0], sommets[1], sommets[2]);
  // The top plane's normal points out of the block, as the face planes' do.
  if (dessus.GetNormal() * verticale < 0.0) {
    const XVecteur3 n = -dessus.GetNormal();
    dessus.Init(sommets[0], n);
  }
  if (dessus.GetNormal().EstVide() || !essai.AjusteSurPlan(&dessus, 5, 1) || !essai.IsCoherent())
    return 0;
  essai.GetCoins(bas, haut);
  base.ReserveData();
  base.Unlock();
  if (auto* c = static_cast<Bloc*>(base.GetElemBase(id))) {
    c->SetPtBasHaut(bas, haut);
    c->Modified();
  }
  base.Unlock();
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Taking a block's values

FoncReprendBloc::FoncReprendBloc(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 1;
  fMemePoint = 1;
}

namespace {

// The block under a point, alive and shown; null when none (the database stays locked).
Bloc* BlocSous(BaseDD* base, TDessin* d, PreferenceDoc* prefs, XPoint3 p) {
  if (prefs == nullptr || prefs->fSelectParam == nullptr) return nullptr;
  const double rayon = prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
  return static_cast<Bloc*>(ChercherUn(*base, &p, rayon, 0x7E0, BlocSeul));
}

}  // namespace

void FoncReprendBloc::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr || fDoc == nullptr) return;
  if (Bloc* b = BlocSous(fBase, d, fDoc->GetPrefs(), GetLastPnt3())) b->Trace(d);
  fBase->Unlock();
}

int16_t FoncReprendBloc::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr || prefs->fBlocParam == nullptr)
    return 0;
  XPoint3 A;
  GetPnt3(&A, 1);
  Bloc* b = BlocSous(fBase, d, prefs, A);
  if (b != nullptr) {
    BlocParam& p = *prefs->fBlocParam;
    p.fLargeur.Set(b->GetLargeur());
    p.fHauteur.Set(b->GetHauteur());
    p.fAttribut = static_cast<int32_t>(b->GetComposition());
    p.fCouleur.Set(b->GetCouleur(1));
    p.fTransfert = b->Is(kElemTransparent) ? 1 : 0;
    p.fCalque.Set(b->GetCalque());
    p.fDessins = b->GetDrawingFlag();
    p.fReference.Set(b->GetReference());
    fDoc->UpdatePalKiV(1003, 0);
  }
  fBase->Unlock();
  return 0;
}

void EnregistrerEditionsBlocs() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  r.Outil(kCmdEdit3Z, [](int16_t commande) -> Fonction* {
    return new FoncEdit3Z(static_cast<uint32_t>(commande));
  });
  r.Outil(kCmdReprendBloc, [](int16_t commande) -> Fonction* {
    return new FoncReprendBloc(static_cast<uint32_t>(commande));
  });
  r.Outils(kCmdDeplacerFace, kCmdTournerFace, [](int16_t commande) -> Fonction* {
    return new FoncDeformerBloc(static_cast<uint32_t>(commande));
  });
  for (int16_t c : {kCmdRetrecirBloc, kCmdTournerFaceAngle, kCmdAngleFace, kCmdAngleFaceSeule,
                    kCmdForceLargeurSym})
    r.Outil(c, [](int16_t commande) -> Fonction* {
      return new FoncDeformerBloc(static_cast<uint32_t>(commande));
    });
}

void RetirerEditionsBlocs() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  r.Retirer(kCmdReprendBloc);
  r.Retirer(kCmdEdit3Z);
  for (int16_t c = kCmdDeplacerFace; c <= kCmdTournerFace; ++c) r.Retirer(c);
  for (int16_t c : {kCmdRetrecirBloc, kCmdTournerFaceAngle, kCmdAngleFace, kCmdAngleFaceSeule,
                    kCmdForceLargeurSym})
    r.Retirer(c);
}
