// The resource bundle: menus, view templates, message lists, colour table, patterns, cursors,
// pictures, sounds and version, read once from the JSON files of the `resources` folder and asked
// for by type and number. Texts are handed out as Mac Roman bytes, as the records keep them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// 'STR#': a numbered list of texts.
struct StringList {
  int16_t id = 0;
  std::vector<std::string> strings;  // Mac Roman bytes

  int16_t count() const { return static_cast<int16_t>(strings.size()); }
  // Text number `index`, counted from 1; an empty text when the list has no such entry.
  const std::string& at(int32_t index) const;
};

// Modifier marks of a menu item's key equivalent (the command key itself is implied).
enum MenuModifier : uint8_t {
  kMenuShift = 0x01,
  kMenuOption = 0x02,
  kMenuControl = 0x04,
};

struct MenuItem {
  std::string text;     // Mac Roman bytes; empty for a separator
  int32_t command = 0;  // command number sent when the item is chosen; 0 for none
  char key = 0;         // key equivalent, an upper-case letter or other ASCII character; 0 for none
  uint8_t modifiers = 0;  // MenuModifier bits added to the key equivalent
  bool separator = false;
  bool enabled = true;
  int16_t submenu = 0;  // number of the 'MENU' shown as this item's submenu; 0 for none
};

// 'MENU': one menu.
struct Menu {
  int16_t id = 0;
  std::string title;  // Mac Roman bytes
  std::vector<MenuItem> items;
};

// 'MBAR': the menus of a menu bar, left to right, by 'MENU' number.
struct MenuBar {
  int16_t id = 0;
  std::vector<int16_t> menus;
};

// One setting of a view template: an integer (booleans are 0/1) or a Mac Roman text.
using ViewSetting = std::variant<int32_t, std::string>;

struct ViewFrame {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// One view of a 'View' template and the views it contains.
struct ViewNode {
  uint32_t identifier = 0;  // four-character code; 0 when the view has none
  uint32_t signature = 0;   // four-character class signature
  ViewFrame frame;          // in the coordinates of the containing view
  std::map<std::string, ViewSetting> settings;
  std::vector<ViewNode> subviews;

  bool hasSetting(const std::string& key) const { return settings.count(key) != 0; }
  // The integer setting `key`, or `fallback` when it is absent or a text.
  int32_t intSetting(const std::string& key, int32_t fallback = 0) const;
  // The text setting `key`, or an empty text when it is absent or an integer.
  std::string textSetting(const std::string& key) const;
  // This view or the first view below it (depth first) with the given identifier; null when none.
  const ViewNode* find(uint32_t id) const;
};

// 'View': a window or dialog template.
struct ViewTemplate {
  int16_t id = 0;
  ViewNode root;
};

// One entry of a colour table: its value and 16-bit channels.
struct ColorEntry {
  uint16_t value = 0;
  uint16_t red = 0, green = 0, blue = 0;
};

// 'clut': a colour table, entry 0 first.
struct ColorTable {
  int16_t id = 0;
  std::vector<ColorEntry> entries;
};

// An 8×8 bit pattern, row 0 first, bit 7 the leftmost pixel.
struct Pattern {
  uint8_t rows[8] = {};
};

// 'PAT#': a numbered list of patterns.
struct PatternList {
  int16_t id = 0;
  std::vector<Pattern> patterns;

  int16_t count() const { return static_cast<int16_t>(patterns.size()); }
  // Pattern number `index`, counted from 1; null when the list has no such entry.
  const Pattern* at(int32_t index) const;
};

// 'CURS': a 16×16 cursor, row 0 first, bit 15 the leftmost pixel.
struct Cursor {
  int16_t id = 0;
  uint16_t data[16] = {};
  uint16_t mask[16] = {};
  int16_t hotH = 0, hotV = 0;  // hot spot: column and row
};

// 'PICT': a picture kept as a PNG file of the bundle, read when first asked for.
struct Picture {
  int16_t id = 0;
  std::string file;  // file name, relative to the bundle folder
};

// 'snd ': a sound, played here as a number of beeps.
struct Sound {
  int16_t id = 0;
  int16_t beeps = 1;
};

// 'vers': a version text.
struct VersionInfo {
  int16_t id = 0;
  std::string text;  // Mac Roman bytes
};

// The bundle. Lookups never throw: a missing type or number returns null and, when `error` is
// given, sets it to a message naming the type and number.
//
// Loading reads every `*.json` file of the folder in name order. A damaged file does not stop the
// load: a file that is not JSON is skipped whole; an entry with a missing or wrongly typed field is
// skipped alone; an entry whose type and number were already loaded is skipped. Each of these adds
// a message naming the file and the entry to errors(), and load() returns false, but every
// undamaged entry is kept and can be asked for.
class ResourceBundle {
 public:
  ResourceBundle() = default;

  // Loads the bundle in `dir`, replacing what was loaded before. False when the folder cannot be
  // read or any file or entry was damaged; `error` (when given) receives the first message.
  bool load(const std::string& dir, std::string* error = nullptr);

  // The program's bundle, loaded on first use from $KIV_RESOURCES or else from the folder
  // `resources` beside the executable. Its errors() say why a load failed.
  static ResourceBundle& shared();
  // The folder shared() loads from.
  static std::string defaultFolder();

  const std::string& folder() const { return folder_; }
  const std::vector<std::string>& errors() const { return errors_; }

  const StringList* findStringList(int16_t id, std::string* error = nullptr) const;
  const Menu* findMenu(int16_t id, std::string* error = nullptr) const;
  const MenuBar* findMenuBar(int16_t id, std::string* error = nullptr) const;
  const ViewTemplate* findView(int16_t id, std::string* error = nullptr) const;
  const ColorTable* findColorTable(int16_t id, std::string* error = nullptr) const;
  const PatternList* findPatternList(int16_t id, std::string* error = nullptr) const;
  const Cursor* findCursor(int16_t id, std::string* error = nullptr) const;
  const Picture* findPicture(int16_t id, std::string* error = nullptr) const;
  const Sound* findSound(int16_t id, std::string* error = nullptr) const;
  const VersionInfo* findVersion(int16_t id, std::string* error = nullptr) const;

  // The bytes of picture `id`'s file, read on first use and kept; null when the picture or its
  // file is missing.
  // The largest picture file the bundle reads.
  static constexpr uintmax_t kMaxPictureBytes = uintmax_t{64} << 20;
  const std::vector<uint8_t>* pictureData(int16_t id, std::string* error = nullptr) const;

  // Text `index` (from 1) of 'STR#' `id`; empty when the list or the entry is missing.
  std::string string(int16_t id, int32_t index) const;

 private:
  void clear();

  std::string folder_;
  std::vector<std::string> errors_;
  std::map<int16_t, StringList> stringLists_;
  std::map<int16_t, Menu> menus_;
  std::map<int16_t, MenuBar> menuBars_;
  std::map<int16_t, ViewTemplate> views_;
  std::map<int16_t, ColorTable> colorTables_;
  std::map<int16_t, PatternList> patternLists_;
  std::map<int16_t, Cursor> cursors_;
  std::map<int16_t, Picture> pictures_;
  std::map<int16_t, Sound> sounds_;
  std::map<int16_t, VersionInfo> versions_;
  mutable std::map<int16_t, std::vector<uint8_t>> pictureBytes_;

  friend class ResourceLoader;
};

}  // namespace platform
