// A drawing database's element chunks written to bytes and read back (the stream that follows the
// 32-byte file header), with the header record's contents fixed so that files compare byte for
// byte, and the document's parameter blocks that a program's document gives its files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "database/BaseDD.h"
#include "database/FichierKiV.h"
#include "database/ServicesDocument.h"
#include "foundation/TKivFile.h"
#include "params/PreferenceDoc.h"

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

// For its lifetime, every database written or read has a document's parameter blocks (their
// defaults), as in the program: a file written meanwhile holds the parameter chunk in full.
class ParametresDocument : public ServicesDocument {
 public:
  ParametresDocument() {
    fPrefs.InitPreference(nullptr);
    ServicesDocument::Installer(this);
  }
  ~ParametresDocument() override { ServicesDocument::Installer(nullptr); }
  ParametresDocument(const ParametresDocument&) = delete;
  ParametresDocument& operator=(const ParametresDocument&) = delete;
  PreferenceDoc* PreferenceDuDocument(TKivDoc*) override { return &fPrefs; }

  PreferenceDoc fPrefs;
};

}  // namespace kivtest
