// Old2DMacLoader: the loader of the earlier 2D drafting program's drawings (a stream of small
// big-endian records in the data fork; layer names and presets in the resource fork), and the
// writer that turns a legacy accessory resource into such a drawing.
#pragma once

#include <cstdint>

#include "exchange/KnowLoader.h"

class LCalque;
class LReglageCalque;

// Shorts byte-swapped after the length in records of types 1 to 8.
extern const int16_t gMac2dNbShort[9];

class Old2DMacLoader : public KnowLoader {
 public:
  static constexpr uint32_t kTailleEntete = 1040;
  static constexpr uint32_t kTailleTampon = 1028;
  static constexpr int32_t kTailleTexteMax = 255;

  Old2DMacLoader() = default;
  ~Old2DMacLoader() override = default;

  int16_t IOld2DMacLoader(TKivFile* file);

  int16_t ReadInfo() override;
  int16_t QuickCheck() override;
  int16_t LoadCanonic(ProgressionImport progress) override;
  int16_t LoadAnnexeResource(BaseDD* base) override;
  TCanonique* GetFirst(uint32_t& start) override;
  TCanonique* GetNext() override;

  // Layer names of the used layers from 'STR#' 240, else "2D_<i - 1>"; presets from 'eCa2'.
  int16_t LoadLayerNames(LCalque* layers);
  int16_t LoadLayerPresets(LReglageCalque* presets, LCalque* layers);

  // The record reader. Next record (point and text null): the head and the fixed part of the next
  // record into the record buffer; 257 at the end of the data. Point: the next 4 bytes of the
  // record as (v, h). Text: at most 255 bytes of the rest of the record, NUL-terminated.
  int16_t ReadEl2Dent(uint8_t** record, int32_t* remaining, int16_t* point, char* text);

  int32_t GetVersion() const { return Champ(0); }
  int32_t GetLongueurDonnees() const { return Champ(1); }
  int32_t GetConsomme() const { return Champ(2); }

 private:
  int32_t Champ(int i) const;
  void SetChamp(int i, int32_t v);
  uint8_t* Tampon() const { return reinterpret_cast<uint8_t*>(Entete()) + 12; }
  int16_t LireOctets(void* out, int32_t n);
  // Moves to the end of the current record (what it declared), whatever was read of it.
  int16_t FinRecord();

  int32_t fFinRecord = 0;  // file offset of the current record's end
};

// Writes a legacy accessory resource (two shorts of nominal width and depth, then records) as a
// whole data fork of this format: version 4, the length of what follows, the records of types 0,
// 1, 2, 3, 4 and 6 as they are, four zero bytes. -1 when there are fewer than 13 bytes of records
// (the file then holds only the version); otherwise 0 or the write's error.
int16_t WriteOutFromACC1(const uint8_t* resource, uint32_t size, TKivFile* file);
