// Breaking off long work at the user's request: every long loop that can stop enters one level
// with KbArretStart, polls KbArretClavier after each unit of work and leaves with KbArretEnd.
// Levels nest and share one stop request, which the outermost level clears on entry. Escape alone
// stops; a single arrow key alone stops where the outermost level allows it. The keys are looked
// at no more often than the application preferences' key-poll interval.
//
// The perspective engine polls through its own services (KbArret of the hidden-line folder); the
// program's services answer it with KbArretClavier.
#pragma once

#include <cstdint>

// Set by the last stop that came from an arrow key.
extern uint8_t gKbDown;
// Whether arrow keys stop the current work.
extern uint8_t gKbArretFlecheStop;

void KbArretStart(uint8_t arrowStops);
// 1 when the work must stop.
uint8_t KbArretClavier();
void KbArretEnd();

// Work that must not be left half done (a printed page): while one lives, the polls answer that
// the work goes on, but a stop asked for meanwhile (Escape seen down, or its press served as an
// event) is kept, and the first poll after the last one ends answers it. The windows are still
// served at the polls.
class KbArretDiffere {
 public:
  KbArretDiffere();
  ~KbArretDiffere();
  KbArretDiffere(const KbArretDiffere&) = delete;
  KbArretDiffere& operator=(const KbArretDiffere&) = delete;
};
