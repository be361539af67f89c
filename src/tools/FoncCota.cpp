// The dimension creation tools. The spans, values and the place of the dimension line are the
// dimension's own replay; the tools gather the references, write the histories, preview the
// dimension the pointer would give and add the result as one undo step.
#include "tools/FoncCota.h"

#include <cmath>

#include "app/TKivDoc.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "elements/drafting/CotationA.h"
#include "elements/drafting/CotationL.h"
#include "foundation/Messages.h"
#include "params/CotaParam.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "render/CalageBase.h"
#include "render/DessinElements.h"
#include "render/Projection.h"
#include "render/TDessin.h"

namespace {

// Text templates of the message list (the value fields that the dimension fills in, not messages).
constexpr int16_t kGabaritAngle = 15;
constexpr int16_t kGabaritDiametre = 16;
constexpr int16_t kGabaritRayon = 17;
constexpr int16_t kGabaritLineaire = 18;

// Dimension styles fixed by the command; -1 takes the parameter block's.
int16_t StyleCommande(uint32_t commande) {
  switch (commande) {
    case kCmdCotaChaineCumul: return 4;
    case kCmdCotaRayonInt: return 5;
    case kCmdCotaRayonExt: return 6;
    case kCmdCotaDiamInt: return 7;
    case kCmdCotaDiamExt: return 8;
    default: return -1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// FoncCota

FoncCota::FoncCota(uint32_t commande) : FonctionT(commande) {}

CotaParam* FoncCota::Param() const {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  return prefs != nullptr ? prefs->fCotaParam : nullptr;
}

bool FoncCota::GarderHistorique() const {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  CotaParam* p = Param();
  if (p != nullptr && p->fHistorique != 0) return true;
  return prefs != nullptr && prefs->fPrefSnap != nullptr &&
         prefs->fPrefSnap->fOption[PrefSnap::kHistorique] != 0;
}

double FoncCota::RayonCalage() const {
  PreferenceDoc* prefs = fDoc != nullptr ? fDoc->GetPrefs() : nullptr;
  TDessin* d = GetDessin();
  if (prefs == nullptr || prefs->fSelectParam == nullptr || d == nullptr) return 0.0;
  return prefs->fSelectParam->GetRayonCalage(d->GetNum(), d->GetDen());
}

PntC FoncCota::Normale() const {
  XPoint3 origine(0, 0, 0);
  XVecteur3 n(0, 0, 1);
  if (TDessin* d = GetDessin()) d->GetPlanTravail(origine, n);
  PntC r;
  r.Init(&n);
  return r;
}

CotationL* FoncCota::ConstruireL(uint32_t fn, const PntC* refs, int32_t nbRefs, uint32_t nbSous,
                                 uint32_t place, int16_t style, int16_t modele, int16_t* replay) {
  if (replay != nullptr) *replay = 0;
  CotaParam* p = Param();
  if (fBase == nullptr || p == nullptr || nbSous == 0) return nullptr;
  const uint32_t histo = Historique::GetTaille(static_cast<uint32_t>(nbRefs), 0);
  const uint32_t taille =
      static_cast<uint32_t>(sizeof(CotationL) + sizeof(SousCotL) * nbSous) + histo;
  if (place < taille) place = taille;
  fBase->Unlock();
  void* lieu = fBase->GetNouveau(place);
  ElemBase* e = lieu != nullptr ? ConstruireElem(lieu, kTypeCotationL) : nullptr;
  if (e == nullptr) {
    fBase->Unlock();
    return nullptr;
  }
  auto* c = static_cast<CotationL*>(e);
  c->ICotationL(fBase, p, nbSous);
  c->SetTaille(taille);
  c->SetTailleMax(place);
  c->SetStyleIndex(style >= 0 ? static_cast<uint32_t>(style)
                              : static_cast<uint32_t>(p->fStyle.GetValeur()));
  c->SetTexte(0, GetKivMessage(modele));
  Historique* h = nullptr;
  if (c->GetNewHistorique(&h, fn, static_cast<uint32_t>(nbRefs), 0) != 0 || h == nullptr) {
    fBase->Unlock();
    return nullptr;
  }
  for (int32_t i = 0; i < nbRefs; ++i) h->SetPntC(refs[i], static_cast<uint32_t>(i + 1));
  const int16_t statut = c->ExecuteHistos();
  if (replay != nullptr) *replay = statut;
  if (statut != 0) {
    fBase->Unlock();
    return nullptr;
  }
  // The replay may have changed the span count: the record is cut to what it holds now.
  const uint32_t fixe =
      static_cast<uint32_t>(sizeof(CotationL) + sizeof(SousCotL) * c->GetNbSousCotL());
  if (GarderHistorique()) {
    c->SetTaille(fixe + histo);
    c->SetTailleMax(fixe + histo);
  } else {
    c->EffaceHistorique(fixe);
  }
  return c;
}

uint32_t FoncCota::Ajouter(Cotation* c, uint8_t nouvelleEtape) {
  fBase->AjouterElement(c, nouvelleEtape, 0);
  const uint32_t id = c->GetID();
  if (id != 0) {
    if (TDessin* d = GetDessin()) TraceUneFamille(*c, d);
  }
  fBase->Unlock();
  return id;
}

void FoncCota::Apercu(Cotation* c) {
  if (TDessin* d = GetDessin()) {
    c->FlagON(kElemSeul);
    c->Trace(d);
  }
  fBase->Unlock();
}

// ---------------------------------------------------------------------------------------------
// FoncCrCotation

FoncCrCotation::FoncCrCotation(uint32_t commande) : FoncCota(commande) { fNbClicks = 3; }

CotationL* FoncCrCotation::CalculNewCotation(const PntC& placement) {
  const PntC refs[4] = {Normale(), GetPntC(1), GetPntC(2), placement};
  return ConstruireL(kFnCotL2Pt, refs, 4, 1, 0, -1, kGabaritLineaire);
}

void FoncCrCotation::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fEtape < 2 || fBase == nullptr) return;
  if (CotationL* c = CalculNewCotation(GetLastPntC())) Apercu(c);
}

int16_t FoncCrCotation::Do() {
  fEtape = 0;
  CotationL* c = CalculNewCotation(GetPntC(3));
  return c != nullptr && Ajouter(c, 1) != 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------------------------
// FoncCrCotAuto

FoncCrCotAuto::FoncCrCotAuto(uint32_t commande) : FoncCota(commande) { fNbClicks = 3; }

int16_t FoncCrCotAuto::IFonction(TKivDoc* doc, uint32_t commande) {
  const int16_t r = Fonction::IFonction(doc, commande);
  if (r != 0) return r;
  if (fBase == nullptr) return -1;
  // The room every automatic dimension is built in; without it the tool cannot work.
  fBase->Unlock();
  void* lieu = fBase->GetNouveau(kPlaceCotationAuto);
  fBase->Unlock();
  return lieu != nullptr ? 0 : -1;
}

CotationL* FoncCrCotAuto::CalculNewCotation(uint32_t fn, const PntC& placement, int16_t* replay) {
  const PntC refs[4] = {Normale(), GetPntC(1), GetPntC(2), placement};
  return ConstruireL(fn, refs, 4, 1, kPlaceCotationAuto, -1, kGabaritLineaire, replay);
}

int16_t FoncCrCotAuto::Refus(int16_t replay) {
  if (replay != CotationL::kMoinsDeDeuxCroisements) return -1;
  if (fDoc != nullptr)
    fDoc->AfficheMessageSon(0x40000, "%s", GetKivMessage(kMessageCotaSansCroisements));
  return 0;
}

void FoncCrCotAuto::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fEtape < 2 || fBase == nullptr) return;
  if (CotationL* c = CalculNewCotation(fCommande, GetLastPntC())) Apercu(c);
}

int16_t FoncCrCotAuto::Do() {
  fEtape = 0;
  int16_t replay = 0;
  CotationL* c = CalculNewCotation(fCommande, GetPntC(3), &replay);
  if (c == nullptr) return Refus(replay);
  return Ajouter(c, 1) != 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------------------------
// FoncCrCotAuto3

FoncCrCotAuto3::FoncCrCotAuto3(uint32_t commande)
    : FoncCrCotAuto(commande), fVariante(commande == kCmdCotaAuto3Visible ? 1 : 0) {}

uint32_t FoncCrCotAuto3::FonctionNiveau() const {
  switch (fNiveau) {
    case 1: return fVariante != 0 ? kFnCotLAutoVisible : kFnCotLAuto;
    case 2: return fVariante != 0 ? kFnCotLAutoVisibleSO : kFnCotLAutoSO;
    default: return kFnCotLHorsTout;
  }
}

void FoncCrCotAuto3::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fEtape < 2 || fBase == nullptr) return;
  if (CotationL* c = CalculNewCotation(FonctionNiveau(), GetLastPntC())) Apercu(c);
}

int16_t FoncCrCotAuto3::Do() {
  // Levels 2 and 3 join the user step of level 1, so one undo removes the three.
  int16_t replay = 0;
  CotationL* c = CalculNewCotation(FonctionNiveau(), GetPntC(3), &replay);
  const bool fait = c != nullptr && Ajouter(c, fNiveau == 1 ? 1 : 0) != 0;
  // A level that could not be built is offered again on the next click.
  if (!fait) {
    fEtape = fNiveau == 1 ? 0 : 2;
    return c == nullptr ? Refus(replay) : -1;
  }
  if (fNiveau < 3) {
    ++fNiveau;
    fEtape = 2;
  } else {
    fNiveau = 1;
    fEtape = 0;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// FoncCrCotChaine

FoncCrCotChaine::FoncCrCotChaine(uint32_t commande)
    : FoncCota(commande), fTotale(commande == kCmdCotaChaineTotale ? 1 : 0) {
  fNbClicks = 1;
}

void FoncCrCotChaine::Fin() {
  if (fTotale == 2) fTotale = 1;
  fEtape = 0;
  fNbClicks = 1;
  fMemePoint = 0;
}

// Outline: a placing point beside the chain (not past its last point L, seen from the first) puts
// the dimension line through it along the chain, from the first point to the last, projected on
// the working plane. Past L, the way from L to the placing point P turns the measuring direction:
// it is perpendicular to it in the working plane, (P - L) ^ normal, both at length 1000 before the
// product and the result brought to 1000; the two meet when P lies square to the chain at L. The
// replay projects every chain point onto the dimension line through P along that direction.
bool FoncCrCotChaine::DirectionDeLaChaine(const XPoint3& p, XVecteur3* direction) const {
  if (fBase == nullptr || fPoints.size() < 2) return false;
  XPoint3 premier, l;
  fPoints.front().GetPt(&premier, fBase);
  fPoints.back().GetPt(&l, fBase);
  fBase->Unlock();
  XVecteur3 n = Normale().GetVecStocke();
  XVecteur3 w = l - premier;
  if (!n.EstVide()) w = w - n * ((w * n) / (n * n));
  if (w.EstVide() || (p - l) * w > 0.0) return false;
  w.Normer(1000.0);
  if (direction != nullptr) *direction = w;
  return true;
}

bool FoncCrCotChaine::AvecContrainte(XPoint2& point) {
  // Along the chain the direction is fixed: the placing point stays where it is clicked.
  if (fNbClicks != 3) return true;
  TDessin* d = GetDessin();
  Projection* proj = d != nullptr ? d->GetProj() : nullptr;
  return proj == nullptr || !DirectionDeLaChaine(proj->Saisie(point), nullptr);
}

CotationL* FoncCrCotChaine::CalculNewCotation(const PntC& placement) {
  if (fBase == nullptr || fPoints.size() < 2) return nullptr;
  XPoint3 l, p;
  fPoints.back().GetPt(&l, fBase);
  placement.GetPt(&p, fBase);
  fBase->Unlock();
  if (l == p) return nullptr;
  const PntC normale = Normale();
  XVecteur3 dir;
  if (!DirectionDeLaChaine(p, &dir)) {
    XVecteur3 n = normale.GetVecStocke();
    XVecteur3 v = p - l;
    v.Normer(1000.0);
    n.Normer(1000.0);
    dir = v ^ n;
    if (dir.Norme() == 0.0) return nullptr;
    dir.Normer(1000.0);
  }
  PntC direction;
  direction.Init(&dir);

  std::vector<PntC> refs;
  refs.reserve(fPoints.size() + 3);
  refs.push_back(normale);
  refs.push_back(direction);
  refs.insert(refs.end(), fPoints.begin(), fPoints.end());
  refs.push_back(placement);
  const int16_t style = StyleCommande(fCommande);
  const uint32_t fn = fCommande == kCmdCotaChaineCumul ? kFnCotLChaineCumul : kFnCotLChaine;
  return ConstruireL(fn, refs.data(), static_cast<int32_t>(refs.size()),
                     static_cast<uint32_t>(fPoints.size() - 1), 0, style, kGabaritLineaire);
}

int16_t FoncCrCotChaine::Do() {
  if (fNbClicks == 1) {
    fPoints.clear();
    fPoints.push_back(GetPntC(1));
    fNbClicks = 2;
    return 0;
  }
  if (fNbClicks == 2) {
    XPoint3 avant, maintenant;
    GetPnt3(&avant, 1);
    GetPnt3(&maintenant, 2);
    if (avant == maintenant) {
      // The last point clicked again: the chain is complete, the next click places it.
      fNbClicks = 3;
      return 0;
    }
    fPoints.push_back(GetPntC(2));
    fEtape = 1;
    fMemePoint = 1;
    // Every click reaches Do: the last one stays as the previous click.
    if (!fClicks.empty()) fClicks.erase(fClicks.begin());
    return 0;
  }
  int16_t r = -1;
  if (CotationL* c = CalculNewCotation(GetPntC(3))) r = Ajouter(c, 1) != 0 ? 0 : -1;
  if (fTotale == 1) {
    // The overall span: the first and the last points, placed by the next click, the constraint
    // measured from the last point again.
    if (fPoints.size() > 2) fPoints.erase(fPoints.begin() + 1, fPoints.end() - 1);
    fTotale = 2;
    fEtape = 2;
    fLastClickPntC = GetPntC(2);
    return 0;
  }
  Fin();
  return r;
}

void FoncCrCotChaine::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fBase == nullptr || fPoints.empty()) return;
  if (fNbClicks == 2) {
    TDessin* d = GetDessin();
    if (d == nullptr) return;
    std::vector<XPoint3> sommets(fPoints.size() + 1);
    GetLastPntC().GetPt(&sommets[0], fBase);
    for (size_t k = 0; k < fPoints.size(); ++k)
      fPoints[fPoints.size() - 1 - k].GetPt(&sommets[k + 1], fBase);
    fBase->Unlock();
    d->StartPath();
    for (size_t j = 0; j + 1 < sommets.size(); ++j)
      d->DrawSeg(sommets[j].x, sommets[j].y, sommets[j].z, sommets[j + 1].x, sommets[j + 1].y,
                 sommets[j + 1].z);
    d->EndPath();
  } else if (fNbClicks == 3 && fEtape >= 2) {
    if (CotationL* c = CalculNewCotation(GetLastPntC())) Apercu(c);
  }
}

// ---------------------------------------------------------------------------------------------
// FoncCrCotRadial

FoncCrCotRadial::FoncCrCotRadial(uint32_t commande) : FoncCota(commande) { fNbClicks = 2; }

int16_t FoncCrCotRadial::Do1() {
  if (fBase == nullptr) return 0;
  XPoint3 a = GetLastPnt3();
  ElemBase* e = ChercherUn(*fBase, &a, RayonCalage(), 0x7E0, CercleSeul);
  const uint32_t id = e != nullptr ? e->GetID() : 0;
  fBase->Unlock();
  if (id == 0) {
    // No circle: the click is ignored.
    fEtape = 0;
    return 0;
  }
  PntC cercle;
  cercle.Init(eSurElement, &a, id, 0, 0, 0);
  SetPntC(cercle, 1);
  fLastClickPntC = cercle;
  return 0;
}

CotationL* FoncCrCotRadial::CalculNewCotation(const PntC& placement) {
  const PntC refs[3] = {Normale(), GetPntC(1), placement};
  const bool diametre = fCommande == kCmdCotaDiamInt || fCommande == kCmdCotaDiamExt;
  return ConstruireL(fCommande, refs, 3, 1, 0, StyleCommande(fCommande),
                     diametre ? kGabaritDiametre : kGabaritRayon);
}

void FoncCrCotRadial::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fEtape != 1 || fBase == nullptr) return;
  if (CotationL* c = CalculNewCotation(GetLastPntC())) Apercu(c);
}

int16_t FoncCrCotRadial::Do() {
  fEtape = 0;
  CotationL* c = CalculNewCotation(GetPntC(2));
  return c != nullptr && Ajouter(c, 1) != 0 ? 0 : -1;
}

// ---------------------------------------------------------------------------------------------
// FoncCrCotAngle

FoncCrCotAngle::FoncCrCotAngle(uint32_t commande) : FoncCota(commande) { fNbClicks = 5; }

Cotation* FoncCrCotAngle::CalculNewCotation(const PntC& p4, const PntC& p5) {
  CotaParam* p = Param();
  if (fBase == nullptr || p == nullptr) return nullptr;
  constexpr uint32_t kNbRefs = 6;
  const uint32_t taille =
      static_cast<uint32_t>(sizeof(CotationA)) + Historique::GetTaille(kNbRefs, 0);
  fBase->Unlock();
  void* lieu = fBase->GetNouveau(taille);
  ElemBase* e = lieu != nullptr ? ConstruireElem(lieu, kTypeCotationA) : nullptr;
  if (e == nullptr) {
    fBase->Unlock();
    return nullptr;
  }
  auto* c = static_cast<CotationA*>(e);
  c->ICotationA(fBase, p);
  c->SetTaille(taille);
  c->SetTailleMax(taille);
  c->SetStyleIndex(static_cast<uint32_t>(p->fStyle.GetValeur()));
  c->SetTexte(GetKivMessage(kGabaritAngle));
  Historique* h = nullptr;
  if (c->GetNewHistorique(&h, kFnCotA, kNbRefs, 0) != 0 || h == nullptr) {
    fBase->Unlock();
    return nullptr;
  }
  const PntC refs[kNbRefs] = {Normale(), GetPntC(1), GetPntC(2), GetPntC(3), p4, p5};
  for (uint32_t i = 0; i < kNbRefs; ++i) h->SetPntC(refs[i], i + 1);
  if (c->ExecuteHistos() != 0) {
    fBase->Unlock();
    return nullptr;
  }
  if (!GarderHistorique()) c->EffaceHistorique(static_cast<uint32_t>(sizeof(CotationA)));
  return c;
}

void FoncCrCotAngle::Reticule(XPoint3& point) {
  Fonction::Reticule(point);
  if (fBase == nullptr || fEtape < 3) return;
  Cotation* c = fEtape == 3 ? CalculNewCotation(GetLastPntC(), GetLastPntC())
                            : CalculNewCotation(GetPntC(4), GetLastPntC());
  if (c != nullptr) Apercu(c);
}

int16_t FoncCrCotAngle::Do() {
  fEtape = 0;
  Cotation* c = CalculNewCotation(GetPntC(4), GetPntC(5));
  return c != nullptr && Ajouter(c, 1) != 0 ? 0 : -1;
}
