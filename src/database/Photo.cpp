// Photo: construction and the 72-byte record (two points of three doubles, two longs, the centre
// as two doubles), written and read field by field.
#include "database/Photo.h"

#include "foundation/FileArchive.h"
#include "foundation/TKivFile.h"

Photo::Photo() : fNumerateur(1), fDenominateur(5000) {}

Photo::Photo(const XPoint3& cible, const XPoint3& observateur, int32_t numerateur,
             int32_t denominateur, const XPoint2& centre)
    : fCible(cible),
      fObservateur(observateur),
      fNumerateur(numerateur),
      fDenominateur(denominateur),
      fCentre(centre) {}

template <class Archive>
void Photo::Transfer(Archive& ar) {
  ar(fCible, fObservateur, fNumerateur, fDenominateur, fCentre);
}

int16_t Photo::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t Photo::Read(TKivFile* file) { return ReadFields(*this, file); }

void Photo::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }
