// The sanitizers' option that names the leak suppressions, for the programs the tests start: the
// path in the quote it does not hold, since a clone's folder may hold an apostrophe.
#pragma once

#include <string>

inline std::string OptionsFuites() {
  const std::string chemin = KIV_LSAN_SUPPRESSIONS;
  const char guillemet = chemin.find('\'') == std::string::npos ? '\'' : '"';
  return std::string("suppressions=") + guillemet + chemin + guillemet;
}
