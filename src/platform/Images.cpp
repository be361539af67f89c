// File URLs of library files, the checked read of picture files and the slot of the installed
// picture reader.
#include "platform/Images.h"

#include <cstdio>
#include <system_error>

#include "platform/FileAccess.h"

namespace platform {

namespace {

PictureReader* gReader = nullptr;

// Explicit ASCII ranges keep the answer independent of the C locale; '/' passes so that the path's
// separators survive in the URL.
bool nonReserve(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

// The value 0 to 15 of a hex digit in either case, or -1, which pathFromFileUrl tests before it
// decodes.
int valeurHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string fileUrl(const std::filesystem::path& path) {
  if (path.empty()) return {};
  std::error_code ec;
  std::filesystem::path absolu = std::filesystem::absolute(path, ec);
  if (ec) absolu = path;
  std::string url = "file://";
  // Unsigned, since a negative char would print as eight hex digits and overflow the two-digit
  // escape: the UTF-8 bytes of "é" give "%C3%A9".
  for (unsigned char c : absolu.string()) {
    if (nonReserve(c)) {
      url += static_cast<char>(c);
    } else {
      char esc[4];
      std::snprintf(esc, sizeof esc, "%%%02X", c);
      url += esc;
    }
  }
  return url;
}

std::filesystem::path pathFromFileUrl(const std::string& url) {
  static const std::string prefixe = "file://";
  if (url.compare(0, prefixe.size(), prefixe) != 0) return {};
  std::string chemin;
  for (size_t i = prefixe.size(); i < url.size(); ++i) {
    // A '%' without two hex digits after it is kept as it stands, so "50%" stays "50%".
    if (url[i] == '%' && i + 2 < url.size() && valeurHex(url[i + 1]) >= 0 &&
        valeurHex(url[i + 2]) >= 0) {
      chemin += static_cast<char>(valeurHex(url[i + 1]) * 16 + valeurHex(url[i + 2]));
      // With the loop's own step this passes the whole escape, so decoded text is never decoded
      // again: "%2541" gives "%41".
      i += 2;
    } else {
      chemin += url[i];
    }
  }
  return chemin;
}

bool readPictureFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes) {
  return readRegularFile(path, kMaxPictureFileBytes, bytes) == 0;
}

// Replaces the previous reader without deleting it; null uninstalls.
void installPictureReader(PictureReader* reader) { gReader = reader; }
PictureReader* pictureReader() { return gReader; }

}  // namespace platform
