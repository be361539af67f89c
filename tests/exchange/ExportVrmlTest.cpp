// The VRML 2.0 export: the exact text of an empty drawing, the shape line of each primitive, which
// elements are exported on their own, numbers in the C locale under a comma locale, and a database
// left exactly as it was.
#include <gtest/gtest.h>
#include <locale.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ExportEssai.h"
#include "exchange/EcritureExport.h"
#include "exchange/ProcExport.h"
#include "support/LocaleVirgule.h"
#include "support/TempHome.h"

namespace {

using namespace export_essai;

const char kEntete[] =
    "#VRML V2.0 utf8\n"
    "Background{\n"
    "skyAngle[1.0 , 1.5707]skyColor[0.0000 0.0000 0.2000,0.0625 0.0625 1.0000,0.2812 0.2812 "
    "0.7500]\n"
    "groundAngle[1.0 , 1.5707]groundColor[0.2500 0.2500 0.0000,0.0625 0.5000 0.0625,0.0312 0.2500 "
    "0.0312]\n"
    "}\n"
    "Transform { rotation 1 0 0 -1.57 children [\n";
// Faces and lines alike: the pen colour, diffuse and emissive.
const char kApparence[] =
    "Shape { appearance Appearance { material Material { diffuseColor 1.0000 0.5020 0.0000 "
    "emissiveColor 1.0000 0.5020 0.0000}} geometry ";

class Vrml : public BaseExport {
 protected:
  std::string Exporter() {
    const std::string texte = Ecrit([&](TKivFile* f) { return WriteVrmlFile(base, f, nullptr); });
    base.Unlock();
    return texte;
  }
  // What one primitive sent to the sink in the orange pen writes.
  static std::string Primitive(const std::function<void(ProcExport&)>& envoyer) {
    return Ecrit([&](TKivFile* f) {
      ProcExport sink(nullptr, f);
      sink.ActionPlume(0, 0, 0xFF8000, 0);
      envoyer(sink);
      return sink.Erreur();
    });
  }
  static int Compte(const std::string& texte, const std::string& motif) {
    int n = 0;
    for (size_t i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1)) ++n;
    return n;
  }
};

TEST_F(Vrml, AnEmptyDrawingIsTheHeaderAndAnEmptyTransform) {
  EXPECT_EQ(Exporter(), std::string(kEntete) + "]}");
}

TEST_F(Vrml, EachPrimitiveIsOneShapeLine) {
  const XPoint3 p(100000, 250000, -50000), o(0, 0, 0), x(100000, 0, 0), y(0, 100000, 0);
  EXPECT_EQ(Primitive([&](ProcExport& s) { s.ActionSeg(p, o); }),
            std::string(kApparence) +
                "IndexedLineSet {coord Coordinate { point [1.000000 2.500000 -0.500000,0.000000 "
                "0.000000 0.000000]} coordIndex[0,1,-1,1,0,-1]}}\n");
  EXPECT_EQ(Primitive([&](ProcExport& s) { s.ActionFac3(o, x, y); }),
            std::string(kApparence) +
                "IndexedFaceSet {coord Coordinate { point [0.000000 0.000000 0.000000,1.000000 "
                "0.000000 0.000000,0.000000 1.000000 0.000000]} solid FALSE "
                "coordIndex[0,1,2,-1,2,1,0,-1]}}\n");
  EXPECT_EQ(Primitive([&](ProcExport& s) { s.ActionFac4(o, x, p, y); }),
            std::string(kApparence) +
                "IndexedFaceSet {coord Coordinate { point [0.000000 0.000000 0.000000,1.000000 "
                "0.000000 0.000000,1.000000 2.500000 -0.500000,0.000000 1.000000 0.000000]} solid "
                "FALSE coordIndex[0,1,2,3,-1,3,2,1,0,-1]}}\n");

  // A circle: 37 points, each followed by a comma, the indices 0 to 36 and 0 again.
  const std::string cercle =
      Primitive([&](ProcExport& s) { s.ActionCer(x, XPoint3(-100000, 0, 0), y); });
  std::string indices = "coordIndex[";
  for (int i = 0; i <= 36; ++i) indices += std::to_string(i) + ",";
  EXPECT_NE(cercle.find(indices + "0,-1]}}\n"), std::string::npos) << cercle;
  const std::string points = cercle.substr(cercle.find("point [") + 7);
  EXPECT_EQ(Compte(points.substr(0, points.find("]")), ","), 37);
  EXPECT_EQ(points.substr(0, 27), "1.000000 0.000000 0.000000,");

  // An arc of 15 degrees: two steps, three points, no closing index.
  const double a = 15.0 * M_PI / 180.0;
  const std::string arc = Primitive([&](ProcExport& s) {
    s.ActionArc(x, XPoint3(100000 * std::cos(a), 100000 * std::sin(a), 0),
                XPoint3(100000 * std::cos(a / 3), 100000 * std::sin(a / 3), 0));
  });
  EXPECT_NE(arc.find("coordIndex[0,1,2,-1]}}\n"), std::string::npos) << arc;

  // Three aligned points make no circle: the arc is written as its chord, with numbers only.
  const std::string aligne = Primitive([&](ProcExport& s) { s.ActionArc(o, x, XPoint3(50000, 0, 0)); });
  EXPECT_EQ(aligne, std::string(kApparence) +
                        "IndexedLineSet {coord Coordinate { point [0.000000 0.000000 0.000000,"
                        "1.000000 0.000000 0.000000,]} coordIndex[0,1,-1]}}\n");
}

TEST_F(Vrml, OnlyElementsThatStandOnTheirOwnAndAreShownAreExported) {
  const XPoint3 a(0, 0, 0), b(100000, 0, 0);
  Segment(base, a, b);
  const uint32_t cache = Segment(base, a, b);
  const uint32_t enfant = Segment(base, a, b);
  const uint32_t tardif = Segment(base, a, b);
  const uint32_t calque = Segment(base, a, b);
  base.GetElemBase(cache)->FlagOFF(kElemNonCache);
  base.GetElemBase(enfant)->SetIDPere(1);
  base.GetElemBase(tardif)->FlagON(kElemTardif);
  base.GetElemBase(calque)->FlagOFF(kElemCalqueVisible);
  base.Unlock();
  EXPECT_EQ(Compte(Exporter(), "Shape {"), 1);
}

// A wall's faces and lines carry its pen colour as both their diffuse and emissive colours,
// black ones too.
TEST_F(Vrml, FacesCarryTheirElementsPenColour) {
  const uint32_t mur = Boite(base, XPoint3(0, 0, 0), XPoint3(400000, 20000, 250000));
  base.GetElemBase(mur)->SetCouleur(0xFF8000);
  base.Unlock();
  std::string texte = Exporter();
  EXPECT_EQ(Compte(texte, std::string(kApparence) + "IndexedFaceSet"), 6) << texte;
  base.GetElemBase(mur)->SetCouleur(0);
  Segment(base, XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  base.Unlock();
  texte = Exporter();
  const std::string noir = "diffuseColor 0.0000 0.0000 0.0000 emissiveColor 0.0000 0.0000 0.0000}} ";
  EXPECT_EQ(Compte(texte, noir + "geometry IndexedFaceSet"), 6) << texte;
  EXPECT_EQ(Compte(texte, noir + "geometry IndexedLineSet"), 1) << texte;
  EXPECT_EQ(Compte(texte, "0.9373"), 0) << texte;
}

// The area of the faces of a world that lie in the plane where coordinate `axe` is `valeur`
// (metres, to a micrometre), each face counted once.
double AireDansLePlan(const std::string& texte, int axe, double valeur) {
  double aire = 0;
  const std::string debut = "point [";
  for (size_t i = texte.find("IndexedFaceSet"); i != std::string::npos;
       i = texte.find("IndexedFaceSet", i + 1)) {
    const size_t a = texte.find(debut, i) + debut.size(), b = texte.find(']', a);
    std::vector<XPoint3> pts;
    std::istringstream in(texte.substr(a, b - a));
    std::string p;
    while (std::getline(in, p, ',')) {
      XPoint3 q;
      std::istringstream(p) >> q.x >> q.y >> q.z;
      pts.push_back(q);
    }
    bool dedans = true;
    for (const XPoint3& q : pts) dedans = dedans && std::fabs((&q.x)[axe] - valeur) < 1e-5;
    if (!dedans) continue;
    XVecteur3 somme(0, 0, 0);
    for (size_t k = 1; k + 1 < pts.size(); ++k) somme = somme + ((pts[k] - pts[0]) ^ (pts[k + 1] - pts[0]));
    aire += somme.Norme() / 2;
  }
  return aire;
}

// A wall goes out as its faces, the window's hole cut out of them and its reveals added, without
// edges or outlines: each side of a wall of 4 m by 2.5 m keeps 9 m2 round a window of 1 m by 1 m,
// its ends are whole, and the four reveals are 0.2 m deep.
TEST_F(Vrml, AWallIsExportedAsItsFacesWithItsOpeningsCutOut) {
  const uint32_t mur = Boite(base, XPoint3(0, 0, 0), XPoint3(400000, 20000, 250000));
  EXPECT_EQ(Compte(Exporter(), "IndexedFaceSet"), 6);
  Ouverture(base, mur, XPoint3(100000, 0, 100000), XPoint3(200000, 20000, 200000));
  const std::string texte = Exporter();
  EXPECT_EQ(Compte(texte, "IndexedLineSet"), 0);
  const struct {
    int axe;
    double valeur, aire;
  } plans[] = {{1, 0.0, 9.0}, {1, 0.2, 9.0}, {0, 0.0, 0.5},  {0, 4.0, 0.5}, {2, 2.5, 0.8},
               {0, 1.0, 0.2}, {0, 2.0, 0.2}, {2, 1.0, 0.2}, {2, 2.0, 0.2}};
  for (const auto& p : plans)
    EXPECT_NEAR(AireDansLePlan(texte, p.axe, p.valeur), p.aire, 1e-4)
        << "axis " << p.axe << " at " << p.valeur << "\n" << texte;
}

TEST_F(Vrml, TheExportLeavesTheDatabaseAsItWas) {
  Segment(base, XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  TexteSimple(base, style, u"Plan", XPoint3(0, 0, 0));
  base.Modified(0);
  const uint32_t styles = base.GetListeStyleTxt()->GetNbElem();
  base.GetListeStyleTxt()->Unlock();
  const std::string texte = Exporter();
  EXPECT_EQ(Compte(texte, "Shape {"), 1);  // the text has no shape
  EXPECT_EQ(base.GetListeStyleTxt()->GetNbElem(), styles);
  base.GetListeStyleTxt()->Unlock();
  EXPECT_FALSE(base.IsModified());
}

// Under a locale whose decimal separator is a comma the numbers keep their point. The locale is
// made for the test with the system's locale compiler; without it the test is skipped.
TEST_F(Vrml, NumbersAreWrittenInTheCLocaleWhateverTheUsersLocale) {
  kivtest::TempHome home("vrml-locale");
  std::string texte;
  char essai[16];
  {
    kivtest::LocaleVirgule virgule(home.root() / "locales");
    if (!virgule.active()) GTEST_SKIP() << "no French locale could be made: " << virgule.sortie();
    std::snprintf(essai, sizeof essai, "%.1f", 0.5);
    Segment(base, XPoint3(100000, 250000, -50000), XPoint3(0, 0, 0));
    texte = Exporter();
  }
  EXPECT_STREQ(essai, "0,5");  // the locale is in force for printf
  EXPECT_NE(texte.find("point [1.000000 2.500000 -0.500000,"), std::string::npos) << texte;
  EXPECT_NE(texte.find("skyColor[0.0000 0.0000 0.2000,"), std::string::npos);
}

// What a VRML viewer shows of the house from the south-east and above: the walls in their orange
// pen, and the door and the window let the inside be seen, so that the picture differs from the
// one of the same walls without openings. The viewer reads the export through a scene of the
// test's own that sets the point of view.
TEST_F(Vrml, AViewerShowsTheWallsInTheirColourAndTheirOpenings) {
  kivtest::TempHome home("vrml-vue");
  auto rendu = [&](bool ouvertures, const std::string& nom) {
    base.Vider();
    Maison(base, style, ouvertures);
    for (uint32_t id = 1; id <= base.GetNbElem(); ++id)
      if (ElemBase* e = base.GetElemBase(id); e != nullptr && e->GetType() == kTypeBloc)
        e->SetCouleur(0xFF8000);
    base.Unlock();
    const std::filesystem::path wrl = home.root() / (nom + ".wrl");
    const std::filesystem::path scene = home.root() / (nom + "-vue.wrl");
    const std::filesystem::path png = home.root() / (nom + ".png");
    { std::ofstream(wrl, std::ios::binary) << Exporter(); }
    {
      std::ofstream(scene) << "#VRML V2.0 utf8\nViewpoint { position 0 0 12 }\n"
                              "Transform { rotation 1 0 0 0.5 children [ Transform { rotation 0 1 "
                              "0 -0.6 children [ Transform { translation -3 -1.25 2 children [ "
                              "Inline { url \""
                           << wrl.filename().string() << "\" } ] } ] } ] }\n";
    }
    std::string sortie;
    EXPECT_EQ(Commande("cd '" + home.root().string() + "' && view3dscene '" + scene.string() +
                           "' --geometry 400x300 --screenshot 0 '" + png.string() + "'",
                       &sortie),
              0)
        << sortie;
    if (const char* garde = std::getenv("KIV_KEEP_PLOTS"))
      if (std::filesystem::exists(png))
        std::filesystem::copy_file(png, std::filesystem::path(garde) / png.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    return QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
  };
  const QImage avec = rendu(true, "maison"), sans = rendu(false, "murs");
  ASSERT_FALSE(avec.isNull());
  ASSERT_EQ(avec.size(), sans.size());
  const double total = static_cast<double>(avec.width()) * avec.height();
  int oranges = 0, differents = 0;
  for (int y = 0; y < avec.height(); ++y)
    for (int x = 0; x < avec.width(); ++x) {
      const QColor a = avec.pixelColor(x, y), b = sans.pixelColor(x, y);
      // Lit beyond its own light, the orange goes towards yellow: red and green, no blue.
      oranges += a.red() > 200 && a.green() > 64 && a.blue() < 48 ? 1 : 0;
      differents += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                            std::abs(a.blue() - b.blue()) > 24
                        ? 1
                        : 0;
    }
  EXPECT_GT(oranges / total, 0.05) << oranges;
  EXPECT_GT(differents / total, 0.01) << differents;
}

}  // namespace
