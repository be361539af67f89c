// Families and library objects by direct calls: a group's walks carry each admitted member into
// the family's sub-group; its mask sub-list and an accessory's start with the mask of their box,
// which hides nothing by itself; an accessory hands its library's families to their own walks; a
// block's edges or faces alone, and its second mask rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "DocumentPers.h"
#include "database/FamillePers.h"
#include "database/Groupe.h"
#include "elements/building/AccessoireEssai.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/VolPers.h"

namespace {

using namespace pers_essai;

// The eye stands in front of everything, looking along +y.
const XPoint3 kOeil(2 * kM, -10 * kM, 0.5 * kM);

class FamillesPersTest : public DocumentPersSur<accessoire_essai::BaseAccessoires> {
 protected:
  // A context with room for everything these small scenes make.
  PrmPers Prm(bool faces) {
    PrmPers prm = Contexte(kOeil, faces);
    prm.RAZTailles();
    prm.MAJTailles(200000, 400000, 400000);
    prm.AjusteTailles();
    EXPECT_TRUE(fArene.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(fArene.fZone.get(), fArene.fTaille);
    return prm;
  }

  // A box block from a to b, member of the element pere.
  uint32_t Membre(uint32_t pere, const XPoint3& a, const XPoint3& b) {
    return Ajouter(kTypeBloc, sizeof(Bloc), [&](ElemBase* e) {
      const Bloc boite(a, b);
      XPoint3 bas[4], haut[4];
      boite.GetCoins(bas, haut);
      static_cast<Bloc*>(e)->SetPtBasHaut(bas, haut);
      e->SetIDPere(pere);
    });
  }

  // A group of two 1 m boxes, at x 0 to 1 m and 3 to 4 m, with a killed box between them.
  ElemBase& Groupe2() {
    const uint32_t g = Ajouter(kTypeGroupe, sizeof(Groupe), [](ElemBase*) {});
    Membre(g, XPoint3(0, 0, 0), XPoint3(kM, kM, kM));
    Membre(g, XPoint3(3 * kM, 0, 0), XPoint3(4 * kM, kM, kM));
    const uint32_t tue = Membre(g, XPoint3(1.5 * kM, 0, 0), XPoint3(2.5 * kM, kM, kM));
    base.GetElemBase(tue)->FlagON(kElemTue);
    base.GetElemBase(g)->CalculEncombrement();
    base.Unlock();
    return *base.GetElemBase(g);
  }

  // A library whose one top-level element is a group of two 1 m boxes, 3 m apart along x.
  void LibrairieGroupe(const std::filesystem::path& p) {
    BaseDD lib;
    ASSERT_EQ(lib.IBaseDD(nullptr, 0, 1), 0);
    auto* g = new (lib.GetNouveau(sizeof(Groupe))) Groupe;
    g->IElemBase(&lib, nullptr);
    g->SetTailleMax(g->GetTaille());
    ASSERT_EQ(lib.AjouterElement(g, 0, 0), 0);
    const uint32_t gid = g->GetID();
    lib.Unlock();
    for (double x : {0.0, 3 * kM}) {
      auto* b = new (lib.GetNouveau(sizeof(Bloc))) Bloc(XPoint3(x, 0, 0), XPoint3(x + kM, kM, kM));
      b->IElemBase(&lib, nullptr);
      b->SetIDPere(gid);
      b->SetTailleMax(b->GetTaille());
      ASSERT_EQ(lib.AjouterElement(b, 0, 0), 0);
      b->ClnMajFrere();
      lib.Unlock();
    }
    lib.GetElemBase(gid)->CalculEncombrement();
    lib.Unlock();
    std::filesystem::create_directories(p.parent_path());
    ASSERT_EQ(SauverDocumentKiV(lib, p, gPrefDataHead), 0);
  }

  // That library placed at the origin twice, the second 10 m further along y.
  Accessoire3D& AccGroupes() {
    LibrairieGroupe(root_ / "Libs" / "Paire.kiv");
    const uint32_t lib = Nommer(root_ / "Libs" / "Paire.kiv");
    const uint32_t id = AjouterAcc(lib, XPoint3(0, 0, 0), [&](Accessoire3D* a) {
      a->SetInsertPtType(-1);
      a->SetPasX(XVecteur3(10 * kM, 0, 0));
      a->SetPasY(XVecteur3(0, 10 * kM, 0));
      a->SetNbRep(1, 2);
    });
    base.Unlock();
    return *Acc(id);
  }

  // The answer of a list for the segment from a to b.
  static CodeVue Vue(EqListe& l, const XPoint3& a, const XPoint3& b) {
    const XPoint3 s[2] = {a, b};
    return l.ExactVoirB(s);
  }

  // Segments 3 m behind the first box's middle, behind the gap between the boxes, and far off.
  struct Echantillon {
    XPoint3 a, b;
    CodeVue vue;
  };
  static std::vector<Echantillon> Echantillons() {
    return {{XPoint3(0.2 * kM, 3 * kM, 0.5 * kM), XPoint3(0.5 * kM, 3 * kM, 0.5 * kM), kCodeCA},
            {XPoint3(1.9 * kM, 3 * kM, 0.5 * kM), XPoint3(2.1 * kM, 3 * kM, 0.5 * kM), kCodeVI},
            {XPoint3(8 * kM, 3 * kM, 5 * kM), XPoint3(9 * kM, 3 * kM, 5 * kM), kCodeVI}};
  }

  ArenePers fArene;
};

// The family sub-list of the context's main list (member 1).
EqListe* SousListe(PrmPers& prm) {
  return prm.GetMasque()->GetNbElem() == 2 ? dynamic_cast<EqListe*>(prm.GetMasque()->GetFirst())
                                           : nullptr;
}

// Each object walk gives one family sub-group holding one sub-group per admitted member: the
// killed box gives nothing.
TEST_F(FamillesPersTest, ObjectWalksCarryEachAdmittedMemberInTheFamilysSubGroup) {
  ElemBase& g = Groupe2();
  ASSERT_TRUE(g.IsChefDeFamille());
  const std::vector<std::function<void(PrmPers&)>> marches = {
      [&](PrmPers& p) { FCreeObjOrient(g, p); }, [&](PrmPers& p) { FCreeObjSansCoupe(g, p); }};
  for (const auto& marche : marches) {
    PrmPers prm = Prm(false);
    marche(prm);
    PersGroupe& r = *prm.GetObjet();
    ASSERT_EQ(r.GetNbElem(), 1);
    auto* famille = static_cast<PersGroupe*>(r.GetFirst());
    ASSERT_TRUE(famille->IsType(kTypePersGroupe));
    EXPECT_EQ(famille->GetNbElem(), 2);
    EXPECT_EQ(Nombre(r, kTypePersSeg), 24);
  }
  base.Unlock();
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

// With a horizontal section at 0.5 m: one cut face per box on the plane, and in each useful
// domain the boxes' lines on that domain's side only.
TEST_F(FamillesPersTest, SectionWalksGiveEachMembersCutFaceAndDomainObjects) {
  ElemBase& g = Groupe2();
  const double z = 0.5 * kM;
  {
    PrmPers prm = Prm(true);
    prm.SetCoupe(XPlan(XPoint3(0, 0, z), XVecteur3(0, 0, 1)));
    FCreeFaceCoupe(g, prm, 0);
    EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersFac), 2);
  }
  int32_t domaines = 0;
  for (int32_t d = 0; d < 2; ++d) {
    PrmPers prm = Prm(false);
    prm.SetCoupe(XPlan(XPoint3(0, 0, z), XVecteur3(0, 0, 1)));
    if (!prm.GetCoupe().IsUtileInterPlan(d)) continue;
    ++domaines;
    FCreeObjInterCoupe(g, prm, d);
    const std::vector<Piece> pieces = Pieces(*prm.GetObjet());
    ASSERT_FALSE(pieces.empty());
    int32_t haut = 0, bas = 0, loin = 0;
    for (const Piece& p : pieces)
      for (const XPoint3& m : {p[0], p[1]}) {
        haut += m.z > z + 1;
        bas += m.z < z - 1;
        loin += m.x > 2.9 * kM;
      }
    EXPECT_TRUE(haut == 0 || bas == 0) << d;
    EXPECT_GT(loin, 0) << d;  // the second box is there too
  }
  EXPECT_GT(domaines, 0);
  base.Unlock();
}

// A family's mask sub-list starts with the mask of the family's box; what lies behind the gap
// between the boxes (inside that box's shadow) is still seen, what lies behind a box is hidden.
// The same with the walks that ignore the section and that keep one domain (here the opaque one,
// holding everything).
TEST_F(FamillesPersTest, FamilyMaskSubListStartsWithItsBoxMaskAndHidesOnlyBehindMembers) {
  ElemBase& g = Groupe2();
  const std::vector<std::function<void(PrmPers&)>> marches = {
      [&](PrmPers& p) { FCreeMasque(g, p); }, [&](PrmPers& p) { FCreeMasqueSansCoupe(g, p); },
      [&](PrmPers& p) {
        // A plane above everything, turned so that the boxes lie in the opaque domain 0.
        Envelope boite;
        boite.InitMinMax(XPoint3(0, 0, 0), XPoint3(4 * kM, kM, kM));
        p.SetCoupe(XPlan(XPoint3(0, 0, 2 * kM), XVecteur3(0, 0, 1)));
        if (p.IsInInterPlan(boite, 0) != kCodeCA)
          p.SetCoupe(XPlan(XPoint3(0, 0, 2 * kM), XVecteur3(0, 0, -1)));
        ASSERT_TRUE(p.GetCoupe().IsOpaque(0));
        ASSERT_EQ(p.IsInInterPlan(boite, 0), kCodeCA);
        FCreeMasqueInterCoupe(g, p, 0);
      }};
  int32_t i = 0;
  for (const auto& marche : marches) {
    PrmPers prm = Prm(false);
    marche(prm);
    EqListe* s = SousListe(prm);
    ASSERT_NE(s, nullptr) << i;
    EXPECT_NE(dynamic_cast<Faclip*>(s->GetGlobal()), nullptr) << i;
    EXPECT_EQ(s->GetNbElem(), 3) << i;  // the global entry and the two boxes' masks
    for (const Echantillon& e : Echantillons())
      EXPECT_EQ(Vue(*prm.GetMasque(), e.a, e.b), e.vue) << i << " " << e.a.x;
    ++i;
  }
  base.Unlock();
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

// An accessory hands each library family to its walk: the group's two boxes come at both
// placements (the group itself has no objects of its own).
TEST_F(FamillesPersTest, AccessoryRunsTheLibraryFamiliesWalks) {
  Accessoire3D& a = AccGroupes();
  const std::vector<std::function<void(PrmPers&)>> ops = {
      [&](PrmPers& p) { a.CreeObjOrient(p); }, [&](PrmPers& p) { a.CreeObjSansCoupe(p); }};
  for (const auto& op : ops) {
    PrmPers prm = Prm(false);
    op(prm);
    ASSERT_EQ(prm.GetObjet()->GetNbElem(), 1);  // the accessory's one sub-group
    EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersSeg), 2 * 2 * 12);
  }
  PrmPers prm = Prm(true);
  prm.SetCoupe(XPlan(XPoint3(0, 0, 0.5 * kM), XVecteur3(0, 0, 1)));
  a.CreeFaceCoupe(prm, 0);
  EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersFac), 4);
  base.Unlock();
  BaseDD* b = base.GetAcc3Base(a.GetBibID());
  EXPECT_EQ(b->UseMatrice(), 0);
  EXPECT_FALSE(b->IsLocked());
}

// The accessory's mask sub-lists start with the mask of its box and hide only behind the boxes of
// the library, at the first placement (the second stands 10 m further away).
TEST_F(FamillesPersTest, AccessoryMaskSubListStartsWithItsBoxMask) {
  Accessoire3D& a = AccGroupes();
  const std::vector<std::function<void(PrmPers&)>> ops = {
      [&](PrmPers& p) { a.CreeMasque(p); }, [&](PrmPers& p) { a.CreeMasqueSansCoupe(p); }};
  int32_t i = 0;
  for (const auto& op : ops) {
    PrmPers prm = Prm(false);
    op(prm);
    EqListe* s = SousListe(prm);
    ASSERT_NE(s, nullptr) << i;
    EXPECT_NE(dynamic_cast<Faclip*>(s->GetGlobal()), nullptr) << i;
    for (const Echantillon& e : Echantillons())
      EXPECT_EQ(Vue(*prm.GetMasque(), e.a, e.b), e.vue) << i << " " << e.a.x;
    ++i;
  }
  base.Unlock();
}

// A wall with a window and an opening without reveals: the edges alone come with the outlines of
// both openings' reveals (every opening is taken, whatever its flags), in the run's fixed line
// colour, the faces alone with both openings' reveal faces; each in one sub-group.
TEST_F(FamillesPersTest, BlockEdgesOrFacesAloneTakeEveryOpeningsReveals) {
  const uint32_t mur = Bloc3D(XPoint3(0, 0, 0), XPoint3(4.8 * kM, 0.2 * kM, 2.5 * kM));
  Ouverture(mur, true, 0, 0.2 * kM, 0.5 * kM, 1.9 * kM, 0.8 * kM, 2 * kM);
  Ouverture(mur, true, 0, 0.2 * kM, 2.9 * kM, 4.3 * kM, 0.8 * kM, 2 * kM, true);
  struct Cas {
    bool seg;
    int32_t segs, facs;
  };
  for (const Cas& c : {Cas{true, 12 + 2 * 4 * 4, 0}, Cas{false, 0, 6 + 2 * 4}}) {
    PrmPers prm = Prm(true);
    prm.SetCouleurSegFixe(0x123456);
    if (c.seg)
      GetBloc(mur)->CreeSeg(prm);
    else
      GetBloc(mur)->CreeFac(prm);
    ASSERT_EQ(prm.GetObjet()->GetNbElem(), 1);
    int32_t groupes = 0;
    Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) { groupes += o.IsType(kTypePersGroupe); });
    EXPECT_EQ(groupes, 1);
    EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersSeg), c.segs);
    EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersFac), c.facs);
    Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
      if (o.IsType(kTypePersSeg)) {
        EXPECT_EQ(o.GetAttribut().GetCouleurSeg(), 0x123456u);
      }
    });
    // No outline crosses a hole.
    for (const Piece& p : Pieces(*prm.GetObjet())) {
      const XPoint3 m = p[0] + (p[1] - p[0]) * 0.5;
      EXPECT_FALSE(m.x > 0.51 * kM && m.x < 1.89 * kM && m.z > 0.81 * kM && m.z < 1.99 * kM &&
                   (m.y < 1 || m.y > 0.2 * kM - 1));
    }
  }
  base.Unlock();
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

// In a run that draws every line in one colour, a wall's edges, its window's reveal outlines and
// the lines of its section take that colour; its faces, reveal faces and cut face keep their own
// (the wall's, or the section plane's where its settings fix one). A run of own colours draws the
// lines in those too.
TEST_F(FamillesPersTest, OneColourRunGivesTheBlocksLinesItsColourAndLeavesItsFaces) {
  constexpr uint32_t kMur = 0x00FF6600, kRun = 0x00FF00FF;
  const uint32_t mur = Bloc3D(XPoint3(0, 0, 0), XPoint3(4.8 * kM, 0.2 * kM, 2.5 * kM));
  Ouverture(mur, true, 0, 0.2 * kM, 0.5 * kM, 1.9 * kM, 0.8 * kM, 2 * kM);
  GetBloc(mur)->SetCouleur(kMur);
  base.Unlock();
  for (bool coupe : {false, true})
    for (bool unique : {false, true}) {
      SCOPED_TRACE(std::string(unique ? "one colour, " : "own colours, ") +
                   (coupe ? "section" : "objects"));
      PrmPers prm = Prm(true);
      if (unique) prm.SetCouleurSegFixe(kRun);
      uint32_t ligne = kMur, face = kMur;
      if (coupe) {
        prm.SetCoupe(XPlan(XPoint3(0, 0, 1.2 * kM), XVecteur3(0, 0, 1)));
        const ModifAttribut& plan = prm.GetCoupe().AttributPlan(0);
        ligne = plan.GetCouleurSeg(kMur);
        face = plan.GetCouleurFac(kMur);
        FCreeFaceCoupe(*GetBloc(mur), prm, 0);
      } else {
        GetBloc(mur)->CreeObj(prm);
      }
      int32_t lignes = 0, faces = 0;
      Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
        if (o.IsType(kTypePersGroupe) || o.EstVide()) return;
        if (o.IsType(kTypePersSeg)) {
          ++lignes;
          EXPECT_EQ(o.GetAttribut().GetCouleurSeg(), unique ? kRun : ligne);
        } else {
          ++faces;
          EXPECT_EQ(o.GetAttribut().GetCouleurFac(), face);
        }
      });
      EXPECT_GT(lignes, 0);
      EXPECT_GT(faces, 0);
    }
  base.Unlock();
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

// The second mask rule cuts as the block's usual masks: hidden behind the masonry, seen through
// the window and beside the wall; in one sub-list owned by the block.
TEST_F(FamillesPersTest, SecondMaskRuleCutsAsTheBlocksMasks) {
  const uint32_t mur = Bloc3D(XPoint3(0, 0, 0), XPoint3(4.8 * kM, 0.2 * kM, 2.5 * kM));
  Ouverture(mur, true, 0, 0.2 * kM, 0.5 * kM, 1.9 * kM, 0.8 * kM, 2 * kM);
  struct Cas {
    XPoint3 a, b;
    CodeVue vue;
  };
  // Behind the masonry, through the window, up the wall, into the window, beside the wall.
  const Cas cas[] = {
      {XPoint3(3 * kM, 3 * kM, 1 * kM), XPoint3(4 * kM, 3 * kM, 1 * kM), kCodeCA},
      {XPoint3(1.1 * kM, 3 * kM, 1.3 * kM), XPoint3(1.3 * kM, 3 * kM, 1.3 * kM), kCodeVI},
      {XPoint3(2 * kM, 3 * kM, 0.2 * kM), XPoint3(2 * kM, 3 * kM, 2 * kM), kCodeCA},
      {XPoint3(0, 3 * kM, 1.3 * kM), XPoint3(1.3 * kM, 3 * kM, 1.3 * kM), kCodePA},
      {XPoint3(6 * kM, 3 * kM, 1 * kM), XPoint3(7 * kM, 3 * kM, 1 * kM), kCodeVI},
  };
  PrmPers un = Prm(false);
  GetBloc(mur)->CreeMasque(un);
  ArenePers autre;
  PrmPers deux = Contexte(kOeil, false);
  deux.RAZTailles();
  deux.MAJTailles(200000, 400000, 400000);
  deux.AjusteTailles();
  ASSERT_TRUE(autre.Reserve(deux.GetTaillePlace()));
  deux.SetPlace(autre.fZone.get(), autre.fTaille);
  GetBloc(mur)->CreeMasque2(deux);
  EqListe* s = SousListe(deux);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetIDElem(), static_cast<int32_t>(mur));
  const Attribut at = GetAttributPers(*GetBloc(mur));
  for (const Cas& c : cas)
    for (PrmPers* p : {&un, &deux}) {
      PersSeg seg;
      seg.Init(c.a, c.b, at);
      p->GetMasque()->PartVisible(seg);
      EXPECT_EQ(seg.VisibleGlobal(), c.vue) << c.a.x << " " << c.a.z << (p == &un ? " usual" : "");
    }
  EXPECT_TRUE(VolPers::fAuxil->EstVide());
  base.Unlock();
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

// Rows of groups of two boxes, every group a family head: the size pass leaves room for each
// family's nested volume group and mask sub-list, so that every box gets its volume and the
// family its masks.
TEST_F(FamillesPersTest, SizePassLeavesRoomForEveryFamilysNestedGroups) {
  for (int i = 0; i < 60; ++i) {
    const uint32_t g = Ajouter(kTypeGroupe, sizeof(Groupe), [](ElemBase*) {});
    const double x = (i % 10) * 1.5 * kM, y = (i / 10) * 1.5 * kM;
    Membre(g, XPoint3(x, y, 0), XPoint3(x + 0.5 * kM, y + 0.5 * kM, 0.5 * kM));
    Membre(g, XPoint3(x + 0.7 * kM, y, 0), XPoint3(x + 1.2 * kM, y + 0.5 * kM, 0.5 * kM));
    base.GetElemBase(g)->CalculEncombrement();
    base.Unlock();
  }
  PrmPers prm = Contexte(XPoint3(-5 * kM, -8 * kM, 6 * kM), true);  // volumes kept
  EXPECT_EQ(GetTaillePers(base, prm), 60);
  ASSERT_TRUE(fArene.Reserve(prm.GetTaillePlace()));
  prm.SetPlace(fArene.fZone.get(), fArene.fTaille);
  GetEltPers(base, prm);
  ASSERT_EQ(prm.GetVolume()->GetNbElem(), 60);
  int32_t volumes = 0;
  VolPers* v = prm.GetVolume()->GetFirst();
  for (int32_t i = 0; i < 60; ++i, v = prm.GetVolume()->GetNext(v))
    volumes += static_cast<VolGroupe*>(v)->GetNbElem();
  EXPECT_EQ(volumes, 120);
  EXPECT_EQ(prm.GetMasque()->GetNbElem(), 1 + 60);
  EXPECT_LE(prm.GetMasque()->GetTaille(), prm.GetTailleMasque());
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

}  // namespace
