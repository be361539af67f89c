// File names and folders: TFileName (a ':'-separated path text with its volume, folder and name),
// the conversions between names relative to the application's folder and absolute names, the files
// of the preferences and application folders, folder counts, "LastOpen.prf" and file error codes.
//
// One volume, kVolumeKiV, stands for the whole Linux file tree; its root folder has identifier
// kDossierRacine. Other folder identifiers are derived from the folder's inode and are resolved
// through the folders this run has met.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/TObject.h"

// File Manager status codes used by the file-name routines.
enum : int16_t {
  kErrVolume = -35,          // no such volume
  kErrNomIncorrect = -37,    // a name that cannot be a file name (or longer than a stored name)
  kErrFichierAbsent = -43,   // the file does not exist (yet)
  kErrDossierAbsent = -120,  // the folder does not exist
  kErrAnnule = -128,         // the user cancelled a dialog
};

inline constexpr int16_t kVolumeKiV = -100;
inline constexpr int32_t kDossierRacine = 2;
inline constexpr char dePoint = ':';
inline constexpr char sdePoint[] = ":";

// Length-prefixed names: a length byte, then the characters.
using Str63 = unsigned char[64];
using Str255 = unsigned char[256];

// The longest stored name of a file or folder: a 255-byte Linux name in byte form (the mark, then
// its bytes).
inline constexpr int kLgMaxNomStocke = 256;
// The name of a file spec: a length byte, then the characters. A name of 256 bytes, one more than a
// length byte counts, has length byte 0 and ends with a zero byte (a name never holds one).
using NomSpec = unsigned char[kLgMaxNomStocke + 2];

// A file spec: volume, identifier of the folder that holds the item, and its name.
// The name holds any Linux file name in its stored form.
struct FileSpec {
  int16_t vRefNum = 0;
  int32_t parID = 0;
  NomSpec name = {};
};

// A list of four-character file types ended by the value -1 (0xFFFFFFFF).
using eFileType = uint32_t;

class TFileName : public TObject {
 public:
  // The full name holds at most kLgNom - 1 bytes: room for a few folders of names in byte form,
  // each up to 256 bytes (a 255-byte Linux name and the mark).
  static constexpr int kLgNom = 2048;
  // The longest stored name of a file or folder.
  static constexpr int kLgMaxNom = kLgMaxNomStocke;

  TFileName();
  TFileName(int16_t message, int16_t secondMessage);
  TFileName(const FileSpec& spec, int16_t message);
  TFileName(const char* path, bool relative, int16_t message);
  TFileName(const TFileName& other);
  TFileName& operator=(const TFileName& other);

  // From a volume, folder and name; the full name is built from them. Returns 0, or -1 (name
  // refused, left unset) when the name is longer than kLgMaxNom bytes or the path than kLgNom - 1.
  int16_t IFileName(int16_t volume, int32_t folder, const unsigned char* name, bool relative,
                    int16_t message);
  // From a ':' path (relative names start from the application's folder). Returns 0,
  // kErrFichierAbsent when the file does not exist yet, another File Manager status, or -1 (name
  // refused, left unset) when the path is longer than kLgNom - 1 bytes or its name than kLgMaxNom.
  // A symbolic link to a file gives the target's file spec; the name keeps the link's.
  int16_t IFileName(const char* path, bool relative, int16_t message);
  void SetMessage(int16_t message, int16_t secondMessage) {
    fMessage = message;
    fSecondMessage = secondMessage;
  }

  bool EstDefini() const { return fDefini != 0; }
  void GetLoc(unsigned char* name, int16_t* volume, int32_t* folder) const;  // name: a NomSpec
  char* GetFileName(char* out) const;  // out: kLgNom bytes
  char* GetPathName(char* out) const;  // the folder that holds the file, ending with ':'
  void GetFileNameRelatif(char* out, TFileName* base) const;
  const FileSpec& GetSpec() const { return fSpec; }
  int16_t GetMessage() const { return fMessage; }
  int16_t GetSecondMessage() const { return fSecondMessage; }
  // The Linux path of the file spec; empty when its folder is unknown.
  std::filesystem::path ToPath() const;
  // The Linux path of the name as it was given: a link stays the link, where ToPath gives the file
  // it leads to. What is written, or opened to be saved back, starts from it, so that the writer
  // judges the link.
  std::filesystem::path NomDonne() const;

  // Conversions against the folder that holds base (gTFN_Application when base is null); nothing
  // is done, and -1 returned, when the base is unset. A result that would be longer than kLgNom - 1
  // bytes is refused: out becomes empty and the result is -1 (out: kLgNom bytes).
  static int16_t GetRelatifNameFromAbsoluteName(const char* absolute, char* out, TFileName* base);
  static int16_t GetAbsoluteNameFromRelatifName(const char* relative, char* out, TFileName* base);

  // Open dialog: 0 when a file was chosen (and named here), 3 when cancelled, -1 without dialogs.
  int16_t SelectFile(char* unused, const eFileType* types);
  int16_t ChooseFileWithNavSvcs(char* unused, const eFileType* types);
  // The same open dialog under its other name; no part of the system calls it.
  int16_t ChooseFile(char* unused, const eFileType* types);
  // The old standard-file dialogs: they do nothing and return -1.
  int16_t ChooseFileWithStdFile(char* unused, const eFileType* types);
  int16_t PutFileStdFileName(char* unused);
  // Save dialog: 0 when a name was chosen (and named here), kErrAnnule when cancelled, -1 without
  // dialogs.
  int16_t PutFile(char* unused);
  int16_t PutFileNameByNavSvcs();

 private:
  void Vider();

  uint8_t fDefini;
  char fNomComplet[kLgNom];
  int16_t fVolume;
  int32_t fDossier;
  NomSpec fNom;
  FileSpec fSpec;
  int16_t fMessage;
  int16_t fSecondMessage;
};

// The application itself; its folder is the base of relative names. Set by
// PositionneDirectorieAppl.
extern TFileName gTFN_Application;

void PositionneDirectorieAppl();
int16_t GetApplicationLocation(int16_t& volume, int32_t& folder);

// The ':' path of the item name in a folder (out: TFileName::kLgNom bytes); empty when the folder
// is unknown or the path does not fit.
char* GetFullNameC(int32_t folder, int16_t volume, const unsigned char* name, char* out);
// The Linux path of the item name in a folder (out: TFileName::kLgNom bytes, UTF-8); empty when the
// folder is unknown or the path does not fit. A missing item inside the preferences folder is made
// first, a folder when isFolder, else an empty file; elsewhere nothing is made.
char* GetFullNameC_POSIX(int32_t folder, int16_t volume, const unsigned char* name, bool isFolder,
                         char* out);
// Volume, folder and name (a NomSpec) of a ':' path: the folder is the item's own when the path ends with
// ':', else the one that holds it. Returns 0, kErrFichierAbsent (the fields still describe the
// place), kErrDossierAbsent, or kErrNomIncorrect.
int16_t GetVrefDiridFromName(const char* path, int32_t* folder, int16_t* volume,
                             unsigned char* name);
// The most folders remembered at once; past it the one known the longest is forgotten (its
// identifier then resolves to no folder).
inline constexpr size_t kMaxDossiersConnus = 1024;
// Identifier of a folder, and the folder of an identifier (empty when unknown).
int32_t GetDossierId(const std::filesystem::path& folder);
std::filesystem::path GetDossierChemin(int32_t folder);

// Creates a folder of that name in the preferences folder; 0, or a File Manager status (-48 when
// it exists). The program's folder "KiV" is the preferences folder itself.
int16_t CreateFolderKiVPref(const char* name);

// A special folder by its type: 'pref' is the preferences folder, 'temp' the temporary folder
// (created when asked and missing). Gives its volume and folder identifier and returns 0, or
// kErrFichierAbsent for another type or a folder that cannot be had.
int16_t KiV_FindFolder(int16_t volume, uint32_t folderType, bool create, int16_t* foundVolume,
                       int32_t* foundFolder);

// Choosing a folder does nothing here, as in the system it stands for.
void SelectFolder(char* unused, int16_t volume, int32_t folder);
// The file name in the preferences folder, opened with an fopen mode; null on failure. A file
// opened for reading must be a regular one (never waited on).
FILE* fopenInPrefDir(const char* name, const char* mode);
// A text file for people (journal, log, report) in the preferences folder, mode "w" or "a": the
// program writes Mac Roman into it and the file gets UTF-8. Null on failure.
FILE* fopenTextInPrefDir(const char* name, const char* mode);
// The file name in the application's folder, opened with an fopen mode; null when it cannot be
// opened. That folder is only read: a missing file is never created.
FILE* fopenInExeDir(const char* name, const char* mode, const char* unused = nullptr);

// Items of a ':' folder whose name is longer than the extension and ends with it (any case);
// every item for an empty extension. 0 when the folder cannot be read.
int32_t CountNbFiles(const char* folderPath, const char* extension);

// "LastOpen.prf": the last opened document (volume, folder, name). A name that is an absolute
// ':' path designates the file by itself. Folder identifiers resolve only for the root and for
// folders met during this run, so a record that must outlive the run names the document by its
// full ':' path.
void SaveLastOpen(int16_t volume, int32_t folder, const unsigned char* name);
int16_t GetLastOpen(int16_t* volume, int32_t* folder, unsigned char* name);
// The same record for a name of any length (a full ':' path past 255 bytes is kept whole; a reader
// of the short form finds no last document then rather than a cut one).
void SaveLastOpenName(const std::string& colonName);
// The last opened document's name as recorded (empty when there is none or it is gone).
std::string GetLastOpenName();

// 0 for 0, 273 for a missing file, 511 for any other error.
int16_t ConvertFileErr(int16_t error);
int32_t MemoireDisponible(int which);
char* GetUserName(char* out);  // out: 256 bytes
char* GetUserName();
