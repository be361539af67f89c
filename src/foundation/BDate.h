// Dates and times: BDate (a stored date and time of day with a 7-byte file form and texts in the
// user's date order), the texts of the current date and time for logs and journals, and the precise
// timing in microseconds with its hours-minutes-seconds text.
#pragma once

#include <cstdint>

class TKivFile;

class BDate {
 public:
  BDate() : fAn(0), fMois(0), fJour(0), fHeure(0), fMinute(0), fSeconde(0) {}
  BDate(int16_t an, int16_t mois, int16_t jour, int16_t heure, int16_t minute, int16_t seconde) {
    Set(an, mois, jour, heure, minute, seconde);
  }

  // Stores the six values; the last five are cut to a byte.
  void Set(int16_t an, int16_t mois, int16_t jour, int16_t heure, int16_t minute, int16_t seconde);
  // The current local date and time.
  void Now();

  int16_t GetAn() const { return fAn; }
  uint8_t GetMois() const { return fMois; }
  uint8_t GetJour() const { return fJour; }
  uint8_t GetHeure() const { return fHeure; }
  uint8_t GetMinute() const { return fMinute; }
  uint8_t GetSeconde() const { return fSeconde; }

  bool operator==(const BDate& b) const;
  bool operator!=(const BDate& b) const { return !(*this == b); }
  // Order of year (unsigned), month, day, hour, minute, second.
  bool operator>(const BDate& b) const;
  bool operator<(const BDate& b) const { return b > *this; }
  bool operator>=(const BDate& b) const { return !(*this < b); }
  bool operator<=(const BDate& b) const { return !(*this > b); }

  // The date in the user's date order (kTexteDateCourt bytes at least); an unknown order leaves out
  // untouched.
  static constexpr int kTexteDateCourt = 16;
  void GetShortDateTexte(char* out) const;
  // The same under a given order: 0 month-day-year, 1 day-month-year, 2 year-month-day,
  // 3 month-year-day, 4 day-year-month, 5 year-day-month.
  void GetShortDateTexte(char* out, int ordre) const;
  // The short text, "-" and the date's own time of day "hh:mm:ss" (kTexteDateLong bytes at least).
  static constexpr int kTexteDateLong = 32;
  void GetLongDateTexte(char* out) const;

  // File form: year (2 bytes), then month, day, hour, minute, second (1 byte each).
  int16_t Read(TKivFile* f);
  int16_t Write(TKivFile* f) const;
  void DoNeedDiskSpace(int32_t& taille) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

 private:
  int16_t fAn;
  uint8_t fMois;
  uint8_t fJour;
  uint8_t fHeure;
  uint8_t fMinute;
  uint8_t fSeconde;
};

// Texts of the current date and time. Formatted texts hold at most 255 characters; line feeds and
// carriage returns in them become spaces.
// The C library's ctime text of now, its final line end turned into a space (static buffer).
char* DateAndTimeStr();
// Now's date ("%x") into dateOut and time ("%X") into timeOut (256 bytes each); null skips a part.
void DateAndTimeStr(char* dateOut, char* timeOut);
// Now, or the given fields, formatted with a strftime format into out (256 bytes). A null out
// writes a line to the debug log and gives null.
char* DateStr(char* out, const char* format);
char* TimeStr(char* out, const char* format);
// The given fields count as the C tm record counts them: years since 1900, months from 0.
char* DateStr(char* out, int annee, int mois, int jour, const char* format);
char* TimeStr(char* out, int heure, int minute, int seconde, const char* format);
// Fields of now as the C tm record holds them (years since 1900, months from 0); rest gets 0.
void DateVals(int32_t* an, int32_t* mois, int32_t* jour, int32_t* heure, int32_t* minute,
              int32_t* seconde, int32_t* reste);

// Precise time: a 64-bit count of microseconds in two 32-bit words.
struct UnsignedWide {
  uint32_t hi;
  uint32_t lo;
};

extern const uint32_t gPrecTimeToCs;  // microseconds per hundredth
extern const uint32_t gPrecTimeToDs;  // per tenth
extern const uint32_t gPrecTimeToS;   // per second
extern const uint32_t gPrecTimeToM;   // per minute
extern const uint32_t gPrecTimeToH;   // per hour

void GetPrecTime(UnsignedWide* t);
// d = b - a.
void PrecTimeDiff(const UnsignedWide* a, const UnsignedWide* b, UnsignedWide* d);
void PrecTimeDiff(const UnsignedWide* a, const UnsignedWide* b, double* d);
double PrecTimeToReel(const UnsignedWide* t);
// Hundredths of a second; 0 when the count does not fit in the low word.
uint32_t PrecTimeToCs(const UnsignedWide* t);
// Splits a duration into hours (saturated to 32 bits), minutes, seconds, tenths and hundredths.
void PrecTimeConvert(const UnsignedWide* t, uint32_t* h, uint32_t* mn, uint32_t* s, uint32_t* ds,
                     uint32_t* cs);
// "1 h 2 mn 3 s 50 ''" and its shorter forms; out holds kPrecTimeTexte bytes at least.
constexpr int kPrecTimeTexte = 48;
char* PrecTimeFormat(const UnsignedWide* t, char* out);
