// The anomaly register: recording by reporting place (source line and file text) and the summary
// file "BilanPers.txt", in UTF-8 with LF line ends.
#include "foundation/BilanPers.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/BDate.h"
#include "foundation/TFileName.h"
#include "platform/FileAccess.h"
#include "platform/Files.h"
#include "platform/Text.h"

BilanPers gBilanPers;

namespace {

// Copies at most BilanPers::kLgTexte characters; a shorter text keeps its terminator.
void CopierTexte(char* dst, const char* src) {
  int i = 0;
  if (src) {
    for (; i < BilanPers::kLgTexte && src[i] != '\0'; ++i) dst[i] = src[i];
  }
  if (i < BilanPers::kLgTexte) dst[i] = '\0';
}

// A stored file text matches when it agrees with fichier for as long as fichier has characters,
// at most the stored width.
bool MemeFichier(const char* stocke, const char* fichier) {
  if (!fichier) fichier = "";
  for (int i = 0; i < BilanPers::kLgTexte && fichier[i] != '\0'; ++i)
    if (stocke[i] != fichier[i]) return false;
  return true;
}

}  // namespace

namespace {
// The engine's threads report into the one register: one report at a time.
std::mutex gVerrouBilan;
thread_local int32_t tNbSignales = 0;
}  // namespace

namespace {
thread_local BilanPers::Retenue* tRetenue = nullptr;
}  // namespace

int32_t BilanPers::NbSignalesFil() { return tNbSignales; }

BilanPers::Retenue::Retenue() : fAvant(tRetenue) { tRetenue = this; }

BilanPers::Retenue::~Retenue() {
  tRetenue = fAvant;
  delete[] fSignales;
}

void BilanPers::Retenue::Ajoute(int32_t code, int32_t ligne, const char* fichier,
                                const char* classe) {
  if (fNb == fCapacite) {
    const int32_t capacite = fCapacite == 0 ? 4 : 2 * fCapacite;
    auto* t = new Signale[static_cast<size_t>(capacite)];
    if (fNb > 0) std::memcpy(t, fSignales, sizeof(Signale) * static_cast<size_t>(fNb));
    delete[] fSignales;
    fSignales = t;
    fCapacite = capacite;
  }
  Signale& s = fSignales[fNb++];
  s.code = code;
  s.ligne = ligne;
  CopierTexte(s.fichier, fichier);
  CopierTexte(s.classe, classe);
  s.fichier[kLgTexte] = s.classe[kLgTexte] = '\0';
}

bool BilanPers::Retenue::Contient(const int32_t* codes, int n) const {
  for (int32_t i = 0; i < fNb; ++i)
    for (int k = 0; k < n; ++k)
      if (fSignales[i].code == codes[k]) return true;
  return false;
}

void BilanPers::Retenue::Rends(BilanPers& bilan) {
  const int32_t nb = fNb;
  fNb = 0;
  Retenue* const moi = tRetenue;
  tRetenue = fAvant;
  for (int32_t i = 0; i < nb; ++i) {
    const Signale& s = fSignales[i];
    bilan.SetBug(s.code, s.ligne, s.fichier, s.classe);
    --tNbSignales;  // counted when it was held
  }
  tRetenue = moi;
}

int32_t BilanPers::SetBug(int32_t code, int32_t ligne, const char* fichier, const char* classe) {
  ++tNbSignales;
  if (tRetenue != nullptr) {
    tRetenue->Ajoute(code, ligne, fichier, classe);
    return 1;
  }
  std::lock_guard<std::mutex> verrou(gVerrouBilan);
  const int32_t enregistre = EnregistreBug(code, ligne, fichier, classe);
  if (enregistre && fBugVu == -1) fBugVu = 1;
  return enregistre;
}

int32_t BilanPers::EnregistreBug(int32_t code, int32_t ligne, const char* fichier,
                                 const char* classe) {
  ++fNbBug;
  int k = 0;
  while (k < fNbType && !(fLigne[k] == ligne && MemeFichier(fFichier[k], fichier))) ++k;
  if (k == fNbType) {
    if (fNbType >= kNbTypesMax) return 0;
    ++fNbType;
  }
  ++fNombre[k];
  fCode[k] = code;
  fLigne[k] = ligne;
  CopierTexte(fFichier[k], fichier);
  CopierTexte(fClasse[k], classe);
  return 1;
}

void BilanPers::Init() {
  RAZTaille();
  RAZBugVrac();
}

void BilanPers::RAZGenerale() { Init(); }

void BilanPers::RAZBugVrac() {
  fBugVu = -1;
  fNbBug = 0;
  fNbType = 0;
  for (int32_t& n : fNombre) n = 0;
}

void BilanPers::RAZTaille() {
  fTailleDemande = 0;
  fTailleUtile = 0;
  fTailleFin = 0;
}

void BilanPers::Init(const BilanPers& autre) { *this = autre; }

void BilanPers::WriteFile(FILE* f, int32_t valeur) {
  int espaces;
  if (valeur > 99999)
    espaces = 0;
  else if (valeur > 9999)
    espaces = 1;
  else if (valeur > 999)
    espaces = 2;
  else if (valeur > 99)
    espaces = 3;
  else if (valeur >= 10)
    espaces = 4;
  else
    espaces = 5;
  std::fprintf(f, "%*s%d\t", espaces, "", static_cast<int>(valeur));
}

// The report is made in memory, then written unless the file already holds it: every run writes
// it, and runs made within the same minute that found nothing say the same.
void BilanPers::WriteFile() const {
  char* texte = nullptr;
  size_t taille = 0;
  FILE* memoire = open_memstream(&texte, &taille);
  if (memoire == nullptr) return;
  Ecrire(memoire);
  const bool fait = std::fclose(memoire) == 0;
  const std::string rapport(texte != nullptr ? texte : "", texte != nullptr ? taille : 0);
  std::free(texte);
  if (!fait) return;
  const std::filesystem::path dossier = platform::preferencesFolder();
  std::vector<uint8_t> fichier;
  const std::string attendu = platform::macRomanToUtf8(rapport);
  if (!dossier.empty() &&
      platform::readRegularFile(dossier / "BilanPers.txt", attendu.size(), &fichier) == 0 &&
      fichier.size() == attendu.size() &&
      std::memcmp(fichier.data(), attendu.data(), attendu.size()) == 0)
    return;
  FILE* f = fopenTextInPrefDir("BilanPers.txt", "w");
  if (!f) return;
  std::fwrite(rapport.data(), 1, rapport.size(), f);
  std::fclose(f);
}

void BilanPers::Ecrire(FILE* f) const {
  BDate maintenant;
  maintenant.Now();
  std::fprintf(f, "\n%d/%d/%d - ", maintenant.GetJour(), maintenant.GetMois(), maintenant.GetAn());
  std::fprintf(f, "%d:%d\n\n", maintenant.GetHeure(), maintenant.GetMinute());

  // Texts in Mac Roman (\216 is the e acute, \241 the degree sign); the file gets them in UTF-8.
  if (fNbType == 0) {
    std::fputs("Pas d'erreur d\216tect\216e", f);
    return;
  }

  std::fputs("    N\241\t  Ref.\tNombre\t Ligne\tFichier\t\t\tClass\n\n", f);
  for (int k = 0; k < fNbType; ++k) {
    WriteFile(f, k);
    WriteFile(f, fCode[k]);
    WriteFile(f, fNombre[k]);
    WriteFile(f, fLigne[k]);
    std::fprintf(f, "%12.*s", kLgTexte, fFichier[k]);
    std::fprintf(f, "\t%.*s\n", kLgTexte, fClasse[k]);
  }
  // The summary's words are the report's own of old, "annomalie" spelt with two n: what reads
  // these reports looks for them.
  std::fprintf(f, "\n%d annomalie", static_cast<int>(fNbBug));
  if (fNbBug > 1) std::fputc('s', f);
  std::fprintf(f, "\n%d type", static_cast<int>(fNbType));
  if (fNbType > 1) std::fputc('s', f);
  std::fputs("\n\n", f);
}
