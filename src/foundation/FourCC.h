// Four-character codes: the 32-bit value whose most significant byte is the first character.
// Files are little-endian, so a code written as a long shows its characters reversed on disk
// ('KF01' is the bytes "10FK"). Use this helper everywhere, never multi-character literals.
#pragma once

#include <cstdint>

#include "platform/FourCharCode.h"

// FourCC("KF01") == 0x4B463031. The text must hold exactly four characters.
constexpr uint32_t FourCC(const char (&code)[5]) { return platform::fourCharCode(code); }

static_assert(FourCC("KF01") == 0x4B463031u);
