// PntBParam: defaults (2 cm markers, 1 m along, halfway, four dividing points) and the stored form.
#include "params/PntBParam.h"

#include <limits>

#include "foundation/Palette.h"
#include "foundation/TKivFile.h"

PntBParam::PntBParam()
    : fTaille(20000.0),
      fCouleur(ColorFromClut(0)),
      fPosition(100000.0),
      fProportion(50.0),
      fNombre(4) {
  fTitre = kTitrePntBParam;
  fPosition.SetLimits(std::numeric_limits<double>::min(), std::numeric_limits<double>::max());
  fNombre.SetLimits(2.0, 100.0);
}

PntBParam::~PntBParam() = default;

int16_t PntBParam::Write(TKivFile* file) const {
  int16_t s = ElemParam::Write(file);
  s |= fTaille.Write(file);
  s |= fCouleur.Write(file);
  s |= fPosition.Write(file);
  s |= fProportion.Write(file);
  s |= fNombre.Write(file);
  return s;
}

int16_t PntBParam::Read(TKivFile* file) {
  int16_t s = ElemParam::Read(file);
  s |= fTaille.Read(file);
  s |= fCouleur.Read(file);
  s |= fPosition.Read(file);
  s |= fProportion.Read(file);
  s |= fNombre.Read(file);
  return s;
}

void PntBParam::DoNeedDiskSpace(int32_t& size) const {
  ElemParam::DoNeedDiskSpace(size);
  fTaille.DoNeedDiskSpace(size);
  fCouleur.DoNeedDiskSpace(size);
  fPosition.DoNeedDiskSpace(size);
  fProportion.DoNeedDiskSpace(size);
  fNombre.DoNeedDiskSpace(size);
}
