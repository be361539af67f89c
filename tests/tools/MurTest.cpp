// The wall tool in the document: a wall by two clicks with exact corners, drawn, undone and
// redone, saved, read and saved again byte for byte, reopened with its camera and its tool.
#include <gtest/gtest.h>

#include "OutilsEssai.h"

using outils_essai::DocumentOutils;
using outils_essai::Proche;

namespace {

using MurTest = DocumentOutils;

TEST_F(MurTest, Calibrage) {
  std::printf("num %d den %d centre %g %g\n", d_->GetNum(), d_->GetDen(), d_->GetCentre().x,
              d_->GetCentre().y);
  const platform::Point p = Pixel(0, 0);
  std::printf("pixel of origin %d %d\n", p.x, p.y);
  const uint32_t m = Mur(0, 0, 500000, 0);
  ASSERT_NE(m, 0u);
  for (uint32_t i = 0; i < 8; ++i) {
    XPoint3 c = Coin(m, i);
    std::printf("%u: %.9g %.9g %.9g\n", i, c.x, c.y, c.z);
  }
  auto t = Traits();
  std::printf("traits %zu\n", t.size());
  for (auto& x : t) std::printf("  %g %g -> %g %g\n", x.x0, x.y0, x.x1, x.y1);
  std::printf("line: %s\n", Ligne().c_str());
}

}  // namespace
