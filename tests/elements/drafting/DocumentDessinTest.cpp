// Documents holding every drafting kind — segments (with and without history), an arc built from
// its history, a whole circle, construction points on them and at an intersection — written, read
// and written again byte for byte, and replayed to the same geometry.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "DessinEssai.h"
#include "database/Action.h"
#include "database/FichierKiV.h"
#include "elements/building/Bloc.h"
#include "geometry/TMatrice4.h"
#include "foundation/TKivFile.h"
#include "support/DocumentMemoire.h"

using dessin_essai::BaseDessin;
using dessin_essai::Libre;
using dessin_essai::Sur;
using dessin_essai::Vecteur;

namespace {

class DocumentDessinTest : public BaseDessin {
 protected:
  std::vector<uint8_t> Ecrire(BaseDD& b) { return kivtest::EcrireChunks(b); }

  int16_t Lire(BaseDD& b, std::vector<uint8_t> octets) { return kivtest::LireChunks(b, octets); }

  void Remplir() {
    const uint32_t s =
        AjouterHisto(kTypeSegment3, sizeof(Segment3), kFnSegLongueur,
                     {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(500000, 0, 0))}, {300000});
    const uint32_t t = AjouterSegment(XPoint3(100000, -50000, 0), XPoint3(100000, 50000, 0));
    const uint32_t arc =
        AjouterHisto(kTypeCercle, sizeof(Cercle), kFnArcCentre,
                     {Vecteur(XVecteur3(0, 0, 1000)), Libre(XPoint3(0, 0, 0))}, {100000, 0, 135});
    AjouterCercle(XPoint3(10, 0, 0), XPoint3(-10, 0, 0), XPoint3(0, 10, 0), true);
    AjouterHisto(kTypePntB, sizeof(PntB), kFnPntBSurElement, {Sur(XPoint3(), arc)}, {20000, 50});
    PntC croise;
    const XPoint3 clic(100000, 1000, 0);
    croise.Init(eIntersection, &clic, s, 0, t, 0);
    AjouterHisto(kTypePntB, sizeof(PntB), kFnPntB, {croise}, {20000});
    AjouterHisto(kTypeSegment3, sizeof(Segment3), kFnSegPerp,
                 {Sur(XPoint3(), s), Libre(XPoint3(200000, 0, 0)), Libre(XPoint3(0, 70000, 0))},
                 {});
    ASSERT_EQ(base.ExecuteAllHistorique(1), 0);
    base.Unlock();
  }
};

TEST_F(DocumentDessinTest, SaveReadSaveGivesIdenticalBytes) {
  Remplir();
  const std::vector<uint8_t> premier = Ecrire(base);

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(Lire(lue, premier), 0);
  ASSERT_EQ(lue.GetNbElem(), base.GetNbElem());
  for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
    EXPECT_EQ(lue.GetElemBase(id)->GetType(), base.GetElemBase(id)->GetType()) << id;
    EXPECT_FALSE(lue.GetElemBase(id)->Is(kElemTue)) << id;
    XPoint3 a, b;
    for (uint32_t i = 0; i < 4; ++i) {
      const int16_t ra = lue.GetElemBase(id)->GetPt(&a, i), rb = base.GetElemBase(id)->GetPt(&b, i);
      EXPECT_EQ(ra, rb);
      if (ra == 0) {
        EXPECT_EQ(a, b) << id << " " << i;
      }
    }
  }
  EXPECT_EQ(static_cast<Cercle*>(lue.GetElemBase(4))->EstEntier(), true);
  EXPECT_EQ(static_cast<PntB*>(lue.GetElemBase(6))->GetPnt(), XPoint3(100000, 0, 0));
  lue.Unlock();
  base.Unlock();
  EXPECT_EQ(Ecrire(lue), premier);

  ASSERT_EQ(lue.ExecuteAllHistorique(1), 0);
  lue.Unlock();
  EXPECT_EQ(Ecrire(lue), premier);
}

// A replay that gives every element back as it was is no change of the database (the views, and
// what follows its count, keep what they hold: a hidden-line run replays the whole history); one
// that puts back an element moved by hand is.
TEST_F(DocumentDessinTest, AReplayCountsAChangeOnlyWhereItChangedAnElement) {
  Remplir();
  const int32_t avant = base.ModifiedCount();
  ASSERT_EQ(base.ExecuteAllHistorique(1), 0);
  base.Unlock();
  EXPECT_EQ(base.ModifiedCount(), avant);

  auto* perpendiculaire = static_cast<Segment3*>(base.GetElemBase(7));
  ASSERT_EQ(perpendiculaire->GetType(), kTypeSegment3);
  XPoint3 a;
  ASSERT_EQ(perpendiculaire->GetPt(&a, 0), 0);
  const XPoint3 ailleurs(a.x + 5000, a.y, a.z);
  perpendiculaire->SetPt1(&ailleurs);
  ASSERT_EQ(base.ExecuteAllHistorique(1), 0);
  base.Unlock();
  EXPECT_GT(base.ModifiedCount(), avant);
  XPoint3 remis;
  ASSERT_EQ(base.GetElemBase(7)->GetPt(&remis, 0), 0);
  EXPECT_EQ(remis, a);
}

// An element built on a segment follows the segment's end moved after it was built, when every
// history is replayed: the move (an action on the segment, added last) is replayed with the
// segment, before the perpendicular built earlier reads it.
TEST_F(DocumentDessinTest, AnElementBuiltOnASegmentFollowsTheEndMovedAfterIt) {
  const uint32_t s = AjouterHisto(kTypeSegment3, sizeof(Segment3), kFnSeg2Pt,
                                  {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(400000, 0, 0))}, {});
  const uint32_t perp =
      AjouterHisto(kTypeSegment3, sizeof(Segment3), kFnSegPerp,
                   {Sur(XPoint3(200000, 0, 0), s), Libre(XPoint3(200000, 0, 0)),
                    Libre(XPoint3(200000, 100000, 0))},
                   {});
  // The segment's second end moved up by 400000: the segment turns by 45 degrees.
  const XPoint3 haut(400000, 400000, 0);
  const uint32_t taille = sizeof(Action) + Historique::GetTaille(1, 1);
  base.Unlock();
  auto* action = new (base.GetNouveau(taille)) Action;
  action->IAction(&base, nullptr, s, 0);
  action->SetTaille(taille);
  action->SetTailleMax(taille);
  Historique* h = nullptr;
  ASSERT_EQ(action->GetNewHistorique(&h, kActDeplacerFinSeg, 1, 1), 0);
  h->SetPntC(Libre(haut), 1);
  h->SetParam(1, 1);
  ASSERT_EQ(base.AjouterElement(action, 0, 0), 0);
  base.GetElemBase(s)->MiseAJourFamille(1);
  base.Unlock();

  for (int fois = 0; fois < 2; ++fois) {
    ASSERT_EQ(base.ExecuteAllHistorique(1), 0);
    base.Unlock();
    XPoint3 a, b, p, q;
    ASSERT_EQ(base.GetElemBase(s)->GetPt(&a, 0), 0);
    ASSERT_EQ(base.GetElemBase(s)->GetPt(&b, 1), 0);
    EXPECT_EQ(b, haut);
    ASSERT_EQ(base.GetElemBase(perp)->GetPt(&p, 0), 0);
    ASSERT_EQ(base.GetElemBase(perp)->GetPt(&q, 1), 0);
    const XVecteur3 u = b - a, v = q - p;
    EXPECT_NEAR((u.x * v.x + u.y * v.y + u.z * v.z) / (u.Norme() * v.Norme()), 0, 1e-9) << fois;
  }
}


// Edits whose point was snapped to the end of a segment made after what they edit follow that
// segment at the first replay once it has moved: a block's face turned through the end, and the
// end of an earlier segment moved onto it.
TEST_F(DocumentDessinTest, EditsSnappedToAnElementFollowItAtTheFirstReplay) {
  // 100000 along x, 40000 along y: face 0 is the side x = 0, edge 8 its top edge.
  const uint32_t bloc = Ajouter(kTypeBloc, sizeof(Bloc), [](ElemBase* e) {
    const Bloc boite(XPoint3(0, 0, 0), XPoint3(100000, 40000, 250000));
    XPoint3 bas[4], haut[4];
    boite.GetCoins(bas, haut);
    static_cast<Bloc*>(e)->SetPtBasHaut(bas, haut);
  });
  const uint32_t t = AjouterSegment(XPoint3(-50000, -100000, 0), XPoint3(-50000, -50000, 0));
  const uint32_t s =
      AjouterHisto(kTypeSegment3, sizeof(Segment3), kFnSeg2Pt,
                   {Libre(XPoint3(-80000, 20000, 250000)), Libre(XPoint3(-20000, 20000, 250000))},
                   {});
  auto action = [&](uint32_t pere, uint32_t fn, int32_t bout, std::vector<double> params) {
    const uint32_t np = static_cast<uint32_t>(params.size());
    const uint32_t taille = sizeof(Action) + Historique::GetTaille(1, np);
    base.Unlock();
    auto* a = new (base.GetNouveau(taille)) Action;
    a->IAction(&base, nullptr, pere, 0);
    a->SetTaille(taille);
    a->SetTailleMax(taille);
    Historique* h = nullptr;
    EXPECT_EQ(a->GetNewHistorique(&h, fn, 1, np), 0);
    PntC fin;
    XPoint3 p;
    base.GetElemBase(s)->GetPt(&p, static_cast<uint32_t>(bout));
    fin.Init(eSommet, &p, s, bout, 0, 0);
    h->SetPntC(fin, 1);
    for (uint32_t j = 0; j < np; ++j) h->SetParam(params[j], j + 1);
    EXPECT_EQ(a->ExecuteHistos(), 0);
    EXPECT_EQ(base.AjouterElement(a, 0, 0), 0);
    base.GetElemBase(pere)->MiseAJourFamille(1);
    base.Unlock();
  };
  action(bloc, kActRotFacePoint, 1, {8, 0});      // edge 8 through the end 2 of s
  action(t, kActDeplacerFinSeg, 0, {1});           // end 2 of t onto the end 1 of s
  auto coin = [&](uint32_t i) {
    const XPoint3 p = static_cast<Bloc*>(base.GetElemBase(bloc))->PtHaut(i);
    base.Unlock();
    return p;
  };
  auto bout2 = [&](uint32_t id) {
    XPoint3 p;
    base.GetElemBase(id)->GetPt(&p, 1);
    base.Unlock();
    return p;
  };
  EXPECT_TRUE(Proche(coin(0), XPoint3(-20000, 0, 250000)));
  EXPECT_TRUE(Proche(bout2(t), XPoint3(-80000, 20000, 250000)));

  // The segment moved by -10000 along x (its history takes the move) and one replay, as the
  // automatic replay after a move makes it.
  TMatrice4 m;
  m.InitTranslate(-10000, 0, 0);
  base.GetElemBase(s)->ModifierFamille(&m, 0);
  base.Unlock();
  ASSERT_EQ(base.ExecuteAllHistorique(1), 0);
  base.Unlock();
  EXPECT_TRUE(Proche(coin(0), XPoint3(-30000, 0, 250000)));
  EXPECT_TRUE(Proche(coin(1), XPoint3(-30000, 40000, 250000)));
  EXPECT_TRUE(Proche(bout2(t), XPoint3(-90000, 20000, 250000)));
}

}  // namespace
