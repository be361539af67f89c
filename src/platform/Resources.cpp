// Loading of the resource bundle from its JSON files and the lookups by type and number.
// Each entry is checked field by field; a fault is reported with the file, the entry and the field
// and costs only that entry (or the whole file when it is not JSON), never the rest of the bundle.
#include "platform/Resources.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "platform/FileAccess.h"
#include "platform/Text.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace platform {

namespace {

// Turns a folder of JSON files into tables keyed by resource type and number, then answers lookups
// from them. ResourceBundle::load lists the files in sorted order and hands them one by one to a
// ResourceLoader, which writes straight into the bundle's maps and error list. Each file goes
// through EntryTracker first and then the tree parser; the reader functions turn one entry's JSON
// into a value or throw EntryFault, which loadType turns into a report. Lookups return pointers
// into the maps, so these hold until the next clear or load. Picture files are the exception to
// loading up front: pictureData reads them when first asked.
const std::string kEmpty;

// A fault in the entry being read: where in the entry, and what is wrong. Caught by the loader
// around each entry; it never leaves this file.
struct EntryFault {
  // A path inside the entry, such as "items[2].key"; empty when the fault concerns the entry as a
  // whole, in which case loadType leaves this part out of the report.
  std::string where;
  std::string what;
};

// Being [[noreturn]], it lets the checks below read straight on: whatever follows a call may take
// the tested condition as met.
[[noreturn]] void fault(const std::string& where, const std::string& what) {
  throw EntryFault{where, what};
}

// An empty path stands for the entry's root, so no leading dot appears: "" and "title" give
// "title", while "items[2]" and "key" give "items[2].key".
std::string join(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

// Indexes in paths count from 0, as in JSON, although texts and patterns are looked up from 1. At
// the root the result is just "[3]".
std::string indexed(const std::string& path, size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

std::string quoted(const std::string& typeName) { return "'" + typeName + "'"; }

std::string entryName(const std::string& typeName, int16_t id) {
  return quoted(typeName) + " " + std::to_string(id);
}

bool isCommentKey(const std::string& key) { return !key.empty() && key[0] == '_'; }

// Every key of `obj` must be one of `allowed` (or a comment key starting with '_').
void checkKeys(const json& obj, const std::string& path,
               std::initializer_list<const char*> allowed) {
  // Refusing unknown names makes a misspelt optional field show up as a fault; it would otherwise
  // be skipped and the default used unnoticed.
  for (const auto& item : obj.items()) {
    if (isCommentKey(item.key())) continue;
    bool known =
        std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return item.key() == k; });
    if (!known) fault(join(path, item.key()), "unknown field");
  }
}

// Returns a reference into the parsed tree, as do the require functions and utf8 below, so the
// result must not outlive the document held by loadFile.
const json& member(const json& obj, const char* key, const std::string& path) {
  auto it = obj.find(key);
  if (it == obj.end()) fault(join(path, key), "missing");
  return *it;
}

const json& requireObject(const json& v, const std::string& path) {
  if (!v.is_object()) fault(path, "expected an object");
  return v;
}

const json& requireArray(const json& v, const std::string& path) {
  if (!v.is_array()) fault(path, "expected an array");
  return v;
}

// Accepts whole JSON numbers within lo..hi, both ends included; 1.0 is stored as a float and is
// refused. Callers rely on this range check when they narrow the result with a cast. hi must not
// be negative, since it is compared as an unsigned value below.
int64_t integer(const json& v, const std::string& path, int64_t lo, int64_t hi) {
  bool ok = v.is_number_integer();
  int64_t n = 0;
  if (ok) {
    if (v.is_number_unsigned()) {
      uint64_t u = v.get<uint64_t>();
      // Compared before the conversion to signed: 18446744073709551615 would turn into -1 and
      // could then pass a range that starts below zero.
      ok = u <= static_cast<uint64_t>(hi);
      n = static_cast<int64_t>(u);
    } else {
      n = v.get<int64_t>();
    }
    ok = ok && n >= lo && n <= hi;
  }
  if (!ok)
    fault(path, "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
  return n;
}

// Only true and false count; the numbers 0 and 1 are refused.
bool boolean(const json& v, const std::string& path) {
  if (!v.is_boolean()) fault(path, "expected true or false");
  return v.get<bool>();
}

const std::string& utf8(const json& v, const std::string& path) {
  if (!v.is_string()) fault(path, "expected a text");
  return v.get_ref<const std::string&>();
}

// Texts of one entry, converted to Mac Roman. A character that Mac Roman cannot hold is a fault.
std::string macRoman(const json& v, const std::string& path) {
  bool exact = true;
  // The conversion reports loss through the flag rather than by failing, so the flag has to be
  // tested before the bytes are used.
  std::string bytes = utf8ToMacRoman(utf8(v, path), &exact);
  if (!exact) fault(path, "holds a character that has no Mac Roman form");
  return bytes;
}

// The first byte ends up highest: "View" gives 0x56696577. With more than four bytes the earliest
// would be shifted out, which is why fourCharCode checks the length first.
uint32_t codeOf(std::string_view bytes) {
  uint32_t c = 0;
  for (unsigned char ch : bytes) c = (c << 8) | ch;
  return c;
}

uint32_t fourCharCode(const json& v, const std::string& path) {
  std::string bytes = macRoman(v, path);
  // Counted after conversion, in Mac Roman bytes: an accented letter takes two bytes in UTF-8 but
  // counts as one character here.
  if (bytes.size() != 4) fault(path, "expected four characters");
  return codeOf(bytes);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Exactly `digits` hexadecimal digits, after an optional '#'.
uint64_t hexNumber(const json& v, const std::string& path, size_t digits) {
  std::string_view s = utf8(v, path);
  if (!s.empty() && s[0] == '#') s.remove_prefix(1);
  uint64_t n = 0;
  // The length is settled before any digit is read, so with the 6 or 16 digits the callers ask
  // for, n cannot overflow its 64 bits.
  bool ok = s.size() == digits;
  for (size_t i = 0; ok && i < s.size(); ++i) {
    int d = hexDigit(s[i]);
    // The first bad digit ends the loop through ok; the 0 put in its place never reaches a caller
    // because the fault below is thrown.
    ok = d >= 0;
    n = (n << 4) | static_cast<uint64_t>(d < 0 ? 0 : d);
  }
  if (!ok) fault(path, "expected " + std::to_string(digits) + " hexadecimal digits");
  return n;
}

// Reads a JSON key as a 16-bit number; *out is written only on success. The whole key must be used
// up, so "12a", "+5" and " 5" are refused.
bool parseNumber(const std::string& key, int16_t* out) {
  int32_t n = 0;
  const char* end = key.data() + key.size();
  auto [p, ec] = std::from_chars(key.data(), end, n);
  // Parsing into 32 bits leaves 40000 to be refused by the range test, while a number too long
  // even for 32 bits is refused through ec.
  if (ec != std::errc() || p != end || key.empty() || n < INT16_MIN || n > INT16_MAX) return false;
  *out = static_cast<int16_t>(n);
  return true;
}

// A first pass over a file through the parser's event interface. It follows the keys of the first
// two levels, so that a syntax error can be placed in its entry, and it notes every key given twice
// in one object, which the tree parser would pass over silently (the last one wins).
class EntryTracker : public nlohmann::json_sax<json> {
 public:
  std::string typeName, number;  // the entry being read; empty outside entries
  // Filled during the pass and reported by loadFile only if the whole file turns out to be valid
  // JSON.
  std::vector<std::pair<std::string, std::string>> twice;  // entry and key of each key given twice
  std::string syntaxError;

  // The value events have nothing to record; returning true tells the parser to carry on.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return open(true); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }
  bool key(string_t& k) override {
    // Open arrays count as levels too. In a well-formed bundle file depth 1 is the object of types
    // and depth 2 the object of numbers within one type; deeper keys leave the current entry's
    // name alone.
    const size_t depth = keys_.size();
    if (depth == 1) {
      typeName = k;
      // The number belonged to the previous type; keeping it would place an error in the new type
      // under an old entry.
      number.clear();
    } else if (depth == 2) {
      number = k;
    }
    // Done after the names above are updated, so a type or number given twice is reported under
    // its own name. Only the innermost object's set is searched: the same key in two sibling
    // objects is no repeat.
    if (!keys_.back().insert(k).second) twice.push_back({where(), k});
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    syntaxError = e.what();
    // Stops the parse and makes sax_parse return false, which loadFile takes as the sign that
    // syntaxError is filled.
    return false;
  }

  // The entry being read, as the loader names it, or "-" outside entries.
  std::string where() const {
    if (typeName.empty()) return "-";
    return number.empty() ? quoted(typeName) : quoted(typeName) + " " + number;
  }

 private:
  bool open(bool) {
    // Pushed for arrays as well as objects, so that the size of keys_ is the nesting depth and
    // close can pop without knowing which kind ends.
    keys_.emplace_back();
    return true;
  }
  bool close() {
    keys_.pop_back();
    // The size is now that of the enclosing level: below 2 the object of numbers has ended, below
    // 1 the whole document has.
    if (keys_.size() < 2) number.clear();
    if (keys_.size() < 1) typeName.clear();
    return true;
  }
  // Keys met so far in each open object or array (always empty for an array).
  std::vector<std::set<std::string>> keys_;
};

}  // namespace

// Reads the files of one bundle folder into a ResourceBundle.
class ResourceLoader {
 public:
  // The loader keeps a reference, so the bundle must outlive it. One loader serves all files of a
  // load, because the owner maps have to see earlier files to detect a number defined twice.
  explicit ResourceLoader(ResourceBundle& bundle) : b_(bundle) {}

  void loadFile(const fs::path& path);

 private:
  void report(const std::string& where, const std::string& what) {
    // Gives lines such as "menus.json: 'MENU' 128: items[2].text: missing; entry ignored". An
    // added line also makes load return false.
    b_.errors_.push_back(file_ + ": " + where + ": " + what);
  }
  void loadType(const std::string& typeName, const json& entries);
  void loadEntry(const std::string& typeName, int16_t id, const json& v);
  // Claims (type, id) for this file; false (and a report) when another entry already holds it.
  bool claim(const std::string& typeName, int16_t id);
  void mergeStrings(int16_t id, const std::map<int32_t, std::string>& texts);

  ResourceBundle& b_;
  std::string file_;
  // The file that first defined each (type, number), named in the report on a later duplicate.
  std::map<std::pair<std::string, int16_t>, std::string> owners_;
  // String lists are owned text by text, keyed by list number and text number, since several files
  // may share one list.
  std::map<std::pair<int16_t, int32_t>, std::string> stringOwners_;
};

namespace {

Menu readMenu(int16_t id, const json& v) {
  requireObject(v, "");
  checkKeys(v, "", {"title", "items"});
  Menu m;
  m.id = id;
  m.title = macRoman(member(v, "title", ""), "title");
  const json& items = requireArray(member(v, "items", ""), "items");
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string path = indexed("items", i);
    const json& it = requireObject(items[i], path);
    checkKeys(it, path, {"text", "command", "key", "modifiers", "separator", "enabled", "submenu"});
    MenuItem item;
    // Read first because it decides whether "text" is required: a separator's text is not read
    // even when given.
    if (it.contains("separator"))
      item.separator = boolean(it["separator"], join(path, "separator"));
    if (item.separator) {
      // Only the default for a separator; an "enabled" field further down still overrides it.
      item.enabled = false;
    } else {
      item.text = macRoman(member(it, "text", path), join(path, "text"));
    }
    if (it.contains("command"))
      item.command =
          static_cast<int32_t>(integer(it["command"], join(path, "command"), INT32_MIN, INT32_MAX));
    if (it.contains("key")) {
      const std::string& key = utf8(it["key"], join(path, "key"));
      // The size is in UTF-8 bytes, so any character outside ASCII fails here before its value
      // matters.
      if (key.size() != 1 || static_cast<unsigned char>(key[0]) < 0x20 ||
          static_cast<unsigned char>(key[0]) > 0x7E)
        fault(join(path, "key"), "expected one printable ASCII character");
      item.key = key[0];
    }
    if (it.contains("modifiers")) {
      const std::string mpath = join(path, "modifiers");
      const json& mods = requireArray(it["modifiers"], mpath);
      // The flags are combined, so order does not matter and a name given twice changes nothing.
      for (size_t k = 0; k < mods.size(); ++k) {
        const std::string& name = utf8(mods[k], indexed(mpath, k));
        if (name == "shift")
          item.modifiers |= kMenuShift;
        else if (name == "option")
          item.modifiers |= kMenuOption;
        else if (name == "control")
          item.modifiers |= kMenuControl;
        else
          fault(indexed(mpath, k), "expected \"shift\", \"option\" or \"control\"");
      }
    }
    if (it.contains("enabled")) item.enabled = boolean(it["enabled"], join(path, "enabled"));
    if (it.contains("submenu"))
      item.submenu =
          static_cast<int16_t>(integer(it["submenu"], join(path, "submenu"), INT16_MIN, INT16_MAX));
    m.items.push_back(std::move(item));
  }
  return m;
}

MenuBar readMenuBar(int16_t id, const json& v) {
  requireArray(v, "");
  MenuBar bar;
  bar.id = id;
  for (size_t i = 0; i < v.size(); ++i)
    bar.menus.push_back(static_cast<int16_t>(integer(v[i], indexed("", i), INT16_MIN, INT16_MAX)));
  return bar;
}

constexpr int kMaxViewDepth = 64;
// A bundle file larger than this is no part of a bundle.
constexpr uint64_t kMaxBundleFileBytes = uint64_t{64} << 20;

// Reads a view and, by recursion, its subviews. A fault at any depth unwinds the whole tree, so a
// view template is stored complete or not at all.
ViewNode readViewNode(const json& v, const std::string& path, int depth) {
  // Bounds the recursion by the file's nesting. The root is depth 0, so 64 levels of subviews
  // below it are accepted and the next one is a fault.
  if (depth > kMaxViewDepth) fault(path, "views nested too deep");
  requireObject(v, path);
  checkKeys(v, path, {"id", "class", "frame", "settings", "subviews"});
  ViewNode node;
  if (v.contains("id")) node.identifier = fourCharCode(v["id"], join(path, "id"));
  node.signature = fourCharCode(member(v, "class", path), join(path, "class"));
  const std::string fpath = join(path, "frame");
  const json& frame = requireArray(member(v, "frame", path), fpath);
  if (frame.size() != 4) fault(fpath, "expected [left, top, right, bottom]");
  int16_t f[4];
  for (size_t i = 0; i < 4; ++i)
    f[i] = static_cast<int16_t>(integer(frame[i], indexed(fpath, i), INT16_MIN, INT16_MAX));
  node.frame = ViewFrame{f[0], f[1], f[2], f[3]};
  if (v.contains("settings")) {
    const std::string spath = join(path, "settings");
    // Setting names are free, so checkKeys is not applied to them. The JSON kind picks the stored
    // type: true and false become the integers 1 and 0, to be read with intSetting, and a text
    // becomes Mac Roman bytes for textSetting.
    for (const auto& s : requireObject(v["settings"], spath).items()) {
      if (isCommentKey(s.key())) continue;
      const std::string kpath = join(spath, s.key());
      if (s.value().is_boolean())
        node.settings[s.key()] = int32_t(s.value().get<bool>() ? 1 : 0);
      else if (s.value().is_number_integer())
        node.settings[s.key()] =
            static_cast<int32_t>(integer(s.value(), kpath, INT32_MIN, INT32_MAX));
      else if (s.value().is_string())
        node.settings[s.key()] = macRoman(s.value(), kpath);
      else
        fault(kpath, "expected a text, an integer, true or false");
    }
  }
  if (v.contains("subviews")) {
    const std::string spath = join(path, "subviews");
    const json& subs = requireArray(v["subviews"], spath);
    for (size_t i = 0; i < subs.size(); ++i)
      node.subviews.push_back(readViewNode(subs[i], indexed(spath, i), depth + 1));
  }
  return node;
}

ColorTable readColorTable(int16_t id, const json& v) {
  requireArray(v, "");
  if (v.empty() || v.size() > 256) fault("", "expected 1 to 256 colours");
  ColorTable t;
  t.id = id;
  for (size_t i = 0; i < v.size(); ++i) {
    uint32_t rgb = static_cast<uint32_t>(hexNumber(v[i], indexed("", i), 6));
    ColorEntry e;
    e.value = static_cast<uint16_t>(i);
    // Widens 8 bits to 16 by repeating the byte: 0xFF * 257 = 0xFFFF and 0x80 * 257 = 0x8080, so
    // both black and full intensity come out exact.
    e.red = static_cast<uint16_t>(((rgb >> 16) & 0xFF) * 257);
    e.green = static_cast<uint16_t>(((rgb >> 8) & 0xFF) * 257);
    e.blue = static_cast<uint16_t>((rgb & 0xFF) * 257);
    t.entries.push_back(e);
  }
  return t;
}

PatternList readPatternList(int16_t id, const json& v) {
  requireArray(v, "");
  PatternList list;
  list.id = id;
  for (size_t i = 0; i < v.size(); ++i) {
    uint64_t bits = hexNumber(v[i], indexed("", i), 16);
    Pattern p;
    // The leftmost two digits are the top row: for "AA55AA55AA55AA55" row 0 shifts by 56 and gets
    // 0xAA, row 1 shifts by 48 and gets 0x55.
    for (int r = 0; r < 8; ++r) p.rows[r] = static_cast<uint8_t>(bits >> (56 - 8 * r));
    list.patterns.push_back(p);
  }
  return list;
}

Cursor readCursor(int16_t id, const json& v) {
  requireObject(v, "");
  checkKeys(v, "", {"image", "hotSpot"});
  Cursor c;
  c.id = id;
  const json& image = requireArray(member(v, "image", ""), "image");
  if (image.size() != 16) fault("image", "expected 16 rows");
  for (size_t r = 0; r < 16; ++r) {
    const std::string& row = utf8(image[r], indexed("image", r));
    if (row.size() != 16) fault(indexed("image", r), "expected 16 characters");
    for (int col = 0; col < 16; ++col) {
      // The leftmost column is the highest bit: column 0 gives 0x8000 and column 15 gives 0x0001.
      uint16_t bit = static_cast<uint16_t>(0x8000u >> col);
      switch (row[col]) {
        case '#':
          // '#' sets the bit in both data and mask, 'o' in the mask alone, and '.' in neither.
          c.data[r] |= bit;
          c.mask[r] |= bit;
          break;
        case 'o': c.mask[r] |= bit; break;
        case '.': break;
        default: fault(indexed("image", r), "expected only '#', 'o' and '.'");
      }
    }
  }
  const json& hot = requireArray(member(v, "hotSpot", ""), "hotSpot");
  if (hot.size() != 2) fault("hotSpot", "expected [column, row]");
  // Limited to 0..15 so that the hot spot lies within the 16 by 16 image.
  c.hotH = static_cast<int16_t>(integer(hot[0], "hotSpot[0]", 0, 15));
  c.hotV = static_cast<int16_t>(integer(hot[1], "hotSpot[1]", 0, 15));
  return c;
}

Picture readPicture(int16_t id, const json& v) {
  Picture p;
  p.id = id;
  // Kept as UTF-8, unlike the displayed texts, because it is used as a file name.
  p.file = utf8(v, "");
  fs::path name(p.file);
  // Pictures are files of the bundle itself: a plain relative name, never a way out of the folder.
  bool inside = !p.file.empty() && name.is_relative();
  // Judged on the text of the name alone: "a/../b.png" is refused even though it would end up
  // inside. Whether the file exists is found out only by pictureData.
  for (const auto& part : name) inside = inside && part != "..";
  if (!inside) fault("", "expected a file name inside the bundle folder");
  return p;
}

}  // namespace

// Called once the entry has been read without fault, so a faulty entry does not take the number
// and a good one in a later file can still have it. When it returns false the caller drops its
// value and the first definition stays.
bool ResourceLoader::claim(const std::string& typeName, int16_t id) {
  auto [it, added] = owners_.emplace(std::make_pair(typeName, id), file_);
  if (!added)
    report(entryName(typeName, id), "already defined in " + it->second + "; this one is ignored");
  return added;
}

void ResourceLoader::mergeStrings(int16_t id, const std::map<int32_t, std::string>& texts) {
  // Creates the list if it is new, even when texts is empty; an empty list is then found by
  // findStringList rather than reported missing.
  StringList& list = b_.stringLists_[id];
  list.id = id;
  for (const auto& [index, text] : texts) {
    auto [owner, added] = stringOwners_.emplace(std::make_pair(id, index), file_);
    if (!added) {
      report(entryName("STR#", id) + ": " + std::to_string(index),
             "already defined in " + owner->second + "; this one is ignored");
      continue;
    }
    // Grows to the highest number seen, leaving gaps as empty texts. If one file gives texts 1 and
    // 5, the list has 5 slots; another file may then fill 3, but its own text 5 is reported and
    // skipped.
    if (list.strings.size() < static_cast<size_t>(index))
      list.strings.resize(static_cast<size_t>(index));
    list.strings[static_cast<size_t>(index) - 1] = text;
  }
}

void ResourceLoader::loadEntry(const std::string& typeName, int16_t id, const json& v) {
  if (typeName == "STR#") {
    // A list is given whole (an array, from text 1) or by text numbers (an object); several files
    // may each give some texts of the same list.
    std::map<int32_t, std::string> texts;
    if (v.is_array()) {
      // Keeps text numbers within 1..32767, the same range as the numbered form below.
      if (v.size() > INT16_MAX) fault("", "too many texts");
      for (size_t i = 0; i < v.size(); ++i)
        texts[static_cast<int32_t>(i) + 1] = macRoman(v[i], indexed("", i));
    } else if (v.is_object()) {
      for (const auto& t : v.items()) {
        if (isCommentKey(t.key())) continue;
        int16_t index = 0;
        if (!parseNumber(t.key(), &index) || index < 1)
          fault(t.key(), "expected a text number from 1 to 32767");
        texts[index] = macRoman(t.value(), t.key());
      }
    } else {
      fault("", "expected an array of texts or an object of numbered texts");
    }
    // Reached only when every text of the entry was read, so a fault in one text leaves the list
    // and its owners untouched by this entry.
    mergeStrings(id, texts);
    return;
  }
  // Each branch below reads first, then claims, then stores; a new type should keep that order.
  if (typeName == "MENU") {
    Menu m = readMenu(id, v);
    if (claim(typeName, id)) b_.menus_[id] = std::move(m);
  } else if (typeName == "MBAR") {
    MenuBar bar = readMenuBar(id, v);
    if (claim(typeName, id)) b_.menuBars_[id] = std::move(bar);
  } else if (typeName == "View") {
    ViewTemplate t;
    t.id = id;
    // The empty path makes fault places start at the root view, as in "subviews[0].frame".
    t.root = readViewNode(v, "", 0);
    if (claim(typeName, id)) b_.views_[id] = std::move(t);
  } else if (typeName == "clut") {
    ColorTable t = readColorTable(id, v);
    if (claim(typeName, id)) b_.colorTables_[id] = std::move(t);
  } else if (typeName == "PAT#") {
    PatternList p = readPatternList(id, v);
    if (claim(typeName, id)) b_.patternLists_[id] = std::move(p);
  } else if (typeName == "CURS") {
    Cursor c = readCursor(id, v);
    if (claim(typeName, id)) b_.cursors_[id] = c;
  } else if (typeName == "PICT") {
    Picture p = readPicture(id, v);
    if (claim(typeName, id)) b_.pictures_[id] = std::move(p);
  } else if (typeName == "snd ") {
    Sound s;
    s.id = id;
    // The whole entry is a single integer, not an object.
    s.beeps = static_cast<int16_t>(integer(v, "", 0, 100));
    if (claim(typeName, id)) b_.sounds_[id] = s;
  } else if (typeName == "vers") {
    VersionInfo ver;
    ver.id = id;
    ver.text = macRoman(v, "");
    if (claim(typeName, id)) b_.versions_[id] = std::move(ver);
  }
}

void ResourceLoader::loadType(const std::string& typeName, const json& entries) {
  // Must match the branches of loadEntry: a name listed here without a branch there would be
  // accepted and then dropped with no report.
  static const std::set<std::string> known = {"STR#", "MENU", "MBAR", "View", "clut",
                                              "PAT#", "CURS", "PICT", "snd ", "vers"};
  if (!known.count(typeName)) {
    report(quoted(typeName), "unknown resource type; ignored");
    return;
  }
  if (!entries.is_object()) {
    report(quoted(typeName), "expected an object of numbered entries; ignored");
    return;
  }
  for (const auto& e : entries.items()) {
    if (isCommentKey(e.key())) continue;
    int16_t id = 0;
    if (!parseNumber(e.key(), &id)) {
      report(quoted(typeName) + " " + e.key(),
             "the number is not an integer from -32768 to 32767; ignored");
      continue;
    }
    // The try block sits inside the loop, so a fault ends one entry and the next is still read.
    try {
      loadEntry(typeName, id, e.value());
    } catch (const EntryFault& f) {
      report(entryName(typeName, id),
             (f.where.empty() ? "" : f.where + ": ") + f.what + "; entry ignored");
    }
  }
}

void ResourceLoader::loadFile(const fs::path& path) {
  // Set before anything can fail, since report puts it at the start of each line; claim and
  // mergeStrings also record it as the owner.
  file_ = path.filename().string();
  std::vector<uint8_t> bytes;
  if (readRegularFile(path, kMaxBundleFileBytes, &bytes) != 0) {
    report("-", "cannot be read; file ignored");
    return;
  }
  const std::string text(bytes.begin(), bytes.end());
  EntryTracker tracker;
  if (!json::sax_parse(text, &tracker)) {
    report(tracker.where(), "not valid JSON (" + tracker.syntaxError + "); file ignored");
    return;
  }
  // Repeated keys are reported but do not stop the file; the tree built below holds the last value
  // of each.
  for (const auto& [where, key] : tracker.twice)
    report(where, "key \"" + key + "\" given twice; the last one is kept");
  // Parses the same text a second time, now into a tree. The first pass has already accepted the
  // syntax, so exceptions are switched off here.
  json doc = json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    report("-", "expected an object keyed by resource type; file ignored");
    return;
  }
  for (const auto& t : doc.items()) {
    if (isCommentKey(t.key())) continue;
    loadType(t.key(), t.value());
  }
}

// ---------------------------------------------------------------------------------------------

const std::string& StringList::at(int32_t index) const {
  // Text numbers start at 1. Anything outside the list yields a reference to kEmpty, which
  // outlives the call, so callers need no separate test. The order matters too: a negative index
  // is refused before the cast to size_t.
  if (index < 1 || static_cast<size_t>(index) > strings.size()) return kEmpty;
  return strings[static_cast<size_t>(index) - 1];
}

// Counts from 1 like StringList::at, but answers null outside the range. The pointer leads into
// the list's own vector.
const Pattern* PatternList::at(int32_t index) const {
  if (index < 1 || static_cast<size_t>(index) > patterns.size()) return nullptr;
  return &patterns[static_cast<size_t>(index) - 1];
}

int32_t ViewNode::intSetting(const std::string& key, int32_t fallback) const {
  auto it = settings.find(key);
  if (it == settings.end()) return fallback;
  const int32_t* n = std::get_if<int32_t>(&it->second);
  // A setting stored as text gives the fallback, just as a missing one does; the text is not
  // parsed as a number.
  return n ? *n : fallback;
}

std::string ViewNode::textSetting(const std::string& key) const {
  auto it = settings.find(key);
  if (it == settings.end()) return {};
  const std::string* s = std::get_if<std::string>(&it->second);
  return s ? *s : std::string();
}

// Searches depth first, the view itself before its subviews and those in order, so the first match
// in that order wins if an identifier is repeated.
const ViewNode* ViewNode::find(uint32_t id) const {
  if (identifier == id) return this;
  for (const ViewNode& sub : subviews) {
    if (const ViewNode* found = sub.find(id)) return found;
  }
  return nullptr;
}

// Ends the life of everything the lookups have returned pointers to. A table added to the bundle
// needs its line here, or a second load would keep old entries.
void ResourceBundle::clear() {
  folder_.clear();
  errors_.clear();
  stringLists_.clear();
  menus_.clear();
  menuBars_.clear();
  views_.clear();
  colorTables_.clear();
  patternLists_.clear();
  cursors_.clear();
  pictures_.clear();
  sounds_.clear();
  versions_.clear();
  pictureBytes_.clear();
}

bool ResourceBundle::load(const std::string& dir, std::string* error) {
  clear();
  // Kept after loading because pictureData resolves picture names against it.
  folder_ = dir;
  std::vector<fs::path> files;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    errors_.push_back("resource folder \"" + dir + "\" cannot be read: " + ec.message());
  } else {
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (ec) errors_.push_back("resource folder \"" + dir + "\" cannot be read: " + ec.message());
    // Directory order is unspecified, while the first definition of a number wins; sorting makes
    // the winner the same on every run.
    std::sort(files.begin(), files.end());
    if (files.empty() && errors_.empty())
      errors_.push_back("resource folder \"" + dir + "\" holds no .json file");
  }
  ResourceLoader loader(*this);
  // Files listed before a failure of the folder scan are still loaded.
  for (const fs::path& f : files) loader.loadFile(f);
  // Hands out the first fault only; errors_ holds them all. A false result does not mean an empty
  // bundle: entries that were read without fault are in place.
  if (error) *error = errors_.empty() ? std::string() : errors_.front();
  return errors_.empty();
}

std::string ResourceBundle::defaultFolder() {
  const char* env = std::getenv("KIV_RESOURCES");
  // A variable that is set but empty counts as unset.
  if (env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable link to the executable, the folder is taken relative to the current
  // directory.
  if (ec) return "resources";
  return (exe.parent_path() / "resources").string();
}

ResourceBundle& ResourceBundle::shared() {
  // Loaded once, whichever thread asks first (the engine's threads may be the first to look up a
  // colour table): the others wait for the load rather than read a bundle half filled.
  static ResourceBundle& bundle = []() -> ResourceBundle& {
    // This static guards only the construction of b; loading it within the initialiser of the
    // outer reference is what makes other threads wait for the filled tables. The result of load
    // is not looked at here, but the faults stay in errors_.
    static ResourceBundle b;
    b.load(defaultFolder());
    return b;
  }();
  return bundle;
}

namespace {

template <typename T>
const T* lookup(const std::map<int16_t, T>& table, const char* typeName, int16_t id,
                std::string* error) {
  auto it = table.find(id);
  if (it != table.end()) return &it->second;
  // The message tells a type with no entries at all, which hints at a missing file, from a single
  // missing number. On success *error is left as it was.
  if (error) {
    *error = table.empty() ? "resource type " + quoted(typeName) + " is missing, so " +
                                 entryName(typeName, id) + " is missing"
                           : "resource " + entryName(typeName, id) + " is missing";
  }
  return nullptr;
}

}  // namespace

const StringList* ResourceBundle::findStringList(int16_t id, std::string* error) const {
  return lookup(stringLists_, "STR#", id, error);
}
const Menu* ResourceBundle::findMenu(int16_t id, std::string* error) const {
  return lookup(menus_, "MENU", id, error);
}
const MenuBar* ResourceBundle::findMenuBar(int16_t id, std::string* error) const {
  return lookup(menuBars_, "MBAR", id, error);
}
const ViewTemplate* ResourceBundle::findView(int16_t id, std::string* error) const {
  return lookup(views_, "View", id, error);
}
const ColorTable* ResourceBundle::findColorTable(int16_t id, std::string* error) const {
  return lookup(colorTables_, "clut", id, error);
}
const PatternList* ResourceBundle::findPatternList(int16_t id, std::string* error) const {
  return lookup(patternLists_, "PAT#", id, error);
}
const Cursor* ResourceBundle::findCursor(int16_t id, std::string* error) const {
  return lookup(cursors_, "CURS", id, error);
}
const Picture* ResourceBundle::findPicture(int16_t id, std::string* error) const {
  return lookup(pictures_, "PICT", id, error);
}
const Sound* ResourceBundle::findSound(int16_t id, std::string* error) const {
  return lookup(sounds_, "snd ", id, error);
}
const VersionInfo* ResourceBundle::findVersion(int16_t id, std::string* error) const {
  return lookup(versions_, "vers", id, error);
}

// Returns the picture's bytes, reading the file at the first request and from pictureBytes_
// afterwards. A failed read is not remembered, so a later call tries again.
const std::vector<uint8_t>* ResourceBundle::pictureData(int16_t id, std::string* error) const {
  auto cached = pictureBytes_.find(id);
  if (cached != pictureBytes_.end()) return &cached->second;
  const Picture* p = findPicture(id, error);
  if (!p) return nullptr;
  // The name stays inside the bundle once links are followed, and names a regular file of a
  // picture's size: never a device, a pipe or a folder.
  std::error_code ec;
  const fs::path dossier = fs::weakly_canonical(fs::path(folder_), ec);
  const fs::path path = fs::weakly_canonical(dossier / p->file, ec);
  // Compares whole path components, not characters: for the folder /a/res, /a/res/p.png matches to
  // the folder's end with "p.png" left over, while /a/res2/p.png differs at "res2". Something must
  // be left over, or the name would be the folder itself.
  const auto [fin, reste] = std::mismatch(dossier.begin(), dossier.end(), path.begin(), path.end());
  const bool dedans = !ec && fin == dossier.end() && reste != path.end();
  std::vector<uint8_t> bytes;
  // A path outside the folder is not opened; it takes the status of a missing file and so gets the
  // same message.
  const int status = dedans ? readRegularFile(path, kMaxPictureBytes, &bytes) : ENOENT;
  if (status != 0) {
    if (error)
      *error = "resource " + entryName("PICT", id) + ": file \"" + p->file +
               (status == ENOENT || status == ENODEV || status == EISDIR || status == EFBIG
                    ? "\" is not a picture file inside the bundle"
                    : "\" cannot be read");
    return nullptr;
  }
  return &pictureBytes_.emplace(id, std::move(bytes)).first->second;
}

// A missing list and a text number out of range both give an empty text, with no error to tell
// them apart; use findStringList where that matters.
std::string ResourceBundle::string(int16_t id, int32_t index) const {
  const StringList* list = findStringList(id);
  return list ? list->at(index) : std::string();
}

}  // namespace platform
