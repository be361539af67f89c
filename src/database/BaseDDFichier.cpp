// The native document of a database: the environment header record, the annex parameters, the list
// chunks and the element chunk written in their fixed order and read back by tag, every length and
// count from the file checked against the bytes present; the safe save and library documents.
#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "database/BaseDD.h"
#include "database/BddListe.h"
#include "database/ECalque.h"
#include "database/ElemBase.h"
#include "database/ElemCoupe.h"
#include "database/ElemD.h"
#include "database/ElemTypes.h"
#include "database/EnvironnementTrv.h"
#include "database/FichierKiV.h"
#include "database/Groupe.h"
#include "database/Historique.h"
#include "database/LectureBibliotheques.h"
#include "database/ServicesDocument.h"
#include "database/StyleCotation.h"
#include "database/StyleHachure.h"
#include "database/StyleTexte.h"
#include "foundation/BDate.h"
#include "foundation/ELBDD.h"
#include "foundation/EcritureSure.h"
#include "foundation/FileArchive.h"
#include "foundation/FourCC.h"
#include "foundation/Messages.h"
#include "foundation/TFileName.h"
#include "foundation/TextHelpers.h"
#include "hiddenline/Equipe.h"
#include "hiddenline/PasseVisible.h"
#include "params/PreferenceApp.h"
#include "params/PreferenceDoc.h"
#include "platform/FileAccess.h"
#include "platform/Files.h"

FileEntete gFileEntete;
int32_t gNiveau = 0;
int32_t gNiveauMax = 0;
int32_t gAccessoireNotFound[2] = {0, 0};
int32_t gHuisserieNotFound[2] = {0, 0};
int32_t gAccessoire2NotFound[2] = {0, 0};

void ResetNiveauxBibliotheques() {
  gNiveau = gNiveauMax = gNiveauBuf = 0;
  for (int i = 0; i < 2; ++i)
    gElemBddListeNotFound[i] = gAccessoireNotFound[i] = gHuisserieNotFound[i] =
        gAccessoire2NotFound[i] = 0;
  gBibliothequesManquantes.clear();
}

namespace {

constexpr uint32_t kTagKF01 = FourCC("KF01");
constexpr uint32_t kTagFINI = FourCC("FINI");
constexpr uint32_t kTagDATA = FourCC("DATA");
constexpr int32_t kTailleAnnexeFixe = 218;
constexpr int32_t kNbCameras = 7;

// Selectors of the 25 environment answers, in stored order.
enum : int {
  kRepMach,
  kRepSysv,
  kRepSysu,
  kRepSysa,
  kRepCput,
  kRepCpuf,
  kRepOs,
  kRepRam,
  kRepLram,
  kRepRom,
  kRepRomv,
  kRepPclk,
  kRepHrad,
  kRepAppl1,
  kRepSrad,
  kRepAppl2,
  kRepLcns,
  kRepHdwr,
  kRepFsm,
  kRepAddr,
  kRepAlis,
  kRepGrfx,
  kRepQd,
  kRepQ3v,
  kRepFont,
};

int32_t Sature32(uint64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

// The four characters of a code, for the text report.
std::string Caracteres(uint32_t code) {
  std::string s(4, ' ');
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((code >> (24 - 8 * i)) & 0xFF);
    s[static_cast<size_t>(i)] = c != 0 ? c : ' ';
  }
  return s;
}

// A chunk body of `longueur` bytes taken whole from the file after checking that it is there;
// the body is then read from memory, so that no reader can run past the chunk's end.
int16_t LireCorps(TKivFile* file, uint32_t longueur, TamponLecture& tampon, uint8_t*& octets) {
  if (static_cast<int64_t>(longueur) > file->OctetsRestants()) return -1;
  octets = tampon.Reserver(longueur);
  if (octets == nullptr) return -1;
  if (longueur == 0) return 0;
  int32_t lus = static_cast<int32_t>(longueur);
  const int16_t status = file->Read(octets, &lus);
  if (status != 0) return status;
  return lus == static_cast<int32_t>(longueur) ? 0 : -1;
}

// The elements' chunk read a window at a time: the window holds whole records, read from memory
// inside their bounds as a body taken whole is, without taking as much memory as the chunk (tens
// of megabytes that a document's first opening would take fresh from the system, beside its
// records). Positions are the chunk's own, from its first byte.
class FenetreChunk {
 public:
  // Windows of this size, or of a record's size when one is longer.
  static constexpr uint32_t kTaille = uint32_t{1} << 20;

  FenetreChunk(TKivFile* file, uint32_t longueur) : fFile(file), fLongueur(longueur) {}

  // Checks that the chunk's bytes are in the file; the window then starts at the chunk's start.
  int16_t Ouvrir() {
    if (static_cast<int64_t>(fLongueur) > fFile->OctetsRestants()) return -1;
    if (fFile->GetDataMark(fDebutFichier) != 0) return -1;
    return Charger(0, 0);
  }
  // Makes sure that the chunk's bytes from `debut`, where the view's mark is, to `fin` are in the
  // window (a new window then starts at `debut`); false when they are not in the chunk or cannot
  // be read.
  bool Contenir(uint32_t debut, uint32_t fin) {
    if (fin > fLongueur || debut > fin) return false;
    if (debut >= fOrigine && fin <= fOrigine + fTaille) return true;
    return Charger(debut, fin - debut) == 0;
  }
  // The chunk's position of the view's mark.
  uint32_t Position() {
    int32_t mark = 0;
    fCorps.GetDataMark(mark);
    return fOrigine + static_cast<uint32_t>(mark);
  }
  // A position of the chunk as a mark of the view (within the window).
  int32_t EnVue(uint32_t position) const { return static_cast<int32_t>(position - fOrigine); }
  TKivFile& Corps() { return fCorps; }
  // Leaves the file at the chunk's end.
  int16_t Fermer() {
    return fFile->SetDataMark(fDebutFichier + static_cast<int32_t>(fLongueur), kMarkFromStart);
  }

 private:
  // The window from `debut`, at least `besoin` bytes long.
  int16_t Charger(uint32_t debut, uint32_t besoin) {
    const uint32_t n = std::min(fLongueur - debut, std::max(kTaille, besoin));
    uint8_t* octets = fTampon.Reserver(std::max<uint32_t>(n, 1));
    if (octets == nullptr) return -1;
    if (fFile->SetDataMark(fDebutFichier + static_cast<int32_t>(debut), kMarkFromStart) != 0)
      return -1;
    int32_t lus = static_cast<int32_t>(n);
    if (n != 0 && (fFile->Read(octets, &lus) != 0 || lus != static_cast<int32_t>(n))) return -1;
    fOrigine = debut;
    fTaille = n;
    fCorps.SpecifyMemory(octets, n);
    fCorps.SetColorFormat(fFile->GetColorFormat());
    return fCorps.OpenDataFork(kPermRead);
  }

  TKivFile* fFile;
  uint32_t fLongueur;
  int32_t fDebutFichier = 0;
  uint32_t fOrigine = 0;  // the chunk's position of the window's first byte
  uint32_t fTaille = 0;
  TamponLecture fTampon;
  TKivFile fCorps;
};

// Skips the chunk body whose length follows the tag.
int16_t SauterChunk(TKivFile* file) {
  uint32_t longueur = 0;
  int16_t status = file->Read(&longueur);
  if (status != 0) return status;
  if (static_cast<int64_t>(longueur) > file->OctetsRestants()) return -1;
  return file->SetDataMark(static_cast<int32_t>(longueur), kMarkFromMark);
}

// Runs a list chunk's own reader (the tag has been read), then leaves the file at the chunk's end
// whatever the reader took. An absent list skips the chunk.
template <class F>
int16_t LireChunkListe(TKivFile* file, bool present, F lire) {
  if (!present) return SauterChunk(file);
  int32_t debut = 0;
  uint32_t longueur = 0;
  int16_t status = file->GetDataMark(debut);
  status |= file->Read(&longueur);
  if (status != 0) return status;
  if (static_cast<int64_t>(longueur) > file->OctetsRestants()) return -1;
  status = file->SetDataMark(debut, kMarkFromStart);
  if (status != 0) return status;
  status = lire();
  if (status != 0) return status;
  return file->SetDataMark(debut + 4 + static_cast<int32_t>(longueur), kMarkFromStart);
}

PreferenceDoc* PrefsDe(BaseDD& base) {
  return ServicesDocument::Actifs().PreferenceDuDocument(base.GetDocument());
}

// A library list chunk with the nesting counters of its kind.
int16_t LireBibliotheques(TKivFile* file, Liste* liste, int32_t* compteurs) {
  auto* bdd = dynamic_cast<BddListe*>(liste);
  const int32_t bufAvant = gNiveauBuf;
  ++gNiveau;
  gNiveauMax = std::max(gNiveauMax, gNiveau);
  const int32_t slot = std::min<int32_t>(1, gNiveau - 1);
  gNiveauBuf = slot;
  // The list counts into a counter of its own: a library read meanwhile (one level deeper, maybe
  // of another kind) adds its own count to its kind and leaves this one alone.
  const int32_t enCours = gElemBddListeNotFound[slot];
  gElemBddListeNotFound[slot] = 0;
  const int16_t status = LireChunkListe(file, bdd != nullptr, [&] { return bdd->ReadListe(file); });
  compteurs[slot] += gElemBddListeNotFound[slot];
  gElemBddListeNotFound[slot] = enCours;
  gNiveauBuf = bufAvant;
  --gNiveau;
  return status;
}

}  // namespace

// =============================================================================================
// FileEntete

FileEntete::FileEntete()
    : fDate{}, fPlateforme(FourCC("LNX ")), fNumero(3), fReponses{}, fReserve{} {}

void FileEntete::IFileEntete() {
  std::memset(fDate, 0, sizeof fDate);
  std::snprintf(fDate, sizeof fDate, "%s", __DATE__);
  fPlateforme = FourCC("LNX ");
  fNumero = 3;
  fReserve[0] = fReserve[1] = 0;
  // This platform has no environment query; what is plainly known about the machine is given.
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page = sysconf(_SC_PAGESIZE);
  if (pages > 0 && page > 0) {
    const int32_t ram = Sature32(static_cast<uint64_t>(pages) * static_cast<uint64_t>(page));
    fReponses[kRepRam] = ram;
    fReponses[kRepLram] = ram;
  }
}

// The date text padded with zeros, the count of longs that follow, then the longs from the format
// number on. A reader drops the date, refuses a count out of reach (-1), keeps the format number,
// skips the other longs by the count, and gives the file its colour format.
template <class Archive>
void FileEntete::Transfer(Archive& ar) {
  char date[kTailleDate + 1] = {};
  if constexpr (Archive::kWriting) {
    std::memcpy(date, fDate, kTailleDate);
    CompleterChaine(date, kTailleDate, 0);
  }
  ar.Bytes(date, kTailleDate);
  int32_t nb = 3 + kNbReponses;
  ar(nb);
  if constexpr (!Archive::kReading) {
    ar(fNumero, fReponses, fReserve);
  } else {
    if (ar.Status() != 0) return;
    if (nb < 1 || static_cast<int64_t>(nb) * 4 > ar.File()->OctetsRestants()) return ar.Join(-1);
    ar(fNumero);
    for (int32_t i = 1; i < nb && ar.Status() == 0; ++i) {
      int32_t ignore = 0;
      ar(ignore);
    }
    ar.File()->SetColorFormat(fNumero);
  }
}

int16_t FileEntete::Write(TKivFile* file) { return WriteFields(*this, file); }

int16_t FileEntete::Read(TKivFile* file) { return ReadFields(*this, file); }

void FileEntete::DoNeedDiskSpace(int32_t& size) const { SizeFields(*this, size); }

void FileEntete::WriteTexte() const {
  FILE* f = fopenTextInPrefDir("KIV_ENV.txt", "w");
  if (f == nullptr) return;
  const int32_t* r = fReponses;
  auto hex = [&](const char* label, int i) {
    std::fprintf(f, "%s : 0x%8" PRIX32 "\n", label, static_cast<uint32_t>(r[i]));
  };
  char date[kTailleDate + 1] = {};
  std::memcpy(date, fDate, kTailleDate);
  std::fprintf(f, "//Session : %s\n\n", DateAndTimeStr());
  std::fprintf(f, "Date version    : %s\n", date);
  std::fprintf(f, "KiV Version     : %4s\n", Caracteres(fPlateforme).c_str());
  std::fprintf(f, "KiV Numero      : %" PRId32 "\n\n", fNumero);
  std::fprintf(f, "RAM Total       : %" PRId32 " M\n", r[kRepLram] / 1048576);
  std::fprintf(f, "RAM physique    : %" PRId32 " M\n", r[kRepRam] / 1048576);
  std::fprintf(f, "ROM             : %" PRId32 " K\n", r[kRepRom] / 1024);
  std::fprintf(f, "Rom version     : 0x%8" PRIX32 "\n\n", static_cast<uint32_t>(r[kRepRomv]));
  std::fprintf(f, "Horloge         : %" PRId32 " MHz\n", r[kRepPclk] / 1000000);
  hex("Type machine   ", kRepMach);
  hex("Syst version   ", kRepSysv);
  hex("Syst update    ", kRepSysu);
  struct utsname nom;
  char label[16];
  std::snprintf(label, sizeof label, "Syst %-10.10s", uname(&nom) == 0 ? nom.machine : "?");
  hex(label, kRepSysa);
  hex("CPU type       ", kRepCput);
  std::fprintf(f, "CPU familly     : 0x%8" PRIX32 "\n\n", static_cast<uint32_t>(r[kRepCpuf]));
  std::fprintf(f, "Vendeur Hard    : %4s\n",
               Caracteres(static_cast<uint32_t>(r[kRepHrad])).c_str());
  std::fprintf(f, "Vendeur Hard    : %4s\n",
               Caracteres(static_cast<uint32_t>(r[kRepAppl1])).c_str());
  std::fprintf(f, "Vendeur Soft    : %4s\n",
               Caracteres(static_cast<uint32_t>(r[kRepSrad])).c_str());
  std::fprintf(f, "Vendeur Soft    : %4s\n",
               Caracteres(static_cast<uint32_t>(r[kRepAppl2])).c_str());
  std::fprintf(f, "Vendeur Soft    : %4s\n\n",
               Caracteres(static_cast<uint32_t>(r[kRepLcns])).c_str());
  hex("HardwareAttr   ", kRepHdwr);
  hex("FSMVersion     ", kRepFsm);
  hex("AddressingMo   ", kRepAddr);
  hex("AliasMgrAttr   ", kRepAlis);
  hex("OSAttr         ", kRepOs);
  hex("GraphicsVersi  ", kRepGrfx);
  hex("QuickdrawVers  ", kRepQd);
  std::fprintf(f, "QD3DVersion     : 0x%8" PRIx32 "\n", static_cast<uint32_t>(r[kRepQ3v]));
  std::fprintf(f, "Font            : 0x%8" PRIx32 "\n", static_cast<uint32_t>(r[kRepFont]));
  std::fclose(f);
}

// =============================================================================================
// Writing

void DoNeedDiskSpaceAnnexParam(BaseDD& base, int32_t& size) {
  size += kTailleAnnexeFixe;
  if (PreferenceDoc* prefs = PrefsDe(base)) prefs->DoNeedDiskSpaceParam(size);
  base.GetMiseEnPage().DoNeedDiskSpace(size);
}

namespace {

// The annex's settings ahead of the view state: the forced colour, the background, the box, the
// print origin and scale.
int16_t EcrireReglagesAvant(BaseDD& base, TKivFile* file) {
  uint32_t couleur = 0;
  const uint8_t forcee = base.GetCouleurForcee(&couleur);
  int16_t status = file->Write(&forcee);
  status |= file->Write(&couleur);
  const uint32_t fond = base.GetCouleurFondGL();
  status |= file->Write(&fond);
  XPoint3 min;
  XPoint3 max;
  base.GetBoite(&min, &max);
  status |= file->Write(&min);
  status |= file->Write(&max);
  const uint8_t boite = base.GetBoiteVisible();
  status |= file->Write(&boite);
  const double x = base.GetOrigineImpX().Get();
  const double y = base.GetOrigineImpY().Get();
  const double echelle = base.GetEchelleImp().Get();
  status |= file->Write(&x);
  status |= file->Write(&y);
  status |= file->Write(&echelle);
  return status;
}

// The view state: the camera slot, the camera, the working plane.
int16_t EcrireEtatVue(BaseDD& base, TKivFile* file) {
  const int32_t camera = base.GetIndexPhoto();
  int16_t status = file->Write(&camera);
  status |= base.GetPhoto().Write(file);
  XPoint3 origine;
  XVecteur3 normale;
  base.GetPlanTravail(&origine, &normale);
  status |= file->Write(&origine);
  status |= file->Write(&normale);
  return status;
}

// The document's parameter blocks with their length, then the page set-up.
int16_t EcrireReglagesApres(BaseDD& base, TKivFile* file) {
  PreferenceDoc* prefs = PrefsDe(base);
  int32_t longueur = 0;
  if (prefs != nullptr) prefs->DoNeedDiskSpaceParam(longueur);
  int16_t status = file->Write(&longueur);
  if (prefs != nullptr) status |= prefs->WriteParam(file);
  // The page set-up last, after the parameter blocks, where a reader that does not know it stops.
  status |= base.GetMiseEnPage().Write(file);
  return status;
}

}  // namespace

int16_t WriteAnnexParam(BaseDD& base, TKivFile* file) {
  const uint32_t unite = base.GetUniteLongeurIndex();
  int16_t status = file->Write(&unite);
  // The document's unit becomes the unit of every length value for the rest of the save
  // (WriteKiVFile gives the unit in use before back at its end).
  base.SetUniteLongeur(unite);
  if (status == 0 && base.GetUniteLongeur() != nullptr) ELBDD::SetUnit(base.GetUniteLongeur());
  status |= EcrireReglagesAvant(base, file);
  status |= EcrireEtatVue(base, file);
  const int32_t commande = base.GetCommandeActive();
  status |= file->Write(&commande);
  status |= EcrireReglagesApres(base, file);
  return status;
}

namespace {

// The lists of the file's body, in their stored order.
std::array<Liste*, 11> ListesDuFichier(BaseDD& base) {
  return {base.GetListeEnvTrv(),   base.GetCoupeListe(),    base.GetAcc3Liste(),
          base.GetHuiListe(),      base.GetAcc2Liste(),     base.GetListeCalque(),
          base.GetListeStyleTxt(), base.GetListeStyleCot(), base.GetReglageCalque(),
          base.GetDrawingListe(),  base.GetListeHachure()};
}

// Each element's size on disk, its histories included, handed to `ajouter`.
template <class F>
void TaillesElements(BaseDD& base, F ajouter) {
  const bool verrouillee = base.IsLocked();
  const uint32_t nb = base.GetNbElem();
  for (uint32_t id = 1; id <= nb; ++id) {
    ElemBase* e = base.GetElemBase(id);
    int32_t size = 0;
    e->DoNeedDiskSpace(size);
    e->DoNeedDiskSpaceHistoriques(size);
    ajouter(size);
  }
  if (!verrouillee) base.Unlock();
}

}  // namespace

void DoNeedDataDiskSpace(BaseDD& base, int32_t& size) {
  size += 12;
  TaillesElements(base, [&size](int32_t n) { size += n; });
}

void DoNeedDiskListesSpace(BaseDD& base, int32_t& size) {
  int64_t noms = 0;
  TailleNomsLongs(NomsLongsAEcrire(base, nullptr), noms);
  size += static_cast<int32_t>(noms);
  for (Liste* l : ListesDuFichier(base))
    if (l != nullptr) l->DoNeedDiskSpace(size);
  DoNeedDataDiskSpace(base, size);
  size += 4;
}

void DoNeedDiskSpaceFichier(BaseDD& base, int32_t& size) {
  gFileEntete.DoNeedDiskSpace(size);
  DoNeedDiskListesSpace(base, size);
}

namespace {

// Whether a save writes the annex chunk: unless the application's preferences say otherwise.
bool AnnexeEcrite() { return gPref == nullptr || gPref->fSauveSansParam == 0; }

}  // namespace

// The sizes above are summed in 32 bits, as the file's lengths are: this sum, record by record in
// 64 bits, tells a document whose file they could not describe. It counts every byte WriteKiVFile
// writes: the 'KF01' chunk with its head, the annex chunk when it is written, the lists, the
// elements and the end tag.
int64_t TailleDocument64(BaseDD& base) {
  int32_t entete = 0;
  gFileEntete.DoNeedDiskSpace(entete);
  int64_t total = 8 + entete + 12 + 4;  // the 'KF01' head, the data chunk's head and the end tag
  if (AnnexeEcrite()) {
    int32_t annexe = 0;
    DoNeedDiskSpaceAnnexParam(base, annexe);
    total += 8 + int64_t{annexe};
  }
  TailleNomsLongs(NomsLongsAEcrire(base, nullptr), total);
  for (Liste* l : ListesDuFichier(base)) {
    int32_t size = 0;
    if (l != nullptr) l->DoNeedDiskSpace(size);
    total += size;
  }
  TaillesElements(base, [&total](int32_t n) { total += n; });
  return total;
}

namespace {

// The flag word as the document keeps it. The bits that tell of the session are the screen's, not
// the document's: the selection and the selection tools' marks are written off; the box and the
// display lists as to be made anew, as a read leaves them; a shown element as inside the view and
// in the current drawing, as a read puts it; an element that is never shown as the first drawing
// after a read leaves it (inside the view when it hangs on another element, outside otherwise).
// So whatever was done on the screen before a save (a zoom, the OpenGL view, a selection, a
// deletion not yet drawn), the element is written as a read and a save give it back.
uint32_t DrapeauxDuFichier(const ElemBase& e) {
  uint32_t f = e.GetFlag() & ~(kElemSelect | kElemMarqueSelection | kElemMarqueLien);
  f |= kElemModifie;
  if ((f & kElemVivant) != 0) {
    f |= kElemDansClip | kElemDessinCourant;
  } else if ((f & kElemTardif) != 0 || e.GetIDPere() != 0 || e.GetIDMere() != 0) {
    f |= kElemDansClip;
  } else {
    f &= ~kElemDansClip;
  }
  return f;
}

}  // namespace

namespace {

// One element's record as the file holds it, with the flags a read gives back.
int16_t EcrireElement(ElemBase& e, TKivFile* file) {
  return e.WriteElemBaseFlag(file, DrapeauxDuFichier(e));
}

// The digest's step over a run of bytes: eight bytes at a time, the rest one by one.
uint64_t Melanger(uint64_t h, const uint8_t* octets, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t mot;
    std::memcpy(&mot, octets + i, sizeof mot);
    h = (h ^ mot) * 0x9e3779b97f4a7c15ull;
    h ^= h >> 32;
  }
  for (; i < n; ++i) h = (h ^ octets[i]) * 0x100000001b3ull;
  return h;
}

// The database whose digest this thread is taking: its element records are summed on the
// engine's threads (EmpreinteElements) rather than written one after the other.
thread_local const BaseDD* tBaseEmpreinte = nullptr;

// Elements in a share of the digest's work.
constexpr uint32_t kElementsParPart = 512;

// Where one thread writes the records of its shares: a memory file opened by the calling thread
// (its buffer comes from the application's memory, which only that thread may take from or give
// back), and the bytes it fills; kept from one digest to the next. Each on cache lines of its
// own: the file's position moves at every field written.
struct alignas(64) Ecritoire {
  std::vector<uint8_t> octets;
  TKivFile fichier;
  bool ouvert = false;
};

// The records of elements [debut, fin] written on `e` and summed; false, nothing written, for a
// share holding a placed drawing when not on the calling thread: such a record writes its
// drawing's database through what the writer of a whole document holds for it (the long names of
// its libraries, the length unit), and is written by the calling thread, as a save would.
bool SommerPart(BaseDD& base, uint32_t debut, uint32_t fin, bool appelant, Ecritoire& e,
                uint64_t& somme, int16_t& status) {
  if (!e.ouvert) return false;
  if (!appelant)
    for (uint32_t id = debut; id <= fin; ++id)
      if (static_cast<ElemBase*>(base.GetElementFast(id))->GetType() == kTypeAccessoire2D)
        return false;
  // The share's bytes alone: the room of the one before is used again, still in the cache. The
  // status is gathered here and given once: the shares' statuses lie side by side, and a thread
  // writing its own at every record would take their cache line from the others each time.
  int16_t etat = e.fichier.SetDataLength(0);
  for (uint32_t id = debut; id <= fin; ++id)
    etat |= EcrireElement(*static_cast<ElemBase*>(base.GetElementFast(id)), &e.fichier);
  etat |= e.fichier.Flush();
  const size_t n = e.octets.size();
  somme = Melanger(0xcbf29ce484222325ull ^ n, e.octets.data(), n);
  status |= etat;
  return true;
}

// In place of the element records, one sum of each share's records, in the order of the shares:
// the same document gives the same sums whatever the threads, and any record that differs changes
// its share's. The shares are taken in turn by the engine's kept threads and the calling thread;
// a share a thread could not write (its room refused, a placed drawing in it) is written by the
// calling thread after.
int16_t EmpreinteElements(BaseDD& base, TKivFile* file) {
  const uint32_t nb = base.GetNbElem();
  if (nb == 0) return 0;
  base.GetElemBase(1);  // the block held where it is while the threads read it
  const uint32_t parts = (nb + kElementsParPart - 1) / kElementsParPart;
  std::vector<uint64_t> sommes(parts, 0);
  std::vector<int16_t> etats(parts, 0);
  std::unique_ptr<std::atomic<bool>[]> faites(new std::atomic<bool>[parts]);
  for (uint32_t t = 0; t < parts; ++t) faites[t] = false;
  // Each thread's bytes, kept from one digest to the next (fresh room costs its pages each time).
  thread_local std::vector<std::unique_ptr<Ecritoire>> tEcritoires;
  std::vector<std::unique_ptr<Ecritoire>>& ecritoires = tEcritoires;  // the calling thread's
  const int32_t fils = NbFils(0, parts);
  while (ecritoires.size() < static_cast<size_t>(fils))
    ecritoires.push_back(std::make_unique<Ecritoire>());
  // Opened once and kept open, emptied at each digest: a buffer taken and given back each time
  // would cost its pages again (the system clears each page it gives).
  for (int32_t f = 0; f < fils; ++f) {
    Ecritoire& e = *ecritoires[static_cast<size_t>(f)];
    if (e.ouvert && e.fichier.SetDataLength(0) == 0) continue;
    e.fichier.CloseDataFork();
    e.octets.clear();
    e.fichier.SpecifyMemory(&e.octets);
    e.ouvert = e.fichier.OpenDataFork(kPermReadWrite) == 0;
  }
  // Share t on e: its records written and summed; false when left to the calling thread.
  const auto sommer = [&](uint32_t t, bool appelant, Ecritoire& e) {
    const uint32_t debut = t * kElementsParPart + 1;
    return SommerPart(base, debut, std::min(nb, debut + kElementsParPart - 1), appelant, e,
                      sommes[t], etats[t]);
  };
  std::atomic<uint32_t> prochaine{0};
  const auto travail = [&](int32_t f) {
    for (uint32_t t; (t = prochaine.fetch_add(1, std::memory_order_relaxed)) < parts;) {
      try {
        if (sommer(t, false, *ecritoires[static_cast<size_t>(f)]))
          faites[t].store(true, std::memory_order_relaxed);
      } catch (...) {
      }
    }
  };
  {
    PriseEquipe equipe;
    const std::function<void(int32_t)> autres = [&](int32_t f) { travail(f + 1); };
    const bool lancee = fils > 1 && equipe.Lance(fils - 1, autres);
    travail(0);
    if (lancee && !equipe.AttendEveille(std::chrono::microseconds(500)))
      while (!equipe.Attend(std::chrono::milliseconds(10))) {
      }
  }
  int16_t status = 0;
  for (uint32_t t = 0; t < parts; ++t) {
    if (!faites[t].load(std::memory_order_relaxed)) {
      etats[t] = 0;
      if (!sommer(t, true, *ecritoires[0])) etats[t] = kFileParamError;
    }
    status |= etats[t];
    int32_t huit = sizeof sommes[t];
    status |= file->Write(&sommes[t], &huit);
  }
  base.Unlock();
  return status;
}

}  // namespace

int16_t WriteListeElements(BaseDD& base, TKivFile* file, uint32_t tag) {
  const uint32_t nb = base.GetNbElem();
  int16_t status = file->Write(&tag);
  // For the digest the chunk's length is left out: it is the sum of the records' sizes, and each
  // share's sum takes the count of the bytes its records wrote.
  if (tBaseEmpreinte == &base) {
    status |= file->Write(&nb);
    return status | EmpreinteElements(base, file);
  }
  int32_t taille = 0;
  DoNeedDataDiskSpace(base, taille);
  const uint32_t longueur = static_cast<uint32_t>(taille - 8);
  status |= file->Write(&longueur);
  status |= file->Write(&nb);
  for (uint32_t id = 1; id <= nb; ++id) status |= EcrireElement(*base.GetElemBase(id), file);
  base.Unlock();
  return status;
}

int16_t WriteListes(BaseDD& base, TKivFile* file) {
  struct Chunk {
    Liste* liste;
    uint32_t tag;
  };
  const Chunk chunks[] = {
      {base.GetListeEnvTrv(), FourCC("ENV1")},   {base.GetCoupeListe(), FourCC("CUT2")},
      {base.GetAcc3Liste(), FourCC("ACC1")},     {base.GetHuiListe(), FourCC("HUI1")},
      {base.GetAcc2Liste(), FourCC("AC21")},     {base.GetListeCalque(), FourCC("CAL1")},
      {base.GetListeStyleTxt(), FourCC("STX1")}, {base.GetListeStyleCot(), FourCC("SCO1")},
      {base.GetReglageCalque(), FourCC("RCAL")}, {base.GetDrawingListe(), FourCC("DLS5")},
      {base.GetListeHachure(), FourCC("HAC1")},
  };
  // The long names of library entries go ahead of the lists, which refer to them.
  NomsLongs noms = NomsLongsAEcrire(base, file);
  const PorteeNomsLongs portee(&noms);
  int16_t status = EcrireNomsLongs(file, noms);
  for (const Chunk& c : chunks)
    if (c.liste != nullptr) status |= c.liste->WriteListe(file, c.tag);
  status |= WriteListeElements(base, file, kTagDATA);
  const uint32_t fini = kTagFINI;
  status |= file->Write(&fini);
  return status;
}

int16_t WriteListePref(BaseDD& base, TKivFile* file) {
  int16_t status = 0;
  if (Liste* l = base.GetListeStyleTxt()) status |= l->WriteListe(file, FourCC("STX1"));
  if (Liste* l = base.GetListeStyleCot()) status |= l->WriteListe(file, FourCC("SCO1"));
  if (Liste* l = base.GetListeHachure()) status |= l->WriteListe(file, FourCC("HAC1"));
  const uint32_t fini = kTagFINI;
  status |= file->Write(&fini);
  return status;
}

// Every transfer counts: the database is marked saved only when the whole stream was written.
int16_t WriteKiVFile(BaseDD& base, TKivFile* file, bool saved) {
  const uint32_t tag = kTagKF01;
  const int32_t longueur = kTailleFileEntete;
  int16_t status = file->Write(&tag);
  status |= file->Write(&longueur);
  // The document's unit is the unit of every length value while it is written (WriteAnnexParam);
  // the unit in use before comes back at the end, so that a document saved behind another (a close
  // at Quit) leaves the lengths of the one in front shown in that one's unit.
  Unite avant;
  avant = *ELBDD::GetUnit();
  struct Retour {
    const Unite& unite;
    ~Retour() { ELBDD::SetUnit(&unite); }
  } retour{avant};
  // The header record is the program's own, filled when it started; one left empty (the reading
  // of another file may have cleared it) is filled for this save, so no document carries an empty
  // record. The body is always written in format 3.
  FileEntete entete = gFileEntete;
  if (entete.fDate[0] == '\0') entete.IFileEntete();
  entete.fNumero = 3;
  status |= entete.Write(file);
  if (AnnexeEcrite()) {
    const uint32_t prm = FourCC("PRM8");
    int32_t annexe = 0;
    DoNeedDiskSpaceAnnexParam(base, annexe);
    status |= file->Write(&prm);
    status |= file->Write(&annexe);
    status |= WriteAnnexParam(base, file);
  }
  status |= WriteListes(base, file);
  if (status == 0 && saved) base.Modified(0);
  return status;
}

uint64_t EmpreinteDocument(BaseDD& base) {
  // The bytes go into a buffer kept from one digest to the next: fresh memory for each would cost
  // more than the writing itself (its pages cleared by the system, the vector grown and copied).
  thread_local std::vector<uint8_t> octets;
  octets.clear();
  TKivFile memoire;
  memoire.SpecifyMemory(&octets);
  if (memoire.OpenDataFork(kPermReadWrite) != 0) return 0;
  // The element records, most of a document, are summed on the engine's threads.
  const BaseDD* avant = std::exchange(tBaseEmpreinte, &base);
  const int16_t status = WriteKiVFile(base, &memoire, false);
  tBaseEmpreinte = avant;
  memoire.CloseDataFork();
  if (status != 0) return 0;
  // Eight bytes a step: the digest runs after every event, over the whole document.
  const uint64_t h = Melanger(0xcbf29ce484222325ull ^ octets.size(), octets.data(), octets.size());
  return h != 0 ? h : 1;
}

namespace {

// The digest of what `ecrire` writes into memory (never 0); 0 when it cannot be written. Each
// caller keeps its own buffer from one digest to the next.
template <class Ecrire>
uint64_t EmpreinteDe(std::vector<uint8_t>& octets, Ecrire ecrire) {
  octets.clear();
  TKivFile memoire;
  memoire.SpecifyMemory(&octets);
  if (memoire.OpenDataFork(kPermReadWrite) != 0) return 0;
  const int16_t status = ecrire(&memoire);
  memoire.CloseDataFork();
  if (status != 0) return 0;
  const uint64_t h = Melanger(0xcbf29ce484222325ull ^ octets.size(), octets.data(), octets.size());
  return h != 0 ? h : 1;
}

// The length values in the document's unit, for the time of one digest: the digest of a document
// does not change when another one comes forward with its own unit.
class UniteDeSauvegarde {
 public:
  explicit UniteDeSauvegarde(BaseDD& base) {
    fAvant = *ELBDD::GetUnit();
    if (base.GetUniteLongeur() != nullptr) ELBDD::SetUnit(base.GetUniteLongeur());
  }
  ~UniteDeSauvegarde() { ELBDD::SetUnit(&fAvant); }
  UniteDeSauvegarde(const UniteDeSauvegarde&) = delete;
  UniteDeSauvegarde& operator=(const UniteDeSauvegarde&) = delete;

 private:
  Unite fAvant;
};

}  // namespace

uint64_t EmpreinteReglages(BaseDD& base) {
  thread_local std::vector<uint8_t> octets;
  const UniteDeSauvegarde mesure(base);
  return EmpreinteDe(octets, [&base](TKivFile* f) {
    const uint32_t unite = base.GetUniteLongeurIndex();
    int16_t status = f->Write(&unite);
    status |= EcrireReglagesAvant(base, f);
    return static_cast<int16_t>(status | EcrireReglagesApres(base, f));
  });
}

uint64_t EmpreinteEtatVue(BaseDD& base) {
  thread_local std::vector<uint8_t> octets;
  return EmpreinteDe(octets, [&base](TKivFile* f) { return EcrireEtatVue(base, f); });
}

uint64_t EmpreinteContenu(BaseDD& base) {
  thread_local std::vector<uint8_t> octets;
  const UniteDeSauvegarde unite(base);
  const BaseDD* avant = std::exchange(tBaseEmpreinte, &base);
  const uint64_t h = EmpreinteDe(octets, [&base](TKivFile* f) { return WriteListes(base, f); });
  tBaseEmpreinte = avant;
  return h;
}

bool AnnexeSauvegardee() { return AnnexeEcrite(); }

// =============================================================================================
// Reading

int16_t ReadAnnexParam(BaseDD& base, TKivFile* file, int16_t version) {
  uint32_t unite = 0;
  int16_t status = file->Read(&unite);
  if (status != 0) return status;
  // A library document read for its elements leaves the application's length unit alone.
  if (ElemBddListe::gProfondeur == 0) base.SetUniteLongeur(unite);
  if (version < 2) return 0;

  uint8_t forcee = 0;
  uint32_t couleur = 0;
  uint32_t fond = 0;
  status |= file->Read(&forcee);
  status |= file->ReadColor(&couleur);
  status |= file->ReadColor(&fond);
  if (status != 0) return status;
  base.SetCouleurForcee(forcee, couleur);
  base.SetCouleurFondGL(fond);
  if (version < 3) return 0;

  XPoint3 min;
  XPoint3 max;
  uint8_t boite = 0;
  status |= file->Read(&min);
  status |= file->Read(&max);
  status |= file->Read(&boite);
  if (status != 0) return status;
  base.SetBoite(&min, &max);
  base.SetBoiteVisible(boite);
  if (version < 4) return 0;

  double x = 0.0;
  double y = 0.0;
  double echelle = 0.0;
  status |= file->Read(&x);
  status |= file->Read(&y);
  status |= file->Read(&echelle);
  if (status != 0) return status;
  base.GetOrigineImpX() = ELBDD(x);
  base.GetOrigineImpY() = ELBDD(y);
  base.GetEchelleImp() = EReel(echelle);
  if (version < 5) return 0;

  int32_t camera = 0;
  Photo photo;
  XPoint3 origine;
  XVecteur3 normale;
  status |= file->Read(&camera);
  status |= photo.Read(file);
  status |= file->Read(&origine);
  status |= file->Read(&normale);
  if (status != 0) return status;
  // The camera slot comes from the file: one outside the seven slots reads as the first.
  base.SetIndexPhoto(camera >= 0 && camera < kNbCameras ? camera : 0);
  base.GetPhoto() = photo;
  base.SetPlanTravail(&origine, &normale);
  if (version < 6) return 0;

  int32_t commande = 0;
  status |= file->Read(&commande);
  if (status != 0) return status;
  base.SetCommandeActive(commande);
  if (version < 7) return 0;

  uint32_t longueur = 0;
  status |= file->Read(&longueur);
  if (status != 0) return status;
  if (static_cast<int64_t>(longueur) > file->OctetsRestants()) return -1;
  PreferenceDoc* prefs = PrefsDe(base);
  int32_t actuelle = 0;
  if (prefs != nullptr) prefs->DoNeedDiskSpaceParam(actuelle);
  int32_t debut = 0;
  status = file->GetDataMark(debut);
  if (status != 0) return status;
  if (prefs != nullptr && static_cast<uint32_t>(actuelle) == longueur)
    status = prefs->ReadParam(file);
  if (status != 0) return status;
  status = file->SetDataMark(debut + static_cast<int32_t>(longueur), kMarkFromStart);
  if (status != 0 || version < 8) return status;
  // What follows the parameter blocks: the page set-up, none in a file written before it.
  return base.GetMiseEnPage().Read(file);
}

int16_t InitElem(BaseDD& base, ElemBase* place, uint32_t code, uint32_t room, int32_t fin,
                 TKivFile* file) {
  ElemBase* e = ConstruireElem(place, code);
  if (e == nullptr) {
    e = new (place) Groupe;
    e->SetBase(&base);
    return -1;
  }
  e->SetBase(&base);
  e->SetTailleMax(room);
  BornesLecture bornes;
  bornes.fPlace = room;
  bornes.fFin = fin;
  int16_t status = LireElem(e, code, file, bornes);
  if (status != 0) return status;
  int32_t mark = 0;
  if (file->GetDataMark(mark) != 0 || mark > fin) return -1;
  if (!e->HasHistorique()) return 0;
  const char* debut = reinterpret_cast<const char*>(e);
  const char* histo = reinterpret_cast<const char*>(e->GetHistoriquePos());
  if (histo == nullptr || histo < debut || histo > debut + room) return -1;
  // The history is as long on disk as in memory: it must fit both the room after the class part
  // and the bytes left in the record.
  const uint32_t placeHisto =
      std::min(room - static_cast<uint32_t>(histo - debut), static_cast<uint32_t>(fin - mark));
  return e->ReadHistoriques(file, placeHisto);
}

namespace {

// The record size of an element read: its class part up to the history, and the history.
uint32_t TailleLue(ElemBase* e) {
  const char* debut = reinterpret_cast<const char*>(e);
  Historique* h = e->GetHistoriquePos();
  const uint32_t offset = h != nullptr
                              ? static_cast<uint32_t>(reinterpret_cast<const char*>(h) - debut)
                              : e->GetTaille();
  return e->HasHistorique() && h != nullptr ? offset + h->GetTaille() : offset;
}

}  // namespace

// The chunk is read a window at a time, each window holding whole records, and each record is read
// from memory inside its own bounds: its end E comes from its disk size, its reader checks its
// counts against E and the room reserved, and a record that fails leaves a killed placeholder and
// reading goes on at E.
int16_t ReadListeElements(BaseDD& base, TKivFile* file) {
  base.Vider();
  uint32_t longueur = 0;
  int16_t status = file->Read(&longueur);
  if (status != 0) return status;
  if (longueur < 4) return -1;
  FenetreChunk fenetre(file, longueur);
  status = fenetre.Ouvrir();
  if (status != 0) return status;
  // The records take about as many bytes in memory as on disk: room for them at once when it can
  // be had, and for half as many again, left uncleared since each record is built whole where it
  // goes (each record below makes sure of its own room).
  base.Unlock();
  base.ReserverPlace(
      static_cast<uint32_t>(std::min<uint64_t>(uint64_t{longueur} + longueur / 2, INT32_MAX)));

  TKivFile& corps = fenetre.Corps();
  uint32_t nb = 0;
  status = corps.Read(&nb);
  if (status != 0) return status;
  // Every record takes at least its code, disk size and memory size.
  if (static_cast<uint64_t>(nb) * 12 > longueur - 4) return -1;
  // The index entries at once (the count is bounded by the chunk's bytes); without them it grows
  // as the records come.
  base.AjouterPossible(nb);

  uint32_t pas = base.GetNOFonc();
  for (uint32_t i = 0; i < nb && status == 0; ++i) {
    uint32_t code = 0;
    uint32_t disque = 0;
    uint32_t memoire = 0;
    // The record's code and size, then the whole record, in the window.
    const uint32_t debut = fenetre.Position();
    if (!fenetre.Contenir(debut, std::min(debut + 8, longueur))) {
      status = -1;
      break;
    }
    status = corps.Read(&code);
    status |= corps.Read(&disque);
    if (status != 0) break;
    const uint32_t apresDisque = debut + 8;
    const int64_t reste = static_cast<int64_t>(longueur) - apresDisque;
    if (disque < 4 || static_cast<int64_t>(disque) > reste ||
        !fenetre.Contenir(apresDisque, apresDisque + disque)) {
      status = -1;
      break;
    }
    const int32_t fin = fenetre.EnVue(apresDisque + disque);
    status = corps.Read(&memoire);
    if (status != 0) break;

    const TypeElem* type = TrouverTypeElem(code);
    const uint64_t classe = type != nullptr ? type->fTailleClasse : sizeof(Groupe);
    const uint64_t ici = TailleMemoireDepuisFichier(code, memoire);
    // Room: twice the stored memory size, bounded by what the record's bytes can describe.
    uint64_t room = std::min<uint64_t>(2 * ici, 2 * (static_cast<uint64_t>(disque) + classe));
    room = std::max<uint64_t>({room, 152, kPlaceMinElem, classe, sizeof(Groupe)});
    // The block grows by half its size at least, so that a long chunk moves it a few times only;
    // by the record's room alone when that much cannot be had.
    if (base.GetTailleData() + room > static_cast<uint64_t>(base.GetTailleBloc())) {
      const uint64_t juste = (room + 7) & ~uint64_t{7};
      const uint64_t demande = std::max<uint64_t>(juste, base.GetTailleData() / 2);
      if ((demande > INT32_MAX || base.ReserverPlace(static_cast<uint32_t>(demande)) != 0) &&
          (juste > INT32_MAX || base.ReserverPlace(static_cast<uint32_t>(juste)) != 0)) {
        status = -1;
        break;
      }
    }
    void* place = base.GetNouveau(static_cast<uint32_t>(room));
    if (place == nullptr) {
      status = -1;
      break;
    }
    auto* e = static_cast<ElemBase*>(place);
    if (InitElem(base, e, code, static_cast<uint32_t>(room), fin, &corps) != 0) {
      e->~ElemBase();
      e = new (place) Groupe;
      e->SetBase(&base);
      e->FlagON(kElemTue);
    }
    // Moving the mark drops the read-ahead: only when the record was not read to its end.
    int32_t mark = 0;
    if (corps.GetDataMark(mark) != 0 ||
        (mark != fin && corps.SetDataMark(fin, kMarkFromStart) != 0)) {
      status = -1;
      break;
    }
    // Shown elements come back inside the view and in the current drawing; elements that are never
    // shown (joints, actions: not alive) keep their stored bits, so that a document read and
    // saved again gives the same bytes.
    if (e->Is(kElemVivant)) e->FlagON(kElemDansClip | kElemDessinCourant);
    // A document opens with nothing selected, whatever an older save kept.
    e->FlagOFF(kElemSelect);
    const uint32_t taille = TailleLue(e);
    e->SetTaille(taille);
    e->SetTailleMax(taille);
    e->Modified();
    pas = std::max({pas, e->GetNaissance(), e->GetDeces()});
    if (base.AjouterNouveau() == 0) {
      status = -1;
      break;
    }
  }
  base.SetNOFonc(pas);
  base.Unlock();
  if (status == 0) status = fenetre.Fermer();
  // Every walk trusts the family links: those that leave the base, loop or nest too deep go here.
  if (status == 0) base.ReparerLiensDeFamille();
  return status;
}

namespace {

// A list chunk read by the list's own reader (the getter's list, or the chunk skipped without it).
template <auto Liste, auto Lire>
int16_t LireListeDe(BaseDD& base, TKivFile* file) {
  auto* l = (base.*Liste)();
  return LireChunkListe(file, l != nullptr, [&] { return (l->*Lire)(file); });
}

// What a chunk fills: a second chunk that fills the same part would replace what the first gave.
enum Cible : uint8_t {
  kCibleAucune,  // nothing: the chunk is skipped
  kCibleEntete,
  kCibleAnnexe,
  kCibleEnv,
  kCibleCoupes,
  kCibleCalques,
  kCibleStylesTexte,
  kCibleStylesCotation,
  kCibleReglages,
  kCibleDessins,
  kCibleHachures,
  kCibleAccessoires,
  kCibleHuisseries,
  kCibleDessinsPlaces,
  kCibleElements,
  kCibleNomsLongs,
};

// The reader of each chunk after its tag, the file left at the chunk's end. The older drawing
// forms have readers of their own; the older sections chunk is known and skipped.
struct LecteurChunk {
  uint32_t fTag;
  Cible fCible;
  int16_t (*fLire)(BaseDD& base, TKivFile* file);
};

constexpr LecteurChunk kLecteursChunk[] = {
    {FourCC("ENV1"), kCibleEnv, LireListeDe<&BaseDD::GetListeEnvTrv, &EnvListe::ReadListe>},
    {FourCC("CUT2"), kCibleCoupes, LireListeDe<&BaseDD::GetCoupeListe, &CoupeListe::ReadListe>},
    {FourCC("CAL1"), kCibleCalques, LireListeDe<&BaseDD::GetListeCalque, &LCalque::ReadListe>},
    {FourCC("STX1"), kCibleStylesTexte,
     LireListeDe<&BaseDD::GetListeStyleTxt, &STxtListe::ReadListe>},
    {FourCC("SCO1"), kCibleStylesCotation,
     LireListeDe<&BaseDD::GetListeStyleCot, &SCotListe::ReadListe>},
    {FourCC("RCAL"), kCibleReglages,
     LireListeDe<&BaseDD::GetReglageCalque, &LReglageCalque::ReadListe>},
    {FourCC("DLS5"), kCibleDessins, LireListeDe<&BaseDD::GetDrawingListe, &DListe::ReadListe>},
    {FourCC("DLS4"), kCibleDessins,
     LireListeDe<&BaseDD::GetDrawingListe, &DListe::ReadListe220405>},
    {FourCC("DLS3"), kCibleDessins,
     LireListeDe<&BaseDD::GetDrawingListe, &DListe::ReadListe260300>},
    {FourCC("HAC1"), kCibleHachures,
     LireListeDe<&BaseDD::GetListeHachure, &SHachureListe::ReadListe>},
    {FourCC("CUT1"), kCibleAucune, [](BaseDD&, TKivFile* file) { return SauterChunk(file); }},
    {FourCC("ACC1"), kCibleAccessoires,
     [](BaseDD& base, TKivFile* file) {
       return LireBibliotheques(file, base.GetAcc3Liste(), gAccessoireNotFound);
     }},
    {FourCC("HUI1"), kCibleHuisseries,
     [](BaseDD& base, TKivFile* file) {
       return LireBibliotheques(file, base.GetHuiListe(), gHuisserieNotFound);
     }},
    {FourCC("AC21"), kCibleDessinsPlaces,
     [](BaseDD& base, TKivFile* file) {
       return LireBibliotheques(file, base.GetAcc2Liste(), gAccessoire2NotFound);
     }},
    {kTagNomsLongs, kCibleNomsLongs, [](BaseDD&, TKivFile* file) { return LireNomsLongs(file); }},
    {kTagDATA, kCibleElements,
     [](BaseDD& base, TKivFile* file) { return ReadListeElements(base, file); }},
};

const LecteurChunk* TrouverLecteur(uint32_t tag) {
  for (const LecteurChunk& l : kLecteursChunk)
    if (l.fTag == tag) return &l;
  return nullptr;
}

}  // namespace

// Alert 423 tells the reader of a document that a part of it was skipped: once for an annex body
// that cannot be read, after which nothing more is told; once for each chunk skipped (unknown, or
// filling again what an earlier chunk filled) while nothing else stopped it. Of two chunks of the
// same part the first is kept: the later one would replace it, dropping what it held without a
// word. A file of many chunks would post as many alerts: past kAlertesPartiesMax of them the
// chunks skipped are only counted, and a reading that ends well tells their total in one alert.
constexpr int32_t kAlertesPartiesMax = 10;

int16_t ReadListes(BaseDD& base, TKivFile* file, TKivDoc* doc) {
  // The long names this file's library entries refer to; a library read meanwhile has its own.
  NomsLongs noms;
  const PorteeNomsLongs portee(&noms);
  bool alerte = true;
  int32_t alertees = 0;
  int32_t ignorees = 0;
  const auto ignorer = [&]() {
    if (doc == nullptr || !alerte) return;
    ++ignorees;
    if (alertees >= kAlertesPartiesMax) return;
    ++alertees;
    PostAlerte(kAlertePartieIgnoree);
  };
  uint32_t remplies = 0;  // a bit per Cible already read
  const auto repetee = [&remplies](Cible c) {
    const uint32_t bit = 1u << c;
    const bool deja = c != kCibleAucune && (remplies & bit) != 0;
    remplies |= bit;
    return deja;
  };
  for (;;) {
    uint32_t tag = 0;
    int16_t status = file->Read(&tag);
    if (status != 0) return status;
    if (tag == kTagFINI) {
      if (ignorees > alertees) PostAlerte(kAlertePartiesIgnorees, ignorees);
      return 0;
    }

    int16_t version = 0;
    switch (tag) {
      case FourCC("PRM1"): version = 1; break;
      case FourCC("PRM2"): version = 2; break;
      case FourCC("PRM3"): version = 3; break;
      case FourCC("PRM4"): version = 4; break;
      case FourCC("PRM5"): version = 5; break;
      case FourCC("PRM6"): version = 6; break;
      case FourCC("PRM7"): version = 7; break;
      case FourCC("PRM8"): version = 8; break;
      default: break;
    }

    if (tag == kTagKF01 || version != 0) {
      // Framed bodies: read from memory, the file left at the chunk's end.
      uint32_t longueur = 0;
      status = file->Read(&longueur);
      if (status != 0) return status;
      TamponLecture tampon;
      uint8_t* octets = nullptr;
      status = LireCorps(file, longueur, tampon, octets);
      if (status != 0) return status;
      TKivFile corps;
      corps.SpecifyMemory(octets, longueur);
      corps.SetColorFormat(file->GetColorFormat());
      if (corps.OpenDataFork(kPermRead) != 0) return -1;
      if (repetee(tag == kTagKF01 ? kCibleEntete : kCibleAnnexe)) {
        ignorer();
      } else if (tag == kTagKF01) {
        status = gFileEntete.Read(&corps);
        if (status == 0) file->SetColorFormat(gFileEntete.fNumero);
      } else {
        status = ReadAnnexParam(base, &corps, version);
        if (version == 8) {
          if (status != 0 && alerte) {
            alerte = false;
            if (doc != nullptr) PostAlerte(kAlertePartieIgnoree);
          }
          status = 0;
        }
      }
    } else if (const LecteurChunk* lecteur = TrouverLecteur(tag)) {
      if (repetee(lecteur->fCible)) {
        status = SauterChunk(file);
        if (status == 0) ignorer();
      } else {
        status = lecteur->fLire(base, file);
      }
    } else {
      status = SauterChunk(file);
      if (status == 0) ignorer();
    }
    if (status != 0) return status;
  }
}

int16_t ReadKiVFile(BaseDD& base, TKivFile* file, TKivDoc* doc) {
  // The page set-up is the file's: a file without one (no annex chunk, an older annex form, an
  // annex that cannot be read) leaves none, whatever the database held before.
  base.GetMiseEnPage() = MiseEnPage();
  const int16_t status = ReadListes(base, file, doc);
  gFileEntete.IFileEntete();
  return status;
}

// =============================================================================================
// Whole documents

int16_t SauverDocumentKiV(BaseDD& base, const std::filesystem::path& target, const FileHead& head,
                          int64_t tailleMax, OptionsEcriture options) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path cible = fs::absolute(target, ec);
  if (ec || cible.filename().empty()) return kFileParamError;
  // Lengths and positions of the file are 32-bit: a document they cannot describe is refused
  // before anything is written, rather than saved as a file that cannot be read back.
  int32_t tete = 0;
  head.DoNeedDiskSpace(tete);
  if (tete + TailleDocument64(base) > tailleMax) return kFileTooLarge;

  // The names of libraries relative to the document are taken from the name the document is saved
  // under (a link's own place, not its target's), as they are when it is read back.
  TFileName final_;
  final_.IFileName(platform::pathToColonName(cible).c_str(), false, 0);
  // The temporary file, its permissions, the rename and the folder's sync are the safe writer's;
  // a crashed save's temporary file goes there too.
  options.creator = head.GetWord(1);
  // A save that fails leaves the document as changed as it was: the body written to the temporary
  // file has cleared the flags, and a document that was not changed is not made so.
  const bool modifie = base.IsModified();
  const int16_t status = EcrireFichierSur(
      cible, head.GetWord(0),
      [&](TKivFile* f) -> int16_t {
        int16_t s = head.Write(f);
        gSavingFile = &final_;
        s |= WriteKiVFile(base, f);
        gSavingFile = nullptr;
        return s;
      },
      options);
  gSavingFile = nullptr;
  if (status != 0 && modifie) base.Modified(1);
  return status;
}

int16_t LireDocumentKiV(BaseDD& base, const std::filesystem::path& path, TKivDoc* doc) {
  const DocumentEnLecture enLecture(path);
  TKivFile f;
  f.Specify(path);
  if (!f.Exists()) return kFileNotFound;
  int16_t status = f.OpenDataFork(kPermRead);
  if (status != 0) return status;
  // A file too short for the header is no document either: -1 as for a foreign header, so that
  // the document's reader tries the older formats on it.
  FileHead head;
  status = head.Read(&f);
  if (status != 0 || (!head.IsCompatible(gPrefDataHead) && !head.IsCompatible(gPrefDataHeadLay)))
    status = -1;
  if (status == 0) {
    base.Vider();
    f.SetColorFormat(3);
    status = ReadKiVFile(base, &f, doc);
  }
  f.CloseDataFork();
  return status;
}

int16_t LireDocumentBibliotheque(const TFileName& file, BaseDD** out) {
  *out = nullptr;
  const std::filesystem::path chemin = file.ToPath();
  if (chemin.empty()) return kFileNotFound;
  auto* base = new BaseDD;
  if (base->IBaseDD(nullptr, 0, 1) != 0) {
    delete base;
    return -1;
  }
  int16_t status = LireDocumentKiV(*base, chemin, nullptr);
  if (status != 0 && status != kFileNotFound && NomDImage(chemin)) {
    base->Vider();
    status = 0;
  }
  if (status != 0) {
    delete base;
    return status == kFileNotFound ? status : -1;
  }
  *out = base;
  return 0;
}

bool NomDImage(const std::filesystem::path& file) {
  static const char* const kFins[] = {".pdf", ".PDF", ".jpg", ".JPG", ".png", ".PNG"};
  const std::string nom = file.filename().string();
  for (const char* fin : kFins) {
    const size_t n = std::strlen(fin);
    if (nom.size() > n && nom.compare(nom.size() - n, n, fin) == 0) return true;
  }
  return false;
}
