// The quantity survey: a tab-separated UTF-8 text of the model in four sections (rooms, door and
// window frames, placed 3D accessories, blocks), rows ended by a line feed, the rooms and the
// blocks under a line of column headings that names each column's unit, lengths in the document's
// length unit and every number, the rooms' labels included, with the document's one decimal
// separator (the length unit's when it counts in decimals, else the user's). A block's volume is
// what is left of it once its openings are taken out. Killed elements are left out; elements on
// hidden layers are listed like the others.
#pragma once

#include <cstdint>

class Accessoire3D;
class Bloc;
class BaseDD;
class ContourPiece;
class TKivDoc;
class TKivFile;

// Section titles, from the message table.
constexpr int16_t kMessageMetrePieces = 309;
constexpr int16_t kMessageMetrePiecesColonnes = 429;
constexpr int16_t kMessageMetreHuisseries = 425;
constexpr int16_t kMessageMetreAccessoires = 426;
constexpr int16_t kMessageMetreBlocs = 427;
constexpr int16_t kMessageMetreBlocsColonnes = 428;

// The survey of the base: the OR of every write's status (0 when all succeeded).
int16_t WriteMetreFile(BaseDD& base, TKivFile* file, TKivDoc* doc);

// The rows; each returns the OR of its writes' statuses.
int16_t WritePiece(ContourPiece& piece, TKivFile* file);
// A frame without the opening that holds it has no box: its three sizes are left empty.
int16_t WriteHuisserie(Accessoire3D& cadre, TKivFile* file);
int16_t WriteAccessoire(Accessoire3D& acc, TKivFile* file);
int16_t WriteBloc(Bloc& bloc, TKivFile* file);

// A block's volume in cubic length units (three pyramids from its first bottom corner over the
// faces that do not hold it) and the area of its bottom face in square length units.
double MesureVolume(const Bloc& bloc);
// The block's volume less the part of each of its live openings that lies inside it.
double MesureVolumeNette(const Bloc& bloc);
double MesureSurface(const Bloc& bloc);
