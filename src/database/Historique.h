// Historique: the construction history kept at the end of an element's record, after its class
// part: the construction function's number, n construction points (PntC, 68 bytes each) and m
// parameters (doubles), packed as 12 + 68 n + 8 m bytes, the same in memory as on disk.
// The history operations of the elements (replay, EffaceHist) are ElemBase's.
#pragma once

#include <cstdint>

#include "database/PntC.h"

class BaseDD;
class TKivFile;
class TMatrice4;

// Replays up to this many bytes of history from a copy on the stack (100 construction points
// without parameters); larger histories are copied into a temporary block.
constexpr uint32_t kTailleHistoriquePile = 6876;

// The record is a header followed by its points and parameters: it is only ever reached through
// an address inside an element (or a scratch copy) that has room for all of them. Construction
// point i (from 1) starts at byte 12 + 68 (i - 1), parameter j (from 1) at 12 + 68 n + 8 (j - 1);
// parameters may lie on 4-byte boundaries only and are moved with memcpy.
class Historique {
 public:
  Historique() : fNbPntC(0), fNumFonction(0), fNbParam(0) {}
  ~Historique() = default;
  Historique(const Historique&) = delete;
  Historique& operator=(const Historique&) = delete;

  // Bytes of a history of n construction points and m parameters.
  static uint32_t GetTaille(uint32_t nbPntC, uint32_t nbParam) {
    return 12 + 68 * nbPntC + 8 * nbParam;
  }

  // Sets the function number, n and m; the points and parameters keep the bytes they had.
  void Init(uint32_t fonction, uint32_t nbPntC, uint32_t nbParam);

  uint32_t GetNumFonction() const { return fNumFonction; }
  void SetNumFonction(uint32_t fonction) { fNumFonction = fonction; }
  uint32_t GetNbPntC() const { return fNbPntC; }
  uint32_t GetNbParam() const { return fNbParam; }
  uint32_t GetTaille() const { return GetTaille(fNbPntC, fNbParam); }

  // Construction points, numbered from 1: -1 for a number outside 1..n.
  int16_t GetPntCPtr(PntC** out, uint32_t i);
  int16_t SetPntC(PntC source, uint32_t i);
  // Parameters, numbered from 1: -1 for a number outside 1..m.
  int16_t GetParam(double* out, uint32_t j) const;
  int16_t SetParam(double value, uint32_t j);
  // Address of parameter j without check; it may be 4-aligned only, so read and write it with
  // memcpy.
  void* GetParam(uint32_t j);

  // Point i resolved against the database (PntC::GetPt) and its status; -1 outside 1..n.
  int16_t GetPt(XPoint3* out, uint32_t i, BaseDD* base);
  // The vector of point i; -1 outside 1..n.
  int16_t GetVec(XVecteur3* out, uint32_t i);
  // Transforms every construction point; 0 without points, else 1.
  int16_t Modifier(const TMatrice4* m);

  // n, function number and m as three longs, the n points, then the m parameters; the status is
  // the OR of the transfers. Read fills the record in place: a history larger than `place` bytes
  // (the room the element has for it) is refused with -1 and leaves an empty history.
  int16_t Read(TKivFile* file, uint32_t place = UINT32_MAX);
  int16_t Write(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace; a reader takes
  // no history larger than `place` bytes.
  template <class Archive>
  void Transfer(Archive& ar, uint32_t place = UINT32_MAX);

 private:
  unsigned char* Donnees() { return reinterpret_cast<unsigned char*>(this) + 12; }
  const unsigned char* Donnees() const { return reinterpret_cast<const unsigned char*>(this) + 12; }
  PntC* Point(uint32_t i) { return reinterpret_cast<PntC*>(Donnees() + 68 * (i - 1)); }
  unsigned char* Parametre(uint32_t j) { return Donnees() + 68 * fNbPntC + 8 * (j - 1); }
  const unsigned char* Parametre(uint32_t j) const {
    return Donnees() + 68 * fNbPntC + 8 * (j - 1);
  }

  uint32_t fNbPntC;
  uint32_t fNumFonction;
  uint32_t fNbParam;
};

static_assert(sizeof(Historique) == 12 && alignof(Historique) == 4);
