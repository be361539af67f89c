// Trame: defaults (an inactive, hidden 1 m rectangular grid of extent 10 in colour entry 5) and the
// stored form; the point table is made empty here and filled only from the point file.
#include "params/Trame.h"

#include "foundation/FileArchive.h"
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

template <class Archive>
void Trame::Transfer(Archive& ar) {
  ar(fOrigineX, fOrigineY);
  ar.Colour(fCouleur);
  ar(fVisible, fEtendue, fAngle, fActive, fType, fPasX, fPasY, fPas3, fPasTriangle, fPasAngle,
     fPasRayon, fValeurCourte);
}

int16_t Trame::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t Trame::Read(TKivFile* file) { return ReadFields(*this, file); }

void Trame::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
