// The font table: entries from the font service, lookups by index, number and name, names marked
// with '<', and the hooks it fills for the parameter blocks and the text styles.
#include <gtest/gtest.h>

#include <cmath>

#include "database/StyleTexte.h"
#include "foundation/EValue.h"
#include "params/PreferenceApp.h"
#include "platform/gfx/FontService.h"
#include "render/Fontes.h"
#include "render/ServicesRendu.h"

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

// The lower folders reach the installed table through the drawing devices' services.
TEST(Fontes, LowerFoldersAskTheInstalledTable) {
  platform::gfx::FixedFonts service({{"Times", 20}, {"Monaco", 4}});
  Fontes f;
  f.Init(service);
  ServicesRendu services;
  ServicesDocument::Installer(&services);
  InstallerFontes(&f, &service);
  EShort index;
  EXPECT_EQ(ServicesPreferences::Actifs().FontesNameToInd("Monaco", &index), 0);
  EXPECT_EQ(index.GetValeur(), 2);
  EXPECT_EQ(ServicesPreferences::Actifs().FontesRefToInd(20, &index), 0);
  EXPECT_EQ(index.GetValeur(), 1);
  StyleTexte style;
  style.SetPoliceName("Times");
  style.SetHauteurTexte(400);
  EXPECT_DOUBLE_EQ(style.GetAscent(), 300);
  InstallerFontes(nullptr, nullptr);
  EXPECT_EQ(ServicesPreferences::Actifs().FontesNameToInd("Monaco", &index), -1);
  EXPECT_DOUBLE_EQ(style.GetAscent(), 400);
  ServicesDocument::Installer(nullptr);
}

// "abcd" at 20 device units: 40 wide, 15 above the base line, 5 below.
TEST(Fontes, TurnedTextExtents) {
  platform::gfx::FixedFonts service({{"Times", 20}});
  InstallerFontes(nullptr, &service);
  const int32_t F = 65536;
  FixedPt c[4];
  ASSERT_EQ(MesurerTexteTourne("Times", 20, 0, u"abcd", 10 * F, 20 * F, c), 0);
  EXPECT_EQ(c[0].x, 10 * F);
  EXPECT_EQ(c[0].y, 5 * F);
  EXPECT_EQ(c[2].x, 50 * F);
  EXPECT_EQ(c[2].y, 25 * F);
  // A quarter turn counter-clockwise: the base line goes up the screen.
  ASSERT_EQ(MesurerTexteTourne("Times", 20, 90, u"abcd", 10 * F, 20 * F, c), 0);
  EXPECT_EQ(c[1].x, -5 * F);
  EXPECT_EQ(c[1].y, -20 * F);
  EXPECT_EQ(c[3].x, 15 * F);
  EXPECT_EQ(c[3].y, 20 * F);
  // Thirty degrees: each corner turned, within the fixed-point rounding.
  ASSERT_EQ(MesurerTexteTourne("Times", 20, 30, u"abcd", 0, 0, c), 0);
  const double a = 3.14159265358979323846 / 6;
  EXPECT_NEAR(c[2].x / 65536.0, 40 * std::cos(a) + 5 * std::sin(a), 1e-4);
  EXPECT_NEAR(c[2].y / 65536.0, 5 * std::cos(a) - 40 * std::sin(a), 1e-4);
  EXPECT_EQ(MesurerTexteTourne("Nothing", 20, 0, u"abcd", 0, 0, c), 1);
  InstallerFontes(nullptr, nullptr);
  EXPECT_EQ(MesurerTexteTourne("Times", 20, 0, u"abcd", 0, 0, c), 1);
}

}  // namespace
