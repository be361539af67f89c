// The block in a perspective: its occluding volume (the block with the holes of its openings), the
// masks made from it, and its output objects (edges, faces, the reveals of its openings), each
// cut by the block's own material before it enters the result. Sizes for the size pass.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "database/FamillePers.h"
#include "elements/building/Bloc.h"
#include "elements/building/BlocContourFace.h"
#include "elements/building/MultiFace.h"
#include "elements/building/Ouv.h"
#include "elements/building/ReponsesCoins.h"
#include "foundation/BilanPers.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/VolBloc.h"
#include "hiddenline/VolPers.h"
#include "hiddenline/VolTrou.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PrsBloc";

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "Bloc (2)"); }

// Faces are cut in pieces of at most this length (5 m).
constexpr double kPasFace = 500000.0;

// Contour index 0 to 5 (bottom, sides 0 to 3, top) to the kind of the face mesh that replaces it.
constexpr int16_t kTypeMF[6] = {4, 0, 1, 2, 3, 5};

// Edges in their order of emission, with their bit in the edge-visibility word: bottom ring, top
// ring, verticals; corners 0..3 bottom, 4..7 top.
struct Arete {
  uint32_t bit;
  int16_t a;
  int16_t b;
};
constexpr Arete kAretes[12] = {{1, 0, 1},     {2, 1, 2},     {4, 2, 3},     {8, 3, 0},
                               {256, 4, 5},   {512, 5, 6},   {1024, 6, 7},  {2048, 7, 4},
                               {16, 0, 4},    {32, 1, 5},    {64, 2, 6},    {128, 3, 7}};

// Record sizes of the estimates.
uint32_t Faclip_(int32_t n) { return Faclip::EvalueTaille(n); }
constexpr uint32_t kVolBloc = sizeof(VolBloc);
constexpr uint32_t kVolTrou = sizeof(VolTrou);

// The two outlines of an opening's box on the wall's sides: A = (b0, b1, t1, t0) and
// B = (b3, b2, t2, t3); side i of its hole runs from A[i] to B[i].
int32_t GetTableau(const BlocGeo& ouv, XPoint3* a, XPoint3* b) {
  XPoint3 bas[4], haut[4];
  ouv.GetPtBasHaut(bas, haut);
  a[0] = bas[0], a[1] = bas[1], a[2] = haut[1], a[3] = haut[0];
  b[0] = bas[3], b[1] = bas[2], b[2] = haut[2], b[3] = haut[3];
  return 4;
}

// An opening takes part: it is not empty, has a box, and the clip mask (when given) does not hide
// the box whole.
bool OuvertureAdmise(ElemBase* o, EqPers* clip) {
  XPoint3 min, max;
  if (!o->GetEncombrement(&min, &max) || o->EstVide()) return false;
  if (clip == nullptr) return true;
  Envelope e;
  e.InitMinMax(min, max);
  return clip->ExactVoir(e) != kCodeCA;
}

// The same for an opening whose corners the caller has just read (GetPtBasHaut): an opening is a
// block geometry, and a stale box is worked out from them.
bool OuvertureAdmise(BlocGeo& o, const XPoint3* bas, const XPoint3* haut, EqPers* clip) {
  if (o.Is(kElemEncombrement)) o.EncombrementDe(bas, haut);
  return OuvertureAdmise(&o, clip);
}

// The hole of an opening appended to the block's volume, its sides judged as reveals against the
// block's reveal-test planes; the opening owns it. Its sides as GetTableau gives them, from the
// opening's corners. False when the block could not take it (the block reports it).
bool AjouteTrou(const XPoint3* bas, const XPoint3* haut, const XPlan* plans, VolBloc& v) {
  BipO cotes[4];
  cotes[0].Init(bas[0], bas[3]);
  cotes[1].Init(bas[1], bas[2]);
  cotes[2].Init(haut[1], haut[2]);
  cotes[3].Init(haut[0], haut[3]);
  return v.Ajoute(plans, cotes, 4);
}

}  // namespace

// The hiding planes of each drawable opening's hole (the prism pushed out by the gap), in the
// order of the openings; an empty hole has none. When the volumes pass has just kept the block's
// volume for no clip mask, its holes are those of the admitted openings, in the same order, built
// from the same corners: each such opening's sides and reveal flags are read there.
struct TrousBloc {
  struct Trou {
    ElemBase* ouv;
    int32_t n;
    XPlan plans[6];
    // The opening's hole in the kept volume, or none.
    const VolTrou* retenu = nullptr;
    // Whether the opening takes part without a clip mask: -1 until first asked.
    mutable int8_t admise = -1;
    bool Admise(EqPers* clip) const {
      if (clip != nullptr) return OuvertureAdmise(ouv, clip);
      if (admise < 0) admise = OuvertureAdmise(ouv, nullptr) ? 1 : 0;
      return admise != 0;
    }
  };
  // The holes in their order: in place for the usual few openings, on the heap past them.
  class Liste {
   public:
    Liste() = default;
    Liste(const Liste&) = delete;
    Liste& operator=(const Liste&) = delete;
    Trou& emplace_back() {
      if (fNb < kEnPlace) return *new (EnPlace() + fNb++) Trou();
      if (fNb == kEnPlace) fTas.assign(EnPlace(), EnPlace() + kEnPlace);
      ++fNb;
      return fTas.emplace_back();
    }
    size_t size() const { return static_cast<size_t>(fNb); }
    Trou* begin() { return fNb <= kEnPlace ? EnPlace() : fTas.data(); }
    Trou* end() { return begin() + fNb; }
    const Trou* begin() const { return const_cast<Liste*>(this)->begin(); }
    const Trou* end() const { return begin() + fNb; }

   private:
    static constexpr int32_t kEnPlace = 4;
    Trou* EnPlace() { return reinterpret_cast<Trou*>(fZone); }
    alignas(Trou) unsigned char fZone[kEnPlace * sizeof(Trou)];
    std::vector<Trou> fTas;
    int32_t fNb = 0;
  };
  static_assert(std::is_trivially_copyable_v<Trou> && std::is_trivially_destructible_v<Trou>);
  Liste trous;

  // The block's kept volume for no clip mask, or none.
  const VolBloc* volume;

  TrousBloc(Bloc& bloc, VolBloc* retenu) : volume(retenu) {
    for (ElemBase* o = bloc.GetFirstOuverture(); o != nullptr; o = bloc.GetNextOuverture(o))
      if (o->Is(kElemDessinable)) trous.emplace_back().ouv = o;
    if (retenu != nullptr) Retenus(*retenu);
    // A fresh side is useful and a reveal, so a hole of four fresh sides is never empty, and its
    // planes read nothing but the sides' ends and usefulness: a kept hole whose four sides are all
    // useful gives them as they are.
    for (Trou& t : trous) {
      bool utiles = t.retenu != nullptr;
      for (int32_t i = 0; i < 4 && utiles; ++i) utiles = t.retenu->EstUtile(i);
      if (utiles) {
        t.n = VolTrou::GetEqTrouBase(&t.retenu->GetCote(0), 4, t.plans, kCodeCA);
      } else {
        BipO cotes[4];
        if (t.retenu != nullptr)
          for (int32_t i = 0; i < 4; ++i)
            cotes[i].Init(t.retenu->GetCote(i).GetDeb(), t.retenu->GetCote(i).GetFin());
        else
          static_cast<Ouv*>(t.ouv)->GetTableau(cotes);
        bool vide = true;
        for (int32_t i = 0; i < 4; ++i)
          vide = vide && !(cotes[i].EstUtile() && cotes[i].EstTableau());
        t.n = vide ? 0 : VolTrou::GetEqTrouBase(cotes, 4, t.plans, kCodeCA);
      }
      for (int32_t i = 0; i < t.n; ++i) t.plans[i].EcarterP();
    }
  }

  const Trou* Cherche(const ElemBase* ouv) const {
    for (const Trou& t : trous)
      if (t.ouv == ouv) return &t;
    return nullptr;
  }

 private:
  // Each admitted opening to its hole in the volume, when the counts agree and every hole has
  // its four sides.
  void Retenus(VolBloc& volume) {
    // As many holes as drawable openings: the volumes pass admitted each of them, and would again.
    const bool toutes = volume.GetNbElem() == static_cast<int32_t>(trous.size());
    if (toutes)
      for (const Trou& t : trous) t.admise = 1;
    int32_t n = 0;
    for (const Trou& t : trous) n += t.Admise(nullptr) ? 1 : 0;
    if (n != volume.GetNbElem()) return;
    VolTrou* h = volume.GetFirst();
    for (int32_t k = 0; k < n; ++k, h = volume.GetNext(h))
      if (h->GetNbElem() != 4) return;
    h = volume.GetFirst();
    for (Trou& t : trous)
      if (t.Admise(nullptr)) {
        t.retenu = h;
        h = volume.GetNext(h);
      }
  }
};

namespace {

// The holes of the block's drawable openings (all but sauf) as prisms pushed out by the gap: what
// lies in one is out of the material. The block's edges lie on its surface and its reveals across
// its material, so the holes alone (with, for the reveals, the block's faces pushed out) cut them
// as the block's whole masks would, at a fraction of the cost.
void MasqueTrous(const TrousBloc& trous, EqListe& l, EqPers* clip, const ElemBase* sauf) {
  for (const TrousBloc::Trou& t : trous.trous) {
    if (t.ouv == sauf || t.n == 0 || !t.Admise(clip)) continue;
    l.AjouteFac(t.n, t.plans);
  }
}

// For the eight corners' bits: the edges (bits in kAretes' order) with both ends among them; for
// the twelve edges' bits: the corners they end at.
constexpr std::array<uint16_t, 256> kAretesEntre = [] {
  std::array<uint16_t, 256> t{};
  for (uint32_t m = 0; m < 256; ++m)
    for (int32_t e = 0; e < 12; ++e)
      if ((m >> kAretes[e].a & 1u) != 0 && (m >> kAretes[e].b & 1u) != 0)
        t[m] = static_cast<uint16_t>(t[m] | 1u << e);
  return t;
}();
constexpr std::array<uint8_t, 4096> kBoutsDe = [] {
  std::array<uint8_t, 4096> t{};
  for (uint32_t m = 0; m < 4096; ++m)
    for (int32_t e = 0; e < 12; ++e)
      if ((m >> e & 1u) != 0)
        t[m] = static_cast<uint8_t>(t[m] | 1u << kAretes[e].a | 1u << kAretes[e].b);
  return t;
}();

// The edges (bits in kAretes' order) that no hole can cut: an edge is out of a hole when one of
// the hole's planes has both its ends on its outer side or on it, by the plane products that the
// cut itself takes, so the cut would leave it whole. A hole's planes are asked in turn of the
// ends of the edges that no plane before has put out, and no edge a hole may cut is asked again.
uint32_t AretesHorsTrous(const TrousBloc& trous, const XPoint3* c) {
  uint32_t hors = (1u << 12) - 1;
  for (const TrousBloc::Trou& t : trous.trous) {
    uint32_t restent = hors;  // the edges no plane of this hole has put out yet
    for (int32_t i = 0; i < t.n && restent != 0; ++i) {
      const uint32_t bouts = kBoutsDe[restent];
      uint32_t dehors = 0;
      for (int32_t k = 0; k < 8; ++k)
        if ((bouts >> k & 1u) != 0 && t.plans[i] * c[k] >= 0.0) dehors |= 1u << k;
      restent &= ~static_cast<uint32_t>(kAretesEntre[dehors]);
    }
    if (t.n > 0) hors &= ~restent;  // a hole without planes has nothing in the list
  }
  return hors;
}

// The bit of the side between corners i and j, either way round, in a word of 64.
struct BitsCotes {
  uint64_t b[8][8];
};
constexpr BitsCotes kBitsCotes = [] {
  BitsCotes t{};
  for (int32_t i = 0; i < 8; ++i)
    for (int32_t j = 0; j < 8; ++j)
      t.b[i][j] = uint64_t{1} << (8 * std::min(i, j) + std::max(i, j));
  return t;
}();
constexpr const auto& kBitCote = kBitsCotes.b;

// The block's reveal test (a quadrilateral lies across the material: no plane has its four corners
// near it or on its visible side). With the opening's hole in the kept volume, the four reveals
// are read from its reveal flags (the same test on the same corners, judged by the same planes)
// and the two outlines asked plane by plane, each plane up to the first corner it keeps;
// otherwise, or when a plane has no normal (its distances are reported, once a corner), each plane
// is asked of the eight corners once.
class TableauxOuv {
 public:
  TableauxOuv(const XPlan* plans, const XPoint3* coins, const VolTrou* trou)
      : fPlans(plans), fCoins(coins), fTrou(trou) {
    bool nul = false;
    for (int32_t i = 0; i < 6; ++i) {
      fNorme[i] = plans[i].GetNormal().Norme();
      nul = nul || fNorme[i] == 0.0;
    }
    if (fTrou != nullptr && !nul) return;
    fTrou = nullptr;
    for (int32_t i = 0; i < 6; ++i) {
      fDehors[i] = 0;
      for (int32_t k = 0; k < 8; ++k)
        if (Dehors(i, k)) fDehors[i] |= 1u << k;
    }
  }
  // Quadrilateral n of kQuadTableau.
  bool IsTableau(int32_t n) const;

 private:
  // A corner is out by a plane when it is on its visible side, or within the near distance of
  // it: the plane product that gives the side also gives the distance, over the normal's length.
  bool Dehors(int32_t i, int32_t k) const {
    const XPlan& q = fPlans[i];
    const double d = q * fCoins[k];
    const bool pres = fNorme[i] != 0.0 ? std::fabs(d) / fNorme[i] <= XPlan::fEcart
                                       : q.ContientPresque(fCoins[k]);  // reported there
    return Signe(d) > 0 || pres;
  }

  const XPlan* fPlans;
  const XPoint3* fCoins;
  const VolTrou* fTrou;
  double fNorme[6];
  uint32_t fDehors[6];
};

bool TableauxOuv::IsTableau(int32_t n) const {
  if (fTrou != nullptr && n < 4) return fTrou->EstTableau(n);
  const uint32_t q = kCoinsTableau[n];
  for (int32_t i = 0; i < 6; ++i) {
    bool tous = true;
    if (fTrou == nullptr)
      tous = (fDehors[i] & q) == q;
    else
      for (int32_t k = 0; k < 4 && tous; ++k) tous = Dehors(i, kQuadTableau[n][k]);
    if (tous) return false;
  }
  return true;
}

}  // namespace

// ---- volume ----

// The first face mesh of each kind widens the face it replaces and switches it off; one walk of
// the children finds them all (it stops once each kind is found). The walked block takes its
// shape from the volume its volumes pass has just built.
void Bloc::CreeVol(VolBloc& v) {
  if (VolPers* r = VolPers::Retenu(static_cast<const ElemBase*>(this))) {
    v.InitForme(*static_cast<VolBloc*>(r));
    return;
  }
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  v.Init(bas, haut);
  MultiFace* mfs[6] = {};
  int32_t trouves = 0;
  for (ElemBase* e = GetFirstEnfant(kTypeMultiFace); e != nullptr && trouves < 6;
       e = GetNextEnfant(e, kTypeMultiFace)) {
    auto* mf = static_cast<MultiFace*>(e);
    for (int32_t i = 0; i < 6; ++i)
      if (kTypeMF[i] == mf->GetTypeMF() && mfs[i] == nullptr) mfs[i] = mf, ++trouves;
  }
  for (int32_t i = 0; i < 6; ++i) {
    MultiFace* mf = mfs[i];
    if (mf == nullptr) continue;
    for (uint32_t k = 0; k < mf->GetNbPoint(); ++k) v.Epaissir(i, mf->GetPoint(k));
    v.UnSetFace(i);
  }
  v.SetIDElem(static_cast<int32_t>(GetID()));
}

namespace {

// The block's volume with the holes of its admitted openings, built at the group's end and
// committed; the record when it was built whole (every hole added, the group took it), else none.
VolBloc* ConstruitVolume(Bloc& bloc, VolGroupe& g, EqPers* clip) {
  const uint32_t place = g.GetTailleDispo();
  if (place < sizeof(VolBloc)) {
    Bug(571, __LINE__);
    return nullptr;
  }
  auto* v = new (g.GetSuivant()) VolBloc;
  bloc.CreeVol(*v);
  v->SetTaille(place);
  XPlan plans[6];
  v->FaceTestTableaux(plans);
  bool entier = true;
  for (ElemBase* o = bloc.GetFirstOuverture(); o != nullptr; o = bloc.GetNextOuverture(o)) {
    if (!o->Is(kElemDessinable)) continue;
    auto& ouv = *static_cast<BlocGeo*>(o);
    XPoint3 bas[4], haut[4];
    ouv.GetPtBasHaut(bas, haut);
    if (OuvertureAdmise(ouv, bas, haut, clip) && !AjouteTrou(bas, haut, plans, *v)) entier = false;
  }
  return g.AjouteLeSuivant() && entier ? v : nullptr;
}

// The volume the volumes pass has just committed for the block and clip, when the scratch group
// would take a copy of it whole: built again there, from the same element and clip, it would be
// the same record, and so would its masks.
VolBloc* VolumeRetenu(Bloc& bloc, EqPers* clip, VolGroupe& aux) {
  VolPers* v = VolPers::Retenu(static_cast<const ElemBase*>(&bloc), clip);
  if (v == nullptr || v->GetTaille() > aux.GetTailleDispo()) return nullptr;
  return static_cast<VolBloc*>(v);
}

}  // namespace

void Bloc::CreeVolumeBis(PrmPers& prm, EqPers* clip, uint8_t /*flag*/) {
  VolGroupe* g = prm.GetVolume();
  if (g != nullptr) ConstruitVolume(*this, *g, clip);
}

void Bloc::CreeVolume(PrmPers& prm) {
  VolGroupe* g = prm.GetVolume();
  if (g == nullptr) return;
  if (g->GetTailleDispo() < sizeof(VolBloc)) {
    Bug(222, __LINE__);
    return;
  }
  if (VolBloc* v = ConstruitVolume(*this, *g, prm.GetClip()))
    VolPers::Retiens(static_cast<const ElemBase*>(this), prm.GetClip(), *v);
}

void Bloc::CreeVolOuv(VolBloc& v) {
  XPlan plans[6];
  v.FaceTestTableaux(plans);
  for (ElemBase* o = GetFirstOuverture(); o != nullptr; o = GetNextOuverture(o)) {
    if (!o->Is(kElemDessinable)) continue;
    XPoint3 bas[4], haut[4];
    static_cast<BlocGeo*>(o)->GetPtBasHaut(bas, haut);
    AjouteTrou(bas, haut, plans, v);
  }
}

// In the block's volume, then against each opening's hole in turn: inside a hole is out of the
// material at once, on a hole's surface is on the material's surface.
CodeVue Bloc::IsInStone(const XPoint3& p) {
  Bug(217, __LINE__);
  VolBloc v;
  CreeVol(v);
  CodeVue r = v.IsIn(p);
  if (r == kCodeVI) return kCodeVI;
  for (ElemBase* o = GetFirstOuverture(); o != nullptr; o = GetNextOuverture(o)) {
    VolTrou t;
    static_cast<Ouv*>(o)->CreeVol(t);
    const CodeVue c = t.IsIn(p);
    if (c == kCodeCA) return kCodeVI;
    if (c == kCodePA) r = kCodePA;
  }
  return r;
}

// ---- masks ----

// The masks are those of the block's volume in the scratch group, or of the same volume as the
// volumes pass has just built it.
void Bloc::CreeMasqueBis(PrmPers& prm, EqPers* clip, uint8_t flag) {
  if (prm.GetMasque() == nullptr) return;
  VolGroupe* aux = VolPers::fAuxil;
  aux->Init();
  PrmPers w(prm);
  w.SetVolume(aux);
  if (VolBloc* v = VolumeRetenu(*this, clip, *aux)) {
    v->CalculMasque(w);
  } else {
    CreeVolumeBis(w, clip, flag);
    w.CalculMasque();
    aux->Init();
  }
  prm.SetObsInStone(w);
}

void Bloc::CreeMasque(PrmPers& prm) {
  CreeMasqueBis(prm, prm.GetClip(), prm.IsOnlySelect() ? 0 : 1);
}

// The volume is built in the scratch group, kept nowhere: it lives only while its masks are made.
void Bloc::CreeMasque2(PrmPers& prm) {
  if (prm.GetMasque() == nullptr) return;
  VolGroupe* aux = VolPers::fAuxil;
  aux->Init();
  if (aux->GetTailleDispo() < sizeof(VolBloc)) {
    Bug(222, __LINE__);
    return;
  }
  PrmPers w(prm);
  w.SetVolume(aux);
  CreeVolumeBis(w, prm.GetClip(), prm.IsOnlySelect() ? 0 : 1);
  w.CalculMasque2();
  aux->Init();
  prm.SetObsInStone(w);
}

void Bloc::CreeMasqueCoupe(PrmPers& prm) {
  if (prm.GetMasque() == nullptr) return;
  XPoint3 min, max;
  if (!GetEncombrement(&min, &max)) return;
  Envelope e;
  e.InitMinMax(min, max);
  const CodeVue cote = prm.IsOpaque(e);
  if (cote == kCodeVI) return;
  VolGroupe* aux = VolPers::fAuxil;
  aux->Init();
  PrmPers w(prm);
  w.SetVolume(aux);
  VolBloc* v = VolumeRetenu(*this, prm.GetClip(), *aux);
  if (v == nullptr) CreeVolumeBis(w, prm.GetClip(), prm.IsOnlySelect() ? 0 : 1);
  if (cote == kCodeCA) {
    w.UnSetCoupe();
    if (v != nullptr)
      v->CalculMasque(w);
    else
      w.CalculMasque();
  } else {
    // The box the scratch group would have for the one volume.
    Envelope boite;
    boite.Init();
    if (v != nullptr) v->MAJ(boite);
    for (int32_t d = 0; d < w.GetNbInterPlan(); ++d) {
      if (!w.IsOpaque(d)) continue;
      if (v == nullptr)
        w.CalculMasqueInterCoupe(d);
      else if (w.IsInInterPlan(boite, d) != kCodeVI)
        v->CalculMasqueInterCoupe(w, d);
    }
  }
  aux->Init();
  prm.SetObsInStone(w);
}

// ---- objects ----

// Outline: each edge whose bit is set keeps the parts that lie outside the openings' holes (the
// bottom edge under a door goes).
void Bloc::CreeSegSeul(PrmPers& prm, const Attribut& a, const TrousBloc* trous) {
  if (trous == nullptr) {
    const TrousBloc propres(*this, nullptr);
    return CreeSegSeul(prm, a, &propres);
  }
  // The corners, as the kept volume holds them when there is one.
  XPoint3 c[8];
  if (trous->volume != nullptr)
    for (int32_t i = 0; i < 4; ++i)
      c[i] = trous->volume->GetBas(i), c[4 + i] = trous->volume->GetHaut(i);
  else
    GetPtBasHaut(c, c + 4);
  // Most edges pass by every hole: only those a hole may cut go through the holes' list, which is
  // built for the first of them.
  const uint32_t hors = AretesHorsTrous(*trous, c);
  EqListe* aux = EqPers::fAuxil;
  aux->Init(kCodeCA);
  bool liste = false;
  {
    // One segment serves every edge: each takes its ends and a whole record afresh (the
    // record's pieces given back first), and the attribute again after a cut, which may have
    // changed it. A whole edge is empty only when the attribute is.
    PersSeg s;
    s.SetAttribut(a);
    bool attribut = true;  // s holds a as it is
    const bool sansAttribut = a.EstVide();
    for (int32_t i = 0; i < 12; ++i) {
      const Arete& e = kAretes[i];
      if (!VisibiliteIs(e.bit)) continue;
      if (!attribut) {
        s.SetAttribut(a);
        attribut = true;
      }
      s.SetContour(c[e.a], c[e.b]);
      if ((hors & (1u << i)) != 0) {
        if (!sansAttribut) prm.GetObjet()->Ajoute(s);
        continue;
      }
      if (!liste) {
        aux->AjouteFixe(kCodePA);
        MasqueTrous(*trous, *aux, prm.GetClip(), nullptr);
        liste = true;
      }
      aux->PartVisible(s);
      attribut = false;
      if (!s.EstVide()) prm.GetObjet()->Ajoute(s);
    }
  }
  aux->Init(kCodeCA);
}

// Each face not given to a face mesh, cut in pieces of at most 5 m each way (20 at most), each
// piece cut by the block's material; a warped face goes as its two triangles (P0, P1, P2) and
// (P2, P3, P0).
void Bloc::CreeFacSeul(PrmPers& prm, const Attribut& a) {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  EqListe* aux = EqPers::fAuxil;
  aux->Init(kCodeCA);
  PrmPers w;
  w.InitSp1(prm, aux);
  CreeMasque(w);
  Attribut fa(a);
  auto emet = [&](PersFac& f) {
    f.PartVisible(*aux);
    prm.GetObjet()->Ajoute(f);
  };
  for (int32_t i = 0; i < 6; ++i) {
    if (GetEnfantMultiFace(kTypeMF[i]) != nullptr) continue;
    fa.SetSousId(kTypeMF[i]);
    XPoint3 t[4];
    Contour1Face(bas, haut, i, t);
    const PFace4 q(t[0], t[1], t[2], t[3]);
    if (q.EstCoplanaire()) {
      const int32_t nh = q.GetNbSousFaceH(kPasFace), nv = q.GetNbSousFaceV(kPasFace);
      for (int32_t h = 0; h < nh; ++h)
        for (int32_t v = 0; v < nv; ++v) {
          PFace4 p;
          q.GetSousFaceHV(p, h, nh, v, nv);
          PersFac f;
          f.Init(p.GetPoints(), fa);
          emet(f);
        }
    } else {
      Bug(1031, __LINE__);
      const XPoint3 t1[3] = {t[0], t[1], t[2]}, t2[3] = {t[2], t[3], t[0]};
      for (const XPoint3* tri : {t1, t2}) {
        PersFac f;
        f.Init3(tri);
        f.SetAttribut(fa);
        emet(f);
      }
    }
  }
  aux->Init(kCodeCA);
}

// The reveals of one opening in a sub-group: for the sill, a jamb, the head and the other jamb,
// then the two outlines (the back of a niche), each quadrilateral that lies across the material
// gives its outline and its face, cut by the block with the other openings' holes.
void Bloc::CreeObjPourUneOuv(ElemBase* ouv, const Attribut& fac, const Attribut& seg,
                             PrmPers& prm, const XPlan* plans, const TrousBloc& trous) {
  // The opening's sub-group, filled here without a context of its own.
  PersGroupe* g = PrmPers::OuvreSousObjet(prm);
  if (g == nullptr) {
    Bug(220, __LINE__);
    return;
  }
  // The block's material with every hole but this opening's: the auxiliary list holds the
  // material, the holes go on top of it for this opening only.
  EqListe* aux = EqPers::fAuxil;
  const int32_t matiere = aux->GetNbElem();
  MasqueTrous(trous, *aux, nullptr, ouv);
  XPoint3 coins[8];
  XPoint3* a = coins;
  XPoint3* b = coins + 4;
  const TrousBloc::Trou* trou = trous.Cherche(ouv);
  const VolTrou* retenu = trou != nullptr ? trou->retenu : nullptr;
  if (retenu != nullptr)
    for (int32_t i = 0; i < 4; ++i)
      a[i] = retenu->GetCote(i).GetDeb(), b[i] = retenu->GetCote(i).GetFin();
  else
    GetTableau(*static_cast<BlocGeo*>(ouv), a, b);
  const TableauxOuv tableaux(plans, coins, retenu);
  ReponsesCoins reponses(*aux, coins);
  // The group's outlines are all whole reveals' sides, given once each, unless a cut reveal
  // gave its own.
  bool contours = false;
  // Sides already given by a whole reveal: a neighbour's shared side is not given twice. Two
  // sides are the same points when their corners are equal two by two, so each corner stands for
  // the first one equal to it and a side is known by its two such corners; a corner equal to
  // nothing, itself included (not a number), makes a side that matches none. (Such a corner is
  // never found equal to another, so the first corner equal to one has a representative.)
  int32_t rep[8];
  for (int32_t i = 0; i < 8; ++i) {
    rep[i] = i;
    for (int32_t j = 0; j < i; ++j)
      if (coins[j] == coins[i]) {
        rep[i] = rep[j];
        break;
      }
    if (!(coins[i] == coins[i])) rep[i] = -1;
  }
  uint64_t cotesVus = 0;
  auto donne = [&](int32_t i, int32_t j) {
    const int32_t ri = rep[i], rj = rep[j];
    if (ri >= 0 && rj >= 0) {
      const uint64_t bit = kBitCote[ri][rj];
      if ((cotesVus & bit) != 0) return;
      cotesVus |= bit;
    }
    g->AjouteSeg(coins[i], coins[j], seg);
  };
  for (int32_t n = 0; n < 6; ++n) {
    if (!tableaux.IsTableau(n)) continue;
    const int32_t* ci = kQuadTableau[n];
    // A reveal that lies in the material and meets no other hole is whole: its outline is its
    // four sides, and nothing cuts its face.
    const bool entier = reponses.ExactVoir4(n) == kCodeVI;
    if (entier && !prm.IsFac()) {
      if (prm.IsSeg())
        for (int32_t k = 0; k < 4; ++k) donne(ci[k], ci[(k + 1) % 4]);
      continue;
    }
    const XPoint3 q[4] = {coins[ci[0]], coins[ci[1]], coins[ci[2]], coins[ci[3]]};
    if (prm.IsSeg()) {
      if (entier) {
        for (int32_t k = 0; k < 4; ++k) donne(ci[k], ci[(k + 1) % 4]);
      } else {
        PersFac f;
        f.Init(q, seg);
        f.PartVisible(*aux);
        f.GetSegContour(*g);
        contours = true;
      }
    }
    if (prm.IsFac()) {
      PersFac ff;
      ff.Init(q, fac);
      if (!entier) ff.PartVisible(*aux);
      g->Ajoute(ff);
    }
  }
  // Neighbouring reveals share their edges through the wall.
  if (contours) g->KillDoubleSeg();
  while (aux->GetNbElem() > matiere) aux->EnleveLeDernier();
  prm.AjouteSousObjet();
}

void Bloc::CreeObjBis(PrmPers& prm, EqPers* clip, uint8_t /*flag*/) {
  if (!prm.IsSeg() && !prm.IsFac()) return;
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    Bug(570, __LINE__);
    return;
  }
  // The faces keep the block's own colours; the edges and reveal outlines take the run's line
  // colour when it draws every line in one.
  const Attribut fac = GetAttributPers(*this);
  const Attribut seg = GetAttributPers(*this, prm);
  VolPers* retenu = clip == nullptr ? VolPers::Retenu(static_cast<const ElemBase*>(this), nullptr)
                                     : nullptr;
  const TrousBloc trous(*this, static_cast<VolBloc*>(retenu));
  if (s.IsSeg()) CreeSegSeul(s, seg, &trous);
  if (s.IsFac()) CreeFacSeul(s, fac);
  if (GetFirstOuverture() != nullptr) {
    // The walked block's kept volume has the shape CreeVol would copy from it.
    const VolBloc* v =
        static_cast<const VolBloc*>(VolPers::Retenu(static_cast<const ElemBase*>(this)));
    alignas(8) unsigned char zone[sizeof(VolBloc)];
    if (v == nullptr) {
      auto* w = new (zone) VolBloc;
      CreeVol(*w);
      v = w;
    }
    XPlan plans[6];
    v->FaceTestTableaux(plans);
    // The block's material, the same for every opening's reveals.
    EqListe* aux = EqPers::fAuxil;
    aux->Init(kCodeCA);
    aux->AjouteFixe(kCodePA);
    v->CalculAntiEqSLarge(*aux);
    // The holes are the drawable openings in their order.
    for (const TrousBloc::Trou& t : trous.trous)
      if (!t.ouv->Is(kOuvSansTableau) && t.Admise(clip))
        CreeObjPourUneOuv(t.ouv, fac, seg, s, plans, trous);
    aux->Init(kCodeCA);
  }
  prm.AjouteSousObjet();
}

void Bloc::CreeObj(PrmPers& prm) { CreeObjBis(prm, nullptr, 1); }

namespace {

// The reveals of one opening alone, as outlines or as faces, each quadrilateral that lies across
// the material cut by it with the other openings' holes; the list holds the material and is given
// back as it was.
void TableauxSeuls(ElemBase* ouv, const Attribut& a, PersGroupe& g, const XPlan* plans,
                   const TrousBloc& trous, EqListe& matiere, bool seg) {
  const int32_t n0 = matiere.GetNbElem();
  MasqueTrous(trous, matiere, nullptr, ouv);
  XPoint3 coins[8];
  GetTableau(*static_cast<BlocGeo*>(ouv), coins, coins + 4);
  const TableauxOuv tableaux(plans, coins, nullptr);
  for (int32_t n = 0; n < 6; ++n) {
    if (!tableaux.IsTableau(n)) continue;
    const int32_t* ci = kQuadTableau[n];
    const XPoint3 q[4] = {coins[ci[0]], coins[ci[1]], coins[ci[2]], coins[ci[3]]};
    PersFac f;
    f.Init(q, a);
    f.PartVisible(matiere);
    if (seg)
      f.GetSegContour(g);
    else
      g.Ajoute(f);
  }
  while (matiere.GetNbElem() > n0) matiere.EnleveLeDernier();
}

}  // namespace

void Bloc::CreeSeg(PrmPers& prm) { CreeSegOuFac(prm, true); }
void Bloc::CreeFac(PrmPers& prm) { CreeSegOuFac(prm, false); }

void Bloc::CreeSegOuFac(PrmPers& prm, bool seg) {
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    Bug(seg ? 218 : 219, __LINE__);
    return;
  }
  // The edges take the attribute the run's fixed colours make, the faces the block's own.
  const Attribut a = seg ? GetAttributPers(*this, prm) : GetAttributPers(*this);
  const TrousBloc trous(*this, nullptr);
  if (seg)
    CreeSegSeul(s, a, &trous);
  else
    CreeFacSeul(s, a);
  if (GetFirstOuverture() != nullptr) {
    VolBloc v;
    CreeVol(v);
    XPlan plans[6];
    v.FaceTestTableaux(plans);
    EqListe* aux = EqPers::fAuxil;
    aux->Init(kCodeCA);
    aux->AjouteFixe(kCodePA);
    v.CalculAntiEqSLarge(*aux);
    for (ElemBase* o = GetFirstOuverture(); o != nullptr; o = GetNextOuverture(o))
      TableauxSeuls(o, a, *s.GetObjet(), plans, trous, *aux, seg);
    aux->Init(kCodeCA);
  }
  prm.AjouteSousObjet();
}

namespace {

// An opening without children: the block's family entries leave it to the block's hole and
// reveals.
bool OuvertureSeule(const ElemBase& c) {
  return c.GetType() == kTypeOuverture && c.GetIDFils() == 0;
}

}  // namespace

// A plain wall with its openings is no family head: its objects go straight into the caller's
// group; a head wraps itself and its children in one more sub-group. An opening gives nothing of
// its own (its hole and reveals are the block's): only one with children, the frames placed in
// it, goes through its family entry, which carries them.
void Bloc::FCreeObj(PrmPers& prm, uint8_t flag) {
  EqPers* clip = prm.GetClip();
  auto enfants = [&](PrmPers& p) {
    for (ElemBase* c : EnfantsDe(this))
      if (!OuvertureSeule(*c) && IsChildForPers(*c, clip, flag != 0)) c->FCreeObj(p, flag);
  };
  if (!IsChefDeFamille()) {
    CreeObjBis(prm, clip, flag);
    // A top-level block that heads no family has openings alone for children (without children
    // of their own): the walk would pass them all by.
    if (GetIDPere() != 0 || GetIDMere() != 0) enfants(prm);
    return;
  }
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    Bug(578, __LINE__);
    return;
  }
  CreeObjBis(s, clip, flag);
  enfants(s);
  prm.AjouteSousObjet();
}

// ---- sizes ----

int32_t Bloc::GetNbFacPers() {
  XPoint3 bas[4], haut[4];
  GetPtBasHaut(bas, haut);
  int32_t n = 4 * static_cast<int32_t>(GetNbOuverture());
  for (int32_t i = 0; i < 6; ++i) {
    if (GetEnfantMultiFace(kTypeMF[i]) != nullptr) continue;
    XPoint3 t[4];
    Contour1Face(bas, haut, i, t);
    const PFace4 q(t[0], t[1], t[2], t[3]);
    n += q.EstCoplanaire() ? q.GetNbSousFaceH(kPasFace) * q.GetNbSousFaceV(kPasFace) : 2;
  }
  return n;
}

int32_t Bloc::GetTailleVolume(PrmPers&) {
  return static_cast<int32_t>(kVolBloc + kVolTrou * GetNbOuverture());
}

int32_t Bloc::GetTailleSeg(PrmPers&) {
  const int32_t n = static_cast<int32_t>(GetNbOuverture());
  return static_cast<int32_t>(sizeof(PersGroupe) + PersSeg::EvalueTaille() * 12 * (n + 1));
}

int32_t Bloc::GetTailleFac(PrmPers&) {
  return static_cast<int32_t>(sizeof(PersGroupe) + PersFac::EvalueTaille() * GetNbFacPers());
}

int32_t Bloc::GetTailleObj(PrmPers& prm) {
  const int32_t n = static_cast<int32_t>(GetNbOuverture());
  int32_t t = static_cast<int32_t>(sizeof(PersGroupe)) * (n + 1);
  if (prm.IsSeg()) t += static_cast<int32_t>(PersSeg::EvalueTaille()) * (16 * n + 12);
  if (prm.IsFac()) t += static_cast<int32_t>(PersFac::EvalueTaille()) * GetNbFacPers();
  return t;
}

// The same room as the block's volume asks for (the larger of its two recipes).
int32_t Bloc::GetTailleMasque(PrmPers&) {
  const uint32_t t = VolBloc::EvalueTailleMasque(GetNbOuverture());
  return t > INT32_MAX ? INT32_MAX : static_cast<int32_t>(t);
}

int32_t Bloc::GetTailleMasqueCoupe(PrmPers& prm) {
  XPoint3 min, max;
  int32_t k = 1;
  if (prm.IsCacheCoupe() && GetEncombrement(&min, &max)) {
    Envelope e;
    e.InitMinMax(min, max);
    k = prm.GetNbDomaine(e);
  }
  if (k == 0) return 0;
  const uint32_t liste = EqListe::EvalueTaille(), fixe = EqFixe::EvalueTaille();
  const uint32_t base = static_cast<uint32_t>(GetTailleMasque(prm)) + 3 * (liste + fixe) +
                        6 * Faclip_(8) + Faclip_(6);
  if (k == 1) return static_cast<int32_t>(base);
  const uint32_t ku = static_cast<uint32_t>(k);
  return static_cast<int32_t>(ku * base + 2 * ku * (liste + fixe + Faclip_(2) + 2 * Faclip_(9)));
}

void Bloc::MAJTailles(PrmPers& prm) {
  const uint32_t m = static_cast<uint32_t>(GetMultiCoupeMasque(prm));
  uint32_t masque = static_cast<uint32_t>(GetTailleMasque(prm));
  if (m > 1) masque += 3 * m * (EqListe::EvalueTaille() + EqFixe::EvalueTaille() + Faclip_(2));
  const uint32_t o = static_cast<uint32_t>(GetMultiCoupeObj(prm));
  prm.MAJTailles(static_cast<uint32_t>(GetTailleVolume(prm)), masque,
                 o * static_cast<uint32_t>(GetTailleObj(prm)) + sizeof(PersGroupe));
}

void Bloc::MAJTaillesC(PrmPers& prm) {
  const uint32_t o = static_cast<uint32_t>(GetMultiCoupeObj(prm));
  const uint32_t objet = static_cast<uint32_t>(GetTailleObj(prm));
  prm.MAJTailles(static_cast<uint32_t>(GetTailleVolume(prm)),
                 static_cast<uint32_t>(GetTailleMasqueCoupe(prm)),
                 o > 1 ? static_cast<uint32_t>(sizeof(PersGroupe)) + o * objet : objet);
}

// ---- masks then objects ----
//
// The block's masks join the caller's list first; its objects are built apart in the scratch
// output group, cut by those new masks only, and appended to the caller's group.

namespace {

// The objects of the scratch group cut by the members of the list from index premier on, then
// appended to the group (duplicate segments removed first).
void CoupeParNouveaux(PrmPers& prm, int32_t premier, const std::function<void(PrmPers&)>& objets) {
  EqListe* l = prm.GetMasque();
  if (l == nullptr || l->GetNbElem() <= premier) {
    objets(prm);
    if (prm.GetObjet() != nullptr) prm.GetObjet()->KillDoubleSeg();
    return;
  }
  PersGroupe* aux = PersObj::fAuxil;
  aux->Init(aux->GetTailleMax());
  PrmPers w(prm);
  w.SetObjet(aux);
  objets(w);
  aux->KillDoubleSeg();
  EqPers* m = l->GetFirst();
  for (int32_t i = 1; i < l->GetNbElem(); ++i, m = l->GetNext(m))
    if (i >= premier) m->PartVisible(*aux);
  aux->KillPetitSeg();
  if (prm.GetObjet() != nullptr) prm.GetObjet()->Ajoute(*aux);
  aux->Vider();
  aux->Init(aux->GetTailleMax());
}

}  // namespace

void Bloc::CreeObjMasqueBis(PrmPers& prm, EqPers* clip, uint8_t flag) {
  const int32_t premier = prm.GetMasque() != nullptr ? prm.GetMasque()->GetNbElem() : 0;
  if (!IsTransparent()) CreeMasqueBis(prm, clip, flag);
  CoupeParNouveaux(prm, premier, [&](PrmPers& p) { CreeObjBis(p, clip, flag); });
}

void Bloc::CreeObjMasque(PrmPers& prm) {
  const int32_t premier = prm.GetMasque() != nullptr ? prm.GetMasque()->GetNbElem() : 0;
  CreeMasque(prm);
  CoupeParNouveaux(prm, premier, [&](PrmPers& p) { CreeObj(p); });
}

void Bloc::CreeObjMasqueCoupeBis(PrmPers& prm, EqPers* clip, uint8_t flag) {
  const int32_t premier = prm.GetMasque() != nullptr ? prm.GetMasque()->GetNbElem() : 0;
  if (!IsTransparent()) CreeMasqueCoupe(prm);
  CoupeParNouveaux(prm, premier, [&](PrmPers& p) { CreeObjCoupeBis(p, clip, flag); });
}

void Bloc::CreeObjMasqueCoupe(PrmPers& prm) {
  CreeObjMasqueCoupeBis(prm, prm.GetClip(), prm.IsOnlySelect() ? 0 : 1);
}

// A head wraps itself and its children in an object sub-group and a mask sub-group whose
// answer follows the hiding of interiors.
void Bloc::FamilleObjMasque(PrmPers& prm, EqPers* clip, uint8_t flag, bool coupe,
                            int32_t code) {
  auto lui = [&](PrmPers& p) {
    if (coupe)
      CreeObjMasqueCoupeBis(p, clip, flag);
    else
      CreeObjMasqueBis(p, clip, flag);
    for (ElemBase* c : EnfantsDe(this)) {
      if (OuvertureSeule(*c) || !IsChildForPers(*c, clip, flag != 0)) continue;
      if (coupe)
        c->FCreeObjMasqueCoupe(p, clip, flag);
      else
        c->FCreeObjMasque(p, clip, flag);
    }
  };
  if (!IsChefDeFamille()) return lui(prm);
  PrmPers s;
  if (!s.InitSousObjMasque(prm, prm.GetCacheInt())) return Bug(code, __LINE__);
  s.GetMasque()->AjouteFixe(kCodePA);
  lui(s);
  prm.AjouteSousObjMasque();
  prm.SetObsInStone(s);
}

void Bloc::FCreeObjMasque(PrmPers& prm, EqPers* clip, uint8_t flag) {
  FamilleObjMasque(prm, clip, flag, false, 572);
}

void Bloc::FCreeObjMasqueCoupe(PrmPers& prm, EqPers* clip, uint8_t flag) {
  FamilleObjMasque(prm, clip, flag, true, 573);
}
