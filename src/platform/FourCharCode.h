// Four-character codes (types, identifiers, signatures): the 32-bit value whose most significant
// byte is the first character. The one definition used by the platform layer and by the system's
// code.
#pragma once

#include <cstdint>

namespace platform {

// fourCharCode("KF01") == 0x4B463031. The text must hold exactly four characters.
constexpr uint32_t fourCharCode(const char (&code)[5]) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

}  // namespace platform
