// Shared by the tests of the visibility records: the engine fixture with both overflow pools placed
// in buffers of their own (the segment pool with a given number of elements, the face chain in a
// given room) and growth allowed; everything is released afterwards.
#pragma once

#include <cstdint>
#include <vector>

#include "MoteurTest.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/TableM.h"

class SurpluTest : public MoteurTest {
 protected:
  void SetUp() override {
    MoteurTest::SetUp();
    TableM::SetCroissanceMax(TableM::kCroissanceDefaut);
    PlaceSeg(8);
    PlaceFac(600000);
    PersIncomplet::RAZ();
  }
  void TearDown() override {
    CoupSeg::FinSurplu();
    CoupFac::FinSurplu();
    TableM::SetCroissanceMax(TableM::kCroissanceDefaut);
    PersIncomplet::RAZ();
    MoteurTest::TearDown();
  }

  // The segment pool with n elements of 100 values.
  void PlaceSeg(int32_t n) {
    CoupSeg::FinSurplu();
    const uint32_t octets = static_cast<uint32_t>(sizeof(TableM)) + 412u * static_cast<uint32_t>(n);
    fSeg.assign(octets / 8 + 1, 0);
    CoupSeg::InitSurplu(fSeg.data(), octets);
  }
  void PlaceFac(uint32_t octets) {
    CoupFac::FinSurplu();
    fFac.assign(octets / 8 + 1, 0);
    CoupFac::InitSurplu(fFac.data(), octets);
  }

  std::vector<uint64_t> fSeg;
  std::vector<uint64_t> fFac;
};

constexpr int32_t FULL = 1048576000;
// A fraction of the length in fixed point.
constexpr int32_t Fr(double x) { return static_cast<int32_t>(x * FULL); }
