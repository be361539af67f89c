// Output objects: points, segments and circles against masks, groups with their commits, copies,
// envelope culling, duplicate and small segments, splits for shadows, tracing order and the
// preview path, and a wall's mask before a segment giving its visible pieces in fixed point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "SurpluTest.h"
#include "hiddenline/ColorLight.h"
#include "hiddenline/DessinPers.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PCercle.h"
#include "hiddenline/PersCer.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/ServicesPers.h"

namespace {

// A drawing device that logs what it is asked to draw. Projections keep x and y; device
// coordinates are the view's.
class DessinEnregistre : public DessinPers {
 public:
  void SelectPen(int32_t t, int32_t e, uint32_t c) override {
    fLog.push_back("pen " + std::to_string(t) + " " + std::to_string(e) + " " + std::to_string(c));
  }
  void SelectBrush(uint32_t, uint32_t) override { fLog.push_back("brush"); }
  void DrawSegSansClip(const XPoint3& p, const XPoint3& q) override {
    fLog.push_back("seg " + Txt(p) + " " + Txt(q));
  }
  void FillArea(const XPoint3*, int32_t n) override { fLog.push_back("fill " + std::to_string(n)); }
  void DrawArc(const XPoint3& a, const XPoint3& b, const XPoint3&, uint8_t entier) override {
    fLog.push_back("arc" + std::to_string(entier) + " " + Txt(a) + " " + Txt(b));
  }
  void DrawPntB(const XPoint3& p, double, const Attribut&) override {
    fLog.push_back("pnt " + Txt(p));
  }
  XPoint2 Projette(const XPoint3& p) override { return XPoint2(p.x, p.y); }
  XPoint2 UserToDeviceCoord(const XPoint2& p) override { return p; }
  void StartPath() override { fLog.push_back("start"); }
  void DrawSegRc(const XPoint2*, const XPoint2*, int32_t n, uint8_t) override {
    fLog.push_back("segrc " + std::to_string(n));
  }
  void EndPath() override { fLog.push_back("end"); }

  static std::string Txt(const XPoint3& p) {
    return std::to_string(static_cast<long>(p.x)) + "," + std::to_string(static_cast<long>(p.y));
  }
  std::vector<std::string> fLog;
};

// A surface stand-in: only its surface tracing says something.
class FausseSurface final : public PersObj {
 public:
  void CalculTaille() override { fTaille = sizeof(FausseSurface); }
  uint32_t GetTailleMini() override { return sizeof(FausseSurface); }
  PersObj* Copie(void* dest, uint32_t) override { return new (dest) FausseSurface; }
  int32_t GetType() override { return kTypePersFace; }
  Envelope GetVolume() override { return Envelope().Init(P(0, 0, 0)); }
  void MAJVolume(Envelope& e) override { e.Ajoute(P(0, 0, 0)); }
  void Trace(DessinPers*) override {}
  void TraceLin(DessinPers*) override {}
  void TraceSur(DessinPers* d, uint8_t) override { d->SelectBrush(0, 0); }
  bool EstVide() override { return false; }
  CodeVue VisibleGlobal() override { return kCodeVI; }
  void CacherTout() override {}
  void PartVisible(EqPers&) override {}
  void PartieVisible(PersGroupe&, EqPers&) override {}
  void PartieCache(PersGroupe&, EqPers&) override {}
  void PartieVisibleCache(PersGroupe&, PersGroupe&, EqPers&) override {}
  void Intersection(PersGroupe&, const XPlan&) override {}
};

class PersObjTest : public SurpluTest {
 protected:
  void SetUp() override {
    SurpluTest::SetUp();
    fAttr.Init();
    fAttr.SetEpais(1);
    fAttr.SetCouleurSeg(0x00112233);
  }
  PersGroupe* Groupe(std::vector<uint64_t>& zone, uint32_t octets) {
    zone.assign(octets / 8 + 1, 0);
    PersGroupe* g = new (zone.data()) PersGroupe;
    g->Init(octets);
    return g;
  }
  EqListe* Liste(std::vector<uint64_t>& zone, uint32_t octets) {
    zone.assign(octets / 8 + 1, 0);
    EqListe* l = new (zone.data()) EqListe;
    l->Init(octets, kCodeCA);
    l->AjouteFixe(kCodePA);
    return l;
  }
  // The face-form mask of the square wall x, z in [-50, 50] at y = 100 seen from the origin: the
  // wall's plane and the four planes through the eye and each edge, hidden side behind the wall.
  static void Mur(XPlan* t) {
    const XPoint3 o = P(0, 0, 0);
    const XPoint3 c[4] = {P(-50, 100, -50), P(50, 100, -50), P(50, 100, 50), P(-50, 100, 50)};
    const XPoint3 derriere = P(0, 200, 0);
    t[0].Init(c[0], c[1], c[2]);
    for (int i = 0; i < 4; ++i) t[i + 1].Init(o, c[i], c[(i + 1) % 4]);
    for (int i = 0; i < 5; ++i) t[i].MakeCach(derriere);
  }

  Attribut fAttr;
  std::vector<uint64_t> fZg, fZl, fZh;
};

TEST_F(PersObjTest, PointAgainstAMask) {
  std::vector<uint64_t> zf(100, 0);
  EqFixe* pa = new (zf.data()) EqFixe;
  pa->InitPA();
  PersGroupe* vis = Groupe(fZg, 4000);
  PersGroupe* cac = Groupe(fZh, 4000);
  PersPnt p;
  p.Init(P(1, 2, 3), 5.0, kCodeVI);
  p.SetAttribut(fAttr);
  p.PartVisible(*pa);
  EXPECT_TRUE(p.EstPlein());
  p.PartieVisible(*vis, *pa);
  p.PartieCache(*vis, *pa);
  EXPECT_EQ(vis->GetNbElem(), 0);
  p.PartieVisibleCache(*vis, *cac, *pa);
  EXPECT_EQ(vis->GetNbElem(), 0);
  EXPECT_EQ(cac->GetNbElem(), 1);
  // A copy has no colour until lighting runs.
  p.LumiereSimple();
  PersPnt* c = static_cast<PersPnt*>(cac->GetFirst());
  EXPECT_EQ(c->GetCouleur(), 0u);
  EXPECT_EQ(p.GetCouleur(), 0x00112233u);
  // Its reach on a plane: exactly its size away belongs to it.
  XPlan q(P(0, 0, 8), XVecteur3(0, 0, 1));
  p.Intersection(*vis, q);
  EXPECT_EQ(vis->GetNbElem(), 1);
  pa->InitCA();
  p.PartVisible(*pa);
  EXPECT_TRUE(p.EstVide());
  EXPECT_EQ(p.GetTailleBDD(), 0u);
}

// A fixed mask hides an object whole when it cuts it hidden: '__CA', or '__PA' with a hidden
// default; a '__PA' mask that cuts things visible leaves the object as its cut would.
TEST_F(PersObjTest, FixedMaskAppliedAsItCuts) {
  std::vector<uint64_t> zf(100, 0);
  EqFixe* e = new (zf.data()) EqFixe;
  struct Cas {
    CodeVue v, vi;
    bool cache;
  };
  for (const Cas& c : {Cas{kCodeVI, kCodeVI, false}, Cas{kCodeCA, kCodeCA, true},
                       Cas{kCodePA, kCodeVI, false}, Cas{kCodePA, kCodeCA, true}}) {
    e->Init(c.v, c.vi);
    PersSeg s;
    s.Init(P(0, 0), P(10, 0), fAttr);
    e->PartVisible(s);
    EXPECT_EQ(s.EstVide(), c.cache);
    CoupSegE w;
    e->Couper(s.GetPoints(), w);
    EXPECT_EQ(w.VisibleGlobal() == kCodeCA, c.cache);
  }
}

// A wall's face-form mask before a segment at y = 300 hides x in [-150, 150] of x in [-200, 200].
TEST_F(PersObjTest, WallMaskBeforeASegmentGivesItsVisiblePieces) {
  XPlan mur[5];
  Mur(mur);
  EqListe* l = Liste(fZl, 4000);
  ASSERT_TRUE(l->AjouteFac(5, mur));
  PersGroupe* r = Groupe(fZg, 8000);
  PersGroupe* g = r->GetSGroupe();
  ASSERT_TRUE(g->AjouteSeg(P(-200, 300, 0), P(200, 300, 0), fAttr));
  ASSERT_TRUE(g->AjouteSeg(P(-200, 50, 0), P(200, 50, 0), fAttr));  // in front of the wall
  ASSERT_TRUE(r->AjouteLeSuivant());
  r->PartVisible(*l);
  r->KillPetitSeg();
  PersSeg* derriere = static_cast<PersSeg*>(g->GetFirst());
  PersSeg* devant = static_cast<PersSeg*>(g->GetNext(derriere));
  ASSERT_EQ(derriere->GetNbSousElement(), 2);
  EXPECT_EQ(derriere->GetCoupe().GetDebutSousSegment(0), 0);
  EXPECT_NEAR(derriere->GetCoupe().GetFinSousSegment(0), Fr(0.125), 1);
  EXPECT_NEAR(derriere->GetCoupe().GetDebutSousSegment(1), Fr(0.875), 1);
  EXPECT_EQ(derriere->GetCoupe().GetFinSousSegment(1), FULL);
  EXPECT_TRUE(Proche(derriere->GetFinSousElement(0), P(-150, 300, 0), 1e-3));
  EXPECT_TRUE(devant->EstPlein());
  DessinEnregistre d;
  r->TraceOrdre(&d, 0);
  const std::vector<std::string> attendu = {"pen 0 1 1122867", "seg -200,300 -150,300",
                                            "seg 150,300 200,300", "pen 0 1 1122867",
                                            "seg -200,50 200,50"};
  EXPECT_EQ(d.fLog, attendu);
}

// A nested sub-list in face form hides only what all its members hide: two half-planes whose
// hidden sides overlap on x in [0, 100] of a segment from -200 to 200.
TEST_F(PersObjTest, NestedSubListHidesWhatAllItsMembersHide) {
  EqListe* l = Liste(fZl, 4000);
  EqListe* sous = l->GetSGroupe(kCodeVI, kCodePA);
  ASSERT_NE(sous, nullptr);
  XPlan gauche(P(100, 0, 0), XVecteur3(1, 0, 0));  // hidden: x < 100
  XPlan droite(P(0, 0, 0), XVecteur3(-1, 0, 0));   // hidden: x > 0
  ASSERT_TRUE(sous->AjouteFac(1, &gauche));
  ASSERT_TRUE(sous->AjouteFac(1, &droite));
  ASSERT_TRUE(l->AjouteLeSuivant());
  PersGroupe* r = Groupe(fZg, 8000);
  PersGroupe* g = r->GetSGroupe();
  g->AjouteSeg(P(-200, 0), P(200, 0), fAttr);
  g->AjouteSeg(P(-200, 9), P(-100, 9), fAttr);
  r->AjouteLeSuivant();
  r->PartVisible(*l);
  PersSeg* s = static_cast<PersSeg*>(g->GetFirst());
  ASSERT_EQ(s->GetNbSousElement(), 2);
  EXPECT_NEAR(s->GetCoupe().GetFinSousSegment(0), Fr(0.5), 1);
  EXPECT_NEAR(s->GetCoupe().GetDebutSousSegment(1), Fr(0.75), 1);
  EXPECT_TRUE(static_cast<PersSeg*>(g->GetNext(s))->EstPlein());
}

// A list of many masks over a group of many objects: the pass goes through a tree of the
// group's members and asks each mask about boxes over several of them at once. Every segment ends
// with the pieces it gets when each mask is applied to it alone, in the list's order, with fewer
// cuts: walls of 20 seen from the origin at y = 100, some as sub-lists, before segments at
// y = 300, some of them in a nested group, the whole group under a group of its own.
TEST_F(PersObjTest, ManyMasksOnManyObjectsCutAsEachMaskOnEachObject) {
  auto mur = [](XPlan* t, double cx) {
    const XPoint3 c[4] = {P(cx - 10, 100, -10), P(cx + 10, 100, -10), P(cx + 10, 100, 10),
                          P(cx - 10, 100, 10)};
    t[0].Init(c[0], c[1], c[2]);
    for (int i = 0; i < 4; ++i) t[i + 1].Init(P(0, 0, 0), c[i], c[(i + 1) % 4]);
    for (int i = 0; i < 5; ++i) t[i].MakeCach(P(cx * 3, 300, 0));
  };
  EqListe* l = Liste(fZl, 40000);
  for (int k = 0; k < 20; ++k) {
    XPlan t[5];
    mur(t, -190 + 20 * k);
    if (k % 5 != 2) {
      ASSERT_TRUE(l->AjouteFac(5, t));
      continue;
    }
    EqListe* sous = l->GetSGroupe(kCodeCA);
    ASSERT_TRUE(sous->AjouteFac(5, t));  // its global entry
    ASSERT_TRUE(sous->AjouteFac(5, t));
    ASSERT_TRUE(l->AjouteLeSuivant());
  }
  std::vector<std::pair<XPoint3, XPoint3>> bouts;
  for (int k = 0; k < 40; ++k)
    bouts.emplace_back(P(-800 + 40 * k, 300 + k % 3, 0), P(-780 + 40 * k, 300, k % 2 ? 5 : -5));
  PersGroupe* r = Groupe(fZg, 40000);
  PersGroupe* g = r->GetSGroupe();
  PersGroupe* n = g->GetSGroupe();
  for (int k = 0; k < 10; ++k) ASSERT_TRUE(n->AjouteSeg(bouts[k].first, bouts[k].second, fAttr));
  ASSERT_TRUE(g->AjouteLeSuivant());
  for (int k = 10; k < 40; ++k) ASSERT_TRUE(g->AjouteSeg(bouts[k].first, bouts[k].second, fAttr));
  ASSERT_TRUE(r->AjouteLeSuivant());

  EqPers::RAZCompteurs();
  std::vector<PersSeg> seuls(bouts.size());
  for (size_t k = 0; k < bouts.size(); ++k) {
    seuls[k].Init(bouts[k].first, bouts[k].second, fAttr);
    EqPers* m = l->GetFirst();
    for (int32_t i = 1; i < l->GetNbElem(); ++i, m = l->GetNext(m)) m->PartVisible(seuls[k]);
  }
  const uint64_t coupesSeuls = EqPers::fNbCoupe;
  EqPers::RAZCompteurs();
  r->PartVisible(*l);
  EXPECT_LT(EqPers::fNbCoupe, coupesSeuls / 4);

  std::vector<PersSeg*> vus;
  for (PersObj* o = n->GetFirst(); o != nullptr && vus.size() < 10; o = n->GetNext(o))
    vus.push_back(static_cast<PersSeg*>(o));
  PersObj* o = g->GetNext(g->GetFirst());
  for (int k = 10; k < 40; ++k, o = g->GetNext(o)) vus.push_back(static_cast<PersSeg*>(o));
  int coupes = 0;
  for (size_t k = 0; k < bouts.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(vus[k]->GetNbSousElement(), seuls[k].GetNbSousElement());
    coupes += seuls[k].GetNbSousElement() != 1 || !seuls[k].EstPlein() ? 1 : 0;
    for (int32_t j = 0; j < seuls[k].GetNbSousElement(); ++j) {
      EXPECT_TRUE(vus[k]->GetDebutSousElement(j) == seuls[k].GetDebutSousElement(j));
      EXPECT_TRUE(vus[k]->GetFinSousElement(j) == seuls[k].GetFinSousElement(j));
    }
  }
  EXPECT_GT(coupes, 5);  // the walls do hide something
}

// A stop heard while one mask goes through the tree of a large group leaves the rest of the group
// as it is (here the stop is given from the tenth question on, each one looked at).
TEST_F(PersObjTest, StopHeardInsideTheTreeOfALargeGroup) {
  struct Arret : ServicesPers {
    bool KbArret() override { return ++fAppels >= 10; }
    ElemBase* GetElemOrigine(BaseDD*, uint32_t) override { return nullptr; }
    int fAppels = 0;
  } arret;
  EqListe* l = Liste(fZl, 4000);
  for (int k = 0; k < 20; ++k) ASSERT_TRUE(l->AjouteFixe(kCodeCA));
  PersGroupe* r = Groupe(fZg, 40000);
  for (int k = 0; k < 40; ++k) ASSERT_TRUE(r->AjouteSeg(P(0, k), P(10, k), fAttr));
  const int32_t intervalle = GetIntervalleArret();
  SetIntervalleArret(0);
  InstalleServicesPers(&arret);
  l->PartVisible(*r);
  InstalleServicesPers(nullptr);
  SetIntervalleArret(intervalle);
  int caches = 0;
  PersObj* m = r->GetFirst();
  for (int32_t i = 0; i < r->GetNbElem(); ++i, m = r->GetNext(m)) caches += m->EstVide() ? 1 : 0;
  EXPECT_GT(caches, 0);
  EXPECT_LT(caches, 40);
}

// Surfaces of the whole result come before any line work, whatever the member order.
TEST_F(PersObjTest, TracingDrawsSurfacesBeforeLines) {
  PersGroupe* r = Groupe(fZg, 8000);
  r->AjouteSeg(P(0, 0), P(10, 0), fAttr);
  new (r->GetSuivant()) FausseSurface;
  ASSERT_TRUE(r->AjouteLeSuivant());
  DessinEnregistre d;
  r->TraceOrdre(&d, 1);
  ASSERT_EQ(d.fLog.size(), 3u);
  EXPECT_EQ(d.fLog[0], "brush");
  EXPECT_EQ(d.fLog[2], "seg 0,0 10,0");
}

TEST_F(PersObjTest, GroupSeenWholeByTheMaskIsNotCut) {
  // A list whose global entry sees everything and whose member hides everything.
  EqListe* l = Liste(fZl, 4000);
  l->EnleveLeDernier();
  l->AjouteFixe(kCodeVI);
  l->AjouteFixe(kCodeCA);
  PersGroupe* r = Groupe(fZg, 8000);
  r->AjouteSeg(P(0, 0), P(10, 0), fAttr);
  r->AjouteSeg(P(0, 5), P(10, 5), fAttr);
  r->PartVisible(*l);
  EXPECT_TRUE(r->EstPlein());
  // The same with a '__PA' global entry: the member hides both.
  EqListe* m = Liste(fZh, 4000);
  m->AjouteFixe(kCodeCA);
  r->PartVisible(*m);
  r->TestVide();
  EXPECT_EQ(r->GetEtat(), kCodeCA);
  EXPECT_TRUE(r->EstVide());
  // A group copied whole by PartieVisible when the mask sees it all.
  std::vector<uint64_t> z;
  PersGroupe* src = Groupe(z, 4000);
  src->AjouteSeg(P(0, 0), P(10, 0), fAttr);
  src->AjouteSeg(P(0, 5), P(10, 5), fAttr);
  PersGroupe* out = Groupe(fZh, 8000);
  src->PartieVisible(*out, *l);
  ASSERT_EQ(out->GetNbElem(), 1);
  EXPECT_EQ(static_cast<PersGroupe*>(out->GetFirst())->GetNbElem(), 2);
}

TEST_F(PersObjTest, CommitsCopiesAndFreeRoom) {
  PersGroupe* r = Groupe(fZg, 8000);
  // Committing an empty record reports 297; copying an empty object says nothing.
  PersSeg* s = r->GetSSeg();
  ASSERT_NE(s, nullptr);
  s->Init();
  EXPECT_FALSE(r->AjouteLeSuivant());
  EXPECT_EQ(Nb(297), 1);
  PersSeg vide;
  EXPECT_FALSE(r->Ajoute(vide));
  EXPECT_EQ(Total(), 1);
  EXPECT_EQ(r->GetNbElem(), 0);
  // A nested group shrinks to its size when committed.
  PersGroupe* g = r->GetSGroupe();
  g->AjouteSeg(P(0, 0), P(1, 0), fAttr);
  EXPECT_EQ(g->GetTailleMax(), 8000u - sizeof(PersGroupe));
  ASSERT_TRUE(r->AjouteLeSuivant());
  EXPECT_EQ(g->GetTailleMax(), g->GetTaille());
  EXPECT_EQ(r->GetTailleDispo(), 8000u - r->GetTaille());
  EXPECT_EQ(r->GetTaille(), sizeof(PersGroupe) + g->GetTaille());
  // A chain of single nested groups collapses in a copy.
  PersGroupe* a = Groupe(fZh, 8000);
  PersGroupe* b = a->GetSGroupe();
  PersGroupe* c = b->GetSGroupe();
  c->AjouteSeg(P(0, 0), P(1, 0), fAttr);
  c->AjouteSeg(P(0, 1), P(1, 1), fAttr);
  b->AjouteLeSuivant();
  a->AjouteLeSuivant();
  std::vector<uint64_t> z;
  PersGroupe* copie = Groupe(z, 8000);
  copie->Init(*a);
  EXPECT_EQ(copie->GetNbElem(), 2);
  EXPECT_TRUE(copie->GetFirst()->IsType(kTypePersSeg));
  // An empty group answers '__CA' for its whole state.
  std::vector<uint64_t> ze;
  PersGroupe* e = Groupe(ze, 1000);
  EXPECT_EQ(e->VisibleGlobal(), kCodeCA);
  EXPECT_EQ(e->SetVisibleGlobal(), kCodeCA);
  // Envelope: computed on first need, then widened by each addition.
  EXPECT_TRUE(Proche(copie->GetVolume().GetMax(), P(1, 1, 0)));
  copie->AjouteSeg(P(5, 5, 5), P(6, 6, 6), fAttr);
  EXPECT_TRUE(Proche(copie->GetVolume().GetMax(), P(6, 6, 6)));
}

// A group's box is, to the byte, the boxes of its segments taken in turn, from every state of the
// box it widens, whether the segments come in a run or around a nested group, with signed zeros
// among their ends or ends so far out that their sum overflows.
TEST_F(PersObjTest, GroupBoxIsItsSegmentsTakenInTurn) {
  using Segments = std::vector<std::pair<XPoint3, XPoint3>>;
  const Segments cas[] = {
      {{P(1, 2, 3), P(-4, 0, 9)}, {P(7, -1, 0), P(2, 2, 2)}},
      {{P(0, 0, 0), P(-0.0, 1, -0.0)}, {P(0, -0.0, 0), P(3, 3, 3)}},
      {{P(1, 1, 1), P(1e308, 0, 0)}, {P(2, 2, 2), P(1.5e308, 0, 0)}},
  };
  const std::pair<XPoint3, XPoint3> niche{P(-7, 8, 9), P(10, -11, 12)};
  Envelope cube;
  cube.Init(P(5, 5, 5), 2.0);  // its radius is the half-side: a needless recentring would show
  Envelope vide, pleine;
  vide.InitVide();
  pleine.InitPleine();
  const Envelope depart[] = {Envelope(), vide, pleine, cube};
  for (const Segments& segments : cas) {
    for (const Envelope& e0 : depart) {
      // The segments, a nested group of one, the segments again.
      PersGroupe* g = Groupe(fZg, 8000);
      Envelope attendue = e0;
      for (const auto& [p, q] : segments) {
        g->AjouteSeg(p, q, fAttr);
        attendue.Ajoute(p, q);
      }
      PersGroupe* n = g->GetSGroupe();
      n->AjouteSeg(niche.first, niche.second, fAttr);
      ASSERT_TRUE(g->AjouteLeSuivant());
      attendue.Ajoute(niche.first, niche.second);
      for (const auto& [p, q] : segments) {
        g->AjouteSeg(p, q, fAttr);
        attendue.Ajoute(p, q);
      }
      ASSERT_EQ(g->GetNbElem(), static_cast<int32_t>(2 * segments.size() + 1));
      Envelope e = e0;
      g->MAJVolume(e);
      EXPECT_EQ(std::memcmp(&e, &attendue, sizeof(Envelope)), 0)
          << "state " << e0.GetRayon();
    }
  }
}

// A member's size follows its record's room, not its content: a segment committed with a long
// list and then hidden whole keeps its place, and the walk still finds the members after it.
TEST_F(PersObjTest, MembersKeepTheirSizeWhenTheirPiecesChange) {
  PersGroupe* r = Groupe(fZg, 8000);
  std::vector<int32_t> t;
  for (int i = 1; i <= 9; ++i) t.push_back(Fr(0.1 * i));
  t.push_back(FULL);
  CoupSegE w;
  w.InitTable(t.data(), static_cast<int32_t>(t.size()));
  const XPoint3 s[2] = {P(0, 0), P(10, 0)};
  PersCer c;
  c.Init(P(0, 0, 0), XVecteur3(0, 0, 1), 100);
  ASSERT_TRUE(r->AjouteSeg(s, w, fAttr));
  ASSERT_TRUE(r->AjouteCer(c, w, fAttr));
  ASSERT_TRUE(r->AjouteSeg(P(0, 5), P(10, 5), fAttr));
  const uint32_t taille = r->GetTaille();
  r->CacherTout();
  PersObj* m = r->GetFirst();
  m = r->GetNext(m);
  EXPECT_TRUE(m->IsType(kTypePersCer));
  m = r->GetNext(m);
  ASSERT_TRUE(m->IsType(kTypePersSeg));
  EXPECT_TRUE(Proche(static_cast<PersSeg*>(m)->GetDebut(), P(0, 5)));
  r->CalculTaille();
  EXPECT_EQ(r->GetTaille(), taille);
}

// The memory of duplicates holds 16 segments: a repeat of the 17th stays, of the 1st goes.
TEST_F(PersObjTest, KillDoubleSegRemembersSixteenSegments) {
  PersGroupe* r = Groupe(fZg, 20000);
  for (int i = 0; i < 17; ++i) r->AjouteSeg(P(0, i), P(10, i), fAttr);
  r->AjouteSeg(P(10, 16), P(0, 16), fAttr);
  r->AjouteSeg(P(10, 0), P(0, 0), fAttr);
  PersGroupe* g = r->GetSGroupe();
  g->AjouteSeg(P(0, 0), P(10, 0), fAttr);  // nested groups keep their own memory
  r->AjouteLeSuivant();
  r->KillDoubleSeg();
  std::vector<bool> vide;
  for (PersObj* m = r->GetFirst(); vide.size() < 20; m = r->GetNext(m))
    vide.push_back(m->EstVide());
  EXPECT_FALSE(vide[0]);
  EXPECT_FALSE(vide[16]);
  EXPECT_FALSE(vide[17]);
  EXPECT_TRUE(vide[18]);
  EXPECT_FALSE(vide[19]);
}

TEST_F(PersObjTest, PreviewPathTakesTwelvePiecesEachOnce) {
  PersGroupe* r = Groupe(fZg, 20000);
  r->AjouteSeg(P(0, 0), P(10, 0), fAttr);
  r->AjouteSeg(P(10, 0), P(0, 0), fAttr);        // the same piece reversed
  r->AjouteSeg(P(0, 0, 0), P(0, 0, 50), fAttr);  // seen end-on
  for (int i = 1; i < 20; ++i) r->AjouteSeg(P(0, i), P(10, i), fAttr);
  DessinEnregistre d;
  r->Trace2(&d);
  const std::vector<std::string> attendu = {"start", "segrc 12", "end"};
  EXPECT_EQ(d.fLog, attendu);
  std::vector<uint64_t> z;
  PersGroupe* peu = Groupe(z, 4000);
  peu->AjouteSeg(P(0, 0), P(10, 0), fAttr);
  peu->AjouteSeg(P(10, 0), P(0, 0), fAttr);
  DessinEnregistre d2;
  peu->Trace2(&d2);
  EXPECT_EQ(d2.fLog[1], "segrc 1");
}

// Pieces of at most one length unit vanish; a segment shorter than half a unit vanishes whole,
// without the threshold overflowing; coinciding ends empty the segment.
TEST_F(PersObjTest, SmallPiecesOfSegments) {
  struct Cas {
    double longueur;
    int32_t debut, fin;  // the visible piece before
    bool reste;
  };
  for (const Cas& c :
       {Cas{1000, 0, Fr(0.001), false}, Cas{1000, 0, Fr(0.0011), true}, Cas{0.3, 0, Fr(0.9), false},
        Cas{0.3, 0, FULL, false}, Cas{1e-9, 0, FULL, false}}) {
    PersSeg s;
    s.Init(P(0, 0), P(c.longueur, 0), fAttr);
    const int32_t t[3] = {c.debut, c.fin, FULL};
    CoupSegE w;
    w.InitTable(t, 3);
    s.GetCoupe().Init(w);
    s.KillPetitSeg();
    EXPECT_EQ(s.GetNbSousElement() == 1, c.reste) << c.longueur << " " << c.fin;
  }
  PersSeg p;
  p.Init(P(3, 3), P(3, 3), fAttr);
  p.KillPetitSeg();
  EXPECT_TRUE(p.EstVide());
  // An end out of the number range: no length, nothing shown, and no place in a group.
  for (double x : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    PersSeg n;
    n.Init(P(0, 0), P(x, 0), fAttr);
    n.KillPetitSeg();
    EXPECT_TRUE(n.EstVide()) << x;
    std::vector<uint64_t> z;
    PersGroupe* g = Groupe(z, 8000);
    const XPoint3 deux[2] = {P(0, 0), P(0, x)};
    EXPECT_FALSE(g->AjouteSeg(P(0, 0), P(x, 0), fAttr));
    EXPECT_FALSE(g->AjouteSeg(deux, fAttr));
    EXPECT_EQ(g->GetNbElem(), 0);
  }
  DessinEnregistre d;
  p.Trace(&d);
  EXPECT_EQ(d.fLog.size(), 1u);  // the pen only: no piece
  // An empty attribute makes the segment empty and is reported when traced.
  PersSeg a;
  Attribut rien;
  rien.Init();
  rien.SetTexture(-1);
  a.Init(P(0, 0), P(1, 0), rien);
  EXPECT_TRUE(a.EstVide());
  a.Trace(&d);
  EXPECT_EQ(Nb(589), 1);
}

// Splitting by a mask: the visible part holds the mask's visible stretches, the hidden part the
// stretches the mask hides; PartieCache also returns what was hidden before.
TEST_F(PersObjTest, SegmentAndCircleSplitByAMask) {
  XPlan mur[5];
  Mur(mur);
  EqListe* l = Liste(fZl, 4000);
  l->AjouteFac(5, mur);
  PersGroupe* vis = Groupe(fZg, 8000);
  PersGroupe* cac = Groupe(fZh, 8000);
  PersSeg s;
  s.Init(P(-200, 300, 0), P(200, 300, 0), fAttr);
  s.PartieVisibleCache(*vis, *cac, *l);
  ASSERT_EQ(vis->GetNbElem(), 1);
  ASSERT_EQ(cac->GetNbElem(), 1);
  PersSeg* v = static_cast<PersSeg*>(vis->GetFirst());
  PersSeg* h = static_cast<PersSeg*>(cac->GetFirst());
  EXPECT_EQ(v->GetNbSousElement(), 2);
  ASSERT_EQ(h->GetNbSousElement(), 1);
  EXPECT_NEAR(h->GetCoupe().GetDebutSousSegment(0), Fr(0.125), 1);
  EXPECT_TRUE(s.EstPlein());
  // A mask that hides nothing leaves a segment's record as it was.
  std::vector<uint64_t> zf(100, 0);
  EqFixe* vi = new (zf.data()) EqFixe;
  vi->InitVI();
  s.PartVisible(*vi);
  EXPECT_TRUE(s.EstPlein());

  // A circle hidden on half its turn, with a mask that hides nothing: PartieCache returns that
  // half.
  PersCer c;
  c.Init(P(0, 0, 0), XVecteur3(0, 0, 1), 100);
  c.SetAttribut(fAttr);
  CoupSegE moitie;
  moitie.Init(0, FULL / 2, FULL);
  c.SetCoupe(moitie);
  std::vector<uint64_t> z;
  PersGroupe* out = Groupe(z, 4000);
  c.PartieCache(*out, *vi);
  ASSERT_EQ(out->GetNbElem(), 1);
  PersCer* k = static_cast<PersCer*>(out->GetFirst());
  ASSERT_EQ(k->GetNbSousElement(), 1);
  EXPECT_EQ(k->GetCoefDebutSousElement(0), FULL / 2);
  EXPECT_EQ(k->GetCoefFinSousElement(0), FULL);
}

TEST_F(PersObjTest, CircleTracesWholeOrByVisibleArcs) {
  PersCer c;
  c.Init(P(0, 0, 0), XVecteur3(0, 0, 1), 100);
  c.SetAttribut(fAttr);
  c.SetCoupe(kCodeVI);
  DessinEnregistre d;
  c.Trace(&d);
  ASSERT_EQ(d.fLog.size(), 2u);
  EXPECT_EQ(d.fLog[1].substr(0, 4), "arc1");
  CoupSegE w;
  w.Init(Fr(0.1), Fr(0.3), FULL);
  c.SetCoupe(w);
  d.fLog.clear();
  c.Trace(&d);
  ASSERT_EQ(d.fLog.size(), 2u);
  EXPECT_EQ(d.fLog[1].substr(0, 4), "arc0");
  // A circle half behind the wall plane y = 0 (hidden side y > 0) keeps its front half.
  std::vector<uint64_t> zf(200, 0);
  Faclip* f = new (zf.data()) Faclip;
  f->SetTaille(Faclip::EvalueTaille(1));
  XPlan q(P(0, 0, 0), XVecteur3(0, -1, 0));
  f->InitFac(1, &q);
  c.SetCoupe(kCodeVI);
  c.PartVisible(*f);
  ASSERT_EQ(c.GetNbSousElement(), 1);
  EXPECT_LT(c.GetMillieuSousElement(0).y, 0.0);
  // An empty circle becomes hidden on TestVide.
  PersCer e;
  e.SetCoupe(kCodeVI);
  e.TestVide();
  EXPECT_TRUE(e.EstVide());
}

// Records reach the run's areas as bytes (a chunk built on a thread is moved there whole), so a
// record must hold nothing of the storage its values were made in. A hatched face and a circle,
// made with their hatch and circle on storage that held other bytes (as a stack does), copy into
// a group as the same bytes whatever those were.
TEST_F(PersObjTest, CopiesHoldNothingOfTheStorageTheirValuesWereMadeIn) {
  auto copies = [&](unsigned char avant) {
    alignas(16) unsigned char zh[sizeof(PHachure)], zc[sizeof(PCercle)];
    alignas(16) unsigned char zf[sizeof(PersFace)], zk[sizeof(PersCer)];
    std::memset(zh, avant, sizeof zh);
    std::memset(zc, avant, sizeof zc);
    std::memset(zf, avant, sizeof zf);
    std::memset(zk, avant, sizeof zk);
    // Made where they stand, without the records' zero-fill.
    PHachure* h = ::new (zh) PHachure;
    h->Init(3, nullptr);
    PCercle* c = ::new (zc) PCercle;
    c->Init(P(0, 0, 0), XVecteur3(0, 0, 1), 100);
    PersFace* f = ::new (zf) PersFace;
    const XPoint3 coins[4] = {P(0, 0, 0), P(10, 0, 0), P(10, 10, 0), P(0, 10, 0)};
    f->Init(coins, fAttr);
    f->SetFaceCoupe(*h);
    PersCer* k = ::new (zk) PersCer;
    k->Init(*c, fAttr);
    k->SetCoupe(kCodeVI);
    // The same block each time: a face's record pointer points into the face.
    PersGroupe* g = Groupe(fZg, 4000);
    EXPECT_TRUE(g->Ajoute(static_cast<PersObj&>(*f)));
    EXPECT_TRUE(g->Ajoute(static_cast<PersObj&>(*k)));
    EXPECT_EQ(g->GetNbElem(), 2);
    f->~PersFace();
    k->~PersCer();
    const auto* o = reinterpret_cast<const unsigned char*>(g);
    return std::vector<unsigned char>(o, o + g->GetTaille());
  };
  const std::vector<unsigned char> a = copies(0x00), b = copies(0xFF);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_TRUE(a == b) << "first byte that differs: "
                      << std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin();
}

// The pass polls the stop request between members (here looked at on every call).
TEST_F(PersObjTest, VisibilityPassStopsWhenAsked) {
  struct Arret : ServicesPers {
    bool KbArret() override { return ++fAppels > 4; }
    ElemBase* GetElemOrigine(BaseDD*, uint32_t) override { return nullptr; }
    int fAppels = 0;
  } arret;
  EqListe* l = Liste(fZl, 4000);
  l->AjouteFixe(kCodeCA);
  PersGroupe* r = Groupe(fZg, 8000);
  for (int i = 0; i < 4; ++i) r->AjouteSeg(P(0, i), P(10, i), fAttr);
  const int32_t intervalle = GetIntervalleArret();
  SetIntervalleArret(0);
  InstalleServicesPers(&arret);
  r->PartVisible(*l);
  InstalleServicesPers(nullptr);
  SetIntervalleArret(intervalle);
  int cachés = 0;
  for (PersObj* m = r->GetFirst(); m != nullptr && cachés < 4; m = r->GetNext(m)) {
    if (!m->EstVide()) break;
    ++cachés;
  }
  EXPECT_GT(cachés, 0);
  EXPECT_LT(cachés, 4);
}

// The stop request is asked after every unit of work, but the services are only asked once the
// interval has passed: within one interval, once (twice when the timer's last beat of the
// interval before falls in). A stop once given is asked again at every call, so that it is seen
// until the services take it back; new services are asked at once.
TEST_F(PersObjTest, ServicesAreAskedOncePerInterval) {
  struct Compte : ServicesPers {
    bool KbArret() override {
      ++fAppels;
      return fArret;
    }
    ElemBase* GetElemOrigine(BaseDD*, uint32_t) override { return nullptr; }
    int fAppels = 0;
    bool fArret = false;
  } compte;
  const int32_t intervalle = GetIntervalleArret();
  SetIntervalleArret(1000000000);  // a quarter of an hour
  InstalleServicesPers(&compte);
  for (int i = 0; i < 100000; ++i) ASSERT_FALSE(KbArret());
  EXPECT_GE(compte.fAppels, 1);
  EXPECT_LE(compte.fAppels, 2);
  compte.fArret = true;
  InstalleServicesPers(&compte);
  compte.fAppels = 0;
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(KbArret());
  EXPECT_EQ(compte.fAppels, 10);
  compte.fArret = false;
  compte.fAppels = 0;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(KbArret());
  EXPECT_EQ(compte.fAppels, 1);
  InstalleServicesPers(nullptr);
  SetIntervalleArret(intervalle);
}

TEST_F(PersObjTest, LightingColoursEndsAndGroups) {
  PersGroupe* r = Groupe(fZg, 8000);
  r->AjouteSeg(P(0, 0), P(1000, 0), fAttr);
  ColorLight l;
  l.InitFixe(0x00FF0000);
  l.Colorer(*r);
  PersSeg* s = static_cast<PersSeg*>(r->GetFirst());
  EXPECT_EQ(s->GetCouleurDebut(), 0x00FF0000u);
  EXPECT_EQ(s->GetCouleurFin(), 0x00FF0000u);
  r->LumiereSimple();
  EXPECT_EQ(s->GetCouleurFin(), 0x00112233u);
  ModifAttribut m;
  m.Init();
  m.SetFlagsVariable();
  m.SetLayerFixe(7);
  m.SetCouleurSegFixe(0x00ABCDEF);
  r->ModifierSegFixe(m);
  EXPECT_EQ(s->GetAttribut().GetLayer(), 7u);
  EXPECT_EQ(s->GetAttribut().GetCouleurSeg(), 0x00112233u);
  r->Modifier(m);
  EXPECT_EQ(s->GetAttribut().GetCouleurSeg(), 0x00ABCDEFu);
}

}  // namespace
