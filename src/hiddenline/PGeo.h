// PGeo, the base of the engine's plain geometric primitives (segments, quadrilaterals and the
// shapes built on them): values that live on the stack or inside records, never on the heap on
// their own. It holds nothing; its allocation operators carry that rule.
#pragma once

#include <cstddef>

class PGeo {
 public:
  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void*) {}
  static void operator delete(void*, void*) {}
};
