// Mac Roman <-> UTF-8 / UTF-16 through ICU's "macintosh" converter.
// One converter is opened per thread and kept; fallback mappings stay off, so only characters that
// come back unchanged are written as Mac Roman and everything else becomes '?'.
#include "platform/Text.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};

// The thread's converter. Failing to open it means ICU's data is missing: nothing can work then.
UConverter* macRomanConverter() {
  thread_local std::unique_ptr<UConverter, ConverterCloser> converter = [] {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* c = ucnv_open("macintosh", &status);
    if (U_FAILURE(status) || c == nullptr) {
      std::fprintf(stderr, "KiV: the Mac Roman text converter is missing (%s)\n",
                   u_errorName(status));
      std::abort();
    }
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(c, "?", 1, &status);
    ucnv_setFallback(c, false);
    return std::unique_ptr<UConverter, ConverterCloser>(c);
  }();
  ucnv_reset(converter.get());
  return converter.get();
}

// Counts the substitutions made while converting from Unicode, then lets ICU's standard
// substitution write the '?'.
struct CountingSubstitute {
  int32_t count = 0;
};

void countAndSubstitute(const void* context, UConverterFromUnicodeArgs* args, const UChar* units,
                        int32_t length, UChar32 codePoint, UConverterCallbackReason reason,
                        UErrorCode* status) {
  if (reason <= UCNV_IRREGULAR) {
    ++static_cast<CountingSubstitute*>(const_cast<void*>(context))->count;
  }
  UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, codePoint, reason, status);
}

std::string fromUtf16(std::u16string_view text, bool* exact) {
  std::string out;
  if (exact) *exact = true;
  if (text.empty()) return out;
  UConverter* c = macRomanConverter();
  CountingSubstitute counter;
  UConverterFromUCallback oldAction = nullptr;
  const void* oldContext = nullptr;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setFromUCallBack(c, countAndSubstitute, &counter, &oldAction, &oldContext, &status);
  // One byte per code unit at most: Mac Roman is a single-byte set and a pair gives one '?'.
  out.resize(text.size());
  status = U_ZERO_ERROR;
  const int32_t n = ucnv_fromUChars(c, out.data(), static_cast<int32_t>(out.size()),
                                    reinterpret_cast<const UChar*>(text.data()),
                                    static_cast<int32_t>(text.size()), &status);
  UErrorCode restoreStatus = U_ZERO_ERROR;
  ucnv_setFromUCallBack(c, oldAction, oldContext, nullptr, nullptr, &restoreStatus);
  out.resize(U_SUCCESS(status) ? static_cast<size_t>(n) : 0);
  if (exact && (counter.count > 0 || U_FAILURE(status))) *exact = false;
  return out;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string wide(utf8.size(), u'\0');
  int32_t n = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()), &n,
                       utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  wide.resize(U_FAILURE(status) ? 0 : static_cast<size_t>(n));
  return wide;
}

std::string utf16ToUtf8(std::u16string_view wide) {
  std::string out;
  if (wide.empty()) return out;
  out.resize(wide.size() * 3);
  int32_t n = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &n,
                     reinterpret_cast<const UChar*>(wide.data()), static_cast<int32_t>(wide.size()),
                     0xFFFD, nullptr, &status);
  out.resize(U_FAILURE(status) ? 0 : static_cast<size_t>(n));
  return out;
}

}  // namespace

std::u16string macRomanToUtf16(std::string_view macRoman) {
  std::u16string out;
  if (macRoman.empty()) return out;
  // Every Mac Roman byte is one BMP character.
  out.resize(macRoman.size());
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = ucnv_toUChars(macRomanConverter(), reinterpret_cast<UChar*>(out.data()),
                                  static_cast<int32_t>(out.size()), macRoman.data(),
                                  static_cast<int32_t>(macRoman.size()), &status);
  out.resize(U_FAILURE(status) ? 0 : static_cast<size_t>(n));
  return out;
}

std::string macRomanToUtf8(std::string_view macRoman) {
  return utf16ToUtf8(macRomanToUtf16(macRoman));
}

std::string utf16ToMacRoman(std::u16string_view utf16) { return fromUtf16(utf16, nullptr); }

std::string utf16ToMacRoman(std::u16string_view utf16, bool* exact) {
  return fromUtf16(utf16, exact);
}

std::string utf8ToMacRoman(std::string_view utf8) { return utf8ToMacRoman(utf8, nullptr); }

std::string utf8ToMacRoman(std::string_view utf8, bool* exact) {
  if (exact) *exact = true;
  if (utf8.empty()) return {};
  // Malformed sequences become U+FFFD, which has no Mac Roman form and so turns into '?'.
  std::u16string wide(utf8.size(), u'\0');
  int32_t n = 0;
  int32_t substitutions = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(wide.data()), static_cast<int32_t>(wide.size()), &n,
                       utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, &substitutions,
                       &status);
  if (U_FAILURE(status)) {
    if (exact) *exact = false;
    return std::string(utf8.size(), '?');
  }
  wide.resize(static_cast<size_t>(n));
  bool converted = true;
  std::string out = fromUtf16(wide, &converted);
  if (exact) *exact = converted && substitutions == 0;
  return out;
}

std::string shownName(std::string_view utf8) {
  bool exact = true;
  std::string macRoman = utf8ToMacRoman(utf8, &exact);
  if (exact && macRomanToUtf8(macRoman) == utf8 &&
      macRoman.find_first_of(std::string{kShownStart, kShownEnd}) == std::string::npos)
    return macRoman;
  // Through UTF-16 and back: malformed bytes become U+FFFD, and so do control characters, which
  // would otherwise end the span early or show as nothing.
  std::u16string wide = utf8ToUtf16(utf8);
  for (char16_t& c : wide)
    if (c < 0x20 || c == 0x7F) c = 0xFFFD;
  return kShownStart + utf16ToUtf8(wide) + kShownEnd;
}

std::u16string shownTextToUtf16(std::string_view text) {
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = text.find(kShownStart, i);
    const size_t end = start == std::string_view::npos ? start : text.find(kShownEnd, start + 1);
    if (end == std::string_view::npos) {
      out += macRomanToUtf16(text.substr(i));
      break;
    }
    out += macRomanToUtf16(text.substr(i, start - i));
    out += utf8ToUtf16(text.substr(start + 1, end - start - 1));
    i = end + 1;
  }
  return out;
}

std::string shownTextToUtf8(std::string_view text) { return utf16ToUtf8(shownTextToUtf16(text)); }

}  // namespace platform
