// Saved views: EnvironnementTrv (the state of a drawing device at one moment: view centre and
// scale, working plane, camera, projection and clip types) and EnvListe, the document's sorted list
// of them, stored as the 'ENV1' chunk. Named drawings borrow a saved view's working plane.
#pragma once

#include <cstdint>

#include "foundation/ListeTrier.h"
#include "geometry/XPoint2.h"
#include "geometry/XPoint3.h"

class TDessin;
class TKivDoc;
class TKivFile;

// The name an erased view carries, on disk as in memory.
extern const char gEnvEffacerStr[];
// The default name of a new saved view.
constexpr int16_t kMessageNomVue = 404;

class EnvironnementTrv : public SElemListe {
 public:
  static constexpr int32_t kTailleNom = 64;

  // Not erased; every value zero and the name empty until IEnvironnementTrv or Read.
  EnvironnementTrv();
  ~EnvironnementTrv() override;
  EnvironnementTrv(const EnvironnementTrv&) = default;
  EnvironnementTrv& operator=(const EnvironnementTrv&) = default;

  // Not erased, with the name, or the text of message 404 when there is none. (The state of a
  // drawing device is taken and given back in src/render, render/DessinElements.h.)
  int16_t IEnvironnementTrv(const char* name);
  // The device state of the view, as the drawing device gives it.
  void SetVue(const XPoint2& centre, int32_t numerateur, int32_t denominateur,
              const XPoint3& origine, const XVecteur3& normale, const XPoint3& cible,
              const XPoint3& observateur, int32_t typeProj, int16_t typeClip);

  // Copies at most 63 characters, zero-padded. The erased view's name is refused: the name stays.
  void SetName(const char* name) override;
  void GetName(char* buffer) override;
  bool EstEffacable() override { return fEfface != 0; }
  // Marks the view erased and gives it the erased name; 1.
  int16_t Effacer() override;
  int16_t IsNotUsed(void*) override { return 1; }
  void MAJNbUsed(void*) override {}
  // The name dialog; 1 when the user confirmed a name that could be taken.
  int16_t Edit(TKivDoc* doc) override;
  // Centre, scale numbers, plane, target, observer, clip and projection types, spare double, name.
  // A view whose name reads back as the erased name is erased.
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  // The device's camera slot that restoring this view selects, from the stored projection type
  // (and clip type for sections): 3, 5 → 2; 4, 7 → 0; 6 → 3 (cut), 4 (section) or 1; 8 → 5;
  // 9 → 6; any other → 0.
  int32_t GetIndexPhoto() const;

  XPoint2 GetCentre() const { return fCentre; }
  int32_t GetNumerateur() const { return fNumerateur; }
  int32_t GetDenominateur() const { return fDenominateur; }
  XPoint3 GetOrigine() const { return fOrigine; }
  XVecteur3 GetNormale() const { return fNormale; }
  XPoint3 GetCible() const { return fCible; }
  XPoint3 GetObservateur() const { return fObservateur; }
  int32_t GetTypeProj() const { return fTypeProj; }
  int16_t GetTypeClip() const { return fTypeClip; }

 private:
  uint8_t fEfface;
  char fNom[kTailleNom];
  XPoint2 fCentre;      // view centre when saved
  int32_t fNumerateur;  // scale numbers when saved
  int32_t fDenominateur;
  XPoint3 fOrigine;  // working plane
  XVecteur3 fNormale;
  XPoint3 fCible;        // camera target: origin of the projection plane
  XPoint3 fObservateur;  // camera observer
  int32_t fTypeProj;     // projection type of the device
  int16_t fTypeClip;     // 0 none, 2 cut, 3 section
  double fSpare;
};

class EnvListe : public ListeTrier {
 public:
  EnvListe();
  explicit EnvListe(EnvListe* other);  // a copy of the other list
  ~EnvListe() override;

  // Saves the document's current view under a name asked in the name dialog; a name already taken
  // replaces that view when the user confirms. The view's ID, 0 when nothing was saved.
  uint32_t DialAdd(TKivDoc* doc) override;
  // Reads the chunk after its tag; the list is replaced only when the whole chunk reads well.
  int16_t ReadListe(TKivFile* file) override;

 private:
  int32_t fReserve;  // 0
};
