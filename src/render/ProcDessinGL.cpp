// The OpenGL drawing sinks, the stipple table of the line types, the lighting of a frame and the
// list of the whole database. Every call goes through the device's GL interface, so the same code
// draws with libGL in the program and records its calls in tests.
#include "render/ProcDessinGL.h"

#include <cmath>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/Photo.h"
#include "foundation/Palette.h"
#include "geometry/GeoEspace.h"
#include "geometry/XPlan.h"
#include "params/ViewParams.h"
#include "platform/Resources.h"
#include "platform/gfx/GLInterface.h"
#include "render/DessinElements.h"
#include "render/TDessin.h"

namespace gl = platform::gfx::gl;
using platform::gfx::GLInterface;

// Turns the stream of pens, normals and primitives that elements send into GL calls, and keeps one
// display list for the whole database. Between DebutLot and FinLot, Ajouter gathers vertices in
// flat arrays and Vider draws them with one drawArrays; outside a batch a point, segment or face
// gets its own begin and end. ActionPlume and ActionNormal set the brush, the normal and the mark
// for stale texture axes that later faces read, so they must come before those faces. Init_KiV
// walks the database through such a batch into gKIVList, and Draw replays it.
uint8_t gUseOpenGL = 1;
CouleurGL gRGB{0, 0, 0};
// 0 means that no list exists: Init_KiV then has none to delete and Draw replays nothing.
uint32_t gKIVList = 0;

bool HasOpenGL() { return gUseOpenGL != 0; }

namespace {

constexpr uint16_t kStipples[16] = {0xFFFF, 0x00FF, 0x0F0F, 0x3FF9, 0x3FC9, 0x00FF,
                                    0x5FFF, 0x57FF, 0x55FF, 0x5FBF, 0x57DF, 0x55EF,
                                    0x77FF, 0x777F, 0x0002, 0xC000};
constexpr double kPasCercle = 0.17453292519943295;  // 10 degrees
constexpr double kHauteurFonteTrait = 119.05;       // character height of the stroke font
// The length given to the texture axes. A brush is 8 texels wide, so one texel is 1/8 of a texture
// coordinate, reached after 5000 model units; the pattern repeats every 40000.
constexpr double kTexel = 1.0 / 8.0 / 5000.0;       // one texel spans 5 cm

// The database's modification count when gKIVList was compiled.
int32_t gCompteKIVList = -1;

void Stipple(GLInterface& g, uint32_t type, uint32_t width) {
  g.enable(gl::kLineStipple);
  // The factor is the same width + 1 that the pens pass to lineWidth, so dashes lengthen as the
  // line thickens: at width index 2 each pattern bit covers 3 pixels.
  g.lineStipple(static_cast<int32_t>(width + 1), GetGLTexture(type));
}

// The angle of p about c in the frame of the axes u, v.
double AngleDans(const XPoint3& p, const XPoint3& c, const XVecteur3& u, const XVecteur3& v) {
  const XVecteur3 d = p - c;
  // u and v need not be unit vectors but must be equally long, because atan2 depends only on the
  // ratio of the two products. The result lies between -pi and pi.
  return std::atan2(d * v, d * u);
}

double Positif(double a) {
  // fmod keeps the sign of its argument, so -pi/2 comes out unchanged and the next line adds a
  // turn, giving 3 pi/2.
  a = std::fmod(a, 2.0 * M_PI);
  return a < 0.0 ? a + 2.0 * M_PI : a;
}

// The brush's 8 × 8 RGBA texels, row 0 at the bottom: dark where the pattern is set, light
// elsewhere, half transparent; a brush beyond the list is solid.
void TexelsDeBrosse(uint32_t brosse, uint8_t* texels) {
  uint8_t rangs[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const platform::PatternList* list = platform::ResourceBundle::shared().findPatternList(1000);
  // Brush 0 asks for entry 1 of the list. When the list or the entry is null, the rows above stay
  // full.
  const platform::Pattern* motif = list != nullptr ? list->at(brosse + 1) : nullptr;
  if (motif != nullptr)
    for (int i = 0; i < 8; ++i) rangs[i] = motif->rows[i];
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      uint8_t* px = texels + (r * 8 + c) * 4;
      // Pattern rows are read in reverse to put row 0 at the bottom: r = 0 reads rangs[7]. Within
      // a row the highest bit is the leftmost texel, so c = 0 tests bit 7.
      const bool plein = (rangs[7 - r] >> (7 - c)) & 1;
      px[0] = px[1] = px[2] = plein ? 17 : 238;
      px[3] = 127;
    }
}

void ReglerTexture(GLInterface& g) {
  g.pixelStore(gl::kUnpackAlignment, 1);
  // Wrapping and filtering belong to the texture bound at the time, so a new texture has to be
  // bound before this function is called.
  g.texParameter(gl::kTextureWrapS, static_cast<int32_t>(gl::kRepeat));
  g.texParameter(gl::kTextureWrapT, static_cast<int32_t>(gl::kRepeat));
  g.texParameter(gl::kTextureMagFilter, static_cast<int32_t>(gl::kLinear));
  g.texParameter(gl::kTextureMinFilter, static_cast<int32_t>(gl::kLinear));
  // Decal mixes the texel over the face's own colour by the texel's alpha; at 127 of 255 about
  // half of the lit colour shows through the pattern.
  g.texEnv(gl::kTextureEnvMode, static_cast<int32_t>(gl::kDecal));
}

}  // namespace

std::vector<uint32_t> CreerTexturesBrossesGL(GLInterface& g) {
  const platform::PatternList* list = platform::ResourceBundle::shared().findPatternList(1000);
  // The count is a signed 16-bit number; without the clamp a negative one would become a huge
  // unsigned loop bound. Without a list n is 0 and the loop still makes one texture, the solid
  // one.
  const uint32_t n =
      list != nullptr ? static_cast<uint32_t>(std::max<int16_t>(list->count(), 0)) : 0;
  std::vector<uint32_t> noms;
  uint8_t texels[8 * 8 * 4];
  for (uint32_t b = 0; b <= n; ++b) {
    // The last one stands for every brush beyond the list: its pattern is missing too.
    TexelsDeBrosse(b < n ? b : n, texels);
    noms.push_back(g.genTexture());
    g.bindTexture(noms.back());
    ReglerTexture(g);
    g.build2DMipmaps(8, 8, texels);
  }
  // Back to the default texture, so that later texture calls do not overwrite the last brush's
  // object.
  g.bindTexture(0);
  return noms;
}

uint16_t GetGLTexture(uint32_t lineType) {
  // The test keeps the index inside the 16 entries. A larger type is cut to its low 16 bits:
  // 0x1F0F0 gives 0xF0F0.
  return lineType <= 15 ? kStipples[lineType] : static_cast<uint16_t>(lineType);
}

// =============================================================================================
// ProcDessinGL

ProcDessinGL::ProcDessinGL(TDessin* d, int32_t m) : ProcDessin(d, m) {
  greenFirst = 1;
  for (uint8_t& b : patternTexture) b = 0;
}

GLInterface* ProcDessinGL::Gl() const { return device != nullptr ? device->GL() : nullptr; }

int16_t ProcDessinGL::ActionOnElem(ElemBase* e) {
  return e != nullptr && e->Is(kElemAffichable) ? 1 : 0;
}

void ProcDessinGL::TextureDeBrosse(uint32_t brosse) { TexelsDeBrosse(brosse, patternTexture); }

// =============================================================================================
// Batches

void ProcDessinGL::DebutLot() {
  Vider();
  enLot_ = true;
  normaleDonnee_ = false;
}

void ProcDessinGL::FinLot() {
  Vider();
  // Vider sends the pending normal itself when it draws. This covers a normal given after the last
  // draw with no vertex gathered since, which later primitives must still find current.
  if (normaleEnAttente_)
    if (GLInterface* g = Gl()) g->normal(normal.x, normal.y, normal.z);
  normaleEnAttente_ = false;
  enLot_ = false;
}

void ProcDessinGL::CoordTexture(const XPoint3& p, float tc[2]) const {
  // With the axes of ResetBMP, a point 10000 units from textureOrigin along U gets 10000 / 40000 =
  // 0.25, two texels in.
  const XVecteur3 o = p - textureOrigin;
  tc[0] = static_cast<float>(o * textureAxisU);
  tc[1] = static_cast<float>(o * textureAxisV);
}

void ProcDessinGL::Ajouter(uint32_t mode, bool texture, const XPoint3& p, const float* tc) {
  const bool coordonnees = tc != nullptr;
  // One drawArrays takes a single primitive kind, and normals or coordinates for all its vertices
  // or for none. These conditions do not change within a primitive, so the batch is cut only
  // between whole ones. For example, lines gathered before the first normal are drawn before the
  // next line, which carries one.
  if (!positions_.empty() && (mode != modeLot_ || texture != textureLot_ ||
                              normaleDonnee_ != normalesLot_ || coordonnees != coordonneesLot_))
    Vider();
  if (positions_.empty()) {
    modeLot_ = mode;
    textureLot_ = texture;
    normalesLot_ = normaleDonnee_;
    coordonneesLot_ = coordonnees;
  }
  positions_.insert(positions_.end(), {float(p.x), float(p.y), float(p.z)});
  // Each vertex gets its own copy of the normal, so faces of different normals can share a batch.
  if (normalesLot_)
    normales_.insert(normales_.end(), {float(normal.x), float(normal.y), float(normal.z)});
  if (coordonnees) coordonnees_.insert(coordonnees_.end(), {tc[0], tc[1]});
}

void ProcDessinGL::Vider() {
  // With nothing gathered, a pending normal stays pending.
  if (positions_.empty()) return;
  GLInterface* g = Gl();
  if (g != nullptr) {
    if (textureLot_) {
      // brush is still the one the gathered faces were sent with, because ActionPlume calls Vider
      // before storing another.
      const uint32_t nom = device->TextureBrosseGL(brush);
      if (nom != 0) {
        g->bindTexture(nom);
        g->texEnv(gl::kTextureEnvMode, static_cast<int32_t>(gl::kDecal));
      } else {
        // No texture object for this context: the pattern goes into the list with the faces.
        ReglerTexture(*g);
        g->build2DMipmaps(8, 8, patternTexture);
      }
      g->enable(gl::kTexture2D);
    }
    const int32_t n = static_cast<int32_t>(positions_.size() / 3);
    g->drawArrays(modeLot_, n, positions_.data(), normalesLot_ ? normales_.data() : nullptr,
                  coordonneesLot_ ? coordonnees_.data() : nullptr);
    if (textureLot_) {
      g->disable(gl::kTexture2D);
      // Faces drawn one by one load their pattern into the default texture.
      if (device->TextureBrosseGL(brush) != 0) g->bindTexture(0);
    }
    // The arrays leave the current normal and texture coordinate undefined: they are what the
    // primitives drawn one by one would have left.
    if (normalesLot_ || normaleEnAttente_) g->normal(normal.x, normal.y, normal.z);
    normaleEnAttente_ = false;
    if (coordonneesLot_) g->texCoord(coordonnees_[coordonnees_.size() - 2], coordonnees_.back());
  }
  // Emptied even without a context, since Ajouter gathers without checking for one and the arrays
  // would keep growing.
  positions_.clear();
  normales_.clear();
  coordonnees_.clear();
}

void ProcDessinGL::ActionPlume(uint32_t type, uint32_t width, uint32_t colour, uint32_t b) {
  // Gathered vertices take their colour, line width, stipple and brush from the state at the time
  // of the draw, so they must go out before any of it changes.
  Vider();
  // brosseConnue makes the first pen build the texels even for brush 0, which is also the member's
  // starting value; after that only a change of brush does.
  if (!brosseConnue || b != brush) {
    brosseConnue = true;
    brush = b;
    TextureDeBrosse(b);
  }
  penColour = colour;
  GLInterface* g = Gl();
  if (g == nullptr) return;
  g->lineWidth(static_cast<float>(width + 1));
  const RGBColour c = BColor2RGBColor(colour);
  gRGB = {c.red, c.green, c.blue};
  // Black would vanish on the dark shading of faces: it is drawn light grey.
  if (gRGB.red == 0 && gRGB.green == 0 && gRGB.blue == 0) gRGB = {0xEFFF, 0xEFFF, 0xEFFF};
  g->colour3us(gRGB.red, gRGB.green, gRGB.blue);
  Stipple(*g, type, width);
}

int16_t ProcDessinGL::ActionPnt(const XPoint3& p) {
  if (enLot_) {
    Ajouter(gl::kPoints, false, p, nullptr);
  } else if (GLInterface* g = Gl()) {
    g->begin(gl::kPoints);
    g->vertex(p.x, p.y, p.z);
    g->end();
  }
  return 0;
}

int16_t ProcDessinGL::ActionSeg(const XPoint3& a, const XPoint3& b) {
  if (enLot_) {
    Ajouter(gl::kLines, false, a, nullptr);
    Ajouter(gl::kLines, false, b, nullptr);
  } else if (GLInterface* g = Gl()) {
    g->begin(gl::kLines);
    g->vertex(a.x, a.y, a.z);
    g->vertex(b.x, b.y, b.z);
    g->end();
  }
  return 0;
}

int16_t ProcDessinGL::ActionPathMoveTo(const XPoint3& p) {
  positionChemin = p;
  return 0;
}

int16_t ProcDessinGL::ActionPathLineTo(const XPoint3& p) {
  // Each piece is a separate line, so the stipple pattern starts afresh at each point of the path.
  ActionSeg(positionChemin, p);
  positionChemin = p;
  return 0;
}

void ProcDessinGL::Bande(const XPoint3& c, const XVecteur3& u, const XVecteur3& v, double a0,
                         double step, int32_t n) {
  // A strip does not go into the batch, so earlier primitives are drawn first to keep the order.
  Vider();
  GLInterface* g = Gl();
  if (g == nullptr) return;
  g->enable(gl::kLineStipple);
  // A strip carries the stipple on from one step to the next, so dashes run round the curve
  // instead of restarting every few degrees.
  g->begin(gl::kLineStrip);
  // The bound is included: a full circle of 36 steps sends 37 vertices, the last one back on the
  // first.
  for (int32_t i = 0; i <= n; ++i) {
    const double a = a0 + i * step;
    const XPoint3 p = c + u * std::cos(a) + v * std::sin(a);
    g->vertex(p.x, p.y, p.z);
  }
  g->end();
}

// The circle through the three points: 36 steps of 10 degrees from the first in-plane axis.
int16_t ProcDessinGL::ActionCer(const XPoint3& start, const XPoint3& end, const XPoint3& through) {
  XPoint3 c;
  if (!CentreCercle3Pt(start, end, through, c)) return 0;
  const XVecteur3 n = (start - through) ^ (end - through);
  const double r = (start - c).Norme();
  XVecteur3 u, v;
  XPlan(c, n).GetVecDir(u, v);
  // At radius length the axes let Bande place a vertex with a cosine and a sine alone.
  u.Normer(r);
  v.Normer(r);
  Bande(c, u, v, 0.0, kPasCercle, 36);
  return 0;
}

// The arc from start to end on the side of `through`, in steps of at most 10 degrees.
int16_t ProcDessinGL::ActionArc(const XPoint3& start, const XPoint3& end, const XPoint3& through) {
  XPoint3 c;
  // Without a centre the arc becomes the straight line from start to end, whereas ActionCer draws
  // nothing.
  if (!CentreCercle3Pt(start, end, through, c)) return ActionSeg(start, end);
  const XVecteur3 n = (start - through) ^ (end - through);
  const double r = (start - c).Norme();
  XVecteur3 u, v;
  XPlan(c, n).GetVecDir(u, v);
  u.Normer(r);
  v.Normer(r);
  const double a0 = AngleDans(start, c, u, v);
  // The sweep is first taken in the positive direction, then through decides. With start at 0, end
  // at 90 and through at 45 degrees, 45 is within 90 and the sweep stays +90. With through at 180
  // it lies beyond the end, so the sweep becomes 90 - 360 = -270 and passes through it the other
  // way.
  double balayage = Positif(AngleDans(end, c, u, v) - a0);
  if (Positif(AngleDans(through, c, u, v) - a0) > balayage) balayage -= 2.0 * M_PI;
  // A sweep of 95 degrees gives ceil(9.5) = 10 steps of 9.5 degrees. The 1e-9 stops rounding from
  // adding a tenth step to an exact 90 degrees, and the minimum of 1 avoids a division by zero for
  // an empty sweep.
  const int32_t pas = std::max<int32_t>(1, static_cast<int32_t>(std::ceil(
                                               std::fabs(balayage) / kPasCercle - 1e-9)));
  Bande(c, u, v, a0, balayage / pas, pas);
  return 0;
}

int16_t ProcDessinGL::ActionFac3(const XPoint3& a, const XPoint3& b, const XPoint3& c) {
  if (enLot_) {
    // Triangles are sent without the brush's texture and leave normalChanged as it is for the next
    // quadrilateral.
    for (const XPoint3* p : {&a, &b, &c}) Ajouter(gl::kTriangles, false, *p, nullptr);
  } else if (GLInterface* g = Gl()) {
    g->begin(gl::kTriangles);
    for (const XPoint3* p : {&a, &b, &c}) g->vertex(p->x, p->y, p->z);
    g->end();
  }
  return 0;
}

int16_t ProcDessinGL::ActionFac4(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                                 const XPoint3& d) {
  // The base ActionFac4T calls ActionFac4, so this class needs its own ActionFac4T: without it the
  // two would call each other without end.
  return ActionFac4T(a, b, c, d);
}

void ProcDessinGL::ResetBMP() {
  // The axes are computed at the first quadrilateral after a normal, not at the normal itself, so
  // normals that no quadrilateral follows cost nothing.
  normalChanged = 0;
  ++axesCalcules;
  texturePixels = patternTexture;
  textureWidth = 8;
  textureHeight = 8;
  // The axes depend on the normal alone. Faces of one plane therefore share them, and with the
  // same textureOrigin the pattern runs on from one face to its neighbour.
  XPlan(XPoint3(0, 0, 0), normal).GetVecDir(textureAxisU, textureAxisV);
  textureAxisU.Normer(kTexel);
  textureAxisV.Normer(kTexel);
  // A batch sets the texture when it draws.
  GLInterface* g = Gl();
  if (g != nullptr && !enLot_) ReglerTexture(*g);
}

int16_t ProcDessinGL::ActionFac4T(const XPoint3& a, const XPoint3& b, const XPoint3& c,
                                  const XPoint3& d) {
  if (normalChanged != 0) ResetBMP();
  if (enLot_) {
    // Texture coordinates matter only to a textured face (each gives its own).
    const bool texture = brush != 0;
    for (const XPoint3* p : {&a, &b, &c, &d}) {
      float tc[2];
      if (texture) CoordTexture(*p, tc);
      Ajouter(gl::kQuads, texture, *p, texture ? tc : nullptr);
    }
    return 0;
  }
  GLInterface* g = Gl();
  if (g == nullptr) return 0;
  // Loaded again for each face, so a new brush takes effect at once: texturePixels points to
  // patternTexture, which ActionPlume rewrites in place.
  if (texturePixels != nullptr) g->build2DMipmaps(textureWidth, textureHeight, texturePixels);
  if (brush != 0) g->enable(gl::kTexture2D);
  g->begin(gl::kQuads);
  for (const XPoint3* p : {&a, &b, &c, &d}) {
    const XVecteur3 o = *p - textureOrigin;
    g->texCoord(static_cast<float>(o * textureAxisU), static_cast<float>(o * textureAxisV));
    g->vertex(p->x, p->y, p->z);
  }
  g->end();
  // Switched off after each face, so that the lines and triangles that follow are not textured.
  g->disable(gl::kTexture2D);
  return 0;
}

int16_t ProcDessinGL::ActionNormal(const XVecteur3& n) {
  normal = n;
  normalChanged = 1;
  // In a batch GL is not told yet: the vertices copy the normal, and Vider or FinLot makes it
  // current afterwards.
  if (enLot_) {
    normaleDonnee_ = true;
    normaleEnAttente_ = true;
  } else if (GLInterface* g = Gl()) {
    g->normal(n.x, n.y, n.z);
  }
  return 0;
}

// The text in the stroke font, on the frame of its width and height vectors; line breaks,
// spacing and paragraph width are not interpreted.
int16_t ProcDessinGL::ActionTxt(const XPoint3& origin, const XVecteur3& height,
                                const XVecteur3& width, double, double, const char* text) {
  Vider();
  const double h = height.Norme(), w = width.Norme();
  GLInterface* g = Gl();
  // A vector of zero length has no direction, and the divisions below would be by zero.
  if (h == 0.0 || w == 0.0 || text == nullptr || g == nullptr) return 0;
  const XVecteur3 x = width / w, y = height / h;
  XVecteur3 z = x ^ y;
  z.Normer(1.0);
  // In column order: the three axes of the text's frame, then the origin, where the first
  // character starts.
  const double m[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0,
                        z.x, z.y, z.z, 0, origin.x, origin.y, origin.z, 1};
  g->pushMatrix();
  g->multMatrix(m);
  // The height alone sets the size: h = 238.1 gives a scale of 2 in all directions. The width
  // vector contributes only its direction.
  const double s = h / kHauteurFonteTrait;
  g->scale(s, s, s);
  for (const char* c = text; *c != '\0'; ++c) g->strokeCharacter(*c);
  g->popMatrix();
  return 0;
}

// =============================================================================================
// ProcDessinGLS

void ProcDessinGLS::ActionPlume(uint32_t type, uint32_t width, uint32_t colour, uint32_t) {
  Vider();
  penColour = colour;
  GLInterface* g = Gl();
  if (g == nullptr) return;
  g->lineWidth(static_cast<float>(width + 1));
  const RGBColour c = BColor2RGBColor(colour);
  gRGB = {c.red, c.green, c.blue};
  g->colour3us(gRGB.red, gRGB.green, gRGB.blue);
  const float diffus[4] = {float(gRGB.red), float(gRGB.green), float(gRGB.blue), 0.5f};
  g->materialv(gl::kFrontAndBack, gl::kDiffuse, diffus);
  Stipple(*g, type, width);
}

// =============================================================================================
// Lighting, and the list of the whole database

void SetLighting(OpenGLParam* param, TDessin* device) {
  GLInterface* g = device != nullptr ? device->GL() : nullptr;
  if (param == nullptr || g == nullptr) return;
  Photo photo;
  device->GetCurrentPhoto(&photo);
  // The view matrix scales by k, which shrinks the normals by as much: the diffuse and specular
  // parts are raised by k to make up for it.
  const double k = 2.0 * photo.fNumerateur / photo.fDenominateur;
  // The fourth number decides the kind of light: 0 makes x, y, z a direction, 1 a point in space.
  const float position[4] = {float(param->fLumiereX.Get()), float(param->fLumiereY.Get()),
                             float(param->fLumiereZ.Get()),
                             param->fLumiereInfinie != 0 ? 0.0f : 1.0f};
  const float a = float(param->fAmbiant.Get());
  const float d = float(param->fDiffus.Get() * k);
  const float s = float(param->fSpeculaire.Get() * k);
  const float ambiant[4] = {a, a, a, 1}, diffus[4] = {d, d, d, 1}, speculaire[4] = {s, s, s, 1};
  g->lightModel(gl::kLightModelLocalViewer, 0);
  // GL transforms the position by the model-view matrix current at this call, so the camera's view
  // has to be loaded before.
  g->lightv(gl::kLight0, gl::kPosition, position);
  g->lightv(gl::kLight0, gl::kDiffuse, diffus);
  g->lightv(gl::kLight0, gl::kAmbient, ambiant);
  // Distances reach the light scaled by k, so dividing by k keeps the falloff tied to distances in
  // the model.
  g->light(gl::kLight0, gl::kLinearAttenuation, float(param->fLineaire.Get() / k / 100000.0));
  g->light(gl::kLight0, gl::kConstantAttenuation, float(param->fConstante.Get()));
  g->light(gl::kLight0, gl::kQuadraticAttenuation, 0.0f);
  // Makes the pens' colours drive the ambient and diffuse material. It precedes the enabling of
  // kColorMaterial because enabling copies the current colour at once into the tracked parameters.
  g->colourMaterial(gl::kFrontAndBack, gl::kAmbientAndDiffuse);
  g->materialv(gl::kFrontAndBack, gl::kSpecular, speculaire);
  g->material(gl::kFrontAndBack, gl::kShininess, float(param->fBrillance.Get()));
  g->polygonMode(gl::kFrontAndBack, gl::kFill);
  g->enable(gl::kLight0);
  g->enable(gl::kLighting);
  g->enable(gl::kColorMaterial);
  g->enable(gl::kLineSmooth);
}

void Init_KiV(BaseDD* base, TDessin* device) {
  GLInterface* g = device != nullptr ? device->GL() : nullptr;
  if (base == nullptr || g == nullptr) return;
  gCompteKIVList = base->ModifiedCount();
  g->error();
  ProcDessinGL sink(device, kModeFaces);
  // Released before its name is overwritten, as nothing could delete it afterwards.
  if (gKIVList != 0) g->deleteLists(gKIVList, 1);
  gKIVList = g->genLists(1);
  g->newList(gKIVList, gl::kCompile);
  // The batch opens and closes inside the list, since the last gathered primitives are drawn only
  // by FinLot. The list takes its own copy of the vertices, so the sink can go when the function
  // returns.
  sink.DebutLot();
  ParcourirBase(*base, sink);
  sink.FinLot();
  g->endList();
  // The result is dropped: reading an error clears it, so one raised while compiling does not come
  // back from Draw.
  g->error();
}

uint32_t Draw(TDessin* device) {
  static const float skinColor[4] = {0.1f, 0.8f, 0.1f, 1.0f};
  GLInterface* g = device != nullptr ? device->GL() : nullptr;
  // 0 is also GL's code for no error, so the result does not tell a frame without a context from
  // one that was drawn.
  if (g == nullptr) return 0;
  g->clear(gl::kColorBufferBit | gl::kDepthBufferBit);
  g->materialv(gl::kFrontAndBack, gl::kDiffuse, skinColor);
  // The colour of whatever the list draws before its first pen; each pen in the list then sets its
  // own.
  g->colour4f(skinColor[0], skinColor[1], skinColor[2], skinColor[3]);
  if (gKIVList != 0) g->callList(gKIVList);
  g->flush();
  return g->error();
}
