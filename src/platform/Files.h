// Files and folders: the preferences folder where every file the program writes goes, the
// application folder, and the reversible mapping between the stored ':'-separated names and Linux
// paths. Names are Mac Roman bytes; paths are UTF-8.
//
// Colon names:
//   "Root:dir:file"  absolute: the first component is the volume; the one volume, kRootVolumeName
//                    (compared without regard to ASCII case), names the root "/".
//   ":dir:file"      relative to a base folder; "dir" alone (no ':') is the same as ":dir".
//   "::file"         each ':' after the first of a run climbs one folder: "::" is the base's
//   parent,
//                    ":a::b" is b beside a. Climbing above "/" is an error.
//   "Root:dir:"      a final ':' marks a folder; the path then ends with '/'.
// A '/' inside a colon component stands for a ':' inside the Linux file name and the other way
// round, so any Linux name (apart from "." and "..") passes both ways. Components "." and "..", and
// names holding a NUL, have no path.
// A Linux name that Mac Roman cannot give back exactly (Cyrillic, Polish, CJK, bytes that are not
// UTF-8) is stored in its byte form: kByteFormMark, then the name's own bytes (':' and '/' traded
// as above). Such a component never begins with the mark in Mac Roman, since a name whose Mac
// Roman form would begin with it takes the byte form too; so every Linux name round-trips.
// colonNameForDisplay shows a byte form to the user whole (a shown span, platform/Text.h);
// colonNameForOlderReaders gives the Mac Roman form with '?' that readers of the plain form see.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr char kColon = ':';
inline constexpr std::string_view kRootVolumeName = "Root";
// The first byte of a component in byte form: the Mac Roman apple sign, which no file name begins
// with.
inline constexpr char kByteFormMark = '\xF0';

// ---- Preferences folder ----------------------------------------------------------------------
// $KIV_HOME, else $XDG_CONFIG_HOME/KiV, else $HOME/.config/KiV (unset or empty variables are
// skipped); created with its parents on first use. The environment is consulted on every call, so a
// test that points $KIV_HOME elsewhere gets the new folder at once. When the folder cannot be
// created the answer is an empty path, and the reason is kept for takePreferencesFolderError().
std::filesystem::path preferencesFolder();

// The reason the preferences folder could not be created (UTF-8, for display), handed out once
// (empty afterwards, and empty when the folder is fine), so that the caller shows it a single time.
std::string takePreferencesFolderError();

// The path of a preference file's colon name. The system names its preference files inside its own
// folder of the preferences (":KiV:KiVUserApp.prf"); our preferences folder is that folder already,
// so a leading ":KiV" component is dropped and the rest is taken inside it. Empty when there is no
// preferences folder or the name has no path.
std::optional<std::filesystem::path> preferencesPath(std::string_view colonName);

// ---- Application folder ----------------------------------------------------------------------
// The folder that holds the running executable (/proc/self/exe), or the one set for testing; empty
// when it cannot be found.
std::filesystem::path applicationFolder();
// Sets the answer of applicationFolder(); an empty path goes back to the executable's folder.
void setApplicationFolderForTesting(const std::filesystem::path& folder);

// ---- Colon names and paths -------------------------------------------------------------------
// True when the name is relative: it begins with ':' or holds no ':' at all.
bool isRelativeColonName(std::string_view name);

// The path of a colon name; relative names start from baseFolder (which may itself be relative).
// The result is lexically normal. No file system access.
std::optional<std::filesystem::path> colonNameToPath(std::string_view name,
                                                     const std::filesystem::path& baseFolder);
// How many colon names colonNameToPath has been asked to resolve in this run: callers that keep
// what a name gives (a library's kind of file) are checked by it.
uint64_t colonNameResolutions();

// The colon name of a path: absolute paths give "Root:..." and relative ones ":..." (with one more
// ':' for each leading ".."). A path ending with '/' gives a name ending with ':'. Empty for an
// empty path. `exact` (when given) is set to false when a component took the byte form.
std::string pathToColonName(const std::filesystem::path& path, bool* exact = nullptr);

// A colon name (a stored name) to show to the user: a shown text (Mac Roman, each component in
// byte form as a shown span that reaches the toolkit and UTF-8 files whole); the other components
// as they are. The one way a stored name reaches the user's eyes.
std::string colonNameForDisplay(std::string_view name);
// The last component of a Linux path as a shown text (the name a title or message gives a file).
std::string fileNameForDisplay(const std::filesystem::path& path);
// The Mac Roman form with '?' for what Mac Roman lacks: what a reader that knows no byte form
// shows of the name.
std::string colonNameForOlderReaders(std::string_view name);

// A colon name as UTF-8 text, for a text file that people read: each component as its Linux
// name (a ':' inside a name still stands as '/'); a name with bytes that are not UTF-8 keeps them.
std::string colonNameToText(std::string_view name);
// The colon name of such a text; nothing when the text is not UTF-8.
std::optional<std::string> colonNameFromText(std::string_view text);

// The folder that holds a file, as a shown text: its Linux path ("/home/ann/Библиотека").
std::string folderForDisplay(const std::filesystem::path& path);
// A file as the user is told of it (a shown text): its name, then " — " and its folder
// ("Стол.kiv — /home/ann/Библиотека").
std::string fileNameAndFolderForDisplay(const std::filesystem::path& path);
// What tells a file apart from others of the same name (their paths): the fewest folders nearest
// to it that no other shares ("plans", then "a/plans"; the root shows as "/"). Empty when there is
// no other, or when its own folder is unknown (a bare name). UTF-8.
std::string distinguishingFolders(const std::filesystem::path& path,
                                  const std::vector<std::filesystem::path>& others);

// The relative colon name that leads from baseFolder to path (":" when they are the same folder,
// "::x" for x beside the base). Empty when one is absolute and the other is not.
std::optional<std::string> pathToRelativeColonName(const std::filesystem::path& path,
                                                   const std::filesystem::path& baseFolder,
                                                   bool* exact = nullptr);

}  // namespace platform
