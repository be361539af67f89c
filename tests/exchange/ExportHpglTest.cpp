// The HPGL/2 export: the header of an empty drawing, paper units at the print scale, segments
// chained from the pen, pens written once with the nearest colour-table pen and a bounded width,
// labels whole with the projected direction, and which elements are plotted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "ExportEssai.h"
#include "database/BddListe.h"
#include "database/ElemD.h"
#include "database/FichierKiV.h"
#include "database/StyleTexte.h"
#include "elements/building/Accessoire2D.h"
#include "exchange/ProcExportHPGL2.h"
#include "foundation/Palette.h"
#include "params/PrintingParam.h"
#include "platform/Files.h"
#include "render/PConique.h"
#include "render/ProjAxo.h"
#include "support/TempHome.h"
#include "support/TracesHpgl.h"

namespace {

using namespace export_essai;

class Hpgl : public BaseExport {
 protected:
  std::string Exporter() { return Exporter(plan); }
  std::string Exporter(const Projection& projection) {
    const std::string texte =
        Ecrit([&](TKivFile* f) { return WriteHPGL2File(base, f, projection, &impression); });
    base.Unlock();
    return texte;
  }
  // The lines after the 256 pens, without the closing one.
  static std::string Trace(const std::string& texte) {
    std::string r = texte.substr(texte.find('\n', texte.find("PC255,")) + 1);
    if (r.size() >= 2 && r.compare(r.size() - 2, 2, ";\n") == 0) r.resize(r.size() - 2);
    return r;
  }
  // What the sink writes for what `envoyer` sends it, after its header.
  std::string Envoi(const std::function<void(ProcExportHPGL2&)>& envoyer) {
    const std::string texte = Ecrit([&](TKivFile* f) {
      ProcExportHPGL2 sink(f, XPoint2(0, 0), XPoint2(0, 0), &base, kModeExplosion, &plan,
                           &impression);
      envoyer(sink);
      return sink.Erreur();
    });
    return Trace(texte);
  }

  ProjZ plan;
  PrintingParam impression;
};

TEST_F(Hpgl, AnEmptyDrawingIsTheHeaderAndTheEnd) {
  // The pen lifted to the print origin, never put down there; a palette that holds every pen.
  std::string attendu = "BP\nCR0,65535,0,65535,0,65535\nIW0,0,0,0\nPU0,0\nNP256\n";
  for (int i = 0; i < 256; ++i) {
    const RGBColour c = HVIndex2Color(static_cast<uint32_t>(i));
    attendu += "PC" + std::to_string(i) + "," + std::to_string(c.red) + "," +
               std::to_string(c.green) + "," + std::to_string(c.blue) + "\n";
  }
  EXPECT_EQ(Exporter(), attendu + ";\n");
}

TEST_F(Hpgl, SegmentsAreChainedFromThePenInPlotterUnitsAtThePrintScale) {
  // A metre at 1:100 is 10 mm, 400 plotter units; the input window spans the drawing's lengths.
  Segment(base, XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  Segment(base, XPoint3(100000, 0, 0), XPoint3(100000, 100000, 0));
  Segment(base, XPoint3(0, 100000, 0), XPoint3(100000, 100000, 0));  // received backwards
  Segment(base, XPoint3(0, 0, 0), XPoint3(100, 0, 0));              // nothing on paper
  const std::string texte = Exporter();
  EXPECT_NE(texte.find("\nIW0,0,100000,100000\n"), std::string::npos);
  const std::string trace = Trace(texte);
  EXPECT_EQ(trace.substr(trace.find("PU")), "PU0,0PD400,0\nPD400,400\nPD0,400\n");

  // The print origin is a length: the pen is lifted there whatever the scale, and never put down.
  base.GetEchelleImp().Set(50.0);
  base.GetOrigineImpX().Set(100000.0);
  EXPECT_NE(Exporter().find("\nPU100000,0\nNP256\nPC0,"), std::string::npos);
  // At 1:0.1 the lengths would be shorter than the paper: the window holds the paper.
  base.GetEchelleImp().Set(0.1);
  EXPECT_NE(Exporter().find("\nIW0,0,400000,400000\n"), std::string::npos);
}

// A block seen from above: its top and bottom outlines fall on the same lines of paper, which the
// pen draws once; its vertical edges are points. One chain of four sides.
TEST_F(Hpgl, ABlockSeenFromAboveIsOutlinedOnce) {
  Boite(base, XPoint3(0, 0, 0), XPoint3(100000, 50000, 250000));
  base.Unlock();
  const std::string trace = Trace(Exporter());
  EXPECT_EQ(trace.substr(trace.find("PU")), "PU0,0PD0,200\nPD400,200\nPD400,0\nPD0,0\n") << trace;
}

// A line over one drawn before is plotted again when its pen, width or line type differs, so that
// the plot shows the later stroke as the screen does; in the same pen it is drawn once.
TEST_F(Hpgl, ALineOverAnotherIsPlottedAgainInAnotherPenWidthOrLineType) {
  const auto couleur = [](uint32_t index) { return RGBColor2BColor(HVIndex2Color(index)); };
  ASSERT_EQ(HVColor2Index(BColor2RGBColor(couleur(1)), 8), 1);
  ASSERT_EQ(HVColor2Index(BColor2RGBColor(couleur(2)), 8), 2);
  impression.fEpaisseur[3].Set(0.7);
  struct Cas {
    const char* quoi;
    uint32_t type, largeur, index;
    std::string ensuite;  // what follows the first stroke
  };
  const Cas cas[] = {
      {"the same pen", 0, 0, 1, ""},
      {"pen 2", 0, 0, 2, "SP2\nPD0,0\n"},
      {"another width", 0, 3, 1, "PW0.70\nPD0,0\n"},
      {"another line type", 2, 0, 1, "LT2,10.00,1\nPD0,0\n"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    const std::string trace = Envoi([&](ProcExportHPGL2& s) {
      s.ActionPlume(0, 0, couleur(1), 0);
      s.ActionSeg(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
      s.ActionPlume(c.type, c.largeur, couleur(c.index), 0);
      s.ActionSeg(XPoint3(100000, 0, 0), XPoint3(0, 0, 0));  // the same line, the other way
    });
    const std::string premier = "PU0,0PD400,0\n";
    ASSERT_EQ(trace.rfind("SP1\n", 0), 0u) << trace;
    ASSERT_NE(trace.find(premier), std::string::npos) << trace;
    EXPECT_EQ(trace.substr(trace.find(premier) + premier.size()), c.ensuite);
  }
  // Pen 1, pen 2, then pen 1 again over one line: the third stroke is drawn, so that the plot shows
  // pen 1 on top as the screen does; a fourth in pen 1 is not.
  const std::string trace = Envoi([&](ProcExportHPGL2& s) {
    for (uint32_t index : {1u, 2u, 1u, 1u}) {
      s.ActionPlume(0, 0, couleur(index), 0);
      s.ActionSeg(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    }
  });
  const std::string premiers = "PU0,0PD400,0\n";
  ASSERT_NE(trace.find(premiers), std::string::npos) << trace;
  EXPECT_EQ(trace.substr(trace.find(premiers)), premiers + "SP2\nPD0,0\nSP1\nPD400,0\n") << trace;
}

TEST_F(Hpgl, PensAreWrittenOnlyWhenTheyChange) {
  impression.fEpaisseur[4].Set(0.7);
  const std::string rouge = std::to_string(HVColor2Index(BColor2RGBColor(0xFF0000), 8));
  const std::string trace = Envoi([](ProcExportHPGL2& s) {
    s.ActionPlume(2, 7, 0xFF0000, 0);
    s.ActionPlume(2, 7, 0xFF0000, 0);
    s.ActionPlume(16, 7, 0xFF0000, 0);
  });
  EXPECT_EQ(trace, "SP" + rouge + "\nPW0.70\nLT2,10.00,1\n");
}

TEST_F(Hpgl, LabelsAreWholeAndFollowTheViewsDirection) {
  const std::string long_(300, 'a');
  const std::string trace = Envoi([&](ProcExportHPGL2& s) {
    s.ActionTxt(XPoint3(100000, 0, 0), XVecteur3(0, 1000, 0), XVecteur3(0, 0, 0), 0, 0, "x");
    s.ActionTxt(XPoint3(100000, 0, 0), XVecteur3(0, 100000, 0), XVecteur3(100000, 0, 0), 0, 0,
                long_.c_str());
  });
  EXPECT_EQ(trace, "PU400,0\nSI0.50,1.00\nDI100000,0\nLB" + long_ + "\x03\n");
}

// A label's characters are as high on paper as the text at the print scale (|h| / 400 x scale
// centimetres) and half as wide, whatever the text's style; a text too small for two decimals
// gets the least size a plotter takes.
TEST_F(Hpgl, ALabelIsAsHighAsTheTextAtThePrintScale) {
  StyleTexte large;
  large.SetPoliceName("Times");
  large.SetLargeurSurHauteur(2.0);
  large.SetFace(1);
  const struct {
    double hauteur, echelle;
    const char* si;
  } cas[] = {
      {20000, 100, "SI0.10,0.20"},    // 20 cm at 1:100: 2 mm
      {300000, 100, "SI1.50,3.00"},   // 3 m at 1:100: 3 cm
      {300000, 50, "SI3.00,6.00"},
      {100, 100, "SI0.01,0.01"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.si);
    base.GetEchelleImp().Set(c.echelle);
    const std::string trace = Envoi([&](ProcExportHPGL2& s) {
      s.ActionStyleTxt(large);
      s.ActionTxt(XPoint3(0, 0, 0), XVecteur3(0, c.hauteur, 0), XVecteur3(c.hauteur, 0, 0), 0, 0,
                  "840,0");
    });
    EXPECT_NE(trace.find(std::string("\n") + c.si + "\n"), std::string::npos) << trace;
  }
}

// A label leaves the pen at its end, where the plot does not know it: the segment after it starts
// with the pen up, even where it continues the line drawn before the label.
TEST_F(Hpgl, TheSegmentAfterALabelStartsWithThePenUp) {
  const std::string trace = Envoi([](ProcExportHPGL2& s) {
    s.ActionSeg(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    s.ActionTxt(XPoint3(200000, 0, 0), XVecteur3(0, 100000, 0), XVecteur3(100000, 0, 0), 0, 0,
                "x");
    s.ActionSeg(XPoint3(100000, 0, 0), XPoint3(100000, 100000, 0));
    s.ActionSeg(XPoint3(100000, 100000, 0), XPoint3(0, 100000, 0));
  });
  EXPECT_EQ(trace.substr(trace.find("PU")),
            "PU0,0PD400,0\nPU800,0\nSI0.50,1.00\nDI100000,0\nLBx\x03\nPU400,0PD400,400\n"
            "PD0,400\n");
}

// The label runs along its base line as the view shows it, in plan as in an axonometry, where the
// height and the base line no longer stand square to each other on paper.
TEST_F(Hpgl, LabelsRunAlongTheirBaseLineAsTheViewShowsIt) {
  ProjectionAxo axo;
  axo.Init(XPoint3(-800000, -600000, 900000), XPoint3(300000, 200000, 0));
  const struct {
    const char* quoi;
    const Projection& projection;
    XVecteur3 h, w;
  } cas[] = {
      {"plan, along x", plan, {0, 30000, 0}, {30000, 0, 0}},
      {"axonometry, along x", axo, {0, 30000, 0}, {30000, 0, 0}},
      {"axonometry, along y", axo, {-30000, 0, 0}, {0, 30000, 0}},
      {"axonometry, upright on a wall", axo, {0, 0, 30000}, {30000, 0, 0}},
  };
  const XPoint3 o(100000, 50000, 0);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.quoi);
    const std::string texte = Ecrit([&](TKivFile* f) {
      ProcExportHPGL2 sink(f, XPoint2(0, 0), XPoint2(0, 0), &base, kModeExplosion, &c.projection,
                           &impression);
      sink.ActionTxt(o, c.h, c.w, 0, 0, "840,0");
      return sink.Erreur();
    });
    std::smatch di;
    ASSERT_TRUE(std::regex_search(texte, di, std::regex("\\nDI(-?\\d+),(-?\\d+)\\n"))) << texte;
    const XPoint2 a = c.projection.Projette(o), b = c.projection.Projette(o + c.w);
    const double attendu = std::atan2(b.y - a.y, b.x - a.x);
    const double lu = std::atan2(std::stod(di[2]), std::stod(di[1]));
    EXPECT_NEAR(std::remainder(lu - attendu, 2 * M_PI), 0.0, 1e-3) << di[0];
  }
}

// A placed drawing's frame, when shown, is plotted in the drawing's pen after its input window, as
// the sheet shows and prints it; a hidden frame is not.
TEST_F(Hpgl, APlacedDrawingsFrameIsPlottedWhenItIsShown) {
  impression.fEpaisseur[2].Set(0.5);
  const XPoint3 coins[4] = {{0, 0, 0}, {0, 100000, 0}, {200000, 100000, 0}, {200000, 0, 0}};
  const uint32_t id = Ajouter(
      base, kTypeAccessoire2D, sizeof(Accessoire2D) + ClipAccessoire2D::Taille(4),
      [&](ElemBase* e) {
        auto* a = static_cast<Accessoire2D*>(e);
        a->IAccessoire2D(&base, nullptr, 0, 4);
        e->SetTaille(sizeof(Accessoire2D) + ClipAccessoire2D::Taille(4));
        for (uint32_t i = 0; i < 4; ++i) a->GetClipAccessoire2D().SetPt(&coins[i], i);
        a->SetEpaisseur(2);
        e->CalculEncombrement();
      },
      true);
  base.Unlock();
  for (const bool montre : {true, false}) {
    SCOPED_TRACE(montre ? "shown" : "hidden");
    if (!montre) base.GetElemBase(id)->FlagOFF(kAcc2CadreVisible);
    base.Unlock();
    const std::string trace = Trace(Exporter());
    const size_t fenetre = trace.find("IW0,0,800,400\n"), fin = trace.find("IW\n");
    ASSERT_NE(fenetre, std::string::npos) << trace;
    ASSERT_NE(fin, std::string::npos) << trace;
    const std::string cadre = trace.substr(fin + 3);
    if (montre) {
      EXPECT_NE(cadre.find("PW0.50\n"), std::string::npos) << cadre;
      EXPECT_NE(cadre.find("PU0,0PD0,400\nPD800,400\nPD800,0\nPD0,0\n"), std::string::npos)
          << cadre;
    } else {
      EXPECT_TRUE(kivtest::TracesHpgl(cadre).empty()) << cadre;
    }
  }
}

// A sheet with the house's plan placed in a frame: the plot draws the house inside the frame's
// input window, then the frame; every label is followed by a pen-up, so no line leaves from where
// the plot thinks the pen is; the plotter reader takes it.
TEST_F(Hpgl, ASheetPlotsItsPlacedDrawingInItsFrame) {
  kivtest::TempHome home("hpgl-feuille");
  ElemBddListe::gProfondeur = 0;
  ResetNiveauxBibliotheques();
  const std::filesystem::path maison = home.root() / "Maison.kiv";
  {
    BaseDD lib;
    ASSERT_EQ(lib.IBaseDD(nullptr, 0, 1), 0);
    const uint32_t st = lib.GetListeStyleTxt()->AddStyleTexte(0, "Essai", 1000.0, 1250.0, 1.0, 0,
                                                              1, 1, "Times", "Times New Roman");
    lib.GetListeStyleTxt()->Unlock();
    Maison(lib, st);
    ASSERT_EQ(lib.GetDrawingListe()->AddDListe("Plan", nullptr), 0);
    lib.GetDrawingListe()->Unlock();
    ASSERT_EQ(SauverDocumentKiV(lib, maison, gPrefDataHead), 0);
    lib.Unlock();
  }
  ElemBddListe entree;
  entree.IElemBddListe(TFileName(platform::pathToColonName(maison).c_str(), false, 0),
                       kBddModeAbsolu, kBddAcc2);
  const uint32_t bib = base.GetAcc2Liste()->Ajouter(&entree);
  base.GetAcc2Liste()->Unlock();
  entree.OublierBase();
  // The frame, 1 m around the house and its dimension.
  const XPoint3 coins[4] = {
      {-100000, -200000, 0}, {-100000, 500000, 0}, {700000, 500000, 0}, {700000, -200000, 0}};
  Ajouter(
      base, kTypeAccessoire2D, sizeof(Accessoire2D) + ClipAccessoire2D::Taille(4),
      [&](ElemBase* e) {
        auto* a = static_cast<Accessoire2D*>(e);
        a->IAccessoire2D(&base, nullptr, bib, 4);
        e->SetTaille(sizeof(Accessoire2D) + ClipAccessoire2D::Taille(4));
        for (uint32_t i = 0; i < 4; ++i) a->GetClipAccessoire2D().SetPt(&coins[i], i);
        e->CalculEncombrement();
      },
      true);
  base.Unlock();
  const std::string texte = Exporter();
  const std::string trace = Trace(texte);
  // The frame is 800 by 700 plotter units from the paper's origin, which is its lower corner.
  const size_t fenetre = trace.find("IW0,0,3200,2800\n"), fin = trace.find("IW\n");
  ASSERT_NE(fenetre, std::string::npos) << trace;
  ASSERT_NE(fin, std::string::npos) << trace;
  EXPECT_GT(kivtest::TracesHpgl(trace.substr(fenetre, fin - fenetre)).size(), 20u)
      << "no house in the frame";
  EXPECT_NE(trace.find("PU0,0PD0,2800\nPD3200,2800\nPD3200,0\nPD0,0\n", fin),
            std::string::npos)
      << trace.substr(fin);
  int etiquettes = 0;
  for (size_t lb = trace.find("\nLB"); lb != std::string::npos; lb = trace.find("\nLB", lb + 1)) {
    ++etiquettes;
    const size_t suite = trace.find("\x03\n", lb) + 2;
    const size_t pd = trace.find("PD", suite), pu = trace.find("PU", suite);
    EXPECT_TRUE(pd == std::string::npos || (pu != std::string::npos && pu < pd))
        << trace.substr(lb, 80);
  }
  EXPECT_GE(etiquettes, 2) << "the dimension and the text";
  const std::filesystem::path hpgl = home.root() / "feuille.hpgl";
  { std::ofstream(hpgl, std::ios::binary) << texte; }
  std::string sortie;
  EXPECT_EQ(Commande("hp2xx -q -m png -f - < '" + hpgl.string() + "' > '" +
                         (home.root() / "feuille.png").string() + "'",
                     &sortie),
            0)
      << sortie;
}

TEST_F(Hpgl, ACircleIsPlottedAsAClosedChain) {
  // With the pen at its 0-degree point the circle is one line of 36 pen-down moves: its 37th
  // segment, from the 360-degree point back to the first, is empty on paper.
  const std::string trace = Envoi([](ProcExportHPGL2& s) {
    s.ActionSeg(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
    s.ActionCer(XPoint3(100000, 0, 0), XPoint3(-100000, 0, 0), XPoint3(0, 100000, 0));
  });
  int lignes = 0, posees = 0;
  for (size_t i = 0; i < trace.size(); ++i) {
    lignes += trace[i] == '\n' ? 1 : 0;
    posees += trace.compare(i, 3, "\nPD") == 0 ? 1 : 0;
  }
  EXPECT_EQ(trace.rfind("PU0,0PD400,0\nPD394,69\n", 0), 0u) << trace;
  EXPECT_EQ(lignes, 37) << trace;
  EXPECT_EQ(posees, 36) << trace;
  EXPECT_EQ(trace.substr(trace.size() - 18), "PD394,-69\nPD400,0\n");
}

TEST_F(Hpgl, KilledHiddenAndChildElementsAreNotPlotted) {
  const XPoint3 a(0, 0, 0), b(100000, 0, 0);
  Segment(base, XPoint3(0, 0, 0), XPoint3(0, 100000, 0));
  for (uint32_t drapeau : {uint32_t{kElemTue}, uint32_t{kElemNonCache}, 0u}) {
    const uint32_t id = Segment(base, a, b);
    if (drapeau == kElemTue) base.GetElemBase(id)->FlagON(kElemTue);
    if (drapeau == kElemNonCache) base.GetElemBase(id)->FlagOFF(kElemNonCache);
    if (drapeau == 0) base.GetElemBase(id)->SetIDPere(1);
  }
  base.Unlock();
  const std::string trace = Trace(Exporter());
  EXPECT_EQ(trace.substr(trace.find("PU")), "PU0,0PD0,400\n");
}

// The house seen from above, from its south-west corner high and low, face on and in
// perspective: the input window of the header holds every point the pen moves to, and its lower
// corner is the drawing's. The plotter reader draws the lot.
TEST_F(Hpgl, TheInputWindowHoldsTheWholeViewWhateverTheProjection) {
  Maison(base, style);
  base.Unlock();
  ProjectionAxo haut, bas;
  haut.Init(XPoint3(-800000, -600000, 900000), XPoint3(300000, 200000, 0));
  bas.Init(XPoint3(-800000, -600000, -200000), XPoint3(300000, 200000, 125000));
  ProjY face;
  ProjectionConique perspective;
  perspective.Init(XPoint3(-700000, -900000, 600000), XPoint3(300000, 200000, 100000));
  const struct {
    const char* nom;
    const Projection& projection;
  } vues[] = {{"plan", plan}, {"haut", haut}, {"bas", bas}, {"face", face},
              {"perspective", perspective}};
  kivtest::TempHome home("hpgl-fenetre");
  for (const auto& vue : vues) {
    SCOPED_TRACE(vue.nom);
    const std::string texte = Exporter(vue.projection);
    std::smatch iw;
    ASSERT_TRUE(std::regex_search(texte, iw, std::regex("\\nIW0,0,(-?\\d+),(-?\\d+)\\n")));
    const long largeur = std::stol(iw[1]), hauteur = std::stol(iw[2]);
    long xmin = largeur, ymin = hauteur;
    int points = 0;
    const std::regex pt("P[UD](-?\\d+),(-?\\d+)");
    for (auto i = std::sregex_iterator(texte.begin(), texte.end(), pt); i != std::sregex_iterator();
         ++i, ++points) {
      const long x = std::stol((*i)[1]), y = std::stol((*i)[2]);
      EXPECT_TRUE(x >= 0 && x <= largeur && y >= 0 && y <= hauteur)
          << (*i)[0] << " outside IW0,0," << largeur << "," << hauteur;
      if (i->position() > static_cast<long>(texte.find("PC255,"))) {
        xmin = std::min(xmin, x);
        ymin = std::min(ymin, y);
      }
    }
    EXPECT_GT(points, 20);
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(ymin, 0);

    const std::filesystem::path hpgl = home.root() / (std::string(vue.nom) + ".hpgl");
    const std::filesystem::path png = home.root() / (std::string(vue.nom) + ".png");
    { std::ofstream(hpgl, std::ios::binary) << texte; }
    std::string sortie;
    // (Its own file names are held in a short buffer: the files go through its standard streams.)
    EXPECT_EQ(Commande("(hp2xx -q -m png -f - < '" + hpgl.string() + "' > '" + png.string() + "')",
                       &sortie),
              0)
        << sortie;
    EXPECT_EQ(Commande("identify -format '%m' '" + png.string() + "'", &sortie), 0) << sortie;
    EXPECT_EQ(sortie, "PNG");
    const char* garde = std::getenv("KIV_KEEP_PLOTS");
    if (garde != nullptr)
      std::filesystem::copy_file(hpgl, std::filesystem::path(garde) / hpgl.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    if (garde != nullptr && std::filesystem::exists(png))
      std::filesystem::copy_file(png, std::filesystem::path(garde) / png.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace
