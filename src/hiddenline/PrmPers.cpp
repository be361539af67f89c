// The working context of a calculation: section answers, size totals, arena layout, nested steps.
#include "hiddenline/PrmPers.h"

#include <cmath>
#include <new>

#include "foundation/BilanPers.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PasseVisible.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/SizePers.h"
#include "hiddenline/VolBloc.h"
#include "hiddenline/VolConvexe.h"
#include "hiddenline/VolPers.h"
#include "params/PersParam.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PersApel";

// Only records the code and line in gBilanPers. It does not stop anything, so each caller returns
// or falls back by itself.
void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "PrmPers"); }

}  // namespace

// ---- defaults ----

void PrmPers::Init() {
  InitSaufCoupe();
  fCoupe.Init();
}

// Puts the run back to its defaults while leaving fCoupe and fClipConique as they are. The object,
// volume, mask and clip pointers are simply forgotten, with nothing freed here, because SetPlace
// builds its groups inside memory the caller supplies.
void PrmPers::InitSaufCoupe() {
  RAZTailles();
  fObs.Init();
  fObjet = nullptr;
  fVolume = nullptr;
  fMasque = nullptr;
  fClip = nullptr;
  // The order is segments, faces, circles, points, so faces alone start switched off.
  fFiltre.SetAll(1, 0, 1, 1);
  fFiltre.SetCouleurSegVariable();
  fFiltre.SetCouleurFacVariable();
  fFiltre.SetOnlySelect(0);
  fCacheInt = 1;
  fGenreFace = 0;
  fGenreBord = 0;
  fCacheCoupe = 0;
  fOmbrage = 0;
  fObsInStone = 0;
  fGrisaille.InitGrisaille();
}

// Copies a whole context except two members that stay with the receiver: the section switch and
// the conic clip pointer. That pointer can lead into the block's own fZoneClipConique, so a bare
// assignment would leave it aiming at storage inside autre.
void PrmPers::Init(const PrmPers& autre) {
  if (&autre == this) return;
  EqListe* const conique = fClipConique;
  const uint8_t cacheCoupe = fCacheCoupe;
  *this = autre;
  fClipConique = conique;
  fCacheCoupe = cacheCoupe;
}

void PrmPers::Init(const PersParam& param) {
  Init();
  // Options 3 and 4 are the circles and points switches.
  fFiltre.SetAll(param.fSegments, param.fFaces, param.fOption3, param.fOption4);
  // Only the exact value 1 fixes the line colour; any other value leaves it variable.
  if (param.fMonochrome == 1) {
    fFiltre.SetCouleurSegFixe(param.fCouleurTrait.GetValeur());
  } else {
    fFiltre.SetCouleurSegVariable();
  }
  SetGrisaille(param.fCouleurOmbrage);
  fFiltre.SetOnlySelect(param.fSelection);
}

void PrmPers::SetGrisaille(const EULong& couleur) {
  fGrisaille.SetAttribut();
  fGrisaille.SetFlagsVariable();
  fGrisaille.SetCouleurFixe(couleur.GetValeur());
}

// ---- conic clip ----

void PrmPers::InitClipConique() {
  // The list is built in place inside the block's own bytes, so there is no heap allocation to
  // release, and a second call rebuilds it over the first.
  auto* l = new (fZoneClipConique.fOctets) EqListe;
  l->Init(kTailleClipConique, kCodeCA);
  l->AjouteFixe(kCodePA);
  fClipConique = l;
}

// Builds the viewing pyramid of a perspective: a square centred on cible, perpendicular to the
// line of sight, whose sides and the eye give the clip planes. The angle is in radians and spans
// the middles of two opposite sides, not the diagonal. At distance 10 with an angle of pi/2, h is
// 10 * tan(pi/4) = 10, so the square has sides of 20.
void PrmPers::InitClipConique(const XPoint3& oeil, const XPoint3& cible, double angle) {
  InitClipConique();
  const XVecteur3 d = cible - oeil;
  XVecteur3 cote, haut;
  // A vertical line of sight makes the product with the Z axis null, leaving no direction to
  // scale, so fixed horizontal axes take over.
  if (d.x != 0.0 || d.y != 0.0) {
    cote = XVecteur3(0.0, 0.0, 1.0) ^ d;
    haut = cote ^ d;
  } else {
    cote = XVecteur3(0.0, 1.0, 0.0);
    haut = XVecteur3(1.0, 0.0, 0.0);
  }
  const double h = d.Norme() * std::tan(angle / 2.0);
  cote.Normer(h);
  haut.Normer(h);
  // Neighbouring corners differ in one sign only, so the outline goes round the square without
  // crossing itself.
  const XPoint3 coins[4] = {cible + cote + haut, cible + cote - haut, cible - cote - haut,
                            cible - cote + haut};
  VolClip v;
  v.Init(coins, 4);
  v.SetClip();
  PVec3 o;
  o.Init(oeil);
  // The observer must count as a point here, not a direction, for the side planes to meet at the
  // eye.
  o.SetPoint();
  v.CalculEqV(*fClipConique, o);
}

void PrmPers::AppliqueClippingConique() {
  // A parallel view's clip holds no plane, only its leading entry: it cuts nothing, and asked
  // anything it would report itself empty.
  if (fClipConique != nullptr && !fClipConique->EstVide() && fObjet != nullptr)
    fObjet->PartVisible(*fClipConique);
}

// ---- section ----

void PrmPers::SetCoupe(const XPlan& plan) {
  // One plane gives two domains, 0 and 1, and only domain 0 ends up opaque. The loop clears all
  // five flags so that none survives from an earlier section with more planes.
  fCoupe.SetPlan(&plan, 1, 0);
  fCoupe.SetAttributPlan();
  fCoupe.SetAttributInter();
  for (int32_t k = 0; k < PrmCoupe::kNbInterMax; ++k) fCoupe.UnSetOpaque(k);
  fCoupe.SetOpaque(0);
  fCoupe.MakeCoupeInt();
  fCoupe.RAZClip();
  fCoupe.SetCoupeMulti();
  fCacheCoupe = 1;
}

// Without an active section the whole element counts as opaque, whatever fCoupe holds. The
// questions below follow the same rule: one domain, everything inside it, no bounding plane.
CodeVue PrmPers::IsOpaque(const Envelope& e) {
  return IsCacheCoupe() ? fCoupe.IsOpaque(e) : kCodeCA;
}

CodeVue PrmPers::IsOpaque(const XPoint3* t, int32_t n) {
  return IsCacheCoupe() ? fCoupe.IsOpaque(n, t) : kCodeCA;
}

CodeVue PrmPers::IsInInterPlan(int32_t n, const XPoint3* t, int32_t d) {
  return IsCacheCoupe() ? fCoupe.IsInInterPlan(n, t, d) : kCodeCA;
}

CodeVue PrmPers::IsInInterPlan(const Envelope& e, int32_t d) {
  return IsCacheCoupe() ? fCoupe.IsInInterPlan(e, d) : kCodeCA;
}

// Uses GetContourIP, so planes come back for a domain that is not opaque too.
// PrmCoupe::GetInterPlan differs: it forwards to GetPlanOpaque.
int32_t PrmPers::GetInterPlan(XPlan* plans, int32_t d) {
  return IsCacheCoupe() ? fCoupe.GetContourIP(plans, d) : 0;
}

int32_t PrmPers::GetPlanOpaque(XPlan* plans, int32_t d) {
  return IsCacheCoupe() ? fCoupe.GetPlanOpaque(plans, d) : 0;
}

int32_t PrmPers::GetNbDomaine(const Envelope& e) {
  return IsCacheCoupe() ? fCoupe.GetNbDomaine3D(e) : 1;
}

// ---- sizes and arena ----

void PrmPers::RAZTailles() {
  fTailleObjet = 2 * PersGroupe::EvalueTaille();
  fTailleVolume = VolGroupe::EvalueTaille();
  // Counts the list itself plus the fixed entry that SetPlace adds to it.
  fTailleMasque = EqListe::EvalueTaille() + EqFixe::EvalueTaille();
}

// Adds a fifth as margin, then applies the minimum: 1003 gives 1003 + 200 = 1203 if that exceeds
// kTailleObjetMini. A second call would add the margin again.
void PrmPers::AjusteTailles() {
  const uint32_t t = Somme(fTailleObjet, fTailleObjet / 5);
  fTailleObjet = t > kTailleObjetMini ? t : kTailleObjetMini;
}

// Lays out the arena as objects, masks, then volumes. Sizes are rounded down to multiples of 8 so
// that each part keeps the alignment of place. The memory stays the caller's and must outlive the
// use of these groups.
void PrmPers::SetPlace(void* place, uint32_t taille) {
  uint32_t objets = fTailleObjet & ~7u;
  uint32_t masques = fTailleMasque & ~7u;
  uint32_t volumes = fTailleVolume & ~7u;
  if (taille < GetTaillePlace()) {
    Bug(100, __LINE__);
    // Too small an arena is reported, then shared equally: 1000 bytes give three parts of 328.
    objets = masques = volumes = (taille / 3) & ~7u;
  }
  char* p = static_cast<char*>(place);
  fObjet = new (p) PersGroupe;
  fObjet->Init(objets);
  fMasque = new (p + objets) EqListe;
  fMasque->Init(masques, kCodeCA);
  fMasque->AjouteFixe(kCodePA);
  fMasque->SetVue(kCodeCA);
  fVolume = new (p + objets + masques) VolGroupe;
  fVolume->Init(volumes);
}

uint32_t PrmPers::GetTailleActuelle() const { return fObjet == nullptr ? 0 : fObjet->GetTaille(); }
uint32_t PrmPers::GetTailleActuelleO() const { return GetTailleActuelle(); }
uint32_t PrmPers::GetTailleActuelleV() const {
  return fVolume == nullptr ? 0 : fVolume->GetTaille();
}
uint32_t PrmPers::GetTailleActuelleM() const {
  return fMasque == nullptr ? 0 : fMasque->GetTaille();
}

uint32_t PrmPers::MAJTailles(const SizeBufPers& b) {
  // The order here is volumes, masks, objects, whereas SizePers::Init takes objects first.
  return MAJTailles(b.GetTailleVol(), b.GetTailleMasques(), b.GetTailleObj());
}

void PrmPers::OublieVolumes() {
  if (fVolume != nullptr && !GardeVolumes() && fVolume->GetNbElem() != 0) fVolume->Init();
}

// ---- the size records of an element's consumption ----

void SizePers::Init(const PrmPers& prm) {
  Init(prm.GetTailleActuelleO(), prm.GetTailleActuelleV(), prm.GetTailleActuelleM());
}

void SizePers::Inc(const PrmPers& prm) {
  SizePers s;
  s.Init(prm);
  Inc(s);
}

void SizePers::Dec(const PrmPers& prm) {
  SizePers s;
  s.Init(prm);
  Dec(s);
}

// ---- nested steps ----

PersGroupe* PrmPers::OuvreSousObjet(const PrmPers& parent) {
  // The nested group is opened from the parent's group but not yet attached; AjouteSousObjet,
  // called on the parent, does that once it is filled.
  if (parent.fObjet == nullptr) {
    Bug(114, __LINE__);
    return nullptr;
  }
  PersGroupe* g = parent.fObjet->GetSGroupe();
  if (g == nullptr) Bug(115, __LINE__);
  return g;
}

bool PrmPers::InitSousObjet(PrmPers& parent) {
  *this = parent;
  // The plain assignment above also shares the parent's conic clip and section switch, unlike
  // Init(const PrmPers&). On failure fObjet is null.
  fObjet = OuvreSousObjet(parent);
  return fObjet != nullptr;
}

bool PrmPers::InitSousVolume(PrmPers& parent) {
  *this = parent;
  if (parent.fVolume == nullptr) {
    Bug(110, __LINE__);
    return false;
  }
  fVolume = parent.fVolume->GetSGroupe();
  if (fVolume == nullptr) {
    Bug(111, __LINE__);
    return false;
  }
  return true;
}

bool PrmPers::InitSousMasque(PrmPers& parent, CodeVue reponse) {
  *this = parent;
  if (parent.fMasque == nullptr) {
    Bug(101, __LINE__);
    return false;
  }
  ChangeMasque(parent.fMasque->GetSGroupe(reponse));
  if (fMasque == nullptr) {
    Bug(102, __LINE__);
    return false;
  }
  return true;
}

bool PrmPers::InitSousObjMasque(PrmPers& parent, CodeVue reponse) {
  *this = parent;
  if (parent.fObjet == nullptr) {
    Bug(106, __LINE__);
    return false;
  }
  fObjet = parent.fObjet->GetSGroupe();
  if (fObjet == nullptr) {
    Bug(107, __LINE__);
    return false;
  }
  if (parent.fMasque == nullptr) {
    Bug(108, __LINE__);
    return false;
  }
  // The object group is already open at this point, so a false return can leave fObjet set without
  // a usable mask.
  ChangeMasque(parent.fMasque->GetSGroupe(reponse));
  if (fMasque == nullptr) {
    Bug(109, __LINE__);
    return false;
  }
  return true;
}

void PrmPers::AjouteSousObjet() {
  if (fObjet == nullptr) {
    Bug(116, __LINE__);
    return;
  }
  // The cast relies on a nested step having opened a group in the next slot. TestVide must come
  // before EstVide, and an empty group is left unattached.
  auto* g = static_cast<PersGroupe*>(fObjet->GetSuivant());
  g->TestVide();
  if (!g->EstVide()) fObjet->AjouteSuivantGroupe();
}

void PrmPers::AjouteSousVolume() {
  if (fVolume == nullptr) {
    Bug(112, __LINE__);
    return;
  }
  auto* g = static_cast<VolGroupe*>(fVolume->GetSuivant());
  if (!g->EstVide()) fVolume->AjouteLeSuivant();
}

void PrmPers::AjouteSousMasque() {
  if (fMasque == nullptr) {
    Bug(105, __LINE__);
    return;
  }
  auto* l = static_cast<EqListe*>(fMasque->GetSuivant());
  if (!l->EstVide()) fMasque->AjouteLeSuivant();
}

// ---- computations ----

void PrmPers::CalculMasque() {
  if (fVolume != nullptr && fMasque != nullptr) fVolume->CalculMasque(*this);
}

void PrmPers::CalculMasqueInterCoupe(int32_t d) {
  if (fVolume != nullptr && fMasque != nullptr) fVolume->CalculMasqueInterCoupe(*this, d);
}

void PrmPers::CalculMasque2() {
  if (fVolume == nullptr || fMasque == nullptr || fVolume->EstVide()) return;
  // Only the first volume is considered, and nothing happens unless it is a VolBloc.
  if (auto* v = dynamic_cast<VolBloc*>(fVolume->GetFirst())) v->CalculMasque2(*this);
}

void PrmPers::CalculVisible() {
  if (fObjet == nullptr) {
    Bug(122, __LINE__);
    return;
  }
  if (fMasque != nullptr && !fMasque->EstVide()) {
    // The pass drops the short pieces itself, each object's after its cut.
    static const std::function<void(double)> kSansSuivi;
    VisibiliteGroupe(*fMasque, fBoitesMasque, fObs, *fObjet, fFils,
                     fSuivi != nullptr ? *fSuivi : kSansSuivi);
  } else {
    // With no mask the pass does not run, so the short pieces have to be dropped here.
    fObjet->KillPetitSeg();
  }
}

void PrmPers::CalculVisibleIci() {
  if (fObjet == nullptr) {
    Bug(122, __LINE__);
    return;
  }
  // As the pass: an object is cut by the whole list, then loses its short pieces; nothing to cut
  // when the list can hide nothing of the group.
  if (fMasque == nullptr || fMasque->EstVide() || fObjet->GetEtat() == kCodeCA ||
      fMasque->Voir(fObjet->GetVolume()) == kCodeVI) {
    fObjet->KillPetitSeg();
    return;
  }
  // The element count ends the loop; what GetNext returns after the last object is not used.
  PersObj* o = fObjet->GetFirst();
  for (int32_t i = 0; i < fObjet->GetNbElem(); ++i, o = fObjet->GetNext(o)) {
    fMasque->PartVisible(*o);
    o->KillPetitSeg();
  }
}

void PrmPers::AppliqueClipping() {
  if (fClip == nullptr) return;
  if (fObjet == nullptr) {
    Bug(0, __LINE__);
    return;
  }
  fObjet->PartVisible(*fClip);
}

void PrmPers::AppliqueGrisaille() {
  if (fObsInStone == 0) return;
  if (fObjet == nullptr) {
    Bug(113, __LINE__);
    return;
  }
  ModifAttribut m(fGrisaille);
  fObjet->Modifier(m);
}

// Same set-up as InitSp2 plus the leading '__PA' entry. The list is dereferenced in both, so it
// must not be null, while InitSp6 accepts null.
void PrmPers::InitSp1(const PrmPers& pers, EqListe* liste) {
  InitSp2(pers, liste);
  liste->AjouteFixe(kCodePA);
}

void PrmPers::InitSp2(const PrmPers& pers, EqListe* liste) {
  *this = pers;
  ChangeMasque(liste);
  fMasque->SetVue(kCodeCA);
  // These settings follow the copy, which would otherwise overwrite them. Volumes now act in clip
  // form, with no observer, an exterior gap for clip windows and an interior one for the volumes'
  // own faces.
  fCacheInt = 0;
  fGenreFace = 2;
  fGenreSFace = 1;
  fObs.Init();
}

void PrmPers::InitSp6(VolGroupe* volumes, EqListe* liste) {
  Init();
  ChangeMasque(liste);
  if (fMasque != nullptr) fMasque->SetVue(kCodeCA);
  fCacheInt = 0;
  fGenreFace = 2;
  fGenreSFace = 1;
  fVolume = volumes;
  fClip = nullptr;
  fCacheCoupe = 0;
}

void PrmPers::ModifierObjet(const ModifAttribut& m) {
  if (fObjet == nullptr) {
    Bug(117, __LINE__);
    return;
  }
  // Init(const PersParam&) fixes the segment colour when fMonochrome is 1, and the override then
  // takes the ModifierSegFixe route.
  if (fFiltre.IsCouleurSegFixe()) {
    fObjet->ModifierSegFixe(m);
  } else {
    fObjet->Modifier(m);
  }
}
