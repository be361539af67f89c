// The installed services of the engine and the drawing interface's anchor.
#include "hiddenline/ServicesPers.h"

#include "hiddenline/DessinPers.h"

namespace {
ServicesPers* gServices = nullptr;
thread_local const std::atomic<bool>* tArret = nullptr;
}

ServicesPers::~ServicesPers() = default;
DessinPers::~DessinPers() = default;

void InstalleServicesPers(ServicesPers* s) { gServices = s; }

bool KbArret() {
  if (tArret != nullptr) return tArret->load(std::memory_order_relaxed);
  return gServices != nullptr && gServices->KbArret();
}

void SetArretRelais(const std::atomic<bool>* arret) { tArret = arret; }

ServicesPers* GetServicesPers() { return gServices; }
