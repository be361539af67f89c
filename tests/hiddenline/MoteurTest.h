// Shared by the hidden-line engine's tests: a fixture that clears the anomaly register and sets the
// tolerances the engine works with (point tolerance 2.0 and 50, plane gap 0.1 and 30), restoring
// the load values afterwards; look-ups in the register; point comparisons within a tolerance; eyes
// and room for records built in place.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/BilanPers.h"
#include "geometry/LPlan.h"
#include "geometry/PVX.h"
#include "geometry/PVec3.h"
#include "geometry/XPlan.h"
#include "geometry/XPoint3.h"

class MoteurTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gBilanPers.RAZGenerale();
    PVX::InitEpsilon(2.0);
    PVL::InitEpsilon(50);
    XPlan::InitEcart(0.1);
    LPlan::InitEcart(30);
  }
  void TearDown() override {
    PVX::InitEpsilon(1.0);
    PVL::InitEpsilon(1);
    XPlan::InitEcart(0.0);
    LPlan::InitEcart(0);
  }

  // How many times a code was reported since the register was cleared.
  static int32_t Nb(int32_t code) {
    int32_t n = 0;
    for (int k = 0; k < gBilanPers.GetNbType(); ++k)
      if (gBilanPers.GetCode(k) == code) n += gBilanPers.GetNombre(k);
    return n;
  }
  static int32_t Total() { return gBilanPers.GetNbBug(); }
  // The file and label under which a code was first filed ("" when it was not).
  static std::string Fichier(int32_t code) { return Texte(code, true); }
  static std::string Classe(int32_t code) { return Texte(code, false); }

 private:
  static std::string Texte(int32_t code, bool fichier) {
    for (int k = 0; k < gBilanPers.GetNbType(); ++k)
      if (gBilanPers.GetCode(k) == code) {
        const char* t = fichier ? gBilanPers.GetFichier(k) : gBilanPers.GetClasse(k);
        return std::string(t, strnlen(t, BilanPers::kLgTexte));
      }
    return "";
  }
};

inline XPoint3 P(double x, double y, double z = 0.0) { return XPoint3(x, y, z); }

// An eye at a point, and an eye at no point.
inline PVec3 Oeil(const XPoint3& p) {
  PVec3 e;
  e.Init(p);
  return e;
}
inline PVec3 SansOeil() {
  PVec3 e;
  e.Init();
  return e;
}

// An area of n bytes, 8-aligned, for records built in place.
struct Zone {
  explicit Zone(uint32_t n) : mots(n / 8 + 1, 0), octets(n) {}
  void* Debut() { return mots.data(); }
  std::vector<uint64_t> mots;
  uint32_t octets;
};

// Points equal within tol on each coordinate.
inline ::testing::AssertionResult Proche(const XPoint3& a, const XPoint3& b, double tol = 1e-6) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}
