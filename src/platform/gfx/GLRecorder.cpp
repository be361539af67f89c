// The recording GL back end: list names, the texture's first pixels and the look-ups of tests.
#include "platform/gfx/GLRecorder.h"

namespace platform::gfx {

uint32_t GLRecorder::genLists(int32_t n) {
  const uint32_t first = nextList_;
  nextList_ += static_cast<uint32_t>(n);
  note("genLists", {double(n), double(first)});
  return first;
}

// The size and the first pixel of the texture.
void GLRecorder::build2DMipmaps(int32_t width, int32_t height, const uint8_t* rgba) {
  note("build2DMipmaps",
       {double(width), double(height), double(rgba[0]), double(rgba[1]), double(rgba[2]),
        double(rgba[3])});
}

int GLRecorder::count(const std::string& name) const {
  int n = 0;
  for (const Call& c : calls_) n += c.name == name ? 1 : 0;
  return n;
}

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
