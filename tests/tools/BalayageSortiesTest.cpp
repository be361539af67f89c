// Every output draws what the print draws: sheets and views (a plan with L, T and straight joints
// and openings with their frames; a layout sheet with a rectangular frame and a frame made
// four-sided by moving a corner; an axonometry with dimensions and a room's label; a section) are
// each printed to PDF, and every export of the Export menu that draws the view's lines at the
// print's scale, and the print to a PostScript file, are rendered at the PDF's resolution and
// compared with it: the same lines within a pixel, and texts of the same height. The PDF is
// rendered by poppler, the PostScript by Ghostscript, a plot by our own small plotter
// (support/TraceurHpgl.h). KIV_SORTIES_GARDER=1 keeps the pictures of a passing run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ApplicationQtEssai.h"
#include "BalayageEssai.h"
#include "app/TApplicationKiV.h"
#include "database/BddListe.h"
#include "database/ElemD.h"
#include "elements/building/Accessoire2D.h"
#include "exchange/ExchangeAtLaunch.h"
#include "exchange/Exportation.h"
#include "geometry/TMatrice4.h"
#include "params/Acc2Param.h"
#include "params/OuvParam.h"
#include "params/ViewParams.h"
#include "platform/Files.h"
#include "platform/framework/Commands.h"
#include "platform/framework/Printing.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtPrinting.h"
#include "render/Fontes.h"
#include "support/TraceurHpgl.h"
#include "tools/FoncCota.h"
#include "tools/FoncCrBloc.h"
#include "tools/FoncDessinPlace.h"
#include "tools/FoncOuv.h"
#include "tools/FoncPiece.h"
#include "tools/FoncRaccord.h"

namespace balayage_sorties {

namespace fs = std::filesystem;

constexpr int kDpi = 150;
constexpr double kPxParMm = kDpi / 25.4;

// A picture of one page: true where there is ink.
struct Encre {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < w && y < h && px[static_cast<size_t>(y) * w + x] != 0;
  }
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = 1;
  }
};

// The ink of every pixel within `r` pixels of ink.
Encre Dilater(const Encre& e, int r) {
  Encre d{e.w, e.h, std::vector<uint8_t>(e.px.size())};
  for (int y = 0; y < e.h; ++y)
    for (int x = 0; x < e.w; ++x) {
      if (!e.At(x, y)) continue;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) d.Set(x + dx, y + dy);
    }
  return d;
}

Encre LirePgm(const fs::path& fichier);

// The single page of a PDF rendered by poppler, in grey and without smoothing, anything but white
// being ink; empty when it cannot be read.
Encre PagePdf(const fs::path& pdf) {
  const fs::path base = pdf.parent_path() / pdf.stem();
  const std::string commande = "pdftoppm -gray -aa no -aaVector no -r " + std::to_string(kDpi) +
                               " -singlefile '" + pdf.string() + "' '" + base.string() + "'";
  if (std::system(commande.c_str()) != 0) return {};
  return LirePgm(base.string() + ".pgm");
}

// A binary grey picture, anything but white being ink; empty when it cannot be read.
Encre LirePgm(const fs::path& fichier) {
  std::ifstream in(fichier, std::ios::binary);
  std::string magie;
  int w = 0, h = 0, max = 0;
  in >> magie;
  // Comments may stand among the header's numbers.
  for (int* v : {&w, &h, &max}) {
    while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
    in >> *v;
  }
  in.get();
  std::vector<unsigned char> gris(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0));
  in.read(reinterpret_cast<char*>(gris.data()), static_cast<std::streamsize>(gris.size()));
  if (magie != "P5" || !in) return {};
  Encre e{w, h, std::vector<uint8_t>(gris.size())};
  for (size_t i = 0; i < gris.size(); ++i) e.px[i] = gris[i] < 250 ? 1 : 0;
  return e;
}

// The single page of a PostScript file rendered by Ghostscript without smoothing; empty when it
// cannot be read.
Encre PagePostScript(const fs::path& ps) {
  const fs::path pgm = ps.parent_path() / (ps.stem().string() + "-ps.pgm");
  const std::string commande = "gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pgmraw -r" +
                               std::to_string(kDpi) +
                               " -dTextAlphaBits=1 -dGraphicsAlphaBits=1 '-sOutputFile=" +
                               pgm.string() + "' '" + ps.string() + "' >/dev/null 2>&1";
  if (std::system(commande.c_str()) != 0) return {};
  return LirePgm(pgm);
}

// The page count of a PDF, as poppler reads it; -1 when it cannot.
int Pages(const fs::path& pdf) {
  FILE* p = popen(("pdfinfo '" + pdf.string() + "' 2>/dev/null").c_str(), "r");
  if (p == nullptr) return -1;
  char ligne[512];
  int n = -1;
  while (std::fgets(ligne, sizeof ligne, p) != nullptr)
    if (std::strncmp(ligne, "Pages:", 6) == 0) n = std::atoi(ligne + 6);
  pclose(p);
  return n;
}

// A plot drawn on a page of the print's size: plotter units to pixels, y down, shifted by
// (ox, oy) pixels. Labels are not drawn.
struct Placement {
  double x0 = 0, y1 = 0;  // the plot's leftmost and highest plotter units
  int ox = 0, oy = 0;
  double X(double u) const { return (u - x0) / 40.0 * kPxParMm + ox; }
  double Y(double v) const { return (y1 - v) / 40.0 * kPxParMm + oy; }
};

Encre DessinerPlot(const kivtest::Trace& t, const Placement& p, int w, int h) {
  Encre e{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h)};
  for (const kivtest::TraitTrace& s : t.traits) {
    const double ax = p.X(s.x0), ay = p.Y(s.y0), bx = p.X(s.x1), by = p.Y(s.y1);
    const double r = std::max(s.largeur * kPxParMm / 2.0, 0.6);
    const double l = std::hypot(bx - ax, by - ay);
    const int n = std::max(1, static_cast<int>(std::ceil(l * 2)));
    for (int i = 0; i <= n; ++i) {
      const double cx = ax + (bx - ax) * i / n, cy = ay + (by - ay) * i / n;
      const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
      const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
          if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > r) continue;
          if (s.fenetre) {
            // The pixel's centre back in plotter units, kept inside the input window.
            const double u = (x + 0.5 - p.ox) / kPxParMm * 40.0 + p.x0;
            const double v = p.y1 - (y + 0.5 - p.oy) / kPxParMm * 40.0;
            const double m = 40.0 / kPxParMm / 2;
            if (u < std::min(s.fx0, s.fx1) - m || u > std::max(s.fx0, s.fx1) + m ||
                v < std::min(s.fy0, s.fy1) - m || v > std::max(s.fy0, s.fy1) + m)
              continue;
          }
          e.Set(x, y);
        }
    }
  }
  return e;
}

struct Boite {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool Vide() const { return x1 < 0; }
  void Ajouter(int x, int y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
};

Boite BoiteEncre(const Encre& e) {
  Boite b;
  for (int y = 0; y < e.h; ++y)
    for (int x = 0; x < e.w; ++x)
      if (e.At(x, y)) b.Ajouter(x, y);
  return b;
}

// A place of one picture's ink that the other lacks: its box in pixels and its size.
struct Ecart {
  Boite boite;
  int pixels = 0;
};

// The groups of `a`'s ink farther than a pixel from `b`'s, outside `masque`; groups of fewer
// than `min` pixels are rounding.
std::vector<Ecart> Ecarts(const Encre& a, const Encre& b, const Encre& masque, int min = 4) {
  const Encre pres = Dilater(b, 1);
  Encre reste{a.w, a.h, std::vector<uint8_t>(a.px.size())};
  for (size_t i = 0; i < a.px.size(); ++i)
    reste.px[i] = a.px[i] != 0 && pres.px[i] == 0 && masque.px[i] == 0 ? 1 : 0;
  std::vector<Ecart> out;
  std::vector<std::pair<int, int>> pile;
  for (int y = 0; y < a.h; ++y)
    for (int x = 0; x < a.w; ++x) {
      if (!reste.At(x, y)) continue;
      Ecart e;
      pile.push_back({x, y});
      reste.px[static_cast<size_t>(y) * a.w + x] = 0;
      while (!pile.empty()) {
        const auto [u, v] = pile.back();
        pile.pop_back();
        ++e.pixels;
        e.boite.Ajouter(u, v);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (reste.At(u + dx, v + dy)) {
              reste.px[static_cast<size_t>(v + dy) * a.w + u + dx] = 0;
              pile.push_back({u + dx, v + dy});
            }
      }
      if (e.pixels >= min) out.push_back(e);
    }
  return out;
}

std::string Dire(const std::vector<Ecart>& ecarts) {
  std::ostringstream s;
  s.precision(1);
  s << std::fixed;
  for (const Ecart& e : ecarts)
    s << "\n  " << e.pixels << " pixels in (" << e.boite.x0 / kPxParMm << ", "
      << e.boite.y0 / kPxParMm << ")-(" << (e.boite.x1 + 1) / kPxParMm << ", "
      << (e.boite.y1 + 1) / kPxParMm << ") mm";
  return s.str();
}

void Ecrire(const Encre& e, const fs::path& f) {
  std::ofstream out(f, std::ios::binary);
  out << "P5\n" << e.w << " " << e.h << "\n255\n";
  for (uint8_t v : e.px) out.put(static_cast<char>(v != 0 ? 0 : 255));
}

class BalayageSorties : public balayage_essai::MaisonOutils {
 protected:
  void SetUp() override {
    outils_essai::AssurerApplicationQt();
    InstallerBibliothequeEchange();
    // Texts are measured with the installed families, as the program measures them.
    polices_ = std::make_unique<platform::QtFonts>();
    fontes_.Init(*polices_);
    InstallerFontes(&fontes_, polices_.get());
    DocumentOutils::SetUp();
    platform::setPrintHost(&impression_);
    dossier_ = fs::path(testing::TempDir()) /
               ("sorties-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dossier_);
    fs::create_directories(dossier_);
  }
  void TearDown() override {
    platform::setPrintHost(nullptr);
    std::error_code ignore;
    fs::remove_all(dossier_, ignore);
    DocumentOutils::TearDown();
    ViderDemarrages();
    InstallerFontes(nullptr, nullptr);
  }

  // The house of two rooms, with a door and a window in their frames, a door without one, two
  // walls in line joined by a straight joint, and a closed chain of walls.
  void Plan() {
    Construire();
    const fs::path huisseries = temp_.root() / "Huisseries.kiv";
    ASSERT_EQ(outils_essai::ChoisirHuisseries(
                  *doc_, huisseries, {{XPoint3(0, 0, 0), XPoint3(90000, 10000, 210000)}}),
              1u);
    OuvParam& ouv = *doc_->GetPrefs()->fOuvParam;
    ASSERT_TRUE(host_.chooseCommand(kCmdOuvHuis));
    ouv.fAllege.Set(0.0);
    Poser(250000, -balayage_essai::kDemiY + 5000);
    ouv.fAllege.Set(90000.0);
    Poser(-250000, balayage_essai::kDemiY - 5000);
    ASSERT_TRUE(host_.chooseCommand(kCmdOuv));
    ouv.fAllege.Set(0.0);
    ouv.fHauteur.Set(210000.0);
    ouv.fLargeur.Set(80000.0);
    Poser(balayage_essai::kDemiX - 5000, 200000);
    ASSERT_EQ(Vivants(kTypeOuverture).size(), 3u) << Ligne();
    ASSERT_EQ(Vivants(kTypeAccessoire3D).size(), 2u) << Ligne();
    const uint32_t a = Mur(-500000, -700000, 0, -700000);
    const uint32_t b = Mur(0, -700000, 500000, -700000);
    ASSERT_TRUE(a != 0 && b != 0);
    ASSERT_TRUE(host_.chooseCommand(kCmdRaccord0));
    Poser(-20000, -700000);
    Poser(20000, -700000);
    ASSERT_EQ(Vivants(kTypeRaccord0).size(), 1u) << Ligne();
    // A chain of walls that the tool joins as it goes (the history kept), two of them in line.
    doc_->GetPrefs()->fPrefSnap->fOption[PrefSnap::kHistorique] = 1;
    ASSERT_TRUE(host_.chooseCommand(kCmdMursChaines));
    for (auto [x, y] : {std::pair{-500000.0, -900000.0}, {0, -900000}, {500000, -900000},
                        {500000, -1200000}, {-500000, -1200000}, {-500000, -900000},
                        {-500000, -900000}})
      Poser(x, y);
    const size_t joints = Vivants(kTypeRaccordL).size();
    ASSERT_EQ(Vivants(kTypeBloc).size(), 12u) << Ligne();
    // The chain closed by an L joint of its last wall and its first.
    ASSERT_TRUE(host_.chooseCommand(kCmdRaccordL));
    Poser(-500000, -930000);
    Poser(-470000, -900000);
    ASSERT_EQ(Vivants(kTypeRaccordL).size(), joints + 1) << Ligne();
  }
  // The house in axonometry, with a chain of dimensions along its south side and the label of
  // its east room.
  void Axonometrie() {
    Construire();
    ASSERT_TRUE(host_.chooseCommand(kCmdCotaChaine));
    for (double x : {-500000.0, 0.0, 500000.0}) Poser(x, -balayage_essai::kDemiY - 15000);
    Poser(500000, -balayage_essai::kDemiY - 15000);
    Poser(500000, -balayage_essai::kDemiY - 150000);
    ASSERT_EQ(Vivants(kTypeCotationL).size(), 1u) << Ligne();
    ASSERT_TRUE(host_.chooseCommand(kCmdPieceAuto));
    Poser(250000, 0);
    Poser(700000, 600000);  // the search area's far corner, beyond the walls
    Poser(150000, -150000);  // the label
    ASSERT_EQ(Vivants(kTypeContourPiece).size(), 1u) << Ligne();
    ASSERT_EQ(Vivants(kTypeTexte).size(), 1u) << Ligne();
    ASSERT_TRUE(host_.chooseCommand(32339));  // axonometry from -X -Y
  }
  // The house in axonometry, cut as a section.
  void Coupe() {
    Construire();
    ASSERT_TRUE(host_.chooseCommand(32339));
    ASSERT_TRUE(host_.chooseCommand(27003));
    ASSERT_TRUE(d_->IsPers());
  }
  // A layout sheet with two placed plans of one block: one in a rectangular frame, the plan moved
  // half out of it; the other's frame made four-sided by pulling one corner in.
  void Maquette() {
    const fs::path plan = temp_.root() / "Plan.kiv";
    ElemBddListe::gProfondeur = 0;
    NouvelleFeuille(plan);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawingFit));
    Glisser(-8000, 0, -1000, 3500);
    ASSERT_TRUE(host_.chooseCommand(kCmdPoseDrawingFit));
    Glisser(1000, 0, 8000, 3500);
    const std::vector<uint32_t> ids = Vivants(kTypeAccessoire2D);
    ASSERT_EQ(ids.size(), 2u) << Ligne();
    auto* rectangle = static_cast<Accessoire2D*>(base_->GetElemBase(ids[0]));
    TMatrice4 m;
    m.Identite();
    m.SetTranslate(3500, -1750, 0);
    rectangle->FlagON(kAcc2BougerDansClip);
    rectangle->ModifierElem(&m, 1);
    rectangle->FlagOFF(kAcc2BougerDansClip);
    base_->Unlock();
    ASSERT_TRUE(host_.chooseCommand(kCmdMoveCoinClipAcc2));
    Glisser(7750, 3250, 6000, 2000);
    XPoint3 coin;
    static_cast<Accessoire2D*>(base_->GetElemBase(ids[1]))->GetPt(&coin, 3);
    base_->Unlock();
    ASSERT_TRUE(outils_essai::Proche(coin, XPoint3(6000, 2000, 0), 1.0))
        << coin.x << ", " << coin.y;
  }

  void Poser(double x, double y) {
    host_.moveMouse(*vue_, Pixel(x, y));
    Clic(x, y);
  }
  void Glisser(double x0, double y0, double x1, double y1) {
    host_.moveMouse(*vue_, Pixel(x0, y0));
    host_.pressMouse(*vue_, Pixel(x0, y0));
    host_.moveMouse(*vue_, Pixel(x1, y1));
    host_.releaseMouse(*vue_, Pixel(x1, y1));
  }
  // The print of the document's view into a PDF file of one page.
  fs::path Imprimer() {
    const fs::path pdf = dossier_ / "print.pdf";
    host_.dialogs().answerFile(pdf);
    EXPECT_TRUE(host_.chooseCommand(platform::kCommandPrint));
    return pdf;
  }
  std::string Exporter(int16_t commande, const std::string& nom) {
    const fs::path f = dossier_ / nom;
    host_.dialogs().answerFile(f);
    EXPECT_TRUE(host_.chooseCommand(commande));
    app_.processCommands();
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Another page compared with the print's, texts aside (`textes`, where the plot's labels lie):
  // the same lines within a pixel.
  void ComparerPages(const Encre& page, const Encre& autre, const Encre& textes,
                     const std::string& sortie) {
    const Boite bp = BoiteEncre(page), ba = BoiteEncre(autre);
    ASSERT_FALSE(ba.Vide()) << sortie << ": a blank page";
    std::vector<std::pair<int, int>> encre;
    for (int y = 0; y < autre.h; ++y)
      for (int x = 0; x < autre.w; ++x)
        if (autre.At(x, y)) encre.push_back({x, y});
    int meilleur = -1, mx = 0, my = 0;
    for (int dy = -8; dy <= 8; ++dy)
      for (int dx = -8; dx <= 8; ++dx) {
        int n = 0;
        const int sx = bp.x0 - ba.x0 + dx, sy = bp.y0 - ba.y0 + dy;
        for (const auto& [x, y] : encre) n += page.At(x + sx, y + sy) ? 1 : 0;
        if (n > meilleur) meilleur = n, mx = sx, my = sy;
      }
    Encre place{page.w, page.h, std::vector<uint8_t>(page.px.size())};
    for (const auto& [x, y] : encre) place.Set(x + mx, y + my);
    const std::vector<Ecart> manque = Ecarts(page, place, textes);
    const std::vector<Ecart> trop = Ecarts(place, page, textes);
    EXPECT_TRUE(manque.empty()) << sortie << " leaves out lines of the print:" << Dire(manque);
    EXPECT_TRUE(trop.empty()) << sortie << " draws lines the print does not:" << Dire(trop);
  }

  // The plot compared with the print's page; `textes` gets the places of its labels.
  void Comparer(const Encre& page, const std::string& plot, const std::string& sortie,
                Encre* textesVus) {
    const kivtest::Trace t = kivtest::LireHpgl(plot);
    ASSERT_FALSE(t.traits.empty()) << sortie << ": nothing plotted";
    Placement p;
    p.x0 = 1e300, p.y1 = -1e300;
    for (const kivtest::TraitTrace& s : t.traits) {
      p.x0 = std::min({p.x0, s.x0, s.x1});
      p.y1 = std::max({p.y1, s.y0, s.y1});
    }
    // Placed first by the two inks' boxes, then by the shift that puts most of the plot on the
    // print's ink.
    const Boite bp = BoiteEncre(page);
    ASSERT_FALSE(bp.Vide()) << "a blank print";
    const Encre brut = DessinerPlot(t, p, page.w, page.h);
    const Boite bt = BoiteEncre(brut);
    ASSERT_FALSE(bt.Vide()) << sortie << ": the plot lies off the page";
    int meilleur = -1, mx = 0, my = 0;
    std::vector<std::pair<int, int>> encre;
    for (int y = 0; y < brut.h; ++y)
      for (int x = 0; x < brut.w; ++x)
        if (brut.At(x, y)) encre.push_back({x, y});
    for (int dy = -8; dy <= 8; ++dy)
      for (int dx = -8; dx <= 8; ++dx) {
        int n = 0;
        const int sx = bp.x0 - bt.x0 + dx, sy = bp.y0 - bt.y0 + dy;
        for (const auto& [x, y] : encre) n += page.At(x + sx, y + sy) ? 1 : 0;
        if (n > meilleur) meilleur = n, mx = sx, my = sy;
      }
    p.ox = mx, p.oy = my;
    const Encre trace = DessinerPlot(t, p, page.w, page.h);
    // Each label's place: its run of characters, as high again above and below, where the print's
    // text is looked for; the print's ink there is not a line.
    Encre textes{page.w, page.h, std::vector<uint8_t>(page.px.size())};
    struct Zone {
      double hauteur;  // pixels
      std::string texte;
      Boite boite;
      double ux, uy, ox, oy;  // the run direction, the base line's start, in pixels
    };
    std::vector<Zone> zones;
    for (const kivtest::EtiquetteTrace& e : t.etiquettes) {
      const double n = std::hypot(e.dx, e.dy);
      if (n == 0) continue;
      Zone z{e.hauteur * 10 * kPxParMm, e.texte, {}, e.dx / n, -e.dy / n, p.X(e.x), p.Y(e.y)};
      const double longueur = e.largeur * 10 * kPxParMm * 1.5 * static_cast<double>(e.texte.size());
      const double vx = z.uy, vy = -z.ux;  // up the page from the base line
      for (int y = 0; y < page.h; ++y)
        for (int x = 0; x < page.w; ++x) {
          const double rx = x + 0.5 - z.ox, ry = y + 0.5 - z.oy;
          const double le = rx * z.ux + ry * z.uy, haut = -(rx * vx + ry * vy);
          if (le < -z.hauteur || le > longueur + z.hauteur || haut < -1.5 * z.hauteur ||
              haut > 2.5 * z.hauteur)
            continue;
          textes.Set(x, y);
          z.boite.Ajouter(x, y);
        }
      zones.push_back(z);
    }
    const std::vector<Ecart> manque = Ecarts(page, trace, textes);
    const std::vector<Ecart> trop = Ecarts(trace, page, Encre{page.w, page.h,
                                                            std::vector<uint8_t>(page.px.size())});
    const bool garder = !manque.empty() || !trop.empty();
    *textesVus = textes;
    EXPECT_TRUE(manque.empty()) << sortie << " leaves out lines of the print:" << Dire(manque);
    EXPECT_TRUE(trop.empty()) << sortie << " draws lines the print does not:" << Dire(trop);
    // Each label: the print's ink across its run, outside the plot's lines, is as high as the
    // plot's characters. The plot's size is the text's height, which the print gives its glyphs'
    // body: its capitals and figures stand about seven tenths of it, hence the margin, which a
    // label twice or half the print's text still exceeds.
    const Encre lignes = Dilater(trace, 1);
    for (const Zone& z : zones) {
      double bas = 1e300, haut = -1e300;
      const double vx = z.uy, vy = -z.ux;
      for (int y = z.boite.y0; y <= z.boite.y1; ++y)
        for (int x = z.boite.x0; x <= z.boite.x1; ++x) {
          if (!page.At(x, y) || lignes.At(x, y)) continue;
          const double h = -((x + 0.5 - z.ox) * vx + (y + 0.5 - z.oy) * vy);
          bas = std::min(bas, h), haut = std::max(haut, h);
        }
      if (haut < bas) {
        ADD_FAILURE() << sortie << ": no print text at the label \"" << z.texte << "\"";
        continue;
      }
      if (std::getenv("KIV_SORTIES_GARDER") != nullptr)
        std::cerr << z.texte << ": " << z.hauteur / kPxParMm << " mm, print "
                  << (haut - bas) / kPxParMm << " mm\n";
      EXPECT_NEAR((haut - bas) / z.hauteur, 1.0, 0.35)
          << sortie << ": the label \"" << z.texte << "\" is " << z.hauteur / kPxParMm
          << " mm high, the print's text " << (haut - bas) / kPxParMm << " mm";
    }
    if (garder || std::getenv("KIV_SORTIES_GARDER") != nullptr) {
      const fs::path g = fs::path(testing::TempDir()) /
                         ("sorties-" + std::string(testing::UnitTest::GetInstance()
                                                       ->current_test_info()->name()));
      fs::create_directories(g);
      Ecrire(page, g / "print.pgm");
      Ecrire(trace, g / (sortie + ".pgm"));
      std::ofstream(g / (sortie + ".hpgl"), std::ios::binary) << plot;
      std::cerr << "pictures kept in " << g << "\n";
    }
  }

  void Balayer() {
    const fs::path pdf = Imprimer();
    ASSERT_TRUE(fs::exists(pdf)) << gAfficheMessageBuffer;
    ASSERT_EQ(Pages(pdf), 1) << "the sheet must fit on one page";
    const Encre page = PagePdf(pdf);
    ASSERT_FALSE(page.px.empty()) << "the print cannot be rendered";
    Encre textes{page.w, page.h, std::vector<uint8_t>(page.px.size())};
    // Every export of the Export menu: those that draw the view's lines at the print's scale are
    // read back and compared; the others say why they are not. A new export must take a side.
    for (int16_t commande = 10000; commande < 10100; ++commande) {
      const int16_t format = FormatDeCommande(commande);
      if (format == 0) continue;
      SCOPED_TRACE("export " + std::to_string(commande));
      switch (format) {
        case 8: Comparer(page, Exporter(commande, "plot.hpgl"), "plot", &textes); break;
        case 4:   // the screen's pixels
        case 5:   // the screen's pixels
        case 6:   // the view's own device at the screen's scale, a picture format not read here
        case 7:   // a text of quantities
        case 9:   // writes nothing
        case 11:  // a 3D world
          break;
        default: ADD_FAILURE() << "the output of format " << format << " is not in the sweep";
      }
    }
    // The print's other output: a PostScript file, the same page.
    const fs::path ps = dossier_ / "print.ps";
    host_.dialogs().answerFile(ps);
    ASSERT_TRUE(host_.chooseCommand(platform::kCommandPrint));
    const Encre postScript = PagePostScript(ps);
    ASSERT_FALSE(postScript.px.empty()) << "the PostScript print cannot be rendered";
    ComparerPages(page, postScript, textes, "the PostScript print");
  }

  platform::QtPrinting impression_{false};
  std::unique_ptr<platform::QtFonts> polices_;
  Fontes fontes_;
  fs::path dossier_;
};

TEST_F(BalayageSorties, PlanWithJointsAndFramedOpenings) {
  ASSERT_NO_FATAL_FAILURE(Plan());
  Balayer();
}

TEST_F(BalayageSorties, LayoutWithARectangularAndAFourSidedFrame) {
  ASSERT_NO_FATAL_FAILURE(Maquette());
  Balayer();
}

TEST_F(BalayageSorties, AxonometryWithDimensionsAndARoomLabel) {
  ASSERT_NO_FATAL_FAILURE(Axonometrie());
  Balayer();
}

TEST_F(BalayageSorties, Section) {
  ASSERT_NO_FATAL_FAILURE(Coupe());
  Balayer();
}

}  // namespace balayage_sorties
