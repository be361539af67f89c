// Helpers of the loader tests: a legacy file held in memory, a loader run over it, and the
// canonical records it made, collected in walk order.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "exchange/KnowLoader.h"
#include "foundation/TKivFile.h"

namespace ancien {

inline ::testing::AssertionResult Proche(const XPoint3& a, const XPoint3& b, double tol = 1e-6) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// A file over bytes the caller keeps, its data fork open.
class FichierMemoire {
 public:
  explicit FichierMemoire(const std::vector<uint8_t>& octets) : fOctets(octets) {
    fFichier.SpecifyMemory(fOctets.data(), fOctets.size());
    fFichier.OpenDataFork(kPermRead);
  }
  TKivFile* operator->() { return &fFichier; }
  TKivFile* get() { return &fFichier; }

 private:
  std::vector<uint8_t> fOctets;
  TKivFile fFichier;
};

// ReadInfo then LoadCanonic: the first non-zero status, or 0.
inline int16_t Charger(KnowLoader& l) {
  int16_t s = l.ReadInfo();
  if (s == 0) s = l.LoadCanonic(nullptr);
  return s;
}

inline std::vector<TCanonique*> Records(KnowLoader& l) {
  std::vector<TCanonique*> out;
  uint32_t debut = 0;
  for (TCanonique* c = l.GetFirst(debut); c != nullptr; c = l.GetNext()) out.push_back(c);
  return out;
}

inline std::vector<XPoint3> Points(KnowLoader& l, const TCanonique* c) {
  std::vector<XPoint3> p(c->fNbPt);
  EXPECT_EQ(l.GetPt(c, 0, p.data(), c->fNbPt), 0);
  return p;
}

}  // namespace ancien
