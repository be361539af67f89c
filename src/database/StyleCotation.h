// Dimension styles: StyleCotation (the end symbols, extension value, option flags and text style
// that dimensions refer to by number) and SCotListe, the document's sorted list of them, stored as
// the 'SCO1' chunk. Deleted styles stay in place, erased, until a new style reuses them.
#pragma once

#include <cstdint>

#include "foundation/ListeTrier.h"
#include "geometry/XPoint2.h"

class TKivDoc;
class TKivFile;

// The dimension style dialog, and the question shown when a new style's name is taken.
constexpr int16_t kVueStyleCotation = 1044;
constexpr int16_t kQuestionNomExiste = 222;

// Option flags of a dimension style.
enum : uint16_t {
  kCotExtl = 0x1,
  kCotPert = 0x2,  // text turned: direction (0, -v) and attach point 7
  kCotHort = 0x4,
  kCotCumu = 0x100,
  kCotExli = 0x200,
  kCotNord = 0x400,
  kCotTtop = 0x1000,
};

class StyleCotation : public SElemListe {
 public:
  static constexpr int32_t kTailleNom = 32;
  static constexpr int16_t kNbTypesExt = 9;  // end symbols 0 to 8

  // "New Dimension Style", ends 1 and 1, extension 15000, flags 0, text style 1.
  StyleCotation();
  ~StyleCotation() override;
  StyleCotation(const StyleCotation&) = default;
  // Every field: list-record header, use counter, erased mark, name and all values.
  StyleCotation& operator=(const StyleCotation&) = default;

  int16_t IStyleCotation(const char* name, int16_t firstEnd, int16_t secondEnd, double value,
                         uint16_t flags, uint32_t textStyle);
  // Name, end types, extension value, spare short, flags and text style of the other style.
  int16_t IStyleCotation(const StyleCotation& other);

  // A non-empty name not starting with '[' is kept (31 characters at most); otherwise the name is
  // generated from the values: "[first end,extension/100,second end,flags,text style]".
  void SetName(const char* name) override;
  void GetName(char* buffer) override;
  bool EstEffacable() override { return fEfface != 0; }
  int16_t Effacer() override;
  // The use counter becomes the number of dimensions of the database that use this style
  // (counted by the element folders).
  void MAJNbUsed(void* base) override;
  // The same count; 1 when it is 0.
  int16_t IsNotUsed(void* base) override;
  // The style dialog: name, end types, text style and the seven option flags; 1 when confirmed.
  int16_t Edit(TKivDoc* doc) override;
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  void SetExt1Type(int16_t type) { fExt1 = type; }
  void SetExt2Type(int16_t type) { fExt2 = type; }
  void SetExtVal(double value) { fExtVal = value; }
  void SetStyleTexteIndex(uint32_t style) { fStyleTexte = static_cast<int16_t>(style); }
  int16_t GetExt1Type() const { return fExt1; }
  int16_t GetExt2Type() const { return fExt2; }
  double GetExtVal() const { return fExtVal; }
  uint32_t GetStyleTexteIndex() const { return static_cast<uint32_t>(fStyleTexte); }
  // Length unit of the dimension values: an index of the application's unit list; 0 (a new
  // style) names none, and the values take the document's unit. Copied, never stored.
  int16_t GetUniteIndex() const { return fSpare; }
  void SetUniteIndex(int16_t index) { fSpare = index; }

  void SetFlag(uint16_t flags) { fFlag = flags; }
  void SetFlag(uint16_t bits, uint8_t on) { on != 0 ? FlagON(bits) : FlagOFF(bits); }
  void FlagON(uint16_t bits) { fFlag = static_cast<uint16_t>(fFlag | bits); }
  void FlagOFF(uint16_t bits) { fFlag = static_cast<uint16_t>(fFlag & ~bits); }
  void FlagONOFF(uint16_t bits) { fFlag = static_cast<uint16_t>(fFlag ^ bits); }
  bool Is(uint16_t bits) const { return (fFlag & bits) == bits; }
  uint16_t GetFlag() const { return fFlag; }

  // Direction of the measure's text: (0, -v) with the text turned, (v, 0) otherwise, v being the
  // extension value or 1 when it is 0.
  XVecteur2 GetDirTexte() const;
  // Attach point of the measure's text: 7 with the text turned, otherwise 8.
  int16_t GetAttachPt() const { return Is(kCotPert) ? 7 : 8; }

  // The end codes that generated names use; empty outside types 0 to 8.
  static const char* CodeExt1(int16_t type);
  static const char* CodeExt2(int16_t type);

 private:
  uint8_t fEfface;
  char fNom[kTailleNom];
  int16_t fExt1;   // symbol at the first end, 0 to 8
  int16_t fExt2;   // symbol at the second end
  double fExtVal;  // extension length in model units
  // Kept with the style and copied, never stored.
  double fReserve[4];
  int16_t fReserveS[2];
  uint8_t fReserveB;
  double fReserveD;
  int16_t fSpare;  // length unit of the values
  uint16_t fFlag;
  int16_t fStyleTexte;  // text style of the measure
};

class SCotListe : public ListeTrier {
 public:
  SCotListe();
  explicit SCotListe(SCotListe* other);  // a copy of the other list
  ~SCotListe() override;

  // With reuse, the first style that is not erased and has these end types, extension value,
  // flags and text style (whatever its name); otherwise a new style. Its ID, 0 when no room.
  uint32_t AddStyleCotation(uint8_t reuse, const char* name, uint32_t textStyle, int16_t firstEnd,
                            int16_t secondEnd, double value, uint16_t flags);
  // The style of the same name when there is one, whatever its values; otherwise a copy of the
  // other style. Its ID, 0 when no room.
  uint32_t AddElem(StyleCotation& other);
  // A new style through the style dialog, starting from the dimension tool's current style; it
  // takes the place of the first erased style. Its ID, 0 when cancelled or the name is taken.
  uint32_t DialAdd(TKivDoc* doc) override;
  // Reads the chunk after its tag; the list is replaced only when the whole chunk reads well.
  int16_t ReadListe(TKivFile* file) override;
  // The nine styles of a new document.
  void AddStylesDefaut();

 private:
  uint32_t Ajouter(StyleCotation& style);
};
