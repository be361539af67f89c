// The disclosure triangle folding a group of views and the window, and the PDF page view drawing
// its page through the picture reader at the zoom's scale.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ItemsEssai.h"
#include "platform/Images.h"
#include "platform/gfx/Recorder.h"
#include "support/TempHome.h"
#include "ui/BControles.h"
#include "ui/TKiVDisclosureTriangle.h"
#include "ui/TPdfView.h"

namespace {

using items_essai::Items;

// Pressing the triangle folds the group "tri2", 60 high, to a height of 0, and a second press must
// restore each frame checked here exactly, so a fold and an unfold leave no drift.
TEST_F(Items, FoldingAGroupMovesTheViewsBelowAndShortensTheWindow) {
  auto page = Page();
  platform::Window* fenetre = page->Fenetre();
  TKiVDisclosureTriangle* triangle = page->Item<TKiVDisclosureTriangle>("tri1");
  EXPECT_EQ(triangle->GetHauteurPleine(), 60);
  const platform::Rect avantFenetre = fenetre->frame();
  const platform::Rect avantPdf = page->Item<platform::View>("pdfv")->frame();
  const platform::Rect avantOk = page->Item<platform::View>("okok")->frame();
  const platform::Rect avantPop = page->Item<platform::View>("pop1")->frame();

  page->Presser("tri1").Poser();
  EXPECT_EQ(triangle->value(), 0);
  EXPECT_EQ(fenetre->frame().height(), avantFenetre.height() - 60);
  // The height is lost at the bottom edge, since the top left corner stays where it was.
  EXPECT_EQ(fenetre->frame().topLeft(), avantFenetre.topLeft());
  EXPECT_EQ(page->Item<platform::View>("pdfv")->frame(), avantPdf.offset({0, -60}));
  EXPECT_EQ(page->Item<platform::View>("okok")->frame(), avantOk.offset({0, -60}));
  EXPECT_EQ(page->Item<platform::View>("pop1")->frame(), avantPop);  // above: stays
  EXPECT_EQ(page->Item<platform::View>("tri2")->frame().height(), 0);
  EXPECT_FALSE(page->Item<platform::View>("insi")->isShown());

  page->Presser("tri1").Poser();
  EXPECT_EQ(fenetre->frame(), avantFenetre);
  EXPECT_EQ(page->Item<platform::View>("pdfv")->frame(), avantPdf);
  EXPECT_EQ(page->Item<platform::View>("okok")->frame(), avantOk);
  EXPECT_EQ(page->Item<platform::View>("tri2")->frame().height(), 60);
  EXPECT_TRUE(page->Item<platform::View>("insi")->isShown());
  // The left edge is checked as well, so that reopening also brings the inner view back to its
  // horizontal place.
  EXPECT_EQ(page->Item<platform::View>("insi")->frame().left, 10);
}

// A dialog that folds a group itself (the opening's frame section) leaves the triangle pointing
// closed, so that one click opens the group.
TEST_F(Items, AGroupFoldedFromTheCodeShowsItsTriangleClosedAndOneClickOpensIt) {
  auto page = Page();
  TKiVDisclosureTriangle* triangle = page->Item<TKiVDisclosureTriangle>("tri1");
  ASSERT_EQ(triangle->value(), 1);
  const platform::Rect avant = page->Fenetre()->frame();
  // Folding by a direct call must set the triangle's value to 0 too. If it stayed at 1, the press
  // below would close an already closed group instead of opening it.
  triangle->ChangeSize(false);
  EXPECT_EQ(triangle->value(), 0);
  EXPECT_EQ(page->Item<platform::View>("tri2")->frame().height(), 0);
  page->Presser("tri1").Poser();
  EXPECT_EQ(triangle->value(), 1);
  EXPECT_EQ(page->Item<platform::View>("tri2")->frame().height(), 60);
  EXPECT_EQ(page->Fenetre()->frame(), avant);
}

// The window comes up at 140 with "bas1" at 40, and one press gives 200 and 100. Both grow by 60,
// so the group's full height has to be kept although it was folded before the first press.
TEST_F(Items, ATriangleClosedInItsTemplateFoldsAsTheWindowIsBuilt) {
  auto page = Page(9002);
  EXPECT_EQ(page->Fenetre()->frame().height(), 140);
  EXPECT_EQ(page->Item<platform::View>("bas1")->frame().top, 40);
  page->Presser("tri1").Poser();
  EXPECT_EQ(page->Fenetre()->frame().height(), 200);
  EXPECT_EQ(page->Item<platform::View>("bas1")->frame().top, 100);
}

TEST_F(Items, ATriangleWithoutItsViewDoesNothing) {
  auto page = Page(9002);
  TKiVDisclosureTriangle* triangle = page->Item<TKiVDisclosureTriangle>("tri1");
  // With this identifier the triangle finds no view to fold. The press must use the new code as
  // well, and the window keeps the folded layout it was built with.
  triangle->setIdentifier(kivtest::Code("zzz1"));
  EXPECT_EQ(triangle->GetModifiedView(), nullptr);
  page->Presser("zzz1").Poser();
  EXPECT_EQ(page->Fenetre()->frame().height(), 140);
  EXPECT_EQ(page->Item<platform::View>("bas1")->frame().top, 40);
}

// A reader that answers for every PDF: a page of 200 × 100 points and a small PNG.
class LecteurFactice : public platform::PictureReader {
 public:
  bool imageSize(const std::vector<uint8_t>&, double*, double*) override { return false; }
  int32_t pdfPageCount(const std::vector<uint8_t>&) override { return 1; }
  bool pdfPageBox(const std::vector<uint8_t>&, int32_t page, bool,
                  platform::PageBox* box) override {
    // Pages count from 1. Refusing the others is what makes page 2 a missing page in the drawing
    // test.
    if (page != 1) return false;
    *box = platform::PageBox{0, 0, 200, 100};
    return true;
  }
  std::vector<uint8_t> pdfPageImage(const std::vector<uint8_t>&, int32_t, bool,
                                    double scale) override {
    echelle = scale;
    // The start of a PNG signature is enough, because the port is a recorder that logs the draw
    // call.
    return {0x89, 'P', 'N', 'G'};
  }
  // The scale of the last page image asked for, 0 until there is one.
  double echelle = 0;
};

class Pdf : public Items {
 protected:
  void SetUp() override {
    Items::SetUp();
    platform::installPictureReader(&lecteur_);
  }
  // The installed pointer leads to a member of the fixture, so it is taken out before that member
  // is destroyed.
  void TearDown() override { platform::installPictureReader(nullptr); }
  LecteurFactice lecteur_;
};

TEST_F(Pdf, AMissingPageDrawsNothing) {
  auto page = Page();
  // The reader answers for whatever bytes it gets, so the empty log below proves something only if
  // the file is really absent.
  ASSERT_FALSE(std::filesystem::exists(TPdfView::CheminPDF()));
  platform::gfx::Recorder port;
  page->Item<TPdfView>("pdfv")->draw(&port, page->Item<TPdfView>("pdfv")->extent());
  EXPECT_TRUE(port.log().empty());
}

TEST_F(Pdf, ThePageIsDrawnTopAlignedOnWhiteAtTheZoomWithinItsLimits) {
  // A bundle of the same templates beside a page.
  kivtest::TempHome dossier("ui-pdf");
  const std::filesystem::path racine = dossier.root() / "bundle";
  std::filesystem::create_directories(racine);
  std::filesystem::copy_file(std::filesystem::path(KIV_TEST_DATA) / "ui" / "items.json",
                             racine / "items.json");
  // The reader ignores the content, so a header line will do. The temporary stream closes at the
  // end of this statement, before the bundle is loaded and the window built from it.
  std::ofstream(racine / "Raccourci.pdf") << "%PDF-1.4\n";
  ASSERT_TRUE(bundle_.load(racine.string()));
  auto page = Page();
  TPdfView* vue = page->Item<TPdfView>("pdfv");
  EXPECT_EQ(vue->GetPage(), 1);
  EXPECT_EQ(vue->GetZoom().GetValeur(), 10);
  struct Cas {
    int32_t zoom;
    double echelle;
  };
  // The zoom counts in tenths: 10 gives 1.0 and 15 gives 1.5, a page of 300 by 150. The other two
  // reach the limits: 30 would be 3.0 but draws at 2.0, and 2 would be 0.2 but draws at 0.5.
  for (const Cas c : {Cas{10, 1.0}, Cas{30, 2.0}, Cas{2, 0.5}, Cas{15, 1.5}}) {
    vue->GetZoom().Set(c.zoom);
    // A new recorder for each zoom, so that the counts of one call are not added to the last.
    platform::gfx::Recorder port;
    vue->draw(&port, vue->extent());
    ASSERT_EQ(port.count("drawImage"), 1u) << c.zoom;
    const std::vector<double> a = port.only("drawImage")[0].args;
    // Only the first four arguments are the page's rectangle, which starts at 0, 0 whatever the
    // scale.
    const std::vector<double> r(a.begin(), a.begin() + 4);
    EXPECT_EQ(r, (std::vector<double>{0, 0, 200 * c.echelle, 100 * c.echelle})) << c.zoom;
    EXPECT_EQ(lecteur_.echelle, c.echelle);
    ASSERT_EQ(port.count("fillRect"), 1u);
    EXPECT_EQ(port.only("fillRect")[0].fill[0], 1.0);
  }
  // A page the document lacks draws nothing.
  vue->SetPage(2);
  platform::gfx::Recorder port;
  vue->draw(&port, vue->extent());
  EXPECT_EQ(port.count("drawImage"), 0u);
}

}  // namespace
