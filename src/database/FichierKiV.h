// The native document: the environment header record (FileEntete), the chunk stream of a database
// written and read ('KF01' ... 'DATA', 'FINI'), the nesting state of library documents being read,
// the safe save through a temporary file and the reading of a library document into a database.
#pragma once

#include <cstdint>
#include <filesystem>

#include "foundation/EcritureSure.h"
#include "foundation/TKivFile.h"

class BaseDD;
class ElemBase;
class TFileName;
class TKivDoc;

// Alert posted when part of a document was skipped while reading, one per part skipped; and the
// one that tells how many parts a reading skipped in all (its message takes their number), posted
// once the first alerts stopped for a file of too many of them.
constexpr int16_t kAlertePartieIgnoree = 423;
constexpr int16_t kAlertePartiesIgnorees = 430;
// Room reserved for one element read from a file, at least.
constexpr uint32_t kPlaceMinElem = 37152;
// Bytes of the header record in the file.
constexpr int32_t kTailleFileEntete = 148;

// The environment record kept with every document: the program's build date, the platform word,
// the format number and 25 answers about the machine (zeros where this platform has none).
class FileEntete {
 public:
  static constexpr int32_t kNbReponses = 25;
  static constexpr int32_t kTailleDate = 32;

  FileEntete();
  void IFileEntete();
  // 32 bytes of date text, the count 28, then the 28 longs from the format number on.
  int16_t Write(TKivFile* file);
  // Reads what Write writes (the count says how many longs follow); keeps the format number and
  // gives it to the file as its colour format. Refused (-1) when the count is out of reach.
  int16_t Read(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);
  // "KIV_ENV.txt" in the preferences folder; nothing when it cannot be opened.
  void WriteTexte() const;

  char fDate[kTailleDate];
  uint32_t fPlateforme;  // four characters, not stored
  int32_t fNumero;       // format number
  int32_t fReponses[kNbReponses];
  int32_t fReserve[2];
};

extern FileEntete gFileEntete;

// Library documents being read: current nesting level, deepest level reached, and per slot (0 the
// document, 1 any library inside it) the libraries not found of each kind.
extern int32_t gNiveau;
extern int32_t gNiveauMax;
extern int32_t gAccessoireNotFound[2];
extern int32_t gHuisserieNotFound[2];
extern int32_t gAccessoire2NotFound[2];
// Sets every counter of the library nesting state to 0 (before a document is read).
void ResetNiveauxBibliotheques();

// ---- Writing ----
// Chunks 'KF01' to 'FINI'. 0 when every transfer succeeded (the database is then marked not
// modified, unless `saved` is false: a write that is no save, such as a digest of the document);
// otherwise the OR of the statuses.
int16_t WriteKiVFile(BaseDD& base, TKivFile* file, bool saved = true);
// What WriteKiVFile would write now, as a 64-bit digest (never 0), the database left as it was; 0
// when it cannot be written. The element records go into it as one sum for each share of 512,
// summed on the engine's threads: two digests of one database are equal exactly when its bytes are
// (but for the sums' chance meetings), whatever the threads.
uint64_t EmpreinteDocument(BaseDD& base);
// The digests a change notice compares, each of one part of what WriteKiVFile writes (never 0; 0
// when it cannot be written). The settings: the annex but its view state and the active tool,
// whether or not a save writes the annex. The view state: the camera slot, the camera and the
// working plane. The content: the lists and the elements, their lengths in the unit a save writes.
uint64_t EmpreinteReglages(BaseDD& base);
uint64_t EmpreinteEtatVue(BaseDD& base);
uint64_t EmpreinteContenu(BaseDD& base);
// Whether a save writes the annex ("Save without settings" unticked).
bool AnnexeSauvegardee();
// The list chunks, the element chunk and 'FINI'.
int16_t WriteListes(BaseDD& base, TKivFile* file);
// The style lists and 'FINI' (document default preference file).
int16_t WriteListePref(BaseDD& base, TKivFile* file);
// The element chunk under the given tag.
int16_t WriteListeElements(BaseDD& base, TKivFile* file, uint32_t tag);
int16_t WriteAnnexParam(BaseDD& base, TKivFile* file);
void DoNeedDiskSpaceAnnexParam(BaseDD& base, int32_t& size);
// Header record, the existing lists, the element chunk and 'FINI' (not the 'KF01' head nor 'PRM8').
void DoNeedDiskSpaceFichier(BaseDD& base, int32_t& size);
// What WriteKiVFile writes, summed in 64 bits: the whole file but its eight-word header ('KF01'
// chunk, annex chunk when it is written, lists, elements, 'FINI'), also past the 2 GB that the
// file's own 32-bit lengths can describe (a save is refused there).
int64_t TailleDocument64(BaseDD& base);
void DoNeedDiskListesSpace(BaseDD& base, int32_t& size);
void DoNeedDataDiskSpace(BaseDD& base, int32_t& size);

// ---- Reading ----
// The page set-up emptied, ReadListes, then gFileEntete rebuilt; the status of ReadListes.
int16_t ReadKiVFile(BaseDD& base, TKivFile* file, TKivDoc* doc);
// Chunks until 'FINI'; the document may be absent.
int16_t ReadListes(BaseDD& base, TKivFile* file, TKivDoc* doc);
// The element chunk after its tag.
int16_t ReadListeElements(BaseDD& base, TKivFile* file);
// Constructs the element of the code at place (within room bytes), sets its database and reads it
// through the code's reader, then its history, never past byte `fin` of the file. -1 for an unknown
// code (a group stands in place, unread).
int16_t InitElem(BaseDD& base, ElemBase* place, uint32_t code, uint32_t room, int32_t fin,
                 TKivFile* file);
// The annex body of chunks 'PRM1' to 'PRM8' (version 1 to 8), its length already read.
int16_t ReadAnnexParam(BaseDD& base, TKivFile* file, int16_t version);

// ---- Whole documents ----
// Writes head and the database to a temporary file beside target, flushed, then renamed over
// target. On any failure the old file stays, the temporary one is removed and the database stays
// modified. A file that would be longer than tailleMax bytes (the most a 32-bit position reaches)
// is refused before anything is written (kFileTooLarge). 0 or the first failing status. `options`
// are the safe writer's (EcrireFichierSur): what the caller expects at the name, what it is told
// back (written over in place, other names left on the previous version); the creator is the
// head's.
int16_t SauverDocumentKiV(BaseDD& base, const std::filesystem::path& target, const FileHead& head,
                          int64_t tailleMax = INT32_MAX, OptionsEcriture options = {});
// Opens a native document, checks its header against the program's and reads it into base (emptied
// first). 0, kFileNotFound, -1 for a foreign header or one too short to read, or the reader's
// status.
int16_t LireDocumentKiV(BaseDD& base, const std::filesystem::path& path, TKivDoc* doc);
// A library document read into a new full database without undo: 0 with *out set, kFileNotFound,
// another file status, or -1 when it cannot be read (no database is kept). A picture named as a
// library (NomDImage) that no reader takes reads as an empty database.
int16_t LireDocumentBibliotheque(const TFileName& file, BaseDD** out);
// Whether a file's name ends in ".pdf", ".jpg" or ".png", in lower or upper case: the pictures that
// layouts place as drawings. Such a file opens as an empty document when no reader takes it.
bool NomDImage(const std::filesystem::path& file);
