// Texts crossing the Qt boundary: the system's Mac Roman bytes to QString and back.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "platform/Text.h"

namespace platform {

// Names in shown spans (platform/Text.h) arrive whole.
inline QString toQString(std::string_view macRoman) {
  const std::u16string utf16 = shownTextToUtf16(macRoman);
  return QString(reinterpret_cast<const QChar*>(utf16.data()),
                 static_cast<qsizetype>(utf16.size()));
}

inline std::string toMacRoman(const QString& text) {
  return utf16ToMacRoman(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                             static_cast<size_t>(text.size())));
}

}  // namespace platform
