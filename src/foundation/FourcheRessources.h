// The resource fork of a Mac file, parsed from its bytes: the fork's header and map (types,
// references, names) checked against the fork's size before any resource is handed out. The
// legacy loaders read their files' forks through it, and the library pages the previews beside
// documents. Big-endian, as the forks are.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class RessourcesMac {
 public:
  // No name.
  static constexpr uint32_t kSansNom = 0xFFFFFFFFu;

  struct Ressource {
    uint32_t type;
    int16_t id;
    uint32_t nom;     // offset in the fork of its name (a length byte, then Mac Roman), or kSansNom
    uint32_t debut;   // offset of the data in the fork
    uint32_t taille;
  };

  // Parses a resource fork; false (and no resource) when the bytes are not one. The reference
  // lists of the types may not overlap: each reference the map holds is one resource, so that
  // their number is bounded by the bytes the lists can reach (about 71,000), whatever the size of
  // the fork. Names are read from the fork where they lie, however many references share one.
  bool Lire(std::vector<uint8_t> octets);
  bool EstVide() const { return fRessources.empty(); }

  const Ressource* Chercher(uint32_t type, int16_t id) const;
  // The index-th resource of that type, from 1 in fork order; null past the last.
  const Ressource* ChercherIndex(uint32_t type, int32_t index) const;
  int32_t Compter(uint32_t type) const;
  // All the resources of that type, in fork order.
  std::span<const Ressource> DuType(uint32_t type) const;
  const uint8_t* Donnees(const Ressource& r) const { return fOctets.data() + r.debut; }
  std::string Nom(const Ressource& r) const;
  // String index (from 1) of the 'STR#' resource id; empty when either is missing.
  std::string Chaine(int16_t id, int32_t index) const;

 private:
  // The resources of one type code: fRessources[premier .. premier + nb), in fork order.
  struct Type {
    uint32_t type;
    uint32_t premier;
    uint32_t nb;
  };

  std::vector<uint8_t> fOctets;
  std::vector<Ressource> fRessources;  // grouped by type, each type's in fork order
  std::vector<Type> fTypes;            // by type code
};

// The resource fork entry (id 2) of an AppleDouble file; false when the bytes are not one or hold
// none.
bool FourcheAppleDouble(const std::vector<uint8_t>& octets, std::vector<uint8_t>* rsrc);
// The same in place: the file's bytes become its fork's (a large sidecar is not held twice); false,
// and the bytes as they were, when the bytes are not one or hold none.
bool ExtraireFourcheAppleDouble(std::vector<uint8_t>* octets);

// Big-endian words appended to the bytes of a fork or sidecar being written (16 and 32 bits).
inline void AjouteMot(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(static_cast<uint8_t>(v >> 8));
  o.push_back(static_cast<uint8_t>(v));
}
inline void AjouteLong(std::vector<uint8_t>& o, uint32_t v) {
  AjouteMot(o, v >> 16);
  AjouteMot(o, v);
}
