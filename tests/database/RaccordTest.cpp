// Tests of the joints between blocks on small databases built here, with stand-in blocks and
// multi-faces whose services record what the joints ask of them: records written and read back by
// type code, replays of straight, T and L joints, the clean-up when a joint is killed, and the
// joint look-ups of a block.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AjoutEssai.h"
#include "database/BaseDD.h"
#include "database/ElemTypes.h"
#include "database/Raccord.h"
#include "database/ServicesEssai.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"

namespace {

// A stand-in block: its edge-visibility word and the faces moved onto another block.
class BlocEssai : public Element3D {
 public:
  BlocEssai() { SetTaille(sizeof(BlocEssai)); }
  uint32_t GetType() const override { return kTypeBloc; }
  uint32_t fVisibilite = 0x3FFFF;
  int32_t fNbAjustes = 0;
};

// A stand-in multi-face: the block face it stands in for.
class MultiFaceEssai : public Element3D {
 public:
  MultiFaceEssai() { SetTaille(sizeof(MultiFaceEssai)); }
  uint32_t GetType() const override { return kTypeMultiFace; }
  int16_t fTypeMF = 0;
};

bool gIntersectionReussit = true;

BlocEssai* B(ElemBase* e) { return static_cast<BlocEssai*>(e); }

class BlocsEssai : public ElementsEssai {
  bool IntersectionBlocT(ElemBase* a, ElemBase*, int16_t, int16_t) override {
    if (gIntersectionReussit) ++B(a)->fNbAjustes;
    return gIntersectionReussit;
  }
  bool IntersectionBlocL(ElemBase* a, ElemBase* b, int16_t* fa, int16_t*) override {
    if (!gIntersectionReussit) return false;
    ++B(a)->fNbAjustes;
    ++B(b)->fNbAjustes;
    *fa = static_cast<int16_t>(*fa + 256 * 2);  // the side kept goes to the high byte
    return true;
  }
  void VisibiliteOFF(ElemBase* b, uint32_t bits) override { B(b)->fVisibilite &= ~bits; }
  void VisibiliteFaceOFF(ElemBase* b, int16_t f) override {
    B(b)->fVisibilite &= ~AretesFaceBloc(f);
  }
  void VisibiliteFaceON(ElemBase* b, int16_t f) override { B(b)->fVisibilite |= AretesFaceBloc(f); }
  int16_t GetTypeMF(ElemBase* m) override { return static_cast<MultiFaceEssai*>(m)->fTypeMF; }
};

class RaccordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(EnregistrerRaccords(), 0);
    ServicesElements::Installer(&blocs_);
    gIntersectionReussit = true;
  }
  void TearDown() override {
    base.Unlock();
    ServicesElements::Installer(nullptr);
  }

  // Adds an element of class C built by `init`, links it into its owners' chains; its ID.
  template <class C, class Init>
  uint32_t Ajouter(Init init) {
    return kivtest::AjouterConstruit<C>(base, init);
  }
  uint32_t Bloc() {
    return Ajouter<BlocEssai>([](BlocEssai*) {});
  }
  template <class R>
  uint32_t Joint(uint32_t pere, uint32_t mere, int16_t f1, int16_t f2, bool aretesVisibles) {
    return Ajouter<R>([&](R* r) {
      r->IRaccord0(&base, nullptr, pere, mere, f1, f2);
      r->SetFlag(kRaccordAretesVisibles, aretesVisibles);
    });
  }
  uint32_t MultiFace(uint32_t bloc, int16_t face) {
    return Ajouter<MultiFaceEssai>([&](MultiFaceEssai* m) {
      m->SetIDPere(bloc);
      m->fTypeMF = face;
      m->FlagON(kElemTardif);
    });
  }
  ElemBase* E(uint32_t id) { return base.GetElemBase(id); }
  BlocEssai* Bl(uint32_t id) { return B(E(id)); }

  BaseDD base;
  BlocsEssai blocs_;
};

// The generic form makes straight joints; T and L joints go through their own initialisers.
template <>
uint32_t RaccordTest::Joint<RaccordT>(uint32_t pere, uint32_t mere, int16_t f1, int16_t f2,
                                      bool visibles) {
  return Ajouter<RaccordT>([&](RaccordT* r) {
    r->IRaccordT(&base, nullptr, pere, mere, f1, f2);
    r->SetFlag(kRaccordAretesVisibles, visibles);
  });
}
template <>
uint32_t RaccordTest::Joint<RaccordL>(uint32_t pere, uint32_t mere, int16_t f1, int16_t f2,
                                      bool visibles) {
  return Ajouter<RaccordL>([&](RaccordL* r) {
    r->IRaccordL(&base, nullptr, pere, mere, f1, f2);
    r->SetFlag(kRaccordAretesVisibles, visibles);
  });
}

TEST_F(RaccordTest, JointIsNeverShownNorPickedAndAnswersNothing) {
  const uint32_t a = Bloc();
  const uint32_t b = Bloc();
  const uint32_t j = Joint<RaccordT>(a, b, 1, 3, false);
  ElemBase* r = E(j);
  EXPECT_EQ(r->GetFlag() & 0x7E2, 0u);
  EXPECT_EQ(r->GetIDPere(), a);
  EXPECT_EQ(r->GetIDMere(), b);
  EXPECT_EQ(r->GetCouleur(1), 0u);
  XPoint3 min, max;
  EXPECT_FALSE(r->GetEncombrement(&min, &max));
  EXPECT_EQ(r->DistPtElem(&min), 2147483647.0);
  EXPECT_EQ(r->ModifierElem(nullptr, 0), 1);
  EXPECT_EQ(r->GetHistoriquePos(),
            reinterpret_cast<Historique*>(reinterpret_cast<char*>(r) + sizeof(RaccordT)));
}

// Each kind is written as the 78-byte header and two shorts, and read back through the table of
// type codes into its own class: a straight joint stays straight (code 18), code 16 is a T joint.
TEST_F(RaccordTest, RecordsRoundTripThroughTheTypeTable) {
  const uint32_t a = Bloc();
  const uint32_t b = Bloc();
  struct Cas {
    uint32_t id;
    uint32_t code;
    const char* nom;
  };
  const Cas cas[] = {
      {Joint<Raccord0>(a, b, 2, 0, true), 18, "Raccord0"},
      {Joint<RaccordT>(a, b, 3, 1, false), 16, "RaccordT"},
      {Joint<RaccordL>(a, b, 513, 3, false), 15, "RaccordL"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ElemRelation* r = static_cast<ElemRelation*>(E(c.id));
    int32_t taille = 0;
    r->DoNeedDiskSpace(taille);
    EXPECT_EQ(taille, 82);

    std::vector<uint8_t> bytes;
    TKivFile f;
    f.SpecifyMemory(&bytes);
    ASSERT_EQ(f.OpenDataFork(kPermReadWrite), 0);
    ASSERT_EQ(r->WriteElemBase(&f), 0);
    ASSERT_EQ(f.CloseDataFork(), 0);
    ASSERT_EQ(bytes.size(), 82u);
    uint32_t code = 0, disque = 0, memoire = 0;
    std::memcpy(&code, &bytes[0], 4);
    std::memcpy(&disque, &bytes[4], 4);
    std::memcpy(&memoire, &bytes[8], 4);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(disque, 74u);
    EXPECT_EQ(memoire, 156u);
    EXPECT_EQ(bytes[78] | bytes[79] << 8, r->GetFace1());
    EXPECT_EQ(bytes[80] | bytes[81] << 8, r->GetFace2());

    alignas(8) unsigned char place[512] = {};
    ElemBase* lu = ConstruireElem(place, code);
    ASSERT_NE(lu, nullptr);
    TKivFile g;
    g.SpecifyMemory(&bytes);
    ASSERT_EQ(g.OpenDataFork(kPermRead), 0);
    ASSERT_EQ(g.SetDataMark(12, kMarkFromStart), 0);
    EXPECT_EQ(LireElem(lu, code, &g), 0);
    g.CloseDataFork();
    EXPECT_EQ(lu->GetType(), c.code);
    char nom[32] = {};
    lu->GetName(nom);
    EXPECT_STREQ(nom, c.nom);
    const ElemRelation* rl = static_cast<ElemRelation*>(lu);
    EXPECT_EQ(rl->GetFace1(), r->GetFace1());
    EXPECT_EQ(rl->GetFace2(), r->GetFace2());
    EXPECT_EQ(rl->GetIDPere(), a);
    EXPECT_EQ(rl->GetIDMere(), b);
    EXPECT_EQ(TailleMemoireDepuisFichier(code, memoire), lu->GetTaille());
    lu->~ElemBase();
  }
}

TEST(RaccordAretes, EdgeBitsOfEachFace) {
  struct Cas {
    int16_t face;
    uint32_t bits;
  };
  const Cas cas[] = {{0, 0x131}, {1, 0x262}, {3, 0x898}, {4, 0xF}, {5, 0xF00}, {6, 0}, {-1, 0}};
  for (const Cas& c : cas) EXPECT_EQ(AretesFaceBloc(c.face), c.bits) << c.face;
}

TEST_F(RaccordTest, StraightAndTJointsHideFaceTwoOfTheMere) {
  const uint32_t a = Bloc();
  const uint32_t b = Bloc();
  const uint32_t zero = Joint<Raccord0>(a, b, 1, 2, false);
  const uint32_t t = Joint<RaccordT>(a, b, 1, 5, false);
  const uint32_t garde = Joint<Raccord0>(a, b, 1, 0, true);

  E(a)->FlagOFF(kElemModifie);
  EXPECT_EQ(E(zero)->ExecuteHistos(), 0);
  EXPECT_EQ(Bl(b)->fVisibilite, 0x3FFFFu & ~0x4C4u);  // face 2: edges 2, 10, verticals 2 and 3
  EXPECT_EQ(Bl(a)->fVisibilite, 0x3FFFFu);
  EXPECT_TRUE(E(a)->Is(kElemModifie));
  EXPECT_EQ(Bl(a)->fNbAjustes, 0);

  EXPECT_EQ(E(t)->ExecuteHistos(), 0);
  EXPECT_EQ(Bl(a)->fNbAjustes, 1);
  EXPECT_EQ(Bl(b)->fVisibilite & 0xF00, 0u);

  Bl(b)->fVisibilite = 0x3FFFF;
  EXPECT_EQ(E(garde)->ExecuteHistos(), 0);
  EXPECT_EQ(Bl(b)->fVisibilite, 0x3FFFFu);
}

TEST_F(RaccordTest, FailedOrOrphanTJointLeavesTheMereVisible) {
  const uint32_t a = Bloc();
  const uint32_t b = Bloc();
  const uint32_t t = Joint<RaccordT>(a, b, 1, 3, false);
  const uint32_t orphelin = Joint<RaccordT>(a, 99, 1, 3, false);
  gIntersectionReussit = false;
  EXPECT_EQ(E(t)->ExecuteHistos(), -1);
  EXPECT_EQ(Bl(b)->fVisibilite, 0x3FFFFu);
  gIntersectionReussit = true;
  EXPECT_EQ(E(orphelin)->ExecuteHistos(), -1);
  EXPECT_EQ(Bl(a)->fNbAjustes, 0);
}

TEST_F(RaccordTest, LJointTrimsBothBlocksAndKeepsTheUpdatedFaces) {
  const uint32_t a = Bloc();
  const uint32_t b = Bloc();
  const uint32_t l = Joint<RaccordL>(a, b, 1, 3, false);
  EXPECT_EQ(E(l)->ExecuteHistos(), 0);
  EXPECT_EQ(static_cast<ElemRelation*>(E(l))->GetFace1(), 1 + 512);
  EXPECT_EQ(Bl(a)->fNbAjustes, 1);
  EXPECT_EQ(Bl(b)->fNbAjustes, 1);
  EXPECT_EQ(Bl(a)->fVisibilite, 0x3FFFFu & ~AretesFaceBloc(1));  // low byte of the face word
  EXPECT_EQ(Bl(b)->fVisibilite, 0x3FFFFu & ~AretesFaceBloc(3));
  EXPECT_TRUE(E(b)->Is(kElemModifie));

  gIntersectionReussit = false;
  Bl(a)->fVisibilite = 0x3FFFF;
  EXPECT_EQ(E(l)->ExecuteHistos(), -1);
  EXPECT_EQ(Bl(a)->fVisibilite, 0x3FFFFu);
}

// Two L joints end on face 3 of the same mere; its multi-face goes only with the last of them.
TEST_F(RaccordTest, KillingAJointSparesAMultiFaceAnotherJointStillUses) {
  const uint32_t a = Bloc();
  const uint32_t c = Bloc();
  const uint32_t m = Bloc();
  const uint32_t l1 = Joint<RaccordL>(a, m, 1 + 512, 3, false);
  const uint32_t l2 = Joint<RaccordL>(c, m, 1 + 512, 3, false);
  const uint32_t mfA = MultiFace(a, 1);
  const uint32_t mfM = MultiFace(m, 3);
  Bl(m)->fVisibilite = 0;

  E(l1)->Tuer(7);
  EXPECT_TRUE(E(l1)->Is(kElemTue));
  EXPECT_EQ(E(l1)->GetDeces(), 7u);
  EXPECT_TRUE(E(mfA)->Is(kElemTue));   // no other joint on face 1 of a
  EXPECT_FALSE(E(mfM)->Is(kElemTue));  // l2 still ends on face 3 of m
  EXPECT_EQ(Bl(m)->fVisibilite, AretesFaceBloc(1) | AretesFaceBloc(3));

  E(l2)->Tuer(8);
  EXPECT_TRUE(E(mfM)->Is(kElemTue));
  EXPECT_EQ(E(mfM)->GetDeces(), 8u);
}

// A straight joint also keeps the multi-face of its face alive when a T joint on it goes.
TEST_F(RaccordTest, StraightJointCountsAsAUserOfItsFace) {
  const uint32_t a = Bloc();
  const uint32_t b = Bloc();
  const uint32_t m = Bloc();
  const uint32_t t = Joint<RaccordT>(a, m, 1, 2, false);
  Joint<Raccord0>(b, m, 3, 2, true);
  const uint32_t mf = MultiFace(m, 2);
  E(t)->Tuer(3);
  EXPECT_FALSE(E(mf)->Is(kElemTue));
}

TEST_F(RaccordTest, BlockLookUpsFindStraightJointsUnderTheirOwnCode) {
  const uint32_t a = Bloc();
  const uint32_t b = Bloc();
  const uint32_t c = Bloc();
  const uint32_t zero = Joint<Raccord0>(a, b, 2, 0, true);
  const uint32_t t = Joint<RaccordT>(c, a, 1, 3, false);
  const uint32_t l = Joint<RaccordL>(c, a, 3, 1 + 512, false);

  ElemBase* trouve = nullptr;
  EXPECT_EQ(GetEnfantRaccord(E(a), 2, &trouve, 0), kTypeRaccord0);
  EXPECT_EQ(trouve->GetID(), zero);
  EXPECT_EQ(GetEnfantRaccord(E(b), 0, &trouve, 0), 0u);  // only the mere of a straight joint
  EXPECT_EQ(GetEnfantRaccord(E(b), 0, &trouve, 1), kTypeRaccord0);
  EXPECT_EQ(GetEnfantRaccord(E(a), 3, &trouve, 0), 0u);  // only the mere of a T joint
  EXPECT_EQ(GetEnfantRaccord(E(a), 3, &trouve, 1), kTypeRaccordT);
  EXPECT_EQ(trouve->GetID(), t);
  EXPECT_EQ(GetEnfantRaccord(E(a), 1, &trouve, 0), kTypeRaccordL);  // L joints: either side
  EXPECT_EQ(trouve->GetID(), l);

  // A second straight joint on the same faces is refused with message 326.
  EXPECT_TRUE(ExisteEnfantRaccord0(E(a), 2, b, 0));
  EXPECT_FALSE(ExisteEnfantRaccord0(E(a), 2, b, 1));
  EXPECT_FALSE(ExisteEnfantRaccord0(E(a), 2, c, 0));
  EXPECT_FALSE(ExisteEnfantRaccord0(E(b), 0, a, 2));
  gMess = new ResSTR(1999);
  EXPECT_STRNE(GetKivMessage(326), ResSTR::fUndefined);
  EXPECT_GT(std::strlen(GetKivMessage(326)), 0u);
  delete gMess;
  gMess = nullptr;
}

}  // namespace
