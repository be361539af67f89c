// Library lists: ElemBddListe (one library document named relatively or absolutely, loaded on
// demand into a database of its own) and BddListe, the sorted list of them that a database keeps
// for 3D accessories ('ACC3'), frames ('HUI3') and placed 2D drawings ('ACC2').
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/FourCC.h"
#include "foundation/ListeTrier.h"
#include "foundation/TFileName.h"

class BaseDD;
class ElemBase;
class TKivDoc;
class TKivFile;

// Kinds of library list (the list type and the kind of each of its entries).
inline constexpr uint32_t kBddAcc3 = FourCC("ACC3");
inline constexpr uint32_t kBddHui = FourCC("HUI3");
inline constexpr uint32_t kBddAcc2 = FourCC("ACC2");

// How an entry stores its library's name.
enum : int16_t {
  kBddModeApplication = 0,  // relative to the application's folder
  kBddModeDocument = 1,     // relative to the document that names it (the reference file)
  kBddModeAbsolu = 2,       // the full name
};

// Messages and question boxes of the library lists.
enum : int16_t {
  kMsgNomBibliotheque = 284,           // the library file name could not be made
  kQuestionDocumentSansFichier = 442,  // relative names need the document to be saved first
  kVueBddSupprimerUtilises = 1054,     // remove the elements of a missing library ('remo'/'cncl')
  kVueBddEnUsage = 1056,               // the library is in use (information)
  kVueBddManquante = 1060,             // a library is missing ('remo'/'repl'/'stop')
  kVueBddEntree = 1082,                // the library entry dialog
  kMsgBddManquante = 1026,             // "%s" cannot be found
  kMsgBddSupprimerUtilises = 1027,     // elements of the library will be removed
  kMsgBddEnUsage = 1201,               // the library is used by placed elements
  kMsgBddIlisible = 1028,              // "%s" could not be read and is treated as missing
};

// Element type codes the walkers select: placed 3D objects (accessories, and frames with flag
// 0x80000000) and placed 2D drawings.
inline constexpr uint32_t kTypeAccessoire3D = 0x5;
inline constexpr uint32_t kTypeAccessoire2D = 0x20000011;
inline constexpr uint32_t kFlagHuisserie = 0x80000000u;

// The final document file while a document is saved through a temporary file (names relative to the
// document are made against it); none otherwise.
extern const TFileName* gSavingFile;

// The table of long names: the exact names of the library entries whose record cannot hold them
// (a name of more than 251 bytes, or one that older readers show otherwise and that does not fit
// beside what they show). It is stored in a chunk of its own ahead of the lists, which readers
// that do not know it skip; such an entry's record shows them its name shortened or with '?' and
// refers to its line of the table.
using NomsLongs = std::vector<std::string>;
inline constexpr uint32_t kTagNomsLongs = FourCC("NOML");

// The table that the entries written or read meanwhile use, for the life of the scope; scopes nest
// (a library document or a placed drawing's content read or written within another).
class PorteeNomsLongs {
 public:
  explicit PorteeNomsLongs(NomsLongs* table);
  ~PorteeNomsLongs();
  PorteeNomsLongs(const PorteeNomsLongs&) = delete;
  PorteeNomsLongs& operator=(const PorteeNomsLongs&) = delete;
  // The table of the innermost scope; null outside any.
  static NomsLongs* Courante();

 private:
  NomsLongs* fAvant;
};

// The long names of a database's library lists as they are about to be written to file (their
// names relative to the document are taken as Write takes them), each once.
NomsLongs NomsLongsAEcrire(BaseDD& base, TKivFile* file);
// The chunk of the table (tag, length, count, then each name's length and bytes); nothing for an
// empty table. Its size is added to `size`.
int16_t EcrireNomsLongs(TKivFile* file, const NomsLongs& noms);
void TailleNomsLongs(const NomsLongs& noms, int64_t& size);
// Reads the chunk's body (the tag has been read) into the table of the current scope, the file
// left at the chunk's end. A table that does not hold together is dropped: its entries then read
// as older readers read them.
int16_t LireNomsLongs(TKivFile* file);

class ElemBddListe : public SElemListe {
 public:
  static constexpr int32_t kTailleDisque = 260;
  static constexpr int32_t kTailleNomDisque = 256;
  static constexpr int32_t kCompteurEfface = 0xFFFFFF;
  // Library loads nest at most this deep below the document that names them.
  static constexpr int32_t kProfondeurMax = 3;

  ElemBddListe();
  ~ElemBddListe() override;  // destroys the loaded database too

  int16_t IElemBddListe(const TFileName& file, int16_t mode, uint32_t kind);
  int16_t IElemBddListe(const ElemBddListe& other);
  // Loads the library: 0 (read, or shared with an entry that read it earlier in the same reading),
  // a file status (-43 for a missing file, or past the reading's bound on library files), -1 when
  // too deep or unnamed, 1 when the library document could not be read (it is discarded and the
  // entry stays unloaded), or kBddEnLecture when it names a document being read (left unloaded).
  static constexpr int16_t kBddEnLecture = 2;
  int16_t IElemBddListe(uint32_t kind);

  void SetQuoi(uint32_t kind) { fQuoi = kind; }
  uint32_t GetQuoi() const { return fQuoi; }
  int16_t GetMode() const { return fMode; }
  void SetMode(int16_t mode) { fMode = mode; }
  uint8_t IsLoaded() const { return fCharge; }
  const TFileName& GetFichier() const { return fFichier; }
  const TFileName& GetFichierRef() const { return fFichierRef; }
  void SetFileNameRef(const TFileName& reference);

  // The user chooses the library file, which is then loaded: the dialog's status when it failed or
  // was cancelled, else the load's.
  int16_t SetBddListe();
  // The loaded database, loaded on first use. A library not found is looked for again at each
  // use (its file is back: it loads); one that could not be read is not tried again until the
  // entry is set again or reloaded (UpdateAll). The user is told once, when it first failed.
  BaseDD* GetBase();
  // Why the last load failed: 0 it did not, kEchecAbsent the file was not found, kEchecIlisible
  // the file could not be read.
  uint8_t IsEchec() const { return fEchec; }
  static constexpr uint8_t kEchecAbsent = 1;
  static constexpr uint8_t kEchecIlisible = 2;
  // The loaded database without loading (none until a load succeeded).
  BaseDD* GetBaseChargee() const { return fBase; }
  const FileSpec& GetFSSpec() const { return fFichier.GetSpec(); }
  void GetPathName(char* out);
  void GetFullName(char* out);
  void GetRelatifName(char* out);
  void GetShortName(char* out);
  // Asks the program to open the library file as a document window (ServicesDocument); its
  // status, -1 without a program.
  int16_t OpenNewDocument();
  // The library document's preview picture (ApercuDocument.h): the bytes of an image file; none
  // for an unset or erased name, a missing file or a document saved without a preview.
  std::vector<uint8_t> GetPictHandle() const;

  // ---- ElemListe ----
  int16_t EClone(Liste* copy) override;
  uint32_t GetType() const override { return fQuoi; }
  void GetName(char* buffer) override;
  bool EstEffacable() override { return GetCompteur() == -1; }
  int16_t Effacer() override;
  int16_t IsNotUsed(void*) override { return 0; }
  void MAJNbUsed(void* base) override;
  int16_t Edit(TKivDoc* doc) override;
  // The library entry dialog: the identifier of the button that closed it ('okok', 'open', 'repl',
  // 'upda', 'remo'; anything else cancels). The buttons that go on store the chosen path mode.
  uint32_t Question(TKivDoc* doc);
  // Acts on the entry dialog's answer: opens, removes, replaces or re-reads the library.
  int16_t EditPlus(TKivDoc* doc, Liste* liste) override;
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override { size += kTailleDisque; }
  // The exact name Write stores, after taking the reference file of relative names as Write does.
  std::string NomAEcrire(TKivFile* file);
  // Whether that name needs the table of long names.
  static bool NomLong(const std::string& exact);
  // The name of GetName, whole whatever its length (GetName cuts it to the 255 bytes of a list's
  // name buffer): what tells two entries apart.
  std::string NomDeListe();
  // The library file's Linux path as its name gives it, whether the file is there or not; empty
  // for an erased or unset entry.
  std::filesystem::path CheminFichier();
  // The library as the user is told of it (a shown text): its file's name and folder.
  std::string NomEtDossierMontres();

  // The URL of the library file when it is a picture (a PDF page, a JPEG or a PNG image), else
  // empty. Which of the two the file is, is told once per file name and kept: accessories ask at
  // each placement of each of their elements, and a name's resolution is not free.
  std::string GetURLImage();

  // Forgets the loaded database without destroying it (a byte copy of the entry does not own it).
  void OublierBase() {
    fBase = nullptr;
    fCharge = 0;
    fEchec = 0;
  }

  // Nesting depth of library loads in progress (shared by every entry).
  static int32_t gProfondeur;

 private:
  void DetruireBase();

  uint32_t fQuoi;
  int16_t fMode;
  TFileName fFichierRef;
  TFileName fFichier;
  BaseDD* fBase;
  uint8_t fCharge;
  uint8_t fEchec = 0;
  // What the file of fFichier is: not yet told, a document, a picture (GetURLImage).
  enum : uint8_t { kGenreInconnu, kGenreDocument, kGenreImage };
  uint8_t fGenre = kGenreInconnu;
};

// Text that replaces the file name of an erased entry, and the name every getter gives it.
extern const char gElemBddListeEffacerStr[];
extern const char gElemBddListeUnusedStr[];

// Libraries not found while a document is read: slot 0 for the document, 1 for any library
// document inside it. The document reader resets and reports them.
extern int32_t gElemBddListeNotFound[2];
extern int32_t gNiveauBuf;
// The same libraries as the user is told of them (NomEtDossierMontres), with the kind of their
// list and the slot they were counted in; emptied with the counters (ResetNiveauxBibliotheques).
// Only the first kMaxBibliothequesManquantes are kept: the counters count them all.
struct BibliothequeNonTrouvee {
  uint32_t quoi = 0;
  int32_t niveau = 0;
  std::string nom;
};
inline constexpr size_t kMaxBibliothequesManquantes = 64;
extern std::vector<BibliothequeNonTrouvee> gBibliothequesManquantes;

class BddListe : public ListeTrier {
 public:
  BddListe();
  // A copy of the other list; its entries start unloaded (a database is owned by one entry only).
  explicit BddListe(BddListe* other);
  ~BddListe() override;

  // The entry named "{KiV}" + the file's name relative to the application folder, else a new one.
  uint32_t AddAcc(const TFileName& file);
  // The first non-erased entry of the same name, else a copy of other appended.
  uint32_t AddElem(const ElemBddListe& other);
  BaseDD* GetAccBase(uint32_t id);
  // The ID of the live entry with that name (NomDeListe), 0 when there is none; the list is left
  // unlocked.
  uint32_t EntreeVivanteNommee(const std::string& nom);
  uint32_t SetAccBase(TKivDoc* doc);
  uint32_t DialAdd(TKivDoc* doc) override { return SetAccBase(doc); }
  // Reloads every entry; a missing library is removed, relocated or the walk stopped by the user.
  void UpdateAll();
  int16_t ReadListe(TKivFile* file) override;

  ElemBddListe* GetEntree(uint32_t id) { return static_cast<ElemBddListe*>(GetElement(id)); }
};

// The name of a list's record as the user reads it (a shown text, platform/Text.h): another
// record's is its GetName; a library entry's is its file's own name, whatever its script, followed
// by " — " and the folders that tell it apart when another live entry of `liste` has a file of
// the same name ("Table.kiv — a/Meubles"). The stored name (GetName) is not shown.
std::string NomMontre(ElemListe* record, Liste* liste = nullptr);

// Walkers over a database's elements (Liste::DoToAll); data points to the uint32_t library ID.
void RemoveAllAcc(ElemListe* e, void* data);
void RemoveAllHui(ElemListe* e, void* data);
void RemoveAllAcc2D(ElemListe* e, void* data);
void UpdateDLAcc(ElemListe* e, void* data);
void UpdateDLHui(ElemListe* e, void* data);
void UpdateDLAcc2D(ElemListe* e, void* data);
// Counts the placed elements of one library of one kind.
struct CompteBib {
  uint32_t fID;
  uint32_t fQuoi;
  uint32_t fNombre;
};
void CompterAcc(ElemListe* e, void* data);  // data: CompteBib
