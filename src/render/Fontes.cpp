// The font table and its installation.
#include "render/Fontes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "database/StyleTexte.h"
#include "foundation/EValue.h"
#include "foundation/SStack.h"
#include "params/PreferenceApp.h"
#include "platform/gfx/FontService.h"

// Keeps raw font entries in a stack, derives two parallel arrays of names and numbers from it, and
// measures text through an installed font service. Init fills the stack and then builds the
// arrays; AddInfos and SupprimeLast touch the stack alone, so lookups by index, number or name see
// such a change only after GenerateNamesListe runs again. The measuring functions bypass the
// table: they use the service pointer set by InstallerFontes and report failure or 0 while it is
// null.
Fontes* gFontes = nullptr;

namespace {

// Borrowed, not owned: the service must stay alive until InstallerFontes replaces or clears this
// pointer.
const platform::gfx::FontService* gService = nullptr;

// The text after the last occurrence of `mark`, read as a number.
int16_t NombreApres(const char* entry, char mark, int16_t* out) {
  // Searching from the end lets a name contain the mark itself: in "Arial (Bold)\r(12)[0]" the
  // last '(' is the one before 12, and atoi stops at the closing parenthesis.
  const char* p = std::strrchr(entry, mark);
  if (p == nullptr) return 1;
  *out = static_cast<int16_t>(std::atoi(p + 1));
  return 0;
}

}  // namespace

Fontes::Fontes()
    : fPasPret(1),
      fNbEntrees(0),
      fEntrees(nullptr),
      fNbNoms(0),
      fNoms(nullptr),
      fNumeros(nullptr) {}

Fontes::~Fontes() {
  delete fEntrees;
  delete[] fNoms;
  delete[] fNumeros;
}

int16_t Fontes::Init(const platform::gfx::FontService& service) {
  fEntrees = new DStack;
  if (fEntrees == nullptr || fEntrees->InitStack(10, 30, 10) != 0) return 0;
  // Cleared before the next two calls because both return 1 at once while the table is not ready.
  fPasPret = 0;
  GetFontesSysteme(service);
  GenerateNamesListe();
  return 0;
}

int16_t Fontes::GetFontesSysteme(const platform::gfx::FontService& service) {
  if (fPasPret) return 1;
  for (const platform::gfx::FontFamily& f : service.families()) {
    char entry[128];
    // 13 is the return that separates the name from its marks; a family numbered 3 gives an entry
    // ending in "(3)[0]". At most 127 characters are kept, which fits the 256-byte buffers of the
    // readers.
    std::snprintf(entry, sizeof entry, "%s%c%s(%d)[%d]", f.name.c_str(), 13, "", f.number, 0);
    AddInfos(entry);
  }
  return 0;
}

int16_t Fontes::AddInfos(const char* entry) {
  if (fPasPret) return 1;
  if (fEntrees->Push(entry, 0) != 0) return 1;
  ++fNbEntrees;
  return 0;
}

int16_t Fontes::SupprimeLast() {
  if (fPasPret || fNbEntrees == 0) return 1;
  fEntrees->Pop(nullptr);
  --fNbEntrees;
  return 0;
}

int16_t Fontes::GenerateNamesListe() {
  if (fPasPret) return 1;
  delete[] fNoms;
  delete[] fNumeros;
  fNoms = nullptr;
  fNumeros = nullptr;
  // Zeroed before the early return so that no lookup walks the freed arrays when the table has
  // become empty.
  fNbNoms = 0;
  if (fNbEntrees == 0) return 1;
  fNoms = new char[fNbEntrees][64]();
  fNumeros = new int16_t[fNbEntrees]();
  for (int j = 1; j <= fNbEntrees; ++j) {
    int16_t numero = 0, type = 0;
    char nom[256] = {};
    // An entry that lacks a mark leaves that part zero or empty but still takes its slot, so
    // position j - 1 keeps matching entry j.
    Get(j, &numero, &type, nom);
    std::memcpy(fNoms[j - 1], nom, strnlen(nom, 63));  // the entry is zeroed: 63 bytes at most
    fNumeros[j - 1] = numero;
  }
  fNbNoms = fNbEntrees;
  return 0;
}

int16_t Fontes::Get(int i, char* out) {
  out[0] = 0;
  if (fPasPret || i < 1 || i > fNbEntrees) return 1;
  std::strcpy(out, fEntrees->RawGetElem(static_cast<uint32_t>(i)));
  return 0;
}

int16_t Fontes::GetIndName(int i, char* name) {
  char entry[256];
  name[0] = 0;
  if (Get(i, entry) != 0) return 1;
  char* cr = std::strrchr(entry, 13);
  if (cr == nullptr) return 1;
  *cr = 0;
  std::strcpy(name, entry);
  return 0;
}

int16_t Fontes::GetReference(int i, int16_t* number) {
  char entry[256];
  if (Get(i, entry) != 0) return 1;
  return NombreApres(entry, '(', number);
}

int16_t Fontes::GetType(int i, int16_t* type) {
  char entry[256];
  if (Get(i, entry) != 0) return 1;
  return NombreApres(entry, '[', type);
}

int16_t Fontes::Get(int i, int16_t* number, int16_t* type, char* name) {
  int16_t status = 0;
  // The parts are parsed independently and their failures OR-ed, so a missing mark costs only its
  // own part.
  if (number != nullptr) status |= GetReference(i, number);
  if (type != nullptr) status |= GetType(i, type);
  if (name != nullptr) status |= GetIndName(i, name);
  return status;
}

const char* Fontes::Nom(int i) const {
  const char* nom = fNoms[i];
  // "<bArial" gives "Arial"; a lone "<" is returned whole, since skipping two characters would
  // pass its terminator.
  return nom[0] == '<' && nom[1] != 0 ? nom + 2 : nom;
}

int16_t Fontes::IndToRef(int16_t index, int16_t* number) {
  if (fPasPret) return 1;
  *number = index >= 1 && index <= fNbNoms ? fNumeros[index - 1] : 0;
  return 0;
}

int16_t Fontes::IndToName(int16_t index, char* name) {
  if (fPasPret) return 1;
  name[0] = 0;
  // An index out of range is no failure here: the name stays empty and the result is 0, whereas
  // RefToName returns 1 when nothing matches.
  if (index >= 1 && index <= fNbNoms) std::strcpy(name, Nom(index - 1));
  return 0;
}

int16_t Fontes::RefToName(int16_t number, char* name) {
  name[0] = 0;
  if (fPasPret) return 1;
  for (int i = 0; i < fNbNoms; ++i)
    if (fNumeros[i] == number) {
      std::strcpy(name, Nom(i));
      return 0;
    }
  return 1;
}

int16_t Fontes::NameToRef(const char* name, int16_t* number) {
  *number = 0;
  // fNbNoms is 0 until the lists are built, so an unready table simply finds nothing. Among
  // duplicate names the first in menu order wins.
  for (int i = 0; i < fNbNoms; ++i)
    if (std::strcmp(Nom(i), name) == 0) {
      *number = fNumeros[i];
      return 0;
    }
  return 1;
}

int16_t Fontes::RefToInd(int16_t number, EShort* index) {
  *index = EShort(0);
  if (fPasPret) return 1;
  for (int i = 0; i < fNbNoms; ++i)
    if (fNumeros[i] == number) {
      *index = EShort(static_cast<int16_t>(i + 1));
      return 0;
    }
  return 1;
}

int16_t Fontes::NameToInd(const char* name, EShort* index) {
  *index = EShort(0);
  for (int i = 0; i < fNbNoms; ++i)
    if (std::strcmp(Nom(i), name) == 0) {
      *index = EShort(static_cast<int16_t>(i + 1));
      return 0;
    }
  return 1;
}

bool MetriquesPolice(const char* name, double size, double* ascent, double* descent) {
  return gService != nullptr && name != nullptr && gService->metrics(name, size, ascent, descent);
}

double HauteurCapitales(const char* name, double size) {
  return gService != nullptr && name != nullptr ? gService->capHeight(name, size) : 0.0;
}

// The upright image runs from the ascent above the base line to the descent below it and over the
// line's advance. Turns of 0, 90, 180 and 270 degrees move the corners exactly; other angles turn
// each corner in 16.16 fixed point: x' = x cos + y sin + dx, y' = y cos - x sin + dy.
int16_t MesurerTexteTourne(const char* font, double size, double degrees,
                           const std::u16string& text, int32_t x, int32_t y, FixedPt corners[4],
                           int16_t face) {
  double ascent = 0, descent = 0;
  // Success here also guarantees that gService is not null for the width call below.
  if (!MetriquesPolice(font, size, &ascent, &descent)) return 1;
  const double largeur = gService->textWidth(font, size, text, face);
  auto fixe = [](double v) { return static_cast<int32_t>(std::lround(v * 65536.0)); };
  const FixedPt droit[4] = {{0, fixe(-ascent)},
                            {fixe(largeur), fixe(-ascent)},
                            {fixe(largeur), fixe(descent)},
                            {0, fixe(descent)}};
  // fmod keeps the sign, so -90 is brought to 270 and still takes an exact branch.
  double tours = std::fmod(degrees, 360.0);
  if (tours < 0) tours += 360.0;
  for (int i = 0; i < 4; ++i) {
    const int64_t px = droit[i].x, py = droit[i].y;
    int64_t qx, qy;
    if (tours == 0) {
      qx = px, qy = py;
    } else if (tours == 90) {
      // y grows downward, so a base line end at (w, 0) goes to (0, -w), straight up.
      qx = py, qy = -px;
    } else if (tours == 180) {
      qx = -px, qy = -py;
    } else if (tours == 270) {
      qx = -py, qy = px;
    } else {
      const double a = degrees * 3.14159265358979323846 / 180.0;
      const int64_t c = fixe(std::cos(a)), sn = fixe(std::sin(a));
      // Each factor has 16 fractional bits and the product 32, hence the 64-bit operands and the
      // division back to 16.
      qx = (px * c + py * sn) / 65536;
      qy = (py * c - px * sn) / 65536;
    }
    corners[i] = {static_cast<int32_t>(qx + x), static_cast<int32_t>(qy + y)};
  }
  return 0;
}

std::string PoliceDuStyle(const StyleTexte& style) {
  const char* autre = style.GetPoliceName(style.GetPlateForme() == 'D' ? 'M' : 'D');
  for (const char* nom : {style.GetPoliceName(0), autre, "Liberation Serif"}) {
    double a = 0.0, d = 0.0;
    // The size only serves to probe whether the service knows the font; the metrics are discarded.
    if (MetriquesPolice(nom, 20.0, &a, &d)) return nom;
  }
  return style.GetPoliceName(0);
}

double AvanceTexte(const char* font, double size, const std::u16string& text, int16_t face) {
  if (gService == nullptr || font == nullptr) return 0.0;
  return gService->textWidth(font, size, text, face);
}

void InstallerFontes(Fontes* fontes, const platform::gfx::FontService* service) {
  gFontes = fontes;
  gService = service;
}
