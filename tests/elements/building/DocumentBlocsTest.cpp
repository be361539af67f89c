// Documents holding blocks, joints, edit actions and face meshes: written, read and written again
// byte for byte; a damaged block record becomes a killed placeholder and reading goes on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "BlocEssai.h"
#include "database/Action.h"
#include "database/FichierKiV.h"
#include "database/Raccord.h"
#include "elements/building/Ouv.h"
#include "foundation/FourCC.h"
#include "foundation/TKivFile.h"
#include "support/DocumentMemoire.h"
#include "support/HistoriqueEssai.h"

using building_essai::BaseBlocs;
using building_essai::Libre;
using building_essai::Vecteur;

namespace {

class DocumentBlocsTest : public BaseBlocs {
 protected:
  void SetUp() override {
    BaseBlocs::SetUp();
    kivtest::EnteteFixe();
  }

  std::vector<uint8_t> Ecrire(BaseDD& b) { return kivtest::EcrireChunks(b); }

  int16_t Lire(BaseDD& b, std::vector<uint8_t> octets) { return kivtest::LireChunks(b, octets); }

  // Two walls joined in a T, the second built from a corner of the first, a face mesh on each
  // joined face and an edit action on the first.
  void Remplir() {
    const uint32_t m1 = AjouterHisto(
        kFnBlocMur, {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(500000, 0, 0)), Vecteur({0, 0, 1000})},
        {20000, 0, 250000, 2, 0, 0, 0});
    PntC coin;
    const XPoint3 p(250000, -10000, 0);
    coin.Init(eSommet, &p, m1, 8, 0, 0);
    const uint32_t m2 =
        AjouterHisto(kFnBlocMur, {coin, Libre(XPoint3(250000, -300000, 0)), Vecteur({0, 0, 1000})},
                     {20000, 0, 250000, 2, 0, 0, 0});
    Ajouter(kTypeRaccordT, sizeof(RaccordT), [&](ElemBase* e) {
      static_cast<RaccordT*>(e)->IRaccordT(&base, nullptr, m2, m1, 3, 2);
    });
    AjouterFaceDeBloc(m1, 2);
    AjouterFaceDeBloc(m2, 3);
    const uint32_t taille = sizeof(Action) + Historique::GetTaille(1, 2);
    Ajouter(kTypeAction, taille, [&](ElemBase* e) {
      static_cast<Action*>(e)->IAction(&base, nullptr, m1, 0);
      e->SetTaille(taille);
      Historique* h = nullptr;
      e->GetNewHistorique(&h, kActForceLargeur, 1, 2);
      h->SetPntC(Libre(XPoint3()), 1);
      h->SetParam(0, 1);
      h->SetParam(30000, 2);
    });
    AjouterBoite(XPoint3(0, 0, 0), XPoint3(100000, 100000, 10000));
    ASSERT_EQ(base.ExecuteAllHistorique(1), 0);
    base.Unlock();
  }
};

TEST_F(DocumentBlocsTest, SaveReadSaveGivesIdenticalBytes) {
  Remplir();
  const std::vector<uint8_t> premier = Ecrire(base);

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(Lire(lue, premier), 0);
  ASSERT_EQ(lue.GetNbElem(), base.GetNbElem());
  for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
    EXPECT_EQ(lue.GetElemBase(id)->GetType(), base.GetElemBase(id)->GetType()) << id;
    EXPECT_FALSE(lue.GetElemBase(id)->Is(kElemTue)) << id;
  }
  auto* mur = static_cast<Bloc*>(lue.GetElemBase(1));
  auto* original = static_cast<Bloc*>(base.GetElemBase(1));
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(mur->PtHaut(i), original->PtHaut(i));
  EXPECT_EQ(mur->GetVisibilite(), original->GetVisibilite());
  EXPECT_EQ(static_cast<MultiFace*>(lue.GetElemBase(4))->GetNbFacette4(),
            static_cast<MultiFace*>(base.GetElemBase(4))->GetNbFacette4());
  lue.Unlock();
  base.Unlock();
  const std::vector<uint8_t> second = Ecrire(lue);
  EXPECT_EQ(second, premier);

  // Replaying the read document rebuilds the same geometry.
  ASSERT_EQ(lue.ExecuteAllHistorique(1), 0);
  lue.Unlock();
  EXPECT_EQ(Ecrire(lue), premier);
}

// Walls with openings of each kind of history and one without, face meshes and a free mesh.
TEST_F(DocumentBlocsTest, OpeningsAndMeshesSaveAndReadBackByteForByte) {
  Remplir();
  auto ouverture = [&](uint32_t mur, uint32_t fn, const std::vector<PntC>& points,
                       const std::vector<double>& params) {
    const uint32_t taille = sizeof(Ouv) + kivtest::PlaceHistorique(points, params);
    return Ajouter(kTypeOuverture, taille, [&](ElemBase* e) {
      static_cast<Ouv*>(e)->IOuv(&base, nullptr, 0, mur);
      static_cast<Ouv*>(e)->SetOuvSansTab(fn == kFnOuvVert);
      e->SetTaille(taille);
      kivtest::EcrireHistorique(e, fn, points, params);
      EXPECT_EQ(e->ExecuteHistos(), 0);
    });
  };
  const uint32_t porte =
      ouverture(1, kFnOuv, {Libre(XPoint3(100000, 10000, 0))}, {90000, 215000, 0, 0, 2});
  ouverture(1, kFnOuvVert, {Libre(XPoint3(400000, -10000, 0))}, {120000, 100000, 90000, 2, 4, 1});
  ouverture(2, kFnOuv2Pt,
            {Libre(XPoint3(250000, -100000, 50000)), Libre(XPoint3(240000, -200000, 150000))},
            {1, 1, 0});
  Ajouter(kTypeOuverture, sizeof(Ouv), [&](ElemBase* e) {
    const Bloc boite(XPoint3(10000, 10000, 1000), XPoint3(20000, 20000, 5000));
    XPoint3 bas[4], haut[4];
    boite.GetCoins(bas, haut);
    static_cast<Ouv*>(e)->IOuv(bas, haut, &base, nullptr, 0, 7);
  });
  Ajouter(kTypeMultiFace, MultiFace::EvalueTaille(4, 2, 1, 1), [&](ElemBase* e) {
    auto* mf = static_cast<MultiFace*>(e);
    mf->IMultiFace(&base, nullptr, 0, 0, 0, 0);
    const XPoint3 a(0, 0, 0), b(1000, 0, 0), c(1000, 1000, 500), d(0, 1000, 0);
    mf->AjouterFacette4(a, b, c, d);
    mf->AjouterFacette3(a, b, d);
    mf->AjouterSegment(a, c);
    mf->AjouterSegment(b, d);
    mf->FlagON(0x80000000u);
  });
  ASSERT_EQ(base.ExecuteAllHistorique(1), 0);
  base.Unlock();
  const std::vector<uint8_t> premier = Ecrire(base);

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  ASSERT_EQ(Lire(lue, premier), 0);
  ASSERT_EQ(lue.GetNbElem(), base.GetNbElem());
  for (uint32_t id = 1; id <= base.GetNbElem(); ++id) {
    ElemBase* e = lue.GetElemBase(id);
    EXPECT_EQ(e->GetType(), base.GetElemBase(id)->GetType()) << id;
    // Whether an element lies inside the view is the screen's: an opening hangs on its wall and is
    // written inside the view, as the first drawing after a read puts it.
    EXPECT_EQ(e->GetFlag() & ~kElemDansClip, base.GetElemBase(id)->GetFlag() & ~kElemDansClip)
        << id;
    if (e->GetType() != kTypeOuverture) continue;
    for (uint32_t i = 0; i < 4; ++i)
      EXPECT_EQ(static_cast<Ouv*>(e)->PtHaut(i),
                static_cast<Ouv*>(base.GetElemBase(id))->PtHaut(i));
  }
  EXPECT_EQ(static_cast<Bloc*>(lue.GetElemBase(1))->GetNbOuverture(), 2u);
  EXPECT_EQ(lue.GetElemBase(porte)->GetIDPere(), 1u);
  lue.Unlock();
  base.Unlock();
  EXPECT_EQ(Ecrire(lue), premier);
  ASSERT_EQ(lue.ExecuteAllHistorique(1), 0);
  lue.Unlock();
  EXPECT_EQ(Ecrire(lue), premier);
}

TEST_F(DocumentBlocsTest, DamagedBlockRecordBecomesAKilledPlaceholder) {
  AjouterHisto(kFnBlocMur,
               {Libre(XPoint3(0, 0, 0)), Libre(XPoint3(500000, 0, 0)), Vecteur({0, 0, 1000})},
               {20000, 0, 250000, 2, 0, 0, 0});
  AjouterBoite(XPoint3(0, 0, 0), XPoint3(1000, 1000, 1000));
  std::vector<uint8_t> octets = Ecrire(base);

  // The first record of the element chunk: tag, length, count, then code, disk size, memory size.
  const uint32_t tag = FourCC("DATA");
  size_t at = 0;
  while (at + 4 <= octets.size() && std::memcmp(&octets[at], &tag, 4) != 0) ++at;
  ASSERT_LT(at, octets.size());
  const size_t record = at + 12;
  uint32_t code = 0, disque = 0;
  std::memcpy(&code, &octets[record], 4);
  std::memcpy(&disque, &octets[record + 4], 4);
  ASSERT_EQ(code, kTypeBloc);
  // The history's point count made larger than the record.
  const size_t histo = record + 8 + disque - Historique::GetTaille(3, 7);
  uint32_t n = 0;
  std::memcpy(&n, &octets[histo], 4);
  ASSERT_EQ(n, 3u);
  n = 50;
  std::memcpy(&octets[histo], &n, 4);

  BaseDD lue;
  ASSERT_EQ(lue.IBaseDD(nullptr, 0, 1), 0);
  EXPECT_EQ(Lire(lue, octets), 0);
  ASSERT_EQ(lue.GetNbElem(), 2u);
  EXPECT_TRUE(lue.GetElemBase(1)->Is(kElemTue));
  EXPECT_NE(lue.GetElemBase(1)->GetType(), kTypeBloc);
  EXPECT_EQ(lue.GetElemBase(2)->GetType(), kTypeBloc);
  EXPECT_EQ(static_cast<Bloc*>(lue.GetElemBase(2))->PtHaut(2), XPoint3(1000, 1000, 1000));
  lue.Unlock();
}

}  // namespace
