// The visible pieces of the engine's benchmark building, byte for byte against the stored ones:
// the culling index, the split of the pass and the arena's sizing must change nothing of them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "MoteurTest.h"
#include "support/GrilleMoteur.h"

namespace {

std::string Lit(const std::string& nom) {
  std::ifstream f(std::string(KIV_TEST_DATA) + "/hiddenline/" + nom, std::ios::binary);
  std::ostringstream t;
  t << f.rdbuf();
  return t.str();
}

class GrilleTest : public MoteurTest {};

TEST_F(GrilleTest, PiecesAsStored) {
  for (int n : {2, 4}) {
    SCOPED_TRACE(n);
    const std::string attendu = Lit("grille" + std::to_string(n) + ".txt");
    ASSERT_FALSE(attendu.empty());
    EXPECT_EQ(grille::Texte(grille::Grille(n).Calcule(grille::Oeil(n))), attendu);
  }
}

}  // namespace
