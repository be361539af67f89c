// The two forks of a file of the earlier Mac programs as they reach Linux: the data fork is the
// file itself or the data part of a MacBinary file; the resource fork comes from an AppleDouble
// sidecar "._name", from the MacBinary file, or from a sidecar "name.rsrc", whichever is present.
// RessourcesMac (foundation) answers resources by type and id or by index from the fork's bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/FourcheRessources.h"
#include "foundation/TKivFile.h"

// A legacy file opened for import: its data fork as a file stream and its resources.
class FichierMac {
 public:
  // Larger sidecars and MacBinary files are not read whole.
  static constexpr int64_t kTailleMaxLue = 64 * 1024 * 1024;

  // Finds the forks of the file at path: 0, or a file error (a path that is not a regular file
  // gives kFileNotFound). The data fork is not opened.
  int16_t Ouvrir(const std::filesystem::path& path);
  TKivFile* GetFichier() { return &fFichier; }
  const RessourcesMac* GetRessources() const { return fRessources.EstVide() ? nullptr : &fRessources; }
  bool EstMacBinary() const { return fMacBinary; }

  // The bytes of a regular file (opened without blocking): the whole file when it holds at most
  // max bytes, or with debut its first max bytes; false otherwise.
  static bool LireFichier(const std::filesystem::path& path, int64_t max, std::vector<uint8_t>* out,
                          bool debut = false);
  // Whether the first 128 bytes of a file of that size are a MacBinary header.
  static bool EnteteMacBinary(const std::vector<uint8_t>& head, int64_t fileSize);
  // The data and resource forks inside a MacBinary file; false when the bytes are not one.
  static bool DecouperMacBinary(const std::vector<uint8_t>& octets, std::vector<uint8_t>* data,
                                std::vector<uint8_t>* rsrc);
  // The resource fork of a file, from whichever source is present; empty when none.
  static std::vector<uint8_t> TrouverRessources(const std::filesystem::path& path);

 private:
  TKivFile fFichier;
  std::vector<uint8_t> fData;  // the data fork of a MacBinary file
  RessourcesMac fRessources;
  bool fMacBinary = false;
};

// CRC-16 of MacBinary II headers (polynomial 0x1021, start 0).
uint16_t CrcMacBinary(const uint8_t* p, size_t n);
