// Mask lists, concave outlines and aliases.
//
// List questions: a quick question asks the global entry only and answers it when it is fVueInit,
// else '__PA'. A precise question stops there too when the global entry answers fVueInit;
// otherwise each member's precise answer in order, fVue escaping at once and '__PA' remembered.
// List cuts: out = the whole thing at fVueInit; each member's cut merges in with fVue dominant
// (for the main list: the visible pieces are those visible for every member) until out is wholly
// fVue. An empty list (global entry alone) is reported and answers fVueInit ('__ND' read '__VI').
//
// List passes: a list that does not escape '__VI' applies its members to the object in turn once
// its global entry lets the object's box through. A long list over a large group goes member by
// member through a tree of boxes over the group's members: a member is asked about a box over
// several of them, and only the members under boxes it may hide something of meet it. Every
// object meets the members in the list's order and is cut as it would be by each in turn; what is
// left out is only what the member's own question on the object's box would have left out.
//
// Concave outlines: each side of the outline gives a face whose wall is turned towards the
// counting direction W and whose strip is bounded by two side planes. A point's answer starts at
// fVueInit, the answer outside, and toggles for every wall ahead of it along W: an odd count is
// inside. A strip is closed at one end and open at the other, by a common order of the ends (along
// W x V for a sweep, around the line through the apex along W for a wedge): the lower end is
// closed. So a point whose ray passes through a corner counts it once when the outline goes on
// through the corner, and twice or not at all when it turns back there.
#include "hiddenline/EqListe.h"

#include <algorithm>
#include <new>
#include <vector>

#include "foundation/BilanPers.h"
#include "geometry/Geo3D.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/PCercle.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersObj.h"
#include "hiddenline/ServicesPers.h"

thread_local EqListe* EqPers::fAuxil = nullptr;
thread_local uint64_t EqPers::fNbTestRapide = 0;
thread_local uint64_t EqPers::fNbCoupe = 0;

void EqPers::InitAuxil(void* buffer, uint32_t octets) {
  fAuxil = new (buffer) EqListe;
  fAuxil->Init(octets, kCodeCA);
}

namespace {

// The members of a group in a tree of boxes, each box over those of the members under it: a mask
// is asked about a box over many members at once, and a box it sees wholly visible holds nothing
// it hides, so the members under it are left alone as their own questions would leave them. A
// member without a box of its own (empty, or full) is met by every mask.
class ArbreMembres {
 public:
  // Lists and groups this large are worth a tree: below, each member is asked on its own.
  static constexpr int32_t kSeuil = 16;

  explicit ArbreMembres(PersGroupe& g) {
    fFeuilles.reserve(static_cast<size_t>(g.GetNbElem()));
    PersObj* o = g.GetFirst();
    for (int32_t i = 0; i < g.GetNbElem(); ++i, o = g.GetNext(o)) {
      const Envelope b = o->GetVolume();
      (b.EstPrete() ? fFeuilles : fLibres).push_back({o, b});
    }
    if (!fFeuilles.empty()) Construit(0, static_cast<int32_t>(fFeuilles.size()));
  }

  // f(member, its box) for each member the mask may hide something of, in no particular order.
  template <class F>
  void PourChaque(EqPers& masque, F f) {
    for (const Feuille& l : fLibres) f(*l.objet, l.boite);
    if (fNoeuds.empty()) return;
    fPile.assign(1, 0);
    while (!fPile.empty() && !KbArret()) {
      const Noeud& n = fNoeuds[static_cast<size_t>(fPile.back())];
      fPile.pop_back();
      if (masque.Voir(n.boite) == kCodeVI) continue;
      if (n.gauche >= 0) {
        fPile.push_back(n.droite);
        fPile.push_back(n.gauche);
        continue;
      }
      for (int32_t k = n.debut; k < n.fin; ++k) {
        const Feuille& l = fFeuilles[static_cast<size_t>(k)];
        if (n.fin - n.debut == 1 || masque.Voir(l.boite) != kCodeVI) f(*l.objet, l.boite);
      }
    }
  }

 private:
  static constexpr int32_t kParFeuille = 4;
  struct Feuille {
    PersObj* objet;
    Envelope boite;
  };
  struct Noeud {
    Envelope boite;
    int32_t debut = 0, fin = 0;
    int32_t gauche = -1, droite = -1;
  };

  // The node over the members [debut, fin), split in halves along the longest side of its box.
  int32_t Construit(int32_t debut, int32_t fin) {
    const int32_t n = static_cast<int32_t>(fNoeuds.size());
    fNoeuds.emplace_back();
    Envelope b;
    for (int32_t k = debut; k < fin; ++k) b.Ajoute(fFeuilles[static_cast<size_t>(k)].boite);
    fNoeuds.back().boite = b;
    fNoeuds.back().debut = debut;
    fNoeuds.back().fin = fin;
    if (fin - debut <= kParFeuille) return n;
    const XVecteur3 d = b.GetDelta();
    const int axe = d.x >= d.y && d.x >= d.z ? 0 : (d.y >= d.z ? 1 : 2);
    auto centre = [axe](const Feuille& l) {
      const XPoint3 c = l.boite.GetCentre();
      return axe == 0 ? c.x : (axe == 1 ? c.y : c.z);
    };
    const int32_t milieu = debut + (fin - debut) / 2;
    std::nth_element(fFeuilles.begin() + debut, fFeuilles.begin() + milieu, fFeuilles.begin() + fin,
                     [&](const Feuille& a, const Feuille& c) { return centre(a) < centre(c); });
    const int32_t gauche = Construit(debut, milieu);
    const int32_t droite = Construit(milieu, fin);
    fNoeuds[static_cast<size_t>(n)].gauche = gauche;
    fNoeuds[static_cast<size_t>(n)].droite = droite;
    return n;
  }

  std::vector<Feuille> fFeuilles;
  std::vector<Feuille> fLibres;
  std::vector<Noeud> fNoeuds;
  std::vector<int32_t> fPile;
};

// The members of a list applied to a large group through a tree of the group's members: each
// member of the list in turn, so that every object meets them in the list's order. A group that
// holds one group alone is that group (a family's objects come so, under the group of its head).
// False, and nothing done, for an object that is no such group, a hidden one, or a list too short
// to be worth it. `membres(f)` calls f for each member of the list in order.
template <class M>
bool ParArbre(PersObj& obj, int32_t nbMembres, M membres) {
  if (nbMembres < ArbreMembres::kSeuil || !obj.IsType(kTypePersGroupe)) return false;
  auto* g = static_cast<PersGroupe*>(&obj);
  while (g->GetEtat() != kCodeCA && g->GetNbElem() == 1 && g->GetFirst()->IsType(kTypePersGroupe))
    g = static_cast<PersGroupe*>(g->GetFirst());
  if (g->GetEtat() == kCodeCA || g->GetNbElem() < ArbreMembres::kSeuil) return false;
  ArbreMembres arbre(*g);
  membres([&](EqPers& m) {
    arbre.PourChaque(m, [&](PersObj& o, const Envelope& b) { m.PartVisible(o, b); });
  });
  return true;
}

}  // namespace

// ---- EqListe ----

EqListe& EqListe::Init(CodeVue v) {
  EqPers::Init();
  SetVue(v);
  return *this;
}

EqListe& EqListe::Init(uint32_t capacite, CodeVue v) {
  Init(v);
  SetTaille(capacite);
  return *this;
}

EqListe& EqListe::Init(EqListe& autre) {
  Init(autre.fVue);
  EqPers* m = autre.Membre0();
  for (int32_t i = 0; i < autre.fNbElem; ++i, m = autre.GetNext(m)) {
    if (i == 0) {
      // The global entry is kept even when it concerns nothing, so that member 0 stays global.
      if (IsNotTailleDispo(m->GetTailleCopie())) {
        Signale(19, __LINE__, "EqListe");
        return *this;
      }
      EqPers* c = m->Copie(Suivant(), GetTailleDispo());
      c->SetVraieTaille();
      AjouteMembre(*c);
    } else {
      Ajoute(*m);
    }
  }
  return *this;
}

void EqListe::CalculTaille() {
  uint32_t t = sizeof(EqListe);
  EqPers* m = Membre0();
  for (int32_t i = 0; i < fNbElem; ++i) {
    const uint32_t n = m->GetTaille();
    t += n;
    m = static_cast<EqPers*>(m->GetSuite(n));
  }
  if (t > GetTailleMax()) Signale(866, __LINE__, "EqListe");
  fTaille = t;
}

EqPers* EqListe::Copie(void* dest, uint32_t capacite) {
  EqListe* l = new (dest) EqListe;
  l->SetTaille(capacite);
  l->Init(*this);
  return l;
}

EqPers* EqListe::GetGlobal() {
  if (fNbElem == 0) {
    Signale(10, __LINE__, "EqListe");
    return nullptr;
  }
  return Membre0();
}

EqListe* EqListe::GetSGroupe(CodeVue v) {
  if (IsNotTailleDispo(sizeof(EqListe))) {
    Signale(11, __LINE__, "EqListe");
    return nullptr;
  }
  const uint32_t dispo = GetTailleDispo();
  EqListe* l = new (Suivant()) EqListe;
  l->Init(dispo, v);
  return l;
}

EqListe* EqListe::GetSGroupe(CodeVue v, CodeVue code) {
  EqListe* l = GetSGroupe(v);
  if (l == nullptr) {
    Signale(12, __LINE__, "EqListe");
    return nullptr;
  }
  if (!l->AjouteFixe(code)) {
    Signale(13, __LINE__, "EqListe");
    return nullptr;
  }
  return l;
}

Faclip* EqListe::GetSFaclip(int32_t n) {
  if (IsNotTailleDispo(Faclip::EvalueTaille(n))) {
    Signale(0, __LINE__, "EqListe");
    return nullptr;
  }
  const uint32_t dispo = GetTailleDispo();
  Faclip* f = new (Suivant()) Faclip;
  f->SetTaille(dispo);
  return f;
}

EqConcave* EqListe::GetSEqConcave() {
  if (IsNotTailleDispo(sizeof(EqConcave))) {
    Signale(867, __LINE__, "EqListe");
    return nullptr;
  }
  const uint32_t dispo = GetTailleDispo();
  EqConcave* c = new (Suivant()) EqConcave;
  c->Init(dispo);
  return c;
}

bool EqListe::AjouteLeSuivant() {
  if (IsNotTailleDispo(sizeof(EqPers))) {
    Signale(20, __LINE__, "EqListe");
    return false;
  }
  EqPers* m = static_cast<EqPers*>(Suivant());
  if (m->EstVide()) return false;
  m->SetVraieTaille();
  if (!AjouteMembre(*m)) {
    Signale(22, __LINE__, "EqListe");
    return false;
  }
  return true;
}

bool EqListe::AjouteFixe(CodeVue code) {
  if (IsNotTailleDispo(sizeof(EqFixe))) {
    Signale(16, __LINE__, "EqListe");
    return false;
  }
  new (Suivant()) EqFixe(code);
  EngageMembre(sizeof(EqFixe));
  return true;
}

bool EqListe::AjouteAlias(EqPers& m) {
  if (IsNotTailleDispo(sizeof(EqAlias))) {
    Signale(17, __LINE__, "EqListe");
    return false;
  }
  EqAlias* a = new (Suivant()) EqAlias;
  a->Init(m);
  a->SetTaille(sizeof(EqAlias));
  return AjouteMembre(*a);
}

// A set of planes is built at its final size and committed at once; an empty one is built in the
// free room and dropped as AjouteLeSuivant drops it.
bool EqListe::AjoutePlans(int32_t n, const XPlan* t, CodeVue v, CodeVue vi, int32_t code) {
  const uint32_t taille = Faclip::EvalueTaille(n);
  if (IsNotTailleDispo(taille)) {
    Signale(code, __LINE__, "EqListe");
    return false;
  }
  if (n > 0) {
    new (Suivant()) Faclip(v, vi, n, t);
    EngageMembre(taille);
    return true;
  }
  Faclip* f = GetSFaclip(n);
  f->SetVue(v, vi);
  f->SetPlan(n, t);
  return AjouteLeSuivant();
}

bool EqListe::AjouteFac(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4) {
  const XPlan t[4] = {p1, p2, p3, p4};
  return AjoutePlans(4, t, kCodeVI, kCodeCA, 869);
}

bool EqListe::AjouteClip(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4) {
  const XPlan t[4] = {p1, p2, p3, p4};
  return AjoutePlans(4, t, kCodeCA, kCodeVI, 868);
}

bool EqListe::AjouteFaclip(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4,
                           CodeVue code) {
  const XPlan t[4] = {p1, p2, p3, p4};
  return AjouteFaclip(t, 4, code);
}

bool EqListe::AjouteFac(int32_t n, const XPlan* t) {
  return AjoutePlans(n, t, kCodeVI, kCodeCA, 15);
}

bool EqListe::AjouteClip(int32_t n, const XPlan* t) {
  return AjoutePlans(n, t, kCodeCA, kCodeVI, 14);
}

bool EqListe::AjouteFaclip(const XPlan* t, int32_t n, CodeVue code) {
  if (code == kCodeVI) return AjoutePlans(n, t, kCodeCA, kCodeVI, 0);
  return AjoutePlans(n, t, kCodeVI, code, 0);
}

// genre 0 face, 1 clip, 2 coded.
bool EqListe::AjouteConvexe(int32_t n, const XPoint3* t, int32_t genre, CodeVue code,
                            int32_t ligne) {
  static constexpr int32_t kNormale[3] = {620, 623, 672};
  static constexpr int32_t kTrop[3] = {621, 624, 673};
  const XVecteur3 normale = GetNormal(t, n);
  if (normale.EstVide()) {
    Signale(kNormale[genre], ligne, "EqListe");
    return false;
  }
  if (n > kNbCoteMax) {
    Signale(kTrop[genre], ligne + 1, "EqListe");
    n = kNbCoteMax;
  }
  XPlan plans[kNbCoteMax];
  for (int32_t i = 0; i < n; ++i) {
    const XPoint3& p = t[i];
    const XPoint3& q = t[(i + 1) % n];
    const XPoint3& r = t[(i + 2) % n];
    plans[i].Init(p, q, normale);
    if (genre == 0)
      plans[i].MakeCach(r);
    else if (genre == 1)
      plans[i].MakeVisi(r);
    else
      plans[i].Orienter(r, code);
  }
  if (genre == 0) return AjouteFac(n, plans);
  if (genre == 1) return AjouteClip(n, plans);
  return AjouteFaclip(plans, n, code);
}

bool EqListe::AjouteFacConvexe(int32_t n, const XPoint3* t) {
  return AjouteConvexe(n, t, 0, kCodeCA, __LINE__);
}
bool EqListe::AjouteClipConvexe(int32_t n, const XPoint3* t) {
  return AjouteConvexe(n, t, 1, kCodeVI, __LINE__);
}
bool EqListe::AjouteFaclipConvexe(int32_t n, const XPoint3* t, CodeVue code) {
  return AjouteConvexe(n, t, 2, code, __LINE__);
}

bool EqListe::AjouteFaclipConcave(int32_t n, const XPoint3* t, CodeVue code) {
  EqConcave* c = GetSEqConcave();
  if (c == nullptr) {
    Signale(627, __LINE__, "EqListe");
    return false;
  }
  c->Init(n, t, code);
  return AjouteLeSuivant();
}

bool EqListe::AjouteFaclipConcave(int32_t n, const XPoint3* t, const PVec3& dir, CodeVue code) {
  EqConcave* c = GetSEqConcave();
  if (c == nullptr) {
    Signale(0, __LINE__, "EqListe");
    return false;
  }
  c->Init(n, t, dir, code);
  return AjouteLeSuivant();
}

bool EqListe::Ajoute(EqPers& m) {
  if (m.EstVide()) {
    Signale(18, __LINE__, "EqListe");
    return false;
  }
  if (IsNotTailleDispo(m.GetTailleCopie())) {
    Signale(19, __LINE__, "EqListe");
    return false;
  }
  EqPers* c = m.Copie(Suivant(), GetTailleDispo());
  c->SetVraieTaille();
  return AjouteMembre(*c);
}

void EqListe::EnleveLeDernier() {
  if (fNbElem == 0) {
    Signale(569, __LINE__, "EqListe");
    return;
  }
  --fNbElem;
  fTaille = 0;
}

template <class Q, class E>
CodeVue EqListe::Question(Q rapide, E exacte, int32_t codeRapide, int32_t codeExact, bool exact,
                          int32_t ligne) {
  if (EstVide()) {
    Signale(exact ? codeExact : codeRapide, ligne, "EqListe");
    return fVueInit == kCodeND ? kCodeVI : fVueInit;
  }
  ++fNbTestRapide;
  const CodeVue a = rapide(*Membre0());
  if (!exact) return a == fVueInit ? a : kCodePA;
  if (a == fVueInit) return a;
  CodeVue r = fVueInit;
  EqPers* m = GetFirst();
  for (int32_t i = 1; i < fNbElem; ++i, m = GetNext(m)) {
    const CodeVue c = exacte(*m);
    if (c == fVue) return c;
    if (c == kCodePA) r = kCodePA;
  }
  return r;
}

CodeVue EqListe::Voir(const Envelope& e) {
  auto q = [&](EqPers& m) { return m.Voir(e); };
  return Question(q, q, 23, 0, false, __LINE__);
}
CodeVue EqListe::VoirP(const XPoint3& p) {
  auto q = [&](EqPers& m) { return m.VoirP(p); };
  return Question(q, q, 24, 0, false, __LINE__);
}
CodeVue EqListe::Voir4P(const XPoint3* t) {
  auto q = [&](EqPers& m) { return m.Voir4P(t); };
  return Question(q, q, 25, 0, false, __LINE__);
}
CodeVue EqListe::VoirNP(int32_t n, const XPoint3* t) {
  auto q = [&](EqPers& m) { return m.VoirNP(n, t); };
  return Question(q, q, 519, 0, false, __LINE__);
}
CodeVue EqListe::VoirB(const XPoint3* deux) {
  auto q = [&](EqPers& m) { return m.VoirB(deux); };
  return Question(q, q, 26, 0, false, __LINE__);
}
CodeVue EqListe::VoirC(const PCercle& c) {
  auto q = [&](EqPers& m) { return m.VoirC(c); };
  return Question(q, q, 27, 0, false, __LINE__);
}
CodeVue EqListe::ExactVoir(const Envelope& e) {
  return Question([&](EqPers& m) { return m.Voir(e); }, [&](EqPers& m) { return m.ExactVoir(e); },
                  0, 28, true, __LINE__);
}
CodeVue EqListe::ExactVoirP(const XPoint3& p) {
  return Question([&](EqPers& m) { return m.VoirP(p); }, [&](EqPers& m) { return m.ExactVoirP(p); },
                  0, 29, true, __LINE__);
}
CodeVue EqListe::ExactVoir4P(const XPoint3* t) {
  return Question([&](EqPers& m) { return m.Voir4P(t); },
                  [&](EqPers& m) { return m.ExactVoir4P(t); }, 0, 30, true, __LINE__);
}
CodeVue EqListe::ExactVoirNP(int32_t n, const XPoint3* t) {
  return Question([&](EqPers& m) { return m.VoirNP(n, t); },
                  [&](EqPers& m) { return m.ExactVoirNP(n, t); }, 0, 520, true, __LINE__);
}
CodeVue EqListe::ExactVoirB(const XPoint3* deux) {
  return Question([&](EqPers& m) { return m.VoirB(deux); },
                  [&](EqPers& m) { return m.ExactVoirB(deux); }, 0, 31, true, __LINE__);
}
CodeVue EqListe::ExactVoirC(const PCercle& c) {
  return Question([&](EqPers& m) { return m.VoirC(c); }, [&](EqPers& m) { return m.ExactVoirC(c); },
                  0, 32, true, __LINE__);
}

template <class R, class F>
void EqListe::CouperPar(R& out, F coupe, int32_t code, int32_t ligne) {
  out.Init(fVueInit);
  if (EstVide()) {
    Signale(code, ligne, "EqListe");
    return;
  }
  EqPers* m = GetFirst();
  for (int32_t i = 1; i < fNbElem; ++i, m = GetNext(m)) {
    auto& tmp = coupe(*m);
    if (tmp.VisibleGlobal() == fVueInit) continue;
    out.AjouterPA(tmp, fVue);
    if (out.VisibleGlobal() == fVue) return;
  }
}

void EqListe::Couper(const XPoint3* deux, CoupSeg& out) {
  CoupSegE tmp;
  CouperPar(
      out,
      [&](EqPers& m) -> CoupSeg& {
        m.Couper(deux, tmp);
        return tmp;
      },
      33, __LINE__);
}

void EqListe::Couper(const PCercle& c, CoupSeg& out) {
  CoupSegE tmp;
  CouperPar(
      out,
      [&](EqPers& m) -> CoupSeg& {
        m.Couper(c, tmp);
        return tmp;
      },
      34, __LINE__);
}

void EqListe::Couper(const XPoint3* coins, CoupFac& out) {
  CoupFacE1 tmp;
  CouperPar(
      out,
      [&](EqPers& m) -> CoupFac& {
        m.Couper(coins, tmp);
        return tmp;
      },
      35, __LINE__);
}

void EqListe::PartVisible(PersObj& obj) {
  if (KbArret()) return;
  if (fVue == kCodeVI) {
    obj.PartVisible(*this);
    return;
  }
  if (EstVide()) return;
  PartVisible(obj, obj.GetVolume());
}

void EqListe::PartVisible(PersObj& obj, const Envelope& boite) {
  if (KbArret()) return;
  if (fVue == kCodeVI) {
    obj.PartVisible(*this);
    return;
  }
  if (EstVide()) return;
  ++fNbTestRapide;
  if (Membre0()->Voir(boite) == kCodeVI) return;
  if (ParArbre(obj, fNbElem - 1, [&](auto f) {
        EqPers* m = GetFirst();
        for (int32_t i = 1; i < fNbElem && !KbArret(); ++i, m = GetNext(m)) f(*m);
      }))
    return;
  EqPers* m = GetFirst();
  for (int32_t i = 1; i < fNbElem && !KbArret(); ++i, m = GetNext(m)) m->PartVisible(obj, boite);
}

void EqListe::PartVisible(PersObj& obj, const Envelope& boite, EqPers* const* membres,
                          int32_t n) {
  if (KbArret()) return;
  if (fVue == kCodeVI) {
    obj.PartVisible(*this);
    return;
  }
  if (EstVide()) return;
  ++fNbTestRapide;
  if (Membre0()->Voir(boite) == kCodeVI) return;
  if (ParArbre(obj, n, [&](auto f) {
        for (int32_t k = 0; k < n && !KbArret(); ++k) f(*membres[k]);
      }))
    return;
  for (int32_t k = 0; k < n && !KbArret(); ++k) membres[k]->PartVisible(obj, boite);
}

// ---- EqConcave ----

EqConcave& EqConcave::Init() {
  EqPers::Init();
  EqPaire::SetVue(kCodeCA, kCodeVI);
  return *this;
}

EqConcave& EqConcave::Init(uint32_t capacite) {
  Init();
  SetTaille(capacite);
  return *this;
}

EqConcave& EqConcave::Init(int32_t n, const XPoint3* t, const PVec3& dir, CodeVue code) {
  EqPers::Init();
  SetVueInit(code);
  if (n <= 0 || IsNotTailleDispo(TailleFace() * static_cast<uint32_t>(n))) {
    Signale(0, __LINE__, "EqConcave");
    return *this;
  }
  const XVecteur3 normale = GetNormal(t, n);
  if (normale.EstVide()) {
    Signale(0, __LINE__, "EqConcave");
    return *this;
  }
  const XVecteur3 w = normale.GetOrtho();
  for (int32_t i = 0; i < n; ++i) {
    const XPoint3& p1 = t[i];
    const XPoint3& p2 = t[(i + 1) % n];
    if (dir.IsPoint())
      AjouteFaceContour(p1, p2, dir.GetXPoint(), w);
    else if (dir.IsVecteur())
      AjouteFaceContour(p1, p2, dir.GetXVecteur(), w);
    else
      AjouteFaceContour(p1, p2, normale, w);
  }
  return *this;
}

EqConcave& EqConcave::Init(int32_t n, const XPoint3* t, const XPoint3& sommet, CodeVue code) {
  PVec3 d;
  d.Init(sommet);
  return Init(n, t, d, code);
}

EqConcave& EqConcave::Init(int32_t n, const XPoint3* t, const XVecteur3& v, CodeVue code) {
  PVec3 d;
  d.Init(v);
  return Init(n, t, d, code);
}

EqConcave& EqConcave::Init(int32_t n, const XPoint3* t, CodeVue code) {
  PVec3 d;
  d.Init();
  return Init(n, t, d, code);
}

EqConcave& EqConcave::Init(EqConcave& autre) {
  Init();
  EqPaire::SetVue(autre.fVue, autre.fVue == kCodeCA ? kCodeVI : VueOpposee(autre.fVue));
  EqFaceC* f = autre.fNbElem > 0 ? autre.Face0() : nullptr;
  for (int32_t i = 0; i < autre.fNbElem; ++i, f = autre.GetNext(f)) Ajoute(*f);
  return *this;
}

void EqConcave::Inverser() {
  fVue = fVue == kCodeVI ? kCodeCA : kCodeVI;
  fVueInit = fVueInit == kCodeVI ? kCodeCA : kCodeVI;
}

CodeVue EqConcave::OrienterCA(const XPoint3& p) {
  const CodeVue c = VoirP(p);
  if (c != kCodeVI) return c;
  Inverser();
  return fVueInit;
}

CodeVue EqConcave::OrienterVI(const XPoint3& p) {
  const CodeVue c = VoirP(p);
  if (c != kCodeCA) return c;
  Inverser();
  return fVueInit;
}

EqFaceC* EqConcave::GetFirst() {
  if (fNbElem == 0) {
    Signale(51, __LINE__, "EqConcave");
    return nullptr;
  }
  return Face0();
}

bool EqConcave::Ajoute(EqPers& m) {
  if (IsNotTailleDispo(m.GetTailleCopie())) {
    Signale(52, __LINE__, "EqConcave");
    return false;
  }
  if (m.EstVide()) {
    Signale(53, __LINE__, "EqConcave");
    return false;
  }
  EqPers* c = m.Copie(GetSuivant(), GetTailleDispo());
  c->SetVraieTaille();
  return AjouteMembre(*c);
}

bool EqConcave::AjouteLeSuivant() {
  EqPers* m = static_cast<EqPers*>(GetSuivant());
  if (m->EstVide()) {
    Signale(55, __LINE__, "EqConcave");
    return false;
  }
  m->SetVraieTaille();
  if (!AjouteMembre(*m)) {
    Signale(54, __LINE__, "EqConcave");
    return false;
  }
  return true;
}

bool EqConcave::AjouteEqFaceC(const XPoint3& centre, int32_t n, const XPlan* t) {
  if (IsNotTailleDispo(EqFaceC::EvalueTaille(n))) {
    Signale(628, __LINE__, "EqConcave");
    return false;
  }
  const uint32_t dispo = GetTailleDispo();
  EqFaceC* f = new (GetSuivant()) EqFaceC;
  f->SetTaille(dispo);
  f->Init(centre, n, t);
  return AjouteLeSuivant();
}

bool EqConcave::AjouteFace(const XPoint3& p1, const XPoint3& p2, XPlan& mur, XPlan& b1, XPlan& b2,
                           bool lo) {
  b1.MakeVisi(p2);
  b2.MakeVisi(p1);
  const XPlan t[3] = {mur, lo ? b1 : b2, lo ? b2 : b1};
  return AjouteEqFaceC(Milieu(p1, p2), 3, t);
}

bool EqConcave::AjouteFaceContour(const XPoint3& p1, const XPoint3& p2, const XVecteur3& v,
                                  const XVecteur3& w) {
  if (p1 == p2) return false;
  XPlan mur;
  mur.Init(p1, p2, v);
  if (mur.Voir(w) == kCodePA) return false;
  mur.MakeVisi(w);
  XPlan b1, b2;
  b1.Init(p1, w, v);
  b2.Init(p2, w, v);
  return AjouteFace(p1, p2, mur, b1, b2, ((w ^ v) * (p2 - p1)) > 0.0);
}

bool EqConcave::AjouteFaceContour(const XPoint3& p1, const XPoint3& p2, const XPoint3& sommet,
                                  const XVecteur3& w) {
  if (p1 == p2) return false;
  XPlan mur;
  mur.Init(p1, p2, sommet);
  if (mur.Voir(w) == kCodePA) return false;
  mur.MakeVisi(w);
  XPlan b1, b2;
  b1.Init(p1, sommet, w);
  b2.Init(p2, sommet, w);
  return AjouteFace(p1, p2, mur, b1, b2, (((p1 - sommet) ^ (p2 - sommet)) * w) > 0.0);
}

void EqConcave::CalculTaille() {
  uint32_t t = sizeof(EqConcave);
  EqFaceC* f = Face0();
  for (int32_t i = 0; i < fNbElem; ++i) {
    const uint32_t n = f->GetTaille();
    t += n;
    f = static_cast<EqFaceC*>(f->GetSuite(n));
  }
  if (t > GetTailleMax()) Signale(870, __LINE__, "EqConcave");
  fTaille = t;
}

EqPers* EqConcave::Copie(void* dest, uint32_t capacite) {
  EqConcave* c = new (dest) EqConcave;
  c->SetTaille(capacite);
  c->Init(*this);
  return c;
}

template <class F>
CodeVue EqConcave::Compte(F reponse) {
  CodeVue r = fVueInit;
  EqFaceC* f = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, f = GetNext(f)) {
    const CodeVue c = reponse(*f);
    if (c == kCodePA) return kCodePA;
    if (c == kCodeCA) r = r == kCodeCA ? kCodeVI : kCodeCA;
  }
  return r;
}

template <class F>
CodeVue EqConcave::Melange(F reponse) {
  bool ca = false;
  bool autre = false;
  EqFaceC* f = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, f = GetNext(f)) {
    const CodeVue c = reponse(*f);
    if (c == kCodePA) return kCodePA;
    if (c == kCodeND) continue;
    if (c == kCodeCA)
      ca = true;
    else
      autre = true;
    if (ca && autre) return kCodePA;
  }
  return ca ? kCodeCA : kCodeVI;
}

CodeVue EqConcave::VoirP(const XPoint3& p) {
  return Compte([&](EqFaceC& f) { return f.VoirPDemiOuvert(p); });
}
CodeVue EqConcave::Voir(const Envelope& e) {
  return Compte([&](EqFaceC& f) { return f.Voir(e); });
}
CodeVue EqConcave::Voir4P(const XPoint3* t) {
  return Melange([&](EqFaceC& f) { return f.Voir4P(t); });
}
CodeVue EqConcave::VoirNP(int32_t n, const XPoint3* t) {
  return Melange([&](EqFaceC& f) { return f.VoirNP(n, t); });
}
CodeVue EqConcave::VoirB(const XPoint3* deux) {
  return Melange([&](EqFaceC& f) { return f.VoirB(deux); });
}
CodeVue EqConcave::VoirC(const PCercle& c) {
  return Melange([&](EqFaceC& f) { return f.VoirC(c); });
}

template <class R, class F>
void EqConcave::CouperPar(R& out, F coupe) {
  ++fNbCoupe;
  out.Init(fVueInit);
  EqFaceC* f = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, f = GetNext(f)) out.AjouterConcave(coupe(*f));
}

void EqConcave::Couper(const XPoint3* deux, CoupSeg& out) {
  CoupSegE tmp;
  CouperPar(out, [&](EqFaceC& f) -> CoupSeg& {
    f.Couper(deux, tmp);
    return tmp;
  });
}

void EqConcave::Couper(const PCercle& c, CoupSeg& out) {
  CoupSegE tmp;
  CouperPar(out, [&](EqFaceC& f) -> CoupSeg& {
    f.Couper(c, tmp);
    return tmp;
  });
}

void EqConcave::Couper(const XPoint3* coins, CoupFac& out) {
  CoupFacE1 tmp;
  CouperPar(out, [&](EqFaceC& f) -> CoupFac& {
    f.Couper(coins, tmp);
    return tmp;
  });
}

void EqConcave::PartVisible(PersObj& obj) { obj.PartVisible(*this); }

// ---- EqAlias ----

EqAlias& EqAlias::Init() {
  EqPers::Init();
  fFirst = nullptr;
  fTaille = sizeof(EqAlias);
  return *this;
}

EqAlias& EqAlias::Init(EqPers& m) {
  Init();
  fFirst = &m;
  return *this;
}

EqAlias& EqAlias::Init(const EqAlias& a) {
  Init();
  fFirst = a.fFirst;
  return *this;
}

EqPers* EqAlias::Copie(void* dest, uint32_t capacite) {
  EqAlias* a = new (dest) EqAlias;
  a->Init(*this);
  a->SetTaille(capacite);
  return a;
}

EqPers* EqAlias::CopieSousObjet(void* dest, uint32_t capacite) {
  if (Manque(36, __LINE__)) return nullptr;
  return fFirst->Copie(dest, capacite);
}

bool EqAlias::Manque(int32_t code, int32_t ligne) const {
  if (fFirst != nullptr) return false;
  Signale(code, ligne, "EqAlias");
  return true;
}

CodeVue EqAlias::Voir(const Envelope& e) {
  return Manque(37, __LINE__) ? kCodeCA : fFirst->Voir(e);
}
CodeVue EqAlias::VoirP(const XPoint3& p) {
  return Manque(38, __LINE__) ? kCodeCA : fFirst->VoirP(p);
}
CodeVue EqAlias::Voir4P(const XPoint3* t) {
  return Manque(39, __LINE__) ? kCodeCA : fFirst->Voir4P(t);
}
CodeVue EqAlias::VoirNP(int32_t n, const XPoint3* t) {
  return Manque(521, __LINE__) ? kCodeCA : fFirst->VoirNP(n, t);
}
CodeVue EqAlias::VoirB(const XPoint3* d) {
  return Manque(40, __LINE__) ? kCodeCA : fFirst->VoirB(d);
}
CodeVue EqAlias::VoirC(const PCercle& c) {
  return Manque(41, __LINE__) ? kCodeCA : fFirst->VoirC(c);
}
CodeVue EqAlias::ExactVoir(const Envelope& e) {
  return Manque(42, __LINE__) ? kCodeCA : fFirst->ExactVoir(e);
}
CodeVue EqAlias::ExactVoirP(const XPoint3& p) {
  return Manque(43, __LINE__) ? kCodeCA : fFirst->ExactVoirP(p);
}
CodeVue EqAlias::ExactVoir4P(const XPoint3* t) {
  return Manque(44, __LINE__) ? kCodeCA : fFirst->ExactVoir4P(t);
}
CodeVue EqAlias::ExactVoirNP(int32_t n, const XPoint3* t) {
  return Manque(522, __LINE__) ? kCodeCA : fFirst->ExactVoirNP(n, t);
}
CodeVue EqAlias::ExactVoirB(const XPoint3* d) {
  return Manque(45, __LINE__) ? kCodeCA : fFirst->ExactVoirB(d);
}
CodeVue EqAlias::ExactVoirC(const PCercle& c) {
  return Manque(46, __LINE__) ? kCodeCA : fFirst->ExactVoirC(c);
}
void EqAlias::Couper(const XPoint3* d, CoupSeg& out) {
  if (!Manque(47, __LINE__)) fFirst->Couper(d, out);
}
void EqAlias::Couper(const PCercle& c, CoupSeg& out) {
  if (!Manque(48, __LINE__)) fFirst->Couper(c, out);
}
void EqAlias::Couper(const XPoint3* coins, CoupFac& out) {
  if (!Manque(49, __LINE__)) fFirst->Couper(coins, out);
}
void EqAlias::PartVisible(PersObj& obj) {
  if (!Manque(50, __LINE__)) obj.PartVisible(*fFirst);
}

// ---- EqEnsemble ----

EqEnsemble& EqEnsemble::Init(EqEnsemble& autre) {
  Init();
  if (autre.fNbElem > 0) Ajoute(*autre.Membre());
  return *this;
}

EqPers* EqEnsemble::GetFirst() { return Present(57, __LINE__); }

EqPers* EqEnsemble::Present(int32_t code, int32_t ligne) {
  if (fNbElem > 0) return Membre();
  Signale(code, ligne, "EqEnsemble");
  return nullptr;
}

bool EqEnsemble::Libre(uint32_t n, int32_t dejaPris, int32_t pasDePlace, int32_t ligne) {
  if (fNbElem > 0) {
    Signale(dejaPris, ligne, "EqEnsemble");
    return false;
  }
  if (IsNotTailleDispo(n)) {
    Signale(pasDePlace, ligne, "EqEnsemble");
    return false;
  }
  return true;
}

bool EqEnsemble::Ajoute(EqPers& m) {
  if (fNbElem > 0) {
    Signale(66, __LINE__, "EqEnsemble");
    return false;
  }
  if (IsNotTailleDispo(m.GetTailleCopie())) {
    Signale(64, __LINE__, "EqEnsemble");
    return false;
  }
  if (m.EstVide()) {
    Signale(65, __LINE__, "EqEnsemble");
    return false;
  }
  EqPers* c = m.Copie(Membre(), GetTailleDispo());
  c->SetVraieTaille();
  return AjouteMembre(*c);
}

bool EqEnsemble::AjouteLeSuivant() {
  if (fNbElem > 0) {
    Signale(66, __LINE__, "EqEnsemble");
    return false;
  }
  EqPers* m = Membre();
  if (m->EstVide()) {
    Signale(68, __LINE__, "EqEnsemble");
    return false;
  }
  m->SetVraieTaille();
  if (!AjouteMembre(*m)) {
    Signale(67, __LINE__, "EqEnsemble");
    return false;
  }
  return true;
}

bool EqEnsemble::AjouteFixe(CodeVue code) {
  if (!Libre(sizeof(EqFixe), 62, 63, __LINE__)) return false;
  EqFixe* e = new (Membre()) EqFixe;
  e->Init(code);
  e->SetTaille(sizeof(EqFixe));
  return AjouteLeSuivant();
}

bool EqEnsemble::AjoutePlans(int32_t n, const XPlan* t, CodeVue v, CodeVue vi, int32_t dejaPris,
                             int32_t pasDePlace, int32_t ligne) {
  if (!Libre(Faclip::EvalueTaille(n), dejaPris, pasDePlace, ligne)) return false;
  const uint32_t dispo = GetTailleDispo();
  Faclip* f = new (Membre()) Faclip;
  f->SetTaille(dispo);
  f->SetVue(v, vi);
  f->SetPlan(n, t);
  return AjouteLeSuivant();
}

bool EqEnsemble::AjouteFac(int32_t n, const XPlan* t) {
  return AjoutePlans(n, t, kCodeVI, kCodeCA, 60, 61, __LINE__);
}

bool EqEnsemble::AjouteClip(int32_t n, const XPlan* t) {
  return AjoutePlans(n, t, kCodeCA, kCodeVI, 58, 59, __LINE__);
}

void EqEnsemble::CalculTaille() {
  if (fNbElem == 0) {
    Signale(56, __LINE__, "EqEnsemble");
    fTaille = sizeof(EqEnsemble);
    return;
  }
  const uint32_t t = sizeof(EqEnsemble) + Membre()->GetTaille();
  if (t > GetTailleMax()) Signale(872, __LINE__, "EqEnsemble");
  fTaille = t;
}

EqPers* EqEnsemble::Copie(void* dest, uint32_t capacite) {
  EqEnsemble* e = new (dest) EqEnsemble;
  e->Init();
  e->SetTaille(capacite);
  e->Init(*this);
  return e;
}

CodeVue EqEnsemble::Voir(const Envelope& e) {
  EqPers* m = Present(69, __LINE__);
  return m == nullptr ? kCodeVI : m->Voir(e);
}
CodeVue EqEnsemble::VoirP(const XPoint3& p) {
  EqPers* m = Present(70, __LINE__);
  return m == nullptr ? kCodeVI : m->VoirP(p);
}
CodeVue EqEnsemble::Voir4P(const XPoint3* t) {
  EqPers* m = Present(71, __LINE__);
  return m == nullptr ? kCodeVI : m->Voir4P(t);
}
CodeVue EqEnsemble::VoirNP(int32_t n, const XPoint3* t) {
  EqPers* m = Present(523, __LINE__);
  return m == nullptr ? kCodeVI : m->VoirNP(n, t);
}
CodeVue EqEnsemble::VoirB(const XPoint3* d) {
  EqPers* m = Present(72, __LINE__);
  return m == nullptr ? kCodeVI : m->VoirB(d);
}
CodeVue EqEnsemble::VoirC(const PCercle& c) {
  EqPers* m = Present(73, __LINE__);
  return m == nullptr ? kCodeVI : m->VoirC(c);
}
CodeVue EqEnsemble::ExactVoir(const Envelope& e) {
  EqPers* m = Present(74, __LINE__);
  return m == nullptr ? kCodeVI : m->ExactVoir(e);
}
CodeVue EqEnsemble::ExactVoirP(const XPoint3& p) {
  EqPers* m = Present(75, __LINE__);
  return m == nullptr ? kCodeVI : m->ExactVoirP(p);
}
CodeVue EqEnsemble::ExactVoir4P(const XPoint3* t) {
  EqPers* m = Present(76, __LINE__);
  return m == nullptr ? kCodeVI : m->ExactVoir4P(t);
}
CodeVue EqEnsemble::ExactVoirNP(int32_t n, const XPoint3* t) {
  EqPers* m = Present(524, __LINE__);
  return m == nullptr ? kCodeVI : m->ExactVoirNP(n, t);
}
CodeVue EqEnsemble::ExactVoirB(const XPoint3* d) {
  EqPers* m = Present(77, __LINE__);
  return m == nullptr ? kCodeVI : m->ExactVoirB(d);
}
CodeVue EqEnsemble::ExactVoirC(const PCercle& c) {
  EqPers* m = Present(78, __LINE__);
  return m == nullptr ? kCodeVI : m->ExactVoirC(c);
}
void EqEnsemble::Couper(const XPoint3* d, CoupSeg& out) {
  if (EqPers* m = Present(79, __LINE__)) m->Couper(d, out);
}
void EqEnsemble::Couper(const PCercle& c, CoupSeg& out) {
  if (EqPers* m = Present(80, __LINE__)) m->Couper(c, out);
}
void EqEnsemble::Couper(const XPoint3* coins, CoupFac& out) {
  if (EqPers* m = Present(81, __LINE__)) m->Couper(coins, out);
}
void EqEnsemble::PartVisible(PersObj& obj) {
  if (EqPers* m = Present(82, __LINE__)) m->PartVisible(obj);
}
