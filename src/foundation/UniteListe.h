// The application's list of length units: ElemUnite (one unit as a list record, with an erased
// mark) and UniteListe (the sorted list stored as the 'UNIT' chunk of the application
// preferences), with the 26 predefined units and the adding of a unit through the unit dialog.
#pragma once

#include <cstdint>

#include "foundation/ListeTrier.h"
#include "foundation/Unite.h"

class TKivDoc;
class TKivFile;

// The 'View' template of the unit dialog, and the message that asks whether to use an equal unit
// already in the list.
constexpr int16_t kVueDialogueUnite = 1027;
constexpr int16_t kMessageUniteExiste = 220;

class ElemUnite;

// The unit dialog lives in the palettes and dialogs library, far above: it is installed here at that
// library's start-up (null removes it); 1 when OK wrote the unit. Without one, Edit shows message 5
// and changes nothing.
using DialogueUnite = int16_t (*)(ElemUnite& unite, TKivDoc* doc);
void InstallerDialogueUnite(DialogueUnite dialogue);

class ElemUnite : public ElemListe {
 public:
  // The centimetre preset, erased mark 0.
  ElemUnite();
  ~ElemUnite() override;

  // Copies the unit in (Unite::IUnite); 0.
  int16_t IElemUnite(const Unite* unit);
  Unite* GetUnitePtr() { return &fUnite; }

  void GetName(char* buffer) override;  // the unit's name, cut to 255 characters
  bool EstEffacable() override { return fEfface != 0; }
  int16_t Effacer() override;
  // True unless this record is the current unit of the application preferences
  // (ServicesProgramme::IDUniteCourante).
  int16_t IsNotUsed(void* data) override;
  // The installed unit dialog: it edits a working copy of the unit, which is the current length
  // unit while the dialog is open; when confirmed the record takes the edited unit and the result
  // is 1.
  int16_t Edit(TKivDoc* doc) override;
  // The erased mark (1 byte), then the unit (10341 bytes).
  int16_t Read(TKivFile* file) override;
  int16_t Write(TKivFile* file) override;
  void DoNeedDiskSpace(int32_t& size) override;
  // Stored fields in order: one description for Write, Read and DoNeedDiskSpace.
  template <class Archive>
  void Transfer(Archive& ar);

 private:
  uint8_t fEfface;
  Unite fUnite;
};

class UniteListe : public ListeTrier {
 public:
  UniteListe();
  explicit UniteListe(UniteListe* other);  // a copy of the other list
  ~UniteListe() override;

  // Lets the user add a unit through the unit dialog, starting from the document's unit
  // (ServicesProgramme::UniteDuDocument); the identifier of the added unit, or of the
  // equal unit already in the list that the user chose to use; 0 when nothing was added.
  uint32_t DialAdd(TKivDoc* doc) override;
  // Reads the chunk after its tag. The records are taken only when the whole chunk reads well;
  // otherwise the list stays as it was and the status says why.
  int16_t ReadListe(TKivFile* file) override;

  // Appends a record holding exactly the given unit; its identifier, or 0 when there is no room.
  uint32_t StoreUnite(const Unite* unit);
  // Stores the 26 predefined units; false when all were stored, true when one failed (those stored
  // before it stay).
  bool AddSomeUnit();
};
