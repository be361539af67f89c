// The common element block and the tools' empty base: defaults, and the file form of the common
// part (layer, reference, drawings, plan number, two option bytes: 48 bytes).
#include "params/ElemParam.h"

#include "foundation/TKivFile.h"

FoncParam::FoncParam() = default;
FoncParam::~FoncParam() = default;

int16_t FoncParam::Read(TKivFile*) { return -1; }
int16_t FoncParam::Write(TKivFile*) const { return -1; }
void FoncParam::DoNeedDiskSpace(int32_t&) const {}

ElemParam::ElemParam()
    : fCalque(1),
      fReference(0),
      fDessins(),
      fNumPlan(0),
      fOption1(0),
      fOption2(0),
      fTitre(kTitreElemParam) {}

ElemParam::~ElemParam() = default;

int16_t ElemParam::Write(TKivFile* file) const {
  int16_t s = fCalque.Write(file);
  s |= fReference.Write(file);
  s |= fDessins.Write(file);
  s |= fNumPlan.Write(file);
  s |= file->Write(&fOption1);
  s |= file->Write(&fOption2);
  return s;
}

int16_t ElemParam::Read(TKivFile* file) {
  int16_t s = fCalque.Read(file);
  s |= fReference.Read(file);
  s |= fDessins.Read(file);
  s |= fNumPlan.Read(file);
  s |= file->Read(&fOption1);
  s |= file->Read(&fOption2);
  return s;
}

void ElemParam::DoNeedDiskSpace(int32_t& size) const {
  fCalque.DoNeedDiskSpace(size);
  fReference.DoNeedDiskSpace(size);
  fDessins.DoNeedDiskSpace(size);
  fNumPlan.DoNeedDiskSpace(size);
  size += 2;
}

MltFaceParam::MltFaceParam() { fTitre = kTitreMltFaceParam; }
MltFaceParam::~MltFaceParam() = default;
