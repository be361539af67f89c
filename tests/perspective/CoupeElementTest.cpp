// What an element makes of a section run through the element root: its lines clipped domain by
// domain and dressed with each domain's override, nothing in a domain that hides all, faces only in
// opaque domains, no cut face for an element without volumes, and the room it reserves.
#include <gtest/gtest.h>

#include <vector>

#include "DocumentPers.h"
#include "database/ElemBase.h"
#include "foundation/BilanPers.h"
#include "hiddenline/PersFac.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmPers.h"
#include "perspective/ParcoursPers.h"

namespace {

using pers_essai::Piece;
using pers_essai::Pieces;

// An element of one line and one face, from z = -1000 to z = +1000, crossing the plane z = 0.
class Poteau : public ElemBase {
 public:
  bool GetEncombrement(XPoint3* mini, XPoint3* maxi) override {
    *mini = XPoint3(0, 0, -1000);
    *maxi = XPoint3(100, 0, 1000);
    return true;
  }
  int32_t GetTailleSeg(PrmPers&) override { return static_cast<int32_t>(PersSeg::EvalueTaille()); }
  void CreeSeg(PrmPers& prm) override {
    PersSeg s;
    Attribut a;
    a.Init();
    s.Init(XPoint3(0, 0, -1000), XPoint3(0, 0, 1000), a);
    prm.GetObjet()->Ajoute(s);
  }
  void CreeFac(PrmPers& prm) override {
    if (!prm.IsFac()) return;
    const XPoint3 t[4] = {XPoint3(0, 0, -1000), XPoint3(100, 0, -1000), XPoint3(100, 0, 1000),
                          XPoint3(0, 0, 1000)};
    PersFac f;
    Attribut a;
    a.Init();
    f.Init(t, a);
    prm.GetObjet()->Ajoute(f);
  }
};

class CoupeElementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitPers(), 0);
    prm_ = pers_essai::Contexte(XPoint3(5000, -20000, 0), true);
    XPlan plan;
    plan.Init(XPoint3(0, 0, 0), XVecteur3(0, 0, 1));
    prm_.SetCoupe(plan);
    prm_.RAZTailles();
    prm_.MAJTailles(0, 100000, 0);
    prm_.AjusteTailles();
    ASSERT_TRUE(arene_.Reserve(prm_.GetTaillePlace()));
    prm_.SetPlace(arene_.fZone.get(), arene_.fTaille);
  }
  void TearDown() override { FinPers(); }

  PrmPers prm_;
  ArenePers arene_;
};

// Domain 0 (below the plane) is opaque, domain 1 seen through: the line comes in two pieces, one
// in each domain, each with its domain's colour; the face only below; no cut face, for the
// element has no volume.
TEST_F(CoupeElementTest, LinesComeDomainByDomainWithTheirOverrides) {
  ModifAttribut rouge, bleu;
  rouge.SetAttribut();
  rouge.SetFlagsVariable();
  rouge.SetCouleurFixe(0xFF0000);
  bleu.SetAttribut();
  bleu.SetFlagsVariable();
  bleu.SetCouleurFixe(0x0000FF);
  prm_.GetCoupe().SetAttributInter(rouge, 0);
  prm_.GetCoupe().SetAttributInter(bleu, 1);
  Poteau p;
  p.CreeObjCoupe(prm_);
  std::vector<std::pair<double, uint32_t>> milieux;
  int32_t faces = 0;
  pers_essai::Parcourt(*prm_.GetObjet(), [&](PersObj& o, int32_t) {
    if (o.IsType(kTypePersSeg) && !o.EstVide()) {
      auto& s = static_cast<PersSeg&>(o);
      for (int32_t j = 0; j < s.GetNbSousElement(); ++j)
        milieux.push_back({(s.GetDebutSousElement(j).z + s.GetFinSousElement(j).z) / 2,
                           s.GetAttribut().GetCouleurSeg()});
    }
    if (o.IsType(kTypePersFac) && !o.EstVide()) ++faces;
  });
  ASSERT_EQ(milieux.size(), 2u);
  for (const auto& [z, couleur] : milieux) EXPECT_EQ(couleur, z < 0 ? 0xFF0000u : 0x0000FFu) << z;
  EXPECT_EQ(faces, 1);
  EXPECT_EQ(pers_essai::NbBug(147) + pers_essai::NbBug(150) + pers_essai::NbBug(151), 0);
}

// A domain whose override hides all is left out; its room is not reserved.
TEST_F(CoupeElementTest, ADomainThatHidesAllGivesNothing) {
  ModifAttribut cache;
  cache.SetAttribut();
  cache.SetFlagsVariable();
  cache.SetTextureFixe(-1);
  prm_.GetCoupe().SetAttributInter(cache, 1);
  Poteau p;
  p.CreeObjCoupe(prm_);
  const std::vector<Piece> vus = Pieces(*prm_.GetObjet());
  ASSERT_EQ(vus.size(), 1u);
  EXPECT_LT(vus[0][0].z + vus[0][1].z, 0.0);
  // Straddling the plane: its domains (and the plane) in the size; without hiding, one and a group.
  const int32_t un = p.GetTailleObj(prm_) + static_cast<int32_t>(PersGroupe::EvalueTaille());
  EXPECT_GT(p.GetTailleObjCoupe(prm_), un);
  prm_.UnSetCoupe();
  EXPECT_EQ(p.GetTailleObjCoupe(prm_), un);
}

}  // namespace
