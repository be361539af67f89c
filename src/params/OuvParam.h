// Parameters of the openings cut into blocks: width, height, sill, lintel and depth, which of sill,
// height and lintel is derived from the other two, and the reveal and history switches.
#pragma once

#include <cstdint>

#include "foundation/ELBDD.h"
#include "params/ElemParam.h"

// The value derived from the other two (lintel = sill + height).
enum : int32_t { kOuvCalculAllege = 0, kOuvCalculHauteur = 1, kOuvCalculLinteau = 2 };

// 178 bytes on disk; the base option and the 'vert' switch are held in memory only.
class OuvParam : public ElemParam {
 public:
  OuvParam();
  ~OuvParam() override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Derives the value chosen by fCalcul from the other two, within its limits; called after any of
  // the three was edited.
  void Calculer();

  EULBDD fLargeur;           // width (1.4 m)
  EULBDD fHauteur;           // height (1.2 m)
  ELBDD fAllege;             // sill: bottom above the block's base (0.8 m)
  ELBDD fLinteau;            // lintel: top above the block's base (2 m)
  EULBDD fProfondeur;        // depth (2 m)
  int32_t fCalcul;           // kOuvCalculAllege, kOuvCalculHauteur, kOuvCalculLinteau
  uint8_t fOptions[4];       // 0, 0, 0, 1
  uint8_t fSansTableau;      // new openings have no reveals
  uint8_t fGardeHistorique;  // deforming an opening with a history asks first and stops
  // Held in memory only.
  uint8_t fOptionBase;  // the opening tool adds the sill to the computed position
  uint8_t fVert;        // recorded in the history of the two- and four-point tools
};
