// Shared by the geometry tests: a fixture that clears the anomaly register and sets the load values
// of the coordinate tolerances, and look-ups of what the register holds.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/BilanPers.h"
#include "geometry/PVX.h"

class GeoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gBilanPers.RAZGenerale();
    PVX::InitEpsilon(1.0);
    PVL::InitEpsilon(1);
  }
  void TearDown() override {
    PVX::InitEpsilon(1.0);
    PVL::InitEpsilon(1);
  }

  // How many times a code was reported since the register was cleared.
  static int32_t Nb(int32_t code) {
    int32_t n = 0;
    for (int k = 0; k < gBilanPers.GetNbType(); ++k)
      if (gBilanPers.GetCode(k) == code) n += gBilanPers.GetNombre(k);
    return n;
  }
  static int32_t Total() { return gBilanPers.GetNbBug(); }

  // The kind that holds a code, or -1.
  static int Genre(int32_t code) {
    for (int k = 0; k < gBilanPers.GetNbType(); ++k)
      if (gBilanPers.GetCode(k) == code) return k;
    return -1;
  }
  static std::string Texte(const char* t) {
    return std::string(t, strnlen(t, BilanPers::kLgTexte));
  }
  // Checks that exactly one report of code was filed under this file, line and label.
  static void AttendRapport(int32_t code, const char* fichier, int32_t ligne, const char* classe) {
    int k = Genre(code);
    ASSERT_GE(k, 0) << "code " << code << " not reported";
    EXPECT_EQ(gBilanPers.GetNombre(k), 1) << code;
    EXPECT_EQ(Texte(gBilanPers.GetFichier(k)), fichier) << code;
    if (ligne != 0) {
      EXPECT_EQ(gBilanPers.GetLigne(k), ligne) << code;
    }
    EXPECT_EQ(Texte(gBilanPers.GetClasse(k)), classe) << code;
  }
};
