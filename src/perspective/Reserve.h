// What the perspective runs keep from run to run, and the lock that guards it: a short lock for
// the threads of the element pass, and a cache of records whose pages the process already has.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace parcours {

// A lock held for a few microseconds at a time. A thread that finds it taken tries again a few
// hundred times first, keeping its processor (the holder is most likely running, and lets go
// sooner than the system would wake a sleeper); then it sleeps until the holder lets go, so that
// threads waiting for a holder the system has put aside do not take the processors it needs.
class VerrouCourt {
 public:
  void lock() {
    int32_t etat = kLibre;
    if (fEtat.compare_exchange_strong(etat, kPris, std::memory_order_acquire)) return;
    for (int32_t essais = 0; essais < kEssais; ++essais) {
      Patiente();
      etat = kLibre;
      if (fEtat.load(std::memory_order_relaxed) == kLibre &&
          fEtat.compare_exchange_weak(etat, kPris, std::memory_order_acquire))
        return;
    }
    // From here on the lock is marked as waited for, so that whoever lets it go wakes a sleeper.
    while (fEtat.exchange(kAttendu, std::memory_order_acquire) != kLibre)
      fEtat.wait(kAttendu, std::memory_order_relaxed);
  }
  void unlock() {
    if (fEtat.exchange(kLibre, std::memory_order_release) == kAttendu) fEtat.notify_one();
  }

 private:
  static constexpr int32_t kLibre = 0, kPris = 1, kAttendu = 2;
  static constexpr int32_t kEssais = 256;
  static void Patiente() {
#if defined(__SSE2__)
    _mm_pause();
#endif
  }
  std::atomic<int32_t> fEtat{kLibre};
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
