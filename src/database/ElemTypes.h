// The table of element type codes: for each code the class that the database constructs in place
// when it reads or re-creates an element, the reader to use (the current one or a dated one), and
// the class's size in the original record layout, which record headers store as memory sizes.
// Element folders register their classes into it at start-up; the database never includes them.
#pragma once

#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>
#include <typeinfo>

class ElemBase;
class Liste;
class TKivFile;

// Codes of element kinds of the element folders that the database itself refers to (the database's
// own kinds — groups, joints, actions — keep their codes in their classes' headers).
constexpr uint32_t kTypeBloc = 1;
constexpr uint32_t kTypePntB = 2;
constexpr uint32_t kTypeSegment3 = 3;
constexpr uint32_t kTypeMultiFace = 0x10000004;
constexpr uint32_t kTypeMultiFace151099 = 4;  // older multi-face record, read as 0x10000004
constexpr uint32_t kTypeHuisserie = 5;
constexpr uint32_t kTypeOuverture = 6;
constexpr uint32_t kTypeCercle = 10;
constexpr uint32_t kTypeCotationL = 0x10C;
constexpr uint32_t kTypeCotationA = 0x1000020C;
constexpr uint32_t kTypeTexte = 0x1000000D;
constexpr uint32_t kTypeContour = 0x2000000B;
constexpr uint32_t kTypeContourPiece = 0x1000010B;

// Builds an element of one class in place (its constructor only) and returns it.
using ConstruireElemBase = ElemBase* (*)(void* place);
// Bounds of one record being read: the bytes of room reserved for the element in memory, and the
// file position where the record ends. A reader never fills past either.
struct BornesLecture {
  uint32_t fPlace = std::numeric_limits<uint32_t>::max();
  int32_t fFin = std::numeric_limits<int32_t>::max();
};

// Reads an element's class parts (everything after the three leading longs of its record).
using LireElemBase = int16_t (*)(ElemBase* elem, TKivFile* file, const BornesLecture& bornes);

struct TypeElem {
  uint32_t fCode;
  ConstruireElemBase fConstruire;
  LireElemBase fLire;
  uint32_t fTailleOrigine;        // class size in the original layout
  uint32_t fTailleClasse;         // class size here (sizeof)
  const std::type_info* fClasse;  // the class, when registered through the templates below
  bool fCopieOctets;              // its records copy as bytes (see kCopieOctets)
};

// Whether the records of class C copy as their bytes alone: C has no EClone of its own. A record
// that owns something outside its block duplicates it in its EClone and gives it back in its
// destructor, so a class without its own EClone owns nothing but what ElemBase owns (its OpenGL
// lists, which a copy of the bytes must drop and a destruction must give back).
template <class C>
constexpr bool kCopieOctets = std::is_same_v<decltype(&C::EClone), int16_t (ElemBase::*)(Liste*)>;

// Registers (or replaces) the class of a code. -1 when construire is missing or the table is full.
int16_t EnregistrerTypeElem(uint32_t code, ConstruireElemBase construire, LireElemBase lire,
                            uint32_t tailleOrigine, uint32_t tailleClasse,
                            const std::type_info* classe = nullptr, bool copieOctets = false);

// The class C with its current reader (its virtual Read).
template <class C>
int16_t EnregistrerTypeElem(uint32_t code, uint32_t tailleOrigine) {
  return EnregistrerTypeElem(
      code, [](void* place) -> ElemBase* { return new (place) C; },
      [](ElemBase* e, TKivFile* f, const BornesLecture&) -> int16_t {
        return static_cast<C*>(e)->Read(f);
      },
      tailleOrigine, static_cast<uint32_t>(sizeof(C)), &typeid(C), kCopieOctets<C>);
}

// The class C read by a reader that checks what it reads against the record's bounds (variable
// parts whose counts come from the file).
template <class C, int16_t (C::*Lecteur)(TKivFile*, const BornesLecture&)>
int16_t EnregistrerTypeElemBorne(uint32_t code, uint32_t tailleOrigine) {
  return EnregistrerTypeElem(
      code, [](void* place) -> ElemBase* { return new (place) C; },
      [](ElemBase* e, TKivFile* f, const BornesLecture& b) -> int16_t {
        return (static_cast<C*>(e)->*Lecteur)(f, b);
      },
      tailleOrigine, static_cast<uint32_t>(sizeof(C)), &typeid(C), kCopieOctets<C>);
}

// The class C read by one of its dated readers (an older record form under an older code).
template <class C, int16_t (C::*Lecteur)(TKivFile*)>
int16_t EnregistrerTypeElemDate(uint32_t code, uint32_t tailleOrigine) {
  return EnregistrerTypeElem(
      code, [](void* place) -> ElemBase* { return new (place) C; },
      [](ElemBase* e, TKivFile* f, const BornesLecture&) -> int16_t {
        return (static_cast<C*>(e)->*Lecteur)(f);
      },
      tailleOrigine, static_cast<uint32_t>(sizeof(C)), &typeid(C), kCopieOctets<C>);
}

// The entry of a code; none when the code is unknown.
const TypeElem* TrouverTypeElem(uint32_t code);
// Whether the records of a class copy as bytes; false for a class the table does not hold.
bool CopieOctetsTypeElem(const std::type_info& classe);
// Constructs the class of the code at place; none (nothing built) when the code is unknown.
ElemBase* ConstruireElem(void* place, uint32_t code);
// Reads the element's class parts with the code's reader, within the bounds; -1 when the code is
// unknown.
int16_t LireElem(ElemBase* elem, uint32_t code, TKivFile* file, const BornesLecture& bornes = {});

// Memory size that the element's record header stores: its record size (class part and history)
// in the original layout. Codes without an entry are taken as a bare element header.
uint32_t TailleMemoireFichier(const ElemBase* elem);
// Record size here of an element whose header stores memory size `tailleFichier` under `code`.
uint32_t TailleMemoireDepuisFichier(uint32_t code, uint32_t tailleFichier);

// Empties the table (at exit).
void ViderTypesElem();
uint32_t GetNbTypesElem();
// The entry at a place of the table (0 to GetNbTypesElem() - 1); none past its end.
const TypeElem* TypeElemNumero(uint32_t i);
