// The installed services of the engine and the drawing interface's anchor.
#include "hiddenline/ServicesPers.h"

#include "hiddenline/DessinPers.h"

namespace {
ServicesPers* gServices = nullptr;
}

ServicesPers::~ServicesPers() = default;
DessinPers::~DessinPers() = default;

void InstalleServicesPers(ServicesPers* s) { gServices = s; }

bool KbArret() { return gServices != nullptr && gServices->KbArret(); }

ServicesPers* GetServicesPers() { return gServices; }
