// Files and folders on std::filesystem: where the preferences folder and the application are, and
// the mapping of colon names to paths. The mapping is purely lexical: it never looks at the disk,
// so a name maps the same way whether or not its file exists yet.
#include "platform/Files.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/FileAccess.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// ---- Preferences folder ----------------------------------------------------------------------

struct PreferencesState {
  fs::path candidate;  // the folder the environment named last time
  bool known = false;  // candidate has been tried
  fs::path folder;     // candidate once it exists, else empty
  std::string error;   // why it could not be made
  bool errorTaken = false;
};

PreferencesState gPreferences;

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string homeFolder() {
  std::string home = environmentValue("HOME");
  if (!home.empty()) return home;
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

// The folder the environment names (not yet checked); empty when there is none at all.
fs::path preferencesCandidate() {
  const std::string own = environmentValue("KIV_HOME");
  if (!own.empty()) return fs::path(own);
  const std::string config = environmentValue("XDG_CONFIG_HOME");
  // Relative values of XDG_CONFIG_HOME are to be ignored.
  if (!config.empty() && config[0] == '/') return fs::path(config) / "KiV";
  const std::string home = homeFolder();
  if (!home.empty()) return fs::path(home) / ".config" / "KiV";
  return {};
}

// ---- Application folder ----------------------------------------------------------------------

fs::path gApplicationFolderForTesting;

// ---- Colon names -----------------------------------------------------------------------------

// A folder being walked: a root or a relative start, then its components (UTF-8). A relative walk
// may begin with ".." components.
struct Walk {
  bool absolute = false;
  std::vector<std::string> parts;

  bool climb() {
    if (!parts.empty() && parts.back() != "..") {
      parts.pop_back();
      return true;
    }
    if (absolute) return false;  // above the root
    parts.emplace_back("..");
    return true;
  }

  fs::path toPath(bool folder) const {
    fs::path out = absolute ? fs::path("/") : fs::path();
    for (const std::string& part : parts) out /= part;
    if (!absolute && parts.empty()) out = ".";
    if (folder && !parts.empty()) out /= "";
    return out.lexically_normal();
  }
};

Walk walkFrom(const fs::path& folder) {
  Walk walk;
  const fs::path normal = folder.lexically_normal();
  walk.absolute = normal.is_absolute();
  for (const fs::path& part : normal.relative_path()) {
    const std::string text = part.string();
    if (text.empty() || text == ".") continue;
    walk.parts.push_back(text);
  }
  return walk;
}

bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// ':' and '/' trade places between a colon component and a Linux file name.
std::string swapColonAndSlash(std::string text) {
  for (char& c : text) {
    if (c == ':') {
      c = '/';
    } else if (c == '/') {
      c = ':';
    }
  }
  return text;
}

// A colon component (Mac Roman, or the byte form) as a Linux file name (UTF-8); nothing for "."
// and "..".
std::optional<std::string> componentToName(std::string_view component) {
  std::string name;
  if (!component.empty() && component[0] == kByteFormMark)
    name = swapColonAndSlash(std::string(component.substr(1)));
  else
    name = macRomanToUtf8(swapColonAndSlash(std::string(component)));
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  return name;
}

// The Mac Roman form when it gives the name back exactly and cannot be taken for the byte form;
// otherwise the byte form.
std::string nameToComponent(const std::string& name, bool* exact) {
  bool converted = true;
  const std::string macRoman = utf8ToMacRoman(name, &converted);
  if (converted && (macRoman.empty() || macRoman[0] != kByteFormMark) &&
      macRomanToUtf8(macRoman) == name)
    return swapColonAndSlash(macRoman);
  if (exact != nullptr) *exact = false;
  return kByteFormMark + swapColonAndSlash(name);
}

}  // namespace

namespace {

// The preferences folder is used only when it is this user's alone: a folder of another user's, or
// one that others may write, could hold their links at the names of the program's files.
fs::path checkedPreferencesFolder(PreferencesState& state, const fs::path& folder) {
  const std::string reason = foreignFolderReason(folder);
  if (reason.empty()) {
    state.folder = folder;
    return state.folder;
  }
  state.folder.clear();
  if (state.error.empty())
    state.error = "The preferences folder \"" + folder.string() + "\" is not used: " + reason +
                  ". Preferences are neither read nor saved until it is a folder of your own "
                  "that only you may write.";
  return {};
}

}  // namespace

fs::path preferencesFolder() {
  const fs::path candidate = preferencesCandidate();
  PreferencesState& state = gPreferences;
  if (!state.known || candidate != state.candidate) {
    state = PreferencesState{};
    state.candidate = candidate;
    state.known = true;
  }
  if (candidate.empty()) {
    if (state.error.empty()) {
      state.error =
          "The preferences folder cannot be found: neither KIV_HOME, XDG_CONFIG_HOME nor "
          "a home folder is set.";
    }
    return {};
  }
  // Checked on every call: a folder removed while the program runs is made again.
  std::error_code ec;
  const fs::path absolute = fs::absolute(candidate, ec);
  const fs::path folder = ec ? candidate : absolute.lexically_normal();
  if (fs::is_directory(folder, ec)) return checkedPreferencesFolder(state, folder);
  // The program's own folder, private to the user as the XDG base directories are.
  ec.clear();
  const int made = createPrivateFolders(folder);
  if (made != 0) ec = std::error_code(made, std::generic_category());
  if (!ec && fs::is_directory(folder, ec)) return checkedPreferencesFolder(state, folder);
  state.folder.clear();
  if (state.error.empty()) {
    const std::string reason = ec ? ec.message() : std::string("a file of that name is in the way");
    state.error =
        "The preferences folder \"" + folder.string() + "\" cannot be created: " + reason + ".";
  }
  return {};
}

std::string takePreferencesFolderError() {
  PreferencesState& state = gPreferences;
  if (state.error.empty() || state.errorTaken) return {};
  state.errorTaken = true;
  return state.error;
}

fs::path applicationFolder() {
  if (!gApplicationFolderForTesting.empty()) return gApplicationFolderForTesting;
  static const fs::path executableFolder = [] {
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : executable.parent_path();
  }();
  return executableFolder;
}

void setApplicationFolderForTesting(const fs::path& folder) {
  gApplicationFolderForTesting = folder.empty() ? fs::path() : folder.lexically_normal();
}

bool isRelativeColonName(std::string_view name) {
  return !name.empty() && (name[0] == kColon || name.find(kColon) == std::string_view::npos);
}

namespace {
std::atomic<uint64_t> gColonNameResolutions{0};
}  // namespace

uint64_t colonNameResolutions() { return gColonNameResolutions.load(std::memory_order_relaxed); }

std::optional<fs::path> colonNameToPath(std::string_view name, const fs::path& baseFolder) {
  gColonNameResolutions.fetch_add(1, std::memory_order_relaxed);
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;

  Walk walk;
  size_t i = 0;
  if (isRelativeColonName(name)) {
    walk = walkFrom(baseFolder);
    if (name[0] != kColon) {  // one component, no ':' at all
      const std::optional<std::string> part = componentToName(name);
      if (!part) return std::nullopt;
      walk.parts.push_back(*part);
      return walk.toPath(false);
    }
  } else {
    const size_t colon = name.find(kColon);
    if (!sameIgnoringAsciiCase(name.substr(0, colon), kRootVolumeName)) return std::nullopt;
    walk.absolute = true;
    i = colon;
  }

  // From here: a run of colons, a component, a run of colons, ... The first colon of each run
  // separates; each further one climbs a folder. A run at the very end marks a folder.
  // A name that is only its start (":" or "Root:") is the start folder itself.
  bool folder = false;
  bool moved = false;
  while (i < name.size()) {
    size_t run = 0;
    while (i < name.size() && name[i] == kColon) {
      ++run;
      ++i;
    }
    for (size_t k = 1; k < run; ++k) {
      if (!walk.climb()) return std::nullopt;
      moved = true;
    }
    if (i == name.size()) {
      folder = moved;
      break;
    }
    moved = true;
    size_t end = name.find(kColon, i);
    if (end == std::string_view::npos) end = name.size();
    const std::optional<std::string> part = componentToName(name.substr(i, end - i));
    if (!part) return std::nullopt;
    walk.parts.push_back(*part);
    i = end;
  }
  return walk.toPath(folder);
}

std::string pathToColonName(const fs::path& path, bool* exact) {
  if (exact != nullptr) *exact = true;
  if (path.empty()) return {};
  const fs::path normal = path.lexically_normal();
  const bool folder = !normal.has_filename() && normal.has_relative_path();

  std::string out;
  if (normal.is_absolute()) {
    out.append(kRootVolumeName);
    out += kColon;
  } else {
    out += kColon;
  }
  bool first = true;
  bool endsWithClimb = false;
  for (const fs::path& part : normal.relative_path()) {
    const std::string text = part.string();
    if (text.empty() || text == ".") continue;
    if (text == "..") {  // only leading ones remain in a normal relative path
      out += kColon;
      endsWithClimb = true;
      continue;
    }
    if (!first) out += kColon;
    out += nameToComponent(text, exact);
    first = false;
    endsWithClimb = false;
  }
  if (folder && !first && !endsWithClimb) out += kColon;
  return out;
}

namespace {
// The name with each component in byte form given by `show` (which takes its Linux name).
template <typename Show>
std::string showComponents(std::string_view name, Show show) {
  std::string out;
  size_t i = 0;
  while (i <= name.size()) {
    size_t end = name.find(kColon, i);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view component = name.substr(i, end - i);
    if (!component.empty() && component[0] == kByteFormMark)
      out += show(swapColonAndSlash(std::string(component.substr(1))));
    else
      out += component;
    if (end == name.size()) break;
    out += kColon;
    i = end + 1;
  }
  return out;
}
}  // namespace

std::string colonNameForDisplay(std::string_view name) {
  return showComponents(name, [](const std::string& linuxName) { return shownName(linuxName); });
}

std::string colonNameForOlderReaders(std::string_view name) {
  return showComponents(name, [](const std::string& linuxName) {
    return swapColonAndSlash(utf8ToMacRoman(linuxName));
  });
}

std::string fileNameForDisplay(const fs::path& path) {
  return shownName(path.filename().string());
}

namespace {
// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool isUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (i + n >= text.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if (d < (k == 1 ? low : 0x80) || d > (k == 1 ? high : 0xBF)) return false;
    }
    i += n + 1;
  }
  return true;
}

// Each component of a colon name (the runs of ':' kept) through `change`.
template <typename Change>
std::string changeComponents(std::string_view name, Change change) {
  std::string out;
  size_t i = 0;
  while (i <= name.size()) {
    size_t end = name.find(kColon, i);
    if (end == std::string_view::npos) end = name.size();
    if (end > i) out += change(name.substr(i, end - i));
    if (end == name.size()) break;
    out += kColon;
    i = end + 1;
  }
  return out;
}
}  // namespace

std::string colonNameToText(std::string_view name) {
  return changeComponents(name, [](std::string_view component) {
    if (component[0] == kByteFormMark) return std::string(component.substr(1));
    return macRomanToUtf8(component);
  });
}

std::optional<std::string> colonNameFromText(std::string_view text) {
  if (!isUtf8(text)) return std::nullopt;
  return changeComponents(text, [](std::string_view component) {
    return nameToComponent(swapColonAndSlash(std::string(component)), nullptr);
  });
}

std::string folderForDisplay(const fs::path& path) {
  return shownName(path.lexically_normal().parent_path().string());
}

std::string fileNameAndFolderForDisplay(const fs::path& path) {
  const std::string dossier = folderForDisplay(path);
  std::string out = fileNameForDisplay(path);
  if (!dossier.empty()) out += " " + shownName("\u2014") + " " + dossier;
  return out;
}

namespace {
// The folders that hold a file, nearest first, the root last ("/"); none for a bare name.
std::vector<std::string> enclosingFolders(const fs::path& path) {
  std::vector<std::string> dossiers;
  fs::path p = path.lexically_normal().parent_path();
  if (p.empty()) return dossiers;
  for (; !p.empty() && p.has_relative_path(); p = p.parent_path())
    dossiers.push_back(p.filename().string());
  if (!p.empty()) dossiers.push_back(p.string());
  return dossiers;
}
}  // namespace

std::string distinguishingFolders(const fs::path& path, const std::vector<fs::path>& others) {
  const std::vector<std::string> mine = enclosingFolders(path);
  if (others.empty() || mine.empty()) return {};
  std::vector<std::vector<std::string>> theirs;
  for (const fs::path& other : others) theirs.push_back(enclosingFolders(other));
  size_t n = 1;
  for (; n < mine.size(); ++n) {
    const bool distinct = std::all_of(theirs.begin(), theirs.end(), [&](const auto& t) {
      return t.size() < n || !std::equal(mine.begin(), mine.begin() + n, t.begin());
    });
    if (distinct) break;
  }
  std::string out;
  for (size_t i = n; i-- > 0;) {
    if (!out.empty() && out.back() != '/') out += '/';
    out += mine[i];
  }
  return out;
}

std::optional<std::string> pathToRelativeColonName(const fs::path& path, const fs::path& baseFolder,
                                                   bool* exact) {
  if (exact != nullptr) *exact = true;
  const fs::path target = path.lexically_normal();
  const fs::path base = baseFolder.lexically_normal();
  if (target.empty() || target.is_absolute() != base.is_absolute()) return std::nullopt;
  const fs::path relative = target.lexically_relative(base);
  if (relative.empty()) return std::nullopt;
  std::string out = pathToColonName(relative, exact);
  const bool folder = !target.has_filename() && target.has_relative_path();
  if (folder && out.back() != kColon) out += kColon;
  return out;
}

std::optional<std::filesystem::path> preferencesPath(std::string_view colonName) {
  const std::filesystem::path folder = preferencesFolder();
  if (folder.empty()) return std::nullopt;
  constexpr std::string_view kOwnFolder = ":KiV:";
  if (colonName.substr(0, kOwnFolder.size()) == kOwnFolder)
    colonName.remove_prefix(kOwnFolder.size() - 1);
  return colonNameToPath(colonName, folder);
}

}  // namespace platform
