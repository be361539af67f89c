// The resource fork parser and the AppleDouble container; see the header.
#include "foundation/FourcheRessources.h"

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
  // Each reference takes 12 bytes of the map: more of them in all than the map holds means type
  // lists that overlap, which would hand out the same bytes again and again.
  uint64_t total = 0;
  for (uint32_t i = 0; i < nbTypes; ++i) {
    const uint8_t* e = t + 2 + i * 8;
    const uint32_t type = Long(e);
    const uint32_t nb = Mot(e + 4) + 1u;
    const uint64_t refs = types + Mot(e + 6);
    if (refs + uint64_t{nb} * 12 > longCarte) return false;
    total += nb;
    if (total * 12 > longCarte) return false;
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

// AppleDouble: magic 0x00051607, version, 16 bytes, entry count, then entries of id, offset and
// length; the resource fork is entry 2.
bool FourcheAppleDouble(const std::vector<uint8_t>& o, std::vector<uint8_t>* rsrc) {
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
