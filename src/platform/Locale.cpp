// The locale source: the environment's separators and date order, read through locale objects
// (newlocale / nl_langinfo_l) so that the process's own C locale, which the files' numbers rely
// on, is never changed. The answers are read once and kept until resetLocale().
#include "platform/Locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/Text.h"

namespace platform {

namespace {

std::optional<LocaleInfo> gOverride;
std::optional<LocaleInfo> gEnvironment;

// The locale name the environment gives one category, as setlocale(category, "") would take it.
std::string environmentName(const char* categoryVariable) {
  for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return {};
}

// True for names that choose no user preference: none, "C", "POSIX" and the C locale in UTF-8.
bool namesNoPreference(const std::string& name) {
  return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

class LocaleObject {
 public:
  LocaleObject(int mask, const std::string& name)
      : loc_(newlocale(mask, name.c_str(), locale_t{})) {}
  ~LocaleObject() {
    if (loc_ != locale_t{}) freelocale(loc_);
  }
  LocaleObject(const LocaleObject&) = delete;
  LocaleObject& operator=(const LocaleObject&) = delete;
  bool valid() const { return loc_ != locale_t{}; }
  std::string_view item(nl_item what) const {
    const char* text = nl_langinfo_l(what, loc_);
    return text != nullptr ? std::string_view(text) : std::string_view();
  }

 private:
  locale_t loc_;
};

// One separator character of the locale, as a Mac Roman byte; `fallback` when it has none or it is
// not a single character with a Mac Roman form. Space-like separators become the no-break space.
char separatorByte(std::string_view text, bool utf8, char fallback) {
  if (text.empty()) return fallback;
  if (utf8) {
    // Narrow no-break, thin and no-break spaces: Mac Roman has only the no-break space.
    if (text == "\xE2\x80\xAF" || text == "\xE2\x80\x89" || text == "\xC2\xA0") return '\xCA';
    bool exact = false;
    const std::string mac = utf8ToMacRoman(text, &exact);
    return exact && mac.size() == 1 ? mac[0] : fallback;
  }
  // Other code sets: the ISO-8859 family keeps ASCII and the no-break space at 0xA0.
  if (text.size() != 1) return fallback;
  const unsigned char byte = static_cast<unsigned char>(text[0]);
  if (byte == 0xA0) return '\xCA';
  return byte < 0x80 ? static_cast<char>(byte) : fallback;
}

bool isUtf8CodeSet(std::string_view codeset) {
  return codeset == "UTF-8" || codeset == "utf8" || codeset == "UTF8" || codeset == "utf-8";
}

}  // namespace

DateOrder dateOrderFromFormat(std::string_view format) {
  int day = -1, month = -1, year = -1;
  auto mark = [](int& slot, int position) {
    if (slot < 0) slot = position;
  };
  int position = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    ++i;
    // Flags, width and the E / O modifiers of a conversion.
    while (i < format.size() && (format[i] == '_' || format[i] == '-' || format[i] == '0' ||
                                 format[i] == '^' || format[i] == '#' || format[i] == 'E' ||
                                 format[i] == 'O' || (format[i] >= '1' && format[i] <= '9'))) {
      ++i;
    }
    if (i >= format.size()) break;
    switch (format[i]) {
      case 'd':
      case 'e': mark(day, position++); break;
      case 'm':
      case 'b':
      case 'B':
      case 'h': mark(month, position++); break;
      case 'y':
      case 'Y':
      case 'C':
      case 'G':
      case 'g': mark(year, position++); break;
      case 'D':  // %m/%d/%y
        mark(month, position++);
        mark(day, position++);
        mark(year, position++);
        break;
      case 'F':  // %Y-%m-%d
        mark(year, position++);
        mark(month, position++);
        mark(day, position++);
        break;
      default: break;
    }
  }
  if (day < 0 || month < 0 || year < 0) return kFallbackLocale.dateOrder;
  if (year < day && year < month) return DateOrder::YearMonthDay;
  return day < month ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
}

LocaleInfo localeFromEnvironment() {
  LocaleInfo info = kFallbackLocale;

  const std::string numericName = environmentName("LC_NUMERIC");
  if (!namesNoPreference(numericName)) {
    LocaleObject numeric(LC_NUMERIC_MASK | LC_CTYPE_MASK, numericName);
    if (numeric.valid()) {
      const bool utf8 = isUtf8CodeSet(numeric.item(CODESET));
      info.decimalSeparator =
          separatorByte(numeric.item(RADIXCHAR), utf8, kFallbackLocale.decimalSeparator);
      // A locale without a thousands separator (or with the decimal one) still needs one that
      // differs from the decimal separator.
      const char otherThanDecimal = info.decimalSeparator == ',' ? '.' : ',';
      info.thousandsSeparator = separatorByte(numeric.item(THOUSEP), utf8, otherThanDecimal);
      if (info.thousandsSeparator == info.decimalSeparator)
        info.thousandsSeparator = otherThanDecimal;
    }
  }

  const std::string timeName = environmentName("LC_TIME");
  if (!namesNoPreference(timeName)) {
    LocaleObject time(LC_TIME_MASK, timeName);
    if (time.valid()) info.dateOrder = dateOrderFromFormat(time.item(D_FMT));
  }
  return info;
}

const LocaleInfo& currentLocale() {
  if (gOverride) return *gOverride;
  if (!gEnvironment) gEnvironment = localeFromEnvironment();
  return *gEnvironment;
}

void setLocaleForTesting(const LocaleInfo& info) { gOverride = info; }

void resetLocale() {
  gOverride.reset();
  gEnvironment.reset();
}

ScopedLocale::ScopedLocale(const LocaleInfo& info)
    : hadOverride_(gOverride.has_value()), previous_(gOverride.value_or(kFallbackLocale)) {
  gOverride = info;
}

ScopedLocale::~ScopedLocale() {
  if (hadOverride_) {
    gOverride = previous_;
  } else {
    gOverride.reset();
  }
}

locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

ScopedCNumbers::ScopedCNumbers() : previous_(uselocale(cLocale())) {}

ScopedCNumbers::~ScopedCNumbers() { uselocale(previous_); }

}  // namespace platform
