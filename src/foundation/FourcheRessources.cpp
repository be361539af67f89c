// The resource fork parser and the AppleDouble container; see the header.
#include "foundation/FourcheRessources.h"

#include <algorithm>
#include <cstring>

#include "foundation/FourCC.h"

namespace {

uint32_t Long(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
uint16_t Mot(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

}  // namespace

// ---- Resource fork ----
// Header: data offset, map offset, data length, map length. Map: 16 + 4 + 2 + 2 bytes, then the
// offsets of the type list and of the name list from the map's start. Type list: count - 1, then
// per type its code, its resource count - 1 and the offset of its references from the type list.
// Reference: id, name offset (-1 none), attributes byte and a 3-byte data offset, 4 bytes kept.
bool RessourcesMac::Lire(std::vector<uint8_t> octets) {
  fRessources.clear();
  fTypes.clear();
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
  // The reference lists, which may not overlap: lists over the same bytes would hand them out
  // again and again (a map padded to 64 MB could name millions of resources through a few
  // thousand references).
  struct Liste {
    uint32_t type;
    uint32_t nb;
    uint64_t debut;  // in the map
  };
  std::vector<Liste> listes(nbTypes);
  uint64_t total = 0;
  for (uint32_t i = 0; i < nbTypes; ++i) {
    const uint8_t* e = t + 2 + i * 8;
    listes[i] = {Long(e), Mot(e + 4) + 1u, types + Mot(e + 6)};
    if (listes[i].debut + uint64_t{listes[i].nb} * 12 > longCarte) return false;
    total += listes[i].nb;
  }
  std::vector<const Liste*> parPlace(nbTypes);
  for (uint32_t i = 0; i < nbTypes; ++i) parPlace[i] = &listes[i];
  std::sort(parPlace.begin(), parPlace.end(),
            [](const Liste* x, const Liste* y) { return x->debut < y->debut; });
  for (uint32_t i = 1; i < nbTypes; ++i)
    if (parPlace[i]->debut < parPlace[i - 1]->debut + uint64_t{parPlace[i - 1]->nb} * 12)
      return false;
  // Grouped by type code; the lists of one code in the type list's order.
  std::stable_sort(listes.begin(), listes.end(),
                   [](const Liste& x, const Liste& y) { return x.type < y.type; });
  std::vector<Ressource> ressources;
  ressources.reserve(total);
  std::vector<Type> parType;
  for (const Liste& l : listes) {
    if (parType.empty() || parType.back().type != l.type)
      parType.push_back({l.type, static_cast<uint32_t>(ressources.size()), 0});
    parType.back().nb += l.nb;
    for (uint32_t k = 0; k < l.nb; ++k) {
      const uint8_t* r = m + l.debut + k * 12;
      Ressource res;
      res.type = l.type;
      res.id = static_cast<int16_t>(Mot(r));
      res.nom = kSansNom;
      const uint16_t nom = Mot(r + 2);
      if (nom != 0xFFFF) {
        const uint64_t p = noms + nom;
        if (p < longCarte && p + 1 + m[p] <= longCarte && carte + p < kSansNom)
          res.nom = static_cast<uint32_t>(carte + p);
      }
      const uint64_t debut = donnees + ((uint32_t{r[5]} << 16) | (uint32_t{r[6]} << 8) | r[7]);
      if (debut + 4 > donnees + longDonnees) return false;
      const uint64_t taille = Long(b + debut);
      if (debut + 4 + taille > donnees + longDonnees) return false;
      res.debut = static_cast<uint32_t>(debut + 4);
      res.taille = static_cast<uint32_t>(taille);
      ressources.push_back(res);
    }
  }
  fOctets = std::move(octets);
  fRessources = std::move(ressources);
  fTypes = std::move(parType);
  return true;
}

std::span<const RessourcesMac::Ressource> RessourcesMac::DuType(uint32_t type) const {
  const auto t = std::lower_bound(fTypes.begin(), fTypes.end(), type,
                                  [](const Type& x, uint32_t code) { return x.type < code; });
  if (t == fTypes.end() || t->type != type) return {};
  return std::span<const Ressource>(fRessources).subspan(t->premier, t->nb);
}

const RessourcesMac::Ressource* RessourcesMac::Chercher(uint32_t type, int16_t id) const {
  for (const Ressource& r : DuType(type))
    if (r.id == id) return &r;
  return nullptr;
}

const RessourcesMac::Ressource* RessourcesMac::ChercherIndex(uint32_t type, int32_t index) const {
  const std::span<const Ressource> r = DuType(type);
  if (index < 1 || static_cast<uint64_t>(index) > r.size()) return nullptr;
  return &r[static_cast<size_t>(index) - 1];
}

int32_t RessourcesMac::Compter(uint32_t type) const {
  return static_cast<int32_t>(DuType(type).size());
}

std::string RessourcesMac::Nom(const Ressource& r) const {
  if (r.nom == kSansNom) return {};
  const uint8_t* p = fOctets.data() + r.nom;
  return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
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

// AppleDouble: magic 0x00051607, version, 16 bytes, entry count, then entries of id, offset and
// length; the resource fork is entry 2. Its place in the file, or false.
namespace {

bool PlaceFourche(const std::vector<uint8_t>& o, uint64_t* debut, uint64_t* longueur) {
  if (o.size() < 26 || Long(o.data()) != 0x00051607u) return false;
  const uint32_t nb = Mot(o.data() + 24);
  for (uint32_t i = 0; i < nb; ++i) {
    const uint64_t e = 26 + uint64_t{i} * 12;
    if (e + 12 > o.size()) return false;
    if (Long(o.data() + e) != 2) continue;
    *debut = Long(o.data() + e + 4);
    *longueur = Long(o.data() + e + 8);
    return *debut + *longueur <= o.size();
  }
  return false;
}

}  // namespace

bool FourcheAppleDouble(const std::vector<uint8_t>& o, std::vector<uint8_t>* rsrc) {
  uint64_t debut = 0, longueur = 0;
  if (!PlaceFourche(o, &debut, &longueur)) return false;
  rsrc->assign(o.begin() + static_cast<std::ptrdiff_t>(debut),
               o.begin() + static_cast<std::ptrdiff_t>(debut + longueur));
  return true;
}

bool ExtraireFourcheAppleDouble(std::vector<uint8_t>* octets) {
  uint64_t debut = 0, longueur = 0;
  if (!PlaceFourche(*octets, &debut, &longueur)) return false;
  if (longueur != 0) std::memmove(octets->data(), octets->data() + debut, longueur);
  octets->resize(longueur);
  return true;
}
