// The loaders of the earlier PC programs' files: Old3DPcLoader reads the PC 3D model format (layers
// of blocks on shared vertices, each block with a chain of openings) into canonical blocks and
// openings; Old2DPcLoader stands for the PC 2D format and accepts no file. No menu reaches them:
// only the trial of every loader (KnowLoader::IsKnowFile) builds them.
#pragma once

#include <cstdint>
#include <vector>

#include "exchange/KnowLoader.h"

class Old3DPcLoader : public KnowLoader {
 public:
  static constexpr uint32_t kTailleEntete = 168;
  static constexpr int32_t kTailleTete = 84;
  static constexpr int32_t kTailleTeteCalque = 54;
  static constexpr int32_t kTailleMaxCalque = 65536;

  struct TeteCalque {
    char nom[36];
    int16_t nbBlocs, nbSommets, nbOuvertures, nbQuatre, nbCinq;
  };

  Old3DPcLoader() = default;
  ~Old3DPcLoader() override = default;

  int16_t IOld3DPcLoader(TKivFile* file);

  int16_t ReadInfo() override;
  int16_t QuickCheck() override;
  int16_t LoadCanonic(ProgressionImport progress) override;
  TCanonique* GetFirst(uint32_t& start) override;
  TCanonique* GetNext() override;

  int16_t GetLayerHeader(TeteCalque* out);
  // Reads one layer's sections into the section block; 256 for a layer of 64 KB or more.
  int16_t LoadLayer(const TeteCalque& tete);

  int32_t GetVersion() const { return fVersion; }
  int16_t GetNbCalques() const { return fNbCalques; }
  int32_t GetBorneBasse() const { return fBorne[0]; }
  int32_t GetBorneHaute() const { return fBorne[1]; }

  // The version of a signature: 100 c37 + 10 c39 + c40 - 5328.
  static int32_t VersionSignature(const char* signature);
  // The factor from the current unit's reading of "1cm" ÷ 1000; 1 when it cannot be had.
  static double FacteurPc();

 private:
  // Section sizes of a layer: blocks, vertices, openings, fourth, fifth.
  static void TaillesSections(const TeteCalque& t, int32_t tailles[5]);

  int32_t fVersion = 0;
  int16_t fNbCalques = 0;
  char fSignature[50] = {};
  int32_t fValeurs[5] = {};
  int32_t fBorne[2] = {0, 0};
  std::vector<uint8_t> fSections;  // the current layer's sections
};

class Old2DPcLoader : public KnowLoader {
 public:
  int16_t IOld2DPcLoader(TKivFile*) { return -1; }
  int16_t ReadInfo() override { return 511; }
  int16_t QuickCheck() override { return -1; }
  int16_t LoadCanonic(ProgressionImport) override { return -1; }
  TCanonique* GetFirst(uint32_t&) override { return nullptr; }
  TCanonique* Goto(uint32_t&, uint32_t&) override { return nullptr; }
  TCanonique* GetNext() override { return nullptr; }
};
