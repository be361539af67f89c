// Sets of numbered on/off flags: DFlag holds 128 (the named drawings an element shows in, the
// drawing, layer and selection masks), DFlagDouble 256 (layer sets of the legacy loaders).
// Flags are numbered from 1; the number 0xFFFF stands for all flags.
#pragma once

#include <cstdint>

class TKivFile;

class DFlag {
 public:
  static constexpr uint32_t kTous = 0xFFFF;  // every flag at once

  // Flag 1 on, the rest off. Inline: every drawing attribute holds one, and the engine makes its
  // attributes by the thousand.
  constexpr DFlag() : fFlag{1, 0, 0, 0} {}
  explicit DFlag(const DFlag* other)
      : fFlag{other->fFlag[0], other->fFlag[1], other->fFlag[2], other->fFlag[3]} {}

  bool IsOn(uint32_t n) const;
  void SetON(uint32_t n);
  void SetOFF(uint32_t n);
  void Inverse(uint32_t n);

  uint32_t GetFlag(int16_t i) const { return fFlag[i]; }
  void SetFlag(int16_t i, uint32_t value) { fFlag[i] = value; }

  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);
  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);

  bool operator==(const DFlag&) const = default;

 private:
  uint32_t fFlag[4];
};

class DFlagDouble {
 public:
  DFlagDouble();  // flag 1 on, the rest off

  bool IsOn(uint32_t n) const;
  void SetON(uint32_t n);
  void SetOFF(uint32_t n);
  void Inverse(uint32_t n);

  uint32_t GetFlag(int16_t i) const { return fBas.GetFlag(i); }
  void SetFlag(int16_t i, uint32_t value) { fBas.SetFlag(i, value); }
  // The four upper words (flags 129..256).
  uint32_t GetFlagHaut(int16_t i) const { return fHaut[i]; }

  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);
  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);

 private:
  DFlag fBas;         // flags 1..128
  uint32_t fHaut[4];  // flags 129..256
};
