// Tests of the element type-code table: construction in place by code, current and dated readers,
// replacement of a code's entry, unknown codes, and the conversion between record sizes here and
// the original memory sizes that record headers store.
#include <gtest/gtest.h>

#include <vector>

#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "foundation/TKivFile.h"

namespace {

constexpr uint32_t kCodeA = 0x10000071;
constexpr uint32_t kCodeAAncien = 0x71;
constexpr uint32_t kCodeB = 0x72;

class ElemA : public ElemBase {
 public:
  ElemA() { SetTaille(sizeof(ElemA)); }
  uint32_t GetType() const override { return kCodeA; }
  int16_t Read(TKivFile* file) override {
    const int16_t status = ElemBase::Read(file);
    fLecteur = 1;
    return status;
  }
  int16_t Read010203(TKivFile*) {
    fLecteur = 2;
    return 0;
  }
  int32_t fLecteur = 0;
  double fDonnee[3] = {};
};

class ElemB : public ElemBase {
 public:
  ElemB() { SetTaille(sizeof(ElemB)); }
  uint32_t GetType() const override { return kCodeB; }
};

class ElemTypesTest : public ::testing::Test {
 protected:
  // The table is shared with the other tests of the program: these codes are used only here.
  void SetUp() override {
    ASSERT_EQ(EnregistrerTypeElem<ElemA>(kCodeA, 124), 0);
    ASSERT_EQ((EnregistrerTypeElemDate<ElemA, &ElemA::Read010203>(kCodeAAncien, 124)), 0);
  }
};

TEST_F(ElemTypesTest, ConstructsByCodeAndReadsWithTheCodesReader) {
  std::vector<uint8_t> bytes(80, 0);
  alignas(8) unsigned char place[sizeof(ElemA)];
  for (uint32_t code : {kCodeA, kCodeAAncien}) {
    ElemBase* e = ConstruireElem(place, code);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetType(), kCodeA);
    EXPECT_EQ(static_cast<void*>(e), static_cast<void*>(place));
    TKivFile f;
    f.SpecifyMemory(&bytes);
    ASSERT_EQ(f.OpenDataFork(kPermRead), 0);
    EXPECT_EQ(LireElem(e, code, &f), 0);
    f.CloseDataFork();
    EXPECT_EQ(static_cast<ElemA*>(e)->fLecteur, code == kCodeA ? 1 : 2);
    e->~ElemBase();
  }
}

TEST_F(ElemTypesTest, UnknownCodesBuildNothingAndReadNothing) {
  alignas(8) unsigned char place[sizeof(ElemA)] = {};
  EXPECT_EQ(TrouverTypeElem(kCodeB), nullptr);
  EXPECT_EQ(ConstruireElem(place, kCodeB), nullptr);
  ElemA a;
  EXPECT_EQ(LireElem(&a, kCodeB, nullptr), -1);
  const uint32_t nb = GetNbTypesElem();
  EXPECT_EQ(EnregistrerTypeElem(kCodeB, nullptr, nullptr, 96, 96), -1);
  EXPECT_EQ(GetNbTypesElem(), nb);
}

TEST_F(ElemTypesTest, RegisteringACodeAgainReplacesItsEntry) {
  const uint32_t nb = GetNbTypesElem();
  ASSERT_EQ(EnregistrerTypeElem<ElemB>(kCodeA, 130), 0);
  EXPECT_EQ(GetNbTypesElem(), nb);
  alignas(8) unsigned char place[sizeof(ElemA)];
  ElemBase* e = ConstruireElem(place, kCodeA);
  EXPECT_EQ(e->GetType(), kCodeB);
  EXPECT_EQ(TrouverTypeElem(kCodeA)->fTailleOrigine, 130u);
  e->~ElemBase();
}

// The stored memory size is the original class size plus whatever follows the class part; an
// unregistered code counts as a bare element header.
TEST_F(ElemTypesTest, MemorySizesConvertBothWays) {
  ElemA a;
  EXPECT_EQ(TailleMemoireFichier(&a), 124u);
  a.SetTaille(sizeof(ElemA) + 172);  // with a history of 172 bytes
  EXPECT_EQ(TailleMemoireFichier(&a), 124u + 172u);
  EXPECT_EQ(TailleMemoireDepuisFichier(kCodeA, 124 + 172), sizeof(ElemA) + 172);
  ElemB b;
  b.SetTaille(sizeof(ElemB) + 12);
  EXPECT_EQ(TailleMemoireFichier(&b), sizeof(ElemB) - sizeof(ElemBase) + 96 + 12);
  EXPECT_EQ(TailleMemoireDepuisFichier(kCodeB, 96 + 12), sizeof(ElemBase) + 12);
  EXPECT_EQ(TailleMemoireDepuisFichier(kCodeA, 3), sizeof(ElemA));  // damaged: the class alone
}

}  // namespace

// The element module's start-up registers the database's own element classes.
TEST(ElemTypesLaunchTest, StartUpRegistersGroupsJointsAndActions) {
  ASSERT_EQ(ElemBase::AtLaunch(), 0);
  for (uint32_t code : {7u, 15u, 16u, 18u, 0x1000u})
    EXPECT_NE(TrouverTypeElem(code), nullptr) << code;
  ElemBase::AtExit();
}
