// Parameter blocks of the view and camera tools, the working plane, snapping, display modes,
// selection and manipulation, the visible box, the floating-window frames, the list sort orders and
// the OpenGL rendering. Each document holds one of each in its PreferenceDoc.
#pragma once

#include <cstdint>

#include "foundation/DFlag.h"
#include "foundation/ELBDD.h"
#include "foundation/EValue.h"
#include "foundation/TObject.h"
#include "params/ElemParam.h"
#include "platform/gfx/LongRect.h"

class TKivFile;

// Projection and camera tools.
class ProjParam : public TObject {
 public:
  ProjParam();
  ~ProjParam();

  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  EULBDD fPas;          // movement step of the camera tools, 0 to 10 m ('pas-')
  EAngle fPasAngle;     // angle step, 1 to 30 degrees ('angl')
  uint8_t fHorizontal;  // ('hori')
  uint8_t fNavigation;  // ('enav')
  uint8_t fOption3;     // stored
  uint8_t fOption4;     // read by the projection choice tool
};

// How the drawing view uses OpenGL (GreenParam::fModeOpenGL).
enum : int32_t {
  kOpenGLAucun = 0,   // not at all ('nogl')
  kOpenGLLignes = 1,  // lines ('segm')
  kOpenGLFaces = 2,   // shaded faces ('face')
};

// The working plane.
class GreenParam : public TObject {
 public:
  GreenParam();
  ~GreenParam();

  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Stored, in this order.
  EULBDD fPas;         // movement step of the working plane ('pas-')
  EAngle fPasAngle;    // angle step, 0.01 to 90 degrees
  int32_t fChoixPlan;  // plane choice
  uint8_t fUplt;       // ('uplt')
  uint8_t fUplp;       // ('uplp')
  uint8_t fZoom;       // ('uzoo')
  // Held in memory only.
  EULong fCouleurLibre;
  int32_t fModeOpenGL;  // kOpenGLAucun, kOpenGLLignes or kOpenGLFaces
};

// Snapping and history switches, one byte each; the index names the byte.
class PrefSnap : public FoncParam {
 public:
  static constexpr int32_t kTailleDisque = 10;
  enum : int16_t {
    kHistorique = 0,        // new elements keep their construction history ('HIST')
    kSnap = 1,              // ('SNAP')
    kSnapX = 2,             // ('SNPX')
    kSnapO = 3,             // ('SNPO')
    kSnapExtremite = 4,     // extremities ('SNPK')
    kSnapL = 5,             // ('SNPL')
    kSnapP = 6,             // ('SNPP')
    kReserve7 = 7,          // not stored
    kSnapGreen1 = 8,        // first working-plane snap ('SNPI'), not stored
    kSnapGreen2 = 9,        // second working-plane snap ('SNPY'), not stored
    kSnapZ = 10,            // ('SNPZ')
    kReserve11 = 11,        // not stored
    kSnapDeplacement = 12,  // snapping while moving ('flye')
    kHistoriqueAuto = 13,   // automatic history ('AHIS')
    kSnapV = 14,            // ('SNPV'), not stored
    kNbOptions = 15,
  };

  PrefSnap();
  ~PrefSnap() override;

  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Sets the bytes from a mask: bits 0-6 bytes 0-6, bit 7 byte 10, bit 8 byte 7, bit 9 byte 11,
  // bit 10 byte 8, bit 11 byte 9, bit 12 byte 14. Bytes 12 and 13 are left alone. 0.
  int32_t IPrefSnap(uint32_t mask);

  // Each toggle inverts its byte and returns the block.
  PrefSnap* SwapHist() { return Inverser(kHistorique); }
  PrefSnap* SwapSnap() { return Inverser(kSnap); }
  PrefSnap* SwapXSnap() { return Inverser(kSnapX); }
  PrefSnap* SwapOSnap() { return Inverser(kSnapO); }
  PrefSnap* SwapSnapExtremite() { return Inverser(kSnapExtremite); }
  PrefSnap* SwapLSnap() { return Inverser(kSnapL); }
  PrefSnap* SwapPSnap() { return Inverser(kSnapP); }
  PrefSnap* SwapSnapGreen1() { return Inverser(kSnapGreen1); }
  PrefSnap* SwapSnapGreen2() { return Inverser(kSnapGreen2); }
  PrefSnap* SwapZSnap() { return Inverser(kSnapZ); }
  PrefSnap* SwapAutoHist() { return Inverser(kHistoriqueAuto); }
  PrefSnap* SwapVSnap() { return Inverser(kSnapV); }

  uint8_t fOption[kNbOptions];

 private:
  PrefSnap* Inverser(int16_t i) {
    fOption[i] = fOption[i] ? 0 : 1;
    return this;
  }
};

// Display modes of the element families.
class PrefAff : public TObject {
 public:
  static constexpr int kNbModes = 12;
  enum : int32_t { kComplet = 0, kSimplifie = 1, kCache = 2 };

  PrefAff();
  ~PrefAff();

  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);  // the colour passes through the file's colour mapping
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  int32_t fMode[kNbModes];  // one per row of element families: kComplet, kSimplifie or kCache
  uint8_t fRedessinAuto;    // redraw after each change ('auto')
  uint8_t fForcerCouleur;   // draw everything in fCouleur ('fcol')
  EULong fCouleur;          // ('coul')
};

// Selection, repetition and transformation.
class SelectParam : public TObject {
 public:
  // The select-by-criteria switches (fCritere).
  enum : int16_t {
    kCritereGreen = 0,      // ('bcwp')
    kCritereCouleur = 1,    // ('bcou')
    kCritereCalque = 2,     // ('bcal')
    kCritereReference = 3,  // ('bref')
    kCritereTexte = 4,      // text style ('btxt')
    kCritereCota = 5,       // dimension style ('bcot')
    kCritereHachure = 6,    // hatch style ('bbrs')
    kCritereTexture = 7,    // ('btxr')
    kCritereEpaisseur = 8,  // ('bepa')
    kNbCriteres = 9,
  };

  SelectParam();
  ~SelectParam();

  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // The capture distance in database units for a device whose scale is num / den (device units
  // per database unit): pixels x den / num, truncated; 0 for a scale without numerator. The
  // drawing device passes its own pair.
  int32_t GetRayonCalage(int32_t num, int32_t den) const;

  // Stored, in this order.
  EULong fRepetition;  // repeat count, 1 to 1000 ('rept')
  EReel fEchelleX;     // factors of the scaling ('homx', 'homy', 'homz')
  EReel fEchelleY;
  EReel fEchelleZ;
  ELBDD fSelectionHaut;    // ('slsh')
  ELBDD fSelectionBas;     // ('slsb')
  EShort fRayon;           // pick radius in pixels, 1 to 100 ('snpp')
  uint8_t fDeplacerGreen;  // the tools move the working plane ('mvwp')
  EAngle fPasAngle;        // ('pang')
  EAngle fAngleRotation;   // ('rang')
  // Held in memory only: the select-by-criteria palette.
  uint8_t fCritere[kNbCriteres];
  EULong fCritCouleur;   // ('coul')
  EULong fCritCalque;    // ('lmnu')
  ELong fCritReference;  // ('refe')
  DFlag fCritDessins;    // ('DRAF')
  DFlag fCritDessins2;
  EULong fCritStyleTexte;    // ('tsty')
  EULong fCritStyleCota;     // ('csty')
  EULong fCritStyleHachure;  // ('hsty')
  EShort fCritTexture;       // ('txtr')
  EShort fCritEpaisseur;     // ('epai')
};

// Rotation tools.
class RotParam : public TObject {
 public:
  RotParam();
  ~RotParam();

  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  EAngle fAngle;   // turn from -pi ('angl')
  ELBDD fBase;     // ('pbas')
  ELBDD fHaut;     // ('phau')
  EULong fNombre;  // 1 to 100 ('nomb')
};

// Translation commands.
class DepParam : public TObject {
 public:
  DepParam();
  ~DepParam();

  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  ELBDD fDepX;  // translation vector ('depx', 'depy', 'depz')
  ELBDD fDepY;
  ELBDD fDepZ;
  ELBDD fLongueur4;  // stored
  EULong fNombre;    // 1 to 100
};

// The visible box page.
class BaseParam : public TObject {
 public:
  BaseParam();
  ~BaseParam();

  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  uint8_t fBoiteVisible;  // the visible box is active ('bvis')
  // Held in memory only: a working copy of the database's visible box ('xMin' ... 'zMax').
  ELBDD fXMin;
  ELBDD fYMin;
  ELBDD fZMin;
  ELBDD fXMax;
  ELBDD fYMax;
  ELBDD fZMax;
};

// A window frame in global coordinates, four longs on disk in this order.
using LRect = platform::LongRect;

// Frames of the document's floating windows. The application preference window's frame belongs to
// the application (gPref): Write takes it from there, and Read gives it back once the whole block
// was read. Both return the OR of their transfers' statuses.
class WindowParam : public TObject {
 public:
  static constexpr int kNbFenetres = 10;
  static constexpr int kNbPalettes = 19;
  // Which fFenetre entry frames which window.
  enum : int16_t {
    kFenetreOutils = 1,  // tool palette window 1001
    kFenetrePalette1015 = 2,
    kFenetrePalette1002 = 3,
    kFenetrePalette1068 = 4,
    kFenetrePRF1 = 5,  // document preference windows
    kFenetrePRF2 = 6,
    kFenetrePRFA = 7,  // application preference window
    kFenetrePalette1065 = 8,
    kFenetrePalette1073 = 9,
  };
  // Window numbers of the option palettes, in the order of fPalette and fPleineTaille.
  static constexpr int16_t kNumerosPalettes[kNbPalettes] = {
      1010, 1003, 1026, 1004, 1021, 1022, 1012, 1013, 1023, 1014,
      1048, 1047, 1018, 1008, 1025, 1020, 1019, 1039, 1064};

  WindowParam();
  ~WindowParam();

  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // Clears every frame and full-size short.
  void Reset();

  LRect fFenetre[kNbFenetres];
  LRect fPalette[kNbPalettes];
  int16_t fPleineTaille[kNbPalettes];  // 1 when that palette was open at its full size
};

// Sort orders of the layer list, the named-drawing list and the section list.
class TriParam : public TObject {
 public:
  TriParam();
  ~TriParam();

  int16_t Write(TKivFile* file) const;
  int16_t Read(TKivFile* file);
  void DoNeedDiskSpace(int32_t& size) const;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  int16_t fTriCalques;
  int16_t fTriDessins;
  int16_t fTriCoupes;
};

// OpenGL rendering: held by the document but stored nowhere, so it starts anew with each opening.
class OpenGLParam : public ElemParam {
 public:
  OpenGLParam();
  ~OpenGLParam() override;

  // Nothing is read or written: 0, and no room on disk.
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) const override;
  void DoNeedDiskSpace(int32_t& size) const override;

  uint8_t fLissagePolygones;  // the OpenGL window smooths polygons
  uint8_t fLignesLisses;      // ('slin')
  uint8_t fLumiereDirect;     // directional light ('dirl')
  uint8_t fAccelere;          // ask for the accelerated pixel format ('accl')
  ELBDD fLumiereX;            // light position ('posx', 'posy', 'posz')
  ELBDD fLumiereY;
  ELBDD fLumiereZ;
  uint8_t fLumiereInfinie;  // the light is at infinity along its position ('infi')
  EReel fAmbiant;           // ('ambi')
  EReel fDiffus;            // ('diff')
  EReel fSpeculaire;        // ('spec')
  EReel fBrillance;         // ('shin'); starts at 0, below its minimum, which GL accepts
  EReel fConstante;         // ('cons')
  EReel fLineaire;          // linear attenuation ('line')
};
