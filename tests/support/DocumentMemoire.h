// A drawing database's element chunks written to bytes and read back (the stream that follows the
// 32-byte file header), with the header record's contents fixed so that files compare byte for
// byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "database/BaseDD.h"
#include "database/FichierKiV.h"
#include "foundation/TKivFile.h"

namespace kivtest {

// The header record with fixed contents.
inline void EnteteFixe() {
  gFileEntete = FileEntete();
  std::snprintf(gFileEntete.fDate, sizeof gFileEntete.fDate, "Apr  5 2018");
}

// The chunks of the database with a fixed header record; the database's list is released.
inline std::vector<uint8_t> EcrireChunks(BaseDD& b) {
  EnteteFixe();
  std::vector<uint8_t> octets;
  TKivFile f;
  f.SpecifyMemory(&octets);
  EXPECT_EQ(f.OpenDataFork(kPermReadWrite), 0);
  EXPECT_EQ(WriteKiVFile(b, &f), 0);
  EXPECT_EQ(f.CloseDataFork(), 0);
  b.Unlock();
  return octets;
}

// Reads chunks into the database; the reader's status, the database's list released.
inline int16_t LireChunks(BaseDD& b, std::vector<uint8_t> octets) {
  TKivFile f;
  f.SpecifyMemory(&octets);
  EXPECT_EQ(f.OpenDataFork(kPermRead), 0);
  const int16_t status = ReadKiVFile(b, &f, nullptr);
  f.CloseDataFork();
  b.Unlock();
  return status;
}

}  // namespace kivtest
