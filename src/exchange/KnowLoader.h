// The legacy loaders' common base and the canonical record: a loader reads one file of an earlier
// program into small fixed-layout records of a few kinds (block, line, arc, text, ...) whose points
// lie in one shared point buffer; the import converts those records into elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "foundation/DFlag.h"
#include "foundation/TFileName.h"
#include "geometry/Point3.h"
#include "geometry/TMatrice4.h"
#include "geometry/XPoint3.h"

class BaseDD;
class LCalque;
class RessourcesMac;
class TKivFile;
class TMemo;

// ---- Canonical records ----
// Kinds of canonical record (ObjTyp); -1 is "any kind" in the import walk.
using ObjTyp = int32_t;
enum : ObjTyp {
  kCanBloc = 1,
  kCanOuv = 2,
  kCanPoint = 3,
  kCanLigne = 4,
  kCanCercle = 5,
  kCanArc = 6,
  kCanTexte = 7,
  kCanCotation = 8,
  kCanAccessoire = 9,
  kCanContour = 10,
  kCan2DFrame = 11,
  kCanNote = 12,
};

// Point precision of a loader's point buffer.
using DataKind = int32_t;
constexpr DataKind kDataLong = 2;    // Point3, three longs
constexpr DataKind kDataDouble = 3;  // XPoint3, three doubles

// Statuses of the loaders.
constexpr int16_t kLoaderFinDonnees = 257;  // end of the records, turned into success
constexpr int16_t kLoaderForkFermee = 264;  // the data fork is not open
constexpr int16_t kLoaderFormat = 272;      // the header is not of the loader's format
constexpr int16_t kLoaderMemoire = 512;

extern const uint32_t gCanSize[16];
extern const uint32_t gNbPt[14];
extern const uint32_t gPtSize[5];

// The records keep the layout they have in memory: 4-byte packing puts the doubles after a long at
// offset 20, and angles are two doubles (radians, lower bound of their interval).
#pragma pack(push, 4)
struct CanAngle {
  double fAngle;
  double fMin;
};

struct TCanonique {
  ObjTyp fType;
  uint32_t fNumero;
  uint32_t fNbPt;
  uint32_t fPremierPt;
};

struct TCanBloc : TCanonique {
  int32_t fCalque;
  int32_t fZero;
  int16_t fNbOuv;   // opening records that follow the block
  int16_t fCouleur;  // colour-table index
};

struct TCanOuv : TCanonique {
  int32_t fCalque;
  int32_t fZero;
};

struct TCanPoint : TCanonique {
  int32_t fCalque;
};

struct TCanLigne : TCanonique {
  int32_t fCalque;
  int32_t fTexture;
  int32_t fEpaisseur;
  uint32_t fCouleur;
};

struct TCanCercle : TCanonique {
  int32_t fCalque;
  double fRayon;
  int32_t fTexture;
  int32_t fEpaisseur;
  uint32_t fCouleur;
};

struct TCanTexte : TCanonique {
  static constexpr int32_t kTailleTexte = 1024;
  int32_t fCalque;
  CanAngle fDirection;
  CanAngle fInclinaison;  // non-zero: an italic face
  double fHauteur;
  double fTaille2;
  double fInterligne;
  int32_t fReserve;
  char fTexte[kTailleTexte];
  uint32_t fCouleur;
};

struct TCanCotation : TCanonique {
  int32_t fCalque;
  double fLongueur;
  CanAngle fDirection;
  CanAngle fAngle2;
  double fHauteurTexte;
  double fTaille2;
  double fDecalageTexte;
  int32_t fReserve;
  uint32_t fCouleur;
};

struct TCanAccessory : TCanonique {
  int32_t fCalque;
  CanAngle fRotation;
  double fLargeur;
  double fProfondeur;
  int32_t fNumero;  // accessory number in the legacy library
  double fEchelle;  // length units per legacy unit
};

struct TCanContour : TCanonique {
  int32_t fCalque;
  double fEspacement;
  CanAngle fAngle;
  double fNormale[3];
  double fDecalage;
  int32_t fUn;
  int32_t fTexture;
  int32_t fEpaisseur;
  uint32_t fCouleur;
  int16_t fTypeHachure;
  int16_t fMotif;
};

struct TCan2DFrame : TCanonique {
  uint8_t fDonnees[24];
};

struct TCanNote : TCanonique {
  uint8_t fDonnees[1088];
};
#pragma pack(pop)

// The kind layouts derive from the head, so their offsets are checked through their sizes.
static_assert(sizeof(TCanonique) == 16 && sizeof(TCanBloc) == 28 && sizeof(TCanOuv) == 24);
static_assert(sizeof(TCanPoint) == 20 && sizeof(TCanLigne) == 32 && sizeof(TCanCercle) == 40);
static_assert(sizeof(TCanTexte) == 1108 && sizeof(TCanCotation) == 92);
static_assert(sizeof(TCanAccessory) == 64 && sizeof(TCanContour) == 96);
static_assert(sizeof(TCan2DFrame) == 40 && sizeof(TCanNote) == 1104);

// The layer of a record of any kind that has one (offset 16); 0 otherwise.
int32_t CalqueCanonique(const TCanonique* c);

// ---- Progress ----
// (phase, progress block of four ulongs: position, length, free memory, objects read; counters;
// error; title; window). Loaders call it with phase 1.
using ProgressionImport = void (*)(int16_t phase, uint32_t* progress, uint32_t* counters,
                                   int16_t error, char* title, void* window);

// Import log shared by the driver and the loaders' LoadCanonic: open during one import.
extern FILE* gImportLogFile;

// Ticks between two progress calls.
constexpr uint32_t gAffProgDelay = 60;

// ---- Legacy PC file recognition ----
// eFileType is the file type of TFileName; a creator takes the same values.
using eCreator = eFileType;
constexpr eFileType kFichierPcDocument = 22288;
constexpr eFileType kFichierPcDao = 22289;
constexpr eFileType kFichierPcHui = 22290;
constexpr eFileType kFichierPcAcc = 22291;

extern const char signature_niv57[42];
extern const char signature_niv58[42];
extern const char signature_dao57[44];

class KnowLoader {
 public:
  KnowLoader();
  virtual ~KnowLoader();
  KnowLoader(const KnowLoader&) = delete;
  KnowLoader& operator=(const KnowLoader&) = delete;

  // ---- Virtual operations ----
  virtual int16_t SetTransform(const TMatrice4* m);
  virtual int16_t GetMaxPtCanonic(uint32_t* n);
  virtual int16_t ReadInfo();
  virtual int16_t QuickCheck();
  virtual int16_t LoadCanonic(ProgressionImport progress);
  virtual int16_t LoadAnnexeResource(BaseDD* base);
  virtual TCanonique* GetFirst(uint32_t& start);
  virtual TCanonique* Goto(uint32_t& start, uint32_t& number);
  virtual TCanonique* GetNext();
  virtual int16_t GetTblEnt(ObjTyp kind, uint32_t n, void* out);

  // ---- Shared operations ----
  int16_t IKnowLoader(TKivFile* file, uint32_t headerSize);
  int16_t EntBufAlloc(uint32_t entityBytes, uint32_t entityStep, DataKind kind, uint32_t nbPoints,
                      uint32_t pointStep);
  int16_t AlloueEntitee(XPoint3** points, ObjTyp kind, uint32_t n);
  int16_t AlloueEntitee(Point3** points, ObjTyp kind, uint32_t n);
  int16_t ValideCurEnt(uint32_t n);
  int16_t GetPt(const TCanonique* record, uint32_t start, XPoint3* out, uint32_t n);
  int16_t GetPt(const TCanonique* record, uint32_t start, Point3* out, uint32_t n);
  int32_t GetCurFilePosition();
  int32_t GetFileLength();
  int16_t Close() { return 1; }

  // The resource fork found beside the file (null: none); the loader does not own it.
  void SetRessources(const RessourcesMac* r) { fRessources = r; }
  const RessourcesMac* GetRessources() const { return fRessources; }
  // The resources given, or else those the file's own resource fork holds (opened once, from the
  // file's place on disk); null when there are none.
  const RessourcesMac* Ressources();

  TCanonique* GetCurEnt() const { return fCurEnt; }
  const DFlagDouble* GetCalquesUtilises() const { return fCalques; }
  DataKind GetDataKind() const { return fDataKind; }
  uint32_t GetNbPointsValides() const { return fPtValides; }

  // ---- Class functions ----
  // 1 and the type in both outputs when the text is one of the three signatures; 0 otherwise.
  static int16_t IsOldSigPcPs(const char* signature, eFileType* type, eCreator* creator);
  // Tries every loader on the file; the first that recognises it, or null.
  static KnowLoader* IsKnowFile(TKivFile* file);

 protected:
  // Next record number 10, nothing validated, no current record, no largest count.
  void RazParcours();
  template <class P>
  int16_t AlloueEntiteeDe(P** points, ObjTyp kind, uint32_t n, int16_t refus);
  // Names layers 1 to the highest one in use: from string list 240 of the resource fork for the
  // first `nommesParRessource`, else prefix and number ("2D_0"); layers not in use get no name.
  // A file without a resource fork renames nothing.
  void NommerCalques(LCalque* layers, uint32_t dernier, uint32_t nommesParRessource,
                     const char* prefixe);
  // The walk's record at the read offset, its kind checked against 1..12 (null otherwise).
  TCanonique* EntiteCourante();
  void Avancer(const TCanonique* c);
  void CalqueUtilise(int32_t layer);
  char* Entete() const { return fEntete; }

  TMemo* fMemoEntete = nullptr;
  char* fEntete = nullptr;
  // The records and the points, each packed in one growing block (bad_alloc is caught: 512).
  std::vector<uint8_t>* fEntites = nullptr;
  std::vector<uint8_t>* fPoints = nullptr;
  uint32_t fPasEntites = 0;
  uint32_t fPasPoints = 0;
  uint32_t fLecture = 0;  // the walk's read offset in the entity buffer
  DataKind fDataKind = 0;
  TMatrice4 fTransform;
  bool fIdentite = true;
  uint32_t fTaillePt = 0;
  uint32_t fMaxPt = 0;
  uint32_t fPtBas = 0;
  uint32_t fPtValides = 0;
  uint32_t fPremierTampon = 0;
  uint32_t fDernierTampon = 0;
  TCanonique* fCurEnt = nullptr;
  uint32_t fCurOffset = 0;
  uint32_t fNumSuivant = 10;
  TKivFile* fFichier = nullptr;
  DFlagDouble* fCalques = nullptr;
  const RessourcesMac* fRessources = nullptr;
  std::shared_ptr<RessourcesMac> fRessourcesFichier;  // opened by Ressources()
  bool fRessourcesCherchees = false;
};

// The factor of the Mac loaders: 1000 × the import scale of the application preferences (1000
// without preferences or when that is 0).
double FacteurImport();
