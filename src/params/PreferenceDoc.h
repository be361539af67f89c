// Document preferences: PreferenceDoc, the container of every parameter block of one document, the
// parameter record those blocks make (stored in each document and in the default files), and the
// document default files ":KiV:KiVUserDoc.prf", ":KiV:KiVUserDocLY.prf" and "tempPref".
#pragma once

#include <cstdint>

#include "foundation/EValue.h"

class TKivFile;
class ElemParam;
class BlocParam;
class OuvParam;
class PntBParam;
class Acc3Param;
class Acc2Param;
class HuiParam;
class MltFaceParam;
class SegParam;
class CercleParam;
class ContourParam;
class TexteParam;
class CotaParam;
class RaccordParam;
class Trame;
class ProjParam;
class GreenParam;
class PrefSnap;
class PrefAff;
class ElargirBlocParam;
class SelectParam;
class PersParam;
class CoupeParam;
class PrintingParam;
class OpenGLParam;
class RotParam;
class DepParam;
class BaseParam;
class WindowParam;
class TriParam;

// Names of the document default files in the preferences folder, and of the file through which a
// perspective result hands its document's preferences to a new document.
inline constexpr const char* kNomPrefDoc = ":KiV:KiVUserDoc.prf";
inline constexpr const char* kNomPrefDocLY = ":KiV:KiVUserDocLY.prf";
inline constexpr const char* kNomPrefTemp = "tempPref";

// Bytes of the parameter record.
constexpr int32_t kTailleParam = 6221;

// What the container needs of the document that owns it: its kind, and the database's style lists
// that travel with the preference file. The document implements it; a container without an owner
// is a drawing document's whose database has no style lists.
class DocumentPref {
 public:
  virtual ~DocumentPref() = default;
  virtual bool IsLayout() = 0;
  // The text, dimension and hatch style lists that exist, as list chunks, then 'FINI'.
  virtual int16_t WriteStylesPref(TKivFile* file) = 0;
  // List chunks up to 'FINI', replacing the database's style lists; non-zero on failure.
  virtual int16_t ReadStylesPref(TKivFile* file) = 0;
  // Called once the file that ReadStylesPref read from is done with: apply keeps what it read,
  // otherwise the style lists go back to what they held before it. An owner that cannot take its
  // lists back keeps what was read.
  virtual void ApplyStylesPref(bool apply) { (void)apply; }
};

class PreferenceDoc {
 public:
  // Empty: no owner, no block; InitPreference fills it.
  PreferenceDoc();
  // Destroys every block, the OpenGL one included.
  ~PreferenceDoc();
  PreferenceDoc(const PreferenceDoc&) = delete;
  PreferenceDoc& operator=(const PreferenceDoc&) = delete;

  // Records the owner and creates every block with its defaults, stopping at the first that cannot
  // be allocated (non-zero); a layout document then gets scale 1:50, the print frame and grid
  // steps of 1 cm. 0 when every block exists.
  int16_t InitPreference(DocumentPref* doc);

  // The parameter record: the 29 blocks in stored order (the OpenGL block is not stored).
  // WriteParam returns the OR of the blocks' statuses.
  int16_t WriteParam(TKivFile* file);
  // Reads the blocks in the same order and stops at the first that fails, whose status it
  // returns; the blocks after it keep their values. 0 when every block was read.
  int16_t ReadParam(TKivFile* file);
  // Adds the record's byte count (kTailleParam when every block exists).
  void DoNeedDiskSpaceParam(int32_t& size);

  // The document preference file: header, record, 'LSTP', the style lists, 'FINI'.
  int16_t Write(TKivFile* file);
  // 0 when the file was read: -1 for a foreign header or a record that does not fit in the file,
  // the record's status when a block fails, 1 when a closing word is wrong. A failure inside the
  // style lists keeps what was read and counts as read. The owner's style lists stay as the file
  // left them only when the file counts as read.
  int16_t Read(TKivFile* file);

  // A container for a new document: the named default file read over the built-in defaults, or
  // the built-in defaults alone when the file is missing or damaged. Null only when the container
  // cannot be allocated.
  static PreferenceDoc* InitDocumentPrefs(DocumentPref* doc, const char* name);
  // Destroys the container; null is ignored.
  static void ReleaseDocumentPrefs(PreferenceDoc* prefs);
  // Writes the document preference file under that name in the preferences folder; the old file
  // stays when the write fails. The write's status, which callers need not report.
  int16_t SaveDocumentPrefs(const char* name);
  // Reads the named file into this container and the owner's style lists, all or nothing: only a
  // file read whole to its last word, style lists included, replaces anything; otherwise the
  // container and the lists keep what they held and the status is non-zero (kFileNotFound when
  // there is no such file, 1 for a file damaged past its record).
  int16_t RestoreDocumentPrefs(const char* name);

  // True for layer 1 and for the layer of any element block: such a layer cannot be deleted.
  bool UseCalque(uint16_t layer) const;

  DocumentPref* fDoc;   // owner
  int32_t fEchelleNum;  // standard scale of the document's views (1 / 5000; layouts 1 / 50)
  int32_t fEchelleDen;
  ElemParam* fElemParam;
  BlocParam* fBlocParam;
  OuvParam* fOuvParam;
  PntBParam* fPntBParam;
  Acc3Param* fAcc3Param;
  Acc2Param* fAcc2Param;
  HuiParam* fHuiParam;
  MltFaceParam* fMltFaceParam;
  SegParam* fSegParam;
  CercleParam* fCercleParam;
  ContourParam* fContourParam;
  TexteParam* fTexteParam;
  CotaParam* fCotaParam;
  RaccordParam* fRaccordParam;
  Trame* fTrame;
  ProjParam* fProjParam;
  GreenParam* fGreenParam;
  PrefSnap* fPrefSnap;
  PrefAff* fPrefAff;
  ElargirBlocParam* fElargirBlocParam;
  SelectParam* fSelectParam;
  RotParam* fRotParam;
  DepParam* fDepParam;
  BaseParam* fBaseParam;
  WindowParam* fWindowParam;
  TriParam* fTriParam;
  PersParam* fPersParam;
  CoupeParam* fCoupeParam;
  PrintingParam* fPrintingParam;
  OpenGLParam* fOpenGLParam;  // held here, stored nowhere
  // Not in the record.
  EVStr fRechercheDessin;     // text searched for in the named drawings ("M")
  uint8_t fRedessineCalques;  // redraw after a change of layer visibility (1)
  uint8_t fListeDessinsAuto;  // the named-drawing list acts at once (1)

 private:
  void Detruire();
  // Read without telling the owner that the file is done with; `listesEntieres` says whether the
  // style lists were read whole.
  int16_t Lire(TKivFile* file, bool& listesEntieres);
};
