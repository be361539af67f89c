// Test-side writers of the legacy formats, from their layouts: the old 2D drawing's records and
// data fork, the old 3D model's object records, the PC 3D model, a resource fork (with 'STR#' and
// named resources), and the two Linux wrappings of a resource fork (AppleDouble, MacBinary II).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "exchange/RessourcesMac.h"
#include "foundation/FourCC.h"

namespace ancien {

using Octets = std::vector<uint8_t>;

// Writes the low 16 bits, high byte first. The int32_t parameter lets signed coordinates and
// unsigned words share one writer: -2 gives FF FE, and 0xFFFF passes unchanged.
inline void Mot(Octets& o, int32_t v) {
  o.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  o.push_back(static_cast<uint8_t>(v & 0xFF));
}
// Takes int64_t so that a full uint32_t, such as a resource type, arrives without a sign change;
// only the low 32 bits are written, high byte first.
inline void Long(Octets& o, int64_t v) {
  for (int s = 24; s >= 0; s -= 8) o.push_back(static_cast<uint8_t>((v >> s) & 0xFF));
}
// Low byte first, the reverse of Mot: 0x1234 gives 34 12.
inline void MotPc(Octets& o, int32_t v) {
  o.push_back(static_cast<uint8_t>(v & 0xFF));
  o.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void LongPc(Octets& o, int64_t v) {
  for (int s = 0; s <= 24; s += 8) o.push_back(static_cast<uint8_t>((v >> s) & 0xFF));
}
// Overwrites four bytes in place, high byte first, instead of appending. The buffer must already
// reach at + 4, as nothing is checked or resized here.
inline void Poser(Octets& o, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) o[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// ---- Old 2D drawing ----
// A record: type, a spare byte, the length (set from the body), then the body from offset 4.
inline Octets Record2D(uint8_t type, const Octets& corps) {
  Octets r{type, 0};
  // The length counts the four header bytes too: a segment has a 10-byte body, so it announces 14.
  Mot(r, static_cast<int32_t>(corps.size() + 4));
  r.insert(r.end(), corps.begin(), corps.end());
  return r;
}
// Offset 4 a spare byte, 5 the layer (0-based).
inline Octets Tete2D(uint8_t layer) { return Octets{0, layer}; }

// Has no layer head, unlike the drawn records: the pen sits directly at offset 4 and the three
// colour words follow.
inline Octets Attributs(uint16_t pen, uint16_t r, uint16_t g, uint16_t b) {
  Octets c;
  Mot(c, pen);
  Mot(c, r);
  Mot(c, g);
  Mot(c, b);
  return Record2D(0, c);
}
inline Octets Segment(uint8_t layer, int16_t v1, int16_t h1, int16_t v2, int16_t h2) {
  Octets c = Tete2D(layer);
  Mot(c, v1);
  Mot(c, h1);
  Mot(c, v2);
  Mot(c, h2);
  return Record2D(1, c);
}
inline Octets Cercle(uint8_t layer, int16_t v, int16_t h, int16_t rayon, int16_t debut,
                     int16_t fin) {
  Octets c = Tete2D(layer);
  // These four zero words fill offsets 6 to 13 of the record, so the centre starts at offset 14.
  for (int i = 0; i < 4; ++i) Mot(c, 0);
  Mot(c, v);
  Mot(c, h);
  Mot(c, rayon);
  Mot(c, debut);
  Mot(c, fin);
  return Record2D(2, c);
}
// A text: its fields, then the characters, NUL-terminated and padded to an even length.
inline Octets Texte(uint8_t layer, int16_t v, int16_t h, int16_t hauteur, int16_t interligne,
                    const std::string& texte, int16_t direction = 0, int16_t pente = 0) {
  Octets c = Tete2D(layer);
  for (int i = 0; i < 4; ++i) Mot(c, 0);
  Mot(c, v);
  Mot(c, h);
  Mot(c, direction);
  Mot(c, pente);
  Mot(c, hauteur);
  Mot(c, hauteur);
  Mot(c, interligne);
  Mot(c, 0);
  Mot(c, 0);
  // The fixed fields take 28 bytes of body, so the characters start at offset 32 of the record.
  c.insert(c.end(), texte.begin(), texte.end());
  c.push_back(0);
  // The header and fixed fields are even, so only the characters and their NUL decide the padding:
  // "AB" makes 31 bytes and gets one more zero, "ABC" makes 32 and gets none.
  if ((c.size() & 1) != 0) c.push_back(0);
  return Record2D(3, c);
}
inline Octets Cotation(uint8_t layer, int16_t v, int16_t h, int16_t longueur, int16_t direction,
                       int16_t hauteur, int16_t decalage) {
  Octets c = Tete2D(layer);
  Mot(c, v);
  Mot(c, h);
  Mot(c, 0);
  Mot(c, 0);
  Mot(c, longueur);
  Mot(c, direction);
  Mot(c, 0);
  Mot(c, hauteur);
  Mot(c, 0);
  Mot(c, decalage);
  Mot(c, 0);
  Mot(c, 0);
  return Record2D(4, c);
}
// A hatch of the points (v, h); n is written as given (the count a record announces).
inline Octets Hachure(uint8_t layer, const std::vector<std::pair<int16_t, int16_t>>& points,
                      int16_t genre, int16_t espacement, int16_t angle, int16_t decalage,
                      int32_t n = -1) {
  Octets c = Tete2D(layer);
  for (int i = 0; i < 4; ++i) Mot(c, 0);
  // Any negative n means the real number of points, while 0 is written as 0. The record length
  // still follows the points present: three points with n = 100 announce 100 in a record of 38
  // bytes.
  Mot(c, n < 0 ? static_cast<int32_t>(points.size()) : n);
  Mot(c, espacement);
  Mot(c, angle);
  Mot(c, decalage);
  Mot(c, genre);
  Mot(c, 0);
  for (const auto& [v, h] : points) {
    Mot(c, v);
    Mot(c, h);
  }
  return Record2D(6, c);
}
inline Octets Accessoire(uint8_t layer, int16_t v, int16_t h, int16_t rotation, int16_t largeur,
                         int16_t profondeur, int16_t numero) {
  Octets c = Tete2D(layer);
  for (int i = 0; i < 4; ++i) Mot(c, 0);
  Mot(c, v);
  Mot(c, h);
  Mot(c, rotation);
  Mot(c, largeur);
  Mot(c, profondeur);
  Mot(c, numero);
  Mot(c, 0);
  Mot(c, 0);
  return Record2D(5, c);
}

// The data fork: version 4, the length of the records, the records, four zero bytes.
inline Octets Dessin2D(const std::vector<Octets>& records, int32_t version = 4) {
  Octets o;
  Long(o, version);
  size_t n = 0;
  for (const Octets& r : records) n += r.size();
  // Counts the records alone, without the eight bytes before them or the four zeros after.
  Long(o, static_cast<int64_t>(n));
  for (const Octets& r : records) o.insert(o.end(), r.begin(), r.end());
  Long(o, 0);
  return o;
}

// ---- Old 3D model ----
struct Objet3D {
  // Has no default value, so whoever builds an object must fill all four corners, as Boite does.
  int16_t coins[4][4];  // x, y, bottom z, top z
  bool chaine = false;
  uint16_t calque = 0x0FE0;
  uint8_t couleur = 0;
};
inline Objet3D Boite(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t bas, int16_t haut,
                     bool chaine = false, uint16_t calque = 0x0FE0) {
  // The corners go round the rectangle, each sharing an edge with the next; listing them row by
  // row would make the outline cross itself.
  Objet3D o{{{x0, y0, bas, haut}, {x1, y0, bas, haut}, {x1, y1, bas, haut}, {x0, y1, bas, haut}},
            chaine, calque, 0};
  return o;
}
// Writes a 4-byte header, then 42 bytes per object: 16 corner words and 5 more. nbBlocs is written
// as given and is not compared with the number of objects.
inline Octets Modele3D(const std::vector<Objet3D>& objets, int16_t nbBlocs, int16_t version = 0) {
  Octets o;
  Mot(o, version);
  Mot(o, nbBlocs);
  for (const Objet3D& e : objets) {
    for (const auto& c : e.coins)
      for (int16_t v : c) Mot(o, v);
    Mot(o, e.chaine ? 1 : 0);
    Mot(o, 0);
    Mot(o, e.calque);
    Mot(o, e.couleur);
    Mot(o, 0);
  }
  return o;
}

// ---- Resource fork ----
struct RessourceEcrite {
  uint32_t type;
  int16_t id;
  std::string nom;
  Octets donnees;
};
inline Octets Chaines(const std::vector<std::string>& chaines) {
  Octets o;
  Mot(o, static_cast<int32_t>(chaines.size()));
  for (const std::string& s : chaines) {
    // The length is a single byte, so a string must not exceed 255 bytes or the ones after it
    // would be misread.
    o.push_back(static_cast<uint8_t>(s.size()));
    o.insert(o.end(), s.begin(), s.end());
  }
  return o;
}
// Header, data (length + bytes each), then the map: header copy, handle, file ref, attributes,
// type list and name list offsets, the type list, the references, the names.
inline Octets FourcheRessources(const std::vector<RessourceEcrite>& ressources) {
  Octets donnees;
  std::vector<uint32_t> debuts;
  for (const RessourceEcrite& r : ressources) {
    // Each start is relative to the data section and points at the length, not at the bytes:
    // resources of 3 and 5 bytes start at 0 and 7.
    debuts.push_back(static_cast<uint32_t>(donnees.size()));
    Long(donnees, static_cast<int64_t>(r.donnees.size()));
    donnees.insert(donnees.end(), r.donnees.begin(), r.donnees.end());
  }
  std::vector<uint32_t> types;
  // Keeps each type once, in order of first appearance, because the map groups references by type.
  for (const RessourceEcrite& r : ressources)
    if (std::find(types.begin(), types.end(), r.type) == types.end()) types.push_back(r.type);
  Octets noms, refs, liste;
  // Counts in the map are stored minus one, so a fork with no resources writes 0xFFFF here.
  Mot(liste, static_cast<int32_t>(types.size()) - 1);
  // The references follow the type list, and their offsets are measured from its start, count word
  // included. With two types the first group is at 18; if it holds three references of 12 bytes,
  // the second is at 54.
  const size_t tailleListe = 2 + 8 * types.size();
  for (uint32_t t : types) {
    int32_t n = 0;
    const size_t debutRefs = tailleListe + refs.size();
    for (size_t i = 0; i < ressources.size(); ++i) {
      const RessourceEcrite& r = ressources[i];
      if (r.type != t) continue;
      ++n;
      Mot(refs, r.id);
      // 0xFFFF marks a resource without a name, since 0 is the valid offset of the first name in
      // the list.
      if (r.nom.empty()) {
        Mot(refs, 0xFFFF);
      } else {
        Mot(refs, static_cast<int32_t>(noms.size()));
        noms.push_back(static_cast<uint8_t>(r.nom.size()));
        noms.insert(noms.end(), r.nom.begin(), r.nom.end());
      }
      // One attribute byte, then the data start on three bytes, which limits the data section to
      // 16 MB.
      refs.push_back(0);
      refs.push_back(static_cast<uint8_t>(debuts[i] >> 16));
      refs.push_back(static_cast<uint8_t>(debuts[i] >> 8));
      refs.push_back(static_cast<uint8_t>(debuts[i]));
      Long(refs, 0);
    }
    Long(liste, t);
    Mot(liste, n - 1);
    Mot(liste, static_cast<int32_t>(debutRefs));
  }
  // The fixed part of the map is 28 bytes, and the type list comes right after it. The header
  // copy, handle, file reference and attributes stay zero.
  Octets carte(28, 0);
  carte[24] = 0;
  carte[25] = 28;
  const size_t debutNoms = 28 + liste.size() + refs.size();
  carte[26] = static_cast<uint8_t>(debutNoms >> 8);
  carte[27] = static_cast<uint8_t>(debutNoms);
  carte.insert(carte.end(), liste.begin(), liste.end());
  carte.insert(carte.end(), refs.begin(), refs.end());
  carte.insert(carte.end(), noms.begin(), noms.end());
  Octets o;
  Long(o, 256);
  Long(o, static_cast<int64_t>(256 + donnees.size()));
  Long(o, static_cast<int64_t>(donnees.size()));
  Long(o, static_cast<int64_t>(carte.size()));
  // The header proper is 16 bytes; the zeros bring the data to offset 256, as announced above.
  o.resize(256, 0);
  o.insert(o.end(), donnees.begin(), donnees.end());
  o.insert(o.end(), carte.begin(), carte.end());
  return o;
}

inline Octets AppleDouble(const Octets& fourche) {
  Octets o;
  Long(o, 0x00051607);
  Long(o, 0x00020000);
  // Zero filler after the magic number and version, up to the entry count at offset 24.
  o.resize(24, 0);
  Mot(o, 1);
  // The single entry has id 2, the resource fork. Its data begins at 38: 26 bytes of header plus
  // one 12-byte entry.
  Long(o, 2);
  Long(o, 38);
  Long(o, static_cast<int64_t>(fourche.size()));
  o.insert(o.end(), fourche.begin(), fourche.end());
  return o;
}

inline Octets MacBinary(const std::string& nom, const Octets& data, const Octets& fourche) {
  Octets o(128, 0);
  o[1] = static_cast<uint8_t>(nom.size());
  // The name field runs from offset 2 to 64, so a name must be at most 63 bytes; the next copy
  // writes from 65.
  std::memcpy(o.data() + 2, nom.data(), nom.size());
  std::memcpy(o.data() + 65, "VOZADODA", 8);
  Poser(o, 83, static_cast<uint32_t>(data.size()));
  Poser(o, 87, static_cast<uint32_t>(fourche.size()));
  o[122] = 129;
  o[123] = 129;
  // Covers the first 124 bytes, so it must come after every header field is set.
  const uint16_t crc = CrcMacBinary(o.data(), 124);
  o[124] = static_cast<uint8_t>(crc >> 8);
  o[125] = static_cast<uint8_t>(crc);
  o.insert(o.end(), data.begin(), data.end());
  // The resource fork must start on a 128-byte boundary: 300 data bytes are padded to 384, putting
  // it at 512. Empty data puts it at 128, right after the header.
  o.resize(128 + ((data.size() + 127) / 128) * 128, 0);
  o.insert(o.end(), fourche.begin(), fourche.end());
  // The outer modulo adds nothing when the size is already a multiple of 128; a size of 600 gets
  // 40 zeros.
  o.resize(o.size() + (128 - o.size() % 128) % 128, 0);
  return o;
}

// A preset 'eCa2': 256 state bytes, all hidden but those given.
inline Octets Reglage(const std::vector<std::pair<int, uint8_t>>& etats) {
  Octets o(256, 0);
  // Indexes must lie in 0 to 255, as they are not checked; if one is given twice, the last value
  // stays.
  for (const auto& [i, e] : etats) o[static_cast<size_t>(i)] = e;
  return o;
}

}  // namespace ancien
