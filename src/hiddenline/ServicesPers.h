// What the engine asks of the program around it: whether the user has asked to stop, and the
// element an output object comes from. The program installs one object at start-up; until then
// nothing ever stops and no element is found.
#pragma once

#include <cstdint>

class BaseDD;
class ElemBase;

class ServicesPers {
 public:
  virtual ~ServicesPers();
  // The user's stop request, polled between objects and between masks of the visibility pass.
  virtual bool KbArret() = 0;
  // The element with that identifier in the database, whose element list stays locked for the
  // caller to release; none when there is no such element.
  virtual ElemBase* GetElemOrigine(BaseDD* base, uint32_t id) = 0;
  // Releases the perspective result every document keeps for redrawing: the shared pools are
  // about to be emptied, and a kept result would index records that no longer exist. The
  // documents compute theirs again at the next redraw.
  virtual void LibereMemoirePers() {}
};

// Installs the services (none to go back to the defaults); the caller keeps ownership.
void InstalleServicesPers(ServicesPers* s);
// The user's stop request through the installed services; false when none are installed.
bool KbArret();
// The installed services; none before start-up.
ServicesPers* GetServicesPers();
