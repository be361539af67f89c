// The GL interface on Qt's OpenGL context and the system's libGL (see QtGLContext.h).
#include "platform/qt/QtGLContext.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/freeglut.h>

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <malloc.h>

#include <cstdlib>
#include <memory>

#include "platform/gfx/GLInterface.h"
#include "platform/qt/QtSurface.h"

namespace platform {

namespace {

class QtGL : public gfx::GLContext, public gfx::GLInterface {
 public:
  // The framebuffer goes in its own context; the context current before comes back.
  ~QtGL() override {
    gfx::GLContext* avant = gfx::currentGLContext();
    if (context_.makeCurrent(&surface_)) fbo_.reset();
    context_.doneCurrent();
    gfx::setCurrentGLContext(nullptr);
    if (avant != nullptr && avant != this) avant->use();
  }

  bool create() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    context_.setFormat(format);
    if (!context_.create()) return false;
    surface_.setFormat(context_.format());
    surface_.create();
    return surface_.isValid() && context_.makeCurrent(&surface_);
  }

  gfx::GLInterface& gl() override { return *this; }

  bool makeCurrent(int32_t width, int32_t height) override {
    if (!context_.makeCurrent(&surface_)) return false;
    if (fbo_ == nullptr || fbo_->width() != width || fbo_->height() != height)
      fbo_ = std::make_unique<QOpenGLFramebufferObject>(
          width, height, QOpenGLFramebufferObject::CombinedDepthStencil);
    if (!fbo_->isValid() || !fbo_->bind()) return false;
    gfx::setCurrentGLContext(this);
    return true;
  }

  bool use() override {
    if (!context_.makeCurrent(&surface_)) return false;
    if (fbo_ != nullptr) fbo_->bind();
    gfx::setCurrentGLContext(this);
    return true;
  }

  // The frame is read in the framebuffer's own byte order, which is that of the picture's 32-bit
  // pixels (the renderer copies its rows rather than reorder every pixel's bytes), into a picture
  // kept from frame to frame (a new one would be fresh memory at every frame); its rows come bottom
  // up and are turned over in place.
  void swapBuffers(gfx::Surface* target, int32_t x, int32_t y) override {
    auto* surface = dynamic_cast<QtSurface*>(target);
    if (fbo_ == nullptr || surface == nullptr || !fbo_->bind()) return;
    const int w = fbo_->width(), h = fbo_->height();
    if (frame_.width() != w || frame_.height() != h)
      frame_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    if (frame_.isNull()) return;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, frame_.bits());
    frame_.mirror();
    surface->painter().drawImage(QPoint(x, y), frame_);
  }

  void begin(uint32_t mode) override { glBegin(mode); }
  void end() override { glEnd(); }
  void vertex(double x, double y, double z) override { glVertex3d(x, y, z); }
  void drawArrays(uint32_t mode, int32_t count, const float* positions, const float* normals,
                  const float* texCoords) override {
    if (count <= 0 || positions == nullptr) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    if (normals != nullptr) {
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(GL_FLOAT, 0, normals);
    }
    if (texCoords != nullptr) {
      glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    }
    glDrawArrays(mode, 0, count);
    if (texCoords != nullptr) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (normals != nullptr) glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
  }
  void normal(double x, double y, double z) override { glNormal3d(x, y, z); }
  void texCoord(float s, float t) override { glTexCoord2f(s, t); }
  void colour3us(uint16_t r, uint16_t g, uint16_t b) override { glColor3us(r, g, b); }
  void colour4f(float r, float g, float b, float a) override { glColor4f(r, g, b, a); }
  void lineWidth(float width) override { glLineWidth(width); }
  void lineStipple(int32_t factor, uint16_t pattern) override { glLineStipple(factor, pattern); }
  void enable(uint32_t cap) override { glEnable(cap); }
  void disable(uint32_t cap) override { glDisable(cap); }
  void lightv(uint32_t l, uint32_t name, const float* v) override { glLightfv(l, name, v); }
  void light(uint32_t l, uint32_t name, float value) override { glLightf(l, name, value); }
  void lightModel(uint32_t name, int32_t value) override { glLightModeli(name, value); }
  void materialv(uint32_t face, uint32_t name, const float* v) override {
    glMaterialfv(face, name, v);
  }
  void material(uint32_t face, uint32_t name, float value) override {
    glMaterialf(face, name, value);
  }
  void colourMaterial(uint32_t face, uint32_t mode) override { glColorMaterial(face, mode); }
  void polygonMode(uint32_t face, uint32_t mode) override { glPolygonMode(face, mode); }
  void clearColour(float r, float g, float b, float a) override { glClearColor(r, g, b, a); }
  void clear(uint32_t mask) override { glClear(mask); }
  void viewport(int32_t x, int32_t y, int32_t w, int32_t h) override { glViewport(x, y, w, h); }
  void flush() override { glFlush(); }
  uint32_t error() override { return glGetError(); }
  uint32_t genLists(int32_t n) override { return glGenLists(n); }
  void newList(uint32_t name, uint32_t mode) override { glNewList(name, mode); }
  void endList() override { glEndList(); }
  void callList(uint32_t name) override { glCallList(name); }
  void deleteLists(uint32_t name, int32_t n) override { glDeleteLists(name, n); }
  void matrixMode(uint32_t mode) override { glMatrixMode(mode); }
  void loadMatrix(const double* m) override { glLoadMatrixd(m); }
  void multMatrix(const double* m) override { glMultMatrixd(m); }
  void loadIdentity() override { glLoadIdentity(); }
  void scale(double x, double y, double z) override { glScaled(x, y, z); }
  void pushMatrix() override { glPushMatrix(); }
  void popMatrix() override { glPopMatrix(); }
  void clipPlane(uint32_t plane, const double* e) override { glClipPlane(plane, e); }
  void pushAttrib(uint32_t mask) override { glPushAttrib(mask); }
  void popAttrib() override { glPopAttrib(); }
  uint32_t genTexture() override {
    GLuint name = 0;
    glGenTextures(1, &name);
    return name;
  }
  void bindTexture(uint32_t name) override { glBindTexture(GL_TEXTURE_2D, name); }
  void pixelStore(uint32_t name, int32_t value) override { glPixelStorei(name, value); }
  void texParameter(uint32_t name, int32_t value) override {
    glTexParameteri(GL_TEXTURE_2D, name, value);
  }
  void texEnv(uint32_t name, int32_t value) override {
    glTexEnvi(GL_TEXTURE_ENV, name, value);
  }
  void build2DMipmaps(int32_t width, int32_t height, const uint8_t* rgba) override {
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }
  // freeglut needs its own start, which wants an X display; without one no character is drawn.
  void strokeCharacter(char c) override {
    static const bool pret = [] {
      const char* display = std::getenv("DISPLAY");
      if (display == nullptr || display[0] == '\0') return false;
      int argc = 1;
      char nom[] = "kiv";
      char* argv[] = {nom, nullptr};
      glutInit(&argc, argv);
      return true;
    }();
    if (pret) glutStrokeCharacter(GLUT_STROKE_ROMAN, static_cast<unsigned char>(c));
  }

 private:
  QOpenGLContext context_;
  QOffscreenSurface surface_;
  std::unique_ptr<QOpenGLFramebufferObject> fbo_;
  QImage frame_;  // the last frame read back
};

std::unique_ptr<gfx::GLContext> newQtGL() {
  auto contexte = std::make_unique<QtGL>();
  if (!contexte->create()) return nullptr;
  return contexte;
}

}  // namespace

// Mesa's software renderer takes and gives back tens of megabytes for every frame of a large
// model: with the C library's default, each give-back shrinks the heap and the next frame faults
// every page in again (three times the frame's time). The heap keeps up to 256 MB it no longer
// uses.
void installQtGL() {
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  gfx::setGLContextFactory(newQtGL);
}

}  // namespace platform
