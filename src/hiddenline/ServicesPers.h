// What the engine asks of the program around it while a calculation runs: whether the user has
// asked to stop. The program installs one object at start-up; until then nothing ever stops.
#pragma once

class ServicesPers {
 public:
  virtual ~ServicesPers();
  // The user's stop request, polled between objects and between masks of the visibility pass.
  virtual bool KbArret() = 0;
};

// Installs the services (none to go back to the defaults); the caller keeps ownership.
void InstalleServicesPers(ServicesPers* s);
// The user's stop request through the installed services; false when none are installed.
bool KbArret();
