// Stand-in services installed for one scope in a test; the defaults come back afterwards.
#pragma once

namespace kivtest {

// Installs the services through their interface's Installer (which every interface of the program
// has) and installs null when the object goes.
template <class Services>
class ServicesInstalles {
 public:
  explicit ServicesInstalles(Services* services) { Services::Installer(services); }
  ~ServicesInstalles() { Services::Installer(nullptr); }
  ServicesInstalles(const ServicesInstalles&) = delete;
  ServicesInstalles& operator=(const ServicesInstalles&) = delete;
};

}  // namespace kivtest
