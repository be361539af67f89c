// Reading the resource fork of a legacy file: the fork's header and map (types, references, names)
// checked against the fork's size before any resource is handed out; the sources a fork is found
// in on Linux (AppleDouble sidecar, MacBinary, ".rsrc" sidecar).
#include "exchange/RessourcesMac.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "foundation/FourCC.h"
#include "platform/FileAccess.h"

namespace {

uint32_t Long(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t Mot(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

}  // namespace

uint16_t CrcMacBinary(const uint8_t* p, size_t n) {
  uint16_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    crc ^= static_cast<uint16_t>(p[i] << 8);
    for (int b = 0; b < 8; ++b)
      crc = (crc & 0x8000) != 0 ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                                : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}

// ---- Resource fork ----
// Header: data offset, map offset, data length, map length. Map: 16 + 4 + 2 + 2 bytes, then the
// offsets of the type list and of the name list from the map's start. Type list: count - 1, then
// per type its code, its resource count - 1 and the offset of its references from the type list.
// Reference: id, name offset (-1 none), attributes byte and a 3-byte data offset, 4 bytes kept.
bool RessourcesMac::Lire(std::vector<uint8_t> octets) {
  fRessources.clear();
  fOctets.clear();
  const uint64_t n = octets.size();
  if (n < 16) return false;
  const uint8_t* b = octets.data();
  const uint64_t donnees = Long(b), carte = Long(b + 4), longDonnees = Long(b + 8),
                 longCarte = Long(b + 12);
  if (donnees + longDonnees > n || carte + longCarte > n || longCarte < 30) return false;
  const uint8_t* m = b + carte;
  const uint64_t types = Mot(m + 24), noms = Mot(m + 26);
  if (types + 2 > longCarte) return false;
  const uint8_t* t = m + types;
  const uint32_t nbTypes = (Mot(t) + 1u) & 0xFFFFu;
  if (Mot(t) == 0xFFFF) return true;  // no resource
  if (types + 2 + uint64_t{nbTypes} * 8 > longCarte) return false;
  std::vector<Ressource> liste;
  for (uint32_t i = 0; i < nbTypes; ++i) {
    const uint8_t* e = t + 2 + i * 8;
    const uint32_t type = Long(e);
    const uint32_t nb = Mot(e + 4) + 1u;
    const uint64_t refs = types + Mot(e + 6);
    if (refs + uint64_t{nb} * 12 > longCarte) return false;
    for (uint32_t k = 0; k < nb; ++k) {
      const uint8_t* r = m + refs + k * 12;
      Ressource res;
      res.type = type;
      res.id = static_cast<int16_t>(Mot(r));
      const uint16_t nom = Mot(r + 2);
      if (nom != 0xFFFF) {
        const uint64_t p = noms + nom;
        if (p < longCarte && p + 1 + m[p] <= longCarte)
          res.nom.assign(reinterpret_cast<const char*>(m + p + 1), m[p]);
      }
      const uint64_t debut = donnees + ((uint32_t{r[5]} << 16) | (uint32_t{r[6]} << 8) | r[7]);
      if (debut + 4 > donnees + longDonnees) return false;
      const uint64_t taille = Long(b + debut);
      if (debut + 4 + taille > donnees + longDonnees) return false;
      res.debut = static_cast<uint32_t>(debut + 4);
      res.taille = static_cast<uint32_t>(taille);
      liste.push_back(std::move(res));
    }
  }
  fOctets = std::move(octets);
  fRessources = std::move(liste);
  return true;
}

const RessourcesMac::Ressource* RessourcesMac::Chercher(uint32_t type, int16_t id) const {
  for (const Ressource& r : fRessources)
    if (r.type == type && r.id == id) return &r;
  return nullptr;
}

const RessourcesMac::Ressource* RessourcesMac::ChercherIndex(uint32_t type, int32_t index) const {
  int32_t i = 0;
  for (const Ressource& r : fRessources)
    if (r.type == type && ++i == index) return &r;
  return nullptr;
}

int32_t RessourcesMac::Compter(uint32_t type) const {
  int32_t n = 0;
  for (const Ressource& r : fRessources)
    if (r.type == type) ++n;
  return n;
}

std::string RessourcesMac::Chaine(int16_t id, int32_t index) const {
  const Ressource* r = Chercher(FourCC("STR#"), id);
  if (r == nullptr || r->taille < 2 || index < 1) return {};
  const uint8_t* p = Donnees(*r);
  const int32_t nb = Mot(p);
  if (index > nb) return {};
  uint32_t o = 2;
  for (int32_t i = 1; i <= index; ++i) {
    if (o >= r->taille || o + 1 + p[o] > r->taille) return {};
    if (i == index) return std::string(reinterpret_cast<const char*>(p + o + 1), p[o]);
    o += 1 + p[o];
  }
  return {};
}

// ---- Where the forks are ----
bool FichierMac::LireFichier(const std::filesystem::path& path, int64_t max,
                             std::vector<uint8_t>* out, bool debut) {
  out->clear();
  const int fd = platform::openRegularFile(path, O_RDONLY);
  if (fd < 0) return false;
  struct stat st {};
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
  return 128 + int64_t{Long(b + 83)} <= fileSize;
}

bool FichierMac::DecouperMacBinary(const std::vector<uint8_t>& o, std::vector<uint8_t>* data,
                                   std::vector<uint8_t>* rsrc) {
  if (o.size() < 128) return false;
  if (!EnteteMacBinary(o, static_cast<int64_t>(o.size()))) return false;
  const uint8_t* b = o.data();
  const uint64_t longData = Long(b + 83), longRsrc = Long(b + 87);
  const uint64_t debutRsrc = 128 + ((longData + 127) / 128) * 128;
  if (128 + longData > o.size() || (longRsrc != 0 && debutRsrc + longRsrc > o.size())) return false;
  data->assign(b + 128, b + 128 + longData);
  if (longRsrc != 0)
    rsrc->assign(b + debutRsrc, b + debutRsrc + longRsrc);
  else
    rsrc->clear();
  return true;
}

// AppleDouble: magic 0x00051607, version, 16 bytes, entry count, then entries of id, offset and
// length; the resource fork is entry 2.
bool FichierMac::RessourcesAppleDouble(const std::vector<uint8_t>& o, std::vector<uint8_t>* rsrc) {
  if (o.size() < 26 || Long(o.data()) != 0x00051607u) return false;
  const uint32_t nb = Mot(o.data() + 24);
  for (uint32_t i = 0; i < nb; ++i) {
    const uint64_t e = 26 + uint64_t{i} * 12;
    if (e + 12 > o.size()) return false;
    if (Long(o.data() + e) != 2) continue;
    const uint64_t debut = Long(o.data() + e + 4), longueur = Long(o.data() + e + 8);
    if (debut + longueur > o.size()) return false;
    rsrc->assign(o.begin() + static_cast<std::ptrdiff_t>(debut),
                 o.begin() + static_cast<std::ptrdiff_t>(debut + longueur));
    return true;
  }
  return false;
}

std::vector<uint8_t> FichierMac::TrouverRessources(const std::filesystem::path& path) {
  std::vector<uint8_t> octets, rsrc, data;
  const std::filesystem::path dossier = path.parent_path();
  const std::string nom = path.filename().string();
  if (LireFichier(dossier / ("._" + nom), kTailleMaxLue, &octets) &&
      RessourcesAppleDouble(octets, &rsrc))
    return rsrc;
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
  if (st.st_size >= 128 && st.st_size <= kTailleMaxLue && LireFichier(path, 128, &tete, true) &&
      EnteteMacBinary(tete, st.st_size) && LireFichier(path, kTailleMaxLue, &octets) &&
      DecouperMacBinary(octets, &fData, &rsrc)) {
    fMacBinary = true;
    fFichier.SpecifyMemory(fData.data(), fData.size());
  } else {
    fFichier.Specify(path);
  }
  std::vector<uint8_t> appleDouble;
  std::vector<uint8_t> fourche;
  const std::filesystem::path dossier = path.parent_path();
  const std::string nom = path.filename().string();
  if (LireFichier(dossier / ("._" + nom), kTailleMaxLue, &appleDouble) &&
      RessourcesAppleDouble(appleDouble, &fourche)) {
  } else if (fMacBinary && !rsrc.empty()) {
    fourche = std::move(rsrc);
  } else {
    LireFichier(dossier / (nom + ".rsrc"), kTailleMaxLue, &fourche);
  }
  fRessources.Lire(std::move(fourche));
  return 0;
}
