// The user's application preferences: PreferenceApp (colours, behaviour switches, intervals, units,
// accessory folder modes) with its import settings ImportParam, its DWG/DXF export settings
// DWGDXFParam and the view drawing mode PrefDess; the file ":KiV:KiVUserApp.prf" and the globals.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/ELBDD.h"
#include "foundation/EValue.h"
#include "foundation/TAngle.h"
#include "foundation/TObject.h"

class TKivFile;
class UniteListe;

// True in the shipped build: metric length unit, square metres and import ratio 1.
extern bool gMetric;

// Angle constants set by InitGlobals: -180 degrees and 0 in [-pi, pi), 180 degrees in [pi, 3 pi).
extern TAngle gAngleMin;
extern TAngle gAngleZero;
extern TAngle gAngleMax;

// Start-up and exit of the globals that no object owns; 0.
int16_t InitGlobals();
int16_t ReleaseGlobals();

// Name of the application preference file in the preferences folder.
inline constexpr const char* kNomPrefApp = ":KiV:KiVUserApp.prf";

// Writes a preference file anew: the body goes into a sibling file that replaces the named one only
// when every write succeeded, so a failed write leaves the old file as it was and a shorter body
// never keeps the tail of a longer one. Returns the OR of the statuses (0 when the file was
// replaced).
int16_t EcrirePrefFichier(const char* name, const std::function<int16_t(TKivFile*)>& body);
// Opens a preference file for reading and hands it to body; kFileNotFound (or the open status)
// without calling body when the file cannot be opened, else body's status.
int16_t LirePrefFichier(const char* name, const std::function<int16_t(TKivFile*)>& body);

// The drawing mode given to every new drawing view. Stored by nobody, though it can be.
class PrefDess : public TObject {
 public:
  PrefDess();
  ~PrefDess();

  int16_t Read(TKivFile* file);
  int16_t Write(TKivFile* file) const;
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  int32_t fModeDessin;  // 1
};

// Positions of the import switches: which kinds of legacy entity are converted.
enum : int16_t {
  kImportSegment = 0,
  kImportCercle,
  kImportTexte,
  kImportCota,
  kImportAcc,
  kImportHui,
  kImportSurface,
  kImportBloc,
  kImportOuv,
  kNbImport
};

// Settings of the legacy-file importers; 69 bytes on disk.
class ImportParam : public TObject {
 public:
  // The text font is Times and the dimension font that of reference 0, as the font table
  // (ServicesPreferences) gives them; without a font table both stay 0.
  ImportParam();
  ~ImportParam();

  int16_t Read(TKivFile* file);
  int16_t Write(TKivFile* file) const;
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  EReel fRapport;       // coordinates are scaled by 1000 x this (1; 0.635 in a non-metric build)
  ELBDD fLongueur;      // spare length (1000)
  EShort fPoliceTexte;  // font of imported texts ("Times")
  EShort fPoliceCota;   // font of imported dimension texts (reference 0)
  uint8_t fImport[kNbImport];  // all 1
};

// Settings of the DWG/DXF export; 54 bytes on disk.
class DWGDXFParam : public TObject {
 public:
  DWGDXFParam();
  ~DWGDXFParam();

  int16_t Read(TKivFile* file);
  int16_t Write(TKivFile* file) const;
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  EReel fRapport1;  // 1, no dialog item
  EReel fRapport;   // export ratio (1)
  int32_t fUnites;  // 1 metric, 2 English, 3 automatic (1)
  uint8_t fFlag1;   // 0
  uint8_t fFlag2;   // 0
};

// The application preferences; gPref points to the one object while the application runs.
class PreferenceApp {
 public:
  // Typed values empty, text and window frame cleared, no owned object yet.
  PreferenceApp();
  ~PreferenceApp();
  PreferenceApp(const PreferenceApp&) = delete;
  PreferenceApp& operator=(const PreferenceApp&) = delete;

  // Every default, the owned objects and the 26 preset units; 0, or non-zero on a failed
  // allocation or list set-up.
  int16_t InitPreference();
  // The file body: header, fields, the unit list chunk, 'FINI'. OR of the write statuses.
  int16_t Write(TKivFile* file);
  // The same body; 0, or -1 at the first check that fails.
  int16_t Read(TKivFile* file);
  // The fields between the text and the import settings, in stored order, for Write and Read.
  template <class Archive>
  void Transfer(Archive& ar);

  // Start-up: gPref with its defaults, then the file read over it; a damaged file gives a fresh
  // object with the defaults. 0 when the file was read, else InitPreference's status; -1 when the
  // object cannot be made.
  static int16_t InitGlobalsPrefsKiv();
  // Exit: writes the file, deletes gPref. 0.
  static int16_t ReleaseGlobalsPrefsKiv();

  EULong fCouleurPlanTravail;  // working-plane colour (base colour 2)
  EULong fCouleurSelection;    // selected elements (base colour 4)
  EULong fCouleurFond;         // background of new documents (base colour 15)
  EULong fCouleurBoite;        // box limits and bounding boxes (base colour 5)
  EULong fCouleurReticule;     // pointer reticle (base colour 0)
  char fTexte[256];            // free text, zero-terminated
  uint8_t fPaletteFocus;       // 0
  uint8_t fDoubleClicPalette;  // 1
  uint8_t fOrientationPlan;    // 1: the grid shows the working-plane normal
  uint8_t fReserve1;           // 0
  uint8_t fInverseBoutons;     // 1, set again at every launch from the screen depth
  uint8_t fReserve2;           // 0
  EReel fIntervalleFlush;      // seconds between screen flushes while drawing (1)
  EReel fIntervalleClavier;    // seconds between key polls in long work (0.1)
  PrefDess* fPrefDess;         // not stored
  ImportParam* fImportParam;
  DWGDXFParam* fDWGDXFParam;
  EULong fUnite;              // identifier of the current length unit (1, centimetres)
  int32_t fSystemeSurface;    // 0 square metres, 1 square feet, 2 square yards
  int32_t fDecimalesSurface;  // 1 to 6 (1)
  int32_t fSystemeVolume;     // same coding for volume texts (0)
  int32_t fDecimalesVolume;   // (1)
  UniteListe* fUniteListe;    // list type 'UNIT'
  uint8_t fBoiteTemporaire;   // not stored: selected texts and such draw their bounding box
  int32_t fModeDossierAcc3;   // 0 application folder, 1 document folder, 2 absolute (0)
  int32_t fModeDossierAcc2;   // the same for 2D accessories (1)
  uint8_t fInverseOption;     // 0
  uint8_t fSauveSansParam;    // 0: documents are saved without their parameter chunk when set
  uint8_t fBipSelection;      // 0
  uint8_t fRouvrePalettes;    // 0
  uint8_t fMessagesMuets;     // 0
  uint8_t fSauvegardeAuto;    // 0
  uint8_t fReserve3[3];       // 0
  int32_t
      fCadrePrefApp[4];  // not stored: frame of the preference window (left, top, right, bottom)
};

extern PreferenceApp* gPref;
