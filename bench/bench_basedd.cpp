// Database benchmarks: adding elements that each refer to the one before, replaying every history,
// taking an undo snapshot of the whole element list (beside a memcpy of the same bytes), and an
// undo followed by a redo, a snapshot undone, and snapshots of a growing list. Scenes of 1k, 10k and
// 100k elements.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "database/PntC.h"
#include "geometry/XPoint3.h"

namespace {

// A point whose position follows the vertex of the element its history names.
class ElemBanc : public ElemBase {
 public:
  ElemBanc() { SetTaille(sizeof(ElemBanc)); }
  uint32_t GetType() const override { return 0x7E; }
  Historique* GetHistoriquePos() override {
    return reinterpret_cast<Historique*>(reinterpret_cast<char*>(this) + sizeof(ElemBanc));
  }
  int16_t ExecuteHisto(Historique* h) override {
    XPoint3 p;
    const int16_t status = h->GetPt(&p, 1, GetBase());
    fPos = XPoint3(p.x + 1.0, p.y, p.z);
    return status;
  }
  int16_t GetPt(XPoint3* out, uint32_t) const override {
    *out = fPos;
    return 0;
  }
  XPoint3 fPos;
};

// Adds element number `i` (from 1), referring to element i - 1.
void AjouterBanc(BaseDD& b, uint32_t i) {
  const uint32_t taille = static_cast<uint32_t>(sizeof(ElemBanc)) + Historique::GetTaille(1, 0);
  auto* e = new (b.GetNouveau(taille)) ElemBanc;
  e->SetTaille(taille);
  e->SetTailleMax(taille);
  e->IElemBase(&b, nullptr);
  e->fPos = XPoint3(i, 0, 0);
  Historique* h = nullptr;
  e->GetNewHistorique(&h, 1, 1, 0);
  PntC p;
  p.Init(eSommet, &e->fPos, i - 1, 0, 0, 0);
  h->SetPntC(p, 1);
  b.AjouterElement(e, 0, 0);
  b.Unlock();
}

struct Module {
  // The benchmark's kind is registered as the program registers its own.
  Module() {
    BaseDD::OpenBuffer();
    ElemBase::AtLaunch();
    EnregistrerTypeElem<ElemBanc>(0x7E, kTailleOrigineElemBase);
  }
  ~Module() {
    ElemBase::AtExit();
    BaseDD::CloseBuffer();
  }
};

std::unique_ptr<BaseDD> Scene(uint32_t n) {
  auto b = std::make_unique<BaseDD>();
  b->IBaseDD(nullptr, 1, 1);
  for (uint32_t i = 1; i <= n; ++i) AjouterBanc(*b, i);
  return b;
}

void BM_AjouterElement(benchmark::State& state) {
  Module module;
  const auto n = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    BaseDD b;
    b.IBaseDD(nullptr, 1, 1);
    for (uint32_t i = 1; i <= n; ++i) AjouterBanc(b, i);
    benchmark::DoNotOptimize(b.GetTailleData());
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ExecuteAllHistorique(benchmark::State& state) {
  Module module;
  const auto n = static_cast<uint32_t>(state.range(0));
  auto b = Scene(n);
  for (auto _ : state) benchmark::DoNotOptimize(b->ExecuteAllHistorique(1));
  state.SetItemsProcessed(state.iterations() * n);
}

// The steady state of a document: each snapshot also drops the oldest one.
void BM_ReserveData(benchmark::State& state) {
  Module module;
  const auto n = static_cast<uint32_t>(state.range(0));
  auto b = Scene(n);
  for (int i = 0; i < 4; ++i) b->ReserveData();
  for (auto _ : state) benchmark::DoNotOptimize(b->ReserveData());
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(b->GetTailleData()));
  state.counters["bytes"] = b->GetTailleData();
}

// The same bytes as the snapshot above (record block and index), copied with memcpy into fresh
// memory each time.
void BM_MemcpyMemesOctets(benchmark::State& state) {
  Module module;
  const auto n = static_cast<uint32_t>(state.range(0));
  auto b = Scene(n);
  const size_t octets = b->GetTailleData() + 4u * n;
  std::vector<char> source(octets, 1);
  for (auto _ : state) {
    std::unique_ptr<char[]> copie(new char[octets]);
    std::memcpy(copie.get(), source.data(), octets);
    benchmark::DoNotOptimize(copie.get());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(b->GetTailleData()));
}

// The same bytes copied into the oldest of four buffers in turn, as a snapshot goes into the
// oldest of the ring's four slots: five blocks of that size are in use, not two.
void BM_MemcpyQuatreCibles(benchmark::State& state) {
  Module module;
  const auto n = static_cast<uint32_t>(state.range(0));
  auto b = Scene(n);
  const size_t octets = b->GetTailleData() + 4u * n;
  std::vector<char> source(octets, 1);
  std::vector<char> cibles[4];
  for (auto& c : cibles) c.assign(octets, 0);
  size_t plusAncienne = 0;
  for (auto _ : state) {
    std::memcpy(cibles[plusAncienne].data(), source.data(), octets);
    benchmark::DoNotOptimize(cibles[plusAncienne].data());
    benchmark::ClobberMemory();
    plusAncienne = (plusAncienne + 1) % 4;
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(b->GetTailleData()));
}

// One gesture undone: its snapshot, then the undo that brings the elements back from it.
void BM_ReserveUndo(benchmark::State& state) {
  Module module;
  const auto n = static_cast<uint32_t>(state.range(0));
  auto b = Scene(n);
  for (int i = 0; i < 4; ++i) b->ReserveData();
  for (auto _ : state) {
    b->ReserveData();
    b->Undo(nullptr);
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(b->GetTailleData()));
}

// A drawing session: each gesture takes its snapshot and adds one element, so the slot each
// snapshot reuses (four gestures old) is smaller than the list by four records. 2000 gestures
// from the given size.
void BM_ReserveDataAjout(benchmark::State& state) {
  Module module;
  const auto n = static_cast<uint32_t>(state.range(0));
  auto b = Scene(n);
  for (int i = 0; i < 4; ++i) b->ReserveData();
  uint32_t i = n;
  for (auto _ : state) {
    b->ReserveData();
    AjouterBanc(*b, ++i);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_UndoRedo(benchmark::State& state) {
  Module module;
  const auto n = static_cast<uint32_t>(state.range(0));
  auto b = Scene(n);
  b->ReserveData();
  AjouterBanc(*b, n + 1);
  for (auto _ : state) {
    b->Undo(nullptr);
    b->Redo(nullptr);
  }
  state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_AjouterElement)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecuteAllHistorique)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReserveData)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyMemesOctets)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyQuatreCibles)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReserveUndo)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReserveDataAjout)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedo)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
