// The legacy import: the driver that reads a legacy file through one loader and converts its
// canonical records into elements of a document's database, the converters of each record kind,
// the import log "KivImport.txt" in the preferences folder, and the document reader's legacy path
// (the old 2D loader, then the old 3D loader).
#pragma once

#include <cstdint>
#include <filesystem>

#include "exchange/KnowLoader.h"

class BaseDD;
class PreferenceDoc;

// Counters of one import: 0 "Lines" .. 10 "Total", 11 every record accepted by the walk.
constexpr int32_t kNbCompteurs = 12;
extern const char* const gLabelCompteur[11];

// What the converters work on: the document's database and parameter blocks, the loader and its
// point scratch, and the walk's state.
struct ContexteImport {
  BaseDD* base = nullptr;
  PreferenceDoc* prefs = nullptr;
  KnowLoader* loader = nullptr;
  XPoint3* points = nullptr;  // room for the largest record
  uint8_t premier = 1;        // no element made yet: the first opens the import's undo step
  ObjTyp attendu = -1;        // kind the next record must have (-1 any)
  uint32_t bloc = 0;          // the current block (0: its record made no block)
  uint32_t dernier = 0;       // the last element of the block's family
  int16_t nbOuv = 0;          // openings still expected
};

int16_t ImportercBloc(TCanonique* c, ContexteImport& ctx);
int16_t ImportercOuv(TCanonique* c, ContexteImport& ctx);
void SauterCanonique(TCanonique* c, ContexteImport& ctx);
int16_t ImportercLine(TCanonique* c, ContexteImport& ctx);
int16_t ImportercArc(TCanonique* c, ContexteImport& ctx);
int16_t ImportercText(TCanonique* c, ContexteImport& ctx);
int16_t ImportercDimension(TCanonique* c, ContexteImport& ctx);
int16_t ImportercAccessory(TCanonique* c, ContexteImport& ctx);
int16_t ImportercContour(TCanonique* c, ContexteImport& ctx);

// The driver: fills the database from the file through the loader. 0, or the first error (the
// loader's or a converter's). counters, when given, receives the twelve counters.
int16_t Importer(BaseDD& base, PreferenceDoc* prefs, KnowLoader* loader, const char* fileName,
                 uint32_t* counters = nullptr);

// The document reader's legacy path: the file's forks found, the old 2D loader tried, then the old
// 3D loader; 0, or the last loader's error.
int16_t ImporterFichier(BaseDD& base, PreferenceDoc* prefs, const std::filesystem::path& path);

// The log opens with "w" and a dated first line at the first import of the run, with "a" after.
void ReinitialiserJournalImport();

// The legacy accessory library and the folder its converted documents go to (the folder
// "Accessoires" of the preferences folder), asked once per run.
struct TCanAccessory;
int32_t LoadBiblioAcc(BaseDD& base, const TCanAccessory* acc, double* sx, double* sy);
void ReinitialiserBibliothequeAcc();
// Lets go of the library's resources, read once per import: Importer calls it as it ends.
void OublierBibliothequeAccLue();
// The name of a converted accessory document, from its resource name: '/' and ':' become '-',
// control characters are dropped, at most 255 bytes; empty, "." or ".." give "Accessory <id>".
std::string NomDocumentAccessoire(const std::string& resourceName, int32_t id);
