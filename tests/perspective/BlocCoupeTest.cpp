// A block in a section: the cut face and the block's objects domain by domain, and a plane that
// only grazes the block along one of its edges.
#include <gtest/gtest.h>

#include <vector>

#include "DocumentPers.h"
#include "Raccourcis.h"
#include "elements/building/Bloc.h"
#include "database/StyleHachure.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/PersFac.h"

namespace {

using namespace pers_essai;

class BlocCoupeTest : public DocumentPers {
 protected:
  // A context with room for a few blocks' objects, the section on the plane.
  PrmPers Prepare(const XPlan& plan, bool faces) {
    PrmPers prm = Contexte(XPoint3(-20 * kM, -30 * kM, 15 * kM), faces);
    prm.RAZTailles();
    prm.AjusteTailles();
    EXPECT_TRUE(arene.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(arene.fZone.get(), arene.fTaille);
    prm.SetCoupe(plan);
    return prm;
  }
  ArenePers arene;
};

// The section multiplier of a block's object room: a block wholly in the removed part counts
// none, one wholly shown once, one across the shown plane once per domain it meets.
TEST_F(BlocCoupeTest, ObjectRoomFollowsWhatTheSectionShows) {
  const uint32_t retire = Bloc3D(XPoint3(3 * kM, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
  const uint32_t montre = Bloc3D(XPoint3(0, 0, 0), XPoint3(1 * kM, 0.2 * kM, 2.5 * kM));
  const uint32_t coupe = Bloc3D(XPoint3(1 * kM, 1 * kM, 0), XPoint3(3 * kM, 1.2 * kM, 2.5 * kM));
  PrmPers prm = Prepare(XPlan(XPoint3(2 * kM, 0, 0), XVecteur3(1, 0, 0)), false);
  ModifAttribut cache;
  cache.SetAttribut();
  cache.SetFlagsVariable();
  cache.SetTextureFixe(-1);
  prm.GetCoupe().SetAttributInter(cache, 1);
  EXPECT_EQ(GetBloc(retire)->GetMultiCoupeObj(prm), 0);
  EXPECT_EQ(GetBloc(montre)->GetMultiCoupeObj(prm), 1);
  EXPECT_EQ(GetBloc(coupe)->GetMultiCoupeObj(prm), 2);
  base.Unlock();
}

// A wall 4 m long cut at x = 2 m: one sub-group holding the cut face with its outline, then one
// sub-group per domain; the opaque domain has the wall's faces, the one seen through has lines
// only, and each holds only what lies on its side of the plane.
TEST_F(BlocCoupeTest, CutFaceThenTheWallDomainByDomain) {
  const uint32_t id = Bloc3D(XPoint3(0, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
  const XPlan plan(XPoint3(2 * kM, 0, 0), XVecteur3(1, 0, 0));
  PrmPers prm = Prepare(plan, true);
  GetBloc(id)->CreeObjCoupeBis(prm, nullptr, 1);
  base.Unlock();
  PersGroupe& tout = *prm.GetObjet();
  ASSERT_EQ(tout.GetNbElem(), 1);
  auto& bloc = static_cast<PersGroupe&>(*tout.GetFirst());
  int32_t coupes = 0, domaines = 0;
  PersObj* m = bloc.GetFirst();
  for (int32_t i = 0; i < bloc.GetNbElem(); ++i, m = bloc.GetNext(m)) {
    if (m->IsType(kTypePersFace)) ++coupes;
    if (!m->IsType(kTypePersGroupe)) continue;
    auto& g = static_cast<PersGroupe&>(*m);
    SCOPED_TRACE(domaines);
    // Every visible piece lies on one side of the plane; the hidden side is the opaque domain.
    bool cache = false, vu = false;
    for (const Piece& p : Pieces(g))
      for (const XPoint3& q : p) {
        cache |= plan.Voir(q) == kCodeCA;
        vu |= plan.Voir(q) == kCodeVI;
      }
    EXPECT_NE(cache, vu);
    EXPECT_EQ(Nombre(g, kTypePersFac) > 0, cache) << "faces only in the opaque domain";
    ++domaines;
  }
  EXPECT_EQ(coupes, 1);
  EXPECT_EQ(domaines, 2);
}

// The cut face's hatch: the wall's own when it names a style of the document, else the one the
// plane's override gives (a plane without one leaves the face plain).
TEST_F(BlocCoupeTest, CutFaceCarriesTheWallsHatchOrElseTheSections) {
  const XPlan plan(XPoint3(2 * kM, 0, 0), XVecteur3(1, 0, 0));
  struct Cas {
    const char* quoi;
    uint32_t mur;      // the wall's hatch
    uint32_t section;  // the plane's hatch (0: none)
    uint32_t attendue; // the cut face's hatch, 0 for a plain face
  };
  const std::vector<Cas> cas = {
      {"the wall's own over the section's", 3, 1, 3},
      {"the wall's own, the section without", 3, 0, 3},
      {"none of the wall's: the section's", 0, 1, 1},
      {"a style the document lacks: the section's", 77, 1, 1},
      {"neither: plain", 0, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    const uint32_t id = Bloc3D(XPoint3(0, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
    GetBloc(id)->SetHachure(c.mur);
    base.Unlock();
    PrmPers prm = Prepare(plan, true);
    ModifAttribut m;
    m.Init();
    m.SetFlagsVariable();
    m.SetHachureFixe(c.section, &base);
    prm.GetCoupe().SetAttributPlan(m, 0);
    GetBloc(id)->CreeFaceCoupeSeuleBis(prm, 0, nullptr, 1);
    base.Unlock();
    PersGroupe& tout = *prm.GetObjet();
    PersFace* face = nullptr;
    PersObj* o = tout.GetFirst();
    for (int32_t i = 0; i < tout.GetNbElem(); ++i, o = tout.GetNext(o))
      if (o->IsType(kTypePersFace)) face = static_cast<PersFace*>(o);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetTypeFace(), c.attendue != 0 ? PersFace::kFaceCoupe : PersFace::kFaceSimple);
    if (c.attendue != 0) {
      EXPECT_EQ(face->GetHachure().GetIndex(), c.attendue);
      EXPECT_EQ(face->GetHachure().GetBase(), &base);
    }
    EXPECT_FALSE(base.GetListeHachure()->IsLocked());
  }
}

// A plane through the wall's top front edge, leaning away from the wall: the edge lies in the
// plane and is also where the plane touches the wall; it is given once, not twice.
TEST_F(BlocCoupeTest, AGrazingPlaneGivesItsEdgeOnce) {
  const uint32_t id = Bloc3D(XPoint3(0, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
  const XPlan plan(XPoint3(0, 0, 2.5 * kM), XVecteur3(0, -1, 1));
  PrmPers prm = Prepare(plan, false);
  GetBloc(id)->CreeFaceCoupeSeuleBis(prm, 0, nullptr, 1);
  base.Unlock();
  const std::vector<Piece> vus = Pieces(*prm.GetObjet());
  ASSERT_EQ(vus.size(), 1u);
  EXPECT_NEAR((vus[0][1] - vus[0][0]).Norme(), 4 * kM, 1.0);
  EXPECT_NEAR(vus[0][0].z, 2.5 * kM, 1.0);
  EXPECT_NEAR(vus[0][0].y, 0.0, 1.0);
}

}  // namespace

namespace {

using namespace pers_essai;

class PassesObjetsTest : public DocumentPers {
 protected:
  PrmPers Prepare(bool objet) {
    PrmPers prm = Contexte(XPoint3(-20 * kM, -30 * kM, 15 * kM));
    prm.RAZTailles();
    prm.MAJTailles(0, 100000, 0);
    prm.AjusteTailles();
    EXPECT_TRUE(arene.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(arene.fZone.get(), arene.fTaille);
    if (!objet) prm.SetObjet(nullptr);
    return prm;
  }
  ArenePers arene;
};

// The objects pass draws every edge of a box whole; the combined pass cuts each element's
// objects by its own masks at once, so the box's edges turned away from the eye go.
TEST_F(PassesObjetsTest, ObjectsAloneOrCutByTheirOwnMasks) {
  Bloc3D(XPoint3(0, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
  PrmPers seuls = Prepare(true);
  GetObj(base, seuls);
  const size_t tous = Pieces(*seuls.GetObjet()).size();
  EXPECT_EQ(tous, 12u);
  PrmPers masques = Prepare(true);
  GetObjMasque(base, masques);
  EXPECT_LT(Pieces(*masques.GetObjet()).size(), tous);
  EXPECT_GT(Pieces(*masques.GetObjet()).size(), 6u);
  EXPECT_GT(masques.GetMasque()->GetNbElem(), 1) << "the masks stay in the list";

  PrmPers sans = Prepare(false);
  GetObj(base, sans);
  GetObjMasque(base, sans);
  EXPECT_EQ(NbBug(531), 1);
  EXPECT_EQ(NbBug(532), 1);
}

}  // namespace
