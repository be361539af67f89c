// The element folders' services installed for the database.
#include "database/ServicesElements.h"

namespace {

ServicesElements* gInstalles = nullptr;

}  // namespace

ServicesElements::~ServicesElements() = default;

void ServicesElements::Installer(ServicesElements* services) { gInstalles = services; }

ServicesElements* ServicesElements::Actifs() { return gInstalles; }
