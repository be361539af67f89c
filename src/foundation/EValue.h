// Typed values: every numeric or text setting of the system (parameter-block fields, style and
// layer settings, preference records, dialog fields) is an EValue that knows its kind, its value,
// its limits, its text form and its file form. The length and angle kinds are in ELBDD.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Memory.h"

class TKivFile;

// The kind word: bits 0 to 15 the kind code, bits 16 to 18 status bits.
enum : uint32_t {
  kEValueSansType = 0,  // a plain EValue, or a value after destruction
  kEValueReel = 1,
  kEValueLong = 2,   // signed and unsigned 32-bit
  kEValueShort = 3,  // signed and unsigned 16-bit
  kEValueStr = 4,
  kEValueAngle = 6,
  kEValueLongueur = 7,
  kEValueMasqueType = 0xFFFF,
  kEValueMauvaisType = 0x10000,  // read as a kind it is not
  kEValueMinLimite = 0x20000,    // SetLimits was given a minimum below the kind's absolute one
  kEValueMaxLimite = 0x40000,    // SetLimits was given a maximum above the kind's absolute one
};

// Bytes of the text buffer of an EVStr; texts hold at most one less.
constexpr int32_t kTailleEVStr = 2048;
// Room that Get writes into when the caller gives no size: the longest text a value can have.
constexpr int32_t kTailleTexteValeur = kTailleEVStr;

// Output formats shared by all values of a kind, and the scan format of every numeric SetStr.
extern const char* gOutValReel;
extern const char* gOutValLong;
extern const char* gOutValULong;
extern const char* gOutValShort;
extern const char* gOutValUShort;
extern const char* gInValReel;
extern const char* gInValLong;
extern const char* gInValULong;
extern const char* gInValShort;
extern const char* gInValUShort;
// Switches the decimal-separator exchange of reals and angles on (1, the default).
extern uint8_t gUseVirgule;

// Decimal-separator exchange in place, by the user's locale: when its separator is ',',
// Point2Virgule turns every '.' into ',' and Virgule2Point every ',' into '.'; otherwise the text
// stays as it is. A null text is ignored.
void Point2Virgule(char* text);
void Virgule2Point(char* text);

// Root of the typed values. Typed values live as members of records and parameter blocks, or as
// locals: never on the heap (only the placement form of new is allowed).
class EValue {
 public:
  EValue() : fType(kEValueSansType) {}
  virtual ~EValue() { fType = kEValueSansType; }
  EValue(const EValue&) = default;
  // Copies the kind word (and, in the kinds, the value and the limits).
  EValue& operator=(const EValue&) = default;

  static void* operator new(std::size_t) = delete;
  static void* operator new[](std::size_t) = delete;
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void*) {}
  static void operator delete(void*, void*) {}

  // Kind code, value 0, absolute limits, status bits cleared; 0 (a plain EValue: kind 0, 0x10000).
  virtual int32_t Init();
  // Takes a value from text; 1 when the stored value changed, else 0. A text that holds no value
  // leaves the value unchanged (0).
  virtual int32_t SetStr(char* text);
  // The same from a Unicode text, converted to Mac Roman first.
  virtual int32_t SetUniStr(const std::u16string& text);
  // Limits in the kind's range; -1 and nothing changed when min is not below max.
  virtual int32_t SetLimits(double min, double max);
  virtual double Min();
  virtual double Max();
  virtual double Epsilon();
  virtual double MinAbs();
  virtual double MaxAbs();
  virtual double EpsilonAbs();
  // The value as text into out (taille bytes, cut to fit); 0, or 0x10000 and out untouched when the
  // kind code is not the value's own.
  virtual int32_t Get(char* out, int32_t taille = kTailleTexteValeur);
  virtual std::u16string GetUniString();
  // File form: the value and the limits, without the kind word. The OR of the transfers' statuses.
  // A reader brings what it read inside the kind's own rules: limits that are no range (a NaN, a
  // minimum not below the maximum) become those the kind starts with, and the value is brought
  // inside the limits (a NaN becomes the limit nearest to 0).
  virtual int16_t Read(TKivFile* file);
  virtual int16_t Write(TKivFile* file) const;
  virtual void DoNeedDiskSpace(int32_t& size) const;

  // Init, then SetStr(text); SetStr's result.
  int32_t InitStr(char* text);

  uint32_t GetTypeMot() const { return fType; }
  uint32_t GetTypeCode() const { return fType & kEValueMasqueType; }
  uint32_t GetStatut() const { return fType & ~static_cast<uint32_t>(kEValueMasqueType); }

  // Absolute limits and steps of the kinds.
  static const double gMinAbsReel, gMaxAbsReel, gEpsilonAbsReel;
  static const double gMinAbsLong, gMaxAbsLong, gEpsilonAbsLong;
  static const double gMinAbsULong, gMaxAbsULong, gEpsilonAbsULong;
  static const double gMinAbsShort, gMaxAbsShort, gEpsilonAbsShort;
  static const double gMinAbsUShort, gMaxAbsUShort, gEpsilonAbsUShort;
  static const double gMinAbsStr, gMaxAbsStr, gEpsilonAbsStr;

 protected:
  explicit EValue(uint32_t type) : fType(type) {}
  void SetTypeMot(uint32_t mot) { fType = mot; }
  void AjouterStatut(uint32_t bits) { fType |= bits; }
  // A typed read: the bare code when it matches (status bits cleared), else the wrong-type bit.
  bool LireType(uint32_t code);

 private:
  uint32_t fType;
};

// Real: value, minimum, maximum in doubles.
class EReel : public EValue {
 public:
  EReel();
  explicit EReel(double v);
  EReel(const EReel&) = default;
  EReel& operator=(const EReel&) = default;

  int32_t Init() override;
  int32_t SetStr(char* text) override;
  int32_t SetLimits(double min, double max) override;
  double Min() override;
  double Max() override;
  double Epsilon() override;
  double MinAbs() override;
  double MaxAbs() override;
  double EpsilonAbs() override;
  int32_t Get(char* out, int32_t taille = kTailleTexteValeur) override;
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;

  // v clamped into the limits; 0.
  int32_t Set(double v);
  // The value without any kind test.
  double Get() const { return fValue; }
  operator double();

 protected:
  EReel(uint32_t type, double v, double min, double max)
      : EValue(type), fValue(v), fMin(min), fMax(max) {}
  // Scans a number in the text with the decimal-separator exchange; false when there is none.
  static bool LireReel(char* text, double& v);
  // After a read: limits that are no range replaced by those that Init gives the kind, the
  // value brought inside the limits.
  void BornerLecture();
  // The real written with gOutValReel and passed through the separator exchange.
  static void EcrireReel(double v, char* out, int32_t taille);

  double fValue;
  double fMin;
  double fMax;
};

// An integer kind: value and limits in T, clamped to T's range. The four kinds below differ only
// in T; signed and unsigned of one width share a kind code.
template <class T>
class EEntier : public EValue {
 public:
  EEntier();
  explicit EEntier(T v);
  EEntier(const EEntier&) = default;
  EEntier& operator=(const EEntier&) = default;

  int32_t Init() override;
  int32_t SetStr(char* text) override;
  int32_t SetLimits(double min, double max) override;
  double Min() override;
  double Max() override;
  double Epsilon() override;
  double MinAbs() override;
  double MaxAbs() override;
  double EpsilonAbs() override;
  int32_t Get(char* out, int32_t taille = kTailleTexteValeur) override;
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;

  int32_t Set(T v);
  T GetValeur() const { return fValue; }
  operator T();

 private:
  T fValue;
  T fMin;
  T fMax;
};

extern template class EEntier<int32_t>;
extern template class EEntier<uint32_t>;
extern template class EEntier<int16_t>;
extern template class EEntier<uint16_t>;

// Signed 32-bit.
class ELong : public EEntier<int32_t> {
 public:
  using EEntier::EEntier;
};

// Unsigned 32-bit (same kind code as ELong).
class EULong : public EEntier<uint32_t> {
 public:
  using EEntier::EEntier;
};

// Signed 16-bit.
class EShort : public EEntier<int16_t> {
 public:
  using EEntier::EEntier;
};

// Unsigned 16-bit (same kind code as EShort).
class EUShort : public EEntier<uint16_t> {
 public:
  using EEntier::EEntier;
};

// Text of up to 2047 characters in a fixed buffer, with length limits.
class EVStr : public EValue {
 public:
  EVStr();
  explicit EVStr(char* text);  // InitStr(text)
  EVStr(const EVStr&) = default;
  EVStr& operator=(const EVStr&) = default;

  int32_t Init() override;
  // The text, cut to the maximum length; 1 when the stored text changed.
  int32_t SetStr(char* text) override;
  int32_t SetUniStr(const std::u16string& text) override;
  int32_t SetLimits(double min, double max) override;
  double Min() override;
  double Max() override;
  double Epsilon() override;
  double MinAbs() override;
  double MaxAbs() override;
  double EpsilonAbs() override;
  // Copies the text with its terminator (cut to taille - 1 characters).
  int32_t Get(char* out, int32_t taille = kTailleTexteValeur) override;
  // The whole buffer, then the length limits. Byte 2047 is always 0 on disk and after reading, and
  // a text read longer than its maximum length is cut to it.
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;

  // n bytes of out zero-filled, then at most n characters of the text (no terminator when the text
  // has n characters or more); 0, or 0x10000 when the kind is not text.
  int32_t GetSTexte(char* out, int16_t n);
  // A new handle holding the text's characters without terminator; null when none can be had.
  // The caller owns it.
  platform::Handle GetSTexteHandle();
  // Character i of the text when 0 <= i <= Max(); otherwise one shared scratch character.
  char* operator[](int i);
  const char* GetPtr() const { return fStr; }

  // The text form of a number: Init, then the number clamped to the range of the kind that writes
  // it.
  int32_t Set(double v);
  int32_t Set(int16_t v);
  int32_t Set(int32_t v);

  // The text read as a value of the target kind (status bits of that reading are kept here).
  operator double();
  operator int16_t();
  operator int32_t();
  operator uint32_t();
  operator uint16_t();

  static char gTrashChar;

 private:
  template <class V, class R>
  R LireComme();

  char fStr[kTailleEVStr];
  uint16_t fMin;
  uint16_t fMax;
};
