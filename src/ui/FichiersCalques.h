// The two text files of layers: the layer list text (one "\tLAYERS[]: index\tstate\tname" line per
// layer, ended by "FIN"), written and read by the layer page, and the layer setup text (the
// presets, "LAYERSETUP" then one "name\tdigits" line per preset). Writers give the exact bytes;
// readers take what they can and skip the rest.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

class LCalque;
class LReglageCalque;

// The date of a file's heading: the C library's date text, its line end turned into a blank.
std::string DateFichierCalques();

// Largest layer file read: a list or a setup of 32767 layers is far smaller.
inline constexpr uint64_t kTailleMaxFichierCalques = 16 * 1024 * 1024;

// The bytes of a layer file, read only when it is a regular file of at most
// kTailleMaxFichierCalques bytes (a FIFO or a device is refused without waiting on it): 0, or why
// it cannot be read as an errno value (ENODEV, EISDIR, EFBIG, ENOENT ...).
int LireFichierCalques(const std::filesystem::path& chemin, std::string* texte);

// ---- Layer list text

// The text of every layer, in identifier order, erased or not displayed included.
std::string TexteListeCalques(LCalque& calques, const std::string& date);

struct LigneCalque {
  int16_t etat;
  std::string nom;  // at most 32 characters, cut at the first control character
};

struct LectureListeCalques {
  std::vector<LigneCalque> lignes;
  int32_t sautees = 0;  // lines that looked like data but could not be read, or were cut
  bool fin = false;     // "FIN" ended the reading
};

// Characters taken from one line; the rest of a longer line is dropped unread into memory.
inline constexpr size_t kLongueurLigneCalque = 253;
inline constexpr size_t kLongueurNomLu = 32;

// Reads the layer lines of a text: lines shorter than 4 characters and comments are passed over,
// a line whose first word is not exactly "LAYERS[]:" is skipped ("FIN" ends the reading), and so
// is a layer line whose index or state cannot be read or whose state is not 1, 2 or 3. The state
// may be decimal, hexadecimal (0x) or octal (leading 0).
LectureListeCalques LireTexteListeCalques(std::istream& texte);

// Gives the lines to the layers in their order: from layer 1 on (replace) or after the last
// layer (add); a layer that does not exist is created (displayable). The number of layers made.
int32_t AppliquerListeCalques(LCalque& calques, const LectureListeCalques& lecture, bool ajout);

// ---- Layer setup text

// The presets in identifier order, one digit per stored layer (the not-displayable mark taken
// off), then "//THE END" without a line end.
std::string TexteReglagesCalques(LReglageCalque& reglages, const std::string& date);

// Most layers one preset line may give (the document file refuses more).
int32_t MaxEtatsLusReglage();

// Reads the presets of a setup text into `cible` (appended): the first line must be exactly
// "LAYERSETUP"; each later line "name states" makes one preset whose layer i takes digit i when it
// is 1, 2 or 3, else the state of the document's layer i (hidden when there is no such layer).
// The number of presets read; -1 when the first line is wrong.
int32_t LireTexteReglagesCalques(const std::string& texte, LCalque& calques, LReglageCalque& cible);
