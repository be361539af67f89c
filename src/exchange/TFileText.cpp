// The text file reader: one pass over the loaded bytes writes the cleaned text over them (runs of
// blanks become one blank, no line starts or ends with one, "//" and "/* */" comments become one
// blank, every line end a NUL), counting the line ends so that the line table can be built.
#include "exchange/TFileText.h"

#include <new>

#include "foundation/FourCC.h"

TFileText::TFileText() : TKivFile(FourCC("TEXT"), FourCC("CWIE")) {}

TFileText::~TFileText() = default;

uint32_t TFileText::Nettoyer(char* t, uint32_t n, uint32_t* lineEnds) {
  uint32_t o = 0, i = 0, fins = 0;
  auto blanc = [&] {
    if (o > 0 && t[o - 1] != ' ' && t[o - 1] != '\0') t[o++] = ' ';
  };
  auto finLigne = [&] {
    if (o > 0 && t[o - 1] == ' ')
      t[o - 1] = '\0';
    else
      t[o++] = '\0';
    ++fins;
  };
  // A line end at i: CR or LF, a following LF taken with it.
  auto lireFin = [&] {
    finLigne();
    ++i;
    if (i < n && t[i] == '\n') ++i;
  };
  while (i < n) {
    const char c = t[i];
    if (c == ' ' || c == '\t') {
      blanc();
      while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
    } else if (c == '\r' || c == '\n') {
      lireFin();
    } else if (c == '/' && i + 1 < n && t[i + 1] == '/') {
      blanc();
      while (i < n && t[i] != '\r' && t[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && t[i + 1] == '*') {
      blanc();
      i += 2;
      while (i < n) {
        if (t[i] == '*' && i + 1 < n && t[i + 1] == '/') {
          i += 2;
          break;
        }
        if (t[i] == '\r' || t[i] == '\n')
          lireFin();
        else
          ++i;
      }
    } else {
      t[o++] = c;
      ++i;
    }
  }
  t[o] = '\0';
  *lineEnds = fins;
  return o;
}

int16_t TFileText::ITFileText() {
  fTexte.clear();
  fLignes.clear();
  int16_t status = OpenDataFork(kPermRead);
  if (status != 0) return status;
  int32_t longueur = 0;
  status = GetDataLength(longueur);
  if (status == 0 && (longueur < 0 || longueur > kTailleMax)) status = kFileTooLarge;
  std::vector<char> texte;
  if (status == 0) {
    try {
      texte.resize(static_cast<size_t>(longueur) + 1);
    } catch (const std::bad_alloc&) {
      status = 512;
    }
  }
  if (status == 0 && longueur > 0) {
    int32_t lu = longueur;
    status = Read(texte.data(), &lu);
  }
  const int16_t fermeture = CloseDataFork();
  if (status == 0) status = fermeture;
  if (status != 0) return status;
  texte[static_cast<size_t>(longueur)] = '\0';
  uint32_t fins = 0;
  const uint32_t sortie = Nettoyer(texte.data(), static_cast<uint32_t>(longueur), &fins);
  texte.resize(sortie + 1);
  try {
    fLignes.reserve(static_cast<size_t>(fins) + 1);
  } catch (const std::bad_alloc&) {
    return 512;
  }
  fLignes.push_back(0);
  for (uint32_t k = 0; k < sortie && fLignes.size() < static_cast<size_t>(fins) + 1; ++k)
    if (texte[k] == '\0') fLignes.push_back(k + 1);
  fTexte.swap(texte);
  return 0;
}

const char* TFileText::Line(uint32_t n) const {
  if (n == 0 || n > fLignes.size()) return "";
  return fTexte.data() + fLignes[n - 1];
}
