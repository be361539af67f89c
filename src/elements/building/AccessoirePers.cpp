// The 3D accessory in a perspective: it has no geometry of its own; every operation runs on the
// elements of its library once for each repetition, the library base placed for it, and what they
// make lands in the one sub-group the accessory opened. Sizes are those of one placement times the
// repetitions.
#include <new>

#include "database/BaseDD.h"
#include "database/FamillePers.h"
#include "elements/building/Accessoire.h"
#include "foundation/BilanPers.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/VolPers.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PrsAcc";
constexpr const char* kFichierProc = "Source/S2/Pers/S/PersProc";

// The line is passed in by the caller: a __LINE__ written here would record this helper for every
// error.
void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "Accessoire3D"); }

// The combination of answers of the parts of a whole: the first '__PA', or the first answer that
// differs from an earlier one, makes '__PA'.
void Combine(CodeVue& r, CodeVue v) {
  if (r == kCodePA) return;
  // kCodeND stands for "no answer yet", so the first answer is taken as it is. After that an equal
  // answer changes nothing and a different one gives kCodePA, which no later answer can undo.
  if (v == kCodePA || (r != kCodeND && v != r)) {
    r = kCodePA;
    return;
  }
  r = v;
}

}  // namespace

// Runs f on the suitable library elements once per placement, so 3 by 2 repetitions of 4 suitable
// elements make 24 calls. The result tells the caller whether the library base was there, not
// whether f ran: an empty library still gives true, and the caller then attaches an empty
// sub-group.
template <class F>
bool Accessoire3D::PourChaquePlacement(F f) const {
  BaseDD* base = nullptr;
  uint8_t use = 0;
  TMatrice4 saved;
  BeforeLoop(base, use, saved);
  // f has not run at this point. On false the callers leave without attaching the sub-group they
  // opened.
  if (base == nullptr) {
    Bug(874, __LINE__);
    return false;
  }
  // Elements are numbered from 1, so the inner loop runs from 1 to n inclusive.
  const uint32_t n = GetNbElem();
  for (uint32_t i = 0; i < GetNbRepX(); ++i)
    for (uint32_t j = 0; j < GetNbRepY(); ++j) {
      // This must come before the elements are used: the same elements serve at every placement,
      // and only the placing of the base tells one repetition from the next.
      InLoop(base, static_cast<int32_t>(i), static_cast<int32_t>(j));
      for (uint32_t k = 1; k <= n; ++k) {
        ElemBase* e = GetElem(k);
        if (e != nullptr && IsGoodForPers(*e, nullptr, true)) f(*e);
      }
    }
  // Both calls close what BeforeLoop opened, and AfterLoop needs the same base, use and saved that
  // BeforeLoop filled. Any new way out of the loops has to pass through here.
  Libere();
  AfterLoop(base, use, saved);
  return true;
}

void Accessoire3D::CreeVolume(PrmPers& prm) {
  if (!prm.IsVolume()) return;
  PrmPers s;
  if (!s.InitSousVolume(prm)) {
    gBilanPers.SetBug(801, __LINE__, kFichierProc, "PersAccCreeVolume");
    return;
  }
  // The volumes go into s during the loop and are attached to prm once, after the last placement.
  // AjouteSousVolume takes no argument, so it belongs with the InitSousVolume call made on the
  // same prm.
  if (PourChaquePlacement([&](ElemBase& e) { FCreeVolume(e, s); })) prm.AjouteSousVolume();
}

// The mask sub-lists of an accessory start with the mask of the accessory's box (CreeMasqueGlobal):
// what lies clear of the box is not asked of any placement.
void Accessoire3D::CreeMasque(PrmPers& prm) {
  PrmPers s;
  if (!s.InitSousMasque(prm, prm.GetCacheInt())) {
    gBilanPers.SetBug(802, __LINE__, kFichierProc, "PersAccCreeMasque");
    return;
  }
  // The box mask has to be in s before the first placement, since each element then adds its masks
  // to that same context.
  CreeMasqueGlobal(s);
  if (!PourChaquePlacement([&](ElemBase& e) { FCreeMasque(e, s); })) return;
  // Reached only when the placements ran. The list is attached first, then s hands its result on
  // to prm, so s must live until the end of the method.
  prm.AjouteSousMasque();
  prm.SetObsInStone(s);
}

void Accessoire3D::CreeMasqueCoupe(PrmPers& prm) {
  PrmPers s;
  if (!s.InitSousMasque(prm, prm.GetCacheInt())) {
    gBilanPers.SetBug(804, __LINE__, kFichierProc, "PersAccCreeMasqueCoupe");
    return;
  }
  CreeMasqueGlobal(s);
  // Same frame as CreeMasque, but each element makes its section masks. Without a library base
  // neither the list nor the state of s reaches prm.
  if (!PourChaquePlacement([&](ElemBase& e) { FCreeMasqueCoupe(e, s); })) return;
  prm.AjouteSousMasque();
  prm.SetObsInStone(s);
}

// Every object of the accessory's sub-group takes the accessory's layer, nothing else changes.
void Accessoire3D::CreeObj(PrmPers& prm) {
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    gBilanPers.SetBug(799, __LINE__, kFichierProc, "PersAccCreeObj");
    return;
  }
  if (!PourChaquePlacement([&](ElemBase& e) { e.FCreeObj(s, 1); })) return;
  ModifAttribut m;
  m.Init();
  m.SetFlagsVariable();
  m.SetLayerFixe(GetCalque());
  // One call covers the objects of all the repetitions, because it comes after the loop, when the
  // group is full, and before the group is attached to prm.
  s.GetObjet()->Modifier(m);
  prm.AjouteSousObjet();
}

void Accessoire3D::CreeObjCoupe(PrmPers& prm) {
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    gBilanPers.SetBug(807, __LINE__, kFichierProc, "PersAccCObjCoupe");
    return;
  }
  // The section form of CreeObj: only the element call differs, and the layer is again set once on
  // the filled group.
  if (!PourChaquePlacement([&](ElemBase& e) { e.FCreeObjCoupe(s); })) return;
  ModifAttribut m;
  m.Init();
  m.SetFlagsVariable();
  m.SetLayerFixe(GetCalque());
  s.GetObjet()->Modifier(m);
  prm.AjouteSousObjet();
}

// ---- the other operations: the same frame, each sub-element's family entry (its own operation
// for the segments, faces, circles and cut faces alone) ----

namespace {

// One object sub-group for the accessory, filled at every placement.
template <class F>
void SousObjets(const Accessoire3D& a, PrmPers& prm, int32_t code, const char* classe, F f) {
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    // The recorded line is this helper's own whichever operation called it, so code and classe are
    // what tell the operations apart in the log.
    gBilanPers.SetBug(code, __LINE__, kFichierProc, classe);
    return;
  }
  // Unlike CreeObj, the group is attached as the elements made it, with no change of layer.
  if (a.PourChaquePlacement([&](ElemBase& e) { f(e, s); })) prm.AjouteSousObjet();
}

// The mask counterpart of SousObjets, with the steps of CreeMasque: box mask, placements,
// attachment, then the state of s passed to prm. The accessory is not const here because it makes
// the box mask itself.
template <class F>
void SousMasques(Accessoire3D& a, PrmPers& prm, int32_t code, const char* classe, F f) {
  PrmPers s;
  if (!s.InitSousMasque(prm, prm.GetCacheInt())) {
    gBilanPers.SetBug(code, __LINE__, kFichierProc, classe);
    return;
  }
  a.CreeMasqueGlobal(s);
  if (!a.PourChaquePlacement([&](ElemBase& e) { f(e, s); })) return;
  prm.AjouteSousMasque();
  prm.SetObsInStone(s);
}

}  // namespace

// Outside a segment context nothing is opened, so no empty sub-group is left in prm. CreeFac and
// CreeCer follow the same rule for faces and circles.
void Accessoire3D::CreeSeg(PrmPers& prm) {
  if (prm.IsSeg())
    SousObjets(*this, prm, 796, "PersAccCreeSeg", [](ElemBase& e, PrmPers& s) { e.CreeSeg(s); });
}

void Accessoire3D::CreeFac(PrmPers& prm) {
  if (prm.IsFac())
    SousObjets(*this, prm, 797, "PersAccCreeFac", [](ElemBase& e, PrmPers& s) { e.CreeFac(s); });
}

void Accessoire3D::CreeCer(PrmPers& prm) {
  if (prm.IsCer())
    SousObjets(*this, prm, 798, "PersAccCreeCer", [](ElemBase& e, PrmPers& s) { e.CreeCer(s); });
}

void Accessoire3D::CreeObjOrient(PrmPers& prm) {
  SousObjets(*this, prm, 800, "PersAccCreeObjOrient",
             [](ElemBase& e, PrmPers& s) { FCreeObjOrient(e, s); });
}

void Accessoire3D::CreeObjSansCoupe(PrmPers& prm) {
  SousObjets(*this, prm, 808, "PersAccCObjSansCoupe",
             [](ElemBase& e, PrmPers& s) { FCreeObjSansCoupe(e, s); });
}

// The lambda captures interval by reference, which holds because SousObjets runs it before
// returning and does not keep it.
void Accessoire3D::CreeObjInterCoupe(PrmPers& prm, int32_t interval) {
  SousObjets(*this, prm, 811, "PersAccCObjInterCoupe",
             [&](ElemBase& e, PrmPers& s) { FCreeObjInterCoupe(e, s, interval); });
}

void Accessoire3D::CreeFaceCoupe(PrmPers& prm, int32_t plane) {
  SousObjets(*this, prm, 809, "PersAccCFaceCoupe",
             [&](ElemBase& e, PrmPers& s) { FCreeFaceCoupe(e, s, plane); });
}

// Calls the element's own operation, where CreeFaceCoupe goes through the family entry.
void Accessoire3D::CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) {
  SousObjets(*this, prm, 810, "PersAccCFaceCoupeSeule",
             [&](ElemBase& e, PrmPers& s) { e.CreeFaceCoupeSeule(s, plane); });
}

void Accessoire3D::CreeMasqueSansCoupe(PrmPers& prm) {
  SousMasques(*this, prm, 805, "PersAccCMasqueSansCoupe",
              [](ElemBase& e, PrmPers& s) { FCreeMasqueSansCoupe(e, s); });
}

void Accessoire3D::CreeMasqueInterCoupe(PrmPers& prm, int32_t interval) {
  SousMasques(*this, prm, 806, "PersAccCMasqueInterCoupe",
              [&](ElemBase& e, PrmPers& s) { FCreeMasqueInterCoupe(e, s, interval); });
}

// A single object-and-mask sub-group serves all the placements, unlike CreeObjMasqueCoupe, which
// opens one for each.
void Accessoire3D::CreeObjMasque(PrmPers& prm) {
  PrmPers s;
  if (!s.InitSousObjMasque(prm, prm.GetCacheInt())) {
    gBilanPers.SetBug(803, __LINE__, kFichierProc, "PersAccCreeObjMasque");
    return;
  }
  CreeMasqueGlobal(s);
  if (!PourChaquePlacement([&](ElemBase& e) { e.FCreeObjMasque(s, nullptr, 1); })) return;
  prm.AjouteSousObjMasque();
  prm.SetObsInStone(s);
}

// Written out: one object-and-mask sub-group per placement.
void Accessoire3D::CreeObjMasqueCoupe(PrmPers& prm) {
  BaseDD* base = nullptr;
  uint8_t use = 0;
  TMatrice4 saved;
  BeforeLoop(base, use, saved);
  if (base == nullptr) {
    Bug(873, __LINE__);
    return;
  }
  const uint32_t n = GetNbElem();
  // The break below leaves only the inner loop; fin stops the outer one as well, so control still
  // reaches the closing calls.
  bool fin = false;
  for (uint32_t i = 0; i < GetNbRepX() && !fin; ++i)
    for (uint32_t j = 0; j < GetNbRepY() && !fin; ++j) {
      InLoop(base, static_cast<int32_t>(i), static_cast<int32_t>(j));
      // Declared inside the loop so that each placement starts from a fresh context: 3 by 2
      // repetitions give six sub-groups, each with its own box mask. If one cannot be opened,
      // those already attached stay in prm.
      PrmPers s;
      if (!s.InitSousObjMasque(prm, prm.GetCacheInt())) {
        Bug(875, __LINE__);
        fin = true;
        break;
      }
      CreeMasqueGlobal(s);
      for (uint32_t k = 1; k <= n; ++k) {
        ElemBase* e = GetElem(k);
        if (e != nullptr && IsGoodForPers(*e, nullptr, true)) e->FCreeObjMasqueCoupe(s, nullptr, 1);
      }
      prm.AjouteSousObjMasque();
      prm.SetObsInStone(s);
    }
  Libere();
  AfterLoop(base, use, saved);
}

// True as soon as the walk meets one child. The const_cast is there because the walk takes a
// non-const element; nothing is changed.
bool Accessoire3D::IsChefDeFamille() const {
  for (ElemBase* c : EnfantsDe(const_cast<Accessoire3D*>(this), false)) {
    (void)c;
    return true;
  }
  return false;
}

// The list header is counted once and the elements at each placement: with a header H and 100
// bytes of elements, 3 by 2 repetitions give H + 600. Somme would give 6 times (H + 100). Without
// a library base only the header remains.
int32_t Accessoire3D::GetTailleMasqueCoupe(PrmPers& prm) {
  uint32_t t = EqListe::EvalueTaille() + Faclip::EvalueTaille(11);
  PourChaquePlacement(
      [&](ElemBase& e) { t += static_cast<uint32_t>(e.GetTailleMasqueCoupe(prm)); });
  return static_cast<int32_t>(t);
}

// Every placement is asked, not only the one the library carries at the moment.
int32_t Accessoire3D::ExactVisibleGlobal(EqListe& masks) {
  XPoint3 min, max;
  if (!GetEncombrement(&min, &max) || EstVide()) {
    Bug(183, __LINE__);
    return kCodeVI;
  }
  // An accessory without elements answers kCodeVI and logs nothing.
  if (GetNbElem() == 0) {
    Libere();
    return kCodeVI;
  }
  CodeVue r = kCodeND;
  BaseDD* base = nullptr;
  uint8_t use = 0;
  TMatrice4 saved;
  BeforeLoop(base, use, saved);
  if (base == nullptr) return kCodeVI;
  const uint32_t n = GetNbElem();
  // All the loops stop at kCodePA, since Combine cannot leave that value and further answers would
  // change nothing.
  for (uint32_t i = 0; i < GetNbRepX() && r != kCodePA; ++i)
    for (uint32_t j = 0; j < GetNbRepY() && r != kCodePA; ++j) {
      InLoop(base, static_cast<int32_t>(i), static_cast<int32_t>(j));
      // Every element GetElem returns is asked, without the IsGoodForPers filter used when
      // drawing.
      for (uint32_t k = 1; k <= n && r != kCodePA; ++k)
        if (ElemBase* e = GetElem(k)) Combine(r, e->ExactVisibleGlobal(masks));
    }
  Libere();
  AfterLoop(base, use, saved);
  // Still kCodeND means that no element gave another answer; this is logged and answered as
  // kCodeVI.
  if (r == kCodeND) {
    Bug(184, __LINE__);
    return kCodeVI;
  }
  return r;
}

// ---- sizes: one placement's, times the repetitions; every library element counted ----

namespace {

// Needs no placing of the base, since every repetition is taken to have the same size. With a
// header of 100 and elements totalling 500, 3 by 2 repetitions give (100 + 500) * 6 = 3600. Zero
// repetitions in either direction give 0.
template <class F>
int32_t Somme(const Accessoire3D& a, uint32_t entete, F taille) {
  uint32_t t = 0;
  const uint32_t n = a.GetNbElem();
  for (uint32_t k = 1; k <= n; ++k)
    if (ElemBase* e = a.GetElem(k)) t += static_cast<uint32_t>(taille(*e));
  a.Libere();
  return static_cast<int32_t>((entete + t) * a.GetNbRepX() * a.GetNbRepY());
}

}  // namespace

int32_t Accessoire3D::GetTailleSeg(PrmPers& prm) {
  return Somme(*this, sizeof(PersGroupe), [&](ElemBase& e) { return e.GetTailleSeg(prm); });
}

int32_t Accessoire3D::GetTailleFac(PrmPers& prm) {
  return Somme(*this, sizeof(PersGroupe), [&](ElemBase& e) { return e.GetTailleFac(prm); });
}

int32_t Accessoire3D::GetTailleCer(PrmPers& prm) {
  return Somme(*this, sizeof(PersGroupe), [&](ElemBase& e) { return e.GetTailleCer(prm); });
}

int32_t Accessoire3D::GetTailleObj(PrmPers& prm) {
  return Somme(*this, sizeof(PersGroupe), [&](ElemBase& e) { return e.GetTailleObj(prm); });
}

int32_t Accessoire3D::GetTailleVolume(PrmPers& prm) {
  return Somme(*this, sizeof(VolGroupe), [&](ElemBase& e) { return e.GetTailleVolume(prm); });
}

// The header is the one GetTailleMasqueCoupe uses, but here it is multiplied by the repetitions
// along with the elements.
int32_t Accessoire3D::GetTailleMasque(PrmPers& prm) {
  return Somme(*this, EqListe::EvalueTaille() + Faclip::EvalueTaille(11),
               [&](ElemBase& e) { return e.GetTailleMasque(prm); });
}
