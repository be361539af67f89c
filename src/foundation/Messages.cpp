// Message lists, alerts and question boxes through the modal-dialog interface, deferred alerts,
// the message line and sounds. Every formatted text goes through vsnprintf into a
// fixed buffer and is cut, never overrun. No hooks of a debugging allocator are kept here: nothing
// calls them, and the sanitizer builds check every allocation.
#include "foundation/Messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

#include "foundation/KivPrintf.h"
#include "foundation/ServicesProgramme.h"
#include "platform/Resources.h"
#include "platform/framework/Dialogs.h"

const char ResSTR::fUndefined[] = "Undefined Message";

ResSTR* gMess = nullptr;
ResSTR* gFoncMess = nullptr;
platform::ScreenPoint gDialQuestion;

namespace {

constexpr int16_t kAlerteKiV = 1000;
constexpr int16_t kAlerteDebug = 129;
constexpr int16_t kVueQuestion1 = 1056;
constexpr int16_t kVueQuestion2 = 1055;
constexpr platform::ItemId kTexteQuestion = platform::fourCharCode("stat");

// AlerteMessage and PrintMessageDebug both format into this one buffer, so the text of one alert
// is replaced by the next. Any size below 256 would put MontrerAlerte's cut out of bounds.
char gPrintMessageBuffer[512];

const char* Message(ResSTR* liste, int16_t n, char* tampon) {
  if (!liste) {
    std::strcpy(tampon, ResSTR::fUndefined);
  } else {
    // The conversion to unsigned turns a negative n into a large number: -1 becomes 65535, above
    // any int16_t count, so Line answers with fUndefined.
    liste->Line(static_cast<uint16_t>(n), tampon);
  }
  return tampon;
}

// Shows text (cut at 255 characters) in the 'View' template of an alert.
void MontrerAlerte(int16_t alerte, char* texte) {
  // The byte is written whatever the length of the text, so the caller's buffer must hold at least
  // 256 bytes. A shorter text is unchanged, as its own terminator comes first.
  texte[255] = '\0';
  platform::DialogValues valeurs;
  valeurs[kTexteQuestion] = platform::ItemValue::ofText(texte);
  // VueAlerte adds 31000 to the number: alert 1000 is posed from template 32000 and alert 129 from
  // 31129. The sum must stay within int16_t, so alert numbers can go up to 1767.
  const platform::DialogReply reponse = platform::poseDialog(VueAlerte(alerte), valeurs);
  if (reponse.failed()) KivPrintf("Alerte %d: %s [%s]", alerte, reponse.error.c_str(), texte);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Message lists

ResSTR::ResSTR(int16_t id) : fId(id), fNbMax(0), fLigne{} {
  // The count is read once here, while Line looks the list up again by fId at each call. A list
  // that isn't found leaves the count at 0, and every number but 0 then gives fUndefined.
  const platform::StringList* liste = platform::ResourceBundle::shared().findStringList(id);
  fNbMax = liste ? liste->count() : 0;
}

void ResSTR::Line(uint16_t n, char* out) {
  // Texts are numbered from 1, so n equal to the count is still valid: with 5 texts, 5 is the last
  // one and 6 is undefined.
  if (n > static_cast<uint16_t>(fNbMax)) {
    std::strcpy(out, fUndefined);
    return;
  }
  std::string texte;
  if (n > 0) {
    if (const platform::StringList* liste = platform::ResourceBundle::shared().findStringList(fId))
      texte = liste->at(n);
  }
  // 255 is the largest length the prefix byte can hold, and it fills fLigne exactly: one length
  // byte plus 255 characters. With its terminator the text then takes up to 256 bytes in out.
  if (texte.size() > 255) texte.resize(255);
  fLigne[0] = static_cast<unsigned char>(texte.size());
  std::memcpy(fLigne + 1, texte.data(), texte.size());
  std::memcpy(out, fLigne + 1, fLigne[0]);
  out[fLigne[0]] = '\0';
}

const char* GetKivMessage(int16_t n) {
  static char tampon[256];
  return Message(gMess, n, tampon);
}

int16_t GetKivNbMessage() { return gMess ? gMess->GetNbMax() : 0; }

const char* GetKivFoncMessage(int16_t n) {
  static char tampon[256];
  return Message(gFoncMess, n, tampon);
}

int16_t GetKivNbFoncMessage() { return gFoncMess ? gFoncMess->GetNbMax() : 0; }

// ---------------------------------------------------------------------------------------------
// Alerts and questions

namespace {

// Message n formatted with the arguments when its conversions match them, else unformatted.
void FormaterMessage(char* out, size_t taille, int n, const char* types, va_list args) {
  char format[256];
  // GetKivMessage refills its static buffer here, before the arguments are read. An argument must
  // therefore not point to the result of an earlier GetKivMessage call, or it would show the text
  // of message n. GetKivFoncMessage has a buffer of its own.
  std::strcpy(format, GetKivMessage(static_cast<int16_t>(n)));
  if (ArgumentsConviennent(format, types)) {
    std::vsnprintf(out, taille, format, args);
  } else {
    // The message goes through "%s" as data, so its percent signs appear as they stand and no
    // argument is read.
    std::snprintf(out, taille, "%s", format);
    KivPrintf("Message %d: its conversions do not match the arguments (%s)", n, types);
  }
}

}  // namespace

void AlerteMessage(int n, const char* types, ...) {
  va_list args;
  va_start(args, types);
  FormaterMessage(gPrintMessageBuffer, sizeof gPrintMessageBuffer, n, types, args);
  va_end(args);
  MontrerAlerte(kAlerteKiV, gPrintMessageBuffer);
}

int16_t PrintMessageDebug(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(gPrintMessageBuffer, sizeof gPrintMessageBuffer, format, args);
  va_end(args);
  MontrerAlerte(kAlerteDebug, gPrintMessageBuffer);
  return 2;
}

void Question1Message(int n, const char* types, ...) {
  char texte[512];
  va_list args;
  va_start(args, types);
  FormaterMessage(texte, sizeof texte, n, types, args);
  va_end(args);
  QuestionStr(kVueQuestion1, texte);
}

void Question1(const char* format, ...) {
  char texte[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(texte, sizeof texte, format, args);
  va_end(args);
  QuestionStr(kVueQuestion1, texte);
}

uint32_t Question2Message(int n, const char* types, ...) {
  char texte[512];
  va_list args;
  va_start(args, types);
  FormaterMessage(texte, sizeof texte, n, types, args);
  va_end(args);
  return QuestionStr(kVueQuestion2, texte);
}

uint32_t Question2(const char* format, ...) {
  char texte[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(texte, sizeof texte, format, args);
  va_end(args);
  return QuestionStr(kVueQuestion2, texte);
}

uint32_t QuestionMessage(int16_t viewId, int n, const char* types, ...) {
  char texte[512];
  va_list args;
  va_start(args, types);
  FormaterMessage(texte, sizeof texte, n, types, args);
  va_end(args);
  return QuestionStr(viewId, texte);
}

uint32_t QuestionStr(int16_t viewId, const char* text) {
  platform::DialogValues valeurs;
  valeurs[kTexteQuestion] = platform::ItemValue::ofText(text ? text : "");
  std::optional<platform::ScreenPoint> place;
  if (gDialQuestion != platform::ScreenPoint{}) place = gDialQuestion;
  const platform::DialogReply reponse = platform::poseDialog(viewId, valeurs, place);
  // The position is kept before the failure test, so it is remembered for whichever item closed
  // the box.
  if (reponse.position) gDialQuestion = *reponse.position;
  if (reponse.failed()) {
    KivPrintf("Question %d: %s", viewId, reponse.error.c_str());
    // A box that can't be shown answers like a cancelled one, so callers need no separate failure
    // case.
    return platform::kCancelItem;
  }
  return reponse.dismisser;
}

// ---------------------------------------------------------------------------------------------
// Deferred alerts, message line, sounds

void PostAlerte(int16_t n) { ServicesProgramme::Actifs().AlerteDifferee(n); }
void PostAlerte(int16_t n, int32_t nombre) {
  ServicesProgramme::Actifs().AlerteDiffereeNombre(n, nombre);
}

int16_t PrintMessage(const char* format, ...) {
  if (!format) return 0;
  char texte[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(texte, sizeof texte, format, args);
  va_end(args);
  ServicesProgramme::Actifs().LigneMessage(texte);
  return 0;
}

// Codes not listed, such as 0x70000 and 0x80000, fall to 132. Note that 0x20000 gives 0, which is
// a resource number to MessageSonore, while the negative result skips the lookup.
int16_t SonDuCode(uint32_t code) {
  switch (code) {
    case 0x10000: return -1;
    case 0x20000: return 0;
    case 0x30000: return 133;
    case 0x40000: return 131;
    case 0x50000: return 130;
    case 0x60000: return 134;
    case 0x90000: return 128;
    default: return 132;
  }
}

void MessageSonore(uint32_t code) {
  int bips = 1;  // the system beep
  const int16_t son = SonDuCode(code);
  if (son >= 0) {
    if (const platform::Sound* s = platform::ResourceBundle::shared().findSound(son))
      bips = s->beeps;
  }
  ServicesProgramme::Actifs().JouerSon(bips);
}

// ---------------------------------------------------------------------------------------------
// Small helpers

RGBColor creeRGB(unsigned char r, unsigned char g, unsigned char b) {
  // Multiplying by 257 repeats the byte in both halves of the channel, so the full range is
  // reached: 0 stays 0, 128 (0x80) becomes 32896 (0x8080) and 255 becomes 65535.
  return RGBColor{static_cast<uint16_t>(r * 257), static_cast<uint16_t>(g * 257),
                  static_cast<uint16_t>(b * 257)};
}

void DebugAllocInit(char***) {}

void AllocReport(unsigned char) {}

void* FindCaller(void*, int16_t) { return nullptr; }

const char* GetBadStr(BadStr b) {
  switch (b) {
    case kBadStrConstructeur: return "*UNKNOWCONSTRUCTOR*";
    case kBadStrDestructeur: return "*UNKNOWDESTRUCTOR*";
    default: return "*GENERICBADSTR*";
  }
}

const char* AllocFlagsStr(AllocFlags f) {
  switch (f) {
    case kAllocTObject: return "TObject";
    case kAllocTMemo: return "TMemo  ";
    default: return "BadFlgs";
  }
}

namespace {
// A width or precision written in the format: its digits, or more than kLargeurMaxFormat when they
// go beyond it (the value is not needed past that).
int32_t LireNombreFormat(const char*& p) {
  int32_t n = 0;
  while (*p >= '0' && *p <= '9') {
    // Digits past the limit are skipped but no longer added, so n can't overflow: it stays at or
    // below 511 * 10 + 9 = 5119. "99999" stops growing at 999, which is enough for the caller to
    // refuse it. With no digits the result is 0, which passes as no width.
    if (n <= kLargeurMaxFormat) n = n * 10 + (*p - '0');
    ++p;
  }
  return n;
}
}  // namespace

// One pass over the format, adding letters in the order in which printf takes its arguments:
// "%-5d: %s" gives "is" and "%*.2f" gives "id". A null format counts as empty and succeeds with no
// letters.
bool ConversionsDuFormat(const char* format, std::string* types) {
  std::string t;
  for (const char* p = format; p && *p; ++p) {
    if (*p != '%') continue;
    ++p;
    // "%%" takes no argument. Only the direct pair is accepted: in "%5%" the second sign is
    // reached as a conversion letter and refused.
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0'", *p)) ++p;  // flags
    if (*p == '*') {
      // printf reads a '*' width as an int before the value itself, so its letter must come first.
      t += 'i';
      ++p;
    } else if (LireNombreFormat(p) > kLargeurMaxFormat) {
      return false;  // wider than any message buffer
    }
    if (*p == '.') {  // precision
      ++p;
      if (*p == '*') {
        t += 'i';
        ++p;
      } else if (LireNombreFormat(p) > kLargeurMaxFormat) {
        return false;
      }
    }
    // Length modifiers: 'h' and 'hh' narrow an integer, 'l' and 'll' make it long; on anything but
    // an integer conversion they would change what is read ('%ls' reads a wide text), except '%lf',
    // which is '%f'.
    char longueur = 0;
    if (*p == 'h') {
      longueur = 'h';
      ++p;
      if (*p == 'h') ++p;
    } else if (*p == 'l') {
      longueur = 'l';
      ++p;
      if (*p == 'l') {
        longueur = 'L';
        ++p;
      }
    } else if (*p && std::strchr("Ljztq", *p)) {
      return false;  // long double and the size types: never what the callers pass
    }
    // A format that ends inside a conversion, such as "50%" or "%-5", arrives here at its
    // terminator. The tests of *p before strchr matter for this: strchr also finds the terminating
    // zero, so without them the flags loop would run past the end.
    if (!*p) return false;
    switch (*p) {
      case 'd':
      case 'i':
      case 'u':
      case 'x':
      case 'X':
      // 'h' and 'hh' still give 'i', because a short or char argument is promoted to int when
      // passed.
      case 'o': t += longueur == 'l' || longueur == 'L' ? 'l' : 'i'; break;
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
        // Keeping 'll' apart as 'L' is what lets "%lf" through while "%llf" is refused.
        if (longueur == 'h' || longueur == 'L') return false;
        t += 'd';
        break;
      case 's':
      case 'c':
      case 'p':
        if (longueur != 0) return false;
        t += *p;
        break;
      default: return false;  // %n and anything unknown
    }
  }
  // Written only on success: a refused format leaves the caller's string as it was.
  if (types) *types = t;
  return true;
}

bool ArgumentsConviennent(const char* format, const char* types) {
  std::string attendus;
  if (!ConversionsDuFormat(format, &attendus) || !types) return false;
  // Surplus arguments are allowed, since printf ignores them: "%d" accepts the kinds "is", but "%d
  // %s" refuses "i".
  if (attendus.size() > std::strlen(types)) return false;
  for (size_t i = 0; i < attendus.size(); ++i) {
    const char f = attendus[i], a = types[i];
    // LettreArgument gives 'i' for a char, which is promoted to int, so 'c' must accept 'i'. A
    // text pointer can also be printed as an address, hence 'p' with 's'. 'i' and 'l' never match
    // each other, because they differ in size: a 64-bit argument needs "%ld" or "%lld".
    const bool ok = f == a || (f == 'c' && a == 'i') || (f == 'p' && a == 's');
    if (!ok) return false;
  }
  return true;
}
