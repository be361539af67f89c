// The lasso stretch tool and its per-element stretch. The lasso's volume becomes a one-volume mask
// of the hidden-line engine, built once per stretch; its exact point test decides each point.
// Elements that keep a history are not moved here: they follow through the replay that ends the
// stretch.
#include "tools/FoncDeformerBlocLasso.h"

#include <algorithm>
#include <new>
#include <vector>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ElemTypes.h"
#include "elements/building/Accessoire.h"
#include "elements/building/MultiFace.h"
#include "elements/building/Ouv.h"
#include "elements/drafting/Cercle.h"
#include "elements/drafting/Contour.h"
#include "elements/drafting/Cotation.h"
#include "elements/drafting/PntB.h"
#include "elements/drafting/Segment3.h"
#include "elements/drafting/Texte.h"
#include "geometry/PVec3.h"
#include "geometry/TMatrice4.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/VolBloc.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/TDessin.h"

namespace {

// Free elements only: no history, displayable, on the active layer and selectable.
bool Libre(const ElemBase* e) {
  return !e->HasHistorique() && e->Is(kElemAffichable) && e->Is(kElemEditable);
}

bool BoiteDedans(ElemBase* e, const DonneesLasso& l) {
  XPoint3 mini, maxi;
  if (!e->GetEncombrement(&mini, &maxi)) return false;
  return l.Dedans(mini) && l.Dedans(maxi);
}

// The level of a point along the lasso's height.
double Niveau(const XPoint3& p, const XVecteur3& axe) {
  return p.x * axe.x + p.y * axe.y + p.z * axe.z;
}

// The middle level of a hexahedron along the lasso's height: the mean of its corners' levels.
double Niveau(const BlocGeo& b, const DonneesLasso& l) {
  XPoint3 bas[4], haut[4];
  b.GetCoins(bas, haut);
  double n = 0;
  for (int i = 0; i < 4; ++i) n += Niveau(bas[i], l.fAxe) + Niveau(haut[i], l.fAxe);
  return n / 8;
}

// The corners of a hexahedron moved on a copy; kept only when the copy is coherent. An edge from
// a bottom corner to its top corner that runs along the lasso's height moves whole when its place,
// taken at `niveau`, lies in the lasso, and stays whole otherwise: one end moved alone would lean
// it.
bool EtirerCoins(BlocGeo& b, const DonneesLasso& l, double niveau) {
  XPoint3 bas[4], haut[4];
  b.GetCoins(bas, haut);
  for (int i = 0; i < 4; ++i) {
    if (l.Debout(bas[i], haut[i])) {
      if (l.DedansAuNiveau(bas[i], niveau)) {
        bas[i] += l.fDeplacement;
        haut[i] += l.fDeplacement;
      }
      continue;
    }
    l.Deplacer(bas[i]);
    l.Deplacer(haut[i]);
  }
  if (!BlocGeo::IsCoherent(bas, haut)) return false;
  b.SetPtBasHaut(bas, haut);
  b.Modified();
  return true;
}

// A block, then its free openings (each kept only when coherent), then the frames of the openings
// kept. The openings and their frames are taken at the block's level: they stay or move with the
// part of the block around them.
void EtirerBloc(Bloc& bloc, const DonneesLasso& l) {
  const double niveau = Niveau(bloc, l);
  if (!EtirerCoins(bloc, l, niveau)) return;
  for (ElemBase* o = bloc.GetFirstOuverture(); o != nullptr; o = bloc.GetNextOuverture(o)) {
    if (o->HasHistorique() || !o->Is(kElemAffichable)) continue;
    auto* ouv = static_cast<Ouv*>(o);
    const bool debout = l.Debout(ouv->PtBas(0), ouv->PtHaut(0));
    if (!EtirerCoins(*ouv, l, niveau)) continue;
    for (ElemBase* h = o->GetFirstEnfant(kTypeHuisserie); h != nullptr;
         h = o->GetNextEnfant(h, kTypeHuisserie)) {
      if (h->HasHistorique() || !h->Is(kElemAffichable)) continue;
      auto* cadre = static_cast<Accessoire*>(h);
      XPoint3 p = cadre->GetOrigineStockee();
      if (debout ? l.DedansAuNiveau(p, niveau) : l.Dedans(p)) {
        p += l.fDeplacement;
        cadre->SetOrigine(&p);
      }
    }
  }
}

void EtirerContour(Contour& c, const DonneesLasso& l) {
  SousElContour* s = nullptr;
  while (c.GetSousElem(s, &s)) {
    if (s->fType != kSousElPolyligne && s->fType != kSousElArcs) continue;
    const uint32_t n = Contour::NbPtSousElem(s);
    for (uint32_t i = 0; i < n; ++i) {
      XPoint3 p = c.GetPnt(s, nullptr, i);
      if (l.Deplacer(p)) c.SetPnt(s, &p, i);
    }
  }
}

}  // namespace

bool DonneesLasso::Dedans(const XPoint3& p) const {
  return fMasque != nullptr && fMasque->ExactVoirP(p) != kCodeVI;
}

bool DonneesLasso::Deplacer(XPoint3& p) const {
  if (!Dedans(p)) return false;
  p = p + fDeplacement;
  return true;
}

bool DonneesLasso::Debout(const XPoint3& bas, const XPoint3& haut) const {
  // Within a ten-thousandth of a radian, so that a wall drawn upright under a plane typed level
  // counts as upright.
  const XVecteur3 arete = haut - bas;
  const double l = arete.Norme();
  return l > 0 && fAxe.Norme() > 0 && (arete ^ fAxe).Norme() <= 1e-4 * l;
}

bool DonneesLasso::DedansAuNiveau(const XPoint3& p, double niveau) const {
  return Dedans(p + fAxe * (niveau - Niveau(p, fAxe)));
}

void ModifElem(ElemListe* element, void* data) {
  auto* e = static_cast<ElemBase*>(element);
  auto& l = *static_cast<DonneesLasso*>(data);
  ++l.fNbAppels;
  if (!Libre(e)) return;
  const uint32_t type = e->GetType();
  switch (type) {
    case kTypeBloc:
      // Marked modified only when its new corners replace the old.
      EtirerBloc(*static_cast<Bloc*>(e), l);
      return;
    case kTypeSegment3: {
      auto* s = static_cast<Segment3*>(e);
      XPoint3 a = s->Pt1Stocke(), b = s->Pt2Stocke();
      if (l.Deplacer(a)) s->SetPt1(&a);
      if (l.Deplacer(b)) s->SetPt2(&b);
      break;
    }
    case kTypePntB: {
      auto* p = static_cast<PntB*>(e);
      XPoint3 q = p->GetPnt();
      if (l.Deplacer(q)) p->SetPnt(&q);
      break;
    }
    case kTypeContour:
    case kTypeContourPiece: EtirerContour(*static_cast<Contour*>(e), l); break;
    case kTypeCercle: {
      auto* c = static_cast<Cercle*>(e);
      XPoint3 p;
      if (l.Deplacer(*c->GetPDep(&p))) c->SetPDep(&p);
      if (l.Deplacer(*c->GetPFin(&p))) c->SetPFin(&p);
      if (l.Deplacer(*c->GetPInter(&p))) c->SetPInter(&p);
      break;
    }
    case kTypeMultiFace: {
      auto* m = static_cast<MultiFace*>(e);
      for (uint32_t i = 0; i < m->GetNbPoint(); ++i) {
        XPoint3 p = m->GetPoint(i);
        if (l.Deplacer(p)) m->SetPoint(i, p);
      }
      break;
    }
    case kTypeTexte:
      if (BoiteDedans(e, l)) {
        auto* t = static_cast<Texte*>(e);
        const XPoint3 o = t->OrigineStockee() + l.fDeplacement;
        t->SetOrigine(&o);
      }
      break;
    case kTypeAccessoire3D:
      if (BoiteDedans(e, l)) {
        auto* a = static_cast<Accessoire*>(e);
        const XPoint3 o = a->GetOrigineStockee() + l.fDeplacement;
        a->SetOrigine(&o);
      }
      break;
    case kTypeAccessoire2D:
      // A placed drawing moves whole by its own transform.
      if (BoiteDedans(e, l)) {
        TMatrice4 m;
        m.InitTranslate(l.fDeplacement.x, l.fDeplacement.y, l.fDeplacement.z);
        e->ModifierElem(&m, 1);
      }
      break;
    default:
      if ((type & 0xFF) == (kTypeCotationL & 0xFF)) {
        auto* c = static_cast<Cotation*>(e);
        XPoint3 p = c->GetOrigine();
        if (l.Deplacer(p)) c->SetOrigine(&p);
        p = c->GetExtremite();
        if (l.Deplacer(p)) c->SetExtremite(&p);
        break;
      }
      return;
  }
  e->Modified();
}

FoncDeformerBlocLasso::FoncDeformerBlocLasso(uint32_t commande) : FonctionT(commande) {
  fNbClicks = 4;
  fUseMouseUp = 1;
}

void FoncDeformerBlocLasso::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  TDessin* d = GetDessin();
  if (d == nullptr) return;
  if (fEtape == 1) {
    XPoint3 premier, bas[4], haut[4];
    GetPnt3(&premier, 1);
    InitLasso(premier, point, bas, haut);
    fBoite.IBloc(bas, haut, fBase, nullptr, 0);
    uint32_t type = 0, epaisseur = 0, couleur = 0;
    d->GetPen(&type, &epaisseur, &couleur);
    d->DrawBloc(fBoite);
    d->SelectPen(type, epaisseur, couleur);
  } else if (fEtape == 3) {
    XPoint3 depart;
    GetPnt3(&depart, 3);
    d->StartPath();
    d->MoveTo(&depart);
    d->LineTo(&point);
    d->EndPath();
  }
}

// Outline: the undo snapshot first, so one undo reverts the whole stretch; the lasso's eight
// corners make one block volume whose equations, seen from no eye, form the mask; every element
// is offered to ModifElem; then every history is replayed so that the elements built on the
// stretched ones follow, and the document is drawn again.
int16_t FoncDeformerBlocLasso::Do() {
  fEtape = 0;
  if (fBase == nullptr) return -1;
  const int16_t statut = fBase->ReserveData();

  XPoint3 c[4];
  for (uint32_t i = 0; i < 4; ++i) GetPnt3(&c[i], i + 1);
  XPoint3 bas[4], haut[4];
  InitLasso(c[0], c[1], bas, haut);

  VolBloc volume;
  volume.Init(bas, haut);
  const uint32_t taille = std::max<uint32_t>(1000, volume.GetTailleMasque());
  std::vector<uint64_t> place((taille + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
  auto* masque = new (place.data()) EqListe;
  masque->Init(taille, kCodeCA);
  masque->AjouteFixe(kCodePA);
  PVec3 oeil;
  oeil.Init();
  oeil.SetNul();
  // An empty volume (a flat lasso) adds nothing: the list keeps its fixed entry alone.
  if (!volume.EstVide()) volume.CalculEqV(*masque, oeil);
  if (masque->GetFirst() == nullptr) {
    masque->~EqListe();
    return -1;
  }

  DonneesLasso donnees;
  donnees.fDeplacement = c[3] - c[2];
  const XVecteur3 hauteur = haut[0] - bas[0];
  if (hauteur.Norme() > 0) donnees.fAxe = hauteur * (1 / hauteur.Norme());
  donnees.fMasque = masque;
  fBase->DoToAll(&ModifElem, &donnees);
  fBase->Unlock();
  masque->~EqListe();
  // The replay follows the automatic replay setting, not whether new elements keep their
  // histories: a frame keeps its history either way and follows its opening only through it.
  if (donnees.fNbAppels > 0) {
    PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
    const uint8_t rejouer = prefs != nullptr && prefs->fPrefSnap != nullptr
                                ? prefs->fPrefSnap->fOption[PrefSnap::kHistoriqueAuto]
                                : 0;
    fBase->ExecuteAllHistorique(rejouer);
  }
  return statut;
}
