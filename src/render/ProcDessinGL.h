// The OpenGL drawing sinks of a model device: ProcDessinGL draws points, lines, circles, arcs,
// texts and lit faces with the brush as a texture; ProcDessinGLS (lines mode) draws the same but
// no faces. Both speak to the device's GL context through the GL interface of the platform. Also
// here: the stipple patterns of the line types, the lighting of a frame, the list of the whole
// database with its replay, and the database's grid, rubber-band and box lists.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/XPoint3.h"
#include "render/ProcAction.h"

class BaseDD;
class EqListe;
class OpenGLParam;
class TDessin;
class Trame;

namespace platform::gfx {
class GLInterface;
}

// The OpenGL switch of the program (nothing changes it), and the availability test: its answer
// is the switch, whatever the platform says of its OpenGL version; a view whose context cannot
// be made falls back to the plain drawing (TDessin2D::SetupOpenGL).
extern uint8_t gUseOpenGL;
bool HasOpenGL();

// The 16-bit stipple pattern of a line type (its repeat factor is the width index + 1); a type
// above 15 is its own pattern.
uint16_t GetGLTexture(uint32_t lineType);

// The last colour a sink set, in 16-bit channels.
struct CouleurGL {
  uint16_t red, green, blue;
};
extern CouleurGL gRGB;

class ProcDessinGL : public ProcDessin {
 public:
  ProcDessinGL(TDessin* device, int32_t mode);

  // Only elements with all their displayable bits are drawn.
  int16_t ActionOnElem(ElemBase* e) override;
  void ActionPlume(uint32_t type, uint32_t width, uint32_t colour, uint32_t brush) override;
  int16_t ActionPnt(const XPoint3& p) override;
  int16_t ActionSeg(const XPoint3& a, const XPoint3& b) override;
  // A path's segments are GL lines one by one.
  int16_t ActionPathMoveTo(const XPoint3& p) override;
  int16_t ActionPathLineTo(const XPoint3& p) override;
  int16_t ActionPathEnd() override { return 0; }
  int16_t ActionCer(const XPoint3& start, const XPoint3& end, const XPoint3& through) override;
  int16_t ActionArc(const XPoint3& start, const XPoint3& end, const XPoint3& through) override;
  int16_t ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) override;
  int16_t ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                     const XPoint3& d) override;
  int16_t ActionFac4T(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                      const XPoint3& d) override;
  int16_t ActionTxt(const XPoint3& origin, const XVecteur3& height, const XVecteur3& width,
                    double lineSpacing, double paragraphWidth, const char* text) override;
  int16_t ActionNormal(const XVecteur3& n) override;

  // The texture axes of the current normal (one texel spans 5 cm) and the texture settings.
  void ResetBMP();

  // Between DebutLot and FinLot the points, segments and faces are gathered and drawn as vertex
  // arrays, one draw for each run of primitives of one kind, with the normals and texture
  // coordinates they would have had one by one; a pen, a circle or a text first draws what is
  // gathered. Outside a batch each primitive is drawn at once. FinLot draws the rest.
  void DebutLot();
  void FinLot();
  bool EnLot() const { return enLot_; }
  // Draws what is gathered (nothing outside a batch).
  void Vider();
  // The device's GL interface; none without a context (then nothing is drawn).
  platform::gfx::GLInterface* Gl() const;

  uint8_t patternTexture[8 * 8 * 4];
  uint8_t normalChanged = 1;
  XPoint3 textureOrigin{0, 0, 0};
  XVecteur3 textureAxisU{1, 0, 0};
  XVecteur3 textureAxisV{0, 0, 0};
  const uint8_t* texturePixels = nullptr;
  int32_t textureWidth = 0;
  int32_t textureHeight = 0;
  // How many times the texture axes were computed (ResetBMP).
  int32_t axesCalcules = 0;

 protected:
  // The line strip of a circle or arc of centre c with in-plane axes u, v (scaled to the radius):
  // n + 1 vertices from angle a0 by step.
  void Bande(const XPoint3& c, const XVecteur3& u, const XVecteur3& v, double a0, double step,
             int32_t n);
  // The brush's 8 × 8 texture, row 0 at the bottom.
  void TextureDeBrosse(uint32_t brush);

  bool brosseConnue = false;
  XPoint3 positionChemin;

 private:
  // Adds one vertex of a primitive of `mode` to the batch, drawing the batch first when it holds
  // another kind; `tc` its texture coordinate (textured faces only).
  void Ajouter(uint32_t mode, bool texture, const XPoint3& p, const float* tc);
  // The texture coordinate of p on the current axes.
  void CoordTexture(const XPoint3& p, float tc[2]) const;

  bool enLot_ = false;
  // Whether a normal was given since the batch began (before that the current GL normal is not
  // known, and the vertices take it as it is).
  bool normaleDonnee_ = false;
  // A normal given in the batch that is not yet the current GL normal.
  bool normaleEnAttente_ = false;
  // The batch: its primitive kind, whether textured, whether its vertices carry normals.
  uint32_t modeLot_ = 0;
  bool textureLot_ = false;
  bool normalesLot_ = false;
  bool coordonneesLot_ = false;
  std::vector<float> positions_, normales_, coordonnees_;
};

class ProcDessinGLS : public ProcDessinGL {
 public:
  ProcDessinGLS(TDessin* device, int32_t mode) : ProcDessinGL(device, mode) {}

  // No black replacement, a translucent diffuse material of the colour, the brush ignored.
  void ActionPlume(uint32_t type, uint32_t width, uint32_t colour, uint32_t brush) override;
  int16_t ActionFac3(const XPoint3&, const XPoint3&, const XPoint3&) override { return 0; }
  int16_t ActionFac4(const XPoint3&, const XPoint3&, const XPoint3&, const XPoint3&) override {
    return 0;
  }
};

// The brushes' textures of a new context: one texture object for each pattern of the brush list
// and, last, one for a brush beyond the list (solid), each 8 × 8 with its mipmaps, repeated and
// linearly filtered. Called outside any list.
std::vector<uint32_t> CreerTexturesBrossesGL(platform::gfx::GLInterface& g);

// Light 0 and the material of a frame from the document's OpenGL parameters, with the diffuse
// and specular parts multiplied by k = 2 × the scale of the device's current camera.
void SetLighting(OpenGLParam* param, TDessin* device);

// The list of the whole database (gKIVList): a new one replaces, and releases, the previous one.
extern uint32_t gKIVList;
void Init_KiV(BaseDD* base, TDessin* device);
// Clears the frame and replays gKIVList; the GL error code.
uint32_t Draw(TDessin* device);

// The view leaves OpenGL for its plain drawing: the context and the lists it holds stay, so that
// coming back shows them without compiling them again.
void QuitterOpenGL(TDessin& device);
// The view draws through OpenGL again, in `mode`: every element's list is marked for compiling
// when the lists were compiled in the other mode or in no context, or when the database changed
// since they were compiled (base may be absent); otherwise they are shown as they are.
void ReprendreOpenGL(TDessin& device, BaseDD* base, int32_t mode);

// Compiles the elements' lists that are stale (none yet, or marked), as a frame does, and notes
// the database's state and the mode they stand for. With `avancement`, it is told of the elements
// walked and their count before the first and then at most every quarter second, and the key poll
// is asked: false when it asked to stop (the elements left stay to compile; those compiled are
// kept). Without a context, true and nothing is done.
bool CompilerListesGL(BaseDD& base, TDessin& device,
                      const std::function<void(uint32_t faits, uint32_t total)>& avancement);

// The database's own OpenGL road. CreerGL compiles the elements' stale lists again and rebuilds
// the model list: 1, or 0 when the device has no OpenGL context. CreateGL is the body of the
// model list: the lists of the elements the walk draws, cut by the working plane in a cut view,
// and their working-plane lists. FlushGL draws one OpenGL frame of the database with the current
// camera and the document's lighting, shown in the view: 1, or 0 without a context (1 at once
// while a band list is being compiled). The clip lists are not used.
int16_t CreerGL(BaseDD& base, TDessin* device);
void CreateGL(BaseDD& base, TDessin* device, EqListe* unused);
int16_t FlushGL(BaseDD& base, TDessin* device, EqListe* unused);

// The database's grid list compiled with the grid's points (when the list has a name), its stale
// mark cleared.
void CreerTrameGL(BaseDD& base, Trame* grid, TDessin& device);

// The OpenGL road of the model device's DrawSeg (one GL line in the pen's colour, whole whatever
// the clip volume) and of the crosshair of LineVH: false when the device has no context, or for a
// crosshair reduced to a marker, so that the plane drawing goes on.
bool SegmentGL(TDessin& device, const XPoint3& a, const XPoint3& b);
bool ReticuleGL(TDessin& device, const XPoint3& point, double angle);

// The explosion of the snap grid into a sink, which the grid's own library installs at start-up
// (the grid's drawing is defined above this one); without it the grid list stays empty.
using ExplosionTrameGL = void (*)(const Trame& grid, ProcDessin& sink);
void InstallerExplosionTrameGL(ExplosionTrameGL explosion);

// The last 3D point of the active tool of the database's document, which the document's library
// installs at start-up; the OpenGL frame's depth box is widened to contain it. Without it, or when
// it answers false, the box is the scene's alone.
using DernierPointOutilGL = bool (*)(const BaseDD& base, XPoint3* point);
void InstallerDernierPointOutilGL(DernierPointOutilGL dernier);

// The database's box list: the twelve edges of the box of a and b through the device's OpenGL
// sink, in the box colour. Nothing without a context.
void CompilerBoiteGL(BaseDD& base, TDessin& device, const XPoint3& a, const XPoint3& b);

// The rubber-band list of the database: DebutBandeGL opens it for compiling (the device then draws
// straight into it, elements included) and answers whether it did; FinBandeGL closes it. ViderBandeGL
// leaves it empty. Nothing without a context.
bool DebutBandeGL(BaseDD& base, TDessin& device);
void FinBandeGL(BaseDD& base, TDessin& device);
void ViderBandeGL(BaseDD& base, TDessin& device);
