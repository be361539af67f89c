// Length units (see Unite.h): the presets, the writing of a length as text and the reading of a
// typed text back into database units, and the file form of a unit.
#include "foundation/Unite.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/Arrondi.h"
#include "foundation/FileArchive.h"
#include "foundation/Numeric.h"
#include "foundation/TKivFile.h"
#include "platform/Locale.h"

namespace {

// Largest remainder (in steps) that the level cutting accepts below a big unit.
constexpr int32_t kResteMax = 134217726;
constexpr int kTailleJeton = 32;  // a token keeps at most 31 characters
constexpr char kPouce = '"';
constexpr char kPied = '\'';

void Texte(EVStr& s, const char* texte) {
  char tampon[64];
  std::snprintf(tampon, sizeof tampon, "%s", texte);
  s.Init();
  s.SetStr(tampon);
}

void Valeur(ELong& v, int32_t n) {
  v.Init();
  v.Set(n);
}

// Appends to a fixed buffer, cutting what does not fit.
class Sortie {
 public:
  Sortie(char* out, int32_t taille) : fOut(out), fTaille(out ? taille : 0), fN(0) {
    if (fTaille > 0) fOut[0] = 0;
  }
  void Ajouter(const char* texte) {
    for (const char* p = texte; *p != 0 && fN + 1 < fTaille; ++p) fOut[fN++] = *p;
    if (fTaille > 0) fOut[fN] = 0;
  }
  void Entier(int32_t v) {
    char tampon[16];
    std::snprintf(tampon, sizeof tampon, "%d", v);
    Ajouter(tampon);
  }
  // The zeros that bring v to the width of the level count: 3 digits beyond 1000 per level, 2
  // beyond 100, 1 beyond 10.
  void Zeros(int32_t parLevel, int32_t v) {
    const int w = parLevel > 1000 ? 3 : parLevel > 100 ? 2 : parLevel > 10 ? 1 : 0;
    const int l = v <= 9 ? 0 : v <= 99 ? 1 : v <= 999 ? 2 : 3;
    for (int i = l; i < w; ++i) Ajouter("0");
  }
  void Remplacer(const char* texte) {
    fN = 0;
    if (fTaille > 0) fOut[0] = 0;
    Ajouter(texte);
  }

 private:
  char* fOut;
  int32_t fTaille;
  int32_t fN;
};

// A run of digits read as a long (saturated); a text that does not begin with a digit reads 0.
double LireEntier(const char* texte) {
  double v = 0.0;
  for (const char* p = texte; Unite::IsChiffre(*p); ++p) v = v * 10.0 + (*p - '0');
  return SaturerLong(v);
}

// Cuts a digit text to w characters and pads it with '0' to w characters.
void Cadrer(char* texte, double parLevel) {
  int32_t w = SaturerLong(std::floor(std::log10(parLevel)));
  if (w < 0) w = 0;
  if (w > kTailleJeton - 1) w = kTailleJeton - 1;
  int n = static_cast<int>(std::strlen(texte));
  if (n > w) n = w;
  for (; n < w; ++n) texte[n] = '0';
  texte[w] = 0;
}

void Copier(char* dst, const char* src) { std::snprintf(dst, kTailleJeton, "%s", src); }

}  // namespace

// =============================================================================================
// Making and copying

Unite::Unite() : fGenre(1), fDrapeaux{} { Initcm(); }

Unite::Unite(int16_t genre) : fGenre(0), fDrapeaux{} {
  if (genre >= 1 && genre <= 3) Initcm();
  fGenre = genre;
}

void Unite::IUnite(const Unite* autre) {
  if (autre == nullptr) {
    Initcm();
    return;
  }
  if (autre == this) return;
  fNom = autre->fNom;
  for (int i = 0; i < 4; ++i) {
    char* d = fSuffixe[i][0];
    const char* s = autre->fSuffixe[i].GetPtr();
    std::strncpy(d, s, 4);
    // A longer suffix is cut to its first four characters rather than run into this unit's old
    // text.
    if (strnlen(s, 4) == 4) d[4] = 0;
  }
  fMultSousUnite = autre->fMultSousUnite;
  fSousUnitesParUnite = autre->fSousUnitesParUnite;
  fUnitesParGrande = autre->fUnitesParGrande;
  fPas = autre->fPas;
  fDenominateur = autre->fDenominateur;
  fGenre = autre->fGenre;
  std::memcpy(fDrapeaux, autre->fDrapeaux, sizeof fDrapeaux);
}

Unite& Unite::operator=(const Unite& autre) {
  if (&autre == this) return *this;
  fNom = autre.fNom;
  for (int i = 0; i < 4; ++i) fSuffixe[i] = autre.fSuffixe[i];
  fMultSousUnite = autre.fMultSousUnite;
  fSousUnitesParUnite = autre.fSousUnitesParUnite;
  fUnitesParGrande = autre.fUnitesParGrande;
  fPas = autre.fPas;
  fDenominateur = autre.fDenominateur;
  fGenre = autre.fGenre;
  std::memcpy(fDrapeaux, autre.fDrapeaux, sizeof fDrapeaux);
  return *this;
}

// =============================================================================================
// Presets

void Unite::Preset(const char* nom, const char* s0, const char* s1, const char* s2, const char* s3,
                   int32_t parUnite, int32_t parGrande, double pas, int32_t denominateur,
                   const uint8_t (&drapeaux)[kNbDrapeaux]) {
  Texte(fNom, nom);
  Texte(fSuffixe[0], s0);
  Texte(fSuffixe[1], s1);
  Texte(fSuffixe[2], s2);
  Texte(fSuffixe[3], s3);
  Valeur(fMultSousUnite, 1);
  Valeur(fSousUnitesParUnite, parUnite);
  Valeur(fUnitesParGrande, parGrande);
  fPas.Init();
  fPas.Set(pas);
  Valeur(fDenominateur, denominateur);
  fGenre = 1;
  std::memcpy(fDrapeaux, drapeaux, sizeof fDrapeaux);
}

void Unite::Initcm() { Preset("X,X cm", "", "", ",", "", 10, 0, 1.0, 0, {1, 0, 1, 1, 1, 0, 1}); }

void Unite::Initmm() { Preset("X mm", "", "", "", "", 1000, 0, 0.001, 0, {1, 0, 0, 1, 1, 0, 1}); }

void Unite::Init2cm() { Preset("X cm", "", "", "", "", 1000, 0, 0.01, 0, {1, 0, 0, 1, 1, 0, 1}); }

void Unite::Initmm_100() {
  Preset("X,XX mm", "", "", ",", "", 100, 10, 0.01, 0, {1, 0, 1, 1, 1, 0, 1});
}

void Unite::Initm100() {
  Preset("X,XX m", "", "", ",", "", 100, 0, 10.0, 0, {1, 0, 1, 1, 1, 0, 0});
}

void Unite::Initm1000() {
  Preset("X,XXX m", "", "", ",", "", 1000, 0, 1.0, 0, {1, 0, 1, 1, 1, 0, 0});
}

void Unite::InitDemicm() {
  Preset("X X/2 cm", "cm", "/", " ", "", 2, 0, 5.0, 2, {0, 0, 0, 0, 1, 0, 1});
}

void Unite::InitPouce3(int32_t d) {
  char nom[64];
  std::snprintf(nom, sizeof nom, "X' X X/%d\"", d);
  Preset(nom, "\"", "/", " ", "' ", d, 12, 25.4 / d, d, {0, 0, 1, 0, 0, 0, 1});
}

void Unite::InitPouce2(int32_t d) {
  char nom[64];
  std::snprintf(nom, sizeof nom, "X X/%d\"", d);
  Preset(nom, "\"", "/", " ", "", d, 0, 25.4 / d, d, {0, 0, 1, 0, 0, 0, 1});
}

void Unite::InitPiedPouce() {
  Preset("X' X\"", "", "", "\"", "' ", 1, 12, 25.4, 0, {0, 0, 1, 0, 1, 0, 1});
}

void Unite::InitPied1000() {
  Preset("X,XXX'", "", "'", ",", "", 1000, 0, 0.3048, 0, {1, 0, 1, 1, 1, 0, 0});
}

void Unite::InitPouce100() {
  Preset("X,XX\"", "", "\"", ",", "", 100, 0, 0.254, 0, {1, 0, 1, 1, 1, 0, 0});
}

// =============================================================================================
// Writing a length
//
// Outline: the step count n = rint(x / step / 100) is cut into big units (n / (e f)), units
// (remainder / f) and sub-units (n mod f, times the multiplier); each level is written with its
// count and suffix when shown. In a fraction unit the sub-units are the numerator over K, reduced
// by halving, and the final suffix closes the text.

void Unite::NumToPouce(double x, char* out, int32_t taille) {
  Sortie sortie(out, taille);
  if (!(x <= 1e20 && x >= -1e20)) {
    sortie.Ajouter("W");
    return;
  }
  const int32_t f = fSousUnitesParUnite.GetValeur();
  const int32_t e = fUnitesParGrande.GetValeur();
  const int32_t K = fDenominateur.GetValeur();
  const double mult = fMultSousUnite.GetValeur();
  if (K > 0) {
    fDrapeaux[kAfficheZeroSous] = 0;
    fDrapeaux[kAfficheZeroUnites] = 0;
    fDrapeaux[kAfficheZeroGrandes] = 0;
  }
  if (x < 0) {
    sortie.Ajouter("-");
    x = -x;
  }
  const double n = std::rint(x / fPas.Get() / 100.0);
  if (!std::isfinite(n)) {
    sortie.Remplacer("W");
    return;
  }

  int32_t big = 0, units = 0, sub = 0;
  bool showBig = false, showUnits = false, showSub = false;
  const double m = static_cast<double>(e) * f;
  if (m != 0.0) {
    big = SaturerLong(n / m);
    showBig = fDrapeaux[kAfficheZeroGrandes] || big != 0;
    const double r = modulo(n, m);
    if (SaturerLong(r) > kResteMax) {
      sortie.Remplacer("X");
      return;
    }
    if (K > 0 && big > 0) fDrapeaux[kAfficheZeroUnites] = 1;
    units = SaturerLong(r) / f;
    sub = SaturerLong(SaturerLong(modulo(n, static_cast<double>(f))) * mult);
  } else if (f != 0) {
    units = SaturerLong(n / f);
    sub = SaturerLong(SaturerLong(modulo(n, static_cast<double>(f))) * mult);
  } else {
    sub = SaturerLong(n);
    showSub = true;
  }
  if (f != 0) {
    showUnits = fDrapeaux[kAfficheZeroUnites] || units != 0;
    showSub = fDrapeaux[kAfficheSous] && (fDrapeaux[kAfficheZeroSous] || sub != 0);
  }

  int32_t den = K;
  if (K > 0) {
    showBig = big != 0;
    showUnits = big != 0 || units != 0;
    showSub = sub != 0;
    while (den % 2 == 0 && sub % 2 == 0) {
      den /= 2;
      sub /= 2;
    }
  }

  if (showBig) {
    sortie.Entier(big);
    sortie.Ajouter(fSuffixe[3].GetPtr());
  }
  if (showUnits) {
    if (fDrapeaux[kPadUnites]) sortie.Zeros(e, units);
    sortie.Entier(units);
    if (K == 0 || sub != 0 || fDrapeaux[kAfficheZeroSous]) sortie.Ajouter(fSuffixe[2].GetPtr());
  }
  if (showSub) {
    if (fDrapeaux[kPadSous]) sortie.Zeros(f, sub);
    sortie.Entier(sub);
    sortie.Ajouter(fSuffixe[1].GetPtr());
    if (K > 0) sortie.Entier(den);
  }
  if (K > 0) {
    if (big == 0 && units == 0 && sub == 0 && !fDrapeaux[kAfficheZeroSous] &&
        !fDrapeaux[kAfficheZeroUnites] && !fDrapeaux[kAfficheZeroGrandes]) {
      sortie.Ajouter("0");
      sortie.Ajouter(fSuffixe[0].GetPtr());
    }
    if (sub != 0 || units != 0 || fDrapeaux[kAfficheZeroUnites] || fDrapeaux[kAfficheZeroSous])
      sortie.Ajouter(fSuffixe[0].GetPtr());
  }
}

// =============================================================================================
// Reading a length
//
// Outline: an optional sign; the rest is cut into eight slots N1 S1 N2 S2 N3 S3 N4 S4 of
// alternating digit and non-digit runs. Fixed arrangements of the separators give the big-unit,
// unit, numerator and denominator texts; any other arrangement is read by matching each separator
// against the unit's suffixes (level 3 to 0), a separator that matches none lowering the level by
// one. Padded levels are read as decimal digits; the numerator is brought to the unit's
// denominator; x = sign ((units + big e) f + numerator / multiplier) step 100.

int16_t Unite::PouceToNum(char* text, double* longueur) {
  if (text == nullptr || longueur == nullptr) return 0;
  const int32_t f = fSousUnitesParUnite.GetValeur();
  const int32_t e = fUnitesParGrande.GetValeur();
  const int32_t K = fDenominateur.GetValeur();

  char* p = text;
  double signe = 1.0;
  if (*p == '-') {
    signe = -1.0;
    ++p;
  }
  if (K > 0)
    for (char* q = p; *q != 0; ++q)
      if (*q == '-') *q = ' ';

  // Slots: even indexes numbers (N1..N4), odd indexes separators (S1..S4).
  char jeton[8][kTailleJeton] = {};
  int slot = (*p != 0 && !IsChiffre(*p)) ? 1 : 0;
  while (*p != 0 && slot < 8) {
    const bool chiffre = IsChiffre(*p);
    int k = 0;
    for (; *p != 0 && IsChiffre(*p) == chiffre; ++p)
      if (k < kTailleJeton - 1) jeton[slot][k++] = *p;
    ++slot;
  }
  const char* N[4] = {jeton[0], jeton[2], jeton[4], jeton[6]};
  const char S[4] = {jeton[1][0], jeton[3][0], jeton[5][0], jeton[7][0]};

  // Texts by level: 3 big units, 2 units, 1 numerator, 0 denominator.
  char niveau[4][kTailleJeton] = {};
  auto prendre = [&](const char* big, const char* units, const char* num, const char* den) {
    Copier(niveau[3], big);
    Copier(niveau[2], units);
    Copier(niveau[1], num);
    Copier(niveau[0], den);
  };
  const char* rien = "";
  // A whole count followed by the unit's own final suffix ("169cm" in half centimetres) reads as
  // units, as it does after the inch mark; the general rule would take it for a denominator.
  const char fin = fSuffixe[0].GetPtr()[0];
  const bool s1Final = S[0] == 0 || S[0] == kPouce || (fin != 0 && S[0] == fin);
  const bool s234Vides = S[1] == 0 && S[2] == 0 && S[3] == 0;
  const bool s34Vides = S[2] == 0 && S[3] == 0;
  bool trouve = true;
  if (fSuffixe[3].GetPtr()[0] == 0) {
    if (S[0] == ' ' && s234Vides)
      prendre(rien, N[0], N[1], rien);
    else if (S[0] == ' ' && S[1] == '/' && (S[2] == 0 || S[2] == kPouce) && S[3] == 0)
      prendre(rien, N[0], N[1], N[2]);
    else if (s1Final && s234Vides)
      prendre(rien, N[0], rien, rien);
    else if ((S[0] == '.' || S[0] == ',') && s34Vides)
      prendre(rien, N[0], N[1], rien);
    else if (S[0] == '/' && s234Vides)
      prendre(rien, rien, N[0], N[1]);
    else
      trouve = false;
  } else {
    if (S[0] == ' ' && s234Vides)
      prendre(N[0], N[1], rien, rien);
    else if (S[0] == kPied && (S[1] == kPouce || S[1] == 0) && s34Vides)
      prendre(N[0], N[1], rien, rien);
    else if (S[0] == '-' && s234Vides)
      prendre(N[0], N[1], rien, rien);
    else if (S[0] == ' ' && S[1] == '/' && (S[2] == 0 || S[2] == kPouce) && S[3] == 0)
      prendre(rien, N[0], N[1], N[2]);
    else if (S[0] == '/' && s234Vides)
      prendre(rien, rien, N[0], N[1]);
    else if (s1Final && s234Vides)
      prendre(rien, N[0], rien, rien);
    else if (S[0] == ' ' && S[1] == ' ' && s34Vides)
      prendre(N[0], N[1], N[2], rien);
    else if (S[0] == ' ' && S[1] == ' ' && S[2] == '/' && (S[3] == 0 || S[3] == kPouce))
      prendre(N[0], N[1], N[2], N[3]);
    else if (S[0] == kPied && S[1] == ' ' && s34Vides)
      prendre(N[0], N[1], N[2], rien);
    else if (S[0] == kPied && S[1] == ' ' && S[2] == '/' && S[3] == 0)
      prendre(N[0], N[1], N[2], N[3]);
    else
      trouve = false;
  }

  if (!trouve) {
    int level = -1;
    for (int i = 0; i < 8; ++i) {
      if (jeton[i][0] == 0) {
        if (level > 0 && i > 0) Copier(niveau[level - 1], jeton[i - 1]);
        break;
      }
      if (i % 2 == 0) continue;
      int nouveau = -1;
      for (int l = 3; l >= 0 && nouveau < 0; --l) {
        const char s = fSuffixe[l].GetPtr()[0];
        if (s != 0 && s == jeton[i][0]) nouveau = l;
      }
      level = nouveau >= 0 ? nouveau : level - 1;
      if (level >= 0) Copier(niveau[level], jeton[i - 1]);
    }
  }

  if (fDrapeaux[kPadUnites] && e > 0) Cadrer(niveau[2], e);
  if (fDrapeaux[kPadSous] && f > 0) Cadrer(niveau[1], f);

  const double big = LireEntier(niveau[3]);
  const double units = LireEntier(niveau[2]);
  double num = LireEntier(niveau[1]);
  double den = LireEntier(niveau[0]);
  if (den == 0.0) den = K;
  if (K > 0 && den != 0.0 && den != K) num = num * (static_cast<double>(K) / den);
  double mult = fMultSousUnite.GetValeur();
  if (mult == 0.0) mult = 1.0;
  *longueur = signe * ((units + big * e) * f + num / mult) * fPas.Get() * 100.0;
  return 0;
}

// =============================================================================================
// Helpers and file form

bool Unite::IsUnit(const char* text, const char* suffixe, int16_t* count) {
  if (text == nullptr || suffixe == nullptr || suffixe[0] == 0 || suffixe[0] != text[0])
    return false;
  int16_t n = 0;
  while (suffixe[n] != 0 && suffixe[n] == text[n] && n < 32767) ++n;
  if (count != nullptr) *count = n;
  return true;
}

int16_t Unite::GetNombre(char* buffer, int32_t taille, const char** cursor) {
  int32_t n = 0;
  const char* p = *cursor;
  for (; IsChiffre(*p); ++p)
    if (n + 1 < taille) buffer[n++] = *p;
  if (taille > 0) buffer[n] = 0;
  *cursor = p;
  return static_cast<int16_t>(*p - 48);
}

bool Unite::EstValide() const {
  const double pas = fPas.Get();
  return fMultSousUnite.GetValeur() > 0 && fSousUnitesParUnite.GetValeur() >= 0 &&
         fUnitesParGrande.GetValeur() >= 0 && fDenominateur.GetValeur() >= 0 &&
         std::isfinite(pas) && pas > 0.0;
}

template <class Archive>
void Unite::Transfer(Archive& ar) {
  ar(fNom, fSuffixe, fMultSousUnite, fSousUnitesParUnite, fUnitesParGrande, fPas, fDenominateur,
     fGenre, fDrapeaux);
}

int16_t Unite::Write(TKivFile* file) const { return WriteFields(*this, file); }

// The record is read into a working unit and taken only when whole and usable.
int16_t Unite::Read(TKivFile* file) {
  Unite lu(0);
  const int16_t status = ReadFields(lu, file);
  if (status != 0) return status;
  if (!lu.EstValide()) return -1;
  *this = lu;
  return 0;
}

void Unite::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

// =============================================================================================
// The document's decimal form

char Unite::SeparateurDecimal(Unite* unite) {
  if (unite != nullptr) {
    const char* s = unite->Suffixe(2).GetPtr();
    if ((s[0] == ',' || s[0] == '.') && s[1] == 0) return s[0];
  }
  return platform::currentLocale().decimalSeparator;
}

void Unite::GetMot(char* out, int32_t taille) const {
  if (taille <= 0) return;
  const char* nom = fNom.GetPtr();
  const char* mot = std::strrchr(nom, ' ');
  mot = mot != nullptr ? mot + 1 : nom;
  bool lettres = *mot != 0;
  for (const char* c = mot; *c != 0; ++c)
    lettres = lettres && ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'));
  std::snprintf(out, static_cast<size_t>(taille), "%s", lettres ? mot : nom);
}
