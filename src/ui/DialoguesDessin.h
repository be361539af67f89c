// The property dialogs of the drafting and annotation elements (texts, linear and angular
// dimensions, contours, rooms, circles, segments, construction points): each a modal window from
// its template, its items bound to working values, the element written on OK only. Installed into
// the drafting elements' dialog table at the library's start-up.
#pragma once

#include <cstddef>
#include <cstdint>

class ElemBase;
class TKivDoc;

// Templates of the dialogs.
inline constexpr int16_t kVueTexte = 1041;
inline constexpr int16_t kVueCotationL = 1034;
inline constexpr int16_t kVueCotationA = 1035;
inline constexpr int16_t kVueContour = 1043;
inline constexpr int16_t kVueContourPiece = 1070;
inline constexpr int16_t kVueCercle = 1032;
inline constexpr int16_t kVueSegment3 = 1031;
inline constexpr int16_t kVuePntB = 1051;

// Messages of the dialogs.
inline constexpr int16_t kMessagePosDistance = 890;
inline constexpr int16_t kMessagePosPourcentage = 891;
inline constexpr int16_t kMessagePosDivision = 892;
inline constexpr int16_t kMessageCotationHistorique = 893;
// The first item of the style pop-ups: a new style.
inline constexpr int16_t kMessageNouveauStyle = 403;
// The most UTF-16 units a text keeps.
inline constexpr size_t kMaxUnitesTexte = 2047;

// The dialogs; 1 after OK, 0 after cancel or without a document.
int16_t EditTexte(ElemBase& e, TKivDoc* doc);
int16_t EditCotationL(ElemBase& e, TKivDoc* doc);
int16_t EditCotationA(ElemBase& e, TKivDoc* doc);
int16_t EditContour(ElemBase& e, TKivDoc* doc);
int16_t EditContourPiece(ElemBase& e, TKivDoc* doc);
int16_t EditCercle(ElemBase& e, TKivDoc* doc);
int16_t EditSegment3(ElemBase& e, TKivDoc* doc);
int16_t EditPntB(ElemBase& e, TKivDoc* doc);

// The linear dimension dialog's cumulative state: the edited part shows the running total, and the
// sum of the parts before it.
extern uint8_t gCumul;
extern double gCoteCumul;

// Installs the dialogs above into the drafting elements' table.
void InstallerDialoguesDessin();
