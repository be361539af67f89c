// CoupeParam: how a section is drawn — the plane count, five rendering records and four section
// planes with their offsets, pens and fills. Held by the document's PreferenceDoc and, as a value
// of its own, by every saved section.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "foundation/EValue.h"
#include "foundation/TObject.h"

class TKivFile;

// One rendering record ('coi', 'epi', 'txi' items). Each value comes with a byte that says whether
// it overrides the element's own; 31 bytes on disk.
struct CoupeRendu {
  enum : int32_t { kMode1 = 1, kMode2 = 2, kMode3 = 3 };

  uint8_t fUseCouleur = 0;
  EULong fCouleur;
  uint8_t fUseEpaisseur = 0;
  EShort fEpaisseur;
  uint8_t fUseTexture = 0;
  EShort fTexture;
  int32_t fMode = kMode1;  // kMode1, kMode2 or kMode3

  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);
  // Stored fields in order: one description for Write, Read and the size.
  template <class Archive>
  void Transfer(Archive& ar);
};

// One section plane ('cop', 'epp', 'txp', 'ofs', 'lmn', 'hid' items); 65 bytes on disk.
struct CoupePlan {
  uint8_t fUseCouleur = 0;
  EULong fCouleur;
  uint8_t fUseEpaisseur = 0;
  EShort fEpaisseur;
  uint8_t fUseTexture = 0;
  EShort fTexture;
  ELBDD fDecalage;  // offset of the plane
  uint8_t fUseRemplissage = 0;
  EULong fHachure;  // fill hatch, 0 for no fill
  uint8_t fCacher = 0;

  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);
  // Stored fields in order: one description for Write, Read and the size.
  template <class Archive>
  void Transfer(Archive& ar);
};

class CoupeParam : public TObject {
 public:
  static constexpr int kNbRendus = 5;
  static constexpr int kNbPlans = 4;

  CoupeParam();
  CoupeParam(const CoupeParam& other);
  CoupeParam& operator=(const CoupeParam& other);
  ~CoupeParam();

  int16_t Write(TKivFile* file) const;
  // Colours pass through the file's colour mapping; the OR of every status.
  int16_t Read(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  EShort fNbPlans;  // ('nbpl')
  CoupeRendu fRendu[kNbRendus];
  CoupePlan fPlan[kNbPlans];
};
