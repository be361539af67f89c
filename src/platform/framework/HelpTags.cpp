// Help tags: the sources of the views' short texts.
#include "platform/framework/HelpTags.h"

#include <vector>

namespace platform {

namespace {
std::vector<HelpTextSource>& sources() {
  static std::vector<HelpTextSource> all;
  return all;
}
}  // namespace

void addHelpTextSource(HelpTextSource source) { sources().push_back(std::move(source)); }

void clearHelpTextSources() { sources().clear(); }

std::string helpTextFor(const View& view) {
  for (const HelpTextSource& s : sources())
    if (std::string text = s(view); !text.empty()) return text;
  return {};
}

}  // namespace platform
