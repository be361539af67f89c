// Trame: the document's snap grid record — origin, angle and steps of a rectangular, triangular or
// polar grid, or a table of points read from a text file — with its stored form in the parameter
// record (252 bytes). Drawing the grid needs the drawing device: see interaction/TrameTrace.h.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "foundation/TFileName.h"
#include "params/ElemParam.h"

class PlanProj;
class Table;
class XPoint3;

// Grid kinds; kTrameAucune leaves points untouched.
enum : int32_t {
  kTrameAucune = 0,
  kTrameRectangulaire = 1,
  kTrameTriangulaire = 2,
  kTramePolaire = 3,
  kTrameFichier = 4,
};

class Trame : public FoncParam {
 public:
  Trame();
  ~Trame() override;
  Trame(const Trame&) = delete;
  Trame& operator=(const Trame&) = delete;

  // The point file's name and its points are not stored.
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Snaps a world point in place to the nearest grid point, in the working plane `travail`; an
  // inactive grid only brings the point onto the plane, kind 0 leaves it alone. The point-file
  // kind takes the nearest table point (by |dx| + |dy|) within radius. A zero step leaves the
  // point as it is.
  void Caler(XPoint3* point, const PlanProj& travail, double radius) const;

  // Reads the point file into the point table: one point a line, x and y in tenths of a
  // millimetre (a third number is read and ignored); a line without two numbers is skipped. -1
  // and the table as it was when the file cannot be opened or is no regular file of at most
  // kTailleMaxFichier bytes; at most kMaxPointsFichier points are read.
  int16_t LoadPointFile();
  static constexpr int64_t kTailleMaxFichier = 64 * 1024 * 1024;
  static constexpr uint32_t kMaxPointsFichier = 100000;

  // Turns snapping to the grid on or off.
  void SwapTrame() { fActive = fActive != 0 ? 0 : 1; }

  // Points of the point-file kind (XPoint3 records, world coordinates); empty until the file is
  // loaded. Null only when the table could not be allocated.
  Table* GetPoints() const { return fPoints; }

  // Stored, in this order.
  ELBDD fOrigineX;  // origin in working-plane coordinates ('orix', 'oriy')
  ELBDD fOrigineY;
  EULong fCouleur;   // ('coul')
  uint8_t fVisible;  // the grid is drawn ('agrd')
  EULong fEtendue;   // points drawn on each side of the origin, or rings of the polar kind ('rayo')
  EAngle fAngle;     // rotation in the working plane ('angl')
  uint8_t fActive;   // points snap to the grid
  int32_t fType;     // a kTrame... kind ('gri1' to 'gri4')
  EULBDD fPasX;      // rectangular steps ('grdx', 'grdy')
  EULBDD fPasY;
  EULBDD fPas3;          // third step: kept with the record, used by neither snapping nor drawing
  EULBDD fPasTriangle;   // side of the triangular grid's triangles ('grdd')
  EAngle fPasAngle;      // angle step of the polar kind ('grda')
  EULBDD fPasRayon;      // radial step of the polar kind ('grdr')
  EShort fValeurCourte;  // kept with the record, used by neither snapping nor drawing
  // Held in memory only.
  TFileName fFichier;  // the point file of the point-file kind

 private:
  Table* fPoints;
};
