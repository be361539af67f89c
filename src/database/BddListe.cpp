// Library lists: naming and resolving library files, loading library documents with their nesting
// limit, the 260-byte document record of an entry, the user's handling of missing libraries, and
// the walkers over the placed elements of one library. The choice of a library file, the entry
// dialog and the adding of an entry are in BddListeDial.cpp.
#include "database/BddListe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "database/ApercuDocument.h"
#include "database/BaseDD.h"
#include "database/ElemBase.h"
#include "database/FichierKiV.h"
#include "database/LectureBibliotheques.h"
#include "database/ServicesDocument.h"
#include "database/ServicesElements.h"
#include "foundation/Messages.h"
#include "foundation/TKivFile.h"
#include "params/Acc2Param.h"
#include "params/Acc3Param.h"
#include "params/HuiParam.h"
#include "params/PreferenceDoc.h"
#include "platform/Files.h"
#include "platform/Images.h"
#include "platform/Text.h"

const char gElemBddListeEffacerStr[] = "zzzzzzzzzzzz";
const char gElemBddListeUnusedStr[] = "Unused";
int32_t gElemBddListeNotFound[2] = {0, 0};
std::vector<BibliothequeNonTrouvee> gBibliothequesManquantes;
int32_t gNiveauBuf = 0;
int32_t ElemBddListe::gProfondeur = 0;
const TFileName* gSavingFile = nullptr;

namespace {

constexpr uint32_t kTypePntB = 0x2;
constexpr int32_t kNomLuMax = 251;
constexpr int32_t kNomEcritMax = 255;
constexpr int kTailleNomListe = 256;  // the name buffer of a list's records

// Copies text into a buffer of TFileName::kLgNom bytes.
void CopierNom(char* out, const char* text) {
  std::snprintf(out, TFileName::kLgNom, "%s", text != nullptr ? text : "");
}

// The reference file of a file being read or written: the file that the stream designates.
TFileName FichierDuFlux(TKivFile* file) {
  TFileName ref;
  if (file == nullptr || file->GetPath().empty()) return ref;
  std::error_code ec;
  const std::filesystem::path chemin = std::filesystem::absolute(file->GetPath(), ec);
  if (ec) return ref;
  const std::string nom = platform::pathToColonName(chemin);
  ref.IFileName(nom.c_str(), false, 0);
  return ref;
}

// The construction points of a loaded library are never drawn in the documents that place it.
void CacherPointsConstruction(ElemListe* e, void*) {
  auto* elem = static_cast<ElemBase*>(e);
  if (elem->GetType() != kTypePntB) return;
  elem->FlagOFF(0x2000 | 0x20);
  elem->FlagON(0x20000);
}

bool EstDeLaBibliotheque(ElemListe* e, uint32_t id, uint32_t type, int8_t huisserie) {
  auto* elem = static_cast<ElemBase*>(e);
  if (elem->GetType() != type || (elem->GetFlag() & kElemTue) != 0) return false;
  if (huisserie >= 0 && ((elem->GetFlag() & kFlagHuisserie) != 0) != (huisserie != 0)) return false;
  ServicesElements* elements = ServicesElements::Actifs();
  return elements != nullptr && elements->LireBibID(elem) == id;
}

void Tuer(ElemListe* e) {
  auto* elem = static_cast<ElemBase*>(e);
  elem->TuerFamille(elem->GetBase() != nullptr ? elem->GetBase()->GetNOFonc() : 0);
}

// The selection of the walkers for one kind of library: element type and frame flag (-1 any).
void SelectionDuType(uint32_t quoi, uint32_t* type, int8_t* huisserie) {
  if (quoi == kBddAcc2) {
    *type = kTypeAccessoire2D;
    *huisserie = -1;
  } else {
    *type = kTypeAccessoire3D;
    *huisserie = quoi == kBddHui ? 1 : 0;
  }
}

uint32_t CompterUtilisations(BaseDD* base, uint32_t id, uint32_t quoi) {
  if (base == nullptr) return 0;
  CompteBib compte{id, quoi, 0};
  base->DoToAll(CompterAcc, &compte);
  return compte.fNombre;
}

// The padding of a record after the name older readers show (Write): the mark and the exact
// name, or the reference mark and the number of its line in the table of long names (32 bits).
constexpr char kRenvoiTable = '\x01';
constexpr size_t kTailleRenvoi = 1 + 4;
// What older readers see of a name that goes to the table: its Mac Roman form cut to leave room
// for the reference.
constexpr size_t kNomCourtMax = ElemBddListe::kTailleNomDisque - 1 - kTailleRenvoi;

std::string NomCourt(const std::string& exact) {
  return platform::colonNameForOlderReaders(exact).substr(0, kNomCourtMax);
}

// The exact name of a record: the one it keeps after the name older readers show (see Write)
// when it is there and shows as that name, else that name itself.
std::string NomExact(const char (&nom)[ElemBddListe::kTailleNomDisque]) {
  const size_t longueur = strnlen(nom, sizeof nom);
  const std::string montre(nom, std::min<size_t>(longueur, kNomLuMax));
  if (longueur + 2 >= sizeof nom) return montre;
  if (nom[longueur + 1] == platform::kByteFormMark) {
    const char* exact = nom + longueur + 2;
    const size_t n = strnlen(exact, sizeof nom - longueur - 2);
    if (n == sizeof nom - longueur - 2 || n > static_cast<size_t>(kNomLuMax)) return montre;
    const std::string texte(exact, n);
    return platform::colonNameForOlderReaders(texte) == montre ? texte : montre;
  }
  const NomsLongs* table = PorteeNomsLongs::Courante();
  if (nom[longueur + 1] != kRenvoiTable || longueur + 1 + kTailleRenvoi > sizeof nom ||
      table == nullptr)
    return montre;
  uint32_t ligne = 0;
  for (size_t i = 0; i < 4; ++i)
    ligne |= static_cast<uint32_t>(static_cast<uint8_t>(nom[longueur + 2 + i])) << (8 * i);
  if (ligne >= table->size() || NomCourt((*table)[ligne]) != montre) return montre;
  return (*table)[ligne];
}

NomsLongs* gNomsLongs = nullptr;

}  // namespace

// =============================================================================================
// Walkers

void RemoveAllAcc(ElemListe* e, void* data) {
  if (EstDeLaBibliotheque(e, *static_cast<uint32_t*>(data), kTypeAccessoire3D, 0)) Tuer(e);
}
void RemoveAllHui(ElemListe* e, void* data) {
  if (EstDeLaBibliotheque(e, *static_cast<uint32_t*>(data), kTypeAccessoire3D, 1)) Tuer(e);
}
void RemoveAllAcc2D(ElemListe* e, void* data) {
  if (EstDeLaBibliotheque(e, *static_cast<uint32_t*>(data), kTypeAccessoire2D, -1)) Tuer(e);
}
void UpdateDLAcc(ElemListe* e, void* data) {
  if (EstDeLaBibliotheque(e, *static_cast<uint32_t*>(data), kTypeAccessoire3D, 0))
    static_cast<ElemBase*>(e)->FlagON(0x60000);
}
void UpdateDLHui(ElemListe* e, void* data) {
  if (EstDeLaBibliotheque(e, *static_cast<uint32_t*>(data), kTypeAccessoire3D, 1))
    static_cast<ElemBase*>(e)->FlagON(0x60000);
}
void UpdateDLAcc2D(ElemListe* e, void* data) {
  if (EstDeLaBibliotheque(e, *static_cast<uint32_t*>(data), kTypeAccessoire2D, -1))
    static_cast<ElemBase*>(e)->FlagON(0x60000);
}
void CompterAcc(ElemListe* e, void* data) {
  auto* compte = static_cast<CompteBib*>(data);
  uint32_t type = 0;
  int8_t huisserie = 0;
  SelectionDuType(compte->fQuoi, &type, &huisserie);
  if (EstDeLaBibliotheque(e, compte->fID, type, huisserie)) ++compte->fNombre;
}

// =============================================================================================
// ElemBddListe

ElemBddListe::ElemBddListe() : fQuoi(0), fMode(kBddModeApplication), fBase(nullptr), fCharge(0) {
  SetTaille(sizeof(ElemBddListe));
  SetTailleMax(sizeof(ElemBddListe));
  SetCompteur(0);
}

ElemBddListe::~ElemBddListe() { DetruireBase(); }

void ElemBddListe::DetruireBase() {
  delete fBase;
  fBase = nullptr;
}

int16_t ElemBddListe::IElemBddListe(const TFileName& file, int16_t mode, uint32_t kind) {
  if (kind != 0) fQuoi = kind;
  SetCompteur(0);
  fFichier = file;
  fGenre = kGenreInconnu;
  fMode = mode;
  DetruireBase();
  fCharge = 0;
  fEchec = 0;
  return 0;
}

int16_t ElemBddListe::IElemBddListe(const ElemBddListe& other) {
  fQuoi = other.fQuoi;
  fFichier = other.fFichier;
  fGenre = other.fGenre;
  fFichierRef = other.fFichierRef;
  fMode = other.fMode;
  SetCompteur(0);
  DetruireBase();
  fCharge = 0;
  fEchec = 0;
  return 0;
}

// A library document that cannot be read is not kept half-read: the entry stays unloaded and is
// reported as not found, and the user is told which entry it was.
int16_t ElemBddListe::IElemBddListe(uint32_t kind) {
  if (kind != 0) fQuoi = kind;
  if (gProfondeur > kProfondeurMax || !fFichier.EstDefini()) return -1;
  const std::filesystem::path chemin = fFichier.ToPath();
  std::error_code ec;
  if (chemin.empty() || !std::filesystem::is_regular_file(chemin, ec)) return kFileNotFound;

  // A document being read is not read again from inside itself: the entry counts as found.
  if (EstEnLecture(chemin)) {
    DetruireBase();
    fCharge = 0;
    return kBddEnLecture;
  }
  // A library read earlier in this reading is shared, not read again.
  if (BaseDD* copie = CopieBibliothequeLue(chemin)) {
    DetruireBase();
    fBase = copie;
    fBase->CompacteListe();
    fBase->Unlock();
    fCharge = 1;
    fEchec = 0;
    return 0;
  }
  if (!LectureBibliothequePermise()) return kFileNotFound;

  ++gProfondeur;
  BaseDD* lue = nullptr;
  const int16_t status = LireDocumentBibliotheque(fFichier, &lue);
  --gProfondeur;
  if (status == 0 && lue != nullptr) RetenirBibliotheque(chemin, *lue);
  if (status == kFileNotFound) return status;
  if (status != 0 || lue == nullptr) {
    delete lue;
    DetruireBase();
    fCharge = 0;
    Alerte(kMsgBddIlisible, NomEtDossierMontres().c_str());
    return 1;
  }
  DetruireBase();
  fBase = lue;
  fBase->CompacteListe();
  fBase->Unlock();
  fCharge = 1;
  fEchec = 0;
  return 0;
}

void ElemBddListe::SetFileNameRef(const TFileName& reference) {
  fFichierRef = reference;
  fMode = kBddModeDocument;
}

// A library not found is told here once (one found unreadable was told by the load). A library
// not found is looked for again at each use and loads as soon as its file is back; one found
// unreadable is not read again until the entry is set again or reloaded.
BaseDD* ElemBddListe::GetBase() {
  if (fBase != nullptr || fCharge != 0 || fEchec == kEchecIlisible) return fBase;
  if (fEchec == kEchecAbsent) {
    std::error_code ec;
    const std::filesystem::path chemin = fFichier.EstDefini() ? fFichier.ToPath() : "";
    if (chemin.empty() || !std::filesystem::is_regular_file(chemin, ec)) return fBase;
  }
  const bool dejaDit = fEchec != 0;
  const int16_t status = IElemBddListe(fQuoi);
  if (status == kFileNotFound) {
    fEchec = kEchecAbsent;
    if (!dejaDit && !EstEffacable()) Alerte(kMsgBddManquante, NomEtDossierMontres().c_str());
  } else if (status == 1) {
    fEchec = kEchecIlisible;
  }
  return fBase;
}

// Every name of an erased entry is "Unused" (so is the name its record stores).
void ElemBddListe::GetPathName(char* out) {
  if (EstEffacable())
    CopierNom(out, gElemBddListeUnusedStr);
  else
    fFichier.GetPathName(out);
}

void ElemBddListe::GetFullName(char* out) {
  if (EstEffacable())
    CopierNom(out, gElemBddListeUnusedStr);
  else if (fFichier.EstDefini())
    fFichier.GetFileName(out);
  else
    out[0] = 0;
}

void ElemBddListe::GetRelatifName(char* out) {
  char complet[TFileName::kLgNom];
  GetFullName(complet);
  out[0] = 0;
  if (EstEffacable()) {
    CopierNom(out, complet);
    return;
  }
  switch (fMode) {
    case kBddModeApplication:
      if (TFileName::GetRelatifNameFromAbsoluteName(complet, out, nullptr) != 0)
        CopierNom(out, complet);
      break;
    case kBddModeDocument:
      if (TFileName::GetRelatifNameFromAbsoluteName(complet, out, &fFichierRef) != 0)
        CopierNom(out, complet);
      break;
    default: CopierNom(out, complet); break;
  }
}

std::string ElemBddListe::NomDeListe() {
  if (EstEffacable()) return gElemBddListeUnusedStr;
  char relatif[TFileName::kLgNom];
  GetRelatifName(relatif);
  if (fMode == kBddModeApplication) return std::string("{KiV}") + relatif;
  if (fMode == kBddModeDocument) return std::string("{File}") + relatif;
  return relatif;
}

std::filesystem::path ElemBddListe::CheminFichier() {
  if (EstEffacable() || !fFichier.EstDefini()) return {};
  char complet[TFileName::kLgNom];
  GetFullName(complet);
  // A name left relative (one that resolved nowhere) starts from the application's folder, as
  // every relative file name does.
  const std::optional<std::filesystem::path> chemin =
      platform::colonNameToPath(complet, platform::applicationFolder());
  return chemin && chemin->is_absolute() ? *chemin : std::filesystem::path();
}

std::string ElemBddListe::NomEtDossierMontres() {
  const std::filesystem::path chemin = CheminFichier();
  if (!chemin.empty()) return platform::fileNameAndFolderForDisplay(chemin);
  char complet[TFileName::kLgNom];
  GetFullName(complet);
  return platform::colonNameForDisplay(complet);
}

void ElemBddListe::GetName(char* buffer) {
  // A list's name buffer holds 256 bytes, whatever the length of the file's name.
  const std::string nom = NomDeListe();
  const size_t n = std::min<size_t>(nom.size(), kTailleNomListe - 1);
  std::memcpy(buffer, nom.data(), n);
  buffer[n] = '\0';
}

void ElemBddListe::GetShortName(char* out) {
  if (EstEffacable()) {
    CopierNom(out, gElemBddListeUnusedStr);
    return;
  }
  char complet[TFileName::kLgNom];
  GetFullName(complet);
  // Shown to the user: a name in byte form whole. The last ':' is sought in the stored name, whose
  // components hold none.
  const std::string stocke(complet);
  const size_t dernier = stocke.rfind(':');
  const std::string affiche = platform::colonNameForDisplay(
      dernier != std::string::npos ? stocke.substr(dernier + 1) : stocke);
  CopierNom(out, (dernier != std::string::npos ? " " + affiche : affiche).c_str());
}

int16_t ElemBddListe::OpenNewDocument() {
  return ServicesDocument::Actifs().OuvrirDocument(fFichier);
}

std::vector<uint8_t> ElemBddListe::GetPictHandle() const {
  if (GetCompteur() == -1) return {};
  const std::filesystem::path chemin = fFichier.ToPath();
  std::error_code ec;
  if (chemin.empty() || !std::filesystem::is_regular_file(chemin, ec)) return {};
  return LireApercuDocument(chemin);
}

// A byte copy of the list does not own the original's database: the copy starts unloaded.
int16_t ElemBddListe::EClone(Liste* copy) {
  if (copy == nullptr) return 0;
  auto* double_ = static_cast<ElemBddListe*>(copy->GetElement(GetID()));
  if (double_ != nullptr && double_ != this) double_->OublierBase();
  return 0;
}

std::string ElemBddListe::GetURLImage() {
  if (EstEffacable() || fGenre == kGenreDocument) return {};
  const std::filesystem::path chemin = fFichier.ToPath();
  // A name that does not resolve now may later (its folder met meanwhile): it is not told yet.
  if (chemin.empty()) return {};
  std::string url = platform::fileUrl(chemin);
  auto finit = [&](const char* suffixe) {
    const size_t n = std::strlen(suffixe);
    return url.size() >= n && url.compare(url.size() - n, n, suffixe) == 0;
  };
  if (finit(".pdf") || finit(".jpg") || finit(".png")) {
    fGenre = kGenreImage;
    return url;
  }
  fGenre = kGenreDocument;
  return {};
}

int16_t ElemBddListe::Effacer() {
  if (GetCompteur() != 0) return 0;
  SetCompteur(-1);
  fFichier.IFileName(gElemBddListeEffacerStr, false, 0);
  fGenre = kGenreInconnu;
  DetruireBase();
  fCharge = 0;
  return 1;
}

void ElemBddListe::MAJNbUsed(void* base) {
  if (EstEffacable()) return;
  SetCompteur(
      static_cast<int32_t>(CompterUtilisations(static_cast<BaseDD*>(base), GetID(), fQuoi)));
}

std::string ElemBddListe::NomAEcrire(TKivFile* file) {
  if (gSavingFile != nullptr)
    fFichierRef = *gSavingFile;
  else if (file != nullptr && !file->GetPath().empty())
    fFichierRef = FichierDuFlux(file);
  char relatif[TFileName::kLgNom];
  GetRelatifName(relatif);
  return relatif;
}

bool ElemBddListe::NomLong(const std::string& exact) {
  const std::string montre = platform::colonNameForOlderReaders(exact);
  if (montre == exact) return exact.size() > static_cast<size_t>(kNomLuMax);
  return exact.size() > static_cast<size_t>(kNomLuMax) ||
         montre.size() + 1 + 1 + exact.size() + 1 > static_cast<size_t>(kTailleNomDisque);
}

// Mode in the top byte, the use counter in the low 24 bits, then the name as stored.
int16_t ElemBddListe::Write(TKivFile* file) {
  const int32_t compteur = GetCompteur() == -1 ? kCompteurEfface : (GetCompteur() & 0xFFFFFF);
  const uint32_t mot =
      (static_cast<uint32_t>(static_cast<uint8_t>(fMode)) << 24) | static_cast<uint32_t>(compteur);
  int16_t status = file->Write(&mot);

  char nom[kTailleNomDisque] = {};
  const std::string exact = NomAEcrire(file);
  // A name that Mac Roman holds and older readers read whole is stored as it is. One with
  // components in byte form is stored as older readers show it (Mac Roman, '?' for what it lacks),
  // then, in the padding that they do not read, the mark and the exact name. A name that does not
  // fit so goes to the table of long names, and the record shows its short form and refers to it;
  // written without a table, the record keeps what it can.
  const std::string montre = platform::colonNameForOlderReaders(exact);
  const NomsLongs* table = PorteeNomsLongs::Courante();
  const auto ligne = table != nullptr ? std::find(table->begin(), table->end(), exact)
                                      : NomsLongs::const_iterator();
  if (!NomLong(exact)) {
    if (montre == exact) {
      std::memcpy(nom, exact.data(), exact.size());
    } else {
      std::memcpy(nom, montre.data(), montre.size());
      nom[montre.size() + 1] = platform::kByteFormMark;
      std::memcpy(nom + montre.size() + 2, exact.data(), exact.size());
    }
  } else if (table != nullptr && ligne != table->end()) {
    const std::string court = NomCourt(exact);
    const auto numero = static_cast<uint32_t>(ligne - table->begin());
    std::memcpy(nom, court.data(), court.size());
    nom[court.size() + 1] = kRenvoiTable;
    for (size_t i = 0; i < 4; ++i)
      nom[court.size() + 2 + i] = static_cast<char>((numero >> (8 * i)) & 0xFF);
  } else {
    const std::string& garde = exact.size() <= static_cast<size_t>(kNomLuMax) ? exact : montre;
    std::memcpy(nom, garde.data(), std::min<size_t>(garde.size(), kNomLuMax));
  }
  int32_t longueur = kTailleNomDisque;
  status |= file->Write(nom, &longueur);
  return status;
}

int16_t ElemBddListe::Read(TKivFile* file) {
  uint32_t mot = 0;
  char nom[kTailleNomDisque] = {};
  int32_t longueur = kTailleNomDisque;
  int16_t status = file->Read(&mot);
  status |= file->Read(nom, &longueur);
  if (status != 0) return -1;
  const std::string exact = NomExact(nom);
  fMode = static_cast<int16_t>(mot >> 24);
  if (fMode < kBddModeApplication || fMode > kBddModeAbsolu) fMode = kBddModeAbsolu;
  const uint32_t compteur = mot & 0xFFFFFF;
  SetCompteur(compteur == static_cast<uint32_t>(kCompteurEfface) ? -1
                                                                 : static_cast<int32_t>(compteur));
  DetruireBase();
  fCharge = 0;
  fGenre = kGenreInconnu;
  fFichierRef = FichierDuFlux(file);

  if (EstEffacable()) {
    fFichier.IFileName(gElemBddListeEffacerStr, false, 0);
    return 0;
  }

  // The stored name is tried in the form of its mode first, then in the other forms; a document
  // and its libraries moved together still resolve relative to the document.
  auto essai = [&](int16_t forme) -> int16_t {
    char absolu[TFileName::kLgNom];
    if (forme == kBddModeAbsolu) {
      if (exact.size() >= sizeof absolu) return kErrNomIncorrect;
      CopierNom(absolu, exact.c_str());
    } else if (TFileName::GetAbsoluteNameFromRelatifName(
                   exact.c_str(), absolu, forme == kBddModeDocument ? &fFichierRef : nullptr) != 0) {
      return kErrNomIncorrect;
    }
    const int16_t s = fFichier.IFileName(absolu, false, kMsgNomBibliotheque);
    if (s != 0) return s;
    std::error_code ec;
    return std::filesystem::is_regular_file(fFichier.ToPath(), ec) ? 0 : kFileNotFound;
  };
  static constexpr int16_t kOrdre[3][3] = {
      {kBddModeApplication, kBddModeAbsolu, kBddModeDocument},
      {kBddModeDocument, kBddModeApplication, kBddModeAbsolu},
      {kBddModeAbsolu, kBddModeDocument, kBddModeApplication},
  };
  int16_t trouve = -1;
  for (int16_t forme : kOrdre[fMode]) {
    if (essai(forme) == 0) {
      trouve = forme;
      break;
    }
  }
  if (trouve < 0) {
    // Not found: the name stays in the form of its mode, so that saving keeps it as it was. The
    // document's reading tells the user; the entry is looked for again on demand, silently.
    if (essai(fMode) == kErrNomIncorrect) essai(kBddModeAbsolu);
    fEchec = kEchecAbsent;
    return 1;
  }
  // Found relative to the document: from now on the name is kept relative to it.
  if (trouve == kBddModeDocument) fMode = kBddModeDocument;

  const int16_t charge = IElemBddListe(static_cast<uint32_t>(0));
  if (charge == kBddEnLecture) return 0;
  if (charge != 0) {
    fEchec = charge == kFileNotFound ? kEchecAbsent : kEchecIlisible;
    return 1;
  }
  fBase->DoToAll(CacherPointsConstruction, nullptr);
  fBase->Modified(1);
  return 0;
}

// =============================================================================================
// BddListe

BddListe::BddListe() = default;

BddListe::BddListe(BddListe* other) {
  if (other == nullptr) return;
  I_Liste(other);
  const uint32_t nb = GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) GetEntree(id)->OublierBase();
  Unlock();
}

// The records and their databases are destroyed by the list itself (Liste::~Liste).
BddListe::~BddListe() = default;

uint32_t BddListe::AddAcc(const TFileName& file) {
  char complet[TFileName::kLgNom];
  char relatif[TFileName::kLgNom];
  file.GetFileName(complet);
  if (TFileName::GetRelatifNameFromAbsoluteName(complet, relatif, nullptr) != 0)
    CopierNom(relatif, complet);
  // Names are compared whole: two long names that begin alike are two libraries.
  const std::string cherche = std::string("{KiV}") + relatif;
  const uint32_t nb = GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    if (GetEntree(id)->NomDeListe() == cherche) {
      Unlock();
      return id;
    }
  }
  Unlock();
  ElemBddListe entree;
  entree.IElemBddListe(file, kBddModeApplication, GetType());
  const uint32_t id = Ajouter(&entree);
  Unlock();
  return id;
}

uint32_t BddListe::EntreeVivanteNommee(const std::string& cherche) {
  uint32_t trouve = 0;
  const uint32_t nb = GetNbElem();
  for (uint32_t id = 1; id <= nb && trouve == 0; ++id) {
    ElemBddListe* e = GetEntree(id);
    if (!e->EstEffacable() && e->NomDeListe() == cherche) trouve = id;
  }
  Unlock();
  return trouve;
}

uint32_t BddListe::AddElem(const ElemBddListe& other) {
  ElemBddListe entree;
  entree.IElemBddListe(other);
  entree.SetQuoi(GetType());
  if (const uint32_t trouve = EntreeVivanteNommee(entree.NomDeListe())) return trouve;
  const uint32_t id = Ajouter(&entree);
  Unlock();
  return id;
}

BaseDD* BddListe::GetAccBase(uint32_t id) {
  if (id == 0 || id > GetNbElem()) return nullptr;
  // Loading reads other files only; this list's block does not move meanwhile.
  BaseDD* base = GetEntree(id)->GetBase();
  Unlock();
  return base;
}

// Outline: every entry in use is loaded again; for a missing library the user removes it (its
// placed elements are killed first when confirmed), relocates it, or stops the walk.
void BddListe::UpdateAll() {
  auto* base = static_cast<BaseDD*>(GetProprietaire());
  const uint32_t quoi = GetType();
  const uint32_t nb = GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBddListe* e = GetEntree(id);
    if (e->EstEffacable()) continue;
    const int16_t status = e->IElemBddListe(quoi);
    if (status != kFileNotFound) continue;
    const std::string nom = e->NomEtDossierMontres();
    Unlock();
    const uint32_t reponse = Question(kVueBddManquante, kMsgBddManquante, nom.c_str());
    if (reponse == FourCC("remo")) {
      uint32_t utilises = CompterUtilisations(base, id, quoi);
      if (utilises != 0 &&
          Question(kVueBddSupprimerUtilises, kMsgBddSupprimerUtilises) == FourCC("remo")) {
        uint32_t cle = id;
        base->DoToAll(quoi == kBddAcc2  ? RemoveAllAcc2D
                      : quoi == kBddHui ? RemoveAllHui
                                        : RemoveAllAcc,
                      &cle);
        base->CompacteListe();
        base->Unlock();
        base->Modified(1);
        if (PreferenceDoc* prefs =
                ServicesDocument::Actifs().PreferenceDuDocument(base->GetDocument())) {
          if (quoi == kBddAcc3 && prefs->fAcc3Param != nullptr)
            prefs->fAcc3Param->fAccessoire = EULong(0);
          else if (quoi == kBddHui && prefs->fHuiParam != nullptr)
            prefs->fHuiParam->fHuisserie = EULong(0);
          else if (quoi == kBddAcc2 && prefs->fAcc2Param != nullptr)
            prefs->fAcc2Param->fBibliotheque = EULong(0);
        }
        utilises = 0;
      }
      e = GetEntree(id);
      e->SetCompteur(static_cast<int32_t>(utilises));
      e->Effacer();
      Modified(1);
    } else if (reponse == FourCC("repl")) {
      e = GetEntree(id);
      char ancien[TFileName::kLgNom];
      e->GetFullName(ancien);
      e->SetBddListe();
      char nouveau[TFileName::kLgNom];
      e->GetFullName(nouveau);
      Unlock();
      Modified(1);
      uint32_t cle = id;
      if (std::strcmp(ancien, nouveau) != 0 && CompterUtilisations(base, id, quoi) != 0) {
        base->DoToAll(quoi == kBddAcc2  ? UpdateDLAcc2D
                      : quoi == kBddHui ? UpdateDLHui
                                        : UpdateDLAcc,
                      &cle);
        base->Modified(1);
      }
    } else {
      break;
    }
  }
  Unlock();
}

// Length and count first, checked against the bytes of the file; then each entry, which may open
// its library document (one level deeper). A missing library keeps its entry and is counted.
int16_t BddListe::ReadListe(TKivFile* file) {
  uint32_t longueur = 0;
  uint32_t nb = 0;
  int16_t status = file->Read(&longueur);
  status |= file->Read(&nb);
  if (status != 0) return status;
  const int64_t reste = file->OctetsRestants();
  if (reste < 0 || longueur < 4 || static_cast<int64_t>(longueur) - 4 > reste ||
      static_cast<uint64_t>(nb) * ElemBddListe::kTailleDisque != longueur - 4)
    return -1;

  Vider();
  const uint32_t quoi = GetType();
  for (uint32_t i = 0; i < nb; ++i) {
    ElemBddListe entree;
    entree.SetQuoi(quoi);
    status = entree.Read(file);
    if (status == 1) {
      if (!entree.EstEffacable()) {
        const int32_t niveau = gNiveauBuf != 0 ? 1 : 0;
        ++gElemBddListeNotFound[niveau];
        if (gBibliothequesManquantes.size() < kMaxBibliothequesManquantes)
          gBibliothequesManquantes.push_back({quoi, niveau, entree.NomEtDossierMontres()});
      }
      status = 0;
    }
    if (status != 0) break;
    if (Ajouter(&entree) == 0) {
      status = -1;
      break;
    }
    entree.OublierBase();
  }
  Unlock();
  Modified(0);
  return status;
}

std::string NomMontre(ElemListe* record, Liste* liste) {
  if (record == nullptr) return {};
  auto* entree = dynamic_cast<ElemBddListe*>(record);
  if (entree == nullptr) {
    char nom[kTailleNomListe] = {};
    record->GetName(nom);
    return nom;
  }
  if (entree->EstEffacable()) return gElemBddListeUnusedStr;
  const std::filesystem::path chemin = entree->CheminFichier();
  if (chemin.empty()) return platform::colonNameForDisplay(entree->NomDeListe());
  std::string montre = platform::fileNameForDisplay(chemin);
  auto* bdd = dynamic_cast<BddListe*>(liste);
  if (bdd == nullptr) return montre;
  // The other live entries whose file bears the same name; one naming the very same file is not
  // told apart from it.
  // The list is left locked as it was found (the caller's record lives in its block).
  std::vector<std::filesystem::path> homonymes;
  const bool verrouillee = bdd->IsLocked();
  const uint32_t nb = bdd->GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBddListe* autre = bdd->GetEntree(id);
    if (autre == entree || autre->EstEffacable()) continue;
    const std::filesystem::path sien = autre->CheminFichier();
    if (sien.filename() == chemin.filename() && sien != chemin) homonymes.push_back(sien);
  }
  if (!verrouillee) bdd->Unlock();
  const std::string dossiers = platform::distinguishingFolders(chemin, homonymes);
  if (!dossiers.empty())
    montre += " " + platform::shownName("\u2014") + " " + platform::shownName(dossiers);
  return montre;
}

// =============================================================================================
// The table of long names

PorteeNomsLongs::PorteeNomsLongs(NomsLongs* table) : fAvant(gNomsLongs) { gNomsLongs = table; }

PorteeNomsLongs::~PorteeNomsLongs() { gNomsLongs = fAvant; }

NomsLongs* PorteeNomsLongs::Courante() { return gNomsLongs; }

NomsLongs NomsLongsAEcrire(BaseDD& base, TKivFile* file) {
  NomsLongs noms;
  for (BddListe* l : {base.GetAcc3Liste(), base.GetHuiListe(), base.GetAcc2Liste()}) {
    if (l == nullptr) continue;
    const bool verrouillee = l->IsLocked();
    const uint32_t nb = l->GetNbElem();
    for (uint32_t id = 1; id <= nb; ++id) {
      const std::string exact = l->GetEntree(id)->NomAEcrire(file);
      if (ElemBddListe::NomLong(exact) && std::find(noms.begin(), noms.end(), exact) == noms.end())
        noms.push_back(exact);
    }
    if (!verrouillee) l->Unlock();
  }
  return noms;
}

int16_t EcrireNomsLongs(TKivFile* file, const NomsLongs& noms) {
  if (noms.empty()) return 0;
  int64_t taille = 0;
  TailleNomsLongs(noms, taille);
  const uint32_t tag = kTagNomsLongs;
  const auto longueur = static_cast<uint32_t>(taille - 8);
  const auto nb = static_cast<uint32_t>(noms.size());
  int16_t status = file->Write(&tag);
  status |= file->Write(&longueur);
  status |= file->Write(&nb);
  for (const std::string& nom : noms) {
    const auto n = static_cast<uint32_t>(nom.size());
    status |= file->Write(&n);
    int32_t octets = static_cast<int32_t>(n);
    status |= file->Write(nom.data(), &octets);
  }
  return status;
}

void TailleNomsLongs(const NomsLongs& noms, int64_t& size) {
  if (noms.empty()) return;
  size += 4 + 4 + 4;
  for (const std::string& nom : noms) size += 4 + static_cast<int64_t>(nom.size());
}

int16_t LireNomsLongs(TKivFile* file) {
  uint32_t longueur = 0;
  int16_t status = file->Read(&longueur);
  if (status != 0) return status;
  if (static_cast<int64_t>(longueur) > file->OctetsRestants()) return -1;
  std::vector<char> corps(longueur);
  int32_t lus = static_cast<int32_t>(longueur);
  if (longueur != 0) status = file->Read(corps.data(), &lus);
  if (status != 0 || lus != static_cast<int32_t>(longueur)) return status != 0 ? status : -1;

  NomsLongs* table = PorteeNomsLongs::Courante();
  if (table == nullptr) return 0;
  table->clear();
  size_t pos = 0;
  auto mot = [&](uint32_t& v) {
    if (corps.size() - pos < 4) return false;
    v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(corps[pos + i])) << (8 * i);
    pos += 4;
    return true;
  };
  uint32_t nb = 0;
  bool bon = mot(nb) && nb <= (corps.size() - pos) / 4;
  NomsLongs noms;
  for (uint32_t i = 0; bon && i < nb; ++i) {
    uint32_t n = 0;
    bon = mot(n) && n != 0 && n < static_cast<uint32_t>(TFileName::kLgNom) && n <= corps.size() - pos;
    if (!bon) break;
    std::string nom(corps.data() + pos, n);
    pos += n;
    bon = nom.find('\0') == std::string::npos;
    noms.push_back(std::move(nom));
  }
  if (bon && pos == corps.size()) *table = std::move(noms);
  return 0;
}
