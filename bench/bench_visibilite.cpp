// The visibility records of the hidden-line engine: merge throughput of segment and face records
// (cuts merged per second) on random cut sequences of growing fragmentation, and takes and returns
// of pool elements per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "hiddenline/CoupFac.h"
#include "hiddenline/CoupSeg.h"
#include "hiddenline/TableM.h"

namespace {

constexpr int32_t FULL = CoupSeg::kPlein;

// Both pools placed in buffers of their own for the length of a benchmark.
struct Surplu {
  std::vector<uint64_t> seg, fac;
  Surplu() {
    seg.assign(1 << 17, 0);
    fac.assign(1 << 20, 0);
    CoupSeg::InitSurplu(seg.data(), static_cast<uint32_t>(seg.size() * 8));
    CoupFac::InitSurplu(fac.data(), static_cast<uint32_t>(fac.size() * 8));
  }
  ~Surplu() {
    CoupSeg::FinSurplu();
    CoupFac::FinSurplu();
  }
};

// A list of k random visible pieces.
void ListeAleatoire(CoupSeg& s, int32_t k, std::mt19937& alea) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < 2 * k; ++i) v.push_back(static_cast<int32_t>(alea() % (FULL - 1)) + 1);
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  if (v.size() % 2 == 0) v.push_back(FULL);
  v.push_back(FULL);
  s.InitTable(v.data(), static_cast<int32_t>(v.size()));
}

// A segment record (room 4, as in an output object) receives cuts of k pieces each, alternately
// by union and by intersection; one cut is one merge.
void BM_FusionSegment(benchmark::State& state) {
  Surplu pools;
  const int32_t k = static_cast<int32_t>(state.range(0));
  std::mt19937 alea(7);
  std::vector<CoupSegE> coupes(64);
  for (CoupSegE& c : coupes) ListeAleatoire(c, k, alea);
  CoupSeg acc;
  acc.Init(kCodeVI);
  std::size_t i = 0;
  for (auto _ : state) {
    acc.AjouterPA(coupes[i % coupes.size()], i % 2 == 0 ? kCodeCA : kCodeVI);
    if (acc.VisibleGlobal() != kCodePA) acc.Init(coupes[(i + 1) % coupes.size()]);
    ++i;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_FusionSegment)->Arg(1)->Arg(4)->Arg(16)->Arg(48);

// A face record receives n random plane cuts by exclusive or, union and intersection in turn (the
// mask pass of a face), then starts again; the more cuts, the more strips and regions each merge
// sweeps.
void BM_FusionFace(benchmark::State& state) {
  Surplu pools;
  const int32_t n = static_cast<int32_t>(state.range(0));
  std::mt19937 alea(11);
  std::uniform_real_distribution<double> x(0.0, 1000.0), d(-1.0, 1.0);
  const XPoint3 coins[4] = {XPoint3(0, 0, 0), XPoint3(1000, 0, 0), XPoint3(0, 1000, 0),
                            XPoint3(1000, 1000, 0)};
  std::vector<CoupFacE1> coupes(256);
  for (CoupFacE1& c : coupes) {
    XVecteur3 dir(d(alea), d(alea), 0.0);
    dir.Normer(1000.0);
    c.InitCoup(coins, XPlan(XPoint3(x(alea), x(alea), 0), dir));
  }
  CoupFac acc;
  std::size_t i = 0;
  int64_t valeurs = 0;
  for (auto _ : state) {
    if (i % n == 0)
      acc.Init(kCodeVI);
    else if (i % 3 == 0)
      acc.AjouterConcave(coupes[i % coupes.size()]);
    else
      acc.AjouterPA(coupes[i % coupes.size()], i % 3 == 1 ? kCodeVI : kCodeCA);
    valeurs += acc.GetNbCoupure();
    ++i;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.counters["values"] = static_cast<double>(valeurs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FusionFace)->Arg(4)->Arg(16)->Arg(64)->Arg(256);

// Takes and returns of pool elements in a random order over a pool of 1000 elements, with about
// half of them taken at any time.
void BM_PoolPrendRend(benchmark::State& state) {
  std::vector<uint64_t> buf((sizeof(TableM) + 412 * 1000) / 8 + 1, 0);
  CoupSeg::InitSurplu(buf.data(), static_cast<uint32_t>(buf.size() * 8));
  CoupSegM& pool = *CoupSeg::fSurplu;
  std::mt19937 alea(3);
  std::vector<int32_t> pris;
  pris.reserve(1000);
  for (auto _ : state) {
    if (pris.size() < 500 || (alea() % 2 == 0 && pris.size() < 990)) {
      pris.push_back(pool.Cherche());
    } else {
      const std::size_t k = alea() % pris.size();
      pool.UnSet(pris[k]);
      pris[k] = pris.back();
      pris.pop_back();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  CoupSeg::FinSurplu();
}
BENCHMARK(BM_PoolPrendRend);

}  // namespace

BENCHMARK_MAIN();
