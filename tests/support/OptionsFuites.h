// The sanitizers' option that names the leak suppressions, for the programs the tests start: the
// path in the quote it does not hold, since a clone's folder may hold an apostrophe.
#pragma once

#include <string>

inline std::string OptionsFuites() {
  const std::string chemin = KIV_LSAN_SUPPRESSIONS;
  const char guillemet = chemin.find('\'') == std::string::npos ? '\'' : '"';
  // Appended in place: GCC 12 with optimisation reads the move out of a temporary `a + b` as a copy
  // past its small buffer, and -Werror stops the build on it.
  std::string options = "suppressions=";
  options += guillemet;
  options += chemin;
  options += guillemet;
  return options;
}
