// Printing a plan of four walls: to a PDF file at 1:50 (page count, page size and the walls'
// size and place on paper read back with poppler's tools), tiled over 2 × 3 pages, to a PostScript
// file that Ghostscript accepts, the print frame in the view and never on paper, the refusals, the
// framing tool, and one print of the real program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ApplicationQtEssai.h"
#include "OutilsEssai.h"
#include "ProgrammeEssai.h"
#include "app/TKiVPrintHandler.h"
#include "params/PreferenceApp.h"
#include "params/PrintingParam.h"
#include "platform/framework/Busy.h"
#include "platform/framework/Commands.h"
#include "platform/framework/Printing.h"
#include "platform/qt/QtPrinting.h"
#include "render/TDessinPrinter.h"
#include "tools/FoncSegment.h"

namespace fs = std::filesystem;
using outils_essai::DocumentOutils;

namespace {

// The output of a command line.
std::string Sortie(const std::string& commande, int* statut = nullptr) {
  std::string out;
  FILE* p = popen((commande + " 2>&1").c_str(), "r");
  if (p == nullptr) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
  const int s = pclose(p);
  if (statut != nullptr) *statut = s;
  return out;
}

// A value of pdfinfo's report ("Pages", "Page size").
std::string Info(const fs::path& pdf, const std::string& cle) {
  const std::string info = Sortie("pdfinfo '" + pdf.string() + "'");
  const size_t i = info.find(cle + ":");
  if (i == std::string::npos) return {};
  size_t debut = info.find_first_not_of(' ', i + cle.size() + 1);
  return info.substr(debut, info.find('\n', debut) - debut);
}

// The ink of one page rendered at `dpi`: its bounds in millimetres from the page's top left, or
// none when the page is blank.
struct EncreDePage {
  bool vide = true;
  double gauche = 0, haut = 0, droite = 0, bas = 0;
};

// One page rendered in grey at `dpi`: w × h pixels, none when it could not be read.
struct ImageGrise {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
};

ImageGrise ImagePage(const fs::path& pdf, int page, int dpi) {
  const fs::path base = pdf.parent_path() / (pdf.stem().string() + "-page" + std::to_string(page));
  Sortie("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
         std::to_string(page) + " -singlefile '" + pdf.string() + "' '" + base.string() + "'");
  std::ifstream in(base.string() + ".pgm", std::ios::binary);
  std::string magie;
  int w = 0, h = 0, max = 0;
  in >> magie >> w >> h >> max;
  in.get();
  std::vector<unsigned char> px(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0));
  in.read(reinterpret_cast<char*>(px.data()), static_cast<std::streamsize>(px.size()));
  if (magie != "P5" || !in) return {};
  return {w, h, std::move(px)};
}

// One page rendered in colour at `dpi`: 0x00RRGGBB a pixel; none when it could not be read.
struct ImageCouleur {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
};

ImageCouleur PageCouleur(const fs::path& pdf, int page, int dpi) {
  const fs::path base = pdf.parent_path() / (pdf.stem().string() + "-rgb" + std::to_string(page));
  Sortie("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
         std::to_string(page) + " -singlefile '" + pdf.string() + "' '" + base.string() + "'");
  std::ifstream in(base.string() + ".ppm", std::ios::binary);
  std::string magie;
  int w = 0, h = 0, max = 0;
  in >> magie >> w >> h >> max;
  in.get();
  std::vector<unsigned char> octets(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 3);
  in.read(reinterpret_cast<char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
  if (magie != "P6" || !in) return {};
  ImageCouleur image{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  for (size_t i = 0; i < image.px.size(); ++i)
    image.px[i] = uint32_t(octets[3 * i]) << 16 | uint32_t(octets[3 * i + 1]) << 8 | octets[3 * i + 2];
  return image;
}

EncreDePage EncrePage(const fs::path& pdf, int page, int dpi = 600) {
  const ImageGrise image = ImagePage(pdf, page, dpi);
  const int w = image.w, h = image.h;
  const std::vector<unsigned char>& px = image.px;
  EncreDePage e;
  if (px.empty()) return e;
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (px[static_cast<size_t>(y) * w + x] < 128) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return e;
  const double mm = 25.4 / dpi;
  return {false, x0 * mm, y0 * mm, (x1 + 1) * mm, (y1 + 1) * mm};
}

// A host without a printer whose job dialog chooses no file.
class SansSortie : public platform::PrintHost {
 public:
  bool hasPrinter() const override { return false; }
  bool poseSetupDialog(platform::PrintSettings&) override { return true; }
  bool poseJobDialog(platform::PrintSettings& s) override {
    s.file.clear();
    return true;
  }
  std::unique_ptr<platform::PrintJob> openJob(const platform::PrintSettings&,
                                              std::string*) override {
    ADD_FAILURE() << "a job was opened";
    return nullptr;
  }
};

// A printer that keeps what each page of its last job was given to draw.
class ImprimanteEnregistreuse : public platform::PrintHost {
 public:
  bool hasPrinter() const override { return true; }
  bool poseSetupDialog(platform::PrintSettings&) override { return true; }
  bool poseJobDialog(platform::PrintSettings& s) override {
    s.file.clear();
    return true;
  }
  std::unique_ptr<platform::PrintJob> openJob(const platform::PrintSettings& s,
                                              std::string*) override {
    pages_.clear();
    return std::make_unique<Job>(*this, s.printableWidth(), s.printableHeight());
  }
  size_t Pages() const { return pages_.size(); }
  void Vider() { pages_.clear(); }
  // The segments stroked on page n (from 0): the port's lines and the context's path lines.
  std::vector<outils_essai::Trait> Traits(size_t n) const {
    std::vector<outils_essai::Trait> out;
    if (n >= pages_.size()) return out;
    double x = 0, y = 0;
    for (const platform::gfx::Record& r : pages_[n]->log()) {
      if (r.op == "lineTo" && r.args.size() >= 4) {
        out.push_back({r.args[0], r.args[1], r.args[2], r.args[3]});
      } else if (r.op == "moveToPoint" && r.args.size() >= 2) {
        x = r.args[0], y = r.args[1];
      } else if (r.op == "addLineToPoint" && r.args.size() >= 2) {
        out.push_back({x, y, r.args[0], r.args[1]});
        x = r.args[0], y = r.args[1];
      }
    }
    return out;
  }

 private:
  class Job : public platform::PrintJob {
   public:
    Job(ImprimanteEnregistreuse& p, int32_t w, int32_t h) : p_(p), w_(w), h_(h) {}
    platform::gfx::Surface* newPage() override {
      p_.pages_.push_back(std::make_unique<platform::gfx::Recorder>(w_, h_));
      return p_.pages_.back().get();
    }
    bool finish(std::string*) override { return true; }

   private:
    ImprimanteEnregistreuse& p_;
    int32_t w_, h_;
  };
  std::vector<std::unique_ptr<platform::gfx::Recorder>> pages_;
};

class ImpressionTest : public DocumentOutils {
 protected:
  void SetUp() override {
    outils_essai::AssurerApplicationQt();
    DocumentOutils::SetUp();
    platform::setPrintHost(&qtPrinting_);
    // A folder of its own for each test: ctest runs the tests of this file side by side.
    dossier_ = fs::path(testing::TempDir()) /
               ("impression-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dossier_);
    fs::create_directories(dossier_);
    // A room of 4 m by 3 m between the walls' centre lines: 4.4 m by 3.4 m outside.
    Mur(0, 0, 400000, 0);
    Mur(400000, 0, 400000, 300000);
    Mur(400000, 300000, 0, 300000);
    Mur(0, 300000, 0, 0);
    ASSERT_EQ(Vivants(kTypeBloc).size(), 4u);
    base_->GetEchelleImp().Set(50.0);
    base_->GetOrigineImpX().Set(200000.0);
    base_->GetOrigineImpY().Set(150000.0);
    platform::PrintSettings& s = doc_->GetPrintHandler()->Reglages();
    s.resolution = 600;
  }
  void TearDown() override {
    platform::setPrintHost(nullptr);
    std::error_code ignore;
    fs::remove_all(dossier_, ignore);
    DocumentOutils::TearDown();
  }
  PrintingParam& Impression() { return *doc_->GetPrefs()->fPrintingParam; }
  // Print chosen from the menu, the file dialog answered with `fichier`.
  void Imprimer(const fs::path& fichier) {
    host_.dialogs().answerFile(fichier);
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandPrint));
  }

  platform::QtPrinting qtPrinting_{false};
  fs::path dossier_;
};

TEST_F(ImpressionTest, PlanAtOneToFiftyOnOnePdfPage) {
  const fs::path pdf = dossier_ / "plan.pdf";
  Imprimer(pdf);
  ASSERT_TRUE(fs::exists(pdf)) << gAfficheMessageBuffer;
  EXPECT_FALSE(fs::exists(dossier_ / "plan.pdf.partial"));
  EXPECT_EQ(Info(pdf, "Pages"), "1");
  EXPECT_EQ(Info(pdf, "Page size"), "595 x 842 pts (A4)");
  // 4.4 m by 3.4 m at 1:50 is 88 mm by 68 mm, centred on the printable area (margins of 10 mm,
  // which the PDF writer places on whole points).
  const EncreDePage e = EncrePage(pdf, 1);
  ASSERT_FALSE(e.vide);
  EXPECT_NEAR(e.droite - e.gauche, 88.0, 0.1);
  EXPECT_NEAR(e.bas - e.haut, 68.0, 0.1);
  EXPECT_NEAR((e.gauche + e.droite) / 2, 105.0, 0.25);
  EXPECT_NEAR((e.haut + e.bas) / 2, 148.5, 0.25);
}

// The next print offers the file of the last print to a file again.
TEST_F(ImpressionTest, TheNextPrintOffersTheLastOutputFile) {
  const fs::path pdf = dossier_ / "plan.pdf";
  Imprimer(pdf);
  ASSERT_TRUE(fs::exists(pdf)) << gAfficheMessageBuffer;
  Imprimer(dossier_ / "again.pdf");
  const auto& poses = host_.dialogs().posedFileDialogs();
  ASSERT_EQ(poses.size(), 2u);
  EXPECT_EQ(poses[0].proposedName, "print.pdf");
  EXPECT_EQ(poses[1].proposedName, pdf.string());
  EXPECT_TRUE(fs::exists(dossier_ / "again.pdf")) << gAfficheMessageBuffer;
}

// A view that shows its hidden-line picture prints that picture, not the wire-frame of the model,
// and still shows it once printed.
TEST_F(ImpressionTest, PrintsTheHiddenLinePictureTheViewShows) {
  ImprimanteEnregistreuse imprimante;
  platform::setPrintHost(&imprimante);
  ASSERT_TRUE(host_.chooseCommand(32339));  // axonometry from -X -Y
  const size_t ecranFilaire = Traits().size();
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandPrint));
  ASSERT_EQ(imprimante.Pages(), 1u) << gAfficheMessageBuffer;
  const size_t filaire = imprimante.Traits(0).size();
  ASSERT_TRUE(host_.chooseCommand(27001));  // hidden lines
  ASSERT_TRUE(d_->IsPers());
  const size_t ecranCache = Traits().size();
  ASSERT_LT(ecranCache, ecranFilaire);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandPrint));
  ASSERT_EQ(imprimante.Pages(), 1u) << gAfficheMessageBuffer;
  const size_t cache = imprimante.Traits(0).size();
  EXPECT_GT(cache, 0u);
  EXPECT_LT(cache, filaire) << "the wire-frame was printed";
  EXPECT_EQ(Traits().size(), ecranCache) << "the view lost its picture to the print";
  platform::setPrintHost(&qtPrinting_);
}

// Paper shows the model, not the screen's state: a selection prints as the same walls unselected
// (no selection colour, no markers), and it is still there after the print; and a page carries
// no mark beyond the walls, not even a dot of one pixel.
TEST_F(ImpressionTest, PaperShowsNeitherTheSelectionNorAStrayMark) {
  constexpr int kDpi = 150;
  const fs::path libre = dossier_ / "libre.pdf", choisi = dossier_ / "choisi.pdf";
  Imprimer(libre);
  base_->SelectAll(doc_);
  ASSERT_EQ(base_->GetNbSelection(1), 4u);
  base_->Unlock();
  Imprimer(choisi);
  const ImageCouleur a = PageCouleur(libre, 1, kDpi), b = PageCouleur(choisi, 1, kDpi);
  ASSERT_FALSE(a.px.empty()) << gAfficheMessageBuffer;
  ASSERT_FALSE(b.px.empty()) << gAfficheMessageBuffer;
  int rouges = 0, differents = 0, egares = 0, encre = 0;
  // The walls: 88 mm by 68 mm about the printable area's centre (105, 148.5) mm.
  const double mm = 25.4 / kDpi;
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x) {
      const uint32_t c = b.px[static_cast<size_t>(y) * b.w + x];
      const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, bl = c & 0xFF;
      rouges += r > g + 60 && r > bl + 60 ? 1 : 0;
      differents += c != a.px[static_cast<size_t>(y) * a.w + x] ? 1 : 0;
      if (a.px[static_cast<size_t>(y) * a.w + x] == 0xFFFFFF) continue;
      ++encre;
      const double px = (x + 0.5) * mm, py = (y + 0.5) * mm;
      egares += std::fabs(px - 105.0) > 44.0 + 1.0 || std::fabs(py - 148.5) > 34.0 + 1.0 ? 1 : 0;
    }
  EXPECT_GT(encre, 0);
  EXPECT_EQ(rouges, 0) << "the selection's colour on paper";
  EXPECT_EQ(differents, 0) << "the selected walls print otherwise than unselected";
  EXPECT_EQ(egares, 0) << "marks beyond the walls";
  EXPECT_EQ(base_->GetNbSelection(1), 4u) << "the print lost the selection";
  base_->Unlock();
}

// A hidden-line elevation is computed for the view's window; printed over a page that holds more
// than the window, it prints whole, not cut at the window's edge: the walls 4.4 m wide and 2.5 m
// high are 88 mm by 50 mm at 1:50, whichever part of them the view shows. The view keeps its
// picture.
TEST_F(ImpressionTest, AHiddenLineElevationCutByTheViewPrintsWhole) {
  ASSERT_TRUE(host_.chooseCommand(32340));  // elevation from -Y
  struct Cas {
    const char* nom;
    int32_t denominateur;  // model units a pixel
    double x;              // the view's centre along the walls
  } const cas[] = {
      {"the whole in the view", 2000, 200000},
      {"the middle in the view", 400, 200000},
      {"the left end in the view", 400, 0},
  };
  int n = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    doc_->LibereMemoirePers();
    const XPoint2 centre = d_->Projette(XPoint3(c.x, -20000, 125000));
    ASSERT_EQ(d_->SetScale(&centre, 1, c.denominateur, 0), 0);
    Traits();
    ASSERT_TRUE(host_.chooseCommand(27001));  // hidden lines
    ASSERT_TRUE(d_->IsPers());
    const size_t ecran = Traits().size();
    const fs::path pdf = dossier_ / ("elevation" + std::to_string(++n) + ".pdf");
    Imprimer(pdf);
    const EncreDePage e = EncrePage(pdf, 1, 300);
    ASSERT_FALSE(e.vide) << gAfficheMessageBuffer;
    EXPECT_NEAR(e.droite - e.gauche, 88.0, 0.3);
    EXPECT_NEAR(e.bas - e.haut, 50.0, 0.3);
    EXPECT_TRUE(d_->IsPers()) << "the view lost its picture to the print";
    EXPECT_EQ(Traits().size(), ecran) << "the view shows otherwise after the print";
  }
}

TEST_F(ImpressionTest, FrameShownInTheViewNeverOnPaper) {
  Impression().fCadreVisible = 1;
  // The view draws the page's outline: 190 mm across at 1:50 is 9.5 m of model, 190 pixels at
  // 1/5000; its bottom edge runs through the origin's y less half the page.
  const platform::PrintSettings& s = doc_->GetPrintHandler()->Reglages();
  const double demi = (s.printableHeight() / 2) * (2540.0 / 600 * 50);
  auto traits = Traits();
  const platform::Point bas = Pixel(200000, 150000 - demi);
  bool vu = false;
  for (const auto& t : traits)
    vu = vu || (std::fabs(t.y0 - bas.y) <= 1 && std::fabs(t.y1 - bas.y) <= 1 &&
                std::fabs(t.x1 - t.x0) > 150);
  EXPECT_TRUE(vu) << "no frame in the view";
  const fs::path pdf = dossier_ / "cadre.pdf";
  Imprimer(pdf);
  const EncreDePage e = EncrePage(pdf, 1);
  ASSERT_FALSE(e.vide);
  EXPECT_NEAR(e.droite - e.gauche, 88.0, 0.1);  // the walls alone
  // Turned off, the frame is gone at the next drawing.
  Impression().fCadreVisible = 0;
  traits = Traits();
  for (const auto& t : traits)
    EXPECT_FALSE(std::fabs(t.y0 - bas.y) <= 1 && std::fabs(t.y1 - bas.y) <= 1 &&
                 std::fabs(t.x1 - t.x0) > 150);
}

// The frame of the most pages the print page allows is drawn with one line per row and column of
// pages, and only those that cross the view: a redraw stays as quick as with one page.
TEST_F(ImpressionTest, TheFrameOfManyPagesIsDrawnInFewLines) {
  Impression().fCadreVisible = 1;
  Impression().fNbPagesH.Set(PrintingParam::kMaxPages);
  Impression().fNbPagesV.Set(PrintingParam::kMaxPages);
  const size_t traits = Traits().size();
  Impression().fCadreVisible = 0;
  const size_t sans = Traits().size();
  EXPECT_GE(traits, sans);
  EXPECT_LT(traits, sans + 1000);
}

// The frame's path: the bottom and right edges of the whole, then the top and left edges of each
// page from its top right corner. At 10 dots an inch a printable width of 75 dots halves into 37:
// a page is 74 dots wide about its centre, and the last page's top edge starts 1 dot (12700
// units at 1:50) in from the whole's right edge, which the halving of 150 dots puts at 75 dots.
TEST_F(ImpressionTest, TheFramesPathIsTheWholeThenEachPage) {
  platform::PrintSettings& s = doc_->GetPrintHandler()->Reglages();
  s.resolution = 10;
  s.paperWidth = 210.6;
  ASSERT_EQ(s.printableWidth(), 75);
  const int32_t hauteur = s.printableHeight();
  const double e = 2540.0 / 10 * 50;
  // Every page in the view.
  const XPoint2 centre(200000, 150000);
  ASSERT_EQ(d_->SetScale(&centre, 1, 20000, 0), 0);
  // The segments drawn, rounded to the pixel, with the frame shown or not.
  auto segments = [&](bool cadre) {
    Impression().fCadreVisible = cadre ? 1 : 0;
    std::multiset<std::array<int32_t, 4>> out;
    for (const auto& t : Traits())
      out.insert({static_cast<int32_t>(std::lround(t.x0)), static_cast<int32_t>(std::lround(t.y0)),
                  static_cast<int32_t>(std::lround(t.x1)), static_cast<int32_t>(std::lround(t.y1))});
    return out;
  };
  struct Cas {
    int16_t nx, ny;
  } cas[] = {{1, 1}, {2, 3}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.nx << " x " << c.ny);
    Impression().fNbPagesH.Set(c.nx);
    Impression().fNbPagesV.Set(c.ny);
    const auto sans = segments(false), avec = segments(true);
    std::vector<std::array<int32_t, 4>> cadre;
    std::set_difference(avec.begin(), avec.end(), sans.begin(), sans.end(),
                        std::back_inserter(cadre));
    // Two edges of the whole, two of each page.
    EXPECT_EQ(cadre.size(), 2u + 2u * static_cast<size_t>(c.nx * c.ny));
    // The segments that start within a pixel of a point of the model.
    auto depuis = [&](double x, double y) {
      const platform::Point p = Pixel(x, y);
      return std::count_if(cadre.begin(), cadre.end(), [&](const auto& t) {
        return std::abs(t[0] - p.x) <= 1 && std::abs(t[1] - p.y) <= 1;
      });
    };
    // The whole from its bottom left corner.
    EXPECT_EQ(depuis(200000 - (75 * c.nx / 2) * e, 150000 - (hauteur * c.ny / 2) * e), 1);
    // The top right page from its own top right corner, not from the whole's edge.
    const double xmax = 200000 + (75 * (c.nx - 1) / 2 + 37) * e;
    const double ymax = 150000 + (hauteur * (c.ny - 1) / 2 + hauteur / 2) * e;
    EXPECT_EQ(depuis(xmax, ymax), 1);
  }
}

TEST_F(ImpressionTest, TiledOverTwoByThreePages) {
  Impression().fNbPagesH.Set(2);
  Impression().fNbPagesV.Set(3);
  const fs::path pdf = dossier_ / "tuiles.pdf";
  Imprimer(pdf);
  ASSERT_TRUE(fs::exists(pdf)) << gAfficheMessageBuffer;
  EXPECT_EQ(Info(pdf, "Pages"), "6");
  // The origin is where pages 3 and 4 (the middle row) meet: the plan is cut there in two.
  std::vector<EncreDePage> pages;
  for (int p = 1; p <= 6; ++p) pages.push_back(EncrePage(pdf, p, 150));
  for (int p : {1, 2, 5, 6}) EXPECT_TRUE(pages[p - 1].vide) << p;
  ASSERT_FALSE(pages[2].vide);
  ASSERT_FALSE(pages[3].vide);
  EXPECT_NEAR(pages[2].droite, 200.0, 0.5);  // page 3 up to its printable right edge
  EXPECT_NEAR(pages[3].gauche, 10.0, 0.5);   // page 4 from its printable left edge
  EXPECT_NEAR((200.0 - pages[2].gauche) + (pages[3].droite - 10.0), 88.0, 0.5);
}

TEST_F(ImpressionTest, PostScriptFileAcceptedByGhostscript) {
  for (uint8_t mode : {0, 1}) {
    PS_USE_POSTSCRIPT = mode;
    const fs::path ps = dossier_ / ("plan" + std::to_string(mode) + ".ps");
    Imprimer(ps);
    ASSERT_TRUE(fs::exists(ps)) << gAfficheMessageBuffer;
    const std::string texte = programme_essai::LireTout(ps);
    EXPECT_EQ(texte.rfind("%!PS-Adobe-3.0", 0), 0u);
    EXPECT_NE(texte.find("%%Pages: 1"), std::string::npos);
    // In PostScript mode the printer device's own strokes are in the file.
    EXPECT_EQ(texte.find("setdash \n") != std::string::npos, mode == 1);
    int statut = -1;
    const std::string gs =
        Sortie("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage '" + ps.string() + "'", &statut);
    EXPECT_EQ(statut, 0) << gs;
    EXPECT_EQ(gs.find("Error"), std::string::npos) << gs;
  }
  // Option held turns PostScript mode off for that print only.
  const fs::path ps = dossier_ / "option.ps";
  platform::keyboardState().setModifiers(platform::kOptionKey);
  Imprimer(ps);
  platform::keyboardState().setModifiers(platform::kNoModifier);
  EXPECT_EQ(PS_USE_POSTSCRIPT, 1);
  EXPECT_EQ(programme_essai::LireTout(ps).find("setdash \n"), std::string::npos);
  PS_USE_POSTSCRIPT = 0;
}

TEST_F(ImpressionTest, RefusalsWriteNothing) {
  platform::PrintSettings& s = doc_->GetPrintHandler()->Reglages();
  // A print scale of 0, then a page that its margins fill: refused before any file is asked for.
  base_->GetEchelleImp().Set(0.0);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandPrint));
  EXPECT_STREQ(gAfficheMessageBuffer, GetKivMessage(TKiVPrintHandler::kMessageEchelleNulle));
  base_->GetEchelleImp().Set(50.0);
  s.marginLeft = 150;
  s.marginRight = 70;
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandPrint));
  EXPECT_STREQ(gAfficheMessageBuffer, GetKivMessage(TKiVPrintHandler::kMessagePagePetite));
  s.marginLeft = s.marginRight = 10;
  EXPECT_TRUE(host_.dialogs().scriptDone());
  // No printer and no file chosen.
  SansSortie sans;
  platform::setPrintHost(&sans);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandPrint));
  EXPECT_STREQ(gAfficheMessageBuffer, GetKivMessage(TKiVPrintHandler::kMessageSansSortie));
  platform::setPrintHost(&qtPrinting_);
  EXPECT_TRUE(fs::is_empty(dossier_));
}

// A drawing that the pages chosen miss, wholly or in part, is said before anything is printed:
// how many pages at this scale would hold it, and how to move the pages. Cancel prints nothing,
// Print prints the pages all the same. The walls' box is 4.4 m by 3.4 m, from (-0.2, -0.2) m; a
// page of 190 mm by 277 mm is 9.5 m by 13.85 m of model at 1:50, 3.8 m by 5.54 m at 1:20.
TEST_F(ImpressionTest, ADrawingOutsideThePagesIsSaidBeforePrinting) {
  ImprimanteEnregistreuse imprimante;
  platform::setPrintHost(&imprimante);
  struct Cas {
    const char* nom;
    double echelle, x, y;
    int32_t across, down;
    int16_t message;  // 0: no warning
    const char* pages;
  };
  const Cas cas[] = {
      {"held by one page", 50, 200000, 150000, 1, 1, 0, ""},
      {"far beside the page", 50, 3000000, 0, 1, 1, TKiVPrintHandler::kMessageHorsPages,
       "1:50 it needs 1 page(s) across and 1 down"},
      {"the page's left edge through the room", 50, 675000, 150000, 1, 1,
       TKiVPrintHandler::kMessageEnPartieHors, "1:50 it needs 1 page(s) across and 1 down"},
      {"wider than the page", 20, 200000, 150000, 1, 1, TKiVPrintHandler::kMessageEnPartieHors,
       "1:20 it needs 2 page(s) across and 1 down"},
      {"held by two pages", 20, 200000, 150000, 2, 1, 0, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    imprimante.Vider();
    base_->GetEchelleImp().Set(c.echelle);
    base_->GetOrigineImpX().Set(c.x);
    base_->GetOrigineImpY().Set(c.y);
    Impression().fNbPagesH.Set(c.across);
    Impression().fNbPagesV.Set(c.down);
    const size_t poses = host_.dialogs().posedDialogs().size();
    if (c.message != 0) host_.dialogs().answerDialog(platform::fourCharCode("cncl"));
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandPrint));
    const auto& posees = host_.dialogs().posedDialogs();
    if (c.message == 0) {
      EXPECT_EQ(posees.size(), poses);
      EXPECT_EQ(imprimante.Pages(), static_cast<size_t>(c.across * c.down));
      continue;
    }
    ASSERT_EQ(posees.size(), poses + 1);
    EXPECT_EQ(posees.back().templateNumber, TKiVPrintHandler::kVueHorsPages);
    const std::string texte = posees.back().initial.at(platform::fourCharCode("stat")).text;
    const std::string debut = GetKivMessage(c.message);
    EXPECT_EQ(texte.substr(0, 40), debut.substr(0, 40));
    EXPECT_NE(texte.find(c.pages), std::string::npos) << texte;
    EXPECT_NE(texte.find("Place the Print Frame"), std::string::npos) << texte;
    EXPECT_EQ(imprimante.Pages(), 0u) << "printed after Cancel";
    // Print goes on with the pages as they are.
    host_.dialogs().answerDialog(platform::fourCharCode("okok"));
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandPrint));
    EXPECT_EQ(imprimante.Pages(), 1u);
  }
  EXPECT_TRUE(host_.dialogs().scriptDone());
  EXPECT_TRUE(host_.dialogs().errors().empty());
  platform::setPrintHost(&qtPrinting_);
}

// A layout whose drawing the pages miss altogether says so before printing, as a plan does:
// Cancel prints nothing, where a blank page went out and was said printed.
TEST_F(ImpressionTest, ALayoutThePagesMissIsSaidBeforePrinting) {
  ImprimanteEnregistreuse imprimante;
  platform::setPrintHost(&imprimante);
  ASSERT_TRUE(host_.chooseCommand(11));
  app_.processCommands();
  Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
  ASSERT_TRUE(doc_->IsLayout());
  ASSERT_TRUE(host_.chooseCommand(kCmdSeg));
  Clic(0, 0);
  Clic(10000, 5000);
  ASSERT_EQ(Vivants(kTypeSegment3).size(), 1u);
  doc_->GetPrintHandler()->Reglages().resolution = 600;
  base_->GetEchelleImp().Set(1.0);
  base_->GetOrigineImpX().Set(3000000.0);
  base_->GetOrigineImpY().Set(0.0);
  const size_t poses = host_.dialogs().posedDialogs().size();
  host_.dialogs().answerDialog(platform::fourCharCode("cncl"));
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandPrint));
  const auto& posees = host_.dialogs().posedDialogs();
  ASSERT_EQ(posees.size(), poses + 1);
  EXPECT_EQ(posees.back().templateNumber, TKiVPrintHandler::kVueHorsPages);
  const std::string texte = posees.back().initial.at(platform::fourCharCode("stat")).text;
  EXPECT_EQ(texte.substr(0, 40),
            std::string(GetKivMessage(TKiVPrintHandler::kMessageHorsPages)).substr(0, 40));
  EXPECT_EQ(imprimante.Pages(), 0u) << "printed after Cancel";
  // The pages over the drawing print without a word.
  base_->GetOrigineImpX().Set(5000.0);
  ASSERT_TRUE(host_.chooseCommand(platform::kCommandPrint));
  EXPECT_EQ(host_.dialogs().posedDialogs().size(), poses + 1);
  EXPECT_EQ(imprimante.Pages(), 1u);
  EXPECT_TRUE(host_.dialogs().scriptDone());
  platform::setPrintHost(&qtPrinting_);
}

// Page setup with Option held, like the framing command, starts the framing tool; its click moves
// the print origin and turns the frame on.
TEST_F(ImpressionTest, FramingToolMovesThePrintOrigin) {
  Impression().fCadreVisible = 0;
  platform::keyboardState().setModifiers(platform::kOptionKey);
  const bool choisi = host_.chooseCommand(platform::kCommandPageSetup);
  platform::keyboardState().setModifiers(platform::kNoModifier);
  ASSERT_TRUE(choisi);
  ASSERT_NE(doc_->FonctionActive(), nullptr);
  // Built by page setup, the tool carries page setup's number; built by its own command, its own.
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), uint32_t(platform::kCommandPageSetup));
  ASSERT_TRUE(host_.chooseCommand(TKiVPrintHandler::kCommandeCadrage));
  EXPECT_EQ(doc_->FonctionActive()->GetCommande(), 32305u);
  EXPECT_EQ(Impression().fCadreVisible, 1);
  Clic(100000, 50000);
  EXPECT_NEAR(base_->GetOrigineImpX().Get(), 100000, 1e-6);
  EXPECT_NEAR(base_->GetOrigineImpY().Get(), 50000, 1e-6);
  EXPECT_TRUE(doc_->FonctionActive()->EstRepetitive());
}

// In an elevation the framing tool puts the frame where the click is in the view, across as well
// as up and down: the clicked point of the view, not its point on the working plane.
TEST_F(ImpressionTest, FramingToolInAnElevationPutsTheFrameWhereTheClickIs) {
  ASSERT_TRUE(host_.chooseCommand(32340));  // elevation from -Y
  doc_->GetPrefs()->fTrame->fActive = 0;
  for (const platform::Point pixel : {platform::Point{120, 90}, platform::Point{260, 210}}) {
    SCOPED_TRACE(std::to_string(pixel.x) + ", " + std::to_string(pixel.y));
    ASSERT_TRUE(host_.chooseCommand(TKiVPrintHandler::kCommandeCadrage));
    host_.click(*vue_, pixel);
    double x = 0, y = 0;
    d_->DeviceToUserCoord(pixel.x, pixel.y, &x, &y);
    const double pixelTaille = d_->GetPixelTaille();
    EXPECT_NEAR(base_->GetOrigineImpX().Get(), x, pixelTaille);
    EXPECT_NEAR(base_->GetOrigineImpY().Get(), y, pixelTaille);
  }
}

// A print of many pages serves the windows at every page, its message line telling the page; a
// tap of Escape that comes as an event while it serves (the keyboard never shows it down at a
// poll) stops it before the next page, and the pages done go out. So does an Escape held.
class EchapALaPage : public platform::BusyServer {
 public:
  explicit EchapALaPage(std::string page) : page_(std::move(page)) {}
  void serveBusy() override {
    lignes_.push_back(gAfficheMessageBuffer);
    if (lignes_.back().find(page_) != std::string::npos) platform::BusyScope::requestStop();
  }
  std::string page_;
  std::vector<std::string> lignes_;
};

TEST_F(ImpressionTest, EscapeTappedOrHeldStopsAPrintOfManyPagesBetweenPages) {
  Impression().fNbPagesH.Set(3);
  Impression().fNbPagesV.Set(3);
  EchapALaPage echap("page 3 of 9");
  platform::setBusyServer(&echap);
  const fs::path pdf = dossier_ / "arret.pdf";
  Imprimer(pdf);
  platform::setBusyServer(nullptr);
  EXPECT_FALSE(platform::BusyScope::active());
  EXPECT_FALSE(platform::BusyScope::stopRequested()) << "the stop outlives the print";
  ASSERT_GE(echap.lignes_.size(), 3u);
  for (int p = 1; p <= 3; ++p)
    EXPECT_NE(std::find_if(echap.lignes_.begin(), echap.lignes_.end(),
                           [&](const std::string& l) {
                             return l.find("page " + std::to_string(p) + " of 9") !=
                                    std::string::npos;
                           }),
              echap.lignes_.end())
        << "page " << p << " not shown while serving";
  EXPECT_STREQ(gAfficheMessageBuffer, "Printing stopped with Escape after 2 of 9 pages.");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(Info(pdf, "Pages"), "2");

  // Escape seen held on the keyboard itself (no event served) stops it too, after the first page;
  // its press, delivered once the print is over, is the print's and reaches no tool. The next
  // Escape is the user's again.
  const EReel intervalle = gPref->fIntervalleClavier;
  gPref->fIntervalleClavier = EReel(0.0);
  platform::KeyboardState::KeyMap tenue{};
  tenue[platform::kEscapeKeyCode / 8] = static_cast<uint8_t>(1u << (platform::kEscapeKeyCode % 8));
  platform::keyboardState().liveKeys = [&tenue](platform::KeyboardState::KeyMap& touches) {
    touches = tenue;
  };
  const fs::path tenu = dossier_ / "tenu.pdf";
  Imprimer(tenu);
  platform::keyboardState().liveKeys = nullptr;
  EXPECT_STREQ(gAfficheMessageBuffer, "Printing stopped with Escape after 1 of 9 pages.");
  EXPECT_EQ(Info(tenu, "Pages"), "1");
  const platform::KeyEvent touche = platform::KeyEvent::ofChar(
      platform::kEscapeChar, platform::kNoModifier, platform::kEscapeKeyCode);
  host_.pressKey(touche);
  EXPECT_FALSE(platform::keyboardState().escapeDown()) << "the stop's Escape was delivered";
  app_.keyUp(touche);
  host_.pressKey(touche);
  EXPECT_TRUE(platform::keyboardState().escapeDown()) << "a later Escape is not heard";
  app_.keyUp(touche);
  gPref->fIntervalleClavier = intervalle;
}

// An Escape that comes while a page is being drawn does not cut that page short: the page goes
// out whole and the print stops before the next one. Escape comes while the walls' lines are
// drawn, before the last ones, on the page that carries the whole plan: the middle one of 3 × 3,
// held on the keyboard or as an event served then, or the only one, after which nothing is left
// to stop.
TEST_F(ImpressionTest, EscapeDuringAPageLetsItFinishWholeThenStops) {
  struct Cas {
    int32_t pages;       // across and down
    const char* ligne;   // the message line while the page is drawn (none: the whole print)
    bool evenement;      // Escape as an event served, else held on the keyboard
    int page;            // the page with the plan
    const char* pdfPages;
    std::string fin;     // the message line after the print
  };
  const std::string arrete = "Printing stopped with Escape after 5 of 9 pages.";
  const Cas cas[] = {
      {3, "page 5 of 9", false, 5, "5", arrete},
      {3, "page 5 of 9", true, 5, "5", arrete},
      {1, nullptr, false, 1, "1", GetKivMessage(TKiVPrintHandler::kMessageImprime)},
  };
  const EReel intervalle = gPref->fIntervalleClavier;
  gPref->fIntervalleClavier = EReel(0.0);  // every poll looks at the keyboard
  const auto encre = [](const ImageGrise& i) {
    return std::count_if(i.px.begin(), i.px.end(), [](unsigned char p) { return p < 128; });
  };
  int n = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.pages << " x " << c.pages << " pages, Escape "
                                    << (c.evenement ? "as an event" : "held"));
    Impression().fNbPagesH.Set(c.pages);
    Impression().fNbPagesV.Set(c.pages);
    // The polls made while the page is under way, and the one from which Escape is down (0:
    // never).
    int regards = 0, depuis = 0;
    platform::keyboardState().liveKeys = [&](platform::KeyboardState::KeyMap& touches) {
      touches = {};
      const bool enCours = c.ligne != nullptr
                               ? std::strstr(gAfficheMessageBuffer, c.ligne) != nullptr
                               : platform::BusyScope::active();
      if (!enCours || ++regards < depuis || depuis == 0) return;
      if (c.evenement)
        platform::BusyScope::requestStop();
      else
        touches[platform::kEscapeKeyCode / 8] =
            static_cast<uint8_t>(1u << (platform::kEscapeKeyCode % 8));
    };
    const fs::path entier = dossier_ / ("entier" + std::to_string(++n) + ".pdf");
    Imprimer(entier);
    ASSERT_EQ(Info(entier, "Pages"), std::to_string(c.pages * c.pages)) << gAfficheMessageBuffer;
    const ImageGrise attendue = ImagePage(entier, c.page, 100);
    ASSERT_FALSE(attendue.px.empty());
    ASSERT_NE(encre(attendue), 0) << "no plan on page " << c.page;
    // The walk's first poll, then at least one per wall in each of its passes; its last ones
    // follow the walls' lines one by one.
    ASSERT_GE(regards, 10);
    depuis = regards - 2;
    regards = 0;
    const fs::path arret = dossier_ / ("arret" + std::to_string(n) + ".pdf");
    Imprimer(arret);
    EXPECT_EQ(gAfficheMessageBuffer, c.fin);
    EXPECT_EQ(Info(arret, "Pages"), c.pdfPages);
    const ImageGrise page = ImagePage(arret, c.page, 100);
    EXPECT_EQ(page.w, attendue.w);
    EXPECT_EQ(page.h, attendue.h);
    EXPECT_EQ(encre(page), encre(attendue)) << "inked pixels of page " << c.page;
    EXPECT_TRUE(page.px == attendue.px) << "the page differs from the one printed without a stop";
  }
  platform::keyboardState().liveKeys = nullptr;
  gPref->fIntervalleClavier = intervalle;
}

// Pages laid out symmetrically about the origin, the halvings taken in whole dots.
TEST(PagesImpression, CentresAboutTheOrigin) {
  struct Cas {
    int32_t i, j, nx, ny, h, v;
    double x, y;
  };
  const Cas cas[] = {
      {1, 1, 1, 1, 100, 80, 0, 0},      // one page: on the origin
      {1, 1, 2, 1, 100, 80, -50, 0},    // two across: half a page each side
      {2, 1, 2, 1, 100, 80, 50, 0},
      {1, 1, 2, 3, 100, 80, -50, -80},  // the first row is the lowest
      {2, 3, 2, 3, 100, 80, 50, 80},
      {2, 1, 2, 1, 101, 80, 50, 0},     // 101 dots: (101 × -1 + 202) / 2 truncated
      {1, 1, 2, 1, 101, 80, -50, 0},
  };
  for (const Cas& c : cas) {
    const XPoint2 p = TKiVPrintHandler::CentrePage(XPoint2(1000, 2000), c.i, c.j, c.nx, c.ny,
                                                   c.h, c.v, 10, 10);
    EXPECT_EQ(p.x, 1000 + 10 * c.x) << c.i << "," << c.j << " of " << c.nx << "x" << c.ny;
    EXPECT_EQ(p.y, 2000 + 10 * c.y) << c.i << "," << c.j << " of " << c.nx << "x" << c.ny;
  }
}

// The printer device lends itself the view's projection for a page; a page left by an exception
// still gives it back, so the printer device never destroys the view's projection.
TEST_F(ImpressionTest, BorrowedProjectionGivenBackOnAnException) {
  Projection* vue = d_->GetProj();
  ASSERT_NE(vue, nullptr);
  {
    TDessinPrinter imprimante;
    Projection* propre = imprimante.GetProj();
    ASSERT_NE(propre, vue);
    try {
      const ProjectionEmpruntee pret(imprimante, vue);
      EXPECT_EQ(imprimante.GetProj(), vue);
      throw std::runtime_error("page");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(imprimante.GetProj(), propre);
  }
  EXPECT_EQ(d_->GetProj(), vue);
  EXPECT_FALSE(Traits().empty());  // the view still draws through it
}

TEST(ProgrammeImpression, PrintsToTheAnsweredPdfFile) {
  KIV_SEANCE_PROGRAMME(seance, "programme-impression");
  const fs::path pdf = seance.Racine() / "plan.pdf";
  ASSERT_TRUE(seance.Lancer({{"KIV_AUTOMATION_SCRIPT", "1000; VKIV:300,292; VKIV:500,292; 178; 36"},
                             {"KIV_AUTOMATION_FILES", pdf.string()}}));
  const std::string& sortie = seance.Sortie();
  ASSERT_TRUE(fs::exists(pdf)) << sortie;
  EXPECT_EQ(Info(pdf, "Pages"), "1");
  // A wall of 10 m at the document's print scale of 1:100: 100 mm long, 4 mm thick.
  const EncreDePage e = EncrePage(pdf, 1, 300);
  ASSERT_FALSE(e.vide);
  EXPECT_NEAR(e.droite - e.gauche, 100.0, 0.2);
  EXPECT_NEAR(e.bas - e.haut, 4.0, 0.2);
}

}  // namespace
