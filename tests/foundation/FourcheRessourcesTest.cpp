// The resource fork parser: a fork of a few resources answered by type, id and index; forks whose
// map lies about its lists refused whole, among them type lists that overlap (a small file, or a
// large one padded out, that would otherwise hand out the same references millions of times);
// many references sharing one name; the fork inside an AppleDouble file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/FourCC.h"
#include "foundation/FourcheRessources.h"

namespace {

// One entry of the type list: its code and its references, from the first-th of the map's list.
struct Entree {
  uint32_t type;
  uint32_t premier, nb;
};

// A fork whose map holds `nbRefs` references (id = index) after its type list, all naming the one
// resource of 4 data bytes "ABCD" and, when `nom` is not empty, the one name; `bourre` bytes of
// padding end the map.
std::vector<uint8_t> Fourche(const std::vector<Entree>& entrees, uint32_t nbRefs,
                             const std::string& nom = "", uint32_t bourre = 0) {
  std::vector<uint8_t> donnees;
  AjouteLong(donnees, 4);
  for (char c : {'A', 'B', 'C', 'D'}) donnees.push_back(static_cast<uint8_t>(c));
  std::vector<uint8_t> carte(24, 0);
  const auto types = static_cast<uint32_t>(entrees.size());
  const uint32_t refs = 2 + 8 * types;
  AjouteMot(carte, 28);                     // the type list
  AjouteMot(carte, 28 + refs + 12 * nbRefs);  // the names, after the references
  AjouteMot(carte, types - 1);
  for (const Entree& e : entrees) {
    AjouteLong(carte, e.type);
    AjouteMot(carte, e.nb - 1);
    AjouteMot(carte, refs + 12 * e.premier);
  }
  for (uint32_t r = 0; r < nbRefs; ++r) {
    AjouteMot(carte, r);
    AjouteMot(carte, nom.empty() ? 0xFFFF : 0);
    AjouteLong(carte, 0);  // attributes, data at 0
    AjouteLong(carte, 0);
  }
  carte.push_back(static_cast<uint8_t>(nom.size()));
  carte.insert(carte.end(), nom.begin(), nom.end());
  carte.resize(carte.size() + bourre, 0);
  std::vector<uint8_t> f;
  AjouteLong(f, 16);
  AjouteLong(f, 16 + static_cast<uint32_t>(donnees.size()));
  AjouteLong(f, static_cast<uint32_t>(donnees.size()));
  AjouteLong(f, static_cast<uint32_t>(carte.size()));
  f.insert(f.end(), donnees.begin(), donnees.end());
  f.insert(f.end(), carte.begin(), carte.end());
  return f;
}

// `types` types whose reference lists all start at the same place, `parType` references each.
std::vector<uint8_t> Fourche(uint32_t types, uint32_t parType, uint32_t bourre = 0) {
  std::vector<Entree> entrees;
  for (uint32_t t = 0; t < types; ++t) entrees.push_back({FourCC("TEST") + t, 0, parType});
  return Fourche(entrees, parType, "", bourre);
}

}  // namespace

TEST(FourcheRessources, AnswersByTypeIdAndIndex) {
  RessourcesMac r;
  ASSERT_TRUE(r.Lire(Fourche({{FourCC("TEST"), 0, 3}, {FourCC("TEST") + 1, 3, 3}}, 6)));
  EXPECT_EQ(r.Compter(FourCC("TEST")), 3);
  EXPECT_EQ(r.Compter(FourCC("TEST") + 1), 3);
  EXPECT_EQ(r.Chercher(FourCC("TEST") + 1, 2), nullptr);
  const RessourcesMac::Ressource* x = r.Chercher(FourCC("TEST") + 1, 5);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->taille, 4u);
  EXPECT_EQ(r.Donnees(*x)[0], 'A');
  EXPECT_EQ(r.ChercherIndex(FourCC("TEST"), 3)->id, 2);
  EXPECT_EQ(r.ChercherIndex(FourCC("TEST"), 4), nullptr);
}

// Lists that overlap hand out the same references as other resources: refused however few
// (two types over one reference) and however long the map (the 1,000 x 1,000 references of a
// 20 KB map, or five lists over 1,000 references in a map padded to hold all 5,000).
TEST(FourcheRessources, OverlappingTypeListsAreRefused) {
  struct Cas {
    uint32_t types, parType, bourre;
    bool lu;
  } cas[] = {{1, 1000, 0, true},    {2, 1, 0, false},         {1000, 1000, 0, false},
             {3, 5, 0, false},      {5, 1000, 48000, false}};
  for (const Cas& c : cas) {
    RessourcesMac r;
    EXPECT_EQ(r.Lire(Fourche(c.types, c.parType, c.bourre)), c.lu) << c.types << " x " << c.parType;
    EXPECT_EQ(r.EstVide(), !c.lu);
  }
  // Lists side by side, or one ending where the next begins, are a fork.
  RessourcesMac r;
  EXPECT_TRUE(r.Lire(Fourche({{FourCC("TEST"), 2, 3}, {FourCC("TEST") + 1, 0, 2}}, 5)));
  EXPECT_FALSE(r.Lire(Fourche({{FourCC("TEST"), 1, 3}, {FourCC("TEST") + 1, 0, 2}}, 5)));
}

// One type in two entries of the type list, another between them, every reference naming the
// one name: each type's resources in the type list's order, each with the name.
TEST(FourcheRessources, ReferencesOfATypeInForkOrderSharingOneName) {
  const uint32_t a = FourCC("eCa2"), b = FourCC("STR#");
  RessourcesMac r;
  ASSERT_TRUE(r.Lire(Fourche({{a, 3, 2}, {b, 0, 1}, {a, 1, 2}}, 5, std::string(255, 'n'))));
  EXPECT_EQ(r.Compter(a), 4);
  EXPECT_EQ(r.Compter(b), 1);
  std::vector<int16_t> ids;
  for (const RessourcesMac::Ressource& x : r.DuType(a)) {
    ids.push_back(x.id);
    EXPECT_EQ(r.Nom(x), std::string(255, 'n'));
    EXPECT_EQ(r.Donnees(x)[3], 'D');
  }
  EXPECT_EQ(ids, (std::vector<int16_t>{3, 4, 1, 2}));
  EXPECT_EQ(r.ChercherIndex(a, 3)->id, 1);
  EXPECT_EQ(r.ChercherIndex(a, 0), nullptr);
  EXPECT_EQ(r.Chercher(a, 2)->id, 2);
  EXPECT_EQ(r.Chercher(a, 0), nullptr);  // the reference of 'STR#'
  EXPECT_TRUE(r.DuType(FourCC("none")).empty());
  // Without a name.
  ASSERT_TRUE(r.Lire(Fourche(1, 2)));
  EXPECT_EQ(r.Nom(*r.ChercherIndex(FourCC("TEST"), 2)), "");
}

TEST(FourcheRessources, TheForkOfAnAppleDoubleFile) {
  const std::vector<uint8_t> fourche = Fourche(1, 1);
  std::vector<uint8_t> f;
  AjouteLong(f, 0x00051607);
  AjouteLong(f, 0x00020000);
  f.resize(24, 0);
  AjouteMot(f, 2);
  AjouteLong(f, 9);  // another entry first
  AjouteLong(f, 50);
  AjouteLong(f, 0);
  AjouteLong(f, 2);
  AjouteLong(f, 50);
  AjouteLong(f, static_cast<uint32_t>(fourche.size()));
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
