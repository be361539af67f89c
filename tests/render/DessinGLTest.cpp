// The OpenGL road through a recording of the GL calls: the sinks' pens, stipples, circles, faces
// and textures, the lighting, the database's lists and frame, and the plain drawing kept when no
// context can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "DessinEssai.h"
#include "database/BaseDD.h"
#include "database/Photo.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "params/Trame.h"
#include "params/ViewParams.h"
#include "platform/framework/Services.h"
#include "platform/gfx/GLRecorder.h"
#include "render/DessinElements.h"
#include "render/PhotoProjection.h"
#include "render/ProcDessinGL.h"
#include "render/ServicesRendu.h"
#include "render/TraceBase.h"
#include "support/PointsProches.h"

using namespace dessin_essai;
using platform::gfx::GLRecorder;
using platform::gfx::GLRecordingContext;
namespace gl = platform::gfx::gl;

namespace {

GLRecordingContext* gDernier = nullptr;

std::unique_ptr<platform::gfx::GLContext> Enregistreur() {
  auto c = std::make_unique<GLRecordingContext>();
  gDernier = c.get();
  return c;
}

struct DessinGL : Modele {
  ServicesRendu services;
  BaseDD base;
  GLRecordingContext* contexte = nullptr;

  void SetUp() override {
    Modele::SetUp();
    ServicesDocument::Installer(&services);
    platform::gfx::setGLContextFactory(Enregistreur);
    ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
    d->SetModeOpenGL(kOpenGLFaces);
    ASSERT_EQ(d->SetupOpenGL(), 0);
    contexte = gDernier;
    rec().forget();
  }
  // A view of its own on the port, drawing faces through OpenGL in a context of its own: that
  // context; none when the view could not be set up.
  static GLRecordingContext* VueGL(TDessin& vue, platform::gfx::Recorder& port) {
    if (vue.ITDessinDevice(nullptr, 0, 0) != 0) return nullptr;
    vue.GetDrawPort(&port, 0);
    vue.SetDrawArea(800, 600);
    vue.SetModeOpenGL(kOpenGLFaces);
    return vue.SetupOpenGL() == 0 ? gDernier : nullptr;
  }
  void TearDown() override {
    base.Unlock();
    platform::gfx::setGLContextFactory(nullptr);
    Modele::TearDown();
    ServicesDocument::Installer(nullptr);
  }
  GLRecorder& rec() { return contexte->recorder; }
  XPoint3 Sommet(const GLRecorder::Call& c) { return XPoint3(c.args[0], c.args[1], c.args[2]); }
  // The calls compiled into list `nom` the last time it was compiled (none when it was not).
  std::vector<GLRecorder::Call> Contenu(double nom) const {
    std::vector<GLRecorder::Call> out;
    const auto& calls = contexte->recorder.calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      if (calls[i].name != "newList" || calls[i].args[0] != nom) continue;
      out.clear();
      for (size_t j = i + 1; j < calls.size() && calls[j].name != "endList"; ++j)
        out.push_back(calls[j]);
    }
    return out;
  }
  static int Nombre(const std::vector<GLRecorder::Call>& calls, const std::string& nom) {
    int n = 0;
    for (const auto& c : calls) n += c.name == nom ? 1 : 0;
    return n;
  }
  bool Appelee(double nom) const {
    for (const auto& c : contexte->recorder.named("callList"))
      if (c.args[0] == nom) return true;
    return false;
  }
  void Image() {
    d->BeginDrawing(1);
    TracerBase(base, d, nullptr, 1);
    d->EndDrawing(&base);
  }
};

TEST_F(DessinGL, PensOfTheTwoSinks) {
  struct Cas {
    bool lignes;
    uint32_t type, largeur, couleur;
    double r, g, b;  // the GL colour
    double facteur, motif;
  };
  const Cas cas[] = {
      {false, 3, 1, 0x000000, 0xEFFF, 0xEFFF, 0xEFFF, 2, 0x3FF9},  // black turns light grey
      {true, 3, 1, 0x000000, 0, 0, 0, 2, 0x3FF9},                  // but not in lines mode
      {false, 0, 0, 0xFF0000, 0xFFFF, 0, 0, 1, 0xFFFF},
      {true, 15, 4, 0x0000FF, 0, 0, 0xFFFF, 5, 0xC000},
      {true, 0x1234, 0, 0x00FF00, 0, 0xFFFF, 0, 1, 0x1234},  // above 15: the type itself
  };
  for (const Cas& c : cas) {
    rec().forget();
    std::unique_ptr<ProcDessinGL> sink(c.lignes ? new ProcDessinGLS(d, 1) : new ProcDessinGL(d, 2));
    sink->ActionPlume(c.type, c.largeur, c.couleur, 0);
    const auto couleur = rec().named("colour3us");
    ASSERT_EQ(couleur.size(), 1u);
    EXPECT_EQ(couleur[0].args, (std::vector<double>{c.r, c.g, c.b})) << c.couleur;
    EXPECT_EQ(rec().named("lineWidth")[0].args[0], c.largeur + 1.0);
    EXPECT_EQ(rec().named("lineStipple")[0].args, (std::vector<double>{c.facteur, c.motif}));
    EXPECT_EQ(rec().named("enable")[0].args[0], gl::kLineStipple);
    // Lines mode gives faces the pen colour as a translucent diffuse material.
    EXPECT_EQ(rec().count("materialv"), c.lignes ? 1 : 0);
    if (c.lignes) {
      EXPECT_EQ(rec().named("materialv")[0].args,
                (std::vector<double>{gl::kFrontAndBack, gl::kDiffuse, c.r, c.g, c.b, 0.5}));
    }
  }
}

TEST_F(DessinGL, ACircleIs37VerticesAndAnArcRunsThroughItsThirdPoint) {
  ProcDessinGL sink(d, 2);
  const XPoint3 a(1000, 0, 0), b(0, 1000, 0), c(-1000, 0, 0);
  sink.ActionCer(a, b, c);
  auto sommets = rec().named("vertex");
  ASSERT_EQ(sommets.size(), 37u);
  EXPECT_TRUE(kivtest::Proche(Sommet(sommets.front()), Sommet(sommets.back()), 1e-6));
  for (const auto& s : sommets) EXPECT_NEAR((Sommet(s) - XPoint3(0, 0, 0)).Norme(), 1000, 1e-6);
  EXPECT_EQ(rec().named("begin")[0].args[0], gl::kLineStrip);

  // The quarter from (1000, 0) to (0, -1000) by the long way, through (-1000, 0): 270 degrees.
  rec().forget();
  sink.ActionArc(a, XPoint3(0, -1000, 0), c);
  sommets = rec().named("vertex");
  ASSERT_EQ(sommets.size(), 28u);
  EXPECT_TRUE(kivtest::Proche(Sommet(sommets.front()), a, 1e-6));
  EXPECT_TRUE(kivtest::Proche(Sommet(sommets.back()), XPoint3(0, -1000, 0), 1e-6));
  EXPECT_TRUE(kivtest::Proche(Sommet(sommets[18]), c, 1e-6));
}

TEST_F(DessinGL, FacesAreLitAndTexturedOnlyInFacesMode) {
  ProcDessinGLS lignes(d, 1);
  const XPoint3 p[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 0, 1000}, {0, 0, 1000}};
  lignes.ActionNormal(XVecteur3(0, -1, 0));
  rec().forget();
  lignes.ActionFac3(p[0], p[1], p[2]);
  lignes.ActionFac4(p[0], p[1], p[2], p[3]);
  EXPECT_TRUE(rec().calls().empty()) << rec().listing();

  ProcDessinGL faces(d, 2);
  faces.ActionPlume(0, 0, 0x808080, 5);
  faces.ActionNormal(XVecteur3(0, -1, 0));
  faces.ActionFac4(p[0], p[1], p[2], p[3]);
  faces.ActionFac4(p[0], p[1], p[2], p[3]);
  EXPECT_EQ(faces.axesCalcules, 1);  // same normal and brush: the axes once
  faces.ActionNormal(XVecteur3(0, -1, 0));
  faces.ActionFac4(p[0], p[1], p[2], p[3]);
  EXPECT_EQ(faces.axesCalcules, 2);  // a new normal, even the same, computes them again
  EXPECT_EQ(rec().count("vertex"), 12);
  EXPECT_EQ(rec().count("texCoord"), 12);
  EXPECT_EQ(rec().count("build2DMipmaps"), 3);
  // The brush turns texturing on for each face, and off after it.
  EXPECT_EQ(rec().named("enable").back().args[0], gl::kTexture2D);
  EXPECT_EQ(rec().named("disable").back().args[0], gl::kTexture2D);
  // One texel spans 5 cm: the face of 1000 units spans 1000 / 40000 of the pattern.
  const auto tc = rec().named("texCoord");
  EXPECT_NEAR(std::fabs(tc[2].args[0] - tc[0].args[0]) + std::fabs(tc[2].args[1] - tc[0].args[1]),
              2 * 1000.0 / 40000.0, 1e-6);
}

// What a recording of GL calls draws: each primitive with its vertices' position, normal, colour
// and, when texturing is on, texture coordinate and texture (its pixels, parameters and mode),
// with the line width and stipple it is drawn with; then the state the calls leave. Vertices are
// compared as the single floats OpenGL keeps.
std::vector<std::string> ImageDe(const std::vector<GLRecorder::Call>& calls) {
  std::vector<std::string> out;
  struct Texture {
    std::string pixels;
    std::map<double, double> parametres;
  };
  std::map<double, Texture> textures;  // by name
  std::map<double, double> env;
  double lie = 0, mode = -1;
  size_t parPrimitive = 0;
  std::string primitive;
  size_t sommets = 0;
  bool texture = false, pointille = false;
  std::string normale = "?", couleur = "?", coord = "?", largeur = "?", motif = "?";
  const auto f = [](double v) { return std::to_string(static_cast<float>(v)); };
  for (const auto& c : calls) {
    const auto& a = c.args;
    if (c.name == "normal") {
      normale = f(a[0]) + "," + f(a[1]) + "," + f(a[2]);
    } else if (c.name == "colour3us") {
      couleur = f(a[0]) + "," + f(a[1]) + "," + f(a[2]);
    } else if (c.name == "texCoord") {
      coord = f(a[0]) + "," + f(a[1]);
    } else if (c.name == "lineWidth") {
      largeur = f(a[0]);
    } else if (c.name == "lineStipple") {
      motif = f(a[0]) + "/" + f(a[1]);
    } else if (c.name == "enable" || c.name == "disable") {
      if (a[0] == gl::kTexture2D) texture = c.name == "enable";
      if (a[0] == gl::kLineStipple) pointille = c.name == "enable";
    } else if (c.name == "bindTexture") {
      lie = a[0];
    } else if (c.name == "build2DMipmaps") {
      textures[lie].pixels = f(a[0]) + "x" + f(a[1]) + "#" + f(a[6]);
    } else if (c.name == "texParameter") {
      textures[lie].parametres[a[0]] = a[1];
    } else if (c.name == "texEnv") {
      env[a[0]] = a[1];
    } else if (c.name == "begin") {
      mode = a[0];
      parPrimitive = mode == gl::kPoints      ? 1
                     : mode == gl::kLines     ? 2
                     : mode == gl::kTriangles ? 3
                     : mode == gl::kQuads     ? 4
                                              : 0;  // 0: a strip, one primitive
      primitive = "mode" + f(mode) + " w" + largeur + (pointille ? " stipple" + motif : "");
      sommets = 0;
    } else if (c.name == "vertex") {
      primitive += " (" + f(a[0]) + "," + f(a[1]) + "," + f(a[2]) + " n" + normale + " c" + couleur;
      if (texture) {
        std::string modeEnv, parametres;
        for (const auto& [k, v] : env) modeEnv += f(k) + "=" + f(v);
        for (const auto& [k, v] : textures[lie].parametres) parametres += f(k) + "=" + f(v) + ";";
        primitive +=
            " t" + coord + " tex[" + textures[lie].pixels + " " + parametres + "] env" + modeEnv;
      }
      primitive += ")";
      if (parPrimitive != 0 && ++sommets == parPrimitive) {
        out.push_back(primitive);
        primitive = "mode" + f(mode) + " w" + largeur + (pointille ? " stipple" + motif : "");
        sommets = 0;
      }
    } else if (c.name == "end") {
      if (parPrimitive == 0) out.push_back(primitive);
      mode = -1;
    } else if (c.name != "drawArrays" && c.name != "genTexture" && c.name != "pixelStore") {
      out.push_back(c.name);  // any other call, in its place
    }
  }
  // The texture coordinate left does not count: only a textured face uses one, and each gives its
  // own.
  out.push_back("after: n" + normale + " c" + couleur + (texture ? " textured" : "") +
                (pointille ? " stippled" : ""));
  return out;
}

// The faces, lines and points of a sink drawn one by one and gathered into vertex arrays give the
// same picture: the same primitives with the same normals, colours, textures and line styles, and
// the same state after them.
TEST_F(DessinGL, VertexArraysDrawWhatTheVerticesOneByOneDraw) {
  const XPoint3 p[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 0, 1000}, {0, 0, 1000}};
  const XPoint3 q[4] = {{0, 500, 0}, {0, 1500, 0}, {0, 1500, 1000}, {0, 500, 1000}};
  const auto dessiner = [&](ProcDessinGL& s) {
    s.ActionSeg(p[0], p[2]);  // before any normal: the current one stands
    s.ActionPlume(0, 0, 0x808080, 5);
    s.ActionNormal(XVecteur3(0, -1, 0));
    s.ActionFac4(p[0], p[1], p[2], p[3]);
    s.ActionFac4(p[3], p[2], p[1], p[0]);
    s.ActionNormal(XVecteur3(1, 0, 0));
    s.ActionFac4T(q[0], q[1], q[2], q[3]);
    s.ActionFac3(q[0], q[1], q[2]);
    s.ActionSeg(q[0], q[2]);
    s.ActionPnt(q[3]);
    s.ActionCer(p[0], p[1], p[2]);
    s.ActionSeg(p[1], p[3]);
    s.ActionPlume(3, 1, 0xFF0000, 2);  // another brush and stipple
    s.ActionFac4(q[3], q[2], q[1], q[0]);
    s.ActionPlume(0, 0, 0x00FF00, 0);  // no brush: no texture
    s.ActionNormal(XVecteur3(0, 0, 1));
    s.ActionFac4(p[0], p[1], q[1], q[0]);
    s.ActionNormal(XVecteur3(0, 1, 0));  // a normal with nothing after it
  };
  for (int lignes = 0; lignes < 2; ++lignes) {
    std::unique_ptr<ProcDessinGL> un, lot;
    if (lignes != 0) {
      un = std::make_unique<ProcDessinGLS>(d, 1);
      lot = std::make_unique<ProcDessinGLS>(d, 1);
    } else {
      un = std::make_unique<ProcDessinGL>(d, 2);
      lot = std::make_unique<ProcDessinGL>(d, 2);
    }
    // A context of its own, so that the recording holds the brushes' textures.
    d->CleanupOpenGL();
    ASSERT_EQ(d->SetupOpenGL(), 0);
    contexte = gDernier;
    const size_t debut = rec().calls().size();
    dessiner(*un);
    const std::vector<GLRecorder::Call> seuls(rec().calls().begin(), rec().calls().end());
    rec().forget();
    const auto prefixe = std::vector<GLRecorder::Call>(seuls.begin(), seuls.begin() + debut);
    // The same state before both: the textures made with the context.
    std::vector<GLRecorder::Call> enLot = prefixe;
    lot->DebutLot();
    dessiner(*lot);
    lot->FinLot();
    enLot.insert(enLot.end(), rec().calls().begin(), rec().calls().end());
    EXPECT_GE(rec().count("drawArrays"), 1);
    EXPECT_EQ(ImageDe(enLot), ImageDe(seuls)) << "lines sink " << lignes;
    if (lignes == 0) {
      // One draw for each run of one kind, one texture binding for the textured run.
      EXPECT_LE(rec().count("drawArrays"), 9) << rec().listing();
      EXPECT_EQ(rec().count("build2DMipmaps"), 0);
      EXPECT_LT(rec().count("begin"), Nombre(seuls, "begin"));
    }
  }
}

TEST_F(DessinGL, ElementsWithoutTheirDisplayableBitsAreSkipped) {
  const uint32_t id = AjouterBoite(base, XPoint3(0, 0, 0), XPoint3(1000, 1000, 1000));
  ElemBoite* e = Boite(base, id);
  ProcDessinGL faces(d, 2);
  ProcDessinGLS lignes(d, 1);
  EXPECT_EQ(faces.ActionOnElem(e), 1);
  e->FlagOFF(0x100);
  EXPECT_EQ(faces.ActionOnElem(e), 0);
  EXPECT_EQ(lignes.ActionOnElem(e), 0);
}

TEST_F(DessinGL, LightingRaisesDiffuseAndSpecularByTheScale) {
  OpenGLParam param;
  SetLighting(&param, d);
  const double k = 2.0 / 5000.0;
  const auto lights = rec().named("lightv");
  ASSERT_EQ(lights.size(), 3u);
  EXPECT_EQ(lights[0].args[1], gl::kPosition);
  EXPECT_EQ(lights[0].args[5], 0.0);  // at infinity
  EXPECT_EQ(lights[1].args[1], gl::kDiffuse);
  EXPECT_NEAR(lights[1].args[2], 0.2 * k, 1e-9);
  EXPECT_EQ(lights[2].args[1], gl::kAmbient);
  EXPECT_NEAR(lights[2].args[2], 0.5, 1e-7);
  const auto specular = rec().named("materialv");
  ASSERT_EQ(specular.size(), 1u);
  EXPECT_NEAR(specular[0].args[2], 0.2 * k, 1e-9);
  EXPECT_NEAR(rec().named("light")[0].args[2], 0.025 / k / 100000.0, 1e-9);
  EXPECT_EQ(rec().named("enable").size(), 4u);
}

TEST_F(DessinGL, AFrameCompilesEachElementOnceAndReplaysTheModelList) {
  AjouterBoite(base, XPoint3(0, 0, 0), XPoint3(1000, 1000, 1000));
  const uint32_t deux = AjouterBoite(base, XPoint3(5000, 0, 0), XPoint3(6000, 1000, 1000));
  PreferenceDoc prefs;
  prefs.fOpenGLParam = new OpenGLParam;
  d->SetPreference(&prefs);

  d->BeginDrawing(1);
  TracerBase(base, d, nullptr, 1);
  d->EndDrawing(&base);
  EXPECT_EQ(contexte->frames, 1);
  // Four lists of the database, one per element, the model list, one working-plane list for
  // both; the elements' lists hold their segments, the model list calls them.
  EXPECT_EQ(rec().count("genLists"), 4 + 2 + 1 + 1) << rec().listing();
  EXPECT_EQ(rec().count("vertex"), 8);
  const auto appels = rec().named("callList");
  EXPECT_EQ(appels.back().args[0], base.GetListeGLBase());
  Photo photo;
  d->GetCurrentPhoto(&photo);
  double vue[16];
  CalculMatrixView(photo, 0, vue);
  const auto matrices = rec().named("loadMatrix");
  ASSERT_EQ(matrices.size(), 2u);
  EXPECT_EQ(matrices[1].args, std::vector<double>(vue, vue + 16));

  // A second frame compiles nothing but the model list; a changed element is compiled again,
  // alone; a new working plane compiles every working-plane list again.
  rec().forget();
  d->BeginDrawing(1);
  TracerBase(base, d, nullptr, 1);
  d->EndDrawing(&base);
  EXPECT_EQ(rec().count("vertex"), 0);
  ASSERT_EQ(rec().count("newList"), 1) << rec().listing();
  EXPECT_EQ(rec().named("newList")[0].args[0], base.GetListeGLBase());
  rec().forget();
  d->SetPlanTravail(XPoint3(0, 0, 100), XVecteur3(0, 0, 1));
  Image();
  ASSERT_EQ(d->TranchesGreen().size(), 1u);
  EXPECT_EQ(d->TranchesGreen()[0].membres, (std::vector<uint32_t>{1u, deux}));
  int vertes = 0;
  for (const auto& c : rec().named("newList")) vertes += c.args[0] == d->TranchesGreen()[0].nom;
  EXPECT_EQ(vertes, 1);
  Boite(base, deux)->FlagON(kElemListeGL);
  rec().forget();
  d->BeginDrawing(1);
  TracerBase(base, d, nullptr, 1);
  d->EndDrawing(&base);
  EXPECT_EQ(rec().count("vertex"), 4);
  EXPECT_EQ(rec().named("newList")[0].args[0], Boite(base, deux)->GetIndexGL());
  EXPECT_EQ(contexte->frames, 4);
  d->SetPreference(nullptr);
}

// Erasing a family on an OpenGL device compiles its list empty: the frames show nothing of it
// and compile nothing for it until it is marked or drawn again.
TEST_F(DessinGL, ErasingAFamilyEmptiesItsListUntilItIsDrawnAgain) {
  AjouterBoite(base, XPoint3(0, 0, 0), XPoint3(1000, 1000, 1000));
  const uint32_t deux = AjouterBoite(base, XPoint3(5000, 0, 0), XPoint3(6000, 1000, 1000));
  PreferenceDoc prefs;
  prefs.fOpenGLParam = new OpenGLParam;
  d->SetPreference(&prefs);
  Image();
  const double nom = Boite(base, deux)->GetIndexGL();
  ASSERT_NE(nom, 0.0);
  ASSERT_EQ(Nombre(Contenu(nom), "vertex"), 4);

  rec().forget();
  EffaceFamille(*Boite(base, deux), d);
  EXPECT_EQ(Boite(base, deux)->GetIndexGL(), nom);
  EXPECT_EQ(rec().count("newList"), 1) << rec().listing();
  EXPECT_TRUE(Contenu(nom).empty());
  EXPECT_FALSE(Boite(base, deux)->Is(kElemListeGL));
  rec().forget();
  Image();
  EXPECT_EQ(rec().count("vertex"), 0);

  Boite(base, deux)->FlagON(kElemListeGL);
  rec().forget();
  Image();
  EXPECT_EQ(Nombre(Contenu(nom), "vertex"), 4);
  base.Unlock();
  d->SetPreference(nullptr);
}

// A box whose working-plane drawing is one segment at its lower corner.
class BoiteVerte : public ElemBoite {
 public:
  BoiteVerte() { SetTaille(static_cast<uint32_t>(sizeof(BoiteVerte))); }
  int16_t DoExplosionGreen(ProcDessin& sink) const override {
    sink.ActionPlume(0, 2, 0x00FF00, 0);
    sink.ActionSeg(fMin, fMin + XVecteur3(1, 0, 0));
    return 0;
  }
};

uint32_t AjouterBoiteVerte(BaseDD& b, double x) {
  b.Unlock();
  auto* e = new (b.GetNouveau(sizeof(BoiteVerte))) BoiteVerte;
  e->SetTailleMax(sizeof(BoiteVerte));
  e->IElemBase(&b, nullptr);
  e->fMin = XPoint3(x, 0, 0);
  e->fMax = XPoint3(x + 1000, 1000, 1000);
  EXPECT_EQ(b.AjouterElement(e, 0, 0), 0);
  b.Unlock();
  return b.GetNbElem();
}

// The working-plane drawing of a large model goes into a few lists, each for a slice of the roots
// in order; a marked, hidden or new root compiles its slice alone again.
TEST_F(DessinGL, WorkingPlaneListsHoldSlicesOfTheRootsAndOnlyAChangedSliceCompilesAgain) {
  for (int i = 0; i < 300; ++i) AjouterBoiteVerte(base, 2000.0 * i);
  Image();
  const auto& tranches = d->TranchesGreen();
  ASSERT_EQ(tranches.size(), 3u);
  EXPECT_EQ(tranches[0].membres.size(), 128u);
  EXPECT_EQ(tranches[1].membres.size(), 128u);
  EXPECT_EQ(tranches[2].membres.size(), 44u);
  EXPECT_EQ(tranches[1].membres.front(), 129u);
  // Each slice holds its roots' segments in order, the model list calls the slices in order.
  const auto deuxieme = Contenu(tranches[1].nom);
  ASSERT_EQ(Nombre(deuxieme, "vertex"), 2 * 128);
  for (const auto& c : deuxieme)
    if (c.name == "vertex") {
      EXPECT_EQ(c.args[0], 2000.0 * 128);
      break;
    }
  std::vector<uint32_t> appelees;
  for (const auto& c : Contenu(base.GetListeGLBase()))
    for (const auto& t : tranches)
      if (c.name == "callList" && c.args[0] == t.nom) appelees.push_back(t.nom);
  EXPECT_EQ(appelees, (std::vector<uint32_t>{tranches[0].nom, tranches[1].nom, tranches[2].nom}));

  const auto compilees = [this] {
    std::vector<size_t> out;
    for (const auto& c : rec().named("newList"))
      for (size_t k = 0; k < d->TranchesGreen().size(); ++k)
        if (c.args[0] == d->TranchesGreen()[k].nom) out.push_back(k);
    return out;
  };
  // An element drawn alone (after an edit) marks its slice for the next frame.
  rec().forget();
  base.GetElemBase(200)->TraceGreenGL(d->GetProcDessin());
  base.Unlock();
  Image();
  EXPECT_EQ(compilees(), std::vector<size_t>{1});
  // A root hidden leaves its slice.
  rec().forget();
  base.GetElemBase(5)->FlagOFF(kElemAffichable);
  base.Unlock();
  Image();
  EXPECT_EQ(compilees(), std::vector<size_t>{0});
  EXPECT_EQ(tranches[0].membres.size(), 127u);
  EXPECT_EQ(Nombre(Contenu(tranches[0].nom), "vertex"), 2 * 127);
  // A new root joins the last slice.
  rec().forget();
  AjouterBoiteVerte(base, -5000.0);
  Image();
  EXPECT_EQ(compilees(), std::vector<size_t>{2});
  EXPECT_EQ(tranches[2].membres.back(), 301u);
  // Nothing changed: no slice compiles.
  rec().forget();
  Image();
  EXPECT_TRUE(compilees().empty());
}

// Many stale roots in a row go into lists of a slice each, which every member names and the model
// list calls once, in the order of the roots; a few in a row keep a list each. A member compiled
// alone takes a list of its own; its slice goes with the next compile and the others are compiled
// again. A member that goes does not release its slice.
TEST_F(DessinGL, ManyStaleRootsInARowShareASliceListThatAnEditedMemberLeaves) {
  for (int i = 0; i < 150; ++i)
    AjouterBoite(base, XPoint3(2000.0 * i, 0, 0), XPoint3(2000.0 * i + 1000, 1000, 1000));
  const auto nom = [this](uint32_t id) {
    const uint32_t n = Boite(base, id)->GetIndexGL();
    base.Unlock();
    return n;
  };
  Image();
  // 128 in the first slice, 22 in the second.
  EXPECT_EQ(nom(1), nom(128));
  EXPECT_EQ(nom(129), nom(150));
  EXPECT_NE(nom(128), nom(129));
  const auto premiere = Contenu(nom(1));
  EXPECT_EQ(Nombre(premiere, "vertex"), 4 * 128);
  for (const auto& c : premiere)
    if (c.name == "vertex") {
      EXPECT_EQ(Sommet(c), XPoint3(0, 0, 0)) << "the first root first";
      break;
    }
  std::vector<double> appels;
  for (const auto& c : Contenu(base.GetListeGLBase()))
    if (c.name == "callList" && (c.args[0] == nom(1) || c.args[0] == nom(129)))
      appels.push_back(c.args[0]);
  EXPECT_EQ(appels, (std::vector<double>{double(nom(1)), double(nom(129))}));

  // An edit: the element draws alone into a list of its own.
  const uint32_t tranche = nom(1), seconde = nom(129);
  rec().forget();
  base.GetElemBase(50)->TraceGL(d->GetProcDessin());
  base.Unlock();
  EXPECT_NE(nom(50), tranche);
  EXPECT_EQ(Nombre(Contenu(nom(50)), "vertex"), 4);
  rec().forget();
  Image();
  // The slice went; the 49 before and the 78 after are more than a few: a slice each.
  ASSERT_EQ(rec().count("deleteLists"), 1);
  EXPECT_EQ(rec().named("deleteLists")[0].args[0], tranche);
  EXPECT_EQ(nom(1), nom(49));
  EXPECT_EQ(nom(51), nom(128));
  EXPECT_NE(nom(49), nom(51));
  EXPECT_EQ(Nombre(Contenu(nom(51)), "vertex"), 4 * 78);
  EXPECT_EQ(nom(129), seconde) << "the second slice stays";

  // A member that goes leaves its slice's list to the view.
  rec().forget();
  ServicesDocument::Actifs().LibererListeGL(&base, nom(60));
  EXPECT_EQ(rec().count("deleteLists"), 0);
}

// The lists of a large model compiled before its first frame: Escape stops between elements and
// keeps what is compiled; the next time compiles only the rest.
TEST_F(DessinGL, EscapeStopsTheCompileOfTheListsAndTheNextOneGoesOn) {
  constexpr uint32_t kNombre = 200;
  for (uint32_t i = 0; i < kNombre; ++i)
    AjouterBoite(base, XPoint3(2000.0 * i, 0, 0), XPoint3(2000.0 * i + 1000, 1000, 1000));
  base.Unlock();
  PreferenceApp prefs;
  prefs.fIntervalleClavier = EReel(0.0);  // the keys are looked at whenever asked
  PreferenceApp* avant = gPref;
  gPref = &prefs;
  const auto compilees = [this] {
    uint32_t n = 0;
    for (uint32_t id = 1; id <= kNombre; ++id) n += Boite(base, id)->GetIndexGL() != 0;
    base.Unlock();
    return n;
  };
  uint32_t total = 0;
  const auto avancement = [&total](uint32_t, uint32_t n) { total = n; };
  platform::keyboardState().press(platform::kEscapeKeyCode);
  EXPECT_FALSE(CompilerListesGL(base, *d, avancement));
  platform::keyboardState().clear();
  const uint32_t avantArret = compilees();
  EXPECT_GT(avantArret, 0u);
  EXPECT_LT(avantArret, kNombre);
  std::set<double> dejaFaites;
  for (uint32_t id = 1; id <= kNombre; ++id)
    if (Boite(base, id)->GetIndexGL() != 0) dejaFaites.insert(Boite(base, id)->GetIndexGL());
  base.Unlock();
  rec().forget();
  EXPECT_TRUE(CompilerListesGL(base, *d, avancement));
  EXPECT_EQ(compilees(), kNombre);
  EXPECT_GT(rec().count("newList"), 0);
  for (const auto& c : rec().named("newList")) EXPECT_EQ(dejaFaites.count(c.args[0]), 0u);
  // Nothing stale is left for the frame.
  rec().forget();
  Image();
  EXPECT_EQ(rec().count("vertex"), 0);
  gPref = avant;
}

// Two documents' views, each with its context and its lists numbered from 1: the lists of one
// document (its elements' and its database's) are released in its own view's context whichever
// view drew last, and the other's stay; once that view's context is gone nothing is released.
TEST_F(DessinGL, ADocumentsListsAreReleasedInItsOwnViewsContextAndTheOthersStay) {
  for (const bool vueFermeeAvant : {false, true}) {
    SCOPED_TRACE(vueFermeeAvant ? "view closed first" : "database goes first");
    auto premier = std::make_unique<TDessin>();
    platform::gfx::Recorder port1{800, 600}, port2{800, 600};
    GLRecordingContext* contexteA = VueGL(*premier, port1);
    ASSERT_NE(contexteA, nullptr);
    auto baseA = std::make_unique<BaseDD>();
    ASSERT_EQ(baseA->IBaseDD(nullptr, 0, 1), 0);
    const uint32_t boiteA = AjouterBoite(*baseA, XPoint3(0, 0, 0), XPoint3(1000, 1000, 1000));
    premier->BeginDrawing(1);
    TracerBase(*baseA, premier.get(), nullptr, 1);
    premier->EndDrawing(baseA.get());
    const uint32_t listeA = baseA->GetElemBase(boiteA)->GetIndexGL();
    baseA->Unlock();

    // The second document, drawn last: its lists have the same numbers.
    TDessin second;
    GLRecordingContext* contexteB = VueGL(second, port2);
    ASSERT_NE(contexteB, nullptr);
    BaseDD baseB;
    ASSERT_EQ(baseB.IBaseDD(nullptr, 0, 1), 0);
    AjouterBoite(baseB, XPoint3(0, 0, 0), XPoint3(1000, 1000, 1000));
    second.BeginDrawing(1);
    TracerBase(baseB, &second, nullptr, 1);
    second.EndDrawing(&baseB);
    ASSERT_TRUE(contexteB->current());
    contexteA->recorder.forget();
    contexteB->recorder.forget();

    // The first document closes: its elements' lists and its database's own go.
    if (vueFermeeAvant) premier.reset();
    baseA.reset();
    if (!vueFermeeAvant) {
      int element = 0;
      for (const auto& c : contexteA->recorder.named("deleteLists")) element += c.args[0] == listeA;
      EXPECT_EQ(element, 1);
      EXPECT_EQ(contexteA->recorder.count("deleteLists"), 1 + 5);
      EXPECT_TRUE(contexteB->current()) << "the current context comes back";
    }
    EXPECT_EQ(contexteB->recorder.count("deleteLists"), 0);
    // The second view's next frame still draws its box from its lists.
    contexteB->recorder.forget();
    second.BeginDrawing(1);
    TracerBase(baseB, &second, nullptr, 1);
    second.EndDrawing(&baseB);
    EXPECT_EQ(contexteB->recorder.count("newList"), 1) << "only the model list";
    premier.reset();
    second.CleanupOpenGL();
  }
}

// Two documents' windows, the second drawn last: whatever the first view compiles, draws or
// empties afterwards (an element's list, its whole model, its rubber band, its box) goes into the
// first view's own context, made current for it, never into the one current before.
TEST_F(DessinGL, AViewCompilesItsListsInItsOwnContextWhicheverWindowDrewLast) {
  platform::gfx::Recorder port1{800, 600}, port2{800, 600};
  const auto image = [](TDessin& vue, BaseDD& b) {
    vue.BeginDrawing(1);
    TracerBase(b, &vue, nullptr, 1);
    vue.EndDrawing(&b);
    b.Unlock();
  };
  TDessin maison, autre;
  GLRecordingContext* contexteA = VueGL(maison, port1);
  ASSERT_NE(contexteA, nullptr);
  BaseDD baseA;
  ASSERT_EQ(baseA.IBaseDD(nullptr, 0, 1), 0);
  const uint32_t boite = AjouterBoite(baseA, XPoint3(0, 0, 0), XPoint3(1000, 1000, 1000));
  image(maison, baseA);
  GLRecordingContext* contexteB = VueGL(autre, port2);
  ASSERT_NE(contexteB, nullptr);
  BaseDD baseB;
  ASSERT_EQ(baseB.IBaseDD(nullptr, 0, 1), 0);
  AjouterBoite(baseB, XPoint3(0, 0, 0), XPoint3(500, 500, 500));

  struct Cas {
    const char* quoi;
    std::function<void()> faire;
  };
  const Cas cas[] = {
      {"an element's list", [&] { baseA.GetElemBase(boite)->TraceGL(maison.GetProcDessin()); }},
      {"the model's lists",
       [&] {
         ReprendreOpenGL(maison, &baseA, kOpenGLLignes);
         CompilerListesGL(baseA, maison, nullptr);
         baseA.Unlock();
       }},
      {"the rubber band",
       [&] {
         ASSERT_TRUE(DebutBandeGL(baseA, maison));
         FinBandeGL(baseA, maison);
         ViderBandeGL(baseA, maison);
       }},
      {"the box", [&] { CompilerBoiteGL(baseA, maison, XPoint3(0, 0, 0), XPoint3(9, 9, 9)); }},
      {"a frame", [&] { image(maison, baseA); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    image(autre, baseB);
    ASSERT_TRUE(contexteB->current());
    contexteA->recorder.forget();
    contexteB->recorder.forget();
    c.faire();
    EXPECT_GT(contexteA->recorder.calls().size(), 0u);
    EXPECT_EQ(contexteA->recorder.strays(), 0) << "calls sent while another context was current";
    EXPECT_EQ(contexteB->recorder.calls().size(), 0u);
  }
  maison.CleanupOpenGL();
  autre.CleanupOpenGL();
}

// Two views of one document drawn in turn: each turn compiles the model in the view drawn, and
// the lists the other view's context held for it are released there, in that context. The lists
// alive in both contexts stay as many however many turns are taken, nothing is released that its
// context did not give, and every list a frame calls is alive in the context that draws it. With
// a few elements (a list each) and with a run of them (one slice).
TEST_F(DessinGL, TwoViewsOfOneDocumentDrawnInTurnKeepABoundedSetOfLists) {
  // The lists a recorder's context holds after its calls so far; false when a list was released
  // or called that the context does not hold.
  const auto vivantes = [](const GLRecorder& r, std::set<double>& noms, size_t depuis = 0) {
    bool juste = true;
    const auto& calls = r.calls();
    for (size_t i = 0; i < calls.size(); ++i) {
      const auto& c = calls[i];
      if (c.name == "genLists") {
        for (double n = 0; n < c.args[0]; ++n) noms.insert(c.args[1] + n);
      } else if (c.name == "deleteLists") {
        for (double n = 0; n < c.args[1]; ++n) juste = noms.erase(c.args[0] + n) == 1 && juste;
      } else if (c.name == "callList" && i >= depuis) {
        juste = noms.count(c.args[0]) == 1 && juste;
      }
    }
    return juste;
  };
  for (const int elements : {3, 20}) {
    SCOPED_TRACE(elements);
    platform::gfx::Recorder port1{800, 600}, port2{800, 600};
    TDessin vues[2];
    GLRecordingContext* contextes[2] = {nullptr, nullptr};
    platform::gfx::Recorder* ports[2] = {&port1, &port2};
    for (int i = 0; i < 2; ++i) {
      contextes[i] = VueGL(vues[i], *ports[i]);
      ASSERT_NE(contextes[i], nullptr);
    }
    BaseDD doc;
    ASSERT_EQ(doc.IBaseDD(nullptr, 0, 1), 0);
    for (int k = 0; k < elements; ++k)
      AjouterBoite(doc, XPoint3(2000.0 * k, 0, 0), XPoint3(2000.0 * k + 1000, 1000, 1000));
    size_t vivantesApresUnTour = 0;
    for (int tour = 0; tour < 12; ++tour) {
      for (int i = 0; i < 2; ++i) {
        GLRecorder& r = contextes[i]->recorder;
        const size_t debut = r.calls().size();
        vues[i].BeginDrawing(1);
        TracerBase(doc, &vues[i], nullptr, 1);
        vues[i].EndDrawing(&doc);
        doc.Unlock();
        ASSERT_GT(r.count("callList"), 0);
        std::set<double> noms;
        EXPECT_TRUE(vivantes(r, noms, debut)) << "tour " << tour << ", view " << i;
      }
      size_t total = 0;
      for (GLRecordingContext* c : contextes) {
        std::set<double> noms;
        vivantes(c->recorder, noms);
        total += noms.size();
        EXPECT_EQ(c->recorder.strays(), 0);
      }
      if (tour == 0) vivantesApresUnTour = total;
      EXPECT_EQ(total, vivantesApresUnTour) << "tour " << tour;
    }
    vues[0].CleanupOpenGL();
    vues[1].CleanupOpenGL();
  }
}

// A database that goes releases every list it had in its view's context, the model's slices
// among them, and leaves nothing behind under its address: a database made later at the same
// address and drawn in another view sends nothing to the first view's context.
TEST_F(DessinGL, ADatabaseThatGoesLeavesNoListAndNothingUnderItsAddress) {
  // The lists the context holds after its calls so far.
  const auto vivantes = [](const GLRecorder& r) {
    std::set<double> noms;
    for (const auto& c : r.calls()) {
      if (c.name == "genLists")
        for (double n = 0; n < c.args[0]; ++n) noms.insert(c.args[1] + n);
      else if (c.name == "deleteLists")
        for (double n = 0; n < c.args[1]; ++n) noms.erase(c.args[0] + n);
    }
    return noms.size();
  };
  platform::gfx::Recorder port1{800, 600}, port2{800, 600};
  TDessin vues[2];
  GLRecordingContext* contextes[2] = {nullptr, nullptr};
  platform::gfx::Recorder* ports[2] = {&port1, &port2};
  for (int i = 0; i < 2; ++i) {
    contextes[i] = VueGL(vues[i], *ports[i]);
    ASSERT_NE(contextes[i], nullptr);
  }
  const size_t avant = vivantes(contextes[0]->recorder);
  std::optional<BaseDD> doc;
  doc.emplace();
  const BaseDD* adresse = &*doc;
  ASSERT_EQ(doc->IBaseDD(nullptr, 0, 1), 0);
  // A run of elements: the model goes into a slice.
  for (int k = 0; k < 20; ++k)
    AjouterBoite(*doc, XPoint3(2000.0 * k, 0, 0), XPoint3(2000.0 * k + 1000, 1000, 1000));
  vues[0].BeginDrawing(1);
  TracerBase(*doc, &vues[0], nullptr, 1);
  vues[0].EndDrawing(&*doc);
  doc->Unlock();
  ASSERT_GT(vivantes(contextes[0]->recorder), avant);
  doc.reset();
  // The view's working-plane slices are its own, kept while its context stands.
  EXPECT_EQ(vivantes(contextes[0]->recorder), avant + vues[0].TranchesGreen().size())
      << "every list of the database released";

  doc.emplace();
  ASSERT_EQ(&*doc, adresse);
  ASSERT_EQ(doc->IBaseDD(nullptr, 0, 1), 0);
  AjouterBoite(*doc, XPoint3(0, 0, 0), XPoint3(1000, 1000, 1000));
  contextes[0]->recorder.forget();
  vues[1].BeginDrawing(1);
  TracerBase(*doc, &vues[1], nullptr, 1);
  vues[1].EndDrawing(&*doc);
  doc->Unlock();
  EXPECT_EQ(contextes[0]->recorder.calls().size(), 0u);
  doc.reset();
  vues[0].CleanupOpenGL();
  vues[1].CleanupOpenGL();
}

TEST_F(DessinGL, TheWholeDatabaseListReleasesItsPredecessor) {
  AjouterBoite(base, XPoint3(0, 0, 0), XPoint3(1000, 1000, 1000));
  Init_KiV(&base, d);
  const uint32_t premiere = gKIVList;
  Init_KiV(&base, d);
  ASSERT_EQ(rec().count("deleteLists"), 1);
  EXPECT_EQ(rec().named("deleteLists")[0].args[0], premiere);
  EXPECT_NE(gKIVList, premiere);
  rec().forget();
  EXPECT_EQ(Draw(d), 0u);
  EXPECT_EQ(rec().named("callList")[0].args[0], gKIVList);
}

TEST_F(DessinGL, TheDrawingSizeIsRightMinusLeftAndBottomMinusTop) {
  int32_t w = 0, h = 0;
  d->GetGLWidthHeight(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_EQ(contexte->width, 800);
  EXPECT_EQ(contexte->height, 600);
}

// The grid's explosion as the grid's library gives it: here three points of the grid's origin.
void TroisPoints(const Trame& t, ProcDessin& sink) {
  for (int i = 0; i < 3; ++i) sink.ActionPnt(XPoint3(t.fOrigineX.Get() + i * 1000.0, 0, 0));
}

TEST_F(DessinGL, TheGridListIsCompiledWhenStaleAndCalledWhenTheGridShows) {
  PreferenceDoc prefs;
  prefs.fTrame = new Trame;
  prefs.fTrame->fVisible = 1;
  d->SetPreference(&prefs);
  InstallerExplosionTrameGL(TroisPoints);

  Image();
  const double grille = base.GetListeGL(0);
  ASSERT_NE(grille, 0);
  EXPECT_EQ(Nombre(Contenu(grille), "vertex"), 3) << rec().listing();
  EXPECT_TRUE(Appelee(grille));
  // The grid comes before the model list.
  const auto appels = rec().named("callList");
  EXPECT_EQ(appels.back().args[0], base.GetListeGLBase());

  // Unchanged, it is not compiled again; marked stale (the grid's page), or after a new working
  // plane, it is.
  struct Cas {
    const char* quoi;
    std::function<void()> changer;
    bool compilee;
  };
  const Cas cas[] = {
      {"nothing", [] {}, false},
      {"stale mark", [&] { base.SetListeGLPerimee(0, 1); }, true},
      {"working plane", [&] { d->SetPlanTravail(XPoint3(0, 0, 500), XVecteur3(0, 0, 1)); }, true},
  };
  for (const Cas& c : cas) {
    c.changer();
    rec().forget();
    Image();
    EXPECT_EQ(Nombre(Contenu(grille), "vertex"), c.compilee ? 3 : 0) << c.quoi;
    EXPECT_EQ(base.GetListeGLPerimee(0), 0) << c.quoi;
  }

  // A hidden grid is not called.
  prefs.fTrame->fVisible = 0;
  rec().forget();
  Image();
  EXPECT_FALSE(Appelee(grille));
  InstallerExplosionTrameGL(nullptr);
  d->SetPreference(nullptr);
}

TEST_F(DessinGL, TheBoxListHoldsTheTwelveEdgesAndShowsWithTheBoxOnly) {
  AjouterBoite(base, XPoint3(0, 0, 0), XPoint3(1000, 1000, 1000));
  const XPoint3 a(0, 0, 0), b(2000, 3000, 4000);
  base.SetBoite(&a, &b);
  TraceBoite(base, d);
  EXPECT_EQ(base.GetListeGL(2), 0) << "no box shown, nothing compiled";
  Image();
  EXPECT_FALSE(Appelee(base.GetListeGL(2)));

  base.SetBoiteVisible(1);
  rec().forget();
  TraceBoite(base, d);
  const double boite = base.GetListeGL(2);
  ASSERT_NE(boite, 0);
  const auto contenu = Contenu(boite);
  EXPECT_EQ(Nombre(contenu, "vertex"), 24);
  // Edge 0-4 of the corners (A.x, A.y, A.z) and (B.x, A.y, A.z).
  std::vector<XPoint3> sommets;
  for (const auto& c : contenu)
    if (c.name == "vertex") sommets.push_back(Sommet(c));
  EXPECT_TRUE(kivtest::Proche(sommets[16], a, 0));
  EXPECT_TRUE(kivtest::Proche(sommets[17], XPoint3(2000, 0, 0), 0));
  rec().forget();
  Image();
  EXPECT_TRUE(Appelee(boite));
}

TEST_F(DessinGL, TheBandListTakesTheDevicesLinesAndElementsAsTheyAreDrawn) {
  const uint32_t id = AjouterBoite(base, XPoint3(0, 0, 0), XPoint3(1000, 1000, 1000));
  Image();
  rec().forget();
  ASSERT_TRUE(DebutBandeGL(base, *d));
  EXPECT_FALSE(DebutBandeGL(base, *d)) << "one band at a time";
  const double bande = base.GetListeGL(1);
  ASSERT_NE(bande, 0);
  d->DrawSeg(XPoint3(0, 0, 0), XPoint3(5000, 0, 0), 1);
  const XPoint3 p(100, 200, 0);
  d->LineVH(&p, 0.0, "");
  // An element drawn by a tool goes straight into the band, not into a list of its own.
  Boite(base, id)->TraceFamille(d);
  base.Unlock();
  EXPECT_EQ(FlushGL(base, d, nullptr), 1);
  EXPECT_EQ(contexte->frames, 1) << "no frame while the band is compiled";
  FinBandeGL(base, *d);
  const auto contenu = Contenu(bande);
  EXPECT_EQ(Nombre(contenu, "newList"), 0);
  // The segment, the two crosshair lines through p along the plane's axes, the box's two edges.
  ASSERT_EQ(Nombre(contenu, "vertex"), 2 + 4 + 4) << rec().listing();
  std::vector<XPoint3> sommets;
  for (const auto& c : contenu)
    if (c.name == "vertex") sommets.push_back(Sommet(c));
  EXPECT_TRUE(kivtest::Proche(sommets[1], XPoint3(5000, 0, 0), 0));
  EXPECT_TRUE(kivtest::Proche(sommets[2], XPoint3(100 - 1e8, 200, 0), 1e-6));
  EXPECT_TRUE(kivtest::Proche(sommets[5], XPoint3(100, 200 + 1e8, 0), 1e-6));

  rec().forget();
  EXPECT_EQ(FlushGL(base, d, nullptr), 1);
  EXPECT_TRUE(Appelee(bande));
  ViderBandeGL(base, *d);
  EXPECT_TRUE(Contenu(bande).empty());
  EXPECT_EQ(rec().named("newList").back().args[0], bande);
}

// A box that draws its explosion through the device's sink.
class BoiteTracee : public ElemBoite {
 public:
  BoiteTracee() { SetTaille(static_cast<uint32_t>(sizeof(BoiteTracee))); }
  void Trace(TDessin* device) override { DoExplosion(*device->GetProcDessin()); }
};

// Without a context the device draws as it does without OpenGL.
TEST_F(Modele, WithoutAContextTheViewDrawsPlainLines) {
  ServicesRendu services;
  ServicesDocument::Installer(&services);
  BaseDD base;
  ASSERT_EQ(base.IBaseDD(nullptr, 0, 1), 0);
  auto* e = new (base.GetNouveau(sizeof(BoiteTracee))) BoiteTracee;
  e->SetTailleMax(sizeof(BoiteTracee));
  e->IElemBase(&base, nullptr);
  e->fMax = XPoint3(100000, 100000, 1000);
  ASSERT_EQ(base.AjouterElement(e, 0, 0), 0);
  base.Unlock();
  platform::gfx::setGLContextFactory(nullptr);
  d->SetModeOpenGL(kOpenGLFaces);
  EXPECT_TRUE(d->UseOpenGL());
  d->BeginDrawing(1);
  EXPECT_FALSE(d->UseOpenGL());
  EXPECT_EQ(d->GL(), nullptr);
  EXPECT_EQ(d->GetProcDessin()->mode, kModeExplosion);
  UpdateScreenClipping(base, nullptr, 0);
  TracerBase(base, d, nullptr, 1);
  d->EndDrawing(&base);
  EXPECT_EQ(Lignes(port).size(), 2u);
  base.Unlock();
  ServicesDocument::Installer(nullptr);
}

}  // namespace

// The frame's depth box holds the active tool's last point, each coordinate kept within 1e20.
TEST_F(DessinGL, TheDepthBoxTakesTheToolsLastPointClamped) {
  InstallerDernierPointOutilGL([](const BaseDD&, XPoint3* p) {
    *p = XPoint3(0, 0, 1e30);
    return true;
  });
  d->BeginDrawing(1);
  d->EndDrawing(&base);
  InstallerDernierPointOutilGL(nullptr);
  const auto matrices = rec().named("loadMatrix");
  ASSERT_FALSE(matrices.empty());

  // The empty scene's box, widened by its size, then by the point at z = 1e20 (the plan's depth).
  XPoint3 a, b;
  base.GetEncombrement(&a, &b);
  const XVecteur3 taille = b - a;
  a = a + (-taille);
  b = b + taille;
  int32_t w, h;
  d->GetGLWidthHeight(w, h);
  Photo photo;
  d->GetCurrentPhoto(&photo);
  const int16_t slot = static_cast<int16_t>(d->GetIndexPhoto());
  double sans[16], avec[16];
  CalculMatrixProjection(photo, slot, w, h, a, b, sans);
  b.z = 1e20;
  CalculMatrixProjection(photo, slot, w, h, a, b, avec);
  EXPECT_EQ(matrices[0].args, std::vector<double>(avec, avec + 16));
  EXPECT_NE(matrices[0].args, std::vector<double>(sans, sans + 16));
}
