// PntC: a construction point kept in an element's history. It stores where a tool snapped and how
// (free position, vertex, nearest point, intersection, cut of a segment or face by a plane,
// vector), naming the elements it came from by ID so that GetPt follows them when they change.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "geometry/XPoint3.h"

class BaseDD;
class ElemBase;
class TKivFile;
class TMatrice4;

// How a construction point was obtained.
enum PntCType : int16_t {
  eIndefini = -1,         // unset: made by the constructor
  eALaVole = 0,           // free point
  eSurElement = 1,        // fixed position taken on the first element
  eVecteur = 2,           // a vector, not a position
  eIntersection = 3,      // crossing of the first and second elements
  eSommet = 4,            // point number first-modifier of the first element
  eProche = 5,            // nearest point of the first element
  eSansConstruction = 6,  // no construction
  eCoupeSegment = 7,      // segment first-modifier of the first element cut by the stored plane
  eCoupeFace = 8,         // face first-modifier of the first element cut by the stored plane
  eCoinProche = 12,       // vertex of the first element nearest the stored point
};

// Bits of the flag field.
constexpr int16_t kPntCProjeter = 0x1;  // after resolving, project onto the stored plane
constexpr int16_t kPntCVertical = 0x2;  // ... along (0, 0, 1) instead of perpendicularly

// The crossing of two elements for intersection points, from the element folders
// (ServicesElements::IntersectionElement): on entry p holds the reference point; 0 and the
// crossing nearest to it, or -1 with p untouched for a pair of elements that does not cross.
int16_t IntersectionElement(ElemBase* a, ElemBase* b, XPoint3* p);

// 68 bytes, the same in memory as in the history on disk. Construction points sit at 4-byte
// boundaries inside a history, so the doubles are kept as bytes and moved with memcpy.
class PntC {
 public:
  PntC();
  PntC(const PntC& other) = default;
  PntC& operator=(const PntC& other) = default;

  // Free point at p: type 0, IDs and modifiers 0; flags and vector unchanged.
  void Init(const XPoint3* p);
  // Every field; the vector only when v is given.
  void Init(PntCType type, const XPoint3* p, uint32_t id1, int32_t mod1, uint32_t id2, int32_t mod2,
            const XVecteur3* v = nullptr, uint8_t projeterSurPlan = 0, uint8_t vertical = 0);
  // Vector point.
  void Init(const XVecteur3* v);

  // Replaces the stored point; refused (and logged) for a vector or an unset point.
  void SetPt(const XPoint3* p);

  PntCType GetType() const { return static_cast<PntCType>(fType); }
  int16_t GetFlags() const { return fFlags; }
  uint32_t GetId1() const { return fId1; }
  uint32_t GetId2() const { return fId2; }
  int32_t GetMod1() const { return fMod1; }
  int32_t GetMod2() const { return fMod2; }
  void SetId1(uint32_t id) { fId1 = id; }
  void SetId2(uint32_t id) { fId2 = id; }
  void SetMod1(int32_t mod) { fMod1 = mod; }
  void SetMod2(int32_t mod) { fMod2 = mod; }
  // The stored point and vector as they were snapped (no resolution).
  XPoint3 GetPtStocke() const;
  XVecteur3 GetVecStocke() const;

  bool IsVecteur() const { return fType == eVecteur; }
  bool ALaVole() const { return fType == eALaVole; }
  // A point tied to elements becomes free; the stored point, vector and flags stay.
  void ForceALaVole();
  // Whether the point can be resolved: the elements its type needs are named.
  bool IsDefined() const;

  // The stored vector; 0.
  int16_t GetVec(XVecteur3* out) const;
  // The current position, resolved against the database's elements; the stored point without a
  // database or when an element is missing. Status of the element query it relied on.
  int16_t GetPt(XPoint3* out, BaseDD* base) const;
  // Transforms the stored point (and, for vector and plane types, the vector as a direction).
  int16_t Modifier(const TMatrice4* m);

  // Type, flags, point, vector, first ID, first modifier, second ID, second modifier.
  int16_t Read(TKivFile* file);
  int16_t Write(TKivFile* file) const;
  void DoNeedDiskSpace(int32_t& size) const;  // 68
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

 private:
  void SetPtStocke(const XPoint3& p) { std::memcpy(fPoint, &p, sizeof fPoint); }
  void SetVecStocke(const XVecteur3& v) { std::memcpy(fVecteur, &v, sizeof fVecteur); }
  // The projection asked by the flags, for vertex and nearest points.
  void Projeter(XPoint3* out) const;

  int16_t fType;
  int16_t fFlags;
  unsigned char fPoint[24];    // XPoint3
  unsigned char fVecteur[24];  // XVecteur3
  uint32_t fId1;
  uint32_t fId2;
  int32_t fMod1;
  int32_t fMod2;
};

static_assert(sizeof(PntC) == 68 && alignof(PntC) == 4);
static_assert(std::is_trivially_copyable_v<PntC>);
