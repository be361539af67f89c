// The OpenGL 1.x calls the drawing code makes, as one toolkit-neutral interface: the real back end
// (platform/qt) passes them to the system's libGL in a compatibility context; the recording back
// end (GLRecorder.h) logs them so that tests check the calls without a context. A GL context
// gives the interface, a drawing buffer of the view's size and the shown frame.
#pragma once

#include <cstdint>
#include <memory>

namespace platform::gfx {

class Surface;

// The GL values the drawing code passes (the numbers are OpenGL's own).
namespace gl {
constexpr uint32_t kPoints = 0x0000, kLines = 0x0001, kLineStrip = 0x0003, kTriangles = 0x0004,
                   kQuads = 0x0007;
constexpr uint32_t kLineSmooth = 0x0B20, kLineStipple = 0x0B24, kPolygonSmooth = 0x0B41,
                   kLighting = 0x0B50, kLightModelLocalViewer = 0x0B51, kColorMaterial = 0x0B57,
                   kDepthTest = 0x0B71, kTexture2D = 0x0DE1, kClipPlane0 = 0x3000,
                   kLight0 = 0x4000;
constexpr uint32_t kTransformBit = 0x00001000;
constexpr uint32_t kFront = 0x0404, kFrontAndBack = 0x0408;
constexpr uint32_t kAmbient = 0x1200, kDiffuse = 0x1201, kSpecular = 0x1202, kPosition = 0x1203,
                   kConstantAttenuation = 0x1207, kLinearAttenuation = 0x1208,
                   kQuadraticAttenuation = 0x1209, kShininess = 0x1601,
                   kAmbientAndDiffuse = 0x1602;
constexpr uint32_t kLine = 0x1B01, kFill = 0x1B02;
constexpr uint32_t kCompile = 0x1300;
constexpr uint32_t kModelView = 0x1700, kProjection = 0x1701;
constexpr uint32_t kDepthBufferBit = 0x0100, kColorBufferBit = 0x4000;
constexpr uint32_t kUnpackAlignment = 0x0CF5, kTextureWrapS = 0x2802, kTextureWrapT = 0x2803,
                   kRepeat = 0x2901, kTextureMagFilter = 0x2800, kTextureMinFilter = 0x2801,
                   kLinear = 0x2601, kTextureEnv = 0x2300, kTextureEnvMode = 0x2200,
                   kDecal = 0x2101;
}  // namespace gl

class GLInterface {
 public:
  virtual ~GLInterface() = default;

  virtual void begin(uint32_t mode) = 0;
  virtual void end() = 0;
  virtual void vertex(double x, double y, double z) = 0;
  // `count` vertices of primitives `mode` at once, from packed arrays: three floats a position,
  // three a normal, two a texture coordinate. A null array is left off (the current normal or
  // texture coordinate stands for every vertex); after the call the current normal and texture
  // coordinate are undefined. Inside a list the arrays are copied into it.
  virtual void drawArrays(uint32_t mode, int32_t count, const float* positions,
                          const float* normals, const float* texCoords) = 0;
  virtual void normal(double x, double y, double z) = 0;
  virtual void texCoord(float s, float t) = 0;
  virtual void colour3us(uint16_t r, uint16_t g, uint16_t b) = 0;
  virtual void colour4f(float r, float g, float b, float a) = 0;
  virtual void lineWidth(float width) = 0;
  virtual void lineStipple(int32_t factor, uint16_t pattern) = 0;
  virtual void enable(uint32_t cap) = 0;
  virtual void disable(uint32_t cap) = 0;

  // Light, material and light model; vectors are four floats.
  virtual void lightv(uint32_t light, uint32_t name, const float* values) = 0;
  virtual void light(uint32_t light, uint32_t name, float value) = 0;
  virtual void lightModel(uint32_t name, int32_t value) = 0;
  virtual void materialv(uint32_t face, uint32_t name, const float* values) = 0;
  virtual void material(uint32_t face, uint32_t name, float value) = 0;
  virtual void colourMaterial(uint32_t face, uint32_t mode) = 0;
  virtual void polygonMode(uint32_t face, uint32_t mode) = 0;

  virtual void clearColour(float r, float g, float b, float a) = 0;
  virtual void clear(uint32_t mask) = 0;
  virtual void viewport(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  virtual void flush() = 0;
  virtual uint32_t error() = 0;

  // Display lists.
  virtual uint32_t genLists(int32_t n) = 0;
  virtual void newList(uint32_t name, uint32_t mode) = 0;
  virtual void endList() = 0;
  virtual void callList(uint32_t name) = 0;
  virtual void deleteLists(uint32_t name, int32_t n) = 0;

  // Matrices: 16 numbers in column order.
  virtual void matrixMode(uint32_t mode) = 0;
  virtual void loadMatrix(const double* m) = 0;
  virtual void multMatrix(const double* m) = 0;
  virtual void loadIdentity() = 0;
  virtual void scale(double x, double y, double z) = 0;
  virtual void pushMatrix() = 0;
  virtual void popMatrix() = 0;
  virtual void clipPlane(uint32_t plane, const double* equation) = 0;
  // Saves and restores groups of state (kTransformBit: the clip planes, their switches and the
  // matrix mode); inside a list both are recorded and act when the list is played.
  virtual void pushAttrib(uint32_t mask) = 0;
  virtual void popAttrib() = 0;

  // Texture objects: a new name, and the texture that the texture calls below and drawing use
  // (0 the default one). Binding is recorded in a list; making a name is not.
  virtual uint32_t genTexture() = 0;
  virtual void bindTexture(uint32_t name) = 0;

  // Textures: an RGBA picture with its mipmaps.
  virtual void pixelStore(uint32_t name, int32_t value) = 0;
  virtual void texParameter(uint32_t name, int32_t value) = 0;
  virtual void texEnv(uint32_t name, int32_t value) = 0;
  virtual void build2DMipmaps(int32_t width, int32_t height, const uint8_t* rgba) = 0;

  // One character of the stroke font (its character height is 119.05 units).
  virtual void strokeCharacter(char c) = 0;
};

// A GL context of one view.
class GLContext {
 public:
  virtual ~GLContext() = default;
  virtual GLInterface& gl() = 0;
  // Makes the context current with a drawing buffer of width × height pixels; false on failure.
  virtual bool makeCurrent(int32_t width, int32_t height) = 0;
  // Shows the frame drawn: its pixels go into the picture `target` with their top left at (x, y).
  virtual void swapBuffers(Surface* target, int32_t x, int32_t y) = 0;
  // Makes the context current for calls that draw nothing (releasing its lists), its drawing
  // buffer as it is; false on failure.
  virtual bool use() = 0;
};

// The back end's maker of contexts; none installed (or a maker that answers null) means that
// the machine has no OpenGL to give.
using GLContextFactory = std::unique_ptr<GLContext> (*)();
void setGLContextFactory(GLContextFactory factory);
std::unique_ptr<GLContext> newGLContext();

// The context made current last (none at first, nor once it is gone): each context notes itself
// when it is made current and forgets itself when it goes.
GLContext* currentGLContext();
void setCurrentGLContext(GLContext* context);

}  // namespace platform::gfx
