// The conversion commands of a document: exploding dimensions and accessories (9994), exploding
// into simple elements (9995), the contour line at the working plane (1025) and the flips of the
// selected texts (1402) and dimensions (1519). Each acts on the selection as one undo step.
#pragma once

#include <cstdint>

class ElemBase;
class ElemListe;
class ProcExplose;
class TKivDoc;

namespace conversion {

constexpr int16_t kCommandeExploseCotAcc = 9994;
constexpr int16_t kCommandeExplose = 9995;
constexpr int16_t kCommandeCourbeNiveau = 1025;
constexpr int16_t kCommandeRetourneTxt = 1402;
constexpr int16_t kCommandeRetourneCota = 1519;

constexpr int16_t kMessageSansSelection = 560;  // nothing selected to convert
constexpr int16_t kMessageSansCoupe = 561;      // the working plane cuts no selected element

// Registers the five commands, enabled while something is selected.
int16_t ConversionAtLaunch();

// Each linear dimension of the selection split into its parts, each 3D accessory replaced by its
// library's elements.
void ExploseCotationsAccessoires(TKivDoc& doc);

// The selected elements other than segments, circles, openings, groups and late elements turned
// into segments, circles, arcs and texts; each one that exploded is killed with its family, and
// the selected groups are dissolved. Nothing happens beyond the undo step when the database
// cannot make room for the new elements.
void Explose(TKivDoc& doc);
// The per-element steps of the two passes: an element that takes part tells the sink who it is
// and explodes into it; in the second pass it is killed with its family when that succeeded.
void ActionExploseTaille(ElemBase* e, ProcExplose* sink);
void ActionExplosion(ElemBase* e, ProcExplose* sink);

// The section of the selection by the working plane of the main view as one new selectable free
// face; its identifier, 0 when nothing was made (no view, no cut, no room).
uint32_t CrCourbeNiveau(TKivDoc& doc);
// data is the section sink (ProcCourbeNiveau).
void CalculCourbeNiveau(ElemListe* e, void* data);

// The selected texts turned to read the other way, the selected linear dimensions flipped; each
// an undo step and a redraw of the main view, nothing at all without a selection.
void RetourneTxt(TKivDoc& doc);
void RetourneCota(TKivDoc& doc);
void ActionRetourneTxt(ElemListe* e, void* data);
void ActionRetourneCota(ElemListe* e, void* data);

}  // namespace conversion
