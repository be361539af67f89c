// Shared by the typed-value tests: the two decimal-separator locales, and a value's text shown
// into a pre-filled buffer or typed in from a writable copy (the reading may rewrite its text).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/EValue.h"
#include "platform/Locale.h"

inline constexpr platform::LocaleInfo kPoint{'.', ',', platform::DateOrder::DayMonthYear};
inline constexpr platform::LocaleInfo kVirgule{',', '.', platform::DateOrder::DayMonthYear};

template <class V>
std::string Texte(V& v) {
  char out[kTailleTexteValeur] = "untouched";
  v.Get(out);
  return out;
}

template <class V>
int32_t Lire(V& v, const char* texte) {
  char tampon[256];
  std::snprintf(tampon, sizeof tampon, "%s", texte);
  return v.SetStr(tampon);
}
