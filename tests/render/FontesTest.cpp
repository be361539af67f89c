// The font table: entries from the font service, lookups by index, number and name, names marked
// with '<', and the hooks it fills for the parameter blocks and the text styles.
#include <gtest/gtest.h>

#include "database/StyleTexte.h"
#include "foundation/EValue.h"
#include "params/PreferenceApp.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"

namespace {

TEST(Fontes, LookupsByIndexNumberAndName) {
  platform::gfx::FixedFonts service({{"Chicago", 0}, {"<xGeneva", 3}, {"Times", 20}});
  Fontes f;
  EShort index;
  EXPECT_EQ(f.NameToInd("Times", &index), 1);  // not built yet
  ASSERT_EQ(f.Init(service), 0);
  ASSERT_EQ(f.GetNbNames(), 3);
  char entry[128];
  ASSERT_EQ(f.Get(2, entry), 0);
  EXPECT_STREQ(entry, "<xGeneva\r(3)[0]");
  EXPECT_EQ(f.NameToInd("Geneva", &index), 0);
  EXPECT_EQ(index.GetValeur(), 2);
  EXPECT_EQ(f.RefToInd(20, &index), 0);
  EXPECT_EQ(index.GetValeur(), 3);
  int16_t number = -1;
  EXPECT_EQ(f.IndToRef(0, &number), 0);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(f.IndToRef(4, &number), 0);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(f.NameToRef("Geneva", &number), 0);
  EXPECT_EQ(number, 3);
  char name[64] = "x";
  EXPECT_EQ(f.RefToName(99, name), 1);
  EXPECT_STREQ(name, "");
  EXPECT_EQ(f.IndToName(2, name), 0);
  EXPECT_STREQ(name, "Geneva");
  EXPECT_EQ(f.Get(9, entry), 1);
}

TEST(Fontes, InstallationFillsTheWaitingHooks) {
  platform::gfx::FixedFonts service({{"Times", 20}, {"Monaco", 4}});
  Fontes f;
  f.Init(service);
  InstallerFontes(&f, &service);
  EShort index;
  ASSERT_NE(gFontesNameToInd, nullptr);
  EXPECT_EQ(gFontesNameToInd("Monaco", &index), 0);
  EXPECT_EQ(index.GetValeur(), 2);
  EXPECT_EQ(gFontesRefToInd(20, &index), 0);
  EXPECT_EQ(index.GetValeur(), 1);
  StyleTexte style;
  style.SetPoliceName("Times");
  style.SetHauteurTexte(400);
  EXPECT_DOUBLE_EQ(style.GetAscent(), 300);
  InstallerFontes(nullptr, nullptr);
  EXPECT_EQ(gFontesNameToInd, nullptr);
  EXPECT_DOUBLE_EQ(style.GetAscent(), 400);
}

}  // namespace
