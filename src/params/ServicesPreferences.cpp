// The answers of a program without a font table, the current unit from the application
// preferences, and the installed services.
#include "params/ServicesPreferences.h"

#include "params/PreferenceApp.h"

namespace {

ServicesPreferences* gInstalles = nullptr;

}  // namespace

uint32_t ServicesPreferences::IDUniteCourante() {
  return gPref != nullptr ? gPref->fUnite.GetValeur() : 0;
}

int16_t ServicesPreferences::FontesNameToInd(const char*, EShort*) { return -1; }
int16_t ServicesPreferences::FontesRefToInd(int16_t, EShort*) { return -1; }

void ServicesPreferences::Installer(ServicesPreferences* services) {
  gInstalles = services;
  ServicesProgramme::Installer(services);
}

ServicesPreferences& ServicesPreferences::Actifs() {
  static ServicesPreferences sansProgramme;
  return gInstalles != nullptr ? *gInstalles : sansProgramme;
}
