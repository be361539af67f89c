// ElemBase's record in the native file: the element header (type, lengths, links, flags, dates
// and drawing set, little-endian) and the history that follows the class part.
#include "database/ElemBase.h"
#include "database/ElemTypes.h"
#include "database/Historique.h"
#include "foundation/TKivFile.h"

namespace {

void PutU32(unsigned char*& p, uint32_t v) {
  for (int i = 0; i < 4; ++i) *p++ = static_cast<unsigned char>(v >> (8 * i));
}
void PutU16(unsigned char*& p, uint16_t v) {
  *p++ = static_cast<unsigned char>(v);
  *p++ = static_cast<unsigned char>(v >> 8);
}

}  // namespace

void ElemBase::DoNeedDiskSpace(int32_t& size) { size += kTailleEnteteElem; }

void ElemBase::DoNeedDiskSpaceHistoriques(int32_t& size) {
  Historique* h = nullptr;
  if (GetHistorique(&h) == 0) h->DoNeedDiskSpace(size);
}

int16_t ElemBase::Write(TKivFile* file) {
  int32_t total = 0;
  DoNeedDiskSpace(total);
  DoNeedDiskSpaceHistoriques(total);
  unsigned char octets[62];
  unsigned char* p = octets;
  PutU32(p, GetType());
  PutU32(p, static_cast<uint32_t>(total - 8));
  PutU32(p, TailleMemoireFichier(this));
  PutU16(p, fCalque);
  PutU32(p, fNumPlan);
  PutU32(p, fIDPere);
  PutU32(p, fIDFrereP);
  PutU32(p, fIDMere);
  PutU32(p, fIDFrereM);
  PutU32(p, fIDFils);
  PutU32(p, static_cast<uint32_t>(fNbUtilisation));
  PutU16(p, static_cast<uint16_t>(fReserve));
  PutU32(p, fFlag);
  PutU32(p, fNaissance);
  PutU32(p, fDeces);
  *p++ = fOption1;
  *p++ = fOption2;
  PutU32(p, static_cast<uint32_t>(fReference));
  int32_t len = static_cast<int32_t>(sizeof octets);
  int16_t status = file->Write(octets, &len);
  status |= fDessins.Write(file);
  return status;
}

int16_t ElemBase::Read(TKivFile* file) {
  int16_t status = file->Read(&fCalque);
  status |= file->Read(&fNumPlan);
  status |= file->Read(&fIDPere);
  status |= file->Read(&fIDFrereP);
  status |= file->Read(&fIDMere);
  status |= file->Read(&fIDFrereM);
  status |= file->Read(&fIDFils);
  status |= file->Read(&fNbUtilisation);
  status |= file->Read(&fReserve);
  status |= file->Read(&fFlag);
  status |= file->Read(&fNaissance);
  status |= file->Read(&fDeces);
  status |= file->Read(&fOption1);
  status |= file->Read(&fOption2);
  status |= file->Read(&fReference);
  status |= fDessins.Read(file);
  return status;
}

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
