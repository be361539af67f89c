// The tracing of a hidden-line result on a model device, shared among the engine's threads. The
// members are cut into chunks that the threads take in turn; each thread keeps what a chunk asks
// of the device in two lists of the chunk's own (its members' surfaces, their lines), the segments
// already projected and their lines put on the device (it only reads the device, and draws
// nothing). The calling thread then draws the lists on the device in the steps' order: every
// chunk's surfaces, then every chunk's lines. The device is given the very calls, in the same
// order, that a tracing on one thread gives it, and draws the same picture. What must reach
// the device itself (an element drawn for a face) is kept as a call to make in its turn.
#pragma once

#include <cstdint>
#include <functional>

class DessinPersDevice;
class PersGroupe;

// Traces the group's members on the device behind sortie as the group's TraceOrdre does: the
// surfaces of every member, then the lines of every member, in the members' order. fils: the
// threads (0: one per core; 1: all of it on the calling thread, as TraceOrdre). tranche: the
// members in a chunk (0: the default). suite, when given, is called on the calling thread
// before each step is drawn with the number of steps drawn so far (the surfaces of the n members,
// then their lines: 0 .. 2n - 1); its false stops the tracing there, and the call returns false.
bool TracerPartage(PersGroupe& objets, DessinPersDevice& sortie, uint8_t eclaire,
                   const std::function<bool(int32_t)>& suite = {}, int32_t fils = 0,
                   int32_t tranche = 0);
