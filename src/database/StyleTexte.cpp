// Text styles: the record with its generated names and document form, the style list with its
// reuse by values, by name and of erased slots, and the export and import of the style exchange
// file. The text style dialog, the adding of a style through it and the choice of the exchange
// file are in StyleTexteDial.cpp.
#include "database/StyleTexte.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <cstring>
#include <new>
#include <string>

#include "database/BaseDD.h"
#include "database/ChampsTexte.h"
#include "database/ECalque.h"
#include "database/ServicesDocument.h"
#include "database/ServicesElements.h"
#include "database/StyleCotation.h"
#include "foundation/BDate.h"
#include "foundation/ELBDD.h"
#include "foundation/FileArchive.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/Numeric.h"
#include "foundation/TKivFile.h"
#include "foundation/TextHelpers.h"
#include "platform/Locale.h"

namespace {

// Codes of the generated names; values outside the tables give an empty code.
const char* CodeAttache(int16_t attache) {
  static const char* const kCodes[] = {"", "TL", "T ", "TR", "L ", "C ", "R ", "BL", "B ", "BR"};
  return attache >= 0 && attache <= 9 ? kCodes[attache] : "";
}

const char* CodeCadre(int16_t cadre) {
  static const char* const kCodes[] = {"", "  ", "[]", "()"};
  return cadre >= 0 && cadre <= 3 ? kCodes[cadre] : "";
}

constexpr char kLettresFace[] = "BIUOSCE";  // bits 1, 2, 4 ... 0x40

}  // namespace

// =============================================================================================
// StyleTexte

StyleTexte::StyleTexte()
    : fEfface(0),
      fVersion(1),
      fNom{},
      fPlateForme('M'),
      fHauteur(20000.0),
      fInterligne(5000.0),
      fLargeurSurHauteur(1.0),
      fFace(0),
      fAttachPt(1),
      fTypeEncadrement(1),
      fPoliceMac{},
      fPolicePC{} {
  SetTaille(sizeof(StyleTexte));
  SetTailleMax(sizeof(StyleTexte));
  CopierChamp(fNom, "New Text Style", kTailleNomStyleTexte);
  CopierChamp(fPoliceMac, "Times", kTaillePolice);
  CopierChamp(fPolicePC, "Times New Roman", kTaillePolice);
}

StyleTexte::~StyleTexte() = default;

int16_t StyleTexte::IStyleTexte(const char* name, double height, double lineSpacing,
                                double widthRatio, int16_t face, int16_t attachPt,
                                int16_t frameType, const char* macFont, const char* pcFont) {
  fHauteur = height;
  fInterligne = lineSpacing;
  fLargeurSurHauteur = widthRatio;
  fFace = face;
  fAttachPt = attachPt;
  fTypeEncadrement = frameType;
  CopierChamp(fPoliceMac, macFont, kTaillePolice);
  CopierChamp(fPolicePC, pcFont, kTaillePolice);
  SetName(name);
  return 0;
}

int16_t StyleTexte::IStyleTexte(StyleTexte& other) {
  std::memcpy(fNom, other.fNom, sizeof fNom);
  fPlateForme = other.fPlateForme;
  fHauteur = other.fHauteur;
  fInterligne = other.fInterligne;
  fLargeurSurHauteur = other.fLargeurSurHauteur;
  fFace = other.fFace;
  fAttachPt = other.fAttachPt;
  fTypeEncadrement = other.fTypeEncadrement;
  std::memcpy(fPoliceMac, other.fPoliceMac, sizeof fPoliceMac);
  std::memcpy(fPolicePC, other.fPolicePC, sizeof fPolicePC);
  return 0;
}

bool StyleTexte::operator!=(const StyleTexte& other) const {
  return std::strcmp(fNom, other.fNom) != 0 || fHauteur != other.fHauteur ||
         fInterligne != other.fInterligne || fLargeurSurHauteur != other.fLargeurSurHauteur ||
         fFace != other.fFace || fAttachPt != other.fAttachPt ||
         fTypeEncadrement != other.fTypeEncadrement ||
         std::strcmp(fPoliceMac, other.fPoliceMac) != 0 ||
         std::strcmp(fPolicePC, other.fPolicePC) != 0;
}

void StyleTexte::NomGenere(char* out) const {
  char face[sizeof kLettresFace] = {};
  int n = 0;
  for (int bit = 0; bit < 7; ++bit)
    if (fFace & (1 << bit)) face[n++] = kLettresFace[bit];
  if (fFace == 0) face[n++] = '-';
  char texte[256];
  std::snprintf(texte, sizeof texte, "[%.10s,%s,%s,%s,%d,%d]", GetPoliceName(0), face,
                CodeAttache(fAttachPt), CodeCadre(fTypeEncadrement), SaturerLong(fHauteur / 100.0),
                SaturerLong(fInterligne / 100.0));
  CopierChamp(out, texte, kTailleNomStyleTexte);
}

void StyleTexte::SetName(const char* name) {
  if (name == nullptr || name[0] == 0 || name[0] == '[')
    NomGenere(fNom);
  else
    CopierChamp(fNom, name, kTailleNomStyleTexte);
}

void StyleTexte::GetName(char* buffer) { std::memcpy(buffer, fNom, sizeof fNom); }

int16_t StyleTexte::SetPlateForme(char platform) {
  if (platform != 'M' && platform != 'D') return -1;
  fPlateForme = platform;
  return 0;
}

const char* StyleTexte::GetPoliceName(char platform) const {
  if (platform == 0) platform = fPlateForme;
  return platform == 'D' ? fPolicePC : fPoliceMac;
}

int16_t StyleTexte::SetPoliceName(const char* name, char platform) {
  if (name == nullptr || std::strlen(name) > kTaillePolice - 1) return -1;
  if (platform == 0) platform = fPlateForme;
  CopierChamp(platform == 'D' ? fPolicePC : fPoliceMac, name, kTaillePolice);
  return 0;
}

// Without the drawing system's font metrics the whole height counts as ascent.
double StyleTexte::GetAscent() const {
  double ascent = 0.0;
  double descent = 0.0;
  if (!ServicesDocument::Actifs().MetriquesPolice(GetPoliceName(0), 128, &ascent, &descent) ||
      ascent + descent <= 0.0)
    return fHauteur;
  return fHauteur * ascent / (ascent + descent);
}

int16_t StyleTexte::Effacer() {
  fEfface = 1;
  return 1;
}

// The uses: the texts and dimensions of the database (counted by the element folders), then every
// dimension style of its list whose measure takes this style.
void StyleTexte::MAJNbUsed(void* base) {
  ServicesElements* elements = ServicesElements::Actifs();
  struct Compte {
    uint32_t fId;
    int32_t fNombre;
  } compte{GetID(), elements != nullptr
                        ? elements->CompterStyleTexte(static_cast<BaseDD*>(base), GetID())
                        : 0};
  SCotListe* cotes = base != nullptr ? static_cast<BaseDD*>(base)->GetListeStyleCot() : nullptr;
  if (cotes != nullptr)
    cotes->DoToAll(
        [](ElemListe* e, void* data) {
          Compte* c = static_cast<Compte*>(data);
          if (static_cast<StyleCotation*>(e)->GetStyleTexteIndex() == c->fId) ++c->fNombre;
        },
        &compte);
  SetCompteur(compte.fNombre);
}

int16_t StyleTexte::IsNotUsed(void* base) {
  MAJNbUsed(base);
  return GetCompteur() == 0 ? 1 : 0;
}

template <class Archive>
void StyleTexte::Transfer(Archive& ar) {
  // An erased style goes out with a zero height and spacing, which is how reading knows it.
  const bool efface = Archive::kWriting && fEfface;
  double zero = 0.0;
  ar(ChampFixe{fNom, kTailleNomStyleTexte}, efface ? zero : fHauteur, efface ? zero : fInterligne,
     fLargeurSurHauteur, fFace, fAttachPt, fTypeEncadrement);
  if constexpr (Archive::kReading) {
    fAttachPt = 1;
    fTypeEncadrement = 1;
  }
  ar(ChampFixe{fPoliceMac, kTaillePolice}, ChampFixe{fPolicePC, kTaillePolice});
  if constexpr (Archive::kReading) {
    if (fHauteur == 0.0 && fInterligne == 0.0) fEfface = 1;
  }
}

int16_t StyleTexte::Write(TKivFile* file) { return WriteFields(*this, file); }

int16_t StyleTexte::Read(TKivFile* file) { return ReadFields(*this, file); }

void StyleTexte::DoNeedDiskSpace(int32_t& size) { SizeFields(*this, size); }

// =============================================================================================
// STxtListe

STxtListe::STxtListe() {}

STxtListe::STxtListe(STxtListe* other) { I_Liste(other); }

STxtListe::~STxtListe() = default;

uint32_t STxtListe::AddStyleTexte(uint8_t reuse, const char* name, double height,
                                  double lineSpacing, double widthRatio, int16_t face,
                                  int16_t attachPt, int16_t frameType, const char* macFont,
                                  const char* pcFont) {
  if (reuse != 0) {
    const uint32_t nb = GetNbElem();
    uint32_t trouve = 0;
    for (uint32_t id = 1; id <= nb && trouve == 0; ++id) {
      StyleTexte* s = GetStyle(id);
      if (s->EstEffacable()) continue;
      const char* voulue = s->GetPlateForme() == 'D' ? pcFont : macFont;
      if (voulue != nullptr && std::strcmp(s->GetPoliceName(0), voulue) == 0 &&
          s->GetHauteurTexte() == height && s->GetInterligne() == lineSpacing &&
          s->GetLargeurSurHauteur() == widthRatio && s->GetFace() == face &&
          s->GetAttachPt() == attachPt && s->GetTypeEncadrement() == frameType)
        trouve = id;
    }
    Unlock();
    if (trouve != 0) return trouve;
  }
  void* place = GetNouveau(sizeof(StyleTexte));
  if (place == nullptr) return 0;
  StyleTexte* style = new (place) StyleTexte;
  style->IStyleTexte(name, height, lineSpacing, widthRatio, face, attachPt, frameType, macFont,
                     pcFont);
  return AjouterNouveau();
}

uint32_t STxtListe::AddElem(StyleTexte& other) {
  char nom[256] = {};
  other.GetName(nom);
  const bool wasLocked = IsLocked();
  uint32_t trouve = 0;
  for (uint32_t id = GetNamedElementIndex(nom, 1); id != 0 && trouve == 0;
       id = GetNamedElementIndex(nom, id + 1))
    if (*GetStyle(id) == other) trouve = id;
  if (!wasLocked) Unlock();
  if (trouve != 0) return trouve;
  void* place = GetNouveau(sizeof(StyleTexte));
  if (place == nullptr) return 0;
  StyleTexte* style = new (place) StyleTexte;
  style->IStyleTexte(other);
  return AjouterNouveau();
}

int16_t STxtListe::ReadListe(TKivFile* file) { return LireChunk<StyleTexte>(file); }

// =============================================================================================
// The style exchange file

int16_t ExporterStylesTexte(STxtListe* liste, FILE* out) {
  if (liste == nullptr || out == nullptr) return -1;
  const platform::ScopedCNumbers nombresC;
  bool echec = std::fprintf(out, "//Session : %s\n\n", DateAndTimeStr()) < 0;
  echec |= std::fprintf(out, "//\tSTYLE[]: number\n") < 0;
  const uint32_t nb = liste->GetNbElem();
  for (uint32_t i = 1; i <= nb; ++i) {
    StyleTexte* s = liste->GetStyle(i);
    char nom[256] = {};
    s->GetName(nom);
    echec |= std::fprintf(out, "STYLE[]: %u\n", i) < 0;
    echec |= std::fprintf(out, "\tName:\t\t\t\t\t\t%s\n", nom) < 0;
    echec |= std::fprintf(out, "\tPlateForme:\t\t\t\t%c\n", s->GetPlateForme()) < 0;
    echec |= std::fprintf(out, "\tVersion:\t\t\t\t\t%i\n", s->GetVersion()) < 0;
    echec |= std::fprintf(out, "\tHauteurTexte:\t\t\t%.3f\n", s->GetHauteurTexte()) < 0;
    echec |= std::fprintf(out, "\tInterligne:\t\t\t\t%.3f\n", s->GetInterligne()) < 0;
    echec |= std::fprintf(out, "\tLargeurSurHauteur:\t%.3f\n", s->GetLargeurSurHauteur()) < 0;
    echec |= std::fprintf(out, "\tFace:\t\t\t\t\t\t%d\n", s->GetFace()) < 0;
    echec |= std::fprintf(out, "\tAttachPt:\t\t\t\t%d\n", s->GetAttachPt()) < 0;
    echec |= std::fprintf(out, "\tTypeEncadrement:\t\t%d\n", s->GetTypeEncadrement()) < 0;
    echec |= std::fprintf(out, "\tMacPoliceName:\t\t\t%s\n", s->GetPoliceName('M')) < 0;
    echec |= std::fprintf(out, "\tDosPoliceName:\t\t\t%s\n", s->GetPoliceName('D')) < 0;
    liste->Unlock();
  }
  echec |= std::fprintf(out, "\nFIN\n") < 0;
  return echec ? -1 : 0;
}

namespace {

// Keys of the exchange file, in the order they are tried.
enum Cle {
  kCleStyle,
  kCleName,
  kClePlateForme,
  kCleVersion,
  kCleHauteur,
  kCleInterligne,
  kCleRapport,
  kCleFace,
  kCleAttache,
  kCleCadre,
  kClePoliceMac,
  kClePolicePC,
  kNbCles
};
constexpr const char* kCles[kNbCles] = {
    "STYLE[]",           "Name", "PlateForme", "Version",         "HauteurTexte",  "Interligne",
    "LargeurSurHauteur", "Face", "AttachPt",   "TypeEncadrement", "MacPoliceName", "DosPoliceName"};

constexpr int kLongueurLigne = 253;

bool Blanc(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Reads one line of at most 253 characters; the rest of a longer line is dropped so that it is
// never taken for a line of its own. False at the end of the file.
bool LireLigne(FILE* in, char* ligne) {
  if (std::fgets(ligne, kLongueurLigne + 1, in) == nullptr) return false;
  const size_t n = std::strlen(ligne);
  if (n > 0 && ligne[n - 1] != '\n') {
    int c;
    while ((c = std::fgetc(in)) != EOF && c != '\n') {
    }
  }
  return true;
}

// The text from the second word on, without the line end, cut to `max` characters.
std::string Reste(const char* depuis, size_t max) {
  std::string reste(depuis);
  while (!reste.empty() && (reste.back() == '\n' || reste.back() == '\r')) reste.pop_back();
  if (reste.size() > max) reste.resize(max);
  return reste;
}

// Nothing but white space after a number: "2,5" or "12abc" is no value.
bool FinDeValeur(const char* fin) {
  while (*fin != 0 && Blanc(*fin)) ++fin;
  return *fin == 0;
}

bool LireEntier(const char* texte, int32_t min, int32_t max, int16_t* out) {
  char* fin = nullptr;
  errno = 0;
  const long v = std::strtol(texte, &fin, 10);
  if (fin == texte || !FinDeValeur(fin) || errno != 0 || v < min || v > max) return false;
  *out = static_cast<int16_t>(v);
  return true;
}

bool LireReel(const char* texte, double* out) {
  char* fin = nullptr;
  // The file's numbers are in the C locale, whatever the user's.
  const double v = strtod_l(texte, &fin, platform::cLocale());
  if (fin == texte || !FinDeValeur(fin) || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

}  // namespace

// Import outline: each line's first word, less its last character (the ':'), selects the first
// key of which it is a leading part. A "Name" line moves to the next style (the k-th of the list,
// or a new one); the field lines that follow set its values. A name asked to be generated is made
// again once the style's values are all read, so that it describes them. A value that is no
// number, or a face, attach point or frame type outside the ones a style knows (0 to 0x7F, 0 to 9,
// 0 to 3), leaves the field as it was: the file may come from anywhere, and these values pick
// the codes of the generated names and the way the text is drawn.
int16_t ImporterStylesTexte(STxtListe* liste, FILE* in, RafraichirStyles refresh, void* view) {
  if (liste == nullptr || in == nullptr) return -1;
  uint32_t k = 1;
  uint32_t courant = 0;
  bool nomAGenerer = false;
  auto terminerStyle = [&]() {
    if (courant != 0 && nomAGenerer) {
      liste->GetStyle(courant)->SetName(nullptr);
      liste->Unlock();
    }
    nomAGenerer = false;
  };

  char ligne[kLongueurLigne + 2];
  while (LireLigne(in, ligne)) {
    if (std::strlen(ligne) < 4) continue;
    const char* debut = ligne;
    while (*debut && Blanc(*debut)) ++debut;
    const char* finMot = debut;
    while (*finMot && !Blanc(*finMot)) ++finMot;
    const size_t longueurMot = static_cast<size_t>(finMot - debut);
    if (longueurMot == 0 || debut[0] == '/') continue;
    const char* second = finMot;
    while (*second && Blanc(*second)) ++second;

    const size_t prefixe = longueurMot - 1;
    int cle = kNbCles;
    for (int c = 0; c < kNbCles && cle == kNbCles; ++c)
      if (prefixe <= std::strlen(kCles[c]) && std::strncmp(kCles[c], debut, prefixe) == 0) cle = c;
    if (cle == kNbCles) {
      if (std::strncmp(debut, "FIN", 3) == 0) break;
      continue;
    }
    if (cle == kCleStyle) continue;
    if (cle == kCleName) {
      terminerStyle();
      const std::string nom = Reste(second, kTailleNomStyleTexte);
      if (k <= liste->GetNbElem()) {
        courant = k;
      } else {
        void* place = liste->GetNouveau(sizeof(StyleTexte));
        if (place == nullptr) return -1;
        new (place) StyleTexte;
        courant = liste->AjouterNouveau();
        if (courant == 0) return -1;
        if (refresh != nullptr) refresh(view);
      }
      liste->GetStyle(courant)->SetName(nom.c_str());
      liste->Unlock();
      nomAGenerer = nom.empty() || nom[0] == '[';
      ++k;
      continue;
    }
    if (courant == 0) continue;

    StyleTexte* s = liste->GetStyle(courant);
    double reel = 0.0;
    int16_t entier = 0;
    switch (cle) {
      case kClePlateForme: s->SetPlateForme(*second); break;
      case kCleHauteur:
        if (LireReel(second, &reel)) s->SetHauteurTexte(reel);
        break;
      case kCleInterligne:
        if (LireReel(second, &reel)) s->SetInterligne(reel);
        break;
      case kCleRapport:
        if (LireReel(second, &reel)) s->SetLargeurSurHauteur(reel);
        break;
      case kCleFace:
        if (LireEntier(second, 0, 0x7F, &entier)) s->SetFace(entier);
        break;
      case kCleAttache:
        if (LireEntier(second, 0, 9, &entier)) s->SetAttachPt(entier);
        break;
      case kCleCadre:
        if (LireEntier(second, 0, 3, &entier)) s->SetTypeEncadrement(entier);
        break;
      case kClePoliceMac: s->SetPoliceName(Reste(second, kTaillePolice - 1).c_str(), 'M'); break;
      case kClePolicePC: s->SetPoliceName(Reste(second, kTaillePolice - 1).c_str(), 'D'); break;
      default:  // the version is not taken
        break;
    }
    liste->Unlock();
  }
  terminerStyle();
  return 0;
}
