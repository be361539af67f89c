// Many document runs in one process: what a run leaves in the calling thread's overflow pools is
// not carried into the next, so the thousandth run gives the first one's pieces, with or without a
// section, after runs stopped half way, and the pools' grown tables stay what one run needs.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "DocumentPers.h"
#include "Raccourcis.h"
#include "foundation/BilanPers.h"
#include "geometry/XPlan.h"
#include "hiddenline/BufPers.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/CoupFac.h"
#include "hiddenline/ServicesPers.h"
#include "hiddenline/TableM.h"

namespace {

using namespace pers_essai;

// Escape pressed once the run has asked `apres` times.
class ArretApres final : public ServicesPers {
 public:
  bool KbArret() override { return --fReste < 0; }
  ElemBase* GetElemOrigine(BaseDD*, uint32_t) override { return nullptr; }
  void Arme(int32_t apres) { fReste = apres; }

 private:
  std::atomic<int32_t> fReste{1 << 30};
};

class SeriePersTest : public DocumentPers {
 protected:
  void TearDown() override {
    InstalleServicesPers(nullptr);
    SetIntervalleArret(fIntervalle);
    TableM::SetCroissanceMax(TableM::kCroissanceDefaut);
    DocumentPers::TearDown();
  }

  // One run of the document as the program's command makes it, with a hiding section across the
  // building or without; its result and pieces.
  int16_t Run(int n, bool coupe, std::vector<Piece>* pieces = nullptr) {
    const double c = 2.5 * n;
    gBilanPers.RAZGenerale();
    PrmPers prm = Contexte(
        XPoint3((c - 6.0 * n - 10.0) * kM, (c - 7.5 * n - 10.0) * kM, (5.0 * n + 10.0) * kM));
    if (coupe) prm.SetCoupe(XPlan(XPoint3(c * kM, 0, 0), XVecteur3(1, 0, 0)));
    const int16_t r = CalculPersDocument(
        base, prm,
        [&](uint32_t octets) {
          return fArene.Reserve(octets) ? reinterpret_cast<char*>(fArene.fZone.get()) : nullptr;
        },
        {}, nullptr, true);
    // A run stopped before its arena was laid out has no result group.
    if (pieces != nullptr && prm.GetObjet() != nullptr) *pieces = Pieces(*prm.GetObjet());
    return r;
  }

  ArenePers fArene;
  const int32_t fIntervalle = GetIntervalleArret();
};

// Two thousand runs of a building of 2 x 2 rooms, every other one with the section, every ninth
// stopped by Escape part way: every run not stopped gives the pieces of the first, and says it is
// whole. The pools may not grow, so that what runs leave behind in them is missed within a few
// hundred runs of this small building (one run takes a few elements of the segment pool's
// thousands).
TEST_F(SeriePersTest, EveryRunOfALongSeriesGivesTheSamePieces) {
  TableM::SetCroissanceMax(0);
  Batiment(2);
  std::vector<Piece> reference[2];
  ASSERT_EQ(Run(2, false, &reference[0]), kPersFait);
  ASSERT_EQ(Run(2, true, &reference[1]), kPersFait);
  ASSERT_FALSE(reference[0].empty());
  ASSERT_NE(reference[0].size(), reference[1].size());
  ArretApres arret;
  InstalleServicesPers(&arret);
  SetIntervalleArret(0);
  int32_t arretes = 0;
  for (int k = 0; k < 2000; ++k) {
    const bool coupe = k % 2 != 0;
    const bool stoppe = k % 9 == 4;
    arret.Arme(stoppe ? 3 + k % 40 : 1 << 30);
    std::vector<Piece> pieces;
    const int16_t r = Run(2, coupe, &pieces);
    if (stoppe && r == kPersArret) {
      ++arretes;
      continue;
    }
    ASSERT_EQ(r, kPersFait) << "run " << k;
    ASSERT_EQ(pieces, reference[coupe ? 1 : 0]) << "run " << k;
  }
  EXPECT_GT(arretes, 100);
}

// On a work buffer whose pools are too small for one run, the calling thread's pools grow; the
// tables grown for a run are given back at the next, so the growth in use after the hundredth
// run is that of the first.
TEST_F(SeriePersTest, GrownPoolTablesAreGivenBackFromRunToRun) {
  FinPers();
  ASSERT_EQ(InitBufferPers(kTailleBufPersMini), 0);
  Batiment(6);
  std::vector<Piece> reference;
  ASSERT_EQ(Run(6, true, &reference), kPersFait);
  const uint64_t croissance = TableM::GetCroissanceUtilisee();
  ASSERT_GT(croissance, 0u);
  for (int k = 0; k < 20; ++k) {
    std::vector<Piece> pieces;
    ASSERT_EQ(Run(6, k % 2 == 0, &pieces), kPersFait) << "run " << k;
    if (k % 2 != 0) continue;
    ASSERT_EQ(pieces, reference) << "run " << k;
    ASSERT_EQ(TableM::GetCroissanceUtilisee(), croissance) << "run " << k;
  }
}

}  // namespace
