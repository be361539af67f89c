// The common element block and the tools' empty base: defaults, and the file form of the common
// part (layer, reference, drawings, plan number, two option bytes: 48 bytes).
#include "params/ElemParam.h"

#include "foundation/FileArchive.h"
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

int16_t ElemParam::Write(TKivFile* file) const { return WriteFields(*this, file); }

int16_t ElemParam::Read(TKivFile* file) { return ReadFields(*this, file); }

void ElemParam::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

MltFaceParam::MltFaceParam() { fTitre = kTitreMltFaceParam; }
MltFaceParam::~MltFaceParam() = default;
