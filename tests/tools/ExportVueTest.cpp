// Exports made while the view shows a hidden-line result: the plot holds that result, not the
// wire-frame of the model, and the view keeps showing it afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OutilsEssai.h"
#include "exchange/ExchangeAtLaunch.h"
#include "render/Projection.h"
#include "support/TracesHpgl.h"

namespace fs = std::filesystem;
using outils_essai::DocumentOutils;

namespace {

using Trait = kivtest::TraitHpgl;

std::vector<Trait> Traces(const std::string& plot) { return kivtest::TracesHpgl(plot); }

// Whether a stroke passes within `d` plotter units of (x, y).
bool Passe(const std::vector<Trait>& traits, double x, double y, double d = 2.0) {
  for (const Trait& t : traits) {
    const double dx = t.x1 - t.x0, dy = t.y1 - t.y0, l = dx * dx + dy * dy;
    const double k = l > 0 ? std::clamp(((x - t.x0) * dx + (y - t.y0) * dy) / l, 0.0, 1.0) : 0.0;
    if (std::hypot(t.x0 + k * dx - x, t.y0 + k * dy - y) <= d) return true;
  }
  return false;
}

class ExportVue : public DocumentOutils {
 protected:
  void SetUp() override {
    InstallerBibliothequeEchange();
    DocumentOutils::SetUp();
  }
  void TearDown() override {
    DocumentOutils::TearDown();
    ViderDemarrages();
  }
  // The HPGL/2 export of the Export menu into the file answered, read back.
  std::string Plot(const std::string& nom) {
    const fs::path f = temp_.root() / nom;
    host_.dialogs().answerFile(f);
    EXPECT_TRUE(host_.chooseCommand(10012));
    app_.processCommands();
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The paper point of a model point: the plot starts at the lower corner of the walls' box as
  // the view projects it, at 1:100 (0.004 plotter units a length unit).
  XPoint2 Papier(const XPoint3& p) {
    XPoint3 a, b;
    base_->GetEncombrement(&a, &b);
    base_->Unlock();
    const Projection& proj = *d_->GetProj();
    double x0 = 1e300, y0 = 1e300;
    for (int i = 0; i < 8; ++i) {
      const XPoint2 q = proj.Projette(XPoint3((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y,
                                              (i & 4) ? b.z : a.z));
      x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
    }
    const XPoint2 q = proj.Projette(p);
    return XPoint2(std::rint((q.x - x0) * 0.004), std::rint((q.y - y0) * 0.004));
  }
};

// Four walls seen in axonometry from -X -Y: the far outer corner's edge, behind the walls, is in
// the wire-frame plot and not in the plot made while the view shows hidden lines; the near
// corner's edge is in both. The view still shows its result after the export, and a second
// export gives the same plot.
TEST_F(ExportVue, APlotMadeAfterHiddenLinesHoldsTheHiddenLinePicture) {
  Mur(0, 0, 400000, 0);
  Mur(400000, 0, 400000, 300000);
  Mur(400000, 300000, 0, 300000);
  Mur(0, 300000, 0, 0);
  ASSERT_TRUE(host_.chooseCommand(32339));  // axonometry from -X -Y
  XPoint3 a, b;
  base_->GetEncombrement(&a, &b);
  base_->Unlock();
  const double z = (a.z + b.z) / 2;
  const XPoint2 loin = Papier(XPoint3(b.x, b.y, z)), pres = Papier(XPoint3(a.x, a.y, z));

  const std::vector<Trait> filaire = Traces(Plot("filaire.hpgl"));
  ASSERT_TRUE(Passe(filaire, loin.x, loin.y)) << "the wire-frame lacks the far edge";
  ASSERT_TRUE(Passe(filaire, pres.x, pres.y));

  ASSERT_TRUE(host_.chooseCommand(27001));  // hidden lines
  ASSERT_TRUE(d_->IsPers());
  const std::string plot = Plot("cachees.hpgl");
  const std::vector<Trait> cachees = Traces(plot);
  EXPECT_FALSE(Passe(cachees, loin.x, loin.y)) << "a hidden edge is plotted";
  EXPECT_TRUE(Passe(cachees, pres.x, pres.y)) << "a visible edge is missing";
  EXPECT_LT(cachees.size(), filaire.size());
  EXPECT_NE(doc_->GetPrmPers(), nullptr) << "the export let the result go";
  EXPECT_EQ(Plot("encore.hpgl"), plot);
}

}  // namespace

namespace {

// A section across two walls plotted while the view shows it: the walls' cut faces come with
// their hatching, slanted strokes that the plain drawing of the section view lacks.
TEST_F(ExportVue, APlotMadeAfterASectionHoldsItsHatching) {
  Mur(0, 0, 400000, 0);
  Mur(400000, 0, 400000, 300000);
  Mur(400000, 300000, 0, 300000);
  Mur(0, 300000, 0, 0);
  ASSERT_TRUE(host_.chooseCommand(32204));  // section view by a plane
  Clic(200000, 50000);
  Clic(200000, 250000);
  const auto obliques = [](const std::vector<Trait>& traits) {
    int n = 0;
    for (const Trait& t : traits) n += t.x0 != t.x1 && t.y0 != t.y1 ? 1 : 0;
    return n;
  };
  const std::vector<Trait> vue = Traces(Plot("vue.hpgl"));
  ASSERT_TRUE(host_.chooseCommand(27003));  // section
  ASSERT_TRUE(d_->IsPers());
  const std::vector<Trait> coupe = Traces(Plot("coupe.hpgl"));
  EXPECT_GT(obliques(coupe), obliques(vue) + 10) << "no hatching";
}

}  // namespace
