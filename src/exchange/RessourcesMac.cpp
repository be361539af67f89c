// The sources a legacy file's resource fork is found in on Linux (AppleDouble sidecar, MacBinary,
// ".rsrc" sidecar); the fork itself is parsed by RessourcesMac (foundation/FourcheRessources.h).
#include "exchange/RessourcesMac.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "foundation/FourCC.h"
#include "platform/FileAccess.h"

namespace {

// Locates the two forks of a legacy Mac file and hands them on, the data fork as a file stream and
// the resource fork as bytes for the parser. Ouvrir sets up both, while TrouverRessources returns
// the resource fork alone; they share the same order of preference among the sources. LireFichier
// brings in the bytes, EnteteMacBinary judges a header, and DecouperMacBinary repeats that test
// before it cuts the forks out. Header numbers are big-endian, so they are assembled byte by byte.
uint32_t Long(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t Mot(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

}  // namespace

uint16_t CrcMacBinary(const uint8_t* p, size_t n) {
  uint16_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    // Each byte enters at the high end and is worked off highest bit first. For the single byte
    // 0x01 the register starts at 0x0100, reaches 0x8000 after seven shifts, and the eighth drops
    // the top bit and leaves 0x1021.
    crc ^= static_cast<uint16_t>(p[i] << 8);
    for (int b = 0; b < 8; ++b)
      crc = (crc & 0x8000) != 0 ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                                : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}

// ---- Where the forks are ----
bool FichierMac::LireFichier(const std::filesystem::path& path, int64_t max,
                             std::vector<uint8_t>* out, bool debut) {
  out->clear();
  const int fd = platform::openRegularFile(path, O_RDONLY);
  if (fd < 0) return false;
  struct stat st {};
  // Without debut, a file above max is refused here rather than cut short; with debut any size
  // passes and the resize below keeps to max bytes.
  bool ok = ::fstat(fd, &st) == 0 && (debut || st.st_size <= max);
  if (ok) {
    try {
      out->resize(static_cast<size_t>(st.st_size < max ? st.st_size : max));
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  size_t lu = 0;
  while (ok && lu < out->size()) {
    const ssize_t r = ::read(fd, out->data() + lu, out->size() - lu);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      out->resize(lu);
      break;
    }
    lu += static_cast<size_t>(r);
  }
  ::close(fd);
  if (!ok) out->clear();
  return ok;
}

// MacBinary: byte 0 zero, a name of 1..63 characters, bytes 74 and 82 zero, the data and resource
// lengths at 83 and 87, and either the 'mBIN' mark at 102 or a right CRC at 124; the data fork at
// 128, the resource fork after it on the next 128-byte boundary.
bool FichierMac::EnteteMacBinary(const std::vector<uint8_t>& o, int64_t fileSize) {
  if (o.size() < 128) return false;
  const uint8_t* b = o.data();
  if (b[0] != 0 || b[1] < 1 || b[1] > 63 || b[74] != 0 || b[82] != 0) return false;
  if (Long(b + 102) != FourCC("mBIN") && CrcMacBinary(b, 124) != Mot(b + 124)) return false;
  // Added in 64 bits, since a length near 2^32 plus 128 would wrap in 32. Only the data fork is
  // measured here; DecouperMacBinary checks the resource fork.
  return 128 + int64_t{Long(b + 83)} <= fileSize;
}

bool FichierMac::DecouperMacBinary(const std::vector<uint8_t>& o, std::vector<uint8_t>* data,
                                   std::vector<uint8_t>* rsrc) {
  if (o.size() < 128) return false;
  if (!EnteteMacBinary(o, static_cast<int64_t>(o.size()))) return false;
  const uint8_t* b = o.data();
  const uint64_t longData = Long(b + 83), longRsrc = Long(b + 87);
  // The data length is rounded up to whole 128-byte blocks: 300 bytes take 384, so the resource
  // fork starts at 512.
  const uint64_t debutRsrc = 128 + ((longData + 127) / 128) * 128;
  // Padding matters only when a resource fork follows, so a file ending right after its data
  // passes. Neither output is touched before this test succeeds.
  if (128 + longData > o.size() || (longRsrc != 0 && debutRsrc + longRsrc > o.size())) return false;
  data->assign(b + 128, b + 128 + longData);
  if (longRsrc != 0)
    rsrc->assign(b + debutRsrc, b + debutRsrc + longRsrc);
  else
    rsrc->clear();
  return true;
}

std::vector<uint8_t> FichierMac::TrouverRessources(const std::filesystem::path& path) {
  std::vector<uint8_t> octets, rsrc, data;
  const std::filesystem::path dossier = path.parent_path();
  const std::string nom = path.filename().string();
  if (LireFichier(dossier / ("._" + nom), kTailleMaxLue, &octets) &&
      ExtraireFourcheAppleDouble(&octets))
    return octets;
  if (LireFichier(path, kTailleMaxLue, &octets) && DecouperMacBinary(octets, &data, &rsrc) &&
      !rsrc.empty())
    return rsrc;
  if (LireFichier(dossier / (nom + ".rsrc"), kTailleMaxLue, &octets)) return octets;
  return {};
}

int16_t FichierMac::Ouvrir(const std::filesystem::path& path) {
  std::vector<uint8_t> octets, rsrc;
  const int fd = platform::openRegularFile(path, O_RDONLY);
  if (fd < 0) return kFileNotFound;
  struct stat st {};
  const bool regulier = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!regulier) return kFileNotFound;
  fMacBinary = false;
  // The whole file is read only when its first 128 bytes are a MacBinary header.
  std::vector<uint8_t> tete;
  // The header test gets the size from fstat, because tete holds just the first 128 bytes.
  if (st.st_size >= 128 && st.st_size <= kTailleMaxLue && LireFichier(path, 128, &tete, true) &&
      EnteteMacBinary(tete, st.st_size) && LireFichier(path, kTailleMaxLue, &octets) &&
      DecouperMacBinary(octets, &fData, &rsrc)) {
    fMacBinary = true;
    fFichier.SpecifyMemory(fData.data(), fData.size());
  } else {
    fFichier.Specify(path);
  }
  std::vector<uint8_t> fourche;
  const std::filesystem::path dossier = path.parent_path();
  const std::string nom = path.filename().string();
  if (LireFichier(dossier / ("._" + nom), kTailleMaxLue, &fourche) &&
      ExtraireFourcheAppleDouble(&fourche)) {
  } else if (fMacBinary && !rsrc.empty()) {
    fourche = std::move(rsrc);
  } else {
    // A failed read empties fourche, whatever the sidecar attempt above left in it, so Lire then
    // receives no bytes.
    LireFichier(dossier / (nom + ".rsrc"), kTailleMaxLue, &fourche);
  }
  fRessources.Lire(std::move(fourche));
  return 0;
}
