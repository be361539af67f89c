// Length units: how a length in database units (1 unit = 10 micrometres) is cut into big units,
// units, sub-units and a fraction, written as text (NumToPouce) and read back from typed text
// (PouceToNum). The presets cover decimal metric units and feet and inches with fractions.
#pragma once

#include <cstdint>

#include "foundation/EValue.h"
#include "foundation/TObject.h"

class TKivFile;

// Bytes NumToPouce writes into when the caller gives no size.
constexpr int32_t kTailleTexteUnite = 256;

class Unite : public TObject {
 public:
  // Every field empty, then the centimetre preset.
  Unite();
  // For kinds 1, 2 and 3 the centimetre preset first; the kind field then takes the given kind.
  // Other kinds leave the texts empty, the values and the flags 0.
  explicit Unite(int16_t genre);
  ~Unite() = default;

  // Copies another unit's description: the name whole, at most the first four characters of each
  // suffix (a longer suffix is cut to four), the counts, the step, the denominator, the kind and
  // the flags. A null unit gives the centimetre preset.
  void IUnite(const Unite* autre);
  // Copies every field whole.
  Unite& operator=(const Unite& autre);

  // Presets (kind 1).
  void Initcm();
  void Initmm();
  void Init2cm();
  void Initmm_100();
  void Initm100();
  void Initm1000();
  void InitDemicm();
  void InitPouce3(int32_t denominateur);  // feet, inches and 1/d inch
  void InitPouce2(int32_t denominateur);  // inches and 1/d inch
  void InitPiedPouce();
  void InitPied1000();
  void InitPouce100();

  // Writes the length as text in this unit into out (taille bytes, cut to fit). In a unit with a
  // fraction denominator the show-zero flags are reset at each call and the show-zero-units flag
  // is set when the length reaches one big unit. Lengths beyond 1e20 in magnitude (or not a
  // number) write "W"; a remainder beyond the integer range writes "X".
  void NumToPouce(double longueur, char* out, int32_t taille = kTailleTexteUnite);
  // Reads a text typed in this unit into database units; always 0. In a unit with a fraction
  // denominator every '-' after an optional leading sign becomes a space in the caller's text.
  int16_t PouceToNum(char* text, double* longueur);

  const char* GetNamePtr() const { return fNom.GetPtr(); }
  // The decimal separator of the document's numbers: the one this unit writes between its units
  // and their decimals when it counts in decimals (',' or '.'), else the user's.
  static char SeparateurDecimal(Unite* unite);
  // The unit's word for a heading ("cm" of "X,X cm"): the last word of its name when it is made
  // of letters, else the whole name.
  void GetMot(char* out, int32_t taille) const;
  bool IsMetric() const { return fDenominateur.GetValeur() == 0; }
  double GetRapCmUnite() const { return fPas.Get(); }

  // File form: 10341 bytes. Read refuses (-1, the unit unchanged) a record whose counts are
  // negative, whose sub-unit multiplier is not positive or whose step is not a positive number.
  int16_t Read(TKivFile* file);
  int16_t Write(TKivFile* file) const;
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Character helpers of the reading.
  static bool IsChiffre(char c) { return c >= '0' && c <= '9'; }
  // False when the suffix is empty or its first character differs from the text's; otherwise
  // true, with count set to the number of leading characters on which both agree.
  static bool IsUnit(const char* text, const char* suffixe, int16_t* count);
  // Copies the digits at the cursor into buffer (taille bytes, cut to fit, always terminated),
  // moves the cursor past them and returns the code of the first other character minus 48.
  static int16_t GetNombre(char* buffer, int32_t taille, const char** cursor);

  // Fields, for the unit dialog and the tests.
  EVStr& Nom() { return fNom; }
  EVStr& Suffixe(int i) { return fSuffixe[i & 3]; }
  ELong& MultSousUnite() { return fMultSousUnite; }
  ELong& SousUnitesParUnite() { return fSousUnitesParUnite; }
  ELong& UnitesParGrande() { return fUnitesParGrande; }
  EReel& Pas() { return fPas; }
  ELong& Denominateur() { return fDenominateur; }
  int16_t GetGenre() const { return fGenre; }
  void SetGenre(int16_t genre) { fGenre = genre; }

  // The seven flags, in file order.
  enum Drapeau {
    kPadSous = 0,
    kPadUnites,
    kAfficheSous,
    kAfficheZeroSous,
    kAfficheZeroUnites,
    kAfficheZeroGrandes,
    kSeptieme,
    kNbDrapeaux
  };
  uint8_t GetDrapeau(Drapeau d) const { return fDrapeaux[d]; }
  void SetDrapeau(Drapeau d, uint8_t v) { fDrapeaux[d] = v; }

 private:
  // Sets the texts, values, kind 1 and flags of a preset.
  void Preset(const char* nom, const char* s0, const char* s1, const char* s2, const char* s3,
              int32_t parUnite, int32_t parGrande, double pas, int32_t denominateur,
              const uint8_t (&drapeaux)[kNbDrapeaux]);
  // True when the counts, multiplier and step can serve the reading and the writing.
  bool EstValide() const;

  EVStr fNom;
  EVStr fSuffixe[4];     // 0 final, 1 after the sub-units, 2 after the units, 3 after big units
  ELong fMultSousUnite;  // the sub-unit count is multiplied by it when shown
  ELong fSousUnitesParUnite;  // f: steps per unit (0: no units level)
  ELong fUnitesParGrande;     // e: units per big unit (0: no big-unit level)
  EReel fPas;                 // one step in millimetres
  ELong fDenominateur;        // K: 0 decimal, else sub-units shown as a fraction of K
  int16_t fGenre;
  uint8_t fDrapeaux[kNbDrapeaux];
};
