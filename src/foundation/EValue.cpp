// Typed values (see EValue.h): limits and clamping, text forms, the decimal-separator exchange of
// reals and the file forms. Numbers are written and scanned in the C locale; only the separator
// exchange brings in the user's decimal separator.
#include "foundation/EValue.h"

#include <locale.h>

#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/Numeric.h"
#include "foundation/TKivFile.h"
#include "platform/Locale.h"
#include "platform/Text.h"

// These formats are looked up at each conversion. "%f" gives six decimals, so 2.5 is written
// 2.500000 before any separator exchange.
const char* gOutValReel = "%f";
const char* gOutValLong = "%d";
const char* gOutValULong = "%u";
const char* gOutValShort = "%d";
const char* gOutValUShort = "%d";
const char* gInValReel = "%lf";
const char* gInValLong = "%lf";
const char* gInValULong = "%lf";
const char* gInValShort = "%lf";
const char* gInValUShort = "%lf";
// When not 0, reals exchange the point and the user's decimal comma on reading and writing. The
// integer kinds do not consult it.
uint8_t gUseVirgule = 1;

// Infinite default limits mean that a real is not clamped until narrower limits are set.
const double EValue::gMinAbsReel = -std::numeric_limits<double>::infinity();
const double EValue::gMaxAbsReel = std::numeric_limits<double>::infinity();
const double EValue::gEpsilonAbsReel = 0x1p-63;
const double EValue::gMinAbsLong = -2147483648.0;
const double EValue::gMaxAbsLong = 2147483647.0;
const double EValue::gEpsilonAbsLong = 1.0;
const double EValue::gMinAbsULong = 0.0;
const double EValue::gMaxAbsULong = 4294967295.0;
const double EValue::gEpsilonAbsULong = 1.0;
const double EValue::gMinAbsShort = -32768.0;
const double EValue::gMaxAbsShort = 32767.0;
const double EValue::gEpsilonAbsShort = 1.0;
const double EValue::gMinAbsUShort = 0.0;
const double EValue::gMaxAbsUShort = 65535.0;
const double EValue::gEpsilonAbsUShort = 1.0;
const double EValue::gMinAbsStr = 0.0;
const double EValue::gMaxAbsStr = 2047.0;
const double EValue::gEpsilonAbsStr = 1.0;

// Stands in for a character when an index is out of range: operator[] must return a writable
// address, and a write through it lands here instead of outside the buffer.
char EVStr::gTrashChar = 0;

namespace {

// The wrong-kind status bit doubles as the error code returned by the Get methods.
constexpr int32_t kErreurType = static_cast<int32_t>(kEValueMauvaisType);

// snprintf in the C locale, cut to taille bytes; nothing for a null or empty buffer.
void FormaterC(char* out, int32_t taille, const char* format, ...) {
  if (out == nullptr || taille <= 0) return;
  // uselocale changes the locale of the calling thread alone, so other threads keep theirs. The
  // former one must be put back before returning, or the caller would go on formatting in the C
  // locale.
  const locale_t avant = uselocale(platform::cLocale());
  va_list args;
  va_start(args, format);
  // The result is terminated even when cut: 2.5 written into 4 bytes gives "2.5".
  std::vsnprintf(out, static_cast<size_t>(taille), format, args);
  va_end(args);
  uselocale(avant);
}

// The "%lf" scan: leading white space skipped, a number in the C locale; false when there is none.
bool ScannerReel(const char* text, double& v) {
  if (text == nullptr) return false;
  char* fin = nullptr;
  // Only the leading number is used, so "12 mm" gives 12. When nothing converts, fin stays at the
  // start of the text and v is left as the caller set it.
  const double lu = strtod_l(text, &fin, platform::cLocale());
  if (fin == text) return false;
  v = lu;
  return true;
}

// Only a comma triggers the exchange; with any other separator both exchange functions leave the
// text alone.
bool SeparateurVirgule() { return platform::currentLocale().decimalSeparator == ','; }

void Remplacer(char* text, char de, char vers) {
  if (text == nullptr) return;
  for (char* p = text; *p != 0; ++p)
    if (*p == de) *p = vers;
}

// Converting an out-of-range or NaN double to an integer is undefined in C++, so those cases are
// settled before the cast. The cast drops the fraction: 12.9 gives 12.
uint16_t SaturerUShort(double v) {
  if (std::isnan(v) || v <= 0.0) return 0;
  if (v >= 65535.0) return 65535;
  return static_cast<uint16_t>(v);
}

uint32_t SaturerULong(double v) {
  if (std::isnan(v) || v <= 0.0) return 0;
  if (v >= 4294967295.0) return 4294967295u;
  return static_cast<uint32_t>(v);
}

// The number of a text clamped into [min, max]; false when the text holds none.
bool LireBorne(char* text, double min, double max, double& v) {
  // strtod accepts the word "nan", and a NaN would pass both comparisons below unclamped, so it
  // counts as no number. An infinity is a number here and ends at the nearer limit.
  if (!ScannerReel(text, v) || std::isnan(v)) return false;
  if (v > max)
    v = max;
  else if (v < min)
    v = min;
  return true;
}

}  // namespace

void Point2Virgule(char* text) {
  if (SeparateurVirgule()) Remplacer(text, '.', ',');
}

void Virgule2Point(char* text) {
  if (SeparateurVirgule()) Remplacer(text, ',', '.');
}

// =============================================================================================
// EValue

int32_t EValue::Init() {
  // The base has no kind of its own, so its Init reports an error where those of the derived kinds
  // return 0.
  fType = kEValueSansType;
  return kErreurType;
}

int32_t EValue::SetStr(char*) { return 0; }

// The converted bytes live in a local string, which gives SetStr the writable text it needs:
// reading a real may exchange separators in place. SetStr is virtual, so the actual kind does the
// reading.
int32_t EValue::SetUniStr(const std::u16string& text) {
  std::string octets = platform::utf16ToMacRoman(text);
  return SetStr(octets.data());
}

// Checks the order and stores nothing. A NaN limit fails the comparison and gives -1.
int32_t EValue::SetLimits(double min, double max) { return min < max ? 0 : -1; }
double EValue::Min() { return 0.0; }
double EValue::Max() { return 0.0; }
double EValue::Epsilon() { return 2147483647.0; }
double EValue::MinAbs() { return 0.0; }
double EValue::MaxAbs() { return 0.0; }
double EValue::EpsilonAbs() { return 2147483647.0; }
int32_t EValue::Get(char*, int32_t) { return kErreurType; }
std::u16string EValue::GetUniString() { return std::u16string(); }
int16_t EValue::Read(TKivFile*) { return 0; }
int16_t EValue::Write(TKivFile*) const { return 0; }
void EValue::DoNeedDiskSpace(int32_t&) const {}

// Init runs first, so the text is read against the kind's default limits, and a text without a
// number leaves the value that Init gave.
int32_t EValue::InitStr(char* text) {
  Init();
  return SetStr(text);
}

// A matching kind replaces the whole word with the bare code, which also drops status bits left by
// earlier operations. A mismatch keeps the kind and adds the wrong-kind bit, and the conversion
// operators then return 0.
bool EValue::LireType(uint32_t code) {
  if ((fType & kEValueMasqueType) == code) {
    fType = code;
    return true;
  }
  fType |= kEValueMauvaisType;
  return false;
}

// =============================================================================================
// EReel

EReel::EReel() : EValue(kEValueReel), fValue(0.0), fMin(gMinAbsReel), fMax(gMaxAbsReel) {}
EReel::EReel(double v) : EValue(kEValueReel), fValue(v), fMin(gMinAbsReel), fMax(gMaxAbsReel) {}

int32_t EReel::Init() {
  SetTypeMot(kEValueReel);
  fValue = 0.0;
  fMin = gMinAbsReel;
  fMax = gMaxAbsReel;
  return 0;
}

// The text is changed in place for the scan and changed back afterwards: under a comma locale
// "1,5" becomes "1.5", is read as 1.5 and returns to "1,5". A text typed with a point comes back
// with a comma, so a caller that must keep its text passes a copy.
bool EReel::LireReel(char* text, double& v) {
  if (text == nullptr) return false;
  if (gUseVirgule) Virgule2Point(text);
  const bool lu = ScannerReel(text, v);
  if (gUseVirgule) Point2Virgule(text);
  return lu;
}

void EReel::EcrireReel(double v, char* out, int32_t taille) {
  FormaterC(out, taille, gOutValReel, v);
  // The exchange comes after the C-locale formatting and replaces one byte by another, so the
  // length cut still holds. A null buffer passes through both steps untouched.
  if (gUseVirgule) Point2Virgule(out);
}

// The number is stored as read, limits or not; a NaN read counts as a change.
int32_t EReel::SetStr(char* text) {
  double v = 0.0;
  if (!LireReel(text, v)) return 0;
  const double avant = fValue;
  fValue = v;
  return v == avant ? 0 : 1;
}

int32_t EReel::SetLimits(double min, double max) {
  // Written as a negated comparison so that a NaN limit is refused along with equal or reversed
  // ones. The value is not clamped to the new limits here.
  if (!(min < max)) return -1;
  fMin = min;
  fMax = max;
  return 0;
}

double EReel::Min() { return fMin; }
double EReel::Max() { return fMax; }
double EReel::Epsilon() { return gEpsilonAbsReel; }
double EReel::MinAbs() { return gMinAbsReel; }
double EReel::MaxAbs() { return gMaxAbsReel; }
double EReel::EpsilonAbs() { return gEpsilonAbsReel; }

int32_t EReel::Get(char* out, int32_t taille) {
  if (GetTypeCode() != kEValueReel) return kErreurType;
  EcrireReel(fValue, out, taille);
  return 0;
}

// Order and widths must match Write and the 24 bytes of DoNeedDiskSpace. The statuses are
// combined, so one failed read does not stop the next ones, and the limits are checked whatever
// the status.
int16_t EReel::Read(TKivFile* file) {
  int16_t s = file->Read(&fValue);
  s |= file->Read(&fMin);
  s |= file->Read(&fMax);
  BornerLecture();
  return s;
}

// Init gives the kind's own limits (a length's default ones are finite); the value and the kind
// word read are kept around it.
void EReel::BornerLecture() {
  // Init below overwrites the value and both limits, so what was read is set aside first.
  const double valeur = fValue;
  double min = fMin;
  double max = fMax;
  const uint32_t mot = GetTypeMot();
  // Init is virtual: a derived kind supplies its own default limits here, such as 0..2e20 for a
  // length that may not be negative.
  Init();
  const double minSorte = fMin;
  const double maxSorte = fMax;
  SetTypeMot(mot);
  // Equal, reversed or NaN limits are replaced as a pair, since one good limit beside a bad one
  // gives no usable range.
  if (!(min < max)) {
    min = minSorte;
    max = maxSorte;
  }
  fMin = min;
  fMax = max;
  // A NaN becomes 0 before clamping, so with limits 5..10 it ends as 5.
  double v = std::isnan(valeur) ? 0.0 : valeur;
  if (v < min)
    v = min;
  else if (v > max)
    v = max;
  fValue = v;
}

int16_t EReel::Write(TKivFile* file) const {
  int16_t s = file->Write(&fValue);
  s |= file->Write(&fMin);
  s |= file->Write(&fMax);
  return s;
}

// Three doubles of 8 bytes: the value, then the two limits.
void EReel::DoNeedDiskSpace(int32_t& size) const { size += 24; }

int32_t EReel::Set(double v) {
  // The limits come through the virtual Min and Max, so a derived kind that overrides them is
  // clamped to its own range.
  if (v > Max())
    v = Max();
  else if (v < Min())
    v = Min();
  fValue = v;
  return 0;
}

EReel::operator double() { return LireType(kEValueReel) ? fValue : 0.0; }

// =============================================================================================
// The integer kinds: what sets them apart is their kind code, absolute range, saturation and
// output format.

namespace {

// Declared without a body, so an integer type that has no specialization below fails to compile.
template <class T>
struct SorteEntier;

template <>
struct SorteEntier<int32_t> {
  static constexpr uint32_t kCode = kEValueLong;
  static double MinAbs() { return EValue::gMinAbsLong; }
  static double MaxAbs() { return EValue::gMaxAbsLong; }
  static double EpsilonAbs() { return EValue::gEpsilonAbsLong; }
  static int32_t Saturer(double v) { return SaturerLong(v); }
  static const char* Format() { return gOutValLong; }
};

template <>
struct SorteEntier<uint32_t> {
  // The unsigned kind shares its code with the signed one. The kind check therefore cannot tell
  // them apart; only the C++ type does, through the range, saturation and format given here.
  static constexpr uint32_t kCode = kEValueLong;
  static double MinAbs() { return EValue::gMinAbsULong; }
  static double MaxAbs() { return EValue::gMaxAbsULong; }
  static double EpsilonAbs() { return EValue::gEpsilonAbsULong; }
  static uint32_t Saturer(double v) { return SaturerULong(v); }
  static const char* Format() { return gOutValULong; }
};

template <>
struct SorteEntier<int16_t> {
  static constexpr uint32_t kCode = kEValueShort;
  static double MinAbs() { return EValue::gMinAbsShort; }
  static double MaxAbs() { return EValue::gMaxAbsShort; }
  static double EpsilonAbs() { return EValue::gEpsilonAbsShort; }
  static int16_t Saturer(double v) { return SaturerShort(v); }
  static const char* Format() { return gOutValShort; }
};

template <>
struct SorteEntier<uint16_t> {
  static constexpr uint32_t kCode = kEValueShort;
  static double MinAbs() { return EValue::gMinAbsUShort; }
  static double MaxAbs() { return EValue::gMaxAbsUShort; }
  static double EpsilonAbs() { return EValue::gEpsilonAbsUShort; }
  static uint16_t Saturer(double v) { return SaturerUShort(v); }
  static const char* Format() { return gOutValUShort; }
};

}  // namespace

// The absolute bounds are whole numbers that T can hold, so these casts lose nothing.
template <class T>
EEntier<T>::EEntier()
    : EValue(SorteEntier<T>::kCode),
      fValue(0),
      fMin(static_cast<T>(SorteEntier<T>::MinAbs())),
      fMax(static_cast<T>(SorteEntier<T>::MaxAbs())) {}

template <class T>
EEntier<T>::EEntier(T v)
    : EValue(SorteEntier<T>::kCode),
      fValue(v),
      fMin(static_cast<T>(SorteEntier<T>::MinAbs())),
      fMax(static_cast<T>(SorteEntier<T>::MaxAbs())) {}

template <class T>
int32_t EEntier<T>::Init() {
  SetTypeMot(SorteEntier<T>::kCode);
  fValue = 0;
  fMin = static_cast<T>(SorteEntier<T>::MinAbs());
  fMax = static_cast<T>(SorteEntier<T>::MaxAbs());
  return 0;
}

template <class T>
int32_t EEntier<T>::SetStr(char* text) {
  double v = 0.0;
  // Clamping is done in double, before the conversion to T: with default limits an unsigned short
  // reads "70000" as 65535 and "12.9" as 12. A text without a number returns 0, the same answer as
  // an unchanged value.
  if (!LireBorne(text, Min(), Max(), v)) return 0;
  const T avant = fValue;
  fValue = SorteEntier<T>::Saturer(v);
  return fValue == avant ? 0 : 1;
}

template <class T>
int32_t EEntier<T>::SetLimits(double min, double max) {
  if (!(min < max)) return -1;
  // A limit beyond the kind's range is brought back to it and noted in the status, yet the call
  // still succeeds. For an unsigned short, -5..100000 becomes 0..65535 with both status bits set.
  if (min < SorteEntier<T>::MinAbs()) {
    min = SorteEntier<T>::MinAbs();
    AjouterStatut(kEValueMinLimite);
  }
  if (max > SorteEntier<T>::MaxAbs()) {
    max = SorteEntier<T>::MaxAbs();
    AjouterStatut(kEValueMaxLimite);
  }
  // Fractions are dropped on storing, so 0.5..10.5 on an unsigned short becomes 0..10.
  fMin = SorteEntier<T>::Saturer(min);
  fMax = SorteEntier<T>::Saturer(max);
  return 0;
}

template <class T>
double EEntier<T>::Min() {
  return fMin;
}
template <class T>
double EEntier<T>::Max() {
  return fMax;
}
template <class T>
double EEntier<T>::MinAbs() {
  return SorteEntier<T>::MinAbs();
}
template <class T>
double EEntier<T>::MaxAbs() {
  return SorteEntier<T>::MaxAbs();
}
template <class T>
double EEntier<T>::EpsilonAbs() {
  return SorteEntier<T>::EpsilonAbs();
}
template <class T>
double EEntier<T>::Epsilon() {
  return 1.0;
}

template <class T>
int32_t EEntier<T>::Get(char* out, int32_t taille) {
  if (GetTypeCode() != SorteEntier<T>::kCode) return kErreurType;
  // A 16-bit value is promoted to int when passed as a variable argument, which is why "%d" suits
  // both short kinds.
  FormaterC(out, taille, SorteEntier<T>::Format(), fValue);
  return 0;
}

template <class T>
int16_t EEntier<T>::Read(TKivFile* file) {
  // The type of T selects the width read from the file, so it has to stay the same as in Write.
  int16_t s = file->Read(&fValue);
  s |= file->Read(&fMin);
  s |= file->Read(&fMax);
  // Every T lies in the kind's range: only the order of the limits and the value need care.
  if (!(fMin < fMax)) {
    // Must come before the value is clamped, because reversed limits would push it to a
    // meaningless bound.
    fMin = static_cast<T>(SorteEntier<T>::MinAbs());
    fMax = static_cast<T>(SorteEntier<T>::MaxAbs());
  }
  if (fValue < fMin)
    fValue = fMin;
  else if (fValue > fMax)
    fValue = fMax;
  return s;
}

template <class T>
int16_t EEntier<T>::Write(TKivFile* file) const {
  int16_t s = file->Write(&fValue);
  s |= file->Write(&fMin);
  s |= file->Write(&fMax);
  return s;
}

// Value, minimum and maximum, each in the kind's own width.
template <class T>
void EEntier<T>::DoNeedDiskSpace(int32_t& size) const {
  // 12 bytes for the 32-bit kinds and 6 for the 16-bit ones.
  size += 3 * static_cast<int32_t>(sizeof(T));
}

template <class T>
int32_t EEntier<T>::Set(T v) {
  if (v > fMax)
    v = fMax;
  else if (v < fMin)
    v = fMin;
  fValue = v;
  return 0;
}

template <class T>
EEntier<T>::operator T() {
  return LireType(SorteEntier<T>::kCode) ? fValue : 0;
}

// The member bodies exist only in this source file, so each kind used elsewhere needs its
// instantiation here. A new kind needs a specialization of SorteEntier as well.
template class EEntier<int32_t>;
template class EEntier<uint32_t>;
template class EEntier<int16_t>;
template class EEntier<uint16_t>;

// =============================================================================================
// EVStr

EVStr::EVStr() : EValue(kEValueStr), fStr{}, fMin(0), fMax(2047) {}

// The virtual calls made by InitStr resolve to this class even during construction, so the text is
// stored under the default limits; a null text leaves it empty.
EVStr::EVStr(char* text) : EValue(kEValueStr), fStr{}, fMin(0), fMax(2047) { InitStr(text); }

int32_t EVStr::Init() {
  SetTypeMot(kEValueStr);
  // The whole buffer is cleared, not just its first byte, because Write puts out the full buffer
  // whatever the length of the text.
  std::memset(fStr, 0, sizeof fStr);
  fMin = 0;
  fMax = 2047;
  return 0;
}

// The text may lie inside this value's own buffer (through operator[]): it is moved, not copied.
int32_t EVStr::SetStr(char* text) {
  if (text == nullptr) return 0;
  // The old text is kept only to tell at the end whether the value changed.
  char avant[kTailleEVStr];
  std::memcpy(avant, fStr, sizeof avant);
  // Counting stops at the maximum, so a longer text is cut without an error: with a maximum of 10,
  // "hello world" is kept as "hello worl". The maximum never exceeds 2047, which leaves room for
  // the terminator.
  const size_t n = strnlen(text, fMax);
  std::memmove(fStr, text, n);
  fStr[n] = 0;
  return std::strcmp(avant, fStr) == 0 ? 0 : 1;
}

int32_t EVStr::SetUniStr(const std::u16string& text) {
  std::string octets = platform::utf16ToMacRoman(text);
  return SetStr(octets.data());
}

int32_t EVStr::SetLimits(double min, double max) {
  if (!(min < max)) return -1;
  if (min < gMinAbsStr) {
    min = gMinAbsStr;
    AjouterStatut(kEValueMinLimite);
  }
  if (max > gMaxAbsStr) {
    max = gMaxAbsStr;
    AjouterStatut(kEValueMaxLimite);
  }
  // The stored text is not shortened to the new maximum here; the next SetStr cuts its input, and
  // Write cuts the copy it puts out.
  fMin = SaturerUShort(min);
  fMax = SaturerUShort(max);
  return 0;
}

double EVStr::Min() { return fMin; }
double EVStr::Max() { return fMax; }
double EVStr::Epsilon() { return 1.0; }
double EVStr::MinAbs() { return gMinAbsStr; }
double EVStr::MaxAbs() { return gMaxAbsStr; }
double EVStr::EpsilonAbs() { return gEpsilonAbsStr; }

int32_t EVStr::Get(char* out, int32_t taille) {
  if (GetTypeCode() != kEValueStr) return kErreurType;
  if (out == nullptr || taille <= 0) return 0;
  // One byte is held back for the terminator. The move tolerates an out pointer that lies inside
  // this value's own buffer.
  const size_t n = strnlen(fStr, static_cast<size_t>(taille - 1));
  std::memmove(out, fStr, n);
  out[n] = 0;
  return 0;
}

int16_t EVStr::Read(TKivFile* file) {
  // The count goes in as the size wanted and comes back as the size read; a short read is reported
  // as end of file.
  int32_t longueur = kTailleEVStr;
  int16_t status = file->Read(fStr, &longueur);
  if (longueur != kTailleEVStr) status |= kFileEof;
  status |= file->Read(&fMin);
  status |= file->Read(&fMax);
  // A buffer read from a file need not hold a terminator nor respect its own limits.
  fStr[kTailleEVStr - 1] = 0;
  // The maximum is corrected first because the minimum is compared with it and the cut below uses
  // it as an index.
  if (fMax > 2047) fMax = 2047;
  if (fMin > fMax) fMin = 0;
  if (strnlen(fStr, kTailleEVStr) > fMax) fStr[fMax] = 0;
  return status;
}

int16_t EVStr::Write(TKivFile* file) const {
  // The terminator and the cut are applied to a copy, since writing must not alter the value. The
  // file receives the full buffer, which keeps the stored size fixed.
  char tampon[kTailleEVStr];
  std::memcpy(tampon, fStr, sizeof tampon);
  tampon[kTailleEVStr - 1] = 0;
  // The first test keeps the index inside the buffer should the maximum be as large as the buffer
  // or larger.
  if (fMax < kTailleEVStr && strnlen(tampon, kTailleEVStr) > fMax) tampon[fMax] = 0;
  int32_t longueur = kTailleEVStr;
  int16_t status = file->Write(tampon, &longueur);
  status |= file->Write(&fMin);
  status |= file->Write(&fMax);
  return status;
}

// 2048 bytes of text buffer and two limits of 2 bytes each, whatever the length of the text.
void EVStr::DoNeedDiskSpace(int32_t& size) const { size += 2052; }

int32_t EVStr::GetSTexte(char* out, int16_t n) {
  if (GetTypeCode() != kEValueStr) return kErreurType;
  if (out == nullptr || n <= 0) return 0;
  // Fills a fixed field of n bytes: a shorter text is padded with zeros, while one of n characters
  // or more fills it without a terminator. With n = 4, "abcdef" gives the four characters "abcd".
  std::memset(out, 0, static_cast<size_t>(n));
  std::memcpy(out, fStr, strnlen(fStr, static_cast<size_t>(n)));
  return 0;
}

// The block holds the characters alone, without a terminator, so its size is the text's length.
// The handle is not kept here, so it passes to the caller, and it is null when the allocation
// failed.
platform::Handle EVStr::GetSTexteHandle() {
  const size_t n = strnlen(fStr, kTailleEVStr - 1);
  platform::Handle h = platform::newHandleClear(static_cast<int32_t>(n));
  if (h != nullptr && n > 0) std::memcpy(*h, fStr, n);
  return h;
}

char* EVStr::operator[](int i) {
  // The index equal to the maximum is accepted because that is where the terminator of a text of
  // full length stands.
  if (i >= 0 && i <= static_cast<int>(fMax) && i < kTailleEVStr) return &fStr[i];
  return &gTrashChar;
}

// Init restores the default limits and empties the text. The number is then formatted by a
// temporary real, so it gets six decimals and the user's separator: 2.5 gives "2,500000" under a
// comma locale.
int32_t EVStr::Set(double v) {
  Init();
  EReel nombre;
  nombre.Set(v);
  nombre.Get(fStr, kTailleEVStr);
  return 0;
}

// The temporary short does the formatting, so the text follows the short output format and no
// separator exchange takes place.
int32_t EVStr::Set(int16_t v) {
  Init();
  EShort nombre;
  nombre.Set(v);
  nombre.Get(fStr, kTailleEVStr);
  return 0;
}

int32_t EVStr::Set(int32_t v) {
  Init();
  ELong nombre;
  nombre.Set(v);
  nombre.Get(fStr, kTailleEVStr);
  return 0;
}

// The text is read from a copy, so that the separator exchange leaves this value's text alone.
template <class V, class R>
R EVStr::LireComme() {
  if (!LireType(kEValueStr)) return 0;
  char copie[kTailleEVStr];
  std::memcpy(copie, fStr, sizeof copie);
  V nombre;
  // The result is not needed: a text without a number leaves the 0 set by Init, and that is what
  // the conversion returns.
  nombre.InitStr(copie);
  // The status is taken before the conversion below, whose kind check resets the temporary's word
  // to its bare code.
  AjouterStatut(nombre.GetStatut());
  return static_cast<R>(nombre);
}

// Each conversion reads the text through the matching kind and takes on its default limits:
// "70000" gives 32767 as int16_t, 65535 as uint16_t and 70000 as int32_t.
EVStr::operator double() { return LireComme<EReel, double>(); }
EVStr::operator int16_t() { return LireComme<EShort, int16_t>(); }
EVStr::operator int32_t() { return LireComme<ELong, int32_t>(); }
EVStr::operator uint32_t() { return LireComme<EULong, uint32_t>(); }
EVStr::operator uint16_t() { return LireComme<EUShort, uint16_t>(); }
