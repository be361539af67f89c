// The database walk and the elements in it: the engine's start-up, the size pass, the element pass
// with its sub-groups, a block's edges, faces, reveals and cut face, a free face mesh, a run that
// lacks room and a run stopped by the user.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "DocumentPers.h"
#include "Raccourcis.h"
#include "foundation/TObject.h"
#include "geometry/XDroite.h"
#include "hiddenline/Attribut.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/Envelope.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PFace4.h"
#include "hiddenline/ServicesPers.h"
#include "hiddenline/TableM.h"
#include "hiddenline/VolPers.h"
#include "perspective/ActionBDD.h"
#include "platform/Memory.h"
#include "support/PersEssai.h"

namespace {

using namespace pers_essai;

class ParcoursPersTest : public DocumentPers {
 protected:
  // The element pass from a far eye; the context keeps the arena alive in fArene.
  PrmPers Passe(bool faces, const XPoint3& oeil = XPoint3(-20 * kM, -30 * kM, 15 * kM)) {
    PrmPers prm = Contexte(oeil, faces);
    GetTaillePers(base, prm);
    EXPECT_TRUE(fArene.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(fArene.fZone.get(), fArene.fTaille);
    GetEltPers(base, prm);
    return prm;
  }
  ArenePers fArene;
};

TEST_F(ParcoursPersTest, StartUpSetsTolerancesGreyShadingAndScratchRecords) {
  EXPECT_EQ(LPlan::fEcart, 30);
  EXPECT_EQ(PVL::GetEpsilon(), 50);
  EXPECT_DOUBLE_EQ(XPlan::fEcart, 0.1);
  EXPECT_DOUBLE_EQ(PVX::epsilon, 2.0);
  EXPECT_EQ(ModifAttribut::fGrisailleTexture, 1);
  EXPECT_EQ(ModifAttribut::fGrisailleEpais, 5);
  EXPECT_EQ(ModifAttribut::fGrisailleBrosse, 0u);
  EXPECT_EQ(ModifAttribut::fGrisailleLayer, 0u);
  EXPECT_NE(VolPers::fAuxil, nullptr);
  EXPECT_NE(EqPers::fAuxil, nullptr);
  EXPECT_NE(PersObj::fAuxil, nullptr);
}

// A start-up whose work buffer is refused answers the buffer's error.
TEST_F(ParcoursPersTest, StartUpWithTheBufferRefusedAnswersItsError) {
  FinPers();
  {
    platform::ScopedAllocationLimit limite(0);
    EXPECT_EQ(InitPers(), kMemoPasDeMemoire);
  }
  EXPECT_EQ(NbBug(89), 1);
  ASSERT_EQ(InitPers(), 0);
}

TEST_F(ParcoursPersTest, SizePassOfAnEmptyDatabaseAndTheObjectTotalRule) {
  PrmPers prm = Contexte(XPoint3(0, 0, 0));
  EXPECT_EQ(GetTaillePers(base, prm), 0);
  EXPECT_EQ(prm.GetTailleObjet(), 100000u);
  struct Cas {
    uint32_t total, ajuste;
  };
  // A total of 0 stands for the empty result's own sizes (nothing added).
  for (const Cas& c :
       {Cas{90000, 108000}, Cas{80000, 100000}, Cas{100001, 120001}, Cas{0, 100000}}) {
    PrmPers p;
    // From the empty result's sizes to the total.
    if (c.total != 0) p.MAJTailles(0, 0, c.total - p.GetTailleObjet());
    p.AjusteTailles();
    EXPECT_EQ(p.GetTailleObjet(), c.ajuste) << c.total;
  }
}

// One box: the walk's sub-group, inside it the block's own with its twelve edges and six faces,
// no opening sub-group; its mask estimate is one plane set of 11 planes.
TEST_F(ParcoursPersTest, PlainBlockGivesOneSubGroupOfEdgesAndFaces) {
  const uint32_t id = Bloc3D(XPoint3(0, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
  PrmPers prm = Passe(true);
  EXPECT_EQ(GetTaillePers(base, prm), 1);
  PersGroupe& r = *Passe(true).GetObjet();
  ASSERT_EQ(r.GetNbElem(), 1);
  auto* walk = static_cast<PersGroupe*>(r.GetFirst());
  ASSERT_TRUE(walk->IsType(kTypePersGroupe));
  ASSERT_EQ(walk->GetNbElem(), 1);
  auto* bloc = static_cast<PersGroupe*>(walk->GetFirst());
  ASSERT_TRUE(bloc->IsType(kTypePersGroupe));
  int32_t segs = 0, facs = 0, groupes = 0;
  Parcourt(*bloc, [&](PersObj& o, int32_t) {
    segs += o.IsType(kTypePersSeg);
    facs += o.IsType(kTypePersFac);
    groupes += o.IsType(kTypePersGroupe);
  });
  EXPECT_EQ(segs, 12);
  EXPECT_EQ(facs, 6);
  EXPECT_EQ(groupes, 0);
  // The block's mask room is its volume's: a list with its fixed entry and an 11-plane set.
  EXPECT_EQ(GetBloc(id)->GetTailleMasque(prm),
            static_cast<int32_t>(EqListe::EvalueTaille() + EqFixe::EvalueTaille() +
                                 Faclip::EvalueTaille(11)));
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// Faces are cut in pieces of at most 5 m each way, 20 at most: a 0.2 m thick, 2.5 m high wall has
// four long faces cut along its length and two end faces.
TEST_F(ParcoursPersTest, LongFacesAreCutEveryFiveMetres) {
  struct Cas {
    double longueur;
    int32_t pieces;
  };
  for (const Cas& c : {Cas{4.9, 1}, Cas{5.0, 2}, Cas{12.0, 3}, Cas{95.0, 20}, Cas{130.0, 20}}) {
    SCOPED_TRACE(c.longueur);
    const uint32_t id = Bloc3D(XPoint3(0, 0, 0), XPoint3(c.longueur * kM, 0.2 * kM, 2.5 * kM));
    EXPECT_EQ(GetBloc(id)->GetNbFacPers(), 4 * c.pieces + 2);
    PrmPers prm = Passe(true);
    EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersFac), 4 * c.pieces + 2);
    base.Unlock();
    GetBloc(id)->FlagON(kElemTue);
  }
}

// A top face with one corner raised is not plane: reported, and given as its two triangles.
TEST_F(ParcoursPersTest, WarpedFaceIsGivenAsTwoTriangles) {
  const uint32_t id = Bloc3D(XPoint3(0, 0, 0), XPoint3(4 * kM, 2 * kM, 2.5 * kM));
  Bloc* b = GetBloc(id);
  XPoint3 h = b->PtHaut(0);
  h.z += 0.5 * kM;
  b->SetPtHaut(h, 0);
  base.Unlock();
  PrmPers prm = Passe(true);
  EXPECT_EQ(NbBug(1031), 1);
  // Five plane quadrilaterals and the two triangles, each record plane.
  int32_t faces = 0, plans = 0;
  Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
    if (!o.IsType(kTypePersFac)) return;
    auto& f = static_cast<PersFac&>(o);
    ++faces;
    plans += PFace4(f.GetCoin(0), f.GetCoin(1), f.GetCoin(2), f.GetCoin(3)).EstCoplanaire();
  });
  EXPECT_EQ(faces, 7);
  EXPECT_EQ(plans, 7);
}

TEST_F(ParcoursPersTest, EdgeWordZeroGivesFacesOnly) {
  const uint32_t id = Bloc3D(XPoint3(0, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
  GetBloc(id)->VisibiliteOFF(0xFFFFFFFFu);
  base.Unlock();
  PrmPers prm = Passe(true);
  EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersSeg), 0);
  EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersFac), 6);
}

// What lies in another opening's hole is out of the material: the bottom edges under a door go,
// and where two windows overlap, each one's reveals lose the part inside the other's hole, and
// the rest of them and of the edges stays.
TEST_F(ParcoursPersTest, EdgesAndRevealsLeaveOutWhatLiesInAnotherHole) {
  struct Trou {
    double u0, u1, z0, z1;
  };
  const Trou trous[3] = {{2.9 * kM, 3.8 * kM, 0, 2.1 * kM},
                         {0.5 * kM, 1.9 * kM, 0.8 * kM, 2.0 * kM},
                         {1.5 * kM, 2.5 * kM, 0.5 * kM, 1.5 * kM}};
  const uint32_t mur = Bloc3D(XPoint3(0, 0, 0), XPoint3(4.8 * kM, 0.2 * kM, 2.5 * kM));
  for (const Trou& t : trous) Ouverture(mur, true, 0, 0.2 * kM, t.u0, t.u1, t.z0, t.z1);
  const std::vector<Piece> pieces = Pieces(*Passe(false).GetObjet());
  auto point = [](const Piece& p, double f) { return p[0] + (p[1] - p[0]) * f; };
  const double e = 0.01 * kM;
  for (const Piece& p : pieces)
    for (int k = 0; k <= 8; ++k) {
      const XPoint3 m = point(p, k / 8.0);
      for (const Trou& t : trous)
        EXPECT_FALSE(m.x > t.u0 + e && m.x < t.u1 - e && m.z > t.z0 + e && m.z < t.z1 - e)
            << "in a hole: " << m.x << " " << m.y << " " << m.z;
      EXPECT_FALSE(m.z < e && m.x > trous[0].u0 + e && m.x < trous[0].u1 - e)
          << "under the door: " << m.x << " " << m.y;
    }
  auto present = [&](const XPoint3& q) {
    for (const Piece& p : pieces) {
      const XVecteur3 d = p[1] - p[0];
      const double l2 = d * d;
      const double f = l2 == 0 ? 0 : std::clamp(((q - p[0]) * d) / l2, 0.0, 1.0);
      if ((point(p, f) - q).Norme() < e) return true;
    }
    return false;
  };
  // Points of the outlines on the wall's faces.
  const XPoint3 restes[] = {
      XPoint3(1 * kM, 0, 0),                // the bottom edge beside the door
      XPoint3(4.3 * kM, 0.2 * kM, 0),       // and on the other side of it
      XPoint3(1 * kM, 0, 0.8 * kM),         // the first window's sill, out of the second's hole
      XPoint3(0.5 * kM, 0.2 * kM, 1.4 * kM),  // its far jamb
      XPoint3(1.9 * kM, 0, 1.7 * kM),       // its near jamb, above the second window
      XPoint3(2.2 * kM, 0.2 * kM, 1.5 * kM),  // the second window's head, out of the first's hole
      XPoint3(2 * kM, 0, 0.5 * kM),         // its sill
  };
  for (const XPoint3& q : restes) EXPECT_TRUE(present(q)) << q.x << " " << q.y << " " << q.z;
}

// A wall with many openings: each one's reveals come in their own sub-group, and the last one, a
// door, still takes the bottom edges under it away.
TEST_F(ParcoursPersTest, WallWithManyOpeningsKeepsEveryHole) {
  const uint32_t mur = Bloc3D(XPoint3(0, 0, 0), XPoint3(8 * kM, 0.2 * kM, 2.5 * kM));
  for (int i = 0; i < 6; ++i)
    Ouverture(mur, true, 0, 0.2 * kM, (0.3 + i) * kM, (0.9 + i) * kM, 0.9 * kM, 2 * kM);
  Ouverture(mur, true, 0, 0.2 * kM, 6.5 * kM, 7.5 * kM, 0, 2.1 * kM);
  PrmPers prm = Passe(true);
  int32_t ouvertures = 0;
  Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t profondeur) {
    ouvertures += o.IsType(kTypePersGroupe) && profondeur == 2;
  });
  EXPECT_EQ(ouvertures, 7);
  // The wall's faces, four of them longer than 5 m in two pieces; the door has no sill.
  EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersFac), 6 + 4 + 7 * 4 - 1);
  const double e = 0.01 * kM;
  for (const Piece& p : Pieces(*prm.GetObjet()))
    for (const XPoint3& m : {p[0], p[1], p[0] + (p[1] - p[0]) * 0.5})
      EXPECT_FALSE(m.z < e && m.x > 6.5 * kM + e && m.x < 7.5 * kM - e)
          << "under the door: " << m.x << " " << m.y;
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

// A window's reveals come in a sub-group of their own; an opening without reveals gets none,
// though its hole still goes through the block's volume.
TEST_F(ParcoursPersTest, OpeningsWithAndWithoutReveals) {
  const uint32_t mur = Bloc3D(XPoint3(0, 0, 0), XPoint3(4.8 * kM, 0.2 * kM, 2.5 * kM));
  Ouverture(mur, true, 0, 0.2 * kM, 0.5 * kM, 1.9 * kM, 0.8 * kM, 2 * kM);
  Ouverture(mur, true, 0, 0.2 * kM, 2.9 * kM, 4.3 * kM, 0.8 * kM, 2 * kM, true);
  EXPECT_EQ(GetBloc(mur)->GetNbOuverture(), 2u);
  PrmPers prm = Passe(true);
  int32_t ouvertures = 0;
  Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t profondeur) {
    ouvertures += o.IsType(kTypePersGroupe) && profondeur == 2;
  });
  EXPECT_EQ(ouvertures, 1);
  // The four reveals of the window, no more.
  EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersFac), 6 + 4);
  ASSERT_NE(prm.GetVolume(), nullptr);
  EXPECT_EQ(prm.GetVolume()->GetNbElem(), 1);
}

TEST_F(ParcoursPersTest, InStoneAnswersForWindowJambAndMasonry) {
  const uint32_t mur = Bloc3D(XPoint3(0, 0, 0), XPoint3(4.8 * kM, 0.2 * kM, 2.5 * kM));
  Ouverture(mur, true, 0, 0.2 * kM, 0.5 * kM, 1.9 * kM, 0.8 * kM, 2 * kM);
  Bloc* b = GetBloc(mur);
  struct Cas {
    XPoint3 p;
    CodeVue vue;
  };
  for (const Cas& c : {Cas{XPoint3(1.2 * kM, 0.1 * kM, 1.4 * kM), kCodeVI},     // in the window
                       Cas{XPoint3(0.5 * kM, 0.1 * kM, 1.4 * kM), kCodePA},     // on a jamb
                       Cas{XPoint3(3.5 * kM, 0.1 * kM, 1.4 * kM), kCodeCA},     // in the masonry
                       Cas{XPoint3(3.5 * kM, -1 * kM, 1.4 * kM), kCodeVI}})     // outside
    EXPECT_EQ(b->IsInStone(c.p), c.vue) << c.p.x << " " << c.p.y << " " << c.p.z;
}

// A wall's edges and reveals read the sides and reveal flags of its openings from the volume its
// volumes pass has kept: through holes, a niche, a door, an opening without reveals, and a wall
// whose bottom plane has no normal (its reveal test reports each distance it cannot take). The
// segments and the reports are those the wall gives with no volume kept.
TEST_F(ParcoursPersTest, WallObjectsAreTheSameWithTheKeptVolume) {
  for (bool sansNormale : {false, true}) {
    const double y = sansNormale ? 10 * kM : 0;  // the second wall beside the first
    const uint32_t mur = Bloc3D(XPoint3(0, y, 0), XPoint3(4.8 * kM, y + 0.2 * kM, 2.5 * kM));
    if (sansNormale) {
      // Bottom corners 0, 1, 2 on one line: the bottom plane has no normal.
      Bloc* b = GetBloc(mur);
      XPoint3 bas[4], haut[4];
      b->GetCoins(bas, haut);
      bas[1] = bas[0] + (bas[2] - bas[0]) * 0.5;
      b->SetPtBasHaut(bas, haut);
    }
    const double e0 = y, e1 = y + 0.2 * kM;
    Ouverture(mur, true, e0, e1, 0.5 * kM, 1.9 * kM, 0.8 * kM, 2 * kM);
    Ouverture(mur, true, e0, y + 0.1 * kM, 2.1 * kM, 2.6 * kM, 1 * kM, 1.6 * kM);  // a niche
    Ouverture(mur, true, e0, e1, 2.9 * kM, 3.8 * kM, 0, 2.1 * kM);                 // a door
    Ouverture(mur, true, e0, e1, 4 * kM, 4.5 * kM, 1 * kM, 2 * kM, true);
    ElemBase& e = *base.GetElemBase(mur);
    // The wall's segments (their pieces' ends, in order) and the reports of its objects pass,
    // after its volumes pass with its volume kept or not.
    auto objets = [&](bool garde, int32_t* bugs) {
      PrmPers prm = Contexte(XPoint3(-20 * kM, -30 * kM, 15 * kM));
      GetTaillePers(base, prm);
      EXPECT_TRUE(fArene.Reserve(prm.GetTaillePlace()));
      prm.SetPlace(fArene.fZone.get(), fArene.fTaille);
      const VolPers::Retenue marche(garde ? &e : nullptr);
      FCreeVolume(e, prm);
      gBilanPers.RAZGenerale();
      PrmPers sous;
      EXPECT_TRUE(sous.InitSousObjet(prm));
      e.FCreeObj(sous, 1);
      prm.AjouteSousObjet();
      *bugs = 0;
      for (int k = 0; k < gBilanPers.GetNbType(); ++k) *bugs += gBilanPers.GetNombre(k);
      std::vector<XPoint3> coins;
      Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
        if (!o.IsType(kTypePersSeg)) return;
        auto& s = static_cast<PersSeg&>(o);
        for (int32_t j = 0; j < s.GetNbSousElement(); ++j)
          coins.insert(coins.end(), {s.GetDebutSousElement(j), s.GetFinSousElement(j)});
      });
      return coins;
    };
    int32_t bugsGarde = 0, bugsSeul = 0;
    const std::vector<XPoint3> garde = objets(true, &bugsGarde);
    const std::vector<XPoint3> seul = objets(false, &bugsSeul);
    // The edges, and the reveals' sides of the wall with all its face planes.
    EXPECT_GT(garde.size(), sansNormale ? 2u * 12 : 2u * 40) << sansNormale;
    ASSERT_EQ(garde.size(), seul.size()) << sansNormale;
    for (size_t i = 0; i < garde.size(); ++i)
      EXPECT_TRUE(garde[i] == seul[i]) << sansNormale << " " << i;
    EXPECT_EQ(bugsGarde, bugsSeul) << sansNormale;
    if (sansNormale) {
      EXPECT_GT(NbBug(864), 0);
    }
  }
}

// A transparent block makes objects but neither volume nor mask.
TEST_F(ParcoursPersTest, TransparentBlockMakesObjectsOnly) {
  const uint32_t id = Bloc3D(XPoint3(0, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
  GetBloc(id)->FlagON(kElemTransparent);
  base.Unlock();
  PrmPers prm = Passe(false);
  EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersSeg), 12);
  EXPECT_EQ(prm.GetVolume()->GetNbElem(), 0);
  EXPECT_EQ(prm.GetMasque()->GetNbElem(), 1);  // the fixed global entry alone
}

// Three walls with openings. Without faces no volume outlives its element: the size pass asks
// the volume room of one wall, the volume group ends empty, and the masks and segments are those
// of a run that keeps them all (a run with faces, whose lighting may read them).
TEST_F(ParcoursPersTest, RunWithoutFacesKeepsNoVolumePastItsElement) {
  for (int i = 0; i < 3; ++i) {
    const double y = 5.0 * kM * i;
    const uint32_t mur = Bloc3D(XPoint3(0, y, 0), XPoint3(4.8 * kM, y + 0.2 * kM, 2.5 * kM));
    Ouverture(mur, true, y, y + 0.2 * kM, 0.5 * kM, 1.9 * kM, 0.8 * kM, 2 * kM);
  }
  uint32_t volumes[2] = {};
  for (bool faces : {false, true}) {
    PrmPers p = Contexte(XPoint3(-20 * kM, -30 * kM, 15 * kM), faces);
    GetTaillePers(base, p);
    volumes[faces] = p.GetTailleVolume() - VolGroupe::EvalueTaille();
  }
  EXPECT_GT(volumes[0], 0u);
  EXPECT_EQ(3 * volumes[0], volumes[1]);
  PrmPers garde = Passe(true);
  EXPECT_EQ(garde.GetVolume()->GetNbElem(), 3);
  const uint32_t masques = garde.GetTailleActuelleM();
  const int32_t segments = Nombre(*garde.GetObjet(), kTypePersSeg);
  ArenePers autre;
  std::swap(autre, fArene);  // the first result stays where it is
  PrmPers seul = Passe(false);
  EXPECT_EQ(seul.GetVolume()->GetNbElem(), 0);
  EXPECT_EQ(seul.GetTailleActuelleM(), masques);
  EXPECT_EQ(Nombre(*seul.GetObjet(), kTypePersSeg), segments);
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

// A pass whose records do not fit is run again once in twice the room; still short, its partial
// result is kept and the run says so.
TEST_F(ParcoursPersTest, RunShortOfRoomIsRetriedOnceInTwiceTheRoom) {
  struct Cas {
    int32_t segments;
    int16_t resultat;
  };
  Attribut a;
  a.Init();
  for (const Cas& c : {Cas{100, kPersFait}, Cas{300, kPersFait}, Cas{5000, kPersTropPetit}}) {
    SCOPED_TRACE(c.segments);
    PrmPers prm = Contexte(XPoint3(0, 0, 0));
    prm.RAZTailles();
    prm.MAJTailles(0, 0, 200 * PersSeg::EvalueTaille());
    ArenePers arene;
    int32_t passes = 0;
    const int16_t r = CalculAvecReprise(prm, arene, [&] {
      ++passes;
      for (int32_t i = 0; i < c.segments; ++i)
        prm.GetObjet()->AjouteSeg(XPoint3(i, 0, 0), XPoint3(i, 1000, 0), a);
    });
    EXPECT_EQ(r, c.resultat);
    EXPECT_EQ(passes, c.segments <= 200 ? 1 : 2);
    EXPECT_GT(prm.GetObjet()->GetNbElem(), 0);
  }
}

// A run that asks for more than the block holds (a section after a perspective) has it grown in
// place: the pages the runs before it wrote are still there, at the same offsets, so the runs after
// it do not take fresh memory for them; a smaller run keeps the block.
TEST_F(ParcoursPersTest, ALargerRunGrowsTheKeptBlockInPlaceWithWhatItHolds) {
  ArenePers arene;
  constexpr uint32_t kPetit = 3u << 20, kGrand = 5u << 20;
  ASSERT_TRUE(arene.Reserve(kPetit));
  char* const place = arene.GetPlace();
  for (uint32_t k = 0; k < kPetit; k += 4096) place[k] = static_cast<char>(k >> 12);
  ASSERT_TRUE(arene.Reserve(kGrand));
  EXPECT_EQ(arene.GetPlace(), place);
  EXPECT_EQ(arene.fCapacite, kGrand);
  int32_t changes = 0;
  for (uint32_t k = 0; k < kPetit; k += 4096) changes += place[k] != static_cast<char>(k >> 12);
  EXPECT_EQ(changes, 0);
  place[kGrand - 1] = 1;  // the grown part is writable to its end
  ASSERT_TRUE(arene.Reserve(kPetit));
  EXPECT_EQ(arene.GetPlace(), place);
  EXPECT_EQ(arene.fCapacite, kGrand);
  EXPECT_EQ(arene.fTaille, kPetit);
}

// The pages of the bytes from `debut` to `fin` of the block that the process holds.
int32_t PagesTenues(char* bloc, size_t debut, size_t fin) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> tenues((fin - debut) / page);
  if (mincore(bloc + debut, fin - debut, tenues.data()) != 0) return -1;
  return static_cast<int32_t>(
      std::count_if(tenues.begin(), tenues.end(), [](unsigned char c) { return (c & 1) != 0; }));
}

// A block made ready ahead of a first run: the workers back the bytes it is expected to write
// (and do what they are also given), not the rest; a block given back while they work stops them
// first.
TEST_F(ParcoursPersTest, ABlockPreparedAheadHasItsExpectedBytesBacked) {
  constexpr uint32_t kBloc = 64u << 20, kEcrits = 24u << 20;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  ArenePers arene;
  std::atomic<bool> aussi{false};
  ASSERT_TRUE(arene.Prepare(kBloc, kEcrits, [&](const std::atomic<bool>&) { aussi = true; }));
  EXPECT_EQ(arene.fCapacite, kBloc);
  for (int i = 0; i < 6000 && arene.EnPreparation(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(arene.EnPreparation());
  EXPECT_TRUE(aussi);
  EXPECT_EQ(PagesTenues(arene.GetPlace(), 0, kEcrits), static_cast<int32_t>(kEcrits / page));
  // Past the last huge page the workers backed, nothing.
  EXPECT_EQ(PagesTenues(arene.GetPlace(), kEcrits + (4u << 20), kBloc), 0);
  // The run takes the block as it is.
  char* const place = arene.GetPlace();
  ASSERT_TRUE(arene.Reserve(kEcrits));
  EXPECT_EQ(arene.GetPlace(), place);
  ArenePers rendue;
  ASSERT_TRUE(rendue.Prepare(512u << 20, 512u << 20));
  rendue.Libere();
  EXPECT_FALSE(rendue.EnPreparation());
  EXPECT_EQ(rendue.GetPlace(), nullptr);
}

// The program's run whose first arena is laid out short of its records (the objects' total
// undercut, as by elements that build more than their estimates): the element pass is made again
// in twice the room and gives the roomy run's picture; still short, the run says it is partial.
TEST_F(ParcoursPersTest, TheProgramsRunRetriesRecordsRefusedForLackOfRoom) {
  Batiment(3);
  const XPoint3 oeil(-20 * kM, -30 * kM, 15 * kM);
  PrmPers ample = Contexte(oeil);
  ASSERT_EQ(CalculPers(base, ample, fArene, nullptr, true), kPersFait);
  const std::vector<Piece> reference = Pieces(*ample.GetObjet());
  ASSERT_FALSE(reference.empty());
  struct Cas {
    double part;  // of the objects' total the first arena is laid out for
    int16_t resultat;
  };
  for (const Cas& c : {Cas{0.6, kPersFait}, Cas{0.1, kPersTropPetit}}) {
    SCOPED_TRACE(c.part);
    PrmPers prm = Contexte(oeil);
    ArenePers arene;
    int32_t demandes = 0;
    const int16_t r = CalculPersDocument(
        base, prm,
        [&](uint32_t octets) -> char* {
          if (demandes++ == 0) {
            const uint32_t v = prm.GetTailleVolume(), m = prm.GetTailleMasque();
            const auto o = static_cast<uint32_t>(c.part * prm.GetTailleObjet());
            prm.RAZTailles();
            prm.MAJTailles(v, m, o);
          }
          return arene.Reserve(octets) ? reinterpret_cast<char*>(arene.fZone.get()) : nullptr;
        },
        {}, nullptr, true);
    EXPECT_EQ(r, c.resultat);
    EXPECT_EQ(demandes, 2);
    if (c.resultat == kPersFait) {
      EXPECT_TRUE(Pieces(*prm.GetObjet()) == reference);
    }
  }
}

// A plain perspective whose section-hiding flag was left set (no section kind) is computed
// without the section, and says nothing about it.
TEST_F(ParcoursPersTest, KeptSectionFlagWithoutASectionIsAPlainPerspective) {
  Bloc3D(XPoint3(0, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
  PrmPers prm = Contexte(XPoint3(-20 * kM, -30 * kM, 15 * kM));
  prm.SetCacheCoupe(1);
  EXPECT_TRUE(prm.IsCacheSansCoupe());
  GetTaillePers(base, prm);
  ASSERT_TRUE(fArene.Reserve(prm.GetTaillePlace()));
  prm.SetPlace(fArene.fZone.get(), fArene.fTaille);
  GetEltPers(base, prm);
  EXPECT_EQ(NbBug(693), 0);
  EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersSeg), 12);
}

// Twenty walls seen through a comb of posts: their long edges are cut in many pieces. With pools
// that cannot hold every list and may not grow, lists are shortened and the run says its picture
// is partial; with room, the same run is complete.
TEST_F(ParcoursPersTest, RunWithShortenedListsSaysItIsPartial) {
  for (int i = 0; i < 20; ++i) {
    const double y = 2 * kM + 0.5 * kM * i;
    Bloc3D(XPoint3(0, y, 0), XPoint3(10 * kM, y + 0.2 * kM, 2.5 * kM));
  }
  for (int i = 0; i < 20; ++i) {
    const double x = 0.25 * kM + 0.5 * kM * i;
    Bloc3D(XPoint3(x, 0, 0), XPoint3(x + 0.1 * kM, 0.1 * kM, 5 * kM));
  }
  const XPoint3 oeil(5 * kM, -15 * kM, 8 * kM);
  {
    PrmPers prm = Contexte(oeil);
    ArenePers arene;
    EXPECT_EQ(CalculPers(base, prm, arene, nullptr, true), kPersFait);
  }
  FinPers();
  ASSERT_EQ(InitBufferPers(100000), 0);
  TableM::SetCroissanceMax(0);
  PrmPers prm = Contexte(oeil);
  ArenePers arene;
  EXPECT_EQ(CalculPers(base, prm, arene, nullptr, true), kPersTropPetit);
  TableM::SetCroissanceMax(TableM::kCroissanceDefaut);
  EXPECT_GT(NbBug(229), 0);
}

// The size pass covers what the element pass builds: no element outgrows its estimate.
TEST_F(ParcoursPersTest, EstimatesCoverWallsWithOpenings) {
  for (int i = 0; i < 3; ++i) {
    const double y = 5.0 * kM * i;
    const uint32_t mur = Bloc3D(XPoint3(0, y, 0), XPoint3(4.8 * kM, y + 0.2 * kM, 2.5 * kM));
    Ouverture(mur, true, y, y + 0.2 * kM, 0.5 * kM, 1.9 * kM, 0.8 * kM, 2 * kM);
    Ouverture(mur, true, y, y + 0.2 * kM, 2.9 * kM, 3.8 * kM, 0, 2.1 * kM);
  }
  PrmPers prm = Contexte(XPoint3(-10 * kM, -12 * kM, 8 * kM), true);
  ArenePers arene;
  int32_t n = 0;
  EXPECT_EQ(CalculPers(base, prm, arene, &n, true), kPersFait);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

}  // namespace

namespace {

using namespace pers_essai;

class MultiFacePersTest : public DocumentPers {};

// A free mesh of one quadrilateral, one triangle and two edges (one of them degenerate): a nested
// volume group of its two facets, a mask sub-list for an eye and none without, its edges and
// facets as the filter asks: in a run of one line colour the edges in it, the facets in their own.
TEST_F(MultiFacePersTest, FreeMeshVolumesMasksAndObjects) {
  const uint32_t id = Ajouter(kTypeMultiFace, MultiFace::EvalueTaille(5, 2, 1, 1), [&](ElemBase* e) {
    auto* mf = static_cast<MultiFace*>(e);
    mf->IMultiFace(&base, nullptr, 0, 0, 0, 0);
    const XPoint3 a(0, 0, 0), b(100000, 0, 0), c(100000, 100000, 0), d(0, 100000, 0);
    mf->AjouterFacette4(a, b, c, d);
    mf->AjouterFacette3(a, b, XPoint3(0, 0, 100000));
    mf->AjouterSegment(a, c);
    mf->AjouterSegment(b, b);
  });
  auto* mf = static_cast<MultiFace*>(base.GetElemBase(id));
  PrmPers prm = Contexte(XPoint3(50000, -300000, 200000), true);
  prm.RAZTailles();
  prm.MAJTailles(static_cast<uint32_t>(mf->GetTailleVolume(prm)),
                 static_cast<uint32_t>(mf->GetTailleMasque(prm)), 0);
  prm.AjusteTailles();
  ArenePers arene;
  ASSERT_TRUE(arene.Reserve(prm.GetTaillePlace()));
  prm.SetPlace(arene.fZone.get(), arene.fTaille);

  mf->CreeVolume(prm);
  ASSERT_EQ(prm.GetVolume()->GetNbElem(), 1);
  EXPECT_EQ(static_cast<VolGroupe*>(prm.GetVolume()->GetFirst())->GetNbElem(), 2);
  mf->CreeMasque(prm);
  EXPECT_EQ(prm.GetMasque()->GetNbElem(), 2);  // the fixed entry and the mesh's sub-list
  PrmPers sansOeil(prm);
  sansOeil.SetObs(PVec3().Init());
  mf->CreeMasque(sansOeil);
  EXPECT_EQ(NbBug(174), 1);
  EXPECT_EQ(prm.GetMasque()->GetNbElem(), 2);

  mf->SetCouleur(0x00FF6600);
  prm.SetCouleurSegFixe(0x00FF00FF);
  mf->CreeObj(prm);
  EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersSeg), 1);
  EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersFac), 2);
  Parcourt(*prm.GetObjet(), [](PersObj& o, int32_t) {
    if (o.IsType(kTypePersSeg)) {
      EXPECT_EQ(o.GetAttribut().GetCouleurSeg(), 0x00FF00FFu);
    } else if (o.IsType(kTypePersFac)) {
      EXPECT_EQ(o.GetAttribut().GetCouleurFac(), 0x00FF6600u);
    }
  });
  base.Unlock();
}

// A mesh's mask sub-lists, with or without a section, start with the mask of its box: a segment
// behind its one facet is hidden, one behind the box's empty corner is not, one far off is answered
// by that first entry alone.
TEST_F(MultiFacePersTest, MaskSubListsStartWithTheMeshsBoxMask) {
  // A triangle standing 1 m behind the origin: its box's upper-right corner is empty.
  const uint32_t id = Ajouter(kTypeMultiFace, MultiFace::EvalueTaille(3, 0, 1, 0), [&](ElemBase* e) {
    auto* mf = static_cast<MultiFace*>(e);
    mf->IMultiFace(&base, nullptr, 0, 0, 0, 0);
    mf->AjouterFacette3(XPoint3(0, kM, 0), XPoint3(kM, kM, 0), XPoint3(0, kM, kM));
  });
  auto* mf = static_cast<MultiFace*>(base.GetElemBase(id));
  const std::vector<std::function<void(PrmPers&)>> ops = {
      [&](PrmPers& p) { mf->CreeMasque(p); }, [&](PrmPers& p) { mf->CreeMasqueSansCoupe(p); },
      [&](PrmPers& p) {
        // A plane above the mesh, turned so that the mesh lies in the opaque domain 0.
        Envelope boite;
        boite.InitMinMax(XPoint3(0, kM, 0), XPoint3(kM, kM, kM));
        p.SetCoupe(XPlan(XPoint3(0, 0, 5 * kM), XVecteur3(0, 0, 1)));
        if (p.IsInInterPlan(boite, 0) != kCodeCA)
          p.SetCoupe(XPlan(XPoint3(0, 0, 5 * kM), XVecteur3(0, 0, -1)));
        ASSERT_TRUE(p.GetCoupe().IsOpaque(0));
        mf->CreeMasqueInterCoupe(p, 0);
      }};
  struct Echantillon {
    XPoint3 a, b;
    CodeVue vue;
  };
  const Echantillon echantillons[] = {
      {XPoint3(0.1 * kM, 3 * kM, 0.1 * kM), XPoint3(0.2 * kM, 3 * kM, 0.2 * kM), kCodeCA},
      {XPoint3(0.8 * kM, 3 * kM, 0.8 * kM), XPoint3(0.9 * kM, 3 * kM, 0.9 * kM), kCodeVI},
      {XPoint3(8 * kM, 3 * kM, 5 * kM), XPoint3(9 * kM, 3 * kM, 5 * kM), kCodeVI}};
  int32_t i = 0;
  for (const auto& op : ops) {
    PrmPers prm = Contexte(XPoint3(0.5 * kM, -10 * kM, 0.5 * kM));
    prm.RAZTailles();
    prm.MAJTailles(0, 100000, 0);
    prm.AjusteTailles();
    ArenePers arene;
    ASSERT_TRUE(arene.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(arene.fZone.get(), arene.fTaille);
    op(prm);
    EqListe& l = *prm.GetMasque();
    ASSERT_EQ(l.GetNbElem(), 2) << i;
    auto* s = dynamic_cast<EqListe*>(l.GetFirst());
    ASSERT_NE(s, nullptr) << i;
    EXPECT_NE(dynamic_cast<Faclip*>(s->GetGlobal()), nullptr) << i;
    EXPECT_EQ(s->GetNbElem(), 2) << i;  // the box's mask and the triangle's
    for (const Echantillon& e : echantillons) {
      const XPoint3 t[2] = {e.a, e.b};
      EXPECT_EQ(l.ExactVoirB(t), e.vue) << i << " " << e.a.x;
    }
    // Far off, the box's mask alone answers.
    const XPoint3 loin[2] = {echantillons[2].a, echantillons[2].b};
    EXPECT_EQ(s->GetGlobal()->VoirB(loin), kCodeVI) << i;
    ++i;
  }
  base.Unlock();
  EXPECT_EQ(gBilanPers.GetNbBug(), 0) << building_essai::DernierBug();
}

// A mesh of a shelf lying at z = 0.5 m, a triangle and a quadrilateral standing across that height
// and a floor below it.
class MaillageCoupeTest : public DocumentPers {
 protected:
  uint32_t Maillage() {
    return Ajouter(kTypeMultiFace, MultiFace::EvalueTaille(16, 0, 1, 3), [&](ElemBase* e) {
      auto* mf = static_cast<MultiFace*>(e);
      mf->IMultiFace(&base, nullptr, 0, 0, 0, 0);
      const double h = 0.5 * kM;
      mf->AjouterFacette4(XPoint3(0, 0, h), XPoint3(kM, 0, h), XPoint3(kM, kM, h),
                          XPoint3(0, kM, h));
      mf->AjouterFacette3(XPoint3(2 * kM, 0, 0), XPoint3(3 * kM, 0, 0), XPoint3(2 * kM, 0, kM));
      mf->AjouterFacette4(XPoint3(4 * kM, 0, 0), XPoint3(4 * kM, kM, 0), XPoint3(4 * kM, kM, kM),
                          XPoint3(4 * kM, 0, kM));
      mf->AjouterFacette4(XPoint3(0, 0, -kM), XPoint3(kM, 0, -kM), XPoint3(kM, kM, -kM),
                          XPoint3(0, kM, -kM));
    });
  }
  PrmPers Section(const XPlan& plan) {
    PrmPers prm = Contexte(XPoint3(-20 * kM, -30 * kM, 15 * kM), true);
    prm.RAZTailles();
    prm.MAJTailles(0, 200000, 0);
    prm.AjusteTailles();
    EXPECT_TRUE(fArene.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(fArene.fZone.get(), fArene.fTaille);
    prm.SetCoupe(plan);
    return prm;
  }
  MultiFace* MF(uint32_t id) { return static_cast<MultiFace*>(base.GetElemBase(id)); }
  ArenePers fArene;
};

// The plane at the shelf's height takes the shelf whole and the lines where it cuts the triangle
// and the standing quadrilateral, in one nested group; a plane above the mesh leaves no group.
TEST_F(MaillageCoupeTest, SectionPlaneTakesFacetsInItAndCutLinesOfTheOthers) {
  const uint32_t id = Maillage();
  struct Cas {
    double z;
    int32_t groupes, faces, segments;
  };
  for (const Cas& c : {Cas{0.5 * kM, 1, 1, 2}, Cas{5 * kM, 0, 0, 0}}) {
    PrmPers prm = Section(XPlan(XPoint3(0, 0, c.z), XVecteur3(0, 0, 1)));
    MF(id)->CreeFaceCoupeSeule(prm, 0);
    PersGroupe& r = *prm.GetObjet();
    EXPECT_EQ(r.GetNbElem(), c.groupes) << c.z;
    EXPECT_EQ(Nombre(r, kTypePersFac), c.faces) << c.z;
    EXPECT_EQ(Nombre(r, kTypePersSeg), c.segments) << c.z;
    std::vector<pers_essai::Piece> coupes = Pieces(r);
    for (const pers_essai::Piece& p : coupes) {
      EXPECT_NEAR(p[0].z, c.z, 1e-6);
      EXPECT_NEAR(p[1].z, c.z, 1e-6);
    }
    base.Unlock();
  }
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// Section masks only from the parts of the mesh in opaque domains; their room is counted once per
// domain the mesh's box meets.
TEST_F(MaillageCoupeTest, SectionMasksOnlyWhereTheMeshMeetsOpaqueParts) {
  const uint32_t id = Maillage();
  int32_t ajouts[2] = {0, 0};
  const XPlan plans[2] = {XPlan(XPoint3(0, 0, 5 * kM), XVecteur3(0, 0, 1)),
                          XPlan(XPoint3(0, 0, 5 * kM), XVecteur3(0, 0, -1))};
  for (int k = 0; k < 2; ++k) {
    PrmPers prm = Section(plans[k]);
    const int32_t avant = prm.GetMasque()->GetNbElem();
    MF(id)->CreeMasqueCoupe(prm);
    ajouts[k] = prm.GetMasque()->GetNbElem() - avant;
    EXPECT_EQ(MF(id)->IsMasqueCoupe(prm), ajouts[k] > 0);
    EXPECT_EQ(MF(id)->GetTailleMasqueCoupe(prm), MF(id)->GetTailleMasque(prm)) << k;
    base.Unlock();
  }
  // The mesh lies wholly on one side of the plane: opaque for one orientation only.
  EXPECT_EQ(ajouts[0] + ajouts[1], 1);
  PrmPers travers = Section(XPlan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1)));
  EXPECT_GT(MF(id)->GetTailleMasqueCoupe(travers), MF(id)->GetTailleMasque(travers));
  base.Unlock();
  EXPECT_EQ(gBilanPers.GetNbBug(), 0);
}

// A segment through the shared edge of two triangles meets both: below the capacity the crossings
// come in the order found, repeats kept; at the capacity they are sorted without repeats.
TEST_F(MaillageCoupeTest, CrossingsUnsortedBelowCapacitySortedAtIt) {
  const uint32_t id = Ajouter(kTypeMultiFace, MultiFace::EvalueTaille(8, 0, 2, 1), [&](ElemBase* e) {
    auto* mf = static_cast<MultiFace*>(e);
    mf->IMultiFace(&base, nullptr, 0, 0, 0, 0);
    mf->AjouterFacette3(XPoint3(0, 0, 0), XPoint3(kM, 0, 0), XPoint3(0, kM, 0));
    mf->AjouterFacette3(XPoint3(kM, 0, 0), XPoint3(kM, kM, 0), XPoint3(0, kM, 0));
    mf->AjouterFacette4(XPoint3(0, 0, -0.5 * kM), XPoint3(kM, 0, -0.5 * kM),
                        XPoint3(kM, kM, -0.5 * kM), XPoint3(0, kM, -0.5 * kM));
  });
  const XPoint3 a(0.5 * kM, 0.5 * kM, -kM), b(0.5 * kM, 0.5 * kM, kM);
  double t[8] = {};
  ASSERT_EQ(MF(id)->InterBip(a, b, t, 8), 3);
  EXPECT_NEAR(t[0], kM, 1e-6);
  EXPECT_NEAR(t[1], kM, 1e-6);
  EXPECT_NEAR(t[2], 0.5 * kM, 1e-6);
  ASSERT_EQ(MF(id)->InterBip(a, b, t, 3), 2);
  EXPECT_NEAR(t[0], 0.5 * kM, 1e-6);
  EXPECT_NEAR(t[1], kM, 1e-6);
  // The line forms answer positions along the line, sorted; a segment short of the facets, none.
  XDroite l;
  l.Init(a, b);
  ASSERT_EQ(MF(id)->InterDroite2(l, t, 8), 2);
  EXPECT_LT(t[0], t[1]);
  EXPECT_EQ(MF(id)->InterBip(a, XPoint3(0.5 * kM, 0.5 * kM, -0.8 * kM), t, 8), 0);
  base.Unlock();
}

}  // namespace

namespace {

using namespace pers_essai;

class CoupePersTest : public DocumentPers {};

// A section plane through the middle of a wall gives its cut face (the rectangle of the wall's
// section) and that face's outline; a plane on the wall's top takes the top face itself; a plane
// that misses the wall gives no cut face.
TEST_F(CoupePersTest, CutFaceOfAWall) {
  const uint32_t id = Bloc3D(XPoint3(0, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
  struct Cas {
    XPlan plan;
    int32_t faces;
    double aire;  // of the cut face, m2
  };
  const Cas cas[] = {{XPlan(XPoint3(2 * kM, 0, 0), XVecteur3(1, 0, 0)), 1, 0.2 * 2.5},
                     {XPlan(XPoint3(0, 0, 2.5 * kM), XVecteur3(0, 0, 1)), 1, 4 * 0.2},
                     {XPlan(XPoint3(9 * kM, 0, 0), XVecteur3(1, 0, 0)), 0, 0}};
  for (const Cas& c : cas) {
    PrmPers prm = Contexte(XPoint3(-20 * kM, -30 * kM, 15 * kM), true);
    prm.RAZTailles();
    prm.AjusteTailles();
    ArenePers arene;
    ASSERT_TRUE(arene.Reserve(prm.GetTaillePlace()));
    prm.SetPlace(arene.fZone.get(), arene.fTaille);
    Bloc* b = GetBloc(id);
    prm.SetCoupe(c.plan);
    b->CreeFaceCoupeSeuleBis(prm, 0, nullptr, 1);
    base.Unlock();
    int32_t faces = 0;
    double aire = 0;
    Parcourt(*prm.GetObjet(), [&](PersObj& o, int32_t) {
      if (!o.IsType(kTypePersFace)) return;
      ++faces;
      // The face lies in a plane of the axes: the product of its box's two widths.
      const Envelope e = o.GetVolume();
      const XVecteur3 d = e.GetMax() - e.GetMin();
      const double w[3] = {d.x / kM, d.y / kM, d.z / kM};
      aire = w[0] < 1e-6 ? w[1] * w[2] : (w[1] < 1e-6 ? w[0] * w[2] : w[0] * w[1]);
    });
    EXPECT_EQ(faces, c.faces);
    EXPECT_NEAR(aire, c.aire, 1e-6);
    EXPECT_EQ(Nombre(*prm.GetObjet(), kTypePersSeg), c.faces > 0 ? 4 : 0);
  }
}

}  // namespace

namespace {

using namespace pers_essai;

// A stop request from the start.
class Arret final : public ServicesPers {
 public:
  bool KbArret() override { return true; }
  ElemBase* GetElemOrigine(BaseDD*, uint32_t) override { return nullptr; }
};

class ArretPersTest : public DocumentPers {};

// A stop asked before the first element: the run says so and converts nothing.
TEST_F(ArretPersTest, StopRequestEndsTheRun) {
  Bloc3D(XPoint3(0, 0, 0), XPoint3(4 * kM, 0.2 * kM, 2.5 * kM));
  Arret arret;
  InstalleServicesPers(&arret);
  PrmPers prm = Contexte(XPoint3(-20 * kM, -30 * kM, 15 * kM));
  ArenePers arene;
  int32_t n = 0;
  EXPECT_EQ(CalculPers(base, prm, arene, &n, true), kPersArret);
  InstalleServicesPers(nullptr);
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(prm.GetObjet() == nullptr || prm.GetObjet()->GetNbElem() == 0);
}

// The stop request as the run asks for it, each time (no interval): the asks are counted, and the
// request is given from the moment `des` is set.
class ArretCompte final : public ServicesPers {
 public:
  bool KbArret() override {
    if (++demandes == desLa) des = true;
    return des;
  }
  ElemBase* GetElemOrigine(BaseDD*, uint32_t) override { return nullptr; }
  int32_t demandes = 0;
  bool des = false;
  int32_t desLa = -1;  // the ask from which the request is given, when set
};

class ArretSuiviTest : public DocumentPers {
 protected:
  void SetUp() override {
    DocumentPers::SetUp();
    for (int i = 0; i < 6; ++i)
      Bloc3D(XPoint3(i * 5 * kM, 0, 0), XPoint3((i * 5 + 4) * kM, 0.2 * kM, 2.5 * kM));
    InstalleServicesPers(&services);
    SetIntervalleArret(0);
  }
  void TearDown() override {
    SetIntervalleArret(intervalle);
    InstalleServicesPers(nullptr);
    DocumentPers::TearDown();
  }
  int16_t Run(PrmPers& prm, const std::function<void(int32_t, double)>& etape,
              int32_t* demandesAvantArene = nullptr) {
    return CalculPersDocument(
        base, prm,
        [&](uint32_t octets) -> char* {
          if (demandesAvantArene != nullptr && *demandesAvantArene < 0)
            *demandesAvantArene = services.demandes;
          return arene.Reserve(octets) ? reinterpret_cast<char*>(arene.fZone.get()) : nullptr;
        },
        etape, &nombre, true);
  }
  ArretCompte services;
  ArenePers arene;
  int32_t nombre = 0;
  const int32_t intervalle = GetIntervalleArret();
};

// The size pass asks for the stop request at every element it sizes (the windows are served
// there), and counts every admitted element however early the stop comes.
TEST_F(ArretSuiviTest, TheSizePassAsksAtEveryElementAndCountsThemAll) {
  PrmPers prm = Contexte(XPoint3(-20 * kM, -30 * kM, 15 * kM));
  int32_t avantArene = -1;
  ASSERT_EQ(Run(prm, {}, &avantArene), kPersFait);
  EXPECT_EQ(nombre, 6);
  EXPECT_GE(avantArene, 6) << "the size pass does not ask for the stop request";

  services.des = true;
  PrmPers arrete = Contexte(XPoint3(-20 * kM, -30 * kM, 15 * kM));
  avantArene = -1;
  EXPECT_EQ(Run(arrete, {}, &avantArene), kPersArret);
  EXPECT_EQ(nombre, 6);
  EXPECT_EQ(avantArene, -1) << "a run stopped in its size pass asks for its arena";
}

// The element pass, on one thread, over a run of walls long enough for its chunks: it asks for
// the stop request at every element it admits, estimates and converts, so that a stop given while
// it makes the estimates is heard before the next one, and the run ends stopped.
TEST_F(ArretSuiviTest, TheElementPassAsksAtEveryElement) {
  for (int i = 6; i < 64; ++i)
    Bloc3D(XPoint3(i * 5 * kM, 0, 0), XPoint3((i * 5 + 4) * kM, 0.2 * kM, 2.5 * kM));
  int32_t avantArene = -1, apresPasse = -1;
  const auto etape = [&](int32_t e, double part) {
    if (e == 2 && part == 0.0 && apresPasse < 0) apresPasse = services.demandes;
  };
  PrmPers prm = Contexte(XPoint3(-20 * kM, -30 * kM, 15 * kM));
  prm.SetFils(1);
  ASSERT_EQ(Run(prm, etape, &avantArene), kPersFait);
  ASSERT_EQ(nombre, 64);
  ASSERT_GE(avantArene, 0);
  EXPECT_GE(apresPasse - avantArene, 3 * 64) << "the element pass asks for the stop too seldom";

  // Given at the element pass's 80th ask: past its admissions, among its estimates.
  PrmPers arrete = Contexte(XPoint3(-20 * kM, -30 * kM, 15 * kM));
  arrete.SetFils(1);
  int32_t debut = -1;
  const int16_t r = CalculPersDocument(
      base, arrete,
      [&](uint32_t octets) -> char* {
        debut = services.demandes;
        services.desLa = debut + 80;
        return arene.Reserve(octets) ? reinterpret_cast<char*>(arene.fZone.get()) : nullptr;
      },
      {}, &nombre, true);
  EXPECT_EQ(r, kPersArret);
  ASSERT_GE(debut, 0);
  EXPECT_LE(services.demandes - (debut + 80), 4) << "asked on and on after the stop";
  EXPECT_TRUE(arrete.GetObjet() == nullptr || arrete.GetObjet()->GetNbElem() == 0)
      << "elements converted after the stop";
}

// A visibility pass stopped part way ends the run as stopped, and never says the visibility is
// done.
TEST_F(ArretSuiviTest, AStoppedVisibilityPassNeverSaysItIsDone) {
  PrmPers prm = Contexte(XPoint3(-20 * kM, -30 * kM, 15 * kM));
  std::vector<int32_t> etapes;
  const int16_t r = Run(prm, [&](int32_t etape, double part) {
    if (part == 0.0) etapes.push_back(etape);
    // Escape as the visibility pass begins.
    if (etape == 2 && part == 0.0) services.des = true;
  });
  EXPECT_EQ(r, kPersArret);
  EXPECT_EQ(etapes, std::vector<int32_t>{2});
}

}  // namespace
