// Messages by number and the ways of showing them: the message lists ('STR#' 1999 general
// messages, 2000 tool messages), alerts and question boxes posed through the modal-dialog
// interface, deferred alerts, the drawing window's message line and sounds. The debug log is in
// KivPrintf.h.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "foundation/TObject.h"
#include "platform/framework/Dialogs.h"

// One message list of the resource bundle.
class ResSTR : public TObject {
 public:
  static const char fUndefined[];  // "Undefined Message": every number beyond the list

  explicit ResSTR(int16_t id);
  int16_t GetNbMax() const { return fNbMax; }
  // Text n into out (256 bytes): "Undefined Message" above the count, an empty text for 0.
  void Line(uint16_t n, char* out);

 private:
  int16_t fId;
  int16_t fNbMax;
  unsigned char fLigne[256];  // one length-prefixed text
};

// Built at launch by the application (ResSTR(1999) and ResSTR(2000)), freed at exit.
extern ResSTR* gMess;
extern ResSTR* gFoncMess;

// Text n of the list, in a static buffer of each function overwritten by its next call. A negative
// n, a number beyond the list or a list not built gives "Undefined Message".
const char* GetKivMessage(int16_t n);
int16_t GetKivNbMessage();
const char* GetKivFoncMessage(int16_t n);
int16_t GetKivNbFoncMessage();

// Message texts are formats for the arguments that follow the message number. A message whose
// conversions do not match the arguments given (their number and kinds, checked at run time) is
// shown unformatted and the mismatch is logged: a text of the bundle never reads an argument that
// was not passed. The forms that take a format from the code are checked by the compiler.
namespace messages_detail {

// The kind of one argument after the default promotions, in the letters of ConversionsDuFormat.
template <class T>
constexpr char LettreArgument() {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, long double>) {
    return 'L';
  } else if constexpr (std::is_floating_point_v<U>) {
    return 'd';
  } else if constexpr (std::is_integral_v<U> || std::is_enum_v<U>) {
    return sizeof(U) > sizeof(int) ? 'l' : 'i';
  } else if constexpr (std::is_same_v<U, char*> || std::is_same_v<U, const char*> ||
                       std::is_same_v<U, unsigned char*> ||
                       std::is_same_v<U, const unsigned char*>) {
    return 's';
  } else if constexpr (std::is_pointer_v<U> || std::is_null_pointer_v<U>) {
    return 'p';
  } else {
    return '?';
  }
}

template <class... A>
struct Lettres {
  static constexpr char texte[] = {LettreArgument<A>()..., '\0'};
};

}  // namespace messages_detail

// True when a format's conversions can be fed from arguments of the given kinds: at most as many
// conversions as arguments, each of a matching kind.
bool ArgumentsConviennent(const char* format, const char* types);

// Implementations behind the message-number forms; types lists the kinds of the arguments.
void AlerteMessage(int n, const char* types, ...);
void Question1Message(int n, const char* types, ...);
uint32_t Question2Message(int n, const char* types, ...);
uint32_t QuestionMessage(int16_t viewId, int n, const char* types, ...);

// A system alert: message n formatted, cut at 255 characters, shown in alert 1000.
template <class... A>
void Alerte(int n, A... args) {
  AlerteMessage(n, messages_detail::Lettres<A...>::texte, args...);
}
// The same with a format given directly, shown in alert 129; returns 2.
int16_t PrintMessageDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Question boxes: message n (or a format) formatted into 512 bytes (cut at 511) and shown with
// QuestionStr: Question1 in view 1056 (no answer), Question2 in view 1055, Question in a given
// view.
template <class... A>
void Question1(int n, A... args) {
  Question1Message(n, messages_detail::Lettres<A...>::texte, args...);
}
void Question1(const char* format, ...) __attribute__((format(printf, 1, 2)));
template <class... A>
uint32_t Question2(int n, A... args) {
  return Question2Message(n, messages_detail::Lettres<A...>::texte, args...);
}
uint32_t Question2(const char* format, ...) __attribute__((format(printf, 1, 2)));
template <class... A>
uint32_t Question(int16_t viewId, int n, A... args) {
  return QuestionMessage(viewId, n, messages_detail::Lettres<A...>::texte, args...);
}
// Shows text in the item 'stat' of a modal box built from view template viewId; returns the
// identifier of the item that dismissed it ('cncl' when the box could not be shown). The box opens
// at gDialQuestion unless that is (0, 0), and where the user left it is kept there.
uint32_t QuestionStr(int16_t viewId, const char* text);
// Where the last question box of any kind was closed: (0, 0) at start, meaning the boxes open
// where their template puts them.
extern platform::ScreenPoint gDialQuestion;

// The 'View' template that shows alert n (alerts and windows share no numbers in the bundle).
constexpr int16_t VueAlerte(int16_t alerte) { return static_cast<int16_t>(31000 + alerte); }

// A deferred alert: the application's command handler shows Question1(n) after the current event
// (command 31800), through ServicesProgramme::AlerteDifferee; without a program the message is
// shown at once.
inline constexpr int32_t kCmdAlerteKiV = 31800;
void PostAlerte(int16_t n);
// A deferred alert whose message takes one number.
void PostAlerte(int16_t n, int32_t nombre);

// A line in the message area of the current drawing window, formatted into 256 bytes (cut at 255)
// and shown through ServicesProgramme::LigneMessage.
int16_t PrintMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Sounds: a code selects a 'snd ' resource, played as its number of beeps through
// ServicesProgramme::JouerSon; 0x10000 and a missing resource give the system beep (one beep).
int16_t SonDuCode(uint32_t code);  // the 'snd ' number of a code; -1 for the system beep
void MessageSonore(uint32_t code);

// The system's text-style bits (bold 1 ... extended 64) as the drawing style set.
inline int16_t ToStyleTexteSysteme(int16_t style) { return static_cast<int16_t>(style & 0x7F); }

// Colours with 16-bit channels: creeRGB widens 8-bit channels (c x 257).
struct RGBColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};
RGBColor creeRGB(unsigned char r, unsigned char g, unsigned char b);

// The hooks of a debugging allocator, kept for the code written against them; no allocation is
// tracked, so they record nothing and find nothing. GetBadStr and AllocFlagsStr name a bad
// allocation record and an allocation kind as that allocator's reports did.
enum BadStr : int16_t { kBadStrConstructeur = 1, kBadStrDestructeur = 2 };
enum AllocFlags : int16_t { kAllocTObject = 1, kAllocTMemo = 2 };
void DebugAllocInit(char*** unused);
void AllocReport(unsigned char unused);
void* FindCaller(void* unused, int16_t profondeur);  // always null
// "*UNKNOWCONSTRUCTOR*", "*UNKNOWDESTRUCTOR*", else "*GENERICBADSTR*".
const char* GetBadStr(BadStr b);
// "TObject", "TMemo  " (two spaces), else "BadFlgs".
const char* AllocFlagsStr(AllocFlags f);

// The widest width or precision a message format may ask for: the largest message buffer holds
// 511 characters.
constexpr int32_t kLargeurMaxFormat = 511;

// The conversions of a message format, one letter per argument it takes: 'i' integer (including
// '*' widths), 'l' long integer, 'd' double, 's' text, 'c' character, 'p' pointer. False for a
// format that cannot be used safely: an unknown or %n conversion, a '%' at the end, a length
// modifier that changes the kind of argument read (%ls, %lc, %Lf, %zd, …), or a width or precision
// over kLargeurMaxFormat.
bool ConversionsDuFormat(const char* format, std::string* types);
