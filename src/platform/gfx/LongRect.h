// The long rectangle: four 32-bit values, left, top, right, bottom, in this order in memory and in
// files. Window frames, integer device rectangles and offscreen bounds use it. Its stream form
// writes and reads the four values one by one through any stream with 32-bit primitives.
#pragma once

#include <cstdint>

namespace platform {

struct LongRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  bool isEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const LongRect&) const = default;

  // The OR of the four transfers' statuses.
  template <class Stream>
  int16_t Write(Stream* file) const {
    int16_t s = file->Write(&left);
    s |= file->Write(&top);
    s |= file->Write(&right);
    s |= file->Write(&bottom);
    return s;
  }
  void DoNeedDiskSpace(int32_t& size) const { size += 16; }
  template <class Stream>
  int16_t Read(Stream* file) {
    int16_t s = file->Read(&left);
    s |= file->Read(&top);
    s |= file->Read(&right);
    s |= file->Read(&bottom);
    return s;
  }
};

}  // namespace platform
