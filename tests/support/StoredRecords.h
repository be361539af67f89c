// One table for the stored records. Each record kind is a row, `Ligne<R>`, written beside the tests
// of its folder; every row gets the same three checks:
//   - stored size: what a record asks for on disk (added to a running count) is what it writes,
//     new or changed;
//   - round trip: a record with its stored fields changed writes bytes that a fresh record reads
//     to the last byte and writes again byte for byte (and holds what the row expects);
//   - one byte short: the same bytes less the last one are a failure.
// A row gives:
//   static constexpr int32_t kTaille;  // bytes on disk
//   static void Changer(R&);           // moves the stored fields away from their defaults
// and may give:
//   static void Preparer(R&);          // makes a new record ready, when its constructor is not
//   enough static void Verifier(R&);          // checks on the record read back
// The rows of a folder are listed once: INSTANTIATE_TYPED_TEST_SUITE_P(<Folder>,
// EnregistrementTest, Lignes, NomDeLigne) with `using Lignes = testing::Types<...>`.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/MemoryFile.h"

namespace kivtest {

template <class R>
struct Ligne;

// A new record of the row, made ready by the row when it says how; Change<R> has its stored
// fields changed as well. Records of lists live in place, never on the heap: these hold them.
template <class R>
struct Nouveau {
  Nouveau() {
    if constexpr (requires { Ligne<R>::Preparer(r); }) Ligne<R>::Preparer(r);
  }
  R r;
};

template <class R>
struct Change : Nouveau<R> {
  Change() { Ligne<R>::Changer(this->r); }
};

template <class R>
class EnregistrementTest : public testing::Test {};

TYPED_TEST_SUITE_P(EnregistrementTest);

TYPED_TEST_P(EnregistrementTest, StoredSizeIsTheSizeWritten) {
  using R = TypeParam;
  constexpr int32_t kTaille = Ligne<R>::kTaille;
  Nouveau<R> neuf;
  Change<R> change;
  for (R* r : {&neuf.r, &change.r}) {
    int32_t size = 5;  // the count runs on from what it held
    r->DoNeedDiskSpace(size);
    EXPECT_EQ(size, 5 + kTaille);
    EXPECT_EQ(static_cast<int32_t>(Ecrire(*r).size()), kTaille);
  }
}

TYPED_TEST_P(EnregistrementTest, ReadBackWritesTheSameBytes) {
  using R = TypeParam;
  const std::vector<uint8_t> bytes = Ecrire(Change<R>().r);
  if (Ligne<R>::kTaille > 0) {
    ASSERT_NE(bytes, Ecrire(Nouveau<R>().r));  // the change reaches the file
  }
  Nouveau<R> lu;
  int32_t lus = -1;
  EXPECT_EQ(Lire(lu.r, bytes, 3, &lus), 0);
  EXPECT_EQ(lus, static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(Ecrire(lu.r), bytes);
  if constexpr (requires { Ligne<R>::Verifier(lu.r); }) Ligne<R>::Verifier(lu.r);
}

TYPED_TEST_P(EnregistrementTest, FileOneByteShortFails) {
  using R = TypeParam;
  if (Ligne<R>::kTaille == 0) GTEST_SKIP() << "nothing stored";
  std::vector<uint8_t> bytes = Ecrire(Change<R>().r);
  bytes.pop_back();
  Nouveau<R> lu;
  EXPECT_NE(Lire(lu.r, bytes), 0);
}

// Each row's tests are named after its record class.
struct NomDeLigne {
  template <class R>
  static std::string GetName(int) {
    return testing::internal::GetTypeName<R>();
  }
};

REGISTER_TYPED_TEST_SUITE_P(EnregistrementTest, StoredSizeIsTheSizeWritten,
                            ReadBackWritesTheSameBytes, FileOneByteShortFails);

}  // namespace kivtest
