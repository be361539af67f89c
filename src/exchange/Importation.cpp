// The legacy import driver: reads the file into canonical records, walks them converting each kind
// whose import switch is on, brings in the file's layer names and presets, replays the histories,
// and writes what it did to the import log "KivImport.txt" of the preferences folder.
#include "exchange/Importation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "database/BaseDD.h"
#include "exchange/Old2DMacLoader.h"
#include "exchange/Old3DMacLoader.h"
#include "exchange/RessourcesMac.h"
#include "foundation/BDate.h"
#include "foundation/TFileName.h"
#include "foundation/TKivFile.h"
#include "params/PreferenceApp.h"

const char* const gLabelCompteur[11] = {"Lines",        "Texts", "Arcs/Circles", "Dimensions",
                                        "Areas",        "Accessorries", "Frames", "Blocks",
                                        "Openings",     "Undefined",    "Total"};

namespace {

bool gFirstImport = true;
// While the document reader tries its loaders on a file, each try's log goes here (in memory),
// so that the file is named once and only the try that counts is told.
FILE* gEssai = nullptr;

// The progress callback: the import shows no progress window, so it returns at once.
void AfficheProgression(int16_t, uint32_t*, uint32_t*, int16_t, char*, void*) {}

void OuvrirJournal(const char* fileName) {
  gImportLogFile = gEssai;
  if (gEssai != nullptr) return;
  if (gFirstImport) {
    gImportLogFile = fopenInPrefDir("KivImport.txt", "w");
    if (gImportLogFile != nullptr) {
      std::fprintf(gImportLogFile, "Import Log: %s\n", DateAndTimeStr());
      gFirstImport = false;
    }
  } else {
    gImportLogFile = fopenInPrefDir("KivImport.txt", "a");
  }
  if (gImportLogFile != nullptr && fileName != nullptr)
    std::fprintf(gImportLogFile, "\nFile : %s\n", fileName);
}

void FermerJournal() {
  if (gImportLogFile != nullptr && gImportLogFile != gEssai) std::fclose(gImportLogFile);
  gImportLogFile = nullptr;
}

// The file's entry in the log: its name (none for a text that names it already), then what was
// told of it.
void Journaliser(const char* fileName, const std::string& texte) {
  OuvrirJournal(fileName);
  if (gImportLogFile != nullptr) std::fputs(texte.c_str(), gImportLogFile);
  FermerJournal();
}

// One loader's try on the file, its log kept in `texte`.
template <class Essai>
int16_t Essayer(std::string& texte, Essai&& essai) {
  char* tampon = nullptr;
  size_t taille = 0;
  gEssai = open_memstream(&tampon, &taille);
  const int16_t status = essai();
  if (gEssai != nullptr) {
    std::fclose(gEssai);
    gEssai = nullptr;
    texte.append(tampon, taille);
  }
  std::free(tampon);
  return status;
}

// The switch of the import settings for a kind; every switch is on without settings.
bool Permis(ObjTyp kind) {
  int i = -1;
  switch (kind) {
    case kCanLigne: i = 0; break;
    case kCanCercle:
    case kCanArc: i = 1; break;
    case kCanTexte: i = 2; break;
    case kCanCotation: i = 3; break;
    case kCanAccessoire: i = 4; break;
    case kCanContour: i = 6; break;
    case kCanBloc: i = 7; break;
    case kCanOuv: i = 8; break;
    default: return false;
  }
  if (gPref == nullptr || gPref->fImportParam == nullptr) return true;
  return gPref->fImportParam->fImport[i] != 0;
}

int CompteurDe(ObjTyp kind) {
  switch (kind) {
    case kCanLigne: return 0;
    case kCanTexte: return 1;
    case kCanCercle:
    case kCanArc: return 2;
    case kCanCotation: return 3;
    case kCanContour: return 4;
    case kCanAccessoire: return 5;
    case kCanBloc: return 7;
    case kCanOuv: return 8;
    default: return 10;
  }
}

}  // namespace

void ReinitialiserJournalImport() { gFirstImport = true; }

int16_t Importer(BaseDD& base, PreferenceDoc* prefs, KnowLoader* loader, const char* fileName,
                 uint32_t* counters) {
  // The accessory library read for this import is let go however the import ends.
  struct FinImport {
    ~FinImport() { OublierBibliothequeAccLue(); }
  } fin;
  uint32_t compteurs[kNbCompteurs] = {};
  OuvrirJournal(fileName != nullptr ? fileName : "");
  int16_t status = loader->ReadInfo();
  uint32_t progression[4] = {static_cast<uint32_t>(loader->GetCurFilePosition()),
                             static_cast<uint32_t>(loader->GetFileLength()), 0, 0};
  char titre[128];
  std::snprintf(titre, sizeof titre, "%.63s '%4.4s' '%4.4s' ", fileName != nullptr ? fileName : "",
                "????", "????");
  AfficheProgression(0, progression, compteurs, status, titre, nullptr);
  uint32_t maxPt = 0;
  if (status == 0) status = loader->LoadCanonic(&AfficheProgression);
  if (status == 0) status = loader->GetMaxPtCanonic(&maxPt);
  std::vector<XPoint3> points;
  if (status == 0) {
    try {
      points.resize(static_cast<size_t>(maxPt) + 1);
    } catch (const std::bad_alloc&) {
      status = kLoaderMemoire;
    }
  }
  if (status != 0) {
    AfficheProgression(2, progression, compteurs, status, nullptr, nullptr);
    FermerJournal();
    if (counters != nullptr) std::memcpy(counters, compteurs, sizeof compteurs);
    return status;
  }

  ContexteImport ctx;
  ctx.base = &base;
  ctx.prefs = prefs;
  ctx.loader = loader;
  ctx.points = points.data();
  uint32_t debut = 0;
  for (TCanonique* c = loader->GetFirst(debut); c != nullptr && status == 0; c = loader->GetNext()) {
    const ObjTyp kind = c->fType;
    if (ctx.attendu == -1 ? (kind < 1 || kind > 12) : kind != ctx.attendu) break;
    ++compteurs[11];
    if (kind == kCanBloc) ctx.bloc = 0;
    if (kind == kCan2DFrame || kind == kCanNote || kind == kCanPoint) {
      ++compteurs[10];
      ctx.attendu = -1;
      continue;
    }
    if (!Permis(kind)) {
      SauterCanonique(c, ctx);
      continue;
    }
    switch (kind) {
      case kCanBloc: status = ImportercBloc(c, ctx); break;
      case kCanOuv: status = ImportercOuv(c, ctx); break;
      case kCanLigne: status = ImportercLine(c, ctx); break;
      case kCanCercle:
      case kCanArc: status = ImportercArc(c, ctx); break;
      case kCanTexte: status = ImportercText(c, ctx); break;
      case kCanCotation: status = ImportercDimension(c, ctx); break;
      case kCanAccessoire: status = ImportercAccessory(c, ctx); break;
      case kCanContour: status = ImportercContour(c, ctx); break;
      default: break;
    }
    ++compteurs[CompteurDe(kind)];
    ctx.premier = 0;
  }
  AfficheProgression(2, nullptr, compteurs, status, nullptr, nullptr);
  loader->LoadAnnexeResource(&base);
  base.ExecuteAllHistorique(1);
  base.CalculEncombrement(1);
  base.ReleaseHold();
  if (status == kLoaderFinDonnees) status = 0;
  if (gImportLogFile != nullptr) {
    if (status != 0) std::fprintf(gImportLogFile, "Translation error : %d\n", status);
    std::fprintf(gImportLogFile, "Translated Objects :\t%ld\n", static_cast<long>(compteurs[11]));
    for (int i = 0; i <= 10; ++i)
      if (compteurs[i] != 0)
        std::fprintf(gImportLogFile, "%20s : %ld\n", gLabelCompteur[i],
                     static_cast<long>(compteurs[i]));
  }
  FermerJournal();
  if (counters != nullptr) std::memcpy(counters, compteurs, sizeof compteurs);
  return status;
}

int16_t ImporterFichier(BaseDD& base, PreferenceDoc* prefs, const std::filesystem::path& path) {
  FichierMac fichier;
  int16_t status = fichier.Ouvrir(path);
  if (status != 0) return status;
  TKivFile* f = fichier.GetFichier();
  const std::string nom = path.filename().string();
  // The log names the file once and tells the try that read it; when none could, it tells every
  // try, each under the file's name, even a try refused before it read anything.
  std::string tous;
  for (int essai = 0; essai < 2; ++essai) {
    status = f->OpenDataFork(kPermRead);
    if (status != 0) break;
    base.Vider();
    std::string texte;
    status = Essayer(texte, [&]() -> int16_t {
      if (essai == 0) {
        Old2DMacLoader l;
        int16_t s = l.IOld2DMacLoader(f);
        l.SetRessources(fichier.GetRessources());
        return s == 0 ? Importer(base, prefs, &l, nom.c_str()) : s;
      }
      Old3DMacLoader l;
      int16_t s = l.IOld3DMacLoader(f);
      l.SetRessources(fichier.GetRessources());
      return s == 0 ? Importer(base, prefs, &l, nom.c_str()) : s;
    });
    f->CloseDataFork();
    if (status == 0) {
      Journaliser(nom.c_str(), texte);
      return 0;
    }
    tous += "\nFile : " + nom + "\n" + texte;
  }
  if (!tous.empty()) Journaliser(nullptr, tous);
  base.Vider();
  return status;
}
