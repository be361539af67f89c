// The preview picture of a document file, kept beside it as the desktop keeps the resources of a
// file that came from a Mac: a resource fork in the AppleDouble file "._name" of the same folder
// (a plain fork "name.rsrc" is read too). The fork holds 'pnot' 0 "Preview", whose big-endian
// short at byte 10 names the picture, and that picture, 'PICT' -1999 "Preview", whose bytes are
// an image file (a JPEG of the document's view). The library pages show it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// The number of the preview picture and of its note.
constexpr int16_t kApercuPict = -1999;
constexpr int16_t kApercuNote = 0;

// The note's 14 bytes: date, version 0, 'PICT', the picture's number, a reserved 0.
inline constexpr uint32_t kTailleNote = 14;
// The note's date for a time in seconds since 1970: seconds since 1904, plus two hours, within
// 0 .. 4294967295.
uint32_t DateNoteApercu(int64_t secondesUnix);
// The fork of the two preview resources around the picture's bytes (a fork of its own: any other
// resource beside the file is replaced), the note dated `date`.
std::vector<uint8_t> FourcheApercu(const std::vector<uint8_t>& image, uint32_t date);
// The picture a fork's first 'pnot' names; empty when the bytes are no fork, hold no note or the
// picture it names is missing.
std::vector<uint8_t> ImageDeFourche(std::vector<uint8_t> fourche);

// The longer side of the previews the program writes, and the room the library pages keep for one.
inline constexpr int32_t kCoteApercu = 150;

// Writes the preview beside the document file as "._name"; false when it cannot be written (an
// empty picture writes nothing).
bool EcrireApercuDocument(const std::filesystem::path& document, const std::vector<uint8_t>& image);
// The preview beside the document file; empty when there is none. A preview read before is given
// again without reading its sidecars while neither has changed (same file, size and times).
std::vector<uint8_t> LireApercuDocument(const std::filesystem::path& document);
// Drops the previews kept.
void OublierApercus();
// How many times the sidecars of a preview were read and parsed.
uint64_t LecturesApercus();
