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
//   static std::unique_ptr<R> Creer(); // a new record, when `new R` is not one
//   static void Verifier(R&);          // checks on the record read back
// The rows of a folder are listed once in INSTANTIATE_TYPED_TEST_SUITE_P(<Folder>,
// EnregistrementTest, testing::Types<...>).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "support/MemoryFile.h"

namespace kivtest {

template <class R>
struct Ligne;

template <class R>
std::unique_ptr<R> Nouveau() {
  if constexpr (requires { Ligne<R>::Creer(); })
    return Ligne<R>::Creer();
  else
    return std::make_unique<R>();
}

template <class R>
std::unique_ptr<R> Change() {
  std::unique_ptr<R> r = Nouveau<R>();
  Ligne<R>::Changer(*r);
  return r;
}

template <class R>
class EnregistrementTest : public testing::Test {};

TYPED_TEST_SUITE_P(EnregistrementTest);

TYPED_TEST_P(EnregistrementTest, StoredSizeIsTheSizeWritten) {
  using R = TypeParam;
  constexpr int32_t kTaille = Ligne<R>::kTaille;
  std::unique_ptr<R> records[] = {Nouveau<R>(), Change<R>()};
  for (const std::unique_ptr<R>& r : records) {
    int32_t size = 5;  // the count runs on from what it held
    r->DoNeedDiskSpace(size);
    EXPECT_EQ(size, 5 + kTaille);
    EXPECT_EQ(static_cast<int32_t>(Ecrire(*r).size()), kTaille);
  }
}

TYPED_TEST_P(EnregistrementTest, ReadBackWritesTheSameBytes) {
  using R = TypeParam;
  const std::vector<uint8_t> bytes = Ecrire(*Change<R>());
  if (Ligne<R>::kTaille > 0) {
    ASSERT_NE(bytes, Ecrire(*Nouveau<R>()));  // the change reaches the file
  }
  std::unique_ptr<R> lu = Nouveau<R>();
  int32_t lus = -1;
  EXPECT_EQ(Lire(*lu, bytes, 3, &lus), 0);
  EXPECT_EQ(lus, static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(Ecrire(*lu), bytes);
  if constexpr (requires { Ligne<R>::Verifier(*lu); }) Ligne<R>::Verifier(*lu);
}

TYPED_TEST_P(EnregistrementTest, FileOneByteShortFails) {
  using R = TypeParam;
  if (Ligne<R>::kTaille == 0) GTEST_SKIP() << "nothing stored";
  std::vector<uint8_t> bytes = Ecrire(*Change<R>());
  bytes.pop_back();
  std::unique_ptr<R> lu = Nouveau<R>();
  EXPECT_NE(Lire(*lu, bytes), 0);
}

REGISTER_TYPED_TEST_SUITE_P(EnregistrementTest, StoredSizeIsTheSizeWritten,
                            ReadBackWritesTheSameBytes, FileOneByteShortFails);

}  // namespace kivtest
