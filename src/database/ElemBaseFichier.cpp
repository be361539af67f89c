// ElemBase's record in the native file: the element header (type, lengths, links, flags, dates
// and drawing set, little-endian) and the history that follows the class part.
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "foundation/FileArchive.h"
#include "foundation/TKivFile.h"

// The header: type, length after the type and length words (the whole record, history
// included), memory size from the table of the original layout, then the element's own fields and
// its drawings. The database reads the first three words to find the record's class, so a reader
// starts after them.
template <class Archive>
void ElemBase::Transfer(Archive& ar) {
  if constexpr (!Archive::kReading) {
    uint32_t type = 0, longueur = 0, memoire = 0;
    if constexpr (Archive::kWriting) {
      int32_t total = 0;
      DoNeedDiskSpace(total);
      DoNeedDiskSpaceHistoriques(total);
      type = GetType();
      longueur = static_cast<uint32_t>(total - 8);
      memoire = TailleMemoireFichier(this);
    }
    ar(type, longueur, memoire);
  }
  ar(fCalque, fNumPlan, fIDPere, fIDFrereP, fIDMere, fIDFrereM, fIDFils, fNbUtilisation, fReserve,
     fFlag, fNaissance, fDeces, fOption1, fOption2, fReference, fDessins);
}

void ElemBase::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

void ElemBase::DoNeedDiskSpaceHistoriques(int32_t& size) {
  Historique* h = nullptr;
  if (GetHistorique(&h) == 0) h->DoNeedDiskSpace(size);
}

int16_t ElemBase::Write(TKivFile* file) { return WriteFields(*this, file); }

int16_t ElemBase::Read(TKivFile* file) { return ReadFields(*this, file); }

int16_t ElemBase::WriteHistoriques(TKivFile* file) {
  Historique* h = nullptr;
  return GetHistorique(&h) == 0 ? h->Write(file) : 0;
}

int16_t ElemBase::ReadHistoriques(TKivFile* file, uint32_t place) {
  if (!HasHistorique()) return 0;
  Historique* h = GetHistoriquePos();
  if (h == nullptr) return -1;
  return h->Read(file, place);
}

int16_t ElemBase::WriteElemBase(TKivFile* file) {
  int16_t s = Write(file);
  s |= WriteHistoriques(file);
  return s;
}

int16_t ElemBase::WriteElemBaseFlag(TKivFile* file, uint32_t flag) {
  const uint32_t etats = fFlag;
  fFlag = flag;
  const int16_t s = WriteElemBase(file);
  fFlag = etats;
  return s;
}
