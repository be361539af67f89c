// What the perspective runs keep from run to run, and the lock that guards it: a short spin lock
// for the threads of the element pass, and a cache of records whose pages the process already has.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace parcours {

// A lock held for a few microseconds at a time by threads that each have a processor: a thread
// that finds it taken keeps its processor and tries again, rather than sleeping and being woken
// (which costs far more than the wait); it gives the processor up only when the wait lasts.
class VerrouCourt {
 public:
  void lock() {
    for (int32_t essais = 0; fPris.exchange(true, std::memory_order_acquire);)
      while (fPris.load(std::memory_order_relaxed))
        if (++essais < 256)
          Patiente();
        else
          std::this_thread::yield();
  }
  void unlock() { fPris.store(false, std::memory_order_release); }

 private:
  static void Patiente() {
#if defined(__SSE2__)
    _mm_pause();
#endif
  }
  std::atomic<bool> fPris{false};
};

// Records kept from run to run, their pages the process's already: a run asks for them again
// and touches them at once, and fresh pages are dear. What is kept has a ceiling in bytes (each
// record counted by `octets`: what it holds beyond itself): a record given back past it is freed.
template <class T>
class Reserve {
 public:
  using Taille = uint64_t (*)(const T&);
  Reserve(uint64_t plafond, Taille octets) : fPlafond(plafond), fTaille(octets) {}
  Reserve(const Reserve&) = delete;
  Reserve& operator=(const Reserve&) = delete;

  std::unique_ptr<T> Prends() {
    {
      std::lock_guard<VerrouCourt> v(fVerrou);
      if (!fLibres.empty()) {
        std::unique_ptr<T> p = std::move(fLibres.back());
        fLibres.pop_back();
        fOctets -= fTaille(*p);
        return p;
      }
    }
    return std::make_unique<T>();
  }
  void Rends(std::unique_ptr<T> p) {
    if (p == nullptr) return;
    const uint64_t octets = fTaille(*p);
    {
      std::lock_guard<VerrouCourt> v(fVerrou);
      if (fLibres.size() < kGardes && fOctets + octets <= fPlafond) {
        fLibres.push_back(std::move(p));
        fOctets += octets;
        return;
      }
    }
    p.reset();  // freed outside the lock
  }
  uint64_t GetOctets() {
    std::lock_guard<VerrouCourt> v(fVerrou);
    return fOctets;
  }
  // Everything kept freed (outside the lock).
  void Vide() {
    std::vector<std::unique_ptr<T>> libres;
    {
      std::lock_guard<VerrouCourt> v(fVerrou);
      libres.swap(fLibres);
      fOctets = 0;
    }
  }

 private:
  // More than a pass ever has in use at once (a chunk area per chunk in flight, a few past the
  // chunks a thread may have in flight): a record freed at every run and taken anew at the next
  // would move the heap's threshold for large blocks and scatter them through its areas.
  static constexpr size_t kGardes = 256;
  const uint64_t fPlafond;
  const Taille fTaille;
  VerrouCourt fVerrou;
  std::vector<std::unique_ptr<T>> fLibres;
  uint64_t fOctets = 0;
};

}  // namespace parcours
