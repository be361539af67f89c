// The visible pieces of the engine's benchmark building, byte for byte against the stored ones:
// the culling index, the split of the pass and the arena's sizing must change nothing of them;
// and a stop request ends a pass on any number of threads.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "MoteurTest.h"
#include "foundation/BilanPers.h"
#include "geometry/XPlan.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/IndexMasque.h"
#include "hiddenline/ServicesPers.h"
#include "support/GrilleMoteur.h"

namespace {

std::string LitDonnees(const std::string& nom) {
  std::ifstream f(std::filesystem::path(KIV_TEST_DATA) / "hiddenline" / nom, std::ios::binary);
  std::ostringstream t;
  t << f.rdbuf();
  return t.str();
}

class GrilleTest : public MoteurTest {};

// On one thread and on several: the same pieces in the same order.
TEST_F(GrilleTest, PiecesAsStored) {
  for (int n : {2, 4}) {
    const std::string attendu = LitDonnees("grille" + std::to_string(n) + ".txt");
    ASSERT_FALSE(attendu.empty());
    for (int32_t fils : {1, 3}) {
      SCOPED_TRACE(testing::Message() << "n " << n << ", threads " << fils);
      ScenePers s = grille::Grille(n);
      s.SetFils(fils);
      ScenePers::Bilan b;
      EXPECT_EQ(grille::Texte(s.Calcule(grille::Oeil(n), &b)), attendu);
      EXPECT_EQ(b.fils, fils);
      // Each edge meets a few masks, not all of them.
      EXPECT_LT(b.rapides, 10u * static_cast<uint64_t>(b.aretes));
    }
  }
}

// A larger building: every block's masks find room in the main list (nothing is reported, so no
// mask is lost), and the masks built a chunk at a time on several threads give the pieces of one.
TEST_F(GrilleTest, EveryMaskFitsOnAnyNumberOfThreads) {
  std::string un;
  for (int32_t fils : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "threads " << fils);
    gBilanPers.RAZGenerale();
    ScenePers s = grille::Grille(8);
    s.SetFils(fils);
    const std::string pieces = grille::Texte(s.Calcule(grille::Oeil(8)));
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
    if (fils == 1)
      un = pieces;
    else
      EXPECT_EQ(pieces, un);
  }
}

// The workers share no scratch: with the plain masks, the face-based masks and a section, eight
// threads give the pieces of one, in the same order, run after run (the races between workers
// changed a few pieces in some runs only). One suite per mask mode, so that they run side by side.
enum class ModeMasque { kPlain, kFaces, kSection };

void HuitFilsCommeUn(ModeMasque mode) {
  for (int n : {8, 16}) {
    SCOPED_TRACE(testing::Message() << "n " << n);
    ScenePers s = grille::Grille(n);
    if (mode == ModeMasque::kFaces) s.SetMasque2(true);
    // Across the building, through rooms and walls alike.
    if (mode == ModeMasque::kSection)
      s.SetCoupe(XPlan(grille::M(2.5 * n + 0.1, 0, 0), XVecteur3(1, 0.2, 0)));
    gBilanPers.RAZGenerale();
    s.SetFils(1);
    const ScenePers::Pieces un = s.Calcule(grille::Oeil(n));
    ASSERT_FALSE(un.empty());
    s.SetFils(8);
    int differents = 0;
    for (int run = 0; run < 10; ++run) differents += s.Calcule(grille::Oeil(n)) != un;
    EXPECT_EQ(differents, 0);
    EXPECT_EQ(gBilanPers.GetNbBug(), 0);
  }
}

class FilsMasquesTest : public MoteurTest {};
class FilsFacesTest : public MoteurTest {};
class FilsCoupeTest : public MoteurTest {};
TEST_F(FilsMasquesTest, EightThreadsGiveThePiecesOfOne) { HuitFilsCommeUn(ModeMasque::kPlain); }
TEST_F(FilsFacesTest, EightThreadsGiveThePiecesOfOne) { HuitFilsCommeUn(ModeMasque::kFaces); }
TEST_F(FilsCoupeTest, EightThreadsGiveThePiecesOfOne) { HuitFilsCommeUn(ModeMasque::kSection); }

// A scene calculated on the calling thread gives back the thread's own overflow pools (a
// calculation's work buffer): a later calculation on it must still find them, or the cuts it
// keeps there read as hidden.
TEST_F(GrilleTest, CallingThreadKeepsItsPools) {
  ASSERT_EQ(InitBufferPers(100000), 0);
  CoupSegM* const seg = CoupSeg::fSurplu;
  TabFacM* const fac = CoupFac::fSurplu;
  ASSERT_NE(seg, nullptr);
  ASSERT_NE(fac, nullptr);
  ScenePers s = grille::Grille(2);
  s.SetFils(1);
  EXPECT_FALSE(s.Calcule(grille::Oeil(2)).empty());
  EXPECT_EQ(CoupSeg::fSurplu, seg);
  EXPECT_EQ(CoupFac::fSurplu, fac);
  DeleteBufPers();
}

// A stop request ends the pass at once, whether the pass runs on the calling thread, which asks
// the services, or on workers, which read the flag it keeps.
class Arret final : public ServicesPers {
 public:
  bool KbArret() override {
    if (std::this_thread::get_id() != fFil) fAilleurs = true;
    return true;
  }
  ElemBase* GetElemOrigine(BaseDD*, uint32_t) override { return nullptr; }

  const std::thread::id fFil = std::this_thread::get_id();
  std::atomic<bool> fAilleurs{false};  // asked from another thread
};

TEST_F(GrilleTest, StopRequestEndsThePass) {
  ScenePers s = grille::Grille(8);
  const size_t toutes = s.Calcule(grille::Oeil(8)).size();
  Arret arret;
  InstalleServicesPers(&arret);
  for (int32_t fils : {1, 4}) {
    SCOPED_TRACE(fils);
    s.SetFils(fils);
    EXPECT_LT(s.Calcule(grille::Oeil(8)).size(), toutes / 2);
  }
  InstalleServicesPers(nullptr);
  EXPECT_FALSE(arret.fAilleurs);
}

// Stopped while it is made (the first thing of a visibility pass, on the calling thread), the
// index stops at once and lists every member as met by every object: what it answers is the whole
// list's pass, never a half-made grid.
TEST_F(GrilleTest, AnIndexStoppedWhileMadeMeetsEveryMember) {
  constexpr int32_t kMembres = 2000;
  std::vector<EqPers*> membres(kMembres + 1, nullptr);
  std::vector<Envelope> boites(kMembres + 1);
  for (int32_t i = 1; i <= kMembres; ++i)
    boites[static_cast<size_t>(i)].InitMinMax(XPoint3(i, 1000.0, 0.0),
                                              XPoint3(i + 0.5, 1001.0, 1.0));
  const XPoint3 oeil(kMembres / 2.0, 0.0, 0.5);
  IndexMasque entier;
  entier.Init(oeil, membres, boites);
  EXPECT_EQ(entier.GetNbGrille(), kMembres);
  Arret arret;
  InstalleServicesPers(&arret);
  const int32_t intervalle = GetIntervalleArret();
  SetIntervalleArret(0);
  IndexMasque arrete;
  arrete.Init(oeil, membres, boites);
  SetIntervalleArret(intervalle);
  InstalleServicesPers(nullptr);
  EXPECT_EQ(arrete.GetNbGrille(), 0);
  EXPECT_EQ(arrete.GetNbToujours(), kMembres);
}

}  // namespace
