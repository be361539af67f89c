// Trame: defaults (an inactive, hidden 1 m rectangular grid of extent 10 in colour entry 5) and the
// stored form; the point table is made empty here and filled only from the point file.
#include "params/Trame.h"

#include "foundation/Liste.h"
#include "foundation/Palette.h"
#include "foundation/TKivFile.h"
#include "geometry/XPoint3.h"

namespace {
constexpr int32_t kCouleurTrame = 5;    // colour table entry of a new grid
constexpr double kPasTrame = 100000.0;  // 1 m
}  // namespace

Trame::Trame()
    : fOrigineX(0.0),
      fOrigineY(0.0),
      fCouleur(ColorFromClut(kCouleurTrame)),
      fVisible(0),
      fEtendue(10),
      fActive(0),
      fType(kTrameRectangulaire),
      fPasX(kPasTrame),
      fPasY(kPasTrame),
      fPas3(kPasTrame),
      fPasTriangle(kPasTrame),
      fPasRayon(kPasTrame),
      fValeurCourte(5),
      fPoints(nullptr) {
  fPasAngle.SetAngleDegres(5.0);
  Table* points = new Table;
  if (points != nullptr && points->ITable(sizeof(XPoint3)) != 0) {
    delete points;
    points = nullptr;
  }
  fPoints = points;
}

Trame::~Trame() {
  delete fPoints;
  fPoints = nullptr;
}

int16_t Trame::Write(TKivFile* file) const {
  int16_t s = fOrigineX.Write(file);
  s |= fOrigineY.Write(file);
  s |= fCouleur.Write(file);
  s |= file->Write(&fVisible);
  s |= fEtendue.Write(file);
  s |= fAngle.Write(file);
  s |= file->Write(&fActive);
  s |= file->Write(&fType);
  s |= fPasX.Write(file);
  s |= fPasY.Write(file);
  s |= fPas3.Write(file);
  s |= fPasTriangle.Write(file);
  s |= fPasAngle.Write(file);
  s |= fPasRayon.Write(file);
  s |= fValeurCourte.Write(file);
  return s;
}

int16_t Trame::Read(TKivFile* file) {
  int16_t s = fOrigineX.Read(file);
  s |= fOrigineY.Read(file);
  s |= file->ReadEColor(&fCouleur);
  s |= file->Read(&fVisible);
  s |= fEtendue.Read(file);
  s |= fAngle.Read(file);
  s |= file->Read(&fActive);
  s |= file->Read(&fType);
  s |= fPasX.Read(file);
  s |= fPasY.Read(file);
  s |= fPas3.Read(file);
  s |= fPasTriangle.Read(file);
  s |= fPasAngle.Read(file);
  s |= fPasRayon.Read(file);
  s |= fValeurCourte.Read(file);
  return s;
}

void Trame::DoNeedDiskSpace(int32_t& size) const {
  fOrigineX.DoNeedDiskSpace(size);
  fOrigineY.DoNeedDiskSpace(size);
  fCouleur.DoNeedDiskSpace(size);
  size += 1;
  fEtendue.DoNeedDiskSpace(size);
  fAngle.DoNeedDiskSpace(size);
  size += 1 + 4;
  fPasX.DoNeedDiskSpace(size);
  fPasY.DoNeedDiskSpace(size);
  fPas3.DoNeedDiskSpace(size);
  fPasTriangle.DoNeedDiskSpace(size);
  fPasAngle.DoNeedDiskSpace(size);
  fPasRayon.DoNeedDiskSpace(size);
  fValeurCourte.DoNeedDiskSpace(size);
}
