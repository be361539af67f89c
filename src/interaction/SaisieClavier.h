// The typed entry of a Control-click: window 1028 posed modally on the point under the pointer,
// relative to the tool's last click, in the working plane (or the tool's own plane). The document
// calls it through the hook the interaction library installs at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/FourCC.h"
#include "interaction/KbdPnt3.h"

class TKivDoc;
class XPoint3;

// The window of the typed entry.
constexpr int16_t kFenetreSaisieClavier = 1028;

// Runs window 1028 for a press at `point` with `reference` as the last click; returns the item
// that ended it ('okok', 'ignr' or another). On 'okok' the point becomes the typed one (made
// absolute) and the active tool's current record a free point there, with the typed
// working-plane x and y as its view and projected points.
uint32_t EditClickPt(TKivDoc& doc, XPoint3* point, const XPoint3& reference);

// The entry form shown by the window's radio buttons, kept from one opening to the next: 1 world,
// 2 working plane, 3 polar, 4 distance.
int32_t GetEditClickType();
void SetEditClickType(int32_t type);
// The two records of the last entry: as the window first showed it, and as it was left (the
// window edits them in place).
KbdPnt3& GetKbdPntReference();
KbdPnt3& GetKbdPntEdite();

// A window that runs the entry itself, converting as the user types: posed on the two records
// (already made ready), it gives back the item that ended it. Without one the platform's modal
// dialog is posed and the record converted as it ends.
using FenetreSaisie = uint32_t (*)(TKivDoc& doc);
void InstallerFenetreSaisie(FenetreSaisie fenetre);
// The window's items: its four form radios (world, working plane, polar, distance), the absolute
// box, Revert, and its eight numeric fields with the form each belongs to.
constexpr uint32_t kSaisieRadios[4] = {FourCC("rb3d"), FourCC("rb2d"), FourCC("rbra"), FourCC("rbdi")};
constexpr uint32_t kSaisieAbsolu = FourCC("abso");
constexpr uint32_t kSaisieRevenir = FourCC("rvrt");
struct ChampSaisieForme {
  uint32_t item;
  int32_t forme;
};
constexpr ChampSaisieForme kSaisieChamps[8] = {
    {FourCC("xxxx"), 1}, {FourCC("yyyy"), 1}, {FourCC("zzzz"), 1}, {FourCC("xxx2"), 2},
    {FourCC("yyy2"), 2}, {FourCC("angl"), 3}, {FourCC("rayo"), 3}, {FourCC("rrrr"), 4},
};
// The record's value behind one of the numeric fields.
EReel& ValeurSaisie(KbdPnt3& k, uint32_t item);
// Whether a text typed in one of the window's fields holds a number beyond what the field reads;
// the field's message with its limits (message 950).
bool TexteSaisieHorsLimites(const std::string& texte);
void RefuserChampSaisie(uint32_t item);
