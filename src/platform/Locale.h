// The one source of locale answers for the whole program: decimal and thousands separators and the
// order of day, month and year in a short date. By default it reads the user's environment locale
// (LC_NUMERIC and LC_TIME) without touching the process's C locale; tests set their own answers.
#pragma once

#include <locale.h>

#include <string_view>

namespace platform {

enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };

struct LocaleInfo {
  char decimalSeparator;  // a Mac Roman byte
  char
      thousandsSeparator;  // a Mac Roman byte (0xCA, the no-break space, for space-like separators)
  DateOrder dateOrder;

  friend bool operator==(const LocaleInfo&, const LocaleInfo&) = default;
};

// Answers used when the environment names no locale (unset, "C" or "POSIX") or one that is not
// installed: '.', ',' and day-month-year.
inline constexpr LocaleInfo kFallbackLocale{'.', ',', DateOrder::DayMonthYear};

// The answers in force: those set for testing, else the environment's (read once).
const LocaleInfo& currentLocale();

// Reads the environment now (LC_ALL, then LC_NUMERIC / LC_TIME, then LANG), category by category;
// a category that names no usable locale keeps the fallback answers.
LocaleInfo localeFromEnvironment();

// The date order of a strftime date format such as "%d/%m/%Y" or "%D"; the fallback order when the
// format does not hold a day, a month and a year.
DateOrder dateOrderFromFormat(std::string_view format);

// Replaces the environment's answers until resetLocale().
void setLocaleForTesting(const LocaleInfo& info);
// Drops any answers set for testing and reads the environment again on the next question.
void resetLocale();

// Sets answers for the life of a test scope and puts back what was in force before.
class ScopedLocale {
 public:
  explicit ScopedLocale(const LocaleInfo& info);
  ~ScopedLocale();
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  bool hadOverride_;
  LocaleInfo previous_;
};

// The C locale, made once: numbers written to or read from files use it whatever the user's locale
// (strtod_l, or a ScopedCNumbers around printf-style formatting).
locale_t cLocale();

// The C locale in force on this thread for the life of the scope, for the C library's formatting
// and reading of numbers; the thread's locale before it is put back.
class ScopedCNumbers {
 public:
  ScopedCNumbers();
  ~ScopedCNumbers();
  ScopedCNumbers(const ScopedCNumbers&) = delete;
  ScopedCNumbers& operator=(const ScopedCNumbers&) = delete;

 private:
  locale_t previous_;
};

}  // namespace platform
