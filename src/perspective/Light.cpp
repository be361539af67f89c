// Light sources and shadows. Outline of the shadow pass (all its records live in two temporary
// blocks, never in the perspective arena, and are given back before it returns):
//   1. the result group is copied into a first block and emptied; it receives the parts below;
//   2. a second block holds, one after the other: the volumes' masks seen from the source (a list
//      answering '__CA' behind a fixed '__PA' entry), the group of what the clip hides (or the
//      whole copy when the clip is empty; what the clip leaves visible goes straight to the result
//      in the clip colour), and the group of what the shadow masks hide;
//   3. what the masks leave visible joins the result in the clear colour, then the shadowed parts
//      as one group in the shadow colour.
// A block refused, too small, or a step that fails leaves the result whole and simply lit.
#include "perspective/Light.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "foundation/BilanPers.h"
#include "foundation/TObject.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PrmMasque.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/VolBloc.h"
#include "hiddenline/VolConvexe.h"
#include "hiddenline/VolPers.h"
#include "params/PersParam.h"
#include "perspective/Heliodon.h"

namespace {

void Bug(int32_t code, int32_t ligne) {
  gBilanPers.SetBug(code, ligne, "Source/S2/Pers/S/PersApel", "Light");
}

PVec3 SansObservateur() {
  PVec3 e;
  e.Init();
  return e;
}

// The volumes seen from the light: what a volume hides from it is in its shadow. The faces turned
// to the light keep their own points lit: the planes' visible side grows by the gap.
class PrmOmbre final : public PrmMasque {
 public:
  PrmOmbre(const PVec3& source, EqListe* liste) : fListe(liste) { fSource.Init(source); }
  PVec3 GetObs() override { return fSource; }
  EqListe* GetMasque() override { return fListe; }
  bool IsCacheInt() override { return true; }
  int32_t GetGenreSFace() override { return 1; }
  int32_t GetGenreFace() override { return 1; }

 private:
  PVec3 fSource;
  EqListe* fListe;
};

uint32_t Arrondi8(uint32_t n) { return (n + 7u) & ~7u; }

// The source copied back into the emptied result, simply lit.
void Restituer(PersGroupe& source, PersGroupe& resultat) {
  resultat.Init(source);
  resultat.LumiereSimple();
}

}  // namespace

// ============================== set-ups ==============================

void Light::Init() {
  fSource.Init();
  RAZClip();
  fCouleurClip.InitNoColor();
  fCouleurOmbre.InitNoColor();
  fCouleurClaire.InitNoColor();
}

void Light::Init(const Light& autre) {
  fSource.Init(autre.fSource);
  RAZClip();
  if (EqListe* l = autre.fClip; l != nullptr && !l->EstVide()) {
    // The other's members after its own fixed entry.
    EqPers* m = l->GetFirst();
    for (int32_t i = 1; i < l->GetNbElem(); ++i, m = l->GetNext(m)) fClip->Ajoute(*m);
  }
  fCouleurClip = autre.fCouleurClip;
  fCouleurOmbre = autre.fCouleurOmbre;
  fCouleurClaire = autre.fCouleurClaire;
}

void Light::InitInfini(const XVecteur3& d) {
  fSource.Init(d);
  RAZClip();
  SetGrisClip();
  SetNoirOmbre();
  fCouleurClaire.InitNoColor();
}

void Light::InitTest() {
  fSource.Init(XVecteur3(3, 2, 1));
  RAZClip();
  SetGrisClip();
  SetNoirOmbre();
  fCouleurClaire.InitObjetFixe();
}

void Light::InitAmbiante(const PFace4& f) {
  fSource.Init();
  SetClip(f);
  SetGrisClip();
  SetNoirOmbre();
  fCouleurClaire.InitNoColor();
}

void Light::InitSpot(const XPoint3& p, const XVecteur3& axe) {
  fSource.Init(p);
  SetClip(p, axe, kAngleSpot, kFacesSpot);
  SetGrisClip();
  SetNoirOmbre();
  fCouleurClaire.InitNoColor();
}

void Light::InitPonctuelle(const XPoint3& p) {
  fSource.Init(p);
  RAZClip();
  SetGrisClip();
  SetNoirOmbre();
  fCouleurClaire.InitNoColor();
}

void Light::InitPourcentages(const XVecteur3& d, int32_t ombre, int32_t claire) {
  InitTest();
  fSource.Init(d);
  fCouleurOmbre.InitAttenue(ombre);
  if (d.z < 0.0)
    fCouleurClaire = fCouleurOmbre;
  else
    fCouleurClaire.InitAmplifie(claire);
}

void Light::InitInfini(const XVecteur3& d, const PersParam& param) {
  Heliodon h;
  h.Init(param);
  InitPourcentages(d, h.GetAttenuationOmbre(), h.GetAttenuationClaire());
}

void Light::InitHeliodon(const PersParam& param) {
  Heliodon h;
  h.Init(param);
  InitHeliodon(h);
}

void Light::InitHeliodon(const Heliodon& h) {
  InitPourcentages(h.GetDirSoleil(), h.GetAttenuationOmbre(), h.GetAttenuationClaire());
}

void Light::InitHeliodon(const BDate& date, int32_t latitude, int32_t ombre, int32_t claire) {
  Heliodon h;
  h.Init(date, static_cast<double>(latitude), ombre, claire);
  InitHeliodon(h);
}

void Light::TransmetSource() {
  for (ColorLight* c : {&fCouleurClip, &fCouleurOmbre, &fCouleurClaire}) {
    c->SetPosition(fSource);
    c->SetRayon(100.0);
  }
}

// ============================== clip ==============================

void Light::RAZClip() {
  fClip = new (fZoneClip) EqListe;
  fClip->Init(kTailleClip, kCodeVI);
  fClip->AjouteFixe(kCodePA);
}

void Light::AddClip(EqListe& liste) {
  if (fClip == nullptr) RAZClip();
  fClip->Ajoute(liste);
}

void Light::AddClip(const PFace4& f) {
  if (fClip == nullptr) RAZClip();
  VolFac4 v;
  v.Init(f);
  v.CalculAntiEq(*fClip, SansObservateur());
}

void Light::AddClip(const PFace4& bas, const PFace4& haut) {
  if (fClip == nullptr) RAZClip();
  VolBloc v;
  v.Init(bas, haut);
  v.CalculAntiEqS(*fClip, SansObservateur());
}

void Light::SetClip(const PFace4& f) {
  RAZClip();
  AddClip(f);
}

void Light::SetClip(const PFace4& bas, const PFace4& haut) {
  RAZClip();
  AddClip(bas, haut);
}

void Light::SetClip(const XPoint3& sommet, const XVecteur3& axe, double angle, int32_t faces) {
  RAZClip();
  VolCone c;
  c.Init(sommet, axe, angle, 4);
  c.SetInfini();
  c.SetNbFace(faces);
  c.CalculAntiEq(*fClip, SansObservateur());
}

void Light::SetClip(const XVecteur3& axe, double angle, int32_t faces) {
  if (fSource.IsPoint())
    SetClip(fSource.GetXPoint(), axe, angle, faces);
  else
    RAZClip();
}

// ============================== shadows ==============================

uint32_t Light::GetTailleOmbrage(VolGroupe& volumes, PersGroupe& source) {
  return volumes.GetTailleMasque() + 7u * source.GetTaille();
}

// The copy is asked for the result group's room, then trimmed to what the result holds: a small
// result in a roomy group is shadowed as a large one is; only a group too small for the shadow
// work, or a block too small for its records, is lit simply.
void Light::Ombrer(VolGroupe& volumes, PersGroupe& resultat) {
  const uint32_t taille = resultat.GetTaille();
  const uint32_t demande = std::max(taille, resultat.GetTailleMax());
  TmpBuffer bloc;
  void* p = bloc.InitPossible(static_cast<int32_t>(std::min<uint32_t>(demande, INT32_MAX)));
  const uint32_t obtenu = p != nullptr ? static_cast<uint32_t>(bloc.GetTaille()) : 0u;
  if (p == nullptr || obtenu <= kTailleMini || obtenu < taille) {
    resultat.LumiereSimple();
    Bug(735, __LINE__);
    return;
  }
  auto* copie = new (p) PersGroupe;
  copie->Init(obtenu);
  copie->Init(resultat);
  copie->SetVraieTaille();
  resultat.Init();
  Ombrer(volumes, *copie, resultat);
}

void Light::Ombrer(VolGroupe& volumes, PersGroupe& source, PersGroupe& resultat) {
  const uint32_t demande = GetTailleOmbrage(volumes, source);
  TmpBuffer bloc;
  void* p = bloc.InitPossible(static_cast<int32_t>(demande));
  if (p == nullptr) {
    Restituer(source, resultat);
    Bug(730, __LINE__);
    return;
  }
  const uint32_t obtenu = static_cast<uint32_t>(bloc.GetTaille());
  if (obtenu < demande) Bug(729, __LINE__);
  if (obtenu <= kTailleMini) {
    Restituer(source, resultat);
    Bug(728, __LINE__);
    return;
  }
  if (!Ombrer(volumes, source, resultat, bloc)) {
    Restituer(source, resultat);
    Bug(0, __LINE__);
  }
}

bool Light::Ombrer(VolGroupe& volumes, PersGroupe& source, PersGroupe& resultat, TmpBuffer& bloc) {
  char* zone = static_cast<char*>(bloc.GetPtr());
  const uint32_t taille = static_cast<uint32_t>(bloc.GetTaille());
  EqListe* masque = CalculMasqueOmbre(volumes, zone, taille);
  if (masque == nullptr) {
    Bug(0, __LINE__);
    return false;
  }
  uint32_t pris = Arrondi8(masque->GetTaille());
  if (pris >= taille) {
    Bug(0, __LINE__);
    return false;
  }
  PersGroupe* aTester = CalculClipOmbre(source, resultat, zone + pris, taille - pris);
  if (aTester == nullptr) {
    Bug(0, __LINE__);
    return false;
  }
  pris += Arrondi8(aTester->GetTaille());
  if (pris + sizeof(PersGroupe) > taille) {
    Bug(0, __LINE__);
    return false;
  }
  auto* ombre = new (zone + pris) PersGroupe;
  ombre->Init(taille - pris);
  PersGroupe* eclaire = resultat.GetSGroupe();
  if (eclaire == nullptr) {
    Bug(0, __LINE__);
    return false;
  }
  aTester->PartieVisibleCache(*eclaire, *ombre, *masque);
  // The pieces start from their attribute's colour, so that a rule keeping the object's colour
  // (the clear rule of a spot or a point light) keeps that one rather than none.
  ombre->LumiereSimple();
  ombre->Colorer(fCouleurOmbre);
  eclaire->LumiereSimple();
  eclaire->Colorer(fCouleurClaire);
  resultat.AjouteLeSuivant();
  ombre->TestVide();
  if (ombre->GetNbElem() > 0) resultat.Ajoute(*ombre);
  return true;
}

EqListe* Light::CalculMasqueOmbre(VolGroupe& volumes, char* zone, uint32_t taille) {
  if (zone == nullptr || taille <= kTailleMini) {
    Bug(0, __LINE__);
    return nullptr;
  }
  auto* liste = new (zone) EqListe;
  liste->Init(taille, kCodeCA);
  liste->AjouteFixe(kCodePA);
  PrmOmbre prm(fSource, liste);
  if (!volumes.EstVide()) volumes.CalculMasque(prm);
  liste->SetVraieTaille();
  return liste;
}

PersGroupe* Light::CalculClipOmbre(PersGroupe& source, PersGroupe& resultat, char* zone,
                                   uint32_t taille) {
  if (zone == nullptr || taille <= kTailleMini) {
    Bug(0, __LINE__);
    return nullptr;
  }
  auto* g = new (zone) PersGroupe;
  g->Init(taille);
  if (fClip == nullptr || fClip->EstVide()) {
    g->Init(source);
  } else {
    PersGroupe* vu = resultat.GetSGroupe();
    if (vu == nullptr) {
      Bug(0, __LINE__);
      return nullptr;
    }
    source.PartieVisibleCache(*vu, *g, *fClip);
    vu->LumiereSimple();
    vu->Colorer(fCouleurClip);
    resultat.AjouteLeSuivant();
  }
  g->SetVraieTaille();
  return g;
}

void Light::Ombrer(PrmPers& prm) {
  if (prm.GetVolume() != nullptr && prm.GetObjet() != nullptr)
    Ombrer(*prm.GetVolume(), *prm.GetObjet());
}
