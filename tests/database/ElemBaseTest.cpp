// Tests of the element root on small databases built here: the header and flags of a new element,
// family chains under kill, revive and rebuild, use counts and compaction renumbering, layers and
// drawings taken from the pere, history replay through its scratch copy, family cloning with the
// history remapped, the 78-byte record header byte for byte, and the root's snapping answers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "database/BaseDD.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "database/ServicesEssai.h"
#include "foundation/TKivFile.h"
#include "geometry/XDroite.h"
#include "geometry/XPlan.h"
#include "params/ElemParam.h"
#include "platform/Memory.h"

namespace {

constexpr uint32_t kCodeEssai = 0x7A;
constexpr uint32_t kTailleOrigineEssai = 120;  // class size of the test element in the old layout

// A test element: a point and a segment list of its own, its history after the class part, and a
// replay that moves its point onto its first construction point (or fails on demand).
class ElemPointSegments : public ElemBase {
 public:
  ElemPointSegments() { SetTaille(sizeof(ElemPointSegments)); }
  uint32_t GetType() const override { return kCodeEssai; }
  Historique* GetHistoriquePos() override {
    return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(ElemPointSegments));
  }
  int16_t ExecuteHisto(Historique* h) override {
    ++fNbReplay;
    if (fEchec) return -1;
    if (h->GetNbPntC() > 0) h->GetPt(&fPoint, 1, GetBase());
    return 0;
  }
  int16_t GetPt(XPoint3* out, uint32_t i) const override {
    if (i != 0) return -1;
    *out = fPoint;
    return 0;
  }
  uint32_t GetNbSegment() const override { return fNbSeg; }
  void GetSegment(uint32_t i, XPoint3& a, XPoint3& b) const override {
    a = fSeg[i][0];
    b = fSeg[i][1];
  }

  XPoint3 fPoint;
  XPoint3 fSeg[2][2];
  uint32_t fNbSeg = 0;
  int32_t fNbReplay = 0;
  bool fEchec = false;
};

struct RefPntC {
  uint32_t id1;
  uint32_t id2;
  PntCType type = eSommet;
};

class ElemBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 0), 0);
    ASSERT_EQ(ElemBase::InitCloneTable(), 0);
    EnregistrerTypeElem<ElemPointSegments>(kCodeEssai, kTailleOrigineEssai);
  }
  void TearDown() override {
    base.Unlock();
    ElemBase::AtExit();
  }

  // Adds a test element with the given owners and references (a history of function 77 with
  // `params` parameters when there are references or parameters), links it into its owners'
  // chains, and returns its ID.
  uint32_t Ajouter(uint32_t pere = 0, uint32_t mere = 0, std::vector<RefPntC> refs = {},
                   uint32_t params = 0, XPoint3 point = XPoint3(1, 2, 3)) {
    const bool hist = !refs.empty() || params != 0;
    const uint32_t n = static_cast<uint32_t>(refs.size());
    const uint32_t taille =
        sizeof(ElemPointSegments) + (hist ? Historique::GetTaille(n, params) : 0);
    void* place = base.GetNouveau(taille);
    EXPECT_NE(place, nullptr);
    ElemPointSegments* e = new (place) ElemPointSegments;
    e->IElemBase(&base, nullptr);
    e->SetTaille(taille);
    e->SetTailleMax(taille);
    e->SetIDPere(pere);
    e->SetIDMere(mere);
    e->fPoint = point;
    if (hist) {
      Historique* h = nullptr;
      EXPECT_EQ(e->GetNewHistorique(&h, 77, n, params), 0);
      for (uint32_t i = 0; i < n; ++i) {
        PntC p;
        XPoint3 ici(10.0 * (i + 1), 0, 0);
        p.Init(refs[i].type, &ici, refs[i].id1, 0, refs[i].id2, 0);
        h->SetPntC(p, i + 1);
      }
      for (uint32_t j = 1; j <= params; ++j) h->SetParam(0.5 * j, j);
    }
    EXPECT_EQ(base.AjouterElement(e, 0, 0), 0);
    const uint32_t id = e->GetID();
    e->ClnMajFrere();  // append to the owners' chains
    base.Unlock();
    return id;
  }

  ElemPointSegments* E(uint32_t id) {
    return static_cast<ElemPointSegments*>(base.GetElemBase(id));
  }

  // IDs of the children chain of an element.
  std::vector<uint32_t> Chaine(uint32_t id) {
    std::vector<uint32_t> ids;
    ElemBase* owner = E(id);
    for (ElemBase* c = owner->GetFirstEnfant(); c != nullptr && ids.size() < 50;
         c = owner->GetNextEnfant(c))
      ids.push_back(c->GetID());
    return ids;
  }

  BaseDD base;
};

using Ids = std::vector<uint32_t>;

TEST_F(ElemBaseTest, NewElementHasDefaultFlagsAndBirthStep) {
  base.SetNOFonc(12);
  ElemParam param;
  param.fCalque.Set(2);
  param.fReference.Set(-7);
  param.fNumPlan.Set(9);
  param.fOption1 = 3;
  param.fOption2 = 4;
  param.fDessins.SetON(5);
  ElemPointSegments e;
  EXPECT_EQ(e.GetTaille(), sizeof(ElemPointSegments));
  EXPECT_EQ(e.GetDrawingFlagPtr()->GetFlag(0), 1u);  // drawing 1 only
  e.IElemBase(&base, &param);
  EXPECT_EQ(e.GetFlag(), 0x697F2u);
  EXPECT_EQ(e.GetNaissance(), 12u);
  EXPECT_EQ(e.GetDeces(), 0u);
  EXPECT_TRUE(e.Is(kElemAffichable));
  EXPECT_FALSE(e.Is(kElemSelectEditable));
  e.FlagON(kElemSelect);
  EXPECT_TRUE(e.Is(kElemSelectEditable));
  EXPECT_EQ(e.GetCalquePropre(), 2);
  EXPECT_EQ(e.GetReference(), -7);
  EXPECT_EQ(e.GetNumPlan(), 9u);
  EXPECT_TRUE(e.GetDrawingFlagPtr()->IsOn(5));

  ElemParam back;
  e.GetVElemParam(&back);
  EXPECT_EQ(back.fCalque.GetValeur(), 2);
  EXPECT_EQ(back.fReference.GetValeur(), -7);
  EXPECT_EQ(back.fNumPlan.GetValeur(), 9u);
  EXPECT_EQ(back.fOption1, 3);
  EXPECT_EQ(back.fOption2, 4);
  EXPECT_TRUE(back.fDessins.IsOn(5));

  ElemPointSegments copie;
  e.SetIndexGL(5);
  e.SetIndexGreenGL(6);
  copie = e;
  EXPECT_EQ(copie.GetFlag(), e.GetFlag());
  EXPECT_EQ(copie.GetIndexGL(), 0u);
  EXPECT_EQ(copie.GetIndexGreenGL(), 0u);
  e.SetIndexGL(0);
  e.SetIndexGreenGL(0);
}

TEST_F(ElemBaseTest, KillUnlinksReviveDoesNotRebuildDoes) {
  const uint32_t p = Ajouter();
  const uint32_t a = Ajouter(p);
  const uint32_t b = Ajouter(p);
  const uint32_t c = Ajouter(p);
  EXPECT_EQ(Chaine(p), (Ids{a, b, c}));
  EXPECT_EQ(E(p)->GetLastEnfantID(), c);
  EXPECT_EQ(E(p)->GetNbElemFamille(), 4u);

  E(b)->Tuer(0);
  EXPECT_TRUE(E(b)->Is(kElemTue));
  EXPECT_FALSE(E(b)->Is(kElemVivant));
  EXPECT_TRUE(E(b)->Is(kElemModifie));
  EXPECT_EQ(Chaine(p), (Ids{a, c}));
  EXPECT_EQ(E(b)->GetIDPere(), p);  // its own links stay

  E(b)->Ressuciter();
  EXPECT_TRUE(E(b)->Is(kElemVivant));
  EXPECT_EQ(Chaine(p), (Ids{a, c}));
  E(p)->MiseAJourFamille(0);
  EXPECT_EQ(Chaine(p), (Ids{a, b, c}));

  // Killing the first child moves the chain's head; a death step keeps it out of a rebuild.
  E(a)->Tuer(8);
  EXPECT_EQ(E(a)->GetDeces(), 8u);
  EXPECT_EQ(Chaine(p), (Ids{b, c}));
  E(p)->MiseAJourFamille(0);
  EXPECT_EQ(Chaine(p), (Ids{b, c}));
}

TEST_F(ElemBaseTest, ChildOfTwoOwnersLeavesBothChainsIntact) {
  const uint32_t p = Ajouter();
  const uint32_t m = Ajouter();
  const uint32_t a = Ajouter(p);
  const uint32_t j = Ajouter(p, m);  // a joint between p and m
  const uint32_t k = Ajouter(m);
  const uint32_t x = Ajouter(p, m);
  const uint32_t self = Ajouter(k, k);  // same element as pere and mere: once in its chain
  EXPECT_EQ(Chaine(p), (Ids{a, j, x}));
  EXPECT_EQ(Chaine(m), (Ids{j, k, x}));
  EXPECT_EQ(Chaine(k), (Ids{self}));

  E(j)->Tuer(0);
  EXPECT_EQ(Chaine(p), (Ids{a, x}));
  EXPECT_EQ(Chaine(m), (Ids{k, x}));
  E(self)->Tuer(0);
  EXPECT_EQ(Chaine(k), Ids{});

  // A full rebuild lists the living children in ID order again.
  E(j)->Ressuciter();
  E(p)->MiseAJourFamille(1);
  EXPECT_EQ(Chaine(p), (Ids{a, j, x}));
  EXPECT_EQ(Chaine(m), (Ids{j, k, x}));
}

TEST_F(ElemBaseTest, KillFamilyStampsEveryMemberOnce) {
  const uint32_t p = Ajouter();
  const uint32_t a = Ajouter(p);
  const uint32_t aa = Ajouter(a);
  const uint32_t b = Ajouter(p);
  E(p)->TuerFamille(4);
  for (uint32_t id : {p, a, aa, b}) {
    EXPECT_TRUE(E(id)->Is(kElemTue)) << id;
    EXPECT_EQ(E(id)->GetDeces(), 4u) << id;
  }
  E(p)->TuerFamille(9);  // already killed: nothing is stamped again
  EXPECT_EQ(E(aa)->GetDeces(), 4u);
}

TEST_F(ElemBaseTest, UseCountsFollowHistoryReferencesAndKills) {
  const uint32_t u = Ajouter();
  const uint32_t v = Ajouter();
  const uint32_t r = Ajouter(0, 0, {{u, u, eIntersection}, {v, 0}});
  EXPECT_EQ(E(u)->GetNbUtilisation(), 2);
  EXPECT_EQ(E(v)->GetNbUtilisation(), 1);

  E(v)->Tuer(3);
  EXPECT_FALSE(E(v)->EstEffacable());  // still used by r
  EXPECT_TRUE(E(v)->EstAffichable());
  E(r)->Tuer(3);
  EXPECT_EQ(E(u)->GetNbUtilisation(), 0);
  EXPECT_EQ(E(v)->GetNbUtilisation(), 0);
  EXPECT_TRUE(E(v)->EstEffacable());
  EXPECT_FALSE(E(u)->EstEffacable());  // not killed
}

TEST_F(ElemBaseTest, CutElementFreesLaterReferencesToIt) {
  const uint32_t u = Ajouter();
  const uint32_t r = Ajouter(0, 0, {{u, 0}, {0, u, eIntersection}});
  E(u)->EffaceUtilisation();
  Historique* h = nullptr;
  ASSERT_EQ(E(r)->GetHistorique(&h), 0);
  for (uint32_t i = 1; i <= 2; ++i) {
    PntC* p = nullptr;
    ASSERT_EQ(h->GetPntCPtr(&p, i), 0);
    EXPECT_TRUE(p->ALaVole());
    EXPECT_EQ(p->GetId1() + p->GetId2(), 0u);
  }
}

TEST_F(ElemBaseTest, CompactionRenumbersLinksAndReferences) {
  const uint32_t e1 = Ajouter();
  const uint32_t e2 = Ajouter();
  const uint32_t e3 = Ajouter();
  const uint32_t e4 = Ajouter(e3);
  const uint32_t e5 = Ajouter(e3, 0, {{e2, e4}, {e3, 0}});
  ASSERT_EQ(e5, 5u);
  E(e2)->SetNbUtilisation(0);  // nothing keeps 2 any more
  E(e2)->Tuer(2);
  EXPECT_GT(base.Compacter(), 0);
  ASSERT_EQ(base.GetNbElem(), 4u);
  ElemPointSegments* n4 = E(4);  // formerly 5
  EXPECT_EQ(n4->GetID(), 4u);
  EXPECT_EQ(n4->GetIDPere(), 2u);
  EXPECT_EQ(E(2)->GetIDFils(), 3u);
  EXPECT_EQ(E(3)->GetIDFrereP(), 4u);
  Historique* h = nullptr;
  ASSERT_EQ(n4->GetHistorique(&h), 0);
  PntC* p = nullptr;
  ASSERT_EQ(h->GetPntCPtr(&p, 1), 0);
  EXPECT_EQ(p->GetId1(), 0u);  // named the discarded element
  EXPECT_EQ(p->GetId2(), 3u);
  ASSERT_EQ(h->GetPntCPtr(&p, 2), 0);
  EXPECT_EQ(p->GetId1(), 2u);
  EXPECT_EQ(E(1)->GetID(), e1);
}

TEST_F(ElemBaseTest, LayerAndDrawingsComeFromThePere) {
  const uint32_t p = Ajouter();
  const uint32_t a = Ajouter(p);
  const uint32_t aa = Ajouter(a);
  E(p)->SetCalque(2);
  E(a)->SetCalque(1);
  E(aa)->SetCalque(1);
  E(p)->SetDrawingFlag(7, true);
  E(aa)->SetDrawingFlag(1, false);
  EXPECT_EQ(E(aa)->GetCalque(), 2);
  EXPECT_EQ(E(aa)->GetCalquePropre(), 1);
  const DFlag d = E(aa)->GetDrawingFlag();
  EXPECT_TRUE(d.IsOn(7));
  EXPECT_TRUE(d.IsOn(1));

  E(p)->SetDrawingFlagFamille(9, true);
  EXPECT_TRUE(E(aa)->GetDrawingFlagPtr()->IsOn(9));
  E(p)->SetCalqueFamille(1);
  EXPECT_EQ(E(a)->GetCalquePropre(), 1);

  // The prosthesis form reaches the children only from a late element.
  E(p)->SetCalqueProthese(2);
  EXPECT_EQ(E(p)->GetCalquePropre(), 2);
  EXPECT_EQ(E(a)->GetCalquePropre(), 1);
  E(p)->FlagON(kElemTardif);
  E(p)->SetCalqueProthese(2);
  EXPECT_EQ(E(a)->GetCalquePropre(), 2);
  EXPECT_EQ(E(aa)->GetCalquePropre(), 1);  // a is not late
}

TEST_F(ElemBaseTest, LayerStateSetsVisibleAndEditableBits) {
  LCalque* layers = base.GetListeCalque();
  ASSERT_NE(layers, nullptr);
  const uint32_t id = Ajouter();
  struct Cas {
    int16_t state;
    uint16_t layer;
    bool visible, editable;
  };
  const uint16_t absent = static_cast<uint16_t>(layers->GetNbElem() + 5);
  for (const Cas& c : {Cas{3, 1, false, false}, Cas{2, 1, true, false}, Cas{1, 1, true, true},
                       Cas{3, absent, true, true}}) {
    layers->GetCalque(1)->SetState(c.state);
    layers->Unlock();
    E(id)->FlagON(kElemSelect);
    E(id)->FlagOFF(kElemCalqueVisible | kElemCalqueEditable);
    E(id)->SetCalque(c.layer);
    EXPECT_EQ(E(id)->Is(kElemCalqueVisible), c.visible) << c.state;
    EXPECT_EQ(E(id)->Is(kElemCalqueEditable), c.editable) << c.state;
    EXPECT_EQ(E(id)->Is(kElemSelect), c.state == 1 || c.layer == absent) << c.state;
  }
  EXPECT_FALSE(layers->IsLocked());
}

TEST_F(ElemBaseTest, ReplayRestoresHistoryOrDropsItOnFailure) {
  const uint32_t u = Ajouter(0, 0, {}, 0, XPoint3(4, 5, 6));
  const uint32_t r = Ajouter(0, 0, {{u, 0}}, 3);
  ElemPointSegments* e = E(r);
  EXPECT_EQ(e->GetTailleHistorique(), 12u + 68u + 24u);
  EXPECT_EQ(e->ExecuteHistos(), 0);
  EXPECT_EQ(e->fPoint, XPoint3(4, 5, 6));
  EXPECT_TRUE(e->HasHistorique());
  Historique* h = nullptr;
  ASSERT_EQ(e->GetHistorique(&h), 0);
  double v = 0;
  EXPECT_EQ(h->GetParam(&v, 3), 0);
  EXPECT_EQ(v, 1.5);
  EXPECT_EQ(h->GetNumFonction(), 77u);

  e->fEchec = true;
  EXPECT_EQ(e->ExecuteHistos(), -1);
  EXPECT_FALSE(e->HasHistorique());
  EXPECT_EQ(e->GetTailleHistorique(), 0u);
  EXPECT_EQ(e->ExecuteHistos(), 0);  // nothing left to replay
  EXPECT_EQ(e->fNbReplay, 2);
}

TEST_F(ElemBaseTest, LargeHistoryReplaysThroughATemporaryBlock) {
  const uint32_t u = Ajouter(0, 0, {}, 0, XPoint3(7, 8, 9));
  // 12 + 68 + 8 * 870 = 7040 bytes, above the stack copy.
  const uint32_t r = Ajouter(0, 0, {{u, 0}}, 870);
  ElemPointSegments* e = E(r);
  ASSERT_GT(e->GetTailleHistorique(), 6876u);
  EXPECT_EQ(e->ExecuteHistos(), 0);
  EXPECT_EQ(e->fPoint, XPoint3(7, 8, 9));
  Historique* h = nullptr;
  ASSERT_EQ(e->GetHistorique(&h), 0);
  double v = 0;
  EXPECT_EQ(h->GetParam(&v, 870), 0);
  EXPECT_EQ(v, 435.0);
}

TEST_F(ElemBaseTest, DroppingHistoriesSparesLateElementsAndReleasesUses) {
  const uint32_t u = Ajouter();
  const uint32_t p = Ajouter(0, 0, {{u, 0}});
  const uint32_t c = Ajouter(p, 0, {{u, 0}});
  const uint32_t late = Ajouter(p, 0, {{u, 0}});
  E(late)->FlagON(kElemTardif);
  EXPECT_EQ(E(u)->GetNbUtilisation(), 3);
  E(p)->EffaceHist(5);
  EXPECT_FALSE(E(p)->HasHistorique());
  EXPECT_FALSE(E(c)->HasHistorique());
  EXPECT_TRUE(E(late)->HasHistorique());
  EXPECT_EQ(E(u)->GetNbUtilisation(), 1);
  EXPECT_GT(E(p)->GetTaille(), sizeof(ElemPointSegments));  // the record is not shortened

  E(c)->EffaceHistorique(sizeof(ElemPointSegments));
  EXPECT_EQ(E(c)->GetTaille(), sizeof(ElemPointSegments));
}

// Duplication inside one database in the order the database drives it.
TEST_F(ElemBaseTest, CloneOfAFamilyRemapsOwnersAndReferences) {
  const uint32_t outside = Ajouter(0, 0, {}, 0, XPoint3(50, 0, 0));
  const uint32_t p = Ajouter();
  const uint32_t a = Ajouter(p, 0, {{p, 0}, {outside, 0}});
  const uint32_t j = Ajouter(p, outside);  // its second owner stays behind
  const uint32_t nb = base.GetNbElem();

  ElemBase::EmptyCloneTable();
  for (uint32_t i = 1; i <= nb; ++i) ElemBase::ClnAjouter();
  E(p)->FlagON(kElemSelect);
  E(p)->ClnMarquerFamille();
  EXPECT_TRUE(E(a)->IsClnMarquer());
  EXPECT_TRUE(E(j)->IsClnMarquer());
  EXPECT_FALSE(E(outside)->IsClnMarquer());
  for (uint32_t i = 1; i <= nb; ++i) E(i)->ClnVerifier(1);
  EXPECT_FALSE(E(j)->IsClnMarquer());  // the root allows no clone without both owners
  for (uint32_t i = 1; i <= nb; ++i) {
    base.Unlock();
    if (E(i)->IsClnMarquer()) {
      EXPECT_EQ(E(i)->Cln(&base, 0), 0) << i;
    }
  }
  base.Unlock();
  ASSERT_EQ(base.GetNbElem(), nb + 2);
  for (uint32_t i = nb + 1; i <= base.GetNbElem(); ++i) E(i)->ClnMajParent();
  for (uint32_t i = nb + 1; i <= base.GetNbElem(); ++i) E(i)->ClnMajFrere();
  ElemBase::UnlockCloneTable();

  const uint32_t p2 = nb + 1, a2 = nb + 2;
  EXPECT_EQ(E(a2)->GetIDPere(), p2);
  EXPECT_EQ(Chaine(p2), (Ids{a2}));
  EXPECT_EQ(Chaine(p), (Ids{a, j}));
  EXPECT_EQ(E(a2)->GetBase(), &base);
  EXPECT_TRUE(E(a2)->Is(kElemModifie));
  Historique* h = nullptr;
  ASSERT_EQ(E(a2)->GetHistorique(&h), 0);
  PntC* pc = nullptr;
  ASSERT_EQ(h->GetPntCPtr(&pc, 1), 0);
  EXPECT_EQ(pc->GetId1(), p2);
  ASSERT_EQ(h->GetPntCPtr(&pc, 2), 0);
  EXPECT_TRUE(pc->ALaVole());  // its element was not cloned: a free point where it resolved
  XPoint3 ici;
  pc->GetPt(&ici, &base);
  EXPECT_EQ(ici, XPoint3(50, 0, 0));
  // The clone's references count as uses of the copy.
  EXPECT_EQ(E(p2)->GetNbUtilisation(), 1);
}

TEST_F(ElemBaseTest, CloneFailsWithoutRoom) {
  const uint32_t a = Ajouter(0, 0, {}, 4000);  // 32 KB of parameters
  BaseDD cible;
  ASSERT_EQ(cible.IBaseDD(nullptr, 0, 0), 0);
  ElemBase::EmptyCloneTable();
  ElemBase::ClnAjouter();
  {
    platform::ScopedAllocationLimit plein(0);
    EXPECT_NE(E(a)->Cln(&cible, 0), 0);
  }
  EXPECT_EQ(cible.GetNbElem(), 0u);
  const EntreeClone* entree = static_cast<EntreeClone*>(ElemBase::gCloneTable->GetElement(1));
  EXPECT_EQ(entree->fNouvelID, 0u);
  ElemBase::UnlockCloneTable();
}

// The 78-byte header: offsets and widths in little-endian, the sizes from the type table.
TEST_F(ElemBaseTest, RecordHeaderIsWrittenFieldByFieldAndReadBack) {
  const uint32_t p = Ajouter();
  const uint32_t u = Ajouter(p);
  const uint32_t r = Ajouter(p, u, {{u, 0}}, 2);
  ElemPointSegments* e = E(r);
  e->SetCalque(3);
  e->SetNumPlan(0x01020304);
  e->SetReference(-2);
  e->SetNaissance(11);
  e->SetDeces(13);
  e->GetDrawingFlagPtr()->SetON(128);

  std::vector<uint8_t> bytes;
  TKivFile f;
  f.SpecifyMemory(&bytes);
  ASSERT_EQ(f.OpenDataFork(kPermReadWrite), 0);
  ASSERT_EQ(e->WriteElemBase(&f), 0);
  ASSERT_EQ(f.CloseDataFork(), 0);

  const uint32_t hist = 12 + 68 + 16;
  ASSERT_EQ(bytes.size(), 78u + hist);
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                 static_cast<uint32_t>(bytes[at + 3]) << 24);
  };
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
  EXPECT_EQ(u32(0), kCodeEssai);
  EXPECT_EQ(u32(4), 78u + hist - 8);
  EXPECT_EQ(u32(8), kTailleOrigineEssai + hist);
  EXPECT_EQ(u16(12), 3);
  EXPECT_EQ(u32(14), 0x01020304u);
  EXPECT_EQ(u32(18), p);
  EXPECT_EQ(u32(22), 0u);
  EXPECT_EQ(u32(26), u);
  EXPECT_EQ(u32(30), 0u);
  EXPECT_EQ(u32(34), 0u);
  EXPECT_EQ(u32(38), 0u);
  EXPECT_EQ(u16(42), 0);
  EXPECT_EQ(u32(44), e->GetFlag());
  EXPECT_EQ(u32(48), 11u);
  EXPECT_EQ(u32(52), 13u);
  EXPECT_EQ(u32(58), 0xFFFFFFFEu);
  EXPECT_EQ(u32(62), 1u);
  EXPECT_EQ(u32(74), 0x80000000u);
  EXPECT_EQ(u32(78), 1u);  // history: one construction point
  EXPECT_EQ(u32(82), 77u);

  // Reading takes everything after the three leading longs, then the history in place.
  const uint32_t taille = TailleMemoireDepuisFichier(kCodeEssai, u32(8));
  EXPECT_EQ(taille, e->GetTaille());
  alignas(8) unsigned char place[1024] = {};
  ElemBase* lu = ConstruireElem(place, kCodeEssai);
  ASSERT_NE(lu, nullptr);
  TKivFile g;
  g.SpecifyMemory(&bytes);
  ASSERT_EQ(g.OpenDataFork(kPermRead), 0);
  ASSERT_EQ(g.SetDataMark(12, kMarkFromStart), 0);
  EXPECT_EQ(LireElem(lu, kCodeEssai, &g), 0);
  EXPECT_EQ(lu->ReadHistoriques(&g, sizeof place - sizeof(ElemPointSegments)), 0);
  g.CloseDataFork();
  EXPECT_EQ(lu->GetCalquePropre(), 3);
  EXPECT_EQ(lu->GetIDPere(), p);
  EXPECT_EQ(lu->GetIDMere(), u);
  EXPECT_EQ(lu->GetFlag(), e->GetFlag());
  EXPECT_EQ(lu->GetReference(), -2);
  EXPECT_EQ(lu->GetDeces(), 13u);
  EXPECT_EQ(*lu->GetDrawingFlagPtr(), *e->GetDrawingFlagPtr());
  EXPECT_EQ(lu->GetTailleHistorique(), hist);
  lu->~ElemBase();
}

TEST_F(ElemBaseTest, RootAnswersNoSnapAndNoBox) {
  ElemBase root;
  XPoint3 p(1, 1, 1), out(9, 9, 9);
  EXPECT_EQ(root.GetPt(&out, 0), -1);
  EXPECT_EQ(root.CoinProche(&p), 0);
  EXPECT_EQ(root.SegProche(&p, nullptr), -1);
  EXPECT_EQ(root.FaceProche(&p, nullptr, 0), -1);
  root.PointProche(&p);
  EXPECT_EQ(p, XPoint3(1, 1, 1));
  EXPECT_EQ(root.DistPtElem(&p), 2147483647.0);
  EXPECT_EQ(root.GetHistoriquePos(), nullptr);
  Historique* h = nullptr;
  EXPECT_EQ(root.GetNewHistorique(&h, 1, 0, 0), -1);  // no place for one
  EXPECT_FALSE(root.HasHistorique());
  XPoint3 centre(5, 5, 5);
  double rayon = -1;
  EXPECT_FALSE(root.GetCentreRayonEncombrement(&centre, &rayon));
  EXPECT_EQ(centre, XPoint3(0, 0, 0));
  EXPECT_EQ(rayon, 0.0);
  EXPECT_TRUE(root.EstVide());
  EXPECT_EQ(root.Edit(nullptr), 0);
}

// Installed in place of a drawing device's working plane.
// Every drawing device works on the horizontal plane through the origin.
class PlanHorizontal : public ServicesDocument {
  bool PlanTravailDessin(TDessin*, XPlan* plane) override {
    *plane = XPlan(XPoint3(0, 0, 0), XVecteur3(0, 0, 1000));
    return true;
  }
};

TEST_F(ElemBaseTest, NearestSegmentByLineOrByWorkingPlane) {
  ElemPointSegments e;
  e.fNbSeg = 2;
  e.fSeg[0][0] = XPoint3(0, 0, 0);
  e.fSeg[0][1] = XPoint3(100, 0, 0);
  e.fSeg[1][0] = XPoint3(0, 50, 0);
  e.fSeg[1][1] = XPoint3(100, 50, 0);
  XPoint3 p(500, 40, 0);  // beyond the ends: the lines count, not the segments
  EXPECT_EQ(e.SegProche(&p, nullptr), 1);
  XPoint3 q(0, 25, 0);  // equally near both: the first one stays
  EXPECT_EQ(e.SegProche(&q, nullptr), 0);

  PlanHorizontal horizontal;
  kivtest::ServicesInstalles installes(&horizontal);
  TDessin* device = reinterpret_cast<TDessin*>(&e);  // only handed to the plane function
  EXPECT_EQ(e.SegProche(&p, device), -1);            // both segments lie parallel to the plane
  e.fSeg[1][1] = XPoint3(0, 50, 100);                // the second one now crosses it at (0, 50, 0)
  EXPECT_EQ(e.SegProche(&p, device), 1);
}

// An element with a fixed box whose own line query records the line it was given.
class BoiteEssai : public ElemBase {
 public:
  bool GetEncombrement(XPoint3* min, XPoint3* max) override {
    *min = XPoint3(0, 0, 0);
    *max = XPoint3(10, 10, 10);
    return fAvecBoite;
  }
  int32_t InterBip2(XDroite& line, double* params, int32_t) override {
    fRecue = line;
    ++fNbAppels;
    params[0] = line.GetPosition(line.GetExtremG());
    return 1;
  }
  XDroite fRecue;
  int32_t fNbAppels = 0;
  bool fAvecBoite = true;
};

// The line reaches the element's own query cut down to its box, with its origin kept.
TEST_F(ElemBaseTest, LineQueryIsCutToTheBoxFirst) {
  BoiteEssai e;
  double t[4] = {};
  XDroite traverse;
  traverse.Init(XPoint3(-20, 5, 5), XPoint3(30, 5, 5));
  ASSERT_EQ(e.InterDroite2(traverse, t, 4), 1);
  EXPECT_EQ(e.fRecue.GetPoint(), XPoint3(-20, 5, 5));
  EXPECT_FALSE(e.fRecue.IsInfiniG());
  EXPECT_FALSE(e.fRecue.IsInfiniD());
  EXPECT_NEAR((e.fRecue.GetExtremG() - XPoint3(0, 5, 5)).Norme(), 0.0, 1e-9);
  EXPECT_NEAR((e.fRecue.GetExtremD() - XPoint3(10, 5, 5)).Norme(), 0.0, 1e-9);
  EXPECT_NEAR(t[0], 20.0, 1e-9);

  // A line that passes beside the box, or an element without a box, asks nothing.
  XDroite aCote;
  aCote.Init(XPoint3(-20, 15, 5), XPoint3(30, 15, 5));
  EXPECT_EQ(e.InterDroite2(aCote, t, 4), 0);
  XDroite oblique;
  oblique.Init(XPoint3(-20, 0, 5), XPoint3(0, 30, 5));
  EXPECT_EQ(e.InterDroite2(oblique, t, 4), 0);
  EXPECT_EQ(e.fNbAppels, 1);
  e.fAvecBoite = false;
  EXPECT_EQ(e.InterDroite2(traverse, t, 4), 0);
  EXPECT_EQ(e.fNbAppels, 1);
}

}  // namespace
