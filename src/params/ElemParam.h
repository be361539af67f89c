// Parameter blocks: FoncParam, the empty base of the tools' own records, and ElemParam, the part of
// every element block that a new element copies into its header (layer, reference, drawings, plan
// number, option bytes), with MltFaceParam, the block of free and laid faces, which adds nothing.
#pragma once

#include <cstdint>

#include "foundation/DFlag.h"
#include "foundation/EValue.h"
#include "foundation/TObject.h"

class TKivFile;

// Base of the tools' parameter records. Holds nothing: its Read and Write refuse (-1) and it takes
// no room on disk; each stored record provides its own three.
class FoncParam : public TObject {
 public:
  FoncParam();
  virtual ~FoncParam();

  virtual int16_t Read(TKivFile* file);
  virtual int16_t Write(TKivFile* file) const;
  virtual void DoNeedDiskSpace(int32_t& size) const;
};

// Number of message list 1999 that names each element block (title of its parameter dialog).
enum : int16_t {
  kTitreElemParam = 100,
  kTitreBlocParam = 101,
  kTitreOuvParam = 102,
  kTitreSegParam = 103,
  kTitreCercleParam = 104,
  kTitreTexteParam = 105,
  kTitreCotaParam = 106,
  kTitreAcc3Param = 107,
  kTitreHuiParam = 108,
  kTitreAcc2Param = 109,
  kTitreContourParam = 110,
  kTitrePntBParam = 111,
  kTitreMltFaceParam = 112,
  kTitreRaccordParam = 113,
};

// The common element part, 48 bytes on disk: layer, reference, drawings, plan number, two option
// bytes. Every element block derives from it and writes it first. The title is held in memory only.
class ElemParam : public TObject {
 public:
  ElemParam();
  virtual ~ElemParam();

  virtual int16_t Read(TKivFile* file);
  virtual int16_t Write(TKivFile* file) const;
  virtual void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace. Each block's own
  // description begins with this one.
  template <class Archive>
  void Transfer(Archive& ar) {
    ar(fCalque, fReference, fDessins, fNumPlan, fOption1, fOption2);
  }

  int16_t GetTitre() const { return fTitre; }

  EUShort fCalque;   // layer of the new element (1)
  ELong fReference;  // the user's reference number (0)
  DFlag fDessins;    // named drawings the new element shows in (drawing 1 only)
  EULong fNumPlan;   // plan number (0)
  uint8_t fOption1;  // option bytes copied into the element's header (0, 0)
  uint8_t fOption2;
  int16_t fTitre;  // not stored: message number of the block's name
};

// Block of the free faces and the faces laid on blocks: the common part under its own title.
class MltFaceParam : public ElemParam {
 public:
  MltFaceParam();
  ~MltFaceParam() override;
};
