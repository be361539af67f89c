// Multi-line text helpers (lines separated by carriage returns) and fixed-width field padding.
#include "foundation/TextHelpers.h"

#include <cstring>

const char* const EOL_MAC = "\r";
const char* const EOL_DOS = "\r\n";
const char* const EOL_UNX = "\n";

int16_t GetNbLigne(const char* text) {
  if (text == nullptr) return 0;
  int16_t n = 1;
  for (const char* p = text; *p != 0; ++p)
    if (*p == EOL_MAC[0]) ++n;
  return n;
}

// No size is passed, so line must have room for the longest line and its terminator. A missing
// line leaves it empty, but a null or empty text leaves it untouched.
char* GetLigne(const char* text, int16_t n, char* line) {
  if (text == nullptr || text[0] == 0) return nullptr;
  line[0] = 0;
  if (n < 1) return nullptr;
  const char* p = text;
  for (int16_t i = 1; i < n; ++i) {
    p = std::strchr(p, EOL_MAC[0]);
    if (p == nullptr) return nullptr;
    ++p;
  }
  const char* end = std::strchr(p, EOL_MAC[0]);
  const size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
  std::memcpy(line, p, len);
  line[len] = 0;
  return line;
}

// For "ab\rc" the ends are 2 and 4. With a null ends the count still stops at max.
int16_t GetLigneStarts(const char* text, int16_t max, int16_t* ends) {
  if (text == nullptr) return 0;
  int16_t count = 0;
  for (int32_t i = 0;; ++i) {
    const char c = text[i];
    if (c == EOL_MAC[0] || c == 0) {
      if (count >= max) break;
      if (ends != nullptr) ends[count] = static_cast<int16_t>(i);
      ++count;
      if (c == 0) break;
    }
  }
  return count;
}

void RemplacerCaract(char* text, char from, char to) {
  if (text == nullptr) return;
  for (char* p = text; *p != 0; ++p)
    if (*p == from) *p = to;
}

void CompleterChaine(char* text, int32_t width, char pad) {
  if (text == nullptr || width <= 0) return;
  const int32_t len = static_cast<int32_t>(strnlen(text, static_cast<size_t>(width)));
  // With width 8 and "abc", the terminator at 3 stays, bytes 4 to 6 become pad and byte 7 becomes
  // 0.
  for (int32_t i = len + 1; i <= width - 2; ++i) text[i] = pad;
  text[width - 1] = 0;
}
