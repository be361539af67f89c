// BDate, the texts of the current date and time, and the precise timing functions.
// Local date and time come from the platform clock; the date order from the platform locale.
#include "foundation/BDate.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "foundation/FileArchive.h"
#include "foundation/KivPrintf.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "foundation/TextHelpers.h"
#include "platform/Clock.h"
#include "platform/Locale.h"

namespace {

// Keeps a date and time of day, turns it into text or file fields, and formats the current moment,
// given fields and measured durations. The strftime texts pass through Formater, which bounds them
// and flattens their line ends, while BDate's own texts are built by TexteDateCourt under the
// locale's order or a given one. A duration is the difference of two GetPrecTime readings taken by
// PrecTimeDiff; PrecTimeConvert splits it into units and PrecTimeFormat makes its text from them.
constexpr size_t kTexteHeure = 256;

// Line ends inside a formatted date or time would break the one-line texts of logs and journals.
void LignesEnEspaces(char* texte) {
  RemplacerCaract(texte, '\n', ' ');
  RemplacerCaract(texte, '\r', ' ');
}

// strftime of t into out (256 bytes); an overlong result gives an empty text.
char* Formater(char* out, const char* format, const std::tm& t) {
  // strftime returns 0 for an empty result as well as for one that does not fit, and in the second
  // case the buffer's contents are unspecified, so the text is ended by hand. A null format counts
  // as an empty one.
  if (std::strftime(out, kTexteHeure, format ? format : "", &t) == 0) out[0] = '\0';
  LignesEnEspaces(out);
  return out;
}

// The short date under a date order (0 month-day-year ... 5 year-day-month).
bool TexteDateCourt(char* out, int ordre, int an, int mois, int jour) {
  // Even the widest fields fit in these 16 bytes: two byte values of 3 digits, a year of 5 (65535)
  // and two slashes make 13 characters and the NUL.
  const int n = BDate::kTexteDateCourt;
  switch (ordre) {
    case 0: std::snprintf(out, n, "%02d/%02d/%04d", mois, jour, an); return true;
    case 1: std::snprintf(out, n, "%02d/%02d/%04d", jour, mois, an); return true;
    case 2: std::snprintf(out, n, "%04d/%02d/%02d", an, mois, jour); return true;
    case 3: std::snprintf(out, n, "%02d/%04d/%02d", mois, an, jour); return true;
    case 4: std::snprintf(out, n, "%02d/%04d/%02d", jour, an, mois); return true;
    case 5: std::snprintf(out, n, "%04d/%02d/%02d", an, jour, mois); return true;
    default: return false;
  }
}

int OrdreDuLocale() {
  switch (platform::currentLocale().dateOrder) {
    case platform::DateOrder::MonthDayYear: return 0;
    case platform::DateOrder::DayMonthYear: return 1;
    case platform::DateOrder::YearMonthDay: return 2;
  }
  // Reached only for a value outside the three cases, which then reads as day-month-year. Orders 3
  // to 5 never come from the locale, only from a caller.
  return 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// BDate

void BDate::Set(int16_t an, int16_t mois, int16_t jour, int16_t heure, int16_t minute,
                int16_t seconde) {
  fAn = an;
  fMois = static_cast<uint8_t>(mois);
  fJour = static_cast<uint8_t>(jour);
  fHeure = static_cast<uint8_t>(heure);
  fMinute = static_cast<uint8_t>(minute);
  fSeconde = static_cast<uint8_t>(seconde);
}

void BDate::Now() {
  const std::tm t = platform::localDateTime();
  // The tm record counts years from 1900 and months from 0, so 124 and 0 are stored as 2024 and 1.
  Set(static_cast<int16_t>(t.tm_year + 1900), static_cast<int16_t>(t.tm_mon + 1),
      static_cast<int16_t>(t.tm_mday), static_cast<int16_t>(t.tm_hour),
      static_cast<int16_t>(t.tm_min), static_cast<int16_t>(t.tm_sec));
}

bool BDate::operator==(const BDate& b) const {
  return fAn == b.fAn && fMois == b.fMois && fJour == b.fJour && fHeure == b.fHeure &&
         fMinute == b.fMinute && fSeconde == b.fSeconde;
}

bool BDate::operator>(const BDate& b) const {
  // Compared unsigned, in line with the texts, which also print the year unsigned: a stored -1
  // counts as 65535 and sorts last.
  const uint16_t a1 = static_cast<uint16_t>(fAn), a2 = static_cast<uint16_t>(b.fAn);
  if (a1 != a2) return a1 > a2;
  if (fMois != b.fMois) return fMois > b.fMois;
  if (fJour != b.fJour) return fJour > b.fJour;
  if (fHeure != b.fHeure) return fHeure > b.fHeure;
  if (fMinute != b.fMinute) return fMinute > b.fMinute;
  return fSeconde > b.fSeconde;
}

void BDate::GetShortDateTexte(char* out) const { GetShortDateTexte(out, OrdreDuLocale()); }

void BDate::GetShortDateTexte(char* out, int ordre) const {
  TexteDateCourt(out, ordre, static_cast<uint16_t>(fAn), fMois, fJour);
}

void BDate::GetLongDateTexte(char* out) const {
  char date[kTexteDateCourt] = "";
  GetShortDateTexte(date);
  // The longest result is 13 characters of date, the dash and 11 of time, 25 in all, within the 32
  // bytes asked of the caller.
  std::snprintf(out, kTexteDateLong, "%s-%02d:%02d:%02d", date, fHeure, fMinute, fSeconde);
}

template <class Archive>
void BDate::Transfer(Archive& ar) {
  // The order and the types of these fields are the file layout, 2 + 5 bytes; changing either
  // makes dates already stored unreadable.
  ar(fAn, fMois, fJour, fHeure, fMinute, fSeconde);
}

int16_t BDate::Read(TKivFile* file) { return ReadFields(*this, file); }

int16_t BDate::Write(TKivFile* file) const { return WriteFields(*this, file); }

void BDate::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// ---------------------------------------------------------------------------------------------
// Current date and time

char* DateAndTimeStr() {
  const std::time_t maintenant = std::time(nullptr);
  char* texte = std::ctime(&maintenant);
  // ctime gives null for a time it cannot convert. The empty text returned then is a literal, so
  // callers must not write into the result.
  if (!texte) return const_cast<char*>("");
  const size_t n = std::strlen(texte);
  if (n > 0 && texte[n - 1] == '\n') texte[n - 1] = ' ';
  return texte;
}

void DateAndTimeStr(char* dateOut, char* timeOut) {
  // One reading serves both texts, so the date and the time belong to the same moment even around
  // midnight.
  const std::tm t = platform::localDateTime();
  if (dateOut) Formater(dateOut, "%x", t);
  if (timeOut) Formater(timeOut, "%X", t);
}

char* DateStr(char* out, const char* format) {
  if (!out) {
    KivPrintf("DateStr:NULL string!");
    return nullptr;
  }
  return Formater(out, format, platform::localDateTime());
}

char* TimeStr(char* out, const char* format) {
  if (!out) {
    KivPrintf("TimeStr:NULL string!");
    return nullptr;
  }
  return Formater(out, format, platform::localDateTime());
}

char* DateStr(char* out, int annee, int mois, int jour, const char* format) {
  if (!out) {
    KivPrintf("DateStr:NULL string!");
    return nullptr;
  }
  std::tm t{};
  // The fields go in unconverted: 5 March 2024 is passed as 124, 2, 5. The rest of the record
  // stays 0, so the format should draw on year, month and day only.
  t.tm_year = annee;
  t.tm_mon = mois;
  t.tm_mday = jour;
  return Formater(out, format, t);
}

char* TimeStr(char* out, int heure, int minute, int seconde, const char* format) {
  if (!out) {
    KivPrintf("TimeStr:NULL string!");
    return nullptr;
  }
  std::tm t{};
  t.tm_hour = heure;
  t.tm_min = minute;
  t.tm_sec = seconde;
  return Formater(out, format, t);
}

void DateVals(int32_t* an, int32_t* mois, int32_t* jour, int32_t* heure, int32_t* minute,
              int32_t* seconde, int32_t* reste) {
  const std::tm t = platform::localDateTime();
  // Raw tm values, unlike those BDate::Now stores: 2024 comes out as 124 and January as 0.
  if (an) *an = t.tm_year;
  if (mois) *mois = t.tm_mon;
  if (jour) *jour = t.tm_mday;
  if (heure) *heure = t.tm_hour;
  if (minute) *minute = t.tm_min;
  if (seconde) *seconde = t.tm_sec;
  if (reste) *reste = 0;
}

// ---------------------------------------------------------------------------------------------
// Precise timing

const uint32_t gPrecTimeToCs = 10000;
const uint32_t gPrecTimeToDs = gPrecTimeToCs * 10;
const uint32_t gPrecTimeToS = gPrecTimeToCs * 100;
const uint32_t gPrecTimeToM = gPrecTimeToCs * 6000;
// 3,600,000,000 still fits in an unsigned 32-bit word, but would not in a signed one.
const uint32_t gPrecTimeToH = gPrecTimeToCs * 360000;

namespace {

uint64_t Valeur(const UnsignedWide* t) { return (static_cast<uint64_t>(t->hi) << 32) | t->lo; }

}  // namespace

void GetPrecTime(UnsignedWide* t) {
  const uint64_t us = static_cast<uint64_t>(platform::microseconds());
  t->hi = static_cast<uint32_t>(us >> 32);
  t->lo = static_cast<uint32_t>(us);
}

void PrecTimeDiff(const UnsignedWide* a, const UnsignedWide* b, UnsignedWide* d) {
  // The difference is complete before d is written, so d may be the same object as a or b. It is
  // unsigned: a must be the earlier reading, otherwise the result wraps to a huge count.
  const uint64_t diff = Valeur(b) - Valeur(a);
  d->hi = static_cast<uint32_t>(diff >> 32);
  d->lo = static_cast<uint32_t>(diff);
}

void PrecTimeDiff(const UnsignedWide* a, const UnsignedWide* b, double* d) {
  UnsignedWide w;
  PrecTimeDiff(a, b, &w);
  *d = PrecTimeToReel(&w);
}

double PrecTimeToReel(const UnsignedWide* t) {
  // The high word weighs 2^32. The result is still in microseconds, and exact up to 2^53 of them,
  // about 285 years.
  return static_cast<double>(t->hi) * 4294967296.0 + static_cast<double>(t->lo);
}

// The low word alone spans about 71 minutes, so this suits short durations; 1234567 microseconds
// give 123.
uint32_t PrecTimeToCs(const UnsignedWide* t) { return t->hi != 0 ? 0 : t->lo / gPrecTimeToCs; }

// The whole 64-bit count is split, so durations beyond 2^32 microseconds keep exact minutes and
// seconds; only the hours are saturated to 32 bits.
void PrecTimeConvert(const UnsignedWide* t, uint32_t* h, uint32_t* mn, uint32_t* s, uint32_t* ds,
                     uint32_t* cs) {
  const uint64_t v = Valeur(t);
  const uint64_t heures = v / gPrecTimeToH;
  // Each unit is divided out of what the larger one left. 3,723,500,000 microseconds give 1 h,
  // leaving 123,500,000; then 2 mn, leaving 3,500,000; then 3 s, 5 tenths and 0 hundredths.
  // Anything under a hundredth is dropped.
  uint64_t reste = v % gPrecTimeToH;
  *h = heures > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(heures);
  *mn = static_cast<uint32_t>(reste / gPrecTimeToM);
  reste %= gPrecTimeToM;
  *s = static_cast<uint32_t>(reste / gPrecTimeToS);
  reste %= gPrecTimeToS;
  *ds = static_cast<uint32_t>(reste / gPrecTimeToDs);
  reste %= gPrecTimeToDs;
  *cs = static_cast<uint32_t>(reste / gPrecTimeToCs);
}

char* PrecTimeFormat(const UnsignedWide* t, char* out) {
  uint32_t h, mn, s, ds, cs;
  PrecTimeConvert(t, &h, &mn, &s, &ds, &cs);
  // Tenths and hundredths join into one number from 0 to 99, printed without padding: 5 hundredths
  // read "5 ''".
  const unsigned n = ds * 10 + cs;
  // The largest nonzero unit picks the form, and the smaller ones are then written even when zero:
  // exactly one hour gives "1 h 0 mn 0 s 0 ''".
  if (h != 0)
    std::snprintf(out, kPrecTimeTexte, "%u h %u mn %u s %u ''", h, mn, s, n);
  else if (mn != 0)
    std::snprintf(out, kPrecTimeTexte, "%u mn %u s %u ''", mn, s, n);
  else if (s != 0)
    std::snprintf(out, kPrecTimeTexte, "%u s %u ''", s, n);
  else
    std::snprintf(out, kPrecTimeTexte, "%u ''", n);
  return out;
}
