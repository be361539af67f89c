// Placed drawings whose content was moved half out of their frame: painted into an image, a plan's
// outline and a PDF page show inside the frame and nowhere outside it; through (recorded) OpenGL,
// the element's list cuts the content by four clip planes on the frame's box.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "OutilsEssai.h"
#include "database/BddListe.h"
#include "database/ElemD.h"
#include "database/FichierKiV.h"
#include "elements/building/Accessoire2D.h"
#include "geometry/TMatrice4.h"
#include "params/Acc2Param.h"
#include "platform/Files.h"
#include "platform/gfx/GLRecorder.h"
#include "platform/qt/QtImages.h"
#include "platform/qt/QtSurface.h"
#include "tools/FoncDessinPlace.h"

namespace fs = std::filesystem;

namespace {

platform::gfx::GLRecordingContext* gContexteCadre = nullptr;

std::unique_ptr<platform::gfx::GLContext> EnregistreurCadre() {
  auto c = std::make_unique<platform::gfx::GLRecordingContext>();
  gContexteCadre = c.get();
  return c;
}

class CadreDessinPlaceTest : public outils_essai::DocumentOutils {
 protected:
  void Nommer(const fs::path& p) {
    ElemBddListe e;
    const std::string nom = platform::pathToColonName(p);
    e.IElemBddListe(TFileName(nom.c_str(), false, 0), kBddModeAbsolu, kBddAcc2);
    base_->GetAcc2Liste()->Ajouter(&e);
    base_->GetAcc2Liste()->Unlock();
    e.OublierBase();
    // Chosen in the drawings palette, as adding it there chooses it.
    doc_->GetPrefs()->fAcc2Param->fBibliotheque.Set(1u);
  }
  // Some pixel within two of the model point (x, y) of the sheet is painted (neither clear nor
  // white).
  bool Peint(const QImage& image, double x, double y) {
    const platform::Point p = Pixel(x, y);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int px = p.x + dx, py = p.y + dy;
        if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
        const QRgb c = image.pixel(px, py);
        if (qAlpha(c) != 0 && (c & 0xFFFFFF) != 0xFFFFFF) return true;
      }
    return false;
  }
  // The view painted into an image.
  QImage Peindre() {
    platform::QtSurface surface(800, 600);
    host_.setSurfaceSource([&](platform::View& v) -> platform::gfx::Surface* {
      return &v == vue_ ? &surface : nullptr;
    });
    vue_->invalidateAll();
    host_.updateAll();
    host_.setSurfaceSource([this](platform::View& v) -> platform::gfx::Surface* {
      return &v == vue_ ? &port_ : nullptr;
    });
    surface.painter().end();
    return surface.image().convertToFormat(QImage::Format_ARGB32);
  }
  // A layout sheet holding a plan of one block of 5 by 2.5 cm (or another library file), placed by
  // the fitting tool in the frame (-4000, -2000)-(4000, 2000) (the plan at scale 1.6) without its
  // outline; the content then moves by (4000, -1000) inside the fixed frame: the plan's x from 0
  // to 8000, its y from -3000 to 1000. Its identifier.
  uint32_t Decale(const fs::path* fichier = nullptr) {
    const fs::path plan = temp_.root() / "Plan.kiv";
    EXPECT_TRUE(outils_essai::EcrirePlanUnBloc(plan));
    EXPECT_TRUE(host_.chooseCommand(11));
    app_.processCommands();
    Suivre(dynamic_cast<TKivDoc*>(app_.documents().back().get()));
    ElemBddListe::gProfondeur = 0;
    Nommer(plan);
    if (fichier != nullptr) Nommer(*fichier);
    // The tool is had with a document; it reads the library number afresh at each placing.
    doc_->GetPrefs()->fAcc2Param->fBibliotheque.Set(1);
    EXPECT_TRUE(host_.chooseCommand(kCmdPoseDrawingFit));
    doc_->GetPrefs()->fAcc2Param->fBibliotheque.Set(fichier != nullptr ? 2 : 1);
    const platform::Point a = Pixel(-4000, -2000), b = Pixel(4000, 2000);
    host_.moveMouse(*vue_, a);
    host_.pressMouse(*vue_, a);
    host_.moveMouse(*vue_, b);
    host_.releaseMouse(*vue_, b);
    const auto ids = Vivants(kTypeAccessoire2D);
    if (ids.size() != 1) return 0;
    auto* dessin = static_cast<Accessoire2D*>(base_->GetElemBase(ids[0]));
    dessin->FlagOFF(kAcc2CadreVisible);
    TMatrice4 m;
    m.Identite();
    m.SetTranslate(4000, -1000, 0);
    dessin->FlagON(kAcc2BougerDansClip);
    dessin->ModifierElem(&m, 1);
    dessin->FlagOFF(kAcc2BougerDansClip);
    base_->Unlock();
    return ids[0];
  }
};

TEST_F(CadreDessinPlaceTest, ThePlanIsCutByItsFrame) {
  const uint32_t id = Decale();
  ASSERT_NE(id, 0u);
  EXPECT_NEAR(static_cast<Accessoire2D*>(base_->GetElemBase(id))->GetEchelle(), 1.6, 1e-9);
  base_->Unlock();
  const QImage image = Peindre();
  ASSERT_NE(Pixel(2000, 1000).x, Pixel(6000, 1000).x);

  struct Cas {
    double x, y;
    bool peint;
  };
  const Cas cas[] = {
      {2000, 1000, true},    // top side, inside
      {0, 0, true},          // left side, inside
      {6000, 1000, false},   // top side beyond the frame's right
      {0, -2600, false},     // left side below the frame
      {3000, -3000, false},  // the bottom side lies below the frame
      {8000, 0, false},      // the right side too
  };
  for (const Cas& c : cas) EXPECT_EQ(Peint(image, c.x, c.y), c.peint) << c.x << ", " << c.y;
}

TEST_F(CadreDessinPlaceTest, APdfPageIsCutByItsFrame) {
  platform::installQtPictureReader();
  // A page of 200 x 100 points, black from (20, 20) to (180, 80): fitted into the frame, then
  // moved, its band covers x from 800 to 7200 and y from -2200 to 200.
  const fs::path pdf = temp_.root() / "Page.pdf";
  {
    const std::string contenu = "0 0 0 rg 20 20 160 60 re f\n";
    const std::vector<std::string> objets = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>",
        "<< /Length " + std::to_string(contenu.size()) + " >>\nstream\n" + contenu + "endstream",
    };
    std::string texte = "%PDF-1.4\n";
    std::vector<size_t> positions;
    for (size_t i = 0; i < objets.size(); ++i) {
      positions.push_back(texte.size());
      texte += std::to_string(i + 1) + " 0 obj\n" + objets[i] + "\nendobj\n";
    }
    const size_t xref = texte.size();
    texte += "xref\n0 5\n0000000000 65535 f \n";
    for (size_t pos : positions) {
      char ligne[32];
      std::snprintf(ligne, sizeof ligne, "%010zu 00000 n \n", pos);
      texte += ligne;
    }
    texte += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(pdf, std::ios::binary) << texte;
  }
  ASSERT_NE(Decale(&pdf), 0u);
  const QImage image = Peindre();
  platform::installPictureReader(nullptr);
  EXPECT_TRUE(Peint(image, 2000, 0)) << "inside the frame";
  EXPECT_FALSE(Peint(image, 6000, 0)) << "right of the frame";
}

// Through OpenGL the element's list cuts the content by four clip planes on the frame's box, all
// switched on, and gives the planes in force before back after it.
TEST_F(CadreDessinPlaceTest, TheOpenGLListCutsTheContentByTheFramesFourSides) {
  const uint32_t id = Decale();
  ASSERT_NE(id, 0u);
  platform::gfx::setGLContextFactory(EnregistreurCadre);
  d_->SetModeOpenGL(kOpenGLFaces);
  vue_->invalidateAll();
  host_.updateAll();
  ASSERT_NE(gContexteCadre, nullptr);
  const double nom = base_->GetElemBase(id)->GetIndexGL();
  base_->Unlock();
  ASSERT_NE(nom, 0);
  std::vector<platform::gfx::GLRecorder::Call> liste;
  const auto& calls = gContexteCadre->recorder.calls();
  for (size_t i = 0; i < calls.size(); ++i)
    if (calls[i].name == "newList" && calls[i].args[0] == nom) {
      liste.clear();
      for (size_t j = i + 1; j < calls.size() && calls[j].name != "endList"; ++j)
        liste.push_back(calls[j]);
    }
  ASSERT_FALSE(liste.empty());
  namespace gl = platform::gfx::gl;
  EXPECT_EQ(liste.front().name, "pushAttrib");
  EXPECT_EQ(liste.front().args[0], gl::kTransformBit);
  EXPECT_EQ(liste.back().name, "popAttrib");
  const std::vector<std::vector<double>> plans = {{gl::kClipPlane0, 1, 0, 0, 4000},
                                                   {gl::kClipPlane0 + 1, -1, 0, 0, 4000},
                                                   {gl::kClipPlane0 + 2, 0, 1, 0, 2000},
                                                   {gl::kClipPlane0 + 3, 0, -1, 0, 2000}};
  std::vector<std::vector<double>> vus;
  std::vector<double> allumes;
  int sommets = 0;
  for (const auto& c : liste) {
    if (c.name == "clipPlane") vus.push_back(c.args);
    if (c.name == "enable" && c.args[0] >= gl::kClipPlane0 && c.args[0] < gl::kClipPlane0 + 6)
      allumes.push_back(c.args[0]);
    sommets += c.name == "vertex" ? 1 : 0;
  }
  EXPECT_EQ(vus, plans);
  EXPECT_EQ(allumes, (std::vector<double>{gl::kClipPlane0, gl::kClipPlane0 + 1,
                                           gl::kClipPlane0 + 2, gl::kClipPlane0 + 3}));
  EXPECT_GT(sommets, 0) << "the content is in the list";
  d_->SetModeOpenGL(kOpenGLAucun);
  d_->CleanupOpenGL();
  platform::gfx::setGLContextFactory(nullptr);
}

}  // namespace
