// The work buffer: its size from the free memory and its split, the minimum size, the scratch
// records in place, the release of retained results before the pools are reset, and release at
// exit.
#include <gtest/gtest.h>

#include "MoteurTest.h"
#include "foundation/BilanPers.h"
#include "foundation/TObject.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/EqListe.h"
#include "hiddenline/EqPers.h"
#include "hiddenline/PersGroupe.h"
#include "hiddenline/PersObj.h"
#include "hiddenline/PrmPers.h"
#include "hiddenline/ServicesPers.h"
#include "hiddenline/VolPers.h"
#include "platform/Memory.h"

namespace {

class BufPersTest : public MoteurTest {
 protected:
  void SetUp() override {
    MoteurTest::SetUp();
    fMasque = EqPers::fAuxil;
    fObjet = PersObj::fAuxil;
    fVolume = VolPers::fAuxil;
  }
  void TearDown() override {
    if (GetBufPers() != nullptr) DeleteBufPers();
    EqPers::fAuxil = fMasque;
    PersObj::fAuxil = fObjet;
    VolPers::fAuxil = fVolume;
    InstalleServicesPers(nullptr);
    MoteurTest::TearDown();
  }
  EqListe* fMasque = nullptr;
  PersGroupe* fObjet = nullptr;
  VolGroupe* fVolume = nullptr;
};

// A fifth of the memory the program may still take, never less than the smallest buffer; the
// threads' own scratch records keep the split of their fixed size.
TEST_F(BufPersTest, SizeIsAFifthOfTheFreeMemory) {
  const struct {
    int64_t libre;
    int32_t taille;
  } cas[] = {{2000000, 400000}, {1000003, 200000}, {300000, 100000}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.libre);
    {
      platform::ScopedAllocationLimit limite(c.libre);
      EXPECT_EQ(TailleBufPers(), static_cast<uint32_t>(c.taille));
      ASSERT_EQ(InitBufferPers(), 0);
    }
    int32_t taille = 0;
    GetBufPers()->GetSize(taille);
    EXPECT_EQ(taille, c.taille);
    DeleteBufPers();
  }
  EXPECT_GE(TailleBufPers(), kTailleBufPersMini);
  const DecoupageBufPers d = DecoupeBufPers(kTailleBufPersFil);
  EXPECT_EQ(d.fSeg, 1672720u);
  EXPECT_EQ(d.fFac, 5854520u);
  EXPECT_EQ(d.fObjet, 836360u);
  EXPECT_LE(d.GetTotal(), kTailleBufPersFil);
}

// The three proportional areas are 4 x a/20, 7 x a/10 cut to a multiple of 4 and 4 x a/40 of what
// the fixed areas leave; each record starts at its area's first 8-aligned byte.
TEST_F(BufPersTest, MinimumBufferSplitsAsStatedAndHoldsEmptyScratchRecords) {
  for (uint32_t demande : {50000u, 100000u}) {
    const DecoupageBufPers d = DecoupeBufPers(demande);
    EXPECT_EQ(d.fSeg, 15000u);
    EXPECT_EQ(d.fFac, 52500u);
    EXPECT_EQ(d.fMasque, 15000u);
    EXPECT_EQ(d.fObjet, 7500u);
    EXPECT_EQ(d.fVolume, 10000u);
    EXPECT_EQ(d.GetTotal(), 100000u);
  }
  const DecoupageBufPers impair = DecoupeBufPers(100037);  // a = 75037
  EXPECT_EQ(impair.fSeg, 15004u);
  EXPECT_EQ(impair.fFac, 52520u);  // 7 x 7503 = 52521
  EXPECT_EQ(impair.fObjet, 7500u);
  ASSERT_EQ(InitBufferPers(50000), 0);
  ASSERT_NE(GetBufPers(), nullptr);
  int32_t taille = 0;
  GetBufPers()->GetSize(taille);
  EXPECT_EQ(taille, 100000);
  EXPECT_GT(GetBufPers()->GetLockCount(), 0);
  char* debut = GetBufPers()->GetAddress();
  ASSERT_EQ(reinterpret_cast<uintptr_t>(debut) % 8, 0u);
  // The mask list's and the output group's areas start 4 bytes past an 8-byte boundary.
  EXPECT_EQ(reinterpret_cast<char*>(CoupSeg::fSurplu), debut);
  EXPECT_EQ(reinterpret_cast<char*>(CoupFac::fSurplu), debut + 15000);
  EXPECT_EQ(reinterpret_cast<char*>(EqPers::fAuxil), debut + 67500 + 4);
  EXPECT_EQ(reinterpret_cast<char*>(PersObj::fAuxil), debut + 82500 + 4);
  EXPECT_EQ(reinterpret_cast<char*>(VolPers::fAuxil), debut + 90000);
  EXPECT_EQ(EqPers::fAuxil->GetTailleMax(), 14996u);
  EXPECT_EQ(VolPers::fAuxil->GetTailleMax(), 10000u);
  EXPECT_EQ(VolPers::fAuxil->GetNbElem(), 0);
  EXPECT_EQ(VolPers::fAuxil->GetTaille(), sizeof(VolGroupe));
  EXPECT_EQ(Total(), 0);
}

class Services final : public ServicesPers {
 public:
  bool KbArret() override { return false; }
  ElemBase* GetElemOrigine(BaseDD*, uint32_t) override { return nullptr; }
  void LibereMemoirePers() override { ++fLiberations; }
  int fLiberations = 0;
};

// Kept results index the pools by number: they are released before the pools are emptied.
TEST_F(BufPersTest, ResetReleasesRetainedResultsFirst) {
  ASSERT_EQ(InitBufferPers(100000), 0);
  Services s;
  InstalleServicesPers(&s);
  RAZBufPers();
  EXPECT_EQ(s.fLiberations, 1);
  EXPECT_NE(CoupSeg::fSurplu, nullptr);
  EXPECT_NE(CoupFac::fSurplu, nullptr);
}

TEST_F(BufPersTest, ReleaseAtExitAndWithoutBuffer) {
  ASSERT_EQ(InitBufferPers(100000), 0);
  DeleteBufPers();
  EXPECT_EQ(GetBufPers(), nullptr);
  EXPECT_EQ(VolPers::fAuxil, nullptr);
  EXPECT_EQ(Nb(91), 0);
  DeleteBufPers();
  EXPECT_EQ(Nb(91), 1);
  EXPECT_EQ(Classe(91), "Fonc. globales");
  EXPECT_EQ(Fichier(91), "Source/S2/Pers/S/PersApel");
}

// A buffer refused, or even the block that would hold it, gives the memory error and no buffer;
// nothing is dereferenced.
TEST_F(BufPersTest, RefusedBufferAnswersTheMemoryError) {
  for (int64_t permis : {int64_t{0}, int64_t{4096}}) {
    SCOPED_TRACE(permis);
    gBilanPers.RAZGenerale();
    {
      platform::ScopedAllocationLimit limite(permis);
      EXPECT_EQ(InitBufferPers(100000), kMemoPasDeMemoire);
    }
    EXPECT_EQ(GetBufPers(), nullptr);
    EXPECT_EQ(Nb(89), 1);
  }
}

// The size totals saturate rather than wrap: a model too large asks for more than an arena can be,
// never for a wrapped, tiny one.
TEST_F(BufPersTest, ArenaSizesSaturateInsteadOfWrapping) {
  PrmPers prm;
  prm.RAZTailles();
  prm.SetCalculVolume();
  for (int i = 0; i < 3; ++i) prm.MAJTailles(0x60000000u, 0x60000000u, 0x60000000u);
  EXPECT_EQ(prm.GetTailleObjet(), UINT32_MAX);
  EXPECT_EQ(prm.GetTailleVolume(), UINT32_MAX);
  EXPECT_EQ(prm.GetTailleMasque(), UINT32_MAX);
  prm.AjusteTailles();
  EXPECT_EQ(prm.GetTailleObjet(), UINT32_MAX);
  EXPECT_EQ(prm.GetTaillePlace(), UINT32_MAX);
  PrmPers deux;
  deux.RAZTailles();
  deux.MAJTailles(0, 0x90000000u, 0x90000000u);
  EXPECT_EQ(deux.GetTaillePlace(), UINT32_MAX);  // each area fits, their sum does not
  deux.DoubleTailles();
  EXPECT_EQ(deux.GetTailleObjet(), UINT32_MAX);
}

}  // namespace
