// The printer device: the pens' PostScript, the print scale fraction, the PostScript blocks of
// lines, polylines and arcs, the prologue files and the silence of texts in PostScript mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "params/PrintingParam.h"
#include "platform/Files.h"
#include "platform/gfx/Recorder.h"
#include "render/TDessinPrinter.h"
#include "support/LocaleVirgule.h"
#include "support/TempHome.h"

namespace {

using platform::gfx::Recorder;

// Starts from an empty string because TemporaireResetPen appends to what the buffer already holds.
// Only then does the returned count equal the length of the whole buffer, as checked here.
std::string Stylo(int16_t width, int16_t type) {
  char buffer[1024] = "";
  const int n = TDessinPrinter::TemporaireResetPen(buffer, width, type);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
  return buffer;
}

// The null reset puts the default widths back first, since the width table is shared by the whole
// program. By default the index gives 3 per step: 1 is 3.00, 2 is 6.00, 3 is 9.00, and 12.00 is
// the widest.
TEST(PostScriptPen, WidthsAndDashArrays) {
  TDessinPrinter::ResetPostScriptOptions(nullptr);
  EXPECT_EQ(Stylo(0, 1), "\r 0.00 setlinewidth [40 20] 0 setdash \r ");
  EXPECT_EQ(Stylo(3, 12), "\r 9.00 setlinewidth [100 24 300 24] 0 setdash \r ");
  EXPECT_EQ(Stylo(1, 11), "\r 3.00 setlinewidth [6 12 6 12 6 12 150 12 150 12] 0 setdash \r ");
  // Solid: type 0 and any type above 15.
  EXPECT_EQ(Stylo(2, 0), "\r 6.00 setlinewidth [] 0 setdash \r ");
  EXPECT_EQ(Stylo(2, 16), "\r 6.00 setlinewidth [] 0 setdash \r ");
  // A width index past the table takes the widest pen (the dash still grows with the index).
  EXPECT_EQ(Stylo(7, 5), "\r 12.00 setlinewidth [400 400] 0 setdash \r ");
  // Appended to what the buffer holds.
  char buffer[1024] = "stroke ";
  TDessinPrinter::TemporaireResetPen(buffer, 0, 0);
  EXPECT_STREQ(buffer, "stroke \r 0.00 setlinewidth [] 0 setdash \r ");
}

// Pen widths are set in millimetres and land in the table multiplied by ten: 0.13 mm becomes 1.3,
// 0.5 mm becomes 5.0.
TEST(PostScriptPen, PrintPensGiveTheWidths) {
  PrintingParam p;
  const double mm[5] = {0.13, 0.19, 0.25, 0.35, 0.5};
  for (int i = 0; i < 5; ++i) p.fEpaisseur[i].Set(mm[i]);
  TDessinPrinter::ResetPostScriptOptions(&p);
  const float attendu[5] = {1.3f, 1.9f, 2.5f, 3.5f, 5.0f};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(PS_LINEWIDTH[i], attendu[i], 1e-5) << i;
  // Needed because the table outlives this test: without the reset, later PostScript would be
  // written with p's widths.
  TDessinPrinter::ResetPostScriptOptions(nullptr);
  EXPECT_EQ(PS_LINEWIDTH[4], 12.0f);
}

// g / f is the number of model units per printer dot, k * 2540 / dpi. For k = 50 at 300 dpi that
// is 423.33, kept as 423333 / 1000. f drops tenfold when the value reaches 10 and again at 100, so
// g keeps six digits; the rest is cut, not rounded (846666.67 gives 846666).
TEST(PrintScale, FractionByModelUnitsPerDot) {
  struct Cas {
    double k;
    int32_t dpi, f, g;
  };
  const Cas cas[] = {
      {50, 300, 1000, 423333},    // 423.33 units a dot
      {1, 600, 100000, 423333},   // 4.233
      {1, 254, 10000, 100000},    // exactly 10
      {10, 254, 1000, 100000},    // exactly 100
      {1, 300, 100000, 846666},   // 8.4666
  };
  for (const Cas& c : cas) {
    int32_t f = 0, g = 0;
    ASSERT_TRUE(TDessinPrinter::FacteursEchelle(c.k, c.dpi, &f, &g)) << c.k << " " << c.dpi;
    EXPECT_EQ(f, c.f) << c.k << " " << c.dpi;
    EXPECT_EQ(g, c.g) << c.k << " " << c.dpi;
  }
  // The 7 is a marker: a zero scale or resolution is refused and leaves f untouched.
  int32_t f = 7, g = 7;
  EXPECT_FALSE(TDessinPrinter::FacteursEchelle(0, 300, &f, &g));
  EXPECT_FALSE(TDessinPrinter::FacteursEchelle(50, 0, &f, &g));
  EXPECT_EQ(f, 7);
}

// A printer device drawing on a recorder through its port, PostScript mode on.
struct Imprimante : ::testing::Test {
  Recorder port{800, 600};
  TDessinPrinter d;
  void SetUp() override {
    gUseQuartz = false;
    PS_USE_POSTSCRIPT = 1;
    TDessinPrinter::ResetPostScriptOptions(nullptr);
    // The buffer belongs to the class, not to d, so destroying the device does not stand in for
    // the release in TearDown.
    ASSERT_EQ(TDessinPrinter::AllouerBufferPostScript(2048), 0);
    ASSERT_EQ(d.ITDessinDevice(nullptr, 0, 0), 0);
    d.GetDrawPort(&port, 0);
    platform::gfx::setCurrentPort(&port);
    d.SetDrawArea(800, 600);
    // Comes last, so that the tests count only what their own calls record.
    port.clearLog();
  }
  void TearDown() override {
    d.ReleaseDrawPort(&port, 0);
    TDessinPrinter::LibererBufferPostScript();
    // Some tests switch the mode off; the flag is global and would stay off for whatever runs
    // next.
    PS_USE_POSTSCRIPT = 1;
  }
  // The comments in order: their kinds, and the text of the 192s run together.
  std::string Texte() const {
    std::string s;
    for (const auto& r : port.only("picComment"))
      if (r.args[0] == kPostScriptHandle) s += std::string(r.text.begin(), r.text.end());
    return s;
  }
  std::vector<int> Genres() const {
    std::vector<int> g;
    for (const auto& r : port.only("picComment")) g.push_back(static_cast<int>(r.args[0]));
    return g;
  }
};

// The line carries its own stroke and closing the block adds another, hence two in the text.
// 110.25 comes out as 110.2, an exact tie rounded to the even digit.
TEST_F(Imprimante, LineIsOneBlockDrawnAlsoOrdinarily) {
  d.SelectPen(1, 0, 0);
  DevPointReel a{10, 20}, b{110.25, 20};
  d.DrawStyledLine(&a, &b);
  EXPECT_EQ(Genres(), (std::vector<int>{190, 192, 192, 191}));
  EXPECT_EQ(Texte(),
            "\r 0.00 setlinewidth [40 20] 0 setdash \r 10.0 20.0 moveto 110.2 20.0 lineto stroke "
            "\r stroke \r");
  EXPECT_EQ(d.GetPSState(), kPostScriptEnd);
  EXPECT_GT(port.count("lineTo"), 0u);
}

// Under a comma-decimal locale (the toolkit sets the user's at start-up) the blocks keep the points
// of their numbers.
TEST_F(Imprimante, NumbersIgnoreTheUsersLocale) {
  kivtest::TempHome home("locale-ps");
  kivtest::LocaleVirgule virgule(home.root() / "locales");
  // Without an active comma locale the checks below would pass without proving anything.
  ASSERT_TRUE(virgule.active()) << virgule.sortie();
  DevPointReel a{10, 20.5}, b{110.25, 20};
  d.DrawStyledLine(&a, &b);
  DevPointReel p[2] = {{0.5, 0}, {10, 0.5}};
  d.DrawPLineRc(p, 2);
  // The odd height forces decimals into the arc: centre (50, 50.5), radius (100 + 101) / 4 =
  // 50.25, written 50.2.
  DevRectReel r{0, 0, 100, 101};
  double quart[2] = {0, 3.141592653589793 / 2};
  d.DrawArcRc(&r, &a, &b, quart);
  const std::string texte = Texte();
  EXPECT_NE(texte.find("10.0 20.5 moveto 110.2 20.0 lineto"), std::string::npos) << texte;
  EXPECT_NE(texte.find("0.5 0.0 moveto"), std::string::npos) << texte;
  EXPECT_NE(texte.find("50.0 50.5 50.2 -0.0 -90.0 arcn"), std::string::npos) << texte;
  // PostScript separates its numbers with spaces, so a comma could only be a decimal mark.
  EXPECT_EQ(texte.find(','), std::string::npos) << texte;
}

// One moveto, then a lineto per further point; unlike a single line, the only stroke is the one
// that closes the block.
TEST_F(Imprimante, PolylineStrokedOnce) {
  DevPointReel p[3] = {{0, 0}, {10, 0}, {10, 10}};
  d.DrawPLineRc(p, 3);
  EXPECT_EQ(Texte(),
            "\r 0.00 setlinewidth [] 0 setdash \r \r0.0 0.0 moveto \r10.0 0.0 lineto \r"
            "10.0 10.0 lineto \r stroke \r");
  EXPECT_EQ(Genres().front(), kPostScriptBegin);
  EXPECT_EQ(Genres().back(), kPostScriptEnd);
}

TEST_F(Imprimante, ArcsAndFullCircles) {
  DevRectReel r{0, 0, 100, 100};
  DevPointReel s{100, 50}, e{50, 0};
  // Equal angles mean the full circle, even though s and e differ.
  double plein[2] = {0, 0};
  d.DrawArcRc(&r, &s, &e, plein);
  EXPECT_NE(Texte().find("50.0 50.0 50.0 0 360 arc stroke "), std::string::npos) << Texte();
  port.clearLog();
  // Angles change sign because y grows downwards: -90 degrees on this circle is (50, 0), the point
  // e, and arcn runs towards decreasing angles.
  double quart[2] = {0, 3.141592653589793 / 2};
  d.DrawArcRc(&r, &s, &e, quart);
  EXPECT_NE(Texte().find("stroke \r 0.00 setlinewidth [] 0 setdash \r 50.0 50.0 50.0 -0.0 -90.0 "
                         "arcn stroke "),
            std::string::npos)
      << Texte();
}

TEST_F(Imprimante, TextsSilentInPostScriptModeOnly) {
  gUseQuartz = true;
  Recorder ctx;
  d.SetCurrentCGContext(&ctx);
  platform::gfx::TextLayout ligne{u"abc", 0};
  DevPointReel o{100, 100}, b{130, 100}, c{100, 90};
  EXPECT_EQ(d.DrawTextRc(&o, &b, &c, 10, 1, 0, 0, 1, &ligne, 0, 3), 1);
  EXPECT_EQ(ctx.count("showText"), 0u);
  PS_USE_POSTSCRIPT = 0;
  d.DrawTextRc(&o, &b, &c, 10, 1, 0, 0, 1, &ligne, 0, 3);
  EXPECT_EQ(ctx.count("showText"), 1u);
  // ctx dies with this test body while the device lives on into TearDown, so it must let go of the
  // context here.
  d.SetCurrentCGContext(nullptr);
  gUseQuartz = false;
}

TEST_F(Imprimante, NothingSentWithPostScriptOff) {
  PS_USE_POSTSCRIPT = 0;
  DevPointReel a{10, 20}, b{110, 20};
  d.DrawStyledLine(&a, &b);
  DevPointReel p[2] = {{0, 0}, {10, 0}};
  d.DrawPLineRc(p, 2);
  EXPECT_EQ(port.count("picComment"), 0u);
  EXPECT_GT(port.count("lineTo"), 0u);
}

TEST_F(Imprimante, PrologueStopsAtTheLineHoldingFin) {
  // The process number keeps test runs going on side by side out of each other's folder.
  const auto dossier =
      std::filesystem::path(testing::TempDir()) / ("prologue-" + std::to_string(getpid()));
  std::filesystem::create_directories(dossier);
  platform::setApplicationFolderForTesting(dossier);
  // Each temporary stream closes at the end of its statement, so the files are complete before
  // BeginDrawing reads them. The line holding FIN is itself left out, and line feeds are sent as
  // carriage returns.
  std::ofstream(dossier / "PS_BEGIN.KIV") << "%debut\nune FIN ici\n%apres\n";
  std::ofstream(dossier / "PS_END.KIV") << "%fin1\n%fin2\n";
  d.BeginDrawing(0);
  EXPECT_EQ(Texte(), "%debut\r stroke \r");
  EXPECT_EQ(Genres(), (std::vector<int>{190, 192, 192, 191}));  // the block is closed again
  port.clearLog();
  d.EndDrawing(nullptr);
  EXPECT_EQ(Texte(), "%fin1\r%fin2\r stroke \r");
  // Without the files nothing is sent.
  std::filesystem::remove_all(dossier);
  port.clearLog();
  d.BeginDrawing(0);
  d.EndDrawing(nullptr);
  EXPECT_EQ(port.count("picComment"), 0u);
  platform::setApplicationFolderForTesting({});
}

}  // namespace
