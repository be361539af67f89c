// The face mesh in a perspective: it is always taken as concave, so each of its triangles and
// quadrilaterals is a volume and a mask of its own; its edges (degenerate ones left out) and its
// facets are its output objects. In a section, its cut and its masks per domain; where lines and
// segments cross its facets.
#include <algorithm>
#include <new>

#include "database/FamillePers.h"
#include "elements/building/MultiFace.h"
#include "foundation/BilanPers.h"
#include "foundation/Numeric.h"
#include "geometry/PlanProj.h"
#include "geometry/XDroite.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmCoupe.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/VolPers.h"
#include "render/ProcAction.h"

namespace {

constexpr const char* kFichier = "Source/S2/Pers/S/PrsMltFc";

void Bug(int32_t code, int32_t ligne) { gBilanPers.SetBug(code, ligne, kFichier, "MultiFace"); }

// Emptiness is read from the box, which may not be computed yet.
bool Vide(MultiFace& mf) {
  // The box request has to stay on the left of the ||: EstVide is asked only after GetEncombrement
  // has succeeded. A mesh that yields no box counts as empty.
  XPoint3 min, max;
  return !mf.GetEncombrement(&min, &max) || mf.EstVide();
}

}  // namespace

// Merges the answers of the masks for each edge and each facet into one. The result stays kCodeVI
// or kCodeCA while all the parts agree and becomes kCodePA at the first disagreement, which also
// ends the loops. An empty mesh reports an anomaly and answers kCodeVI.
int32_t MultiFace::ExactVisibleGlobal(EqListe& masks) {
  if (Vide(*this)) {
    Bug(171, __LINE__);
    return kCodeVI;
  }
  CodeVue r = kCodeND;
  // kCodeND means that nothing has been merged yet, so the first answer is taken as it is. kCodePA
  // is final: edges answering kCodeVI followed by one facet answering kCodeCA give kCodePA, and no
  // later answer changes that.
  auto combine = [&](CodeVue v) {
    if (r == kCodePA) return;
    r = (v == kCodePA || (r != kCodeND && v != r)) ? kCodePA : v;
  };
  for (uint32_t i = 0; i < GetNbSegment() && r != kCodePA; ++i) {
    XPoint3 t[2];
    GetSegment(i, t[0], t[1]);
    if (!(t[0] == t[1])) combine(masks.ExactVoirB(t));
  }
  for (uint32_t i = 0; i < GetNbFacette3() && r != kCodePA; ++i) {
    XPoint3 t[3];
    GetFacette3(i, t[0], t[1], t[2]);
    combine(masks.ExactVoirNP(3, t));
  }
  for (uint32_t i = 0; i < GetNbFacette4() && r != kCodePA; ++i) {
    XPoint3 t[4];
    GetFacette4(i, t[0], t[1], t[2], t[3]);
    combine(masks.ExactVoirNP(4, t));
  }
  // Still undecided: for instance a mesh without facets whose edges all have equal ends, so that
  // no part was put to the masks.
  if (r == kCodeND) {
    Bug(172, __LINE__);
    return kCodeVI;
  }
  return r;
}

// The facets are written into a sub-group taken from the current volume group, and that sub-group
// counts only once AjouteLeSuivant is called at the end. Every earlier return therefore leaves
// nothing added.
void MultiFace::CreeVolume(PrmPers& prm) {
  if (Vide(*this) || !HasFacettes() || !prm.IsVolume()) return;
  VolGroupe* g = prm.GetVolume();
  // The group must have room for at least the header of a sub-group before one is asked for.
  if (g->GetTailleDispo() < sizeof(VolGroupe)) return;
  VolGroupe* s = g->GetSGroupe();
  if (s == nullptr) return;
  for (uint32_t i = 0; i < GetNbFacette3(); ++i) {
    XPoint3 t[3];
    GetFacette3(i, t[0], t[1], t[2]);
    s->AjouteFac3(t);
  }
  for (uint32_t i = 0; i < GetNbFacette4(); ++i) {
    XPoint3 t[4];
    GetFacette4(i, t[0], t[1], t[2], t[3]);
    s->AjouteFac4(t);
  }
  // A sub-group that received no volume is not committed.
  if (!s->EstVide()) g->AjouteLeSuivant();
}

// Opens a sub-list of masks in prm, fills it facet by facet and attaches it at the end. Both
// anomalies return before AjouteSousMasque, so no partly filled list is attached.
void MultiFace::CreeMasque(PrmPers& prm) {
  if (Vide(*this) || !HasFacettes()) return;
  // The equations of each facet are computed from the observer, so a null one is refused before
  // anything is opened.
  const PVec3 obs = prm.GetObs();
  if (obs.IsNul()) {
    Bug(174, __LINE__);
    return;
  }
  PrmPers s;
  if (!s.InitSousMasque(prm, prm.GetCacheInt())) {
    Bug(175, __LINE__);
    return;
  }
  // The mesh's box heads its sub-list: what lies clear of it is not asked of any facet.
  CreeMasqueGlobal(s);
  EqListe& liste = *s.GetMasque();
  // Read once, because the whole sub-list must follow one convention: CalculEqV for every facet
  // when the flag is set, CalculAntiEq for every facet otherwise. The sub-list was opened with
  // GetCacheInt of the same prm.
  const bool cache = prm.IsCacheInt();
  for (uint32_t i = 0; i < GetNbFacette3(); ++i) {
    XPoint3 t[3];
    GetFacette3(i, t[0], t[1], t[2]);
    VolFac3 f;
    f.Init(t);
    if (cache)
      f.CalculEqV(liste, obs);
    else
      f.CalculAntiEq(liste, obs);
  }
  for (uint32_t i = 0; i < GetNbFacette4(); ++i) {
    XPoint3 t[4];
    GetFacette4(i, t[0], t[1], t[2], t[3]);
    VolFac4 f;
    f.Init(t);
    if (cache)
      f.CalculEqV(liste, obs);
    else
      f.CalculAntiEq(liste, obs);
  }
  prm.AjouteSousMasque();
  prm.SetObsInStone(s);
}

// Expects the sub-object parameters prepared by CreeObj or CreeObjSansCoupe and writes into their
// group. Edges are dropped on exact equality of their ends, so a very short edge is still output.
void MultiFace::CreeSeg(PrmPers& prm) {
  PersGroupe* g = prm.GetObjet();
  if (g == nullptr) return;
  const Attribut a = GetAttributPers(*this, prm);
  for (uint32_t i = 0; i < GetNbSegment(); ++i) {
    XPoint3 p, q;
    GetSegment(i, p, q);
    if (!(p == q)) g->AjouteSeg(p, q, a);
  }
}

// Unlike the edges, no facet is filtered here. The triangle form takes its attribute in a separate
// call, the quadrilateral form takes it in Init.
void MultiFace::CreeFac(PrmPers& prm) {
  PersGroupe* g = prm.GetObjet();
  if (g == nullptr) return;
  const Attribut a = GetAttributPers(*this);
  for (uint32_t i = 0; i < GetNbFacette3(); ++i) {
    XPoint3 t[3];
    GetFacette3(i, t[0], t[1], t[2]);
    PersFac f;
    f.Init3(t);
    f.SetAttribut(a);
    g->Ajoute(f);
  }
  for (uint32_t i = 0; i < GetNbFacette4(); ++i) {
    XPoint3 t[4];
    GetFacette4(i, t[0], t[1], t[2], t[3]);
    PersFac f;
    f.Init(t, a);
    g->Ajoute(f);
  }
}

// The output goes to a sub-object s, and prm receives it only through the final AjouteSousObjet.
// Edges are added before facets.
void MultiFace::CreeObj(PrmPers& prm) {
  if (Vide(*this) || (!prm.IsSeg() && !prm.IsFac())) return;
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    Bug(181, __LINE__);
    return;
  }
  if (s.IsSeg()) CreeSeg(s);
  if (s.IsFac()) CreeFac(s);
  prm.AjouteSousObjet();
}

// An upper bound: edges with equal ends are counted although CreeSeg skips them. With 12 edges, 2
// of them degenerate, room is asked for 12 and 10 are written.
int32_t MultiFace::GetTailleSeg(PrmPers&) {
  return static_cast<int32_t>(PersSeg::EvalueTaille() * GetNbSegment());
}

int32_t MultiFace::GetTailleFac(PrmPers&) {
  return static_cast<int32_t>(PersFac::EvalueTaille() * (GetNbFacette3() + GetNbFacette4()));
}

// Mirrors what CreeVolume writes, one group header and one volume per facet, so the two must
// change together. Whether volumes are wanted at all is not tested here.
int32_t MultiFace::GetTailleVolume(PrmPers&) {
  if (Vide(*this) || !HasFacettes()) return 0;
  return static_cast<int32_t>(sizeof(VolGroupe) + sizeof(VolFac3) * GetNbFacette3() +
                              sizeof(VolFac4) * GetNbFacette4());
}

// Each quadrilateral is counted as two clips of size 4. A mesh of 2 triangles and 3 quadrilaterals
// asks for 2 + 2 * 3 = 8 of them, besides the list itself and one clip of size 11.
int32_t MultiFace::GetTailleMasque(PrmPers&) {
  if (Vide(*this) || !HasFacettes()) return 0;
  return static_cast<int32_t>(EqListe::EvalueTaille() + Faclip::EvalueTaille(11) +
                              Faclip::EvalueTaille(4) * (GetNbFacette3() + 2 * GetNbFacette4()));
}

// ---- sections ----

namespace {

// Without a computed box, the envelope is returned as its constructor left it.
Envelope Boite(MultiFace& mf) {
  Envelope b;
  XPoint3 min, max;
  if (mf.GetEncombrement(&min, &max)) b.InitMinMax(min, max);
  return b;
}

// Each facet's volume handed to f: the triangles, then the quadrilaterals.
template <class F>
void PourChaqueFacette(const MultiFace& mf, F f) {
  // Each volume is a local of one turn of the loop, so f must use it at once and not keep its
  // address. The cast lets one callback serve both shapes.
  for (uint32_t i = 0; i < mf.GetNbFacette3(); ++i) {
    XPoint3 t[3];
    mf.GetFacette3(i, t[0], t[1], t[2]);
    VolFac3 v;
    v.Init(t);
    f(static_cast<VolPers&>(v));
  }
  for (uint32_t i = 0; i < mf.GetNbFacette4(); ++i) {
    XPoint3 t[4];
    mf.GetFacette4(i, t[0], t[1], t[2], t[3]);
    VolFac4 v;
    v.Init(t);
    f(static_cast<VolPers&>(v));
  }
}

// One sub-list of masks holding each facet's masks as `calcul` makes them, behind the mask of the
// mesh's box; the anomalies `sansObs` (no observer) and `sansPlace` (no room) otherwise.
template <class F>
void MasquesDesFacettes(MultiFace& mf, PrmPers& prm, int32_t sansObs, int32_t sansPlace,
                        F calcul) {
  // The line reported is the one in this helper whichever method called it, so only the anomaly
  // code tells the callers apart.
  if (prm.GetObs().IsNul()) {
    Bug(sansObs, __LINE__);
    return;
  }
  PrmPers s;
  if (!s.InitSousMasque(prm, prm.GetCacheInt())) {
    Bug(sansPlace, __LINE__);
    return;
  }
  mf.CreeMasqueGlobal(s);
  PourChaqueFacette(mf, [&](VolPers& v) { calcul(v, s); });
  prm.AjouteSousMasque();
  prm.SetObsInStone(s);
}

}  // namespace

// The section is asked about the box of the mesh, not about its facets: any answer other than
// kCodeVI makes it a mask.
bool MultiFace::IsMasqueCoupe(PrmPers& prm) {
  return !Vide(*this) && HasFacettes() && prm.GetCoupe().IsOpaque(Boite(*this)) != kCodeVI;
}

void MultiFace::CreeMasqueCoupe(PrmPers& prm) {
  if (Vide(*this) || !HasFacettes()) return;
  ElemBase::CreeMasqueCoupe(prm);
}

void MultiFace::CreeMasqueSansCoupe(PrmPers& prm) {
  if (Vide(*this) || !HasFacettes()) return;
  MasquesDesFacettes(*this, prm, 176, 177, [](VolPers& v, PrmPers& s) { v.CalculMasque(s); });
}

// The same construction as CreeMasqueSansCoupe, but each facet volume computes its masks for the
// given interval only. Codes 178 and 179 distinguish this path from 176 and 177.
void MultiFace::CreeMasqueInterCoupe(PrmPers& prm, int32_t interval) {
  MasquesDesFacettes(*this, prm, 178, 179, [interval](VolPers& v, PrmPers& s) {
    v.CalculMasqueInterCoupe(s, interval);
  });
}

// Follows the same steps as CreeObj. Both report code 181, so the line number is what separates
// them.
void MultiFace::CreeObjSansCoupe(PrmPers& prm) {
  if (Vide(*this) || (!prm.IsSeg() && !prm.IsFac())) return;
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    Bug(181, __LINE__);
    return;
  }
  if (s.IsSeg()) CreeSeg(s);
  if (s.IsFac()) CreeFac(s);
  prm.AjouteSousObjet();
}

// Everything the section produces, the faces in its planes and then the objects between them, is
// gathered in one sub-object.
void MultiFace::CreeObjCoupe(PrmPers& prm) {
  if (Vide(*this) || (!prm.IsSeg() && !prm.IsFac())) return;
  PrmPers s;
  if (!s.InitSousObjet(prm)) {
    Bug(180, __LINE__);
    return;
  }
  const PrmCoupe& coupe = prm.GetCoupe();
  const int32_t n = coupe.GetNbPlan();
  // n planes separate n + 1 intervals, hence the different bounds of the two loops: with 2 planes,
  // faces are made for planes 0 and 1, and objects for intervals 0, 1 and 2.
  for (int32_t k = 0; k < n; ++k)
    if (coupe.IsUtilePlan(k)) CreeFaceCoupe(s, k);
  for (int32_t k = 0; k <= n; ++k)
    if (coupe.IsUtileInterPlan(k)) CreeObjInterCoupe(s, k);
  prm.AjouteSousObjet();
}

// Edges and facets lying in the plane are taken whole; the other facets the plane crosses give
// the line of the cut, in the face attribute.
void MultiFace::CreeFaceCoupeSeule(PrmPers& prm, int32_t plane) {
  if (Vide(*this) || (!prm.IsSeg() && !prm.IsFac())) return;
  PersGroupe* g = prm.GetObjet();
  // The elements go to a sub-group first, so that the attribute of the plane can be applied to
  // them alone and nothing is added when the plane gives nothing.
  PersGroupe* n = g != nullptr ? g->GetSGroupe() : nullptr;
  if (n == nullptr) {
    Bug(182, __LINE__);
    return;
  }
  XPlan q;
  prm.GetCoupe().GetPlan(q, plane);
  const Attribut a = GetAttributPers(*this);
  if (prm.IsSeg()) {
    for (uint32_t i = 0; i < GetNbSegment(); ++i) {
      XPoint3 p1, p2;
      GetSegment(i, p1, p2);
      if (!(p1 == p2) && q.ContientPresque(p1) && q.ContientPresque(p2)) n->AjouteSeg(p1, p2, a);
    }
  }
  // Sorts one facet of k corners: lying in the plane, or possibly crossed by it. The first case
  // returns before the crossing is computed, so a facet in the plane never gives a cut line, even
  // when faces are not wanted.
  auto facette = [&](const XPoint3* t, int32_t k) {
    if (q.ContientPresque(k, t)) {
      if (!prm.IsFac()) return;
      PersFac f;
      if (k == 3) {
        f.Init3(t);
        f.SetAttribut(a);
      } else {
        f.Init(t, a);
      }
      n->Ajoute(f);
      return;
    }
    XPoint3 deux[2];
    // A facet that the plane only touches at one point gives two equal ends and is left out.
    if (prm.IsSeg() && GetBipointContour(q, deux, t, k) && !(deux[0] == deux[1]))
      n->AjouteSeg(deux[0], deux[1], a);
  };
  for (uint32_t i = 0; i < GetNbFacette3(); ++i) {
    XPoint3 t[3];
    GetFacette3(i, t[0], t[1], t[2]);
    facette(t, 3);
  }
  for (uint32_t i = 0; i < GetNbFacette4(); ++i) {
    XPoint3 t[4];
    GetFacette4(i, t[0], t[1], t[2], t[3]);
    facette(t, 4);
  }
  if (n->GetNbElem() == 0) return;
  // The modifier acts on the whole sub-group, so it comes after the last element is added and
  // before the sub-group is attached to g.
  ModifAttribut m;
  prm.GetCoupe().GetAttributPlan(m, plane);
  n->Modifier(m);
  g->AjouteLeSuivant();
}

// One set of masks without section, otherwise one per domain counted for the box: 3 domains need
// three times the size given by GetTailleMasque.
int32_t MultiFace::GetTailleMasqueCoupe(PrmPers& prm) {
  if (Vide(*this) || !HasFacettes()) return 0;
  const int32_t k = prm.IsCacheSansCoupe() ? 1 : prm.GetCoupe().GetNbDomaine(Boite(*this));
  return k * GetTailleMasque(prm);
}

// ---- line queries ----

namespace {

// The crossings of the line l (ends as given) with the facets: the point where it meets a facet's
// plane within its ends and that the facet's clip does not answer hidden; each handed to garde,
// which answers false to stop. A warped quadrilateral has no plane of its own: it is asked as its
// two triangles (0, 1, 2) and (2, 3, 0), and gives at most one crossing.
template <class G>
void Croisements(const MultiFace& mf, const XDroite& l, bool presque, G garde) {
  // Raised when garde asks to stop; both loops test it before taking another facet.
  bool fini = false;
  // The crossing with one facet, if any, handed on; whether there was one.
  auto facette = [&](const XPoint3* t, int32_t k) {
    // The clip is built in a local buffer, without allocation, and is told its capacity. Each
    // facet starts with a new one.
    alignas(16) unsigned char zone[512];
    auto* clip = new (zone) Faclip;
    clip->SetTaille(sizeof zone);
    XPlan q;
    if (k == 3) {
      VolFac3 v;
      v.Init(t);
      if (v.EstVide()) return false;
      v.CalculEqC(*clip);
      q.Init(t[0], t[1], t[2]);
    } else {
      VolFac4 v;
      v.Init(t);
      if (v.EstVide()) return false;
      v.CalculEqC(*clip);
      q.Init(t[0], t[1], t[2]);
      // The first three corners may lie in a line and define no plane. With (0,0,0), (1,0,0),
      // (2,0,0) and (0,2,0), corners 0, 2 and 3 still give the plane z = 0.
      if (q.EstVide()) q.Init(t[0], t[2], t[3]);
    }
    if (q.EstVide()) return false;
    double u = 0.0;
    if (!l.Intersecte(q, u)) return false;
    const XPoint3 x = l.GetPoint(u);
    // Only kCodeCA rejects the point. The flag presque selects the clip's VoirPresque test in
    // place of VoirP.
    if ((presque ? clip->VoirPresque(x) : clip->VoirP(x)) == kCodeCA) return false;
    // Two separate results: fini says whether to stop the search, the returned value says that
    // this facet was crossed.
    fini = !garde(x);
    return true;
  };
  for (uint32_t i = 0; i < mf.GetNbFacette3() && !fini; ++i) {
    XPoint3 t[3];
    mf.GetFacette3(i, t[0], t[1], t[2]);
    facette(t, 3);
  }
  for (uint32_t i = 0; i < mf.GetNbFacette4() && !fini; ++i) {
    XPoint3 t[4];
    mf.GetFacette4(i, t[0], t[1], t[2], t[3]);
    if (PFace4(t[0], t[1], t[2], t[3]).EstCoplanaire()) {
      facette(t, 4);
      continue;
    }
    const XPoint3 t1[3] = {t[0], t[1], t[2]}, t2[3] = {t[2], t[3], t[0]};
    // The second triangle is asked only when the first gave nothing, so a line through the shared
    // diagonal counts once. A stop raised by the first triangle comes with true, so the second is
    // not asked then either.
    if (!facette(t1, 3)) facette(t2, 3);
  }
}

}  // namespace

// Gives distances from a: for a segment from (0,0,0) to (10,0,0) and a facet in the plane x = 4,
// the value is 4. The search stops at max crossings taken in facet order, which need not be those
// nearest a.
int32_t MultiFace::InterBip(const XPoint3& a, const XPoint3& b, double* params, int32_t max) {
  if (max <= 0 || Vide(*this) || !HasFacettes() || a == b) return 0;
  XDroite l;
  l.InitFini(a, b);
  int32_t n = 0;
  Croisements(*this, l, true, [&](const XPoint3& x) {
    params[n++] = (x - a).Norme();
    return n < max;
  });
  if (n >= max) n = TriSansDouble(n, params);
  return n;
}

int32_t MultiFace::InterBipSO(const XPoint3& a, const XPoint3& b, double* params, int32_t max) {
  return InterBip(a, b, params, max);
}

// Values are positions on the line as GetPosition measures them, not distances from an end. The
// crossing test is VoirP here, where InterBip uses VoirPresque.
int32_t MultiFace::InterBip2(XDroite& line, double* params, int32_t max) {
  if (max <= 0 || Vide(*this) || !HasFacettes() || line.EstVide()) return 0;
  int32_t n = 0;
  Croisements(*this, line, false, [&](const XPoint3& x) {
    params[n++] = line.GetPosition(x);
    return n < max;
  });
  // Two facets sharing an edge can both report the same point, so the returned count may be lower
  // than the number of crossings stored.
  return TriSansDouble(n, params);
}

int32_t MultiFace::InterDroite2(XDroite& line, double* params, int32_t max) {
  // Works on a copy, so that the caller's line keeps its ends.
  XDroite infinie(line);
  infinie.SetInfini();
  return InterBip2(infinie, params, max);
}

int32_t MultiFace::InterDroite(const XPoint3& a, const XPoint3& b, double* params, int32_t max) {
  if (a == b) return 0;
  XDroite l;
  l.Init(a, b);
  return InterDroite2(l, params, max);
}

// The limit max applies before the section filters, so fewer than max values may come back even
// when further crossings would be displayable.
int32_t MultiFace::InterDroiteCoupe(const XPoint3& a, const XPoint3& b, double* params,
                                    int32_t max, PrmCoupe& section) {
  if (a == b) return 0;
  XDroite l;
  l.Init(a, b);
  const int32_t n = InterDroite2(l, params, max);
  // Compacts in place: k never exceeds i, so no unread value is overwritten. With {2, 5, 9} and
  // the point at 5 hidden by the section, {2, 9} remains and 2 is returned.
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i)
    if (section.IsAffichable(l.GetPointPosition(params[i])) != kCodeCA) params[k++] = params[i];
  return k;
}

// Sends edges, then triangles, then quadrilaterals. A non-zero answer from the sink does not stop
// the sending; the last such answer is returned.
int16_t MultiFace::DoSegFac34(ProcAction& sink) const {
  int16_t statut = 0;
  auto garde = [&statut](int16_t s) {
    if (s != 0) statut = s;
  };
  const ElemBase* pere = GetIDPere() != 0 ? Element(GetIDPere()) : nullptr;
  // A mesh whose pere is a block sends one normal, that of the block's face given by GetTypeMF,
  // before all its geometry. Any other mesh sends a normal before each facet.
  const bool deBloc = pere != nullptr && pere->GetType() == kTypeBloc;
  if (deBloc) sink.ActionNormal(pere->GetNormal(static_cast<uint32_t>(GetTypeMF())));
  // Edges are held back only for a mesh of a block when the sink wants faces; a mesh without such
  // a pere sends them in every mode.
  if (!deBloc || sink.mode != kModeFaces) {
    for (uint32_t i = 0; i < fNbSegment; ++i) {
      XPoint3 a, b;
      GetSegment(i, a, b);
      garde(sink.ActionSeg(a, b));
    }
  }
  for (uint32_t i = 0; i < fNbFacette3; ++i) {
    XPoint3 a, b, c;
    GetFacette3(i, a, b, c);
    if (!deBloc) {
      // The order of the corners sets the side: (0,0,0), (1,0,0), (0,1,0) give (0,0,1). A flat
      // triangle has a null product, which is sent without being normalised.
      XVecteur3 n = (b - a) ^ (c - a);
      if (n.Norme() > 0.0) n.Normer(1.0);
      sink.ActionNormal(n);
    }
    garde(sink.ActionFac3(a, b, c));
  }
  for (uint32_t i = 0; i < fNbFacette4; ++i) {
    XPoint3 a, b, c, d;
    GetFacette4(i, a, b, c, d);
    if (!deBloc) {
      // The product of the diagonals uses all four corners, so it also serves a warped
      // quadrilateral. The unit square (0,0), (1,0), (1,1), (0,1) gives (0,0,2), normalised to
      // (0,0,1).
      XVecteur3 n = (c - a) ^ (d - b);
      if (n.Norme() > 0.0) n.Normer(1.0);
      sink.ActionNormal(n);
    }
    garde(sink.ActionFac4(a, b, c, d));
  }
  return statut;
}
