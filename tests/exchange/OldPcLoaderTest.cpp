// The PC 3D model loader, reached only directly: the header's limits, blocks on their vertices and
// the chain of their openings, damaged numbers and cyclic chains bounded.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ChargeurEssai.h"
#include "EcrivainAncien.h"
#include "exchange/OldPcLoader.h"

namespace {

using ancien::Charger;
using ancien::FichierMemoire;
using ancien::LongPc;
using ancien::MotPc;
using ancien::Octets;
using ancien::Points;
using ancien::Proche;
using ancien::Records;

// Old PC model files are built byte by byte in memory and given to the loader, so each test
// controls exactly which number is damaged. Modele writes the header, then for each layer its
// counts, block, vertex table and opening table. A test wraps those bytes in a FichierMemoire,
// initialises the loader with it, reads the header, and only then loads and inspects the resulting
// records. OuverturePc holds one opening's position, height and the number of the next opening in
// the chain, where 0 ends it.
struct OuverturePc {
  int32_t x, y, z, h;
  int16_t suivante;
};

// One layer: a block on vertices 1..4 (a 10 x 10 square, bottom 0, height 30) whose first opening
// is `premiere`; the openings in number order.
Octets Modele(int16_t calques, int16_t premiere, const std::vector<OuverturePc>& ouvertures,
              int16_t sommetFaux = 0) {
  // The appended fields start at byte 50; the signature fills the first 41 bytes and the rest stay
  // zero.
  Octets o(50, 0);
  std::memcpy(o.data(), signature_niv58, 41);
  MotPc(o, calques);
  for (int i = 0; i < 4; ++i) LongPc(o, 0);
  LongPc(o, 0);
  LongPc(o, 0);
  LongPc(o, 1);
  LongPc(o, 0);
  // Counts outside 1 to 9 write no layer, so 0 and 256 give a header alone.
  for (int16_t c = 0; c < (calques > 0 && calques < 10 ? calques : 0); ++c) {
    Octets t(44, 0);
    MotPc(t, 1);
    MotPc(t, 4);
    MotPc(t, static_cast<int32_t>(ouvertures.size()));
    MotPc(t, 0);
    MotPc(t, 0);
    o.insert(o.end(), t.begin(), t.end());
    Octets blocs(32, 0);
    // A non-zero sommetFaux replaces only the fourth corner, leaving three valid vertices.
    for (int k = 0; k < 4; ++k) MotPc(blocs, sommetFaux != 0 && k == 3 ? sommetFaux : k + 1);
    blocs.resize(32 + 30, 0);
    MotPc(blocs, premiere);
    o.insert(o.end(), blocs.begin(), blocs.end());
    // These 18 zero bytes are as long as one vertex record, so the first real vertex is number 1,
    // not 0. The opening table starts with a blank record of 108 bytes for the same reason.
    Octets sommets(18, 0);
    const int32_t xy[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (const auto& p : xy) {
      LongPc(sommets, p[0]);
      LongPc(sommets, p[1]);
      LongPc(sommets, 0);
      LongPc(sommets, 30);
      MotPc(sommets, 0);
    }
    o.insert(o.end(), sommets.begin(), sommets.end());
    Octets ouv(108, 0);
    for (const OuverturePc& u : ouvertures) {
      for (int k = 0; k < 4; ++k) LongPc(ouv, u.x + k);
      for (int k = 0; k < 4; ++k) LongPc(ouv, u.y);
      for (int k = 0; k < 4; ++k) LongPc(ouv, u.z);
      for (int k = 0; k < 4; ++k) LongPc(ouv, u.h);
      ouv.resize(ouv.size() + 40, 0);
      MotPc(ouv, u.suivante);
      MotPc(ouv, 0);
    }
    if (!ouvertures.empty()) o.insert(o.end(), ouv.begin(), ouv.end());
  }
  return o;
}

TEST(Old3DPcLoader, LayerCountOutsideItsRangeIsRefused) {
  for (int16_t n : {0, 256}) {
    FichierMemoire f(Modele(n, 0, {}));
    Old3DPcLoader l;
    ASSERT_EQ(l.IOld3DPcLoader(f.get()), 0);
    EXPECT_EQ(l.ReadInfo(), kLoaderFormat) << n;
  }
}

TEST(Old3DPcLoader, BlockThenItsOpeningsInChainOrder) {
  // The chain starts at 3, goes to 1 and ends at 0. Opening 2 is linked from nowhere, hence three
  // records: the block and two openings.
  FichierMemoire f(Modele(1, 3, {{1, 0, 5, 10, 0}, {2, 0, 5, 10, 0}, {3, 0, 5, 10, 1}}));
  Old3DPcLoader l;
  ASSERT_EQ(l.IOld3DPcLoader(f.get()), 0);
  EXPECT_EQ(l.QuickCheck(), -2);  // the header is not read yet
  ASSERT_EQ(l.ReadInfo(), 0);
  EXPECT_EQ(l.GetVersion(), 580);
  EXPECT_EQ(l.QuickCheck(), 0);
  ASSERT_EQ(l.LoadCanonic(nullptr), 0);
  const auto r = Records(l);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(reinterpret_cast<TCanBloc*>(r[0])->fNbOuv, 2);
  EXPECT_TRUE(Proche(Points(l, r[0])[6], XPoint3(10, 10, 30)));
  EXPECT_TRUE(Proche(Points(l, r[1])[0], XPoint3(3, 0, 5)));   // opening 3 first
  // Point 4 is the first corner at the top: 5 + 10 = 15.
  EXPECT_TRUE(Proche(Points(l, r[2])[4], XPoint3(1, 0, 15)));  // then opening 1
}

TEST(Old3DPcLoader, DamagedNumbersAndCyclesAreBounded) {
  {
    FichierMemoire f(Modele(1, 1, {{1, 0, 5, 10, 2}, {2, 0, 5, 10, 1}}));  // 1 -> 2 -> 1 ...
    Old3DPcLoader l;
    ASSERT_EQ(l.IOld3DPcLoader(f.get()), 0);
    ASSERT_EQ(Charger(l), 0);
    // The block and its two openings, each once: the loop back to 1 adds nothing.
    EXPECT_EQ(Records(l).size(), 3u);
  }
  {
    FichierMemoire f(Modele(1, 9, {{1, 0, 5, 10, 0}}, 77));  // vertex and opening out of range
    Old3DPcLoader l;
    ASSERT_EQ(l.IOld3DPcLoader(f.get()), 0);
    // Bad numbers do not fail the load; the block is left out, and its opening with it.
    ASSERT_EQ(Charger(l), 0);
    EXPECT_TRUE(Records(l).empty());
  }
}

TEST(Old2DPcLoader, AcceptsNoFile) {
  // The later calls are made although initialisation failed, and each must still return its own
  // failure value.
  Old2DPcLoader l;
  EXPECT_EQ(l.IOld2DPcLoader(nullptr), -1);
  EXPECT_EQ(l.ReadInfo(), 511);
  EXPECT_EQ(l.QuickCheck(), -1);
  EXPECT_EQ(l.LoadCanonic(nullptr), -1);
  uint32_t d = 0;
  EXPECT_EQ(l.GetFirst(d), nullptr);
}

}  // namespace
