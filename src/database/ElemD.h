// Named drawings: ElemD (a camera, a section plane, an optional saved view and saved section, a
// display mode and the perspective settings to use) and DListe, the document's list of them, stored
// as the 'DLS5' chunk ('DLS4' and 'DLS3' in older documents). A drawing's ID is the number of its
// flag in every element's drawing flags, so drawings are never renumbered.
#pragma once

#include <cstdint>

#include "database/Photo.h"
#include "foundation/ListeTrier.h"
#include "geometry/XPlan.h"

class PersParam;
class TDessin;
class TKivDoc;
class TKivFile;

// At most this many drawings that are not erased, and 128 records (one per drawing flag).
extern const uint32_t gMaxDrawingNumber;
constexpr uint32_t kMaxRecordsDessin = 128;

// The drawing dialogs, the alert shown when the drawing limit is reached, and the message that
// formats a new drawing's name from its ID.
constexpr int16_t kVueElemD = 1009;
constexpr int16_t kVueElemD2 = 1063;
constexpr int16_t kAlerteTropDeDessins = 50;
constexpr int16_t kMessageNomDessin = 236;

// Display modes of a drawing.
enum : int32_t { kDessinPlan = 0, kDessinPers = 1, kDessinCoupe = 2 };

// The perspective settings a drawing records, in stored order; they map one to one onto the
// document's perspective parameters.
struct ReglagesPers {
  int32_t fLong = 1;
  uint8_t fOctet[2] = {1, 0};
  uint32_t fCouleur[2];  // direct colours
  uint8_t fOption[4] = {0, 0, 1, 1};
  int16_t fShort[5] = {14, 7, 2000, 15, 1};
  double fLatitude = 45.0;
  uint16_t fAttenuation[2] = {75, 0};
  double fAngle[2] = {0.0, 1.5707963267948966};
  uint8_t fFin[2] = {0, 0};

  ReglagesPers();
  bool operator==(const ReglagesPers&) const = default;
};

// The recorded perspective settings from the document's (every one but the section flag when
// `sansCoupe`), and back (all of them).
void LireReglagesPers(ReglagesPers& r, PersParam& p, bool sansCoupe);
void EcrireReglagesPers(const ReglagesPers& r, PersParam& p);

class ElemD : public ElemListe {
 public:
  static constexpr int32_t kTailleNom = 32;
  static constexpr uint8_t kVersion = 3;
  static constexpr int32_t kNbPhotos = 7;  // camera slots of a drawing device

  ElemD();
  ~ElemD() override;
  ElemD(const ElemD&) = default;
  // Every field, list-record header and used size included.
  ElemD& operator=(const ElemD&) = default;

  int16_t IElemD(const char* name);
  // The document's current camera and slot (or a camera looking down with the document's scale),
  // and the saved view, section side and saved section of its perspective parameters; 0.
  int16_t IElemD(TKivDoc* doc);
  // Every field of the other drawing but the list-record header and the used size.
  void SetElemD(const ElemD* other);

  void SetName(const char* name) override;  // 31 characters at most, zero-padded
  void GetName(char* buffer) override;
  bool EstEffacable() override { return fEfface != 0; }
  int16_t Effacer() override;
  // 1 when no element of the database (a BaseDD) shows in this drawing; 0 as soon as one does.
  int16_t IsNotUsed(void* base) override;
  // The drawing dialog: name, mode, saved view with the section side, saved section; 1 when
  // confirmed.
  int16_t Edit(TKivDoc* doc) override;
  // The short drawing dialog: name and mode; 1 when confirmed.
  int16_t Edit2(TKivDoc* doc);
  // Versions 1 to 3; any other version fails and reads nothing more.
  int16_t Read(TKivFile* file) override;
  // The records of 'DLS4' documents: versions 1 and 2 only.
  int16_t Read220405(TKivFile* file);
  // The records of 'DLS3' documents: the name, then a view block that is read and dropped.
  int16_t Read260300(TKivFile* file);
  // Always the version 3 record.
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // Stored fields in order: one description for Write, the readers and DoNeedDiskSpace; a reader
  // takes the versions up to versionMax.
  template <class Archive>
  void Transfer(Archive& ar, uint8_t versionMax = kVersion);

  uint8_t GetVersion() const { return fVersion; }
  const Photo& GetPhoto() const { return fPhoto; }
  void SetPhoto(const Photo& photo) { fPhoto = photo; }
  const XPlan& GetPlan() const { return fPlan; }
  void SetPlan(const XPlan& plan) { fPlan = plan; }
  int32_t GetIndexPhoto() const { return fIndexPhoto; }
  void SetIndexPhoto(int32_t slot) { fIndexPhoto = slot; }
  int16_t GetEnv() const { return fEnv; }
  void SetEnv(int16_t view) { fEnv = view; }
  uint8_t GetSens() const { return fSens; }
  void SetSens(uint8_t side) { fSens = side; }
  int16_t GetCoupe() const { return fCoupe; }
  void SetCoupe(int16_t section) { fCoupe = section; }
  int32_t GetMode() const { return fMode; }
  void SetMode(int32_t mode) { fMode = mode; }
  const ReglagesPers& GetReglagesPers() const { return fPers; }
  void SetReglagesPers(const ReglagesPers& settings) { fPers = settings; }
  int32_t GetTailleUtilisee() const { return fTailleUtilisee; }
  void SetTailleUtilisee(int32_t size) { fTailleUtilisee = size; }

 private:
  int16_t LireCommun(TKivFile* file, uint8_t versionMax);

  uint8_t fEfface;
  uint8_t fVersion;
  char fNom[kTailleNom];
  Photo fPhoto;         // camera of the drawing
  XPlan fPlan;          // section plane, the drawing's working plane
  int32_t fIndexPhoto;  // camera slot of the device the camera goes to, 0 to 6
  int16_t fEnv;         // saved view lending its working plane; 0 none
  uint8_t fSens;        // side of the section
  int16_t fCoupe;       // saved section
  int32_t fMode;        // kDessinPlan, kDessinPers or kDessinCoupe
  ReglagesPers fPers;
  int32_t fTailleUtilisee;  // bytes of the elements that show in the drawing; not stored
};

class DListe : public ListeTrier {
 public:
  DListe();
  explicit DListe(DListe* other);  // a copy of the other list
  ~DListe() override;

  // Appends a drawing with the name and the document's current camera and settings; 0, or -1
  // when there is no room.
  int16_t AddDListe(const char* name, TKivDoc* doc);
  // A new drawing through the drawing dialog, in the first erased place or at the end. Its ID; 0
  // when cancelled, when the name is taken, or at the limits (alert 50 at 12 live drawings).
  uint32_t DialAdd(TKivDoc* doc) override;
  // The same from a copy of the model, through the short drawing dialog.
  uint32_t DialAdd2(TKivDoc* doc, const ElemD* model);
  // The chunks 'DLS5', 'DLS4' and 'DLS3' after their tag. A 'DLS3' drawing takes the camera and
  // settings of the document that owns the list's database. The list is replaced only when the
  // whole chunk reads well.
  int16_t ReadListe(TKivFile* file) override;
  int16_t ReadListe220405(TKivFile* file);
  int16_t ReadListe260300(TKivFile* file);

 private:
  uint32_t AjouterDessin(TKivDoc* doc, const ElemD* model, bool court);
  template <class Lecteur>
  int16_t LireForme(TKivFile* file, bool duDocument);
};
