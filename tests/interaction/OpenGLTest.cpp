// The drawing view's OpenGL switch from the View menu: the mode it gives the working-plane
// parameters and the device, the camera it keeps, the frame drawn through a (recorded) context,
// and the plain drawing kept where no context can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <vector>

#include "DocumentEssai.h"
#include "elements/building/Bloc.h"
#include "elements/building/Ouv.h"
#include "interaction/CommandesOpenGL.h"
#include "params/PreferenceDoc.h"
#include "params/ViewParams.h"
#include "platform/gfx/GLRecorder.h"

namespace {

platform::gfx::GLRecordingContext* gContexte = nullptr;
int gContextesFaits = 0;

std::unique_ptr<platform::gfx::GLContext> Enregistreur() {
  auto c = std::make_unique<platform::gfx::GLRecordingContext>();
  gContexte = c.get();
  ++gContextesFaits;
  return c;
}

class OpenGLTest : public essai::DocumentInteraction {
 protected:
  void TearDown() override {
    platform::gfx::setGLContextFactory(nullptr);
    gContexte = nullptr;
    essai::DocumentInteraction::TearDown();
  }
  int32_t ModeParam() const { return doc_->GetPrefs()->fGreenParam->fModeOpenGL; }
  // The vertices compiled into the element's list the last time it was compiled.
  int SommetsDe(uint32_t id) {
    const double nom = doc_->GetBase()->GetElemBase(id)->GetIndexGL();
    doc_->GetBase()->Unlock();
    int n = 0;
    const auto& calls = gContexte->recorder.calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "newList" || calls[i].args[0] != nom) continue;
      n = 0;
      for (size_t j = i + 1; j < calls.size() && calls[j].name != "endList"; ++j)
        n += calls[j].name == "vertex" ? 1 : 0;
    }
    return n;
  }
  // The filled polygons (triangles and quadrilaterals) compiled into the element's list the last
  // time it was compiled.
  std::vector<std::vector<XPoint3>> FacesDe(uint32_t id) {
    const double nom = doc_->GetBase()->GetElemBase(id)->GetIndexGL();
    doc_->GetBase()->Unlock();
    namespace gl = platform::gfx::gl;
    std::vector<std::vector<XPoint3>> faces;
    const auto& calls = gContexte->recorder.calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "newList" || calls[i].args[0] != nom) continue;
      faces.clear();
      size_t par = 0;
      for (size_t j = i + 1; j < calls.size() && calls[j].name != "endList"; ++j) {
        const auto& c = calls[j];
        if (c.name == "begin") {
          par = c.args[0] == gl::kQuads ? 4 : c.args[0] == gl::kTriangles ? 3 : 0;
          if (par != 0) faces.emplace_back();
        } else if (c.name == "vertex" && par != 0) {
          if (faces.back().size() == par) faces.emplace_back();
          faces.back().emplace_back(c.args[0], c.args[1], c.args[2]);
        } else if (c.name == "end") {
          par = 0;
        }
      }
    }
    return faces;
  }
  // The command, then the drawing it asked for.
  int16_t Commande(int16_t c) {
    const int16_t r = doc_->DoMenuChoice(c);
    host_.updateAll();
    return r;
  }
};

TEST_F(OpenGLTest, TheSwitchKeepsTheCameraAndDrawsThroughTheContext) {
  platform::gfx::setGLContextFactory(Enregistreur);
  const uint32_t segment = AjouterSegment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  ASSERT_EQ(Dessin()->SelectPhoto(1), 0);
  Photo avant;
  Dessin()->GetCurrentPhoto(&avant);

  EXPECT_EQ(Commande(kCommandeFacesOpenGL), 3);
  EXPECT_EQ(ModeParam(), kOpenGLFaces);
  EXPECT_TRUE(Dessin()->UseOpenGL());
  ASSERT_NE(gContexte, nullptr);
  EXPECT_GE(gContexte->frames, 1);
  // The segment's list was compiled and the model list replayed.
  EXPECT_GE(gContexte->recorder.count("newList"), 2);
  EXPECT_EQ(SommetsDe(segment), 2);
  Photo apres;
  Dessin()->GetCurrentPhoto(&apres);
  EXPECT_EQ(Dessin()->GetIndexPhoto(), 1u);
  EXPECT_EQ(apres, avant);

  // Lines mode compiles every list again, through the lines sink.
  gContexte->recorder.forget();
  EXPECT_EQ(Commande(kCommandeLignesOpenGL), 3);
  EXPECT_EQ(SommetsDe(segment), 2);
  EXPECT_GE(gContexte->recorder.count("materialv"), 1);  // the lines sink's pen

  // Back to the plain drawing: the context and its lists stay; the same mode again shows them
  // without compiling them, the other mode or a changed model compiles them again.
  EXPECT_EQ(Commande(kCommandeSansOpenGL), 3);
  EXPECT_EQ(ModeParam(), kOpenGLAucun);
  EXPECT_FALSE(Dessin()->UseOpenGL());
  ASSERT_EQ(Dessin()->GL(), &gContexte->recorder);
  const int images = gContexte->frames;
  gContexte->recorder.forget();
  EXPECT_EQ(Commande(kCommandeLignesOpenGL), 3);
  EXPECT_EQ(gContexte->frames, images + 1);
  EXPECT_EQ(SommetsDe(segment), 0) << "the segment's list is not compiled again";
  EXPECT_EQ(gContexte->recorder.count("deleteLists"), 0);
  struct Cas {
    int16_t commande;
    bool modifier;
    int sommets;
  };
  for (const Cas& c : {Cas{kCommandeFacesOpenGL, false, 2}, Cas{kCommandeFacesOpenGL, false, 0},
                       Cas{kCommandeFacesOpenGL, true, 2}}) {
    EXPECT_EQ(Commande(kCommandeSansOpenGL), 3);
    if (c.modifier) doc_->GetBase()->Modified(1);
    gContexte->recorder.forget();
    EXPECT_EQ(Commande(c.commande), 3);
    EXPECT_EQ(SommetsDe(segment), c.sommets) << c.commande << " " << c.modifier;
  }
}

// A new pixel format: a context of its own, every list compiled into it; nothing without OpenGL.
TEST_F(OpenGLTest, ANewPixelFormatRebuildsTheContextAndItsLists) {
  platform::gfx::setGLContextFactory(Enregistreur);
  const uint32_t segment = AjouterSegment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  ReconstruireContexteGL(*doc_);
  EXPECT_EQ(gContexte, nullptr) << "the plain drawing keeps no context";

  ASSERT_EQ(Commande(kCommandeFacesOpenGL), 3);
  ASSERT_NE(gContexte, nullptr);
  const int faits = gContextesFaits;
  ReconstruireContexteGL(*doc_);
  EXPECT_EQ(gContextesFaits, faits + 1);
  EXPECT_EQ(Dessin()->GL(), &gContexte->recorder);
  doc_->Tracer(3);
  host_.updateAll();
  EXPECT_GE(gContexte->frames, 1);
  EXPECT_EQ(SommetsDe(segment), 2);
}

// After the context is made again, every list is compiled under a name the new context gave
// (genLists), and no name twice: a name kept from the old context could be given by the new one
// to another list, which would then overwrite it. Twenty segments make the model's slices too.
TEST_F(OpenGLTest, ANewContextCompilesEachListUnderANameOfItsOwn) {
  platform::gfx::setGLContextFactory(Enregistreur);
  for (int i = 0; i < 20; ++i)
    AjouterSegment(XPoint3(0, 10000.0 * i, 0), XPoint3(100000, 10000.0 * i, 0));
  ASSERT_EQ(Commande(kCommandeFacesOpenGL), 3);
  doc_->Tracer(3);
  host_.updateAll();
  ReconstruireContexteGL(*doc_);
  ASSERT_NE(gContexte, nullptr);
  doc_->Tracer(3);
  host_.updateAll();
  AjouterSegment(XPoint3(0, -50000, 0), XPoint3(100000, -50000, 0));
  doc_->Tracer(3);
  host_.updateAll();
  std::set<double> donnes;
  std::map<double, int> compilees;  // each name's compilations
  for (const auto& c : gContexte->recorder.calls()) {
    if (c.name == "genLists") {
      for (double n = c.args[1]; n < c.args[1] + c.args[0]; ++n) {
        EXPECT_TRUE(donnes.insert(n).second) << n;
      }
    }
    if (c.name == "newList") {
      EXPECT_TRUE(donnes.count(c.args[0])) << "list " << c.args[0] << " compiled under no name given";
      ++compilees[c.args[0]];
    }
  }
  EXPECT_FALSE(compilees.empty());
  // Each root's list, or the slice it is in, is a name of this context.
  for (uint32_t id = 1; id <= doc_->GetBase()->GetNbElem(); ++id) {
    const double nom = doc_->GetBase()->GetElemBase(id)->GetIndexGL();
    doc_->GetBase()->Unlock();
    EXPECT_TRUE(nom == 0 || donnes.count(nom)) << id;
  }
}

// Whether point p lies on polygon f (a convex face given by its corners, in its own plane).
bool Couvre(const std::vector<XPoint3>& f, const XPoint3& p) {
  const XVecteur3 n = (f[1] - f[0]) ^ (f[2] - f[0]);
  if (n.Norme() == 0.0 || std::fabs(n * (p - f[0])) > 1e-6 * n.Norme()) return false;
  double signe = 0.0;
  for (size_t i = 0; i < f.size(); ++i) {
    const double s = ((f[(i + 1) % f.size()] - f[i]) ^ (p - f[i])) * n;
    if (s * signe < 0.0) return false;
    if (s != 0.0) signe = s;
  }
  return true;
}

double Aire(const std::vector<XPoint3>& f) {
  XVecteur3 s(0, 0, 0);
  for (size_t i = 1; i + 1 < f.size(); ++i) s += (f[i] - f[0]) ^ (f[i + 1] - f[0]);
  return s.Norme() / 2.0;
}

// A wall 4 m long, 20 cm thick and 2.5 m high with a window of 1 m by 1 m: the shaded view gets
// the wall's faces with the window's hole and its four reveals, the lines view the hole's outline.
TEST_F(OpenGLTest, TheShadedViewDrawsAWallWithItsWindowsHole) {
  platform::gfx::setGLContextFactory(Enregistreur);
  const uint32_t mur = AjouterBloc(XPoint3(0, 0, 0), XPoint3(400000, 20000, 250000));
  const XPoint3 bas[4] = {{100000, 0, 100000}, {200000, 0, 100000}, {200000, 20000, 100000},
                          {100000, 20000, 100000}};
  XPoint3 haut[4];
  for (int i = 0; i < 4; ++i) haut[i] = XPoint3(bas[i].x, bas[i].y, 200000);
  AjouterOuverture(mur, bas, haut);
  ASSERT_EQ(Dessin()->SelectPhoto(1), 0);
  ASSERT_EQ(Commande(kCommandeFacesOpenGL), 3);
  ASSERT_NE(gContexte, nullptr);

  const auto faces = FacesDe(mur);
  ASSERT_FALSE(faces.empty());
  double aire = 0.0;
  int tableaux[4] = {0, 0, 0, 0};  // faces in the planes x = 1 m, x = 2 m, z = 1 m, z = 2 m
  for (const auto& f : faces) {
    aire += Aire(f);
    for (const XPoint3 centre : {XPoint3(150000, 0, 150000), XPoint3(150000, 20000, 150000)})
      EXPECT_FALSE(Couvre(f, centre)) << "a face covers the window at y = " << centre.y;
    const auto dans = [&f](auto coord, double v) {
      for (const XPoint3& p : f)
        if (std::fabs(coord(p) - v) > 1e-3) return false;
      return true;
    };
    const auto x = [](const XPoint3& p) { return p.x; };
    const auto z = [](const XPoint3& p) { return p.z; };
    const bool auDroit = f[0].x > 100000 - 1e-3 && f[0].x < 200000 + 1e-3;
    tableaux[0] += dans(x, 100000) ? 1 : 0;
    tableaux[1] += dans(x, 200000) ? 1 : 0;
    tableaux[2] += dans(z, 100000) && auDroit ? 1 : 0;
    tableaux[3] += dans(z, 200000) && auDroit ? 1 : 0;
  }
  for (int k = 0; k < 4; ++k) EXPECT_GE(tableaux[k], 1) << "reveal " << k;
  // 22.6 m² of faces less the window on both sides, plus four reveals 20 cm deep.
  EXPECT_NEAR(aire / 1e10, 22.6 - 2.0 + 4 * 0.2, 1e-3);

  // The lines view draws no face, but the window's outline on both sides of the wall.
  gContexte->recorder.forget();
  ASSERT_EQ(Commande(kCommandeLignesOpenGL), 3);
  EXPECT_TRUE(FacesDe(mur).empty());
  EXPECT_GT(SommetsDe(mur), 2 * 12);
}

TEST_F(OpenGLTest, WithoutAContextTheViewStaysPlain) {
  AjouterSegment(XPoint3(0, 0, 0), XPoint3(100000, 0, 0));
  EXPECT_EQ(Commande(kCommandeFacesOpenGL), 3);
  EXPECT_EQ(ModeParam(), kOpenGLFaces);
  EXPECT_FALSE(Dessin()->UseOpenGL());
  EXPECT_EQ(Dessin()->GL(), nullptr);
}

}  // namespace
