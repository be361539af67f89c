// What the foundation asks of the program above it: deferred alerts, the message line of the
// current window, sounds, and the length units of the application preferences and of a document.
// The program installs one object at start-up (the parameter and database folders extend this
// interface with their own needs); until then every answer is that of a program with no window,
// no preferences and no document.
#pragma once

#include <cstdint>

class TKivDoc;
class Unite;

class ServicesProgramme {
 public:
  virtual ~ServicesProgramme();

  // Shows alert n once the current event is over (command kCmdAlerteKiV); here at once.
  virtual void AlerteDifferee(int16_t n);
  // The same for an alert whose message takes one number (its only conversion, %d); here at once.
  virtual void AlerteDiffereeNombre(int16_t n, int32_t nombre);
  // Shows a line of at most 255 characters in the message area of the current drawing window;
  // here nothing happens.
  virtual void LigneMessage(const char* text);
  // Plays a sound of that many beeps; here silence.
  virtual void JouerSon(int beeps);
  // The identifier of the current unit of the application preferences; 0 here.
  virtual uint32_t IDUniteCourante();
  // The length unit of a document (the given one, or the document of the active window when it is
  // null); null when there is no such document, as here.
  virtual const Unite* UniteDuDocument(TKivDoc* doc);

  // Installs the program's services, which the caller keeps alive; null puts these answers back.
  static void Installer(ServicesProgramme* services);
  // The installed services, or these answers when none is installed.
  static ServicesProgramme& Actifs();
};
