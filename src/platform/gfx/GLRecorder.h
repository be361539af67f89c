// The recording back end of the GL interface: every call is kept in order with its arguments as
// numbers, so that tests check what the drawing code asks of OpenGL without a context. List
// names are handed out from 1 upwards; a recording context is always current and counts its
// frames.
#pragma once

#include <string>
#include <vector>

#include "platform/gfx/GLInterface.h"

namespace platform::gfx {

class GLRecorder : public GLInterface {
 public:
  struct Call {
    std::string name;
    std::vector<double> args;
  };

  void begin(uint32_t mode) override { note("begin", {double(mode)}); }
  void end() override { note("end", {}); }
  void vertex(double x, double y, double z) override { note("vertex", {x, y, z}); }
  // Noted as "drawArrays" (mode, count), then as the immediate calls it stands for: begin, then
  // for each vertex its normal and texture coordinate when given and the vertex, then end.
  void drawArrays(uint32_t mode, int32_t count, const float* positions, const float* normals,
                  const float* texCoords) override;
  void normal(double x, double y, double z) override { note("normal", {x, y, z}); }
  void texCoord(float s, float t) override { note("texCoord", {s, t}); }
  void colour3us(uint16_t r, uint16_t g, uint16_t b) override {
    note("colour3us", {double(r), double(g), double(b)});
  }
  void colour4f(float r, float g, float b, float a) override { note("colour4f", {r, g, b, a}); }
  void lineWidth(float width) override { note("lineWidth", {width}); }
  void lineStipple(int32_t factor, uint16_t pattern) override {
    note("lineStipple", {double(factor), double(pattern)});
  }
  void enable(uint32_t cap) override { note("enable", {double(cap)}); }
  void disable(uint32_t cap) override { note("disable", {double(cap)}); }
  void lightv(uint32_t l, uint32_t name, const float* v) override {
    note("lightv", {double(l), double(name), v[0], v[1], v[2], v[3]});
  }
  void light(uint32_t l, uint32_t name, float value) override {
    note("light", {double(l), double(name), value});
  }
  void lightModel(uint32_t name, int32_t value) override {
    note("lightModel", {double(name), double(value)});
  }
  void materialv(uint32_t face, uint32_t name, const float* v) override {
    note("materialv", {double(face), double(name), v[0], v[1], v[2], v[3]});
  }
  void material(uint32_t face, uint32_t name, float value) override {
    note("material", {double(face), double(name), value});
  }
  void colourMaterial(uint32_t face, uint32_t mode) override {
    note("colourMaterial", {double(face), double(mode)});
  }
  void polygonMode(uint32_t face, uint32_t mode) override {
    note("polygonMode", {double(face), double(mode)});
  }
  void clearColour(float r, float g, float b, float a) override {
    note("clearColour", {r, g, b, a});
  }
  void clear(uint32_t mask) override { note("clear", {double(mask)}); }
  void viewport(int32_t x, int32_t y, int32_t w, int32_t h) override {
    note("viewport", {double(x), double(y), double(w), double(h)});
  }
  void flush() override { note("flush", {}); }
  uint32_t error() override { return 0; }
  uint32_t genLists(int32_t n) override;
  void newList(uint32_t name, uint32_t mode) override {
    note("newList", {double(name), double(mode)});
  }
  void endList() override { note("endList", {}); }
  void callList(uint32_t name) override { note("callList", {double(name)}); }
  void deleteLists(uint32_t name, int32_t n) override {
    note("deleteLists", {double(name), double(n)});
  }
  void matrixMode(uint32_t mode) override { note("matrixMode", {double(mode)}); }
  void loadMatrix(const double* m) override { note("loadMatrix", std::vector<double>(m, m + 16)); }
  void multMatrix(const double* m) override { note("multMatrix", std::vector<double>(m, m + 16)); }
  void loadIdentity() override { note("loadIdentity", {}); }
  void scale(double x, double y, double z) override { note("scale", {x, y, z}); }
  void pushMatrix() override { note("pushMatrix", {}); }
  void popMatrix() override { note("popMatrix", {}); }
  void clipPlane(uint32_t plane, const double* e) override {
    note("clipPlane", {double(plane), e[0], e[1], e[2], e[3]});
  }
  void pushAttrib(uint32_t mask) override { note("pushAttrib", {double(mask)}); }
  void popAttrib() override { note("popAttrib", {}); }
  uint32_t genTexture() override;
  void bindTexture(uint32_t name) override { note("bindTexture", {double(name)}); }
  void pixelStore(uint32_t name, int32_t value) override {
    note("pixelStore", {double(name), double(value)});
  }
  void texParameter(uint32_t name, int32_t value) override {
    note("texParameter", {double(name), double(value)});
  }
  void texEnv(uint32_t name, int32_t value) override {
    note("texEnv", {double(name), double(value)});
  }
  // Noted with the size, the first pixel and a digest of every pixel.
  void build2DMipmaps(int32_t width, int32_t height, const uint8_t* rgba) override;
  void strokeCharacter(char c) override { note("strokeCharacter", {double(c)}); }

  const std::vector<Call>& calls() const { return calls_; }
  void forget() {
    calls_.clear();
    strays_ = 0;
  }
  // How many calls came while the recorder's context was not the current one (a real context
  // would not have received them).
  int strays() const { return strays_; }
  // How many calls of this name, and the calls of this name in order.
  int count(const std::string& name) const;
  std::vector<Call> named(const std::string& name) const;
  // The names of the calls in order, one a line (for failure messages).
  std::string listing() const;

 private:
  void note(const char* name, std::vector<double> args) {
    if (owner_ != nullptr && currentGLContext() != owner_) ++strays_;
    calls_.push_back({name, std::move(args)});
  }
  friend class GLRecordingContext;
  const GLContext* owner_ = nullptr;
  int strays_ = 0;
  std::vector<Call> calls_;
  uint32_t nextList_ = 1;
  uint32_t nextTexture_ = 1;
};

// A context over a recorder: it can always be made current, and notes itself as the current one;
// each frame shown is counted, its target kept.
class GLRecordingContext : public GLContext {
 public:
  GLRecordingContext() { recorder.owner_ = this; }
  ~GLRecordingContext() override {
    if (currentGLContext() == this) setCurrentGLContext(nullptr);
  }
  GLInterface& gl() override { return recorder; }
  bool makeCurrent(int32_t width, int32_t height) override {
    this->width = width;
    this->height = height;
    setCurrentGLContext(this);
    return true;
  }
  bool use() override {
    setCurrentGLContext(this);
    return true;
  }
  // Whether this context is the one made current last.
  bool current() const { return currentGLContext() == this; }
  void swapBuffers(Surface* target, int32_t, int32_t) override {
    ++frames;
    lastTarget = target;
  }

  GLRecorder recorder;
  int32_t width = 0, height = 0;
  int frames = 0;
  Surface* lastTarget = nullptr;
};

}  // namespace platform::gfx
