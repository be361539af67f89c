// A legacy 2D drawing whose resource fork holds tens of thousands of layer presets ('eCa2', 256
// state bytes each), in its AppleDouble sidecar "._<name>": what the tests, the journeys and the
// benchmarks open to show a layer page's presets past 16-bit positions.
//
// A type list entry reaches its references through a 16-bit offset and holds at most 65,536 of
// them, so the presets are in two entries of the type list: the first one's 65,536 references lie
// after the names and the second one's references, which all fit below the offsets' reach. Every preset is named "Preset"
// and makes every layer active, but those of `loin`, each named "Far <number>" and with layer 1
// hidden and layer 2 visible only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kivtest {

inline constexpr uint32_t kReglagesPremiereListe = 65536;

inline std::vector<uint8_t> FourcheReglages(uint32_t nb, const std::vector<uint32_t>& loin) {
  auto mot = [](std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(static_cast<uint8_t>(v >> 8));
    o.push_back(static_cast<uint8_t>(v));
  };
  auto lng = [&](std::vector<uint8_t>& o, uint32_t v) {
    mot(o, v >> 16);
    mot(o, v & 0xFFFF);
  };
  // Two data: every layer active (18), then layer 1 hidden (0) and layer 2 visible (2).
  std::vector<uint8_t> donnees;
  lng(donnees, 256);
  donnees.resize(donnees.size() + 256, 18);
  const uint32_t dataLoin = static_cast<uint32_t>(donnees.size());
  lng(donnees, 256);
  donnees.push_back(0);
  donnees.push_back(2);
  donnees.resize(donnees.size() + 254, 18);

  std::vector<uint8_t> noms;
  noms.push_back(6);
  noms.insert(noms.end(), {'P', 'r', 'e', 's', 'e', 't'});
  auto reference = [&](std::vector<uint8_t>& refs, uint32_t numero) {
    mot(refs, 128 + (numero % 30000));
    bool estLoin = false;
    for (uint32_t l : loin) estLoin = estLoin || l == numero;
    uint32_t nom = 0;
    if (estLoin) {
      nom = static_cast<uint32_t>(noms.size());
      const std::string texte = "Far " + std::to_string(numero);
      noms.push_back(static_cast<uint8_t>(texte.size()));
      noms.insert(noms.end(), texte.begin(), texte.end());
    }
    mot(refs, nom);
    lng(refs, estLoin ? dataLoin : 0);  // attributes 0, then the 24-bit data offset
    lng(refs, 0);
  };
  const uint32_t premiere = nb < kReglagesPremiereListe ? nb : kReglagesPremiereListe;
  const uint32_t seconde = nb - premiere;
  std::vector<uint8_t> refsPremiere, refsSeconde;
  for (uint32_t k = 1; k <= premiere; ++k) reference(refsPremiere, k);
  for (uint32_t k = premiere + 1; k <= nb; ++k) reference(refsSeconde, k);
  // The map: its header, the type list, the names (within the reach of the map's 16-bit offset
  // to them), then the second entry's references and the first one's.
  const uint32_t entrees = seconde > 0 ? 2 : 1;
  const uint32_t tailleListe = 2 + 8 * entrees;
  const uint32_t avantRefs = tailleListe + static_cast<uint32_t>(noms.size());
  std::vector<uint8_t> liste;
  mot(liste, entrees - 1);
  lng(liste, 0x65436132);  // 'eCa2'
  mot(liste, premiere - 1);
  mot(liste, avantRefs + static_cast<uint32_t>(refsSeconde.size()));
  if (seconde > 0) {
    lng(liste, 0x65436132);
    mot(liste, seconde - 1);
    mot(liste, avantRefs);
  }
  std::vector<uint8_t> carte(28, 0);
  const uint32_t debutNoms = 28 + tailleListe;
  carte[25] = 28;
  carte[26] = static_cast<uint8_t>(debutNoms >> 8);
  carte[27] = static_cast<uint8_t>(debutNoms);
  carte.insert(carte.end(), liste.begin(), liste.end());
  carte.insert(carte.end(), noms.begin(), noms.end());
  carte.insert(carte.end(), refsSeconde.begin(), refsSeconde.end());
  carte.insert(carte.end(), refsPremiere.begin(), refsPremiere.end());

  std::vector<uint8_t> fourche;
  lng(fourche, 256);
  lng(fourche, 256 + static_cast<uint32_t>(donnees.size()));
  lng(fourche, static_cast<uint32_t>(donnees.size()));
  lng(fourche, static_cast<uint32_t>(carte.size()));
  fourche.resize(256, 0);
  fourche.insert(fourche.end(), donnees.begin(), donnees.end());
  fourche.insert(fourche.end(), carte.begin(), carte.end());

  std::vector<uint8_t> sidecar;
  lng(sidecar, 0x00051607);
  lng(sidecar, 0x00020000);
  sidecar.resize(24, 0);
  mot(sidecar, 1);
  lng(sidecar, 2);
  lng(sidecar, 38);
  lng(sidecar, static_cast<uint32_t>(fourche.size()));
  sidecar.insert(sidecar.end(), fourche.begin(), fourche.end());
  return sidecar;
}

// The drawing `chemin` (a version-4 drawing of one segment) and its sidecar of `nb` presets.
inline void EcrireDessinReglages(const std::filesystem::path& chemin, uint32_t nb,
                                 const std::vector<uint32_t>& loin) {
  const std::vector<uint8_t> sidecar = FourcheReglages(nb, loin);
  std::ofstream(chemin.parent_path() / ("._" + chemin.filename().string()), std::ios::binary)
      .write(reinterpret_cast<const char*>(sidecar.data()),
             static_cast<std::streamsize>(sidecar.size()));
  // Version 4, the length of the records, the attributes record (pen 5, red), one segment on
  // layer 1 from (0, 0) to (100, 100), four zero bytes.
  const std::vector<uint8_t> dessin = {0, 0, 0, 4, 0, 0, 0, 26, 0, 0, 0, 12, 0, 5, 0xFF, 0xFF,
                                       0, 0, 0, 0, 1, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 100,
                                       0, 100, 0, 0, 0, 0};
  std::ofstream(chemin, std::ios::binary)
      .write(reinterpret_cast<const char*>(dessin.data()),
             static_cast<std::streamsize>(dessin.size()));
}

}  // namespace kivtest
