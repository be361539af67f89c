// The installed services of the engine, the stop request's beat and the drawing interface's anchor.
#include "hiddenline/ServicesPers.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "hiddenline/DessinPers.h"

namespace {
ServicesPers* gServices = nullptr;
thread_local const std::atomic<bool>* tArret = nullptr;
std::atomic<int32_t> gIntervalle{2000};

// The timer of the beat: after each beat it waits until a thread has asked since, so that it
// sleeps while no calculation runs; a new interval starts its wait again. Never destroyed: its
// thread lives as long as the process.
struct Minuterie {
  std::mutex m;
  std::condition_variable reveil;
  bool demande = false;
  bool nouvelIntervalle = false;
};

Minuterie& LaMinuterie() {
  static Minuterie* const m = new Minuterie;
  return *m;
}

void LanceMinuterie() {
  static std::once_flag lancee;
  std::call_once(lancee, [] {
    Minuterie& m = LaMinuterie();
    std::thread([&m] {
      std::unique_lock<std::mutex> verrou(m.m);
      for (;;) {
        const int32_t us = gIntervalle.load(std::memory_order_relaxed);
        m.reveil.wait_for(verrou, std::chrono::microseconds(us > 0 ? us : 2000),
                          [&m] { return m.nouvelIntervalle; });
        m.nouvelIntervalle = false;
        arret_pers::gBattement.fetch_add(1, std::memory_order_relaxed);
        m.reveil.wait(verrou, [&m] { return m.demande; });
        m.demande = false;
      }
    }).detach();
  });
}

// A thread has asked: the timer may beat again.
void Reveille() {
  Minuterie& m = LaMinuterie();
  std::lock_guard<std::mutex> verrou(m.m);
  if (!m.demande) {
    m.demande = true;
    m.reveil.notify_one();
  }
}

// Makes the calling thread ask at its next call.
void OublieBattement() {
  arret_pers::tBattementVu = arret_pers::gBattement.load(std::memory_order_relaxed) - 1;
}
}  // namespace

namespace arret_pers {
std::atomic<uint32_t> gBattement{0};
constinit thread_local uint32_t tBattementVu = 0;

bool Demande() {
  const uint32_t battement = gBattement.load(std::memory_order_relaxed);
  bool arret = false;
  if (tArret != nullptr)
    arret = tArret->load(std::memory_order_relaxed);
  else if (gServices != nullptr)
    arret = gServices->KbArret();
  const bool chaqueFois = gIntervalle.load(std::memory_order_relaxed) <= 0;
  // A stop stays in view: the next call asks again.
  tBattementVu = arret || chaqueFois ? battement - 1 : battement;
  if (!chaqueFois && (tArret != nullptr || gServices != nullptr)) Reveille();
  return arret;
}
}  // namespace arret_pers

ServicesPers::~ServicesPers() = default;
DessinPers::~DessinPers() = default;

void InstalleServicesPers(ServicesPers* s) {
  gServices = s;
  if (s != nullptr) LanceMinuterie();
  // Every thread asks the new services at its next call.
  arret_pers::gBattement.fetch_add(1, std::memory_order_relaxed);
}

void RegarderArretAuProchainAppel() { OublieBattement(); }

void SetArretRelais(const std::atomic<bool>* arret) {
  tArret = arret;
  if (arret != nullptr) LanceMinuterie();
  OublieBattement();
}

void SetIntervalleArret(int32_t microsecondes) {
  gIntervalle.store(microsecondes > 0 ? microsecondes : 0, std::memory_order_relaxed);
  {
    Minuterie& m = LaMinuterie();
    std::lock_guard<std::mutex> verrou(m.m);
    m.nouvelIntervalle = true;
    m.reveil.notify_one();
  }
  arret_pers::gBattement.fetch_add(1, std::memory_order_relaxed);
}

int32_t GetIntervalleArret() { return gIntervalle.load(std::memory_order_relaxed); }

ServicesPers* GetServicesPers() { return gServices; }
