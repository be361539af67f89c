// Output object groups: building and committing members in place, copying, the group-wide
// operations, the visibility pass and the splits for shadows, duplicate segments and the preview
// path.
#include "hiddenline/PersGroupe.h"

#include <new>

#include "foundation/BilanPers.h"
#include "hiddenline/DessinPers.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersCer.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/ServicesPers.h"

namespace {
const char kFichier[] = "Source/S2/Pers/S/PersObj";
// Every anomaly raised here goes to gBilanPers with its code and the line passed in; callers give
// __LINE__ so that the report points at the refusing test.
void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "PersGroupe"); }
}  // namespace

// Walks the members in storage order. The step to the next member is taken after f has run, and
// fNbElem is read again at each turn, so f may alter a member in place but must not append to this
// same group. There is no early exit: f has to ignore the remaining members itself.
template <class F>
void PersGroupe::PourChaque(F f) {
  PersObj* m = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, m = GetNext(m)) f(*m);
}

// The envelope starts as new, meaning not yet computed; GetVolume() builds it on first demand, and
// until then commits leave it alone.
PersGroupe& PersGroupe::Init() {
  PersObj::Init();
  fNbElem = 0;
  fVisibleGlobal = kCodePA;
  fVolume.SetNouvelle();
  return *this;
}

PersGroupe& PersGroupe::Init(uint32_t capacite) {
  Init();
  SetTaille(capacite);
  return *this;
}

PersGroupe& PersGroupe::Init(PersGroupe& autre) {
  PersGroupe* g = &autre;
  // Wrappers that hold nothing but one other group are peeled off: a group holding one group of
  // three segments is copied as three direct segments.
  while (g->fNbElem == 1 && g->Membre0()->IsType(kTypePersGroupe))
    g = static_cast<PersGroupe*>(g->Membre0());
  // This clears the member count before the copy, so the source must not be this group or lie
  // inside it. The members then pass through Ajoute, which leaves out the empty ones and those it
  // refuses.
  Init();
  g->PourChaque([&](PersObj& m) { Ajoute(m); });
  return *this;
}

// The size is the group header plus the true run of members: two members of 96 and 64 bytes give
// sizeof(PersGroupe) + 160. Each size read also serves as the step to the next member.
void PersGroupe::CalculTaille() {
  uint32_t t = sizeof(PersGroupe);
  PersObj* m = Membre0();
  for (int32_t i = 0; i < fNbElem; ++i) {
    const uint32_t n = m->GetTaille();
    t += n;
    m = static_cast<PersObj*>(m->GetSuite(n));
  }
  fTaille = t;
}

// The group is built at dest and filled member by member. A member that does not fit is reported
// by Ajoute and left out, and the group is returned all the same.
PersObj* PersGroupe::Copie(void* dest, uint32_t capacite) {
  PersGroupe* g = new (dest) PersGroupe(capacite);
  g->Init(*this);
  return g;
}

// ---- building in place ----

PersGroupe* PersGroupe::GetSGroupe() {
  const uint32_t dispo = GetTailleDispo();
  if (dispo < sizeof(PersGroupe)) {
    Bug(272, __LINE__);
    return nullptr;
  }
  // The new group gets all the free room but is not a member yet. It must be filled and then
  // committed with AjouteLeSuivant; any append to this group before that is built over it.
  return new (Suivant()) PersGroupe(dispo);
}

PersSeg* PersGroupe::GetSSeg() {
  const uint32_t dispo = GetTailleDispo();
  if (dispo < PersSeg::EvalueTaille()) {
    Bug(785, __LINE__);
    return nullptr;
  }
  PersSeg* s = new (Suivant()) PersSeg;
  // The segment holds the whole free room while its record grows; Engage gives the excess back
  // through SetVraieTaille.
  s->SetTaille(dispo);
  return s;
}

PersCer* PersGroupe::GetSCer() {
  if (IsNotTailleDispo(PersCer::EvalueTaille())) {
    Bug(786, __LINE__);
    return nullptr;
  }
  const uint32_t dispo = GetTailleDispo();
  PersCer* c = new (Suivant()) PersCer;
  c->SetTaille(dispo);
  return c;
}

template <class M>
bool PersGroupe::Engage(M& m, int32_t code) {
  // The true size has to be set before the commit, otherwise the member would keep all the room it
  // was lent and leave none for the next one.
  m.SetVraieTaille();
  if (!AjouteMembre(m)) {
    // Code 0 lets a caller refuse without reporting an anomaly.
    if (code != 0) Bug(code, __LINE__);
    return false;
  }
  // A stored kCodeCA would no longer hold with a new member, and PartVisible would skip the whole
  // group because of it.
  fVisibleGlobal = kCodePA;
  return true;
}

bool PersGroupe::SansPlace(int32_t code, int32_t ligne) {
  Bug(code, ligne);
  return false;
}

// The member past the end taken as an M: a known kind is asked without going through the object
// interface.
template <class M>
bool PersGroupe::EngageSuivant() {
  // With less room than a bare PersObj, no object can have been built past the end, so nothing
  // there may be read.
  if (IsNotTailleDispo(sizeof(PersObj))) {
    Bug(296, __LINE__);
    return false;
  }
  // The cast is not checked: the caller must already have built an M at Suivant().
  auto* m = static_cast<M*>(Suivant());
  if (m->EstVide()) {
    Bug(297, __LINE__);
    return false;
  }
  if (!Engage(*m, 298)) return false;
  // An envelope already computed is widened by the new member. One still marked new is left so,
  // since GetVolume() will compute it from all the members, this one included.
  if (!fVolume.EstNouvelle()) m->MAJVolume(fVolume);
  return true;
}

bool PersGroupe::AjouteLeSuivant() { return EngageSuivant<PersObj>(); }
bool PersGroupe::AjouteSuivantGroupe() { return EngageSuivant<PersGroupe>(); }

// Commits n objects built one after the other, each starting where the true size of the previous
// one ends. The first failure stops the loop, and those committed before it stay.
bool PersGroupe::AjouteLeSuivant(int32_t n) {
  bool ok = true;
  for (int32_t i = 0; i < n && ok; ++i) ok = AjouteLeSuivant();
  return ok;
}

// The segment must be the one built at Suivant(). Unlike EngageSuivant, this neither tests for an
// empty object nor reports a refused commit.
bool PersGroupe::AjouteSuivantSeg(PersSeg& s) {
  if (!Engage(s, 0)) return false;
  if (!fVolume.EstNouvelle()) s.MAJVolume(fVolume);
  return true;
}

bool PersGroupe::AjouteSuivantCer(PersCer& c) {
  if (!Engage(c, 0)) return false;
  if (!fVolume.EstNouvelle()) c.MAJVolume(fVolume);
  return true;
}

// ---- appending ----

bool PersGroupe::AjouteSeg(const XPoint3* deux, const Attribut& a) {
  // Ends that fail Finis are turned away before anything is built, so they never reach the group's
  // envelope.
  if (!Finis(deux[0], deux[1])) return SansPlace(0, __LINE__);
  if (IsNotTailleDispo(PersSeg::EvalueTaille())) {
    Bug(275, __LINE__);
    return false;
  }
  return EngageSeg(*PersSeg::Nouveau(Suivant(), deux[0], deux[1], a));
}

// A segment with a given record takes all the free room until the record is in, then shrinks.
bool PersGroupe::AjouteSeg(const XPoint3* deux, CoupSeg& coupe, const Attribut& a) {
  if (!Finis(deux[0], deux[1])) return SansPlace(0, __LINE__);
  const uint32_t dispo = GetTailleDispo();
  if (dispo < PersSeg::EvalueTaille()) {
    Bug(276, __LINE__);
    return false;
  }
  return AjouteSuivantSeg(*new (Suivant()) PersSeg(deux, coupe, a, dispo));
}

// The ends come from an existing segment and are not tested again with Finis. An empty source is
// committed too, whereas Ajoute would refuse it.
bool PersGroupe::AjouteSeg(PersSeg& src) {
  const uint32_t dispo = GetTailleDispo();
  if (dispo < PersSeg::EvalueTaille()) {
    Bug(279, __LINE__);
    return false;
  }
  return AjouteSuivantSeg(*new (Suivant()) PersSeg(src.GetPoints(), src.GetCoupe(),
                                                  src.GetAttribut(), dispo));
}

bool PersGroupe::AjouteSeg(PersSeg& src, CoupSeg& coupe) {
  const uint32_t dispo = GetTailleDispo();
  if (dispo < PersSeg::EvalueTaille()) {
    Bug(280, __LINE__);
    return false;
  }
  return AjouteSuivantSeg(
      *new (Suivant()) PersSeg(src.GetPoints(), coupe, src.GetAttribut(), dispo));
}

bool PersGroupe::AjouteCer(PersCer& src) {
  // The room is tested before GetSCer is called, so a lack of room reports 282 alone and not 786
  // as well.
  PersCer* c = IsTailleDispo(PersCer::EvalueTaille()) ? GetSCer() : nullptr;
  if (c == nullptr) {
    Bug(282, __LINE__);
    return false;
  }
  c->Init(src);
  return AjouteSuivantCer(*c);
}

bool PersGroupe::AjouteCer(PersCer& src, CoupSeg& coupe) {
  PersCer* c = IsTailleDispo(PersCer::EvalueTaille()) ? GetSCer() : nullptr;
  if (c == nullptr) {
    Bug(283, __LINE__);
    return false;
  }
  c->Init(src, coupe);
  return AjouteSuivantCer(*c);
}

bool PersGroupe::AjouteCer(PersCer& src, CoupSeg& coupe, const Attribut& a) {
  PersCer* c = IsTailleDispo(PersCer::EvalueTaille()) ? GetSCer() : nullptr;
  if (c == nullptr) {
    Bug(285, __LINE__);
    return false;
  }
  c->Init(src, coupe, a);
  return AjouteSuivantCer(*c);
}

bool PersGroupe::AjoutePnt(PersPnt& p) {
  if (IsNotTailleDispo(sizeof(PersPnt))) {
    Bug(287, __LINE__);
    return false;
  }
  // The copy is made straight into the free room, then committed there; the caller's point is left
  // as it was.
  PersObj* c = p.Copie(Suivant(), GetTailleDispo());
  if (!Engage(*c, 287)) return false;
  if (!fVolume.EstNouvelle()) c->MAJVolume(fVolume);
  return true;
}

bool PersGroupe::AjoutePnt(const XPoint3& p) {
  PersPnt pnt;
  pnt.Init(p);
  return AjoutePnt(pnt);
}

bool PersGroupe::AjoutePnt(const XPoint3& p, const Attribut& a) {
  PersPnt pnt;
  pnt.Init(p);
  pnt.SetAttribut(a);
  return AjoutePnt(pnt);
}

bool PersGroupe::AjoutePnt(PersPnt& p, const Attribut& a) {
  PersPnt pnt;
  // The attribute is set on a local copy, so the caller's point keeps its own.
  pnt.Init(p);
  pnt.SetAttribut(a);
  return AjoutePnt(pnt);
}

bool PersGroupe::Ajoute(PersObj& o) {
  // An empty object is an ordinary case and is refused without an anomaly.
  if (o.EstVide()) return false;
  // A facet or face whose first corners coincide or line up has no grid to cut: it is refused
  // rather than committed (937 facet, 938 face).
  const int32_t genre = o.GetType();
  if ((genre == kTypePersFac || genre == kTypePersFace) &&
      !static_cast<const PersSur&>(o).EstCoherent()) {
    if (genre == kTypePersFac)
      Bug(937, __LINE__);
    else
      Bug(938, __LINE__);
    return false;
  }
  // The size asked for is that of a copy, not the room the source occupies: for a facet it counts
  // only the cuts in use, so a source with a large spare capacity can still fit.
  if (IsNotTailleDispo(o.GetTailleCopie())) {
    Bug(274, __LINE__);
    return false;
  }
  PersObj* c = o.Copie(Suivant(), GetTailleDispo());
  if (!Engage(*c, 274)) return false;
  if (!fVolume.EstNouvelle()) c->MAJVolume(fVolume);
  return true;
}

// A segment with visible pieces takes a copy of its record.
bool PersGroupe::AjouteCoupe(PersSeg& o) {
  if (o.EstVide()) return false;
  const uint32_t dispo = GetTailleDispo();
  // The room is measured with the record's actual number of cuts, so a long record is refused
  // before anything is written.
  if (dispo < PersSeg::EvalueTaille(o.GetCoupe().GetNbCoupure())) {
    Bug(274, __LINE__);
    return false;
  }
  PersSeg* c = new (Suivant()) PersSeg(o.GetPoints(), o.GetCoupe(), o.GetAttribut(), dispo);
  if (!Engage(*c, 274)) return false;
  if (!fVolume.EstNouvelle()) c->MAJVolume(fVolume);
  return true;
}

// ---- envelope and state ----

// Each member's MAJVolume in turn; a run of segments widens the box at once.
void PersGroupe::ElargirDe(Envelope& e) {
  PersObj* m = GetFirst();
  for (int32_t i = 0; i < fNbElem;) {
    if (m->GetType() != kTypePersSeg) {
      m->MAJVolume(e);
      m = GetNext(m);
      ++i;
      continue;
    }
    // The start of the run is kept in case the batch has to be done again. For segment, segment,
    // facet, segment there is a run of two, the facet alone, then a run of one.
    PersObj* const debut = m;
    const int32_t premier = i;
    Envelope::Lot lot(e);
    for (; i < fNbElem && m->GetType() == kTypePersSeg; ++i, m = GetNext(m)) {
      const XPoint3* p = static_cast<PersSeg*>(m)->GetPoints();
      lot.Prend(p[0]);
      lot.Prend(p[1]);
    }
    // When the batch does not succeed, the same run is walked again from its start, each segment
    // widening the box by itself; m and i already stand after the run.
    if (lot.Fin()) continue;
    PersObj* s = debut;
    for (int32_t k = premier; k < i; ++k, s = GetNext(s)) s->MAJVolume(e);
  }
}

void PersGroupe::CalculVolume() {
  fVolume.InitVide();
  ElargirDe(fVolume);
}

// Computed once and then kept: commits widen it, but hiding or emptying members does not shrink
// it, so it may be larger than what remains visible.
Envelope PersGroupe::GetVolume() {
  if (fVolume.EstNouvelle()) CalculVolume();
  return fVolume;
}

void PersGroupe::MAJVolume(Envelope& e) {
  if (!fVolume.EstNouvelle()) {
    e.Ajoute(fVolume);
    return;
  }
  // Without a computed envelope the members widen e directly, and this group's own envelope stays
  // new.
  ElargirDe(e);
}

void PersGroupe::TestVide() {
  if (fVisibleGlobal == kCodeCA || fNbElem == 0) return;
  PersObj* m = GetFirst();
  for (int32_t i = 0; i < fNbElem; ++i, m = GetNext(m)) {
    // The member refreshes its own state before being asked, so that a nested group whose contents
    // have all been hidden counts as empty. The walk stops at the first member with something
    // left.
    m->TestVide();
    if (!m->EstVide()) {
      fVisibleGlobal = kCodePA;
      return;
    }
  }
  fVisibleGlobal = kCodeCA;
}

bool PersGroupe::EstPlein() {
  if (fVisibleGlobal == kCodeCA) return false;
  // A group with no members that is not marked hidden answers true.
  bool plein = true;
  PourChaque([&](PersObj& m) { plein = plein && m.EstPlein(); });
  return plein;
}

void PersGroupe::Vider() {
  PourChaque([](PersObj& m) { m.Vider(); });
}

// Asks the members afresh and ignores the stored state. Two visible members give kCodeVI, while
// one visible and one hidden give kCodePA.
CodeVue PersGroupe::VisibleGlobal() {
  if (fNbElem == 0) return kCodeCA;
  const CodeVue premier = GetFirst()->VisibleGlobal();
  if (premier == kCodePA) return kCodePA;
  CodeVue r = premier;
  PourChaque([&](PersObj& m) {
    if (m.VisibleGlobal() != premier) r = kCodePA;
  });
  return r;
}

CodeVue PersGroupe::SetVisibleGlobal() {
  if (fNbElem == 0) {
    fVisibleGlobal = kCodeCA;
    return fVisibleGlobal;
  }
  fVisibleGlobal = GetFirst()->VisibleGlobal();
  // Every member is visited even once the answer is kCodePA, because the call also refreshes the
  // stored state of nested groups. After kCodePA the result cannot change back: an equal answer
  // keeps it and a different one sets it again.
  PourChaque([&](PersObj& m) {
    if (m.SetVisibleGlobal() != fVisibleGlobal) fVisibleGlobal = kCodePA;
  });
  return fVisibleGlobal;
}

void PersGroupe::CacherTout() {
  PourChaque([](PersObj& m) { m.CacherTout(); });
  fVisibleGlobal = kCodeCA;
}

// ---- member-wise operations ----

void PersGroupe::Trace(DessinPers* d) {
  PourChaque([&](PersObj& m) { m.Trace(d); });
}
void PersGroupe::TraceLin(DessinPers* d) {
  PourChaque([&](PersObj& m) { m.TraceLin(d); });
}
void PersGroupe::TraceSur(DessinPers* d, uint8_t eclaire) {
  PourChaque([&](PersObj& m) { m.TraceSur(d, eclaire); });
}
void PersGroupe::Modifier(const ModifAttribut& a) {
  PourChaque([&](PersObj& m) { m.Modifier(a); });
}
void PersGroupe::ModifierSeg(const ModifAttribut& a) {
  PourChaque([&](PersObj& m) { m.ModifierSeg(a); });
}
void PersGroupe::ModifierSegFixe(const ModifAttribut& a) {
  PourChaque([&](PersObj& m) { m.ModifierSegFixe(a); });
}
void PersGroupe::Colorer(const ColorLight& l) {
  PourChaque([&](PersObj& m) { m.Colorer(l); });
}
void PersGroupe::LumiereSimple() {
  PourChaque([](PersObj& m) { m.LumiereSimple(); });
}
void PersGroupe::KillPetitSeg() {
  PourChaque([](PersObj& m) { m.KillPetitSeg(); });
}

uint32_t PersGroupe::GetTailleBDD() {
  // Only the members count; the group adds nothing of its own, and an empty one gives 0.
  uint32_t t = 0;
  PourChaque([&](PersObj& m) { t += m.GetTailleBDD(); });
  return t;
}
uint32_t PersGroupe::GetTailleBDDSeg() {
  uint32_t t = 0;
  PourChaque([&](PersObj& m) { t += m.GetTailleBDDSeg(); });
  return t;
}
void PersGroupe::GetBDD(BaseDD* b) {
  PourChaque([&](PersObj& m) { m.GetBDD(b); });
}
void PersGroupe::GetBDD(BaseDD* b, Projection* p) {
  PourChaque([&](PersObj& m) { m.GetBDD(b, p); });
}
void PersGroupe::GetBDDSeg(BaseDD* b) {
  PourChaque([&](PersObj& m) { m.GetBDDSeg(b); });
}
void PersGroupe::GetBDDSeg(BaseDD* b, Projection* p) {
  PourChaque([&](PersObj& m) { m.GetBDDSeg(b, p); });
}
void PersGroupe::GetBDDLum(BaseDD* b, uint8_t f) {
  PourChaque([&](PersObj& m) { m.GetBDDLum(b, f); });
}
void PersGroupe::GetBDDLum(BaseDD* b, Projection* p, uint8_t f) {
  PourChaque([&](PersObj& m) { m.GetBDDLum(b, p, f); });
}
void PersGroupe::GetBDDLin(BaseDD* b) {
  PourChaque([&](PersObj& m) { m.GetBDDLin(b); });
}
void PersGroupe::GetBDDLin(BaseDD* b, Projection* p) {
  PourChaque([&](PersObj& m) { m.GetBDDLin(b, p); });
}
void PersGroupe::GetBDDSur(BaseDD* b) {
  PourChaque([&](PersObj& m) { m.GetBDDSur(b); });
}
void PersGroupe::GetBDDSur(BaseDD* b, Projection* p) {
  PourChaque([&](PersObj& m) { m.GetBDDSur(b, p); });
}

// ---- the visibility pass and the splits ----

void PersGroupe::PartVisible(EqPers& masque) {
  if (fVisibleGlobal == kCodeCA) return;
  // When the masks leave the whole envelope visible, no member can be cut, which spares the walk.
  if (masque.Voir(GetVolume()) == kCodeVI) return;
  PersObj* m = GetFirst();
  // KbArret() is asked before each member; a stop leaves the remaining ones uncut.
  for (int32_t i = 0; i < fNbElem && !KbArret(); ++i, m = GetNext(m)) masque.PartVisible(*m);
}

void PersGroupe::PartieVisible(PersGroupe& out, EqPers& masque) {
  if (fNbElem == 0) return;
  // A single member writes straight to out, so that splitting does not wrap it in a group of one.
  if (fNbElem == 1) {
    GetFirst()->PartieVisible(out, masque);
    return;
  }
  PersGroupe* g = out.GetSGroupe();
  if (g == nullptr) {
    Bug(299, __LINE__);
    return;
  }
  if (masque.Voir(GetVolume()) == kCodeVI) {
    // The copy is built over g, which was never committed and is simply abandoned.
    out.Ajoute(*this);
    return;
  }
  PourChaque([&](PersObj& m) { m.PartieVisible(*g, masque); });
  // Each commit into g left its state at kCodePA, so it has to be recomputed before EstVide is
  // asked. A g that is not committed costs nothing: its room stays free in out.
  g->TestVide();
  if (!g->EstVide()) out.AjouteLeSuivant();
}

void PersGroupe::PartieCache(PersGroupe& out, EqPers& masque) {
  if (fNbElem == 0) return;
  if (fNbElem == 1) {
    GetFirst()->PartieCache(out, masque);
    return;
  }
  PersGroupe* g = out.GetSGroupe();
  if (g == nullptr) {
    Bug(300, __LINE__);
    return;
  }
  // Nothing is hidden here, so g stays uncommitted and out is unchanged.
  if (masque.Voir(GetVolume()) == kCodeVI) return;
  PourChaque([&](PersObj& m) { m.PartieCache(*g, masque); });
  g->TestVide();
  if (!g->EstVide()) out.AjouteLeSuivant();
}

void PersGroupe::PartieVisibleCache(PersGroupe& vis, PersGroupe& cac, EqPers& masque) {
  if (fNbElem == 0) return;
  if (fNbElem == 1) {
    GetFirst()->PartieVisibleCache(vis, cac, masque);
    return;
  }
  // gv and gc are both open in free room during the walk, so vis and cac must be two different
  // groups.
  PersGroupe* gv = vis.GetSGroupe();
  if (gv == nullptr) {
    Bug(301, __LINE__);
    return;
  }
  if (masque.Voir(GetVolume()) == kCodeVI) {
    gv->Init(*this);
    vis.AjouteLeSuivant();
    return;
  }
  PersGroupe* gc = cac.GetSGroupe();
  if (gc == nullptr) {
    Bug(302, __LINE__);
    return;
  }
  PourChaque([&](PersObj& m) { m.PartieVisibleCache(*gv, *gc, masque); });
  gv->TestVide();
  if (!gv->EstVide()) vis.AjouteLeSuivant();
  gc->TestVide();
  if (!gc->EstVide()) cac.AjouteLeSuivant();
}

void PersGroupe::Intersection(PersGroupe& out, const XPlan& q) {
  if (fNbElem == 0) return;
  if (fNbElem == 1) {
    GetFirst()->Intersection(out, q);
    return;
  }
  // An envelope wholly on one side of the plane has no member crossing it.
  if (GetVolume().VisibleGlobal(q) != kCodePA) return;
  PersGroupe* g = out.GetSGroupe();
  if (g == nullptr) {
    Bug(303, __LINE__);
    return;
  }
  PourChaque([&](PersObj& m) { m.Intersection(*g, q); });
  g->TestVide();
  if (!g->EstVide()) out.AjouteLeSuivant();
}

// ---- duplicates and the preview path ----

void PersGroupe::KillDoubleSeg() {
  // At most kMemoireDouble segments are remembered, which bounds the comparisons. Later segments
  // are still compared with those but not remembered themselves.
  PersSeg* vus[kMemoireDouble];
  int32_t nb = 0;
  PourChaque([&](PersObj& m) {
    if (m.IsType(kTypePersGroupe)) {
      // A nested group starts its own memory, so a segment inside it is not compared with those
      // outside.
      static_cast<PersGroupe&>(m).KillDoubleSeg();
      return;
    }
    if (!m.IsType(kTypePersSeg)) return;
    PersSeg& s = static_cast<PersSeg&>(m);
    for (int32_t k = 0; k < nb; ++k)
      if (s.AMemeContour(*vus[k])) {
        // The first of the duplicates stays. The later one is emptied but keeps its place, so the
        // walk can go on past it.
        s.Vider();
        return;
      }
    if (nb < kMemoireDouble) vus[nb++] = &s;
  });
}

void PersGroupe::Trace2(DessinPers* d) {
  XPoint2 debuts[kNbMorceauMax];
  XPoint2 fins[kNbMorceauMax];
  int32_t nb = 0;
  PersObj* m = GetFirst();
  for (int32_t i = 0; i < fNbElem && nb < kNbMorceauMax; ++i, m = GetNext(m)) {
    // Only direct segments are drawn; nested groups and other kinds are passed over.
    if (!m->IsType(kTypePersSeg)) continue;
    PersSeg& s = static_cast<PersSeg&>(*m);
    const int32_t n = s.GetNbSousElement();
    for (int32_t k = 0; k < n && nb < kNbMorceauMax; ++k) {
      const XPoint2 a = d->Projette(s.GetDebutSousElement(k));
      const XPoint2 b = d->Projette(s.GetFinSousElement(k));
      // A piece whose ends project to the same point ends the work on this segment, its remaining
      // pieces included.
      if (a == b) break;
      const XPoint2 da = d->UserToDeviceCoord(a);
      const XPoint2 db = d->UserToDeviceCoord(b);
      bool deja = false;
      // The comparison is in device coordinates and in both directions: once (10, 20)-(30, 40) is
      // kept, (30, 40)-(10, 20) is dropped, even if the two come from different edges in space.
      for (int32_t j = 0; j < nb && !deja; ++j)
        deja = (debuts[j] == da && fins[j] == db) || (debuts[j] == db && fins[j] == da);
      if (deja) continue;
      debuts[nb] = da;
      fins[nb] = db;
      ++nb;
    }
  }
  // All the kept pieces go out in one path, which is opened and closed even when nb is 0.
  d->StartPath();
  d->DrawSegRc(debuts, fins, nb, 1);
  d->EndPath();
}
