// Parameters of the block-widening and deforming tools: the widening length and the angle. A plain
// heap object without the element part.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "foundation/TObject.h"

class TKivFile;

// 48 bytes on disk.
class ElargirBlocParam : public TObject {
 public:
  ElargirBlocParam();
  ~ElargirBlocParam();

  int16_t Read(TKivFile* file);
  int16_t Write(TKivFile* file) const;
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  ELBDD fElargissement;  // (10 cm)
  EAngle fAngle;         // (15 degrees in [-pi, pi))
};
