// The loader base: records packed by kind, points handed out by run, the walk and numbering, and
// the PC signatures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "exchange/KnowLoader.h"

namespace {

// Runs the loader's filling sequence: the constructor prepares the loader and its buffers, then
// each Ajouter call appends one record with its points. Call order fixes the record numbers and
// point offsets that the tests expect.
class Chargeur : public KnowLoader {
 public:
  Chargeur() {
    IKnowLoader(nullptr, 4);
    EntBufAlloc(100, 100, kDataDouble, 10, 10);
  }
  // A record of the kind with n points (i, 2i, 0).
  TCanonique* Ajouter(ObjTyp kind, uint32_t n) {
    XPoint3* p = nullptr;
    EXPECT_EQ(AlloueEntitee(&p, kind, n), 0);
    // Coordinates differ by index, so a run read at the wrong offset shows. They are written
    // before ValideCurEnt closes the record with the same n.
    for (uint32_t i = 0; i < n; ++i) p[i] = XPoint3(i, 2.0 * i, 0);
    ValideCurEnt(n);
    return GetCurEnt();
  }
};

TEST(KnowLoader, RecordsFollowEachOtherByTheSizeOfTheirKind) {
  Chargeur l;
  l.Ajouter(kCanContour, 5);
  l.Ajouter(kCanLigne, 2);
  uint32_t debut = 0;
  TCanonique* c = l.GetFirst(debut);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->fType, kCanContour);
  EXPECT_EQ(c->fNumero, 10u);
  EXPECT_EQ(c->fNbPt, 5u);
  TCanonique* d = l.GetNext();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(reinterpret_cast<char*>(d) - reinterpret_cast<char*>(c), 96);
  EXPECT_EQ(d->fNumero, 11u);
  // Points are counted across records: the contour's five take 0 to 4, so the line's begin at 5.
  EXPECT_EQ(d->fPremierPt, 5u);
  EXPECT_EQ(l.GetNext(), nullptr);
  uint32_t numero = 11;
  EXPECT_EQ(l.Goto(debut, numero)->fType, kCanLigne);
}

TEST(KnowLoader, PointRunsMustLieInsideTheRecord) {
  Chargeur l;
  // The line takes the first two points, so index 1 of the arc must count from the arc's own
  // start, giving (1, 2, 0) and (2, 4, 0).
  l.Ajouter(kCanLigne, 2);
  TCanonique* arc = l.Ajouter(kCanArc, 3);
  XPoint3 p[2];
  ASSERT_EQ(l.GetPt(arc, 1, p, 2), 0);
  EXPECT_EQ(p[0].x, 1.0);
  EXPECT_EQ(p[1].y, 4.0);
  EXPECT_EQ(l.GetPt(arc, 2, p, 2), -2);
  // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would pass a plain comparison with 3.
  EXPECT_EQ(l.GetPt(arc, 0xFFFFFFFFu, p, 2), -2);  // an index that overflows is outside
}

TEST(KnowLoader, NothingLoadedGivesNoLargestCount) {
  KnowLoader l;
  uint32_t n = 7;
  EXPECT_EQ(l.GetMaxPtCanonic(&n), -1);
  EXPECT_EQ(n, 0u);
  uint32_t debut = 0;
  EXPECT_EQ(l.GetFirst(debut), nullptr);
}

TEST(KnowLoader, PcSignatures) {
  eFileType t = 0;
  eCreator c = 0;
  EXPECT_EQ(KnowLoader::IsOldSigPcPs(signature_niv58, &t, &c), 1);
  EXPECT_EQ(t, static_cast<eFileType>(kFichierPcDocument));
  std::string s = signature_dao57;
  for (const auto& [prefixe, type] :
       {std::pair<const char*, eFileType>{"DAO", kFichierPcDao}, {"HUI", kFichierPcHui},
        {"ACC", kFichierPcAcc}}) {
    s.replace(0, 3, prefixe);
    // Cleared so that the previous prefix's result cannot satisfy the checks.
    t = c = 0;
    EXPECT_EQ(KnowLoader::IsOldSigPcPs(s.c_str(), &t, &c), 1) << prefixe;
    EXPECT_EQ(t, type);
    EXPECT_EQ(c, type);
  }
  s.replace(0, 3, "XYZ");
  t = 5;
  EXPECT_EQ(KnowLoader::IsOldSigPcPs(s.c_str(), &t, &c), 0);
  EXPECT_EQ(t, 5u);
  EXPECT_EQ(KnowLoader::IsOldSigPcPs(nullptr, &t, &c), 0);
}

}  // namespace
