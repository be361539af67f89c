// The kept worker threads: each waits on its own signal, runs the calculation's task with its
// number and counts itself done.
#include "hiddenline/Equipe.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <semaphore>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct Ouvrier {
  std::binary_semaphore signal{0};
};

// Never destroyed: its threads live as long as the process, waiting while nothing runs.
struct Equipe {
  std::atomic<bool> prise{false};  // held by the calculation that uses the team
  std::vector<std::unique_ptr<Ouvrier>> ouvriers;
  const std::function<void(int32_t)>* tache = nullptr;
  std::mutex m;
  std::condition_variable fini;
  std::atomic<int32_t> restants{0};  // written under m
};

std::atomic<bool> gRefuse{false};

Equipe& LEquipe() {
  static Equipe* const e = new Equipe;
  return *e;
}

void Travaille(Ouvrier* o, int32_t f) {
  Equipe& e = LEquipe();
  for (;;) {
    o->signal.acquire();
    (*e.tache)(f);
    std::lock_guard<std::mutex> verrou(e.m);
    if (--e.restants == 0) e.fini.notify_one();
  }
}

}  // namespace

std::thread NouveauFil(std::function<void()> f) {
  if (gRefuse.load(std::memory_order_relaxed))
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  return std::thread(std::move(f));
}

void RefuseNouveauxFils(bool oui) { gRefuse.store(oui, std::memory_order_relaxed); }

PriseEquipe::PriseEquipe() : fTenue(!LEquipe().prise.exchange(true, std::memory_order_acquire)) {}

PriseEquipe::~PriseEquipe() {
  if (!fTenue) return;
  if (fLancee)
    while (!Attend(std::chrono::milliseconds(100))) {
    }
  LEquipe().prise.store(false, std::memory_order_release);
}

bool PriseEquipe::Lance(int32_t n, const std::function<void(int32_t)>& tache) {
  if (!fTenue || fLancee) return false;
  Equipe& e = LEquipe();
  try {
    e.ouvriers.reserve(static_cast<size_t>(n));
    while (static_cast<int32_t>(e.ouvriers.size()) < n) {
      // Kept before its thread starts: the thread lives on it, and the room for it is reserved.
      e.ouvriers.push_back(std::make_unique<Ouvrier>());
      Ouvrier* const o = e.ouvriers.back().get();
      const auto f = static_cast<int32_t>(e.ouvriers.size() - 1);
      try {
        NouveauFil([o, f] { Travaille(o, f); }).detach();
      } catch (...) {
        e.ouvriers.pop_back();
        throw;
      }
    }
  } catch (const std::system_error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  e.tache = &tache;
  {
    std::lock_guard<std::mutex> verrou(e.m);
    e.restants = n;
  }
  for (int32_t f = 0; f < n; ++f) e.ouvriers[static_cast<size_t>(f)]->signal.release();
  fLancee = true;
  return true;
}

bool PriseEquipe::AttendEveille(std::chrono::microseconds pas) {
  Equipe& e = LEquipe();
  const auto fin = std::chrono::steady_clock::now() + pas;
  while (e.restants.load(std::memory_order_acquire) > 0)
    if (std::chrono::steady_clock::now() >= fin) return false;
  // Seen done under the lock as well, so that the last thread is out of it.
  return Attend(std::chrono::milliseconds(0));
}

bool PriseEquipe::Attend(std::chrono::milliseconds pas) {
  Equipe& e = LEquipe();
  std::unique_lock<std::mutex> verrou(e.m);
  if (!e.fini.wait_for(verrou, pas, [&e] { return e.restants == 0; })) return false;
  fLancee = false;
  return true;
}
