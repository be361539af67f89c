// Mask lists and composite masks. EqListe gathers masks: member 0 is its global entry, a mask that
// answers for the whole list at once, and the members proper follow it, possibly nested lists.
// The main list of a calculation has the clip pair ('__CA' escape) and a fixed '__PA' global
// entry, so that it always consults its members. EqConcave is a concave outline made of EqFaceC
// faces whose answers are counted along a ray; EqAlias refers to a mask held elsewhere; EqEnsemble
// holds exactly one mask.
//
// Members are built in place just past the list's end with all the free room as capacity and
// committed by AjouteLeSuivant, or copied by Ajoute; EnleveLeDernier undoes the last commit, which
// lets the auxiliary list serve as a stack of temporary sub-lists.
#pragma once

#include <cstdint>

#include "geometry/PVec3.h"
#include "hiddenline/EqPers.h"

class EqConcave;

// '__VI' for '__CA', '__CA' for '__VI', '__ND' for anything else: one answer of a pair from the
// other.
constexpr CodeVue VueOpposee(CodeVue v) {
  return v == kCodeCA ? kCodeVI : (v == kCodeVI ? kCodeCA : kCodeND);
}

class EqListe final : public EqPaire {
 public:
  static uint32_t EvalueTaille() { return sizeof(EqListe); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(EqListe); }
  // The most sides of a convex polygon.
  static constexpr int32_t kNbCoteMax = 10;

  // No member, the clip pair; fVue v with fVueInit by the opposite rule.
  EqListe& Init() { return Init(kCodeCA); }
  EqListe& Init(CodeVue v);
  EqListe& Init(uint32_t capacite, CodeVue v);
  // The answers from the other's fVue, then a copy of each of its members, global entry first.
  EqListe& Init(EqListe& autre);
  void SetVue(CodeVue v) override { EqPaire::SetVue(v, VueOpposee(v)); }
  using EqPaire::SetVue;

  void CalculTaille() override;
  uint32_t GetTailleMini() override { return sizeof(EqListe); }
  // Fewer than two members: the global entry alone concerns nothing.
  bool EstVide() override { return fNbElem < 2; }
  bool EstSimple() const { return fNbElem == 2; }
  bool EstPetit() const { return fNbElem < 3; }
  EqPers* Copie(void* dest, uint32_t capacite) override;

  // ---- access ----
  EqPers* GetGlobal();
  // The first member after the global entry; none for an empty list.
  EqPers* GetFirst() { return fNbElem < 2 ? nullptr : GetNext(Membre0()); }
  EqPers* GetNext(EqPers* m) { return static_cast<EqPers*>(m->GetSuivant()); }

  // ---- building in place, then AjouteLeSuivant ----
  EqListe* GetSGroupe(CodeVue v);
  // The same with a fixed global entry of that code.
  EqListe* GetSGroupe(CodeVue v, CodeVue code);
  // An empty Faclip with room for n planes (answers left to the caller).
  Faclip* GetSFaclip(int32_t n);
  EqConcave* GetSEqConcave();
  // Commits the record built past the end: an empty one is dropped without a word; one that does
  // not fit is reported (22). True when committed.
  bool AjouteLeSuivant();

  // ---- appending: each builds the member in place and commits it; true when committed ----
  bool AjouteFixe(CodeVue code);
  bool AjouteAlias(EqPers& m);
  bool AjouteFac(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4);
  bool AjouteClip(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4);
  bool AjouteFaclip(const XPlan& p1, const XPlan& p2, const XPlan& p3, const XPlan& p4,
                    CodeVue code);
  bool AjouteFac(int32_t n, const XPlan* t);
  bool AjouteClip(int32_t n, const XPlan* t);
  bool AjouteFac(const XPlan* t, int32_t n) { return AjouteFac(n, t); }
  bool AjouteClip(const XPlan* t, int32_t n) { return AjouteClip(n, t); }
  bool AjouteFaclip(const XPlan* t, int32_t n, CodeVue code);
  // A convex polygon of at most 10 sides (more are reported and only the first 10 points used).
  bool AjouteFacConvexe(int32_t n, const XPoint3* t);
  bool AjouteClipConvexe(int32_t n, const XPoint3* t);
  bool AjouteFaclipConvexe(int32_t n, const XPoint3* t, CodeVue code);
  // A concave polygon as an EqConcave; code is the answer outside it ('__VI' for a face, '__CA'
  // for a clip).
  bool AjouteFacConcave(int32_t n, const XPoint3* t) { return AjouteFaclipConcave(n, t, kCodeVI); }
  bool AjouteClipConcave(int32_t n, const XPoint3* t) { return AjouteFaclipConcave(n, t, kCodeCA); }
  bool AjouteFaclipConcave(int32_t n, const XPoint3* t, CodeVue code);
  bool AjouteFaclipConcave(int32_t n, const XPoint3* t, const PVec3& dir, CodeVue code);
  // A copy of an existing mask.
  bool Ajoute(EqPers& m);
  // Drops the last member.
  void EnleveLeDernier();

  // ---- questions: the quick ones ask the global entry only ----
  CodeVue Voir(const Envelope& e) override;
  CodeVue VoirP(const XPoint3& p) override;
  CodeVue Voir4P(const XPoint3* t) override;
  CodeVue VoirNP(int32_t n, const XPoint3* t) override;
  CodeVue VoirB(const XPoint3* deux) override;
  CodeVue VoirC(const PCercle& c) override;
  CodeVue ExactVoir(const Envelope& e) override;
  CodeVue ExactVoirP(const XPoint3& p) override;
  CodeVue ExactVoir4P(const XPoint3* t) override;
  CodeVue ExactVoirNP(int32_t n, const XPoint3* t) override;
  CodeVue ExactVoirB(const XPoint3* deux) override;
  CodeVue ExactVoirC(const PCercle& c) override;

  void Couper(const XPoint3* deux, CoupSeg& out) override;
  void Couper(const PCercle& c, CoupSeg& out) override;
  void Couper(const XPoint3* coins, CoupFac& out) override;
  void PartVisible(PersObj& obj) override;
  void PartVisible(PersObj& obj, const Envelope& boite) override;
  // The pass over the given members only, in the list's order: those a culling index found able
  // to hide something of the object.
  void PartVisible(PersObj& obj, const Envelope& boite, EqPers* const* membres, int32_t n);

 private:
  EqPers* Membre0() { return static_cast<EqPers*>(GetSuite(sizeof(EqListe))); }
  void* Suivant() { return GetSuivant(); }
  bool AjoutePlans(int32_t n, const XPlan* t, CodeVue v, CodeVue vi, int32_t code);
  bool AjouteConvexe(int32_t n, const XPoint3* t, int32_t genre, CodeVue code, int32_t ligne);
  template <class Q, class E>
  CodeVue Question(Q rapide, E exacte, int32_t codeRapide, int32_t codeExact, bool exact,
                   int32_t ligne);
  template <class R, class F>
  void CouperPar(R& out, F coupe, int32_t code, int32_t ligne);
};

class EqConcave final : public EqPaire {
 public:
  static uint32_t EvalueTaille() { return sizeof(EqConcave); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(EqConcave); }
  // The room of one face of three planes.
  static uint32_t TailleFace() { return EqFaceC::EvalueTaille(3); }

  // ('__CA', '__VI'), no face.
  EqConcave& Init();
  EqConcave& Init(uint32_t capacite);
  // fVueInit = code, the answer outside the outline, fVue by the opposite rule; then a face per
  // side of the n points, the outline swept along the direction: its plane's normal (nul), a
  // vector, or towards an apex point.
  EqConcave& Init(int32_t n, const XPoint3* t, const PVec3& dir, CodeVue code);
  EqConcave& Init(int32_t n, const XPoint3* t, const XPoint3& sommet, CodeVue code);
  EqConcave& Init(int32_t n, const XPoint3* t, const XVecteur3& v, CodeVue code);
  EqConcave& Init(int32_t n, const XPoint3* t, CodeVue code);
  EqConcave& Init(EqConcave& autre);
  void SetVueInit(CodeVue vi) { EqPaire::SetVue(VueOpposee(vi), vi); }
  // Each answer becomes '__CA' when it was '__VI', else '__VI'.
  void Inverser();
  // Turns the mask so that the point reads '__CA' ('__VI'); the new fVueInit, or the point's answer
  // when nothing changed.
  CodeVue OrienterCA(const XPoint3& p);
  CodeVue OrienterVI(const XPoint3& p);

  EqFaceC* GetFirst();
  EqFaceC* GetNext(EqFaceC* f) { return static_cast<EqFaceC*>(f->GetSuivant()); }
  bool Ajoute(EqPers& m);
  bool AjouteLeSuivant();
  bool AjouteEqFaceC(const XPoint3& centre, int32_t n, const XPlan* t);
  // The face of the side p1 p2 swept along v, counted along w (see EqListe.cpp); the apex form
  // makes a wedge from the apex instead of a strip.
  bool AjouteFaceContour(const XPoint3& p1, const XPoint3& p2, const XVecteur3& v,
                         const XVecteur3& w);
  bool AjouteFaceContour(const XPoint3& p1, const XPoint3& p2, const XPoint3& sommet,
                         const XVecteur3& w);

  void CalculTaille() override;
  uint32_t GetTailleMini() override { return sizeof(EqConcave); }
  EqPers* Copie(void* dest, uint32_t capacite) override;

  CodeVue Voir(const Envelope& e) override;
  CodeVue VoirP(const XPoint3& p) override;
  CodeVue Voir4P(const XPoint3* t) override;
  CodeVue VoirNP(int32_t n, const XPoint3* t) override;
  CodeVue VoirB(const XPoint3* deux) override;
  CodeVue VoirC(const PCercle& c) override;
  CodeVue ExactVoir(const Envelope& e) override { return Voir(e); }
  CodeVue ExactVoirP(const XPoint3& p) override { return VoirP(p); }
  CodeVue ExactVoir4P(const XPoint3* t) override { return Voir4P(t); }
  CodeVue ExactVoirNP(int32_t n, const XPoint3* t) override { return VoirNP(n, t); }
  CodeVue ExactVoirB(const XPoint3* deux) override { return VoirB(deux); }
  CodeVue ExactVoirC(const PCercle& c) override { return VoirC(c); }

  void Couper(const XPoint3* deux, CoupSeg& out) override;
  void Couper(const PCercle& c, CoupSeg& out) override;
  void Couper(const XPoint3* coins, CoupFac& out) override;
  void PartVisible(PersObj& obj) override;

 private:
  EqFaceC* Face0() { return static_cast<EqFaceC*>(GetSuite(sizeof(EqConcave))); }
  // Wall, closed bound and open bound of a face; lo tells whether p1 is the closed end.
  bool AjouteFace(const XPoint3& p1, const XPoint3& p2, XPlan& mur, XPlan& b1, XPlan& b2, bool lo);
  template <class F>
  CodeVue Compte(F reponse);
  template <class F>
  CodeVue Melange(F reponse);
  template <class R, class F>
  void CouperPar(R& out, F coupe);
};

// A reference to a mask held elsewhere (not owned, not copied by Copie).
class EqAlias final : public EqPers {
 public:
  static uint32_t EvalueTaille() { return sizeof(EqAlias); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(EqAlias); }

  EqAlias& Init();
  EqAlias& Init(EqPers& m);
  EqAlias& Init(const EqAlias& a);
  void Ajoute(EqPers& m) { fFirst = &m; }
  EqPers* GetFirst() const { return fFirst; }
  bool EstVide() override { return fFirst == nullptr; }
  void CalculTaille() override { fTaille = sizeof(EqAlias); }
  uint32_t GetTailleMini() override { return sizeof(EqAlias); }
  EqPers* Copie(void* dest, uint32_t capacite) override;
  // A copy of the referenced mask itself.
  EqPers* CopieSousObjet(void* dest, uint32_t capacite);

  CodeVue Voir(const Envelope& e) override;
  CodeVue VoirP(const XPoint3& p) override;
  CodeVue Voir4P(const XPoint3* t) override;
  CodeVue VoirNP(int32_t n, const XPoint3* t) override;
  CodeVue VoirB(const XPoint3* deux) override;
  CodeVue VoirC(const PCercle& c) override;
  CodeVue ExactVoir(const Envelope& e) override;
  CodeVue ExactVoirP(const XPoint3& p) override;
  CodeVue ExactVoir4P(const XPoint3* t) override;
  CodeVue ExactVoirNP(int32_t n, const XPoint3* t) override;
  CodeVue ExactVoirB(const XPoint3* deux) override;
  CodeVue ExactVoirC(const PCercle& c) override;
  void Couper(const XPoint3* deux, CoupSeg& out) override;
  void Couper(const PCercle& c, CoupSeg& out) override;
  void Couper(const XPoint3* coins, CoupFac& out) override;
  void PartVisible(PersObj& obj) override;

 private:
  bool Manque(int32_t code, int32_t ligne) const;

  EqPers* fFirst = nullptr;
};

// A holder of exactly one mask, which answers for it.
class EqEnsemble final : public EqPers {
 public:
  static uint32_t EvalueTaille() { return sizeof(EqEnsemble); }
  static uint32_t EvalueTaille(int32_t) { return sizeof(EqEnsemble); }

  EqEnsemble& Init() {
    EqPers::Init();
    fTaille = sizeof(EqEnsemble);
    return *this;
  }
  // A copy of the other's member.
  EqEnsemble& Init(EqEnsemble& autre);
  // The member; none (reported) when the holder is empty.
  EqPers* GetFirst();
  bool Ajoute(EqPers& m);
  bool AjouteLeSuivant();
  bool AjouteFixe(CodeVue code);
  bool AjouteFac(int32_t n, const XPlan* t);
  bool AjouteClip(int32_t n, const XPlan* t);

  void CalculTaille() override;
  uint32_t GetTailleMini() override { return sizeof(EqEnsemble); }
  EqPers* Copie(void* dest, uint32_t capacite) override;

  CodeVue Voir(const Envelope& e) override;
  CodeVue VoirP(const XPoint3& p) override;
  CodeVue Voir4P(const XPoint3* t) override;
  CodeVue VoirNP(int32_t n, const XPoint3* t) override;
  CodeVue VoirB(const XPoint3* deux) override;
  CodeVue VoirC(const PCercle& c) override;
  CodeVue ExactVoir(const Envelope& e) override;
  CodeVue ExactVoirP(const XPoint3& p) override;
  CodeVue ExactVoir4P(const XPoint3* t) override;
  CodeVue ExactVoirNP(int32_t n, const XPoint3* t) override;
  CodeVue ExactVoirB(const XPoint3* deux) override;
  CodeVue ExactVoirC(const PCercle& c) override;
  void Couper(const XPoint3* deux, CoupSeg& out) override;
  void Couper(const PCercle& c, CoupSeg& out) override;
  void Couper(const XPoint3* coins, CoupFac& out) override;
  void PartVisible(PersObj& obj) override;

 private:
  EqPers* Membre() { return static_cast<EqPers*>(GetSuite(sizeof(EqEnsemble))); }
  // The member, or none after reporting the code at the caller's line.
  EqPers* Present(int32_t code, int32_t ligne);
  // Room for a member of n bytes when the holder has none yet (codes: already held, no room).
  bool Libre(uint32_t n, int32_t dejaPris, int32_t pasDePlace, int32_t ligne);
  bool AjoutePlans(int32_t n, const XPlan* t, CodeVue v, CodeVue vi, int32_t dejaPris,
                   int32_t pasDePlace, int32_t ligne);
};
