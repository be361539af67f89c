// Tracing a database on a model device: the walk in two passes with clipping and interruption,
// the marking of the elements inside the view, and the database's box and bounding box. The
// database keeps the counts of the last walk (BaseDD::GetNbTraces).
#pragma once

#include <cstdint>

class BaseDD;
class EqListe;
class TDessin;

// Fills of contours, rooms and multi-faces first, then the lines of everything but contours and
// rooms; elements outside the device's clip list are skipped and a key stops the walk after the
// current element (an arrow key leaves the bounding box drawn). extraClip joins the device's
// clip list for the walk. On an OpenGL device the lists are compiled instead (CreerGL).
void TracerBase(BaseDD& base, TDessin* device, EqListe* extraClip, uint8_t forceFlush);
// The device's clip volume brought up to date, then the whole walk, flushed.
void TraceBDD(BaseDD& base, TDessin* device);
// Flag 0x400 of every element from the device's screen clip list (without device: every
// displayable element with a box).
void UpdateScreenClipping(BaseDD& base, TDessin* device, uint8_t resetScale);
// The database's box when it is shown, and its bounding box; through OpenGL both compile the
// database's box list.
void TraceBoite(BaseDD& base, TDessin* device);
void TraceEncombrementBase(BaseDD& base, TDessin* device);
