// Saved sections: ElemCoupe (a named copy of the document's section parameters) and CoupeListe, the
// document's sorted list of them, stored as the 'CUT2' chunk. Named drawings and the perspective
// parameters refer to a saved section by its ID.
#pragma once

#include <cstdint>

#include "foundation/ListeTrier.h"
#include "params/CoupeParam.h"

class TKivDoc;
class TKivFile;

// The saved-section dialog, the generic name dialog of list records, and the question asked when
// a name is already taken (two buttons; 'okok' replaces).
constexpr int16_t kVueElemCoupe = 1075;
constexpr int16_t kVueNomListe = 1042;
constexpr int16_t kQuestionRemplacer = 220;

class ElemCoupe : public ElemListe {
 public:
  static constexpr int32_t kTailleNom = 32;
  static constexpr int32_t kTailleEntete = 34;  // erased, version, name

  // Not erased, version 0, empty name, the section block's own defaults.
  ElemCoupe();
  ~ElemCoupe() override;
  ElemCoupe(const ElemCoupe&) = default;
  ElemCoupe& operator=(const ElemCoupe&) = default;

  // Sets the name and copies the parameters; 0.
  int16_t IElemCoupe(const char* name, const CoupeParam* parameters);

  void SetName(const char* name) override;  // 31 characters at most, zero-padded
  void GetName(char* buffer) override;
  bool EstEffacable() override { return fEfface != 0; }
  int16_t Effacer() override;
  // Always free: the perspective and the named drawings name a section by its ID, and the
  // sections page that deletes sections renumbers or clears what they name.
  int16_t IsNotUsed(void* base) override;
  // The saved-section dialog (the installed window: the name and the section parameters; without
  // it the name alone); the record changes only when confirmed, and the result is then 1.
  int16_t Edit(TKivDoc* doc) override;
  // Erased, version, name (as stored), then the section block.
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

  CoupeParam* GetCoupeParam() { return &fParam; }
  uint8_t GetVersion() const { return fVersion; }

 private:
  uint8_t fEfface;
  uint8_t fVersion;  // stored and read back, not interpreted
  char fNom[kTailleNom];
  CoupeParam fParam;
};

class CoupeListe : public ListeTrier {
 public:
  CoupeListe();
  explicit CoupeListe(CoupeListe* other);  // a copy of the other list
  ~CoupeListe() override;

  // Appends a section with the name and a copy of the parameters; 0, or -1 when there is no room.
  int16_t AddCoupeListe(const char* name, const CoupeParam* parameters);
  // Saves the document's section parameters under a name asked in the name dialog. A name already
  // taken replaces that section's parameters when the user confirms (its ID is returned). The new
  // section's ID, 0 when nothing was saved.
  uint32_t DialAdd(TKivDoc* doc) override;
  // Reads the chunk after its tag; the list is replaced only when the whole chunk reads well.
  int16_t ReadListe(TKivFile* file) override;
};
