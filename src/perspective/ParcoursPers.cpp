// The walk: start-up, the two size passes, the element pass and one whole run.
//
// A run that lacks room: the records that did not fit are dropped by the groups and lists that
// refuse them, each with its anomaly. Rather than hand back a picture with holes in it, the run
// counts those refusals during its element pass; when there were any, it is made again once with
// the three areas doubled, and if room still lacks the partial result is kept and the run says so.
#include "perspective/ParcoursPers.h"

#include <algorithm>
#include <functional>
#include <new>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "foundation/BilanPers.h"
#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/XPlan.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/VolPers.h"
#include "hiddenline/ServicesPers.h"
#include "hiddenline/TableM.h"
#include "perspective/ActionBDD.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersApel";

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "BaseDD"); }

// The anomalies of a record refused for lack of room: area layout, mask lists, output groups,
// volume groups and holes, and the sub-groups of the conversions.
constexpr int32_t kCodesPlace[] = {
    11,  12,  16,  17,  19,  20,  22,  52,  64,  100, 101, 102, 106, 108, 114, 115, 220, 221,
    222, 272, 274, 275, 276, 278, 279, 280, 282, 283, 285, 287, 296, 299, 300, 301, 302, 303,
    328, 329, 330, 332, 336, 387, 389, 391, 393, 395, 397, 562, 563, 570, 571, 578, 583, 584,
    627, 628, 785, 786, 791, 820, 827, 828, 867};

int32_t NbManques() {
  int32_t n = 0;
  for (int k = 0; k < gBilanPers.GetNbType(); ++k)
    if (std::find(std::begin(kCodesPlace), std::end(kCodesPlace), gBilanPers.GetCode(k)) !=
        std::end(kCodesPlace))
      n += gBilanPers.GetNombre(k);
  return n;
}

// The needs of an admitted element and its family, raised by a tenth; a family head adds one group.
void FMAJTaillesC(ElemBase& e, PrmPers& prm, bool racine) {
  const uint32_t v0 = prm.GetTailleVolume(), m0 = prm.GetTailleMasque(), o0 = prm.GetTailleObjet();
  e.MAJTaillesC(prm);
  if (prm.GetTailleVolume() == v0 && prm.GetTailleMasque() == m0 && prm.GetTailleObjet() == o0) {
    // An element kind without its own rule: its estimates as they stand. In a section its objects
    // come once per domain its box meets, in a block of their own.
    const int32_t coupe = e.GetTailleMasqueCoupe(prm), masque = e.GetTailleMasque(prm);
    const bool section = !prm.IsCacheSansCoupe() && prm.ExistePlanCoupe();
    const int32_t objets = section ? e.GetTailleObjCoupe(prm) : e.GetTailleObj(prm);
    prm.MAJTailles(static_cast<uint32_t>(e.GetTailleVolume(prm)),
                   static_cast<uint32_t>(std::max(coupe, masque)),
                   static_cast<uint32_t>(objets) + PersGroupe::EvalueTaille());
  }
  if (e.IsChefDeFamille()) prm.MAJTailles(0, 0, PersGroupe::EvalueTaille());
  for (ElemBase* c : EnfantsDe(&e)) FMAJTaillesC(*c, prm, false);
  if (racine)
    prm.MAJTailles((prm.GetTailleVolume() - v0) / 10, (prm.GetTailleMasque() - m0) / 10,
                   (prm.GetTailleObjet() - o0) / 10);
}

bool Admis(ElemBase* e, PrmPers& prm) {
  return e != nullptr && IsGoodForPers(*e, prm.GetClip(), !prm.IsOnlySelect());
}

// The element and its whole family in the box.
void AjouteEncombrement(ElemBase& e, Envelope& boite) {
  XPoint3 min, max;
  if (e.GetEncombrement(&min, &max)) boite.Ajoute(min, max);
  for (ElemBase* c : EnfantsDe(&e)) AjouteEncombrement(*c, boite);
}

// A place in the volume group: member i at v (v the group's end when i is its count).
struct Curseur {
  int32_t i = 0;
  VolPers* v = nullptr;
};

// The box of what the main list's members from `premier` on stand for: the volumes the element
// added from `premierVolume` on and the element's family. A member of an element that gives no
// box keeps a new one: every object meets it. The cursor follows the volume group's end, so that
// each volume is read once.
void NoteBoites(PrmPers& prm, ElemBase& e, int32_t premier, int32_t premierVolume, Curseur& c) {
  std::vector<Envelope>* boites = prm.GetBoitesMasque();
  EqListe* liste = prm.GetMasque();
  VolGroupe* volumes = prm.GetVolume();
  if (boites == nullptr || liste == nullptr) return;
  Envelope boite;
  if (volumes != nullptr) {
    if (c.v == nullptr || c.i > premierVolume) c = Curseur{0, volumes->GetFirst()};
    for (; c.i < premierVolume; ++c.i) c.v = volumes->GetNext(c.v);
    for (; c.i < volumes->GetNbElem(); ++c.i, c.v = volumes->GetNext(c.v)) {
      const Envelope b = c.v->GetVolume();
      if (b.EstPrete()) boite.Ajoute(b);
    }
  }
  const int32_t nb = liste->GetNbElem();
  if (nb <= premier) return;
  if (boite.EstPrete()) AjouteEncombrement(e, boite);
  boites->resize(static_cast<size_t>(premier), Envelope());
  boites->resize(static_cast<size_t>(nb), boite);
}

void DoPers(BaseDD& base, ActionBDD& action, PrmPers& prm) {
  action.InitGrisaille();
  const uint32_t n = base.GetNbElem();
  bool arret = false;
  if (std::vector<Envelope>* boites = prm.GetBoitesMasque()) boites->clear();
  Curseur curseur;
  for (uint32_t i = 1; i <= n; ++i) {
    if (KbArret()) {
      arret = true;
      break;
    }
    ElemBase* e = base.GetElemBase(i);
    if (!Admis(e, prm)) continue;
    const uint32_t avant = action.GetTailleObjet();
    const uint32_t estime = action.GetTailleObjet(*e);
    const int32_t masques = prm.GetMasque() != nullptr ? prm.GetMasque()->GetNbElem() : 0;
    const int32_t volumes = prm.GetVolume() != nullptr ? prm.GetVolume()->GetNbElem() : 0;
    action.ActionObj(*e);
    NoteBoites(prm, *e, masques, volumes, curseur);
    prm.OublieVolumes();
    if (prm.GetSuivi() != nullptr && (*prm.GetSuivi()) && i % 256 == 0)
      (*prm.GetSuivi())(static_cast<double>(i) / static_cast<double>(n));
    if (action.GetTailleObjet() > avant + estime) Bug(691, __LINE__);
  }
  action.Cliper();
  base.Unlock();
  if (!arret) action.TermineGrisaille();
}

}  // namespace

int16_t InitPers() {
  gBilanPers.Init();
  const int16_t r = InitBufferPers();
  if (r != 0) return r;
  LPlan::InitEcart(30);
  XPlan::InitEcart(0.1);
  PVL::InitEpsilon(50);
  PVX::InitEpsilon(2.0);
  ModifAttribut::GrisailleStandard();
  return 0;
}

void FinPers() { DeleteBufPers(); }

int32_t GetTaillePers(BaseDD& base, PrmPers& prm) {
  prm.RAZTailles();
  int32_t compte = 0;
  // Volumes that do not outlive their element need the room of the largest family only.
  uint32_t famille = 0;
  if (!prm.IsRien()) {
    const uint32_t n = base.GetNbElem();
    for (uint32_t i = 1; i <= n; ++i) {
      ElemBase* e = base.GetElemBase(i);
      if (!Admis(e, prm)) continue;
      const uint32_t v0 = prm.GetTailleVolume();
      FMAJTaillesC(*e, prm, true);
      if (!prm.GardeVolumes()) famille = std::max(famille, prm.RameneTailleVolume(v0));
      ++compte;
    }
  }
  prm.MAJTaiVol(famille);
  prm.AjusteTailles();
  base.Unlock();
  return compte;
}

uint32_t GetTailleEltPers(BaseDD& base, PrmPers& prm) {
  ActionBDD action;
  action.Init(&prm);
  if (prm.IsCacheSansCoupe()) {
    action.SetPers();
  } else if (prm.ExistePlanCoupe()) {
    action.SetCoupe();
  } else {
    Bug(690, __LINE__);
    action.SetPers();
  }
  action.InitTailleObjet();
  if (!prm.IsRien()) {
    const uint32_t n = base.GetNbElem();
    for (uint32_t i = 1; i <= n && !KbArret(); ++i) {
      ElemBase* e = base.GetElemBase(i);
      if (Admis(e, prm)) action.MAJTailleObjet(*e);
    }
  }
  base.Unlock();
  return action.TermineTailleObjet();
}

void GetEltPers(BaseDD& base, PrmPers& prm) {
  if (prm.IsRien()) return;
  if (!prm.IsObjet()) {
    Bug(692, __LINE__);
    return;
  }
  ActionBDD action;
  action.Init(&prm);
  if (prm.IsCacheSansCoupe()) {
    action.SetPers();
  } else if (prm.ExistePlanCoupe()) {
    action.SetCoupe();
  } else {
    Bug(693, __LINE__);
    action.SetPers();
  }
  DoPers(base, action, prm);
}

namespace {

// The objects pass over the admitted elements, each through f; the grey shading unless stopped.
void PasseObjets(BaseDD& base, PrmPers& prm, int32_t code,
                 const std::function<void(ElemBase&)>& f) {
  if (prm.IsRien()) return;
  if (!prm.IsObjet()) {
    Bug(code, __LINE__);
    return;
  }
  prm.UnSetObsInStone();
  const uint32_t n = base.GetNbElem();
  bool arret = false;
  for (uint32_t i = 1; i <= n; ++i) {
    if (KbArret()) {
      arret = true;
      break;
    }
    ElemBase* e = base.GetElemBase(i);
    if (Admis(e, prm)) f(*e);
  }
  base.Unlock();
  if (!arret) prm.AppliqueGrisaille();
}

}  // namespace

void GetObj(BaseDD& base, PrmPers& prm) {
  const uint8_t tous = prm.IsOnlySelect() ? 0 : 1;
  PasseObjets(base, prm, 531, [&](ElemBase& e) { e.FCreeObj(prm, tous); });
}

void GetObjMasqueSansCoupe(BaseDD& base, PrmPers& prm) {
  const uint8_t tous = prm.IsOnlySelect() ? 0 : 1;
  PasseObjets(base, prm, 530,
              [&](ElemBase& e) { e.FCreeObjMasque(prm, prm.GetClip(), tous); });
}

void GetObjMasque(BaseDD& base, PrmPers& prm) {
  if (prm.IsRien()) return;
  if (!prm.IsObjet()) {
    Bug(532, __LINE__);
    return;
  }
  if (prm.IsCacheSansCoupe()) return GetObjMasqueSansCoupe(base, prm);
  if (!prm.ExistePlanCoupe()) {
    Bug(533, __LINE__);
    return GetObjMasqueSansCoupe(base, prm);
  }
  const uint8_t tous = prm.IsOnlySelect() ? 0 : 1;
  PasseObjets(base, prm, 532,
              [&](ElemBase& e) { e.FCreeObjMasqueCoupe(prm, prm.GetClip(), tous); });
}

// A block large enough is kept: its pages are already the process's, so a run after the first
// does not pay for them again.
bool ArenePers::Reserve(uint32_t octets) {
  if (fZone != nullptr && fCapacite >= octets) {
    fTaille = octets;
    return true;
  }
  fZone.reset(new (std::nothrow) uint64_t[octets / 8 + 1]);
  fCapacite = fTaille = fZone ? octets : 0;
  return fZone != nullptr;
}

int16_t CalculAvecReprise(PrmPers& prm, ArenePers& arene, const std::function<void()>& passe) {
  int16_t resultat = kPersFait;
  for (int32_t essai = 0; essai < 2; ++essai) {
    if (essai == 1) prm.DoubleTailles();
    if (!arene.Reserve(prm.GetTaillePlace())) return kPersSansMemoire;
    prm.SetPlace(arene.fZone.get(), arene.fTaille);
    const int32_t manques = NbManques();
    passe();
    if (KbArret()) return kPersArret;
    if (NbManques() == manques) return kPersFait;
    resultat = kPersTropPetit;
  }
  return resultat;
}

int16_t CalculPers(BaseDD& base, PrmPers& prm, ArenePers& arene, int32_t* nombre, bool visible) {
  const int32_t raccourcis = PersIncomplet::GetNb();
  std::vector<Envelope> boites;
  prm.SetBoitesMasque(&boites);
  const int32_t compte = GetTaillePers(base, prm);
  if (nombre != nullptr) *nombre = compte;
  int16_t resultat = CalculAvecReprise(prm, arene, [&] { GetEltPers(base, prm); });
  if (resultat != kPersArret && resultat != kPersSansMemoire) {
    if (visible) prm.CalculVisible();
    if (KbArret()) resultat = kPersArret;
    // Lists shortened for lack of pool room leave a partial picture, said as such.
    else if (PersIncomplet::GetNb() != raccourcis) resultat = kPersTropPetit;
  }
  prm.SetBoitesMasque(nullptr);
  return resultat;
}

int16_t CalculPersDocument(BaseDD& base, PrmPers& prm, const std::function<char*(uint32_t)>& arene,
                           const std::function<void(int32_t, double)>& etape, int32_t* nombre,
                           bool visible) {
  // The lists this run shortens for lack of pool room (the count is not reset here: a placed
  // drawing computed inside a run shares its pools).
  const int32_t raccourcis = PersIncomplet::GetNb();
  std::vector<Envelope> boites;
  // The element pass advances step 1, the visibility pass step 2.
  int32_t courante = 1;
  const std::function<void(double)> suivi = [&](double part) {
    if (etape && part > 0.0) etape(courante, part);
  };
  // The context keeps neither once the run is over.
  struct Rend {
    PrmPers& prm;
    ~Rend() {
      prm.SetBoitesMasque(nullptr);
      prm.SetSuivi(nullptr);
    }
  } rend{prm};
  prm.SetBoitesMasque(&boites);
  prm.SetSuivi(&suivi);
  const int32_t compte = GetTaillePers(base, prm);
  if (nombre != nullptr) *nombre = compte;
  if (KbArret()) return kPersArret;
  const uint32_t taille = prm.GetTaillePlace();
  char* place = arene(taille);
  if (place == nullptr) return kPersSansMemoire;
  prm.SetPlace(place, taille);
  if (KbArret()) return kPersArret;
  GetEltPers(base, prm);
  prm.AppliqueClippingConique();
  if (KbArret()) return kPersArret;
  courante = 2;
  if (etape) etape(2, 0.0);
  if (visible) prm.CalculVisible();
  if (etape) etape(3, 0.0);
  if (KbArret()) return kPersArret;
  return PersIncomplet::GetNb() != raccourcis ? static_cast<int16_t>(kPersTropPetit)
                                              : static_cast<int16_t>(kPersFait);
}
