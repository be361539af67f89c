// Tests of the history actions on small databases built here, with stand-in segments, circles and
// blocks: the dispatch of function numbers to the block and opening modifications, the segment
// deformations and joins, the shared-end move over the whole database, and the replay failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AjoutEssai.h"
#include "database/Action.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/Raccord.h"
#include "database/ServicesEssai.h"
#include "geometry/XPlan.h"

namespace {

class SegEssai : public ElemBase {
 public:
  SegEssai() { SetTaille(sizeof(SegEssai)); }
  uint32_t GetType() const override { return kTypeSegment; }
  XPoint3 fP1;
  XPoint3 fP2;
};

// A circle of the plane z = fZ, centre fC, radius fR.
class CercleEssai : public ElemBase {
 public:
  CercleEssai() { SetTaille(sizeof(CercleEssai)); }
  uint32_t GetType() const override { return kTypeCercle; }
  void GetPlan(XPlan& plan, uint32_t) const override { plan.Init(fC, XVecteur3(0, 0, 1)); }
  XVecteur3 GetNormal(uint32_t) const override { return XVecteur3(0, 0, 1000); }
  XPoint3 fC;
  double fR = 1;
};

// A block answering fixed crossings along any line.
class BlocCroisements : public ElemBase {
 public:
  BlocCroisements() { SetTaille(sizeof(BlocCroisements)); }
  uint32_t GetType() const override { return kTypeBloc; }
  int32_t InterDroite(const XPoint3&, const XPoint3&, double* t, int32_t max) override {
    int32_t n = 0;
    for (; n < fNb && n < max; ++n) t[n] = fT[n];
    return n;
  }
  double fT[4] = {};
  int32_t fNb = 0;
};

// What the block services were asked: one line per call.
std::vector<std::string> gAppels;

std::string Texte(const char* op, double a, double b, double c) {
  char s[128];
  std::snprintf(s, sizeof s, "%s %g %g %g", op, a, b, c);
  return s;
}

// Blocks and openings record each modification asked of them; segments and circles are the
// stand-ins'.
class ElementsAction : public ElementsEssai {
  int16_t Elargir(ElemBase*, XPoint3* p, double d, int16_t f, uint8_t mode) override {
    gAppels.push_back(Texte("Elargir", p->x, d, f) + " " + std::to_string(mode));
    return 0;
  }
  int16_t ElargirSym(ElemBase*, XPoint3* p, int16_t f) override {
    gAppels.push_back(Texte("ElargirSym", p->x, 0, f));
    return 0;
  }
  int16_t ForceLargeur(ElemBase*, double l, int16_t f) override {
    gAppels.push_back(Texte("ForceLargeur", l, f, 0));
    return 0;
  }
  int16_t ForceLargeurSym(ElemBase*, double l, int16_t f) override {
    gAppels.push_back(Texte("ForceLargeurSym", l, f, 0));
    return 0;
  }
  int16_t Dep4Faces(ElemBase*, XPoint3* p1, XPoint3* p2) override {
    gAppels.push_back(Texte("Dep4Faces", p1->x, p2->x, 0));
    return 0;
  }
  int16_t ChangeCoin(ElemBase*, XPoint3* p, int16_t coin) override {
    gAppels.push_back(Texte("ChangeCoin", p->x, coin, 0));
    return 3;  // the block's own status goes back to the replay
  }
  int16_t RotFacePoint(ElemBase*, XPoint3* p, int16_t a, int16_t b) override {
    gAppels.push_back(Texte("RotFacePoint", p->x, a, b));
    return 0;
  }
  int16_t RotFaceAngle(ElemBase*, double* angle, int16_t a, int16_t b) override {
    gAppels.push_back(Texte("RotFaceAngle", *angle, a, b));
    return 0;
  }
  int16_t ForceFaceAng(ElemBase*, double* angle, int16_t a, int16_t b, uint8_t mode) override {
    gAppels.push_back(Texte("ForceFaceAng", *angle, a, b) + " " + std::to_string(mode));
    return 0;
  }
  void GetPts(ElemBase* e, XPoint3* p1, XPoint3* p2) override {
    *p1 = static_cast<SegEssai*>(e)->fP1;
    *p2 = static_cast<SegEssai*>(e)->fP2;
  }
  void SetPts(ElemBase* e, const XPoint3* p1, const XPoint3* p2) override {
    static_cast<SegEssai*>(e)->fP1 = *p1;
    static_cast<SegEssai*>(e)->fP2 = *p2;
  }
  void GetCercle(ElemBase* e, XPoint3* dep, XPoint3* fin, XPoint3* inter, XPoint3* centre,
                 double* rayon) override {
    const CercleEssai* c = static_cast<CercleEssai*>(e);
    *dep = c->fC + XVecteur3(c->fR, 0, 0);
    *fin = c->fC + XVecteur3(0, c->fR, 0);
    *inter = c->fC + XVecteur3(-c->fR, 0, 0);
    *centre = c->fC;
    *rayon = c->fR;
  }
};

bool Proche(const XPoint3& a, const XPoint3& b) { return (a - b).Norme() < 1e-6; }

class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(EnregistrerAction(), 0);
    ServicesElements::Installer(&elements_);
    gAppels.clear();
  }
  void TearDown() override {
    base.Unlock();
    ServicesElements::Installer(nullptr);
  }

  template <class C, class Init>
  uint32_t Ajouter(Init init) {
    return kivtest::AjouterConstruit<C>(base, init, false);
  }
  uint32_t Seg(XPoint3 a, XPoint3 b) {
    return Ajouter<SegEssai>([&](SegEssai* s) {
      s->fP1 = a;
      s->fP2 = b;
    });
  }
  // An action on pere (and mere) with free construction points and parameters.
  uint32_t Act(uint32_t fonction, uint32_t pere, uint32_t mere, std::vector<XPoint3> pts,
               std::vector<double> params) {
    const uint32_t n = static_cast<uint32_t>(pts.size());
    const uint32_t m = static_cast<uint32_t>(params.size());
    const uint32_t taille = sizeof(Action) + Historique::GetTaille(n, m);
    base.Unlock();  // a locked list cannot grow
    void* place = base.GetNouveau(taille);
    EXPECT_NE(place, nullptr);
    Action* a = new (place) Action;
    a->IAction(&base, nullptr, pere, mere);
    a->SetTaille(taille);
    a->SetTailleMax(taille);
    Historique* h = nullptr;
    EXPECT_EQ(a->GetNewHistorique(&h, fonction, n, m), 0);
    for (uint32_t i = 0; i < n; ++i) {
      PntC p;
      p.Init(&pts[i]);
      h->SetPntC(p, i + 1);
    }
    for (uint32_t j = 0; j < m; ++j) h->SetParam(params[j], j + 1);
    EXPECT_EQ(base.AjouterElement(a, 0, 0), 0);
    const uint32_t id = a->GetID();
    base.Unlock();
    return id;
  }
  int16_t Rejouer(uint32_t id) {
    const int16_t s = base.GetElemBase(id)->ExecuteHistos();
    base.Unlock();
    return s;
  }
  SegEssai* S(uint32_t id) { return static_cast<SegEssai*>(base.GetElemBase(id)); }
  ElemBase* E(uint32_t id) { return base.GetElemBase(id); }

  BaseDD base;
  ElementsAction elements_;
};

TEST_F(ActionTest, ActionLivesOnlyAsAHistory) {
  const uint32_t s = Seg(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
  const uint32_t a = Act(kActDeplacerFinSeg, s, 0, {XPoint3(5, 5, 0)}, {1});
  ElemBase* e = E(a);
  EXPECT_EQ(e->GetType(), 0x1000u);
  EXPECT_EQ(e->GetFlag() & 0x7E2, 0u);
  EXPECT_EQ(e->GetIDPere(), s);
  char nom[16] = {};
  e->GetName(nom);
  EXPECT_STREQ(nom, "Action");
  EXPECT_EQ(reinterpret_cast<char*>(e->GetHistoriquePos()) - reinterpret_cast<char*>(e),
            static_cast<std::ptrdiff_t>(sizeof(Action)));
  int32_t disque = 0;
  e->DoNeedDiskSpace(disque);
  e->DoNeedDiskSpaceHistoriques(disque);
  EXPECT_EQ(disque, 78 + 12 + 68 + 8);
}

// Numbers without an operation, and actions whose pere is gone, fail and lose their history.
TEST_F(ActionTest, ReplayFailsWithoutOperationOrPere) {
  const uint32_t s = Seg(XPoint3(0, 0, 0), XPoint3(1, 0, 0));
  const uint32_t cas[] = {Act(1011, s, 0, {}, {}),
                          Act(1018, s, 0, {}, {}),
                          Act(kActElargirBloc, 77, 0, {XPoint3()}, {1}),
                          Act(kActDep4FacesOuv, 0, 0, {XPoint3(), XPoint3()}, {}),
                          Act(kActAllongerSeg, 55, 0, {XPoint3()}, {1}),
                          Act(kActRaccordLSeg, s, 66, {}, {0, 0})};
  for (uint32_t a : cas) {
    EXPECT_EQ(Rejouer(a), -1) << a;
    EXPECT_FALSE(E(a)->HasHistorique());
  }
  EXPECT_TRUE(gAppels.empty());
  EXPECT_EQ(S(s)->fP2, XPoint3(1, 0, 0));
}

// Each block and opening function reaches its modification with the history's values; faces and
// corners come from the parameters by truncation.
TEST_F(ActionTest, BlockAndOpeningFunctionsCallTheirModification) {
  const uint32_t b = Ajouter<BlocCroisements>([](BlocCroisements*) {});
  struct Cas {
    uint32_t fonction;
    const char* appel;
    int16_t status;
  };
  const Cas cas[] = {
      {1006, "Elargir 7 0 2 0", 0},         {1007, "Elargir 7 4.5 2 0", 0},
      {1013, "Elargir 7 4.5 2 0", 0},       {1008, "ForceLargeur 4.5 2 0", 0},
      {1009, "ChangeCoin 7 2 0", 3},        {1010, "RotFacePoint 7 2 4", 0},
      {1015, "RotFaceAngle 0.25 2 4", 0},   {1016, "ForceFaceAng 0.25 2 4 1", 0},
      {1017, "ForceFaceAng 0.25 2 4 0", 0}, {1019, "ForceLargeurSym 4.5 2 0", 0},
      {1101, "Elargir 7 0 2 4", 0},         {1102, "ElargirSym 7 0 2", 0},
      {1122, "Dep4Faces 7 9 0", 0},
  };
  for (const Cas& c : cas) {
    gAppels.clear();
    const uint32_t a =
        Act(c.fonction, b, 0, {XPoint3(7, 0, 0), XPoint3(9, 0, 0)}, {2.9, 4.5, 0.25});
    E(b)->FlagOFF(kElemModifie);
    EXPECT_EQ(Rejouer(a), c.status) << c.fonction;
    ASSERT_EQ(gAppels.size(), 1u) << c.fonction;
    EXPECT_EQ(gAppels[0], c.appel) << c.fonction;
    EXPECT_TRUE(E(b)->Is(kElemModifie));
  }
}

TEST_F(ActionTest, SegmentEndMovedOrStretched) {
  const uint32_t s = Seg(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  EXPECT_EQ(Rejouer(Act(kActAllongerSeg, s, 0, {XPoint3(25, 8, 3)}, {1})), 0);
  EXPECT_EQ(S(s)->fP2, XPoint3(25, 0, 0));
  EXPECT_EQ(Rejouer(Act(kActAllongerSeg, s, 0, {XPoint3(-5, 1, 0)}, {0})), 0);
  EXPECT_EQ(S(s)->fP1, XPoint3(-5, 0, 0));
  EXPECT_EQ(Rejouer(Act(kActDeplacerFinSeg, s, 0, {XPoint3(3, 4, 5)}, {0})), 0);
  EXPECT_EQ(S(s)->fP1, XPoint3(3, 4, 5));
  EXPECT_TRUE(E(s)->Is(kElemModifie));

  // A move that would make both ends equal changes nothing.
  const uint32_t echec = Act(kActDeplacerFinSeg, s, 0, {XPoint3(25, 0, 0)}, {0});
  EXPECT_EQ(Rejouer(echec), -1);
  EXPECT_EQ(S(s)->fP1, XPoint3(3, 4, 5));
}

// The shared end moves on every segment whose end lies near it, and every segment is marked.
TEST_F(ActionTest, SharedEndMovesOnEverySegment) {
  const uint32_t s1 = Seg(XPoint3(0, 0, 0), XPoint3(10, 0, 0));
  const uint32_t s2 = Seg(XPoint3(10, 0, 0), XPoint3(10, 10, 0));
  const uint32_t s3 = Seg(XPoint3(20, 20, 0), XPoint3(10, 0, 0));
  const uint32_t loin = Seg(XPoint3(50, 50, 0), XPoint3(60, 50, 0));
  for (uint32_t id : {s1, s2, s3, loin}) E(id)->FlagOFF(kElemModifie);
  EXPECT_EQ(Rejouer(Act(kActDeplacerFinCommune, s1, 0, {XPoint3(12, 1, 0)}, {1})), 0);
  EXPECT_EQ(S(s1)->fP2, XPoint3(12, 1, 0));
  EXPECT_EQ(S(s2)->fP1, XPoint3(12, 1, 0));
  EXPECT_EQ(S(s3)->fP2, XPoint3(12, 1, 0));
  EXPECT_EQ(S(loin)->fP1, XPoint3(50, 50, 0));
  for (uint32_t id : {s1, s2, s3, loin}) EXPECT_TRUE(E(id)->Is(kElemModifie)) << id;
}

TEST_F(ActionTest, LJoinMeetsAtTheCommonPerpendicular) {
  // Two perpendicular segments that fall short of each other meet at the corner.
  const uint32_t a = Seg(XPoint3(0, 0, 0), XPoint3(8, 0, 0));
  const uint32_t b = Seg(XPoint3(10, 2, 0), XPoint3(10, 9, 0));
  EXPECT_EQ(Rejouer(Act(kActRaccordLSeg, a, b, {}, {1, 0})), 0);
  EXPECT_TRUE(Proche(S(a)->fP2, XPoint3(10, 0, 0)));
  EXPECT_TRUE(Proche(S(b)->fP1, XPoint3(10, 0, 0)));

  // Skew segments: each goes to its foot of the common perpendicular.
  const uint32_t c = Seg(XPoint3(0, 0, 0), XPoint3(5, 0, 0));
  const uint32_t d = Seg(XPoint3(10, 3, 4), XPoint3(10, 9, 4));
  EXPECT_EQ(Rejouer(Act(kActRaccordLSeg, c, d, {}, {1, 0})), 0);
  EXPECT_TRUE(Proche(S(c)->fP2, XPoint3(10, 0, 0)));
  EXPECT_TRUE(Proche(S(d)->fP1, XPoint3(10, 0, 4)));

  // Parallel segments never meet: nothing changes.
  const uint32_t e = Seg(XPoint3(0, 5, 0), XPoint3(5, 5, 0));
  const uint32_t f = Seg(XPoint3(0, 7, 0), XPoint3(5, 7, 0));
  EXPECT_EQ(Rejouer(Act(kActRaccordLSeg, e, f, {}, {1, 1})), -1);
  EXPECT_EQ(S(e)->fP2, XPoint3(5, 5, 0));
}

TEST_F(ActionTest, TJoinOntoASegmentOrABlock) {
  const uint32_t s = Seg(XPoint3(0, 0, 0), XPoint3(4, 0, 0));
  const uint32_t cible = Seg(XPoint3(10, -5, 0), XPoint3(10, 5, 0));
  EXPECT_EQ(Rejouer(Act(kActRaccordTSeg, s, cible, {}, {1})), 0);
  EXPECT_TRUE(Proche(S(s)->fP2, XPoint3(10, 0, 0)));

  // Onto a block: the crossing nearest the fixed end, measured along the segment.
  const uint32_t b = Ajouter<BlocCroisements>([](BlocCroisements* e) {
    e->fNb = 3;
    e->fT[0] = 9;
    e->fT[1] = 6;
    e->fT[2] = 12;
  });
  const uint32_t t = Seg(XPoint3(0, 1, 0), XPoint3(2, 1, 0));
  EXPECT_EQ(Rejouer(Act(kActRaccordTSeg, t, b, {}, {1})), 0);
  EXPECT_TRUE(Proche(S(t)->fP2, XPoint3(6, 1, 0)));

  // A line that meets the block nowhere leaves the segment as it was.
  const uint32_t vide = Ajouter<BlocCroisements>([](BlocCroisements*) {});
  EXPECT_EQ(Rejouer(Act(kActRaccordTSeg, t, vide, {}, {1})), -1);
  EXPECT_TRUE(Proche(S(t)->fP2, XPoint3(6, 1, 0)));
}

TEST_F(ActionTest, TJoinOntoACircle) {
  const uint32_t c = Ajouter<CercleEssai>([](CercleEssai* e) {
    e->fC = XPoint3(0, 0, 0);
    e->fR = 10;
  });
  // From outside, towards the centre: the nearer cut point.
  const uint32_t dehors = Seg(XPoint3(-30, 0, 0), XPoint3(-20, 0, 0));
  EXPECT_EQ(Rejouer(Act(kActRaccordTSeg, dehors, c, {}, {1})), 0);
  EXPECT_TRUE(Proche(S(dehors)->fP2, XPoint3(-10, 0, 0)));

  // Moving end inside the circle: the cut on the side the segment points to, either way round.
  const uint32_t dedans = Seg(XPoint3(0, 3, 0), XPoint3(2, 3, 0));
  EXPECT_EQ(Rejouer(Act(kActRaccordTSeg, dedans, c, {}, {1})), 0);
  EXPECT_TRUE(Proche(S(dedans)->fP2, XPoint3(std::sqrt(91.0), 3, 0)));
  const uint32_t gauche = Seg(XPoint3(0, -3, 0), XPoint3(-2, -3, 0));
  EXPECT_EQ(Rejouer(Act(kActRaccordTSeg, gauche, c, {}, {1})), 0);
  EXPECT_TRUE(Proche(S(gauche)->fP2, XPoint3(-std::sqrt(91.0), -3, 0)));

  // A segment outside the circle's plane, or a line missing the circle, fails.
  const uint32_t hors = Seg(XPoint3(-30, 0, 5), XPoint3(-20, 0, 5));
  EXPECT_EQ(Rejouer(Act(kActRaccordTSeg, hors, c, {}, {1})), -1);
  EXPECT_EQ(S(hors)->fP2, XPoint3(-20, 0, 5));
  const uint32_t rate = Seg(XPoint3(-30, 20, 0), XPoint3(-20, 20, 0));
  EXPECT_EQ(Rejouer(Act(kActRaccordTSeg, rate, c, {}, {1})), -1);
}

TEST(CoupeCercle, CountsAndPoints) {
  const XPoint3 p1(10, 0, 0), p2(0, 10, 0), p3(-10, 0, 0);
  XPoint3 q[2];
  XPlan plan;
  plan.Init(XPoint3(6, 0, 0), XVecteur3(1, 0, 0));
  ASSERT_EQ(CoupeCerclePlan(p1, p2, p3, plan, q), 2);
  EXPECT_NEAR(std::fabs(q[0].y), 8.0, 1e-9);
  EXPECT_NEAR(q[0].y + q[1].y, 0.0, 1e-9);
  plan.Init(XPoint3(10, 0, 0), XVecteur3(1, 0, 0));
  ASSERT_EQ(CoupeCerclePlan(p1, p2, p3, plan, q), 1);
  EXPECT_TRUE(Proche(q[0], p1));
  plan.Init(XPoint3(11, 0, 0), XVecteur3(1, 0, 0));
  EXPECT_EQ(CoupeCerclePlan(p1, p2, p3, plan, q), 0);
  plan.Init(XPoint3(0, 0, 1), XVecteur3(0, 0, 1));  // parallel to the circle
  EXPECT_EQ(CoupeCerclePlan(p1, p2, p3, plan, q), 0);
  EXPECT_EQ(CoupeCerclePlan(p1, p1, p3, plan, q), 0);  // no circle through these
}

TEST_F(ActionTest, TJoinIsDuplicatedWithItsSegmentAlone) {
  const uint32_t s = Seg(XPoint3(0, 0, 0), XPoint3(4, 0, 0));
  const uint32_t cible = Seg(XPoint3(10, -5, 0), XPoint3(10, 5, 0));
  const uint32_t t = Act(kActRaccordTSeg, s, cible, {}, {1});
  const uint32_t l = Act(kActRaccordLSeg, s, cible, {}, {1, 0});
  ASSERT_EQ(ElemBase::InitCloneTable(), 0);
  ElemBase::EmptyCloneTable();
  for (uint32_t i = 0; i < base.GetNbElem(); ++i) ElemBase::ClnAjouter();
  EXPECT_TRUE(E(t)->ClnAutorisationMere());
  EXPECT_FALSE(E(l)->ClnAutorisationMere());
  E(cible)->ClnMarquerFamille();
  EXPECT_TRUE(E(l)->ClnAutorisationMere());
  base.Unlock();
  ElemBase::AtExit();
}

}  // namespace
