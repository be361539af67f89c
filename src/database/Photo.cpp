// Photo: construction and the 72-byte record (two points of three doubles, two longs, the centre
// as two doubles), written and read field by field.
#include "database/Photo.h"

#include "foundation/TKivFile.h"

Photo::Photo() : fNumerateur(1), fDenominateur(5000) {}

Photo::Photo(const XPoint3& cible, const XPoint3& observateur, int32_t numerateur,
             int32_t denominateur, const XPoint2& centre)
    : fCible(cible),
      fObservateur(observateur),
      fNumerateur(numerateur),
      fDenominateur(denominateur),
      fCentre(centre) {}

int16_t Photo::Write(TKivFile* file) const {
  int16_t status = file->Write(&fCible);
  status |= file->Write(&fObservateur);
  status |= file->Write(&fNumerateur);
  status |= file->Write(&fDenominateur);
  status |= file->Write(&fCentre);
  return status;
}

int16_t Photo::Read(TKivFile* file) {
  int16_t status = file->Read(&fCible);
  status |= file->Read(&fObservateur);
  status |= file->Read(&fNumerateur);
  status |= file->Read(&fDenominateur);
  status |= file->Read(&fCentre);
  return status;
}
