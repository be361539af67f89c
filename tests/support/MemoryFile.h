// Round trips through a memory file for the tests of stored records: a record written into a byte
// vector, a record read back from bytes (with the colour format of the file it came from), and a
// field read or patched in place at its byte offset.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/TKivFile.h"

namespace kivtest {

// Runs `ecrire(file)` on a fresh memory file open for writing and gives back the bytes written;
// the write is expected to return `attendu`.
template <class F>
std::vector<uint8_t> EcrireAvec(F&& ecrire, int16_t attendu = 0) {
  std::vector<uint8_t> bytes;
  TKivFile file;
  file.SpecifyMemory(&bytes);
  EXPECT_EQ(file.OpenDataFork(kPermReadWrite), 0);
  EXPECT_EQ(ecrire(&file), attendu);
  EXPECT_EQ(file.CloseDataFork(), 0);
  return bytes;
}

// Opens `bytes` as a memory file of colour format `formatCouleur`, runs `lire(file)` and gives its
// status; `lus`, when given, receives the number of bytes consumed.
template <class F>
int16_t LireAvec(std::vector<uint8_t> bytes, F&& lire, int32_t formatCouleur = 3,
                 int32_t* lus = nullptr) {
  TKivFile file;
  file.SpecifyMemory(&bytes);
  EXPECT_EQ(file.OpenDataFork(kPermRead), 0);
  file.SetColorFormat(formatCouleur);
  const int16_t status = lire(&file);
  if (lus != nullptr) {
    EXPECT_EQ(file.GetDataMark(*lus), 0);
  }
  file.CloseDataFork();
  return status;
}

// The same for a record with Write and Read members.
template <class B>
std::vector<uint8_t> Ecrire(B&& bloc, int16_t attendu = 0) {
  return EcrireAvec([&](TKivFile* file) { return bloc.Write(file); }, attendu);
}

template <class B>
int16_t Lire(B& bloc, std::vector<uint8_t> bytes, int32_t formatCouleur = 3,
             int32_t* lus = nullptr) {
  return LireAvec(
      std::move(bytes), [&](TKivFile* file) { return bloc.Read(file); }, formatCouleur, lus);
}

// The value of type T stored at `offset`, in the machine's (little-endian) order.
template <class T>
T A(const std::vector<uint8_t>& bytes, size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// Overwrites the value of type T stored at `offset`.
template <class T>
void Poser(std::vector<uint8_t>& bytes, size_t offset, T v) {
  std::memcpy(bytes.data() + offset, &v, sizeof v);
}

}  // namespace kivtest
