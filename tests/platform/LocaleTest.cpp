// The locale source: date orders read from date formats, the environment's answers (with real
// locales compiled into the test's own folder when the system can), the fallback answers, and the
// answers set for testing.
#include <gtest/gtest.h>

#include "platform/Locale.h"
#include "support/ScopedEnv.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace platform;

namespace {

using kivtest::ScopedEnv;

// Takes out each variable that could decide the answer before a test sets its own: LC_ALL and the
// LC_ categories outrank LANG, so one inherited from the user's shell would hide the LANG under
// test.
void clearLocaleVariables(ScopedEnv& env) {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LANG", "LOCPATH"})
    env.set(name, nullptr);
}

}  // namespace

TEST(Locale, DateOrderOfDateFormats) {
  struct Case {
    const char* format;
    DateOrder order;
  };
  // Flags and modifiers between the percent sign and the letter ("%-d", "%Ey") must not hide the
  // field, "%D" and "%F" stand for whole dates (%m/%d/%y and %Y-%m-%d), and the lone percent sign
  // ending the last format must not be read past.
  const Case cases[] = {
      {"%d/%m/%Y", DateOrder::DayMonthYear},
      {"%d.%m.%Y", DateOrder::DayMonthYear},
      {"%-d/%-m/%y", DateOrder::DayMonthYear},
      {"%e %b %Y", DateOrder::DayMonthYear},
      {"%m/%d/%y", DateOrder::MonthDayYear},
      {"%D", DateOrder::MonthDayYear},
      {"%Y-%m-%d", DateOrder::YearMonthDay},
      {"%F", DateOrder::YearMonthDay},
      {"%Ey\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", DateOrder::YearMonthDay},
      {"%%d %m/%d/%Y", DateOrder::MonthDayYear},  // "%%" is a percent sign, not a day
      // Not a full date: the fallback order.
      {"", DateOrder::DayMonthYear},
      {"%H:%M", DateOrder::DayMonthYear},
      {"%m/%Y", DateOrder::DayMonthYear},
      {"%m/%d/%", DateOrder::DayMonthYear},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dateOrderFromFormat(c.format), c.order) << c.format;
  }
}

TEST(Locale, EnvironmentWithoutAUserLocaleGivesTheFallbackAnswers) {
  ScopedEnv env;
  // A null name leaves LANG unset; the last name is well formed, but no such locale is installed.
  const char* const names[] = {nullptr, "C", "POSIX", "C.UTF-8", "xx_NOWHERE.UTF-8"};
  for (const char* name : names) {
    clearLocaleVariables(env);
    env.set("LANG", name);
    EXPECT_EQ(localeFromEnvironment(), kFallbackLocale) << (name ? name : "(unset)");
  }
}

// Real locales, compiled from the system's locale sources into the test's own folder. Skipped
// where those sources or localedef are missing.
class EnvironmentLocale : public testing::Test {
 protected:
  // Runs once for the whole suite, as compiling locales is slow. If either one fails to compile,
  // all tests of the fixture are skipped.
  static void SetUpTestSuite() {
    // The process id keeps test programs running at the same time out of each other's folder.
    folder_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("kiv-locale-" + std::to_string(getpid())));
    std::filesystem::create_directories(*folder_);
    for (const char* name : {"fr_FR", "en_US"}) {
      // The output folder bears the very name that LANG will hold, "fr_FR.UTF-8" for one, since
      // that is what the C library looks for under LOCPATH. The quotes keep a path with spaces in
      // one piece.
      const std::string command = "localedef -i " + std::string(name) + " -f UTF-8 '" +
                                  (*folder_ / (std::string(name) + ".UTF-8")).string() +
                                  "' >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0) available_ = false;
    }
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    // The error_code form does not throw, so a failed removal cannot upset the end of the suite.
    std::filesystem::remove_all(*folder_, ec);
    delete folder_;
  }
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // The C library keeps a small copy of LOCPATH for each locale it loads from there.
    __lsan_disable();
#endif
    if (!available_) GTEST_SKIP() << "cannot compile test locales here";
    clearLocaleVariables(env_);
    env_.set("KIV_HOME", folder_->c_str());
    env_.set("LOCPATH", folder_->c_str());
  }
  void TearDown() override {
#if defined(__SANITIZE_ADDRESS__)
    // GoogleTest calls TearDown even after a skip in SetUp, so the disable made there is matched
    // on that path too.
    __lsan_enable();
#endif
  }

  static std::filesystem::path* folder_;
  static bool available_;
  ScopedEnv env_;
};

std::filesystem::path* EnvironmentLocale::folder_ = nullptr;
bool EnvironmentLocale::available_ = true;

TEST_F(EnvironmentLocale, SeparatorsAndDateOrderComeFromTheLocale) {
  // The separator takes several bytes in UTF-8 but is expected as one, 0xCA, the no-break space of
  // Mac Roman.
  env_.set("LANG", "fr_FR.UTF-8");
  // French: decimal comma, the narrow no-break space between thousands, day first.
  EXPECT_EQ(localeFromEnvironment(), (LocaleInfo{',', '\xCA', DateOrder::DayMonthYear}));

  env_.set("LANG", "en_US.UTF-8");
  EXPECT_EQ(localeFromEnvironment(), (LocaleInfo{'.', ',', DateOrder::MonthDayYear}));
}

TEST_F(EnvironmentLocale, CategoriesAreReadSeparatelyAndLcAllWins) {
  env_.set("LANG", "en_US.UTF-8");
  env_.set("LC_NUMERIC", "fr_FR.UTF-8");
  EXPECT_EQ(localeFromEnvironment(), (LocaleInfo{',', '\xCA', DateOrder::MonthDayYear}));

  // The C locale's own date format is "%m/%d/%y", which would read as month first; day first is
  // expected, so a category set to "C" must give the fallback order instead.
  env_.set("LC_TIME", "C");
  EXPECT_EQ(localeFromEnvironment(), (LocaleInfo{',', '\xCA', DateOrder::DayMonthYear}));

  env_.set("LC_ALL", "en_US.UTF-8");
  EXPECT_EQ(localeFromEnvironment(), (LocaleInfo{'.', ',', DateOrder::MonthDayYear}));
}

TEST_F(EnvironmentLocale, ReadingTheLocaleLeavesTheProcessInTheCLocale) {
  env_.set("LANG", "fr_FR.UTF-8");
  // Drops any answer held from before, so that currentLocale() takes the French one from the
  // environment.
  resetLocale();
  EXPECT_EQ(currentLocale().decimalSeparator, ',');
  char text[16];
  // snprintf follows the process's locale: had the reading left French in force, this would give
  // "2,5".
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  EXPECT_STREQ(text, "2.5");
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  resetLocale();
}

TEST(Locale, AnswersSetForTestingOverrideAndNestAndReset) {
  ScopedEnv env;
  clearLocaleVariables(env);
  resetLocale();
  EXPECT_EQ(currentLocale(), kFallbackLocale);

  const LocaleInfo french{',', '\xCA', DateOrder::DayMonthYear};
  const LocaleInfo us{'.', ',', DateOrder::MonthDayYear};
  {
    ScopedLocale outer(french);
    EXPECT_EQ(currentLocale(), french);
    {
      ScopedLocale inner(us);
      EXPECT_EQ(currentLocale(), us);
    }
    // The end of the inner scope brings back the outer answer, not the environment's.
    EXPECT_EQ(currentLocale(), french);
  }
  EXPECT_EQ(currentLocale(), kFallbackLocale);

  // Unlike ScopedLocale this has no scope to end it; the override holds until resetLocale().
  setLocaleForTesting(us);
  EXPECT_EQ(currentLocale(), us);
  resetLocale();
  EXPECT_EQ(currentLocale(), kFallbackLocale);
}
