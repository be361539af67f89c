// The resource fork of a Mac file, parsed from its bytes: the fork's header and map (types,
// references, names) checked against the fork's size before any resource is handed out. The
// legacy loaders read their files' forks through it, and the library pages the previews beside
// documents. Big-endian, as the forks are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class RessourcesMac {
 public:
  struct Ressource {
    uint32_t type;
    int16_t id;
    std::string nom;  // Mac Roman
    uint32_t debut;   // offset of the data in the fork
    uint32_t taille;
  };

  // Parses a resource fork; false (and no resource) when the bytes are not one. The references
  // of all the types together must fit in the map: type lists that overlap cannot multiply them.
  bool Lire(std::vector<uint8_t> octets);
  bool EstVide() const { return fRessources.empty(); }

  const Ressource* Chercher(uint32_t type, int16_t id) const;
  // The index-th resource of that type, from 1 in fork order; null past the last.
  const Ressource* ChercherIndex(uint32_t type, int32_t index) const;
  int32_t Compter(uint32_t type) const;
  const uint8_t* Donnees(const Ressource& r) const { return fOctets.data() + r.debut; }
  // String index (from 1) of the 'STR#' resource id; empty when either is missing.
  std::string Chaine(int16_t id, int32_t index) const;

 private:
  std::vector<uint8_t> fOctets;
  std::vector<Ressource> fRessources;
};

// The resource fork entry (id 2) of an AppleDouble file; false when the bytes are not one or hold
// none.
bool FourcheAppleDouble(const std::vector<uint8_t>& octets, std::vector<uint8_t>* rsrc);
