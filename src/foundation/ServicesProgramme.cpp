// The answers of a program with no window, preferences or document, and the installed services.
#include "foundation/ServicesProgramme.h"

#include "foundation/Messages.h"

namespace {

// Held without ownership: nothing here deletes it, so the installed object must be replaced, or
// null installed, before it is destroyed.
ServicesProgramme* gInstalles = nullptr;

}  // namespace

ServicesProgramme::~ServicesProgramme() = default;

void ServicesProgramme::AlerteDifferee(int16_t n) { Question1(static_cast<int>(n)); }
void ServicesProgramme::AlerteDiffereeNombre(int16_t n, int32_t nombre) {
  Question1(static_cast<int>(n), static_cast<int>(nombre));
}
void ServicesProgramme::LigneMessage(const char*) {}
void ServicesProgramme::JouerSon(int) {}
uint32_t ServicesProgramme::IDUniteCourante() { return 0; }
const Unite* ServicesProgramme::UniteDuDocument(TKivDoc*) { return nullptr; }

void ServicesProgramme::Installer(ServicesProgramme* services) { gInstalles = services; }

ServicesProgramme& ServicesProgramme::Actifs() {
  // Built on the first call, so Actifs also works while other files' static objects are still
  // being constructed; gInstalles is already null by then.
  static ServicesProgramme sansProgramme;
  // Chosen anew at each call: a reference kept from before Installer still designates the former
  // object.
  return gInstalles != nullptr ? *gInstalles : sansProgramme;
}
