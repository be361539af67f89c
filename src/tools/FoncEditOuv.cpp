// The opening edits and the pipette. An opening's edit is an action whose parent is the opening:
// its replay moves the face (1101, 1102) or shifts the opening (1122) now and at every later replay
// of the model. The undo snapshot is taken before the edit, so one undo gives the opening back.
#include "tools/FoncEditOuv.h"

#include <cmath>

#include "app/PreparationPalette.h"
#include "app/RegistreCommandes.h"
#include "app/TKivDoc.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemTypes.h"
#include "database/Groupe.h"
#include "database/Historique.h"
#include "elements/building/Bloc.h"
#include "elements/building/Ouv.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "params/Acc2Param.h"
#include "params/Acc3Param.h"
#include "params/BlocParam.h"
#include "params/CercleParam.h"
#include "params/ContourParam.h"
#include "params/CotaParam.h"
#include "params/ElemParam.h"
#include "params/OuvParam.h"
#include "params/PntBParam.h"
#include "params/PreferenceDoc.h"
#include "params/SegParam.h"
#include "params/TexteParam.h"
#include "params/ViewParams.h"
#include "platform/framework/Window.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"

namespace {

// The preference page of the common element block.
constexpr int16_t kPageElements = 32103;

// Faces 0 and 2 lie on the wall's faces: only the jambs, the sill and the head are moved.
constexpr uint32_t kFacesSurMur = 5;

template <class T>
T* Vivant(BaseDD* base, uint32_t id, uint32_t type) {
  ElemBase* e = id != 0 ? base->GetElemBase(id) : nullptr;
  return e != nullptr && e->GetType() == type && !e->Is(kElemTue) ? static_cast<T*>(e) : nullptr;
}

// A copy of the opening for drawing: no history, no children, outside the OpenGL lists.
void CopierPourDessin(const Ouv& ouv, Ouv& copie) {
  copie.BlocGeo::operator=(ouv);
  copie.SetComposition(ouv.GetComposition());
  copie.SetVisibilite(ouv.GetVisibilite());
  copie.SetTaille(static_cast<uint32_t>(sizeof(Ouv)));
  copie.FlagOFF(kElemHistorique);
  copie.FlagON(kElemSeul);
  copie.SetIDFils(0);
  copie.SetIndexGL(0);
  copie.SetIndexGreenGL(0);
}

// The face of the opening that a click at p means, among the jambs, the sill and the head. Where
// the working plane cuts the opening, the face whose section passes nearest p. Where it does not
// (a window above a plan's working plane at floor level), the click is carried along the line of
// sight to the opening's middle and the nearest face not seen face-on is taken: in plan a jamb.
// -1 for none.
int32_t FaceVisee(Ouv& ouv, const XPoint3& p, TDessin* d) {
  XPoint3 q = p;
  const int32_t f = ouv.FaceProche(&q, d, kFacesSurMur);
  if (f >= 0 || d == nullptr || d->GetProj() == nullptr) return f;
  XPoint3 origine;
  XVecteur3 vue;
  d->GetPlanProj(origine, vue);
  vue.Normer0(1.0);
  if (vue.EstVide()) return -1;
  const XPoint3 centre = ouv.GetCentre();
  const XPoint3 r = p + vue * ((centre - p) * vue);
  double meilleure = 0.0;
  int32_t face = -1;
  for (int32_t g = 0; g < 6; ++g) {
    if (((kFacesSurMur >> g) & 1u) != 0) continue;
    XPlan plan;
    ouv.GetPlan(plan, static_cast<uint32_t>(g));
    const double norme = plan.GetNormal().Norme();
    if (norme == 0.0 || std::fabs(plan.GetNormal() * vue) / norme > 0.7) continue;
    const double distance = std::fabs(plan.Distance(r));
    if (face < 0 || distance < meilleure) {
      meilleure = distance;
      face = g;
    }
  }
  return face;
}

}  // namespace

FoncDeformerOuv::FoncDeformerOuv(uint32_t commande) : FoncEffaceOuv(commande) {
  fMemePoint = 1;
  switch (commande) {
    case kCmdDeformerOuv: fNbPntCHisto = 1, fNbParamHisto = 2; break;
    case kCmdDeformerOuvSym: fNbPntCHisto = 1, fNbParamHisto = 1; break;
    default: fNbPntCHisto = 2, fNbParamHisto = 0; break;
  }
}

void FoncDeformerOuv::DoBeforeDelete(int16_t) {
  TDessin* d = GetDessin();
  if (fIdElem == 0 || fBase == nullptr || d == nullptr) return;
  if (ElemBase* e = fBase->GetElemBase(fIdElem)) TraceUneFamille(*e, d);
  fBase->Unlock();
}

bool FoncDeformerOuv::Apercu(const Ouv& ouv, const XPoint3& p1, const XPoint3& q,
                             Ouv& copie) const {
  CopierPourDessin(ouv, copie);
  XPoint3 a = p1, b = q;
  if (fCommande == static_cast<uint32_t>(kCmdDeplacerOuv)) return copie.Dep4Faces(&a, &b) == 0;
  const int32_t f = FaceVisee(copie, a, GetDessin());
  if (f < 0) return false;
  if (fCommande == static_cast<uint32_t>(kCmdDeformerOuvSym))
    return copie.ElargirSym(&b, static_cast<int16_t>(f)) == 0;
  return copie.Elargir(&b, 0.0, static_cast<int16_t>(f), 0) == 0;
}

void FoncDeformerOuv::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return;
  if (fNbClicks == 1) {
    // Only the opening under the pointer is picked: off every opening, none is.
    fIdElem = Chercher(GetLastPnt3());
    if (auto* o = Vivant<Ouv>(fBase, fIdElem, kTypeOuverture)) o->Trace(d);
    fBase->Unlock();
    return;
  }
  auto* o = Vivant<Ouv>(fBase, fIdElem, kTypeOuverture);
  if (o == nullptr) {
    fBase->Unlock();
    return;
  }
  XPoint3 p1;
  GetPnt3(&p1, 1);
  Ouv copie;
  if (Apercu(*o, p1, GetLastPnt3(), copie)) copie.Trace(d);
  fBase->Unlock();
}

int16_t FoncDeformerOuv::Do() {
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr || fDoc == nullptr) {
    fEtape = 0;
    return -1;
  }
  if (fNbClicks == 2) return Editer(fIdElem);
  const uint32_t id = Choisi();
  auto* o = Vivant<Ouv>(fBase, id, kTypeOuverture);
  if (o == nullptr) {
    fBase->Unlock();
    fEtape = 0;
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageOuvRienSousClic));
    return 0;
  }
  // The opening is shown by the rubber band until the second click.
  fIdElem = id;
  d->BeginDrawing(0);
  EffaceFamille(*o, d);
  fBase->Unlock();
  d->EndDrawing(fBase);
  fNbClicks = 2;
  return 0;
}

int16_t FoncDeformerOuv::Editer(uint32_t id) {
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc->GetPrefs();
  fEtape = 0;
  fNbClicks = 1;
  fIdElem = 0;
  XPoint3 p1;
  GetPnt3(&p1, 1);
  auto* o = Vivant<Ouv>(fBase, id, kTypeOuverture);
  if (o == nullptr || prefs == nullptr || prefs->fOuvParam == nullptr) {
    fBase->Unlock();
    return -1;
  }
  // A shift moves the whole opening: it needs no face.
  const bool parFace = fCommande != static_cast<uint32_t>(kCmdDeplacerOuv);
  const int32_t face = parFace ? FaceVisee(*o, p1, d) : 0;
  const uint32_t idBloc = o->GetIDPere();
  const bool aHistorique = o->HasHistorique();
  fBase->Unlock();
  const bool copie = fCommande != static_cast<uint32_t>(kCmdDeformerOuv) &&
                     prefs->fOuvParam->fGardeHistorique != 0;
  auto retracer = [&]() {
    if (ElemBase* e = fBase->GetElemBase(id)) TraceUneFamille(*e, d);
    fBase->Unlock();
  };
  if (aHistorique && copie) {
    retracer();
    Question1(kMessageCopieOuvHistorique);
    return -1;
  }
  if (face < 0) {
    retracer();
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageOuvSansFace));
    return 0;
  }
  const bool garder = prefs->fPrefSnap != nullptr &&
                      prefs->fPrefSnap->fOption[PrefSnap::kHistorique] != 0;

  // One snapshot holds the opening before the edit; the copy and the action added after it take
  // none of their own.
  fBase->ReserveData();
  fBase->SetHold(1);
  fBase->Unlock();
  uint32_t cible = id;
  if (copie) {
    if (void* lieu = fBase->GetNouveau(static_cast<uint32_t>(sizeof(Ouv)))) {
      auto* nouvelle = static_cast<Ouv*>(ConstruireElem(lieu, kTypeOuverture));
      auto* b = Vivant<Bloc>(fBase, idBloc, kTypeBloc);
      auto* source = Vivant<Ouv>(fBase, id, kTypeOuverture);
      if (nouvelle != nullptr && b != nullptr && source != nullptr) {
        ElemParam commun;
        b->GetElemParam(&commun);
        XPoint3 bas[4], haut[4];
        source->GetPtBasHaut(bas, haut);
        nouvelle->SetTaille(static_cast<uint32_t>(sizeof(Ouv)));
        nouvelle->SetTailleMax(static_cast<uint32_t>(sizeof(Ouv)));
        nouvelle->IOuv(bas, haut, fBase, &commun, 0, idBloc);
        nouvelle->SetCalque(source->GetCalque());
        nouvelle->SetOuvSansTab(source->IsOuvSansTab() ? 1 : 0);
        // Held still: the action added after the copy takes no snapshot of its own either.
        fBase->AjouterElement(nouvelle, 1, 1);
        cible = nouvelle->GetID();
        if (auto* bb = Vivant<Bloc>(fBase, idBloc, kTypeBloc)) bb->MiseAJourFamille(0);
      }
    }
    // Without room the opening itself is edited.
    fBase->Unlock();
  }

  const uint32_t taille =
      static_cast<uint32_t>(sizeof(Action)) +
      Historique::GetTaille(static_cast<uint32_t>(fNbPntCHisto), static_cast<uint32_t>(fNbParamHisto));
  void* lieu = fBase->GetNouveau(taille);
  ElemBase* e = lieu != nullptr ? ConstruireElem(lieu, kTypeAction) : nullptr;
  if (e == nullptr) {
    fBase->ReleaseHold();
    fBase->Unlock();
    retracer();
    return -1;
  }
  auto* action = static_cast<Action*>(e);
  action->SetTaille(taille);
  action->SetTailleMax(taille);
  action->IAction(fBase, prefs->fOuvParam, cible, 0);
  Historique* h = nullptr;
  int16_t r = action->GetNewHistorique(&h, fCommande, static_cast<uint32_t>(fNbPntCHisto),
                                       static_cast<uint32_t>(fNbParamHisto));
  if (r == 0 && h == nullptr) r = -1;
  if (r == 0) {
    switch (fCommande) {
      case kCmdDeformerOuv:
        h->SetPntC(GetPntC(2), 1);
        h->SetParam(face, 1);
        h->SetParam(0.0, 2);
        break;
      case kCmdDeformerOuvSym:
        h->SetPntC(GetPntC(2), 1);
        h->SetParam(face, 1);
        break;
      default:
        h->SetPntC(GetPntC(1), 1);
        h->SetPntC(GetPntC(2), 2);
        break;
    }
    r = action->ExecuteHistos();
    // A shift by two clicks applies again at each replay of its action: on an opening that is not
    // rebuilt from a history of its own it is kept as the opening's new place alone.
    bool ajouter = garder;
    if (ajouter && fCommande == kCmdDeplacerOuv) {
      ElemBase* ouv = fBase->GetElemBase(cible);
      ajouter = ouv != nullptr && ouv->HasHistorique();
    }
    if (r == 0 && ajouter) {
      fBase->AjouterElement(action, 1, 0);
      if (ElemBase* ouv = fBase->GetElemBase(cible)) ouv->MiseAJourFamille(1);
    }
  }
  fBase->ReleaseHold();
  fBase->Unlock();
  fBase->ExecuteAllHistorique(prefs->fPrefSnap != nullptr
                                  ? prefs->fPrefSnap->fOption[PrefSnap::kHistoriqueAuto]
                                  : 0);
  fBase->Unlock();
  // Faces that replace the block's are cut again around the moved hole.
  fBase->ExecuteAllEnfantMultiFaceHistorique(idBloc);
  fBase->Unlock();
  return r;
}

// ---- The property dialog

int16_t FoncEditOuv::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr || fDoc == nullptr) return -1;
  const uint32_t id = Choisi();
  fIdElem = 0;
  auto* o = Vivant<Ouv>(fBase, id, kTypeOuverture);
  if (o == nullptr) {
    fBase->Unlock();
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageCliquerOuv));
    return 0;
  }
  const uint32_t idBloc = o->GetIDPere();
  fBase->Unlock();
  d->BeginDrawing(0);
  if (ElemBase* b = fBase->GetElemBase(idBloc)) EffaceFamille(*b, d);
  fBase->Unlock();
  d->EndDrawing(fBase);
  if (ElemBase* e = fBase->GetElemBase(id)) {
    fBase->Unlock();
    e->Edit(fDoc);
  }
  fBase->Unlock();
  // A dialog cancelled changes nothing the notice sees: the block erased above is drawn back here.
  fDoc->Tracer(3);
  return 0;
}

// ---- The pipette

FoncPipette::FoncPipette(uint32_t commande) : FonctionT(commande) { fNbClicks = 1; }

void FoncPipette::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr || fBase == nullptr) return;
  fIdElem = 0;
  const uint32_t id = GetLastPntC().GetId1();
  ElemBase* e = id != 0 ? fBase->GetElemBase(id) : nullptr;
  if (e != nullptr && !e->Is(kElemTue)) {
    fIdElem = id;
    e->Trace(d);
  }
  fBase->Unlock();
}

namespace {

// The common part of src into a block: layer, reference and drawings.
void Commun(const ElemParam& src, ElemParam& dst) {
  dst.fCalque = src.fCalque;
  dst.fReference = src.fReference;
  dst.fDessins = src.fDessins;
}

}  // namespace

void FoncPipette::UpdatePal(uint32_t n) {
  if (fDoc != nullptr && fDoc->GetPal(n) != nullptr) fDoc->UpdatePalKiV(static_cast<int16_t>(n), 0);
}

void FoncPipette::OpenOrSelectPal(uint32_t n) {
  if (fDoc == nullptr) return;
  if (fDoc->GetPal(n) != nullptr) {
    UpdatePal(n);
    return;
  }
  platform::Point ou{40, 60};
  if (platform::Window* outils = fDoc->GetPal(TKivDoc::kPaletteOutils))
    ou = platform::Point{outils->frame().right + 20, outils->frame().top};
  PosterOuverturePalette(*fDoc, n, ou, 0);
}

int16_t FoncPipette::Do() {
  fEtape = 0;
  TDessin* d = GetDessin();
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  if (d == nullptr || fBase == nullptr || prefs == nullptr) return 0;
  ElemBase* e = nullptr;
  if (fIdElem != 0) {
    e = fBase->GetElemBase(fIdElem);
    if (e != nullptr && e->Is(kElemTue)) e = nullptr;
  }
  if (e == nullptr && prefs->fSelectParam != nullptr) {
    fBase->Unlock();
    XPoint3 p;
    GetPnt3(&p, 1);
    e = ChercherUn(*fBase, &p, prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen()),
                   kElemDessinable, nullptr);
  }
  fIdElem = 0;
  if (e == nullptr) {
    fBase->Unlock();
    return 0;
  }
  if (fCommande == static_cast<uint32_t>(kCmdPipette)) {
    ElemParam* bloc = nullptr;
    uint32_t palette = 0;  // a group's block is shown by the element page of the preferences
    switch (e->GetType()) {
      case kTypeBloc: bloc = prefs->fBlocParam, palette = 1003; break;
      case kTypePntB: bloc = prefs->fPntBParam, palette = 1047; break;
      case kTypeSegment3: bloc = prefs->fSegParam, palette = 1012; break;
      case kTypeAccessoire3D: bloc = prefs->fAcc3Param, palette = 1021; break;
      case kTypeGroupe: bloc = prefs->fElemParam; break;
      case kTypeCercle: bloc = prefs->fCercleParam, palette = 1013; break;
      case 0xC:
      case kTypeCotationL:
      case kTypeCotationA: bloc = prefs->fCotaParam, palette = 1014; break;
      case kTypeTexte: bloc = prefs->fTexteParam, palette = 1023; break;
      case kTypeContourPiece:
      case kTypeContour: bloc = prefs->fContourParam, palette = 1048; break;
      case kTypeAccessoire2D: bloc = prefs->fAcc2Param, palette = 1039; break;
      default: break;  // openings, multi-faces, joins: nothing
    }
    if (bloc != nullptr) e->GetVElemParam(bloc);
    fBase->Unlock();
    if (palette != 0)
      OpenOrSelectPal(palette);
    else if (bloc != nullptr)
      fDoc->doMenuCommand(kPageElements);
    return 0;
  }
  ElemParam commun;
  e->GetElemParam(&commun);
  const uint32_t couleur = e->GetCouleur(1);
  fBase->Unlock();
  if (Acc2Param* p = prefs->fAcc2Param) {
    p->fCalque = commun.fCalque;
    p->fReference = commun.fReference;
    p->fDessinsAffiches = commun.fDessins;
  }
  if (prefs->fAcc3Param != nullptr) Commun(commun, *prefs->fAcc3Param);
  if (prefs->fBlocParam != nullptr) {
    Commun(commun, *prefs->fBlocParam);
    prefs->fBlocParam->fCouleur.Set(couleur);
  }
  if (prefs->fCercleParam != nullptr) {
    Commun(commun, *prefs->fCercleParam);
    prefs->fCercleParam->fCouleur.Set(couleur);
  }
  if (prefs->fContourParam != nullptr) {
    Commun(commun, *prefs->fContourParam);
    prefs->fContourParam->fCouleur.Set(couleur);
  }
  if (prefs->fCotaParam != nullptr) Commun(commun, *prefs->fCotaParam);
  if (prefs->fPntBParam != nullptr) Commun(commun, *prefs->fPntBParam);
  if (prefs->fSegParam != nullptr) {
    Commun(commun, *prefs->fSegParam);
    prefs->fSegParam->fCouleur.Set(couleur);
  }
  if (prefs->fTexteParam != nullptr) {
    Commun(commun, *prefs->fTexteParam);
    prefs->fTexteParam->fCouleur.Set(couleur);
  }
  if (prefs->fElemParam != nullptr) Commun(commun, *prefs->fElemParam);
  for (uint32_t n : {1039u, 1021u, 1003u, 1013u, 1048u, 1014u, 1047u, 1012u, 1023u}) UpdatePal(n);
  // The preference window showing the element page (the common block) shows it again.
  for (platform::Window* w : fDoc->windows())
    if (w->identifier() == FourCC("PRF1") && w->isOpen()) {
      if (PagePreferenceAffichee(*w) == kPageElements) fDoc->doMenuCommand(kPageElements);
      break;
    }
  return 0;
}

namespace {
template <class Outil>
Fonction* Fabriquer(int16_t commande) {
  return new Outil(static_cast<uint32_t>(commande));
}
}  // namespace

void EnregistrerEditionsOuv() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : {kCmdDeformerOuv, kCmdDeformerOuvSym, kCmdDeplacerOuv})
    r.Outil(c, &Fabriquer<FoncDeformerOuv>);
  r.Outil(kCmdEditOuv, &Fabriquer<FoncEditOuv>);
  r.Outil(kCmdPipette, &Fabriquer<FoncPipette>);
  r.Outil(kCmdPipetteCommun, &Fabriquer<FoncPipette>);
}

void RetirerEditionsOuv() {
  RegistreCommandes& r = RegistreCommandes::Instance();
  for (int16_t c : {kCmdDeformerOuv, kCmdDeformerOuvSym, kCmdDeplacerOuv, kCmdEditOuv, kCmdPipette,
                    kCmdPipetteCommun})
    r.Retirer(c);
}
