// The recording GL back end: list names, the texture's first pixels and the look-ups of tests.
#include "platform/gfx/GLRecorder.h"

#include <algorithm>

namespace platform::gfx {

// Reserves n consecutive names by moving the counter past them: at first genLists(3) returns 1 and
// the next call returns 4. Neither deleteLists nor forget winds the counter back.
uint32_t GLRecorder::genLists(int32_t n) {
  const uint32_t first = nextList_;
  nextList_ += static_cast<uint32_t>(n);
  note("genLists", {double(n), double(first)});
  return first;
}

void GLRecorder::drawArrays(uint32_t mode, int32_t count, const float* positions,
                            const float* normals, const float* texCoords) {
  note("drawArrays", {double(mode), double(count)});
  note("begin", {double(mode)});
  for (int32_t i = 0; i < count; ++i) {
    // The normal and texture coordinate precede the vertex, since GL gives a vertex the values
    // current when it is issued. Vertex 2 takes normals 6 to 8 and texture coordinates 4 and 5.
    if (normals != nullptr) normal(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]);
    if (texCoords != nullptr) texCoord(texCoords[2 * i], texCoords[2 * i + 1]);
    vertex(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
  }
  note("end", {});
}

// Textures have their own counter, so a list and a texture can bear the same number.
uint32_t GLRecorder::genTexture() {
  const uint32_t name = nextTexture_++;
  note("genTexture", {double(name)});
  return name;
}

// The size, the first pixel of the texture and a digest of all its pixels (FNV-1a).
void GLRecorder::build2DMipmaps(int32_t width, int32_t height, const uint8_t* rgba) {
  uint32_t empreinte = 2166136261u;
  // Widened before multiplying, so that large sizes don't overflow int32_t; 2 × 2 pixels give 16
  // bytes.
  const size_t n =
      static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 4;
  for (size_t i = 0; i < n; ++i) empreinte = (empreinte ^ rgba[i]) * 16777619u;
  // A double holds the 32-bit digest exactly, so equality tests work.
  note("build2DMipmaps", {double(width), double(height), double(rgba[0]), double(rgba[1]),
                          double(rgba[2]), double(rgba[3]), double(empreinte)});
}

int GLRecorder::count(const std::string& name) const {
  int n = 0;
  for (const Call& c : calls_) n += c.name == name ? 1 : 0;
  return n;
}

// Returns copies, which outlast forget.
std::vector<GLRecorder::Call> GLRecorder::named(const std::string& name) const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.name == name) out.push_back(c);
  return out;
}

std::string GLRecorder::listing() const {
  std::string out;
  for (const Call& c : calls_) out += c.name + "\n";
  return out;
}

}  // namespace platform::gfx
