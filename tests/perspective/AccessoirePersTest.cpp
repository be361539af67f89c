// An accessory in a perspective run: its library's records at every placement in one sub-group of
// its own, sizes of one placement times the repetitions, a missing library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "elements/building/AccessoireEssai.h"
#include "elements/building/MultiFace.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersSeg.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/VolPers.h"
#include "perspective/ParcoursPers.h"
#include "DocumentPers.h"

namespace {

using namespace accessoire_essai;

class AccessoirePersTest : public BaseAccessoires {
 protected:
  void SetUp() override {
    BaseAccessoires::SetUp();
    ASSERT_EQ(InitPers(), 0);
    // The library: one box 0.5 m along X, 1 m along Y, 2 m high.
    Librairie(root_ / "Libs" / "Boite.kiv", XPoint3(0, 0, 0), XPoint3(50000, 100000, 200000));
    lib = Nommer(root_ / "Libs" / "Boite.kiv");
  }
  void TearDown() override {
    FinPers();
    BaseAccessoires::TearDown();
  }

  uint32_t Rangees(uint32_t nx, uint32_t ny) {
    return AjouterAcc(lib, XPoint3(0, 0, 0), [&](Accessoire3D* a) {
      a->SetInsertPtType(-1);
      a->SetPasX(XVecteur3(200000, 0, 0));
      a->SetPasY(XVecteur3(0, 300000, 0));
      a->SetNbRep(nx, ny);
    });
  }

  // With faces the volumes outlive their element (the lighting reads them).
  PrmPers Passe(bool faces = false) {
    PrmPers prm = pers_essai::Contexte(XPoint3(-2000000, -3000000, 1500000), faces);
    GetTaillePers(base, prm);
    EXPECT_TRUE(fArene.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(fArene.fZone.get(), fArene.fTaille);
    GetEltPers(base, prm);
    return prm;
  }

  uint32_t lib = 0;
  ArenePers fArene;
};

// 3 x 2 repetitions: one sub-group holding the box's twelve edges at each of the six placements,
// one nested volume group of six block volumes, sizes six times those of one placement, and the
// library placed back as it was.
TEST_F(AccessoirePersTest, ThreeByTwoRepetitionsGiveSixPlacementsInOneSubGroup) {
  const uint32_t un = Rangees(1, 1);
  const uint32_t six = Rangees(3, 2);
  PrmPers p;
  p.SetFiltre(true, true, false, false);
  EXPECT_EQ(Acc(six)->GetTailleObj(p), 6 * Acc(un)->GetTailleObj(p));
  EXPECT_EQ(Acc(six)->GetTailleVolume(p), 6 * Acc(un)->GetTailleVolume(p));
  EXPECT_EQ(Acc(six)->GetTailleMasque(p), 6 * Acc(un)->GetTailleMasque(p));
  Acc(un)->FlagON(kElemTue);
  base.Unlock();

  PrmPers prm = Passe(true);
  PersGroupe& r = *prm.GetObjet();
  ASSERT_EQ(r.GetNbElem(), 1);
  auto* walk = static_cast<PersGroupe*>(r.GetFirst());
  ASSERT_EQ(walk->GetNbElem(), 1);
  auto* acc = static_cast<PersGroupe*>(walk->GetFirst());
  ASSERT_TRUE(acc->IsType(kTypePersGroupe));
  EXPECT_EQ(acc->GetNbElem(), 6);  // one block sub-group per placement
  std::vector<double> xs;
  pers_essai::Parcourt(*acc, [&](PersObj& o, int32_t) {
    if (o.IsType(kTypePersSeg)) xs.push_back(static_cast<PersSeg&>(o).GetPoints()[0].x);
  });
  EXPECT_EQ(xs.size(), 72u);
  EXPECT_NE(std::find(xs.begin(), xs.end(), 400000.0), xs.end());  // the third column
  ASSERT_EQ(prm.GetVolume()->GetNbElem(), 1);
  EXPECT_EQ(static_cast<VolGroupe*>(prm.GetVolume()->GetFirst())->GetNbElem(), 6);
  BaseDD* b = base.GetAcc3Base(lib);
  EXPECT_EQ(b->UseMatrice(), 0);
  EXPECT_FALSE(b->IsLocked());
}

// A library of one edge 0.1 m long along X, repeated at 2 m steps along X: the mask hides the
// half space x > 3 m, so the first column is seen and the second hidden. The accessory answers for
// all its placements, not only the one its library carries at the moment of the question.
TEST_F(AccessoirePersTest, RepeatedAccessoryHalfHiddenIsPartlyVisible) {
  {
    BaseDD l;
    ASSERT_EQ(l.IBaseDD(nullptr, 0, 1), 0);
    const uint32_t taille = MultiFace::EvalueTaille(2, 1, 0, 0);
    auto* s = new (l.GetNouveau(taille)) MultiFace;
    s->IElemBase(&l, nullptr);
    s->SetTailleMax(taille);
    s->IMultiFace(&l, nullptr, 0, 0, 0, 0);
    s->AjouterSegment(XPoint3(0, 0, 0), XPoint3(10000, 0, 0));
    s->SetTailleMax(s->GetTaille());
    ASSERT_EQ(l.AjouterElement(s, 0, 0), 0);
    l.Unlock();
    ASSERT_EQ(SauverDocumentKiV(l, root_ / "Libs" / "Trait.kiv", gPrefDataHead), 0);
  }
  const uint32_t trait = Nommer(root_ / "Libs" / "Trait.kiv");
  auto rangees = [&](uint32_t nx) {
    return AjouterAcc(trait, XPoint3(0, 0, 0), [&](Accessoire3D* a) {
      a->SetInsertPtType(-1);
      a->SetPasX(XVecteur3(200000, 0, 0));
      a->SetPasY(XVecteur3(0, 300000, 0));
      a->SetNbRep(nx, 1);
    });
  };
  const uint32_t deux = rangees(2);
  const uint32_t quatre = rangees(4);
  const uint32_t un = rangees(1);
  base.Unlock();

  std::vector<uint64_t> zone(1000, 0);
  auto* masque = new (zone.data()) EqListe;
  masque->Init(8000, kCodeCA);
  masque->AjouteFixe(kCodePA);
  XPlan plan;
  plan.Init(XPoint3(300000, 0, 0), XVecteur3(-1, 0, 0));
  masque->AjouteFac(1, &plan);
  const XPoint3 loin[2] = {XPoint3(400000, 0, 0), XPoint3(410000, 0, 0)};
  ASSERT_EQ(masque->ExactVoirB(loin), kCodeCA);

  struct Cas {
    uint32_t id;
    CodeVue vue;
  };
  const Cas cas[] = {{deux, kCodeVI}, {quatre, kCodePA}, {un, kCodeVI}};
  for (const Cas& c : cas) {
    EXPECT_EQ(Acc(c.id)->ExactVisibleGlobal(*masque), c.vue) << c.id;
    base.Unlock();
  }
  // Every column hidden but the first, and the library placed back as it was.
  plan.Init(XPoint3(100000, 0, 0), XVecteur3(-1, 0, 0));
  masque->Init(8000, kCodeCA);
  masque->AjouteFixe(kCodePA);
  masque->AjouteFac(1, &plan);
  EXPECT_EQ(Acc(deux)->ExactVisibleGlobal(*masque), kCodePA);
  base.Unlock();
  plan.Init(XPoint3(-100000, 0, 0), XVecteur3(-1, 0, 0));
  masque->Init(8000, kCodeCA);
  masque->AjouteFixe(kCodePA);
  masque->AjouteFac(1, &plan);
  EXPECT_EQ(Acc(quatre)->ExactVisibleGlobal(*masque), kCodeCA);
  base.Unlock();
  BaseDD* b = base.GetAcc3Base(trait);
  EXPECT_EQ(b->UseMatrice(), 0);
  EXPECT_FALSE(b->IsLocked());
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// With a section, 3 x 2 repetitions give one object-and-mask sub-group per placement, and the
// section masks' room counts the six placements.
TEST_F(AccessoirePersTest, SectionObjectsAndMasksOneSubGroupPerPlacement) {
  const uint32_t un = Rangees(1, 1);
  const uint32_t six = Rangees(3, 2);
  base.Unlock();
  PrmPers prm = pers_essai::Contexte(XPoint3(-2000000, -3000000, 1500000));
  prm.SetCoupe(XPlan(XPoint3(0, 0, 100000), XVecteur3(0, 0, 1)));
  const uint32_t liste = EqListe::EvalueTaille() + Faclip::EvalueTaille(11);
  const int32_t t1 = Acc(un)->GetTailleMasqueCoupe(prm);
  base.Unlock();
  const int32_t t6 = Acc(six)->GetTailleMasqueCoupe(prm);
  base.Unlock();
  EXPECT_GT(t1, static_cast<int32_t>(liste));
  EXPECT_EQ(t6 - static_cast<int32_t>(liste), 6 * (t1 - static_cast<int32_t>(liste)));
  prm.RAZTailles();
  prm.MAJTailles(0, 400000, 400000);
  prm.AjusteTailles();
  ASSERT_TRUE(fArene.Reserve(prm.GetTaillePlace()));
  prm.SetPlace(fArene.fZone.get(), fArene.fTaille);
  const int32_t masques = prm.GetMasque()->GetNbElem();
  Acc(six)->CreeObjMasqueCoupe(prm);
  base.Unlock();
  EXPECT_EQ(prm.GetObjet()->GetNbElem(), 6);
  EXPECT_EQ(prm.GetMasque()->GetNbElem() - masques, 6);
  EXPECT_EQ(base.GetAcc3Base(lib)->UseMatrice(), 0);
}

TEST_F(AccessoirePersTest, MissingLibraryAddsNothing) {
  const uint32_t id = AjouterAcc(lib + 7, XPoint3(0, 0, 0));
  PrmPers prm = Passe();
  EXPECT_EQ(prm.GetObjet()->GetNbElem(), 0);
  // Asked directly, each operation reports the missing library and adds nothing.
  Acc(id)->CreeObj(prm);
  Acc(id)->CreeVolume(prm);
  Acc(id)->CreeMasque(prm);
  EXPECT_GE(pers_essai::NbBug(874), 1);
  EXPECT_EQ(prm.GetObjet()->GetNbElem(), 0);
  EXPECT_EQ(prm.GetVolume()->GetNbElem(), 0);
  EXPECT_EQ(prm.GetMasque()->GetNbElem(), 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Frames: an accessory whose parent is an opening of a wall.

class CadrePersTest : public pers_essai::DocumentPersSur<BaseAccessoires> {
 protected:
  static constexpr double kM = 100000.0;

  // A wall 4 m long, 20 cm thick and 2.5 m high with an opening of 1 m by 1 m (x from 1 to 2 m,
  // z from 1 to 2 m), and in it a frame of 80 x 10 x 80 cm placed by its lowest corner at
  // (1.1, 0.05, 1.1) m: its front face stands 5 cm inside the wall, in the hole.
  void SetUp() override {
    DocumentPersSur<BaseAccessoires>::SetUp();
    Librairie(root_ / "Libs" / "Cadre.kiv", XPoint3(), XPoint3(0.8 * kM, 0.1 * kM, 0.8 * kM));
    const uint32_t cadres = Nommer(root_ / "Libs" / "Cadre.kiv", true);
    mur = Bloc3D(XPoint3(0, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
    ouverture = Ouverture(mur, true, 0, 0.2 * kM, 1 * kM, 2 * kM, 1 * kM, 2 * kM);
    PntC p;
    const XPoint3 coin(1.1 * kM, 0.05 * kM, 1.1 * kM);
    p.Init(&coin);
    p.SetId1(ouverture);
    int16_t r = -1;
    cadre = AjouterAccHisto(cadres, kFnHuisserie, {p}, {0, 3, 1000}, &r,
                            [](Accessoire3D* a) { a->SetInsertPtType(3); });
    ASSERT_EQ(r, 0);
    ASSERT_EQ(Acc(cadre)->GetIDPere(), ouverture);
    base.Unlock();
  }

  // The visible pieces of a whole run that lie in the frame's front face (y = 5 cm).
  std::vector<pers_essai::Piece> Devant(PrmPers& prm) {
    ArenePers arene;
    int32_t nombre = 0;
    EXPECT_EQ(CalculPers(base, prm, arene, &nombre, true), kPersFait);
    EXPECT_EQ(nombre, 1) << "the wall's family is one element of the walk";
    std::vector<pers_essai::Piece> devant;
    for (const pers_essai::Piece& p : pers_essai::Pieces(*prm.GetObjet()))
      if (std::fabs(p[0].y - 0.05 * kM) < 1.0 && std::fabs(p[1].y - 0.05 * kM) < 1.0)
        devant.push_back(p);
    return devant;
  }

  uint32_t mur = 0, ouverture = 0, cadre = 0;
};

// Seen from the front through the hole, in a perspective and in a section at x = 1.5 m: the
// frame's front face is drawn, its edges whole, and in the section cut where the plane parts its
// domains.
TEST_F(CadrePersTest, FrameInAWallsOpeningIsDrawnThroughTheHole) {
  for (const bool coupe : {false, true}) {
    SCOPED_TRACE(coupe ? "section" : "perspective");
    PrmPers prm = pers_essai::Contexte(XPoint3(1.5 * kM, -30 * kM, 1.5 * kM));
    if (coupe) prm.SetCoupe(XPlan(XPoint3(1.5 * kM, 0, 0), XVecteur3(1, 0, 0)));
    const std::vector<pers_essai::Piece> devant = Devant(prm);
    if (devant.empty()) {
      ADD_FAILURE() << "no edge of the frame in the picture";
      continue;
    }
    double xMin = 1e20, xMax = -1e20, zMin = 1e20, zMax = -1e20;
    bool coupee = false;
    for (const pers_essai::Piece& p : devant)
      for (const XPoint3& q : p) {
        xMin = std::min(xMin, q.x), xMax = std::max(xMax, q.x);
        zMin = std::min(zMin, q.z), zMax = std::max(zMax, q.z);
        coupee = coupee || std::fabs(q.x - 1.5 * kM) < 1.0;
      }
    EXPECT_NEAR(xMin, 1.1 * kM, 1.0);
    EXPECT_NEAR(xMax, 1.9 * kM, 1.0);
    EXPECT_NEAR(zMin, 1.1 * kM, 1.0);
    EXPECT_NEAR(zMax, 1.9 * kM, 1.0);
    EXPECT_EQ(coupee, coupe);
  }
}

// ---------------------------------------------------------------------------------------------
// A section through a library object holding a wall: the wall is reached through the object's
// section operations, not through its own family entry.

namespace {

class MurEnBibliothequeTest : public pers_essai::DocumentPersSur<BaseAccessoires> {
 protected:
  static constexpr double kM = 100000.0;

  // A library of one wall 4 m long, 20 cm thick and 2.5 m high running along the diagonal of X
  // and Y (so that its box is much larger than the wall), its top face given to a face mesh when
  // asked; the wall's identifier in the library.
  uint32_t MurDiagonal(const std::filesystem::path& p, bool dessusRemplace) {
    const double r = 1.0 / std::sqrt(2.0);
    const XVecteur3 u(4 * kM * r, 4 * kM * r, 0), w(-0.2 * kM * r, 0.2 * kM * r, 0);
    const XVecteur3 h(0, 0, 2.5 * kM);
    const XPoint3 o(0, 0, 0);
    const XPoint3 bas[4] = {o, o + u, o + u + w, o + w};
    const XPoint3 haut[4] = {bas[0] + h, bas[1] + h, bas[2] + h, bas[3] + h};
    BaseDD lib;
    EXPECT_EQ(lib.IBaseDD(nullptr, 0, 1), 0);
    auto ajoute = [&lib](uint32_t code, uint32_t place, auto init) {
      ElemBase* e = ConstruireElem(lib.GetNouveau(place), code);
      e->IElemBase(&lib, nullptr);
      e->SetTailleMax(place);
      init(e);
      e->SetTailleMax(e->GetTaille());
      EXPECT_EQ(lib.AjouterElement(e, 0, 0), 0);
      const uint32_t id = e->GetID();
      e->ClnMajFrere();
      lib.Unlock();
      return id;
    };
    const uint32_t mur = ajoute(kTypeBloc, sizeof(Bloc), [&](ElemBase* e) {
      static_cast<Bloc*>(e)->SetPtBasHaut(bas, haut);
    });
    if (dessusRemplace) {
      const uint32_t taille = MultiFace::EvalueTaille(4, 4, 0, 1);
      ajoute(kTypeMultiFace, taille, [&](ElemBase* e) {
        auto* mf = static_cast<MultiFace*>(e);
        mf->IMultiFace(&lib, nullptr, 0, 0, 0, 0);
        mf->SetIDPere(mur);
        mf->SetTypeMF(5);
        mf->AjouterFacette4(haut[0], haut[1], haut[2], haut[3]);
        for (int i = 0; i < 4; ++i) mf->AjouterSegment(haut[i], haut[(i + 1) % 4]);
      });
    }
    std::filesystem::create_directories(p.parent_path());
    EXPECT_EQ(SauverDocumentKiV(lib, p, gPrefDataHead), 0);
    return mur;
  }
};

// The plane across the middle of the wall cuts it along a rectangle 20 cm wide: the cut face
// carries the wall's attribute, and its outline is the wall's two side faces and its bottom;
// along the top face, given to a face mesh, the outline is left out. With the top face its own,
// the outline is the whole rectangle.
TEST_F(MurEnBibliothequeTest, SectionThroughAPlacedWallCutsAlongTheWallsFaces) {
  const double r = 1.0 / std::sqrt(2.0);
  const XPoint3 milieu(2 * kM * r, 2 * kM * r, 0);
  const XPlan plan(milieu, XVecteur3(1, 1, 0));
  for (const bool remplace : {true, false}) {
    SCOPED_TRACE(remplace ? "top face given to a face mesh" : "top face its own");
    const std::filesystem::path p =
        root_ / "Libs" / (remplace ? "MurRemplace.kiv" : "Mur.kiv");
    const uint32_t mur = MurDiagonal(p, remplace);
    const uint32_t lib = Nommer(p);
    const uint32_t acc = AjouterAcc(lib, XPoint3(0, 0, 0), [](Accessoire3D* a) {
      a->SetInsertPtType(-1);
    });
    PrmPers prm = pers_essai::Contexte(milieu + XVecteur3(30 * kM, 30 * kM, 10 * kM), true);
    prm.SetCoupe(plan);
    prm.RAZTailles();
    prm.MAJTailles(0, 400000, 400000);
    prm.AjusteTailles();
    ArenePers arene;
    ASSERT_TRUE(arene.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(arene.fZone.get(), arene.fTaille);
    Acc(acc)->CreeFaceCoupe(prm, 0);
    base.Unlock();
    Acc(acc)->FlagON(kElemTue);
    base.Unlock();

    int32_t faces = 0;
    pers_essai::Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
      if (!o.IsType(kTypePersFac) || o.EstVide()) return;
      auto& f = static_cast<PersFac&>(o);
      for (int i = 0; i < 4; ++i)
        if (plan.Distance(f.GetCoin(i)) > 1.0) return;
      ++faces;
      EXPECT_EQ(f.GetAttribut().GetId(), mur) << "the cut face is the wall's";
      EXPECT_NEAR(f.GetAire(), 0.2 * kM * 2.5 * kM, 0.2 * kM * 2.5 * kM * 1e-3);
    });
    EXPECT_EQ(faces, 1);
    // The wall's outline pieces (the face mesh gives its own cut line along the top).
    double longueur = 0.0, zMax = -1e20;
    std::vector<pers_essai::Piece> pieces;
    pers_essai::Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
      if (!o.IsType(kTypePersSeg) || o.EstVide() || o.GetAttribut().GetId() != mur) return;
      auto& s = static_cast<PersSeg&>(o);
      for (int32_t j = 0; j < s.GetNbSousElement(); ++j)
        pieces.push_back({s.GetDebutSousElement(j), s.GetFinSousElement(j)});
    });
    for (const pers_essai::Piece& q : pieces) {
      EXPECT_LT(plan.Distance(q[0]), 1.0);
      EXPECT_LT(plan.Distance(q[1]), 1.0);
      longueur += (q[1] - q[0]).Norme();
      zMax = std::max({zMax, q[0].z, q[1].z});
      // Each piece runs along a face of the wall: upright on a side face, or flat at its foot.
      const bool debout = std::fabs(q[0].z - q[1].z) > 1.0;
      if (debout) {
        const XVecteur3 a = q[0] - milieu;
        const double travers = std::fabs(a.x * -r + a.y * r);
        EXPECT_TRUE(travers < 1.0 || std::fabs(travers - 0.2 * kM) < 1.0) << travers;
      } else {
        // Flat along the foot, and along the top only while the wall keeps its top face.
        const bool pied = std::fabs(q[0].z) < 1.0;
        const bool sommet = std::fabs(q[0].z - 2.5 * kM) < 1.0;
        EXPECT_TRUE(pied || (sommet && !remplace)) << q[0].z;
      }
    }
    const double tour = 2 * 2.5 * kM + 2 * 0.2 * kM;
    EXPECT_NEAR(longueur, remplace ? tour - 0.2 * kM : tour, 10.0);
    EXPECT_NEAR(zMax, 2.5 * kM, 1.0);
  }
}

}  // namespace
