// The resource fork parser: a fork of a few resources answered by type, id and index; forks whose
// map lies about its lists refused whole, among them type lists that overlap so that their
// references together outnumber what the map holds (a small file that would otherwise hand out
// millions of resources); the fork inside an AppleDouble file.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/FourCC.h"
#include "foundation/FourcheRessources.h"

namespace {

void Mot(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(static_cast<uint8_t>(v >> 8));
  o.push_back(static_cast<uint8_t>(v));
}
void Long(std::vector<uint8_t>& o, uint32_t v) {
  Mot(o, v >> 16);
  Mot(o, v);
}

// A fork of `types` types whose reference lists all start at the same place, `parType` references
// each, all naming the one resource of 4 data bytes "ABCD" (id = index).
std::vector<uint8_t> Fourche(uint32_t types, uint32_t parType) {
  std::vector<uint8_t> donnees;
  Long(donnees, 4);
  for (char c : {'A', 'B', 'C', 'D'}) donnees.push_back(static_cast<uint8_t>(c));
  std::vector<uint8_t> carte(24, 0);
  Mot(carte, 28);  // the type list
  Mot(carte, 0);   // no names
  Mot(carte, types - 1);
  const uint32_t refs = 2 + 8 * types;
  for (uint32_t t = 0; t < types; ++t) {
    Long(carte, FourCC("TEST") + t);
    Mot(carte, parType - 1);
    Mot(carte, refs);
  }
  for (uint32_t r = 0; r < parType; ++r) {
    Mot(carte, r);
    Mot(carte, 0xFFFF);
    Long(carte, 0);  // attributes, data at 0
    Long(carte, 0);
  }
  std::vector<uint8_t> f;
  Long(f, 16);
  Long(f, 16 + static_cast<uint32_t>(donnees.size()));
  Long(f, static_cast<uint32_t>(donnees.size()));
  Long(f, static_cast<uint32_t>(carte.size()));
  f.insert(f.end(), donnees.begin(), donnees.end());
  f.insert(f.end(), carte.begin(), carte.end());
  return f;
}

}  // namespace

TEST(FourcheRessources, AnswersByTypeIdAndIndex) {
  RessourcesMac r;
  ASSERT_TRUE(r.Lire(Fourche(2, 3)));
  EXPECT_EQ(r.Compter(FourCC("TEST")), 3);
  EXPECT_EQ(r.Compter(FourCC("TEST") + 1), 3);
  const RessourcesMac::Ressource* x = r.Chercher(FourCC("TEST") + 1, 2);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->taille, 4u);
  EXPECT_EQ(r.Donnees(*x)[0], 'A');
  EXPECT_EQ(r.ChercherIndex(FourCC("TEST"), 3)->id, 2);
  EXPECT_EQ(r.ChercherIndex(FourCC("TEST"), 4), nullptr);
}

// The map is 24 + 4 + 8 a type + 12 a reference: 1,000 types sharing one list of 1,000 references
// make a fork of 20 KB whose references would number a million.
TEST(FourcheRessources, OverlappingTypeListsAreRefused) {
  struct Cas {
    uint32_t types, parType;
    bool lu;
  } cas[] = {{1, 1000, true}, {2, 1, true}, {1000, 1000, false}, {3, 5, false}};
  for (const Cas& c : cas) {
    RessourcesMac r;
    EXPECT_EQ(r.Lire(Fourche(c.types, c.parType)), c.lu) << c.types << " x " << c.parType;
    EXPECT_EQ(r.EstVide(), !c.lu);
  }
}

TEST(FourcheRessources, TheForkOfAnAppleDoubleFile) {
  const std::vector<uint8_t> fourche = Fourche(1, 1);
  std::vector<uint8_t> f;
  Long(f, 0x00051607);
  Long(f, 0x00020000);
  f.resize(24, 0);
  Mot(f, 2);
  Long(f, 9);  // another entry first
  Long(f, 50);
  Long(f, 0);
  Long(f, 2);
  Long(f, 50);
  Long(f, static_cast<uint32_t>(fourche.size()));
  f.insert(f.end(), fourche.begin(), fourche.end());
  std::vector<uint8_t> lue;
  ASSERT_TRUE(FourcheAppleDouble(f, &lue));
  EXPECT_EQ(lue, fourche);
  f[3] = 0;  // not the magic
  EXPECT_FALSE(FourcheAppleDouble(f, &lue));
  std::vector<uint8_t> courte(f.begin(), f.begin() + 40);
  courte[3] = 0x07;
  EXPECT_FALSE(FourcheAppleDouble(courte, &lue));  // the entry runs past the end
}
