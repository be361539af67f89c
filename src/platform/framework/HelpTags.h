// Help tags: the short text a view shows beside the pointer when it rests on it. The library that
// owns a kind of view installs the source of its texts; the back end asks for the view under the
// pointer.
#pragma once

#include <functional>
#include <string>

namespace platform {

class View;

// Answers the help text of a view; empty for none.
using HelpTextSource = std::function<std::string(const View& view)>;

// Sources are asked in the order they were added; the first non-empty text wins.
void addHelpTextSource(HelpTextSource source);
void clearHelpTextSources();
// The help text of `view` (UTF-8); empty when no source has one.
std::string helpTextFor(const View& view);

}  // namespace platform
