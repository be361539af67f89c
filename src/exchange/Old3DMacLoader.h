// Old3DMacLoader: the loader of the earlier 3D modelling program's models, a list of four-cornered
// prisms (blocks), each followed by its openings, in 42-byte big-endian records; layer names in the
// resource fork.
#pragma once

#include <cstdint>

#include "exchange/KnowLoader.h"

class LCalque;

// One object record: 21 shorts, in host order once read.
class Elem3D58 {
 public:
  static constexpr int32_t kTaille = 42;
  // -1 for a null file; otherwise the read's result.
  int16_t Read(TKivFile* file);

  int16_t X(int coin) const { return fMots[coin * 4]; }
  int16_t Y(int coin) const { return fMots[coin * 4 + 1]; }
  int16_t Bas(int coin) const { return fMots[coin * 4 + 2]; }
  int16_t Haut(int coin) const { return fMots[coin * 4 + 3]; }
  bool Chaine() const { return fMots[16] != 0; }
  uint16_t MotCalque() const { return static_cast<uint16_t>(fMots[18]); }
  uint8_t Couleur() const { return static_cast<uint8_t>(fMots[19] & 0xFF); }

  int16_t fMots[21] = {};
};

// Layer 1..8 from the mask of bits 4-11 of the layer word (bit k - 1 clear gives layer k); 9
// for any other mask.
int32_t Calque3D58(uint16_t layerWord);

class Old3DMacLoader : public KnowLoader {
 public:
  Old3DMacLoader() = default;
  ~Old3DMacLoader() override = default;

  int16_t IOld3DMacLoader(TKivFile* file);

  int16_t ReadInfo() override;
  int16_t QuickCheck() override;
  int16_t LoadCanonic(ProgressionImport progress) override;
  int16_t LoadAnnexeResource(BaseDD* base) override;
  TCanonique* GetFirst(uint32_t& start) override;
  TCanonique* GetNext() override;

  int16_t LoadLayerNames(LCalque* layers);
  int16_t GetVersion() const;
  int16_t GetNbBlocs() const;
};
